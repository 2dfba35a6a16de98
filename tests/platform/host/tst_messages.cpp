/*
 * Tests the host's message layer. It checks how a numeric style becomes a MessageRequest (buttons,
 * icon and default button), and how answers are named, parsed and defaulted. It then checks how
 * each of the three services answers a box: the scripted one from a queue of Answers, keeping a
 * record per box; the console one from text answers, writing a transcript to a device; and the Qt
 * one through a real QMessageBox driven by simulated keys and clicks. A process-wide current
 * service is installed with setMessageService and used by messageService and showMessage. The Qt
 * test reads the box from inside whenBoxShows, because show() only returns once the box is gone.
 */
#include "platform/host/messages.h"

#include "platform/core/error.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace lx::host;
using namespace Qt::StringLiterals;

// These declarations let QTest::addColumn and QFETCH carry the host's enums and requests in data
// rows.
Q_DECLARE_METATYPE(lx::host::Buttons)
Q_DECLARE_METATYPE(lx::host::Icon)
Q_DECLARE_METATYPE(lx::host::Answer)
Q_DECLARE_METATYPE(lx::host::MessageRequest)

namespace {

using AnswerList = QList<Answer>;

// Runs `inspect` on the first message box that becomes the active modal widget.
void whenBoxShows(std::function<void(QMessageBox *)> inspect)
{
    // The timer has no parent and polls every 10 ms; it is removed only through deleteLater once a
    // box is found.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // The timer is stopped and scheduled for deletion before inspect runs, so a later tick cannot
    // handle the same box a second time while inspect clicks or closes it.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, inspect] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            inspect(box);
        }
    });
    timer->start();
}

// Catches the lx::Error of a call and returns its number; 0 when nothing was raised.
template <typename F>
int errorNumber(F &&f)
{
    // Only lx::Error is caught, so any other exception still ends the test. A return of 0 is what
    // the data rows use for "no error expected".
    try {
        f();
    } catch (const lx::Error &e) {
        return e.Number();
    }
    return 0;
}

} // namespace

// Each behaviour has one slot, and every slot ending in _data supplies the rows for the slot of
// the same name.
class tst_Messages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void fromStyle_data();
    void fromStyle();
    void defaultAnswer_data();
    void defaultAnswer();
    void parseAnswer_data();
    void parseAnswer();
    void answerNamesRoundTrip();

    void scripted_data();
    void scripted();
    void scriptedRecordsEveryBox();

    void console_data();
    void console();
    void consoleRejectsUnknownAnswerTexts();

    void currentService();

    void qtBox_data();
    void qtBox();
};

// This runs after every test function. It uninstalls the current service, so that a pointer to a
// local service that is already destroyed is not left installed. It also pops every stacked
// override cursor, so each test starts from the Qt default with no cursor.
void tst_Messages::cleanup()
{
    setMessageService(nullptr);
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// The style number packs three fields. The low value picks the buttons (0 Ok, 1 OkCancel, 2
// AbortRetryIgnore, 3 YesNoCancel, 4 YesNo, 5 RetryCancel), 16/32/48/64 pick the icon, and 256/512
// make the second or third button the default. For example, 2+16+256 = 274 gives AbortRetryIgnore,
// Critical and default 2.
void tst_Messages::fromStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<int>("defaultButton");

    QTest::newRow("zero is OK, no icon, first button") << 0 << Buttons::Ok << Icon::None << 1;
    QTest::newRow("yes/no question") << 4 + 32 << Buttons::YesNo << Icon::Question << 1;
    QTest::newRow("abort/retry/ignore critical, second default")
        << 2 + 16 + 256 << Buttons::AbortRetryIgnore << Icon::Critical << 2;
    QTest::newRow("yes/no/cancel exclamation, third default")
        << 3 + 48 + 512 << Buttons::YesNoCancel << Icon::Exclamation << 3;
    QTest::newRow("ok/cancel information") << 1 + 64 << Buttons::OkCancel << Icon::Information << 1;
    QTest::newRow("retry/cancel") << 5 << Buttons::RetryCancel << Icon::None << 1;
    // Unknown field values fall back rather than fail. Button value 6 gives Ok, icon bits 0x70
    // give no icon, and bits above the default field (0x1000) are dropped, so 0x1004 reads as
    // plain YesNo.
    QTest::newRow("unknown button value gives OK") << 6 << Buttons::Ok << Icon::None << 1;
    QTest::newRow("unknown icon value gives none") << 0x70 << Buttons::Ok << Icon::None << 1;
    QTest::newRow("higher bits ignored") << 0x1000 + 4 << Buttons::YesNo << Icon::None << 1;
}

