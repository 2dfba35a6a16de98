#include "kit/report/lxrtf.h"

#include "kit/library/modctrl.h"
#include "kit/report/lxrtf_p.h"
#include "kit/report/rtftext_p.h"
#include "platform/core/failure.h"
#include "platform/core/format.h"
#include "platform/host/messages.h"

#include <QMetaMethod>

namespace LxKit {

using namespace rtfrow;

// --- Template and data fields -----------------------------------------------------------------

namespace {

const QString &columnName(TemplateColumn column)
{
    static const std::array<QString, std::size_t(TemplateColumn::Count)> names = {
        QStringLiteral("OrderBy"),   QStringLiteral("Name"),          QStringLiteral("Index"),
        QStringLiteral("Type"),      QStringLiteral("LeftX"),         QStringLiteral("TopY"),
        QStringLiteral("Width"),     QStringLiteral("Height"),        QStringLiteral("FontName"),
        QStringLiteral("FontSize"),  QStringLiteral("FontBold"),      QStringLiteral("FontItalic"),
        QStringLiteral("FontUnderline"), QStringLiteral("Alignment"), QStringLiteral("SuperSub"),
        QStringLiteral("ForeColor"), QStringLiteral("BackColor"),     QStringLiteral("DataField"),
        QStringLiteral("Caption"),   QStringLiteral("Format"),        QStringLiteral("Link"),
        QStringLiteral("Language"),  QStringLiteral("PageBeforeAfter"),
    };
    return names[std::size_t(column)];
}

} // namespace

lx::Variant TemplateRows::value(TemplateColumn column) const
{
    if (m_pos >= 0 && std::size_t(m_pos) < m_kept.size()) {
        if (const std::optional<lx::Variant> &v = m_kept[std::size_t(m_pos)][std::size_t(column)])
            return *v;
    }
    std::optional<lx::db::Field> &f = m_fields[std::size_t(column)];
    if (!f)
        f = need(m_rs).Fields(columnName(column));
    lx::Variant v = f->Value();
    if (m_pos >= 0) {
        if (std::size_t(m_pos) >= m_kept.size())
            m_kept.resize(std::size_t(m_pos) + 1);
        m_kept[std::size_t(m_pos)][std::size_t(column)] = v;
    }
    return v;
}

void TemplateRows::moveFirst()
{
    m_pos = -1;
    need(m_rs).MoveFirst();
    m_pos = m_tracking ? 0 : -1;
}

void TemplateRows::moveNext()
{
    const int pos = m_pos;
    m_pos = -1;
    need(m_rs).MoveNext();
    m_pos = pos < 0 ? -1 : pos + 1;
}

bool DataFields::value(const RsPtr &rs, const QString &name, lx::Variant &out)
{
    if (!rs || !rs->isOpen() || rs->Eof())
        return false;
    if (rs != m_rs) {
        m_fields.clear();
        m_rs = rs;
    }
    for (const auto &[fieldName, field] : m_fields) {
        // The names come from kept template values: mostly the same text as before.
        if ((fieldName.constData() == name.constData() && fieldName.size() == name.size()) || fieldName == name) {
            if (!field)
                return false;
            out = field->Value();
            return true;
        }
    }
    std::optional<lx::db::Field> field;
    try {
        field = rs->Fields(name);
    } catch (const lx::Error &e) {
        if (e.Number() != lx::db::dberr::ItemNotFound)
            throw;
    }
    m_fields.emplace_back(name, field);
    if (!field)
        return false;
    out = field->Value();
    return true;
}

LxRTF::LxRTF(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

LxRTF::~LxRTF() = default;

// --- Error protocol ---------------------------------------------------------------------------

int LxRTF::answer(const lx::Error &error, const QString &routine)
{
    // The host's code runs from here on (the event, a box): it may change the font map.
    d->fontNumbers.clear();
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
        d->fontNumbers.clear();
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
    d->fontNumbers.clear();
    d->fontMap = colTable;
}

QString LxRTF::Long2Hex(qint32 vlngVal, qint16 vintLen) const
{
    return rtf::long2Hex(vlngVal, vintLen);
}

// --- Character format and text ----------------------------------------------------------------

QString LxRTF::font(const TemplateRows &row)
{
    lx::StepRunner run = steps(QStringLiteral("Font"));
    // A font that the map does not know, an empty or a null name: font 0, without a report.
    // The font key and the words after the font number depend on the row alone (the font map
    // may change between labels, the row's values do not).
    if (const TemplateRows::Format *kept = row.keptFormat()) {
        QString out;
        out.reserve(kept->words.size() + 8);
        d->appendKeptFont(out, *kept);
        return out;
    }
    int fontNumber = 0;
    std::optional<QString> fontKey;
    try {
        if (d->fontMap) {
            fontKey = row.value(TemplateColumn::FontName).toString().left(5);
            fontNumber = d->fontNumber(*fontKey);
        }
    } catch (...) {
        fontNumber = 0;
    }
    QString out;
    out.reserve(48);
    out += QLatin1StringView("\\f");
    out += QString::number(fontNumber);
    const qsizetype wordsStart = out.size();
    run.run([&] {
        const QString size = QString::number(row.value(TemplateColumn::FontSize).toInteger());
        out += QLatin1StringView("\\fs");
        out += size;
    });
    run.run([&] { out += row.value(TemplateColumn::FontBold).toBool() ? QLatin1StringView("\\b") : QLatin1StringView("\\b0"); });
    run.run([&] { out += row.value(TemplateColumn::FontItalic).toBool() ? QLatin1StringView("\\i") : QLatin1StringView("\\i0"); });
    run.run([&] {
        out += row.value(TemplateColumn::FontUnderline).toBool() ? QLatin1StringView("\\ul") : QLatin1StringView("\\ul0");
    });
    run.run([&] {
        const qint32 superSub = row.longValue(TemplateColumn::SuperSub);
        if (superSub & 1)
            out += QLatin1StringView("\\super");
        if (superSub & 2)
            out += QLatin1StringView("\\sub");
    });
    run.run([&] {
        const auto color = static_cast<quint32>(row.longValue(TemplateColumn::ForeColor));
        const QString index = QString::number(rtf::colorIndex(color));
        out += QLatin1StringView("\\cf");
        out += index;
    });
    // The blank ends the control words even when a step above was skipped.
    out += QLatin1Char(' ');
    // A row whose reading failed is read (and its failures reported) again next time.
    if (run.failures() == 0 && fontKey)
        row.keepFormat({*fontKey, out.mid(wordsStart)});
    return out;
}

void LxRTF::connectNotify(const QMetaMethod &signal)
{
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&LxRTF::OnGroup)
        || signal == QMetaMethod::fromSignal(&LxRTF::OnText) || signal == QMetaMethod::fromSignal(&LxRTF::OnPicBox))
        d->rowsShown = true;
    if (!signal.isValid() || signal != QMetaMethod::fromSignal(&LxRTF::Error)) {
        d->hostEvents = true;
        d->keepFontNumbers = false;
        d->fontNumbers.clear();
    }
    QObject::connectNotify(signal);
}

