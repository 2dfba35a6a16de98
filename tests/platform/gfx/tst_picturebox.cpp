/*
 * Tests PictureBox, a widget that owns a Surface sized to the widget and shows that surface as its
 * contents. Resizing the widget, shown or hidden, resizes the surface and keeps what was drawn.
 * Mouse presses, moves and releases come out as signals whose coordinates are in the surface's
 * scale units. Click and DblClick follow press and release pairs inside the widget. QTEST_MAIN
 * supplies the QApplication the widget needs.
 */
#include "platform/gfx/picturebox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace lx::gfx;

class tst_PictureBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hiddenWidgetDrawsAndResizes();
    void shownWidgetPaintsTheSurface();
    void mouseInScaleUnits_data();
    void mouseInScaleUnits();
    void clickAndDoubleClick();
};

void tst_PictureBox::hiddenWidgetDrawsAndResizes()
{
    PictureBox box;
    // The surface follows the widget's size even before the widget has ever been shown.
    box.resize(60, 40);
    QVERIFY(!box.isVisible());
    Surface &s = box.surface();
    QCOMPARE(s.size(), QSize(60, 40));
    s.setBackColor(0xFFFFFF);
    s.Line(0, 0, 10, 10, 0x0000FF, LineShape::FilledBox);

    box.resize(80, 30);
    QCOMPARE(box.surface().size(), QSize(80, 30));
    QCOMPARE(box.surface().ScaleWidth(), 80.0);
    QCOMPARE(box.surface().pixel(5, 5), 0x0000FFu);    // the drawing stays
    // The widened part shows BackColor because a resize fills new area with it, while the red box
    // drawn earlier stays.
    QCOMPARE(box.surface().pixel(70, 5), 0xFFFFFFu);   // the new area in BackColor

    // What the widget shows is the surface.
    const QImage shown = box.grab().toImage();
    QCOMPARE(shown.size(), QSize(80, 30));
    // grab() renders the widget; OLE 0x0000FF is red, so it must come out as qRgb(255, 0, 0).
    QCOMPARE(shown.pixel(5, 5), qRgb(255, 0, 0));
    QCOMPARE(shown.pixel(40, 20), qRgb(255, 255, 255));
}

void tst_PictureBox::shownWidgetPaintsTheSurface()
{
    PictureBox box;
    box.resize(50, 50);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.surface().setBackColor(0x00FF00);
    box.surface().setDrawWidth(4);
    box.surface().Circle(25, 25, 10, 0xFF0000);
    // With width 4 the ring of radius 10 covers (25, 15), and the centre keeps the green
    // BackColor; OLE 0xFF0000 is blue.
    QCOMPARE(box.grab().toImage().pixel(25, 15), qRgb(0, 0, 255));
    QCOMPARE(box.grab().toImage().pixel(25, 25), qRgb(0, 255, 0));

    box.resize(70, 60);
    // QTRY_COMPARE processes events and retries until the surface has taken the new size.
    QTRY_COMPARE(box.surface().size(), QSize(70, 60));
    QCOMPARE(box.grab().toImage().pixel(25, 15), qRgb(0, 0, 255));
}

void tst_PictureBox::mouseInScaleUnits_data()
{
    QTest::addColumn<bool>("userScale");
    QTest::addColumn<QPointF>("expected");

    // Without a user scale the pixel position is reported unchanged.
    QTest::newRow("pixels") << false << QPointF(30, 10);
    // Scale (0, 100)-(200, 0) on 100 x 50: 2 units a pixel across, y upward.
    QTest::newRow("user scale, y upward") << true << QPointF(60, 80);
}

void tst_PictureBox::mouseInScaleUnits()
{
    QFETCH(bool, userScale);
    QFETCH(QPointF, expected);

    PictureBox box;
    box.resize(100, 50);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    if (userScale)
        box.surface().Scale(0, 100, 200, 0);
    QSignalSpy down(&box, &PictureBox::MouseDown);
    QSignalSpy move(&box, &PictureBox::MouseMove);
    QSignalSpy up(&box, &PictureBox::MouseUp);

    QTest::mousePress(&box, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
                      QPoint(30, 10));
    QCOMPARE(down.size(), 1);
    QCOMPARE(down[0][0].toInt(), 2);   // right
    QCOMPARE(down[0][1].toInt(), 3);   // Shift + Ctrl
    QCOMPARE(down[0][2].toDouble(), expected.x());
    QCOMPARE(down[0][3].toDouble(), expected.y());

    // Moves are reported with no button held too.
    QTest::mouseRelease(&box, Qt::RightButton, Qt::NoModifier, QPoint(30, 10));
    QCOMPARE(up.size(), 1);
    QCOMPARE(up[0][0].toInt(), 2);
    // Moving to (1, 1) first makes the last move a real change of position back to (30, 10).
    QTest::mouseMove(&box, QPoint(1, 1));
    QTest::mouseMove(&box, QPoint(30, 10));
    // QTRY_VERIFY processes events until at least one move has been seen.
    QTRY_VERIFY(!move.isEmpty());
    // The button argument is 0 because the release left no button held.
    QCOMPARE(move.last()[0].toInt(), 0);
    QCOMPARE(move.last()[2].toDouble(), expected.x());
    QCOMPARE(move.last()[3].toDouble(), expected.y());
}

void tst_PictureBox::clickAndDoubleClick()
{
    PictureBox box;
    box.resize(40, 40);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy click(&box, &PictureBox::Click);
    QSignalSpy dbl(&box, &PictureBox::DblClick);

    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(click.size(), 1);
    QCOMPARE(dbl.size(), 0);

    // A double click as the window system delivers it: press, release, then press followed by
    // the double click, then release. The second release raises no Click.
    QSignalSpy down(&box, &PictureBox::MouseDown);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseDClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(dbl.size(), 1);
    QCOMPARE(click.size(), 2);
    // The press inside mouseClick and the explicit press must be the only MouseDown signals while
    // this spy listens.
    QCOMPARE(down.size(), 2);

    // A release outside the widget is no click.
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // (60, 5) lies outside the 40-pixel-wide widget, so the press and release make no click.
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(60, 5));
    QCOMPARE(click.size(), 2);
}

QTEST_MAIN(tst_PictureBox)
#include "tst_picturebox.moc"
