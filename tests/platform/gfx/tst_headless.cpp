/*
 * Runs the colour and drawing code under a core application only, because QTEST_GUILESS_MAIN
 * creates no QGuiApplication and so gives no palette and no fonts. One data-driven slot checks
 * that system colour indexes resolve to fixed RGB values. The other draws on a Surface and checks
 * that text calls measure zero and leave the picture as it was.
 */
#include "platform/gfx/olecolor.h"
#include "platform/gfx/surface.h"

#include <QTest>

using namespace lx::gfx;
using namespace Qt::StringLiterals;

// The drawing module in a process without a GUI application (the command line): system colours
// take their classic fixed values and the surface draws everything but text.
class tst_Headless : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixedSystemColors_data();
    void fixedSystemColors();
    void surfaceDrawsWithoutFonts();
};

void tst_Headless::fixedSystemColors_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("0 scroll bar") << 0 << QColor(212, 208, 200);
    QTest::newRow("5 window background") << 5 << QColor(255, 255, 255);
    QTest::newRow("8 window text") << 8 << QColor(0, 0, 0);
    QTest::newRow("13 highlight") << 13 << QColor(10, 36, 106);
    QTest::newRow("15 button face") << 15 << QColor(212, 208, 200);
    QTest::newRow("16 button shadow") << 16 << QColor(128, 128, 128);
    QTest::newRow("18 button text") << 18 << QColor(0, 0, 0);
    QTest::newRow("23 info text") << 23 << QColor(0, 0, 0);
    QTest::newRow("24 info background") << 24 << QColor(255, 255, 225);
    QTest::newRow("30 menu bar") << 30 << QColor(212, 208, 200);
}

void tst_Headless::fixedSystemColors()
{
    QFETCH(int, index);
    QFETCH(QColor, expected);

    QCOMPARE(oleColor(SystemColorFlag | quint32(index)), expected);
}

void tst_Headless::surfaceDrawsWithoutFonts()
{
    Surface s(QSize(20, 10));
    // A new surface starts in the button face colour, so this must equal the fixed RGB of row 15
    // above.
    QCOMPARE(s.pixel(0, 0), rgb(212, 208, 200));   // button face
    s.setBackColor(SystemColorFlag | WindowBackgroundColor);
    QCOMPARE(s.pixel(0, 0), 0xFFFFFFu);
    s.Line(1, 1, 8, 8, 0x0000FF, LineShape::Box);
    // OLE values are 0x00BBGGRR, so this fills blue from inside the red box outline drawn from (1,
    // 1) to (8, 8).
    QVERIFY(s.floodFill(QPoint(4, 4), 0xFF0000, 0x0000FF));
    QCOMPARE(s.pixel(4, 4), 0xFF0000u);
    s.setDrawWidth(3);
    s.Line(12, 2, 16, 2, 0x00FF00);
    // A draw width of 3 spreads the row-2 line one pixel up and one down, so row 3 is covered.
    QCOMPARE(s.pixel(14, 3), 0x00FF00u);

    // Texts measure 0 and draw nothing, without failing.
    QCOMPARE(s.TextWidth(u"abc"), 0.0);
    QCOMPARE(s.TextHeight(u"abc"), 0.0);
    const QImage before = s.image().copy();
    // ignoreMessage must come before the call that logs the warning, and its text must match
    // exactly.
    QTest::ignoreMessage(QtWarningMsg, "Print without a QGuiApplication draws nothing (no fonts)");
    s.Print(u"abc"_s);
    QTest::ignoreMessage(QtWarningMsg,
                         "drawText without a QGuiApplication draws nothing (no fonts)");
    s.drawText(QPoint(1, 1), u"abc"_s, TextFont{}, 0);
    QCOMPARE(s.image(), before);
    // A row of 20 pixels takes 60 bytes, already a multiple of four, so 10 rows give 600 bytes.
    QCOMPARE(s.rgbRows().size(), Surface::paddedRowSize(20) * 10);
}

QTEST_GUILESS_MAIN(tst_Headless)
#include "tst_headless.moc"
