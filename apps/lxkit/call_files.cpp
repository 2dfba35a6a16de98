// lxkit call: the file, shell and form members of LxCtrl (see call_files.h).
#include "call_files.h"

#include "kit/library/lxctrl.h"
#include "platform/core/collection.h"
#include "platform/gfx/picturebox.h"
#include "platform/gfx/surface.h"
#include "platform/shell/associations.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/launcher.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QProgressBar>
#include <QToolBar>
#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <QUiLoader>
#include <QWidget>

#include <functional>
#include <memory>

namespace lxkit {

namespace {

// Implements the file, shell, form and drawing members of LxCtrl for lxkit call. A process-wide
// State, reached through state(), holds the scripted dialog and launcher services, the loaded
// forms and the last picture box. takeFilesOption queues dialog answers into that state, and
// FilesSession installs its services for the length of the command. filesArgument turns {"$form"},
// {"$control"} and {"$picture"} JSON objects into widget variants. callFilesMember dispatches
// through a static name table whose lambdas unpack arguments via FCall, and addFilesOutput then
// reports only the dialog and launch records added since its previous run.
struct State
{
    lx::shell::ScriptedDialogService dialogs;
    lx::shell::ScriptedLauncherService launcher;
    // Owns every loaded form and picture box until FilesSession's destructor clears it. The
    // QPointers below turn null once their widget is destroyed.
    std::vector<std::unique_ptr<QWidget>> forms;
    // Only {"$form"} sets this; a {"$picture"} leaves the current form as it was.
    QPointer<QWidget> currentForm;              // the last {"$form"}: {"$control"} looks in it
    QPointer<lx::gfx::PictureBox> picture;      // the last {"$picture"}
    QString picturePng;                         // --picture-png FILE
    // Number of dialog records already reported; addFilesOutput starts after it and then moves it
    // to the end.
    qsizetype dialogsShown = 0;
    qsizetype launchesShown = 0;
};

State &state()
{
    // Constructed on first call and shared by every function here for the rest of the process.
    static State s;
    return s;
}

// The arguments of one call.
struct FCall
{
    LxKit::LxCtrl &ctrl;
    std::vector<lx::Variant> &args;
    std::vector<bool> &missing;
    lx::Variant result;

