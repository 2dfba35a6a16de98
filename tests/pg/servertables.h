// Tables of the server tests: the ones a SQL script creates, and dropping them from a database
// that may hold them (a run that failed half-way leaves its tables behind).
#ifndef LX_TESTS_SERVERTABLES_H
#define LX_TESTS_SERVERTABLES_H

#include "platform/db/engine.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace lxtest {

// The tables the scripts create (CREATE TABLE name or [name]), in their order.
[[nodiscard]] inline QStringList scriptTables(const QStringList &paths)
{
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE\\s+\\[?(\\w+)"),
                                           QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString &path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        auto it = create.globalMatch(QString::fromUtf8(f.readAll()));
        while (it.hasNext())
            out << it.next().captured(1);
    }
    return out;
}

// Drops those of the tables that the database holds (names compared without case, as the engine
// compares them).
inline void dropTables(const std::shared_ptr<lx::db::Database> &db, const QStringList &tables)
{
    const QStringList present = db->tableNames();
    for (const QString &t : tables)
        if (present.contains(t, Qt::CaseInsensitive))
            db->Execute(QStringLiteral("DROP TABLE [") + t + QLatin1Char(']'));
}

} // namespace lxtest

#endif
