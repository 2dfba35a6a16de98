// The job browser's listing on real folders: paths and parents, drives, the size, date and
// type texts, jobs in file and folder mode, type filters, order, hidden names, links (to
// folders, files, broken, looping, out of the folder), folders that cannot be entered or read,
// names with spaces and non-ASCII characters; the listing never changes the current folder.
#include "jobs/joblisting.h"

#include "jobtestutil.h"

#include <QDateTime>
#include <QTest>

#include <ctime>
#include <sys/stat.h>
#include <utime.h>

using namespace LxJobsLib;
using namespace Qt::StringLiterals;

namespace {

// A listing as one line: folders end with "/", jobs carry "#type".
QString summary(const Listing &l)
{
    QStringList parts;
    for (const JobItem &it : l.items)
        parts << it.name + (it.folder ? u"/"_s : QString()) + (it.job ? u"#"_s + QString::number(it.type) : QString());
    return parts.join(u' ');
}

ListOptions fileMode(const QStringList &extensions = {})
{
    ListOptions o;
    o.folderMode = false;
    o.extensions = extensions;
    return o;
}

} // namespace

class tst_JobListing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void normalizeFolder_data();
    void normalizeFolder();
    void parentFolder_data();
    void parentFolder();
    void sizeText_data();
    void sizeText();
    void dateText();
    void extensionOf_data();
    void extensionOf();
    void fileJobType_data();
    void fileJobType();
    void typeTextIsTheJobsOwnType();
    void refusedNameChars_data();
    void refusedNameChars();
    void drives();
    void listing_data();
    void listing();
    void folderJobs_data();
    void folderJobs();
    void links();
    void detailsTexts();
    void listAndDetailsAgree();
    void folderThatCannotBeEntered();
    void folderThatCannotBeRead();
    void listingKeepsTheCurrentFolder();
};

void tst_JobListing::initTestCase()
{
    qputenv("TZ", "Europe/Rome");
    tzset();
}

void tst_JobListing::normalizeFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root") << u"/"_s << u"/"_s;
    QTest::newRow("slash added") << u"/home/anna"_s << u"/home/anna/"_s;
    QTest::newRow("slash kept") << u"/home/anna/"_s << u"/home/anna/"_s;
    QTest::newRow("backslash is a separator") << u"\\home\\anna"_s << u"/home/anna/"_s;
    QTest::newRow("mixed separators") << u"/home\\anna/lavori\\"_s << u"/home/anna/lavori/"_s;
    QTest::newRow("dot dot resolved by text") << u"/home/anna/../bruno"_s << u"/home/bruno/"_s;
    QTest::newRow("doubled slashes") << u"//home///anna"_s << u"/home/anna/"_s;
    QTest::newRow("above the root stays at the root") << u"/.."_s << u"/"_s;
    QTest::newRow("far above the root") << u"/../../tmp/.."_s << u"/"_s;
    QTest::newRow("spaces and accents kept") << u"/tmp/Progetti nuovi/città"_s << u"/tmp/Progetti nuovi/città/"_s;
    QTest::newRow("empty is refused") << QString() << QString();
    QTest::newRow("relative is refused") << u"lavori/casa"_s << QString();
    QTest::newRow("drive letter is refused") << u"c:\\lavori"_s << QString();
}

void tst_JobListing::normalizeFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(LxJobsLib::normalizeFolder(path), expected);
}

void tst_JobListing::parentFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one up") << u"/home/anna/"_s << u"/home/"_s;
    QTest::newRow("to the root") << u"/home/"_s << u"/"_s;
    QTest::newRow("root stays") << u"/"_s << u"/"_s;
    QTest::newRow("without trailing slash") << u"/a/b"_s << u"/a/"_s;
    QTest::newRow("name with dots is a name") << u"/a/b..c/"_s << u"/a/"_s;
}

void tst_JobListing::parentFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(LxJobsLib::parentFolder(folder), expected);
}

