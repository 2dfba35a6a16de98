// Tests of the ulxPattern control: property rules, the picture's place and scale, persistence in
// the property bag (keys, order, defaults), the hatch preview and the section drawing.
#include "kit/layers/pictstrati.h"
#include "kit/layers/ulxpattern.h"

#include "platform/core/error.h"
#include "platform/gfx/olecolor.h"
#include "platform/gfx/picturebox.h"
#include "platform/host/propertybag.h"

#include <QFrame>
#include <QtTest>

using namespace Qt::StringLiterals;
using LxKit::ulxPattern;
using lx::gfx::rgb;

// Qt Test class for ulxPattern: each private slot is one test case, and a slot ending in _data
// supplies the rows for the slot of the same name.
class tst_UlxPattern : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults()
    {
        // A fresh control is checked against its stored defaults: scale 3000 with no margin,
        // border style 1, vertical bands, no numbers, and a picture box that already exists at
        // construction.
        ulxPattern p;
        QCOMPARE(p.BackColor(), 0x80000005u);
        QCOMPARE(p.BorderStyle(), qint16(1));
        QCOMPARE(p.ScaleSize(), 3000.0f);
        QCOMPARE(p.ScaleBorder(), 0.0f);
        QVERIFY(p.Vertical());
        QVERIFY(!p.Numbers());
        QVERIFY(p.PictureBox() != nullptr);
    }

    void propertyRules_data()
    {
        QTest::addColumn<int>("borderIn");
        QTest::addColumn<int>("borderOut");
        QTest::addColumn<float>("sizeIn");
        QTest::addColumn<float>("sizeOut");
        QTest::addColumn<float>("marginIn");
        QTest::addColumn<float>("marginOut");
        // The rows trace the setter rules: border style is the absolute value modulo 2 (3 gives 1,
        // 2 gives 0, -1 gives 1), negative size and margin become positive, and a size of 0 or
        // 1e-9 is raised to 0.00001.
        QTest::newRow("plain values") << 0 << 0 << 500.0f << 500.0f << 50.0f << 50.0f;
        QTest::newRow("border style modulo 2") << 3 << 1 << 1.0f << 1.0f << 0.0f << 0.0f;
        QTest::newRow("border style 2 is 0") << 2 << 0 << 1.0f << 1.0f << 0.0f << 0.0f;
        QTest::newRow("negative values absolute") << -1 << 1 << -500.0f << 500.0f << -50.0f << 50.0f;
        QTest::newRow("size 0 is 0.00001") << 1 << 1 << 0.0f << 0.00001f << 0.0f << 0.0f;
        QTest::newRow("tiny size raised") << 1 << 1 << 1e-9f << 0.00001f << 0.0f << 0.0f;
    }
    void propertyRules()
    {
        QFETCH(int, borderIn);
        QFETCH(int, borderOut);
        QFETCH(float, sizeIn);
        QFETCH(float, sizeOut);
        QFETCH(float, marginIn);
        QFETCH(float, marginOut);
        ulxPattern p;
        p.resize(200, 120);
        p.setBorderStyle(qint16(borderIn));
        p.setScaleSize(sizeIn);
        p.setScaleBorder(marginIn);
        QCOMPARE(p.BorderStyle(), qint16(borderOut));
        QCOMPARE(p.ScaleSize(), sizeOut);
        QCOMPARE(p.ScaleBorder(), marginOut);
        // The picture's logical square runs from -border to size + border.
        const lx::gfx::Surface &s = p.PictureBox()->surface();
        QCOMPARE(s.ScaleLeft(), -double(marginOut));
        QCOMPARE(s.ScaleTop(), -double(marginOut));
        // The extent is compared with a tolerance because it is computed in double from float
        // inputs; e.g. size 500 and margin 50 give 500 + 2 × 50 = 600.
        QVERIFY(std::fabs(s.ScaleWidth() - (double(sizeOut) + 2 * double(marginOut))) < 1e-6);
        QVERIFY(std::fabs(s.ScaleHeight() - (double(sizeOut) + 2 * double(marginOut))) < 1e-6);
    }

    void pictureIsTheTopLeftSquare_data()
    {
        QTest::addColumn<QSize>("control");
        QTest::addColumn<int>("border");
        QTest::addColumn<int>("side");
        // The side is the shorter dimension of the control: 300×200 gives 200 and 150×400 gives
        // 150; a sunken border moves the picture to (2, 2) and takes 4 pixels, 200 - 4 = 196.
        QTest::newRow("wide, no border") << QSize(300, 200) << 0 << 200;
        QTest::newRow("tall, no border") << QSize(150, 400) << 0 << 150;
        QTest::newRow("wide, sunken border") << QSize(300, 200) << 1 << 196;
    }
    void pictureIsTheTopLeftSquare()
    {
        QFETCH(QSize, control);
        QFETCH(int, border);
        QFETCH(int, side);
        ulxPattern p;
        p.setBorderStyle(qint16(border));
        p.resize(control);
        p.show();
        // Waiting for exposure lets the layout run before the picture's size and place are read.
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QCOMPARE(p.PictureBox()->size(), QSize(side, side));
        QCOMPARE(p.PictureBox()->surface().size(), QSize(side, side));
        // mapTo gives the picture box's top-left corner in the control's own coordinates.
        const QPoint corner = p.PictureBox()->mapTo(&p, QPoint(0, 0));
        QCOMPARE(corner, border ? QPoint(2, 2) : QPoint(0, 0));
        // A resize keeps the scale of the control.
        p.setScaleSize(500);
        p.setScaleBorder(50);
        // Halving the control shrinks the picture, yet the logical scale survives: left stays -50
        // and width stays 500 + 2 × 50 = 600.
        p.resize(control / 2);
        QCOMPARE(p.PictureBox()->surface().ScaleLeft(), -50.0);
        QCOMPARE(p.PictureBox()->surface().ScaleWidth(), 600.0);
    }

    void backColorClearsAndRejectsBadColours()
    {
        ulxPattern p;
        p.resize(50, 50);
        p.setBorderStyle(0);
        // With no border the 50×50 picture fills the control, so its centre pixel shows the back
        // colour right after it is set.
        p.setBackColor(rgb(10, 20, 30));
        QCOMPARE(p.PictureBox()->surface().pixel(25, 25), rgb(10, 20, 30));
        bool raised = false;
        // The control must refuse this value by throwing lx::Error 380 and keep the colour set
        // before.
        try {
            p.setBackColor(0x80000099u);
        } catch (const lx::Error &e) {
            raised = e.Number() == 380;
        }
        QVERIFY(raised);
        QCOMPARE(p.BackColor(), rgb(10, 20, 30));
    }

    void persistence_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("written");
        // Only properties away from their default are written, so the unchanged control writes no
        // names; the changed one writes every name in the fixed order of the row.
        QTest::newRow("defaults write nothing") << false << QStringList{};
        QTest::newRow("every property, written in order") << true
            << QStringList{u"BackColor"_s, u"BorderStyle"_s, u"ScaleBorder"_s, u"ScaleSize"_s, u"Vertical"_s, u"Numbers"_s};
    }
    void persistence()
    {
        QFETCH(bool, changed);
        QFETCH(QStringList, written);
        ulxPattern p;
        if (changed) {
            p.setBackColor(rgb(1, 2, 3));
            p.setBorderStyle(0);
            p.setScaleSize(2400.5f);
            p.setScaleBorder(12.25f);
            p.setVertical(false);
            p.setNumbers(true);
        }
        lx::host::MemoryPropertyBag bag;
        p.WriteProperties(bag);
        QCOMPARE(bag.names(), written);
        // The types are checked as well as the values: vbSingle for the float scale and vbInteger
        // for the qint16 border style.
        if (changed) {
            QCOMPARE(bag.readProperty(u"ScaleSize"_s).type(), lx::vbSingle);
            QCOMPARE(bag.readProperty(u"BorderStyle"_s).type(), lx::vbInteger);
        }

        // Round trip through a file, read back through the setters.
        QTemporaryDir dir;
        // The temporary folder and the file in it are removed when dir goes out of scope at the
        // end of the test.
        lx::host::FilePropertyBag file(dir.filePath(u"form.txt"_s));
        p.WriteProperties(file);
        QVERIFY(file.save());
        lx::host::FilePropertyBag back(dir.filePath(u"form.txt"_s));
        QVERIFY(back.load());
        ulxPattern q;
        // q starts from defaults, so in the unchanged row it reads a file without entries and must
        // still equal p.
        q.ReadProperties(back);
        QCOMPARE(q.BackColor(), p.BackColor());
        QCOMPARE(q.BorderStyle(), p.BorderStyle());
        QCOMPARE(q.ScaleSize(), p.ScaleSize());
        QCOMPARE(q.ScaleBorder(), p.ScaleBorder());
        QCOMPARE(q.Vertical(), p.Vertical());
        QCOMPARE(q.Numbers(), p.Numbers());
        // Reading back also applies the scale to the picture, so its left edge is minus the
        // restored margin.
        QCOMPARE(q.PictureBox()->surface().ScaleLeft(), -double(p.ScaleBorder()));
    }

    void readsSavedTextsAndSkipsBadValues()
    {
        lx::host::MemoryPropertyBag bag;
        // Scale values saved as text are read by their leading number, point as separator.
        bag.writeProperty(u"ScaleSize"_s, lx::Variant(u"2400.5 units"_s));
        bag.writeProperty(u"ScaleBorder"_s, lx::Variant(u"-30"_s));
        bag.writeProperty(u"BorderStyle"_s, lx::Variant(std::int32_t{5}));
        bag.writeProperty(u"BackColor"_s, lx::Variant(std::int32_t(0x800000FF)));   // no such system colour
        bag.writeProperty(u"Vertical"_s, lx::Variant(false));
        ulxPattern p;
        p.ReadProperties(bag);
        // "2400.5 units" reads as 2400.5 and "-30" as 30 by the absolute rule; 5 becomes 5 mod 2 =
        // 1; the refused colour is skipped, so the default stays; Numbers is absent from the bag
        // and keeps its default.
        QCOMPARE(p.ScaleSize(), 2400.5f);
        QCOMPARE(p.ScaleBorder(), 30.0f);
        QCOMPARE(p.BorderStyle(), qint16(1));
        QCOMPARE(p.BackColor(), 0x80000005u);
        QVERIFY(!p.Vertical());
        QVERIFY(!p.Numbers());
    }

    void symbolDrawsThePreview()
    {
        // The preview always draws strips: T shows U's waves, as the section would for a strip.
        ulxPattern p;
        p.setBorderStyle(0);
        p.resize(120, 120);
        p.setScaleSize(2400);
        p.setBackColor(0xFFFFFF);
        p.setSymbol(u"T"_s);
        lx::gfx::Surface expected(120, 120);
        expected.setBackColor(0xFFFFFF);
        expected.Scale(0, 0, 2400, 2400);
        // The expected image is drawn on its own surface with the same size, colour and scale,
        // through DrawPattern with code U and the strip flag set.
        LxKit::DrawPattern(expected, u"U"_s, true, 0, 0, 2400, 2400);
        QVERIFY(p.PictureBox()->surface().image() == expected.image());
        // The centre check keeps the comparison from passing on two blank images.
        QCOMPARE(p.PictureBox()->surface().pixel(60, 60) != 0xFFFFFFu, true);
    }

    void symbolInsideTheBorder()
    {
        ulxPattern p;
        p.setBorderStyle(0);
        p.resize(100, 100);
        p.setBackColor(rgb(9, 9, 9));
        p.setScaleSize(1000);
        // The scale runs from -100 to 1100: x 500 lies inside 100..900, the grey square, while x
        // 50 lies in the margin and keeps the back colour.
        p.setScaleBorder(100);
        p.setSymbol(u"M3"_s);
        const lx::gfx::Surface &s = p.PictureBox()->surface();
        // The grey square runs from border to size - border of the -100..1100 scale.
        const QPoint in = s.toPixel(500, 500);
        const QPoint out = s.toPixel(50, 500);
        QCOMPARE(s.pixel(in.x(), in.y()), rgb(150, 150, 150));
        QCOMPARE(s.pixel(out.x(), out.y()), rgb(9, 9, 9));
    }

    void drawLayersUsesTheControlsSettings()
    {
        ulxPattern p;
        p.setBorderStyle(0);
        p.resize(200, 200);
        p.setScaleSize(500);
        p.setScaleBorder(50);
        p.setVertical(false);
        p.setNumbers(true);
        p.setBackColor(0xFFFFFF);
        QStringList codes{u"V1"_s, u"M3"_s};
        QList<double> t{100, 100};
        lx::gfx::Surface &s = p.PictureBox()->surface();
        // Recording keeps a list of the primitives drawn, so the texts and boxes DrawLayers issues
        // can be counted afterwards.
        s.setRecording(true);
        p.DrawLayers(codes, t, 1);
        // With two layers and Numbers on, the test expects one text per layer and two red filled
        // boxes.
        int texts = 0, bars = 0;
        for (const lx::gfx::Primitive &r : s.recorded()) {
            texts += r.kind == lx::gfx::Primitive::Text;
            bars += r.kind == lx::gfx::Primitive::FilledBox && r.color == rgb(255, 0, 0);
        }
        QCOMPARE(texts, 2);
        QCOMPARE(bars, 2);
        // Bands from the top: cyan above grey, centred in 500 mm (3000..7000 of 10000).
        const QPoint cyan = s.toPixel(5000, 4000);
        const QPoint grey = s.toPixel(5000, 6000);
        const QPoint empty = s.toPixel(5000, 1500);
        QCOMPARE(s.pixel(cyan.x(), cyan.y()), rgb(0, 255, 255));
        QCOMPARE(s.pixel(grey.x(), grey.y()), rgb(150, 150, 150));
        QCOMPARE(s.pixel(empty.x(), empty.y()), 0xFFFFFFu);
        // Cls wipes the drawing back to the back colour.
        p.Cls();
        QCOMPARE(s.pixel(cyan.x(), cyan.y()), 0xFFFFFFu);
    }

    void clearedWhenFirstShown()
    {
        ulxPattern p;
        p.setBorderStyle(0);
        p.resize(60, 60);
        p.setBackColor(0xFFFFFF);
        p.setSymbol(u"V1"_s);
        // setSymbol draws at once, before the control is shown for the first time.
        QCOMPARE(p.PictureBox()->surface().pixel(30, 30), rgb(0, 255, 255));
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        // The first show wipes that earlier drawing to the back colour.
        QCOMPARE(p.PictureBox()->surface().pixel(30, 30), 0xFFFFFFu);
        // Later drawings stay when the control is hidden and shown again.
        p.setSymbol(u"V1"_s);
        p.hide();
        p.show();
        QCOMPARE(p.PictureBox()->surface().pixel(30, 30), rgb(0, 255, 255));
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot.
QTEST_MAIN(tst_UlxPattern)
#include "tst_ulxpattern.moc"
