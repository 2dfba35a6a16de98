#include "jobs/lxgestlav.h"
#include "jobs/lxgestlav_p.h"

#include "jobs/jobfiles.h"
#include "jobs/jobpath.h"
#include "jobs/jobtexts.h"
#include "platform/host/ambient.h"
#include "platform/host/messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>

#include <cmath>

namespace LxJobsLib {

// --- beep ------------------------------------------------------------------------------------

namespace {
std::function<void()> &beepHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void setBeepHook(std::function<void()> hook)
{
    beepHook() = std::move(hook);
}

void beep()
{
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

// --- the list model ----------------------------------------------------------------------------

namespace {

// A job picture for a type the host gave none: the base picture with a blue corner mark.
QIcon markedIcon(const QIcon &base)
{
    QPixmap pm = base.pixmap(16, 16);
    if (pm.isNull()) {
        pm = QPixmap(16, 16);
        pm.fill(Qt::transparent);
    }
    QPainter p(&pm);
    p.fillRect(QRect(9, 9, 7, 7), QColor(0x1F, 0x5F, 0xBF));
    p.setPen(Qt::white);
    p.drawRect(QRect(9, 9, 6, 6));
    return QIcon(pm);
}

} // namespace

void JobListModel::setItems(QList<JobItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void JobListModel::setHeaders(const QStringList &headers)
{
    m_headers = headers;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 3);
}

void JobListModel::setPictures(const QList<QIcon> &pictures)
{
    m_pictures = pictures;
    m_jobFile = markedIcon(pictures.value(1));
    m_jobFolder = markedIcon(pictures.value(0));
    if (!m_items.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_items.size()) - 1, 0), {Qt::DecorationRole});
}

int JobListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int JobListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant JobListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const JobItem &it = m_items.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return it.name;
        case 1: return it.sizeText;
        case 2: return it.typeText;
        case 3: return it.dateText;
        default: return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == 0) {
        if (it.picture < m_pictures.size())
            return m_pictures.at(it.picture);
        return it.folder ? m_jobFolder : m_jobFile;
    }
    if (role == Qt::TextAlignmentRole && index.column() == 1)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant JobListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return m_headers.value(section);
    if (role == Qt::TextAlignmentRole && section == 1)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

// --- the control's private part --------------------------------------------------------------

namespace {

// The panel in dialog units (275 x 145) and its children's places.
constexpr int panelWidthDu = 275;
constexpr int panelHeightDu = 145;

// Dialog base units of a font: the average width of the Latin letters and the line height.
QSizeF baseUnits(const QFont &font)
{
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    return {w, fm.height()};
}

int duX(const QSizeF &base, int du) { return int(std::lround(du * base.width() / 4.0)); }
int duY(const QSizeF &base, int du) { return int(std::lround(du * base.height() / 8.0)); }

} // namespace

LxGestLavPrivate::LxGestLavPrivate(LxGestLav *owner)
    : q(owner)
{
}

