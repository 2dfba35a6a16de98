// Not API: the archive files of LxArchive. One SQLite file per archive and type, its tables
// described by the tables Tabelle and Campi; the filter and order texts; the record cursors.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

struct sqlite3;

namespace lxarc {

// The file name of an archive number (without folder and extension); empty when unknown.
[[nodiscard]] QString archiveFileName(int archive);
// The vendor and user folders, as the library's header describes.
[[nodiscard]] QString vendorFolder();
[[nodiscard]] QString userFolder();

struct Field
{
    int number = 0;
    QString name;
    bool numeric = false;
};

struct Table
{
    int number = 0;
    QString name;          // the SQLite table
    QList<Field> fields;   // in column order

    [[nodiscard]] const Field *byNumber(int fieldNumber) const;
    [[nodiscard]] const Field *byName(const QString &fieldName) const;   // any case
};

// A parsed filter: no condition (every record) or field = value.
struct Filter
{
    std::optional<Field> field;
    QVariant value;        // double for a numeric field, QString for a text field
};

struct OrderTerm
{
    QString column;
    bool descending = false;
};

// Reads a filter text for table; false with the reason when it is not one.
bool parseFilter(const QString &text, const Table &table, Filter &out, QString &error);
// Reads an order text for table; false with the reason when it is not one.
bool parseOrder(const QString &text, const Table &table, QList<OrderTerm> &out, QString &error);

// A row of a table: its rowid and one value per field (null QVariant for no value).
struct Row
{
    qint64 rowid = 0;      // 0 for a row not yet stored
    QVariantList values;
};

// An open archive file.
class ArchiveFile
{
public:
    ArchiveFile() = default;
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile &) = delete;
    ArchiveFile &operator=(const ArchiveFile &) = delete;

    // Opens the file (read-only or writable) and reads its table descriptions.
    bool open(const QString &path, bool writable, QString &error);
    // Creates a user file at path with the tables of the vendor file (no rows): written to a
    // temporary file renamed into place, so a failure leaves no file.
    static bool createLike(const QString &vendorPath, const QString &path, QString &error);

    [[nodiscard]] const Table *table(int number) const;
    [[nodiscard]] QList<int> tableNumbers() const { return m_tables.keys(); }
    [[nodiscard]] bool writable() const { return m_writable; }
    [[nodiscard]] QString path() const { return m_path; }

    // The rowids of the records of a table that pass the filter, in the order.
    bool select(const Table &table, const Filter &filter, const QList<OrderTerm> &order,
                QList<qint64> &rowids, QString &error) const;
    // One record by rowid; false when it is gone (error empty) or cannot be read (error set).
    bool readRow(const Table &table, qint64 rowid, Row &row, QString &error) const;
    // All rows of a table that pass the filter, in the order.
    bool readRows(const Table &table, const Filter &filter, const QList<OrderTerm> &order,
                  QList<Row> &rows, QString &error) const;
    // Stores the rows of a table as edited (rowid 0: new) and deletes the listed rowids, in one
    // transaction: numeric fields must hold numbers, the first field (the code) must be given
    // and unique in the table afterwards. On any failure nothing changes.
    bool save(const Table &table, const QList<Row> &changed, const QList<qint64> &deleted, QString &error);

private:
    sqlite3 *m_db = nullptr;
    bool m_writable = false;
    QString m_path;
    QMap<int, Table> m_tables;
};

// A value read for display or comparison: numbers as double, texts as QString.
[[nodiscard]] QString displayText(const QVariant &value);

} // namespace lxarc
