#include "fileio/GedcomWriter.h"

#include "settings/AppServices.h"
#include "base/Encoding.h"
#include "base/OrderedBlocks.h"
#include "core/MediaFiles.h"
#include "core/MediaLocations.h"
#include "platform/Paths.h"
#include "settings/TextLines.h"
#include "core/CoreMessages.h"
#include "core/Media.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "dates/DateKeywords.h"
#include "fileio/GedcomHeader.h"
#include "fileio/GedcomLineWriter.h"
#include "fileio/NativeFormat.h"
#include "fileio/Stamps.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <vector>

namespace wzk {

namespace {


// ---- the writer ---------------------------------------------------------------------------

// What the media rules read while one file is written.
struct WriteContext {
    TGedcomFile& File;
    bool Utf8 = false;
    QString WritePath;     // P: the file being written
    QString TargetFolder;  // C: the media target folder
    bool Relative = false; // R: media folders relative to the written file
    QString OpenFile;      // Q: the open family file as it is while writing
    // The alternative folder of the FILE line just written, for its stored
    // _ALTPATH line: written where that line stands, so the order of the
    // lines below FILE survives a round trip.
    const TMyData* AltPathOf = nullptr;
    QString AltPath;
    // False on a worker thread: a record whose writing would change the
    // data sets NeedsChange, stops, and is written again in order.
    bool MayChange = true;
    bool NeedsChange = false;
};

WriteContext MakeContext(TGedcomFile& file, bool utf8, const QString& openFile)
{
    return WriteContext{file, utf8, OutputFilePath, MediaTargetFolder, AllData && AllData->RelativeMediaPaths,
                        openFile, nullptr, QString()};
}

void Line(WriteContext& ctx, int level, const QString& tag, const QString& value)
{
    WriteGedcomLine(ctx.File, gsGedcom, level, tag, value, ctx.Utf8);
}

QString FileExtensionForm(const QString& path)
{
    const QString name = ExtractFileNameAny(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || dot == name.size() - 1)
        return QStringLiteral("unknown");
    return name.mid(dot + 1).toLower();
}

// Windows drive paths and local absolute paths get a relative alternative.
bool IsAbsoluteFolder(const QString& folder)
{
    return (folder.size() > 2 && folder[1] == u':') || folder.startsWith(u'/');
}

QString RelativeToWritten(const WriteContext& ctx, const QString& path)
{
    return MakeRelativePath(ExtractFolderAny(ctx.WritePath), path);
}

void WriteFileLine(WriteContext& ctx, TMyData* node, int level)
{
    const QString value = node->GetValue();
    const TMyData* parent = node->GetParent();
    if (!parent || parent->GetTag() != u"OBJE") {
        Line(ctx, level, QStringLiteral("FILE"), value);
        return;
    }
    // An object that states its format on its own level (GEDCOM 5.5) needs
    // none below FILE.
    const bool hasForm = node->HasChild(u"FORM") || parent->HasChild(u"FORM");
    if (IsWebAddress(value)) {
        Line(ctx, level, QStringLiteral("FILE"), value);
        if (!hasForm)
            Line(ctx, level + 1, QStringLiteral("FORM"), QStringLiteral("html"));
        return;
    }

    QString name = ExtractFileNameAny(value);
    const QString folder = ExtractFolderAny(value);
    QString alt = node->GetValueByPath(u"_ALTPATH");
    QString dir;
    bool resolved = true;
    if (!ctx.TargetFolder.isEmpty()) {
        // The copy in the target folder may have got a name of its own.
        name = CopiedMediaName(name, folder, alt);
        dir = ctx.TargetFolder;
        alt = IsAbsoluteFolder(ctx.TargetFolder) ? RelativeToWritten(ctx, ctx.TargetFolder) : QString();
    } else {
        dir = ExtractFolderAny(FindMediaFile(name, folder, alt));
        if (dir.isEmpty()) {
            dir = folder;
            resolved = false;
        } else {
            alt.clear();
        }
        if (ctx.Relative) {
            dir = RelativeToWritten(ctx, dir);
            alt.clear();
            resolved = true;
        }
    }
    // A file that was not found is written as stored.
    Line(ctx, level, QStringLiteral("FILE"), resolved ? JoinPath(dir, name) : value);
    if (!hasForm)
        Line(ctx, level + 1, QStringLiteral("FORM"), FileExtensionForm(value));

    QString extra;
    if (ctx.TargetFolder.isEmpty() && !ctx.Relative) {
        if (alt.isEmpty()) {
            if (!FindMediaFile(name, folder, dir).isEmpty())
                extra = RelativeToWritten(ctx, dir);
        } else {
            const QString candidate = JoinPath(JoinPath(ExtractFolderAny(ctx.OpenFile), alt), name);
            if (IsReachableMediaPath(candidate)) {
                dir = QFileInfo(candidate).absolutePath() + u'/';
                extra = RelativeToWritten(ctx, dir);
            }
        }
    }
    const QString altPath = !extra.isEmpty() && extra != dir ? extra : alt;
    if (node->HasChild(u"_ALTPATH")) {
        ctx.AltPathOf = node;
        ctx.AltPath = altPath;
    } else if (!altPath.isEmpty()) {
        Line(ctx, level + 1, QStringLiteral("_ALTPATH"), altPath);
    }
}

void WriteRecordLine(WriteContext& ctx, TMyData* root)
{
    // A person is INDI whatever its root was given (a damaged file's line);
    // under another tag the next read would not find the person.
    static const QString kIndi = QStringLiteral("INDI");
    const QString& tag = root->GetOwner() ? kIndi : root->GetTag();
    const QString& value = root->GetValue();
    const QString& id = root->GetXrefId();
    if (tag == u"NOTE" && !id.startsWith(u'@')) {
        Line(ctx, 0, tag, id + value);  // a note without id: its text (older reads kept the start as id)
    } else if (!id.startsWith(u'@') && !(id + value).isEmpty()) {
        // "0 _EVENT_DEFN Census" was read as type and id, a stray "0 CONC
        // text" too: the text back on the record line, never split (a CONC
        // line would go to the value), and what the lines below it added in
        // continuation lines below it, as read.
        ctx.File.WritePlainLine(0, IdAsWritten(tag), TextAsWritten(GedcomLineValue(tag, id), ctx.Utf8), ctx.Utf8);
        if (!value.isEmpty())
            Line(ctx, 0, QStringLiteral("CONC"), value);
    } else if (tag == u"NOTE" && !value.isEmpty()) {
        // The note as it stands: the reader keeps the blanks of a note's
        // record line, and a first line break.
        Line(ctx, 0, id, QStringLiteral("NOTE ") + value);
    } else {
        if (3 + id.size() + tag.size() > GedcomMaxLineLength)
            // A type with a text ("SOUR" and a title) is read back only from
            // the record line itself: split into CONC lines its end would be
            // lost.
            ctx.File.WritePlainLine(0, IdAsWritten(id), TextAsWritten(GedcomLineValue(id, tag), ctx.Utf8), ctx.Utf8);
        else
            Line(ctx, 0, id, tag);
        // A text of the record itself (continuation lines below its line)
        // goes on below it, as read.
        if (!value.isEmpty())
            Line(ctx, 0, QStringLiteral("CONC"), value);
    }

    if (tag == u"OBJE" && !ctx.WritePath.isEmpty()) {
        const QString stored = GetMediaFileName(root);
        if (!stored.isEmpty() && !IsWebAddress(stored)) {
            const QString found = LocateMediaFileCore(ExtractFileNameAny(stored), ExtractFolderAny(stored),
                                                      root->GetValueByPath(u"FILE._ALTPATH"), ctx.WritePath);
            if (!found.isEmpty() && found != stored) {
                if (!ctx.MayChange) {
                    ctx.NeedsChange = true;
                    return;
                }
                root->SetValueByPath(u"FILE", found);
            }
        }
    }
}

bool HasContactSibling(const TMyData* node)
{
    const TMyData* parent = node->GetParent();
    return parent && (parent->HasChild(u"EMAIL") || parent->HasChild(u"PHON") || parent->HasChild(u"FAX") ||
                      parent->HasChild(u"WWW"));
}

// The line of a node below a record root; false when its children are to
// be left out as well.
bool WriteNodeLine(WriteContext& ctx, TMyData* node, int level)
{
    const QString& tag = node->GetTag();
    const QString& value = node->GetValue();
    const TMyData* parent = node->GetParent();
    const bool hasChildren = node->ChildCount() > 0;

    if (level == 1 && tag == u"NAME" && parent && parent->GetTag() == u"INDI") {
        Line(ctx, level, tag, GetGedcomNameValue(node));
    } else if (tag == u"DATE" || tag == u"_DATE") {
        QString gedcom = HeldDateToGedcom(value);
        if (hasChildren && parent && parent->GetTag() == u"CHAN" && gedcom.startsWith(u'(')) {
            if (!ctx.MayChange) {
                ctx.NeedsChange = true;
                return false;
            }
            // A change date must be a date: the write stamps it anew.
            gedcom = GetTodayGedcomDate();
            node->SetValue(gedcom);
            node->SetValueByPath(u"TIME", FormatTimeOfDay());
        }
        Line(ctx, level, tag, gedcom);
    } else if (tag == u"_UID") {
        Line(ctx, level, tag, value);
    } else if (tag == u"_ALTPATH") {
        // The FILE line made the alternative folder; it stands here.
        if (parent && parent == ctx.AltPathOf) {
            if (!ctx.AltPath.isEmpty())
                Line(ctx, level, tag, ctx.AltPath);
            ctx.AltPathOf = nullptr;
        }
        return false;
    } else if (tag == u"FILE") {
        WriteFileLine(ctx, node, level);
    } else if (!value.isEmpty() || hasChildren) {
        Line(ctx, level, tag, value);
    } else if (tag == u"ADDR" && HasContactSibling(node)) {
        Line(ctx, level, tag, QString());
    }
    return true;
}

void WriteTree(WriteContext& ctx, TMyData* start)
{
    int startLevel = 0;
    for (const TMyData* p = start->GetParent(); p; p = p->GetParent())
        ++startLevel;
    if (startLevel == 0)
        WriteRecordLine(ctx, start);
    else if (!WriteNodeLine(ctx, start, startLevel))
        return;
    if (ctx.NeedsChange)
        return;

    struct Frame {
        TMyData* Node = nullptr;
        int Level;
        int Next;
    };
    std::vector<Frame> stack{{start, startLevel, 0}};
    while (!stack.empty() && !ctx.File.HasError() && !ctx.NeedsChange) {
        Frame& top = stack.back();
        if (top.Next >= top.Node->ChildCount()) {
            stack.pop_back();
            continue;
        }
        TMyData* child = top.Node->GetChild(top.Next++);
        const int level = top.Level + 1;
        if (child && WriteNodeLine(ctx, child, level))
            stack.push_back({child, level, 0});
    }
}

QString GedcomNamePart(const TMyData* name, QStringView tag)
{
    return name->GetValueByPath(tag).replace(u'/', u'\\');
}

QString JoinParts(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + u' ' + b;
}

void ShowCouldNotOpen(const QString& path)
{
    ShowMessageBox(TranslateKeyText(QStringLiteral("CouldNotOpenFile"), path), MB_OK | MB_ICONWARNING,
                   QStringLiteral("CouldNotOpenFile"));
}

// The header's start person: the fixed one in mode 2, else the current
// person, else the first person of the list.
TPerson* HeaderStartPerson()
{
    if (StartPersonKind == 0)
        StartPersonKind = 1;
    if (!StartPerson)
        StartPerson = CurrentPerson;
    TPerson* p = StartPersonKind == 2 ? StartPerson : CurrentPerson;
    return p ? p : FirstPerson(PersonListAnchor);
}

// The records in the order given, encoded in blocks on worker threads and
// written in order; a record that changes the data on its way (a repaired
// media path, a change date stamped anew) is written on the calling thread.
void WriteRecords(TGedcomFile& file, const WriteContext& shared, const std::vector<TMyData*>& records)
{
    constexpr std::size_t kBlockRecords = 256;
    const std::size_t blocks = (records.size() + kBlockRecords - 1) / kBlockRecords;
    Ui().ProgressSetTotal(qint64(records.size()));
    WriteOrderedBlocks(
        blocks,
        [&](int, std::size_t b, bool inOrder, QByteArray& bytes) {
            TGedcomFile part(nullptr);
            WriteContext ctx{part, shared.Utf8, shared.WritePath, shared.TargetFolder, shared.Relative,
                             shared.OpenFile, nullptr, QString(), inOrder, false};
            const std::size_t end = std::min(records.size(), (b + 1) * kBlockRecords);
            for (std::size_t i = b * kBlockRecords; i < end && !part.HasError(); ++i) {
                WriteTree(ctx, records[i]);
                if (ctx.NeedsChange)
                    return TBlockResult::CallingThread;
            }
            if (part.HasError())
                return TBlockResult::Failed;
            bytes = part.TakeBytes();
            return TBlockResult::Done;
        },
        [&](std::size_t b, const QByteArray& bytes) {
            file.WriteBlock(bytes);
            Ui().ProgressSetPosition(qint64(std::min(records.size(), (b + 1) * kBlockRecords)));
            return !file.HasError();
        });
}

// Writes header, records and trailer; the record lists are in their usual
// order again afterwards, whichever way the write ends.
void WriteWholeFile(TGedcomFile& file, const QString& fileName, bool utf8, const QString& openFile)
{
    WriteFilePrologue(file, gsGedcom, utf8);
    WriteGedcomHeader(file, fileName, utf8);
    if (AllData) {
        struct OrderGuard {
            TAllData* Data = nullptr;
            explicit OrderGuard(TAllData* d) : Data(d)
            {
                // Lists that hold records of one id (records without one):
                // from their usual order (newest of an id first) to the
                // natural id order, which keeps them so.
                for (int t = 0; t < Data->RecordTypeCount(); ++t)
                    if (const TRecordList* list = Data->RecordListAt(t);
                        list && list->AcceptsDuplicates() && list->Count() > 0)
                        list->IdAt(0);
                Data->SortRecordListsNaturally();
            }
            ~OrderGuard() { Data->RestoreRecordListOrder(); }
        } order(AllData);
        // Records that share an id (records without one, mostly) come newest
        // first; they are written in the order they were read.
        std::vector<TMyData*> records;
        std::vector<TMyData*> run;
        auto flushRun = [&] {
            records.insert(records.end(), run.rbegin(), run.rend());
            run.clear();
        };
        // The walk shows the progress, one step per record.
        AllData->WriteGedcomRecords([&](TMyData* record) {
            if (!run.empty() && (run.front()->GetTag() != record->GetTag() ||
                                 coretext::CompareTextAscii(run.front()->GetXrefId(), record->GetXrefId()) != 0))
                flushRun();
            run.push_back(record);
        });
        flushRun();
        WriteRecords(file, MakeContext(file, utf8, openFile), records);
    }
    WriteFileTrailer(file, gsGedcom);
    file.Flush();
}

}  // namespace

QString GetGedcomNameValue(const TMyData* nameNode)
{
    static const QStringView kParts[] = {u"NPFX", u"GIVN", u"SPFX", u"SURN", u"NSFX"};
    bool anyPart = false;
    for (QStringView p : kParts)
        anyPart = anyPart || nameNode->HasChild(p);
    // A name held only as its line (no parts) is written as it stands.
    if (!anyPart)
        return nameNode->GetValue();

    const QString first = JoinParts(GedcomNamePart(nameNode, u"NPFX"), GedcomNamePart(nameNode, u"GIVN"));
    const QString surname = JoinParts(GedcomNamePart(nameNode, u"SPFX"), GedcomNamePart(nameNode, u"SURN"));
    QString name = first;
    if (!surname.isEmpty())
        name = JoinParts(name, u'/' + surname + u'/');
    return JoinParts(name, GedcomNamePart(nameNode, u"NSFX"));
}

void WriteGedcom(TMyData* node, TGedcomFile& file, bool utf8)
{
    if (!node || file.HasError())
        return;
    WriteContext ctx = MakeContext(file, utf8, CurrentFileName);
    WriteTree(ctx, node);
}

namespace {

// A header line that the writer makes from the program's state, not from
// the header read: the stored one is never written.
bool IsMadeHeaderLine(const QString& tag)
{
    static const QStringView kMade[] = {u"CHAR", u"SOUR",  u"DATE",  u"SUBM", u"FILE", u"GEDC",
                                        u"_ORGSOUR", u"_NAVM", u"_HOME", u"_HME", u"_COLI"};
    for (QStringView made : kMade)
        if (tag == made)
            return true;
    return false;
}

}  // namespace

void WriteGedcomHeader(TGedcomFile& file, const QString& fileName, bool utf8)
{
    auto line = [&](int level, const QString& tag, const QString& value) {
        WriteGedcomLine(file, gsGedcom, level, tag, value, utf8);
    };
    line(0, QStringLiteral("HEAD"), QString());
    if (utf8) {
        line(1, QStringLiteral("CHAR"), QStringLiteral("UTF-8"));
    } else {
        line(1, QStringLiteral("CHAR"), QStringLiteral("ANSI"));
        line(2, QStringLiteral("VERS"), QString::number(AnsiCodePage()));
    }
    line(1, QStringLiteral("SOUR"), QStringLiteral("WZK"));
    line(2, QStringLiteral("VERS"), ProgramVersionText());
    line(2, QStringLiteral("NAME"), ProductName());
    line(2, QStringLiteral("CORP"), MakerName());
    line(1, QStringLiteral("DATE"), GetTodayGedcomDate());
    line(2, QStringLiteral("TIME"), FormatTimeOfDay());
    // The header names a submitter record only when the file holds one: a
    // pointer to a record that is gone (a repair deletes an empty
    // submitter) would be a broken link in every reader.  Making a record up
    // instead would put a submitter into the user's file who never was one.
    if (const TMyData* submitter = AllData ? AllData->GetSubmitterRecord(false) : nullptr)
        line(1, QStringLiteral("SUBM"), submitter->GetXrefId());
    line(1, QStringLiteral("FILE"), ExtractFileNameAny(fileName));
    line(1, QStringLiteral("GEDC"), QString());
    line(2, QStringLiteral("VERS"), QStringLiteral("5.5.1"));
    line(2, QStringLiteral("FORM"), QStringLiteral("LINEAGE-LINKED"));
    if (!OriginSourceIds.isEmpty() && OriginSourceIds.compare(u"WZK", Qt::CaseInsensitive) != 0) {
        line(1, QStringLiteral("_ORGSOUR"), OriginSourceIds);
        line(2, QStringLiteral("NAME"), OriginNames);
        line(2, QStringLiteral("VERS"), OriginVersions);
    }
    // The lines of the header read that the lines here do not make again go
    // on as they were, in their order, each with the lines below it: the
    // notes, the copyright, the language, the place form, the destination,
    // the lines of other programs.
    if (TMyData* head = AllData ? AllData->GetRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD")) : nullptr) {
        WriteContext ctx = MakeContext(file, utf8, CurrentFileName);
        for (const TMyData::Entry& e : head->Children())
            if (e.Node && !IsMadeHeaderLine(e.Node->GetTag()))
                WriteTree(ctx, e.Node.get());
    }
    const TPerson* start = HeaderStartPerson();
    const QString startId = start ? start->GetXrefId() : QString();
    line(1, QStringLiteral("_NAVM"), QString::number(StartPersonKind));
    line(2, QStringLiteral("_NAVI"), startId);
    line(1, QStringLiteral("_HOME"), startId);
    if (ColorRootPerson)
        line(1, QStringLiteral("_COLI"), ColorRootPerson->GetXrefId());
}

bool WriteGedcomToDevice(QIODevice& device, const QString& fileName, bool utf8)
{
    TGedcomFile file(&device);
    WriteWholeFile(file, fileName, utf8, CurrentFileName);
    return !file.HasError();
}

bool WriteGedcomFile(const QString& path, bool keepCurrentName, bool utf8)
{
    // The one-shot export flag never outlives this call.
    struct MarkedOnlyReset {
        ~MarkedOnlyReset()
        {
            if (AllData)
                AllData->WriteMarkedOnly = false;
        }
    } markedOnlyReset;

    OutputFilePath = path;
    return WriteGedcomFileSafely(
        path, keepCurrentName,
        [&](TGedcomFile& file, bool isExport) { WriteWholeFile(file, path, utf8, isExport ? CurrentFileName : path); },
        [&] { ShowCouldNotOpen(path); }, [&] { ShowSaveError(path); });
}

}  // namespace wzk