void tst_Messages::fromStyle()
{
    QFETCH(int, style);
    QFETCH(Buttons, buttons);
    QFETCH(Icon, icon);
    QFETCH(int, defaultButton);

    // fromStyle takes the text first, then the style, then the title, and copies text and title
    // unchanged.
    const MessageRequest r = MessageRequest::fromStyle(u"testo"_s, style, u"titolo"_s);
    QCOMPARE(r.text, u"testo"_s);
    QCOMPARE(r.title, u"titolo"_s);
    QCOMPARE(r.buttons, buttons);
    QCOMPARE(r.icon, icon);
    QCOMPARE(r.defaultButton, defaultButton);
}

// defaultButton is a 1-based position into buttonsOf(buttons). The rows also pin the order
// buttonsOf returns, for example Abort, Retry, Ignore.
void tst_Messages::defaultAnswer_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<AnswerList>("all");
    QTest::addColumn<Answer>("expected");

    const AnswerList ari{Answer::Abort, Answer::Retry, Answer::Ignore};
    const AnswerList ync{Answer::Yes, Answer::No, Answer::Cancel};
    QTest::newRow("ok") << Buttons::Ok << 1 << AnswerList{Answer::Ok} << Answer::Ok;
    QTest::newRow("ok/cancel second") << Buttons::OkCancel << 2 << AnswerList{Answer::Ok, Answer::Cancel} << Answer::Cancel;
    QTest::newRow("abort/retry/ignore first") << Buttons::AbortRetryIgnore << 1 << ari << Answer::Abort;
    QTest::newRow("abort/retry/ignore second") << Buttons::AbortRetryIgnore << 2 << ari << Answer::Retry;
    QTest::newRow("abort/retry/ignore third") << Buttons::AbortRetryIgnore << 3 << ari << Answer::Ignore;
    QTest::newRow("yes/no/cancel third") << Buttons::YesNoCancel << 3 << ync << Answer::Cancel;
    QTest::newRow("yes/no second") << Buttons::YesNo << 2 << AnswerList{Answer::Yes, Answer::No} << Answer::No;
    QTest::newRow("retry/cancel first") << Buttons::RetryCancel << 1 << AnswerList{Answer::Retry, Answer::Cancel} << Answer::Retry;
    // Out-of-range positions fall back to the first button. YesNo with 3 and OkCancel with 0 give
    // Yes and Ok.
    QTest::newRow("beyond the buttons takes the first") << Buttons::YesNo << 3 << AnswerList{Answer::Yes, Answer::No} << Answer::Yes;
    QTest::newRow("zero takes the first") << Buttons::OkCancel << 0 << AnswerList{Answer::Ok, Answer::Cancel} << Answer::Ok;
}

void tst_Messages::defaultAnswer()
{
    QFETCH(Buttons, buttons);
    QFETCH(int, defaultButton);
    QFETCH(AnswerList, all);
    QFETCH(Answer, expected);

    QCOMPARE(buttonsOf(buttons), all);
    MessageRequest r;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    QCOMPARE(lx::host::defaultAnswer(r), expected);
    // Codes 1 to 7 cover every Answer that parseAnswer accepts, so this checks that offers is true
    // exactly for the buttons listed and false for all others.
    for (int code = 1; code <= 7; ++code)
        QCOMPARE(offers(r, Answer(code)), all.contains(Answer(code)));
}

