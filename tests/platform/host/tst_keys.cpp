/*
 * Tests parseKeys, which turns a key string into KeyStroke values, and sendKeys, which delivers
 * them to the focused widget either before returning or later through the event loop. init gives
 * each test a fresh window with two line edits and a Ctrl+S action, with the first edit focused;
 * cleanup deletes it. Parse rows compare each stroke's string form and the text the strokes would
 * type. Malformed strings must raise lx::Error number 5, with the input in its description.
 * Delivery rows check the edits' text, the final focus, Enter presses and shortcut triggers.
 */
#include "platform/host/keys.h"

#include "platform/core/error.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace lx::host;
using namespace Qt::StringLiterals;

namespace {

// Turns the strokes into strings, so a whole parse compares as one QStringList and a failure
// prints every stroke.
QStringList describe(const QList<KeyStroke> &strokes)
{
    QStringList out;
    for (const KeyStroke &s : strokes)
        out << s.toString();
    return out;
}

// Joins the text each stroke carries; as the parse rows show, strokes with Ctrl or Alt and most
// navigation keys carry none.
QString typed(const QList<KeyStroke> &strokes)
{
    QString out;
    for (const KeyStroke &s : strokes)
        out += s.text;
    return out;
}

// Makes control characters visible: "\r" becomes "<CR>" and so on.
QString visible(QString text)
{
    text.replace(u"\r"_s, u"<CR>"_s).replace(u"\t"_s, u"<TAB>"_s).replace(u"\b"_s, u"<BS>"_s);
    text.replace(u"\x1b"_s, u"<ESC>"_s).replace(u"\x7f"_s, u"<DEL>"_s);
    return text;
}

} // namespace

class tst_Keys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void parse_data();
    void parse();
    void parseErrors_data();
    void parseErrors();

    void deliver_data();
    void deliver();
    void deliverLater();
    void noFocusWidget();
    void badKeysSendNothing();

private:
    QWidget *m_window = nullptr;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
    QAction *m_save = nullptr;
};

// A new window per test makes text, focus and the action's trigger count start fresh.
void tst_Keys::init()
{
    m_window = new QWidget;
    auto *layout = new QVBoxLayout(m_window);
    m_first = new QLineEdit(m_window);
    m_first->setObjectName(u"first"_s);
    m_second = new QLineEdit(m_window);
    m_second->setObjectName(u"second"_s);
    layout->addWidget(m_first);
    layout->addWidget(m_second);
    // Adding the action to the window makes Ctrl+S live anywhere in it; deliver counts its
    // triggers.
    m_save = new QAction(u"Salva"_s, m_window);
    m_save->setShortcut(QKeySequence(u"Ctrl+S"_s));
    m_window->addAction(m_save);
    m_window->show();
    // The window must be active and m_first focused before a test runs, since keys go to the focus
    // widget; QTRY_COMPARE waits for the focus to settle.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_first);
}

void tst_Keys::cleanup()
{
    // Deleting the window also deletes the edits and the action it owns; init sets the pointers
    // again before the next test.
    delete m_window;
    m_window = nullptr;
}

