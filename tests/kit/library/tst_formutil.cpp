// Tests of LxCtrl's form, control and drawing helpers on offscreen widgets: frames enabled with
// what they hold, controls found by name and Index, positions in twips beyond 16 bits, modal
// forms placed and released, the scrolling list that always moves on, the translation sources
// written to a chosen folder with escaped texts, collections, the cursor, screen metrics, and
// the drawing helpers on a picture box.
#include "kit/library/lxctrl.h"

#include "platform/core/collection.h"
#include "platform/gfx/picturebox.h"
#include "platform/gfx/surface.h"
#include "platform/host/input.h"
#include "platform/widgets/imagelist.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>
#include <QTableView>
#include <QTreeView>
#include <QComboBox>
#include <QAbstractItemView>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

template <typename F>
std::optional<lx::Error> raised(F &&f)
{
    try {
        f();
    } catch (const lx::Error &e) {
        return e;
    }
    return std::nullopt;
}

template <typename W>
W *make(QWidget *parent, const QString &name, std::optional<int> index = std::nullopt)
{
    auto *w = new W(parent);
    w->setObjectName(name);
    if (index)
        w->setProperty("Index", *index);
    return w;
}

// A picture box shown at its size: its surface follows the widget's size.
void showPicture(lx::gfx::PictureBox &pic, QSize size)
{
    pic.setFixedSize(size);
    pic.show();
    QCoreApplication::processEvents();
}

QString visible(QString text)
{
    return text.replace(u"\r"_s, u"<CR>"_s).replace(u"\n"_s, u"<LF>"_s).replace(u"\t"_s, u"<TAB>"_s);
}

} // namespace

class tst_FormUtil : public QObject
{
    Q_OBJECT

private:
    LxKit::LxCtrl m_lib;

private Q_SLOTS:
    void resize_data()
    {
        QTest::addColumn<qint32>("oldSize");
        QTest::addColumn<qint32>("var");
        QTest::addColumn<qint32>("min");
        QTest::addColumn<qint32>("max");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("lowered to the maximum") << 100 << 50 << 0 << 120 << 120;
        QTest::newRow("raised to the minimum") << 100 << -150 << 10 << 500 << 10;
        QTest::newRow("within") << 100 << 5 << 0 << 500 << 105;
        QTest::newRow("beyond 16 bits") << 30000 << 10000 << 0 << 100000 << 40000;
        QTest::newRow("sum past the 32-bit top clamped, not wrapped")
            << std::numeric_limits<qint32>::max() << 10 << 0 << std::numeric_limits<qint32>::max()
            << std::numeric_limits<qint32>::max();
    }
    void resize()
    {
        QFETCH(qint32, oldSize);
        QFETCH(qint32, var);
        QFETCH(qint32, min);
        QFETCH(qint32, max);
        QFETCH(qint32, expected);
        QCOMPARE(m_lib.Resize(oldSize, var, min, max), expected);
    }

    void frameEnableReachesNestedFrames()
    {
        QWidget form;
        auto *outer = make<QGroupBox>(&form, u"fraEsterno"_s);
        auto *text = make<QLineEdit>(outer, u"txtNome"_s);
        auto *inner = make<QGroupBox>(outer, u"fraInterno"_s);
        auto *check = make<QCheckBox>(inner, u"chkA"_s);
        auto *label = make<QLabel>(outer, u"lblA"_s);   // a QFrame subclass is a control, not a frame
        auto *outside = make<QLineEdit>(&form, u"txtFuori"_s);
        m_lib.FrameEnable(outer, false);
        for (QWidget *w : {static_cast<QWidget *>(outer), static_cast<QWidget *>(text), static_cast<QWidget *>(inner),
                           static_cast<QWidget *>(check), static_cast<QWidget *>(label)})
            QVERIFY2(w->testAttribute(Qt::WA_ForceDisabled), qPrintable(w->objectName()));
        QVERIFY(outside->isEnabled());
        m_lib.FrameEnable(outer, true);
        QVERIFY(check->isEnabled());
        QVERIFY(text->isEnabled());
        m_lib.FrameEnable(nullptr, false);   // errors are ignored
    }

