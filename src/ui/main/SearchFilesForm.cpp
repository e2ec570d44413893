/*
 * Searches folders and drives for family files on a background thread and lists them while the
 * walk goes on. StartClick creates a Worker whose thread examines each file and queues the result
 * to the main thread, where AddFoundFile appends it to TFoundFilesModel. Each walk carries a
 * number taken from m_generation; starting and stopping raise it, so late results of an earlier
 * walk are dropped. Stopping only sets a flag, and the Worker then waits in FinishingWorkers()
 * until its thread is joined. Opening a file leaves its path in ChosenFile, which done() clears
 * when the window ends any other way.
 */
#include "ui/main/SearchFilesForm.h"
#include "services/UiLocale.h"

#include "base/TextCompare.h"
#include "fileio/FamilyFileCount.h"
#include "platform/Desktop.h"
#include "platform/Drives.h"
#include "platform/FamilyFileSearch.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace wzk {

// ---- the rows ----------------------------------------------------------------------------------

int TFoundFilesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

// A flat table has no cells below a cell, so a valid parent gives 0. The 6 is also the bound in
// headerData, setHeaderData and SortBy; change them together.
int TFoundFilesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 6; }

QVariant TFoundFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_rows[size_t(index.row())].Texts[index.column()];
    // Size and person count are numbers and line up on the right.
    if (role == Qt::TextAlignmentRole && (index.column() == 2 || index.column() == 3))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TFoundFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
        return m_captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The base class stores no captions, so they are kept in m_captions; the signal makes the header
// show the new text.
bool TFoundFilesModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 6)
        return false;
    m_captions[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void TFoundFilesModel::Append(Row row)
{
    const int n = int(m_rows.size());
    // The view must be told the new index before the row exists: with 3 rows the new one is
    // announced as 3 to 3.
    beginInsertRows({}, n, n);
    m_rows.push_back(std::move(row));
    endInsertRows();
}

void TFoundFilesModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int TFoundFilesModel::Compare(const Row& a, const Row& b, int column)
{
    // Columns with a number compare by it: 9216 and 12288 bytes are in the right order, while
    // their texts "9 kB" and "12 kB" would be reversed. Kind and folder, for which AddFoundFile
    // sets no number, fall through to the text, as does the name in column 0.
    if (column > 0 && (a.Numbers[column] != 0 || b.Numbers[column] != 0))
        return a.Numbers[column] > b.Numbers[column] ? 1 : a.Numbers[column] < b.Numbers[column] ? -1 : 0;
    return CompareAsciiNoCase(a.Texts[column], b.Texts[column]);
}

void TFoundFilesModel::SortBy(int column, bool descending)
{
    if (column < 0 || column >= 6)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Stable, so rows that are equal in this column keep their earlier order: sorting by name and
    // then by kind leaves the names ordered within each kind.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) {
        const int c = Compare(a, b, column);
        // Descending tests c > 0 and does not negate the ascending result, because equal rows must
        // give false both ways for std::stable_sort.
        return descending ? c > 0 : c < 0;
    });
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---- the worker --------------------------------------------------------------------------------

// One walk: the thread, its stop request, and the file kinds it looks for,
// which the check boxes change while it runs.
struct TSearchFilesForm::Worker {
    std::thread Thread;
    std::atomic_bool Stop{false};
    std::atomic_bool Wzk{true}, Ged{true}, Bak{true};
    // Set by the thread when its walk is over. StartClick joins only workers that have it set, so
    // that join has almost nothing left to wait for.
    std::atomic_bool Ended{false};
};

namespace {

QString GroupedNumber(qint64 n)
{
    QLocale locale = UiLocale();
    // Clearing this option forces the separators even where the locale was set to leave them out,
    // so 12345 reads 12.345 in German.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(qlonglong(n));
}

// The size in kilobytes, rounded to the nearest whole one.
QString KiloBytes(qint64 size) { return GroupedNumber((size + 512) / 1024) + QStringLiteral(" kB"); }

}  // namespace

