#include "platform/shell/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace lx::shell {

namespace {

QString &rootOverride()
{
    static QString root;
    return root;
}

const QString ValuesFile = QStringLiteral("values.json");

// The folder of a key. Key names are compared without regard to case, so folders are named in
// lower case; a name that is "." or ".." or holds a slash cannot be a folder and is refused.
std::optional<QString> keyFolder(Hive hive, const QString &key)
{
    QString path = SettingsStore::root() + (hive == Hive::CurrentUser ? QStringLiteral("/HKCU") : QStringLiteral("/HKLM"));
    const QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString p = part.toLower();
        if (p == QLatin1String(".") || p == QLatin1String("..") || p.contains(QLatin1Char('/')) || p.contains(QChar(0)))
            return std::nullopt;
        path += QLatin1Char('/') + p;
    }
    return path;
}

QJsonObject readValues(const QString &folder)
{
    QFile f(folder + QLatin1Char('/') + ValuesFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Written whole to a temporary file renamed over the old one: a reader sees either document.
bool writeValues(const QString &folder, const QJsonObject &values)
{
    if (!QDir().mkpath(folder))
        return false;
    QSaveFile f(folder + QLatin1Char('/') + ValuesFile);
    // Unbuffered: a write the disk refuses fails here, not in a flush whose failure the commit
    // would not see (it would rename a short file over the old document).
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = QJsonDocument(values).toJson();
    if (f.write(bytes) != bytes.size() || f.error() != QFileDevice::NoError)
        return false;   // the temporary file is discarded, the old document stays
    return f.commit();
}

// The store's lock, held by every read-modify-write (in this process or another), so that two
// writers at once cannot write over each other's values. A lock left by a process that died is
// taken over once stale.
class StoreLock
{
public:
    StoreLock()
        : m_lock(SettingsStore::root() + QStringLiteral("/.lock"))
    {
        m_lock.setStaleLockTime(30000);
        m_locked = QDir().mkpath(SettingsStore::root()) && m_lock.tryLock(10000);
    }
    [[nodiscard]] bool locked() const { return m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

// Value names are compared without regard to case; the stored name keeps its spelling.
QString findName(const QJsonObject &values, const QString &name)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return QString();
}

} // namespace

QString SettingsStore::root()
{
    if (!rootOverride().isEmpty())
        return rootOverride();
    const QByteArray env = qgetenv("LX_SETTINGS_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/lx/registry");
}

void SettingsStore::setRoot(const QString &folder)
{
    rootOverride() = folder;
}

Variant SettingsStore::value(Hive hive, const QString &key, const QString &name)
{
    const auto folder = keyFolder(hive, key);
    if (!folder || !QFileInfo::exists(*folder))
        return Variant::null();
    const QJsonObject values = readValues(*folder);
    const QString stored = findName(values, name);
    if (stored.isEmpty() && !values.contains(name))
        return Variant::null();
    const QJsonObject v = values.value(stored.isEmpty() ? name : stored).toObject();
    const int type = v.value(QStringLiteral("type")).toInt();
    const QJsonValue data = v.value(QStringLiteral("data"));
    if (type == RegSz) {
        QString s = data.toString();
        const qsizetype nul = s.indexOf(QChar(0));
        if (nul >= 0)
            s.truncate(nul);
        return Variant(s);
    }
    if (type == RegDword && data.isDouble())
        return Variant(static_cast<std::int32_t>(static_cast<std::uint32_t>(data.toInteger())));
    return Variant::null();
}

bool SettingsStore::setValue(Hive hive, const QString &key, const QString &name, const Variant &value)
{
    const auto folder = keyFolder(hive, key);
    if (!folder)
        return false;
    QJsonObject entry;
    switch (value.type()) {
    case vbInteger: case vbLong: case vbByte: case vbBoolean:
        entry.insert(QStringLiteral("type"), RegDword);
        entry.insert(QStringLiteral("data"), static_cast<qint64>(static_cast<std::uint32_t>(value.toLong())));
        break;
    case vbString:
        entry.insert(QStringLiteral("type"), RegSz);
        entry.insert(QStringLiteral("data"), value.toString());
        break;
    default:
        return false;
    }
    const StoreLock lock;
    if (!lock.locked())
        return false;
    QJsonObject values = readValues(*folder);
    const QString stored = findName(values, name);
    if (!stored.isEmpty())
        values.remove(stored);
    values.insert(name, entry);
    return writeValues(*folder, values);
}

bool SettingsStore::removeValue(Hive hive, const QString &key, const QString &name)
{
    const auto folder = keyFolder(hive, key);
    if (!folder)
        return false;
    const StoreLock lock;
    if (!lock.locked())
        return false;
    QJsonObject values = readValues(*folder);
    const QString stored = findName(values, name);
    if (stored.isEmpty() && !values.contains(name))
        return false;
    values.remove(stored.isEmpty() ? name : stored);
    return writeValues(*folder, values);
}

bool SettingsStore::removeKey(Hive hive, const QString &key)
{
    const auto folder = keyFolder(hive, key);
    if (!folder || key.split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty())
        return false;
    const StoreLock lock;
    if (!lock.locked() || !QFileInfo::exists(*folder))
        return false;
    return QDir(*folder).removeRecursively();
}

bool SettingsStore::keyExists(Hive hive, const QString &key)
{
    const auto folder = keyFolder(hive, key);
    return folder && QFileInfo(*folder).isDir();
}

QStringList SettingsStore::valueNames(Hive hive, const QString &key)
{
    const auto folder = keyFolder(hive, key);
    return folder ? readValues(*folder).keys() : QStringList();
}

QStringList SettingsStore::subKeys(Hive hive, const QString &key)
{
    const auto folder = keyFolder(hive, key);
    if (!folder)
        return {};
    return QDir(*folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace lx::shell
