// Not API: the state of an LxRTF object and the readers of template and data rows shared by the
// document, report, table and picture parts of the writer.
#pragma once

#include "kit/library/lxctrl.h"
#include "kit/report/lxrtf.h"
#include "platform/core/collection.h"
#include "platform/db/engine.h"
#include "platform/gfx/picturebox.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace LxKit {

struct LxRTF::Private
{
    DbPtr database;
    QPointer<lx::gfx::PictureBox> pictureBox;
    CollectionPtr fontMap;
    bool pagePending = false;
    bool started = false;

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

} // namespace rtfrow

} // namespace LxKit
