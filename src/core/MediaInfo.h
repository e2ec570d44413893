#pragma once
// What the program proposes for a media file being attached, and what it
// shows about one: a title and a recording date from the file's own
// metadata (picture description or title, audio artist/title/album/year),
// else from its name and date; the information text of a media entry; the
// small preview of a file.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// core/MediaInfo.h: proposed titles and dates, the information text, the
// preview image (ui/editor/MediaWidgets.h shows it and asks the title of a
// pasted picture). core/MediaAttach.h: AddMediaFiles,
// PastePictureFromClipboard; the main window fills MediaAttachHooks (File >
// Save, person editor visible; InstallMediaAttachDialogs() the title dialog).

namespace wzk {

class TMyData;

// A JPEG (".jpg"/".jpeg") or TIFF (".tif"/".tiff") whose content starts
// with its signature: only such files are read for picture metadata.
bool IsExifPicture(const QString& path);

// The text matches one of the file masks ("*", "?", "[abc]", "[a-z]",
// "[!abc]"; ASCII letters without regard to case).  An empty list matches
// nothing.
bool MatchesAnyMask(const QStringList& masks, const QString& text);

// The proposed title of a media file (possibly empty).  Picture
// descriptions matching one of the masks (Settings.ini, section
// IgnoreExifDescription; Options().IgnoreExifDescriptions) are dropped.
QString GetMediaTitle(const QString& path);
QString GetMediaTitle(const QString& path, const QStringList& ignoreMasks);

// The proposed date in the program date format, a bare year, or empty;
// with useFileDate the file's last change when the file says nothing.
QString GetMediaDate(const QString& path, bool useFileDate);
QString GetMediaDateForFile(const QString& path);

// The information lines of a media entry, joined by "\n": file name,
// folder, alternative folder, size (or "not found") and format.
QString GetMediaFileInfoText(const TMyData* media, const QString& resolvedPath);

// The preview of a file on an area of the given size: the picture fitted
// into it on white, or the file type's icon with the file name below it on
// the background colour.  null for an empty path or a web address (the
// caller shows "PictureNotFound" on silver).
QImage RenderMediaPreview(const QString& path, QSize size, const QColor& background, const QFont& font);

}  // namespace wzk
