// What the harnesses share: reading the fuzzer's bytes as the parts a parser takes (texts split
// at NUL bytes, small choices from single bytes), the locale a case runs under, and the headless
// application that widget code needs.
#pragma once

#include "platform/core/locale.h"

#include <QApplication>
#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

// The input as a cursor: a byte for a choice, then texts up to the next NUL (the last one to
// the end). Bytes past the end read as 0 and texts as empty, so every input is a valid case.
class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size) : m_data(reinterpret_cast<const char *>(data)), m_size(size) {}

    std::uint8_t byte()
    {
        return m_pos < m_size ? static_cast<std::uint8_t>(m_data[m_pos++]) : 0;
    }
    // The bytes up to the next NUL (dropped) or the end.
    QByteArray bytes()
    {
        std::size_t end = m_pos;
        while (end < m_size && m_data[end] != '\0')
            ++end;
        QByteArray out(m_data + m_pos, static_cast<qsizetype>(end - m_pos));
        m_pos = end < m_size ? end + 1 : end;
        return out;
    }
    QString text() { return QString::fromUtf8(bytes()); }
    // Everything left, NUL bytes included.
    QByteArray rest()
    {
        QByteArray out(m_data + m_pos, static_cast<qsizetype>(m_size - m_pos));
        m_pos = m_size;
        return out;
    }

private:
    const char *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// The locales the parsers are tried under: Italian (the users'), English (point and comma
// swapped, month-first dates), Swiss German (apostrophe grouping), French (blank grouping) and
// Arabic (digits and signs outside ASCII). Set only when it changes: a change empties the
// locale caches.
inline void useLocale(std::uint8_t choice)
{
    static const QLocale locales[] = {
        QLocale(QLocale::Italian, QLocale::Italy),   QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Switzerland), QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Arabic, QLocale::Egypt)};
    static int current = -1;
    const int index = choice % int(std::size(locales));
    if (index != current) {
        lx::Locale::setCurrent(locales[index]);
        current = index;
    }
}

// A headless application for code that builds widgets, pictures or fonts.
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace fuzz
