// ulxPattern: the picture control of the layer editor that draws the section of a layered
// structure to scale with the hatch of each layer, or the hatch preview of one material.
#pragma once

#include "kit/lxkit_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace lx::gfx {
class PictureBox;
}
namespace lx::host {
class PropertyBag;
}

namespace LxKit {

// The picture is the square of side min(width, height) at the top-left corner, with a sunken
// border when BorderStyle is 1; its logical coordinates run from -ScaleBorder to
// ScaleSize + ScaleBorder on both axes. It keeps its drawing (it redraws from memory) and is
// cleared when the control is first shown.
class LXKIT_EXPORT ulxPattern : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(qint16 BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(float ScaleSize READ ScaleSize WRITE setScaleSize)
    Q_PROPERTY(float ScaleBorder READ ScaleBorder WRITE setScaleBorder)
    Q_PROPERTY(bool Vertical READ Vertical WRITE setVertical)
    Q_PROPERTY(bool Numbers READ Numbers WRITE setNumbers)

public:
    explicit ulxPattern(QWidget *parent = nullptr);
    ~ulxPattern() override;

    // Background of the picture, an OLE colour (default: window background, system colour 5).
    // Setting it clears the picture; a colour that does not resolve is error 380, nothing changed.
    [[nodiscard]] quint32 BackColor() const;
    void setBackColor(quint32 color);
    // 0 none, 1 a sunken border (default); a set value is taken modulo 2.
    [[nodiscard]] qint16 BorderStyle() const;
    void setBorderStyle(qint16 style);
    // Side of the drawing square in logical units (default 3000): the absolute value, at least
    // 0.00001.
    [[nodiscard]] float ScaleSize() const;
    void setScaleSize(float size);
    // Margin around the square in logical units (default 0): the absolute value.
    [[nodiscard]] float ScaleBorder() const;
    void setScaleBorder(float border);
    // Layers as vertical strips from left to right (true, default) or horizontal bands.
    [[nodiscard]] bool Vertical() const;
    void setVertical(bool vertical);
    // Layer numbers on the section (default false).
    [[nodiscard]] bool Numbers() const;
    void setNumbers(bool numbers);
    // Symbol (write only): draws the hatch of the code over the square, as vertical strips.
    void setSymbol(const QString &code);
    // The inner picture, for the host to copy or print.
    [[nodiscard]] lx::gfx::PictureBox *PictureBox() const;

    // Draws the section of the layers: hatch codes and thicknesses (mm) indexed from 0, with the
    // control's Vertical, ScaleSize, ScaleBorder and Numbers; vintStrato marks a layer (0-based,
    // -1 or any index outside the layers marks none).
    void DrawLayers(QStringList &rastrImg, QList<double> &radblSpess, qint16 vintStrato = -1);
    // Clears the picture.
    void Cls();

    // Persistence in the host's saved window: read BackColor, BorderStyle, ScaleSize,
    // ScaleBorder, Vertical, Numbers through their setters (a value that a setter refuses is
    // skipped); written BackColor, BorderStyle, ScaleBorder, ScaleSize, Vertical, Numbers, each
    // only when it differs from its default.
    void ReadProperties(const lx::host::PropertyBag &bag);
    void WriteProperties(lx::host::PropertyBag &bag) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

} // namespace LxKit
