// lx::gfx::PictureBox: the picture-box control, a widget that shows a persistent Surface and
// reports the mouse over it in the surface's scale.
#pragma once

#include "platform/gfx/surface.h"

#include <QWidget>

#include <memory>

namespace lx::gfx {

// The widget keeps its surface the size of its own area: resizing it (shown or not) resizes the
// surface, keeping the drawing. It needs no window: a hidden picture box draws as well as a shown
// one, and its drawing is what the widget paints once shown.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);
    ~PictureBox() override;

    // The drawing surface, at the widget's present size.
    [[nodiscard]] Surface &surface();
    [[nodiscard]] const Surface &surface() const;

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    // Button: 1 left, 2 right, 4 middle (the button that changed for MouseDown and MouseUp, the
    // buttons held for MouseMove); Shift: 1 Shift, 2 Ctrl, 4 Alt; X, Y in the surface's scale.
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    // Click after a button is released over the widget; DblClick at the second press of a double
    // click, whose release raises no Click.
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

} // namespace lx::gfx
