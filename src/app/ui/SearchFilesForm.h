#pragma once
// The family-file search window: walks the home folder and the mounted local
// file systems on a worker thread and lists the family files found; the
// chosen one is opened by the caller.

#include "platform/FamilyFileSearch.h"

#include <QDialog>

#include <atomic>
#include <thread>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace wzk {

class TSearchFilesForm : public QDialog {
    Q_OBJECT
public:
    explicit TSearchFilesForm(QWidget* parent = nullptr);
    ~TSearchFilesForm() override;

    // Starts the walk over the folders (by default home and the local mounts).
    void StartSearch(const QStringList& folders = {});
    // Asks the worker to stop and waits for it.
    void StopSearch();
    bool Searching() const { return m_worker.joinable() && !m_done; }
    QTreeWidget* List() const { return m_list; }
    QString ChosenFile;
    // "Verzeichnis öffnen": the selected file's folder in the file manager.
    void OpenDirClick();

signals:
    void Finished();

private:
    void Add(const TFoundFamilyFile& file);
    void done(int result) override;

    QTreeWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stopButton = nullptr;
    std::thread m_worker;
    std::atomic_bool m_stop{false};
    std::atomic_bool m_done{true};
};

}  // namespace wzk
