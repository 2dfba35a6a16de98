#include "platform/db/jetsql.h"

#include "platform/core/datetime.h"
#include "platform/core/error.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <vector>

namespace lx::db {

namespace {

struct Tok
{
    enum Kind { Word, Name, String, Number, Punct, Group } kind = Word;
    QString text;  // SQLite text of the token (strings already quoted with ')
    QString ws;    // white space before the token
    QString orig;  // a bracketed name as written (the text may be folded for the server)
    [[nodiscard]] QString upper() const { return kind == Word ? text.toUpper() : QString(); }
    [[nodiscard]] bool is(const char *word) const { return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
    [[nodiscard]] bool punct(const char *p) const { return kind == Punct && text == QLatin1String(p); }
};

using Toks = std::vector<Tok>;

class SyntaxError
{
public:
    explicit SyntaxError(QString detail) : m_detail(std::move(detail)) {}
    [[nodiscard]] const QString &detail() const { return m_detail; }

private:
    QString m_detail;
};

QString quoteString(const QString &content)
{
    QString s = content;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// #m/d/y[ h:n[:s] [AM|PM]]#, #y-m-d[ ...]# or #h:n[:s]#: the Jet date literal (month first).
double parseJetDate(const QString &body)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\d{1,4})([/\-.])(\d{1,2})\2(\d{1,4}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*(AM|PM|A|P)?)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(body);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(5).isEmpty()))
        throw SyntaxError(QStringLiteral("data non valida #%1#").arg(body));
    double serial = 0;
    if (!m.captured(1).isEmpty()) {
        int y, mo, d;
        if (m.captured(1).size() > 2) {  // year first
            y = m.captured(1).toInt();
            mo = m.captured(3).toInt();
            d = m.captured(4).toInt();
        } else {
            mo = m.captured(1).toInt();
            d = m.captured(3).toInt();
            y = m.captured(4).toInt();
            if (m.captured(4).size() <= 2)
                y += y < 30 ? 2000 : 1900;
        }
        if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > date::daysInMonth(y, mo))
            throw SyntaxError(QStringLiteral("data non valida #%1#").arg(body));
        serial = date::serial(y, mo, d);
    }
    if (!m.captured(5).isEmpty()) {
        int h = m.captured(5).toInt();
        const int mi = m.captured(6).toInt();
        const int s = m.captured(7).toInt();
        const QString ap = m.captured(8).toUpper();
        if (!ap.isEmpty()) {
            if (h < 1 || h > 12)
                throw SyntaxError(QStringLiteral("ora non valida #%1#").arg(body));
            h = h % 12 + (ap.startsWith(QLatin1Char('P')) ? 12 : 0);
        }
        if (h > 23 || mi > 59 || s > 59)
            throw SyntaxError(QStringLiteral("ora non valida #%1#").arg(body));
        serial += date::timeSerial(h, mi, s);
    }
    return serial;
}

// The deepest nesting of parentheses and signs a statement may have: far beyond any real query,
// far below what the translator's recursion can take.
constexpr int MaxDepth = 200;

// &Hxxxx and &Oxxx: a hexadecimal or octal integer. Up to four hexadecimal (six octal) digits are
// a 16-bit value and eight (eleven) a 32-bit one, each read as signed as in the classic language
// (&HFFFF is -1); a trailing & makes it 32-bit (&HFFFF& is 65535).
bool readRadixLiteral(const QString &sql, qsizetype &i, QString *text)
{
    const qsizetype n = sql.size();
    if (i + 2 >= n || sql.at(i) != QLatin1Char('&'))
        return false;
    const QChar kind = sql.at(i + 1).toUpper();
    const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
    if (base == 0)
        return false;
    auto digitValue = [base](QChar c) {
        const char16_t u = c.unicode();
        int d = 99;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        return d < base ? d : -1;
    };
    qsizetype j = i + 2;
    quint64 value = 0;
    int digits = 0;
    for (int d; j < n && (d = digitValue(sql.at(j))) >= 0; ++j) {
        if (++digits > (base == 16 ? 8 : 11))
            throw SyntaxError(QStringLiteral("costante %1 troppo lunga").arg(sql.mid(i, j - i + 1)));
        value = value * static_cast<quint64>(base) + static_cast<quint64>(d);
    }
    if (digits == 0)
        return false;
    const bool longSuffix = j < n && sql.at(j) == QLatin1Char('&');
    if (longSuffix)
        ++j;
    if (value > 0xFFFFFFFFull)
        throw SyntaxError(QStringLiteral("costante %1 troppo grande").arg(sql.mid(i, j - i)));
    qint64 result;
    if (value <= (base == 16 ? 0xFFFFu : 0177777u) && !longSuffix)
        result = static_cast<qint16>(static_cast<quint16>(value));
    else
        result = static_cast<qint32>(static_cast<quint32>(value));
    *text = QString::number(result);
    i = j;
    return true;
}

Toks tokenize(const QString &sql, bool pg)
{
    Toks out;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    // SQLite reads a statement up to a NUL: whatever followed would silently be dropped.
    if (sql.contains(QChar(0)))
        throw SyntaxError(QStringLiteral("carattere NUL nell'istruzione"));
    while (i < n) {
        Tok t;
        const qsizetype wsStart = i;
        while (i < n && sql.at(i).isSpace())
            ++i;
        t.ws = sql.mid(wsStart, i - wsStart);
        if (i >= n)
            break;
        const QChar c = sql.at(i);
        if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            t.kind = Tok::Word;
            t.text = sql.mid(i, j - i);
            i = j;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql.at(i + 1).isDigit())) {
            qsizetype j = i;
            while (j < n && sql.at(j).isDigit())
                ++j;
            if (j < n && sql.at(j) == QLatin1Char('.')) {
                ++j;
                while (j < n && sql.at(j).isDigit())
                    ++j;
            }
            if (j < n && (sql.at(j) == QLatin1Char('E') || sql.at(j) == QLatin1Char('e'))) {
                qsizetype k = j + 1;
                if (k < n && (sql.at(k) == QLatin1Char('+') || sql.at(k) == QLatin1Char('-')))
                    ++k;
                if (k < n && sql.at(k).isDigit()) {
                    while (k < n && sql.at(k).isDigit())
                        ++k;
                    j = k;
                }
            }
            t.kind = Tok::Number;
            t.text = sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString content;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        content += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                content += sql.at(j++);
            }
            if (!closed)
                throw SyntaxError(QStringLiteral("stringa non terminata"));
            t.kind = Tok::String;
            t.text = quoteString(content);
            i = j;
        } else if (QString radix; c == QLatin1Char('&') && readRadixLiteral(sql, i, &radix)) {
            t.kind = Tok::Number;
            t.text = radix;
        } else if (c == QLatin1Char('#')) {
            const qsizetype end = sql.indexOf(QLatin1Char('#'), i + 1);
            if (end < 0)
                throw SyntaxError(QStringLiteral("data non terminata"));
            t.kind = Tok::String;
            t.text = quoteString(isoDateText(parseJetDate(sql.mid(i + 1, end - i - 1))));
            // The server has a date type: the literal is one of its timestamps.
            if (pg)
                t.text = QStringLiteral("TIMESTAMP ") + t.text;
            i = end + 1;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('`');
            const qsizetype end = sql.indexOf(close, i + 1);
            if (end < 0)
                throw SyntaxError(QStringLiteral("nome non terminato"));
            t.kind = Tok::Name;
            QString name = sql.mid(i + 1, end - i - 1);
            // Names on the server are kept in lower case (as it folds plain names): Jet names
            // ignore case, so [Name], NAME and name are one column there too.
            t.orig = name;
            if (pg)
                name = name.toLower();
            name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            t.text = QLatin1Char('"') + name + QLatin1Char('"');
            i = end + 1;
        } else {
            static const char *const twoChar[] = {"<=", ">=", "<>", "!="};
            t.kind = Tok::Punct;
            t.text = QString(c);
            for (const char *p : twoChar) {
                if (sql.mid(i, 2) == QLatin1String(p)) {
                    t.text = QLatin1String(p);
                    break;
                }
            }
            i += t.text.size();
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Appends a piece of SQL text, never letting two pieces meet as "--" or "/*": SQLite would read
// a comment there and drop the rest of the statement.
void appendSql(QString &s, const QString &piece)
{
    if (!s.isEmpty() && !piece.isEmpty()
        && ((s.back() == QLatin1Char('-') && piece.front() == QLatin1Char('-'))
            || (s.back() == QLatin1Char('/') && piece.front() == QLatin1Char('*'))))
        s += QLatin1Char(' ');
    s += piece;
}

QString join(const Toks &toks, std::size_t from, std::size_t to)
{
    QString s;
    for (std::size_t k = from; k < to; ++k) {
        if (k != from)
            appendSql(s, toks[k].ws);
        appendSql(s, toks[k].text);
    }
    return s;
}

// True when the SQLite text holds "--" or "/*" outside literals and quoted names.
bool hasCommentMark(const QString &sql)
{
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if ((c == QLatin1Char('-') && next == QLatin1Char('-')) || (c == QLatin1Char('/') && next == QLatin1Char('*')))
            return true;
    }
    return false;
}

