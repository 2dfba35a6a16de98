// LxCtrl: the kit's procedure library. Text, number and date utilities, the expression
// evaluator, SQL statement building and the database helpers, with the library-wide message
// title and the four failure patterns of the kit.
#pragma once

#include "kit/lxkit_export.h"
#include "platform/core/error.h"
#include "platform/core/variant.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace lx::db {
class Database;
class Recordset;
class TableDef;
}

namespace LxKit {

using DbPtr = std::shared_ptr<lx::db::Database>;
using RsPtr = std::shared_ptr<lx::db::Recordset>;
using TableDefPtr = std::shared_ptr<lx::db::TableDef>;

enum eFormOperationType : int { otView = 0, otNew = 1, otUpdate = 2, otCopy = 3, otCopyF = 4 };
enum eDtmTipo : int { Data = 0, DataOra = 1, Ora = 2 };
using dtTipo = eDtmTipo;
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
    [[nodiscard]] QString StrSubst(const QString &vstrSource, const QString &vstrSearch, const QString &vstrSubst) const;
    [[nodiscard]] QString SubstCrLf(const lx::Variant &vstrText, const QString &vstrSubst = QStringLiteral(" ")) const;
    [[nodiscard]] QString SubstParam(const QString &vstrStr, const QString &vstrKey, const lx::Variant &rvntParam) const;
    [[nodiscard]] qint16 InStrCount(const QString &vstrText, const QString &vstrSearch) const;
    [[nodiscard]] qint32 InStrR(const QString &vstrText, const QString &vstrSearch) const;
    [[nodiscard]] QString LeftIf(const QString &vstrString, const QString &vstrDelimiter) const;
    [[nodiscard]] bool IsLower(const QString &vstrTmp) const;
    [[nodiscard]] lx::Variant NullSubst(const lx::Variant &vvntValue, bool vblnNumeric = false) const;
    [[nodiscard]] QString NullTrim(const lx::Variant &vstrText) const;
    // Printer text widths (twips of the current printer font): the lines of a text that fit.
    [[nodiscard]] lx::Variant SplitPrtText(const QString &vstrText, qint32 vlngMaxWidth,
                                           const QString &vstrSeparator = QStringLiteral(" !(),-./:;?\\~")) const;
    [[nodiscard]] QString ResizePrtText(const QString &vstrOrig, qint32 vlngLenght) const;

    // --- Numbers ---------------------------------------------------------------------------
    [[nodiscard]] double Val(const lx::Variant &vstrText) const;
    [[nodiscard]] QString CurrencyNum(const lx::Variant &vdblNumber) const;
    [[nodiscard]] bool IsInteger(const lx::Variant &vvntTmp) const;
    void Swap(lx::Variant &rvntPrimo, lx::Variant &rvntSecondo) const;
    [[nodiscard]] QString GetUserLocaleInfo(qint32 vlngLocaleType) const;

    // --- Dates and time --------------------------------------------------------------------
    void SplitDate(const QString &vstrDate, qint16 &rintDay, qint16 &rintMonth, qint16 &rintYear,
                   const QString &vstrFormat = QStringLiteral("dmy")) const;
    // vintYearMax: nullptr when missing (then read from the settings store and, when given
    // as a variant to fill, written back).
    void CheckDate(qint16 &rintDay, qint16 &rintMonth, qint16 &rintYear, lx::Variant *vintYearMax = nullptr) const;
    qint16 DaysOfMonth(qint16 vintMonth, double &rdtmLastDay, std::optional<qint16> vintYear = std::nullopt) const;
    [[nodiscard]] double WeekStart(double vdtmDay) const;
    [[nodiscard]] bool IsCurrentWeek(double vdtmDay, std::optional<double> vdtmWeek = std::nullopt) const;
    [[nodiscard]] bool IsCurrentMonth(double vdtmDay, std::optional<double> vdtmMonth = std::nullopt) const;
    [[nodiscard]] float Elapsed(float vsngStart) const;
    void Delay(float vsngSeconds) const;

    // --- Key filters -----------------------------------------------------------------------
    [[nodiscard]] bool IsNumericKey(qint16 vintKeyASCII, const QString &vstrText, qint16 vintSelStart,
                                    qint16 vintSelLength) const;
    qint16 KeyPressChange(qint16 &rintKey, qint16 vintOrig = 13, qint16 vintNew = 9) const;

