// The user settings store: the registry of the desktop, kept as folders and JSON files under the
// user's configuration folder. Keys are backslash-separated paths under a hive; each key holds
// named values that are texts (type 1) or 32-bit numbers (type 4).
#pragma once

#include "platform/core/variant.h"

#include <QString>
#include <QStringList>

namespace lx::shell {

enum class Hive { CurrentUser, LocalMachine };

// Value types as the registry numbers them.
enum ValueType : int { RegSz = 1, RegDword = 4 };

class SettingsStore
{
public:
    // The folder holding the store: LX_SETTINGS_DIR when set, else "lx/registry" under the
    // user's configuration folder. Tests point it elsewhere with setRoot.
    [[nodiscard]] static QString root();
    static void setRoot(const QString &folder);  // empty: back to the default

    // The value, or Null when the key or the value does not exist or cannot be read. A text
    // value comes back as text up to its first NUL; a number as a 32-bit number.
    [[nodiscard]] static Variant value(Hive hive, const QString &key, const QString &name);
    // Writes a text (type 1) or a number (type 4: integer kinds and booleans), creating the key.
    // Returns false (and changes nothing) when the store cannot be written.
    static bool setValue(Hive hive, const QString &key, const QString &name, const Variant &value);
    // Removes a value; true when it existed and was removed.
    static bool removeValue(Hive hive, const QString &key, const QString &name);
    // Removes a key with its values and sub-keys; true when it existed and was removed.
    static bool removeKey(Hive hive, const QString &key);
    [[nodiscard]] static bool keyExists(Hive hive, const QString &key);
    [[nodiscard]] static QStringList valueNames(Hive hive, const QString &key);
    [[nodiscard]] static QStringList subKeys(Hive hive, const QString &key);
};

} // namespace lx::shell
