// LxDitte: access to the manufacturers' archives through the archive library LxArchive, loaded
// on first use. Starts and ends the library (counted across every LxDitte of the process),
// opens and closes archives, reads records as field-numbered value arrays, and opens the
// library's view, edit, selection and print windows. Failures show an "x" box (MessShow, title
// MsgTitle) and give a false or empty result; nothing is raised to the caller.
#pragma once

#include "kit/archives/lxditte_enums.h"
#include "kit/lxkit_export.h"
#include "platform/core/variant.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace LxKit {

class LxDittePrivate;

// The manufacturers' archives as a host uses them: start and end the archive library, open and
// close archives, read records by key and tables as value arrays, show the archive windows.
class LXKIT_EXPORT LxDitte : public QObject
{
    Q_OBJECT

public:
    explicit LxDitte(QObject *parent = nullptr);
    // Releases what this object still holds open (without boxes).
    ~LxDitte() override;

    // Starts the library for this object. False (with a box) when the library cannot be loaded
    // or does not start.
    bool arcOpen();
    // Ends this object's use: closes the archives it opened with arcOpenSingle and ends the
    // library; the archives of every type are closed only when no other object still uses the
    // library. An object that holds no opening does nothing and gives true. Any non-zero
    // result of the library is a failure (false, with a box).
    bool arcClose();
    // Opens archive vintArch of both types (maker's, then user's); false when either fails.
    bool arcOpenSingle(qint16 vintArch);
    // Closes what arcOpenSingle opened; false when either close fails.
    bool arcCloseSingle(qint16 vintArch);

    // The maker's archive read-only (vblnQuelvara) or the user's archive for editing. The
    // window's archive is opened and closed around it (counted: others' openings stay).
    void arcShow(QWidget *frmOwner, qint16 vintArch, bool vblnQuelvara = true);
    // The print window for the listed archives (an array of archive numbers, or an array whose
    // first element is that array). Returns the library's result: 0 printed, 1 failure (with a
    // box), 2 cancelled. Only the archives the print opens are closed afterwards.
    qint32 arcFormPrint(QWidget *frmOwner, bool vblnQuelvara, lx::Variant &valngArch);
    // The two-level selection window. The four arrays receive the chosen groups' and items'
    // captions and codes (arrays from 0; Empty when nothing was chosen). The where texts are
    // filter texts of the groups (table 0) and items (table 1), the order texts order texts.
    // Returns 0 chosen, 2 cancelled, 1 failure (with a box).
    qint32 arcSel(QWidget *hWndOwner, qint32 lngPrecCode, qint32 eArchivio, qint32 eUtente, qint32 blnMultiSel,
                  lx::Variant &GrupCaptions, lx::Variant &GrupDati, lx::Variant &ItemCaptions, lx::Variant &ItemDati,
                  const QString &strSQLWhereG = {}, const QString &strSQLOrderG = {},
                  const QString &strSQLWhereI = {}, const QString &strSQLOrderI = {});

    // The record of table eTabella whose field eKey equals vlngKeyVal: rvntCaption receives its
    // field numbers (Integer array), rvntDati its values (texts as stored, numbers as Double,
    // Null for no value). Returns the read's result as a Long: 0 found, 1 not found or failed.
    // A filter the library refuses is a failure (box) and gives empty arrays.
    lx::Variant arcRecKey(qint32 eArchivio, qint32 eTabella, qint32 eUtente, qint32 eKey, qint32 vlngKeyVal,
                          lx::Variant &rvntCaption, lx::Variant &rvntDati);
    // The records of table eTabella (those whose field eKey equals vstrKeyVal when it is not
    // empty) in the order vstrOrder, as a two-dimensional array: the first dimension runs over
    // vntColIndx (with its bounds), the second over the records from 0; each cell is arcGet of
    // the field number vntColIndx(i). Empty when no record matches, and after a failure (box):
    // a refused filter or order, or a record that cannot be read.
    lx::Variant arcLoad(qint32 eArchivio, qint32 eTabella, qint32 eUtente, qint32 eKey, const QString &vstrKeyVal,
                        const QString &vstrOrder, lx::Variant &vntColIndx);
    // The value of field vintIndex in a record read by arcRecKey: texts with the blanks around
    // them and anything from the first NUL removed (NullTrim). A field that is not in the
    // record shows "Campo non trovato in archivio Ditte: " + vintIndex and gives "".
    lx::Variant arcGet(const lx::Variant &avntTmp, const lx::Variant &aintTmp, qint16 vintIndex);

private:
    std::unique_ptr<LxDittePrivate> const d;
};

} // namespace LxKit
