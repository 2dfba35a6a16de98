#include "platform/shell/inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace lx::shell {

namespace {

bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// "[name]" (blanks around allowed, anything after "]" ignored): the name, blanks removed.
std::optional<QString> sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

bool fitsLatin1(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

} // namespace

std::optional<QString> iniLineKey(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || isComment(t) || t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return t.left(eq).trimmed();
}

bool IniFile::load(const QString &path, QString *error)
{
    m_lines.clear();
    m_ends.clear();
    m_eol = QStringLiteral("\n");
    m_utf8 = true;
    m_bom = false;
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_bom = true;
        bytes.remove(0, 3);
    }
    QString text;
    // The mark was taken off above: a second one is text (the decoder would drop it).
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    text = utf8.decode(bytes);
    if (utf8.hasError()) {
        m_utf8 = false;
        text = QString::fromLatin1(bytes);
    }
    const qsizetype firstLf = text.indexOf(QLatin1Char('\n'));
    if (firstLf > 0 && text.at(firstLf - 1) == QLatin1Char('\r'))
        m_eol = QStringLiteral("\r\n");
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        QString line = text.mid(start, (lf < 0 ? text.size() : lf) - start);
        QString end = lf < 0 ? QString() : QStringLiteral("\n");
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
            end.prepend(QLatin1Char('\r'));
        }
        m_lines << line;
        m_ends << end;
        start = lf < 0 ? text.size() : lf + 1;
    }
    return true;
}

void IniFile::insertLine(int at, const QString &line)
{
    QString end = m_eol;
    if (at == m_lines.size() && at > 0 && !m_ends.last().endsWith(QLatin1Char('\n'))) {
        // After a last line without line end: the new line ends the file as it did, and the old
        // last line gets a full line end.
        end = m_ends.last();
        m_ends.last() = m_ends.last() == QLatin1String("\r") ? QStringLiteral("\r\n") : m_eol;
    }
    m_lines.insert(at, line);
    m_ends.insert(at, end);
}

std::optional<IniFile::Span> IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionName(m_lines.at(i));
        if (!name || name->compare(section.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        Span s{i, i + 1};
        while (s.end < m_lines.size() && !sectionName(m_lines.at(s.end)))
            ++s.end;
        return s;
    }
    return std::nullopt;
}

int IniFile::findKey(const Span &span, const QString &key) const
{
    for (int i = span.header + 1; i < span.end; ++i) {
        const auto k = iniLineKey(m_lines.at(i));
        if (k && k->compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const auto span = findSection(section);
    if (!span)
        return std::nullopt;
    const int line = findKey(*span, key);
    if (line < 0)
        return std::nullopt;
    const QString &l = m_lines.at(line);
    QString v = l.mid(l.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    if (hasLineBreak(sec) || sec.contains(QLatin1Char(']')))
        return refuse(QStringLiteral("nome di sezione non valido: %1").arg(section));
    if (k.isEmpty() || hasLineBreak(k) || k.contains(QLatin1Char('=')) || isComment(k) || k.startsWith(QLatin1Char('[')))
        return refuse(QStringLiteral("nome di voce non valido: %1").arg(key));
    if (hasLineBreak(value))
        return refuse(QStringLiteral("il valore di %1 contiene un a capo").arg(key));

    if (const auto span = findSection(sec)) {
        const int line = findKey(*span, k);
        if (line >= 0) {
            // Keep everything up to the value: the key's spelling, indentation and blanks.
            const QString &old = m_lines.at(line);
            qsizetype start = old.indexOf(QLatin1Char('=')) + 1;
            while (start < old.size() && (old.at(start) == QLatin1Char(' ') || old.at(start) == QLatin1Char('\t')))
                ++start;
            m_lines[line] = old.left(start) + value;
            return true;
        }
        int at = span->end;
        // Blank lines and comments at the end of a section usually open the next one.
        while (at > span->header + 1 && (m_lines.at(at - 1).trimmed().isEmpty() || isComment(m_lines.at(at - 1).trimmed())))
            --at;
        insertLine(at, k + QLatin1Char('=') + value);
        return true;
    }
    insertLine(int(m_lines.size()), QLatin1Char('[') + sec + QLatin1Char(']'));
    insertLine(int(m_lines.size()), k + QLatin1Char('=') + value);
    return true;
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        text += m_lines.at(i) + m_ends.at(i);
    // The mark's three bytes go back also before a file that is not UTF-8 after them.
    const QByteArray bom = m_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    if (!m_utf8 && fitsLatin1(text))
        return bom + text.toLatin1();
    // A Latin-1 file given a text beyond Latin-1 becomes UTF-8: every character keeps its meaning.
    return bom + text.toUtf8();
}

bool IniFile::save(const QString &path, QString *error) const
{
    QSaveFile f(path);
    // Unbuffered: a write the disk refuses fails at once and the old file stays (a buffered
    // write failing in the final flush went unseen by the commit).
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = toBytes();
    if (f.write(bytes) != bytes.size() || f.error() != QFileDevice::NoError || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

std::optional<QString> IniFile::readValue(const QString &path, const QString &section, const QString &key)
{
    IniFile ini;
    if (!ini.load(path))
        return std::nullopt;
    return ini.value(section, key);
}

bool IniFile::writeValue(const QString &path, const QString &section, const QString &key, const QString &value,
                         QString *error)
{
    IniFile ini;
    return ini.load(path, error) && ini.setValue(section, key, value, error) && ini.save(path, error);
}

} // namespace lx::shell
