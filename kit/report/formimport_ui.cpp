// Reading Qt Designer .ui files into the widget tree of the template import.
#include "kit/report/formimport.h"

#include "platform/core/error.h"

#include <QFile>
#include <QXmlStreamReader>

#include <limits>

namespace LxKit::ui {

namespace {

// Reads up to the end of the current element, returning its text (child elements skipped).
QString elementText(QXmlStreamReader &xml)
{
    // Values such as " 12 " arrive padded by indentation, so they are trimmed here;
    // SkipChildElements drops the text of any nested element and leaves the reader on the end tag,
    // which lets the calling loops move on to the next sibling.
    return xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
}

// Only "true" in any letter case, or "1", counts as true; "false", "0", "yes" and an empty text
// all give false.
bool boolText(const QString &text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

Font readFont(QXmlStreamReader &xml)
{
    Font f;
    while (xml.readNextStartElement()) {
        const auto tag = xml.name();
        const QString text = elementText(xml);
        if (tag == QLatin1String("family"))
            f.family = text;
        else if (tag == QLatin1String("pointsize")) {
            bool ok = false;
            const double size = text.toDouble(&ok);
            // A point size that does not parse or is zero or less leaves pointSize unset, so the
            // base font's size applies through over().
            if (ok && size > 0)
                f.pointSize = size;
        } else if (tag == QLatin1String("bold"))
            f.bold = boolText(text);
        else if (tag == QLatin1String("italic"))
            f.italic = boolText(text);
        else if (tag == QLatin1String("underline"))
            f.underline = boolText(text);
    }
    return f;
}

// A rectangle whose far edge lies beyond the 32-bit range does not exist: error 5 with its line.
QRect readRect(QXmlStreamReader &xml)
{
    // The line of the rect element is taken before its children are read, so the error names where
    // the rectangle starts.
    const qint64 line = xml.lineNumber();
    int v[4] = {0, 0, 0, 0};
    while (xml.readNextStartElement()) {
        const auto tag = xml.name();
        const int n = elementText(xml).toInt();
        if (tag == QLatin1String("x"))
            v[0] = n;
        else if (tag == QLatin1String("y"))
            v[1] = n;
        else if (tag == QLatin1String("width"))
            v[2] = n;
        else if (tag == QLatin1String("height"))
            v[3] = n;
    }
    // The far edges are x + width - 1 and y + height - 1, computed in 64 bits so the sum cannot
    // overflow; x=10 with width=20 gives right 29.
    const qint64 right = qint64(v[0]) + v[2] - 1;
    const qint64 bottom = qint64(v[1]) + v[3] - 1;
    if (right < std::numeric_limits<int>::min() || right > std::numeric_limits<int>::max()
        || bottom < std::numeric_limits<int>::min() || bottom > std::numeric_limits<int>::max())
        throw lx::Error(5, QStringLiteral("rettangolo fuori campo alla riga %1").arg(line));
    return {v[0], v[1], v[2], v[3]};
}

quint32 readColor(QXmlStreamReader &xml)
{
    quint32 r = 0, g = 0, b = 0;
    while (xml.readNextStartElement()) {
        const auto tag = xml.name();
        // Each channel is cut to its low 8 bits, so 300 becomes 44.
        const quint32 n = elementText(xml).toUInt() & 0xFF;
        if (tag == QLatin1String("red"))
            r = n;
        else if (tag == QLatin1String("green"))
            g = n;
        else if (tag == QLatin1String("blue"))
            b = n;
    }
    // Red goes in the low byte and blue in the third; red 255, green 128, blue 0 gives 0x000080FF.
    return (b << 16) | (g << 8) | r;
}

// <property name=...> with one value element inside.
void readProperty(QXmlStreamReader &xml, Widget &w)
{
    // The name attribute is read before the loop, since reading the value element moves the reader
    // past the property's attributes.
    const QString name = xml.attributes().value(QLatin1String("name")).toString();
    Property p;
    while (xml.readNextStartElement()) {
        p.kind = xml.name().toString();
        if (p.kind == QLatin1String("rect"))
            p.rect = readRect(xml);
        else if (p.kind == QLatin1String("font"))
            p.font = readFont(xml);
        else if (p.kind == QLatin1String("color"))
            p.ole = readColor(xml);
        else if (p.kind == QLatin1String("stringlist")) {
            // Stringlist items keep their blanks, like plain strings.
            while (xml.readNextStartElement())
                p.list << xml.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (p.kind == QLatin1String("string"))
            p.text = xml.readElementText(QXmlStreamReader::SkipChildElements);  // blanks kept
        else
            p.text = elementText(xml);
    }
    // A property without a name or without a value element is dropped; a repeated name replaces
    // the earlier value.
    if (!name.isEmpty() && !p.kind.isEmpty())
        w.properties[name] = std::move(p);
}

// Declared ahead because readLayout and readWidget call each other.
void readWidget(QXmlStreamReader &xml, Widget &w);

// A layout's items hold widgets (and nested layouts): they belong to the enclosing widget.
void readLayout(QXmlStreamReader &xml, Widget &owner)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("item")) {
            while (xml.readNextStartElement()) {
                // Widgets of every item, however deep the layouts nest, are appended in file order
                // to the same owner; spacers and other item contents are skipped.
                if (xml.name() == QLatin1String("widget")) {
                    owner.children.emplace_back();
                    readWidget(xml, owner.children.back());
                } else if (xml.name() == QLatin1String("layout")) {
                    readLayout(xml, owner);
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
}

void readWidget(QXmlStreamReader &xml, Widget &w)
{
    // The class and name attributes are read first because the loop below moves the reader into
    // the element's children.
    w.className = xml.attributes().value(QLatin1String("class")).toString();
    w.name = xml.attributes().value(QLatin1String("name")).toString();
    while (xml.readNextStartElement()) {
        const auto tag = xml.name();
        if (tag == QLatin1String("property")) {
            readProperty(xml, w);
        } else if (tag == QLatin1String("widget")) {
            w.children.emplace_back();
            readWidget(xml, w.children.back());
        } else if (tag == QLatin1String("layout")) {
            readLayout(xml, w);
        } else {
            xml.skipCurrentElement();
        }
    }
}

} // namespace

// A copy of the base is overwritten with each part this font sets; a base of Arial, not bold under
// a font that sets only bold=true gives Arial bold.
Font Font::over(const Font &base) const
{
    Font f = base;
    if (!family.isEmpty())
        f.family = family;
    if (pointSize)
        f.pointSize = pointSize;
    if (bold)
        f.bold = bold;
    if (italic)
        f.italic = italic;
    if (underline)
        f.underline = underline;
    return f;
}

const Property *Widget::property(const QString &key) const
{
    const auto it = properties.find(key);
    return it == properties.end() ? nullptr : &it->second;
}

const Widget *Widget::find(const QString &wanted) const
{
    // The search is depth first and checks a widget before its children; an empty name matches the
    // first widget without one.
    if (name == wanted)
        return this;
    for (const Widget &c : children)
        if (const Widget *w = c.find(wanted))
            return w;
    return nullptr;
}

Form readFormText(const QByteArray &bytes, const QString &where)
{
    const QString source = where.isEmpty() ? QStringLiteral("form") : where;
    QXmlStreamReader xml(bytes);
    Form form;
    bool haveTop = false;
    // Empty input makes this false, and the XML error check below then reports it.
    if (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("ui"))
            throw lx::Error(5, QStringLiteral("%1: non è un modulo di Qt Designer (elemento <%2>)").arg(source, xml.name().toString()));
        try {
            while (xml.readNextStartElement()) {
                // Only the first top-level widget is read; later ones are skipped.
                if (xml.name() == QLatin1String("widget") && !haveTop) {
                    readWidget(xml, form.top);
                    haveTop = true;
                } else {
                    xml.skipCurrentElement();
                }
            }
        } catch (const lx::Error &e) {
            // The number of an error from inside the form is kept and the source is put in front
            // of its text.
            throw lx::Error(e.Number(), source + QStringLiteral(": ") + e.Description());
        }
    }
    // A malformed document stops the loops above, and this reports it together with the line where
    // reading stopped.
    if (xml.hasError())
        throw lx::Error(5, QStringLiteral("%1: XML non valido alla riga %2: %3")
                               .arg(source, QString::number(xml.lineNumber()), xml.errorString()));
    if (!haveTop)
        throw lx::Error(5, QStringLiteral("%1: il modulo non contiene una finestra").arg(source));
    // A name of blanks alone is refused, but an accepted name is kept untrimmed as the form name.
    if (form.top.name.trimmed().isEmpty())
        throw lx::Error(5, QStringLiteral("%1: la finestra del modulo non ha nome").arg(source));
    form.name = form.top.name;
    return form;
}

Form readForm(const QString &path)
{
    QFile file(path);
    // The path is passed on as the source, so later errors name the file.
    if (!file.open(QIODevice::ReadOnly))
        throw lx::Error(53, QStringLiteral("File non trovato: %1 (%2)").arg(path, file.errorString()));
    return readFormText(file.readAll(), path);
}

} // namespace LxKit::ui
