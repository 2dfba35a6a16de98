// Tests of LxCtrl's database helpers on real database files: the "LX" workspace, connections and
// databases with passwords, recordsets with their result codes and critical boxes, statements
// with the affected-row check, single values, field tests, new fields, row arrays with their
// Abort/Retry/Ignore handling and rows as keyed collections.
#include "kit/library/lxctrl.h"

#include "platform/core/collection.h"
#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/db/engine.h"
#include "platform/host/eventlog.h"
#include "platform/host/messages.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using lx::host::Answer;
using lx::host::Buttons;
using lx::host::Icon;

Q_DECLARE_METATYPE(lx::Variant)
Q_DECLARE_METATYPE(std::optional<lx::Variant>)
Q_DECLARE_METATYPE(lx::host::Answer)
Q_DECLARE_METATYPE(lx::host::Icon)
Q_DECLARE_METATYPE(LxKit::eDataErr)

namespace {

QString visible(QString text)
{
    return text.replace(u"\r"_s, u"<CR>"_s).replace(u"\n"_s, u"<LF>"_s).replace(u"\t"_s, u"<TAB>"_s);
}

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

// Same value by the variant comparison rules; Null only equals Null.
bool sameValue(const lx::Variant &a, const lx::Variant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const auto c = lx::Variant::compare(a, b);
    return c && *c == 0;
}

QString describe(const lx::Variant &v)
{
    if (v.isNull())
        return u"Null"_s;
    if (v.isEmpty())
        return u"Empty"_s;
    return u"%1 (type %2)"_s.arg(v.toString(), QString::number(int(v.type())));
}

// The engine's error list as the library shows it.
QString engineErrorText()
{
    QString text;
    int i = 0;
    for (const lx::db::EngineError &e : lx::db::Engine::instance().Errors())
        text += u"Errore:%1 [%2] %3\r\n\t%4\r\n"_s.arg(QString::number(++i), e.Source, QString::number(e.Number), e.Description);
    return text;
}

int countLx()
{
    int n = 0;
    const lx::db::Engine &engine = lx::db::Engine::instance();
    for (int i = 0; i < engine.WorkspaceCount(); ++i)
        if (engine.Workspaces(lx::Variant(std::int32_t{i}))->Name() == u"LX"_s)
            ++n;
    return n;
}

// A box service whose answers a test computes while the box is up.
class HookedMessageService : public lx::host::MessageService
{
public:
    std::function<Answer(const lx::host::MessageRequest &)> hook;
    QList<lx::host::MessageRequest> seen;
    Answer show(const lx::host::MessageRequest &request) override
    {
        seen << request;
        return hook(request);
    }
};

const QStringList materiali = {
    u"CREATE TABLE Materiali (Codice LONG, Nome TEXT(50), Lambda DOUBLE, Note MEMO, Dal DATETIME, Attivo BIT, Sigla CHAR(4))"_s,
    u"INSERT INTO Materiali (Codice, Nome, Lambda, Note, Dal, Attivo, Sigla) VALUES (1, 'Laterizio', 0.5, 'n1', #01/02/2024#, True, 'LAT')"_s,
    u"INSERT INTO Materiali (Codice, Nome, Lambda, Dal, Attivo) VALUES (2, 'Legno', 0.13, #03/04/2024 10:20:30#, False)"_s,
    u"INSERT INTO Materiali (Codice) VALUES (3)"_s,
};

} // namespace

class tst_DbHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void lxRecordset_data();
    void lxRecordset();
    void lxRecordsetFailureBox();
    void lxRecordsetOnClosedDatabase();
    void lxRecClose();

    void lxSqlExec_data();
    void lxSqlExec();
    void lxSqlExecFailure();

    void sqlField_data();
    void sqlField();
    void checkField_data();
    void checkField();
    void isField_data();
    void isField();

    void addFieldDbAddsField_data();
    void addFieldDbAddsField();
    void addFieldDbRules();
    void addFieldDbRefuses_data();
    void addFieldDbRefuses();

    void loadRowsShape();
    void loadRowsLimits();
    void loadRowsAtMost99999();
    void loadRowsEmptyAndError();
    void loadRowsAsks_data();
    void loadRowsAsks();
    void loadRowsRetryRunsTheStepAgain();

    void loadRowsColl();
    void loadRowsCollNothing();

    void lxInitDAOTwiceRaises();
    void lxConnectUsesOneLxWorkspace();
    void lxConnectValuesCannotAddAttributes();
    void lxDatabase_data();
    void lxDatabase();
    void lxDatabaseModes();

private:
    LxKit::DbPtr newDatabase(const QStringList &statements, const QString &password = {}, QString *file = nullptr,
                             const QString &name = {});
    lx::host::ScriptedMessageService m_messages;
    lx::host::MemoryEventLog m_log;
    QTemporaryDir m_dir;
    int m_dbCount = 0;
};

void tst_DbHelpers::initTestCase()
{
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
    lx::host::setMessageService(&m_messages);
    lx::host::setEventLog(&m_log);
    QVERIFY(m_dir.isValid());
}

void tst_DbHelpers::init()
{
    m_messages.clear();
    m_log.clear();
    LxKit::LxCtrl().setMsgTitle(u"Lx Test"_s);
}

void tst_DbHelpers::cleanupTestCase()
{
    lx::host::setMessageService(nullptr);
    lx::host::setEventLog(nullptr);
}

