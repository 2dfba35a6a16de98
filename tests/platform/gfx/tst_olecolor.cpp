/*
 * Checks the conversions between 32-bit OLE colour values and QColor under a GUI application,
 * whose palette supplies the system colours. Plain values read as 0x00BBGGRR. Values carrying
 * SystemColorFlag index a table of system colours that is looked up in the application palette at
 * each call. Other high bytes, stray middle bytes and unknown indexes give an invalid QColor and
 * fail isValidOleColor. toOle converts back and drops alpha.
 */
#include "platform/gfx/olecolor.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

using namespace lx::gfx;

// OLE colours under a running GUI application: system colours follow its palette.
class tst_OleColor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainColors_data();
    void plainColors();
    void systemColorsFollowPalette_data();
    void systemColorsFollowPalette();
    void invalidColors_data();
    void invalidColors();
    void toOleRoundTrip();
};

void tst_OleColor::plainColors_data()
{
    QTest::addColumn<quint32>("ole");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("black") << 0x000000u << QColor(0, 0, 0);
    QTest::newRow("red is the low byte") << 0x0000FFu << QColor(255, 0, 0);
    QTest::newRow("green") << 0x00FF00u << QColor(0, 255, 0);
    QTest::newRow("blue is the third byte") << 0xFF0000u << QColor(0, 0, 255);
    QTest::newRow("mixed 0x00BBGGRR") << 0x123456u << QColor(0x56, 0x34, 0x12);
    // 12632256 is 0xC0C0C0, 192 in each channel; 16777088 is 0xFFFF80, with red 0x80 in the low
    // byte.
    QTest::newRow("grid grey 12632256") << 12632256u << QColor(192, 192, 192);
    QTest::newRow("fill under the curve 16777088") << 16777088u << QColor(128, 255, 255);
    // The high byte 0x02 is accepted and ignored, while the high bytes 0x01 and 0x7F in
    // invalidColors are refused.
    QTest::newRow("palette-relative RGB reads as RGB") << 0x020000FFu << QColor(255, 0, 0);
    QTest::newRow("rgb() builds the same") << rgb(0x56, 0x34, 0x12) << QColor(0x56, 0x34, 0x12);
}

void tst_OleColor::plainColors()
{
    QFETCH(quint32, ole);
    QFETCH(QColor, expected);

    QVERIFY(isValidOleColor(ole));
    QCOMPARE(oleColor(ole), expected);
}

void tst_OleColor::systemColorsFollowPalette_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");

    const int active = QPalette::Active;
    QTest::newRow("5 window background") << 5 << active << int(QPalette::Base);
    QTest::newRow("8 window text") << 8 << active << int(QPalette::Text);
    QTest::newRow("13 highlight") << 13 << active << int(QPalette::Highlight);
    QTest::newRow("14 highlight text") << 14 << active << int(QPalette::HighlightedText);
    QTest::newRow("15 button face") << 15 << active << int(QPalette::Button);
    QTest::newRow("16 button shadow") << 16 << active << int(QPalette::Dark);
    QTest::newRow("17 grey text") << 17 << int(QPalette::Disabled) << int(QPalette::Text);
    QTest::newRow("18 button text") << 18 << active << int(QPalette::ButtonText);
    QTest::newRow("20 button highlight") << 20 << active << int(QPalette::Light);
    QTest::newRow("23 info text") << 23 << active << int(QPalette::ToolTipText);
    QTest::newRow("24 info background") << 24 << active << int(QPalette::ToolTipBase);
}

void tst_OleColor::systemColorsFollowPalette()
{
    QFETCH(int, index);
    QFETCH(int, group);
    QFETCH(int, role);

    const quint32 ole = SystemColorFlag | quint32(index);
    QVERIFY(isValidOleColor(ole));
    // oleColor always yields an opaque colour, so the palette's colour is forced to alpha 255
    // before comparing.
    QColor expected = QGuiApplication::palette().color(QPalette::ColorGroup(group),
                                                       QPalette::ColorRole(role));
    expected.setAlpha(255);
    QCOMPARE(oleColor(ole), expected);

    // A changed palette is followed at once.
    const QPalette saved = QGuiApplication::palette();
    QPalette changed = saved;
    changed.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role), QColor(1, 2, 3));
    QGuiApplication::setPalette(changed);
    // oleColor reads the palette at each call, so the new colour shows without any other step.
    QCOMPARE(oleColor(ole), QColor(1, 2, 3));
    QGuiApplication::setPalette(saved);
}

void tst_OleColor::invalidColors_data()
{
    QTest::addColumn<quint32>("ole");

    QTest::newRow("system index 25 (none)") << 0x80000019u;
    QTest::newRow("system index 31") << 0x8000001Fu;
    QTest::newRow("system index 255") << 0x800000FFu;
    // Bytes between the flag and the index make the value invalid even though the low byte 0x05 is
    // a known index.
    QTest::newRow("system flag with middle bytes") << 0x80000105u;
    QTest::newRow("palette index form") << 0x01000005u;
    QTest::newRow("high byte 0x7F") << 0x7F000000u;
    QTest::newRow("all bits (the invalid colour)") << InvalidColor;
}

void tst_OleColor::invalidColors()
{
    QFETCH(quint32, ole);

    QVERIFY(!isValidOleColor(ole));
    QVERIFY(!oleColor(ole).isValid());
}

void tst_OleColor::toOleRoundTrip()
{
    // Red 0x56, green 0x34 and blue 0x12 pack into 0x123456, with red in the low byte.
    QCOMPARE(toOle(QColor(0x56, 0x34, 0x12)), 0x123456u);
    QCOMPARE(toOle(QColor(255, 0, 0, 10)), 0x0000FFu);   // alpha is dropped
    // An invalid QColor converts to 0, black, not to InvalidColor.
    QCOMPARE(toOle(QColor()), 0u);
    // Each value survives oleColor and then toOle unchanged; 0x80FF01 has blue 0x80 in its third
    // byte and no flag, so it stays a plain colour.
    for (quint32 c : {0x000000u, 0xFFFFFFu, 0x80FF01u, 0x0A0B0Cu})
        QCOMPARE(toOle(oleColor(c)), c);
}

QTEST_MAIN(tst_OleColor)
#include "tst_olecolor.moc"
