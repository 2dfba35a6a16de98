// ulxBar: the vertical command bar: a title button and a column of command buttons (icon and
// caption, large or small), lit with a raised frame under the mouse, as push, check or option
// buttons, with enabled and disabled pictures and Alt + the marked letter of their caption.
#pragma once

#include "kit/controls/panelrules.h"
#include "kit/lxkit_export.h"
#include "platform/core/variant.h"

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace lx::host {
class PropertyBag;
}

namespace LxKit {

class ulxBarPrivate;

// The default control is 1845 x 4155 twips on the application-workspace colour. Buttons are
// numbered from 0; button i is the child widget "picBar<i>" with its icon "picBarOn<i>" and its
// caption "lblBar<i>".
class LXKIT_EXPORT ulxBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qint16 Buttons READ Buttons WRITE setButtons)
    Q_PROPERTY(qint16 ControlType READ ControlType WRITE setControlType)
    Q_PROPERTY(QString CaptionTitle READ CaptionTitle WRITE setCaptionTitle)
    Q_PROPERTY(QString CaptionToolTip READ CaptionToolTip WRITE setCaptionToolTip)
    Q_PROPERTY(qint32 CaptionMousePointer READ CaptionMousePointer WRITE setCaptionMousePointer)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)

public:
    // An image list: pictures by key.
    using ImageList = QHash<QString, QPixmap>;

    explicit ulxBar(QWidget *parent = nullptr);
    ~ulxBar() override;

    // Writing rebuilds the buttons (captions "Comando&0" ... with the placeholder icon) and lays
    // them out. Negative counts are taken as 0.
    [[nodiscard]] std::int16_t Buttons() const;
    void setButtons(std::int16_t value);
    // 0 large buttons, 1 small buttons; writing rebuilds and lays out.
    [[nodiscard]] std::int16_t ControlType() const;
    void setControlType(std::int16_t value);
    // The title button's text, above the buttons.
    [[nodiscard]] QString CaptionTitle() const;
    void setCaptionTitle(const QString &value);
    // The title button's tooltip.
    [[nodiscard]] QString CaptionToolTip() const;
    void setCaptionToolTip(const QString &value);
    // The title button's mouse pointer: 0 default, 1 arrow, 2 cross, 3 I-beam, 11 hourglass,
    // 99 hand (other numbers: default).
    [[nodiscard]] std::int32_t CaptionMousePointer() const;
    void setCaptionMousePointer(std::int32_t value);
    // The background behind the buttons, an OLE colour (0x00BBGGRR or a system colour).
    [[nodiscard]] quint32 BackColor() const;
    void setBackColor(quint32 value);
    // The whole control; while disabled no event is raised.
    [[nodiscard]] bool Enabled() const;
    void setEnabled(bool value);

    // Read: false for an index out of range. Write: error 382 in design mode; an index out of
    // range does nothing.
    [[nodiscard]] bool CommandEnabled(std::int16_t Index) const;
    void setCommandEnabled(std::int16_t Index, bool value);
    // Read: true only for a check button with the pressed look. Write true: a check button takes
    // the pressed look, an option button becomes the only pressed button of the bar; false
    // releases a check button. Error 382 in design mode.
    [[nodiscard]] bool CommandChecked(std::int16_t Index) const;
    void setCommandChecked(std::int16_t Index, bool value);

    // The pictures SetCommandGraph takes by key (a copy of ilsTmp).
    void SetImageList(const ImageList &ilsTmp);
    // Fills button Index (0..Buttons - 1) with pictures read from files (a missing file gives no
    // picture), its style, tooltip, key and caption. False for an index out of range or when a
    // step failed.
    bool SetCommandFile(std::int16_t Index, const QString &Caption, const QString &Tooltip, const QString &PictureFile,
                        const QString &DisabledPicFile, eButtonStyle Style = lxBarNormal, const QString &Key = {});
    // The same with the image list's pictures keyed PictureGraph and DisabledPicGraph (the enabled
    // one when DisabledPicGraph is empty; none without an image list); lays the bar out again.
    bool SetCommandGraph(std::int16_t Index, const QString &Caption, const QString &Tooltip, const QString &PictureGraph,
                         const QString &DisabledPicGraph, eButtonStyle Style = lxBarNormal, const QString &Key = {});
    // The button's widget: by key for a text (the first button with that key), else by index;
    // nullptr when there is none.
    [[nodiscard]] QWidget *GetCmdPic(const lx::Variant &Item) const;
    // Lays the bar out and repaints it.
    void Refresh();

    // The button's caption and whether it shows the pressed look (for any style).
    [[nodiscard]] QString commandCaption(std::int16_t Index) const;
    [[nodiscard]] bool commandPressed(std::int16_t Index) const;  ///< See commandCaption.
    // The lit button (under the mouse), -1 for none.
    [[nodiscard]] int litButton() const;

    // Persistence in the host's saved window: the properties that differ from their defaults
    // are written; reading sets them through their setters.
    void WriteProperties(lx::host::PropertyBag &bag) const;
    void ReadProperties(const lx::host::PropertyBag &bag);

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    // A click on the bar outside its buttons.
    void Click();
    // A button was clicked (released over it) or chosen with Alt and its caption's letter:
    // its index from 0 and its key.
    void BtnClick(std::int16_t &ButtonIndex, const QString &Key);
    // A mouse button pressed on the bar: the buttons' and the shift keys' masks and the
    // position in twips.
    void MouseDown(std::int16_t &Button, std::int16_t &Shift, float &X, float &Y);
    // The pointer moved over the bar; the arguments as MouseDown's.
    void MouseMove(std::int16_t &Button, std::int16_t &Shift, float &X, float &Y);
    // A click on the title button.
    void CaptionClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ulxBarPrivate;
    std::unique_ptr<ulxBarPrivate> const d;
};

} // namespace LxKit
