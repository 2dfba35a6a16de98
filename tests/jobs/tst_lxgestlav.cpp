// The LxGestLav control driven as a user and a host would, on real folders: start-up, views,
// languages, the file-name box's filter, the events of selection, hover, double click, Enter
// and type changes, navigation (start folder, up from a link, drives), the popup menu and the
// copy, paste and delete keys with their messages, and the resize rule.
#include "jobs/jobtexts.h"
#include "jobs/lxgestlav.h"
#include "jobs/lxgestlav_p.h"
#include "platform/host/ambient.h"
#include "platform/host/messages.h"

#include "jobtestutil.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace LxJobsLib;
using namespace Qt::StringLiterals;
using lx::host::Answer;

namespace {

QStringList names(const LxGestLav &c)
{
    QStringList out;
    for (const JobItem &it : c.items())
        out << it.name;
    return out;
}

int rowOf(const LxGestLav &c, const QString &name)
{
    return int(names(c).indexOf(name));
}

} // namespace

class tst_LxGestLav : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startsInHome();
    void showType_data();
    void showType();
    void langOffset_data();
    void langOffset();
    void workDescrGoesBeforeAllFiles();
    void addIcon();
    void fileNameFilter_data();
    void fileNameFilter();
    void pastedNameIsFiltered();
    void returnClick();
    void fileTypeChanged();
    void setFilesTypeOutOfRange();
    void setStartDirectory_data();
    void setStartDirectory();
    void selection_data();
    void selection();
    void openItem();
    void upResolvesTheShownPath();
    void drives();
    void hover();
    void popupMenu();
    void copyPasteKeys();
    void popupDisabled();
    void deleteJob();
    void deleteFailureIsReported();
    void pasteFailureIsReported();
    void filePath();
    void resizeRule();
    void designMode();

private:
    void makeControl(bool show = true);
    QAbstractItemView *view() const;
    QPoint itemCenter(const QString &name) const;
    void doubleClick(const QPoint &pos);

    jobtest::Tree *m_tree = nullptr;
    LxGestLav *m_c = nullptr;
    lx::host::ScriptedMessageService m_boxes;
    lx::host::MessageService *m_previous = nullptr;
    int m_beeps = 0;
};

void tst_LxGestLav::initTestCase()
{
    setBeepHook([this] { ++m_beeps; });
}

void tst_LxGestLav::init()
{
    m_boxes.clear();
    m_previous = lx::host::setMessageService(&m_boxes);
    m_beeps = 0;
    m_tree = new jobtest::Tree;
    m_tree->file(u"Casa.e60"_s, QByteArray(2500, 'x'));
    m_tree->file(u"note.txt"_s);
    m_tree->file(u".nascosto.e60"_s);
    m_tree->dir(u"Cartella semplice"_s);
    m_tree->file(u"Lavoro/lavoro.dat"_s);
    m_tree->file(u"Città/Ufficio.e60"_s);
}

void tst_LxGestLav::cleanup()
{
    delete m_c;
    m_c = nullptr;
    delete m_tree;
    m_tree = nullptr;
    lx::host::setMessageService(m_previous);
}

// A control set up as a host does: one file type (.e60) and one folder type (lavoro.dat).
void tst_LxGestLav::makeControl(bool show)
{
    m_c = new LxGestLav;
    m_c->setWorkDescr(u"Progetti (*.e60)"_s);
    m_c->setFileToFindExtension(u".E60"_s);
    m_c->setFileToFindDescription(u"Progetto"_s);
    m_c->setLockParentDir(false);
    QVERIFY(m_c->SetStartDirectory(m_tree->root()));
    if (show) {
        m_c->resize(600, 400);
        m_c->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_c));
    }
}

QAbstractItemView *tst_LxGestLav::view() const
{
    auto *list = m_c->findChild<QListView *>(u"fileList"_s);
    auto *details = m_c->findChild<QTreeView *>(u"fileDetails"_s);
    return m_c->ShowType() == 1 ? static_cast<QAbstractItemView *>(details) : list;
}

QPoint tst_LxGestLav::itemCenter(const QString &name) const
{
    QAbstractItemView *v = view();
    return v->visualRect(v->model()->index(rowOf(*m_c, name), 0)).center();
}

// A double click as the window system delivers it: press, release, then the double click.
void tst_LxGestLav::doubleClick(const QPoint &pos)
{
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, pos);
}

