// The rules of the calendar pop-up, apart from its window: the grid of 42 days of a month, the
// date a clicked cell stands for, the key table, the moves by month and year, the window's parts
// in twips and its place next to a control.
#pragma once

#include "kit/lxkit_export.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace LxKit::calendarrules {

// The window's size in twips.
inline constexpr int WindowWidth = 2700;
inline constexpr int WindowHeight = 2280;  // see WindowWidth

// FormState values.
inline constexpr int StateOpen = 0;
inline constexpr int StateAccepted = 1;   // see StateOpen
inline constexpr int StateCancelled = 9;  // see StateOpen

// One day cell of the month grid.
struct DayCell
{
    int day = 0;            // the day number shown
    double date = 0;        // the date (serial) of the cell
    bool inMonth = false;   // a day of the shown month (else gray)
    bool selected = false;  // the cell of FormDate
    bool today = false;     // the cell of today's date
};

// The 42 cells (6 rows of 7, Monday first) of the month of formDate: the first cell is the Monday
// on or before the first of the month. A date of 0 stands for today. Dates are day serials; their
// time is ignored.
[[nodiscard]] LXKIT_EXPORT QList<DayCell> monthGrid(double formDate, double today);

// The date a click on cell index (0..41) showing dayNumber picks when formDate's month is shown:
// a number above 14 in the first two rows is of the previous month, one of 14 or less in the last
// two rows of the next month, any other of the shown month.
[[nodiscard]] LXKIT_EXPORT double cellDate(int index, int dayNumber, double formDate);

// A date moved by whole months (or years as 12 months), keeping its day where the month allows
// (31 March - 1 month is 29 February in a leap year).
[[nodiscard]] LXKIT_EXPORT double addMonths(double date, int months);

// The key table: Enter accepts, Esc cancels (without modifiers only); Page Up / Down move a month
// (a year with Ctrl), Home / End go to the first / last day of the month, Left / Right a day,
// Up / Down a week (the same with Ctrl). Other keys and other modifier combinations are not
// handled. key is a Qt::Key; ctrl and other tell the modifiers held.
struct KeyResult
{
    bool handled = false;   // the key is one of the table
    double date = 0;        // the date after the key
    int state = StateOpen;  // the FormState after the key
};
// What a key does to the calendar showing date, by the table above.
[[nodiscard]] LXKIT_EXPORT KeyResult calendarKey(int key, bool ctrl, bool otherModifiers, double date);

// The parts of the window, in twips: the month title, the four move arrows (year back, month
// back, month forward, year forward), the seven week-day labels, the 42 day cells, the frame of
// today's cell around a cell, and the "Oggi" line.
[[nodiscard]] LXKIT_EXPORT QRect titleRect();
[[nodiscard]] LXKIT_EXPORT QRect moveRect(int index);      // see titleRect
[[nodiscard]] LXKIT_EXPORT QRect weekRect(int index);      // see titleRect
[[nodiscard]] LXKIT_EXPORT QRect dayRect(int index);       // see titleRect
[[nodiscard]] LXKIT_EXPORT QRect todayFrame(int cellIndex); // see titleRect
[[nodiscard]] LXKIT_EXPORT QRect todayRect();              // see titleRect

// The week-day initials, Monday first, upper-cased, of the current locale's day names.
[[nodiscard]] LXKIT_EXPORT QStringList weekInitials();
// "mmmm yyyy" of the date ("settembre 2004") and "Oggi: " + today as "dd/mm/yyyy".
[[nodiscard]] LXKIT_EXPORT QString monthTitle(double date);
[[nodiscard]] LXKIT_EXPORT QString todayText(double today);  // see monthTitle

// The window's top-left corner for a control's rectangle, all in the same unit: at the control's
// left edge, or aligned to the screen's right edge when it would pass it; just below the control,
// or just above it when it would pass the screen's bottom.
[[nodiscard]] LXKIT_EXPORT QPoint popupPlace(const QRect &control, const QSize &window, const QRect &screen);

} // namespace LxKit::calendarrules
