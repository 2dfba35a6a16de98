// Fuzzing the chart description that `lxkit chart` reads: any JSON text is refused with a usage
// message (or lx::Error from a property setter) or drawn: the chart is built, redrawn, traced,
// clicked, and its picture and report written. Pictures above a million pixels are skipped: the
// tool takes up to 32767 x 32767, and such a picture measures the allocator, not the reader.
#include "fuzzinput.h"

#include "apps/lxkit/cli.h"
#include "platform/core/error.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace lxkit {
int cmdChart(Args &args);
}

namespace {

QString g_description, g_png, g_report;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApplication();
    static QTemporaryDir dir;
    g_description = dir.filePath(QStringLiteral("description.json"));
    g_png = dir.filePath(QStringLiteral("chart.png"));
    g_report = dir.filePath(QStringLiteral("report.json"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    if (o.value(QStringLiteral("width")).toDouble() * o.value(QStringLiteral("height")).toDouble() > 1e6)
        return 0;
    {
        QFile f(g_description);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(bytes);
    }
    lxkit::Args args({g_description, QStringLiteral("-o"), g_png, QStringLiteral("--report"), g_report});
    try {
        lxkit::cmdChart(args);
    } catch (const lxkit::UsageError &) {
    } catch (const lx::Error &e) {
        if (e.Number() <= 0) {
            std::fprintf(stderr, "error number %d\n", e.Number());
            std::abort();
        }
    }
    return 0;
}