void LxGestLavPrivate::build()
{
    QStyle *style = q->style();
    auto label = [&](const char *name) {
        auto *l = new QLabel(q);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    searchInLabel = label("searchInLabel");
    pathLabel = label("pathLabel");
    fileNameLabel = label("fileNameLabel");
    fileTypeLabel = label("fileTypeLabel");

    driveBox = new QComboBox(q);
    driveBox->setObjectName(QStringLiteral("driveBox"));
    driveList = drives();
    for (const Drive &dr : std::as_const(driveList))
        driveBox->addItem(style->standardIcon(dr.home ? QStyle::SP_DirHomeIcon : QStyle::SP_DriveHDIcon),
                          dr.displayName, dr.root);
    QObject::connect(driveBox, &QComboBox::activated, q, [this](int i) { driveChosen(i); });

    auto button = [&](const char *name, QStyle::StandardPixmap pixmap, bool toggle) {
        auto *b = new QToolButton(q);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style->standardIcon(pixmap));
        b->setCheckable(toggle);
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    upButton = button("upButton", QStyle::SP_FileDialogToParent, false);
    listButton = button("listButton", QStyle::SP_FileDialogListView, true);
    detailsButton = button("detailsButton", QStyle::SP_FileDialogDetailedView, true);
    listButton->setChecked(true);
    QObject::connect(upButton, &QToolButton::clicked, q, [this] { goUp(); });
    // A view toggle stays latched when clicked again; the other is released.
    QObject::connect(listButton, &QToolButton::clicked, q, [this] { showDetails(false); });
    QObject::connect(detailsButton, &QToolButton::clicked, q, [this] { showDetails(true); });

    pathDisplay = label("pathDisplay");
    pathDisplay->setAutoFillBackground(true);
    QPalette pal = pathDisplay->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x80));   // 0x80FFFF as BGR
    pal.setColor(QPalette::WindowText, Qt::black);
    pathDisplay->setPalette(pal);
    pathDisplay->setTextInteractionFlags(Qt::TextSelectableByMouse);

    model = new JobListModel(q);
    pictures = {style->standardIcon(QStyle::SP_DirIcon), style->standardIcon(QStyle::SP_FileIcon)};
    model->setPictures(pictures);

    listView = new QListView(q);
    listView->setObjectName(QStringLiteral("fileList"));
    listView->setViewMode(QListView::ListMode);
    listView->setFlow(QListView::TopToBottom);
    listView->setWrapping(true);
    listView->setResizeMode(QListView::Adjust);
    // Items differ in width (the longest name sets the column): no uniform sizes here.
    listView->setUniformItemSizes(false);
    listView->setIconSize(QSize(16, 16));
    listView->setModel(model);

    detailsView = new QTreeView(q);
    detailsView->setObjectName(QStringLiteral("fileDetails"));
    detailsView->setRootIsDecorated(false);
    detailsView->setItemsExpandable(false);
    detailsView->setUniformRowHeights(true);
    detailsView->setIconSize(QSize(16, 16));
    detailsView->setAllColumnsShowFocus(true);
    detailsView->setModel(model);
    detailsView->setSelectionModel(listView->selectionModel());
    detailsView->header()->setStretchLastSection(false);
    // The column widths in pixels; the date column is widened to its text where the font
    // needs more than 90 pixels for it.
    const QFontMetrics fm(detailsView->font());
    const int dateWidth = std::max(90, fm.horizontalAdvance(QStringLiteral("00/00/00 00.00")) + 16);
    const int widths[] = {250, 80, 170, dateWidth};
    for (int c = 0; c < 4; ++c)
        detailsView->header()->resizeSection(c, widths[c]);
    detailsView->hide();

    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(listView), static_cast<QAbstractItemView *>(detailsView)}) {
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setMouseTracking(true);
        v->viewport()->setMouseTracking(true);
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        v->installEventFilter(q);
        v->viewport()->installEventFilter(q);
        QObject::connect(v, &QAbstractItemView::doubleClicked, q, [this](const QModelIndex &i) {
            if (i.isValid())
                openItem(selected);
        });
        QObject::connect(v, &QWidget::customContextMenuRequested, q, [this, v](const QPoint &pos) {
            contextMenu(pos, v);
        });
    }
    QObject::connect(listView->selectionModel(), &QItemSelectionModel::currentChanged, q,
                     [this](const QModelIndex &current) {
                         if (current.isValid())
                             itemSelected(current.row());
                     });

    fileNameBox = new QLineEdit(q);
    fileNameBox->setObjectName(QStringLiteral("fileNameBox"));
    fileNameBox->installEventFilter(q);
    // Text that arrives other than by typing (a paste) is filtered as typing would be.
    QObject::connect(fileNameBox, &QLineEdit::textEdited, q, [this](const QString &text) {
        QString kept;
        for (QChar c : text)
            if (!isRefusedNameChar(c))
                kept += c;
        if (kept != text) {
            const int pos = fileNameBox->cursorPosition() - int(text.size() - kept.size());
            fileNameBox->setText(kept);
            fileNameBox->setCursorPosition(std::max(0, pos));
            beep();
        }
    });

    fileTypeBox = new QComboBox(q);
    fileTypeBox->setObjectName(QStringLiteral("fileTypeBox"));
    QObject::connect(fileTypeBox, &QComboBox::activated, q, [this](int k) { selectType(k); });

    menu = new QMenu(q);
    menu->setObjectName(QStringLiteral("jobMenu"));
    const QStringList texts = menuTexts(langOffset);
    const char *names[] = {"deleteAction", "copyAction", "pasteAction"};
    for (int i = 0; i < 3; ++i) {
        QAction *a = menu->addAction(texts.at(i));
        a->setObjectName(QString::fromLatin1(names[i]));
    }
    QObject::connect(menu->actions().at(0), &QAction::triggered, q, [this] { q->deleteSelected(); });
    QObject::connect(menu->actions().at(1), &QAction::triggered, q, [this] { q->copySelected(); });
    QObject::connect(menu->actions().at(2), &QAction::triggered, q, [this] { q->paste(); });

    loadTexts();
    fileTypeBox->addItem(jobText(langOffset, TxtAllFiles));
    fileTypeBox->setCurrentIndex(0);
}

