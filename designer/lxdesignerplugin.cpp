// The controls offered to Qt Designer, their icons (drawn, so the plugin carries no image file)
// and the creation of each in design mode.
#include "lxdesignerplugin.h"

#include "chart/ulxgrafico.h"
#include "jobs/lxgestlav.h"
#include "kit/controls/tooltip.h"
#include "kit/controls/ulxbar.h"
#include "kit/controls/ulxslide.h"
#include "kit/controls/ulxtext.h"
#include "kit/layers/ulxpattern.h"
#include "kit/layers/ulxstrati.h"
#include "platform/gfx/picturebox.h"
#include "platform/host/ambient.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace lx::designer {

namespace {

// Builds W with the process-wide mode set to design mode, so that the constructor already sees
// it, then keeps design mode for the widget alone and gives the process its mode back.
template <typename W>
QWidget *createInDesignMode(QWidget *parent)
{
    // The destructor puts back the process-wide mode read here when the function returns, after
    // the widget's own mode is set. It also runs if W's constructor throws, so a failed creation
    // never leaves the process stuck in design mode.
    struct Restore
    {
        bool user;
        ~Restore() { lx::host::setUserMode(user); }
    } restore{lx::host::userMode()};
    // This must come before the constructor so that W already sees design mode while it builds
    // itself.
    lx::host::setUserMode(false);
    auto *widget = new W(parent);
    // The per-widget flag keeps design mode for this widget alone, because Restore will switch the
    // process back to its earlier mode at the return.
    lx::host::setUserMode(widget, false);
    return widget;
}

// These two colours are shared by all the icon painters below. icon() calls each painter on a
// 32x32 pixmap, so every coordinate here is a pixel of that pixmap.
const QColor kInk(0x30, 0x30, 0x30);
const QColor kAccent(0x1f, 0x6f, 0xb4);

// Draws two axes as an L, plus a cubic curve that rises from near the origin at (6,25) to the
// upper right at (28,6).
void drawChart(QPainter &p)
{
    p.setPen(QPen(kInk, 2));
    p.drawLine(5, 4, 5, 27);
    p.drawLine(5, 27, 29, 27);
    QPainterPath curve(QPointF(6, 25));
    curve.cubicTo(QPointF(14, 24), QPointF(16, 6), QPointF(28, 6));
    p.setPen(QPen(kAccent, 2));
    p.drawPath(curve);
}

void drawHatch(QPainter &p, const QRect &r, const QColor &fill)
{
    p.fillRect(r, fill);
    p.save();
    p.setClipRect(r);
    p.setPen(QPen(kInk, 1));
    for (int x = r.left() - r.height(); x < r.right(); x += 4)
        p.drawLine(x, r.bottom(), x + r.height(), r.top());
    p.restore();
    p.setPen(QPen(kInk, 1));
    p.drawRect(r);
}

// Draws three vertical bands side by side: hatched, plain yellow, hatched.
void drawPattern(QPainter &p)
{
    drawHatch(p, QRect(3, 3, 8, 26), QColor(0xe8, 0xc8, 0x90));
    p.fillRect(QRect(12, 3, 9, 26), QColor(0xff, 0xf0, 0x60));
    p.setPen(kInk);
    p.drawRect(QRect(12, 3, 9, 26));
    drawHatch(p, QRect(22, 3, 6, 26), QColor(0xc0, 0xc0, 0xc0));
}

// Draws two bands on the left. The loop adds a column of five rows, at y = 5, 10, 15, 20 and 25,
// each with an accent swatch at its left end.
void drawLayers(QPainter &p)
{
    drawHatch(p, QRect(2, 3, 6, 26), QColor(0xe8, 0xc8, 0x90));
    p.fillRect(QRect(8, 3, 5, 26), QColor(0xff, 0xf0, 0x60));
    p.setPen(kInk);
    for (int y = 5; y <= 25; y += 5) {
        p.drawRect(QRect(16, y, 13, 4));
        p.fillRect(QRect(17, y + 1, 4, 3), kAccent);
    }
}

// Draws a white box with a number on the left and a grey side button marked by two short lines.
void drawText(QPainter &p)
{
    p.fillRect(QRect(2, 9, 28, 14), Qt::white);
    p.setPen(kInk);
    p.drawRect(QRect(2, 9, 27, 14));
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    // The label is confined to an 18-pixel-wide area, so it ends before the button that starts at
    // x = 22.
    p.drawText(QRect(4, 9, 18, 14), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("12,5"));
    p.fillRect(QRect(22, 10, 7, 12), QColor(0xd8, 0xd8, 0xd8));
    p.drawLine(24, 14, 27, 14);
    p.drawLine(25, 17, 26, 17);
}

// Draws an accent title strip with three rows below it, at y = 10, 17 and 24, each holding a small
// green square.
void drawBar(QPainter &p)
{
    p.fillRect(QRect(8, 2, 16, 6), kAccent);
    p.setPen(kInk);
    for (int y = 10; y <= 24; y += 7) {
        p.drawRect(QRect(8, y, 15, 5));
        p.fillRect(QRect(10, y + 1, 3, 4), QColor(0x40, 0xa0, 0x40));
    }
}

// Draws a framed bar partly filled in green, with three tick marks below it at x = 3, 16 and 29.
void drawSlide(QPainter &p)
{
    p.setPen(kInk);
    p.drawRect(QRect(3, 11, 26, 8));
    p.fillRect(QRect(4, 12, 16, 7), QColor(0x40, 0xa0, 0x40));
    for (int x = 3; x <= 29; x += 13)
        p.drawLine(x, 21, x, 25);
}

// simplified() merges the rounded rectangle and the tail triangle into one outline, so the seam
// between them is not stroked.
void drawToolTip(QPainter &p)
{
    QPainterPath balloon;
    balloon.addRoundedRect(QRectF(2, 4, 28, 17), 3, 3);
    balloon.moveTo(8, 21);
    balloon.lineTo(8, 28);
    balloon.lineTo(14, 21);
    p.setPen(kInk);
    p.setBrush(QColor(0xff, 0xff, 0xe1));
    p.drawPath(balloon.simplified());
    p.drawLine(7, 10, 25, 10);
    p.drawLine(7, 15, 20, 15);
}

// Draws a closed folder outline with a tab at the top left and a white sheet with two text lines
// in front of it.
void drawJobs(QPainter &p)
{
    p.setPen(kInk);
    p.setBrush(QColor(0xf0, 0xc8, 0x50));
    QPainterPath folder;
    folder.moveTo(2, 8);
    folder.lineTo(11, 8);
    folder.lineTo(14, 11);
    folder.lineTo(29, 11);
    folder.lineTo(29, 27);
    folder.lineTo(2, 27);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setBrush(Qt::white);
    p.drawRect(QRect(8, 14, 14, 10));
    p.drawLine(10, 17, 20, 17);
    p.drawLine(10, 20, 18, 20);
}

// Draws a sky rectangle with a triangular hill and a sun. The brush is cleared before the final
// frame so the frame does not paint over the picture.
void drawPictureBox(QPainter &p)
{
    p.fillRect(QRect(3, 5, 26, 22), QColor(0xc8, 0xe4, 0xf8));
    p.setPen(kInk);
    p.setBrush(QColor(0x50, 0x90, 0x50));
    const std::array<QPoint, 3> hill{QPoint(5, 26), QPoint(14, 13), QPoint(23, 26)};
    p.drawPolygon(hill.data(), int(hill.size()));
    p.setBrush(QColor(0xf0, 0xc0, 0x30));
    p.drawEllipse(QPoint(23, 11), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(3, 5, 25, 21));
}

// Holds one entry per control offered to Designer. Each entry gives the class name, header, object
// name, default size, tooltip, description, factory and icon painter, in that order. The array
// size must match the entry count.
const std::array<ControlInfo, 9> kControls{{
    {"LxChart::ulxGrafico", "chart/ulxgrafico.h", "grafico", QSize(400, 300),
     "Grafico XY (ulxGrafico)",
     "Grafico XY con serie di dati, scale fisse o automatiche, griglia, etichette, titolo, assi e "
     "legenda. In progettazione mostra l'anteprima dello sfondo.",
     &createInDesignMode<LxChart::ulxGrafico>, &drawChart},
    {"LxKit::ulxPattern", "kit/layers/ulxpattern.h", "pattern", QSize(200, 200),
     "Sezione di una struttura a strati (ulxPattern)",
     "Disegna in scala la sezione di una struttura con il tratteggio di ogni strato, o il "
     "tratteggio di un materiale.",
     &createInDesignMode<LxKit::ulxPattern>, &drawPattern},
    {"LxKit::ulxStrati", "kit/layers/ulxstrati.h", "strati", QSize(800, 500),
     "Editor di strutture a strati (ulxStrati)",
     "Compone pareti, pavimenti e solai dagli archivi dei materiali, ne disegna la sezione e ne "
     "calcola trasmittanza, massa superficiale e permeanza.",
     &createInDesignMode<LxKit::ulxStrati>, &drawLayers},
    {"LxKit::ulxText", "kit/controls/ulxtext.h", "testo", QSize(120, 21),
     "Casella di testo tipizzata (ulxText)",
     "Numeri interi o decimali, testo o date, con elenco, pulsante, frecce o calendario a lato.",
     &createInDesignMode<LxKit::ulxText>, &drawText},
    {"LxKit::ulxBar", "kit/controls/ulxbar.h", "barra", QSize(120, 300),
     "Barra dei comandi (ulxBar)",
     "Barra verticale con un pulsante di titolo e una colonna di pulsanti di comando.",
     &createInDesignMode<LxKit::ulxBar>, &drawBar},
    {"LxKit::ulxSlide", "kit/controls/ulxslide.h", "indicatore", QSize(200, 40),
     "Indicatore a scala (ulxSlide)",
     "Un valore su una scala, come barra colorata tra Min e Max con le etichette della scala.",
     &createInDesignMode<LxKit::ulxSlide>, &drawSlide},
    {"LxKit::ulxToolTip", "kit/controls/tooltip.h", "suggerimenti", QSize(32, 32),
     "Suggerimenti estesi (ulxToolTip)",
     "Controllo invisibile in esecuzione che chiede all'applicazione il suggerimento di ogni "
     "finestra sotto il cursore.",
     &createInDesignMode<LxKit::ulxToolTip>, &drawToolTip},
    {"LxJobsLib::LxGestLav", "jobs/lxgestlav.h", "gestLav", QSize(500, 350),
     "Gestione lavori (LxGestLav)",
     "Pannello in cui l'utente sceglie il lavoro da aprire o salvare: cartelle, elenco dei "
     "lavori, nome e tipo del file, copia, incolla ed elimina.",
     &createInDesignMode<LxJobsLib::LxGestLav>, &drawJobs},
    {"lx::gfx::PictureBox", "platform/gfx/picturebox.h", "picture", QSize(200, 150),
     "Casella immagine (PictureBox)",
     "Superficie di disegno persistente con scala, penne, riempimenti e testo ruotato.",
     &createInDesignMode<lx::gfx::PictureBox>, &drawPictureBox},
}};

} // namespace

