// The kit's shared routines (not API): the library-wide state, the message box, the error
// report and its report-and-ask step, the engine's error text, and the reading and database
// helpers that several subsystems call.
#pragma once

#include "kit/library/lxctrl.h"
#include "platform/core/failure.h"

#include <QString>
#include <optional>

namespace lx::db {
class Workspace;
}

namespace LxKit::mod {

// Library-wide state, one copy for the whole process.
[[nodiscard]] QString &msgTitle();
// The "LX" workspace (ODBC-direct), created on demand by LxInitDAO / LxConnect.
[[nodiscard]] std::shared_ptr<lx::db::Workspace> &lxWorkspace();

// The library's message box: style letter x ! i ? (compared exactly; others: no icon), OK only,
// title = the given one or MsgTitle. A prompt of blanks shows nothing.
void MessShow(const QString &prompt, const QString &style = QStringLiteral("x"),
              const std::optional<QString> &title = std::nullopt);

// The error report: writes "LX_" + title to the event log and asks Abort/Retry/Ignore (Retry the
// default). Returns 3, 4 or 5; 3 when the box cannot be shown.
int ErrReport(const lx::Error &error, const std::optional<QString> &routine = std::nullopt);
// The report text of an error (first line, number, description), lines split by a lone CR.
[[nodiscard]] QString errReportText(const lx::Error &error, const std::optional<QString> &routine);

// The handler step: Abort raises the same error; Retry returns false (repeat the statement);
// Ignore (or any other answer) returns true (go on with the next statement).
bool ErrHandle(const lx::Error &error, const QString &routine);

// The answer provider of the report-and-ask pattern that asks through ErrReport.
[[nodiscard]] lx::AnswerProvider reportProvider();

// The engine's error list as text: "Errore:" i " [" source "] " number CR LF TAB description CR LF.
[[nodiscard]] QString DaoErrText();

// Reading helpers.
[[nodiscard]] double ValComma(const lx::Variant &text);
[[nodiscard]] QString LocaleInfo(int type);  // the user's locale item of that type (lx::Locale::info)
// SplitDate: day, month and year of a typed date in the order of format ("dmy"); parts not
// given keep today's values.
void splitDate(const QString &text, const QString &format, qint16 &day, qint16 &month, qint16 &year);
// Empty text: the zero date; else day, month and year by the SplitDate rules, rolled over.
[[nodiscard]] double DateFromText(const QString &text, const QString &format = QStringLiteral("dmy"));
// When key equals keyToReplace: key becomes 0 and newKey is sent as a keystroke. Returns key.
qint16 KeySend(qint16 &key, qint16 keyToReplace, qint16 newKey);

// SQL literal helpers.
// A number as an SQL literal with 8 significant digits and a point: fixed form ("0.50000000",
// "1234.5678", whole above 10^8), exponent form below 1e-33 ("1.2500000E-310"); Null is "0".
[[nodiscard]] QString SqlNumText(const lx::Variant &value);
// A text with its single quotes doubled, for a quoted SQL literal (Null gives "").
[[nodiscard]] QString SqlQuoteText(const lx::Variant &value);
// A date as a Jet literal: "mm/dd/yyyy hh:nn:ss" (mode 1) or with the time 00:00:00 (mode 0),
// between "#" signs; "null" for another mode.
[[nodiscard]] QString SqlDateText(const lx::Variant &value, int mode = 1);

// Database helpers (result-code pattern).
eDataErr RecOpen(RsPtr &rs, const QString &sql, const DbPtr &db, int type = 8);
// Runs a statement; message is empty when it ran and changed `expected` rows (any number when
// expected is 0), else tells why (the engine's errors and the statement) and is shown in a box.
void SqlRun(const DbPtr &db, const QString &sql, qint32 expected, QString &message);
// Field `field` of the first row of a query, Null when there is none; status is RecOpen's.
lx::Variant RecFieldValue(const DbPtr &db, const QString &sql, qint16 &status, int field = 0);
// LoadRows: rows of a query as a (field, row) array, or Null; report-and-ask "LoadRows".
lx::Variant RowsLoad(const QString &sql, const DbPtr &db, lx::Variant &maxRec,
                     const std::optional<lx::Variant> &sqlCount = std::nullopt);
// True when the object's default member answers the key (a recordset's field by name, a
// collection's item by key, a table definition's field by name).
[[nodiscard]] bool HasMember(const lx::Variant &object, const QString &key);
[[nodiscard]] bool HasMember(const RsPtr &rs, const QString &key);          // see above
[[nodiscard]] bool HasMember(const TableDefPtr &table, const QString &key);  // see above
// Calls the object's Close ignoring errors and releases the reference.
void ObjClose(lx::Variant &object);

} // namespace LxKit::mod
