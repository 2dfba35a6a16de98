// The product windows: about, splash, information and studio data.
#include "kit/windows/productwindows_p.h"

#include "kit/library/modctrl.h"
#include "kit/windows/pictures_p.h"
#include "kit/windows/weblauncher.h"
#include "platform/core/datetime.h"
#include "platform/host/input.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace LxKit::windows {

namespace {

QRect twips(int x, int y, int w, int h)
{
    return {lx::host::twipsToPixelsX(x), lx::host::twipsToPixelsY(y), lx::host::twipsToPixelsX(w),
            lx::host::twipsToPixelsY(h)};
}

QSize twipsSize(int w, int h)
{
    return {lx::host::twipsToPixelsX(w), lx::host::twipsToPixelsY(h)};
}

QFont makeFont(const QString &family, double points, bool bold = false, bool italic = false, bool underline = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

// A label that runs an action when clicked (the web link and its bullet).
class LinkLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (clicked && rect().contains(event->position().toPoint()))
            clicked();
    }
};

QLabel *label(QWidget *parent, const char *name, const QRect &geometry, const QFont &f,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setFont(f);
    l->setAlignment(alignment);
    return l;
}

// The host's picture file when it is given and can be read, else the built-in picture.
QPixmap pictureOr(const QString &file, const QPixmap &builtIn)
{
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        QPixmap pm;
        if (pm.load(file))
            return pm;
    }
    return builtIn;
}

// The web link: the address with the hand cursor and the tooltip; a click opens it (http and
// https addresses only).
LinkLabel *webLabel(QWidget *parent, const char *name, const QString &address, const QRect &geometry, const QFont &f,
                    const QString &tooltip)
{
    auto *l = new LinkLabel(address, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setFont(f);
    l->setCursor(Qt::PointingHandCursor);
    l->setToolTip(tooltip);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 0xFF));
    l->setPalette(pal);
    l->clicked = [address] { openWebAddress(address); };
    return l;
}

void darkGrey(QLabel *l)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    l->setPalette(pal);
}

} // namespace

QString caption(const QString &given, const char16_t *fallback)
{
    return given.trimmed().isEmpty() ? QString::fromUtf16(fallback) : given;
}

QString versionLabel(const QString &prefix, int major, int minor, const int *revision)
{
    QString v = prefix + QLatin1Char(' ') + QString::number(major) + QLatin1Char('.') + QString::number(minor);
    if (revision)
        v += QLatin1Char('.') + QString::number(*revision);
    return v;
}

// --- About -------------------------------------------------------------------------------------

