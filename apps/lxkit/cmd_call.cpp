// lxkit call: calls LxCtrl members with JSON arguments and prints one JSON object per call,
// with the result, the arguments after the call (by-reference results), the message boxes shown
// and the event-log entries written.
#include "cli.h"
#include "call_ditte.h"
#include "call_files.h"
#include "call_widgets.h"

#include "kit/library/lxctrl.h"
#include "platform/core/collection.h"
#include "platform/core/datetime.h"
#include "platform/db/engine.h"
#include "platform/db/jetsql.h"
#include "platform/host/eventlog.h"
#include "platform/host/messages.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

namespace lxkit {

namespace {

using lx::Variant;
using LxKit::DbPtr;
using LxKit::RsPtr;

// A JSON value that could not be read: the call is not made.
struct BadArgument
{
    // runCall turns this into a UsageError, which ends the run as a usage failure instead of
    // appearing as a call error in the JSON.
    QString message;
};

// State kept for every call of one run, including a whole script. It holds the optional --db
// database, one LxCtrl whose settings (MsgTitle, say) carry over from line to line, and the
// --class target. It also converts JSON arguments to Variants and results back.
class Session
{
public:
    DbPtr db;
    LxKit::LxCtrl ctrl;
    ClassCalls *cls = nullptr;   // --class: that class's members instead of LxCtrl's

    // Plain JSON maps to the closest Variant. Typed values arrive as objects handled by
    // fromObject, which calls back here for nested items.
    Variant fromJson(const QJsonValue &j)
    {
        switch (j.type()) {
        case QJsonValue::Null: return Variant::null();
        case QJsonValue::Bool: return Variant(j.toBool());
        case QJsonValue::String: return Variant(j.toString());
        case QJsonValue::Double: {
            const double d = j.toDouble();
            // Whole numbers within the range become Long and others Double: 5 gives Long 5, 5.5
            // and 3000000000 give Double. Because the test uses fabs, -2147483648 also becomes a
            // Double.
            if (std::trunc(d) == d && std::fabs(d) <= 2147483647.0)
                return Variant(static_cast<std::int32_t>(d));
            return Variant(d);
        }
        case QJsonValue::Array: {
            std::vector<Variant> items;
            for (const QJsonValue &v : j.toArray())
                items.push_back(fromJson(v));
            return Variant::list(std::move(items));
        }
        case QJsonValue::Object: return fromObject(j.toObject());
        // Reached for QJsonValue::Undefined.
        default: throw BadArgument{QStringLiteral("unreadable argument")};
        }
    }

    // Types whose plain JSON would read back as a different type get a tagged object, so an output
    // value can be fed back as an argument. Integer 5 prints {"$int":5} because a bare 5 would
    // return as Long; Long, String and Boolean print as plain JSON.
    QJsonValue toJson(const Variant &v) const
    {
        switch (v.type()) {
        case lx::vbEmpty: return QJsonObject{{QStringLiteral("$empty"), true}};
        case lx::vbNull: return QJsonValue::Null;
        case lx::vbInteger: return QJsonObject{{QStringLiteral("$int"), v.toLong()}};
        case lx::vbLong: return v.toLong();
        case lx::vbByte: return QJsonObject{{QStringLiteral("$byte"), v.toLong()}};
        case lx::vbSingle: return QJsonObject{{QStringLiteral("$single"), static_cast<double>(v.toSingle())}};
        case lx::vbDouble: {
            const double d = v.toDouble();
            // A whole Double is tagged, since a plain 2 would read back as Long; non-finite values
            // are tagged too. 2.5 prints as a plain 2.5.
            if (!std::isfinite(d) || std::trunc(d) == d)
                return QJsonObject{{QStringLiteral("$double"), d}};
            return d;
        }
        case lx::vbCurrency: return QJsonObject{{QStringLiteral("$currency"), v.toDouble()}};
        case lx::vbDecimal: return QJsonObject{{QStringLiteral("$decimal"), v.toDecimal().toString()}};
        case lx::vbDate: return QJsonObject{{QStringLiteral("$date"), lx::db::isoDateText(v.toDate())}};
        case lx::vbString: return v.toString();
        case lx::vbBoolean: return v.toBool();
        case lx::vbError: return QJsonObject{{QStringLiteral("$error"), v.errorCode()}};
        case lx::vbObject: {
            const auto obj = v.objectValue();
            // Widgets are recognised first. The null test also checks qobjectValue, so a value
            // backed only by a QObject is not printed as Nothing.
            if (auto widget = widgetJson(v))
                return *widget;
            if (!obj && !v.qobjectValue())
                return QJsonObject{{QStringLiteral("$nothing"), true}};
            if (auto coll = std::dynamic_pointer_cast<lx::Collection>(obj)) {
                QJsonArray items;
                // Collections are 1-based. Each item prints as [key, value] with keyAt's key, and
                // values recurse through toJson.
                for (int i = 1; i <= coll->Count(); ++i)
                    items.append(QJsonArray{coll->keyAt(i), toJson(coll->Item(Variant(static_cast<std::int32_t>(i))))});
                return QJsonObject{{QStringLiteral("$collection"), items}};
            }
            // Only the session's own database prints {"$db":true}, the tag fromObject accepts for
            // it; any other Database prints just its kind.
            if (obj && obj == db)
                return QJsonObject{{QStringLiteral("$db"), true}};
            if (std::dynamic_pointer_cast<lx::db::Recordset>(obj))
                return QJsonObject{{QStringLiteral("$object"), QStringLiteral("Recordset")}};
            if (std::dynamic_pointer_cast<lx::db::Database>(obj))
                return QJsonObject{{QStringLiteral("$object"), QStringLiteral("Database")}};
            return QJsonObject{{QStringLiteral("$object"), QStringLiteral("Object")}};
        }
        default:
            break;
        }
        // Arrays are not matched in the switch above; every type it did not return for comes here.
        // Arrays of three or more dimensions fall through to $unprintable.
        if (const lx::Array *a = v.arrayValue()) {
            if (a->dimensions() == 1) {
                QJsonArray items;
                for (std::size_t i = 0; i < a->size(); ++i)
                    items.append(toJson(a->flat(i)));
                return QJsonObject{{QStringLiteral("$array"), items}, {QStringLiteral("$lbound"), a->lbound(1)}};
            }
            if (a->dimensions() == 2) {
                // By storage position (the first index varies fastest): no index steps past the
                // upper bound, which may be the last 32-bit value.
                const auto n1 = static_cast<std::size_t>(std::int64_t(a->ubound(1)) - a->lbound(1) + 1);
                // Column count recovered from the total size. Example: lbound 0 and ubound
                // 2147483647 give n1 = 2147483648 computed in 64 bits; an empty first dimension
                // gives no rows at all.
                const std::size_t n2 = n1 ? a->size() / n1 : 0;
                QJsonArray outer;
                for (std::size_t i = 0; i < n1; ++i) {
                    QJsonArray inner;
                    for (std::size_t k = 0; k < n2; ++k)
                        inner.append(toJson(a->flat(i + n1 * k)));
                    outer.append(inner);
                }
                return QJsonObject{{QStringLiteral("$array2"), outer},
                                   {QStringLiteral("$lbounds"), QJsonArray{a->lbound(1), a->lbound(2)}}};
            }
        }
        // The numeric type code is printed, so an unhandled type still gives valid JSON.
        return QJsonObject{{QStringLiteral("$unprintable"), static_cast<int>(v.type())}};
    }

private:
    // A lower bound: a whole number; error 6 beyond the 32-bit range.
    static int lowerBound(const QString &key, const QJsonValue &v)
    {
        const double d = v.toDouble();
        if (!v.isDouble() || std::trunc(d) != d)
            throw BadArgument{QStringLiteral("%1 needs whole numbers").arg(key)};
        // Out of range raises the lx Overflow error rather than BadArgument, so runCall reports it
        // as "argument N: error ...".
        if (d < -2147483648.0 || d > 2147483647.0)
            lx::raise(lx::err::Overflow);
        return static_cast<int>(d);
    }