void tst_JobListing::sizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero bytes show 1 KB") << qint64(0) << u"1 KB"_s;
    QTest::newRow("999 bytes show 1 KB") << qint64(999) << u"1 KB"_s;
    QTest::newRow("1500 bytes cut to 1 KB") << qint64(1500) << u"1 KB"_s;
    QTest::newRow("2500 bytes cut to 2 KB") << qint64(2500) << u"2 KB"_s;
    QTest::newRow("thousands without separator") << qint64(12345678) << u"12345 KB"_s;
    QTest::newRow("beyond 32 bits") << qint64(5'000'000'000'000) << u"5000000000 KB"_s;
}

void tst_JobListing::sizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, expected);
    QCOMPARE(LxJobsLib::sizeText(bytes), expected);
}

void tst_JobListing::dateText()
{
    // 2024-03-05 14:07:59 in Rome (CET, UTC+1) is 13:07:59 UTC.
    const std::time_t t = QDateTime(QDate(2024, 3, 5), QTime(13, 7, 59), Qt::UTC).toSecsSinceEpoch();
    QCOMPARE(LxJobsLib::dateText(t), u"05/03/24 14.07"_s);
}

void tst_JobListing::extensionOf_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower-cased") << u"Casa.E60"_s << u".e60"_s;
    QTest::newRow("last point") << u"casa.bak.e60"_s << u".e60"_s;
    QTest::newRow("none") << u"casa"_s << QString();
    QTest::newRow("trailing point") << u"casa."_s << u"."_s;
    QTest::newRow("non-ascii upper case") << u"Casa.ÈXT"_s << u".èxt"_s;
}

void tst_JobListing::extensionOf()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(LxJobsLib::extensionOf(name), expected);
}

void tst_JobListing::fileJobType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("folderMode");
    QTest::addColumn<int>("expected");
    const QStringList two = {u".e60"_s, u".tcl"_s};
    QTest::newRow("upper-case extension is a job") << u"Casa.E60"_s << two << -1 << false << 0;
    QTest::newRow("longer extension is no job") << u"casa.e600"_s << two << -1 << false << -1;
    QTest::newRow("second type") << u"casa.tcl"_s << two << -1 << false << 1;
    QTest::newRow("filter on the other type") << u"casa.tcl"_s << two << 0 << false << -1;
    QTest::newRow("filter on its type") << u"casa.tcl"_s << two << 1 << false << 1;
    QTest::newRow("filter beyond the types") << u"casa.tcl"_s << two << 7 << false << -1;
    QTest::newRow("folder mode has no file jobs") << u"casa.e60"_s << two << -1 << true << -1;
    QTest::newRow("no extension") << u"e60"_s << two << -1 << false << -1;
    QTest::newRow("first equal type wins") << u"a.e60"_s << QStringList{u".e6"_s, u".e60"_s, u".e60"_s} << -1 << false << 1;
}

void tst_JobListing::fileJobType()
{
    QFETCH(QString, name);
    QFETCH(QStringList, extensions);
    QFETCH(int, filter);
    QFETCH(bool, folderMode);
    QFETCH(int, expected);
    ListOptions o = fileMode(extensions);
    o.typeFilter = filter;
    o.folderMode = folderMode;
    QCOMPARE(LxJobsLib::fileJobType(name, o), expected);
}

// The type column shows the description of the job's own type, not of an earlier type whose
// extension merely contains the job's.
void tst_JobListing::typeTextIsTheJobsOwnType()
{
    jobtest::Tree t;
    t.file(u"casa.e60"_s);
    t.file(u"casa.e600"_s);
    t.dir(u"cartella"_s);
    t.file(u"note.txt"_s);
    ListOptions o = fileMode({u".e600"_s, u".e60"_s});
    o.descriptions = {u"Progetto esteso"_s, u"Progetto"_s};
    o.details = true;
    const Listing l = listFolder(t.root(), o);
    QCOMPARE(summary(l), u"cartella/ casa.e60#1 casa.e600#0 note.txt"_s);
    QCOMPARE(l.items.at(1).typeText, u"Progetto"_s);
    QCOMPARE(l.items.at(2).typeText, u"Progetto esteso"_s);
    QCOMPARE(l.items.at(0).typeText, u"Directory"_s);
    QCOMPARE(l.items.at(3).typeText, u"File"_s);

    // A type without a description shows an empty type.
    o.descriptions = {u"Progetto esteso"_s};
    QCOMPARE(listFolder(t.root(), o).items.at(1).typeText, QString());
}