QString FoundFileTimeText(const QDateTime& modified)
{
    // Date and time in one locale, the interface language's, so a German
    // date never stands beside a 12-hour time; the year with all its digits.
    const QLocale locale = UiLocale();
    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // Turns "dd.MM.yy" into "dd.MM.yyyy". A pattern that already has four letters must be left
    // alone, since replacing each "yy" in it would give eight.
    if (!pattern.contains(QLatin1String("yyyy")))
        pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(modified.date(), pattern) + u' ' + locale.toString(modified.time(), QLocale::ShortFormat);
}

// Workers told to stop finish on their own; they are joined before the
// next one starts and at the end of the window, never by a stop request.
std::vector<std::shared_ptr<TSearchFilesForm::Worker>>& TSearchFilesForm::FinishingWorkers()
{
    // A stopped Worker is owned from here while its thread still uses it through a bare pointer.
    static std::vector<std::shared_ptr<Worker>> workers;
    return workers;
}

QStringList TSearchFilesForm::SearchRoots;

void TSearchFilesForm::BuildSearchRoots()
{
    // The list is static and filled once; later searches reuse it.
    if (!SearchRoots.isEmpty())
        return;
    const QString families = Options().Familien;
    if (!families.isEmpty())
        SearchRoots << families;
    SearchRoots << GetDocumentsFolder();
    const QString program = GetProgramFolder();
    SearchRoots << program;
    if (QFileInfo(program + QStringLiteral("/Data")).isDir())
        SearchRoots << program + QStringLiteral("/Data");
    // Every mounted local file system that is not a removable medium.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady() && !IsSkippedSearchFolder(root) && !Drives().IsRemovable(root))
            SearchRoots << root;
    }
    // A null QString equals any empty one, so this drops every empty entry, such as a folder that
    // could not be determined.
    SearchRoots.removeAll(QString());
}

// ---- the window --------------------------------------------------------------------------------

TSearchFilesForm::TSearchFilesForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SearchFilesForm"));
    setWindowTitle(QStringLiteral("Dateien suchen"));
    setMinimumSize(600, 300);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, m_helpContext > 0);
    setProperty("HelpContext", m_helpContext);
    const auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* kinds = named(new QGroupBox(QStringLiteral("Dateitypen")), "GroupBox1");
    auto* kindRow = new QHBoxLayout(kinds);
    m_wzk = named(new QCheckBox(QStringLiteral("Ahnendatei (*.wzk)")), "WzkFiles");
    m_ged = named(new QCheckBox(QStringLiteral("GEDCOM-Datei (*.ged)")), "GedFiles");
    m_bak = named(new QCheckBox(QStringLiteral("Sicherungsdatei (*.bak)")), "BakFiles");
    for (QCheckBox* box : {m_wzk, m_ged, m_bak}) {
        kindRow->addWidget(box);
        // clicked comes only from the user, not from setChecked, so loading the boxes from the
        // options does not write them back through KindClicked.
        connect(box, &QCheckBox::clicked, this, &TSearchFilesForm::KindClicked);
    }
    top->addWidget(kinds, 1);
    auto* startStop = new QVBoxLayout;
    m_start = named(new QPushButton(QStringLiteral("&Start")), "Start");
    m_start->setDefault(true);
    m_stop = named(new QPushButton(QStringLiteral("St&opp")), "Stop");
    startStop->addWidget(m_start);
    startStop->addWidget(m_stop);
    top->addLayout(startStop);
    layout->addLayout(top);

    m_model = new TFoundFilesModel(this);
    m_list = named(new QTreeView, "FileList");
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setTextElideMode(Qt::ElideMiddle);  // long folders keep their start and end
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setSortIndicatorShown(false);
    for (const auto& [column, width] : {std::pair{0, 150}, std::pair{1, 140}, std::pair{2, 75}, std::pair{3, 70}, std::pair{4, 170}})
        m_list->setColumnWidth(column, width);
    layout->addWidget(m_list, 1);

    auto* status = new QHBoxLayout;
    status->addWidget(named(new QLabel(QStringLiteral("Dateien:")), "FileLabel"));
    m_fileCount = named(new QLabel(QStringLiteral("0")), "_FileCount");
    status->addWidget(m_fileCount);
    m_lastFile = named(new QLabel, "_LastFile");
    m_lastFile->setMinimumWidth(100);
    status->addWidget(m_lastFile, 1);
    m_progress = named(new QProgressBar, "Progress");
    m_progress->setRange(0, 0);  // runs without an end
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(160);
    status->addWidget(m_progress);
    layout->addLayout(status);

    auto* buttons = new QHBoxLayout;
    m_openFile = named(new QPushButton(QStringLiteral("Datei öffnen")), "OpenFile");
    m_openDir = named(new QPushButton(QStringLiteral("Verzeichnis öffnen...")), "OpenDir");
    m_close = named(new QPushButton(QStringLiteral("Schließen")), "Close");
    m_close->setAutoDefault(false);
    buttons->addWidget(m_openFile);
    buttons->addWidget(m_openDir);
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_start, &QPushButton::clicked, this, &TSearchFilesForm::StartClick);
    connect(m_stop, &QPushButton::clicked, this, &TSearchFilesForm::StopClick);
    connect(m_openFile, &QPushButton::clicked, this, &TSearchFilesForm::OpenFileClick);
    connect(m_openDir, &QPushButton::clicked, this, &TSearchFilesForm::OpenDirClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTreeView::doubleClicked, this, &TSearchFilesForm::FileListDblClick);
    // This only switches the buttons on. They stay on when a new search empties the list, which is
    // why their handlers check the selection again.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (SelectedRow() >= 0) {
            m_openFile->setEnabled(true);
            m_openDir->setEnabled(true);
        }
    });
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &TSearchFilesForm::FileListColumnClick);

    ApplyFormFont(this);
    TranslateForm(this);
    resize(760, 420);
    SetIdle();
    m_wzk->setChecked(Options().SearchWzk);
    m_ged->setChecked(Options().SearchGed);
    m_bak->setChecked(Options().SearchBak);
}

