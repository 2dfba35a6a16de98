// INI files read and written in place: sections and keys compared without regard to case, the
// file's lines, comments, order, line ends and encoding kept; a change is written whole to a
// temporary file renamed over the old one, so a failed write leaves the old file.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace lx::shell {

class IniFile
{
public:
    // Reads the file. A missing file is an empty document (true); a file that exists and cannot
    // be read is false with a reason in *error.
    bool load(const QString &path, QString *error = nullptr);

    // The value of the key in the section: the text after the first "=", blanks around it
    // removed and one pair of surrounding quotes (" or ') taken off. The first section and the
    // first key of that name count. nullopt when the section or the key is missing.
    [[nodiscard]] std::optional<QString> value(const QString &section, const QString &key) const;
    // Sets the key: an existing line keeps its key's spelling and the text up to the value; a
    // new key goes after the last line of its section; a new section is added at the end.
    // False (nothing changed, reason in *error) for a section name holding "]" or a line break,
    // a key that is empty or holds "=" or a line break, a key or section starting with ";" or
    // "[", or a value holding a line break: those could not be read back as written.
    bool setValue(const QString &section, const QString &key, const QString &value, QString *error = nullptr);

    // The document as bytes, in the file's encoding (UTF-8, with its byte-order mark when it
    // had one, or Latin-1 for a file that was not UTF-8 and whose texts still fit in Latin-1).
    [[nodiscard]] QByteArray toBytes() const;
    // Writes the document through a temporary file renamed over path. False, with the reason,
    // when anything fails; the old file is then untouched.
    bool save(const QString &path, QString *error = nullptr) const;

    [[nodiscard]] const QStringList &lines() const { return m_lines; }

    // One-call forms: read one value; set one value and save.
    [[nodiscard]] static std::optional<QString> readValue(const QString &path, const QString &section, const QString &key);
    static bool writeValue(const QString &path, const QString &section, const QString &key, const QString &value,
                           QString *error = nullptr);

private:
    struct Span
    {
        int header = -1;  // line of "[section]"
        int end = 0;      // one past the section's last line
    };
    [[nodiscard]] std::optional<Span> findSection(const QString &section) const;
    [[nodiscard]] int findKey(const Span &span, const QString &key) const;
    // Inserts a line before line at (at the end when at is the line count) with the file's line end.
    void insertLine(int at, const QString &line);

    QStringList m_lines;
    // Each line's own end as the file has it: "\r\n" or "\n", for the last line also "\r" or ""
    // (no final line end). Files with mixed line ends keep them.
    QStringList m_ends;
    QString m_eol = QStringLiteral("\n");   // the end of new lines: the file's first one
    bool m_utf8 = true;
    bool m_bom = false;
};

// The key of a "key=value" line (blanks removed), or nullopt for comments, section headers,
// blank lines and lines without "=".
[[nodiscard]] std::optional<QString> iniLineKey(const QString &line);

} // namespace lx::shell
