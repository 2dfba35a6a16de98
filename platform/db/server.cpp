// The engine over a PostgreSQL server (libpq): connections opened from an ODBC connect text,
// statements translated from Jet, results read as the same variants as from a file, the server's
// failures as the engine's error numbers.
#include "platform/db/engine.h"

#include "platform/core/cnumber.h"
#include "platform/db/engine_p.h"
#include "platform/db/jetsql.h"
#include "platform/db/serverfunctions.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace lx::db {

using namespace detail;

namespace {

// Type identifiers of the server's built-in types.
enum : Oid {
    BoolOid = 16, ByteaOid = 17, NameOid = 19, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25,
    Float4Oid = 700, Float8Oid = 701, BpcharOid = 1042, VarcharOid = 1043, DateOid = 1082, TimeOid = 1083,
    TimestampOid = 1114, TimestampTzOid = 1184, NumericOid = 1700
};

// The Jet type of a column of the server's type (by name, as the catalog gives it; domains by
// their own name) and type modifier.
int jetTypeOf(const QString &typeName, int typmod, int *size)
{
    *size = 0;
    // Domain names are tested first: the catalog query passes the attribute's own type name, so a
    // column declared as lx_yesno or lx_byte arrives under that name, not under its base type.
    if (typeName == QLatin1String("lx_yesno") || typeName == QLatin1String("bool"))
        return dbBoolean;
    if (typeName == QLatin1String("lx_byte"))
        return dbByte;
    if (typeName == QLatin1String("int2"))
        return dbInteger;
    if (typeName == QLatin1String("int4") || typeName == QLatin1String("int8"))
        return dbLong;
    // Any numeric other than exactly numeric(19,4) is read as a Double, including numeric with no
    // precision given, whose type modifier is -1.
    if (typeName == QLatin1String("numeric")) {
        // numeric(19,4) is the currency type; the type modifier holds precision and scale.
        const int m = typmod - 4;
        // The modifier is ((precision << 16) | scale) + 4. For numeric(19,4) it is 1245192, so m =
        // 1245188, m >> 16 = 19 and m & 0xFFFF = 4, which gives dbCurrency.
        return typmod >= 4 && (m >> 16) == 19 && (m & 0xFFFF) == 4 ? dbCurrency : dbDouble;
    }
    if (typeName == QLatin1String("float4"))
        return dbSingle;
    if (typeName == QLatin1String("float8"))
        return dbDouble;
    if (typeName == QLatin1String("timestamp") || typeName == QLatin1String("timestamptz") || typeName == QLatin1String("date")
        || typeName == QLatin1String("time"))
        return dbDate;
    // A varchar's modifier is its length + 4: varchar(50) has 54, so the size is 50. A varchar
    // with no length has -1, so the size is 0.
    if (typeName == QLatin1String("varchar")) {
        *size = typmod > 4 ? typmod - 4 : 0;
        return dbText;
    }
    if (typeName == QLatin1String("bpchar")) {
        *size = typmod > 4 ? typmod - 4 : 0;
        return dbChar;
    }
    if (typeName == QLatin1String("text"))
        return dbMemo;
    if (typeName == QLatin1String("bytea"))
        return dbLongBinary;
    // Any other type name, such as a user domain or an enum, is reported as dbText with size 0.
    return dbText;
}

// The Jet type of a computed column from the server's type; 0 when the value decides.
int jetTypeOfOid(Oid oid)
{
    // Used for result columns that match no catalog column. The result 0 makes serverRow take the
    // column's type from its first non-null value.
    switch (oid) {
    case BoolOid: return dbBoolean;
    case Int2Oid: return dbInteger;
    case Int4Oid: case Int8Oid: return dbLong;
    case Float4Oid: return dbSingle;
    case Float8Oid: return dbDouble;
    case DateOid: case TimeOid: case TimestampOid: case TimestampTzOid: return dbDate;
    case ByteaOid: return dbLongBinary;
    case TextOid: case VarcharOid: case BpcharOid: case NameOid: return dbText;
    default: return 0;  // numeric sums and averages: a whole number or not
    }
}

// The value is accepted only when from_chars reads every character. On failure from_chars leaves v
// untouched, so the return is 0 with ok false.
std::int64_t parseInt(const char *text, int size, bool *ok)
{
    std::int64_t v = 0;
    const auto r = std::from_chars(text, text + size, v);
    *ok = r.ec == std::errc() && r.ptr == text + size;
    return v;
}

// Text that is not a complete number is compared with the server's spellings of the infinities.
// Everything else, the server's "NaN" included, becomes a quiet NaN.
double parseDouble(const char *text, int size)
{
    double v = 0;
    const auto r = std::from_chars(text, text + size, v);
    if (r.ec == std::errc() && r.ptr == text + size)
        return v;
    // Infinity and NaN as the server writes them.
    const QByteArray t(text, size);
    if (t == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (t == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return std::numeric_limits<double>::quiet_NaN();
}

// Example: the text "\x4142" becomes the two bytes 0x41 0x42. A text without the \x prefix is
// passed on as raw bytes.
Variant hexBytes(const char *text, int size)
{
    // bytea in hex output: \x followed by two digits a byte.
    if (size >= 2 && text[0] == '\\' && text[1] == 'x') {
        const QByteArray bytes = QByteArray::fromHex(QByteArray::fromRawData(text + 2, size - 2));
        return bytesVariant(bytes.constData(), static_cast<int>(bytes.size()));
    }
    return bytesVariant(text, size);
}

// A cell of a server's result (text format) as the variant a file gives for the same value and
// field kind.
Variant serverValue(const PGresult *res, int row, int col, Oid oid, int fieldType)
{
    // A SQL NULL is checked before anything reads the text, because PQgetvalue gives an empty
    // string for NULL.
    if (PQgetisnull(res, row, col))
        return Variant::null();
    const char *text = PQgetvalue(res, row, col);
    const int size = PQgetlength(res, row, col);
    switch (oid) {
    case BoolOid: {
        // In text format the server writes a boolean as "t" or "f". A column known as a Jet
        // Boolean, or not known at all (0), gets a bool. Any other field type gets Jet's integer
        // form, -1 or 0.
        const bool b = size > 0 && text[0] == 't';
        return fieldType == dbBoolean || fieldType == 0 ? Variant(b) : Variant(static_cast<std::int16_t>(b ? -1 : 0));
    }
    // Checks run in this order: the declared Jet type when the value fits it, then Long, then
    // Double. Example: 70000 in a dbInteger field fails the int16 range and becomes a 32-bit
    // 70000. 3000000000 becomes a double.
    case Int2Oid: case Int4Oid: case Int8Oid: {
        bool ok = false;
        const std::int64_t i = parseInt(text, size, &ok);
        if (fieldType == dbBoolean)
            return Variant(i != 0);
        if (fieldType == dbByte && i >= 0 && i <= 255)
            return Variant(static_cast<std::uint8_t>(i));
        if (fieldType == dbInteger && i >= std::numeric_limits<std::int16_t>::min() && i <= std::numeric_limits<std::int16_t>::max())
            return Variant(static_cast<std::int16_t>(i));
        if (fieldType == dbDouble)
            return Variant(static_cast<double>(i));
        if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<std::int32_t>(i));
        return Variant(static_cast<double>(i));
    }
    case Float4Oid:
        return fieldType == dbDouble ? Variant(parseDouble(text, size)) : Variant(static_cast<float>(parseDouble(text, size)));
    case Float8Oid:
        return fieldType == dbSingle ? Variant(static_cast<float>(parseDouble(text, size))) : Variant(parseDouble(text, size));
    // A Currency field goes through Decimal so that no binary rounding happens. If the parse
    // fails, the value goes on to the generic paths below.
    case NumericOid: {
        if (fieldType == dbCurrency) {
            if (auto d = Decimal::parse(QString::fromLatin1(text, size)))
                return Variant(Variant(*d).toCurrency());
        }
        // For computed numerics, such as sums, with no type known yet: "42" has no '.' and fits 32
        // bits, so it becomes an int32. "42.5" skips this step and becomes a double.
        if (fieldType != dbDouble && fieldType != dbSingle && !std::memchr(text, '.', static_cast<std::size_t>(size))) {
            bool ok = false;
            const std::int64_t i = parseInt(text, size, &ok);
            if (ok && i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
                return Variant(static_cast<std::int32_t>(i));
        }
        return fieldType == dbSingle ? Variant(static_cast<float>(parseDouble(text, size))) : Variant(parseDouble(text, size));
    }
    // The session runs with DateStyle ISO and TimeZone UTC, so the first 19 characters are the
    // date and the time to the second. A bare DATE of 10 characters is parsed whole. Text that
    // does not parse comes back as a string.
    case DateOid: case TimestampOid: case TimestampTzOid: {
        // "yyyy-mm-dd[ hh:mm:ss[.frac][+tz]]" under DateStyle ISO: the part to the second.
        double serial = 0;
        const int keep = size >= 19 ? 19 : size;
        if (parseIsoDateBytes(reinterpret_cast<const unsigned char *>(text), keep, &serial))
            return Variant::date(serial);
        return Variant(QString::fromUtf8(text, size));
    }
    case TimeOid: {
        double serial = 0;
        // A time is given the fixed day written here so that the parser sees a full date text.
        // Only its first 8 characters, hh:mm:ss, are kept, which drops any fraction.
        const QByteArray full = QByteArray("1899-12-30 ") + QByteArray(text, std::min(size, 8));
        if (parseIsoDateBytes(reinterpret_cast<const unsigned char *>(full.constData()), static_cast<int>(full.size()), &serial))
            return Variant::date(serial);
        return Variant(QString::fromUtf8(text, size));
    }
    case ByteaOid:
        return hexBytes(text, size);
    // For example "ab   " from a char(5) column comes back as "ab".
    case BpcharOid: {
        // A fixed-width text as a file keeps it: without the blanks that fill it up.
        int n = size;
        while (n > 0 && text[n - 1] == ' ')
            --n;
        return Variant(rowText(reinterpret_cast<const unsigned char *>(text), n));
    }
    default:
        break;
    }
    // Types with no case above, such as numeric-free domains or intervals, come back as text. A
    // field whose catalog type is Date still gets parsed as a date here.
    const QString s = rowText(reinterpret_cast<const unsigned char *>(text), size);
    if (fieldType == dbDate) {
        double serial = 0;
        if (parseIsoDateText(s, &serial))
            return Variant::date(serial);
    }
    return Variant(s);
}

// Prefers the result's message and falls back to the connection's. Newlines are folded to spaces
// so that the message fits inside a one-line description.
QString serverMessage(const PGresult *res, PGconn *conn)
{
    QString m = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(conn)).trimmed();
    if (m.isEmpty() && conn)
        m = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    m.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return m;
}

// Gives an empty string when there is no result or the server did not send that diagnostic field.
QString field(const PGresult *res, int code)
{
    const char *v = res ? PQresultErrorField(res, code) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

// The engine's number and an Italian description for a server's failure (by its SQLSTATE).
EngineError mapServerError(const PGresult *res, PGconn *conn, const QString &jetSql, const Database::Catalog *catalog)
{
    const QString state = field(res, PG_DIAG_SQLSTATE);
    const QString detail = serverMessage(res, conn);
    const QString message = field(res, PG_DIAG_MESSAGE_PRIMARY);
    EngineError e;
    e.Source = SrcDatabase;
    // The column a failure names, as the table's definition spells it.
    auto columnName = [&]() {
        QString c = field(res, PG_DIAG_COLUMN_NAME);
        if (catalog) {
            for (const auto &t : catalog->tables)
                for (const auto &col : t.columns)
                    if (col.name.compare(c, Qt::CaseInsensitive) == 0)
                        return col.name;
        }
        return c;
    };
    // When functionError recognises the primary message and fills e, that answer wins before any
    // SQLSTATE is looked at.
    if (functionError(message, &e))
        return e;
    const QString cls = state.left(2);
    // An empty state means there was no result or no SQLSTATE. Class 08 covers connection
    // exceptions, 57P01–57P03 cover server shutdown and startup, and a bad connection status
    // counts too. All of these are reported as an unavailable connection.
    if (state.isEmpty() || cls == QLatin1String("08") || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03") || (conn && PQstatus(conn) == CONNECTION_BAD)) {
        e.Number = dberr::OdbcCallFailed;
        e.Description = QStringLiteral("Chiamata ODBC non riuscita: la connessione al server non è disponibile (%1).").arg(detail);
    } else if (state == QLatin1String("23505")) {
        e.Number = dberr::DuplicateKey;
        e.Description = QStringLiteral("Impossibile apportare le modifiche: si creerebbero valori duplicati nell'indice o nella chiave primaria (%1).").arg(detail);
    } else if (state == QLatin1String("23502")) {
        e.Number = dberr::RequiredField;
        e.Description = QStringLiteral("Il campo '%1' non può contenere un valore Null perché la proprietà Required è impostata su True.").arg(columnName());
    } else if (state == QLatin1String("23514") && field(res, PG_DIAG_CONSTRAINT_NAME).startsWith(QLatin1String("lx_req$"))) {
        e.Number = dberr::RequiredField;
        e.Description = QStringLiteral("Il campo '%1' non può contenere un valore Null perché la proprietà Required è impostata su True.")
                            .arg(field(res, PG_DIAG_CONSTRAINT_NAME).section(QLatin1Char('$'), 1));
    } else if (state == QLatin1String("23514") && field(res, PG_DIAG_CONSTRAINT_NAME).startsWith(QLatin1String("lx_zl$"))) {
        e.Number = dberr::ZeroLength;
        e.Description = QStringLiteral("Il campo '%1' non può essere una stringa di lunghezza zero.")
                            .arg(field(res, PG_DIAG_CONSTRAINT_NAME).section(QLatin1Char('$'), 1));
    } else if (state == QLatin1String("23503")) {
        e.Number = 3201;
        e.Description = QStringLiteral("Impossibile aggiungere o modificare il record: è necessario un record correlato (%1).").arg(detail);
    } else if (cls == QLatin1String("23")) {
        e.Number = 3317;
        e.Description = QStringLiteral("Uno o più valori non sono consentiti dalla regola di convalida (%1).").arg(detail);
    } else if (state == QLatin1String("25006")) {
        e.Number = dberr::ReadOnly;
        e.Description = QStringLiteral("Impossibile aggiornare. Il database o l'oggetto è di sola lettura (%1).").arg(detail);
    } else if (state == QLatin1String("42501")) {
        e.Number = dberr::NoPermission;
        e.Description = QStringLiteral("Non si dispone delle autorizzazioni necessarie per usare l'oggetto (%1).").arg(detail);
    } else if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001")
               || state == QLatin1String("57014")) {
        e.Number = dberr::TableLocked;
        e.Description = QStringLiteral("La tabella è bloccata da un altro utente (%1).").arg(detail);
    } else if (state == QLatin1String("42P01")) {
        // The table name is the first double-quoted text in the primary message. It is empty when
        // the message quotes nothing.
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
        e.Number = dberr::TableNotFound;
        e.Description = QStringLiteral("Impossibile trovare la tabella o la query di input '%1' (%2).")
                            .arg(quoted.match(message).captured(1), detail);
    } else if (state == QLatin1String("42703")) {
        // Takes the column name from "column ... does not exist", with or without quotes. An
        // unknown name is reported as a missing parameter.
        static const QRegularExpression named(QStringLiteral("column \"?([^\" ]*)\"? does not exist"));
        e.Number = dberr::TooFewParameters;
        e.Description = QStringLiteral("Parametri insufficienti. Previsto 1: nome sconosciuto '%1' (%2).")
                            .arg(named.match(message).captured(1), detail);
    } else if (state == QLatin1String("42883") && message.startsWith(QLatin1String("function "))) {
        // A function that does not exist; a Jet function called with a wrong number of arguments
        // (a syntax error, as on a file) or with operands of kinds it does not take.
        static const QRegularExpression fn(QStringLiteral(R"(^function (?:pg_temp\.jet_)?([\w.]+)\((.*)\) does not exist)"));
        // Example: "function pg_temp.jet_left(text) does not exist" gives the name "left" and the
        // arguments "text". The argument count is the number of commas plus one, so 1 here, and an
        // empty list counts as 0.
        const auto m = fn.match(message);
        const QString name = m.captured(1);
        const QString args = m.captured(2).trimmed();
        const int count = args.isEmpty() ? 0 : static_cast<int>(args.count(QLatin1Char(','))) + 1;
        const auto arities = serverFunctionArities();
        const auto it = arities.constFind(name);
        // The message is treated as a Jet function only when it names a pg_temp.jet_ function
        // listed in serverFunctionArities. Anything else is an undefined function.
        if (!message.contains(QLatin1String("pg_temp.jet_")) || it == arities.constEnd()) {
            e.Number = dberr::UnknownFunction;
            e.Description = QStringLiteral("Funzione '%1' non definita nell'espressione (%2).").arg(name, detail);
        } else if (!it->contains(count) && !it->contains(-1)) {
            e.Number = syntaxErrorNumber(statementKind(jetSql));
            e.Description = QStringLiteral("Numero di argomenti errato per la funzione '%1' (%2).").arg(name, detail);
        } else {
            e.Number = dberr::TypeMismatch;
            e.Description = QStringLiteral("Tipi di dati non corrispondenti nell'espressione criterio: %1 (%2).").arg(name, detail);
        }
    } else if (state == QLatin1String("42883")) {
        e.Number = dberr::TypeMismatch;
        e.Description = QStringLiteral("Tipi di dati non corrispondenti nell'espressione criterio (%1).").arg(detail);
    } else if (state == QLatin1String("42804") || state == QLatin1String("22P02") || state == QLatin1String("22007")
               || state == QLatin1String("22008") || state == QLatin1String("42846")) {
        e.Number = dberr::TypeMismatch;
        e.Description = QStringLiteral("Tipi di dati non corrispondenti nell'espressione criterio (%1).").arg(detail);
    } else if (state == QLatin1String("22012")) {
        e.Number = 11;
        e.Description = QStringLiteral("Divisione per zero (%1).").arg(detail);
    } else if (state == QLatin1String("22003")) {
        e.Number = 6;
        e.Description = QStringLiteral("Overflow (%1).").arg(detail);
    } else if (state == QLatin1String("22001")) {
        e.Number = 3163;
        e.Description = QStringLiteral("Il campo è troppo piccolo per la quantità di dati che si è tentato di aggiungere (%1).").arg(detail);
    } else if (state == QLatin1String("42P07") || state == QLatin1String("42710")) {
        e.Number = 3010;
        e.Description = QStringLiteral("L'oggetto esiste già (%1).").arg(detail);
    } else if (state == QLatin1String("42701")) {
        e.Number = 3191;
        e.Description = QStringLiteral("Impossibile definire un campo più di una volta (%1).").arg(detail);
    } else if (state == QLatin1String("25P02")) {
        e.Number = 3034;
        e.Description = QStringLiteral("La transazione è stata annullata dopo un errore (%1).").arg(detail);
    } else if (cls == QLatin1String("53") || cls == QLatin1String("54")) {
        e.Number = dberr::OutOfMemory;
        e.Description = QStringLiteral("Risorse del server insufficienti (%1).").arg(detail);
    } else if (cls == QLatin1String("42")) {
        e.Number = syntaxErrorNumber(statementKind(jetSql));
        e.Description = QStringLiteral("Errore di sintassi nell'istruzione SQL (%1).").arg(detail);
    } else {
        e.Number = dberr::OdbcCallFailed;
        e.Description = QStringLiteral("Chiamata ODBC non riuscita (%1).").arg(detail);
    }
    return e;
}

// Doubles each single quote: O'Neil becomes 'O''Neil'. Used for values embedded in DDL and
// comments written by this file.
QString serverLiteral(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Lets Result free a PGresult with PQclear on every exit, including when a failure leaves the
// scope by exception.
struct ResultDeleter
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

} // namespace

// --- Workspace -------------------------------------------------------------------------------

std::shared_ptr<Database> Workspace::openServer(const QList<QPair<QString, QString>> &attributes, bool readOnly)
{
    // The connection is set up in a fixed order: connect, create the shared objects, switch to the
    // schema, register the session functions, then make the session read-only. The last step comes
    // last because the earlier steps create objects.
    Engine &engine = Engine::instance();
    // Each attribute becomes one libpq keyword: a value is a value, never more settings.
    static const QHash<QString, const char *> keywords = {
        {QStringLiteral("SERVER"), "host"},          {QStringLiteral("HOST"), "host"},
        {QStringLiteral("PORT"), "port"},            {QStringLiteral("DATABASE"), "dbname"},
        {QStringLiteral("UID"), "user"},             {QStringLiteral("PWD"), "password"},
        {QStringLiteral("SSLMODE"), "sslmode"},      {QStringLiteral("SSLROOTCERT"), "sslrootcert"},
        {QStringLiteral("SSLCERT"), "sslcert"},      {QStringLiteral("SSLKEY"), "sslkey"},
        {QStringLiteral("SSLCRL"), "sslcrl"},        {QStringLiteral("SSLPASSWORD"), "sslpassword"},
        {QStringLiteral("CONNECTTIMEOUT"), "connect_timeout"}};
    // The byte arrays live in these vectors so that the const char pointers collected in k and v
    // stay valid through PQconnectdbParams.
    std::vector<QByteArray> keys, values;
    // shown is the connect text kept as the database's name. It holds every attribute except the
    // two passwords.
    QString shown = QStringLiteral("ODBC;DRIVER={PostgreSQL};");
    bool timeout = false;
    QString schema;
    for (const auto &[key, value] : attributes) {
        // ODBC and DRIVER are never passed to libpq. The driver is written into shown as a fixed
        // text.
        if (key == QLatin1String("ODBC") || key == QLatin1String("DRIVER"))
            continue;
        // SCHEMA is not a libpq keyword. It is applied after connecting, through search_path.
        if (key == QLatin1String("SCHEMA")) {
            schema = value;
            shown += connectAttribute(key, value);
            continue;
        }
        const auto it = keywords.constFind(key);
        // An attribute missing from the table stops the connection: fail raises the error, so
        // it.value() is never reached for it.
        if (it == keywords.constEnd())
            engine.fail(dberr::OdbcFailed, QStringLiteral("Errore di connessione ODBC: attributo '%1' sconosciuto per il server PostgreSQL.").arg(key), SrcWorkspace);
        // libpq takes values as C strings, so an embedded NUL would cut the value short. It is
        // refused instead.
        if (value.contains(QChar(0)))
            engine.fail(dberr::OdbcFailed, QStringLiteral("Errore di connessione ODBC: carattere NUL nell'attributo '%1'.").arg(key), SrcWorkspace);
        keys.emplace_back(it.value());
        values.push_back(value.toUtf8());
        timeout = timeout || key == QLatin1String("CONNECTTIMEOUT");
        if (key != QLatin1String("PWD") && key != QLatin1String("SSLPASSWORD"))
            shown += connectAttribute(key, value);
    }
    // With no CONNECTTIMEOUT attribute, connect_timeout is 10.
    if (!timeout) {
        keys.emplace_back("connect_timeout");
        values.emplace_back("10");
    }
    // The session speaks UTF-8, ISO dates and exact floating point, in UTC; a lock held by another
    // user is waited for as long as the engine's busy timeout.
    keys.emplace_back("client_encoding");
    values.emplace_back("UTF8");
    keys.emplace_back("application_name");
    values.emplace_back("lx");
    keys.emplace_back("options");
    // lock_timeout 0 would make the server wait for locks without limit. std::max keeps it at
    // least 1, so a busy timeout of 0 still fails fast with lock_not_available.
    values.push_back(QStringLiteral("-c DateStyle=ISO,YMD -c TimeZone=UTC -c extra_float_digits=3 -c IntervalStyle=postgres -c lock_timeout=%1")
                         .arg(std::max(1, engine.busyTimeout()))
                         .toUtf8());
    // PQconnectdbParams needs both arrays to end with a null pointer. The last argument, 0, turns
    // off expand_dbname, so a DATABASE value is never parsed as a connection string.
    std::vector<const char *> k, v;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn *conn = PQconnectdbParams(k.data(), v.data(), 0);
    // guard finishes the connection on every failing path below. It is released only when the
    // Database takes ownership.
    std::unique_ptr<PGconn, void (*)(PGconn *)> guard(conn, PQfinish);
    // PQconnectdbParams gives null only when libpq cannot allocate the connection object, hence
    // the out-of-memory text.
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        const QString detail = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed().replace(QLatin1Char('\n'), QLatin1Char(' '))
                                    : QStringLiteral("memoria insufficiente");
        engine.fail(dberr::OdbcFailed, QStringLiteral("Errore di connessione ODBC al server PostgreSQL (%1).").arg(detail), SrcWorkspace);
    }
    // PQexec uses the simple protocol, which accepts a text of several statements, as the setup
    // scripts need. Any status other than a completed command or rows raises OdbcFailed.
    auto run = [&](const QString &sql, const QString &what) {
        Result res(PQexec(conn, sql.toUtf8().constData()));
        if (PQresultStatus(res.get()) != PGRES_COMMAND_OK && PQresultStatus(res.get()) != PGRES_TUPLES_OK)
            engine.fail(dberr::OdbcFailed, QStringLiteral("Errore di connessione ODBC: %1 (%2).").arg(what, serverMessage(res.get(), conn)), SrcWorkspace);
    };
    run(serverSharedObjects(), QStringLiteral("impossibile preparare il database"));
    if (!schema.isEmpty()) {
        // SCHEMA: the database is that schema of the server's database (made when missing); the
        // engine's shared objects stay reachable in public.
        const QByteArray utf8 = schema.toUtf8();
        // PQescapeIdentifier double-quotes the name and doubles any quotes inside it. It gives
        // null on failure, for example on text invalid in the connection's encoding.
        char *quoted = PQescapeIdentifier(conn, utf8.constData(), static_cast<size_t>(utf8.size()));
        if (!quoted)
            engine.fail(dberr::OdbcFailed, QStringLiteral("Errore di connessione ODBC: schema '%1' non valido.").arg(schema), SrcWorkspace);
        const QString ident = QString::fromUtf8(quoted);
        PQfreemem(quoted);
        const char *const params[] = {utf8.constData()};
        // CREATE SCHEMA runs only when this parameterised lookup finds no row, or when the lookup
        // itself fails.
        Result exists(PQexecParams(conn, "SELECT 1 FROM pg_namespace WHERE nspname = $1", 1, nullptr, params, nullptr, nullptr, 0));
        if (PQresultStatus(exists.get()) != PGRES_TUPLES_OK || PQntuples(exists.get()) == 0)
            run(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + ident, QStringLiteral("impossibile creare lo schema '%1'").arg(schema));
        // Unqualified names resolve in the chosen schema first and then in public, where
        // serverSharedObjects put the shared objects.
        run(QStringLiteral("SET search_path TO %1, public").arg(ident), QStringLiteral("impossibile usare lo schema '%1'").arg(schema));
    }
    // Session functions are registered after search_path is set and before read-only mode, whose
    // session would refuse to create them.
    run(serverSessionFunctions(), QStringLiteral("impossibile registrare le funzioni SQL"));
    if (readOnly)
        run(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"), QStringLiteral("impossibile aprire in sola lettura"));
    // From here on the Database owns the connection, so the guard gives it up.
    auto db = std::shared_ptr<Database>(new Database(guard.release(), shown, readOnly));
    track(db);
    return db;
}

// --- Database --------------------------------------------------------------------------------

Database::Database(pg_conn *pg, QString name, bool readOnly)
    : m_pg(pg)
    , m_name(std::move(name))
    , m_readOnly(readOnly)
    , m_connection(true)
{
}

// The error is mapped before PQclear because mapServerError reads the result's diagnostic fields.
// Engine::fail then raises it.
void Database::serverFail(pg_result *res, const QString &sql, const QString &source)
{
    const EngineError e = mapServerError(res, m_pg, sql, m_catalog.get());
    PQclear(res);
    Engine::instance().fail(e.Number, e.Description, source);
}

// Sends the raw text with PQexec, so it may hold several statements. It is used for setup,
// savepoints and the statements a DDL statement needs afterwards.
void Database::serverExec(const QString &sql, const QString &source)
{
    checkOpen();
    PGresult *res = PQexec(m_pg, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        serverFail(res, sql, source);
    PQclear(res);
}

// Returns a successful result that the caller owns and must PQclear. Every failure path frees the
// result, undoes the statement and raises.
pg_result *Database::serverRun(const QString &jetSql, const QString &source, bool query)
{
    checkOpen();
    QString sql;
    QStringList after;
    try {
        sql = translateJet(jetSql, SqlTarget::PostgreSQL, &after);
    } catch (const Error &e) {
        // A translation error is raised again with this call's source, keeping its number and
        // description.
        Engine::instance().fail(e.Number(), e.Description(), source);
    }
    // Example: a Jet text of only blanks translates to an empty string and fails with 3129 here.
    if (sql.isEmpty())
        Engine::instance().fail(3129, QStringLiteral("Istruzione SQL non valida: testo vuoto."), source);
    if (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    // Inside a transaction a failed statement would leave the whole transaction unusable on the
    // server; under a savepoint it is undone alone, as on a file.
    const bool guarded = m_transDepth > 0 || !after.isEmpty();
    if (guarded)
        serverExec(m_transDepth > 0 ? QStringLiteral("SAVEPOINT lx_stmt") : QStringLiteral("BEGIN"), source);
    auto undo = [&]() {
        if (!guarded)
            return;
        // The status of this rollback is discarded, because an error is already about to be
        // raised.
        Result r(PQexec(m_pg, m_transDepth > 0 ? "ROLLBACK TO SAVEPOINT lx_stmt; RELEASE SAVEPOINT lx_stmt" : "ROLLBACK"));
    };
    // One statement only (the extended protocol refuses more): nothing can follow it.
    PGresult *res = PQexecParams(m_pg, sql.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    // PQexecParams with no parameters uses the extended protocol, so a text holding a second
    // statement is refused by the server.
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const EngineError e = mapServerError(res, m_pg, jetSql, m_catalog.get());
        PQclear(res);
        undo();
        Engine::instance().fail(e.Number, e.Description, source);
    }
    // Example: a SELECT run as an action statement returns rows, so it is undone and fails with
    // 3065.
    if (!query && status == PGRES_TUPLES_OK && PQnfields(res) > 0) {
        PQclear(res);
        undo();
        Engine::instance().fail(3065, QStringLiteral("Impossibile eseguire una query di selezione."), source);
    }
    // The after statements run inside the same savepoint or transaction. A failure in any of them
    // also rolls back the main statement before the error goes on.
    try {
        for (const QString &a : after)
            serverExec(a, source);
        if (guarded)
            serverExec(m_transDepth > 0 ? QStringLiteral("RELEASE SAVEPOINT lx_stmt") : QStringLiteral("COMMIT"), source);
    } catch (const Error &) {
        PQclear(res);
        undo();
        throw;
    }
    const StatementKind kind = statementKind(jetSql);
    // DDL, or any statement with follow-ups, may change tables. Dropping the cached catalog makes
    // the next catalog() call read it again.
    if (kind == StatementKind::Create || kind == StatementKind::Alter || kind == StatementKind::Drop || !after.isEmpty())
        m_catalog.reset();
    return res;
}

// The catalog is cached until m_catalog is reset. It lists columns of ordinary tables, views,
// materialized views, partitioned tables and foreign tables in current_schema().
const Database::Catalog &Database::catalog()
{
    if (m_catalog)
        return *m_catalog;
    checkOpen();
    static const char *const sql =
        "SELECT c.oid, c.relname, coalesce(obj_description(c.oid, 'pg_class'), ''), a.attnum, a.attname, "
        "coalesce(col_description(c.oid, a.attnum), ''), t.typname, a.atttypmod, a.attnotnull "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "JOIN pg_type t ON t.oid = a.atttypid "
        "WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f') AND n.nspname = current_schema() "
        "AND c.relname NOT LIKE 'lx\\_%' "
        "ORDER BY c.relname, a.attnum";
    // In SQL the pattern reads lx\_%, where the backslash escapes '_'. Only names that literally
    // begin with "lx_" are left out.
    PGresult *raw = PQexec(m_pg, sql);
    if (PQresultStatus(raw) != PGRES_TUPLES_OK)
        serverFail(raw, QString::fromLatin1(sql), SrcDatabase);
    // Result takes ownership only after the status check, because serverFail already clears raw on
    // failure.
    Result res(raw);
    auto cat = std::make_shared<Catalog>();
    // A comment is the spelling of the name only when it is the name in another case.
    auto spelled = [](const QString &name, const QString &comment) {
        return !comment.isEmpty() && comment.toLower() == name ? comment : name;
    };
    const int rows = PQntuples(raw);
    for (int r = 0; r < rows; ++r) {
        // Tables are keyed by their oid, which is the value PQftable gives for result columns.
        const Oid oid = static_cast<Oid>(QByteArray(PQgetvalue(raw, r, 0)).toUInt());
        Catalog::Table &t = cat->tables[oid];
        // Rows come sorted by table name and then attnum. The first row of a table sets its name,
        // and order receives the columns in position order.
        if (t.name.isEmpty()) {
            t.name = spelled(QString::fromUtf8(PQgetvalue(raw, r, 1)), QString::fromUtf8(PQgetvalue(raw, r, 2)));
            cat->names << t.name;
        }
        const int attnum = QByteArray(PQgetvalue(raw, r, 3)).toInt();
        Catalog::Column c;
        c.name = spelled(QString::fromUtf8(PQgetvalue(raw, r, 4)), QString::fromUtf8(PQgetvalue(raw, r, 5)));
        c.type = jetTypeOf(QString::fromUtf8(PQgetvalue(raw, r, 6)), QByteArray(PQgetvalue(raw, r, 7)).toInt(), &c.size);
        c.required = PQgetvalue(raw, r, 8)[0] == 't';
        t.columns.insert(attnum, c);
        t.order.push_back(attnum);
    }
    // names is sorted ignoring case. The tables map itself stays keyed by oid.
    std::sort(cat->names.begin(), cat->names.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_catalog = cat;
    return *m_catalog;
}

// --- Recordset -------------------------------------------------------------------------------

void Recordset::openServer(const QString &sql)
{
    // query is true, so a statement that returns rows is accepted here.
    PGresult *res = m_db->serverRun(sql, SrcDatabase, true);
    const int cols = PQnfields(res);
    // A statement with no result columns, such as an UPDATE, cannot be opened as a recordset.
    if (cols == 0) {
        PQclear(res);
        Engine::instance().fail(dberr::InvalidOperation, QStringLiteral("Operazione non valida: l'istruzione non restituisce record."), SrcDatabase);
    }
    const Database::Catalog *cat = nullptr;
    // The catalog is read only when at least one column comes straight from a table. A purely
    // computed result never reads it.
    for (int i = 0; i < cols && !cat; ++i)
        if (PQftable(res, i) != InvalidOid)
            cat = &m_db->catalog();
    // A table or a field made by another connection since the catalog was read: read it again.
    if (cat) {
        // The catalog is read again at most once, on the first result column whose table or
        // attribute number it lacks.
        for (int i = 0; i < cols; ++i) {
            const Oid table = PQftable(res, i);
            const auto it = table == InvalidOid ? cat->tables.constEnd() : cat->tables.constFind(table);
            if (table != InvalidOid && (it == cat->tables.constEnd() || !it->columns.contains(PQftablecol(res, i)))) {
                m_db->m_catalog.reset();
                cat = &m_db->catalog();
                break;
            }
        }
    }
    const QString translated = translateJet(sql, SqlTarget::PostgreSQL);
    QStringList plain;
    std::vector<const Database::Catalog::Table *> tables;
    for (int i = 0; i < cols; ++i) {
        const Oid table = PQftable(res, i);
        const Database::Catalog::Table *t = nullptr;
        const Database::Catalog::Column *c = nullptr;
        if (cat && table != InvalidOid) {
            const auto it = cat->tables.constFind(table);
            if (it != cat->tables.constEnd()) {
                t = &it.value();
                const auto ci = t->columns.constFind(PQftablecol(res, i));
                if (ci != t->columns.constEnd())
                    c = &ci.value();
            }
        }
        tables.push_back(t);
        QString name = QString::fromUtf8(PQfname(res, i));
        // The server returns folded names. For example the column custname defined as "CustName"
        // shows as CustName, while an alias that differs from the column name stays as the server
        // gives it.
        if (c) {
            // A column under its own name shows the name as defined.
            if (name == c->name.toLower())
                name = c->name;
            m_types.push_back(c->type);
        } else {
            // The type comes from the result's OID. It is 0 for numeric, which the first non-null
            // value decides later in serverRow.
            m_types.push_back(jetTypeOfOid(PQftype(res, i)));
            // A computed column without a name of its own is Expr1000, Expr1001, ... as Jet calls it.
            const QRegularExpression as(QStringLiteral(R"(\bAS\s+)") + QRegularExpression::escape(quoteIdent(name)),
                                        QRegularExpression::CaseInsensitiveOption);
            // The server's name is kept only when the translated text gives it through AS.
            // Otherwise, for example for "?column?", the third column becomes Expr1002: the number
            // follows the column position, not a count of unnamed columns.
            if (!as.match(translated).hasMatch() && !(!name.isEmpty() && !name.contains(QLatin1Char('?')) && translated.contains(QLatin1String(" AS ") + name, Qt::CaseInsensitive)))
                name = QStringLiteral("Expr%1").arg(1000 + i);
        }
        plain << name;
    }
    for (int i = 0; i < cols; ++i) {
        QString name = plain.at(i);
        const auto sameName = [&](const QString &other) { return other.compare(name, Qt::CaseInsensitive) == 0; };
        // Example: two columns both named ID from Orders and Customers become Orders.ID and
        // Customers.ID. A duplicate with no source table keeps its bare name.
        if (std::count_if(plain.cbegin(), plain.cend(), sameName) > 1 && tables[static_cast<std::size_t>(i)])
            name = tables[static_cast<std::size_t>(i)]->name + QLatin1Char('.') + name;
        m_names << name;
    }
    // The result stays held in m_res until stepping runs past its last row or the recordset closes
    // it.
    m_res = res;
    m_resRow = -1;
    // A forward-only recordset reads rows from the held result as it moves. Every other type
    // copies all rows into m_rows now, through step() and readRow().
    if (m_type == dbOpenForwardOnly) {
        m_pos = 0;
        fetch();
        return;
    }
    const int rows = PQntuples(res);
    m_rows.reserve(static_cast<std::size_t>(rows));
    while (step()) {
        std::vector<Variant> row;
        row.reserve(static_cast<std::size_t>(cols));
        readRow(row);
        m_rows.push_back(std::move(row));
    }
    m_pos = 0;
    m_eof = m_rows.empty();
    m_read = static_cast<int>(m_rows.size());
}

// Each successful step advances m_resRow and counts the row in m_read. Past the last row the
// result is freed, and a forward-only recordset also drops its cached rows.
bool Recordset::serverStep()
{
    if (++m_resRow < PQntuples(m_res)) {
        m_eof = false;
        ++m_read;
        return true;
    }
    if (m_type == dbOpenForwardOnly)
        m_rows.clear();
    m_eof = true;
    PQclear(m_res);
    m_res = nullptr;
    return false;
}

// Appends one cell per result column to cells, which keeps whatever it already held.
void Recordset::serverRow(std::vector<Variant> &cells)
{
    const int cols = static_cast<int>(m_names.size());
    for (int i = 0; i < cols; ++i) {
        cells.push_back(serverValue(m_res, m_resRow, i, PQftype(m_res, i), m_types[static_cast<std::size_t>(i)]));
        // A column whose type is still 0 takes it from its first non-null value: a double makes it
        // dbDouble and anything else dbLong. Later numeric cells are then read under that type.
        if (m_types[static_cast<std::size_t>(i)] == 0 && !cells.back().isNull()) {
            const Variant &v = cells.back();
            m_types[static_cast<std::size_t>(i)] = v.type() == vbDouble ? dbDouble : dbLong;
        }
    }
}

void Recordset::closeServer()
{
    // PQclear accepts a null result, so closing after the rows are exhausted does nothing more.
    PQclear(m_res);
    m_res = nullptr;
}

// --- Tables ----------------------------------------------------------------------------------

std::vector<std::shared_ptr<FieldDef>> TableDef::serverFields() const
{
    std::vector<std::shared_ptr<FieldDef>> out;
    // The definition as the server has it now (another user may have changed it).
    m_db->m_catalog.reset();
    const Database::Catalog &cat = m_db->catalog();
    // The first table whose name matches ignoring case gives the fields, in column order. When no
    // table matches, the list is empty.
    for (const auto &t : cat.tables) {
        if (t.name.compare(m_name, Qt::CaseInsensitive) != 0)
            continue;
        for (int attnum : t.order) {
            const auto &c = t.columns.value(attnum);
            auto f = std::make_shared<FieldDef>(c.name, c.type, c.size);
            f->Required = c.required;
            out.push_back(f);
        }
        break;
    }
    return out;
}

void TableDef::serverAppendField(const FieldDef &field)
{
    // Names are lower-cased before quoting, matching the folding applied to names sent to the
    // server. The original spelling is kept in a comment below.
    const QString table = quoteIdent(m_name.toLower()), col = quoteIdent(field.Name().toLower());
    QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, col, serverColumnType(field.Type(), field.Size()));
    const Variant &d = field.DefaultValue;
    if (!d.isEmpty() && !d.isNull()) {
        QString literal;
        const bool textual = field.Type() == dbText || field.Type() == dbMemo || field.Type() == dbChar;
        if (d.isString()) {
            QString s = d.toString();
            // A quoted default such as "abc" or 'abc' loses its outer quotes before it is
            // classified.
            if (s.size() >= 2 && ((s.front() == QLatin1Char('"') && s.back() == QLatin1Char('"')) || (s.front() == QLatin1Char('\'') && s.back() == QLatin1Char('\''))))
                s = s.mid(1, s.size() - 2);
            bool numeric = false;
            QLocale::c().toDouble(s, &numeric);
            // A text that parses as a C-locale number goes in bare for non-text columns. For
            // example "12.5" for a Double column stays 12.5, while "12" for a Text column becomes
            // '12'.
            literal = numeric && !textual ? s : serverLiteral(s);
        } else if (d.isDate()) {
            literal = QStringLiteral("TIMESTAMP ") + serverLiteral(isoDateText(d.toDate()));
        } else if (d.type() == vbBoolean) {
            // A Boolean default is written as Jet's -1 or 0.
            literal = d.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        } else {
            // 17 significant digits let any double be read back as the same value.
            literal = QString::fromStdString(cnum::toText(d.toDouble(), 'g', 17));
        }
        sql += QStringLiteral(" DEFAULT ") + literal;
    }
    // Required and zero-length rules apply to rows written from now on (NOT VALID leaves the rows
    // already there), as the engine does on files; the constraint's name carries the field's.
    if (field.Required)
        sql += QStringLiteral(", ADD CONSTRAINT %1 CHECK (%2 IS NOT NULL) NOT VALID")
                   .arg(quoteIdent(QStringLiteral("lx_req$") + field.Name()), col);
    // Zero-length rules apply only to Text, Memo and Char fields.
    const bool textual = field.Type() == dbText || field.Type() == dbMemo || field.Type() == dbChar;
    if (textual && !field.AllowZeroLength)
        sql += QStringLiteral(", ADD CONSTRAINT %1 CHECK (%2 <> '') NOT VALID")
                   .arg(quoteIdent(QStringLiteral("lx_zl$") + field.Name()), col);
    // The ADD COLUMN and its constraints run as one ALTER TABLE statement, so either all of them
    // apply or none does.
    m_db->serverExec(sql, SrcTableDef);
    // The Yes/No trigger is created after the column exists.
    if (field.Type() == dbBoolean)
        m_db->serverExec(serverYesNoTrigger(m_name, field.Name()), SrcTableDef);
    // A name with capitals is recorded as the column comment, which catalog() uses to restore its
    // spelling. An all-lower-case name needs no comment.
    if (field.Name() != field.Name().toLower())
        m_db->serverExec(QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3").arg(table, col, serverLiteral(field.Name())), SrcTableDef);
    // The cached catalog is dropped so that the new column is seen on the next read.
    m_db->m_catalog.reset();
}

} // namespace lx::db
