// Black-box tests of "lxkit rtf-import" and "lxkit window": the sample forms imported from the
// command line write the same document as the SQL templates; the product windows' pictures and
// the studio window's answers; bad arguments.
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_LxkitForms : public QObject
{
    Q_OBJECT

    struct Result
    {
        int code = -1;
        QString out;
        QString err;
    };
    static Result run(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(LXKIT_PATH), args);
        if (!p.waitForFinished(120000))
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString form(const QString &name) const { return QStringLiteral(LX_DATA_DIR "/forms/") + name; }

    // An empty template database: table Report only.
    QString emptyTemplates()
    {
        const QString path = m_dir.filePath(u"t%1.db"_s.arg(++m_files));
        if (run({u"db"_s, u"--create"_s, path}).code != 0)
            return {};
        const Result r = run({u"db"_s, path,
                              u"CREATE TABLE Report (Report TEXT(50) NOT NULL, Section TEXT(5) NOT NULL, OrderBy LONG NOT NULL, "
                              u"Name TEXT(50), [Index] LONG, Type TEXT(10), LeftX LONG, TopY LONG, Width LONG, Height LONG, "
                              u"FontName TEXT(50), FontSize SINGLE, FontBold SHORT, FontItalic SHORT, FontUnderline SHORT, "
                              u"Alignment SHORT, SuperSub SHORT, ForeColor LONG, BackColor LONG, DataField TEXT(64), Caption MEMO, "
                              u"Format TEXT(50), Link TEXT(50), Language LONG, PageBeforeAfter SHORT)"_s});
        return r.code == 0 ? path : QString();
    }

    QTemporaryDir m_dir;
    int m_files = 0;

private Q_SLOTS:
    void importedFormsWriteTheSameDocument()
    {
        const QString templates = emptyTemplates();
        QVERIFY(!templates.isEmpty());
        Result r = run({u"rtf-import"_s, form(u"rptMateriali.ui"_s), u"--templates"_s, templates});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, u"31 rows written\n"_s);
        QVERIFY(r.out.startsWith(u"Report\tSection\tOrderBy\tName\t"_s));
        QCOMPARE(r.out.count(u"\nrptMateriali\t"_s), 31);
        r = run({u"rtf-import"_s, form(u"tblMateriali.ui"_s), u"--templates"_s, templates, u"--table"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, u"15 rows written\n"_s);

        QByteArray documents[2];
        const QString sources[2] = {templates, QStringLiteral(LX_SAMPLE_DB_DIR "/report_templates.db")};
        for (int i = 0; i < 2; ++i) {
            const QString out = m_dir.filePath(u"doc%1.rtf"_s.arg(i));
            r = run({u"rtf"_s, u"--templates"_s, sources[i], u"--data"_s, QStringLiteral(LX_SAMPLE_DB_DIR "/report_data.db"),
                     u"-o"_s, out, u"--locale"_s, u"it_IT"_s, u"--text"_s, u"lblStudio=Studio"_s, u"--report"_s,
                     u"rptMateriali"_s, u"--table"_s, u"tblMateriali"_s, u"--trasl"_s, u"101=Cod."_s});
            QCOMPARE(r.code, 0);
            documents[i] = fileBytes(out);
        }
        QVERIFY(documents[1].contains("Elenco dei materiali"));
        QCOMPARE(documents[0], documents[1]);
    }

    // A failing step aborted (no answer left): exit 1 with error 18, the old rows stay.
    void abortKeepsTheOldRows()
    {
        const QString templates = emptyTemplates();
        QCOMPARE(run({u"rtf-import"_s, form(u"rptMateriali.ui"_s), u"--templates"_s, templates}).code, 0);
        const QString bad = m_dir.filePath(u"rptMateriali.ui"_s);
        QByteArray text = fileBytes(form(u"rptMateriali.ui"_s));
        // A third group level beyond the one digit of the section key.
        text.replace("<property name=\"Index\" stdset=\"0\"><number>1</number></property>",
                     "<property name=\"Index\" stdset=\"0\"><number>10</number></property>");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        Result r = run({u"rtf-import"_s, bad, u"--templates"_s, templates});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"livello di gruppo 10 fuori da 0-9"_s) && r.err.contains(u"error 18"_s), qPrintable(r.err));
        r = run({u"db"_s, templates, u"SELECT Count(*) FROM Report WHERE Report='rptMateriali' AND Section='GrpH1'"_s});
        QCOMPARE(r.out.split(u'\n').value(1), u"3"_s);
        // Answered Ignore, the frame and its labels are left out.
        r = run({u"rtf-import"_s, bad, u"--templates"_s, templates, u"--answer"_s, u"Ignore"_s, u"--answer"_s, u"Ignore"_s,
                 u"--answer"_s, u"Ignore"_s});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.endsWith(u"28 rows written\n"_s), qPrintable(r.err));
    }

    void windowPictures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("sets");
        QTest::addColumn<QSize>("size");   // twips / 15
        QTest::newRow("about") << u"about"_s << QStringList{u"vstrDescr=Termotecnica"_s} << QSize(414, 355);
        QTest::newRow("splash") << u"splash"_s << QStringList{u"vstrCodice=TR"_s, u"vstrStudio=Studio Rossi"_s} << QSize(474, 274);
        QTest::newRow("info") << u"info"_s << QStringList{u"vstrWeb=www.quelvara.it"_s} << QSize(602, 289);
        QTest::newRow("studio") << u"studio"_s << QStringList{u"vstrStudio=Studio Rossi"_s} << QSize(514, 275);
    }
    void windowPictures()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, sets);
        QFETCH(QSize, size);
        const QString png = m_dir.filePath(kind + u".png"_s);
        QStringList args{u"window"_s, kind, u"--png"_s, png};
        for (const QString &s : sets)
            args << u"--set"_s << s;
        const Result r = run(args);
        QCOMPARE(r.code, 0);
        const QImage image(png);
        QCOMPARE(image.size(), size);
        // Not a blank picture.
        QVERIFY(image.pixel(5, 5) != image.pixel(size.width() / 2, size.height() / 3) || image.pixel(5, 5) != image.pixel(size.width() - 5, size.height() - 5));
    }

    void studioAnswers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("json");
        const QStringList user{u"--set"_s, u"vstrStudio=Studio Rossi"_s, u"--set"_s, u"vstrIndir=Via Roma 1"_s};
        QTest::newRow("copy and OK") << (user + QStringList{u"--answer"_s, u"Copy"_s, u"--answer"_s, u"OK"_s})
                                     << u"{\"boxes\":[],\"result\":true,\"rstrLavIndir\":\"Via Roma 1\",\"rstrLavStudio\":\"Studio Rossi\"}"_s;
        QTest::newRow("empty address: the box, then cancelled")
            << (user + QStringList{u"--set"_s, u"rstrLavStudio=Job"_s, u"--answer"_s, u"OK"_s})
            << u"{\"boxes\":[{\"answer\":\"Ok\",\"icon\":16,\"text\":\"Inserire l'indirizzo dello studio\\n\",\"title\":\"\"}],\"result\":false,\"rstrLavIndir\":\"\",\"rstrLavStudio\":\"Job\"}"_s;
        QTest::newRow("not editable: OK is not there")
            << (user + QStringList{u"--set"_s, u"vblnLibero=false"_s, u"--answer"_s, u"Copy"_s, u"--answer"_s, u"OK"_s})
            << u"{\"boxes\":[],\"result\":false,\"rstrLavIndir\":\"\",\"rstrLavStudio\":\"\"}"_s;
    }
    void studioAnswers()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, json);
        const Result r = run(QStringList{u"window"_s, u"studio"_s, u"--png"_s, m_dir.filePath(u"s.png"_s)} + args);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.trimmed(), json);
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("import without form") << QStringList{u"rtf-import"_s, u"--templates"_s, u"x.db"_s} << u"expects FORM.ui"_s;
        QTest::newRow("import without templates") << QStringList{u"rtf-import"_s, u"f.ui"_s} << u"expects --templates FILE"_s;
        QTest::newRow("import into a missing database")
            << QStringList{u"rtf-import"_s, u"f.ui"_s, u"--templates"_s, u"/nonexistent/t.db"_s} << u"no such template database"_s;
        QTest::newRow("import with a bad answer")
            << QStringList{u"rtf-import"_s, u"f.ui"_s, u"--templates"_s, QStringLiteral(LX_SAMPLE_DB_DIR "/report_templates.db"),
                           u"--answer"_s, u"Maybe"_s}
            << u"--answer"_s;
        QTest::newRow("unknown window") << QStringList{u"window"_s, u"main"_s, u"--png"_s, u"x.png"_s} << u"expects about, splash, info or studio"_s;
        QTest::newRow("unknown argument name")
            << QStringList{u"window"_s, u"about"_s, u"--set"_s, u"vstrNome=x"_s, u"--png"_s, u"x.png"_s} << u"--set expects NAME=VALUE"_s;
        QTest::newRow("version out of range")
            << QStringList{u"window"_s, u"about"_s, u"--set"_s, u"vintMajor=40000"_s, u"--png"_s, u"x.png"_s} << u"vintMajor"_s;
        QTest::newRow("answers only for the studio")
            << QStringList{u"window"_s, u"about"_s, u"--answer"_s, u"OK"_s, u"--png"_s, u"x.png"_s} << u"--answer applies to the studio window"_s;
        QTest::newRow("studio answer unknown")
            << QStringList{u"window"_s, u"studio"_s, u"--answer"_s, u"Retry"_s, u"--png"_s, u"x.png"_s} << u"--answer expects OK, Cancel or Copy"_s;
        QTest::newRow("no picture file") << QStringList{u"window"_s, u"about"_s} << u"expects --png FILE"_s;
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Result r = run(args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
};

QTEST_MAIN(tst_LxkitForms)
#include "tst_lxkit_forms.moc"
