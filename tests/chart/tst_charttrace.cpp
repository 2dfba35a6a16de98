// Free drawing on the chart in model coordinates: lines, circles, polygons and texts, checked
// by the surface's recorded geometry and a few pixels; text alignment points, rotated and
// framed texts, the cancelling on logarithmic axes and the errors for bad arguments.
#include "chart/chartmouse_p.h"
#include "chart/ulxgrafico.h"
#include "platform/core/error.h"
#include "platform/core/variant.h"
#include "platform/gfx/surface.h"
#include "platform/host/ambient.h"

#include <QApplication>
#include <QTest>

#include <functional>

using namespace LxChart;
using namespace Qt::StringLiterals;
using lx::gfx::Primitive;

namespace {

// Colours are packed with red in the low byte and blue in the third byte.
constexpr quint32 Red = 255;
constexpr quint32 Green = 0x00FF00;
constexpr quint32 Blue = 0xFF0000;

// Builds the 2 x n array that TracePolygon reads, with bounds 0..1 by 0..n-1. Row 0 holds the x
// values, row 1 the y values, and column i is vertex i. For three vertices the bounds are {0, 1}
// and {0, 2}.
lx::Variant vertices(const QList<QPointF> &list)
{
    lx::Variant a = lx::Variant::array(lx::vbVariant, {{0, 1}, {0, int(list.size()) - 1}});
    for (int i = 0; i < list.size(); ++i) {
        a.setAt({0, i}, lx::Variant(list[i].x()));
        a.setAt({1, i}, lx::Variant(list[i].y()));
    }
    return a;
}

} // namespace

class tst_ChartTrace : public QObject
{
    Q_OBJECT

private:
    // Each test gets a fresh chart from init. s points to that chart's surface and is meaningless
    // once cleanup resets m_chart.
    std::unique_ptr<ulxGrafico> m_chart;
    lx::gfx::Surface *s = nullptr;

    ulxGrafico &chart() { return *m_chart; }
    // Expected pixels come from the chart's current scale, so they follow any axis change a test
    // makes before drawing.
    QPoint pixel(double x, double y) const
    {
        return {m_chart->scale().xToPixel(x), m_chart->scale().yToPixel(y)};
    }
    // Only primitives emitted while draw runs are returned, since earlier ones are cleared. If
    // draw threw, recording would stay on, which is why the callers that expect errors catch
    // inside the lambda.
    QList<Primitive> record(const std::function<void()> &draw)
    {
        s->clearRecorded();
        s->setRecording(true);
        draw();
        s->setRecording(false);
        return s->recorded();
    }
    // This is the pen every Trace call must leave behind, whether it drew or failed: width 1,
    // solid line, transparent fill.
    void checkPenReset()
    {
        QCOMPARE(s->DrawWidth(), 1);
        QCOMPARE(s->DrawStyle(), int(lx::gfx::vbSolid));
        QCOMPARE(s->FillStyle(), int(lx::gfx::vbFSTransparent));
    }
    // Measuring changes the surface's font size as a side effect, before the text is measured at
    // that size.
    QSizeF measure(const QString &text, double size)
    {
        s->setFontSize(size);
        return {s->TextWidth(text), s->TextHeight(text)};
    }

private Q_SLOTS:
    void init()
    {
        // User mode is set before the chart is built. Redraw paints the empty chart, so image
        // comparisons start from that picture.
        lx::host::setUserMode(true);
        m_chart = std::make_unique<ulxGrafico>();
        m_chart->resize(400, 300);
        s = m_chart->hdc();
        chart().Redraw();
    }
    void cleanup()
    {
        m_chart.reset();
        lx::host::setUserMode(true);
    }

