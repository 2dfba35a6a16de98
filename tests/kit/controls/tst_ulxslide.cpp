// Tests of the ulxSlide gauge: Default, value clamping and reading, labels from the bottom up,
// one label or tick and Max = Min without division by zero, orientation, colour and saved
// properties (the bar's thickness, not its length).
#include "kit/controls/ulxslide.h"

#include "platform/core/locale.h"
#include "platform/gfx/olecolor.h"
#include "platform/host/propertybag.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

using namespace Qt::StringLiterals;
using LxKit::ulxSlide;

class tst_UlxSlide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy)); }

    void defaults()
    {
        ulxSlide s;
        QCOMPARE(s.Min(), 0.0);
        QCOMPARE(s.Max(), 100.0);
        QCOMPARE(s.Labels(), std::int16_t(4));
        QCOMPARE(s.Ticks(), std::int16_t(4));
        QCOMPARE(s.Orientation(), 1);
        QCOMPARE(s.BarWidth(), std::int16_t(300));
        QCOMPARE(s.ForeColor(), 0x80000002u);
        QCOMPARE(s.size(), QSize(60, 120));
        QCOMPARE(s.labelText(3), u"100"_s);
    }

    void labelsBottomUp()
    {
        ulxSlide s;
        s.Default(0, 40, 5, 5, 1);
        QStringList texts;
        QList<int> tops;
        for (std::int16_t i = 0; i < 5; ++i) {
            texts << s.labelText(i);
            tops << s.findChild<QLabel *>(u"lblSlide%1"_s.arg(i))->y();
        }
        QCOMPARE(texts, (QStringList{u"0"_s, u"10"_s, u"20"_s, u"30"_s, u"40"_s}));
        for (int i = 1; i < 5; ++i)
            QVERIFY(tops.at(i) < tops.at(i - 1));
        s.Label(2, u"20°C"_s);
        QCOMPARE(s.labelText(2), u"20°C"_s);
        s.Label(9, u"x"_s);  // out of range: nothing
    }

    void value_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("written");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("read");
        QTest::newRow("middle") << 0.0 << 40.0 << 20.0 << 50 << 20.0;
        QTest::newRow("above max: full bar") << 0.0 << 40.0 << 50.0 << 100 << 40.0;
        QTest::newRow("below min: empty bar") << 10.0 << 40.0 << 0.0 << 0 << 10.0;
        QTest::newRow("max equals min") << 5.0 << 5.0 << 7.0 << 0 << 5.0;
    }
    void value()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, written);
        QFETCH(int, position);
        QFETCH(double, read);
        ulxSlide s;
        s.Default(min, max, 4, 4, 1);
        s.setValue(written);
        QCOMPARE(s.barPosition(), position);
        QCOMPARE(s.findChild<QProgressBar *>(u"prgSlide"_s)->value(), position);
        QCOMPARE(s.Value(), read);
    }

    void oneLabelOneTick()
    {
        ulxSlide s;
        s.Default(3, 9, 1, 1, 1);
        QCOMPARE(s.Labels(), std::int16_t(1));
        QCOMPARE(s.labelText(0), u"3"_s);
        QCOMPARE(s.tickLines().size(), 1);
        s.setLabels(0);
        QCOMPARE(s.Labels(), std::int16_t(1));
    }

    void horizontal()
    {
        ulxSlide s;
        s.resize(120, 60);  // 1800 x 900 twips
        s.Default(0, 100, 3, 4, 0);
        QCOMPARE(s.findChild<QProgressBar *>(u"prgSlide"_s)->geometry(), QRect(6, 40, 108, 20));  // 1620 long from 90
        QCOMPARE(s.findChild<QProgressBar *>(u"prgSlide"_s)->orientation(), Qt::Horizontal);
        QCOMPARE(s.tickLines().size(), 4);
    }

    void barWidthSurvivesSaving_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("vertical") << 1;
        QTest::newRow("horizontal: the thickness, not the length") << 0;
    }
    void barWidthSurvivesSaving()
    {
        QFETCH(int, orientation);
        ulxSlide s;
        s.setOrientation(orientation);
        s.setBarWidth(450);
        QCOMPARE(s.BarWidth(), std::int16_t(450));
        lx::host::MemoryPropertyBag bag;
        s.WriteProperties(bag);
        ulxSlide back;
        back.ReadProperties(bag);
        QCOMPARE(back.BarWidth(), std::int16_t(450));
        QCOMPARE(back.Orientation(), orientation);
        const QRect bar = back.findChild<QProgressBar *>(u"prgSlide"_s)->geometry();
        QCOMPARE(orientation == 1 ? bar.width() : bar.height(), 30);
    }

    void savedProperties()
    {
        ulxSlide s;
        lx::host::MemoryPropertyBag empty;
        s.WriteProperties(empty);
        QCOMPARE(empty.names(), QStringList());
        s.Default(-10.5, 40.25, 6, 3, 1);
        s.setValue(10);
        s.setForeColor(0x000000FFu);
        lx::host::MemoryPropertyBag bag;
        s.WriteProperties(bag);
        QCOMPARE(bag.readText(u"Min"_s), u"-10.5"_s);
        ulxSlide back;
        back.ReadProperties(bag);
        QCOMPARE(back.Min(), -10.5);
        QCOMPARE(back.Max(), 40.25);
        QCOMPARE(back.Labels(), std::int16_t(6));
        QCOMPARE(back.Ticks(), std::int16_t(3));
        QCOMPARE(back.barPosition(), s.barPosition());
        QCOMPARE(back.ForeColor(), 0x000000FFu);
        QCOMPARE(back.findChild<QProgressBar *>(u"prgSlide"_s)->palette().color(QPalette::Highlight), QColor(Qt::red));
    }
};

QTEST_MAIN(tst_UlxSlide)
#include "tst_ulxslide.moc"
