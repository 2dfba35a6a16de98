// A real reader: the sample report and table documents written by LxRTF are converted by
// LibreOffice Writer (soffice --headless --convert-to) and what arrives is checked: the words
// (text conversion), the table cells and the embedded picture (flat ODT conversion, whose XML
// carries the picture inline); a document of texts outside and inside Windows-1252, line breaks
// and an awkward subject must read back exactly as written.
#include "kit/report/lxrtf.h"

#include "reportfixture.h"

#include "platform/core/locale.h"
#include "platform/gfx/picturebox.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// What a flat ODT document holds: the rows of its tables (cell texts) and its pictures.
struct OdtContent
{
    QList<QStringList> rows;
    QList<QImage> images;
    QString text;   // all paragraph text, for searching
    QString subject;   // the document information's subject
};

OdtContent readFlatOdt(const QString &path)
{
    OdtContent out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&f);
    int tableDepth = 0;
    QStringList row;
    QString cell;
    bool inCell = false;
    bool inImage = false;
    int paragraphDepth = 0;   // text counts only inside paragraphs (the rest is the file's layout)
    auto add = [&](QStringView t) {
        if (inCell)
            cell += t;
        out.text += t;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.qualifiedName();
        if (xml.isStartElement()) {
            if (name == u"table:table"_s) {
                ++tableDepth;
            } else if (name == u"table:table-row"_s) {
                row.clear();
            } else if (name == u"table:table-cell"_s) {
                cell.clear();
                inCell = true;
            } else if (name == u"draw:image"_s) {
                inImage = true;
            } else if (name == u"text:p"_s || name == u"text:h"_s) {
                ++paragraphDepth;
            } else if (name == u"text:tab"_s && paragraphDepth > 0) {
                add(u"\t");
            } else if (name == u"text:line-break"_s && paragraphDepth > 0) {
                add(u"\n");
            } else if (name == u"dc:subject"_s) {
                out.subject = xml.readElementText();
            } else if (name == u"text:s"_s && paragraphDepth > 0) {
                const int n = xml.attributes().value(u"text:c"_s).toInt();
                add(QString(std::max(1, n), u' '));
            } else if (name == u"office:binary-data"_s && inImage) {
                out.images << QImage::fromData(QByteArray::fromBase64(xml.readElementText().toLatin1()));
            }
        } else if (xml.isEndElement()) {
            if (name == u"table:table"_s)
                --tableDepth;
            else if (name == u"table:table-row"_s)
                out.rows << row;
            else if (name == u"table:table-cell"_s) {
                row << cell;
                inCell = false;
            } else if (name == u"draw:image"_s)
                inImage = false;
            else if (name == u"text:p"_s || name == u"text:h"_s) {
                --paragraphDepth;
                out.text += u'\n';
            }
        } else if (xml.isCharacters() && paragraphDepth > 0) {
            add(xml.text());
        }
    }
    return out;
}

} // namespace