void tst_Keys::parse_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("strokes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString() << QStringList{} << QString();
    QTest::newRow("plain letters") << u"ab"_s << QStringList{u"A"_s, u"B"_s} << u"ab"_s;
    // Upper case is a Shift stroke on the same key, so "a" and "B" both use letter keys named
    // without case.
    QTest::newRow("upper case holds Shift") << u"aB"_s << QStringList{u"A"_s, u"Shift+B"_s} << u"aB"_s;
    QTest::newRow("digits and blank") << u"1 2"_s << QStringList{u"1"_s, u"Space"_s, u"2"_s} << u"1 2"_s;
    QTest::newRow("punctuation types itself") << u",.-"_s << QStringList{u","_s, u"."_s, u"-"_s} << u",.-"_s;
    QTest::newRow("accented letter") << u"è"_s << QStringList{u"È"_s} << u"è"_s;
    // The expected name is built by QKeySequence from a single key code, because a character
    // outside the BMP must come out as one stroke, not two.
    QTest::newRow("character outside the BMP is one key") << u"x😀"_s
        << QStringList{u"X"_s, QKeySequence(0x1F600).toString(QKeySequence::PortableText)} << u"x😀"_s;
    QTest::newRow("tilde is Enter") << u"a~"_s << QStringList{u"A"_s, u"Return"_s} << u"a\r"_s;
    // Inside braces, +, ^, %, ~, parentheses, brackets and braces are plain characters; {{} and
    // {}} give the braces themselves.
    QTest::newRow("specials in braces are literal")
        << u"{+}{^}{%}{~}{(}{)}{[}{]}{{}{}}"_s
        << QStringList{u"+"_s, u"^"_s, u"%"_s, u"~"_s, u"("_s, u")"_s, u"["_s, u"]"_s, u"{"_s, u"}"_s}
        << u"+^%~()[]{}"_s;
    QTest::newRow("brackets alone type themselves") << u"[x]"_s << QStringList{u"["_s, u"X"_s, u"]"_s} << u"[x]"_s;
    // INS adds a stroke but no text, so nine strokes type eight characters.
    QTest::newRow("editing keys")
        << u"{BS}{BACKSPACE}{BKSP}{ENTER}{ESC}{TAB}{DEL}{DELETE}{INS}"_s
        << QStringList{u"Backspace"_s, u"Backspace"_s, u"Backspace"_s, u"Return"_s, u"Esc"_s,
                       u"Tab"_s, u"Del"_s, u"Del"_s, u"Ins"_s}
        << u"\b\b\b\r\x1b\t\x7f\x7f"_s;
    QTest::newRow("movement keys")
        << u"{HOME}{END}{LEFT}{RIGHT}{UP}{DOWN}{PGUP}{PGDN}"_s
        << QStringList{u"Home"_s, u"End"_s, u"Left"_s, u"Right"_s, u"Up"_s, u"Down"_s, u"PgUp"_s, u"PgDown"_s}
        << QString();
    QTest::newRow("key names in any case") << u"{bs}{Enter}{tAb}"_s
        << QStringList{u"Backspace"_s, u"Return"_s, u"Tab"_s} << u"\b\r\t"_s;
    QTest::newRow("function keys") << u"{F1}{f12}{F16}"_s
        << QStringList{u"F1"_s, u"F12"_s, u"F16"_s} << QString();
    QTest::newRow("keypad operators") << u"{ADD}{SUBTRACT}{MULTIPLY}{DIVIDE}"_s
        << QStringList{u"Num++"_s, u"Num+-"_s, u"Num+*"_s, u"Num+/"_s} << u"+-*/"_s;
    QTest::newRow("blank in braces") << u"{ }"_s << QStringList{u"Space"_s} << u" "_s;
    // A number after a blank inside braces repeats the key, so {LEFT 3} becomes three Left
    // strokes.
    QTest::newRow("repeat count") << u"{LEFT 3}"_s << QStringList{u"Left"_s, u"Left"_s, u"Left"_s} << QString();
    QTest::newRow("repeat a character") << u"{x 2}"_s << QStringList{u"X"_s, u"X"_s} << u"xx"_s;
    // The first } after { is the key rather than the closer, so {} 2} is } repeated twice.
    QTest::newRow("repeat a literal brace") << u"{} 2}"_s << QStringList{u"}"_s, u"}"_s} << u"}}"_s;
    QTest::newRow("repeat zero times") << u"a{b 0}c"_s << QStringList{u"A"_s, u"C"_s} << u"ac"_s;
    QTest::newRow("Shift for the next key only") << u"+ab"_s << QStringList{u"Shift+A"_s, u"B"_s} << u"Ab"_s;
    QTest::newRow("Ctrl types no text") << u"^a"_s << QStringList{u"Ctrl+A"_s} << QString();
    QTest::newRow("Alt types no text") << u"%f"_s << QStringList{u"Alt+F"_s} << QString();
    QTest::newRow("modifiers combine") << u"+^{END}"_s << QStringList{u"Ctrl+Shift+End"_s} << QString();
    // Shift with Tab is reported under the name Backtab.
    QTest::newRow("Shift+Tab is Backtab") << u"+{TAB}"_s << QStringList{u"Shift+Backtab"_s} << QString();
    QTest::newRow("modifier over a repeat") << u"+{LEFT 2}"_s
        << QStringList{u"Shift+Left"_s, u"Shift+Left"_s} << QString();
    QTest::newRow("group holds the modifier") << u"+(ab)c"_s
        << QStringList{u"Shift+A"_s, u"Shift+B"_s, u"C"_s} << u"ABc"_s;
    // Modifiers add up through nesting: b gets Ctrl from the outer group and Shift from the inner
    // one, and only the plain d types text.
    QTest::newRow("nested groups add modifiers") << u"^(a+(b)c)d"_s
        << QStringList{u"Ctrl+A"_s, u"Ctrl+Shift+B"_s, u"Ctrl+C"_s, u"D"_s} << u"d"_s;
    // A modifier inside a group still applies only to the key right after it.
    QTest::newRow("modifier inside a group") << u"(+ab)"_s << QStringList{u"Shift+A"_s, u"B"_s} << u"Ab"_s;
    QTest::newRow("empty group") << u"()a"_s << QStringList{u"A"_s} << u"a"_s;
    QTest::newRow("control characters") << u"\t\r\b"_s
        << QStringList{u"Tab"_s, u"Return"_s, u"Backspace"_s} << u"\t\r\b"_s;
}

