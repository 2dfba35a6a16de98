// A second process for the settings store's tests: writes COUNT numbers named PREFIX0 ...
// PREFIX<COUNT-1> (each its own index) under KEY of the current user's hive in the store at ROOT.
// Exit status 0 when every write succeeded, 1 otherwise, 2 for bad arguments.
#include "platform/shell/settingsstore.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: settings_writer ROOT KEY PREFIX COUNT\n");
        return 2;
    }
    bool ok = false;
    const int count = args.at(4).toInt(&ok);
    if (!ok || count < 0) {
        std::fprintf(stderr, "settings_writer: COUNT is not a number\n");
        return 2;
    }
    lx::shell::SettingsStore::setRoot(args.at(1));
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        if (!lx::shell::SettingsStore::setValue(lx::shell::Hive::CurrentUser, args.at(2),
                                                args.at(3) + QString::number(i), lx::Variant(std::int32_t(i))))
            ++failed;
    }
    if (failed)
        std::fprintf(stderr, "settings_writer: %d writes failed\n", failed);
    return failed ? 1 : 0;
}
