// Black-box tests of lxkit db: values as printed, and two processes writing one database file at
// once.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Result
{
    int code = -1;
    QString out;
    QString err;
};

Result run(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(LXKIT_PATH), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class tst_LxkitDb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void singlesPrintTheirOwnDigits();
    void twoWritersLoseNothing();
};

void tst_LxkitDb::singlesPrintTheirOwnDigits()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"s.db"_s);
    QCOMPARE(run({u"db"_s, u"--create"_s, file}).code, 0);
    QCOMPARE(run({u"db"_s, file, u"CREATE TABLE T (f SINGLE, d DOUBLE)"_s}).code, 0);
    // The value a single 0.8 widens to: the single column shows 0.8, the double all it holds.
    QCOMPARE(run({u"db"_s, file, u"INSERT INTO T VALUES (0.800000011920929, 0.800000011920929)"_s}).code, 0);
    const Result r = run({u"db"_s, file, u"SELECT f, d FROM T"_s});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, u"f\td\n0.8\t0.800000011920929\n"_s);
}

// Two writers each insert their rows one process at a time, interleaved with the other's: every
// insert lands (the opening and the write wait for the other's lock instead of failing with
// "file già in uso").
void tst_LxkitDb::twoWritersLoseNothing()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"jobs.db"_s);
    QCOMPARE(run({u"db"_s, u"--create"_s, file}).code, 0);
    QCOMPARE(run({u"db"_s, file, u"CREATE TABLE Log (Writer LONG, N LONG)"_s}).code, 0);
    constexpr int PerWriter = 15;
    QStringList failures;
    int finished = 0;
    auto chain = [&](int writer) {
        auto *p = new QProcess(this);
        auto next = std::make_shared<int>(0);
        auto start = [p, file, writer, next] {
            p->start(QStringLiteral(LXKIT_PATH),
                     {u"db"_s, file, u"INSERT INTO Log (Writer, N) VALUES (%1, %2)"_s.arg(writer).arg(*next)});
        };
        connect(p, &QProcess::finished, this, [&failures, &finished, p, start, next, writer](int code) {
            if (code != 0)
                failures << u"writer %1, row %2: %3"_s.arg(writer).arg(*next).arg(QString::fromUtf8(p->readAllStandardError()));
            if (++*next < PerWriter)
                start();
            else
                ++finished;
        });
        start();
    };
    chain(1);
    chain(2);
    QTRY_COMPARE_WITH_TIMEOUT(finished, 2, 240000);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    QCOMPARE(run({u"db"_s, file, u"SELECT Writer, Count(*) FROM Log GROUP BY Writer ORDER BY Writer"_s}).out,
             u"Writer\tExpr1001\n1\t%1\n2\t%1\n"_s.arg(PerWriter));
}

QTEST_GUILESS_MAIN(tst_LxkitDb)
#include "tst_lxkit_db.moc"