// Text is trimmed and matched case-insensitively against the whole name, or read as a decimal code
// from 1 to 7. Prefixes, longer words, 0, 8, negatives and empty text all give no answer.
void tst_Messages::parseAnswer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");   // 0: not an answer

    QTest::newRow("lower-case name") << u"retry"_s << 4;
    QTest::newRow("upper-case name") << u"OK"_s << 1;
    QTest::newRow("mixed case") << u"IgNoRe"_s << 5;
    QTest::newRow("blanks around") << u"  yes "_s << 6;
    QTest::newRow("code") << u"7"_s << 7;
    QTest::newRow("code of cancel") << u"2"_s << 2;
    QTest::newRow("code zero") << u"0"_s << 0;
    QTest::newRow("code eight") << u"8"_s << 0;
    QTest::newRow("negative code") << u"-3"_s << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("unknown word") << u"maybe"_s << 0;
    QTest::newRow("prefix of a name") << u"ca"_s << 0;
    QTest::newRow("name with extra letters") << u"okay"_s << 0;
}

void tst_Messages::parseAnswer()
{
    QFETCH(QString, text);
    QFETCH(int, expected);

    const std::optional<Answer> a = lx::host::parseAnswer(text);
    // Presence is compared first, so the value is only read when there is one.
    QCOMPARE(a.has_value(), expected != 0);
    if (a)
        QCOMPARE(int(*a), expected);
}

// Each name must be non-empty, all lower case, and must parse back to its own code in both lower
// and upper case.
void tst_Messages::answerNamesRoundTrip()
{
    for (int code = 1; code <= 7; ++code) {
        const QString name = answerName(Answer(code));
        QVERIFY2(!name.isEmpty() && name == name.toLower(), qPrintable(name));
        QCOMPARE(lx::host::parseAnswer(name), std::optional(Answer(code)));
        QCOMPARE(lx::host::parseAnswer(name.toUpper()), std::optional(Answer(code)));
    }
}

// When error is non-zero the expected and byDefault columns are placeholders and are not checked.
// Error 5 means the queued answer is not a button of the box.
void tst_Messages::scripted_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<AnswerList>("queued");
    QTest::addColumn<Answer>("expected");
    QTest::addColumn<bool>("byDefault");
    QTest::addColumn<int>("error");

    QTest::newRow("queued answer") << Buttons::AbortRetryIgnore << 2 << AnswerList{Answer::Ignore}
                                   << Answer::Ignore << false << 0;
    QTest::newRow("empty queue takes the default")
        << Buttons::AbortRetryIgnore << 2 << AnswerList{} << Answer::Retry << true << 0;
    QTest::newRow("default of a yes/no/cancel box")
        << Buttons::YesNoCancel << 3 << AnswerList{} << Answer::Cancel << true << 0;
    QTest::newRow("answer not among the buttons")
        << Buttons::YesNo << 1 << AnswerList{Answer::Ok} << Answer::Ok << false << 5;
    QTest::newRow("cancel is not on a yes/no box")
        << Buttons::YesNo << 1 << AnswerList{Answer::Cancel} << Answer::Ok << false << 5;
}

void tst_Messages::scripted()
{
    QFETCH(Buttons, buttons);
    QFETCH(int, defaultButton);
    QFETCH(AnswerList, queued);
    QFETCH(Answer, expected);
    QFETCH(bool, byDefault);
    QFETCH(int, error);

    ScriptedMessageService service;
    for (Answer a : queued)
        service.addAnswer(a);
    MessageRequest r{u"Domanda?"_s, u"Titolo"_s, buttons, Icon::Question, defaultButton};

    // got starts as Ok so it has a value even when show throws before assigning.
    Answer got = Answer::Ok;
    QCOMPARE(errorNumber([&] { got = service.show(r); }), error);
    // The queued answer is used up even when it is refused.
    QCOMPARE(service.pendingAnswers(), 0);
    // A refused box leaves no record.
    if (error) {
        QVERIFY(service.records().isEmpty());
        return;
    }
    QCOMPARE(got, expected);
    QCOMPARE(service.records().size(), 1);
    QCOMPARE(service.records().first().request, r);
    QCOMPARE(service.records().first().answer, expected);
    QCOMPARE(service.records().first().byDefault, byDefault);
}