    [[nodiscard]] bool given(std::size_t i) const { return i < args.size() && !missing[i]; }
    const lx::Variant &arg(std::size_t i) const
    {
        if (!given(i))
            throw UsageError(QStringLiteral("argument %1 is missing").arg(i + 1));
        return args[i];
    }
    // Throws when omitted; a given null yields an empty string.
    QString str(std::size_t i) const { return arg(i).isNull() ? QString() : arg(i).toString(); }
    // The default is used only when the argument is omitted; a given null still yields an empty
    // string, not def.
    QString str(std::size_t i, const QString &def) const { return given(i) ? str(i) : def; }
    bool bln(std::size_t i, bool def) const { return given(i) ? arg(i).toBool() : def; }
    // Grows both vectors when needed, leaving any slots in between marked omitted, then stores v
    // and marks slot i given.
    void set(std::size_t i, const lx::Variant &v)
    {
        if (i >= args.size()) {
            args.resize(i + 1);
            missing.resize(i + 1, true);
        }
        args[i] = v;
        missing[i] = false;
    }
    // A form or control given as {"$form":...} (or a child of one), nullptr for null / missing.
    QWidget *widget(std::size_t i) const
    {
        // Omitted, null, empty and Nothing all mean no widget. Any other value must wrap a
        // QWidget, or TypeMismatch is raised.
        if (!given(i) || args[i].isNull() || args[i].isEmpty() || args[i].isNothing())
            return nullptr;
        auto *w = qobject_cast<QWidget *>(args[i].qobjectValue());
        if (!w)
            lx::raise(lx::err::TypeMismatch, QStringLiteral("argument %1 is not a form or control").arg(i + 1));
        return w;
    }
};

template <typename W>
W *widgetAs(const FCall &c, std::size_t i, const char *what)
{
    // A null widget fails the cast as well, so this argument is required and must be of type W.
    QWidget *w = c.widget(i);
    auto *typed = qobject_cast<W *>(w);
    if (!typed)
        lx::raise(lx::err::TypeMismatch, QStringLiteral("argument %1 is not %2").arg(QString::number(i + 1), QLatin1String(what)));
    return typed;
}

qint32 num(const FCall &c, std::size_t i) { return c.arg(i).toLong(); }
// def applies only to an omitted argument; a given null is still converted.
qint32 num(const FCall &c, std::size_t i, qint32 def) { return c.given(i) ? c.arg(i).toLong() : def; }
double dbl(const FCall &c, std::size_t i) { return c.arg(i).toDouble(); }

// The members of an option-button array: the form's controls of that name, by Index.
QList<QAbstractButton *> buttonArray(QWidget *form, const QString &name)
{
    QList<QAbstractButton *> out;
    if (!form)
        return out;
    // findChildren searches all descendants by object name. stable_sort keeps that order among
    // buttons with equal Index, and a button without Index sorts as 0.
    const auto buttons = form->findChildren<QAbstractButton *>(name);
    for (QAbstractButton *b : buttons)
        out << b;
    std::stable_sort(out.begin(), out.end(), [](const QAbstractButton *a, const QAbstractButton *b) {
        return a->property("Index").toInt() < b->property("Index").toInt();
    });
    return out;
}

std::optional<lx::Variant> optIndex(const FCall &c, std::size_t i)
{
    // Tells an omitted index (nullopt) apart from any given value, null included.
    return c.given(i) ? std::optional<lx::Variant>(c.arg(i)) : std::nullopt;
}

using FMember = std::function<void(FCall &)>;

lx::Variant text(const QString &s) { return lx::Variant(s); }
// These helpers fix the integer width of the result Variant whatever the library returns.
lx::Variant i32(qint32 v) { return lx::Variant(static_cast<std::int32_t>(v)); }
lx::Variant i16(qint16 v) { return lx::Variant(static_cast<std::int16_t>(v)); }

const QHash<QString, FMember> &table()
{
    // Built once on first use. The groups only order the source; QHash keeps no order.
    static const QHash<QString, FMember> members = {
        // Paths, files and folders
        {QStringLiteral("AddSlash"), [](FCall &c) { c.result = text(c.ctrl.AddSlash(c.str(0))); }},
        {QStringLiteral("RemoveSlash"), [](FCall &c) { c.result = text(c.ctrl.RemoveSlash(c.str(0))); }},
        {QStringLiteral("LastSlash"), [](FCall &c) { c.result = i32(c.ctrl.LastSlash(c.str(0))); }},
        {QStringLiteral("SplitPathFile"), [](FCall &c) {
             QString p, n, e;
             c.ctrl.SplitPathFile(c.str(0), p, n, e);
             // The three parts go into arguments 2 to 4 even when the caller omitted them.
             c.set(1, text(p)); c.set(2, text(n)); c.set(3, text(e));
         }},
        {QStringLiteral("ExistFile"), [](FCall &c) { c.result = lx::Variant(c.ctrl.ExistFile(c.str(0))); }},
        {QStringLiteral("SystemDir"), [](FCall &c) { c.result = text(c.ctrl.SystemDir()); }},
        {QStringLiteral("WinDir"), [](FCall &c) { c.result = text(c.ctrl.WinDir()); }},
        {QStringLiteral("TempPath"), [](FCall &c) { c.result = text(c.ctrl.TempPath()); }},
        {QStringLiteral("OpenTemp"), [](FCall &c) {
             QString name;
             c.result = lx::Variant(c.ctrl.OpenTemp(name, c.str(1, QString())));
             // The temp file name is written to argument 1; the optional second argument is only
             // read.
             c.set(0, text(name));
         }},
        {QStringLiteral("DirCopy"), [](FCall &c) { c.result = lx::Variant(c.ctrl.DirCopy(c.str(0), c.str(1))); }},
        {QStringLiteral("DirMove"), [](FCall &c) { c.result = lx::Variant(c.ctrl.DirMove(c.str(0), c.str(1))); }},
        {QStringLiteral("DirKill"), [](FCall &c) { c.result = lx::Variant(c.ctrl.DirKill(c.str(0), c.bln(1, false))); }},
        {QStringLiteral("DirCopyVb"), [](FCall &c) {
             // The pattern defaults to "*.*" when omitted.
             c.result = i32(c.ctrl.DirCopyVb(c.str(0), c.str(1), c.str(2, QStringLiteral("*.*"))));
         }},
        // Dialogs
        {QStringLiteral("BrowseDir"), [](FCall &c) { c.result = text(c.ctrl.BrowseDir(c.widget(0), c.str(1), c.str(2, QString()))); }},
        {QStringLiteral("OpenDlgFile"), [](FCall &c) {
             // sel starts at 1 and is passed by reference; its final value becomes argument 7 of
             // the output.
             quint8 sel = 1;
             c.result = text(c.ctrl.OpenDlgFile(c.widget(0), c.str(1, QString()), c.str(2, QString()), c.str(3, QString()),
                                                c.str(4, QString()), c.str(5, QString()), sel));
             c.set(6, lx::Variant(static_cast<std::uint8_t>(sel)));
         }},
        {QStringLiteral("SaveDlgFile"), [](FCall &c) {
             quint8 sel = 1;
             c.result = text(c.ctrl.SaveDlgFile(c.widget(0), c.str(1, QString()), c.str(2, QString()), c.str(3, QString()),
                                                c.str(4, QString()), c.str(5, QString()), sel));
             c.set(6, lx::Variant(static_cast<std::uint8_t>(sel)));
         }},
        // INI files and the registry
        {QStringLiteral("LeggiINI"), [](FCall &c) { c.result = text(c.ctrl.LeggiINI(c.str(0), c.str(1), c.str(2), c.str(3, QString()))); }},
        {QStringLiteral("ScriviINI"), [](FCall &c) { c.ctrl.ScriviINI(c.str(0), c.str(1), c.str(2), c.str(3)); }},
        {QStringLiteral("GetRegistryCU"), [](FCall &c) { c.result = c.ctrl.GetRegistryCU(c.str(0), c.str(1)); }},
        // Shell
        {QStringLiteral("CreateAssociation"), [](FCall &c) { c.result = lx::Variant(c.ctrl.CreateAssociation(c.str(0), c.str(1), c.str(2))); }},
        {QStringLiteral("DefaultApps"), [](FCall &c) { c.result = i32(c.ctrl.DefaultApps(c.str(0))); }},
        {QStringLiteral("OpenApps"), [](FCall &c) { c.result = i32(c.ctrl.OpenApps(c.str(0))); }},
        {QStringLiteral("ChiamaHelp"), [](FCall &c) { c.ctrl.ChiamaHelp(c.str(0), c.str(1, QStringLiteral("Index"))); }},
        {QStringLiteral("PdfManual"), [](FCall &c) { c.ctrl.PdfManual(c.str(0)); }},
        {QStringLiteral("MailTo"), [](FCall &c) { c.ctrl.MailTo(c.str(0), c.str(1), c.str(2)); }},
        // Zip archives
        {QStringLiteral("XceedUnZip"), [](FCall &c) {
             // The paths are copied into locals, and nothing is written back to args afterwards.
             QString src = c.str(0), dst = c.str(1);
             c.result = i16(c.ctrl.XceedUnZip(src, dst));
         }},
        {QStringLiteral("XceedZip"), [](FCall &c) {
             QString src = c.str(0), dst = c.str(1);
             c.result = i16(c.ctrl.XceedZip(src, dst));
         }},
        // Forms and controls
        {QStringLiteral("FrameEnable"), [](FCall &c) { c.ctrl.FrameEnable(c.widget(0), c.bln(1, true)); }},
        {QStringLiteral("GetControl"), [](FCall &c) { c.result = i16(c.ctrl.GetControl(c.widget(0), c.str(1), optIndex(c, 2))); }},
        {QStringLiteral("HasFocus"), [](FCall &c) { c.result = lx::Variant(c.ctrl.HasFocus(c.widget(0), c.str(1), optIndex(c, 2))); }},
        {QStringLiteral("IsObjArray"), [](FCall &c) { c.result = lx::Variant(c.ctrl.IsObjArray(c.widget(0))); }},
        {QStringLiteral("CtlCoord"), [](FCall &c) {
             qint32 top = 0, left = 0;
             c.ctrl.CtlCoord(c.widget(0), top, left);
             c.set(1, i32(top)); c.set(2, i32(left));
         }},
        {QStringLiteral("OptIndex"), [](FCall &c) { c.result = i16(c.ctrl.OptIndex(buttonArray(c.widget(0), c.str(1)))); }},
        {QStringLiteral("Resize"), [](FCall &c) { c.result = i32(c.ctrl.Resize(num(c, 0), num(c, 1), num(c, 2), num(c, 3))); }},
        {QStringLiteral("ShowFormModal"), [](FCall &c) {
             // Nobody answers a form here: it closes as soon as it is up; the result is where it stood.
             QWidget *form = c.widget(0);
             // This member needs a form; null or omitted raises ObjectVariableNotSet.
             if (!form)
                 lx::raise(lx::err::ObjectVariableNotSet);
             QPoint at;
             // Queued before the modal call, this fires once the modal loop runs: it records the
             // position and closes the form. Using form as context drops it if the form is
             // destroyed first.
             QTimer::singleShot(0, form, [form, &at] { at = form->pos(); form->close(); });
             // The third argument defaults to 1 when omitted.
             c.ctrl.ShowFormModal(form, c.widget(1), static_cast<qint16>(num(c, 2, 1)), true);
             // The position comes out as "x,y", for example "120,80"; it stays "0,0" if the queued
             // close never ran.
             c.result = text(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()));
         }},
        {QStringLiteral("ListComboWidth"), [](FCall &c) {
             auto *combo = widgetAs<QComboBox>(c, 0, "a combo box");
             c.ctrl.ListComboWidth(combo, num(c, 1));
             // The list view's minimum width after the call is returned, so the member's effect
             // can be seen in the output.
             c.result = i32(combo->view()->minimumWidth());
         }},
        {QStringLiteral("ScrollList"), [](FCall &c) {
             auto *list = widgetAs<QListWidget>(c, 1, "a list box");
             c.ctrl.ScrollList(c.str(0), list);
             QStringList lines;
             for (int i = 0; i < list->count(); ++i)
                 lines << list->item(i)->text();
             // Items come back one per line in list order; an empty list yields "".
             c.result = text(lines.join(QLatin1Char('\n')));
         }},
        {QStringLiteral("FormTraslate"), [](FCall &c) {
             // Defaults apply to each omitted argument: 0, "intIndex +", then empty strings.
             c.ctrl.FormTraslate(c.widget(0), static_cast<qint16>(num(c, 1, 0)), c.str(2, QStringLiteral("intIndex +")),
                                 c.str(3, QString()), c.str(4, QString()));
         }},
        {QStringLiteral("ListViewGrid"), [](FCall &c) { c.ctrl.ListViewGrid(qobject_cast<QAbstractItemView *>(c.widget(0)), c.bln(1, false)); }},
        {QStringLiteral("ListViewRowSel"), [](FCall &c) { c.ctrl.ListViewRowSel(qobject_cast<QAbstractItemView *>(c.widget(0))); }},
        {QStringLiteral("ToolBarFlat"), [](FCall &c) { c.ctrl.ToolBarFlat(qobject_cast<QToolBar *>(c.widget(0)), c.bln(1, false)); }},
        {QStringLiteral("ToolBarSet"), [](FCall &c) {
             // No image list can be given here (null): captions only.
             auto *bar = widgetAs<QToolBar>(c, 0, "a toolbar");
             // The third argument defaults to the toolbar itself when it is omitted or null.
             c.ctrl.ToolBarSet(bar, nullptr, c.widget(2) ? c.widget(2) : bar);
             QStringList captions;
             for (const QAction *a : bar->actions())
                 captions << a->text();
             c.result = text(captions.join(QLatin1Char('\n')));
         }},
        {QStringLiteral("ProgressBarColor"), [](FCall &c) { c.ctrl.ProgressBarColor(widgetAs<QProgressBar>(c, 0, "a progress bar"), num(c, 1)); }},
        // Collections
        {QStringLiteral("IsKey"), [](FCall &c) { c.result = lx::Variant(c.ctrl.IsKey(c.arg(0), c.str(1))); }},
        {QStringLiteral("RemoveAll"), [](FCall &c) { c.ctrl.RemoveAll(c.arg(0)); }},
        {QStringLiteral("CollPop"), [](FCall &c) { c.result = c.ctrl.CollPop(c.arg(0)); }},
        {QStringLiteral("CollUpdate"), [](FCall &c) { c.ctrl.CollUpdate(c.arg(0), c.arg(1), c.str(2)); }},
        // Cursor, mouse, keys and screen
        {QStringLiteral("CursorIn"), [](FCall &c) { c.result = lx::Variant(c.ctrl.CursorIn(c.widget(0))); }},
        {QStringLiteral("CurPosGetX"), [](FCall &c) { c.result = i32(c.ctrl.CurPosGetX(c.widget(0))); }},
        {QStringLiteral("CurPosGetY"), [](FCall &c) { c.result = i32(c.ctrl.CurPosGetY(c.widget(0))); }},
        {QStringLiteral("CurPosMove"), [](FCall &c) { c.ctrl.CurPosMove(num(c, 0), num(c, 1)); }},
        {QStringLiteral("CurPosSet"), [](FCall &c) { c.ctrl.CurPosSet(c.widget(0), num(c, 1, 0), num(c, 2, 0)); }},
        {QStringLiteral("MouseButtons"), [](FCall &c) { c.result = i32(c.ctrl.MouseButtons()); }},
        {QStringLiteral("ShiftKeys"), [](FCall &c) { c.result = i32(c.ctrl.ShiftKeys()); }},
        {QStringLiteral("WinDisplayCfg"), [](FCall &c) { c.result = i32(c.ctrl.WinDisplayCfg(num(c, 0))); }},
        // Drawing
        {QStringLiteral("DrawBorder"), [](FCall &c) {
             // Required picture box; the four sizes are read as doubles.
             c.ctrl.DrawBorder(widgetAs<lx::gfx::PictureBox>(c, 0, "a picture box"), dbl(c, 1), dbl(c, 2), dbl(c, 3), dbl(c, 4));
         }},
        {QStringLiteral("DrawBorded"), [](FCall &c) {
             c.ctrl.DrawBorded(widgetAs<lx::gfx::PictureBox>(c, 0, "a picture box"), num(c, 1), dbl(c, 2), dbl(c, 3), dbl(c, 4), dbl(c, 5));
         }},
        {QStringLiteral("FillArea"), [](FCall &c) {
             c.ctrl.FillArea(widgetAs<lx::gfx::PictureBox>(c, 0, "a picture box"), dbl(c, 1), dbl(c, 2), num(c, 3), num(c, 4));
         }},
        {QStringLiteral("MarkLocation"), [](FCall &c) {
             // The coordinates are read with toSingle. The last two arguments default to 0 and
             // 255.
             c.ctrl.MarkLocation(widgetAs<lx::gfx::PictureBox>(c, 0, "a picture box"), c.arg(1).toSingle(), c.arg(2).toSingle(),
                                 c.str(3), static_cast<qint16>(num(c, 4, 0)), num(c, 5, 255));
         }},
        // Process environment
        {QStringLiteral("IsDebugging"), [](FCall &c) { c.result = lx::Variant(c.ctrl.IsDebugging()); }},
        {QStringLiteral("RunningMod"), [](FCall &c) { c.result = lx::Variant(c.ctrl.RunningMod(c.str(0))); }},
        {QStringLiteral("RunningProc"), [](FCall &c) { c.result = lx::Variant(c.ctrl.RunningProc(c.str(0))); }},
    };
    return members;
}

} // namespace

