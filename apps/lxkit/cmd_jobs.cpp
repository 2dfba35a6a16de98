// lxkit jobs: the job browser LxGestLav run offscreen on real folders: the listing as the
// control shows it, the chosen path with its questions, paste and delete as the popup menu
// does them, and a picture of the panel.
#include "cli.h"

#include "jobs/jobtexts.h"
#include "jobs/lxgestlav.h"
#include "platform/core/error.h"
#include "platform/host/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>

#include <cstdio>
#include <sys/stat.h>

namespace lxkit {

namespace {

using LxJobsLib::LxGestLav;

// The command line's boxes, answered from --answer and remembered for the output.
class RecordingConsole : public lx::host::MessageService
{
public:
    // Runs the LxGestLav job browser offscreen from the command line. readOptions turns the
    // arguments into an Options value, and the first positional picks the action. cmdJobs installs
    // a RecordingConsole as the message service for the whole run; a scope guard puts the previous
    // service back. setUp configures the control, and open shows a folder. The run then lists that
    // folder, resolves a file path, or selects a job with selectJob and pastes or deletes it. The
    // folder, view, items and every box shown are printed as one compact JSON line, with a PNG of
    // the panel first when --png is given.
    AnsweringConsole console;
    // Each box shown, in order, with its title, text, icon name and the answer given; cmdJobs
    // prints it and counts it for delete's status.
    QJsonArray boxes;

    // Lets the wrapped AnsweringConsole choose the answer first, then records the box with that
    // same answer, so the output shows exactly what the control received.
    lx::host::Answer show(const lx::host::MessageRequest &request) override
    {
        const lx::host::Answer a = console.show(request);
        boxes.append(QJsonObject{{u"title"_qs, request.title}, {u"text"_qs, request.text},
                                 {u"icon"_qs, lx::host::iconName(request.icon)},
                                 {u"answer"_qs, lx::host::answerName(a)}});
        return a;
    }
};

// The parsed command line. extensions and descriptions pair up by index, and typeGiven and
// nameGiven tell an absent option apart from a given -1 or empty name.
struct Options
{
    QStringList positional;
    QStringList extensions;
    QStringList descriptions;
    bool folderMode = false;
    bool filesFirst = false;
    // Passed to the control only when typeGiven is set; readOptions bounds it to -32768..32767 so
    // the qint16 cast in setUp keeps the value.
    int type = -1;
    bool typeGiven = false;
    bool details = false;
    qint32 lang = 0;
    QString name;
    bool nameGiven = false;
    bool save = false;
    QStringList answers;
    QString png;
};

// Parses with QString::toInt and rejects text that does not parse or lies outside low..high,
// naming the option, bounds and text; e.g. --type 40000 fails against 32767.
int wholeNumber(const QString &option, const QString &text, int low, int high)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        throw UsageError(QStringLiteral("%1 expects a whole number from %2 to %3, not %4").arg(option).arg(low).arg(high).arg(text));
    return v;
}

// Consumes every remaining argument. --ext, --desc and --answer append, so they are repeatable;
// the other options overwrite, so the last one wins. Non-options go to positional in order, the
// action word included.
Options readOptions(Args &args)
{
    Options o;
    while (!args.atEnd()) {
        const QString a = args.take();
        if (a == u"--ext")
            o.extensions << args.value(a);
        else if (a == u"--desc")
            o.descriptions << args.value(a);
        else if (a == u"--folder-mode")
            o.folderMode = true;
        else if (a == u"--files-first")
            o.filesFirst = true;
        else if (a == u"--type") {
            o.type = wholeNumber(a, args.value(a), -32768, 32767);
            o.typeGiven = true;
        } else if (a == u"--details")
            o.details = true;
        else if (a == u"--lang")
            o.lang = wholeNumber(a, args.value(a), -2147483647, 2147483647);
        else if (a == u"--name") {
            o.name = args.value(a);
            o.nameGiven = true;
        } else if (a == u"--save")
            o.save = true;
        else if (a == u"--answer")
            o.answers << args.value(a);
        else if (a == u"--png")
            o.png = args.value(a);
        else if (args.isOption())
            throw UsageError(QStringLiteral("unknown option: %1").arg(a));
        else
            o.positional << a;
    }
    return o;
}

void expectPositional(const Options &o, int count, const char *what)
{
    // Counts paths only, because cmdJobs has already taken the action word off the front.
    if (o.positional.size() != count)
        throw UsageError(QStringLiteral("expects %1").arg(QLatin1String(what)));
}

// A path given on the command line, made absolute against the current folder ("\" read as
// "/"), so the control is never given a relative path.
QString absolute(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    // e.g. "sub\job.abc" run from /home/u becomes /home/u/sub/job.abc; cleanPath also folds "."
    // and ".." parts.
    return QDir::cleanPath(QDir::current().absoluteFilePath(p));
}

// The control set up as a host does: language, then one type per extension.
void setUp(LxGestLav &c, const Options &o)
{
    c.setLangOffset(o.lang);
    for (qsizetype i = 0; i < o.extensions.size(); ++i) {
        // The work description is the --desc at the same index when there is one, else the
        // extension itself; e.g. --ext .abc with no --desc uses ".abc".
        c.setWorkDescr(o.descriptions.value(i, o.extensions.at(i)));
        c.setFileToFindExtension(o.extensions.at(i));
        // A file-type description is set only for extensions with a matching --desc; --desc
        // entries beyond the last --ext are never read.
        if (i < o.descriptions.size())
            c.setFileToFindDescription(o.descriptions.at(i));
    }
    c.setLockParentDir(o.folderMode);
    // Folders come first unless --files-first is given.
    c.setDirectoriesFirst(!o.filesFirst);
    // 1 is the details view and 0 the list; cmdJobs reads ShowType back the same way for the
    // output's view field.
    c.setShowType(o.details ? 1 : 0);
    c.setSaveMode(o.save);
    // Without --type the control keeps its own file-type choice.
    if (o.typeGiven)
        c.SetFilesTypeToShow(qint16(o.type));
}

void open(LxGestLav &c, const QString &folder)
{
    // Any folder the control refuses stops the action with lx::Error 76 before anything is listed
    // or printed.
    if (!c.SetStartDirectory(folder))
        throw lx::Error(76, QStringLiteral("Impossibile aprire la cartella %1").arg(folder), QStringLiteral("lxkit"));
}

QJsonArray itemsJson(const LxGestLav &c)
{
    // One object per listed item, in the control's order; jobType carries the item's type field
    // and type its display text.
    QJsonArray out;
    for (const LxJobsLib::JobItem &it : c.items()) {
        out.append(QJsonObject{{u"name"_qs, it.name}, {u"picture"_qs, it.picture}, {u"job"_qs, it.job},
                               {u"folder"_qs, it.folder}, {u"jobType"_qs, it.type}, {u"size"_qs, it.sizeText},
                               {u"type"_qs, it.typeText}, {u"date"_qs, it.dateText}});
    }
    return out;
}

// Selects the item of that name in the shown folder; -1 when it is not listed.
int selectName(LxGestLav &c, const QString &name)
{
    // The list is copied before selecting. The first exact, case-sensitive name match wins.
    const QList<LxJobsLib::JobItem> items = c.items();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).name == name) {
            c.selectItem(i);
            return i;
        }
    }
    return -1;
}

