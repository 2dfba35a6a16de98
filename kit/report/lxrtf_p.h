// Not API: the state of an LxRTF object and the readers of template and data rows shared by the
// document, report, table and picture parts of the writer.
#pragma once

#include "kit/library/lxctrl.h"
#include "kit/report/lxrtf.h"
#include "platform/core/collection.h"
#include "platform/core/failure.h"
#include "platform/core/format.h"
#include "platform/db/engine.h"
#include "platform/gfx/picturebox.h"

#include <QPointer>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace LxKit {

// The columns of table Report that the writer reads.
enum class TemplateColumn : int {
    OrderBy, Name, Index, Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic,
    FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language,
    PageBeforeAfter, Count
};

// Template rows whose columns are looked up by name once: every read gives the value of the
// recordset's current row, as a read by name would (a report reads some twenty columns of each
// label for every data record). A column that the table lacks is looked up again at each read
// and raises the same error 3265 each time.
//
// The rows of a snapshot opened with reset(rs, true) and moved only through moveFirst and
// moveNext have a known position: the values read there are kept per row, as a snapshot's rows
// do not change, and read again from memory. A host that is handed the rows may move them:
// lostPosition() then sends the reads to the recordset until the next moveFirst.
class TemplateRows
{
public:
    TemplateRows() = default;
    explicit TemplateRows(RsPtr rs) : m_rs(std::move(rs)) {}

    [[nodiscard]] const RsPtr &rs() const { return m_rs; }
    // Another recordset (or none): the columns are looked up afresh. `atFirstRow` tells that rs
    // is a snapshot just opened, standing on its first row (followed when tracking is on).
    void reset(RsPtr rs, bool atFirstRow = false)
    {
        m_rs = std::move(rs);
        for (auto &f : m_fields)
            f.reset();
        m_kept.clear();
        m_formats.clear();
        m_pos = atFirstRow && m_tracking ? 0 : -1;
    }
    // Whether the position is followed at all: not while a host can be handed the rows.
    void setTracking(bool on)
    {
        m_tracking = on;
        if (!on)
            m_pos = -1;
    }
    // The writer's own moves, which keep the position known (errors as the recordset's).
    void moveFirst();
    void moveNext();
    void lostPosition() const { m_pos = -1; }
    // An open recordset without rows (a kept section that has none).
    [[nodiscard]] bool knownEmpty() const { return m_rs && m_rs->isOpen() && m_rs->BOF() && m_rs->Eof(); }

    // The character format of a row: the font's five-letter key and the words that follow the
    // font number.
    struct Format
    {
        QString fontKey;
        QString words;
    };
    // The current row's character format, kept when its reading had no failure; null when there
    // is none.
    [[nodiscard]] const Format *keptFormat() const
    {
        return m_pos >= 0 && std::size_t(m_pos) < m_formats.size() && m_formats[std::size_t(m_pos)]
            ? &*m_formats[std::size_t(m_pos)]
            : nullptr;
    }
    void keepFormat(Format format) const
    {
        if (m_pos < 0)
            return;
        if (std::size_t(m_pos) >= m_formats.size())
            m_formats.resize(std::size_t(m_pos) + 1);
        m_formats[std::size_t(m_pos)] = std::move(format);
    }

    // The column's value in the current row. Errors: 91 without a recordset, 3265 for a missing
    // column, 3021 without a current row.
    [[nodiscard]] lx::Variant value(TemplateColumn column) const;
    // A text column: Null reads as the empty text.
    [[nodiscard]] QString text(TemplateColumn column) const
    {
        const lx::Variant v = value(column);
        return v.isNull() ? QString() : v.toString();
    }
    // A 32-bit column (error 94 for Null, 13 for text that is not a number).
    [[nodiscard]] qint32 longValue(TemplateColumn column) const { return value(column).toLong(); }
    // A 32-bit column read where the writer takes 0 for a value that cannot be read.
    [[nodiscard]] qint32 longOr0(TemplateColumn column) const
    {
        try {
            return longValue(column);
        } catch (...) {
            return 0;
        }
    }

private:
    using RowValues = std::array<std::optional<lx::Variant>, std::size_t(TemplateColumn::Count)>;

    RsPtr m_rs;
    mutable std::array<std::optional<lx::db::Field>, std::size_t(TemplateColumn::Count)> m_fields;
    mutable std::vector<RowValues> m_kept;  // by row position, the values read so far
    mutable std::vector<std::optional<Format>> m_formats;  // by row position, the character format
    mutable int m_pos = -1;                 // the current row's position; -1 when not known
    bool m_tracking = false;
};

// The fields of a data recordset that labels and group headers read, looked up by name once per
// recordset.
class DataFields
{
public:
    // The value of a data field when the record has it: false without a recordset, without a
    // current record or without such a field.
    bool value(const RsPtr &rs, const QString &name, lx::Variant &out);
    void clear()
    {
        m_rs.reset();
        m_fields.clear();
    }

private:
    RsPtr m_rs;  // the recordset the fields belong to (held, so that its address stays its own)
    std::vector<std::pair<QString, std::optional<lx::db::Field>>> m_fields;  // nullopt: no such field
};

struct LxRTF::Private
{
    DbPtr database;
    QPointer<lx::gfx::PictureBox> pictureBox;
    CollectionPtr fontMap;
    bool pagePending = false;
    bool started = false;

    // While a banded report runs, the template rows of each section it has read (a snapshot,
    // moved back to its first row at every use): a report reads each section's template once,
    // not once per data record.
    std::map<QString, TemplateRows> sectionRows;
    bool cacheSections = false;
    // A host has connected to an event that hands it the template rows (OnGroup, OnText,
    // OnPicBox): it may move them, so their values are always read from the recordset.
    bool rowsShown = false;
    // A host has connected to an event that runs its code while a report is written (every event
    // but Error, whose failures the writer handles itself).
    bool hostEvents = false;

