// Tests of the ulxText control driven by real key and mouse events: key filtering, events and
// their order, formatting on commit, limits applied on commit one by one, grouping read back,
// empty dates, the spinner, locked/alarm/enabled states, saved properties, the combo over GridCols
// and the calendar button.
#include "kit/controls/calendarpopup.h"
#include "kit/controls/ulxtext.h"

#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/db/engine.h"
#include "platform/gfx/olecolor.h"
#include "platform/host/messages.h"
#include "platform/host/propertybag.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

Q_DECLARE_METATYPE(lx::Variant)

using namespace Qt::StringLiterals;
using namespace LxKit;
using lx::date::serial;

class tst_UlxText : public QObject
{
    Q_OBJECT

private:
    // A shown window with the box and a second field after it.
    struct Form
    {
        QWidget window;
        ulxText *box = nullptr;
        QLineEdit *next = nullptr;
        Form()
        {
            auto *l = new QVBoxLayout(&window);
            box = new ulxText(&window);
            next = new QLineEdit(&window);
            next->setObjectName(u"next"_s);
            l->addWidget(box);
            l->addWidget(next);
            window.show();
            window.activateWindow();
        }
        QLineEdit *txt() const { return box->findChild<QLineEdit *>(u"txtText"_s); }
    };
    static void focusBox(Form &f)
    {
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.txt()->setFocus();
        QTRY_VERIFY(f.txt()->hasFocus());
    }
    static void leaveBox(Form &f)
    {
        f.next->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(f.next->hasFocus());
    }

