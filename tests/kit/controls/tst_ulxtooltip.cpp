// Tests of the tooltips: the usable area, the shared window's size and place, LxToolTip for a
// control (kept, replaced, closed when the cursor leaves), LxToolTipRefresh, and the ulxToolTip
// control asking its host through ShowTip.
#include "kit/controls/tooltip.h"
#include "kit/library/lxctrl.h"

#include "platform/host/ambient.h"
#include "platform/host/input.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace LxKit;

class tst_UlxToolTip : public QObject
{
    Q_OBJECT

private:
    struct Form
    {
        QWidget window;
        QPushButton *a;
        QPushButton *b;
        Form()
        {
            window.setGeometry(100, 100, 300, 200);
            a = new QPushButton(u"A"_s, &window);
            a->setGeometry(10, 10, 100, 30);
            b = new QPushButton(u"B"_s, &window);
            b->setGeometry(10, 100, 100, 30);
            window.show();
        }
    };
    static void cursorTo(QWidget *w, QPoint at = {5, 5})
    {
        QCursor::setPos(w->mapToGlobal(at));
    }

private Q_SLOTS:
    void cleanup() { toolTipWindow().closeTip(); }

    void screenArea()
    {
        QCOMPARE(ScreenArea(), lx::host::workAreaTwips());
        QVERIFY(!ScreenArea().isEmpty());
    }

