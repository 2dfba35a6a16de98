// Black-box tests of the lxkit command line itself: each subcommand's --help, the refusal of
// unknown options and missing values, and the arguments whose order or leading dash matters.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Black-box tests that start the built lxkit executable at LXKIT_PATH through run() and check only
// its exit status, standard output, standard error and any files it writes. Each _data slot
// supplies the rows for the slot of the same name.
class tst_LxkitCli : public QObject
{
    Q_OBJECT

private:
    // Outcome of one lxkit run. The default code of -1 is what run() returns, through {}, for a
    // process that timed out or crashed, so no test that expects 0 or 2 can pass on such a run.
    struct Result
    {
        // Process exit code, or -1 when the run did not end normally.
        int code = -1;
        // Whole standard output, decoded as UTF-8.
        QString out;
        // Whole standard error, decoded as UTF-8.
        QString err;
    };

    // Runs lxkit in `workDir` (the current folder when empty) with extra environment variables
    // (NAME=VALUE); a run that has not ended in time (or crashed) gives code -1.
    static Result run(const QStringList &args, const QString &workDir = {}, const QStringList &environment = {})
    {
        // A fresh QProcess for every call, so no state carries from one run to the next.
        QProcess p;
        if (!workDir.isEmpty())
            p.setWorkingDirectory(workDir);
        // The environment is replaced only when extra variables are given; otherwise the child
        // inherits this process's environment unchanged.
        if (!environment.isEmpty()) {
            // Starting from the system environment keeps variables such as PATH; the given entries
            // are added on top, overriding any with the same name.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            for (const QString &e : environment)
                env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
            p.setProcessEnvironment(env);
        }
        p.start(QStringLiteral(LXKIT_PATH), args);
        // Waits up to 120000 ms, that is two minutes; a crash counts as not NormalExit even when
        // waitForFinished succeeds.
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
            // Kills a run that is still going, then waits so the process has ended before the
            // QProcess is destroyed at return.
            p.kill();
            p.waitForFinished();
            return {};
        }
        // Both streams are read only after the process has finished, so each holds the complete
        // output of the run.
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    // Sample template database; the path is joined at compile time from the LX_SAMPLE_DB_DIR
    // string literal.
    static QString templates() { return QStringLiteral(LX_SAMPLE_DB_DIR "/report_templates.db"); }
    // Sample data database that the rtf runs in piecesInOrder read their rows from.
    static QString data() { return QStringLiteral(LX_SAMPLE_DB_DIR "/report_data.db"); }

