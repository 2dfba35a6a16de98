// The tooltip window, the tooltip operations, the usable screen area and the ulxToolTip control.
#include "kit/controls/tooltip.h"

#include "platform/core/error.h"
#include "platform/gfx/olecolor.h"
#include "platform/host/ambient.h"
#include "platform/host/input.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace LxKit {

namespace {

QPointer<frmToolTip> &sharedTip()
{
    static QPointer<frmToolTip> tip;
    return tip;
}

void deleteSharedTip()
{
    delete sharedTip().data();
}

QPoint tipPixels(const QPoint &tw)
{
    return {lx::host::twipsToPixelsX(tw.x()), lx::host::twipsToPixelsY(tw.y())};
}

} // namespace

QRect ScreenArea()
{
    return lx::host::workAreaTwips();
}

QPixmap tipIcon(std::int16_t style)
{
    if (style < eisTip || style > eisInformation)
        return {};
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(u"Liberation Sans"_s);
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    const auto disc = [&](const QColor &c, const QString &mark) {
        p.setPen(QPen(c.darker(140), 1.5));
        p.setBrush(c);
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setPen(Qt::white);
        p.drawText(QRect(2, 2, 28, 28), Qt::AlignCenter, mark);
    };
    switch (style) {
    case eisTip: {
        // A light bulb.
        p.setPen(QPen(QColor(150, 120, 0), 1.5));
        p.setBrush(QColor(255, 230, 80));
        p.drawEllipse(QRectF(7, 2, 18, 18));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(11.5, 19, 9, 8));
        p.drawLine(QPointF(11.5, 22), QPointF(20.5, 22));
        p.drawLine(QPointF(13, 29), QPointF(19, 29));
        break;
    }
    case eisCritical: disc(QColor(210, 30, 30), u"X"_s); break;
    case eisQuestion: disc(QColor(40, 90, 200), u"?"_s); break;
    case eisExclamation: {
        QPainterPath tri;
        tri.moveTo(16, 2);
        tri.lineTo(30, 29);
        tri.lineTo(2, 29);
        tri.closeSubpath();
        p.setPen(QPen(QColor(150, 110, 0), 1.5));
        p.setBrush(QColor(250, 200, 30));
        p.drawPath(tri);
        p.setPen(Qt::black);
        p.drawText(QRect(2, 8, 28, 22), Qt::AlignCenter, u"!"_s);
        break;
    }
    case eisInformation: disc(QColor(40, 90, 200), u"i"_s); break;
    default: break;
    }
    return pm;
}