void tst_LxGestLav::startsInHome()
{
    LxGestLav c;
    QCOMPARE(c.currentFolder(), normalizeFolder(QDir::homePath()));
    QCOMPARE(c.findChild<QLabel *>(u"pathDisplay"_s)->text(), c.currentFolder());
    QCOMPARE(c.ShowType(), qint16(3));
    QVERIFY(c.LockParentDir());
    QVERIFY(c.DirectoriesFirst());
    QVERIFY(c.ShowPopupMenu());
    QVERIFY(!c.SaveMode());
    QCOMPARE(c.LangOffset(), 0);
    QCOMPARE(c.findChild<QLabel *>(u"searchInLabel"_s)->text(), u"Cerca in:"_s);
    QCOMPARE(c.findChild<QLabel *>(u"fileTypeLabel"_s)->text(), u"Tipo file:"_s);
    auto *types = c.findChild<QComboBox *>(u"fileTypeBox"_s);
    QCOMPARE(types->count(), 1);
    QCOMPARE(types->itemText(0), u"Tutti i files (*.*)"_s);
    auto *drivesBox = c.findChild<QComboBox *>(u"driveBox"_s);
    QVERIFY(drivesBox->count() >= 2);
    QCOMPARE(drivesBox->itemData(drivesBox->currentIndex()).toString(), normalizeFolder(QDir::homePath()));
    QVERIFY(c.findChild<QToolButton *>(u"listButton"_s)->isChecked());
    QVERIFY(!c.findChild<QToolButton *>(u"detailsButton"_s)->isChecked());
    QCOMPARE(c.selectedItem(), -1);
}

void tst_LxGestLav::showType_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("reads");
    QTest::addColumn<bool>("details");
    QTest::newRow("3 shows the details view and reads 1") << 3 << 1 << true;
    QTest::newRow("1 shows the details view") << 1 << 1 << true;
    QTest::newRow("-5 shows the details view") << -5 << 1 << true;
    QTest::newRow("0 shows the list view and reads 3") << 0 << 3 << false;
}

void tst_LxGestLav::showType()
{
    QFETCH(int, value);
    QFETCH(int, reads);
    QFETCH(bool, details);
    makeControl();
    m_c->setShowType(qint16(value == 0 ? 1 : 0));
    m_c->setShowType(qint16(value));
    QCOMPARE(m_c->ShowType(), qint16(reads));
    QCOMPARE(m_c->findChild<QTreeView *>(u"fileDetails"_s)->isVisible(), details);
    QCOMPARE(m_c->findChild<QListView *>(u"fileList"_s)->isVisible(), !details);
    QCOMPARE(m_c->findChild<QToolButton *>(u"detailsButton"_s)->isChecked(), details);
    QCOMPARE(m_c->findChild<QToolButton *>(u"listButton"_s)->isChecked(), !details);
    // The details texts are there only in the details view.
    const JobItem casa = m_c->items().at(rowOf(*m_c, u"Casa.e60"_s));
    QCOMPARE(casa.sizeText, details ? u"2 KB"_s : QString());
    QCOMPARE(casa.typeText, details ? u"Progetto"_s : QString());
    // The buttons do the same.
    QTest::mouseClick(m_c->findChild<QToolButton *>(details ? u"listButton"_s : u"detailsButton"_s), Qt::LeftButton);
    QCOMPARE(m_c->ShowType(), qint16(details ? 3 : 1));
}

void tst_LxGestLav::langOffset_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("searchIn");
    QTest::addColumn<QString>("allFiles");
    QTest::addColumn<QString>("nameHeader");
    QTest::newRow("english") << 1000 << u"Search in:"_s << u"All files (*.*)"_s << u"Name"_s;
    QTest::newRow("french") << 2000 << u"Recherche in:"_s << u"Tous les fichiers (*.*)"_s << u"Nom"_s;
    QTest::newRow("german slot") << 3000 << u"Search in:(de)"_s << u"All files (*.*)"_s << u"Name"_s;
    QTest::newRow("spanish slot") << 4000 << u"Search in:(sp)"_s << u"All files (*.*)"_s << u"Name"_s;
    QTest::newRow("unknown offset falls back to italian") << 7000 << u"Cerca in:"_s << u"Tutti i files (*.*)"_s << u"Nome"_s;
}

void tst_LxGestLav::langOffset()
{
    QFETCH(int, offset);
    QFETCH(QString, searchIn);
    QFETCH(QString, allFiles);
    QFETCH(QString, nameHeader);
    makeControl();
    m_c->setWorkDescr(u"Altri (*.tcl)"_s);
    m_c->setShowType(1);
    m_c->setLangOffset(offset);
    QCOMPARE(m_c->LangOffset(), offset);
    QCOMPARE(m_c->findChild<QLabel *>(u"searchInLabel"_s)->text(), searchIn);
    auto *types = m_c->findChild<QComboBox *>(u"fileTypeBox"_s);
    QCOMPARE(types->count(), 1);
    QCOMPARE(types->itemText(0), allFiles);
    auto *details = m_c->findChild<QTreeView *>(u"fileDetails"_s);
    QCOMPARE(details->model()->headerData(0, Qt::Horizontal).toString(), nameHeader);
    QCOMPARE(details->header()->sectionSize(0), 250);
    QCOMPARE(details->header()->sectionSize(1), 80);
}

