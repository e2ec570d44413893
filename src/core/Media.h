#pragma once
// Media entries: pictures and other files attached to a line as GEDCOM
// "OBJE" structures, inline below the line or as an "OBJE" record the line
// links to.
//
// The media entries of a node are its direct "OBJE" and "FILE" children,
// numbered from 0 in child order (the media position).  The media node of
// an entry is the "OBJE" child itself, or the node for a "FILE" child (a
// media structure holding its file lines directly, as an "OBJE" record
// does); a node whose value is an xref stands for the record it names.
// MediaCount counts every entry that has a position, "FILE" children too.
//
// Lines of a media node: "FILE" (the stored file; "_FILE" in an older form),
// "FILE.FORM" (extension in lower case), "FILE._ALTPATH" (another folder to
// look in), "TITL" / "FILE.TITL" / "NOTE" (title), "_DATE", "FILE._CTYP"
// (category).  "_PRIM" "Y" on the link line marks a person's main picture.
//
// Operations of a node take the node first; the person's forms are members
// of TPerson.

#include <QString>
#include <QStringView>

#include <array>
#include <vector>

// core/Media.h: media entries of a node are its "OBJE" and "FILE" children;
// MediaCount counts both, as the positions do, and TPerson::DeleteMedia(n)
// deletes the entry at position n. Node operations are free functions, the
// person's are TPerson members (Media.cpp), PrimaryPictureIndex ("_PRIM" "Y"
// on the link line, else the first "person" image, else the first image
// without category), HasMainPictureFile, HasImageFile.

namespace wzk {

class TMyData;

// Category names stored in "FILE._CTYP", by index; -1 is no category.
constexpr std::array<QStringView, 8> MediaCategoryNames = {u"person",    u"group",    u"place",
                                                           u"signature", u"tombstone", u"document",
                                                           u"heirloom",  u"ignore"};

int MediaCount(const TMyData* node);
TMyData* GetMediaNode(const TMyData* node, int i);
// Every entry's medium in order, in one pass (null where a link finds nothing).
std::vector<TMyData*> GetMediaNodes(const TMyData* node);
// The link line of entry i: the "OBJE" child, or the node for a "FILE" entry.
TMyData* GetMediaLinkLine(const TMyData* node, int i);
// The n-th (0-based) direct child with exactly the tag.
TMyData* GetNthChildWithTag(const TMyData* node, QStringView tag, int n);

QString GetMediaFileName(const TMyData* media);
QString GetMediaFileNameAt(const TMyData* node, int i);
// The existing file of a media node (FindMediaFile); empty when not found.
QString ResolveMediaPath(const TMyData* media);
QString GetMediaPath(const TMyData* node, int i);
// An inline "OBJE" of the subtree whose file exists locally (linked records
// are not looked into).
bool HasLocalMediaFile(const TMyData* node);

QString GetMediaTitle(const TMyData* media);
QString GetMediaTitleAt(const TMyData* node, int i);
void SetMediaTitleAt(TMyData* node, int i, const QString& title);
QString GetMediaDateAt(const TMyData* node, int i);
void SetMediaDateAt(TMyData* node, int i, const QString& date);
// Writes file, format, alternative folder and title of entry i, or adds a
// new entry; the media node written, null when nothing was.
TMyData* SetMediaEntry(TMyData* node, int i, const QString& folder, const QString& alternativeFolder,
                       const QString& fileName, const QString& title);

int GetMediaCategory(const TMyData* media);
int GetMediaCategoryAt(const TMyData* node, int i);
void SetMediaCategoryAt(TMyData* node, int i, int category);
bool IsDocumentOrIgnored(const TMyData* media);
bool IsDocumentOrIgnoredAt(const TMyData* node, int i);

}  // namespace wzk
