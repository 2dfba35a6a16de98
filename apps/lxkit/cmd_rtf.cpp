// lxkit rtf: writes an RTF document from report and table templates: Initialize, the pieces in
// the order given, Terminate. The host's events are answered from the command line.
#include "cli.h"

#include "kit/report/lxrtf.h"
#include "platform/core/failure.h"
#include "platform/db/engine.h"
#include "platform/gfx/picturebox.h"
#include "platform/host/input.h"
#include "platform/host/messages.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSaveFile>
#include <cstdio>
#include <limits>

namespace lxkit {

namespace {

// Builds an RTF file from report and table templates held in a database. The command line becomes
// page settings, lookup tables for the host's events, and an ordered list of Piece values. Each
// Piece is a report, table, page break or page-after mark, with its key, optional query, force
// count and header flag. Pictures are loaded, and an AnsweringConsole holding the --answer values
// is installed as the message service. The databases are opened, and LxRTF's OnText, OnTrasl,
// OnColumn and OnPicBox signals are answered from those tables. Initialize, each piece in order,
// then Terminate produce the text that rtfBytes turns into the written file.
struct Piece
{
    enum Kind { Report, Table, PageBreak, PageAfter } kind = Report;
    QString key;
    QString sql;
    qint16 force = 0;
    bool pageHeader = false;
};

qint64 integer(const QString &option, const QString &text, qint64 min, qint64 max)
{
    bool ok = false;
    // Parses as qint64 so 32-bit and 16-bit values are checked before they are cast down; e.g.
    // --force 40000 fails against 32767 instead of wrapping.
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < min || v > max)
        throw UsageError(QStringLiteral("%1: not a whole number from %2 to %3: %4").arg(option, QString::number(min), QString::number(max), text));
    return v;
}

// NAME=VALUE; UsageError without "=" or with an empty name.
std::pair<QString, QString> assignment(const QString &option, const QString &text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    // eq <= 0 catches both a missing "=" (-1) and a leading one (0), as in "=x". The value after
    // the first "=" may be empty or contain more "=".
    if (eq <= 0)
        throw UsageError(QStringLiteral("%1 expects NAME=VALUE: %2").arg(option, text));
    return {text.left(eq), text.mid(eq + 1)};
}

} // namespace

