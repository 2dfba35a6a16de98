// The archive files: folders, table descriptions, filter and order texts, reading and saving.
#include "platform/archive/archivestore_p.h"
#include "platform/core/installpaths_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <sqlite3.h>

#include <array>

namespace lxarc {

namespace {

// Archive numbers 0 to 27, as the hosts address them.
constexpr std::array<const char *, 28> kFileNames = {
    "ditte", "collettori", "bruciatori", "generatori", "compcentrale", "isolanti", "pompe",
    "radiatori", "refrigeratori", "scambiatori", "uta", "vasi", "valvint", "valvsic",
    "ventilconvettori", "valvgen", "vari", "tubi", "camini", "compl46", "riduttori", "pannelli",
    "materiali", "strutture", "pannfot", "pannsol", "sprinkler", "idranti"};

QString sqlError(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("memoria insufficiente");
}

QString quoted(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A prepared statement, finalized on scope exit.
class Stmt
{
public:
    Stmt(sqlite3 *db, const QString &sql) { m_rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr); }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    [[nodiscard]] bool ok() const { return m_rc == SQLITE_OK && m_stmt; }
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
    int m_rc = SQLITE_ERROR;
};

void bindValue(sqlite3_stmt *s, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        sqlite3_bind_null(s, index);
    else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        sqlite3_bind_double(s, index, v.toDouble());
    else {
        const QByteArray utf8 = v.toString().toUtf8();
        sqlite3_bind_text(s, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
}

QVariant columnValue(sqlite3_stmt *s, int col)
{
    switch (sqlite3_column_type(s, col)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, col));
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, col));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(s, col)));
    }
    }
}

// A number written with a point (no grouping, no locale): the filter and edit form.
std::optional<double> readNumber(const QString &text)
{
    bool ok = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

QString whereAndOrder(const Filter &filter, const QList<OrderTerm> &order)
{
    QString sql;
    if (filter.field)
        sql += QStringLiteral(" WHERE ") + quoted(filter.field->name) + QStringLiteral(" = ?1");
    sql += QStringLiteral(" ORDER BY ");
    for (const OrderTerm &t : order)
        sql += quoted(t.column) + (t.descending ? QStringLiteral(" DESC, ") : QStringLiteral(" ASC, "));
    sql += QStringLiteral("rowid");
    return sql;
}

} // namespace

QString archiveFileName(int archive)
{
    if (archive < 0 || archive >= int(kFileNames.size()))
        return {};
    return QString::fromLatin1(kFileNames[std::size_t(archive)]);
}

QString vendorFolder()
{
    const QString env = qEnvironmentVariable("LX_ARCHIVE_VENDOR_DIR");
    if (!env.isEmpty())
        return env;
    // Installed: the data folder of the prefix this library sits in. Built: the build tree's
    // archives. Both are paths relative to the binary, so a moved installation still works.
    const QString binary = lx::paths::binaryFolder(reinterpret_cast<void *>(&vendorFolder));
    const QString installed = lx::paths::resolve(binary, QStringLiteral(LXARCHIVE_INSTALLED_VENDOR_DIR));
    if (!installed.isEmpty() && QFileInfo(installed).isDir())
        return installed;
    const QString built = lx::paths::resolve(lx::paths::buildTreeRoot(binary), QStringLiteral(LXARCHIVE_BUILD_VENDOR_DIR));
    return built.isEmpty() ? installed : built;
}

QString userFolder()
{
    const QString env = qEnvironmentVariable("LX_ARCHIVE_DIR");
    if (!env.isEmpty())
        return env;
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/Lx");
}

const Field *Table::byNumber(int fieldNumber) const
{
    for (const Field &f : fields)
        if (f.number == fieldNumber)
            return &f;
    return nullptr;
}

