// lxarchive_build: builds the maker's archive files from the CSV catalogue.
//   lxarchive_build CATALOGUE_DIR OUT_DIR
// archives.csv lists the tables (archive, table number, table name, field enumeration, CSV file);
// fields.csv gives each enumeration's fields with their numbers and kinds (N number, T text).
// Each CSV header must name the enumeration's fields in order; a numeric field must hold numbers.
// Every archive becomes OUT_DIR/<name>.sqlite, written to a temporary file renamed into place.
#include "platform/archive/archivestore_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>

#include <sqlite3.h>

#include <cstdio>

namespace {

struct Failure
{
    QString message;
};

// A CSV file: comma separator, fields with a comma, a quote or blanks at an end quoted, quotes
// doubled inside; LF or CR LF line ends; UTF-8.
QList<QStringList> readCsv(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Failure{QStringLiteral("%1: cannot be read").arg(path)};
    const QString text = QString::fromUtf8(f.readAll());
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\n')) {
            if (any || !field.isEmpty()) {
                row << field;
                rows << row;
            }
            row.clear();
            field.clear();
            any = false;
        } else if (c != QLatin1Char('\r')) {
            field += c;
            any = true;
        }
    }
    if (quoted)
        throw Failure{QStringLiteral("%1: unterminated quote").arg(path)};
    if (any || !field.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}

struct FieldDef
{
    QString name;
    int number;
    bool numeric;
};

struct TableDef
{
    int number;
    QString name;
    QString enumName;
    QString file;
};

void exec(sqlite3 *db, const QString &sql)
{
    char *msg = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        const QString why = QString::fromUtf8(msg ? msg : "?");
        sqlite3_free(msg);
        throw Failure{QStringLiteral("%1: %2").arg(sql.left(80), why)};
    }
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

