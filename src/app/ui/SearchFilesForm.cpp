/*
 * Runs a file walk on a worker thread and fills a list from it while the window stays usable.
 * StartSearch launches the thread; hits are posted to the window's own thread, where Add turns
 * them into rows, and a last posted call emits Finished, which resets the buttons and shows the
 * count. m_stop carries the request to end to the worker, m_done the news that the walk is over.
 * StartSearch, done and the destructor first go through StopSearch, which joins the thread.
 */
#include "app/ui/SearchFilesForm.h"

#include "base/FileNames.h"
#include "platform/Desktop.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "services/Language.h"
#include "services/ui/FormSupport.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

TSearchFilesForm::TSearchFilesForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SearchFilesForm"));
    setWindowTitle(QStringLiteral("Familiendateien suchen"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("FileList"));
    m_list->setHeaderLabels({QStringLiteral("Datei"), QStringLiteral("Verzeichnis"), QStringLiteral("Größe"), QStringLiteral("Datum")});
    m_list->setRootIsDecorated(false);
    m_list->setColumnWidth(0, 200);
    m_list->setColumnWidth(1, 260);
    layout->addWidget(m_list, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("_Status"));
    layout->addWidget(m_status);
    auto* row = new QHBoxLayout;
    m_start = new QPushButton(QStringLiteral("Suchen"), this);
    m_start->setObjectName(QStringLiteral("StartButton"));
    m_stopButton = new QPushButton(QStringLiteral("Anhalten"), this);
    m_stopButton->setObjectName(QStringLiteral("StopButton"));
    m_stopButton->setEnabled(false);
    auto* openDir = new QPushButton(QStringLiteral("Verzeichnis öffnen..."), this);
    openDir->setObjectName(QStringLiteral("OpenDir"));
    row->addWidget(m_start);
    row->addWidget(m_stopButton);
    row->addWidget(openDir);
    row->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* open = buttons->addButton(QStringLiteral("Öffnen"), QDialogButtonBox::AcceptRole);
    open->setObjectName(QStringLiteral("OK"));
    buttons->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Abbruch"));
    row->addWidget(buttons);
    layout->addLayout(row);
    connect(m_start, &QPushButton::clicked, this, [this] { StartSearch(); });
    connect(m_stopButton, &QPushButton::clicked, this, &TSearchFilesForm::StopSearch);
    connect(openDir, &QPushButton::clicked, this, &TSearchFilesForm::OpenDirClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    // Calls posted to one receiver arrive in order, so the rows posted before Finished are in the
    // list when the count is taken.
    connect(this, &TSearchFilesForm::Finished, this, [this] {
        m_start->setEnabled(true);
        m_stopButton->setEnabled(false);
        m_status->setText(FormatIntGrouped(m_list->topLevelItemCount()));
    });
    TranslateForm(this);
    resize(720, 420);
}

// The worker uses this object, and destroying a std::thread that is still joinable ends the
// program.
TSearchFilesForm::~TSearchFilesForm() { StopSearch(); }

void TSearchFilesForm::StartSearch(const QStringList& folders)
{
    // Assigning to a joinable std::thread would also end the program, and m_stop must not be
    // cleared while an older worker still reads it.
    StopSearch();
    m_list->setHeaderLabels({TranslateKey(QStringLiteral("FileSearchColumnFile")), TranslateKey(QStringLiteral("FileSearchColumnFolder")),
                             TranslateKey(QStringLiteral("FileSearchColumnSize")), TranslateKey(QStringLiteral("FileSearchColumnDate"))});
    m_list->clear();
    QStringList starts = folders;
    if (starts.isEmpty()) {
        starts << QDir::homePath();
        for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
            if (v.isValid() && v.isReady() && !IsSkippedSearchFolder(v.rootPath()))
                starts << v.rootPath();
        }
    }
    // Both flags are set before the thread starts; otherwise the new worker could see the old stop
    // request.
    m_stop = false;
    m_done = false;
    m_start->setEnabled(false);
    m_stopButton->setEnabled(true);
    // The folders and each hit are captured by value because they are used after the scope that
    // made them has ended.
    m_worker = std::thread([this, starts] {
        FindFamilyFiles(starts, m_stop, [this](const TFoundFamilyFile& f) {
            QMetaObject::invokeMethod(this, [this, f] { Add(f); }, Qt::QueuedConnection);
        });
        // Set before Finished is posted, so a slot of that signal already sees Searching() return
        // false.
        m_done = true;
        QMetaObject::invokeMethod(this, [this] { emit Finished(); }, Qt::QueuedConnection);
    });
}

void TSearchFilesForm::StopSearch()
{
    // The caller blocks until the walk reacts to m_stop. The worker queues its calls without
    // waiting for them, so the join cannot deadlock with the window's thread.
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

void TSearchFilesForm::Add(const TFoundFamilyFile& file)
{
    const QFileInfo info(file.Path);
    auto* item = new QTreeWidgetItem({info.fileName(), info.absolutePath(), QLocale().toString(file.Size),
                                      QLocale().toString(file.Modified, QLocale::ShortFormat)});
    // The full path travels with the row, so OpenDirClick and done need not rebuild it from the
    // columns.
    item->setData(0, Qt::UserRole, file.Path);
    m_list->addTopLevelItem(item);
}

void TSearchFilesForm::OpenDirClick()
{
    const QTreeWidgetItem* item = m_list->currentItem();
    if (!item) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoFileSelected")), MB_OK | MB_ICONWARNING, QStringLiteral("NoFileSelected"));
        return;
    }
    // The file manager shows the folder with the file selected.
    ShowFileInFolder(item->data(0, Qt::UserRole).toString());
}

void TSearchFilesForm::done(int result)
{
    StopSearch();
    QTreeWidgetItem* item = m_list->currentItem();
    // Stays empty after a cancel, and also after accepting with no current row.
    ChosenFile = result == QDialog::Accepted && item ? item->data(0, Qt::UserRole).toString() : QString();
    QDialog::done(result);
}

}  // namespace wzk