    void traceLine()
    {
        // Arguments are from (1, 1) to (9, 11), width 3, style 0. Y 11 lies above the extent
        // 0..10, so its pixel falls above the plot's top edge at 30.
        const auto drawn = record([&] { chart().TraceLine(1, 1, 9, 11, Red, 3, 0); });
        QCOMPARE(drawn.size(), 1);
        QCOMPARE(drawn[0].kind, Primitive::Line);
        // Not clipped: the end above the plot rectangle is drawn where it falls.
        QCOMPARE(drawn[0].pixels, (QList<QPoint>{pixel(1, 1), pixel(9, 11)}));
        QVERIFY(drawn[0].clip.isNull() || drawn[0].clip == QRect(0, 0, 400, 300));
        QCOMPARE(drawn[0].color, Red);
        QCOMPARE(drawn[0].drawWidth, 3);
        checkPenReset();
        const auto dashed = record([&] { chart().TraceLine(1, 2, 5, 2, Blue, 1, lx::gfx::vbDash); });
        QCOMPARE(dashed[0].drawStyle, int(lx::gfx::vbDash));
        // The pixel just right of the dashed line's start is read back to show the line itself
        // took the colour.
        QCOMPARE(s->pixel(pixel(1, 2).x() + 1, pixel(1, 2).y()), Blue);
        checkPenReset();
    }

    void traceCircle_data()
    {
        QTest::addColumn<int>("radius");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("drawn");
        // A radius of zero or less draws nothing and raises no error, whether filled or not.
        QTest::newRow("radius 0 draws nothing") << 0 << false << false;
        QTest::newRow("negative radius draws nothing") << -4 << true << false;
        QTest::newRow("outline") << 12 << false << true;
        QTest::newRow("filled") << 12 << true << true;
    }
    void traceCircle()
    {
        QFETCH(int, radius);
        QFETCH(bool, filled);
        QFETCH(bool, drawn);
        const auto rec = record([&] { chart().TraceCircle(5, 5, radius, Red, 2, 0, filled, Green); });
        QCOMPARE(rec.size(), drawn ? 1 : 0);
        if (!drawn)
            return;
        QCOMPARE(rec[0].kind, Primitive::Circle);
        QCOMPARE(rec[0].pixels.value(0), pixel(5, 5));
        QCOMPARE(rec[0].pixelRadius, radius);
        QCOMPARE(rec[0].drawWidth, 2);
        QCOMPARE(rec[0].fillStyle, filled ? int(lx::gfx::vbFSSolid) : int(lx::gfx::vbFSTransparent));
        // Three pixels down and right of the centre lie inside a radius of 12. They are Green when
        // filled; in outline they keep the white background.
        QCOMPARE(s->pixel(pixel(5, 5).x() + 3, pixel(5, 5).y() + 3), filled ? Green : 0xFFFFFFu);
        checkPenReset();
    }

    void tracePolygon()
    {
        // The outline takes the surface's foreground colour of the moment.
        s->setForeColor(Green);
        const auto rec = record([&] {
            chart().TracePolygon(vertices({{1, 1}, {4, 8}, {8, 2}}), 1, 0, true, Blue);
        });
        QCOMPARE(rec.size(), 1);
        QCOMPARE(rec[0].kind, Primitive::Polygon);
        QCOMPARE(rec[0].pixels, (QList<QPoint>{pixel(1, 1), pixel(4, 8), pixel(8, 2)}));
        QCOMPARE(rec[0].color, Green);
        QCOMPARE(rec[0].fillColor, Blue);
        // Model point (4, 4) lies inside the triangle (1, 1), (4, 8), (8, 2), so the fill colour
        // shows there.
        QCOMPARE(s->pixel(pixel(4, 4).x(), pixel(4, 4).y()), Blue);
        checkPenReset();
    }

