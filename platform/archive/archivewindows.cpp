// The windows of LxArchive: view of a maker's archive, edit of the user's archive, the two-level
// selection and the print of archives. Plain Qt widgets with Italian captions; children carry
// object names ("gruppi", "voci", "nuovo", "elimina", "salva", "chiudi", "seleziona",
// "annulla", "errore") so hosts' tests can drive them.
#include "platform/archive/archivewindows_p.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <vector>

namespace lxarc {

namespace {

constexpr int kGroups = 0;
constexpr int kItems = 1;

QWidget *ownerWidget(void *owner)
{
    return static_cast<QWidget *>(owner);
}

bool haveWidgets(QString &error)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        error = QStringLiteral("le finestre degli archivi richiedono un'applicazione Qt con finestre (QApplication)");
        return false;
    }
    return true;
}

QString trimmedText(const QVariant &v)
{
    QString t = displayText(v);
    const qsizetype nul = t.indexOf(QChar(0));
    if (nul >= 0)
        t.truncate(nul);
    return t.trimmed();
}

QString firstOf(const Table &table, const Row &row, std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        for (int i = 0; i < int(table.fields.size()); ++i)
            if (table.fields.at(i).name == QLatin1String(n)) {
                const QString t = trimmedText(row.values.value(i));
                if (!t.isEmpty())
                    return t;
            }
    }
    return {};
}

int column(const Table &table, const char *name)
{
    for (int i = 0; i < int(table.fields.size()); ++i)
        if (table.fields.at(i).name == QLatin1String(name))
            return i;
    return -1;
}

QString archiveTitle(int archive)
{
    QString name = archiveFileName(archive);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return QStringLiteral("Archivio %1 - %2").arg(archive).arg(name);
}

// The groups and items of an archive as read for a window.
struct Catalogue
{
    const Table *groups = nullptr;
    const Table *items = nullptr;
    QList<Row> groupRows;
    QList<Row> itemRows;
    int groupCode = -1;    // column of CODE in the groups
    int itemPage = -1;     // column of PAGE in the items

    [[nodiscard]] QList<int> itemsOf(int groupIndex) const
    {
        QList<int> out;
        const QVariant code = groupIndex >= 0 && groupCode >= 0 ? groupRows.at(groupIndex).values.value(groupCode) : QVariant();
        for (int i = 0; i < int(itemRows.size()); ++i)
            if (itemPage < 0 || groupIndex < 0 || displayText(itemRows.at(i).values.value(itemPage)) == displayText(code))
                out.append(i);
        return out;
    }
};

bool readCatalogue(ArchiveFile &file, Catalogue &c, const QString &whereG, const QString &orderG,
                   const QString &whereI, const QString &orderI, QString &error)
{
    c.groups = file.table(kGroups);
    c.items = file.table(kItems);
    if (!c.groups) {
        error = QStringLiteral("l'archivio non ha la tabella dei gruppi");
        return false;
    }
    Filter f;
    QList<OrderTerm> o;
    if (!parseFilter(whereG, *c.groups, f, error) || !parseOrder(orderG, *c.groups, o, error)
        || !file.readRows(*c.groups, f, o, c.groupRows, error))
        return false;
    c.groupCode = column(*c.groups, "CODE");
    if (c.items) {
        if (!parseFilter(whereI, *c.items, f, error) || !parseOrder(orderI, *c.items, o, error)
            || !file.readRows(*c.items, f, o, c.itemRows, error))
            return false;
        c.itemPage = column(*c.items, "PAGE");
    }
    return true;
}

void fillTable(QTableWidget *grid, const Table &table, const QList<Row> &rows, const QList<int> &which, bool editable)
{
    grid->clear();
    grid->setColumnCount(int(table.fields.size()));
    QStringList headers;
    for (const Field &f : table.fields)
        headers << f.name;
    grid->setHorizontalHeaderLabels(headers);
    grid->setRowCount(int(which.size()));
    for (int r = 0; r < int(which.size()); ++r) {
        const Row &row = rows.at(which.at(r));
        for (int col = 0; col < int(table.fields.size()); ++col) {
            auto *item = new QTableWidgetItem(displayText(row.values.value(col)));
            if (!editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid->setItem(r, col, item);
        }
        grid->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r + 1)));
        grid->verticalHeaderItem(r)->setData(Qt::UserRole, row.rowid);
    }
    grid->resizeColumnsToContents();
}

QListWidget *groupList(const Catalogue &c, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("gruppi"));
    for (const Row &g : c.groupRows)
        list->addItem(groupCaption(*c.groups, g));
    list->setMinimumWidth(220);
    return list;
}

