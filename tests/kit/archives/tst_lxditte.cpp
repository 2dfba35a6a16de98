// LxDitte against the archive library and the archives built from data/catalogue: reading by
// key and loading tables, arcGet, the failure pattern with its fixed texts, counted start and
// openings shared by several users, checked filters and reads, and an absent library. Single
// entry points are replaced (through the loader's seam) only to make the library answer a
// failure on demand or to stand in for a window.
#include "kit/archives/lxditte.h"
#include "kit/archives/lxditte_p.h"
#include "kit/library/lxctrl.h"

#include "platform/core/locale.h"
#include "platform/host/eventlog.h"
#include "platform/host/messages.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace LxKit;
using namespace Qt::StringLiterals;
using lx::Variant;

namespace {

using archives::ArchiveApi;

Variant intList(std::initializer_list<int> values, int lower = 0)
{
    std::vector<Variant> cells;
    for (int v : values)
        cells.emplace_back(static_cast<std::int16_t>(v));
    return Variant(lx::Array(lx::vbVariant, {{lower, lower + int(values.size()) - 1}}, std::move(cells)));
}

// A two-dimensional result as rows of texts ("<null>" for Null), record by record.
QList<QStringList> table(const Variant &v)
{
    QList<QStringList> out;
    const lx::Array *a = v.arrayValue();
    if (!a || a->dimensions() != 2)
        return out;
    for (int r = a->lbound(2); r <= a->ubound(2); ++r) {
        QStringList row;
        for (int c = a->lbound(1); c <= a->ubound(1); ++c) {
            const Variant &cell = a->at({c, r});
            row << (cell.isNull() ? u"<null>"_s : cell.toString());
        }
        out << row;
    }
    return out;
}

// Entry points that fail on demand, over the real library's.
struct Faulty
{
    static inline const ArchiveApi *real = nullptr;
    static inline int readsBeforeFailure = -1;   // -1: never
    static inline int closeResult = 0;           // non-zero: every close answers it
    static inline int views = 0;
    static inline QList<int> printed;
    static inline QString printTitle;
    static inline int printType = -1;

    static int read(int a, int t, int u, int m, LxArcRecord *r)
    {
        if (readsBeforeFailure == 0)
            return 1;
        if (readsBeforeFailure > 0)
            --readsBeforeFailure;
        return real->read(a, t, u, m, r);
    }
    static int close(int a, int u)
    {
        const int rc = real->close(a, u);
        return closeResult ? closeResult : rc;
    }
    static int view(void *, int, int)
    {
        ++views;
        return 0;
    }
    static int edit(void *, int)
    {
        ++views;
        return 0;
    }
    static int print(void *, const char *title, int type, int, const int *list, int count)
    {
        printed = QList<int>(list, list + count);
        printTitle = QString::fromUtf8(title);
        printType = type;
        return 2;
    }

    static ArchiveApi make()
    {
        real = archives::archiveApi(nullptr);
        ArchiveApi a = *real;
        a.read = &read;
        a.close = &close;
        a.view = &view;
        a.edit = &edit;
        a.print = &print;
        readsBeforeFailure = -1;
        closeResult = 0;
        views = 0;
        printed.clear();
        printTitle.clear();
        printType = -1;
        return a;
    }
};

} // namespace

class tst_LxDitte : public QObject
{
    Q_OBJECT

    QTemporaryDir m_user;
    lx::host::ScriptedMessageService m_boxes;
    lx::host::MemoryEventLog m_log;
    ArchiveApi m_faulty;

