#pragma once
// Media file operations on one record tree (a record, a person's INDI tree
// or any subtree).  Media objects are "OBJE" nodes whose "FILE" child holds
// a file path or a web address, optionally with "FILE._ALTPATH", an
// alternative folder.  These walks keep the references usable when files
// move: they look stored paths up again relative to a data file, repoint
// references to a new folder, copy the files into a folder, check that the
// files exist and download the web files an imported file links.  A
// reference changes only when its new target exists or was written.

#include <QString>
#include <QStringList>

// MediaFiles.h: LocateMediaFiles, RelinkMediaToFolder, CopyMediaFilesToFolder
// (a different file of the same name gets a free name, the same file is not
// copied twice), CheckMediaFile (MediaProblemReporter for the plausibility
// protocol), CleanupMediaNodes (downloads through DownloadWebMediaFile; the
// "guid=" template is General/AncestryMediaLink of "Settings.ini",
// SetAncestryMediaLinkTemplate for tests).

namespace wzk {

class TMyData;
class TPerson;

// Every "FILE" node (not below "HEAD") whose file is found relative to the
// data file gets the found path and loses its "_ALTPATH".
void LocateMediaFiles(TMyData* node, const QString& dataFilePath);

// Every media record or embedded media object whose file lies elsewhere is
// pointed to the file of the same name in the folder when that exists (it
// is copied there first when copyFiles is set and only the old file
// exists).  changed counts the repointed references, toCopy the files that
// could be (or were) copied.
void RelinkMediaToFolder(TMyData* node, const QString& folder, bool copyFiles, int& changed, int& toCopy);

// Copies every media file that is found into the folder and returns count
// plus the number of copied files; with setPaths the references point to
// the copies.  Two different files of one name never overwrite each other:
// the second gets a free name ("a(2).jpg"); a file already there with the
// same bytes is not copied again.
int CopyMediaFilesToFolder(TMyData* node, const QString& folder, bool setPaths, int count);

// The name the copy of a media file (stored name, folder and alternative
// folder) got in the folder of the last copy: its own name unless another
// file of that name was there.  A writer that names the copies without
// setting the paths asks here.  The save forgets the names before it copies.
QString CopiedMediaName(const QString& name, const QString& folder, const QString& altFolder);
// The same for a media file found at foundPath whose own name is name.
QString CopiedMediaNameOf(const QString& foundPath, const QString& name);
void ForgetCopiedMediaNames();

// Empty when every media file of the tree (and of the families its FAMS
// lines name) is found; else, without report, the message for the first
// missing file.  With report every missing file goes to the plausibility
// protocol (MediaProblemReporter) and problems counts them.
QString CheckMediaFile(TMyData* node, TPerson* person, bool report, int* problems);

// Receives the missing media files that CheckMediaFile reports: the person
// (may be null), the node, the category (1 person, 3 family, 8 other) and
// the message.  Installed by the plausibility check.
extern void (*MediaProblemReporter)(TPerson* person, TMyData* node, int category, const QString& text);

// Tidies the media lines that an imported file links on the web and
// downloads their files into the folder (names from the titles, or from the
// addresses); with setPaths the references point to the downloaded files.
// One report line per attempt; returns count plus the downloads.
int CleanupMediaNodes(TMyData* node, const QString& folder, bool setPaths, QStringList* report, int count);

// The address template of the online family-tree service whose exports link
// media by "guid=" (one "%s" for the media id); "Settings.ini",
// General/AncestryMediaLink.  Tests set it.
QString AncestryMediaLinkTemplate();
void SetAncestryMediaLinkTemplate(const QString& linkTemplate);

}  // namespace wzk
