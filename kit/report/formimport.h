// Design forms for the template import: a Qt Designer .ui file read as XML into a tree of widgets
// with their properties (no widget is created), and the conversions the import applies.
#pragma once

#include "kit/lxkit_export.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace LxKit::ui {

// Designer draws in pixels; templates are in twips. A fixed ratio keeps an import independent of
// the screen it runs on.
inline constexpr int TwipsPerPixel = 15;

// A font as the form gives it: only the parts written in the file are set (Designer writes the
// parts that differ from the parent's font).
struct Font
{
    QString family;                   // empty when the file gives none
    std::optional<double> pointSize;  // points; Designer writes whole numbers, a file may hold halves
    std::optional<bool> bold;         // set when the file writes it
    std::optional<bool> italic;       // set when the file writes it
    std::optional<bool> underline;    // set when the file writes it

    // This font's parts over the base's.
    [[nodiscard]] Font over(const Font &base) const;
};

// One property value. kind is the element Designer writes: "string", "number", "double", "bool",
// "enum", "set", "cstring", "rect", "font", "stringlist", "color"; text holds the value of the
// simple kinds.
struct Property
{
    QString kind;       // the value element's name, as above
    QString text;       // string: as written, blanks kept; other simple kinds: trimmed
    QStringList list;   // stringlist
    QRect rect;         // rect (pixels)
    Font font;          // font
    quint32 ole = 0;    // color, as 0x00BBGGRR
};

// One widget of a form: its class, name and properties as the file gives them (nothing created).
struct Widget
{
    QString className;                       // the class attribute, e.g. "QLabel"
    QString name;                            // the object name; empty when the file has none
    std::map<QString, Property> properties;  // standard and dynamic alike
    std::vector<Widget> children;            // widgets inside it, layouts flattened

    // The property of that name (case matters); nullptr when the file does not set it.
    [[nodiscard]] const Property *property(const QString &key) const;
    // The widget's name, its children, their children ... the first with that name; nullptr if none.
    [[nodiscard]] const Widget *find(const QString &name) const;
};

// A read form: its name and its top widget with everything inside.
struct Form
{
    QString name;  // the top widget's object name: the report key
    Widget top;    // the form's first top-level widget
};

// Reads a .ui file. Errors (lx::Error): 53 when the file cannot be opened, 5 when it is not a
// Designer form (XML error with its line, no top widget, a top widget without a name).
[[nodiscard]] LXKIT_EXPORT Form readForm(const QString &path);
// The same from the file's bytes (errors 5 as above); where names the source in error texts
// ("form" when empty).
[[nodiscard]] LXKIT_EXPORT Form readFormText(const QByteArray &xml, const QString &where = QString());

// A grid style-set alignment (0 to 8) as a table cell alignment code: a / 3 + (a mod 3) * 10 + 10.
[[nodiscard]] constexpr int GridAlignCode(int a) { return a / 3 + (a % 3) * 10 + 10; }

} // namespace LxKit::ui
