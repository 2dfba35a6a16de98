// Tests of LxCtrl's messages and error reports: the library-wide title, the message box styles,
// the error report's text, title, buttons and event-log entry, the report-and-ask step and the
// engine's error list as text.
#include "kit/library/lxctrl.h"

#include "platform/core/collection.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/db/engine.h"
#include "platform/host/eventlog.h"
#include "platform/host/messages.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using lx::host::Answer;
using lx::host::Buttons;
using lx::host::Icon;

Q_DECLARE_METATYPE(lx::host::Icon)
Q_DECLARE_METATYPE(lx::host::Answer)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Line breaks made visible, so that a failing comparison shows where CR and LF sit.
QString visible(QString text)
{
    return text.replace(u"\r"_s, u"<CR>"_s).replace(u"\n"_s, u"<LF>"_s).replace(u"\t"_s, u"<TAB>"_s);
}

// The lx::Error a call raises; nullopt when it raises nothing.
template <typename F>
std::optional<lx::Error> raised(F &&f)
{
    try {
        f();
    } catch (const lx::Error &e) {
        return e;
    }
    return std::nullopt;
}

// An event log that cannot be written.
class BrokenEventLog : public lx::host::EventLog
{
public:
    void write(lx::host::EventType, const QString &) override { lx::raise(lx::err::InvalidCall, u"log offline"_s); }
};

} // namespace

class tst_LxCtrl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void blankPromptShowsNothing_data();
    void blankPromptShowsNothing();
    void messageStyle_data();
    void messageStyle();
    void messageTitle();
    void msgTitleIsLibraryWide();
    void messErrText_data();
    void messErrText();
    void messErrTitleButtonsAndLog();
    void messErrAnswers_data();
    void messErrAnswers();
    void messErrBoxThatCannotBeShownIsAbort();
    void messErrSurvivesBrokenEventLog();
    void errHandleAnswers_data();
    void errHandleAnswers();
    void daoErrTextAfterEngineFailure();
    void sqlFormatFieldOfDoubles_data();
    void sqlFormatFieldOfDoubles();

private:
    lx::host::ScriptedMessageService m_messages;
    lx::host::MemoryEventLog m_log;
    QTemporaryDir m_dir;
    int m_dbCount = 0;
    LxKit::DbPtr newDatabase(const QStringList &statements);
};

void tst_LxCtrl::initTestCase()
{
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
    lx::host::setMessageService(&m_messages);
    lx::host::setEventLog(&m_log);
    QVERIFY(m_dir.isValid());
}

void tst_LxCtrl::init()
{
    m_messages.clear();
    m_log.clear();
    LxKit::LxCtrl().setMsgTitle(u"Lx Test"_s);
}

void tst_LxCtrl::cleanupTestCase()
{
    lx::host::setMessageService(nullptr);
    lx::host::setEventLog(nullptr);
}

LxKit::DbPtr tst_LxCtrl::newDatabase(const QStringList &statements)
{
    const QString file = m_dir.filePath(u"lxctrl%1.mdb"_s.arg(++m_dbCount));
    auto db = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}))->CreateDatabase(file);
    for (const QString &sql : statements)
        db->Execute(sql);
    return db;
}

void tst_LxCtrl::blankPromptShowsNothing_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("shown");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks only") << u"    "_s << false;
    QTest::newRow("a tab is not a blank") << u"\t"_s << true;
    QTest::newRow("text after blanks") << u"  a"_s << true;
}

void tst_LxCtrl::blankPromptShowsNothing()
{
    QFETCH(QString, prompt);
    QFETCH(bool, shown);

    LxKit::LxCtrl lib;
    lib.Message(prompt, u"!"_s, lx::Variant(u"Titolo"_s));
    QCOMPARE(m_messages.records().size(), shown ? 1 : 0);
    if (shown)
        QCOMPARE(m_messages.records().first().request.text, prompt);
}

void tst_LxCtrl::messageStyle_data()
{
    QTest::addColumn<std::optional<QString>>("style");
    QTest::addColumn<Icon>("icon");

    QTest::newRow("default style is critical") << std::optional<QString>() << Icon::Critical;
    QTest::newRow("x critical") << std::optional<QString>(u"x"_s) << Icon::Critical;
    QTest::newRow("? question") << std::optional<QString>(u"?"_s) << Icon::Question;
    QTest::newRow("! exclamation") << std::optional<QString>(u"!"_s) << Icon::Exclamation;
    QTest::newRow("i information") << std::optional<QString>(u"i"_s) << Icon::Information;
    QTest::newRow("X upper case: no icon") << std::optional<QString>(u"X"_s) << Icon::None;
    QTest::newRow("I upper case: no icon") << std::optional<QString>(u"I"_s) << Icon::None;
    QTest::newRow("empty style: no icon") << std::optional<QString>(QString()) << Icon::None;
    QTest::newRow("two letters: no icon") << std::optional<QString>(u"xx"_s) << Icon::None;
    QTest::newRow("letter with blank: no icon") << std::optional<QString>(u"x "_s) << Icon::None;
}

