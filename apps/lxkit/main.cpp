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
    const char *usage;
    bool widgets = false;  // needs a QApplication (widgets, fonts); else a QCoreApplication
};

const Command commands[] = {
    {"format", lxkit::cmdFormat,
     "format VALUE PATTERN [--type double|single|long|date|string|boolean|currency] [--locale L]"},
    {"db", lxkit::cmdDb,
     "db FILE [--password P] [--readonly] [--exclusive] SQL | db FILE [--password P] --run SCRIPT | db --create FILE [--password P] | db --translate SQL"},
    {"call", lxkit::cmdCall,
     "call [--locale L] [--db FILE [--password P]] [--answer A]... [--class LxDitte [--archives DIR] [--png FILE]] MEMBER [ARG...] | call ... --script FILE", true},
    {"demo", lxkit::cmdDemo, "demo [--out DIR]", true},
    {"chart", lxkit::cmdChart,
     "chart SPEC.json -o OUT.png [--report REPORT.json] [--props-in FILE] [--props-out FILE]", true},
    {"uvalue", lxkit::cmdUvalue,
     "uvalue (--db FILE --layers TABLE --code N [--password P] | --csv FILE) [--structtype 1|2|3] [--internal] [--rivestimento] [--locale L] [--png FILE [--size PX] [--horizontal] [--numbers] [--mark N]]", true},
    {"pattern", lxkit::cmdPattern, "pattern CODE -o FILE.png [--size PX]", true},
    {"dynamic", lxkit::cmdDynamic,
     "dynamic (--db FILE --layers TABLE --code N [--password P] | --csv FILE) [--structtype 1|2|3] [--internal]", true},
    {"glaser", lxkit::cmdGlaser,
     "glaser (--db FILE --layers TABLE --code N [--password P] | --csv FILE) --climate FILE [--class 1-5] [--structtype 1|2|3] [--internal] [--month M --png FILE]", true},
    {"rtf", lxkit::cmdRtf,
     "rtf --templates T.db [--data D.db] -o OUT.rtf [--subject S] [--landscape] [--paper W H] [--margins L R T B] [--no-headfoot] [--locale L] [--text NAME=VALUE]... [--trasl ID=TEXT]... [--column NAME=VALUE|NAME=@FIELD]... [--picture NAME=FILE.png]... [--answer A]... PIECE... (PIECE: --report KEY [--sql SQL] [--force N] | --table KEY [--sql SQL] [--force N] [--page-header] | --page-break | --page-after)", true},
    {"jobs", lxkit::cmdJobs,
     "jobs (list DIR | path DIR --name NAME [--save] [--answer A]... | paste SRC DIR | delete JOB [--answer A]...) [--ext .EXT]... [--desc TEXT]... [--folder-mode] [--files-first] [--type K] [--details] [--lang OFFSET] [--png FILE]", true},
    {"rtf-import", lxkit::cmdRtfImport, "rtf-import FORM.ui --templates T.db [--table] [--answer A]..."},
    {"window", lxkit::cmdWindow, "window about|splash|info|studio [--set NAME=VALUE]... [--answer A]... --png FILE", true},
    {"control", lxkit::cmdControl,
     "control ulxText|ulxBar|ulxSlide|ulxToolTip|calendar [--props-in F] [--props-out F] [--answer A]... [--png FILE] --script FILE", true},
    {"strati", lxkit::cmdStrati,
     "strati --db FILE --main TABLE --layers TABLE --code N [--archives DIR] [--props-in F] [--props-out F] [--answer A]... [--png FILE] --script FILE", true},
};

void printUsage(FILE *to)
{
    std::fprintf(to, "usage: lxkit --version\n");
    for (const Command &c : commands)
        std::fprintf(to, "       lxkit %s\n", c.usage);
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
    lxkit::Args args(arguments);

    const QString first = args.take();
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
        try {
            // The locale of LX_LOCALE is checked as --locale's is, unless --locale replaces it.
            if (!arguments.contains(QLatin1String("--locale")))
                lxkit::checkEnvironmentLocale();
            return c.run(args);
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
