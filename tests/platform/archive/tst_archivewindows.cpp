// The archive library's windows, driven headless through their children: the read-only view of a
// maker's archive, the edit of the user's archive (saved in one transaction; a failed save
// changes nothing), the two-level selection, and the print to a PDF file read back with
// pdftotext.
#include "platform/archive/lxarchive.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs `drive` on the next modal dialog once it is shown (polled, as the window's exec() blocks).
void onModal(std::function<void(QDialog *)> drive)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, drive] {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        timer->stop();
        timer->deleteLater();
        drive(dlg);
    });
    timer->start();
}

QStringList columnTexts(QTableWidget *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << (grid->item(r, col) ? grid->item(r, col)->text() : QString());
    return out;
}

// The user's components as "code:model" lines, read through the library.
QStringList userComponents()
{
    QStringList out;
    if (FiltraTbl(19, 1, 1, "", "CODE") != 0)
        return {u"filter failed"_s};
    LxArcRecord r{};
    for (int m = MuoviRec(19, 1, 1, -10000); m == 0; m = MuoviRec(19, 1, 1, 1)) {
        if (LeggoRec(19, 1, 1, 0, &r) != 0)
            return {u"read failed"_s};
        out << QString::number(r.values[0].number) + u":"_s + QString::fromUtf8(r.values[2].text, r.values[2].length);
    }
    return out;
}

void setCell(QTableWidget *grid, int row, int col, const QString &text)
{
    if (!grid->item(row, col))
        grid->setItem(row, col, new QTableWidgetItem);
    grid->item(row, col)->setText(text);
}

} // namespace