void LxGestLavPrivate::loadTexts()
{
    const std::pair<QLabel *, int> labels[] = {{searchInLabel, TxtSearchIn}, {pathLabel, TxtPath},
                                               {fileNameLabel, TxtFileName}, {fileTypeLabel, TxtFileType}};
    for (const auto &[l, id] : labels) {
        const QString t = jobText(langOffset, id);
        if (!t.isEmpty())
            l->setText(t);
    }
    model->setHeaders({jobText(langOffset, TxtColumnName), jobText(langOffset, TxtColumnSize),
                       jobText(langOffset, TxtColumnType), jobText(langOffset, TxtColumnModified)});
    const QStringList texts = menuTexts(langOffset);
    const QList<QAction *> actions = menu->actions();
    for (int i = 0; i < 3 && i < actions.size(); ++i)
        actions.at(i)->setText(texts.at(i));
}

void LxGestLavPrivate::layout()
{
    const QSizeF base = baseUnits(q->font());
    const int dw = q->width() - duX(base, panelWidthDu);
    const int dh = q->height() - duY(base, panelHeightDu);
    const auto rect = [&](int x, int y, int w, int h) {
        return QRect(duX(base, x), duY(base, y), duX(base, w), duY(base, h));
    };
    const int comboHeight = std::max(driveBox->sizeHint().height(), duY(base, 13));
    searchInLabel->setGeometry(rect(0, 2, 33, 8).adjusted(0, 0, 0, 2));
    driveBox->setGeometry(duX(base, 37), 0, std::max(20, duX(base, 184) + dw), comboHeight);
    // The three buttons: squares as high as the drive box, right of it.
    const int right = driveBox->geometry().right();
    const int gap = duX(base, 5);
    upButton->setGeometry(right + gap, 0, comboHeight, comboHeight);
    listButton->setGeometry(upButton->geometry().right() + gap, 0, comboHeight, comboHeight);
    detailsButton->setGeometry(listButton->geometry().right() + 1, 0, comboHeight, comboHeight);

    const int pathTop = std::max(duY(base, 20), comboHeight + 4);
    pathLabel->setGeometry(0, pathTop, duX(base, 33), duY(base, 10));
    pathDisplay->setGeometry(duX(base, 37), pathTop, std::max(20, duX(base, 238) + dw), duY(base, 10));
    const int listTop = pathTop + duY(base, 12);
    const QRect list(0, listTop, std::max(40, duX(base, 275) + dw),
                     std::max(20, duY(base, 112) - listTop + dh));
    listView->setGeometry(list);
    detailsView->setGeometry(list);

    const int boxHeight = std::max(fileNameBox->sizeHint().height(), duY(base, 14));
    const int nameTop = list.bottom() + 1 + duY(base, 3);
    fileNameLabel->setGeometry(duX(base, 1), nameTop + (boxHeight - duY(base, 8)) / 2, duX(base, 35), duY(base, 8));
    fileNameBox->setGeometry(duX(base, 37), nameTop, std::max(20, duX(base, 238) + dw), boxHeight);
    const int typeTop = nameTop + boxHeight + duY(base, 3);
    const int typeHeight = fileTypeBox->sizeHint().height();
    fileTypeLabel->setGeometry(duX(base, 1), typeTop + (typeHeight - duY(base, 8)) / 2, duX(base, 35), duY(base, 8));
    fileTypeBox->setGeometry(duX(base, 37), typeTop, std::max(20, duX(base, 238) + dw), typeHeight);
}

