// Tests of the ulxBar command bar: building and laying out the buttons, filling them from files
// and image lists, enabling and checking (and the design-mode error), hover, push/check/option
// clicks with BtnClick, Alt keys, GetCmdPic and saved properties.
#include "kit/controls/ulxbar.h"

#include "platform/core/error.h"
#include "platform/host/ambient.h"
#include "platform/host/propertybag.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace LxKit;

class tst_UlxBar : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    static QWidget *button(ulxBar &bar, int i) { return bar.findChild<QWidget *>(u"picBar%1"_s.arg(i)); }

private Q_SLOTS:
    void defaults()
    {
        ulxBar bar;
        QCOMPARE(bar.Buttons(), std::int16_t(0));
        QCOMPARE(bar.ControlType(), std::int16_t(0));
        QCOMPARE(bar.BackColor(), 0x8000000Cu);
        QCOMPARE(bar.size(), QSize(123, 277));
        QVERIFY(bar.findChild<QPushButton *>(u"cmdTitleBar"_s));
    }

    void buildButtons_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("buttonHeight");
        QTest::newRow("large") << 0 << 58;   // (210 + 660) twips
        QTest::newRow("small") << 1 << 26;   // 390 twips
    }
    void buildButtons()
    {
        QFETCH(int, type);
        QFETCH(int, buttonHeight);
        ulxBar bar;
        bar.setControlType(std::int16_t(type));
        bar.setButtons(3);
        QCOMPARE(bar.Buttons(), std::int16_t(3));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(bar.commandCaption(std::int16_t(i)), u"Comando&%1"_s.arg(i));
            QVERIFY(button(bar, i));
            QCOMPARE(button(bar, i)->height(), buttonHeight);
            QCOMPARE(button(bar, i)->y(), 24 + i * buttonHeight);
        }
        QVERIFY(!button(bar, 3));
        QVERIFY(!bar.SetCommandFile(3, u"x"_s, {}, {}, {}));
        QVERIFY(!bar.SetCommandFile(-1, u"x"_s, {}, {}, {}));
        bar.setButtons(1);
        QVERIFY(!button(bar, 1));
    }

    void wideCaptionTakesTwoLines()
    {
        ulxBar bar;
        bar.setButtons(2);
        const int before = button(bar, 0)->height();
        QVERIFY(bar.SetCommandFile(1, u"Una didascalia davvero molto lunga"_s, {}, {}, {}));
        bar.Refresh();
        QCOMPARE(button(bar, 0)->height(), before + 14);  // 210 more twips
    }

    void fillFromFiles()
    {
        QVERIFY(m_dir.isValid());
        QPixmap pm(16, 16);
        pm.fill(Qt::red);
        const QString file = m_dir.filePath(u"icon.png"_s);
        QVERIFY(pm.save(file));
        ulxBar bar;
        bar.setButtons(2);
        QVERIFY(bar.SetCommandFile(1, u"&Apri"_s, u"Apre un lavoro"_s, file, m_dir.filePath(u"none.png"_s),
                                   lxBarChecked, u"apri"_s));
        QCOMPARE(bar.commandCaption(1), u"&Apri"_s);
        QCOMPARE(bar.findChild<QLabel *>(u"lblBar1"_s)->text(), u"Apri"_s);
        QCOMPARE(button(bar, 1)->toolTip(), u"Apre un lavoro"_s);
        QVERIFY(!bar.findChild<QLabel *>(u"picBarOn1"_s)->pixmap().isNull());
        QCOMPARE(bar.GetCmdPic(lx::Variant(u"apri"_s)), button(bar, 1));
        QCOMPARE(bar.GetCmdPic(lx::Variant(std::int16_t(0))), button(bar, 0));
        QVERIFY(!bar.GetCmdPic(lx::Variant(u"nessuna"_s)));
        QVERIFY(!bar.GetCmdPic(lx::Variant(std::int16_t(5))));
        // A disabled button shows its disabled picture: none here.
        bar.setCommandEnabled(1, false);
        QVERIFY(!bar.CommandEnabled(1));
        QVERIFY(bar.findChild<QLabel *>(u"picBarOn1"_s)->pixmap().isNull());
        QVERIFY(!button(bar, 1)->isEnabled());
    }

    void fillFromImageList()
    {
        ulxBar bar;
        bar.setButtons(2);
        QVERIFY(bar.SetCommandGraph(1, u"Salva"_s, {}, u"save"_s, {}));  // no image list: no picture, no failure
        QVERIFY(bar.findChild<QLabel *>(u"picBarOn1"_s)->pixmap().isNull());
        QPixmap a(8, 8), b(8, 8);
        a.fill(Qt::green);
        b.fill(Qt::gray);
        bar.SetImageList({{u"save"_s, a}, {u"saveoff"_s, b}});
        QVERIFY(bar.SetCommandGraph(1, u"Salva"_s, {}, u"save"_s, u"saveoff"_s, lxBarNormal, u"k"_s));
        QVERIFY(!bar.SetCommandGraph(0, u"X"_s, {}, u"missing"_s, {}));
        QVERIFY(!bar.SetCommandGraph(2, u"X"_s, {}, u"save"_s, {}));
    }

    void enabledAndCheckedInDesignMode()
    {
        ulxBar bar;
        bar.setButtons(2);
        lx::host::setUserMode(&bar, false);
        QVERIFY_THROWS_EXCEPTION(lx::Error, bar.setCommandEnabled(0, false));
        QVERIFY_THROWS_EXCEPTION(lx::Error, bar.setCommandChecked(0, true));
        lx::host::setUserMode(&bar, std::nullopt);
        bar.setCommandEnabled(7, false);  // out of range: nothing
        QVERIFY(!bar.CommandEnabled(7));
        QVERIFY(bar.CommandEnabled(0));
    }

    void optionButtons()
    {
        ulxBar bar;
        bar.setButtons(3);
        for (std::int16_t i = 0; i < 3; ++i)
            QVERIFY(bar.SetCommandFile(i, u"Opzione %1"_s.arg(i), {}, {}, {}, i == 2 ? lxBarChecked : lxBarOption));
        bar.setCommandChecked(2, true);
        QVERIFY(bar.CommandChecked(2));
        bar.setCommandChecked(0, true);
        QVERIFY(bar.commandPressed(0));
        QVERIFY(!bar.commandPressed(2));  // every other button loses the pressed look
        QVERIFY(!bar.CommandChecked(0));  // only check buttons read as checked
        bar.setCommandChecked(1, true);
        QVERIFY(bar.commandPressed(1));
        QVERIFY(!bar.commandPressed(0));
    }

    void clicks_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("pressedAfter");
        QTest::newRow("push") << int(lxBarNormal) << false;
        QTest::newRow("check: a whole click leaves it as it was") << int(lxBarChecked) << false;
        QTest::newRow("option stays pressed") << int(lxBarOption) << true;
    }
    void clicks()
    {
        QFETCH(int, style);
        QFETCH(bool, pressedAfter);
        ulxBar bar;
        bar.setButtons(2);
        QVERIFY(bar.SetCommandFile(1, u"Prova"_s, {}, {}, {}, eButtonStyle(style), u"prova"_s));
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QList<std::pair<int, QString>> clicks;
        connect(&bar, &ulxBar::BtnClick, this, [&](std::int16_t &i, const QString &key) { clicks.append({i, key}); });
        QWidget *b = button(bar, 1);
        QTest::mouseMove(b, QPoint(5, 5 + style));
        QTest::mouseMove(b, QPoint(10, 10));
        QTRY_COMPARE(bar.litButton(), 1);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(bar.commandPressed(1) || style == lxBarChecked);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.at(0).first, 1);
        QCOMPARE(clicks.at(0).second, u"prova"_s);
        QCOMPARE(bar.commandPressed(1), pressedAfter);
        QCOMPARE(bar.litButton(), -1);
        // A click on the caption label counts as a click on its button.
        QTest::mouseClick(bar.findChild<QLabel *>(u"lblBar1"_s), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(clicks.size(), 2);
        // A disabled button neither lights up nor clicks; a disabled bar raises nothing.
        bar.setCommandEnabled(1, false);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.size(), 2);
        bar.setCommandEnabled(1, true);
        bar.setEnabled(false);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.size(), 2);
    }

    void barEvents()
    {
        ulxBar bar;
        bar.setButtons(1);
        bar.show();
        int clicks = 0, captions = 0, downs = 0;
        connect(&bar, &ulxBar::Click, this, [&] { ++clicks; });
        connect(&bar, &ulxBar::CaptionClick, this, [&] { ++captions; });
        connect(&bar, &ulxBar::MouseDown, this, [&](std::int16_t &button, std::int16_t &, float &, float &y) {
            ++downs;
            QCOMPARE(button, std::int16_t(1));
            QCOMPARE(y, 270 * 15.0f);
        });
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 270));
        QCOMPARE(clicks, 1);
        QCOMPARE(downs, 1);
        QTest::mouseClick(bar.findChild<QPushButton *>(u"cmdTitleBar"_s), Qt::LeftButton);
        QCOMPARE(captions, 1);
    }

    void altKeys()
    {
        ulxBar bar;
        bar.setButtons(3);
        QVERIFY(bar.SetCommandFile(1, u"A&pri"_s, {}, {}, {}, lxBarNormal, u"apri"_s));
        QVERIFY(bar.SetCommandFile(2, u"&Prova di funzione"_s, {}, {}, {}, lxBarNormal, u"prova"_s));
        QList<int> clicks;
        connect(&bar, &ulxBar::BtnClick, this, [&](std::int16_t &i, const QString &) { clicks << i; });
        QTest::keyRelease(&bar, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(clicks, QList<int>{2});
        QTest::keyRelease(&bar, Qt::Key_0, Qt::AltModifier);
        QCOMPARE(clicks, (QList<int>{2, 0}));
        QTest::keyRelease(&bar, Qt::Key_P, Qt::AltModifier | Qt::ControlModifier);
        QTest::keyRelease(&bar, Qt::Key_P);
        QCOMPARE(clicks.size(), 2);
    }

    void savedProperties()
    {
        ulxBar bar;
        lx::host::MemoryPropertyBag empty;
        bar.WriteProperties(empty);
        QCOMPARE(empty.names(), QStringList());
        bar.setButtons(4);
        bar.setControlType(1);
        bar.setCaptionTitle(u"Comandi"_s);
        bar.setCaptionToolTip(u"Barra dei comandi"_s);
        bar.setCaptionMousePointer(99);
        bar.setBackColor(0x00808080u);
        lx::host::MemoryPropertyBag bag;
        bar.WriteProperties(bag);
        ulxBar back;
        back.ReadProperties(bag);
        QCOMPARE(back.Buttons(), std::int16_t(4));
        QCOMPARE(back.ControlType(), std::int16_t(1));
        QCOMPARE(back.CaptionTitle(), u"Comandi"_s);
        QCOMPARE(back.CaptionToolTip(), u"Barra dei comandi"_s);
        QCOMPARE(back.CaptionMousePointer(), 99);
        QCOMPARE(back.BackColor(), 0x00808080u);
        QCOMPARE(button(back, 3)->height(), 26);
    }
};

QTEST_MAIN(tst_UlxBar)
#include "tst_ulxbar.moc"
