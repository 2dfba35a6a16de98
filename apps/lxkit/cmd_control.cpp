// lxkit control KIND --script FILE: creates one input control offscreen (ulxText, ulxBar,
// ulxSlide, ulxToolTip, or the calendar window), runs a script of actions on it (set properties,
// type keys, press buttons, click, call methods) and prints JSON with the properties read back,
// the text shown, the events raised with their arguments, the message boxes and the parts' boxes;
// --png writes a picture of the control.
#include "cli.h"

#include "kit/controls/calendarpopup.h"
#include "kit/controls/tooltip.h"
#include "kit/controls/ulxbar.h"
#include "kit/controls/ulxslide.h"
#include "kit/controls/ulxtext.h"
#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/db/engine.h"
#include "platform/host/messages.h"
#include "platform/host/propertybag.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>

namespace lxkit {

// Builds one input control of the chosen KIND on an offscreen host form, runs a JSON script of
// actions against it and prints a JSON report of the result. Each add*Control function fills a
// Session with the control plus a table of named properties and a table of methods, all behind
// JSON getters and setters, and connects the control's signals to the session's event list. The
// script is checked and turned into actions before any window exists, so a script error stops the
// run before the control is made. The actions then run in order through simulated keys, clicks and
// cursor moves. Afterwards the properties are read back and the picture and property bag are
// written.
int cmdControl(Args &args);

namespace {

using namespace Qt::StringLiterals;

QString describe(const QJsonValue &v)
{
    // Names the JSON type for usage messages; undefined also falls to "null".
    switch (v.type()) {
    case QJsonValue::Bool: return u"a boolean"_s;
    case QJsonValue::Double: return u"a number"_s;
    case QJsonValue::String: return u"a text"_s;
    case QJsonValue::Array: return u"an array"_s;
    case QJsonValue::Object: return u"an object"_s;
    default: return u"null"_s;
    }
}

[[noreturn]] void expected(const QString &what, const QString &kind, const QJsonValue &v)
{
    // Every argument check in this file ends here or in a direct UsageError, so a bad script value
    // stops the whole command instead of reaching the control.
    throw UsageError(u"%1 expects %2, not %3"_s.arg(what, kind, describe(v)));
}

double number(const QString &what, const QJsonValue &v)
{
    if (!v.isDouble())
        expected(what, u"a number"_s, v);
    return v.toDouble();
}

// Accepts only integral values inside [low, high]; for example 2.5 is rejected, and 3 is accepted
// when the range is 0 to 3. Fractional input is never rounded.
int whole(const QString &what, const QJsonValue &v, double low, double high)
{
    const double d = number(what, v);
    if (d != std::trunc(d) || d < low || d > high)
        throw UsageError(u"%1 expects a whole number from %2 to %3"_s.arg(what).arg(low).arg(high));
    return int(d);
}

bool boolean(const QString &what, const QJsonValue &v)
{
    if (!v.isBool())
        expected(what, u"true or false"_s, v);
    return v.toBool();
}

QString text(const QString &what, const QJsonValue &v)
{
    if (!v.isString())
        expected(what, u"a text"_s, v);
    return v.toString();
}

quint32 color(const QString &what, const QJsonValue &v)
{
    const double d = number(what, v);
    // Accepts both the signed and the unsigned 32-bit reading of a colour, from -2147483648 to
    // 4294967295.
    if (d != std::trunc(d) || d < -2147483648.0 || d > 4294967295.0)
        throw UsageError(u"%1 expects a colour (a whole number)"_s.arg(what));
    // A negative value is wrapped into the unsigned range: -1 becomes -1 + 4294967296 =
    // 4294967295. The bit pattern is the same as the signed value's.
    return d < 0 ? quint32(std::int64_t(d) + 4294967296LL) : quint32(d);
}

QPoint point(const QString &what, const QJsonValue &v)
{
    if (!v.isArray() || v.toArray().size() != 2)
        expected(what, u"[x, y]"_s, v);
    // Each coordinate must fit in 16 bits, from -32768 to 32767.
    return {whole(what, v.toArray().at(0), -32768, 32767), whole(what, v.toArray().at(1), -32768, 32767)};
}

// A date as "yyyy-mm-dd" and back.
QString dateText(double serial)
{
    // The date serial is split into its parts, which are printed zero-padded: year 5, month 3, day
    // 7 gives "0005-03-07".
    const lx::date::Parts p = lx::date::split(serial);
    return QString::asprintf("%04d-%02d-%02d", p.year, p.month, p.day);
}

double dateValue(const QString &what, const QJsonValue &v)
{
    // The format is strict, so a date such as "2024-2-5" without zero padding fails to parse and
    // is rejected.
    const QDate d = QDate::fromString(text(what, v), u"yyyy-MM-dd"_s);
    if (!d.isValid())
        throw UsageError(u"%1 expects a date as yyyy-mm-dd"_s.arg(what));
    return lx::date::serial(d.year(), d.month(), d.day());
}

QJsonValue variantJson(const lx::Variant &v)
{
    // Null and empty are checked first, so an empty value reads as JSON null even if it also
    // carries another type. A date is checked before a string, so a date comes out as "yyyy-mm-dd"
    // text.
    if (v.isNull() || v.isEmpty())
        return QJsonValue::Null;
    if (v.isDate())
        return dateText(v.toDate());
    if (v.isString())
        return v.toString();
    if (v.type() == lx::vbBoolean)
        return v.toBool();
    // Every other variant type, including integers and currency, is reported as a JSON number.
    return v.toDouble();
}

lx::Variant jsonVariant(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null: return lx::Variant::null();
    case QJsonValue::Bool: return lx::Variant(v.toBool());
    case QJsonValue::Double: return lx::Variant(v.toDouble());
    case QJsonValue::String: return lx::Variant(v.toString());
    default: break;
    }
    // Arrays, objects and undefined give a default-constructed variant; setters that care reject
    // those JSON types before calling this.
    return {};
}

QJsonObject box(const QRect &r)
{
    return {{u"left"_s, r.left()}, {u"top"_s, r.top()}, {u"width"_s, r.width()}, {u"height"_s, r.height()}};
}

// One property of a control: its JSON reading and writing.
struct Property
{
    // The property name as matched by "set" (case-insensitively) and as written in the report.
    QString name;
    std::function<QJsonValue()> get;
    // The first argument is the script path of the value (for example "actions[2].set.Text"), used
    // only in error messages.
    std::function<void(const QString &, const QJsonValue &)> set;
};

// One method: JSON arguments in, JSON result out.
using Method = std::function<QJsonValue(const QString &, const QJsonArray &)>;

void needArgs(const QString &what, const QJsonArray &a, int low, int high)
{
    // Both bounds are inclusive; for example 3 to 4 allows an optional fourth argument.
    if (a.size() < low || a.size() > high)
        throw UsageError(u"%1 expects %2 to %3 arguments"_s.arg(what).arg(low).arg(high));
}

// The message boxes: shown through the command line's console, each recorded with its answer.
class RecordingBoxes : public lx::host::MessageService
{
public:
    AnsweringConsole console;
    QJsonArray shown;
    // The console decides the answer, which comes from the --answer values queued in cmdControl.
    // Each box is then appended in the order shown.
    lx::host::Answer show(const lx::host::MessageRequest &request) override
    {
        const lx::host::Answer a = console.show(request);
        shown.append(QJsonObject{{u"text"_s, request.text}, {u"title"_s, request.title},
                                 {u"answer"_s, lx::host::answerName(a)}});
        return a;
    }
};

struct Session
{
    // Owned by the form for every kind except the calendar, which is a separate window deleted
    // when the form is destroyed.
    QWidget *control = nullptr; // the control (or the calendar window)
    // Created by cmdControl after the add*Control call; "focus": false moves the focus here.
    QLineEdit *next = nullptr;  // the next field of the form, for focus to leave to
    // The order of this list is the order in which "set" applies properties and the report reads
    // them.
    QList<Property> properties;
    QHash<QString, Method> methods;
    // Each entry is [name, argument...], in the order the signals fired.
    QJsonArray events;
    // One object per "call" action, holding its result or the lx::Error it raised.
    QJsonArray calls;
    std::function<QString()> shownText;
    std::function<void(QJsonObject &)> extra;
    std::function<void(lx::host::PropertyBag &)> write;
    std::function<void(const lx::host::PropertyBag &)> read;
    // Filled by a "calendarKeys" action and drained one key per timer tick by the feeder in
    // cmdControl.
    QStringList pendingCalendarKeys;
    // Read by the ShowTip handler to replace the tip text and icon for the control with that
    // object name.
    QHash<QString, std::pair<QString, int>> tips;   // ulxToolTip answers by object name
    // The host window, declared last so that it (and the control) goes first: the events the
    // control raises while it is destroyed still find the lists above.
    QWidget form;