void tst_JobListing::refusedNameChars_data()
{
    QTest::addColumn<QString>("chars");
    QTest::addColumn<bool>("refused");
    QTest::newRow("separators and wildcards") << u"\\/:*?\"<>|"_s << true;
    QTest::newRow("the western signs") << u"@€§°#~ç'$%&!£^"_s << true;
    QTest::newRow("point and comma") << u".,"_s << true;
    QTest::newRow("letters digits blank") << u"aZ09 _-()"_s << false;
    QTest::newRow("accented letters") << u"àèéìòùÇ"_s << false;
}

void tst_JobListing::refusedNameChars()
{
    QFETCH(QString, chars);
    QFETCH(bool, refused);
    for (QChar c : chars)
        QVERIFY2(isRefusedNameChar(c) == refused, qPrintable(QString(c)));
}

void tst_JobListing::drives()
{
    const QList<Drive> list = LxJobsLib::drives();
    QVERIFY(!list.isEmpty());
    const QString home = LxJobsLib::normalizeFolder(QDir::homePath());
    QVERIFY(list.last().home);
    QCOMPARE(list.last().root, home);
    bool hasRoot = false;
    for (const Drive &d : list) {
        QVERIFY(d.root.endsWith(u'/'));
        QVERIFY(QFileInfo(d.root).isDir());
        QVERIFY(!d.displayName.isEmpty());
        hasRoot = hasRoot || d.root == u"/"_s;
    }
    QVERIFY(hasRoot);
    // A folder belongs to the drive with the longest matching root; home beats "/".
    QCOMPARE(list.at(driveOf(list, home + u"lavori/"_s)).root, home);
    QCOMPARE(list.at(driveOf(list, u"/"_s)).root, u"/"_s);
    QCOMPARE(driveOf({}, u"/"_s), -1);
}

void tst_JobListing::listing_data()
{
    QTest::addColumn<QStringList>("files");       // "name" a file, "name/" a folder
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("onlyType");
    QTest::addColumn<bool>("directoriesFirst");
    QTest::addColumn<QString>("expected");
    const QStringList mixed = {u"b.txt"_s, u"A.txt"_s, u"Zeta/"_s, u"alfa/"_s};
    QTest::newRow("folders first, each group by name without case")
        << mixed << QStringList() << -1 << false << true << u"alfa/ Zeta/ A.txt b.txt"_s;
    QTest::newRow("files first") << mixed << QStringList() << -1 << false << false << u"A.txt b.txt alfa/ Zeta/"_s;
    QTest::newRow("hidden names left out")
        << QStringList{u".nascosto"_s, u".config/"_s, u"visibile"_s} << QStringList() << -1 << false << true << u"visibile"_s;
    QTest::newRow("jobs by extension")
        << QStringList{u"Casa.E60"_s, u"casa.e600"_s, u"x.tcl"_s, u"y.txt"_s} << QStringList{u".e60"_s, u".tcl"_s}
        << -1 << false << true << u"Casa.E60#0 casa.e600 x.tcl#1 y.txt"_s;
    QTest::newRow("a type shows folders and its jobs only")
        << QStringList{u"a.e60"_s, u"b.tcl"_s, u"c.txt"_s, u"dir/"_s} << QStringList{u".e60"_s, u".tcl"_s}
        << 1 << true << true << u"dir/ b.tcl#1"_s;
    QTest::newRow("no type selected with only-type: jobs of every type")
        << QStringList{u"a.e60"_s, u"b.tcl"_s, u"c.txt"_s} << QStringList{u".e60"_s, u".tcl"_s}
        << -1 << true << true << u"a.e60#0 b.tcl#1"_s;
    QTest::newRow("all files entry shows every visible file")
        << QStringList{u"a.e60"_s, u"c.txt"_s, u".h.e60"_s} << QStringList{u".e60"_s} << -1 << false << true << u"a.e60#0 c.txt"_s;
    QTest::newRow("spaces and non-ascii names")
        << QStringList{u"Progetto finale.e60"_s, u"città/"_s, u"Über.e60"_s, u"über 2.e60"_s, u"日本.txt"_s}
        << QStringList{u".e60"_s} << -1 << false << true
        << u"città/ Progetto finale.e60#0 Über.e60#0 über 2.e60#0 日本.txt"_s;
    QTest::newRow("names differing only in case keep a fixed order")
        << QStringList{u"a.txt"_s, u"A.txt"_s, u"B.txt"_s} << QStringList() << -1 << false << true << u"A.txt a.txt B.txt"_s;
    QTest::newRow("byte order: digits and signs before letters")
        << QStringList{u"b"_s, u"_x"_s, u"1"_s, u"Z"_s} << QStringList() << -1 << false << true << u"1 _x b Z"_s;
    QTest::newRow("empty folder") << QStringList() << QStringList() << -1 << false << true << QString();
}

