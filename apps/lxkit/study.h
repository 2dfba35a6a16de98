// The dynamic characteristics and the condensation check of one structure of a job database,
// with its Glaser diagram, for the demo and its report.
#pragma once

#include "kit/layers/condensation.h"
#include "kit/layers/dynamic.h"

#include <QImage>
#include <QString>

#include <optional>

namespace lxkit {

struct StructureStudy
{
    QString description;              // the structure's Descrizione
    LxKit::DynamicCharacteristics dynamic;
    LxKit::GlaserResult glaser;
    int month = 1;                    // the month of the diagram
    QImage diagram;                   // the Glaser diagram above the temperature profile
};

// Structure `code` of the job database's Strutture and Strati tables under the climate of a
// climate file; the diagram of `month`. Errors of the database or the file are raised.
[[nodiscard]] StructureStudy studyStructure(const QString &database, qint32 code, const QString &climateFile, int month);

// The Glaser diagram of one month above its temperature profile, 800 × 900 pixels.
[[nodiscard]] QImage glaserPicture(const LxKit::GlaserResult &r, const LxKit::GlaserMonth &m);

} // namespace lxkit