void tst_LxGestLav::workDescrGoesBeforeAllFiles()
{
    makeControl(false);
    m_c->setWorkDescr(u"Altri (*.tcl)"_s);
    auto *types = m_c->findChild<QComboBox *>(u"fileTypeBox"_s);
    QCOMPARE(types->count(), 3);
    QCOMPARE(types->itemText(0), u"Progetti (*.e60)"_s);
    QCOMPARE(types->itemText(1), u"Altri (*.tcl)"_s);
    QCOMPARE(types->itemText(2), u"Tutti i files (*.*)"_s);
    QCOMPARE(m_c->WorkDescr(), u"Altri (*.tcl)"_s);
    QCOMPARE(m_c->FileToFindExtension(), u".e60"_s);
}

// Picture i + 2 is the icon added i-th; a type without one gets a marked file picture.
void tst_LxGestLav::addIcon()
{
    makeControl(false);
    m_c->setFileToFindExtension(u".tcl"_s);
    m_tree->file(u"Calcolo.tcl"_s);
    m_c->SetStartDirectory(m_tree->root());
    QPixmap red(16, 16);
    red.fill(Qt::red);
    m_c->AddIcon(QIcon(red));
    const QAbstractItemModel *model = m_c->findChild<QListView *>(u"fileList"_s)->model();
    const auto picture = [&](const QString &name) {
        const QIcon icon = model->data(model->index(rowOf(*m_c, name), 0), Qt::DecorationRole).value<QIcon>();
        return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_RGB32);
    };
    QCOMPARE(m_c->items().at(rowOf(*m_c, u"Casa.e60"_s)).picture, 2);
    QCOMPARE(picture(u"Casa.e60"_s).pixel(8, 8), qRgb(255, 0, 0));
    QCOMPARE(m_c->items().at(rowOf(*m_c, u"Calcolo.tcl"_s)).picture, 3);
    const QImage marked = picture(u"Calcolo.tcl"_s);
    QVERIFY(!marked.isNull());
    QCOMPARE(marked.pixel(12, 12), qRgb(0x1F, 0x5F, 0xBF));
    QVERIFY(picture(u"note.txt"_s).pixel(12, 12) != qRgb(0x1F, 0x5F, 0xBF));
}

void tst_LxGestLav::fileNameFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");
    QTest::newRow("a point b gives ab and one beep") << u"a.b"_s << u"ab"_s << 1;
    QTest::newRow("separators refused") << u"x/y\\z"_s << u"xyz"_s << 2;
    QTest::newRow("western signs refused") << u"€§°ç£a"_s << u"a"_s << 5;
    QTest::newRow("spaces and accents accepted") << u"Casa città"_s << u"Casa città"_s << 0;
    QTest::newRow("backspace accepted") << u"ab\b"_s << u"a"_s << 0;
}

void tst_LxGestLav::fileNameFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    makeControl();
    auto *box = m_c->findChild<QLineEdit *>(u"fileNameBox"_s);
    box->setFocus();
    for (QChar ch : typed) {
        if (ch == u'\b') {
            QTest::keyClick(box, Qt::Key_Backspace);
        } else {
            // Typed as a keyboard without that key would: a key event carrying the character.
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    QCOMPARE(box->text(), expected);
    QCOMPARE(m_c->FileName(), expected);
    QCOMPARE(m_beeps, beeps);
}

void tst_LxGestLav::pastedNameIsFiltered()
{
    makeControl();
    auto *box = m_c->findChild<QLineEdit *>(u"fileNameBox"_s);
    QApplication::clipboard()->setText(u"casa.e60"_s);
    if (QApplication::clipboard()->text() != u"casa.e60"_s)
        QSKIP("no clipboard on this platform");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), u"casae60"_s);
    QCOMPARE(m_beeps, 1);
}

void tst_LxGestLav::returnClick()
{
    makeControl();
    QSignalSpy spy(m_c, &LxGestLav::ReturnClick);
    auto *box = m_c->findChild<QLineEdit *>(u"fileNameBox"_s);
    QTest::keyClicks(box, u"nuovo"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString());
    QCOMPARE(spy.at(0).at(1).toString(), m_tree->root());
    // With an item selected: its name, not the typed text.
    m_c->selectItem(rowOf(*m_c, u"Casa.e60"_s));
    box->setText(u"altro"_s);
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), u"Casa.e60"_s);
    QCOMPARE(spy.at(1).at(1).toString(), m_tree->path(u"Casa.e60"_s));
}