// The service is installed globally so the boxes go through showMessage. Only two answers are
// queued, so the third box finds the queue empty and takes its default.
void tst_Messages::scriptedRecordsEveryBox()
{
    ScriptedMessageService service;
    setMessageService(&service);
    service.addAnswers({Answer::No, Answer::Retry});

    const MessageRequest first{u"Cancellare il progetto selezionato ?"_s, u"Attenzione"_s,
                               Buttons::YesNo, Icon::Question, 1};
    const MessageRequest second{u"[Report] errore-3021"_s, QString(), Buttons::AbortRetryIgnore,
                                Icon::Critical, 2};
    const MessageRequest third{u"Chiave duplicata"_s, u"LxChart"_s, Buttons::Ok, Icon::None, 1};
    QCOMPARE(showMessage(first), Answer::No);
    QCOMPARE(showMessage(second), Answer::Retry);
    QCOMPARE(showMessage(third), Answer::Ok);

    const QList<ScriptedMessageService::Record> &rec = service.records();
    QCOMPARE(rec.size(), 3);
    QCOMPARE(rec.at(0).request, first);
    QCOMPARE(rec.at(1).request, second);
    QCOMPARE(rec.at(2).request, third);
    QCOMPARE(rec.at(0).answer, Answer::No);
    QCOMPARE(rec.at(1).answer, Answer::Retry);
    QCOMPARE(rec.at(2).answer, Answer::Ok);
    // byDefault is true only for the box answered from its default button, not for the ones
    // answered from the queue.
    QVERIFY(!rec.at(0).byDefault && !rec.at(1).byDefault && rec.at(2).byDefault);

    service.addAnswer(Answer::Yes);
    // clear drops both the records and the answers still queued.
    service.clear();
    QVERIFY(service.records().isEmpty());
    QCOMPARE(service.pendingAnswers(), 0);
}

// The expected transcript has these lines: "message:" with the title, "icon:" with the icon name,
// the text lines each indented by two spaces, the button names with * after the default, then the
// answer. The answer carries " (default)" when none was queued, or a note when it was refused.
void tst_Messages::console_data()
{
    QTest::addColumn<MessageRequest>("request");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<Answer>("expected");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("output");

    QTest::newRow("queued answer by name")
        << MessageRequest{u"Sovrascriverlo ?"_s, u"Attenzione"_s, Buttons::YesNo, Icon::Question, 1}
        << QStringList{u"No"_s} << Answer::No << 0
        << u"message: Attenzione\nicon: question\n  Sovrascriverlo ?\nbuttons: yes* no\nanswer: no\n"_s;
    QTest::newRow("queued answer by code")
        << MessageRequest{u"x"_s, u"T"_s, Buttons::AbortRetryIgnore, Icon::Critical, 2}
        << QStringList{u"5"_s} << Answer::Ignore << 0
        << u"message: T\nicon: critical\n  x\nbuttons: abort retry* ignore\nanswer: ignore\n"_s;
    QTest::newRow("no answer takes the default")
        << MessageRequest{u"Salvare?"_s, u"T"_s, Buttons::YesNoCancel, Icon::Exclamation, 3}
        << QStringList{} << Answer::Cancel << 0
        << u"message: T\nicon: exclamation\n  Salvare?\nbuttons: yes no cancel*\nanswer: cancel (default)\n"_s;
    // A lone CR and a CR LF both start a new indented line. An empty title leaves "message: " with
    // nothing after it.
    QTest::newRow("lines broken by lone CR and CR LF")
        << MessageRequest{u"Nella routine «X»\rsi è verificato\r\nerrore"_s, QString(),
                          Buttons::Ok, Icon::Information, 1}
        << QStringList{} << Answer::Ok << 0
        << u"message: \nicon: information\n  Nella routine «X»\n  si è verificato\n  errore\n"
           u"buttons: ok*\nanswer: ok (default)\n"_s;
    // A refused answer is still written to the transcript before error 5 is raised, and no box
    // answer follows it.
    QTest::newRow("answer that is not a button")
        << MessageRequest{u"Riprovare?"_s, u"T"_s, Buttons::RetryCancel, Icon::None, 1}
        << QStringList{u"yes"_s} << Answer::Ok << 5
        << u"message: T\nicon: none\n  Riprovare?\nbuttons: retry* cancel\n"
           u"answer: yes (not a button of this message)\n"_s;
}

