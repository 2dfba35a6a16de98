// lxkit chart SPEC.json -o OUT.png: builds a chart from a JSON description (properties, series,
// free grid values and labels, keys, autoscales), redraws it and writes the picture, and on
// request a JSON report of the result and the saved properties.
#include "cli.h"

#include "chart/chartproperties.h"
#include "chart/ulxgrafico.h"
#include "platform/core/error.h"
#include "platform/gfx/picturebox.h"
#include "platform/gfx/surface.h"
#include "platform/host/messages.h"
#include "platform/host/propertybag.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace lxkit {

namespace {

using LxChart::PropertyForm;

// Names a JSON value's type for error messages. Null and Undefined both fall to the default
// branch, so a key that is missing (which QJsonObject::value returns as Undefined) is reported as
// "null".
QString describe(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    default: return QStringLiteral("null");
    }
}

// Every type check ends here when a value has the wrong type, giving messages such as "width
// expects a number, not a text". Because it is noreturn, callers need no return statement after
// the call.
[[noreturn]] void expected(const QString &what, const QString &kind, const QJsonValue &v)
{
    throw UsageError(QStringLiteral("%1 expects %2, not %3").arg(what, kind, describe(v)));
}

// number, boolean, text and array each accept exactly one JSON type and otherwise throw through
// expected, naming the key path passed as what.
double number(const QString &what, const QJsonValue &v)
{
    if (!v.isDouble())
        expected(what, QStringLiteral("a number"), v);
    return v.toDouble();
}

// Accepts only integral doubles inside the inclusive range [low, high]. With the 16-bit range
// -32768..32767, 3 passes, 3.5 fails the trunc test and 40000 fails the range test. The bounds are
// printed without decimals in the message.
double whole(const QString &what, const QJsonValue &v, double low, double high)
{
    const double d = number(what, v);
    if (d != std::trunc(d) || d < low || d > high)
        throw UsageError(QStringLiteral("%1 expects a whole number from %2 to %3")
                             .arg(what, QString::number(low, 'f', 0), QString::number(high, 'f', 0)));
    return d;
}

bool boolean(const QString &what, const QJsonValue &v)
{
    if (!v.isBool())
        expected(what, QStringLiteral("true or false"), v);
    return v.toBool();
}

QString text(const QString &what, const QJsonValue &v)
{
    if (!v.isString())
        expected(what, QStringLiteral("a text"), v);
    return v.toString();
}

QJsonArray array(const QString &what, const QJsonValue &v)
{
    if (!v.isArray())
        expected(what, QStringLiteral("an array"), v);
    return v.toArray();
}

// Colours may be given as signed or unsigned 32-bit values: the accepted range runs from -2^31 to
// 2^32-1. A negative value is wrapped by adding 2^32, so -1 becomes 4294967295 and -16777216
// becomes 4278190080, while 255 stays 255.
quint32 color(const QString &what, const QJsonValue &v)
{
    const double d = whole(what, v, -2147483648.0, 4294967295.0);
    return d < 0 ? quint32(std::int64_t(d) + 4294967296LL) : quint32(d);
}

// A JSON value as the variant a property of the given form takes.
lx::Variant propertyValue(const QString &name, PropertyForm form, const QJsonValue &v)
{
    // Each form gets its own range check before it becomes a variant: Integer is limited to 16
    // bits and Long to 32 bits. A colour is stored as the double of its unsigned 32-bit value.
    switch (form) {
    case PropertyForm::Boolean: return lx::Variant(boolean(name, v));
    case PropertyForm::Integer: return lx::Variant(std::int16_t(whole(name, v, -32768, 32767)));
    case PropertyForm::Long: return lx::Variant(std::int32_t(whole(name, v, -2147483648.0, 2147483647.0)));
    case PropertyForm::Single: return lx::Variant(number(name, v));
    case PropertyForm::Text: return lx::Variant(text(name, v));
    case PropertyForm::Color: return lx::Variant(double(color(name, v)));
    }
    // Reached for a form value not handled above, and yields an empty variant.
    return {};
}

// Converts a property read back from the chart into JSON for the report. Integer and Long share
// the long reading. A colour is reported as its unsigned 32-bit value, so a long of -1 appears as
// 4294967295.
QJsonValue propertyJson(PropertyForm form, const lx::Variant &v)
{
    switch (form) {
    case PropertyForm::Boolean: return v.toBool();
    case PropertyForm::Integer:
    case PropertyForm::Long: return double(v.toLong());
    case PropertyForm::Single: return double(v.toSingle());
    case PropertyForm::Text: return v.toString();
    case PropertyForm::Color: return double(quint32(v.toLong()));
    }
    return {};
}

using SerieSetter = std::function<void(LxChart::clsDataSerie &, const QString &, const QJsonValue &)>;