TSearchFilesForm::~TSearchFilesForm()
{
    // Has to come before the join: it moves a running walk into FinishingWorkers(), where the join
    // finds it. A std::thread destroyed without being joined would end the program.
    StopWorker();
    // The window ends with the program's run: no walk outlives it.
    JoinStoppedWorkers();
}

void TSearchFilesForm::JoinStoppedWorkers()
{
    for (const std::shared_ptr<Worker>& worker : FinishingWorkers()) {
        // The thread posts its results as queued calls, which do not wait for the main thread, so
        // the two cannot block each other here.
        if (worker->Thread.joinable())
            worker->Thread.join();
    }
    FinishingWorkers().clear();
}

bool TSearchFilesForm::Searching() const { return m_worker != nullptr; }

int TSearchFilesForm::SelectedRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TSearchFilesForm::SetIdle()
{
    // An enabled start button also stands for "no walk is running"; FileListColumnClick asks it
    // before sorting.
    m_start->setEnabled(true);
    m_stop->setEnabled(false);
    m_progress->hide();
    m_lastFile->clear();
}

void TSearchFilesForm::showEvent(QShowEvent* event)
{
    // Every show starts afresh: finds, sorting and the chosen file of the last use are dropped,
    // and the boxes follow the options again.
    QDialog::showEvent(event);
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    SetIdle();
    m_model->Clear();
    m_sorted = false;
    ShowSortIndicator();
    m_fileCount->setText(GroupedNumber(0));
    const TOptions& o = Options();
    m_wzk->setChecked(o.SearchWzk);
    m_ged->setChecked(o.SearchGed);
    m_bak->setChecked(o.SearchBak);
    m_openDir->setEnabled(false);
    m_openFile->setEnabled(false);
    ChosenFile.clear();
    m_start->setFocus();
}

void TSearchFilesForm::KindClicked()
{
    TOptions& o = Options();
    o.SearchWzk = m_wzk->isChecked();
    o.SearchGed = m_ged->isChecked();
    o.SearchBak = m_bak->isChecked();
    // A running walk looks for the new kinds from the next file on.
    if (m_worker) {
        // Copied into the worker's atomics, so that its thread need not read Options() while the
        // main thread changes them.
        m_worker->Wzk = o.SearchWzk;
        m_worker->Ged = o.SearchGed;
        m_worker->Bak = o.SearchBak;
    }
}

