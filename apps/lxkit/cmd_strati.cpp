// lxkit strati: the layer editor ulxStrati run offscreen on a job database. The structure is
// loaded as a host loads it, a script of actions drives the editor (properties, the code search,
// the archive tabs and lists, insertions, cell edits, the thickness buttons, the commands, the
// saving), and the state after it is printed as JSON: the layer rows, the results, the events,
// the message boxes, what was saved, the tabs and lists; --png writes a picture of the editor.
#include "cli.h"

#include "kit/layers/layerrows.h"
#include "kit/layers/ulxstrati.h"
#include "platform/core/error.h"
#include "platform/host/messages.h"
#include "platform/host/propertybag.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/tabstrip.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>

namespace lxkit {

// Runs the layer editor offscreen under a script, and every script line and argument is checked
// before the editor touches the database. A Record shared by the message service, the editor's
// signal handlers and runStep collects boxes, events, saves and step outcomes, each tagged with
// the script line being run (0 during setup, -1 after the script). The editor is shown, given the
// property bag and the database settings, then each step runs followed by settle(). The first
// StepFailed or lx::Error stops the script, and the editor is destroyed before the JSON is
// printed.
int cmdStrati(Args &args);

namespace {

using namespace Qt::StringLiterals;
using LxKit::ulxStrati;

// The editor's size on the offscreen screen, in pixels: room for the grid, the section and the
// lists side by side.
constexpr QSize editorSize(900, 600);

// A single result in its shortest form (as lxkit uvalue prints it), so that the two commands'
// outputs compare as texts and as numbers.
QJsonValue singleJson(float v)
{
    // JSON has no NaN or infinity, so these print as null.
    if (!std::isfinite(v))
        return QJsonValue::Null;
    // to_chars on a float gives the shortest digits that read back as the same float: 0.1f prints
    // "0.1" and becomes the double 0.1, not the 0.10000000149011612 a plain float-to-double
    // widening would give.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, r.ptr - buf).toDouble();
}

// Doubles keep their full value; only the non-finite ones become null.
QJsonValue doubleJson(double v)
{
    return std::isfinite(v) ? QJsonValue(v) : QJsonValue(QJsonValue::Null);
}

// Names a JSON value's type for the usage messages; Undefined and Null both read "null".
QString describe(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return u"a boolean"_s;
    case QJsonValue::Double: return u"a number"_s;
    case QJsonValue::String: return u"a text"_s;
    case QJsonValue::Array: return u"an array"_s;
    case QJsonValue::Object: return u"an object"_s;
    default: return u"null"_s;
    }
}

// --- the properties a script sets ----------------------------------------------------------

enum class Kind { Whole, Boolean, Text };

// One settable property of the editor, matched case-insensitively by findProperty; kind decides
// how parseStep checks the script's value.
struct Property
{
    QString name;
    // Derived from the setter's argument type by property(), never given by hand.
    Kind kind;
    // Converts the JSON value to the setter's argument type and calls the setter.
    std::function<void(ulxStrati &, const QJsonValue &)> set;
    std::function<QJsonValue(const ulxStrati &)> get;   // empty for the write-only ones
};

// A property from its setter (a whole number, a boolean or a text) and its getter.
template <typename Arg, typename Value = int>
Property property(const QString &name, void (ulxStrati::*setter)(Arg), Value (ulxStrati::*getter)() const = nullptr)
{
    using T = std::decay_t<Arg>;
    // The decayed type decides: bool gives Boolean, QString (also from const QString &) gives
    // Text, and any other type, such as int or qint16, gives Whole.
    const Kind kind = std::is_same_v<T, bool> ? Kind::Boolean : std::is_same_v<T, QString> ? Kind::Text : Kind::Whole;
    Property p{name, kind, [setter](ulxStrati &c, const QJsonValue &v) {
                   if constexpr (std::is_same_v<T, bool>)
                       (c.*setter)(v.toBool());
                   else if constexpr (std::is_same_v<T, QString>)
                       (c.*setter)(v.toString());
                   else
                       (c.*setter)(T(v.toDouble()));
               }, {}};
    // Without a getter, get stays empty and propertiesJson leaves the property out, as it does for
    // Password and StrArcName.
    if (getter)
        p.get = [getter](const ulxStrati &c) { return QJsonValue((c.*getter)()); };
    return p;
}

const QList<Property> &properties()
{
    // Built once; its order is the order of the printed properties and of the names listed when a
    // property is unknown.
    static const QList<Property> list = {
        property(u"AppType"_s, &ulxStrati::setAppType, &ulxStrati::AppType),
        property(u"AutoOpen"_s, &ulxStrati::setAutoOpen, &ulxStrati::AutoOpen),
        property(u"DatabaseName"_s, &ulxStrati::setDatabaseName, &ulxStrati::DatabaseName),
        property(u"MainTable"_s, &ulxStrati::setMainTable, &ulxStrati::MainTable),
        property(u"LayerTable"_s, &ulxStrati::setLayerTable, &ulxStrati::LayerTable),
        property(u"Password"_s, &ulxStrati::setPassword),
        property(u"StrCode"_s, &ulxStrati::setStrCode, &ulxStrati::StrCode),
        property(u"ReadOnly"_s, &ulxStrati::setReadOnly, &ulxStrati::ReadOnly),
        property(u"GridVisible"_s, &ulxStrati::setGridVisible, &ulxStrati::GridVisible),
        property(u"Numbers"_s, &ulxStrati::setNumbers, &ulxStrati::Numbers),
        property(u"Vertical"_s, &ulxStrati::setVertical, &ulxStrati::Vertical),
        property(u"StructType"_s, &ulxStrati::setStructType, &ulxStrati::StructType),
        property(u"External"_s, &ulxStrati::setExternal, &ulxStrati::External),
        property(u"Rivestimento"_s, &ulxStrati::setRivestimento, &ulxStrati::Rivestimento),
        property(u"Enabled"_s, &ulxStrati::setEnabledState, &ulxStrati::Enabled),
        property(u"MsgTitle"_s, &ulxStrati::setMsgTitle, &ulxStrati::MsgTitle),
        property(u"StrArcName"_s, &ulxStrati::setStrArcName),
    };
    return list;
}

// Returns a pointer into the static list, valid for the rest of the run, or null when no name
// matches.
const Property *findProperty(const QString &name)
{
    for (const Property &p : properties())
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// --- the script ---------------------------------------------------------------------------

// One action of the script, checked before anything runs.
struct Step
{
    // The 1-based line in the script file, counting blank and comment lines.
    int line = 0;
    QString action;     // the action's name as the table below spells it
    // The arguments after the name, normalised by parseStep: property names and layer keys as the
    // tables spell them, answers as integers.
    QJsonArray args;
};

// The parts of the editor a script can give the focus to.
const QStringList focusParts{u"txtCodice"_s, u"cmdTrova"_s, u"lvwDati"_s, u"lvwPagina"_s, u"grdStrati"_s};

// Checks one script line and returns its step; UsageError naming the line otherwise.
Step parseStep(int line, const QString &text)
{
    // bad builds the error; each caller throws it.
    const auto bad = [line](const QString &why) { return UsageError(u"script line %1: %2"_s.arg(line).arg(why)); };
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &perr);
    if (perr.error != QJsonParseError::NoError || !doc.isArray())
        throw bad(u"not a JSON array: %1"_s.arg(text.trimmed()));
    QJsonArray a = doc.array();
    // takeAt removes the name, so a holds only the arguments and the checks below index them from
    // 0.
    if (a.isEmpty() || !a.at(0).isString())
        throw bad(u"an action is [\"NAME\", ARG...]"_s);
    const QString given = a.takeAt(0).toString();

    static const QStringList noArgs{u"InsertLast"_s, u"InsertBefore"_s, u"InsertAfter"_s, u"Update"_s, u"Delete"_s,
                                    u"MoveUp"_s, u"MoveDown"_s, u"fillLists"_s};
    static const QStringList known = QStringList{u"set"_s, u"FindCode"_s, u"code"_s, u"selectSide"_s, u"selectFamily"_s,
                                                 u"selectGroup"_s, u"selectMaterial"_s, u"cell"_s, u"current"_s,
                                                 u"thickness"_s, u"KeyPressed"_s, u"SaveStr"_s, u"answer"_s, u"focus"_s,
                                                 u"size"_s}
                                     + noArgs;
    QString action;
    // Matching ignores case and keeps the table's spelling, so "insertlast" becomes InsertLast and
    // runStep can compare exactly.
    for (const QString &k : known)
        if (k.compare(given, Qt::CaseInsensitive) == 0)
            action = k;
    if (action.isEmpty())
        throw bad(u"unknown action %1 (known: %2)"_s.arg(given, known.join(u", "_s)));

    // Example: ["set","ReadOnly",true,1] has 3 arguments and fails with "set takes 2 argument(s),
    // not 3".
    const auto count = [&](int low, int high) {
        if (a.size() < low || a.size() > high) {
            const QString n = low == high ? QString::number(low) : u"%1 to %2"_s.arg(low).arg(high);
            throw bad(u"%1 takes %2 argument(s), not %3"_s.arg(action, n).arg(a.size()));
        }
    };
    // Refuses anything but a number, any fraction (2.5 differs from trunc(2.5) = 2) and anything
    // outside [low, high]; the message shows the number itself or the value's type.
    const auto whole = [&](int i, double low, double high) {
        const QJsonValue v = a.at(i);
        if (!v.isDouble() || v.toDouble() != std::trunc(v.toDouble()) || v.toDouble() < low || v.toDouble() > high)
            throw bad(u"%1 argument %2 expects a whole number from %3 to %4, not %5"_s.arg(action).arg(i + 1)
                          .arg(qint64(low)).arg(qint64(high)).arg(describe(v) == u"a number"_s ? QString::number(v.toDouble()) : describe(v)));
    };
    const auto textArg = [&](int i) {
        if (!a.at(i).isString())
            throw bad(u"%1 argument %2 expects a text, not %3"_s.arg(action).arg(i + 1).arg(describe(a.at(i))));
    };

    if (noArgs.contains(action)) {
        count(0, 0);
    } else if (action == u"set") {
        count(2, 2);
        textArg(0);
        const Property *p = findProperty(a.at(0).toString());
        if (!p) {
            QStringList names;
            for (const Property &q : properties())
                names << q.name;
            throw bad(u"unknown property %1 (known: %2)"_s.arg(a.at(0).toString(), names.join(u", "_s)));
        }
        // The step keeps the property's canonical name rather than the script's spelling.
        a[0] = p->name;
        // Whole properties stay within qint32 because set converts the double straight to the
        // setter's type.
        if (p->kind == Kind::Whole)
            whole(1, -2147483648.0, 2147483647.0);
        else if (p->kind == Kind::Boolean && !a.at(1).isBool())
            throw bad(u"%1 expects true or false, not %2"_s.arg(p->name, describe(a.at(1))));
        else if (p->kind == Kind::Text)
            textArg(1);
    } else if (action == u"FindCode" || action == u"code" || action == u"selectFamily" || action == u"selectGroup"
               || action == u"selectMaterial") {
        count(1, 1);
        textArg(0);
    } else if (action == u"selectSide") {
        count(1, 1);
        whole(0, 0, 1);
    } else if (action == u"cell") {
        count(3, 3);
        // Rows are 1-based; the upper bound depends on the layers loaded, so runStep checks it
        // against LayerCount.
        whole(0, 1, 2147483647.0);
        textArg(1);
        textArg(2);
        QString key;
        for (const QString &k : LxKit::layerKeys())
            if (k.compare(a.at(1).toString(), Qt::CaseInsensitive) == 0)
                key = k;
        if (key.isEmpty())
            throw bad(u"cell: unknown layer key %1 (known: %2)"_s.arg(a.at(1).toString(), LxKit::layerKeys().join(u", "_s)));
        // The key is stored as layerKeys spells it, so the editor receives its exact name.
        a[1] = key;
    } else if (action == u"current") {
        count(1, 1);
        // Unlike cell, current accepts row 0.
        whole(0, 0, 2147483647.0);
    } else if (action == u"thickness") {
        count(1, 1);
        textArg(0);
        if (a.at(0).toString() != u"up" && a.at(0).toString() != u"down")
            throw bad(u"thickness expects \"up\" or \"down\", not %1"_s.arg(a.at(0).toString()));
    } else if (action == u"KeyPressed") {
        count(1, 1);
        // Limited to the qint16 range because runStep narrows the value to qint16.
        whole(0, -32768, 32767);
    } else if (action == u"SaveStr") {
        count(0, 1);
        // SaveStr takes an optional whole number passed on to the editor's SaveStr.
        if (!a.isEmpty())
            whole(0, -2147483648.0, 2147483647.0);
    } else if (action == u"answer") {
        if (a.isEmpty())
            throw bad(u"answer takes one or more answers"_s);
        for (int i = 0; i < a.size(); ++i) {
            const QJsonValue v = a.at(i);
            // A number such as 6 is turned into the text "6" so parseAnswer reads it like a name;
            // any other JSON type becomes an empty text and is refused.
            const QString t = v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble()) : QString();
            const auto answer = lx::host::parseAnswer(t);
            if (!answer)
                throw bad(u"answer %1 is not an answer (ok, cancel, abort, retry, ignore, yes, no or 1 to 7)"_s.arg(i + 1));
            // Stored as the answer's integer value, the form the Error handler hands back to the
            // editor.
            a[i] = int(*answer);
        }
    } else if (action == u"focus") {
        count(1, 1);
        textArg(0);
        // Part names must match exactly, unlike action and property names.
        if (!focusParts.contains(a.at(0).toString()))
            throw bad(u"focus expects one of %1"_s.arg(focusParts.join(u", "_s)));
    } else if (action == u"size") {
        count(2, 2);
        // Each side is from 50 to 4000 pixels.
        whole(0, 50, 4000);
        whole(1, 50, 4000);
    }
    return Step{line, action, a};
}