const Field *Table::byName(const QString &fieldName) const
{
    for (const Field &f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool parseFilter(const QString &text, const Table &table, Filter &out, QString &error)
{
    out = Filter{};
    if (text.isEmpty())
        return true;
    static const QRegularExpression key(QStringLiteral("\\A@(-?\\d+)\\.(-?\\d+)@=(.*)\\z"),
                                        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = key.match(text);
    if (!m.hasMatch()) {
        error = QStringLiteral("filtro non valido: «%1» (atteso @tabella.campo@=valore)").arg(text);
        return false;
    }
    if (m.captured(1).toInt() != table.number) {
        error = QStringLiteral("il filtro «%1» non è della tabella %2").arg(text).arg(table.number);
        return false;
    }
    const Field *field = table.byNumber(m.captured(2).toInt());
    if (!field) {
        error = QStringLiteral("il campo %1 non è nella tabella %2").arg(m.captured(2)).arg(table.number);
        return false;
    }
    const QString value = m.captured(3);
    if (field->numeric) {
        const auto number = readNumber(value);
        if (!number) {
            error = QStringLiteral("il valore «%1» del campo %2 non è un numero").arg(value, field->name);
            return false;
        }
        out.value = *number;
    } else {
        out.value = value;
    }
    out.field = *field;
    return true;
}

bool parseOrder(const QString &text, const Table &table, QList<OrderTerm> &out, QString &error)
{
    out.clear();
    if (text.trimmed().isEmpty())
        return true;
    static const QRegularExpression term(QStringLiteral("\\A\\s*([A-Za-z_][A-Za-z0-9_]*)(?:\\s+(ASC|DESC))?\\s*\\z"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = term.match(part);
        if (!m.hasMatch()) {
            error = QStringLiteral("ordinamento non valido: «%1» (atteso CAMPO [ASC|DESC], ...)").arg(text);
            out.clear();
            return false;
        }
        const Field *field = table.byName(m.captured(1));
        if (!field) {
            error = QStringLiteral("il campo %1 dell'ordinamento non è nella tabella %2").arg(m.captured(1)).arg(table.number);
            out.clear();
            return false;
        }
        out.append({field->name, m.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
    }
    return true;
}

ArchiveFile::~ArchiveFile()
{
    sqlite3_close_v2(m_db);
}

bool ArchiveFile::open(const QString &path, bool writable, QString &error)
{
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("file dell'archivio non trovato: %1").arg(path);
        return false;
    }
    const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        error = QStringLiteral("apertura di %1: %2").arg(path, sqlError(m_db));
        return false;
    }
    sqlite3_busy_timeout(m_db, 5000);
    m_writable = writable;
    m_path = path;
    Stmt tables(m_db, QStringLiteral("SELECT NUMERO, NOME FROM Tabelle ORDER BY NUMERO"));
    if (!tables.ok()) {
        error = QStringLiteral("%1 non è un archivio: %2").arg(path, sqlError(m_db));
        return false;
    }
    while (sqlite3_step(tables.get()) == SQLITE_ROW) {
        Table t;
        t.number = sqlite3_column_int(tables.get(), 0);
        t.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(tables.get(), 1)));
        m_tables.insert(t.number, t);
    }
    Stmt fields(m_db, QStringLiteral("SELECT TABELLA, NUMERO, NOME, NUMERICO FROM Campi ORDER BY TABELLA, POSIZIONE"));
    if (!fields.ok()) {
        error = QStringLiteral("%1 non è un archivio: %2").arg(path, sqlError(m_db));
        return false;
    }
    while (sqlite3_step(fields.get()) == SQLITE_ROW) {
        auto it = m_tables.find(sqlite3_column_int(fields.get(), 0));
        if (it == m_tables.end())
            continue;
        it->fields.append({sqlite3_column_int(fields.get(), 1),
                           QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(fields.get(), 2))),
                           sqlite3_column_int(fields.get(), 3) != 0});
    }
    return true;
}

