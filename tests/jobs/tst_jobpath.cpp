// The chosen path of the job browser: open and save modes, the extension and overwrite
// questions and their answers, the missing-file message, the check-on-exit switch, the texts
// of the language asked.
#include "jobs/jobpath.h"
#include "jobs/jobtexts.h"
#include "platform/host/messages.h"

#include "jobtestutil.h"

#include <QTest>

using namespace LxJobsLib;
using namespace Qt::StringLiterals;
using lx::host::Answer;

class tst_JobPath : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void chosenPath_data();
    void chosenPath();

private:
    lx::host::ScriptedMessageService m_boxes;
    lx::host::MessageService *m_previous = nullptr;
};

void tst_JobPath::init()
{
    m_boxes.clear();
    m_previous = lx::host::setMessageService(&m_boxes);
}

void tst_JobPath::cleanup()
{
    lx::host::setMessageService(m_previous);
}

void tst_JobPath::chosenPath_data()
{
    QTest::addColumn<bool>("saveMode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("folderMode");
    QTest::addColumn<bool>("checkExtension");
    QTest::addColumn<bool>("checkOnExit");
    QTest::addColumn<int>("langOffset");
    QTest::addColumn<QList<int>>("answers");      // queued answers (Answer codes)
    QTest::addColumn<QString>("expected");        // relative to the folder; "-" for empty
    QTest::addColumn<QList<int>>("asked");        // the texts of the boxes shown, in order

    const QList<int> none;
    // The folder holds casa.e60, rel.txt, a folder "Cartella" and a broken link "rotto.e60".
    QTest::newRow("save: the type's extension is added")
        << true << u"nuova"_s << 0 << false << true << true << 0 << none << u"nuova.e60"_s << none;
    QTest::newRow("save: existing name asks to overwrite, No gives empty")
        << true << u"casa"_s << 0 << false << true << true << 0 << QList<int>{int(Answer::No)} << u"-"_s
        << QList<int>{TxtOverwriteQuestion};
    QTest::newRow("save: existing name, Yes gives the path")
        << true << u"casa"_s << 0 << false << true << true << 0 << QList<int>{int(Answer::Yes)} << u"casa.e60"_s
        << QList<int>{TxtOverwriteQuestion};
    QTest::newRow("save: other extension, Yes replaces it")
        << true << u"nuova.txt"_s << 0 << false << true << true << 0 << QList<int>{int(Answer::Yes)} << u"nuova.e60"_s
        << QList<int>{TxtExtensionQuestion};
    QTest::newRow("save: other extension, No keeps it")
        << true << u"nuova.txt"_s << 0 << false << true << true << 0 << QList<int>{int(Answer::No)} << u"nuova.txt"_s
        << QList<int>{TxtExtensionQuestion};
    QTest::newRow("save: extension compared without case")
        << true << u"nuova.E60"_s << 0 << false << true << true << 0 << none << u"nuova.E60"_s << none;
    QTest::newRow("save: replaced extension that exists asks both")
        << true << u"casa.txt"_s << 0 << false << true << true << 0 << QList<int>{int(Answer::Yes), int(Answer::No)}
        << u"-"_s << QList<int>{TxtExtensionQuestion, TxtOverwriteQuestion};
    QTest::newRow("save: all files entry adds nothing")
        << true << u"nuova"_s << -1 << false << true << true << 0 << none << u"nuova"_s << none;
    QTest::newRow("save: folder mode adds nothing")
        << true << u"nuova"_s << 0 << true << true << true << 0 << none << u"nuova"_s << none;
    QTest::newRow("save: extension check off")
        << true << u"nuova"_s << 0 << false << false << true << 0 << none << u"nuova"_s << none;
    QTest::newRow("save: an existing folder needs the question too")
        << true << u"Cartella"_s << -1 << false << true << true << 0 << QList<int>{int(Answer::No)} << u"-"_s
        << QList<int>{TxtOverwriteQuestion};
    QTest::newRow("save: a broken link is a taken name")
        << true << u"rotto.e60"_s << -1 << false << true << true << 0 << QList<int>{int(Answer::No)} << u"-"_s
        << QList<int>{TxtOverwriteQuestion};
    QTest::newRow("save: empty name is empty without a question")
        << true << QString() << 0 << false << true << true << 0 << none << u"-"_s << none;
    QTest::newRow("open: existing file")
        << false << u"casa.e60"_s << -1 << false << true << true << 0 << none << u"casa.e60"_s << none;
    QTest::newRow("open: missing file shows the message")
        << false << u"manca.e60"_s << -1 << false << true << true << 0 << none << u"-"_s << QList<int>{TxtFileMissing};
    QTest::newRow("open: a broken link cannot be opened")
        << false << u"rotto.e60"_s << -1 << false << true << true << 0 << none << u"-"_s << QList<int>{TxtFileMissing};
    QTest::newRow("open: empty name is empty without a message")
        << false << QString() << -1 << false << true << true << 0 << none << u"-"_s << none;
    QTest::newRow("check on exit off: as typed, no test")
        << false << u"manca"_s << 0 << false << true << false << 0 << none << u"manca"_s << none;
    QTest::newRow("check on exit off: empty name gives the folder")
        << true << QString() << 0 << false << true << false << 0 << none << QString() << none;
    QTest::newRow("english question")
        << true << u"casa.e60"_s << 0 << false << true << true << 1000 << QList<int>{int(Answer::No)} << u"-"_s
        << QList<int>{1000 + TxtOverwriteQuestion};
    QTest::newRow("french message")
        << false << u"manca"_s << 0 << false << true << true << 2000 << none << u"-"_s << QList<int>{2000 + TxtFileMissing};
}

void tst_JobPath::chosenPath()
{
    QFETCH(bool, saveMode);
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(bool, folderMode);
    QFETCH(bool, checkExtension);
    QFETCH(bool, checkOnExit);
    QFETCH(int, langOffset);
    QFETCH(QList<int>, answers);
    QFETCH(QString, expected);
    QFETCH(QList<int>, asked);

    jobtest::Tree t;
    t.file(u"casa.e60"_s);
    t.file(u"rel.txt"_s);
    t.dir(u"Cartella"_s);
    t.link(u"rotto.e60"_s, t.path(u"manca"_s));
    for (int a : answers)
        m_boxes.addAnswer(Answer(a));

    ChoiceInput in;
    in.folder = t.root();
    in.name = name;
    in.saveMode = saveMode;
    in.checkExtension = checkExtension;
    in.checkOnExit = checkOnExit;
    in.folderMode = folderMode;
    in.typeFilter = filter;
    in.extensions = {u".e60"_s, u".tcl"_s};
    in.langOffset = langOffset;
    const QString result = LxJobsLib::chosenPath(in);
    QCOMPARE(result, expected == u"-"_s ? QString() : t.root() + expected);

    QCOMPARE(m_boxes.records().size(), asked.size());
    for (qsizetype i = 0; i < asked.size(); ++i) {
        const auto &r = m_boxes.records().at(i).request;
        const int offset = asked.at(i) / 1000 * 1000 - 1000;
        const int id = asked.at(i) - offset;
        QCOMPARE(r.text, jobText(offset, id));
        QCOMPARE(r.title, jobText(offset, TxtWarning));
        const bool question = id != TxtFileMissing;
        QCOMPARE(r.buttons, question ? lx::host::Buttons::YesNo : lx::host::Buttons::Ok);
        QCOMPARE(r.icon, question ? lx::host::Icon::Question : lx::host::Icon::Exclamation);
    }
    QCOMPARE(m_boxes.pendingAnswers(), 0);
}

QTEST_MAIN(tst_JobPath)
#include "tst_jobpath.moc"
