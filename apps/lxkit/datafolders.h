// The folders of lxkit's sample files: the catalogue and climate data and the sample databases,
// found beside the installation or in the build tree, or where the environment says.
#pragma once

#include <QString>

namespace lxkit {

// The sample data (catalogue/, climate/): LX_DATA_DIR, else share/lx/data of the installation,
// else the source tree's data folder.
[[nodiscard]] QString dataFolder();
// The sample databases (layers.db, report_templates.db, report_data.db, config.db):
// LX_SAMPLE_DIR, else share/lx/samples of the installation, else the build tree's data folder.
[[nodiscard]] QString sampleFolder();

} // namespace lxkit
