// The command bar: buttons built and laid out by the bar rules, hover frames, push/check/option
// behaviour, Alt keys and saved properties.
#include "kit/controls/ulxbar.h"

#include "platform/core/error.h"
#include "platform/gfx/olecolor.h"
#include "platform/host/ambient.h"
#include "platform/host/input.h"
#include "platform/host/propertybag.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace LxKit {

namespace {

QRect pixels(const QRect &tw)
{
    const int l = lx::host::twipsToPixelsX(tw.left());
    const int t = lx::host::twipsToPixelsY(tw.top());
    return {l, t, lx::host::twipsToPixelsX(tw.left() + tw.width()) - l,
            lx::host::twipsToPixelsY(tw.top() + tw.height()) - t};
}

// The placeholder icon: a sheet with a folded corner and a few lines.
QPixmap placeholderIcon(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QPointF sheet[5] = {{s * 0.2, s * 0.08}, {s * 0.62, s * 0.08}, {s * 0.82, s * 0.28},
                              {s * 0.82, s * 0.92}, {s * 0.2, s * 0.92}};
    p.setPen(QPen(QColor(40, 40, 40), std::max(1.0, s / 24)));
    p.setBrush(QColor(250, 250, 240));
    p.drawPolygon(sheet, 5);
    p.drawLine(QPointF(s * 0.62, s * 0.08), QPointF(s * 0.62, s * 0.28));
    p.drawLine(QPointF(s * 0.62, s * 0.28), QPointF(s * 0.82, s * 0.28));
    p.setPen(QPen(QColor(60, 90, 160), std::max(1.0, s / 20)));
    for (qreal y = 0.45; y < 0.85; y += 0.13)
        p.drawLine(QPointF(s * 0.3, s * y), QPointF(s * 0.72, s * y));
    return pm;
}

Qt::CursorShape cursorOf(std::int32_t pointer)
{
    switch (pointer) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 11: return Qt::WaitCursor;
    case 99: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

// One button of the bar: it paints the raised frame when lit and the pressed look.
class BarButton : public QWidget
{
public:
    explicit BarButton(QWidget *parent) : QWidget(parent)
    {
        icon = new QLabel(this);
        icon->setAlignment(Qt::AlignCenter);
        caption = new QLabel(this);
        caption->setAttribute(Qt::WA_TranslucentBackground);
        setMouseTracking(true);
        icon->setMouseTracking(true);
        caption->setMouseTracking(true);
    }
    QLabel *icon;
    QLabel *caption;
    QString text;
    QString key;
    QPixmap enabledPic;
    QPixmap disabledPic;
    eButtonStyle style = lxBarNormal;
    bool pressed = false;
    bool lit = false;
    bool commandEnabled = true;
    bool filled = false;  // filled by the host (else the placeholder icon)

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        if (pressed) {
            p.setPen(palette().color(QPalette::Shadow));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(palette().color(QPalette::Light));
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        } else if (lit) {
            p.setPen(palette().color(QPalette::Light));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(palette().color(QPalette::Shadow));
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        }
    }
};

} // namespace

class ulxBarPrivate
{
public:
    explicit ulxBarPrivate(ulxBar *bar) : q(bar) {}

    ulxBar *q;
    QPushButton *title = nullptr;
    QList<BarButton *> buttons;
    std::int16_t controlType = 0;
    std::int32_t pointer = 0;
    quint32 backColor = 0x8000000Cu;
    ulxBar::ImageList images;
    bool hasImages = false;
    int lit = -1;