    // An event as [name, argument...].
    void event(const QString &name, const QJsonArray &args = {})
    {
        // Signal arguments are copied into the array, so later changes the control makes to
        // by-reference arguments do not show in the record.
        QJsonArray e{name};
        for (const QJsonValue &a : args)
            e.append(a);
        events.append(e);
    }
};

void addTextControl(Session &s)
{
    auto *t = new LxKit::ulxText(&s.form);
    t->setObjectName(u"ulxText1"_s);
    s.control = t;
    // The report's "text" is the text the control displays, which can differ from its Text
    // property.
    s.shownText = [t] { return t->displayedText(); };
    using LxKit::ulxText;
    // Wraps an int setter with the range check, so the control never receives an out-of-range enum
    // value.
    const auto enumSetter = [](auto setter, int low, int high) {
        return [setter, low, high](const QString &n, const QJsonValue &v) { setter(whole(n, v, low, high)); };
    };
    // Because "set" walks this list, {"Text": "5", "ControlType": 1} applies ControlType before
    // Text even though the script lists Text first.
    s.properties = {
        {u"ControlType"_s, [t] { return QJsonValue(int(t->ControlType())); },
         enumSetter([t](int v) { t->setControlType(LxKit::eTxtType(v)); }, 0, 3)},
        {u"Alignment"_s, [t] { return QJsonValue(t->Alignment()); }, enumSetter([t](int v) { t->setAlignment(v); }, 0, 2)},
        {u"Enabled"_s, [t] { return QJsonValue(t->Enabled()); }, [t](const QString &n, const QJsonValue &v) { t->setEnabled(boolean(n, v)); }},
        {u"Locked"_s, [t] { return QJsonValue(t->Locked()); }, [t](const QString &n, const QJsonValue &v) { t->setLocked(boolean(n, v)); }},
        {u"BackColor"_s, [t] { return QJsonValue(double(t->BackColor())); }, [t](const QString &n, const QJsonValue &v) { t->setBackColor(color(n, v)); }},
        {u"MaxLength"_s, [t] { return QJsonValue(t->MaxLength()); }, enumSetter([t](int v) { t->setMaxLength(std::int16_t(v)); }, -32768, 32767)},
        {u"TextFormat"_s, [t] { return QJsonValue(t->TextFormat()); }, [t](const QString &n, const QJsonValue &v) { t->setTextFormat(text(n, v)); }},
        {u"Max"_s, [t] { return QJsonValue(double(t->Max())); }, [t](const QString &n, const QJsonValue &v) { t->setMax(float(number(n, v))); }},
        {u"Min"_s, [t] { return QJsonValue(double(t->Min())); }, [t](const QString &n, const QJsonValue &v) { t->setMin(float(number(n, v))); }},
        {u"Step"_s, [t] { return QJsonValue(double(t->Step())); }, [t](const QString &n, const QJsonValue &v) { t->setStep(float(number(n, v))); }},
        {u"CommandType"_s, [t] { return QJsonValue(int(t->CommandType())); },
         enumSetter([t](int v) { t->setCommandType(LxKit::eCmdType(v)); }, 0, 4)},
        {u"SubstCR"_s, [t] { return QJsonValue(int(t->SubstCR())); }, enumSetter([t](int v) { t->setSubstCR(LxKit::eSubstCR(v)); }, 0, 1)},
        {u"Text"_s, [t] { return variantJson(t->Text()); },
         [t](const QString &n, const QJsonValue &v) {
             // Null passes through as a null variant, which clears the value; numbers and texts
             // keep their JSON type.
             if (v.isArray() || v.isObject())
                 expected(n, u"a number, a text or null"_s, v);
             t->setText(jsonVariant(v));
         }},
        {u"RowHeight"_s, [t] { return QJsonValue(t->RowHeight()); }, enumSetter([t](int v) { t->setRowHeight(std::int16_t(v)); }, 0, 136)},
        {u"Alarm"_s, [t] { return QJsonValue(t->Alarm()); }, [t](const QString &n, const QJsonValue &v) { t->setAlarm(boolean(n, v)); }},
        {u"SqlSelect"_s, [t] { return QJsonValue(t->SqlSelect()); }, [t](const QString &n, const QJsonValue &v) { t->setSqlSelect(text(n, v)); }},
    };
    // Arguments are [database file, text, text, optional row count]. The file is checked first so
    // a missing database gives a usage error. The database is then opened through workspace 0 and
    // handed to the control, and the result is the combo's column names.
    s.methods.insert(u"InitCombo"_s, [t, &s](const QString &w, const QJsonArray &a) {
        needArgs(w, a, 3, 4);
        const QString file = text(w + u"[0]"_s, a.at(0));
        if (!QFile::exists(file))
            throw UsageError(u"%1: no database %2"_s.arg(w, file));
        // Opening the database through the engine can raise an lx::Error; the "call" action
        // records that error as the call's result instead of stopping the script.
        LxKit::DbPtr db = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}))->OpenDatabase(file);
        std::optional<std::int16_t> rows;
        if (a.size() > 3)
            rows = std::int16_t(whole(w + u"[3]"_s, a.at(3), 0, 32767));
        t->InitCombo(text(w + u"[1]"_s, a.at(1)), db, text(w + u"[2]"_s, a.at(2)), &s.form, rows);
        return QJsonValue(QJsonArray::fromStringList(t->comboColumns()));
    });
    s.methods.insert(u"DropDown"_s, [t](const QString &w, const QJsonArray &a) {
        needArgs(w, a, 0, 0);
        // Opens the list and returns its rows as arrays of texts, one array per row.
        t->dropDown();
        QJsonArray rows;
        for (const QStringList &r : t->comboRows())
            rows.append(QJsonArray::fromStringList(r));
        return QJsonValue(rows);
    });
    s.methods.insert(u"PickRow"_s, [t](const QString &w, const QJsonArray &a) {
        needArgs(w, a, 1, 1);
        // Returns the displayed text after the pick, so the script can see what the row put into
        // the field.
        t->pickRow(whole(w, a.at(0), 0, 1e9));
        return QJsonValue(t->displayedText());
    });
    QObject::connect(t, &ulxText::Change, &s.form, [&s] { s.event(u"Change"_s); });
    QObject::connect(t, &ulxText::Click, &s.form, [&s] { s.event(u"Click"_s); });
    QObject::connect(t, &ulxText::ComboClick, &s.form, [&s] { s.event(u"ComboClick"_s); });
    QObject::connect(t, &ulxText::CommandClick, &s.form, [&s] { s.event(u"CommandClick"_s); });
    QObject::connect(t, &ulxText::DblClick, &s.form, [&s] { s.event(u"DblClick"_s); });
    QObject::connect(t, &ulxText::DropDown, &s.form, [&s] { s.event(u"DropDown"_s); });
    // The control passes these by reference; only the values at emission time are recorded.
    QObject::connect(t, &ulxText::KeyDown, &s.form, [&s](std::int16_t &k, std::int16_t &sh) { s.event(u"KeyDown"_s, {k, sh}); });
    QObject::connect(t, &ulxText::KeyPress, &s.form, [&s](std::int16_t &k) { s.event(u"KeyPress"_s, {k}); });
    QObject::connect(t, &ulxText::MouseMove, &s.form, [&s](std::int16_t &b, std::int16_t &sh, float &x, float &y) {
        s.event(u"MouseMove"_s, {b, sh, double(x), double(y)});
    });
    s.write = [t](lx::host::PropertyBag &bag) { t->WriteProperties(bag); };
    s.read = [t](const lx::host::PropertyBag &bag) { t->ReadProperties(bag); };
    // Reports the box of each named inner part that exists and is not hidden, so parts that are
    // switched off by ControlType are left out.
    s.extra = [t](QJsonObject &o) {
        QJsonObject parts;
        for (const char *name : {"txtText", "picCmd", "cmdText", "vsbText", "cboText"}) {
            auto *w = t->findChild<QWidget *>(QString::fromLatin1(name));
            if (w && !w->isHidden())
                parts.insert(QString::fromLatin1(name), box(w->geometry()));
        }
        o.insert(u"parts"_s, parts);
        // The tooltip comes from the inner txtText field rather than from the control itself.
        o.insert(u"toolTip"_s, t->findChild<QLineEdit *>(u"txtText"_s)->toolTip());
    };
}

