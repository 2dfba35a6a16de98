// The mouse over the chart: the node and segment tests and the tooltip placement as pure
// functions, then QTest mouse events on a shown control: tooltips at and beyond the
// tolerances, interpolation on linear and logarithmic axes, crosshair and markers drawn and
// erased, the area tooltip, the coordinate trap, selection of a series and the events.
#include "chart/chartmouse_p.h"
#include "chart/chartmath.h"
#include "chart/dataserie.h"
#include "chart/ulxgrafico.h"
#include "platform/core/format.h"
#include "platform/core/variant.h"
#include "platform/gfx/picturebox.h"
#include "platform/gfx/surface.h"
#include "platform/host/ambient.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <cmath>

using namespace LxChart;
using namespace LxChart::mouse;
using namespace Qt::StringLiterals;

namespace {

QList<POINTAPI> points(std::initializer_list<std::pair<int, int>> list)
{
    QList<POINTAPI> out;
    for (const auto &[x, y] : list)
        out.append({x, y});
    return out;
}

QString value(double v)
{
    return lx::format(lx::Variant(float(v)), u"0.00"_s);
}

} // namespace

class tst_ChartMouse : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ulxGrafico> m_chart;
    lx::gfx::Surface *s = nullptr;
    lx::gfx::PictureBox *box = nullptr;
    QPlainTextEdit *tip = nullptr;

    ulxGrafico &chart() { return *m_chart; }
    QPoint pixel(double x, double y) const
    {
        return {m_chart->scale().xToPixel(x), m_chart->scale().yToPixel(y)};
    }
    void move(QPoint at) { QTest::mouseMove(box, at); }
    void addSerie(const QList<tNodePoint> &nodes) { chart().AddDataSerie(nodes); }