void declareFilesOptions(Args &args)
{
    // Each --choose queues one answer for the next dialog, in command-line order.
    args.addOption({QStringLiteral("choose")}, QStringLiteral("Answers the next file or folder dialog with PATH, or cancels it; repeatable."), QStringLiteral("PATH|cancel"));
    args.addOption({QStringLiteral("filter")}, QStringLiteral("Picks filter N (from 1) in the dialog of the --choose before it."), QStringLiteral("N"));
    args.addOption({QStringLiteral("xdg-data-home")}, QStringLiteral("Writes CreateAssociation's files under DIR instead of XDG_DATA_HOME."), QStringLiteral("DIR"));
    args.addOption({QStringLiteral("picture-png")}, QStringLiteral("Writes the last picture box to this PNG file after each call."), QStringLiteral("FILE"));
}

bool takeFilesOption(const QString &option, Args &args)
{
    if (option == QLatin1String("--choose")) {
        const QString v = args.value(option);
        // Only the exact word "cancel" cancels; every other value is queued as a path.
        if (v == QLatin1String("cancel"))
            state().dialogs.addCancel();
        else
            state().dialogs.addChoice(v);
        return true;
    }
    if (option == QLatin1String("--filter")) {
        const QString v = args.value(option);
        bool ok = false;
        const int n = v.toInt(&ok);
        // The number must parse and lie in 1..255, so "0", "256" and "x" are refused.
        if (!ok || n < 1 || n > 255)
            throw UsageError(QStringLiteral("--filter needs a number from 1 to 255: %1").arg(v));
        // setLastFilter fails when no --choose is queued yet, so --filter must come after the
        // --choose it modifies.
        if (!state().dialogs.setLastFilter(n))
            throw UsageError(QStringLiteral("--filter follows the --choose it applies to"));
        return true;
    }
    if (option == QLatin1String("--picture-png")) {
        state().picturePng = args.value(option);
        return true;
    }
    if (option == QLatin1String("--xdg-data-home")) {
        const QString dir = args.value(option);
        if (dir.isEmpty())
            throw UsageError(QStringLiteral("--xdg-data-home needs a folder"));
        // Made absolute now, so later changes to the current folder do not move it.
        lx::shell::setXdgDataHome(QFileInfo(dir).absoluteFilePath());
        return true;
    }
    return false;
}