void addBarControl(Session &s)
{
    auto *b = new LxKit::ulxBar(&s.form);
    b->setObjectName(u"ulxBar1"_s);
    s.control = b;
    // For the bar the shown text is the caption title.
    s.shownText = [b] { return b->CaptionTitle(); };
    using LxKit::ulxBar;
    s.properties = {
        {u"BackColor"_s, [b] { return QJsonValue(double(b->BackColor())); }, [b](const QString &n, const QJsonValue &v) { b->setBackColor(color(n, v)); }},
        {u"Enabled"_s, [b] { return QJsonValue(b->Enabled()); }, [b](const QString &n, const QJsonValue &v) { b->setEnabled(boolean(n, v)); }},
        {u"ControlType"_s, [b] { return QJsonValue(b->ControlType()); }, [b](const QString &n, const QJsonValue &v) { b->setControlType(std::int16_t(whole(n, v, 0, 1))); }},
        {u"Buttons"_s, [b] { return QJsonValue(b->Buttons()); }, [b](const QString &n, const QJsonValue &v) { b->setButtons(std::int16_t(whole(n, v, 0, 200))); }},
        {u"CaptionTitle"_s, [b] { return QJsonValue(b->CaptionTitle()); }, [b](const QString &n, const QJsonValue &v) { b->setCaptionTitle(text(n, v)); }},
        {u"CaptionToolTip"_s, [b] { return QJsonValue(b->CaptionToolTip()); }, [b](const QString &n, const QJsonValue &v) { b->setCaptionToolTip(text(n, v)); }},
        {u"CaptionMousePointer"_s, [b] { return QJsonValue(b->CaptionMousePointer()); }, [b](const QString &n, const QJsonValue &v) { b->setCaptionMousePointer(whole(n, v, 0, 99)); }},
    };
    // One factory serves both SetCommandFile and SetCommandGraph. Arguments are [index, text,
    // text, text, text, optional style 0 to 2, optional text]. Missing trailing texts become empty
    // and a missing style becomes 0. With six arguments, a[5] is the style and the seventh text
    // stays empty.
    const auto fill = [b](bool graph) {
        return [b, graph](const QString &w, const QJsonArray &a) {
            needArgs(w, a, 5, 7);
            const auto t = [&](int i) { return i < a.size() ? text(w + u"[%1]"_s.arg(i), a.at(i)) : QString(); };
            const auto style = LxKit::eButtonStyle(a.size() > 5 ? whole(w + u"[5]"_s, a.at(5), 0, 2) : 0);
            const auto index = std::int16_t(whole(w + u"[0]"_s, a.at(0), -32768, 32767));
            return QJsonValue(graph ? b->SetCommandGraph(index, t(1), t(2), t(3), t(4), style, t(6))
                                    : b->SetCommandFile(index, t(1), t(2), t(3), t(4), style, t(6)));
        };
    };
    s.methods.insert(u"SetCommandFile"_s, fill(false));
    s.methods.insert(u"SetCommandGraph"_s, fill(true));
    // Every picture is loaded before the control is touched, so one unreadable file leaves the
    // image list unchanged.
    s.methods.insert(u"SetImageList"_s, [b](const QString &w, const QJsonArray &a) {
        needArgs(w, a, 1, 1);
        if (!a.at(0).isObject())
            expected(w, u"{\"key\": \"picture file\", ...}"_s, a.at(0));
        ulxBar::ImageList images;
        const QJsonObject o = a.at(0).toObject();
        // The object's keys become the image keys the control's buttons refer to.
        for (auto it = o.begin(); it != o.end(); ++it) {
            QPixmap pm;
            if (!pm.load(text(w + u"."_s + it.key(), it.value())))
                throw UsageError(u"%1: cannot read the picture %2"_s.arg(w, it.value().toString()));
            images.insert(it.key(), pm);
        }
        b->SetImageList(images);
        return QJsonValue(QJsonValue::Null);
    });
    // With two arguments it sets and then reads back; with one it only reads. Either way the
    // result is the state after the call.
    s.methods.insert(u"CommandEnabled"_s, [b](const QString &w, const QJsonArray &a) {
        needArgs(w, a, 1, 2);
        const auto i = std::int16_t(whole(w + u"[0]"_s, a.at(0), -32768, 32767));
        if (a.size() == 2)
            b->setCommandEnabled(i, boolean(w + u"[1]"_s, a.at(1)));
        return QJsonValue(b->CommandEnabled(i));
    });
    s.methods.insert(u"CommandChecked"_s, [b](const QString &w, const QJsonArray &a) {
        needArgs(w, a, 1, 2);
        const auto i = std::int16_t(whole(w + u"[0]"_s, a.at(0), -32768, 32767));
        if (a.size() == 2)
            b->setCommandChecked(i, boolean(w + u"[1]"_s, a.at(1)));
        return QJsonValue(b->CommandChecked(i));
    });
    s.methods.insert(u"GetCmdPic"_s, [b](const QString &w, const QJsonArray &a) {
        needArgs(w, a, 1, 1);
        // The argument goes through as a variant, so an index number or a key text both reach the
        // control. A miss returns null.
        QWidget *pic = b->GetCmdPic(jsonVariant(a.at(0)));
        return pic ? QJsonValue(pic->objectName()) : QJsonValue(QJsonValue::Null);
    });
    s.methods.insert(u"Refresh"_s, [b](const QString &w, const QJsonArray &a) {
        needArgs(w, a, 0, 0);
        b->Refresh();
        return QJsonValue(QJsonValue::Null);
    });
    QObject::connect(b, &ulxBar::Click, &s.form, [&s] { s.event(u"Click"_s); });
    QObject::connect(b, &ulxBar::BtnClick, &s.form, [&s](std::int16_t &i, const QString &k) { s.event(u"BtnClick"_s, {i, k}); });
    QObject::connect(b, &ulxBar::MouseDown, &s.form, [&s](std::int16_t &bt, std::int16_t &sh, float &x, float &y) {
        s.event(u"MouseDown"_s, {bt, sh, double(x), double(y)});
    });
    QObject::connect(b, &ulxBar::MouseMove, &s.form, [&s](std::int16_t &bt, std::int16_t &sh, float &x, float &y) {
        s.event(u"MouseMove"_s, {bt, sh, double(x), double(y)});
    });
    QObject::connect(b, &ulxBar::CaptionClick, &s.form, [&s] { s.event(u"CaptionClick"_s); });
    s.write = [b](lx::host::PropertyBag &bag) { b->WriteProperties(bag); };
    s.read = [b](const lx::host::PropertyBag &bag) { b->ReadProperties(bag); };
    // One entry per button from 0 to Buttons() - 1, with its caption, states and the box of its
    // picture part.
    s.extra = [b](QJsonObject &o) {
        QJsonArray buttons;
        for (std::int16_t i = 0; i < b->Buttons(); ++i) {
            buttons.append(QJsonObject{{u"caption"_s, b->commandCaption(i)},
                                       {u"enabled"_s, b->CommandEnabled(i)},
                                       {u"checked"_s, b->CommandChecked(i)},
                                       {u"pressed"_s, b->commandPressed(i)},
                                       {u"box"_s, box(b->GetCmdPic(lx::Variant(std::int32_t(i)))->geometry())}});
        }
        o.insert(u"buttons"_s, buttons);
        o.insert(u"parts"_s, QJsonObject{{u"cmdTitleBar"_s, box(b->findChild<QWidget *>(u"cmdTitleBar"_s)->geometry())}});
    };
}