ListOptions LxGestLavPrivate::options() const
{
    ListOptions o;
    o.extensions = extensions;
    o.descriptions = descriptions;
    o.typeFilter = typeFilter;
    o.onlyType = onlyType;
    o.folderMode = folderMode;
    o.directoriesFirst = directoriesFirst;
    o.details = details;
    return o;
}

QAbstractItemView *LxGestLavPrivate::view() const
{
    return details ? static_cast<QAbstractItemView *>(detailsView) : listView;
}

bool LxGestLavPrivate::isJob(int row) const
{
    return row >= 0 && row < model->items().size() && model->items().at(row).job;
}

QString LxGestLavPrivate::nameOf(int row) const
{
    return row >= 0 && row < model->items().size() ? model->items().at(row).name : QString();
}

bool LxGestLavPrivate::listFolder(const QString &path)
{
    Listing l = LxJobsLib::listFolder(path, options());
    if (!l.ok)
        return false;
    selected = -1;
    hovered = -1;
    folder = l.folder;
    model->setItems(std::move(l.items));
    // The folder was listed: show it, empty the name box, report that nothing is chosen.
    pathDisplay->setText(folder);
    fileNameBox->clear();
    Q_EMIT q->FileClick(QString(), QString());
    return true;
}

bool LxGestLavPrivate::setStartFolder(const QString &path, bool fallBack)
{
    const QString before = folder.isEmpty() ? normalizeFolder(QDir::homePath()) : folder;
    if (path.isEmpty())
        return listFolder(before);
    const QString p = normalizeFolder(path);
    bool ok = false;
    const int drive = p.isEmpty() ? -1 : driveOf(driveList, p);
    if (drive >= 0) {
        settingDrive = true;
        driveBox->setCurrentIndex(drive);
        settingDrive = false;
        ok = listFolder(p);
    }
    if (!ok && fallBack)
        setStartFolder(before, false);
    return ok;
}

void LxGestLavPrivate::driveChosen(int index)
{
    if (settingDrive || index < 0 || index >= driveList.size())
        return;
    const QString before = folder;
    if (listFolder(driveList.at(index).root))
        return;
    lx::host::MessageRequest r;
    r.text = jobText(langOffset, TxtDriveNotReady);
    r.title = jobText(langOffset, TxtWarning);
    r.icon = lx::host::Icon::Exclamation;
    lx::host::showMessage(r);
    setStartFolder(before, true);
}

void LxGestLavPrivate::goUp()
{
    if (!folder.isEmpty())
        setStartFolder(parentFolder(folder), false);
}

void LxGestLavPrivate::openItem(int row)
{
    if (row < 0 || row >= model->items().size())
        return;
    const JobItem &it = model->items().at(row);
    if (it.job) {
        Q_EMIT q->FileDblClick(it.name, folder + it.name);
        return;
    }
    if (it.folder)
        listFolder(folder + it.name);
}

void LxGestLavPrivate::selectType(int k)
{
    const int n = fileTypeBox->count();
    Q_EMIT q->FileTypeChanged(k);
    typeFilter = k == n - 1 ? -1 : k;
    onlyType = k != n - 1;
    if (!folder.isEmpty())
        listFolder(folder);
}

