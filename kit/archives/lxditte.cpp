// LxDitte over the archive library: loading the library, the counted start and openings, the
// key filter, reading records into value arrays, and the windows.
#include "kit/archives/lxditte.h"
#include "kit/archives/lxditte_p.h"
#include "kit/library/modctrl.h"

#include "platform/core/installpaths_p.h"
#include "platform/host/eventlog.h"

#include <QFileInfo>
#include <QLibrary>
#include <QList>
#include <QPair>

#include <vector>

namespace LxKit {

namespace archives {

namespace {

const ArchiveApi *g_override = nullptr;
int g_users = 0;

struct Loaded
{
    QLibrary library;
    ArchiveApi api;
    bool ready = false;
};

Loaded &loaded()
{
    static Loaded l;
    return l;
}

template <typename F>
bool resolve(QLibrary &lib, const char *name, F &target, QString &missing)
{
    target = reinterpret_cast<F>(lib.resolve(name));
    if (!target)
        missing = QString::fromLatin1(name);
    return target != nullptr;
}

} // namespace

QString archiveLibraryPath()
{
    const QString env = qEnvironmentVariable("LX_ARCHIVE_LIB");
    if (!env.isEmpty())
        return env;
    const QString binary = lx::paths::binaryFolder(reinterpret_cast<void *>(&archiveLibraryPath));
    const QString beside = lx::paths::resolve(binary, QStringLiteral("libLxArchive.so"));
    if (!beside.isEmpty() && QFileInfo::exists(beside))
        return beside;
    // In the build tree the library sits in a folder of its own (a path relative to the tree's
    // root: no absolute path of the build is compiled in).
    const QString built = lx::paths::resolve(lx::paths::buildTreeRoot(binary), QStringLiteral(LX_ARCHIVE_BUILD_LIB));
    return built.isEmpty() ? beside : built;
}

const ArchiveApi *archiveApi(QString *error)
{
    if (g_override)
        return g_override;
    Loaded &l = loaded();
    if (l.ready)
        return &l.api;
    l.library.setFileName(archiveLibraryPath());
    if (!l.library.load()) {
        if (error)
            *error = l.library.errorString();
        return nullptr;
    }
    QString missing;
    ArchiveApi &a = l.api;
    const bool ok = resolve(l.library, "ARCHIVIOInit", a.init, missing) && resolve(l.library, "ARCHIVIOTerm", a.term, missing)
                    && resolve(l.library, "ARCHIVIOUltimoErrore", a.lastError, missing)
                    && resolve(l.library, "ApriArchivio", a.open, missing) && resolve(l.library, "ChiudiArchivio", a.close, missing)
                    && resolve(l.library, "ChiudiArchivi", a.closeAll, missing) && resolve(l.library, "FiltraTbl", a.filter, missing)
                    && resolve(l.library, "MuoviRec", a.move, missing) && resolve(l.library, "LeggoRec", a.read, missing)
                    && resolve(l.library, "SelezioneSQL", a.select, missing) && resolve(l.library, "Visualizza", a.view, missing)
                    && resolve(l.library, "Modifica", a.edit, missing) && resolve(l.library, "StampaDBArchEx", a.print, missing);
    if (!ok) {
        if (error)
            *error = QStringLiteral("manca la funzione %1").arg(missing);
        l.library.unload();
        a = ArchiveApi{};
        return nullptr;
    }
    l.ready = true;
    return &l.api;
}

void setArchiveApi(const ArchiveApi *api)
{
    g_override = api;
}

int archiveUsers()
{
    return g_users;
}

} // namespace archives

using archives::ArchiveApi;

class LxDittePrivate
{
public:
    int opened = 0;                       // arcOpen calls not yet balanced by arcClose
    QList<QPair<int, int>> singles;       // (archive, type) opened by arcOpenSingle

    // The loaded library; nullptr after the box that says why.
    static const ArchiveApi *api()
    {
        QString why;
        const ArchiveApi *a = archives::archiveApi(&why);
        if (!a)
            failure(QStringLiteral("Libreria Archivi Ditte non disponibile: ") + archives::archiveLibraryPath(), why);
        return a;
    }

    // The library's reason of its last failure.
    static QString reason(const ArchiveApi *a)
    {
        const char *text = a && a->lastError ? a->lastError() : nullptr;
        return text ? QString::fromUtf8(text) : QString();
    }

