// lxstudio's pages, one per capability of the kit. Each page is a plain widget the window puts in
// its stack; its parts carry stable object names, so that tests and screenshots find them.
#pragma once

#include <QString>

class QWidget;

namespace lxstudio {

struct StudioFiles;

// The layer editor (ulxStrati "strati") on structure 1 of the job database with the archives
// opened when it is first shown, and the label "risultati" with the structure's transmittance
// (W/m²K, four decimals), thickness and surface mass after every redraw.
[[nodiscard]] QWidget *createLayersPage(const StudioFiles &files);
// The chart (ulxGrafico "grafico"): the transmittance of a wall against the thickness of two
// insulating materials and the limit value, with crosshair and node tips; the label "puntatore"
// tells the pointer's position (MouseMove) and the series picked by a click (OnSerieSelect).
[[nodiscard]] QWidget *createChartPage();
// Configured lists on the configuration database: the material list (ListView "lista", sorted by
// a header click), the navigation tree (TreeView "albero", loading its nodes when one is
// clicked) and the panel grid (Grid "griglia").
[[nodiscard]] QWidget *createListsPage(const StudioFiles &files);
// The input controls: the command bar (ulxBar "barra"), typed boxes (ulxText "spessore",
// "costo", "materiale", "data") and the slide gauge (ulxSlide "temperatura") that follows the
// thickness box; the label "eventi" names the last event.
[[nodiscard]] QWidget *createControlsPage();
// The job browser (LxGestLav "gestlav") on the sample jobs folder, in the details view; the label
// "scelta" shows the job clicked.
[[nodiscard]] QWidget *createJobsPage(const StudioFiles &files);
// The RTF report: the button "scrivi" writes the sample report (materials report and table) to
// relazione.rtf in the output folder, the button "apri" opens it with the desktop's word
// processor through the launcher service; the label "stato" tells what happened.
[[nodiscard]] QWidget *createReportPage(const StudioFiles &files);

// Writes the sample report to `path` (the file is replaced only when the whole document was
// made). Returns the number of materials listed; lx::Error from the report or the databases.
int writeReport(const StudioFiles &files, const QString &path);

// The sample jobs: job files of two types, a job folder, a plain file and folder, made afresh.
// lx::Error 75 when a file cannot be written.
void makeSampleJobs(const QString &folder);

} // namespace lxstudio
