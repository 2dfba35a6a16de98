// LxRTF: the kit's RTF report generator. Every operation returns a piece of RTF text (document
// header, banded reports and tables from the templates of table Report, pictures, page breaks);
// the host concatenates the pieces in call order and stores the document.
#pragma once

#include "kit/library/lxctrl.h"
#include "kit/lxkit_export.h"
#include "platform/core/error.h"
#include "platform/core/variant.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace lx {
class Collection;
class StepRunner;
}
namespace lx::gfx {
class PictureBox;
class Surface;
}

namespace LxKit {

class TemplateRows;

// A shared collection: the font map a host lends the writer.
using CollectionPtr = std::shared_ptr<lx::Collection>;

// Failures: the routines of the writer follow the report-and-ask pattern of the class. A failing
// step raises Error("[" routine "] " description, number, result = -1); a result of 4 set by the
// host repeats the step and any other value goes on with the next one. When the host leaves -1,
// the class's own Abort/Retry/Ignore box answers (Retry the default), except for error 18: an
// Abort raises error 18 "Richiesta di interruzione dell'utente" (source "LxRTF"), which travels
// up through the calling routines (each raising Error once more) to the host. A report or table
// key that table Report lacks (error 5, naming the key), a template query or a data query that
// fails (the engine's error, 91 without a database) are failing steps of Report and TableParag
// like any other.
//
// Units: twips for positions and sizes, half-points for font sizes, 0x00BBGGRR colours.
class LXKIT_EXPORT LxRTF : public QObject
{
    Q_OBJECT

public:
    explicit LxRTF(QObject *parent = nullptr);
    ~LxRTF() override;

    // The document header: character set (Windows-1252, "\uc1" for the Unicode escapes of the
    // text), font table (refilling the font map), colour table, information group (the subject
    // escaped as text) and page set-up. dbReport, when not null, becomes the template
    // database. Page sizes and margins are given in portrait terms also for a landscape page.
    QString Initialize(const DbPtr &dbReport, const QString &vstrSubject = QStringLiteral("Print"),
                       bool vblnPortrait = true, qint32 vlngWidth = 11906, qint32 vlngHeight = 16838,
                       qint32 vlngLeft = 720, qint32 vlngRight = 720, qint32 vlngTop = 720, qint32 vlngBottom = 720,
                       bool vblnPagHeadFoot = true);

    // One banded report: the sections of template vstrKeyRpt over the rows of the data query
    // (vstrSqlData, else the template's own), opened on dbDatiRpt. vintForceItem adds empty body
    // passes: that many when 0 or more, else up to the absolute value counting the records.
    // A data query that fails, answered Ignore, leaves the report without data (one pass).
    QString Report(const QString &vstrKeyRpt, DbPtr &dbDatiRpt, const QString &vstrSqlData = {},
                   qint16 vintForceItem = 0);

    // One table: optional title line, heading row (repeated on each page with
    // vblnPageHeader) and one row per data record, then the empty rows asked by vintForceItem.
    // A data query that fails, answered Ignore, counts as one without records.
    QString TableParag(const QString &vstrKeyRpt, DbPtr &dbDatiRpt, const QString &vstrSqlData = {},
                       qint16 vintForceItem = 0, bool vblnPageHeader = false);

    // The document's closing brace. Closes the template database when vblnCloseDb (failures
    // ignored) and in every case releases it.
    QString Terminate(bool vblnCloseDb = true);

    // "{\fs20\sb0\sa0\page}".
    [[nodiscard]] QString PageBreak() const;
    // The next section or table that produces output starts on a new page.
    void PageAfter();

    // Makes the host's collection the font map (the same object). Initialize empties whatever
    // collection the map refers to and refills it with the six default keys.
    void FontTblSet(CollectionPtr &colTable);

    // A template row of type Picture: raises OnPicBox so that the host paints the picture box,
    // then returns RtfPicture of the picture box at the row's Width and Height.
    QString PictureDraw(RsPtr &recRpt, RsPtr &recData);
    // The picture box's image as an RTF picture group (24-bit bitmap in hexadecimal), shown
    // vlngOutWidth x vlngOutHeight twips large. The empty text without a picture box.
    // vlngOutLeftX is accepted and not used.
    QString RtfPicture(lx::gfx::PictureBox *PicBox, qint32 vlngOutWidth, qint32 vlngOutHeight,
                       std::optional<qint32> vlngOutLeftX = std::nullopt);

