// The calendar pop-up's rules: the month grid, clicked cells, keys, parts and placement.
#include "kit/controls/calendarrules.h"

#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/locale.h"

#include <Qt>

#include <algorithm>
#include <cmath>

namespace LxKit::calendarrules {

namespace {

double dayOf(double serial)
{
    return lx::date::datePart(serial);
}

} // namespace

QList<DayCell> monthGrid(double formDate, double today)
{
    today = dayOf(today);
    const double date = formDate == 0 ? today : dayOf(formDate);
    const lx::date::Parts p = lx::date::split(date);
    const double first = lx::date::serial(p.year, p.month, 1);
    const double start = first - lx::date::weekday(first, lx::date::Monday) + 1;
    QList<DayCell> cells;
    cells.reserve(42);
    for (int i = 0; i < 42; ++i) {
        DayCell c;
        c.date = start + i;
        const lx::date::Parts d = lx::date::split(c.date);
        c.day = d.day;
        c.inMonth = d.month == p.month && d.year == p.year;
        c.selected = c.date == date;
        c.today = c.date == today;
        cells.append(c);
    }
    return cells;
}

double cellDate(int index, int dayNumber, double formDate)
{
    const lx::date::Parts p = lx::date::split(dayOf(formDate));
    int month = p.month;
    if (index < 14 && dayNumber > 14)
        --month;
    else if (index >= 28 && dayNumber <= 14)
        ++month;
    return lx::date::serial(p.year, month, dayNumber);
}

double addMonths(double date, int months)
{
    const lx::date::Parts p = lx::date::split(dayOf(date));
    const int total = p.year * 12 + (p.month - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    const int day = std::min(p.day, lx::date::daysInMonth(year, month));
    return lx::date::serial(year, month, day);
}

KeyResult calendarKey(int key, bool ctrl, bool otherModifiers, double date)
{
    KeyResult r;
    r.date = date;
    if (otherModifiers)
        return r;
    const lx::date::Parts p = lx::date::split(dayOf(date));
    r.handled = true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl)
            r.handled = false;
        else
            r.state = StateAccepted;
        break;
    case Qt::Key_Escape:
        if (ctrl)
            r.handled = false;
        else
            r.state = StateCancelled;
        break;
    case Qt::Key_PageUp: r.date = addMonths(date, ctrl ? -12 : -1); break;
    case Qt::Key_PageDown: r.date = addMonths(date, ctrl ? 12 : 1); break;
    case Qt::Key_Home: r.date = lx::date::serial(p.year, p.month, 1); break;
    case Qt::Key_End: r.date = lx::date::serial(p.year, p.month, lx::date::daysInMonth(p.year, p.month)); break;
    case Qt::Key_Left: r.date = dayOf(date) - 1; break;
    case Qt::Key_Right: r.date = dayOf(date) + 1; break;
    case Qt::Key_Up: r.date = dayOf(date) - 7; break;
    case Qt::Key_Down: r.date = dayOf(date) + 7; break;
    default: r.handled = false; break;
    }
    return r;
}

QRect titleRect() { return {30, 30, 2640, 210}; }

QRect moveRect(int index)
{
    static const int lefts[4] = {0, 300, 2160, 2460};
    return {lefts[std::clamp(index, 0, 3)], 0, 240, 240};
}

QRect weekRect(int index) { return {45 + index * (360 + 15), 300, 360, 210}; }

QRect dayRect(int index)
{
    return {45 + (index % 7) * (360 + 15), 600 + (index / 7) * (210 + 15), 360, 210};
}

QRect todayFrame(int cellIndex)
{
    const QRect c = dayRect(cellIndex);
    return {c.left() - 15, c.top() - 15, 390, 240};
}

QRect todayRect() { return {0, 2040, 2700, 210}; }

QStringList weekInitials()
{
    QStringList out;
    // Monday (2) to Sunday (1) in the classic weekday numbering.
    for (int wd : {2, 3, 4, 5, 6, 7, 1})
        out << lx::Locale::dayName(wd).left(1).toUpper();
    return out;
}

QString monthTitle(double date)
{
    return lx::format(lx::Variant::date(dayOf(date)), QStringLiteral("mmmm yyyy"));
}

QString todayText(double today)
{
    return QStringLiteral("Oggi: ") + lx::format(lx::Variant::date(dayOf(today)), QStringLiteral("dd/mm/yyyy"));
}

QPoint popupPlace(const QRect &control, const QSize &window, const QRect &screen)
{
    int left = control.left();
    if (left + window.width() > screen.left() + screen.width())
        left = screen.left() + screen.width() - window.width();
    int top = control.top() + control.height();
    if (top + window.height() > screen.top() + screen.height())
        top = control.top() - window.height();
    return {left, top};
}

} // namespace LxKit::calendarrules