Tok composite(const QString &ws, const QString &text)
{
    Tok t;
    t.kind = Tok::Group;
    t.ws = ws;
    t.text = text;
    return t;
}

const QSet<QString> &jetFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("IIF"), QStringLiteral("NZ"), QStringLiteral("UCASE"), QStringLiteral("LCASE"),
        QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("MID"), QStringLiteral("LEN"),
        QStringLiteral("INSTR"), QStringLiteral("TRIM"), QStringLiteral("LTRIM"), QStringLiteral("RTRIM"),
        QStringLiteral("VAL"), QStringLiteral("CSTR"), QStringLiteral("CLNG"), QStringLiteral("CINT"),
        QStringLiteral("CDBL"), QStringLiteral("INT"), QStringLiteral("FIX"), QStringLiteral("ABS"),
        QStringLiteral("NOW"), QStringLiteral("DATE"), QStringLiteral("YEAR"), QStringLiteral("MONTH"),
        QStringLiteral("DAY"), QStringLiteral("HOUR"), QStringLiteral("MINUTE"), QStringLiteral("SECOND"),
        QStringLiteral("FORMAT"), QStringLiteral("CBOOL"), QStringLiteral("CDATE"), QStringLiteral("SPACE"),
        QStringLiteral("STR"), QStringLiteral("ISNULL"), QStringLiteral("CHR"), QStringLiteral("DATEADD"),
        QStringLiteral("DATEDIFF"), QStringLiteral("DATEPART"), QStringLiteral("DATESERIAL"), QStringLiteral("DATEVALUE"),
        QStringLiteral("TIMESERIAL"), QStringLiteral("TIMEVALUE"), QStringLiteral("WEEKDAY")};
    return names;
}