    // The bounds of count elements from lower, the upper bound computed in 64 bits: error 6 when
    // it is beyond the 32-bit range (as the bound of an empty array from the 32-bit minimum).
    static lx::Array::Bounds bounds(int lower, qsizetype count)
    {
        // Lower 1 with 3 items gives bounds 1 to 3; lower 0 with 0 items gives 0 to -1, the empty
        // array.
        const std::int64_t upper = std::int64_t(lower) + count - 1;
        if (upper > std::numeric_limits<int>::max() || upper < std::int64_t(std::numeric_limits<int>::min()))
            lx::raise(lx::err::Overflow);
        return {lower, static_cast<int>(upper)};
    }

    Variant fromObject(const QJsonObject &o)
    {
        // A tag's value must be a JSON number: {"$int":"5"} is refused, not converted.
        auto number = [&](const QString &key) {
            const QJsonValue v = o.value(key);
            if (!v.isDouble())
                throw BadArgument{QStringLiteral("%1 needs a number").arg(key)};
            return v.toDouble();
        };
        // Tags are tested in this fixed order and the first present wins, so
        // {"$int":1,"$double":2} is an Integer. Other keys in the object are ignored.
        if (o.contains(QStringLiteral("$empty")))
            return Variant();
        // Each numeric tag reads its number as a double and converts it to the tagged type with
        // convertTo.
        if (o.contains(QStringLiteral("$int")))
            return Variant(number(QStringLiteral("$int"))).convertTo(lx::vbInteger);
        if (o.contains(QStringLiteral("$long")))
            return Variant(number(QStringLiteral("$long"))).convertTo(lx::vbLong);
        if (o.contains(QStringLiteral("$single")))
            return Variant(number(QStringLiteral("$single"))).convertTo(lx::vbSingle);
        if (o.contains(QStringLiteral("$double")))
            return Variant(number(QStringLiteral("$double")));
        if (o.contains(QStringLiteral("$currency")))
            return Variant(Variant(number(QStringLiteral("$currency"))).toCurrency());
        if (o.contains(QStringLiteral("$byte")))
            return Variant(number(QStringLiteral("$byte"))).convertTo(lx::vbByte);
        // Uses parseValue's date form, so the same yyyy-mm-dd[ hh:nn[:ss]] text is accepted. A
        // non-string value reads as empty text and fails there with a UsageError that runCall
        // passes through unchanged.
        if (o.contains(QStringLiteral("$date")))
            return parseValue(o.value(QStringLiteral("$date")).toString(), QStringLiteral("date"));
        if (o.contains(QStringLiteral("$array"))) {
            const QJsonValue items = o.value(QStringLiteral("$array"));
            if (!items.isArray())
                throw BadArgument{QStringLiteral("$array needs an array of values")};
            const QJsonArray list = items.toArray();
            // $lbound defaults to 0.
            const int lb = o.contains(QStringLiteral("$lbound")) ? lowerBound(QStringLiteral("$lbound"), o.value(QStringLiteral("$lbound"))) : 0;
            // A Variant-typed array, so each element keeps the type fromJson gave it.
            Variant a = Variant::array(lx::vbVariant, {bounds(lb, list.size())});
            lx::Array *cells = a.arrayValue();
            std::size_t i = 0;
            for (const QJsonValue &item : list)
                cells->setFlat(i++, fromJson(item));
            return a;
        }
        if (o.contains(QStringLiteral("$array2"))) {
            const QJsonValue rows = o.value(QStringLiteral("$array2"));
            if (!rows.isArray())
                throw BadArgument{QStringLiteral("$array2 needs an array of rows")};
            const QJsonArray outer = rows.toArray();
            int lb1 = 0, lb2 = 0;
            if (o.contains(QStringLiteral("$lbounds"))) {
                const QJsonValue given = o.value(QStringLiteral("$lbounds"));
                const QJsonArray lbs = given.toArray();
                if (!given.isArray() || lbs.size() > 2)
                    throw BadArgument{QStringLiteral("$lbounds needs [L1, L2]")};
                lb1 = lbs.size() > 0 ? lowerBound(QStringLiteral("$lbounds"), lbs.at(0)) : 0;
                lb2 = lbs.size() > 1 ? lowerBound(QStringLiteral("$lbounds"), lbs.at(1)) : 0;
            }
            // Every row is checked to be an array before sizing, because the column count is taken
            // from the first row.
            for (const QJsonValue &row : outer)
                if (!row.isArray())
                    throw BadArgument{QStringLiteral("$array2 rows must be arrays")};
            // Columns come from row 0. A row of another length is found only while filling, after
            // the array is built.
            const qsizetype n2 = outer.isEmpty() ? 0 : outer.at(0).toArray().size();
            Variant a = Variant::array(lx::vbVariant, {bounds(lb1, outer.size()), bounds(lb2, n2)});
            // Storage order: the first index varies fastest, so row i, column k is i + k * rows.
            lx::Array *cells = a.arrayValue();
            const auto n1 = static_cast<std::size_t>(outer.size());
            std::size_t i = 0;
            for (const QJsonValue &row : outer) {
                const QJsonArray inner = row.toArray();
                // [[1,2],[3]] fails here on its second row.
                if (inner.size() != n2)
                    throw BadArgument{QStringLiteral("$array2 rows must have the same length")};
                std::size_t k = 0;
                for (const QJsonValue &item : inner)
                    cells->setFlat(i + n1 * k++, fromJson(item));
                ++i;
            }
            return a;
        }
        if (o.contains(QStringLiteral("$db"))) {
            // $db, $recordset and $tabledef all need --db. Errors raised while opening are lx
            // errors, reported by runCall as argument errors.
            if (!db)
                throw BadArgument{QStringLiteral("$db needs --db FILE")};
            return Variant::object(db);
        }
        if (o.contains(QStringLiteral("$recordset"))) {
            if (!db)
                throw BadArgument{QStringLiteral("$recordset needs --db FILE")};
            // The tag's string is handed to OpenRecordset as given.
            return Variant::object(db->OpenRecordset(o.value(QStringLiteral("$recordset")).toString()));
        }
        if (o.contains(QStringLiteral("$tabledef"))) {
            if (!db)
                throw BadArgument{QStringLiteral("$tabledef needs --db FILE")};
            return Variant::object(db->TableDefs(o.value(QStringLiteral("$tabledef")).toString()));
        }
        if (o.contains(QStringLiteral("$collection"))) {
            auto coll = std::make_shared<lx::Collection>();
            // A non-array $collection value reads as an empty array and gives an empty collection.
            for (const QJsonValue &pair : o.value(QStringLiteral("$collection")).toArray()) {
                const QJsonArray kv = pair.toArray();
                if (kv.size() != 2)
                    throw BadArgument{QStringLiteral("$collection items are [key, value]")};
                // A null key adds the item without a key. Any other key goes through toString, so
                // a numeric key becomes an empty string.
                coll->Add(fromJson(kv.at(1)), kv.at(0).isNull() ? std::nullopt : std::optional<QString>(kv.at(0).toString()));
            }
            return Variant::object(coll);
        }
        if (o.contains(QStringLiteral("$nothing")))
            return Variant::nothing();
        // Form and file arguments are tried before $widget; a falsy result from filesArgument
        // means the object was not one of those.
        if (auto form = filesArgument(o))
            return *form;
        if (o.contains(QStringLiteral("$widget")))
            return widgetArgument(o);
        // The unrecognised object is quoted back in compact JSON.
        throw BadArgument{QStringLiteral("unknown typed value: %1").arg(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)))};
    }
};