LxKit::DbPtr tst_DbHelpers::newDatabase(const QStringList &statements, const QString &password, QString *file,
                                        const QString &name)
{
    const QString path = m_dir.filePath(name.isEmpty() ? u"db%1.mdb"_s.arg(++m_dbCount) : name);
    auto db = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}))->CreateDatabase(path, password);
    for (const QString &sql : statements)
        db->Execute(sql);
    if (file)
        *file = path;
    return db;
}

void tst_DbHelpers::lxRecordset_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<LxKit::eDataErr>("expected");

    QTest::newRow("rows") << u"SELECT * FROM Materiali"_s << LxKit::lxDataNormal;
    QTest::newRow("a table name") << u"Materiali"_s << LxKit::lxDataNormal;
    QTest::newRow("no row") << u"SELECT * FROM Materiali WHERE Codice = 99"_s << LxKit::lxDataEmpty;
    QTest::newRow("malformed") << u"SELEC * FROM Materiali"_s << LxKit::lxDataError;
    QTest::newRow("missing table") << u"SELECT * FROM Nessuna"_s << LxKit::lxDataError;
    QTest::newRow("missing field") << u"SELECT Manca FROM Materiali"_s << LxKit::lxDataError;
    QTest::newRow("action statement") << u"DELETE FROM Materiali"_s << LxKit::lxDataError;
}

void tst_DbHelpers::lxRecordset()
{
    QFETCH(QString, sql);
    QFETCH(LxKit::eDataErr, expected);

    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    LxKit::RsPtr rs;
    QCOMPARE(lib.LxRecordset(rs, sql, db), expected);
    switch (expected) {
    case LxKit::lxDataNormal:
        QVERIFY(rs);
        QVERIFY(!rs->Eof());
        QCOMPARE(rs->Type(), int(lx::db::dbOpenForwardOnly));
        QVERIFY(m_messages.records().isEmpty());
        break;
    case LxKit::lxDataEmpty:
        QVERIFY(rs);
        QVERIFY(rs->Eof());
        QVERIFY(rs->BOF());
        QVERIFY(m_messages.records().isEmpty());
        break;
    case LxKit::lxDataError:
        QVERIFY(!rs);
        QCOMPARE(m_messages.records().size(), 1);
        QCOMPARE(m_messages.records().first().request.icon, Icon::Critical);
        break;
    }
    lib.LxRecClose(rs);
    // Nothing was deleted by the action statement given as a query.
    QCOMPARE(db->OpenRecordset(u"SELECT COUNT(*) FROM Materiali"_s)->Fields(0).Value().toLong(), 3);
}

void tst_DbHelpers::lxRecordsetFailureBox()
{
    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    lib.setMsgTitle(u"Termo"_s);
    LxKit::RsPtr rs;
    const QString sql = u"SELEC * FROM Materiali"_s;
    QCOMPARE(lib.LxRecordset(rs, sql, db, lx::db::dbOpenSnapshot), LxKit::lxDataError);

    const auto &errors = lx::db::Engine::instance().Errors();
    QCOMPARE(errors.size(), std::size_t{1});
    QCOMPARE(m_messages.records().size(), 1);
    const auto &r = m_messages.records().first().request;
    QCOMPARE(r.icon, Icon::Critical);
    QCOMPARE(r.buttons, Buttons::Ok);
    QCOMPARE(r.title, u"Termo"_s);
    QCOMPARE(visible(r.text), visible(errors.front().Description + u"\r"_s + engineErrorText() + u"\r"_s + sql));
    QVERIFY(r.text.contains(u"Errore:1 ["_s));
    QVERIFY(m_log.entries().isEmpty());  // a box, not an error report
}

void tst_DbHelpers::lxRecordsetOnClosedDatabase()
{
    auto db = newDatabase(materiali);
    db->Close();
    LxKit::LxCtrl lib;
    LxKit::RsPtr rs;
    QCOMPARE(lib.LxRecordset(rs, u"SELECT * FROM Materiali"_s, db), LxKit::lxDataError);
    QCOMPARE(m_messages.records().size(), 1);
    QVERIFY(m_messages.records().first().request.text.startsWith(lx::db::Engine::instance().Errors().front().Description));

    // Without a connection at all: the same result code, one box.
    m_messages.clear();
    QCOMPARE(lib.LxRecordset(rs, u"SELECT 1"_s, LxKit::DbPtr()), LxKit::lxDataError);
    QCOMPARE(m_messages.records().size(), 1);
}

void tst_DbHelpers::lxRecClose()
{
    LxKit::DbPtr db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    LxKit::RsPtr rs;
    QCOMPARE(lib.LxRecordset(rs, u"SELECT * FROM Materiali"_s, db), LxKit::lxDataNormal);
    const LxKit::RsPtr kept = rs;
    lib.LxRecClose(rs);
    QVERIFY(!rs);
    QVERIFY(!kept->isOpen());
    lib.LxRecClose(rs);  // closing nothing is silent

    lx::Variant asVariant = lx::Variant::object(db->OpenRecordset(u"Materiali"_s));
    const auto inside = std::dynamic_pointer_cast<lx::db::Recordset>(asVariant.objectValue());
    lib.LxRecClose(asVariant);
    QVERIFY(asVariant.isNothing());
    QVERIFY(!inside->isOpen());

    lx::Variant coll = lx::Variant::object(std::make_shared<lx::Collection>());
    lib.LxRecClose(coll);  // no Close: only released
    QVERIFY(coll.isNothing());

    const LxKit::DbPtr keptDb = db;
    lib.LxRecClose(db);
    QVERIFY(!db);
    QVERIFY(!keptDb->isOpen());
    QVERIFY(m_messages.records().isEmpty());
}

