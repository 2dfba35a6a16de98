// Job copy, paste and delete on real folders: free names, file and folder jobs pasted whole
// (hidden files, links kept as links), failures that leave nothing behind, a copy into the job
// itself, deletion that removes links as links and stops at what cannot be removed, link
// cycles.
#include "jobs/jobfiles.h"

#include "jobtestutil.h"

#include <QTest>

#include <sys/stat.h>

using namespace LxJobsLib;
using namespace Qt::StringLiterals;

class tst_JobFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freeCopyName_data();
    void freeCopyName();
    void pasteFileTwice();
    void pasteKeepsNameElsewhere();
    void pasteFolderJobWhole();
    void pasteIntoTheJobItself();
    void pasteLinkedJobCopiesWhatItPointsTo();
    void pasteFailures_data();
    void pasteFailures();
    void pasteMissingSource();
    void deleteJob_data();
    void deleteJob();
    void deleteStopsAtWhatCannotBeRemoved();
    void deleteMissing();
};

void tst_JobFiles::freeCopyName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free name kept") << QStringList() << u"Casa.e60"_s << 0 << u"Casa.e60"_s;
    QTest::newRow("copy of") << QStringList{u"Casa.e60"_s} << u"Casa.e60"_s << 0 << u"Copia di Casa.e60"_s;
    QTest::newRow("copy (2) of") << QStringList{u"Casa.e60"_s, u"Copia di Casa.e60"_s} << u"Casa.e60"_s << 0
                                 << u"Copia (2) di Casa.e60"_s;
    QTest::newRow("first free number")
        << QStringList{u"Casa.e60"_s, u"Copia di Casa.e60"_s, u"Copia (2) di Casa.e60"_s, u"Copia (4) di Casa.e60"_s}
        << u"Casa.e60"_s << 0 << u"Copia (3) di Casa.e60"_s;
    QTest::newRow("a folder takes the name") << QStringList{u"Lavoro/"_s} << u"Lavoro"_s << 0 << u"Copia di Lavoro"_s;
    QTest::newRow("a broken link takes the name") << QStringList{u"@Casa.e60"_s} << u"Casa.e60"_s << 0 << u"Copia di Casa.e60"_s;
    QTest::newRow("english") << QStringList{u"Casa.e60"_s, u"Copy of Casa.e60"_s} << u"Casa.e60"_s << 1000
                             << u"Copy (2) of Casa.e60"_s;
    QTest::newRow("french") << QStringList{u"Maison"_s} << u"Maison"_s << 2000 << u"Copie de Maison"_s;
}

void tst_JobFiles::freeCopyName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(int, lang);
    QFETCH(QString, expected);
    jobtest::Tree t;
    for (const QString &e : existing) {
        if (e.endsWith(u'/'))
            t.dir(e);
        else if (e.startsWith(u'@'))
            t.link(e.mid(1), t.path(u"nowhere"_s));
        else
            t.file(e);
    }
    QCOMPARE(LxJobsLib::freeCopyName(t.root(), name, lang), expected);
}

void tst_JobFiles::pasteFileTwice()
{
    jobtest::Tree t;
    const QString src = t.file(u"Casa.e60"_s, "contenuto");
    ::chmod(jobtest::enc(src).constData(), 0640);
    const JobFileResult a = pasteJob(src, t.root(), 0);
    QCOMPARE(a.outcome, JobFileResult::Done);
    QCOMPARE(a.path, t.path(u"Copia di Casa.e60"_s));
    const JobFileResult b = pasteJob(src, t.root(), 0);
    QCOMPARE(b.outcome, JobFileResult::Done);
    QCOMPARE(b.path, t.path(u"Copia (2) di Casa.e60"_s));
    QFile f(b.path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("contenuto"));
    QCOMPARE(QFileInfo(b.path).permissions(), QFileInfo(src).permissions());
    QCOMPARE(QFileInfo(b.path).lastModified(), QFileInfo(src).lastModified());
    // Nothing else was left in the folder.
    QCOMPARE(jobtest::entriesBelow(t.root()),
             (QStringList{u"Casa.e60"_s, u"Copia (2) di Casa.e60"_s, u"Copia di Casa.e60"_s}));
}

void tst_JobFiles::pasteKeepsNameElsewhere()
{
    jobtest::Tree t;
    const QString src = t.file(u"Progetto finale.e60"_s);
    const QString other = t.dir(u"Altrove"_s);
    const JobFileResult r = pasteJob(src, other + u"\\"_s, 0);
    QCOMPARE(r.outcome, JobFileResult::Done);
    QCOMPARE(r.path, t.path(u"Altrove/Progetto finale.e60"_s));
}

