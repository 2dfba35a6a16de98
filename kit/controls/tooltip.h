// Rich tooltips: the shared tooltip window (several lines of text with an optional icon, placed
// next to the cursor inside the usable screen area), the operations that show it for a control
// and close it when the cursor leaves that control, the usable screen area, and the invisible
// control ulxToolTip that asks its host for the tip of each window under the cursor.
#pragma once

#include "kit/controls/panelrules.h"
#include "kit/lxkit_export.h"
#include "platform/core/variant.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QTimer;

namespace LxKit {

// The usable screen area in twips: the primary screen without the panels and task bars that the
// window system keeps on top (its work area).
[[nodiscard]] LXKIT_EXPORT QRect ScreenArea();

// The icon of a tip style (a null picture for eisNone and unknown values), 32 x 32 pixels.
[[nodiscard]] LXKIT_EXPORT QPixmap tipIcon(std::int16_t style);

// The tooltip window: borderless, never takes the focus or the mouse. One window is shared by the
// whole process (toolTipWindow()).
class LXKIT_EXPORT frmToolTip : public QWidget
{
    Q_OBJECT

public:
    explicit frmToolTip(QWidget *parent = nullptr);
    ~frmToolTip() override;

    // Lays the tip out for the text and icon and places it at the cursor (moved 4 pixels right and
    // 16 down) inside the usable area.
    void layoutTip(const QString &text, std::int16_t icon);
    // The control the tip belongs to; the timer closes the tip when the cursor leaves it.
    [[nodiscard]] QWidget *parentControl() const { return m_parent; }
    void setParentControl(QWidget *control) { m_parent = control; }  ///< See parentControl.
    // Starts the 100 ms check of the cursor against the parent control.
    void startTracking();
    // Hides the tip and stops the timer.
    void closeTip();

    // The text laid out, and whether an icon is shown beside it.
    [[nodiscard]] QString tipText() const;
    [[nodiscard]] bool hasIcon() const;  ///< See tipText.
    // The body's size in twips as laid out.
    [[nodiscard]] QSize bodyTwips() const { return m_bodyTw; }

private:
    void tick();

    QWidget *m_body;
    QLabel *m_icon;
    QLabel *m_label;
    QTimer *m_timer;
    QPointer<QWidget> m_parent;
    QSize m_bodyTw;
};

// The process's tooltip window, created on first use.
[[nodiscard]] LXKIT_EXPORT frmToolTip &toolTipWindow();

// Shows a tip for objParent at the cursor, or at vlngLeft, vlngTop (twips) when both are given.
// When the window already shows a tip of the same control at the same place nothing happens; a tip
// of another control, or one at another given place, is replaced.
LXKIT_EXPORT void LxToolTip(const QString &vstrTip, std::int16_t veisTip, QWidget *objParent);
// Shows a tip as LxToolTip does, at vlngLeft, vlngTop (twips) when both are given.
LXKIT_EXPORT void LxToolTipPos(const QString &vstrTip, std::int16_t veisTip, QWidget *objParent,
                               const lx::Variant &vlngLeft = lx::Variant(), const lx::Variant &vlngTop = lx::Variant());
// When a tip is shown: replaces its text and icon and moves it to vlngLeft, vlngTop (twips).
LXKIT_EXPORT void LxToolTipRefresh(const QString &vstrTip, std::int16_t veisTip, std::int32_t vlngLeft,
                                   std::int32_t vlngTop);

// The invisible tooltip control: at run time (user mode) it polls the window under the cursor
// every 100 ms and raises ShowTip for each new one; a tip left blank closes the tip window. At
// design time it shows as a 480 x 480 twips icon and polls nothing.
class LXKIT_EXPORT ulxToolTip : public QWidget
{
    Q_OBJECT

public:
    explicit ulxToolTip(QWidget *parent = nullptr);
    ~ulxToolTip() override;

    // One poll of the cursor, as the timer runs it.
    void poll();
    [[nodiscard]] bool polling() const;  ///< Whether the 100 ms poll timer is running.

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    // vhndWCtrl is the widget under the cursor (the innermost one).
    void ShowTip(QWidget *vhndWCtrl, QString &rstrTip, std::int16_t &rintIcon);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QTimer *m_timer;
    QPointer<QWidget> m_last;
    bool m_hadWindow = false;
};

} // namespace LxKit