    void badArguments_data()
    {
        // Error 9 marks a polygon argument that is not a two-dimensional array. Error 380 marks a
        // bad width, style, colour or text size. Error 5 marks an alignment outside the nine
        // positions.
        QTest::addColumn<std::function<void(ulxGrafico &)>>("call");
        QTest::addColumn<int>("error");
        QTest::newRow("polygon not an array")
            << std::function<void(ulxGrafico &)>([](ulxGrafico &c) { c.TracePolygon(lx::Variant(3)); }) << 9;
        QTest::newRow("polygon one-dimensional")
            << std::function<void(ulxGrafico &)>([](ulxGrafico &c) {
                   c.TracePolygon(lx::Variant::array(lx::vbVariant, {{0, 3}}));
               }) << 9;
        QTest::newRow("line width 0")
            << std::function<void(ulxGrafico &)>([](ulxGrafico &c) { c.TraceLine(1, 1, 2, 2, Red, 0); }) << 380;
        QTest::newRow("circle style 7")
            << std::function<void(ulxGrafico &)>([](ulxGrafico &c) { c.TraceCircle(1, 1, 5, Red, 1, 7); }) << 380;
        QTest::newRow("line bad colour")
            << std::function<void(ulxGrafico &)>([](ulxGrafico &c) { c.TraceLine(1, 1, 2, 2, 0x7F000000u); }) << 380;
        QTest::newRow("text alignment 9")
            << std::function<void(ulxGrafico &)>([](ulxGrafico &c) { c.TraceText(u"a"_s, 5, 5, 0, 0, 10, {}, 9); }) << 5;
        QTest::newRow("text alignment -1")
            << std::function<void(ulxGrafico &)>([](ulxGrafico &c) { c.TraceText(u"a"_s, 5, 5, 0, 0, 10, {}, -1); }) << 5;
        QTest::newRow("text size 0")
            << std::function<void(ulxGrafico &)>([](ulxGrafico &c) { c.TraceText(u"a"_s, 5, 5, 0, 0, 0); }) << 380;
    }
    void badArguments()
    {
        QFETCH(std::function<void(ulxGrafico &)>, call);
        QFETCH(int, error);
        // The image and font are taken before the call, so the checks after it show a rejected
        // call draws and records nothing. The font is unchanged and the pen is reset, which means
        // the arguments are checked before anything is touched.
        const QImage before = s->image().copy();
        const QString font = s->FontName();
        int raised = 0;
        const auto rec = record([&] {
            try {
                call(chart());
            } catch (const lx::Error &e) {
                raised = e.Number();
            }
        });
        QCOMPARE(raised, error);
        QVERIFY(rec.isEmpty());
        QCOMPARE(s->image(), before);
        QCOMPARE(s->FontName(), font);
        checkPenReset();
    }

    void logAxisCancels_data()
    {
        QTest::addColumn<std::function<void(ulxGrafico &)>>("call");
        using F = std::function<void(ulxGrafico &)>;
        QTest::newRow("line x 0") << F([](ulxGrafico &c) { c.TraceLine(0, 1, 5, 5, Red); });
        QTest::newRow("line end negative") << F([](ulxGrafico &c) { c.TraceLine(1, 1, -5, 5, Red); });
        QTest::newRow("circle") << F([](ulxGrafico &c) { c.TraceCircle(0, 5, 10, Red); });
        QTest::newRow("polygon, one vertex")
            << F([](ulxGrafico &c) { c.TracePolygon(vertices({{1, 1}, {0, 8}, {8, 2}})); });
        QTest::newRow("text framed") << F([](ulxGrafico &c) { c.TraceText(u"a"_s, -1, 5, 0, 0, 10, {}, 4, true); });
    }
    void logAxisCancels()
    {
        QFETCH(std::function<void(ulxGrafico &)>, call);
        // Both the scale start and the grid minimum are made positive before X turns logarithmic,
        // so the scale stays valid. Redraw then gives the log picture as the baseline.
        chart().setStartX(1);
        chart().setMinGridX(1);
        chart().setLogAxisX(true);
        chart().Redraw();
        QVERIFY(chart().scale().valid);
        const QImage before = s->image().copy();
        // Any non-positive x among a shape's points cancels the whole shape silently. No try block
        // is needed, since a throw would fail the test.
        const auto rec = record([&] { call(chart()); });
        QVERIFY(rec.isEmpty());
        QCOMPARE(s->image(), before);
        // The same calls with positive coordinates draw on the logarithmic axis.
        const auto drawn = record([&] { chart().TraceLine(1, 1, 10, 5, Red); });
        QCOMPARE(drawn.size(), 1);
        QCOMPARE(drawn[0].pixels, (QList<QPoint>{pixel(1, 1), pixel(10, 5)}));
    }

