// Tests of the geometry of the command bar, the tooltip window and the slide gauge: button
// stacks, Alt keys, tip sizes and places, the slide's bar, labels, ticks and value mapping.
#include "kit/controls/panelrules.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace LxKit;

class tst_PanelRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("widest");
        QTest::addColumn<int>("captionHeight");
        QTest::addColumn<QRect>("secondButton");
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QRect>("caption");
        QTest::newRow("large, caption fits") << 1845 << 0 << 1000 << 210 << QRect(0, 360 + 870, 1845, 870)
                                             << QRect((1845 - 480) / 2, 60, 480, 480) << QRect(60, 600, 1725, 210);
        QTest::newRow("large, caption just fits") << 1845 << 0 << 1725 << 210 << QRect(0, 360 + 870, 1845, 870)
                                                  << QRect((1845 - 480) / 2, 60, 480, 480) << QRect(60, 600, 1725, 210);
        QTest::newRow("large, wide caption takes two lines") << 1845 << 0 << 1726 << 420 << QRect(0, 360 + 1080, 1845, 1080)
                                                             << QRect((1845 - 480) / 2, 60, 480, 480) << QRect(60, 600, 1725, 420);
        QTest::newRow("small buttons") << 1845 << 1 << 5000 << 210 << QRect(0, 360 + 390, 1845, 390)
                                       << QRect(60, 60, 240, 240) << QRect(360, 60, 1425, 210);
    }
    void barLayout()
    {
        QFETCH(int, width);
        QFETCH(int, type);
        QFETCH(int, widest);
        QFETCH(int, captionHeight);
        QFETCH(QRect, secondButton);
        QFETCH(QRect, icon);
        QFETCH(QRect, caption);
        const barrules::BarLayout l = barrules::barLayout(width, type, 3, widest);
        QCOMPARE(l.title, QRect(0, 0, width, 360));
        QCOMPARE(l.captionHeight, captionHeight);
        QCOMPARE(l.buttons.size(), 3);
        QCOMPARE(l.buttons.at(0).button.top(), 360);
        QCOMPARE(l.buttons.at(1).button, secondButton);
        QCOMPARE(l.buttons.at(1).icon, icon);
        QCOMPARE(l.buttons.at(1).caption, caption);
    }

    void altKey_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        const QStringList c{u"Comando&0"_s, u"&Prova di funzione"_s, u"A&pri"_s, u"&Prova due"_s};
        QTest::newRow("upper-case letter after &") << c << int('P') << 1;
        QTest::newRow("digit") << c << int('0') << 0;
        QTest::newRow("lower-case marked letter never matches") << QStringList{u"A&pri"_s} << int('P') << -1;
        QTest::newRow("no marked letter") << QStringList{u"Apri"_s} << int('A') << -1;
        QTest::newRow("ampersand at the end") << QStringList{u"Apri&"_s} << int('A') << -1;
        QTest::newRow("key above 90") << c << 112 << -1;
    }
    void altKey()
    {
        QFETCH(QStringList, captions);
        QFETCH(int, key);
        QFETCH(int, expected);
        QCOMPARE(barrules::altKeyButton(captions, key), expected);
    }

    void plainCaption()
    {
        QCOMPARE(barrules::plainCaption(u"&Prova"_s), u"Prova"_s);
        QCOMPARE(barrules::plainCaption(u"Sali && scendi"_s), u"Sali & scendi"_s);
        QCOMPARE(barrules::plainCaption(u"Fine&"_s), u"Fine"_s);
    }

    void tipLayout_data()
    {
        QTest::addColumn<QSize>("line");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<QSize>("body");
        QTest::newRow("one line, no icon") << QSize(2000, 195) << false << QRect(0, 0, 2000, 195) << QSize(2120, 255);
        QTest::newRow("with icon: text after it, at least its height") << QSize(2000, 195) << true
                                                                        << QRect(480, 0, 2000, 195) << QSize(2600, 480);
        QTest::newRow("just below the wrap width") << QSize(4799, 195) << false << QRect(0, 0, 4799, 195) << QSize(4919, 255);
        QTest::newRow("wide text wraps at 4800") << QSize(9000, 195) << false << QRect(0, 0, 4800, 585) << QSize(4920, 645);
    }
    void tipLayout()
    {
        QFETCH(QSize, line);
        QFETCH(bool, icon);
        QFETCH(QRect, label);
        QFETCH(QSize, body);
        // A wrapped label: as many lines as the one-line width needs at the wrap width.
        const auto measure = [line](int wrap) {
            if (wrap == 0)
                return line;
            const int lines = (line.width() + wrap - 1) / wrap + 1;
            return QSize(wrap, line.height() * lines);
        };
        const tiprules::TipLayout t = tiprules::tipLayout(measure, icon);
        QCOMPARE(t.label, label);
        QCOMPARE(t.body, body);
        QCOMPARE(t.icon.isEmpty(), !icon);
    }

    void tipPlace_data()
    {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("at the cursor") << QPoint(1000, 1000) << QPoint(1000, 1000);
        QTest::newRow("bottom-right corner touches the area") << QPoint(14300, 10700) << QPoint(14400 - 2120, 10200 - 500);
        QTest::newRow("right edge only") << QPoint(14000, 500) << QPoint(14400 - 2120, 500);
    }
    void tipPlace()
    {
        QFETCH(QPoint, cursor);
        QFETCH(QPoint, expected);
        QCOMPARE(tiprules::tipPlace(cursor, QSize(2120, 500), QRect(0, 0, 14400, 10200)), expected);
    }

    void slideBar_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QRect>("bar");
        QTest::newRow("horizontal: 1620 long from 90") << 0 << QRect(90, 1800 - 300, 1620, 300);
        QTest::newRow("vertical: at the right, 90 from the top") << 1 << QRect(1800 - 300 - 60, 90, 300, 1620);
    }
    void slideBar()
    {
        QFETCH(int, orientation);
        QFETCH(QRect, bar);
        QCOMPARE(sliderules::slideLayout(1800, 1800, orientation, 300, 4, 4, 300).bar, bar);
    }

    void slideLabels_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QRect>>("labels");
        QTest::newRow("vertical, from the bottom up")
            << 1 << 3 << QList<QRect>{QRect(0, 1500, 1350, 300), QRect(0, 750, 1350, 300), QRect(0, 0, 1350, 300)};
        QTest::newRow("horizontal, a row") << 0 << 3 << QList<QRect>{QRect(0, 0, 600, 300), QRect(900, 0, 600, 300), QRect(1800, 0, 600, 300)};
        QTest::newRow("one label: no division by zero") << 1 << 1 << QList<QRect>{QRect(0, 1500, 1350, 300)};
        QTest::newRow("one label horizontal") << 0 << 1 << QList<QRect>{QRect(0, 0, 1800, 300)};
        QTest::newRow("zero labels keep label 0") << 0 << 0 << QList<QRect>{QRect(0, 0, 1800, 300)};
    }
    void slideLabels()
    {
        QFETCH(int, orientation);
        QFETCH(int, count);
        QFETCH(QList<QRect>, labels);
        QCOMPARE(sliderules::slideLayout(1800, 1800, orientation, 300, count, 4, 300).labels, labels);
    }

    void slideTicks_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QLine>>("ticks");
        // Vertical bar: left 1440, top 90, height 1620: ticks from y 1650 up by (1620 - 120) / 2.
        QTest::newRow("vertical") << 1 << 3
                                  << QList<QLine>{QLine(1440, 1650, 1350, 1650), QLine(1440, 900, 1350, 900), QLine(1440, 150, 1350, 150)};
        QTest::newRow("horizontal") << 0 << 2 << QList<QLine>{QLine(150, 1500, 150, 1410), QLine(1650, 1500, 1650, 1410)};
        QTest::newRow("one tick: no division by zero") << 1 << 1 << QList<QLine>{QLine(1440, 1650, 1350, 1650)};
    }
    void slideTicks()
    {
        QFETCH(int, orientation);
        QFETCH(int, count);
        QFETCH(QList<QLine>, ticks);
        QCOMPARE(sliderules::slideLayout(1800, 1800, orientation, 300, 4, count, 300).ticks, ticks);
    }

    void slideValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("readBack");
        QTest::newRow("middle") << 20.0 << 0.0 << 40.0 << 50 << 20.0;
        QTest::newRow("above max: full bar") << 50.0 << 0.0 << 40.0 << 100 << 40.0;
        QTest::newRow("below min: empty bar") << -5.0 << 0.0 << 40.0 << 0 << 0.0;
        QTest::newRow("negative range") << -10.0 << -20.0 << 0.0 << 50 << -10.0;
        QTest::newRow("max equals min: no division") << 7.0 << 5.0 << 5.0 << 0 << 5.0;
        QTest::newRow("max below min") << 15.0 << 20.0 << 10.0 << 50 << 15.0;
    }
    void slideValue()
    {
        QFETCH(double, value);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, position);
        QFETCH(double, readBack);
        QCOMPARE(sliderules::slidePosition(value, min, max), position);
        QCOMPARE(sliderules::slideValue(position, min, max), readBack);
    }

    void labelValues()
    {
        QList<double> v;
        for (int i = 0; i < 5; ++i)
            v << sliderules::labelValue(i, 5, 0, 40);
        QCOMPARE(v, (QList<double>{0, 10, 20, 30, 40}));
        QCOMPARE(sliderules::labelValue(0, 1, 3, 9), 3.0);
    }
};

QTEST_GUILESS_MAIN(tst_PanelRules)
#include "tst_panelrules.moc"
