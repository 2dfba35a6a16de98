// The archive library's C entry points over the archives built from data/catalogue: counted
// start and opening, the catalogue's archives and the missing ones, key filters and order texts
// (values as data, refused texts leave no record), reading records as stored, the user's archive
// created on first use.
#include "platform/archive/lxarchive.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

QString lastError()
{
    return QString::fromUtf8(ARCHIVIOUltimoErrore());
}

// The value of field number `field` in a record, as text ("<null>" for no value).
QString fieldText(const LxArcRecord &r, int field)
{
    for (int i = 0; i < r.count; ++i) {
        if (r.fields[i] != field)
            continue;
        const LxArcValue &v = r.values[i];
        if (v.kind == LXARC_NULL)
            return u"<null>"_s;
        if (v.kind == LXARC_NUMBER)
            return QString::number(v.number, 'g', 15);
        return QString::fromUtf8(v.text, v.length);
    }
    return u"<absent>"_s;
}

// Every record of a table under a filter and order: field `field` of each, in order.
QStringList walk(int archive, int table, int type, const char *filter, const char *order, int field, int *rc = nullptr)
{
    QStringList out;
    const int f = FiltraTbl(archive, table, type, filter, order);
    if (rc)
        *rc = f;
    if (f != 0)
        return out;
    LxArcRecord r{};
    for (int m = MuoviRec(archive, table, type, -10000); m == 0; m = MuoviRec(archive, table, type, 1)) {
        if (LeggoRec(archive, table, type, 0, &r) != 0)
            out << u"<read failed>"_s;
        else
            out << fieldText(r, field);
    }
    return out;
}

} // namespace

class tst_LxArchive : public QObject
{
    Q_OBJECT