void tst_JobListing::listing()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, extensions);
    QFETCH(int, filter);
    QFETCH(bool, onlyType);
    QFETCH(bool, directoriesFirst);
    QFETCH(QString, expected);
    jobtest::Tree t;
    for (const QString &f : files) {
        if (f.endsWith(u'/'))
            t.dir(f);
        else
            t.file(f);
    }
    ListOptions o = fileMode(extensions);
    o.typeFilter = filter;
    o.onlyType = onlyType;
    o.directoriesFirst = directoriesFirst;
    for (bool details : {false, true}) {
        o.details = details;
        const Listing l = listFolder(t.root(), o);
        QVERIFY(l.ok);
        QCOMPARE(l.folder, t.root());
        QCOMPARE(summary(l), expected);
    }
}

void tst_JobListing::folderJobs_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("onlyType");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a folder holding the named file is a job")
        << QStringList{u"Casa/lavoro.dat"_s, u"Vuota/"_s, u"lavoro.dat"_s} << QStringList{u"lavoro.dat"_s} << -1 << false
        << u"Casa/#0 Vuota/ lavoro.dat"_s;
    QTest::newRow("the entry must name a file, not a folder")
        << QStringList{u"Casa/lavoro.dat/"_s} << QStringList{u"lavoro.dat"_s} << -1 << false << u"Casa/"_s;
    QTest::newRow("first type in order")
        << QStringList{u"A/b.dat"_s, u"A/a.dat"_s} << QStringList{u"a.dat"_s, u"b.dat"_s} << -1 << false << u"A/#0"_s;
    QTest::newRow("only the filter type is tried")
        << QStringList{u"A/a.dat"_s, u"B/b.dat"_s} << QStringList{u"a.dat"_s, u"b.dat"_s} << 1 << true << u"A/ B/#1"_s;
    QTest::newRow("a link to a file counts as the file")
        << QStringList{u"C/@lavoro.dat"_s} << QStringList{u"lavoro.dat"_s} << -1 << false << u"C/#0"_s;
    QTest::newRow("files are never jobs in folder mode")
        << QStringList{u"x.e60"_s} << QStringList{u".e60"_s} << -1 << false << u"x.e60"_s;
}