void tst_DbHelpers::lxSqlExec_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("remaining");  // rows still named 'Legno' afterwards

    const QString both = u"UPDATE Materiali SET Nome = 'Legno' WHERE Codice <= 2"_s;
    QTest::newRow("2 rows for 1 expected")
        << both << 1 << u"Nell'operazione sono state coinvolte 2 righe anzichè 1."_s << 2;
    QTest::newRow("2 rows for 3 expected")
        << both << 3 << u"Nell'operazione sono state coinvolte 2 righe anzichè 3."_s << 2;
    QTest::newRow("2 rows as expected") << both << 2 << QString() << 2;
    QTest::newRow("0: no check") << both << 0 << QString() << 2;
    QTest::newRow("negative: no check") << both << -1 << QString() << 2;
    QTest::newRow("no row for 1 expected")
        << u"UPDATE Materiali SET Nome = 'x' WHERE Codice = 99"_s << 1
        << u"Nell'operazione sono state coinvolte 0 righe anzichè 1."_s << 1;
    QTest::newRow("no row, 0: no check") << u"DELETE FROM Materiali WHERE Codice = 99"_s << 0 << QString() << 1;
}

void tst_DbHelpers::lxSqlExec()
{
    QFETCH(QString, sql);
    QFETCH(int, expected);
    QFETCH(QString, message);
    QFETCH(int, remaining);

    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    QString msg = u"left over"_s;
    lib.LxSqlExec(db, sql, expected, msg);
    QCOMPARE(msg, message);
    QCOMPARE(m_messages.records().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(m_messages.records().first().request.text, message);
        QCOMPARE(m_messages.records().first().request.icon, Icon::Critical);
    }
    // The statement ran and is not rolled back.
    QCOMPARE(db->OpenRecordset(u"SELECT COUNT(*) FROM Materiali WHERE Nome = 'Legno'"_s)->Fields(0).Value().toLong(), remaining);
}

void tst_DbHelpers::lxSqlExecFailure()
{
    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    QString msg;
    const QString sql = u"UPDATE Nessuna SET a = 1"_s;
    lib.LxSqlExec(db, sql, 1, msg);
    const auto &errors = lx::db::Engine::instance().Errors();
    QCOMPARE(errors.size(), std::size_t{1});
    QCOMPARE(visible(msg), visible(errors.front().Description + u"\r"_s + engineErrorText() + u"\r"_s + sql));
    QCOMPARE(m_messages.records().size(), 1);
    QCOMPARE(m_messages.records().first().request.text, msg);
    QCOMPARE(m_messages.records().first().request.icon, Icon::Critical);

    // A read-only connection refuses the change: the same treatment.
    m_messages.clear();
    QString file;
    newDatabase(materiali, {}, &file);
    LxKit::DbPtr ro;
    QCOMPARE(lib.LxDatabase(ro, file, QString(), QString()), LxKit::lxDataNormal);
    lib.LxSqlExec(ro, u"DELETE FROM Materiali"_s, 0, msg);
    QVERIFY(!msg.isEmpty());
    QCOMPARE(m_messages.records().size(), 1);
    QCOMPARE(ro->OpenRecordset(u"SELECT COUNT(*) FROM Materiali"_s)->Fields(0).Value().toLong(), 3);
}

void tst_DbHelpers::sqlField_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("status");
    QTest::addColumn<lx::Variant>("value");
    QTest::addColumn<lx::Variant>("valueN");

    const lx::Variant zero(std::int32_t{0});
    QTest::newRow("text") << u"SELECT Nome FROM Materiali WHERE Codice = 1"_s << 0 << 0 << lx::Variant(u"Laterizio"_s)
                          << lx::Variant(u"Laterizio"_s);
    QTest::newRow("second field") << u"SELECT Codice, Nome FROM Materiali WHERE Codice = 2"_s << 1 << 0
                                  << lx::Variant(u"Legno"_s) << lx::Variant(u"Legno"_s);
    QTest::newRow("first row only") << u"SELECT Codice FROM Materiali ORDER BY Codice DESC"_s << 0 << 0
                                    << lx::Variant(std::int32_t{3}) << lx::Variant(std::int32_t{3});
    QTest::newRow("number") << u"SELECT Lambda FROM Materiali WHERE Codice = 1"_s << 0 << 0 << lx::Variant(0.5)
                            << lx::Variant(0.5);
    QTest::newRow("count") << u"SELECT COUNT(*) FROM Materiali"_s << 0 << 0 << lx::Variant(std::int32_t{3})
                           << lx::Variant(std::int32_t{3});
    QTest::newRow("zero stays zero") << u"SELECT Codice - 1 FROM Materiali WHERE Codice = 1"_s << 0 << 0 << zero << zero;
    QTest::newRow("null value") << u"SELECT Lambda FROM Materiali WHERE Codice = 3"_s << 0 << 0 << lx::Variant::null()
                                << zero;
    QTest::newRow("no row") << u"SELECT Nome FROM Materiali WHERE Codice = 99"_s << 0 << 1 << lx::Variant::null()
                            << zero;
    QTest::newRow("engine error") << u"SELECT Nome FROM Nessuna"_s << 0 << 2 << lx::Variant::null() << zero;
}

void tst_DbHelpers::sqlField()
{
    QFETCH(QString, sql);
    QFETCH(int, field);
    QFETCH(int, status);
    QFETCH(lx::Variant, value);
    QFETCH(lx::Variant, valueN);

    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    qint16 st = -1;
    const lx::Variant v = lib.SqlField(db, sql, st, qint16(field));
    QCOMPARE(int(st), status);
    QVERIFY2(sameValue(v, value), qPrintable(describe(v)));

    st = -1;
    const lx::Variant n = lib.SqlFieldN(db, sql, st, qint16(field));
    QCOMPARE(int(st), status);
    QVERIFY2(sameValue(n, valueN), qPrintable(describe(n)));
    if (valueN.isString())
        QVERIFY(n.isString());

    // One critical box per call after an engine error, none otherwise.
    QCOMPARE(m_messages.records().size(), status == LxKit::lxDataError ? 2 : 0);
}

