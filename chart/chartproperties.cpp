/*
 * Publishes the chart's properties by name through one table of entries, each holding a name, a
 * value form, whether it is saved, a default, and a getter and a setter. getChartProperty and
 * setChartProperty search the table without regard to case and raise numbered errors for an
 * unknown name or a missing accessor. WriteProperties and ReadProperties walk the same table in
 * its order to store and restore the saved entries in a property bag: singles are stored as text,
 * and colors as signed 32-bit values. chartProperties reports each entry's metadata in the same
 * order, with flags for whether a getter and a setter exist.
 */
#include "chart/chartproperties.h"

#include "chart/ulxgrafico.h"
#include "platform/core/error.h"
#include "platform/host/propertybag.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace LxChart {

using namespace Qt::StringLiterals;

namespace {

// Raised by setChartProperty when the entry has no setter.
constexpr int ReadOnlyProperty = 383;
// Raised by getChartProperty when the entry has no getter.
constexpr int WriteOnlyProperty = 394;
// Raised by entry() when no name matches, so both getChartProperty and setChartProperty raise it
// for an unknown name.
constexpr int NoSuchProperty = 438;

// Packs an unsigned color into the signed 32-bit variant that both the property table and the bag
// use.
lx::Variant colorVariant(quint32 color)
{
    // Values of 2^31 and above come out negative: for example, 0xFFFFFFFF becomes -1 and
    // 0x80000018 becomes a negative number. colorOf undoes this, so the round trip
    // colorOf(colorVariant(c)) == c holds for every quint32.
    return lx::Variant(std::int32_t(color));
}

// Reads a color from any variant that converts to a double, accepting both the signed form made by
// colorVariant and a plain unsigned value.
quint32 colorOf(const lx::Variant &v)
{
    // Going through double covers the whole range from -2^31 to 2^32 - 1 exactly, because a double
    // holds every integer in that range without loss.
    const double d = v.toDouble();
    // NaN, infinities, fractions such as 1.5, and anything outside the signed-or-unsigned 32-bit
    // span raise Overflow, so a setter never receives a truncated color.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -2147483648.0 || d > 4294967295.0)
        lx::raise(lx::err::Overflow, QStringLiteral("Colore non valido"));
    // Negative values are wrapped by adding 2^32. Worked through: -1 gives 4294967295, and
    // -2147483648 gives 2147483648. A non-negative value is converted directly.
    return d < 0 ? quint32(std::int64_t(d) + 4294967296LL) : quint32(d);
}

// A single as decimal text with a point, in the shortest form that reads back the same value.
QString singleText(float v)
{
    // The shortest form of a float needs far fewer than 32 characters, even with a sign and an
    // exponent.
    char buffer[32];
    // With no format argument, std::to_chars writes the shortest text that parses back to the same
    // float. It ignores the locale, so the decimal separator is always a point. For example, 0.1f
    // gives "0.1" rather than "0.100000001".
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminator, so the length comes from the end pointer it returns.
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

using Getter = lx::Variant (*)(const ulxGrafico &);
using Setter = void (*)(ulxGrafico &, const lx::Variant &);

// One row of the property table. A saved row must have both a getter and a setter, because
// WriteProperties and ReadProperties call them without checking for null. Every saved row in the
// table has both.
struct Entry
{
    // The public spelling. Lookups match it without regard to case, it is the key in the property
    // bag, and error messages quote it instead of the caller's spelling.
    QString name;
    // Chooses how readStored reads the value from the bag and whether storedForm turns it into
    // text.
    PropertyForm form;
    // Only rows with this flag are written by WriteProperties and read by ReadProperties.
    bool saved;
    // Empty for rows that are not saved. For saved rows it is the bag's fallback when reading and
    // the default passed alongside the value when writing.
    lx::Variant defaultValue;
    // Null makes the property write-only: getChartProperty raises WriteOnlyProperty, and
    // chartProperties reports no getter.
    Getter get;
    // Null makes the property read-only: setChartProperty raises ReadOnlyProperty. The CurrentX,
    // CurrentY, ControlWidth, ControlHeight, DataSeriesCount and CurrentDataSerie rows have none.
    Setter set;
};

// Builds the table once, on the first call, as a function-local static, and returns the same
// object every time after that.
const QList<Entry> &entries()
{
    // Row order is the order in which WriteProperties writes, ReadProperties applies the setters,
    // and chartProperties lists the entries. Moving a row changes all three. The getters widen or
    // narrow each value to match its form, for example std::int32_t for Long and std::int16_t for
    // GridStyle (Integer).
    static const QList<Entry> table = {
        {u"LogAxisX"_s, PropertyForm::Boolean, true, lx::Variant(false),
         [](const ulxGrafico &c) { return lx::Variant(c.LogAxisX()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLogAxisX(v.toBool()); }},
        {u"LogAxisY"_s, PropertyForm::Boolean, true, lx::Variant(false),
         [](const ulxGrafico &c) { return lx::Variant(c.LogAxisY()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLogAxisY(v.toBool()); }},
        {u"LeftBorder"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(60)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.LeftBorder())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLeftBorder(v.toLong()); }},
        {u"TopBorder"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(30)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.TopBorder())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setTopBorder(v.toLong()); }},
        {u"RightBorder"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(20)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.RightBorder())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setRightBorder(v.toLong()); }},
        {u"BottomBorder"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(60)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.BottomBorder())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setBottomBorder(v.toLong()); }},
        {u"StartX"_s, PropertyForm::Single, true, lx::Variant(float(0)),
         [](const ulxGrafico &c) { return lx::Variant(c.StartX()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setStartX(v.toSingle()); }},
        {u"EndX"_s, PropertyForm::Single, true, lx::Variant(float(10)),
         [](const ulxGrafico &c) { return lx::Variant(c.EndX()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setEndX(v.toSingle()); }},
        {u"StartY"_s, PropertyForm::Single, true, lx::Variant(float(0)),
         [](const ulxGrafico &c) { return lx::Variant(c.StartY()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setStartY(v.toSingle()); }},
        {u"EndY"_s, PropertyForm::Single, true, lx::Variant(float(0)),
         [](const ulxGrafico &c) { return lx::Variant(c.EndY()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setEndY(v.toSingle()); }},
        {u"BackColor"_s, PropertyForm::Color, true, colorVariant(0xFFFFFFu),
         [](const ulxGrafico &c) { return colorVariant(c.BackColor()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setBackColor(colorOf(v)); }},
        {u"BorderColor"_s, PropertyForm::Color, true, colorVariant(0u),
         [](const ulxGrafico &c) { return colorVariant(c.BorderColor()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setBorderColor(colorOf(v)); }},
        {u"Shadow"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.Shadow()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setShadow(v.toBool()); }},
        {u"AutoscaleRedraw"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.AutoscaleRedraw()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAutoscaleRedraw(v.toBool()); }},
        {u"GridXOn"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.GridXOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setGridXOn(v.toBool()); }},
        {u"GridYOn"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.GridYOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setGridYOn(v.toBool()); }},
        {u"GridStubXOn"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.GridStubXOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setGridStubXOn(v.toBool()); }},
        {u"GridStubYOn"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.GridStubYOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setGridStubYOn(v.toBool()); }},
        {u"GridBackColor"_s, PropertyForm::Color, true, colorVariant(0xFFFFFFu),
         [](const ulxGrafico &c) { return colorVariant(c.GridBackColor()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setGridBackColor(colorOf(v)); }},
        {u"GridFillGradient"_s, PropertyForm::Boolean, true, lx::Variant(false),
         [](const ulxGrafico &c) { return lx::Variant(c.GridFillGradient()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setGridFillGradient(v.toBool()); }},
        {u"GridBackColor2"_s, PropertyForm::Color, true, colorVariant(0xFFFFFFu),
         [](const ulxGrafico &c) { return colorVariant(c.GridBackColor2()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setGridBackColor2(colorOf(v)); }},
        {u"GridColor"_s, PropertyForm::Color, true, colorVariant(12632256u),
         [](const ulxGrafico &c) { return colorVariant(c.GridColor()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setGridColor(colorOf(v)); }},
        {u"GridStyle"_s, PropertyForm::Integer, true, lx::Variant(std::int16_t(0)),
         [](const ulxGrafico &c) { return lx::Variant(std::int16_t(c.GridStyle())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setGridStyle(v.toInteger()); }},
        {u"MinGridX"_s, PropertyForm::Single, true, lx::Variant(float(0)),
         [](const ulxGrafico &c) { return lx::Variant(c.MinGridX()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setMinGridX(v.toSingle()); }},
        {u"MaxGridX"_s, PropertyForm::Single, true, lx::Variant(float(10)),
         [](const ulxGrafico &c) { return lx::Variant(c.MaxGridX()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setMaxGridX(v.toSingle()); }},
        {u"NumStepGridX"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(10)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.NumStepGridX())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setNumStepGridX(v.toLong()); }},
        {u"NumStepMinorGridX"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(1)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.NumStepMinorGridX())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setNumStepMinorGridX(v.toLong()); }},
        {u"MinGridY"_s, PropertyForm::Single, true, lx::Variant(float(0)),
         [](const ulxGrafico &c) { return lx::Variant(c.MinGridY()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setMinGridY(v.toSingle()); }},
        {u"MaxGridY"_s, PropertyForm::Single, true, lx::Variant(float(10)),
         [](const ulxGrafico &c) { return lx::Variant(c.MaxGridY()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setMaxGridY(v.toSingle()); }},
        {u"NumStepGridY"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(10)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.NumStepGridY())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setNumStepGridY(v.toLong()); }},
        {u"NumStepMinorGridY"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(1)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.NumStepMinorGridY())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setNumStepMinorGridY(v.toLong()); }},
        {u"LabelXOn"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.LabelXOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLabelXOn(v.toBool()); }},
        {u"LabelYOn"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.LabelYOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLabelYOn(v.toBool()); }},
        {u"LabelsColor"_s, PropertyForm::Color, true, colorVariant(0u),
         [](const ulxGrafico &c) { return colorVariant(c.LabelsColor()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLabelsColor(colorOf(v)); }},
        {u"LabelsFont"_s, PropertyForm::Text, true, lx::Variant(u"Arial"_s),
         [](const ulxGrafico &c) { return lx::Variant(c.LabelsFont()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLabelsFont(v.toString()); }},
        {u"LabelsSize"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(8)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.LabelsSize())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLabelsSize(v.toLong()); }},
        {u"FormatLabelX"_s, PropertyForm::Text, true, lx::Variant(u"0.00"_s),
         [](const ulxGrafico &c) { return lx::Variant(c.FormatLabelX()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setFormatLabelX(v.toString()); }},
        {u"FormatLabelY"_s, PropertyForm::Text, true, lx::Variant(u"0.00"_s),
         [](const ulxGrafico &c) { return lx::Variant(c.FormatLabelY()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setFormatLabelY(v.toString()); }},
        {u"AngleLabelX"_s, PropertyForm::Single, true, lx::Variant(float(90)),
         [](const ulxGrafico &c) { return lx::Variant(c.AngleLabelX()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAngleLabelX(v.toSingle()); }},
        {u"AngleLabelY"_s, PropertyForm::Single, true, lx::Variant(float(0)),
         [](const ulxGrafico &c) { return lx::Variant(c.AngleLabelY()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAngleLabelY(v.toSingle()); }},
        {u"AxisLabelXOn"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.AxisLabelXOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelXOn(v.toBool()); }},
        {u"AxisLabelYOn"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.AxisLabelYOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelYOn(v.toBool()); }},
        {u"AxisLabelXAlign"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(1)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.AxisLabelXAlign())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelXAlign(ealAlign(v.toLong())); }},
        {u"AxisLabelYAlign"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(1)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.AxisLabelYAlign())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelYAlign(ealAlign(v.toLong())); }},
        {u"AxisLabelXBottom"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(10)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.AxisLabelXBottom())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelXBottom(v.toLong()); }},
        {u"AxisLabelYLeft"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(10)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.AxisLabelYLeft())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelYLeft(v.toLong()); }},
        {u"AxisLabelXFont"_s, PropertyForm::Text, true, lx::Variant(u"Arial"_s),
         [](const ulxGrafico &c) { return lx::Variant(c.AxisLabelXFont()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelXFont(v.toString()); }},
        {u"AxisLabelYFont"_s, PropertyForm::Text, true, lx::Variant(u"Arial"_s),
         [](const ulxGrafico &c) { return lx::Variant(c.AxisLabelYFont()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelYFont(v.toString()); }},
        {u"AxisLabelXSize"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(10)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.AxisLabelXSize())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelXSize(v.toLong()); }},
        {u"AxisLabelYSize"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(10)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.AxisLabelYSize())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelYSize(v.toLong()); }},
        {u"AxisLabelX"_s, PropertyForm::Text, true, lx::Variant(u"Asse X"_s),
         [](const ulxGrafico &c) { return lx::Variant(c.AxisLabelX()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelX(v.toString()); }},
        {u"AxisLabelY"_s, PropertyForm::Text, true, lx::Variant(u"Asse Y"_s),
         [](const ulxGrafico &c) { return lx::Variant(c.AxisLabelY()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelY(v.toString()); }},
        {u"AxisLabelXColor"_s, PropertyForm::Color, true, colorVariant(0u),
         [](const ulxGrafico &c) { return colorVariant(c.AxisLabelXColor()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelXColor(colorOf(v)); }},
        {u"AxisLabelYColor"_s, PropertyForm::Color, true, colorVariant(0u),
         [](const ulxGrafico &c) { return colorVariant(c.AxisLabelYColor()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisLabelYColor(colorOf(v)); }},
        {u"CrossHairOn"_s, PropertyForm::Boolean, true, lx::Variant(false),
         [](const ulxGrafico &c) { return lx::Variant(c.CrossHairOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setCrossHairOn(v.toBool()); }},
        {u"AxisXOn"_s, PropertyForm::Boolean, true, lx::Variant(false),
         [](const ulxGrafico &c) { return lx::Variant(c.AxisXOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisXOn(v.toBool()); }},
        {u"AxisYOn"_s, PropertyForm::Boolean, true, lx::Variant(false),
         [](const ulxGrafico &c) { return lx::Variant(c.AxisYOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisYOn(v.toBool()); }},
        {u"AxisXAtY"_s, PropertyForm::Single, true, lx::Variant(float(0)),
         [](const ulxGrafico &c) { return lx::Variant(c.AxisXAtY()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisXAtY(v.toSingle()); }},
        {u"AxisYAtX"_s, PropertyForm::Single, true, lx::Variant(float(0)),
         [](const ulxGrafico &c) { return lx::Variant(c.AxisYAtX()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisYAtX(v.toSingle()); }},
        {u"AxisColor"_s, PropertyForm::Color, true, colorVariant(0u),
         [](const ulxGrafico &c) { return colorVariant(c.AxisColor()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setAxisColor(colorOf(v)); }},
        {u"ArrowsOn"_s, PropertyForm::Boolean, true, lx::Variant(false),
         [](const ulxGrafico &c) { return lx::Variant(c.ArrowsOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setArrowsOn(v.toBool()); }},
        {u"TitleOn"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.TitleOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setTitleOn(v.toBool()); }},
        {u"TitleAlign"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(1)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.TitleAlign())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setTitleAlign(ealAlign(v.toLong())); }},
        {u"TitleText"_s, PropertyForm::Text, true, lx::Variant(u"Titolo del grafico"_s),
         [](const ulxGrafico &c) { return lx::Variant(c.TitleText()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setTitleText(v.toString()); }},
        {u"TitleColor"_s, PropertyForm::Color, true, colorVariant(0xFF0000u),
         [](const ulxGrafico &c) { return colorVariant(c.TitleColor()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setTitleColor(colorOf(v)); }},
        {u"TitleFont"_s, PropertyForm::Text, true, lx::Variant(u"Times New Roman"_s),
         [](const ulxGrafico &c) { return lx::Variant(c.TitleFont()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setTitleFont(v.toString()); }},
        {u"TitleSize"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(16)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.TitleSize())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setTitleSize(v.toLong()); }},
        {u"TitleTop"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(8)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.TitleTop())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setTitleTop(v.toLong()); }},
        {u"LegendOn"_s, PropertyForm::Boolean, true, lx::Variant(false),
         [](const ulxGrafico &c) { return lx::Variant(c.LegendOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLegendOn(v.toBool()); }},
        {u"LegendFrameOn"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.LegendFrameOn()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLegendFrameOn(v.toBool()); }},
        {u"LegendBorderColor"_s, PropertyForm::Color, true, colorVariant(0u),
         [](const ulxGrafico &c) { return colorVariant(c.LegendBorderColor()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLegendBorderColor(colorOf(v)); }},
        {u"LegendBackColor"_s, PropertyForm::Color, true, colorVariant(0xFFFFFFu),
         [](const ulxGrafico &c) { return colorVariant(c.LegendBackColor()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLegendBackColor(colorOf(v)); }},
        {u"LegendShadow"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.LegendShadow()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLegendShadow(v.toBool()); }},
        {u"LegendBottomBorder"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(5)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.LegendBottomBorder())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLegendBottomBorder(v.toLong()); }},
        {u"LegendAlign"_s, PropertyForm::Long, true, lx::Variant(std::int32_t(2)),
         [](const ulxGrafico &c) { return lx::Variant(std::int32_t(c.LegendAlign())); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setLegendAlign(ealAlign(v.toLong())); }},
        {u"ToolTipBackColor"_s, PropertyForm::Color, true, colorVariant(0x80000018u),
         [](const ulxGrafico &c) { return colorVariant(c.ToolTipBackColor()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setToolTipBackColor(colorOf(v)); }},
        {u"ToolTipFormatX"_s, PropertyForm::Text, true, lx::Variant(u"0.00"_s),
         [](const ulxGrafico &c) { return lx::Variant(c.ToolTipFormatX()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setToolTipFormatX(v.toString()); }},
        {u"ToolTipFormatY"_s, PropertyForm::Text, true, lx::Variant(u"0.00"_s),
         [](const ulxGrafico &c) { return lx::Variant(c.ToolTipFormatY()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setToolTipFormatY(v.toString()); }},
        {u"ToolTipPrefixX"_s, PropertyForm::Text, true, lx::Variant(u"X = "_s),
         [](const ulxGrafico &c) { return lx::Variant(c.ToolTipPrefixX()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setToolTipPrefixX(v.toString()); }},
        {u"ToolTipPrefixY"_s, PropertyForm::Text, true, lx::Variant(u"Y = "_s),
         [](const ulxGrafico &c) { return lx::Variant(c.ToolTipPrefixY()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setToolTipPrefixY(v.toString()); }},
        {u"ToolTipSuffixX"_s, PropertyForm::Text, true, lx::Variant(u""_s),
         [](const ulxGrafico &c) { return lx::Variant(c.ToolTipSuffixX()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setToolTipSuffixX(v.toString()); }},
        {u"ToolTipSuffixY"_s, PropertyForm::Text, true, lx::Variant(u""_s),
         [](const ulxGrafico &c) { return lx::Variant(c.ToolTipSuffixY()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setToolTipSuffixY(v.toString()); }},
        {u"ToolTipOnNodes"_s, PropertyForm::Boolean, true, lx::Variant(true),
         [](const ulxGrafico &c) { return lx::Variant(c.ToolTipOnNodes()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setToolTipOnNodes(v.toBool()); }},
        {u"ToolTipInterp"_s, PropertyForm::Boolean, true, lx::Variant(false),
         [](const ulxGrafico &c) { return lx::Variant(c.ToolTipInterp()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setToolTipInterp(v.toBool()); }},
        {u"ToolTipOverArea"_s, PropertyForm::Boolean, true, lx::Variant(false),
         [](const ulxGrafico &c) { return lx::Variant(c.ToolTipOverArea()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setToolTipOverArea(v.toBool()); }},
        // Not saved.
        {u"GridXOnValues"_s, PropertyForm::Boolean, false, {}, nullptr,
         [](ulxGrafico &c, const lx::Variant &v) { c.setGridXOnValues(v.toBool()); }},
        {u"GridYOnValues"_s, PropertyForm::Boolean, false, {}, nullptr,
         [](ulxGrafico &c, const lx::Variant &v) { c.setGridYOnValues(v.toBool()); }},
        {u"UserLabelGridXOn"_s, PropertyForm::Boolean, false, {}, nullptr,
         [](ulxGrafico &c, const lx::Variant &v) { c.setUserLabelGridXOn(v.toBool()); }},
        {u"UserLabelGridYOn"_s, PropertyForm::Boolean, false, {}, nullptr,
         [](ulxGrafico &c, const lx::Variant &v) { c.setUserLabelGridYOn(v.toBool()); }},
        {u"EnableCoordTrap"_s, PropertyForm::Boolean, false, {},
         [](const ulxGrafico &c) { return lx::Variant(c.EnableCoordTrap()); },
         [](ulxGrafico &c, const lx::Variant &v) { c.setEnableCoordTrap(v.toBool()); }},
        {u"CurrentX"_s, PropertyForm::Single, false, {},
         [](const ulxGrafico &c) { return lx::Variant(c.CurrentX()); }, nullptr},
        {u"CurrentY"_s, PropertyForm::Single, false, {},
         [](const ulxGrafico &c) { return lx::Variant(c.CurrentY()); }, nullptr},
        {u"ControlWidth"_s, PropertyForm::Integer, false, {},
         [](const ulxGrafico &c) { return lx::Variant(c.ControlWidth()); }, nullptr},
        {u"ControlHeight"_s, PropertyForm::Integer, false, {},
         [](const ulxGrafico &c) { return lx::Variant(c.ControlHeight()); }, nullptr},
        {u"DataSeriesCount"_s, PropertyForm::Long, false, {},
         [](const ulxGrafico &c) { return lx::Variant(c.DataSeriesCount()); }, nullptr},
        {u"CurrentDataSerie"_s, PropertyForm::Integer, false, {},
         [](const ulxGrafico &c) { return lx::Variant(c.CurrentDataSerie()); }, nullptr},
    };
    // Callers get a reference to the static table, so the Entry references returned by entry()
    // stay valid for as long as the program runs.
    return table;
}

// Finds a row by name and returns a reference into the static table.
const Entry &entry(const QString &name)
{
    // A linear scan over the whole table on every get or set by name. The first matching row wins.
    for (const Entry &e : entries()) {
        // Case-insensitive comparison, so "logaxisx" and "LOGAXISX" both find the LogAxisX row.
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    // The message carries the caller's spelling, because no row matched it.
    lx::raise(NoSuchProperty, QStringLiteral("Proprietà inesistente: %1").arg(name));
}

// The value of a saved property as the bag holds it, and back.
lx::Variant storedForm(const Entry &e, const lx::Variant &value)
{
    // Singles are stored as their shortest decimal text, written with a point.
    if (e.form == PropertyForm::Single)
        return lx::Variant(singleText(value.toSingle()));
    // Every other form passes through unchanged, including colors already in their signed variant
    // form.
    return value;
}

// Reads one saved row from the bag as a variant of the row's form, falling back to the row's
// default when the bag lacks the name.
lx::Variant readStored(const lx::host::PropertyBag &bag, const Entry &e)
{
    // The switch covers every PropertyForm used in the table. Each case converts the row's default
    // into the type that the matching bag reader takes.
    switch (e.form) {
    case PropertyForm::Boolean:
        // Boolean rows are read with the default's boolean value as the fallback.
        return lx::Variant(bag.readBool(e.name, e.defaultValue.toBool()));
    case PropertyForm::Integer: {
        // Integer rows are read as a 32-bit long and then narrowed to 16 bits.
        const std::int32_t v = bag.readLong(e.name, e.defaultValue.toLong());
        // Values outside the 16-bit range, such as 40000 or -40000, raise Overflow instead of
        // wrapping. ReadProperties catches that error and reports it under the row's name.
        if (v < -32768 || v > 32767)
            lx::raise(lx::err::Overflow);
        // Only values from -32768 to 32767 reach this point, so the narrowing is exact.
        return lx::Variant(std::int16_t(v));
    }
    case PropertyForm::Long:
        // Long rows are read as 32-bit values directly, with no range check.
        return lx::Variant(bag.readLong(e.name, e.defaultValue.toLong()));
    case PropertyForm::Single:
        // The default goes in as a float, matching what the Single getters return.
        return lx::Variant(bag.readSingle(e.name, e.defaultValue.toSingle()));
    case PropertyForm::Text:
        // Text rows fall back to the default's string, for example "0.00" for the format rows.
        return lx::Variant(bag.readText(e.name, e.defaultValue.toString()));
    case PropertyForm::Color:
        // The default is unpacked to quint32 through colorOf and the result is packed again, so a
        // color read back from the bag has the same signed form the getters produce.
        return colorVariant(bag.readColor(e.name, colorOf(e.defaultValue)));
    }
    // Reached only for a form value outside the switch's cases. It yields an empty variant, which
    // is then handed to the row's setter.
    return {};
}

} // namespace

// Returns one metadata record per table row, in table order, built once on the first call.
const QList<PropertyInfo> &chartProperties()
{
    // An immediately invoked lambda fills the static list, so the list is built only once and
    // never changes afterwards.
    static const QList<PropertyInfo> infos = [] {
        QList<PropertyInfo> out;
        // The two booleans after saved record whether a getter and a setter exist, which is how a
        // caller can tell read-only and write-only rows apart without calling them.
        for (const Entry &e : entries())
            out.append(PropertyInfo{e.name, e.form, e.saved, e.get != nullptr, e.set != nullptr,
                                    e.defaultValue});
        return out;
    }();
    return infos;
}

// Reads one property by name for scripting, with the result in the variant type the row's getter
// produces.
lx::Variant getChartProperty(const ulxGrafico &chart, const QString &name)
{
    // An unknown name raises NoSuchProperty here, before any accessor check.
    const Entry &e = entry(name);
    // Rows with no getter (GridXOnValues, GridYOnValues, UserLabelGridXOn, UserLabelGridYOn) are
    // write-only. The message uses the table's spelling of the name.
    if (!e.get)
        lx::raise(WriteOnlyProperty, QStringLiteral("La proprietà %1 è di sola scrittura").arg(e.name));
    // The chart is only read through a const reference.
    return e.get(chart);
}

// Writes one property by name. The value goes to the row's setter, which converts it with the
// variant's toBool, toLong, toSingle, toInteger or toString, or with colorOf for colors.
void setChartProperty(ulxGrafico &chart, const QString &name, const lx::Variant &value)
{
    // Unknown names raise NoSuchProperty, just as in getChartProperty.
    const Entry &e = entry(name);
    // Read-only rows raise ReadOnlyProperty before the chart is touched.
    if (!e.set)
        lx::raise(ReadOnlyProperty, QStringLiteral("La proprietà %1 è di sola lettura").arg(e.name));
    // A color value out of range raises Overflow inside colorOf, before the chart's setter is
    // called.
    e.set(chart, value);
}

// Stores every saved row in the bag, in table order. Rows that are not saved, such as
// EnableCoordTrap, are skipped even when they have a getter.
void ulxGrafico::WriteProperties(lx::host::PropertyBag &bag) const
{
    // Each row is handled on its own, and nothing is caught here, so an error from the bag stops
    // the loop with the earlier rows already written.
    for (const Entry &e : entries()) {
        // The current value and the default go through storedForm together, so the bag receives
        // both in the same representation: text for singles and the signed form for colors.
        if (e.saved)
            bag.writeProperty(e.name, storedForm(e, e.get(*this)), storedForm(e, e.defaultValue));
    }
}

// Restores every saved row from the bag, in table order, applying each value through the row's
// setter. One bad row does not stop the others.
void ulxGrafico::ReadProperties(const lx::host::PropertyBag &bag)
{
    // Holds only the first failure. Later failures are dropped, so the error thrown at the end
    // names the earliest bad row in table order.
    std::optional<lx::Error> first;
    // Runs to the end of the table even after a failure, so every readable row is still applied.
    for (const Entry &e : entries()) {
        // Rows that are not saved have no default and are never read, even when they have a
        // setter, as EnableCoordTrap does.
        if (!e.saved)
            continue;
        // The try covers both reading from the bag and calling the setter, so Overflow from
        // readStored or from colorOf is caught the same way.
        try {
            // Only lx::Error is caught. Any other exception leaves the loop at once, with the rows
            // before it already applied.
            e.set(*this, readStored(bag, e));
        } catch (const lx::Error &error) {
            // The copy keeps the error's number and source and puts the row's name in front of the
            // description. For example, if TopBorder and then GridStyle both fail, the thrown
            // description begins with "TopBorder: ".
            if (!first)
                first = lx::Error(error.Number(), e.name + u": "_s + error.Description(), error.Source());
        }
    }
    // Thrown only after the loop, so the caller sees a failure even though every other row has
    // already been applied to the chart.
    if (first)
        throw *first;
}

} // namespace LxChart
