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

// The --help of a subcommand: the tool prints the text on standard output and exits with status 0.
class HelpRequested : public std::exception
{
public:
    explicit HelpRequested(QString text) : m_text(std::move(text)) {}
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const char *what() const noexcept override { return "help requested"; }

private:
    QString m_text;
};

// The arguments of one subcommand. The subcommand declares its options and positional arguments,
// then parse() checks the command line with QCommandLineParser (unknown options, values, --help)
// and the subcommand walks the checked arguments in the order given: some options apply to the
// one before them (an RTF piece's --sql, a dialog's --filter), which the parser's per-option value
// lists cannot tell.
//
// Before the parser sees them, the arguments are split into options and positional arguments with
// the declared names, so that a positional argument may start with a dash where the subcommand
// allows it (a negative number, "-inf"), an option may take several values (--paper W H), and "--"
// ends the options. An option's value may start with a dash; "--name=value" is accepted too.
class Args
{
public:
    explicit Args(QStringList args);

    // Declaration ----------------------------------------------------------------------------
    // The subcommand's name, its synopsis (one form of the command line a line, without
    // "lxkit") and a one-line description, shown by --help.
    void setCommand(const QString &name, const QString &synopsis, const QString &description);
    // An option: names without dashes (one letter for -x, more for --name); valueName empty for a
    // flag; valueCount > 1 for an option followed by several values (valueName names them all).
    void addOption(const QStringList &names, const QString &description, const QString &valueName = {},
                   int valueCount = 1);
    // A positional argument, as --help lists it.
    void addPositional(const QString &name, const QString &description, const QString &syntax = {});
    // Words that start with a dash and are not declared options are positional arguments (values
    // such as -5); otherwise they are unknown options.
    void setDashPositionals(bool on) { m_dashPositionals = on; }
    // Everything after the first positional argument is positional (a call's MEMBER ARG...).
    void setOptionsEndAtPositional(bool on) { m_optionsEndAtPositional = on; }
    // The start of the message for an unknown option ("unknown option" by default).
    void setUnknownText(const QString &text) { m_unknownText = text; }

    // Checks the command line: UsageError for an unknown option or a missing value, HelpRequested
    // for -h or --help; then, unless --locale is given, the locale of LX_LOCALE
    // (checkEnvironmentLocale). The walk below starts once it has succeeded.
    void parse();

    // The walk, in the order given --------------------------------------------------------------
    [[nodiscard]] bool atEnd() const { return m_pos >= m_items.size(); }
    // The next option as typed ("--sql", "-o") or positional argument.
    QString take();
    // Whether the argument that take() returned last is an option.
    [[nodiscard]] bool isOption() const { return m_pos > 0 && m_items.at(m_pos - 1).option; }
    // The next value of the option that take() returned last; UsageError when it has no more.
    QString value(const QString &option);

    // The parsed command line, in no particular order --------------------------------------------
    [[nodiscard]] QStringList positionals() const;

private:
    struct Item
    {
        QString text;         // the option as typed, or the positional argument
        QStringList values;   // the option's values
        bool option = false;
    };
    struct Declared
    {
        QStringList names;
        QString description, valueName;
        int valueCount = 0;   // 0 for a flag
    };
    struct Positional
    {
        QString name, description, syntax;
    };

    [[nodiscard]] const Declared *find(const QString &name) const;
    [[nodiscard]] QString helpText(const QString &parserHelp) const;

    QStringList m_args;
    QString m_name, m_synopsis, m_description;
    QString m_unknownText = QStringLiteral("unknown option");
    QList<Declared> m_options;
    QList<Positional> m_positionals;
    bool m_dashPositionals = false;
    bool m_optionsEndAtPositional = false;
    bool m_parsed = false;
    QList<Item> m_items;
    qsizetype m_pos = 0;
    qsizetype m_valuePos = 0;  // the next value of the option taken last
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