void tst_JobListing::folderJobs()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, extensions);
    QFETCH(int, filter);
    QFETCH(bool, onlyType);
    QFETCH(QString, expected);
    jobtest::Tree t;
    t.file(u"target.bin"_s);
    for (const QString &f : files) {
        if (f.endsWith(u'/'))
            t.dir(f);
        else if (f.contains(u'@'))
            t.link(QString(f).remove(u'@'), t.path(u"target.bin"_s));
        else
            t.file(f);
    }
    QFile::remove(t.path(u"target.bin"_s));
    t.file(u".target.bin"_s);
    // Re-point the links at a hidden target so it does not show in the listing.
    for (const QString &f : files) {
        if (f.contains(u'@')) {
            const QString p = t.path(QString(f).remove(u'@'));
            QFile::remove(p);
            t.link(QString(f).remove(u'@'), t.path(u".target.bin"_s));
        }
    }
    ListOptions o;
    o.folderMode = true;
    o.extensions = extensions;
    o.typeFilter = filter;
    o.onlyType = onlyType;
    QCOMPARE(summary(listFolder(t.root(), o)), expected);
    // The single-folder test agrees with the listing on every folder.
    for (const QString &token : expected.split(u' ')) {
        if (!token.contains(u"/"_s))
            continue;
        const QString name = token.section(u'/', 0, 0);
        const int type = token.contains(u'#') ? token.section(u'#', 1).toInt() : -1;
        QCOMPARE(folderJobType(t.path(name), o), type);
    }
}

// Links show as what they point to; one that points nowhere or at itself shows as a file,
// and listing a folder with a loop neither hangs nor fails.
void tst_JobListing::links()
{
    jobtest::Tree outside;
    outside.file(u"esterno.e60"_s, QByteArray(2500, 'x'));
    outside.dir(u"Archivio"_s);
    jobtest::Tree t;
    t.link(u"al file.e60"_s, outside.path(u"esterno.e60"_s));
    t.link(u"alla cartella"_s, outside.path(u"Archivio"_s));
    t.link(u"rotto.e60"_s, t.path(u"non esiste"_s));
    t.link(u"anello"_s, t.path(u"anello"_s));
    t.link(u"giro a"_s, t.path(u"giro b"_s));
    t.link(u"giro b"_s, t.path(u"giro a"_s));
    t.link(u"su"_s, t.root());   // a link to the folder itself
    ListOptions o = fileMode({u".e60"_s});
    o.details = true;
    const Listing l = listFolder(t.root(), o);
    QVERIFY(l.ok);
    QCOMPARE(summary(l), u"alla cartella/ su/ al file.e60#0 anello giro a giro b rotto.e60#0"_s);
    QCOMPARE(l.items.at(2).sizeText, u"2 KB"_s);   // the file pointed to
    QCOMPARE(l.items.at(1).sizeText, QString());
    // Entering a link to a folder lists what it points to, under the link's path.
    const Listing in = listFolder(t.path(u"alla cartella"_s), o);
    QVERIFY(in.ok);
    QCOMPARE(in.folder, t.path(u"alla cartella/"_s));
    // The link to the folder itself can be entered again and again: the path only grows.
    const Listing loop = listFolder(t.path(u"su/su/su"_s), o);
    QVERIFY(loop.ok);
    QCOMPARE(summary(loop), summary(l));
}

void tst_JobListing::detailsTexts()
{
    jobtest::Tree t;
    const QString f = t.file(u"Casa.e60"_s, QByteArray(1500, 'x'));
    t.file(u"vuoto.txt"_s, QByteArray());
    t.dir(u"Cartella"_s);
    const std::time_t when = QDateTime(QDate(2023, 12, 31), QTime(22, 59), Qt::UTC).toSecsSinceEpoch();
    struct utimbuf times { when, when };
    QCOMPARE(::utime(jobtest::enc(f).constData(), &times), 0);
    ListOptions o = fileMode({u".e60"_s});
    o.descriptions = {u"Edificio"_s};
    o.details = true;
    const Listing l = listFolder(t.root(), o);
    QCOMPARE(summary(l), u"Cartella/ Casa.e60#0 vuoto.txt"_s);
    QCOMPARE(l.items.at(0).sizeText, QString());
    QCOMPARE(l.items.at(0).typeText, u"Directory"_s);
    QCOMPARE(l.items.at(1).sizeText, u"1 KB"_s);
    QCOMPARE(l.items.at(1).typeText, u"Edificio"_s);
    QCOMPARE(l.items.at(1).dateText, u"31/12/23 23.59"_s);   // local time in Rome
    QCOMPARE(l.items.at(2).sizeText, u"1 KB"_s);
    QCOMPARE(l.items.at(2).typeText, u"File"_s);
    // Without the details view the texts stay empty.
    o.details = false;
    QCOMPARE(listFolder(t.root(), o).items.at(1).sizeText, QString());
}

