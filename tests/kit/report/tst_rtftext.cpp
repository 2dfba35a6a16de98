// Tests of the report writer's RTF text pieces: font and colour tables, colour index, page
// set-up, text escaping and the Windows-1252 code page, Long2Hex, line shapes, table cell words
// and the picture stream's hexadecimal lines.
#include "kit/report/rtftext_p.h"

#include "reportfixture.h"

#include "platform/core/error.h"

#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;
using reporttest::visible;

class tst_RtfText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fontTable()
    {
        QCOMPARE(visible(LxKit::rtf::fontTable()),
                 visible(u"{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2 Arial;}{\\f1\\froman\\fcharset0\\fprq2 Symbol;}"
                         u"{\\f2\\fswiss\\fcharset0\\fprq2 Times New Roman;}{\\f3\\fnil\\fcharset2\\fprq2 Wingdings;}"
                         u"{\\f4\\fmodern\\fcharset0\\fprq1 Courier New;}{\\f5\\fscript\\fcharset0\\fprq2 Comic Sans MS;}}\r\n"_s));
    }

    void colorTable()
    {
        QCOMPARE(visible(LxKit::rtf::colorTable()),
                 visible(u"{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"
                         u"\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;"
                         u"\\red255\\green255\\blue255;\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;"
                         u"\\red128\\green0\\blue128;\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;"
                         u"\\red192\\green192\\blue192;\\red224\\green224\\blue224;}\r\n"_s));
    }

    void colorIndex_data()
    {
        QTest::addColumn<quint32>("color");
        QTest::addColumn<int>("index");
        const quint32 listed[] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF, 0x800000,
                                  0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0, 0xE0E0E0};
        for (int i = 0; i < 17; ++i)
            QTest::addRow("0x%06X is entry %d", listed[i], i + 1) << listed[i] << i + 1;
        QTest::newRow("unlisted grey") << quint32(0x7F7F7F) << 0;
        QTest::newRow("system colour, top bit set") << quint32(0x8000000F) << 0;
        QTest::newRow("black with a high byte") << quint32(0x01000000) << 0;
    }

    void colorIndex()
    {
        QFETCH(quint32, color);
        QFETCH(int, index);
        QCOMPARE(LxKit::rtf::colorIndex(color), index);
    }

    void appendNumber_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("twips") << qint64(1440);
        QTest::newRow("negative") << qint64(-250);
        QTest::newRow("largest") << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min();
    }

    // A control word's parameter appended in place reads as QString::number writes it, after
    // what the text held.
    void appendNumber()
    {
        QFETCH(qint64, value);
        QString out = u"\\tx"_s;
        LxKit::rtf::appendNumber(out, value);
        QCOMPARE(out, u"\\tx"_s + QString::number(value));
    }

    // The subject is text like any other: escaped, so that no subject can break the group.
    void infoProp_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << u"Relazione 2024"_s << u"Relazione 2024"_s;
        QTest::newRow("braces") << u"Relazione {a}"_s << u"Relazione \\{a\\}"_s;
        QTest::newRow("trailing backslash") << u"Relazione 2024\\"_s << u"Relazione 2024\\\\"_s;
        QTest::newRow("unbalanced brace") << u"}{\\par"_s << u"\\}\\{\\\\par"_s;
        QTest::newRow("accent and lambda") << u"Verifica \u03BB \u00E8"_s << u"Verifica \\u955? \\'E8"_s;
        QTest::newRow("line break") << u"a\nb"_s << u"a\\line b"_s;
    }

    void infoProp()
    {
        QFETCH(QString, subject);
        QFETCH(QString, written);
        QCOMPARE(visible(LxKit::rtf::infoProp(subject)),
                 visible(u"{\\info{\\title RTF generator}{\\subject "_s + written
                         + u"}{\\author Quelvara srl - Sezione Software}{\\vern100}}\r\n"_s));
    }

    void paperProp_data()
    {
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<QList<int>>("args");   // width, height, left, right, top, bottom
        QTest::addColumn<bool>("firstPage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("A4 portrait, defaults")
            << true << QList<int>{11906, 16838, 720, 720, 720, 720} << true
            << u"\\paperw11906\\paperh16838\\margl720\\margr720\\margt720\\margb720\\headery720\\footery720"
               u"\\deftab720\\pard\\plain\\adjustright\\cgrid \\fs20\\titlepg\r\n"_s;
        QTest::newRow("portrait, header at the top margin, footer at the bottom one")
            << true << QList<int>{12240, 15840, 1, 2, 3, 4} << false
            << u"\\paperw12240\\paperh15840\\margl1\\margr2\\margt3\\margb4\\headery3\\footery4"
               u"\\deftab720\\pard\\plain\\adjustright\\cgrid \\fs20\r\n"_s;
        QTest::newRow("landscape turns the sheet and the margins")
            << false << QList<int>{11906, 16838, 720, 720, 720, 720} << true
            << u"\\paperh11906\\paperw16838\\margb720\\margt720\\margl720\\margr720\\headery720\\footery720\\landscape"
               u"\\deftab720\\pard\\plain\\adjustright\\cgrid \\fs20\\titlepg\r\n"_s;
        // Left 1 becomes the bottom margin and right 2 the top one: the header sits at the top
        // margin (2), the footer at the bottom one (1).
        QTest::newRow("landscape, header and footer at the turned page's margins")
            << false << QList<int>{100, 200, 1, 2, 3, 4} << false
            << u"\\paperh100\\paperw200\\margb1\\margt2\\margl3\\margr4\\headery2\\footery1\\landscape"
               u"\\deftab720\\pard\\plain\\adjustright\\cgrid \\fs20\r\n"_s;
    }

    void paperProp()
    {
        QFETCH(bool, portrait);
        QFETCH(QList<int>, args);
        QFETCH(bool, firstPage);
        QFETCH(QString, expected);
        QCOMPARE(visible(LxKit::rtf::paperProp(portrait, args[0], args[1], args[2], args[3], args[4], args[5], firstPage)),
                 visible(expected));
    }

    void escapeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain ASCII unchanged") << u"Q = 5 (W)"_s << u"Q = 5 (W)"_s;
        QTest::newRow("braces and backslash") << u"{a}\\b"_s << u"\\{a\\}\\\\b"_s;
        // LF, CR and CR LF are each one line break, whichever convention the text came with.
        QTest::newRow("CR LF is one line break") << u"x\r\ny"_s << u"x\\line y"_s;
        QTest::newRow("lone line feed is a line break") << u"x\ny"_s << u"x\\line y"_s;
        QTest::newRow("lone carriage return is a line break") << u"x\ry"_s << u"x\\line y"_s;
        QTest::newRow("two CR LF are two breaks") << u"a\r\n\r\nb"_s << u"a\\line \\line b"_s;
        QTest::newRow("two LF are two breaks") << u"a\n\nb"_s << u"a\\line \\line b"_s;
        QTest::newRow("LF then CR are two breaks") << u"a\n\rb"_s << u"a\\line \\line b"_s;
        QTest::newRow("tab") << u"a\tb"_s << u"a\\tab b"_s;
        QTest::newRow("apostrophe and accent") << u"l'aria è"_s << u"l\\rquote aria \\'E8"_s;
        QTest::newRow("double quote") << u"\"x\""_s << u"\\rdblquote x\\rdblquote "_s;
        QTest::newRow("thorn is its byte") << u"\u00FE"_s << u"\\'FE"_s;
        QTest::newRow("capital thorn is its byte") << u"\u00DE"_s << u"\\'DE"_s;
        QTest::newRow("euro from the 0x80 row") << u"\u20AC"_s << u"\\'80"_s;
        QTest::newRow("typographic quote") << u"\u2019"_s << u"\\'92"_s;
        QTest::newRow("degree and superscript three") << u"°³"_s << u"\\'B0\\'B3"_s;
        // Outside Windows-1252: a Unicode escape, its value as a signed 16-bit number, and "?"
        // for readers without Unicode.
        QTest::newRow("greater or equal") << u"spessore \u2265 20 mm"_s << u"spessore \\u8805? 20 mm"_s;
        QTest::newRow("lambda and delta") << u"\u03BB \u0394T"_s << u"\\u955? \\u916?T"_s;
        QTest::newRow("Polish a with ogonek") << u"\u0105"_s << u"\\u261?"_s;
        QTest::newRow("Cyrillic sha") << u"\u0448"_s << u"\\u1096?"_s;
        QTest::newRow("Chinese") << u"\u4E2D\u6587"_s << u"\\u20013?\\u25991?"_s;
        QTest::newRow("above 32767 is negative") << u"\uD55C\uFB01"_s << u"\\u-10916?\\u-1279?"_s;
        QTest::newRow("outside the basic plane: both UTF-16 units") << u"\U0001F600"_s << u"\\u-10179?\\u-8704?"_s;
        QTest::newRow("escape ends before a digit") << u"\u03BB1"_s << u"\\u955?1"_s;
        QTest::newRow("other controls removed") << QString(u"a"_s + QChar(1) + u"b"_s + QChar(31)) << u"ab"_s;
        QTest::newRow("delete stays") << QString(QChar(127)) << QString(QChar(127));
    }

    void escapeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(visible(LxKit::rtf::escapeText(text)), visible(expected));
    }

    void windows1252()
    {
        // Every byte of the code page comes back from its character; the undefined five travel
        // as the C1 controls of the same number; the other C1 controls have no byte.
        const QByteArray bytes = [] {
            QByteArray b;
            for (int i = 0x80; i <= 0xFF; ++i)
                b += char(i);
            return b;
        }();
        const char16_t high[] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char16_t c = b < 0xA0 ? high[b - 0x80] : char16_t(b);
            QVERIFY2(LxKit::rtf::windows1252(c) == b, qPrintable(u"byte 0x%1"_s.arg(b, 0, 16)));
        }
        QCOMPARE(LxKit::rtf::windows1252(0x80), -1);
        QCOMPARE(LxKit::rtf::windows1252(0x9F), -1);
        QCOMPARE(LxKit::rtf::windows1252(0x0100), -1);
        QCOMPARE(LxKit::rtf::windows1252(u'A'), int('A'));
        // A character without a byte in the code page (in a text inserted unescaped) becomes
        // its Unicode escape.
        QCOMPARE(LxKit::rtfBytes(u"è€\u2265"_s), QByteArray("\xE8\x80\\u8805?"));
        QCOMPARE(LxKit::rtfBytes(u"{\\b \U0001F600}"_s), QByteArray("{\\b \\u-10179?\\u-8704?}"));
    }

    void trimTrailing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks") << u"a  "_s << u"a"_s;
        QTest::newRow("line breaks and tabs") << u"a\t\r\n\t"_s << u"a"_s;
        QTest::newRow("inner controls stay") << u"a\r\nb \r\n"_s << u"a\r\nb"_s;
        QTest::newRow("only controls") << u" \r\n\t "_s << QString();
        QTest::newRow("leading blanks stay") << u"  a"_s << u"  a"_s;
    }

    void trimTrailing()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(visible(LxKit::rtf::trimTrailing(text)), visible(expected));
    }

    void long2Hex_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("len");
        QTest::addColumn<QString>("expected");
        QTest::newRow("40, eight digits") << 40 << 8 << u"28000000"_s;
        QTest::newRow("1, four digits") << 1 << 4 << u"0100"_s;
        QTest::newRow("-2, two's complement") << -2 << 8 << u"FEFFFFFF"_s;
        QTest::newRow("0x12345 cut to four digits") << 0x12345 << 4 << u"4523"_s;
        QTest::newRow("bytes reversed") << 0x12345678 << 8 << u"78563412"_s;
        QTest::newRow("odd length drops the leftmost digit") << 0xABC << 3 << u"BC"_s;
        QTest::newRow("longer than eight pads with zeros") << 0xFF << 10 << u"FF00000000"_s;
        QTest::newRow("zero length") << 5 << 0 << QString();
        QTest::newRow("minimum long") << std::numeric_limits<qint32>::min() << 8 << u"00000080"_s;
    }

    void long2Hex()
    {
        QFETCH(int, value);
        QFETCH(int, len);
        QFETCH(QString, expected);
        QCOMPARE(LxKit::rtf::long2Hex(value, len), expected);
        LxKit::LxRTF rtf;
        QCOMPARE(rtf.Long2Hex(value, qint16(len)), expected);
    }

    void long2HexNegativeLength()
    {
        LxKit::LxRTF rtf;
        QCOMPARE(reporttest::errorOf([&] { (void)rtf.Long2Hex(1, -1); }), lx::err::InvalidCall);
        QCOMPARE(rtf.Long2Hex(40), u"28000000"_s);
    }

    void shapeLine()
    {
        QCOMPARE(visible(LxKit::rtf::shapeLine(5000, 300, 1000, 100, 255, 2, 1)),
                 visible(u"{\\shp{\\*\\shpinst\\shpleft1000\\shpright5000\\shptop100\\shpbottom300"
                         u"\\shpbxmargin\\shpbypara\\shpwr3\r\n"
                         u"{\\sp{\\sn shapeType}{\\sv 20}}{\\sp{\\sn lineColor}{\\sv 255}}{\\sp{\\sn lineWidth}{\\sv 19050}}"
                         u"{\\sp{\\sn lineDashing}{\\sv 0}}}}\r\n"_s));
    }

    void cellWords_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<QString>("vertical");
        QTest::newRow("0: left, centre") << 0 << u"\\ql"_s << u"\\clvertalc"_s;
        QTest::newRow("1: right") << 1 << u"\\qr"_s << u"\\clvertalc"_s;
        QTest::newRow("2: centre") << 2 << u"\\qc"_s << u"\\clvertalc"_s;
        QTest::newRow("3: no paragraph word") << 3 << QString() << u"\\clvertalc"_s;
        QTest::newRow("11: right, top") << 11 << u"\\qr"_s << u"\\clvertalt"_s;
        QTest::newRow("22: centre, centre") << 22 << u"\\qc"_s << u"\\clvertalc"_s;
        QTest::newRow("30: left, bottom") << 30 << u"\\ql"_s << u"\\clvertalb"_s;
        QTest::newRow("42: no vertical word") << 42 << u"\\qc"_s << QString();
        QTest::newRow("negative: none") << -1 << QString() << QString();
    }

    void cellWords()
    {
        QFETCH(int, code);
        QFETCH(QString, paragraph);
        QFETCH(QString, vertical);
        QCOMPARE(LxKit::rtf::cellParagraphWord(code), paragraph);
        QCOMPARE(LxKit::rtf::cellVerticalWord(code), vertical);
    }

    void hexStreamBreaksEvery39Bytes()
    {
        LxKit::rtf::HexStream hex;
        hex.appendHex(u"28000000"_s);
        hex.appendBytes(QByteArray(130 - 4, '\xAB'));
        const QStringList lines = hex.text().split(u"\r\n"_s);
        // Breaks after bytes 39, 78 and 117; 13 bytes on the last line, no break after it.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0].size(), 78);
        QCOMPARE(lines[1].size(), 78);
        QCOMPARE(lines[2].size(), 78);
        QCOMPARE(lines[3].size(), 26);
        QVERIFY(lines[0].startsWith(u"28000000ABAB"_s));
        QCOMPARE(hex.byteCount(), 130);

        LxKit::rtf::HexStream exact;
        exact.appendBytes(QByteArray(39, '\x01'));
        QVERIFY(exact.text().endsWith(u"01\r\n"_s));
    }

    void pixelsPerMetre_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("error");
        QTest::newRow("96 pixels shown one inch") << 1440 << 96 << 3780 << 0;
        QTest::newRow("two pixels on 1440 twips") << 1440 << 2 << 79 << 0;
        QTest::newRow("zero output size divides by zero") << 0 << 10 << 0 << int(lx::err::DivisionByZero);
        QTest::newRow("beyond 32 bits overflows") << 1 << 2000000 << 0 << int(lx::err::Overflow);
    }

    void pixelsPerMetre()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QFETCH(int, expected);
        QFETCH(int, error);
        int got = 0;
        QCOMPARE(reporttest::errorOf([&] { got = LxKit::rtf::pixelsPerMetre(twips, pixels); }), error);
        QCOMPARE(got, expected);
    }

    void paddedRowSize()
    {
        QCOMPARE(LxKit::rtf::paddedRowSize(2), 8);
        QCOMPARE(LxKit::rtf::paddedRowSize(4), 12);
        QCOMPARE(LxKit::rtf::paddedRowSize(5), 16);
        QCOMPARE(LxKit::rtf::paddedRowSize(10922), 32768);
        QCOMPARE(reporttest::errorOf([] { (void)LxKit::rtf::paddedRowSize(10923); }), lx::err::Overflow);
    }
};

QTEST_GUILESS_MAIN(tst_RtfText)
#include "tst_rtftext.moc"