void tst_DbHelpers::checkField_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("critical");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<Icon>>("icons");

    QTest::newRow("found") << u"SELECT Codice FROM Materiali WHERE Codice = 1"_s << true << true << QList<Icon>{};
    QTest::newRow("found, null value") << u"SELECT Lambda FROM Materiali WHERE Codice = 3"_s << false << true << QList<Icon>{};
    QTest::newRow("missing, not critical") << u"SELECT Codice FROM Materiali WHERE Codice = 9"_s << false << false
                                           << QList<Icon>{Icon::Exclamation};
    QTest::newRow("missing, critical") << u"SELECT Codice FROM Materiali WHERE Codice = 9"_s << true << false
                                       << QList<Icon>{Icon::Critical};
    QTest::newRow("engine error: engine box first") << u"SELECT Codice FROM Nessuna"_s << false << false
                                                    << QList<Icon>{Icon::Critical, Icon::Exclamation};
}

void tst_DbHelpers::checkField()
{
    QFETCH(QString, sql);
    QFETCH(bool, critical);
    QFETCH(bool, result);
    QFETCH(QList<Icon>, icons);

    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    QCOMPARE(lib.CheckField(db, sql, u"Materiale non trovato"_s, critical), result);
    QCOMPARE(m_messages.records().size(), icons.size());
    for (qsizetype i = 0; i < icons.size(); ++i) {
        QCOMPARE(m_messages.records().at(i).request.icon, icons.at(i));
        QCOMPARE(m_messages.records().at(i).request.title, u"Lx Test"_s);
    }
    if (!icons.isEmpty())
        QCOMPARE(m_messages.records().last().request.text, u"Materiale non trovato"_s);
}

void tst_DbHelpers::isField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");

    QTest::newRow("field") << u"Nome"_s << true;
    QTest::newRow("any case") << u"LAMBDA"_s << true;
    QTest::newRow("alias") << u"Codice2"_s << true;
    QTest::newRow("missing") << u"Manca"_s << false;
    QTest::newRow("empty name") << QString() << false;
}

void tst_DbHelpers::isField()
{
    QFETCH(QString, name);
    QFETCH(bool, expected);

    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    LxKit::RsPtr rs;
    QCOMPARE(lib.LxRecordset(rs, u"SELECT Codice, Nome, Lambda, Codice AS Codice2 FROM Materiali"_s, db), LxKit::lxDataNormal);
    QCOMPARE(lib.IsField(rs, name), expected);
    // Also on an empty recordset: the fields exist without rows.
    LxKit::RsPtr empty;
    QCOMPARE(lib.LxRecordset(empty, u"SELECT Codice, Nome, Lambda, Codice AS Codice2 FROM Materiali WHERE 1 = 0"_s, db),
             LxKit::lxDataEmpty);
    QCOMPARE(lib.IsField(empty, name), expected);
    QVERIFY(!lib.IsField(LxKit::RsPtr(), name));
    QVERIFY(m_messages.records().isEmpty());
}

void tst_DbHelpers::addFieldDbAddsField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<std::optional<lx::Variant>>("defaultValue");
    QTest::addColumn<lx::Variant>("stored");  // the value of a new row that does not set the field

    using Opt = std::optional<lx::Variant>;
    QTest::newRow("text with default") << u"Colore"_s << int(lx::db::dbText) << 20 << Opt(lx::Variant(u"grigio"_s))
                                       << lx::Variant(u"grigio"_s);
    QTest::newRow("text without default") << u"Colore"_s << int(lx::db::dbText) << 20 << Opt() << lx::Variant::null();
    QTest::newRow("null default is no default") << u"Colore"_s << int(lx::db::dbText) << 20 << Opt(lx::Variant::null())
                                                << lx::Variant::null();
    QTest::newRow("double with default") << u"Peso"_s << int(lx::db::dbDouble) << 0 << Opt(lx::Variant(2.5)) << lx::Variant(2.5);
    QTest::newRow("long with default 0") << u"Ordine"_s << int(lx::db::dbLong) << 0 << Opt(lx::Variant(std::int32_t{0}))
                                         << lx::Variant(std::int32_t{0});
    QTest::newRow("memo") << u"Descrizione"_s << int(lx::db::dbMemo) << 0 << Opt() << lx::Variant::null();
}

void tst_DbHelpers::addFieldDbAddsField()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(std::optional<lx::Variant>, defaultValue);
    QFETCH(lx::Variant, stored);

    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    const auto table = db->TableDefs(u"Materiali"_s);
    QCOMPARE(table->FieldCount(), 7);
    QVERIFY(lib.AddFieldDb(table, name, qint16(type), qint16(size), defaultValue));
    QCOMPARE(table->FieldCount(), 8);
    const auto field = db->TableDefs(u"Materiali"_s)->Field(lx::Variant(name));
    QCOMPARE(field->Name(), name);
    QCOMPARE(field->Type(), type);
    QVERIFY(!field->Required);

    db->Execute(u"INSERT INTO Materiali (Codice) VALUES (10)"_s);
    const lx::Variant v = db->OpenRecordset(u"SELECT "_s + name + u" FROM Materiali WHERE Codice = 10"_s)->Fields(0).Value();
    QVERIFY2(sameValue(v, stored), qPrintable(describe(v)));
    QVERIFY(m_messages.records().isEmpty());
}

