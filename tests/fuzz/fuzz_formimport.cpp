// Fuzzing the template import from design forms: any file is read as a Qt Designer form and
// imported as a report (LoadReport) and as a table (LoadTable) into a template database. A file
// that is not a form, or a value that cannot be imported, fails through the writer's error
// protocol: the steps are answered Ignore (even-sized inputs) or Abort (odd-sized ones, which
// end with error 18). Nothing may crash.
#include "fuzzinput.h"

#include "kit/report/lxrtf.h"
#include "platform/core/error.h"
#include "platform/db/engine.h"
#include "platform/host/messages.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Answers every box: Abort where offered (an aborted step ends the import), else the default.
class AbortingBoxes : public lx::host::MessageService
{
public:
    lx::host::Answer show(const lx::host::MessageRequest &request) override
    {
        return lx::host::offers(request, lx::host::Answer::Abort) ? lx::host::Answer::Abort
                                                                  : lx::host::defaultAnswer(request);
    }
};

const QString ReportTableDdl = QStringLiteral(
    "CREATE TABLE Report (Report TEXT(50) NOT NULL, Section TEXT(5) NOT NULL, OrderBy LONG NOT NULL, Name TEXT(50), "
    "[Index] LONG, Type TEXT(10), LeftX LONG, TopY LONG, Width LONG, Height LONG, FontName TEXT(50), FontSize SINGLE, "
    "FontBold SHORT, FontItalic SHORT, FontUnderline SHORT, Alignment SHORT, SuperSub SHORT, ForeColor LONG, "
    "BackColor LONG, DataField TEXT(64), Caption MEMO, Format TEXT(50), Link TEXT(50), Language LONG, "
    "PageBeforeAfter SHORT)");

LxKit::DbPtr g_db;
QString g_form;
bool g_ignore = true;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApplication();
    static AbortingBoxes boxes;
    lx::host::setMessageService(&boxes);
    static QTemporaryDir dir;
    g_form = dir.filePath(QStringLiteral("form.ui"));
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t(0)));
    g_db = ws->CreateDatabase(dir.filePath(QStringLiteral("templates.db")));
    g_db->Execute(ReportTableDdl);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    {
        QFile f(g_form);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    g_ignore = size % 2 == 0;

    LxKit::LxRTF rtf;
    rtf.setDatabase(g_db);
    QObject::connect(&rtf, &LxKit::LxRTF::Error, &rtf, [](const QString &, qint32, qint16 &result) {
        if (g_ignore)
            result = 5;   // Ignore: the step is left out
    });
    for (const bool table : {false, true}) {
        try {
            if (table)
                (void)rtf.LoadTable(g_form);
            else
                (void)rtf.LoadReport(g_form);
        } catch (const lx::Error &e) {
            if (g_ignore || e.Number() != lx::err::UserInterrupt) {
                std::fprintf(stderr, "import raised %d (%s)\n", e.Number(), qPrintable(e.Description()));
                std::abort();
            }
        }
    }
    return 0;
}