bool ArchiveFile::createLike(const QString &vendorPath, const QString &path, QString &error)
{
    ArchiveFile vendor;
    if (!vendor.open(vendorPath, false, error))
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("impossibile creare la cartella %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    const QString temp = path + QStringLiteral(".nuovo");
    QFile::remove(temp);
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(temp).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    // The vendor file's own table statements, so the user's tables have the same columns.
    QStringList statements;
    {
        Stmt ddl(vendor.m_db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND sql IS NOT NULL"));
        ok = ok && ddl.ok();
        while (ok && sqlite3_step(ddl.get()) == SQLITE_ROW)
            statements << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(ddl.get(), 0)));
    }
    ok = ok && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const QString &s : std::as_const(statements))
        ok = ok && sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The descriptions are copied; the data tables stay empty.
    for (const char *describe : {"Tabelle", "Campi"}) {
        if (!ok)
            break;
        const QString table = QString::fromLatin1(describe);
        Stmt read(vendor.m_db, QStringLiteral("SELECT * FROM ") + table);
        ok = read.ok();
        const int n = ok ? sqlite3_column_count(read.get()) : 0;
        QString marks;
        for (int i = 1; i <= n; ++i)
            marks += (i > 1 ? QStringLiteral(",?") : QStringLiteral("?")) + QString::number(i);
        Stmt write(db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks));
        ok = ok && write.ok();
        while (ok && sqlite3_step(read.get()) == SQLITE_ROW) {
            sqlite3_reset(write.get());
            for (int i = 0; i < n; ++i)
                bindValue(write.get(), i + 1, sqlite3_column_type(read.get(), i) == SQLITE_INTEGER
                                                  ? QVariant(qint64(sqlite3_column_int64(read.get(), i)))
                                                  : columnValue(read.get(), i));
            ok = sqlite3_step(write.get()) == SQLITE_DONE;
        }
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        error = QStringLiteral("creazione dell'archivio utente %1: %2").arg(path, sqlError(db));
    sqlite3_close_v2(db);
    if (ok && !QFile::rename(temp, path)) {
        error = QStringLiteral("creazione dell'archivio utente %1: il file non può essere scritto").arg(path);
        ok = false;
    }
    if (!ok)
        QFile::remove(temp);
    return ok;
}

const Table *ArchiveFile::table(int number) const
{
    const auto it = m_tables.constFind(number);
    return it == m_tables.cend() ? nullptr : &it.value();
}

bool ArchiveFile::select(const Table &table, const Filter &filter, const QList<OrderTerm> &order,
                         QList<qint64> &rowids, QString &error) const
{
    rowids.clear();
    Stmt s(m_db, QStringLiteral("SELECT rowid FROM ") + quoted(table.name) + whereAndOrder(filter, order));
    if (!s.ok()) {
        error = sqlError(m_db);
        return false;
    }
    if (filter.field)
        bindValue(s.get(), 1, filter.value);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        rowids.append(sqlite3_column_int64(s.get(), 0));
    if (rc != SQLITE_DONE) {
        error = sqlError(m_db);
        rowids.clear();
        return false;
    }
    return true;
}

bool ArchiveFile::readRow(const Table &table, qint64 rowid, Row &row, QString &error) const
{
    error.clear();
    QString columns;
    for (const Field &f : table.fields)
        columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + quoted(f.name);
    Stmt s(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(columns, quoted(table.name)));
    if (!s.ok()) {
        error = sqlError(m_db);
        return false;
    }
    sqlite3_bind_int64(s.get(), 1, rowid);
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            error = sqlError(m_db);
        return false;
    }
    row.rowid = rowid;
    row.values.clear();
    for (int i = 0; i < int(table.fields.size()); ++i)
        row.values.append(columnValue(s.get(), i));
    return true;
}

bool ArchiveFile::readRows(const Table &table, const Filter &filter, const QList<OrderTerm> &order,
                           QList<Row> &rows, QString &error) const
{
    rows.clear();
    QString columns = QStringLiteral("rowid");
    for (const Field &f : table.fields)
        columns += QStringLiteral(", ") + quoted(f.name);
    Stmt s(m_db, QStringLiteral("SELECT %1 FROM %2").arg(columns, quoted(table.name)) + whereAndOrder(filter, order));
    if (!s.ok()) {
        error = sqlError(m_db);
        return false;
    }
    if (filter.field)
        bindValue(s.get(), 1, filter.value);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        Row r;
        r.rowid = sqlite3_column_int64(s.get(), 0);
        for (int i = 0; i < int(table.fields.size()); ++i)
            r.values.append(columnValue(s.get(), i + 1));
        rows.append(r);
    }
    if (rc != SQLITE_DONE) {
        error = sqlError(m_db);
        rows.clear();
        return false;
    }
    return true;
}

