// Tests of the section drawing and hatch patterns: the hatch table (tile sizes, backgrounds,
// orientation pairs), each code's tile drawing (pixel probes), the tiling and clipping of a
// rectangle, the placeholder, and the section layout, marking and numbering.
#include "kit/layers/pictstrati.h"

#include "platform/gfx/olecolor.h"
#include "platform/gfx/surface.h"

#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;
using LxKit::HatchSpec;
using lx::gfx::Primitive;
using lx::gfx::rgb;
using lx::gfx::Surface;

namespace {

constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Black = 0;
constexpr quint32 Back = 0x00FFEEDD;   // a picture background no hatch uses

using Probe = QPointF;   // fractions of the tile

// Whether a pixel of the colour lies within `radius` pixels of (x, y).
bool inkNear(const Surface &s, int x, int y, quint32 color, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (s.pixel(x + dx, y + dy) == color)
                return true;
    return false;
}

// Whether any non-white pixel lies within `radius` pixels of (x, y).
bool anyInkNear(const Surface &s, int x, int y, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const quint32 c = s.pixel(x + dx, y + dy);
            if (c != White && c != lx::gfx::InvalidColor)
                return true;
        }
    return false;
}

// The pixels of two surfaces are the same.
bool sameImage(const Surface &a, const Surface &b)
{
    return a.image() == b.image();
}

} // namespace

