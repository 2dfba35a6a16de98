// Tests of the layer editor ulxStrati on copies of the sample job database and the archives of the
// sample catalogue (the maker's side) with a user's archive in a temporary folder: loading a
// structure, the lists and the search by code, insertion from the archives, the editing commands,
// the menu, ReadOnly, the property rules, persistence in the property bag and the events. The
// results are checked against LayerCalculation run on the same rows.
#include "kit/archives/lxditte.h"
#include "kit/archives/lxditte_p.h"
#include "kit/layers/layerrows.h"
#include "kit/layers/ulxpattern.h"
#include "kit/layers/ulxstrati.h"
#include "kit/layers/uvalue.h"

#include "platform/core/error.h"
#include "platform/core/locale.h"
#include "platform/core/numread.h"
#include "platform/db/engine.h"
#include "platform/gfx/picturebox.h"
#include "platform/gfx/surface.h"
#include "platform/host/messages.h"
#include "platform/host/propertybag.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/tabstrip.h"
#include "platform/widgets/twips.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace LxKit;
using namespace Qt::StringLiterals;
using lx::Variant;
using lx::host::Answer;

namespace {

// kTitle is set as the message title of each control and compared with the title of every box the
// tests inspect.
const QString kTitle = u"Strati"_s;
// Multi-line box texts join their lines with a carriage return, so expected texts are built with
// this character.
const QChar CR = u'\r';

// --- plain SQLite on the job database and the user's archive ---

QVariant columnValue(sqlite3_stmt *st, int i)
{
    // The SQLite storage class picks the QVariant type: integers as qint64, reals as double, NULL
    // as a null QVariant, and anything else, text or blob, is read as UTF-8 text.
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
    }
}

// The result of a plain query: column names, rows in step order, and the SQLite message of the
// failure, empty on success.
struct SqlResult
{
    QStringList columns;
    QList<QVariantList> rows;
    QString error;
};

// The file is opened read-only, so a check can never change the database it inspects; an open or
// prepare failure returns at once with the message and no rows.
SqlResult sqlQuery(const QString &file, const QString &sql)
{
    SqlResult out;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        out.error = QString::fromUtf8(sqlite3_errmsg(db));
        // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed on
        // this path too.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        out.error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return out;
    }
    // The column names come from the prepared statement, so they are known even when the query
    // yields no rows.
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        out.columns << QString::fromUtf8(sqlite3_column_name(st, i));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            row << columnValue(st, i);
        out.rows << row;
    }
    // Any end other than SQLITE_DONE is a failed step; its message is kept next to the rows read
    // so far.
    if (rc != SQLITE_DONE)
        out.error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Runs one or more statements read-write, for the tests' own changes to the copies; returns the
// SQLite message, or an empty text on success, which callers compare with QString().
QString sqlExec(const QString &file, const QString &sql)
{
    sqlite3 *db = nullptr;
    QString error;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        char *msg = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK)
            error = QString::fromUtf8(msg ? msg : "?");
        // sqlite3_free accepts a null pointer, so it runs on both the success path and the failure
        // path.
        sqlite3_free(msg);
    } else {
        error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_close(db);
    return error;
}

// "<null>" keeps NULL apart from an empty text in dumps, so a cell that turns NULL counts as a
// change.
QString cellText(const QVariant &v)
{
    return v.isNull() ? u"<null>"_s : v.toString();
}

// Every layer row and every structure's Spessore, as one text: what "nothing changed" compares.
QString dump(const QString &file, const QString &layerTable = u"Strati"_s)
{
    QStringList out;
    // Rows are sorted by Codice and Strato, so two dumps of the same content compare equal
    // whatever order the engine stores them in.
    const SqlResult layers = sqlQuery(file, u"SELECT * FROM %1 ORDER BY Codice, Strato"_s.arg(layerTable));
    for (const QVariantList &row : layers.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << cellText(v);
        out << cells.join(u'|');
    }
    const SqlResult main = sqlQuery(file, u"SELECT Codice, Spessore FROM Strutture ORDER BY Codice"_s);
    for (const QVariantList &row : main.rows)
        out << cellText(row.value(0)) + u"="_s + cellText(row.value(1));
    // Query errors lead the text, so a failing query makes the dump differ instead of looking
    // empty.
    return layers.error + main.error + out.join(u'\n');
}

// Keys compared as trimmed texts in rowsDiffer; every other layer key is compared as a number.
const QStringList kTextKeys = {u"CodMateriale"_s, u"Descr"_s, u"Disegno"_s, u"CodPannello"_s, u"PathFileImg"_s};

// The layers of a structure as the table holds them, read with plain SQLite: numbers as the
// single-precision values the table's SINGLE columns hold.
MemoryLayerRows tableRows(const QString &file, int code, const QString &layerTable = u"Strati"_s)
{
    MemoryLayerRows rows;
    const SqlResult r = sqlQuery(file, u"SELECT * FROM %1 WHERE Codice = %2 ORDER BY Strato"_s.arg(layerTable).arg(code));
    for (const QVariantList &values : r.rows) {
        MemoryLayerRows::Row row;
        for (int i = 0; i < r.columns.size(); ++i) {
            const QString key = r.columns.at(i);
            // Codice and Strato give the row's owner and place, not its content, so they are left
            // out of the row.
            if (key == u"Codice"_s || key == u"Strato"_s)
                continue;
            const QVariant &v = values.at(i);
            if (v.isNull())
                row.insert(key, Variant::null());
            else if (v.typeId() == QMetaType::Double)
                row.insert(key, Variant(static_cast<float>(v.toDouble())));
            else if (v.typeId() == QMetaType::LongLong)
                row.insert(key, Variant(static_cast<std::int32_t>(v.toLongLong())));
            else
                row.insert(key, Variant(v.toString()));
        }
        rows.appendRow(row);
    }
    return rows;
}

// The control's rows copied into memory, cell by cell.
MemoryLayerRows snapshot(const ulxStrati &s)
{
    // Rows are numbered from 1, as in the control, and every key of layerKeys() is copied, so the
    // copy can be given to LayerCalculation on its own.
    MemoryLayerRows rows;
    for (int r = 1; r <= s.LayerCount(); ++r) {
        MemoryLayerRows::Row row;
        for (const QString &key : layerKeys())
            row.insert(key, s.layerRows().cell(r, key));
        rows.appendRow(row);
    }
    return rows;
}

QString textOf(const Variant &v)
{
    // Null and empty count as the same empty text, and blanks at the ends are ignored, so padded
    // archive texts compare equal.
    return (v.isNull() || v.isEmpty()) ? QString() : v.toString().trimmed();
}

bool near(double got, double want, double relative = 1e-5)
{
    // The tolerance is relative, but absolute below magnitude 1: with the default 1e-5, want 375
    // allows 0.00375 and want 0.04 allows 0.00001.
    return std::abs(got - want) <= relative * std::max(1.0, std::abs(want));
}

// The first difference between two sets of layer rows (texts as texts, numbers by ValComma;
// single-precision values, so 1e-5 relative); empty when they hold the same layers.
QString rowsDiffer(const LayerRows &got, const LayerRows &want, const QStringList &skip = {})
{
    // The row counts are checked first, so a missing row is reported as such and not as the first
    // cell that differs.
    if (got.rowCount() != want.rowCount())
        return u"%1 rows instead of %2"_s.arg(got.rowCount()).arg(want.rowCount());
    // Rows are walked in order and the first differing cell ends the search; keys in skip are not
    // compared at all.
    for (int r = 1; r <= want.rowCount(); ++r) {
        for (const QString &key : layerKeys()) {
            if (skip.contains(key))
                continue;
            const Variant g = got.cell(r, key);
            const Variant w = want.cell(r, key);
            if (kTextKeys.contains(key)) {
                if (textOf(g) != textOf(w))
                    return u"row %1 %2: '%3' instead of '%4'"_s.arg(r).arg(key, textOf(g), textOf(w));
            } else if (!near(lx::valComma(g), lx::valComma(w))) {
                return u"row %1 %2: %3 instead of %4"_s.arg(r).arg(key).arg(lx::valComma(g)).arg(lx::valComma(w));
            }
        }
    }
    return {};
}

// The calculation on the given rows with the control's element properties, compared with the
// control's results. The rows are the same numbers, so the results agree to rounding (1e-6).
QString resultsDiffer(const ulxStrati &s, MemoryLayerRows rows)
{
    // A fresh calculation gets the three element properties the control exposes; Redraw then works
    // on the copy passed by value, so the caller's rows stay as they were.
    LayerCalculation c;
    c.setStructType(s.StructType());
    c.setExternal(s.External());
    c.setRivestimento(s.Rivestimento());
    c.Redraw(rows);
    QStringList out;
    // The total is compared as text, so its format must match exactly, e.g. "375" or "375,5".
    if (s.Thickness() != c.Thickness())
        out << u"Thickness '%1' instead of '%2'"_s.arg(s.Thickness(), c.Thickness());
    // Each result must agree within 1e-6 relative; differences are printed with nine significant
    // digits, so float rounding shows.
    const auto check = [&](const char *name, double got, double want) {
        if (!near(got, want, 1e-6))
            out << u"%1 %2 instead of %3"_s.arg(QLatin1StringView(name)).arg(got, 0, 'g', 9).arg(want, 0, 'g', 9);
    };
    check("Trasmittanza", s.Trasmittanza(), c.Trasmittanza());
    check("MassaSup", s.MassaSup(), c.MassaSup());
    check("Permeanza95", s.Permeanza95(), c.Permeanza95());
    check("TrasmPannUp", s.TrasmPannUp(), c.TrasmPannUp());
    check("TrasmPannDown", s.TrasmPannDown(), c.TrasmPannDown());
    check("TrasmPeriodica", s.TrasmPeriodica(), c.TrasmPeriodica());
    check("FattoreAttenuazione", s.FattoreAttenuazione(), c.FattoreAttenuazione());
    check("Sfasamento", s.Sfasamento(), c.Sfasamento());
    check("CapacitaAreicaInt", s.CapacitaAreicaInt(), c.CapacitaAreicaInt());
    check("CapacitaAreicaEst", s.CapacitaAreicaEst(), c.CapacitaAreicaEst());
    check("AmmettenzaInt", s.AmmettenzaInt(), c.AmmettenzaInt());
    check("AmmettenzaEst", s.AmmettenzaEst(), c.AmmettenzaEst());
    // The control's calculation object is checked too, against the same reference as its
    // Trasmittanza getter.
    check("calculation().Trasmittanza", s.calculation().Trasmittanza(), c.Trasmittanza());
    // Every difference is collected, not only the first; an empty text means the results agree.
    return out.join(u"; "_s);
}

// The trimmed CodMateriale of each row in row order, the usual way these tests state which layers
// a structure holds.
QStringList codesOf(const ulxStrati &s)
{
    QStringList out;
    for (int r = 1; r <= s.LayerCount(); ++r)
        out << textOf(s.layerCell(r, u"CodMateriale"_s));
    return out;
}

QStringList codesOf(const LayerRows &rows)
{
    QStringList out;
    for (int r = 1; r <= rows.rowCount(); ++r)
        out << textOf(rows.cell(r, u"CodMateriale"_s));
    return out;
}

// The thickness of a row as a number, whether the cell holds text or a number.
double thicknessOf(const ulxStrati &s, int row)
{
    return lx::valComma(s.layerCell(row, u"Spessore"_s));
}

// selectedItem counts from 1 and gives 0 when nothing is selected, which yields an empty key.
QString selectedKey(const lx::widgets::ListView &list)
{
    const int i = list.selectedItem();
    return i > 0 ? list.items().item(i).key : QString();
}

// Keys of every item in list order; item indexes run from 1 to itemCount().
QStringList itemKeys(const lx::widgets::ListView &list)
{
    QStringList out;
    for (int i = 1; i <= list.items().itemCount(); ++i)
        out << list.items().item(i).key;
    return out;
}

// Keys of the tabs from 1 to count(), in the order the control shows them.
QStringList tabKeys(const lx::widgets::TabStrip &tabs)
{
    QStringList out;
    for (int i = 1; i <= tabs.count(); ++i)
        out << tabs.tabKey(i);
    return out;
}

// A bag that records the names read from it, in order.
class RecordingBag : public lx::host::MemoryPropertyBag
{
public:
    // Mutable because find is const; it collects every lookup, repeats included, and
    // propertyBagRoundTrip reduces it to first appearances.
    mutable QStringList reads;

protected:
    // The override records the name and then asks the base bag, so the value handed to the control
    // is unchanged.
    std::optional<Variant> find(const QString &name) const override
    {
        reads << name;
        return MemoryPropertyBag::find(name);
    }
};

// The fixed order of WriteProperties; here StructType comes before Vertical.
const QStringList kWriteOrder = {u"AppType"_s, u"AutoOpen"_s, u"DatabaseName"_s, u"Enabled"_s, u"External"_s,
                                 u"GridVisible"_s, u"LayerTable"_s, u"MainTable"_s, u"Numbers"_s, u"ReadOnly"_s,
                                 u"StrCode"_s, u"StructType"_s, u"Vertical"_s, u"Rivestimento"_s};
// ReadProperties reads Vertical before StructType, the one difference from the write order;
// Password lookups are filtered out before the comparison.
const QStringList kReadOrder = {u"AppType"_s, u"AutoOpen"_s, u"DatabaseName"_s, u"Enabled"_s, u"External"_s,
                                u"GridVisible"_s, u"LayerTable"_s, u"MainTable"_s, u"Numbers"_s, u"ReadOnly"_s,
                                u"StrCode"_s, u"Vertical"_s, u"StructType"_s, u"Rivestimento"_s};

// The materials of sample structure 1 in row order, as the copy of the sample database holds them.
const QStringList kStructure1 = {u"q4101"_s, u"q1205"_s, u"q3101"_s, u"q4102"_s};

} // namespace

// Each test runs on a fresh copy of the job database and a fresh control made in init, while the
// user's archive, prepared once in initTestCase, is shared by all tests.
class tst_UlxStrati : public QObject
{
    Q_OBJECT

    struct Event
    {
        // One Error event: the routine text the control passes and its error number.
        QString routine;
        qint32 number = 0;
    };

    // Folder of the user's archive, handed to the archives through LX_ARCHIVE_DIR for the whole
    // run.
    QTemporaryDir m_user;
    QTemporaryDir m_master;   // the sample job database, copied once: each test copies this
    // Message service that records each box the control shows and replies with the answers queued
    // through addAnswer and addAnswers.
    lx::host::ScriptedMessageService m_boxes;
    // Per-test folder that holds m_db; replaced in init and released in cleanup after the control.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;
    // The control under test; cleanup resets it before m_dir, so it ends before its database file
    // is removed.
    std::unique_ptr<ulxStrati> m_s;
    QList<Event> m_errors;
    QList<int> m_errorAnswers;   // answers to the next Error events, in order (5 when none)
    // Counts AfterRedraw events; tests set it to 0 before the step whose redraw they check.
    int m_redraws = 0;

    QString sampleDb() const { return m_master.filePath(u"layers.db"_s); }

    // Direct connections run the handlers inside the control's own call, so an answer written to
    // result is seen before the control goes on.
    std::unique_ptr<ulxStrati> makeControl()
    {
        auto s = std::make_unique<ulxStrati>();
        s->setMsgTitle(kTitle);
        connect(s.get(), &ulxStrati::Error, this, [this](const QString &routine, qint32 number, int &result) {
            m_errors << Event{routine, number};
            // Queued answers are used in order; with an empty queue result keeps the value the
            // control passed in, which errorRetry checks is 5.
            if (!m_errorAnswers.isEmpty())
                result = m_errorAnswers.takeFirst();
        }, Qt::DirectConnection);
        connect(s.get(), &ulxStrati::AfterRedraw, this, [this] { ++m_redraws; }, Qt::DirectConnection);
        return s;
    }

