#include "platform/shell/processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace lx::shell {

namespace {

QByteArray readProcFile(const QString &path)
{
    // /proc files report size 0: read until the end rather than by size.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return f.readAll();
}

} // namespace

QStringList loadedModules()
{
    QStringList out;
    QSet<QString> seen;
    const QByteArray maps = readProcFile(QStringLiteral("/proc/self/maps"));
    for (const QByteArray &line : maps.split('\n')) {
        // address perms offset dev inode pathname: the path starts at the first "/" after the inode.
        const qsizetype slash = line.indexOf(" /");
        if (slash < 0)
            continue;
        QString path = QString::fromLocal8Bit(line.mid(slash + 1).trimmed());
        if (path.endsWith(QLatin1String(" (deleted)")))
            path.chop(10);
        const QString name = QFileInfo(path).fileName();
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            out << name;
        }
    }
    return out;
}

QStringList otherProcessNames()
{
    QStringList out;
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric || pid == self)
            continue;
        const QString dir = QStringLiteral("/proc/") + pid;
        QString name = QFileInfo(QFile::symLinkTarget(dir + QStringLiteral("/exe"))).fileName();
        if (name.endsWith(QLatin1String(" (deleted)")))
            name.chop(10);
        if (name.isEmpty()) {
            const QByteArray cmdline = readProcFile(dir + QStringLiteral("/cmdline"));
            const QByteArray argv0 = cmdline.left(cmdline.indexOf('\0'));
            name = QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
        }
        if (name.isEmpty())
            name = QString::fromLocal8Bit(readProcFile(dir + QStringLiteral("/comm")).trimmed());
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

QString currentExecutableName()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
}

std::optional<int> tracerPid()
{
    const QByteArray status = readProcFile(QStringLiteral("/proc/self/status"));
    if (status.isEmpty())
        return std::nullopt;
    for (const QByteArray &line : status.split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toInt();
    return std::nullopt;
}

} // namespace lx::shell