void addSlideControl(Session &s)
{
    auto *c = new LxKit::ulxSlide(&s.form);
    c->setObjectName(u"ulxSlide1"_s);
    s.control = c;
    // Joins the label texts with "|": labels "0", "50" and "100" give "0|50|100". No labels give
    // an empty text.
    s.shownText = [c] {
        QStringList labels;
        for (std::int16_t i = 0; i < c->Labels(); ++i)
            labels << c->labelText(i);
        return labels.join(u'|');
    };
    s.properties = {
        {u"Orientation"_s, [c] { return QJsonValue(c->Orientation()); }, [c](const QString &n, const QJsonValue &v) { c->setOrientation(whole(n, v, 0, 1)); }},
        {u"Max"_s, [c] { return QJsonValue(c->Max()); }, [c](const QString &n, const QJsonValue &v) { c->setMax(number(n, v)); }},
        {u"Min"_s, [c] { return QJsonValue(c->Min()); }, [c](const QString &n, const QJsonValue &v) { c->setMin(number(n, v)); }},
        {u"Labels"_s, [c] { return QJsonValue(c->Labels()); }, [c](const QString &n, const QJsonValue &v) { c->setLabels(std::int16_t(whole(n, v, 0, 1000))); }},
        {u"Ticks"_s, [c] { return QJsonValue(c->Ticks()); }, [c](const QString &n, const QJsonValue &v) { c->setTicks(std::int16_t(whole(n, v, 0, 1000))); }},
        {u"Value"_s, [c] { return QJsonValue(c->Value()); }, [c](const QString &n, const QJsonValue &v) { c->setValue(number(n, v)); }},
        {u"ForeColor"_s, [c] { return QJsonValue(double(c->ForeColor())); }, [c](const QString &n, const QJsonValue &v) { c->setForeColor(color(n, v)); }},
        {u"BarWidth"_s, [c] { return QJsonValue(c->BarWidth()); }, [c](const QString &n, const QJsonValue &v) { c->setBarWidth(std::int16_t(whole(n, v, 0, 32767))); }},
    };
    // Five arguments: two numbers, two whole numbers from 0 to 1000, and a 0 or 1, passed to the
    // control in that order.
    s.methods.insert(u"Default"_s, [c](const QString &w, const QJsonArray &a) {
        needArgs(w, a, 5, 5);
        c->Default(number(w + u"[0]"_s, a.at(0)), number(w + u"[1]"_s, a.at(1)),
                   std::int16_t(whole(w + u"[2]"_s, a.at(2), 0, 1000)), std::int16_t(whole(w + u"[3]"_s, a.at(3), 0, 1000)),
                   whole(w + u"[4]"_s, a.at(4), 0, 1));
        return QJsonValue(QJsonValue::Null);
    });
    s.methods.insert(u"Label"_s, [c](const QString &w, const QJsonArray &a) {
        needArgs(w, a, 2, 2);
        c->Label(std::int16_t(whole(w + u"[0]"_s, a.at(0), -32768, 32767)), text(w + u"[1]"_s, a.at(1)));
        return QJsonValue(QJsonValue::Null);
    });
    s.write = [c](lx::host::PropertyBag &bag) { c->WriteProperties(bag); };
    s.read = [c](const lx::host::PropertyBag &bag) { c->ReadProperties(bag); };
    // Reports the bar part, one box per label, each tick as [x1, y1, x2, y2] and the bar position.
    s.extra = [c](QJsonObject &o) {
        QJsonObject parts{{u"prgSlide"_s, box(c->findChild<QWidget *>(u"prgSlide"_s)->geometry())}};
        for (std::int16_t i = 0; i < c->Labels(); ++i)
            parts.insert(u"lblSlide%1"_s.arg(i), box(c->findChild<QWidget *>(u"lblSlide%1"_s.arg(i))->geometry()));
        QJsonArray ticks;
        for (const QLine &l : c->tickLines())
            ticks.append(QJsonArray{l.x1(), l.y1(), l.x2(), l.y2()});
        parts.insert(u"ticks"_s, ticks);
        o.insert(u"parts"_s, parts);
        o.insert(u"barPosition"_s, c->barPosition());
    };
}

