// Report tables: a data query printed as an RTF table with an optional title line, a heading row
// and per-column widths, alignments, fonts, shading and borders.
#include "kit/report/lxrtf.h"

#include "kit/report/lxrtf_p.h"
#include "kit/report/rtftext_p.h"
#include "platform/core/failure.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace LxKit {

using namespace rtfrow;

namespace {

// One column descriptor: a heading cell (text = the translated heading) or a data column
// (text = the data field).
struct Cell
{
    QString name;
    qint32 width = 0;
    QString text;
    QString format;
    qint32 code = 0;
    QString font;
    qint32 back = 0;
};

// Appends the many small pieces of a table's rows to its text: each piece is one copy into room
// that grows by doubling (QString's own append costs a call and a capacity check per piece).
// The text has its true length again when the appender ends.
class Appender
{
public:
    explicit Appender(QString &text) : m_text(text), m_size(text.size()), m_data(text.data()) {}
    ~Appender() { m_text.truncate(m_size); }
    Appender(const Appender &) = delete;
    Appender &operator=(const Appender &) = delete;

    void add(QStringView piece)
    {
        const qsizetype n = piece.size();
        if (m_text.size() - m_size < n)
            grow(n);
        std::copy_n(piece.data(), n, m_data + m_size);
        m_size += n;
    }
    void add(QChar c)
    {
        if (m_text.size() == m_size)
            grow(1);
        m_data[m_size++] = c;
    }

private:
    void grow(qsizetype n)
    {
        m_text.resize(std::max(m_size + n, 2 * m_text.size() + 4096));
        m_data = m_text.data();
    }

    QString &m_text;
    qsizetype m_size;
    QChar *m_data;
};

void closeQuietly(RsPtr &rs)
{
    if (rs)
        lx::ignoreErrors([&] { rs->Close(); });
    rs.reset();
}

} // namespace

