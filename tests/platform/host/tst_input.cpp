/*
 * Tests the input and screen helpers on the offscreen platform, using a screen pinned by main().
 * The pure functions map Qt mouse buttons to a mask (left 1, right 2, middle 4) and modifiers to a
 * mask (Shift 1, Ctrl 2, Alt 4). The live versions read the state left by synthesized events and
 * honour a swapped-buttons setting. Cursor placement, screen and work-area geometry, and
 * pixel/twip conversion with its rounding are tested too.
 */
#include "platform/host/input.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace lx::host;
using namespace Qt::StringLiterals;

// The screen is pinned by the test's main(): 1280 x 1024 pixels at 120 logical DPI, so a pixel
// is 12 twips.
class tst_Input : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The swapped setting persists between tests, so each test is left with it off.
    void cleanup();

    void mouseButtonMask_data();
    void mouseButtonMask();
    void shiftMask_data();
    void shiftMask();
    void liveMouseButtons();
    void liveShiftKeys();
    void cursorPosition();

    void screenAndWorkArea();
    void twipConversions_data();
    void twipConversions();

};

void tst_Input::cleanup()
{
    setSwappedButtons(false);
}

void tst_Input::mouseButtonMask_data()
{
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<int>("expected");

    QTest::newRow("none") << Qt::MouseButtons() << false << 0;
    QTest::newRow("left") << Qt::MouseButtons(Qt::LeftButton) << false << 1;
    QTest::newRow("left, swapped, reads right") << Qt::MouseButtons(Qt::LeftButton) << true << 2;
    QTest::newRow("right") << Qt::MouseButtons(Qt::RightButton) << false << 2;
    QTest::newRow("right, swapped, reads left") << Qt::MouseButtons(Qt::RightButton) << true << 1;
    QTest::newRow("middle is never swapped") << Qt::MouseButtons(Qt::MiddleButton) << true << 4;
    QTest::newRow("left and middle") << (Qt::LeftButton | Qt::MiddleButton) << false << 5;
    // Right (2) swapped reads as left (1), and adding middle (4) gives 5.
    QTest::newRow("right and middle, swapped") << (Qt::RightButton | Qt::MiddleButton) << true << 5;
    // Swapping only exchanges the left and right bits, so with all three held the result is still
    // 1 + 2 + 4 = 7.
    QTest::newRow("all three") << (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton) << true << 7;
    QTest::newRow("extra buttons not reported") << (Qt::BackButton | Qt::ForwardButton) << false << 0;
}

void tst_Input::mouseButtonMask()
{
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(bool, swapped);
    QFETCH(int, expected);
    QCOMPARE(lx::host::mouseButtonMask(buttons, swapped), expected);
}

void tst_Input::shiftMask_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("expected");

    QTest::newRow("none") << Qt::KeyboardModifiers() << 0;
    QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1;
    QTest::newRow("ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << 2;
    QTest::newRow("alt") << Qt::KeyboardModifiers(Qt::AltModifier) << 4;
    // Shift (1) plus Alt (4) gives 5.
    QTest::newRow("shift and alt") << (Qt::ShiftModifier | Qt::AltModifier) << 5;
    QTest::newRow("all three") << (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) << 7;
    QTest::newRow("meta and keypad not reported") << (Qt::MetaModifier | Qt::KeypadModifier) << 0;
}

void tst_Input::shiftMask()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, expected);
    QCOMPARE(lx::host::shiftMask(modifiers), expected);
}

