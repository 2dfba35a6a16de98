/* LxArchive: the manufacturers' archive library. A plain C interface over the catalogue files
 * (SQLite), loaded at run time by the kit: start and end, open and close archives, filter a
 * table and read its records, and the view, edit, selection and print windows.
 *
 * Every call returns 0 on success and a non-zero value on failure (1 unless a call says
 * otherwise); ARCHIVIOUltimoErrore gives the reason of the last failure. Texts are UTF-8.
 *
 * Archives. Each archive number (0 makers ... 27 hydrants) exists twice: type 0 is the maker's
 * archive, a file of the vendor folder opened read-only; type 1 is the user's archive, a file of
 * the user's folder, created empty with the maker's tables on its first opening and writable.
 *   vendor folder: LX_ARCHIVE_VENDOR_DIR, else share/lx/archives beside the library's lib
 *                  folder, else the build tree's data/archives;
 *   user folder:   LX_ARCHIVE_DIR, else $XDG_DATA_HOME/Lx (~/.local/share/Lx).
 * The file of archive n is <folder>/<name>.sqlite with the name of ARCHIVIONomeFile(n). An
 * archive whose maker's file is absent cannot be opened, neither type.
 *
 * Filter text (FiltraTbl, SelezioneSQL): empty for every record, or "@T.F@=value": the records
 * whose field F of table T equals the value. T must be the table filtered; F one of its field
 * numbers. The value is data (bound, never part of a statement): for a numeric field it must be
 * a number written with a point, for a text field it is compared as written.
 *
 * Order text: empty for the file's order, or field names separated by commas, each optionally
 * followed by ASC or DESC (any case): "DESCR", "PAGE ASC, CODE DESC". Names are those of the
 * table's fields (any case). Anything else is refused.
 *
 * Opening and starting are counted: ApriArchivio n times needs ChiudiArchivio n times before the
 * file is closed; ARCHIVIOTerm ends the library only when it balances the ARCHIVIOInit calls.
 */
#ifndef LXARCHIVE_H
#define LXARCHIVE_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(LXARCHIVE_BUILDING)
#define LXARCHIVE_API __attribute__((visibility("default")))
#else
#define LXARCHIVE_API
#endif

enum { LXARC_MAX_FIELDS = 64 };

/* Kinds of a value. */
enum { LXARC_NULL = 0, LXARC_NUMBER = 1, LXARC_TEXT = 2 };

typedef struct LxArcValue
{
    int kind;           /* LXARC_NULL, LXARC_NUMBER or LXARC_TEXT */
    double number;      /* the number when kind is LXARC_NUMBER */
    const char *text;   /* the UTF-8 text when kind is LXARC_TEXT, as stored (trailing blanks kept);
                           valid until the next call on the same table */
    int length;         /* bytes of text (a text may hold NUL bytes) */
} LxArcValue;

/* One record: count fields, fields[i] the number of the field whose value is values[i]. */
typedef struct LxArcRecord
{
    int count;
    int fields[LXARC_MAX_FIELDS];
    LxArcValue values[LXARC_MAX_FIELDS];
} LxArcRecord;

/* The outcome of the selection window: the chosen groups and items, each a caption and its code.
 * The texts belong to the library and stay valid until the next SelezioneSQL. */
typedef struct LxArcSelection
{
    int groupCount;
    const char *const *groupCaptions;
    const double *groupData;
    int itemCount;
    const char *const *itemCaptions;
    const double *itemData;
} LxArcSelection;

/* Results of the windows beside 0 and 1. */
enum { LXARC_CANCELLED = 2 };

LXARCHIVE_API int ARCHIVIOInit(void);
LXARCHIVE_API int ARCHIVIOTerm(void);
/* The reason of the last failure, in Italian ("" when the last call succeeded). */
LXARCHIVE_API const char *ARCHIVIOUltimoErrore(void);
/* The file name of an archive number without folder and extension; NULL for an unknown number. */
LXARCHIVE_API const char *ARCHIVIONomeFile(int archive);

LXARCHIVE_API int ApriArchivio(int archive, int type);
LXARCHIVE_API int ChiudiArchivio(int archive, int type);
/* Closes every archive of a type (0, 1, or -1 for both) whatever its count. */
LXARCHIVE_API int ChiudiArchivi(int type);

/* Sets the filter and order of a table of an open archive and goes to its first record. A
 * refused filter or order leaves the table with no record. */
LXARCHIVE_API int FiltraTbl(int archive, int table, int type, const char *filter, const char *order);
/* -10000: first record; 1: next record. Non-zero when there is no record there. */
LXARCHIVE_API int MuoviRec(int archive, int table, int type, int step);
/* Reads the current record (mode 0 or -1) into record. Non-zero when there is no current record
 * or it can no longer be read. */
LXARCHIVE_API int LeggoRec(int archive, int table, int type, int mode, LxArcRecord *record);

/* The two-level selection window (groups, then their items) of an archive of the type. whereG
 * and whereI are filter texts for tables 0 and 1, orderG and orderI order texts. Returns 0 with
 * the choice in selection, LXARC_CANCELLED when the user cancels, 1 on failure. precCode: the
 * code of the item chosen before (shown selected), 0 for none. owner: the QWidget the window
 * belongs to, or NULL. */
LXARCHIVE_API int SelezioneSQL(void *owner, int precCode, int archive, int type, int multiSel,
                               LxArcSelection *selection, const char *whereG, const char *orderG,
                               const char *whereI, const char *orderI);
/* Shows the maker's archive read-only (groups and their items). */
LXARCHIVE_API int Visualizza(void *owner, int archive, int reserved);
/* Edits the user's archive: add, change and delete items; saved in one transaction (all or
 * nothing). Returns 0 when saved or closed without changes, LXARC_CANCELLED when changes were
 * dropped, 1 when saving failed (the file is left as it was). */
LXARCHIVE_API int Modifica(void *owner, int archive);
/* The print window for the listed archives of a type: Qt's print dialog, then groups and items
 * of each archive. Returns 0 when printed, LXARC_CANCELLED when cancelled, 1 on failure. */
LXARCHIVE_API int StampaDBArchEx(void *owner, const char *title, int type, int reserved,
                                 const int *archives, int count);

#ifdef __cplusplus
}
#endif

#endif
