#include "platform/core/failure.h"

namespace lx {

Error toError(std::exception_ptr e)
{
    try {
        std::rethrow_exception(std::move(e));
    } catch (const Error &err) {
        return err;
    } catch (const std::bad_alloc &) {
        return Error(err::OutOfMemory);
    } catch (const std::exception &ex) {
        return Error(err::InvalidCall, QString::fromLocal8Bit(ex.what()));
    } catch (...) {
        return Error(err::InvalidCall);
    }
}

StepRunner::StepRunner(AnswerProvider provider, QString routine)
    : m_provider(std::move(provider))
    , m_routine(std::move(routine))
{
}

int StepRunner::ask(const Error &e)
{
    ++m_failures;
    // Without a provider nobody can answer: the failure goes to the caller, as a plain step.
    int answer = AnswerAbort;
    if (m_provider)
        answer = m_provider(e, m_routine);
    if (answer != AnswerAbort && answer != AnswerRetry)
        ++m_ignored;
    return answer;
}

} // namespace lx