    // One temporary folder shared by the whole test case; refused_data and piecesInOrder place
    // their output paths here.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // If the shared folder could not be made, the whole test case stops here.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // lxkit SUB --help: the subcommand's usage and every option it takes, on standard output.
    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("options");
        // The expected text includes the positional names VALUE and PATTERN as well as the
        // options.
        QTest::newRow("format") << QStringList{u"format"_s, u"--help"_s} << QStringList{u"--type"_s, u"--locale"_s, u"VALUE"_s, u"PATTERN"_s};
        // The short -h form is checked against a smaller option list than --help.
        QTest::newRow("format, -h") << QStringList{u"format"_s, u"-h"_s} << QStringList{u"--type"_s, u"--locale"_s};
        QTest::newRow("db") << QStringList{u"db"_s, u"--help"_s}
                            << QStringList{u"--password"_s, u"--readonly"_s, u"--exclusive"_s, u"--create"_s, u"--translate"_s,
                                           u"--postgresql"_s, u"--run"_s, u"FILE"_s, u"SQL"_s};
        QTest::newRow("call") << QStringList{u"call"_s, u"--help"_s}
                              << QStringList{u"--locale"_s, u"--db"_s, u"--password"_s, u"--answer"_s, u"--script"_s, u"--class"_s,
                                             u"--archives"_s, u"--png"_s, u"--choose"_s, u"--filter"_s, u"--xdg-data-home"_s,
                                             u"--picture-png"_s, u"MEMBER"_s};
        QTest::newRow("demo") << QStringList{u"demo"_s, u"--help"_s} << QStringList{u"--out"_s, u"--data"_s};
        QTest::newRow("chart") << QStringList{u"chart"_s, u"--help"_s}
                               << QStringList{u"-o"_s, u"--report"_s, u"--props-in"_s, u"--props-out"_s, u"SPEC.json"_s};
        QTest::newRow("uvalue") << QStringList{u"uvalue"_s, u"--help"_s}
                                << QStringList{u"--db"_s, u"--layers"_s, u"--code"_s, u"--password"_s, u"--csv"_s, u"--structtype"_s,
                                               u"--internal"_s, u"--rivestimento"_s, u"--locale"_s, u"--png"_s, u"--size"_s,
                                               u"--horizontal"_s, u"--numbers"_s, u"--mark"_s};
        QTest::newRow("pattern") << QStringList{u"pattern"_s, u"--help"_s} << QStringList{u"-o"_s, u"--out"_s, u"--size"_s, u"CODE"_s};
        QTest::newRow("dynamic") << QStringList{u"dynamic"_s, u"--help"_s}
                                 << QStringList{u"--db"_s, u"--layers"_s, u"--code"_s, u"--csv"_s, u"--structtype"_s, u"--internal"_s};
        QTest::newRow("glaser") << QStringList{u"glaser"_s, u"--help"_s}
                                << QStringList{u"--db"_s, u"--csv"_s, u"--climate"_s, u"--class"_s, u"--month"_s, u"--png"_s};
        QTest::newRow("rtf") << QStringList{u"rtf"_s, u"--help"_s}
                             << QStringList{u"--templates"_s, u"--data"_s, u"-o"_s, u"--subject"_s, u"--landscape"_s, u"--paper"_s,
                                            u"--margins"_s, u"--no-headfoot"_s, u"--locale"_s, u"--text"_s, u"--trasl"_s,
                                            u"--column"_s, u"--picture"_s, u"--answer"_s, u"--report"_s, u"--table"_s, u"--sql"_s,
                                            u"--force"_s, u"--page-header"_s, u"--page-break"_s, u"--page-after"_s};
        QTest::newRow("jobs") << QStringList{u"jobs"_s, u"--help"_s}
                              << QStringList{u"--name"_s, u"--save"_s, u"--answer"_s, u"--ext"_s, u"--desc"_s, u"--folder-mode"_s,
                                             u"--files-first"_s, u"--type"_s, u"--details"_s, u"--lang"_s, u"--png"_s};
        // -h after the jobs action word still gives jobs' help rather than running the action.
        QTest::newRow("jobs, after the action") << QStringList{u"jobs"_s, u"list"_s, u"-h"_s} << QStringList{u"--ext"_s};
        QTest::newRow("rtf-import") << QStringList{u"rtf-import"_s, u"--help"_s}
                                    << QStringList{u"--templates"_s, u"--table"_s, u"--answer"_s, u"FORM.ui"_s};
        QTest::newRow("window") << QStringList{u"window"_s, u"--help"_s} << QStringList{u"--set"_s, u"--answer"_s, u"--png"_s};
        QTest::newRow("control") << QStringList{u"control"_s, u"--help"_s}
                                 << QStringList{u"--props-in"_s, u"--props-out"_s, u"--answer"_s, u"--png"_s, u"--script"_s};
        QTest::newRow("strati") << QStringList{u"strati"_s, u"--help"_s}
                                << QStringList{u"--db"_s, u"--main"_s, u"--layers"_s, u"--code"_s, u"--archives"_s, u"--props-in"_s,
                                               u"--props-out"_s, u"--answer"_s, u"--png"_s, u"--script"_s};
    }

    void help()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, options);
        // In an empty folder: asking for help writes nothing (demo's default output folder).
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const Result r = run(args, work.path());
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        // The space after the command name keeps "rtf" from matching the usage line of
        // "rtf-import".
        QVERIFY2(r.out.startsWith(u"Usage: lxkit "_s + args.first() + u' '), qPrintable(r.out));
        for (const QString &option : std::as_const(options))
            QVERIFY2(r.out.contains(option), qPrintable(option + u" missing from:\n"_s + r.out));
        // The folder must still be empty, dot entries aside.
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Help is help whatever LX_LOCALE holds: the locale is checked only when a command runs.
    void helpWithUnknownEnvironmentLocale()
    {
        // An empty workDir runs lxkit in the current folder.
        const Result r = run({u"format"_s, u"--help"_s}, {}, {u"LX_LOCALE=xx_YY"_s});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(u"Usage: lxkit format"_s));
        // The same unknown locale makes a real format call end with status 2.
        const Result bad = run({u"format"_s, u"1"_s, u"0"_s}, {}, {u"LX_LOCALE=xx_YY"_s});
        QCOMPARE(bad.code, 2);
        QVERIFY2(bad.err.contains(u"unknown locale"_s), qPrintable(bad.err));
    }

    // lxkit --help: every subcommand, each with its one-line description.
    void commandList()
    {
        const Result r = run({u"--help"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        // The line that points the reader to per-command help.
        QVERIFY(r.out.contains(u"lxkit COMMAND --help"_s));
        for (const char *name : {"format", "db", "call", "demo", "chart", "uvalue", "pattern", "dynamic", "glaser", "rtf",
                                 "jobs", "rtf-import", "window", "control", "strati"}) {
            // One synopsis line per command, indented seven spaces; the trailing space keeps "rtf"
            // distinct from "rtf-import".
            QVERIFY2(r.out.contains(u"\n       lxkit "_s + QLatin1String(name) + u' '), name);
            // One listing line per command, indented two spaces, where its description goes.
            QVERIFY2(r.out.contains(u"\n  "_s + QLatin1String(name) + u' '), name);
        }
    }

    // Bad command lines: status 2, one line on standard error naming the subcommand, nothing
    // on standard output.
    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Rows for rtf pass the real sample template path, so only the argument under test is
        // wrong.
        const QString t = templates();
        // Output path inside the shared folder, for rows whose command line needs one.
        const QString o = m_dir.filePath(u"refused.rtf"_s);
        // An unknown option placed after both positionals.
        QTest::newRow("unknown option") << QStringList{u"format"_s, u"1"_s, u"0"_s, u"--fast"_s} << u"lxkit format: unknown option: --fast"_s;
        QTest::newRow("unknown option before the positionals") << QStringList{u"pattern"_s, u"--fast"_s, u"A"_s, u"-o"_s, u"a.png"_s}
                                                               << u"lxkit pattern: unknown option: --fast"_s;
        QTest::newRow("unknown short option") << QStringList{u"chart"_s, u"-x"_s, u"grafico.json"_s} << u"lxkit chart: unknown option: -x"_s;
        // The reported option keeps its "=1" part.
        QTest::newRow("unknown option with a value") << QStringList{u"uvalue"_s, u"--fast=1"_s} << u"lxkit uvalue: unknown option: --fast=1"_s;
        // rtf words the same case as "unknown argument", not "unknown option".
        QTest::newRow("rtf: unknown argument") << QStringList{u"rtf"_s, u"--templates"_s, t, u"--fast"_s, u"--page-break"_s}
                                               << u"lxkit rtf: unknown argument: --fast"_s;
        QTest::newRow("unknown option before the member") << QStringList{u"call"_s, u"--fast"_s, u"Max"_s, u"1"_s, u"2"_s}
                                                          << u"lxkit call: unknown option: --fast"_s;
        QTest::newRow("jobs: unknown option after the folder") << QStringList{u"jobs"_s, u"list"_s, u"/"_s, u"--bogus"_s}
                                                               << u"lxkit jobs: unknown option: --bogus"_s;
        // A valued option given last, with nothing after it.
        QTest::newRow("missing value at the end") << QStringList{u"format"_s, u"1"_s, u"0"_s, u"--type"_s} << u"lxkit format: --type needs a value"_s;
        QTest::newRow("missing value of a short option") << QStringList{u"pattern"_s, u"A"_s, u"-o"_s} << u"lxkit pattern: -o needs a value"_s;
        // --margins given only three numbers, fewer than it takes.
        QTest::newRow("missing one of several values") << QStringList{u"rtf"_s, u"--margins"_s, u"1"_s, u"2"_s, u"3"_s}
                                                       << u"lxkit rtf: --margins needs a value"_s;
        QTest::newRow("db: missing value") << QStringList{u"db"_s, u"x.db"_s, u"--run"_s} << u"lxkit db: --run needs a value"_s;
        QTest::newRow("db: unknown option") << QStringList{u"db"_s, u"x.db"_s, u"--fast"_s, u"SELECT 1"_s} << u"lxkit db: unknown option: --fast"_s;
        QTest::newRow("missing value before the member") << QStringList{u"call"_s, u"--db"_s} << u"lxkit call: --db needs a value"_s;
        // Two errors in one line: the unknown --fast comes first, --type without a value comes
        // last; only the earlier one is reported.
        QTest::newRow("the first of two faults") << QStringList{u"format"_s, u"--fast"_s, u"1"_s, u"0"_s, u"--type"_s}
                                                 << u"lxkit format: unknown option: --fast"_s;
        // A flag written with "=value" is refused, not taken as on.
        QTest::newRow("flag given a value") << QStringList{u"uvalue"_s, u"--csv"_s, u"x.csv"_s, u"--internal=yes"_s}
                                            << u"lxkit uvalue: --internal takes no value"_s;
        // format given one positional where it needs two.
        QTest::newRow("missing positional") << QStringList{u"format"_s, u"1"_s} << u"lxkit format: expects VALUE and PATTERN"_s;
        QTest::newRow("extra positional") << QStringList{u"pattern"_s, u"A"_s, u"B"_s, u"-o"_s, u"a.png"_s}
                                          << u"lxkit pattern: unexpected argument: B"_s;
        QTest::newRow("extra positional, rtf-import") << QStringList{u"rtf-import"_s, u"a.ui"_s, u"b.ui"_s, u"--templates"_s, t}
                                                      << u"lxkit rtf-import: unknown argument: b.ui"_s;
        QTest::newRow("window: extra positional") << QStringList{u"window"_s, u"about"_s, u"info"_s, u"--png"_s, o}
                                                  << u"lxkit window: unknown argument: info"_s;
        // Order: --sql and --page-header apply to the piece before them, --filter to the --choose
        // before it, a class's options to the --class before them.
        QTest::newRow("--sql before any piece") << QStringList{u"rtf"_s, u"--templates"_s, t, u"-o"_s, o, u"--sql"_s, u"SELECT 1"_s,
                                                               u"--report"_s, u"rptMateriali"_s}
                                                << u"lxkit rtf: --sql must follow --report KEY or --table KEY"_s;
        QTest::newRow("--page-header after a report") << QStringList{u"rtf"_s, u"--templates"_s, t, u"-o"_s, o, u"--report"_s,
                                                                     u"rptMateriali"_s, u"--page-header"_s}
                                                      << u"lxkit rtf: --page-header must follow --table KEY"_s;
        QTest::newRow("--filter before its --choose") << QStringList{u"call"_s, u"--filter"_s, u"2"_s, u"--choose"_s, u"cancel"_s,
                                                                     u"AddSlash"_s, u"x"_s}
                                                      << u"lxkit call: --filter follows the --choose it applies to"_s;
        // The shared folder's path serves as an existing folder value for --archives.
        QTest::newRow("--archives without --class") << QStringList{u"call"_s, u"--archives"_s, m_dir.path(), u"arcOpen"_s}
                                                    << u"lxkit call: --archives needs --class LxDitte before it"_s;
        // "--" ends the options: what follows is a positional argument, here a member name.
        QTest::newRow("-- ends the options") << QStringList{u"call"_s, u"--"_s, u"--fast"_s} << u"lxkit call: unknown member: --fast"_s;
    }

    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Result r = run(args);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QString());
        // Standard error must equal the message plus a single newline, so exactly one line is
        // written.
        QCOMPARE(r.err, message + u'\n');
    }

    void unknownCommand_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // --help after an unknown command does not turn the run into help.
        QTest::newRow("unknown") << QStringList{u"frobnicate"_s, u"--help"_s} << u"lxkit: unknown command: frobnicate"_s;
        // A leading option is read as the command name.
        QTest::newRow("an option first") << QStringList{u"--fast"_s} << u"lxkit: unknown command: --fast"_s;
        // No arguments at all.
        QTest::newRow("none") << QStringList{} << u"lxkit: missing command"_s;
    }

    // An unknown or missing subcommand: the message, then the usage, on standard error.
    void unknownCommand()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Result r = run(args);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QString());
        // Only the first line is compared; the usage text follows it, and the next check looks for
        // part of it.
        QCOMPARE(r.err.section(u'\n', 0, 0), message);
        QVERIFY(r.err.contains(u"lxkit COMMAND --help"_s));
    }

    // Values that start with a dash, and the --name=value form, read as they are meant.
    void dashValues_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("output");
        // "-1234.5" is read as VALUE, not as an option; with it_IT grouping and decimal marks,
        // "#,##0.00" gives "-1.234,50".
        QTest::newRow("negative number to format") << QStringList{u"format"_s, u"-1234.5"_s, u"#,##0.00"_s, u"--locale"_s, u"it_IT"_s}
                                                   << u"-1.234,50\n"_s;
        // The same locale given in one argument as --locale=it_IT.
        QTest::newRow("--name=value") << QStringList{u"format"_s, u"1234.5"_s, u"#,##0.00"_s, u"--locale=it_IT"_s} << u"1.234,50\n"_s;
        // After "--", "-2.5" is VALUE and "0.0" is PATTERN, giving "-2.5" under en_US.
        QTest::newRow("-- before a dashed value") << QStringList{u"format"_s, u"--locale"_s, u"en_US"_s, u"--"_s, u"-2.5"_s, u"0.0"_s}
                                                  << u"-2.5\n"_s;
        // call prints one JSON line; the larger of -5 and -7 is -5, reported as a tagged double.
        QTest::newRow("negative arguments of a call") << QStringList{u"call"_s, u"Max"_s, u"-5"_s, u"-7"_s}
                                                      << uR"({"args":[-5,-7],"boxes":[],"log":[],"result":{"$double":-5}})"_s + u'\n';
        // After MEMBER everything is an argument, even what looks like an option of call.
        QTest::newRow("option names as call arguments") << QStringList{u"call"_s, u"StrSubst"_s, u"--db x"_s, u"--db"_s, u"--locale"_s}
                                                        << uR"({"args":["--db x","--db","--locale"],"boxes":[],"log":[],"result":"--locale x"})"_s + u'\n';
    }

    void dashValues()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, output);
        const Result r = run(args);
        // Standard error is checked before the code, so a failing row shows lxkit's message first.
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        // The whole standard output must match, trailing newline included.
        QCOMPARE(r.out, output);
    }

    // rtf's pieces in the order given, each --sql bound to the table before it: the rows before
    // and after the page break follow the order of the pieces.
    void piecesInOrder_data()
    {
        // Chooses which of the two table pieces goes before the page break.
        QTest::addColumn<bool>("insulationFirst");
        QTest::newRow("insulation table first") << true;
        QTest::newRow("brick table first") << false;
    }

    void piecesInOrder()
    {
        QFETCH(bool, insulationFirst);
        // Both pieces use the same table key; only the --sql that follows each one tells them
        // apart.
        const QStringList insulation{u"--table"_s, u"tblMateriali"_s, u"--sql"_s, u"SELECT * FROM Materiali WHERE Gruppo = 'I'"_s};
        const QStringList brick{u"--table"_s, u"tblMateriali"_s, u"--sql"_s, u"SELECT * FROM Materiali WHERE Codice = 'LAT01'"_s};
        // A separate output file per row, so neither row reads the other's result.
        const QString out = m_dir.filePath(insulationFirst ? u"order1.rtf"_s : u"order2.rtf"_s);
        // The command line is the common options, then the first piece, then --page-break, then
        // the second piece.
        const Result r = run(QStringList{u"rtf"_s, u"--templates"_s, templates(), u"--data"_s, data(), u"-o"_s, out}
                             + (insulationFirst ? insulation : brick) + QStringList{u"--page-break"_s}
                             + (insulationFirst ? brick : insulation));
        QCOMPARE(r.code, 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Bytes are taken one for one as Latin-1, so the RTF control words can be searched as
        // text.
        const QString rtf = QString::fromLatin1(f.readAll());
        // The exact page-break group; a result above 0 means it was found and is not at the very
        // start.
        const qsizetype pageBreak = rtf.indexOf(u"{\\fs20\\sb0\\sa0\\page}"_s);
        QVERIFY(pageBreak > 0);
        // A heading row and one row per material: 4 insulating materials, 1 brick.
        const qsizetype before = rtf.left(pageBreak).count(u"\\row\r\n"_s);
        const qsizetype after = rtf.mid(pageBreak).count(u"\\row\r\n"_s);
        // Insulation first gives 5 rows before the break and 2 after; brick first gives 2 before
        // and 5 after.
        QCOMPARE(before, insulationFirst ? 1 + 4 : 1 + 1);
        QCOMPARE(after, insulationFirst ? 1 + 1 : 1 + 4);
    }
};

// Builds main() with a core application and no GUI.
QTEST_GUILESS_MAIN(tst_LxkitCli)
#include "tst_lxkit_cli.moc"