// Maps each series attribute name to a setter that checks and converts the JSON value and then
// calls the series. cmdChart matches SPEC keys against these names case-insensitively. The static
// table is built once, on the first call; thicknesses, sizes and half widths are range-checked as
// 32-bit, DataStyle as 16-bit.
const QList<std::pair<QString, SerieSetter>> &serieAttributes()
{
    using S = LxChart::clsDataSerie;
    static const QList<std::pair<QString, SerieSetter>> table = {
        {QStringLiteral("Visible"), [](S &s, const QString &n, const QJsonValue &v) { s.setVisible(boolean(n, v)); }},
        {QStringLiteral("Histogram"), [](S &s, const QString &n, const QJsonValue &v) { s.setHistogram(boolean(n, v)); }},
        {QStringLiteral("YBaseHist"), [](S &s, const QString &n, const QJsonValue &v) { s.setYBaseHist(float(number(n, v))); }},
        {QStringLiteral("HistAutoFit"), [](S &s, const QString &n, const QJsonValue &v) { s.setHistAutoFit(boolean(n, v)); }},
        {QStringLiteral("HalfHistWidth"), [](S &s, const QString &n, const QJsonValue &v) { s.setHalfHistWidth(std::int32_t(whole(n, v, -2147483648.0, 2147483647.0))); }},
        {QStringLiteral("HistRatioWidth"), [](S &s, const QString &n, const QJsonValue &v) { s.setHistRatioWidth(float(number(n, v))); }},
        {QStringLiteral("DataColor"), [](S &s, const QString &n, const QJsonValue &v) { s.setDataColor(color(n, v)); }},
        {QStringLiteral("DataThickness"), [](S &s, const QString &n, const QJsonValue &v) { s.setDataThickness(std::int32_t(whole(n, v, -2147483648.0, 2147483647.0))); }},
        {QStringLiteral("DataStyle"), [](S &s, const QString &n, const QJsonValue &v) { s.setDataStyle(std::int16_t(whole(n, v, -32768, 32767))); }},
        {QStringLiteral("MarkersOn"), [](S &s, const QString &n, const QJsonValue &v) { s.setMarkersOn(boolean(n, v)); }},
        {QStringLiteral("MarkersStyle"), [](S &s, const QString &n, const QJsonValue &v) { s.setMarkersStyle(LxChart::emkMarkerStyle(whole(n, v, -2147483648.0, 2147483647.0))); }},
        {QStringLiteral("MarkersSize"), [](S &s, const QString &n, const QJsonValue &v) { s.setMarkersSize(std::int32_t(whole(n, v, -2147483648.0, 2147483647.0))); }},
        {QStringLiteral("MarkersFill"), [](S &s, const QString &n, const QJsonValue &v) { s.setMarkersFill(boolean(n, v)); }},
        {QStringLiteral("FilledUnderY"), [](S &s, const QString &n, const QJsonValue &v) { s.setFilledUnderY(boolean(n, v)); }},
        {QStringLiteral("FillColorUnderY"), [](S &s, const QString &n, const QJsonValue &v) { s.setFillColorUnderY(color(n, v)); }},
        {QStringLiteral("LegendText"), [](S &s, const QString &n, const QJsonValue &v) { s.setLegendText(text(n, v)); }},
        {QStringLiteral("LegendTextVisible"), [](S &s, const QString &n, const QJsonValue &v) { s.setLegendTextVisible(boolean(n, v)); }},
    };
    return table;
}

// The nodes of one series: [[x, y, marker], ...] with the marker flag optional (false), read
// straight into the series' nodes: one pass, no intermediate table, the message of a bad node
// composed only when there is one.
QList<LxChart::tNodePoint> nodeList(const QString &what, const QJsonValue &v)
{
    const QJsonArray rows = array(what, v);
    // An empty data array is refused rather than adding a series with no nodes.
    if (rows.isEmpty())
        throw UsageError(QStringLiteral("%1 has no nodes").arg(what));
    QList<LxChart::tNodePoint> nodes;
    nodes.reserve(rows.size());
    const auto node = [&](qsizetype i) { return what + u'[' + QString::number(i) + u']'; };
    const auto coordinate = [&](qsizetype i, const QJsonValue &c) {
        if (!c.isDouble())
            expected(node(i), QStringLiteral("a number"), c);
        return c.toDouble();
    };
    qsizetype i = 0;
    for (const QJsonValue &row : rows) {
        if (!row.isArray())
            expected(node(i), QStringLiteral("an array"), row);
        const QJsonArray r = row.toArray();
        // Each row must be [x, y] or [x, y, marker]; a row such as [1] or [1, 2, true, 4] is
        // rejected together with its index, e.g. "series[0].data[3]".
        if (r.size() < 2 || r.size() > 3)
            throw UsageError(QStringLiteral("%1 expects [x, y] or [x, y, marker]").arg(node(i)));
        LxChart::tNodePoint p;
        p.sngX = coordinate(i, r.at(0));
        p.sngY = coordinate(i, r.at(1));
        // The marker flag is false for a two-element row. With three elements it takes a boolean
        // as is, or any number as nonzero-means-true: [1, 2, 0] hides the marker, [1, 2, 3] shows
        // it, and [1, 2, "x"] fails the number check.
        p.blnVisibleMarker = r.size() == 3 && (r.at(2).isBool() ? r.at(2).toBool() : coordinate(i, r.at(2)) != 0);
        nodes.append(p);
        ++i;
    }
    return nodes;
}

