// LxCtrl: the kit's procedure library. Text, number and date utilities, the expression
// evaluator, SQL statement building and the database helpers, with the library-wide message
// title and the four failure patterns of the kit.
#pragma once

#include "kit/lxkit_export.h"
#include "platform/core/error.h"
#include "platform/core/variant.h"

#include <QList>
#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
class QAbstractButton;
class QComboBox;
class QListWidget;
class QAbstractItemView;
class QToolBar;
class QProgressBar;
QT_END_NAMESPACE

namespace lx::gfx {
class PictureBox;
}

#include <array>
#include <memory>
#include <optional>

namespace lx::db {
class Database;
class Recordset;
class TableDef;
}
namespace lx {
class Collection;
}
namespace lx::widgets {
class Grid;
class ImageList;
class ListView;
class TreeView;
}

namespace LxKit {

// A shared handle on an open database or connection of the database engine.
using DbPtr = std::shared_ptr<lx::db::Database>;
// A shared handle on an open recordset.
using RsPtr = std::shared_ptr<lx::db::Recordset>;
// A shared handle on a table definition.
using TableDefPtr = std::shared_ptr<lx::db::TableDef>;

// The operation a data form is opened for: view, new record, update, copy (otCopy, otCopyF).
enum eFormOperationType : int { otView = 0, otNew = 1, otUpdate = 2, otCopy = 3, otCopyF = 4 };
// What a date value holds: a date, a date and time, or a time.
enum eDtmTipo : int { Data = 0, DataOra = 1, Ora = 2 };
// The same kinds under another name.
using dtTipo = eDtmTipo;
// The sixteen colour numbers of the classic QBColor palette, black (0) to bright white (15).
enum eQbColor : int {
    qbBlack = 0, qbBlue = 1, qbGreen = 2, qbCyan = 3, qbRed = 4, qbMagenta = 5, qbYellow = 6, qbWhite = 7,
    qbGray = 8, qbLightBlue = 9, qbLightGreen = 10, qbLightCyan = 11, qbLightRed = 12, qbLightMagenta = 13,
    qbLightYellow = 14, qbLightWhite = 15
};
// Result of the database operations.
enum eDataErr : int { lxDataNormal = 0, lxDataEmpty = 1, lxDataError = 2 };
// Dimensions of a row array (field, row), for upper-bound queries.
enum eGetRowsIdx : int { grFields = 1, grRecords = 2 };
// Parts of an entry of the SQL value buffer.
enum siTipo : int { Field = 0, Value = 1, VType = 2 };

// The procedure library: one object gives every helper; only the SQL value buffer is its own,
// the rest (message title, workspace) is shared by the whole process.
class LXKIT_EXPORT LxCtrl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString MsgTitle READ MsgTitle WRITE setMsgTitle)

