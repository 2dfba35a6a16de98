// lxkit demo: runs what the kit offers on the sample catalogue and writes the results to a folder.
#include "cli.h"
#include "datafolders.h"

#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/failure.h"
#include "platform/core/format.h"
#include "platform/core/locale.h"
#include "platform/core/numread.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace lxkit {

namespace {

struct Table
{
    QStringList header;
    QList<QStringList> rows;
    [[nodiscard]] QString cell(const QStringList &row, const QString &name) const
    {
        const qsizetype i = header.indexOf(name);
        return i >= 0 && i < row.size() ? row.at(i) : QString();
    }
};

Table readCsv(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw lx::Error(53, QStringLiteral("Impossibile aprire %1").arg(path), QStringLiteral("lxkit"));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    Table t;
    t.header = csvRecord(in.readLine());
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty())
            t.rows << csvRecord(line);
    }
    return t;
}

} // namespace

// The demo's input controls (demo_controls.cpp): a host window with every control, as a picture.
QString demoControls(const QString &outDir);

// The demo's job browser (demo_jobs.cpp): sample jobs shown in the panel, as a picture.
QString demoJobs(const QString &outDir);

int cmdDemo(Args &args)
{
    args.addOption({QStringLiteral("out")}, QStringLiteral("The folder written (default build/demo)."), QStringLiteral("DIR"));
    args.addOption({QStringLiteral("data")}, QStringLiteral("The folder of the sample catalogue (default: the installed sample data)."), QStringLiteral("DIR"));
    args.parse();
    QString out = QStringLiteral("build/demo");
    QString data = dataFolder();
    while (!args.atEnd()) {
        const QString a = args.take();
        if (a == QLatin1String("--out"))
            out = args.value(a);
        else if (a == QLatin1String("--data"))
            data = args.value(a);
        else if (args.isOption())
            throw UsageError(QStringLiteral("unknown option: %1").arg(a));
        else
            throw UsageError(QStringLiteral("unexpected argument: %1").arg(a));
    }
    if (!QDir().mkpath(out))
        throw UsageError(QStringLiteral("cannot create the output folder: %1").arg(out));

    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
    // The demo runs unattended: a box goes to standard error and is aborted (a modal box
    // offscreen would wait for ever).
    AnsweringConsole demoBoxes;
    struct RestoreBoxes
    {
        lx::host::MessageService *previous;
        ~RestoreBoxes() { lx::host::setMessageService(previous); }
    } restoreBoxes{lx::host::setMessageService(&demoBoxes)};
    const Table groups = readCsv(data + QStringLiteral("/catalogue/groups.csv"));
    const Table materials = readCsv(data + QStringLiteral("/catalogue/materials.csv"));

    // The catalogue as a formatted listing: numbers and dates under the Italian locale.
    QString text;
    QTextStream s(&text);
    s << "Catalogo materiali\n\n";
    QHash<QString, QString> groupName;
    for (const QStringList &g : groups.rows) {
        groupName.insert(groups.cell(g, QStringLiteral("CODE")), groups.cell(g, QStringLiteral("DESCRIZ")));
        const lx::Variant updated = parseValue(groups.cell(g, QStringLiteral("DATAAGG")), QStringLiteral("date"));
        s << lx::format(lx::Variant(groups.cell(g, QStringLiteral("CODE"))), QStringLiteral("@@@")) << "  "
          << groups.cell(g, QStringLiteral("DESCRIZ")) << " (agg. "
          << lx::format(updated, QStringLiteral("d mmmm yyyy")) << ")\n";
    }
    s << "\n";

    // Each material row is one step: a row with missing data fails and is skipped, as a
    // loader does when its answer provider says Ignore.
    QStringList skipped;
    lx::StepRunner runner([&](const lx::Error &e, const QString &routine) {
        skipped << QStringLiteral("%1: %2").arg(routine, e.Description());
        return lx::AnswerIgnore;
    }, QString());
    int listed = 0;
    for (const QStringList &m : materials.rows) {
        runner.setRoutine(QStringLiteral("Materiale %1").arg(materials.cell(m, QStringLiteral("CODE"))));
        runner.run([&] {
            const double lambda = lx::leadingNumber(materials.cell(m, QStringLiteral("CONDUTT")));
            const double rho = lx::leadingNumber(materials.cell(m, QStringLiteral("MASSAVOL")));
            if (lambda <= 0 || rho <= 0)
                lx::raise(5, QStringLiteral("dati incompleti"), QStringLiteral("demo"));
            s << lx::format(lx::Variant(materials.cell(m, QStringLiteral("CODE"))), QStringLiteral("@@@@@")) << "  "
              << lx::format(lx::Variant(lambda), QStringLiteral("0.000")) << " W/mK  "
              << lx::format(lx::Variant(rho), QStringLiteral("#,##0")) << " kg/m³  "
              << groupName.value(materials.cell(m, QStringLiteral("PAGE"))) << " - "
              << materials.cell(m, QStringLiteral("DESCR")) << "\n";
            ++listed;
        });
    }
    s << "\nMateriali esclusi:\n";
    for (const QString &line : std::as_const(skipped))
        s << "  " << line << "\n";
    s.flush();

    const QString path = QDir(out).filePath(QStringLiteral("catalogo.txt"));
    writeOutputFile(path, text.toUtf8());
    std::printf("%s: %d materiali, %d esclusi\n", path.toUtf8().constData(), listed,
                static_cast<int>(skipped.size()));
    const QString samples = sampleFolder();
    demoLayers(out, samples + QStringLiteral("/layers.db"));
    demoGlaser(out, samples + QStringLiteral("/layers.db"));
    demoReport(out, samples);
    demoChart(out);
    demoControls(out);
    demoJobs(out);
    return 0;
}

} // namespace lxkit