void tst_LxGestLav::fileTypeChanged()
{
    makeControl();
    QSignalSpy spy(m_c, &LxGestLav::FileTypeChanged);
    auto *types = m_c->findChild<QComboBox *>(u"fileTypeBox"_s);
    // The type shows folders and its jobs only.
    m_c->SetFilesTypeToShow(0);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(names(*m_c), (QStringList{u"Cartella semplice"_s, u"Città"_s, u"Lavoro"_s, u"Casa.e60"_s}));
    // The user picks the all-files entry: its index, every visible file.
    types->showPopup();
    QTest::keyClick(types->view(), Qt::Key_Down);
    QTest::keyClick(types->view(), Qt::Key_Return);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
    QCOMPARE(names(*m_c), (QStringList{u"Cartella semplice"_s, u"Città"_s, u"Lavoro"_s, u"Casa.e60"_s, u"note.txt"_s}));
}

void tst_LxGestLav::setFilesTypeOutOfRange()
{
    makeControl();
    QSignalSpy spy(m_c, &LxGestLav::FileTypeChanged);
    m_c->SetFilesTypeToShow(9);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), -1);
    QCOMPARE(m_c->findChild<QComboBox *>(u"fileTypeBox"_s)->currentIndex(), -1);
    QCOMPARE(names(*m_c), (QStringList{u"Cartella semplice"_s, u"Città"_s, u"Lavoro"_s, u"Casa.e60"_s}));
}

void tst_LxGestLav::setStartDirectory_data()
{
    QTest::addColumn<QString>("relative");     // below the tree; "!" + text for a path as is
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("shown");        // below the tree
    QTest::newRow("existing folder") << u"Città"_s << true << u"Città/"_s;
    QTest::newRow("backslashes are separators") << u"!\\Lavoro\\"_s << true << u"Lavoro/"_s;
    QTest::newRow("missing folder falls back") << u"manca"_s << false << QString();
    QTest::newRow("a file falls back") << u"note.txt"_s << false << QString();
    QTest::newRow("relative path falls back") << u"!Città"_s << false << QString();
    QTest::newRow("drive letter path falls back") << u"!c:\\"_s << false << QString();
    QTest::newRow("empty lists the current folder again") << u"!"_s << true << QString();
}

void tst_LxGestLav::setStartDirectory()
{
    QFETCH(QString, relative);
    QFETCH(bool, result);
    QFETCH(QString, shown);
    makeControl(false);
    QString path = relative.startsWith(u'!') ? relative.mid(1) : m_tree->path(relative);
    if (relative.startsWith(u"!\\"_s))
        path = QString(m_tree->root()).replace(u'/', u'\\') + relative.mid(2);
    QSignalSpy clicks(m_c, &LxGestLav::FileClick);
    QCOMPARE(m_c->SetStartDirectory(path), result);
    QCOMPARE(m_c->currentFolder(), m_tree->path(shown));
    QCOMPARE(m_c->findChild<QLabel *>(u"pathDisplay"_s)->text(), m_tree->path(shown));
    // Every listing reports that nothing is chosen.
    QVERIFY(!clicks.isEmpty());
    QCOMPARE(clicks.last().at(0).toString(), QString());
}

void tst_LxGestLav::selection_data()
{
    QTest::addColumn<bool>("saveMode");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("reported");   // FileClick with the name (else empty texts)
    QTest::newRow("open: a job") << false << u"Casa.e60"_s << true;
    QTest::newRow("open: a plain file") << false << u"note.txt"_s << false;
    QTest::newRow("open: a folder") << false << u"Città"_s << false;
    QTest::newRow("save: a job") << true << u"Casa.e60"_s << true;
    QTest::newRow("save: a plain file") << true << u"note.txt"_s << true;
    QTest::newRow("save: a folder") << true << u"Città"_s << false;
}

void tst_LxGestLav::selection()
{
    QFETCH(bool, saveMode);
    QFETCH(QString, item);
    QFETCH(bool, reported);
    makeControl();
    m_c->setSaveMode(saveMode);
    m_c->setFileName(u"prima"_s);
    QSignalSpy spy(m_c, &LxGestLav::FileClick);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, itemCenter(item));
    QCOMPARE(m_c->selectedItem(), rowOf(*m_c, item));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), reported ? item : QString());
    QCOMPARE(spy.at(0).at(1).toString(), reported ? m_tree->path(item) : QString());
    QCOMPARE(m_c->FileName(), reported ? item : QString());
}