void tst_DbHelpers::addFieldDbRules()
{
    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    const auto table = db->TableDefs(u"Materiali"_s);

    // Required, zero length not allowed.
    QVERIFY(lib.AddFieldDb(table, u"Strato"_s, lx::db::dbText, 10, lx::Variant(u"A"_s), false, true));
    db->Execute(u"INSERT INTO Materiali (Codice) VALUES (10)"_s);  // the default fills it
    QVERIFY(raised([&] { db->Execute(u"INSERT INTO Materiali (Codice, Strato) VALUES (11, NULL)"_s); }));
    QVERIFY(raised([&] { db->Execute(u"INSERT INTO Materiali (Codice, Strato) VALUES (12, '')"_s); }));

    // Zero length allowed (the default), not required (the default).
    QVERIFY(lib.AddFieldDb(table, u"Posa"_s, lx::db::dbText, 10));
    QVERIFY(!raised([&] { db->Execute(u"INSERT INTO Materiali (Codice, Strato, Posa) VALUES (13, 'B', '')"_s); }));
    QVERIFY(!raised([&] { db->Execute(u"INSERT INTO Materiali (Codice, Strato, Posa) VALUES (14, 'B', NULL)"_s); }));

    // Memo follows the zero-length flag too.
    QVERIFY(lib.AddFieldDb(table, u"Appunti"_s, lx::db::dbMemo, 0, std::nullopt, false));
    QVERIFY(raised([&] { db->Execute(u"INSERT INTO Materiali (Codice, Strato, Appunti) VALUES (15, 'B', '')"_s); }));

    // Required number without default.
    QVERIFY(lib.AddFieldDb(table, u"Spessore"_s, lx::db::dbDouble, 0, std::nullopt, true, true));
    QVERIFY(raised([&] { db->Execute(u"INSERT INTO Materiali (Codice, Strato) VALUES (16, 'B')"_s); }));
    QVERIFY(!raised([&] { db->Execute(u"INSERT INTO Materiali (Codice, Strato, Spessore) VALUES (17, 'B', 0.3)"_s); }));
    QVERIFY(m_messages.records().isEmpty());
}

void tst_DbHelpers::addFieldDbRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");

    QTest::newRow("existing name") << u"Nome"_s << int(lx::db::dbLong);
    QTest::newRow("existing name in another case") << u"LAMBDA"_s << int(lx::db::dbText);
    QTest::newRow("unknown type code") << u"Nuovo"_s << 99;
    QTest::newRow("empty name") << QString() << int(lx::db::dbText);
}

void tst_DbHelpers::addFieldDbRefuses()
{
    QFETCH(QString, name);
    QFETCH(int, type);

    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    const auto table = db->TableDefs(u"Materiali"_s);
    QVERIFY(!lib.AddFieldDb(table, name, qint16(type), 10, lx::Variant(u"x"_s)));
    const auto after = db->TableDefs(u"Materiali"_s);
    QCOMPARE(after->FieldCount(), 7);
    QCOMPARE(after->Field(lx::Variant(u"Nome"_s))->Type(), int(lx::db::dbText));
    QCOMPARE(after->Field(lx::Variant(u"Lambda"_s))->Type(), int(lx::db::dbDouble));
    QCOMPARE(db->OpenRecordset(u"SELECT Nome FROM Materiali WHERE Codice = 1"_s)->Fields(0).Value().toString(), u"Laterizio"_s);
    QVERIFY(!lib.AddFieldDb(LxKit::TableDefPtr(), u"X"_s, lx::db::dbText, 10));
    QVERIFY(m_messages.records().isEmpty());
}

void tst_DbHelpers::loadRowsShape()
{
    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    const lx::Variant rows = lib.LoadRows(u"SELECT Codice, Nome FROM Materiali ORDER BY Codice"_s, db);
    QVERIFY(rows.isArray());
    const lx::Array *a = rows.arrayValue();
    QCOMPARE(a->dimensions(), 2);
    QCOMPARE(a->lbound(LxKit::grFields), 0);
    QCOMPARE(a->ubound(LxKit::grFields), 1);
    QCOMPARE(a->lbound(LxKit::grRecords), 0);
    QCOMPARE(a->ubound(LxKit::grRecords), 2);
    QCOMPARE(rows({0, 0}).toLong(), 1);
    QCOMPARE(rows({1, 0}).toString(), u"Laterizio"_s);
    QCOMPARE(rows({0, 1}).toLong(), 2);
    QCOMPARE(rows({1, 1}).toString(), u"Legno"_s);
    QCOMPARE(rows({0, 2}).toLong(), 3);
    QVERIFY(rows({1, 2}).isNull());
    QVERIFY(m_messages.records().isEmpty());
}

void tst_DbHelpers::loadRowsLimits()
{
    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    const QString sql = u"SELECT Codice FROM Materiali ORDER BY Codice"_s;

    lx::Variant maxRec(std::int32_t{2});
    lx::Variant rows = lib.LoadRows(sql, db, maxRec);
    QCOMPARE(rows.arrayValue()->ubound(LxKit::grRecords), 1);
    QCOMPARE(maxRec.toLong(), 2);

    // A counting query: its count is written back and that many rows are read.
    maxRec = lx::Variant(std::int32_t{99999});
    rows = lib.LoadRows(sql, db, maxRec, lx::Variant(u"SELECT COUNT(*) FROM Materiali WHERE Codice < 3"_s));
    QCOMPARE(maxRec.toLong(), 2);
    QCOMPARE(rows.arrayValue()->ubound(LxKit::grRecords), 1);
    QCOMPARE(rows({0, 1}).toLong(), 2);

    maxRec = lx::Variant(std::int32_t{1});
    rows = lib.LoadRows(sql, db, maxRec, lx::Variant(u"SELECT 3"_s));
    QCOMPARE(maxRec.toLong(), 3);
    QCOMPARE(rows.arrayValue()->ubound(LxKit::grRecords), 2);
    QVERIFY(m_messages.records().isEmpty());
}