QStringList filesMemberNames()
{
    // QHash gives the keys in no fixed order.
    return table().keys();
}

lx::Variant callFilesMember(LxKit::LxCtrl &ctrl, const QString &member, std::vector<lx::Variant> &args,
                            std::vector<bool> &missing)
{
    FCall c{ctrl, args, missing, lx::Variant()};
    // As with hasMember in the class calls, an unknown name gives an empty std::function here, and
    // invoking it throws std::bad_function_call.
    table().value(member)(c);
    return c.result;
}

std::optional<lx::Variant> filesArgument(const QJsonObject &o)
{
    // The control is searched among the descendants of the current form. With "$index" the first
    // child whose Index property matches is returned, as in {"$control":"optKind","$index":2};
    // without it the first child found is returned. If no child matches, the form itself is
    // returned when its own name matches.
    if (o.contains(QStringLiteral("$control"))) {
        const QString name = o.value(QStringLiteral("$control")).toString();
        if (!state().currentForm)
            throw UsageError(QStringLiteral("$control needs a {\"$form\"} before it"));
        const QList<QWidget *> found = state().currentForm->findChildren<QWidget *>(name);
        for (QWidget *w : found)
            if (!o.contains(QStringLiteral("$index")) || w->property("Index").toInt() == o.value(QStringLiteral("$index")).toInt())
                return lx::Variant::qobject(w);
        if (state().currentForm->objectName() == name)
            return lx::Variant::qobject(state().currentForm.data());
        throw UsageError(QStringLiteral("$control: the form has no %1").arg(name));
    }
    if (o.contains(QStringLiteral("$picture"))) {
        const QJsonArray size = o.value(QStringLiteral("$picture")).toArray();
        // Anything other than a two-element array gives 0 by 0, which the range check refuses;
        // [300,200] passes.
        const int w = size.size() == 2 ? size.at(0).toInt() : 0, h = size.size() == 2 ? size.at(1).toInt() : 0;
        if (w < 1 || h < 1 || w > 10000 || h > 10000)
            throw UsageError(QStringLiteral("$picture needs [width, height] in pixels, 1 to 10000"));
        auto pic = std::make_unique<lx::gfx::PictureBox>();
        pic->setFixedSize(w, h);
        pic->show();   // offscreen: the surface takes the widget's size
        // Processing events lets the shown widget settle its size before anything is drawn on it.
        QCoreApplication::processEvents();
        state().picture = pic.get();
        // The raw pointer is taken before ownership moves into forms, which keeps the widget alive
        // for the rest of the session.
        QWidget *raw = pic.get();
        state().forms.push_back(std::move(pic));
        return lx::Variant::qobject(raw);
    }
    if (!o.contains(QStringLiteral("$form")))
        return std::nullopt;
    const QString path = o.value(QStringLiteral("$form")).toString();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw UsageError(QStringLiteral("$form: cannot read %1").arg(path));
    QUiLoader loader;
    // load returns null on failure, in which case the loader's error text is reported.
    std::unique_ptr<QWidget> form(loader.load(&f));
    if (!form)
        throw UsageError(QStringLiteral("$form: %1: %2").arg(path, loader.errorString()));
    QWidget *w = form.get();
    state().currentForm = w;
    state().forms.push_back(std::move(form));
    return lx::Variant::qobject(w);
}