    lx::host::ScriptedMessageService m_messages;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        lx::date::setClock([] { return QDateTime(QDate(2004, 9, 15), QTime(10, 0)); });
        lx::host::setMessageService(&m_messages);
    }
    void cleanupTestCase()
    {
        lx::date::setClock({});
        lx::host::setMessageService(nullptr);
    }
    void init() { m_messages.clear(); }

    void defaults()
    {
        ulxText t;
        QCOMPARE(t.ControlType(), lxTxtText);
        QCOMPARE(t.CommandType(), lxCmdNone);
        QCOMPARE(t.SubstCR(), lxCrTab);
        QCOMPARE(t.BackColor(), 0x80000005u);
        QCOMPARE(t.MaxLength(), std::int16_t(255));
        QCOMPARE(t.RowHeight(), std::int16_t(0));
        QVERIFY(t.Enabled());
        QVERIFY(!t.Locked());
        QCOMPARE(t.size(), QSize(254, 24));
        QCOMPARE(t.Text(), lx::Variant(QString()));
    }

    void typeDefaults_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("command");
        QTest::newRow("integer") << int(lxTxtInteger) << 1 << u"0"_s << int(lxCmdNone);
        QTest::newRow("decimal") << int(lxTxtDecimal) << 1 << u"0.00"_s << int(lxCmdNone);
        QTest::newRow("date gets the calendar") << int(lxTxtDate) << 0 << u"dd/mm/yyyy"_s << int(lxCmdCalendar);
    }
    void typeDefaults()
    {
        QFETCH(int, type);
        QFETCH(int, alignment);
        QFETCH(QString, format);
        QFETCH(int, command);
        ulxText t;
        t.setControlType(eTxtType(type));
        QCOMPARE(t.Alignment(), alignment);
        QCOMPARE(t.TextFormat(), format);
        QCOMPARE(int(t.CommandType()), command);
        QCOMPARE(bool(t.findChild<QLineEdit *>(u"txtText"_s)->alignment() & Qt::AlignRight), alignment == 1);
    }

    void typing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::newRow("integer drops letters and points") << int(lxTxtInteger) << u"1a2.3-+"_s << u"123-+"_s;
        QTest::newRow("decimal keeps comma and point") << int(lxTxtDecimal) << u"1,5.x"_s << u"1,5."_s;
        QTest::newRow("text keeps all") << int(lxTxtText) << u"a.b c"_s << u"a.b c"_s;
    }
    void typing()
    {
        QFETCH(int, type);
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        Form f;
        f.box->setControlType(eTxtType(type));
        f.box->setTextFormat({});
        focusBox(f);
        QList<int> pressed;
        connect(f.box, &ulxText::KeyPress, this, [&](std::int16_t &k) { pressed << k; });
        QTest::keyClicks(f.txt(), keys);
        QCOMPARE(f.txt()->text(), typed);
        QCOMPARE(pressed.size(), typed.size());  // no KeyPress for a dropped key
    }

    void hostChangesKeys()
    {
        Form f;
        focusBox(f);
        connect(f.box, &ulxText::KeyPress, this, [](std::int16_t &k) {
            if (k == 'x')
                k = 0;
            else if (k >= 'a' && k <= 'z')
                k = std::int16_t(k - 32);
        });
        QTest::keyClicks(f.txt(), u"axb"_s);
        QCOMPARE(f.txt()->text(), u"AB"_s);
    }

    void keyDownFirstAndSwallowed()
    {
        Form f;
        focusBox(f);
        QStringList order;
        connect(f.box, &ulxText::KeyDown, this, [&](std::int16_t &code, std::int16_t &shift) {
            order << u"down %1/%2"_s.arg(code).arg(shift);
            if (code == 'Q')
                code = 0;
        });
        connect(f.box, &ulxText::KeyPress, this, [&](std::int16_t &k) { order << u"press %1"_s.arg(k); });
        connect(f.box, &ulxText::Change, this, [&] { order << u"change"_s; });
        QTest::keyClick(f.txt(), Qt::Key_A);
        QTest::keyClick(f.txt(), Qt::Key_Q, Qt::ControlModifier);
        // The Ctrl key itself goes down first, as on a keyboard; Ctrl+Q is swallowed.
        QCOMPARE(order, (QStringList{u"down 65/0"_s, u"press 97"_s, u"change"_s, u"down 17/2"_s, u"down 81/2"_s}));
        QCOMPARE(f.txt()->text(), u"a"_s);
    }

    void enterActsAsTab()
    {
        Form f;
        f.box->setControlType(lxTxtDecimal);
        focusBox(f);
        int presses = 0;
        connect(f.box, &ulxText::KeyPress, this, [&](std::int16_t &) { ++presses; });
        QTest::keyClicks(f.txt(), u"3,456"_s);
        presses = 0;
        QTest::keyClick(f.txt(), Qt::Key_Return);
        QTRY_VERIFY(f.next->hasFocus());
        QCOMPARE(presses, 0);
        QCOMPARE(f.box->displayedText(), u"3,46"_s);
    }

    void enterWithoutSubstitutionCommits()
    {
        Form f;
        f.box->setControlType(lxTxtDecimal);
        f.box->setSubstCR(lxCrNone);
        focusBox(f);
        QList<int> pressed;
        connect(f.box, &ulxText::KeyPress, this, [&](std::int16_t &k) { pressed << k; });
        QTest::keyClicks(f.txt(), u"2,5"_s);
        QTest::keyClick(f.txt(), Qt::Key_Return);
        QCOMPARE(f.box->displayedText(), u"2,50"_s);
        QCOMPARE(pressed.last(), 13);
        QVERIFY(f.txt()->hasFocus());
    }

    void limitsOnCommit_data()
    {
        QTest::addColumn<float>("min");
        QTest::addColumn<float>("max");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("committed");
        QTest::newRow("above max") << 0.0f << 100.0f << u"150"_s << u"100"_s;
        QTest::newRow("within") << 0.0f << 100.0f << u"42"_s << u"42"_s;
        QTest::newRow("no limits") << 0.0f << 0.0f << u"99999"_s << u"99999"_s;
        QTest::newRow("min 5: 15 can be typed") << 5.0f << 0.0f << u"15"_s << u"15"_s;
        QTest::newRow("min 5: 3 becomes 5") << 5.0f << 0.0f << u"3"_s << u"5"_s;
        QTest::newRow("max 10: negative stays") << 0.0f << 10.0f << u"-20"_s << u"-20"_s;
    }
    void limitsOnCommit()
    {
        QFETCH(float, min);
        QFETCH(float, max);
        QFETCH(QString, typed);
        QFETCH(QString, committed);
        Form f;
        f.box->setControlType(lxTxtInteger);
        f.box->setMin(min);
        f.box->setMax(max);
        focusBox(f);
        QTest::keyClicks(f.txt(), typed);
        QCOMPARE(f.txt()->text(), typed);  // nothing is clamped while typing
        leaveBox(f);
        QCOMPARE(f.box->displayedText(), committed);
    }

    void displayAndReadBack_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<lx::Variant>("written");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<lx::Variant>("read");
        QTest::newRow("decimal rounds on display") << int(lxTxtDecimal) << u"0.00"_s << lx::Variant(3.456) << u"3,46"_s << lx::Variant(3.46);
        QTest::newRow("grouped number reads the same") << int(lxTxtDecimal) << u"#,##0.00"_s << lx::Variant(1234.5) << u"1.234,50"_s << lx::Variant(1234.5);
        QTest::newRow("null number is 0") << int(lxTxtInteger) << u"0"_s << lx::Variant::null() << u"0"_s << lx::Variant(0.0);
        QTest::newRow("null date is empty") << int(lxTxtDate) << u"dd/mm/yyyy"_s << lx::Variant::null() << QString() << lx::Variant::null();
        QTest::newRow("date") << int(lxTxtDate) << u"dd/mm/yyyy"_s << lx::Variant::date(serial(2003, 2, 1)) << u"01/02/2003"_s << lx::Variant::date(serial(2003, 2, 1));
        QTest::newRow("null text is empty") << int(lxTxtText) << QString() << lx::Variant::null() << QString() << lx::Variant(QString());
    }
    void displayAndReadBack()
    {
        QFETCH(int, type);
        QFETCH(QString, format);
        QFETCH(lx::Variant, written);
        QFETCH(QString, shown);
        QFETCH(lx::Variant, read);
        ulxText t;
        t.setControlType(eTxtType(type));
        t.setTextFormat(format);
        t.setText(written);
        QCOMPARE(t.displayedText(), shown);
        QCOMPARE(t.Text(), read);
        // Committing what is shown changes nothing.
        t.setText(lx::Variant(t.displayedText()));
        QCOMPARE(t.displayedText(), shown);
        QCOMPARE(t.Text(), read);
    }

    void typedDateCompleted()
    {
        Form f;
        f.box->setControlType(lxTxtDate);
        focusBox(f);
        QTest::keyClicks(f.txt(), u"1/2/2003"_s);
        leaveBox(f);
        QCOMPARE(f.box->displayedText(), u"01/02/2003"_s);
        f.txt()->setFocus();
        QTRY_VERIFY(f.txt()->hasFocus());
        f.txt()->clear();
        leaveBox(f);
        QCOMPARE(f.box->displayedText(), QString());
        QVERIFY(f.box->Text().isNull());
    }

    void maxLength_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("boxLimit");
        QTest::newRow("0 allows 255") << 0 << 255 << 255;
        QTest::newRow("-1 removes the limit") << -1 << 0 << 32767;
        QTest::newRow("10") << 10 << 10 << 10;
    }
    void maxLength()
    {
        QFETCH(int, written);
        QFETCH(int, read);
        QFETCH(int, boxLimit);
        ulxText t;
        t.setMaxLength(std::int16_t(written));
        QCOMPARE(int(t.MaxLength()), read);
        QCOMPARE(t.findChild<QLineEdit *>(u"txtText"_s)->maxLength(), boxLimit);
        // The limit survives saving and reloading.
        lx::host::MemoryPropertyBag bag;
        t.WriteProperties(bag);
        ulxText back;
        back.ReadProperties(bag);
        QCOMPARE(int(back.MaxLength()), read);
        QCOMPARE(back.findChild<QLineEdit *>(u"txtText"_s)->maxLength(), boxLimit);
    }

    void spinner()
    {
        Form f;
        f.box->setControlType(lxTxtDecimal);
        f.box->setMin(0);
        f.box->setMax(2);
        f.box->setStep(0.5f);
        f.box->setCommandType(lxCmdUpDown);
        auto *vsb = f.box->findChild<QScrollBar *>(u"vsbText"_s);
        QVERIFY(vsb);
        QVERIFY(vsb->isVisible());
        QCOMPARE(vsb->minimum(), 0);
        QCOMPARE(vsb->maximum(), 4);
        vsb->setValue(0);
        QCOMPARE(f.box->displayedText(), u"2,00"_s);
        vsb->setValue(1);
        QCOMPARE(f.box->displayedText(), u"1,50"_s);
        // Clicking the spinner's upper arrow moves up: the value grows.
        QTest::mouseClick(vsb, Qt::LeftButton, {}, QPoint(vsb->width() / 2, 3));
        QCOMPARE(f.box->displayedText(), u"2,00"_s);
        f.box->setText(lx::Variant(1.0));
        QCOMPARE(vsb->value(), 2);
        f.box->setText(lx::Variant(7.0));  // kept within the spinner's range
        QCOMPARE(f.box->displayedText(), u"2,00"_s);
    }

    void spinnerHiddenWithoutLimits()
    {
        Form f;
        f.box->setCommandType(lxCmdUpDown);
        QVERIFY(!f.box->findChild<QScrollBar *>(u"vsbText"_s)->isVisible());
        QCOMPARE(f.txt()->width(), f.box->width());
    }

    void lockedState_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("short text: tooltip not reachable") << u"abc"_s << false;
        QTest::newRow("truncated text: tooltip reachable") << QString(200, u'W') << true;
    }
    void lockedState()
    {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        Form f;
        f.box->setCommandType(lxCmdCommand);
        f.box->setText(lx::Variant(text));
        f.box->setLocked(true);
        QCOMPARE(f.txt()->palette().color(QPalette::Base), lx::gfx::oleColor(0x80000018u));
        QVERIFY(f.txt()->isReadOnly());
        QVERIFY(!f.box->findChild<QToolButton *>(u"cmdText"_s)->isVisible());
        QCOMPARE(f.txt()->width(), f.box->width());
        QCOMPARE(f.txt()->toolTip(), text);
        QCOMPARE(f.box->isEnabled(), enabled);
        // Alarm on and off returns to the info background.
        f.box->setAlarm(true);
        QCOMPARE(f.txt()->palette().color(QPalette::Base), QColor(Qt::red));
        QCOMPARE(f.txt()->palette().color(QPalette::Text), QColor(Qt::white));
        f.box->setAlarm(false);
        QCOMPARE(f.txt()->palette().color(QPalette::Base), lx::gfx::oleColor(0x80000018u));
        f.box->setLocked(false);
        QVERIFY(f.box->findChild<QToolButton *>(u"cmdText"_s)->isVisible());
        QVERIFY(f.txt()->toolTip().isEmpty());
        QVERIFY(f.box->isEnabled());
    }

    void disabledBox()
    {
        Form f;
        f.box->setEnabled(false);
        QVERIFY(!f.box->Enabled());
        QCOMPARE(f.txt()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(f.txt()->palette().color(QPalette::Text), lx::gfx::oleColor(0x80000011u));
        f.box->setEnabled(true);
        QCOMPARE(f.txt()->focusPolicy(), Qt::StrongFocus);
    }

    void mouseEvents()
    {
        Form f;
        f.box->setText(lx::Variant(u"hello"_s));
        focusBox(f);
        int clicks = 0, dbl = 0;
        QList<QPointF> moves;
        connect(f.box, &ulxText::Click, this, [&] { ++clicks; });
        connect(f.box, &ulxText::DblClick, this, [&] { ++dbl; });
        connect(f.box, &ulxText::MouseMove, this, [&](std::int16_t &, std::int16_t &, float &x, float &y) { moves << QPointF(x, y); });
        QTest::mouseClick(f.txt(), Qt::LeftButton, {}, QPoint(10, 5));
        QCOMPARE(clicks, 1);
        QCOMPARE(f.txt()->selectedText(), u"hello"_s);  // the first click after focus selects all
        QTest::mouseClick(f.txt(), Qt::LeftButton, {}, QPoint(10, 5));
        QVERIFY(f.txt()->selectedText().isEmpty());
        QTest::mouseDClick(f.txt(), Qt::LeftButton, {}, QPoint(10, 5));
        QCOMPARE(dbl, 1);
        QTest::mouseMove(f.txt(), QPoint(4, 6));
        QTRY_VERIFY(!moves.isEmpty());
        QCOMPARE(moves.last(), QPointF(60, 90));  // twips
    }

    void commandButton()
    {
        Form f;
        f.box->setCommandType(lxCmdCommand);
        focusBox(f);
        auto *cmd = f.box->findChild<QToolButton *>(u"cmdText"_s);
        QVERIFY(cmd && cmd->isVisible());
        QCOMPARE(cmd->text(), u"..."_s);
        int commands = 0;
        connect(f.box, &ulxText::CommandClick, this, [&] { ++commands; });
        QTest::mouseClick(cmd, Qt::LeftButton);
        QTest::keyClick(f.txt(), Qt::Key_F4);
        QTest::keyClick(f.txt(), Qt::Key_F4, Qt::ShiftModifier);  // not with shift keys
        QCOMPARE(commands, 2);
    }

    void calendar_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        QTest::newRow("enter accepts today on an empty box") << QString() << int(Qt::Key_Return) << u"15/09/2004"_s;
        QTest::newRow("end then enter") << u"15/02/2004"_s << int(Qt::Key_End) << u"29/02/2004"_s;
        QTest::newRow("esc leaves the value") << u"15/02/2004"_s << int(Qt::Key_Escape) << u"15/02/2004"_s;
    }
    void calendar()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, result);
        Form f;
        f.box->setControlType(lxTxtDate);
        f.box->setText(lx::Variant(start));
        focusBox(f);
        bool sent = false;
        QTimer::singleShot(50, f.box, [key, &sent] {
            frmDate *cal = shownCalendar();
            QVERIFY(cal);
            QTest::keyClick(cal, Qt::Key(key));
            if (key == Qt::Key_End)
                QTest::keyClick(cal, Qt::Key_Return);
            sent = true;
        });
        QTest::keyClick(f.txt(), Qt::Key_F4);
        QTRY_VERIFY(sent);
        QTRY_COMPARE(f.box->displayedText(), result);
        QTRY_VERIFY(!shownCalendar());
    }

    void calendarDayClick()
    {
        Form f;
        f.box->setControlType(lxTxtDate);
        f.box->setText(lx::Variant(u"15/09/2004"_s));
        bool sent = false;
        QTimer::singleShot(50, f.box, [&sent] {
            frmDate *cal = shownCalendar();
            QVERIFY(cal);
            QTest::mouseClick(cal, Qt::LeftButton, {}, frmDate::dayCellRect(0).center());  // gray 30
            sent = true;
        });
        f.box->clickCommand();
        QTRY_VERIFY(sent);
        QTRY_COMPARE(f.box->displayedText(), u"30/08/2004"_s);
    }

    void calendarSurvivesItsBox()
    {
        auto *f = new Form;
        f->box->setControlType(lxTxtDate);
        QPointer<ulxText> box(f->box);
        QTimer::singleShot(50, this, [&] {
            QVERIFY(shownCalendar());
            delete box.data();
        });
        f->box->clickCommand();
        QTRY_VERIFY(!box);
        QTRY_VERIFY(!shownCalendar());
        delete f;
    }

    void savedProperties()
    {
        ulxText t;
        lx::host::MemoryPropertyBag empty;
        t.WriteProperties(empty);
        QCOMPARE(empty.names(), QStringList());  // defaults are not written

        t.setControlType(lxTxtDecimal);
        t.setMin(0.5f);
        t.setMax(99.25f);
        t.setStep(0.25f);
        t.setCommandType(lxCmdUpDown);
        t.setSubstCR(lxCrNone);
        t.setBackColor(0x00C0FFC0u);
        t.setText(lx::Variant(12.5));
        lx::host::MemoryPropertyBag bag;
        t.WriteProperties(bag);
        QCOMPARE(bag.readText(u"Max"_s), u"99.25"_s);

        ulxText back;
        back.ReadProperties(bag);
        QCOMPARE(back.ControlType(), lxTxtDecimal);
        QCOMPARE(back.TextFormat(), u"0.00"_s);
        QCOMPARE(back.Alignment(), 1);
        QCOMPARE(back.Min(), 0.5f);
        QCOMPARE(back.Max(), 99.25f);
        QCOMPARE(back.Step(), 0.25f);
        QCOMPARE(back.CommandType(), lxCmdUpDown);
        QCOMPARE(back.SubstCR(), lxCrNone);
        QCOMPARE(back.BackColor(), 0x00C0FFC0u);
        QCOMPARE(back.displayedText(), u"12,50"_s);
    }

    void dateBoxWithoutCommandKeepsIt()
    {
        ulxText t;
        t.setControlType(lxTxtDate);
        t.setCommandType(lxCmdNone);
        lx::host::MemoryPropertyBag bag;
        t.WriteProperties(bag);
        ulxText back;
        back.ReadProperties(bag);
        QCOMPARE(back.CommandType(), lxCmdNone);
    }

    void combo()
    {
        QVERIFY(m_dir.isValid());
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        DbPtr db = ws->CreateDatabase(m_dir.filePath(u"combo.mdb"_s));
        db->Execute(u"CREATE TABLE GridCols (Grid TEXT(50), [Order] LONG, [Table] TEXT(50), Field TEXT(50), Alias TEXT(50), "
                    "ColType TEXT(1), Caption TEXT(50), Width LONG, Visible LONG, ColFind LONG, ColFormat TEXT(20))"_s);
        db->Execute(u"INSERT INTO GridCols VALUES ('Mat', 2, '', 'Descr', '', 'T', 'Descrizione', 20, 1, 1, '')"_s);
        db->Execute(u"INSERT INTO GridCols VALUES ('Mat', 1, '', 'Codice', '', 'N', 'Codice', 6, 1, 1, '')"_s);
        db->Execute(u"INSERT INTO GridCols VALUES ('Mat', 3, '', 'Icona', '', 'I', '', 2, 1, 1, '')"_s);
        db->Execute(u"INSERT INTO GridCols VALUES ('Mat', 4, '', 'Lambda', 'Cond', 'N', 'λ', 8, 0, 0, '')"_s);
        db->Execute(u"CREATE TABLE Materiali (Codice LONG, Descr TEXT(50), Lambda DOUBLE)"_s);
        for (int i = 1; i <= 25; ++i)
            db->Execute(u"INSERT INTO Materiali VALUES (%1, 'Materiale %1', %2)"_s.arg(i).arg(i * 0.1));

        QWidget form;
        auto *box = new ulxText(&form);
        auto *descr = new QLineEdit(&form);
        descr->setObjectName(u"txtDescr"_s);
        auto *cond = new QLineEdit(&form);
        cond->setObjectName(u"txtCond"_s);
        cond->setProperty("Index", 2);
        box->InitCombo(u"Mat"_s, db, u"SELECT Codice, Descr, Lambda AS Cond FROM Materiali ORDER BY Codice"_s, &form,
                       std::int16_t(10));
        QCOMPARE(box->CommandType(), lxCmdCombo);
        QCOMPARE(box->comboColumns(), (QStringList{u"Codice"_s, u"Descr"_s, u"Cond"_s}));
        QCOMPARE(box->RowHeight(), std::int16_t(1));
        box->BoundCtrl(u"descr"_s, u"txtDescr"_s);
        box->BoundCtrl(u"Cond"_s, u"txtCond"_s, lx::Variant(std::int16_t(2)));
        box->BoundCtrl(u"Nessuna"_s, u"txtNone"_s);
        const QList<QStringList> b = box->boundControls();
        QCOMPARE(b.at(0), (QStringList{u"descr"_s, u"txtDescr"_s, QString(), u"1"_s, u"1"_s}));
        QCOMPARE(b.at(1).at(2), u"2"_s);
        QCOMPARE(b.at(1).at(4), u"2"_s);
        QCOMPARE(b.at(2).mid(3), (QStringList{u"-1"_s, u"-1"_s}));

        int drops = 0, picks = 0;
        connect(box, &ulxText::DropDown, this, [&] { ++drops; });
        connect(box, &ulxText::ComboClick, this, [&] { ++picks; });
        box->dropDown();
        QCOMPARE(drops, 1);
        QCOMPARE(box->comboRows().size(), 10);  // the first block only
        QCOMPARE(box->comboRows().at(0), (QStringList{u"1"_s, u"Materiale 1"_s, u"0,1"_s}));
        // Picking a row past the first block reads further records from the open query.
        box->BoundCtrl(u"Descr"_s, u"txtDescr"_s);
        QCOMPARE(box->boundControls().size(), 4);
        box->pickRow(14);
        QCOMPARE(picks, 1);
        QCOMPARE(box->displayedText(), u"15"_s);
        QCOMPARE(descr->text(), u"Materiale 15"_s);
        QCOMPARE(cond->text(), u"1,5"_s);
        QCOMPARE(m_messages.records().size(), 0);

        // A binding to a missing control fails when it is refreshed.
        QVERIFY_THROWS_EXCEPTION(lx::Error, box->ComboLostFocus(u"SELECT Descr FROM Materiali WHERE Codice=3"_s));
        // InitCombo empties the bindings; the query refreshes the bound controls by column name.
        box->InitCombo(u"Mat"_s, db, u"SELECT Codice, Descr, Lambda AS Cond FROM Materiali"_s, &form);
        QCOMPARE(box->boundControls().size(), 0);
        box->BoundCtrl(u"Descr"_s, u"txtDescr"_s);
        box->setText(lx::Variant(u"3"_s));
        box->ComboLostFocus(u"SELECT Descr FROM Materiali WHERE Codice=3"_s);
        QCOMPARE(descr->text(), u"Materiale 3"_s);
        box->setText(lx::Variant(u" "_s));
        box->ComboLostFocus(u"SELECT Descr FROM Materiali WHERE Codice=3"_s);
        QCOMPARE(descr->text(), QString());  // a blank combo text empties them
    }

    void comboWithoutConfiguration()
    {
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        DbPtr db = ws->CreateDatabase(m_dir.filePath(u"empty.mdb"_s));
        db->Execute(u"CREATE TABLE GridCols (Grid TEXT(50), [Order] LONG, Field TEXT(50), Alias TEXT(50), ColType TEXT(1), "
                    "Caption TEXT(50), Width LONG, Visible LONG)"_s);
        ulxText box;
        box.InitCombo(u"Nessuna"_s, db, QString(), nullptr);
        QCOMPARE(box.comboColumns(), QStringList());
        QCOMPARE(m_messages.records().size(), 1);
        QCOMPARE(m_messages.records().at(0).request.text, u"Errore in lettura dati griglia Nessuna"_s);
        box.dropDown();  // an empty query becomes "Select ' '": one blank row, no failure
        QCOMPARE(box.comboRows().size(), 1);
    }
};

QTEST_MAIN(tst_UlxText)
#include "tst_ulxtext.moc"
