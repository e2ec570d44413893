/*
 * Edits the media entries of a person or another node and reads the file details shown for them.
 * Changes go to the entry's link line, found by index through OwnMediaLine, and the person is
 * marked as modified only after something was written. Attaching a list hands each existing file
 * to AttachMediaFile and reports the new index to the caller.
 */
#include "core/MediaEdits.h"

#include "core/AllData.h"
#include "core/Media.h"
#include "core/MediaAttach.h"
#include "core/MediaLocations.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"
#include "services/Language.h"
#include "services/SystemHelpers.h"
#include "services/UiService.h"
#include "settings/AppServices.h"

#include <QFileInfo>

namespace wzk {

namespace {

// The link line of entry i when it is a line of its own (not the node itself).
TMyData* OwnMediaLine(const TMyData* node, int i)
{
    // GetMediaLinkLine can return the node itself; treating that as no line keeps swaps and marks
    // from touching the node.
    TMyData* line = node ? GetMediaLinkLine(node, i) : nullptr;
    return line && line != node ? line : nullptr;
}

void MarkPerson(TPerson* person)
{
    if (person)
        person->SetModified(true);
}

}  // namespace

bool SwapMediaEntries(TPerson* person, TMyData* node, int i, int j)
{
    TMyData* a = OwnMediaLine(node, i);
    TMyData* b = OwnMediaLine(node, j);
    // Equal indexes give the same line and count as failure, as does a missing entry.
    if (!a || !b || a == b || !a->SwapPositionWith(b))
        return false;
    MarkPerson(person);
    return true;
}

bool IsMainPictureLine(const TPerson* person, int i)
{
    // Only the exact value "Y" counts; a "_PRIM" line with other content does not.
    const TMyData* line = person ? OwnMediaLine(person->Data, i) : nullptr;
    return line && line->GetValueByPath(u"_PRIM") == u"Y";
}

bool SetMainPicture(TPerson* person, int i, bool on)
{
    if (!person || !OwnMediaLine(person->Data, i))
        return false;
    bool changed = false;
    const int n = person->MediaCount();
    for (int j = 0; j < n; ++j) {
        TMyData* line = OwnMediaLine(person->Data, j);
        if (!line)
            continue;
        // With three entries and i = 1, ticking writes "Y" to entry 1 and strips 0 and 2; clearing
        // strips only entry 1. Deletion repeats because a line may hold several "_PRIM" children.
        // If all is already as wanted, nothing is marked.
        const bool want = on && j == i;
        if (want && line->GetValueByPath(u"_PRIM") != u"Y") {
            line->SetValueByPath(u"_PRIM", QStringLiteral("Y"));
            changed = true;
        } else if (!want && (j == i || on) && line->HasChild(u"_PRIM")) {
            // Only one line carries the mark; a cleared box drops it from i.
            while (line->DeleteByPath(u"_PRIM")) {
            }
            changed = true;
        }
    }
    if (changed)
        MarkPerson(person);
    return changed;
}

bool StorePersonMediaBoxes(TPerson* person, int i, const TPersonMediaBoxes& in)
{
    if (!person || i < 0 || i >= person->MediaCount())
        return false;
    // Copied because in is const and dateVisible must be true whatever the caller passed.
    TMediaBoxes boxes = in.boxes;
    boxes.dateVisible = true;
    const bool titled = StoreMediaBoxes(person, person->Data, i, boxes);
    // Called only on a difference, so saving an unticked box leaves the other entries' marks
    // alone. The return value speaks of the title alone.
    if (in.primary != IsMainPictureLine(person, i))
        SetMainPicture(person, i, in.primary);
    return titled;
}

TMediaFileDetails GetMediaFileDetails(const TMyData* node, int i)
{
    TMediaFileDetails d;
    const TMyData* media = node ? GetMediaNode(node, i) : nullptr;
    if (!media)
        return d;
    // These fields need only the stored name, so they are filled even when the file is missing.
    const QString stored = GetMediaFileName(media);
    d.fileName = ExtractFileNameAny(stored);
    d.folder = ExtractFolderAny(stored);
    d.alternativeFolder = media->GetValueByPath(u"FILE._ALTPATH");
    d.picture = IsImageFile(stored);
    const QString path = GetMediaPath(node, i);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        d.sizeText = d.formatText = TranslateKey(QStringLiteral("NotFound"));
        return d;
    }
    d.sizeText = TranslateKeyCount(QStringLiteral("NumBytes"), GetFileSizeInt(path));
    // The comma expressions set sized for a recognised format, not for a successful read. A size
    // of 800 by 600 shows as "800 x 600", a zero side as empty text, and other formats show their
    // suffix, such as ".bmp".
    quint16 w = 0, h = 0;
    bool sized = false;
    if (IsJpegFile(path))
        sized = (Commonpas::GetJPGSize(path, w, h), true);
    else if (IsPngFile(path))
        sized = (Commonpas::GetPNGSize(path, w, h), true);
    else if (IsTiffFile(path))
        sized = (Commonpas::GetTIFSize(path, w, h), true);
    if (sized)
        d.formatText = w && h ? QString::number(w) + QStringLiteral(" x ") + QString::number(h) : QString();
    else {
        const QString suffix = QFileInfo(path).suffix();
        d.formatText = suffix.isEmpty() ? QString() : u'.' + suffix;
    }
    return d;
}

int AttachMediaFileList(const QStringList& files, TMyData* node, TPerson* person,
                        const std::function<void(int index)>& added, bool editorRules, bool withFormat)
{
    int attached = 0;
    for (const QString& file : files) {
        if (file.isEmpty())
            continue;
        if (!QFileInfo(file).isFile()) {
            ShowMessageBox(TranslateKeyText(QStringLiteral("CouldNotFindFile"), file), MB_OK | MB_ICONWARNING,
                           QStringLiteral("CouldNotFindFile"));
            continue;
        }
        // Tested after the file check, so missing files ahead of the first existing one are still
        // reported when there is no target.
        if (!node && !person)
            break;
        // The count before attaching is the new entry's index, as entries are appended: with two
        // present, added receives 2.
        const int n = node ? MediaCount(node) : person->MediaCount();
        // A refused file is not counted, and the loop goes on with the next.
        if (!AttachMediaFile(file, node, person, editorRules, withFormat))
            continue;
        ++attached;
        if (added)
            added(n);
    }
    return attached;
}

}  // namespace wzk
