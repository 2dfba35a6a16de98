#include "platform/db/engine.h"

#include "platform/core/cnumber.h"
#include "platform/core/datetime.h"

#include "platform/db/engine_p.h"
#include "platform/db/jetfunctions.h"
#include "platform/db/jetsql.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <libpq-fe.h>
#include <sqlite3.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace lx::db {

namespace detail {
const QString SrcDatabase = QStringLiteral("DAO.Database");
const QString SrcWorkspace = QStringLiteral("DAO.Workspace");
const QString SrcRecordset = QStringLiteral("DAO.Recordset");
const QString SrcField = QStringLiteral("DAO.Field");
const QString SrcTableDef = QStringLiteral("DAO.TableDef");
const QString SrcEngine = QStringLiteral("DAO.DBEngine");
} // namespace detail

using namespace detail;

namespace {

// The private table holding a database password's salt and derived key.
const char *const SecurityTable = "lx_security";
constexpr int Pbkdf2Iterations = 20000;

QString sqliteMessage(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
}

// PBKDF2-HMAC-SHA256 (RFC 8018, section 5.2) with one 32-byte block.
QByteArray deriveKey(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray key = password.toUtf8();
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key);
    mac.addData(salt + QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray t = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype k = 0; k < t.size(); ++k)
            t[k] = static_cast<char>(t[k] ^ u[k]);
    }
    return t;
}

bool constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Maps a SQLite failure to the engine's number and an Italian description that names the
// object and keeps SQLite's detail.
EngineError mapError(int rc, sqlite3 *db, const QString &sql)
{
    const QString detail = sqliteMessage(db);
    const int primary = rc & 0xFF;
    EngineError e;
    e.Source = SrcDatabase;
    auto named = [&](const QString &prefix) {
        const qsizetype at = detail.indexOf(prefix);
        if (at < 0)
            return QString();
        QString name = detail.mid(at + prefix.size()).trimmed();
        if (name.startsWith(QLatin1String("jet_")))
            name = name.mid(4);
        return name;
    };
    if (functionError(detail, &e))
        return e;
    if (primary == SQLITE_TOOBIG || primary == SQLITE_NOMEM) {
        e.Number = dberr::OutOfMemory;
        e.Description = QStringLiteral("Memoria di sistema insufficiente: il risultato supera %1 byte (%2).")
                            .arg(QString::number(MaxTextBytes), detail);
    } else if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        e.Number = dberr::DuplicateKey;
        e.Description = QStringLiteral("Impossibile apportare le modifiche: si creerebbero valori duplicati nell'indice o nella chiave primaria (%1).").arg(detail);
    } else if (rc == SQLITE_CONSTRAINT_NOTNULL || detail.startsWith(QLatin1String("lx_required:"))) {
        const QString field = detail.startsWith(QLatin1String("lx_required:")) ? detail.mid(12) : named(QStringLiteral("failed:"));
        e.Number = dberr::RequiredField;
        e.Description = QStringLiteral("Il campo '%1' non può contenere un valore Null perché la proprietà Required è impostata su True.").arg(field);
    } else if (detail.startsWith(QLatin1String("lx_zerolength:"))) {
        e.Number = dberr::ZeroLength;
        e.Description = QStringLiteral("Il campo '%1' non può essere una stringa di lunghezza zero.").arg(detail.mid(14));
    } else if (rc == SQLITE_CONSTRAINT_FOREIGNKEY) {
        e.Number = 3201;
        e.Description = QStringLiteral("Impossibile aggiungere o modificare il record: è necessario un record correlato (%1).").arg(detail);
    } else if (primary == SQLITE_CONSTRAINT) {
        e.Number = 3317;
        e.Description = QStringLiteral("Uno o più valori non sono consentiti dalla regola di convalida (%1).").arg(detail);
    } else if (primary == SQLITE_READONLY) {
        e.Number = dberr::ReadOnly;
        e.Description = QStringLiteral("Impossibile aggiornare. Il database o l'oggetto è di sola lettura (%1).").arg(detail);
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        e.Number = dberr::TableLocked;
        e.Description = QStringLiteral("La tabella è aperta in modo esclusivo da un altro utente (%1).").arg(detail);
    } else if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        e.Number = dberr::NotADatabase;
        e.Description = QStringLiteral("Formato di database non riconosciuto (%1).").arg(detail);
    } else if (primary == SQLITE_FULL) {
        e.Number = 3026;
        e.Description = QStringLiteral("Spazio su disco insufficiente (%1).").arg(detail);
    } else if (primary == SQLITE_IOERR) {
        e.Number = 3043;
        e.Description = QStringLiteral("Errore del disco o della rete (%1).").arg(detail);
    } else if (detail.startsWith(QLatin1String("no such table:"))) {
        e.Number = dberr::TableNotFound;
        e.Description = QStringLiteral("Impossibile trovare la tabella o la query di input '%1' (%2).").arg(named(QStringLiteral("no such table:")), detail);
    } else if (detail.startsWith(QLatin1String("no such column:"))) {
        e.Number = dberr::TooFewParameters;
        e.Description = QStringLiteral("Parametri insufficienti. Previsto 1: nome sconosciuto '%1' (%2).").arg(named(QStringLiteral("no such column:")), detail);
    } else if (detail.startsWith(QLatin1String("no such function:"))) {
        e.Number = dberr::UnknownFunction;
        e.Description = QStringLiteral("Funzione '%1' non definita nell'espressione (%2).").arg(named(QStringLiteral("no such function:")), detail);
    } else if (detail.contains(QLatin1String("already exists"))) {
        e.Number = 3010;
        e.Description = QStringLiteral("L'oggetto esiste già (%1).").arg(detail);
    } else if (detail.startsWith(QLatin1String("duplicate column name"))) {
        e.Number = 3191;
        e.Description = QStringLiteral("Impossibile definire un campo più di una volta (%1).").arg(detail);
    } else {
        const StatementKind kind = statementKind(sql);
        e.Number = syntaxErrorNumber(kind);
        e.Description = QStringLiteral("Errore di sintassi nell'istruzione SQL (%1).").arg(detail);
    }
    return e;
}

[[noreturn]] void failSqlite(int rc, sqlite3 *db, const QString &sql, const QString &source)
{
    const EngineError e = mapError(rc, db, sql);
    Engine::instance().fail(e.Number, e.Description, source);
}

bool isTableName(const QString &source)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\[[^\]]+\]|[A-Za-z_][\w]*)\s*;?\s*$)"));
    const auto m = re.match(source);
    return m.hasMatch() && m.captured(1).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0;
}

QString bracketName(const QString &name)
{
    QString n = name.trimmed();
    if (n.endsWith(QLatin1Char(';')))
        n.chop(1);
    n = n.trimmed();
    if (n.startsWith(QLatin1Char('[')))
        return n;
    return QLatin1Char('[') + n + QLatin1Char(']');
}


QString cText(const unsigned char *p, int bytes)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(p), bytes);
}

// Writes ASCII bytes as UTF-16 units; false as soon as a byte is not ASCII (the units written
// until then are of no use).
bool widenAscii(const unsigned char *p, int n, char16_t *out)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        if (_mm_movemask_epi8(b) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(b, zero));
    }
    if (i + 8 <= n) {
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + i));
        if (_mm_movemask_epi8(b) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(b, zero));
        i += 8;
    }
#endif
    for (; i < n; ++i) {
        if (p[i] >= 0x80)
            return false;
        out[i] = p[i];
    }
    return true;
}

// The text values of rows are cut from blocks shared among them: each text is a QString viewing
// its own part of a block (with its terminator after it, as every QString has), so that reading a
// text costs a decode and a reference instead of an allocation of its own, and the texts of many
// rows are freed with their block. A text kept after its rows are gone keeps its block alive (a
// few KiB); a text changed is copied out first, as any shared QString is. Long texts, which would
// fill a block alone, are allocated on their own.
class TextBlocks
{
public:
    static constexpr qsizetype BlockUnits = 4096;   // UTF-16 units of a block (8 KiB)
    static constexpr int OwnTextBytes = 512;        // longer texts are not cut from a block