    // A failure: the box with the fixed text; the library's reason goes to the event log.
    static void failure(const QString &text, const QString &why = {})
    {
        if (!why.isEmpty())
            lx::host::writeEvent(lx::host::EventType::Warning, QStringLiteral("LX_Archivi Ditte\r\n") + text + QStringLiteral("\r\n") + why);
        mod::MessShow(text, QStringLiteral("x"));
    }

    // A failure whose text is ours: the reason is part of the box.
    static void failureWithReason(const QString &text, const QString &why)
    {
        mod::MessShow(why.isEmpty() ? text : text + QStringLiteral(":\r") + why, QStringLiteral("x"));
    }

    // Starts the library for a window call and ends it afterwards (both counted, so a host's
    // own start is untouched).
    template <typename F>
    static auto withLibrary(const ArchiveApi *a, F &&run) -> decltype(run())
    {
        if (a->init() != 0) {
            failure(QStringLiteral("Errore di inizializzazione Archivi Ditte"), reason(a));
            return decltype(run())();
        }
        auto result = run();
        a->term();
        return result;
    }
};

namespace {

lx::Variant valueOf(const LxArcValue &v)
{
    switch (v.kind) {
    case LXARC_NUMBER: return lx::Variant(v.number);
    case LXARC_TEXT: return lx::Variant(QString::fromUtf8(v.text, v.length));
    default: return lx::Variant::null();
    }
}

QString keyFilter(qint32 table, qint32 field, const QString &value)
{
    return QStringLiteral("@%1.%2@=").arg(table).arg(field) + value;
}

// Field numbers and values of a record as the two arrays (Integer and Variant, from 0).
void recordArrays(const LxArcRecord &r, lx::Variant &fields, lx::Variant &values)
{
    std::vector<lx::Variant> f, v;
    for (int i = 0; i < r.count; ++i) {
        f.emplace_back(static_cast<std::int16_t>(r.fields[i]));
        v.push_back(valueOf(r.values[i]));
    }
    const lx::Array::Bounds b{0, r.count - 1};
    fields = lx::Variant(lx::Array(lx::vbInteger, {b}, std::move(f)));
    values = lx::Variant(lx::Array(lx::vbVariant, {b}, std::move(v)));
}

lx::Variant listOf(std::vector<lx::Variant> values, lx::VarType type)
{
    if (values.empty())
        return lx::Variant();
    const lx::Array::Bounds b{0, int(values.size()) - 1};
    return lx::Variant(lx::Array(type, {b}, std::move(values)));
}

// A code as a Long when whole, else a Double.
lx::Variant codeValue(double d)
{
    if (d == static_cast<double>(static_cast<std::int32_t>(d)))
        return lx::Variant(static_cast<std::int32_t>(d));
    return lx::Variant(d);
}

} // namespace

LxDitte::LxDitte(QObject *parent) : QObject(parent), d(std::make_unique<LxDittePrivate>()) {}

LxDitte::~LxDitte()
{
    if (!d->opened && d->singles.isEmpty())
        return;
    const ArchiveApi *a = archives::archiveApi(nullptr);
    if (!a)
        return;
    for (const auto &[archive, type] : std::as_const(d->singles))
        a->close(archive, type);
    for (; d->opened > 0; --d->opened) {
        if (archives::g_users == 1)
            a->closeAll(-1);
        a->term();
        --archives::g_users;
    }
}

bool LxDitte::arcOpen()
{
    const ArchiveApi *a = LxDittePrivate::api();
    if (!a)
        return false;
    if (a->init() != 0) {
        LxDittePrivate::failure(QStringLiteral("Errore di inizializzazione Archivi Ditte"), LxDittePrivate::reason(a));
        return false;
    }
    ++d->opened;
    ++archives::g_users;
    return true;
}

bool LxDitte::arcClose()
{
    if (!d->opened)
        return true;
    const ArchiveApi *a = LxDittePrivate::api();
    if (!a)
        return false;
    bool ok = true;
    // This object's own archives first; the others' stay open while they use the library.
    for (const auto &[archive, type] : std::as_const(d->singles)) {
        if (a->close(archive, type) != 0) {
            LxDittePrivate::failure(QStringLiteral("Errore di chiusura Archivi Ditte"), LxDittePrivate::reason(a));
            ok = false;
        }
    }
    d->singles.clear();
    if (archives::g_users == 1 && a->closeAll(-1) != 0) {
        LxDittePrivate::failure(QStringLiteral("Errore di chiusura Archivi Ditte"), LxDittePrivate::reason(a));
        ok = false;
    }
    --d->opened;
    --archives::g_users;
    if (a->term() != 0) {
        LxDittePrivate::failure(QStringLiteral("Errore di terminazione Archivi Ditte"), LxDittePrivate::reason(a));
        return false;
    }
    return ok;
}

bool LxDitte::arcOpenSingle(qint16 vintArch)
{
    const ArchiveApi *a = LxDittePrivate::api();
    if (!a)
        return false;
    bool ok = true;
    for (int type : {0, 1}) {
        if (a->open(vintArch, type) != 0) {
            LxDittePrivate::failure((type == 0 ? QStringLiteral("Errore in Apertura Archivio Quelvara ")
                                               : QStringLiteral("Errore in Apertura Archivio Utente "))
                                        + QString::number(vintArch),
                                    LxDittePrivate::reason(a));
            ok = false;
        } else {
            d->singles.append({vintArch, type});
        }
    }
    return ok;
}

bool LxDitte::arcCloseSingle(qint16 vintArch)
{
    const ArchiveApi *a = LxDittePrivate::api();
    if (!a)
        return false;
    bool ok = true;
    for (int type : {0, 1}) {
        // Closes only an opening of this object: another user's opening of the same archive stays.
        const qsizetype mine = d->singles.indexOf(QPair<int, int>{vintArch, type});
        if (mine >= 0)
            d->singles.removeAt(mine);
        if (mine < 0 || a->close(vintArch, type) != 0) {
            LxDittePrivate::failure((type == 0 ? QStringLiteral("Errore in Chiusura Archivio Quelvara ")
                                               : QStringLiteral("Errore in Chiusura Archivio Utente "))
                                        + QString::number(vintArch),
                                    mine < 0 ? QStringLiteral("archivio non aperto da questo oggetto") : LxDittePrivate::reason(a));
            ok = false;
        }
    }
    return ok;
}

void LxDitte::arcShow(QWidget *frmOwner, qint16 vintArch, bool vblnQuelvara)
{
    const ArchiveApi *a = LxDittePrivate::api();
    if (!a)
        return;
    LxDittePrivate::withLibrary(a, [&] {
        const int type = vblnQuelvara ? 0 : 1;
        if (a->open(vintArch, type) != 0) {
            LxDittePrivate::failure(QStringLiteral("Errore in Apertura Archivio ") + QString::number(vintArch), LxDittePrivate::reason(a));
            return 0;
        }
        const int rc = vblnQuelvara ? a->view(frmOwner, vintArch, 0) : a->edit(frmOwner, vintArch);
        if (rc == 1)
            LxDittePrivate::failureWithReason(QStringLiteral("Errore nella finestra dell'Archivio ") + QString::number(vintArch),
                                              LxDittePrivate::reason(a));
        if (a->close(vintArch, type) != 0)
            LxDittePrivate::failure(QStringLiteral("Errore in Chiusura Archivio"), LxDittePrivate::reason(a));
        return 0;
    });
}

qint32 LxDitte::arcFormPrint(QWidget *frmOwner, bool vblnQuelvara, lx::Variant &valngArch)
{
    // The list: the array itself, or the array that is its first element.
    std::vector<int> list;
    bool listOk = false;
    try {
        const lx::Array *arr = valngArch.arrayValue();
        if (arr && arr->size() > 0 && arr->flat(0).isArray())
            arr = arr->flat(0).arrayValue();
        if (arr && arr->dimensions() == 1 && arr->size() > 0) {
            for (std::size_t i = 0; i < arr->size(); ++i)
                list.push_back(arr->flat(i).toInteger());
            listOk = true;
        }
    } catch (const lx::Error &) {
        listOk = false;
    }
    if (!listOk) {
        LxDittePrivate::failureWithReason(QStringLiteral("Errore nella stampa degli Archivi"),
                                          QStringLiteral("elenco degli archivi non valido (atteso un vettore di numeri di archivio)"));
        return arcERROR;
    }
    const ArchiveApi *a = LxDittePrivate::api();
    if (!a)
        return arcERROR;
    return LxDittePrivate::withLibrary(a, [&]() -> qint32 {
        const QString title = QStringLiteral("Stampa Archivi ") + (vblnQuelvara ? QStringLiteral("Quelvara") : QStringLiteral("Utente"));
        const int rc = a->print(frmOwner, title.toUtf8().constData(), vblnQuelvara ? 0 : 1, 0, list.data(), int(list.size()));
        if (rc == 1)
            LxDittePrivate::failureWithReason(QStringLiteral("Errore nella stampa degli Archivi"), LxDittePrivate::reason(a));
        return rc;
    });
}

qint32 LxDitte::arcSel(QWidget *hWndOwner, qint32 lngPrecCode, qint32 eArchivio, qint32 eUtente, qint32 blnMultiSel,
                       lx::Variant &GrupCaptions, lx::Variant &GrupDati, lx::Variant &ItemCaptions, lx::Variant &ItemDati,
                       const QString &strSQLWhereG, const QString &strSQLOrderG, const QString &strSQLWhereI,
                       const QString &strSQLOrderI)
{
    GrupCaptions = GrupDati = ItemCaptions = ItemDati = lx::Variant();
    const ArchiveApi *a = LxDittePrivate::api();
    if (!a)
        return arcERROR;
    return LxDittePrivate::withLibrary(a, [&]() -> qint32 {
        if (a->open(eArchivio, eUtente) != 0) {
            LxDittePrivate::failure(QStringLiteral("Errore in Apertura Archivio ") + QString::number(eArchivio), LxDittePrivate::reason(a));
            return arcERROR;
        }
        LxArcSelection s{};
        const int rc = a->select(hWndOwner, lngPrecCode, eArchivio, eUtente, blnMultiSel, &s, strSQLWhereG.toUtf8().constData(),
                                 strSQLOrderG.toUtf8().constData(), strSQLWhereI.toUtf8().constData(),
                                 strSQLOrderI.toUtf8().constData());
        if (rc == 0) {
            std::vector<lx::Variant> gc, gd, ic, id;
            for (int i = 0; i < s.groupCount; ++i) {
                gc.emplace_back(QString::fromUtf8(s.groupCaptions[i]));
                gd.push_back(codeValue(s.groupData[i]));
            }
            for (int i = 0; i < s.itemCount; ++i) {
                ic.emplace_back(QString::fromUtf8(s.itemCaptions[i]));
                id.push_back(codeValue(s.itemData[i]));
            }
            GrupCaptions = listOf(std::move(gc), lx::vbVariant);
            GrupDati = listOf(std::move(gd), lx::vbVariant);
            ItemCaptions = listOf(std::move(ic), lx::vbVariant);
            ItemDati = listOf(std::move(id), lx::vbVariant);
        } else if (rc == 1) {
            LxDittePrivate::failureWithReason(QStringLiteral("Errore nella selezione dall'Archivio ") + QString::number(eArchivio),
                                              LxDittePrivate::reason(a));
        }
        a->close(eArchivio, eUtente);
        return rc;
    });
}

lx::Variant LxDitte::arcRecKey(qint32 eArchivio, qint32 eTabella, qint32 eUtente, qint32 eKey, qint32 vlngKeyVal,
                               lx::Variant &rvntCaption, lx::Variant &rvntDati)
{
    rvntCaption = rvntDati = lx::Variant();
    const ArchiveApi *a = LxDittePrivate::api();
    if (!a)
        return lx::Variant(std::int32_t{arcERROR});
    // A refused filter is a failure of its own: the read after it would find no record, never
    // the record of an earlier filter.
    const int f = a->filter(eArchivio, eTabella, eUtente, keyFilter(eTabella, eKey, QString::number(vlngKeyVal)).toUtf8().constData(), "");
    if (f != 0) {
        LxDittePrivate::failureWithReason(QStringLiteral("Errore nel filtro dell'Archivio ") + QString::number(eArchivio),
                                          LxDittePrivate::reason(a));
        return lx::Variant(std::int32_t(f));
    }
    LxArcRecord r{};
    const int rc = a->read(eArchivio, eTabella, eUtente, -1, &r);
    if (rc == 0)
        recordArrays(r, rvntCaption, rvntDati);
    return lx::Variant(std::int32_t(rc));
}

lx::Variant LxDitte::arcLoad(qint32 eArchivio, qint32 eTabella, qint32 eUtente, qint32 eKey, const QString &vstrKeyVal,
                             const QString &vstrOrder, lx::Variant &vntColIndx)
{
    std::vector<int> columns;
    int lower = 0;
    try {
        const lx::Array *cols = vntColIndx.arrayValue();
        if (!cols || cols->dimensions() != 1)
            lx::raise(lx::err::TypeMismatch);
        lower = cols->lbound(1);
        for (std::size_t i = 0; i < cols->size(); ++i)
            columns.push_back(cols->flat(i).toInteger());
    } catch (const lx::Error &) {
        LxDittePrivate::failureWithReason(QStringLiteral("Errore in lettura dell'Archivio ") + QString::number(eArchivio),
                                          QStringLiteral("elenco dei campi non valido (atteso un vettore di numeri di campo)"));
        return lx::Variant();
    }
    const ArchiveApi *a = LxDittePrivate::api();
    if (!a)
        return lx::Variant();
    const QString filter = vstrKeyVal.isEmpty() ? QString() : keyFilter(eTabella, eKey, vstrKeyVal);
    if (a->filter(eArchivio, eTabella, eUtente, filter.toUtf8().constData(), vstrOrder.toUtf8().constData()) != 0) {
        LxDittePrivate::failureWithReason(QStringLiteral("Errore nel filtro dell'Archivio ") + QString::number(eArchivio),
                                          LxDittePrivate::reason(a));
        return lx::Variant();
    }
    std::vector<std::vector<lx::Variant>> rows;
    LxArcRecord r{};
    for (int moved = a->move(eArchivio, eTabella, eUtente, -10000); moved == 0; moved = a->move(eArchivio, eTabella, eUtente, 1)) {
        // A record that cannot be read is reported: the result would otherwise lack it unseen.
        if (a->read(eArchivio, eTabella, eUtente, 0, &r) != 0) {
            LxDittePrivate::failureWithReason(QStringLiteral("Errore in lettura dell'Archivio ") + QString::number(eArchivio),
                                              LxDittePrivate::reason(a));
            return lx::Variant();
        }
        lx::Variant fields, values;
        recordArrays(r, fields, values);
        std::vector<lx::Variant> row;
        for (int c : columns)
            row.push_back(arcGet(values, fields, static_cast<qint16>(c)));
        rows.push_back(std::move(row));
    }
    if (rows.empty())
        return lx::Variant();
    // Storage order: the first index (the column) varies fastest.
    std::vector<lx::Variant> cells;
    cells.reserve(rows.size() * columns.size());
    for (auto &row : rows)
        for (auto &cell : row)
            cells.push_back(std::move(cell));
    return lx::Variant(lx::Array(lx::vbVariant, {{lower, lower + int(columns.size()) - 1}, {0, int(rows.size()) - 1}}, std::move(cells)));
}

lx::Variant LxDitte::arcGet(const lx::Variant &avntTmp, const lx::Variant &aintTmp, qint16 vintIndex)
{
    const lx::Array *fields = aintTmp.arrayValue();
    const lx::Array *values = avntTmp.arrayValue();
    if (fields && values && fields->dimensions() == 1 && values->dimensions() == 1) {
        for (std::size_t i = 0; i < fields->size(); ++i) {
            bool match = false;
            lx::ignoreErrors([&] { match = fields->flat(i).toInteger() == vintIndex; });
            if (!match)
                continue;
            // The value at the same index of the values array.
            const std::int64_t index = std::int64_t(fields->lbound(1)) + std::int64_t(i);
            if (index < values->lbound(1) || index > values->ubound(1))
                break;
            const lx::Variant &v = values->flat(std::size_t(index - values->lbound(1)));
            if (!v.isString())
                return v;
            LxCtrl ctrl;
            return lx::Variant(ctrl.NullTrim(v));
        }
    }
    mod::MessShow(QStringLiteral("Campo non trovato in archivio Ditte: ") + QString::number(vintIndex), QStringLiteral("x"));
    return lx::Variant(QString());
}

} // namespace LxKit
