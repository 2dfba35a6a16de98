// The calendar pop-up: the month calendar window frmDate and the routine CalendarPopUp that shows
// it next to a control and returns the date the user picks.
#pragma once

#include "kit/lxkit_export.h"

#include <QWidget>

#include <cstdint>

namespace LxKit {

// A pop-up month calendar (2700 x 2280 twips): the month title with four arrows (year back, month
// back, month forward, year forward), the week-day initials, six rows of seven days from the
// Monday on or before the first of the month, today's cell framed, and the "Oggi: " line. It
// closes like any pop-up when the user clicks outside it.
class LXKIT_EXPORT frmDate : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double FormDate READ FormDate WRITE setFormDate)
    Q_PROPERTY(qint16 FormState READ FormState WRITE setFormState)

public:
    explicit frmDate(QWidget *parent = nullptr);
    ~frmDate() override;

    // The selected date (a day serial); 0 stands for today when the month is drawn.
    [[nodiscard]] double FormDate() const;
    void setFormDate(double value);
    // 0 open, 1 accepted, 9 cancelled. Setting it to a value other than 0 raises finished().
    [[nodiscard]] std::int16_t FormState() const;
    void setFormState(std::int16_t value);

    // The key table (Enter, Esc, Page Up/Down, Home, End, arrows, with or without Ctrl); true when
    // the key was one of it.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    // A click at a point of the window in pixels: the arrows move, a day cell or the "Oggi" line
    // picks a date.
    void clickAt(const QPoint &pos);

    // A part's rectangle in pixels (the day cells 0..41, the arrows 0..3, the "Oggi" line).
    [[nodiscard]] static QRect dayCellRect(int index);
    [[nodiscard]] static QRect moveArrowRect(int index);  ///< See dayCellRect.
    [[nodiscard]] static QRect todayLineRect();           ///< See dayCellRect.

Q_SIGNALS:
    // The window accepted, cancelled, or closed by a click outside it.
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    double m_date = 0;
    std::int16_t m_state = 0;
};

// Shows the calendar next to the control (below it at its left edge, moved to stay on the screen)
// with the given date, waits in a local event loop (other events run) until the user accepts a
// date, cancels, clicks outside, or the control is destroyed, and returns true when a date was
// accepted: it is then in rdtmDate. Returns false at once when a calendar is already shown or the
// control is null. rdtmDate 0 opens on today.
LXKIT_EXPORT bool CalendarPopUp(QWidget *control, double &rdtmDate);
// The calendar shown now by CalendarPopUp, or nullptr.
[[nodiscard]] LXKIT_EXPORT frmDate *shownCalendar();

} // namespace LxKit