    QString text(const unsigned char *p, int bytes)
    {
        if (bytes <= 0 || bytes > OwnTextBytes)
            return cText(p, bytes);
        // A UTF-8 text of n bytes decodes to at most n UTF-16 units (plus the terminator).
        if (m_free < bytes + 1 || m_refs == 0)
            renew();
        char16_t *const start = m_next;
        qsizetype units = bytes;
        if (!widenAscii(p, bytes, start)) {
            // As QString::fromUtf8 decodes: invalid sequences become U+FFFD, an initial BOM goes.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QChar *end = decoder.appendToBuffer(reinterpret_cast<QChar *>(start),
                                                QByteArrayView(reinterpret_cast<const char *>(p), bytes));
            units = end - reinterpret_cast<QChar *>(start);
        }
        start[units] = u'\0';
        m_next += units + 1;
        m_free -= units + 1;
        // The text takes one of the references to the block taken ahead.
        --m_refs;
        return QString(QString::DataPointer(m_block.data_ptr().d_ptr(), start, units));
    }

    TextBlocks() = default;
    TextBlocks(const TextBlocks &) = delete;
    TextBlocks &operator=(const TextBlocks &) = delete;
    ~TextBlocks() { releaseRefs(); }

private:
    // A text takes at least two units (a character and its terminator): a block holds at most
    // half as many texts as units, and takes that many references to itself at once rather
    // than one (an atomic operation) per text.
    static constexpr int RefsPerBlock = int(BlockUnits / 2);

    void renew()
    {
        releaseRefs();
        m_block = QString(BlockUnits, Qt::Uninitialized);
        // The only call that may write through the block's own string: it has no other
        // reference yet. Later texts are written through m_next into room no text views.
        m_next = reinterpret_cast<char16_t *>(m_block.data());
        m_free = BlockUnits;
        m_block.data_ptr().d_ptr()->ref_.fetchAndAddOrdered(RefsPerBlock);
        m_refs = RefsPerBlock;
    }

    // Gives back the references no text took (the block's own string keeps it alive meanwhile).
    void releaseRefs()
    {
        if (m_refs > 0)
            m_block.data_ptr().d_ptr()->ref_.fetchAndSubOrdered(m_refs);
        m_refs = 0;
    }

    QString m_block;
    char16_t *m_next = nullptr;
    qsizetype m_free = 0;
    int m_refs = 0;
};

} // namespace

namespace detail {

QString rowText(const unsigned char *text, int size)
{
    // In the static TLS block (a few words): reached at a fixed offset from the thread pointer
    // rather than through a lookup call on every text.
    [[gnu::tls_model("initial-exec")]] thread_local TextBlocks blocks;
    return blocks.text(text, size);
}

QString quoteIdent(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool functionError(const QString &message, EngineError *e)
{
    if (!message.startsWith(QLatin1String("lx_error:")))
        return false;
    const qsizetype colon = message.indexOf(QLatin1Char(':'), 9);
    bool ok = false;
    const int number = message.mid(9, colon - 9).toInt(&ok);
    if (colon <= 0 || !ok)
        return false;
    e->Number = number;
    e->Description = message.mid(colon + 1);
    return true;
}

Variant bytesVariant(const void *data, int size)
{
    Variant v = Variant::array(vbByte, {Array::Bounds{0, size - 1}});
    Array *a = v.arrayValue();
    const auto *p = static_cast<const unsigned char *>(data);
    for (int i = 0; i < size; ++i)
        a->setFlat(static_cast<std::size_t>(i), Variant(static_cast<std::uint8_t>(p[i])));
    return v;
}

// The serial of a stored date text "yyyy-mm-dd[ hh:nn:ss]" read from its UTF-8 bytes, with the
// same rules and result as parseIsoDateText (a text of that form is all ASCII) and date::serial.
bool parseIsoDateBytes(const unsigned char *text, int size, double *serial)
{
    if (!text || (size != 10 && size != 19))
        return false;
    // The text is read as three 64-bit words over the full form's pattern (a date alone keeps
    // the pattern's time, 00:00:00), each word straight from the text's bytes: no byte beyond
    // the text is read. XOR with the pattern leaves a zero where a separator is right and each
    // digit's value where a digit is: a byte gives 0-9 exactly when it is '0'-'9'. A byte above
    // 9 is caught by adding 0x76, which sets its high bit (bytes with the high bit already set are
    // caught by it; no addition carries into the next byte).
    auto load = [&](int at) {
        std::uint64_t w;
        std::memcpy(&w, text + at, 8);
        if constexpr (std::endian::native == std::endian::big)
            w = __builtin_bswap64(w);
        return w;
    };
    // Eight characters as the little-endian word they are in memory.
    auto word8 = [](const char *c) {
        std::uint64_t w = 0;
        for (int i = 7; i >= 0; --i)
            w = w << 8 | static_cast<unsigned char>(c[i]);
        return w;
    };
    constexpr std::uint64_t Pattern0 = word8("0000-00-"), Pattern1 = word8("00 00:00"), Pattern2 = word8(":0000000");
    std::uint64_t w0 = load(0), w1 = 0, w2 = 0;
    if (size == 19) {
        w1 = load(8);
        w2 = (load(11) >> 40) | (Pattern2 & ~std::uint64_t{0xffffff});
    } else {
        w1 = (load(2) >> 48) | (Pattern1 & ~std::uint64_t{0xffff});
        w2 = Pattern2;
    }
    w0 ^= Pattern0;
    w1 ^= Pattern1;
    w2 ^= Pattern2;
    constexpr std::uint64_t High = 0x8080808080808080u, Above9 = 0x7676767676767676u;
    auto notDigits = [&](std::uint64_t w) { return (w | (w + Above9)) & High; };
    // The separators' bytes: 4 and 7 of the first word, 10 and 13 (2 and 5) of the second, 16
    // (0) of the third.
    const std::uint64_t bad = notDigits(w0) | notDigits(w1) | notDigits(w2) | (w0 & 0xff0000ff00000000u)
        | (w1 & 0x0000ff0000ff0000u) | (w2 & 0xffu);
    if (bad)
        return false;
    auto digit = [&](int at) {
        const std::uint64_t w = at < 8 ? w0 : at < 16 ? w1 : w2;
        return static_cast<unsigned>((w >> (8 * (at % 8))) & 0xff);
    };
    const unsigned year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    const unsigned month = digit(5) * 10 + digit(6), day = digit(8) * 10 + digit(9);
    const unsigned hour = digit(11) * 10 + digit(12), minute = digit(14) * 10 + digit(15), second = digit(17) * 10 + digit(18);
    static constexpr unsigned monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 100 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > monthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    // Days from 30 December 1899 (days_from_civil of H. Hinnant, shifted to that epoch); the
    // years 100-9999 all lie within the serial range. Before the epoch the time of day is a
    // positive fraction below the (negative) day, as date::serial writes it.
    const unsigned y = year - (month <= 2 ? 1 : 0);
    const unsigned era = y / 400;
    const unsigned yoe = y - era * 400;
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr long long EpochFromCivil = 693899;  // 30 December 1899, counted from 1 March of year 0
    const long long days = static_cast<long long>(era) * 146097 + doe - EpochFromCivil;
    const double fraction = static_cast<double>(hour * 3600 + minute * 60 + second) / 86400.0;
    *serial = days < 0 ? static_cast<double>(days) - fraction : static_cast<double>(days) + fraction;
    return true;
}

} // namespace detail

namespace {

// The general conversions of appendColumn: the stored value raw (of SQLite storage class
// storage) to the field's kind, or raw itself when it does not fit.
Variant convertColumn(Variant raw, sqlite3_value *value, int storage, int fieldType)
{
    try {
        switch (fieldType) {
        case dbBoolean:
            return Variant(raw.isString() ? raw.toBool() : raw.toDouble() != 0);
        case dbByte: return raw.convertTo(vbByte);
        case dbInteger: return raw.convertTo(vbInteger);
        case dbLong: return raw.convertTo(vbLong);
        case dbCurrency:
            if (raw.isString()) {
                if (auto d = Decimal::parse(raw.toString()))
                    return Variant(Variant(*d).toCurrency());
            }
            return raw.convertTo(vbCurrency);
        case dbSingle: return raw.convertTo(vbSingle);
        case dbDouble: return raw.convertTo(vbDouble);
        case dbDate: {
            double serial = 0;
            if (raw.isString() && parseIsoDateText(raw.toString(), &serial))
                return Variant::date(serial);
            return Variant::date(raw.toDate());
        }
        case dbText:
        case dbMemo:
        case dbChar:
            if (storage == SQLITE_FLOAT) {
                return Variant(QString::fromStdString(cnum::toText(sqlite3_value_double(value), 'g', 15)));
            }
            if (storage == SQLITE_TEXT)
                return raw;  // already read as text
            return Variant(rowText(sqlite3_value_text(value), sqlite3_value_bytes(value)));
        case dbLongBinary:
            return bytesVariant(sqlite3_value_blob(value), sqlite3_value_bytes(value));
        default: {
            // A computed column: stored dates come back as dates.
            double serial = 0;
            if (raw.isString() && parseIsoDateText(raw.toString(), &serial))
                return Variant::date(serial);
            return raw;
        }
        }
    } catch (const Error &) {
        return raw;
    }
}

// Appends a column value of the current statement row as a variant of the field's kind. A stored
// value that does not fit the kind comes back as it is stored rather than failing the read. The
// value is read through the column's sqlite3_value (the connections are single-threaded), which
// spares the per-call statement checks of the sqlite3_column_ accessors. The usual pairs of
// stored and declared kinds are answered here, the variant made in place; the others go through
// convertColumn, with the same results. It is inlined into the row loops: for a plain cell the
// call cost as much as the cell's own work.
[[gnu::always_inline]] inline void appendColumn(std::vector<Variant> &out, sqlite3_stmt *stmt, int col, int fieldType)
{
    sqlite3_value *value = sqlite3_column_value(stmt, col);
    const int storage = sqlite3_value_type(value);
    switch (storage) {
    case SQLITE_NULL:
        out.emplace_back(Variant::NullValue{});
        return;
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_value_int64(value);
        const bool fits = i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max();
        if (fieldType == dbBoolean)
            out.emplace_back(i != 0);
        else if (fieldType == dbDouble)
            out.emplace_back(static_cast<double>(i));
        else if (fits && (fieldType == dbLong || fieldType == 0))
            out.emplace_back(static_cast<std::int32_t>(i));
        else
            out.push_back(convertColumn(fits ? Variant(static_cast<std::int32_t>(i)) : Variant(static_cast<double>(i)), value, storage, fieldType));
        return;
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(value);
        if (fieldType == dbDouble || fieldType == 0) {
            out.emplace_back(d);
            return;
        }
        if (fieldType == dbCurrency) {
            // As CCur: to four decimals, half to even; out of range it stays a double.
            const double scaled = std::nearbyint(d * 10000.0);
            constexpr double TwoPow63 = 9223372036854775808.0;
            if (std::isfinite(scaled) && scaled < TwoPow63 && scaled >= -TwoPow63) {
                out.emplace_back(Currency{static_cast<std::int64_t>(scaled)});
                return;
            }
        }
        out.push_back(convertColumn(Variant(d), value, storage, fieldType));
        return;
    }
    case SQLITE_BLOB:
        out.push_back(bytesVariant(sqlite3_value_blob(value), sqlite3_value_bytes(value)));
        return;
    default: {
        const unsigned char *text = sqlite3_value_text(value);
        const int size = sqlite3_value_bytes(value);
        if (fieldType == dbDate || fieldType == 0) {
            double serial = 0;
            if (parseIsoDateBytes(text, size, &serial)) {
                out.emplace_back(Variant::DateValue{serial});
                return;
            }
        }
        if (fieldType == dbText || fieldType == dbMemo || fieldType == dbChar || fieldType == 0)
            out.emplace_back(rowText(text, size));
        else
            out.push_back(convertColumn(Variant(rowText(text, size)), value, storage, fieldType));
        return;
    }
    }
}

int typeOfStorage(int storage, const Variant &value)
{
    switch (storage) {
    case SQLITE_INTEGER: return value.type() == vbDouble ? dbDouble : dbLong;
    case SQLITE_FLOAT: return dbDouble;
    case SQLITE_BLOB: return dbLongBinary;
    case SQLITE_TEXT: return value.isDate() ? dbDate : dbText;
    default: return 0;
    }
}

} // namespace