void addToolTipControl(Session &s)
{
    auto *c = new LxKit::ulxToolTip(&s.form);
    c->setObjectName(u"ulxToolTip1"_s);
    s.control = c;
    // Two sample controls of the host form to hover.
    auto *btnA = new QPushButton(u"Apri"_s, &s.form);
    btnA->setObjectName(u"btnA"_s);
    btnA->setGeometry(50, 10, 100, 28);
    auto *b = new QPushButton(u"Salva"_s, &s.form);
    b->setObjectName(u"btnB"_s);
    b->setGeometry(50, 50, 100, 28);
    // Only a visible tip window counts as shown text; a hidden window's leftover text is ignored.
    s.shownText = [] { return LxKit::toolTipWindow().isVisible() ? LxKit::toolTipWindow().tipText() : QString(); };
    QObject::connect(c, &LxKit::ulxToolTip::ShowTip, &s.form, [&s](QWidget *w, QString &tip, std::int16_t &icon) {
        // The event records the tip and icon the control proposed, before any replacement below.
        s.event(u"ShowTip"_s, {w->objectName(), tip, icon});
        const auto it = s.tips.constFind(w->objectName());
        if (it != s.tips.constEnd()) {
            // Tip and icon are references, so writing them here changes what the control then
            // shows for this control.
            tip = it->first;
            icon = std::int16_t(it->second);
        }
    });
    const auto showTip = [&s](const QString &w, const QJsonArray &a, bool placed) {
        // LxToolTip takes exactly three arguments [text, icon, control name]. LxToolTipPos also
        // accepts two optional coordinates.
        needArgs(w, a, 3, placed ? 5 : 3);
        QWidget *parent = s.form.findChild<QWidget *>(text(w + u"[2]"_s, a.at(2)));
        if (!parent)
            throw UsageError(u"%1: no control %2 (btnA, btnB)"_s.arg(w, a.at(2).toString()));
        const auto icon = std::int16_t(whole(w + u"[1]"_s, a.at(1), -1, 4));
        // With only three arguments, LxToolTipPos falls back to the unplaced call.
        if (placed && a.size() == 5)
            LxKit::LxToolTipPos(text(w + u"[0]"_s, a.at(0)), icon, parent,
                                lx::Variant(std::int32_t(whole(w + u"[3]"_s, a.at(3), -2e9, 2e9))),
                                lx::Variant(std::int32_t(whole(w + u"[4]"_s, a.at(4), -2e9, 2e9))));
        else
            LxKit::LxToolTip(text(w + u"[0]"_s, a.at(0)), icon, parent);
        return QJsonValue(QJsonValue::Null);
    };
    s.methods.insert(u"LxToolTip"_s, [showTip](const QString &w, const QJsonArray &a) { return showTip(w, a, false); });
    s.methods.insert(u"LxToolTipPos"_s, [showTip](const QString &w, const QJsonArray &a) { return showTip(w, a, true); });
    s.methods.insert(u"LxToolTipRefresh"_s, [](const QString &w, const QJsonArray &a) {
        needArgs(w, a, 4, 4);
        LxKit::LxToolTipRefresh(text(w + u"[0]"_s, a.at(0)), std::int16_t(whole(w + u"[1]"_s, a.at(1), -1, 4)),
                                whole(w + u"[2]"_s, a.at(2), -2e9, 2e9), whole(w + u"[3]"_s, a.at(3), -2e9, 2e9));
        return QJsonValue(QJsonValue::Null);
    });
    s.methods.insert(u"ScreenArea"_s, [](const QString &w, const QJsonArray &a) {
        needArgs(w, a, 0, 0);
        return QJsonValue(box(LxKit::ScreenArea()));
    });
    // The tooltip has no saved properties, so --props-in and --props-out do nothing for it.
    s.write = [](lx::host::PropertyBag &) {};
    s.read = [](const lx::host::PropertyBag &) {};
    s.extra = [](QJsonObject &o) {
        LxKit::frmToolTip &tip = LxKit::toolTipWindow();
        o.insert(u"tip"_s, QJsonObject{{u"visible"_s, tip.isVisible()},
                                       {u"text"_s, tip.tipText()},
                                       {u"icon"_s, tip.hasIcon()},
                                       {u"box"_s, box(tip.geometry())},
                                       {u"twips"_s, QJsonArray{tip.bodyTwips().width(), tip.bodyTwips().height()}}});
    };
}

void addCalendar(Session &s)
{
    // The calendar is a window of its own with no parent, so its lifetime is tied to the form by
    // hand through the form's destroyed signal.
    auto *c = new LxKit::frmDate;
    QObject::connect(&s.form, &QObject::destroyed, c, [c] { delete c; });
    s.control = c;
    s.shownText = [c] {
        // A FormDate of 0 means no date and is shown as empty text.
        return c->FormDate() == 0 ? QString() : dateText(c->FormDate());
    };
    s.properties = {
        {u"FormDate"_s, [c] { return c->FormDate() == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(dateText(c->FormDate())); },
         [c](const QString &n, const QJsonValue &v) { c->setFormDate(v.isNull() ? 0 : dateValue(n, v)); }},
        {u"FormState"_s, [c] { return QJsonValue(c->FormState()); }, [c](const QString &n, const QJsonValue &v) { c->setFormState(std::int16_t(whole(n, v, 0, 9))); }},
    };
    s.methods.insert(u"ClickDay"_s, [c](const QString &w, const QJsonArray &a) {
        needArgs(w, a, 1, 1);
        // Day cells are numbered 0 to 41. The click lands on the cell's centre and the result is
        // the date the calendar holds afterwards.
        c->clickAt(LxKit::frmDate::dayCellRect(whole(w, a.at(0), 0, 41)).center());
        return QJsonValue(c->FormDate() == 0 ? QString() : dateText(c->FormDate()));
    });
    QObject::connect(c, &LxKit::frmDate::finished, &s.form, [&s] { s.event(u"finished"_s); });
    s.write = [](lx::host::PropertyBag &) {};
    s.read = [](const lx::host::PropertyBag &) {};
    s.extra = [c](QJsonObject &o) {
        QJsonArray days;
        // All 42 cell boxes are reported, whatever month is shown.
        for (int i = 0; i < 42; ++i)
            days.append(box(LxKit::frmDate::dayCellRect(i)));
        o.insert(u"parts"_s, QJsonObject{{u"lblDay"_s, days}, {u"lblToday"_s, box(LxKit::frmDate::todayLineRect())}});
    };
}

