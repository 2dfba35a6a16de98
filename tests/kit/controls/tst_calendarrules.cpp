// Tests of the calendar pop-up's rules: the month grid, clicked cells, the key table, month and
// year moves, the parts' places and the window's place next to a control.
#include "kit/controls/calendarrules.h"

#include "platform/core/datetime.h"
#include "platform/core/locale.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace LxKit::calendarrules;
using lx::date::serial;

class tst_CalendarRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy)); }

    void monthGrid_data()
    {
        QTest::addColumn<double>("date");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<int>("firstOfMonthCell");
        QTest::newRow("month starting on Monday") << serial(2004, 3, 10) << 1 << 0;
        QTest::newRow("month starting on Sunday") << serial(2004, 2, 10) << 26 << 6;
        QTest::newRow("month starting on Wednesday") << serial(2004, 9, 15) << 30 << 2;
        QTest::newRow("February of 2010 fits in four rows") << serial(2010, 2, 1) << 1 << 0;
    }
    void monthGrid()
    {
        QFETCH(double, date);
        QFETCH(int, firstDay);
        QFETCH(int, firstOfMonthCell);
        const QList<DayCell> cells = LxKit::calendarrules::monthGrid(date, serial(2004, 9, 15));
        QCOMPARE(cells.size(), 42);
        QCOMPARE(cells.at(0).day, firstDay);
        QCOMPARE(lx::date::weekday(cells.at(0).date, lx::date::Monday), 1);
        QCOMPARE(cells.at(firstOfMonthCell).day, 1);
        QVERIFY(cells.at(firstOfMonthCell).inMonth);
        for (int i = 0; i < firstOfMonthCell; ++i)
            QVERIFY2(!cells.at(i).inMonth, qPrintable(QString::number(i)));
        for (int i = 1; i < 42; ++i)
            QCOMPARE(cells.at(i).date, cells.at(i - 1).date + 1);
        int selected = 0;
        for (const DayCell &c : cells)
            selected += c.selected ? 1 : 0;
        QCOMPARE(selected, 1);
    }

    void todayAndZeroDate()
    {
        const double today = serial(2004, 9, 15) + 0.75;  // with a time of day
        const QList<DayCell> cells = LxKit::calendarrules::monthGrid(0, today);
        int todayCell = -1;
        for (int i = 0; i < 42; ++i)
            if (cells.at(i).today)
                todayCell = i;
        QCOMPARE(todayCell, 16);  // 1 September 2004 is a Wednesday: cell 2, the 15th cell 16
        QVERIFY(cells.at(16).selected);
        const QList<DayCell> other = LxKit::calendarrules::monthGrid(serial(2001, 1, 1), today);
        for (const DayCell &c : other)
            QVERIFY(!c.today);
    }

    void cellDate_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("day");
        QTest::addColumn<double>("expected");
        QTest::newRow("gray 30 in first row is previous month") << 2 << 30 << serial(2004, 8, 30);
        QTest::newRow("gray 31 in second row") << 8 << 31 << serial(2004, 8, 31);
        QTest::newRow("14 in first rows is this month") << 13 << 14 << serial(2004, 9, 14);
        QTest::newRow("day of the month") << 20 << 19 << serial(2004, 9, 19);
        QTest::newRow("low number in last rows is next month") << 40 << 10 << serial(2004, 10, 10);
        QTest::newRow("high number in last rows is this month") << 30 << 29 << serial(2004, 9, 29);
    }
    void cellDate()
    {
        QFETCH(int, index);
        QFETCH(int, day);
        QFETCH(double, expected);
        QCOMPARE(LxKit::calendarrules::cellDate(index, day, serial(2004, 9, 15)), expected);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("other");
        QTest::addColumn<double>("date");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("state");
        const double d = serial(2004, 2, 15);
        QTest::newRow("enter accepts") << int(Qt::Key_Return) << false << false << d << true << d << StateAccepted;
        QTest::newRow("keypad enter accepts") << int(Qt::Key_Enter) << false << false << d << true << d << StateAccepted;
        QTest::newRow("ctrl enter ignored") << int(Qt::Key_Return) << true << false << d << false << d << StateOpen;
        QTest::newRow("esc cancels") << int(Qt::Key_Escape) << false << false << d << true << d << StateCancelled;
        QTest::newRow("end: last of February 2004") << int(Qt::Key_End) << false << false << d << true << serial(2004, 2, 29) << StateOpen;
        QTest::newRow("home: first of month") << int(Qt::Key_Home) << true << false << d << true << serial(2004, 2, 1) << StateOpen;
        QTest::newRow("ctrl page down keeps day where it can") << int(Qt::Key_PageDown) << true << false << serial(2004, 2, 29) << true << serial(2005, 2, 28) << StateOpen;
        QTest::newRow("page up one month") << int(Qt::Key_PageUp) << false << false << serial(2004, 3, 31) << true << serial(2004, 2, 29) << StateOpen;
        QTest::newRow("page down over the year") << int(Qt::Key_PageDown) << false << false << serial(2004, 12, 5) << true << serial(2005, 1, 5) << StateOpen;
        QTest::newRow("ctrl page up one year") << int(Qt::Key_PageUp) << true << false << d << true << serial(2003, 2, 15) << StateOpen;
        QTest::newRow("left one day") << int(Qt::Key_Left) << false << false << serial(2004, 3, 1) << true << serial(2004, 2, 29) << StateOpen;
        QTest::newRow("right one day") << int(Qt::Key_Right) << true << false << d << true << serial(2004, 2, 16) << StateOpen;
        QTest::newRow("up one week") << int(Qt::Key_Up) << false << false << d << true << serial(2004, 2, 8) << StateOpen;
        QTest::newRow("down one week") << int(Qt::Key_Down) << false << false << d << true << serial(2004, 2, 22) << StateOpen;
        QTest::newRow("shift arrow ignored") << int(Qt::Key_Left) << false << true << d << false << d << StateOpen;
        QTest::newRow("letter ignored") << int(Qt::Key_A) << false << false << d << false << d << StateOpen;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, ctrl);
        QFETCH(bool, other);
        QFETCH(double, date);
        QFETCH(bool, handled);
        QFETCH(double, expected);
        QFETCH(int, state);
        const KeyResult r = calendarKey(key, ctrl, other, date);
        QCOMPARE(r.handled, handled);
        QCOMPARE(r.date, expected);
        QCOMPARE(r.state, state);
    }

    void parts()
    {
        QCOMPARE(weekRect(0), QRect(45, 300, 360, 210));
        QCOMPARE(weekRect(1).left(), 45 + 360 + 15);
        QCOMPARE(dayRect(0), QRect(45, 600, 360, 210));
        QCOMPARE(dayRect(7).top(), 600 + 210 + 15);
        QCOMPARE(dayRect(41), QRect(45 + 6 * 375, 600 + 5 * 225, 360, 210));
        QVERIFY(dayRect(41).right() < WindowWidth);
        QVERIFY(dayRect(41).bottom() < todayRect().top());
        QCOMPARE(todayFrame(8), QRect(dayRect(8).left() - 15, dayRect(8).top() - 15, 390, 240));
        QCOMPARE(moveRect(2).left(), 2160);
    }

    void texts()
    {
        QCOMPARE(weekInitials(), (QStringList{u"L"_s, u"M"_s, u"M"_s, u"G"_s, u"V"_s, u"S"_s, u"D"_s}));
        QCOMPARE(monthTitle(serial(2004, 9, 15)), u"settembre 2004"_s);
        QCOMPARE(todayText(serial(2004, 9, 5) + 0.5), u"Oggi: 05/09/2004"_s);
    }

    void popupPlace_data()
    {
        QTest::addColumn<QRect>("control");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("below the control at its left") << QRect(1000, 1000, 2000, 300) << QPoint(1000, 1300);
        QTest::newRow("near the right edge: aligned to it") << QRect(14000, 1000, 2000, 300) << QPoint(14400 - 2700, 1300);
        QTest::newRow("near the bottom: above the control") << QRect(1000, 10000, 2000, 300) << QPoint(1000, 10000 - 2280);
        QTest::newRow("bottom-right corner") << QRect(13000, 10400, 1400, 400) << QPoint(14400 - 2700, 10400 - 2280);
    }
    void popupPlace()
    {
        QFETCH(QRect, control);
        QFETCH(QPoint, expected);
        QCOMPARE(LxKit::calendarrules::popupPlace(control, QSize(WindowWidth, WindowHeight), QRect(0, 0, 14400, 10800)),
                 expected);
    }
};

QTEST_GUILESS_MAIN(tst_CalendarRules)
#include "tst_calendarrules.moc"