// The settings of every connection: extended result codes, the busy timeout, double-quoted
// texts as names only (an unknown "name" is an error, never the text "name"), and the size
// limit of texts and blobs.
static void configure(sqlite3 *db)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, Engine::instance().busyTimeout());
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, MaxTextBytes);
}

// The password check of a database: when the file holds a password, the given one must derive
// the same key. It fails closed: a check that cannot run refuses the opening.
static void checkPassword(sqlite3 *db, const QString &path, const QString &password)
{
    Engine &engine = Engine::instance();
    auto refuse = [&](const QString &why) {
        engine.fail(dberr::BadPassword, QStringLiteral("Password non valida per il database '%1'%2.").arg(path, why), SrcWorkspace);
    };
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'lx_security'", -1, &stmt,
                                nullptr);
    int tables = -1;
    if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        tables = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    if (tables < 0)
        refuse(QStringLiteral(": impossibile verificarla (%1)").arg(sqliteMessage(db)));
    if (tables == 0)
        return;  // no password
    stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT salt, hash, iterations FROM lx_security WHERE name = 'password'", -1, &stmt, nullptr);
    bool ok = false;
    QString why;
    if (rc != SQLITE_OK) {
        why = QStringLiteral(": impossibile verificarla (%1)").arg(sqliteMessage(db));
    } else if ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QByteArray salt(static_cast<const char *>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
        const QByteArray hash(static_cast<const char *>(sqlite3_column_blob(stmt, 1)), sqlite3_column_bytes(stmt, 1));
        const int iterations = sqlite3_column_int(stmt, 2);
        ok = !password.isEmpty() && iterations > 0 && iterations <= 10'000'000 && !salt.isEmpty() && hash.size() == 32
            && constantTimeEqual(deriveKey(password, salt, iterations), hash);
    } else if (rc != SQLITE_DONE) {
        why = QStringLiteral(": impossibile verificarla (%1)").arg(sqliteMessage(db));
    }
    sqlite3_finalize(stmt);
    if (!ok)
        refuse(why);
}

// --- connect texts ---------------------------------------------------------------------------

QList<QPair<QString, QString>> parseConnect(const QString &connect)
{
    QList<QPair<QString, QString>> out;
    qsizetype i = 0;
    const qsizetype n = connect.size();
    while (i < n) {
        while (i < n && (connect.at(i) == QLatin1Char(';') || connect.at(i).isSpace()))
            ++i;
        if (i >= n)
            break;
        qsizetype eq = i;
        while (eq < n && connect.at(eq) != QLatin1Char('=') && connect.at(eq) != QLatin1Char(';'))
            ++eq;
        const QString key = connect.mid(i, eq - i).trimmed().toUpper();
        if (eq >= n || connect.at(eq) == QLatin1Char(';')) {
            // A bare word: the connection kind ("ODBC", "MS Access").
            out.append({key, QString()});
            i = eq;
            continue;
        }
        i = eq + 1;
        QString value;
        if (i < n && connect.at(i) == QLatin1Char('{')) {
            ++i;
            while (i < n) {
                if (connect.at(i) == QLatin1Char('}')) {
                    if (i + 1 < n && connect.at(i + 1) == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += connect.at(i++);
            }
        } else {
            const qsizetype end = connect.indexOf(QLatin1Char(';'), i);
            value = connect.mid(i, (end < 0 ? n : end) - i);
            i = end < 0 ? n : end;
        }
        out.append({key, value});
    }
    return out;
}

QString connectAttribute(const QString &key, const QString &value)
{
    const bool brace = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) || value.contains(QLatin1Char('}'))
        || value.contains(QLatin1Char('=')) || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!brace)
        return key + QLatin1Char('=') + value + QLatin1Char(';');
    QString v = value;
    v.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return key + QStringLiteral("={") + v + QStringLiteral("};");
}