AboutWindow::AboutWindow(const ProductTexts &t, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmULxAbout"));
    // A fixed dialog without control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(6210, 5325));
    setWindowTitle(t.title);

    auto *logoFrame = new QFrame(this);
    logoFrame->setObjectName(QStringLiteral("fraLogo"));
    logoFrame->setFrameShape(QFrame::NoFrame);
    logoFrame->setGeometry(twips(0, 0, 7140, 1005));
    auto *logo = new QLabel(logoFrame);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setGeometry(0, 0, logoFrame->width(), logoFrame->height());
    logo->setScaledContents(true);
    logo->setPixmap(pictureOr(t.pictureFile, pictures::about(logoFrame->size())));

    for (int y : {1020, 4620}) {
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(twips(0, y, 6210, 30));
    }

    auto *name = label(this, "lblProductName", twips(0, 1080, 6180, 1500),
                       makeFont(QStringLiteral("Times New Roman"), 21.75, true), Qt::AlignCenter);
    name->setWordWrap(true);
    name->setText(t.code.isEmpty() ? t.description : t.code + QStringLiteral(" - ") + t.description);
    label(this, "lblVersion", twips(120, 2580, 5970, 240), makeFont(QStringLiteral("Arial"), 9.75, true),
          Qt::AlignRight | Qt::AlignVCenter)
        ->setText(t.version);
    label(this, "lblScritta", twips(120, 2820, 6000, 240), this->font())->setText(t.userHeading);
    const struct
    {
        const char *name;
        int y, h;
        const QString &text;
    } user[] = {{"lblNome", 3060, 540, t.studio}, {"lblIndirizzo", 3645, 540, t.address}, {"lblNumero", 4230, 300, t.number}};
    for (const auto &u : user) {
        QLabel *l = label(this, u.name, twips(120, u.y, 6000, u.h), this->font(), Qt::AlignLeft | Qt::AlignTop);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setWordWrap(true);
        l->setText(u.text);
    }

    const QString tip = QStringLiteral("Collegamento al sito web Quelvara");
    auto *bullet = new LinkLabel(this);
    bullet->setObjectName(QStringLiteral("imgWeb"));
    bullet->setGeometry(twips(120, 4800, 240, 240));
    bullet->setPixmap(pictures::pallBlu(qMin(bullet->width(), bullet->height())));
    bullet->setCursor(Qt::PointingHandCursor);
    bullet->setToolTip(tip);
    const QString address = t.web;
    bullet->clicked = [address] { openWebAddress(address); };
    webLabel(this, "lblWeb", t.web, twips(420, 4800, 4500, 300), makeFont(QStringLiteral("MS Sans Serif"), 9.75, false, false, true),
             tip);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(twips(4980, 4860, 1120, 360));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);  // Esc rejects: also closes
}

// --- Splash ------------------------------------------------------------------------------------

SplashWindow::SplashWindow(const ProductTexts &t, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmULxSplash"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(7110, 4110));

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setGeometry(rect());
    logo->setScaledContents(true);
    logo->setPixmap(pictureOr(t.pictureFile, pictures::splash(size())));

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    label(this, "lblProductCode", twips(2820, 120, 4200, 540), makeFont(QStringLiteral("Arial"), 24, true, true), right)
        ->setText(t.code);
    QLabel *name = label(this, "lblProductName", twips(2820, 660, 4200, 1605), makeFont(QStringLiteral("Arial"), 21.75, true, true),
                         Qt::AlignRight | Qt::AlignTop);
    name->setWordWrap(true);
    name->setText(t.description);
    label(this, "lblVersion", twips(3900, 2220, 3120, 360), makeFont(QStringLiteral("Arial"), 14.25, true), right)->setText(t.version);
    label(this, "lblScritta", twips(4080, 2580, 2940, 240), makeFont(QStringLiteral("Arial"), 8.25))->setText(t.userHeading);
    label(this, "lblNome", twips(4080, 2820, 2940, 400), makeFont(QStringLiteral("Arial"), 9.75, true));
    label(this, "lblIndirizzo", twips(4080, 3240, 2940, 400), makeFont(QStringLiteral("Arial"), 8.25, true));
    label(this, "lblNumero", twips(4080, 3660, 2940, 300), makeFont(QStringLiteral("Arial"), 8.25, true));
}

void SplashWindow::setUser(const QString &studio, const QString &address, const QString &number)
{
    findChild<QLabel *>(QStringLiteral("lblNome"))->setText(studio);
    findChild<QLabel *>(QStringLiteral("lblIndirizzo"))->setText(address);
    findChild<QLabel *>(QStringLiteral("lblNumero"))->setText(number);
    repaint();
}

void SplashWindow::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    close();
}

// --- Information -------------------------------------------------------------------------------