// The arguments of one call, with by-reference slots written back for the output.
struct Call
{
    Session &s;
    // args and missing always have the same length, and a missing slot holds an Empty Variant.
    std::vector<Variant> args;
    std::vector<bool> missing;
    std::vector<lx::Error> errors;  // error objects given as {"number","source","description"}
    Variant result;
    std::optional<QJsonValue> json;  // a result that is JSON of its own (the widget commands)

    // A slot counts as given only if it exists and was not {"$missing":true}; members use this to
    // choose their defaults.
    [[nodiscard]] bool given(std::size_t i) const { return i < args.size() && !missing[i]; }
    const Variant &arg(std::size_t i) const
    {
        if (!given(i))
            throw BadArgument{QStringLiteral("argument %1 is missing").arg(i + 1)};
        return args[i];
    }
    // Null reads as an empty string instead of failing conversion.
    QString str(std::size_t i) const { return arg(i).isNull() ? QString() : arg(i).toString(); }
    // The default is used only for an omitted slot; a given Null still reads as "".
    QString str(std::size_t i, const QString &def) const { return given(i) ? str(i) : def; }
    double dbl(std::size_t i) const { return arg(i).toDouble(); }
    float sng(std::size_t i) const { return arg(i).toSingle(); }
    qint16 i16(std::size_t i) const { return arg(i).toInteger(); }
    qint16 i16(std::size_t i, qint16 def) const { return given(i) ? i16(i) : def; }
    qint32 i32(std::size_t i) const { return arg(i).toLong(); }
    qint32 i32(std::size_t i, qint32 def) const { return given(i) ? i32(i) : def; }
    bool bln(std::size_t i, bool def) const { return given(i) ? arg(i).toBool() : def; }
    double date(std::size_t i) const { return arg(i).toDate(); }
    std::optional<Variant> opt(std::size_t i) const { return given(i) ? std::optional<Variant>(args[i]) : std::nullopt; }
    // Writes a by-reference result. Writing past the end grows both vectors, and the new slots
    // stay missing until written: LxSqlExec called with three arguments still gets its message
    // into slot 3.
    void set(std::size_t i, const Variant &v)
    {
        if (i >= args.size()) {
            args.resize(i + 1);
            missing.resize(i + 1, true);
        }
        args[i] = v;
        missing[i] = false;
    }
    DbPtr dbArg(std::size_t i) const
    {
        // Nothing and an omitted slot both mean no database. Anything else not holding a Database
        // raises TypeMismatch, which shows in the call's "error" output.
        if (!given(i) || args[i].isNothing())
            return nullptr;
        auto db = std::dynamic_pointer_cast<lx::db::Database>(args[i].objectValue());
        if (!db)
            lx::raise(lx::err::TypeMismatch, QStringLiteral("argument %1 is not a database").arg(i + 1));
        return db;
    }
    RsPtr rsArg(std::size_t i) const
    {
        if (!given(i) || args[i].isNothing())
            return nullptr;
        auto rs = std::dynamic_pointer_cast<lx::db::Recordset>(args[i].objectValue());
        if (!rs)
            lx::raise(lx::err::TypeMismatch, QStringLiteral("argument %1 is not a recordset").arg(i + 1));
        return rs;
    }
};

