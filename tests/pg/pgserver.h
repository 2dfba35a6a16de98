// The throw-away PostgreSQL server of the tests (scripts/pgcluster, started by CTest through the
// fixture that lx_pg_test adds): its connect text, and a test's requirement of it.
#ifndef LX_TESTS_PGSERVER_H
#define LX_TESTS_PGSERVER_H

#include <QFile>
#include <QString>
#include <QStringList>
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