    // While a report runs without host code, the font numbers looked up in the font map, by
    // five-letter key: the map changes only when host code runs (an event or a message box,
    // which empties this).
    std::vector<std::pair<QString, int>> fontNumbers;
    bool keepFontNumbers = false;
    // The number of a font in the map; 0 for a key that the map lacks or an item that is not a
    // number.
    int fontNumber(const QString &key)
    {
        if (keepFontNumbers) {
            for (const auto &[k, n] : fontNumbers)
                if (k == key)
                    return n;
        }
        int n = 0;
        try {
            n = fontMap->Item(lx::Variant(key)).toLong();
        } catch (...) {
            n = 0;
        }
        if (keepFontNumbers)
            fontNumbers.emplace_back(key, n);
        return n;
    }
    // The data fields read by the labels and group headers of the report running.
    DataFields dataFields;

    // The text line being assembled from template items; kept across calls for the object's life.
    struct LineState
    {
        QString Tabs;
        QString Text;
        qint32 Bottom = 0;
        qint32 PrevBottom = 0;
        qint32 LineHeight = 0;
    } line;

    // Room of the formatter for the values written as they stand (plainCellText).
    lx::FormatScratch scratch;
    // The object's own procedure library, created on first use.
    std::unique_ptr<LxCtrl> ctrl;
    // The text formatStr gives for a value when every step succeeds; nullopt when one fails
    // (formatStr then runs the steps one by one, reporting the failure). Runs no host code.
    std::optional<QString> cellText(const lx::Variant &value, const QString &format);
    // Appends the font words of a template row whose format is kept: "\\f", the font's number
    // in the map (0 when it has none), the words after it.
    void appendKeptFont(QString &out, const TemplateRows::Format &kept);
    // The same text when it is written as it stands (no escaping, trimming or NUL to drop), as
    // a view into the scratch's room; nullopt for every other value (cellText then gives it).
    static std::optional<QStringView> plainCellText(const lx::Variant &value, const QString &format, lx::FormatScratch &scratch);
    LxCtrl &lib()
    {
        if (!ctrl)
            ctrl = std::make_unique<LxCtrl>();
        return *ctrl;
    }
};

namespace rtfrow {

// The recordset, or error 91 when there is none (a data query that could not be opened).
inline lx::db::Recordset &need(const RsPtr &rs)
{
    if (!rs)
        lx::raise(lx::err::ObjectVariableNotSet);
    return *rs;
}

// A field of the current row. Errors: 91 without a recordset, 3265 for a missing field, 3021
// without a current row.
inline lx::Variant field(const RsPtr &rs, const QString &name)
{
    return need(rs).Fields(name).Value();
}

// A text column of a template row: Null reads as the empty text.
inline QString textField(const RsPtr &rs, const QString &name)
{
    const lx::Variant v = field(rs, name);
    return v.isNull() ? QString() : v.toString();
}

// A 32-bit column (error 94 for Null, 13 for text that is not a number).
inline qint32 longField(const RsPtr &rs, const QString &name)
{
    return field(rs, name).toLong();
}

// A 32-bit column read where the writer takes 0 for a value that cannot be read.
inline qint32 longFieldOr0(const RsPtr &rs, const QString &name)
{
    qint32 n = 0;
    try {
        n = longField(rs, name);
    } catch (...) {
        n = 0;
    }
    return n;
}

// A key inside a quoted SQL literal: quotes doubled.
inline QString sqlText(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

// The rows of a query, forward only. The writer's own failure protocol reports a query that
// fails (the Error event, then the class's box), so the engine's error is raised as it is:
// error 91 without a database, the engine's number and text otherwise (3078 for a missing table).
inline RsPtr openRows(const DbPtr &db, const QString &sql)
{
    if (!db)
        lx::raise(lx::err::ObjectVariableNotSet);
    return db->OpenRecordset(sql, lx::db::dbOpenForwardOnly);
}

// The rows of a query as a snapshot that can be read again from its first row. Errors as openRows.
inline RsPtr openSnapshot(const DbPtr &db, const QString &sql)
{
    if (!db)
        lx::raise(lx::err::ObjectVariableNotSet);
    return db->OpenRecordset(sql, lx::db::dbOpenSnapshot);
}

// The first field of the query's first row; Null without rows. Errors as openRows.
inline lx::Variant firstValue(const DbPtr &db, const QString &sql)
{
    RsPtr rs = openRows(db, sql);
    lx::Variant v = lx::Variant::null();
    try {
        if (!rs->Eof())
            v = rs->Fields(lx::Variant(std::int32_t{0})).Value();
    } catch (...) {
        lx::ignoreErrors([&] { rs->Close(); });
        throw;
    }
    lx::ignoreErrors([&] { rs->Close(); });
    return v;
}

// Error 5 naming a report or table key that table Report lacks.
[[noreturn]] inline void missingTemplate(const QString &key)
{
    lx::raise(lx::err::InvalidCall, QStringLiteral("Il modello di stampa '%1' non è nella tabella Report").arg(key));
}

// missingTemplate unless table Report has a row of the key. Errors of the query as openRows.
inline void requireTemplate(const DbPtr &db, const QString &key)
{
    if (firstValue(db, QStringLiteral("SELECT Report FROM Report WHERE Report='") + sqlText(key) + QLatin1Char('\''))
            .isNull())
        missingTemplate(key);
}

} // namespace rtfrow

} // namespace LxKit
