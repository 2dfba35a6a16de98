#include "platform/shell/associations.h"

#include "platform/shell/inifile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace lx::shell {

namespace {

QString &dataHomeOverride()
{
    static QString folder;
    return folder;
}

QString sanitize(const QString &text, const QString &allowed)
{
    QString out;
    for (const QChar c : text.toLower())
        out += (c.isLetterOrNumber() && c.unicode() < 128) || allowed.contains(c) ? c : QLatin1Char('_');
    return out;
}

QString xmlEscape(const QString &s)
{
    return s.toHtmlEscaped();
}

bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    if (!QDir().mkpath(QFileInfo(path).path())) {
        *error = QStringLiteral("impossibile creare %1").arg(QFileInfo(path).path());
        return false;
    }
    QSaveFile f(path);
    // Unbuffered: a refused write fails here and the old file stays.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write(bytes) != bytes.size()
        || f.error() != QFileDevice::NoError || !f.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

} // namespace

QString xdgDataHome()
{
    if (!dataHomeOverride().isEmpty())
        return dataHomeOverride();
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

void setXdgDataHome(const QString &folder)
{
    dataHomeOverride() = folder;
}

QString desktopExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString arg = argument;
    arg.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool quote = arg.isEmpty();
    for (const QChar c : arg)
        if (reserved.contains(c))
            quote = true;
    if (!quote)
        return arg;
    QString out = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

QString desktopStringValue(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

QString associationMimeType(const QString &extension)
{
    QString ext = extension.trimmed();
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return QStringLiteral("application/x-lx-") + sanitize(ext, QStringLiteral("-+."));
}

QString associationDesktopFile(const QString &programName)
{
    return QStringLiteral("lx-") + sanitize(programName.trimmed(), QStringLiteral("-")) + QStringLiteral(".desktop");
}

AssociationResult createAssociation(const QString &extension, const QString &program, const QString &programName)
{
    AssociationResult r;
    QString ext = extension.trimmed();
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext.isEmpty() || ext.contains(QLatin1Char('/')) || ext.contains(QLatin1Char('*'))) {
        r.error = QStringLiteral("estensione non valida: %1").arg(extension);
        return r;
    }
    if (programName.trimmed().isEmpty() || program.trimmed().isEmpty()) {
        r.error = QStringLiteral("programma non indicato");
        return r;
    }
    const QString home = xdgDataHome();
    r.mimeType = associationMimeType(ext);
    const QString desktopName = associationDesktopFile(programName);
    r.desktopFile = home + QStringLiteral("/applications/") + desktopName;
    const QString listPath = home + QStringLiteral("/applications/mimeapps.list");
    const QString packagePath = home + QStringLiteral("/mime/packages/") + QString(r.mimeType).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".xml");

    // Someone else's default for this type is not replaced silently.
    IniFile list;
    if (!list.load(listPath, &r.error))
        return r;
    const QString current = list.value(QStringLiteral("Default Applications"), r.mimeType).value_or(QString());
    const QString currentFirst = current.section(QLatin1Char(';'), 0, 0).trimmed();
    if (!currentFirst.isEmpty() && currentFirst != desktopName) {
        r.error = QStringLiteral("i file .%1 sono già associati a %2").arg(ext, currentFirst);
        return r;
    }

    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"%1\">\n"
        "    <comment>%2</comment>\n"
        "    <glob pattern=\"*.%3\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n").arg(xmlEscape(r.mimeType), xmlEscape(programName.trimmed()), xmlEscape(ext.toLower()));
    const QString entry = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=%1\n"
        "Exec=%2 %f\n"
        "MimeType=%3;\n"
        "NoDisplay=true\n").arg(desktopStringValue(programName.trimmed()),
                                desktopStringValue(desktopExecArgument(program)), r.mimeType);
    if (!writeWhole(packagePath, xml.toUtf8(), &r.error) || !writeWhole(r.desktopFile, entry.toUtf8(), &r.error))
        return r;
    // Programs the user added for the type stay, after ours.
    QString added = desktopName + QLatin1Char(';');
    const QStringList others = list.value(QStringLiteral("Added Associations"), r.mimeType).value_or(QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &o : others)
        if (o.trimmed() != desktopName)
            added += o.trimmed() + QLatin1Char(';');
    if (!list.setValue(QStringLiteral("Default Applications"), r.mimeType, desktopName, &r.error)
        || !list.setValue(QStringLiteral("Added Associations"), r.mimeType, added, &r.error)
        || !QDir().mkpath(home + QStringLiteral("/applications")) || !list.save(listPath, &r.error)) {
        if (r.error.isEmpty())
            r.error = QStringLiteral("impossibile scrivere %1").arg(listPath);
        return r;
    }
    // The desktop reads the packages through the compiled database.
    const QString update = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!update.isEmpty()) {
        QProcess p;
        p.setStandardErrorFile(QProcess::nullDevice());   // its note about search paths
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(update, {home + QStringLiteral("/mime")});
        p.waitForFinished(30000);
    }
    r.ok = true;
    return r;
}

} // namespace lx::shell
