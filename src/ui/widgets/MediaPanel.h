#pragma once
// The media page of the place and source managers: the thumbnails of a
// record's "OBJE" entries with the add, remove and move buttons, and the
// detail group with the title (and, for sources, the category) and the
// buttons that open the medium or its folder.  Files come from the open
// dialog, a picture in the clipboard or a drop on the list; they are
// attached with the core's copy rules.  The window that owns the panel
// says which record it shows, makes one when a medium needs it, and shows
// pictures in its preview.

#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <functional>

class QComboBox;
class QEvent;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace wzk {

class TMyData;
struct FileDialogRequest;

// The objectNames and hints of the panel's controls.
struct TMediaPanelNames {
    const char* List = nullptr;
    const char* Add = nullptr;
    const char* AddHint = nullptr;
    const char* Del = nullptr;
    const char* DelHint = nullptr;
    const char* Up = nullptr;
    const char* UpHint = nullptr;
    const char* Down = nullptr;
    const char* DownHint = nullptr;
    const char* Group = nullptr;
    const char* TitleLabel = nullptr;
    const char* Title = nullptr;
    const char* Open = nullptr;
    const char* OpenHint = nullptr;
    const char* OpenPath = nullptr;
    const char* OpenPathHint = nullptr;
};

enum class TMediaChange { Added, Moved, Removed, Titled };

class TMediaPanel : public QWidget {
    Q_OBJECT
public:
    explicit TMediaPanel(const TMediaPanelNames& names, QWidget* parent = nullptr);

    // The record whose media are shown (null: none yet).
    std::function<TMyData*()> Owner;
    // The record to attach to, made when there is none; null refuses.
    std::function<TMyData*()> EnsureOwner;
    // Shows a picture file (the owner's preview window).
    std::function<void(const QString& path)> Preview;
    // Opens a web address or a file that is no picture (the checked opener).
    std::function<bool(const QString& address)> OpenAddress;
    // Shows a medium's file selected in its folder (the desktop's file
    // manager by default).
    std::function<bool(const QString& path)> OpenFolder;
    // After a change of the media, for the owner's marks and tab pictures.
    std::function<void(TMediaChange)> Changed;
    // After entry index of the owner was attached (before its item shows).
    std::function<void(TMyData* owner, int index)> Attached;
    // Removing an entry that holds nothing leaves the data unmodified.
    bool EmptyRemovalUnmodified = false;

    // A category box in the detail group, before the open buttons; the
    // panel shows and stores the entry's category through it.
    void SetCategoryBox(QComboBox* box);

    QListWidget* List() const { return list_; }
    int EditIndex() const { return editIndex_; }
    // The resolved path of entry index; a web address as it is stored.
    QString Path(int index) const;

    // Rebuilds the list for the owner; the first entry selected.
    void Fill();
    void ShowDetails();
    // Writes an edited title (and category) into the entry being edited.
    void StoreEdits();
    bool IsModified() const;
    void UpdateButtons();

    // The add button: a picture from the clipboard, else the open dialog.
    void AddClick();
    // Attaches existing files (missing ones are reported); title, when
    // given, becomes the first new entry's title.  The last one selected.
    void AddFiles(const QStringList& paths, const QString& title = {});
    void Move(int step);  // -1 to the front, +1 to the back
    void DelClick();
    void OpenClick();
    void OpenPathClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddItem(int index);
    void SelectionChanged();
    void Notify(TMediaChange change);

    QListWidget* list_ = nullptr;
    QToolButton *add_ = nullptr, *del_ = nullptr, *up_ = nullptr, *down_ = nullptr, *open_ = nullptr,
                *openPath_ = nullptr;
    QGroupBox* group_ = nullptr;
    QLineEdit* title_ = nullptr;
    QComboBox* category_ = nullptr;
    int editIndex_ = -1;
    QString folder_;  // where the open dialog starts next
};

// A tool button of the managers: a themed icon, else the style's.
QToolButton* NewManagerTool(const char* name, const char* hint, const char* icon, QStyle::StandardPixmap fallback);
// The file types of every media open dialog, "caption|masks" each; the
// sixth is every picture file.
QStringList MediaFileFilters();
// The open dialog "Datei hinzufügen" for media files (several at once),
// started in folder (the configured picture folder when it is empty or
// gone); folder becomes the first chosen file's.  Empty when cancelled.
QStringList ChooseMediaFilesIn(QString& folder);

}  // namespace wzk
