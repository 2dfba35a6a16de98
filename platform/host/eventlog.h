// The application event log: a sink for information, warning and error entries, written to
// syslog by default and kept in memory for tests.
#pragma once

#include <QList>
#include <QString>

namespace lx::host {

enum class EventType : int {
    Information = 0,
    Warning = 1,
    Error = 2,
};

// Where event-log entries go. A log that cannot be written loses the entry silently: write
// reports no failure.
class EventLog
{
public:
    virtual ~EventLog();
    virtual void write(EventType type, const QString &text) = 0;
};

// The system log: each entry goes to syslog under the ident "Lx" and the facility LOG_USER, with
// priority LOG_INFO, LOG_WARNING or LOG_ERR. The text is sent as UTF-8, line breaks included.
class SyslogEventLog : public EventLog
{
public:
    // echoToStderr: also write each entry to standard error (syslog's LOG_PERROR).
    explicit SyslogEventLog(bool echoToStderr = false);
    ~SyslogEventLog() override;

    void write(EventType type, const QString &text) override;

private:
    int m_options;
};

// Keeps every entry in order, for tests.
class MemoryEventLog : public EventLog
{
public:
    struct Entry
    {
        EventType type = EventType::Information;
        QString text;
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    MemoryEventLog();
    ~MemoryEventLog() override;

    void write(EventType type, const QString &text) override;
    [[nodiscard]] const QList<Entry> &entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    QList<Entry> m_entries;
};

// The process-wide sink: the one installed with setEventLog, else a SyslogEventLog.
[[nodiscard]] EventLog &eventLog();
// Installs a sink (not owned; it must outlive its installation) and returns the one installed
// before (nullptr for the built-in syslog sink). nullptr restores the syslog sink.
EventLog *setEventLog(EventLog *log);
// eventLog().write(type, text).
void writeEvent(EventType type, const QString &text);

} // namespace lx::host