// Converts a JSON array of numbers into a list variant for the free grid setters. An empty array
// gives an empty list, and a bad element is reported under the list's name without its index.
lx::Variant numberList(const QString &what, const QJsonValue &v)
{
    std::vector<lx::Variant> out;
    for (const QJsonValue &e : array(what, v))
        out.push_back(lx::Variant(number(what, e)));
    return lx::Variant::list(std::move(out));
}

// The text counterpart of numberList, used for the user axis labels; each element must be a
// string.
lx::Variant textList(const QString &what, const QJsonValue &v)
{
    std::vector<lx::Variant> out;
    for (const QJsonValue &e : array(what, v))
        out.push_back(lx::Variant(text(what, e)));
    return lx::Variant::list(std::move(out));
}

// Reads and parses SPEC, which must be a single JSON object. An unreadable file, a parse error
// (reported with its byte offset) or a top-level array or scalar all become usage errors.
QJsonObject readChartJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw UsageError(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw UsageError(QStringLiteral("%1 is not valid JSON at offset %2: %3")
                             .arg(path, QString::number(error.offset), error.errorString()));
    if (!doc.isObject())
        throw UsageError(QStringLiteral("%1 must hold a JSON object").arg(path));
    return doc.object();
}

// Rejects the first key not in known. The comparison is exact and case-sensitive, unlike the
// case-insensitive matching used for chart properties and series attributes.
void checkKeys(const QJsonObject &o, const QStringList &known, const QString &where)
{
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!known.contains(it.key()))
            throw UsageError(QStringLiteral("unknown key in %1: %2").arg(where, it.key()));
}

// One free-drawing call of the SPEC's "trace" list: {"op": name, parameter: value, ...} with the
// method's parameter names; parameters with a default may be left out.
enum class ArgKind { Single, Int16, Int32, Colour, Bool, Text, Vertices };
// Describes one parameter of a trace method: its JSON key, how its value is checked, and the
// default used when it is left out.
struct TraceArg
{
    const char *name;
    ArgKind kind;
    std::optional<double> def;   // none: required (texts default to empty)
    // Set for parameters that must be present; a required parameter never reads def, because its
    // absence throws first.
    bool required = false;
};
using TraceCall = std::function<void(LxChart::ulxGrafico &)>;