int cmdRtf(Args &args)
{
    args.addOption({QStringLiteral("templates")}, QStringLiteral("The template database (table Report)."), QStringLiteral("T.db"));
    args.addOption({QStringLiteral("data")}, QStringLiteral("The database the data queries run on (default: the template database)."), QStringLiteral("D.db"));
    args.addOption({QStringLiteral("o"), QStringLiteral("out")}, QStringLiteral("Writes the document to this file."), QStringLiteral("OUT.rtf"));
    args.addOption({QStringLiteral("subject")}, QStringLiteral("The document's subject (default Print)."), QStringLiteral("S"));
    args.addOption({QStringLiteral("landscape")}, QStringLiteral("Landscape pages."));
    args.addOption({QStringLiteral("paper")}, QStringLiteral("The paper width and height in twips (default A4)."), QStringLiteral("W H"), 2);
    args.addOption({QStringLiteral("margins")}, QStringLiteral("The left, right, top and bottom margins in twips (default 720 each)."), QStringLiteral("L R T B"), 4);
    args.addOption({QStringLiteral("no-headfoot")}, QStringLiteral("Leaves out the page header and footer."));
    args.addOption({QStringLiteral("locale")}, QStringLiteral("The locale of numbers and dates, e.g. it_IT (default: LX_LOCALE, else the environment)."), QStringLiteral("L"));
    args.addOption({QStringLiteral("text")}, QStringLiteral("Answers OnText for the labels of that name; repeatable."), QStringLiteral("NAME=VALUE"));
    args.addOption({QStringLiteral("trasl")}, QStringLiteral("Answers OnTrasl for that text id; repeatable."), QStringLiteral("ID=TEXT"));
    args.addOption({QStringLiteral("column")}, QStringLiteral("Answers OnColumn with a text or a field of the data record; repeatable."), QStringLiteral("NAME=VALUE|NAME=@FIELD"));
    args.addOption({QStringLiteral("picture")}, QStringLiteral("Paints the image into the picture rows of that name; repeatable."), QStringLiteral("NAME=FILE.png"));
    args.addOption({QStringLiteral("answer")}, QStringLiteral("Answers the next error box: Abort, Retry or Ignore (none left: aborted); repeatable."), QStringLiteral("A"));
    args.addOption({QStringLiteral("report")}, QStringLiteral("Piece: the report template KEY."), QStringLiteral("KEY"));
    args.addOption({QStringLiteral("table")}, QStringLiteral("Piece: the table template KEY."), QStringLiteral("KEY"));
    args.addOption({QStringLiteral("sql")}, QStringLiteral("The data query of the piece before it (default: the template's own)."), QStringLiteral("SQL"));
    args.addOption({QStringLiteral("force")}, QStringLiteral("vintForceItem of the piece before it: N empty passes or rows; a negative N fills up to -N with the records."), QStringLiteral("N"));
    args.addOption({QStringLiteral("page-header")}, QStringLiteral("The table before it repeats its header on each page."));
    args.addOption({QStringLiteral("page-break")}, QStringLiteral("Piece: a page break."));
    args.addOption({QStringLiteral("page-after")}, QStringLiteral("Piece: the next report or table that produces output starts on a new page."));
    args.setUnknownText(QStringLiteral("unknown argument"));
    args.parse();
    QString templates, dataFile, output;
    QString subject = QStringLiteral("Print");
    bool portrait = true, headFoot = true;
    // The A4 default in twips, width then height; --landscape only changes portrait, not these
    // numbers.
    qint32 paper[2] = {11906, 16838};
    qint32 margins[4] = {720, 720, 720, 720};
    QList<Piece> pieces;
    // Names are stored lower-cased and the handlers lower-case their side too, so matching ignores
    // case; a repeated name keeps its last value.
    QHash<QString, QString> texts;     // label name (lower case) -> text
    // Text id -> caption, answering OnTrasl.
    QHash<qint32, QString> translations;
    QHash<QString, QString> columns;   // column name (lower case) -> text or @field
    QHash<QString, QString> pictures;  // picture row name (lower case) -> file
    QStringList answers;

    // Upper bound of the 32-bit options, checked by integer in qint64 before the cast.
    constexpr qint64 maxLong = std::numeric_limits<qint32>::max();
    // Returns the latest piece for options that modify it. Page marks cannot take them, and
    // --page-header needs a table; e.g. "--report r --page-header" is rejected.
    auto lastPiece = [&](const QString &option, bool tableOnly) -> Piece & {
        if (pieces.isEmpty() || (pieces.last().kind != Piece::Report && pieces.last().kind != Piece::Table)
            || (tableOnly && pieces.last().kind != Piece::Table))
            throw UsageError(QStringLiteral("%1 must follow %2").arg(option, tableOnly ? QStringLiteral("--table KEY")
                                                                                    : QStringLiteral("--report KEY or --table KEY")));
        return pieces.last();
    };
    while (!args.atEnd()) {
        const QString a = args.take();
        if (a == QLatin1String("--templates")) {
            templates = args.value(a);
        } else if (a == QLatin1String("--data")) {
            dataFile = args.value(a);
        } else if (a == QLatin1String("-o") || a == QLatin1String("--out")) {
            output = args.value(a);
        } else if (a == QLatin1String("--subject")) {
            subject = args.value(a);
        } else if (a == QLatin1String("--landscape")) {
            portrait = false;
        } else if (a == QLatin1String("--paper")) {
            // Two values, width then height, each read by its own args.value call and each at
            // least 1; margins below may be 0.
            for (qint32 &v : paper)
                v = qint32(integer(a, args.value(a), 1, maxLong));
        } else if (a == QLatin1String("--margins")) {
            for (qint32 &v : margins)
                v = qint32(integer(a, args.value(a), 0, maxLong));
        } else if (a == QLatin1String("--no-headfoot")) {
            headFoot = false;
        } else if (a == QLatin1String("--report") || a == QLatin1String("--table")) {
            Piece p;
            p.kind = a == QLatin1String("--report") ? Piece::Report : Piece::Table;
            p.key = args.value(a);
            pieces << p;
        } else if (a == QLatin1String("--sql")) {
            lastPiece(a, false).sql = args.value(a);
        } else if (a == QLatin1String("--force")) {
            lastPiece(a, false).force = qint16(integer(a, args.value(a), std::numeric_limits<qint16>::min(),
                                                       std::numeric_limits<qint16>::max()));
        } else if (a == QLatin1String("--page-header")) {
            lastPiece(a, true).pageHeader = true;
        } else if (a == QLatin1String("--page-break")) {
            // Page marks carry no key, query, force or header.
            pieces << Piece{Piece::PageBreak, {}, {}, 0, false};
        } else if (a == QLatin1String("--page-after")) {
            pieces << Piece{Piece::PageAfter, {}, {}, 0, false};
        } else if (a == QLatin1String("--text")) {
            const auto [name, value] = assignment(a, args.value(a));
            texts.insert(name.toLower(), value);
        } else if (a == QLatin1String("--trasl")) {
            const auto [id, value] = assignment(a, args.value(a));
            // The id has its own range check, so "--trasl 12x=..." is a usage error.
            translations.insert(qint32(integer(a, id, std::numeric_limits<qint32>::min(), maxLong)), value);
        } else if (a == QLatin1String("--column")) {
            const auto [name, value] = assignment(a, args.value(a));
            columns.insert(name.toLower(), value);
        } else if (a == QLatin1String("--picture")) {
            const auto [name, file] = assignment(a, args.value(a));
            pictures.insert(name.toLower(), file);
        } else if (a == QLatin1String("--locale")) {
            applyLocale(args.value(a));
        } else if (a == QLatin1String("--answer")) {
            answers << args.value(a);
        } else {
            throw UsageError(QStringLiteral("unknown argument: %1").arg(a));
        }
    }
    if (templates.isEmpty())
        throw UsageError(QStringLiteral("expects --templates FILE"));
    if (output.isEmpty())
        throw UsageError(QStringLiteral("expects -o FILE"));
    if (pieces.isEmpty())
        throw UsageError(QStringLiteral("expects at least one piece (--report, --table, --page-break, --page-after)"));
    QHash<QString, QImage> images;
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        // Every picture is read before any database is opened, so an unreadable file stops the run
        // early; images stay full size and are scaled per row later.
        const QImage image(it.value());
        if (image.isNull())
            throw UsageError(QStringLiteral("cannot read the picture: %1").arg(it.value()));
        images.insert(it.key(), image);
    }

    AnsweringConsole boxes;
    try {
        // An lx::Error from addAnswers, raised for an answer it does not accept, is reported as a
        // usage error of --answer.
        boxes.console.addAnswers(answers);
    } catch (const lx::Error &e) {
        throw UsageError(QStringLiteral("--answer: %1").arg(e.Description()));
    }
    lx::host::MessageService *previous = lx::host::setMessageService(&boxes);
    struct Restore
    {
        lx::host::MessageService *service;
        // Puts the previous message service back on return or throw, before boxes is destroyed.
        ~Restore() { lx::host::setMessageService(service); }
    } restore{previous};

    auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
    LxKit::DbPtr templateDb = ws->OpenDatabase(templates, false, true);
    // Without --data the template database serves both roles; sharing the same pointer makes the
    // close at the end skip it.
    LxKit::DbPtr dataDb = dataFile.isEmpty() ? templateDb : ws->OpenDatabase(dataFile, false, true);

    LxKit::LxRTF rtf;
    lx::gfx::PictureBox box;
    // The handler below resizes and paints this same box for each picture row.
    rtf.setPictureBox(&box);

    auto rowName = [](const LxKit::RsPtr &row) {
        const lx::Variant v = row->Fields(QStringLiteral("Name")).Value();
        // A null Name gives an empty key, which matches only an entry with an empty name, and
        // assignment never stores one.
        return v.isNull() ? QString() : v.toString().toLower();
    };
    QObject::connect(&rtf, &LxKit::LxRTF::OnText, &rtf,
                     [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &, lx::Variant &rvntCaption) {
                         const auto it = texts.constFind(rowName(recRpt));
                         // Without a --text entry the caption LxRTF passed in is left as it was.
                         if (it != texts.cend())
                             rvntCaption = lx::Variant(it.value());
                     });
    QObject::connect(&rtf, &LxKit::LxRTF::OnTrasl, &rtf, [&](qint32 vlngID, lx::Variant &rvntCaption) {
        const auto it = translations.constFind(vlngID);
        if (it != translations.cend())
            rvntCaption = lx::Variant(it.value());
    });
    QObject::connect(&rtf, &LxKit::LxRTF::OnColumn, &rtf,
                     [&](const QString &, const QString &vstrColumn, LxKit::RsPtr &recData, lx::Variant &rvntCaption) {
                         const auto it = columns.constFind(vstrColumn.toLower());
                         if (it == columns.cend())
                             return;
                         // "@FIELD" reads that field of the current data record; e.g. --column
                         // total=@Amount puts the Amount field into column total. With no record,
                         // ObjectVariableNotSet is raised.
                         if (it.value().startsWith(QLatin1Char('@'))) {
                             if (!recData)
                                 lx::raise(lx::err::ObjectVariableNotSet);
                             rvntCaption = recData->Fields(it.value().mid(1)).Value();
                         } else {
                             rvntCaption = lx::Variant(it.value());
                         }
                     });
    // A picture row of a known name gets its image scaled to the row's size; any other picture
    // row a blank box of that size.
    QObject::connect(&rtf, &LxKit::LxRTF::OnPicBox, &rtf, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &) {
        const double w = recRpt->Fields(QStringLiteral("Width")).Value().toDouble();
        const double h = recRpt->Fields(QStringLiteral("Height")).Value().toDouble();
        // Twips to pixels, at least 1; e.g. at 15 twips per pixel a 1440-twip width gives 96 px,
        // and a width under 7.5 twips rounds to 0 and becomes 1.
        const QSize size(std::max(1, qRound(w / lx::host::twipsPerPixelX())),
                         std::max(1, qRound(h / lx::host::twipsPerPixelY())));
        box.resize(size);
        // White background, so a row with no matching image still comes out as a white box of the
        // row's size.
        box.surface().setBackColor(0xFFFFFF);
        const auto it = images.constFind(rowName(recRpt));
        box.surface().setPicture(it == images.cend()
                                     ? QImage()
                                     : it.value().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    });

    // The margins go in as left, right, top, bottom, matching the order of --margins.
    QString document = rtf.Initialize(templateDb, subject, portrait, paper[0], paper[1], margins[0], margins[1],
                                      margins[2], margins[3], headFoot);
    for (const Piece &p : std::as_const(pieces)) {
        switch (p.kind) {
        case Piece::Report: document += rtf.Report(p.key, dataDb, p.sql, p.force); break;
        case Piece::Table: document += rtf.TableParag(p.key, dataDb, p.sql, p.force, p.pageHeader); break;
        case Piece::PageBreak: document += rtf.PageBreak(); break;
        // PageAfter adds no text itself; it only marks the next piece that produces output.
        case Piece::PageAfter: rtf.PageAfter(); break;
        }
    }
    document += rtf.Terminate(true);
    if (dataDb != templateDb)
        lx::ignoreErrors([&] { dataDb->Close(); });

    const QByteArray bytes = LxKit::rtfBytes(document);
    writeOutputFile(output, bytes);
    // The count printed is the length of the encoded bytes, not of the QString.
    std::printf("%s: %lld bytes\n", output.toUtf8().constData(), static_cast<long long>(bytes.size()));
    return 0;
}

} // namespace lxkit