// Words and symbols between which an operand of & or LIKE lies.
bool isBoundary(const Tok &t)
{
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("AND"),
        QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("XOR"), QStringLiteral("ON"), QStringLiteral("AS"),
        QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("BY"), QStringLiteral("HAVING"),
        QStringLiteral("SET"), QStringLiteral("VALUES"), QStringLiteral("INTO"), QStringLiteral("THEN"),
        QStringLiteral("ELSE"), QStringLiteral("WHEN"), QStringLiteral("CASE"), QStringLiteral("END"),
        QStringLiteral("IS"), QStringLiteral("IN"), QStringLiteral("BETWEEN"), QStringLiteral("LIKE"),
        QStringLiteral("UNION"), QStringLiteral("ALL"), QStringLiteral("DISTINCT"), QStringLiteral("JOIN"),
        QStringLiteral("INNER"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("OUTER"),
        QStringLiteral("FULL"), QStringLiteral("CROSS"), QStringLiteral("LIMIT"), QStringLiteral("DESC"),
        QStringLiteral("ASC"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("EXISTS")};
    if (t.kind == Tok::Word)
        return words.contains(t.upper());
    if (t.kind == Tok::Punct) {
        static const QSet<QString> puncts = {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("="),
                                             QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<"),
                                             QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
        return puncts.contains(t.text);
    }
    return false;
}

// SQLite keywords that Jet allows as plain names: always written quoted.
bool isSqliteOnlyKeyword(const QString &upper)
{
    static const QSet<QString> words = {
        QStringLiteral("LIMIT"), QStringLiteral("OFFSET"), QStringLiteral("ESCAPE"), QStringLiteral("GLOB"),
        QStringLiteral("REGEXP"), QStringLiteral("MATCH"), QStringLiteral("ISNULL"), QStringLiteral("NOTNULL"),
        QStringLiteral("RETURNING"), QStringLiteral("WINDOW"), QStringLiteral("FILTER"), QStringLiteral("OVER"),
        QStringLiteral("NOTHING"), QStringLiteral("COLLATE"), QStringLiteral("DEFERRABLE"), QStringLiteral("TRANSACTION"),
        QStringLiteral("COMMIT"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("USING"),
        QStringLiteral("TO"), QStringLiteral("CHECK"), QStringLiteral("DEFAULT")};
    return words.contains(upper);
}

// PostgreSQL's reserved words that Jet allows as plain names: written quoted on the server.
bool isServerOnlyKeyword(const QString &upper)
{
    static const QSet<QString> words = {
        QStringLiteral("USER"), QStringLiteral("ANALYSE"), QStringLiteral("ANALYZE"), QStringLiteral("BOTH"),
        QStringLiteral("LEADING"), QStringLiteral("TRAILING"), QStringLiteral("ONLY"), QStringLiteral("PLACING"),
        QStringLiteral("SYMMETRIC"), QStringLiteral("VARIADIC"), QStringLiteral("FETCH"), QStringLiteral("CAST"),
        QStringLiteral("COLUMN"), QStringLiteral("CURRENT_ROLE"), QStringLiteral("SESSION_USER"), QStringLiteral("CURRENT_USER"),
        QStringLiteral("LATERAL"), QStringLiteral("ARRAY"), QStringLiteral("ASYMMETRIC"), QStringLiteral("DO"),
        QStringLiteral("FOREIGN"), QStringLiteral("GRANT"), QStringLiteral("INITIALLY"), QStringLiteral("LOCALTIME"),
        QStringLiteral("LOCALTIMESTAMP"), QStringLiteral("REFERENCES"), QStringLiteral("SOME"), QStringLiteral("ANY"),
        QStringLiteral("CURRENT_DATE"), QStringLiteral("CURRENT_TIME"), QStringLiteral("CURRENT_TIMESTAMP"),
        QStringLiteral("CURRENT_CATALOG"), QStringLiteral("CURRENT_SCHEMA"), QStringLiteral("OFFSET"), QStringLiteral("LIMIT"),
        QStringLiteral("RETURNING"), QStringLiteral("WINDOW"), QStringLiteral("COLLATE"), QStringLiteral("DEFERRABLE"),
        QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("USING"), QStringLiteral("TO"),
        QStringLiteral("CHECK"), QStringLiteral("DEFAULT"), QStringLiteral("ISNULL"), QStringLiteral("NOTNULL"),
        QStringLiteral("OVERLAPS"), QStringLiteral("SIMILAR"), QStringLiteral("ILIKE"), QStringLiteral("VERBOSE"),
        QStringLiteral("FREEZE"), QStringLiteral("CONCURRENTLY"), QStringLiteral("TABLESAMPLE"), QStringLiteral("AUTHORIZATION"),
        QStringLiteral("BINARY"), QStringLiteral("COLLATION")};
    return words.contains(upper);
}

QString quoteName(const QString &name, bool pg = false)
{
    QString n = pg ? name.toLower() : name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Binary operators of Jet expressions with their precedence (higher binds tighter).
enum class Op { None, Pow, Mul, Div, IntDiv, Mod, Add, Sub, Cat };

int precedence(Op op)
{
    switch (op) {
    case Op::Pow: return 7;
    case Op::Mul: case Op::Div: return 5;
    case Op::IntDiv: return 4;
    case Op::Mod: return 3;
    case Op::Add: case Op::Sub: return 2;
    case Op::Cat: return 1;
    case Op::None: break;
    }
    return 0;
}

// Unary signs bind looser than ^ (-2^2 is -4) and tighter than everything else.
constexpr int SignPrecedence = 6;

Op binaryOp(const Tok &t)
{
    if (t.kind == Tok::Word)
        return t.is("MOD") ? Op::Mod : Op::None;
    if (t.kind != Tok::Punct || t.text.size() != 1)
        return Op::None;
    switch (t.text.front().unicode()) {
    case u'^': return Op::Pow;
    case u'*': return Op::Mul;
    case u'/': return Op::Div;
    case u'\\': return Op::IntDiv;
    case u'+': return Op::Add;
    case u'-': return Op::Sub;
    case u'&': return Op::Cat;
    default: return Op::None;
    }
}

// Parses the operands between two boundaries of one level (tokens [begin, end), parentheses
// and function calls already single tokens) and writes each as one token.
class OperandParser
{
public:
    OperandParser(const Toks &toks, std::size_t begin, std::size_t end, bool pg)
        : m_toks(toks), m_p(begin), m_begin(begin), m_end(end), m_pg(pg) {}

    void run(Toks &out)
    {
        while (m_p < m_end) {
            const Tok &t = m_toks[m_p];
            // SELECT *, Count(*): a star alone between boundaries.
            if (t.punct("*") && m_p == m_begin && m_p + 1 == m_end) {
                out.push_back(t);
                ++m_p;
                continue;
            }
            // Punctuation that is no Jet operator (!, %, ...) is passed on as it stands.
            if (t.kind == Tok::Punct && binaryOp(t) == Op::None && !t.punct(".")) {
                out.push_back(t);
                ++m_p;
                continue;
            }
            Operand o = parse(1);
            Tok r;
            r.kind = o.kind;
            r.ws = o.ws;
            r.text = o.finish(m_pg);
            out.push_back(std::move(r));
        }
    }

private:
    struct Operand
    {
        QString text;
        Tok::Kind kind = Tok::Group;
        QString ws;
        QStringList cat;  // the operands of a & chain, joined at the end

        QString finish(bool pg)
        {
            if (!cat.isEmpty()) {
                if (pg) {
                    // The server's jet_cat takes texts: each operand becomes its Jet text first.
                    for (QString &c : cat)
                        c = QStringLiteral("pg_temp.jet_text(") + c + QLatin1Char(')');
                }
                text = (pg ? QStringLiteral("pg_temp.jet_cat(") : QStringLiteral("jet_cat(")) + cat.join(QStringLiteral(", "))
                    + QLatin1Char(')');
                cat.clear();
            }
            return text;
        }
    };

    Operand parse(int minPrecedence)
    {
        Depth guard(m_depth);
        Operand lhs = unary();
        while (m_p < m_end) {
            const Tok &t = m_toks[m_p];
            const Op op = binaryOp(t);
            if (op == Op::None || precedence(op) < minPrecedence)
                break;
            ++m_p;
            // Left-associative: the right operand binds only tighter operators.
            Operand rhs = parse(precedence(op) + 1);
            lhs = combine(op, std::move(lhs), std::move(rhs), m_pg);
        }
        return lhs;
    }

    Operand unary()
    {
        if (m_p < m_end && (m_toks[m_p].punct("-") || m_toks[m_p].punct("+"))) {
            const Tok &sign = m_toks[m_p++];
            Depth guard(m_depth);
            Operand o = parse(SignPrecedence + 1);
            if (sign.text == QLatin1String("+")) {
                o.ws = sign.ws;
                return o;
            }
            QString inner = o.finish(m_pg);
            if (inner.startsWith(QLatin1Char('-')) || inner.startsWith(QLatin1Char('+')))
                inner = QLatin1Char('(') + inner + QLatin1Char(')');
            return Operand{QLatin1Char('-') + inner, Tok::Group, sign.ws, {}};
        }
        return primary();
    }

    Operand primary()
    {
        if (m_p >= m_end)
            throw SyntaxError(m_p > m_begin ? QStringLiteral("operando mancante dopo %1").arg(m_toks[m_p - 1].text)
                                            : QStringLiteral("operando mancante"));
        const Tok &t = m_toks[m_p];
        const bool operand = (t.kind == Tok::Word && !t.is("MOD")) || t.kind == Tok::Name || t.kind == Tok::String
            || t.kind == Tok::Number || t.kind == Tok::Group;
        if (!operand)
            throw SyntaxError(QStringLiteral("operando mancante prima di %1").arg(t.text));
        ++m_p;
        Operand o{t.text, t.kind, t.ws, {}};
        // t.a, [t].[a], t.*: one qualified name.
        while (m_p + 1 < m_end && m_toks[m_p].punct(".")
               && (m_toks[m_p + 1].kind == Tok::Word || m_toks[m_p + 1].kind == Tok::Name || m_toks[m_p + 1].punct("*"))) {
            o.text += m_toks[m_p].ws + QLatin1Char('.') + m_toks[m_p + 1].ws + m_toks[m_p + 1].text;
            o.kind = Tok::Name;
            m_p += 2;
        }
        return o;
    }

    static Operand combine(Op op, Operand lhs, Operand rhs, bool m_pg)
    {
        const QString ws = lhs.ws;
        if (op == Op::Cat) {
            if (lhs.cat.isEmpty())
                lhs.cat << lhs.finish(m_pg);
            lhs.cat << rhs.finish(m_pg);
            lhs.kind = Tok::Group;
            return lhs;
        }
        const QString a = lhs.finish(m_pg), b = rhs.finish(m_pg);
        auto call = [&](const char *name) {
            return Operand{(m_pg ? QStringLiteral("pg_temp.") : QString()) + QLatin1String(name) + QLatin1Char('(') + a + QStringLiteral(", ") + b + QLatin1Char(')'), Tok::Group, ws, {}};
        };
        switch (op) {
        case Op::Pow: return call("jet_pow");
        case Op::Div: return call("jet_div");
        case Op::IntDiv: return call("jet_idiv");
        case Op::Mod: return call("jet_mod");
        case Op::Add: return call("jet_add");
        case Op::Sub: return call("jet_sub");
        case Op::Mul: {
            QString text = a;
            appendSql(text, QStringLiteral(" * "));
            appendSql(text, b);
            return Operand{text, Tok::Group, ws, {}};
        }
        case Op::Cat:
        case Op::None: break;
        }
        return lhs;
    }

    // Counts the recursion of the parser: deep chains of signs or operators are refused long
    // before the stack is at risk.
    class Depth
    {
    public:
        explicit Depth(int &depth) : m_depth(depth)
        {
            if (++m_depth > MaxDepth)
                throw SyntaxError(QStringLiteral("espressione troppo annidata"));
        }
        ~Depth() { --m_depth; }
        Depth(const Depth &) = delete;
        Depth &operator=(const Depth &) = delete;

    private:
        int &m_depth;
    };

    const Toks &m_toks;
    std::size_t m_p;
    std::size_t m_begin;
    std::size_t m_end;
    bool m_pg;
    int m_depth = 0;
};

class Translator
{
public:
    explicit Translator(bool pg) : m_pg(pg) {}

    // Statements to run after a server's DDL: the names as the statement spelled them, kept as
    // comments (the server keeps names in lower case).
    QStringList after;

    QString run(const QString &sql)
    {
        Toks toks = tokenize(sql, m_pg);
        if (toks.empty())
            return QString();
        const QString first = toks.front().upper();
        if (first == QLatin1String("TRANSFORM") || first == QLatin1String("PARAMETERS") || first == QLatin1String("PROCEDURE"))
            throw SyntaxError(QStringLiteral("%1 non supportato").arg(toks.front().text));
        if (first == QLatin1String("CREATE") || first == QLatin1String("ALTER") || first == QLatin1String("DROP"))
            return ddl(toks);
        std::size_t pos = 0;
        Toks out = level(toks, pos, true, 0);
        return join(out, 0, out.size()).trimmed();
    }

private:
    // Translates tokens up to the closing parenthesis of this level (or the end).
    Toks level(const Toks &in, std::size_t &pos, bool top, int depth)
    {
        if (depth > MaxDepth)
            throw SyntaxError(QStringLiteral("troppi livelli di parentesi"));
        Toks out;
        while (pos < in.size()) {
            const Tok &t = in[pos];
            if (t.punct(")")) {
                if (top)
                    throw SyntaxError(QStringLiteral("parentesi chiusa in eccesso"));
                break;
            }
            if (t.punct("(")) {
                ++pos;
                Toks inner = level(in, pos, false, depth + 1);
                if (pos >= in.size() || !in[pos].punct(")"))
                    throw SyntaxError(QStringLiteral("parentesi non chiusa"));
                ++pos;
                const QString group = QLatin1Char('(') + join(inner, 0, inner.size()) + QLatin1Char(')');
                // A function call or a name followed by a column list stays one operand. Left and
                // Right are join words too, but never before a parenthesis.
                const bool afterInto = out.size() >= 2 && out[out.size() - 2].is("INTO");
                const bool jetFunction = !out.empty() && out.back().kind == Tok::Word && !afterInto
                    && jetFunctions().contains(out.back().upper());
                if (!out.empty() && out.back().kind == Tok::Word && (jetFunction || !isBoundary(out.back()))
                    && !out.back().is("TOP") && !out.back().is("MOD")) {
                    Tok &fn = out.back();
                    const bool clock = jetFunction && inner.empty() && (fn.is("NOW") || fn.is("DATE"));
                    if (m_pg && clock) {
                        // Now() and Date() are the client's clock, as on a file: the server's
                        // clock and time zone are not the user's.
                        const double now = date::now();
                        const double value = fn.is("NOW") ? now : std::floor(now);
                        fn.kind = Tok::String;
                        fn.text = QStringLiteral("TIMESTAMP ") + quoteString(isoDateText(value));
                        continue;
                    }
                    if (jetFunction)
                        fn.text = (m_pg ? QStringLiteral("pg_temp.jet_") : QStringLiteral("jet_")) + fn.text.toLower();
                    fn.kind = Tok::Group;
                    fn.text += t.ws + group;
                } else {
                    out.push_back(composite(t.ws, group));
                }
                continue;
            }
            out.push_back(t);
            ++pos;
        }
        rewriteWords(out);
        rewriteTop(out, top);
        out = rewriteOperators(out, m_pg);
        out = rewriteLike(out, m_pg);
        // The server's text columns carry a collation without regard to case; expressions take it
        // from their columns.
        if (!m_pg)
            rewriteCollation(out);
        else {
            rewriteNullOrder(out);
            rewriteConditions(out);
        }
        return out;
    }

    void rewriteWords(Toks &toks)
    {
        bool selectList = false;
        for (std::size_t k = 0; k < toks.size(); ++k) {
            Tok &t = toks[k];
            const bool afterDot = k > 0 && toks[k - 1].punct(".");
            if (t.is("SELECT"))
                selectList = true;
            else if (t.is("FROM"))
                selectList = false;
            // The server keeps a field's alias as written: it is the field's name.
            if (m_pg && selectList && k > 0 && toks[k - 1].is("AS") && (t.kind == Tok::Word || t.kind == Tok::Name)) {
                t.text = quoteName(t.kind == Tok::Name ? t.orig : t.text);
                t.kind = Tok::Name;
                continue;
            }
            if (t.kind == Tok::Punct) {
                if (t.text == QLatin1String("?"))
                    throw SyntaxError(QStringLiteral("parametro ? non supportato"));
                continue;
            }
            if (t.kind != Tok::Word)
                continue;
            const QString up = t.upper();
            const QString next = k + 1 < toks.size() ? toks[k + 1].upper() : QString();
            const QString prev = k > 0 ? toks[k - 1].upper() : QString();
            if (afterDot) {
                t.text = quoteName(t.text, m_pg);
                continue;
            }
            if (up == QLatin1String("DISTINCTROW")) {
                toks.erase(toks.begin() + static_cast<std::ptrdiff_t>(k));
                --k;
            } else if (up == QLatin1String("DELETE") && k + 1 < toks.size()) {
                // DELETE * FROM t, DELETE t.* FROM t: the column part is dropped.
                std::size_t j = k + 1;
                while (j < toks.size() && !toks[j].is("FROM"))
                    ++j;
                if (j < toks.size() && j > k + 1)
                    toks.erase(toks.begin() + static_cast<std::ptrdiff_t>(k + 1), toks.begin() + static_cast<std::ptrdiff_t>(j));
            } else if (up == QLatin1String("TRUE") || up == QLatin1String("YES")) {
                // Jet's True is -1 (all bits set), as Yes/No columns store it.
                t.kind = Tok::Number;
                t.text = QStringLiteral("-1");
            } else if (up == QLatin1String("FALSE") || up == QLatin1String("NO")) {
                t.kind = Tok::Number;
                t.text = QStringLiteral("0");
            } else if ((up == QLatin1String("ORDER") || up == QLatin1String("GROUP")) && next != QLatin1String("BY")) {
                t.text = quoteName(t.text, m_pg);
            } else if (up == QLatin1String("TABLE") && prev != QLatin1String("CREATE") && prev != QLatin1String("DROP")
                       && prev != QLatin1String("ALTER")) {
                t.text = quoteName(t.text, m_pg);
            } else if (up == QLatin1String("INDEX") && prev != QLatin1String("CREATE") && prev != QLatin1String("DROP")
                       && prev != QLatin1String("UNIQUE")) {
                t.text = quoteName(t.text, m_pg);
            } else if (m_pg ? isServerOnlyKeyword(up) : isSqliteOnlyKeyword(up)) {
                t.text = quoteName(t.text, m_pg);
            } else if (m_pg && up == QLatin1String("OPTION")) {
                t.text = quoteName(t.text, m_pg);
            } else if (up == QLatin1String("INTO") && k > 0) {
                // SELECT ... INTO table makes a table in Jet; not served.
                for (std::size_t j = 0; j < k; ++j)
                    if (toks[j].is("SELECT"))
                        throw SyntaxError(QStringLiteral("SELECT ... INTO non supportato"));
            }
        }
    }

    // Rewrites the operators of every operand between boundaries with Jet's meaning and
    // precedence: ^, unary signs, * and /, \, Mod, + and -, & (from the tightest). / divides as
    // floating point, \ and Mod round their operands to whole numbers, + joins two texts and adds
    // days to dates, - subtracts dates, & joins texts with Null as empty text: each of these
    // becomes a registered jet_ function; * stays SQLite's. Qualified names (t.a, t.*) stay
    // names; operands written side by side (a table and its alias) are kept apart.
    static Toks rewriteOperators(const Toks &toks, bool pg)
    {
        Toks out;
        out.reserve(toks.size());
        std::size_t k = 0;
        while (k < toks.size()) {
            if (isBoundary(toks[k])) {
                out.push_back(toks[k++]);
                continue;
            }
            std::size_t e = k;
            while (e < toks.size() && !isBoundary(toks[e]))
                ++e;
            OperandParser(toks, k, e, pg).run(out);
            k = e;
        }
        return out;
    }

    // a LIKE p → jet_like(a, p): Jet patterns (* ? # [list] [!list]) without regard to case.
    // One pass: the left operand is taken back from what is already written.
    static Toks rewriteLike(const Toks &toks, bool pg)
    {
        Toks out;
        out.reserve(toks.size());
        std::size_t k = 0;
        while (k < toks.size()) {
            if (!toks[k].is("LIKE")) {
                out.push_back(toks[k++]);
                continue;
            }
            const bool negated = !out.empty() && out.back().is("NOT");
            if (negated)
                out.pop_back();
            std::size_t leftBegin = out.size();
            while (leftBegin > 0 && !isBoundary(out[leftBegin - 1]))
                --leftBegin;
            std::size_t rightEnd = k + 1;
            while (rightEnd < toks.size() && !isBoundary(toks[rightEnd]))
                ++rightEnd;
            if (leftBegin == out.size() || rightEnd == k + 1)
                throw SyntaxError(QStringLiteral("operando mancante per LIKE"));
            const QString text = (negated ? QStringLiteral("NOT ") : QString()) + (pg ? QStringLiteral("pg_temp.jet_like(") : QStringLiteral("jet_like("))
                + join(out, leftBegin, out.size()).trimmed() + QStringLiteral(", ") + join(toks, k + 1, rightEnd).trimmed()
                + QLatin1Char(')');
            const QString ws = out[leftBegin].ws;
            out.resize(leftBegin);
            out.push_back(composite(ws, text));
            k = rightEnd;
        }
        return out;
    }

    // Jet compares texts without regard to case everywhere. Text columns carry COLLATE NOCASE
    // from their definition; a comparison whose left operand is an expression or a literal (whose
    // collation SQLite takes as binary) gets it explicitly, and so does an ORDER BY term that is
    // an expression. Plain columns and numbers are left alone so that their indexes stay usable.
    static void rewriteCollation(Toks &toks)
    {
        auto isExpression = [](const Tok &t) { return t.kind == Tok::Group || t.kind == Tok::String; };
        auto mark = [](Tok &t) { t.text += QStringLiteral(" COLLATE NOCASE"); };
        bool orderBy = false;
        for (std::size_t k = 0; k < toks.size(); ++k) {
            const Tok &t = toks[k];
            if (t.is("BY") && k > 0 && toks[k - 1].is("ORDER")) {
                orderBy = true;
                continue;
            }
            if (t.is("LIMIT") || t.is("UNION") || t.punct(";")) {
                orderBy = false;
                continue;
            }
            const bool comparison = t.punct("=") || t.punct("<>") || t.punct("!=") || t.punct("<") || t.punct(">")
                || t.punct("<=") || t.punct(">=") || t.is("IN") || t.is("BETWEEN");
            if (comparison) {
                std::size_t left = k;
                if ((t.is("IN") || t.is("BETWEEN")) && left > 0 && toks[left - 1].is("NOT"))
                    --left;
                // The left operand is one token once operators are rewritten.
                if (left > 0 && isExpression(toks[left - 1]) && (left < 2 || isBoundary(toks[left - 2])))
                    mark(toks[left - 1]);
                continue;
            }
            if (orderBy && isExpression(t) && (k == 0 || isBoundary(toks[k - 1]))
                && (k + 1 == toks.size() || isBoundary(toks[k + 1])))
                mark(toks[k]);
        }
    }

    // A Jet condition may be any value (a Yes/No column, a number: not 0 is true); the server
    // takes only truth values there. An operand standing alone as a condition (after WHERE, ON,
    // HAVING, WHEN, AND, OR or NOT, up to the next of those) becomes pg_temp.jet_bool(operand).
    static void rewriteConditions(Toks &toks)
    {
        auto isWord = [](const Tok &t, std::initializer_list<const char *> words) {
            for (const char *w : words)
                if (t.is(w))
                    return true;
            return false;
        };
        bool between = false;
        for (std::size_t k = 1; k < toks.size(); ++k) {
            const Tok &prev = toks[k - 1];
            if (prev.is("BETWEEN"))
                between = true;
            Tok &t = toks[k];
            const bool operand = t.kind == Tok::Name || t.kind == Tok::Group || t.kind == Tok::Number
                || (t.kind == Tok::Word && !isBoundary(t) && !t.is("NULL"));
            bool condition = isWord(prev, {"WHERE", "HAVING", "ON", "WHEN", "OR", "NOT"});
            if (prev.is("AND")) {
                condition = !between;
                between = false;
            }
            if (!operand || !condition)
                continue;
            const bool last = k + 1 == toks.size();
            const Tok *next = last ? nullptr : &toks[k + 1];
            if (last || next->punct(",") || next->punct(";")
                || isWord(*next, {"AND", "OR", "THEN", "ORDER", "GROUP", "HAVING", "LIMIT", "UNION", "ELSE", "END"}))
                t.text = QStringLiteral("pg_temp.jet_bool(") + t.text + QLatin1Char(')');
        }
    }

    // Jet sorts Null before every value (last when descending); the server the other way round:
    // each ORDER BY term says where Null goes.
    static void rewriteNullOrder(Toks &toks)
    {
        auto mark = [&](std::size_t at, bool descending) {
            Tok t;
            t.kind = Tok::Word;
            t.ws = QStringLiteral(" ");
            t.text = descending ? QStringLiteral("NULLS LAST") : QStringLiteral("NULLS FIRST");
            toks.insert(toks.begin() + static_cast<std::ptrdiff_t>(at), t);
        };
        bool orderBy = false;
        for (std::size_t k = 0; k <= toks.size(); ++k) {
            const bool end = k == toks.size() || toks[k].is("LIMIT") || toks[k].is("UNION") || toks[k].punct(";");
            if (!orderBy) {
                if (k < toks.size() && toks[k].is("BY") && k > 0 && toks[k - 1].is("ORDER"))
                    orderBy = true;
                continue;
            }
            if (end || toks[k].punct(",")) {
                const bool descending = k > 0 && toks[k - 1].is("DESC");
                mark(k, descending);
                ++k;
                if (end)
                    orderBy = false;
            }
        }
    }

    // [INSERT INTO t [(...)]] SELECT [DISTINCT] TOP n ... → ... SELECT [DISTINCT] ... LIMIT n.
    static void rewriteTop(Toks &toks, bool top)
    {
        std::size_t k = 0;
        if (k < toks.size() && toks[k].is("INSERT")) {
            while (k < toks.size() && !toks[k].is("SELECT") && !toks[k].is("VALUES"))
                ++k;
        }
        if (k >= toks.size() || !toks[k].is("SELECT"))
            return;
        ++k;
        if (k < toks.size() && (toks[k].is("DISTINCT") || toks[k].is("ALL")))
            ++k;
        if (k >= toks.size() || !toks[k].is("TOP"))
            return;
        if (k + 1 >= toks.size() || toks[k + 1].kind != Tok::Number || toks[k + 1].text.contains(QLatin1Char('.')))
            throw SyntaxError(QStringLiteral("TOP senza numero intero"));
        if (k + 2 < toks.size() && toks[k + 2].is("PERCENT"))
            throw SyntaxError(QStringLiteral("TOP ... PERCENT non supportato"));
        for (const Tok &t : toks)
            if (t.is("UNION"))
                throw SyntaxError(QStringLiteral("TOP con UNION non supportato"));
        const QString n = toks[k + 1].text;
        toks.erase(toks.begin() + static_cast<std::ptrdiff_t>(k), toks.begin() + static_cast<std::ptrdiff_t>(k + 2));
        Tok limit;
        limit.kind = Tok::Word;
        limit.text = QStringLiteral("LIMIT");
        limit.ws = QStringLiteral(" ");
        Tok count;
        count.kind = Tok::Number;
        count.text = n;
        count.ws = QStringLiteral(" ");
        auto at = top && !toks.empty() && toks.back().punct(";") ? toks.end() - 1 : toks.end();
        at = toks.insert(at, limit);
        toks.insert(at + 1, count);
    }

    // The SQLite column type for the Jet type words starting at toks[k]; advances k past them.
    QString columnType(const Toks &toks, std::size_t &k, bool *counter)
    {
        const QString type = sqliteType(toks, k, counter);
        if (!m_pg)
            return type;
        if (*counter)
            return QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        static const QRegularExpression sized(QStringLiteral(R"(\((\d+)\))"));
        const auto m = sized.match(type);
        return serverColumnType(fieldTypeFromDeclared(type), m.hasMatch() ? m.captured(1).toInt() : 0);
    }

    static QString sqliteType(const Toks &toks, std::size_t &k, bool *counter)
    {
        if (k >= toks.size() || toks[k].kind != Tok::Word)
            throw SyntaxError(QStringLiteral("tipo di campo mancante"));
        QString word = toks[k].upper();
        ++k;
        if ((word == QLatin1String("CHAR") || word == QLatin1String("CHARACTER")) && k < toks.size() && toks[k].is("VARYING")) {
            word = QStringLiteral("VARCHAR");
            ++k;
        }
        int size = -1;
        // TEXT(50) arrives as one group token "TEXT(50)"; plain sizes follow as a group.
        auto takeSize = [&](const QString &groupText) {
            static const QRegularExpression re(QStringLiteral(R"(^\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\)$)"));
            const auto m = re.match(groupText.trimmed());
            if (!m.hasMatch())
                throw SyntaxError(QStringLiteral("dimensione del campo non valida"));
            size = m.captured(1).toInt();
        };
        const qsizetype paren = word.indexOf(QLatin1Char('('));
        if (paren > 0) {
            takeSize(word.mid(paren));
            word = word.left(paren).trimmed();
        } else if (k < toks.size() && toks[k].kind == Tok::Group && toks[k].text.startsWith(QLatin1Char('('))) {
            takeSize(toks[k].text);
            ++k;
        }
        const QString sz = size >= 0 ? QStringLiteral("(%1)").arg(size) : QString();
        static const QSet<QString> text = {QStringLiteral("TEXT"), QStringLiteral("VARCHAR"), QStringLiteral("STRING"),
                                           QStringLiteral("ALPHANUMERIC"), QStringLiteral("NVARCHAR"), QStringLiteral("NTEXT")};
        static const QSet<QString> memo = {QStringLiteral("MEMO"), QStringLiteral("LONGTEXT"), QStringLiteral("NOTE"),
                                           QStringLiteral("LONGCHAR"), QStringLiteral("HYPERLINK")};
        if (word == QLatin1String("COUNTER") || word == QLatin1String("AUTOINCREMENT") || word == QLatin1String("IDENTITY")) {
            *counter = true;
            return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        }
        if (text.contains(word)) {
            if (size < 0 && (word == QLatin1String("TEXT") || word == QLatin1String("NTEXT")))
                return QStringLiteral("TEXT COLLATE NOCASE");  // TEXT without size is a memo
            return QStringLiteral("%1%2 COLLATE NOCASE").arg(word == QLatin1String("NVARCHAR") ? QStringLiteral("VARCHAR") : word, sz.isEmpty() ? QStringLiteral("(255)") : sz);
        }
        if (word == QLatin1String("CHAR") || word == QLatin1String("CHARACTER") || word == QLatin1String("NCHAR"))
            return QStringLiteral("CHAR%1 COLLATE NOCASE").arg(sz.isEmpty() ? QStringLiteral("(255)") : sz);
        if (memo.contains(word))
            return QStringLiteral("LONGTEXT COLLATE NOCASE");
        static const QSet<QString> plain = {
            QStringLiteral("BIT"), QStringLiteral("YESNO"), QStringLiteral("LOGICAL"), QStringLiteral("LOGICAL1"),
            QStringLiteral("BOOLEAN"), QStringLiteral("BYTE"), QStringLiteral("TINYINT"), QStringLiteral("INTEGER1"),
            QStringLiteral("SHORT"), QStringLiteral("SMALLINT"), QStringLiteral("INTEGER2"), QStringLiteral("LONG"),
            QStringLiteral("INT"), QStringLiteral("INTEGER"), QStringLiteral("INTEGER4"), QStringLiteral("CURRENCY"),
            QStringLiteral("MONEY"), QStringLiteral("SINGLE"), QStringLiteral("REAL"), QStringLiteral("FLOAT4"),
            QStringLiteral("IEEESINGLE"), QStringLiteral("DOUBLE"), QStringLiteral("FLOAT"), QStringLiteral("NUMBER"),
            QStringLiteral("FLOAT8"), QStringLiteral("IEEEDOUBLE"), QStringLiteral("NUMERIC"), QStringLiteral("DECIMAL"),
            QStringLiteral("DATETIME"), QStringLiteral("DATE"), QStringLiteral("TIME"), QStringLiteral("TIMESTAMP"),
            QStringLiteral("LONGBINARY"), QStringLiteral("OLEOBJECT"), QStringLiteral("GENERAL"), QStringLiteral("IMAGE"),
            QStringLiteral("BINARY"), QStringLiteral("VARBINARY")};
        if (plain.contains(word))
            return word + sz;
        throw SyntaxError(QStringLiteral("tipo di campo sconosciuto %1").arg(word));
    }

    // The rest of a column or constraint definition: expressions translated, WITH COMP dropped.
    QString restOf(const Toks &toks, std::size_t from, std::size_t to, bool dropPrimaryKey)
    {
        Toks part(toks.begin() + static_cast<std::ptrdiff_t>(from), toks.begin() + static_cast<std::ptrdiff_t>(to));
        for (std::size_t k = 0; k < part.size(); ++k) {
            if (part[k].is("WITH") && k + 1 < part.size() && (part[k + 1].is("COMP") || part[k + 1].is("COMPRESSION"))) {
                part.erase(part.begin() + static_cast<std::ptrdiff_t>(k), part.begin() + static_cast<std::ptrdiff_t>(k + 2));
                --k;
            } else if (dropPrimaryKey && part[k].is("PRIMARY") && k + 1 < part.size() && part[k + 1].is("KEY")) {
                std::size_t b = k;
                if (b >= 2 && part[b - 2].is("CONSTRAINT"))
                    b -= 2;
                part.erase(part.begin() + static_cast<std::ptrdiff_t>(b), part.begin() + static_cast<std::ptrdiff_t>(k + 2));
                k = b - (b > 0 ? 1 : 0);
                if (b == 0)
                    k = static_cast<std::size_t>(-1);
            }
        }
        // DEFAULT and CHECK clauses stay keywords here (elsewhere they are quoted as names).
        for (Tok &t : part)
            if (t.is("DEFAULT") || t.is("CHECK"))
                t.kind = Tok::Group;
        rewriteWords(part);
        // The rest follows the column type: keep it apart from the type's last word.
        const QString rest = join(part, 0, part.size());
        return rest.isEmpty() ? rest : QLatin1Char(' ') + rest;
    }

    // Groups nested parentheses of raw tokens into single tokens (sizes, column lists).
    static Toks groupParens(const Toks &raw, std::size_t from, std::size_t to)
    {
        Toks grouped;
        std::size_t p = from;
        while (p < to) {
            if (raw[p].punct("(")) {
                int depth = 0;
                std::size_t q = p;
                for (; q < to; ++q) {
                    if (raw[q].punct("("))
                        ++depth;
                    else if (raw[q].punct(")") && --depth == 0)
                        break;
                }
                if (q >= to)
                    throw SyntaxError(QStringLiteral("parentesi non chiusa"));
                grouped.push_back(composite(raw[p].ws, join(raw, p, q + 1)));
                p = q + 1;
            } else if (raw[p].punct(")")) {
                throw SyntaxError(QStringLiteral("parentesi chiusa in eccesso"));
            } else {
                grouped.push_back(raw[p++]);
            }
        }
        return grouped;
    }

    // Column and constraint definitions from raw tokens [from, to).
    QString columnDefinitions(const Toks &raw, std::size_t from, std::size_t to, bool isAlterAdd)
    {
        const Toks inner = groupParens(raw, from, to);
        QStringList defs;
        QString counterColumn;
        std::size_t start = 0;
        std::vector<std::pair<std::size_t, std::size_t>> parts;
        for (std::size_t k = 0; k <= inner.size(); ++k) {
            if (k == inner.size() || inner[k].punct(",")) {
                parts.emplace_back(start, k);
                start = k + 1;
            }
        }
        for (const auto &[b, e] : parts) {
            if (b == e)
                throw SyntaxError(QStringLiteral("definizione di campo vuota"));
            if (inner[b].is("CONSTRAINT") || inner[b].is("PRIMARY") || inner[b].is("UNIQUE") || inner[b].is("FOREIGN")) {
                if (isAlterAdd)
                    throw SyntaxError(QStringLiteral("ADD CONSTRAINT non supportato"));
                // A primary key on the counter column alone is already the counter's.
                const QString text = join(inner, b, e);
                static const QRegularExpression pk(QStringLiteral(R"(PRIMARY\s+KEY\s*\(\s*"?\[?([^\s,\)\]"]+)\]?"?\s*\)\s*$)"),
                                                   QRegularExpression::CaseInsensitiveOption);
                const auto m = pk.match(text);
                if (!counterColumn.isEmpty() && m.hasMatch()
                    && m.captured(1).compare(counterColumn, Qt::CaseInsensitive) == 0)
                    continue;
                if (!counterColumn.isEmpty() && text.contains(QLatin1String("PRIMARY"), Qt::CaseInsensitive))
                    throw SyntaxError(QStringLiteral("chiave primaria con un campo contatore"));
                defs << restOf(inner, b, e, false).trimmed();
                continue;
            }
            if (inner[b].kind != Tok::Word && inner[b].kind != Tok::Name)
                throw SyntaxError(QStringLiteral("nome di campo mancante"));
            const QString name = inner[b].kind == Tok::Name ? inner[b].text : quoteName(inner[b].text, m_pg);
            remember(QStringLiteral("COLUMN ") + m_table + QLatin1Char('.') + name, inner[b]);
            std::size_t k = b + 1;
            bool counter = false;
            const QString type = columnType(inner, k, &counter);
            if (m_pg && type == QLatin1String("lx_yesno"))
                after << yesNoTrigger(m_table, name);
            if (counter) {
                if (isAlterAdd)
                    throw SyntaxError(QStringLiteral("campo contatore in ALTER TABLE non supportato"));
                if (!counterColumn.isEmpty())
                    throw SyntaxError(QStringLiteral("più di un campo contatore"));
                counterColumn = inner[b].kind == Tok::Name ? inner[b].text.mid(1, inner[b].text.size() - 2) : inner[b].text;
                // COUNTER(start, step): the starting value and the step are not kept.
                if (k < e && inner[k].kind == Tok::Group && inner[k].text.startsWith(QLatin1Char('(')))
                    ++k;
            }
            defs << (name + QLatin1Char(' ') + type + restOf(inner, k, e, counter)).trimmed();
        }
        return defs.join(QStringLiteral(", "));
    }

    // On the server, keeps a defined name's spelling (when it is not all lower case) as the
    // object's comment, from which the engine shows it.
    void remember(const QString &object, const Tok &nameTok)
    {
        const QString spelled = nameTok.kind == Tok::Name ? nameTok.orig : nameTok.text;
        if (m_pg && spelled != spelled.toLower())
            after << QStringLiteral("COMMENT ON %1 IS %2").arg(object, quoteString(spelled));
    }

    bool m_pg;
    QString m_table;

public:
    // The server's trigger that keeps a Yes/No column to 0 and -1 (table and column quoted).
    static QString yesNoTrigger(const QString &table, const QString &column)
    {
        QString plainColumn = column.mid(1, column.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return QStringLiteral("CREATE OR REPLACE TRIGGER %1 BEFORE INSERT OR UPDATE ON %2 FOR EACH ROW EXECUTE FUNCTION lx_yesno_rows(%3)")
            .arg(quoteName(QStringLiteral("lx_yn$") + plainColumn), table, quoteString(plainColumn));
    }

private:

    QString ddl(const Toks &raw)
    {
        const QString first = raw[0].upper();
        auto word = [&](std::size_t k) { return k < raw.size() ? raw[k].upper() : QString(); };
        auto nameOf = [&](std::size_t k) {
            if (k >= raw.size() || (raw[k].kind != Tok::Word && raw[k].kind != Tok::Name))
                throw SyntaxError(QStringLiteral("nome mancante"));
            return raw[k].kind == Tok::Word ? quoteName(raw[k].text, m_pg) : raw[k].text;
        };
        std::size_t end = raw.size();
        if (end > 0 && raw[end - 1].punct(";"))
            --end;
        if (first == QLatin1String("CREATE") && word(1) == QLatin1String("TABLE")) {
            const QString name = nameOf(2);
            m_table = name;
            remember(QStringLiteral("TABLE ") + name, raw[2]);
            if (end < 5 || !raw[3].punct("(") || !raw[end - 1].punct(")"))
                throw SyntaxError(QStringLiteral("CREATE TABLE senza definizione dei campi"));
            // The definitions run to the parenthesis that closes the first one.
            int depth = 0;
            std::size_t close = 3;
            for (; close < end; ++close) {
                if (raw[close].punct("("))
                    ++depth;
                else if (raw[close].punct(")") && --depth == 0)
                    break;
            }
            if (close != end - 1)
                throw SyntaxError(QStringLiteral("testo dopo la definizione della tabella"));
            return QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columnDefinitions(raw, 4, close, false));
        }
        if (first == QLatin1String("ALTER") && word(1) == QLatin1String("TABLE")) {
            const QString name = nameOf(2);
            m_table = name;
            std::size_t k = 4;
            if (word(3) == QLatin1String("ADD")) {
                if (word(4) == QLatin1String("COLUMN"))
                    ++k;
                if (word(k) == QLatin1String("CONSTRAINT") || word(k) == QLatin1String("PRIMARY"))
                    throw SyntaxError(QStringLiteral("ADD CONSTRAINT non supportato"));
                if (k >= end)
                    throw SyntaxError(QStringLiteral("campo mancante"));
                return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(name, columnDefinitions(raw, k, end, true));
            }
            if (word(3) == QLatin1String("DROP")) {
                if (word(4) == QLatin1String("COLUMN"))
                    ++k;
                if (word(k) == QLatin1String("CONSTRAINT"))
                    throw SyntaxError(QStringLiteral("DROP CONSTRAINT non supportato"));
                return QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(name, nameOf(k));
            }
            throw SyntaxError(QStringLiteral("ALTER TABLE %1 non supportato").arg(word(3)));
        }
        Toks toks = groupParens(raw, 0, end);
        if (first == QLatin1String("CREATE") && (word(1) == QLatin1String("INDEX") || (word(1) == QLatin1String("UNIQUE") && word(2) == QLatin1String("INDEX")))) {
            // WITH PRIMARY / DISALLOW NULL / IGNORE NULL options: PRIMARY becomes UNIQUE.
            bool unique = word(1) == QLatin1String("UNIQUE");
            std::size_t stop = toks.size();
            for (std::size_t k = 0; k < toks.size(); ++k) {
                if (toks[k].is("WITH")) {
                    for (std::size_t j = k + 1; j < toks.size(); ++j)
                        unique = unique || toks[j].is("PRIMARY");
                    stop = k;
                    break;
                }
            }
            Toks part(toks.begin() + (word(1) == QLatin1String("UNIQUE") ? 3 : 2),
                      toks.begin() + static_cast<std::ptrdiff_t>(stop));
            rewriteWords(part);
            QString body = join(part, 0, part.size()).trimmed();
            if (body.endsWith(QLatin1Char(';')))
                body.chop(1);
            return (unique ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ")) + body.trimmed();
        }
        if (first == QLatin1String("DROP") && word(1) == QLatin1String("TABLE"))
            return QStringLiteral("DROP TABLE ") + nameOf(2);
        // Jet names the table (DROP INDEX i ON t); SQLite index names are per database.
        if (first == QLatin1String("DROP") && word(1) == QLatin1String("INDEX"))
            return QStringLiteral("DROP INDEX ") + nameOf(2);
        throw SyntaxError(QStringLiteral("istruzione %1 non supportata").arg(join(toks, 0, std::min<std::size_t>(2, toks.size()))));
    }
};

} // namespace

StatementKind statementKind(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*\(*\s*([A-Za-z]+)(?:\s+([A-Za-z]+))?)"));
    const auto m = re.match(sql);
    const QString w = m.captured(1).toUpper();
    const QString w2 = m.captured(2).toUpper();
    if (w == QLatin1String("SELECT") || w == QLatin1String("TRANSFORM") || w == QLatin1String("PARAMETERS"))
        return StatementKind::Select;
    if (w == QLatin1String("INSERT"))
        return StatementKind::Insert;
    if (w == QLatin1String("UPDATE"))
        return StatementKind::Update;
    if (w == QLatin1String("DELETE"))
        return StatementKind::Delete;
    if (w == QLatin1String("CREATE"))
        return w2 == QLatin1String("TABLE") ? StatementKind::Create : StatementKind::Other;
    if (w == QLatin1String("ALTER"))
        return StatementKind::Alter;
    if (w == QLatin1String("DROP"))
        return StatementKind::Drop;
    return StatementKind::Other;
}

int syntaxErrorNumber(StatementKind kind)
{
    switch (kind) {
    case StatementKind::Select: return 3075;
    case StatementKind::Insert: return 3134;
    case StatementKind::Update: return 3144;
    case StatementKind::Delete: return 3075;
    case StatementKind::Create: return 3290;
    case StatementKind::Alter: return 3293;
    case StatementKind::Drop: return 3295;
    case StatementKind::Other: return 3129;
    }
    return 3129;
}

QString translateJet(const QString &sql)
{
    return translateJet(sql, SqlTarget::SQLite);
}

QString translateJet(const QString &sql, SqlTarget target, QStringList *after)
{
    try {
        Translator translator(target == SqlTarget::PostgreSQL);
        const QString out = translator.run(sql);
        if (after)
            *after = translator.after;
        if (hasCommentMark(out))
            throw SyntaxError(QStringLiteral("commento nel testo tradotto"));
        return out;
    } catch (const SyntaxError &e) {
        const StatementKind kind = statementKind(sql);
        static const char *const what[] = {"nell'espressione della query", "nell'istruzione INSERT INTO",
                                           "nell'istruzione UPDATE", "nell'istruzione DELETE",
                                           "nell'istruzione CREATE TABLE", "nell'istruzione ALTER TABLE",
                                           "nell'istruzione DROP", "nell'istruzione SQL"};
        raise(syntaxErrorNumber(kind),
              QStringLiteral("Errore di sintassi %1 (%2).").arg(QLatin1String(what[static_cast<int>(kind)]), e.detail()),
              QStringLiteral("DAO.Database"));
    }
}

int fieldTypeFromDeclared(const QString &declaredType)
{
    const QString d = declaredType.trimmed().toUpper();
    if (d.isEmpty())
        return 0;
    static const QRegularExpression re(QStringLiteral(R"(^([A-Z0-9_]+)(\s+VARYING)?\s*(\(\s*\d+)?)"));
    const auto m = re.match(d);
    const QString w = m.captured(1);
    const bool sized = !m.captured(3).isEmpty();
    const bool varying = !m.captured(2).isEmpty();
    if (w == QLatin1String("BIT") || w == QLatin1String("YESNO") || w == QLatin1String("LOGICAL") || w == QLatin1String("LOGICAL1") || w == QLatin1String("BOOLEAN"))
        return 1;
    if (w == QLatin1String("BYTE") || w == QLatin1String("TINYINT") || w == QLatin1String("INTEGER1"))
        return 2;
    if (w == QLatin1String("SHORT") || w == QLatin1String("SMALLINT") || w == QLatin1String("INTEGER2"))
        return 3;
    if (w == QLatin1String("LONG") || w == QLatin1String("INT") || w == QLatin1String("INTEGER") || w == QLatin1String("INTEGER4")
        || w == QLatin1String("COUNTER") || w == QLatin1String("AUTOINCREMENT"))
        return 4;
    if (w == QLatin1String("CURRENCY") || w == QLatin1String("MONEY"))
        return 5;
    if (w == QLatin1String("SINGLE") || w == QLatin1String("REAL") || w == QLatin1String("FLOAT4") || w == QLatin1String("IEEESINGLE"))
        return 6;
    if (w == QLatin1String("DOUBLE") || w == QLatin1String("FLOAT") || w == QLatin1String("NUMBER") || w == QLatin1String("FLOAT8")
        || w == QLatin1String("IEEEDOUBLE") || w == QLatin1String("NUMERIC") || w == QLatin1String("DECIMAL"))
        return 7;
    if (w == QLatin1String("DATETIME") || w == QLatin1String("DATE") || w == QLatin1String("TIME") || w == QLatin1String("TIMESTAMP"))
        return 8;
    if ((w == QLatin1String("CHAR") || w == QLatin1String("CHARACTER")) && varying)
        return 10;
    if (w == QLatin1String("CHAR") || w == QLatin1String("CHARACTER") || w == QLatin1String("NCHAR"))
        return 18;
    if (w == QLatin1String("TEXT") || w == QLatin1String("NTEXT"))
        return sized ? 10 : 12;
    if (w == QLatin1String("VARCHAR") || w == QLatin1String("NVARCHAR") || w == QLatin1String("STRING") || w == QLatin1String("ALPHANUMERIC"))
        return 10;
    if (w == QLatin1String("MEMO") || w == QLatin1String("LONGTEXT") || w == QLatin1String("NOTE") || w == QLatin1String("LONGCHAR")
        || w == QLatin1String("HYPERLINK") || w == QLatin1String("CLOB"))
        return 12;
    if (w == QLatin1String("LONGBINARY") || w == QLatin1String("OLEOBJECT") || w == QLatin1String("GENERAL") || w == QLatin1String("IMAGE")
        || w == QLatin1String("BINARY") || w == QLatin1String("VARBINARY") || w == QLatin1String("BLOB"))
        return 11;
    return 0;
}

QString sqliteColumnType(int fieldType, int size)
{
    const int n = size > 0 ? size : 255;
    switch (fieldType) {
    case 1: return QStringLiteral("BIT");
    case 2: return QStringLiteral("BYTE");
    case 3: return QStringLiteral("SHORT");
    case 4: return QStringLiteral("LONG");
    case 5: return QStringLiteral("CURRENCY");
    case 6: return QStringLiteral("SINGLE");
    case 7: return QStringLiteral("DOUBLE");
    case 8: return QStringLiteral("DATETIME");
    case 10: return QStringLiteral("TEXT(%1) COLLATE NOCASE").arg(n);
    case 11: return QStringLiteral("LONGBINARY");
    case 12: return QStringLiteral("LONGTEXT COLLATE NOCASE");
    case 18: return QStringLiteral("CHAR(%1) COLLATE NOCASE").arg(n);
    default: raise(3259, QStringLiteral("Tipo di dati del campo non valido (%1).").arg(fieldType), QStringLiteral("DAO.Field"));
    }
}

QString serverColumnType(int fieldType, int size)
{
    const int n = size > 0 ? size : 255;
    switch (fieldType) {
    case 1: return QStringLiteral("lx_yesno");
    case 2: return QStringLiteral("lx_byte");
    case 3: return QStringLiteral("smallint");
    case 4: return QStringLiteral("integer");
    case 5: return QStringLiteral("numeric(19,4)");
    case 6: return QStringLiteral("real");
    case 7: return QStringLiteral("double precision");
    case 8: return QStringLiteral("timestamp(0)");
    case 10: return QStringLiteral("varchar(%1) COLLATE lx_nocase").arg(n);
    case 11: return QStringLiteral("bytea");
    case 12: return QStringLiteral("text COLLATE lx_nocase");
    case 18: return QStringLiteral("char(%1) COLLATE lx_nocase").arg(n);
    default: raise(3259, QStringLiteral("Tipo di dati del campo non valido (%1).").arg(fieldType), QStringLiteral("DAO.Field"));
    }
}

QString serverYesNoTrigger(const QString &table, const QString &column)
{
    return Translator::yesNoTrigger(quoteName(table, true), quoteName(column, true));
}

QString isoDateText(double serial)
{
    const date::Parts p = date::split(serial);
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(p.year, 4, 10, QLatin1Char('0'))
        .arg(p.month, 2, 10, QLatin1Char('0'))
        .arg(p.day, 2, 10, QLatin1Char('0'))
        .arg(p.hour, 2, 10, QLatin1Char('0'))
        .arg(p.minute, 2, 10, QLatin1Char('0'))
        .arg(p.second, 2, 10, QLatin1Char('0'));
}

bool parseIsoDateText(QStringView text, double *serial)
{
    // yyyy-mm-dd[ hh:nn:ss]
    if (text.size() != 10 && text.size() != 19)
        return false;
    auto digits = [&](qsizetype from, qsizetype count, int *out) {
        int v = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            v = v * 10 + (c.unicode() - u'0');
        }
        *out = v;
        return true;
    };
    date::Parts p;
    if (!digits(0, 4, &p.year) || text.at(4) != QLatin1Char('-') || !digits(5, 2, &p.month)
        || text.at(7) != QLatin1Char('-') || !digits(8, 2, &p.day))
        return false;
    if (text.size() == 19) {
        if (text.at(10) != QLatin1Char(' ') || !digits(11, 2, &p.hour) || text.at(13) != QLatin1Char(':')
            || !digits(14, 2, &p.minute) || text.at(16) != QLatin1Char(':') || !digits(17, 2, &p.second))
            return false;
    }
    if (p.year < 100 || p.month < 1 || p.month > 12 || p.day < 1 || p.day > date::daysInMonth(p.year, p.month)
        || p.hour > 23 || p.minute > 59 || p.second > 59)
        return false;
    *serial = date::serial(p);
    return true;
}

} // namespace lx::db
