// The four ways a public operation reports failure: plain (raise to the caller), ignore
// (skip the failing step), result code (map failure to a code), and report-and-ask (a step
// runner whose answer provider chooses Abort, Retry or Ignore for each failing step).
#pragma once

#include "platform/core/error.h"

#include <QString>
#include <exception>
#include <functional>
#include <new>
#include <utility>

namespace lx {

// Button codes of an Abort/Retry/Ignore answer.
enum Answer : int { AnswerAbort = 3, AnswerRetry = 4, AnswerIgnore = 5 };

// Turns anything a step may throw into an lx::Error: lx::Error passes unchanged, bad_alloc
// becomes error 7, any other std::exception error 5 with its message.
[[nodiscard]] Error toError(std::exception_ptr e);

// Ignore pattern: runs one step and swallows its failure. Returns whether the step succeeded.
template <typename Step>
bool ignoreErrors(Step &&step) noexcept
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        return false;
    }
}

// Result-code pattern: runs the step and returns its code; a failure is handed to onError
// (which typically shows the message) and gives failureCode.
template <typename Code, typename Step, typename OnError>
Code resultCode(Code failureCode, Step &&step, OnError &&onError)
{
    try {
        return std::forward<Step>(step)();
    } catch (...) {
        const Error e = toError(std::current_exception());
        try {
            onError(e);
        } catch (...) {
        }
        return failureCode;
    }
}

// Report-and-ask pattern. The answer provider sees the error and the routine name and returns
// AnswerAbort, AnswerRetry or AnswerIgnore (any other code counts as Ignore).
using AnswerProvider = std::function<int(const Error &error, const QString &routine)>;

class StepRunner
{
public:
    StepRunner(AnswerProvider provider, QString routine);

    // The routine name shown for the next failures (composed names change per row).
    void setRoutine(const QString &routine) { m_routine = routine; }
    [[nodiscard]] const QString &routine() const { return m_routine; }

    // Runs the step until it succeeds or the provider says otherwise. Returns true when the step
    // succeeded, false when it failed and the answer was Ignore; on Abort the error is thrown
    // to the caller with its number, source and description unchanged.
    template <typename Step>
    bool run(Step &&step)
    {
        for (;;) {
            try {
                step();
                return true;
            } catch (...) {
                const Error e = toError(std::current_exception());
                switch (ask(e)) {
                case AnswerAbort:
                    throw e;
                case AnswerRetry:
                    continue;
                default:
                    return false;
                }
            }
        }
    }

    // Number of failures seen so far, and of those that were ignored.
    [[nodiscard]] int failures() const { return m_failures; }
    [[nodiscard]] int ignored() const { return m_ignored; }

private:
    int ask(const Error &e);

    AnswerProvider m_provider;
    QString m_routine;
    int m_failures = 0;
    int m_ignored = 0;
};

} // namespace lx
