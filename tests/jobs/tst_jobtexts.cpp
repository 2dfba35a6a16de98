// The job browser's language tables: every table's texts by number, the French table in
// French, unknown offsets read Italian, the numbered copy name, the menu texts.
#include "jobs/jobtexts.h"

#include <QTest>

using namespace LxJobsLib;
using namespace Qt::StringLiterals;

class tst_JobTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void text_data();
    void text();
    void everyTableIsComplete();
    void frenchTableIsFrench();
    void copyNumberedName_data();
    void copyNumberedName();
    void menuTexts();
};

void tst_JobTexts::text_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");
    QTest::newRow("italian label") << 0 << int(TxtSearchIn) << u"Cerca in:"_s;
    QTest::newRow("italian overwrite question keeps its line break") << 0 << int(TxtOverwriteQuestion)
        << u"Un file con lo stesso nome esiste già nella directory selezionata.\nSovrascriverlo ?"_s;
    QTest::newRow("italian copy pattern") << 0 << int(TxtCopyNOf) << u"Copia (%d) di %s"_s;
    QTest::newRow("english size column") << 1000 << int(TxtColumnSize) << u"Dimension"_s;
    QTest::newRow("english extension question as written") << 1000 << int(TxtExtensionQuestion)
        << u"The extension assigned to the file is different from the default one\nReplace it with de default extension ?"_s;
    QTest::newRow("french search label") << 2000 << int(TxtSearchIn) << u"Recherche in:"_s;
    QTest::newRow("french overwrite question") << 2000 << int(TxtOverwriteQuestion)
        << u"Un fichier avec le même nom existe déjà dans l'annuaire choisi.\nVoulez-vous le recouvrir?"_s;
    QTest::newRow("french copy of") << 2000 << int(TxtCopyOf) << u"Copie de "_s;
    QTest::newRow("german slot first text") << 3000 << int(TxtSearchIn) << u"Search in:(de)"_s;
    QTest::newRow("german slot fourth text") << 3000 << int(TxtFileType) << u"File type:"_s;
    QTest::newRow("german slot rest is english") << 3000 << int(TxtDeleteQuestion) << u"Do you want to delete selected project ?"_s;
    QTest::newRow("spanish slot first text") << 4000 << int(TxtSearchIn) << u"Search in:(sp)"_s;
    QTest::newRow("spanish slot fourth text") << 4000 << int(TxtFileType) << u"File type:"_s;
    QTest::newRow("unknown offset reads italian") << 5000 << int(TxtPath) << u"Percorso:"_s;
    QTest::newRow("negative offset reads italian") << -1000 << int(TxtAllFiles) << u"Tutti i files (*.*)"_s;
    QTest::newRow("offset between tables reads italian") << 1500 << int(TxtWarning) << u"Attenzione"_s;
    QTest::newRow("number below the table is empty") << 0 << 999 << QString();
    QTest::newRow("number above the table is empty") << 1000 << 1021 << QString();
}

void tst_JobTexts::text()
{
    QFETCH(int, offset);
    QFETCH(int, id);
    QFETCH(QString, expected);
    QCOMPARE(jobText(offset, id), expected);
}

void tst_JobTexts::everyTableIsComplete()
{
    for (int offset : {0, 1000, 2000, 3000, 4000}) {
        QVERIFY(hasLanguage(offset));
        for (int id = TxtSearchIn; id <= TxtDeleteFailed; ++id)
            QVERIFY2(!jobText(offset, id).isEmpty(), qPrintable(u"%1 + %2"_s.arg(offset).arg(id)));
    }
    QVERIFY(!hasLanguage(5000));
    QVERIFY(!hasLanguage(1));
}

// No text of the French table is the English one, apart from words the two languages share.
void tst_JobTexts::frenchTableIsFrench()
{
    const QList<int> shared = {TxtColumnSize, TxtColumnType};
    for (int id = TxtSearchIn; id <= TxtDeleteFailed; ++id) {
        if (shared.contains(id))
            continue;
        QVERIFY2(jobText(2000, id) != jobText(1000, id), qPrintable(jobText(2000, id)));
    }
    QCOMPARE(jobText(2000, TxtDriveNotReady), u"Le lecteur sélectionné n'est pas prêt."_s);
    QCOMPARE(jobText(2000, TxtFileMissing), u"Le fichier sélectionné n'existe pas"_s);
    QVERIFY(jobText(2000, TxtExtensionQuestion).contains(u"extension par défaut"_s));
}

void tst_JobTexts::copyNumberedName_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("italian") << 0 << 2 << u"Casa.e60"_s << u"Copia (2) di Casa.e60"_s;
    QTest::newRow("english") << 1000 << 13 << u"Casa.e60"_s << u"Copy (13) of Casa.e60"_s;
    QTest::newRow("french") << 2000 << 3 << u"Maison"_s << u"Copie (3) de Maison"_s;
    QTest::newRow("percent signs in the name stay") << 0 << 2 << u"100%d %s.e60"_s << u"Copia (2) di 100%d %s.e60"_s;
}

void tst_JobTexts::copyNumberedName()
{
    QFETCH(int, offset);
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(LxJobsLib::copyNumberedName(offset, number, name), expected);
}

void tst_JobTexts::menuTexts()
{
    const QStringList italian = {u"&Elimina..."_s, u"&Copia"_s, u"&Incolla"_s};
    for (int offset : {0, 1000, 2000, 3000, 4000, 12345})
        QCOMPARE(LxJobsLib::menuTexts(offset), italian);
}

QTEST_GUILESS_MAIN(tst_JobTexts)
#include "tst_jobtexts.moc"