QString LxRTF::paragraph(const QString &text)
{
    lx::StepRunner run = steps(QStringLiteral("Paragraph"));
    QString out;
    run.run([&] { out = rtf::paragraph(text); });
    return out;
}

std::optional<QString> LxRTF::Private::cellText(const lx::Variant &value, const QString &format)
{
    if (value.isNull())
        return QString();
    try {
        QString text = format.isEmpty() ? value.toString() : lx::format(value, format);
        // Read through a view: a text shared with the value (a field's own text) is not copied.
        const QStringView view(text);
        // Plain printable text (no NUL, no character below 32) without a blank at either end is
        // the cell's text as it is: NullTrim, trimTrailing and escapeText leave it unchanged.
        if (rtf::isPlainText(view) && (view.isEmpty() || (view.front() != QLatin1Char(' ') && view.back() != QLatin1Char(' '))))
            return text;
        if (!view.isEmpty()
            && (view.front() == QLatin1Char(' ') || view.back() == QLatin1Char(' ') || view.contains(QChar(0))))
            text = lib().NullTrim(lx::Variant(text));
        return rtf::escapeText(rtf::trimTrailing(std::move(text)));
    } catch (...) {
    }
    return std::nullopt;
}

void LxRTF::Private::appendKeptFont(QString &out, const TemplateRows::Format &kept)
{
    out += QLatin1StringView("\\f");
    rtf::appendNumber(out, fontMap ? fontNumber(kept.fontKey) : 0);
    out += kept.words;
}

std::optional<QStringView> LxRTF::Private::plainCellText(const lx::Variant &value, const QString &format,
                                                        lx::FormatScratch &scratch)
{
    if (value.isNull())
        return QStringView();
    try {
        const QStringView view = lx::formatView(value, format, scratch);
        if (rtf::isPlainText(view) && (view.isEmpty() || (view.front() != QLatin1Char(' ') && view.back() != QLatin1Char(' '))))
            return view;
    } catch (...) {
    }
    return std::nullopt;
}

QString LxRTF::formatStr(const lx::Variant &value, const QString &format)
{
    // The steps are pure: they run straight through, and only when one fails they run again
    // one by one under the report-and-ask pattern (a table formats every cell of every record).
    if (std::optional<QString> text = d->cellText(value, format))
        return *std::move(text);
    lx::StepRunner run = steps(QStringLiteral("FormatStr"));
    QString text;
    run.run([&] { text = format.isEmpty() ? value.toString() : lx::format(value, format); });
    run.run([&] {
        // NullTrim changes only texts with blanks at an end or a NUL: skip the call for the others.
        if (!text.isEmpty()
            && (std::as_const(text).front() == QLatin1Char(' ') || std::as_const(text).back() == QLatin1Char(' ')
                || text.contains(QChar(0))))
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
