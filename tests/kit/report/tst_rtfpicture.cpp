// Tests of the report pictures: the RTF picture group of a picture box (the 24-bit bitmap header,
// rows bottom-up with their fill bytes, line breaks every 39 bytes, resolutions), PictureDraw and
// OnPicBox, pictures inside a report line, and failures under the error protocol.
#include "kit/report/lxrtf.h"
#include "kit/report/rtftext_p.h"

#include "reportfixture.h"

#include "platform/core/locale.h"
#include "platform/gfx/picturebox.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using reporttest::Databases;
using reporttest::Row;
using reporttest::visible;

namespace {

// The hexadecimal stream of a picture group without its line breaks.
QString streamOf(const QString &pict)
{
    const QString head = u"\\picscaley100\r\n"_s;
    const qsizetype at = pict.indexOf(head);
    if (at < 0 || !pict.endsWith(u'}'))
        return u"<not a picture group>"_s;
    QString s = pict.mid(at + head.size());
    s.chop(1);
    return s.remove(u"\r\n"_s);
}

// The lengths (in hexadecimal digits) of the stream's lines.
QList<int> lineLengths(const QString &pict)
{
    const QString head = u"\\picscaley100\r\n"_s;
    QString s = pict.mid(pict.indexOf(head) + head.size());
    s.chop(1);
    QList<int> out;
    for (const QString &line : s.split(u"\r\n"_s))
        out << int(line.size());
    return out;
}

} // namespace

