// The product windows' pictures, drawn with QPainter so that the kit ships no image files.
#include "kit/windows/pictures_p.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace LxKit::windows::pictures {

namespace {

// A wall section: layers of plaster, brick, insulation and plaster with their hatches, the
// library's own subject, drawn into rect.
void wallSection(QPainter &p, const QRectF &rect)
{
    const double w = rect.width();
    const struct
    {
        double share;
        QColor fill;
        Qt::BrushStyle hatch;
    } layers[] = {
        {0.12, QColor(0xE8, 0xE2, 0xD0), Qt::Dense6Pattern},
        {0.38, QColor(0xC8, 0x5A, 0x3C), Qt::BDiagPattern},
        {0.35, QColor(0xF2, 0xD0, 0x4C), Qt::DiagCrossPattern},
        {0.15, QColor(0xE8, 0xE2, 0xD0), Qt::Dense6Pattern},
    };
    double x = rect.left();
    for (const auto &layer : layers) {
        const QRectF band(x, rect.top(), w * layer.share, rect.height());
        p.fillRect(band, layer.fill);
        p.fillRect(band, QBrush(layer.fill.darker(160), layer.hatch));
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        p.drawRect(band);
        x += w * layer.share;
    }
}

} // namespace

QPixmap about(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0x0B, 0x2E, 0x59));
    g.setColorAt(1, QColor(0x4A, 0x8F, 0xD4));
    p.fillRect(pm.rect(), g);
    const double h = size.height();
    wallSection(p, QRectF(h * 0.3, h * 0.15, h * 0.9, h * 0.7));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(qMax(8, int(h * 0.5)));
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(h * 1.5, 0, size.width() - h * 1.5, h), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quelvara"));
    return pm;
}

QPixmap splash(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xF4, 0xF8, 0xFC));
    g.setColorAt(1, QColor(0xBF, 0xD6, 0xEE));
    p.fillRect(pm.rect(), g);
    // A house outline with its wall in section on the left; the texts go on the right.
    const double w = size.width(), h = size.height();
    const QRectF wall(w * 0.06, h * 0.38, w * 0.26, h * 0.5);
    QPainterPath roof;
    roof.moveTo(wall.left() - w * 0.03, wall.top());
    roof.lineTo(wall.center().x(), h * 0.12);
    roof.lineTo(wall.right() + w * 0.03, wall.top());
    roof.closeSubpath();
    p.fillPath(roof, QColor(0x8E, 0x2B, 0x1E));
    wallSection(p, wall);
    p.setPen(QPen(QColor(0x0B, 0x2E, 0x59), 3));
    p.drawLine(QPointF(w * 0.36, h * 0.06), QPointF(w * 0.36, h * 0.94));
    return pm;
}

QPixmap info(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0xFA, 0xFC, 0xFE));
    g.setColorAt(1, QColor(0xC6, 0xDA, 0xF0));
    p.fillRect(pm.rect(), g);
    // The texts take the upper left; the wall section sits low on the right.
    const double w = size.width(), h = size.height();
    p.setPen(QPen(QColor(0x0B, 0x2E, 0x59), 2));
    p.drawLine(QPointF(w * 0.03, h * 0.5), QPointF(w * 0.6, h * 0.5));
    const QRectF wall(w * 0.68, h * 0.62, w * 0.26, h * 0.32);
    QPainterPath roof;
    roof.moveTo(wall.left() - w * 0.02, wall.top());
    roof.lineTo(wall.center().x(), wall.top() - h * 0.14);
    roof.lineTo(wall.right() + w * 0.02, wall.top());
    roof.closeSubpath();
    p.fillPath(roof, QColor(0x8E, 0x2B, 0x1E));
    wallSection(p, wall);
    return pm;
}

QPixmap pallBlu(int side)
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(side * 0.35, side * 0.35, side * 0.6);
    g.setColorAt(0, QColor(0xB8, 0xD8, 0xFF));
    g.setColorAt(1, QColor(0x10, 0x3C, 0xB0));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    return pm;
}

namespace {

void sheet(int side, QPainter &p, QPixmap &pm)
{
    pm = QPixmap(side, side);
    pm.fill(Qt::transparent);
    p.begin(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(side * 0.15, side * 0.05, side * 0.7, side * 0.9);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    for (double y = page.top() + side * 0.35; y < page.bottom() - 2; y += side * 0.12)
        p.drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - 3, y));
}

} // namespace

QPixmap intest(int side)
{
    QPainter p;
    QPixmap pm;
    sheet(side, p, pm);
    p.fillRect(QRectF(side * 0.15 + 1, side * 0.05 + 1, side * 0.7 - 1, side * 0.22), QColor(0x1E, 0x5A, 0xB4));
    p.end();
    return pm;
}

QPixmap lockDoc(int side)
{
    QPainter p;
    QPixmap pm;
    sheet(side, p, pm);
    const QRectF body(side * 0.45, side * 0.55, side * 0.45, side * 0.38);
    p.setPen(QPen(QColor(0x70, 0x50, 0x10), qMax(1.0, side / 16.0)));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(body.left() + body.width() * 0.2, body.top() - body.height() * 0.6, body.width() * 0.6,
                     body.height() * 1.1),
              0, 180 * 16);
    p.setPen(QPen(QColor(0x70, 0x50, 0x10), 1));
    p.setBrush(QColor(0xE0, 0xB0, 0x30));
    p.drawRect(body);
    p.end();
    return pm;
}

} // namespace LxKit::windows::pictures