void tst_Keys::parse()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, strokes);
    QFETCH(QString, text);

    const QList<KeyStroke> got = parseKeys(keys);
    QCOMPARE(describe(got), strokes);
    // Control characters are shown as names so a failing comparison prints readable text.
    QCOMPARE(visible(typed(got)), visible(text));
}

void tst_Keys::parseErrors_data()
{
    QTest::addColumn<QString>("keys");

    QTest::newRow("unknown key name") << u"a{FOO}"_s;
    QTest::newRow("function key beyond F16") << u"{F17}"_s;
    QTest::newRow("function key zero") << u"{F0}"_s;
    // {} alone is rejected, even though {}} is a valid literal brace.
    QTest::newRow("empty braces") << u"{}"_s;
    QTest::newRow("unclosed brace") << u"{ENTER"_s;
    QTest::newRow("lone opening brace") << u"{"_s;
    QTest::newRow("closing brace alone") << u"a}"_s;
    QTest::newRow("closing parenthesis alone") << u"a)"_s;
    QTest::newRow("unclosed parenthesis") << u"+(ab"_s;
    QTest::newRow("modifier at the end") << u"ab+"_s;
    // A modifier must be followed by a key inside the same group.
    QTest::newRow("modifier before a closing parenthesis") << u"+(a^)"_s;
    QTest::newRow("repeat count not a number") << u"{LEFT x}"_s;
    // Zero is an accepted repeat count; a negative one is not.
    QTest::newRow("negative repeat count") << u"{a -1}"_s;
}

void tst_Keys::parseErrors()
{
    QFETCH(QString, keys);

    try {
        const QList<KeyStroke> got = parseKeys(keys);
        // Any string that parses fails the test, showing the strokes it was accepted as.
        QFAIL(qPrintable(u"accepted as "_s + describe(got).join(u' ')));
    } catch (const lx::Error &e) {
        QCOMPARE(e.Number(), 5);
        // The description must contain the input string, and is printed if it does not.
        QVERIFY2(e.Description().contains(keys), qPrintable(e.Description()));
    }
}