void tst_JobFiles::pasteFolderJobWhole()
{
    jobtest::Tree outside;
    outside.file(u"fuori.txt"_s, "fuori");
    jobtest::Tree t;
    t.file(u"Città/lavoro.dat"_s, "dati");
    t.file(u"Città/.nascosto"_s, "h");
    t.file(u"Città/Sotto/Più giù/fondo.bin"_s, QByteArray(100000, 'z'));
    t.dir(u"Città/Vuota"_s);
    t.link(u"Città/interno"_s, u"Sotto/Più giù/fondo.bin"_s);
    t.link(u"Città/esterno"_s, outside.path(u"fuori.txt"_s));
    t.link(u"Città/anello"_s, u"anello"_s);
    t.link(u"Città/Sotto/su"_s, u".."_s);
    const QStringList source = jobtest::entriesBelow(t.path(u"Città"_s));
    const JobFileResult r = pasteJob(t.path(u"Città/"_s), t.root(), 0);
    QCOMPARE(r.outcome, JobFileResult::Done);
    QCOMPARE(r.path, t.path(u"Copia di Città"_s));
    QCOMPARE(jobtest::entriesBelow(r.path), source);
    // Links stay links with their own targets; the file they point to outside is untouched.
    QCOMPARE(QFileInfo(r.path + u"/esterno"_s).symLinkTarget(), outside.path(u"fuori.txt"_s));
    QVERIFY(QFileInfo(r.path + u"/interno"_s).isSymLink());
    QCOMPARE(QFileInfo(r.path + u"/interno"_s).symLinkTarget(), r.path + u"/Sotto/Più giù/fondo.bin"_s);
    QVERIFY(QFileInfo(r.path + u"/Sotto/su"_s).isSymLink());
    QCOMPARE(QFile(r.path + u"/Sotto/Più giù/fondo.bin"_s).size(), 100000);
    QCOMPARE(jobtest::entriesBelow(outside.root()), QStringList{u"fuori.txt"_s});
    // Only the job and its copy are in the folder: no temporary left.
    QCOMPARE(QDir(t.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{u"Città"_s, u"Copia di Città"_s}));
}

// The source is read whole before the copy starts, so pasting a job into itself copies what it
// held, not its own copy again and again.
void tst_JobFiles::pasteIntoTheJobItself()
{
    jobtest::Tree t;
    t.file(u"Job/lavoro.dat"_s);
    t.file(u"Job/Sotto/a.txt"_s);
    const JobFileResult r = pasteJob(t.path(u"Job"_s), t.path(u"Job/Sotto"_s), 0);
    QCOMPARE(r.outcome, JobFileResult::Done);
    QCOMPARE(r.path, t.path(u"Job/Sotto/Job"_s));
    QCOMPARE(jobtest::entriesBelow(r.path), (QStringList{u"Sotto"_s, u"Sotto/a.txt"_s, u"lavoro.dat"_s}));
}

void tst_JobFiles::pasteLinkedJobCopiesWhatItPointsTo()
{
    jobtest::Tree t;
    t.file(u".vero.e60"_s, "vero");
    t.link(u"Collegato.e60"_s, t.path(u".vero.e60"_s));
    const JobFileResult r = pasteJob(t.path(u"Collegato.e60"_s), t.root(), 0);
    QCOMPARE(r.outcome, JobFileResult::Done);
    QVERIFY(!QFileInfo(r.path).isSymLink());
    QCOMPARE(QFile(r.path).size(), 4);
}

void tst_JobFiles::pasteFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named");   // what the reason names
    QTest::newRow("a FIFO inside the job") << u"fifo"_s << u"Sotto/coda"_s;
    QTest::newRow("destination that cannot be written") << u"locked"_s << u"Destinazione/"_s;
    QTest::newRow("destination that does not exist") << u"missing"_s << u"Manca"_s;
    QTest::newRow("a file that cannot be read") << u"unreadable"_s << u"Sotto/dati.bin"_s;
}

// A failed paste reports why and leaves the folders exactly as they were.
void tst_JobFiles::pasteFailures()
{
    QFETCH(QString, kind);
    QFETCH(QString, named);
    jobtest::Tree t;
    t.file(u"Job/lavoro.dat"_s);
    t.file(u"Job/Sotto/dati.bin"_s, QByteArray(5000, 'd'));
    const QString dest = t.dir(u"Destinazione"_s);
    QString to = dest;
    if (kind == u"fifo"_s)
        t.fifo(u"Job/Sotto/coda"_s);
    if (kind == u"missing"_s)
        to = t.path(u"Manca"_s);
    if (kind == u"unreadable"_s) {
        ::chmod(jobtest::enc(t.path(u"Job/Sotto/dati.bin"_s)).constData(), 0);
        ::chmod(jobtest::enc(dest).constData(), 0777);   // writable for the plain user
    }
    const QStringList before = jobtest::entriesBelow(t.root());
    JobFileResult r;
    {
        const jobtest::FolderLock lock(kind == u"locked"_s ? dest : QString());
        const jobtest::AsPlainUser nobody(kind == u"unreadable"_s);
        r = pasteJob(t.path(u"Job"_s), to, 0);
    }
    QCOMPARE(r.outcome, JobFileResult::Failed);
    QVERIFY2(r.reason.contains(named), qPrintable(r.reason));
    QCOMPARE(jobtest::entriesBelow(t.root()), before);
    ::chmod(jobtest::enc(t.path(u"Job/Sotto/dati.bin"_s)).constData(), 0644);
}