void tst_Messages::console()
{
    QFETCH(MessageRequest, request);
    QFETCH(QStringList, answers);
    QFETCH(Answer, expected);
    QFETCH(int, error);
    QFETCH(QString, output);

    // The buffer keeps the transcript in memory; it must be open for writing before the service
    // writes to it.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ConsoleMessageService service(&out);
    // Answers are given as text here, in the same forms parseAnswer accepts.
    service.addAnswers(answers);
    Answer got = Answer::Ok;
    QCOMPARE(errorNumber([&] { got = service.show(request); }), error);
    QCOMPARE(QString::fromUtf8(out.data()), output);
    QCOMPARE(service.pendingAnswers(), 0);   // a refused answer is used up too
    if (!error)
        QCOMPARE(got, expected);
}

// addAnswers checks the whole list before queuing any of it. The valid "yes" is not kept when
// "forse" is refused, and the error's description names the bad text.
void tst_Messages::consoleRejectsUnknownAnswerTexts()
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ConsoleMessageService service(&out);
    try {
        service.addAnswers({u"yes"_s, u"forse"_s});
        QFAIL("an unknown answer text was accepted");
    } catch (const lx::Error &e) {
        QCOMPARE(e.Number(), 5);
        QVERIFY2(e.Description().contains(u"forse"_s), qPrintable(e.Description()));
    }
    QCOMPARE(service.pendingAnswers(), 0);

    // The queue is used in order, one answer per box.
    service.addAnswers({u"retry"_s, u"ABORT"_s});
    const MessageRequest r{u"e"_s, u"t"_s, Buttons::AbortRetryIgnore, Icon::Critical, 2};
    QCOMPARE(service.show(r), Answer::Retry);
    QCOMPARE(service.show(r), Answer::Abort);
    // The queue holds only two answers, so the third box falls back to its default, the second
    // button, Retry.
    QCOMPARE(service.show(r), Answer::Retry);
}

// messageService never hands back null. With no service installed it gives the Qt box service, and
// setMessageService returns the service it replaces.
void tst_Messages::currentService()
{
    // With a QApplication and nothing installed, hosts get the Qt box.
    QVERIFY(dynamic_cast<QtMessageService *>(&messageService()));

    ScriptedMessageService a;
    ScriptedMessageService b;
    QCOMPARE(setMessageService(&a), nullptr);
    QCOMPARE(&messageService(), &a);
    QCOMPARE(setMessageService(&b), &a);
    b.addAnswer(Answer::Cancel);
    QCOMPARE(showMessage(MessageRequest{u"m"_s, {}, Buttons::OkCancel, Icon::None, 1}), Answer::Cancel);
    QCOMPARE(b.records().size(), 1);
    QVERIFY(a.records().isEmpty());
    // Installing nullptr returns the last installed service and brings back the Qt default.
    QCOMPARE(setMessageService(nullptr), &b);
    QVERIFY(dynamic_cast<QtMessageService *>(&messageService()));
}

