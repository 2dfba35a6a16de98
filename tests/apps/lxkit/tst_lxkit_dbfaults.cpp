// lxkit db --run under a failing disk: the fault-injecting VFS is preloaded into the lxkit
// process and fails its n-th write, sync or write lock, for n = 1, 2, ... until the script runs
// through. After every failure lxkit must exit with the engine's error and the file must hold the
// old rows entirely; the run that is not disturbed must leave the new rows.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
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

// The sanitizer runtime lxkit is linked with, which must come first among preloaded libraries.
QString sanitizerRuntime()
{
    QProcess ldd;
    ldd.start(u"ldd"_s, {QStringLiteral(LXKIT_PATH)});
    ldd.waitForFinished(30000);
    const QString out = QString::fromUtf8(ldd.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(u"(\\S*libasan\\.so\\S*) => (\\S+)"_s).match(out);
    return m.hasMatch() ? m.captured(2) : QString();
}

Result lxkit(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LXKIT_PATH), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class tst_LxkitDbFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scriptUnderDiskFaults_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::newRow("the n-th write fails") << u"LX_FAULT_WRITE_AT"_s;
        QTest::newRow("the n-th sync fails") << u"LX_FAULT_SYNC_AT"_s;
        QTest::newRow("the n-th write lock is refused") << u"LX_FAULT_LOCK_AT"_s;
    }

    void scriptUnderDiskFaults()
    {
        QFETCH(QString, variable);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"job.db"_s);
        QCOMPARE(lxkit({u"db"_s, u"--create"_s, file}).code, 0);
        QCOMPARE(lxkit({u"db"_s, file, u"CREATE TABLE T (id LONG, s MEMO)"_s}).code, 0);
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(lxkit({u"db"_s, file, u"INSERT INTO T (id, s) VALUES (%1, 'old %1')"_s.arg(i)}).code, 0);
        const QString select = u"SELECT id, s FROM T ORDER BY id"_s;
        const QString before = lxkit({u"db"_s, file, select}).out;

        const QString script = dir.filePath(u"work.sql"_s);
        {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QString text;
            for (int i = 100; i < 130; ++i)
                text += u"INSERT INTO T (id, s) VALUES (%1, '%2');\n"_s.arg(i).arg(QString(300, QLatin1Char('x')));
            text += u"UPDATE T SET s = 'changed' WHERE id <= 3;\nDELETE FROM T WHERE id = 5;\n"_s;
            f.write(text.toUtf8());
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString runtime = sanitizerRuntime();
        const QString preload = QStringLiteral(LX_FAULT_PRELOAD);
        env.insert(u"LD_PRELOAD"_s, runtime.isEmpty() ? preload : runtime + u' ' + preload);
        const QString report = dir.filePath(u"hit"_s);
        env.insert(u"LX_FAULT_REPORT"_s, report);

        int failures = 0;
        bool done = false;
        for (int n = 1; n <= 300 && !done; ++n) {
            env.insert(variable, QString::number(n));
            QFile::remove(report);
            const Result r = lxkit({u"db"_s, file, u"--run"_s, script}, env);
            QFile hit(report);
            QVERIFY2(hit.open(QIODevice::ReadOnly), "the preloaded VFS did not report");
            const bool injected = hit.readAll() == "1";
            const QString at = u"n = %1: "_s.arg(n);
            if (r.code != 0) {
                // A failure: only an injected one, reported as the engine's error, the old rows whole.
                ++failures;
                QVERIFY2(injected, qPrintable(at + u"lxkit failed without an injected fault: "_s + r.err));
                QVERIFY2(r.err.contains(u"Errore "_s), qPrintable(at + r.err));
                QVERIFY2(lxkit({u"db"_s, file, select}).out == before, qPrintable(at + u"the old rows changed"_s));
            } else {
                // Ran through: undisturbed, or a refused lock that the busy wait got past. The new
                // rows are all there.
                const QString now = lxkit({u"db"_s, file, select}).out;
                QVERIFY2(now.contains(u"1\tchanged\n"_s) && now.contains(u"129\t"_s), qPrintable(at + now.left(200)));
                done = true;
            }
        }
        QVERIFY(done);
        // Disk errors fail the script before it runs through; a refused lock is waited out.
        if (variable != u"LX_FAULT_LOCK_AT"_s)
            QVERIFY(failures > 0);
        const QString after = lxkit({u"db"_s, file, select}).out;
        QVERIFY2(after.contains(u"1\tchanged\n"_s) && after.contains(u"129\t"_s) && !after.contains(u"5\told 5"_s),
                 qPrintable(after.left(300)));
    }
};

QTEST_GUILESS_MAIN(tst_LxkitDbFaults)
#include "tst_lxkit_dbfaults.moc"
