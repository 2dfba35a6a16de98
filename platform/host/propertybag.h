// The property bag: the host's saved-window store in which controls keep their properties by
// name, written only when different from the default; in memory or in a text file.
#pragma once

#include "platform/core/error.h"
#include "platform/core/variant.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace lx::host {

// Names are compared without regard to case; a stored entry keeps the spelling and the place of
// its first write. Values are scalar variants: Empty, Null, numbers of every kind, dates, texts,
// booleans and error values.
class PropertyBag
{
public:
    virtual ~PropertyBag();

    // The stored value, or defaultValue when the name is not stored.
    [[nodiscard]] Variant readProperty(const QString &name, const Variant &defaultValue = {}) const;
    // Stores the value under the name, at the end of the order when the name is new. When the
    // value equals defaultValue (numbers, booleans and dates by value, texts exactly, other kinds
    // when identical) nothing is stored and an entry of that name is removed; without a default
    // the value is always stored. Errors: 5 for an empty name; 13 for an array or an object
    // (then nothing changes).
    void writeProperty(const QString &name, const Variant &value,
                       const std::optional<Variant> &defaultValue = std::nullopt);

    // Typed reads: defaultValue when the name is not stored, holds Empty or Null, or its value
    // does not convert (an error value, a number out of the type's range). Texts are read as
    // numbers by the leading-number rule (a point as decimal separator, reading stops at the
    // first character that does not fit, 0 when no digit leads), whatever the user's locale; the
    // other kinds convert by the variant rules (integers rounded half to even). readText gives
    // the variant's text (CStr, under the current locale).
    [[nodiscard]] QString readText(const QString &name, const QString &defaultValue = {}) const;
    [[nodiscard]] double readDouble(const QString &name, double defaultValue = 0) const;
    [[nodiscard]] float readSingle(const QString &name, float defaultValue = 0) const;
    [[nodiscard]] std::int32_t readLong(const QString &name, std::int32_t defaultValue = 0) const;
    // Booleans as stored; numbers true when not 0; texts by the variant rule ("True", "False").
    [[nodiscard]] bool readBool(const QString &name, bool defaultValue = false) const;
    // A colour as its 32 bits (0x00BBGGRR, or 0x80000000 + a system-colour index): whole values
    // from -2^31 to 2^32 - 1, negative ones taken as their two's complement.
    [[nodiscard]] std::uint32_t readColor(const QString &name, std::uint32_t defaultValue = 0) const;

    [[nodiscard]] bool contains(const QString &name) const;
    // The stored names in their order.
    [[nodiscard]] virtual QStringList names() const = 0;
    // Removes the entry of that name, if any.
    void remove(const QString &name);

protected:
    [[nodiscard]] virtual std::optional<Variant> find(const QString &name) const = 0;
    // Replaces the value of an existing entry in place, or appends a new entry.
    virtual void store(const QString &name, const Variant &value) = 0;
    virtual void erase(const QString &name) = 0;
};

// A bag held in memory.
class MemoryPropertyBag : public PropertyBag
{
public:
    struct Entry
    {
        QString name;
        Variant value;
    };

    MemoryPropertyBag();
    ~MemoryPropertyBag() override;

    [[nodiscard]] QStringList names() const override;
    [[nodiscard]] const QList<Entry> &entries() const { return m_entries; }
    [[nodiscard]] qsizetype count() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

protected:
    [[nodiscard]] std::optional<Variant> find(const QString &name) const override;
    void store(const QString &name, const Variant &value) override;
    void erase(const QString &name) override;
    void replaceEntries(QList<Entry> entries) { m_entries = std::move(entries); }

private:
    [[nodiscard]] qsizetype indexOf(const QString &name) const;

    QList<Entry> m_entries;
};

// A bag kept in a UTF-8 text file, one entry per line in the bag's order:
//   Name=Type:Value
// Type is Empty, Null, Integer, Long, Single, Double, Currency, Date (the day serial), String,
// Boolean (True or False), Decimal, Byte or Error (the code). Numbers are written with a point as
// decimal separator, singles and doubles in the shortest form that reads back the same value,
// currency with four decimals. In names and values a backslash is written "\\", a line feed
// "\n", a carriage return "\r", a tab "\t", other control characters, unpaired surrogates and
// U+FEFF (read as a byte-order mark at the start of a file) "\uXXXX"; in names "=" is written
// "\=". Blank lines are skipped; a byte-order mark and CR LF line ends are accepted. The bag starts empty: load() reads the file, save() writes it.
class FilePropertyBag : public MemoryPropertyBag
{
public:
    explicit FilePropertyBag(const QString &path);
    ~FilePropertyBag() override;

    [[nodiscard]] QString path() const { return m_path; }

    // Replaces the entries with the file's. On failure returns false, keeps the entries as they
    // were and sets lastError: 53 no such file, 75 the file cannot be opened or read, 321 the
    // content is not UTF-8 or a line is malformed (the description names the line).
    bool load();
    // Writes the entries to the file, replacing it only once the new content is complete, so a
    // failure leaves the old file as it was. On failure returns false and sets lastError: 76 the
    // folder does not exist, 75 the file cannot be written.
    bool save();
    // The error of the last load or save that failed; cleared by one that succeeds.
    [[nodiscard]] const std::optional<Error> &lastError() const { return m_lastError; }

    // The text of the entries in the file's form, and the entries of such a text (error 321).
    [[nodiscard]] static QString encode(const QList<Entry> &entries);
    [[nodiscard]] static QList<Entry> decode(const QString &text);

private:
    QString m_path;
    std::optional<Error> m_lastError;
};

} // namespace lx::host