    void build(int count)
    {
        for (BarButton *b : std::as_const(buttons))
            delete b;
        buttons.clear();
        lit = -1;
        for (int i = 0; i < count; ++i) {
            auto *b = new BarButton(q);
            b->setObjectName(u"picBar%1"_s.arg(i));
            b->icon->setObjectName(u"picBarOn%1"_s.arg(i));
            b->caption->setObjectName(u"lblBar%1"_s.arg(i));
            b->text = u"Comando&"_s + QString::number(i);
            b->installEventFilter(q);
            b->icon->installEventFilter(q);
            b->caption->installEventFilter(q);
            b->show();
            buttons.append(b);
        }
        for (BarButton *b : std::as_const(buttons))
            showContents(b);
        layout();
    }
    void showContents(BarButton *b)
    {
        const QPixmap &pic = b->commandEnabled ? b->enabledPic : b->disabledPic;
        const int size = lx::host::twipsToPixelsX(controlType == 0 ? 480 : 240);
        if (!b->filled)
            b->icon->setPixmap(placeholderIcon(size));
        else if (pic.isNull())
            b->icon->setPixmap(QPixmap());
        else
            b->icon->setPixmap(pic.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        b->caption->setText(b->text);
        b->caption->setTextFormat(Qt::PlainText);
        QPalette pal = b->caption->palette();
        pal.setColor(QPalette::WindowText, lx::gfx::oleColor(b->commandEnabled ? 0x8000000Eu : 0x8000000Bu));
        b->caption->setPalette(pal);
        b->caption->setText(barrules::plainCaption(b->text));
        b->setEnabled(b->commandEnabled);
        b->update();
    }
    void layout()
    {
        const int wTw = lx::host::pixelsToTwipsX(q->width());
        int widest = 0;
        for (const BarButton *b : std::as_const(buttons))
            widest = std::max(widest, lx::host::pixelsToTwipsX(b->caption->fontMetrics().horizontalAdvance(barrules::plainCaption(b->text))));
        const barrules::BarLayout l = barrules::barLayout(wTw, controlType, int(buttons.size()), widest);
        title->setGeometry(pixels(l.title));
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            BarButton *b = buttons.at(i);
            b->setGeometry(pixels(l.buttons.at(i).button));
            b->icon->setGeometry(pixels(l.buttons.at(i).icon));
            b->caption->setGeometry(pixels(l.buttons.at(i).caption));
            b->caption->setAlignment(controlType == 0 ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
            b->caption->setWordWrap(controlType == 0);
        }
    }
    void applyColors()
    {
        QPalette pal = q->palette();
        pal.setColor(QPalette::Window, lx::gfx::oleColor(backColor));
        q->setPalette(pal);
        q->setAutoFillBackground(true);
    }
    int indexOf(const QObject *o) const
    {
        for (qsizetype i = 0; i < buttons.size(); ++i)
            if (o == buttons.at(i) || o->parent() == buttons.at(i))
                return int(i);
        return -1;
    }
    void light(int index)
    {
        if (index == lit)
            return;
        if (lit >= 0 && lit < buttons.size()) {
            BarButton *old = buttons.at(lit);
            old->lit = false;
            if (old->style == lxBarNormal)
                old->pressed = false;
            old->update();
        }
        lit = index;
        if (index >= 0) {
            BarButton *b = buttons.at(index);
            b->lit = true;
            if (b->style == lxBarNormal)
                b->pressed = false;
            b->update();
        }
    }
    void onlyOption(int index)
    {
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            buttons.at(i)->pressed = i == index;
            buttons.at(i)->update();
        }
    }
    void press(int index)
    {
        BarButton *b = buttons.at(index);
        switch (b->style) {
        case lxBarNormal: b->pressed = true; break;
        case lxBarChecked: b->pressed = !b->pressed; break;
        case lxBarOption: onlyOption(index); break;
        }
        b->update();
    }
    void release(int index, bool inside)
    {
        BarButton *b = buttons.at(index);
        switch (b->style) {
        case lxBarNormal: b->pressed = false; break;
        case lxBarChecked: b->pressed = !b->pressed; break;
        case lxBarOption: onlyOption(index); break;
        }
        b->update();
        light(-1);
        if (!inside || !q->isEnabled())
            return;
        std::int16_t i = std::int16_t(index);
        Q_EMIT q->BtnClick(i, b->key);
    }
    void checkRunTime() const
    {
        if (!lx::host::userMode(q))
            lx::raise(382, u"Impostazione non consentita in modalità progettazione"_s, u"ulxBar"_s);
    }
    bool fill(std::int16_t index, const QString &caption, const QString &tip, const QPixmap &pic, const QPixmap &disabled,
              eButtonStyle style, const QString &key)
    {
        if (index < 0 || index >= buttons.size())
            return false;
        BarButton *b = buttons.at(index);
        b->enabledPic = pic;
        b->disabledPic = disabled;
        b->style = style;
        b->setToolTip(tip);
        b->key = key;
        b->text = caption;
        b->filled = true;
        showContents(b);
        return true;
    }
    static void mouseArgs(const QMouseEvent *e, std::int16_t &button, std::int16_t &shift, float &x, float &y)
    {
        button = std::int16_t(lx::host::mouseButtonMask(e->buttons() | e->button(), lx::host::swappedButtons()));
        shift = std::int16_t(lx::host::shiftMask(e->modifiers()));
        x = float(lx::host::pixelsToTwipsX(int(e->position().x())));
        y = float(lx::host::pixelsToTwipsY(int(e->position().y())));
    }
};