void tst_LxCtrl::messageStyle()
{
    QFETCH(std::optional<QString>, style);
    QFETCH(Icon, icon);

    LxKit::LxCtrl lib;
    if (style)
        lib.Message(u"abc  "_s, *style);
    else
        lib.Message(u"abc  "_s);
    QCOMPARE(m_messages.records().size(), 1);
    const lx::host::MessageRequest &r = m_messages.records().first().request;
    QCOMPARE(r.icon, icon);
    QCOMPARE(r.buttons, Buttons::Ok);
    QCOMPARE(r.text, u"abc  "_s);  // trailing blanks only decide whether to show
    QCOMPARE(r.title, u"Lx Test"_s);
}

void tst_LxCtrl::messageTitle()
{
    LxKit::LxCtrl lib;
    lib.Message(u"a"_s, u"i"_s, lx::Variant(u"Proprio"_s));
    lib.Message(u"b"_s, u"i"_s);
    lib.Message(u"c"_s, u"i"_s, lx::Variant(QString()));  // an empty title given stays empty
    lib.Message(u"d"_s, u"i"_s, lx::Variant(std::int32_t{42}));
    QCOMPARE(m_messages.records().size(), 4);
    QCOMPARE(m_messages.records().at(0).request.title, u"Proprio"_s);
    QCOMPARE(m_messages.records().at(1).request.title, u"Lx Test"_s);
    QCOMPARE(m_messages.records().at(2).request.title, QString());
    QCOMPARE(m_messages.records().at(3).request.title, u"42"_s);
}

void tst_LxCtrl::msgTitleIsLibraryWide()
{
    LxKit::LxCtrl first;
    LxKit::LxCtrl second;
    first.setMsgTitle(u"Termo"_s);
    QCOMPARE(second.MsgTitle(), u"Termo"_s);
    second.Message(u"abc"_s);
    QCOMPARE(m_messages.records().last().request.title, u"Termo"_s);

    // Through the property system, as a host sets it.
    QVERIFY(second.setProperty("MsgTitle", u"Muri"_s));
    QCOMPARE(first.property("MsgTitle").toString(), u"Muri"_s);
    LxKit::LxCtrl later;
    QCOMPARE(later.MsgTitle(), u"Muri"_s);
    first.MessErr(lx::Error(5, u"d"_s, u"Src"_s));
    QCOMPARE(m_messages.records().last().request.title, u"Muri - Src"_s);
}

void tst_LxCtrl::messErrText_data()
{
    QTest::addColumn<std::optional<QString>>("routine");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");

    QTest::newRow("without routine")
        << std::optional<QString>() << 3078 << u"Tabella mancante"_s
        << u"Durante l'esecuzione del programma \rsi è verificato il seguente errore: 3078\r«Tabella mancante»"_s;
    QTest::newRow("routine in mixed case shown in upper case")
        << std::optional<QString>(u"LoadRows"_s) << 3078 << u"description"_s
        << u"Nella routine «LOADROWS»\rsi è verificato il seguente errore: 3078\r«description»"_s;
    QTest::newRow("accented routine name upper-cased")
        << std::optional<QString>(u"Città"_s) << 13 << u"Tipo non corrispondente"_s
        << u"Nella routine «CITTÀ»\rsi è verificato il seguente errore: 13\r«Tipo non corrispondente»"_s;
    QTest::newRow("composed routine name")
        << std::optional<QString>(u"ListViewLoad - Row:12"_s) << 94 << u"Uso non valido di Null"_s
        << u"Nella routine «LISTVIEWLOAD - ROW:12»\rsi è verificato il seguente errore: 94\r«Uso non valido di Null»"_s;
    QTest::newRow("negative number in decimal")
        << std::optional<QString>(u"x"_s) << -2147217900 << u"d"_s
        << u"Nella routine «X»\rsi è verificato il seguente errore: -2147217900\r«d»"_s;
    QTest::newRow("description with its own line feed kept")
        << std::optional<QString>(u"x"_s) << 5 << u"a\nb"_s
        << u"Nella routine «X»\rsi è verificato il seguente errore: 5\r«a\nb»"_s;
}

