// The Qt Designer plugin of Lx: every control of the kit, the chart, the job browser and the
// platform's picture box in the widget box's "Lx" group, created in design mode.
#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>
#include <QSize>

class QPainter;

namespace lx::designer {

// What Designer shows and creates for one control.
struct ControlInfo
{
    const char *className;     // with its namespace, as uic writes it
    const char *includeFile;   // the public header, as a host includes it
    const char *objectName;    // the name of a new instance (Designer numbers further ones)
    QSize size;                // the size of a new instance
    const char *toolTip;
    const char *whatsThis;
    QWidget *(*create)(QWidget *parent);
    void (*paintIcon)(QPainter &painter);   // on a 32 x 32 transparent square
};

// One control in Designer. A widget it creates is in design mode (the ambient user mode is
// false for it and its children), so controls with a design-time look (the chart's preview, the
// invisible tooltip control's icon) show it.
class ControlInterface : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    ControlInterface(const ControlInfo &info, QObject *parent);

    [[nodiscard]] QString name() const override;
    [[nodiscard]] QString group() const override;
    [[nodiscard]] QString toolTip() const override;
    [[nodiscard]] QString whatsThis() const override;
    [[nodiscard]] QString includeFile() const override;
    [[nodiscard]] QIcon icon() const override;
    [[nodiscard]] bool isContainer() const override;
    [[nodiscard]] QString domXml() const override;
    QWidget *createWidget(QWidget *parent) override;
    [[nodiscard]] bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface *core) override;

private:
    const ControlInfo &m_info;
    bool m_initialized = false;
};

// The plugin's entry: the collection of every control.
class LxDesignerPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit LxDesignerPlugin(QObject *parent = nullptr);

    [[nodiscard]] QList<QDesignerCustomWidgetInterface *> customWidgets() const override;

private:
    QList<QDesignerCustomWidgetInterface *> m_widgets;
};

} // namespace lx::designer
