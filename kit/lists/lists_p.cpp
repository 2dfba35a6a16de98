#include "kit/lists/lists_p.h"

#include "kit/library/modctrl.h"
#include "platform/core/collection.h"
#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/db/engine.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace LxKit::lists {

QString textLiteral(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

Record::Record(const lx::Variant &record)
    : m_object(record)
{
    m_rs = std::dynamic_pointer_cast<lx::db::Recordset>(record.objectValue());
    if (m_rs)
        indexFields();
}

Record::Record(RsPtr rs)
    : m_rs(std::move(rs))
{
    m_object = lx::Variant::object(m_rs);
    if (m_rs)
        indexFields();
}

void Record::indexFields()
{
    // Names as the recordset spells them and case-folded: the exact spelling is found without
    // folding the name asked for, which is the common case on every row of a load.
    m_fieldObjects.reserve(static_cast<std::size_t>(m_rs->FieldCount()));
    for (int i = 0; i < m_rs->FieldCount(); ++i) {
        m_fieldObjects.push_back(m_rs->Fields(i));
        const QString name = m_fieldObjects.back().Name();
        m_exact.insert(name, i);
        m_fields.insert(name.toCaseFolded(), i);
    }
}

int Record::fieldIndex(const QString &name) const
{
    if (!m_rs)
        return -1;
    const auto exact = m_exact.constFind(name);
    if (exact != m_exact.cend())
        return exact.value();
    return m_fields.value(name.toCaseFolded(), -1);
}

lx::Variant Record::valueAt(int index) const
{
    return m_fieldObjects[static_cast<std::size_t>(index)].Value();
}

bool Record::has(const QString &name) const
{
    if (m_rs)
        return fieldIndex(name) >= 0;
    return mod::HasMember(m_object, name);
}

lx::Variant Record::value(const QString &name) const
{
    if (m_rs) {
        const int index = fieldIndex(name);
        if (index < 0)
            lx::raise(3265, QStringLiteral("Elemento non trovato nell'insieme: %1").arg(name));
        return m_rs->Fields(index).Value();
    }
    const auto obj = m_object.objectValue();
    if (auto coll = std::dynamic_pointer_cast<lx::Collection>(obj))
        return coll->Item(lx::Variant(name));
    if (!m_object.isObject())
        lx::raise(lx::err::ObjectRequired);
    lx::raise(lx::err::ObjectVariableNotSet);
}

lx::Variant Record::asVariant() const
{
    return m_object;
}

QString cellText(const lx::Variant &value, const QString &format)
{
    if (value.isNull() || value.isEmpty())
        return QStringLiteral(" ");
    QString text = format.isEmpty() ? value.toString() : lx::format(value, format);
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return text;
}

QString numberSortText(const lx::Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return QStringLiteral(" ");
    double v = 0;
    if (value.isString()) {
        const auto n = lx::parseLocaleNumber(value.toString());
        if (!n)
            return QStringLiteral(" ");
        v = *n;
    } else if (value.isNumber()) {
        v = value.toDouble();
    } else {
        return QStringLiteral(" ");
    }
    if (!std::isfinite(v))
        return QStringLiteral(" ");
    // Zero-padded digits sort as numbers only among non-negative values; a negative value is
    // written as "-" (before every digit) and the nines' complement of its digits, so that -10
    // comes before -2 and both before 0. Built in one buffer: a load makes one per row.
    const double magnitude = std::min(std::fabs(v), 99999999999999999999.0);
    char digits[64];
    const int len = std::snprintf(digits, sizeof digits, "%.10f", magnitude);
    if (len <= 0 || len >= int(sizeof digits))
        return QStringLiteral(" ");
    const char *point = static_cast<const char *>(std::memchr(digits, '.', std::size_t(len)));
    const int whole = point ? int(point - digits) : len;
    const int pad = std::max(0, 20 - whole);
    const bool negative = v < 0;
    QString out(qsizetype(negative) + pad + len, Qt::Uninitialized);
    QChar *o = out.data();
    if (negative)
        *o++ = QLatin1Char('-');
    for (int i = 0; i < pad; ++i)
        *o++ = QLatin1Char(negative ? '9' : '0');
    for (int i = 0; i < len; ++i) {
        const char c = digits[i];
        *o++ = QLatin1Char(negative && c >= '0' && c <= '9' ? char('9' - (c - '0')) : c);
    }
    return out;
}

QString dateSortText(const lx::Variant &value)
{
    if (value.isNull() || value.isEmpty() || !lx::IsDate(value))
        return QStringLiteral(" ");
    // yyyy-mm-dd hh:nn:ss of the day serial, as the format of that pattern writes it.
    const double serial = value.toDate();
    const lx::date::Parts p = lx::date::split(serial);
    if (p.year < 1000 || p.year > 9999)
        return lx::format(lx::Variant::date(serial), QStringLiteral("yyyy-mm-dd hh:nn:ss"));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
    return QString::fromLatin1(text);
}

double localeNumber(const lx::Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return 0;
    if (!value.isString())
        return value.toDouble();
    if (const auto n = lx::parseLocaleNumber(value.toString()))
        return *n;
    return mod::ValComma(value);
}

} // namespace LxKit::lists