QList<Step> readScript(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw UsageError(u"cannot read %1: %2"_s.arg(path, f.errorString()));
    // Text mode turns CRLF into LF; splitting on LF keeps one entry per file line so the line
    // numbers match the file.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    QList<Step> steps;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // parseStep throws on the first bad line, so a script with any bad line runs no step at
        // all.
        steps << parseStep(i + 1, line);
    }
    return steps;
}

// --- the run ------------------------------------------------------------------------------

// What the run collects, with the script line being run (0 while the structure is set up).
struct Record
{
    // 0 while the structure is set up, then each step's line, then -1 after the script.
    int line = 0;
    QJsonArray events;
    QJsonArray boxes;
    // One entry per SaveStr step, whether it saved or not.
    QJsonArray saved;
    QJsonArray steps;
    // Filled by "answer" steps and taken front first by the Error handler; when empty, the handler
    // leaves the editor's own result.
    std::deque<int> errorAnswers;   // the host's answers to the next Error events
};

// The command line's boxes, answered from --answer and recorded with the script line.
class RecordingBoxes : public lx::host::MessageService
{
public:
    // Keeps a reference only, so the Record must outlive the service.
    explicit RecordingBoxes(Record &record) : m_record(record) {}
    // The queue of --answer values; its show throws lx::Error when it cannot answer a box.
    AnsweringConsole console;

