// Black-box tests of the lxkit command line: output, exit codes and messages.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_Lxkit : public QObject
{
    Q_OBJECT

private:
    struct Result
    {
        int code = -1;
        QString out;
        QString err;
    };

    // Runs lxkit with extra environment variables (NAME=VALUE); a run that has not ended within
    // the time (or crashed) gives code -1.
    static Result run(const QStringList &args, const QStringList &environment = {}, int timeoutMs = 60000)
    {
        QProcess p;
        if (!environment.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            for (const QString &e : environment)
                env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
            p.setProcessEnvironment(env);
        }
        p.start(QStringLiteral(LXKIT_PATH), args);
        if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    static QString compact(const QJsonValue &v)
    {
        return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    }

private Q_SLOTS:
    void version()
    {
        const Result r = run({u"--version"_s});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(u"lxkit "_s));
    }

    void format_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouped number, Italian") << QStringList{u"1234.5"_s, u"#,##0.00"_s, u"--locale"_s, u"it_IT"_s} << u"1.234,50"_s;
        QTest::newRow("grouped number, US") << QStringList{u"1234.5"_s, u"#,##0.00"_s, u"--locale"_s, u"en_US"_s} << u"1,234.50"_s;
        QTest::newRow("month name from the locale") << QStringList{u"2004-09-15"_s, u"mmmm yyyy"_s, u"--locale"_s, u"it_IT"_s} << u"settembre 2004"_s;
        QTest::newRow("date with time") << QStringList{u"2024-05-12 08:05:09"_s, u"dd/mm/yyyy hh:nn:ss"_s, u"--locale"_s, u"it_IT"_s} << u"12/05/2024 08:05:09"_s;
        QTest::newRow("explicit string type is text") << QStringList{u"abc"_s, u">"_s, u"--type"_s, u"string"_s} << u"ABC"_s;
        QTest::newRow("boolean named format") << QStringList{u"true"_s, u"Yes/No"_s, u"--type"_s, u"boolean"_s} << u"Yes"_s;
        QTest::newRow("long rounds half to even") << QStringList{u"2.5"_s, u"0"_s, u"--type"_s, u"long"_s} << u"2"_s;
        // Without --type only a finite number is a number: these words are text.
        // (A number pattern leaves a text as it is; a non-finite number would be error 6.)
        QTest::newRow("NaN is text") << QStringList{u"NaN"_s, u"0.00"_s} << u"NaN"_s;
        QTest::newRow("nan is text") << QStringList{u"nan"_s, u"0.00"_s} << u"nan"_s;
        QTest::newRow("inf is text") << QStringList{u"inf"_s, u"0.00"_s} << u"inf"_s;
        QTest::newRow("-inf is text") << QStringList{u"-inf"_s, u"0.00"_s} << u"-inf"_s;
        QTest::newRow("+INF is text") << QStringList{u"+INF"_s, u"0.00"_s} << u"+INF"_s;
        QTest::newRow("a finite number still is one") << QStringList{u"1e3"_s, u"0.0"_s, u"--locale"_s, u"en_US"_s} << u"1000.0"_s;
    }

    void format()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        args.prepend(u"format"_s);
        const Result r = run(args);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, expected + u'\n');
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList{} << u"missing command"_s;
        QTest::newRow("unknown command") << QStringList{u"frobnicate"_s} << u"unknown command"_s;
        QTest::newRow("missing pattern") << QStringList{u"format"_s, u"1"_s} << u"expects VALUE and PATTERN"_s;
        QTest::newRow("bad number") << QStringList{u"format"_s, u"x1"_s, u"0"_s, u"--type"_s, u"double"_s} << u"not a number"_s;
        QTest::newRow("bad date") << QStringList{u"format"_s, u"2024-02-30"_s, u"d"_s, u"--type"_s, u"date"_s} << u"not a date"_s;
        QTest::newRow("unknown type") << QStringList{u"format"_s, u"1"_s, u"0"_s, u"--type"_s, u"quux"_s} << u"unknown type"_s;
        QTest::newRow("option without value") << QStringList{u"format"_s, u"1"_s, u"0"_s, u"--locale"_s} << u"--locale needs a value"_s;
        QTest::newRow("unknown locale") << QStringList{u"format"_s, u"1"_s, u"0"_s, u"--locale"_s, u"xx_YY"_s} << u"unknown locale"_s;
        QTest::newRow("unknown demo option") << QStringList{u"demo"_s, u"--fast"_s} << u"unknown option"_s;
        // lxkit call: a typed value that is not of its form is a bad argument, not 0 or empty.
        const auto call = [](const QString &arg) { return QStringList{u"call"_s, u"Max"_s, arg, u"1"_s}; };
        QTest::newRow("$lbound not a number") << call(u"{\"$array\":[1],\"$lbound\":\"x\"}"_s) << u"$lbound"_s;
        QTest::newRow("$lbound not whole") << call(u"{\"$array\":[1],\"$lbound\":1.5}"_s) << u"$lbound"_s;
        QTest::newRow("$lbound null") << call(u"{\"$array\":[1],\"$lbound\":null}"_s) << u"$lbound"_s;
        QTest::newRow("$array not an array") << call(u"{\"$array\":5}"_s) << u"$array"_s;
        QTest::newRow("$array a text") << call(u"{\"$array\":\"1,2\"}"_s) << u"$array"_s;
        QTest::newRow("$array2 not an array") << call(u"{\"$array2\":{}}"_s) << u"$array2"_s;
        QTest::newRow("$array2 rows not arrays") << call(u"{\"$array2\":[1,2]}"_s) << u"$array2"_s;
        QTest::newRow("$lbounds not numbers") << call(u"{\"$array2\":[[1]],\"$lbounds\":[\"a\",0]}"_s) << u"$lbounds"_s;
        QTest::newRow("$lbounds not an array") << call(u"{\"$array2\":[[1]],\"$lbounds\":3}"_s) << u"$lbounds"_s;
        // Bounds beyond the 32-bit range: error 6 (overflow) while reading the argument.
        QTest::newRow("$lbound beyond 32 bits") << call(u"{\"$array\":[1],\"$lbound\":3000000000}"_s) << u"error 6"_s;
        QTest::newRow("upper bound beyond 32 bits") << call(u"{\"$array\":[1,2],\"$lbound\":2147483647}"_s) << u"error 6"_s;
        QTest::newRow("$array2 upper bound beyond 32 bits")
            << call(u"{\"$array2\":[[1],[2]],\"$lbounds\":[2147483647,0]}"_s) << u"error 6"_s;
        QTest::newRow("empty $array2 below 32 bits")
            << call(u"{\"$array2\":[],\"$lbounds\":[-2147483648,0]}"_s) << u"error 6"_s;
        QTest::newRow("empty $array below 32 bits") << call(u"{\"$array\":[],\"$lbound\":-2147483648}"_s) << u"error 6"_s;
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Result r = run(args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(r.err.trimmed().split(u'\n').first().isEmpty(), false);
        QCOMPARE(r.out, QString());
    }

    void dbRoundTrip()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(u"jobs.db"_s);
        QCOMPARE(run({u"db"_s, u"--create"_s, file, u"--password"_s, u"s3;cret"_s}).code, 0);
        const QStringList open{u"db"_s, file, u"--password"_s, u"s3;cret"_s};
        Result r = run(open + QStringList{u"CREATE TABLE Lavori (Codice LONG, Nome TEXT(50), Data DATETIME, [Order] SHORT)"_s});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, u"0\n"_s);
        r = run(open + QStringList{u"INSERT INTO Lavori VALUES (1, 'Villa ' & 'Rossi', #3/15/2024 08:30:00#, 2)"_s});
        QCOMPARE(r.out, u"1\n"_s);
        r = run(open + QStringList{u"INSERT INTO Lavori VALUES (2, Null, #1/2/2023#, 1)"_s});
        QCOMPARE(r.out, u"1\n"_s);
        r = run(open + QStringList{u"SELECT Codice, Nome, Data FROM Lavori WHERE Data > #1/1/2024# OR Nome Is Null ORDER BY Lavori.Order"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"Codice\tNome\tData\n2\t\t2023-01-02 00:00:00\n1\tVilla Rossi\t2024-03-15 08:30:00\n"_s);
        r = run(open + QStringList{u"DELETE * FROM Lavori WHERE Nome LIKE 'vil*'"_s});
        QCOMPARE(r.out, u"1\n"_s);
    }

    void dbErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing table") << QStringList{u"SELECT * FROM Nessuna"_s} << u"Errore 3078: "_s;
        QTest::newRow("wrong password") << QStringList{u"--password"_s, u"no"_s, u"SELECT 1"_s} << u"Errore 3031: "_s;
        QTest::newRow("read-only write") << QStringList{u"--readonly"_s, u"CREATE TABLE T (A LONG)"_s} << u"Errore 3027: "_s;
        QTest::newRow("syntax") << QStringList{u"SELECT TOP 5 PERCENT * FROM T"_s} << u"Errore 3075: "_s;
    }

    void dbErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"e.db"_s);
        QCOMPARE(run({u"db"_s, u"--create"_s, file, u"--password"_s, u"pw"_s}).code, 0);
        if (!args.contains(u"--password"_s))
            args = QStringList{u"--password"_s, u"pw"_s} + args;
        const Result r = run(QStringList{u"db"_s, file} + args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
        QVERIFY2(!r.err.contains(u"pw"_s), "the password never appears in messages");
    }

    void dbMissingFileIsNotCreated()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"none.db"_s);
        const Result r = run({u"db"_s, file, u"SELECT 1"_s});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.startsWith(u"Errore 3024: "_s));
        QVERIFY(!QFile::exists(file));
    }

    void dbTranslate()
    {
        const Result r = run({u"db"_s, u"--translate"_s, u"DELETE * FROM T WHERE D = #12/31/2024#"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"DELETE FROM T WHERE D = '2024-12-31 00:00:00'\n"_s);
    }

    static QJsonObject json(const QString &line)
    {
        return QJsonDocument::fromJson(line.toUtf8()).object();
    }

    void callValues_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("result");   // compact JSON of "result"
        QTest::addColumn<QString>("outArgs");  // compact JSON of "args"
        QTest::newRow("text member") << QStringList{u"StrSubst"_s, u"aa"_s, u"a"_s, u"aa"_s} << u"\"aaaa\""_s << u"[\"aa\",\"a\",\"aa\"]"_s;
        QTest::newRow("by-reference date parts") << QStringList{u"SplitDate"_s, u"12.05.2024"_s, u"0"_s, u"0"_s, u"0"_s}
                                                 << u"{\"$empty\":true}"_s
                                                 << u"[\"12.05.2024\",{\"$int\":12},{\"$int\":5},{\"$int\":2024}]"_s;
        QTest::newRow("typed single and missing argument") << QStringList{u"SqlFormatField"_s, u"{\"$single\":3.5}"_s, u"{\"$missing\":true}"_s}
                                                           << u"\"3.5000000\""_s << u"[{\"$single\":3.5},{\"$missing\":true}]"_s;
        QTest::newRow("date argument") << QStringList{u"SqlFormatField"_s, u"{\"$date\":\"2024-12-31 23:59:59\"}"_s}
                                       << u"\"#12/31/2024 23:59:59#\""_s << u"[{\"$date\":\"2024-12-31 23:59:59\"}]"_s;
        QTest::newRow("collection argument") << QStringList{u"SqlSubst"_s, u"a=? AND b=?"_s, u"{\"$collection\":[[\"k1\",\"1\"],[\"k2\",\"'x'\"]]}"_s}
                                             << u"\"a=1 AND b='x'\""_s
                                             << u"[\"a=? AND b=?\",{\"$collection\":[[\"k1\",\"1\"],[\"k2\",\"'x'\"]]}]"_s;
        QTest::newRow("expression by reference") << QStringList{u"ExprEval"_s, u"2+3*4"_s, u"0"_s} << u"{\"$int\":0}"_s << u"[\"2+3*4\",{\"$double\":14}]"_s;
    }

    void callValues()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, result);
        QFETCH(QString, outArgs);
        const Result r = run(QStringList{u"call"_s, u"--locale"_s, u"it_IT"_s} + args);
        QCOMPARE(r.code, 0);
        const QJsonObject o = json(r.out);
        QCOMPARE(QString::fromUtf8(QJsonDocument(QJsonArray{o.value(u"result"_s)}).toJson(QJsonDocument::Compact)), u"["_s + result + u"]"_s);
        QCOMPARE(QString::fromUtf8(QJsonDocument(o.value(u"args"_s).toArray()).toJson(QJsonDocument::Compact)), outArgs);
        QCOMPARE(o.value(u"boxes"_s).toArray().size(), 0);
    }

    void callErrorReportAnswers()
    {
        // The error report asks Abort/Retry/Ignore: the given answer comes back as the result.
        const Result r = run({u"call"_s, u"--answer"_s, u"Ignore"_s, u"MessErr"_s,
                              u"{\"number\":3078,\"source\":\"DAO.Database\",\"description\":\"tabella mancante\"}"_s, u"LoadRows"_s});
        QCOMPARE(r.code, 0);
        const QJsonObject o = json(r.out);
        QCOMPARE(o.value(u"result"_s).toInt(), 5);
        const QJsonArray boxes = o.value(u"boxes"_s).toArray();
        QCOMPARE(boxes.size(), 1);
        const QJsonObject box = boxes.at(0).toObject();
        QCOMPARE(box.value(u"answer"_s).toString(), u"Ignore"_s);
        QCOMPARE(box.value(u"style"_s).toInt(), 2 + 16 + 256);  // Abort/Retry/Ignore, critical, Retry default
        QVERIFY(box.value(u"text"_s).toString().startsWith(u"Nella routine «LOADROWS»\r"_s));
        QCOMPARE(o.value(u"log"_s).toArray().size(), 1);
        QVERIFY(o.value(u"log"_s).toArray().at(0).toString().startsWith(u"LX_ - DAO.Database\r\n"_s));
        // The console box is also printed on standard error, with the answer taken.
        QVERIFY2(r.err.contains(u"buttons: abort retry* ignore"_s), qPrintable(r.err));
        QVERIFY2(r.err.contains(u"answer: ignore"_s), qPrintable(r.err));
    }

    void callRaisedError()
    {
        const Result r = run({u"call"_s, u"IsLower"_s, u""_s});
        QCOMPARE(r.code, 1);
        const QJsonObject e = json(r.out).value(u"error"_s).toObject();
        QCOMPARE(e.value(u"number"_s).toInt(), 5);
    }

    void callScriptSharesTheBuffer()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(u"calls.txt"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("# one call per line\n"
                "[\"SqlLoad\", \"Codice\", 12, 3, true]\n"
                "[\"SqlLoad\", \"Nome\", \"l'aria\", 8]\n"
                "[\"SqlFormatInsert\", \"Materiali\"]\n");
        f.close();
        const Result r = run({u"call"_s, u"--script"_s, f.fileName()});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.trimmed().split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(json(lines.at(2)).value(u"result"_s).toString(),
                 u"INSERT INTO Materiali (Codice,\r\nNome) VALUES (12,\r\n'l''aria')"_s);
    }

    void callDatabase()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"cfg.db"_s);
        QCOMPARE(run({u"db"_s, u"--create"_s, file}).code, 0);
        QCOMPARE(run({u"db"_s, file, u"CREATE TABLE Materiali (Codice LONG, Nome TEXT(50))"_s}).code, 0);
        QCOMPARE(run({u"db"_s, file, u"INSERT INTO Materiali VALUES (7, 'Mattone')"_s}).code, 0);
        Result r = run({u"call"_s, u"--db"_s, file, u"SqlField"_s, u"{\"$db\":true}"_s, u"SELECT Nome FROM Materiali WHERE Codice=7"_s, u"0"_s});
        QCOMPARE(r.code, 0);
        QJsonObject o = json(r.out);
        QCOMPARE(o.value(u"result"_s).toString(), u"Mattone"_s);
        QCOMPARE(o.value(u"args"_s).toArray().at(2).toObject().value(u"$int"_s).toInt(), 0);  // lxDataNormal
        r = run({u"call"_s, u"--db"_s, file, u"LoadRows"_s, u"SELECT Codice, Nome FROM Materiali"_s, u"{\"$db\":true}"_s});
        o = json(r.out);
        QCOMPARE(QString::fromUtf8(QJsonDocument(o.value(u"result"_s).toObject()).toJson(QJsonDocument::Compact)),
                 u"{\"$array2\":[[7],[\"Mattone\"]],\"$lbounds\":[0,0]}"_s);
        // A failing query: one critical box with the engine's message, result code 2.
        r = run({u"call"_s, u"--db"_s, file, u"LxRecordset"_s, u"{\"$missing\":true}"_s, u"SELECT * FROM Nessuna"_s, u"{\"$db\":true}"_s});
        o = json(r.out);
        QCOMPARE(o.value(u"result"_s).toInt(), 2);
        QCOMPARE(o.value(u"boxes"_s).toArray().size(), 1);
        QVERIFY(o.value(u"boxes"_s).toArray().at(0).toObject().value(u"text"_s).toString().contains(u"Nessuna"_s));
    }

    void callArraysAtTheIntegerLimits_data()
    {
        QTest::addColumn<QString>("array");   // the argument, given back unchanged in "args"
        QTest::newRow("one element at the 32-bit maximum") << u"{\"$array\":[1],\"$lbound\":2147483647}"_s;
        QTest::newRow("elements up to the 32-bit maximum") << u"{\"$array\":[1,2,3],\"$lbound\":2147483645}"_s;
        QTest::newRow("elements from the 32-bit minimum") << u"{\"$array\":[1,2],\"$lbound\":-2147483648}"_s;
        QTest::newRow("empty at the 32-bit maximum") << u"{\"$array\":[],\"$lbound\":2147483647}"_s;
        QTest::newRow("two dimensions at the 32-bit maximum")
            << u"{\"$array2\":[[1,2],[3,4]],\"$lbounds\":[2147483646,2147483646]}"_s;
        QTest::newRow("two dimensions at the 32-bit minimum")
            << u"{\"$array2\":[[1,2]],\"$lbounds\":[-2147483648,-2147483648]}"_s;
        QTest::newRow("two dimensions across the limits")
            << u"{\"$array2\":[[1],[2]],\"$lbounds\":[-2147483648,2147483647]}"_s;
    }

    void callArraysAtTheIntegerLimits()
    {
        QFETCH(QString, array);
        const Result r = run({u"call"_s, u"Max"_s, array, u"1"_s});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        const QJsonObject o = json(r.out);
        QCOMPARE(o.value(u"result"_s).toDouble(), 0.0);   // an array is not a number: Max ignores it
        QCOMPARE(compact(o.value(u"args"_s).toArray().at(0)),
                 compact(QJsonDocument::fromJson(array.toUtf8()).object()));
    }

    void callInterpolaXYAtTheIntegerLimits_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("error");     // 0: the result is 17.5
        // X values 0, 10 (T(i, L)), Y values 0, 10 (T(L, j)), f = 0, 10 / 20, 40: the mean at (5, 5).
        QTest::newRow("3 by 3 ending at the 32-bit maximum")
            << u"{\"$array2\":[[0,0,10],[0,0,10],[10,20,40]],\"$lbounds\":[2147483645,2147483645]}"_s << 0;
        QTest::newRow("3 by 3 from the 32-bit minimum")
            << u"{\"$array2\":[[0,0,10],[0,0,10],[10,20,40]],\"$lbounds\":[-2147483648,-2147483648]}"_s << 0;
        QTest::newRow("2 by 2 ending at the 32-bit maximum reads past it")
            << u"{\"$array2\":[[0,0],[0,1]],\"$lbounds\":[2147483646,2147483646]}"_s << 9;
        QTest::newRow("1 by 1 at the 32-bit maximum reads past it")
            << u"{\"$array2\":[[0]],\"$lbounds\":[2147483647,2147483647]}"_s << 9;
    }

    void callInterpolaXYAtTheIntegerLimits()
    {
        QFETCH(QString, table);
        QFETCH(int, error);
        const Result r = run({u"call"_s, u"InterpolaXY"_s, u"5"_s, u"5"_s, table});
        QCOMPARE(r.code, error ? 1 : 0);
        const QJsonObject o = json(r.out);
        if (error)
            QCOMPARE(o.value(u"error"_s).toObject().value(u"number"_s).toInt(), error);
        else
            QCOMPARE(o.value(u"result"_s).toDouble(), 17.5);
    }

    void callFailingStepWithoutAnswersAborts()
    {
        // LoadRows whose count query fails: the query's own box (OK), then the step's box asks
        // Abort/Retry/Ignore with Retry as the default. With no --answer left that box is aborted
        // (a failing step must not retry for ever), as lxkit rtf does.
        QTemporaryDir dir;
        const QString file = dir.filePath(u"cfg.db"_s);
        QCOMPARE(run({u"db"_s, u"--create"_s, file}).code, 0);
        QCOMPARE(run({u"db"_s, file, u"CREATE TABLE T (A LONG)"_s}).code, 0);
        QCOMPARE(run({u"db"_s, file, u"INSERT INTO T VALUES (1)"_s}).code, 0);
        const QStringList loadRows{u"LoadRows"_s, u"SELECT * FROM T"_s, u"{\"$db\":true}"_s, u"10"_s,
                                   u"SELECT X FROM Nessuna"_s};
        const auto answersOf = [](const QJsonObject &o) {
            QStringList out;
            for (const QJsonValue &box : o.value(u"boxes"_s).toArray())
                out << box.toObject().value(u"answer"_s).toString();
            return out;
        };
        const Result r = run(QStringList{u"call"_s, u"--db"_s, file} + loadRows, {}, 30000);
        QCOMPARE(r.code, 1);
        const QJsonObject o = json(r.out);
        // The abort hands the step's error to the caller unchanged (94: the count is Null).
        QCOMPARE(o.value(u"error"_s).toObject().value(u"number"_s).toInt(), 94);
        QCOMPARE(answersOf(o), (QStringList{u"Ok"_s, u"Abort"_s}));
        // Given answers are taken first: then the queue is empty and the next such box aborts.
        const Result retried = run(QStringList{u"call"_s, u"--db"_s, file, u"--answer"_s, u"OK"_s, u"--answer"_s,
                                               u"Retry"_s} + loadRows, {}, 30000);
        QCOMPARE(retried.code, 1);
        QCOMPARE(answersOf(json(retried.out)), (QStringList{u"Ok"_s, u"Retry"_s, u"Abort"_s}));
        // A box without Abort still takes its default button.
        const Result message = run({u"call"_s, u"Message"_s, u"Attenzione"_s});
        QCOMPARE(message.code, 0);
        QCOMPARE(answersOf(json(message.out)), QStringList{u"Ok"_s});
    }

    void callScriptReadsALargeArray()
    {
        // One script line of two million elements: read in one piece, every element kept.
        constexpr int Count = 2000000;
        QTemporaryDir dir;
        QFile f(dir.filePath(u"big.txt"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray line = "[\"Max\", {\"$array\": [";
        line.reserve(Count * 8 + 64);
        for (int i = 0; i < Count; ++i) {
            if (i)
                line += ',';
            line += QByteArray::number(i % 1000);
        }
        line += "], \"$lbound\": 1}, 7]\n[\"StrSubst\", \"ab\", \"b\", \"c\"]\n";
        f.write(line);
        f.close();
        const Result r = run({u"call"_s, u"--script"_s, f.fileName()}, {}, 240000);
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.trimmed().split(u'\n');
        QCOMPARE(lines.size(), 2);
        const QJsonObject array = json(lines.at(0)).value(u"args"_s).toArray().at(0).toObject();
        const QJsonArray items = array.value(u"$array"_s).toArray();
        QCOMPARE(items.size(), Count);
        QCOMPARE(items.at(Count - 1).toInt(), (Count - 1) % 1000);
        QCOMPARE(items.at(1234).toInt(), 234);
        QCOMPARE(json(lines.at(1)).value(u"result"_s).toString(), u"ac"_s);
    }

    void unknownLocaleFromTheEnvironment()
    {
        // LX_LOCALE is checked as --locale is: the same message, exit status 2.
        const Result fromOption = run({u"format"_s, u"1"_s, u"0"_s, u"--locale"_s, u"xx_YY"_s});
        const Result fromEnvironment = run({u"format"_s, u"1"_s, u"0"_s}, {u"LX_LOCALE=xx_YY"_s});
        QCOMPARE(fromEnvironment.code, 2);
        QCOMPARE(fromEnvironment.err, fromOption.err);
        QCOMPARE(fromEnvironment.out, QString());
        // --locale wins over the environment; a known LX_LOCALE is used.
        QCOMPARE(run({u"format"_s, u"1234.5"_s, u"#,##0.0"_s, u"--locale"_s, u"en_US"_s}, {u"LX_LOCALE=xx_YY"_s}).out,
                 u"1,234.5\n"_s);
        QCOMPARE(run({u"format"_s, u"1234.5"_s, u"#,##0.0"_s}, {u"LX_LOCALE=en_US"_s}).out, u"1,234.5\n"_s);
        QCOMPARE(run({u"call"_s, u"PiGreco"_s}, {u"LX_LOCALE=xx_YY"_s}).code, 2);
    }

    void messagesKeepPathsAsTheyAre_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");   // after the path
        QTest::newRow("chart SPEC that is not JSON") << u"chart"_s << QByteArray("{width: 1") << u" is not valid JSON at offset"_s;
        QTest::newRow("uvalue CSV line longer than its header") << u"uvalue"_s << QByteArray("Spessore\n1,2\n")
                                                                << u": line 2 has more fields than the header"_s;
    }

    void messagesKeepPathsAsTheyAre()
    {
        // A path is placed in a message whole: a "%1" or "%2" in it is not a place for the next value.
        QFETCH(QString, command);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"in%2 %1.txt"_s);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const QStringList args = command == u"chart"_s ? QStringList{command, file, u"-o"_s, dir.filePath(u"out.png"_s)}
                                                       : QStringList{command, u"--csv"_s, file};
        const Result r = run(args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(file + message), qPrintable(r.err));
    }

    void demoWritesTheCatalogue()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const Result r = run({u"demo"_s, u"--out"_s, dir.path()});
        QCOMPARE(r.code, 0);
        QFile f(dir.filePath(u"catalogo.txt"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // Conductivity with three decimals and a comma, density grouped with a point.
        QVERIFY2(text.contains(u" 1101  0,580 W/mK  1.800 kg/m³"_s), qPrintable(text.left(2000)));
        // The three incomplete materials are skipped by the step runner.
        QVERIFY(text.contains(u"Materiale 3306: dati incompleti"_s));
        QVERIFY(text.contains(u"Materiale 4106: dati incompleti"_s));
        QVERIFY(r.out.contains(u"esclusi"_s));
    }
};

QTEST_GUILESS_MAIN(tst_Lxkit)
#include "tst_lxkit.moc"
