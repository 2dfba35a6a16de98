// The SQL a PostgreSQL connection runs when it opens: the Jet functions as session functions
// (pg_temp.jet_*, with the user's decimal separator and date order) and the shared objects the
// engine's tables use (the case-blind collation lx_nocase, the Yes/No and Byte domains).
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace lx::db {

[[nodiscard]] QString serverSessionFunctions();
[[nodiscard]] QString serverSharedObjects();
// The numbers of arguments each session function takes, by its Jet name in lower case ("ucase");
// -1 stands for any number.
[[nodiscard]] const QHash<QString, QSet<int>> &serverFunctionArities();

} // namespace lx::db