void TSearchFilesForm::StartClick()
{
    const TOptions& o = Options();
    if (!o.SearchWzk && !o.SearchGed && !o.SearchBak) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoFileTypeSelected")), MB_OK | MB_ICONWARNING, QStringLiteral("NoFileTypeSelected"));
        return;
    }
    // The button is disabled during a walk, but a call from elsewhere must also end the old walk
    // before m_worker is replaced.
    StopWorker();
    // Workers stopped earlier have seen their stop request by now or will
    // within one directory entry.
    auto& finishing = FinishingWorkers();
    for (auto it = finishing.begin(); it != finishing.end();) {
        // Only finished threads are joined, so a walk stuck on a slow drive does not freeze the
        // window. The others stay for a later start or for JoinStoppedWorkers.
        if ((*it)->Ended) {
            (*it)->Thread.join();
            it = finishing.erase(it);
        } else {
            ++it;
        }
    }
    m_start->setEnabled(false);
    m_stop->setEnabled(true);
    m_progress->show();
    m_model->Clear();
    m_sorted = false;
    ShowSortIndicator();
    m_fileCount->setText(GroupedNumber(0));
    BuildSearchRoots();

    auto worker = std::make_shared<Worker>();
    worker->Wzk = o.SearchWzk;
    worker->Ged = o.SearchGed;
    worker->Bak = o.SearchBak;
    m_worker = worker;
    // The thread takes a copy of this number and sends it back with each result, which lets
    // AddFoundFile tell this walk from older ones.
    const quint64 generation = ++m_generation;
    // The thread itself does not look into the window. The pointer is tested in the queued calls
    // on the main thread, where the window is also destroyed, so it cannot vanish between test and
    // use.
    const QPointer<TSearchFilesForm> form(this);
    const QStringList roots = SearchRoots;
    // Finds go to the main thread through the application object, which
    // outlives every window; there the window is looked up again.
    Worker* w = worker.get();
    // The thread gets the bare pointer and not the shared_ptr: if it held the last reference, the
    // Worker and its std::thread would be destroyed from within that same thread. Until the join,
    // m_worker or FinishingWorkers() keeps the object alive.
    worker->Thread = std::thread([w, form, generation, roots] {
        FindFamilyFiles(roots, w->Stop, [&](const TFoundFamilyFile& file) {
            const TFamilyFileKinds kinds{w->Wzk, w->Ged, w->Bak};
            const TFamilyFileCount count = ExamineFamilyFile(file.Path, kinds, &w->Stop);
            // The examination is given the stop flag as well and may have broken off early, so its
            // count is not used after a stop.
            if (w->Stop)
                return;
            const QFileInfo info(file.Path);
            const QString folder = info.absolutePath(), name = info.fileName();
            const QDateTime modified = file.Modified;
            const qint64 size = file.Size;
            // Everything is captured by value, because the call runs later, when file and info no
            // longer exist.
            QMetaObject::invokeMethod(
                qApp,
                [form, generation, folder, name, modified, size, count] {
                    // A file that turns out to be no family file is sent with -1 persons: it
                    // appears in the status line as progress but gets no row. A family file with 0
                    // persons is listed.
                    if (form)
                        form->AddFoundFile(generation, folder, name, modified, size,
                                           count.Kind == TFamilyFileKind::None ? -1 : count.Persons,
                                           count.Kind == TFamilyFileKind::Native);
                },
                Qt::QueuedConnection);
        });
        w->Ended = true;
        // Queued calls from one thread to one receiver run in the order posted, so this one
        // arrives after the last find.
        QMetaObject::invokeMethod(
            qApp,
            [form, generation] {
                // If the user has stopped or restarted meanwhile, the number differs and this late
                // notice must not stop the new walk. Finished is therefore emitted only for a walk
                // that ran to its end.
                if (form && form->m_generation == generation && form->m_worker) {
                    form->StopClick();
                    emit form->Finished();
                }
            },
            Qt::QueuedConnection);
    });
}

void TSearchFilesForm::StopWorker()
{
    if (!m_worker)
        return;
    m_worker->Stop = true;
    // Handed over before m_worker is reset, so the Worker has an owner at every moment until its
    // thread is joined.
    FinishingWorkers().push_back(m_worker);
    m_worker.reset();
    ++m_generation;  // whatever it still sends is dropped
}

