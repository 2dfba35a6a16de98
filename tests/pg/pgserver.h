// The throw-away PostgreSQL server of the tests (scripts/pgcluster, started by CTest through the
// fixture that lx_pg_test adds): its connect text, and a test's requirement of it.
#ifndef LX_TESTS_PGSERVER_H
#define LX_TESTS_PGSERVER_H

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace lxtest {

// The connect text of the test server, "ODBC;DRIVER={PostgreSQL};SERVER=127.0.0.1;PORT=...;
// DATABASE=lx;UID=lx;PWD=...;", read from the file named by the environment variable
// LX_PG_CONNECT_FILE (one line; blank lines and the line end are ignored). Empty when it cannot be
// had, and then *reason (when given) says why: the variable is unset, the file is missing,
// unreadable or empty, or it does not hold exactly one PostgreSQL connect text. The reason never
// holds the file's text (it may be a password).
[[nodiscard]] inline QString pgConnect(QString *reason = nullptr)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return QString();
    };
    const QString path = qEnvironmentVariable("LX_PG_CONNECT_FILE");
    if (path.isEmpty())
        return fail(QStringLiteral("LX_PG_CONNECT_FILE is not set (run the test through ctest, "
                                   "whose pgcluster fixture starts the server)"));
    QFile file(path);
    if (!file.exists())
        return fail(QStringLiteral("%1 does not exist (did pgcluster_start fail?)").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    if (lines.isEmpty())
        return fail(QStringLiteral("%1 is empty").arg(path));
    if (lines.size() > 1)
        return fail(QStringLiteral("%1 holds %2 lines, not one connect text").arg(path).arg(lines.size()));
    const QString &text = lines.first();
    if (!text.startsWith(QStringLiteral("ODBC;"), Qt::CaseInsensitive)
        || !text.contains(QStringLiteral(";DRIVER={PostgreSQL};"), Qt::CaseInsensitive))
        return fail(QStringLiteral("%1 does not hold a PostgreSQL connect text").arg(path));
    if (reason)
        reason->clear();
    return text;
}

// A server of the test's own, for a test that stops it mid-way (the shared one serves other
// tests at the same time): scripts/pgcluster, as named by the environment variable LX_PGCLUSTER
// (lx_pg_test sets it), run on a temporary folder. Stopped and removed on destruction.
class PgPrivateServer
{
public:
    PgPrivateServer() = default;
    PgPrivateServer(const PgPrivateServer &) = delete;
    PgPrivateServer &operator=(const PgPrivateServer &) = delete;
    ~PgPrivateServer() { stop(); }

    // Starts the server (or finds it running). False when it cannot, and then *reason holds the
    // script's output, which names the failed step and shows the log's tail.
    bool start(QString *reason = nullptr)
    {
        if (!m_dir.isValid())
            return failed(reason, QStringLiteral("cannot make a temporary folder: %1").arg(m_dir.errorString()));
        m_started = true;
        if (!run(QStringLiteral("start"), reason))
            return false;
        QFile file(m_dir.filePath(QStringLiteral("connect.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return failed(reason, QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        m_connect = QString::fromUtf8(file.readAll()).trimmed();
        return !m_connect.isEmpty() || failed(reason, QStringLiteral("%1 is empty").arg(file.fileName()));
    }

    // Stops the server and removes its folder; true when nothing is left running.
    bool stop(QString *reason = nullptr)
    {
        m_connect.clear();
        if (!m_started)
            return true;
        m_started = false;
        return run(QStringLiteral("stop"), reason);
    }

    // The connect text while it runs, else empty.
    [[nodiscard]] QString connect() const { return m_connect; }
    // The folder given to the script.
    [[nodiscard]] QString dir() const { return m_dir.path(); }
    // What the last run of the script printed.
    [[nodiscard]] QString output() const { return m_output; }

private:
    static bool failed(QString *reason, const QString &why)
    {
        if (reason)
            *reason = why;
        return false;
    }

    bool run(const QString &command, QString *reason)
    {
        const QString script = qEnvironmentVariable("LX_PGCLUSTER");
        if (script.isEmpty())
            return failed(reason, QStringLiteral("LX_PGCLUSTER is not set (run the test through ctest)"));
        QStringList args{command};
        if (command == u"stop")
            args << QStringLiteral("--force");
        args << m_dir.path();
        QProcess proc;
        proc.setProcessChannelMode(QProcess::MergedChannels);
        proc.start(script, args);
        // initdb and the first start take a few seconds; the script waits at most a minute for
        // the server.
        const bool finished = proc.waitForFinished(180000);
        m_output = QString::fromUtf8(proc.readAll());
        const QString call = script + u' ' + args.join(u' ');
        if (!finished)
            return failed(reason, QStringLiteral("%1: %2\n%3").arg(call, proc.errorString(), m_output));
        if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
            return failed(reason, QStringLiteral("%1 failed (exit code %2):\n%3").arg(call).arg(proc.exitCode()).arg(m_output));
        return true;
    }

    QTemporaryDir m_dir;
    bool m_started = false;
    QString m_connect;
    QString m_output;
};

} // namespace lxtest

// Declares `QString var` holding the test server's connect text, or fails the running test
// function (QFAIL, which returns from it) with "PostgreSQL test server not available: <reason>".
// A test that needs the server never passes or skips without it.
#define LX_REQUIRE_PG(var)                                                                         \
    QString var;                                                                                   \
    do {                                                                                           \
        QString lxPgReason_;                                                                       \
        var = ::lxtest::pgConnect(&lxPgReason_);                                                   \
        if (var.isEmpty())                                                                         \
            QFAIL(qPrintable(QStringLiteral("PostgreSQL test server not available: ")              \
                             + lxPgReason_));                                                      \
    } while (false)

#endif // LX_TESTS_PGSERVER_H
