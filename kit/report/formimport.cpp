// LxRTF::LoadReport and LoadTable: the rows of table Report written from a design form (a Qt
// Designer .ui file), replacing the rows of the form's report key in one transaction.
#include "kit/report/formimport.h"
#include "kit/report/lxrtf.h"
#include "kit/report/lxrtf_p.h"
#include "platform/core/failure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace LxKit {

namespace {

using ui::Font;
using ui::Property;
using ui::Widget;

// Type codes of the statement builder.
constexpr qint32 TypeShort = 2;
constexpr qint32 TypeLong = 3;
constexpr qint32 TypeSingle = 4;
constexpr qint32 TypeText = 8;

// The font of a form without one: fixed, so that an import never depends on the machine.
Font defaultFont()
{
    Font f;
    f.family = QStringLiteral("Arial");
    f.pointSize = 10;
    f.bold = false;
    f.italic = false;
    f.underline = false;
    return f;
}

[[noreturn]] void fail(const Widget &w, const QString &what)
{
    throw lx::Error(5, QStringLiteral("%1: %2").arg(w.name, what));
}

// A whole or decimal number written as a number, or as text: decimal, 0x.. or &H..(&).
double numberText(const QString &raw, bool *ok)
{
    QString t = raw.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith(QLatin1Char('&')))
            t.chop(1);
        return double(t.toLongLong(ok, 16));
    }
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return double(t.mid(2).toLongLong(ok, 16));
    return t.toDouble(ok);
}

double number(const Widget &w, const QString &name, double fallback)
{
    const Property *p = w.property(name);
    if (!p)
        return fallback;
    if (p->kind == QLatin1String("bool"))
        return p->text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    if (p->kind == QLatin1String("color"))
        return p->ole;
    bool ok = false;
    const double v = numberText(p->text, &ok);
    if (!ok || !std::isfinite(v))
        throw lx::Error(13, QStringLiteral("%1.%2: non è un numero (%3)").arg(w.name, name, p->text));
    return v;
}

qint32 whole(const Widget &w, const QString &name, qint32 fallback)
{
    const double v = number(w, name, fallback);
    if (v < -2147483648.0 || v > 4294967295.0)
        throw lx::Error(6, QStringLiteral("%1.%2: valore fuori campo (%3)").arg(w.name, name, QString::number(v)));
    // Colours above 0x7FFFFFFF (system colours) keep their bits in the signed column.
    return v > 2147483647.0 ? qint32(quint32(qint64(v))) : qint32(lx::roundHalfEven(v));
}

QString text(const Widget &w, const QString &name, const QString &fallback = QString())
{
    const Property *p = w.property(name);
    return p ? p->text : fallback;
}

bool flag(const Widget &w, const QString &name, bool fallback)
{
    return number(w, name, fallback ? 1 : 0) != 0;
}

// The index of a control in a control array (a control with an Index property).
std::optional<qint32> arrayIndex(const Widget &w)
{
    if (!w.property(QStringLiteral("Index")))
        return std::nullopt;
    const qint32 i = whole(w, QStringLiteral("Index"), 0);
    if (i < 0 || i > 32767)
        fail(w, QStringLiteral("Index %1 fuori da 0-32767").arg(i));
    return i;
}

// The control's name. Designer wants every object name unique, so the members of a control
// array (controls with an Index) are named name_N: the suffix is not part of the name.
QString controlName(const Widget &w)
{
    if (w.property(QStringLiteral("Index"))) {
        const qsizetype cut = w.name.lastIndexOf(QLatin1Char('_'));
        if (cut > 0 && cut + 1 < w.name.size()) {
            bool digits = true;
            for (qsizetype i = cut + 1; i < w.name.size(); ++i)
                digits = digits && w.name.at(i).isDigit();
            if (digits)
                return w.name.left(cut);
        }
    }
    return w.name;
}

// Position and size in twips: a Left, Top, Width or Height property (twips) when given, else the
// geometry in pixels at the fixed ratio.
struct Box
{
    qint32 left = 0, top = 0, width = 0, height = 0;
};