ulxBar::ulxBar(QWidget *parent) : QWidget(parent), d(std::make_unique<ulxBarPrivate>(this))
{
    d->title = new QPushButton(this);
    d->title->setObjectName(u"cmdTitleBar"_s);
    d->title->setFocusPolicy(Qt::NoFocus);
    connect(d->title, &QPushButton::clicked, this, [this] {
        if (isEnabled())
            Q_EMIT CaptionClick();
    });
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    d->applyColors();
    resize(sizeHint());
    d->build(0);
}

ulxBar::~ulxBar() = default;

QSize ulxBar::sizeHint() const
{
    return {lx::host::twipsToPixelsX(1845), lx::host::twipsToPixelsY(4155)};
}

std::int16_t ulxBar::Buttons() const { return std::int16_t(d->buttons.size()); }

void ulxBar::setButtons(std::int16_t value)
{
    d->build(std::max<int>(value, 0));
}

std::int16_t ulxBar::ControlType() const { return d->controlType; }

void ulxBar::setControlType(std::int16_t value)
{
    d->controlType = value == 0 ? 0 : 1;
    d->build(int(d->buttons.size()));
}

QString ulxBar::CaptionTitle() const { return d->title->text(); }
void ulxBar::setCaptionTitle(const QString &value) { d->title->setText(value); }
QString ulxBar::CaptionToolTip() const { return d->title->toolTip(); }
void ulxBar::setCaptionToolTip(const QString &value) { d->title->setToolTip(value); }
std::int32_t ulxBar::CaptionMousePointer() const { return d->pointer; }

void ulxBar::setCaptionMousePointer(std::int32_t value)
{
    d->pointer = value;
    if (value == 0)
        d->title->unsetCursor();
    else
        d->title->setCursor(cursorOf(value));
}

quint32 ulxBar::BackColor() const { return d->backColor; }

void ulxBar::setBackColor(quint32 value)
{
    d->backColor = value;
    d->applyColors();
}

bool ulxBar::Enabled() const { return isEnabled(); }
void ulxBar::setEnabled(bool value) { QWidget::setEnabled(value); }

bool ulxBar::CommandEnabled(std::int16_t Index) const
{
    return Index >= 0 && Index < d->buttons.size() && d->buttons.at(Index)->commandEnabled;
}

void ulxBar::setCommandEnabled(std::int16_t Index, bool value)
{
    d->checkRunTime();
    if (Index < 0 || Index >= d->buttons.size())
        return;
    BarButton *b = d->buttons.at(Index);
    b->commandEnabled = value;
    if (!value && d->lit == Index)
        d->light(-1);
    d->showContents(b);
}

bool ulxBar::CommandChecked(std::int16_t Index) const
{
    return Index >= 0 && Index < d->buttons.size() && d->buttons.at(Index)->style == lxBarChecked
           && d->buttons.at(Index)->pressed;
}

void ulxBar::setCommandChecked(std::int16_t Index, bool value)
{
    d->checkRunTime();
    if (Index < 0 || Index >= d->buttons.size())
        return;
    BarButton *b = d->buttons.at(Index);
    if (value && b->style == lxBarOption)
        d->onlyOption(Index);
    else if (b->style == lxBarChecked)
        b->pressed = value;
    b->update();
}

void ulxBar::SetImageList(const ImageList &ilsTmp)
{
    d->images = ilsTmp;
    d->hasImages = true;
}

bool ulxBar::SetCommandFile(std::int16_t Index, const QString &Caption, const QString &Tooltip, const QString &PictureFile,
                            const QString &DisabledPicFile, eButtonStyle Style, const QString &Key)
{
    bool ok = true;
    const auto load = [&ok](const QString &file) {
        QPixmap pm;
        if (!file.isEmpty() && QFileInfo(file).isFile() && !pm.load(file))
            ok = false;
        return pm;
    };
    const QPixmap pic = load(PictureFile);
    const QPixmap disabled = load(DisabledPicFile);
    return d->fill(Index, Caption, Tooltip, pic, disabled, Style, Key) && ok;
}

bool ulxBar::SetCommandGraph(std::int16_t Index, const QString &Caption, const QString &Tooltip, const QString &PictureGraph,
                             const QString &DisabledPicGraph, eButtonStyle Style, const QString &Key)
{
    bool ok = true;
    QPixmap pic, disabled;
    if (d->hasImages) {
        const auto item = [&](const QString &key) {
            if (!d->images.contains(key)) {
                ok = false;
                return QPixmap();
            }
            return d->images.value(key);
        };
        pic = item(PictureGraph);
        disabled = DisabledPicGraph.isEmpty() ? pic : item(DisabledPicGraph);
    }
    const bool filled = d->fill(Index, Caption, Tooltip, pic, disabled, Style, Key);
    d->layout();
    return filled && ok;
}

