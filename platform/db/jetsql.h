// Translation of the Jet SQL dialect that host applications send into SQLite SQL or PostgreSQL SQL
// (one translator, two targets): date literals,
// DELETE *, & concatenation, Jet LIKE patterns, TOP n, DISTINCTROW, reserved words used as names,
// True/False, Jet DDL types and the Jet functions (registered under a "jet_" prefix).
#pragma once

#include <QString>
#include <QStringList>

namespace lx::db {

// The kind of statement a text starts with, for choosing the syntax error number.
enum class StatementKind { Select, Insert, Update, Delete, Create, Alter, Drop, Other };

[[nodiscard]] StatementKind statementKind(const QString &sql);

// The SQLite text of a Jet statement. A construct that cannot be served (TOP n PERCENT,
// SELECT ... INTO, TRANSFORM/PIVOT, PARAMETERS, the \ and ^ operators, unterminated literals, a
// malformed date literal) raises lx::Error with the engine's syntax error number for the
// statement kind (3075 queries, 3134 INSERT, 3144 UPDATE, 3290 CREATE TABLE, 3293 ALTER TABLE,
// 3129 otherwise); nothing is silently changed in meaning.
[[nodiscard]] QString translateJet(const QString &sql);

// The back end a translation is for.
enum class SqlTarget { SQLite, PostgreSQL };

// translateJet for a target. For PostgreSQL: names are folded to lower case (bracketed ones
// too: Jet names ignore case), date literals are timestamps, Now() and Date() are the client's
// clock as literals, and the Jet functions and operators are the session's pg_temp.jet_*
// functions. after receives the statements a DDL statement needs afterwards (the names'
// spelling kept as comments).
[[nodiscard]] QString translateJet(const QString &sql, SqlTarget target, QStringList *after = nullptr);

// The syntax error number of a statement kind (see translateJet).
[[nodiscard]] int syntaxErrorNumber(StatementKind kind);

// The canonical Jet field type code of a declared column type (TEXT(50) → 10, LONG → 4, ...);
// 0 when the declaration names no known type.
[[nodiscard]] int fieldTypeFromDeclared(const QString &declaredType);

// The SQLite column type written for a Jet DDL type code and size (text types carry
// "COLLATE NOCASE" so that comparisons ignore case as in Jet).
[[nodiscard]] QString sqliteColumnType(int fieldType, int size);

// The PostgreSQL column type for a Jet DDL type code and size (texts with the lx_nocase
// collation, Yes/No and Byte as the lx_yesno and lx_byte domains).
[[nodiscard]] QString serverColumnType(int fieldType, int size);

// The server's trigger that keeps a Yes/No column of a table to Jet's 0 and -1.
[[nodiscard]] QString serverYesNoTrigger(const QString &table, const QString &column);

// A date serial as the text stored in date columns: "yyyy-mm-dd hh:nn:ss".
[[nodiscard]] QString isoDateText(double serial);
// The serial of a stored date text; false when the text is not of that form.
[[nodiscard]] bool parseIsoDateText(QStringView text, double *serial);

} // namespace lx::db