void tst_LxGestLav::openItem()
{
    makeControl();
    QSignalSpy dbl(m_c, &LxGestLav::FileDblClick);
    // A file job: reported.
    doubleClick(itemCenter(u"Casa.e60"_s));
    QCOMPARE(dbl.size(), 1);
    QCOMPARE(dbl.at(0).at(0).toString(), u"Casa.e60"_s);
    QCOMPARE(dbl.at(0).at(1).toString(), m_tree->path(u"Casa.e60"_s));
    // A plain file: nothing.
    m_c->selectItem(rowOf(*m_c, u"note.txt"_s));
    QTest::keyClick(view(), Qt::Key_Return);
    QCOMPARE(dbl.size(), 1);
    QCOMPARE(m_c->currentFolder(), m_tree->root());
    // A folder: entered with Enter.
    m_c->selectItem(rowOf(*m_c, u"Città"_s));
    QTest::keyClick(view(), Qt::Key_Return);
    QCOMPARE(m_c->currentFolder(), m_tree->path(u"Città/"_s));
    QCOMPARE(names(*m_c), QStringList{u"Ufficio.e60"_s});
    // Backspace goes up.
    QTest::keyClick(view(), Qt::Key_Backspace);
    QCOMPARE(m_c->currentFolder(), m_tree->root());

    // Folder mode: a job folder is reported and not entered.
    m_c->setLockParentDir(true);
    m_c->setFileToFindExtension(u"lavoro.dat"_s);
    m_c->SetStartDirectory(m_tree->root());
    m_c->SetFilesTypeToShow(1);   // out of the box's range: jobs of every type
    QVERIFY(m_c->items().at(rowOf(*m_c, u"Lavoro"_s)).job);
    doubleClick(itemCenter(u"Lavoro"_s));
    QCOMPARE(dbl.size(), 2);
    QCOMPARE(dbl.at(1).at(1).toString(), m_tree->path(u"Lavoro"_s));
    QCOMPARE(m_c->currentFolder(), m_tree->root());
}

// Up goes to the parent of the path shown, also when the folder was entered through a link.
void tst_LxGestLav::upResolvesTheShownPath()
{
    jobtest::Tree elsewhere;
    elsewhere.file(u"Profondo/Dentro/x.e60"_s);
    m_tree->link(u"Scorciatoia"_s, elsewhere.path(u"Profondo/Dentro"_s));
    makeControl();
    m_c->selectItem(rowOf(*m_c, u"Scorciatoia"_s));
    QTest::keyClick(view(), Qt::Key_Return);
    QCOMPARE(m_c->currentFolder(), m_tree->path(u"Scorciatoia/"_s));
    QCOMPARE(names(*m_c), QStringList{u"x.e60"_s});
    QTest::mouseClick(m_c->findChild<QToolButton *>(u"upButton"_s), Qt::LeftButton);
    QCOMPARE(m_c->currentFolder(), m_tree->root());
    // The root's parent is the root.
    m_c->SetStartDirectory(u"/"_s);
    QTest::mouseClick(m_c->findChild<QToolButton *>(u"upButton"_s), Qt::LeftButton);
    QCOMPARE(m_c->currentFolder(), u"/"_s);
}

// Choosing a drive lists its root; a drive that went away shows message 1004 and the folder
// shown before stays.
void tst_LxGestLav::drives()
{
    const QByteArray home = qgetenv("HOME");
    const QString fakeHome = m_tree->dir(u"Casa utente"_s);
    m_tree->file(u"Casa utente/mio.e60"_s);
    qputenv("HOME", jobtest::enc(fakeHome));
    makeControl();
    qputenv("HOME", home);
    auto *box = m_c->findChild<QComboBox *>(u"driveBox"_s);
    const int homeEntry = box->findData(fakeHome + u'/');
    const int rootEntry = box->findData(u"/"_s);
    QVERIFY(homeEntry >= 0 && rootEntry >= 0);
    QCOMPARE(homeEntry, box->count() - 1);   // the home comes last
    // Listing a folder of a drive selects that drive.
    m_c->SetStartDirectory(fakeHome);
    QCOMPARE(box->currentIndex(), homeEntry);
    m_c->SetStartDirectory(m_tree->path(u"Città"_s));
    QCOMPARE(box->itemData(box->currentIndex()).toString(), LxJobsLib::drives().at(driveOf(LxJobsLib::drives(), m_tree->path(u"Città/"_s))).root);

    // The user picks the home drive (the last entry) with the keyboard: its root is listed.
    QTest::keyClick(box, Qt::Key_End);
    QCOMPARE(m_c->currentFolder(), fakeHome + u'/');
    QCOMPARE(names(*m_c), QStringList{u"mio.e60"_s});
    QVERIFY(m_boxes.records().isEmpty());

    // The drive goes away; picking it again shows the message and keeps the folder.
    m_c->SetStartDirectory(m_tree->path(u"Città"_s));
    QVERIFY(QDir(fakeHome).removeRecursively());
    QTest::keyClick(box, Qt::Key_End);
    QCOMPARE(m_boxes.records().size(), 1);
    const auto &r = m_boxes.records().at(0).request;
    QCOMPARE(r.text, u"L'unità selezionata non è pronta."_s);
    QCOMPARE(r.title, u"Attenzione"_s);
    QCOMPARE(r.icon, lx::host::Icon::Exclamation);
    QCOMPARE(m_c->currentFolder(), m_tree->path(u"Città/"_s));
    QCOMPARE(box->itemData(box->currentIndex()).toString(), LxJobsLib::drives().at(driveOf(LxJobsLib::drives(), m_tree->path(u"Città/"_s))).root);
}