void tst_DbHelpers::loadRowsAtMost99999()
{
    const auto db = newDatabase({u"CREATE TABLE D (d LONG)"_s, u"CREATE TABLE Big (n LONG)"_s});
    for (int i = 0; i < 10; ++i)
        db->Execute(u"INSERT INTO D (d) VALUES (%1)"_s.arg(i));
    db->Execute(u"INSERT INTO Big (n) SELECT a.d + 10 * b.d + 100 * c.d + 1000 * e.d + 10000 * f.d "
                u"FROM D AS a, D AS b, D AS c, D AS e, D AS f"_s);
    db->Execute(u"INSERT INTO Big (n) VALUES (100000)"_s);
    LxKit::LxCtrl lib;
    const lx::Variant rows = lib.LoadRows(u"SELECT n FROM Big ORDER BY n"_s, db);
    QCOMPARE(rows.arrayValue()->ubound(LxKit::grRecords), 99998);
    QCOMPARE(rows({0, 99998}).toLong(), 99998);
}

void tst_DbHelpers::loadRowsEmptyAndError()
{
    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    lx::Variant maxRec(std::int32_t{10});
    QVERIFY(lib.LoadRows(u"SELECT * FROM Materiali WHERE Codice = 99"_s, db, maxRec).isNull());
    QVERIFY(m_messages.records().isEmpty());

    // An engine error: the critical box of the query, no question, Null.
    QVERIFY(lib.LoadRows(u"SELECT * FROM Nessuna"_s, db, maxRec).isNull());
    QCOMPARE(m_messages.records().size(), 1);
    QCOMPARE(m_messages.records().first().request.buttons, Buttons::Ok);
    QCOMPARE(m_messages.records().first().request.icon, Icon::Critical);
}

void tst_DbHelpers::loadRowsAsks_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("aborts");

    QTest::newRow("Abort raises the error") << QList<Answer>{Answer::Abort} << true;
    QTest::newRow("Ignore goes on") << QList<Answer>{Answer::Ignore} << false;
    QTest::newRow("Retry asks again") << QList<Answer>{Answer::Retry, Answer::Retry, Answer::Ignore} << false;
    QTest::newRow("Retry, then Abort") << QList<Answer>{Answer::Retry, Answer::Abort} << true;
}

void tst_DbHelpers::loadRowsAsks()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, aborts);

    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    lib.setMsgTitle(u"Termo"_s);
    for (Answer a : answers)
        m_messages.addAnswer(a);
    // A row count that is not a number: reading the rows fails.
    lx::Variant maxRec(u"abc"_s);
    lx::Variant rows = lx::Variant(std::int32_t{-1});
    const auto e = raised([&] { rows = lib.LoadRows(u"SELECT * FROM Materiali"_s, db, maxRec); });

    QCOMPARE(m_messages.records().size(), answers.size());
    QCOMPARE(m_messages.pendingAnswers(), 0);
    for (const auto &r : m_messages.records()) {
        QCOMPARE(r.request.buttons, Buttons::AbortRetryIgnore);
        QCOMPARE(r.request.defaultButton, 2);
        QCOMPARE(r.request.icon, Icon::Critical);
        QVERIFY2(r.request.text.startsWith(u"Nella routine «LOADROWS»\rsi è verificato il seguente errore: 13\r«"_s),
                 qPrintable(visible(r.request.text)));
        QVERIFY(r.request.title.startsWith(u"Termo - "_s));
    }
    QCOMPARE(m_log.entries().size(), answers.size());
    QCOMPARE(bool(e), aborts);
    if (aborts)
        QCOMPARE(e->Number(), lx::err::TypeMismatch);
    else
        QVERIFY2(rows.isNull(), qPrintable(describe(rows)));
}

void tst_DbHelpers::loadRowsRetryRunsTheStepAgain()
{
    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    lx::Variant maxRec(u"abc"_s);
    // While the box is up the row count is corrected; Retry reads it again.
    HookedMessageService service;
    service.hook = [&](const lx::host::MessageRequest &) {
        maxRec = lx::Variant(std::int32_t{2});
        return Answer::Retry;
    };
    lx::host::setMessageService(&service);
    lx::Variant rows;
    const auto e = raised([&] { rows = lib.LoadRows(u"SELECT Codice FROM Materiali ORDER BY Codice"_s, db, maxRec); });
    lx::host::setMessageService(&m_messages);
    QVERIFY(!e);
    QCOMPARE(service.seen.size(), 1);
    QVERIFY(rows.isArray());
    QCOMPARE(rows.arrayValue()->ubound(LxKit::grRecords), 1);
    QCOMPARE(rows({0, 1}).toLong(), 2);
}

