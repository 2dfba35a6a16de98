// lxkit: the command-line tool over the Lx libraries, for scripting and black-box tests.
#include "cli.h"

#include "platform/core/error.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace lxkit {
int cmdRtfImport(Args &args);
int cmdWindow(Args &args);
}

namespace lxkit {
int cmdJobs(Args &args);
}

namespace lxkit {
int cmdDynamic(Args &args);
int cmdGlaser(Args &args);
}

namespace lxkit {
int cmdControl(Args &args);
}

namespace lxkit {
int cmdStrati(Args &args);
}

namespace {

struct Command
{
    const char *name;
    int (*run)(lxkit::Args &);
    const char *usage;        // the forms of the command line, one a line
    const char *description;  // one line for lxkit --help, the first of the command's --help
    bool widgets = false;     // needs a QApplication (widgets, fonts); else a QCoreApplication
};

const Command commands[] = {
    {"format", lxkit::cmdFormat,
     "format VALUE PATTERN [--type double|single|long|date|string|boolean|currency] [--locale L]",
     "Prints Format(VALUE, PATTERN)."},
    {"db", lxkit::cmdDb,
     "db FILE [--password P] [--readonly] [--exclusive] SQL\n"
     "db FILE [--password P] --run SCRIPT\n"
     "db --create FILE [--password P]\n"
     "db --translate [--postgresql] SQL",
     "Runs Jet SQL on a database file or server, creates a file, or prints the SQL it runs."},
    {"call", lxkit::cmdCall,
     "call [--locale L] [--db FILE [--password P]] [--answer A]... MEMBER [ARG...]\n"
     "call [--locale L] [--db FILE [--password P]] [--answer A]... --script FILE\n"
     "call [--choose PATH|cancel [--filter N]]... [--xdg-data-home DIR] MEMBER [ARG...]\n"
     "call [--answer A]... --class LxDitte [--archives DIR] [--png FILE] (MEMBER [ARG...] | --script FILE)",
     "Calls members of the procedure library (or of --class) and prints each result as JSON.", true},
    {"demo", lxkit::cmdDemo, "demo [--out DIR]",
     "Runs the kit on the sample data and writes pictures, texts and a report to a folder.", true},
    {"chart", lxkit::cmdChart,
     "chart SPEC.json -o OUT.png [--report REPORT.json] [--props-in FILE] [--props-out FILE]",
     "Draws the chart that SPEC.json describes.", true},
    {"uvalue", lxkit::cmdUvalue,
     "uvalue (--db FILE --layers TABLE --code N [--password P] | --csv FILE) [--structtype 1|2|3] [--internal] [--rivestimento] [--locale L] [--png FILE [--size PX] [--horizontal] [--numbers] [--mark N]]",
     "Computes the transmittance of a layered structure (EN ISO 6946) and can draw its section.", true},
    {"pattern", lxkit::cmdPattern, "pattern CODE -o FILE.png [--size PX]",
     "Draws the hatch of a material code as the layer editor previews it.", true},
    {"dynamic", lxkit::cmdDynamic,
     "dynamic (--db FILE --layers TABLE --code N [--password P] | --csv FILE) [--structtype 1|2|3] [--internal]",
     "Computes the dynamic characteristics of a layered structure (EN ISO 13786).", true},
    {"glaser", lxkit::cmdGlaser,
     "glaser (--db FILE --layers TABLE --code N [--password P] | --csv FILE) --climate FILE [--class 1-5] [--structtype 1|2|3] [--internal] [--month M --png FILE]",
     "Checks a layered structure for interstitial condensation (EN ISO 13788).", true},
    {"rtf", lxkit::cmdRtf,
     "rtf --templates T.db [--data D.db] -o OUT.rtf [--subject S] [--landscape] [--paper W H] [--margins L R T B] [--no-headfoot] [--locale L] [--text NAME=VALUE]... [--trasl ID=TEXT]... [--column NAME=VALUE|NAME=@FIELD]... [--picture NAME=FILE.png]... [--answer A]... PIECE... (PIECE: --report KEY [--sql SQL] [--force N] | --table KEY [--sql SQL] [--force N] [--page-header] | --page-break | --page-after)",
     "Writes an RTF document from report and table templates, the pieces in the order given.", true},
    {"jobs", lxkit::cmdJobs,
     "jobs (list DIR | path DIR --name NAME [--save] [--answer A]... | paste SRC DIR | delete JOB [--answer A]...) [--ext .EXT]... [--desc TEXT]... [--folder-mode] [--files-first] [--type K] [--details] [--lang OFFSET] [--png FILE]",
     "Lists, names, pastes or deletes jobs with the job browser.", true},
    {"rtf-import", lxkit::cmdRtfImport, "rtf-import FORM.ui --templates T.db [--table] [--answer A]...",
     "Imports a Qt Designer form as a report (or table) template."},
    {"window", lxkit::cmdWindow, "window about|splash|info|studio [--set NAME=VALUE]... [--answer A]... --png FILE",
     "Shows a product window and writes its picture.", true},
    {"control", lxkit::cmdControl,
     "control ulxText|ulxBar|ulxSlide|ulxToolTip|calendar [--props-in F] [--props-out F] [--answer A]... [--png FILE] --script FILE",
     "Drives an input control with a script of actions and prints its events and state.", true},
    {"strati", lxkit::cmdStrati,
     "strati --db FILE --main TABLE --layers TABLE --code N [--archives DIR] [--props-in F] [--props-out F] [--answer A]... [--png FILE] --script FILE",
     "Drives the layer editor on a structure of a job database with a script of actions.", true},
};

void printUsage(FILE *to)
{
    std::fprintf(to, "usage: lxkit --version\n");
    std::fprintf(to, "       lxkit COMMAND --help\n");
    for (const Command &c : commands) {
        const QList<QByteArray> forms = QByteArray(c.usage).split('\n');
        for (const QByteArray &form : forms)
            std::fprintf(to, "       lxkit %s\n", form.constData());
    }
    std::fprintf(to, "\ncommands:\n");
    for (const Command &c : commands)
        std::fprintf(to, "  %-11s %s\n", c.name, c.description);
}

} // namespace

