// Banded reports: the sections of a report template over the records of a data query, the
// line layout of labels and pictures, line shapes, page headers and footers.
#include "kit/report/lxrtf.h"

#include "kit/report/lxrtf_p.h"
#include "kit/report/rtftext_p.h"
#include "platform/core/failure.h"

#include <array>
#include <cmath>
#include <optional>

namespace LxKit {

using namespace rtfrow;

namespace {

const QString SecPageHeader = QStringLiteral("PagH-");
const QString SecPageFooter = QStringLiteral("PagF-");
const QString SecReportHeader = QStringLiteral("RptH-");
const QString SecReportFooter = QStringLiteral("RptF-");
const QString SecBody = QStringLiteral("Body-");

constexpr int GroupLevels = 10;

void closeQuietly(RsPtr &rs)
{
    if (rs)
        lx::ignoreErrors([&] { rs->Close(); });
    rs.reset();
}

// Whether a text is the word: the length first, as most texts compared are other words.
bool isWord(const QString &text, QLatin1StringView word)
{
    return text.size() == word.size() && text == word;
}

// Whether a text variant counts as no text (Empty, Null or the empty text).
bool isBlank(const lx::Variant &v)
{
    if (v.isEmpty() || v.isNull())
        return true;
    return v.isString() && v.toString().isEmpty();
}

// The group rule: a section prints at the first record and whenever its group field changes;
// records without the field (or with it null) count as one group, the empty text.
bool groupPrints(const QString &groupField, const RsPtr &data, lx::Variant &memory, DataFields &fields)
{
    if (groupField.isEmpty())
        return false;
    const bool fresh = memory.isEmpty() || memory.isNull();
    lx::Variant current;
    if (!fields.value(data, groupField, current) || current.isNull()) {
        memory = lx::Variant(QString());
        return fresh;
    }
    bool prints = fresh;
    if (!prints) {
        const std::optional<int> c = lx::Variant::compare(memory, current);
        prints = !c || *c != 0;
    }
    memory = current;
    return prints;
}

} // namespace

QString LxRTF::Report(const QString &vstrKeyRpt, DbPtr &dbDatiRpt, const QString &vstrSqlData, qint16 vintForceItem)
{
    lx::StepRunner run = steps(QStringLiteral("Report"));
    const QString key = sqlText(vstrKeyRpt);
    RsPtr data;
    // Group memory: the last group value of each level, for headers and footers.
    std::array<lx::Variant, GroupLevels> headMemory;
    std::array<lx::Variant, GroupLevels> footMemory;
    QString result;
    // The section templates read during this report are kept until it ends.
    // A report started from a host event inside another one shares the outer report's cache.
    struct SectionCache
    {
        LxRTF::Private *d;
        bool outer;
        explicit SectionCache(LxRTF::Private *p) : d(p), outer(!p->cacheSections)
        {
            d->cacheSections = true;
            if (outer) {
                d->fontNumbers.clear();
                d->keepFontNumbers = !d->hostEvents;
            }
        }
        ~SectionCache()
        {
            if (!outer)
                return;
            for (auto &entry : d->sectionRows) {
                RsPtr rows = entry.second.rs();
                entry.second.reset(nullptr);
                closeQuietly(rows);
            }
            d->sectionRows.clear();
            d->dataFields.clear();
            d->fontNumbers.clear();
            d->keepFontNumbers = false;
            d->cacheSections = false;
        }
    } cache(d.get());
    try {
        // A key without template rows is an error, not an empty report.
        run.run([&] { requireTemplate(d->database, vstrKeyRpt); });
        QString sql = vstrSqlData;
        if (sql.isEmpty()) {
            run.run([&] {
                sql = firstValue(d->database, QStringLiteral("SELECT Caption FROM Report WHERE Report='") + key
                                                  + QStringLiteral("' AND Section='Data'"))
                          .toString();
            });
        }
        // A data query that fails is reported here; on Ignore the report runs without data.
        if (!sql.isEmpty())
            run.run([&] { data = openRows(dbDatiRpt, sql); });

        QString head;
        run.run([&] { head = pageHeadFoot(vstrKeyRpt, data, false); });
        run.run([&] { head += pageHeadFoot(vstrKeyRpt, data, true); });
        run.run([&] { head += group(vstrKeyRpt, SecReportHeader, data, nullptr); });
        // The report's text grows in place from its opening brace and head to its closing
        // brace: the sections of every record are not copied again at the end.
        QString body = QLatin1Char('{') + head;

        // One pass: the group headers, the body and the group footers for the record in rs.
        // The sections of a pass and their kept template rows, found once.
        std::array<QString, GroupLevels> headSections;
        std::array<QString, GroupLevels> footSections;
        std::array<TemplateRows *, GroupLevels> headKept{};
        std::array<TemplateRows *, GroupLevels> footKept{};
        for (int n = 0; n < GroupLevels; ++n) {
            const auto i = std::size_t(n);
            headSections[i] = QStringLiteral("GrpH") + QString::number(n);
            footSections[i] = QStringLiteral("GrpF") + QString::number(n);
            headKept[i] = &keptSection(vstrKeyRpt, headSections[i]);
            footKept[i] = &keptSection(vstrKeyRpt, footSections[i]);
        }
        TemplateRows *bodyKept = &keptSection(vstrKeyRpt, SecBody);
        auto pass = [&](RsPtr &rs) {
            // A kept section without rows prints nothing: it is passed over without a call.
            auto section = [&](const QString &name, lx::Variant *memory, TemplateRows *kept) {
                if (!kept->knownEmpty())
                    run.run([&] { body += group(vstrKeyRpt, name, rs, memory, kept); });
            };
            for (std::size_t n = 0; n < GroupLevels; ++n)
                section(headSections[n], &headMemory[n], headKept[n]);
            section(SecBody, nullptr, bodyKept);
            for (std::size_t n = 0; n < GroupLevels; ++n)
                section(footSections[n], &footMemory[n], footKept[n]);
        };

        int extraPasses = 1;
        if (data) {
            int records = 0;
            for (;;) {
                // A record that cannot be reached ends the loop when the answer is Ignore.
                bool more = false;
                if (!run.run([&] { more = !data->Eof(); }) || !more)
                    break;
                pass(data);
                ++records;
                if (!run.run([&] { data->MoveNext(); }))
                    break;
            }
            extraPasses = vintForceItem >= 0 ? vintForceItem : std::abs(int(vintForceItem)) - records;
        }
        RsPtr none;
        for (int i = 0; i < extraPasses; ++i)
            pass(none);

        QString foot;
        run.run([&] { foot = group(vstrKeyRpt, SecReportFooter, data, nullptr); });
        body += foot;
        body += QLatin1Char('}');
        result = std::move(body);
    } catch (...) {
        closeQuietly(data);
        throw;
    }
    closeQuietly(data);
    return result;
}

TemplateRows &LxRTF::keptSection(const QString &key, const QString &section)
{
    return d->sectionRows[key + QChar(0x1F) + section];
}

QString LxRTF::group(const QString &key, const QString &section, RsPtr &data, lx::Variant *memory, TemplateRows *kept)
{
    lx::StepRunner run = steps(QStringLiteral("Group"));
    RsPtr rows;
    // The reader of rows: the kept section's, or this call's own for rows read afresh (or
    // handed back changed by the host).
    std::optional<TemplateRows> own;
    TemplateRows *reader = nullptr;
    auto readOwn = [&] {
        if (own)
            own->reset(rows);
        else
            own.emplace(rows);
        reader = &*own;
    };
    auto follow = [&] {
        if (rows != reader->rs())
            readOwn();
    };
    QString text;
    const bool cached = d->cacheSections;
    if (cached && !kept)
        kept = &keptSection(key, section);
    // The kept rows' values are read from memory only while no host can be handed the rows
    // (and move them).
    if (kept)
        kept->setTracking(!d->rowsShown);
    // Kept rows stay open for the next record; others are closed here.
    auto release = [&] {
        own.reset();
        if (cached)
            rows.reset();
        else
            closeQuietly(rows);
    };
    try {
        bool found = false;
        auto sql = [&] {
            return QStringLiteral("SELECT * FROM Report WHERE Report='") + sqlText(key) + QStringLiteral("' AND   Section='")
                   + sqlText(section) + QStringLiteral("' ORDER BY OrderBy");
        };
        run.run([&] {
            if (cached) {
                if (!kept->rs())
                    kept->reset(openSnapshot(d->database, sql()), true);
                else if (!(kept->rs()->BOF() && kept->rs()->Eof()))
                    kept->moveFirst();
                rows = kept->rs();
                reader = kept;
            } else {
                closeQuietly(rows);
                rows = openRows(d->database, sql());
                readOwn();
            }
            found = !rows->Eof();
        });
        if (!found) {
            release();
            return {};
        }

        bool pageBefore = false;
        bool pageAfter = false;
        qint32 closingHeight = 0;
        QString groupField;
        bool headerRow = false;
        run.run([&] { headerRow = reader->longValue(TemplateColumn::OrderBy) == 0; });
        if (headerRow) {
            bool leftOut = false;
            run.run([&] {
                leftOut = data && reader->longOr0(TemplateColumn::Alignment) == 1 && data->BOF() && data->Eof();
            });
            if (leftOut) {
                release();
                return {};
            }
            run.run([&] {
                const qint32 flags = reader->longValue(TemplateColumn::PageBeforeAfter);
                pageBefore = (flags & 1) != 0;
                pageAfter = (flags & 2) != 0;
            });
            closingHeight = reader->longOr0(TemplateColumn::Height);
            run.run([&] { groupField = reader->text(TemplateColumn::DataField); });
            run.run([&] { Q_EMIT OnGroup(rows, data, section, pageBefore); });
            if (d->rowsShown)
                reader->lostPosition();
            follow();
        }

        bool prints = true;
        if (section.startsWith(QLatin1String("Grp"))) {
            prints = false;
            lx::Variant scratch;
            run.run([&] { prints = groupPrints(groupField, data, memory ? *memory : scratch, d->dataFields); });
        }

        if (prints) {
            QString shapes;
            for (;;) {
                bool more = false;
                if (!run.run([&] { more = !rows->Eof(); }) || !more)
                    break;
                QString type;
                run.run([&] { type = reader->text(TemplateColumn::Type); });
                if (isWord(type, QLatin1StringView("Label")) || isWord(type, QLatin1StringView("Picture")))
                    run.run([&] { textParag(text, reader, data, 0); });
                else if (isWord(type, QLatin1StringView("Line")))
                    run.run([&] { shapes += shapeLine(rows); });
                if (!run.run([&] { reader->moveNext(); }))
                    break;
            }
            run.run([&] { textParag(text, nullptr, data, closingHeight); });
            if (!shapes.isEmpty())
                run.run([&] { text = paragraph(QString()) + shapes + text; });
            if (!section.startsWith(QLatin1String("Pag")) && !text.isEmpty()) {
                if (d->pagePending || (pageBefore && d->started))
                    text = rtf::pageBreak() + text;
                d->started = true;
                d->pagePending = pageAfter;
            }
        }
    } catch (...) {
        release();
        throw;
    }
    release();
    return text;
}

void LxRTF::textParag(QString &out, const TemplateRows *rowReader, RsPtr &data, qint32 closingHeight)
{
    lx::StepRunner run = steps(QStringLiteral("TextParag"));
    Private::LineState &line = d->line;
    // Only the line this row closes goes to out, whole and once (the line's text is emptied
    // with it): a failure later in the row leaves it there.
    // The template row; the host's events may hand back another one, read from then on.
    RsPtr row = rowReader ? rowReader->rs() : RsPtr();
    std::optional<TemplateRows> own;
    const TemplateRows *reader = rowReader;
    auto follow = [&] {
        if (row != reader->rs()) {
            own.emplace(row);
            reader = &*own;
        }
    };

    QString type;
    qint32 top = 0, height = 0, left = 0, width = 0, alignment = 0;
    bool newLine = true;
    if (row) {
        run.run([&] { type = reader->text(TemplateColumn::Type); });
        run.run([&] { top = reader->longValue(TemplateColumn::TopY); });
        run.run([&] { height = reader->longValue(TemplateColumn::Height); });
        run.run([&] { left = reader->longValue(TemplateColumn::LeftX); });
        run.run([&] { width = reader->longValue(TemplateColumn::Width); });
        if (isWord(type, QLatin1StringView("Label")))
            run.run([&] { alignment = reader->longValue(TemplateColumn::Alignment); });
        const qint64 bottom = qint64(top) + height;
        newLine = std::abs(double(line.Bottom) - double(bottom)) > height / 2.0;
    }

    if (newLine && !line.Text.isEmpty()) {
        run.run([&] {
            QString s = paragraph(QString());
            const qint64 before = qint64(line.Bottom) - line.PrevBottom - line.LineHeight;
            if (before > 0)
                s += QStringLiteral("\\sb") + QString::number(before);
            const qint64 after = qint64(closingHeight) - line.Bottom;
            if (after > 0)
                s += QStringLiteral("\\sa") + QString::number(after);
            out += s;
            out += line.Tabs;
            out += rtf::CrLf;
            out += QLatin1Char('{');
            out += line.Text;
            out += QLatin1StringView("\\par}");
            out += rtf::CrLf;
        });
        line.Text.resize(0);  // keeps its room for the next line
        line.LineHeight = 0;
        if (closingHeight > 0)
            line.Bottom = 0;  // the next section measures from its own top
    }
    if (!row)
        return;

    const bool isLabel = isWord(type, QLatin1StringView("Label"));
    const bool isPicture = isWord(type, QLatin1StringView("Picture"));
    bool tab = false;
    if (!line.Text.isEmpty()) {
        tab = true;
    } else {
        line.Tabs.resize(0);  // keeps its room for the next line
        if ((isLabel && alignment == 0) || isPicture) {
            if (left > 0) {
                line.Tabs += QLatin1StringView("\\li");
                rtf::appendNumber(line.Tabs, left);
            }
        } else if (isLabel) {
            tab = true;
        }
        line.PrevBottom = line.Bottom;
        line.Bottom = top + height;
    }

    if (isLabel) {
        run.run([&] {
            const auto h = static_cast<qint32>(lx::roundHalfEven(11.5 * reader->value(TemplateColumn::FontSize).toDouble()));
            line.LineHeight = std::max(line.LineHeight, h);
        });
        switch (alignment) {
        case 0:
            if (tab) {
                line.Tabs += QLatin1StringView("\\tx");
                rtf::appendNumber(line.Tabs, left);
            }
            break;
        case 1:
            line.Tabs += QLatin1StringView("\\tqr\\tx");
            rtf::appendNumber(line.Tabs, qint64(left) + width);
            break;
        case 2:
            line.Tabs += QLatin1StringView("\\tqc\\tx");
            rtf::appendNumber(line.Tabs, qint64(std::floor(left + width / 2.0)));
            break;
        default: break;
        }

        QString name;
        run.run([&] { name = reader->text(TemplateColumn::Name); });
        QString piece;
        std::optional<QStringView> plainPiece;
        if (name.size() == 7 && name.compare(QLatin1String("lblPage"), Qt::CaseInsensitive) == 0) {
            piece = rtf::fieldPage();
        } else if (name.size() == 8 && name.compare(QLatin1String("lblPages"), Qt::CaseInsensitive) == 0) {
            piece = rtf::fieldNumPages();
        } else {
            QString dataField, link, format;
            run.run([&] { dataField = reader->text(TemplateColumn::DataField); });
            run.run([&] { link = reader->text(TemplateColumn::Link); });
            lx::Variant caption{QString()};
            if (dataField.isEmpty()) {
                run.run([&] { caption = lx::Variant(reader->text(TemplateColumn::Caption)); });
                const qint32 language = reader->longOr0(TemplateColumn::Language);
                if (language > 0)
                    run.run([&] { Q_EMIT OnTrasl(language, caption); });
                if (!link.isEmpty() || isBlank(caption)) {
                    run.run([&] { Q_EMIT OnText(row, data, caption); });
                    reader->lostPosition();
                }
            } else {
                run.run([&] {
                    lx::Variant v;
                    if (d->dataFields.value(data, dataField, v) && !v.isNull()) {
                        // A whole number, a double or a date formats as its text does (the text
                        // reads back as the same value): it is formatted as it is, not written
                        // and read back. A host handed the caption (OnText) gets the text.
                        const lx::VarType kind = v.type();
                        if (link.isEmpty()
                            && (kind == lx::vbLong || kind == lx::vbInteger || kind == lx::vbByte || kind == lx::vbDouble
                                || kind == lx::vbDate))
                            caption = std::move(v);
                        else
                            caption = lx::Variant(v.toString());
                        if (!link.isEmpty()) {
                            Q_EMIT OnText(row, data, caption);
                            reader->lostPosition();
                        }
                    }
                });
            }
            follow();
            run.run([&] { format = reader->text(TemplateColumn::Format); });
            // A value written as it stands is read from the formatter's room, not made a text.
            if (const std::optional<QStringView> plain = Private::plainCellText(caption, format, d->scratch))
                plainPiece = *plain;
            else
                run.run([&] { piece = formatStr(caption, format); });
        }
        run.run([&] {
            // The font words of a kept template row are written in place; others as font() gives them.
            const TemplateRows::Format *kept = reader->keptFormat();
            const QString f = kept ? QString() : font(*reader);
            line.Text += tab ? QLatin1StringView("\\plain\\tab") : QLatin1StringView("\\plain");
            if (kept)
                d->appendKeptFont(line.Text, *kept);
            else
                line.Text += f;
            line.Text += plainPiece ? *plainPiece : QStringView(piece);
        });
    } else if (isPicture) {
        QString picture;
        run.run([&] { picture = PictureDraw(row, data); });
        reader->lostPosition();
        follow();
        if (!picture.isEmpty()) {
            line.LineHeight = std::max(line.LineHeight, height);
            if (tab) {
                line.Tabs += QStringLiteral("\\tx") + QString::number(left);
                line.Text += QStringLiteral("\\tab");
            }
            line.Text += picture;
        }
    }
}

QString LxRTF::shapeLine(const RsPtr &row)
{
    lx::StepRunner run = steps(QStringLiteral("ShapeLine"));
    qint32 x1 = 0, y1 = 0, x2 = 0, y2 = 0, color = 0, widthPixels = 0, style = 0;
    run.run([&] { x1 = longField(row, QStringLiteral("LeftX")); });
    run.run([&] { y1 = longField(row, QStringLiteral("TopY")); });
    run.run([&] { x2 = longField(row, QStringLiteral("Width")); });
    run.run([&] { y2 = longField(row, QStringLiteral("Height")); });
    run.run([&] { color = longField(row, QStringLiteral("ForeColor")); });
    run.run([&] { widthPixels = longField(row, QStringLiteral("FontSize")); });
    run.run([&] { style = longField(row, QStringLiteral("FontBold")); });
    QString out;
    run.run([&] { out = rtf::shapeLine(x1, y1, x2, y2, color, widthPixels, style); });
    return out;
}

QString LxRTF::pageHeadFoot(const QString &key, RsPtr &data, bool footer)
{
    lx::StepRunner run = steps(footer ? QStringLiteral("PageFooter") : QStringLiteral("PageHeader"));
    const QString &section = footer ? SecPageFooter : SecPageHeader;
    QString text;
    run.run([&] { text = group(key, section, data, nullptr); });
    if (text.isEmpty())
        return {};
    // The header row's SuperSub chooses the plain or the first-page variant; without the row
    // (Null) the first-page one.
    bool firstPage = true;
    run.run([&] {
        const lx::Variant v = firstValue(d->database, QStringLiteral("SELECT SuperSub FROM Report WHERE Report='")
                                                          + sqlText(key) + QStringLiteral("' AND OrderBy=0 AND Section='")
                                                          + section + QLatin1Char('\''));
        firstPage = v.isNull() || v.toLong() != 0;
    });
    QString out;
    if (footer)
        out = firstPage ? QStringLiteral("{\\footerf ") : QStringLiteral("{\\footer ");
    else
        out = firstPage ? QStringLiteral("{\\headerf ") : QStringLiteral("{\\header ");
    return out + text + QLatin1Char('}') + rtf::CrLf;
}

} // namespace LxKit