    // The events as "routine (number)" lines, for failure messages.
    QStringList errorTexts() const
    {
        QStringList out;
        for (const Event &e : m_errors)
            out << u"%1 (%2)"_s.arg(e.routine).arg(e.number);
        return out;
    }

    // The texts of the boxes shown so far, in order.
    QStringList boxTexts() const
    {
        QStringList out;
        for (const auto &r : m_boxes.records())
            out << r.request.text;
        return out;
    }

    // The job database and structure `code`, with the element properties the structure has.
    void open(ulxStrati &s, int code, const QString &file = {}, const QString &layerTable = u"Strati"_s)
    {
        // An empty file argument means the per-test copy m_db.
        const QString db = file.isEmpty() ? m_db : file;
        // The element properties are set before the database, the tables and the code, so any load
        // these setters start already calculates with the structure's own settings.
        const SqlResult props = sqlQuery(db, u"SELECT TipoStruttura, Esterna, Rivestimento FROM Strutture WHERE Codice = %1"_s.arg(code));
        // A code the main table lacks, e.g. 99, leaves the control's element properties as they
        // were.
        if (!props.rows.isEmpty()) {
            s.setStructType(props.rows.first().value(0).toInt());
            s.setExternal(props.rows.first().value(1).toInt() != 0);
            s.setRivestimento(props.rows.first().value(2).toInt() != 0);
        }
        s.setDatabaseName(db);
        s.setMainTable(u"Strutture"_s);
        s.setLayerTable(layerTable);
        s.setStrCode(code);
    }

    // Shown as the user sees it: the archives open (AutoOpen) and the lists filled.
    bool showEditor(ulxStrati &s)
    {
        s.setAutoOpen(true);
        // A size large enough for the grid, the section and the lists; the layout test uses a size
        // of its own.
        s.resize(1100, 760);
        s.show();
        return QTest::qWaitForWindowExposed(&s);
    }

    // The number of error 380 the call reported (thrown or through Error).
    int invalidValueReports(const std::function<void()> &call)
    {
        // Events from earlier steps are dropped, then both ways of reporting are counted, a thrown
        // lx::Error and Error events, so a caller can demand exactly one report.
        m_errors.clear();
        int n = 0;
        try {
            call();
        } catch (const lx::Error &e) {
            if (e.Number() == 380)
                ++n;
        }
        for (const Event &e : m_errors)
            if (e.number == 380)
                ++n;
        return n;
    }

    void clickThickness(ulxStrati &s, int row, bool upper)
    {
        // The rectangle is in the grid viewport's coordinates, since the click below is sent to
        // the viewport.
        const QRect r = s.thicknessButtonRect(row);
        QVERIFY2(!r.isEmpty(), "the thickness button is not shown");
        // A quarter of the height from the top or the bottom lands clearly in one half: a 20-pixel
        // button with top 100 is clicked at y 105 or y 114.
        const QPoint at(r.center().x(), upper ? r.top() + r.height() / 4 : r.bottom() - r.height() / 4);
        QTest::mouseClick(s.grdStrati().viewport(), Qt::LeftButton, {}, at);
    }

    // Runs one of the editing commands by name (the names of the tables below).
    void run(ulxStrati &s, const QString &command)
    {
        // Commands that need a place use fixed ones: row 3 for the typed thickness and the button,
        // code 2 for StrCode, q1203 for FindCode.
        if (command == u"InsertLast"_s)
            s.InsertLast();
        else if (command == u"InsertBefore"_s)
            s.InsertBefore();
        else if (command == u"InsertAfter"_s)
            s.InsertAfter();
        else if (command == u"Update"_s)
            s.Update();
        else if (command == u"Delete"_s)
            s.Delete();
        else if (command == u"MoveUp"_s)
            s.MoveUp();
        else if (command == u"MoveDown"_s)
            s.MoveDown();
        else if (command == u"editLayerCell"_s)
            s.editLayerCell(3, u"Spessore"_s, u"120"_s);
        else if (command == u"thickness button"_s)
            clickThickness(s, 3, true);
        else if (command == u"StructType"_s)
            s.setStructType(Soffitto);
        else if (command == u"External"_s)
            s.setExternal(false);
        else if (command == u"StrCode"_s)
            s.setStrCode(2);
        else if (command == u"FindCode"_s)
            s.FindCode(u"q1203"_s);
        else if (command == u"Delete key"_s)
            QTest::keyClick(&s.grdStrati(), Qt::Key_Delete);
        else if (command == u"row dragged down"_s)
            s.grdStrati().verticalHeader()->moveSection(s.CurrentLayer() - 1, s.LayerCount() - 1);   // to the bottom
        else if (command == u"KeyPressed"_s) {
            // KeyPressed acts by the part that has the focus, so the material list is focused
            // first; 13 is the key passed as Enter, by reference.
            s.lvwDati().setFocus();
            qint16 key = 13;
            s.KeyPressed(key);
        } else
            QFAIL(qPrintable(u"unknown command "_s + command));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // LX_ARCHIVE_DIR is set before any archive is opened, so the user's archive is created in
        // m_user.
        QVERIFY(m_user.isValid());
        qputenv("LX_ARCHIVE_DIR", m_user.path().toUtf8());
        // Italian locale: the expected texts use a decimal comma, e.g. "100,50"; otherLocale
        // switches it and restores it.
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        // Boxes go to m_boxes for the whole run; cleanupTestCase unregisters it before m_boxes is
        // destroyed.
        lx::host::setMessageService(&m_boxes);
        QVERIFY(m_master.isValid());
        // LX_SAMPLE_DB is the macro path of the sample database; it is copied once to m_master,
        // and each test then copies that file.
        QVERIFY(QFile::copy(QStringLiteral(LX_SAMPLE_DB), sampleDb()));

        // The user's archives are created by their first opening; then a user group 12 of the
        // "Laterizi" family and a material 1203 of it that differs from the maker's 1203.
        {
            LxDitte ditte;
            // Each open is matched by a close in reverse order, so nothing is left open after the
            // archive files have been created.
            QVERIFY(ditte.arcOpen());
            QVERIFY(ditte.arcOpenSingle(arcMateriali));
            QVERIFY(ditte.arcOpenSingle(arcPannelli));
            QVERIFY(ditte.arcCloseSingle(arcPannelli));
            QVERIFY(ditte.arcCloseSingle(arcMateriali));
            QVERIFY(ditte.arcClose());
        }
        // The user's material archive must exist after the first opening, since the inserts below
        // go into it with plain SQLite.
        const QString materials = QDir(m_user.path()).filePath(u"materiali.sqlite"_s);
        QVERIFY(QFile::exists(materials));
        QCOMPARE(sqlExec(materials, u"INSERT INTO Tg (IDFAMIGLIA, IDMARCA, CODE, NOMEMARCA, FAMIGLIA, DESCRIZ) "
                                    "VALUES (1, 1, 12, 'Utente', 'Laterizi', 'Forati di cantiere')"_s),
                 QString());
        // insertedRow expects u1203 to carry exactly these values, including the 110 mm standard
        // thickness that locks its thickness cell.
        QCOMPARE(sqlExec(materials, u"INSERT INTO Ti (CODE, PAGE, DESCR, CONDUTT, MAGGIORAZ, PERMEANZ50, PERMEANZ95, "
                                    "CAPACTERM, MASSAVOL, MASSASUP, RESISTENZA, TRASMITTANZA, SPESSORESTD, TIPODIS, NORME) "
                                    "VALUES (1203, 12, 'Forato di cantiere sp. 110 mm', 0.5, 0, 9, 4, 900, 700, 77, 0.22, 0, "
                                    "110, 'O', 'Prova')"_s),
                 QString());
    }

    void cleanupTestCase()
    {
        lx::host::setMessageService(nullptr);
    }

    void init()
    {
        // Each test starts with empty records and answers, a fresh copy of the sample database and
        // a fresh control.
        m_boxes.clear();
        m_errors.clear();
        m_errorAnswers.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_db = m_dir->filePath(u"lavoro.db"_s);
        QVERIFY(QFile::copy(sampleDb(), m_db));
        // QFile::copy keeps the source's permissions, so owner read-write is set explicitly for
        // the saves to be able to write.
        QVERIFY(QFile::setPermissions(m_db, QFile::ReadOwner | QFile::WriteOwner));
        m_s = makeControl();
        m_redraws = 0;
    }

    void cleanup()
    {
        // The control is destroyed first, so it has closed the database and the archives before
        // the folder goes and archiveUsers() is read.
        m_s.reset();
        m_dir.reset();
        // An editor that opened the archives (AutoOpen) closes them when it ends.
        QCOMPARE(archives::archiveUsers(), 0);
    }

    // ---------------------------------------------------------------- loading