void buildArchive(const QString &dir, const QString &out, int archive, const QList<TableDef> &tables,
                  const QMap<QString, QList<FieldDef>> &fields)
{
    const QString name = lxarc::archiveFileName(archive);
    if (name.isEmpty())
        throw Failure{QStringLiteral("archives.csv: unknown archive number %1").arg(archive)};
    const QString path = QDir(out).filePath(name + QStringLiteral(".sqlite"));
    const QString temp = path + QStringLiteral(".nuovo");
    QFile::remove(temp);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(temp).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw Failure{QStringLiteral("%1: cannot be created").arg(temp)};
    try {
        exec(db, QStringLiteral("BEGIN"));
        exec(db, QStringLiteral("CREATE TABLE Tabelle (NUMERO INTEGER PRIMARY KEY, NOME TEXT NOT NULL)"));
        exec(db, QStringLiteral("CREATE TABLE Campi (TABELLA INTEGER NOT NULL, POSIZIONE INTEGER NOT NULL, NUMERO INTEGER NOT NULL, "
                                "NOME TEXT NOT NULL, NUMERICO INTEGER NOT NULL)"));
        for (const TableDef &t : tables) {
            const QList<FieldDef> defs = fields.value(t.enumName);
            if (defs.isEmpty())
                throw Failure{QStringLiteral("fields.csv: no fields for %1").arg(t.enumName)};
            const QList<QStringList> rows = readCsv(QDir(dir).filePath(t.file));
            if (rows.isEmpty())
                throw Failure{QStringLiteral("%1: no header").arg(t.file)};
            QStringList expected;
            for (const FieldDef &f : defs)
                expected << f.name;
            if (rows.first() != expected)
                throw Failure{QStringLiteral("%1: the header must be %2").arg(t.file, expected.join(QLatin1Char(',')))};
            exec(db, QStringLiteral("INSERT INTO Tabelle VALUES (%1, '%2')").arg(t.number).arg(t.name));
            QString columns, marks;
            for (int i = 0; i < int(defs.size()); ++i) {
                exec(db, QStringLiteral("INSERT INTO Campi VALUES (%1, %2, %3, '%4', %5)")
                             .arg(t.number).arg(i).arg(defs.at(i).number).arg(defs.at(i).name).arg(defs.at(i).numeric ? 1 : 0));
                columns += (i ? QStringLiteral(", ") : QString()) + quoted(defs.at(i).name)
                           + (defs.at(i).numeric ? QStringLiteral(" REAL") : QStringLiteral(" TEXT COLLATE NOCASE"));
                marks += (i ? QStringLiteral(", ?") : QStringLiteral("?"));
            }
            exec(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(t.name), columns));
            sqlite3_stmt *ins = nullptr;
            if (sqlite3_prepare_v2(db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted(t.name), marks).toUtf8().constData(),
                                   -1, &ins, nullptr) != SQLITE_OK)
                throw Failure{QString::fromUtf8(sqlite3_errmsg(db))};
            for (int r = 1; r < int(rows.size()); ++r) {
                const QStringList &row = rows.at(r);
                if (row.size() != defs.size()) {
                    sqlite3_finalize(ins);
                    throw Failure{QStringLiteral("%1 line %2: %3 fields instead of %4").arg(t.file).arg(r + 1).arg(row.size()).arg(defs.size())};
                }
                sqlite3_reset(ins);
                for (int i = 0; i < int(defs.size()); ++i) {
                    const QString &v = row.at(i);
                    if (v.isEmpty()) {
                        sqlite3_bind_null(ins, i + 1);
                    } else if (defs.at(i).numeric) {
                        bool ok = false;
                        const double d = QLocale::c().toDouble(v, &ok);
                        if (!ok) {
                            sqlite3_finalize(ins);
                            throw Failure{QStringLiteral("%1 line %2: %3 is not a number (%4)").arg(t.file).arg(r + 1).arg(defs.at(i).name, v)};
                        }
                        sqlite3_bind_double(ins, i + 1, d);
                    } else {
                        const QByteArray utf8 = v.toUtf8();
                        sqlite3_bind_text(ins, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                    }
                }
                if (sqlite3_step(ins) != SQLITE_DONE) {
                    const QString why = QString::fromUtf8(sqlite3_errmsg(db));
                    sqlite3_finalize(ins);
                    throw Failure{why};
                }
            }
            sqlite3_finalize(ins);
        }
        exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_close_v2(db);
        QFile::remove(temp);
        throw;
    }
    sqlite3_close_v2(db);
    QFile::remove(path);
    if (!QFile::rename(temp, path))
        throw Failure{QStringLiteral("%1: cannot be written").arg(path)};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: lxarchive_build CATALOGUE_DIR OUT_DIR\n", stderr);
        return 2;
    }
    const QString dir = args.at(1), out = args.at(2);
    try {
        if (!QDir().mkpath(out))
            throw Failure{QStringLiteral("%1: cannot be created").arg(out)};
        QMap<QString, QList<FieldDef>> fields;
        const QList<QStringList> f = readCsv(QDir(dir).filePath(QStringLiteral("fields.csv")));
        for (int i = 1; i < int(f.size()); ++i) {
            if (f.at(i).size() != 4)
                throw Failure{QStringLiteral("fields.csv line %1: expects ENUM,CAMPO,NUMERO,TIPO").arg(i + 1)};
            fields[f.at(i).at(0)].append({f.at(i).at(1), f.at(i).at(2).toInt(), f.at(i).at(3) == QLatin1String("N")});
        }
        QMap<int, QList<TableDef>> archives;
        const QList<QStringList> a = readCsv(QDir(dir).filePath(QStringLiteral("archives.csv")));
        for (int i = 1; i < int(a.size()); ++i) {
            if (a.at(i).size() != 5)
                throw Failure{QStringLiteral("archives.csv line %1: expects ARCHIVIO,TABELLA,SIGLA,ENUM,FILE").arg(i + 1)};
            archives[a.at(i).at(0).toInt()].append({a.at(i).at(1).toInt(), a.at(i).at(2), a.at(i).at(3), a.at(i).at(4)});
        }
        for (auto it = archives.cbegin(); it != archives.cend(); ++it)
            buildArchive(dir, out, it.key(), it.value(), fields);
        std::printf("%d archivi in %s\n", int(archives.size()), qPrintable(out));
    } catch (const Failure &e) {
        std::fprintf(stderr, "lxarchive_build: %s\n", qPrintable(e.message));
        return 1;
    }
    return 0;
}