    void getControl_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("index");   // invalid: not given; "null": Null
        QTest::addColumn<int>("expected");
        QTest::newRow("first of the name") << u"txtVal"_s << QVariant() << 1;
        QTest::newRow("by index") << u"txtVal"_s << QVariant(1) << 2;
        QTest::newRow("null index is no index") << u"txtVal"_s << QVariant(u"null"_s) << 1;
        QTest::newRow("index not there") << u"txtVal"_s << QVariant(7) << -1;
        QTest::newRow("name exactly, case counts") << u"TXTVAL"_s << QVariant() << -1;
        QTest::newRow("control inside a frame") << u"chkDentro"_s << QVariant() << 4;
        QTest::newRow("missing") << u"nessuno"_s << QVariant() << -1;
    }
    void getControl()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, index);
        QFETCH(int, expected);
        QWidget form;
        make<QLabel>(&form, u"lblA"_s);
        make<QLineEdit>(&form, u"txtVal"_s, 0);
        make<QLineEdit>(&form, u"txtVal"_s, 1);
        auto *frame = make<QGroupBox>(&form, u"fra"_s);
        make<QCheckBox>(frame, u"chkDentro"_s);
        std::optional<lx::Variant> i;
        if (index.isValid())
            i = index.toString() == u"null"_s ? lx::Variant::null() : lx::Variant(std::int32_t(index.toInt()));
        QCOMPARE(int(m_lib.GetControl(&form, name, i)), expected);
    }

    void hasFocus()
    {
        QWidget form;
        auto *plain = make<QLineEdit>(&form, u"txtNome"_s);
        make<QLineEdit>(&form, u"txtVal"_s, 0);
        auto *second = make<QLineEdit>(&form, u"txtVal"_s, 1);
        form.show();
        QVERIFY(!m_lib.HasFocus(&form, u"txtNome"_s) || form.focusWidget() == plain);
        plain->setFocus();
        QCOMPARE(form.focusWidget(), plain);
        QVERIFY(m_lib.HasFocus(&form, u"txtNome"_s));
        QVERIFY(!m_lib.HasFocus(&form, u"txtVal"_s));
        const auto err = raised([&] { (void)m_lib.HasFocus(&form, u"txtNome"_s, lx::Variant(std::int32_t(0))); });
        QVERIFY(err.has_value());
        QCOMPARE(err->Number(), 343);
        second->setFocus();
        QVERIFY(m_lib.HasFocus(&form, u"txtVal"_s, lx::Variant(std::int32_t(1))));
        QVERIFY(!m_lib.HasFocus(&form, u"txtVal"_s, lx::Variant(std::int32_t(0))));
        QVERIFY(m_lib.HasFocus(&form, u"txtVal"_s));
        QVERIFY(m_lib.IsObjArray(second));
        QVERIFY(!m_lib.IsObjArray(plain));
        QVERIFY(!m_lib.IsObjArray(nullptr));
    }

    void ctlCoordIn32Bits_data()
    {
        QTest::addColumn<QPoint>("framePos");
        QTest::addColumn<QPoint>("controlPos");
        QTest::newRow("small") << QPoint(10, 20) << QPoint(5, 7);
        QTest::newRow("beyond 32767 twips") << QPoint(2000, 2100) << QPoint(300, 400);
    }
    void ctlCoordIn32Bits()
    {
        QFETCH(QPoint, framePos);
        QFETCH(QPoint, controlPos);
        QWidget form;
        form.resize(4000, 4000);
        auto *frame = make<QGroupBox>(&form, u"fra"_s);
        frame->setGeometry(QRect(framePos, QSize(1000, 1000)));
        auto *text = make<QLineEdit>(frame, u"txt"_s);
        text->move(controlPos);
        qint32 top = 0, left = 0;
        m_lib.CtlCoord(text, top, left);
        QCOMPARE(top, lx::host::pixelsToTwipsY(framePos.y() + controlPos.y()));
        QCOMPARE(left, lx::host::pixelsToTwipsX(framePos.x() + controlPos.x()));
        QVERIFY(top > 0 && left > 0);
    }

    void optIndex()
    {
        QWidget form;
        QList<QAbstractButton *> options;
        for (int i = 0; i < 3; ++i)
            options << make<QRadioButton>(&form, u"optTipo"_s, i);
        QCOMPARE(int(m_lib.OptIndex(options)), -1);
        options.at(2)->setChecked(true);
        QCOMPARE(int(m_lib.OptIndex(options)), 2);
        QCOMPARE(int(m_lib.OptIndex({})), -1);
    }

    void showFormModal_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QSize>("formSize");
        QTest::addColumn<QPoint>("expected");   // (-1, -1): the work area's centre
        QTest::newRow("1: centred on the owner") << 1 << QSize(200, 100) << QPoint(100 + 100, 100 + 100);
        QTest::newRow("1: larger than its owner, never negative") << 1 << QSize(700, 500) << QPoint(0, 0);
        QTest::newRow("2: centre of the work area") << 2 << QSize(200, 100) << QPoint(-1, -1);
        QTest::newRow("3: top-left corner") << 3 << QSize(200, 100) << QPoint(0, 0);
        QTest::newRow("other: where it is") << 0 << QSize(200, 100) << QPoint(33, 44);
    }
    void showFormModal()
    {
        QFETCH(int, position);
        QFETCH(QSize, formSize);
        QFETCH(QPoint, expected);
        QWidget owner;
        owner.setGeometry(100, 100, 400, 300);
        owner.show();
        auto *form = new QWidget;
        form->setFixedSize(formSize);
        form->move(33, 44);
        QPointer<QWidget> watch = form;
        QPoint seen(-99, -99);
        bool waitCursor = false, wasModal = false;
        QTimer::singleShot(0, form, [&] {
            seen = form->pos();
            waitCursor = owner.testAttribute(Qt::WA_SetCursor) && owner.cursor().shape() == Qt::WaitCursor;
            wasModal = form->isModal() || QApplication::activeModalWidget() == form;
            form->close();
        });
        m_lib.ShowFormModal(form, &owner, qint16(position));
        if (expected == QPoint(-1, -1)) {
            const QRect area = lx::host::workArea();
            expected = QPoint(std::max(0, area.left() + (area.width() - formSize.width()) / 2),
                              std::max(0, area.top() + (area.height() - formSize.height()) / 2));
        }
        QCOMPARE(seen, expected);
        QVERIFY(waitCursor);
        QVERIFY(wasModal);
        QCOMPARE(owner.cursor().shape(), Qt::ArrowCursor);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watch.isNull());   // released
    }
    void showFormModalKeeps()
    {
        QWidget owner;
        owner.setGeometry(0, 0, 300, 300);
        auto *form = new QWidget;
        QPointer<QWidget> watch = form;
        QTimer::singleShot(0, form, [&] { form->close(); });
        m_lib.ShowFormModal(form, &owner, 3, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watch.isNull());
        delete form;
    }

    void listComboWidth()
    {
        QComboBox combo;
        combo.addItems({u"uno"_s, u"due"_s});
        m_lib.ListComboWidth(&combo, 345);
        QCOMPARE(combo.view()->minimumWidth(), 345);
    }

    void scrollList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("maxLines");   // -1: no limit to check
        QTest::newRow("short text: one line") << u"Avvio"_s << 200 << QString() << 1;
        QTest::newRow("long text in several lines") << u"Calcolo della trasmittanza della parete esterna in corso"_s << 120 << QString() << -1;
        QTest::newRow("narrower than one character: one a line, and it ends") << u"WWWWWW"_s << 2 << QString() << 6;
        QTest::newRow("Tag keeps fewer lines than its value") << u"Calcolo della trasmittanza della parete esterna in corso"_s << 60 << u"3"_s << 2;
    }
    void scrollList()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, tag);
        QFETCH(int, maxLines);
        QWidget parent;
        auto *list = new QListWidget(&parent);
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setFixedSize(width, 200);
        if (!tag.isEmpty())
            list->setProperty("Tag", tag);
        parent.show();
        m_lib.ScrollList(text, list);
        QVERIFY(list->count() >= 1);
        if (maxLines >= 0)
            QCOMPARE(list->count(), maxLines);
        QCOMPARE(list->currentRow(), list->count() - 1);
        const QFontMetrics fm(parent.font());
        QString joined;
        for (int i = 0; i < list->count(); ++i) {
            const QString line = list->item(i)->text();
            QVERIFY(!line.isEmpty());
            if (line.size() > 1)
                QVERIFY2(fm.horizontalAdvance(line) <= list->viewport()->width(), qPrintable(line));
            joined += line;
        }
        if (tag.isEmpty())
            QCOMPARE(joined, text);
        else
            QVERIFY(text.endsWith(joined));
    }

    void formTraslate()
    {
        QTemporaryDir dir;
        QWidget form;
        form.setObjectName(u"frmProva"_s);
        form.setWindowTitle(u"Prova \"uno\""_s);
        auto *label = make<QLabel>(&form, u"lblNome"_s);
        label->setText(u"Nome"_s);
        label->setToolTip(u"Il nome del lavoro"_s);
        make<QLabel>(&form, u"lblVuota"_s)->setText(u"  "_s);
        auto *note = make<QPlainTextEdit>(&form, u"txtNote"_s, 2);
        note->setPlainText(u"riga 1\nriga \"2\""_s);
        make<QPushButton>(&form, u"cmdOk"_s)->setText(u"OK"_s);   // command buttons are not listed
        auto *frame = make<QGroupBox>(&form, u"fraDati"_s);
        frame->setTitle(u"Dati"_s);
        m_lib.FormTraslate(&form, 100, u"intIndex +"_s, QString(), dir.path());
        QFile lng(dir.filePath(u"frmProva.Lng"_s)), txt(dir.filePath(u"frmProva.Txt"_s));
        QVERIFY(lng.open(QIODevice::ReadOnly));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        QCOMPARE(visible(QString::fromUtf8(lng.readAll())),
                 visible(u"// Form frmProva - Prova \"uno\"\r\n"
                         "\t 0100\t\t\"Prova \"\"uno\"\"\"\r\n"
                         "\t 0101\t\t\"Nome\"\r\n"
                         "\t 0102\t\t\"Il nome del lavoro\"\r\n"
                         "\t 0103\t\t\"riga 1\" & vbCrLf & \"riga \"\"2\"\"\"\r\n"
                         "\t 0104\t\t\"Dati\"\r\n"_s));
        QCOMPARE(visible(QString::fromUtf8(txt.readAll())),
                 visible(u"Sub LangLoad \r\n"
                         "    'Form frmProva - Prova \"uno\"\r\n \r\n"
                         "    Dim intIndex       as Integer\r\n \r\n"
                         "    intIndex = 100\r\n \r\n"
                         "    frmProva.Caption = intIndex +00\t\t'Prova \"uno\"\r\n"
                         "    lblNome.Caption = intIndex +01\t\t'Nome\r\n"
                         "    lblNome.ToolTipText = intIndex +02\t\t'Il nome del lavoro\r\n"
                         "    txtNote(2).Text = intIndex +03\t\t'riga 1 riga \"2\"\r\n"
                         "    fraDati.Caption = intIndex +04\t\t'Dati\r\n"
                         " \r\nEnd Sub\r\n"_s));
        const auto err = raised([&] { m_lib.FormTraslate(&form, 0, u"i +"_s, QString(), dir.filePath(u"manca"_s)); });
        QVERIFY(err.has_value());
        QCOMPARE(err->Number(), 75);
    }

    void collections()
    {
        auto coll = std::make_shared<lx::Collection>();
        const lx::Variant c = lx::Variant::object(coll);
        coll->Add(lx::Variant(u"a"_s), u"k1"_s);
        coll->Add(lx::Variant(u"b"_s), u"k2"_s);
        coll->Add(lx::Variant(u"c"_s), u"k3"_s);
        QVERIFY(m_lib.IsKey(c, u"K2"_s));
        QVERIFY(!m_lib.IsKey(c, u"k9"_s));
        QCOMPARE(m_lib.CollPop(c).toString(), u"c"_s);
        QCOMPARE(coll->Count(), 2);
        m_lib.CollUpdate(c, lx::Variant(u"A"_s), u"k1"_s);
        QCOMPARE(coll->Count(), 2);
        QCOMPARE(coll->Item(lx::Variant(std::int32_t(2))).toString(), u"A"_s);   // moved to the end
        m_lib.CollUpdate(c, lx::Variant(u"n"_s), u"nuova"_s);                    // no such key: added
        QCOMPARE(coll->Count(), 3);
        m_lib.RemoveAll(c);
        QCOMPARE(coll->Count(), 0);
        const auto err = raised([&] { (void)m_lib.CollPop(c); });
        QVERIFY(err.has_value());
        QCOMPARE(err->Number(), 5);
    }

    void cursorAndWindow()
    {
        QWidget form;
        form.setGeometry(50, 60, 200, 100);
        form.show();
        m_lib.CurPosSet(&form, 5, 6);
        if (lx::host::cursorPos() != form.frameGeometry().topLeft() + QPoint(5, 6))
            QSKIP("this platform does not move the cursor");
        QCOMPARE(m_lib.CurPosGetX(&form), 5);
        QCOMPARE(m_lib.CurPosGetY(&form), 6);
        QVERIFY(m_lib.CursorIn(&form));
        const QSize outer = form.frameGeometry().size();
        m_lib.CurPosMove(outer.width() - 5, outer.height() - 6);   // right and bottom edges count as inside
        QCOMPARE(m_lib.CurPosGetX(&form), outer.width());
        QVERIFY(m_lib.CursorIn(&form));
        m_lib.CurPosMove(1, 0);
        QVERIFY(!m_lib.CursorIn(&form));
        QVERIFY(!m_lib.CursorIn(nullptr));
    }

    void winDisplayCfg()
    {
        QCOMPARE(m_lib.WinDisplayCfg(0), lx::host::screenRect().width());
        QCOMPARE(m_lib.WinDisplayCfg(1), lx::host::screenRect().height());
        QCOMPARE(m_lib.WinDisplayCfg(17), lx::host::workArea().height());
        QVERIFY(m_lib.WinDisplayCfg(2) > 0);
        lx::host::setSwappedButtons(true);
        QCOMPARE(m_lib.WinDisplayCfg(23), 1);
        lx::host::setSwappedButtons(false);
        QCOMPARE(m_lib.WinDisplayCfg(23), 0);
        QCOMPARE(m_lib.WinDisplayCfg(999), 0);
        QCOMPARE(m_lib.MouseButtons(), 0);
        QCOMPARE(m_lib.ShiftKeys(), 0);
    }

    // --- Lists, toolbars and progress bars -------------------------------------------------------------
    void listViewGrid()
    {
        QTreeView tree;
        tree.setStyleSheet(u"QTreeView { color: navy; }"_s);
        m_lib.ListViewGrid(&tree);
        QVERIFY(tree.property("GridLines").toBool());
        QVERIFY(tree.styleSheet().contains(u"border-bottom"_s));
        m_lib.ListViewGrid(&tree);                 // on stays on, once
        QCOMPARE(tree.styleSheet().count(u"border-bottom"_s), 1);
        m_lib.ListViewGrid(&tree, true);           // switched off; the host's rules stay
        QVERIFY(!tree.property("GridLines").toBool());
        QCOMPARE(tree.styleSheet(), u"QTreeView { color: navy; }"_s);
        QTableView table;
        table.setShowGrid(false);
        m_lib.ListViewGrid(&table);
        QVERIFY(table.showGrid());
        m_lib.ListViewGrid(&table, true);
        QVERIFY(!table.showGrid());
        m_lib.ListViewGrid(nullptr, true);         // errors are ignored
    }

    void listViewRowSel()
    {
        QTreeView view;
        view.setSelectionBehavior(QAbstractItemView::SelectItems);
        m_lib.ListViewRowSel(&view);
        QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(view.allColumnsShowFocus());
        m_lib.ListViewRowSel(nullptr);   // errors are ignored
    }

    void toolBarFlat()
    {
        QToolBar bar;
        bar.addAction(u"Apri"_s);
        bar.addAction(u"Salva"_s);
        const auto buttons = bar.findChildren<QToolButton *>();
        QVERIFY(!buttons.isEmpty());
        for (QToolButton *b : buttons)
            b->setAutoRaise(false);
        m_lib.ToolBarFlat(&bar, false);   // switched
        for (QToolButton *b : buttons)
            QVERIFY(b->autoRaise());
        m_lib.ToolBarFlat(&bar, false);
        for (QToolButton *b : buttons)
            QVERIFY(!b->autoRaise());
        m_lib.ToolBarFlat(&bar, true);    // forced, twice stays
        m_lib.ToolBarFlat(&bar, true);
        for (QToolButton *b : buttons)
            QVERIFY(b->autoRaise());
    }

    void toolBarSet_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("padded");
        QTest::newRow("text beside the icons: equal widths") << int(Qt::ToolButtonTextBesideIcon) << true;
        QTest::newRow("text under the icons: as written") << int(Qt::ToolButtonTextUnderIcon) << false;
    }
    void toolBarSet()
    {
        QFETCH(int, style);
        QFETCH(bool, padded);
        QWidget measure;
        QToolBar bar;
        bar.setToolButtonStyle(Qt::ToolButtonStyle(style));
        QAction *open = bar.addAction(QString());
        open->setProperty("Key", u"apri"_s);
        open->setProperty("Description", u"Apri"_s);
        QAction *calc = bar.addAction(QString());
        calc->setProperty("Description", u"Calcola trasmittanza"_s);
        lx::widgets::ImageList images;
        QImage red(16, 16, QImage::Format_RGB32);
        red.fill(Qt::red);
        images.add(u"apri"_s, red);
        m_lib.ToolBarSet(&bar, &images, &measure);
        QVERIFY(!open->icon().isNull());
        QVERIFY(calc->icon().isNull());
        QCOMPARE(calc->text(), u"Calcola trasmittanza"_s);
        QVERIFY(open->text().startsWith(u"Apri"_s));
        const QFontMetrics fm(measure.font());
        if (padded) {
            const int blank = fm.horizontalAdvance(u' ');
            QVERIFY(open->text().size() > 4);
            QVERIFY2(std::abs(fm.horizontalAdvance(open->text()) - fm.horizontalAdvance(calc->text())) < blank,
                     qPrintable(u"%1 %2 %3 [%4]"_s.arg(fm.horizontalAdvance(open->text())).arg(fm.horizontalAdvance(calc->text())).arg(blank).arg(open->text())));
        } else {
            QCOMPARE(open->text(), u"Apri"_s);
        }
    }

    void progressBarColor()
    {
        QProgressBar bar;
        m_lib.ProgressBarColor(&bar, 0x0000FF);   // OLE red
        QCOMPARE(bar.palette().color(QPalette::Highlight), QColor(255, 0, 0));
    }

    // --- Drawing ---------------------------------------------------------------------------------
    void drawBorderAndBorded()
    {
        lx::gfx::PictureBox pic;
        showPicture(pic, QSize(100, 100));
        const quint32 back = pic.surface().pixel(99, 99);
        m_lib.DrawBorder(&pic, 10, 50, 30, 20);
        const auto &s = pic.surface();
        for (const QPoint p : {QPoint(10, 50), QPoint(25, 50), QPoint(40, 50), QPoint(40, 40), QPoint(40, 30),
                               QPoint(25, 30), QPoint(10, 30), QPoint(10, 40)})
            QVERIFY2(s.pixel(p.x(), p.y()) == 0u, qPrintable(u"%1,%2"_s.arg(p.x()).arg(p.y())));
        QCOMPARE(s.pixel(25, 40), back);
        QCOMPARE(s.pixel(41, 50), back);
        m_lib.DrawBorded(&pic, 0x0000FF, 60, 50, 30, 20);
        QCOMPARE(s.pixel(75, 40), 0x0000FFu);
        QCOMPARE(s.pixel(60, 40), 0u);
        QCOMPARE(s.pixel(75, 55), back);
    }

    void fillArea()
    {
        lx::gfx::PictureBox pic;
        showPicture(pic, QSize(100, 100));
        const quint32 back = pic.surface().pixel(99, 99);
        pic.surface().Line(20, 20, 60, 60, 0x0000FFu, lx::gfx::LineShape::Box);
        m_lib.FillArea(&pic, 40.4, 39.6, 0x00FF00, 0x0000FF);
        QCOMPARE(pic.surface().pixel(40, 40), 0x00FF00u);
        QCOMPARE(pic.surface().pixel(21, 59), 0x00FF00u);
        QCOMPARE(pic.surface().pixel(20, 20), 0x0000FFu);
        QCOMPARE(pic.surface().pixel(70, 70), back);
    }

    void markLocation_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QList<QPoint>>("marked");
        QTest::addColumn<QList<QPoint>>("clear");
        // Scale 0..200 x 0..100 on 200 x 100 pixels: a tenth is 20 across and 10 down.
        QTest::newRow("0: diagonal cross") << 0 << QList<QPoint>{QPoint(50, 40), QPoint(40, 35), QPoint(40, 45)}
                                           << QList<QPoint>{QPoint(50, 10), QPoint(10, 40)};
        QTest::newRow("1: upright cross over the picture") << 1 << QList<QPoint>{QPoint(50, 0), QPoint(50, 98), QPoint(0, 40), QPoint(198, 40)}
                                                            << QList<QPoint>{QPoint(45, 35)};
        QTest::newRow("other: nothing") << 5 << QList<QPoint>{} << QList<QPoint>{QPoint(50, 40)};
    }
    void markLocation()
    {
        QFETCH(int, option);
        QFETCH(QList<QPoint>, marked);
        QFETCH(QList<QPoint>, clear);
        QTemporaryDir dir;
        QImage white(200, 100, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(white.save(dir.filePath(u"pianta.png"_s)));
        lx::gfx::PictureBox pic;
        showPicture(pic, QSize(200, 100));
        pic.surface().Scale(0, 0, 200, 100);
        QCOMPARE(pic.surface().ScaleHeight(), 100.0);
        m_lib.MarkLocation(&pic, 50, 40, dir.filePath(u"pianta.png"_s), qint16(option), 255);
        for (const QPoint p : marked)
            QVERIFY2(pic.surface().pixel(p.x(), p.y()) == 255u, qPrintable(u"%1,%2"_s.arg(p.x()).arg(p.y())));
        for (const QPoint p : clear)
            QVERIFY2(pic.surface().pixel(p.x(), p.y()) == 0xFFFFFFu, qPrintable(u"%1,%2"_s.arg(p.x()).arg(p.y())));
    }
    void markLocationPictureErrors()
    {
        QTemporaryDir dir;
        QFile bad(dir.filePath(u"non_immagine.png"_s));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("testo");
        bad.close();
        lx::gfx::PictureBox pic;
        auto e1 = raised([&] { m_lib.MarkLocation(&pic, 1, 1, dir.filePath(u"manca.png"_s)); });
        auto e2 = raised([&] { m_lib.MarkLocation(&pic, 1, 1, dir.filePath(u"non_immagine.png"_s)); });
        QVERIFY(e1 && e2);
        QCOMPARE(e1->Number(), 53);
        QCOMPARE(e2->Number(), 481);
        QVERIFY(!raised([&] { m_lib.MarkLocation(&pic, 1, 1, QString()); }));
    }
};

QTEST_MAIN(tst_FormUtil)
#include "tst_formutil.moc"
