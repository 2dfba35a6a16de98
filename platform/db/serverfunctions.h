// The SQL a PostgreSQL connection runs when it opens: the Jet functions as session functions
// (pg_temp.jet_*, with the user's decimal separator and date order) and the shared objects the
// engine's tables use (the case-blind collation lx_nocase, the Yes/No and Byte domains).
#pragma once

#include <QString>

namespace lx::db {

[[nodiscard]] QString serverSessionFunctions();
[[nodiscard]] QString serverSharedObjects();

} // namespace lx::db
