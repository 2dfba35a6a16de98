// The C entry points of LxArchive: the library's state (start count, open archives with their
// counts, the filter and current record of each table) over the archive files.
#include "platform/archive/lxarchive.h"
#include "platform/archive/archivestore_p.h"
#include "platform/archive/archivewindows_p.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>

#include <memory>

namespace {

struct Cursor
{
    QList<qint64> rowids;
    qsizetype pos = -1;               // -1: no current record
    QList<QByteArray> texts;          // the texts of the last record read
};

struct OpenArchive
{
    std::shared_ptr<lxarc::ArchiveFile> file;
    int count = 0;
    QMap<int, Cursor> cursors;        // by table number
};

struct State
{
    int started = 0;
    QMap<QPair<int, int>, OpenArchive> open;   // (archive, type)
    QByteArray lastError;
};

State &state()
{
    static State s;
    return s;
}

int fail(const QString &why, int code = 1)
{
    state().lastError = why.toUtf8();
    return code;
}

int succeed()
{
    state().lastError.clear();
    return 0;
}

// The result of a window: 1 with the reason, else its own code.
int finish(int rc, const QString &error)
{
    if (rc == 1)
        return fail(error);
    state().lastError.clear();
    return rc;
}

bool validType(int type)
{
    return type == 0 || type == 1;
}

// The open archive, or nullptr with the reason set.
OpenArchive *openArchive(int archive, int type)
{
    if (!state().started) {
        fail(QStringLiteral("libreria archivi non avviata (ARCHIVIOInit)"));
        return nullptr;
    }
    auto it = state().open.find({archive, type});
    if (it == state().open.end()) {
        fail(QStringLiteral("archivio %1 (%2) non aperto").arg(archive).arg(type ? QStringLiteral("utente") : QStringLiteral("produttore")));
        return nullptr;
    }
    return &it.value();
}

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

namespace lxarc {

ArchiveFile *openFile(int archive, int type, QString &error)
{
    OpenArchive *a = openArchive(archive, type);
    if (!a) {
        error = QString::fromUtf8(state().lastError);
        return nullptr;
    }
    return a->file.get();
}

} // namespace lxarc

extern "C" {

int ARCHIVIOInit(void)
{
    ++state().started;
    return succeed();
}

int ARCHIVIOTerm(void)
{
    if (!state().started)
        return fail(QStringLiteral("libreria archivi non avviata"));
    if (--state().started == 0)
        state().open.clear();
    return succeed();
}

const char *ARCHIVIOUltimoErrore(void)
{
    return state().lastError.constData();
}

const char *ARCHIVIONomeFile(int archive)
{
    static QHash<int, QByteArray> names;
    const QString name = lxarc::archiveFileName(archive);
    if (name.isEmpty())
        return nullptr;
    auto it = names.find(archive);
    if (it == names.end())
        it = names.insert(archive, name.toUtf8());
    return it->constData();
}

int ApriArchivio(int archive, int type)
{
    if (!state().started)
        return fail(QStringLiteral("libreria archivi non avviata (ARCHIVIOInit)"));
    const QString name = lxarc::archiveFileName(archive);
    if (name.isEmpty())
        return fail(QStringLiteral("archivio %1 sconosciuto").arg(archive));
    if (!validType(type))
        return fail(QStringLiteral("tipo di archivio %1 sconosciuto (0 produttore, 1 utente)").arg(type));
    auto it = state().open.find({archive, type});
    if (it != state().open.end()) {
        ++it->count;
        return succeed();
    }
    const QString vendorPath = QDir(lxarc::vendorFolder()).filePath(name + QStringLiteral(".sqlite"));
    if (!QFileInfo(vendorPath).isFile())
        return fail(QStringLiteral("archivio %1 (%2) non presente nel catalogo: %3").arg(archive).arg(name, vendorPath));
    QString path = vendorPath;
    QString error;
    if (type == 1) {
        path = QDir(lxarc::userFolder()).filePath(name + QStringLiteral(".sqlite"));
        if (!QFileInfo(path).exists() && !lxarc::ArchiveFile::createLike(vendorPath, path, error))
            return fail(error);
    }
    auto file = std::make_shared<lxarc::ArchiveFile>();
    if (!file->open(path, type == 1, error))
        return fail(error);
    OpenArchive a;
    a.file = std::move(file);
    a.count = 1;
    state().open.insert({archive, type}, a);
    return succeed();
}

int ChiudiArchivio(int archive, int type)
{
    OpenArchive *a = openArchive(archive, type);
    if (!a)
        return 1;
    if (--a->count == 0)
        state().open.remove({archive, type});
    return succeed();
}

int ChiudiArchivi(int type)
{
    if (!state().started)
        return fail(QStringLiteral("libreria archivi non avviata (ARCHIVIOInit)"));
    if (type != -1 && !validType(type))
        return fail(QStringLiteral("tipo di archivio %1 sconosciuto (0, 1 o -1)").arg(type));
    for (auto it = state().open.begin(); it != state().open.end();) {
        if (type == -1 || it.key().second == type)
            it = state().open.erase(it);
        else
            ++it;
    }
    return succeed();
}

int FiltraTbl(int archive, int table, int type, const char *filter, const char *order)
{
    OpenArchive *a = openArchive(archive, type);
    if (!a)
        return 1;
    const lxarc::Table *t = a->file->table(table);
    if (!t)
        return fail(QStringLiteral("la tabella %1 non è nell'archivio %2").arg(table).arg(archive));
    // A refused filter leaves no current record, so nothing of a previous filter is read.
    Cursor &c = a->cursors[table];
    c = Cursor{};
    lxarc::Filter f;
    QList<lxarc::OrderTerm> o;
    QString error;
    if (!lxarc::parseFilter(fromUtf8(filter), *t, f, error) || !lxarc::parseOrder(fromUtf8(order), *t, o, error))
        return fail(error);
    if (!a->file->select(*t, f, o, c.rowids, error))
        return fail(error);
    c.pos = c.rowids.isEmpty() ? -1 : 0;
    return succeed();
}

int MuoviRec(int archive, int table, int type, int step)
{
    OpenArchive *a = openArchive(archive, type);
    if (!a)
        return 1;
    if (!a->file->table(table))
        return fail(QStringLiteral("la tabella %1 non è nell'archivio %2").arg(table).arg(archive));
    Cursor &c = a->cursors[table];
    if (step == -10000) {
        c.pos = c.rowids.isEmpty() ? -1 : 0;
        return c.pos < 0 ? fail(QStringLiteral("nessun record")) : succeed();
    }
    if (step != 1)
        return fail(QStringLiteral("spostamento %1 non previsto (-10000 o 1)").arg(step));
    if (c.pos < 0)
        return fail(QStringLiteral("nessun record corrente"));
    if (c.pos + 1 >= c.rowids.size()) {
        c.pos = -1;
        return fail(QStringLiteral("fine dei record"));
    }
    ++c.pos;
    return succeed();
}

int LeggoRec(int archive, int table, int type, int mode, LxArcRecord *record)
{
    if (!record)
        return fail(QStringLiteral("record non dato"));
    record->count = 0;
    OpenArchive *a = openArchive(archive, type);
    if (!a)
        return 1;
    const lxarc::Table *t = a->file->table(table);
    if (!t)
        return fail(QStringLiteral("la tabella %1 non è nell'archivio %2").arg(table).arg(archive));
    if (mode != 0 && mode != -1)
        return fail(QStringLiteral("modo di lettura %1 non previsto (0 o -1)").arg(mode));
    Cursor &c = a->cursors[table];
    if (c.pos < 0 || c.pos >= c.rowids.size())
        return fail(QStringLiteral("nessun record corrente"));
    lxarc::Row row;
    QString error;
    if (!a->file->readRow(*t, c.rowids.at(c.pos), row, error))
        return fail(error.isEmpty() ? QStringLiteral("il record non è più nell'archivio") : error);
    if (t->fields.size() > LXARC_MAX_FIELDS)
        return fail(QStringLiteral("la tabella %1 ha più di %2 campi").arg(table).arg(int(LXARC_MAX_FIELDS)));
    c.texts.clear();
    for (int i = 0; i < int(t->fields.size()); ++i) {
        LxArcValue &v = record->values[i];
        record->fields[i] = t->fields.at(i).number;
        const QVariant &x = row.values.at(i);
        v = LxArcValue{LXARC_NULL, 0.0, nullptr, 0};
        if (x.typeId() == QMetaType::Double) {
            v.kind = LXARC_NUMBER;
            v.number = x.toDouble();
        } else if (x.isValid() && !x.isNull()) {
            c.texts.append(x.toString().toUtf8());
            v.kind = LXARC_TEXT;
            v.text = c.texts.last().constData();
            v.length = int(c.texts.last().size());
        }
    }
    record->count = int(t->fields.size());
    return succeed();
}

int SelezioneSQL(void *owner, int precCode, int archive, int type, int multiSel, LxArcSelection *selection,
                 const char *whereG, const char *orderG, const char *whereI, const char *orderI)
{
    if (!selection)
        return fail(QStringLiteral("selezione non data"));
    *selection = LxArcSelection{0, nullptr, nullptr, 0, nullptr, nullptr};
    QString error;
    lxarc::ArchiveFile *file = lxarc::openFile(archive, type, error);
    if (!file)
        return 1;
    const int rc = lxarc::selectionWindow(owner, precCode, archive, *file, multiSel != 0, *selection, fromUtf8(whereG),
                                          fromUtf8(orderG), fromUtf8(whereI), fromUtf8(orderI), error);
    return finish(rc, error);
}

int Visualizza(void *owner, int archive, int reserved)
{
    (void)reserved;
    QString error;
    lxarc::ArchiveFile *file = lxarc::openFile(archive, 0, error);
    if (!file)
        return 1;
    const int rc = lxarc::viewWindow(owner, archive, *file, error);
    return finish(rc, error);
}

int Modifica(void *owner, int archive)
{
    QString error;
    lxarc::ArchiveFile *file = lxarc::openFile(archive, 1, error);
    if (!file)
        return 1;
    const int rc = lxarc::editWindow(owner, archive, *file, error);
    return finish(rc, error);
}

int StampaDBArchEx(void *owner, const char *title, int type, int reserved, const int *archives, int count)
{
    (void)reserved;
    if (!state().started)
        return fail(QStringLiteral("libreria archivi non avviata (ARCHIVIOInit)"));
    if (!validType(type))
        return fail(QStringLiteral("tipo di archivio %1 sconosciuto (0 produttore, 1 utente)").arg(type));
    if (!archives || count <= 0)
        return fail(QStringLiteral("nessun archivio da stampare"));
    // The listed archives are opened for the print and closed again: counted, so archives that
    // others opened stay open.
    QList<int> opened;
    auto closeOpened = [&] {
        for (int n : std::as_const(opened))
            ChiudiArchivio(n, type);
    };
    QList<QPair<int, lxarc::ArchiveFile *>> files;
    for (int i = 0; i < count; ++i) {
        if (ApriArchivio(archives[i], type) != 0) {
            const QByteArray why = state().lastError;
            closeOpened();
            return fail(QString::fromUtf8(why));
        }
        opened.append(archives[i]);
        QString error;
        files.append({archives[i], lxarc::openFile(archives[i], type, error)});
    }
    QString error;
    const int rc = lxarc::printArchives(owner, fromUtf8(title), files, error);
    closeOpened();
    return finish(rc, error);
}

} // extern "C"