QKeyCombination keyOf(const QString &what, const QString &name)
{
    // Only a suffix is replaced, so modifiers stay: "Ctrl+Enter" becomes "Ctrl+Return" and "Esc"
    // becomes "Escape".
    static const QHash<QString, QString> aliases = {{u"Enter"_s, u"Return"_s}, {u"Esc"_s, u"Escape"_s}};
    QString n = name;
    for (auto it = aliases.begin(); it != aliases.end(); ++it)
        if (n.endsWith(it.key()))
            n = n.left(n.size() - it.key().size()) + it.value();
    const QKeySequence seq = QKeySequence::fromString(n, QKeySequence::PortableText);
    // A name that parses as several chords, such as "A, B", or as an unknown key is rejected.
    if (seq.count() != 1 || seq[0].key() == Qt::Key_unknown)
        throw UsageError(u"%1: unknown key %2"_s.arg(what, name));
    return seq[0];
}

void sendKey(QWidget *to, QKeyCombination k)
{
    if (!to)
        return;
    QString t;
    const int key = k.key();
    // Keys with Ctrl or Alt carry no text, as on a real keyboard, so they act as shortcuts and not
    // as typing.
    if (!(k.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Qt key codes from Space to AsciiTilde equal their ASCII characters, so the code itself
        // is the typed character.
        if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
            t = QChar(char16_t(key));
        // Letter key codes are upper case; without Shift the text is lowered, so "A" types "a" and
        // "Shift+A" types "A".
        if (key >= Qt::Key_A && key <= Qt::Key_Z && !(k.keyboardModifiers() & Qt::ShiftModifier))
            t = t.toLower();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            t = u"\r"_s;
    }
    // A press and a release are both sent, so handlers that work on key-up also see the key.
    QKeyEvent press(QEvent::KeyPress, key, k.keyboardModifiers(), t);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, k.keyboardModifiers(), t);
    QApplication::sendEvent(to, &release);
}

void typeText(QWidget *to, const QString &textToType)
{
    for (QChar c : textToType) {
        if (!to)
            return;
        // Letters and digits as the keys that type them; other characters as text only.
        const int key = c.unicode() < 128 && c.isLetterOrNumber() ? c.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &release);
    }
}