void tst_LxGestLav::hover()
{
    makeControl();
    QSignalSpy spy(m_c, &LxGestLav::FileMove);
    QTest::mouseMove(view()->viewport(), itemCenter(u"Casa.e60"_s));
    QTRY_VERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().at(0).toString(), u"Casa.e60"_s);
    QCOMPARE(spy.last().at(1).toString(), m_tree->path(u"Casa.e60"_s));
    QTest::mouseMove(view()->viewport(), itemCenter(u"note.txt"_s));
    QTRY_COMPARE(spy.last().at(0).toString(), QString());
    QCOMPARE(spy.last().at(1).toString(), QString());
}

void tst_LxGestLav::popupMenu()
{
    makeControl();
    auto *menu = m_c->findChild<QMenu *>(u"jobMenu"_s);
    auto *del = m_c->findChild<QAction *>(u"deleteAction"_s);
    auto *copy = m_c->findChild<QAction *>(u"copyAction"_s);
    auto *paste = m_c->findChild<QAction *>(u"pasteAction"_s);
    QCOMPARE(del->text(), u"&Elimina..."_s);
    QCOMPARE(copy->text(), u"&Copia"_s);
    QCOMPARE(paste->text(), u"&Incolla"_s);
    QWidget *vp = view()->viewport();
    const QPoint empty(vp->width() - 5, vp->height() - 5);
    QVERIFY(!view()->indexAt(empty).isValid());
    const auto rightClick = [&](const QPoint &p) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, vp->mapToGlobal(p));
        QApplication::sendEvent(vp, &e);
    };

    // Empty part of the list, nothing copied: no menu.
    rightClick(empty);
    QVERIFY(!menu->isVisible());
    // A plain file: no menu.
    rightClick(itemCenter(u"note.txt"_s));
    QVERIFY(!menu->isVisible());
    // A job: all three commands, paste greyed while nothing is copied.
    rightClick(itemCenter(u"Casa.e60"_s));
    QVERIFY(menu->isVisible());
    QCOMPARE(m_c->selectedItem(), rowOf(*m_c, u"Casa.e60"_s));
    QVERIFY(del->isVisible() && copy->isVisible() && paste->isVisible());
    QVERIFY(!paste->isEnabled());
    copy->trigger();
    menu->hide();
    QCOMPARE(m_c->copySource(), m_tree->path(u"Casa.e60"_s));
    // The empty part with a job copied: paste only.
    rightClick(empty);
    QVERIFY(menu->isVisible());
    QVERIFY(!del->isVisible() && !copy->isVisible());
    QVERIFY(paste->isVisible() && paste->isEnabled());
    paste->trigger();
    menu->hide();
    QVERIFY(names(*m_c).contains(u"Copia di Casa.e60"_s));
}

