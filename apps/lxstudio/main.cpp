// lxstudio: the demo host. Shows the kit on the sample data in a desktop window; with
// --screenshot DIR it writes each page as a PNG to DIR and ends.
#include "studio.h"

#include "apps/lxkit/datafolders.h"
#include "platform/core/error.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "uso: lxstudio [--screenshot CARTELLA]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lxstudio"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lx Studio"));

    QString screenshots;
    const QStringList args = QApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--screenshot") && i + 1 < args.size())
            screenshots = args[++i];
        else
            return usage();
    }

    try {
        const lxstudio::StudioFiles files = lxstudio::prepareFiles(lxkit::sampleFolder(), lxstudio::defaultWorkFolder());
        lxstudio::StudioWindow window(files);
        window.show();
        if (!screenshots.isEmpty()) {
            // The report page pictured as after its first use: the report written.
            if (auto *write = window.findChild<QPushButton *>(QStringLiteral("scrivi")))
                write->click();
            for (const QString &file : window.saveScreenshots(screenshots))
                std::printf("%s\n", file.toUtf8().constData());
            return 0;
        }
        return QApplication::exec();
    } catch (const lx::Error &e) {
        std::fprintf(stderr, "lxstudio: %s\n", e.Description().toUtf8().constData());
        if (screenshots.isEmpty())
            QMessageBox::critical(nullptr, QStringLiteral("Lx Studio"), e.Description());
        return 1;
    }
}
