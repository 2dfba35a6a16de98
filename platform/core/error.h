// lx::Error: the error object raised by the platform and the components (number, source,
// description), with the classic error numbers and their standard texts.
#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

namespace lx {

// Classic run-time error numbers used across the platform.
namespace err {
inline constexpr int InvalidCall = 5;          // invalid procedure call or argument
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int ArrayFixedOrLocked = 10;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int UserInterrupt = 18;
inline constexpr int ObjectRequired = 424;
inline constexpr int ObjectVariableNotSet = 91;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int KeyAlreadyAssociated = 457;
}

// Thrown by plain operations; carried by the failure patterns.
class Error : public std::exception
{
public:
    // An empty description takes the standard text of the number (standardText()).
    explicit Error(int number, const QString &description = {}, const QString &source = {});

    [[nodiscard]] int Number() const noexcept { return m_number; }
    [[nodiscard]] QString Source() const { return m_source; }
    [[nodiscard]] QString Description() const { return m_description; }
    void setSource(const QString &source);

    const char *what() const noexcept override { return m_what.constData(); }

    // The Italian standard text of a classic error number; "Errore definito dall'applicazione o
    // dall'oggetto" for numbers without one.
    [[nodiscard]] static QString standardText(int number);

private:
    void updateWhat();

    int m_number;
    QString m_source;
    QString m_description;
    QByteArray m_what;
};

// Throws lx::Error(number, description, source).
[[noreturn]] void raise(int number, const QString &description = {}, const QString &source = {});

} // namespace lx