// --- Engine ----------------------------------------------------------------------------------

Engine::Engine()
{
    m_workspaces.push_back(std::shared_ptr<Workspace>(new Workspace(QStringLiteral("#Default Workspace#"),
                                                                    QStringLiteral("admin"), dbUseJet)));
}

Engine &Engine::instance()
{
    static Engine engine;
    return engine;
}

void Engine::fail(int number, const QString &description, const QString &source)
{
    m_errors = {EngineError{number, source, description}};
    throw Error(number, description, source);
}

std::shared_ptr<Workspace> Engine::Workspaces(const Variant &indexOrName) const
{
    if (indexOrName.isString()) {
        const QString name = indexOrName.toString();
        for (const auto &ws : m_workspaces)
            if (ws->Name().compare(name, Qt::CaseInsensitive) == 0)
                return ws;
    } else {
        const int index = indexOrName.toLong();
        if (index >= 0 && index < WorkspaceCount())
            return m_workspaces[static_cast<std::size_t>(index)];
    }
    const_cast<Engine *>(this)->fail(dberr::ItemNotFound, QStringLiteral("Elemento non trovato in questo insieme (area di lavoro %1).").arg(indexOrName.isString() ? indexOrName.toString() : QString::number(indexOrName.toLong())), SrcEngine);
}

void Engine::AppendWorkspace(const std::shared_ptr<Workspace> &ws)
{
    if (!ws)
        raise(err::InvalidCall);
    for (const auto &w : m_workspaces)
        if (w == ws || w->Name().compare(ws->Name(), Qt::CaseInsensitive) == 0)
            fail(dberr::AlreadyExists, QStringLiteral("Impossibile aggiungere. Un oggetto con nome '%1' è già presente nell'insieme.").arg(ws->Name()), SrcEngine);
    m_workspaces.push_back(ws);
}

std::shared_ptr<Workspace> Engine::CreateWorkspace(const QString &name, const QString &user, const QString &password, int type)
{
    Q_UNUSED(password);
    if (type != dbUseODBC && type != dbUseJet)
        fail(3001, QStringLiteral("Argomento non valido: tipo di area di lavoro %1.").arg(type), SrcEngine);
    return std::shared_ptr<Workspace>(new Workspace(name, user, type));
}

void Engine::removeWorkspace(const Workspace *ws)
{
    for (auto it = m_workspaces.begin(); it != m_workspaces.end(); ++it) {
        if (it->get() == ws) {
            m_workspaces.erase(it);
            return;
        }
    }
}

// --- Workspace -------------------------------------------------------------------------------

void Workspace::track(const std::shared_ptr<Database> &db)
{
    std::erase_if(m_databases, [](const std::weak_ptr<Database> &w) { return w.expired(); });
    m_databases.push_back(db);
}

std::shared_ptr<Database> Workspace::open(const QString &file, bool exclusive, bool readOnly, const QString &password,
                                          bool connection)
{
    Engine &engine = Engine::instance();
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists() || info.isDir())
        engine.fail(dberr::FileNotFound, QStringLiteral("Impossibile trovare il file '%1'.").arg(file), SrcWorkspace);
    const QString path = info.absoluteFilePath();
    sqlite3 *raw = nullptr;
    // An exclusive lock needs a writable handle: an exclusive read-only opening takes the lock
    // and then refuses writes with query_only.
    const int flags = (readOnly && !exclusive ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString detail = sqliteMessage(raw);
        sqlite3_close_v2(raw);
        engine.fail(3051, QStringLiteral("Impossibile aprire il file '%1' (%2).").arg(path, detail), SrcWorkspace);
    }
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> guard(raw, sqlite3_close_v2);
    configure(raw);

    auto run = [&](const char *sql) { return sqlite3_exec(raw, sql, nullptr, nullptr, nullptr); };
    if (exclusive) {
        run("PRAGMA locking_mode=EXCLUSIVE");
        // Taking the lock once keeps it for as long as the connection lives.
        // A file that cannot be written (SQLite fell back to read-only) can hold a shared lock only.
        rc = sqlite3_db_readonly(raw, "main") == 1 ? run("SELECT count(*) FROM sqlite_master")
                                                   : run("BEGIN EXCLUSIVE; COMMIT");
    } else {
        rc = run("SELECT count(*) FROM sqlite_master");
    }
    // The busy timeout has waited for other users' writes to end: a lock still held is an
    // exclusive user's.
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
        engine.fail(dberr::FileInUse, QStringLiteral("Impossibile usare '%1'; file già in uso.").arg(path), SrcWorkspace);
    if (rc != SQLITE_OK) {
        const EngineError e = mapError(rc, raw, QString());
        engine.fail(e.Number == dberr::NotADatabase ? e.Number : dberr::NotADatabase,
                    QStringLiteral("Formato di database '%1' non riconosciuto (%2).").arg(path, sqliteMessage(raw)), SrcWorkspace);
    }
    checkPassword(raw, path, password);

    if (readOnly && exclusive && run("PRAGMA query_only = 1") != SQLITE_OK)
        engine.fail(dberr::ReadOnly, QStringLiteral("Impossibile aprire '%1' in sola lettura (%2).").arg(path, sqliteMessage(raw)), SrcWorkspace);
    if (!registerJetFunctions(raw))
        engine.fail(3146, QStringLiteral("Impossibile registrare le funzioni SQL (%1).").arg(sqliteMessage(raw)), SrcWorkspace);
    const bool ro = readOnly || sqlite3_db_readonly(raw, "main") == 1;
    auto db = std::shared_ptr<Database>(new Database(guard.release(), path, ro, connection));
    track(db);
    return db;
}

std::shared_ptr<Database> Workspace::OpenDatabase(const QString &file, bool exclusive, bool readOnly, const QString &connect)
{
    QString password;
    for (const auto &[key, value] : parseConnect(connect))
        if (key == QLatin1String("PWD"))
            password = value;
    return open(file, exclusive, readOnly, password, false);
}

