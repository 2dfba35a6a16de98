// LxCtrl: forms and controls, collections, cursor, keys and screen, and drawing on picture
// boxes. A form is a QWidget whose controls are its descendant widgets; control arrays carry
// the dynamic property "Index".
#include "kit/library/lxctrl.h"
#include "kit/library/modctrl.h"

#include "platform/core/collection.h"
#include "platform/core/failure.h"
#include "platform/gfx/picturebox.h"
#include "platform/gfx/surface.h"
#include "platform/host/input.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace LxKit {

namespace {

QWidgetList controlsOf(QWidget *form)
{
    return form ? form->findChildren<QWidget *>() : QWidgetList();
}

// A container handled like a frame: a group box, or a plain QFrame or QWidget (not a label or
// any other control that happens to derive from them).
bool isFrame(const QWidget *w)
{
    return qobject_cast<const QGroupBox *>(w) || w->metaObject() == &QFrame::staticMetaObject
        || w->metaObject() == &QWidget::staticMetaObject;
}

bool indexEquals(const QObject *o, const lx::Variant &index)
{
    const QVariant v = o->property("Index");
    if (!v.isValid())
        lx::raise(343, QStringLiteral("L'oggetto %1 non è una matrice di controlli").arg(o->objectName()));
    bool ok = false;
    const int mine = v.toInt(&ok);
    return ok && mine == index.toLong();
}

std::shared_ptr<lx::Collection> collectionOf(const lx::Variant &v)
{
    auto c = std::dynamic_pointer_cast<lx::Collection>(v.objectValue());
    if (!c)
        lx::raise(lx::err::ObjectRequired, QStringLiteral("serve una collezione"));
    return c;
}

lx::gfx::Surface &surfaceOf(lx::gfx::PictureBox *pic)
{
    if (!pic)
        lx::raise(lx::err::ObjectVariableNotSet);
    return pic->surface();
}

QRect windowRect(QWidget *w)
{
    if (!w)
        lx::raise(lx::err::ObjectVariableNotSet);
    if (w->isWindow())
        return w->frameGeometry();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// A text kept on one line of a translation source: quotes doubled, line breaks as vbCrLf.
QString lngValue(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    v.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    v.replace(QLatin1Char('\n'), QStringLiteral("\" & vbCrLf & \""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString commentValue(const QString &value)
{
    QString v = value;
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

// The classic type name of a control, for the translation sources.
QString typeName(const QObject *o)
{
    if (qobject_cast<const QLabel *>(o)) return QStringLiteral("Label");
    if (qobject_cast<const QGroupBox *>(o)) return QStringLiteral("Frame");
    if (qobject_cast<const QCheckBox *>(o)) return QStringLiteral("CheckBox");
    if (qobject_cast<const QRadioButton *>(o)) return QStringLiteral("OptionButton");
    if (qobject_cast<const QLineEdit *>(o) || qobject_cast<const QTextEdit *>(o) || qobject_cast<const QPlainTextEdit *>(o))
        return QStringLiteral("TextBox");
    if (qobject_cast<const lx::gfx::PictureBox *>(o)) return QStringLiteral("PictureBox");
    if (qobject_cast<const QComboBox *>(o)) return QStringLiteral("ComboBox");
    if (qobject_cast<const QListWidget *>(o)) return QStringLiteral("ListBox");
    if (qobject_cast<const QMenu *>(o)) return QStringLiteral("Menu");
    return QString::fromLatin1(o->metaObject()->className());
}

QString displayName(const QObject *o)
{
    const QVariant index = o->property("Index");
    return index.isValid() ? QStringLiteral("%1(%2)").arg(o->objectName(), index.toString()) : o->objectName();
}

} // namespace

// --- Forms and controls -----------------------------------------------------------------------

void LxCtrl::FrameEnable(QWidget *fraTmp, bool vblnEnabled) const
{
    lx::ignoreErrors([&] {
        if (!fraTmp)
            return;
        const QWidgetList children = fraTmp->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *c : children) {
            if (isFrame(c))
                FrameEnable(c, vblnEnabled);
            else
                c->setEnabled(vblnEnabled);
        }
        fraTmp->setEnabled(vblnEnabled);
    });
}

qint16 LxCtrl::GetControl(QWidget *vfrmTmp, const QString &vstrCtrlName, const std::optional<lx::Variant> &vintIndex) const
{
    if (!vfrmTmp)
        lx::raise(lx::err::ObjectVariableNotSet);
    const QWidgetList controls = controlsOf(vfrmTmp);
    const bool byIndex = vintIndex && !vintIndex->isNull() && !vintIndex->isEmpty();
    for (qsizetype i = 0; i < controls.size() && i < 32767; ++i) {
        const QWidget *c = controls.at(i);
        if (c->objectName() != vstrCtrlName)
            continue;
        if (byIndex && (!c->property("Index").isValid() || c->property("Index").toInt() != vintIndex->toLong()))
            continue;
        return static_cast<qint16>(i);
    }
    return -1;
}

bool LxCtrl::HasFocus(QWidget *frmAct, const QString &vstrName, const std::optional<lx::Variant> &vintIndex) const
{
    if (!frmAct)
        lx::raise(lx::err::ObjectVariableNotSet);
    const QWidget *active = frmAct->focusWidget();
    if (!active || active == frmAct || active->objectName() != vstrName)
        return false;
    if (!vintIndex || vintIndex->isNull() || vintIndex->isEmpty())
        return true;
    return indexEquals(active, *vintIndex);
}

bool LxCtrl::IsObjArray(QObject *objTest) const
{
    return objTest && objTest->property("Index").isValid();
}

void LxCtrl::CtlCoord(QWidget *objTmp, qint32 &rintTop, qint32 &rintLeft) const
{
    if (!objTmp)
        lx::raise(lx::err::ObjectVariableNotSet);
    // Each container's position counts, the form's own does not.
    const QPoint p = objTmp->isWindow() ? QPoint(0, 0) : objTmp->mapTo(objTmp->window(), QPoint(0, 0));
    rintTop = lx::host::pixelsToTwipsY(p.y());
    rintLeft = lx::host::pixelsToTwipsX(p.x());
}

qint16 LxCtrl::OptIndex(const QList<QAbstractButton *> &optValue) const
{
    for (qsizetype i = 0; i < optValue.size(); ++i) {
        const QAbstractButton *b = optValue.at(i);
        if (b && b->isChecked()) {
            const QVariant index = b->property("Index");
            return static_cast<qint16>(index.isValid() ? index.toInt() : i);
        }
    }
    return -1;
}

qint32 LxCtrl::Resize(qint32 vintOldSize, qint32 vintVar, qint32 vintMin, qint32 vintMax) const
{
    std::int64_t size = std::int64_t(vintOldSize) + vintVar;
    if (size < vintMin)
        size = vintMin;
    if (size > vintMax)
        size = vintMax;
    if (size > std::numeric_limits<qint32>::max() || size < std::numeric_limits<qint32>::min())
        lx::raise(lx::err::Overflow);
    return static_cast<qint32>(size);
}

void LxCtrl::ShowFormModal(QWidget *frmTmp, QWidget *frmParent, qint16 vintStartUpPos, bool vblnMantain) const
{
    if (!frmTmp)
        lx::raise(lx::err::ObjectVariableNotSet);
    QPointer<QWidget> owner = frmParent;
    if (owner)
        owner->setCursor(Qt::WaitCursor);
    if (owner && frmTmp->parentWidget() != owner)
        frmTmp->setParent(owner, frmTmp->windowFlags() | Qt::Dialog);
    frmTmp->adjustSize();
    const QSize size = frmTmp->frameGeometry().size().expandedTo(frmTmp->size());
    QPoint pos = frmTmp->pos();
    switch (vintStartUpPos) {
    case 1:
        if (owner) {
            const QRect o = owner->frameGeometry();
            pos = QPoint(o.left() + (o.width() - size.width()) / 2, o.top() + (o.height() - size.height()) / 2);
        }
        break;
    case 2: {
        // The work area's own centre: a panel at the left or top moves it.
        const QRect area = lx::host::workArea();
        pos = QPoint(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
        break;
    }
    case 3:
        pos = QPoint(0, 0);
        break;
    default:
        break;
    }
    frmTmp->move(std::max(0, pos.x()), std::max(0, pos.y()));

    QPointer<QWidget> form = frmTmp;
    if (auto *dialog = qobject_cast<QDialog *>(frmTmp)) {
        dialog->exec();
    } else {
        frmTmp->setWindowModality(Qt::ApplicationModal);
        frmTmp->setAttribute(Qt::WA_DeleteOnClose, false);
        QEventLoop loop;
        // The loop ends when the form is hidden (closed) or deleted.
        struct Watcher : QObject
        {
            QEventLoop *loop;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
                    QTimer::singleShot(0, loop, &QEventLoop::quit);
                return false;
            }
        } watcher;
        watcher.loop = &loop;
        frmTmp->installEventFilter(&watcher);
        QObject::connect(frmTmp, &QObject::destroyed, &loop, &QEventLoop::quit);
        frmTmp->show();
        if (frmTmp->isVisible())
            loop.exec(QEventLoop::DialogExec);
        if (form)
            form->removeEventFilter(&watcher);
    }
    if (form && !vblnMantain)
        form->deleteLater();
    if (owner)
        owner->unsetCursor();
}

void LxCtrl::ListComboWidth(QComboBox *cboTmp, qint32 vlngWidth) const
{
    if (!cboTmp)
        lx::raise(lx::err::ObjectVariableNotSet);
    cboTmp->view()->setMinimumWidth(std::max(0, vlngWidth));
}

void LxCtrl::ScrollList(const QString &vstrTxt, QListWidget *rlstScroll) const
{
    if (!rlstScroll)
        lx::raise(lx::err::ObjectVariableNotSet);
    const QFontMetrics fm(rlstScroll->parentWidget() ? rlstScroll->parentWidget()->font() : rlstScroll->font());
    const int width = rlstScroll->viewport()->width() > 0 ? rlstScroll->viewport()->width() : rlstScroll->width();
    QString rest = vstrTxt;
    while (rest.size() > 1 && fm.horizontalAdvance(rest) > width) {
        // The longest leading part that fits, and always at least one character.
        qsizetype n = rest.size() - 1;
        while (n > 1 && fm.horizontalAdvance(rest.left(n)) > width)
            --n;
        rlstScroll->addItem(rest.left(n));
        rest = rest.mid(n);
    }
    rlstScroll->addItem(rest);
    rlstScroll->setCurrentRow(rlstScroll->count() - 1);
    const double keep = mod::ValComma(lx::Variant(rlstScroll->property("Tag").toString()));
    if (keep > 0)
        while (rlstScroll->count() > 0 && rlstScroll->count() >= keep)
            delete rlstScroll->takeItem(0);
}

void LxCtrl::FormTraslate(QWidget *frmMain, qint16 vintOffset, const QString &vstrFunctBefore,
                          const QString &vstrFunctAfter, const QString &vstrFolder)
{
    if (!frmMain)
        lx::raise(lx::err::ObjectVariableNotSet);
    const QString folder = vstrFolder.isEmpty() ? QCoreApplication::applicationDirPath() : vstrFolder;
    const QString name = frmMain->objectName();
    const QString caption = frmMain->windowTitle();
    QStringList lng{QStringLiteral("// Form ") + name + QStringLiteral(" - ") + commentValue(caption)};
    QStringList txt{QStringLiteral("Sub LangLoad "), QStringLiteral("    'Form ") + name + QStringLiteral(" - ") + commentValue(caption),
                    QStringLiteral(" "), QStringLiteral("    Dim intIndex       as Integer"), QStringLiteral(" "),
                    QStringLiteral("    intIndex = ") + QString::number(vintOffset), QStringLiteral(" ")};
    int counter = 0;
    auto write = [&](const QString &object, const QString &property, const QString &value) {
        if (value.trimmed().isEmpty())
            return;
        txt << QStringLiteral("    %1.%2 = %3%4%5\t\t'%6")
                   .arg(object, property, vstrFunctBefore, QStringLiteral("%1").arg(counter, 2, 10, QLatin1Char('0')),
                        vstrFunctAfter, commentValue(value));
        lng << QStringLiteral("\t %1\t\t%2").arg(QStringLiteral("%1").arg(int(vintOffset) + counter, 4, 10, QLatin1Char('0')), lngValue(value));
        ++counter;
    };
    write(name, QStringLiteral("Caption"), caption);
    const QWidgetList controls = controlsOf(frmMain);
    for (QWidget *c : controls) {
        const QString type = typeName(c);
        const QString obj = displayName(c);
        if (type == QLatin1String("Label")) {
            write(obj, QStringLiteral("Caption"), static_cast<QLabel *>(c)->text());
            write(obj, QStringLiteral("ToolTipText"), c->toolTip());
        } else if (type == QLatin1String("Frame")) {
            write(obj, QStringLiteral("Caption"), static_cast<QGroupBox *>(c)->title());
            write(obj, QStringLiteral("ToolTipText"), c->toolTip());
        } else if (type == QLatin1String("CheckBox") || type == QLatin1String("OptionButton")) {
            write(obj, QStringLiteral("Caption"), static_cast<QAbstractButton *>(c)->text());
            write(obj, QStringLiteral("ToolTipText"), c->toolTip());
        } else if (type == QLatin1String("TextBox")) {
            QString t;
            if (auto *e = qobject_cast<QLineEdit *>(c)) t = e->text();
            else if (auto *te = qobject_cast<QTextEdit *>(c)) t = te->toPlainText();
            else if (auto *pe = qobject_cast<QPlainTextEdit *>(c)) t = pe->toPlainText();
            write(obj, QStringLiteral("Text"), t);
            write(obj, QStringLiteral("ToolTipText"), c->toolTip());
        } else if (type == QLatin1String("PictureBox") || type == QLatin1String("ComboBox") || type == QLatin1String("ListBox")) {
            write(obj, QStringLiteral("ToolTipText"), c->toolTip());
        } else if (type == QLatin1String("Menu")) {
            write(obj, QStringLiteral("Caption"), static_cast<QMenu *>(c)->title());
        }
    }
    txt << QStringLiteral(" ") << QStringLiteral("End Sub");
    auto save = [&](const QString &file, const QStringList &lines) {
        QSaveFile f(QDir(folder).filePath(file));
        const QByteArray bytes = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
            lx::raise(75, QStringLiteral("Impossibile scrivere %1: %2").arg(f.fileName(), f.errorString()));
    };
    save(name + QStringLiteral(".Lng"), lng);
    save(name + QStringLiteral(".Txt"), txt);
}

// --- Collections --------------------------------------------------------------------------------

bool LxCtrl::IsKey(const lx::Variant &objTmp, const QString &vstrKey) const
{
    return mod::HasMember(objTmp, vstrKey);
}

void LxCtrl::RemoveAll(const lx::Variant &objTmp) const
{
    auto c = collectionOf(objTmp);
    while (c->Count() > 0)
        c->Remove(lx::Variant(static_cast<std::int32_t>(c->Count())));
}

lx::Variant LxCtrl::CollPop(const lx::Variant &colTemp) const
{
    auto c = collectionOf(colTemp);
    if (c->Count() == 0)
        lx::raise(lx::err::InvalidCall, QStringLiteral("CollPop: la collezione è vuota"));
    const lx::Variant last(static_cast<std::int32_t>(c->Count()));
    lx::Variant item = c->Item(last);
    c->Remove(last);
    return item;
}

void LxCtrl::CollUpdate(const lx::Variant &objTmp, const lx::Variant &vvntItem, const QString &vstrKey) const
{
    auto c = collectionOf(objTmp);
    lx::ignoreErrors([&] { c->Remove(lx::Variant(vstrKey)); });
    c->Add(vvntItem, vstrKey);
}

// --- Cursor, mouse, keys and screen ------------------------------------------------------------------

bool LxCtrl::CursorIn(QWidget *objContainer) const
{
    bool in = false;
    lx::ignoreErrors([&] {
        const QRect r = windowRect(objContainer);
        const QPoint p = lx::host::cursorPos();
        in = p.x() >= r.left() && p.x() <= r.left() + r.width() && p.y() >= r.top() && p.y() <= r.top() + r.height();
    });
    return in;
}

qint32 LxCtrl::CurPosGetX(QWidget *hwndTemp) const
{
    return lx::host::cursorPos().x() - windowRect(hwndTemp).left();
}

qint32 LxCtrl::CurPosGetY(QWidget *hwndTemp) const
{
    return lx::host::cursorPos().y() - windowRect(hwndTemp).top();
}

void LxCtrl::CurPosMove(qint32 vintLeftMove, qint32 vintTopMove) const
{
    lx::host::setCursorPos(lx::host::cursorPos() + QPoint(vintLeftMove, vintTopMove));
}

void LxCtrl::CurPosSet(QWidget *hwndTemp, qint32 vintLeftAdd, qint32 vintTopAdd) const
{
    lx::host::setCursorPos(windowRect(hwndTemp).topLeft() + QPoint(vintLeftAdd, vintTopAdd));
}

qint32 LxCtrl::MouseButtons() const
{
    return lx::host::mouseButtons();
}

qint32 LxCtrl::ShiftKeys() const
{
    return lx::host::shiftKeys();
}

qint32 LxCtrl::WinDisplayCfg(qint32 vlngParam) const
{
    QStyle *style = qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
    auto metric = [&](QStyle::PixelMetric m) { return style ? style->pixelMetric(m) : 0; };
    const QRect screen = lx::host::screenRect();
    const QRect area = lx::host::workArea();
    switch (vlngParam) {
    case 0: return screen.width();                                   // SM_CXSCREEN
    case 1: return screen.height();                                  // SM_CYSCREEN
    case 2: case 3: case 20: case 21:                                // scroll bar arrows and widths
        return metric(QStyle::PM_ScrollBarExtent);
    case 4: return metric(QStyle::PM_TitleBarHeight);                // SM_CYCAPTION
    case 5: case 6: return 1;                                        // SM_CXBORDER, SM_CYBORDER
    case 7: case 8: case 32: case 33:                                // dialog and sizing frames
        return metric(QStyle::PM_DefaultFrameWidth);
    case 9: case 10: return metric(QStyle::PM_ScrollBarSliderMin);   // thumb boxes
    case 11: case 12: return metric(QStyle::PM_LargeIconSize);       // SM_CXICON, SM_CYICON
    case 13: case 14: return 32;                                     // cursor size
    case 15: return style ? QFontMetrics(QApplication::font()).height() + 2 * metric(QStyle::PM_MenuBarVMargin) + 2 : 0;
    case 16: return area.width();                                    // SM_CXFULLSCREEN
    case 17: return area.height();                                   // SM_CYFULLSCREEN
    case 19: return 1;                                               // SM_MOUSEPRESENT
    case 23: return lx::host::swappedButtons() ? 1 : 0;              // SM_SWAPBUTTON
    case 28: case 29: case 34: case 35:                              // smallest window
        return metric(QStyle::PM_TitleBarHeight) * 3;
    case 30: case 31: return metric(QStyle::PM_TitleBarButtonSize); // SM_CXSIZE, SM_CYSIZE
    case 36: case 37:                                                // double-click rectangle
        return QCoreApplication::instance() && qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                   ? QGuiApplication::styleHints()->startDragDistance() * 2 : 4;
    case 38: case 39: return metric(QStyle::PM_LargeIconSize) * 2 + 11;  // icon spacing
    case 43: return 3;                                               // SM_CMOUSEBUTTONS
    case 44: return 44;                                              // SM_CMETRICS
    default: return 0;
    }
}

// --- Drawing -------------------------------------------------------------------------------------------

void LxCtrl::DrawBorder(lx::gfx::PictureBox *picTmp, double vintLeft, double vintBottom, double vintWidth,
                        double vintHeight) const
{
    lx::gfx::Surface &s = surfaceOf(picTmp);
    s.Line(vintLeft, vintBottom, vintLeft + vintWidth, vintBottom, 0u);
    s.LineStep(0, -vintHeight, 0u);
    s.LineStep(-vintWidth, 0, 0u);
    s.LineStep(0, vintHeight, 0u);
    picTmp->update();
}

void LxCtrl::DrawBorded(lx::gfx::PictureBox *picTmp, qint32 vlngColor, double vintLeft, double vintBottom,
                        double vintWidth, double vintHeight) const
{
    lx::gfx::Surface &s = surfaceOf(picTmp);
    s.Line(vintLeft, vintBottom, vintLeft + vintWidth, vintBottom - vintHeight, static_cast<quint32>(vlngColor),
           lx::gfx::LineShape::FilledBox);
    DrawBorder(picTmp, vintLeft, vintBottom, vintWidth, vintHeight);
}

void LxCtrl::FillArea(lx::gfx::PictureBox *picObj, double vdblX, double vdblY, qint32 vlngFillColor,
                      qint32 vlngBorderColor) const
{
    lx::gfx::Surface &s = surfaceOf(picObj);
    const QPointF p = s.toPixelF(vdblX, vdblY);
    s.floodFill(QPoint(int(std::lround(p.x())), int(std::lround(p.y()))), static_cast<quint32>(vlngFillColor),
                static_cast<quint32>(vlngBorderColor), lx::gfx::FloodFillType::Border);
    picObj->update();
}

void LxCtrl::MarkLocation(lx::gfx::PictureBox *picDraw, float vsngOrizz, float vsngVert, const QString &vstrImage,
                          qint16 vintOption, qint32 vlngColor) const
{
    lx::gfx::Surface &s = surfaceOf(picDraw);
    const double dx = s.ScaleWidth() / 10, dy = s.ScaleHeight() / 10;
    if (vstrImage.isEmpty()) {
        s.setPicture(QImage());
    } else {
        if (!QFileInfo(vstrImage).isFile())
            lx::raise(53, QStringLiteral("File non trovato: %1").arg(vstrImage));
        QImageReader reader(vstrImage);
        const QImage image = reader.read();
        if (image.isNull())
            lx::raise(481, QStringLiteral("Immagine non valida: %1").arg(vstrImage));
        s.setPicture(image);
    }
    const auto color = static_cast<quint32>(vlngColor);
    const double x = vsngOrizz, y = vsngVert;
    if (vintOption == 0) {
        s.Line(x - dx / 2, y - dy / 2, x + dx / 2, y + dy / 2, color);
        s.Line(x - dx / 2, y + dy / 2, x + dx / 2, y - dy / 2, color);
    } else if (vintOption == 1) {
        s.Line(x, s.ScaleTop(), x, s.ScaleTop() + s.ScaleHeight(), color);
        s.Line(s.ScaleLeft(), y, s.ScaleLeft() + s.ScaleWidth(), y, color);
    }
    picDraw->update();
}

} // namespace LxKit
