// SQL statement building: the per-object value buffer, INSERT and UPDATE statements, literals
// and ? markers.
#include "kit/library/lxctrl.h"
#include "kit/library/modctrl.h"

#include "platform/core/cnumber.h"
#include "platform/core/collection.h"

#include <QRegularExpression>

#include <cmath>

namespace LxKit {

namespace {

// True when the text is one well-formed SQL string literal: quoted at both ends with every
// quote inside doubled. Only such a text may pass through unquoted.
bool isQuotedLiteral(const QString &s)
{
    if (s.size() < 2 || s.front() != QLatin1Char('\'') || s.back() != QLatin1Char('\''))
        return false;
    for (qsizetype i = 1; i < s.size() - 1; ++i) {
        if (s.at(i) != QLatin1Char('\''))
            continue;
        if (i + 1 < s.size() - 1 && s.at(i + 1) == QLatin1Char('\''))
            ++i;
        else
            return false;
    }
    return true;
}

// True when the text is one literal of the forms SqlFormatField writes besides quoted texts: a
// number with a point (12, -3.5000000, 12345679., 1.5E-300), a month-first date between # signs
// with an optional time, or null. Such a text goes into a statement as it stands.
bool isPlainLiteral(const QString &s)
{
    static const QRegularExpression forms(QStringLiteral(
        R"(^(?:-?\d+(?:\.\d*)?(?:[eE][+-]?\d+)?|#\d{1,2}/\d{1,2}/\d{1,4}(?: \d{1,2}:\d{1,2}(?::\d{1,2})?(?: ?[AaPp][Mm])?)?#|[Nn][Uu][Ll][Ll])$)"));
    return forms.match(s).hasMatch();
}

// The ? markers of a statement that stand outside its literals and names ('...', "...", [...],
// #...#): positions in order.
QList<qsizetype> markers(const QString &sql)
{
    QList<qsizetype> out;
    QChar close;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!close.isNull()) {
            if (c == close)
                close = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#'))
            close = c;
        else if (c == QLatin1Char('['))
            close = QLatin1Char(']');
        else if (c == QLatin1Char('?'))
            out << i;
    }
    return out;
}

} // namespace

qint32 LxCtrl::SqlLoad(const QString &vstrCampo, const lx::Variant &vvntVal, qint32 vintTipo, bool vvntRestart)
{
    if (vvntRestart)
        m_sqlCount = 0;
    if (m_sqlCount >= static_cast<qint16>(m_sql.size()))
        lx::raise(lx::err::SubscriptOutOfRange);
    m_sql[static_cast<std::size_t>(m_sqlCount)] = SqlEntry{vstrCampo, vvntVal, vintTipo};
    ++m_sqlCount;
    // The end marker needs the next entry: after the last one there is no room for it.
    if (m_sqlCount >= static_cast<qint16>(m_sql.size()))
        lx::raise(lx::err::SubscriptOutOfRange);
    m_sql[static_cast<std::size_t>(m_sqlCount)].field.clear();
    return m_sqlCount;
}

void LxCtrl::SqlChange(const QString &vstrCampo, const lx::Variant &vvntVal, qint32 vintTipo, qint32 vintIndex)
{
    SqlEntry *entry = nullptr;
    if (vintIndex < 0) {
        for (SqlEntry &e : m_sql)
            if (!e.field.isEmpty() && e.field.compare(vstrCampo, Qt::CaseInsensitive) == 0)
                entry = &e;
        if (!entry)
            return;
    } else {
        if (vintIndex >= static_cast<qint32>(m_sql.size()))
            lx::raise(lx::err::SubscriptOutOfRange);
        entry = &m_sql[static_cast<std::size_t>(vintIndex)];
        entry->field = vstrCampo;
    }
    entry->value = vvntVal;
    entry->type = vintTipo;
}

QString LxCtrl::formatStatement(const QString &routine, bool insert, const QString &table)
{
    QStringList names, values;
    lx::StepRunner runner(mod::reportProvider(), routine);
    for (const SqlEntry &e : m_sql) {
        if (e.field.isEmpty())
            break;
        // A type mismatch is reported by its own box and gives no statement; any other failure
        // asks Abort/Retry/Ignore (Ignore leaves the field out).
        bool mismatch = false;
        runner.run([&] {
            QString literal;
            try {
                literal = SqlFormatField(e.value, e.type);
            } catch (const lx::Error &err) {
                if (err.Number() != lx::err::TypeMismatch)
                    throw;
                mismatch = true;
                return;
            }
            names << e.field;
            values << literal;
        });
        if (mismatch) {
            mod::MessShow(routine + QStringLiteral(": Tipo errato, campo ") + e.field, QStringLiteral("x"));
            return QString();
        }
    }
    const QString sep = QStringLiteral(",\r\n");
    if (insert)
        return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(sep) + QStringLiteral(") VALUES (")
            + values.join(sep) + QLatin1Char(')');
    QStringList assignments;
    for (qsizetype i = 0; i < names.size(); ++i)
        assignments << names.at(i) + QLatin1Char('=') + values.at(i);
    return QStringLiteral("UPDATE ") + table + QLatin1Char(' ')
        + (assignments.isEmpty() ? QString() : QStringLiteral("SET ") + assignments.join(sep));
}

