#include "platform/shell/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace lx::shell {

namespace {

DialogService *&installed()
{
    static DialogService *service = nullptr;
    return service;
}

} // namespace

DialogService::~DialogService() = default;

QList<FileFilter> parseFilters(const QString &text)
{
    QList<FileFilter> out;
    const QStringList parts = text.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter f;
        f.description = parts.at(i).trimmed();
        for (const QString &p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty())
                f.patterns << p.trimmed();
        if (f.patterns.isEmpty())
            f.patterns << QStringLiteral("*");
        out << f;
    }
    return out;
}

QString qtFilter(const FileFilter &filter)
{
    QStringList patterns = filter.patterns;
    for (QString &p : patterns)
        if (p == QLatin1String("*.*"))
            p = QStringLiteral("*");   // every file, with or without an extension
    // Qt reads the patterns from the last parentheses: a description that has some keeps them.
    return QStringLiteral("%1 (%2)").arg(filter.description, patterns.join(QLatin1Char(' ')));
}

QString dialogKindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Open: return QStringLiteral("open");
    case DialogKind::Save: return QStringLiteral("save");
    case DialogKind::Folder: return QStringLiteral("folder");
    }
    return {};
}

DialogService &dialogService()
{
    if (installed())
        return *installed();
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        static QtDialogService qt;
        return qt;
    }
    static ScriptedDialogService none;
    return none;
}

DialogService *setDialogService(DialogService *service)
{
    DialogService *old = installed();
    installed() = service;
    return old;
}

DialogResult QtDialogService::run(const DialogRequest &request)
{
    QWidget *owner = request.owner ? request.owner : QApplication::activeWindow();
    QFileDialog dlg(owner, request.title, request.initialDir);
    dlg.setOption(QFileDialog::DontResolveSymlinks, false);
    DialogResult result;
    if (request.kind == DialogKind::Folder) {
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        QStringList filters;
        for (const FileFilter &f : request.filters)
            filters << qtFilter(f);
        if (!filters.isEmpty())
            dlg.setNameFilters(filters);
        dlg.setFileMode(request.kind == DialogKind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dlg.setAcceptMode(request.kind == DialogKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        if (!request.defaultSuffix.isEmpty())
            dlg.setDefaultSuffix(request.defaultSuffix);
        if (!request.defaultName.isEmpty())
            dlg.selectFile(request.defaultName);
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return result;
    result.accepted = true;
    result.path = dlg.selectedFiles().constFirst();
    if (request.kind != DialogKind::Folder) {
        QStringList filters;
        for (const FileFilter &f : request.filters)
            filters << qtFilter(f);
        const qsizetype i = filters.indexOf(dlg.selectedNameFilter());
        result.filterIndex = i >= 0 ? int(i) + 1 : 1;
    }
    return result;
}

void ScriptedDialogService::addChoice(const QString &path, int filterIndex)
{
    m_answers.push_back({true, path, filterIndex});
}

void ScriptedDialogService::addCancel()
{
    m_answers.push_back({});
}

bool ScriptedDialogService::setLastFilter(int filterIndex)
{
    if (m_answers.empty())
        return false;
    m_answers.back().filterIndex = filterIndex;
    return true;
}

void ScriptedDialogService::clear()
{
    m_answers.clear();
    m_records.clear();
}

DialogResult ScriptedDialogService::run(const DialogRequest &request)
{
    DialogResult result;
    if (!m_answers.empty()) {
        result = m_answers.front();
        m_answers.pop_front();
    }
    if (result.accepted) {
        const QFileInfo fi(QDir(request.initialDir.isEmpty() ? QDir::currentPath() : request.initialDir), result.path);
        result.path = QDir::cleanPath(fi.absoluteFilePath());
        const bool ok = request.kind == DialogKind::Folder ? fi.isDir()
                      : request.kind == DialogKind::Open   ? fi.isFile()
                                                           : (!fi.isDir() && fi.dir().exists());
        if (!ok)
            result = {};
        else if (request.kind == DialogKind::Save && !request.defaultSuffix.isEmpty() && fi.suffix().isEmpty())
            result.path += QLatin1Char('.') + request.defaultSuffix;
        if (result.accepted && (result.filterIndex < 1 || result.filterIndex > std::max<qsizetype>(1, request.filters.size())))
            result.filterIndex = 1;
    }
    if (!result.accepted)
        result = {};
    m_records.append({request, result});
    return result;
}

} // namespace lx::shell
