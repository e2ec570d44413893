/*
 * Reads, writes and counts the media entries attached to a node, and offers the same operations
 * for a person on its Data. An entry is addressed by its position among the node's media children.
 * ForEachEntry assigns these positions and resolves links, and most lookups here go through it,
 * while DeleteMedia repeats the same count on the child list. Positions are not stored, so adding
 * or deleting an entry can change what a position refers to. Setters either change the medium
 * found at a position or add a new inline entry.
 */
#include "core/Media.h"

#include "core/MediaLocations.h"
#include "platform/Paths.h"
#include "settings/TextLines.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/LineCursors.h"
#include "core/MyData.h"
#include "core/Person.h"

#include <vector>

namespace wzk {

namespace {

// Decides which children get a media position. ForEachEntry and DeleteMedia both use it, which
// keeps their numbering the same.
bool IsMediaEntryTag(const QString& tag) { return tag == u"OBJE" || tag == u"FILE"; }

// A node whose value is an xref stands for the record of its tag with that id.
TMyData* Followed(TMyData* node)
{
    // Goes one step only: a record that is itself a link is returned as it is. A missing record,
    // or no AllData, gives null.
    if (node && coretext::IsXref(node->GetValue()))
        return AllData ? AllData->GetRecord(node->GetTag(), node->GetValue()) : nullptr;
    return node;
}

// One media entry: its link line and its media node (null when a linked
// record is missing).
struct MediaEntry {
    // Differs from media when the entry links to a record. Marks that belong to this one use of a
    // medium, such as _PRIM, are read here.
    TMyData* link = nullptr;
    TMyData* media = nullptr;
};

// Every media entry of the node in position order, in one walk.
template <typename F> void ForEachEntry(const TMyData* node, F&& f)
{
    if (!node)
        return;
    int position = 0;
    // Returning true goes on and false ends the walk, and f follows the same convention. The
    // position also advances for an entry whose record is missing, so media can be null while the
    // numbering has no gaps.
    const auto visit = [&](const TMyData::Entry& e) {
        if (!e.Node || !IsMediaEntryTag(e.Node->GetTag()))
            return true;
        // For a FILE child the node itself is the media structure, so two FILE children give two
        // positions with the same medium. The const_cast is needed because entries are handed out
        // as writable nodes.
        TMyData* link = e.Node->GetTag() == u"OBJE" ? e.Node.get() : const_cast<TMyData*>(node);
        return bool(f(position++, MediaEntry{link, Followed(link)}));
    };
    // Both walks below use the same visit and thus the same counter; they number alike as long as
    // the lines come in child order.
    const auto& lines = node->Children();
    if (const auto index = linecursor::TagLinesOf(node)) {
        // A long record asked again and again (a person's picture for each
        // of thousands of families): its media lines only.
        index->ForLines([](const TTagText& tag) { return IsMediaEntryTag(tag.Text()); },
                        [&](std::size_t k) { return visit(lines[k]); });
        return;
    }
    for (const auto& e : lines)
        if (!visit(e))
            return;
}

// Stops at the wanted position. A negative i or one past the end leaves both pointers null.
MediaEntry EntryAt(const TMyData* node, int i)
{
    MediaEntry found;
    if (i < 0)
        return found;
    ForEachEntry(node, [&](int position, const MediaEntry& e) {
        if (position != i)
            return true;
        found = e;
        return false;
    });
    return found;
}

// Judged by the file name alone; the file need not exist. An entry without a medium is no image.
bool IsImageEntry(const MediaEntry& e) { return e.media && IsImageFile(GetMediaFileName(e.media)); }

QString FormatOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot before the last separator belongs to a folder: in "scans.old/photo" the dot is at 5
    // and the slash at 9, so there is no format. "scans/Photo.JPG" gives "jpg".
    if (dot < 0 || dot < std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\')))
        return {};
    return fileName.mid(dot + 1).toLower();
}

// The empty value makes the new line hold its own data instead of linking to a record.
TMyData* NewInlineEntry(TMyData* node) { return node->AddChildByPath(u"OBJE", QString()); }

}  // namespace

// ---- entries ------------------------------------------------------------------------------

int MediaCount(const TMyData* node)
{
    int n = 0;
    ForEachEntry(node, [&](int, const MediaEntry&) {
        ++n;
        return true;
    });
    return n;
}

TMyData* GetMediaNode(const TMyData* node, int i) { return EntryAt(node, i).media; }

// The index in the vector is the media position. This saves callers a loop over GetMediaNode,
// which walks from the first entry each time.
std::vector<TMyData*> GetMediaNodes(const TMyData* node)
{
    std::vector<TMyData*> media;
    ForEachEntry(node, [&](int, const MediaEntry& e) {
        media.push_back(e.media);
        return true;
    });
    return media;
}

TMyData* GetMediaLinkLine(const TMyData* node, int i) { return EntryAt(node, i).link; }

TMyData* GetNthChildWithTag(const TMyData* node, QStringView tag, int n)
{
    return node && n >= 0 ? node->FindChildN(tag, n) : nullptr;
}

// ---- files ----------------------------------------------------------------------------------

QString GetMediaFileName(const TMyData* media)
{
    if (!media)
        return {};
    const QString file = media->GetValueByPath(u"FILE");
    return file.isEmpty() ? media->GetValueByPath(u"_FILE") : file;
}

QString GetMediaFileNameAt(const TMyData* node, int i) { return GetMediaFileName(GetMediaNode(node, i)); }

QString ResolveMediaPath(const TMyData* media)
{
    if (!media)
        return {};
    const QString file = GetMediaFileName(media);
    // The stored name is split, so that the file can be looked for by its name as well as in its
    // stored and alternative folders.
    return FindMediaFile(ExtractFileNameAny(file), ExtractFolderAny(file), media->GetValueByPath(u"FILE._ALTPATH"));
}

QString GetMediaPath(const TMyData* node, int i) { return ResolveMediaPath(GetMediaNode(node, i)); }

// Walks the subtree depth first, including the node itself, and stops at the first hit. Only OBJE
// lines are tested, so a FILE line directly below a node of another tag does not count.
bool HasLocalMediaFile(const TMyData* node)
{
    if (!node)
        return false;
    std::vector<const TMyData*> stack{node};
    while (!stack.empty()) {
        const TMyData* n = stack.back();
        stack.pop_back();
        if (n->GetTag() == u"OBJE") {
            if (coretext::IsXref(n->GetValue()))
                continue;  // linked records are not looked into
            // A web address is no local file. An entry that fails the test is not the end: its
            // children are still searched.
            const QString file = GetMediaFileName(n);
            if (!file.isEmpty() && !IsWebAddress(file)
                && !FindMediaFile(ExtractFileNameAny(file), ExtractFolderAny(file),
                                  n->GetValueByPath(u"FILE._ALTPATH"))
                        .isEmpty())
                return true;
        }
        // Pushed in reverse so that children are taken in their own order.
        for (int c = n->ChildCount() - 1; c >= 0; --c)
            if (const TMyData* child = n->GetChild(c))
                stack.push_back(child);
    }
    return false;
}

// ---- titles and dates ---------------------------------------------------------------------------

QString GetMediaTitle(const TMyData* media)
{
    // Links may chain; a bound ends a cycle.
    for (int jumps = 0; media && jumps < 16; ++jumps) {
        // A link that finds nothing sets media to null, which ends the loop with an empty title.
        if (coretext::IsXref(media->GetValue())) {
            media = AllData ? AllData->GetRecord(media->GetTag(), media->GetValue()) : nullptr;
            continue;
        }
        // A node with a parent is an inline entry, one without is a record. They prefer different
        // title lines, TITL for the first and FILE.TITL for the second, and only the inline entry
        // falls back to its note.
        if (media->GetParent()) {
            QString title = media->GetValueByPath(u"TITL");
            if (title.isEmpty())
                title = media->GetValueByPath(u"FILE.TITL");
            if (title.isEmpty())
                title = JoinLines(media->GetValueByPath(u"NOTE"), QStringLiteral(" "));
            return title;
        }
        const QString title = media->GetValueByPath(u"FILE.TITL");
        return title.isEmpty() ? media->GetValueByPath(u"TITL") : title;
    }
    return {};
}

QString GetMediaTitleAt(const TMyData* node, int i) { return GetMediaTitle(GetMediaNode(node, i)); }

// Changes the title of the medium at i. Without one, a title that is not empty creates a new
// inline entry, whatever i was, and an empty title changes nothing.
void SetMediaTitleAt(TMyData* node, int i, const QString& title)
{
    if (!node)
        return;
    if (TMyData* m = GetMediaNode(node, i)) {
        // The title goes to the line that GetMediaTitle reads first for this kind of node, and the
        // other title line is removed, so that no second, older title remains. For a linked entry
        // this changes the record, and so the title wherever that record is used.
        if (m->GetParent()) {
            // Until now the note served as the title.
            if (!title.isEmpty() && !m->HasChild(u"TITL"))
                m->DeleteByPath(u"NOTE");
            m->SetValueByPath(u"TITL", title);
            m->DeleteByPath(u"FILE.TITL");
        } else {
            m->SetValueByPath(u"FILE.TITL", title);
            m->DeleteByPath(u"TITL");
        }
        return;
    }
    if (!title.isEmpty())
        NewInlineEntry(node)->AddChildByPath(u"TITL", title);
}

QString GetMediaDateAt(const TMyData* node, int i)
{
    const TMyData* m = GetMediaNode(node, i);
    return m ? m->GetValueByPath(u"_DATE") : QString();
}

// Follows SetMediaTitleAt: changes the medium at i, or adds an inline entry for a date that is not
// empty.
void SetMediaDateAt(TMyData* node, int i, const QString& date)
{
    if (!node)
        return;
    if (TMyData* m = GetMediaNode(node, i))
        m->SetValueByPath(u"_DATE", date);
    else if (!date.isEmpty())
        NewInlineEntry(node)->AddChildByPath(u"_DATE", date);
}

TMyData* SetMediaEntry(TMyData* node, int i, const QString& folder, const QString& alternativeFolder,
                       const QString& fileName, const QString& title)
{
    if (!node)
        return nullptr;
    const QString format = FormatOf(fileName);
    // On an existing medium all four values are written, empty ones too, so callers must pass
    // whatever is meant to stay.
    if (TMyData* m = GetMediaNode(node, i)) {
        m->SetValueByPath(u"FILE", JoinPath(folder, fileName));
        m->SetValueByPath(u"FILE.FORM", format);
        m->SetValueByPath(u"FILE._ALTPATH", alternativeFolder);
        m->SetValueByPath(u"TITL", title);
        return m;
    }
    // A new entry needs a file name; a folder or title alone creates nothing.
    if (fileName.isEmpty())
        return nullptr;
    QString f = folder;
    QString alt = alternativeFolder;
    // The alternative folder moves up when there is no main one. With an empty folder and the
    // alternative "scans", FILE gets "scans" joined with the file name and no _ALTPATH is written.
    if (f.isEmpty()) {
        f = alt;
        alt.clear();
    }
    TMyData* entry = NewInlineEntry(node);
    // FILE is added before FORM and _ALTPATH, which lie below it.
    entry->AddChildByPath(u"FILE", JoinPath(f, fileName));
    if (!format.isEmpty())
        entry->AddChildByPath(u"FILE.FORM", format);
    if (!alt.isEmpty())
        entry->AddChildByPath(u"FILE._ALTPATH", alt);
    if (!title.isEmpty())
        entry->AddChildByPath(u"TITL", title);
    return entry;
}

// ---- categories ------------------------------------------------------------------------------------

int GetMediaCategory(const TMyData* media)
{
    if (!media)
        return -1;
    const QString value = media->GetValueByPath(u"FILE._CTYP");
    if (value.isEmpty())
        return -1;
    // The index in MediaCategoryNames is the category, compared without regard to case:
    // "Tombstone" gives 4. An unknown name gives -1, the same as no category at all.
    for (size_t k = 0; k < MediaCategoryNames.size(); ++k)
        if (QStringView(value).compare(MediaCategoryNames[k], Qt::CaseInsensitive) == 0)
            return int(k);
    return -1;
}

int GetMediaCategoryAt(const TMyData* node, int i) { return GetMediaCategory(GetMediaNode(node, i)); }

void SetMediaCategoryAt(TMyData* node, int i, int category)
{
    TMyData* m = GetMediaNode(node, i);
    if (!m)
        return;
    // Any number outside the table, -1 included, removes the category line.
    if (category >= 0 && category < int(MediaCategoryNames.size()))
        m->SetValueByPath(u"FILE._CTYP", MediaCategoryNames[size_t(category)].toString());
    else
        m->DeleteByPath(u"FILE._CTYP");
}

bool IsDocumentOrIgnored(const TMyData* media)
{
    const int c = GetMediaCategory(media);
    // 5 is "document" and 7 is "ignore" in MediaCategoryNames. These numbers, and the 0 in
    // PrimaryPictureIndex, depend on the order of that table.
    return c == 5 || c == 7;
}

bool IsDocumentOrIgnoredAt(const TMyData* node, int i) { return IsDocumentOrIgnored(GetMediaNode(node, i)); }

// ---- the person's forms ---------------------------------------------------------------------------------

int TPerson::MediaCount() const { return wzk::MediaCount(Data); }
// The prefix wzk:: is needed because inside a member the plain name finds TPerson's own method and
// hides the free function.
TMyData* TPerson::GetMediaNode(int i) const { return wzk::GetMediaNode(Data, i); }
QString TPerson::GetMediaPath(int i) const { return wzk::GetMediaPath(Data, i); }
QString TPerson::GetMediaTitleAt(int i) const { return wzk::GetMediaTitleAt(Data, i); }
QString TPerson::GetMediaDateAt(int i) const { return wzk::GetMediaDateAt(Data, i); }
void TPerson::SetMediaTitle(int i, const QString& title) { SetMediaTitleAt(Data, i, title); }
void TPerson::SetMediaDate(int i, const QString& date) { SetMediaDateAt(Data, i, date); }

// Passes an empty alternative folder and title, so on an existing entry those two are overwritten
// as well.
void TPerson::SetMediaFile(int i, const QString& path)
{
    SetMediaEntry(Data, i, ExtractFolderAny(path), QString(), ExtractFileNameAny(path), QString());
}

QString TPerson::GetMediaFileNamePart(int i) const
{
    const TMyData* m = wzk::GetMediaNode(Data, i);
    return m ? ExtractFileNameAny(GetMediaFileName(m)) : QString();
}

QString TPerson::GetMediaFolderPart(int i) const
{
    const TMyData* m = wzk::GetMediaNode(Data, i);
    return m ? ExtractFolderAny(GetMediaFileName(m)) : QString();
}

int TPerson::GetMediaCategoryAt(int i) const { return Data ? wzk::GetMediaCategoryAt(Data, i) : -1; }
void TPerson::SetMediaCategoryAt(int i, int category) { wzk::SetMediaCategoryAt(Data, i, category); }
bool TPerson::HasLocalMediaFile() const { return wzk::HasLocalMediaFile(Data); }

int TPerson::CountImageMedia() const
{
    int n = 0;
    ForEachEntry(Data, [&](int, const MediaEntry& e) {
        n += IsImageEntry(e) ? 1 : 0;
        return true;
    });
    return n;
}

void TPerson::DeleteMedia(int n)
{
    // The entry at the media position, as the entries are counted and shown:
    // an "OBJE" child, or a "FILE" child of the root.
    if (!Data || n < 0)
        return;
    // Counts for itself because ForEachEntry does not tell the child index that DeleteChildAt
    // needs.
    int position = 0;
    for (int c = 0; c < Data->ChildCount(); ++c) {
        const TMyData* child = Data->GetChild(c);
        if (!child || !IsMediaEntryTag(child->GetTag()))
            continue;
        if (position++ == n) {
            // Removes the person's own line; a record it links to is not touched here. The loop
            // must end now, as later children have moved.
            Data->DeleteChildAt(c);
            return;
        }
    }
}

// Turns an image number into a media position, and ImageIndexOfMedia does the reverse. With a PDF,
// a JPG and another JPG, image 1 is at position 2 and position 2 is image 1, while position 0
// gives -1. A number out of range gives -1 in both.
int TPerson::MediaIndexOfImage(int n) const
{
    int found = -1;
    int images = 0;
    ForEachEntry(Data, [&](int position, const MediaEntry& e) {
        if (!IsImageEntry(e))
            return true;
        if (images++ == n) {
            found = position;
            return false;
        }
        return true;
    });
    return found;
}

int TPerson::ImageIndexOfMedia(int position) const
{
    int result = -1;
    int images = 0;
    ForEachEntry(Data, [&](int p, const MediaEntry& e) {
        const bool image = IsImageEntry(e);
        if (p == position) {
            result = image ? images : -1;
            return false;
        }
        images += image ? 1 : 0;
        return true;
    });
    return result;
}

int TPerson::PrimaryPictureIndex() const
{
    int primary = -1;
    int firstPerson = -1;
    int firstWithout = -1;
    ForEachEntry(Data, [&](int position, const MediaEntry& e) {
        if (!IsImageEntry(e))
            return true;
        // Read from the link line, since a record can be shared by several persons. The first
        // marked image wins and ends the walk, even over an earlier image of category "person".
        if (e.link->GetValueByPath(u"_PRIM") == u"Y") {
            primary = position;
            return false;
        }
        const int category = GetMediaCategory(e.media);
        if (category == 0 && firstPerson < 0)
            firstPerson = position;
        if (category == -1 && firstWithout < 0)
            firstWithout = position;
        return true;
    });
    if (primary >= 0)
        return primary;
    // Images of other categories, such as "group", are not chosen without the mark, so the result
    // can be -1 although the person has images.
    return firstPerson >= 0 ? firstPerson : firstWithout;
}

bool TPerson::HasMainPictureFile() const
{
    if (CountImageMedia() == 0)
        return false;
    const int i = PrimaryPictureIndex();
    return i >= 0 && !GetMediaPath(i).isEmpty();
}

// Unlike HasMainPictureFile, accepts an existing file of any image, whatever its category or mark.
bool TPerson::HasImageFile() const
{
    for (int n = CountImageMedia() - 1; n >= 0; --n)
        if (!GetMediaPath(MediaIndexOfImage(n)).isEmpty())
            return true;
    return false;
}

}  // namespace wzk