void tst_LxCtrl::messErrText()
{
    QFETCH(std::optional<QString>, routine);
    QFETCH(int, number);
    QFETCH(QString, description);
    QFETCH(QString, expected);

    LxKit::LxCtrl lib;
    const lx::Error error(number, description, u"Src"_s);
    if (routine)
        lib.MessErr(error, lx::Variant(*routine));
    else
        lib.MessErr(error);
    QCOMPARE(m_messages.records().size(), 1);
    QCOMPARE(visible(m_messages.records().first().request.text), visible(expected));
}

void tst_LxCtrl::messErrTitleButtonsAndLog()
{
    LxKit::LxCtrl lib;
    lib.setMsgTitle(u"Termo"_s);
    const int answer = lib.MessErr(lx::Error(3078, u"Tabella mancante"_s, u"DAO.Database"_s), lx::Variant(u"LoadRows"_s));

    // With nothing queued the default button answers: Retry.
    QCOMPARE(answer, 4);
    QCOMPARE(m_messages.records().size(), 1);
    const auto &record = m_messages.records().first();
    QVERIFY(record.byDefault);
    QCOMPARE(record.answer, Answer::Retry);
    QCOMPARE(record.request.title, u"Termo - DAO.Database"_s);
    QCOMPARE(record.request.buttons, Buttons::AbortRetryIgnore);
    QCOMPARE(record.request.icon, Icon::Critical);
    QCOMPARE(record.request.defaultButton, 2);

    const QString message = u"Nella routine «LOADROWS»\rsi è verificato il seguente errore: 3078\r«Tabella mancante»"_s;
    QCOMPARE(m_log.entries().size(), 1);
    QCOMPARE(m_log.entries().first().type, lx::host::EventType::Information);
    QCOMPARE(visible(m_log.entries().first().text), visible(u"LX_Termo - DAO.Database\r\n"_s + message));
}

void tst_LxCtrl::messErrAnswers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("code");

    QTest::newRow("Abort") << Answer::Abort << 3;
    QTest::newRow("Retry") << Answer::Retry << 4;
    QTest::newRow("Ignore") << Answer::Ignore << 5;
}

void tst_LxCtrl::messErrAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(int, code);

    LxKit::LxCtrl lib;
    m_messages.addAnswer(answer);
    QCOMPARE(lib.MessErr(lx::Error(5)), code);
    QCOMPARE(m_messages.pendingAnswers(), 0);
}

void tst_LxCtrl::messErrBoxThatCannotBeShownIsAbort()
{
    // OK is not a button of the report: the box fails, and the report answers Abort.
    LxKit::LxCtrl lib;
    m_messages.addAnswer(Answer::Ok);
    QCOMPARE(lib.MessErr(lx::Error(5), lx::Variant(u"r"_s)), 3);
    QVERIFY(m_messages.records().isEmpty());
    QCOMPARE(m_log.entries().size(), 1);  // the entry was written before the box
}

void tst_LxCtrl::messErrSurvivesBrokenEventLog()
{
    BrokenEventLog broken;
    lx::host::setEventLog(&broken);
    LxKit::LxCtrl lib;
    m_messages.addAnswer(Answer::Ignore);
    int answer = 0;
    const auto error = raised([&] { answer = lib.MessErr(lx::Error(11), lx::Variant(u"r"_s)); });
    lx::host::setEventLog(&m_log);
    QVERIFY(!error);
    QCOMPARE(answer, 5);
    QCOMPARE(m_messages.records().size(), 1);
}

void tst_LxCtrl::errHandleAnswers_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("aborts");
    QTest::addColumn<int>("boxes");

    // The second column repeats a name already used: adding it to the collection fails.
    QTest::newRow("Abort raises the same error") << QList<Answer>{Answer::Abort} << true << 1;
    QTest::newRow("Retry repeats the failing step") << QList<Answer>{Answer::Retry, Answer::Retry, Answer::Ignore} << false << 3;
    QTest::newRow("Ignore goes on with the next step") << QList<Answer>{Answer::Ignore} << false << 1;
}