Box box(const Widget &w)
{
    QRect g;
    if (const Property *p = w.property(QStringLiteral("geometry")))
        g = p->rect;
    // A template property wins; else the geometry's pixels in twips, which must fit 32 bits.
    const auto side = [&w](const QString &name, int pixels) {
        if (w.property(name))
            return whole(w, name, 0);
        const qint64 twips = qint64(pixels) * ui::TwipsPerPixel;
        if (twips < std::numeric_limits<qint32>::min() || twips > std::numeric_limits<qint32>::max())
            throw lx::Error(6, QStringLiteral("%1.%2: %3 pixel fuori campo in twip").arg(w.name, name).arg(pixels));
        return qint32(twips);
    };
    Box b;
    b.left = side(QStringLiteral("Left"), g.x());
    b.top = side(QStringLiteral("Top"), g.y());
    b.width = side(QStringLiteral("Width"), g.width());
    b.height = side(QStringLiteral("Height"), g.height());
    return b;
}

// Half-points from points, halves to even (10 gives 20, 10.5 gives 21, 10.25 gives 20).
qint32 halfPoints(double points)
{
    const double half = lx::roundHalfEven(points * 2);
    if (!(half >= -2147483648.0 && half <= 2147483647.0))
        throw lx::Error(6, QStringLiteral("dimensione del carattere fuori campo (%1)").arg(points));
    return qint32(half);
}

