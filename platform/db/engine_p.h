// What the engine's two back ends (SQLite in engine.cpp, PostgreSQL in server.cpp) share.
#pragma once

#include "platform/core/variant.h"
#include "platform/db/engine.h"

#include <QHash>
#include <QStringList>
#include <vector>

#include <QString>

namespace lx::db {

// The server's tables: their names as shown (the spelling they were defined with) and each
// column's Jet type.
struct Database::Catalog
{
    struct Column
    {
        QString name;
        int type = dbText;
        int size = 0;
        bool required = false;
    };
    struct Table
    {
        QString name;
        QHash<int, Column> columns;   // by the server's column number
        std::vector<int> order;       // column numbers in column order
    };
    QHash<unsigned, Table> tables;
    QStringList names;  // sorted
};

namespace detail {

extern const QString SrcDatabase;
extern const QString SrcWorkspace;
extern const QString SrcRecordset;
extern const QString SrcField;
extern const QString SrcTableDef;
extern const QString SrcEngine;

// A name quoted for SQL ("name", with "" for a quote inside).
QString quoteIdent(const QString &name);
// A Jet function's own failure as the back end reports it ("lx_error:N:description"): true and
// *e filled when message is one.
bool functionError(const QString &message, EngineError *e);

// A byte array variant (vbByte elements, from 0) of the bytes.
Variant bytesVariant(const void *data, int size);
// The serial of a date text "yyyy-mm-dd[ hh:nn:ss]" read from its UTF-8 bytes; false when the
// text is not of that form.
bool parseIsoDateBytes(const unsigned char *text, int size, double *serial);
// A text value of a row from its UTF-8 bytes (as QString::fromUtf8 reads them), cut from the
// blocks that the texts of rows read on this thread share rather than allocated on its own.
QString rowText(const unsigned char *text, int size);

} // namespace detail

} // namespace lx::db
