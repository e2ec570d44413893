/*
 * Recursive walks over a record tree: each one acts on the node it is given when that holds a
 * media reference, then descends into the children, and the counts pass through the recursion as
 * arguments or references. Stored paths are split into name and folder and mostly resolved by the
 * search in MediaLocations. Two pieces of state outlive a call. The link template is read from the
 * settings once and then kept. The names of renamed copies are filled by CopyMediaFilesToFolder
 * and read by CopiedMediaName, so they must be cleared before copying into another folder.
 */
#include "core/MediaFiles.h"

#include "base/FileNames.h"
#include "core/MediaDownload.h"
#include "core/MediaLocations.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "settings/TextLines.h"
#include "core/Person.h"
#include "platform/Drives.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <optional>

namespace wzk {

void (*MediaProblemReporter)(TPerson* person, TMyData* node, int category, const QString& text) = nullptr;

namespace {

// Unset until the first read. An optional instead of an empty string lets a missing settings entry
// count as read too, so the file is not opened again for every node.
std::optional<QString> g_linkTemplate;

// The copies that got another name than their file's own, by the full path
// copied from.
QHash<QString, QString> g_copiedNames;

// Only the direct parent counts. A node without a parent is treated like a header line, so a lone
// FILE node passed as the root of a walk is left unchanged.
bool IsUnderHeader(const TMyData* node)
{
    const TMyData* parent = node->GetParent();
    return !parent || parent->GetTag() == u"HEAD";
}

// Accepts a null node. A missing child and a child with an empty value both give an empty string,
// so callers cannot tell them apart.
QString ChildValue(const TMyData* node, QStringView tag)
{
    const TMyData* c = node ? node->FindChild(tag) : nullptr;
    return c ? c->GetValue() : QString();
}

// A missing child is fine, since deleting null does nothing. The destructor has to take the child
// out of its parent: CleanupMediaNodes calls this in a loop until FindChild finds nothing more.
void DeleteChild(TMyData* node, QStringView tag) { delete node->FindChild(tag); }

// Relative paths are resolved against the program folder, not the current directory, which matches
// how StoredPath writes them. Web and mail addresses count as not local.
bool LocalFileExists(const QString& path)
{
    if (path.isEmpty() || IsWebAddress(path) || IsMailtoLink(path))
        return false;
    const QString full = QDir::isAbsolutePath(path) ? path : QDir(GetProgramFolder()).filePath(path);
    return QFileInfo(full).isFile();
}

QString LocalPathOf(const QString& path)
{
    return QDir::isAbsolutePath(path) ? path : QDir(GetProgramFolder()).filePath(path);
}

// A path on a removable drive is stored relative to the program folder.
QString StoredPath(const QString& path) { return IsRemovableDrive(path) ? MakePortablePath(path) : path; }

// Visits the children in order; a child may delete siblings (or itself).
template <typename F>
void ForEachChild(TMyData* node, F visit)
{
    for (int i = 0; i < node->ChildCount(); ++i) {
        TMyData* child = node->GetChild(i);
        if (!child)
            continue;
        visit(child);
        // The position is looked up again because the visit may have removed siblings. If child 3
        // removes child 1, it now stands at 2 and its successor at 3; counting on from 3 would
        // skip that one. If the child itself is gone, its successor has taken its index, so the
        // counter steps back to visit that index again.
        const int at = node->IndexOfChild(child);
        if (at >= 0)
            i = at;
        else
            --i;
    }
}

QString ServiceDomain()
{
    const QString host = QUrl(AncestryMediaLinkTemplate()).host();
    const QStringList labels = host.split(u'.', Qt::SkipEmptyParts);
    return labels.size() >= 2 ? labels.mid(labels.size() - 2).join(u'.') : host;
}

// Replaces each "%s" in the template. A template without one gives the same address for every id.
QString LinkFor(const QString& mediaId)
{
    QString link = AncestryMediaLinkTemplate();
    return link.replace(QLatin1String("%s"), mediaId);
}

}  // namespace

QString AncestryMediaLinkTemplate()
{
    if (!g_linkTemplate)
        g_linkTemplate = ReadProgramIniString(QStringLiteral("Settings.ini"), QStringLiteral("General"),
                                              QStringLiteral("AncestryMediaLink"));
    return *g_linkTemplate;
}

// Also marks the template as read, so the settings file is not consulted afterwards.
void SetAncestryMediaLinkTemplate(const QString& linkTemplate) { g_linkTemplate = linkTemplate; }

void LocateMediaFiles(TMyData* node, const QString& dataFilePath)
{
    if (!node)
        return;
    if (node->GetTag() == u"FILE" && !IsUnderHeader(node)) {
        const QString value = node->GetValue();
        // The search takes dataFilePath as the family file in place of the one currently open, so
        // folders beginning with "." and the folders beside the data file refer to that file.
        const QString found = LocateMediaFileCore(ExtractFileNameAny(value), ExtractFolderAny(value),
                                                  ChildValue(node, u"_ALTPATH"), dataFilePath);
        // When nothing is found, both the value and _ALTPATH stay, so a later search still has the
        // same clues. After a hit the value holds the complete path and the alternative folder is
        // no longer needed.
        if (!found.isEmpty()) {
            node->SetValue(found);
            DeleteChild(node, u"_ALTPATH");
        }
    }
    ForEachChild(node, [&](TMyData* child) { LocateMediaFiles(child, dataFilePath); });
}

void RelinkMediaToFolder(TMyData* node, const QString& folder, bool copyFiles, int& changed, int& toCopy)
{
    if (!node)
        return;
    // An OBJE with a value inside a record is only a pointer; its file is stored in the media
    // record, which is handled when that record itself is walked. So only top-level records and
    // embedded objects without a value pass.
    if (node->GetTag() == u"OBJE" && (!node->GetParent() || node->GetValue().isEmpty())) {
        QString stored = ChildValue(node, u"FILE");
        if (stored.isEmpty())
            stored = ChildValue(node, u"_FILE");
        if (!stored.isEmpty() && !IsWebFileAddress(stored)) {
            QString candidate = JoinPath(folder, ExtractFileNameAny(stored));
            // References that already point into the folder, apart from upper and lower case, are
            // neither counted nor rewritten.
            if (QString::compare(candidate, stored, Qt::CaseInsensitive) != 0) {
                if (!LocalFileExists(candidate) && LocalFileExists(stored)) {
                    // Counted whether or not copying is asked for, so a call without copyFiles
                    // tells the caller how many files a copying call would bring over.
                    ++toCopy;
                    if (copyFiles)
                        QFile::copy(LocalPathOf(stored), LocalPathOf(candidate));
                }
                // Tested again after the copy, whose own result is not looked at. If it failed,
                // the file is still absent and the reference keeps its old path.
                if (LocalFileExists(candidate)) {
                    // The path is made portable only when the target lies on the same mounted
                    // drive as the picture folder of the options.
                    if (IsPortableMode() && IsRemovableDrive(candidate)
                        && Drives().MountRoot(LocalPathOf(candidate)) == Drives().MountRoot(Options().Bilder))
                        candidate = MakePortablePath(candidate);
                    node->SetValueByPath(u"FILE", candidate);
                    ++changed;
                    node->DeleteByPath(u"FILE._ALTPATH");
                }
            }
        }
    }
    ForEachChild(node, [&](TMyData* child) { RelinkMediaToFolder(child, folder, copyFiles, changed, toCopy); });
}

int CopyMediaFilesToFolder(TMyData* node, const QString& folder, bool setPaths, int count)
{
    if (!node)
        return count;
    const QString& tag = node->GetTag();
    if ((tag == u"FILE" || tag == u"_FILE") && !IsUnderHeader(node)) {
        const QString value = node->GetValue();
        const QString found =
            FindMediaFile(ExtractFileNameAny(value), ExtractFolderAny(value), ChildValue(node, u"_ALTPATH"));
        // The search may also return a web address, which cannot be copied here; LocalFileExists
        // filters those out.
        if (!found.isEmpty() && LocalFileExists(found)) {
            const QString source = LocalPathOf(found);
            const QString ownName = ExtractFileNameAny(found);
            // A source that was renamed before goes straight to its earlier copy. If a second
            // "a.jpg" became "a(2).jpg", its next reference is compared with "a(2).jpg", found
            // identical and not copied again; compared with "a.jpg" it would produce "a(3).jpg".
            QString target = JoinPath(folder, g_copiedNames.value(source, ownName));
            bool copied;
            if (QFileInfo(source) == QFileInfo(target) || FilesAreIdentical(source, target)) {
                copied = true;  // this very file is there already
            } else {
                // Another file of that name keeps its place; this one gets a free name.
                target = GetUniqueFileName(target);
                copied = QFile::copy(source, target);
                // Only names that differ are remembered. A missing entry therefore means that the
                // copy kept its own name.
                if (copied && ExtractFileNameAny(target) != ownName)
                    g_copiedNames.insert(source, ExtractFileNameAny(target));
            }
            if (copied) {
                // Files that were already in place count as well, so the count is one of
                // references served, not of files written.
                ++count;
                if (setPaths) {
                    node->SetValue(StoredPath(target));
                    DeleteChild(node, u"_ALTPATH");
                }
            }
        }
    }
    ForEachChild(node, [&](TMyData* child) { count = CopyMediaFilesToFolder(child, folder, setPaths, count); });
    return count;
}

// Call this before copying into a new folder. Otherwise a source once stored as "a(2).jpg" would
// get that name again even where "a.jpg" is free.
void ForgetCopiedMediaNames() { g_copiedNames.clear(); }

QString CopiedMediaName(const QString& name, const QString& folder, const QString& altFolder)
{
    // With no renamed copies the name is its own answer, which saves a search on disk for each
    // reference.
    if (g_copiedNames.isEmpty())
        return name;
    return CopiedMediaNameOf(FindMediaFile(name, folder, altFolder), name);
}

QString CopiedMediaNameOf(const QString& foundPath, const QString& name)
{
    if (g_copiedNames.isEmpty() || foundPath.isEmpty())
        return name;
    // The key is made absolute in the same way as when it was stored, so a path relative to the
    // program folder finds its entry too.
    return g_copiedNames.value(LocalPathOf(foundPath), name);
}

QString CheckMediaFile(TMyData* node, TPerson* person, bool report, int* problems)
{
    if (!node)
        return {};
    if (node->GetTag() == u"OBJE") {
        const TMyData* media = node;
        if (coretext::IsXref(node->GetValue())) {
            // A pointer is followed to its media record. A pointer to a record that does not exist
            // gives no message, since there is no path to look for.
            media = AllData ? AllData->GetRecord(QStringLiteral("OBJE"), node->GetValue()) : nullptr;
            if (!media)
                return {};
        }
        const TMyData* file = media->FindChild(u"FILE");
        const QString stored = file ? file->GetValue() : QString();
        if (!stored.isEmpty()
            && FindMediaFile(ExtractFileNameAny(stored), ExtractFolderAny(stored), ChildValue(file, u"_ALTPATH"))
                   .isEmpty()) {
            const QString message = TranslateKeyText(QStringLiteral("CouldNotFindFile"), stored);
            if (!report)
                return message;
            if (MediaProblemReporter) {
                const TMyData* root = node;
                while (root->GetParent())
                    root = root->GetParent();
                const QString& rootTag = root->GetTag();
                // The top of the tree decides the category. Objects deeper than level 1 are
                // reported with their node under 1 for a person or 3 for a family. The rest go
                // under 8, where a given person is named instead of the node.
                if (node->Level > 1 && rootTag == u"INDI")
                    MediaProblemReporter(person, node, 1, message);
                else if (node->Level > 1 && rootTag == u"FAM")
                    MediaProblemReporter(person, node, 3, message);
                else if (person)
                    MediaProblemReporter(person, nullptr, 8, message);
                else
                    MediaProblemReporter(nullptr, node, 8, message);
            }
            if (problems)
                ++*problems;
        }
    }
    for (int i = 0; i < node->ChildCount(); ++i) {
        TMyData* child = node->GetChild(i);
        if (!child)
            continue;
        // A FAMS line is replaced by the family record it names, so the files of a person's
        // families are checked under that person. Lines leading from a family back to its members
        // are not followed, so the walk cannot circle.
        if (child->GetTag() == u"FAMS") {
            child = AllData ? AllData->GetRecord(QStringLiteral("FAM"), child->GetValue()) : nullptr;
            if (!child)
                continue;
        }
        // Text comes back only without report, and it ends the whole walk at the first missing
        // file. With report the result is always empty and the walk goes on.
        const QString text = CheckMediaFile(child, person, report, problems);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

int CleanupMediaNodes(TMyData* node, const QString& folder, bool setPaths, QStringList* report, int count)
{
    if (!node)
        return count;
    TMyData* parent = node->GetParent();
    if (node->GetTag() == u"FILE" && parent && parent->GetTag() != u"HEAD") {
        QString address, title, mediaId;
        bool downloadLink = false;
        const QString value = node->GetValue();
        const QString domain = ServiceDomain();
        if (!value.isEmpty()) {
            address = value;
            if (!domain.isEmpty() && value.contains(domain, Qt::CaseInsensitive)
                && value.contains(QLatin1String("guid="))) {
                // The id runs from behind "guid=" to the next "&" or the end: "guid=ab12&x=7"
                // gives "ab12". The address is then rebuilt from the template.
                mediaId = value.mid(value.indexOf(QLatin1String("guid=")) + 5);
                const qsizetype amp = mediaId.indexOf(u'&');
                if (amp >= 0)
                    mediaId.truncate(amp);
                address = LinkFor(mediaId);
                // Title and format together become the name of the downloaded file, so "Wedding"
                // and "jpg" are meant to give "Wedding.jpg".
                title = JoinNonEmpty(ChildValue(parent, u"TITL"), ChildValue(parent, u"FORM"), QStringLiteral("."));
                downloadLink = true;
            }
        } else {
            // An empty FILE line may still be identified by an id on its media object. The first
            // non-empty one of _CLON._OID, RIN and _OID is taken.
            mediaId = parent->GetValueByPath(u"_CLON._OID");
            if (mediaId.isEmpty())
                mediaId = ChildValue(parent, u"RIN");
            if (mediaId.isEmpty())
                mediaId = ChildValue(parent, u"_OID");
            if (!mediaId.isEmpty() && !AncestryMediaLinkTemplate().isEmpty()) {
                address = LinkFor(mediaId);
                title = JoinNonEmpty(ChildValue(node, u"TITL"), ChildValue(node, u"FORM"), QStringLiteral("."));
                downloadLink = true;
            }
        }
        const QString found = address.isEmpty() ? QString()
                                                 : FindMediaFile(ExtractFileNameAny(address),
                                                                 ExtractFolderAny(address), ChildValue(node, u"_ALTPATH"));
        // An address in the folder part comes back from the search as a web address without a look
        // at the disk, while a local file comes back as its path and is skipped here. Without a
        // title, only an address that itself names a file is fetched.
        if (IsWebAddress(found) && (!title.isEmpty() || IsWebFileAddress(found))) {
            title = MakeValidFileName(title);
            const QString shownName = ExtractFileNameAny(title);
            const QString local = DownloadWebMediaFile(address, folder, title);
            if (!local.isEmpty()) {
                if (report)
                    report->append(TranslateKey(QStringLiteral("OK")) + QStringLiteral(" - '") + shownName + u'\'');
                ++count;
                if (setPaths) {
                    node->SetValue(StoredPath(local));
                    DeleteChild(node, u"_ALTPATH");
                    // Only references identified by an id lose the extra lines. The description
                    // moves to the TITL below FILE before its source is deleted; without a
                    // description that TITL is dropped.
                    if (!mediaId.isEmpty()) {
                        const QString description = ChildValue(parent, u"_DSCR");
                        if (!description.isEmpty()) {
                            node->SetValueByPath(u"TITL", description);
                            DeleteChild(parent, u"_DSCR");
                        } else {
                            DeleteChild(node, u"TITL");
                        }
                        // Each tag may occur several times, hence the inner loop. These are
                        // siblings of the node being visited, which is why ForEachChild in the
                        // calling level looks up its position again.
                        for (QStringView tag : {u"RIN", u"_CLON", u"_META", u"_USER", u"_ORIG", u"_ATL"})
                            while (parent->FindChild(tag))
                                DeleteChild(parent, tag);
                    }
                }
            } else if (report) {
                QString line = TranslateKey(QStringLiteral("Error")) + QStringLiteral(" - '") + shownName + u'\'';
                if (!downloadLink)
                    line += u' ' + Parenthesize(address);
                report->append(line);
            }
        }
    }
    ForEachChild(node, [&](TMyData* child) { count = CleanupMediaNodes(child, folder, setPaths, report, count); });
    return count;
}

}  // namespace wzk