// "000000" formatting of a key part.
QString six(qint64 v)
{
    const QString digits = QString::number(v < 0 ? -v : v).rightJustified(6, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

// Qt alignment flags as a label alignment: 0 left, 1 right, 2 centre.
qint32 labelAlignment(const Widget &w)
{
    const Property *p = w.property(QStringLiteral("alignment"));
    if (!p)
        return 0;
    const QStringList flags = p->text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &raw : flags) {
        const QString f = raw.trimmed();
        if (f.endsWith(QLatin1String("AlignRight")) || f.endsWith(QLatin1String("AlignTrailing")))
            return 1;
        if (f.endsWith(QLatin1String("AlignHCenter")) || f.endsWith(QLatin1String("AlignCenter")))
            return 2;
    }
    return 0;
}

enum class Kind { Other, Frame, Label, Picture, Line, Data, Grid };

Kind kindOf(const Widget &w)
{
    const QString &c = w.className;
    if (c == QLatin1String("QLabel"))
        return Kind::Label;
    if (c == QLatin1String("QFrame") || c == QLatin1String("QGroupBox"))
        return Kind::Frame;
    if (c == QLatin1String("PictureBox"))
        return Kind::Picture;
    if (c == QLatin1String("Line"))
        return Kind::Line;
    if (c == QLatin1String("Data"))
        return Kind::Data;
    if (c == QLatin1String("SSDBGrid") || c == QLatin1String("QTableWidget") || c == QLatin1String("QTableView"))
        return Kind::Grid;
    return Kind::Other;
}

// The section key a container gives: its name from the fourth character on and "-"; for a group
// section ("Grp...") the fifth character becomes the container's index, the group level.
QString sectionKey(const Widget &container)
{
    QString key = controlName(container).mid(3) + QLatin1Char('-');
    if (key.startsWith(QLatin1String("Grp"))) {
        const std::optional<qint32> index = arrayIndex(container);
        if (!index)
            fail(container, QStringLiteral("la sezione di gruppo non ha Index (il livello, da 0 a 9)"));
        // One digit names the level: 10 would silently become another level.
        if (*index > 9)
            fail(container, QStringLiteral("livello di gruppo %1 fuori da 0-9").arg(*index));
        if (key.size() >= 5)
            key[4] = QChar(u'0' + *index);
    }
    return key;
}

struct Item
{
    QString key;
    const Widget *widget = nullptr;
    Kind kind = Kind::Other;
    Font font;
};

// The template columns of one row, loaded into the statement builder and inserted.
class RowWriter
{
public:
    RowWriter(LxCtrl &lib, const QString &report, const QString &section) : m_lib(lib)
    {
        text(QStringLiteral("Report"), report);
        text(QStringLiteral("Section"), section);
    }
    // Texts go in as literals already quoted, so that a text that looks like a literal keeps
    // its quotes.
    void text(const QString &field, const QString &value)
    {
        QString q = value;
        q.replace(QLatin1Char('\''), QStringLiteral("''"));
        load(field, lx::Variant(QLatin1Char('\'') + q + QLatin1Char('\'')), TypeText);
    }
    void longValue(const QString &field, qint32 value) { load(field, lx::Variant(std::int32_t(value)), TypeLong); }
    void shortValue(const QString &field, qint32 value)
    {
        if (value < -32768 || value > 32767)
            throw lx::Error(6, QStringLiteral("%1: valore fuori campo (%2)").arg(field, QString::number(value)));
        load(field, lx::Variant(std::int16_t(value)), TypeShort);
    }
    void singleValue(const QString &field, double value) { load(field, lx::Variant(float(value)), TypeSingle); }
    void index(const std::optional<qint32> &i)
    {
        if (i)
            longValue(QStringLiteral("Index"), *i);
    }
    void font(const Font &f)
    {
        text(QStringLiteral("FontName"), f.family);
        singleValue(QStringLiteral("FontSize"), halfPoints(f.pointSize.value_or(10)));
        shortValue(QStringLiteral("FontBold"), f.bold.value_or(false) ? 1 : 0);
        shortValue(QStringLiteral("FontItalic"), f.italic.value_or(false) ? 1 : 0);
        shortValue(QStringLiteral("FontUnderline"), f.underline.value_or(false) ? 1 : 0);
    }
    void insert(const DbPtr &db)
    {
        if (!db)
            lx::raise(lx::err::ObjectVariableNotSet);
        const QString sql = m_lib.SqlFormatInsert(QStringLiteral("Report"));
        if (sql.isEmpty())
            throw lx::Error(13, QStringLiteral("Tipo errato in una riga del modello"));
        db->Execute(sql);
    }

private:
    void load(const QString &field, const lx::Variant &value, qint32 type)
    {
        m_lib.SqlLoad(field, value, type, m_first);
        m_first = false;
    }
    LxCtrl &m_lib;
    bool m_first = true;
};

// The label columns, as both imports write them.
void labelColumns(RowWriter &row, const Widget &w, const Font &font)
{
    const Box b = box(w);
    row.longValue(QStringLiteral("LeftX"), b.left);
    row.longValue(QStringLiteral("Width"), b.width);
    row.longValue(QStringLiteral("TopY"), b.top);
    row.longValue(QStringLiteral("Height"), b.height);
    row.font(font);
    row.shortValue(QStringLiteral("Alignment"), labelAlignment(w));
    row.shortValue(QStringLiteral("SuperSub"), whole(w, QStringLiteral("MousePointer"), 0));
    row.longValue(QStringLiteral("ForeColor"), whole(w, QStringLiteral("ForeColor"), 0));
    row.longValue(QStringLiteral("BackColor"), whole(w, QStringLiteral("BackColor"), 0xFFFFFF));
    row.text(QStringLiteral("DataField"), text(w, QStringLiteral("DataField")));
    row.text(QStringLiteral("Caption"), text(w, QStringLiteral("text")));
    row.text(QStringLiteral("Format"), text(w, QStringLiteral("Tag")));
    row.text(QStringLiteral("Link"), text(w, QStringLiteral("LinkItem")));
    row.longValue(QStringLiteral("Language"), whole(w, QStringLiteral("HelpContextID"), 0));
}

Font ownFont(const Widget &w, const Font &inherited)
{
    const Property *p = w.property(QStringLiteral("font"));
    return p ? p->font.over(inherited) : inherited;
}

// Walks the controls of a report form, each with its container and its font.
void collect(lx::StepRunner &run, const Widget &container, const Font &containerFont, std::vector<Item> &items)
{
    for (const Widget &w : container.children) {
        const Font font = ownFont(w, containerFont);
        const Kind kind = kindOf(w);
        Item item{QString(), &w, kind, font};
        bool keyed = false;
        switch (kind) {
        case Kind::Label:
        case Kind::Picture:
            keyed = run.run([&] {
                const Box b = box(w);
                item.key = sectionKey(container) + six(qint64(b.top) + b.height) + QLatin1Char('-') + six(b.left);
            });
            break;
        case Kind::Line:
            keyed = run.run([&] {
                const std::optional<qint32> index = arrayIndex(w);
                // The index is part of the key: a line outside a control array has no key.
                if (!index)
                    fail(w, QStringLiteral("la linea non ha Index (deve far parte di una matrice di controlli)"));
                item.key = sectionKey(container) + QStringLiteral("000000%") + six(whole(w, QStringLiteral("Y1"), 0))
                         + controlName(w) + QString::number(*index);
            });
            break;
        case Kind::Frame:
            keyed = run.run([&] { item.key = sectionKey(w); });
            break;
        case Kind::Data:
            item.key = QStringLiteral("Data");
            keyed = true;
            break;
        case Kind::Grid:
            item.key = QStringLiteral("Grid");
            keyed = true;
            break;
        case Kind::Other:
            break;
        }
        if (keyed)
            items.push_back(item);
        // A frame holds its section's controls; other widgets may hold more controls too.
        if (kind != Kind::Grid)
            collect(run, w, font, items);
    }
}

// The report key as an SQL literal (quotes doubled).
QString literal(const QString &s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// One import: the old rows of the key deleted and the new ones written in one transaction, which
// is rolled back on an abort (or when it cannot be committed), so the old rows stay.
template <typename WriteRows>
qint32 replaceRows(lx::StepRunner &run, const DbPtr &db, const QString &key, WriteRows &&writeRows)
{
    bool began = false;
    run.run([&] {
        if (!db)
            lx::raise(lx::err::ObjectVariableNotSet);
        db->begin();
        began = true;
    });
    if (!began)
        return 0;
    bool done = false;
    qint32 written = 0;
    try {
        run.run([&] { db->Execute(QStringLiteral("DELETE FROM Report WHERE Report=") + literal(key)); });
        written = writeRows();
        run.run([&] {
            db->commit();
            done = true;
        });
    } catch (...) {
        lx::ignoreErrors([&] { db->rollback(); });
        throw;
    }
    if (!done) {
        lx::ignoreErrors([&] { db->rollback(); });
        return 0;
    }
    return written;
}

// A grid style set: font, colours and an optional alignment (0 to 8).
struct StyleSet
{
    Font font;
    qint32 fore = 0;
    qint32 back = 0xFFFFFF;
    std::optional<qint32> alignment;
};

// The entries "Key=Value" of a grid's ColumnN or StyleSetN property.
using Entries = std::map<QString, QString>;

Entries entries(const Property &p)
{
    Entries out;
    const QStringList list = p.kind == QLatin1String("stringlist") ? p.list : p.text.split(QLatin1Char('\n'));
    for (const QString &line : list) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            out[line.left(eq).trimmed()] = line.mid(eq + 1);
    }
    return out;
}

// A value of the entries read as a number (whole or decimal; &H.. for colours).
std::optional<double> entryNumber(const Entries &e, const QString &key, const QString &owner)
{
    const auto it = e.find(key);
    if (it == e.end() || it->second.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = numberText(it->second, &ok);
    if (!ok || !std::isfinite(v))
        throw lx::Error(13, QStringLiteral("%1.%2: non è un numero (%3)").arg(owner, key, it->second));
    return v;
}

// A whole value of the entries in 32 bits (halves to even); error 6 beyond them.
qint32 entryWhole(const Entries &e, const QString &key, const QString &owner, qint32 fallback)
{
    const std::optional<double> v = entryNumber(e, key, owner);
    if (!v)
        return fallback;
    const double r = lx::roundHalfEven(*v);
    if (r < -2147483648.0 || r > 2147483647.0)
        throw lx::Error(6, QStringLiteral("%1.%2: valore fuori campo (%3)").arg(owner, key, QString::number(*v)));
    return qint32(r);
}

// A colour value: a signed or an unsigned 32-bit number (system colours keep their bits);
// error 6 beyond them.
qint32 colour(double v, const QString &owner, const QString &key)
{
    if (v < -2147483648.0 || v > 4294967295.0)
        throw lx::Error(6, QStringLiteral("%1.%2: colore fuori campo (%3)").arg(owner, key, QString::number(v)));
    return v > 2147483647.0 ? qint32(quint32(qint64(v))) : qint32(v);
}

QString entryText(const Entries &e, const QString &key)
{
    const auto it = e.find(key);
    return it == e.end() ? QString() : it->second;
}

StyleSet styleFromEntries(const Entries &e, const QString &owner, const Font &gridFont, qint32 fore, qint32 back)
{
    StyleSet s;
    Font f;
    f.family = entryText(e, QStringLiteral("FontName")).trimmed();
    if (auto v = entryNumber(e, QStringLiteral("FontSize"), owner))
        f.pointSize = *v;
    if (auto v = entryNumber(e, QStringLiteral("FontBold"), owner))
        f.bold = *v != 0;
    if (auto v = entryNumber(e, QStringLiteral("FontItalic"), owner))
        f.italic = *v != 0;
    if (auto v = entryNumber(e, QStringLiteral("FontUnderline"), owner))
        f.underline = *v != 0;
    s.font = f.over(gridFont);
    s.fore = colour(entryNumber(e, QStringLiteral("ForeColor"), owner).value_or(fore), owner, QStringLiteral("ForeColor"));
    s.back = colour(entryNumber(e, QStringLiteral("BackColor"), owner).value_or(back), owner, QStringLiteral("BackColor"));
    if (auto a = entryNumber(e, QStringLiteral("Alignment"), owner)) {
        if (*a < 0 || *a > 8)
            throw lx::Error(5, QStringLiteral("%1.Alignment: allineamento %2 fuori da 0-8").arg(owner, QString::number(*a)));
        s.alignment = qint32(*a);
    }
    return s;
}

// The font of a grid's heading: HeadFont's parts over the grid's font.
Font headFont(const Widget &grid, const Font &gridFont)
{
    const Property *p = grid.property(QStringLiteral("HeadFont"));
    return p && p->kind == QLatin1String("font") ? p->font.over(gridFont) : gridFont;
}

} // namespace

qint32 LxRTF::LoadReport(const QString &vstrFormFile)
{
    lx::StepRunner run = steps(QStringLiteral("LoadReport"));
    ui::Form form;
    if (!run.run([&] { form = ui::readForm(vstrFormFile); }))
        return 0;

    std::vector<Item> items;
    collect(run, form.top, ownFont(form.top, defaultFont()), items);
    // The rows follow the plain ascending order of the keys (equal keys in form order).
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.key < b.key; });

    LxCtrl &lib = d->lib();
    const DbPtr db = d->database;
    return replaceRows(run, db, form.name, [&] {
        qint32 written = 0;
        for (std::size_t pos = 0; pos < items.size(); ++pos) {
            const Item &item = items[pos];
            const Widget &w = *item.widget;
            const bool ok = run.run([&] {
                RowWriter row(lib, form.name, item.key.left(5));
                row.text(QStringLiteral("Name"), controlName(w));
                row.index(arrayIndex(w));
                switch (item.kind) {
                case Kind::Data:
                    row.longValue(QStringLiteral("OrderBy"), 0);
                    row.text(QStringLiteral("Type"), QStringLiteral("Data"));
                    row.text(QStringLiteral("Caption"), text(w, QStringLiteral("RecordSource")));
                    break;
                case Kind::Label:
                    row.longValue(QStringLiteral("OrderBy"), qint32(pos));
                    row.text(QStringLiteral("Type"), QStringLiteral("Label"));
                    labelColumns(row, w, item.font);
                    break;
                case Kind::Picture: {
                    const Box b = box(w);
                    row.longValue(QStringLiteral("OrderBy"), qint32(pos));
                    row.text(QStringLiteral("Type"), QStringLiteral("Picture"));
                    row.longValue(QStringLiteral("LeftX"), b.left);
                    row.longValue(QStringLiteral("Width"), b.width);
                    row.longValue(QStringLiteral("TopY"), b.top);
                    row.longValue(QStringLiteral("Height"), b.height);
                    row.text(QStringLiteral("FontName"), item.font.family);
                    row.singleValue(QStringLiteral("FontSize"), halfPoints(item.font.pointSize.value_or(10)));
                    row.text(QStringLiteral("Link"), text(w, QStringLiteral("LinkItem")));
                    row.text(QStringLiteral("Caption"), text(w, QStringLiteral("Tag")));
                    break;
                }
                case Kind::Line: {
                    // End points default to the middle of the drawn line's box.
                    const Box b = box(w);
                    const bool horizontal = b.width >= b.height;
                    const qint32 x1 = whole(w, QStringLiteral("X1"), b.left + (horizontal ? 0 : b.width / 2));
                    const qint32 y1 = whole(w, QStringLiteral("Y1"), b.top + (horizontal ? b.height / 2 : 0));
                    const qint32 x2 = whole(w, QStringLiteral("X2"), horizontal ? b.left + b.width : x1);
                    const qint32 y2 = whole(w, QStringLiteral("Y2"), horizontal ? y1 : b.top + b.height);
                    row.longValue(QStringLiteral("OrderBy"), qint32(pos));
                    row.text(QStringLiteral("Type"), QStringLiteral("Line"));
                    row.longValue(QStringLiteral("LeftX"), x1);
                    row.longValue(QStringLiteral("Width"), x2);
                    row.longValue(QStringLiteral("TopY"), y1);
                    row.longValue(QStringLiteral("Height"), y2);
                    row.singleValue(QStringLiteral("FontSize"), whole(w, QStringLiteral("BorderWidth"), 1));
                    row.shortValue(QStringLiteral("FontBold"), whole(w, QStringLiteral("BorderStyle"), 1));
                    row.longValue(QStringLiteral("ForeColor"), whole(w, QStringLiteral("BorderColor"), 0));
                    break;
                }
                case Kind::Frame:
                    row.longValue(QStringLiteral("OrderBy"), 0);
                    row.text(QStringLiteral("Type"), QStringLiteral("Frame"));
                    row.shortValue(QStringLiteral("PageBeforeAfter"), whole(w, QStringLiteral("MousePointer"), 0));
                    row.longValue(QStringLiteral("Height"), box(w).height);
                    row.text(QStringLiteral("DataField"), text(w, QStringLiteral("Tag")));
                    row.shortValue(QStringLiteral("Alignment"), flag(w, QStringLiteral("enabled"), true) ? 0 : 1);
                    row.shortValue(QStringLiteral("SuperSub"), whole(w, QStringLiteral("DragMode"), 0));
                    break;
                case Kind::Grid:
                    // The table's OrderBy is required: the grid row takes its position like the others.
                    row.longValue(QStringLiteral("OrderBy"), qint32(pos));
                    break;
                case Kind::Other:
                    break;
                }
                row.insert(db);
            });
            if (ok)
                ++written;
        }
        return written;
    });
}