InfoWindow::InfoWindow(const ProductTexts &t, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmULxInfo"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    const QPixmap picture = pictureOr(t.pictureFile, pictures::info(twipsSize(9030, 4335)));
    // The window takes the picture's size.
    setFixedSize(picture.size());
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setGeometry(rect());
    logo->setPixmap(picture);

    const int w = qMax(0, 9030 - 360);
    darkGrey(label(this, "lblProductName", twips(180, 135, w, 450), makeFont(QStringLiteral("Arial"), 18, false, true)));
    darkGrey(label(this, "lblVersion", twips(180, 585, w, 400), makeFont(QStringLiteral("Arial"), 14.25)));
    darkGrey(label(this, "lblScritta", twips(225, 1185, w, 210), makeFont(QStringLiteral("Arial"), 8.25)));
    darkGrey(label(this, "lblNome", twips(225, 1395, 6800, 195), makeFont(QStringLiteral("Arial"), 8.25, true)));
    darkGrey(label(this, "lblIndirizzo", twips(225, 1590, 6800, 195), makeFont(QStringLiteral("Arial"), 8.25, true)));
    darkGrey(label(this, "lblNumero", twips(225, 1785, 6800, 195), makeFont(QStringLiteral("Arial"), 8.25, true)));
    findChild<QLabel *>(QStringLiteral("lblProductName"))->setText(t.description);
    findChild<QLabel *>(QStringLiteral("lblVersion"))->setText(t.version);
    findChild<QLabel *>(QStringLiteral("lblScritta"))->setText(t.userHeading);

    LinkLabel *web = webLabel(this, "lblWeb", t.web, twips(7200, 1755, 1800, 240),
                              makeFont(QStringLiteral("Arial"), 8.25, false, false, true),
                              QStringLiteral("Collegamento al sito web Quelvara s.r.l."));
    web->setVisible(!t.web.isEmpty());
}

void InfoWindow::setUser(const QString &studio, const QString &address, const QString &number)
{
    findChild<QLabel *>(QStringLiteral("lblNome"))->setText(studio);
    findChild<QLabel *>(QStringLiteral("lblIndirizzo"))->setText(address);
    findChild<QLabel *>(QStringLiteral("lblNumero"))->setText(number);
    repaint();
}

void InfoWindow::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    close();
}

void InfoWindow::mousePressEvent(QMouseEvent *event)
{
    // A click on the picture (not on the web link, which takes its own clicks) closes the window.
    event->accept();
    close();
}

// --- Studio data -------------------------------------------------------------------------------

StudioWindow::StudioWindow(const QString &studio, const QString &address, const QString &number, bool editable,
                           const QString &jobStudio, const QString &jobAddress, QWidget *parent)
    : QDialog(parent), m_userStudio(studio), m_userAddress(address)
{
    setObjectName(QStringLiteral("frmULxStudio"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsSize(7710, 4125));
    setWindowTitle(QStringLiteral(" Dati Studio"));
    setWindowIcon(QIcon(pictures::intest(32)));

    const QColor tooltipBack = palette().color(QPalette::ToolTipBase);
    auto lockBox = [&](QLineEdit *box, bool locked) {
        box->setReadOnly(locked);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, locked ? tooltipBack : palette().color(QPalette::Base));
        box->setPalette(pal);
    };

    auto *user = new QGroupBox(QStringLiteral("Dati utente"), this);
    user->setObjectName(QStringLiteral("fraUtente"));
    user->setGeometry(twips(120, 60, 7470, 1620));
    user->setEnabled(false);
    auto *job = new QGroupBox(QStringLiteral("Dati lavoro"), this);
    job->setObjectName(QStringLiteral("fraLavoro"));
    job->setGeometry(twips(120, 1800, 7470, 1260));
    job->setEnabled(editable);

    auto icon = [](QWidget *frame, int n, const QPixmap &pm) {
        auto *l = new QLabel(frame);
        l->setObjectName(QStringLiteral("imgIcona%1").arg(n));
        l->setGeometry(twips(180, 300, 480, 480));
        l->setPixmap(pm);
    };
    icon(user, 0, pictures::lockDoc(lx::host::twipsToPixelsX(480)));
    icon(job, 1, pictures::intest(lx::host::twipsToPixelsX(480)));

    const struct
    {
        QGroupBox *frame;
        const char *caption;
        int y, width;
        QString text;
    } boxes[5] = {{user, "Codice", 300, 1200, number},
                  {user, "Nome studio", 720, 5300, studio},
                  {user, "Indirizzo", 1140, 5300, address},
                  {job, "Nome studio", 300, 5300, jobStudio},
                  {job, "Indirizzo", 720, 5300, jobAddress}};
    for (int i = 0; i < 5; ++i) {
        auto *caption = new QLabel(QString::fromUtf8(boxes[i].caption), boxes[i].frame);
        caption->setGeometry(twips(780, boxes[i].y, 1200, 330));
        auto *box = new QLineEdit(boxes[i].text, boxes[i].frame);
        box->setObjectName(QStringLiteral("txtForm%1").arg(i));
        box->setGeometry(twips(2010, boxes[i].y, boxes[i].width, 330));
        box->installEventFilter(this);
        lockBox(box, i < 3 || !editable);
        m_boxes[i] = box;
    }
    for (int i = 3; i < 5; ++i)
        connect(m_boxes[i], &QLineEdit::textChanged, this, [this] { m_changed = true; });

    auto button = [this](const char *name, const QString &text, const QRect &geometry) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(geometry);
        return b;
    };
    QPushButton *copy = button("cmdCopia", QStringLiteral("&Copia dati utente"), twips(120, 3360, 2400, 420));
    QPushButton *ok = button("cmdOK", QStringLiteral("&OK"), twips(4860, 3360, 1260, 420));
    QPushButton *cancel = button("cmdAnnulla", QStringLiteral("&Annulla"), twips(6330, 3360, 1260, 420));
    copy->setVisible(editable);
    ok->setVisible(editable);
    ok->setDefault(editable);
    connect(copy, &QPushButton::clicked, this, &StudioWindow::copyUserData);
    connect(ok, &QPushButton::clicked, this, &StudioWindow::confirm);
    connect(cancel, &QPushButton::clicked, this, &StudioWindow::reject);
}