void LxGestLavPrivate::showDetails(bool on)
{
    details = on;
    listButton->setChecked(!on);
    detailsButton->setChecked(on);
    listView->setVisible(panelShown && !on);
    detailsView->setVisible(panelShown && on);
    if (!folder.isEmpty())
        listFolder(folder);
}

void LxGestLavPrivate::itemSelected(int row)
{
    selected = row;
    const QString name = nameOf(row);
    if (isJob(row)) {
        fileNameBox->setText(name);
        Q_EMIT q->FileClick(name, folder + name);
        return;
    }
    if (saveMode && !model->items().at(row).folder) {
        fileNameBox->setText(name);
        Q_EMIT q->FileClick(name, folder + name);
        return;
    }
    fileNameBox->clear();
    Q_EMIT q->FileClick(QString(), QString());
}

void LxGestLavPrivate::hover(const QPoint &pos, QAbstractItemView *v)
{
    const QModelIndex i = v->indexAt(pos);
    hovered = i.isValid() && isJob(i.row()) ? i.row() : -1;
    if (hovered >= 0)
        Q_EMIT q->FileMove(nameOf(hovered), folder + nameOf(hovered));
    else
        Q_EMIT q->FileMove(QString(), QString());
}

void LxGestLavPrivate::contextMenu(const QPoint &pos, QAbstractItemView *v)
{
    if (!popupEnabled)
        return;
    const QList<QAction *> actions = menu->actions();
    const QModelIndex i = v->indexAt(pos);
    if (i.isValid()) {
        v->setCurrentIndex(i);
        if (!isJob(selected))
            return;
        actions.at(0)->setVisible(true);
        actions.at(1)->setVisible(true);
        actions.at(2)->setVisible(true);
        actions.at(2)->setEnabled(!copySource.isEmpty());
    } else {
        if (copySource.isEmpty())
            return;
        actions.at(0)->setVisible(false);
        actions.at(1)->setVisible(false);
        actions.at(2)->setVisible(true);
        actions.at(2)->setEnabled(true);
    }
    menu->popup(v->viewport()->mapToGlobal(pos));
}

void LxGestLavPrivate::report(int text, const QString &reason)
{
    lx::host::MessageRequest r;
    r.text = jobText(langOffset, text) + (reason.isEmpty() ? QString() : u'\n' + reason);
    r.title = jobText(langOffset, TxtWarning);
    r.icon = lx::host::Icon::Critical;
    lx::host::showMessage(r);
}

void LxGestLavPrivate::applyMode()
{
    const bool user = lx::host::userMode(q);
    if (user == panelShown)
        return;
    panelShown = user;
    const QList<QWidget *> panel = {searchInLabel, driveBox, upButton, listButton, detailsButton,
                                    pathLabel, pathDisplay, fileNameLabel, fileNameBox, fileTypeLabel,
                                    fileTypeBox};
    for (QWidget *w : panel)
        w->setVisible(user);
    listView->setVisible(user && !details);
    detailsView->setVisible(user && details);
}

namespace {

// The control's own picture, 84 x 84, for where it is drawn without its panel: a folder with a
// job sheet in front of it.
QPixmap designPicture()
{
    QPixmap pm(84, 84);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x60, 0x00), 2));
    p.setBrush(QColor(0xF0, 0xC8, 0x40));
    p.drawRoundedRect(QRectF(6, 20, 72, 54), 4, 4);
    p.drawRoundedRect(QRectF(6, 12, 28, 12), 3, 3);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(30, 30, 36, 44));
    p.setPen(QPen(QColor(0x1F, 0x5F, 0xBF), 2));
    for (int y = 40; y <= 64; y += 8)
        p.drawLine(QPointF(36, y), QPointF(60, y));
    return pm;
}

} // namespace

// --- the control -----------------------------------------------------------------------------