    void textAlignment_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<QPointF>("fromAnchor");   // times (w, h) from the anchor to the top left
        QTest::newRow("left top") << int(ealLeftTop) << QPointF(0, 0);
        QTest::newRow("left center") << int(ealLeftCenter) << QPointF(0, -0.5);
        QTest::newRow("left bottom") << int(ealLeftBottom) << QPointF(0, -1);
        QTest::newRow("center top") << int(ealCenterTop) << QPointF(-0.5, 0);
        QTest::newRow("center center") << int(ealCenterCenter) << QPointF(-0.5, -0.5);
        QTest::newRow("center bottom") << int(ealCenterBottom) << QPointF(-0.5, -1);
        QTest::newRow("right top") << int(ealRightTop) << QPointF(-1, 0);
        QTest::newRow("right center") << int(ealRightCenter) << QPointF(-1, -0.5);
        QTest::newRow("right bottom") << int(ealRightBottom) << QPointF(-1, -1);
    }
    // The expected top-left is the anchor plus the row's fractions of the measured size. For
    // center bottom that is x - w / 2, y - h. The half-pixel tolerance allows for rounding.
    void textAlignment()
    {
        QFETCH(int, align);
        QFETCH(QPointF, fromAnchor);
        const QString text = u"Portata"_s;
        const QSizeF size = measure(text, 12);
        const auto rec = record([&] { chart().TraceText(text, 5, 5, 0, Red, 12, u"Arial"_s, std::int16_t(align)); });
        QCOMPARE(rec.size(), 1);
        QCOMPARE(rec[0].kind, Primitive::RotatedText);
        QCOMPARE(rec[0].text, text);
        QCOMPARE(rec[0].color, Red);
        QCOMPARE(rec[0].escapement, 0);
        const QPoint anchor = pixel(5, 5);
        const QPointF expected(anchor.x() + fromAnchor.x() * size.width(),
                               anchor.y() + fromAnchor.y() * size.height());
        QVERIFY2(std::abs(rec[0].pixels[0].x() - expected.x()) <= 0.5
                     && std::abs(rec[0].pixels[0].y() - expected.y()) <= 0.5,
                 qPrintable(u"%1,%2 for %3,%4"_s.arg(rec[0].pixels[0].x()).arg(rec[0].pixels[0].y())
                                .arg(expected.x()).arg(expected.y())));
    }

    void placeText_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<int>("align");
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<int>("angle");
        // A text 40 x 20 at (100, 100), equal scales on both axes.
        QTest::newRow("90, left top on the anchor") << 90.0 << int(ealLeftTop) << QPoint(100, 100) << 90;
        // Rotated by 90 the box stands up: its top-left corner is the bottom-left one on screen.
        QTest::newRow("90, centred") << 90.0 << int(ealCenterCenter) << QPoint(90, 120) << 90;
        // Turned by 180 the text's top-left is the box's opposite corner: the anchor plus half the
        // box, (100 + 20, 100 + 10).
        QTest::newRow("180, centred") << 180.0 << int(ealCenterCenter) << QPoint(120, 110) << 180;
        // An alignment outside the nine positions returns no placement; -1 in the angle column
        // stands for that.
        QTest::newRow("alignment 9") << 0.0 << 9 << QPoint() << -1;
    }
    void placeText()
    {
        QFETCH(double, degrees);
        QFETCH(int, align);
        QFETCH(QPoint, topLeft);
        QFETCH(int, angle);
        // Arguments are the anchor (100, 100), a 40 x 20 box, size 10, the angle, scales of 1 on
        // both axes and the alignment.
        const auto placed = mouse::placeText(100, 100, 40, 20, 10, degrees, 1.0, 1.0, align);
        QCOMPARE(placed.has_value(), angle >= 0);
        if (!placed)
            return;
        QCOMPARE(placed->topLeft, topLeft);
        QCOMPARE(placed->angle, angle);
    }

    void placeTextFrame()
    {
        // Centred: the frame stands 2 pixels round the text box.
        const auto c = mouse::placeText(100, 100, 40, 20, 10, 0, 1, 1, ealCenterCenter);
        QVERIFY(c);
        // Centring the 40 x 20 box on (100, 100) puts its top-left at (80, 90). The frame spans x
        // 78..122 and y 88..112, listed from the bottom-left corner.
        QCOMPARE(c->topLeft, QPoint(80, 90));
        QCOMPARE(c->frame, QPolygon({QPoint(78, 112), QPoint(122, 112), QPoint(122, 88), QPoint(78, 88)}));
        // An angle off the right angles heightens the text box by a sixth of the size, not the frame.
        const auto o = mouse::placeText(100, 100, 40, 20, 12, 30, 1, 1, ealCenterCenter);
        QVERIFY(o);
        QCOMPARE(o->angle, 30);
        // o0 passes the taller box directly with a size of 0. The equal top-lefts together with
        // the different frames show that the size-derived height reaches the placement but not the
        // frame.
        const auto o0 = mouse::placeText(100, 100, 40, 24, 0, 30, 1, 1, ealCenterCenter);
        QCOMPARE(o->topLeft, o0->topLeft);
        QVERIFY(o->frame != o0->frame);
    }

    void rotatedFramedText()
    {
        // The picture angle follows the scales: 45 degrees in the model on 31.5 x 20.5 pixels
        // per unit lean less on the picture.
        const double sx = chart().scale().pixelsPerUnitX, sy = chart().scale().pixelsPerUnitY;
        QVERIFY(sx > sy);
        // The arguments are: framed, Blue outline of width 2, filled with Green.
        const auto rec = record([&] {
            chart().TraceText(u"Curva"_s, 5, 5, 45, Red, 10, u"Arial"_s, ealLeftBottom, true, Blue, 2, true, Green);
        });
        QCOMPARE(rec.size(), 2);
        QCOMPARE(rec[0].kind, Primitive::Polygon);
        QCOMPARE(rec[0].pixels.size(), 4);
        QCOMPARE(rec[0].color, Blue);
        QCOMPARE(rec[0].fillColor, Green);
        QCOMPARE(rec[0].fillStyle, int(lx::gfx::vbFSSolid));
        QCOMPARE(rec[0].drawWidth, 2);
        QCOMPARE(rec[1].kind, Primitive::RotatedText);
        // On screen the model's 45 degrees becomes atan2(20.5, 31.5), about 33.06, which rounds to
        // 33. Escapement is in tenths of a degree, so it reads 330.
        const int angle = int(std::lround(std::atan2(sy, sx) * 180.0 / 3.14159265358979));
        QCOMPARE(rec[1].escapement, angle * 10);
        const QSizeF size = measure(u"Curva"_s, 10);
        // The placement is recomputed from the measured text at the anchor pixel. The text's
        // top-left and the four frame corners drawn first must match it exactly.
        const auto placed = mouse::placeText(pixel(5, 5).x(), pixel(5, 5).y(), size.width(), size.height(),
                                             10, 45, sx, sy, ealLeftBottom);
        QCOMPARE(rec[1].pixels[0], placed->topLeft);
        QCOMPARE(rec[0].pixels, QList<QPoint>(placed->frame.begin(), placed->frame.end()));
        // Afterwards: black foreground, one-pixel pen, no fill.
        QCOMPARE(s->ForeColor(), 0u);
        checkPenReset();
    }

    void emptyFontKeepsSurfaceFont()
    {
        s->setFontName(u"Courier New"_s);
        const QString face = s->FontName();
        // With only text and position, the call draws at size 10 in the surface's current face and
        // leaves that face in place.
        const auto rec = record([&] { chart().TraceText(u"abc"_s, 5, 5); });
        QCOMPARE(rec.size(), 1);
        QCOMPARE(rec[0].fontName, face);
        QCOMPARE(s->FontName(), face);
        QCOMPARE(s->FontSize(), 10.0);
    }

    void wipedByRedraw()
    {
        // Trace drawings are not kept by the chart: Redraw repaints from the chart's own state, so
        // the image returns to the one from init.
        const QImage clean = s->image().copy();
        chart().TraceLine(1, 1, 9, 9, Red, 2);
        chart().TraceText(u"x"_s, 5, 5, 0, Red, 14, {}, ealCenterCenter, true);
        QVERIFY(s->image() != clean);
        chart().Redraw();
        QCOMPARE(s->image(), clean);
    }
};

QTEST_MAIN(tst_ChartTrace)
#include "tst_charttrace.moc"