void tst_LxCtrl::errHandleAnswers()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, aborts);
    QFETCH(int, boxes);

    const auto db = newDatabase({u"CREATE TABLE T (a LONG, b TEXT(10))"_s, u"INSERT INTO T (a, b) VALUES (1, 'uno')"_s});
    LxKit::LxCtrl lib;
    for (Answer a : answers)
        m_messages.addAnswer(a);
    lx::Variant result;
    const auto error = raised([&] { result = lib.LoadRowsColl(u"SELECT a AS x, a AS x, b FROM T"_s, db); });

    QCOMPARE(m_messages.records().size(), boxes);
    QCOMPARE(m_messages.pendingAnswers(), 0);
    for (const auto &r : m_messages.records()) {
        QCOMPARE(r.request.buttons, Buttons::AbortRetryIgnore);
        QVERIFY2(r.request.text.startsWith(u"Nella routine «LOADROWSCOLL»\r"_s), qPrintable(visible(r.request.text)));
        QVERIFY2(r.request.text.contains(u"errore: 457\r"_s), qPrintable(visible(r.request.text)));
    }
    QCOMPARE(bool(error), aborts);
    if (aborts) {
        QCOMPARE(error->Number(), lx::err::KeyAlreadyAssociated);
        return;
    }
    const auto coll = std::dynamic_pointer_cast<lx::Collection>(result.objectValue());
    QVERIFY(coll);
    // The first x and then b: the failing step was skipped, the next one ran.
    QCOMPARE(coll->Count(), 2);
    QCOMPARE(coll->Item(lx::Variant(std::int32_t{1})).toLong(), 1);
    QCOMPARE(coll->Item(lx::Variant(u"b"_s)).toString(), u"uno"_s);
}

void tst_LxCtrl::daoErrTextAfterEngineFailure()
{
    const auto db = newDatabase({u"CREATE TABLE T (a LONG)"_s});
    LxKit::LxCtrl lib;
    LxKit::RsPtr rs;
    const QString sql = u"SELECT * FROM Mancante"_s;
    QCOMPARE(lib.LxRecordset(rs, sql, db), LxKit::lxDataError);

    const auto &errors = lx::db::Engine::instance().Errors();
    QCOMPARE(errors.size(), std::size_t{1});
    const lx::db::EngineError &e = errors.front();
    QCOMPARE(e.Number, lx::db::dberr::TableNotFound);
    QVERIFY(!e.Source.isEmpty());
    QVERIFY(!e.Description.isEmpty());

    const QString daoErrText = u"Errore:1 ["_s + e.Source + u"] 3078\r\n\t"_s + e.Description + u"\r\n"_s;
    QCOMPARE(m_messages.records().size(), 1);
    QCOMPARE(visible(m_messages.records().first().request.text),
             visible(e.Description + u"\r"_s + daoErrText + u"\r"_s + sql));
}

QTEST_GUILESS_MAIN(tst_LxCtrl)
#include "tst_lxctrl.moc"

// --- SqlFormatField of doubles -------------------------------------------------------------------

void tst_LxCtrl::sqlFormatFieldOfDoubles_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // Ordinary values: fixed form with 8 significant digits and a point.
    QTest::newRow("one and a half") << 1.5 << u"1.5000000"_s;
    QTest::newRow("negative") << -1234.5678 << u"-1234.5678"_s;
    QTest::newRow("permeance-sized") << 1.9e-10 << u"0.00000000019000000"_s;
    QTest::newRow("40 decimals, the most in fixed form") << 1.5e-33 << (u"0."_s + QString(32, u'0') + u"15000000"_s);
    QTest::newRow("large whole") << 1e20 << u"100000000000000000000"_s;
    QTest::newRow("zero") << 0.0 << u"0"_s;
    // Tinier values: the same 8 significant digits in exponent form.
    QTest::newRow("just below 1e-33") << 9.87654321e-34 << u"9.8765432E-34"_s;
    QTest::newRow("1e-300") << 1e-300 << u"1.0000000E-300"_s;
    QTest::newRow("below 1e-300") << 1.25e-310 << u"1.2500000E-310"_s;
    QTest::newRow("negative below 1e-300") << -2.5e-305 << u"-2.5000000E-305"_s;
    QTest::newRow("smallest double") << 4.9406564584124654e-324 << u"4.9406565E-324"_s;
}

void tst_LxCtrl::sqlFormatFieldOfDoubles()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    LxKit::LxCtrl lib;
    const QString literal = lib.SqlFormatField(lx::Variant(value));
    QCOMPARE(literal, expected);
    // The literal is an SQL number that stores the value (to its 8 significant digits).
    const LxKit::DbPtr db = newDatabase({u"CREATE TABLE T (V DOUBLE)"_s});
    db->Execute(u"INSERT INTO T (V) VALUES ("_s + literal + u")"_s);
    const auto rs = db->OpenRecordset(u"SELECT V FROM T"_s);
    const lx::Variant stored = rs->Fields(0).Value();
    QCOMPARE(stored.type(), lx::vbDouble);
    const double back = stored.toDouble();
    QVERIFY2(back == value || std::fabs(back - value) <= std::fabs(value) * 5e-8,
             qPrintable(QString::number(back, 'g', 17)));
}
