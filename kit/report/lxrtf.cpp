#include "kit/report/lxrtf.h"

#include "kit/library/modctrl.h"
#include "kit/report/lxrtf_p.h"
#include "kit/report/rtftext_p.h"
#include "platform/core/failure.h"
#include "platform/core/format.h"
#include "platform/host/messages.h"

namespace LxKit {

using namespace rtfrow;

LxRTF::LxRTF(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

LxRTF::~LxRTF() = default;

// --- Error protocol ---------------------------------------------------------------------------

int LxRTF::answer(const lx::Error &error, const QString &routine)
{
    const QString text = QLatin1Char('[') + routine + QStringLiteral("] ") + error.Description();
    qint16 result = -1;
    Q_EMIT Error(text, error.Number(), result);
    if (result != -1)
        return result == lx::AnswerRetry ? lx::AnswerRetry : lx::AnswerIgnore;
    // An abort on its way up: no box, the runner raises it again.
    if (error.Number() == lx::err::UserInterrupt)
        return lx::AnswerAbort;

    lx::host::MessageRequest request;
    request.text = text + QLatin1Char('-') + QString::number(error.Number());
    // The box carries the library-wide title; without one the host shows its application name.
    request.title = mod::msgTitle();
    request.buttons = lx::host::Buttons::AbortRetryIgnore;
    request.icon = lx::host::Icon::Critical;
    request.defaultButton = 2;
    lx::host::Answer pressed = lx::host::Answer::Abort;
    try {
        pressed = lx::host::showMessage(request);
    } catch (...) {
        pressed = lx::host::Answer::Abort;  // a box that cannot be shown counts as Abort
    }
    switch (pressed) {
    case lx::host::Answer::Retry: return lx::AnswerRetry;
    case lx::host::Answer::Ignore: return lx::AnswerIgnore;
    default:
        throw lx::Error(lx::err::UserInterrupt, QStringLiteral("Richiesta di interruzione dell'utente"),
                        QStringLiteral("LxRTF"));
    }
}

lx::StepRunner LxRTF::steps(const QString &routine)
{
    return lx::StepRunner([this](const lx::Error &e, const QString &r) { return answer(e, r); }, routine);
}

// --- Properties -------------------------------------------------------------------------------

DbPtr LxRTF::Database() const
{
    return d->database;
}

void LxRTF::setDatabase(const DbPtr &db)
{
    d->database = db;
}

void LxRTF::setPictureBox(lx::gfx::PictureBox *box)
{
    d->pictureBox = box;
}

// --- Document ---------------------------------------------------------------------------------

QString LxRTF::Initialize(const DbPtr &dbReport, const QString &vstrSubject, bool vblnPortrait, qint32 vlngWidth,
                          qint32 vlngHeight, qint32 vlngLeft, qint32 vlngRight, qint32 vlngTop, qint32 vlngBottom,
                          bool vblnPagHeadFoot)
{
    lx::StepRunner run = steps(QStringLiteral("Initialize"));
    QString out;
    d->pagePending = false;
    d->started = false;
    if (dbReport)
        d->database = dbReport;
    // "\uc1": one fallback byte follows each "\uN" Unicode escape of the text.
    run.run([&] { out = QStringLiteral("{\\rtf1\\ansi\\uc1\\deff0\\deflang1040"); });
    run.run([&] { out += fontTable(); });
    run.run([&] { out += colorTable(); });
    run.run([&] { out += infoProp(vstrSubject); });
    run.run([&] {
        out += paperProp(vblnPortrait, vlngWidth, vlngHeight, vlngLeft, vlngRight, vlngTop, vlngBottom, vblnPagHeadFoot);
    });
    return out;
}

QString LxRTF::fontTable()
{
    lx::StepRunner run = steps(QStringLiteral("FontTable"));
    QString out;
    run.run([&] { out = rtf::fontTable(); });
    run.run([&] {
        if (!d->fontMap)
            d->fontMap = std::make_shared<lx::Collection>();
        // Emptied in place, last item first: a host's collection handed over with FontTblSet
        // stays the same object.
        while (d->fontMap->Count() > 0)
            d->fontMap->Remove(lx::Variant(static_cast<std::int32_t>(d->fontMap->Count())));
    });
    for (const rtf::FontEntry &f : rtf::fontEntries()) {
        run.run([&] {
            d->fontMap->Add(lx::Variant(static_cast<std::int16_t>(f.number)), QString::fromLatin1(f.key));
        });
    }
    return out;
}

QString LxRTF::colorTable()
{
    lx::StepRunner run = steps(QStringLiteral("ColorTable"));
    QString out;
    run.run([&] { out = rtf::colorTable(); });
    return out;
}

QString LxRTF::infoProp(const QString &subject)
{
    lx::StepRunner run = steps(QStringLiteral("InfoProp"));
    QString out;
    run.run([&] { out = rtf::infoProp(subject); });
    return out;
}

QString LxRTF::paperProp(bool portrait, qint32 width, qint32 height, qint32 left, qint32 right, qint32 top,
                         qint32 bottom, bool firstPage)
{
    lx::StepRunner run = steps(QStringLiteral("PaperProp"));
    QString out;
    run.run([&] { out = rtf::paperProp(portrait, width, height, left, right, top, bottom, firstPage); });
    return out;
}

QString LxRTF::Terminate(bool vblnCloseDb)
{
    if (vblnCloseDb) {
        lx::Variant db = lx::Variant::object(d->database);
        mod::ObjClose(db);
    }
    d->database.reset();
    return QStringLiteral("}");
}

QString LxRTF::PageBreak() const
{
    return rtf::pageBreak();
}

void LxRTF::PageAfter()
{
    d->pagePending = true;
}

void LxRTF::FontTblSet(CollectionPtr &colTable)
{
    d->fontMap = colTable;
}

QString LxRTF::Long2Hex(qint32 vlngVal, qint16 vintLen) const
{
    return rtf::long2Hex(vlngVal, vintLen);
}

// --- Character format and text ----------------------------------------------------------------

QString LxRTF::font(const RsPtr &row)
{
    lx::StepRunner run = steps(QStringLiteral("Font"));
    // A font that the map does not know, an empty or a null name: font 0, without a report.
    int fontNumber = 0;
    try {
        if (d->fontMap) {
            const lx::Variant name = field(row, QStringLiteral("FontName"));
            fontNumber = d->fontMap->Item(lx::Variant(name.toString().left(5))).toLong();
        }
    } catch (...) {
        fontNumber = 0;
    }
    QString out = QStringLiteral("\\f") + QString::number(fontNumber);
    run.run([&] { out += QStringLiteral("\\fs") + QString::number(field(row, QStringLiteral("FontSize")).toInteger()); });
    run.run([&] { out += field(row, QStringLiteral("FontBold")).toBool() ? QStringLiteral("\\b") : QStringLiteral("\\b0"); });
    run.run([&] { out += field(row, QStringLiteral("FontItalic")).toBool() ? QStringLiteral("\\i") : QStringLiteral("\\i0"); });
    run.run([&] {
        out += field(row, QStringLiteral("FontUnderline")).toBool() ? QStringLiteral("\\ul") : QStringLiteral("\\ul0");
    });
    run.run([&] {
        const qint32 superSub = longField(row, QStringLiteral("SuperSub"));
        if (superSub & 1)
            out += QStringLiteral("\\super");
        if (superSub & 2)
            out += QStringLiteral("\\sub");
    });
    run.run([&] {
        const auto color = static_cast<quint32>(longField(row, QStringLiteral("ForeColor")));
        out += QStringLiteral("\\cf") + QString::number(rtf::colorIndex(color));
    });
    // The blank ends the control words even when a step above was skipped.
    return out + QLatin1Char(' ');
}

QString LxRTF::plainFont(const RsPtr &row, bool tab)
{
    return (tab ? QStringLiteral("\\plain\\tab") : QStringLiteral("\\plain")) + font(row);
}

QString LxRTF::paragraph(const QString &text)
{
    lx::StepRunner run = steps(QStringLiteral("Paragraph"));
    QString out;
    run.run([&] { out = rtf::paragraph(text); });
    return out;
}

QString LxRTF::formatStr(const lx::Variant &value, const QString &format)
{
    if (value.isNull())
        return {};
    // The steps are pure: they run straight through, and only when one fails they run again
    // one by one under the report-and-ask pattern (a table formats every cell of every record).
    try {
        QString text = format.isEmpty() ? value.toString() : lx::format(value, format);
        if (!text.isEmpty()
            && (text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' ') || text.contains(QChar(0))))
            text = d->lib().NullTrim(lx::Variant(text));
        return rtf::escapeText(rtf::trimTrailing(text));
    } catch (...) {
    }
    lx::StepRunner run = steps(QStringLiteral("FormatStr"));
    QString text;
    run.run([&] { text = format.isEmpty() ? value.toString() : lx::format(value, format); });
    run.run([&] {
        // NullTrim changes only texts with blanks at an end or a NUL: skip the call for the others.
        if (!text.isEmpty()
            && (text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' ') || text.contains(QChar(0))))
            text = d->lib().NullTrim(lx::Variant(text));
        text = rtf::trimTrailing(text);
    });
    run.run([&] { text = rtf::escapeText(text); });
    return text;
}

QByteArray rtfBytes(const QString &rtf)
{
    QByteArray out;
    out.reserve(rtf.size());
    QString escape;
    for (const QChar c : rtf) {
        const int b = rtf::windows1252(c.unicode());
        if (b >= 0) {
            out += static_cast<char>(b);
        } else {
            escape.clear();
            rtf::appendUnicode(escape, c.unicode());
            out += escape.toLatin1();
        }
    }
    return out;
}

} // namespace LxKit
