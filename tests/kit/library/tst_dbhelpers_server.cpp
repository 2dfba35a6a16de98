// The procedure library's connection helpers on the PostgreSQL test server: LxConnect with a
// server's connect text, the user and password given apart, read-only by default, and a failure
// that gives the result code only.
#include "kit/library/lxctrl.h"
#include "platform/core/locale.h"
#include "platform/db/engine.h"
#include "platform/host/messages.h"
#include "tests/pg/pgserver.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The connect text without its UID and PWD, and those two apart.
void split(const QString &connect, QString *rest, QString *user, QString *password)
{
    for (const auto &[key, value] : lx::db::parseConnect(connect)) {
        if (key == u"UID"_s)
            *user = value;
        else if (key == u"PWD"_s)
            *password = value;
        else
            *rest += value.isEmpty() && key == u"ODBC"_s ? u"ODBC;"_s : lx::db::connectAttribute(key, value);
    }
}

} // namespace

class tst_DbHelpersServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        lx::host::setMessageService(&m_messages);
    }
    void cleanupTestCase() { lx::host::setMessageService(nullptr); }

    void connectToServer()
    {
        LX_REQUIRE_PG(connect);
        QString rest, user, password;
        split(connect, &rest, &user, &password);
        QVERIFY(!user.isEmpty() && !password.isEmpty());
        LxKit::LxCtrl lib;

        LxKit::DbPtr rw;
        QCOMPARE(lib.LxConnect(rw, rest, user, password, false), LxKit::lxDataNormal);
        QVERIFY(rw && rw->isServer());
        for (const QString &t : rw->tableNames())
            if (t.compare(u"Conn"_s, Qt::CaseInsensitive) == 0)
                rw->Execute(u"DROP TABLE Conn"_s);
        QString msg;
        lib.LxSqlExec(rw, u"CREATE TABLE Conn (Codice LONG, Nome TEXT(20))"_s, 0, msg);
        QCOMPARE(msg, QString());
        lib.LxSqlExec(rw, u"INSERT INTO Conn VALUES (1, 'uno')"_s, 1, msg);
        QCOMPARE(msg, QString());

        // Read-only by default: the server refuses the write, shown as the library shows failures.
        LxKit::DbPtr ro;
        QCOMPARE(lib.LxConnect(ro, rest, user, password), LxKit::lxDataNormal);
        QVERIFY(ro->readOnly());
        qint16 status = 0;
        QCOMPARE(lib.SqlField(ro, u"SELECT Nome FROM Conn WHERE Codice = 1"_s, status).toString(), u"uno"_s);
        m_messages.clear();
        lib.LxSqlExec(ro, u"DELETE FROM Conn"_s, 0, msg);
        QVERIFY2(msg.contains(u"3027"_s), qPrintable(msg));
        QCOMPARE(lib.SqlField(rw, u"SELECT Count(*) FROM Conn"_s, status).toLong(), 1);

        // A wrong password, or a password that tries to add attributes: the result code only.
        m_messages.clear();
        LxKit::DbPtr bad;
        QCOMPARE(lib.LxConnect(bad, rest, user, u"sbagliata"_s), LxKit::lxDataError);
        QCOMPARE(lib.LxConnect(bad, rest, user, password + u";DATABASE=postgres"_s), LxKit::lxDataError);
        QVERIFY(!bad);
        QVERIFY(m_messages.records().isEmpty());
    }

private:
    lx::host::ScriptedMessageService m_messages;
};

QTEST_MAIN(tst_DbHelpersServer)
#include "tst_dbhelpers_server.moc"