LxGestLav::LxGestLav(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<LxGestLavPrivate>(this))
{
    d->build();
    resize(sizeHint());
    d->layout();
    if (!d->setStartFolder(QDir::homePath(), false))
        d->setStartFolder(QStringLiteral("/"), false);
    d->fileNameBox->setFocus();
}

LxGestLav::~LxGestLav() = default;

QSize LxGestLav::sizeHint() const
{
    const QSizeF base = baseUnits(font());
    return {duX(base, panelWidthDu), std::max(duY(base, panelHeightDu), 220)};
}

QString LxGestLav::WorkDescr() const { return d->lastWorkDescr; }

void LxGestLav::setWorkDescr(const QString &value)
{
    d->lastWorkDescr = value;
    d->fileTypeBox->insertItem(std::max(0, d->fileTypeBox->count() - 1), value);
}

QString LxGestLav::FileToFindExtension() const { return d->lastExtension; }

void LxGestLav::setFileToFindExtension(const QString &value)
{
    d->lastExtension = value.toLower();
    d->extensions << d->lastExtension;
}

QString LxGestLav::FileToFindDescription() const { return d->lastDescription; }

void LxGestLav::setFileToFindDescription(const QString &value)
{
    d->lastDescription = value;
    d->descriptions << value;
}

bool LxGestLav::LockParentDir() const { return d->folderMode; }
void LxGestLav::setLockParentDir(bool value) { d->folderMode = value; }
bool LxGestLav::DirectoriesFirst() const { return d->directoriesFirst; }
void LxGestLav::setDirectoriesFirst(bool value) { d->directoriesFirst = value; }
qint16 LxGestLav::ShowType() const { return d->details ? 1 : 3; }
void LxGestLav::setShowType(qint16 value) { d->showDetails(value != 0); }
bool LxGestLav::SaveMode() const { return d->saveMode; }
void LxGestLav::setSaveMode(bool value) { d->saveMode = value; }
QString LxGestLav::FileName() const { return d->fileNameBox->text(); }
void LxGestLav::setFileName(const QString &value) { d->fileNameBox->setText(value); }

QString LxGestLav::FilePath() const
{
    ChoiceInput in;
    in.folder = d->folder;
    in.name = d->fileNameBox->text();
    in.saveMode = d->saveMode;
    in.checkExtension = d->checkExtension;
    in.checkOnExit = d->checkOnExit;
    in.folderMode = d->folderMode;
    in.typeFilter = d->typeFilter;
    in.extensions = d->extensions;
    in.langOffset = d->langOffset;
    return chosenPath(in);
}

void LxGestLav::setFilePath(const QString &value) { Q_UNUSED(value); }

qint32 LxGestLav::LangOffset() const { return d->langOffset; }

void LxGestLav::setLangOffset(qint32 value)
{
    d->langOffset = value;
    d->loadTexts();
    d->fileTypeBox->clear();
    d->fileTypeBox->addItem(jobText(value, TxtAllFiles));
    d->fileTypeBox->setCurrentIndex(0);
    if (d->details && !d->folder.isEmpty())
        d->listFolder(d->folder);
}

bool LxGestLav::ShowPopupMenu() const { return d->popupEnabled; }
void LxGestLav::setShowPopupMenu(bool value) { d->popupEnabled = value; }

void LxGestLav::AddIcon(const QIcon &Icon)
{
    d->pictures << Icon;
    d->model->setPictures(d->pictures);
}

void LxGestLav::SetFilesTypeToShow(qint16 Type)
{
    const int k = Type >= 0 && Type < d->fileTypeBox->count() ? Type : -1;
    d->fileTypeBox->setCurrentIndex(k);
    d->selectType(k);
}

bool LxGestLav::SetStartDirectory(const QString &StartDir)
{
    return d->setStartFolder(StartDir, true);
}

void LxGestLav::CheckFileExtension(bool Check) { d->checkExtension = Check; }
void LxGestLav::CheckFileOnExit(bool Check) { d->checkOnExit = Check; }
void LxGestLav::SetFileNameFocus() { d->fileNameBox->setFocus(); }