    QTemporaryDir m_user;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_user.isValid());
        qputenv("LX_ARCHIVE_DIR", m_user.path().toUtf8());
    }

    void init()
    {
        QCOMPARE(ARCHIVIOInit(), 0);
    }

    void cleanup()
    {
        ChiudiArchivi(-1);
        while (ARCHIVIOTerm() == 0) {
        }
    }

    void callsBeforeStartFail()
    {
        QCOMPARE(ARCHIVIOTerm(), 0);
        QCOMPARE(ApriArchivio(22, 0), 1);
        QVERIFY2(lastError().contains(u"non avviata"_s), qPrintable(lastError()));
        QCOMPARE(ChiudiArchivi(-1), 1);
        LxArcRecord r{};
        QCOMPARE(LeggoRec(22, 1, 0, 0, &r), 1);
        QCOMPARE(ARCHIVIOTerm(), 1);
    }

    void openArchive_data()
    {
        QTest::addColumn<int>("archive");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("reason");
        QTest::newRow("makers") << 0 << 0 << 0 << QString();
        QTest::newRow("components") << 19 << 0 << 0 << QString();
        QTest::newRow("panels") << 21 << 0 << 0 << QString();
        QTest::newRow("materials") << 22 << 0 << 0 << QString();
        QTest::newRow("user materials") << 22 << 1 << 0 << QString();
        QTest::newRow("named but not in the catalogue") << 4 << 0 << 1 << u"non presente nel catalogo"_s;
        QTest::newRow("user of one not in the catalogue") << 17 << 1 << 1 << u"non presente nel catalogo"_s;
        QTest::newRow("unknown number") << 28 << 0 << 1 << u"sconosciuto"_s;
        QTest::newRow("negative number") << -1 << 0 << 1 << u"sconosciuto"_s;
        QTest::newRow("unknown type") << 22 << 2 << 1 << u"tipo di archivio 2"_s;
    }

    void openArchive()
    {
        QFETCH(int, archive);
        QFETCH(int, type);
        QFETCH(int, expected);
        QFETCH(QString, reason);
        QCOMPARE(ApriArchivio(archive, type), expected);
        QVERIFY2(lastError().contains(reason), qPrintable(lastError()));
        if (expected == 0)
            QCOMPARE(ChiudiArchivio(archive, type), 0);
    }

    void openingIsCounted()
    {
        QCOMPARE(ApriArchivio(22, 0), 0);
        QCOMPARE(ApriArchivio(22, 0), 0);
        QCOMPARE(ChiudiArchivio(22, 0), 0);
        QCOMPARE(FiltraTbl(22, 1, 0, "", ""), 0);   // one opening is still in force
        QCOMPARE(ChiudiArchivio(22, 0), 0);
        QCOMPARE(FiltraTbl(22, 1, 0, "", ""), 1);
        QVERIFY2(lastError().contains(u"non aperto"_s), qPrintable(lastError()));
        QCOMPARE(ChiudiArchivio(22, 0), 1);
    }

    void startIsCounted()
    {
        QCOMPARE(ARCHIVIOInit(), 0);          // a second user
        QCOMPARE(ApriArchivio(21, 0), 0);
        QCOMPARE(ARCHIVIOTerm(), 0);          // the second user ends
        QCOMPARE(FiltraTbl(21, 1, 0, "", ""), 0);
        QCOMPARE(ARCHIVIOTerm(), 0);          // the last one ends: everything closes
        QCOMPARE(ARCHIVIOInit(), 0);
        QCOMPARE(FiltraTbl(21, 1, 0, "", ""), 1);
    }

    void closeAllOfOneType()
    {
        QCOMPARE(ApriArchivio(22, 0), 0);
        QCOMPARE(ApriArchivio(22, 1), 0);
        QCOMPARE(ChiudiArchivi(1), 0);
        QCOMPARE(FiltraTbl(22, 1, 1, "", ""), 1);
        QCOMPARE(FiltraTbl(22, 1, 0, "", ""), 0);
        QCOMPARE(ChiudiArchivi(5), 1);
    }

    void filterAndOrder_data()
    {
        QTest::addColumn<int>("archive");
        QTest::addColumn<int>("table");
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("key of a numeric field") << 22 << 1 << "@1.0@=1203"_ba << ""_ba << 0 << QStringList{u"1203"_s};
        QTest::newRow("key matching several, file order") << 21 << 1 << "@1.14@=3"_ba << ""_ba << 0
                                                          << QStringList{u"301"_s, u"302"_s, u"303"_s, u"304"_s, u"305"_s};
        QTest::newRow("key with descending order") << 21 << 1 << "@1.14@=3"_ba << "CODE DESC"_ba << 0
                                                   << QStringList{u"305"_s, u"304"_s, u"303"_s, u"302"_s, u"301"_s};
        QTest::newRow("two order terms, any case") << 21 << 1 << "@1.14@=2"_ba << "bugne asc, code desc"_ba << 0
                                                   << QStringList{u"202"_s, u"203"_s, u"201"_s};
        QTest::newRow("number written with decimals") << 22 << 1 << "@1.0@=1203.0"_ba << ""_ba << 0 << QStringList{u"1203"_s};
        QTest::newRow("no match") << 22 << 1 << "@1.0@=1299"_ba << ""_ba << 0 << QStringList();
        QTest::newRow("text field key") << 19 << 1 << "@1.3@=DN 25"_ba << ""_ba << 0 << QStringList{u"102"_s};
        QTest::newRow("text key is data, not a condition") << 19 << 1 << "@1.3@=x' OR '1'='1"_ba << ""_ba << 0 << QStringList();
        QTest::newRow("empty filter, order by text without case")
            << 0 << 0 << ""_ba << "NOME"_ba << 0 << QStringList{u"0"_s, u"2"_s, u"3"_s, u"4"_s, u"1"_s};
        QTest::newRow("groups table of an archive") << 22 << 0 << "@0.-2@=3"_ba << ""_ba << 0
                                                    << QStringList{u"31"_s, u"32"_s, u"33"_s, u"34"_s};
        QTest::newRow("images table") << 22 << 3 << "@3.1@=3"_ba << "DESCR"_ba << 2
                                      << QStringList{u"Isolante fibroso"_s, u"Isolante sintetico"_s};
        QTest::newRow("panel pipes of a panel") << 21 << 2 << "@2.2@=101"_ba << ""_ba << 0 << QStringList{u"1601"_s, u"1701"_s};
        QTest::newRow("panel rolls") << 21 << 3 << "@3.2@=2"_ba << "LUNGHEZZA DESC"_ba << 1 << QStringList{u"400"_s, u"200"_s};
        QTest::newRow("component types") << 19 << 2 << "@2.3@=1"_ba << ""_ba << 2
                                         << QStringList{u"Dispositivi di sicurezza"_s, u"Dispositivi di espansione"_s};
    }

    void filterAndOrder()
    {
        QFETCH(int, archive);
        QFETCH(int, table);
        QFETCH(QByteArray, filter);
        QFETCH(QByteArray, order);
        QFETCH(int, field);
        QFETCH(QStringList, expected);
        QCOMPARE(ApriArchivio(archive, 0), 0);
        int rc = -1;
        QCOMPARE(walk(archive, table, 0, filter.constData(), order.constData(), field, &rc), expected);
        QCOMPARE(rc, 0);
    }

    void refusedTexts_data()
    {
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("reason");
        QTest::newRow("filter of another table") << "@0.0@=11"_ba << ""_ba << u"non è della tabella 1"_s;
        QTest::newRow("unknown field number") << "@1.55@=1"_ba << ""_ba << u"il campo 55"_s;
        QTest::newRow("text for a numeric field") << "@1.0@=12a"_ba << ""_ba << u"non è un numero"_s;
        QTest::newRow("comma decimal for a numeric field") << "@1.3@=0,58"_ba << ""_ba << u"non è un numero"_s;
        QTest::newRow("SQL as a filter") << "CODE=1203"_ba << ""_ba << u"filtro non valido"_s;
        QTest::newRow("operator other than =") << "@1.0@>1203"_ba << ""_ba << u"filtro non valido"_s;
        QTest::newRow("unknown order field") << ""_ba << "PREZZO"_ba << u"PREZZO"_s;
        QTest::newRow("order direction misspelt") << ""_ba << "DESCR DOWN"_ba << u"ordinamento non valido"_s;
        QTest::newRow("statement in the order") << ""_ba << "DESCR; DELETE FROM Ti"_ba << u"ordinamento non valido"_s;
        QTest::newRow("expression in the order") << ""_ba << "CONDUTT*2"_ba << u"ordinamento non valido"_s;
        QTest::newRow("empty order term") << ""_ba << "DESCR,"_ba << u"ordinamento non valido"_s;
        QTest::newRow("quoted name") << ""_ba << "\"DESCR\""_ba << u"ordinamento non valido"_s;
    }

    // A refused text is an error and leaves the table without a record: nothing of the filter
    // before can be read as if it were the answer.
    void refusedTexts()
    {
        QFETCH(QByteArray, filter);
        QFETCH(QByteArray, order);
        QFETCH(QString, reason);
        QCOMPARE(ApriArchivio(22, 0), 0);
        QCOMPARE(FiltraTbl(22, 1, 0, "@1.0@=1101", ""), 0);
        LxArcRecord r{};
        QCOMPARE(LeggoRec(22, 1, 0, -1, &r), 0);
        QCOMPARE(FiltraTbl(22, 1, 0, filter.constData(), order.constData()), 1);
        QVERIFY2(lastError().contains(reason), qPrintable(lastError()));
        QCOMPARE(LeggoRec(22, 1, 0, -1, &r), 1);
        QCOMPARE(r.count, 0);
        QCOMPARE(MuoviRec(22, 1, 0, -10000), 1);
    }

    void recordAsStored()
    {
        QCOMPARE(ApriArchivio(22, 0), 0);
        QCOMPARE(FiltraTbl(22, 1, 0, "@1.0@=3107", ""), 0);
        LxArcRecord r{};
        QCOMPARE(LeggoRec(22, 1, 0, -1, &r), 0);
        QCOMPARE(r.count, 22);                          // every field of the items table
        QCOMPARE(r.fields[0], 0);
        QCOMPARE(r.fields[21], 21);
        QCOMPARE(fieldText(r, 2), u"Polistirene espanso sinterizzato EPS 80 (15 kg/m³)   "_s);   // blanks kept
        QCOMPARE(fieldText(r, 3), u"0.041"_s);
        QCOMPARE(fieldText(r, 18), u"immagini/materiali/3107.png"_s);
        QCOMPARE(fieldText(r, 19), u"1"_s);             // out of production
        QCOMPARE(fieldText(r, 13), u"<null>"_s);        // CODICEUNI not given
        // The computed (negative) fields of a groups table.
        QCOMPARE(FiltraTbl(22, 0, 0, "@0.0@=34", ""), 0);
        QCOMPARE(LeggoRec(22, 0, 0, 0, &r), 0);
        QCOMPARE(fieldText(r, -2), u"3"_s);
        QCOMPARE(fieldText(r, -1), u"1"_s);
        QCOMPARE(fieldText(r, 1), u"Generico"_s);
    }

    void stepsAndModes_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("expected");
        QTest::newRow("next") << 1 << 0 << 0;
        QTest::newRow("back to first") << -10000 << -1 << 0;
        QTest::newRow("other step") << 2 << 0 << 1;
        QTest::newRow("backwards step") << -1 << 0 << 1;
        QTest::newRow("other mode") << 1 << 3 << 1;
    }

    void stepsAndModes()
    {
        QFETCH(int, step);
        QFETCH(int, mode);
        QFETCH(int, expected);
        QCOMPARE(ApriArchivio(21, 0), 0);
        QCOMPARE(FiltraTbl(21, 1, 0, "", ""), 0);
        LxArcRecord r{};
        const int moved = MuoviRec(21, 1, 0, step);
        const int read = moved == 0 ? LeggoRec(21, 1, 0, mode, &r) : moved;
        QCOMPARE(read, expected);
    }

    void walkEndsAfterLastRecord()
    {
        QCOMPARE(ApriArchivio(21, 0), 0);
        QCOMPARE(walk(21, 1, 0, "", "", 0).size(), 10);
        QCOMPARE(MuoviRec(21, 1, 0, 1), 1);   // past the end stays there
        LxArcRecord r{};
        QCOMPARE(LeggoRec(21, 1, 0, 0, &r), 1);
        QCOMPARE(MuoviRec(21, 1, 0, -10000), 0);
        QCOMPARE(LeggoRec(21, 1, 0, 0, &r), 0);
        QCOMPARE(fieldText(r, 0), u"101"_s);
    }

    void userArchiveCreatedEmptyOnFirstUse()
    {
        const QString file = QDir(m_user.path()).filePath(u"compl46.sqlite"_s);
        QFile::remove(file);
        QCOMPARE(ApriArchivio(19, 1), 0);
        QVERIFY(QFile::exists(file));
        QCOMPARE(walk(19, 1, 1, "", "", 0), QStringList());
        QCOMPARE(walk(19, 0, 1, "", "", 0), QStringList());
        // Same tables and fields as the maker's: a filter on a maker's field is accepted.
        QCOMPARE(FiltraTbl(19, 1, 1, "@1.3@=DN 20", "MODELLO"), 0);
    }

    // Without LX_ARCHIVE_DIR the user's archives live in $XDG_DATA_HOME/Lx.
    void userFolderFollowsXdgDataHome()
    {
        QTemporaryDir data;
        qunsetenv("LX_ARCHIVE_DIR");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        const int rc = ApriArchivio(21, 1);
        qputenv("LX_ARCHIVE_DIR", m_user.path().toUtf8());
        QCOMPARE(rc, 0);
        QVERIFY(QFile::exists(data.filePath(u"Lx/pannelli.sqlite"_s)));
        QVERIFY(!QFile::exists(QDir(m_user.path()).filePath(u"pannelli.sqlite"_s)));
    }

    // A record that disappears between the filter and the read is a failed read.
    void recordGoneBeforeRead()
    {
        QCOMPARE(ApriArchivio(22, 1), 0);
        const QString file = QDir(m_user.path()).filePath(u"materiali.sqlite"_s);
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "INSERT INTO Ti (CODE, PAGE, DESCR) VALUES (9101, 91, 'Prova')", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(FiltraTbl(22, 1, 1, "@1.0@=9101", ""), 0);
        QCOMPARE(sqlite3_exec(db, "DELETE FROM Ti WHERE CODE = 9101", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        LxArcRecord r{};
        QCOMPARE(LeggoRec(22, 1, 1, -1, &r), 1);
        QVERIFY2(lastError().contains(u"non è più"_s), qPrintable(lastError()));
    }

    void userFileInTheUserFolder()
    {
        QCOMPARE(ApriArchivio(22, 0), 0);
        QCOMPARE(ApriArchivio(22, 1), 0);
        // The user's file is created beside nothing of the vendor folder.
        QVERIFY(QFile::exists(QDir(m_user.path()).filePath(u"materiali.sqlite"_s)));
        QCOMPARE(QString::fromUtf8(ARCHIVIONomeFile(22)), u"materiali"_s);
        QVERIFY(ARCHIVIONomeFile(28) == nullptr);
    }

    void windowsNeedAnApplication()
    {
        QCOMPARE(ApriArchivio(22, 0), 0);
        LxArcSelection s{};
        QCOMPARE(SelezioneSQL(nullptr, 0, 22, 0, 0, &s, "", "", "", ""), 1);
        QVERIFY2(lastError().contains(u"QApplication"_s), qPrintable(lastError()));
        QCOMPARE(Visualizza(nullptr, 22, 0), 1);
        const int list[] = {22};
        QCOMPARE(StampaDBArchEx(nullptr, "Stampa", 0, 0, list, 1), 1);
        QCOMPARE(StampaDBArchEx(nullptr, "Stampa", 0, 0, list, 0), 1);
        QVERIFY2(lastError().contains(u"nessun archivio"_s), qPrintable(lastError()));
        QCOMPARE(Modifica(nullptr, 22), 1);   // the user's archive is not open
        QVERIFY2(lastError().contains(u"non aperto"_s), qPrintable(lastError()));
    }
};

QTEST_GUILESS_MAIN(tst_LxArchive)
#include "tst_lxarchive.moc"