void tst_Messages::qtBox_data()
{
    QTest::addColumn<MessageRequest>("request");
    // Comma-separated actions: a button's answer name (clicked), "enter", "escape" or "close";
    // the box must stay up after all actions but the last.
    QTest::addColumn<QString>("press");
    // standardButtons must list the QMessageBox buttons in the same order as
    // buttonsOf(request.buttons), because a clicked answer name is turned into a position in that
    // list and looked up here.
    QTest::addColumn<QList<int>>("standardButtons");
    QTest::addColumn<int>("defaultStandardButton");
    QTest::addColumn<int>("boxIcon");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<Answer>("expected");

    const QList<int> ari{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    const QList<int> yn{QMessageBox::Yes, QMessageBox::No};
    const QList<int> ync{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    const QList<int> oc{QMessageBox::Ok, QMessageBox::Cancel};

    // Each lone CR in the request text is expected to show as a line feed in the box. The second
    // button, Retry, becomes the box's default, which is what Enter presses.
    QTest::newRow("error report: Enter takes Retry")
        << MessageRequest{u"Nella routine «LOADROWS»\rsi è verificato il seguente errore: 3078\r«x»"_s,
                          u"Lx - DAO"_s, Buttons::AbortRetryIgnore, Icon::Critical, 2}
        << u"enter"_s << ari << int(QMessageBox::Retry) << int(QMessageBox::Critical)
        << u"Lx - DAO"_s << u"Nella routine «LOADROWS»\nsi è verificato il seguente errore: 3078\n«x»"_s
        << Answer::Retry;
    QTest::newRow("error report: Abort clicked")
        << MessageRequest{u"e"_s, u"T"_s, Buttons::AbortRetryIgnore, Icon::Critical, 2}
        << u"abort"_s << ari << int(QMessageBox::Retry) << int(QMessageBox::Critical)
        << u"T"_s << u"e"_s << Answer::Abort;
    QTest::newRow("question yes/no: No clicked")
        << MessageRequest{u"Cancellare il progetto selezionato ?"_s, u"Attenzione"_s,
                          Buttons::YesNo, Icon::Question, 1}
        << u"no"_s << yn << int(QMessageBox::Yes) << int(QMessageBox::Question)
        << u"Attenzione"_s << u"Cancellare il progetto selezionato ?"_s << Answer::No;
    // The Exclamation icon is expected to show as QMessageBox::Warning.
    QTest::newRow("yes/no/cancel: third default taken by Enter")
        << MessageRequest{u"Salvare?"_s, u"T"_s, Buttons::YesNoCancel, Icon::Exclamation, 3}
        << u"enter"_s << ync << int(QMessageBox::Cancel) << int(QMessageBox::Warning)
        << u"T"_s << u"Salvare?"_s << Answer::Cancel;
    // With a Cancel button, both Escape and closing the window answer Cancel. On an Ok-only box,
    // Escape answers Ok.
    QTest::newRow("ok/cancel: Escape answers Cancel")
        << MessageRequest{u"Continuare?"_s, u"T"_s, Buttons::OkCancel, Icon::Information, 1}
        << u"escape"_s << oc << int(QMessageBox::Ok) << int(QMessageBox::Information)
        << u"T"_s << u"Continuare?"_s << Answer::Cancel;
    QTest::newRow("yes/no/cancel: closing the window answers Cancel")
        << MessageRequest{u"Salvare?"_s, u"T"_s, Buttons::YesNoCancel, Icon::Question, 1}
        << u"close"_s << ync << int(QMessageBox::Yes) << int(QMessageBox::Question)
        << u"T"_s << u"Salvare?"_s << Answer::Cancel;
    QTest::newRow("OK only: Escape answers OK")
        << MessageRequest{u"Fatto"_s, u"T"_s, Buttons::Ok, Icon::Information, 1}
        << u"escape"_s << QList<int>{QMessageBox::Ok} << int(QMessageBox::Ok)
        << int(QMessageBox::Information) << u"T"_s << u"Fatto"_s << Answer::Ok;
    // Boxes without Cancel, and without Ok alone, ignore Escape and closing. The box must stay up
    // until a button is clicked.
    QTest::newRow("yes/no: Escape and closing do nothing")
        << MessageRequest{u"Sovrascriverlo ?"_s, u"Attenzione"_s, Buttons::YesNo, Icon::Question, 1}
        << u"escape,close,no"_s << yn << int(QMessageBox::Yes) << int(QMessageBox::Question)
        << u"Attenzione"_s << u"Sovrascriverlo ?"_s << Answer::No;
    QTest::newRow("error report: Escape does not abort")
        << MessageRequest{u"e"_s, u"T"_s, Buttons::AbortRetryIgnore, Icon::Critical, 2}
        << u"escape,close,ignore"_s << ari << int(QMessageBox::Retry) << int(QMessageBox::Critical)
        << u"T"_s << u"e"_s << Answer::Ignore;
    QTest::newRow("retry/cancel: Retry clicked")
        << MessageRequest{u"r"_s, u"T"_s, Buttons::RetryCancel, Icon::None, 1}
        << u"retry"_s << QList<int>{QMessageBox::Retry, QMessageBox::Cancel} << int(QMessageBox::Retry)
        << int(QMessageBox::NoIcon) << u"T"_s << u"r"_s << Answer::Retry;
    // The markup must be shown as literal text, not rendered. The empty title is expected to
    // become the display name set at the start of qtBox.
    QTest::newRow("plain text, no icon, empty title shows the application name")
        << MessageRequest{u"<b>Chiave duplicata</b>"_s, QString(), Buttons::Ok, Icon::None, 1}
        << u"ok"_s << QList<int>{QMessageBox::Ok} << int(QMessageBox::Ok) << int(QMessageBox::NoIcon)
        << u"Lx host test"_s << u"<b>Chiave duplicata</b>"_s << Answer::Ok;
}

void tst_Messages::qtBox()
{
    QFETCH(MessageRequest, request);
    QFETCH(QString, press);
    QFETCH(QList<int>, standardButtons);
    QFETCH(int, defaultStandardButton);
    QFETCH(int, boxIcon);
    QFETCH(QString, shownTitle);
    QFETCH(QString, shownText);
    QFETCH(Answer, expected);

    // Set here so the empty-title row has a known window title to compare with.
    QGuiApplication::setApplicationDisplayName(u"Lx host test"_s);
    // The host shows a wait cursor; the box must not be covered by it.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));

    // These are filled in inside the inspector, because show() does not return until the box has
    // closed and its widgets are gone.
    bool inspected = false;
    QList<int> seenButtons;
    int seenDefault = -1;
    int seenIcon = -1;
    QString seenTitle;
    QString seenText;
    Qt::TextFormat seenFormat = Qt::AutoText;
    // Stays -1 when no override cursor is active while the box is up.
    int cursorWhileUp = -1;
    QList<bool> stayedUp;   // after each action but the last
    whenBoxShows([&](QMessageBox *box) {
        inspected = true;
        // Every button is mapped back to its standard button, so the check does not depend on
        // label text.
        for (QAbstractButton *b : box->buttons())
            seenButtons << int(box->standardButton(b));
        seenDefault = int(box->standardButton(box->defaultButton()));
        seenIcon = int(box->icon());
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenFormat = box->textFormat();
        cursorWhileUp = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : -1;
        const QStringList actions = press.split(QLatin1Char(','));
        for (const QString &action : actions) {
            if (action == u"enter"_s) {
                QTest::keyClick(box, Qt::Key_Return);
            } else if (action == u"escape"_s) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (action == u"close"_s) {
                box->close();
            } else {
                const std::optional<Answer> a = lx::host::parseAnswer(action);
                // The action name becomes a position in buttonsOf order, then the standard button
                // at the same position in the row. For example, "abort" on AbortRetryIgnore is
                // position 0, which maps to QMessageBox::Abort.
                const qsizetype i = a ? buttonsOf(request.buttons).indexOf(*a) : -1;
                if (i < 0) {
                    box->done(0);   // a bad row: end the box so the failure shows
                    return;
                }
                QTest::mouseClick(box->button(QMessageBox::StandardButton(standardButtons.at(i))),
                                  Qt::LeftButton);
            }
            // The address check finds the last action, which is expected to close the box. Only
            // the earlier actions record whether the box is still visible.
            if (&action != &actions.last())
                stayedUp << box->isVisible();
        }
    });

    QtMessageService service;
    const Answer got = service.show(request);

    QVERIFY(inspected);
    // Both lists are sorted so the comparison ignores the order in which the box lays out its
    // buttons.
    std::sort(seenButtons.begin(), seenButtons.end());
    QList<int> sortedExpected = standardButtons;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    QCOMPARE(seenButtons, sortedExpected);
    QCOMPARE(seenDefault, defaultStandardButton);
    QCOMPARE(seenIcon, boxIcon);
    QCOMPARE(seenTitle, shownTitle);
    QCOMPARE(seenText, shownText);
    QCOMPARE(seenFormat, Qt::PlainText);
    // While the box is up, the wait cursor set above must be replaced by the arrow.
    QCOMPARE(cursorWhileUp, int(Qt::ArrowCursor));
    QCOMPARE(got, expected);
    // One true is expected per comma, that is, for every action but the last.
    QCOMPARE(stayedUp, QList<bool>(press.count(QLatin1Char(',')), true));

    // The host's wait cursor is back, and only it.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// QTEST_MAIN supplies main and the application object that the Qt box tests and the
// default-service check depend on.
QTEST_MAIN(tst_Messages)
#include "tst_messages.moc"