void tst_LxGestLav::copyPasteKeys()
{
    makeControl();
    m_c->selectItem(rowOf(*m_c, u"Casa.e60"_s));
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(m_c->copySource(), m_tree->path(u"Casa.e60"_s));
    QTest::keyClick(view(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(view(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(names(*m_c).contains(u"Copia di Casa.e60"_s));
    QVERIFY(names(*m_c).contains(u"Copia (2) di Casa.e60"_s));
    QCOMPARE(QFile(m_tree->path(u"Copia (2) di Casa.e60"_s)).size(), 2500);
    // The copy source stays for another paste, here in another folder under its own name.
    m_c->SetStartDirectory(m_tree->path(u"Cartella semplice"_s));
    QTest::keyClick(view(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(names(*m_c), QStringList{u"Casa.e60"_s});
    QVERIFY(m_boxes.records().isEmpty());
    // Copy on a plain file copies nothing.
    m_c->SetStartDirectory(m_tree->root());
    m_c->selectItem(rowOf(*m_c, u"note.txt"_s));
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(m_c->copySource(), m_tree->path(u"Casa.e60"_s));
}

void tst_LxGestLav::popupDisabled()
{
    makeControl();
    m_c->setShowPopupMenu(false);
    m_c->selectItem(rowOf(*m_c, u"Casa.e60"_s));
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(m_c->copySource(), QString());
    QWidget *vp = view()->viewport();
    const QPoint p = itemCenter(u"Casa.e60"_s);
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, vp->mapToGlobal(p));
    QApplication::sendEvent(vp, &e);
    QVERIFY(!m_c->findChild<QMenu *>(u"jobMenu"_s)->isVisible());
    // The Delete key still works.
    m_boxes.addAnswer(Answer::Yes);
    QTest::keyClick(view(), Qt::Key_Delete);
    QCOMPARE(m_boxes.records().size(), 1);
    QVERIFY(!QFile::exists(m_tree->path(u"Casa.e60"_s)));
}

void tst_LxGestLav::deleteJob()
{
    makeControl();
    // A plain folder: nothing asked, nothing done.
    m_c->selectItem(rowOf(*m_c, u"Cartella semplice"_s));
    QTest::keyClick(view(), Qt::Key_Delete);
    QVERIFY(m_boxes.records().isEmpty());
    QVERIFY(QFileInfo::exists(m_tree->path(u"Cartella semplice"_s)));
    // A job, answered No: kept.
    m_c->selectItem(rowOf(*m_c, u"Casa.e60"_s));
    m_boxes.addAnswer(Answer::No);
    QTest::keyClick(view(), Qt::Key_Delete);
    QCOMPARE(m_boxes.records().size(), 1);
    const auto &q = m_boxes.records().at(0).request;
    QCOMPARE(q.text, u"Cancellare il progetto selezionato ?"_s);
    QCOMPARE(q.title, u"Attenzione"_s);
    QCOMPARE(q.buttons, lx::host::Buttons::YesNo);
    QCOMPARE(q.icon, lx::host::Icon::Question);
    QVERIFY(QFile::exists(m_tree->path(u"Casa.e60"_s)));
    // Yes: removed and the list shows it.
    m_boxes.addAnswer(Answer::Yes);
    QTest::keyClick(view(), Qt::Key_Delete);
    QVERIFY(!QFile::exists(m_tree->path(u"Casa.e60"_s)));
    QVERIFY(!names(*m_c).contains(u"Casa.e60"_s));
    QCOMPARE(m_c->selectedItem(), -1);
    // A folder job in English, through the menu command.
    m_c->setLangOffset(1000);
    m_c->setLockParentDir(true);
    m_c->setFileToFindExtension(u"lavoro.dat"_s);
    m_c->SetStartDirectory(m_tree->root());
    m_c->selectItem(rowOf(*m_c, u"Lavoro"_s));
    m_boxes.addAnswer(Answer::Yes);
    m_c->findChild<QAction *>(u"deleteAction"_s)->trigger();
    QCOMPARE(m_boxes.records().last().request.text, u"Do you want to delete selected project ?"_s);
    QVERIFY(!QFileInfo::exists(m_tree->path(u"Lavoro"_s)));
    QVERIFY(!names(*m_c).contains(u"Lavoro"_s));
}

void tst_LxGestLav::deleteFailureIsReported()
{
    m_tree->file(u"Bloccato/lavoro.dat"_s);
    m_tree->file(u"Bloccato/Sotto/dati.bin"_s);
    makeControl();
    m_c->setLockParentDir(true);
    m_c->setFileToFindExtension(u"lavoro.dat"_s);
    m_c->SetStartDirectory(m_tree->root());
    const jobtest::FolderLock lock(m_tree->path(u"Bloccato/Sotto"_s));
    QVERIFY(lock.ok());
    // Something else appears in the folder meanwhile: the list is refreshed after the failure.
    m_c->selectItem(rowOf(*m_c, u"Bloccato"_s));
    m_tree->dir(u"Nuova"_s);
    m_boxes.addAnswer(Answer::Yes);
    QVERIFY(!m_c->deleteSelected());
    QCOMPARE(m_boxes.records().size(), 2);
    const auto &r = m_boxes.records().at(1).request;
    QVERIFY2(r.text.startsWith(u"Impossibile cancellare il progetto."_s), qPrintable(r.text));
    QVERIFY(r.text.contains(u"dati.bin"_s));
    QCOMPARE(r.icon, lx::host::Icon::Critical);
    QVERIFY(QFile::exists(m_tree->path(u"Bloccato/Sotto/dati.bin"_s)));
    QVERIFY(names(*m_c).contains(u"Nuova"_s));
}

void tst_LxGestLav::pasteFailureIsReported()
{
    m_tree->file(u"Con coda/lavoro.dat"_s);
    m_tree->fifo(u"Con coda/coda"_s);
    makeControl();
    m_c->setLockParentDir(true);
    m_c->setFileToFindExtension(u"lavoro.dat"_s);
    m_c->SetStartDirectory(m_tree->root());
    const QStringList before = jobtest::entriesBelow(m_tree->root());
    m_c->selectItem(rowOf(*m_c, u"Con coda"_s));
    QVERIFY(m_c->copySelected());
    QVERIFY(!m_c->paste());
    QCOMPARE(m_boxes.records().size(), 1);
    QVERIFY(m_boxes.records().at(0).request.text.startsWith(u"Impossibile copiare il progetto."_s));
    QCOMPARE(jobtest::entriesBelow(m_tree->root()), before);
}

void tst_LxGestLav::filePath()
{
    makeControl();
    m_c->setSaveMode(true);
    m_c->SetFilesTypeToShow(0);
    m_c->setFileName(u"nuova"_s);
    QCOMPARE(m_c->FilePath(), m_tree->path(u"nuova.e60"_s));
    m_c->setFileName(u"Casa"_s);
    m_boxes.addAnswer(Answer::No);
    QCOMPARE(m_c->FilePath(), QString());
    QCOMPARE(m_boxes.records().size(), 1);
    m_c->CheckFileOnExit(false);
    QCOMPARE(m_c->FilePath(), m_tree->path(u"Casa"_s));
    m_c->setFilePath(u"/altro"_s);
    QCOMPARE(m_c->FilePath(), m_tree->path(u"Casa"_s));
    // Open mode, empty name: empty, no message.
    m_c->CheckFileOnExit(true);
    m_c->setSaveMode(false);
    m_c->setFileName(QString());
    QCOMPARE(m_c->FilePath(), QString());
    QCOMPARE(m_boxes.records().size(), 1);
}

void tst_LxGestLav::resizeRule()
{
    makeControl();
    const auto geometry = [&](const char *name) {
        return m_c->findChild<QWidget *>(QString::fromLatin1(name))->geometry();
    };
    const QRect list = geometry("fileList");
    const QRect nameBox = geometry("fileNameBox");
    const QRect types = geometry("fileTypeBox");
    const QRect drive = geometry("driveBox");
    const QRect up = geometry("upButton");
    const QRect label = geometry("fileNameLabel");
    QCOMPARE(up.width(), drive.height());
    QCOMPARE(up.height(), drive.height());
    QVERIFY(up.left() > drive.right());
    m_c->resize(m_c->width() + 100, m_c->height() + 50);
    QCOMPARE(geometry("fileList").size(), list.size() + QSize(100, 50));
    QCOMPARE(geometry("fileNameBox"), nameBox.translated(0, 50).adjusted(0, 0, 100, 0));
    QCOMPARE(geometry("fileTypeBox"), types.translated(0, 50).adjusted(0, 0, 100, 0));
    QCOMPARE(geometry("driveBox"), drive.adjusted(0, 0, 100, 0));
    QCOMPARE(geometry("upButton"), up.translated(100, 0));
    QCOMPARE(geometry("fileNameLabel"), label.translated(0, 50));
    // Nothing overlaps the list.
    QVERIFY(geometry("fileNameBox").top() > geometry("fileList").bottom());
    QVERIFY(geometry("pathDisplay").bottom() < geometry("fileList").top());
}

// In design mode the control shows its picture centred on purple instead of its panel.
void tst_LxGestLav::designMode()
{
    makeControl();
    lx::host::setUserMode(m_c, false);
    m_c->update();
    QTRY_VERIFY(!m_c->findChild<QComboBox *>(u"driveBox"_s)->isVisible());
    const QImage design = m_c->grab().toImage();
    QCOMPARE(design.pixel(2, 2), qRgb(0x80, 0x00, 0x80));
    QCOMPARE(design.pixel(design.width() - 3, design.height() - 3), qRgb(0x80, 0x00, 0x80));
    const QPoint c(design.width() / 2, design.height() / 2);
    QCOMPARE(design.pixel(c), qRgb(0xFF, 0xFF, 0xFF));   // the sheet in the middle of the picture
    QVERIFY(!m_c->findChild<QComboBox *>(u"driveBox"_s)->isVisible());
    QVERIFY(!view()->isVisible());
    // Back in user mode the panel returns, in the view it had.
    lx::host::setUserMode(m_c, std::nullopt);
    m_c->update();
    QTRY_VERIFY(m_c->findChild<QComboBox *>(u"driveBox"_s)->isVisible());
    QVERIFY(m_c->findChild<QListView *>(u"fileList"_s)->isVisible());
    QVERIFY(!m_c->findChild<QTreeView *>(u"fileDetails"_s)->isVisible());
}

QTEST_MAIN(tst_LxGestLav)
#include "tst_lxgestlav.moc"