const Command *findCommand(int argc, char *argv[])
{
    if (argc < 2)
        return nullptr;
    for (const Command &c : commands)
        if (std::strcmp(argv[1], c.name) == 0)
            return &c;
    return nullptr;
}

int main(int argc, char *argv[])
{
    const Command *command = findCommand(argc, argv);
    std::unique_ptr<QCoreApplication> app;
    if (command && command->widgets) {
        // Widgets and painting work without a display: default to the offscreen platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt wants a private runtime folder; a command-line run often has none set.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/lxkit-runtime-" + QByteArray::number(getuid());
            if (QDir().mkpath(QString::fromLocal8Bit(dir)))
                QFile::setPermissions(QString::fromLocal8Bit(dir), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", dir);
        }
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const QString first = arguments.value(0);
    lxkit::Args args(arguments.mid(1));

    if (first == QLatin1String("--version")) {
        std::printf("lxkit %s\n", LX_VERSION);
        return 0;
    }
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        printUsage(stdout);
        return 0;
    }
    for (const Command &c : commands) {
        if (first != QLatin1String(c.name))
            continue;
        args.setCommand(QString::fromLatin1(c.name), QString::fromLatin1(c.usage), QString::fromLatin1(c.description));
        try {
            return c.run(args);
        } catch (const lxkit::HelpRequested &help) {
            std::fputs(help.text().toLocal8Bit().constData(), stdout);
            return 0;
        } catch (const lxkit::UsageError &e) {
            std::fprintf(stderr, "lxkit %s: %s\n", c.name, e.what());
            return 2;
        } catch (const lx::Error &e) {
            std::fprintf(stderr, "lxkit %s: error %d: %s\n", c.name, e.Number(),
                         e.Description().toLocal8Bit().constData());
            return 1;
        }
    }
    if (first.isEmpty())
        std::fprintf(stderr, "lxkit: missing command\n");
    else
        std::fprintf(stderr, "lxkit: unknown command: %s\n", first.toLocal8Bit().constData());
    printUsage(stderr);
    return 2;
}