void tst_Input::liveMouseButtons()
{
    QWidget w;
    w.resize(200, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWindow *window = w.windowHandle();
    QVERIFY(window);

    // Left held reads 1. Turning the swap on while it is still held makes the same button read 2,
    // so the swap is applied when reading, not when the press is recorded.
    QCOMPARE(mouseButtons(), 0);
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(mouseButtons(), 1);
    QVERIFY(!swappedButtons());
    setSwappedButtons(true);
    QVERIFY(swappedButtons());
    QCOMPARE(mouseButtons(), 2);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(mouseButtons(), 0);
    // With the swap still on from above, right reads 1 until the swap is turned off.
    QTest::mousePress(window, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(mouseButtons(), 1);
    setSwappedButtons(false);
    QCOMPARE(mouseButtons(), 2);
    QTest::mouseRelease(window, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(mouseButtons(), 0);
}

void tst_Input::liveShiftKeys()
{
    QWidget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWindow *window = w.windowHandle();

    QCOMPARE(shiftKeys(), 0);
    // The modifiers passed with each event are what shiftKeys then reports: Shift and Ctrl
    // together give 1 + 2 = 3.
    QTest::keyPress(window, Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(shiftKeys(), 1);
    QTest::keyPress(window, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(shiftKeys(), 3);
    QTest::keyRelease(window, Qt::Key_Control, Qt::ShiftModifier);
    // Releasing with no modifiers left brings the mask back to 0.
    QTest::keyRelease(window, Qt::Key_Shift, Qt::NoModifier);
    QCOMPARE(shiftKeys(), 0);
}

void tst_Input::cursorPosition()
{
    setCursorPos(QPoint(321, 123));
    QCOMPARE(cursorPos(), QPoint(321, 123));
    setCursorPos(QPoint(5, 6));
    QCOMPARE(cursorPos(), QPoint(5, 6));
}

void tst_Input::screenAndWorkArea()
{
    QCOMPARE(screenRect(), QRect(0, 0, 1280, 1024));
    // The offscreen screen has no panels: the work area is the whole screen, and always within it.
    QCOMPARE(workArea(), QGuiApplication::primaryScreen()->availableGeometry());
    QVERIFY(screenRect().contains(workArea()));
    // 1440 twips per inch divided by 120 DPI gives 12 twips per pixel on both axes.
    QCOMPARE(twipsPerPixelX(), 12.0);
    QCOMPARE(twipsPerPixelY(), 12.0);
    // 1280 × 12 = 15360 and 1024 × 12 = 12288.
    QCOMPARE(screenRectTwips(), QRect(0, 0, 15360, 12288));
    QCOMPARE(workAreaTwips(), toTwips(workArea()));
}

void tst_Input::twipConversions_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("twips");        // pixelsToTwips(pixels)
    QTest::addColumn<int>("backTwips");    // the twips to convert back
    QTest::addColumn<int>("backPixels");   // twipsToPixels(backTwips)

    QTest::newRow("zero") << 0 << 0 << 0 << 0;
    QTest::newRow("one pixel, one inch") << 1 << 12 << 1440 << 120;
    // 5 / 12 ≈ 0.42 rounds to 0, while 6 / 12 = 0.5 rounds to 1.
    QTest::newRow("below half a pixel rounds down") << 100 << 1200 << 5 << 0;
    QTest::newRow("half a pixel rounds up") << 100 << 1200 << 6 << 1;
    // -6 / 12 = -0.5 rounds to -1, so halves round away from zero on both signs.
    QTest::newRow("negative half rounds away from zero") << -3 << -36 << -6 << -1;
    // 7710 / 12 = 642.5 rounds to 643, and 643 × 12 = 7716, so a round trip need not give back the
    // same twips.
    QTest::newRow("form of 7710 twips") << 643 << 7716 << 7710 << 643;
}

void tst_Input::twipConversions()
{
    QFETCH(int, pixels);
    QFETCH(int, twips);
    QFETCH(int, backTwips);
    QFETCH(int, backPixels);

    QCOMPARE(pixelsToTwipsX(pixels), twips);
    QCOMPARE(pixelsToTwipsY(pixels), twips);
    QCOMPARE(twipsToPixelsX(backTwips), backPixels);
    QCOMPARE(twipsToPixelsY(backTwips), backPixels);
    // toTwips scales both origin and size, so the 10 × 20 size becomes 120 × 240 in every row.
    QCOMPARE(toTwips(QRect(pixels, 2 * pixels, 10, 20)),
             QRect(twips, 2 * twips, 120, 240));
}

// Writes a screen description to a temporary file and points the offscreen platform at it before
// QApplication is created, because the platform is chosen and configured as the application
// starts. It returns 2 if the file cannot be made. config stays open for the whole run as a local
// of main.
int main(int argc, char *argv[])
{
    QTemporaryFile config;
    if (!config.open())
        return 2;
    config.write(R"({"screens": [{"name": "lx", "x": 0, "y": 0, "width": 1280, "height": 1024,
                      "logicalDpi": 120, "logicalBaseDpi": 120, "dpr": 1.0}]})");
    // Flushes so the platform, reading the file by name, sees the full contents.
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    QApplication app(argc, argv);
    tst_Input test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_input.moc"