    // Each sample structure loads whole, in order, with RV shown from Permeanza50 and the
    // thickness locked where the layer has a standard thickness; the results are the
    // calculation's on the same rows.
    void loadStructure_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("thickness");
        // The second column is the expected total as text, e.g. "375" for structure 1.
        QTest::newRow("1 wall with external insulation") << 1 << u"375"_s;
        QTest::newRow("2 cavity wall, unventilated air layer") << 2 << u"355"_s;
        QTest::newRow("3 ventilated facade") << 3 << u"435"_s;
        QTest::newRow("4 floor with radiant panel") << 4 << u"367"_s;
        QTest::newRow("5 ceiling under a loft") << 5 << u"335"_s;
        QTest::newRow("6 slightly ventilated cavity") << 6 << u"425"_s;
    }
    void loadStructure()
    {
        QFETCH(int, code);
        QFETCH(QString, thickness);
        open(*m_s, code);
        // A plain load must raise no Error event.
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts().join(u'\n')));

        // The table's own rows are the reference; there must be some for the comparison to mean
        // anything.
        MemoryLayerRows want = tableRows(m_db, code);
        QVERIFY(want.rowCount() > 0);
        QCOMPARE(m_s->LayerCount(), want.rowCount());
        QCOMPARE(codesOf(*m_s), codesOf(want));
        // The display cells are refreshed by the calculation on both sides.
        LayerCalculation refresh;
        refresh.setStructType(m_s->StructType());
        refresh.setExternal(m_s->External());
        refresh.Redraw(want);
        const QString differ = rowsDiffer(m_s->layerRows(), want);
        QVERIFY2(differ.isEmpty(), qPrintable(differ));

        // A positive SpessoreStd locks the thickness: in structure 1, q1205 at 250 mm cannot be
        // typed over, while q3101, without a standard, can.
        for (int r = 1; r <= want.rowCount(); ++r) {
            const bool standard = lx::valComma(want.cell(r, u"SpessoreStd"_s)) > 0;
            QVERIFY2(m_s->layerCellEditable(r, u"Spessore"_s) == !standard,
                     qPrintable(u"row %1: SpessoreStd %2"_s.arg(r).arg(lx::valComma(want.cell(r, u"SpessoreStd"_s)))));
            QVERIFY(!m_s->layerCellEditable(r, u"CodMateriale"_s));
            QVERIFY(!m_s->layerCellEditable(r, u"Conduttivita"_s));
        }
        QCOMPARE(m_s->Thickness(), thickness);
        QCOMPARE(m_s->lblThickness().text(), thickness);
        // After a load the current layer is the last row.
        QCOMPARE(m_s->CurrentLayer(), want.rowCount());
        QVERIFY(m_s->Trasmittanza() > 0);
        // A fresh read of the table, because resultsDiffer lets the calculation refresh the rows
        // it is given.
        const QString results = resultsDiffer(*m_s, tableRows(m_db, code));
        QVERIFY2(results.isEmpty(), qPrintable(results));
        QVERIFY(m_redraws > 0);
    }

    // RV is never stored: a loaded layer shows its Permeanza50 there, whatever else the row holds.
    void loadedRvIsPermeanza50()
    {
        // Row 3 gets two distinct permeances, so the RV cell shows which one it copies; row 1 is
        // untouched and keeps the sample's 10.
        QCOMPARE(sqlExec(m_db, u"UPDATE Strati SET Permeanza95 = 3, Permeanza50 = 77 WHERE Codice = 1 AND Strato = 3"_s), QString());
        open(*m_s, 1);
        QCOMPARE(lx::valComma(m_s->layerCell(3, u"RV"_s)), 77.0);
        QCOMPARE(lx::valComma(m_s->layerCell(1, u"RV"_s)), 10.0);
        QCOMPARE(lx::valComma(m_s->layerCell(3, u"Permeanza95"_s)), 3.0);
    }

    // A structure without layers, or StrCode 0, loads an empty grid with zero results.
    void loadNothing_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("StrCode 0") << 0;
        QTest::newRow("a structure without layers") << 99;
    }
    void loadNothing()
    {
        QFETCH(int, code);
        // A structure is loaded first, so the switch to an empty one must clear the rows, the
        // current layer and the results.
        open(*m_s, 1);
        QCOMPARE(m_s->LayerCount(), 4);
        m_s->setStrCode(code);
        QCOMPARE(m_s->LayerCount(), 0);
        QCOMPARE(m_s->CurrentLayer(), 0);
        // The total of an empty structure is "0", with no decimals.
        QCOMPARE(m_s->Thickness(), u"0"_s);
        QCOMPARE(m_s->Trasmittanza(), 0.0f);
    }

    // A reload that fails empties the grid, so the layers of the structure shown before can never
    // be saved as those of another one; the failure is an Error event.
    void failedReloadEmptiesGrid_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("missing layer table") << u"LayerTable"_s;
        QTest::newRow("missing database file") << u"DatabaseName"_s;
        QTest::newRow("not a database") << u"garbage"_s;
    }
    void failedReloadEmptiesGrid()
    {
        QFETCH(QString, change);
        open(*m_s, 1);
        QCOMPARE(m_s->LayerCount(), 4);
        // The dump taken now must still hold after the failed reload and the refused save.
        const QString before = dump(m_db);
        m_errors.clear();
        if (change == u"LayerTable"_s) {
            m_s->setLayerTable(u"StratiMancanti"_s);
        } else if (change == u"DatabaseName"_s) {
            m_s->setDatabaseName(m_dir->filePath(u"manca.db"_s));
        } else {
            const QString bad = m_dir->filePath(u"rotto.db"_s);
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
            f.close();
            m_s->setDatabaseName(bad);
        }
        // Reported: an Error event, or the recordset's own box for a missing table.
        QVERIFY(!m_errors.isEmpty() || !m_boxes.records().isEmpty());
        QCOMPARE(m_s->LayerCount(), 0);
        QCOMPARE(m_s->Thickness(), u"0"_s);
        // Nothing of structure 1 can now be written under another code.
        QVERIFY(!m_s->SaveStr(2));
        // The failed loads and the refused save leave every row of the database as it was.
        QCOMPARE(dump(m_db), before);
        // SaveStr(2) set StrCode to 2 even though it refused, so restoring the table and the file
        // loads structure 2's six layers.
        m_s->setLayerTable(u"Strati"_s);
        m_s->setDatabaseName(m_db);
        QCOMPARE(codesOf(*m_s), (QStringList{u"q4101"_s, u"q1203"_s, u"q3"_s, u"q3204"_s, u"q1202"_s, u"q4102"_s}));
    }

    // A password-protected job database: the password reaches the opening whole, even with the
    // characters of a connect text in it; setting it alone does not reload.
    void passwordProtectedDatabase_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("attribute separator inside") << u"chiave;PWD=x"_s;
        QTest::newRow("braces") << u"{chiave}}x"_s;
        QTest::newRow("blanks at both ends") << u" chiave "_s;
    }
    void passwordProtectedDatabase()
    {
        QFETCH(QString, password);
        const QString file = m_dir->filePath(u"protetto.db"_s);
        // Workspace 0 creates an empty database protected by the password; the sample's two tables
        // are then copied into it through ATTACH.
        lx::db::Engine::instance().Workspaces(Variant(std::int32_t{0}))->CreateDatabase(file, password)->Close();
        QString copy = u"ATTACH DATABASE '%1' AS s;"_s.arg(m_db);
        // The CREATE texts of Strutture and Strati come from the copy, so the new tables have the
        // same columns and types.
        const SqlResult schema = sqlQuery(m_db, u"SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND tbl_name IN ('Strutture', 'Strati') ORDER BY type"_s);
        for (const QVariantList &row : schema.rows)
            copy += row.first().toString() + u";"_s;
        copy += u"INSERT INTO main.Strutture SELECT * FROM s.Strutture; INSERT INTO main.Strati SELECT * FROM s.Strati;"_s;
        QCOMPARE(sqlExec(file, copy), QString());

        // The password is set before open, so the very first load already uses it.
        m_s->setPassword(password);
        open(*m_s, 1, file);
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts().join(u'\n')));
        QCOMPARE(codesOf(*m_s), kStructure1);

        // A wrong password set now changes nothing until the next load, which then fails.
        m_redraws = 0;
        m_s->setPassword(u"sbagliata"_s);
        QCOMPARE(m_s->LayerCount(), 4);
        QCOMPARE(m_redraws, 0);
        // setStrCode starts the next load, which fails with the wrong password and empties the
        // grid.
        m_s->setStrCode(2);
        QVERIFY(!m_errors.isEmpty());
        QCOMPARE(m_s->LayerCount(), 0);

        // The stored properties never carry it, and a stored one is not used.
        m_s->setPassword(password);
        m_s->setStrCode(1);
        QCOMPARE(m_s->LayerCount(), 4);
        lx::host::MemoryPropertyBag bag;
        m_s->WriteProperties(bag);
        // Neither a Password entry nor the password inside any other value may appear in the bag.
        QVERIFY(!bag.contains(u"Password"_s));
        for (const auto &e : bag.entries())
            QVERIFY2(!e.value.toString().contains(password), qPrintable(e.name));
        // A stored Password is added by hand; the other control already holds the right one, so a
        // load without errors shows the stored one was not used.
        bag.writeProperty(u"Password"_s, Variant(u"sbagliata"_s));
        auto other = makeControl();
        other->setPassword(password);
        m_errors.clear();
        other->ReadProperties(bag);
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts().join(u'\n')));
        QCOMPARE(codesOf(*other), kStructure1);
    }

    // ---------------------------------------------------------------- saving

    // Nothing is written without a structure code: the result says so.
    void saveWithoutCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("StrCode 0") << 0;
        QTest::newRow("StrCode negative") << -3;
    }
    void saveWithoutCode()
    {
        QFETCH(int, code);
        open(*m_s, 1);
        const QString before = dump(m_db);
        // A zero or negative code loads nothing but is kept, and SaveStr then refuses.
        m_s->setStrCode(code);
        m_errors.clear();
        QVERIFY(!m_s->SaveStr());
        QCOMPARE(m_s->StrCode(), code);
        QCOMPARE(dump(m_db), before);
        // The host is told why.
        QCOMPARE(m_errors.size(), 1);
        // The routine text starts with the routine's name in brackets.
        QVERIFY2(m_errors.first().routine.startsWith(u"[SaveStr] "_s), qPrintable(errorTexts().join(u'\n')));
    }

    // Without a database (or with a table name missing) there is nothing to save into.
    void saveWithoutDatabase()
    {
        // No database is set yet, so the first SaveStr has nothing to write into; the second has a
        // database and a layer table but no main table, and refuses too.
        m_s->setStrCode(1);
        QVERIFY(!m_s->SaveStr());
        m_s->setDatabaseName(m_db);
        m_s->setLayerTable(u"Strati"_s);
        QVERIFY(!m_s->SaveStr(1));
        QCOMPARE(m_s->StrCode(), 1);
        // The copy still holds the same rows as the sample.
        QCOMPARE(dump(m_db), dump(sampleDb()));
        // Each refusal is reported to the host.
        QCOMPARE(m_errors.size(), 2);
        for (const Event &e : std::as_const(m_errors))
            QVERIFY2(e.routine.startsWith(u"[SaveStr] "_s), qPrintable(e.routine));
    }

    // The rows the table holds after the save are counted: a count that differs from the rows
    // written is shown.
    void saveCountsTheRows()
    {
        // The trigger adds a row with Strato 99 whenever Strato 1 is inserted, so saving structure
        // 1's 4 layers leaves 5 rows and the count check must speak.
        QCOMPARE(sqlExec(m_db, u"CREATE TRIGGER doppio AFTER INSERT ON Strati WHEN NEW.Strato = 1 "
                               "BEGIN INSERT INTO Strati (Codice, Strato, CodMateriale) VALUES (NEW.Codice, 99, 'q3'); END"_s),
                 QString());
        open(*m_s, 1);
        m_boxes.clear();
        (void)m_s->SaveStr();
        QVERIFY(!m_boxes.records().isEmpty());
        QCOMPARE(m_boxes.records().first().request.text, u"Nell'operazione sono state coinvolte 5 righe anzichè 4."_s);
        QCOMPARE(m_boxes.records().first().request.icon, lx::host::Icon::Critical);
        QCOMPARE(m_boxes.records().first().request.title, kTitle);
    }

    // Setting StrCode reloads, also to the same code: unsaved edits are dropped.
    void strCodeReloads()
    {
        open(*m_s, 1);
        // 150 in place of 100 raises the total from 375 to 425.
        QVERIFY(m_s->editLayerCell(3, u"Spessore"_s, u"150"_s));
        QCOMPARE(m_s->Thickness(), u"425"_s);
        m_redraws = 0;
        m_s->setStrCode(1);
        // The reload brings back the stored 100 and the total 375.
        QCOMPARE(thicknessOf(*m_s, 3), 100.0);
        QCOMPARE(m_s->Thickness(), u"375"_s);
        QVERIFY(m_redraws > 0);
    }

    // Saving an empty list removes the structure's layers and sets its Spessore to 0; the other
    // structures keep theirs.
    void saveEmptyList()
    {
        open(*m_s, 1);
        // One Yes for each Delete, since each one asks.
        m_boxes.addAnswers({Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes});
        for (int i = 0; i < 4; ++i)
            m_s->Delete();
        QCOMPARE(m_s->LayerCount(), 0);
        QCOMPARE(m_s->CurrentLayer(), 0);
        // Dump lines of structures 2 to 9 start with their code followed by '|' or '='; they are
        // kept to show that they survive the save.
        const QString others = dump(m_db).split(u'\n').filter(QRegularExpression(u"^[2-9][|=]"_s)).join(u'\n');
        QVERIFY(m_s->SaveStr());
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts().join(u'\n')));
        QCOMPARE(sqlQuery(m_db, u"SELECT COUNT(*) FROM Strati WHERE Codice = 1"_s).rows.first().first().toInt(), 0);
        QCOMPARE(sqlQuery(m_db, u"SELECT Spessore FROM Strutture WHERE Codice = 1"_s).rows.first().first().toDouble(), 0.0);
        QCOMPARE(dump(m_db).split(u'\n').filter(QRegularExpression(u"^[2-9][|=]"_s)).join(u'\n'), others);
    }

    // An edited structure saved and loaded again is the same: layers 1..n, every stored field,
    // and the main table's Spessore is their total.
    void saveRoundTrip_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("saveAs");
        QTest::addColumn<QString>("layerTable");
        // saveAs 0 saves under the loaded code, and 5 saves structure 1's edited rows over
        // structure 5; the last row uses a copy of the layer table without CodFamiglia.
        QTest::newRow("edited in place") << 1 << 0 << u"Strati"_s;
        QTest::newRow("radiant panel floor") << 4 << 0 << u"Strati"_s;
        QTest::newRow("cavity wall with an air layer") << 2 << 0 << u"Strati"_s;
        QTest::newRow("saved over another structure") << 1 << 5 << u"Strati"_s;
        QTest::newRow("layer table without CodFamiglia") << 1 << 0 << u"StratiSenzaFamiglia"_s;
    }
    void saveRoundTrip()
    {
        QFETCH(int, code);
        QFETCH(int, saveAs);
        QFETCH(QString, layerTable);
        if (layerTable != u"Strati"_s) {
            // The new table's CREATE text is Strati's with the name swapped and the CodFamiglia
            // column cut, and the insert names every other column.
            QString create = sqlQuery(m_db, u"SELECT sql FROM sqlite_master WHERE name = 'Strati'"_s).rows.first().first().toString();
            create.replace(u"\"Strati\""_s, u"\"%1\""_s.arg(layerTable)).replace(u", \"CodFamiglia\" SHORT"_s, QString());
            QVERIFY(!create.contains(u"CodFamiglia"_s));
            const QString columns = u"Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, "
                                    "Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, "
                                    "Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep"_s;
            QCOMPARE(sqlExec(m_db, create + u"; INSERT INTO %1 SELECT %2 FROM Strati;"_s.arg(layerTable, columns)), QString());
        }
        // A description with the characters SQL text must quote.
        QCOMPARE(sqlExec(m_db, u"UPDATE %1 SET Descr = Descr || ' d''\"angolo\"; -- /*' WHERE Codice = %2 AND Strato = 1"_s
                                   .arg(layerTable).arg(code)),
                 QString());
        QVERIFY(showEditor(*m_s));
        open(*m_s, code, {}, layerTable);
        QVERIFY(m_s->LayerCount() > 2);
        QVERIFY(textOf(m_s->layerCell(1, u"Descr"_s)).endsWith(u" d'\"angolo\"; -- /*"_s));
        // Edits: a thickness typed, a material with an image path added, a move and a removal.
        int free = 1;
        // free is the first row whose thickness can be typed; the loop stops at the last row at
        // most.
        while (free < m_s->LayerCount() && !m_s->layerCellEditable(free, u"Spessore"_s))
            ++free;
        // "17,5" uses the Italian decimal comma.
        QVERIFY(m_s->editLayerCell(free, u"Spessore"_s, u"17,5"_s));
        // q3107 brings an image path from the archive, checked after the save.
        m_s->FindCode(u"q3107"_s);
        m_s->InsertLast();
        QVERIFY(m_s->editLayerCell(m_s->LayerCount(), u"Spessore"_s, u"40"_s));
        // Moving row 1 down and deleting the next-to-last row leave the inserted q3107 last; the
        // queued Yes answers the delete question.
        m_s->setCurrentLayer(1);
        m_s->MoveDown();
        m_boxes.addAnswer(Answer::Yes);
        m_s->setCurrentLayer(m_s->LayerCount() - 1);
        m_s->Delete();
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts().join(u'\n')));
        const MemoryLayerRows edited = snapshot(*m_s);
        QCOMPARE(codesOf(edited).last(), u"q3107"_s);

        const QString before = dump(m_db, layerTable);
        // SaveStr(0) keeps the loaded code; a positive code saves under it and becomes StrCode.
        QVERIFY(m_s->SaveStr(saveAs));
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts().join(u'\n')));
        const int saved = saveAs > 0 ? saveAs : code;
        QCOMPARE(m_s->StrCode(), saved);

        // The stored Strato numbers must run 1, 2, … n with no gaps.
        const SqlResult strati = sqlQuery(m_db, u"SELECT Strato FROM %1 WHERE Codice = %2 ORDER BY Strato"_s.arg(layerTable).arg(saved));
        QCOMPARE(strati.rows.size(), edited.rowCount());
        for (int i = 0; i < strati.rows.size(); ++i)
            QCOMPARE(strati.rows.at(i).first().toInt(), i + 1);
        // RV is not stored, so it is skipped; the narrow table has no CodFamiglia either.
        const QStringList skip = layerTable == u"Strati"_s ? QStringList{u"RV"_s} : QStringList{u"RV"_s, u"CodFamiglia"_s};
        const QString stored = rowsDiffer(tableRows(m_db, saved, layerTable), edited, skip);
        QVERIFY2(stored.isEmpty(), qPrintable(stored));
        // The last row is q3107, whose archive image path must be stored unchanged.
        QCOMPARE(textOf(tableRows(m_db, saved, layerTable).cell(edited.rowCount(), u"PathFileImg"_s)), u"immagini/materiali/3107.png"_s);
        double total = 0;
        for (int r = 1; r <= edited.rowCount(); ++r)
            total += lx::valComma(edited.cell(r, u"Spessore"_s));
        const double spessore = sqlQuery(m_db, u"SELECT Spessore FROM Strutture WHERE Codice = %1"_s.arg(saved)).rows.first().first().toDouble();
        // Strutture.Spessore must equal the sum of the layer thicknesses within near()'s
        // tolerance.
        QVERIFY2(near(spessore, total), qPrintable(u"Spessore %1, layers %2"_s.arg(spessore).arg(total)));

        // Only the saved structure changed.
        QStringList beforeOthers = before.split(u'\n');
        QStringList afterOthers = dump(m_db, layerTable).split(u'\n');
        // Lines of the saved code start with its number and '|' or '='; all other lines must match
        // before and after.
        const auto notSaved = [saved](const QString &line) {
            return !line.startsWith(QString::number(saved) + u'|') && !line.startsWith(QString::number(saved) + u'=');
        };
        beforeOthers.removeIf([&](const QString &l) { return !notSaved(l); });
        afterOthers.removeIf([&](const QString &l) { return !notSaved(l); });
        QCOMPARE(afterOthers, beforeOthers);

        // Loaded again, in a control of its own: the same layers and results.
        auto again = makeControl();
        // The element properties are copied from m_s after the load, since the Strutture row of
        // the saved-over structure 5 can hold other ones.
        open(*again, saved, {}, layerTable);
        again->setStructType(m_s->StructType());
        again->setExternal(m_s->External());
        again->setRivestimento(m_s->Rivestimento());
        QCOMPARE(codesOf(*again), codesOf(edited));
        const QString reloaded = rowsDiffer(again->layerRows(), m_s->layerRows(), layerTable == u"Strati"_s ? QStringList{} : QStringList{u"CodFamiglia"_s});
        QVERIFY2(reloaded.isEmpty(), qPrintable(reloaded));
        QCOMPARE(again->Thickness(), m_s->Thickness());
        const QString results = resultsDiffer(*again, tableRows(m_db, saved, layerTable));
        QVERIFY2(results.isEmpty(), qPrintable(results));
        QVERIFY(near(again->Trasmittanza(), m_s->Trasmittanza(), 1e-6));
    }

    // Layers are read in the order of Strato whatever its numbers, and saved as 1 to n.
    void strataRenumbered()
    {
        // Strato becomes 100 - 10 × Strato: 1, 2, 3, 4 turn into 90, 80, 70, 60, so the ascending
        // order reverses the layers.
        QCOMPARE(sqlExec(m_db, u"UPDATE Strati SET Strato = 100 - Strato * 10 WHERE Codice = 1"_s), QString());
        open(*m_s, 1);
        QCOMPARE(codesOf(*m_s), (QStringList{u"q4102"_s, u"q3101"_s, u"q1205"_s, u"q4101"_s}));
        QVERIFY(m_s->SaveStr());
        const SqlResult r = sqlQuery(m_db, u"SELECT Strato, CodMateriale FROM Strati WHERE Codice = 1 ORDER BY Strato"_s);
        QStringList got;
        for (const QVariantList &row : r.rows)
            got << row.at(0).toString() + u':' + row.at(1).toString();
        // Saved back as 1 to 4 in the order shown.
        QCOMPARE(got, (QStringList{u"1:q4102"_s, u"2:q3101"_s, u"3:q1205"_s, u"4:q4101"_s}));
    }

    // A code the main table does not hold cannot take the thickness: nothing is written.
    void saveUnderUnknownCode()
    {
        open(*m_s, 1);
        const QString before = dump(m_db);
        // Code 77 has no Strutture row; the test expects a refusal before any layer is written,
        // and StrCode still becomes 77.
        const bool saved = m_s->SaveStr(77);
        QCOMPARE(m_s->StrCode(), 77);
        QCOMPARE(dump(m_db), before);
        QVERIFY(!saved);
        QVERIFY(!m_errors.isEmpty());
        // The routine text also names the step that failed.
        QVERIFY2(m_errors.first().routine.startsWith(u"[SaveStr] "_s) && m_errors.first().routine.contains(u"Update Spessore totale"_s),
                 qPrintable(errorTexts().join(u'\n')));
    }

    // ---------------------------------------------------------------- lists and search

    // One family tab per family of the maker's archive (by description), then "Pannelli"; the
    // maker's side also has "Intercapedini", the user's does not.
    void familyTabs_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QStringList>("keys");
        // A tab key is "a", the side digit and the family code: a01 is family 1 on side 0 and a11
        // on side 1; the panels' tab ends in -1, and the air layers' a00 is on the maker's side
        // only.
        QTest::newRow("maker's side") << 0 << QStringList{u"a02"_s, u"a04"_s, u"a03"_s, u"a01"_s, u"a05"_s, u"a08"_s, u"a07"_s, u"a06"_s, u"a0-1"_s, u"a00"_s};
        QTest::newRow("user's side") << 1 << QStringList{u"a12"_s, u"a14"_s, u"a13"_s, u"a11"_s, u"a15"_s, u"a18"_s, u"a17"_s, u"a16"_s, u"a1-1"_s};
    }
    void familyTabs()
    {
        QFETCH(int, side);
        QFETCH(QStringList, keys);
        QVERIFY(showEditor(*m_s));
        // selectSide, selectFamily and selectGroup return whether they could select.
        QVERIFY(m_s->selectSide(side));
        QCOMPARE(m_s->tabLxUs().currentIndex(), side);
        QCOMPARE(tabKeys(m_s->tabArchivio()), keys);
        // The tabs follow the family descriptions, so Calcestruzzi comes first although its key is
        // a02.
        QCOMPARE(m_s->tabArchivio().tabText(0), u"Calcestruzzi"_s);
        QCOMPARE(m_s->tabArchivio().tabText(8), u"Pannelli"_s);
        if (side == 0)
            QCOMPARE(m_s->tabArchivio().tabText(9), u"Intercapedini"_s);
    }

    // The groups of a family and the items of a group, with their keys and texts.
    void lists()
    {
        QVERIFY(showEditor(*m_s));
        QVERIFY(m_s->selectSide(0));
        QVERIFY(m_s->selectFamily(u"a01"_s));
        const auto &groups = m_s->lvwPagina();
        // Column 2 of a group holds its text; a group with a brand shows the brand before the
        // series, joined by '-'.
        QCOMPARE(itemKeys(groups), (QStringList{u"a12"_s, u"a11"_s, u"a13"_s}));
        QCOMPARE(groups.items().cellText(1, 2), u"Laterizi forati e tramezze"_s);
        QCOMPARE(groups.items().cellText(3, 2), u"Generico-Blocchi in laterizio alveolato"_s);
        QVERIFY(m_s->selectGroup(u"a12"_s));
        const auto &items = m_s->lvwDati();
        QCOMPARE(itemKeys(items), (QStringList{u"a1201"_s, u"a1202"_s, u"a1203"_s, u"a1204"_s, u"a1205"_s}));
        const int i = items.items().itemIndex(u"a1203"_s);
        // Item columns: 1 the hatch, 2 the number, 3 the description, 4 the standard thickness, 5
        // the boss height, 6 the conductivity in the locale's format.
        QCOMPARE(items.items().cellText(i, 1), u"O"_s);
        QCOMPARE(items.items().cellText(i, 2), u"1203"_s);
        QCOMPARE(items.items().cellText(i, 3), u"Mattone forato sp. 120 mm"_s);
        QCOMPARE(items.items().cellText(i, 6), u"0,387"_s);

        // A material without a standard thickness shows "-".
        QVERIFY(m_s->selectFamily(u"a03"_s));
        QVERIFY(m_s->selectGroup(u"a31"_s));
        QCOMPARE(items.items().cellText(items.items().itemIndex(u"a3101"_s), 4), u"-"_s);

        // Panels: groups negated, "-" as boss height of a panel without bosses.
        QVERIFY(m_s->selectFamily(u"a0-1"_s));
        // By brand, then series: "Fornitore A", "Fornitore B", "Generico".
        QCOMPARE(itemKeys(groups), (QStringList{u"a-2"_s, u"a-3"_s, u"a-1"_s}));
        QCOMPARE(groups.items().cellText(3, 2), u"Generico-Pannelli bugnati"_s);
        QVERIFY(m_s->selectGroup(u"a-2"_s));
        // An item key is "a" followed by the code without the side letter: 1203 gives a1203 and
        // panel 201 gives a201.
        QCOMPARE(itemKeys(items), (QStringList{u"a201"_s, u"a202"_s, u"a203"_s}));
        QCOMPARE(items.items().cellText(items.items().itemIndex(u"a202"_s), 5), u"-"_s);
        QCOMPARE(items.items().cellText(items.items().itemIndex(u"a201"_s), 1), u"X"_s);

        // Air layers: the seven kinds.
        QVERIFY(m_s->selectFamily(u"a00"_s));
        QCOMPARE(itemKeys(groups), QStringList{u"a0"_s});
        QCOMPARE(items.items().itemCount(), 7);
        for (int k = 1; k <= 7; ++k) {
            QCOMPARE(items.items().item(k).key, u"a%1"_s.arg(k));
            // Every air layer shows AirLayerName(k) as its text and the hatch M4.
            QCOMPARE(items.items().cellText(k, 3), AirLayerName(k));
            QCOMPARE(items.items().cellText(k, 1), u"M4"_s);
        }
        // An unknown group or family is not selected, and the call returns false.
        QVERIFY(!m_s->selectGroup(u"a99"_s));
        QVERIFY(!m_s->selectFamily(u"a09"_s));
    }

    // FindCode: the side, family, group and material it selects, or the message that says why
    // it cannot. After a failure no material is selected, so nothing can be inserted by mistake.
    void findCode_data()
    {
        // A code is an optional side letter, q or u, an optional p for panels, then the group and
        // item digits (q1203 is group 12, item 03, key a1203); inserted is what InsertLast adds
        // afterwards, a panel bringing its insulation.
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("inserted");
        QTest::newRow("q1203 maker's material") << u"q1203"_s << 0 << u"a01"_s << u"a12"_s << u"a1203"_s << QString() << QStringList{u"q1203"_s};
        QTest::newRow("Q1203 upper case") << u"Q1203"_s << 0 << u"a01"_s << u"a12"_s << u"a1203"_s << QString() << QStringList{u"q1203"_s};
        QTest::newRow("u1203 user's material") << u"u1203"_s << 1 << u"a11"_s << u"a12"_s << u"a1203"_s << QString() << QStringList{u"u1203"_s};
        QTest::newRow("1203 without letter") << u"1203"_s << 0 << u"a01"_s << u"a12"_s << u"a1203"_s << QString() << QStringList{u"q1203"_s};
        QTest::newRow("qp101 maker's panel") << u"qp101"_s << 0 << u"a0-1"_s << u"a-1"_s << u"a101"_s << QString() << QStringList{u"qp101"_s, u"q3401"_s};
        QTest::newRow("p101 panel without side letter") << u"p101"_s << 0 << u"a0-1"_s << u"a-1"_s << u"a101"_s << QString() << QStringList{u"qp101"_s, u"q3401"_s};
        QTest::newRow("qp305 panel without insulation") << u"qp305"_s << 0 << u"a0-1"_s << u"a-3"_s << u"a305"_s << QString() << QStringList{u"qp305"_s};
        QTest::newRow("3 horizontal air layer") << u"3"_s << 0 << u"a00"_s << u"a0"_s << u"a3"_s << QString() << QStringList{u"q3"_s};
        QTest::newRow("u3: air layers are the maker's") << u"u3"_s << 0 << u"a00"_s << u"a0"_s << u"a3"_s << QString() << QStringList{u"q3"_s};
        QTest::newRow("q7 well-ventilated air layer") << u"q7"_s << 0 << u"a00"_s << u"a0"_s << u"a7"_s << QString() << QStringList{u"q7"_s};
        QTest::newRow("unknown item of a known group") << u"q1299"_s << 0 << u"a01"_s << u"a12"_s << QString() << u"Materiale non trovato"_s << QStringList{};
        QTest::newRow("user's item missing") << u"u1204"_s << 1 << u"a11"_s << u"a12"_s << QString() << u"Materiale non trovato"_s << QStringList{};
        QTest::newRow("unknown group") << u"q9901"_s << -1 << QString() << QString() << QString() << u"Gruppo materiale non trovato"_s << QStringList{};
        QTest::newRow("group only on the maker's side") << u"u4101"_s << -1 << QString() << QString() << QString() << u"Gruppo materiale non trovato"_s << QStringList{};
        QTest::newRow("unknown panel") << u"qp199"_s << 0 << u"a0-1"_s << u"a-1"_s << QString() << u"Pannello non trovato"_s << QStringList{};
        QTest::newRow("unknown panel group") << u"qp999"_s << -1 << QString() << QString() << QString() << u"Gruppo pannello non trovato"_s << QStringList{};
        QTest::newRow("user's panels: none") << u"up101"_s << -1 << QString() << QString() << QString() << u"Gruppo pannello non trovato"_s << QStringList{};
        QTest::newRow("letter alone") << u"q"_s << -1 << QString() << QString() << QString() << u"Gruppo materiale non trovato"_s << QStringList{};
        QTest::newRow("blanks around") << u" q1203 "_s << 0 << u"a01"_s << u"a12"_s << u"a1203"_s << QString() << QStringList{u"q1203"_s};
    }
    void findCode()
    {
        QFETCH(QString, code);
        QFETCH(int, side);
        QFETCH(QString, family);
        QFETCH(QString, group);
        QFETCH(QString, material);
        QFETCH(QString, message);
        QFETCH(QStringList, inserted);
        QVERIFY(showEditor(*m_s));
        // Structure 5, whose three layers the cases without a group must find unchanged.
        open(*m_s, 5);
        // Something else selected first, so that a failure cannot leave it selected.
        QVERIFY(m_s->selectSide(0));
        QVERIFY(m_s->selectFamily(u"a04"_s));
        QVERIFY(m_s->selectGroup(u"a41"_s));
        QVERIFY(m_s->selectMaterial(u"a4101"_s));
        m_boxes.clear();

        m_s->FindCode(code);
        if (message.isEmpty()) {
            QVERIFY2(m_boxes.records().isEmpty(), qPrintable(boxTexts().join(u'\n')));
        } else {
            // Exactly one box, critical, with the control's title.
            QCOMPARE(boxTexts(), QStringList{message});
            QCOMPARE(m_boxes.records().first().request.icon, lx::host::Icon::Critical);
            QCOMPARE(m_boxes.records().first().request.title, kTitle);
        }
        // Without the group nothing was searched: the lists are the user's business.
        if (side < 0) {
            QCOMPARE(codesOf(*m_s), (QStringList{u"q3202"_s, u"q2105"_s, u"q4103"_s}));
            return;
        }
        QCOMPARE(m_s->tabLxUs().currentIndex(), side);
        QCOMPARE(m_s->tabArchivio().selectedKey(), family);
        QCOMPARE(selectedKey(m_s->lvwPagina()), group);
        QCOMPARE(selectedKey(m_s->lvwDati()), material);

        m_boxes.clear();
        const QStringList before = codesOf(*m_s);
        // Inserting after the search shows the selection is the one checked, and after a failed
        // search that nothing at all is inserted.
        m_s->InsertLast();
        QCOMPARE(codesOf(*m_s), before + inserted);
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts().join(u'\n')));
    }

    // The user's path through the keyboard: a code typed and Enter in the code box selects the
    // material; Enter in the material list inserts it. Each key used is given back as 0.
    void keyboardPath()
    {
        // The window must be active for focus changes to take effect, and the focus checks below
        // rely on them.
        QVERIFY(showEditor(*m_s));
        m_s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_s.get()));
        open(*m_s, 1);
        m_s->txtCodice().setFocus();
        m_s->txtCodice().setText(u"q3204"_s);
        qint16 key = 13;
        m_s->KeyPressed(key);
        QCOMPARE(key, qint16(0));
        QCOMPARE(selectedKey(m_s->lvwDati()), u"a3204"_s);
        QCOMPARE(codesOf(*m_s), kStructure1);
        m_s->lvwDati().setFocus();
        key = 13;
        m_s->KeyPressed(key);
        QCOMPARE(key, qint16(0));
        // The material is appended to the 4 layers, so the new row 5 becomes current.
        QCOMPARE(codesOf(*m_s), kStructure1 + QStringList{u"q3204"_s});
        QCOMPARE(m_s->CurrentLayer(), 5);
        // The grid has taken the focus on the new layer's thickness: the digits typed and Enter
        // set it, and on the last row the focus goes back to the code box for the next code.
        QTRY_VERIFY(QApplication::focusWidget() && (QApplication::focusWidget() == &m_s->grdStrati()
                                                    || m_s->grdStrati().isAncestorOf(QApplication::focusWidget())));
        for (const char c : {'8', '0'})
            QTest::keyClick(QApplication::focusWidget(), c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // QTRY_ retries while events run, so commits and focus moves that happen later are
        // awaited.
        QTRY_COMPARE(thicknessOf(*m_s, 5), 80.0);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&m_s->txtCodice()));
        // The total grows from 375 by the 80 mm just typed to 455.
        QTRY_COMPARE(m_s->Thickness(), u"455"_s);
        // A key no part uses is left as it is.
        key = 65;
        m_s->KeyPressed(key);
        QCOMPARE(key, qint16(65));
        QCOMPARE(m_s->LayerCount(), 5);
    }

    // KeyPressed acts by the part that is active when the host passes the key: Enter in the
    // material list inserts, in the code box searches, anywhere else does nothing.
    void keyPressedByActivePart_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<qint16>("keyAfter");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("selected");
        // keyAfter 13 means the key was not used; selected is the material selected afterwards.
        QTest::newRow("material list") << u"lvwDati"_s << qint16(0) << kStructure1 + QStringList{u"q3204"_s} << u"a3204"_s;
        QTest::newRow("code box") << u"txtCodice"_s << qint16(0) << kStructure1 << u"a1203"_s;
        QTest::newRow("layer grid") << u"grdStrati"_s << qint16(13) << kStructure1 << u"a3204"_s;
        QTest::newRow("group list") << u"lvwPagina"_s << qint16(13) << kStructure1 << u"a3204"_s;
    }
    void keyPressedByActivePart()
    {
        QFETCH(QString, part);
        QFETCH(qint16, keyAfter);
        QFETCH(QStringList, codes);
        QFETCH(QString, selected);
        QVERIFY(showEditor(*m_s));
        m_s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_s.get()));
        open(*m_s, 1);
        // Each part has had the focus once; the material list last.
        m_s->txtCodice().setFocus();
        m_s->grdStrati().setFocus();
        // The search selects a3204 while the material list gets the focus; the code box then holds
        // another text, so a search from the box would select a1203 instead.
        m_s->FindCode(u"q3204"_s);
        m_s->lvwDati().setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&m_s->lvwDati()));
        m_s->txtCodice().setText(u"q1203"_s);

        // Parts are found by object name, which must match the names in the data rows.
        auto *w = m_s->findChild<QWidget *>(part);
        QVERIFY(w);
        w->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w);
        m_boxes.clear();
        qint16 key = 13;
        m_s->KeyPressed(key);
        QCOMPARE(key, keyAfter);
        QCOMPARE(codesOf(*m_s), codes);
        QCOMPARE(selectedKey(m_s->lvwDati()), selected);
        // No part may show a box for Enter.
        QVERIFY2(m_boxes.records().isEmpty(), qPrintable(boxTexts().join(u'\n')));
    }

    // ---------------------------------------------------------------- insertion

    // A layer built from its archive entry: every field the row takes from the archive.
    void insertedRow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariantMap>("cells");
        QTest::addColumn<bool>("locked");
        // Derived cells follow the archive values: MassaSup 81.6 = 680 kg/m³ × 0.120 m and
        // Resistenza 0.31 ≈ 0.120 / 0.387; keys absent from a map are not checked.
        QTest::newRow("maker's block, standard thickness")
            << u"q1203"_s
            << QVariantMap{{u"CodMateriale"_s, u"q1203"_s}, {u"Descr"_s, u"Mattone forato sp. 120 mm"_s},
                           {u"Spessore"_s, 120.0}, {u"SpessoreStd"_s, 120.0}, {u"Disegno"_s, u"O"_s},
                           {u"CodPannello"_s, QString()}, {u"MassaVol"_s, 680.0}, {u"Conduttivita"_s, 0.387},
                           {u"RV"_s, 10.0}, {u"Permeanza50"_s, 10.0}, {u"Permeanza95"_s, 5.0}, {u"Maggiorazione"_s, 0.0},
                           {u"CapacitaTerm"_s, 1000.0}, {u"MassaSup"_s, 81.6}, {u"Resistenza"_s, 0.31},
                           {u"Trasmittanza"_s, 2.08}, {u"CodFamiglia"_s, 1.0}}
            << true;
        // No standard thickness: Spessore 0 and the cell stays editable; texts are compared
        // trimmed.
        QTest::newRow("maker's insulation, trimmed text and image path")
            << u"q3107"_s
            << QVariantMap{{u"CodMateriale"_s, u"q3107"_s}, {u"Descr"_s, u"Polistirene espanso sinterizzato EPS 80 (15 kg/m³)"_s},
                           {u"Spessore"_s, 0.0}, {u"SpessoreStd"_s, 0.0}, {u"Disegno"_s, u"K"_s}, {u"MassaVol"_s, 15.0},
                           {u"Conduttivita"_s, 0.041}, {u"Permeanza50"_s, 60.0}, {u"Maggiorazione"_s, 10.0},
                           {u"CapacitaTerm"_s, 1450.0}, {u"PathFileImg"_s, u"immagini/materiali/3107.png"_s},
                           {u"CodFamiglia"_s, 3.0}}
            << false;
        QTest::newRow("user's material")
            << u"u1203"_s
            << QVariantMap{{u"CodMateriale"_s, u"u1203"_s}, {u"Descr"_s, u"Forato di cantiere sp. 110 mm"_s},
                           {u"Spessore"_s, 110.0}, {u"SpessoreStd"_s, 110.0}, {u"MassaVol"_s, 700.0},
                           {u"Conduttivita"_s, 0.5}, {u"Permeanza50"_s, 9.0}, {u"Permeanza95"_s, 4.0},
                           {u"CapacitaTerm"_s, 900.0}, {u"CodFamiglia"_s, 1.0}}
            << true;
        // The bare code 4 becomes q4, since air layers belong to the maker's side.
        QTest::newRow("air layer")
            << u"4"_s
            << QVariantMap{{u"CodMateriale"_s, u"q4"_s}, {u"Descr"_s, u"Aria debolmente ventilata (fl.ascend.)"_s},
                           {u"Spessore"_s, 0.0}, {u"SpessoreStd"_s, 0.0}, {u"Disegno"_s, u"M4"_s}}
            << false;
        // A SpessoreStd of 0.001 is above 0, so the pipe layer's thickness is locked.
        QTest::newRow("panel pipe layer")
            << u"qp202"_s
            << QVariantMap{{u"CodMateriale"_s, u"qp202"_s}, {u"Descr"_s, u"Tubo del pannello - Piano con guide sp. 30"_s},
                           {u"Spessore"_s, 0.0}, {u"SpessoreStd"_s, 0.001}, {u"Disegno"_s, u"X"_s},
                           {u"PassoMin"_s, 100.0}, {u"PassoMax"_s, 300.0}, {u"PassoStep"_s, 50.0}}
            << true;
    }
    void insertedRow()
    {
        QFETCH(QString, code);
        QFETCH(QVariantMap, cells);
        QFETCH(bool, locked);
        QVERIFY(showEditor(*m_s));
        open(*m_s, 1);
        m_s->FindCode(code);
        QVERIFY2(m_boxes.records().isEmpty(), qPrintable(boxTexts().join(u'\n')));
        m_s->InsertLast();
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts().join(u'\n')));
        QVERIFY(m_s->LayerCount() >= 5);
        // Structure 1 has 4 layers, so the new one is row 5 and becomes current.
        const int row = 5;
        QCOMPARE(m_s->CurrentLayer(), row);
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            const Variant got = m_s->layerCell(row, it.key());
            if (it.value().typeId() == QMetaType::QString)
                QCOMPARE(textOf(got), it.value().toString());
            else
                QVERIFY2(near(lx::valComma(got), it.value().toDouble()),
                         qPrintable(u"%1: %2 instead of %3"_s.arg(it.key()).arg(lx::valComma(got)).arg(it.value().toDouble())));
        }
        QCOMPARE(m_s->layerCellEditable(row, u"Spessore"_s), !locked);
        const QString results = resultsDiffer(*m_s, snapshot(*m_s));
        QVERIFY2(results.isEmpty(), qPrintable(results));
    }

    // A panel with an insulation code adds its pipe layer at the place and the insulation right
    // below, with the panel's thickness locked and the panel's code; bosses are announced.
    void insertPanel_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("pipeRow");
        QTest::addColumn<double>("insulation");
        QTest::addColumn<QString>("message");
        const QString bosses = u"Il pannello inserito è dotato di bugne di altezza %1 mm."_s + CR
                               + u"È necessario maggiorare lo spessore dello strato soprastante, "
                                 "incrementandolo dell'altezza della bugna."_s;
        // From current row 2: InsertLast puts the pipe layer at 5 and its insulation at 6,
        // InsertBefore at 2 and 3, InsertAfter at 3 and 4; the insulation takes the panel's
        // thickness, e.g. 30 mm for qp101.
        QTest::newRow("bossed panel last")
            << u"qp101"_s << u"InsertLast"_s
            << QStringList{u"q4101"_s, u"q1205"_s, u"q3101"_s, u"q4102"_s, u"qp101"_s, u"q3401"_s} << 5 << 30.0 << bosses.arg(22);
        QTest::newRow("bossed panel before row 2")
            << u"qp201"_s << u"InsertBefore"_s
            << QStringList{u"q4101"_s, u"qp201"_s, u"q3402"_s, u"q1205"_s, u"q3101"_s, u"q4102"_s} << 2 << 20.0 << bosses.arg(25);
        QTest::newRow("flat panel after row 2")
            << u"qp202"_s << u"InsertAfter"_s
            << QStringList{u"q4101"_s, u"q1205"_s, u"qp202"_s, u"q3403"_s, u"q3101"_s, u"q4102"_s} << 3 << 30.0 << QString();
        QTest::newRow("pipe rail without insulation")
            << u"qp305"_s << u"InsertLast"_s
            << QStringList{u"q4101"_s, u"q1205"_s, u"q3101"_s, u"q4102"_s, u"qp305"_s} << 5 << 0.0 << QString();
    }
    void insertPanel()
    {
        QFETCH(QString, code);
        QFETCH(QString, command);
        QFETCH(QStringList, codes);
        QFETCH(int, pipeRow);
        QFETCH(double, insulation);
        QFETCH(QString, message);
        QVERIFY(showEditor(*m_s));
        open(*m_s, 1);
        // Row 2 is current, so InsertBefore and InsertAfter have a fixed place.
        m_s->setCurrentLayer(2);
        m_s->FindCode(code);
        // The boxes of the search are cleared, so only the insertion's message is checked.
        m_boxes.clear();
        run(*m_s, command);
        QCOMPARE(codesOf(*m_s), codes);
        if (message.isEmpty()) {
            QVERIFY2(m_boxes.records().isEmpty(), qPrintable(boxTexts().join(u'\n')));
        } else {
            QCOMPARE(boxTexts(), QStringList{message});
            QCOMPARE(m_boxes.records().first().request.icon, lx::host::Icon::Information);
        }
        QVERIFY(!m_s->layerCellEditable(pipeRow, u"Spessore"_s));
        // The pipe layer itself carries no CodPannello; only the insulation below has it.
        QCOMPARE(textOf(m_s->layerCell(pipeRow, u"CodPannello"_s)), QString());
        if (insulation > 0) {
            const int ins = pipeRow + 1;
            QCOMPARE(thicknessOf(*m_s, ins), insulation);
            QCOMPARE(lx::valComma(m_s->layerCell(ins, u"SpessoreStd"_s)), insulation);
            QCOMPARE(textOf(m_s->layerCell(ins, u"CodPannello"_s)), code);
            QVERIFY(!m_s->layerCellEditable(ins, u"Spessore"_s));
        }
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts().join(u'\n')));
        const QString results = resultsDiffer(*m_s, snapshot(*m_s));
        QVERIFY2(results.isEmpty(), qPrintable(results));
    }

    // A material with data missing is refused with the list of exactly what is missing.
    void incompleteMaterial_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("missing");
        // Each missing item starts with a carriage return, so the list fits between the fixed
        // lines of the message.
        QTest::newRow("conductivity and heat capacity") << u"q3306"_s << (u"\r- Conduttività\r- Capacità Termica"_s);
        QTest::newRow("density") << u"q4106"_s << u"\r- Massa volumica"_s;
        QTest::newRow("both vapour factors") << u"q8204"_s << (u"\r- Res.Vapore umido\r- Res.Vapore asciutto"_s);
    }
    void incompleteMaterial()
    {
        QFETCH(QString, code);
        QFETCH(QString, missing);
        QVERIFY(showEditor(*m_s));
        open(*m_s, 1);
        m_s->FindCode(code);
        // The search finds and selects the material ('a' plus the code without its side letter);
        // the refusal comes only at insertion.
        QCOMPARE(selectedKey(m_s->lvwDati()), u"a"_s + code.mid(1));
        m_boxes.clear();
        m_s->InsertLast();
        QCOMPARE(codesOf(*m_s), kStructure1);
        const QString text = u"Impossibile inserire il materiale selezionato"_s + CR + u"per la mancanza dei seguenti dati:"_s + CR
                             + missing + CR + CR + u"Per inserirli accedere a:"_s + CR + u"'Archivi Utente / Materiali edili'."_s;
        QCOMPARE(boxTexts(), QStringList{text});
        QCOMPARE(m_boxes.records().first().request.icon, lx::host::Icon::Critical);
        QCOMPARE(m_boxes.records().first().request.title, kTitle);
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts().join(u'\n')));
    }

    // Into an empty structure every insertion lands at row 1.
    void insertIntoEmpty_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("InsertLast") << u"InsertLast"_s;
        QTest::newRow("InsertBefore") << u"InsertBefore"_s;
        QTest::newRow("InsertAfter") << u"InsertAfter"_s;
    }
    void insertIntoEmpty()
    {
        QFETCH(QString, command);
        QVERIFY(showEditor(*m_s));
        // Structure 99 has no layers.
        open(*m_s, 99);
        QCOMPARE(m_s->LayerCount(), 0);
        m_s->FindCode(u"q4101"_s);
        run(*m_s, command);
        QCOMPARE(codesOf(*m_s), QStringList{u"q4101"_s});
        QCOMPARE(m_s->CurrentLayer(), 1);
    }

    // ---------------------------------------------------------------- editing commands

    // Every command on structure 1 (current row 2, q1203 selected in the lists): the rows it
    // leaves, the current row, an AfterRedraw, and results that are the calculation's on the rows.
    void editingCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("current");   // -1: not fixed
        // From row 2 (q1205): InsertBefore puts q1203 at 2, InsertAfter at 3, Update replaces
        // q1205, MoveDown swaps rows 2 and 3 and follows to 3, and Delete leaves 2 on q3101.
        QTest::newRow("InsertLast") << u"InsertLast"_s << QStringList{u"q4101"_s, u"q1205"_s, u"q3101"_s, u"q4102"_s, u"q1203"_s} << 5;
        QTest::newRow("InsertBefore") << u"InsertBefore"_s << QStringList{u"q4101"_s, u"q1203"_s, u"q1205"_s, u"q3101"_s, u"q4102"_s} << 2;
        QTest::newRow("InsertAfter") << u"InsertAfter"_s << QStringList{u"q4101"_s, u"q1205"_s, u"q1203"_s, u"q3101"_s, u"q4102"_s} << 3;
        QTest::newRow("Update") << u"Update"_s << QStringList{u"q4101"_s, u"q1203"_s, u"q3101"_s, u"q4102"_s} << 2;
        QTest::newRow("Delete") << u"Delete"_s << QStringList{u"q4101"_s, u"q3101"_s, u"q4102"_s} << 2;
        QTest::newRow("Delete key in the grid") << u"Delete key"_s << QStringList{u"q4101"_s, u"q3101"_s, u"q4102"_s} << 2;
        QTest::newRow("row dragged down") << u"row dragged down"_s << QStringList{u"q4101"_s, u"q3101"_s, u"q4102"_s, u"q1205"_s} << 4;
        QTest::newRow("MoveUp") << u"MoveUp"_s << QStringList{u"q1205"_s, u"q4101"_s, u"q3101"_s, u"q4102"_s} << -1;
        QTest::newRow("MoveDown") << u"MoveDown"_s << QStringList{u"q4101"_s, u"q3101"_s, u"q1205"_s, u"q4102"_s} << 3;
        QTest::newRow("edited thickness") << u"editLayerCell"_s << kStructure1 << -1;
        QTest::newRow("thickness button") << u"thickness button"_s << kStructure1 << -1;
        QTest::newRow("StructType") << u"StructType"_s << kStructure1 << -1;
        QTest::newRow("External") << u"External"_s << kStructure1 << -1;
        QTest::newRow("StrCode reloads") << u"StrCode"_s
                                         << QStringList{u"q4101"_s, u"q1203"_s, u"q3"_s, u"q3204"_s, u"q1202"_s, u"q4102"_s} << 6;
    }
    void editingCommands()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, codes);
        QFETCH(int, current);
        QVERIFY(showEditor(*m_s));
        open(*m_s, 1);
        // q1203 is selected before the current row is set, so every insert and the update use it.
        m_s->FindCode(u"q1203"_s);
        m_s->setCurrentLayer(2);
        QCOMPARE(m_s->CurrentLayer(), 2);
        const MemoryLayerRows before = snapshot(*m_s);
        const float uBefore = m_s->Trasmittanza();
        m_boxes.clear();
        // One Yes for the question Delete or Update asks; other commands leave it unused.
        m_boxes.addAnswer(Answer::Yes);
        m_redraws = 0;
        run(*m_s, command);
        QCOMPARE(codesOf(*m_s), codes);
        if (current >= 0)
            QCOMPARE(m_s->CurrentLayer(), current);
        QVERIFY2(m_redraws > 0, "no AfterRedraw");
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts().join(u'\n')));
        const QString results = resultsDiffer(*m_s, snapshot(*m_s));
        QVERIFY2(results.isEmpty(), qPrintable(results));
        // A change of the element changes the result; any other command changes the rows.
        if (command == u"StructType"_s || command == u"External"_s)
            QVERIFY(m_s->Trasmittanza() != uBefore);
        else
            QVERIFY(!rowsDiffer(m_s->layerRows(), before).isEmpty());
        // Whatever the rows, the row numbers of the thickness locks follow them.
        for (int r = 1; r <= m_s->LayerCount(); ++r)
            QCOMPARE(m_s->layerCellEditable(r, u"Spessore"_s), !(lx::valComma(m_s->layerCell(r, u"SpessoreStd"_s)) > 0));
    }

    // Update asks first; it keeps the old thickness when the new material has no standard one,
    // and the old row stays when the new one cannot be built.
    void update_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("rowCode");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("refusal");   // "-": the question may or may not come
        QTest::addColumn<QStringList>("codes");
        // Row 3 starts as q3101 at 100 mm and editable: q1203 brings 120 and a lock, while q3204
        // and the air layer q3, without a standard, keep 100 and stay editable.
        QTest::newRow("standard thickness replaces") << u"q1203"_s << int(Answer::Yes) << u"q1203"_s << 120.0 << false << QString() << QStringList{u"q4101"_s, u"q1205"_s, u"q1203"_s, u"q4102"_s};
        QTest::newRow("no standard thickness keeps the old") << u"q3204"_s << int(Answer::Yes) << u"q3204"_s << 100.0 << true << QString() << QStringList{u"q4101"_s, u"q1205"_s, u"q3204"_s, u"q4102"_s};
        QTest::newRow("air layer keeps the old") << u"q3"_s << int(Answer::Yes) << u"q3"_s << 100.0 << true << QString() << QStringList{u"q4101"_s, u"q1205"_s, u"q3"_s, u"q4102"_s};
        QTest::newRow("answer No changes nothing") << u"q3204"_s << int(Answer::No) << u"q3101"_s << 100.0 << true << QString() << kStructure1;
        QTest::newRow("incomplete material keeps the row") << u"q3306"_s << int(Answer::Yes) << u"q3101"_s << 100.0 << true
                                                           << u"Impossibile inserire il materiale selezionato"_s << kStructure1;
        QTest::newRow("panel: pipe layer and insulation replace the row") << u"qp202"_s << int(Answer::Yes) << u"qp202"_s << 0.0 << false
                                                                         << QString()
                                                                         << QStringList{u"q4101"_s, u"q1205"_s, u"qp202"_s, u"q3403"_s, u"q4102"_s};
        // q3199 finds nothing, so no material is selected; whether Update still asks is not
        // checked.
        QTest::newRow("nothing selected keeps the row") << u"q3199"_s << int(Answer::Yes) << u"q3101"_s << 100.0 << true << u"-"_s << kStructure1;
    }
    void update()
    {
        QFETCH(QString, code);
        QFETCH(int, answer);
        QFETCH(QString, rowCode);
        QFETCH(double, thickness);
        QFETCH(bool, editable);
        QFETCH(QString, refusal);
        QFETCH(QStringList, codes);
        QVERIFY(showEditor(*m_s));
        open(*m_s, 1);
        m_s->FindCode(code);
        m_s->setCurrentLayer(3);
        m_boxes.clear();
        m_boxes.addAnswer(Answer(answer));
        m_s->Update();
        if (refusal != u"-"_s) {
            QVERIFY(!m_boxes.records().isEmpty());
            const auto &ask = m_boxes.records().first().request;
            QCOMPARE(ask.text, u"Sostituire la riga selezionata?"_s);
            QCOMPARE(ask.buttons, lx::host::Buttons::YesNo);
            QCOMPARE(ask.icon, lx::host::Icon::Exclamation);
            QCOMPARE(ask.title, kTitle);
            // One box for the question, two when a refusal follows it.
            QCOMPARE(m_boxes.records().size(), refusal.isEmpty() ? 1 : 2);
            if (!refusal.isEmpty())
                QVERIFY2(m_boxes.records().last().request.text.startsWith(refusal), qPrintable(boxTexts().join(u'\n')));
        }
        QCOMPARE(codesOf(*m_s), codes);
        QCOMPARE(textOf(m_s->layerCell(3, u"CodMateriale"_s)), rowCode);
        QCOMPARE(thicknessOf(*m_s, 3), thickness);
        QCOMPARE(m_s->layerCellEditable(3, u"Spessore"_s), editable);
        // (A panel adds its insulation below, which may become the current row.)
        if (codes.size() == 4)
            QCOMPARE(m_s->CurrentLayer(), 3);
        const QString results = resultsDiffer(*m_s, snapshot(*m_s));
        QVERIFY2(results.isEmpty(), qPrintable(results));
    }

    // Delete asks; the current row stays at the same index or moves to the new last row.
    void deleteRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("current");
        // Deleting row 4 of 4 leaves 3 rows, so the current row becomes 3; other indexes stay and
        // now point at the row that followed.
        QTest::newRow("answer No keeps the row") << 2 << int(Answer::No) << kStructure1 << 2;
        QTest::newRow("first row") << 1 << int(Answer::Yes) << QStringList{u"q1205"_s, u"q3101"_s, u"q4102"_s} << 1;
        QTest::newRow("middle row") << 2 << int(Answer::Yes) << QStringList{u"q4101"_s, u"q3101"_s, u"q4102"_s} << 2;
        QTest::newRow("last row moves current to the new last") << 4 << int(Answer::Yes) << QStringList{u"q4101"_s, u"q1205"_s, u"q3101"_s} << 3;
    }
    void deleteRow()
    {
        QFETCH(int, row);
        QFETCH(int, answer);
        QFETCH(QStringList, codes);
        QFETCH(int, current);
        open(*m_s, 1);
        m_s->setCurrentLayer(row);
        m_boxes.addAnswer(Answer(answer));
        m_s->Delete();
        // The question comes whatever the answer.
        QCOMPARE(boxTexts(), QStringList{u"Eliminare la riga selezionata?"_s});
        const auto &ask = m_boxes.records().first().request;
        QCOMPARE(ask.buttons, lx::host::Buttons::YesNo);
        QCOMPARE(ask.icon, lx::host::Icon::Exclamation);
        QCOMPARE(ask.title, kTitle);
        QCOMPARE(codesOf(*m_s), codes);
        QCOMPARE(m_s->CurrentLayer(), current);
        const QString results = resultsDiffer(*m_s, snapshot(*m_s));
        QVERIFY2(results.isEmpty(), qPrintable(results));
    }

    // Without a current row, Delete and Update do nothing and ask nothing; moves at the ends do
    // nothing.
    void commandsAtTheEdges()
    {
        // With no rows nothing asks, so no answers are queued and no box may appear.
        open(*m_s, 99);
        m_s->Delete();
        m_s->Update();
        m_s->MoveUp();
        m_s->MoveDown();
        QVERIFY(m_boxes.records().isEmpty());
        QCOMPARE(m_s->LayerCount(), 0);

        // Structure 1 loads its 4 layers for the checks at the ends.
        m_s->setStrCode(1);
        m_s->setCurrentLayer(1);
        m_s->MoveUp();
        QCOMPARE(codesOf(*m_s), kStructure1);
        m_s->setCurrentLayer(4);
        m_s->MoveDown();
        QCOMPARE(codesOf(*m_s), kStructure1);
        QCOMPARE(m_s->CurrentLayer(), 4);

        // Deleting the only row leaves no current layer.
        m_boxes.addAnswers({Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes});
        for (int i = 0; i < 4; ++i)
            m_s->Delete();
        QCOMPARE(m_s->LayerCount(), 0);
        QCOMPARE(m_s->CurrentLayer(), 0);
        QCOMPARE(m_s->Thickness(), u"0"_s);
        QCOMPARE(m_s->Trasmittanza(), 0.0f);
    }

    // A typed thickness is committed in the column's format; the total follows with the user's
    // decimal separator. Locked cells and locked columns refuse the edit.
    void editCell_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("total");
        // From 375 with row 3 at 100: 120 gives 395 and 100,5 gives 375,5; cells show two
        // decimals, totals only the decimals they need.
        QTest::newRow("whole millimetres") << 3 << u"Spessore"_s << u"120"_s << true << u"120,00"_s << u"395"_s;
        QTest::newRow("decimal comma") << 3 << u"Spessore"_s << u"100,5"_s << true << u"100,50"_s << u"375,5"_s;
        QTest::newRow("locked by standard thickness") << 2 << u"Spessore"_s << u"300"_s << false << u"250,00"_s << u"375"_s;
        QTest::newRow("locked column") << 3 << u"Descr"_s << u"Altro"_s << false
                                       << u"Polistirene espanso sinterizzato EPS 100 (20 kg/m³)"_s << u"375"_s;
        // Row 9 does not exist, so its text is empty and the total stays.
        QTest::newRow("row that does not exist") << 9 << u"Spessore"_s << u"10"_s << false << QString() << u"375"_s;
        QTest::newRow("decimal point") << 3 << u"Spessore"_s << u"100.5"_s << true << u"100,50"_s << u"375,5"_s;
        QTest::newRow("not a number keeps the old value") << 3 << u"Spessore"_s << u"abc"_s << false << u"100,00"_s << u"375"_s;
        // Refused texts keep the old 100,00 and the total 375.
        QTest::newRow("negative keeps the old value") << 3 << u"Spessore"_s << u"-5"_s << false << u"100,00"_s << u"375"_s;
    }
    void editCell()
    {
        QFETCH(int, row);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        QFETCH(QString, total);
        open(*m_s, 1);
        m_redraws = 0;
        // editLayerCell returns whether the edit was taken.
        QCOMPARE(m_s->editLayerCell(row, key, text), accepted);
        QCOMPARE(m_s->layerCellText(row, key), shown);
        QCOMPARE(m_s->Thickness(), total);
        QCOMPARE(m_s->lblThickness().text(), total);
        if (accepted)
            QVERIFY(m_redraws > 0);
        const QString results = resultsDiffer(*m_s, snapshot(*m_s));
        QVERIFY2(results.isEmpty(), qPrintable(results));
    }

    // The thickness button: the upper half adds 10 mm, the lower half takes 10 mm away but never
    // below 0; a locked thickness does not move.
    void thicknessButton_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<double>("expected");
        // From 10 the lower half reaches exactly 0; from 5 it would go to -5, so the thickness
        // stays 5 instead of stopping at 0.
        QTest::newRow("upper half adds 10") << 3 << u"100"_s << true << 110.0;
        QTest::newRow("lower half takes 10") << 3 << u"100"_s << false << 90.0;
        QTest::newRow("lower half at 10 gives 0") << 3 << u"10"_s << false << 0.0;
        QTest::newRow("lower half at 5 does nothing") << 3 << u"5"_s << false << 5.0;
        QTest::newRow("upper half at 5") << 3 << u"5"_s << true << 15.0;
        // Row 2 is locked at 250; an empty start types nothing first.
        QTest::newRow("locked thickness") << 2 << QString() << true << 250.0;
    }
    void thicknessButton()
    {
        QFETCH(int, row);
        QFETCH(QString, start);
        QFETCH(bool, upper);
        QFETCH(double, expected);
        QVERIFY(showEditor(*m_s));
        open(*m_s, 1);
        // The start is typed first, so each row begins from a known thickness.
        if (!start.isEmpty())
            QVERIFY(m_s->editLayerCell(row, u"Spessore"_s, start));
        m_s->setCurrentLayer(row);
        clickThickness(*m_s, row, upper);
        QCOMPARE(thicknessOf(*m_s, row), expected);
        const QString results = resultsDiffer(*m_s, snapshot(*m_s));
        QVERIFY2(results.isEmpty(), qPrintable(results));
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts().join(u'\n')));
    }

    // The pop-up menu's items by the current row; no menu at all when ReadOnly.
    void popUpMenu_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QList<bool>>("state");   // items 0, 1, 2, 3, 5, 6
        // At row 1 Muovi Su (5) is off, at row 4 Muovi Giù (6) is off, and with no layers only
        // Aggiungi in coda is on; ReadOnly gives no list at all.
        QTest::newRow("no layers") << 99 << 0 << false << QList<bool>{true, false, false, false, false, false};
        QTest::newRow("first row") << 1 << 1 << false << QList<bool>{true, true, true, true, false, true};
        QTest::newRow("middle row") << 1 << 2 << false << QList<bool>{true, true, true, true, true, true};
        QTest::newRow("last row") << 1 << 4 << false << QList<bool>{true, true, true, true, true, false};
        QTest::newRow("ReadOnly") << 1 << 2 << true << QList<bool>{};
    }
    void popUpMenu()
    {
        QFETCH(int, code);
        QFETCH(int, row);
        QFETCH(bool, readOnly);
        QFETCH(QList<bool>, state);
        open(*m_s, code);
        m_s->setReadOnly(readOnly);
        if (row > 0)
            m_s->setCurrentLayer(row);
        // popUpState gives an empty list when there is no menu.
        const QList<bool> got = m_s->popUpState();
        if (state.isEmpty()) {
            QCOMPARE(got, QList<bool>{});
            return;
        }
        QCOMPARE(got.size(), 7);
        QCOMPARE((QList<bool>{got[0], got[1], got[2], got[3], got[5], got[6]}), state);
        const QStringList captions = {u"Aggiungi in coda"_s, u"Inserisci"_s, u"Sostituisci"_s, u"Elimina"_s, QString(),
                                      u"Muovi Su"_s, u"Muovi Giù"_s};
        const auto actions = m_s->mnuPopUp().actions();
        QCOMPARE(actions.size(), 7);
        for (int i = 0; i < captions.size(); ++i)
            if (i != 4)
                QCOMPARE(actions.at(i)->text().remove(u'&'), captions.at(i));
        QVERIFY(actions.at(4)->isSeparator());
    }

    // A right click on a row makes it current and opens the menu, unless Shift, Ctrl or Alt is
    // held or the control is ReadOnly; its items run the commands.
    void rightClick_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("opens");
        QTest::newRow("plain right click") << int(Qt::NoModifier) << false << true;
        QTest::newRow("with Shift") << int(Qt::ShiftModifier) << false << false;
        QTest::newRow("with Ctrl") << int(Qt::ControlModifier) << false << false;
        QTest::newRow("ReadOnly") << int(Qt::NoModifier) << true << false;
    }
    void rightClick()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, readOnly);
        QFETCH(bool, opens);
        QVERIFY(showEditor(*m_s));
        open(*m_s, 1);
        m_s->setReadOnly(readOnly);
        auto &grid = m_s->grdStrati();
        // Model row 1 is layer 2, so the click makes layer 2 current.
        const QRect cell = grid.visualRect(grid.model()->index(1, grid.grid().columnIndex(u"Descr"_s)));
        QVERIFY(!cell.isEmpty());
        QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::KeyboardModifiers(modifiers), cell.center());
        QCOMPARE(m_s->mnuPopUp().isVisible(), opens);
        if (!opens)
            return;
        QCOMPARE(m_s->CurrentLayer(), 2);
        // Item 5, Muovi Su, is enabled, since row 2 is not the first.
        QVERIFY(m_s->mnuPopUp().actions().at(5)->isEnabled());
        m_boxes.addAnswer(Answer::Yes);
        // Item 3 is Elimina: it runs Delete on row 2, which asks and then removes q1205.
        m_s->mnuPopUp().actions().at(3)->trigger();
        m_s->mnuPopUp().close();
        QCOMPARE(boxTexts(), QStringList{u"Eliminare la riga selezionata?"_s});
        QCOMPARE(codesOf(*m_s), (QStringList{u"q4101"_s, u"q3101"_s, u"q4102"_s}));
    }

    // Enter in the grid outside editing: on the last row the focus goes to the code box for the
    // next code; on another row it stays.
    void enterInTheGrid_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("toCodeBox");
        QTest::newRow("last row") << 4 << true;
        QTest::newRow("another row") << 2 << false;
    }
    void enterInTheGrid()
    {
        QFETCH(int, row);
        QFETCH(bool, toCodeBox);
        QVERIFY(showEditor(*m_s));
        m_s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_s.get()));
        open(*m_s, 1);
        m_s->setCurrentLayer(row);
        m_s->grdStrati().setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&m_s->grdStrati()));
        QTest::keyClick(&m_s->grdStrati(), Qt::Key_Return);
        // A short wait lets any focus change queued by the key take place before the check.
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget() == &m_s->txtCodice(), toCodeBox);
        QCOMPARE(codesOf(*m_s), kStructure1);
    }

    // ReadOnly: loaded and shown, but every editing way in does nothing and asks nothing.
    void readOnly_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *c : {"InsertLast", "InsertBefore", "InsertAfter", "Update", "Delete", "MoveUp", "MoveDown",
                              "editLayerCell", "thickness button", "FindCode", "KeyPressed", "Delete key", "row dragged down"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void readOnly()
    {
        QFETCH(QString, command);
        QVERIFY(showEditor(*m_s));
        open(*m_s, 1);
        // A material is selected before ReadOnly, so the insert commands would have something to
        // insert.
        m_s->FindCode(u"q1204"_s);
        QCOMPARE(selectedKey(m_s->lvwDati()), u"a1204"_s);
        m_s->setReadOnly(true);
        QVERIFY(m_s->ReadOnly());
        QCOMPARE(codesOf(*m_s), kStructure1);
        m_s->setCurrentLayer(3);
        // ReadOnly locks every thickness, also those without a standard.
        for (int r = 1; r <= 4; ++r)
            QVERIFY(!m_s->layerCellEditable(r, u"Spessore"_s));
        QVERIFY(!m_s->tabLxUs().isVisible());
        QVERIFY(!m_s->lvwDati().isVisible());
        QVERIFY(m_s->grdStrati().isVisible());
        const MemoryLayerRows before = snapshot(*m_s);
        m_boxes.clear();
        // A Yes is queued, so a question, if one came, would not block and would show in the
        // records.
        m_boxes.addAnswer(Answer::Yes);
        if (command == u"thickness button"_s) {
            // The button may not be drawn when ReadOnly, so the click happens only when it has a
            // rectangle.
            const QRect r = m_s->thicknessButtonRect(3);
            if (!r.isEmpty())
                QTest::mouseClick(m_s->grdStrati().viewport(), Qt::LeftButton, {}, QPoint(r.center().x(), r.top() + r.height() / 4));
        } else {
            run(*m_s, command);
        }
        QCOMPARE(codesOf(*m_s), kStructure1);
        const QString changed = rowsDiffer(m_s->layerRows(), before);
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
        QVERIFY2(m_boxes.records().isEmpty(), qPrintable(boxTexts().join(u'\n')));
    }

    // ---------------------------------------------------------------- properties

    // Values out of their range are error 380 and change nothing.
    void invalidValues_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("value");
        // Values on both sides of each property's range.
        QTest::newRow("AppType -1") << u"AppType"_s << -1;
        QTest::newRow("AppType 3") << u"AppType"_s << 3;
        QTest::newRow("StructType 0") << u"StructType"_s << 0;
        QTest::newRow("StructType 4") << u"StructType"_s << 4;
    }
    void invalidValues()
    {
        QFETCH(QString, property);
        QFETCH(int, value);
        open(*m_s, 1);
        const int appType = m_s->AppType();
        const int structType = m_s->StructType();
        const float u = m_s->Trasmittanza();
        // Both the thrown error and the Error event are counted, and exactly one report is
        // demanded.
        const int reports = invalidValueReports([&] {
            if (property == u"AppType"_s)
                m_s->setAppType(value);
            else
                m_s->setStructType(value);
        });
        QCOMPARE(reports, 1);
        QCOMPARE(m_s->AppType(), appType);
        QCOMPARE(m_s->StructType(), structType);
        QCOMPARE(codesOf(*m_s), kStructure1);
        // An unchanged Trasmittanza shows that no calculation ran with a refused type.
        QCOMPARE(m_s->Trasmittanza(), u);
    }

    // A table name must be a plain identifier; any other text is refused before it reaches the
    // database, and the layers shown stay.
    void tableNames_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain name") << u"LayerTable"_s << u"Strati"_s << true;
        // An accepted name keeps the case it is given, e.g. strutture.
        QTest::newRow("other case") << u"MainTable"_s << u"strutture"_s << true;
        QTest::newRow("statement after the name") << u"LayerTable"_s << u"Strati; DROP TABLE Strutture"_s << false;
        QTest::newRow("condition after the name") << u"MainTable"_s << u"Strutture WHERE 1=1 OR Codice"_s << false;
        QTest::newRow("comment") << u"LayerTable"_s << u"Strati--"_s << false;
        QTest::newRow("brackets") << u"LayerTable"_s << u"[Strati]"_s << false;
        QTest::newRow("quote") << u"MainTable"_s << u"Strutture'"_s << false;
        QTest::newRow("blank inside") << u"LayerTable"_s << u"Str ati"_s << false;
        QTest::newRow("leading digit") << u"MainTable"_s << u"1Strutture"_s << false;
    }
    void tableNames()
    {
        QFETCH(QString, property);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        open(*m_s, 1);
        const QString before = dump(m_db);
        const int reports = invalidValueReports([&] {
            if (property == u"LayerTable"_s)
                m_s->setLayerTable(name);
            else
                m_s->setMainTable(name);
        });
        const QString now = property == u"LayerTable"_s ? m_s->LayerTable() : m_s->MainTable();
        if (accepted) {
            QCOMPARE(reports, 0);
            QCOMPARE(now, name);
        } else {
            QCOMPARE(reports, 1);
            // A refused name leaves the one open() set.
            QCOMPARE(now, property == u"LayerTable"_s ? u"Strati"_s : u"Strutture"_s);
        }
        QCOMPARE(codesOf(*m_s), kStructure1);
        // The six structures are all still there.
        QCOMPARE(sqlQuery(m_db, u"SELECT COUNT(*) FROM Strutture"_s).rows.value(0).value(0).toInt(), 6);
        QCOMPARE(dump(m_db), before);
        // The names in force still save.
        QVERIFY(m_s->SaveStr());
        // The save works with the names in force; RV is skipped, since it is not stored.
        const QString stored = rowsDiffer(tableRows(m_db, 1), snapshot(*m_s), {u"RV"_s});
        QVERIFY2(stored.isEmpty(), qPrintable(stored));
    }

    // AppType rebuilds the columns but keeps the rows.
    void appTypeKeepsRows()
    {
        open(*m_s, 4);
        const MemoryLayerRows before = snapshot(*m_s);
        // The same 21 columns and the same rows for each AppType.
        for (int type : {Termico, Rumore, Tutto}) {
            m_s->setAppType(type);
            QCOMPARE(m_s->AppType(), type);
            const QString differ = rowsDiffer(m_s->layerRows(), before);
            QVERIFY2(differ.isEmpty(), qPrintable(differ));
            QCOMPARE(m_s->grdStrati().grid().columnCount(), 21);
        }
        const QString results = resultsDiffer(*m_s, snapshot(*m_s));
        QVERIFY2(results.isEmpty(), qPrintable(results));
    }

    // The columns of the layer grid: the 21 keys in order, shown where the layer record shows them.
    void gridColumns()
    {
        const auto &grid = m_s->grdStrati().grid();
        QCOMPARE(grid.columnCount(), 21);
        for (int c = 0; c < 21; ++c) {
            // layerColumns() is the reference: a column hidden there must be invisible in the
            // grid.
            const LayerColumn &want = layerColumns().at(c);
            QCOMPARE(grid.column(c).key, want.key);
            QCOMPARE(grid.column(c).visible, !want.hidden);
        }
        // Two lines, whatever the line break the grid's header takes.
        QString caption = grid.column(grid.columnIndex(u"Spessore"_s)).caption;
        QCOMPARE(caption.replace(u'\r', u'\n'), u"Spessore \n[mm]"_s);
    }

    // A fresh control writes nothing; each property set away from its default writes itself alone.
    void writeProperties_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        // Each value differs from the control's default, so it must be written, and it is written
        // alone.
        QTest::newRow("defaults") << QString() << QVariant();
        QTest::newRow("AppType") << u"AppType"_s << QVariant(2);
        QTest::newRow("AutoOpen") << u"AutoOpen"_s << QVariant(true);
        QTest::newRow("DatabaseName") << u"DatabaseName"_s << QVariant(u"/nessuna/lavoro.db"_s);
        QTest::newRow("Enabled") << u"Enabled"_s << QVariant(false);
        QTest::newRow("External") << u"External"_s << QVariant(false);
        QTest::newRow("GridVisible") << u"GridVisible"_s << QVariant(false);
        QTest::newRow("LayerTable") << u"LayerTable"_s << QVariant(u"Strati"_s);
        QTest::newRow("MainTable") << u"MainTable"_s << QVariant(u"Strutture"_s);
        QTest::newRow("Numbers") << u"Numbers"_s << QVariant(true);
        QTest::newRow("ReadOnly") << u"ReadOnly"_s << QVariant(true);
        QTest::newRow("StrCode") << u"StrCode"_s << QVariant(3);
        QTest::newRow("StructType") << u"StructType"_s << QVariant(2);
        QTest::newRow("Vertical") << u"Vertical"_s << QVariant(false);
        QTest::newRow("Rivestimento") << u"Rivestimento"_s << QVariant(true);
    }
    void writeProperties()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        ulxStrati &s = *m_s;
        // A password is set in every row, yet it never appears among the names written.
        s.setPassword(u"segreto"_s);
        if (!name.isEmpty())
            QVERIFY(s.setProperty(name.toLatin1().constData(), value));
        // Enabled set as a property must turn the control's own state off.
        if (name == u"Enabled"_s)
            QCOMPARE(s.Enabled(), false);
        lx::host::MemoryPropertyBag bag;
        s.WriteProperties(bag);
        QCOMPARE(bag.names(), name.isEmpty() ? QStringList{} : QStringList{name});
        if (name.isEmpty())
            return;
        const Variant stored = bag.readProperty(name);
        // Bag values are compared by the row's type: bool, integer through toLong, otherwise text.
        if (value.typeId() == QMetaType::Bool)
            QCOMPARE(stored.toBool(), value.toBool());
        else if (value.typeId() == QMetaType::Int)
            QCOMPARE(stored.toLong(), value.toInt());
        else
            QCOMPARE(stored.toString(), value.toString());
    }

    // Everything away from its default: written in the fixed order, never the password; read
    // back through the setters in their own order, the structure loads.
    void propertyBagRoundTrip()
    {
        ulxStrati &s = *m_s;
        s.setAppType(Rumore);
        s.setAutoOpen(true);
        s.setEnabledState(false);
        s.setGridVisible(false);
        s.setNumbers(true);
        s.setVertical(false);
        s.setRivestimento(true);
        s.setPassword(u"segreto"_s);
        // Structure 4 loads 7 layers; External is set after the load, so it is away from the
        // structure's value.
        open(s, 4);
        s.setExternal(false);
        s.setReadOnly(true);
        QCOMPARE(s.LayerCount(), 7);
        lx::host::MemoryPropertyBag bag;
        s.WriteProperties(bag);
        QCOMPARE(bag.names(), kWriteOrder);
        QCOMPARE(bag.readText(u"DatabaseName"_s), m_db);
        QCOMPARE(bag.readLong(u"StrCode"_s), 4);
        // StructType 2 comes from structure 4's row in Strutture.
        QCOMPARE(bag.readLong(u"StructType"_s), 2);
        for (const auto &e : bag.entries())
            QVERIFY2(!e.value.toString().contains(u"segreto"_s), qPrintable(e.name));

        RecordingBag read;
        for (const auto &e : bag.entries())
            read.writeProperty(e.name, e.value);
        read.writeProperty(u"Password"_s, Variant(u"dal file"_s));
        auto other = makeControl();
        m_errors.clear();
        other->ReadProperties(read);
        QVERIFY2(m_errors.isEmpty(), qPrintable(errorTexts().join(u'\n')));
        QStringList order;
        for (const QString &n : std::as_const(read.reads))
            if (n != u"Password"_s && !order.contains(n))
                order << n;
        QCOMPARE(order, kReadOrder);

        QCOMPARE(other->AppType(), int(Rumore));
        QVERIFY(other->AutoOpen());
        QVERIFY(!other->Enabled());
        // The restored Enabled reaches the widget's own isEnabled too.
        QVERIFY(!other->isEnabled());
        QVERIFY(!other->External());
        QVERIFY(!other->GridVisible());
        QVERIFY(other->Numbers());
        QVERIFY(other->ReadOnly());
        QVERIFY(!other->Vertical());
        QVERIFY(other->Rivestimento());
        QCOMPARE(other->StructType(), 2);
        QCOMPARE(other->StrCode(), 4);
        QCOMPARE(codesOf(*other), codesOf(s));
        // The restored control shows the results of all the restored properties, Rivestimento too.
        const QString results = resultsDiffer(*other, tableRows(m_db, 4));
        QVERIFY2(results.isEmpty(), qPrintable(results));
        // TrasmPannUp is positive for this radiant-panel floor with Rivestimento restored.
        QVERIFY(other->TrasmPannUp() > 0);
    }

    // Texts follow the user's locale: with a point as decimal separator the total and the cells
    // show a point.
    void otherLocale()
    {
        // The locale is restored before the checks, so a failing check cannot leave the English
        // locale to the tests that follow.
        lx::Locale::setCurrent(QLocale(QLocale::English, QLocale::UnitedKingdom));
        open(*m_s, 1);
        const bool edited = m_s->editLayerCell(3, u"Spessore"_s, u"100.5"_s);
        const QString shown = m_s->layerCellText(3, u"Spessore"_s);
        const QString total = m_s->Thickness();
        lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
        QVERIFY(edited);
        QCOMPARE(shown, u"100.50"_s);
        // 375 - 100 + 100.5 = 375.5, written with a point.
        QCOMPARE(total, u"375.5"_s);
    }

    // The parts' places: display only, the section alone and square across the width; read-only
    // with the grid, the grid down to the bottom; editable, the section 2400 twips wide at the
    // right, the grid at its left and the side tabs and lists below.
    void layout_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("gridVisible");
        QTest::newRow("editable") << false << true;
        QTest::newRow("read-only with the grid") << true << true;
        QTest::newRow("display only") << true << false;
    }
    void layout()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, gridVisible);
        open(*m_s, 1);
        m_s->setReadOnly(readOnly);
        m_s->setGridVisible(gridVisible);
        m_s->resize(900, 700);
        m_s->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_s.get()));
        // A part's rectangle in the control's own coordinates.
        const auto place = [this](const QWidget &w) { return QRect(w.mapTo(m_s.get(), QPoint(0, 0)), w.size()); };
        const QRect section = place(m_s->ulxSezione());
        QCOMPARE(m_s->grdStrati().isVisible(), gridVisible);
        QCOMPARE(m_s->lblThickness().isVisible(), gridVisible);
        for (const QWidget *w : {static_cast<QWidget *>(&m_s->tabLxUs()), static_cast<QWidget *>(&m_s->tabArchivio()),
                                 static_cast<QWidget *>(&m_s->lvwPagina()), static_cast<QWidget *>(&m_s->lvwDati()),
                                 static_cast<QWidget *>(&m_s->txtCodice())})
            QCOMPARE(w->isVisible(), !readOnly);
        if (!gridVisible) {
            // Display only: the section is square on the full 900 width, taller than the 700-pixel
            // control.
            QCOMPARE(section, QRect(0, 0, 900, 900));
            return;
        }
        // A gap of 60 twips separates the parts, converted to pixels like the other sizes.
        const int gap = lx::widgets::twipsToPixels(60);
        QCOMPARE(section.width(), lx::widgets::twipsToPixels(2400));
        QCOMPARE(section.height(), section.width());
        // The section ends one gap before the right edge.
        QCOMPARE(section.left(), 900 - section.width() - gap);
        const QRect grid = place(m_s->grdStrati());
        QCOMPARE(grid.left(), 0);
        // The grid ends one gap before the section.
        QCOMPARE(grid.width(), section.left() - gap);
        QVERIFY(place(m_s->lblThickness()).bottom() < section.top());
        if (readOnly) {
            // 699 is the last pixel row of the 700-pixel control.
            QCOMPARE(grid.bottom(), 699);
            return;
        }
        const QRect sides = place(m_s->tabLxUs());
        QVERIFY(sides.top() > grid.bottom());
        QVERIFY(place(m_s->txtCodice()).top() > section.bottom());
        const QRect groups = place(m_s->lvwPagina());
        const QRect items = place(m_s->lvwDati());
        QCOMPARE(groups.left(), 0);
        // The groups list is 3060 twips wide and the items list starts at 3120, one 60-twip gap
        // later.
        QCOMPARE(groups.width(), lx::widgets::twipsToPixels(3060));
        QCOMPARE(items.left(), lx::widgets::twipsToPixels(3120));
        // 899 is the last pixel column of the 900-pixel control.
        QCOMPARE(items.right(), 899);
        QVERIFY(groups.top() > sides.top());
        QCOMPARE(groups.bottom(), 699);
        QCOMPARE(items.bottom(), 699);
    }

    // "Cerca" searches the code box's text (at most 7 characters); a double click on a material
    // inserts it; the preview shows the hatch of the material clicked.
    void searchButtonAndPreview()
    {
        QVERIFY(showEditor(*m_s));
        open(*m_s, 1);
        // The code box holds at most 7 characters.
        QCOMPARE(m_s->txtCodice().maxLength(), 7);
        const auto previewImage = [this] { return m_s->ulxPatternPreview().PictureBox()->surface().image(); };

        m_s->txtCodice().setText(u"q1203"_s);
        QTest::mouseClick(&m_s->cmdTrova(), Qt::LeftButton);
        QCOMPARE(selectedKey(m_s->lvwDati()), u"a1203"_s);
        const QImage hollowBrick = previewImage();

        auto &items = m_s->lvwDati();
        const auto clickItem = [&](const QString &key, bool twice) {
            // Item indexes count from 1 and model rows from 0, hence the - 1.
            const QModelIndex index = items.model()->index(items.items().itemIndex(key) - 1, 1);
            const QRect r = items.visualRect(index);
            QVERIFY(!r.isEmpty());
            if (twice)
                QTest::mouseDClick(items.viewport(), Qt::LeftButton, {}, r.center());
            else
                QTest::mouseClick(items.viewport(), Qt::LeftButton, {}, r.center());
        };
        // Another material with the same hatch, then one with another hatch.
        clickItem(u"a1201"_s, false);
        QCOMPARE(selectedKey(items), u"a1201"_s);
        QCOMPARE(previewImage(), hollowBrick);
        QVERIFY(m_s->selectFamily(u"a03"_s));
        QVERIFY(m_s->selectGroup(u"a31"_s));
        clickItem(u"a3104"_s, false);
        QCOMPARE(selectedKey(items), u"a3104"_s);
        QVERIFY(previewImage() != hollowBrick);

        // A double click inserts the material at the end.
        clickItem(u"a3104"_s, true);
        QCOMPARE(codesOf(*m_s), kStructure1 + QStringList{u"q3104"_s});
    }

    // The section is the drawing of the rows as they are now, with the element's options: the
    // same picture as ulxPattern draws from the calculation of a copy of the rows.
    void sectionDrawing()
    {
        QVERIFY(showEditor(*m_s));
        ulxPattern reference;
        // The reference uses size 500 and margin 50, the scale the control's section is expected
        // to use.
        reference.setScaleSize(500);
        reference.setScaleBorder(50);
        const auto sameAsReference = [&]() -> QString {
            reference.resize(m_s->ulxSezione().size());
            reference.setVertical(m_s->Vertical());
            reference.setNumbers(m_s->Numbers());
            MemoryLayerRows rows = snapshot(*m_s);
            LayerCalculation c;
            c.setStructType(m_s->StructType());
            c.setExternal(m_s->External());
            c.Redraw(rows);
            // Codes and thicknesses come from the calculation on a copy of the rows.
            QStringList codes = c.codes();
            QList<double> thicknesses = c.thicknesses();
            reference.Cls();
            // DrawLayers takes a current index counted from 0, hence CurrentLayer() - 1.
            reference.DrawLayers(codes, thicknesses, static_cast<qint16>(m_s->CurrentLayer() - 1));
            const QImage want = reference.PictureBox()->surface().image();
            const QImage got = m_s->PictureBox()->surface().image();
            // Sizes are compared first, so a resized picture is reported as such.
            if (got.size() != want.size())
                return u"size %1x%2 instead of %3x%4"_s.arg(got.width()).arg(got.height()).arg(want.width()).arg(want.height());
            return got == want ? QString() : u"the pictures differ"_s;
        };
        // The reference is shown before drawing, so the clear of its first show cannot wipe what
        // it draws.
        reference.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reference));

        open(*m_s, 1);
        QString differ = sameAsReference();
        QVERIFY2(differ.isEmpty(), qPrintable(u"loaded: "_s + differ));
        const QImage loaded = m_s->PictureBox()->surface().image();

        m_s->setCurrentLayer(2);
        differ = sameAsReference();
        QVERIFY2(differ.isEmpty(), qPrintable(u"current row: "_s + differ));

        QVERIFY(m_s->editLayerCell(3, u"Spessore"_s, u"200"_s));
        // Waits until the section shows the edited thickness.
        QTRY_VERIFY(m_s->PictureBox()->surface().image() != loaded);
        differ = sameAsReference();
        QVERIFY2(differ.isEmpty(), qPrintable(u"edited: "_s + differ));

        // Numbers and direction count from the next redraw.
        m_s->setNumbers(true);
        m_s->setVertical(false);
        bool caption = false;
        for (const QLabel *l : m_s->findChildren<QLabel *>())
            caption = caption || l->text() == u"(dall'alto verso il basso)"_s;
        QVERIFY(caption);
        // setExternal(false) is the next redraw, after which the section has taken Numbers and
        // Vertical.
        m_s->setExternal(false);
        QVERIFY(m_s->ulxSezione().Numbers());
        QVERIFY(!m_s->ulxSezione().Vertical());
        differ = sameAsReference();
        QVERIFY2(differ.isEmpty(), qPrintable(u"numbers, bands: "_s + differ));

        m_s->setStructType(Soffitto);
        // A ceiling type, then structure 5 loaded under it.
        m_s->setStrCode(5);
        differ = sameAsReference();
        QVERIFY2(differ.isEmpty(), qPrintable(u"ceiling: "_s + differ));
    }

    // Enabled is the control's own state: a disabled window around it neither changes it nor
    // makes it saved.
    void enabledIsTheControlsOwnState()
    {
        QWidget window;
        m_s->setParent(&window);
        // The guard unparents the control before the window is destroyed, so the window never
        // deletes the control that m_s still owns.
        const auto unparent = qScopeGuard([this] { m_s->setParent(nullptr); });
        window.setEnabled(false);
        QVERIFY(m_s->Enabled());
        lx::host::MemoryPropertyBag bag;
        m_s->WriteProperties(bag);
        QVERIFY2(!bag.contains(u"Enabled"_s), qPrintable(bag.names().join(u',')));
        m_s->setEnabledState(false);
        window.setEnabled(true);
        QVERIFY(!m_s->Enabled());
        QVERIFY(!m_s->isEnabled());
        m_s->setEnabledState(true);
        QVERIFY(m_s->isEnabled());
    }

    // Tips on the grid's header: two lines whose blanks never break.
    void headerTips_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tip");
        // A non-breaking space, so the header tips never break inside their words.
        const QString nb(QChar(0x00A0));
        QTest::newRow("Spessore") << u"Spessore"_s << u"Spessore\n[mm]"_s;
        QTest::newRow("MassaVol") << u"MassaVol"_s << (u"Massa"_s + nb + u"Volumica\n[kg/m³]"_s);
        QTest::newRow("Conduttivita") << u"Conduttivita"_s << u"Conduttività\n[W/mK]"_s;
        QTest::newRow("RV") << u"RV"_s << (u"Fattore"_s + nb + u"di"_s + nb + u"Resistenza"_s + nb + u"al"_s + nb + u"Vapore\n[-]"_s);
        QTest::newRow("Descr has none") << u"Descr"_s << QString();
    }
    void headerTips()
    {
        QFETCH(QString, key);
        QFETCH(QString, tip);
        QVERIFY(showEditor(*m_s));
        open(*m_s, 1);
        QToolTip::hideText();
        QHeaderView *header = m_s->grdStrati().horizontalHeader();
        const int c = m_s->grdStrati().grid().columnIndex(key);
        // The centre of the column's header section, in viewport coordinates.
        const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2);
        // A ToolTip help event is sent straight to the header, as hovering would send one.
        QHelpEvent event(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
        QApplication::sendEvent(header->viewport(), &event);
        if (tip.isEmpty()) {
            QVERIFY(!QToolTip::isVisible() || QToolTip::text().isEmpty());
        } else {
            QTRY_VERIFY(QToolTip::isVisible());
            QString shown = QToolTip::text();
            // Carriage returns are turned into line feeds before comparing.
            QCOMPARE(shown.replace(u'\r', u'\n'), tip);
        }
        QToolTip::hideText();
    }

    // Two editors open the archives each for itself: when one ends, the other still reads them.
    void twoEditorsShareTheArchives()
    {
        QVERIFY(showEditor(*m_s));
        {
            // The inner control ends at the brace and closes its own archive use, while the outer
            // one must still read the archives.
            auto other = makeControl();
            QVERIFY(showEditor(*other));
            other->FindCode(u"q1203"_s);
            QCOMPARE(selectedKey(other->lvwDati()), u"a1203"_s);
        }
        QVERIFY(archives::archiveUsers() > 0);
        m_s->FindCode(u"qp202"_s);
        QCOMPARE(selectedKey(m_s->lvwDati()), u"a202"_s);
        open(*m_s, 1);
        m_s->InsertLast();
        // qp202 brings its insulation q3403 below it.
        QCOMPARE(codesOf(*m_s), (kStructure1 + QStringList{u"qp202"_s, u"q3403"_s}));
        QVERIFY2(m_boxes.records().isEmpty(), qPrintable(boxTexts().join(u'\n')));
    }

    // The side tabs: the maker's caption can be changed, the user's is fixed.
    void sideTabs()
    {
        QCOMPARE(m_s->tabLxUs().count(), 2);
        QCOMPARE(m_s->tabLxUs().tabText(0), u"Quelvara"_s);
        QCOMPARE(m_s->tabLxUs().tabText(1), u"Utente"_s);
        m_s->setStrArcName(u"Catalogo"_s);
        QCOMPARE(m_s->tabLxUs().tabText(0), u"Catalogo"_s);
        QCOMPARE(m_s->tabLxUs().tabText(1), u"Utente"_s);
    }

    // The editor opens the job database in a workspace of its own: the host's connections to
    // the same file, and a workspace of the host named "LX", stay open through loads and saves.
    void hostConnectionsStayOpen()
    {
        auto &engine = lx::db::Engine::instance();
        auto hostDb = engine.Workspaces(Variant(std::int32_t{0}))->OpenDatabase(m_db);
        auto lxWorkspace = engine.CreateWorkspace(u"LX"_s, u"Admin"_s, QString(), lx::db::dbUseJet);
        engine.AppendWorkspace(lxWorkspace);
        auto lxDb = lxWorkspace->OpenDatabase(m_db);
        // Loads, saves and the control's end must leave this count and the host's databases as
        // they are.
        const int workspaces = engine.WorkspaceCount();

        open(*m_s, 1);
        m_s->setStrCode(2);
        // Structure 2 is saved as structure 3, so code 3 then holds structure 2's six layers.
        QVERIFY(m_s->SaveStr(3));
        // A load from a missing file fails, before the control is destroyed.
        m_s->setDatabaseName(m_dir->filePath(u"manca.db"_s));
        m_s.reset();

        QCOMPARE(engine.WorkspaceCount(), workspaces);
        QCOMPARE(engine.Workspaces(Variant(u"LX"_s))->Name(), u"LX"_s);
        for (const auto &db : {hostDb, lxDb}) {
            QVERIFY(db->isOpen());
            auto rs = db->OpenRecordset(u"SELECT COUNT(*) FROM Strati WHERE Codice = 3"_s);
            // 6 is the layer count of structure 2, now stored under code 3.
            QCOMPARE(rs->Fields(0).Value().toLong(), 6);
            rs->Close();
        }
        lxDb->Close();
        hostDb->Close();
        lxWorkspace->Close();
    }

    // Saved values a setter refuses are skipped: the others are restored and the structure loads.
    // A password an older host stored is dropped at the next write.
    void readPropertiesSkipsBadValues()
    {
        lx::host::MemoryPropertyBag bag;
        // AppType 9 is out of range, MainTable carries a statement and StructType is text: each is
        // skipped, and the defaults Tutto and Muro stay.
        bag.writeProperty(u"AppType"_s, Variant(std::int32_t{9}));
        bag.writeProperty(u"DatabaseName"_s, Variant(m_db));
        bag.writeProperty(u"LayerTable"_s, Variant(u"Strati"_s));
        bag.writeProperty(u"MainTable"_s, Variant(u"Strutture; DELETE FROM Strati"_s));
        bag.writeProperty(u"StrCode"_s, Variant(std::int32_t{2}));
        bag.writeProperty(u"StructType"_s, Variant(u"tetto"_s));
        bag.writeProperty(u"Numbers"_s, Variant(true));
        bag.writeProperty(u"Password"_s, Variant(u"vecchia"_s));
        const QString before = dump(m_db);
        // MainTable is set first, so the refused name leaves a known one in force.
        m_s->setMainTable(u"Strutture"_s);
        try {
            m_s->ReadProperties(bag);
        } catch (const lx::Error &e) {
            QFAIL(qPrintable(u"ReadProperties raised %1"_s.arg(e.Number())));
        }
        QCOMPARE(m_s->AppType(), int(Tutto));
        QCOMPARE(m_s->MainTable(), u"Strutture"_s);
        QCOMPARE(m_s->StructType(), int(Muro));
        QVERIFY(m_s->Numbers());
        QCOMPARE(m_s->StrCode(), 2);
        // Structure 2 loads its six layers through the names in force.
        QCOMPARE(m_s->LayerCount(), 6);
        // The text after the table name never reached the database.
        QCOMPARE(dump(m_db), before);

        // Writing again replaces the bag's entries and drops the Password read from it.
        m_s->WriteProperties(bag);
        QVERIFY(!bag.contains(u"Password"_s));
        QCOMPARE(bag.readText(u"MainTable"_s), u"Strutture"_s);
    }

    // The Error event: a failing step reaches the host with its routine, and the answer Retry
    // repeats it: the file that was missing is there the second time.
    void errorRetry()
    {
        const QString later = m_dir->filePath(u"dopo.db"_s);
        m_s->setMainTable(u"Strutture"_s);
        m_s->setLayerTable(u"Strati"_s);
        m_s->setStrCode(1);
        bool copied = false;
        // makeControl's handler is replaced by one that answers the first event itself.
        disconnect(m_s.get(), &ulxStrati::Error, this, nullptr);
        connect(m_s.get(), &ulxStrati::Error, this, [&](const QString &routine, qint32 number, int &result) {
            m_errors << Event{routine, number};
            // Each event arrives with result 5; the first answers 4 after copying the missing
            // file, so the control repeats the step.
            QCOMPARE(result, 5);
            if (!copied) {
                copied = QFile::copy(m_db, later);
                result = 4;
            }
        }, Qt::DirectConnection);
        m_s->setDatabaseName(later);
        // Only one event: the repeated step succeeded with the copied file and loaded structure 1.
        QCOMPARE(m_errors.size(), 1);
        QVERIFY(m_errors.first().routine.startsWith(u'['));
        QVERIFY(m_errors.first().number != 0);
        QCOMPARE(codesOf(*m_s), kStructure1);
    }
};

QTEST_MAIN(tst_UlxStrati)
#include "tst_ulxstrati.moc"