// Lists the folder of a job and selects the job; the job's own extension counts as a type
// when none was given, so a file can be named without --ext.
void selectJob(LxGestLav &c, Options o, const QString &job, const char *what)
{
    // o is a copy, so the extension added below does not reach the caller's Options.
    const QFileInfo fi(job);
    struct stat st {};
    // lstat rather than QFileInfo::exists, so a symbolic link counts as present even when its
    // target is missing.
    if (::lstat(QFile::encodeName(job).constData(), &st) != 0)
        throw lx::Error(53, QStringLiteral("%1 non esiste").arg(job), QStringLiteral("lxkit"));
    // e.g. a job /x/a.abc with no --ext adds ".abc". Folders, names without a suffix and folder
    // mode add nothing.
    if (o.extensions.isEmpty() && !o.folderMode && !fi.isDir() && !fi.suffix().isEmpty())
        o.extensions << u'.' + fi.suffix();
    setUp(c, o);
    open(c, fi.absolutePath());
    const int row = selectName(c, fi.fileName());
    // Error 5 covers both a name that is not listed and one that is listed but not a job. The hint
    // adds --folder-mode unless that mode is already on.
    if (row < 0 || !c.items().at(row).job)
        throw lx::Error(5, QStringLiteral("%1 non è un progetto: %2 (serve --ext%3)")
                               .arg(job, QLatin1String(what), o.folderMode ? QString() : QStringLiteral(" o --folder-mode")),
                        QStringLiteral("lxkit"));
}

void writePicture(LxGestLav &c, const QString &png)
{
    // Without --png no picture is made and the widget is never shown.
    if (png.isEmpty())
        return;
    // WA_DontShowOnScreen lets show() lay the widget out at 640 x 420 without a visible window, so
    // grab() renders the full panel.
    c.setAttribute(Qt::WA_DontShowOnScreen);
    c.resize(640, 420);
    c.show();
    writePngFile(c.grab().toImage(), png);
}

void print(const QJsonObject &o)
{
    // Compact form keeps the whole result on one output line.
    std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
}

} // namespace