TraceCall traceCall(const QString &where, const QJsonObject &o)
{
    // The order within each list is the method's parameter order, and the index helpers at the end
    // depend on it, so reordering or inserting parameters here means changing those indices too.
    static const QList<std::pair<QString, QList<TraceArg>>> ops = {
        {QStringLiteral("TraceLine"),
         {{"vsngX1", ArgKind::Single, {}, true}, {"vsngY1", ArgKind::Single, {}, true},
          {"vsngX2", ArgKind::Single, {}, true}, {"vsngY2", ArgKind::Single, {}, true},
          {"vlngColor", ArgKind::Colour, {}, true}, {"vintThickness", ArgKind::Int16, 1.0},
          {"vintStyle", ArgKind::Int16, 0.0}}},
        {QStringLiteral("TraceCircle"),
         {{"vsngXCenter", ArgKind::Single, {}, true}, {"vsngYCenter", ArgKind::Single, {}, true},
          {"vlngRadiusPic", ArgKind::Int32, {}, true}, {"vlngColor", ArgKind::Colour, {}, true},
          {"vintThickness", ArgKind::Int16, 1.0}, {"vintStyle", ArgKind::Int16, 0.0},
          {"vblnFilled", ArgKind::Bool, 0.0}, {"vlngFillColor", ArgKind::Colour, 0.0}}},
        {QStringLiteral("TracePolygon"),
         {{"rudtVert", ArgKind::Vertices, {}, true}, {"vintThickness", ArgKind::Int16, 1.0},
          {"vintStyle", ArgKind::Int16, 0.0}, {"vblnFilled", ArgKind::Bool, 0.0},
          {"vlngFillColor", ArgKind::Colour, 0.0}}},
        {QStringLiteral("TraceText"),
         {{"vstrText", ArgKind::Text, {}, true}, {"vsngX", ArgKind::Single, {}, true},
          {"vsngY", ArgKind::Single, {}, true}, {"vsngAngle", ArgKind::Single, 0.0},
          {"vlngColor", ArgKind::Colour, 0.0}, {"vintSize", ArgKind::Int16, 10.0},
          {"vstrFont", ArgKind::Text, {}}, {"vintAlignText", ArgKind::Int16, 4.0},
          {"vblnFramed", ArgKind::Bool, 0.0}, {"vlngFrameColor", ArgKind::Colour, 0.0},
          {"vintFrameThickness", ArgKind::Int16, 1.0}, {"vblnFrameFilled", ArgKind::Bool, 0.0},
          {"vlngFrameFillColor", ArgKind::Colour, 0.0}}},
    };
    // op must be a text; an absent op fails with "trace[0].op expects a text, not null".
    const QString op = text(where + QStringLiteral(".op"), o.value(QStringLiteral("op")));
    const auto found = std::find_if(ops.begin(), ops.end(), [&](const auto &e) { return e.first == op; });
    if (found == ops.end())
        throw UsageError(QStringLiteral("%1.op: unknown method %2").arg(where, op));
    // The allowed keys are "op" plus the chosen method's parameter names, so a parameter that
    // belongs only to another method is reported as unknown.
    QStringList known{QStringLiteral("op")};
    for (const TraceArg &a : found->second)
        known << QString::fromLatin1(a.name);
    checkKeys(o, known, where);

    // Only numeric and boolean parameters go into n, so positions in n skip texts and vertices.
    // For TraceText, vstrText and vstrFont go to texts, so vsngX is n[0], vsngY n[1], and so on up
    // to vlngFrameFillColor at n[10]. For TracePolygon, vintThickness is n[0].
    QList<double> n;          // numbers and booleans, in parameter order
    QStringList texts;
    lx::Variant vertices;
    for (const TraceArg &a : found->second) {
        const QString name = QString::fromLatin1(a.name);
        const QString what = where + u'.' + name;
        const bool given = o.contains(name);
        if (!given && a.required)
            throw UsageError(QStringLiteral("%1 is missing").arg(what));
        const QJsonValue v = o.value(name);
        switch (a.kind) {
        case ArgKind::Single: n << (given ? number(what, v) : *a.def); break;
        // Defaults are stored as doubles and pass through the same list, so an omitted
        // vintThickness adds 1.0 exactly as a given value would.
        case ArgKind::Int16: n << (given ? whole(what, v, -32768, 32767) : *a.def); break;
        case ArgKind::Int32: n << (given ? whole(what, v, -2147483648.0, 2147483647.0) : *a.def); break;
        case ArgKind::Colour: n << (given ? double(color(what, v)) : *a.def); break;
        case ArgKind::Bool: n << (given ? double(boolean(what, v)) : *a.def); break;
        // A missing text such as vstrFont becomes an empty string. texts keeps parameter order, so
        // for TraceText vstrText is texts[0] and vstrFont is texts[1].
        case ArgKind::Text: texts << (given ? text(what, v) : QString()); break;
        case ArgKind::Vertices: {
            const QJsonArray list = array(what, v);
            if (list.isEmpty())
                throw UsageError(QStringLiteral("%1 expects [[x, y], ...]").arg(what));
            // The vertex array has two rows and one column per vertex: row 0 holds x and row 1
            // holds y. For [[0, 0], [10, 5]] the bounds are 0..1 by 0..1, with element (0,1) = 10
            // and element (1,1) = 5.
            vertices = lx::Variant::array(lx::vbVariant, {{0, 1}, {0, int(list.size()) - 1}});
            for (int i = 0; i < list.size(); ++i) {
                const QJsonArray xy = array(what, list.at(i));
                if (xy.size() != 2)
                    throw UsageError(QStringLiteral("%1 expects [[x, y], ...]").arg(what));
                vertices.setAt({0, i}, lx::Variant(number(what, xy.at(0))));
                vertices.setAt({1, i}, lx::Variant(number(what, xy.at(1))));
            }
            break;
        }
        }
    }
    // The helpers capture n by value, and the returned closures copy them together with texts and
    // vertices, so the calls stay usable after this function's locals are gone.
    const auto f = [n](int i) { return float(n.at(i)); };
    const auto i16 = [n](int i) { return std::int16_t(n.at(i)); };
    const auto u32 = [n](int i) { return quint32(n.at(i)); };
    const auto b = [n](int i) { return n.at(i) != 0.0; };
    if (op == QLatin1String("TraceLine"))
        return [=](LxChart::ulxGrafico &c) { c.TraceLine(f(0), f(1), f(2), f(3), u32(4), i16(5), i16(6)); };
    if (op == QLatin1String("TraceCircle"))
        return [=](LxChart::ulxGrafico &c) {
            // The third numeric value is converted to 32 bits, matching its Int32 range check,
            // unlike the 16-bit thickness and style.
            c.TraceCircle(f(0), f(1), std::int32_t(n.at(2)), u32(3), i16(4), i16(5), b(6), u32(7));
        };
    if (op == QLatin1String("TracePolygon"))
        return [=](LxChart::ulxGrafico &c) { c.TracePolygon(vertices, i16(0), i16(1), b(2), u32(3)); };
    // Any op reaching here is TraceText, the only other name in the table that find_if could have
    // matched.
    return [=](LxChart::ulxGrafico &c) {
        c.TraceText(texts.at(0), f(0), f(1), f(2), u32(3), i16(4), texts.at(1), i16(5), b(6), u32(7),
                    i16(8), b(9), u32(10));
    };
}

// One pointer action of the SPEC's "mouse" list, replayed on the chart's picture box.
struct MouseAction
{
    // The event type to replay: MouseMove, MouseButtonPress or MouseButtonDblClick.
    QEvent::Type type;
    QPoint at;
};

