// lxstudio, the input controls page: the command bar, typed boxes (whole number with spinner,
// grouped decimal, locked text, date with its calendar) and the slide gauge, wired as a host
// wires them: the gauge follows the thickness box, the label names the last event.
#include "pages.h"

#include "kit/controls/ulxbar.h"
#include "kit/controls/ulxslide.h"
#include "kit/controls/ulxtext.h"
#include "platform/core/datetime.h"
#include "platform/core/error.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace lxstudio {

namespace {

LxKit::ulxText *box(QGridLayout *grid, const QString &name, const QString &caption)
{
    auto *t = new LxKit::ulxText;
    t->setObjectName(name);
    t->setMinimumSize(160, 24);
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(caption), row, 0);
    grid->addWidget(t, row, 1);
    return t;
}

} // namespace

QWidget *createControlsPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);

    auto *bar = new LxKit::ulxBar;
    bar->setObjectName(QStringLiteral("barra"));
    bar->setFixedWidth(123);
    bar->setButtons(4);
    bar->setCaptionTitle(QStringLiteral("Progetto"));
    const QStyle *style = QApplication::style();
    bar->SetImageList({{QStringLiteral("nuovo"), style->standardPixmap(QStyle::SP_FileIcon)},
                       {QStringLiteral("apri"), style->standardPixmap(QStyle::SP_DirOpenIcon)},
                       {QStringLiteral("strati"), style->standardPixmap(QStyle::SP_FileDialogDetailedView)},
                       {QStringLiteral("verifica"), style->standardPixmap(QStyle::SP_DialogApplyButton)}});
    bar->SetCommandGraph(0, QStringLiteral("&Nuovo"), QStringLiteral("Nuovo lavoro"), QStringLiteral("nuovo"), {},
                         LxKit::lxBarNormal, QStringLiteral("nuovo"));
    bar->SetCommandGraph(1, QStringLiteral("&Apri"), QStringLiteral("Apri un lavoro"), QStringLiteral("apri"), {},
                         LxKit::lxBarNormal, QStringLiteral("apri"));
    bar->SetCommandGraph(2, QStringLiteral("&Strati"), QStringLiteral("Strati della parete"), QStringLiteral("strati"), {},
                         LxKit::lxBarChecked, QStringLiteral("strati"));
    bar->SetCommandGraph(3, QStringLiteral("&Verifica"), QStringLiteral("Verifica termica"), QStringLiteral("verifica"), {},
                         LxKit::lxBarOption, QStringLiteral("verifica"));
    bar->setCommandChecked(2, true);
    layout->addWidget(bar);

    auto *form = new QWidget;
    auto *grid = new QGridLayout(form);
    auto *thickness = box(grid, QStringLiteral("spessore"), QStringLiteral("Spessore isolante [mm]"));
    thickness->setControlType(LxKit::lxTxtInteger);
    thickness->setMin(0);
    thickness->setMax(300);
    thickness->setStep(10);
    thickness->setCommandType(LxKit::lxCmdUpDown);
    thickness->setText(lx::Variant(120.0));

    auto *cost = box(grid, QStringLiteral("costo"), QStringLiteral("Costo [€]"));
    cost->setControlType(LxKit::lxTxtDecimal);
    cost->setTextFormat(QStringLiteral("#,##0.00"));
    cost->setText(lx::Variant(1234.5));

    auto *material = box(grid, QStringLiteral("materiale"), QStringLiteral("Materiale"));
    material->setText(lx::Variant(QStringLiteral("Polistirene espanso sinterizzato")));
    material->setLocked(true);

    auto *date = box(grid, QStringLiteral("data"), QStringLiteral("Data sopralluogo"));
    date->setControlType(LxKit::lxTxtDate);
    date->setCommandType(LxKit::lxCmdCalendar);
    date->setText(lx::Variant::date(lx::date::today()));

    auto *events = new QLabel(QStringLiteral("Eventi: nessuno"));
    events->setObjectName(QStringLiteral("eventi"));
    grid->addWidget(events, grid->rowCount(), 0, 1, 2);
    grid->setRowStretch(grid->rowCount(), 1);
    layout->addWidget(form, 1);

    auto *gaugeBox = new QWidget;
    auto *gaugeLayout = new QGridLayout(gaugeBox);
    auto *slide = new LxKit::ulxSlide;
    slide->setObjectName(QStringLiteral("temperatura"));
    slide->setFixedSize(90, 260);
    slide->Default(0, 300, 4, 7, 1);
    for (std::int16_t i = 0; i < 4; ++i)
        slide->Label(i, QStringLiteral("%1 mm").arg(i * 100));
    slide->setValue(120);
    gaugeLayout->addWidget(slide, 0, 0);
    gaugeLayout->addWidget(new QLabel(QStringLiteral("Spessore")), 1, 0);
    gaugeLayout->setRowStretch(2, 1);
    layout->addWidget(gaugeBox);

    QObject::connect(thickness, &LxKit::ulxText::Change, slide, [thickness, slide, events] {
        const lx::Variant v = thickness->Text();
        // A text the box does not take as a number leaves the gauge where it is.
        if (!v.isEmpty() && !v.isNull()) {
            try {
                slide->setValue(v.toDouble());
            } catch (const lx::Error &) {
            }
        }
        events->setText(QStringLiteral("Eventi: Change di spessore (%1)").arg(thickness->displayedText()));
    });
    QObject::connect(bar, &LxKit::ulxBar::BtnClick, events, [events](std::int16_t &index, const QString &key) {
        events->setText(QStringLiteral("Eventi: BtnClick del pulsante %1 (%2)").arg(index).arg(key));
    });
    return page;
}

} // namespace lxstudio
