// The Qt Designer plugin loaded as Designer loads it: every control offered in the "Lx" group
// with its header, icon and texts, and created in design mode.
#include "chart/ulxgrafico.h"
#include "platform/gfx/surface.h"
#include "platform/host/ambient.h"

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QImage>
#include <QPluginLoader>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The colours of an image, up to a few: a blank picture has one.
qsizetype colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 8; ++y)
        for (int x = 0; x < image.width() && colours.size() < 8; ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// The class and object name of the top widget of a domXml text.
QPair<QString, QString> domWidget(const QString &xml)
{
    QXmlStreamReader r(xml);
    while (r.readNextStartElement()) {
        if (r.name() == "widget"_L1)
            return {r.attributes().value("class"_L1).toString(), r.attributes().value("name"_L1).toString()};
        if (r.name() != "ui"_L1)
            r.skipCurrentElement();
    }
    return {};
}

} // namespace

class tst_DesignerPlugin : public QObject
{
    Q_OBJECT

    QPluginLoader m_loader{QStringLiteral(LX_DESIGNER_PLUGIN)};
    QHash<QString, QDesignerCustomWidgetInterface *> m_controls;

    QDesignerCustomWidgetInterface *control(const QString &name) const { return m_controls.value(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
        auto *collection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(m_loader.instance());
        QVERIFY2(collection, "the plugin's instance is not a collection of custom widgets");
        for (QDesignerCustomWidgetInterface *c : collection->customWidgets())
            m_controls.insert(c->name(), c);
        lx::host::setUserMode(true);
    }

    void offersEveryControl()
    {
        const QStringList names = m_controls.keys();
        QCOMPARE(QSet<QString>(names.begin(), names.end()),
                 (QSet<QString>{u"LxChart::ulxGrafico"_s, u"LxKit::ulxPattern"_s, u"LxKit::ulxStrati"_s,
                                u"LxKit::ulxText"_s, u"LxKit::ulxBar"_s, u"LxKit::ulxSlide"_s,
                                u"LxKit::ulxToolTip"_s, u"LxJobsLib::LxGestLav"_s, u"lx::gfx::PictureBox"_s}));
    }

    void controlDescription_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("header");
        QTest::newRow("chart") << u"LxChart::ulxGrafico"_s << u"chart/ulxgrafico.h"_s;
        QTest::newRow("section picture") << u"LxKit::ulxPattern"_s << u"kit/layers/ulxpattern.h"_s;
        QTest::newRow("layer editor") << u"LxKit::ulxStrati"_s << u"kit/layers/ulxstrati.h"_s;
        QTest::newRow("text box") << u"LxKit::ulxText"_s << u"kit/controls/ulxtext.h"_s;
        QTest::newRow("command bar") << u"LxKit::ulxBar"_s << u"kit/controls/ulxbar.h"_s;
        QTest::newRow("slide gauge") << u"LxKit::ulxSlide"_s << u"kit/controls/ulxslide.h"_s;
        QTest::newRow("tooltip control") << u"LxKit::ulxToolTip"_s << u"kit/controls/tooltip.h"_s;
        QTest::newRow("job browser") << u"LxJobsLib::LxGestLav"_s << u"jobs/lxgestlav.h"_s;
        QTest::newRow("picture box") << u"lx::gfx::PictureBox"_s << u"platform/gfx/picturebox.h"_s;
    }

    // What the widget box shows and what uic writes into a form's code.
    void controlDescription()
    {
        QFETCH(QString, name);
        QFETCH(QString, header);
        QDesignerCustomWidgetInterface *c = control(name);
        QVERIFY2(c, qPrintable(name));
        QCOMPARE(c->group(), u"Lx"_s);
        QCOMPARE(c->includeFile(), header);
        QVERIFY(!c->isContainer());
        QVERIFY(!c->toolTip().isEmpty());
        QVERIFY(!c->whatsThis().isEmpty());
        const QIcon icon = c->icon();
        QVERIFY(!icon.isNull());
        QVERIFY2(colourCount(icon.pixmap(32, 32).toImage()) > 2, "the icon is blank");
        const auto [domClass, objectName] = domWidget(c->domXml());
        QCOMPARE(domClass, name);
        QVERIFY(!objectName.isEmpty());
        QVERIFY(!c->isInitialized());
        c->initialize(nullptr);
        QVERIFY(c->isInitialized());
    }

    void createdInDesignMode_data() { controlDescription_data(); }

    // Each widget is of its class and in design mode, children included; the process keeps its
    // own (user) mode.
    void createdInDesignMode()
    {
        QFETCH(QString, name);
        QDesignerCustomWidgetInterface *c = control(name);
        QVERIFY2(c, qPrintable(name));
        QWidget parent;
        QWidget *w = c->createWidget(&parent);
        QVERIFY(w);
        QCOMPARE(w->parent(), &parent);
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), name);
        QVERIFY(!lx::host::userMode(w));
        for (const QWidget *child : w->findChildren<QWidget *>())
            QVERIFY2(!lx::host::userMode(child), child->metaObject()->className());
        QVERIFY(lx::host::userMode());
        QVERIFY(lx::host::userMode(&parent));
    }

    // The chart in Designer draws its preview when laid out; at run time it waits for Redraw.
    void chartShowsDesignPreview()
    {
        QDesignerCustomWidgetInterface *c = control(u"LxChart::ulxGrafico"_s);
        QVERIFY(c);
        std::unique_ptr<QWidget> designed(c->createWidget(nullptr));
        auto *chart = qobject_cast<LxChart::ulxGrafico *>(designed.get());
        QVERIFY(chart);
        chart->resize(400, 300);
        QVERIFY2(colourCount(chart->hdc()->image()) > 2, "no preview in design mode");

        LxChart::ulxGrafico running;
        running.resize(400, 300);
        QCOMPARE(colourCount(running.hdc()->image()), 1);
    }
};

QTEST_MAIN(tst_DesignerPlugin)
#include "tst_designerplugin.moc"