void mouse(QWidget *target, QPoint at, QEvent::Type type, Qt::MouseButton button)
{
    const QPointF global = target->mapToGlobal(QPointF(at));
    // A move carries no button. Press and double-click report the button as held. Release reports
    // no held buttons.
    QMouseEvent e(type, QPointF(at), global, type == QEvent::MouseMove ? Qt::NoButton : button,
                  type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ? button : Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// A click as the window system gives it: to the innermost widget at the control's point.
void clickAt(QWidget *control, QPoint at, bool doubleClick)
{
    // Without a child at that point the control itself gets the click.
    QWidget *target = control->childAt(at);
    if (!target)
        target = control;
    const QPoint local = target->mapFrom(control, at);
    mouse(target, local, QEvent::MouseButtonPress, Qt::LeftButton);
    mouse(target, local, QEvent::MouseButtonRelease, Qt::LeftButton);
    // A double click is press, release, double-click, release, the order in which Qt delivers one.
    if (doubleClick) {
        mouse(target, local, QEvent::MouseButtonDblClick, Qt::LeftButton);
        mouse(target, local, QEvent::MouseButtonRelease, Qt::LeftButton);
    }
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    // The loop runs at least once, so settle(0) still flushes pending events.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (t.elapsed() < ms);
}

QWidget *focusTarget(Session &s)
{
    if (QWidget *f = QApplication::focusWidget())
        return f;
    // With nothing focused, keys go to the control's focus proxy if it has one, so typing reaches
    // the inner editor.
    return s.control->focusProxy() ? s.control->focusProxy() : s.control;
}

using Action = std::function<void(Session &)>;

Action action(const QString &where, const QJsonValue &v, const QString &kind)
{
    // The action is checked now and run later. The returned closure captures only checked values,
    // so running it can fail only on things that depend on the live control.
    if (!v.isObject() || v.toObject().isEmpty())
        expected(where, u"an action object"_s, v);
    const QJsonObject o = v.toObject();
    static const QStringList verbs{u"set"_s, u"call"_s, u"type"_s, u"key"_s, u"calendarKeys"_s, u"click"_s,
                                   u"dblclick"_s, u"move"_s, u"hover"_s, u"tips"_s, u"focus"_s, u"wait"_s};
    QString verb;
    // Exactly one verb key is allowed; other keys are checked per verb by onlyKeys.
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (verbs.contains(it.key())) {
            if (!verb.isEmpty())
                throw UsageError(u"%1: one action per object (%2, %3)"_s.arg(where, verb, it.key()));
            verb = it.key();
        }
    }
    if (verb.isEmpty())
        throw UsageError(u"%1: unknown action %2 (%3)"_s.arg(where, o.begin().key(), verbs.join(u", "_s)));
    const QJsonValue value = o.value(verb);
    const QString w = where + u'.' + verb;
    const auto onlyKeys = [&](const QStringList &known) {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!known.contains(it.key()))
                throw UsageError(u"unknown key in %1: %2"_s.arg(where, it.key()));
    };
    if (verb == u"set") {
        onlyKeys({u"set"_s});
        if (!value.isObject())
            expected(w, u"an object of properties"_s, value);
        const QJsonObject props = value.toObject();
        // Properties are matched case-insensitively, so "text" sets Text. Known properties are
        // applied before an unknown one is reported, so the error comes after part of the change.
        return [props, w](Session &s) {
            QStringList used;
            // Applied in the control's own order (the order of its saved form).
            for (const Property &p : std::as_const(s.properties)) {
                for (auto it = props.begin(); it != props.end(); ++it) {
                    if (it.key().compare(p.name, Qt::CaseInsensitive) == 0) {
                        p.set(w + u'.' + p.name, it.value());
                        used << it.key();
                    }
                }
            }
            for (auto it = props.begin(); it != props.end(); ++it)
                if (!used.contains(it.key()))
                    throw UsageError(u"%1: unknown property %2"_s.arg(w, it.key()));
        };
    }
    if (verb == u"call") {
        onlyKeys({u"call"_s, u"args"_s});
        const QString name = text(w, value);
        const QJsonValue argsValue = o.value(u"args"_s);
        if (!argsValue.isUndefined() && !argsValue.isArray())
            expected(where + u".args"_s, u"an array"_s, argsValue);
        const QJsonArray a = argsValue.toArray();
        return [name, a, w](Session &s) {
            // Methods depend on the KIND and exist only once the control is made, so the name is
            // checked when the action runs.
            const auto m = s.methods.constFind(name);
            if (m == s.methods.constEnd())
                throw UsageError(u"%1: unknown method %2 (known: %3)"_s.arg(w, name, QStringList(s.methods.keys()).join(u", "_s)));
            QJsonObject call{{u"call"_s, name}};
            try {
                // An lx::Error from the control is recorded and the script goes on. Usage errors
                // still stop the command.
                call.insert(u"result"_s, (*m)(w, a));
            } catch (const lx::Error &e) {
                call.insert(u"error"_s, QJsonObject{{u"number"_s, e.Number()}, {u"description"_s, e.Description()}});
            }
            s.calls.append(call);
        };
    }
    if (verb == u"type") {
        onlyKeys({u"type"_s});
        const QString t = text(w, value);
        // Typing is not followed by a settle, so timers started by the typing run at the next
        // action that waits.
        return [t](Session &s) { typeText(focusTarget(s), t); };
    }
    if (verb == u"key") {
        onlyKeys({u"key"_s});
        const QKeyCombination k = keyOf(w, text(w, value));
        return [k](Session &s) {
            sendKey(focusTarget(s), k);
            // The short settle lets timers and posted events that the key started run before the
            // next action.
            settle(20);
        };
    }
    if (verb == u"calendarKeys") {
        onlyKeys({u"calendarKeys"_s});
        if (!value.isArray())
            expected(w, u"an array of key names"_s, value);
        QStringList keys;
        for (const QJsonValue &k : value.toArray()) {
            // Each name is checked now so a bad key fails before the run; the names themselves are
            // kept and parsed again when fed.
            keyOf(w, text(w, k));
            keys << k.toString();
        }
        // A new list replaces any keys still pending from an earlier calendarKeys action.
        return [keys](Session &s) { s.pendingCalendarKeys = keys; };
    }
    if (verb == u"click" || verb == u"dblclick") {
        onlyKeys({verb});
        // A text names an inner part of the control, which is clicked at its centre; a hidden part
        // is an error.
        if (value.isString()) {
            const QString part = value.toString();
            const bool dbl = verb == u"dblclick";
            return [part, dbl, w](Session &s) {
                auto *child = s.control->findChild<QWidget *>(part);
                if (!child || child->isHidden())
                    throw UsageError(u"%1: no visible part %2"_s.arg(w, part));
                clickAt(s.control, child->mapTo(s.control, child->rect().center()), dbl);
                settle(20);
            };
        }
        const QPoint at = point(w, value);
        const bool dbl = verb == u"dblclick";
        return [at, dbl](Session &s) {
            clickAt(s.control, at, dbl);
            settle(20);
        };
    }
    if (verb == u"move") {
        onlyKeys({u"move"_s});
        const QPoint at = point(w, value);
        return [at](Session &s) {
            // The move goes to the innermost child at the point, in that child's coordinates, like
            // a click.
            QWidget *target = s.control->childAt(at);
            if (!target)
                target = s.control;
            mouse(target, target->mapFrom(s.control, at), QEvent::MouseMove, Qt::NoButton);
        };
    }
    if (verb == u"hover") {
        onlyKeys({u"hover"_s});
        const QString name = text(w, value);
        return [name, w](Session &s) {
            // The name "nothing" moves the cursor away from every control, so a shown tip can go
            // away.
            QWidget *target = name == u"nothing"_s ? nullptr : s.form.findChild<QWidget *>(name);
            if (!target && name != u"nothing"_s)
                throw UsageError(u"%1: no control %2"_s.arg(w, name));
            // The real cursor is moved, because the tooltips look at the cursor position rather
            // than at mouse events.
            QCursor::setPos(target ? target->mapToGlobal(target->rect().center()) : QPoint(-1000, -1000));
            settle(250);  // the tooltips poll every 100 ms
        };
    }
    if (verb == u"tips") {
        onlyKeys({u"tips"_s});
        if (!value.isObject())
            expected(w, u"{\"control\": [\"tip\", icon]}"_s, value);
        QHash<QString, std::pair<QString, int>> tips;
        const QJsonObject t = value.toObject();
        for (auto it = t.begin(); it != t.end(); ++it) {
            const QJsonArray pair = it.value().toArray();
            // Each value must be [tip text, icon] with an icon from -1 to 4.
            if (!it.value().isArray() || pair.size() != 2)
                expected(w + u'.' + it.key(), u"[\"tip\", icon]"_s, it.value());
            tips.insert(it.key(), {text(w, pair.at(0)), whole(w, pair.at(1), -1, 4)});
        }
        // The whole map is replaced, so controls left out get the control's own tip again.
        return [tips](Session &s) { s.tips = tips; };
    }
    if (verb == u"focus") {
        onlyKeys({u"focus"_s});
        const bool in = boolean(w, value);
        return [in](Session &s) {
            // Mouse and tab reasons are used so that focus-in and focus-out handlers see a
            // user-like change.
            if (in)
                s.control->setFocus(Qt::MouseFocusReason);
            else
                s.next->setFocus(Qt::TabFocusReason);
            settle(20);
        };
    }
    if (verb == u"wait") {
        onlyKeys({u"wait"_s});
        const int ms = whole(w, value, 0, 10000);
        return [ms](Session &) { settle(ms); };
    }
    Q_UNUSED(kind);
    throw UsageError(u"%1: unknown action %2 (set, call, type, key, calendarKeys, click, dblclick, move, hover, tips, focus, wait)"_s.arg(where, verb));
}

} // namespace

