#include "platform/shell/ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace lx::shell {

namespace {

ZipResult fail(ZipResult code, QString *error, const QString &why)
{
    if (error)
        *error = why;
    return code;
}

struct ZipCloser
{
    void operator()(zip_t *z) const
    {
        if (z)
            zip_discard(z);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct FileCloser
{
    void operator()(zip_file_t *f) const
    {
        if (f)
            zip_fclose(f);
    }
};

QString zipError(zip_t *z)
{
    return QString::fromLocal8Bit(zip_strerror(z));
}

// Adds a file or a folder entry; false with the reason on failure.
bool addEntry(zip_t *z, const QString &name, const QString &file, QString *error)
{
    const QByteArray stored = name.toUtf8();
    zip_int64_t index = -1;
    if (file.isEmpty()) {
        index = zip_dir_add(z, stored.constData(), ZIP_FL_ENC_UTF_8);
    } else {
        zip_source_t *src = zip_source_file(z, QFile::encodeName(file).constData(), 0, -1);
        if (src) {
            index = zip_file_add(z, stored.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (index < 0)
                zip_source_free(src);
        }
        if (index >= 0)
            zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    }
    if (index < 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(file.isEmpty() ? name : file, zipError(z));
        return false;
    }
    return true;
}

// The parts of an entry name when it stays inside the destination, else nullopt.
std::optional<QStringList> safeParts(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) || name.contains(QChar(0)))
        return std::nullopt;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return std::nullopt;   // a drive letter
    QStringList parts;
    const QStringList raw = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString &p : raw) {
        if (p == QLatin1String(".."))
            return std::nullopt;
        if (!p.isEmpty() && p != QLatin1String("."))
            parts << p;
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts;
}

bool isLinkEntry(zip_t *z, zip_uint64_t i)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, i, 0, &opsys, &attributes) != 0)
        return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

} // namespace

ZipResult zipFolder(const QString &source, const QString &destination, bool wholeFolder, QString *error)
{
    const QFileInfo src(source);
    if (wholeFolder ? !src.isDir() : !src.isFile())
        return fail(ZipSourceMissing, error, QStringLiteral("sorgente non trovata: %1").arg(source));
    const QFileInfo dst(destination);
    if (!dst.dir().exists())
        return fail(ZipWriteFailed, error, QStringLiteral("cartella inesistente: %1").arg(dst.path()));

    // A free name beside the destination: the same file system, so the final rename is atomic.
    QString temp;
    {
        QTemporaryFile t(dst.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(dst.fileName())));
        if (!t.open())
            return fail(ZipWriteFailed, error, QStringLiteral("%1: %2").arg(destination, t.errorString()));
        temp = t.fileName();
    }   // removed here; libzip creates it anew (ZIP_EXCL), so nobody can slip a file in
    int code = 0;
    ZipPtr z(zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        QFile::remove(temp);
        return fail(ZipWriteFailed, error, QStringLiteral("%1: %2").arg(destination, why));
    }
    auto abandon = [&](ZipResult r) {
        z.reset();
        QFile::remove(temp);
        return r;
    };

    if (!wholeFolder) {
        if (!addEntry(z.get(), src.fileName(), src.absoluteFilePath(), error))
            return abandon(ZipWriteFailed);
    } else {
        const QDir root(src.absoluteFilePath());
        const QString tempAbs = QFileInfo(temp).absoluteFilePath();
        const QString dstAbs = dst.absoluteFilePath();
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        std::vector<std::pair<QString, QString>> entries;
        while (it.hasNext()) {
            const QFileInfo e(it.next());
            if (e.absoluteFilePath() == tempAbs || e.absoluteFilePath() == dstAbs)
                continue;   // the archive being written inside the folder it holds
            const QString rel = root.relativeFilePath(e.absoluteFilePath());
            if (e.isDir()) {
                if (!e.isSymLink())
                    entries.emplace_back(rel + QLatin1Char('/'), QString());
                continue;
            }
            if (e.isFile())
                entries.emplace_back(rel, e.absoluteFilePath());
        }
        std::sort(entries.begin(), entries.end());
        for (const auto &[name, file] : entries)
            if (!addEntry(z.get(), name, file, error))
                return abandon(ZipWriteFailed);
    }
    if (zip_close(z.get()) != 0) {
        const QString why = zipError(z.get());
        abandon(ZipWriteFailed);
        return fail(ZipWriteFailed, error, QStringLiteral("%1: %2").arg(destination, why));
    }
    z.release();   // closed
    if (!QFileInfo::exists(temp)) {
        // libzip writes no file for an archive without entries: an empty folder gives an empty zip.
        QFile f(temp);
        static const char emptyZip[22] = {'P', 'K', 5, 6};
        if (!f.open(QIODevice::WriteOnly) || f.write(emptyZip, sizeof emptyZip) != sizeof emptyZip)
            return fail(ZipWriteFailed, error, QStringLiteral("%1: %2").arg(destination, f.errorString()));
    }
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(destination).constData()) != 0) {
        QFile::remove(temp);
        return fail(ZipWriteFailed, error, QStringLiteral("impossibile sostituire %1").arg(destination));
    }
    return ZipOk;
}

