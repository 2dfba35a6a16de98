// lxkit db: runs one Jet SQL statement on a database file or a PostgreSQL server (an ODBC connect
// text in place of the file), creates databases and shows the SQL text a Jet statement becomes.
#include "cli.h"

#include "platform/core/cnumber.h"
#include "platform/db/engine.h"
#include "platform/db/jetsql.h"

#include <QFile>
#include <charconv>
#include <cstdio>

namespace lxkit {

namespace {

// A value as the tool prints it: locale-independent numbers, ISO dates, empty for Null.
QString plainText(const lx::Variant &v)
{
    // Each case yields the text of one tab-separated cell. Null and Empty both print as an empty
    // cell, so they look the same as an empty string.
    switch (v.type()) {
    case lx::vbNull:
    case lx::vbEmpty:
        return QString();
    case lx::vbDate:
        return lx::db::isoDateText(v.toDate());
    case lx::vbBoolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case lx::vbSingle: {
        // A single has about seven significant digits: its shortest text (0.8, not the double
        // 0.800000011920929 it widens to).
        char buf[32];
        // Without a format argument, std::to_chars writes the shortest text that reads back to the
        // same float. 32 bytes is more than any float needs.
        const auto r = std::to_chars(buf, buf + sizeof buf, v.toSingle());
        return QString::fromLatin1(buf, r.ptr - buf);
    }
    case lx::vbDouble:
        // Fifteen significant digits in 'g' style, so a double stored from 0.1 prints as 0.1 and
        // not with the trailing noise that 17 digits would show.
        return QString::fromStdString(lx::cnum::toText(v.toDouble(), 'g', 15));
    case lx::vbCurrency:
        // Currency goes through its decimal form, so the fixed-point amount prints as stored,
        // without passing through a double.
        return v.toDecimal().toString();
    case lx::vbString: {
        QString s = v.toString();
        // Tabs and line breaks become spaces, so a value can never split a cell or start a new row
        // in the output.
        s.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        return s;
    }
    default:
        // Arrays print only their size, for example "<16 byte>", never their bytes.
        if (v.isArray())
            return QStringLiteral("<%1 byte>").arg(v.arrayValue()->size());
        return v.toString();
    }
}

// Splits a script into statements: each ends with ";" outside quotes, brackets and date literals.
// Lines starting with "--" are comments.
QStringList splitStatements(const QString &script)
{
    QStringList out;
    QString current;
    // Holds the character that closes the open quote, bracket or date literal; it is null outside
    // any of them.
    QChar quote;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // A "--" line is skipped only outside a quote. Inside a literal that spans lines, the line
        // stays part of the text.
        if (quote.isNull() && line.trimmed().startsWith(QLatin1String("--")))
            continue;
        for (const QChar c : line) {
            if (!quote.isNull()) {
                current += c;
                // A doubled quote such as '' closes the quote and reopens it on the next
                // character, so both land in current and the literal stays whole.
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#') || c == QLatin1Char('[')) {
                quote = c == QLatin1Char('[') ? QLatin1Char(']') : c;
                current += c;
            } else if (c == QLatin1Char(';')) {
                if (!current.trimmed().isEmpty())
                    out << current.trimmed();
                current.clear();
            } else {
                current += c;
            }
        }
        // Puts back the line break that split() removed, so multi-line statements and literals
        // keep their layout.
        current += QLatin1Char('\n');
    }
    // The last statement needs no closing ";".
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

// Writes the line as UTF-8 followed by a newline.
void printLine(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

// Options are declared and parsed first. The loop then sorts the arguments, and the checks after
// it choose one of four modes: translate, create, run a script, or run one statement.
int cmdDb(Args &args)
{
    args.addOption({QStringLiteral("password")}, QStringLiteral("The database's password."), QStringLiteral("P"));
    args.addOption({QStringLiteral("readonly")}, QStringLiteral("Opens the database read-only."));
    args.addOption({QStringLiteral("exclusive")}, QStringLiteral("Opens the database file for this process alone."));
    args.addOption({QStringLiteral("create")}, QStringLiteral("Creates the database FILE (with --password, protected by it)."));
    args.addOption({QStringLiteral("translate")}, QStringLiteral("Prints the SQL text the Jet statement SQL becomes, running nothing."));
    args.addOption({QStringLiteral("postgresql")}, QStringLiteral("With --translate: PostgreSQL's SQL instead of SQLite's."));
    args.addOption({QStringLiteral("run")}, QStringLiteral("Runs a file of statements (each ending with \";\", \"--\" comment lines) in one transaction."), QStringLiteral("SCRIPT"));
    args.addPositional(QStringLiteral("FILE"), QStringLiteral("The database file, or an ODBC connect text (\"ODBC;DRIVER={PostgreSQL};SERVER=...\")."));
    args.addPositional(QStringLiteral("SQL"), QStringLiteral("One Jet SQL statement: a SELECT prints a header and rows, others the rows affected."));
    args.setDashPositionals(true);
    args.parse();
    QString file, password, sql, translate, runFile;
    bool readOnly = false, exclusive = false, create = false, translateOnly = false, serverDialect = false;
    // Positionals are assigned by their order. With --translate the first one is the SQL;
    // otherwise it is FILE, the second is SQL, and any extra is an error. --translate has to come
    // before the SQL for this to apply: given after it, the SQL is taken as FILE and "--translate
    // expects SQL" follows.
    while (!args.atEnd()) {
        const QString a = args.take();
        if (a == QLatin1String("--password"))
            password = args.value(a);
        else if (a == QLatin1String("--readonly"))
            readOnly = true;
        else if (a == QLatin1String("--exclusive"))
            exclusive = true;
        else if (a == QLatin1String("--create"))
            create = true;
        else if (a == QLatin1String("--translate"))
            translateOnly = true;
        else if (a == QLatin1String("--postgresql"))
            serverDialect = true;
        else if (a == QLatin1String("--run"))
            runFile = args.value(a);
        else if (args.isOption())
            throw UsageError(QStringLiteral("unknown option: %1").arg(a));
        else if (translateOnly && sql.isEmpty())
            sql = a;
        else if (file.isEmpty() && !translateOnly)
            file = a;
        else if (sql.isEmpty())
            sql = a;
        else
            throw UsageError(QStringLiteral("unexpected argument: %1").arg(a));
    }
    // Only lx::Error is caught below; a UsageError thrown in this block passes out of the
    // function.
    try {
        if (translateOnly) {
            if (sql.isEmpty())
                throw UsageError(QStringLiteral("--translate expects SQL"));
            // Needs no FILE and opens no database. Without --postgresql, translateJet is called
            // with its default target.
            printLine(serverDialect ? lx::db::translateJet(sql, lx::db::SqlTarget::PostgreSQL) : lx::db::translateJet(sql));
            return 0;
        }
        // Outside --translate, --postgresql is a usage error and not ignored.
        if (serverDialect)
            throw UsageError(QStringLiteral("--postgresql goes with --translate"));
        if (file.isEmpty())
            throw UsageError(QStringLiteral("expects a database FILE"));
        // "ODBC;DRIVER={PostgreSQL};SERVER=...": a connection through an ODBC-direct workspace.
        const bool server = file.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive);
        // A server connection has no file to create or lock exclusively.
        if (server && (create || exclusive))
            throw UsageError(QStringLiteral("--create and --exclusive are for database files"));
        // A server gets a new ODBC workspace; a file uses workspace 0 of the engine.
        auto ws = server ? lx::db::Engine::instance().CreateWorkspace(QStringLiteral("lxkit"), QString(), QString(), lx::db::dbUseODBC)
                         : lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        if (create) {
            if (!sql.isEmpty())
                throw UsageError(QStringLiteral("--create takes no SQL"));
            // The new database is closed at once. With an empty password, CreateDatabase is passed
            // an empty one.
            ws->CreateDatabase(file, password)->Close();
            return 0;
        }
        // Exactly one of SQL and --run must be given: both, or neither, is an error.
        if (sql.isEmpty() == runFile.isEmpty())
            throw UsageError(QStringLiteral("expects SQL or --run SCRIPT"));
        // The password travels as a ";"-prefixed PWD attribute. For a server it is appended to the
        // ODBC connect text after its own ";".
        const QString connect = password.isEmpty() ? QString() : QStringLiteral(";") + lx::db::connectAttribute(QStringLiteral("PWD"), password);
        auto db = server ? ws->OpenConnection(QString(), 0, readOnly, file + QLatin1Char(';') + connect)
                         : ws->OpenDatabase(file, exclusive, readOnly, connect);
        if (!runFile.isEmpty()) {
            // A script of statements runs in one transaction: all of it or nothing.
            QFile f(runFile);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
                throw UsageError(QStringLiteral("cannot read the script: %1").arg(runFile));
            const QStringList statements = splitStatements(QString::fromUtf8(f.readAll()));
            // The transaction starts before the first statement. n counts statements from 1, so on
            // failure it names the one that failed.
            db->begin();
            int n = 0;
            try {
                for (const QString &st : statements) {
                    ++n;
                    db->Execute(st);
                }
                db->commit();
            } catch (const lx::Error &e) {
                // Rolls back before rethrowing, so no statement of the script stays applied. The
                // outer handler then prints the error.
                db->rollback();
                std::fprintf(stderr, "%s: statement %d\n", runFile.toUtf8().constData(), n);
                throw;
            }
            // Prints how many statements ran.
            printLine(QString::number(statements.size()));
            db->Close();
            return 0;
        }
        // statementKind decides the output. A SELECT prints field names and then one line per row,
        // read forward-only. Any other statement prints its affected-row count.
        if (lx::db::statementKind(sql) == lx::db::StatementKind::Select) {
            auto rs = db->OpenRecordset(sql, lx::db::dbOpenForwardOnly);
            QStringList header;
            for (int i = 0; i < rs->FieldCount(); ++i)
                header << rs->Fields(i).Name();
            printLine(header.join(QLatin1Char('\t')));
            while (!rs->Eof()) {
                QStringList row;
                for (int i = 0; i < rs->FieldCount(); ++i)
                    row << plainText(rs->Fields(i).Value());
                printLine(row.join(QLatin1Char('\t')));
                rs->MoveNext();
            }
            rs->Close();
        } else {
            db->Execute(sql);
            printLine(QString::number(db->RecordsAffected()));
        }
        db->Close();
        return 0;
    } catch (const lx::Error &e) {
        // Engine errors go to standard error and give exit code 2; success gives 0.
        std::fprintf(stderr, "Errore %d: %s\n", e.Number(), e.Description().toUtf8().constData());
        return 2;
    }
}

} // namespace lxkit