void tst_DbHelpers::loadRowsColl()
{
    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;

    const lx::Variant full = lib.LoadRowsColl(u"SELECT * FROM Materiali WHERE Codice = 1"_s, db);
    auto coll = std::dynamic_pointer_cast<lx::Collection>(full.objectValue());
    QVERIFY(coll);
    QCOMPARE(coll->Count(), 7);
    QStringList keys;
    for (int i = 1; i <= coll->Count(); ++i)
        keys << coll->keyAt(i);
    QCOMPARE(keys, (QStringList{u"Codice"_s, u"Nome"_s, u"Lambda"_s, u"Note"_s, u"Dal"_s, u"Attivo"_s, u"Sigla"_s}));
    QCOMPARE(coll->Item(lx::Variant(u"Codice"_s)).toLong(), 1);
    QCOMPARE(coll->Item(lx::Variant(u"nome"_s)).toString(), u"Laterizio"_s);
    QCOMPARE(coll->Item(lx::Variant(u"Lambda"_s)).toDouble(), 0.5);
    QCOMPARE(coll->Item(lx::Variant(u"Note"_s)).toString(), u"n1"_s);
    QVERIFY(coll->Item(lx::Variant(u"Dal"_s)).isDate());
    QVERIFY(coll->Item(lx::Variant(u"Attivo"_s)).toBool());
    QVERIFY(coll->Item(lx::Variant(u"Sigla"_s)).toString().startsWith(u"LAT"_s));

    // Nulls: text fields (text and fixed-length text) give "", every other field 0.
    const lx::Variant nulls = lib.LoadRowsColl(u"SELECT * FROM Materiali WHERE Codice = 3"_s, db);
    coll = std::dynamic_pointer_cast<lx::Collection>(nulls.objectValue());
    QVERIFY(coll);
    const lx::Variant nome = coll->Item(lx::Variant(u"Nome"_s));
    QVERIFY(nome.isString());
    QCOMPARE(nome.toString(), QString());
    const lx::Variant sigla = coll->Item(lx::Variant(u"Sigla"_s));
    QVERIFY(sigla.isString());
    QCOMPARE(sigla.toString(), QString());
    for (const QString &numberField : {u"Lambda"_s, u"Dal"_s, u"Attivo"_s, u"Note"_s}) {
        const lx::Variant v = coll->Item(lx::Variant(numberField));
        QVERIFY2(!v.isNull() && v.isNumber() && v.toDouble() == 0, qPrintable(numberField + u": "_s + describe(v)));
    }

    // Only the first row is read.
    const lx::Variant first = lib.LoadRowsColl(u"SELECT Codice AS c FROM Materiali ORDER BY Codice DESC"_s, db);
    coll = std::dynamic_pointer_cast<lx::Collection>(first.objectValue());
    QVERIFY(coll);
    QCOMPARE(coll->Count(), 1);
    QCOMPARE(coll->Item(lx::Variant(u"c"_s)).toLong(), 3);
    QVERIFY(m_messages.records().isEmpty());
}

void tst_DbHelpers::loadRowsCollNothing()
{
    const auto db = newDatabase(materiali);
    LxKit::LxCtrl lib;
    const lx::Variant none = lib.LoadRowsColl(u"SELECT * FROM Materiali WHERE Codice = 99"_s, db);
    QVERIFY(none.isNothing());
    QVERIFY(m_messages.records().isEmpty());

    const lx::Variant failed = lib.LoadRowsColl(u"SELECT * FROM Nessuna"_s, db);
    QVERIFY(failed.isNothing());
    QCOMPARE(m_messages.records().size(), 1);
    QCOMPARE(m_messages.records().first().request.buttons, Buttons::Ok);
}

void tst_DbHelpers::lxInitDAOTwiceRaises()
{
    LxKit::LxCtrl lib;
    if (countLx() == 0) {
        QCOMPARE(lib.LxInitDAO(u"admin"_s, QString()), LxKit::lxDataNormal);
        QCOMPARE(countLx(), 1);
        const auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(u"LX"_s));
        QCOMPARE(ws->Type(), int(lx::db::dbUseODBC));
        QCOMPARE(ws->UserName(), u"admin"_s);
    }
    const auto e = raised([&] { lib.LxInitDAO(u"admin"_s, QString()); });
    QVERIFY(e);
    QCOMPARE(e->Number(), lx::db::dberr::AlreadyExists);
    QCOMPARE(countLx(), 1);
    QVERIFY(m_messages.records().isEmpty());
}

void tst_DbHelpers::lxConnectUsesOneLxWorkspace()
{
    QString file;
    newDatabase(materiali, {}, &file);
    LxKit::LxCtrl lib;
    LxKit::DbPtr first, second;
    QCOMPARE(lib.LxConnect(first, file, u"admin"_s, QString()), LxKit::lxDataNormal);
    QCOMPARE(countLx(), 1);
    const auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(u"LX"_s));
    QCOMPARE(lib.LxConnect(second, file, u"admin"_s, QString(), false), LxKit::lxDataNormal);
    QCOMPARE(countLx(), 1);
    QCOMPARE(lx::db::Engine::instance().Workspaces(lx::Variant(u"LX"_s)), ws);

    QVERIFY(first && second && first != second);
    QVERIFY(first->isConnection());
    QVERIFY(first->readOnly());  // read-only by default
    QVERIFY(!second->readOnly());
    QCOMPARE(QFileInfo(first->Name()).absoluteFilePath(), QFileInfo(file).absoluteFilePath());
    QString msg;
    lib.LxSqlExec(second, u"UPDATE Materiali SET Nome = 'x' WHERE Codice = 1"_s, 1, msg);
    QCOMPARE(msg, QString());
    QCOMPARE(first->OpenRecordset(u"SELECT Nome FROM Materiali WHERE Codice = 1"_s)->Fields(0).Value().toString(), u"x"_s);

    // Failures give the result code only.
    LxKit::DbPtr missing;
    QCOMPARE(lib.LxConnect(missing, m_dir.filePath(u"manca.mdb"_s), u"admin"_s, QString()), LxKit::lxDataError);
    QVERIFY(!missing);
    QVERIFY(m_messages.records().isEmpty());
    QCOMPARE(countLx(), 1);
}