frmToolTip::frmToolTip(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_body(new QWidget(this)), m_icon(new QLabel(m_body)), m_label(new QLabel(m_body)), m_timer(new QTimer(this))
{
    setObjectName(u"frmToolTip"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_body->setObjectName(u"picTip"_s);
    m_body->setAutoFillBackground(true);
    QPalette pal = m_body->palette();
    pal.setColor(QPalette::Window, lx::gfx::oleColor(0x80000018u));
    pal.setColor(QPalette::WindowText, lx::gfx::oleColor(0x80000008u));
    m_body->setPalette(pal);
    m_icon->setObjectName(u"imgIcona"_s);
    m_icon->setAlignment(Qt::AlignCenter);
    m_label->setObjectName(u"lblTip"_s);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_timer->setObjectName(u"tmrCtrl"_s);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &frmToolTip::tick);
}

frmToolTip::~frmToolTip() = default;

void frmToolTip::layoutTip(const QString &text, std::int16_t icon)
{
    const QFontMetrics fm = m_label->fontMetrics();
    const auto measure = [&](int wrapTw) {
        QRect r;
        if (wrapTw == 0)
            r = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
        else
            r = fm.boundingRect(QRect(0, 0, lx::host::twipsToPixelsX(wrapTw), 100000),
                                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        return QSize(lx::host::pixelsToTwipsX(r.width()), lx::host::pixelsToTwipsY(r.height()));
    };
    const QPixmap pm = tipIcon(icon);
    const tiprules::TipLayout l = tiprules::tipLayout(measure, !pm.isNull());
    m_label->setWordWrap(l.label.width() >= tiprules::WrapWidth);
    m_label->setText(text);
    const auto px = [](const QRect &tw) {
        return QRect(lx::host::twipsToPixelsX(tw.left()), lx::host::twipsToPixelsY(tw.top()),
                     lx::host::twipsToPixelsX(tw.width()), lx::host::twipsToPixelsY(tw.height()));
    };
    m_label->setGeometry(px(l.label).adjusted(0, 0, 2, 0));
    m_icon->setVisible(!pm.isNull());
    m_icon->setPixmap(pm);
    if (!pm.isNull())
        m_icon->setGeometry(px(l.icon));
    m_bodyTw = l.body;
    const QSize bodyPx(lx::host::twipsToPixelsX(l.body.width()), lx::host::twipsToPixelsY(l.body.height()));
    m_body->setGeometry(QRect(QPoint(0, 0), bodyPx));
    setFixedSize(bodyPx);
    const QPoint cursor = lx::host::cursorPos() + QPoint(4, 16);
    const QPoint cursorTw(lx::host::pixelsToTwipsX(cursor.x()), lx::host::pixelsToTwipsY(cursor.y()));
    move(tipPixels(tiprules::tipPlace(cursorTw, l.body, ScreenArea())));
}

void frmToolTip::startTracking()
{
    m_timer->start();
}

void frmToolTip::closeTip()
{
    m_timer->stop();
    hide();
}

QString frmToolTip::tipText() const { return m_label->text(); }

bool frmToolTip::hasIcon() const { return !m_icon->isHidden(); }

void frmToolTip::tick()
{
    if (!m_parent) {
        closeTip();
        return;
    }
    const QRect r(m_parent->mapToGlobal(QPoint(0, 0)), m_parent->size());
    // Edges count as inside.
    const QPoint c = lx::host::cursorPos();
    if (c.x() < r.left() || c.x() > r.left() + r.width() || c.y() < r.top() || c.y() > r.top() + r.height())
        closeTip();
}

frmToolTip &toolTipWindow()
{
    if (!sharedTip()) {
        sharedTip() = new frmToolTip;
        static bool registered = false;
        if (!registered) {
            // Before the application's widgets go.
            qAddPostRoutine(deleteSharedTip);
            registered = true;
        }
    }
    return *sharedTip();
}

void LxToolTip(const QString &vstrTip, std::int16_t veisTip, QWidget *objParent)
{
    LxToolTipPos(vstrTip, veisTip, objParent);
}

void LxToolTipPos(const QString &vstrTip, std::int16_t veisTip, QWidget *objParent, const lx::Variant &vlngLeft,
                  const lx::Variant &vlngTop)
{
    frmToolTip &tip = toolTipWindow();
    const bool placed = !vlngLeft.isEmpty() && !vlngTop.isEmpty() && !vlngLeft.isNull() && !vlngTop.isNull();
    QPoint at;
    if (placed) {
        try {
            at = tipPixels(QPoint(int(vlngLeft.toLong()), int(vlngTop.toLong())));
        } catch (const lx::Error &) {
            return;
        }
    }
    if (tip.isVisible()) {
        if (tip.parentControl() == objParent && (!placed || at == tip.pos()))
            return;
        tip.closeTip();
    }
    tip.setParentControl(objParent);
    tip.layoutTip(vstrTip, veisTip);
    if (placed)
        tip.move(at);
    tip.startTracking();
    tip.show();
}

void LxToolTipRefresh(const QString &vstrTip, std::int16_t veisTip, std::int32_t vlngLeft, std::int32_t vlngTop)
{
    if (!sharedTip() || !sharedTip()->isVisible())
        return;
    sharedTip()->layoutTip(vstrTip, veisTip);
    sharedTip()->move(tipPixels(QPoint(vlngLeft, vlngTop)));
}

ulxToolTip::ulxToolTip(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &ulxToolTip::poll);
    setFixedSize(sizeHint());
}

ulxToolTip::~ulxToolTip() = default;

QSize ulxToolTip::sizeHint() const
{
    return {lx::host::twipsToPixelsX(480), lx::host::twipsToPixelsY(480)};
}

bool ulxToolTip::polling() const { return m_timer->isActive(); }

void ulxToolTip::poll()
{
    QWidget *w = QApplication::widgetAt(lx::host::cursorPos());
    if (w && (w == &toolTipWindow() || toolTipWindow().isAncestorOf(w)))
        w = nullptr;
    if (!w) {
        m_last = nullptr;
        m_hadWindow = false;
        if (sharedTip())
            sharedTip()->closeTip();
        return;
    }
    if (m_hadWindow && w == m_last)
        return;
    m_last = w;
    m_hadWindow = true;
    QString tipText;
    std::int16_t icon = eisTip;
    QPointer<ulxToolTip> self(this);
    Q_EMIT ShowTip(w, tipText, icon);
    if (!self)
        return;
    frmToolTip &tip = toolTipWindow();
    if (tipText.trimmed().isEmpty()) {
        tip.closeTip();
        return;
    }
    tip.setParentControl(nullptr);
    tip.layoutTip(tipText, icon);
    tip.show();
}

void ulxToolTip::paintEvent(QPaintEvent *)
{
    if (lx::host::userMode(this))
        return;
    QPainter p(this);
    p.drawPixmap(rect(), tipIcon(eisTip));
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ulxToolTip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (size() != sizeHint())
        setFixedSize(sizeHint());
}

void ulxToolTip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (lx::host::userMode(this)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        m_timer->start();
    } else {
        m_timer->stop();
    }
}

} // namespace LxKit