// The list view reads the kind of an entry from the folder, the details view from the entry:
// both show the same items on a folder with every kind of entry.
void tst_JobListing::listAndDetailsAgree()
{
    jobtest::Tree t;
    for (int i = 0; i < 50; ++i) {
        t.file(u"f%1.e60"_s.arg(i, 2, 10, QLatin1Char('0')));
        t.dir(u"d%1"_s.arg(i));
    }
    t.dir(u"J/"_s);
    t.file(u"J/lavoro.dat"_s);
    t.link(u"L dir"_s, t.path(u"d1"_s));
    t.link(u"L file.e60"_s, t.path(u"f01.e60"_s));
    t.link(u"L broken"_s, t.path(u"none"_s));
    t.fifo(u"coda"_s);
    for (bool folderMode : {false, true}) {
        ListOptions o = fileMode({u".e60"_s, u"lavoro.dat"_s});
        o.folderMode = folderMode;
        const QString brief = summary(listFolder(t.root(), o));
        o.details = true;
        QCOMPARE(summary(listFolder(t.root(), o)), brief);
        QVERIFY(brief.contains(u"L dir/"_s));
    }
}

void tst_JobListing::folderThatCannotBeEntered()
{
    jobtest::Tree t;
    const QString closed = t.dir(u"chiusa"_s);
    t.file(u"chiusa/dentro.e60"_s);
    QCOMPARE(::chmod(jobtest::enc(closed).constData(), 0), 0);
    {
        const jobtest::AsPlainUser nobody;
        const Listing l = listFolder(closed, fileMode({u".e60"_s}));
        QVERIFY(!l.ok);
        QVERIFY(l.items.isEmpty());
        QVERIFY(listFolder(t.root(), fileMode()).ok);
    }
    ::chmod(jobtest::enc(closed).constData(), 0755);
    // Missing folders, files and empty paths cannot be listed either.
    QVERIFY(!listFolder(t.path(u"manca"_s), fileMode()).ok);
    QVERIFY(!listFolder(t.file(u"file.txt"_s), fileMode()).ok);
    QVERIFY(!listFolder(QString(), fileMode()).ok);
    QVERIFY(!listFolder(u"relativa"_s, fileMode()).ok);
}

// A folder that may be entered but not read is shown empty.
void tst_JobListing::folderThatCannotBeRead()
{
    jobtest::Tree t;
    const QString blind = t.dir(u"cieca"_s);
    t.file(u"cieca/dentro.e60"_s);
    QCOMPARE(::chmod(jobtest::enc(blind).constData(), 0111), 0);
    {
        const jobtest::AsPlainUser nobody;
        const Listing l = listFolder(blind, fileMode({u".e60"_s}));
        QVERIFY(l.ok);
        QCOMPARE(l.folder, blind + u'/');
        QVERIFY(l.items.isEmpty());
    }
    ::chmod(jobtest::enc(blind).constData(), 0755);
}

void tst_JobListing::listingKeepsTheCurrentFolder()
{
    jobtest::Tree t;
    t.dir(u"sotto"_s);
    const QString before = QDir::currentPath();
    QVERIFY(listFolder(t.path(u"sotto"_s), fileMode()).ok);
    QVERIFY(listFolder(t.root(), fileMode()).ok);
    QCOMPARE(QDir::currentPath(), before);
}

QTEST_GUILESS_MAIN(tst_JobListing)
#include "tst_joblisting.moc"
