// ulxText: the typed text box (integer, decimal, text or date) with one optional side command:
// a drop-down list fed by a query with its columns from GridCols, a command button, an up-down
// spinner or the calendar button. It filters keys by type, formats the value on display, keeps
// numbers within their limits, and shows the alarm and locked states.
#pragma once

#include "kit/controls/textrules.h"
#include "kit/library/lxctrl.h"
#include "kit/lxkit_export.h"
#include "platform/core/variant.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace lx::host {
class PropertyBag;
}

namespace LxKit {

class ulxTextPrivate;

// Sizes and places are twips (the default control is 3810 x 360 twips). Events are raised in this
// order of declaration; by-reference arguments may be changed by the host's handler.
class LXKIT_EXPORT ulxText : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(LxKit::eTxtType ControlType READ ControlType WRITE setControlType)
    Q_PROPERTY(QString TextFormat READ TextFormat WRITE setTextFormat)
    Q_PROPERTY(qint32 Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(bool Alarm READ Alarm WRITE setAlarm)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(LxKit::eCmdType CommandType READ CommandType WRITE setCommandType)
    Q_PROPERTY(float Min READ Min WRITE setMin)
    Q_PROPERTY(float Max READ Max WRITE setMax)
    Q_PROPERTY(float Step READ Step WRITE setStep)
    Q_PROPERTY(qint16 MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(LxKit::eSubstCR SubstCR READ SubstCR WRITE setSubstCR)
    Q_PROPERTY(qint16 RowHeight READ RowHeight WRITE setRowHeight)
    Q_PROPERTY(QString SqlSelect READ SqlSelect WRITE setSqlSelect)

public:
    explicit ulxText(QWidget *parent = nullptr);
    ~ulxText() override;

    // The value: a double for number boxes (the shown text read back, grouping included), the
    // shown text for text boxes, a date for date boxes, Null for an empty date box. Writing shows
    // the value formatted; a number is first kept within the limits; Null writes "" (text and
    // date boxes) or 0.
    [[nodiscard]] lx::Variant Text() const;
    void setText(const lx::Variant &value);
    // What the box shows.
    [[nodiscard]] QString displayedText() const;

    // Setting the type applies its alignment and format (a date box gets the calendar button).
    [[nodiscard]] eTxtType ControlType() const;
    void setControlType(eTxtType value);
    // The display format of numbers and dates (as lx::format takes it); the type's default
    // when empty.
    [[nodiscard]] QString TextFormat() const;
    void setTextFormat(const QString &value);
    // 0 left, 1 right, 2 centre.
    [[nodiscard]] std::int32_t Alignment() const;
    void setAlignment(std::int32_t value);
    // White text on red while true.
    [[nodiscard]] bool Alarm() const;
    void setAlarm(bool value);
    // An OLE colour (default the window background, 0x80000005).
    [[nodiscard]] quint32 BackColor() const;
    void setBackColor(quint32 value);
    // The side command: none, combo, button ("..."), spinner or calendar.
    [[nodiscard]] eCmdType CommandType() const;
    void setCommandType(eCmdType value);
    // The limits, applied when the value is committed (focus leaves, Enter, or Text written): each
    // only when it is not 0, both always on a spinner box. Setting one lays the spinner out again.
    [[nodiscard]] float Min() const;
    void setMin(float value);
    // See Min.
    [[nodiscard]] float Max() const;
    void setMax(float value);
    // The spinner's step.
    [[nodiscard]] float Step() const;
    void setStep(float value);
    // Written: 0 for 255 characters, -1 for no limit, else the limit. Read: the box's limit, 0
    // when there is none. The written form is what is saved.
    [[nodiscard]] std::int16_t MaxLength() const;
    void setMaxLength(std::int16_t value);
    // Read-only on the info background, without side command, with the full text as tooltip;
    // enabled only when the text is wider than the box (so the tooltip can be read).
    [[nodiscard]] bool Locked() const;
    void setLocked(bool value);
    // The stored flag; a disabled box takes no focus and shows gray text.
    [[nodiscard]] bool Enabled() const;
    void setEnabled(bool value);
    // lxCrTab: Enter commits the value and then moves on as Tab does; lxCrNone: Enter only
    // commits.
    [[nodiscard]] eSubstCR SubstCR() const;
    void setSubstCR(eSubstCR value);
    // The combo's row height in lines of 240 twips; 0 without combo.
    [[nodiscard]] std::int16_t RowHeight() const;
    void setRowHeight(std::int16_t value);
    // The command button's picture; a null picture shows "..." (the calendar button its icon).
    [[nodiscard]] QPixmap Picture() const;
    void setPicture(const QPixmap &value);
    // The combo's query (set by InitCombo); a blank row when empty.
    [[nodiscard]] QString SqlSelect() const;
    void setSqlSelect(const QString &value);
    // The control's window (the widget itself).
    [[nodiscard]] QWidget *hwnd();

    // Sets up the combo: its connection, query, owner form (for BoundCtrl), rows per read (200
    // when 0 or missing) and its columns from GridCols for the grid vstrGrid, read through
    // conLxCols when given, else conLxCombo. A missing configuration shows "Errore in lettura dati
    // griglia " + name and leaves the combo without columns.
    void InitCombo(const QString &vstrGrid, DbPtr &conLxCombo, const QString &vstrSql, QWidget *vfrmOwner,
                   std::optional<std::int16_t> vintRows = std::nullopt, const DbPtr &conLxCols = {});
    // Binds the control named vstrCtrlName (and with vintIndex, the one whose "Index" property
    // equals it) of the owner form to the combo column vstrColumnName.
    void BoundCtrl(const QString &vstrColumnName, const QString &vstrCtrlName,
                   const lx::Variant &vintIndex = lx::Variant());
    // Refreshes the bound controls from the first row of a query on the combo's connection.
    void ComboLostFocus(const QString &vstrSql);
    // The five texts of each binding: column, control, index, control position, column position.
    [[nodiscard]] QList<QStringList> boundControls() const;
    // The combo's rows shown so far (after a drop-down) and its column keys.
    [[nodiscard]] QList<QStringList> comboRows() const;
    [[nodiscard]] QStringList comboColumns() const;  ///< See comboRows.
    // Drops the combo's list down and, with row >= 0, picks that row as the user would.
    void dropDown();
    void pickRow(int row);  ///< Picks row `row` of the dropped-down list as the user's click does.

    // Clicks the side button (as F4 does).
    void clickCommand();

    // Persistence in the host's saved window: the properties that differ from their defaults
    // are written; reading sets them through their setters.
    void WriteProperties(lx::host::PropertyBag &bag) const;
    void ReadProperties(const lx::host::PropertyBag &bag);

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    // The text changed (typed, pasted, spun or written).
    void Change();
    // A click in the text.
    void Click();
    // A row of the combo's list was picked (the bound controls are already filled).
    void ComboClick();
    // The side button was clicked (or F4 pressed).
    void CommandClick();
    // A double click in the text.
    void DblClick();
    // The combo's list is about to drop down.
    void DropDown();
    // A key went down: its virtual key code and the shift keys' mask; setting KeyCode to 0 eats it.
    void KeyDown(std::int16_t &KeyCode, std::int16_t &Shift);
    // A character was typed (after the type's filter); setting KeyAscii to 0 eats it.
    void KeyPress(std::int16_t &KeyAscii);
    // The pointer moved over the text: the buttons' and shift keys' masks and the position in
    // twips.
    void MouseMove(std::int16_t &Button, std::int16_t &Shift, float &X, float &Y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class ulxTextPrivate;
    std::unique_ptr<ulxTextPrivate> const d;
};

} // namespace LxKit