using Member = std::function<void(Call &)>;

// Static table from member name to an adapter. Each adapter reads the Call's slots with the typed
// helpers, calls the LxCtrl member, stores the result and writes by-reference parameters back with
// set(). Slot numbers follow the member's parameter order, so an output parameter keeps its
// position even when the caller leaves it out.
const QHash<QString, Member> &members()
{
    static const QHash<QString, Member> table = {
        // Messages and error reports
        {QStringLiteral("MsgTitle"), [](Call &c) { if (c.given(0)) c.s.ctrl.setMsgTitle(c.str(0)); c.result = Variant(c.s.ctrl.MsgTitle()); }},
        {QStringLiteral("Message"), [](Call &c) { c.s.ctrl.Message(c.str(0), c.str(1, QStringLiteral("x")), c.opt(2)); }},
        {QStringLiteral("MessErr"), [](Call &c) {
             // c.errors holds the {"number",...,"description"} objects runCall set aside. Only the
             // first is used; its description also fills that argument's slot.
             if (c.errors.empty())
                 throw BadArgument{QStringLiteral("MessErr needs an error {\"number\":N,\"source\":S,\"description\":D}")};
             c.result = Variant(static_cast<std::int32_t>(c.s.ctrl.MessErr(c.errors.front(), c.opt(1))));
         }},
        // Text
        {QStringLiteral("StrSubst"), [](Call &c) { c.result = Variant(c.s.ctrl.StrSubst(c.str(0), c.str(1), c.str(2))); }},
        {QStringLiteral("SubstCrLf"), [](Call &c) { c.result = Variant(c.s.ctrl.SubstCrLf(c.arg(0), c.str(1, QStringLiteral(" ")))); }},
        {QStringLiteral("SubstParam"), [](Call &c) { c.result = Variant(c.s.ctrl.SubstParam(c.str(0), c.str(1), c.arg(2))); }},
        {QStringLiteral("InStrCount"), [](Call &c) { c.result = Variant(static_cast<std::int16_t>(c.s.ctrl.InStrCount(c.str(0), c.str(1)))); }},
        {QStringLiteral("InStrR"), [](Call &c) { c.result = Variant(static_cast<std::int32_t>(c.s.ctrl.InStrR(c.str(0), c.str(1)))); }},
        {QStringLiteral("LeftIf"), [](Call &c) { c.result = Variant(c.s.ctrl.LeftIf(c.str(0), c.str(1))); }},
        {QStringLiteral("IsLower"), [](Call &c) { c.result = Variant(c.s.ctrl.IsLower(c.str(0))); }},
        {QStringLiteral("NullSubst"), [](Call &c) { c.result = c.s.ctrl.NullSubst(c.arg(0), c.bln(1, false)); }},
        {QStringLiteral("NullTrim"), [](Call &c) { c.result = Variant(c.s.ctrl.NullTrim(c.arg(0))); }},
        {QStringLiteral("SplitPrtText"), [](Call &c) {
             // Slot 2 is passed only when given, so the two-argument overload keeps its own
             // default.
             c.result = c.given(2) ? c.s.ctrl.SplitPrtText(c.str(0), c.i32(1), c.str(2)) : c.s.ctrl.SplitPrtText(c.str(0), c.i32(1));
         }},
        {QStringLiteral("ResizePrtText"), [](Call &c) { c.result = Variant(c.s.ctrl.ResizePrtText(c.str(0), c.i32(1))); }},
        // Numbers
        {QStringLiteral("Val"), [](Call &c) { c.result = Variant(c.s.ctrl.Val(c.arg(0))); }},
        {QStringLiteral("CurrencyNum"), [](Call &c) { c.result = Variant(c.s.ctrl.CurrencyNum(c.arg(0))); }},
        {QStringLiteral("IsInteger"), [](Call &c) { c.result = Variant(c.s.ctrl.IsInteger(c.arg(0))); }},
        {QStringLiteral("Swap"), [](Call &c) { Variant a = c.arg(0), b = c.arg(1); c.s.ctrl.Swap(a, b); c.set(0, a); c.set(1, b); }},
        {QStringLiteral("GetUserLocaleInfo"), [](Call &c) { c.result = Variant(c.s.ctrl.GetUserLocaleInfo(c.i32(0))); }},
        // Dates
        {QStringLiteral("SplitDate"), [](Call &c) {
             // The by-reference day, month and year start at 0 when omitted. After the call all
             // three are written back as Integer, given or not.
             qint16 d = c.given(1) ? c.i16(1) : 0, m = c.given(2) ? c.i16(2) : 0, y = c.given(3) ? c.i16(3) : 0;
             c.s.ctrl.SplitDate(c.str(0), d, m, y, c.str(4, QStringLiteral("dmy")));
             c.set(1, Variant(static_cast<std::int16_t>(d))); c.set(2, Variant(static_cast<std::int16_t>(m))); c.set(3, Variant(static_cast<std::int16_t>(y)));
         }},
        {QStringLiteral("CheckDate"), [](Call &c) {
             // Day, month and year are required and are written back with whatever CheckDate
             // leaves in them. Slot 3 is passed by pointer only when given and is written back
             // only then.
             qint16 d = c.i16(0), m = c.i16(1), y = c.i16(2);
             Variant max = c.given(3) ? c.args[3] : Variant();
             c.s.ctrl.CheckDate(d, m, y, c.given(3) ? &max : nullptr);
             c.set(0, Variant(static_cast<std::int16_t>(d))); c.set(1, Variant(static_cast<std::int16_t>(m))); c.set(2, Variant(static_cast<std::int16_t>(y)));
             if (c.given(3))
                 c.set(3, max);
         }},
        {QStringLiteral("DaysOfMonth"), [](Call &c) {
             // Slot 1 is output only: its input is ignored, and it receives the value as a Date.
             double last = 0;
             c.result = Variant(static_cast<std::int16_t>(c.s.ctrl.DaysOfMonth(c.i16(0), last, c.given(2) ? std::optional<qint16>(c.i16(2)) : std::nullopt)));
             c.set(1, Variant::date(last));
         }},
        {QStringLiteral("WeekStart"), [](Call &c) { c.result = Variant::date(c.s.ctrl.WeekStart(c.date(0))); }},
        {QStringLiteral("IsCurrentWeek"), [](Call &c) { c.result = Variant(c.s.ctrl.IsCurrentWeek(c.date(0), c.given(1) ? std::optional<double>(c.date(1)) : std::nullopt)); }},
        {QStringLiteral("IsCurrentMonth"), [](Call &c) { c.result = Variant(c.s.ctrl.IsCurrentMonth(c.date(0), c.given(1) ? std::optional<double>(c.date(1)) : std::nullopt)); }},
        {QStringLiteral("Elapsed"), [](Call &c) { c.result = Variant(c.s.ctrl.Elapsed(c.sng(0))); }},
        {QStringLiteral("Delay"), [](Call &c) { c.s.ctrl.Delay(c.sng(0)); }},
        // Key filters
        {QStringLiteral("IsNumericKey"), [](Call &c) { c.result = Variant(c.s.ctrl.IsNumericKey(c.i16(0), c.str(1), c.i16(2), c.i16(3))); }},
        {QStringLiteral("KeyPressChange"), [](Call &c) {
             // The key code is in/out, and the value KeyPressChange leaves is written back to slot
             // 0. Slots 1 and 2 default to 13 and 9.
             qint16 key = c.i16(0);
             c.result = Variant(static_cast<std::int16_t>(c.s.ctrl.KeyPressChange(key, c.i16(1, 13), c.i16(2, 9))));
             c.set(0, Variant(static_cast<std::int16_t>(key)));
         }},
        // Expressions and numeric helpers
        {QStringLiteral("ExprEval"), [](Call &c) {
             // Slot 1 is in/out and comes back as a Double; the member's Integer return becomes
             // the result.
             double v = c.given(1) ? c.dbl(1) : 0;
             c.result = Variant(static_cast<std::int16_t>(c.s.ctrl.ExprEval(c.str(0), v)));
             c.set(1, Variant(v));
         }},
        {QStringLiteral("Interpola"), [](Call &c) { c.result = Variant(c.s.ctrl.Interpola(c.dbl(0), c.dbl(1), c.dbl(2), c.dbl(3), c.dbl(4))); }},
        {QStringLiteral("InterpolaXY"), [](Call &c) { c.result = Variant(c.s.ctrl.InterpolaXY(c.dbl(0), c.dbl(1), c.arg(2))); }},
        {QStringLiteral("Angolo"), [](Call &c) { c.result = Variant(c.s.ctrl.Angolo(c.sng(0), c.sng(1))); }},
        {QStringLiteral("Deg2Dec"), [](Call &c) { c.result = Variant(c.s.ctrl.Deg2Dec(c.i16(0), c.i16(1))); }},
        {QStringLiteral("Distanza"), [](Call &c) { c.result = Variant(c.s.ctrl.Distanza(c.dbl(0), c.dbl(1), c.dbl(2), c.dbl(3))); }},
        {QStringLiteral("Distanza3D"), [](Call &c) { c.result = Variant(c.s.ctrl.Distanza3D(c.dbl(0), c.dbl(1), c.dbl(2), c.dbl(3), c.dbl(4), c.dbl(5))); }},
        {QStringLiteral("Log10"), [](Call &c) { c.result = Variant(c.s.ctrl.Log10(c.sng(0))); }},
        {QStringLiteral("Max"), [](Call &c) { c.result = Variant(c.s.ctrl.Max(c.arg(0), c.arg(1))); }},
        {QStringLiteral("Min"), [](Call &c) { c.result = Variant(c.s.ctrl.Min(c.arg(0), c.arg(1))); }},
        {QStringLiteral("PiGreco"), [](Call &c) { c.result = Variant(c.s.ctrl.PiGreco()); }},
        {QStringLiteral("RgbRev"), [](Call &c) {
             // Slots 1 to 3 are output only and are written as Byte values.
             quint8 r = 0, g = 0, b = 0;
             c.s.ctrl.RgbRev(c.i32(0), r, g, b);
             c.set(1, Variant(static_cast<std::uint8_t>(r))); c.set(2, Variant(static_cast<std::uint8_t>(g))); c.set(3, Variant(static_cast<std::uint8_t>(b)));
         }},
        // SQL statements
        {QStringLiteral("SqlLoad"), [](Call &c) { c.result = Variant(static_cast<std::int32_t>(c.s.ctrl.SqlLoad(c.str(0), c.arg(1), c.i32(2), c.bln(3, false)))); }},
        {QStringLiteral("SqlChange"), [](Call &c) { c.s.ctrl.SqlChange(c.str(0), c.arg(1), c.i32(2), c.i32(3)); }},
        {QStringLiteral("SqlFormatInsert"), [](Call &c) { c.result = Variant(c.s.ctrl.SqlFormatInsert(c.str(0))); }},
        {QStringLiteral("SqlFormatUpdate"), [](Call &c) { c.result = Variant(c.s.ctrl.SqlFormatUpdate(c.str(0))); }},
        {QStringLiteral("SqlFormatField"), [](Call &c) { c.result = Variant(c.s.ctrl.SqlFormatField(c.arg(0), c.given(1) ? std::optional<qint32>(c.i32(1)) : std::nullopt)); }},
        {QStringLiteral("SqlSubst"), [](Call &c) { c.result = Variant(c.s.ctrl.SqlSubst(c.str(0), c.arg(1))); }},
        // Databases
        {QStringLiteral("LxInitDAO"), [](Call &c) { c.result = Variant(static_cast<std::int32_t>(c.s.ctrl.LxInitDAO(c.str(0), c.str(1)))); }},
        {QStringLiteral("LxConnect"), [](Call &c) {
             // Slot 0 receives the connection, the object or Nothing when none was opened; slots 1
             // to 4 are inputs, and slot 4 defaults to true.
             DbPtr con;
             c.result = Variant(static_cast<std::int32_t>(c.s.ctrl.LxConnect(con, c.str(1), c.str(2), c.str(3), c.bln(4, true))));
             c.set(0, con ? Variant::object(con) : Variant::nothing());
         }},
        {QStringLiteral("LxDatabase"), [](Call &c) {
             DbPtr con;
             // Same shape as LxConnect with an extra slot 5 defaulting to false; slot 0 receives
             // the database or Nothing.
             c.result = Variant(static_cast<std::int32_t>(c.s.ctrl.LxDatabase(con, c.str(1), c.str(2), c.str(3), c.bln(4, true), c.bln(5, false))));
             c.set(0, con ? Variant::object(con) : Variant::nothing());
         }},
        {QStringLiteral("LxRecordset"), [](Call &c) {
             RsPtr rs;
             // Slot 2 may be Nothing or omitted for no database, and slot 3 defaults to 8; slot 0
             // receives the recordset or Nothing.
             c.result = Variant(static_cast<std::int32_t>(c.s.ctrl.LxRecordset(rs, c.str(1), c.dbArg(2), c.i32(3, 8))));
             c.set(0, rs ? Variant::object(rs) : Variant::nothing());
         }},
        {QStringLiteral("LxRecClose"), [](Call &c) { Variant o = c.arg(0); c.s.ctrl.LxRecClose(o); c.set(0, o); }},
        {QStringLiteral("LxSqlExec"), [](Call &c) {
             QString msg;
             // The message parameter is output only and goes to slot 3 even when fewer arguments
             // were passed.
             c.s.ctrl.LxSqlExec(c.dbArg(0), c.str(1), c.i32(2, 0), msg);
             c.set(3, Variant(msg));
         }},
        {QStringLiteral("SqlField"), [](Call &c) {
             qint16 status = 0;
             // The status output lands in slot 2 as Integer; slot 3 defaults to 0.
             c.result = c.s.ctrl.SqlField(c.dbArg(0), c.str(1), status, c.i16(3, 0));
             c.set(2, Variant(static_cast<std::int16_t>(status)));
         }},
        {QStringLiteral("SqlFieldN"), [](Call &c) {
             qint16 status = 0;
             c.result = c.s.ctrl.SqlFieldN(c.dbArg(0), c.str(1), status, c.i16(3, 0));
             c.set(2, Variant(static_cast<std::int16_t>(status)));
         }},
        {QStringLiteral("CheckField"), [](Call &c) { c.result = Variant(c.s.ctrl.CheckField(c.dbArg(0), c.str(1), c.str(2), c.bln(3, false))); }},
        {QStringLiteral("IsField"), [](Call &c) { c.result = Variant(c.s.ctrl.IsField(c.rsArg(0), c.str(1))); }},
        {QStringLiteral("AddFieldDb"), [](Call &c) {
             // A slot 0 that holds no TableDef gives a null pointer here, not a TypeMismatch.
             auto tableDef = std::dynamic_pointer_cast<lx::db::TableDef>(c.arg(0).objectValue());
             c.result = Variant(c.s.ctrl.AddFieldDb(tableDef, c.str(1), c.i16(2), c.i16(3), c.opt(4), c.bln(5, true), c.bln(6, false)));
         }},
        {QStringLiteral("LoadRows"), [](Call &c) {
             // Slot 2 is in/out: when omitted it starts at 99999, and the value LoadRows leaves is
             // written back.
             Variant maxRec = c.given(2) ? c.args[2] : Variant(std::int32_t{99999});
             c.result = c.s.ctrl.LoadRows(c.str(0), c.dbArg(1), maxRec, c.opt(3));
             c.set(2, maxRec);
         }},
        {QStringLiteral("LoadRowsColl"), [](Call &c) { c.result = c.s.ctrl.LoadRowsColl(c.str(0), c.dbArg(1)); }},
    };
    // The file, shell and form members (call_files.cpp).
    static const QHash<QString, Member> withFiles = [] {
        // Built once on first use, copying table and then inserting the names from
        // filesMemberNames. insert replaces, so a files member with a table name overrides it.
        // Each adapter captures its name and forwards the whole args and missing vectors.
        QHash<QString, Member> all = table;
        for (const QString &name : filesMemberNames())
            all.insert(name, [name](Call &c) { c.result = callFilesMember(c.s.ctrl, name, c.args, c.missing); });
        return all;
    }();
    return withFiles;
}

