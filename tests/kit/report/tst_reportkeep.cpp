// What a banded report keeps from one record to the next (the template rows' values, their
// character format, the font numbers) must follow whatever the host changes from its own code:
// the font map changed from an event or a message box, template rows moved by an event.
#include "kit/report/lxrtf.h"

#include "reportfixture.h"

#include "platform/core/collection.h"
#include "platform/core/failure.h"
#include "platform/core/locale.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace reporttest;

namespace {

// A body of two labels over two records: A shows the field Nome, B the fixed text "BBB".
void addBody(Databases &dbs, const QString &fontB = u"Arial"_s)
{
    Row frame{u"k"_s, u"Body-"_s, 0, u"Frame"_s, u"fra"_s};
    Row a{u"k"_s, u"Body-"_s, 1, u"Label"_s, u"lblA"_s};
    a.top = 0;
    a.height = 240;
    a.width = 1000;
    a.dataField = u"Nome"_s;
    Row b{u"k"_s, u"Body-"_s, 2, u"Label"_s, u"lblB"_s};
    b.left = 2000;
    b.top = 0;
    b.height = 240;
    b.width = 1000;
    b.caption = u"BBB"_s;
    b.fontName = fontB;
    dbs.add({frame, a, b});
    dbs.dataSql({u"CREATE TABLE T (Id LONG, Nome TEXT(20))"_s, u"INSERT INTO T VALUES (1, 'uno')"_s,
                 u"INSERT INTO T VALUES (2, 'due')"_s});
}

// A message service whose box runs a piece of host code, then answers Ignore.
class HostBox : public lx::host::MessageService
{
public:
    std::function<void()> hostCode;
    lx::host::Answer show(const lx::host::MessageRequest &) override
    {
        if (hostCode)
            hostCode();
        return lx::host::Answer::Ignore;
    }
};

} // namespace

class tst_ReportKeep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy)); }
    void cleanup() { lx::host::setMessageService(nullptr); }

    void fontMapChangedByHostCode_data();
    void fontMapChangedByHostCode();
    void rowsMovedByHost();
};

void tst_ReportKeep::fontMapChangedByHostCode_data()
{
    QTest::addColumn<QString>("where");
    // Label B fails to read (Width Null, error 94) or asks for a translation: host code runs
    // in the middle of the first record and maps Arial to font 4.
    QTest::newRow("in the Error event") << u"error"_s;
    QTest::newRow("in the message box") << u"box"_s;
    QTest::newRow("in the OnTrasl event") << u"trasl"_s;
}

void tst_ReportKeep::fontMapChangedByHostCode()
{
    QFETCH(QString, where);
    Databases dbs;
    addBody(dbs);
    if (where == u"trasl"_s)
        dbs.templates->Execute(u"UPDATE Report SET Language = 7 WHERE Name = 'lblB'"_s);
    else
        dbs.templates->Execute(u"UPDATE Report SET Width = NULL WHERE Name = 'lblB'"_s);
    dbs.templates->Execute(u"INSERT INTO Report (Report, Section, OrderBy, Name, Type, Caption) VALUES "
                           u"('k', 'Data', 0, 'dat', 'Data', 'SELECT * FROM T ORDER BY Id')"_s);

    LxKit::LxRTF rtf;
    auto map = std::make_shared<lx::Collection>();
    LxKit::CollectionPtr shared = map;
    rtf.FontTblSet(shared);
    rtf.Initialize(dbs.templates);
    bool changed = false;
    auto remap = [&] {
        if (changed)
            return;
        map->Remove(lx::Variant(u"Arial"_s));
        map->Add(lx::Variant(std::int16_t{4}), u"Arial"_s);
        changed = true;
    };
    HostBox box;
    lx::host::setMessageService(&box);
    if (where == u"error"_s) {
        connect(&rtf, &LxKit::LxRTF::Error, this, [&](const QString &, qint32, qint16 &result) {
            remap();
            result = lx::AnswerIgnore;
        });
    } else if (where == u"box"_s) {
        box.hostCode = remap;
    } else {
        connect(&rtf, &LxKit::LxRTF::OnTrasl, this, [&](qint32, lx::Variant &) { remap(); });
    }

    const QString text = rtf.Report(u"k"_s, dbs.data);
    QVERIFY(changed);
    // Label A of the first record came before the change; every label after it uses font 4.
    QCOMPARE(countOf(text, u"\\f0\\fs"_s), 1);
    QCOMPARE(countOf(text, u"\\f4\\fs"_s), 3);
    QCOMPARE(countOf(text, u"BBB"_s), 2);
}

void tst_ReportKeep::rowsMovedByHost()
{
    // Label A has a link: the host, given its row, moves the rows on to label B. The rest of
    // label A is read from label B's row (its font, Courier New, font 4), and label B, passed
    // over, never prints.
    Databases dbs;
    addBody(dbs, u"Courier New"_s);
    dbs.templates->Execute(u"UPDATE Report SET Link = 'go' WHERE Name = 'lblA'"_s);
    dbs.templates->Execute(u"INSERT INTO Report (Report, Section, OrderBy, Name, Type, Caption) VALUES "
                           u"('k', 'Data', 0, 'dat', 'Data', 'SELECT * FROM T ORDER BY Id')"_s);

    LxKit::LxRTF rtf;
    rtf.Initialize(dbs.templates);
    int moves = 0;
    connect(&rtf, &LxKit::LxRTF::OnText, this, [&](LxKit::RsPtr &recRpt, LxKit::RsPtr &, lx::Variant &) {
        recRpt->MoveNext();
        ++moves;
    });
    const QString text = rtf.Report(u"k"_s, dbs.data);
    QCOMPARE(moves, 2);
    QCOMPARE(countOf(text, u"BBB"_s), 0);
    QCOMPARE(countOf(text, u"\\f4\\fs"_s), 2);
    QCOMPARE(countOf(text, u"\\f0\\fs"_s), 0);
    QVERIFY2(text.contains(u"uno"_s) && text.contains(u"due"_s), qPrintable(visible(text)));
}

QTEST_GUILESS_MAIN(tst_ReportKeep)
#include "tst_reportkeep.moc"
