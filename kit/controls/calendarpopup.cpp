// The calendar pop-up window and the routine that shows it and waits for the user.
#include "kit/controls/calendarpopup.h"

#include "kit/controls/calendarrules.h"
#include "platform/core/datetime.h"
#include "platform/host/input.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace LxKit {

namespace {

namespace cr = calendarrules;

QRect pixels(const QRect &tw)
{
    const int l = lx::host::twipsToPixelsX(tw.left());
    const int t = lx::host::twipsToPixelsY(tw.top());
    return {l, t, lx::host::twipsToPixelsX(tw.left() + tw.width()) - l,
            lx::host::twipsToPixelsY(tw.top() + tw.height()) - t};
}

QPointer<frmDate> &shown()
{
    static QPointer<frmDate> window;
    return window;
}

void drawArrow(QPainter &p, const QRect &r, int index)
{
    // Year arrows are doubled; back arrows point left.
    const bool back = index < 2;
    const bool doubled = index == 0 || index == 3;
    const int cy = r.center().y();
    const int h = r.height() / 3;
    const auto one = [&](int tipX) {
        const int dx = back ? h : -h;
        const QPoint pts[3] = {QPoint(tipX, cy), QPoint(tipX + dx, cy - h), QPoint(tipX + dx, cy + h)};
        p.drawPolygon(pts, 3);
    };
    const int x = back ? r.left() + 2 : r.right() - 2;
    one(x);
    if (doubled)
        one(back ? x + h : x - h);
}

} // namespace

frmDate::frmDate(QWidget *parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("frmDate"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(pixels(QRect(0, 0, cr::WindowWidth, cr::WindowHeight)).size());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

frmDate::~frmDate() = default;

double frmDate::FormDate() const { return m_date; }

void frmDate::setFormDate(double value)
{
    m_date = value;
    update();
}

std::int16_t frmDate::FormState() const { return m_state; }

void frmDate::setFormState(std::int16_t value)
{
    m_state = value;
    if (value != cr::StateOpen)
        Q_EMIT finished();
}

bool frmDate::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const bool other = mods != Qt::NoModifier && !ctrl;
    const double date = m_date == 0 ? lx::date::today() : m_date;
    const cr::KeyResult r = cr::calendarKey(key, ctrl, other, date);
    if (!r.handled)
        return false;
    setFormDate(r.date);
    if (r.state != cr::StateOpen)
        setFormState(std::int16_t(r.state));
    return true;
}

QRect frmDate::dayCellRect(int index) { return pixels(cr::dayRect(index)); }
QRect frmDate::moveArrowRect(int index) { return pixels(cr::moveRect(index)); }
QRect frmDate::todayLineRect() { return pixels(cr::todayRect()); }

void frmDate::clickAt(const QPoint &pos)
{
    const double date = m_date == 0 ? lx::date::today() : m_date;
    static const int moves[4] = {-12, -1, 1, 12};
    for (int i = 0; i < 4; ++i) {
        if (moveArrowRect(i).contains(pos)) {
            setFormDate(cr::addMonths(date, moves[i]));
            return;
        }
    }
    const QList<cr::DayCell> cells = cr::monthGrid(date, lx::date::today());
    for (int i = 0; i < 42; ++i) {
        if (dayCellRect(i).contains(pos)) {
            setFormDate(cr::cellDate(i, cells.at(i).day, date));
            setFormState(cr::StateAccepted);
            return;
        }
    }
    if (todayLineRect().contains(pos)) {
        setFormDate(lx::date::today());
        setFormState(cr::StateAccepted);
    }
}

void frmDate::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const double today = lx::date::today();
    const double date = m_date == 0 ? today : m_date;
    QFont bold = font();
    bold.setBold(true);

    p.setFont(bold);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(pixels(cr::titleRect()), Qt::AlignCenter, cr::monthTitle(date));
    p.setBrush(palette().color(QPalette::WindowText));
    for (int i = 0; i < 4; ++i)
        drawArrow(p, moveArrowRect(i), i);
    p.setBrush(Qt::NoBrush);

    p.setFont(font());
    const QStringList initials = cr::weekInitials();
    for (int i = 0; i < 7; ++i)
        p.drawText(pixels(cr::weekRect(i)), Qt::AlignCenter, initials.at(i));

    const QList<cr::DayCell> cells = cr::monthGrid(date, today);
    for (int i = 0; i < 42; ++i) {
        const cr::DayCell &c = cells.at(i);
        const QRect r = dayCellRect(i);
        if (c.selected) {
            p.fillRect(r, palette().color(QPalette::Highlight));
            p.setPen(palette().color(QPalette::HighlightedText));
        } else {
            p.setPen(c.inMonth ? palette().color(QPalette::WindowText) : QColor(Qt::gray));
        }
        p.drawText(r, Qt::AlignCenter, QString::number(c.day));
        if (c.today) {
            QPen frame(palette().color(QPalette::Midlight).darker(130), 2);
            p.setPen(frame);
            p.drawRect(pixels(cr::todayFrame(i)).adjusted(1, 1, -1, -1));
        }
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(bold);
    p.drawText(todayLineRect(), Qt::AlignCenter, cr::todayText(today));
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmDate::mousePressEvent(QMouseEvent *event)
{
    if (!rect().contains(event->position().toPoint())) {
        // A press outside the pop-up: it closes, as a cancel.
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton)
        clickAt(event->position().toPoint());
}

void frmDate::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event->key(), event->modifiers()))
        QWidget::keyPressEvent(event);
}

void frmDate::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_state == cr::StateOpen)
        setFormState(cr::StateCancelled);
}

frmDate *shownCalendar()
{
    return shown().data();
}

bool CalendarPopUp(QWidget *control, double &rdtmDate)
{
    if (!control || shown())
        return false;
    QPointer<QWidget> guard(control);
    const QRect controlTw = lx::host::toTwips(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()));
    frmDate window;
    shown() = &window;
    const QPoint placeTw = cr::popupPlace(controlTw, QSize(cr::WindowWidth, cr::WindowHeight),
                                          lx::host::screenRectTwips());
    window.move(lx::host::twipsToPixelsX(placeTw.x()), lx::host::twipsToPixelsY(placeTw.y()));
    window.setFormDate(rdtmDate);
    QEventLoop loop;
    QObject::connect(&window, &frmDate::finished, &loop, &QEventLoop::quit);
    QObject::connect(control, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.show();
    window.raise();
    window.setFocus(Qt::PopupFocusReason);
    if (window.FormState() == cr::StateOpen && guard)
        loop.exec();
    const bool accepted = guard && window.FormState() == cr::StateAccepted;
    if (accepted)
        rdtmDate = window.FormDate();
    // Hiding must not turn an accepted date into a cancel.
    QObject::disconnect(&window, nullptr, &loop, nullptr);
    window.hide();
    shown() = nullptr;
    return accepted;
}

} // namespace LxKit