    void layout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("one line") << u"Suggerimento"_s << int(eisNone) << false;
        QTest::newRow("with icon") << u"Attenzione"_s << int(eisExclamation) << false;
        QTest::newRow("long text wraps") << QString(u"parola "_s).repeated(80) << int(eisNone) << true;
    }
    void layout()
    {
        QFETCH(QString, text);
        QFETCH(int, icon);
        QFETCH(bool, wrapped);
        frmToolTip &tip = toolTipWindow();
        tip.layoutTip(text, std::int16_t(icon));
        const QSize body = tip.bodyTwips();
        const auto *label = tip.findChild<QLabel *>(u"lblTip"_s);
        QCOMPARE(tip.hasIcon(), icon != eisNone);
        QCOMPARE(label->x(), icon != eisNone ? 32 : 0);  // 480 twips
        if (icon != eisNone)
            QVERIFY(body.height() >= 480);
        QCOMPARE(label->wordWrap(), wrapped);
        if (wrapped)
            QCOMPARE(body.width(), 4800 + 120);
        else  // the text's width, within a pixel of rounding
            QVERIFY(qAbs(body.width() - (lx::host::pixelsToTwipsX(label->fontMetrics().horizontalAdvance(text))
                                         + (icon != eisNone ? 480 : 0) + 120)) <= 15);
    }

    void placedInsideTheWorkArea()
    {
        const QRect area = lx::host::workArea();
        QCursor::setPos(area.right() - 2, area.bottom() - 2);
        frmToolTip &tip = toolTipWindow();
        tip.layoutTip(u"Vicino all'angolo"_s, eisInformation);
        QCOMPARE(tip.x() + tip.width(), area.left() + area.width());
        QCOMPARE(tip.y() + tip.height(), area.top() + area.height());
        QCursor::setPos(area.left() + 50, area.top() + 50);
        tip.layoutTip(u"Lontano"_s, eisNone);
        QCOMPARE(tip.pos(), QPoint(area.left() + 54, area.top() + 66));
    }

    void lxToolTipForAControl()
    {
        Form f;
        cursorTo(f.a);
        LxToolTip(u"Primo"_s, eisTip, f.a);
        frmToolTip &tip = toolTipWindow();
        QVERIFY(tip.isVisible());
        QCOMPARE(tip.tipText(), u"Primo"_s);
        const QPoint first = tip.pos();
        // Same control: the tip stays as it is, even when asked with another text.
        cursorTo(f.a, QPoint(60, 20));
        LxToolTip(u"Secondo"_s, eisTip, f.a);
        QCOMPARE(tip.tipText(), u"Primo"_s);
        QCOMPARE(tip.pos(), first);
        // Another control replaces it.
        cursorTo(f.b);
        LxToolTip(u"Altro"_s, eisNone, f.b);
        QCOMPARE(tip.tipText(), u"Altro"_s);
        QCOMPARE(tip.parentControl(), f.b);
        // A given place that differs replaces it too.
        LxToolTipPos(u"Posto"_s, eisNone, f.b, lx::Variant(std::int32_t(1500)), lx::Variant(std::int32_t(3000)));
        QCOMPARE(tip.pos(), QPoint(100, 200));
        QCOMPARE(tip.tipText(), u"Posto"_s);
        // Leaving the control closes the tip within 100 ms.
        QCursor::setPos(f.window.mapToGlobal(QPoint(250, 180)));
        QTRY_VERIFY_WITH_TIMEOUT(!tip.isVisible(), 300);
    }

    void throughTheLibrary()
    {
        Form f;
        LxKit::LxCtrl lib;
        frmToolTip &tip = toolTipWindow();
        cursorTo(f.a);
        lib.LxToolTip(u"Dalla libreria"_s, eisCritical, f.a);
        QVERIFY(tip.isVisible());
        QCOMPARE(tip.tipText(), u"Dalla libreria"_s);
        lib.LxToolTipRefresh(u"Aggiornato"_s, eisNone, 1500, 1500);
        QCOMPARE(tip.tipText(), u"Aggiornato"_s);
        QVERIFY(!tip.hasIcon());
        lib.LxToolTipPos(u"Altrove"_s, eisTip, f.b, lx::Variant(std::int32_t(3000)), lx::Variant(std::int32_t(3000)));
        QCOMPARE(tip.pos(), QPoint(200, 200));
        QCOMPARE(tip.parentControl(), f.b);
    }

    void refresh()
    {
        Form f;
        frmToolTip &tip = toolTipWindow();
        LxToolTipRefresh(u"Niente"_s, eisNone, 0, 0);  // no tip shown: nothing
        QVERIFY(!tip.isVisible());
        cursorTo(f.a);
        LxToolTip(u"Primo"_s, eisNone, f.a);
        LxToolTipRefresh(u"Nuovo testo"_s, eisQuestion, 3000, 1500);
        QCOMPARE(tip.tipText(), u"Nuovo testo"_s);
        QVERIFY(tip.hasIcon());
        QCOMPARE(tip.pos(), QPoint(200, 100));
    }

    void controlAsksItsHost()
    {
        Form f;
        auto *control = new ulxToolTip(&f.window);
        control->move(200, 10);
        control->show();
        QVERIFY(control->polling());
        QCOMPARE(control->size(), QSize(32, 32));
        QList<QWidget *> asked;
        connect(control, &ulxToolTip::ShowTip, this, [&](QWidget *w, QString &tipText, std::int16_t &icon) {
            asked << w;
            QVERIFY(tipText.isEmpty());
            QCOMPARE(icon, std::int16_t(eisTip));
            if (w == f.a) {
                tipText = u"Pulsante A"_s;
                icon = eisInformation;
            }
        });
        frmToolTip &tip = toolTipWindow();
        cursorTo(f.a);
        QTRY_VERIFY(tip.isVisible());
        QCOMPARE(tip.tipText(), u"Pulsante A"_s);
        QCOMPARE(asked, QList<QWidget *>{f.a});
        control->poll();  // the same window: not asked again
        QCOMPARE(asked.size(), 1);
        cursorTo(f.b);    // the host leaves this tip blank: the window closes
        QTRY_VERIFY(!tip.isVisible());
        QCOMPARE(asked.last(), f.b);
    }

    void designTimeControlDoesNotPoll()
    {
        QWidget form;
        lx::host::setUserMode(&form, false);
        auto *control = new ulxToolTip(&form);
        form.show();
        QVERIFY(!control->polling());
        control->resize(100, 100);
        QCOMPARE(control->size(), QSize(32, 32));
    }
};

QTEST_MAIN(tst_UlxToolTip)
#include "tst_ulxtooltip.moc"
