// lxkit demo, the input controls: a host window with the command bar, typed boxes (grouped
// decimal, spinner, locked text, date), the slide gauge, the calendar opened from the date box and
// a rich tooltip, drawn into one picture.
#include "cli.h"

#include "kit/controls/calendarpopup.h"
#include "kit/controls/tooltip.h"
#include "kit/controls/ulxbar.h"
#include "kit/controls/ulxslide.h"
#include "kit/controls/ulxtext.h"
#include "platform/core/datetime.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cstdio>

namespace lxkit {

namespace {

using namespace Qt::StringLiterals;

// The bar's icons, drawn here: a sheet, a folder, a list and a gauge.
QPixmap icon(int which)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    switch (which) {
    case 0:
        p.setBrush(QColor(252, 252, 245));
        p.drawRect(QRectF(7, 3, 18, 26));
        p.setPen(QPen(QColor(60, 90, 170), 1.5));
        for (int y = 9; y <= 21; y += 4)
            p.drawLine(10, y, 22, y);
        break;
    case 1:
        p.setBrush(QColor(240, 195, 60));
        p.drawRect(QRectF(3, 10, 26, 17));
        p.drawRect(QRectF(3, 6, 10, 4));
        break;
    case 2:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 4, 24, 24));
        for (int y = 10; y <= 22; y += 6) {
            p.fillRect(QRectF(8, y - 1, 3, 3), QColor(200, 60, 60));
            p.drawLine(13, y, 24, y);
        }
        break;
    default:
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(12, 3, 8, 26));
        p.fillRect(QRectF(13, 14, 6, 14), QColor(210, 40, 40));
        break;
    }
    return pm;
}

QLabel *caption(QWidget *parent, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

} // namespace

QString demoControls(const QString &outDir)
{
    QWidget form;
    form.setObjectName(u"frmDemo"_s);
    form.resize(640, 330);

    auto *bar = new LxKit::ulxBar(&form);
    bar->setGeometry(0, 0, 123, 330);
    bar->setButtons(4);
    bar->setCaptionTitle(u"Progetto"_s);
    bar->SetImageList({{u"nuovo"_s, icon(0)}, {u"apri"_s, icon(1)}, {u"strati"_s, icon(2)}, {u"verifica"_s, icon(3)}});
    bar->SetCommandGraph(0, u"&Nuovo"_s, u"Nuovo lavoro"_s, u"nuovo"_s, {}, LxKit::lxBarNormal, u"nuovo"_s);
    bar->SetCommandGraph(1, u"&Apri"_s, u"Apri un lavoro"_s, u"apri"_s, {}, LxKit::lxBarNormal, u"apri"_s);
    bar->SetCommandGraph(2, u"&Strati"_s, u"Strati della parete"_s, u"strati"_s, {}, LxKit::lxBarOption, u"strati"_s);
    bar->SetCommandGraph(3, u"&Verifica"_s, u"Verifica termica"_s, u"verifica"_s, {}, LxKit::lxBarOption, u"verifica"_s);
    bar->setCommandChecked(2, true);

    const int x = 140;
    caption(&form, u"Spessore isolante [mm]"_s, x, 14);
    auto *thickness = new LxKit::ulxText(&form);
    thickness->setGeometry(x + 170, 10, 120, 24);
    thickness->setControlType(LxKit::lxTxtInteger);
    thickness->setMin(0);
    thickness->setMax(300);
    thickness->setStep(10);
    thickness->setCommandType(LxKit::lxCmdUpDown);
    thickness->setText(lx::Variant(120.0));

    caption(&form, u"Costo [€]"_s, x, 48);
    auto *cost = new LxKit::ulxText(&form);
    cost->setGeometry(x + 170, 44, 120, 24);
    cost->setControlType(LxKit::lxTxtDecimal);
    cost->setTextFormat(u"#,##0.00"_s);
    cost->setText(lx::Variant(1234.5));

    caption(&form, u"Materiale"_s, x, 82);
    auto *material = new LxKit::ulxText(&form);
    material->setGeometry(x + 170, 78, 120, 24);
    material->setText(lx::Variant(u"Polistirene espanso sinterizzato"_s));
    material->setLocked(true);

    caption(&form, u"Prezzo fuori limite"_s, x, 116);
    auto *alarm = new LxKit::ulxText(&form);
    alarm->setGeometry(x + 170, 112, 120, 24);
    alarm->setControlType(LxKit::lxTxtDecimal);
    alarm->setText(lx::Variant(-12.0));
    alarm->setAlarm(true);

    caption(&form, u"Data sopralluogo"_s, x, 150);
    auto *date = new LxKit::ulxText(&form);
    date->setGeometry(x + 170, 146, 120, 24);
    date->setControlType(LxKit::lxTxtDate);
    const double today = lx::date::today();
    date->setText(lx::Variant::date(today));

    auto *slide = new LxKit::ulxSlide(&form);
    slide->setGeometry(540, 10, 80, 200);
    slide->Default(0, 40, 5, 5, 1);
    slide->setValue(22.5);
    for (std::int16_t i = 0; i < 5; ++i)
        slide->Label(i, u"%1°C"_s.arg(i * 10));
    caption(&form, u"Temperatura"_s, 540, 214);

    form.show();
    QApplication::processEvents();
    QPixmap picture = form.grab();

    // The calendar as the date box opens it, and a tip as the tooltip window shows it over the
    // command bar, drawn where they would appear.
    LxKit::frmDate calendar;
    calendar.setFormDate(lx::date::datePart(today));
    LxKit::frmToolTip tip;
    tip.layoutTip(u"Verifica termica della parete\n(UNI EN ISO 6946)"_s, LxKit::eisInformation);
    {
        QPainter p(&picture);
        p.drawPixmap(QPoint(x + 170, 172), calendar.grab());
        p.drawPixmap(QPoint(60, 290), tip.grab());
    }
    const QString path = QDir(outDir).filePath(u"controlli.png"_s);
    writePngFile(picture.toImage(), path);
    std::printf("%s: controlli di input\n", path.toUtf8().constData());
    return path;
}

} // namespace lxkit