qint32 LxRTF::LoadTable(const QString &vstrFormFile)
{
    lx::StepRunner run = steps(QStringLiteral("LoadTable"));
    ui::Form form;
    if (!run.run([&] { form = ui::readForm(vstrFormFile); }))
        return 0;

    LxCtrl &lib = d->lib();
    const DbPtr db = d->database;
    const QString section = QStringLiteral("Grid");
    const Font formFont = ownFont(form.top, defaultFont());

    // The font of a control: its own parts over those of the widgets that hold it.
    auto fontOf = [&](const QString &name) {
        std::function<std::optional<Font>(const Widget &, const Font &)> walk = [&](const Widget &w, const Font &f) -> std::optional<Font> {
            const Font own = ownFont(w, f);
            if (w.name == name)
                return own;
            for (const Widget &c : w.children)
                if (auto found = walk(c, own))
                    return found;
            return std::nullopt;
        };
        return walk(form.top, defaultFont()).value_or(formFont);
    };
    auto insertRow = [&](const std::function<void(RowWriter &)> &fill) {
        return run.run([&] {
            RowWriter row(lib, form.name, section);
            fill(row);
            row.insert(db);
        });
    };

    return replaceRows(run, db, form.name, [&] {
        qint32 written = 0;
        // The data control and its query.
        if (insertRow([&](RowWriter &row) {
                const Widget *data = form.top.find(QStringLiteral("datRpt"));
                if (!data)
                    fail(form.top, QStringLiteral("il modulo di tabella non ha il controllo dati datRpt"));
                row.longValue(QStringLiteral("OrderBy"), 0);
                row.text(QStringLiteral("Type"), QStringLiteral("Data"));
                row.text(QStringLiteral("Name"), controlName(*data));
                row.index(arrayIndex(*data));
                row.text(QStringLiteral("Caption"), text(*data, QStringLiteral("RecordSource")));
            }))
            ++written;

        if (const Widget *title = form.top.find(QStringLiteral("lblTitle"))) {
            if (insertRow([&](RowWriter &row) {
                    row.longValue(QStringLiteral("OrderBy"), 1);
                    row.text(QStringLiteral("Type"), QStringLiteral("Label"));
                    row.text(QStringLiteral("Name"), controlName(*title));
                    row.index(arrayIndex(*title));
                    labelColumns(row, *title, fontOf(title->name));
                }))
                ++written;
        }

        const Widget *grid = form.top.find(QStringLiteral("grdRpt"));
        if (!grid) {
            run.run([&] { fail(form.top, QStringLiteral("il modulo di tabella non ha la griglia grdRpt")); });
            return written;
        }
        const Font gridFont = fontOf(grid->name);

        // Style sets: the grid's own, then "Default" (the grid's font and colours) and "HeadDef"
        // (the heading font with the grid's colours).
        std::map<QString, StyleSet> styles;
        qint32 gridFore = 0, gridBack = 0xFFFFFF;
        run.run([&] {
            gridFore = whole(*grid, QStringLiteral("ForeColor"), 0);
            gridBack = whole(*grid, QStringLiteral("BackColor"), 0xFFFFFF);
        });
        for (int j = 0;; ++j) {
            const Property *p = grid->property(QStringLiteral("StyleSet") + QString::number(j));
            if (!p)
                break;
            run.run([&] {
                const Entries e = entries(*p);
                const QString owner = grid->name + QStringLiteral(".StyleSet") + QString::number(j);
                const QString name = entryText(e, QStringLiteral("Name")).trimmed();
                if (name.isEmpty())
                    throw lx::Error(5, QStringLiteral("%1: stile senza Name").arg(owner));
                styles[name] = styleFromEntries(e, owner, gridFont, gridFore, gridBack);
            });
        }
        styles[QStringLiteral("Default")] = StyleSet{gridFont, gridFore, gridBack, std::nullopt};
        styles[QStringLiteral("HeadDef")] = StyleSet{headFont(*grid, gridFont), gridFore, gridBack, std::nullopt};

        std::vector<Entries> columns;
        for (int i = 0;; ++i) {
            const Property *p = grid->property(QStringLiteral("Column") + QString::number(i));
            if (!p)
                break;
            columns.push_back(entries(*p));
        }

        if (insertRow([&](RowWriter &row) {
                const Box b = box(*grid);
                row.longValue(QStringLiteral("OrderBy"), 2);
                row.text(QStringLiteral("Type"), QStringLiteral("Grid"));
                row.text(QStringLiteral("Name"), controlName(*grid));
                row.index(arrayIndex(*grid));
                row.longValue(QStringLiteral("LeftX"), b.left);
                row.longValue(QStringLiteral("Width"), qint32(columns.size()));
                row.longValue(QStringLiteral("TopY"), b.top);
                const double rowHeight = lx::roundHalfEven(number(*grid, QStringLiteral("RowHeight"), 255) - 60);
                if (!(rowHeight >= -2147483648.0 && rowHeight <= 2147483647.0))
                    throw lx::Error(6, QStringLiteral("%1.RowHeight: valore fuori campo").arg(grid->name));
                row.longValue(QStringLiteral("Height"), qint32(rowHeight));
                row.shortValue(QStringLiteral("Alignment"), flag(*grid, QStringLiteral("ColumnHeaders"), true)
                                                                ? whole(*grid, QStringLiteral("HeadLines"), 1)
                                                                : 0);
                row.shortValue(QStringLiteral("SuperSub"), whole(*grid, QStringLiteral("BorderStyle"), 1));
            }))
            ++written;

        for (std::size_t i = 0; i < columns.size(); ++i) {
            const Entries &c = columns[i];
            const QString owner = grid->name + QStringLiteral(".Column") + QString::number(i);
            auto style = [&](const QString &key, const QString &fallback) -> const StyleSet & {
                QString name = entryText(c, key).trimmed();
                if (name.isEmpty())
                    name = fallback;
                const auto it = styles.find(name);
                if (it == styles.end())
                    throw lx::Error(5, QStringLiteral("%1: lo stile '%2' non è definito nella griglia").arg(owner, name));
                return it->second;
            };
            // The cell's own colour when it has one (not given or -1: none), else the style's.
            auto cellColour = [&](const QString &key, qint32 styleColour) {
                const std::optional<double> v = entryNumber(c, key, owner);
                return v && *v != -1 ? colour(*v, owner, key) : styleColour;
            };
            auto common = [&](RowWriter &row, const StyleSet &s, qint32 order, const QString &type) {
                row.longValue(QStringLiteral("OrderBy"), order);
                row.text(QStringLiteral("Type"), type);
                row.text(QStringLiteral("Name"), entryText(c, QStringLiteral("Name")));
                row.longValue(QStringLiteral("Index"), qint32(i));
                row.longValue(QStringLiteral("Width"), entryWhole(c, QStringLiteral("Width"), owner, 0));
                row.font(s.font);
                // A grid cell is never raised or lowered.
                row.shortValue(QStringLiteral("SuperSub"), 0);
            };
            // Read inside each row's step: a bad value fails the rows that use it, not the import.
            const auto ownAlignment = [&] { return entryWhole(c, QStringLiteral("Alignment"), owner, 0); };

            if (insertRow([&](RowWriter &row) {
                    // The heading takes the column's heading style set, else "HeadDef".
                    const StyleSet &s = style(QStringLiteral("HeadStyleSet"), QStringLiteral("HeadDef"));
                    common(row, s, qint32(100 + 2 * i), QStringLiteral("Header"));
                    row.text(QStringLiteral("Caption"), entryText(c, QStringLiteral("Caption")));
                    row.longValue(QStringLiteral("Language"), entryWhole(c, QStringLiteral("TagVariant"), owner, 0));
                    row.longValue(QStringLiteral("ForeColor"), cellColour(QStringLiteral("HeadForeColor"), s.fore));
                    row.longValue(QStringLiteral("BackColor"), cellColour(QStringLiteral("HeadBackColor"), s.back));
                    const qint32 caption = entryWhole(c, QStringLiteral("CaptionAlignment"), owner, 3);
                    row.shortValue(QStringLiteral("Alignment"), s.alignment ? ui::GridAlignCode(*s.alignment)
                                                                : caption == 3  ? ownAlignment()
                                                                                : caption);
                }))
                ++written;

            if (insertRow([&](RowWriter &row) {
                    const StyleSet &s = style(QStringLiteral("StyleSet"), QStringLiteral("Default"));
                    common(row, s, qint32(101 + 2 * i), QStringLiteral("Column"));
                    row.text(QStringLiteral("DataField"), entryText(c, QStringLiteral("DataField")));
                    const qint32 letterCase = entryWhole(c, QStringLiteral("Case"), owner, 0);
                    row.text(QStringLiteral("Format"), letterCase == 2   ? QStringLiteral(">")
                                                       : letterCase == 1 ? QStringLiteral("<")
                                                                         : entryText(c, QStringLiteral("NumberFormat")));
                    row.longValue(QStringLiteral("ForeColor"), cellColour(QStringLiteral("ForeColor"), s.fore));
                    row.longValue(QStringLiteral("BackColor"), cellColour(QStringLiteral("BackColor"), s.back));
                    row.shortValue(QStringLiteral("Alignment"),
                                   s.alignment ? ui::GridAlignCode(*s.alignment) : ownAlignment());
                }))
                ++written;
        }
        return written;
    });
}

} // namespace LxKit
