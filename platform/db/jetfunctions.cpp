#include "platform/db/jetfunctions.h"

#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/core/locale.h"
#include "platform/core/numread.h"
#include "platform/db/jetsql.h"

#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace lx::db {

namespace {

Variant fromValue(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return Variant::null();
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<std::int32_t>(i));
        return Variant(static_cast<double>(i));
    }
    case SQLITE_FLOAT: return Variant(sqlite3_value_double(v));
    default: {
        const QString s = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        double serial = 0;
        if (parseIsoDateText(s, &serial))
            return Variant::date(serial);
        return Variant(s);
    }
    }
}

void setResult(sqlite3_context *ctx, const Variant &v)
{
    switch (v.type()) {
    case vbEmpty:
    case vbNull:
        sqlite3_result_null(ctx);
        return;
    case vbInteger: case vbLong: case vbByte:
        sqlite3_result_int64(ctx, v.toLong());
        return;
    case vbBoolean:
        sqlite3_result_int(ctx, v.toBool() ? 1 : 0);
        return;
    case vbSingle: case vbDouble: case vbCurrency: case vbDecimal:
        sqlite3_result_double(ctx, v.toDouble());
        return;
    case vbDate: {
        const QByteArray s = isoDateText(v.toDate()).toUtf8();
        sqlite3_result_text(ctx, s.constData(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray s = v.toString().toUtf8();
        sqlite3_result_text(ctx, s.constData(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

using Impl = Variant (*)(const std::vector<Variant> &args);

struct Function
{
    const char *name;
    int minArgs;
    int maxArgs;  // -1: any number
    Impl impl;
    bool deterministic = true;
};

void dispatch(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *f = static_cast<const Function *>(sqlite3_user_data(ctx));
    std::vector<Variant> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i)
        args.push_back(fromValue(argv[i]));
    try {
        setResult(ctx, f->impl(args));
    } catch (const Error &e) {
        const QByteArray msg = QStringLiteral("%1: %2").arg(QLatin1String(f->name), e.Description()).toUtf8();
        sqlite3_result_error(ctx, msg.constData(), static_cast<int>(msg.size()));
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

QString str(const Variant &v)
{
    return v.toString();
}

int intArg(const Variant &v)
{
    return v.toLong();
}

Variant textOrNull(const std::vector<Variant> &a, QString (*op)(const QString &))
{
    if (a[0].isNull())
        return Variant::null();
    return Variant(op(str(a[0])));
}

Variant fnIIf(const std::vector<Variant> &a)
{
    const bool cond = !a[0].isNull() && (a[0].isString() ? a[0].toBool() : a[0].toDouble() != 0);
    return cond ? a[1] : a[2];
}

Variant fnNz(const std::vector<Variant> &a)
{
    if (!a[0].isNull())
        return a[0];
    return a.size() > 1 ? a[1] : Variant(QString());
}

Variant fnLeft(const std::vector<Variant> &a)
{
    if (a[0].isNull())
        return Variant::null();
    const int n = intArg(a[1]);
    if (n < 0)
        raise(err::InvalidCall);
    return Variant(str(a[0]).left(n));
}

Variant fnRight(const std::vector<Variant> &a)
{
    if (a[0].isNull())
        return Variant::null();
    const int n = intArg(a[1]);
    if (n < 0)
        raise(err::InvalidCall);
    return Variant(str(a[0]).right(n));
}

Variant fnMid(const std::vector<Variant> &a)
{
    if (a[0].isNull())
        return Variant::null();
    const int start = intArg(a[1]);
    if (start < 1)
        raise(err::InvalidCall);
    const QString s = str(a[0]);
    if (a.size() > 2) {
        const int len = intArg(a[2]);
        if (len < 0)
            raise(err::InvalidCall);
        return Variant(s.mid(start - 1, len));
    }
    return Variant(s.mid(start - 1));
}

Variant fnLen(const std::vector<Variant> &a)
{
    if (a[0].isNull())
        return Variant::null();
    return Variant(static_cast<std::int32_t>(str(a[0]).size()));
}

// InStr([start,] text, search): 1-based position without regard to case, 0 when absent.
Variant fnInStr(const std::vector<Variant> &a)
{
    std::size_t k = 0;
    int start = 1;
    if (a.size() == 3) {
        if (a[0].isNull())
            raise(err::InvalidUseOfNull);
        start = intArg(a[0]);
        k = 1;
        if (start < 1)
            raise(err::InvalidCall);
    }
    if (a[k].isNull() || a[k + 1].isNull())
        return Variant::null();
    const QString s = str(a[k]), search = str(a[k + 1]);
    if (start > s.size() + 1 && !search.isEmpty())
        return Variant(std::int32_t{0});
    if (search.isEmpty())
        return Variant(static_cast<std::int32_t>(start));
    const qsizetype at = s.indexOf(search, start - 1, Qt::CaseInsensitive);
    return Variant(static_cast<std::int32_t>(at + 1));
}

QString trimBlanks(const QString &s, bool left, bool right)
{
    qsizetype b = 0, e = s.size();
    while (left && b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (right && e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

Variant fnVal(const std::vector<Variant> &a)
{
    if (a[0].isNull())
        raise(err::InvalidUseOfNull);
    return Variant(leadingNumber(str(a[0])));
}

Variant dateArg(const Variant &v)
{
    if (v.isNull())
        return Variant::null();
    return Variant::date(v.toDate());
}

Variant datePartOf(const std::vector<Variant> &a, int which)
{
    const Variant d = dateArg(a[0]);
    if (d.isNull())
        return Variant::null();
    const date::Parts p = date::split(d.toDate());
    const int values[] = {p.year, p.month, p.day, p.hour, p.minute, p.second};
    return Variant(static_cast<std::int32_t>(values[which]));
}

Variant fnCat(const std::vector<Variant> &a)
{
    // Null & Null is Null; otherwise a Null counts as an empty text.
    bool allNull = true;
    QString out;
    for (const Variant &v : a) {
        if (v.isNull())
            continue;
        allNull = false;
        out += str(v);
    }
    return allNull ? Variant::null() : Variant(out);
}

Variant fnLike(const std::vector<Variant> &a)
{
    if (a[0].isNull() || a[1].isNull())
        return Variant::null();
    return Variant(jetLike(str(a[0]), str(a[1])));
}

const Function functions[] = {
    {"jet_iif", 3, 3, fnIIf},
    {"jet_nz", 1, 2, fnNz},
    {"jet_ucase", 1, 1, [](const std::vector<Variant> &a) { return textOrNull(a, [](const QString &s) { return s.toUpper(); }); }},
    {"jet_lcase", 1, 1, [](const std::vector<Variant> &a) { return textOrNull(a, [](const QString &s) { return s.toLower(); }); }},
    {"jet_left", 2, 2, fnLeft},
    {"jet_right", 2, 2, fnRight},
    {"jet_mid", 2, 3, fnMid},
    {"jet_len", 1, 1, fnLen},
    {"jet_instr", 2, 3, fnInStr},
    {"jet_trim", 1, 1, [](const std::vector<Variant> &a) { return textOrNull(a, [](const QString &s) { return trimBlanks(s, true, true); }); }},
    {"jet_ltrim", 1, 1, [](const std::vector<Variant> &a) { return textOrNull(a, [](const QString &s) { return trimBlanks(s, true, false); }); }},
    {"jet_rtrim", 1, 1, [](const std::vector<Variant> &a) { return textOrNull(a, [](const QString &s) { return trimBlanks(s, false, true); }); }},
    {"jet_space", 1, 1, [](const std::vector<Variant> &a) { return Variant(QString(std::max(0, intArg(a[0])), QLatin1Char(' '))); }},
    {"jet_val", 1, 1, fnVal},
    {"jet_str", 1, 1, [](const std::vector<Variant> &a) {
         if (a[0].isNull())
             raise(err::InvalidUseOfNull);
         const double d = a[0].toDouble();
         QString s = Variant(d).toString().replace(Locale::decimalSeparator(), QLatin1Char('.'));
         return Variant(d >= 0 ? QLatin1Char(' ') + s : s);
     }},
    {"jet_cstr", 1, 1, [](const std::vector<Variant> &a) { return Variant(a[0].toString()); }},
    {"jet_clng", 1, 1, [](const std::vector<Variant> &a) { return Variant(a[0].toLong()); }},
    {"jet_cint", 1, 1, [](const std::vector<Variant> &a) { return Variant(static_cast<std::int32_t>(a[0].toInteger())); }},
    {"jet_cdbl", 1, 1, [](const std::vector<Variant> &a) { return Variant(a[0].toDouble()); }},
    {"jet_cbool", 1, 1, [](const std::vector<Variant> &a) { return Variant(a[0].toBool()); }},
    {"jet_cdate", 1, 1, [](const std::vector<Variant> &a) { return Variant::date(a[0].toDate()); }},
    {"jet_int", 1, 1, [](const std::vector<Variant> &a) { return a[0].isNull() ? Variant::null() : Variant(std::floor(a[0].toDouble())); }},
    {"jet_fix", 1, 1, [](const std::vector<Variant> &a) { return a[0].isNull() ? Variant::null() : Variant(std::trunc(a[0].toDouble())); }},
    {"jet_abs", 1, 1, [](const std::vector<Variant> &a) { return a[0].isNull() ? Variant::null() : Variant(std::fabs(a[0].toDouble())); }},
    {"jet_isnull", 1, 1, [](const std::vector<Variant> &a) { return Variant(a[0].isNull()); }},
    {"jet_now", 0, 0, [](const std::vector<Variant> &) { return Variant::date(date::now()); }, false},
    {"jet_date", 0, 0, [](const std::vector<Variant> &) { return Variant::date(date::today()); }, false},
    {"jet_year", 1, 1, [](const std::vector<Variant> &a) { return datePartOf(a, 0); }},
    {"jet_month", 1, 1, [](const std::vector<Variant> &a) { return datePartOf(a, 1); }},
    {"jet_day", 1, 1, [](const std::vector<Variant> &a) { return datePartOf(a, 2); }},
    {"jet_hour", 1, 1, [](const std::vector<Variant> &a) { return datePartOf(a, 3); }},
    {"jet_minute", 1, 1, [](const std::vector<Variant> &a) { return datePartOf(a, 4); }},
    {"jet_second", 1, 1, [](const std::vector<Variant> &a) { return datePartOf(a, 5); }},
    {"jet_format", 1, 2, [](const std::vector<Variant> &a) {
         return Variant(format(a[0], a.size() > 1 && !a[1].isNull() ? a[1].toString() : QString()));
     }},
    {"jet_cat", 1, -1, fnCat},
    {"jet_like", 2, 2, fnLike},
};

} // namespace

bool jetLike(const QString &value, const QString &pattern)
{
    // Iterative matcher with backtracking on the last '*'.
    qsizetype v = 0, p = 0, starP = -1, starV = 0;
    auto classMatch = [&](qsizetype &pi, QChar c) {
        // pattern.at(pi) == '['; returns match and advances pi past ']'
        qsizetype k = pi + 1;
        bool negate = false;
        if (k < pattern.size() && pattern.at(k) == QLatin1Char('!')) {
            negate = true;
            ++k;
        }
        bool matched = false;
        const QChar lc = c.toCaseFolded();
        bool first = true;
        while (k < pattern.size() && (pattern.at(k) != QLatin1Char(']') || first)) {
            first = false;
            const QChar lo = pattern.at(k).toCaseFolded();
            if (k + 2 < pattern.size() && pattern.at(k + 1) == QLatin1Char('-') && pattern.at(k + 2) != QLatin1Char(']')) {
                const QChar hi = pattern.at(k + 2).toCaseFolded();
                if (lc >= lo && lc <= hi)
                    matched = true;
                k += 3;
            } else {
                if (lc == lo)
                    matched = true;
                ++k;
            }
        }
        pi = k < pattern.size() ? k + 1 : k;
        return matched != negate;
    };
    while (v < value.size()) {
        if (p < pattern.size()) {
            const QChar pc = pattern.at(p);
            if (pc == QLatin1Char('*')) {
                starP = ++p;
                starV = v;
                continue;
            }
            qsizetype next = p + 1;
            bool ok;
            if (pc == QLatin1Char('?'))
                ok = true;
            else if (pc == QLatin1Char('#'))
                ok = value.at(v).isDigit();
            else if (pc == QLatin1Char('[')) {
                next = p;
                ok = classMatch(next, value.at(v));
            } else
                ok = pc.toCaseFolded() == value.at(v).toCaseFolded();
            if (ok) {
                p = next;
                ++v;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP;
        v = ++starV;
    }
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool registerJetFunctions(sqlite3 *db)
{
    for (const Function &f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (f.maxArgs < 0) {
            if (sqlite3_create_function_v2(db, f.name, -1, flags, const_cast<Function *>(&f), dispatch, nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
            continue;
        }
        for (int n = f.minArgs; n <= f.maxArgs; ++n)
            if (sqlite3_create_function_v2(db, f.name, n, flags, const_cast<Function *>(&f), dispatch, nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
    }
    return true;
}

} // namespace lx::db
