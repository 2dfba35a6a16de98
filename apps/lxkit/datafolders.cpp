// lxkit's sample folders. Only paths relative to the executable or to the root of its build tree
// are compiled in, so an installation works wherever it is put.
#include "datafolders.h"

#include "platform/core/installpaths_p.h"

#include <QFileInfo>

namespace lxkit {

namespace {

QString folder(const char *variable, const QString &installed, const QString &built)
{
    const QString env = qEnvironmentVariable(variable);
    if (!env.isEmpty())
        return env;
    const QString binary = lx::paths::binaryFolder(reinterpret_cast<void *>(&dataFolder));
    const QString inPrefix = lx::paths::resolve(binary, installed);
    if (!inPrefix.isEmpty() && QFileInfo(inPrefix).isDir())
        return inPrefix;
    const QString inBuild = lx::paths::resolve(lx::paths::buildTreeRoot(binary), built);
    return inBuild.isEmpty() ? inPrefix : inBuild;
}

} // namespace

QString dataFolder()
{
    return folder("LX_DATA_DIR", QStringLiteral(LXKIT_INSTALLED_SHARE_DIR "/data"), QStringLiteral(LXKIT_BUILD_SOURCE_DIR "/data"));
}

QString sampleFolder()
{
    return folder("LX_SAMPLE_DIR", QStringLiteral(LXKIT_INSTALLED_SHARE_DIR "/samples"), QStringLiteral(LXKIT_BUILD_SAMPLE_DIR));
}

} // namespace lxkit
