#pragma once
// The thumbnail lists of the editor's media (the person's media page, the
// media of facts and citations, the details dialog): one item per media
// entry with the title as caption and the information text as tooltip; the
// pictures are decoded on worker threads and put in as they come, so a
// person with hundreds of pictures shows the list at once.  And the
// checked opening of a medium and of its folder.

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QListWidget;
class QWidget;

namespace wzk {

class TMyData;
class TPerson;

// A list view showing large icons of the thumbnail size (the design size
// at the screen's resolution), arranged freely.
void SetUpThumbList(QListWidget* view);
// The room of one item: 1.1 times the thumbnail's width and 1.33 times its
// height, truncated.
QSize ThumbnailSpacing(QSize thumbnail);
// Whether the items carry the medium's info text as tooltip (on by default).
void SetThumbnailHints(QListWidget* view, bool on);
// Appends the item of entry i of the node; the thumbnail follows.
void AddMediaThumbnail(QListWidget* view, const TMyData* node, int i);
// Fills the view with every entry of the node (none for null).
void FillMediaThumbnails(QListWidget* view, const TMyData* node);
// Items i and j exchange caption, picture and tooltip.
void SwapThumbnailItems(QListWidget* view, int i, int j);
// Medium i of the node and its item change places with j (the item j
// selected); false when nothing moved.  The view's change signals are
// blocked meanwhile.
bool MoveMediaItem(QListWidget* view, TPerson* person, TMyData* node, int i, int j);
// Removes medium i of the node (with ask after "RemoveLink") and its item;
// the item at i, else the last, is selected.  False when nothing went.
// markAlways: the person counts as changed also for an empty entry.
bool RemoveMediaItem(QListWidget* view, TPerson* person, TMyData* node, int i, bool ask, bool markAlways = false);
// The picture of the copy buttons (the desktop's "edit-copy", else the
// style's).
void SetCopyButtonIcon(QAbstractButton* button);
// Thumbnails still being decoded for the view (tests, benchmark).
int PendingThumbnails(const QListWidget* view);

// Opens a medium: web pages, mail links and files the desktop may open
// at once; a local file that could run as a program (executable, script,
// ".desktop") only after the question "OpenProgramFile".  Never a shell.
void OpenMediumChecked(const QString& path);
// A picture file in the program's preview window over the caller's window;
// anything else (documents, web and mail addresses) as OpenMediumChecked.
void OpenMediumOrPreview(QWidget* caller, const QString& path);
// Shows the medium's folder in the file manager with the file selected, or
// (selectFile false) the bare folder.
void OpenMediumFolder(const QString& path, bool selectFile = true);
// The open dialog "Datei hinzufügen" of every media add button (several
// files at once), started in the folder the last choice was made in (at
// first, and when that folder has gone, the pictures folder of the
// options); through the user-interface service.  Empty when cancelled.
QStringList ChooseMediaFiles(QWidget* parent);

// What opening does (tests put their own); the default is the above.
extern std::function<void(const QString& path)> OpenMediumHook;
extern std::function<void(const QString& path, bool selectFile)> OpenMediumFolderHook;

}  // namespace wzk
