#include "platform/host/eventlog.h"

#include <syslog.h>

namespace lx::host {

namespace {

EventLog *g_installed = nullptr;

// openlog keeps the pointer: the ident must live as long as the process.
constexpr char Ident[] = "Lx";

int priority(EventType type)
{
    switch (type) {
    case EventType::Information: return LOG_INFO;
    case EventType::Warning: return LOG_WARNING;
    case EventType::Error: return LOG_ERR;
    }
    return LOG_INFO;
}

} // namespace

EventLog::~EventLog() = default;

SyslogEventLog::SyslogEventLog(bool echoToStderr)
    : m_options(LOG_PID | (echoToStderr ? LOG_PERROR : 0))
{
}

SyslogEventLog::~SyslogEventLog() = default;

void SyslogEventLog::write(EventType type, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Opened on every entry, so that an openlog of another part of the host (another ident or
    // facility) does not redirect our entries.
    openlog(Ident, m_options, LOG_USER);
    syslog(LOG_USER | priority(type), "%s", bytes.constData());
}

MemoryEventLog::MemoryEventLog() = default;
MemoryEventLog::~MemoryEventLog() = default;

void MemoryEventLog::write(EventType type, const QString &text)
{
    m_entries.append(Entry{type, text});
}

EventLog &eventLog()
{
    if (g_installed)
        return *g_installed;
    static SyslogEventLog systemLog;
    return systemLog;
}

EventLog *setEventLog(EventLog *log)
{
    EventLog *previous = g_installed;
    g_installed = log;
    return previous;
}

void writeEvent(EventType type, const QString &text)
{
    eventLog().write(type, text);
}

} // namespace lx::host