ZipResult unzipTo(const QString &archive, const QString &destination, QString *error)
{
    if (!QFileInfo(archive).isFile())
        return fail(ZipSourceMissing, error, QStringLiteral("archivio non trovato: %1").arg(archive));
    int code = 0;
    ZipPtr z(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!z)
        return fail(ZipBadArchive, error, QStringLiteral("archivio non leggibile: %1").arg(archive));
    if (!QDir().mkpath(destination))
        return fail(ZipWriteFailed, error, QStringLiteral("impossibile creare %1").arg(destination));
    const QDir root(QFileInfo(destination).absoluteFilePath());

    struct Entry
    {
        zip_uint64_t index;
        QStringList parts;
        bool folder;
    };
    std::vector<Entry> plan;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto idx = static_cast<zip_uint64_t>(i);
        const char *raw = zip_get_name(z.get(), idx, ZIP_FL_ENC_GUESS);
        if (!raw)
            return fail(ZipBadArchive, error, zipError(z.get()));
        const QString name = QString::fromUtf8(raw);
        const auto parts = safeParts(name);
        if (!parts || isLinkEntry(z.get(), idx))
            return fail(ZipUnsafeEntry, error, QStringLiteral("voce non ammessa: %1").arg(name));
        // No part of the way may be a link already in the destination.
        QString walk = root.path();
        for (const QString &p : *parts) {
            walk += QLatin1Char('/') + p;
            if (QFileInfo(walk).isSymLink())
                return fail(ZipUnsafeEntry, error, QStringLiteral("voce attraverso un collegamento: %1").arg(name));
        }
        plan.push_back({idx, *parts, name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'))});
    }

    for (const Entry &e : plan) {
        const QString path = root.filePath(e.parts.join(QLatin1Char('/')));
        if (e.folder) {
            if (!QDir().mkpath(path))
                return fail(ZipWriteFailed, error, QStringLiteral("impossibile creare %1").arg(path));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).path()))
            return fail(ZipWriteFailed, error, QStringLiteral("impossibile creare %1").arg(QFileInfo(path).path()));
        std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(z.get(), e.index, 0));
        if (!in)
            return fail(ZipBadArchive, error, zipError(z.get()));
        QSaveFile out(path);
        // Unbuffered: a refused write fails at once, never in an unseen final flush.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail(ZipWriteFailed, error, QStringLiteral("%1: %2").arg(path, out.errorString()));
        char buffer[65536];
        for (;;) {
            const zip_int64_t got = zip_fread(in.get(), buffer, sizeof buffer);
            if (got < 0)
                return fail(ZipBadArchive, error, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(zip_file_strerror(in.get()))));
            if (got == 0)
                break;
            if (out.write(buffer, got) != got || out.error() != QFileDevice::NoError)
                return fail(ZipWriteFailed, error, QStringLiteral("%1: %2").arg(path, out.errorString()));
        }
        if (!out.commit())
            return fail(ZipWriteFailed, error, QStringLiteral("%1: %2").arg(path, out.errorString()));
    }
    return ZipOk;
}

} // namespace lx::shell
