#include "platform/widgets/imagelist.h"

#include "platform/core/error.h"
#include "platform/widgets/twips.h"

#include <QDir>
#include <QFileInfo>

namespace lx::widgets {

ImageList::ImageList(QObject *parent)
    : QObject(parent)
{
}

ImageList::~ImageList() = default;

int ImageList::add(const QString &key, const QImage &image)
{
    if (image.isNull())
        lx::raise(lx::err::InvalidCall, QStringLiteral("Immagine non valida: %1").arg(key));
    if (!key.isEmpty() && contains(key))
        lx::raise(ErrKeyNotUnique, QStringLiteral("La chiave non è univoca nell'insieme: %1").arg(key));
    m_images.append({key, image, QPixmap::fromImage(image)});
    return count() - 1;
}

int ImageList::addFolder(const QString &folder)
{
    const QDir dir(folder);
    int added = 0;
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : files) {
        add(f.completeBaseName(), QImage(f.filePath()));
        ++added;
    }
    return added;
}

void ImageList::clear()
{
    m_images.clear();
}

int ImageList::index(const QString &key) const
{
    for (int i = 0; i < count(); ++i)
        if (m_images.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ImageList::key(int index) const
{
    return index >= 0 && index < count() ? m_images.at(index).key : QString();
}

QImage ImageList::image(const QString &key) const
{
    const int i = index(key);
    return i >= 0 ? m_images.at(i).image : QImage();
}

QPixmap ImageList::pixmap(const QString &key) const
{
    const int i = index(key);
    return i >= 0 ? m_images.at(i).pixmap : QPixmap();
}

QStringList ImageList::keys() const
{
    QStringList out;
    for (const Entry &e : m_images)
        out << e.key;
    return out;
}

} // namespace lx::widgets