QWidget *ulxBar::GetCmdPic(const lx::Variant &Item) const
{
    if (Item.isString()) {
        for (BarButton *b : std::as_const(d->buttons))
            if (b->key == Item.toString())
                return b;
        return nullptr;
    }
    try {
        const std::int32_t i = Item.toLong();
        return i >= 0 && i < d->buttons.size() ? d->buttons.at(i) : nullptr;
    } catch (const lx::Error &) {
        return nullptr;
    }
}

void ulxBar::Refresh()
{
    d->layout();
    update();
}

QString ulxBar::commandCaption(std::int16_t Index) const
{
    return Index >= 0 && Index < d->buttons.size() ? d->buttons.at(Index)->text : QString();
}

bool ulxBar::commandPressed(std::int16_t Index) const
{
    return Index >= 0 && Index < d->buttons.size() && d->buttons.at(Index)->pressed;
}

int ulxBar::litButton() const { return d->lit; }

void ulxBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->layout();
}

void ulxBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    d->layout();
}

void ulxBar::mousePressEvent(QMouseEvent *event)
{
    std::int16_t button, shift;
    float x, y;
    ulxBarPrivate::mouseArgs(event, button, shift, x, y);
    Q_EMIT MouseDown(button, shift, x, y);
}

void ulxBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        Q_EMIT Click();
}

void ulxBar::mouseMoveEvent(QMouseEvent *event)
{
    d->light(-1);
    std::int16_t button, shift;
    float x, y;
    ulxBarPrivate::mouseArgs(event, button, shift, x, y);
    Q_EMIT MouseMove(button, shift, x, y);
}

void ulxBar::keyReleaseEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::AltModifier && event->key() <= 90) {
        QStringList captions;
        for (const BarButton *b : std::as_const(d->buttons))
            captions << b->text;
        const int i = barrules::altKeyButton(captions, event->key());
        if (i >= 0) {
            std::int16_t index = std::int16_t(i);
            Q_EMIT BtnClick(index, d->buttons.at(i)->key);
            return;
        }
    }
    QWidget::keyReleaseEvent(event);
}

bool ulxBar::eventFilter(QObject *watched, QEvent *event)
{
    const int index = d->indexOf(watched);
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    BarButton *b = d->buttons.at(index);
    switch (event->type()) {
    case QEvent::MouseMove:
        // Consumed here, so that it does not reach the bar's surface (which would unlight it).
        if (b->isEnabled())
            d->light(index);
        return true;
    case QEvent::Leave:
        if (watched == b && d->lit == index)
            d->light(-1);
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && b->isEnabled()) {
            d->light(index);
            d->press(index);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && b->isEnabled()) {
            const auto *m = static_cast<QMouseEvent *>(event);
            const QPoint inButton = static_cast<QWidget *>(watched)->mapTo(b, m->position().toPoint());
            d->release(index, b->rect().contains(inButton));
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ulxBar::WriteProperties(lx::host::PropertyBag &bag) const
{
    bag.writeProperty(u"BackColor"_s, lx::Variant(double(d->backColor)), lx::Variant(double(0x8000000Cu)));
    bag.writeProperty(u"Enabled"_s, lx::Variant(isEnabled()), lx::Variant(true));
    bag.writeProperty(u"ControlType"_s, lx::Variant(d->controlType), lx::Variant(std::int16_t(0)));
    bag.writeProperty(u"Buttons"_s, lx::Variant(Buttons()), lx::Variant(std::int16_t(0)));
    bag.writeProperty(u"CaptionTitle"_s, lx::Variant(CaptionTitle()), lx::Variant(QString()));
    bag.writeProperty(u"CaptionToolTip"_s, lx::Variant(CaptionToolTip()), lx::Variant(QString()));
    bag.writeProperty(u"CaptionMousePointer"_s, lx::Variant(d->pointer), lx::Variant(std::int32_t(0)));
}

void ulxBar::ReadProperties(const lx::host::PropertyBag &bag)
{
    setBackColor(bag.readColor(u"BackColor"_s, 0x8000000Cu));
    setEnabled(bag.readBool(u"Enabled"_s, true));
    d->controlType = bag.readLong(u"ControlType"_s, 0) == 0 ? 0 : 1;
    setButtons(std::int16_t(std::clamp(bag.readLong(u"Buttons"_s, 0), 0, 32767)));
    setCaptionTitle(bag.readText(u"CaptionTitle"_s));
    setCaptionToolTip(bag.readText(u"CaptionToolTip"_s));
    setCaptionMousePointer(bag.readLong(u"CaptionMousePointer"_s, 0));
}

} // namespace LxKit