class tst_RtfPicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        lx::host::setMessageService(&m_boxes);
    }
    void init() { m_boxes.clear(); }
    void cleanup() { QCOMPARE(m_boxes.unanswered(), 0); }
    void cleanupTestCase() { lx::host::setMessageService(nullptr); }

    void twoByOneRed()
    {
        lx::gfx::PictureBox box;
        box.resize(2, 1);
        box.surface().setBackColor(0x0000FF);
        LxKit::LxRTF rtf;
        const QString pict = rtf.RtfPicture(&box, 1440, 720);
        const QString expected =
            u"{\\pict\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes8\\picw2\\pich1\\picwgoal1440\\pichgoal720\r\n"
            u"\\picscalex100\r\n\\picscaley100\r\n"
            u"28000000" u"02000000" u"01000000" u"0100" u"1800" u"00000000" u"08000000" u"4F000000" u"4F000000" u"00000000"
            u"000000\r\n"
            u"00" u"0000FF0000FF0000}"_s;
        QCOMPARE(visible(pict), visible(expected));
    }

    void rowFill_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rowBytes");
        QTest::newRow("width 4: no fill") << 4 << 12;
        QTest::newRow("width 5: 15 bytes filled to 16") << 5 << 16;
        QTest::newRow("width 1: 3 bytes filled to 4") << 1 << 4;
    }

    void rowFill()
    {
        QFETCH(int, width);
        QFETCH(int, rowBytes);
        lx::gfx::PictureBox box;
        box.resize(width, 2);
        box.surface().setBackColor(0x00FF00);  // green: bytes 00 FF 00
        LxKit::LxRTF rtf;
        const QString pict = rtf.RtfPicture(&box, 1000, 1000);
        QVERIFY(pict.contains(u"\\wbmwidthbytes%1\\picw%2\\pich2"_s.arg(rowBytes).arg(width)));
        const QString pixels = streamOf(pict).mid(80);
        QCOMPARE(pixels.size(), 2 * 2 * rowBytes);
        const QString row = QString(u"00FF00"_s).repeated(width) + QString(u"00"_s).repeated(rowBytes - 3 * width);
        QCOMPARE(pixels, row + row);
        // The image size field: padded row size times height.
        QCOMPARE(streamOf(pict).mid(40, 8), LxKit::rtf::long2Hex(2 * rowBytes, 8));
    }

    void rowsBottomUp()
    {
        lx::gfx::PictureBox box;
        box.resize(4, 2);
        lx::gfx::Surface &s = box.surface();
        s.setBackColor(0xFFFFFF);
        s.setScaleMode(3);  // pixels
        s.PSet(0, 0, 0x0000FF);  // top left red
        s.PSet(3, 1, 0xFF0000);  // bottom right blue
        LxKit::LxRTF rtf;
        const QString pixels = streamOf(rtf.RtfPicture(&box, 600, 300)).mid(80);
        QCOMPARE(pixels, u"FFFFFF" u"FFFFFF" u"FFFFFF" u"FF0000"   // bottom row: blue is B=FF
                         u"0000FF" u"FFFFFF" u"FFFFFF" u"FFFFFF"_s);
    }

    void lineBreaksEvery39Bytes()
    {
        lx::gfx::PictureBox box;
        box.resize(40, 1);  // 40 header bytes + 120 pixel bytes
        LxKit::LxRTF rtf;
        QCOMPARE(lineLengths(rtf.RtfPicture(&box, 600, 15)), (QList<int>{78, 78, 78, 78, 8}));
    }

    void resolution()
    {
        lx::gfx::PictureBox box;
        box.resize(96, 96);
        LxKit::LxRTF rtf;
        const QString stream = streamOf(rtf.RtfPicture(&box, 1440, 1440));
        QCOMPARE(stream.mid(48, 16), u"C40E0000C40E0000"_s);  // 3780 pixels per metre both ways
        QCOMPARE(stream.left(24), u"280000006000000060000000"_s);
    }

    void withoutPictureBox()
    {
        LxKit::LxRTF rtf;
        QCOMPARE(rtf.RtfPicture(nullptr, 1440, 1440, 100), QString());
        // PictureDraw still raises OnPicBox first, then finds no box.
        Databases db;
        db.add(Row{.report = u"r"_s, .section = u"RptH-"_s, .orderBy = 1, .type = u"Picture"_s, .name = u"picX"_s,
                   .width = 1440, .height = 720});
        auto rows = db.templates->OpenRecordset(u"SELECT * FROM Report"_s);
        LxKit::RsPtr none;
        int raised = 0;
        connect(&rtf, &LxKit::LxRTF::OnPicBox, this, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &recData) {
            ++raised;
            QCOMPARE(recRpt->Fields(u"Name"_s).Value().toString(), u"picX"_s);
            QVERIFY(!recData);
        });
        QCOMPARE(rtf.PictureDraw(rows, none), QString());
        QCOMPARE(raised, 1);
    }

    void pictureInReport()
    {
        // A picture after a label on the same line: a tab stop at its left edge; the line is as
        // high as the picture.
        Databases db;
        db.add({Row{.report = u"r"_s, .section = u"RptH-"_s, .orderBy = 0, .type = u"Frame"_s, .height = 1000},
                Row{.report = u"r"_s, .section = u"RptH-"_s, .orderBy = 1, .type = u"Label"_s, .name = u"lblA"_s,
                    .left = 200, .top = 500, .width = 1000, .height = 240, .caption = u"a"_s},
                Row{.report = u"r"_s, .section = u"RptH-"_s, .orderBy = 2, .type = u"Picture"_s, .name = u"picX"_s,
                    .left = 3000, .top = 40, .width = 60, .height = 700, .caption = u"grafico"_s}});
        LxKit::LxRTF rtf;
        lx::gfx::PictureBox box;
        rtf.setPictureBox(&box);
        rtf.Initialize(db.templates);
        QStringList painted;
        connect(&rtf, &LxKit::LxRTF::OnPicBox, this, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &recData) {
            painted << recRpt->Fields(u"Caption"_s).Value().toString();
            QVERIFY(recData);
            box.resize(4, 3);
            box.surface().setBackColor(0x000000);
        });
        const QString out = rtf.Report(u"r"_s, db.data, u"SELECT 1 AS X"_s);
        QCOMPARE(painted, QStringList{u"grafico"_s});
        // Bottoms 740 and 740: one line, 700 high: 40 before (740 - 0 - 700), 260 after (1000 - 740).
        QVERIFY2(out.startsWith(u"{\\pard\\plain\\sb40\\sa260\\li200\\tx3000\r\n{\\plain\\f0\\fs20\\b0\\i0\\ul0\\cf1 a\\tab"
                                u"{\\pict\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes12\\picw4\\pich3"
                                u"\\picwgoal60\\pichgoal700\r\n"_s),
                 qPrintable(visible(out.left(300))));
        QVERIFY(out.endsWith(u"}\\par}\r\n}"_s));
    }

    void zeroOutputSizeFails()
    {
        lx::gfx::PictureBox box;
        box.resize(2, 1);
        LxKit::LxRTF rtf;
        QStringList events;
        connect(&rtf, &LxKit::LxRTF::Error, this, [&](const QString &routine, qint32 number, qint16 &result) {
            events << u"%1 %2"_s.arg(routine, QString::number(number));
            result = 5;
        });
        const QString pict = rtf.RtfPicture(&box, 0, 720);
        QCOMPARE(events, QStringList{u"[RtfPicture] %1 11"_s.arg(lx::Error::standardText(11))});
        // The horizontal resolution is missing: the stream is 4 bytes shorter.
        QCOMPARE(streamOf(pict).size(), 2 * (40 - 4 + 8));
        QVERIFY(m_boxes.records().isEmpty());
    }

private:
    reporttest::Boxes m_boxes;
};

QTEST_MAIN(tst_RtfPicture)
#include "tst_rtfpicture.moc"