void tst_JobFiles::pasteMissingSource()
{
    jobtest::Tree t;
    const JobFileResult r = pasteJob(t.path(u"Sparito.e60"_s), t.root(), 0);
    QCOMPARE(r.outcome, JobFileResult::Nothing);
    QVERIFY(jobtest::entriesBelow(t.root()).isEmpty());
}

void tst_JobFiles::deleteJob_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<QStringList>("left");   // what stays in the tree's folder
    QTest::newRow("a file") << u"Casa.e60"_s << QStringList{u"Archivio"_s, u"Archivio/dentro.txt"_s, u"Lavoro"_s, u"Lavoro/lavoro.dat"_s,
        u"Lavoro/Sotto"_s, u"Lavoro/Sotto/a.txt"_s, u"Lavoro/anello"_s, u"Lavoro/fuori"_s, u"Lavoro/su"_s, u"Link a Lavoro"_s};
    QTest::newRow("a folder with links out, up and in a cycle")
        << u"Lavoro"_s << QStringList{u"Archivio"_s, u"Archivio/dentro.txt"_s, u"Casa.e60"_s, u"Link a Lavoro"_s};
    QTest::newRow("a link to a folder is removed as a link")
        << u"Link a Lavoro"_s << QStringList{u"Archivio"_s, u"Archivio/dentro.txt"_s, u"Casa.e60"_s, u"Lavoro"_s, u"Lavoro/lavoro.dat"_s,
        u"Lavoro/Sotto"_s, u"Lavoro/Sotto/a.txt"_s, u"Lavoro/anello"_s, u"Lavoro/fuori"_s, u"Lavoro/su"_s};
    QTest::newRow("trailing slash") << u"Lavoro/"_s << QStringList{u"Archivio"_s, u"Archivio/dentro.txt"_s, u"Casa.e60"_s, u"Link a Lavoro"_s};
}

void tst_JobFiles::deleteJob()
{
    QFETCH(QString, job);
    QFETCH(QStringList, left);
    jobtest::Tree t;
    t.file(u"Casa.e60"_s);
    t.file(u"Archivio/dentro.txt"_s);
    t.file(u"Lavoro/lavoro.dat"_s);
    t.file(u"Lavoro/Sotto/a.txt"_s);
    t.link(u"Lavoro/fuori"_s, t.path(u"Archivio"_s));
    t.link(u"Lavoro/su"_s, u".."_s);
    t.link(u"Lavoro/anello"_s, u"anello"_s);
    t.link(u"Link a Lavoro"_s, t.path(u"Lavoro"_s));
    const JobFileResult r = LxJobsLib::deleteJob(t.path(job));
    QCOMPARE(r.outcome, JobFileResult::Done);
    left.sort();
    QCOMPARE(jobtest::entriesBelow(t.root()), left);
}

// The first entry that cannot be removed stops the deletion: what was removed stays removed,
// the job's folder and what is left in it stay.
void tst_JobFiles::deleteStopsAtWhatCannotBeRemoved()
{
    jobtest::Tree t;
    t.file(u"Lavoro/lavoro.dat"_s);
    t.file(u"Lavoro/Prima/x.txt"_s);
    t.file(u"Lavoro/Prima/Fissa/y.txt"_s);
    JobFileResult r;
    {
        const jobtest::FolderLock lock(t.path(u"Lavoro/Prima/Fissa"_s));
        QVERIFY(lock.ok());
        r = LxJobsLib::deleteJob(t.path(u"Lavoro"_s));
    }
    QCOMPARE(r.outcome, JobFileResult::Failed);
    QVERIFY2(r.reason.contains(t.path(u"Lavoro/Prima/Fissa/y.txt"_s)), qPrintable(r.reason));
    QVERIFY(QFile::exists(t.path(u"Lavoro/Prima/Fissa/y.txt"_s)));
    QVERIFY(QFile::exists(t.path(u"Lavoro/lavoro.dat"_s)));
}

void tst_JobFiles::deleteMissing()
{
    jobtest::Tree t;
    QCOMPARE(LxJobsLib::deleteJob(t.path(u"manca"_s)).outcome, JobFileResult::Nothing);
    QCOMPARE(LxJobsLib::deleteJob(QString()).outcome, JobFileResult::Nothing);
    QCOMPARE(LxJobsLib::deleteJob(u"/"_s).outcome, JobFileResult::Nothing);
}

QTEST_GUILESS_MAIN(tst_JobFiles)
#include "tst_jobfiles.moc"