QString StudioWindow::jobStudio() const
{
    return m_boxes[3]->text();
}

QString StudioWindow::jobAddress() const
{
    return m_boxes[4]->text();
}

void StudioWindow::copyUserData()
{
    m_boxes[3]->setText(m_userStudio);
    m_boxes[4]->setText(m_userAddress);
}

void StudioWindow::confirm()
{
    QString missing;
    QLineEdit *focus = nullptr;
    // A name or address of blanks is as good as none.
    if (m_boxes[3]->text().trimmed().isEmpty()) {
        missing += QStringLiteral("Inserire il Nome dello studio\n");
        focus = m_boxes[3];
    }
    if (m_boxes[4]->text().trimmed().isEmpty()) {
        missing += QStringLiteral("Inserire l'indirizzo dello studio\n");
        focus = m_boxes[4];
    }
    if (focus) {
        focus->setFocus();
        mod::MessShow(missing, QStringLiteral("x"));
        return;
    }
    accept();
}

void StudioWindow::reject()
{
    // Annulla, Esc and the window's close button give up the changes.
    m_changed = false;
    QDialog::reject();
}

bool StudioWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QLineEdit *>(watched)) {
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Shared state ------------------------------------------------------------------------------

QPointer<SplashWindow> &currentSplash()
{
    static QPointer<SplashWindow> window;
    return window;
}

QPointer<InfoWindow> &currentInfo()
{
    static QPointer<InfoWindow> window;
    return window;
}

void holdUntil(float start, double seconds)
{
    double now = lx::date::secondsSinceMidnight();
    // A start ahead of now by more than the rounding of a single-precision time (a few ms) was
    // taken before midnight; within that rounding it is now.
    if (double(start) > now + 1.0)
        now += 86400.0;
    const double elapsed = std::max(0.0, now - double(start));
    const double remaining = std::min(seconds, seconds - elapsed);
    if (remaining <= 0)
        return;
    // A timer ends the wait; paint and timer events keep running meanwhile.
    QEventLoop loop;
    QTimer::singleShot(int(remaining * 1000.0 + 0.5), &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace LxKit::windows
