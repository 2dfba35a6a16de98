// The lxkit command line: argument reading, value parsing and the subcommand table.
#pragma once

#include "platform/core/variant.h"
#include "platform/host/messages.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

class QImage;

namespace lxkit {

// Bad command-line input: the tool prints the message on one line and exits with status 2.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Reads options and positional arguments in order.
class Args
{
public:
    explicit Args(QStringList args) : m_args(std::move(args)) {}

    [[nodiscard]] bool atEnd() const { return m_pos >= m_args.size(); }
    [[nodiscard]] QString peek() const { return atEnd() ? QString() : m_args.at(m_pos); }
    QString take() { return atEnd() ? QString() : m_args.at(m_pos++); }
    // The value after an option; UsageError when it is missing.
    QString value(const QString &option);

private:
    QStringList m_args;
    qsizetype m_pos = 0;
};

// A value given on the command line, read locale-independently: "double", "single", "long",
// "currency" with a point; "date" as yyyy-mm-dd[ hh:nn[:ss]]; "boolean" as true/false/1/0;
// "string" as is. An empty type guesses: a number, else a date, else text.
lx::Variant parseValue(const QString &text, const QString &type);

// One CSV record: comma-separated, fields with a comma or quote are quoted, quotes doubled inside.
QStringList csvRecord(const QString &line);

// Applies --locale L (e.g. it_IT, en_US) to the process-wide locale; UsageError when unknown.
void applyLocale(const QString &name);
// Checks LX_LOCALE, the locale used when no --locale is given: UsageError as applyLocale's when
// it is set to a locale that does not exist.
void checkEnvironmentLocale();

// Writes an output file (-o, --report ...). A regular file (or a new one) is written through a
// temporary file renamed over it, so that a failure leaves what was there; a FIFO, a device or
// a socket is written into directly, never replaced. lx::Error 75 when it cannot be written.
void writeOutputFile(const QString &path, const QByteArray &bytes);
// A picture as a PNG output file, through writeOutputFile.
void writePngFile(const QImage &image, const QString &path);

// The command line's message boxes: written to standard error and answered from --answer in
// order; when no answer is left, a box that offers Abort is aborted (a failing step must not
// retry for ever) and any other takes its default button.
class AnsweringConsole : public lx::host::MessageService
{
public:
    lx::host::ConsoleMessageService console;
    lx::host::Answer show(const lx::host::MessageRequest &request) override;
};

int cmdFormat(Args &args);
int cmdDemo(Args &args);
int cmdDb(Args &args);
int cmdCall(Args &args);
int cmdChart(Args &args);
int cmdUvalue(Args &args);
int cmdPattern(Args &args);
int cmdRtf(Args &args);

// The demo's layered structures: computes and draws every structure of the sample job database
// (a file; absent: a note and nothing else) into the folder. Returns the number drawn.
int demoLayers(const QString &outDir, const QString &database);
// The Glaser diagram of sample structure 1 under the sample climate of Milan (glaser.png).
void demoGlaser(const QString &outDir, const QString &database);

// The demo's report document: the sample report and table over the sample databases (files in
// sampleDir), written to outDir/relazione.rtf. Returns the path written.
QString demoReport(const QString &outDir, const QString &sampleDir);

// The demo's chart: a sample chart drawn into outDir/grafico.png. Returns the path written.
QString demoChart(const QString &outDir);

} // namespace lxkit
