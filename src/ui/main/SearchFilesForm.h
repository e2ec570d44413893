#pragma once
// The family-file search window: walks the start folders and the mounted
// local file systems on a worker thread and lists the family, GEDCOM and
// backup files found with their date, size, person count, kind and folder;
// the chosen one is opened by the caller.

#include <QAbstractTableModel>
#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace wzk {

// The rows of the file list.  Columns: file name, date/time, size, persons,
// kind, folder; the columns 1 to 3 keep a number beside their text (the
// time, the size in bytes, the count) that the sorting compares.
class TFoundFilesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        QString Texts[6];
        qint64 Numbers[6] = {};
    };
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    void Append(Row row);
    void Clear();
    const Row& At(int row) const { return m_rows[size_t(row)]; }
    // Column 0 by name, ignoring case; the others by their numbers when
    // either row has one, else by their texts ignoring case.
    static int Compare(const Row& a, const Row& b, int column);
    void SortBy(int column, bool descending);

private:
    std::vector<Row> m_rows;
    QString m_captions[6] = {QStringLiteral("Dateiname"), QStringLiteral("Datum/Zeit"), QStringLiteral("Größe"),
                             QStringLiteral("Personen"), QStringLiteral("Dateityp"), QStringLiteral("Verzeichnis")};
};

class TSearchFilesForm : public QDialog {
    Q_OBJECT
public:
    explicit TSearchFilesForm(QWidget* parent = nullptr);
    ~TSearchFilesForm() override;

    // The start folders, made by BuildSearchRoots on the first search and
    // kept for the rest of the run (tests set their own before).
    static QStringList SearchRoots;
    static void BuildSearchRoots();

    QString ChosenFile;
    int SortColumn = 0;
    bool SortDescending = false;

    void StartClick();
    // Back to idle; a running worker is told to stop and forgotten.
    void StopClick();
    // Waits for the walks told to stop to end; what they sent is then
    // among the posted events.
    static void JoinStoppedWorkers();
    void OpenFileClick();
    void OpenDirClick();
    void FileListDblClick();
    void FileListColumnClick(int column);

    bool Searching() const;
    QTreeView* FileList() const { return m_list; }
    TFoundFilesModel* Files() const { return m_model; }

signals:
    // The walk ended (or was stopped) and the window is idle again.
    void Finished();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    struct Worker;
    static std::vector<std::shared_ptr<Worker>>& FinishingWorkers();
    void SetIdle();
    void StopWorker();
    void AddFoundFile(quint64 generation, const QString& folder, const QString& name, const QDateTime& modified,
                      qint64 size, qint64 persons, bool native);
    void KindClicked();
    void ShowSortIndicator();
    int SelectedRow() const;

    QCheckBox *m_wzk = nullptr, *m_ged = nullptr, *m_bak = nullptr;
    QTreeView* m_list = nullptr;
    TFoundFilesModel* m_model = nullptr;
    QLabel *m_fileCount = nullptr, *m_lastFile = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton *m_start = nullptr, *m_stop = nullptr, *m_openFile = nullptr, *m_openDir = nullptr, *m_close = nullptr;
    std::shared_ptr<Worker> m_worker;
    quint64 m_generation = 0;
    bool m_sorted = false;
    int m_helpContext = 4150;
};

// The date (the program's date pattern) and short time (the interface
// language's) of a found file's last change.
QString FoundFileTimeText(const QDateTime& modified);

}  // namespace wzk