    // The value's bytes in hexadecimal, least significant first, vintLen digits (Long2Hex(40)
    // is "28000000"). Error 5 for a negative length.
    [[nodiscard]] QString Long2Hex(qint32 vlngVal, qint16 vintLen = 8) const;

    // Template import from a design form, a Qt Designer .ui file read as XML (see formimport.h for
    // the widgets and properties read): the rows of a report form (LoadReport) or of a table form
    // (LoadTable) replace those of the form's report key in table Report of Database, in one
    // transaction. Failures follow the error protocol above with the routine names "LoadReport"
    // and "LoadTable"; on Ignore the failing value or row is left out, and an Abort rolls the
    // import back (the old rows stay) before error 18 goes to the caller. Returns the number of
    // rows written.
    qint32 LoadReport(const QString &vstrFormFile);
    qint32 LoadTable(const QString &vstrFormFile);  ///< See LoadReport.

    // The template database (table Report).
    [[nodiscard]] DbPtr Database() const;
    void setDatabase(const DbPtr &db);
    // The picture box that PictureDraw paints into (write only).
    void setPictureBox(lx::gfx::PictureBox *box);

Q_SIGNALS:
    // The host paints the picture of a template row (its Name, Caption, Link and the data
    // record tell what) into the picture box.
    void OnPicBox(LxKit::RsPtr &recRpt, LxKit::RsPtr &recData);
    // The text of a label with a Link, or of a label without data field whose text is empty:
    // the host sets rvntCaption (unescaped).
    void OnText(LxKit::RsPtr &recRpt, LxKit::RsPtr &recData, lx::Variant &rvntCaption);
    // The value of a table column without data field, once per record (comes in empty).
    void OnColumn(const QString &vstrReport, const QString &vstrColumn, LxKit::RsPtr &recData,
                  lx::Variant &rvntCaption);
    // The translation of a fixed text for translation number vlngID.
    void OnTrasl(qint32 vlngID, lx::Variant &rvntCaption);
    // A section with a header row is about to be processed; the host may change vblnPageBefore.
    void OnGroup(LxKit::RsPtr &recRpt, LxKit::RsPtr &recData, const QString &vstrSection, bool &vblnPageBefore);
    // A failing step: vstrRoutine is "[" routine "] " description; rintResult comes in as -1.
    void Error(const QString &vstrRoutine, qint32 vlngErrore, qint16 &rintResult);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    struct Private;
    std::unique_ptr<Private> const d;

    // The answer of the error protocol for a failing step of routine, and a step runner that
    // asks it.
    int answer(const lx::Error &error, const QString &routine);
    lx::StepRunner steps(const QString &routine);

    // Document primitives (Initialize's pieces, character format, text).
    QString fontTable();
    QString colorTable();
    QString infoProp(const QString &subject);
    QString paperProp(bool portrait, qint32 width, qint32 height, qint32 left, qint32 right, qint32 top,
                      qint32 bottom, bool firstPage);
    QString font(const TemplateRows &row);
    QString paragraph(const QString &text);
    QString formatStr(const lx::Variant &value, const QString &format);

    // Banded reports.
    QString group(const QString &key, const QString &section, RsPtr &data, lx::Variant *memory,
                  TemplateRows *kept = nullptr);
    TemplateRows &keptSection(const QString &key, const QString &section);
    // Adds a template row to the line being assembled; the line it closes is appended to out.
    void textParag(QString &out, const TemplateRows *row, RsPtr &data, qint32 closingHeight);
    QString shapeLine(const RsPtr &row);
    QString pageHeadFoot(const QString &key, RsPtr &data, bool footer);
};

// The bytes of an RTF document for a file: Windows-1252, the code page that "\ansi" declares
// (the writer escapes text above 127 itself; texts that templates insert unescaped, such as table
// headings, keep their characters this way). A character without a byte in the code page becomes
// its Unicode escape "\uN?" (one per UTF-16 unit), as the escaped text writes it.
[[nodiscard]] LXKIT_EXPORT QByteArray rtfBytes(const QString &rtf);

} // namespace LxKit
