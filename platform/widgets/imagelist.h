// ImageList: keyed images with 0-based indexes, the image source of list views, trees and grids.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

namespace lx::widgets {

class ImageList : public QObject
{
    Q_OBJECT
public:
    explicit ImageList(QObject *parent = nullptr);
    ~ImageList() override;

    // Adds an image under a key (compared without case). A key already used is error 35602,
    // a null image error 5. Returns the 0-based index.
    int add(const QString &key, const QImage &image);
    // Adds every image of a resource or file folder, keyed by file name without extension.
    int addFolder(const QString &folder);
    void clear();

    [[nodiscard]] int count() const { return static_cast<int>(m_images.size()); }
    // 0-based index of a key, -1 when the list has no such key.
    [[nodiscard]] int index(const QString &key) const;
    [[nodiscard]] bool contains(const QString &key) const { return index(key) >= 0; }
    [[nodiscard]] QString key(int index) const;
    // The image of a key, null when missing.
    [[nodiscard]] QImage image(const QString &key) const;
    [[nodiscard]] QPixmap pixmap(const QString &key) const;
    [[nodiscard]] QStringList keys() const;

private:
    struct Entry
    {
        QString key;
        QImage image;
        QPixmap pixmap;
    };
    QList<Entry> m_images;
};

} // namespace lx::widgets