int cmdControl(Args &args)
{
    // Options are registered for the help text, then read back in the loop below in command-line
    // order.
    args.addOption({QStringLiteral("script")}, QStringLiteral("The script: {\"width\", \"height\", \"actions\": [...]}, the actions run in order."), QStringLiteral("FILE"));
    args.addOption({QStringLiteral("png")}, QStringLiteral("Writes the control's picture (calendar: the calendar window; ulxToolTip: the tip) to this PNG file."), QStringLiteral("FILE"));
    args.addOption({QStringLiteral("props-in")}, QStringLiteral("Reads the control's properties from this property-bag file first."), QStringLiteral("F"));
    args.addOption({QStringLiteral("props-out")}, QStringLiteral("Saves the control's properties to this property-bag file."), QStringLiteral("F"));
    args.addOption({QStringLiteral("answer")}, QStringLiteral("Answers the next message box (Abort, Retry, Ignore, Yes, No, OK, Cancel); repeatable."), QStringLiteral("A"));
    args.addPositional(QStringLiteral("KIND"), QStringLiteral("ulxText, ulxBar, ulxSlide, ulxToolTip or calendar."), QStringLiteral("ulxText|ulxBar|ulxSlide|ulxToolTip|calendar"));
    args.parse();
    QString kind, scriptPath, pngPath, propsIn, propsOut;
    QStringList answers;
    while (!args.atEnd()) {
        const QString a = args.take();
        if (a == u"--script")
            scriptPath = args.value(a);
        else if (a == u"--png")
            pngPath = args.value(a);
        else if (a == u"--props-in")
            propsIn = args.value(a);
        else if (a == u"--props-out")
            propsOut = args.value(a);
        else if (a == u"--answer")
            answers << args.value(a);
        else if (args.isOption())
            throw UsageError(u"unknown option: %1"_s.arg(a));
        else if (kind.isEmpty())
            kind = a;
        else
            throw UsageError(u"expects one KIND"_s);
    }
    static const QStringList kinds{u"ulxText"_s, u"ulxBar"_s, u"ulxSlide"_s, u"ulxToolTip"_s, u"calendar"_s};
    if (!kinds.contains(kind))
        throw UsageError(u"expects KIND: %1"_s.arg(kinds.join(u", "_s)));
    if (scriptPath.isEmpty())
        throw UsageError(u"expects --script FILE"_s);

    QFile f(scriptPath);
    if (!f.open(QIODevice::ReadOnly))
        throw UsageError(u"cannot read %1: %2"_s.arg(scriptPath, f.errorString()));
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &perr);
    if (perr.error != QJsonParseError::NoError)
        throw UsageError(u"%1 is not valid JSON at offset %2: %3"_s.arg(scriptPath).arg(perr.offset).arg(perr.errorString()));
    if (!doc.isObject())
        throw UsageError(u"%1 must hold a JSON object"_s.arg(scriptPath));
    const QJsonObject script = doc.object();
    for (auto it = script.begin(); it != script.end(); ++it)
        if (it.key() != u"width" && it.key() != u"height" && it.key() != u"actions")
            throw UsageError(u"unknown key in the script: %1"_s.arg(it.key()));
    // A width or height of 0 means the control keeps its own size in that direction.
    const int width = script.contains(u"width"_s) ? whole(u"width"_s, script.value(u"width"_s), 1, 4000) : 0;
    const int height = script.contains(u"height"_s) ? whole(u"height"_s, script.value(u"height"_s), 1, 4000) : 0;
    QList<Action> actions;
    if (script.contains(u"actions"_s)) {
        const QJsonValue list = script.value(u"actions"_s);
        if (!list.isArray())
            expected(u"actions"_s, u"an array"_s, list);
        // All actions are built before any window exists, so an error anywhere in the script stops
        // the run before the control is made.
        for (int i = 0; i < list.toArray().size(); ++i)
            actions.append(action(u"actions[%1]"_s.arg(i), list.toArray().at(i), kind));
    }

    RecordingBoxes boxes;
    for (const QString &a : std::as_const(answers)) {
        // Every answer is checked before the service is installed; the queue is used in order, one
        // per message box.
        const auto answer = lx::host::parseAnswer(a);
        if (!answer)
            throw UsageError(u"unknown answer: %1"_s.arg(a));
        boxes.console.console.addAnswer(*answer);
    }
    lx::host::MessageService *previous = lx::host::setMessageService(&boxes);
    // Restores the previous message service on every exit, including a throw. It is declared
    // before the session, so boxes raised while the control is destroyed are still recorded.
    struct Restore
    {
        lx::host::MessageService *service;
        ~Restore() { lx::host::setMessageService(service); }
    } restore{previous};

    Session s;
    s.form.setObjectName(u"form"_s);
    if (kind == u"ulxText")
        addTextControl(s);
    else if (kind == u"ulxBar")
        addBarControl(s);
    else if (kind == u"ulxSlide")
        addSlideControl(s);
    else if (kind == u"ulxToolTip")
        addToolTipControl(s);
    else
        addCalendar(s);
    // The next field is created after the control, so it comes after the control in the form's tab
    // order.
    s.next = new QLineEdit(&s.form);
    s.next->setObjectName(u"next"_s);
    if (width > 0 || height > 0)
        s.control->resize(width > 0 ? width : s.control->width(), height > 0 ? height : s.control->height());
    if (kind != u"calendar") {
        s.control->move(0, 0);
        // The field sits 8 pixels below the control. For a 150x22 control the field is at y 30 and
        // the form is 220x62, because the width is at least 200 + 20.
        s.next->setGeometry(0, s.control->height() + 8, 120, 22);
        s.form.resize(std::max(s.control->width(), 200) + 20, s.control->height() + 40);
        if (kind == u"ulxToolTip")
            s.form.resize(220, 120);
    }
    s.form.move(100, 100);
    s.form.show();
    s.form.activateWindow();
    // The calendar is shown as its own window after the form, so it is on top.
    if (kind == u"calendar") {
        s.control->move(120, 120);
        s.control->show();
    }
    // Lets the windows finish showing before saved properties or actions reach the control.
    settle(30);
    if (!propsIn.isEmpty()) {
        lx::host::FilePropertyBag bag(propsIn);
        if (!bag.load())
            throw *bag.lastError();
        // Properties are read after the control is shown and before any action, so the script
        // starts from the saved state.
        s.read(bag);
    }
    // Keys for a calendar opened by the control go to it once it is shown.
    QTimer calendarFeeder;
    // Each tick sends at most one key, and only while a calendar is shown. Keys wait until the
    // control opens a calendar and then arrive one by one.
    QObject::connect(&calendarFeeder, &QTimer::timeout, &s.form, [&s] {
        LxKit::frmDate *cal = LxKit::shownCalendar();
        if (!cal || s.pendingCalendarKeys.isEmpty())
            return;
        const QString k = s.pendingCalendarKeys.takeFirst();
        sendKey(cal, keyOf(u"calendarKeys"_s, k));
    });
    // The timer fires only while events are processed, that is inside settle calls.
    calendarFeeder.start(20);
    for (const Action &a : std::as_const(actions))
        a(s);
    settle(30);
    // A calendar still open after the script is hidden, which counts as cancelling it, before the
    // report is built.
    if (LxKit::frmDate *cal = LxKit::shownCalendar())
        cal->hide();  // a calendar left open is cancelled
    settle(10);

    if (!pngPath.isEmpty()) {
        QWidget *shot = s.control;
        // For the tooltip the picture is of the tip window, so a run with no visible tip is an
        // error.
        if (kind == u"ulxToolTip") {
            LxKit::frmToolTip &tip = LxKit::toolTipWindow();
            if (!tip.isVisible())
                throw lx::Error(5, u"nessun suggerimento visibile da fotografare"_s, u"lxkit"_s);
            shot = &tip;
        }
        writePngFile(shot->grab().toImage(), pngPath);
    }
    if (!propsOut.isEmpty()) {
        lx::host::FilePropertyBag bag(propsOut);
        // The properties are saved after the actions, so the bag holds the final state.
        s.write(bag);
        if (!bag.save())
            throw *bag.lastError();
    }

    QJsonObject props;
    // Properties are read after all actions, in list order; the JSON object keeps its keys sorted
    // by name.
    for (const Property &p : std::as_const(s.properties))
        props.insert(p.name, p.get());
    QJsonObject out{{u"kind"_s, kind},
                    {u"properties"_s, props},
                    {u"text"_s, s.shownText()},
                    {u"events"_s, s.events},
                    {u"calls"_s, s.calls},
                    {u"boxes"_s, boxes.shown},
                    {u"size"_s, QJsonArray{s.control->width(), s.control->height()}}};
    // Each kind adds its own fields, such as part boxes, buttons or the tip window state.
    s.extra(out);
    // The shared tip window is closed before the report is printed, so it does not outlive the
    // command.
    LxKit::toolTipWindow().closeTip();
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}

} // namespace lxkit
