// A real reader: the sample report and table documents written by LxRTF are converted by
// LibreOffice Writer (soffice --headless --convert-to) and what arrives is checked: the words
// (text conversion), the table cells and the embedded picture (flat ODT conversion, whose XML
// carries the picture inline).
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
        QCOMPARE(odt.rows.last(), (QStringList{u"LEG01"_s, u"Tavolato d\u2019abete"_s, u"0,120"_s, u"450"_s, u"spessore ? 20 mm"_s}));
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
        QVERIFY(m_boxes.records().isEmpty());
    }

    void save(const QString &name, const QString &rtf)
    {
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(LxKit::rtfBytes(rtf)), qint64(rtf.size()));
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

    reporttest::Boxes m_boxes;
    QTemporaryDir m_dir;
    QString m_soffice;
};

QTEST_MAIN(tst_RtfClient)
#include "tst_rtfclient.moc"