void TSearchFilesForm::StopClick()
{
    // Also called at the natural end of a walk and from done(). Without a worker StopWorker
    // returns at once, so the second call, when OpenFileClick goes on to accept(), changes nothing
    // more.
    SetIdle();
    StopWorker();
}

void TSearchFilesForm::AddFoundFile(quint64 generation, const QString& folder, const QString& name,
                                    const QDateTime& modified, qint64 size, qint64 persons, bool native)
{
    // Finds queued before a stop still arrive here. If walk 1 is stopped the number becomes 2, and
    // the next start makes it 3, so a find carrying 1 is dropped.
    if (generation != m_generation || !m_worker)
        return;
    const QString full = JoinPath(folder, name);
    // Adding 512 before the division rounds to the nearest kilobyte: 1535 bytes give 1, 1536 give
    // 2, and fewer than 512 give 0.
    const QString shown = full + QStringLiteral(" [") + GroupedNumber((size + 512) / 1024) + QStringLiteral(" kB]");
    // The name is shortened in the middle to fit, with 50 pixels as the least width to work with;
    // the tool tip keeps it whole.
    m_lastFile->setText(m_lastFile->fontMetrics().elidedText(shown, Qt::ElideMiddle, qMax(50, m_lastFile->width())));
    m_lastFile->setToolTip(shown);
    if (persons < 0)
        return;
    TFoundFilesModel::Row row;
    row.Texts[0] = name;
    row.Texts[1] = FoundFileTimeText(modified);
    // Compare uses this number, because date texts do not sort by time: "01.02.2021" stands before
    // "02.01.2020" as text although it is later.
    row.Numbers[1] = modified.toMSecsSinceEpoch();
    row.Texts[2] = KiloBytes(size);
    row.Numbers[2] = size;
    row.Texts[3] = GroupedNumber(persons);
    row.Numbers[3] = persons;
    row.Texts[4] = TranslateKey(native ? QStringLiteral("WzkFile") : QStringLiteral("GedcomFile"));
    row.Texts[5] = folder;
    m_model->Append(std::move(row));
    m_fileCount->setText(GroupedNumber(m_model->rowCount()));
}

void TSearchFilesForm::ShowSortIndicator()
{
    QHeaderView* header = m_list->header();
    header->setSortIndicatorShown(m_sorted);
    if (m_sorted)
        header->setSortIndicator(SortColumn, SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TSearchFilesForm::FileListColumnClick(int column)
{
    // The rows stay in the order found while the walk adds to them.
    if (!m_start->isEnabled()) {
        ShowSortIndicator();
        return;
    }
    // A second click on the same column turns the direction, and another column starts ascending:
    // size, size, persons gives ascending, descending, ascending.
    if (column == SortColumn) {
        SortDescending = !SortDescending;
    } else {
        SortColumn = column;
        SortDescending = false;
    }
    m_sorted = true;
    ShowSortIndicator();
    m_model->SortBy(SortColumn, SortDescending);
}

void TSearchFilesForm::OpenFileClick()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoFileSelected")), MB_OK | MB_ICONWARNING, QStringLiteral("NoFileSelected"));
        return;
    }
    StopClick();
    // Column 5 holds the folder and column 0 the name, as filled by AddFoundFile. The path is set
    // before accept(), which runs done() with Accepted and so keeps it.
    ChosenFile = JoinPath(m_model->At(row).Texts[5], m_model->At(row).Texts[0]);
    accept();
}

void TSearchFilesForm::FileListDblClick()
{
    // Without this check a double click with no row selected would bring up the message of
    // OpenFileClick.
    if (SelectedRow() >= 0)
        OpenFileClick();
}

void TSearchFilesForm::OpenDirClick()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoFileSelected")), MB_OK | MB_ICONWARNING, QStringLiteral("NoFileSelected"));
        return;
    }
    // The file manager shows the folder with the file selected.
    ShowFileInFolder(JoinPath(m_model->At(row).Texts[5], m_model->At(row).Texts[0]));
}

// QDialog sends accept(), reject() and the close box through here, so a running walk is told to
// stop whichever way the window ends. It is not joined, so closing does not wait for the drive.
void TSearchFilesForm::done(int result)
{
    StopClick();
    if (result != QDialog::Accepted)
        ChosenFile.clear();
    QDialog::done(result);
}

}  // namespace wzk