std::shared_ptr<Database> Workspace::OpenConnection(const QString &name, int options, bool readOnly, const QString &connect)
{
    Q_UNUSED(name);
    Q_UNUSED(options);
    Engine &engine = Engine::instance();
    if (m_type != dbUseODBC)
        engine.fail(dberr::NotSupported, QStringLiteral("Operazione non supportata per questo tipo di oggetto: OpenConnection in un'area di lavoro Jet."), SrcWorkspace);
    QString driver, file, password;
    bool odbc = false;
    for (const auto &[key, value] : parseConnect(connect)) {
        if (key == QLatin1String("ODBC") && value.isEmpty())
            odbc = true;
        else if (key == QLatin1String("DRIVER"))
            driver = value;
        else if (key == QLatin1String("DBQ"))
            file = value;
        else if (key == QLatin1String("PWD"))
            password = value;
        else if (key == QLatin1String("DSN"))
            engine.fail(dberr::OdbcFailed, QStringLiteral("Errore di connessione ODBC: origini dati (DSN) non supportate."), SrcWorkspace);
    }
    Q_UNUSED(odbc);
    static const QRegularExpression server(QStringLiteral(R"(^PostgreSQL( (Unicode|ANSI))?$)"), QRegularExpression::CaseInsensitiveOption);
    if (server.match(driver.trimmed()).hasMatch())
        return openServer(parseConnect(connect), readOnly);
    static const QRegularExpression known(QStringLiteral(R"(^(Microsoft Access Driver \(\*\.mdb(, \*\.accdb)?\)|Lx SQLite|SQLite3 ODBC Driver)$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!known.match(driver.trimmed()).hasMatch())
        engine.fail(dberr::OdbcFailed, QStringLiteral("Errore di connessione ODBC: driver '%1' sconosciuto.").arg(driver), SrcWorkspace);
    if (file.isEmpty())
        engine.fail(dberr::OdbcFailed, QStringLiteral("Errore di connessione ODBC: manca il file del database (DBQ)."), SrcWorkspace);
    return open(file, false, readOnly, password, true);
}

std::shared_ptr<Database> Workspace::CreateDatabase(const QString &file, const QString &password)
{
    Engine &engine = Engine::instance();
    const QFileInfo info(file);
    const QString path = info.absoluteFilePath();
    // The file is made here, exclusively: a file that exists (or a link where the name is) is
    // never opened, written or removed.
    {
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                engine.fail(dberr::DatabaseExists, QStringLiteral("Il database '%1' esiste già.").arg(file), SrcWorkspace);
            engine.fail(3044, QStringLiteral("Percorso non valido per il database '%1' (%2).").arg(path, created.errorString()), SrcWorkspace);
        }
    }
    auto discard = [&](const QString &detail) {
        QFile::remove(path);
        engine.fail(3044, QStringLiteral("Impossibile creare il database '%1' (%2).").arg(path, detail), SrcWorkspace);
    };
    sqlite3 *raw = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> guard(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) {
        const QString detail = sqliteMessage(raw);
        guard.reset();
        discard(detail);
    }
    sqlite3_extended_result_codes(raw, 1);
    // Writing the header makes the file a database at once.
    rc = sqlite3_exec(raw, "PRAGMA application_id = 1280835585", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !password.isEmpty()) {
        QByteArray salt(16, '\0');
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
        const QByteArray hash = deriveKey(password, salt, Pbkdf2Iterations);
        rc = sqlite3_exec(raw, "CREATE TABLE lx_security (name TEXT PRIMARY KEY, salt BLOB, hash BLOB, iterations INTEGER)",
                          nullptr, nullptr, nullptr);
        sqlite3_stmt *stmt = nullptr;
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(raw, "INSERT INTO lx_security VALUES ('password', ?, ?, ?)", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_blob(stmt, 1, salt.constData(), static_cast<int>(salt.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(stmt, 2, hash.constData(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(stmt, 3, Pbkdf2Iterations);
            rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(raw);
        }
        sqlite3_finalize(stmt);
    }
    if (rc != SQLITE_OK) {
        const QString detail = sqliteMessage(raw);
        guard.reset();
        discard(detail);
    }
    guard.reset();
    return open(path, false, false, password, false);
}

void Workspace::BeginTrans()
{
    for (const auto &w : m_databases)
        if (auto db = w.lock(); db && db->isOpen())
            db->begin();
}

void Workspace::CommitTrans()
{
    for (const auto &w : m_databases)
        if (auto db = w.lock(); db && db->isOpen())
            db->commit();
}

void Workspace::Rollback()
{
    for (const auto &w : m_databases)
        if (auto db = w.lock(); db && db->isOpen())
            db->rollback();
}

void Workspace::Close()
{
    for (const auto &w : m_databases)
        if (auto db = w.lock())
            db->Close();
    m_databases.clear();
    // The default workspace stays; others leave the engine's collection.
    if (Engine::instance().WorkspaceCount() > 0 && Engine::instance().Workspaces(Variant(std::int32_t{0})).get() != this)
        Engine::instance().removeWorkspace(this);
}

// --- Database --------------------------------------------------------------------------------

Database::Database(sqlite3 *db, QString name, bool readOnly, bool connection)
    : m_db(db)
    , m_name(std::move(name))
    , m_readOnly(readOnly)
    , m_connection(connection)
{
}

Database::~Database()
{
    Close();
}

void Database::Close()
{
    if (m_pg) {
        // Ending the connection ends (rolls back) a transaction left open.
        PQfinish(m_pg);
        m_pg = nullptr;
        m_transDepth = 0;
        m_catalog.reset();
        return;
    }
    if (!m_db)
        return;
    if (m_transDepth > 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_transDepth = 0;
    // Statements still open in recordsets keep the connection until they are finalised.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void Database::checkOpen() const
{
    if (!m_db && !m_pg)
        Engine::instance().fail(dberr::ObjectClosed, QStringLiteral("Oggetto non valido o non più impostato: il database '%1' è chiuso.").arg(m_name), SrcDatabase);
}

sqlite3_stmt *Database::prepare(const QString &jetSql, const QString &source)
{
    checkOpen();
    QString sql;
    try {
        sql = translateJet(jetSql);
    } catch (const Error &e) {
        Engine::instance().fail(e.Number(), e.Description(), source);
    }
    if (sql.isEmpty())
        Engine::instance().fail(3129, QStringLiteral("Istruzione SQL non valida: testo vuoto."), source);
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        failSqlite(rc, m_db, jetSql, source);
    }
    if (tail) {
        const QString rest = QString::fromUtf8(tail).trimmed();
        if (!rest.isEmpty() && rest != QLatin1String(";")) {
            sqlite3_finalize(stmt);
            Engine::instance().fail(3142, QStringLiteral("Caratteri trovati dopo la fine dell'istruzione SQL."), source);
        }
    }
    if (!stmt)
        Engine::instance().fail(3129, QStringLiteral("Istruzione SQL non valida."), source);
    return stmt;
}

void Database::exec(const QString &sqliteSql, const QString &source)
{
    if (m_pg) {
        serverExec(sqliteSql, source);
        return;
    }
    checkOpen();
    char *msg = nullptr;
    const int rc = sqlite3_exec(m_db, sqliteSql.toUtf8().constData(), nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (rc != SQLITE_OK)
        failSqlite(sqlite3_extended_errcode(m_db), m_db, sqliteSql, source);
}

std::shared_ptr<Recordset> Database::OpenRecordset(const QString &source, int type)
{
    checkOpen();
    if (type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot && type != dbOpenForwardOnly)
        Engine::instance().fail(3001, QStringLiteral("Argomento non valido: tipo di recordset %1.").arg(type), SrcDatabase);
    QString sql = source;
    if (isTableName(source))
        sql = QStringLiteral("SELECT * FROM ") + bracketName(source);
    else if (type == dbOpenTable)
        Engine::instance().fail(dberr::InvalidOperation, QStringLiteral("Operazione non valida: un recordset di tipo tabella richiede il nome di una tabella."), SrcDatabase);
    return std::shared_ptr<Recordset>(new Recordset(shared_from_this(), sql, type));
}

void Database::Execute(const QString &sql)
{
    if (transactionLost())
        Engine::instance().fail(3034, QStringLiteral("La transazione è stata annullata dopo un errore: "
                                                     "annullarla (Rollback) prima di scrivere ancora."),
                                SrcDatabase);
    if (m_pg) {
        PGresult *res = serverRun(sql, SrcDatabase, false);
        const StatementKind kind = statementKind(sql);
        const bool dml = kind == StatementKind::Insert || kind == StatementKind::Update || kind == StatementKind::Delete;
        m_affected = dml ? QByteArray(PQcmdTuples(res)).toInt() : 0;
        PQclear(res);
        return;
    }
    sqlite3_stmt *stmt = prepare(sql, SrcDatabase);
    if (sqlite3_column_count(stmt) > 0) {
        sqlite3_finalize(stmt);
        Engine::instance().fail(3065, QStringLiteral("Impossibile eseguire una query di selezione."), SrcDatabase);
    }
    int rc;
    do {
        rc = sqlite3_step(stmt);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
        const int ext = sqlite3_extended_errcode(m_db);
        sqlite3_finalize(stmt);
        failSqlite(ext, m_db, sql, SrcDatabase);
    }
    sqlite3_finalize(stmt);
    // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE across other
    // statements: DDL changes no rows.
    const StatementKind kind = statementKind(sql);
    if (kind == StatementKind::Create || kind == StatementKind::Alter)
        ensureYesNoRules();
    const bool dml = kind == StatementKind::Insert || kind == StatementKind::Update || kind == StatementKind::Delete;
    m_affected = dml ? sqlite3_changes(m_db) : 0;
}

QStringList Database::firstColumn(const char *sql) const
{
    checkOpen();
    QStringList values;
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            values << cText(sqlite3_column_text(stmt, 0), sqlite3_column_bytes(stmt, 0));
    }
    const int ext = sqlite3_extended_errcode(m_db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        failSqlite(ext, m_db, QString::fromUtf8(sql), SrcDatabase);
    return values;
}

QStringList Database::tableNames() const
{
    if (m_pg) {
        // Other users create and drop tables: the list is read afresh.
        auto *self = const_cast<Database *>(this);
        self->m_catalog.reset();
        return self->catalog().names;
    }
    return firstColumn("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                       "AND name NOT LIKE 'lx\\_%' ESCAPE '\\' ORDER BY name");
}

std::shared_ptr<TableDef> Database::TableDefs(const QString &name)
{
    for (const QString &t : tableNames())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return std::shared_ptr<TableDef>(new TableDef(shared_from_this(), t));
    Engine::instance().fail(dberr::ItemNotFound, QStringLiteral("Elemento non trovato in questo insieme: tabella '%1'.").arg(name), SrcDatabase);
}

// After some failures (a disk error, a full disk, an interrupted statement) SQLite rolls the
// whole transaction back by itself. The depth then no longer holds: begin starts afresh,
// rollback has nothing left to undo, and commit fails, for nothing it would commit is there.
// The loss is kept until the caller rolls back or begins again: a statement the caller still
// means as part of the transaction must not run on its own.
bool Database::transactionLost()
{
    // On a server a statement fails under its own savepoint; the transaction is lost only with
    // the connection, and then commit fails on its own.
    if (m_pg)
        return false;
    if (m_transDepth > 0 && m_db && sqlite3_get_autocommit(m_db)) {
        m_transDepth = 0;
        m_lost = true;
    }
    return m_lost;
}

void Database::begin()
{
    (void)transactionLost();
    m_lost = false;
    exec(m_transDepth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT lx_%1").arg(m_transDepth), SrcWorkspace);
    ++m_transDepth;
}

// The depth changes only once the statement succeeded: a COMMIT refused while another user
// reads leaves the transaction open, to be committed again or rolled back.
void Database::commit()
{
    if (transactionLost()) {
        m_lost = false;
        Engine::instance().fail(3034, QStringLiteral("La transazione è stata annullata dopo un errore: nulla è stato salvato."),
                                SrcWorkspace);
    }
    if (m_transDepth == 0)
        Engine::instance().fail(3034, QStringLiteral("Commit o rollback senza una transazione avviata con BeginTrans."), SrcWorkspace);
    const int inner = m_transDepth - 1;
    exec(inner == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE lx_%1").arg(inner), SrcWorkspace);
    m_transDepth = inner;
}

void Database::rollback()
{
    if (transactionLost()) {
        m_lost = false;
        return;
    }
    if (m_transDepth == 0)
        Engine::instance().fail(3034, QStringLiteral("Commit o rollback senza una transazione avviata con BeginTrans."), SrcWorkspace);
    const int inner = m_transDepth - 1;
    exec(inner == 0 ? QStringLiteral("ROLLBACK") : QStringLiteral("ROLLBACK TO lx_%1; RELEASE lx_%1").arg(inner), SrcWorkspace);
    m_transDepth = inner;
}

// A Yes/No column keeps Jet's two values: 0 and -1 (True). Any other value written to it is
// stored as -1, so that "= True", "= -1" and "<> 0" find the same rows.
void Database::ensureYesNoRules()
{
    // A server's Yes/No domain keeps the values as written.
    if (m_pg)
        return;
    const QStringList tables = firstColumn("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                           "AND name NOT LIKE 'lx\\_%' ESCAPE '\\' AND sql NOT LIKE '%WITHOUT ROWID%'");
    for (const QString &table : tables) {
        const TableDef def(shared_from_this(), table);
        for (const auto &field : def.fields()) {
            if (field->Type() != dbBoolean)
                continue;
            const QString t = quoteIdent(table), c = quoteIdent(field->Name());
            const QString tag = QString(table + QLatin1Char('_') + field->Name()).replace(QLatin1Char('"'), QLatin1Char('_'));
            const QString when = QStringLiteral("WHEN NEW.%1 IS NOT NULL AND NEW.%1 NOT IN (0, -1) BEGIN UPDATE %2 SET %1 = -1 WHERE rowid = NEW.rowid; END").arg(c, t);
            exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 ").arg(quoteIdent(QStringLiteral("lx_yn_ins_") + tag), t) + when,
                 SrcTableDef);
            exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON %3 ").arg(quoteIdent(QStringLiteral("lx_yn_upd_") + tag), c, t) + when,
                 SrcTableDef);
        }
    }
}

// --- TableDef --------------------------------------------------------------------------------

std::shared_ptr<FieldDef> TableDef::CreateField(const QString &name, int type, int size) const
{
    if (name.trimmed().isEmpty())
        Engine::instance().fail(3264, QStringLiteral("Nessun campo definito: nome mancante."), SrcTableDef);
    try {
        (void)sqliteColumnType(type, size);  // rejects unknown type codes now
    } catch (const Error &e) {
        Engine::instance().fail(e.Number(), e.Description(), SrcTableDef);
    }
    return std::make_shared<FieldDef>(name, type, size);
}

std::vector<std::shared_ptr<FieldDef>> TableDef::fields() const
{
    m_db->checkOpen();
    if (m_db->isServer())
        return serverFields();
    std::vector<std::shared_ptr<FieldDef>> out;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(m_name)).toUtf8();
    int rc = sqlite3_prepare_v2(m_db->m_db, sql.constData(), -1, &stmt, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(stmt)) != SQLITE_ROW)
            break;
        const QString name = cText(sqlite3_column_text(stmt, 1), sqlite3_column_bytes(stmt, 1));
        const QString decl = cText(sqlite3_column_text(stmt, 2), sqlite3_column_bytes(stmt, 2));
        static const QRegularExpression sizeRe(QStringLiteral(R"(\(\s*(\d+))"));
        const auto m = sizeRe.match(decl);
        auto f = std::make_shared<FieldDef>(name, fieldTypeFromDeclared(decl), m.hasMatch() ? m.captured(1).toInt() : 0);
        f->Required = sqlite3_column_int(stmt, 3) != 0;
        out.push_back(f);
    }
    const int ext = sqlite3_extended_errcode(m_db->m_db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        failSqlite(ext, m_db->m_db, QString::fromUtf8(sql), SrcTableDef);
    return out;
}

int TableDef::FieldCount() const
{
    return static_cast<int>(fields().size());
}

std::shared_ptr<FieldDef> TableDef::Field(const Variant &indexOrName) const
{
    const auto all = fields();
    if (indexOrName.isString()) {
        for (const auto &f : all)
            if (f->Name().compare(indexOrName.toString(), Qt::CaseInsensitive) == 0)
                return f;
    } else if (!indexOrName.isNull() && !indexOrName.isEmpty()) {
        const int i = indexOrName.toLong();
        if (i >= 0 && i < static_cast<int>(all.size()))
            return all[static_cast<std::size_t>(i)];
    }
    Engine::instance().fail(dberr::ItemNotFound, QStringLiteral("Elemento non trovato in questo insieme: campo '%1' della tabella '%2'.")
                                                     .arg(indexOrName.isNull() ? QString() : indexOrName.toString(), m_name), SrcTableDef);
}

void TableDef::AppendField(const FieldDef &field)
{
    for (const auto &f : fields())
        if (f->Name().compare(field.Name(), Qt::CaseInsensitive) == 0)
            Engine::instance().fail(3191, QStringLiteral("Impossibile definire il campo '%1' più di una volta.").arg(field.Name()), SrcTableDef);
    if (m_db->isServer()) {
        serverAppendField(field);
        return;
    }
    QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(quoteIdent(m_name), quoteIdent(field.Name()),
                                                                       sqliteColumnType(field.Type(), field.Size()));
    if (!field.DefaultValue.isEmpty() && !field.DefaultValue.isNull()) {
        const Variant &d = field.DefaultValue;
        QString literal;
        if (d.isString()) {
            QString s = d.toString();
            // A Jet default is an expression text: a quoted text stays as it is.
            if (s.size() >= 2 && ((s.front() == QLatin1Char('"') && s.back() == QLatin1Char('"')) || (s.front() == QLatin1Char('\'') && s.back() == QLatin1Char('\''))))
                s = s.mid(1, s.size() - 2);
            bool numeric = false;
            QLocale::c().toDouble(s, &numeric);
            literal = numeric && field.Type() != dbText && field.Type() != dbMemo && field.Type() != dbChar
                ? s : QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        } else if (d.isDate()) {
            literal = QLatin1Char('\'') + isoDateText(d.toDate()) + QLatin1Char('\'');
        } else if (d.type() == vbBoolean) {
            literal = d.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        } else {
            literal = QString::fromStdString(cnum::toText(d.toDouble(), 'g', 17));
        }
        sql += QStringLiteral(" DEFAULT ") + literal;
    }
    m_db->exec(sql, SrcTableDef);
    // Required and zero-length rules apply to rows written from now on, as the engine does.
    const QString table = quoteIdent(m_name), col = quoteIdent(field.Name());
    const QString tag = QString(m_name + QLatin1Char('_') + field.Name()).replace(QLatin1Char('"'), QLatin1Char('_'));
    auto trigger = [&](const QString &kind, const QString &when, const QString &message) {
        for (const char *op : {"INSERT", "UPDATE"}) {
            m_db->exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                           .arg(quoteIdent(QStringLiteral("lx_%1_%2_%3").arg(kind, QLatin1String(op), tag)), QLatin1String(op), table,
                                when, QString(message).replace(QLatin1Char('\''), QStringLiteral("''"))),
                       SrcTableDef);
        }
    };
    if (field.Required)
        trigger(QStringLiteral("req"), QStringLiteral("NEW.%1 IS NULL").arg(col), QStringLiteral("lx_required:") + field.Name());
    const bool textual = field.Type() == dbText || field.Type() == dbMemo || field.Type() == dbChar;
    if (textual && !field.AllowZeroLength)
        trigger(QStringLiteral("zl"), QStringLiteral("NEW.%1 = ''").arg(col), QStringLiteral("lx_zerolength:") + field.Name());
    if (field.Type() == dbBoolean)
        m_db->ensureYesNoRules();
}

// --- Recordset -------------------------------------------------------------------------------

Recordset::Recordset(std::shared_ptr<Database> db, const QString &sql, int type)
    : m_db(std::move(db))
    , m_type(type)
    , m_sql(sql)
{
    if (m_db->isServer()) {
        openServer(sql);
        return;
    }
    m_stmt = m_db->prepare(sql, SrcDatabase);
    const int cols = sqlite3_column_count(m_stmt);
    if (cols == 0) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        Engine::instance().fail(dberr::InvalidOperation, QStringLiteral("Operazione non valida: l'istruzione non restituisce record."), SrcDatabase);
    }
    QStringList plain;
    for (int i = 0; i < cols; ++i) {
        plain << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
        m_types.push_back(fieldTypeFromDeclared(QString::fromUtf8(sqlite3_column_decltype(m_stmt, i))));
    }
    // Fields with the same name in a join are told apart by their table: "Tree.Node", "Node.Node".
    // A computed column without a plain name is called Expr1000, Expr1001, ... as Jet does.
    static const QRegularExpression plainName(QStringLiteral(R"(^[^\s()'"*/+\-,&<>=]+$)"));
    const QString translated = QString::fromUtf8(sqlite3_sql(m_stmt));
    // A bracketed alias ("AS [Nome completo]") may hold anything: it is written quoted after AS.
    auto isAlias = [&](const QString &name) {
        const QRegularExpression as(QStringLiteral(R"(\bAS\s+)") + QRegularExpression::escape(quoteIdent(name)),
                                    QRegularExpression::CaseInsensitiveOption);
        return as.match(translated).hasMatch();
    };
    for (int i = 0; i < cols; ++i) {
        QString name = plain.at(i);
        if (!sqlite3_column_origin_name(m_stmt, i) && !plainName.match(name).hasMatch() && !isAlias(name))
            name = QStringLiteral("Expr%1").arg(1000 + i);
        const auto sameName = [&](const QString &other) { return other.compare(name, Qt::CaseInsensitive) == 0; };
        if (std::count_if(plain.cbegin(), plain.cend(), sameName) > 1) {
            if (const char *table = sqlite3_column_table_name(m_stmt, i))
                name = QString::fromUtf8(table) + QLatin1Char('.') + name;
        }
        m_names << name;
    }
    if (type == dbOpenForwardOnly) {
        m_pos = 0;
        fetch();
        return;
    }
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
        std::vector<Variant> row;
        row.reserve(static_cast<std::size_t>(cols));
        for (int i = 0; i < cols; ++i) {
            appendColumn(row, m_stmt, i, m_types[static_cast<std::size_t>(i)]);
            if (m_types[static_cast<std::size_t>(i)] == 0)
                m_types[static_cast<std::size_t>(i)] = typeOfStorage(sqlite3_column_type(m_stmt, i), row.back());
        }
        m_rows.push_back(std::move(row));
    }
    const int ext = sqlite3_extended_errcode(m_db->m_db);
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    if (rc != SQLITE_DONE)
        failSqlite(ext, m_db->m_db, sql, SrcRecordset);
    m_pos = 0;
    m_eof = m_rows.empty();
    m_read = static_cast<int>(m_rows.size());
}

Recordset::~Recordset()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    if (m_res)
        closeServer();
}

bool Recordset::step()
{
    if (m_res)
        return serverStep();
    if (!m_stmt) {
        m_rows.clear();
        m_eof = true;
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_eof = false;
        ++m_read;
        return true;
    }
    m_rows.clear();
    m_eof = true;
    const int ext = sqlite3_extended_errcode(m_db->m_db);
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    if (rc != SQLITE_DONE)
        failSqlite(ext, m_db->m_db, m_sql, SrcRecordset);
    return false;
}

void Recordset::readRow(std::vector<Variant> &cells)
{
    if (m_res) {
        serverRow(cells);
        return;
    }
    const std::size_t cols = m_names.size();
    for (std::size_t i = 0; i < cols; ++i) {
        appendColumn(cells, m_stmt, static_cast<int>(i), m_types[i]);
        if (m_types[i] == 0)
            m_types[i] = typeOfStorage(sqlite3_column_type(m_stmt, static_cast<int>(i)), cells.back());
    }
}

void Recordset::fetch()
{
    if (!step())
        return;
    // The one row of a forward-only recordset is rewritten in place (keeping its room), row
    // after row.
    if (m_rows.size() != 1)
        m_rows.assign(1, {});
    m_rows.front().clear();
    readRow(m_rows.front());
}

void Recordset::checkOpen() const
{
    if (!m_open)
        Engine::instance().fail(dberr::ObjectClosed, QStringLiteral("Oggetto non valido o non più impostato: il recordset è chiuso."), SrcRecordset);
    // Closing a database closes its recordsets.
    if (!m_db->isOpen())
        Engine::instance().fail(dberr::ObjectClosed, QStringLiteral("Oggetto non valido o non più impostato: il database '%1' del recordset è chiuso.").arg(m_db->Name()), SrcRecordset);
}

bool Recordset::Eof() const
{
    checkOpen();
    if (m_type == dbOpenForwardOnly)
        return m_eof;
    return m_rows.empty() || m_pos >= static_cast<int>(m_rows.size());
}

bool Recordset::BOF() const
{
    checkOpen();
    if (m_type == dbOpenForwardOnly)
        return m_eof && m_read == 0;
    return m_rows.empty() || m_pos < 0;
}

void Recordset::MoveNext()
{
    checkOpen();
    if (Eof())
        Engine::instance().fail(dberr::NoCurrentRecord, QStringLiteral("Nessun record corrente."), SrcRecordset);
    if (m_type == dbOpenForwardOnly)
        fetch();
    else
        ++m_pos;
}

void Recordset::MovePrevious()
{
    checkOpen();
    if (m_type == dbOpenForwardOnly)
        Engine::instance().fail(dberr::NotSupported, QStringLiteral("Operazione non supportata per un recordset di tipo forward-only."), SrcRecordset);
    if (BOF())
        Engine::instance().fail(dberr::NoCurrentRecord, QStringLiteral("Nessun record corrente."), SrcRecordset);
    --m_pos;
}

void Recordset::MoveFirst()
{
    checkOpen();
    if (m_type == dbOpenForwardOnly)
        Engine::instance().fail(dberr::NotSupported, QStringLiteral("Operazione non supportata per un recordset di tipo forward-only."), SrcRecordset);
    if (m_rows.empty())
        Engine::instance().fail(dberr::NoCurrentRecord, QStringLiteral("Nessun record corrente."), SrcRecordset);
    m_pos = 0;
}

void Recordset::MoveLast()
{
    checkOpen();
    if (m_type == dbOpenForwardOnly)
        Engine::instance().fail(dberr::NotSupported, QStringLiteral("Operazione non supportata per un recordset di tipo forward-only."), SrcRecordset);
    if (m_rows.empty())
        Engine::instance().fail(dberr::NoCurrentRecord, QStringLiteral("Nessun record corrente."), SrcRecordset);
    m_pos = static_cast<int>(m_rows.size()) - 1;
}

void Recordset::Move(int rows)
{
    checkOpen();
    if (m_type == dbOpenForwardOnly) {
        if (rows < 0)
            Engine::instance().fail(dberr::NotSupported, QStringLiteral("Operazione non supportata per un recordset di tipo forward-only."), SrcRecordset);
        if (Eof())
            Engine::instance().fail(dberr::NoCurrentRecord, QStringLiteral("Nessun record corrente."), SrcRecordset);
        // As on the other types, moving beyond the last row leaves the cursor at EOF.
        for (int i = 0; i < rows && !m_eof; ++i)
            fetch();
        return;
    }
    if (m_rows.empty() || Eof() || BOF())
        Engine::instance().fail(dberr::NoCurrentRecord, QStringLiteral("Nessun record corrente."), SrcRecordset);
    // Moving beyond either end leaves the cursor at BOF or EOF.
    const long long target = static_cast<long long>(m_pos) + rows;
    m_pos = static_cast<int>(std::clamp<long long>(target, -1, static_cast<long long>(m_rows.size())));
}

int Recordset::RecordCount() const
{
    checkOpen();
    return m_type == dbOpenForwardOnly ? m_read : static_cast<int>(m_rows.size());
}

const std::vector<Variant> &Recordset::current() const
{
    checkOpen();
    // Eof and BOF as those calls answer them, without checking the recordset again.
    const bool none = m_type == dbOpenForwardOnly ? m_eof : (m_rows.empty() || m_pos < 0 || m_pos >= static_cast<int>(m_rows.size()));
    if (none)
        Engine::instance().fail(dberr::NoCurrentRecord, QStringLiteral("Nessun record corrente."), SrcRecordset);
    return m_type == dbOpenForwardOnly ? m_rows.front() : m_rows[static_cast<std::size_t>(m_pos)];
}

Variant Recordset::GetRows(int maxRows)
{
    checkOpen();
    if (maxRows < 0)
        Engine::instance().fail(3001, QStringLiteral("Argomento non valido: numero di righe %1.").arg(maxRows), SrcRecordset);
    // The cells in array order (the field varies fastest), handed over to the array.
    const std::size_t fields = m_names.size();
    std::vector<Variant> cells;
    int count = 0;
    if (m_type == dbOpenForwardOnly) {
        if (maxRows > 0 && !Eof()) {
            // The row count is not known beforehand: room is reserved for up to maxRows rows
            // within a bound (untouched room costs address space only), then grows as needed.
            constexpr std::size_t ReserveCells = std::size_t{1} << 20;
            cells.reserve(std::min(static_cast<std::size_t>(maxRows) * fields, std::max(ReserveCells, fields)));
            // The current row is moved, not copied (the next fetch would overwrite it); the
            // rows after it are read straight into the cells, and the row after the last one
            // read becomes the current row, as MoveNext would leave it.
            for (Variant &v : m_rows.front())
                cells.push_back(std::move(v));
            count = 1;
            while (count < maxRows && step()) {
                readRow(cells);
                ++count;
            }
            if (count == maxRows)
                fetch();
            if (cells.capacity() / 2 > cells.size())
                cells.shrink_to_fit();
        }
    } else if (maxRows > 0 && !Eof()) {
        static_cast<void>(current());  // error 3021 before the first row
        const int rows = std::min(maxRows, static_cast<int>(m_rows.size()) - m_pos);
        cells.reserve(static_cast<std::size_t>(rows) * fields);
        for (; count < rows; ++count, ++m_pos) {
            const std::vector<Variant> &row = m_rows[static_cast<std::size_t>(m_pos)];
            cells.insert(cells.end(), row.begin(), row.end());
        }
    }
    return Variant(Array(vbVariant, {Array::Bounds{0, static_cast<int>(fields) - 1}, Array::Bounds{0, count - 1}},
                         std::move(cells)));
}

int Recordset::fieldIndex(const QString &name) const
{
    // A recordset has few fields: a scan beats hashing. Most names are asked as spelled, so
    // the plain comparison (lengths first) comes before the one without regard to case.
    const int n = FieldCount();
    for (int i = 0; i < n; ++i) {
        const QString &f = m_names.at(i);
        if (f.size() == name.size() && f == name) {
            // The first field of that name without regard to case is the one found.
            // (Names of another length never match: case folding here keeps the length.)
            for (int j = 0; j < i; ++j)
                if (m_names.at(j).size() == name.size() && m_names.at(j).compare(name, Qt::CaseInsensitive) == 0)
                    return j;
            return i;
        }
    }
    for (int i = 0; i < n; ++i)
        if (m_names.at(i).size() == name.size() && m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // "Field" also finds "Table.Field" when only one table has it.
    int found = -1;
    for (int i = 0; i < n; ++i) {
        const QString &qualified = m_names.at(i);
        const qsizetype dot = qualified.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && qualified.mid(dot + 1).compare(name, Qt::CaseInsensitive) == 0)
            found = found < 0 ? i : -2;
    }
    return found >= 0 ? found : -1;
}

Field Recordset::Fields(const QString &name) const
{
    checkOpen();
    const int index = fieldIndex(name);
    if (index < 0)
        Engine::instance().fail(dberr::ItemNotFound, QStringLiteral("Elemento non trovato in questo insieme: campo '%1'.").arg(name), SrcRecordset);
    return Field(shared_from_this(), index);
}

Field Recordset::Fields(const Variant &indexOrName) const
{
    checkOpen();
    if (indexOrName.isString())
        return Fields(indexOrName.toString());
    const int index = indexOrName.isNull() || indexOrName.isEmpty() ? -1 : indexOrName.toLong();
    if (index < 0 || index >= FieldCount())
        Engine::instance().fail(dberr::ItemNotFound, QStringLiteral("Elemento non trovato in questo insieme: campo %1.").arg(index), SrcRecordset);
    return Field(shared_from_this(), index);
}

void Recordset::Close()
{
    if (!m_open)
        return;
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    if (m_res)
        closeServer();
    m_rows.clear();
    m_open = false;
}

Variant Field::Value() const
{
    return m_rs->current()[static_cast<std::size_t>(m_index)];
}

QString Field::Name() const
{
    m_rs->checkOpen();
    return m_rs->m_names.at(m_index);
}

int Field::Type() const
{
    m_rs->checkOpen();
    const int t = m_rs->m_types[static_cast<std::size_t>(m_index)];
    return t == 0 ? dbText : t;
}

int Field::Size() const
{
    m_rs->checkOpen();
    switch (Type()) {
    case dbBoolean: return 1;
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: return 4;
    case dbCurrency: return 8;
    case dbSingle: return 4;
    case dbDouble: return 8;
    case dbDate: return 8;
    case dbText:
    case dbChar: return 255;
    default: return 0;
    }
}

} // namespace lx::db
