// ulxSlide: the slide gauge: one value on a scale, as a coloured bar filled between Min and Max,
// a row or column of boxed scale labels and short ticks beside the bar. Display only.
#pragma once

#include "kit/lxkit_export.h"

#include <QLine>
#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace lx::host {
class PropertyBag;
}

namespace LxKit {

class ulxSlidePrivate;

// The default control is 900 x 1800 twips, vertical. The bar is the child "prgSlide" (a progress
// bar from 0 to 100), the labels "lblSlide<i>"; ticks are drawn on the control.
class LXKIT_EXPORT ulxSlide : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(double Min READ Min WRITE setMin)
    Q_PROPERTY(double Max READ Max WRITE setMax)
    Q_PROPERTY(qint16 Labels READ Labels WRITE setLabels)
    Q_PROPERTY(qint16 Ticks READ Ticks WRITE setTicks)
    Q_PROPERTY(qint32 Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(qint16 BarWidth READ BarWidth WRITE setBarWidth)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)

public:
    explicit ulxSlide(QWidget *parent = nullptr);
    ~ulxSlide() override;

    // Sets the orientation, Max and Min, then rebuilds and lays out labels and ticks.
    void Default(double vdblMin, double vdblMax, std::int16_t vintLabels, std::int16_t vintTicks,
                 std::int32_t vintOrientation);
    // Replaces the text of label Index (an index out of range does nothing).
    void Label(std::int16_t Index, const QString &Caption);
    // The text of label Index; empty for an index out of range.
    [[nodiscard]] QString labelText(std::int16_t Index) const;

    // Write: kept within Min..Max; the bar shows 100 (value - Min) / (Max - Min) (0 when Max
    // equals Min). Read: the bar's position as a value (Min when Max equals Min).
    [[nodiscard]] double Value() const;
    void setValue(double value);
    // The ends of the scale (the bar is empty at Min and full at Max); the labels follow.
    [[nodiscard]] double Min() const;
    void setMin(double value);
    // See Min.
    [[nodiscard]] double Max() const;
    void setMax(double value);
    // Counts of labels and ticks, at least 1.
    [[nodiscard]] std::int16_t Labels() const;
    void setLabels(std::int16_t value);
    // See Labels.
    [[nodiscard]] std::int16_t Ticks() const;
    void setTicks(std::int16_t value);
    // 0 horizontal, 1 vertical.
    [[nodiscard]] std::int32_t Orientation() const;
    void setOrientation(std::int32_t value);
    // The bar's thickness in twips, in either orientation.
    [[nodiscard]] std::int16_t BarWidth() const;
    void setBarWidth(std::int16_t value);
    // The colour of the texts and of the bar (default the active title bar, 0x80000002).
    [[nodiscard]] quint32 ForeColor() const;
    void setForeColor(quint32 value);

    // The bar's position 0..100, and the ticks in pixels.
    [[nodiscard]] int barPosition() const;
    [[nodiscard]] QList<QLine> tickLines() const;  ///< The ticks, in the control's pixels.

    // Persistence in the host's saved window: the properties that differ from their defaults
    // are written; reading sets them through their setters.
    void WriteProperties(lx::host::PropertyBag &bag) const;
    void ReadProperties(const lx::host::PropertyBag &bag);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<ulxSlidePrivate> const d;
};

} // namespace LxKit