class tst_ArchiveWindows : public QObject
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
        ARCHIVIOTerm();
    }

    void viewIsReadOnlyByGroup()
    {
        QCOMPARE(ApriArchivio(22, 0), 0);
        QStringList firstGroup, secondGroup;
        int groups = 0;
        bool editable = true;
        QString title;
        onModal([&](QDialog *dlg) {
            title = dlg->windowTitle();
            auto *list = dlg->findChild<QListWidget *>(u"gruppi"_s);
            auto *grid = dlg->findChild<QTableWidget *>(u"voci"_s);
            groups = list->count();
            firstGroup = columnTexts(grid, 0);
            editable = grid->editTriggers() != QAbstractItemView::NoEditTriggers || (grid->item(0, 2)->flags() & Qt::ItemIsEditable);
            list->setCurrentRow(1);
            secondGroup = columnTexts(grid, 0);
            dlg->findChild<QPushButton *>(u"chiudi"_s)->click();
        });
        QCOMPARE(Visualizza(nullptr, 22, 0), 0);
        QCOMPARE(title, u"Archivio 22 - Materiali (sola lettura)"_s);
        QCOMPARE(groups, 22);
        QCOMPARE(firstGroup, (QStringList{u"1101"_s, u"1102"_s, u"1103"_s, u"1104"_s}));
        QCOMPARE(secondGroup, (QStringList{u"1201"_s, u"1202"_s, u"1203"_s, u"1204"_s, u"1205"_s}));
        QVERIFY(!editable);
    }

    // Add, change and delete, then save: one transaction that the file shows afterwards.
    void editSavesTheUserArchive()
    {
        QCOMPARE(ApriArchivio(19, 1), 0);
        onModal([](QDialog *dlg) {
            auto *grid = dlg->findChild<QTableWidget *>(u"voci"_s);
            for (const auto &[code, model] : {std::pair{u"901"_s, u"Prova uno"_s}, {u"902"_s, u"Prova due"_s}, {u"903"_s, u"Prova tre"_s}}) {
                dlg->findChild<QPushButton *>(u"nuovo"_s)->click();
                const int r = grid->rowCount() - 1;
                setCell(grid, r, 0, code);
                setCell(grid, r, 1, u"9"_s);
                setCell(grid, r, 2, model);
                setCell(grid, r, 10, u"12.50"_s);
            }
            dlg->findChild<QPushButton *>(u"salva"_s)->click();
        });
        QCOMPARE(Modifica(nullptr, 19), 0);
        QCOMPARE(userComponents(), (QStringList{u"901:Prova uno"_s, u"902:Prova due"_s, u"903:Prova tre"_s}));
        onModal([](QDialog *dlg) {
            auto *grid = dlg->findChild<QTableWidget *>(u"voci"_s);
            setCell(grid, 0, 2, u"Prova uno, cambiata"_s);
            grid->setCurrentCell(1, 0);
            dlg->findChild<QPushButton *>(u"elimina"_s)->click();
            dlg->findChild<QPushButton *>(u"salva"_s)->click();
        });
        QCOMPARE(Modifica(nullptr, 19), 0);
        QCOMPARE(userComponents(), (QStringList{u"901:Prova uno, cambiata"_s, u"903:Prova tre"_s}));
    }

    void failedEditLeavesTheArchive_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("a new item repeats a code") << 0 << u"CODE 950 ripetuto"_s;
        QTest::newRow("text in a numeric field") << 1 << u"PREZZO: «dodici» non è un numero"_s;
        QTest::newRow("an item without code") << 2 << u"CODE: valore mancante"_s;
    }

    // The edit fails after a change, a deletion and a good new item: the message stays in the
    // window, and closing it leaves the user's archive exactly as it was.
    void failedEditLeavesTheArchive()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        QCOMPARE(ApriArchivio(19, 1), 0);
        const QStringList before = userComponents();
        QVERIFY(!before.isEmpty());
        QString shown;
        bool stillOpen = false;
        onModal([&](QDialog *dlg) {
            auto *grid = dlg->findChild<QTableWidget *>(u"voci"_s);
            setCell(grid, 0, 2, u"Cambiata"_s);
            grid->setCurrentCell(grid->rowCount() - 1, 0);
            dlg->findChild<QPushButton *>(u"elimina"_s)->click();
            auto add = [&](const QString &code, const QString &price) {
                dlg->findChild<QPushButton *>(u"nuovo"_s)->click();
                const int r = grid->rowCount() - 1;
                setCell(grid, r, 0, code);
                setCell(grid, r, 2, u"Nuova"_s);
                setCell(grid, r, 10, price);
            };
            add(u"950"_s, u"1"_s);
            if (fault == 0) {
                add(u"950"_s, u"2"_s);
            } else if (fault == 1) {
                add(u"951"_s, u"dodici"_s);
            } else {
                add(QString(), u"1"_s);
            }
            dlg->findChild<QPushButton *>(u"salva"_s)->click();
            shown = dlg->findChild<QLabel *>(u"errore"_s)->text();
            stillOpen = dlg->isVisible();
            dlg->findChild<QPushButton *>(u"chiudi"_s)->click();
        });
        QCOMPARE(Modifica(nullptr, 19), 1);
        QVERIFY2(QString::fromUtf8(ARCHIVIOUltimoErrore()).contains(message), ARCHIVIOUltimoErrore());
        QVERIFY2(shown.contains(message), qPrintable(shown));
        QVERIFY(stillOpen);
        QCOMPARE(userComponents(), before);
        // Closed and opened again: the file holds the same.
        ChiudiArchivi(-1);
        QCOMPARE(ApriArchivio(19, 1), 0);
        QCOMPARE(userComponents(), before);
    }

    void closingWithoutSavingDropsTheChanges()
    {
        QCOMPARE(ApriArchivio(19, 1), 0);
        const QStringList before = userComponents();
        onModal([](QDialog *dlg) {
            dlg->findChild<QPushButton *>(u"nuovo"_s)->click();
            dlg->findChild<QPushButton *>(u"chiudi"_s)->click();
        });
        QCOMPARE(Modifica(nullptr, 19), LXARC_CANCELLED);
        QCOMPARE(userComponents(), before);
    }

    void selection_data()
    {
        QTest::addColumn<int>("precCode");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QByteArray>("whereI");
        QTest::addColumn<QList<int>>("pick");     // rows of the items list to select; empty: cancel
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("the item chosen before is shown")
            << 3401 << false << ""_ba << QList<int>{-1}
            << QStringList{u"34:Generico - Isolanti per pannelli radianti"_s}
            << QStringList{u"3401:3401  EPS 200 sagomato a bugne per pannelli radianti"_s};
        QTest::newRow("several items")
            << 3401 << true << ""_ba << QList<int>{1, 3}
            << QStringList{u"34:Generico - Isolanti per pannelli radianti"_s}
            << QStringList{u"3402:3402  EPS con grafite sagomato a bugne per pannelli radianti"_s,
                           u"3404:3404  EPS a bugne accoppiato a strato fonoisolante"_s};
        QTest::newRow("items filtered") << 0 << false << "@1.19@=1"_ba << QList<int>{0}
                                        << QStringList{u"31:Isolanti espansi e cellulari"_s}
                                        << QStringList{u"3107:3107  Polistirene espanso sinterizzato EPS 80 (15 kg/m³)"_s};
        QTest::newRow("cancelled") << 3401 << false << ""_ba << QList<int>() << QStringList() << QStringList();
    }

    void selection()
    {
        QFETCH(int, precCode);
        QFETCH(bool, multi);
        QFETCH(QByteArray, whereI);
        QFETCH(QList<int>, pick);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, items);
        QCOMPARE(ApriArchivio(22, 0), 0);
        onModal([&](QDialog *dlg) {
            auto *list = dlg->findChild<QListWidget *>(u"voci"_s);
            if (!whereI.isEmpty()) {
                // The group of the only item left.
                auto *g = dlg->findChild<QListWidget *>(u"gruppi"_s);
                for (int r = 0; r < g->count(); ++r)
                    if (g->item(r)->text() == u"Isolanti espansi e cellulari"_s)
                        g->setCurrentRow(r);
            }
            if (pick.isEmpty()) {
                dlg->findChild<QPushButton *>(u"annulla"_s)->click();
                return;
            }
            if (pick.first() >= 0) {
                list->clearSelection();
                for (int r : pick)
                    list->item(r)->setSelected(true);
            }
            dlg->findChild<QPushButton *>(u"seleziona"_s)->click();
        });
        LxArcSelection s{};
        const int rc = SelezioneSQL(nullptr, precCode, 22, 0, multi, &s, "", "", whereI.constData(), "");
        QCOMPARE(rc, pick.isEmpty() ? int(LXARC_CANCELLED) : 0);
        QStringList gotGroups, gotItems;
        for (int i = 0; i < s.groupCount; ++i)
            gotGroups << QString::number(s.groupData[i]) + u":"_s + QString::fromUtf8(s.groupCaptions[i]);
        for (int i = 0; i < s.itemCount; ++i)
            gotItems << QString::number(s.itemData[i]) + u":"_s + QString::fromUtf8(s.itemCaptions[i]);
        QCOMPARE(gotGroups, groups);
        QCOMPARE(gotItems, items);
    }

    // The user's archive edited above has items but no groups: every item is listed.
    void selectionWithoutGroups()
    {
        QCOMPARE(ApriArchivio(19, 1), 0);
        QStringList shown;
        onModal([&](QDialog *dlg) {
            auto *list = dlg->findChild<QListWidget *>(u"voci"_s);
            for (int r = 0; r < list->count(); ++r)
                shown << list->item(r)->text();
            if (list->count() < 2) {
                dlg->findChild<QPushButton *>(u"annulla"_s)->click();
                return;
            }
            list->item(1)->setSelected(true);
            dlg->findChild<QPushButton *>(u"seleziona"_s)->click();
        });
        LxArcSelection s{};
        QCOMPARE(SelezioneSQL(nullptr, 0, 19, 1, 0, &s, "", "", "", "CODE DESC"), 0);
        QCOMPARE(shown, (QStringList{u"903  Prova tre"_s, u"901  Prova uno, cambiata"_s}));
        QCOMPARE(s.groupCount, 0);
        QCOMPARE(s.itemCount, 1);
        QCOMPARE(s.itemData[0], 901.0);
    }

    void selectionRefusesBadTexts()
    {
        QCOMPARE(ApriArchivio(22, 0), 0);
        LxArcSelection s{};
        QCOMPARE(SelezioneSQL(nullptr, 0, 22, 0, 0, &s, "", "NOMEMARCA; DROP", "", ""), 1);
        QVERIFY(QString::fromUtf8(ARCHIVIOUltimoErrore()).contains(u"ordinamento non valido"_s));
        QCOMPARE(SelezioneSQL(nullptr, 0, 22, 0, 0, &s, "", "", "@0.0@=1", ""), 1);
        QVERIFY(QString::fromUtf8(ARCHIVIOUltimoErrore()).contains(u"non è della tabella 1"_s));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Printing to a PDF file: what a reader of the file sees.
    void printToPdf()
    {
        QVERIFY2(QFileInfo(QStringLiteral(PDFTOTEXT)).isExecutable(), "pdftotext (poppler-utils) is needed");
        QTemporaryDir out;
        const QString pdf = out.filePath(u"archivi.pdf"_s);
        QString dialogTitle;
        onModal([&](QDialog *dlg) {
            auto *print = qobject_cast<QPrintDialog *>(dlg);
            QVERIFY(print);
            dialogTitle = dlg->windowTitle();
            print->printer()->setOutputFileName(pdf);
            dlg->done(QDialog::Accepted);
        });
        const int list[] = {22, 21, 0};
        QCOMPARE(StampaDBArchEx(nullptr, "Stampa Archivi Quelvara", 0, 0, list, 3), 0);
        QCOMPARE(dialogTitle, u"Stampa Archivi Quelvara"_s);
        QProcess p;
        p.start(QStringLiteral(PDFTOTEXT), {u"-layout"_s, pdf, u"-"_s});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        for (const QString &expected : {u"Stampa Archivi Quelvara"_s, u"Archivio 22 - Materiali"_s, u"Mattoni pieni e semipieni"_s,
                                        u"1101 Mattone pieno in laterizio (1800 kg/m³)"_s,
                                        u"3107 Polistirene espanso sinterizzato EPS 80 (15 kg/m³)"_s,
                                        u"Archivio 21 - Pannelli"_s, u"Fornitore B - Sistemi a secco e ribassati"_s,
                                        u"305 Binario portatubo senza isolante"_s, u"Archivio 0 - Ditte"_s, u"Fornitore C"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" not in: "_s + text.left(3000)));
        // The archives the print opened are closed again.
        QCOMPARE(FiltraTbl(22, 1, 0, "", ""), 1);
    }

    void printCancelledOrRefused()
    {
        QTemporaryDir out;
        onModal([](QDialog *dlg) { dlg->reject(); });
        const int list[] = {22};
        QCOMPARE(StampaDBArchEx(nullptr, "Stampa Archivi Utente", 1, 0, list, 1), int(LXARC_CANCELLED));
        const int missing[] = {22, 5};
        QCOMPARE(StampaDBArchEx(nullptr, "Stampa", 0, 0, missing, 2), 1);
        QVERIFY(QString::fromUtf8(ARCHIVIOUltimoErrore()).contains(u"non presente nel catalogo"_s));
        // The opening of 22 made for the failed print is undone.
        QCOMPARE(FiltraTbl(22, 1, 0, "", ""), 1);
    }
};

QTEST_MAIN(tst_ArchiveWindows)
#include "tst_archivewindows.moc"
