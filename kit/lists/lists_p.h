// Shared helpers of the configured lists, grids and trees (not API): SQL literals of outside
// texts, record access by field name, the column texts and the sortable hidden texts.
#pragma once

#include "kit/library/lxctrl.h"
#include "platform/core/variant.h"
#include "platform/db/engine.h"

#include <QHash>
#include <QString>

#include <vector>

namespace LxKit::lists {

// A text as one SQL literal of exactly that text (quotes doubled), whatever it holds.
[[nodiscard]] QString textLiteral(const QString &text);

// Read access by field name to a record: a recordset (its current row) or a keyed collection.
class Record
{
public:
    explicit Record(const lx::Variant &record);
    explicit Record(RsPtr rs);
    [[nodiscard]] bool has(const QString &name) const;
    // The value of a field; error 3265 (not in the collection) when the record has no such field.
    [[nodiscard]] lx::Variant value(const QString &name) const;
    [[nodiscard]] const RsPtr &recordset() const { return m_rs; }
    [[nodiscard]] lx::Variant asVariant() const;
    // Position of a field of a recordset record, -1 when it has none (or the record is a
    // collection): a loader resolves its fields once and reads every row by position.
    [[nodiscard]] int fieldIndex(const QString &name) const;
    // The value at a position found by fieldIndex, on the recordset's current row.
    [[nodiscard]] lx::Variant valueAt(int index) const;

private:
    void indexFields();
    RsPtr m_rs;
    std::vector<lx::db::Field> m_fieldObjects;  // each field of a recordset, made once: read on every row
    lx::Variant m_object;
    QHash<QString, int> m_exact;   // name -> position, for recordsets
    QHash<QString, int> m_fields;  // case-folded name -> position
};

// A value as a list-view cell text: formatted with the format, line breaks as blanks, a single
// blank for Null or a missing value.
[[nodiscard]] QString cellText(const lx::Variant &value, const QString &format);
// The hidden sort text of a number: 20 integer and 10 decimal digits, negative numbers written
// so that they sort before positive ones and among themselves by value. A blank when the value
// is Null or not a number.
[[nodiscard]] QString numberSortText(const lx::Variant &value);
// The hidden sort text of a date: yyyy-mm-dd hh:nn:ss, a blank when Null or not a date.
[[nodiscard]] QString dateSortText(const lx::Variant &value);
// A text as a number under the current locale (decimal and grouping separators), else by the
// comma-tolerant leading-number rule.
[[nodiscard]] double localeNumber(const lx::Variant &value);

} // namespace LxKit::lists