void addFilesOutput(QJsonObject &out)
{
    State &s = state();
    QJsonArray dialogs;
    // Only the records added since the last output are listed, so each call reports just its own
    // dialogs.
    for (qsizetype i = s.dialogsShown; i < s.dialogs.records().size(); ++i) {
        const auto &r = s.dialogs.records().at(i);
        QJsonArray filters;
        for (const auto &f : r.request.filters)
            filters.append(lx::shell::qtFilter(f));
        dialogs.append(QJsonObject{{QStringLiteral("kind"), lx::shell::dialogKindName(r.request.kind)},
                                   {QStringLiteral("title"), r.request.title},
                                   {QStringLiteral("initialDir"), r.request.initialDir},
                                   {QStringLiteral("filters"), filters},
                                   {QStringLiteral("answer"), r.result.accepted ? QJsonValue(r.result.path) : QJsonValue()},
                                   {QStringLiteral("filter"), r.result.filterIndex}});
    }
    s.dialogsShown = s.dialogs.records().size();
    QJsonArray launched;
    for (qsizetype i = s.launchesShown; i < s.launcher.records().size(); ++i) {
        const auto &r = s.launcher.records().at(i);
        if (r.isMail)
            launched.append(QJsonObject{{QStringLiteral("mail"), QJsonObject{{QStringLiteral("to"), r.mail.to},
                                                                            {QStringLiteral("subject"), r.mail.subject},
                                                                            {QStringLiteral("body"), r.mail.body},
                                                                            {QStringLiteral("attach"), r.mail.attachment}}}});
        else
            launched.append(QJsonObject{{QStringLiteral("url"), r.url.toString()}});
    }
    s.launchesShown = s.launcher.records().size();
    // The picture is written after every call while --picture-png is set and the last picture box
    // still exists.
    if (!s.picturePng.isEmpty() && s.picture)
        writePngFile(s.picture->surface().image(), s.picturePng);
    // Each key is added only when it has entries, so a call with no dialogs or launches adds
    // nothing.
    if (!dialogs.isEmpty())
        out.insert(QStringLiteral("dialogs"), dialogs);
    if (!launched.isEmpty())
        out.insert(QStringLiteral("launched"), launched);
}

FilesSession::FilesSession()
{
    // From here on, the library's dialogs and launches go to the scripted services in State.
    lx::shell::setDialogService(&state().dialogs);
    lx::shell::setLauncherService(&state().launcher);
}

FilesSession::~FilesSession()
{
    // Restores the defaults and frees the forms; the QPointers in State then read null.
    lx::shell::setDialogService(nullptr);
    lx::shell::setLauncherService(nullptr);
    lx::shell::setXdgDataHome(QString());
    state().forms.clear();
}

} // namespace lxkit