// Reads one entry such as {"press": [10, 20]}: an object with exactly one key naming the action,
// holding an [x, y] pair of whole numbers within the 16-bit range.
MouseAction mouseAction(const QString &where, const QJsonValue &v)
{
    if (!v.isObject() || v.toObject().size() != 1)
        expected(where, QStringLiteral("{\"move\"|\"press\"|\"dblclick\": [x, y]}"), v);
    const QJsonObject o = v.toObject();
    const QString kind = o.begin().key();
    // Move is the default and is kept only when the key is "move"; any other unknown key throws.
    QEvent::Type type = QEvent::MouseMove;
    if (kind == QLatin1String("press"))
        type = QEvent::MouseButtonPress;
    else if (kind == QLatin1String("dblclick"))
        type = QEvent::MouseButtonDblClick;
    else if (kind != QLatin1String("move"))
        throw UsageError(QStringLiteral("%1: unknown action %2").arg(where, kind));
    // The coordinates are later used as a position local to the picture box.
    const QJsonArray xy = array(where, o.begin().value());
    if (xy.size() != 2)
        throw UsageError(QStringLiteral("%1 expects [x, y]").arg(where));
    return {type, QPoint(int(whole(where, xy.at(0), -32768, 32767)), int(whole(where, xy.at(1), -32768, 32767)))};
}

// Delivers a synthetic left-button mouse event directly to the widget, with its global position
// computed by mapping the local point.
void sendMouse(QWidget *target, QEvent::Type type, QPoint at)
{
    // A move carries no button. A press or double click reports the left button both as the cause
    // and as held. A release reports the left button as the cause but no buttons held, as after a
    // real release.
    const bool withButton = type != QEvent::MouseMove;
    QMouseEvent e(type, QPointF(at), QPointF(target->mapToGlobal(at)),
                  withButton ? Qt::LeftButton : Qt::NoButton,
                  withButton && type != QEvent::MouseButtonRelease ? Qt::LeftButton : Qt::NoButton,
                  Qt::NoModifier);
    // sendEvent dispatches synchronously, so the chart's reaction, including any tooltip change,
    // is complete when this returns.
    QCoreApplication::sendEvent(target, &e);
}

} // namespace