QString LxCtrl::SqlFormatInsert(const QString &vsTableName)
{
    return formatStatement(QStringLiteral("SqlFormatInsert"), true, vsTableName);
}

QString LxCtrl::SqlFormatUpdate(const QString &vsTableName)
{
    return formatStatement(QStringLiteral("SqlFormatUpdate"), false, vsTableName);
}

QString LxCtrl::SqlFormatField(const lx::Variant &vvntField, std::optional<qint32> vintType) const
{
    const qint32 type = vintType && *vintType != 0 ? *vintType : static_cast<qint32>(vvntField.type());
    if (vvntField.isNull())
        return QStringLiteral("null");
    switch (type) {
    case lx::vbEmpty:
    case lx::vbNull:
        return QStringLiteral("null");
    case lx::vbInteger:
    case lx::vbLong:
    case lx::vbByte:
        // A number goes in as an SQL number: whole values as plain digits, others with a point
        // (the locale's own text, "3,5" in Italian, would add a value to the statement).
        if (!lx::IsNumeric(vvntField) || vvntField.isEmpty())
            return QStringLiteral("0");
        if (vvntField.type() == lx::vbInteger || vvntField.type() == lx::vbLong || vvntField.type() == lx::vbByte)
            return vvntField.toString();
        {
            const double d = vvntField.toDouble();
            if (std::trunc(d) == d && std::fabs(d) < 1e15)
                return QString::number(static_cast<qint64>(d));
            return QString::fromStdString(lx::cnum::toText(d, 'g', 17));
        }
    case lx::vbSingle:
    case lx::vbDouble:
    case lx::vbCurrency:
    case lx::vbDecimal:
        return mod::SqlNumText(vvntField);
    case lx::vbDate:
        return mod::SqlDateText(lx::Variant::date(vvntField.toDate()), 1);
    case lx::vbString: {
        const QString s = vvntField.toString();
        // An already quoted literal passes unchanged only when it is one well-formed literal,
        // so that a value can never end the literal and add SQL of its own.
        if (isQuotedLiteral(s))
            return s;
        return QLatin1Char('\'') + mod::SqlQuoteText(lx::Variant(s)) + QLatin1Char('\'');
    }
    case lx::vbBoolean:
        return vvntField.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return QString();
    }
}

QString LxCtrl::SqlSubst(const QString &vstrSql, const lx::Variant &rvntParam) const
{
    // Every value goes in as an SQL literal: a text that already is one (as SqlFormatField
    // writes them) stays as it is, any other text is quoted, and numbers, dates and booleans are
    // written by SqlFormatField, so that no value can add SQL of its own or split into two
    // values ("2,5" in Italian).
    auto literal = [this](const lx::Variant &value) {
        if (value.isString() && isPlainLiteral(value.toString()))
            return value.toString();
        return SqlFormatField(value);
    };
    // Markers inside the statement's own literals and names are text, not markers.
    const QList<qsizetype> at = markers(vstrSql);
    QStringList values;
    if (rvntParam.isString()) {
        values << literal(rvntParam);
    } else {
        // Anything else must answer Count: the error is the one reading Count would give.
        if (!rvntParam.isObject())
            lx::raise(lx::err::ObjectRequired);
        if (rvntParam.isNothing())
            lx::raise(lx::err::ObjectVariableNotSet);
        const auto coll = std::dynamic_pointer_cast<lx::Collection>(rvntParam.objectValue());
        if (!coll)
            lx::raise(438);  // the object has no Count
        for (int i = 1; i <= coll->Count() && i <= at.size(); ++i)
            values << literal(coll->Item(lx::Variant(static_cast<std::int32_t>(i))));
    }
    QString sql;
    qsizetype from = 0;
    for (qsizetype i = 0; i < values.size() && i < at.size(); ++i) {
        sql += QStringView(vstrSql).mid(from, at[i] - from);
        sql += values[i];
        from = at[i] + 1;
    }
    sql += QStringView(vstrSql).mid(from);
    return sql;
}

} // namespace LxKit