QString htmlEscaped(const QString &t)
{
    return t.toHtmlEscaped();
}

} // namespace

QString groupCaption(const Table &table, const Row &row)
{
    const QString brand = firstOf(table, row, {"NOMEMARCA"});
    const QString descr = firstOf(table, row, {"DESCRIZ", "DESCRIZIONE", "SERIE", "DESCR", "NOME", "FAMIGLIA"});
    if (brand.isEmpty() || brand == QLatin1String("-"))
        return descr.isEmpty() ? firstOf(table, row, {"CODE", "ID"}) : descr;
    return descr.isEmpty() ? brand : brand + QStringLiteral(" - ") + descr;
}

QString itemCaption(const Table &table, const Row &row)
{
    const QString code = firstOf(table, row, {"CODE", "ID"});
    QString descr = firstOf(table, row, {"DESCR", "MODELLO", "DESCRIZIONE", "NOME"});
    const QString more = firstOf(table, row, {"DESCRIZIONE"});
    if (!more.isEmpty() && more != descr)
        descr += QStringLiteral(" - ") + more;
    return code.isEmpty() ? descr : code + QStringLiteral("  ") + descr;
}

int viewWindow(void *owner, int archive, ArchiveFile &file, QString &error)
{
    if (!haveWidgets(error))
        return 1;
    Catalogue c;
    if (!readCatalogue(file, c, {}, {}, {}, {}, error))
        return 1;
    QDialog dlg(ownerWidget(owner));
    dlg.setObjectName(QStringLiteral("visualizzaArchivio"));
    dlg.setWindowTitle(archiveTitle(archive) + QStringLiteral(" (sola lettura)"));
    auto *layout = new QVBoxLayout(&dlg);
    auto *split = new QSplitter(&dlg);
    auto *grid = new QTableWidget(split);
    grid->setObjectName(QStringLiteral("voci"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (c.items) {
        QListWidget *groups = groupList(c, split);
        split->insertWidget(0, groups);
        QObject::connect(groups, &QListWidget::currentRowChanged, grid, [&c, grid](int r) {
            fillTable(grid, *c.items, c.itemRows, c.itemsOf(r), false);
        });
        if (!c.groupRows.isEmpty())
            groups->setCurrentRow(0);
        else
            fillTable(grid, *c.items, c.itemRows, c.itemsOf(-1), false);
    } else {
        QList<int> all;
        for (int i = 0; i < int(c.groupRows.size()); ++i)
            all.append(i);
        fillTable(grid, *c.groups, c.groupRows, all, false);
    }
    split->setStretchFactor(split->indexOf(grid), 1);
    layout->addWidget(split);
    auto *buttons = new QDialogButtonBox(&dlg);
    QPushButton *close = buttons->addButton(QStringLiteral("Chiudi"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("chiudi"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    dlg.resize(900, 480);
    dlg.exec();
    return 0;
}

int editWindow(void *owner, int archive, ArchiveFile &file, QString &error)
{
    if (!haveWidgets(error))
        return 1;
    const int tableNo = file.table(kItems) ? kItems : kGroups;
    const Table *table = file.table(tableNo);
    if (!table) {
        error = QStringLiteral("l'archivio non ha tabelle da modificare");
        return 1;
    }
    QList<Row> rows;
    if (!file.readRows(*table, Filter{}, {}, rows, error))
        return 1;
    QList<int> all;
    for (int i = 0; i < int(rows.size()); ++i)
        all.append(i);

    QDialog dlg(ownerWidget(owner));
    dlg.setObjectName(QStringLiteral("modificaArchivio"));
    dlg.setWindowTitle(archiveTitle(archive) + QStringLiteral(" (archivio utente)"));
    auto *layout = new QVBoxLayout(&dlg);
    auto *grid = new QTableWidget(&dlg);
    grid->setObjectName(QStringLiteral("voci"));
    fillTable(grid, *table, rows, all, true);
    layout->addWidget(grid);
    auto *message = new QLabel(&dlg);
    message->setObjectName(QStringLiteral("errore"));
    message->setStyleSheet(QStringLiteral("color: #b00000"));
    message->setWordWrap(true);
    layout->addWidget(message);
    auto *bar = new QHBoxLayout;
    auto addButton = [&](const QString &text, const char *name) {
        auto *b = new QPushButton(text, &dlg);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    QPushButton *add = addButton(QStringLiteral("Nuovo"), "nuovo");
    QPushButton *remove = addButton(QStringLiteral("Elimina"), "elimina");
    bar->addStretch();
    QPushButton *save = addButton(QStringLiteral("Salva"), "salva");
    QPushButton *close = addButton(QStringLiteral("Chiudi"), "chiudi");
    layout->addLayout(bar);

    bool changed = false;
    bool saveFailed = false;
    QList<qint64> deleted;
    QObject::connect(grid, &QTableWidget::itemChanged, &dlg, [&] { changed = true; });
    QObject::connect(add, &QPushButton::clicked, &dlg, [&] {
        const int r = grid->rowCount();
        grid->insertRow(r);
        grid->setVerticalHeaderItem(r, new QTableWidgetItem(QStringLiteral("*")));
        grid->verticalHeaderItem(r)->setData(Qt::UserRole, qint64(0));
        grid->setCurrentCell(r, 0);
        changed = true;
    });
    QObject::connect(remove, &QPushButton::clicked, &dlg, [&] {
        const int r = grid->currentRow();
        if (r < 0)
            return;
        const qint64 id = grid->verticalHeaderItem(r) ? grid->verticalHeaderItem(r)->data(Qt::UserRole).toLongLong() : 0;
        if (id)
            deleted.append(id);
        grid->removeRow(r);
        changed = true;
    });
    QObject::connect(save, &QPushButton::clicked, &dlg, [&] {
        QList<Row> edited;
        for (int r = 0; r < grid->rowCount(); ++r) {
            Row row;
            row.rowid = grid->verticalHeaderItem(r) ? grid->verticalHeaderItem(r)->data(Qt::UserRole).toLongLong() : 0;
            for (int col = 0; col < grid->columnCount(); ++col)
                row.values.append(grid->item(r, col) ? QVariant(grid->item(r, col)->text()) : QVariant());
            edited.append(row);
        }
        QString why;
        if (!file.save(*table, edited, deleted, why)) {
            saveFailed = true;
            error = QStringLiteral("archivio utente non salvato: ") + why;
            message->setText(error);
            return;
        }
        saveFailed = false;
        changed = false;
        dlg.accept();
    });
    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::reject);
    dlg.resize(900, 480);
    if (dlg.exec() == QDialog::Accepted)
        return 0;
    if (saveFailed)
        return 1;
    return changed ? LXARC_CANCELLED : 0;
}

int selectionWindow(void *owner, int precCode, int archive, ArchiveFile &file, bool multiSel,
                    LxArcSelection &selection, const QString &whereG, const QString &orderG,
                    const QString &whereI, const QString &orderI, QString &error)
{
    if (!haveWidgets(error))
        return 1;
    Catalogue c;
    if (!readCatalogue(file, c, whereG, orderG, whereI, orderI, error))
        return 1;
    if (!c.items) {
        error = QStringLiteral("l'archivio non ha la tabella delle voci");
        return 1;
    }
    const int itemCode = column(*c.items, "CODE");

    QDialog dlg(ownerWidget(owner));
    dlg.setObjectName(QStringLiteral("selezioneArchivio"));
    dlg.setWindowTitle(QStringLiteral("Selezione - ") + archiveTitle(archive));
    auto *layout = new QVBoxLayout(&dlg);
    auto *split = new QSplitter(&dlg);
    QListWidget *groups = groupList(c, split);
    auto *items = new QListWidget(split);
    items->setObjectName(QStringLiteral("voci"));
    items->setSelectionMode(multiSel ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    split->addWidget(groups);
    split->addWidget(items);
    split->setStretchFactor(1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Scegliere il gruppo, poi la voce:"), &dlg));
    layout->addWidget(split, 1);
    auto *buttons = new QDialogButtonBox(&dlg);
    QPushButton *ok = buttons->addButton(QStringLiteral("Seleziona"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("seleziona"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("annulla"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);

    auto showItems = [&](int g) {
        items->clear();
        for (int i : c.itemsOf(g)) {
            auto *it = new QListWidgetItem(itemCaption(*c.items, c.itemRows.at(i)), items);
            it->setData(Qt::UserRole, i);
        }
    };
    QObject::connect(groups, &QListWidget::currentRowChanged, items, showItems);
    // An archive without groups (a user's archive holding only items) lists every item.
    if (c.groupRows.isEmpty())
        showItems(-1);
    // The item chosen before: its group and the item itself selected.
    int startGroup = c.groupRows.isEmpty() ? -1 : 0, startItem = -1;
    if (precCode != 0 && itemCode >= 0) {
        for (int i = 0; i < int(c.itemRows.size()); ++i)
            if (c.itemRows.at(i).values.value(itemCode).toDouble() == precCode) {
                startItem = i;
                for (int g = 0; g < int(c.groupRows.size()); ++g)
                    if (c.itemPage >= 0 && c.groupCode >= 0
                        && displayText(c.groupRows.at(g).values.value(c.groupCode)) == displayText(c.itemRows.at(i).values.value(c.itemPage)))
                        startGroup = g;
            }
    }
    groups->setCurrentRow(startGroup);
    for (int r = 0; r < items->count(); ++r)
        if (items->item(r)->data(Qt::UserRole).toInt() == startItem)
            items->setCurrentRow(r);
    dlg.resize(760, 420);
    if (dlg.exec() != QDialog::Accepted)
        return LXARC_CANCELLED;

    // The outcome lives in the library until the next selection.
    static std::vector<QByteArray> texts;
    static std::vector<const char *> groupCaptions, itemCaptions;
    static std::vector<double> groupData, itemData;
    texts.clear();
    groupCaptions.clear();
    itemCaptions.clear();
    groupData.clear();
    itemData.clear();
    texts.reserve(std::size_t(items->count()) + 1);
    const int g = groups->currentRow();
    if (g >= 0) {
        texts.push_back(groupCaption(*c.groups, c.groupRows.at(g)).toUtf8());
        groupCaptions.push_back(texts.back().constData());
        groupData.push_back(c.groupCode >= 0 ? c.groupRows.at(g).values.value(c.groupCode).toDouble() : 0.0);
    }
    for (int r = 0; r < items->count(); ++r) {
        if (!items->item(r)->isSelected())
            continue;
        const Row &row = c.itemRows.at(items->item(r)->data(Qt::UserRole).toInt());
        texts.push_back(itemCaption(*c.items, row).toUtf8());
        itemCaptions.push_back(texts.back().constData());
        itemData.push_back(itemCode >= 0 ? row.values.value(itemCode).toDouble() : 0.0);
    }
    selection.groupCount = int(groupCaptions.size());
    selection.groupCaptions = groupCaptions.data();
    selection.groupData = groupData.data();
    selection.itemCount = int(itemCaptions.size());
    selection.itemCaptions = itemCaptions.data();
    selection.itemData = itemData.data();
    return 0;
}

QString printDocument(const QString &title, const QList<QPair<int, ArchiveFile *>> &files, QString &error)
{
    QString html = QStringLiteral("<html><body><h1>%1</h1>").arg(htmlEscaped(title));
    for (const auto &[archive, file] : files) {
        Catalogue c;
        if (!file || !readCatalogue(*file, c, {}, {}, {}, {}, error))
            return {};
        html += QStringLiteral("<h2>%1</h2>").arg(htmlEscaped(archiveTitle(archive)));
        if (!c.items) {
            html += QStringLiteral("<ul>");
            for (const Row &g : c.groupRows)
                html += QStringLiteral("<li>%1</li>").arg(htmlEscaped(groupCaption(*c.groups, g)));
            html += QStringLiteral("</ul>");
            continue;
        }
        if (c.groupRows.isEmpty() && c.itemRows.isEmpty())
            html += QStringLiteral("<p>Nessuna voce.</p>");
        const int groupsShown = c.groupRows.isEmpty() ? 1 : int(c.groupRows.size());
        for (int g = 0; g < groupsShown; ++g) {
            if (!c.groupRows.isEmpty())
                html += QStringLiteral("<h3>%1</h3>").arg(htmlEscaped(groupCaption(*c.groups, c.groupRows.at(g))));
            html += QStringLiteral("<ul>");
            for (int i : c.itemsOf(c.groupRows.isEmpty() ? -1 : g))
                html += QStringLiteral("<li>%1</li>").arg(htmlEscaped(itemCaption(*c.items, c.itemRows.at(i))));
            html += QStringLiteral("</ul>");
        }
    }
    return html + QStringLiteral("</body></html>");
}

int printArchives(void *owner, const QString &title, const QList<QPair<int, ArchiveFile *>> &files, QString &error)
{
    if (!haveWidgets(error))
        return 1;
    const QString html = printDocument(title, files, error);
    if (html.isEmpty())
        return 1;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    // With no printer but the PDF writer, a file in the home folder is offered.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        printer.setOutputFileName(QDir::home().filePath(title + QStringLiteral(".pdf")));
    QPrintDialog dlg(&printer, ownerWidget(owner));
    dlg.setObjectName(QStringLiteral("stampaArchivi"));
    dlg.setWindowTitle(title);
    if (dlg.exec() != QDialog::Accepted)
        return LXARC_CANCELLED;
    if (!printer.isValid()) {
        error = QStringLiteral("stampante non valida");
        return 1;
    }
    QTextDocument doc;
    doc.setHtml(html);
    doc.print(&printer);
    if (printer.printerState() == QPrinter::Error) {
        error = QStringLiteral("errore di stampa");
        return 1;
    }
    return 0;
}

} // namespace lxarc
