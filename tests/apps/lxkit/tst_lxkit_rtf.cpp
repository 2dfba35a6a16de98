// Black-box tests of "lxkit rtf": documents from the sample templates with the host's events
// answered from the command line, the error boxes and their answers, and bad arguments.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class tst_LxkitRtf : public QObject
{
    Q_OBJECT

private:
    struct Result
    {
        int code = -1;
        QString out;
        QString err;
        QString rtf;   // the document written, read as Windows-1252 (Latin-1 for these tests)
    };

    Result run(QStringList args)
    {
        const QString output = m_dir.filePath(u"out%1.rtf"_s.arg(++m_runs));
        args = QStringList{u"rtf"_s, u"--templates"_s, QStringLiteral(LX_SAMPLE_DB_DIR "/report_templates.db"), u"--data"_s,
                           QStringLiteral(LX_SAMPLE_DB_DIR "/report_data.db"), u"-o"_s, output, u"--locale"_s, u"it_IT"_s}
            + args;
        return runRaw(args, output);
    }

    static Result runRaw(const QStringList &args, const QString &output = {})
    {
        QProcess p;
        p.start(QStringLiteral(LXKIT_PATH), args);
        if (!p.waitForFinished(120000))
            return {};
        Result r{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()), {}};
        QFile f(output);
        if (!output.isEmpty() && f.open(QIODevice::ReadOnly))
            r.rtf = QString::fromLatin1(f.readAll());
        return r;
    }

    // Whether the document is one group whose braces balance (escaped ones aside) and closes at
    // its last character, as a reader needs to load it.
    static bool oneGroup(const QString &rtf)
    {
        int depth = 0;
        for (qsizetype i = 0; i < rtf.size(); ++i) {
            const QChar c = rtf.at(i);
            if (c == u'\\')
                ++i;
            else if (c == u'{')
                ++depth;
            else if (c == u'}' && (--depth < 0 || (depth == 0 && i != rtf.size() - 1)))
                return false;
        }
        return depth == 0 && rtf.startsWith(u'{');
    }

    QTemporaryDir m_dir;
    int m_runs = 0;

