// The chart's properties by name: the saved properties in their store order with their stored
// forms and defaults, and reading and writing any property by its name (as a dispatch call
// does), for hosts that drive the chart from scripts.
#pragma once

#include "chart/lxchart_export.h"

#include "platform/core/variant.h"

#include <QList>
#include <QString>

namespace LxChart {

class ulxGrafico;

// How a property is held: a Boolean, a 16-bit or 32-bit integer, a single (saved as text with a
// point), a text, or an OLE colour (a 32-bit integer; 0x80000018 reads back as that number).
enum class PropertyForm { Boolean, Integer, Long, Single, Text, Color };

// One property of the chart as the property table describes it.
struct PropertyInfo
{
    QString name;      // the property's name ("TitleText")
    PropertyForm form; // the form of its value
    bool saved;        // written to and read from the property bag
    bool readable;     // it has a getter
    bool writable;     // it has a setter
    lx::Variant defaultValue;   // the saved default (saved properties only)
};

// Every property: the saved ones in the order of the store, then the others.
[[nodiscard]] LXCHART_EXPORT const QList<PropertyInfo> &chartProperties();

// The value of a property by name (case ignored): Boolean, Integer, Long, Single, String, or a
// Long holding a colour's 32 bits. Errors: 438 no such property, 394 a write-only one.
[[nodiscard]] LXCHART_EXPORT lx::Variant getChartProperty(const ulxGrafico &chart, const QString &name);
// Sets a property by name through its setter, converting the value by the variant rules (a
// colour from any whole number from -2^31 to 2^32 - 1). Errors: 438, 383 a read-only property,
// 13 or 6 for a value that does not convert, and whatever the setter raises.
LXCHART_EXPORT void setChartProperty(ulxGrafico &chart, const QString &name, const lx::Variant &value);

} // namespace LxChart
