// Database helpers: the "LX" workspace, connections and databases, recordsets, statements,
// single values, row arrays and rows as collections, field tests and new fields.
#include "kit/library/lxctrl.h"
#include "kit/library/modctrl.h"

#include "platform/core/collection.h"
#include "platform/db/engine.h"

namespace LxKit {

namespace {

std::shared_ptr<lx::db::Workspace> findLx()
{
    lx::db::Engine &engine = lx::db::Engine::instance();
    for (int i = 0; i < engine.WorkspaceCount(); ++i) {
        auto ws = engine.Workspaces(lx::Variant(static_cast<std::int32_t>(i)));
        if (ws->Name() == QLatin1String("LX"))  // exact comparison
            return ws;
    }
    return nullptr;
}

} // namespace

namespace {

// A connect text naming a PostgreSQL server rather than a database file.
bool isServerConnect(const QString &source)
{
    if (!source.trimmed().startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive))
        return false;
    for (const auto &[key, value] : lx::db::parseConnect(source))
        if (key == QLatin1String("DRIVER"))
            return value.trimmed().startsWith(QLatin1String("PostgreSQL"), Qt::CaseInsensitive);
    return false;
}

} // namespace

eDataErr LxCtrl::LxInitDAO(const QString &vstrUser, const QString &vstrPassword)
{
    lx::db::Engine &engine = lx::db::Engine::instance();
    auto ws = engine.CreateWorkspace(QStringLiteral("LX"), vstrUser, vstrPassword, lx::db::dbUseODBC);
    engine.AppendWorkspace(ws);
    mod::lxWorkspace() = ws;
    return lxDataNormal;
}

eDataErr LxCtrl::LxConnect(DbPtr &rconDati, const QString &vstrSource, const QString &vstrUser,
                           const QString &vstrPassword, bool vblnReadOnly)
{
    try {
        auto ws = findLx();
        if (!ws) {
            LxInitDAO(vstrUser, vstrPassword);
            ws = findLx();
        }
        // Each value is written so that it cannot add attributes of its own. A source that is a
        // server's connect text ("ODBC;DRIVER={PostgreSQL};SERVER=...") is used as it is, the
        // user and password given here added to it.
        QString connect;
        if (isServerConnect(vstrSource)) {
            connect = vstrSource.trimmed();
            if (!connect.endsWith(QLatin1Char(';')))
                connect += QLatin1Char(';');
            if (!vstrUser.isEmpty())
                connect += lx::db::connectAttribute(QStringLiteral("UID"), vstrUser);
            if (!vstrPassword.isEmpty())
                connect += lx::db::connectAttribute(QStringLiteral("PWD"), vstrPassword);
        } else {
            connect = QStringLiteral("ODBC;DRIVER={Microsoft Access Driver (*.mdb)};")
                + lx::db::connectAttribute(QStringLiteral("DBQ"), vstrSource) + lx::db::connectAttribute(QStringLiteral("UID"), vstrUser)
                + lx::db::connectAttribute(QStringLiteral("PWD"), vstrPassword);
        }
        rconDati = ws->OpenConnection(QString(), 1, vblnReadOnly, connect);
        return lxDataNormal;
    } catch (const lx::Error &) {
        return lxDataError;
    }
}

eDataErr LxCtrl::LxDatabase(DbPtr &rconDati, const QString &vstrSource, const QString &vstrUser,
                            const QString &vstrPassword, bool vblnReadOnly, bool vblnExclusive)
{
    Q_UNUSED(vstrUser);
    try {
        auto ws = lx::db::Engine::instance().Workspaces(lx::Variant(std::int32_t{0}));
        rconDati = ws->OpenDatabase(vstrSource, vblnExclusive, vblnReadOnly,
                                    QStringLiteral(";") + lx::db::connectAttribute(QStringLiteral("PWD"), vstrPassword));
        return lxDataNormal;
    } catch (const lx::Error &) {
        return lxDataError;
    }
}

eDataErr LxCtrl::LxRecordset(RsPtr &rdaoDato, const QString &vstrSql, const DbPtr &rconDati, qint32 vintTipo)
{
    return mod::RecOpen(rdaoDato, vstrSql, rconDati, vintTipo);
}

void LxCtrl::LxRecClose(lx::Variant &objTmp)
{
    mod::ObjClose(objTmp);
}

void LxCtrl::LxRecClose(RsPtr &objTmp)
{
    if (objTmp)
        lx::ignoreErrors([&] { objTmp->Close(); });
    objTmp.reset();
}

void LxCtrl::LxRecClose(DbPtr &objTmp)
{
    if (objTmp)
        lx::ignoreErrors([&] { objTmp->Close(); });
    objTmp.reset();
}