private Q_SLOTS:
    void reportAndTable()
    {
        const Result r = run({u"--subject"_s, u"Prova"_s, u"--text"_s, u"lblStudio=Studio {X}"_s, u"--text"_s,
                              u"LBLTOTALE=12"_s, u"--report"_s, u"rptMateriali"_s, u"--page-after"_s, u"--table"_s,
                              u"tblMateriali"_s, u"--page-header"_s, u"--trasl"_s, u"101=Cod."_s, u"--column"_s,
                              u"colClasse=@Note"_s});
        QVERIFY2(!r.err.contains(u"message:"_s), qPrintable(r.err));   // no box
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.endsWith(u" bytes\n"_s));
        QVERIFY(r.rtf.startsWith(u"{\\rtf1\\ansi\\uc1\\deff0\\deflang1040{\\fonttbl"_s));
        QVERIFY(r.rtf.endsWith(u"\\row\r\n}\r\n}"_s));
        QVERIFY(r.rtf.contains(u"{\\subject Prova}"_s));
        QVERIFY(r.rtf.contains(u"\\cf1 Studio \\{X\\}\\par}"_s));
        QVERIFY(r.rtf.contains(u"\\cf1 12\\par}"_s));
        QVERIFY(r.rtf.contains(u"\\cf1 0,035"_s));
        QVERIFY(r.rtf.contains(u"\\cf1 Cod.\\cell"_s));
        QVERIFY(r.rtf.contains(u"\\cf1 autoclavato \\{AAC\\}\\cell"_s));
        // The heading with accents is written in Windows-1252.
        QVERIFY(r.rtf.contains(u"\\cf1 Densit\u00E0 [kg/m\u00B3]\\cell"_s));
        QVERIFY(r.rtf.contains(u"}{\\fs20\\sb0\\sa0\\page}{\\pard\\plain"_s));
        QVERIFY(r.rtf.contains(u"\\trhdr"_s));
        // The picture row without a picture: a blank box of the row's size.
        QVERIFY(r.rtf.contains(u"\\picw384\\pich180\\picwgoal5760\\pichgoal2700"_s));
    }

    // The subject is escaped like the text: the document stays one well-formed group.
    void subject_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("written");
        QTest::newRow("trailing backslash") << u"Relazione 2024\\"_s << u"{\\subject Relazione 2024\\\\}"_s;
        QTest::newRow("braces") << u"Relazione {bozza}"_s << u"{\\subject Relazione \\{bozza\\}}"_s;
        QTest::newRow("closing brace first") << u"}{"_s << u"{\\subject \\}\\{}"_s;
        QTest::newRow("lambda") << u"Verifica \u03BB"_s << u"{\\subject Verifica \\u955?}"_s;
    }

    void subject()
    {
        QFETCH(QString, subject);
        QFETCH(QString, written);
        const Result r = run({u"--subject"_s, subject, u"--page-break"_s});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.rtf.contains(written), qPrintable(r.rtf.left(1200)));
        QVERIFY(oneGroup(r.rtf));
    }

    void pageSetUp_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defaults")
            << QStringList{} << u"\\paperw11906\\paperh16838\\margl720\\margr720\\margt720\\margb720\\headery720\\footery720"
                                u"\\deftab720\\pard\\plain\\adjustright\\cgrid \\fs20\\titlepg\r\n"_s;
        QTest::newRow("landscape letter, margins, no first page")
            << QStringList{u"--landscape"_s, u"--paper"_s, u"12240"_s, u"15840"_s, u"--margins"_s, u"1"_s, u"2"_s, u"3"_s,
                           u"4"_s, u"--no-headfoot"_s}
            << u"\\paperh12240\\paperw15840\\margb1\\margt2\\margl3\\margr4\\headery2\\footery1\\landscape"
               u"\\deftab720\\pard\\plain\\adjustright\\cgrid \\fs20\r\n"_s;
    }

    void pageSetUp()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        const Result r = run(args + QStringList{u"--page-break"_s});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.rtf.endsWith(expected + u"{\\fs20\\sb0\\sa0\\page}}"_s), qPrintable(r.rtf.right(300)));
    }

    void columnsAndForcedRows()
    {
        const Result r = run({u"--table"_s, u"tblMateriali"_s, u"--sql"_s, u"SELECT * FROM Materiali WHERE Gruppo = 'I'"_s,
                              u"--force"_s, u"-6"_s, u"--column"_s, u"colClasse=isolante"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.rtf.count(u"\\cf1 isolante\\cell"_s), 4);
        QCOMPARE(r.rtf.count(u"\\row\r\n"_s), 1 + 4 + 2);
    }

    void picture()
    {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 0));
        const QString png = m_dir.filePath(u"rosso.png"_s);
        QVERIFY(image.save(png));
        const Result r = run({u"--picture"_s, u"picGrafico="_s + png, u"--report"_s, u"rptMateriali"_s, u"--sql"_s,
                              u"SELECT * FROM Materiali WHERE Codice = 'LAT01'"_s});
        QCOMPARE(r.code, 0);
        // Scaled to the row's 384 x 180 pixels: red rows of blue-green-red bytes 00 00 FF.
        const qsizetype at = r.rtf.indexOf(u"\\picscaley100\r\n"_s);
        QVERIFY(at > 0);
        const QString stream = r.rtf.mid(at + 15, 3000).remove(u"\r\n"_s);
        QCOMPARE(stream.mid(80, 36), u"0000FF"_s.repeated(6));
    }

    void errorBoxes_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("boxes");
        // A missing field in every one of the 4 rows: each fails under TableParag.
        QTest::newRow("no answer: abort") << QStringList{} << 1 << 1;
        QTest::newRow("ignore all") << QStringList{u"ignore"_s, u"ignore"_s, u"ignore"_s, u"ignore"_s} << 0 << 4;
        QTest::newRow("retry, then abort") << QStringList{u"retry"_s, u"abort"_s} << 1 << 2;
    }

    void errorBoxes()
    {
        QFETCH(QStringList, answers);
        QFETCH(int, code);
        QFETCH(int, boxes);
        QStringList args{u"--table"_s, u"tblMateriali"_s, u"--sql"_s, u"SELECT * FROM Materiali WHERE Gruppo = 'I'"_s,
                         u"--column"_s, u"colClasse=@Manca"_s};
        for (const QString &a : answers)
            args << u"--answer"_s << a;
        const Result r = run(args);
        QCOMPARE(r.code, code);
        QCOMPARE(r.err.count(u"buttons: abort retry* ignore"_s), boxes);
        QVERIFY(r.err.contains(u"[TableParag] "_s));
        if (code == 1) {
            QVERIFY(r.err.contains(u"error 18: Richiesta di interruzione dell'utente"_s));
            QVERIFY(r.rtf.isEmpty());   // nothing written
        } else {
            QCOMPARE(r.rtf.count(u"\\row\r\n"_s), 5);
        }
    }

    // A piece that cannot be written fails in the writer's terms: the Error event's box on
    // standard error (aborted without answers), exit status 1, no file; never an OK box.
    void failingPieces_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("box");
        const QString data = QStringLiteral(LX_SAMPLE_DB_DIR "/report_data.db");
        QTest::newRow("unknown report") << QStringList{u"--report"_s, u"nope"_s} << u"[Report] "_s;
        QTest::newRow("unknown table") << QStringList{u"--table"_s, u"nope"_s} << u"[TableParag] "_s;
        QTest::newRow("report data query fails")
            << QStringList{u"--report"_s, u"rptMateriali"_s, u"--sql"_s, u"SELECT * FROM Manca"_s} << u"[Report] "_s;
        QTest::newRow("table data query fails")
            << QStringList{u"--table"_s, u"tblMateriali"_s, u"--sql"_s, u"SELECT * FROM Manca"_s} << u"[TableParag] "_s;
        QTest::newRow("report templates without table Report")
            << QStringList{u"--templates"_s, data, u"--report"_s, u"rptMateriali"_s} << u"[Report] "_s;
        QTest::newRow("table templates without table Report")
            << QStringList{u"--templates"_s, data, u"--table"_s, u"tblMateriali"_s} << u"[TableParag] "_s;
    }

    void failingPieces()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, box);
        const Result r = run(args);
        QCOMPARE(r.code, 1);
        QVERIFY2(!r.err.contains(u"buttons: ok"_s), qPrintable(r.err));
        QVERIFY2(r.err.contains(u"buttons: abort retry* ignore"_s), qPrintable(r.err));
        QVERIFY2(r.err.contains(box), qPrintable(r.err));
        QVERIFY2(r.err.contains(u"error 18: Richiesta di interruzione dell'utente"_s), qPrintable(r.err));
        QVERIFY(r.rtf.isEmpty());
        QVERIFY(!r.out.contains(u" bytes"_s));
    }

    void unknownKeyNamesTheTemplate_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::newRow("report") << u"--report"_s;
        QTest::newRow("table") << u"--table"_s;
    }

    void unknownKeyNamesTheTemplate()
    {
        QFETCH(QString, piece);
        const Result r = run({piece, u"rptNessuno"_s});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"'rptNessuno'"_s), qPrintable(r.err));
        QVERIFY2(!r.err.contains(u"Null"_s), qPrintable(r.err));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString t = QStringLiteral(LX_SAMPLE_DB_DIR "/report_templates.db");
        const QString o = u"/tmp/lxkit-rtf-never.rtf"_s;
        QTest::newRow("no templates") << QStringList{u"rtf"_s, u"-o"_s, o, u"--page-break"_s} << u"expects --templates"_s;
        QTest::newRow("no output") << QStringList{u"rtf"_s, u"--templates"_s, t, u"--page-break"_s} << u"expects -o"_s;
        QTest::newRow("no piece") << QStringList{u"rtf"_s, u"--templates"_s, t, u"-o"_s, o} << u"at least one piece"_s;
        QTest::newRow("--sql before a piece") << QStringList{u"rtf"_s, u"--sql"_s, u"x"_s} << u"--sql must follow"_s;
        QTest::newRow("--page-header after a report")
            << QStringList{u"rtf"_s, u"--report"_s, u"r"_s, u"--page-header"_s} << u"--page-header must follow --table"_s;
        QTest::newRow("--force not a number") << QStringList{u"rtf"_s, u"--report"_s, u"r"_s, u"--force"_s, u"tre"_s}
                                              << u"not a whole number"_s;
        QTest::newRow("--force beyond 16 bits") << QStringList{u"rtf"_s, u"--report"_s, u"r"_s, u"--force"_s, u"40000"_s}
                                                << u"not a whole number"_s;
        QTest::newRow("--paper needs two values") << QStringList{u"rtf"_s, u"--paper"_s, u"100"_s} << u"--paper needs a value"_s;
        QTest::newRow("--text without =") << QStringList{u"rtf"_s, u"--text"_s, u"lblX"_s} << u"expects NAME=VALUE"_s;
        QTest::newRow("--trasl with a text id") << QStringList{u"rtf"_s, u"--trasl"_s, u"x=y"_s} << u"not a whole number"_s;
        QTest::newRow("unknown argument") << QStringList{u"rtf"_s, u"--fast"_s} << u"unknown argument: --fast"_s;
        QTest::newRow("unreadable picture")
            << QStringList{u"rtf"_s, u"--templates"_s, t, u"-o"_s, o, u"--picture"_s, u"p=/nonexistent.png"_s, u"--page-break"_s}
            << u"cannot read the picture"_s;
        QTest::newRow("bad answer")
            << QStringList{u"rtf"_s, u"--templates"_s, t, u"-o"_s, o, u"--answer"_s, u"forse"_s, u"--page-break"_s}
            << u"--answer"_s;
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Result r = runRaw(args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(u"/tmp/lxkit-rtf-never.rtf"_s));
    }

    void outputToAFifo()
    {
        // A FIFO given as -o is written into, never replaced by a regular file.
        const QString fifo = m_dir.filePath(u"doc.fifo"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess reader;
        reader.start(u"cat"_s, {fifo});
        QVERIFY(reader.waitForStarted());
        const Result r = runRaw({u"rtf"_s, u"--templates"_s, QStringLiteral(LX_SAMPLE_DB_DIR "/report_templates.db"), u"-o"_s,
                                 fifo, u"--page-break"_s});
        if (!reader.waitForFinished(10000))
            reader.kill();
        reader.waitForFinished();
        QCOMPARE(r.code, 0);
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
        QVERIFY(reader.readAllStandardOutput().startsWith("{\\rtf1"));
    }

    void missingTemplateFile()
    {
        const QString o = m_dir.filePath(u"none.rtf"_s);
        const Result r = runRaw({u"rtf"_s, u"--templates"_s, m_dir.filePath(u"manca.db"_s), u"-o"_s, o, u"--page-break"_s}, o);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"error 3024"_s), qPrintable(r.err));
        QVERIFY(!QFile::exists(o));
    }
};

QTEST_GUILESS_MAIN(tst_LxkitRtf)
#include "tst_lxkit_rtf.moc"