bool ArchiveFile::save(const Table &table, const QList<Row> &changed, const QList<qint64> &deleted, QString &error)
{
    if (!m_writable) {
        error = QStringLiteral("l'archivio del produttore è di sola lettura");
        return false;
    }
    if (table.fields.isEmpty()) {
        error = QStringLiteral("tabella %1 senza campi").arg(table.number);
        return false;
    }
    // Values are checked before anything is written.
    QList<QVariantList> values;
    for (const Row &r : changed) {
        if (r.values.size() != table.fields.size()) {
            error = QStringLiteral("riga con %1 valori invece di %2").arg(r.values.size()).arg(table.fields.size());
            return false;
        }
        QVariantList v;
        for (int i = 0; i < int(table.fields.size()); ++i) {
            const Field &f = table.fields.at(i);
            const QVariant &x = r.values.at(i);
            const QString text = x.isNull() ? QString() : x.toString();
            if (text.trimmed().isEmpty() && x.typeId() != QMetaType::Double) {
                v.append(QVariant());
            } else if (f.numeric) {
                const auto n = x.typeId() == QMetaType::Double ? std::optional<double>(x.toDouble()) : readNumber(text);
                if (!n) {
                    error = QStringLiteral("%1: «%2» non è un numero").arg(f.name, text);
                    return false;
                }
                v.append(*n);
            } else {
                v.append(text);
            }
        }
        if (!v.at(0).isValid()) {
            error = QStringLiteral("%1: valore mancante").arg(table.fields.at(0).name);
            return false;
        }
        values.append(v);
    }

    auto fail = [&](const QString &why) {
        error = why;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlError(m_db);
        return false;
    }
    {
        Stmt del(m_db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoted(table.name)));
        if (!del.ok())
            return fail(sqlError(m_db));
        for (qint64 id : deleted) {
            sqlite3_reset(del.get());
            sqlite3_bind_int64(del.get(), 1, id);
            if (sqlite3_step(del.get()) != SQLITE_DONE)
                return fail(sqlError(m_db));
        }
        QString columns, marks, sets;
        for (int i = 0; i < int(table.fields.size()); ++i) {
            const QString sep = i ? QStringLiteral(", ") : QString();
            columns += sep + quoted(table.fields.at(i).name);
            marks += sep + QLatin1Char('?') + QString::number(i + 1);
            sets += sep + quoted(table.fields.at(i).name) + QStringLiteral(" = ?") + QString::number(i + 1);
        }
        const int idIndex = int(table.fields.size()) + 1;
        Stmt ins(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(table.name), columns, marks));
        Stmt upd(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3").arg(quoted(table.name), sets).arg(idIndex));
        if (!ins.ok() || !upd.ok())
            return fail(sqlError(m_db));
        for (int r = 0; r < int(changed.size()); ++r) {
            sqlite3_stmt *s = changed.at(r).rowid ? upd.get() : ins.get();
            sqlite3_reset(s);
            for (int i = 0; i < int(table.fields.size()); ++i)
                bindValue(s, i + 1, values.at(r).at(i));
            if (changed.at(r).rowid)
                sqlite3_bind_int64(s, idIndex, changed.at(r).rowid);
            if (sqlite3_step(s) != SQLITE_DONE)
                return fail(sqlError(m_db));
            if (changed.at(r).rowid && sqlite3_changes(m_db) != 1)
                return fail(QStringLiteral("il record %1 non è più nell'archivio").arg(displayText(values.at(r).at(0))));
        }
        // The code identifies an item: after the changes it must still be unique.
        const QString code = quoted(table.fields.at(0).name);
        Stmt dup(m_db, QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 HAVING COUNT(*) > 1").arg(code, quoted(table.name)));
        if (!dup.ok())
            return fail(sqlError(m_db));
        if (sqlite3_step(dup.get()) == SQLITE_ROW)
            return fail(QStringLiteral("%1 %2 ripetuto").arg(table.fields.at(0).name, displayText(columnValue(dup.get(), 0))));
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlError(m_db));
    return true;
}

QString displayText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace lxarc