private Q_SLOTS:
    // --- pure functions ------------------------------------------------------------------
    void nodeHit_data()
    {
        QTest::addColumn<QList<POINTAPI>>("nodes");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("expected");   // -1: none
        const QList<POINTAPI> one = points({{100, 100}});
        QTest::newRow("on the node") << one << QPoint(100, 100) << 0;
        QTest::newRow("10 right is in") << one << QPoint(110, 100) << 0;
        QTest::newRow("11 right is out") << one << QPoint(111, 100) << -1;
        QTest::newRow("10 left and 10 up is in") << one << QPoint(90, 90) << 0;
        QTest::newRow("11 below is out") << one << QPoint(100, 111) << -1;
        QTest::newRow("first in index order wins")
            << points({{0, 0}, {105, 100}, {100, 100}}) << QPoint(100, 100) << 1;
        QTest::newRow("no nodes") << QList<POINTAPI>() << QPoint(0, 0) << -1;
    }
    void nodeHit()
    {
        QFETCH(QList<POINTAPI>, nodes);
        QFETCH(QPoint, at);
        QFETCH(int, expected);
        const auto hit = mouse::nodeHit(nodes, at.x(), at.y());
        QCOMPARE(hit ? int(*hit) : -1, expected);
    }

    void nearSegment_data()
    {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("near");
        QTest::newRow("horizontal, 7 above") << QPoint(0, 100) << QPoint(100, 100) << QPoint(50, 93) << true;
        QTest::newRow("horizontal, 8 below") << QPoint(0, 100) << QPoint(100, 100) << QPoint(50, 108) << false;
        QTest::newRow("ends in either order") << QPoint(100, 100) << QPoint(0, 100) << QPoint(50, 107) << true;
        QTest::newRow("vertical, 7 right") << QPoint(10, 0) << QPoint(10, 50) << QPoint(17, 25) << true;
        QTest::newRow("beyond the end") << QPoint(0, 100) << QPoint(100, 100) << QPoint(103, 100) << false;
        QTest::newRow("on the end") << QPoint(0, 100) << QPoint(100, 100) << QPoint(100, 100) << true;
        QTest::newRow("diagonal, 5 off") << QPoint(0, 0) << QPoint(100, 100) << QPoint(54, 46) << true;
        QTest::newRow("diagonal, 8 off") << QPoint(0, 0) << QPoint(100, 100) << QPoint(56, 44) << false;
        QTest::newRow("zero length") << QPoint(5, 5) << QPoint(5, 5) << QPoint(5, 5) << false;
    }
    void nearSegment()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QFETCH(QPoint, at);
        QFETCH(bool, near);
        QCOMPARE(mouse::nearSegment({a.x(), a.y()}, {b.x(), b.y()}, at.x(), at.y(), SegmentTolerance), near);
    }

    void tipPosition_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("room right and below") << QPoint(100, 100) << QPoint(110, 110);
        QTest::newRow("ends at the right edge") << QPoint(380, 100) << QPoint(340, 110);
        QTest::newRow("exactly fits on the right") << QPoint(330, 100) << QPoint(340, 110);
        QTest::newRow("above near the bottom") << QPoint(100, 270) << QPoint(110, 230);
        QTest::newRow("exactly fits below") << QPoint(100, 260) << QPoint(110, 270);
        QTest::newRow("corner") << QPoint(395, 295) << QPoint(340, 255);
    }
    void tipPosition()
    {
        QFETCH(QPoint, at);
        QFETCH(QPoint, expected);
        QCOMPARE(mouse::tipPosition(at.x(), at.y(), QSize(60, 30), QSize(400, 300)), expected);
    }

    void tipLine()
    {
        // Prefix, blank, value, blank, suffix: two blanks after the initial "X = ".
        QCOMPARE(mouse::tipLine(u"X = "_s, 2.0f, u"0.00"_s, QString()), u"X =  "_s + value(2) + u" "_s);
        QCOMPARE(mouse::tipLine(u"T"_s, 3.5f, u"0.0"_s, u"°C"_s),
                 u"T "_s + lx::format(lx::Variant(3.5f), u"0.0"_s) + u" °C"_s);
    }

    // --- the control -----------------------------------------------------------------------
    void init()
    {
        lx::host::setUserMode(true);
        m_chart = std::make_unique<ulxGrafico>();
        m_chart->resize(400, 300);
        s = m_chart->hdc();
        box = m_chart->PictureBox();
        tip = m_chart->findChild<QPlainTextEdit *>(u"toolTip"_s);
        QVERIFY(tip);
        m_chart->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_chart.get()));
    }
    void cleanup()
    {
        m_chart.reset();
        lx::host::setUserMode(true);
    }

    void nodeTooltip_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("shown");
        QTest::newRow("on the node") << QPoint(0, 0) << true;
        QTest::newRow("10 right") << QPoint(10, 0) << true;
        QTest::newRow("11 right") << QPoint(11, 0) << false;
        QTest::newRow("10 left, 10 down") << QPoint(-10, 10) << true;
        QTest::newRow("11 up") << QPoint(0, -11) << false;
    }
    void nodeTooltip()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, shown);
        addSerie({{2.0, 3.5}, {2.0, 9.5}});
        chart().Redraw();
        const QPoint node = pixel(2.0, 3.5);
        move(node + offset);
        QCOMPARE(!tip->isHidden(), shown);
        if (!shown)
            return;
        QCOMPARE(tip->toPlainText(), u"X =  "_s + value(2) + u" \nY =  "_s + value(3.5) + u" "_s);
        QCOMPARE(tip->pos(), node + QPoint(TipOffset, TipOffset));
        QCOMPARE(chart().CurrentX(), 2.0f);
        QCOMPARE(chart().CurrentY(), 3.5f);
        // Wide enough for the longer line, in the box's font.
        const QFontMetrics fm(tip->font());
        QVERIFY(tip->width() >= fm.horizontalAdvance(tip->toPlainText().section(u'\n', 0, 0)));
    }

    void nodeMarkerDrawnAndErased()
    {
        addSerie({{2.0, 3.5}, {2.0, 9.5}});
        chart().Redraw();
        const QImage before = s->image().copy();
        const QPoint node = pixel(2.0, 3.5);
        // Top edge of the box marker, in exclusive-or with yellow.
        const quint32 under = s->pixel(node.x(), node.y() - MarkerHalfSize);
        move(node + QPoint(4, 3));
        QCOMPARE(s->pixel(node.x(), node.y() - MarkerHalfSize), under ^ MarkColor);
        move(QPoint(5, 5));   // out of the plot rectangle
        QVERIFY(tip->isHidden());
        QCOMPARE(s->image(), before);
        // Exactly on the node: no marker.
        move(node);
        QCOMPARE(s->image(), before);
        QVERIFY(!tip->isHidden());
    }

    void crossHairDrawnAndErased()
    {
        chart().setCrossHairOn(true);
        chart().Redraw();
        const QImage before = s->image().copy();
        const RECT r = chart().scale().plot;
        const QPoint at(200, 150);
        move(at);
        QCOMPARE(s->pixel(at.x(), r.Top + 1), 0xFFFFFFu ^ MarkColor);
        QCOMPARE(s->pixel(r.Left + 1, at.y()), 0xFFFFFFu ^ MarkColor);
        QCOMPARE(s->pixel(at.x() + 3, at.y() - 3), 0xFFFFFFu);
        // The next move erases the lines before drawing new ones.
        move(at + QPoint(20, 10));
        QCOMPARE(s->pixel(r.Left + 1, at.y()), 0xFFFFFFu);
        QCOMPARE(s->pixel(r.Left + 1, at.y() + 10), 0xFFFFFFu ^ MarkColor);
        move(QPoint(r.Right + 3, at.y()));
        QCOMPARE(s->image(), before);
    }

    void crossHairSnapsToNode()
    {
        chart().setCrossHairOn(true);
        addSerie({{2.0, 3.5}, {2.0, 9.5}});
        chart().Redraw();
        const QImage before = s->image().copy();
        const RECT r = chart().scale().plot;
        const QPoint node = pixel(2.0, 3.5);
        move(node + QPoint(6, -4));
        // The horizontal line runs through the node, not the pointer.
        QCOMPARE(s->pixel(r.Left + 1, node.y()), 0xFFFFFFu ^ MarkColor);
        QCOMPARE(s->pixel(r.Left + 1, node.y() - 4), 0xFFFFFFu);
        move(QPoint(1, 1));
        QCOMPARE(s->image(), before);
    }

    void redrawForgetsTheMarks()
    {
        chart().setCrossHairOn(true);
        addSerie({{2.0, 3.5}, {2.0, 9.5}});
        chart().Redraw();
        move(pixel(2.0, 3.5) + QPoint(3, 3));
        QVERIFY(!tip->isHidden());
        chart().Redraw();   // wipes crosshair and marker
        const QImage wiped = s->image().copy();
        move(QPoint(1, 1));
        // Nothing was drawn again over the new picture, and the tooltip went.
        QCOMPARE(s->image(), wiped);
        QVERIFY(tip->isHidden());
        QVERIFY(!chart().drawnMark());
    }

    void segmentTooltip_data()
    {
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("shown");
        QTest::newRow("7 above") << -7 << true;
        QTest::newRow("on the line") << 0 << true;
        QTest::newRow("7 below") << 7 << true;
        QTest::newRow("8 below") << 8 << false;
    }
    void segmentTooltip()
    {
        QFETCH(int, dy);
        QFETCH(bool, shown);
        chart().setToolTipOnNodes(false);
        chart().setToolTipInterp(true);
        addSerie({{1.0, 5.0}, {9.0, 5.0}});
        chart().Redraw();
        const QImage before = s->image().copy();
        const int lineY = pixel(1.0, 5.0).y();
        const QPoint at(200, lineY + dy);
        const quint32 under = s->pixel(at.x(), lineY - MarkerHalfSize);
        move(at);
        QCOMPARE(!tip->isHidden(), shown);
        if (!shown)
            return;
        // Snapped onto the segment at the pointer's X; the hourglass's top edge is yellow.
        const float x = float(chart().scale().pixelToX(at.x()));
        QCOMPARE(chart().CurrentX(), x);
        QCOMPARE(chart().CurrentY(), 5.0f);
        QCOMPARE(tip->pos(), QPoint(at.x() + TipOffset, lineY + TipOffset));
        QCOMPARE(s->pixel(at.x(), lineY - MarkerHalfSize), (under ^ MarkColor));
        move(QPoint(2, 2));
        QCOMPARE(s->image(), before);
    }

    void steepSegmentInterpolatesX()
    {
        chart().setToolTipOnNodes(false);
        chart().setToolTipInterp(true);
        addSerie({{1.0, 1.0}, {2.0, 9.0}});
        chart().Redraw();
        const QPoint a = pixel(1.0, 1.0), b = pixel(2.0, 9.0);
        const int y = (a.y() + b.y()) / 2;
        const int x = (a.x() + b.x()) / 2;
        move(QPoint(x + 3, y));
        QVERIFY(!tip->isHidden());
        const float vy = float(chart().scale().pixelToY(y));
        QCOMPARE(chart().CurrentY(), vy);
        QVERIFY(std::abs(chart().CurrentX() - (1.0f + (vy - 1.0f) / 8.0f)) < 1e-5f);
        // The hourglass sits on the segment at the pointer's height.
        const int sx = chart().scale().xToPixel(chart().CurrentX());
        QCOMPARE(tip->pos(), QPoint(sx + TipOffset, y + TipOffset));
    }

    void logAxisInterpolation()
    {
        chart().setToolTipOnNodes(false);
        chart().setToolTipInterp(true);
        chart().setStartY(1.0f);
        chart().setEndY(100.0f);
        chart().setMinGridY(1.0f);
        chart().setMaxGridY(100.0f);
        chart().setLogAxisY(true);
        addSerie({{0.0, 1.0}, {10.0, 100.0}});
        chart().Redraw();
        const int x = pixel(5.0, 10.0).x();
        move(QPoint(x, pixel(5.0, 10.0).y() + 2));
        QVERIFY(!tip->isHidden());
        const float vx = float(chart().scale().pixelToX(x));
        QCOMPARE(chart().CurrentX(), vx);
        QVERIFY(std::abs(chart().CurrentY() - std::pow(10.0f, vx / 5.0f)) < 1e-3f);
    }

    void histogramHasNoInterpolation()
    {
        chart().setToolTipOnNodes(false);
        chart().setToolTipInterp(true);
        addSerie({{1.0, 5.0}, {9.0, 5.0}});
        chart().Series(1)->setHistogram(true);
        chart().SetCurrDataSerie(1);
        chart().Redraw();
        move(QPoint(200, pixel(1.0, 5.0).y()));
        QVERIFY(tip->isHidden());
    }

    void areaTooltipAndTrap()
    {
        chart().setToolTipOverArea(true);
        chart().setBottomBorder(10);   // the plot reaches near the surface's bottom edge
        chart().Redraw();
        const QPoint at(150, 100);
        move(at);
        QVERIFY(!tip->isHidden());
        QCOMPARE(chart().CurrentX(), float(chart().scale().pixelToX(at.x())));
        QCOMPARE(chart().CurrentY(), float(chart().scale().pixelToY(at.y())));
        QCOMPARE(tip->pos(), at + QPoint(TipOffset, TipOffset));
        // Near the right and bottom edges the box stays on the surface.
        const RECT r = chart().scale().plot;
        move(QPoint(r.Right, r.Bottom));
        QCOMPARE(tip->geometry().right() + 1, s->width());
        QCOMPARE(tip->y(), r.Bottom - TipOffset - tip->height());
        QCOMPARE(tip->toPlainText().count(u'\n'), 1);

        chart().setToolTipOverArea(false);
        chart().setEnableCoordTrap(true);
        move(at + QPoint(10, 0));
        QCOMPARE(chart().CurrentX(), float(chart().scale().pixelToX(at.x() + 10)));
        // Outside the plot rectangle nothing is trapped.
        move(QPoint(2, 2));
        QCOMPARE(chart().CurrentX(), float(chart().scale().pixelToX(at.x() + 10)));
    }

    void mouseMoveEverywhere()
    {
        chart().Redraw();
        int moves = 0;
        connect(&chart(), &ulxGrafico::MouseMove, this, [&] { ++moves; });
        move(QPoint(150, 100));
        move(QPoint(3, 3));
        QCOMPARE(moves, 2);
    }

    void pressSelectsSeries()
    {
        addSerie({{1.0, 5.0}, {9.0, 5.0}});
        addSerie({{1.0, 5.0}, {9.0, 5.0}});
        addSerie({{1.0, 2.0}, {9.0, 2.0}});
        chart().Redraw();
        QList<qint32> selected;
        connect(&chart(), &ulxGrafico::OnSerieSelect, this, [&](qint32 &serie) { selected << serie; });
        const int y5 = pixel(1.0, 5.0).y();
        const int y2 = pixel(1.0, 2.0).y();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(200, y5 + 6));   // overlapping: the first
        QTest::mouseClick(box, Qt::RightButton, {}, QPoint(200, y2 - 3));  // any button
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(200, y2 + 8));   // beyond 7 pixels
        chart().Series(1)->setVisible(false);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(200, y5));       // hidden: the next
        QCOMPARE(selected, (QList<qint32>{1, 3, 0, 2}));
    }

    void doubleClick()
    {
        chart().Redraw();
        int clicks = 0;
        connect(&chart(), &ulxGrafico::DblClick, this, [&] { ++clicks; });
        QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(clicks, 1);
    }
};

QTEST_MAIN(tst_ChartMouse)
#include "tst_chartmouse.moc"