    // --- Expressions and numeric helpers -----------------------------------------------------
    qint16 ExprEval(const QString &vstrTextExpr, double &rdblVal) const;
    [[nodiscard]] double Interpola(double dblValore, double dblValInf, double dblValSup, double dblDatoInf,
                                   double dblDatoSup) const;
    [[nodiscard]] double InterpolaXY(double vdblX, double vdblY, const lx::Variant &rdblFunz) const;
    [[nodiscard]] QString Angolo(float vsngDist, float vsngSpor) const;
    [[nodiscard]] double Deg2Dec(qint16 vintDegree, qint16 vintMinute) const;
    [[nodiscard]] double Distanza(double vdblX1, double vdblY1, double vdblX2, double vdblY2) const;
    [[nodiscard]] double Distanza3D(double vdblX1, double vdblY1, double vdblZ1, double vdblX2, double vdblY2,
                                    double vdblZ2) const;
    [[nodiscard]] float Log10(float vsngTmp) const;
    [[nodiscard]] double Max(const lx::Variant &vdblValue1, const lx::Variant &vdblValue2) const;
    [[nodiscard]] double Min(const lx::Variant &vdblValue1, const lx::Variant &vdblValue2) const;
    [[nodiscard]] double PiGreco() const;
    void RgbRev(qint32 vlngColor, quint8 &rbytRed, quint8 &rbytGreen, quint8 &rbytBlue) const;

    // --- SQL statements --------------------------------------------------------------------
    qint32 SqlLoad(const QString &vstrCampo, const lx::Variant &vvntVal, qint32 vintTipo, bool vvntRestart = false);
    void SqlChange(const QString &vstrCampo, const lx::Variant &vvntVal, qint32 vintTipo, qint32 vintIndex);
    QString SqlFormatInsert(const QString &vsTableName);
    QString SqlFormatUpdate(const QString &vsTableName);
    [[nodiscard]] QString SqlFormatField(const lx::Variant &vvntField, std::optional<qint32> vintType = std::nullopt) const;
    [[nodiscard]] QString SqlSubst(const QString &vstrSql, const lx::Variant &rvntParam) const;

    // --- Databases -------------------------------------------------------------------------
    eDataErr LxInitDAO(const QString &vstrUser, const QString &vstrPassword);
    eDataErr LxConnect(DbPtr &rconDati, const QString &vstrSource, const QString &vstrUser, const QString &vstrPassword,
                       bool vblnReadOnly = true);
    eDataErr LxDatabase(DbPtr &rconDati, const QString &vstrSource, const QString &vstrUser, const QString &vstrPassword,
                        bool vblnReadOnly = true, bool vblnExclusive = false);
    eDataErr LxRecordset(RsPtr &rdaoDato, const QString &vstrSql, const DbPtr &rconDati, qint32 vintTipo = 8);
    // Closes any object the engine gave (recordset, database, workspace), ignoring errors, and
    // releases the reference.
    void LxRecClose(lx::Variant &objTmp);
    void LxRecClose(RsPtr &objTmp);
    void LxRecClose(DbPtr &objTmp);
    void LxSqlExec(const DbPtr &rconDati, const QString &vstrSql, qint32 vlngAff, QString &rstrMsg);
    lx::Variant SqlField(const DbPtr &vconData, const QString &vstrSql, qint16 &rintStatus, qint16 vintField = 0);
    lx::Variant SqlFieldN(const DbPtr &vconData, const QString &vstrSql, qint16 &rintStatus, qint16 vintField = 0);
    bool CheckField(const DbPtr &vconData, const QString &vstrSql, const QString &vstrMessage, bool vblnCritical = false);
    [[nodiscard]] bool IsField(const RsPtr &recTmp, const QString &vstrFieldName) const;
    bool AddFieldDb(const TableDefPtr &tbdTable, const QString &vstrName, qint16 vintType, qint16 vintLenght,
                    const std::optional<lx::Variant> &vvntDefault = std::nullopt, bool vblnZeroLenght = true,
                    bool vblnRequired = false);
    // vvntMaxRec: the number of rows to read (99999 by default); with a counting query
    // (vvntSqlCount) it receives the count.
    lx::Variant LoadRows(const QString &vstrSql, const DbPtr &vconDati, lx::Variant &vvntMaxRec,
                         const std::optional<lx::Variant> &vvntSqlCount = std::nullopt);
    lx::Variant LoadRows(const QString &vstrSql, const DbPtr &vconDati);
    lx::Variant LoadRowsColl(const QString &vstrSql, const DbPtr &vconDati);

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
};

} // namespace LxKit