// Parses the arguments, reads and checks all of SPEC, builds and redraws the chart, replays the
// pointer actions, then writes the PNG and, if asked, the saved properties and a report. It
// returns 0; every failure leaves by exception.
int cmdChart(Args &args)
{
    args.addOption({QStringLiteral("o")}, QStringLiteral("Writes the chart's picture to this PNG file."), QStringLiteral("OUT.png"));
    args.addOption({QStringLiteral("report")}, QStringLiteral("Writes the chart's state, events and traces as JSON to this file."), QStringLiteral("REPORT.json"));
    args.addOption({QStringLiteral("props-in")}, QStringLiteral("Reads the chart's saved properties from this file before SPEC is applied."), QStringLiteral("FILE"));
    args.addOption({QStringLiteral("props-out")}, QStringLiteral("Saves the chart's properties to this file."), QStringLiteral("FILE"));
    args.addPositional(QStringLiteral("SPEC.json"), QStringLiteral("The chart description: size, properties, series, autoscale, traces, mouse actions."));
    // The options are registered before parse; the loop then walks the arguments in order,
    // accepting at most one positional SPEC path.
    args.parse();
    QString chartPath, outPath, reportPath, propsIn, propsOut;
    while (!args.atEnd()) {
        const QString a = args.take();
        if (a == QLatin1String("-o"))
            outPath = args.value(a);
        else if (a == QLatin1String("--report"))
            reportPath = args.value(a);
        else if (a == QLatin1String("--props-in"))
            propsIn = args.value(a);
        else if (a == QLatin1String("--props-out"))
            propsOut = args.value(a);
        else if (args.isOption())
            throw UsageError(QStringLiteral("unknown option: %1").arg(a));
        else if (chartPath.isEmpty())
            chartPath = a;
        else
            throw UsageError(QStringLiteral("expects one SPEC file"));
    }
    // Both SPEC and -o are mandatory; --report, --props-in and --props-out are optional.
    if (chartPath.isEmpty())
        throw UsageError(QStringLiteral("expects SPEC.json"));
    if (outPath.isEmpty())
        throw UsageError(QStringLiteral("expects -o OUT.png"));

    QJsonObject chartJson = readChartJson(chartPath);
    checkKeys(chartJson, {QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("properties"),
                     QStringLiteral("series"), QStringLiteral("freeGridX"), QStringLiteral("freeGridY"),
                     QStringLiteral("userLabelsX"), QStringLiteral("userLabelsY"),
                     QStringLiteral("autoscale"), QStringLiteral("setKeys"), QStringLiteral("trace"),
                     QStringLiteral("mouse")},
              QStringLiteral("SPEC"));
    // Width and height are required, each a whole number from 1 to 32767; an absent one fails with
    // "width expects a number, not null".
    const int width = int(whole(QStringLiteral("width"), chartJson.value(QStringLiteral("width")), 1, 32767));
    const int height = int(whole(QStringLiteral("height"), chartJson.value(QStringLiteral("height")), 1, 32767));

    // Everything in SPEC is read before anything is applied, so that bad input changes nothing.
    QList<std::pair<LxChart::PropertyInfo, lx::Variant>> properties;
    if (chartJson.contains(QStringLiteral("properties"))) {
        const QJsonValue pv = chartJson.value(QStringLiteral("properties"));
        if (!pv.isObject())
            expected(QStringLiteral("properties"), QStringLiteral("an object"), pv);
        const QJsonObject given = pv.toObject();
        QStringList used;
        // The outer loop runs over the chart's property table, so accepted properties are applied
        // in table order rather than SPEC order. Names match case-insensitively, and a match on a
        // read-only property is refused.
        for (const LxChart::PropertyInfo &info : LxChart::chartProperties()) {
            for (auto it = given.begin(); it != given.end(); ++it) {
                if (it.key().compare(info.name, Qt::CaseInsensitive) != 0)
                    continue;
                if (!info.writable)
                    throw UsageError(QStringLiteral("property %1 is read-only").arg(info.name));
                properties.append({info, propertyValue(info.name, info.form, it.value())});
                used << it.key();
            }
        }
        // Any SPEC key that matched no property is reported once all matches are collected.
        for (auto it = given.begin(); it != given.end(); ++it)
            if (!used.contains(it.key()))
                throw UsageError(QStringLiteral("unknown property: %1").arg(it.key()));
    }
    // A series held until the chart exists. names runs parallel to attributes and pairs the
    // canonical attribute name with the series position for messages, e.g. "series[1].DataColor".
    struct Serie
    {
        QList<LxChart::tNodePoint> nodes;
        QList<std::pair<SerieSetter, QJsonValue>> attributes;
        QStringList names;
    };
    QList<Serie> series;
    // seriesJson is kept in a variable so that it can be emptied below together with the rest of
    // the document.
    QJsonArray seriesJson = chartJson.contains(QStringLiteral("series"))
                                      ? array(QStringLiteral("series"), chartJson.value(QStringLiteral("series")))
                                      : QJsonArray();
    for (int i = 0; i < seriesJson.size(); ++i) {
        const QString where = QStringLiteral("series[%1]").arg(i);
        if (!seriesJson.at(i).isObject())
            expected(where, QStringLiteral("an object"), seriesJson.at(i));
        const QJsonObject o = seriesJson.at(i).toObject();
        // data is the one required key of a series; every other key must name an attribute from
        // serieAttributes.
        if (!o.contains(QStringLiteral("data")))
            throw UsageError(QStringLiteral("%1 has no data").arg(where));
        Serie s;
        s.nodes = nodeList(where + QStringLiteral(".data"), o.value(QStringLiteral("data")));
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() == QLatin1String("data"))
                continue;
            bool known = false;
            for (const auto &[name, set] : serieAttributes()) {
                if (name.compare(it.key(), Qt::CaseInsensitive) == 0) {
                    // The attribute value is kept as JSON; its setter checks and converts it only
                    // when it is applied to the added series.
                    s.attributes.append({set, it.value()});
                    s.names << where + QLatin1Char('.') + name;
                    known = true;
                }
            }
            if (!known)
                throw UsageError(QStringLiteral("unknown attribute in %1: %2").arg(where, it.key()));
        }
        series.append(s);
    }
    // One autoscale request. allSeries and allExtent default to false and mode defaults to 0 when
    // they are left out.
    struct Scale
    {
        bool y;
        bool allSeries;
        bool allExtent;
        std::int16_t mode;
    };
    QList<Scale> scales;
    if (chartJson.contains(QStringLiteral("autoscale"))) {
        const QJsonArray list = array(QStringLiteral("autoscale"), chartJson.value(QStringLiteral("autoscale")));
        for (int i = 0; i < list.size(); ++i) {
            const QString where = QStringLiteral("autoscale[%1]").arg(i);
            if (!list.at(i).isObject())
                expected(where, QStringLiteral("an object"), list.at(i));
            const QJsonObject o = list.at(i).toObject();
            checkKeys(o, {QStringLiteral("axis"), QStringLiteral("allSeries"), QStringLiteral("allExtent"), QStringLiteral("mode")}, where);
            const QString axis = text(where + QStringLiteral(".axis"), o.value(QStringLiteral("axis")));
            // The axis name is matched exactly, so "x" is rejected.
            if (axis != QLatin1String("X") && axis != QLatin1String("Y"))
                throw UsageError(QStringLiteral("%1.axis expects \"X\" or \"Y\"").arg(where));
            scales.append({axis == QLatin1String("Y"),
                           o.contains(QStringLiteral("allSeries")) && boolean(where + QStringLiteral(".allSeries"), o.value(QStringLiteral("allSeries"))),
                           o.contains(QStringLiteral("allExtent")) && boolean(where + QStringLiteral(".allExtent"), o.value(QStringLiteral("allExtent"))),
                           std::int16_t(o.contains(QStringLiteral("mode")) ? whole(where + QStringLiteral(".mode"), o.value(QStringLiteral("mode")), -32768, 32767) : 0)});
        }
    }
    // setKeys holds [index, key] pairs such as [[1, "temp"], [2, "rain"]]. The index is
    // range-checked as a 32-bit integer and the key must be a text.
    QList<std::pair<std::int32_t, QString>> keys;
    if (chartJson.contains(QStringLiteral("setKeys"))) {
        for (const QJsonValue &k : array(QStringLiteral("setKeys"), chartJson.value(QStringLiteral("setKeys")))) {
            const QJsonArray pair = array(QStringLiteral("setKeys"), k);
            if (pair.size() != 2)
                throw UsageError(QStringLiteral("setKeys expects [index, key] pairs"));
            keys.append({std::int32_t(whole(QStringLiteral("setKeys index"), pair.at(0), -2147483648.0, 2147483647.0)),
                         text(QStringLiteral("setKeys key"), pair.at(1))});
        }
    }
    // Returns nullopt for an absent key so the matching setter is not called at all, whereas an
    // empty array still reaches the setter as an empty list.
    const auto optionalList = [&](const char *name, bool texts) -> std::optional<lx::Variant> {
        const QString key = QString::fromLatin1(name);
        if (!chartJson.contains(key))
            return std::nullopt;
        return texts ? textList(key, chartJson.value(key)) : numberList(key, chartJson.value(key));
    };
    const std::optional<lx::Variant> freeX = optionalList("freeGridX", false);
    const std::optional<lx::Variant> freeY = optionalList("freeGridY", false);
    const std::optional<lx::Variant> labelsX = optionalList("userLabelsX", true);
    const std::optional<lx::Variant> labelsY = optionalList("userLabelsY", true);
    // The trace entries are turned into closures now and called only after Redraw.
    QList<TraceCall> traces;
    if (chartJson.contains(QStringLiteral("trace"))) {
        const QJsonArray list = array(QStringLiteral("trace"), chartJson.value(QStringLiteral("trace")));
        for (int i = 0; i < list.size(); ++i) {
            const QString where = QStringLiteral("trace[%1]").arg(i);
            if (!list.at(i).isObject())
                expected(where, QStringLiteral("an object"), list.at(i));
            traces.append(traceCall(where, list.at(i).toObject()));
        }
    }
    QList<MouseAction> actions;
    if (chartJson.contains(QStringLiteral("mouse"))) {
        const QJsonArray list = array(QStringLiteral("mouse"), chartJson.value(QStringLiteral("mouse")));
        for (int i = 0; i < list.size(); ++i)
            actions.append(mouseAction(QStringLiteral("mouse[%1]").arg(i), list.at(i)));
    }

    // Everything is read: the parsed document is let go before the chart is built.
    seriesJson = QJsonArray();
    chartJson = QJsonObject();

    // Duplicate-key boxes go to standard error and take their default button.
    lx::host::ConsoleMessageService boxes;
    // setMessageService returns the previous service. Restore puts it back in its destructor, so
    // the console service is removed again even when an exception leaves cmdChart.
    lx::host::MessageService *previous = lx::host::setMessageService(&boxes);
    struct Restore
    {
        lx::host::MessageService *service;
        ~Restore() { lx::host::setMessageService(service); }
    } restore{previous};

    // Build order: size, saved properties from --props-in, then the SPEC properties, which
    // override them, then grids and labels, series with their attributes, keys, autoscales, and
    // finally Redraw.
    LxChart::ulxGrafico chart;
    chart.resize(width, height);
    if (!propsIn.isEmpty()) {
        lx::host::FilePropertyBag bag(propsIn);
        // A failed load rethrows the bag's own error rather than a usage error.
        if (!bag.load())
            throw *bag.lastError();
        chart.ReadProperties(bag);
    }
    for (const auto &[info, value] : std::as_const(properties))
        LxChart::setChartProperty(chart, info.name, value);
    if (freeX)
        chart.SetValuesXGrid(*freeX);
    if (freeY)
        chart.SetValuesYGrid(*freeY);
    if (labelsX)
        chart.SetUserLabelGridX(*labelsX);
    if (labelsY)
        chart.SetUserLabelGridY(*labelsY);
    for (const Serie &s : std::as_const(series)) {
        chart.AddDataSerie(s.nodes);
        // The series just added is fetched at index DataSeriesCount(), since indices run from 1,
        // as in the report loop below; the third series added is therefore Series(3).
        const LxChart::DataSeriePtr added = chart.Series(std::int16_t(chart.DataSeriesCount()));
        // Applies each stored setter with its message label and JSON value, in SPEC key order.
        for (qsizetype i = 0; i < s.attributes.size(); ++i)
            s.attributes[i].first(*added, s.names[i], s.attributes[i].second);
    }
    for (const auto &[index, key] : std::as_const(keys))
        chart.SetKey(lx::Variant(index), key);
    for (const Scale &sc : std::as_const(scales)) {
        if (sc.y)
            chart.SetAutoScaleY(sc.allSeries, sc.allExtent, sc.mode);
        else
            chart.SetAutoScaleX(sc.allSeries, sc.allExtent, sc.mode);
    }
    // The traces run after Redraw, on the redrawn chart.
    chart.Redraw();
    for (const TraceCall &call : std::as_const(traces))
        call(chart);

    // The pointer replayed on the picture box, with what each move left behind.
    QJsonArray selections, moves;
    int moveEvents = 0, dblClicks = 0;
    // The handlers are connected only after building and tracing, with the chart as context, so
    // events raised while the chart was built are not counted.
    QObject::connect(&chart, &LxChart::ulxGrafico::OnSerieSelect, &chart,
                     [&](qint32 &serie) { selections.append(serie); });
    QObject::connect(&chart, &LxChart::ulxGrafico::MouseMove, &chart, [&] { ++moveEvents; });
    QObject::connect(&chart, &LxChart::ulxGrafico::DblClick, &chart, [&] { ++dblClicks; });
    QWidget *box = chart.PictureBox();
    // The tooltip is the chart's child widget named "toolTip"; its visibility, text and geometry
    // are recorded after each move.
    const auto *tip = chart.findChild<QPlainTextEdit *>(QStringLiteral("toolTip"));
    for (const MouseAction &a : std::as_const(actions)) {
        // A move records its point, the chart's CurrentX and CurrentY, and the tooltip state at
        // that moment.
        if (a.type == QEvent::MouseMove) {
            sendMouse(box, QEvent::MouseMove, a.at);
            const QRect g = tip->geometry();
            moves.append(QJsonObject{
                {QStringLiteral("at"), QJsonArray{a.at.x(), a.at.y()}},
                {QStringLiteral("CurrentX"), double(chart.CurrentX())},
                {QStringLiteral("CurrentY"), double(chart.CurrentY())},
                {QStringLiteral("toolTip"),
                 QJsonObject{{QStringLiteral("visible"), !tip->isHidden()},
                             {QStringLiteral("text"), tip->toPlainText()},
                             {QStringLiteral("left"), g.left()}, {QStringLiteral("top"), g.top()},
                             {QStringLiteral("width"), g.width()}, {QStringLiteral("height"), g.height()}}}});
            continue;
        }
        if (a.type == QEvent::MouseButtonDblClick) {
            // A double click as the window system delivers it: press, release, press, double click.
            sendMouse(box, QEvent::MouseButtonPress, a.at);
            sendMouse(box, QEvent::MouseButtonRelease, a.at);
            sendMouse(box, QEvent::MouseButtonPress, a.at);
        }
        // For a press this sends the press and then a release. For a double click it completes the
        // press, release, press sequence with the double click itself and a final release.
        sendMouse(box, a.type, a.at);
        sendMouse(box, QEvent::MouseButtonRelease, a.at);
    }

    // The PNG is written after the pointer replay, so it shows whatever the actions changed.
    writePngFile(chart.hdc()->image(), outPath);

    if (!propsOut.isEmpty()) {
        lx::host::FilePropertyBag bag(propsOut);
        // The properties are saved after the PNG is written; a failed save rethrows the bag's own
        // error.
        chart.WriteProperties(bag);
        if (!bag.save())
            throw *bag.lastError();
    }
    if (!reportPath.isEmpty()) {
        // The report gives the plot rectangle and the scale and grid validity flags from the
        // chart's current state.
        const LxChart::ChartScale &sc = chart.scale();
        QJsonObject report;
        report.insert(QStringLiteral("plot"), QJsonObject{{QStringLiteral("left"), sc.plot.Left},
                                                          {QStringLiteral("top"), sc.plot.Top},
                                                          {QStringLiteral("right"), sc.plot.Right},
                                                          {QStringLiteral("bottom"), sc.plot.Bottom}});
        report.insert(QStringLiteral("scaleValid"), sc.valid);
        report.insert(QStringLiteral("gridValid"), chart.gridValid());
        QJsonObject props;
        // Only readable properties are read back, each converted to JSON according to its form.
        for (const LxChart::PropertyInfo &info : LxChart::chartProperties())
            if (info.readable)
                props.insert(info.name, propertyJson(info.form, LxChart::getChartProperty(chart, info.name)));
        report.insert(QStringLiteral("properties"), props);
        QJsonArray list;
        // Series indices run from 1 to DataSeriesCount(). Each entry gives the series key and the
        // pixel points that GetData returns; the node list it also fills is not reported.
        for (std::int16_t i = 1; i <= chart.DataSeriesCount(); ++i) {
            const LxChart::DataSeriePtr s = chart.Series(i);
            QList<LxChart::tNodePoint> nodes;
            QList<LxChart::POINTAPI> pic;
            s->GetData(nodes, pic);
            QJsonArray points;
            for (const LxChart::POINTAPI &p : std::as_const(pic))
                points.append(QJsonArray{p.x, p.y});
            list.append(QJsonObject{{QStringLiteral("key"), s->Key()}, {QStringLiteral("points"), points}});
        }
        report.insert(QStringLiteral("series"), list);
        // The mouse section appears only when SPEC had mouse actions. It lists the selected series
        // in order, the MouseMove and DblClick counts, and the record of each move.
        if (!actions.isEmpty())
            report.insert(QStringLiteral("mouse"),
                          QJsonObject{{QStringLiteral("OnSerieSelect"), selections},
                                      {QStringLiteral("MouseMove"), moveEvents},
                                      {QStringLiteral("DblClick"), dblClicks},
                                      {QStringLiteral("moves"), moves}});
        // The report is written as indented JSON.
        writeOutputFile(reportPath, QJsonDocument(report).toJson(QJsonDocument::Indented));
    }
    // Reaching this point means every requested output was written.
    return 0;
}

} // namespace lxkit
