// Not API: the state of an LxRTF object and the readers of template and data rows shared by the
// document, report, table and picture parts of the writer.
#pragma once

#include "kit/library/lxctrl.h"
#include "kit/report/lxrtf.h"
#include "platform/core/collection.h"
#include "platform/core/failure.h"
#include "platform/db/engine.h"
#include "platform/gfx/picturebox.h"

#include <QPointer>
#include <QString>

#include <map>
#include <memory>

namespace LxKit {

struct LxRTF::Private
{
    DbPtr database;
    QPointer<lx::gfx::PictureBox> pictureBox;
    CollectionPtr fontMap;
    bool pagePending = false;
    bool started = false;

    // While a banded report runs, the template rows of each section it has read (a snapshot,
    // moved back to its first row at every use): a report reads each section's template once,
    // not once per data record.
    std::map<QString, RsPtr> sectionRows;
    bool cacheSections = false;

    // The text line being assembled from template items; kept across calls for the object's life.
    struct LineState
    {
        QString Tabs;
        QString Text;
        qint32 Bottom = 0;
        qint32 PrevBottom = 0;
        qint32 LineHeight = 0;
    } line;

    // The object's own procedure library, created on first use.
    std::unique_ptr<LxCtrl> ctrl;
    LxCtrl &lib()
    {
        if (!ctrl)
            ctrl = std::make_unique<LxCtrl>();
        return *ctrl;
    }
};

namespace rtfrow {

// The recordset, or error 91 when there is none (a data query that could not be opened).
inline lx::db::Recordset &need(const RsPtr &rs)
{
    if (!rs)
        lx::raise(lx::err::ObjectVariableNotSet);
    return *rs;
}

// A field of the current row. Errors: 91 without a recordset, 3265 for a missing field, 3021
// without a current row.
inline lx::Variant field(const RsPtr &rs, const QString &name)
{
    return need(rs).Fields(name).Value();
}

// A text column of a template row: Null reads as the empty text.
inline QString textField(const RsPtr &rs, const QString &name)
{
    const lx::Variant v = field(rs, name);
    return v.isNull() ? QString() : v.toString();
}

// A 32-bit column (error 94 for Null, 13 for text that is not a number).
inline qint32 longField(const RsPtr &rs, const QString &name)
{
    return field(rs, name).toLong();
}

// A 32-bit column read where the writer takes 0 for a value that cannot be read.
inline qint32 longFieldOr0(const RsPtr &rs, const QString &name)
{
    qint32 n = 0;
    try {
        n = longField(rs, name);
    } catch (...) {
        n = 0;
    }
    return n;
}

// The value of a data field when the record has it: false without a recordset, without a
// current record or without such a field.
inline bool dataValue(const RsPtr &rs, const QString &name, lx::Variant &out)
{
    if (!rs || !rs->isOpen() || rs->Eof())
        return false;
    try {
        out = rs->Fields(name).Value();
    } catch (const lx::Error &e) {
        if (e.Number() == lx::db::dberr::ItemNotFound)
            return false;
        throw;
    }
    return true;
}

// A key inside a quoted SQL literal: quotes doubled.
inline QString sqlText(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

// The rows of a query, forward only. The writer's own failure protocol reports a query that
// fails (the Error event, then the class's box), so the engine's error is raised as it is:
// error 91 without a database, the engine's number and text otherwise (3078 for a missing table).
inline RsPtr openRows(const DbPtr &db, const QString &sql)
{
    if (!db)
        lx::raise(lx::err::ObjectVariableNotSet);
    return db->OpenRecordset(sql, lx::db::dbOpenForwardOnly);
}

// The rows of a query as a snapshot that can be read again from its first row. Errors as openRows.
inline RsPtr openSnapshot(const DbPtr &db, const QString &sql)
{
    if (!db)
        lx::raise(lx::err::ObjectVariableNotSet);
    return db->OpenRecordset(sql, lx::db::dbOpenSnapshot);
}

// The first field of the query's first row; Null without rows. Errors as openRows.
inline lx::Variant firstValue(const DbPtr &db, const QString &sql)
{
    RsPtr rs = openRows(db, sql);
    lx::Variant v = lx::Variant::null();
    try {
        if (!rs->Eof())
            v = rs->Fields(lx::Variant(std::int32_t{0})).Value();
    } catch (...) {
        lx::ignoreErrors([&] { rs->Close(); });
        throw;
    }
    lx::ignoreErrors([&] { rs->Close(); });
    return v;
}

// Error 5 naming a report or table key that table Report lacks.
[[noreturn]] inline void missingTemplate(const QString &key)
{
    lx::raise(lx::err::InvalidCall, QStringLiteral("Il modello di stampa '%1' non è nella tabella Report").arg(key));
}

// missingTemplate unless table Report has a row of the key. Errors of the query as openRows.
inline void requireTemplate(const DbPtr &db, const QString &key)
{
    if (firstValue(db, QStringLiteral("SELECT Report FROM Report WHERE Report='") + sqlText(key) + QLatin1Char('\''))
            .isNull())
        missingTemplate(key);
}

} // namespace rtfrow

} // namespace LxKit