    QStringList boxTexts() const
    {
        QStringList out;
        for (const auto &r : m_boxes.records())
            out << r.request.text;
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_user.isValid());
        qputenv("LX_ARCHIVE_DIR", m_user.path().toUtf8());
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        lx::host::setMessageService(&m_boxes);
        lx::host::setEventLog(&m_log);
        LxCtrl().setMsgTitle(u"Archivi"_s);
    }

    void cleanupTestCase()
    {
        lx::host::setMessageService(nullptr);
        lx::host::setEventLog(nullptr);
    }

    void init()
    {
        m_boxes.clear();
        m_log.clear();
        archives::setArchiveApi(nullptr);
    }

    void cleanup()
    {
        archives::setArchiveApi(nullptr);
        QCOMPARE(archives::archiveUsers(), 0);
    }

    // The library is loaded on first use; when it cannot be, every member fails with a box and
    // a false or empty result. (Runs before any use that loads the library: once loaded, it stays.)
    void absentLibrary_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such file") << u"/nonexistent/libLxArchive.so"_s << u"/nonexistent/libLxArchive.so"_s;
        QTest::newRow("a library without the entry points") << u"libsqlite3.so.0"_s << u"manca la funzione ARCHIVIOInit"_s;
    }

    void absentLibrary()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        qputenv("LX_ARCHIVE_LIB", path.toUtf8());
        {
            LxDitte ditte;
            QVERIFY(!ditte.arcOpen());
            QVERIFY(!ditte.arcOpenSingle(arcMateriali));
            Variant cols = intList({arcMatTiCODE});
            QVERIFY(ditte.arcLoad(arcMateriali, arcMaterTi, arcLX, arcMatTiCODE, {}, {}, cols).isEmpty());
            Variant caption, data;
            QCOMPARE(ditte.arcRecKey(arcMateriali, arcMaterTi, arcLX, arcMatTiCODE, 1101, caption, data).toLong(), 1);
            ditte.arcShow(nullptr, arcMateriali);
            Variant list = intList({arcMateriali});
            QCOMPARE(ditte.arcFormPrint(nullptr, true, list), 1);
            QVERIFY(ditte.arcClose());   // nothing of its own to close
        }
        qunsetenv("LX_ARCHIVE_LIB");
        QCOMPARE(m_boxes.records().size(), 6);
        for (const auto &r : m_boxes.records()) {
            QVERIFY2(r.request.text.startsWith(u"Libreria Archivi Ditte non disponibile: "_s + path), qPrintable(r.request.text));
            QCOMPARE(r.request.icon, lx::host::Icon::Critical);
            QCOMPARE(r.request.title, u"Archivi"_s);
        }
        QVERIFY(!m_log.entries().isEmpty());
        QVERIFY2(m_log.entries().first().text.contains(reason), qPrintable(m_log.entries().first().text));
    }

    // After failed loadings, the library is loaded by the first use that finds it.
    void libraryLoadedOnceThere()
    {
        LxDitte ditte;
        QVERIFY(ditte.arcOpen());
        QVERIFY(ditte.arcClose());
        QCOMPARE(boxTexts(), QStringList());
    }

    void arcLoad_data()
    {
        QTest::addColumn<int>("archive");
        QTest::addColumn<int>("tableNo");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keyValue");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<QStringList>>("expected");
        QTest::newRow("key value filters the records")
            << int(arcMateriali) << int(arcMaterTi) << int(arcMatTiPAGE) << u"34"_s << u"CODE DESC"_s
            << QList<int>{arcMatTiCODE, arcMatTiSPESSORESTD}
            << QList<QStringList>{{u"3405"_s, u"0"_s}, {u"3404"_s, u"0"_s}, {u"3403"_s, u"0"_s}, {u"3402"_s, u"0"_s}, {u"3401"_s, u"0"_s}};
        QTest::newRow("empty key value: every record in the order")
            << int(arcPannelli) << int(arcPannTg) << int(arcPannTgCODE) << QString() << u"NOMEMARCA DESC"_s
            << QList<int>{arcPannTgNOMEMARCA, arcPannTgIDMARCA}
            << QList<QStringList>{{u"Generico"_s, u"1"_s}, {u"Fornitore B"_s, u"3"_s}, {u"Fornitore A"_s, u"2"_s}};
        QTest::newRow("padded texts come back trimmed, Null stays Null")
            << int(arcMateriali) << int(arcMaterTi) << int(arcMatTiCODE) << u"3107"_s << QString()
            << QList<int>{arcMatTiDESCR, arcMatTiFUORIPRODUZ, arcMatTiIMGPATH, arcMatTiCODICEUNI}
            << QList<QStringList>{{u"Polistirene espanso sinterizzato EPS 80 (15 kg/m³)"_s, u"1"_s, u"immagini/materiali/3107.png"_s, u"<null>"_s}};
        QTest::newRow("computed field of a groups table")
            << int(arcMateriali) << int(arcMaterTg) << int(arcMatTgIDFAMIGLIA) << u"8"_s << u"DESCRIZ"_s
            << QList<int>{arcMatTgCODE, arcMatTgIDFAMIGLIA}
            << QList<QStringList>{{u"82"_s, u"8"_s}, {u"81"_s, u"8"_s}, {u"83"_s, u"8"_s}};
        QTest::newRow("panel pipes") << int(arcPannelli) << int(arcPannTTb) << int(arcPannTTbCODARCH) << u"102"_s << u"CODTUBO"_s
                                     << QList<int>{arcPannTTbCODTUBO, arcPannTTbROTOLI}
                                     << QList<QStringList>{{u"1601"_s, u"1"_s}, {u"1701"_s, u"1"_s}};
        QTest::newRow("material images") << int(arcMateriali) << int(arcMaterTImg) << int(arcMatTImgCLASS) << u"1"_s << QString()
                                         << QList<int>{arcMatTImgDESCR}
                                         << QList<QStringList>{{u"Laterizio pieno"_s}, {u"Laterizio forato"_s}};
        QTest::newRow("makers") << int(arcDitta) << int(arcDittaTg) << int(arcDittaTgID) << u"4"_s << QString()
                                << QList<int>{arcDittaTgNOME, arcDittaTgCOMUNE}
                                << QList<QStringList>{{u"Fornitore C"_s, u"Torino"_s}};
        QTest::newRow("component out of production")
            << int(arcCompL46) << int(arcCompL46Ti) << int(arcCompL46TiFUORIPRODUZ) << u"1"_s << QString()
            << QList<int>{arcCompL46TiCODE, arcCompL46TiMODELLO} << QList<QStringList>{{u"103"_s, u"VIC 32"_s}};
        QTest::newRow("no record: Empty") << int(arcMateriali) << int(arcMaterTi) << int(arcMatTiCODE) << u"1299"_s << QString()
                                          << QList<int>{arcMatTiCODE} << QList<QStringList>();
    }

    void arcLoad()
    {
        QFETCH(int, archive);
        QFETCH(int, tableNo);
        QFETCH(int, key);
        QFETCH(QString, keyValue);
        QFETCH(QString, order);
        QFETCH(QList<int>, columns);
        QFETCH(QList<QStringList>, expected);
        LxDitte ditte;
        QVERIFY(ditte.arcOpen());
        QVERIFY(ditte.arcOpenSingle(static_cast<qint16>(archive)));
        std::vector<Variant> cells;
        for (int c : columns)
            cells.emplace_back(static_cast<std::int16_t>(c));
        Variant cols(lx::Array(lx::vbInteger, {{1, int(columns.size())}}, std::move(cells)));
        const Variant result = ditte.arcLoad(archive, tableNo, arcLX, key, keyValue, order, cols);
        QCOMPARE(table(result), expected);
        if (expected.isEmpty()) {
            QVERIFY(result.isEmpty());   // Empty, not an empty array
        } else {
            QCOMPARE(result.arrayValue()->lbound(1), 1);   // the columns keep vntColIndx's bounds
            QCOMPARE(result.arrayValue()->lbound(2), 0);
        }
        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(ditte.arcClose());
    }

    void arcLoadOfTheUserArchive()
    {
        LxDitte ditte;
        QVERIFY(ditte.arcOpen());
        QVERIFY(ditte.arcOpenSingle(arcPannelli));
        Variant cols = intList({arcPannTiCODE});
        QVERIFY(ditte.arcLoad(arcPannelli, arcPannTi, arcUS, arcPannTiCODE, {}, {}, cols).isEmpty());
        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(ditte.arcClose());
    }

    void arcLoadFailures_data()
    {
        QTest::addColumn<QString>("keyValue");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("failingRead");
        QTest::addColumn<QString>("box");
        QTest::newRow("refused order") << QString() << u"CODE; DROP TABLE Ti"_s << -1 << u"Errore nel filtro dell'Archivio 22:\rordinamento non valido"_s;
        QTest::newRow("key not a number") << u"12a"_s << QString() << -1 << u"Errore nel filtro dell'Archivio 22:\ril valore «12a»"_s;
        QTest::newRow("a record that cannot be read") << u"31"_s << QString() << 3 << u"Errore in lettura dell'Archivio 22"_s;
    }

    // A failed filter or read gives Empty with a box: never the records of an earlier filter,
    // never a result silently missing a record.
    void arcLoadFailures()
    {
        QFETCH(QString, keyValue);
        QFETCH(QString, order);
        QFETCH(int, failingRead);
        QFETCH(QString, box);
        LxDitte ditte;
        QVERIFY(ditte.arcOpen());
        QVERIFY(ditte.arcOpenSingle(arcMateriali));
        Variant cols = intList({arcMatTiCODE});
        QVERIFY(!ditte.arcLoad(arcMateriali, arcMaterTi, arcLX, arcMatTiPAGE, u"11"_s, {}, cols).isEmpty());
        m_faulty = Faulty::make();
        Faulty::readsBeforeFailure = failingRead;
        archives::setArchiveApi(&m_faulty);
        const Variant result = ditte.arcLoad(arcMateriali, arcMaterTi, arcLX, arcMatTiPAGE, keyValue, order, cols);
        QVERIFY(result.isEmpty());
        QCOMPARE(m_boxes.records().size(), 1);
        QVERIFY2(m_boxes.records().first().request.text.startsWith(box), qPrintable(m_boxes.records().first().request.text));
        QCOMPARE(m_boxes.records().first().request.icon, lx::host::Icon::Critical);
        archives::setArchiveApi(nullptr);
        QVERIFY(ditte.arcClose());
    }

    void arcRecKey_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("descr");
        QTest::newRow("found") << 1203 << 0 << u"Mattone forato"_s;
        QTest::newRow("not found") << 1299 << 1 << QString();
    }

    void arcRecKey()
    {
        QFETCH(int, code);
        QFETCH(int, expected);
        QFETCH(QString, descr);
        LxDitte ditte;
        QVERIFY(ditte.arcOpen());
        QVERIFY(ditte.arcOpenSingle(arcMateriali));
        Variant caption, data;
        const Variant rc = ditte.arcRecKey(arcMateriali, arcMaterTi, arcLX, arcMatTiCODE, code, caption, data);
        QCOMPARE(rc.type(), lx::vbLong);
        QCOMPARE(rc.toLong(), expected);
        if (expected == 0) {
            QCOMPARE(caption.type(), lx::VarType(lx::vbArray + lx::vbInteger));
            QCOMPARE(caption.arrayValue()->size(), std::size_t(22));
            QCOMPARE(ditte.arcGet(data, caption, arcMatTiCODE).toDouble(), double(code));
            QVERIFY2(ditte.arcGet(data, caption, arcMatTiDESCR).toString().contains(descr),
                     qPrintable(ditte.arcGet(data, caption, arcMatTiDESCR).toString()));
        } else {
            QVERIFY(caption.isEmpty());
            QVERIFY(data.isEmpty());
        }
        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(ditte.arcClose());
    }

    // A key filter that fails after one that found a record must not report the old record.
    void arcRecKeyAfterAFailedFilter()
    {
        LxDitte ditte;
        QVERIFY(ditte.arcOpen());
        QVERIFY(ditte.arcOpenSingle(arcMateriali));
        Variant caption, data;
        QCOMPARE(ditte.arcRecKey(arcMateriali, arcMaterTi, arcLX, arcMatTiCODE, 1203, caption, data).toLong(), 0);
        // Field 99 is not a field of the items table: the filter is refused.
        const Variant rc = ditte.arcRecKey(arcMateriali, arcMaterTi, arcLX, 99, 1203, caption, data);
        QVERIFY(rc.toLong() != 0);
        QVERIFY(caption.isEmpty());
        QVERIFY(data.isEmpty());
        QCOMPARE(m_boxes.records().size(), 1);
        QVERIFY2(m_boxes.records().first().request.text.startsWith(u"Errore nel filtro dell'Archivio 22:\ril campo 99"_s),
                 qPrintable(m_boxes.records().first().request.text));
        QVERIFY(ditte.arcClose());
    }

    void arcGet_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<int>("field");
        QTest::addColumn<Variant>("expected");
        QTest::addColumn<QString>("box");
        QTest::newRow("text with trailing blanks trimmed") << Variant(u"Fornitore A   "_s) << 1 << Variant(u"Fornitore A"_s) << QString();
        QTest::newRow("text cut at the first NUL") << Variant(u"VIC 20"_s + QChar(0) + u"xyz"_s) << 1 << Variant(u"VIC 20"_s) << QString();
        QTest::newRow("number as it is") << Variant(0.041) << 1 << Variant(0.041) << QString();
        QTest::newRow("Null as it is") << Variant::null() << 1 << Variant::null() << QString();
        QTest::newRow("negative field number") << Variant(u"x"_s) << -2 << Variant(u"3"_s) << QString();
        QTest::newRow("field not in the record") << Variant(u"x"_s) << 99 << Variant(QString()) << u"Campo non trovato in archivio Ditte: 99"_s;
    }

    void arcGet()
    {
        QFETCH(Variant, value);
        QFETCH(int, field);
        QFETCH(Variant, expected);
        QFETCH(QString, box);
        // Fields -2, 0, 1 with their values, the arrays from 1 as a host may pass them.
        Variant fields = intList({-2, 0, 1}, 1);
        Variant values(lx::Array(lx::vbVariant, {{1, 3}}, std::vector<Variant>{Variant(u"3"_s), Variant(7), value}));
        LxDitte ditte;
        QVERIFY(ditte.arcGet(values, fields, static_cast<qint16>(field)) == expected);
        QCOMPARE(boxTexts(), box.isEmpty() ? QStringList() : QStringList{box});
    }

    // Several users of the library: one ending (a layer editor closing) closes only its own
    // archives and does not end the library for the others.
    void closingOneUserKeepsTheOthers()
    {
        auto first = std::make_unique<LxDitte>();
        LxDitte second;
        QVERIFY(first->arcOpen());
        QVERIFY(second.arcOpen());
        QVERIFY(first->arcOpenSingle(arcMateriali));
        QVERIFY(second.arcOpenSingle(arcMateriali));
        QVERIFY(second.arcOpenSingle(arcPannelli));
        QCOMPARE(archives::archiveUsers(), 2);
        QVERIFY(first->arcClose());
        Variant cols = intList({arcPannTiCODE});
        QCOMPARE(table(second.arcLoad(arcPannelli, arcPannTi, arcLX, arcPannTiPAGE, u"1"_s, {}, cols)),
                 (QList<QStringList>{{u"101"_s}, {u"102"_s}}));
        cols = intList({arcMatTiCODE});
        QCOMPARE(table(second.arcLoad(arcMateriali, arcMaterTi, arcLX, arcMatTiCODE, u"1101"_s, {}, cols)),
                 QList<QStringList>{{u"1101"_s}});
        // An object dropped without arcClose gives back what it held.
        QVERIFY(first->arcOpen());
        first.reset();
        QCOMPARE(archives::archiveUsers(), 1);
        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(second.arcClose());
        QCOMPARE(archives::archiveUsers(), 0);
        // The library has ended: archives are no longer open.
        QVERIFY(second.arcLoad(arcMateriali, arcMaterTi, arcLX, arcMatTiCODE, u"1101"_s, {}, cols).isEmpty());
        QCOMPARE(m_boxes.records().size(), 1);
    }

    void openAndCloseFailures_data()
    {
        QTest::addColumn<int>("archive");
        QTest::addColumn<int>("closeResult");
        QTest::addColumn<bool>("openOk");
        QTest::addColumn<bool>("closeOk");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("archive not in the catalogue")
            << int(arcIsol) << 0 << false << false
            << QStringList{u"Errore in Apertura Archivio Quelvara 5"_s, u"Errore in Apertura Archivio Utente 5"_s,
                           u"Errore in Chiusura Archivio Quelvara 5"_s, u"Errore in Chiusura Archivio Utente 5"_s};
        QTest::newRow("close answering 1") << int(arcMateriali) << 1 << true << false
                                           << QStringList{u"Errore in Chiusura Archivio Quelvara 22"_s, u"Errore in Chiusura Archivio Utente 22"_s};
        QTest::newRow("close answering another non-zero value")
            << int(arcMateriali) << -3 << true << false
            << QStringList{u"Errore in Chiusura Archivio Quelvara 22"_s, u"Errore in Chiusura Archivio Utente 22"_s};
        QTest::newRow("no failure") << int(arcMateriali) << 0 << true << true << QStringList();
    }

    void openAndCloseFailures()
    {
        QFETCH(int, archive);
        QFETCH(int, closeResult);
        QFETCH(bool, openOk);
        QFETCH(bool, closeOk);
        QFETCH(QStringList, boxes);
        m_faulty = Faulty::make();
        Faulty::closeResult = closeResult;
        archives::setArchiveApi(&m_faulty);
        LxDitte ditte;
        QVERIFY(ditte.arcOpen());
        QCOMPARE(ditte.arcOpenSingle(static_cast<qint16>(archive)), openOk);
        QCOMPARE(ditte.arcCloseSingle(static_cast<qint16>(archive)), closeOk);
        QCOMPARE(boxTexts(), boxes);
        Faulty::closeResult = 0;
        QVERIFY(ditte.arcClose());
    }

    void arcShowOpensTheRightWindowAndClosesOnlyItsOwn_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<int>("closeResult");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("maker's archive") << true << 0 << QStringList();
        QTest::newRow("user's archive") << false << 0 << QStringList();
        QTest::newRow("close answering 2 is a failure") << true << 2 << QStringList{u"Errore in Chiusura Archivio"_s};
    }

    void arcShowOpensTheRightWindowAndClosesOnlyItsOwn()
    {
        QFETCH(bool, maker);
        QFETCH(int, closeResult);
        QFETCH(QStringList, boxes);
        LxDitte host;
        QVERIFY(host.arcOpen());
        QVERIFY(host.arcOpenSingle(arcMateriali));
        m_faulty = Faulty::make();
        Faulty::closeResult = closeResult;
        archives::setArchiveApi(&m_faulty);
        host.arcShow(nullptr, arcMateriali, maker);
        Faulty::closeResult = 0;
        QCOMPARE(Faulty::views, 1);
        QCOMPARE(boxTexts(), boxes);
        archives::setArchiveApi(nullptr);
        // The host's own opening is still in force.
        Variant cols = intList({arcMatTiCODE});
        QCOMPARE(table(host.arcLoad(arcMateriali, arcMaterTi, maker ? arcLX : arcUS, arcMatTiCODE, u"1101"_s, {}, cols)),
                 maker ? QList<QStringList>{{u"1101"_s}} : QList<QStringList>());
        QCOMPARE(boxTexts(), boxes);
        QVERIFY(host.arcClose());
    }

    void arcShowOfAnArchiveNotInTheCatalogue()
    {
        m_faulty = Faulty::make();
        archives::setArchiveApi(&m_faulty);
        LxDitte ditte;
        ditte.arcShow(nullptr, arcIsol, true);
        QCOMPARE(Faulty::views, 0);
        QCOMPARE(boxTexts(), QStringList{u"Errore in Apertura Archivio 5"_s});
    }

    void arcFormPrintList_data()
    {
        QTest::addColumn<Variant>("list");
        QTest::addColumn<bool>("maker");
        QTest::addColumn<QList<int>>("printed");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain array") << intList({22, 21}) << true << QList<int>{22, 21} << u"Stampa Archivi Quelvara"_s;
        QTest::newRow("array in the first element")
            << Variant::list({intList({21, 0}, 1), Variant(5)}) << false << QList<int>{21, 0} << u"Stampa Archivi Utente"_s;
        QTest::newRow("not an array") << Variant(22) << true << QList<int>() << QString();
        QTest::newRow("not numbers") << Variant::list({Variant(u"tubi"_s)}) << true << QList<int>() << QString();
    }

    // Both forms of the list reach the print; afterwards the host's own openings stay.
    void arcFormPrintList()
    {
        QFETCH(Variant, list);
        QFETCH(bool, maker);
        QFETCH(QList<int>, printed);
        QFETCH(QString, title);
        LxDitte host;
        QVERIFY(host.arcOpen());
        QVERIFY(host.arcOpenSingle(arcPannelli));
        m_faulty = Faulty::make();
        archives::setArchiveApi(&m_faulty);
        const qint32 rc = host.arcFormPrint(nullptr, maker, list);
        QCOMPARE(Faulty::printed, printed);
        QCOMPARE(Faulty::printTitle, title);
        if (printed.isEmpty()) {
            QCOMPARE(rc, 1);
            QCOMPARE(m_boxes.records().size(), 1);
            QVERIFY(m_boxes.records().first().request.text.startsWith(u"Errore nella stampa degli Archivi"_s));
        } else {
            QCOMPARE(rc, 2);   // the stand-in print is cancelled
            QCOMPARE(Faulty::printType, maker ? 0 : 1);
            QCOMPARE(boxTexts(), QStringList());
        }
        archives::setArchiveApi(nullptr);
        Variant cols = intList({arcPannTiCODE});
        QCOMPARE(table(host.arcLoad(arcPannelli, arcPannTi, arcLX, arcPannTiCODE, u"305"_s, {}, cols)), QList<QStringList>{{u"305"_s}});
        QVERIFY(host.arcClose());
    }

    void arcSel_data()
    {
        QTest::addColumn<int>("precCode");
        QTest::addColumn<QString>("whereI");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<qint32>("expected");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("box");
        QTest::newRow("chosen") << 3401 << QString() << true << qint32(0) << u"34:Generico - Isolanti per pannelli radianti"_s
                                << u"3401:3401  EPS 200 sagomato a bugne per pannelli radianti"_s << QString();
        QTest::newRow("cancelled") << 3401 << QString() << false << qint32(2) << QString() << QString() << QString();
        QTest::newRow("refused item filter") << 0 << u"@1.0@=abc"_s << true << qint32(1) << QString() << QString()
                                             << u"Errore nella selezione dall'Archivio 22:\ril valore «abc»"_s;
    }

    // The library's own selection window, answered through its buttons.
    void arcSel()
    {
        QFETCH(int, precCode);
        QFETCH(QString, whereI);
        QFETCH(bool, accept);
        QFETCH(qint32, expected);
        QFETCH(QString, groups);
        QFETCH(QString, items);
        QFETCH(QString, box);
        QTimer timer;
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, &timer, [&] {
            auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            timer.stop();
            dlg->findChild<QPushButton *>(accept ? u"seleziona"_s : u"annulla"_s)->click();
        });
        timer.start();
        LxDitte ditte;
        Variant gc, gd, ic, id;
        QCOMPARE(ditte.arcSel(nullptr, precCode, arcMateriali, arcLX, 0, gc, gd, ic, id, {}, {}, whereI, {}), expected);
        auto joined = [](const Variant &data, const Variant &captions) {
            QStringList out;
            if (const lx::Array *d = data.arrayValue())
                for (std::size_t i = 0; i < d->size(); ++i)
                    out << d->flat(i).toString() + u":"_s + captions.arrayValue()->flat(i).toString();
            return out.join(u'|');
        };
        QCOMPARE(joined(gd, gc), groups);
        QCOMPARE(joined(id, ic), items);
        if (expected != 0)
            QVERIFY(gc.isEmpty() && gd.isEmpty() && ic.isEmpty() && id.isEmpty());
        QCOMPARE(boxTexts().join(u'|').left(box.size()), box);
        QCOMPARE(archives::archiveUsers(), 0);
    }

    // The published field numbers are those of the archive files.
    void enumerationsMatchTheArchives_data()
    {
        QTest::addColumn<int>("archive");
        QTest::addColumn<int>("tableNo");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("keyValue");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("arcMatTiTIPODIS") << int(arcMateriali) << int(arcMaterTi) << int(arcMatTiCODE) << 1101 << int(arcMatTiTIPODIS) << u"M1"_s;
        QTest::newRow("arcMatTiNOTE") << int(arcMateriali) << int(arcMaterTi) << int(arcMatTiCODE) << 3107 << int(arcMatTiNOTE) << u"Sostituito da 3101"_s;
        QTest::newRow("arcMatTfISDEFAULT") << int(arcMateriali) << int(arcMaterTFamg) << int(arcMatTfCODE) << 1 << int(arcMatTfISDEFAULT) << u"1"_s;
        QTest::newRow("arcMatTgTIPODIS") << int(arcMateriali) << int(arcMaterTg) << int(arcMatTgCODE) << 34 << int(arcMatTgTIPODIS) << u"S1"_s;
        QTest::newRow("arcPannTiTUBAZIONI") << int(arcPannelli) << int(arcPannTi) << int(arcPannTiCODE) << 303 << int(arcPannTiTUBAZIONI) << u"14x2"_s;
        QTest::newRow("arcPannTiCODISOL") << int(arcPannelli) << int(arcPannTi) << int(arcPannTiCODE) << 101 << int(arcPannTiCODISOL) << u"3401"_s;
        QTest::newRow("arcPannTRtLUNGHEZZA") << int(arcPannelli) << int(arcPannTRt) << int(arcPannTRtCODE) << 5 << int(arcPannTRtLUNGHEZZA) << u"100"_s;
        QTest::newRow("arcCompL46TiPREZZO") << int(arcCompL46) << int(arcCompL46Ti) << int(arcCompL46TiCODE) << 302 << int(arcCompL46TiPREZZO) << u"61"_s;
        QTest::newRow("arcCompL46TgDESCRTIPOLOGIA") << int(arcCompL46) << int(arcCompL46Tg) << int(arcCompL46TgCODE) << 3
                                                    << int(arcCompL46TgDESCRTIPOLOGIA) << u"Dispositivi di espansione"_s;
        QTest::newRow("arcCompL46TTipiBLOCCATO") << int(arcCompL46) << int(arcCompL46TTipi) << int(arcCompL46TTipiID) << 3
                                                 << int(arcCompL46TTipiBLOCCATO) << u"0"_s;
        QTest::newRow("arcDittaTgEMAIL") << int(arcDitta) << int(arcDittaTg) << int(arcDittaTgID) << 3 << int(arcDittaTgEMAIL)
                                         << u"ordini@fornitore-b.example"_s;
    }

    void enumerationsMatchTheArchives()
    {
        QFETCH(int, archive);
        QFETCH(int, tableNo);
        QFETCH(int, key);
        QFETCH(int, keyValue);
        QFETCH(int, field);
        QFETCH(QString, expected);
        LxDitte ditte;
        QVERIFY(ditte.arcOpen());
        QVERIFY(ditte.arcOpenSingle(static_cast<qint16>(archive)));
        Variant caption, data;
        QCOMPARE(ditte.arcRecKey(archive, tableNo, arcLX, key, keyValue, caption, data).toLong(), 0);
        QCOMPARE(ditte.arcGet(data, caption, static_cast<qint16>(field)).toString(), expected);
        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(ditte.arcClose());
    }
};

QTEST_MAIN(tst_LxDitte)
#include "tst_lxditte.moc"