// Columns: the keys sent, each edit's final text, the objectName of the final focus widget, how
// many returnPressed signals the first edit emits, and how many times Ctrl+S triggers.
void tst_Keys::deliver_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("returns");
    QTest::addColumn<int>("saves");

    QTest::newRow("typing") << u"Abc 1,5"_s << u"Abc 1,5"_s << QString() << u"first"_s << 0 << 0;
    QTest::newRow("backspace") << u"abc{BS}{BS}d"_s << u"ad"_s << QString() << u"first"_s << 0 << 0;
    // Home moves the cursor to the start, so a is inserted before bc.
    QTest::newRow("home then type") << u"bc{HOME}a"_s << u"abc"_s << QString() << u"first"_s << 0 << 0;
    QTest::newRow("left repeated") << u"ad{LEFT}bc"_s << u"abcd"_s << QString() << u"first"_s << 0 << 0;
    QTest::newRow("delete") << u"abc{HOME}{DEL}"_s << u"bc"_s << QString() << u"first"_s << 0 << 0;
    // Ctrl+A selects all of the edit, so z replaces abc.
    QTest::newRow("Ctrl+A selects all") << u"abc^az"_s << u"z"_s << QString() << u"first"_s << 0 << 0;
    QTest::newRow("Shift+Home selects") << u"abcd+{HOME}x"_s << u"x"_s << QString() << u"first"_s << 0 << 0;
    QTest::newRow("Shift group types capitals") << u"+(ab)c"_s << u"ABc"_s << QString() << u"first"_s << 0 << 0;
    QTest::newRow("braced specials") << u"1{+}1{~}"_s << u"1+1~"_s << QString() << u"first"_s << 0 << 0;
    // Enter adds no text to a line edit; it shows up only as one returnPressed.
    QTest::newRow("tilde presses Enter") << u"a~"_s << u"a"_s << QString() << u"first"_s << 1 << 0;
    QTest::newRow("Tab moves the focus on") << u"a{TAB}b"_s << u"a"_s << u"b"_s << u"second"_s << 0 << 0;
    // Coming back by keyboard selects the line edit's text, so "c" replaces it.
    QTest::newRow("Shift+Tab moves it back") << u"a{TAB}b+{TAB}c"_s << u"c"_s << u"b"_s << u"first"_s << 0 << 0;
    // Ctrl+S goes to the window's shortcut and leaves the text as it was.
    QTest::newRow("shortcut of the window") << u"ab^s"_s << u"ab"_s << QString() << u"first"_s << 0 << 1;
}

void tst_Keys::deliver()
{
    QFETCH(QString, keys);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, focus);
    QFETCH(int, returns);
    QFETCH(int, saves);

    QSignalSpy returnSpy(m_first, &QLineEdit::returnPressed);
    QSignalSpy saveSpy(m_save, &QAction::triggered);
    // With true, all keys are delivered before sendKeys returns, so the checks can follow at once.
    sendKeys(keys, true);
    QCOMPARE(m_first->text(), first);
    QCOMPARE(m_second->text(), second);
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(returnSpy.size(), returns);
    QCOMPARE(saveSpy.size(), saves);
}

void tst_Keys::deliverLater()
{
    // Without wait the keys arrive from the event loop, each at the widget focused by then.
    sendKeys(u"ab{TAB}c"_s, false);
    // Nothing has arrived when sendKeys returns; QTRY_COMPARE runs the event loop until the key
    // after the Tab lands in second.
    QCOMPARE(m_first->text(), QString());
    QTRY_COMPARE(m_second->text(), u"c"_s);
    // The keys sent before the Tab reached first, which held the focus when their turn came.
    QCOMPARE(m_first->text(), u"ab"_s);
}

void tst_Keys::noFocusWidget()
{
    // With no focus widget, both delivery modes must drop the keys without raising; the short wait
    // gives queued keys time to arrive.
    m_first->clearFocus();
    m_window->hide();
    QTRY_COMPARE(QApplication::focusWidget(), nullptr);
    sendKeys(u"abc~"_s, true);
    sendKeys(u"abc"_s, false);
    QTest::qWait(20);
    QCOMPARE(m_first->text(), QString());
    QCOMPARE(m_second->text(), QString());
}

void tst_Keys::badKeysSendNothing()
{
    // The error must come before any key is sent: the valid abc ahead of the bad name must not
    // reach first.
    bool raised = false;
    try {
        sendKeys(u"abc{NOPE}"_s, true);
    } catch (const lx::Error &e) {
        raised = e.Number() == 5;
    }
    QVERIFY(raised);
    QCOMPARE(m_first->text(), QString());
}

// QTEST_MAIN creates a QApplication here, which the widgets and the window activation need.
QTEST_MAIN(tst_Keys)
#include "tst_keys.moc"
