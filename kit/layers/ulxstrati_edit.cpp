// The layer editor's editing side: the archive side and family tabs, the group and material
// lists, the search by code, the commands on the layer rows (from the pop-up menu, the keyboard
// and the host) and the grid's mouse and key handling.
#include "kit/layers/ulxstrati.h"
#include "kit/layers/ulxstrati_p.h"

#include "kit/archives/lxditte_enums.h"
#include "kit/library/modctrl.h"
#include "platform/core/format.h"
#include "platform/core/numread.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/tabstrip.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <cmath>
#include <utility>

namespace LxKit {

namespace {

// An archive array's cell as a text: Null as "".
QString text(const lx::Variant &v)
{
    // Null and Empty both give an empty string; any other value is converted and trimmed, so an
    // archive code stored as " 12 " keys and shows as "12".
    return v.isNull() || v.isEmpty() ? QString() : v.toString().trimmed();
}

// Builds the column selection for arcLoad: a one-dimensional array of 16-bit field numbers with
// bounds 0 to count-1. The order given here is the column order that Table::at reads back, so
// columns({A, B}) puts A at column 0 and B at column 1.
lx::Variant columns(std::initializer_list<int> fields)
{
    std::vector<lx::Variant> cells;
    for (int f : fields)
        cells.emplace_back(static_cast<std::int16_t>(f));
    return lx::Variant(lx::Array(lx::vbVariant, {{0, int(fields.size()) - 1}}, std::move(cells)));
}

// The rows of an arcLoad result: row r, column c (both from 0); no rows for Empty.
struct Table
{
    // Value is declared before a, so the result is stored first and a then points into the array
    // this Table owns; keep that member order.
    explicit Table(lx::Variant v) : value(std::move(v)), a(std::as_const(value).arrayValue()) {}
    // Only a two-dimensional array has rows, counted along its second dimension: bounds 0 to 4
    // give 5 rows. Empty, or anything that is not such an array, gives 0, so the loops over rows()
    // do nothing.
    [[nodiscard]] int rows() const { return a && a->dimensions() == 2 ? a->ubound(2) - a->lbound(2) + 1 : 0; }
    // Dimension 1 is the column and dimension 2 the row, each offset from its lower bound. A is
    // dereferenced, so call this only when rows() is above 0.
    [[nodiscard]] lx::Variant at(int r, int c) const { return a->at({a->lbound(1) + c, a->lbound(2) + r}); }
    const lx::Variant value;
    const lx::Array *a;
};

// A number read by the leading-number rule; 0 when the text holds none.
double number(const lx::Variant &v)
{
    return lx::valComma(v);
}

// Null, Empty and a value that reads as 0 all show "-". Otherwise the number is formatted with the
// given format, or with "General Number" when none is given.
QString numberText(const lx::Variant &v, const QString &format = {})
{
    if (v.isNull() || v.isEmpty())
        return QStringLiteral("-");
    const double n = number(v);
    if (n == 0)
        return QStringLiteral("-");
    if (!format.isEmpty())
        return lx::format(lx::Variant(n), format);
    return lx::format(lx::Variant(n), QStringLiteral("General Number"));
}

// The two lines of the header tips; the spaces are no-break spaces so a line never wraps.
QString headerTip(const QString &key)
{
    const QChar nb(0x00A0);
    const QChar cr(u'\n');
    QString tip;
    // Any other key leaves tip empty; the header tooltip handler then hides the tip instead of
    // showing one.
    if (key == QLatin1String("Spessore"))
        tip = QStringLiteral("Spessore") + cr + QStringLiteral("[mm]");
    else if (key == QLatin1String("MassaVol"))
        tip = QStringLiteral("Massa Volumica") + cr + QStringLiteral("[kg/m³]");
    else if (key == QLatin1String("Conduttivita"))
        tip = QStringLiteral("Conduttività") + cr + QStringLiteral("[W/mK]");
    else if (key == QLatin1String("RV"))
        tip = QStringLiteral("Fattore di Resistenza al Vapore") + cr + QStringLiteral("[-]");
    tip.replace(QLatin1Char(' '), nb);
    return tip;
}

} // namespace

// --- archives ------------------------------------------------------------------------------------

void ulxStrati::Private::openArchives()
{
    // Repeat calls do nothing. The flag is set only after arcOpen succeeds, so a failed opening is
    // tried again on the next call and closeArchives leaves it alone. The results of the two
    // single-archive openings are not checked.
    if (archivesOpened)
        return;
    if (!ditte.arcOpen())
        return;
    archivesOpened = true;
    (void)ditte.arcOpenSingle(arcMateriali);
    (void)ditte.arcOpenSingle(arcPannelli);
}

// Closes in the reverse order of openArchives: panels, then materials, then the archive. The flag
// is cleared first, so a second call does nothing.
void ulxStrati::Private::closeArchives()
{
    if (!archivesOpened)
        return;
    archivesOpened = false;
    (void)ditte.arcCloseSingle(arcPannelli);
    (void)ditte.arcCloseSingle(arcMateriali);
    (void)ditte.arcClose();
}

// ListsFilled is set before the fill runs, so it stays set even when SetFam fails and raises
// Error.
void ulxStrati::fillLists()
{
    if (d->readOnly)
        return;
    if (d->autoOpen)
        d->openArchives();
    d->listsFilled = true;
    d->step(QStringLiteral("SetFam"), [&] { d->setFam(); });
}

// --- tabs and lists ------------------------------------------------------------------------------

int ulxStrati::Private::selectedSide() const
{
    // The family tab keys are "a" + side + family code, so a '1' as the second character means the
    // user's side. "a1-1" gives 1, "a05" gives 0, and a key shorter than two characters gives 0.
    const QString key = tabArchivio->selectedKey();
    return key.size() >= 2 && key.at(1) == QLatin1Char('1') ? 1 : 0;
}

int ulxStrati::Private::selectedFamily() const
{
    // The family code is read from the third character on. "a0-1" gives -1 (panels), "a00" gives 0
    // (air layers) and "a012" gives 12. A key of two characters or fewer also gives 0.
    const QString key = tabArchivio->selectedKey();
    return key.size() > 2 ? static_cast<int>(number(key.mid(2))) : 0;
}

void ulxStrati::Private::setFam()
{
    // Any tab index other than 1, including none, counts as the maker's side. The selected side's
    // tab gets the "Sel" image and the other side's tab gets the plain one.
    const int side = tabLxUs->currentIndex() == 1 ? 1 : 0;
    tabLxUs->setTabIcon(0, QIcon(imlCtl->pixmap(side == 0 ? QStringLiteral("a0Sel") : QStringLiteral("a0"))));
    tabLxUs->setTabIcon(1, QIcon(imlCtl->pixmap(side == 1 ? QStringLiteral("a1Sel") : QStringLiteral("a1"))));

    // The families always come from the maker's archive.
    lx::Variant cols = columns({arcMatTfCODE, arcMatTfDESCR});
    // Rows come back sorted by DESCR; column 0 is the family code and column 1 its caption, in the
    // order given to columns().
    const Table families(ditte.arcLoad(arcMateriali, arcMaterTFamg, arcLX, arcMatTfCODE, QString(),
                                       QStringLiteral("DESCR"), cols));
    QList<std::pair<QString, QString>> tabs;  // key, caption
    const QString prefix = QStringLiteral("a") + QString::number(side);
    for (int r = 0; r < families.rows(); ++r)
        tabs.append({prefix + text(families.at(r, 0)), text(families.at(r, 1))});
    // Two fixed tabs follow the archive families. Pannelli (family -1) is on both sides.
    // Intercapedini (family 0) is on the maker's side only, so the user's side gets families, then
    // "a1-1".
    tabs.append({prefix + QStringLiteral("-1"), QStringLiteral("Pannelli")});
    if (side == 0)
        tabs.append({prefix + QStringLiteral("0"), QStringLiteral("Intercapedini")});

    // The tab position is kept rather than its key, clamped to the new count. Index 7 with 5 new
    // tabs becomes 4, and no current tab (-1) becomes 0. The flag is raised only around the
    // rebuild; familyClicked is then called once to load the lists for the tab that ends up
    // selected.
    const int remembered = std::max(0, tabArchivio->currentIndex());
    buildingTabs = true;
    while (tabArchivio->count() > 0)
        tabArchivio->removeTab(0);
    for (const auto &[key, caption] : tabs)
        tabArchivio->addTab(key, caption);
    tabArchivio->setCurrentIndex(std::clamp(remembered, 0, tabArchivio->count() - 1));
    buildingTabs = false;
    familyClicked();
}

void ulxStrati::Private::familyClicked()
{
    // Group and material loading are separate steps. When LoadPag fails and the host's answer is
    // not 4, LoadDat still runs, on whatever group the list holds.
    for (int i = 0; i < tabArchivio->count(); ++i)
        tabArchivio->setTabIcon(i, QIcon());
    step(QStringLiteral("LoadPag"), [&] { loadPag(); });
    step(QStringLiteral("LoadDat"), [&] { loadDat(); });
}

void ulxStrati::Private::setPag()
{
    // ClearAll drops both columns and items. The zero-width "Pag" column holds the group code as
    // the item text, which loadDat reads back.
    lvwPagina->clearAll();
    lx::widgets::ListModel &m = lvwPagina->items();
    m.addColumn(QStringLiteral("Pag"), QStringLiteral("Pag"), 0);
    m.addColumn(QStringLiteral("Descr"), QStringLiteral("Tipologia materiale"), 3000);
}

// The panel layout (2) has 4 + 5 = 9 columns and the material layout has 4 + 4 = 8. LoadPag checks
// that count of 9 to decide whether to rebuild. The Disegno column holds the hatch code as the
// item text.
void ulxStrati::Private::setDat(int layout)
{
    lvwDati->clearAll();
    lx::widgets::ListModel &m = lvwDati->items();
    using lx::widgets::lvwColumnCenter;
    using lx::widgets::lvwColumnLeft;
    using lx::widgets::lvwColumnRight;
    m.addColumn(QStringLiteral("Disegno"), QStringLiteral("P"), 0);
    m.addColumn(QStringLiteral("Codice"), QStringLiteral("Codice"), 690, lvwColumnCenter);
    m.addColumn(QStringLiteral("Descr"), QStringLiteral("Descrizione"), 2400);
    m.addColumn(QStringLiteral("Spess"), QStringLiteral("Sp"), 600, lvwColumnRight);
    if (layout == 2) {
        m.addColumn(QStringLiteral("HBugna"), QStringLiteral("H Bugna"), 810, lvwColumnRight);
        m.addColumn(QStringLiteral("PassoMin"), QStringLiteral("Passo min"), 900, lvwColumnRight);
        m.addColumn(QStringLiteral("PassoMax"), QStringLiteral("Passo max"), 990, lvwColumnRight);
        m.addColumn(QStringLiteral("PassoStep"), QStringLiteral("Step Passo"), 990, lvwColumnRight);
        m.addColumn(QStringLiteral("Norme"), QStringLiteral("Norme"), 1200, lvwColumnLeft);
    } else {
        m.addColumn(QStringLiteral("MassaVol"), QStringLiteral("M.V."), 600, lvwColumnRight);
        m.addColumn(QStringLiteral("Conduttivita"), QStringLiteral("Cond"), 810, lvwColumnRight);
        m.addColumn(QStringLiteral("Permeanza95"), QStringLiteral("R.V."), 900, lvwColumnRight);
        m.addColumn(QStringLiteral("Norme"), QStringLiteral("Norme"), 1140, lvwColumnLeft);
    }
}

void ulxStrati::Private::loadPag()
{
    const int side = selectedSide();
    const int family = selectedFamily();
    // Restores buildingTabs to its value on entry on every way out, exceptions included, so a
    // caller that had raised the flag still has it raised afterwards.
    struct Guard
    {
        bool &flag;
        bool old;
        ~Guard() { flag = old; }
    } guard{buildingTabs, buildingTabs};
    buildingTabs = true;
    lx::widgets::ListModel &m = lvwPagina->items();
    m.clearItems();
    int layout = 1;
    // The item text is the group code and its key is "a" + code. The description joins brand and
    // second part with "-" unless the brand is empty or "-": brand "B" with "S" gives "B-S", and
    // brand "-" gives "S".
    auto addGroup = [&](const QString &code, const QString &brand, const QString &second) {
        const int item = m.addItem(code);
        m.setItemKey(item, QStringLiteral("a") + code);
        const QString descr = brand.isEmpty() || brand == QLatin1String("-") ? second : brand + QStringLiteral("-") + second;
        m.setSubItem(item, 1, descr);
    };
    if (family == 0) {
        addGroup(QStringLiteral("0"), QString(), QStringLiteral("Intercapedini"));
    } else if (family == -1) {
        // Panel group codes are rounded and negated so the material list can tell them apart by
        // sign: archive code 3 becomes item "-3" with key "a-3".
        layout = 2;
        lx::Variant cols = columns({arcPannTgCODE, arcPannTgNOMEMARCA, arcPannTgSERIE});
        const Table groups(ditte.arcLoad(arcPannelli, arcPannTg, side, arcPannTgCODE, QString(),
                                         QStringLiteral("NOMEMARCA, SERIE"), cols));
        for (int r = 0; r < groups.rows(); ++r)
            addGroup(QString::number(-static_cast<qint64>(std::llround(number(groups.at(r, 0))))), text(groups.at(r, 1)),
                     text(groups.at(r, 2)));
    } else {
        lx::Variant cols = columns({arcMatTgCODE, arcMatTgNOMEMARCA, arcMatTgDESCRIZ});
        // Material groups are filtered by IDFAMIGLIA equal to the selected family and sorted by
        // brand, then description.
        const Table groups(ditte.arcLoad(arcMateriali, arcMaterTg, side, arcMatTgIDFAMIGLIA, QString::number(family),
                                         QStringLiteral("NOMEMARCA, DESCRIZ"), cols));
        for (int r = 0; r < groups.rows(); ++r)
            addGroup(text(groups.at(r, 0)), text(groups.at(r, 1)), text(groups.at(r, 2)));
    }
    // The material list's columns are rebuilt only when the layout changes: 9 columns means the
    // panel layout. SetDat also empties the list; loadDat refills it.
    const int columnsNow = lvwDati->items().columnCount();
    if ((layout == 2) != (columnsNow == 9))
        setDat(layout);
    // As the list control does, the first group is the selected one.
    if (m.itemCount() > 0)
        lvwPagina->setSelectedItem(1);
}

void ulxStrati::Private::loadDat()
{
    lx::widgets::ListModel &m = lvwDati->items();
    m.clearItems();
    // With no group selected (0), the material list is left empty.
    const int group = lvwPagina->selectedItem();
    if (group == 0)
        return;
    const int side = selectedSide();
    // The group's item text carries its kind: negative is a panel group, positive a material
    // group, and 0 the air layers. Panel pages are looked up by the positive code, so group "-3"
    // asks for page "3".
    const double g = number(lvwPagina->items().item(group).text);
    auto addItem = [&](const QString &hatch, const QString &code, const QStringList &subs) {
        const int item = m.addItem(hatch);
        m.setItemKey(item, QStringLiteral("a") + code);
        m.setSubItem(item, 1, code);
        // Column 0 is the hatch and column 1 the code, so subs start at column 2. Any sub beyond
        // the list's last column is dropped.
        for (int i = 0; i < subs.size() && i + 2 < m.columnCount(); ++i)
            m.setSubItem(item, i + 2, subs.at(i));
    };
    if (g < 0) {
        lx::Variant cols = columns({arcPannTiCODE, arcPannTiMODELLO, arcPannTiSPESSORE, arcPannTiHBUGNA, arcPannTiPASSOMIN,
                                    arcPannTiPASSOMAX, arcPannTiPASSOSTEP, arcPannTiBUGNE, arcPannTiNORME});
        const Table items(ditte.arcLoad(arcPannelli, arcPannTi, side, arcPannTiPAGE, QString::number(-g, 'f', 0),
                                        QStringLiteral("CODE"), cols));
        for (int r = 0; r < items.rows(); ++r) {
            // A nonzero BUGNE (column 7) means the panel has bosses. Without them the H Bugna
            // column shows "-". NORME is read from column 8.
            const bool bosses = number(items.at(r, 7)) != 0;
            addItem(QStringLiteral("X"), text(items.at(r, 0)),
                    {text(items.at(r, 1)), numberText(items.at(r, 2)), bosses ? numberText(items.at(r, 3)) : QStringLiteral("-"),
                     text(items.at(r, 4)), text(items.at(r, 5)), text(items.at(r, 6)), text(items.at(r, 8))});
        }
    } else if (g > 0) {
        lx::Variant cols = columns({arcMatTiTIPODIS, arcMatTiCODE, arcMatTiDESCR, arcMatTiSPESSORESTD, arcMatTiMASSAVOL,
                                    arcMatTiCONDUTT, arcMatTiPERMEANZ50, arcMatTiNORME});
        const Table items(ditte.arcLoad(arcMateriali, arcMaterTi, side, arcMatTiPAGE, QString::number(g, 'f', 0),
                                        QStringLiteral("CODE"), cols));
        for (int r = 0; r < items.rows(); ++r)
            addItem(text(items.at(r, 0)), text(items.at(r, 1)),
                    {text(items.at(r, 2)), numberText(items.at(r, 3)), numberText(items.at(r, 4)),
                     numberText(items.at(r, 5), QStringLiteral("0.000")), numberText(items.at(r, 6)), text(items.at(r, 7))});
    } else {
        // One row per air-layer kind from Vtl_NonA to Vtl_Fort. Each row's code and key are the
        // kind number itself, with the shared air-layer hatch.
        for (int k = Vtl_NonA; k <= Vtl_Fort; ++k)
            addItem(AirLayerHatch, QString::number(k),
                    {AirLayerName(k), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                     QStringLiteral("UNI 6946")});
    }
    // The first material is selected and its hatch previewed. With an empty list the preview keeps
    // its previous symbol.
    if (m.itemCount() > 0) {
        lvwDati->setSelectedItem(1);
        previewSymbol(m.item(1).text);
    }
}

void ulxStrati::Private::previewSymbol(const QString &code)
{
    // Runs as a step, so a failure while setting or painting the symbol raises Error with the
    // routine "PreviewSymbol".
    step(QStringLiteral("PreviewSymbol"), [&] {
        preview->setSymbol(code);
        preview->update();
    });
}

// Returns 0 when the item is selected, 1 when the group is found but not the item, and 2 when the
// family or the group is missing. It sets the side, rebuilds the family tabs, selects the family,
// then reloads groups and materials. For "qp305" the call is (0, -1, -3, 305), which looks up tab
// "a0-1", group "a-3" and item "a305".
int ulxStrati::Private::posByCode(int side, int family, int group, int item)
{
    buildingTabs = true;
    tabLxUs->setCurrentIndex(side);
    buildingTabs = false;
    setFam();
    const QString familyKey = QStringLiteral("a") + QString::number(side) + QString::number(family);
    // Tab indexes start at 1 here, with 0 meaning the key is absent. In that case the current
    // family stays selected.
    if (tabArchivio->tabIndex(familyKey) > 0 && tabArchivio->selectedKey() != familyKey) {
        buildingTabs = true;
        tabArchivio->setSelectedKey(familyKey);
        buildingTabs = false;
    }
    loadPag();
    const int g = lvwPagina->items().itemIndex(QStringLiteral("a") + QString::number(group));
    // A family that did not become selected also gives 2, even if a group with that key happens to
    // be in another family's list.
    if (g == 0 || tabArchivio->selectedKey() != familyKey)
        return 2;
    lvwPagina->setSelectedItem(g);
    // List item numbers start at 1, while model rows start at 0, hence g - 1.
    lvwPagina->scrollTo(lvwPagina->items().index(g - 1, 0));
    loadDat();
    const int i = lvwDati->items().itemIndex(QStringLiteral("a") + QString::number(item));
    if (i == 0) {
        // Nothing stays selected: Enter in the list must not insert a material not asked for.
        lvwDati->selectionModel()->clearSelection();
        lvwDati->selectionModel()->clearCurrentIndex();
        return 1;
    }
    lvwDati->setSelectedItem(i);
    lvwDati->scrollTo(lvwDati->items().index(i - 1, 0));
    previewSymbol(lvwDati->items().item(i).text);
    return 0;
}

bool ulxStrati::selectSide(int side)
{
    if (side < 0 || side > 1)
        return false;
    d->listsFilled = true;
    if (d->tabLxUs->currentIndex() == side)
        d->step(QStringLiteral("SetFam"), [&] { d->setFam(); });
    else
        d->tabLxUs->setCurrentIndex(side);
    return true;
}

bool ulxStrati::selectFamily(const QString &key)
{
    if (d->tabArchivio->tabIndex(key) == 0)
        return false;
    d->listsFilled = true;
    if (d->tabArchivio->selectedKey() == key)
        d->familyClicked();
    else
        d->tabArchivio->setSelectedKey(key);
    return true;
}

bool ulxStrati::selectGroup(const QString &key)
{
    const int i = d->lvwPagina->items().itemIndex(key);
    if (i == 0)
        return false;
    d->lvwPagina->setSelectedItem(i);
    d->step(QStringLiteral("LoadDat"), [&] { d->loadDat(); });
    return true;
}

bool ulxStrati::selectMaterial(const QString &key)
{
    const int i = d->lvwDati->items().itemIndex(key);
    if (i == 0)
        return false;
    d->lvwDati->setSelectedItem(i);
    d->active = d->lvwDati;
    return true;
}

// --- search by code ------------------------------------------------------------------------------

void ulxStrati::FindCode(const QString &code)
{
    if (d->readOnly)
        return;
    d->txtCodice->setText(code);
    d->step(QStringLiteral("FindCode"), [&] {
        QString t = code.trimmed();
        bool panel = false;
        // A 'p' as the second character marks a panel and is removed: "qp305" becomes "q305" and
        // "up12" becomes "u12". "p305" keeps its 'p' and is handled as a first character below.
        if (t.size() >= 2 && t.at(1).toLower() == QLatin1Char('p')) {
            panel = true;
            t.remove(1, 1);
        }
        int side = 0;
        double n = 0;
        const QChar first = t.isEmpty() ? QChar() : t.at(0).toLower();
        if (first == QLatin1Char('q')) {
            n = number(t.mid(1));
        } else if (first == QLatin1Char('u')) {
            side = 1;
            n = number(t.mid(1));
        } else if (first == QLatin1Char('p')) {
            panel = true;
            n = number(t.mid(1));
        } else {
            n = number(t);
        }
        // The number is truncated toward zero. Text holding no number gives 0, which is not in
        // 1..7 and so goes to the group lookup with group 0.
        const qint32 c = static_cast<qint32>(std::trunc(n));
        d->listsFilled = true;
        if (panel) {
            // A panel code's group is its hundreds, negated to match the panel group keys: 305 is
            // looked for in group -3 of family -1.
            const int r = d->posByCode(side, -1, -(c / 100), c);
            if (r == 1)
                d->message(QStringLiteral("Pannello non trovato"), QStringLiteral("x"));
            else if (r == 2)
                d->message(QStringLiteral("Gruppo pannello non trovato"), QStringLiteral("x"));
            else
                d->lvwDati->setFocus(), d->active = d->lvwDati;
            return;
        }
        // Codes 1 to 7 are taken as air layers, always on the maker's side in family 0 and group
        // 0, whatever prefix was typed.
        if (c >= 1 && c <= 7) {
            if (d->posByCode(0, 0, 0, c) == 0)
                d->lvwDati->setFocus(), d->active = d->lvwDati;
            return;
        }
        lx::Variant caption, groupRecord;
        // Looks up the material group c / 100 on the chosen side; any nonzero result means it was
        // not found. For "u1203" that is group 12 of the user's side, and its IDFAMIGLIA then
        // picks the family tab.
        if (d->ditte.arcRecKey(arcMateriali, arcMaterTg, side, arcMatTgCODE, c / 100, caption, groupRecord).toLong() != 0) {
            d->message(QStringLiteral("Gruppo materiale non trovato"), QStringLiteral("x"));
            return;
        }
        const int family = static_cast<int>(number(d->ditte.arcGet(groupRecord, caption, arcMatTgIDFAMIGLIA)));
        const int r = d->posByCode(side, family, c / 100, c);
        if (r == 1)
            d->message(QStringLiteral("Materiale non trovato"), QStringLiteral("x"));
        else if (r == 2)
            d->message(QStringLiteral("Gruppo materiale non trovato"), QStringLiteral("x"));
        else if (d->lvwDati->isVisible() && d->lvwDati->isEnabled())
            d->lvwDati->setFocus(), d->active = d->lvwDati;
        else
            d->active = d->lvwDati;
    });
}

// --- commands ------------------------------------------------------------------------------------

void ulxStrati::Private::insertAt(int position)
{
    // Position is the 1-based row the new layer takes. Nothing happens in ReadOnly or with no
    // material selected.
    if (readOnly)
        return;
    const int item = lvwDati->selectedItem();
    if (item == 0)
        return;
    const int side = selectedSide();
    // The code comes from the list's Codice text. Panel families negate it so addLayer can tell
    // panels by sign: panel 305 is inserted as -305. AddLayer's result is ignored.
    qint32 code = static_cast<qint32>(std::trunc(number(lvwDati->items().cellText(item, 2))));
    if (selectedFamily() < 0)
        code = -code;
    (void)addLayer(side, code, position, QString(), 0);
}

void ulxStrati::InsertLast()
{
    d->step(QStringLiteral("InsertAt"), [&] { d->insertAt(LayerCount() + 1); });
}

void ulxStrati::InsertBefore()
{
    // With no current row, position 1 is used, so the material goes on top.
    d->step(QStringLiteral("InsertAt"), [&] { d->insertAt(std::max(1, d->currentRow())); });
}

void ulxStrati::InsertAfter()
{
    // With no current row (0) this also inserts at row 1.
    d->step(QStringLiteral("InsertAt"), [&] { d->insertAt(d->currentRow() + 1); });
}

void ulxStrati::Update()
{
    d->step(QStringLiteral("Update"), [&] {
        const int row = d->currentRow();
        if (d->readOnly || row == 0 || d->lvwDati->selectedItem() == 0)
            return;
        if (!d->ask(QStringLiteral("Sostituire la riga selezionata?")))
            return;
        // Closes any open cell editor first, so no pending edit is left on the row being replaced.
        d->grid->closePersistentEditor(d->grid->currentIndex());
        const double thickness = lx::valComma(d->model().cell(row - 1, d->col(QStringLiteral("Spessore"))));
        // The new row is built first, below the old one: the old row goes only when the new
        // one is there, so a material that cannot be inserted leaves the structure as it was.
        const int before = d->model().dataRowCount();
        // Loading is raised around the insertion and the removal; redraw is called once at the
        // end. Example: current row 3 gets the new material at row 4, old row 3 (index 2) is
        // removed, and the new material becomes row 3.
        d->loading = true;
        d->insertAt(row + 1);
        d->loading = false;
        // The number of rows added is measured by the row count, since insertAt returns nothing.
        // Zero means the material could not be built, so only the current row is restored.
        const int added = d->model().dataRowCount() - before;
        if (added <= 0) {
            d->setCurrentRow(row);
            d->lastCurrentRow = row - 1;
            return;
        }
        // Replacing is raised while the old row goes; Delete reads the same flag to skip its
        // question.
        d->replacing = true;
        d->loading = true;
        d->model().removeDataRow(row - 1);
        d->loading = false;
        d->replacing = false;
        d->setCurrentRow(row);
        d->lastCurrentRow = row - 1;
        const int s = d->col(QStringLiteral("Spessore"));
        // The old thickness is carried to the new row only when that cell is editable; otherwise
        // the material keeps its own.
        if (d->model().cellEditable(row - 1, s))
            d->model().setCell(row - 1, s, lx::Variant(thickness));
        d->redraw();
    });
}

void ulxStrati::Delete()
{
    d->step(QStringLiteral("Delete"), [&] {
        const int row = d->currentRow();
        if (row == 0)
            return;
        // Before a row goes: refused in display mode, asked otherwise.
        if (d->readOnly)
            return;
        if (!d->replacing && !d->ask(QStringLiteral("Eliminare la riga selezionata?")))
            return;
        d->loading = true;
        d->model().removeDataRow(row - 1);
        d->loading = false;
        const int n = d->model().dataRowCount();
        // The current row stays at the same number, clamped to what is left. Deleting row 5 of 5
        // leaves row 4 current; deleting the only row leaves 0, with lastCurrentRow at -1.
        d->setCurrentRow(std::min(row, n));
        d->lastCurrentRow = n > 0 ? std::min(row, n) - 1 : -1;
        d->redraw();
    });
}

void ulxStrati::MoveUp()
{
    d->step(QStringLiteral("MoveUp"), [&] {
        const int row = d->currentRow();
        // Row 1 or no current row cannot move up.
        if (d->readOnly || row <= 1)
            return;
        d->rowMoved(row, row - 1);
    });
}

void ulxStrati::MoveDown()
{
    d->step(QStringLiteral("MoveDown"), [&] {
        const int row = d->currentRow();
        // No current row, or the last row, cannot move down.
        if (d->readOnly || row == 0 || row >= d->model().dataRowCount())
            return;
        d->rowMoved(row, row + 1);
    });
}

void ulxStrati::KeyPressed(qint16 &KeyAscii)
{
    d->step(QStringLiteral("KeyPressed"), [&] {
        // Only Enter (13) is handled; KeyAscii is left as it was for any other key.
        if (KeyAscii != 13)
            return;
        // The active part: the one with the focus when the focus is inside the editor, else the
        // last of the material list and the code box that had it (or was given it).
        QWidget *focus = QApplication::focusWidget();
        QWidget *part = focus && (focus == this || isAncestorOf(focus)) ? focus : d->active;
        // A click on the material list lands on its viewport; it is treated as the list itself.
        if (part == d->lvwDati->viewport())
            part = d->lvwDati;
        if (part == d->lvwDati) {
            KeyAscii = 0;
            InsertLast();
        } else if (part == d->txtCodice) {
            KeyAscii = 0;
            FindCode(d->txtCodice->text());
        }
    });
}

// --- the pop-up menu -----------------------------------------------------------------------------

QList<bool> ulxStrati::Private::menuState() const
{
    if (readOnly)
        return {};
    const int n = model().dataRowCount();
    const int row = currentRow();
    const bool current = row > 0;
    // The items are insert-last (always), three that need a current row, item 4 (always off), move
    // up (row above 1) and move down (row below the last). With 3 rows and row 3 current: {T, T,
    // T, T, F, T, F}.
    return {true, current, current, current, false, n > 0 && row > 1, n > 0 && current && row < n};
}

QList<bool> ulxStrati::popUpState() const
{
    return d->menuState();
}

void ulxStrati::Private::showMenu(const QPoint &globalPos)
{
    const QList<bool> state = menuState();
    // An empty state means ReadOnly, so no menu is shown.
    if (state.isEmpty())
        return;
    for (int i = 0; i < menuItems.size(); ++i)
        if (!menuItems[i]->isSeparator())
            menuItems[i]->setEnabled(state.value(i));
    mnuPopUp->popup(globalPos);
}

// --- mouse and keys ------------------------------------------------------------------------------

bool ulxStrati::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint pos = me->position().toPoint();
        // A plain right click makes the data row under the pointer current; a click below the last
        // data row keeps the current one. The event is consumed, so the grid does not change its
        // own selection.
        if (me->button() == Qt::RightButton && me->modifiers() == Qt::NoModifier) {
            const QModelIndex index = d->grid->indexAt(pos);
            if (index.isValid() && index.row() < d->model().dataRowCount())
                d->setCurrentRow(index.row() + 1);
            d->step(QStringLiteral("grdStrati_MouseDown"), [&] { d->showMenu(me->globalPosition().toPoint()); });
            return true;
        }
        if (me->button() == Qt::LeftButton) {
            const QModelIndex index = d->grid->indexAt(pos);
            if (index.isValid() && index.row() < d->model().dataRowCount()) {
                const QRect button = thicknessButtonRect(index.row() + 1);
                // The click is consumed, so it does not also start editing the cell. Example: with
                // the button's top at 100, y 108 steps up and y 109 steps down.
                if (!button.isEmpty() && button.contains(pos)) {
                    // More than 8 pixels below the cell's top is the lower half of the button.
                    const bool upper = pos.y() - button.top() <= 8;
                    d->setCurrentRow(index.row() + 1);
                    d->lastCurrentRow = index.row();
                    d->step(QStringLiteral("grdStrati_ButtonClick"), [&] { d->thicknessButton(index.row() + 1, upper); });
                    return true;
                }
            }
        }
    }
    if (watched == d->grid->horizontalHeader()->viewport() && event->type() == QEvent::ToolTip) {
        auto *he = static_cast<QHelpEvent *>(event);
        d->step(QStringLiteral("grdStrati_FetchCellTip"), [&] {
            const int c = d->grid->horizontalHeader()->logicalIndexAt(he->pos());
            // Outside every column, logicalIndexAt gives -1, so the tip is empty and is hidden.
            // The event is consumed in every case.
            const QString tip = c >= 0 ? headerTip(d->model().column(c).key) : QString();
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(he->globalPos(), tip, d->grid->horizontalHeader());
        });
        return true;
    }
    // Keys reach the grid itself only while no cell is being edited (the editor takes them then).
    if (watched == d->grid && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Enter, Return and Tab are always consumed, so they do not move between cells. Only on
        // the last row do they send the focus to the code box.
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Tab) {
            d->step(QStringLiteral("grdStrati_KeyDown"), [&] {
                if (d->currentRow() > 0 && d->currentRow() == d->model().dataRowCount())
                    d->txtCodice->setFocus();
            });
            return true;
        }
        if (ke->key() == Qt::Key_Delete) {
            // The Delete key runs the same command as the menu, question included.
            Delete();
            return true;
        }
    }
    if (watched == d->txtCodice) {
        if (event->type() == QEvent::FocusIn) {
            d->active = d->txtCodice;
            // The select-all is queued, so it runs after the current focus event has been handled.
            QMetaObject::invokeMethod(d->txtCodice, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            // Enter in the code box searches and is consumed. The host's KeyPressed reaches the
            // same search when the code box is the active part.
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                FindCode(d->txtCodice->text());
                return true;
            }
        }
    }
    if (watched == d->lvwDati || watched == d->lvwDati->viewport()) {
        if (event->type() == QEvent::FocusIn) {
            d->active = d->lvwDati;
        } else if (event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                // Enter in the material list inserts the selected material after the last row and
                // is consumed.
                InsertLast();
                return true;
            }
        }
    }
    // Every event not consumed above goes on to the base class.
    return QWidget::eventFilter(watched, event);
}

} // namespace LxKit