void LxCtrl::LxSqlExec(const DbPtr &rconDati, const QString &vstrSql, qint32 vlngAff, QString &rstrMsg)
{
    mod::SqlRun(rconDati, vstrSql, vlngAff, rstrMsg);
}

lx::Variant LxCtrl::SqlField(const DbPtr &vconData, const QString &vstrSql, qint16 &rintStatus, qint16 vintField)
{
    return mod::RecFieldValue(vconData, vstrSql, rintStatus, vintField);
}

lx::Variant LxCtrl::SqlFieldN(const DbPtr &vconData, const QString &vstrSql, qint16 &rintStatus, qint16 vintField)
{
    const lx::Variant v = mod::RecFieldValue(vconData, vstrSql, rintStatus, vintField);
    if (rintStatus != lxDataNormal || v.isNull())
        return lx::Variant(std::int32_t{0});
    return v;
}

bool LxCtrl::CheckField(const DbPtr &vconData, const QString &vstrSql, const QString &vstrMessage, bool vblnCritical)
{
    qint16 status = 0;
    (void)SqlField(vconData, vstrSql, status, 0);
    if (status == lxDataNormal)
        return true;
    mod::MessShow(vstrMessage, vblnCritical ? QStringLiteral("x") : QStringLiteral("!"));
    return false;
}

bool LxCtrl::IsField(const RsPtr &recTmp, const QString &vstrFieldName) const
{
    return mod::HasMember(recTmp, vstrFieldName);
}

bool LxCtrl::AddFieldDb(const TableDefPtr &tbdTable, const QString &vstrName, qint16 vintType, qint16 vintLenght,
                        const std::optional<lx::Variant> &vvntDefault, bool vblnZeroLenght, bool vblnRequired)
{
    if (mod::HasMember(tbdTable, vstrName))
        return false;
    return lx::ignoreErrors([&] {
        if (!tbdTable)
            lx::raise(lx::err::ObjectVariableNotSet);
        auto field = tbdTable->CreateField(vstrName, vintType, vintLenght);
        if (vvntDefault && !vvntDefault->isNull())
            field->DefaultValue = *vvntDefault;
        if (vintType == lx::db::dbText || vintType == lx::db::dbMemo)
            field->AllowZeroLength = vblnZeroLenght;
        field->Required = vblnRequired;
        tbdTable->AppendField(*field);
    });
}

lx::Variant LxCtrl::LoadRows(const QString &vstrSql, const DbPtr &vconDati, lx::Variant &vvntMaxRec,
                             const std::optional<lx::Variant> &vvntSqlCount)
{
    return mod::RowsLoad(vstrSql, vconDati, vvntMaxRec, vvntSqlCount);
}

lx::Variant LxCtrl::LoadRows(const QString &vstrSql, const DbPtr &vconDati)
{
    lx::Variant maxRec(std::int32_t{99999});
    return mod::RowsLoad(vstrSql, vconDati, maxRec);
}

lx::Variant LxCtrl::LoadRowsColl(const QString &vstrSql, const DbPtr &vconDati)
{
    RsPtr rs;
    auto close = [&] {
        if (rs)
            lx::ignoreErrors([&] { rs->Close(); });
    };
    auto step = [&](auto &&fn) {
        for (;;) {
            try {
                fn();
                return;
            } catch (const lx::Error &e) {
                if (mod::ErrHandle(e, QStringLiteral("LoadRowsColl")))
                    return;
            }
        }
    };
    try {
        eDataErr status = lxDataError;
        step([&] { status = mod::RecOpen(rs, vstrSql, vconDati, 8); });
        if (status != lxDataNormal) {
            close();
            return lx::Variant::nothing();
        }
        lx::Variant row;
        step([&] { row = rs->GetRows(1); });
        auto coll = std::make_shared<lx::Collection>();
        for (int f = 0; f < rs->FieldCount(); ++f) {
            step([&] {
                const lx::db::Field field = rs->Fields(f);
                const lx::Variant v = row.isArray() && row.arrayValue()->ubound(2) >= 0 ? row({f, 0}) : lx::Variant::null();
                const int type = field.Type();
                lx::Variant item;
                if (type == lx::db::dbChar || type == lx::db::dbText)
                    item = lx::Variant(v.isNull() ? QString() : v.toString());
                else
                    item = v.isNull() ? lx::Variant(std::int32_t{0}) : v;
                coll->Add(item, field.Name());
            });
        }
        close();
        return lx::Variant::object(coll);
    } catch (...) {
        close();
        throw;
    }
}

} // namespace LxKit