// The command line's box (printed on standard error, answered from --answer, aborted when no
// answer is left and it offers Abort) that also keeps each box and its answer for the JSON output.
class RecordingConsole : public lx::host::MessageService
{
public:
    struct Record
    {
        lx::host::MessageRequest request;
        lx::host::Answer answer;
    };
    // Replies still come from AnsweringConsole, so recording never changes an answer.
    AnsweringConsole console;
    QList<Record> records;

    lx::host::Answer show(const lx::host::MessageRequest &request) override
    {
        const lx::host::Answer answer = console.show(request);
        // Every box of the run is kept; runCall reports only those added since it began.
        records.append({request, answer});
        return answer;
    }
};

QString boxStyle(const lx::host::MessageRequest &r)
{
    // The style number is rebuilt from the request: the button and icon codes are added, plus 256
    // for each default button after the first, so defaultButton 2 adds 256. runCall turns the text
    // back into a number.
    return QString::number(static_cast<int>(r.buttons) + static_cast<int>(r.icon) + (r.defaultButton - 1) * 256);
}

QJsonObject runCall(Session &s, const QString &member, const QJsonArray &jsonArgs, RecordingConsole &boxes,
                    lx::host::MemoryEventLog &log, int &exitCode)
{
    // With --class only that class's members exist. Otherwise the LxCtrl table is searched, and
    // widget members are looked up only for names the table lacks.
    const auto it = members().constFind(member);
    const WidgetMember widget = s.cls || it != members().cend() ? WidgetMember() : widgetMember(member);
    // Unknown names fail before any argument is converted.
    if (s.cls ? !s.cls->hasMember(member) : it == members().cend() && !widget)
        throw UsageError(QStringLiteral("unknown member: %1").arg(member));
    // Both adapters capture by reference and are invoked only within this function.
    const Member classMember = [&](Call &c) { c.result = s.cls->call(member, c.args, c.missing); };
    const Member widgetCall = [&](Call &c) {
        WidgetCall w{c.args, c.missing, c.result, c.json, c.s.ctrl, c.s.db};
        widget(w);
    };
    // Starts with empty vectors, result and json; the Session is bound by reference.
    Call call{s, {}, {}, {}, {}, {}};
    QJsonArray argsIn = jsonArgs;
    // For $on, the second JSON argument is taken out before conversion, and later ones shift down:
    // with [a, b, c], a and c become slots 0 and 1.
    if (widget && member == QLatin1String("$on") && argsIn.size() > 1)
        call.json = argsIn.takeAt(1);  // the host's answer to an event stays JSON
    for (const QJsonValue &j : std::as_const(argsIn)) {
        const QJsonObject o = j.toObject();
        // {"$missing":...} with any value marks an omitted argument. It gets an Empty slot flagged
        // missing, so given() is false and the member applies its default.
        if (j.isObject() && o.contains(QStringLiteral("$missing"))) {
            call.args.emplace_back();
            call.missing.push_back(true);
            continue;
        }
        // An object with number and description is an error for MessErr. It is kept in errors, and
        // its description fills this slot so later slot numbers do not shift; source may be
        // absent.
        if (j.isObject() && o.contains(QStringLiteral("number")) && o.contains(QStringLiteral("description"))) {
            call.errors.emplace_back(o.value(QStringLiteral("number")).toInt(), o.value(QStringLiteral("description")).toString(),
                                     o.value(QStringLiteral("source")).toString());
            call.args.push_back(Variant(o.value(QStringLiteral("description")).toString()));
            call.missing.push_back(false);
            continue;
        }
        // A conversion failure stops the call before it is made. An lx error names the argument's
        // 1-based position, the slots already filled plus one.
        try {
            call.args.push_back(s.fromJson(j));
        } catch (const lx::Error &e) {
            throw UsageError(QStringLiteral("argument %1: error %2: %3")
                                 .arg(QString::number(call.args.size() + 1), QString::number(e.Number()), e.Description()));
        } catch (const BadArgument &b) {
            throw UsageError(b.message);
        }
        call.missing.push_back(false);
    }
    // Counted before the call, so only the boxes and log entries of this call are reported, even
    // in a script where both lists keep growing.
    const qsizetype boxesBefore = boxes.records.size();
    const qsizetype logBefore = log.entries().size();
    QJsonObject out;
    try {
        (s.cls ? classMember : widget ? widgetCall : it.value())(call);
        // A widget command's own JSON replaces the converted result. For $on, json already holds
        // the host's answer and is printed unless the command changes it.
        out.insert(QStringLiteral("result"), call.json ? *call.json : s.toJson(call.result));
        QJsonArray args;
        // Arguments print after the call, so by-reference slots show their new values. Missing
        // slots print as {"$missing":true}, the same form the input accepts.
        for (std::size_t i = 0; i < call.args.size(); ++i)
            args.append(call.missing[i] ? QJsonValue(QJsonObject{{QStringLiteral("$missing"), true}}) : s.toJson(call.args[i]));
        out.insert(QStringLiteral("args"), args);
    } catch (const BadArgument &b) {
        throw UsageError(b.message);
    } catch (const lx::Error &e) {
        out.insert(QStringLiteral("error"), QJsonObject{{QStringLiteral("number"), e.Number()},
                                                        {QStringLiteral("source"), e.Source()},
                                                        {QStringLiteral("description"), e.Description()}});
        // exitCode is only ever set to 1, so one failed line makes the whole script end with
        // status 1.
        exitCode = 1;
    }
    QJsonArray shown;
    for (qsizetype i = boxesBefore; i < boxes.records.size(); ++i) {
        const auto &r = boxes.records.at(i);
        QString answer = lx::host::answerName(r.answer);
        // The answer's name with its first letter in upper case.
        answer[0] = answer[0].toUpper();
        shown.append(QJsonObject{{QStringLiteral("style"), boxStyle(r.request).toInt()},
                                 {QStringLiteral("title"), r.request.title},
                                 {QStringLiteral("text"), r.request.text},
                                 {QStringLiteral("answer"), answer}});
    }
    out.insert(QStringLiteral("boxes"), shown);
    QJsonArray entries;
    for (qsizetype i = logBefore; i < log.entries().size(); ++i)
        entries.append(log.entries().at(i).text);
    out.insert(QStringLiteral("log"), entries);
    // Files output and widget events are added last. "events" appears only when there are some,
    // and takeWidgetEvents forgets them, so each is reported once.
    addFilesOutput(out);
    if (const QJsonArray events = takeWidgetEvents(); !events.isEmpty())
        out.insert(QStringLiteral("events"), events);
    return out;
}

