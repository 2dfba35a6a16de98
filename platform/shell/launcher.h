// The launcher service: opening documents and web links with the desktop's programs, and the
// desktop's mail composer; a Qt implementation for hosts and a scripted one for tests and the
// command-line tool that records what would have been opened.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace lx::shell {

struct MailRequest
{
    QString to;
    QString subject;
    QString body;
    QString attachment;   // a file path, or empty
    friend bool operator==(const MailRequest &, const MailRequest &) = default;
};

// How a mail went to the composer.
enum class MailOutcome {
    Composer,        // xdg-email took the message with its attachment
    LinkWithoutFile, // only a mailto: link could be opened: the attachment must be added by hand
    Failed,
};

class LauncherService
{
public:
    virtual ~LauncherService();
    // Opens a file:// URL with the program of its type, or an http(s) URL in the browser. True
    // when the desktop took it. Never runs a command line.
    virtual bool open(const QUrl &url) = 0;
    virtual MailOutcome mail(const MailRequest &request) = 0;
};

// The process-wide service: the one installed with setLauncherService, else the desktop's.
[[nodiscard]] LauncherService &launcherService();
LauncherService *setLauncherService(LauncherService *service);

// The desktop: QDesktopServices for URLs; xdg-email started with an argument list (no shell),
// else a mailto: link with subject and body.
class DesktopLauncherService : public LauncherService
{
public:
    bool open(const QUrl &url) override;
    MailOutcome mail(const MailRequest &request) override;

    // The arguments given to xdg-email for a request.
    [[nodiscard]] static QStringList xdgEmailArguments(const MailRequest &request);
    // The mailto: link for a request (no attachment: mailto cannot carry one reliably).
    [[nodiscard]] static QUrl mailtoUrl(const MailRequest &request);
};

// Records every URL and mail; answers with the set outcome (success by default).
class ScriptedLauncherService : public LauncherService
{
public:
    struct Record
    {
        QUrl url;              // empty for a mail
        bool isMail = false;
        MailRequest mail;
    };

    void setOpenResult(bool ok) { m_openOk = ok; }
    void setMailOutcome(MailOutcome outcome) { m_mail = outcome; }
    [[nodiscard]] const QList<Record> &records() const { return m_records; }
    void clear() { m_records.clear(); }

    bool open(const QUrl &url) override;
    MailOutcome mail(const MailRequest &request) override;

private:
    bool m_openOk = true;
    MailOutcome m_mail = MailOutcome::Composer;
    QList<Record> m_records;
};

} // namespace lx::shell