class tst_PictStrati : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hatchCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("strips");
        QTest::addColumn<QString>("bands");
        QTest::newRow("O1 P1") << u"O1"_s << u"P1"_s << u"O1"_s;
        QTest::newRow("P1 O1") << u"P1"_s << u"P1"_s << u"O1"_s;
        QTest::newRow("R S") << u"R"_s << u"S"_s << u"R"_s;
        QTest::newRow("S R") << u"S"_s << u"S"_s << u"R"_s;
        QTest::newRow("R1 S5") << u"R1"_s << u"S5"_s << u"R1"_s;
        QTest::newRow("S5 R1") << u"S5"_s << u"S5"_s << u"R1"_s;
        QTest::newRow("T U") << u"T"_s << u"U"_s << u"T"_s;
        QTest::newRow("U T") << u"U"_s << u"U"_s << u"T"_s;
        QTest::newRow("T1 U1") << u"T1"_s << u"U1"_s << u"T1"_s;
        QTest::newRow("U1 T1") << u"U1"_s << u"U1"_s << u"T1"_s;
        QTest::newRow("no partner") << u"M1"_s << u"M1"_s << u"M1"_s;
        QTest::newRow("S1 is no partner of R1") << u"S1"_s << u"S1"_s << u"S1"_s;
        QTest::newRow("codes are case-sensitive") << u"t"_s << u"t"_s << u"t"_s;
    }
    void hatchCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, strips);
        QFETCH(QString, bands);
        QCOMPARE(LxKit::hatchCode(code, true), strips);
        QCOMPARE(LxKit::hatchCode(code, false), bands);
    }

    // Tile size, first column and background of every code, for a 3000 x 2000 rectangle.
    void hatchTable_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("tileWidth");
        QTest::addColumn<double>("tileHeight");
        QTest::addColumn<double>("firstColumn");
        QTest::addColumn<qint64>("background");   // -1 none
        const auto tiles = [](const char *code, double w, double h, qint64 bg = -1, bool vertical = true) {
            QTest::newRow(code) << QString::fromLatin1(code) << vertical << int(HatchSpec::Tiles) << w << h << 0.0 << bg;
        };
        tiles("A", 300, 400);
        tiles("B", 500, 500);
        tiles("C", 400, 400);
        tiles("D", 400, 100);
        tiles("E", 300, 500);
        tiles("F", 300, 300);
        tiles("G", 500, 400);
        tiles("H", 440, 440);
        tiles("I", 600, 600);
        tiles("J", 1200, 1200);
        tiles("J1", 1600, 1600);
        tiles("K", 1500, 1500);
        tiles("K1", 500, 500);
        tiles("L", 400, 400);
        tiles("M", 600, 350);
        tiles("M1", 1800, 1800);
        tiles("M2", 1800, 1800);
        tiles("N", 900, 900);
        tiles("O", 900, 400);
        tiles("P", 400, 900);
        tiles("Q", 300, 300);
        tiles("R", 200, 200, rgb(210, 210, 210), false);
        tiles("S", 200, 200, rgb(210, 210, 210));
        tiles("R1", 200, 200, rgb(210, 210, 255), false);
        tiles("S5", 200, 200, rgb(210, 210, 255));
        // Waves: T across a band (h = band height), U across a strip (w = strip width).
        tiles("T", 1000, 2000, rgb(255, 255, 150), false);
        tiles("T1", 1000, 2000, rgb(200, 255, 150), false);
        tiles("U", 3000, 1500, rgb(255, 255, 150));
        tiles("U1", 3000, 1500, rgb(200, 255, 150));
        tiles("V", 200, 200);
        tiles("X", 300, 300);
        tiles("Y", 450, 450);
        tiles("Z", 450, 450);
        for (const char *panel : {"S1", "S2", "S3"})
            QTest::newRow(panel) << QString::fromLatin1(panel) << false << int(HatchSpec::Tiles) << 3100.0 << 2000.0
                                 << -1550.0 << qint64(rgb(210, 210, 210));
        QTest::newRow("M3") << u"M3"_s << true << int(HatchSpec::Plain) << 0.0 << 0.0 << 0.0 << qint64(rgb(150, 150, 150));
        QTest::newRow("M4") << u"M4"_s << true << int(HatchSpec::Plain) << 0.0 << 0.0 << 0.0 << qint64(White);
        QTest::newRow("V1") << u"V1"_s << true << int(HatchSpec::Plain) << 0.0 << 0.0 << 0.0 << qint64(rgb(0, 255, 255));
        QTest::newRow("O1") << u"O1"_s << false << int(HatchSpec::Lines) << 0.0 << 0.0 << 0.0 << qint64(-1);
        QTest::newRow("P1") << u"P1"_s << true << int(HatchSpec::Lines) << 0.0 << 0.0 << 0.0 << qint64(-1);
        QTest::newRow("unknown") << u"W7"_s << true << int(HatchSpec::Placeholder) << 3000.0 << 2000.0 << 0.0 << qint64(-1);
        QTest::newRow("empty") << QString() << true << int(HatchSpec::Placeholder) << 3000.0 << 2000.0 << 0.0 << qint64(-1);
    }
    void hatchTable()
    {
        QFETCH(QString, code);
        QFETCH(bool, vertical);
        QFETCH(int, kind);
        QFETCH(double, tileWidth);
        QFETCH(double, tileHeight);
        QFETCH(double, firstColumn);
        QFETCH(qint64, background);
        const HatchSpec s = LxKit::hatchSpec(code, vertical, 3000, 2000);
        QCOMPARE(s.code, code);
        QCOMPARE(int(s.kind), kind);
        QCOMPARE(s.tileWidth, tileWidth);
        QCOMPARE(s.tileHeight, tileHeight);
        QCOMPARE(s.firstColumn, firstColumn);
        QCOMPARE(s.background.has_value(), background >= 0);
        if (background >= 0)
            QCOMPARE(qint64(*s.background), background);
    }

    void waveTileSizes()
    {
        // A thin layer still gets waves of at least 50 units; halves round to even.
        QCOMPARE(LxKit::hatchSpec(u"T"_s, false, 10000, 20).tileHeight, 50.0);
        QCOMPARE(LxKit::hatchSpec(u"T"_s, false, 10000, 20).tileWidth, 25.0);
        QCOMPARE(LxKit::hatchSpec(u"U"_s, true, 30, 10000).tileWidth, 50.0);
        QCOMPARE(LxKit::hatchSpec(u"U"_s, true, 101, 10000).tileHeight, 50.0);
        QCOMPARE(LxKit::hatchSpec(u"U"_s, true, 103, 10000).tileHeight, 52.0);
        // The preview draws strips: a T code shows the U hatch.
        QCOMPARE(LxKit::hatchSpec(u"T"_s, true, 2400, 2400).code, u"U"_s);
        QCOMPARE(LxKit::hatchSpec(u"T"_s, true, 2400, 2400).tileHeight, 1200.0);
    }

    // Each tile drawing puts ink where the table says and leaves its gaps alone. Tiles are drawn
    // at (10, 10) on a pixel-scaled picture, 240 x 240 pixels unless the code uses absolute units.
    void tileInk_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QSizeF>("tile");
        QTest::addColumn<QList<Probe>>("ink");
        QTest::addColumn<quint32>("color");   // White: any colour but white
        QTest::addColumn<QList<Probe>>("gaps");
        const QSizeF sq(240, 240);
        QTest::newRow("A strokes") << u"A"_s << QSizeF(300, 400) << QList<Probe>{{200.0 / 300, 200.0 / 400}, {20.0 / 300, 10.0 / 400}} << White << QList<Probe>{{100.0 / 300, 300.0 / 400}};
        QTest::newRow("B gravel") << u"B"_s << sq << QList<Probe>{{2.0 / 15, 7.0 / 15}, {8.5 / 15, 1.0 / 15}} << Black << QList<Probe>{{0.5, 0.5}};
        QTest::newRow("C triangle") << u"C"_s << sq << QList<Probe>{{0.5, 0.15}, {0.325, 0.5}} << Black << QList<Probe>{{0.5, 0.5}, {0.1, 0.9}};
        QTest::newRow("D courses") << u"D"_s << sq << QList<Probe>{{0, 0.5}, {0.5, 1}} << Black << QList<Probe>{{0.5, 0.5}};
        QTest::newRow("E crosses") << u"E"_s << sq << QList<Probe>{{0.5, 0.5}, {0.5, 0}, {0.25, 0.25}} << Black << QList<Probe>{{0.5, 0.25}};
        QTest::newRow("F joints") << u"F"_s << sq << QList<Probe>{{1, 0.25}, {0.75, 0.5}, {0.5, 0.75}, {0.25, 1}} << Black << QList<Probe>{{0.25, 0.25}};
        QTest::newRow("G slopes") << u"G"_s << sq << QList<Probe>{{0.5, 0.625}, {0.5, 0.3125}, {0.5, 0.95}} << Black << QList<Probe>{{0.5, 0.8}};
        QTest::newRow("H hexagon") << u"H"_s << sq << QList<Probe>{{0.5, 1.0 / 12}, {0.5, 11.0 / 12}, {1.0 / 22, 0.5}} << Black << QList<Probe>{{0.5, 0.5}};
        QTest::newRow("I stones") << u"I"_s << sq << QList<Probe>{{0.3, 0.2}, {0.4, 0.5}, {1, 0.5}} << Black << QList<Probe>{{0.1, 0.1}};
        QTest::newRow("J grain") << u"J"_s << sq << QList<Probe>{{0.5, 1.5 / 32}, {0.5, 7.5 / 32}, {0.5, 1}} << Black << QList<Probe>{{0.5, 4.0 / 32}};
        QTest::newRow("J1 grain turned") << u"J1"_s << sq << QList<Probe>{{1.5 / 32, 0.5}, {7.5 / 32, 0.5}, {1, 0.5}} << Black << QList<Probe>{{4.0 / 32, 0.5}};
        QTest::newRow("K dotted") << u"K"_s << sq << QList<Probe>{{0.5, 0.5}, {0.75, 0.25}} << Black << QList<Probe>{{0.5, 0.2}};
        QTest::newRow("K1 ticks") << u"K1"_s << QSizeF(500, 500) << QList<Probe>{{0.5, 0.5}, {485.0 / 500, 235.0 / 500}, {265.0 / 500, 485.0 / 500}} << Black << QList<Probe>{{0.5, 0.2}};
        QTest::newRow("L square") << u"L"_s << sq << QList<Probe>{{0.5, 0.15}, {0.85, 0.5}} << Black << QList<Probe>{{0.5, 0.5}, {0.05, 0.05}};
        QTest::newRow("M soil") << u"M"_s << sq << QList<Probe>{{0.5, 0.5}, {0.1, 0}, {0.25, 0.25}} << Black << QList<Probe>{{0.5, 0.2}};
        QTest::newRow("M1 brick colour") << u"M1"_s << sq << QList<Probe>{{0.5, 0.25}, {0.5, 0.75}} << rgb(252, 180, 119) << QList<Probe>{};
        QTest::newRow("M1 joints") << u"M1"_s << sq << QList<Probe>{{0.5, 0.5}, {0.25, 0.25}, {0.75, 0.75}} << Black << QList<Probe>{};
        QTest::newRow("M2 block colour") << u"M2"_s << sq << QList<Probe>{{0.5, 0.25}} << rgb(200, 200, 200) << QList<Probe>{};
        QTest::newRow("N rubble") << u"N"_s << sq << QList<Probe>{{0.35, 0.3}, {0.55, 0.6}} << Black << QList<Probe>{{0.45, 0.65}};
        QTest::newRow("O hollow blocks") << u"O"_s << sq << QList<Probe>{{2.0 / 7, 1.0 / 3}, {5.0 / 7, 2.0 / 3}, {0.5, 0}} << Black << QList<Probe>{{0.5, 0.5}, {2.0 / 7, 0.5}};
        QTest::newRow("P hollow blocks") << u"P"_s << sq << QList<Probe>{{1.0 / 3, 2.0 / 7}, {2.0 / 3, 5.0 / 7}, {0, 0.5}} << Black << QList<Probe>{{0.5, 0.5}, {0.5, 2.0 / 7}};
        QTest::newRow("Q corner") << u"Q"_s << sq << QList<Probe>{{0, 0.5}, {0.5, 0}} << Black << QList<Probe>{{0.5, 0.5}};
        QTest::newRow("R vertical stripe") << u"R"_s << sq << QList<Probe>{{0.75, 0.5}} << Black << QList<Probe>{{0.25, 0.5}};
        QTest::newRow("S horizontal stripe") << u"S"_s << sq << QList<Probe>{{0.5, 0.75}} << Black << QList<Probe>{{0.5, 0.25}};
        QTest::newRow("R1 blue stripe") << u"R1"_s << sq << QList<Probe>{{0.75, 0.5}} << rgb(0, 0, 255) << QList<Probe>{{0.25, 0.5}};
        QTest::newRow("S5 blue stripe") << u"S5"_s << sq << QList<Probe>{{0.5, 0.75}} << rgb(0, 0, 255) << QList<Probe>{{0.5, 0.25}};
        const double b = 0.19, c = 1.5 * 0.19;
        QTest::newRow("U wave") << u"U"_s << sq << QList<Probe>{{c * (1 - std::cos(1.0)), b * std::sin(1.0)}, {1 - c + c * std::cos(0.1), 0.5 + b * std::sin(0.1)}, {0, 1}} << Black << QList<Probe>{{0.3, 0.3}};
        QTest::newRow("T wave") << u"T"_s << sq << QList<Probe>{{b * std::sin(1.0), c * (1 - std::cos(1.0))}, {0.5 + b * std::sin(0.1), 1 - c + c * std::cos(0.1)}, {1, 0}} << Black << QList<Probe>{{0.3, 0.3}};
        QTest::newRow("V diagonal") << u"V"_s << sq << QList<Probe>{{0.5, 0.5}, {0.2, 0.8}} << Black << QList<Probe>{{0.25, 0.25}};
        QTest::newRow("X diagonals") << u"X"_s << sq << QList<Probe>{{0.5, 0.5}, {0.2, 0.2}, {0.2, 0.8}} << Black << QList<Probe>{{0.5, 0.2}};
        QTest::newRow("Y cork colour") << u"Y"_s << sq << QList<Probe>{{2.5 / 9, 2.5 / 9}, {7.0 / 9, 7.0 / 9}, {1.0 / 9, 6.5 / 9}} << rgb(105, 105, 0) << QList<Probe>{{7.0 / 9, 3.5 / 9}};
        QTest::newRow("Z polyurethane") << u"Z"_s << sq << QList<Probe>{{6.5 / 9, 2.5 / 9}, {2.0 / 9, 7.0 / 9}, {7.0 / 9, 5.5 / 9}} << Black << QList<Probe>{{2.0 / 9, 5.0 / 9}};
        QTest::newRow("S1 panel outline") << u"S1"_s << sq << QList<Probe>{{6.0 / 16, 0.8}, {8.0 / 16, 0.25}, {0.5, 0.5}, {0.5, 0}} << rgb(155, 0, 0) << QList<Probe>{};
        QTest::newRow("S1 panel body white") << u"S1"_s << sq << QList<Probe>{} << White << QList<Probe>{{5.0 / 16, 0.75}, {7.0 / 16, 0.125}};
        QTest::newRow("S2 panel outline") << u"S2"_s << sq << QList<Probe>{{8.0 / 16, 1.0 / 6}, {0.5, 2.0 / 3}, {2.0 / 16, 0.5}} << rgb(155, 0, 0) << QList<Probe>{};
        QTest::newRow("S3 panel outline") << u"S3"_s << sq << QList<Probe>{{0.5, 0.75}, {8.0 / 16, 0.125}, {2.0 / 16, 0.5}} << rgb(155, 0, 0) << QList<Probe>{};
        QTest::newRow("placeholder box") << u"W7"_s << sq << QList<Probe>{{0.9, 0.5}, {0.1, 0.9}} << rgb(255, 200, 200) << QList<Probe>{};
        QTest::newRow("placeholder outline") << u"W7"_s << sq << QList<Probe>{{0, 0.5}, {1, 0.5}, {0.5, 0}} << rgb(150, 150, 150) << QList<Probe>{};
        QTest::newRow("empty code placeholder") << QString() << sq << QList<Probe>{{0.9, 0.5}} << rgb(255, 200, 200) << QList<Probe>{};
    }
    void tileInk()
    {
        QFETCH(QString, code);
        QFETCH(QSizeF, tile);
        QFETCH(QList<Probe>, ink);
        QFETCH(quint32, color);
        QFETCH(QList<Probe>, gaps);
        Surface s(int(tile.width()) + 20, int(tile.height()) + 20);
        s.setBackColor(White);
        s.setForeColor(Black);   // as the section sets it before each layer
        LxKit::DrawTile(s, code, 10, 10, tile.width(), tile.height());
        for (const Probe &p : ink) {
            const int x = int(std::lround(10 + p.x() * tile.width()));
            const int y = int(std::lround(10 + p.y() * tile.height()));
            const bool found = color == White ? anyInkNear(s, x, y, 2) : inkNear(s, x, y, color, 2);
            QVERIFY2(found, qPrintable(u"no ink at (%1, %2) of %3"_s.arg(p.x()).arg(p.y()).arg(code)));
        }
        for (const Probe &p : gaps) {
            const int x = int(std::lround(10 + p.x() * tile.width()));
            const int y = int(std::lround(10 + p.y() * tile.height()));
            QVERIFY2(!anyInkNear(s, x, y, 2), qPrintable(u"ink in the gap at (%1, %2) of %3"_s.arg(p.x()).arg(p.y()).arg(code)));
        }
        // Tiles leave the pen black, one pixel wide and solid.
        QCOMPARE(s.ForeColor(), Black);
        QCOMPARE(s.DrawWidth(), 1);
        QCOMPARE(s.DrawStyle(), int(lx::gfx::vbSolid));
    }

    void placeholderLetters_data()
    {
        QTest::addColumn<QSize>("tile");
        QTest::addColumn<bool>("across");
        QTest::newRow("wider than high: one line") << QSize(400, 120) << true;
        QTest::newRow("square: a column") << QSize(200, 200) << false;
        QTest::newRow("higher than wide: a column") << QSize(120, 400) << false;
    }
    void placeholderLetters()
    {
        QFETCH(QSize, tile);
        QFETCH(bool, across);
        Surface s(tile.width() + 20, tile.height() + 20);
        s.setBackColor(White);
        s.setFontSize(12);
        s.setFontName(u"Courier New"_s);
        s.setRecording(true);
        LxKit::DrawTile(s, u"??"_s, 10, 10, tile.width(), tile.height());
        QList<Primitive> texts;
        for (const Primitive &p : s.recorded())
            if (p.kind == Primitive::Text)
                texts << p;
        QCOMPARE(texts.size(), 7);
        QString letters;
        static const int steps[] = {1, 3, 9, 11, 13, 15, 17};
        for (int i = 0; i < 7; ++i) {
            const Primitive &t = texts.at(i);
            letters += t.text;
            QCOMPARE(t.color, rgb(50, 50, 50));
            QCOMPARE(t.fontSize, 8.0);
            const QPointF at = t.logical.first();
            if (across) {
                QCOMPARE(at.x(), 10 + tile.width() / 20.0 * steps[i]);
                QCOMPARE(at.y(), 10 + tile.height() / 3.0);
            } else {
                QCOMPARE(at.x(), 10 + 2.0 * tile.width() / 5);
                QCOMPARE(at.y(), 10 + tile.height() / 20.0 * steps[i]);
            }
        }
        QCOMPARE(letters, u"N0IMAGE"_s);
        // The dark letters are on the picture, and the font comes back as it was.
        bool dark = false;
        for (int y = 0; y < s.height() && !dark; ++y)
            for (int x = 0; x < s.width() && !dark; ++x)
                dark = s.pixel(x, y) == rgb(50, 50, 50);
        QVERIFY(dark);
        QCOMPARE(s.FontSize(), 12.0);
        QCOMPARE(s.ForeColor(), Black);
    }

    // A rectangle is tiled from its corner with the table's tile size, background first, and the
    // areas right of and below it are cleared to the picture's background.
    void patternTiles_data()
    {
        hatchTable_data();
    }
    void patternTiles()
    {
        QFETCH(QString, code);
        QFETCH(bool, vertical);
        QFETCH(int, kind);
        QFETCH(double, tileWidth);
        QFETCH(double, tileHeight);
        QFETCH(double, firstColumn);
        QFETCH(qint64, background);
        const double x = 500, y = 700, w = 3000, h = 2000;
        const auto prepare = [](Surface &s) {
            s.setBackColor(Back);
            s.Scale(0, 0, 8000, 8000);
            // Something right of, below and left of the rectangle.
            s.Line(0, 0, 8000, 8000, rgb(1, 2, 3), lx::gfx::LineShape::FilledBox);
        };
        Surface actual(400, 400), expected(400, 400);
        prepare(actual);
        prepare(expected);
        LxKit::DrawPattern(actual, code, vertical, x, y, w, h);

        expected.Line(x, y, x + w, y + h, White, lx::gfx::LineShape::FilledBox);
        if (background >= 0)
            expected.Line(x, y, x + w, y + h, quint32(background), lx::gfx::LineShape::FilledBox);
        int tiles = 0;
        if (kind == int(HatchSpec::Tiles)) {
            for (double ty = y; ty < y + h; ty += tileHeight)
                for (double tx = x + firstColumn; tx < x + w; tx += tileWidth, ++tiles)
                    LxKit::DrawTile(expected, code, tx, ty, tileWidth, tileHeight);
        } else if (kind == int(HatchSpec::Placeholder)) {
            LxKit::DrawTile(expected, code, x, y, w, h);
            tiles = 1;
        }
        const bool panel = firstColumn != 0;
        if (panel)
            expected.setDrawWidth(2);
        expected.Line(x + w, y, x + w + 6000, y + h + 6000, Back, lx::gfx::LineShape::FilledBox);
        expected.Line(x, y + h, x + w + 6000, y + h + 6000, Back, lx::gfx::LineShape::FilledBox);
        if (panel) {
            expected.Line(x - 6000, y, x, y + h + 6000, Back, lx::gfx::LineShape::FilledBox);
            expected.setDrawWidth(1);
            expected.Line(x, y, x, y + h, Black);
        }
        if (kind != int(HatchSpec::Lines))
            QVERIFY2(sameImage(actual, expected), qPrintable(u"%1 tiles of %2"_s.arg(tiles).arg(code)));

        // Outside the rectangle: right and below cleared, left and above kept (panels clear left).
        const QPoint right = actual.toPixel(x + w + 300, y + h / 2);
        const QPoint below = actual.toPixel(x + w / 2, y + h + 300);
        const QPoint left = actual.toPixel(x - 300, y + h / 2);
        const QPoint above = actual.toPixel(x + w / 2, y - 300);
        QCOMPARE(actual.pixel(right.x(), right.y()), Back);
        QCOMPARE(actual.pixel(below.x(), below.y()), Back);
        QCOMPARE(actual.pixel(left.x(), left.y()), panel ? Back : rgb(1, 2, 3));
        QCOMPARE(actual.pixel(above.x(), above.y()), rgb(1, 2, 3));
    }

    void thickLinesAcrossTheLayer_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("downward");   // lines run down (O1) or across (P1)
        QTest::newRow("O1 in a band: lines down") << u"O1"_s << false << true;
        QTest::newRow("P1 in a band becomes O1") << u"P1"_s << false << true;
        QTest::newRow("O1 in a strip becomes P1") << u"O1"_s << true << false;
        QTest::newRow("P1 in a strip: lines across") << u"P1"_s << true << false;
    }
    void thickLinesAcrossTheLayer()
    {
        QFETCH(QString, code);
        QFETCH(bool, vertical);
        QFETCH(bool, downward);
        Surface s(400, 400);
        s.Scale(0, 0, 8000, 8000);
        s.setRecording(true);
        const double x = 1000, y = 1000, w = 4000, h = 2000;
        LxKit::DrawPattern(s, code, vertical, x, y, w, h);
        QList<Primitive> lines;
        for (const Primitive &p : s.recorded())
            if (p.kind == Primitive::Line && p.drawWidth == 4)
                lines << p;
        QCOMPARE(lines.size(), 5);
        const double fractions[] = {0.1, 0.3, 0.5, 0.7, 0.9};
        for (int i = 0; i < 5; ++i) {
            const Primitive &l = lines.at(i);
            if (downward) {
                QCOMPARE(l.logical.at(0), QPointF(x + 20 + w * fractions[i], y + 20));
                QCOMPARE(l.logical.at(1), QPointF(x + 20 + w * fractions[i], y + 20 + h));
            } else {
                QCOMPARE(l.logical.at(0), QPointF(x + 20, y + 20 + h * fractions[i]));
                QCOMPARE(l.logical.at(1), QPointF(x + 20 + w, y + 20 + h * fractions[i]));
            }
        }
        QCOMPARE(s.DrawWidth(), 1);
    }

    void orientationPairsSwap_data()
    {
        QTest::addColumn<QString>("bands");
        QTest::addColumn<QString>("strips");
        QTest::newRow("O1 P1") << u"O1"_s << u"P1"_s;
        QTest::newRow("R S") << u"R"_s << u"S"_s;
        QTest::newRow("R1 S5") << u"R1"_s << u"S5"_s;
        QTest::newRow("T U") << u"T"_s << u"U"_s;
        QTest::newRow("T1 U1") << u"T1"_s << u"U1"_s;
    }
    void orientationPairsSwap()
    {
        QFETCH(QString, bands);
        QFETCH(QString, strips);
        const auto draw = [](const QString &code, bool vertical) {
            auto s = std::make_unique<Surface>(300, 300);
            s->setBackColor(White);
            s->Scale(0, 0, 6000, 6000);
            LxKit::DrawPattern(*s, code, vertical, 200, 200, 2400, 2400);
            return s;
        };
        // Either code of a pair draws the same hatch in the same orientation ...
        QVERIFY(sameImage(*draw(bands, true), *draw(strips, true)));
        QVERIFY(sameImage(*draw(bands, false), *draw(strips, false)));
        // ... and a different one in the other orientation.
        QVERIFY(!sameImage(*draw(bands, true), *draw(bands, false)));
    }

    void unknownAndEmptyCodesDrawThePlaceholder()
    {
        const auto draw = [](const QString &code) {
            auto s = std::make_unique<Surface>(200, 200);
            s->setBackColor(White);
            s->Scale(0, 0, 4000, 4000);
            LxKit::DrawPattern(*s, code, true, 500, 500, 3000, 1000);
            return s;
        };
        const auto unknown = draw(u"Q9"_s);
        QVERIFY(sameImage(*unknown, *draw(QString())));
        QVERIFY(sameImage(*unknown, *draw(u"m4"_s)));
        const QPoint inside = unknown->toPixel(3300, 1400);
        QCOMPARE(unknown->pixel(inside.x(), inside.y()), rgb(255, 200, 200));
    }

    void sectionLayout_data()
    {
        QTest::addColumn<QList<double>>("thicknesses");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("border");
        QTest::addColumn<double>("margin");
        QTest::addColumn<double>("start");
        QTest::addColumn<QList<double>>("extents");
        QTest::addColumn<QList<bool>>("numbered");
        QTest::newRow("thinner than the size: centred")
            << QList<double>{100, 150} << 500.0 << 50.0 << 1000.0 << 2500.0 << QList<double>{2000, 3000} << QList<bool>{true, true};
        QTest::newRow("thicker than the size: full length")
            << QList<double>{300, 500} << 500.0 << 50.0 << 1000.0 << 0.0 << QList<double>{3750, 6250} << QList<bool>{true, true};
        QTest::newRow("exactly the size")
            << QList<double>{250, 250} << 500.0 << 0.0 << 0.0 << 0.0 << QList<double>{5000, 5000} << QList<bool>{true, true};
        QTest::newRow("4 % rule: thin middle layer unnumbered")
            << QList<double>{200, 10, 16.4, 173.6} << 500.0 << 50.0 << 1000.0 << 1000.0 << QList<double>{4000, 200, 328, 3472}
            << QList<bool>{true, false, true, true};
        QTest::newRow("total 0: first and last only")
            << QList<double>{0, 0, 0} << 500.0 << 50.0 << 1000.0 << 5000.0 << QList<double>{0, 0, 0} << QList<bool>{true, false, true};
        QTest::newRow("size 0 taken as 0.00001")
            << QList<double>{1} << 0.0 << 0.0 << 0.0 << 0.0 << QList<double>{10000} << QList<bool>{true};
        QTest::newRow("no finite thickness draws as 0")
            << QList<double>{qInf(), 100} << 500.0 << 50.0 << 1000.0 << 4000.0 << QList<double>{0, 2000} << QList<bool>{true, true};
    }
    void sectionLayout()
    {
        QFETCH(QList<double>, thicknesses);
        QFETCH(double, size);
        QFETCH(double, border);
        QFETCH(double, margin);
        QFETCH(double, start);
        QFETCH(QList<double>, extents);
        QFETCH(QList<bool>, numbered);
        const LxKit::SectionLayout l = LxKit::sectionLayout(thicknesses, size, border);
        QCOMPARE(l.margin, margin);
        QCOMPARE(l.start, start);
        QCOMPARE(l.extents.size(), extents.size());
        double p = start;
        for (qsizetype i = 0; i < extents.size(); ++i) {
            QVERIFY(std::fabs(l.extents[i] - extents[i]) < 1e-6);
            QVERIFY(std::fabs(l.positions[i] - p) < 1e-6);
            p += extents[i];
        }
        QVERIFY(std::fabs(l.end - p) < 1e-6);
        QCOMPARE(l.numbered, numbered);
    }

    void sectionDrawing_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("marked");
        QTest::newRow("strips, second layer marked") << true << 1;
        QTest::newRow("bands, first layer marked") << false << 0;
        QTest::newRow("strips, none marked") << true << -1;
        QTest::newRow("bands, index past the layers") << false << 3;
    }
    void sectionDrawing()
    {
        QFETCH(bool, vertical);
        QFETCH(int, marked);
        Surface s(300, 300);
        s.setBackColor(White);
        s.setRecording(true);
        // 100 + 150 mm in a 500 mm section with a 50 mm border: centred from 2500 to 7500.
        LxKit::DrawSection(s, {u"M4"_s, u"V1"_s, u"M3"_s}, {100, 150, 0}, vertical, 500, 50, false, marked);
        QCOMPARE(s.ScaleLeft(), -1000.0);
        QCOMPARE(s.ScaleTop(), -1000.0);
        QCOMPARE(s.ScaleWidth(), 12000.0);
        QCOMPARE(s.FontName(), u"Arial"_s);
        QCOMPARE(s.FontSize(), 7.0);

        QList<Primitive> bars, boxes, texts;
        for (const Primitive &p : s.recorded()) {
            if (p.kind == Primitive::FilledBox && p.color == rgb(255, 0, 0))
                bars << p;
            if (p.kind == Primitive::Box)
                boxes << p;
            if (p.kind == Primitive::Text)
                texts << p;
        }
        QVERIFY(texts.isEmpty());
        // The outline runs round the layers.
        QCOMPARE(boxes.size(), 1);
        const QList<QPointF> outline = vertical ? QList<QPointF>{{2500, 0}, {7500, 10000}}
                                                : QList<QPointF>{{0, 2500}, {10000, 7500}};
        QCOMPARE(boxes.first().logical, outline);
        if (marked < 0 || marked > 2) {
            QVERIFY(bars.isEmpty());
            return;
        }
        QCOMPARE(bars.size(), 2);
        const double p = marked == 0 ? 2500 : 4500;
        const double f = marked == 0 ? 2000 : 3000;
        if (vertical) {
            QCOMPARE(bars[0].logical, (QList<QPointF>{{p, -1000}, {p + f, 0}}));
            QCOMPARE(bars[1].logical, (QList<QPointF>{{p, 10000}, {p + f, 11000}}));
        } else {
            QCOMPARE(bars[0].logical, (QList<QPointF>{{-1000, p}, {0, p + f}}));
            QCOMPARE(bars[1].logical, (QList<QPointF>{{10000, p}, {11000, p + f}}));
        }
        // The bars are red on the picture, in the margin beside the layer.
        const QPoint at = vertical ? s.toPixel(p + f / 2, -500) : s.toPixel(-500, p + f / 2);
        QCOMPARE(s.pixel(at.x(), at.y()), rgb(255, 0, 0));
        // The layers fill their rectangles: the second is cyan, the margins beside the others not red.
        const QPoint cyan = vertical ? s.toPixel(6000, 5000) : s.toPixel(5000, 6000);
        QCOMPARE(s.pixel(cyan.x(), cyan.y()), rgb(0, 255, 255));
    }

    void sectionNumbers_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::newRow("strips") << true;
        QTest::newRow("bands") << false;
    }
    void sectionNumbers()
    {
        QFETCH(bool, vertical);
        Surface s(400, 400);
        s.setBackColor(White);
        s.setRecording(true);
        // 4 % of 400 is 16: the 10 mm layer (3) gets no number, the 20 mm (2) and the first and
        // last do, even the last at 0 mm.
        const QList<double> t = {200, 20, 10, 170, 0};
        LxKit::DrawSection(s, {u"C"_s, u"A"_s, u"M4"_s, u"K"_s, u"L"_s}, t, vertical, 500, 50, true, -1);
        QList<Primitive> texts;
        for (const Primitive &p : s.recorded())
            if (p.kind == Primitive::Text)
                texts << p;
        QStringList numbers;
        for (const Primitive &p : texts)
            numbers << p.text;
        QCOMPARE(numbers, (QStringList{u"1"_s, u"2"_s, u"4"_s, u"5"_s}));
        const LxKit::SectionLayout l = LxKit::sectionLayout(t, 500, 50);
        const int layer[] = {0, 1, 3, 4};
        for (int i = 0; i < 4; ++i) {
            const Primitive &p = texts.at(i);
            QCOMPARE(p.fontSize, 7.0);
            const double pos = l.positions[layer[i]];
            const double f = l.extents[layer[i]];
            const QPointF at = p.logical.first();
            if (vertical) {
                QCOMPARE(at.y(), 10050.0);
                const double w = s.TextWidth(p.text);
                QVERIFY(w > 0);
                QVERIFY(std::fabs(at.x() - (pos + std::max(0.0, (f - w) / 2))) < 1e-6);
            } else {
                QCOMPARE(at.x(), 10150.0);
                const double h = s.TextHeight(p.text);
                QVERIFY(h > 0);
                QVERIFY(std::fabs(at.y() - (pos + std::max(0.0, (f - h) / 2))) < 1e-6);
            }
        }
    }

    void sectionOverhangCoveredByTheNextLayer()
    {
        // Strips of bricks (M1, 1800-unit tiles) overhang their rectangle; the next layer's
        // rectangle is painted over it, and the last layer clears right of itself.
        Surface s(200, 200);
        s.setBackColor(White);
        LxKit::DrawSection(s, {u"M1"_s, u"M4"_s}, {100, 400}, true, 500, 0, false, -1);
        const QPoint inSecond = s.toPixel(4000, 5000);
        QCOMPARE(s.pixel(inSecond.x(), inSecond.y()), White);
        const QPoint inFirst = s.toPixel(1000, 2600);
        QCOMPARE(s.pixel(inFirst.x(), inFirst.y()), rgb(252, 180, 119));
    }

    void hugeRectangleDrawsOnlyWhatIsVisible()
    {
        // A rectangle far larger than the picture costs only the visible tiles, with the grid
        // still anchored at the rectangle's corner.
        Surface big(100, 100), small(100, 100);
        for (Surface *s : {&big, &small}) {
            s->setBackColor(White);
            s->Scale(0, 0, 3000, 3000);
        }
        QElapsedTimer timer;
        timer.start();
        LxKit::DrawPattern(big, u"V"_s, true, -1e9, -1e9, 3e9, 3e9);
        QVERIFY(timer.elapsed() < 20000);
        // The same grid phase over a rectangle just larger than the picture.
        LxKit::DrawPattern(small, u"V"_s, true, -1000, -1000, 5000, 5000);
        QVERIFY(sameImage(big, small));
        const QPoint onLine = big.toPixel(100, 100);   // V: (0, 1)-(1, 0) of each 200-unit tile
        QVERIFY(anyInkNear(big, onLine.x(), onLine.y(), 1));
    }
};

QTEST_MAIN(tst_PictStrati)
#include "tst_pictstrati.moc"