QString LxRTF::TableParag(const QString &vstrKeyRpt, DbPtr &dbDatiRpt, const QString &vstrSqlData, qint16 vintForceItem,
                          bool vblnPageHeader)
{
    lx::StepRunner run = steps(QStringLiteral("TableParag"));
    RsPtr rows;
    TemplateRows templ;
    RsPtr data;
    // The output starts with the table's opening brace so that the whole table need not be copied
    // to wrap it; the early results (nothing, or the title alone) leave the brace out.
    QString out = QStringLiteral("{");
    try {
        // A key without template rows is an error, not an empty table.
        bool found = false;
        run.run([&] {
            closeQuietly(rows);
            rows = openRows(d->database, QStringLiteral("SELECT * FROM Report WHERE Report='") + sqlText(vstrKeyRpt)
                                             + QStringLiteral("' ORDER BY OrderBy"));
            templ.reset(rows);
            if (rows->Eof())
                missingTemplate(vstrKeyRpt);
            found = true;
        });
        // The type of the current template row; the empty text past the last row.
        auto rowType = [&] {
            QString type;
            run.run([&] { type = need(rows).Eof() ? QString() : textField(rows, QStringLiteral("Type")); });
            return type;
        };
        auto next = [&] { return run.run([&] { need(rows).MoveNext(); }); };
        auto finish = [&](const QString &result) {
            templ.reset(nullptr);
            closeQuietly(rows);
            closeQuietly(data);
            return result;
        };
        if (!found || rowType() != QLatin1String("Data"))
            return finish({});

        QString query = vstrSqlData;
        if (query.isEmpty())
            run.run([&] { query = textField(rows, QStringLiteral("Caption")); });
        // A data query that fails is reported here; on Ignore the table has no records.
        run.run([&] { data = openRows(dbDatiRpt, query); });
        next();
        bool noRecords = !data;
        if (data)
            run.run([&] { noRecords = data->BOF() && data->Eof(); });
        if (noRecords && vintForceItem == 0)
            return finish({});

        QString type = rowType();
        if (type == QLatin1String("Label")) {
            run.run([&] { textParag(out, &templ, data, 0); });
            next();
            type = rowType();
        }
        if (type != QLatin1String("Grid"))
            return finish(out.mid(1));

        qint32 top = 0, columns = 0, rowHeight = 0, left = 0;
        run.run([&] { top = longField(rows, QStringLiteral("TopY")); });
        run.run([&] { textParag(out, nullptr, data, top); });
        std::vector<Cell> heads;
        std::vector<Cell> cols;
        run.run([&] {
            columns = longField(rows, QStringLiteral("Width"));
            if (columns <= 0)
                lx::raise(lx::err::SubscriptOutOfRange);
            heads.assign(std::size_t(columns), Cell{});
            cols.assign(std::size_t(columns), Cell{});
        });
        run.run([&] { rowHeight = longField(rows, QStringLiteral("Height")); });
        const qint32 headingLines = longFieldOr0(rows, QStringLiteral("Alignment"));
        const qint32 borders = longFieldOr0(rows, QStringLiteral("SuperSub"));
        run.run([&] { left = longField(rows, QStringLiteral("LeftX")); });
        next();

        type = rowType();
        if (type != QLatin1String("Header") && type != QLatin1String("Column"))
            return finish(out.mid(1));
        qint32 index = 0;
        for (;;) {
            bool more = false;
            if (!run.run([&] { more = !need(rows).Eof(); }) || !more)
                break;
            type = rowType();
            // A row without a readable index fills the entry of the row before.
            lx::ignoreErrors([&] { index = longField(rows, QStringLiteral("Index")); });
            Cell *cell = nullptr;
            run.run([&] {
                if (index < 0 || index >= qint32(cols.size()))
                    lx::raise(lx::err::SubscriptOutOfRange);
                cell = type == QLatin1String("Header") ? &heads[std::size_t(index)] : &cols[std::size_t(index)];
            });
            if (cell) {
                run.run([&] { cell->name = textField(rows, QStringLiteral("Name")); });
                run.run([&] { cell->width = longField(rows, QStringLiteral("Width")); });
                if (type == QLatin1String("Header")) {
                    lx::Variant caption;
                    run.run([&] { caption = lx::Variant(textField(rows, QStringLiteral("Caption"))); });
                    const qint32 language = longFieldOr0(rows, QStringLiteral("Language"));
                    if (language > 0)
                        run.run([&] { Q_EMIT OnTrasl(language, caption); });
                    run.run([&] { cell->text = caption.isNull() ? QString() : caption.toString(); });
                } else {
                    run.run([&] { cell->text = textField(rows, QStringLiteral("DataField")); });
                    run.run([&] { cell->format = textField(rows, QStringLiteral("Format")); });
                }
                run.run([&] { cell->code = longField(rows, QStringLiteral("Alignment")); });
                run.run([&] { cell->font = font(templ); });
                run.run([&] { cell->back = longField(rows, QStringLiteral("BackColor")); });
            }
            if (!next())
                break;
        }

        // Cell definitions of the visible columns (width above 10), right edges from the left.
        const QString border = borders == 1 ? rtf::cellBorders() : QString();
        QString headDefs, headCells, dataDefs;
        std::vector<std::size_t> visible;
        qint64 x = left;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            const Cell &c = cols[i];
            if (c.width <= 10)
                continue;
            visible.push_back(i);
            x += c.width;
            const QString edge = QStringLiteral("\\cellx") + QString::number(x) + rtf::CrLf;
            if (headingLines > 0) {
                const Cell &h = heads[i];
                headDefs += rtf::cellVerticalWord(h.code) + border + QStringLiteral("\\clcbpat")
                    + QString::number(rtf::colorIndex(static_cast<quint32>(h.back))) + edge;
                headCells += QStringLiteral("\\pard\\intbl") + rtf::cellParagraphWord(h.code) + h.font + h.text
                    + QStringLiteral("\\cell") + rtf::CrLf;
            }
            dataDefs += rtf::cellVerticalWord(c.code) + border + QStringLiteral("\\clcbpat")
                + QString::number(rtf::colorIndex(static_cast<quint32>(c.back))) + edge;
        }

        const QString rowStart = QStringLiteral("\\trowd\\trgaph60")
            + (left > 0 ? QStringLiteral("\\trleft") + QString::number(left) : QString()) + QStringLiteral("\\trrh");
        if (headingLines > 0) {
            out += rowStart + QString::number(qint64(headingLines) * rowHeight) + rtf::CrLf
                + (vblnPageHeader ? QStringLiteral("\\trhdr") : QString()) + headDefs + headCells
                + QStringLiteral("\\row") + rtf::CrLf;
        }
        out += rowStart + QString::number(rowHeight) + rtf::CrLf + dataDefs;

        // The start of each cell ("\pard\intbl", paragraph word, character format) and the
        // data fields, looked up once per column when they exist.
        std::vector<QString> cellStart;
        std::vector<int> fieldAt(visible.size(), -1);  // position of each column's data field, once found
        for (std::size_t i : visible)
            cellStart.push_back(QStringLiteral("\\pard\\intbl") + rtf::cellParagraphWord(cols[i].code) + cols[i].font);
        const QString cellEnd = QStringLiteral("\\cell") + rtf::CrLf;
        const QString rowEnd = QStringLiteral("\\row") + rtf::CrLf;
        // What follows each cell's text: its end and the next cell's start, or the row's end after
        // the last cell (one piece instead of two for every cell written).
        std::vector<QString> afterCell;
        for (std::size_t v = 0; v < visible.size(); ++v)
            afterCell.push_back(cellEnd + (v + 1 < visible.size() ? cellStart[v + 1] : rowEnd));
        const QString rowFirst = visible.empty() ? rowEnd : cellStart.front();

        int records = 0;
        const lx::Variant emptyText{QString()};
        lx::Variant hostValue;
        lx::FormatScratch scratch;
        {
            Appender rowsOut(out);
            if (data) {
                for (;;) {
                    bool more = false;
                    if (!run.run([&] { more = !data->Eof(); }) || !more)
                        break;
                    rowsOut.add(rowFirst);
                    for (std::size_t v = 0; v < visible.size(); ++v) {
                        const Cell &c = cols[visible[v]];
                        // A cell whose value cannot be read is written empty. A field's value
                        // is read where the recordset holds it (no copy per cell).
                        const lx::Variant *value = &emptyText;
                        if (c.text.isEmpty()) {
                            hostValue = lx::Variant{QString()};
                            run.run([&] { Q_EMIT OnColumn(vstrKeyRpt, c.name, data, hostValue); });
                            value = &hostValue;
                        } else {
                            run.run([&] {
                                if (fieldAt[v] < 0)
                                    fieldAt[v] = data->Fields(c.text).OrdinalPosition();
                                value = &data->currentValues()[std::size_t(fieldAt[v])];
                            });
                        }
                        // Most cells (numbers, dates, texts without RTF specials) are written
                        // straight from the formatter's room, without a text of their own.
                        if (const std::optional<QStringView> plain = Private::plainCellText(*value, c.format, scratch)) {
                            rowsOut.add(*plain);
                            rowsOut.add(afterCell[v]);
                            continue;
                        }
                        std::optional<QString> text = d->cellText(*value, c.format);
                        if (!text) {
                            // The failure is reported through host code, which may move the
                            // recordset: the value is copied first.
                            const lx::Variant copy = *value;
                            text.emplace();
                            run.run([&] { *text = formatStr(copy, c.format); });
                        }
                        rowsOut.add(*text);
                        rowsOut.add(afterCell[v]);
                    }
                    ++records;
                    if (!run.run([&] { data->MoveNext(); }))
                        break;
                }
            }

            const int emptyRows = vintForceItem >= 0 ? vintForceItem : std::abs(int(vintForceItem)) - records;
            for (int r = 0; r < emptyRows; ++r) {
                rowsOut.add(rowFirst);
                for (std::size_t v = 0; v < visible.size(); ++v) {
                    rowsOut.add(QLatin1Char(' '));
                    rowsOut.add(afterCell[v]);
                }
            }
        }

        out += QLatin1Char('}');
        out += rtf::CrLf;
        if (d->pagePending)
            out.prepend(rtf::pageBreak());
        d->pagePending = false;
        d->started = true;
        return finish(out);
    } catch (...) {
        templ.reset(nullptr);
        closeQuietly(rows);
        closeQuietly(data);
        throw;
    }
}

} // namespace LxKit