QString LxGestLav::currentFolder() const { return d->folder; }
QList<JobItem> LxGestLav::items() const { return d->model->items(); }
int LxGestLav::selectedItem() const { return d->selected; }

void LxGestLav::selectItem(int index)
{
    if (index < 0 || index >= d->model->items().size())
        return;
    d->view()->setCurrentIndex(d->model->index(index, 0));
}

QString LxGestLav::copySource() const { return d->copySource; }

bool LxGestLav::copySelected()
{
    if (!d->isJob(d->selected))
        return false;
    d->copySource = d->folder + d->nameOf(d->selected);
    return true;
}

bool LxGestLav::paste()
{
    if (d->copySource.isEmpty() || d->folder.isEmpty())
        return false;
    const JobFileResult r = pasteJob(d->copySource, d->folder, d->langOffset);
    if (r.outcome == JobFileResult::Nothing)
        return false;
    if (r.outcome == JobFileResult::Failed) {
        d->report(TxtCopyFailed, r.reason);
        return false;
    }
    d->listFolder(d->folder);
    return true;
}

bool LxGestLav::deleteSelected()
{
    if (!d->isJob(d->selected))
        return false;
    lx::host::MessageRequest question;
    question.text = jobText(d->langOffset, TxtDeleteQuestion);
    question.title = jobText(d->langOffset, TxtDeleteCaption);
    question.buttons = lx::host::Buttons::YesNo;
    question.icon = lx::host::Icon::Question;
    if (lx::host::showMessage(question) != lx::host::Answer::Yes)
        return false;
    const JobFileResult r = deleteJob(d->folder + d->nameOf(d->selected));
    if (r.outcome == JobFileResult::Failed) {
        d->report(TxtDeleteFailed, r.reason);
        d->listFolder(d->folder);
        return false;
    }
    d->listFolder(d->folder);
    return r.outcome == JobFileResult::Done;
}

void LxGestLav::paintEvent(QPaintEvent *event)
{
    // The host's mode is read when the control paints: a change shows from the next paint on.
    const bool wasShown = d->panelShown;
    d->applyMode();
    if (wasShown != d->panelShown)
        update();
    if (d->panelShown) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x00, 0x80));   // 0x800080, the pictures' transparent colour
    const QPixmap pm = designPicture();
    p.drawPixmap((width() - pm.width()) / 2, (height() - pm.height()) / 2, pm);
}

void LxGestLav::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->layout();
}

bool LxGestLav::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->fileNameBox && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            const QString name = d->nameOf(d->selected);
            Q_EMIT ReturnClick(name, d->folder + name);
            return true;
        }
        if (k->key() == Qt::Key_Backspace)
            return false;
        const QString t = k->text();
        for (QChar c : t) {
            if (isRefusedNameChar(c)) {
                beep();
                return true;
            }
        }
        return false;
    }
    const bool isView = watched == d->listView || watched == d->detailsView;
    const bool isViewport = watched == d->listView->viewport() || watched == d->detailsView->viewport();
    if (isViewport && event->type() == QEvent::MouseMove) {
        auto *v = watched == d->listView->viewport() ? static_cast<QAbstractItemView *>(d->listView)
                                                      : d->detailsView;
        d->hover(static_cast<QMouseEvent *>(event)->position().toPoint(), v);
        return false;
    }
    if (isView && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            d->openItem(d->selected);
            return true;
        }
        if (k->key() == Qt::Key_Backspace) {
            d->goUp();
            return true;
        }
        if (d->popupEnabled && k->modifiers() == Qt::ControlModifier && k->key() == Qt::Key_C) {
            copySelected();
            return true;
        }
        if (d->popupEnabled && k->modifiers() == Qt::ControlModifier && k->key() == Qt::Key_V) {
            paste();
            return true;
        }
        if (k->key() == Qt::Key_Delete)
            return true;
    }
    if (isView && event->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Delete && !k->isAutoRepeat()) {
            deleteSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace LxJobsLib