    lx::host::Answer show(const lx::host::MessageRequest &request) override
    {
        QJsonObject box{{u"line"_s, m_record.line},
                        {u"text"_s, request.text},
                        {u"title"_s, request.title},
                        {u"icon"_s, lx::host::iconName(request.icon)}};
        // The box is appended only after the console answers, so each entry carries its answer.
        try {
            const lx::host::Answer a = console.show(request);
            box.insert(u"answer"_s, lx::host::answerName(a));
            m_record.boxes.append(box);
            return a;
        } catch (const lx::Error &e) {
            // An --answer that is not one of the box's buttons: the box is listed all the same.
            box.insert(u"answer"_s, QJsonValue::Null);
            box.insert(u"error"_s, e.Description());
            m_record.boxes.append(box);
            // Rethrown so whoever showed the box sees the same error the console raised.
            throw;
        }
    }

private:
    Record &m_record;
};

// Lets queued events (layout, deferred fills, repaints) run.
void settle()
{
    // Three passes of up to 20 ms each, so events posted while handling one pass still get run.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void sendMouse(QWidget *target, QPoint at, QEvent::Type type)
{
    // The global point is mapped from the target, so the event's local and global positions agree.
    const QPointF global = target->mapToGlobal(QPointF(at));
    // The press carries the left button in the buttons state; the release carries none, as a real
    // click would.
    QMouseEvent e(type, QPointF(at), global, Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// A step that did not do what the script asked: the rest of the script is not run.
struct StepFailed
{
    // The text printed as the reason under "failed".
    QString reason;
};

// parseStep admits only the names in focusParts, so anything past the four checks is grdStrati.
QWidget *focusPart(ulxStrati &c, const QString &name)
{
    if (name == u"txtCodice")
        return &c.txtCodice();
    if (name == u"cmdTrova")
        return &c.cmdTrova();
    if (name == u"lvwDati")
        return &c.lvwDati();
    if (name == u"lvwPagina")
        return &c.lvwPagina();
    return &c.grdStrati();
}

// Runs one step; its result (when it has one) goes to the record.
QJsonValue runStep(ulxStrati &c, const Step &s, Record &record)
{
    // An Undefined result leaves the step without a "result" key in the output.
    const QJsonValue none(QJsonValue::Undefined);
    const QJsonArray &a = s.args;
    // The select calls return false when the tab, group or material is absent; that fails the step
    // with its key, and success gives the result true.
    const auto selected = [](bool ok, const QString &what, const QJsonValue &key) {
        if (!ok)
            throw StepFailed{u"%1 %2 is not there"_s.arg(what, key.isString() ? key.toString() : QString::number(key.toInt()))};
        return QJsonValue(true);
    };
    if (s.action == u"set") {
        // parseStep already found the property, so the lookup cannot be null here.
        findProperty(a.at(0).toString())->set(c, a.at(1));
        return none;
    }
    if (s.action == u"FindCode") {
        c.FindCode(a.at(0).toString());
        return none;
    }
    // Only types into the code box; unlike FindCode it does not call the editor's search.
    if (s.action == u"code") {
        c.txtCodice().setText(a.at(0).toString());
        return none;
    }
    if (s.action == u"selectSide")
        return selected(c.selectSide(a.at(0).toInt()), u"side"_s, a.at(0));
    if (s.action == u"selectFamily")
        return selected(c.selectFamily(a.at(0).toString()), u"family tab"_s, a.at(0));
    if (s.action == u"selectGroup")
        return selected(c.selectGroup(a.at(0).toString()), u"group"_s, a.at(0));
    if (s.action == u"selectMaterial")
        return selected(c.selectMaterial(a.at(0).toString()), u"material"_s, a.at(0));
    if (s.action == u"fillLists") {
        c.fillLists();
        return none;
    }
    // The commands, each as the pop-up menu or the host calls it.
    static const QHash<QString, void (ulxStrati::*)()> commands{
        {u"InsertLast"_s, &ulxStrati::InsertLast}, {u"InsertBefore"_s, &ulxStrati::InsertBefore},
        {u"InsertAfter"_s, &ulxStrati::InsertAfter}, {u"Update"_s, &ulxStrati::Update},
        {u"Delete"_s, &ulxStrati::Delete}, {u"MoveUp"_s, &ulxStrati::MoveUp}, {u"MoveDown"_s, &ulxStrati::MoveDown}};
    // value() gives a null member pointer for names not in the table, so other actions fall
    // through to the checks below.
    if (const auto command = commands.value(s.action)) {
        (c.*command)();
        return none;
    }
    if (s.action == u"cell") {
        const int row = a.at(0).toInt();
        const QString key = a.at(1).toString();
        // Row 0 is refused by parseStep; a row past the last layer fails here before the editor
        // sees it.
        if (row > c.LayerCount())
            throw StepFailed{u"row %1 is not there (%2 rows)"_s.arg(row).arg(c.LayerCount())};
        // Editability is checked first so a locked cell fails with its own reason instead of as a
        // refused edit.
        if (!c.layerCellEditable(row, key))
            throw StepFailed{u"cell %1 of row %2 cannot be edited"_s.arg(key).arg(row)};
        if (!c.editLayerCell(row, key, a.at(2).toString()))
            throw StepFailed{u"cell %1 of row %2 refused \"%3\" and keeps %4"_s.arg(key).arg(row).arg(a.at(2).toString(),
                                                                                                  c.layerCellText(row, key))};
        return true;
    }
    if (s.action == u"current") {
        const int row = a.at(0).toInt();
        // The result is the current row the editor reports after the call, which need not equal
        // the one asked for.
        if (row > c.LayerCount())
            throw StepFailed{u"row %1 is not there (%2 rows)"_s.arg(row).arg(c.LayerCount())};
        c.setCurrentLayer(row);
        return c.CurrentLayer();
    }
    if (s.action == u"thickness") {
        const QRect r = c.thicknessButtonRect(c.CurrentLayer());
        // An empty rectangle means the current row draws no thickness button.
        if (r.isEmpty())
            throw StepFailed{u"no thickness button on the current row (%1)"_s.arg(c.CurrentLayer())};
        const bool up = a.at(0).toString() == u"up";
        // The middle of the button's upper or lower half.
        const QPoint at(r.center().x(), up ? r.top() + r.height() / 4 : r.top() + (3 * r.height()) / 4);
        QWidget *viewport = c.grdStrati().viewport();
        // The cursor is moved to the same point, so the cursor position agrees with the events
        // sent.
        QCursor::setPos(viewport->mapToGlobal(at));
        sendMouse(viewport, at, QEvent::MouseButtonPress);
        sendMouse(viewport, at, QEvent::MouseButtonRelease);
        // The result is the current row's Spessore text after the click.
        return c.layerCellText(c.CurrentLayer(), u"Spessore"_s);
    }
    if (s.action == u"KeyPressed") {
        qint16 key = qint16(a.at(0).toInt());
        c.KeyPressed(key);
        return key;
    }
    if (s.action == u"SaveStr") {
        const bool ok = a.isEmpty() ? c.SaveStr() : c.SaveStr(qint32(a.at(0).toDouble()));
        // The save is recorded before the failure is thrown, so a refused save is still listed
        // with result false.
        record.saved.append(QJsonObject{{u"line"_s, s.line}, {u"code"_s, c.StrCode()}, {u"result"_s, ok}});
        if (!ok)
            throw StepFailed{u"SaveStr did not save structure %1"_s.arg(c.StrCode())};
        return true;
    }
    if (s.action == u"answer") {
        // New answers go behind any still queued from earlier answer steps.
        for (const QJsonValue &v : a)
            record.errorAnswers.push_back(v.toInt());
        return none;
    }
    if (s.action == u"focus") {
        QWidget *part = focusPart(c, a.at(0).toString());
        // The window is activated first; the result tells whether the part became the
        // application's focus widget.
        c.window()->activateWindow();
        part->setFocus(Qt::OtherFocusReason);
        return QApplication::focusWidget() == part;
    }
    if (s.action == u"size") {
        c.resize(a.at(0).toInt(), a.at(1).toInt());
        return none;
    }
    // Every action parseStep accepts has returned before this line.
    return none;
}

// --- the output ---------------------------------------------------------------------------

QJsonArray rowsJson(const ulxStrati &c)
{
    QJsonArray rows;
    // Rows run from 1 to LayerCount; each lists every layer key's text and, under locked, the keys
    // that cannot be edited.
    for (int r = 1; r <= c.LayerCount(); ++r) {
        QJsonObject cells;
        QJsonArray locked;
        for (const QString &key : LxKit::layerKeys()) {
            cells.insert(key, c.layerCellText(r, key));
            if (!c.layerCellEditable(r, key))
                locked.append(key);
        }
        rows.append(QJsonObject{{u"row"_s, r}, {u"cells"_s, cells}, {u"locked"_s, locked}});
    }
    return rows;
}

QJsonObject resultsJson(const ulxStrati &c)
{
    return QJsonObject{{u"Thickness"_s, c.Thickness()},
                       {u"Trasmittanza"_s, singleJson(c.Trasmittanza())},
                       {u"MassaSup"_s, singleJson(c.MassaSup())},
                       {u"Permeanza95"_s, singleJson(c.Permeanza95())},
                       {u"TrasmPannUp"_s, singleJson(c.TrasmPannUp())},
                       {u"TrasmPannDown"_s, singleJson(c.TrasmPannDown())},
                       {u"TrasmPeriodica"_s, doubleJson(c.TrasmPeriodica())},
                       {u"FattoreAttenuazione"_s, doubleJson(c.FattoreAttenuazione())},
                       {u"Sfasamento"_s, doubleJson(c.Sfasamento())},
                       {u"CapacitaAreicaInt"_s, doubleJson(c.CapacitaAreicaInt())},
                       {u"CapacitaAreicaEst"_s, doubleJson(c.CapacitaAreicaEst())},
                       {u"AmmettenzaInt"_s, doubleJson(c.AmmettenzaInt())},
                       {u"AmmettenzaEst"_s, doubleJson(c.AmmettenzaEst())}};
}

QJsonArray tabsJson(const lx::widgets::TabStrip &t)
{
    QJsonArray tabs;
    // tabKey counts from 1 while tabText and currentIndex count from 0, hence i - 1.
    for (int i = 1; i <= t.count(); ++i)
        tabs.append(QJsonObject{{u"key"_s, t.tabKey(i)}, {u"caption"_s, t.tabText(i - 1)},
                                {u"selected"_s, t.currentIndex() == i - 1}});
    return tabs;
}

QJsonObject listJson(const lx::widgets::ListView &lv)
{
    const lx::widgets::ListModel &m = lv.items();
    QJsonArray columns;
    // Columns and items count from 1; column 1 is the item's own text and the later columns come
    // from cellText.
    for (int i = 1; i <= m.columnCount(); ++i)
        columns.append(m.column(i).key);
    QJsonArray items;
    for (int i = 1; i <= m.itemCount(); ++i) {
        const lx::widgets::ListItem &it = m.item(i);
        QJsonArray texts{it.text};
        for (int col = 2; col <= m.columnCount(); ++col)
            texts.append(m.cellText(i, col));
        items.append(QJsonObject{{u"key"_s, it.key}, {u"texts"_s, texts}});
    }
    // A selected index of 0 or less prints as null.
    const int sel = lv.selectedItem();
    return QJsonObject{{u"columns"_s, columns}, {u"items"_s, items},
                       {u"selected"_s, sel > 0 ? QJsonValue(m.item(sel).key) : QJsonValue(QJsonValue::Null)}};
}

QJsonObject propertiesJson(const ulxStrati &c)
{
    QJsonObject o;
    // Only properties with a getter are printed.
    for (const Property &p : properties())
        if (p.get)
            o.insert(p.name, p.get(c));
    return o;
}

} // namespace

int cmdStrati(Args &args)
{
    args.addOption({QStringLiteral("db")}, QStringLiteral("The job database."), QStringLiteral("FILE"));
    args.addOption({QStringLiteral("main")}, QStringLiteral("The table of the structures."), QStringLiteral("TABLE"));
    args.addOption({QStringLiteral("layers")}, QStringLiteral("The table of the layers."), QStringLiteral("TABLE"));
    args.addOption({QStringLiteral("code")}, QStringLiteral("The structure's Codice."), QStringLiteral("N"));
    args.addOption({QStringLiteral("archives")}, QStringLiteral("Reads the makers' archives from this folder."), QStringLiteral("DIR"));
    args.addOption({QStringLiteral("props-in")}, QStringLiteral("Reads the editor's properties from this property-bag file first."), QStringLiteral("F"));
    args.addOption({QStringLiteral("props-out")}, QStringLiteral("Saves the editor's properties to this property-bag file."), QStringLiteral("F"));
    args.addOption({QStringLiteral("answer")}, QStringLiteral("Answers the next message box (Abort, Retry, Ignore, Yes, No, OK, Cancel); repeatable."), QStringLiteral("A"));
    args.addOption({QStringLiteral("png")}, QStringLiteral("Writes the editor's picture to this PNG file."), QStringLiteral("FILE"));
    args.addOption({QStringLiteral("script")}, QStringLiteral("The script of actions, run in order."), QStringLiteral("FILE"));
    args.parse();
    QString db, mainTable, layerTable, archives, propsIn, propsOut, png, scriptPath;
    std::optional<qint32> code;
    QStringList answers;
    // Every argument must be a known option; there are no positional arguments.
    while (!args.atEnd()) {
        const QString a = args.take();
        if (a == u"--db")
            db = args.value(a);
        else if (a == u"--main")
            mainTable = args.value(a);
        else if (a == u"--layers")
            layerTable = args.value(a);
        else if (a == u"--code") {
            const QString v = args.value(a);
            bool ok = false;
            // Surrounding spaces are allowed; toInt fails on anything else and on values outside
            // the qint32 range.
            const qint32 n = v.trimmed().toInt(&ok);
            if (!ok)
                throw UsageError(u"--code expects a whole number: %1"_s.arg(v));
            code = n;
        } else if (a == u"--archives")
            archives = args.value(a);
        else if (a == u"--props-in")
            propsIn = args.value(a);
        else if (a == u"--props-out")
            propsOut = args.value(a);
        else if (a == u"--answer")
            answers << args.value(a);
        else if (a == u"--png")
            png = args.value(a);
        else if (a == u"--script")
            scriptPath = args.value(a);
        else if (args.isOption())
            throw UsageError(u"unknown option: %1"_s.arg(a));
        else
            throw UsageError(u"unexpected argument: %1"_s.arg(a));
    }
    // code is optional so that a missing --code is told apart from --code 0.
    if (db.isEmpty() || mainTable.isEmpty() || layerTable.isEmpty() || !code)
        throw UsageError(u"expects --db FILE --main TABLE --layers TABLE --code N"_s);
    if (scriptPath.isEmpty())
        throw UsageError(u"expects --script FILE"_s);
    if (!QFileInfo(db).isFile())
        throw UsageError(u"--db: no such file: %1"_s.arg(db));
    if (!archives.isEmpty() && !QFileInfo(archives).isDir())
        throw UsageError(u"--archives: not a folder: %1"_s.arg(archives));

    // Everything that can be refused is read before the editor touches the database.
    const QList<Step> steps = readScript(scriptPath);
    Record record;
    RecordingBoxes boxes(record);
    // Each answer is checked before the editor exists, so a bad --answer stops the run before the
    // database is opened.
    for (const QString &a : std::as_const(answers)) {
        const auto answer = lx::host::parseAnswer(a);
        if (!answer)
            throw UsageError(u"unknown answer: %1"_s.arg(a));
        boxes.console.console.addAnswer(*answer);
    }
    std::optional<lx::host::FilePropertyBag> bagIn;
    if (!propsIn.isEmpty()) {
        bagIn.emplace(propsIn);
        // A bag that does not load is a failure of the whole command, thrown as the bag's own
        // error.
        if (!bagIn->load())
            throw *bagIn->lastError();
    }
    // The archive folder is set in the environment, as an absolute path, before the editor is
    // created.
    if (!archives.isEmpty())
        qputenv("LX_ARCHIVE_VENDOR_DIR", QFileInfo(archives).absoluteFilePath().toUtf8());

    lx::host::MessageService *previous = lx::host::setMessageService(&boxes);
    // Declared before the editor, so the editor is destroyed first and boxes shown while it ends
    // still reach the recorder.
    struct Restore
    {
        lx::host::MessageService *service;
        ~Restore() { lx::host::setMessageService(service); }
    } restore{previous};

    auto editor = std::make_unique<ulxStrati>();
    ulxStrati &c = *editor;
    c.setObjectName(u"ulxStrati1"_s);
    // Each event takes record.line at the moment it is raised, so events from setup carry 0.
    QObject::connect(&c, &ulxStrati::AfterRedraw, &c, [&record] {
        record.events.append(QJsonObject{{u"line"_s, record.line}, {u"event"_s, u"AfterRedraw"_s}});
    });
    // result is read back by the editor; a queued answer replaces it, and the entry records
    // whatever result holds afterwards.
    QObject::connect(&c, &ulxStrati::Error, &c, [&record](const QString &routine, qint32 number, int &result) {
        if (!record.errorAnswers.empty()) {
            result = record.errorAnswers.front();
            record.errorAnswers.pop_front();
        }
        record.events.append(QJsonObject{{u"line"_s, record.line}, {u"event"_s, u"Error"_s}, {u"routine"_s, routine},
                                         {u"number"_s, number}, {u"answer"_s, result}});
    });

    // A host that edits layers opens the archives with the editor, so the lists fill on the
    // first display; the saved properties and the options follow, as a host loads its window.
    c.setAutoOpen(true);
    // A fixed size at the screen's origin makes the picture and the grid's button positions the
    // same from run to run.
    c.resize(editorSize);
    c.move(0, 0);
    c.show();
    c.activateWindow();
    // The first display, with AutoOpen set, fills the lists before the properties and options
    // arrive.
    settle();
    // The bag is read before the options are set, so --db, --main, --layers and --code win over
    // the bag's values.
    if (bagIn)
        c.ReadProperties(*bagIn);
    c.setDatabaseName(QFileInfo(db).absoluteFilePath());
    c.setMainTable(mainTable);
    c.setLayerTable(layerTable);
    c.setStrCode(*code);
    settle();

    // Stays null until a step fails; any other value stops the loop and sets the exit code.
    QJsonValue failed = QJsonValue::Null;
    for (const Step &s : steps) {
        record.line = s.line;
        QJsonObject step{{u"line"_s, s.line}, {u"action"_s, s.action}};
        try {
            const QJsonValue result = runStep(c, s, record);
            if (!result.isUndefined())
                step.insert(u"result"_s, result);
            // Settling follows only a step that succeeded; a failed step is recorded without it.
            settle();
            record.steps.append(step);
        } catch (const StepFailed &f) {
            step.insert(u"result"_s, false);
            record.steps.append(step);
            failed = QJsonObject{{u"line"_s, s.line}, {u"action"_s, s.action}, {u"reason"_s, f.reason}};
        } catch (const lx::Error &e) {
            step.insert(u"error"_s, QJsonObject{{u"number"_s, e.Number()}, {u"description"_s, e.Description()}});
            record.steps.append(step);
            failed = QJsonObject{{u"line"_s, s.line}, {u"action"_s, s.action},
                                 {u"reason"_s, u"error %1: %2"_s.arg(e.Number()).arg(e.Description())}};
        }
        if (!failed.isNull())
            break;
    }
    settle();
    // Anything raised from here on, including while the editor ends, is tagged with line -1.
    record.line = -1;

    // The picture and the saved properties show the state after the last step run.
    if (!png.isEmpty())
        writePngFile(c.grab().toImage(), png);
    if (!propsOut.isEmpty()) {
        lx::host::FilePropertyBag bag(propsOut);
        c.WriteProperties(bag);
        if (!bag.save())
            throw *bag.lastError();
    }

    // An empty pop-up state prints as null rather than an empty array.
    const QList<bool> menu = c.popUpState();
    QJsonArray menuJson;
    for (bool on : menu)
        menuJson.append(on);
    QJsonObject out{
        {u"properties"_s, propertiesJson(c)},
        {u"rows"_s, rowsJson(c)},
        {u"current"_s, c.CurrentLayer()},
        {u"results"_s, resultsJson(c)},
        {u"tabs"_s, QJsonObject{{u"sides"_s, tabsJson(c.tabLxUs())}, {u"families"_s, tabsJson(c.tabArchivio())}}},
        {u"lists"_s, QJsonObject{{u"groups"_s, listJson(c.lvwPagina())}, {u"materials"_s, listJson(c.lvwDati())}}},
        {u"code"_s, c.txtCodice().text()},
        {u"menu"_s, menu.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(menuJson)},
        {u"steps"_s, record.steps},
        {u"saved"_s, record.saved},
        {u"failed"_s, failed},
    };
    // The editor ends (closing its archives and database) before the events and boxes are
    // printed, so that anything it reports while ending is there too.
    editor.reset();
    // Events and boxes are added only after the editor is gone, so they include what it raised
    // while ending.
    out.insert(u"events"_s, record.events);
    out.insert(u"boxes"_s, record.boxes);
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Indented).constData(), stdout);
    // Exit code 1 means a step failed; a bad argument or script has already ended the command with
    // a UsageError.
    return failed.isNull() ? 0 : 1;
}

} // namespace lxkit
