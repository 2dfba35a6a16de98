// The Jet functions offered inside SQL (IIf, Nz, UCase, Left, Mid, InStr, Val, CStr, Year,
// Format, ...), registered on a SQLite connection under the "jet_" prefix, plus the helpers
// jet_cat (& concatenation) and jet_like (Jet LIKE patterns).
#pragma once

#include "platform/core/variant.h"

struct sqlite3;
struct sqlite3_value;

namespace lx::db {

// The longest text or blob a statement may make, in bytes (UTF-8): beyond it the statement fails
// with the engine's out-of-memory error instead of taking gigabytes.
inline constexpr int MaxTextBytes = 100'000'000;

// Registers every Jet function on the connection. Returns false when SQLite refused one.
bool registerJetFunctions(sqlite3 *db);

// Jet pattern matching without regard to case: * any run, ? one character, # one digit,
// [abc], [a-z] and [!abc] character lists.
[[nodiscard]] bool jetLike(const QString &value, const QString &pattern);

} // namespace lx::db