QJsonValue parseArgument(const QString &text)
{
    QJsonParseError err{};
    // Wrapping the text in brackets lets a bare number or string parse as JSON: "-5" gives -5 and
    // [1,2] gives an array. "1,2" parses as two elements and is therefore kept as the text "1,2".
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &err);
    if (err.error == QJsonParseError::NoError && doc.array().size() == 1)
        return doc.array().at(0);
    return QJsonValue(text);  // a bare word is a text
}

void printJson(const QJsonObject &o)
{
    std::fputs(QJsonDocument(o).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    // Flushed after each object, so each call's line is out even if a later script line ends the
    // run.
    std::fflush(stdout);
}

} // namespace

int cmdCall(Args &args)
{
    // Every option is declared before parse(). The class and file options come from their own
    // declarers, and class options are accepted later only after --class.
    args.addOption({QStringLiteral("locale")}, QStringLiteral("The locale of the members, e.g. it_IT (default: LX_LOCALE, else the environment)."), QStringLiteral("L"));
    args.addOption({QStringLiteral("db")}, QStringLiteral("Opens this database for {\"$db\":true} arguments, recordsets, table definitions and the lists."), QStringLiteral("FILE"));
    args.addOption({QStringLiteral("password")}, QStringLiteral("The --db database's password."), QStringLiteral("P"));
    args.addOption({QStringLiteral("answer")}, QStringLiteral("Answers the next message box (Abort, Retry, Ignore, Yes, No, OK, Cancel); repeatable."), QStringLiteral("A"));
    args.addOption({QStringLiteral("script")}, QStringLiteral("Runs one call per line, [\"Member\", arg, ...], on the same object."), QStringLiteral("FILE"));
    args.addOption({QStringLiteral("class")}, QStringLiteral("Calls the members of this class instead of LxCtrl (LxDitte)."), QStringLiteral("NAME"));
    declareClassOptions(args);
    declareFilesOptions(args);
    args.addPositional(QStringLiteral("MEMBER"), QStringLiteral("The member called."));
    args.addPositional(QStringLiteral("ARG"), QStringLiteral("Its arguments as JSON values (a bare word is a text); everything after MEMBER is an argument, -5 too."), QStringLiteral("[ARG...]"));
    // "-5" may be an argument, and every word after MEMBER is an argument, even one spelled like
    // an option.
    args.setDashPositionals(true);
    args.setOptionsEndAtPositional(true);
    args.parse();
    QString dbFile, password, script, member;
    QStringList answers;
    QJsonArray callArgs;
    std::unique_ptr<ClassCalls> cls;
    // Options are handled in typed order, so --locale takes effect at once. --class must come
    // before the options it owns, because takeOption is asked only once cls exists.
    while (!args.atEnd()) {
        const QString a = args.take();
        if (!args.isOption()) {
            // The first positional is the member; every later one is a JSON argument.
            if (member.isEmpty())
                member = a;
            else
                callArgs.append(parseArgument(a));
        } else if (a == QLatin1String("--locale")) {
            applyLocale(args.value(a));
        } else if (a == QLatin1String("--db")) {
            dbFile = args.value(a);
        } else if (a == QLatin1String("--password")) {
            password = args.value(a);
        } else if (a == QLatin1String("--answer")) {
            answers << args.value(a);
        } else if (a == QLatin1String("--script")) {
            script = args.value(a);
        } else if (a == QLatin1String("--class")) {
            const QString name = args.value(a);
            cls = makeClassCalls(name);
            if (!cls)
                throw UsageError(QStringLiteral("unknown class: %1").arg(name));
        } else if (cls && cls->takeOption(a, args)) {
            continue;
        } else if (takeFilesOption(a, args)) {
            continue;
        } else if (a == QLatin1String("--archives") || a == QLatin1String("--png")) {
            throw UsageError(QStringLiteral("%1 needs --class LxDitte before it").arg(a));
        } else {
            throw UsageError(QStringLiteral("unknown option: %1").arg(a));
        }
    }
    // Exactly one of MEMBER and --script is needed: both or neither is a usage error.
    if (member.isEmpty() == script.isEmpty())
        throw UsageError(QStringLiteral("expects MEMBER [ARG...] or --script FILE"));

    RecordingConsole boxes;
    // Answers are checked and queued in order before any call, into the console nested inside the
    // recording one.
    for (const QString &a : std::as_const(answers)) {
        const auto answer = lx::host::parseAnswer(a);
        if (!answer)
            throw UsageError(QStringLiteral("unknown answer: %1").arg(a));
        boxes.console.console.addAnswer(*answer);
    }
    lx::host::MemoryEventLog log;
    // The process-wide services point at locals. Restore is declared after them and destroyed
    // before them, so it clears the widgets and unhooks both services before boxes and log go
    // away.
    lx::host::setMessageService(&boxes);
    lx::host::setEventLog(&log);
    struct Restore
    {
        ~Restore()
        {
            clearWidgets();
            lx::host::setMessageService(nullptr);
            lx::host::setEventLog(nullptr);
        }
    } restore;
    FilesSession filesSession;

    Session session;
    if (cls) {
        // The class is started before the database is opened and before any call.
        cls->start();
        session.cls = cls.get();
    }
    if (!dbFile.isEmpty()) {
        try {
            // Opened from workspace 0, with any password appended as a PWD connect attribute. A
            // failure prints one JSON error object and returns 1 without making any call.
            auto ws = lx::db::Engine::instance().Workspaces(Variant(std::int32_t{0}));
            session.db = ws->OpenDatabase(dbFile, false, false,
                                          password.isEmpty() ? QString() : QStringLiteral(";") + lx::db::connectAttribute(QStringLiteral("PWD"), password));
        } catch (const lx::Error &e) {
            printJson(QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("number"), e.Number()},
                                                                        {QStringLiteral("source"), e.Source()},
                                                                        {QStringLiteral("description"), e.Description()}}}});
            return 1;
        }
    }
    int exitCode = 0;
    if (!member.isEmpty()) {
        // A single call prints one line and returns its status.
        printJson(runCall(session, member, callArgs, boxes, log, exitCode));
        return exitCode;
    }
    QFile f(script);
    if (!f.open(QIODevice::ReadOnly))
        throw UsageError(QStringLiteral("cannot read the script: %1").arg(script));
    // Read whole and split on line ends here: one pass over the bytes, however long a line is.
    QByteArray text = f.readAll();
    // A UTF-8 byte order mark is dropped, so the first line still parses as JSON.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    int lineNo = 0;
    for (qsizetype from = 0; from < text.size();) {
        // Lines are split on \n only; trimmed() below removes a trailing \r, so CRLF scripts work
        // too.
        qsizetype end = text.indexOf('\n', from);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.mid(from, end - from).trimmed();
        from = end + 1;
        // Every line is counted, blank and comment ones included, so error messages give the
        // file's own line number.
        ++lineNo;
        // Blank lines and lines starting with # are skipped.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // One call per line: a JSON array ["Member", arg, ...].
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
        // A malformed line stops the script with a usage error; lines already run have printed
        // their output.
        if (err.error != QJsonParseError::NoError || !doc.isArray() || doc.array().isEmpty() || !doc.array().at(0).isString())
            throw UsageError(QStringLiteral("script line %1: expects [\"Member\", arg, ...]").arg(lineNo));
        QJsonArray lineArgs = doc.array();
        const QString name = lineArgs.takeAt(0).toString();
        // Every line shares the session, the answer queue and the log, so state one call leaves,
        // such as a title or an open recordset, is seen by the next.
        printJson(runCall(session, name, lineArgs, boxes, log, exitCode));
    }
    // Status 1 when any line's call raised an lx error, otherwise 0.
    return exitCode;
}

} // namespace lxkit