// Wraps one kControls entry, which every accessor below reads.
ControlInterface::ControlInterface(const ControlInfo &info, QObject *parent)
    : QObject(parent), m_info(info)
{
}

QString ControlInterface::name() const { return QString::fromLatin1(m_info.className); }
// All the controls share the single widget-box group "Lx".
QString ControlInterface::group() const { return QStringLiteral("Lx"); }
QString ControlInterface::toolTip() const { return QString::fromUtf8(m_info.toolTip); }
QString ControlInterface::whatsThis() const { return QString::fromUtf8(m_info.whatsThis); }
QString ControlInterface::includeFile() const { return QString::fromLatin1(m_info.includeFile); }
// None of the controls accepts child widgets in a Designer form.
bool ControlInterface::isContainer() const { return false; }

// The icon is painted afresh on each call onto a transparent pixmap with antialiasing. end()
// releases the pixmap before QIcon takes it.
QIcon ControlInterface::icon() const
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    m_info.paintIcon(painter);
    painter.end();
    return QIcon(pixmap);
}

// The two-argument arg fills %1 and %2 with the class and object names. The following calls fill
// %3 and %4 with the default size, for example 400 and 300 for the chart.
QString ControlInterface::domXml() const
{
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"%1\" name=\"%2\">\n"
                          "  <property name=\"geometry\">\n"
                          "   <rect><x>0</x><y>0</y><width>%3</width><height>%4</height></rect>\n"
                          "  </property>\n"
                          " </widget>\n"
                          "</ui>\n")
        .arg(name(), QString::fromLatin1(m_info.objectName))
        .arg(m_info.size.width())
        .arg(m_info.size.height());
}

// Calls the entry's factory, which for each entry here is createInDesignMode of its class.
QWidget *ControlInterface::createWidget(QWidget *parent) { return m_info.create(parent); }
bool ControlInterface::isInitialized() const { return m_initialized; }
// Only records that initialization happened; the form editor passed in is not used.
void ControlInterface::initialize(QDesignerFormEditorInterface *) { m_initialized = true; }

// Creates one interface per kControls entry, in table order. Each is parented to the plugin so it
// is deleted along with it, and customWidgets() returns this same list every time.
LxDesignerPlugin::LxDesignerPlugin(QObject *parent) : QObject(parent)
{
    for (const ControlInfo &info : kControls)
        m_widgets.append(new ControlInterface(info, this));
}

QList<QDesignerCustomWidgetInterface *> LxDesignerPlugin::customWidgets() const { return m_widgets; }

} // namespace lx::designer