class tst_RtfClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        lx::host::setMessageService(&m_boxes);
        m_soffice = QStandardPaths::findExecutable(u"soffice"_s);
        if (m_soffice.isEmpty())
            QFAIL("soffice not found: scripts/setup installs LibreOffice Writer (libreoffice-writer-nogui)");
        QVERIFY(m_dir.isValid());
        try {
            writeDocuments();
        } catch (const lx::Error &e) {
            for (const auto &r : m_boxes.records())
                qWarning("box: %s", qPrintable(r.request.text));
            QFAIL(qPrintable(u"writing the documents failed: %1"_s.arg(e.Description())));
        }
    }
    void cleanupTestCase() { lx::host::setMessageService(nullptr); }

    void reportWords()
    {
        convert(u"txt:Text"_s, {u"report.rtf"_s});
        QFile f(m_dir.filePath(u"report.txt"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        const QStringList words{u"Elenco dei materiali"_s, u"Studio tecnico di prova"_s, u"Isolanti"_s, u"Murature"_s,
                                u"Rivestimenti"_s, u"Famiglia:"_s, u"Lana di roccia"_s, u"Tavolato d\u2019abete"_s,
                                u"0,035"_s, u"1.800"_s, u"30/09/2024"_s, u"Materiali elencati:"_s};
        for (const QString &w : words)
            QVERIFY2(text.contains(w), qPrintable(u"missing: "_s + w + u"\n"_s + text.left(2000)));
        // One line per material: the code and its figures on the same line, apart by tabs.
        QVERIFY2(text.contains(u"LAT01\tMattone pieno\t0,720\t1.800\t15/03/2023"_s), qPrintable(text.left(2000)));
    }

    void reportPictureAndPageFields()
    {
        convert(u"fodt"_s, {u"report.rtf"_s});
        const OdtContent odt = readFlatOdt(m_dir.filePath(u"report.fodt"_s));
        QCOMPARE(odt.images.size(), 1);
        const QImage image = odt.images.first();
        QCOMPARE(image.size(), QSize(384, 180));
        QCOMPARE(image.pixelColor(10, 90), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(370, 90), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(192, 10), QColor(0, 128, 0));   // the top stripe: rows arrive bottom-up
        QVERIFY(odt.text.contains(u"Relazione tecnica - elenco dei materiali"_s));   // page header
        QVERIFY(odt.text.contains(u"Quelvara srl - archivio materiali"_s));          // page footer
    }

    void tableCells()
    {
        convert(u"fodt"_s, {u"table.rtf"_s});
        const OdtContent odt = readFlatOdt(m_dir.filePath(u"table.fodt"_s));
        QVERIFY2(odt.text.contains(u"Tabella dei materiali"_s), qPrintable(odt.text.left(500)));
        QCOMPARE(odt.rows.size(), 13);
        QCOMPARE(odt.rows.first(), (QStringList{u"Codice"_s, u"Descrizione"_s, u"Lambda [W/mK]"_s, u"Densità [kg/m³]"_s, u"Classe"_s}));
        QCOMPARE(odt.rows.at(1), (QStringList{u"CLS01"_s, u"Calcestruzzo armato"_s, u"2,300"_s, u"2.400"_s, u"-"_s}));
        QCOMPARE(odt.rows.at(2).at(4), u"autoclavato {AAC}"_s);
        QCOMPARE(odt.rows.at(8).at(4), u"l\u2019isolante è \u201Dnaturale\u201D"_s);
        QCOMPARE(odt.rows.last(), (QStringList{u"LEG01"_s, u"Tavolato d\u2019abete"_s, u"0,120"_s, u"450"_s, u"spessore \u2265 20 mm"_s}));
    }

    // What a reader must see of each text: every character, each line break, the subject.
    void textsArriveIntact_data()
    {
        QTest::addColumn<QString>("label");
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }

    void textsArriveIntact()
    {
        QFETCH(QString, label);
        if (m_unicode.text.isEmpty()) {
            convert(u"fodt"_s, {u"unicode.rtf"_s});
            m_unicode = readFlatOdt(m_dir.filePath(u"unicode.fodt"_s));
        }
        const QString expected = normalized(m_texts.value(label));
        // Each label's text arrives between "<" and ">", line breaks as new lines.
        QStringList read;
        for (qsizetype open = m_unicode.text.indexOf(u'<'); open >= 0; open = m_unicode.text.indexOf(u'<', open + 1)) {
            const qsizetype close = m_unicode.text.indexOf(u'>', open);
            if (close > open)
                read << m_unicode.text.mid(open + 1, close - open - 1);
        }
        if (read.contains(expected))
            return;
        // The text read that agrees longest with the expected one, and where it departs.
        QString closest;
        qsizetype agree = -1;
        for (const QString &r : std::as_const(read)) {
            qsizetype i = 0;
            while (i < r.size() && i < expected.size() && r.at(i) == expected.at(i))
                ++i;
            if (i > agree) {
                agree = i;
                closest = r;
            }
        }
        const auto code = [](const QString &t, qsizetype i) {
            return i < t.size() ? u"U+%1"_s.arg(t.at(i).unicode(), 4, 16, QChar(u'0')).toUpper() : u"end"_s;
        };
        QFAIL(qPrintable(u"character %1: expected %2, read %3\nexpected <%4>\nread     <%5>"_s.arg(agree)
                             .arg(code(expected, agree), code(closest, agree), expected, closest)));
    }

    void subjectArrivesIntact()
    {
        if (m_unicode.text.isEmpty()) {
            convert(u"fodt"_s, {u"unicode.rtf"_s});
            m_unicode = readFlatOdt(m_dir.filePath(u"unicode.fodt"_s));
        }
        QCOMPARE(m_unicode.subject, Subject);
    }

private:
    void writeDocuments()
    {
        LxKit::DbPtr templates = reporttest::openSample(u"report_templates"_s);
        LxKit::DbPtr data = reporttest::openSample(u"report_data"_s);
        LxKit::LxRTF rtf;
        lx::gfx::PictureBox box;
        rtf.setPictureBox(&box);
        // The picture: left half red, right half blue, a green stripe along the top.
        connect(&rtf, &LxKit::LxRTF::OnPicBox, this, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &) {
            box.resize(recRpt->Fields(u"Width"_s).Value().toLong() / 15, recRpt->Fields(u"Height"_s).Value().toLong() / 15);
            lx::gfx::Surface &s = box.surface();
            s.setScaleMode(3);
            s.Line(0, 0, s.width() / 2 - 1, s.height() - 1, 0x0000FF, lx::gfx::LineShape::FilledBox);
            s.Line(s.width() / 2, 0, s.width() - 1, s.height() - 1, 0xFF0000, lx::gfx::LineShape::FilledBox);
            s.Line(0, 0, s.width() - 1, 20, 0x008000, lx::gfx::LineShape::FilledBox);
        });
        connect(&rtf, &LxKit::LxRTF::OnText, this, [](LxKit::RsPtr &recRpt, LxKit::RsPtr &, lx::Variant &caption) {
            const QString link = recRpt->Fields(u"Link"_s).Value().toString();
            caption = lx::Variant(link == u"studio"_s ? u"Studio tecnico di prova"_s : u"12"_s);
        });
        connect(&rtf, &LxKit::LxRTF::OnTrasl, this, [](qint32, lx::Variant &caption) { caption = lx::Variant(u"Codice"_s); });
        connect(&rtf, &LxKit::LxRTF::OnColumn, this,
                [](const QString &, const QString &, LxKit::RsPtr &recData, lx::Variant &caption) {
                    const lx::Variant note = recData->Fields(u"Note"_s).Value();
                    caption = note.isNull() ? lx::Variant(u"-"_s) : note;
                });

        QString report = rtf.Initialize(templates, u"Prova"_s, true, 11906, 16838, 1134, 1134, 1134, 1134, false);
        report += rtf.Report(u"rptMateriali"_s, data);
        report += rtf.Terminate(false);
        save(u"report.rtf"_s, report);
        QString table = rtf.Initialize(templates);
        table += rtf.TableParag(u"tblMateriali"_s, data, QString(), 0, true);
        table += rtf.Terminate();
        save(u"table.rtf"_s, table);
        data->Close();
        writeTextsDocument();
        QVERIFY(m_boxes.records().isEmpty());
    }

    // One label per text of m_texts, each "<" text ">" on its own line, the text given by OnText.
    void writeTextsDocument()
    {
        QString table1252;
        for (int b = 0x80; b <= 0xFF; ++b)
            if (const char16_t c = windows1252Char(b))
                table1252 += QChar(c);
        m_texts = {
            {u"building physics"_s, u"\u03BB = 0,035 W/(m\u00B7K); \u0394T \u2265 20 K; R \u2264 0,5"_s},
            {u"Polish, Cyrillic, Chinese"_s, u"\u0105\u0119\u0142 \u0448\u043A\u043E\u043B\u0430 \u4E2D\u6587"_s},
            {u"beyond the basic plane"_s, u"emoji \U0001F600 and \U0001D11E"_s},
            {u"Windows-1252 bytes 0x80 to 0xFF"_s, table1252},
            {u"line breaks LF, CR, CR LF"_s, u"uno\ndue\rtre\r\nquattro"_s},
            {u"braces, backslash, quotes"_s, u"{a} \\b 'c' \"d\""_s},
        };
        reporttest::Databases db;
        db.add(reporttest::Row{.report = u"t"_s, .section = u"RptH-"_s, .type = u"Frame"_s, .height = 5000});
        qint32 order = 0;
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it, ++order)
            db.add(reporttest::Row{.report = u"t"_s, .section = u"RptH-"_s, .orderBy = order + 1, .type = u"Label"_s,
                                   .name = it.key(), .top = 600 * order, .width = 9000, .height = 240,
                                   .link = u"testo"_s});
        LxKit::LxRTF rtf;
        connect(&rtf, &LxKit::LxRTF::OnText, this, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &, lx::Variant &caption) {
            caption = lx::Variant(u"<"_s + m_texts.value(recRpt->Fields(u"Name"_s).Value().toString()) + u">"_s);
        });
        QString doc = rtf.Initialize(db.templates, Subject);
        doc += rtf.Report(u"t"_s, db.data, u"SELECT 1 AS X"_s);
        doc += rtf.Terminate(false);
        save(u"unicode.rtf"_s, doc);
    }

    // The Unicode character of a Windows-1252 byte, 0 for the five bytes the code page leaves
    // undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
    static char16_t windows1252Char(int b)
    {
        static const char16_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                          0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
        return b < 0xA0 ? high[b - 0x80] : char16_t(b);
    }

    // The text as a reader shows it: the apostrophe and double quote are written as typographic
    // quotes, and each line break is a new line.
    static QString normalized(QString text)
    {
        text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
        text.replace(u'\'', QChar(0x2019)).replace(u'"', QChar(0x201D));
        return text;
    }

    void save(const QString &name, const QString &rtf)
    {
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray bytes = LxKit::rtfBytes(rtf);
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }

    // Runs the converter on files of the folder with a private profile; its first start is slow.
    void convert(const QString &to, const QStringList &files)
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{u"-env:UserInstallation=file://"_s + m_dir.filePath(u"profile"_s), u"--headless"_s,
                         u"--norestore"_s, u"--convert-to"_s, to, u"--outdir"_s, m_dir.path()};
        args << files;
        p.start(m_soffice, args);
        QVERIFY2(p.waitForFinished(600000), "soffice did not finish in 10 minutes");
        const QString log = QString::fromLocal8Bit(p.readAll());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(log));
    }

    static inline const QString Subject = u"Relazione {bozza} 2024 \u03BB\u2265\\"_s;

    reporttest::Boxes m_boxes;
    QTemporaryDir m_dir;
    QString m_soffice;
    QMap<QString, QString> m_texts;   // label name -> its text
    OdtContent m_unicode;
};

QTEST_MAIN(tst_RtfClient)
#include "tst_rtfclient.moc"
