// Layered structures for lxkit uvalue and the demo: layer rows read from a job database's layer
// table or from a CSV file, the calculation's JSON report, and the section drawn into a PNG.
#pragma once

#include "kit/layers/layerrows.h"
#include "kit/layers/uvalue.h"

#include <QString>

#include <optional>

namespace lxkit {

class Args;

// A whole number option from low to high; UsageError otherwise.
[[nodiscard]] int wholeOption(const QString &option, const QString &text, int low, int high);

// The options of the layer commands that name a structure's layers and its element:
// --db FILE --layers TABLE --code N [--password P] | --csv FILE, --structtype 1|2|3, --internal.
struct LayerSource
{
    QString db, table, password, csv;
    std::optional<qint32> code;
    int structType = LxKit::Muro;
    bool internal = false;

    // Declares these options for --help and the command-line check.
    static void declare(Args &args);
    // Takes the option `a` (and its value) when it is one of these; false otherwise.
    bool take(const QString &a, Args &args);
    // Reads the rows and checks their numbers (checkLayerValues): UsageError for a wrong
    // combination of options, error 5 for a code without layers, the engine's errors.
    void load(LxKit::MemoryLayerRows &rows) const;
};

// The layers of structure `code` in a layer table, ordered by Strato; each field named like a
// layer-record key fills that cell (RV takes Permeanza50). UsageError for a table name that is not
// a plain identifier; engine errors (missing file, table, wrong password) are raised as lx::Error.
void loadLayersFromDb(LxKit::MemoryLayerRows &rows, const QString &file, const QString &password,
                      const QString &table, qint32 code);

// The layers of a CSV file (UTF-8, comma-separated, quotes doubled, one header row naming
// layer-record keys; a "Strato" column, when present, orders the rows). UsageError for an unknown
// column name or a file that cannot be read.
void loadLayersFromCsv(LxKit::MemoryLayerRows &rows, const QString &path);

// Checks the numbers the calculation reads (Spessore, Conduttivita, MassaVol, Permeanza50, CapacitaTerm) of
// every row: empty and Null cells count as not given; a negative value raises error 5, a text that
// is not a plain number (point or comma decimal) error 13, each naming the layer, the column and
// the value on one line.
void checkLayerValues(const LxKit::LayerRows &rows);

// {"Thickness":"...","Trasmittanza":u,...,"computed":bool,"rows":[{"CodMateriale":...,
// "MassaVol":"...","Conduttivita":"...","RV":"..."},...]}; numbers are the single values in their
// shortest form, display cells their text in the layer grid's formats.
[[nodiscard]] QString uvalueJson(const LxKit::LayerCalculation &calc, const LxKit::LayerRows &rows, bool computed);

// Draws the section of the last Redraw as the layer editor does (scale size 500 mm, border 50)
// on a square picture of `size` pixels and saves it as PNG; mark is the 0-based layer to mark
// (-1 none). Error 75 when the file cannot be written.
void drawSectionPng(const LxKit::LayerCalculation &calc, const QString &path, int size, bool vertical,
                    bool numbers, int mark);

// A JSON string literal.
[[nodiscard]] QString jsonString(const QString &text);

} // namespace lxkit