// Returns 0 on success, and 1 when paste reports failure or delete fails after more than one box;
// usage and lx errors propagate as exceptions.
int cmdJobs(Args &args)
{
    args.addOption({QStringLiteral("name")}, QStringLiteral("path: the job name chosen."), QStringLiteral("NAME"));
    args.addOption({QStringLiteral("save")}, QStringLiteral("path: the save checks instead of the open ones."));
    args.addOption({QStringLiteral("answer")}, QStringLiteral("Answers the next message box (none left: the default button); repeatable."), QStringLiteral("A"));
    args.addOption({QStringLiteral("ext")}, QStringLiteral("A job type: files (or with --folder-mode folders holding a file) with this extension; repeatable."), QStringLiteral(".EXT"));
    args.addOption({QStringLiteral("desc")}, QStringLiteral("The file-type entry and type text of the --ext in the same place; repeatable."), QStringLiteral("TEXT"));
    args.addOption({QStringLiteral("folder-mode")}, QStringLiteral("A job is a folder holding a file named by an --ext entry."));
    args.addOption({QStringLiteral("files-first")}, QStringLiteral("Files before folders."));
    args.addOption({QStringLiteral("type")}, QStringLiteral("Picks entry K of the file-type box (the last shows all files)."), QStringLiteral("K"));
    args.addOption({QStringLiteral("details")}, QStringLiteral("The details view."));
    args.addOption({QStringLiteral("lang")}, QStringLiteral("The language offset of the texts: 0 Italian, 1000 English, 2000 French, 3000, 4000."), QStringLiteral("OFFSET"));
    args.addOption({QStringLiteral("png")}, QStringLiteral("Writes the panel (640 x 420) to this PNG file."), QStringLiteral("FILE"));
    args.addPositional(QStringLiteral("ACTION"), QStringLiteral("list DIR, path DIR, paste SRC DIR or delete JOB."), QStringLiteral("list|path|paste|delete"));
    args.addPositional(QStringLiteral("PATH"), QStringLiteral("The folder (list, path), the job and the folder (paste), the job (delete)."), QStringLiteral("PATH..."));
    args.setDashPositionals(true);
    args.parse();
    Options o = readOptions(args);
    // With no positionals sub is empty and ends in the usage error of the last branch.
    const QString sub = o.positional.isEmpty() ? QString() : o.positional.takeFirst();
    RecordingConsole boxes;
    // Queues the --answer values, in command-line order, on the console inside the wrapped
    // AnsweringConsole.
    boxes.console.console.addAnswers(o.answers);
    lx::host::MessageService *previous = lx::host::setMessageService(&boxes);
    // restore is declared after boxes, so it is destroyed first; the previous service is back in
    // place on return or throw before boxes goes away.
    struct Restore {
        lx::host::MessageService *p;
        ~Restore() { lx::host::setMessageService(p); }
    } restore{previous};

    // Built after the recording console is installed, so every box the control raises is answered
    // and recorded.
    LxGestLav c;
    QJsonObject out;
    int status = 0;
    if (sub == u"list") {
        expectPositional(o, 1, "list DIR");
        setUp(c, o);
        open(c, absolute(o.positional.at(0)));
    } else if (sub == u"path") {
        expectPositional(o, 1, "path DIR --name NAME");
        if (!o.nameGiven)
            throw UsageError(QStringLiteral("path needs --name NAME"));
        setUp(c, o);
        open(c, absolute(o.positional.at(0)));
        // FilePath is read after the name is set on the control; FileName is read back rather than
        // echoing --name.
        c.setFileName(o.name);
        const QString path = c.FilePath();
        out.insert(u"FilePath"_qs, path);
        out.insert(u"FileName"_qs, c.FileName());
    } else if (sub == u"paste") {
        expectPositional(o, 2, "paste SRC DIR");
        const QString src = absolute(o.positional.at(0));
        const QString dir = absolute(o.positional.at(1));
        // The source's own folder is opened and the job selected there; copySelected must run
        // before open switches to the destination.
        selectJob(c, o, src, "paste");
        c.copySelected();
        open(c, dir);
        // Names listed before the paste, so the new item can be found by difference afterwards.
        const QStringList before = [&] { QStringList n; for (const auto &it : c.items()) n << it.name; return n; }();
        const bool done = c.paste();
        QString made;
        // Any name not listed before counts as pasted; if several appear, the last in listing
        // order is kept.
        for (const auto &it : c.items())
            if (!before.contains(it.name))
                made = c.currentFolder() + it.name;
        out.insert(u"source"_qs, src);
        // null when paste reports failure, and an empty string if it reports success but no new
        // name shows up.
        out.insert(u"pasted"_qs, done ? QJsonValue(made) : QJsonValue());
        status = done ? 0 : 1;
    } else if (sub == u"delete") {
        expectPositional(o, 1, "delete JOB");
        const QString job = absolute(o.positional.at(0));
        selectJob(c, o, job, "delete");
        const bool done = c.deleteSelected();
        out.insert(u"job"_qs, job);
        out.insert(u"deleted"_qs, done);
        // Declining the question is the user's choice, not a failure.
        const bool failed = !done && boxes.boxes.size() > 1;
        // With zero or one box, taken as the question, a false result counts as declined; with
        // more boxes it counts as a failure and the status becomes 1.
        status = failed ? 1 : 0;
    } else {
        throw UsageError(QStringLiteral("expects list, path, paste or delete, not %1").arg(sub));
    }
    // The folder shown last: the destination after paste, the job's own folder after delete.
    out.insert(u"folder"_qs, c.currentFolder());
    out.insert(u"view"_qs, c.ShowType() == 1 ? u"details"_qs : u"list"_qs);
    out.insert(u"items"_qs, itemsJson(c));
    out.insert(u"boxes"_qs, boxes.boxes);
    // The picture is taken after the action, so it shows the final listing.
    writePicture(c, o.png);
    print(out);
    return status;
}

} // namespace lxkit
