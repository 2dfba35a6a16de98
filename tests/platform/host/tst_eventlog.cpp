/*
 * Tests the event-log sinks. MemoryEventLog records entries in write order. setEventLog and
 * writeEvent route writes through a current sink, which falls back to a SyslogEventLog when unset.
 * SyslogEventLog(true) also echoes each message to standard error, which StderrCapture redirects
 * into a temporary file so the echo can be compared.
 */
#include "platform/host/eventlog.h"

#include <QTemporaryFile>
#include <QTest>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using namespace lx::host;
using namespace Qt::StringLiterals;

// Registers EventType so it can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(lx::host::EventType)

namespace {

// Sends what the process writes on standard error to a file while alive.
class StderrCapture
{
public:
    // Flushes first so earlier buffered output stays out of the file, then keeps a duplicate of
    // the real descriptor and points descriptor 2 at the file. The file must already exist,
    // because open is called without O_CREAT.
    explicit StderrCapture(const QString &path)
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    // Flushes again so the captured text reaches the file before descriptor 2 is restored from the
    // saved duplicate.
    ~StderrCapture()
    {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

private:
    int m_saved = -1;
};

} // namespace

class tst_EventLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void memoryKeepsEntriesInOrder();
    void currentSink();
    void syslogWrites_data();
    void syslogWrites();
};

// Restores the default sink after each test, so a pointer to a test's stack MemoryEventLog is
// dropped before that log is destroyed.
void tst_EventLog::cleanup()
{
    setEventLog(nullptr);
}

void tst_EventLog::memoryKeepsEntriesInOrder()
{
    MemoryEventLog log;
    QVERIFY(log.entries().isEmpty());
    log.write(EventType::Information, u"LX_Titolo - DAO\r\nNella routine «LOADROWS»"_s);
    log.write(EventType::Error, u"guasto"_s);
    log.write(EventType::Warning, QString());
    const QList<MemoryEventLog::Entry> expected{
        {EventType::Information, u"LX_Titolo - DAO\r\nNella routine «LOADROWS»"_s},
        {EventType::Error, u"guasto"_s},
        {EventType::Warning, QString()},
    };
    QCOMPARE(log.entries(), expected);
    log.clear();
    QVERIFY(log.entries().isEmpty());
}

void tst_EventLog::currentSink()
{
    QVERIFY(dynamic_cast<SyslogEventLog *>(&eventLog()));

    MemoryEventLog first;
    MemoryEventLog second;
    // setEventLog returns the sink it replaces, which is nullptr while the default is in use.
    QCOMPARE(setEventLog(&first), nullptr);
    writeEvent(EventType::Warning, u"uno"_s);
    QCOMPARE(setEventLog(&second), &first);
    writeEvent(EventType::Error, u"due"_s);
    QCOMPARE(first.entries(), (QList<MemoryEventLog::Entry>{{EventType::Warning, u"uno"_s}}));
    QCOMPARE(second.entries(), (QList<MemoryEventLog::Entry>{{EventType::Error, u"due"_s}}));
    QCOMPARE(setEventLog(nullptr), &second);
    QVERIFY(dynamic_cast<SyslogEventLog *>(&eventLog()));
}

void tst_EventLog::syslogWrites_data()
{
    QTest::addColumn<EventType>("type");
    QTest::addColumn<QString>("text");

    QTest::newRow("information") << EventType::Information << u"LX_Lx - DAO: errore 3078"_s;
    QTest::newRow("warning") << EventType::Warning << u"avviso"_s;
    QTest::newRow("error, non-ASCII text") << EventType::Error << u"perché «qui» €"_s;
    // Percent signs must come out exactly as written rather than being read as format directives.
    QTest::newRow("percent signs are text, not formats") << EventType::Information << u"100% %s %n"_s;
}

void tst_EventLog::syslogWrites()
{
    QFETCH(EventType, type);
    QFETCH(QString, text);

    // The default sink goes to syslog only; writing must simply work.
    SyslogEventLog().write(type, text);

    // The echo shows what syslog was given: the ident "Lx", the process id and the text.
    QTemporaryFile file;
    // Opening creates the file, which StderrCapture needs since it opens without creating.
    QVERIFY(file.open());
    {
        // The inner scope ends the capture, and with it the final flush, before the file is read.
        const StderrCapture capture(file.fileName());
        SyslogEventLog(true).write(type, text);
    }
    const QString echoed = QString::fromUtf8(file.readAll());
    // For a process id of 4242 and the text "avviso", the expected echo is "Lx[4242]: avviso"
    // followed by a newline.
    const QString expected = u"Lx["_s + QString::number(::getpid()) + u"]: "_s + text + u"\n"_s;
    QCOMPARE(echoed, expected);
}

QTEST_GUILESS_MAIN(tst_EventLog)
#include "tst_eventlog.moc"
