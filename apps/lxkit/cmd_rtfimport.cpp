// lxkit rtf-import: writes the template rows of a design form (a Qt Designer .ui file) into table
// Report of a template database and prints the rows written.
#include "cli.h"

#include "kit/report/formimport.h"
#include "kit/report/lxrtf.h"
#include "platform/db/engine.h"
#include "platform/host/messages.h"

#include <QFileInfo>
#include <cstdio>

namespace lxkit {

// Parses the arguments into a form path, a template database and queued answers, then installs an
// answering message service for the whole run; a scope guard puts the previous service back on
// every exit. The import runs through LxRTF bound to the opened database, using LoadTable or
// LoadReport as --table says, and its returned count goes to stderr. The form is then read again
// only for its name, which selects the Report rows printed to stdout as tab-separated text.
int cmdRtfImport(Args &args)
{
    args.addOption({QStringLiteral("templates")}, QStringLiteral("The template database whose table Report receives the rows."), QStringLiteral("T.db"));
    args.addOption({QStringLiteral("table")}, QStringLiteral("Imports a table template (LoadTable) instead of a report (LoadReport)."));
    args.addOption({QStringLiteral("answer")}, QStringLiteral("Answers the next error box: Abort, Retry or Ignore (none left: aborted); repeatable."), QStringLiteral("A"));
    args.addPositional(QStringLiteral("FORM.ui"), QStringLiteral("The Qt Designer form of the template."));
    args.setUnknownText(QStringLiteral("unknown argument"));
    args.parse();
    QString form, templates;
    bool table = false;
    QStringList answers;
    // Arguments are taken in order: the first one that is not an option becomes the form, and any
    // later positional or unrecognised option is a usage error.
    while (!args.atEnd()) {
        const QString a = args.take();
        if (a == QLatin1String("--templates"))
            templates = args.value(a);
        else if (a == QLatin1String("--table"))
            table = true;
        else if (a == QLatin1String("--answer"))
            answers << args.value(a);
        else if (args.isOption() || !form.isEmpty())
            throw UsageError(QStringLiteral("unknown argument: %1").arg(a));
        else
            form = a;
    }
    if (form.isEmpty())
        throw UsageError(QStringLiteral("expects FORM.ui"));
    if (templates.isEmpty())
        throw UsageError(QStringLiteral("expects --templates FILE"));
    // Checked before anything opens, so a missing database is reported as a usage error and not by
    // the engine.
    if (!QFileInfo(templates).isFile())
        throw UsageError(QStringLiteral("no such template database: %1").arg(templates));

    AnsweringConsole boxes;
    try {
        // addAnswers throws lx::Error on a text it cannot read as an answer; it is turned into a
        // usage error that names --answer.
        boxes.console.addAnswers(answers);
    } catch (const lx::Error &e) {
        throw UsageError(QStringLiteral("--answer: %1").arg(e.Description()));
    }
    // The console must answer every box the import shows, or the run would wait on a dialog.
    lx::host::MessageService *previous = lx::host::setMessageService(&boxes);
    // Restore is declared after boxes, so its destructor puts the previous service back before
    // boxes is destroyed, even when the import or the query throws.
    struct Restore
    {
        lx::host::MessageService *service;
        ~Restore() { lx::host::setMessageService(service); }
    } restore{previous};

    // The database is opened through workspace 0 of the engine's single instance.
    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    LxKit::DbPtr db = ws->OpenDatabase(templates);
    LxKit::LxRTF rtf;
    rtf.setDatabase(db);
    const qint32 written = table ? rtf.LoadTable(form) : rtf.LoadReport(form);

    // The rows now stored under the form's key, as `db` prints a query: a tab-separated header,
    // then one line per row (Null as an empty field).
    QString key;
    // readForm throwing leaves key empty, which skips the query below.
    try {
        key = LxKit::ui::readForm(form).name;
    } catch (const lx::Error &) {
        // The import reported the unreadable form already; nothing was written.
    }
    if (!key.isEmpty()) {
        QString literal = key;
        // Doubling single quotes keeps the key inside the SQL literal: a key ab'c becomes 'ab''c'.
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Report WHERE Report='") + literal
                                    + QStringLiteral("' ORDER BY OrderBy, Section, Name"));
        QStringList header;
        for (int i = 0; i < rs->FieldCount(); ++i)
            header << rs->Fields(lx::Variant(std::int32_t(i))).Name();
        std::printf("%s\n", header.join(QLatin1Char('\t')).toUtf8().constData());
        while (!rs->Eof()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const lx::Variant v = rs->Fields(lx::Variant(std::int32_t(i))).Value();
                // Null fields print as empty cells, so each line has one cell per header column.
                cells << (v.isNull() ? QString() : v.toString());
            }
            std::printf("%s\n", cells.join(QLatin1Char('\t')).toUtf8().constData());
            rs->MoveNext();
        }
        rs->Close();
    }
    // The count goes to stderr so that stdout holds only the table.
    std::fprintf(stderr, "%d rows written\n", written);
    db->Close();
    return 0;
}

} // namespace lxkit