public:
    explicit LxCtrl(QObject *parent = nullptr);
    ~LxCtrl() override;

    // --- Messages and error reports ------------------------------------------------------
    // The library-wide title of message boxes; setting it on one object sets it for all.
    [[nodiscard]] QString MsgTitle() const;
    void setMsgTitle(const QString &title);
    // A box with the style letter ("x" critical, "!" exclamation, "i" information, "?"
    // question, any other no icon) and the given title, else MsgTitle. A blank text shows nothing.
    void Message(const QString &vstrMess, const QString &vstrStile = QStringLiteral("x"),
                 const std::optional<lx::Variant> &vvntTitle = std::nullopt);
    // The error report (Abort/Retry/Ignore); returns 3, 4 or 5.
    int MessErr(const lx::Error &vobjErr, const std::optional<lx::Variant> &vstrFunction = std::nullopt);

    // --- Text ------------------------------------------------------------------------------
    // Every occurrence of vstrSearch replaced by vstrSubst, left to right, inserted text not
    // rescanned; an empty search returns the source unchanged.
    [[nodiscard]] QString StrSubst(const QString &vstrSource, const QString &vstrSearch, const QString &vstrSubst) const;
    // Each CR and each LF replaced by vstrSubst (a CR LF pair gives two); Null gives "".
    [[nodiscard]] QString SubstCrLf(const lx::Variant &vstrText, const QString &vstrSubst = QStringLiteral(" ")) const;
    // Each element of the array rvntParam, in order, replaces the first vstrKey left ("?" when
    // empty; Null elements give ""); error 13 when rvntParam is not an array.
    [[nodiscard]] QString SubstParam(const QString &vstrStr, const QString &vstrKey, const lx::Variant &rvntParam) const;
    // How many times vstrSearch occurs, overlapping ones counted; error 6 above 32767.
    [[nodiscard]] qint16 InStrCount(const QString &vstrText, const QString &vstrSearch) const;
    // Position (from 1) of the last occurrence of vstrSearch, 0 when none.
    [[nodiscard]] qint32 InStrR(const QString &vstrText, const QString &vstrSearch) const;
    // The text before the first vstrDelimiter; the whole text when the delimiter is absent.
    [[nodiscard]] QString LeftIf(const QString &vstrString, const QString &vstrDelimiter) const;
    // Whether the first character is unchanged by lower-casing; error 5 for an empty text.
    [[nodiscard]] bool IsLower(const QString &vstrTmp) const;
    // The value, or for Null 0 (vblnNumeric, a 16-bit integer) or "".
    [[nodiscard]] lx::Variant NullSubst(const lx::Variant &vvntValue, bool vblnNumeric = false) const;
    // The text without leading and trailing blanks (tabs and line breaks stay), cut at the first
    // NUL character; "" on any error.
    [[nodiscard]] QString NullTrim(const lx::Variant &vstrText) const;
    // Printer text widths (twips of the current printer font): the lines of a text that fit.
    [[nodiscard]] lx::Variant SplitPrtText(const QString &vstrText, qint32 vlngMaxWidth,
                                           const QString &vstrSeparator = QStringLiteral(" !(),-./:;?\\~")) const;
    // The text shortened from the end until it fits vlngLenght twips of the printer font; error 5
    // when even the empty text does not fit (a negative length).
    [[nodiscard]] QString ResizePrtText(const QString &vstrOrig, qint32 vlngLenght) const;

    // --- Numbers ---------------------------------------------------------------------------
    // The number the text starts with, the locale's decimal separator or a comma read as the
    // point; 0 when there is none or on any error.
    [[nodiscard]] double Val(const lx::Variant &vstrText) const;
    // The number in the locale's currency format, without the currency symbol, trimmed.
    [[nodiscard]] QString CurrencyNum(const lx::Variant &vdblNumber) const;
    // Whether the value is a whole number from -32767 to 32767; false for Null.
    [[nodiscard]] bool IsInteger(const lx::Variant &vvntTmp) const;
    // Exchanges the two values.
    void Swap(lx::Variant &rvntPrimo, lx::Variant &rvntSecondo) const;
    // The user's locale item of that type (the lx::li codes), else its usual value (decimal ",",
    // thousands ".", date separator "/" ...); empty for a type without one.
    [[nodiscard]] QString GetUserLocaleInfo(qint32 vlngLocaleType) const;

    // --- Dates and time --------------------------------------------------------------------
    // Day, month and year of a typed date, in the order vstrFormat gives ("dmy"); any non-digit
    // separates the first parts, and parts not given keep today's values.
    void SplitDate(const QString &vstrDate, qint16 &rintDay, qint16 &rintMonth, qint16 &rintYear,
                   const QString &vstrFormat = QStringLiteral("dmy")) const;
    // vintYearMax: nullptr when missing (then read from the settings store and, when given
    // as a variant to fill, written back).
    void CheckDate(qint16 &rintDay, qint16 &rintMonth, qint16 &rintYear, lx::Variant *vintYearMax = nullptr) const;
    // The days of month vintMonth of vintYear (2000, a leap year, when missing); rdtmLastDay
    // receives the date serial of its last day.
    qint16 DaysOfMonth(qint16 vintMonth, double &rdtmLastDay, std::optional<qint16> vintYear = std::nullopt) const;
    // The Monday of the day's week, the time of day kept.
    [[nodiscard]] double WeekStart(double vdtmDay) const;
    // Whether the day is in the same week (from Monday, week 1 holding 1 January) and year as
    // vdtmWeek, else today.
    [[nodiscard]] bool IsCurrentWeek(double vdtmDay, std::optional<double> vdtmWeek = std::nullopt) const;
    // Whether the day is in the same month and year as vdtmMonth, else today.
    [[nodiscard]] bool IsCurrentMonth(double vdtmDay, std::optional<double> vdtmMonth = std::nullopt) const;
    // Seconds since vsngStart (seconds since midnight); a start later than now is taken as before
    // midnight.
    [[nodiscard]] float Elapsed(float vsngStart) const;
    // Blocks for that many seconds (whole milliseconds); nothing for zero or less.
    void Delay(float vsngSeconds) const;

    // --- Key filters -----------------------------------------------------------------------
    // Whether the text, after the key vintKeyASCII (8: backspace) replaces the selection
    // (vintSelStart from 0, vintSelLength), is empty or a number in the user's locale.
    [[nodiscard]] bool IsNumericKey(qint16 vintKeyASCII, const QString &vstrText, qint16 vintSelStart,
                                    qint16 vintSelLength) const;
    // A key equal to vintOrig becomes 0 and vintNew is sent as a keystroke instead (Enter to Tab
    // by default); returns the key as left.
    qint16 KeyPressChange(qint16 &rintKey, qint16 vintOrig = 13, qint16 vintNew = 9) const;

    // --- Expressions and numeric helpers -----------------------------------------------------
    // Evaluates the arithmetic expression into rdblVal: 0 on success; on a syntax error the
    // position (from 1) of the error, rdblVal unchanged, with a message unless rdblVal is negative
    // on entry. Raises 11 on division by zero, 6 on overflow, 5 for a power without a real value.
    qint16 ExprEval(const QString &vstrTextExpr, double &rdblVal) const;
    // Linear interpolation of dblValore between (dblValInf, dblDatoInf) and (dblValSup,
    // dblDatoSup), extrapolated outside; equal bounds give the mean of the data.
    [[nodiscard]] double Interpola(double dblValore, double dblValInf, double dblValSup, double dblDatoInf,
                                   double dblDatoSup) const;
    // Bilinear interpolation in the table T = rdblFunz, both dimensions from L: T(i, L) the
    // ascending X, T(L, j) the ascending Y, T(i, j) the function; edge intervals extended outside.
    // Error 13 when not an array, 9 with fewer than two X or Y values.
    [[nodiscard]] double InterpolaXY(double vdblX, double vdblY, const lx::Variant &rdblFunz) const;
    // The angle in whole degrees, as text, whose tangent is vsngSpor / vsngDist; "90" when
    // vsngDist is 0.
    [[nodiscard]] QString Angolo(float vsngDist, float vsngSpor) const;
    // Degrees and minutes as decimal degrees.
    [[nodiscard]] double Deg2Dec(qint16 vintDegree, qint16 vintMinute) const;
    // The distance between two points in the plane.
    [[nodiscard]] double Distanza(double vdblX1, double vdblY1, double vdblX2, double vdblY2) const;
    // The distance between two points in space.
    [[nodiscard]] double Distanza3D(double vdblX1, double vdblY1, double vdblZ1, double vdblX2, double vdblY2,
                                    double vdblZ2) const;
    // Base-10 logarithm in single precision; 0 for values of 0 or less.
    [[nodiscard]] float Log10(float vsngTmp) const;
    // The greater of two numbers; 0 when either does not convert to a number.
    [[nodiscard]] double Max(const lx::Variant &vdblValue1, const lx::Variant &vdblValue2) const;
    // The smaller of two numbers; 0 when either does not convert to a number.
    [[nodiscard]] double Min(const lx::Variant &vdblValue1, const lx::Variant &vdblValue2) const;
    // Pi in double precision.
    [[nodiscard]] double PiGreco() const;
    // Red, green and blue of a 0x00BBGGRR colour; error 6 outside 0..0xFFFFFF (parts unchanged).
    void RgbRev(qint32 vlngColor, quint8 &rbytRed, quint8 &rbytGreen, quint8 &rbytBlue) const;

    // --- SQL statements --------------------------------------------------------------------
    // Appends field, value and type (a variant type code; 0: the value's own) to this object's
    // value buffer, emptied first with vvntRestart; returns the entries held. Error 9 when full
    // (99 entries).
    qint32 SqlLoad(const QString &vstrCampo, const lx::Variant &vvntVal, qint32 vintTipo, bool vvntRestart = false);
    // Sets entry vintIndex (from 0) of the buffer to field, value and type; with a negative index,
    // the last entry of that field (case ignored), nothing when there is none. Error 9 past 99.
    void SqlChange(const QString &vstrCampo, const lx::Variant &vvntVal, qint32 vintTipo, qint32 vintIndex);
    // "INSERT INTO table (fields) VALUES (literals)" from the value buffer. A value not of its
    // type: a message and ""; other failures are reported and asked (Ignore leaves the field out).
    QString SqlFormatInsert(const QString &vsTableName);
    // "UPDATE table SET field=literal, ..." from the value buffer, with SqlFormatInsert's failures.
    QString SqlFormatUpdate(const QString &vsTableName);
    // The value as an SQL literal of vintType (missing or 0: the value's type): "null", digits,
    // a number with a point, a month-first date and time between "#" signs, a quoted text (a
    // well-formed quoted literal passes), 1 or 0; "" for any other type.
    [[nodiscard]] QString SqlFormatField(const lx::Variant &vvntField, std::optional<qint32> vintType = std::nullopt) const;
    // Replaces the ? markers outside literals and names, in order, with rvntParam (one text) or
    // the items of a collection, each as an SQL literal; markers beyond the values stay. Error 424
    // for a value that is neither text nor object, 91 for Nothing, 438 for no collection.
    [[nodiscard]] QString SqlSubst(const QString &vstrSql, const lx::Variant &rvntParam) const;

    // --- Databases -------------------------------------------------------------------------
    // Creates the "LX" workspace (ODBC-direct) with that user and password and makes it the
    // library's; lxDataNormal.
    eDataErr LxInitDAO(const QString &vstrUser, const QString &vstrPassword);
    // Opens a connection to the database file vstrSource through the "LX" workspace, created when
    // missing, into rconDati; lxDataError (no message) when it cannot be opened. vstrSource may
    // instead be a PostgreSQL server's connect text ("ODBC;DRIVER={PostgreSQL};SERVER=...;
    // DATABASE=..."): vstrUser and vstrPassword, when given, are its UID and PWD.
    eDataErr LxConnect(DbPtr &rconDati, const QString &vstrSource, const QString &vstrUser, const QString &vstrPassword,
                       bool vblnReadOnly = true);
    // Opens the database file vstrSource (with password; the user is unused) in the first
    // workspace into rconDati; lxDataError (no message) when it cannot be opened.
    eDataErr LxDatabase(DbPtr &rconDati, const QString &vstrSource, const QString &vstrUser, const QString &vstrPassword,
                        bool vblnReadOnly = true, bool vblnExclusive = false);
    // Opens the query's recordset of vintTipo into rdaoDato: lxDataEmpty without rows; on failure a
    // message with the engine's errors and the statement, and lxDataError.
    eDataErr LxRecordset(RsPtr &rdaoDato, const QString &vstrSql, const DbPtr &rconDati, qint32 vintTipo = 8);
    // Closes any object the engine gave (recordset, database, workspace), ignoring errors, and
    // releases the reference.
    void LxRecClose(lx::Variant &objTmp);
    // Closes the recordset, ignoring errors, and releases the reference.
    void LxRecClose(RsPtr &objTmp);
    // Closes the database or connection, ignoring errors, and releases the reference.
    void LxRecClose(DbPtr &objTmp);
    // Runs the statement; rstrMsg is empty when it ran and changed vlngAff rows (any number for 0),
    // else says why (engine errors and the statement) and is shown in a box.
    void LxSqlExec(const DbPtr &rconDati, const QString &vstrSql, qint32 vlngAff, QString &rstrMsg);
    // Field vintField (from 0) of the query's first row, Null when there is none; rintStatus
    // receives LxRecordset's result (a failure shows its message).
    lx::Variant SqlField(const DbPtr &vconData, const QString &vstrSql, qint16 &rintStatus, qint16 vintField = 0);
    // As SqlField, but 0 for Null, no row or a failure.
    lx::Variant SqlFieldN(const DbPtr &vconData, const QString &vstrSql, qint16 &rintStatus, qint16 vintField = 0);
    // Whether the query returns a row; otherwise shows vstrMessage (critical with vblnCritical,
    // else exclamation) and returns false.
    bool CheckField(const DbPtr &vconData, const QString &vstrSql, const QString &vstrMessage, bool vblnCritical = false);
    // Whether the recordset has a field of that name.
    [[nodiscard]] bool IsField(const RsPtr &recTmp, const QString &vstrFieldName) const;
    // Appends a field of type vintType and length to the table definition, with default,
    // zero-length (text and memo) and required settings; false when it exists or on any error.
    bool AddFieldDb(const TableDefPtr &tbdTable, const QString &vstrName, qint16 vintType, qint16 vintLenght,
                    const std::optional<lx::Variant> &vvntDefault = std::nullopt, bool vblnZeroLenght = true,
                    bool vblnRequired = false);
    // vvntMaxRec: the number of rows to read (99999 by default); with a counting query
    // (vvntSqlCount) it receives the count.
    lx::Variant LoadRows(const QString &vstrSql, const DbPtr &vconDati, lx::Variant &vvntMaxRec,
                         const std::optional<lx::Variant> &vvntSqlCount = std::nullopt);
    // The query's first 99999 rows as a (field, row) array; Null when empty or failing. Report
    // and ask "LoadRows".
    lx::Variant LoadRows(const QString &vstrSql, const DbPtr &vconDati);
    // The query's first row as a collection keyed by field name (text fields "" and others 0 for
    // Null); Nothing when the query fails or is empty. Report and ask "LoadRowsColl".
    lx::Variant LoadRowsColl(const QString &vstrSql, const DbPtr &vconDati);

    // --- Configured lists and grids: set-up from the column configuration table GridCols -------
    // Grid (data grid or combo): returns the column indexes keyed by column key (empty after a
    // failure, shown as "Errore in lettura dati griglia " + name). Widths are twips.
    std::shared_ptr<lx::Collection> GridSet(lx::widgets::Grid &grdGrid, const QString &vstrGrid, const DbPtr &conCfg,
                                            qint16 vintTextWidth, qint16 vintFind = 0);
    // List view with hidden sort columns; returns the total width of the columns it added.
    qint32 ListViewSet(lx::widgets::ListView &lvwGrid, const QString &vstrGrid, const DbPtr &conCfg, qint16 vintTextWidth,
                       qint16 vintFind = 0);
    // SharpGrid-style grid, sorting on a header click: every configured column (icon ones too),
    // returns the column indexes keyed by column key (empty after the read-failure message).
    // Error 6 for a visibility outside 0..255.
    std::shared_ptr<lx::Collection> SharpGridSet(lx::widgets::Grid &grdGrid, const QString &vstrGrid, const DbPtr &conCfg,
                                                 qint16 vintTextWidth, qint16 vintFind = 0);
    // "SELECT " + field list + " FROM "; empty when the configuration cannot be read.
    QString FieldSqlSel(const QString &vstrGrid, const DbPtr &vconCfg);
    // Adds a column (right-aligned for type "N" past the first); types "N" and "D" also get
    // the hidden sort column "_" + name. The column's tag is type + format; width in twips.
    void LVAddCol(lx::widgets::ListView &lvwGrid, const QString &vstrName, const QString &vstrCaption, qint32 vlngWidth,
                  const QString &vstrType, const QString &vstrFormat = QString());
    // Adds a grid column: visible unless vintVisible is 0, locked (tooltip background) when both
    // flags are 2; "N" decimal right-aligned, "D" date, other types text.
    void SGAddCol(lx::widgets::Grid &grdSharp, const QString &vstrName, const QString &vstrCaption, qint32 vlngWidth,
                  const QString &vstrType, const QString &vstrFormat = QString(), quint8 vintVisible = 1, quint8 vintLocked = 0);
    // Gives the column of that key a drop-down list, left-aligned; error when there is no such
    // column ("Colonna inesistente").
    void SharpGridComboSet(lx::widgets::Grid &grdGrid, const QString &vstrColKey);

    // --- Loading and reading rows (report and ask with the routine names of each loader) -------
    // Appends the query's rows to the grid, each column from the field named by its key. Nothing
    // when the query fails or is empty; report and ask "GridLoad" (a missing field too).
    void GridLoad(lx::widgets::Grid &grdGrid, const QString &vstrSql, const DbPtr &vconDati);
    // Appends the query's rows as with LVAddRow (icon vstrIcon unless the row's ObjIcon, item
    // key vstrKeyPrev + first cell + vintKeys key cells joined by vstrSep); nothing when the query
    // fails or is empty. Report and ask "ListViewLoad - Row:n"; an Abort ends the load.
    void ListViewLoad(lx::widgets::ListView &lvwGrid, const QString &vstrSql, const DbPtr &vconDati, const QString &vstrIcon,
                      const QString &vstrKeyPrev, qint16 vintKeys = 0, const QString &vstrSep = QStringLiteral("\\"));
    // recRiga: a recordset (its current row) or a collection keyed by field names.
    void LVAddRow(lx::widgets::ListView &lvwGrid, const lx::Variant &recRiga, const QString &vstrIcon = QString(),
                  const QString &vstrKeyPrev = QString(), qint16 vintKeys = 0, const QString &vstrSep = QStringLiteral("\\"));
    // Appends one grid row, each column from the record's field named by its key (Null when
    // absent).
    void SGAddRow(lx::widgets::Grid &grdGrid, const lx::Variant &recRiga);
    // Appends the query's rows with SGAddRow, the icon (vstrIcon unless the row's ObjIcon) in the
    // first visible column, then makes that column of the first row (last when rows can be added)
    // current. Report and ask "SharpGridLoad - Row:n".
    void SharpGridLoad(lx::widgets::Grid &grdGrid, const QString &vstrSql, const DbPtr &vconDati, const QString &vstrIcon,
                       lx::widgets::ImageList *rilsImage);
    // Positions are 1-based (rows and columns).
    void SharpGridIcon(lx::widgets::Grid &grdGrid, qint16 vintRowLPos, qint16 vintColFPos, const QString &vstrIcon,
                       lx::widgets::ImageList *rilsImage);
    // The first visible column (from 1); the column count + 1 when none is visible.
    qint16 SharpGridFirstCol(lx::widgets::Grid &grdGrid);
    // Fills the column's drop-down list from the rest of recDrop's rows: value the first field,
    // text all fields joined by tabs. Errors for no such column ("Colonna inesistente") and, 91,
    // for no recordset.
    void SharpGridComboLoad(lx::widgets::Grid &grdGrid, const QString &vstrColKey, RsPtr &recDrop);
    // Key filter of a decimal column (ColIndex from 1): KeyAscii becomes 0 unless a digit, ".",
    // ",", "+", "-" or backspace. RowKey is unused.
    void SharpGridNumeric(lx::widgets::Grid &grdGrid, qint32 RowKey, qint16 ColIndex, qint16 &KeyAscii);
    // Rewrites the cell of a decimal column as a number read with the locale's separators
    // ("1.234,50" gives 1234.5); nothing for an unknown row key, a column out of range or not
    // decimal.
    void SGDecimal(lx::widgets::Grid &grdGrid, qint32 vlngRowKey, qint16 vintColIndex);
    // clhHeader: the clicked header's 1-based index.
    void ListViewSort(lx::widgets::ListView &lvwList, qint32 clhHeader);
    // Shows the sort direction on the sort column's header ("Giu" ascending, "Su" descending, from
    // the header image list) and clears the others. Errors are ignored.
    void ListViewSortIcon(lx::widgets::ListView &lvwList);
    // The number of selected items; with none, selects the first and returns 1; 0 for an empty
    // list.
    qint32 ListViewSelectedItem(lx::widgets::ListView &lvwTmp);
    // The number of selected rows.
    qint32 SharpGridSelectedItem(lx::widgets::Grid &grdGrid);
    // " IN ('key', ...)" of the selected items, each key the first cell + vintKeys key cells joined
    // by vstrSep; "" when none is selected. rlngRecAff receives the count.
    QString ListViewSqlSel(lx::widgets::ListView &lvwTmp, qint32 &rlngRecAff, qint16 vintKeys = 0,
                           const QString &vstrSep = QStringLiteral("\\"));
    // " IN ('key', ...)" of the selected rows, each key the first cell + vintKeys further non-sort
    // cells joined by vstrSep; "" when none is selected. rlngRecAff receives the count.
    QString SharpGridSqlSel(lx::widgets::Grid &grdTmp, qint32 &rlngRecAff, qint16 vintKeys = 0,
                            const QString &vstrSep = QStringLiteral("\\"));
    // The text in the column named vstrField of item vvntRow (from 1; else the selected item, else
    // the first); "" for an empty list, an error for no such column.
    lx::Variant GetCell(const QString &vstrField, lx::widgets::ListView &lvwTmp, const std::optional<lx::Variant> &vvntRow = std::nullopt);
    // The cell's value; Nothing when the grid has no data rows.
    lx::Variant SGGetCell(lx::widgets::Grid &grdGrid, const QString &vstrField, const std::optional<lx::Variant> &vvntRowPos = std::nullopt);
    // The value of the row with that key at column vlngColIndex (from 1); error for an unknown key.
    lx::Variant SGCell(lx::widgets::Grid &grdGrid, qint32 vlngRowKey, qint32 vlngColIndex);
    // The index (from 0) of the column with that key, -1 when none.
    qint16 GetColumn(lx::widgets::Grid &vobjTmp, const QString &vstrColName);
    // The current row's text in that column (right-aligned ones as a locale number), "" without a
    // current row; with vvntValue, sets the cell instead and returns "" (error 9 without a current
    // row). Error 9 for no such column.
    QString GridCellTxt(lx::widgets::Grid &grdStrutt, const QString &vstrColName, const std::optional<lx::Variant> &vvntValue = std::nullopt);
    // GridCellTxt with the column index taken from colNameCol (as GridSet returns it) by name;
    // error 91 without the collection.
    QString GridColCellTxt(lx::widgets::Grid &grdStrutt, const std::shared_ptr<lx::Collection> &colNameCol,
                           const QString &vstrColName, const std::optional<lx::Variant> &vvntValue = std::nullopt);

    // --- Navigation trees from Node, Tree, Grid and TreeOpt -------------------------------------
    // Replaces the tree's root with one node (key, caption, image), selected, bold and expanded,
    // and loads its children with TreeViewNodeLoad. Report and ask "tvClearChild".
    void TreeViewRootLoad(lx::widgets::TreeView &ctlTreeView, const QString &vstrCaption, const QString &vstrKey,
                          const DbPtr &vconCfg, const QString &vstrImage = QStringLiteral("Job"),
                          const QString &vstrSep = QStringLiteral("\\"), qint16 vintUserLevel = 0);
    // Reloads the children of the selected node: the static nodes of Tree, then for a "Tree" node
    // the data records (query from Grid, WHERE from TreeOpt, connection from OnTreeViewConn),
    // those whose UserLevel character has bits outside vintUserLevel left out. Error 91 without a
    // selected node; report and ask "TreeViewNodeLoad".
    void TreeViewNodeLoad(lx::widgets::TreeView &ctlTreeView, const DbPtr &vconCfg, const QString &vstrSep = QStringLiteral("\\"),
                          qint16 vintUserLevel = 0, const QString &vstrParentSep = QStringLiteral(">"));
    // The " WHERE field=literal AND ..." of the node's W options in TreeOpt, the values taken in
    // turn from vstrWhere (split by vstrSep), else each option's default; "" without options.
    // Report and ask "NodeWhere".
    QString TreeViewNodeWhere(const QString &vstrWhere, const QString &vstrNode, const QString &vstrParent,
                              const DbPtr &vconCfg, const QString &vstrSep = QStringLiteral("\\"));

    // --- Paths, files and folders --------------------------------------------------------
    // Paths take "/" and, on input, "\" as separators; folder paths returned end with one.
    // The trimmed path followed by "/" unless it already ends with a separator; "" stays "".
    [[nodiscard]] QString AddSlash(const QString &vstrPath) const;
    // Trailing blanks removed, then one final separator.
    [[nodiscard]] QString RemoveSlash(const QString &vstrText) const;
    // Position (from 1) of the last separator, 0 when none.
    [[nodiscard]] qint32 LastSlash(const QString &vstrText) const;
    // Splits a path into folder (with a final separator; "" when there is none), file name
    // without extension, and extension without the dot ("" when none); blanks around the name
    // are dropped.
    void SplitPathFile(const QString &vstrPathFileExt, QString &rstrPath, QString &rstrFileName,
                       QString &rstrExtension) const;
    // An existing file or folder (wildcards * and ? in the name allowed, hidden entries found,
    // names matched without regard to case). False for a blank name or on any error.
    [[nodiscard]] bool ExistFile(const QString &vstrFileName) const;
    // There is no system or Windows folder here: both are empty.
    [[nodiscard]] QString SystemDir() const;
    // Always empty (see SystemDir).
    [[nodiscard]] QString WinDir() const;
    // The library's temporary folder: "Qvlara-<uid>" in the system temporary folder, created
    // with mode 0700 and used only when it is a real folder owned by this user; empty otherwise.
    [[nodiscard]] QString TempPath() const;
    // Creates a new empty file in TempPath named from the first three characters of the prefix;
    // rstrNomeFile receives its full path. False (rstrNomeFile empty) when it cannot be created.
    bool OpenTemp(QString &rstrNomeFile, const QString &vstrPrefix) const;
    // Copy (rename on a name collision) and move (replacing) of a folder's contents, hidden
    // entries and sub-folders included, creating the destination; true when everything went.
    bool DirCopy(const QString &vstrSourcePath, const QString &vstrDestination) const;
    // Moves the folder's contents into the destination (created), replacing entries of the same
    // name; false for a source that is not a folder, a destination inside it, or anything not
    // moved.
    bool DirMove(const QString &vstrSourcePath, const QString &vstrDestination) const;
    // Deletes the folder (to the desktop's trash with vblnRecicle). An empty, relative or root
    // path and the home folder are refused with a message; an entry that cannot be deleted goes
    // to the error report "DirKill" naming it. True when the folder is gone.
    bool DirKill(const QString &vstrSourcePath, bool vblnRecicle = false) const;
    // Copies the files matching vstrFiles (hidden ones too; "*.*" is every file) into the
    // destination, created first; returns how many were copied. Report and ask "DirCopyVb".
    qint32 DirCopyVb(const QString &vstrSourcePath, const QString &vstrDestination,
                     const QString &vstrFiles = QStringLiteral("*.*")) const;

    // --- INI files and the registry -------------------------------------------------------
    // A file name (not folder) without "." gets ".INI" (an existing file whose name differs
    // only in case is taken). The value, or vstrDefault when the file, section or item is missing.
    [[nodiscard]] QString LeggiINI(const QString &vstrFile, const QString &vstrSezione, const QString &vstrItem,
                                   const QString &vstrDefault = QString()) const;
    // Writes the item keeping the file's layout, through a temporary file; error 75 when the
    // file cannot be written (the old file stays) and error 5 for what an INI file cannot hold.
    void ScriviINI(const QString &vstrSezione, const QString &vstrItem, const QString &vstrValue,
                   const QString &vstrFile) const;
    // A value of the settings store under the current user: text, 32-bit number, or Null.
    [[nodiscard]] lx::Variant GetRegistryCU(const QString &vstrKey, const QString &vstrValueName) const;

    // --- Zip archives -----------------------------------------------------------------------
    // Result codes: 0 success, 1 source missing, 2 damaged archive, 3 write failed, 4 an entry
    // that would land outside the destination (nothing extracted).
    // Extracts the archive into the folder, entries with their folders; every entry is checked
    // first (absolute names, "..", links are refused).
    qint16 XceedUnZip(QString &vstrSource, QString &vstrDestPath) const;
    // A source ending with a separator: the folder with its sub-folders, names relative to it;
    // otherwise the one file under its own name. The new archive replaces vstrDestination only
    // when it is complete; the current folder of the process is not changed.
    qint16 XceedZip(QString &vstrSourcePath, QString &vstrDestination) const;

    // --- Dialogs, associations, documents, help, manuals and mail --------------------------
    // Through the dialog service (platform/shell). The folder picked, else vstrInitPath, with a
    // final separator.
    QString BrowseDir(QWidget *frmCall, const QString &vstrInitPath, const QString &vstrDesc) const;
    // vstrFilter: "description|pattern|description|pattern"; rintSelFilter receives the chosen
    // filter from 1 (1 when cancelled). The chosen path, empty when cancelled.
    QString OpenDlgFile(QWidget *frmCall, const QString &vstrTitle, const QString &vstrExtension,
                        const QString &vstrInitDir, const QString &vstrFilter, const QString &vstrNomeFileDef,
                        quint8 &rintSelFilter) const;
    // The save dialog, with OpenDlgFile's arguments and results.
    QString SaveDlgFile(QWidget *frmCall, const QString &vstrTitle, const QString &vstrExtension,
                        const QString &vstrInitDir, const QString &vstrFilter, const QString &vstrNomeFileDef,
                        quint8 &rintSelFilter) const;
    // Per-user association of "*.ext" with the program (its path, quoted in the desktop entry).
    // An extension that another program holds is left to it, with a "!" message; false then.
    bool CreateAssociation(const QString &vstrExtension, const QString &vstrExec, const QString &vstrPrgName) const;
    // Opens an existing file with its program, or an http(s) link in the browser, through the
    // launcher service; no text is ever run as a command. Above 32 on success; 2 for a file that
    // does not exist (or a link of another kind), 31 when no program took it.
    qint32 DefaultApps(const QString &vstrFileDef) const;
    // The same as DefaultApps.
    qint32 OpenApps(const QString &vstrFileOpen) const;
    // HTML help in the browser: a ".chm" or ".hlp" name stands for the ".html" file beside it,
    // opened at the anchor vstrKey (no anchor for an empty key). Errors are ignored.
    void ChiamaHelp(const QString &vstrHelpFile, const QString &vstrKey = QStringLiteral("Index")) const;
    // The PDF manual "LxMenu/Manuali/<name>.pdf" under the programs folder named by item
    // PROGRAMMI of section PERCORSI of the menu settings file (LX_MENU_INI, else
    // "Quelvara/Lx-Menu.ini" in the configuration folders), opened with the user's viewer.
    void PdfManual(const QString &vstrFileName) const;
    // The job to the maker's support by the desktop's mail composer (xdg-email), the address
    // from the settings store (key "Software\\Quelvara\\Lx", value MailAssistenza). Without the
    // composer a mailto: link opens and a message names the file to attach. Report and ask
    // "MailTo".
    void MailTo(const QString &vstrAttach, const QString &vstrDescr, const QString &vstrUsrCode) const;

    // --- Forms and controls -------------------------------------------------------------------
    // A form is a QWidget and its controls are its descendant widgets (in creation order), found
    // by objectName; a member of a control array has the dynamic property "Index". Positions of
    // forms and controls are twips at the screen's DPI.
    // Every control inside the frame (sub-frames: QGroupBox, plain QFrame or QWidget containers,
    // handled the same way) and the frame itself get Enabled. Errors are ignored.
    void FrameEnable(QWidget *fraTmp, bool vblnEnabled) const;
    // Position among the form's controls of the first named vstrCtrlName (and with Index equal to
    // vintIndex when given and not Null); -1 when none.
    [[nodiscard]] qint16 GetControl(QWidget *vfrmTmp, const QString &vstrCtrlName,
                                    const std::optional<lx::Variant> &vintIndex = std::nullopt) const;
    // Whether the form's focus control is named vstrName (and has that Index); error 343 when an
    // index is given and the control is not in an array.
    [[nodiscard]] bool HasFocus(QWidget *frmAct, const QString &vstrName,
                                const std::optional<lx::Variant> &vintIndex = std::nullopt) const;
    // Whether the object is a member of a control array (has the dynamic property "Index").
    [[nodiscard]] bool IsObjArray(QObject *objTest) const;
    // The control's position in its form, twips (32-bit).
    void CtlCoord(QWidget *objTmp, qint32 &rintTop, qint32 &rintLeft) const;
    // The Index (else the position from 0) of the first checked button of the array; -1 when none.
    [[nodiscard]] qint16 OptIndex(const QList<QAbstractButton *> &optValue) const;
    // vintOldSize + vintVar, then at least vintMin, then at most vintMax (32-bit, no overflow).
    [[nodiscard]] qint32 Resize(qint32 vintOldSize, qint32 vintVar, qint32 vintMin, qint32 vintMax) const;
    // Shows the form modally over frmParent: position 1 centred on the owner, 2 centred in the
    // work area, 3 at the screen's top-left corner, others where it is; never at a negative
    // position. The owner shows the wait cursor meanwhile. Unless vblnMantain, the form is
    // deleted afterwards.
    void ShowFormModal(QWidget *frmTmp, QWidget *frmParent, qint16 vintStartUpPos = 1, bool vblnMantain = false) const;
    // The drop-down list of the combo at least vlngWidth pixels wide.
    void ListComboWidth(QComboBox *cboTmp, qint32 vlngWidth) const;
    // Adds the text to the list in lines as wide as the list (at least one character a line),
    // selects the last line, and keeps fewer lines than the list's "Tag" property when above 0.
    void ScrollList(const QString &vstrTxt, QListWidget *rlstScroll) const;
    // Writes the form's translation sources "<name>.Lng" and "<name>.Txt" into vstrFolder (empty:
    // the program's folder); texts are escaped so that each stays one line. Error 75 when a file
    // cannot be written.
    void FormTraslate(QWidget *frmMain, qint16 vintOffset, const QString &vstrFunctBefore = QStringLiteral("intIndex +"),
                      const QString &vstrFunctAfter = QString(), const QString &vstrFolder = QString());

    // Grid lines of a list view (any item view; the "GridLines" property records them): on, or
    // switched with vblnToogle. Errors are ignored.
    void ListViewGrid(QAbstractItemView *ctlLista, bool vblnToogle = false) const;
    // Full-row selection for a list view (any item view). Errors are ignored.
    void ListViewRowSel(QAbstractItemView *ctlLista) const;
    // Flat (auto-raised) buttons on the toolbar: set when blnForza, else switched. Errors are ignored.
    void ToolBarFlat(QToolBar *ctlToolbar, bool blnForza) const;
    // Each action takes the image of its "Key" property from the image list and its
    // "Description" property (else its tool tip) as caption; with the text beside the icons the
    // captions are padded with blanks, measured in objTextWidth's font, to the widest one.
    void ToolBarSet(QToolBar *tlbItem, lx::widgets::ImageList *ilsItem, QWidget *objTextWidth) const;
    // The progress bar's bar colour (OLE colour).
    void ProgressBarColor(QProgressBar *prgTmp, qint32 vlngColor) const;

    // --- Collections -------------------------------------------------------------------------
    // Whether the object answers the key: a collection's item, a recordset's or a table's field;
    // false for no object or on any error.
    [[nodiscard]] bool IsKey(const lx::Variant &objTmp, const QString &vstrKey) const;
    // Removes every item of the collection; error 424 when objTmp is not a collection.
    void RemoveAll(const lx::Variant &objTmp) const;
    // The last item, removed; error 5 on an empty collection.
    lx::Variant CollPop(const lx::Variant &colTemp) const;
    // Replaces (or adds) the collection's item of that key, put last; error 424 when objTmp is not
    // a collection.
    void CollUpdate(const lx::Variant &objTmp, const lx::Variant &vvntItem, const QString &vstrKey) const;

    // --- Cursor, mouse, keys and screen (pixels) ------------------------------------------------
    // Whether the mouse cursor is over the widget (a window with its frame), edges included; false
    // on any error.
    [[nodiscard]] bool CursorIn(QWidget *objContainer) const;
    // The cursor's X from the widget's left edge (a window's frame); error 91 for no widget.
    [[nodiscard]] qint32 CurPosGetX(QWidget *hwndTemp) const;
    // The cursor's Y from the widget's top edge (a window's frame); error 91 for no widget.
    [[nodiscard]] qint32 CurPosGetY(QWidget *hwndTemp) const;
    // Moves the cursor by the given offsets.
    void CurPosMove(qint32 vintLeftMove, qint32 vintTopMove) const;
    // Puts the cursor at the widget's top-left corner plus the offsets; error 91 for no widget.
    void CurPosSet(QWidget *hwndTemp, qint32 vintLeftAdd = 0, qint32 vintTopAdd = 0) const;
    // The mouse buttons held down: 1 left, 2 right, 4 middle (left and right as swapped by the
    // user).
    [[nodiscard]] qint32 MouseButtons() const;
    // The modifier keys held down: 1 Shift, 2 Ctrl, 4 Alt; 0 without a GUI.
    [[nodiscard]] qint32 ShiftKeys() const;
    // The metric of eSystemMetricWin from the screen and the style; 0 for an unknown index.
    [[nodiscard]] qint32 WinDisplayCfg(qint32 vlngParam) const;

    // --- Drawing on picture boxes (the picture's scale) -------------------------------------------
    // A black rectangle outline from its bottom-left corner, vintWidth wide and vintHeight high;
    // error 91 for no picture box.
    void DrawBorder(lx::gfx::PictureBox *picTmp, double vintLeft, double vintBottom, double vintWidth, double vintHeight) const;
    // A rectangle filled with vlngColor (0x00BBGGRR) and outlined in black, as DrawBorder.
    void DrawBorded(lx::gfx::PictureBox *picTmp, qint32 vlngColor, double vintLeft, double vintBottom, double vintWidth,
                    double vintHeight) const;
    // Flood-fills with vlngFillColor from the point out to the edges of vlngBorderColor (both
    // 0x00BBGGRR); error 91 for no picture box.
    void FillArea(lx::gfx::PictureBox *picObj, double vdblX, double vdblY, qint32 vlngFillColor, qint32 vlngBorderColor) const;
    // Loads vstrImage (empty: no picture; error 53 when missing, 481 when not a picture), then
    // marks the point: option 0 a diagonal cross a tenth of the scale across, 1 an upright cross
    // over the whole picture.
    void MarkLocation(lx::gfx::PictureBox *picDraw, float vsngOrizz, float vsngVert, const QString &vstrImage,
                      qint16 vintOption = 0, qint32 vlngColor = 255) const;

    // --- Process environment --------------------------------------------------------------
    // True when a debugger is attached to this process or it runs inside Qt Creator's
    // executable.
    [[nodiscard]] bool IsDebugging() const;
    // A module (shared object or the executable) of this process named vstrTitle, without regard
    // to case; a name also matches the versioned file ("libX" and "libX.so.6" match libX.so.6.4).
    [[nodiscard]] bool RunningMod(const QString &vstrTitle) const;
    // Another process whose executable is named vstrTitle, without regard to case.
    [[nodiscard]] bool RunningProc(const QString &vstrTitle) const;

    // --- Product windows: about, splash, information and studio data ----------------------------
    // Captions missing or blank take the library's texts (user-data heading "Programma dato in
    // licenza a:", version prefix "Versione ", information prefix "Informazioni su "); a picture
    // file that does not exist leaves the built-in picture; a blank web address shows the maker's.
    // These members ignore errors. Modal: About, Info, DatiStudio.
    void About(const QString &vstrCodice, const QString &vstrDescr, qint16 vintMajor, qint16 vintMinor,
               qint16 vintRevision, const QString &vstrStudio, const QString &vstrIndir, const QString &vstrNumero,
               const QString &vstrWeb = QString(), const QString &vstrCaptInf = QString(),
               const QString &vstrCaptLic = QString(), const QString &vstrCaptVer = QString(),
               const QString &vstrCaptRev = QString(), const QString &vstrPathFileIMG = QString());
    // Shows the splash without waiting; returns the width of "a" in its font, in twips (0 on failure).
    qint16 SplashOpen(const QString &vstrCodice, const QString &vstrDescr, qint16 vintMajor, qint16 vintMinor,
                      const QString &vstrPathFileIMG = QString(), const QString &vstrCaptLic = QString(),
                      const QString &vstrCaptVer = QString());
    // Fills the open splash's user labels (nothing when the user has closed it).
    void SplashUser(const QString &vstrStudio, const QString &vstrIndir, const QString &vstrNumero);
    // Keeps the splash up until 2 seconds after vsngSplashTime (seconds since midnight, as
    // Elapsed counts) while paint and timer events go on, then closes it.
    void SplashClose(float vsngSplashTime);
    // The modal information window: description, version with revision, the user data and the web
    // address.
    void Info(const QString &vstrDescr, qint16 vintMajor, qint16 vintMinor, qint16 vintRevision,
              const QString &vstrStudio, const QString &vstrIndir, const QString &vstrNumero,
              const QString &vstrWeb = QString(), const QString &vstrCaptLic = QString(),
              const QString &vstrCaptVer = QString(), const QString &vstrPathFileIMG = QString());
    // Shows the information window without waiting, as SplashOpen (with the revision); returns the
    // width of "a" in its font, in twips (0 on failure).
    qint16 InfoOpen(const QString &vstrDescr, qint16 vintMajor, qint16 vintMinor, qint16 vintRevision,
                    const QString &vstrPathFileIMG = QString(), const QString &vstrCaptLic = QString(),
                    const QString &vstrCaptVer = QString());
    // Fills the open information window's user labels, as SplashUser.
    void InfoUser(const QString &vstrStudio, const QString &vstrIndir, const QString &vstrNumero);
    // Closes the information window as SplashClose does the splash.
    void InfoClose(float vsngSplashTime);
    // The studio-data window: returns whether the job data were changed, and then sets
    // rstrLavStudio and rstrLavIndir to them.
    bool DatiStudio(const QString &vstrStudio, const QString &vstrIndir, const QString &vstrNumero, bool vblnLibero,
                    QString &rstrLavStudio, QString &rstrLavIndir);

    // --- Rich tooltips (kit/controls): the shared tip window for a control ------------------------
    // Shows the tip (text, eIconStyle icon) for objParent at the cursor, or at vlngLeft, vlngTop
    // (twips) when both are given; a tip already shown for that control at that place stays; the
    // tip closes when the cursor leaves the control (checked every 100 ms).
    void LxToolTip(const QString &vstrTip, qint16 veisTip, QWidget *objParent);
    // As LxToolTip, at vlngLeft, vlngTop (twips) when both are given.
    void LxToolTipPos(const QString &vstrTip, qint16 veisTip, QWidget *objParent,
                      const lx::Variant &vlngLeft = lx::Variant(), const lx::Variant &vlngTop = lx::Variant());
    // When a tip is shown: new text and icon, moved to vlngLeft, vlngTop (twips); else nothing.
    void LxToolTipRefresh(const QString &vstrTip, qint16 veisTip, qint32 vlngLeft, qint32 vlngTop);

Q_SIGNALS:
    // Raised for each cell while a list view loads (recItem, item key, column key, the cell value
    // that may be changed, the icon key that may be set).
    void OnListViewIcon(LxKit::RsPtr &recItem, const QString &vstrItemKey, const QString &vstrColKey,
                        lx::Variant &rvntCell, QString &rstrIconKey);
    // Raised while a tree loads a data level: the host sets the connection to use.
    void OnTreeViewConn(const lx::Variant &vvntConnIndex, LxKit::DbPtr &conJob);

private:
    struct SqlEntry
    {
        QString field;
        lx::Variant value;
        qint32 type = 0;
    };
    std::array<SqlEntry, 100> m_sql;
    qint16 m_sqlCount = 0;
    QString formatStatement(const QString &routine, bool insert, const QString &table);
    QString nodeWhere(const QString &path, const QString &node, const QString &parent, const DbPtr &cfg,
                      const QString &sep);
};

} // namespace LxKit