void tst_DbHelpers::lxConnectValuesCannotAddAttributes()
{
    LxKit::LxCtrl lib;
    QString plain, secret;
    newDatabase(materiali, {}, &plain);
    newDatabase(materiali, u"segreta"_s, &secret);

    // A file name may hold ";".
    QString semicolon;
    newDatabase(materiali, {}, &semicolon, u"a;b=c.mdb"_s);
    LxKit::DbPtr db;
    QCOMPARE(lib.LxConnect(db, semicolon, u"admin"_s, QString()), LxKit::lxDataNormal);
    QCOMPARE(QFileInfo(db->Name()).absoluteFilePath(), QFileInfo(semicolon).absoluteFilePath());

    // A source that tries to name another file opens nothing.
    LxKit::DbPtr other;
    QCOMPARE(lib.LxConnect(other, m_dir.filePath(u"manca.mdb"_s) + u";DBQ="_s + plain, u"admin"_s, QString()),
             LxKit::lxDataError);
    QVERIFY(!other);

    // Nor does a user name or a password that adds the file after the source.
    const QString missing = m_dir.filePath(u"manca.mdb"_s);
    QCOMPARE(lib.LxConnect(other, missing, u"admin;DBQ="_s + plain, QString()), LxKit::lxDataError);
    QVERIFY(!other);
    QCOMPARE(lib.LxConnect(other, missing, u"admin"_s, u"x;DBQ="_s + plain), LxKit::lxDataError);
    QVERIFY(!other);
    QCOMPARE(lib.LxConnect(other, secret, u"admin"_s, u"segreta"_s), LxKit::lxDataNormal);
    QVERIFY(other);
    QVERIFY(m_messages.records().isEmpty());
}

void tst_DbHelpers::lxDatabase_data()
{
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("given");
    QTest::addColumn<LxKit::eDataErr>("expected");

    QTest::newRow("no password") << QString() << QString() << LxKit::lxDataNormal;
    QTest::newRow("right password") << u"segreta"_s << u"segreta"_s << LxKit::lxDataNormal;
    QTest::newRow("wrong password") << u"segreta"_s << u"sbagliata"_s << LxKit::lxDataError;
    QTest::newRow("missing password") << u"segreta"_s << QString() << LxKit::lxDataError;
    QTest::newRow("password in another case") << u"segreta"_s << u"SEGRETA"_s << LxKit::lxDataError;
    QTest::newRow("password holding ; and =") << u"a;b=c"_s << u"a;b=c"_s << LxKit::lxDataNormal;
    QTest::newRow("password cut at ; is wrong") << u"a;b=c"_s << u"a"_s << LxKit::lxDataError;
    QTest::newRow("password with braces") << u"{x}}"_s << u"{x}}"_s << LxKit::lxDataNormal;
}

void tst_DbHelpers::lxDatabase()
{
    QFETCH(QString, created);
    QFETCH(QString, given);
    QFETCH(LxKit::eDataErr, expected);

    QString file;
    newDatabase(materiali, created, &file);
    LxKit::LxCtrl lib;
    LxKit::DbPtr db;
    QCOMPARE(lib.LxDatabase(db, file, u"ignorato"_s, given), expected);
    QCOMPARE(bool(db), expected == LxKit::lxDataNormal);
    if (db) {
        QVERIFY(!db->isConnection());
        QCOMPARE(db->OpenRecordset(u"SELECT COUNT(*) FROM Materiali"_s)->Fields(0).Value().toLong(), 3);
    }
    QVERIFY(m_messages.records().isEmpty());
}

void tst_DbHelpers::lxDatabaseModes()
{
    QString file;
    newDatabase(materiali, {}, &file);
    LxKit::LxCtrl lib;

    LxKit::DbPtr ro;
    QCOMPARE(lib.LxDatabase(ro, file, QString(), QString()), LxKit::lxDataNormal);
    QVERIFY(ro->readOnly());
    lib.LxRecClose(ro);

    // Writable and shared: a second opening works.
    LxKit::DbPtr rw, again;
    QCOMPARE(lib.LxDatabase(rw, file, QString(), QString(), false, false), LxKit::lxDataNormal);
    QVERIFY(!rw->readOnly());
    QCOMPARE(lib.LxDatabase(again, file, QString(), QString(), true, false), LxKit::lxDataNormal);
    lib.LxRecClose(rw);
    lib.LxRecClose(again);

    // Exclusive: nobody else gets in until it is closed.
    LxKit::DbPtr exclusive, refused;
    QCOMPARE(lib.LxDatabase(exclusive, file, QString(), QString(), false, true), LxKit::lxDataNormal);
    QCOMPARE(lib.LxDatabase(refused, file, QString(), QString()), LxKit::lxDataError);
    QVERIFY(!refused);
    lib.LxRecClose(exclusive);
    QCOMPARE(lib.LxDatabase(refused, file, QString(), QString()), LxKit::lxDataNormal);

    LxKit::DbPtr missing;
    QCOMPARE(lib.LxDatabase(missing, m_dir.filePath(u"manca.mdb"_s), QString(), QString()), LxKit::lxDataError);
    QVERIFY(m_messages.records().isEmpty());
}

QTEST_GUILESS_MAIN(tst_DbHelpers)
#include "tst_dbhelpers.moc"
