// wzk-out list KIND [--person XREF] [--lang en|de] FILE OUT
// wzk-out chart KIND --person XREF [--person2 XREF] [--generations N] [--landscape|--portrait] [--lang en|de] FILE OUT
//   (the charts: WzkOutChart.h)
// wzk-out check [--lang en|de] FILE OUT.txt
// wzk-out duplicates FILE OUT.txt
// wzk-out repair FILE OUT.txt [--save REPAIRED.ged]
// wzk-out islands FILE OUT.txt [--delete XREF --save OUT.ged]
// wzk-out site [--lang en|de] [--show-living] FILE OUTDIR
// wzk-out stats [--lang en|de] FILE OUT.csv   (every statistic, one CSV file)
// wzk-out book KIND [--person XREF] [--place NAME] [--generations N] [--numbering N] [--lang en|de] FILE OUT
//   (OUT .docx or .pdf; KIND "village": the village family book of the place
//   NAME; --generations: the ancestor and descendant books' generation limit,
//   --numbering: the descendant book's system, 0 consecutive, 1 Henry,
//   2 Henry modified, 3 decimal, 4 d'Aboville, the default)
//
// Writes a list of FILE without the window.  KIND: "ancestors" (the ancestor
// list by numbers, with the list options at their defaults; needs --person),
// its variants "ancestors-stems", "top-ancestors", "paternal-line" and
// "maternal-line" (need --person), or one of the data lists (see
// DataListKinds below; "descendants" needs --person).  OUT's
// extension chooses the format: ".txt", ".htm"/".html", ".tex", ".rtf",
// ".doc", or ".pdf" (the pages of the preview's page printer).  Messages go
// to stderr as their language keys; an existing OUT is replaced, under the
// name given.  Exit status 0 on success.  No command goes to the network:
// the internet files a GEDCOM file names are not downloaded
// (WzkBatchAnswers.h).  Without a command, every command's usage.
//
// check: the plausibility check of every person of FILE with the options at
// their defaults; OUT is its saved protocol.  Exit status 0 whatever it
// finds; 1 when FILE cannot be read or OUT not written.
// site: the web site of FILE, OUTDIR/index.htm with one page per person in
// OUTDIR/index/ (the options at their defaults: the persons not dead long
// enough are left out, as the program leaves them out; only --show-living
// publishes them.  --hide-living, the default, is still understood).
// "duplicates" runs the duplicate search over FILE and writes one candidate
// pair a line: both xrefs and the pair's duplicate grade, separated by
// blanks ("@I1@ @I7@ 1"); pairs proposed by their identifier alone may
// carry grade -1 or 0.

#include "books/BookDocument.h"
#include "books/AncestorBook.h"
#include "books/BookDocumentSample.h"
#include "books/BookSheets.h"
#include "books/DescendantBook.h"
#include "books/FamilyBook.h"
#include "core/PlaceIndex.h"
#include "core/TagInfo.h"
#include "core/TagNames.h"
#include "dates/DateFormat.h"
#include "books/BookPdf.h"
#include "books/DocxWriter.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/FileTypes.h"
#include "fileio/GedcomWriter.h"
#include "fileio/ImportWiring.h"
#include "fileio/OpenDispatcher.h"
#include "lists/AncestorList.h"
#include "lists/DataLists.h"
#include "lists/DescendantList.h"
#include "lists/EventList.h"
#include "lists/FamilyFactsList.h"
#include "lists/GenerationTables.h"
#include "lists/ListChoices.h"
#include "lists/RecordLists.h"
#include "lists/TaskList.h"
#include "lists/WitnessLists.h"
#include "lists/ListEngine.h"
#include "lists/PersonPages.h"
#include "quality/PersonGroups.h"
#include "quality/PlausiCheck.h"
#include "quality/DuplicateGrade.h"
#include "quality/DuplicateSearch.h"
#include "quality/RepairRun.h"
#include "render/PagePrinter.h"
#include "render/PrintPdf.h"
#include "search/Statistics.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/FirstStart.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSet>

#include <cstdio>
#include <cstdlib>

#include "WzkBatchAnswers.h"
#include "WzkOutChart.h"
#include "WzkSession.h"

namespace {

using namespace wzk;

// The usage lines of the command, or of every command when it names none;
// returns the exit status 2.
int Usage(QStringView command);

class OutUi final : public SilentUserInterface {
public:
    int ShowMessage(const UiMessage& msg, bool* dontShowAgain) override
    {
        lastKey = msg.key.isEmpty() ? msg.text : msg.key;
        // OUT is replaced, as the usage says; a file without a GEDCOM
        // version is read all the same.
        if (msg.key == u"OverwriteFile" || msg.key == u"GedcomFileWithoutVersion")
            return IDYES;
        std::fprintf(stderr, "%s\n", qUtf8Printable(lastKey));
        if (const int answer = BatchAnswer(msg))
            return answer;
        return SilentUserInterface::ShowMessage(msg, dontShowAgain);
    }
    bool ChooseFile(const FileDialogRequest&, FileDialogAnswer& answer) override
    {
        answer.path = outPath;
        answer.filterIndex = filterIndex;
        return true;
    }
    void SetStatusText(const QString& text) override { std::fprintf(stderr, "%s\n", qUtf8Printable(text)); }

    QString lastKey;
    QString outPath;
    int filterIndex = 1;
};

int Fail(const QString& key)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(key));
    return 1;
}

TPerson* FindByXref(const QString& xref)
{
    QString id = xref.trimmed();
    if (!id.startsWith(u'@'))
        id = u'@' + id + u'@';
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        if (p->GetXrefId() == id)
            return p;
    return nullptr;
}

// ---- the data lists --------------------------------------------------------------
struct DataListKind {
    const char* name;
    bool needsPerson;
    bool (*run)(TPerson* person, int target);
};

// The lists with the options at their defaults, the choices of the list
// dialog named by the kind.
const DataListKind kDataListKinds[] = {
    {"ancestors-stems", true, [](TPerson* p, int t) { return WriteAncestorList(p, t, 2); }},
    {"top-ancestors", true,
     [](TPerson* p, int t) {
         Options().Liste = 9;
         Options().GenArt = 2;
         return WriteAncestorList(p, t, 1);
     }},
    {"paternal-line", true,
     [](TPerson* p, int t) {
         Options().Liste = 10;
         Options().Linie = 1;
         return WriteAncestorList(p, t, 1);
     }},
    {"maternal-line", true,
     [](TPerson* p, int t) {
         Options().Liste = 11;
         Options().Linie = 2;
         return WriteAncestorList(p, t, 1);
     }},
    {"descendants", true, [](TPerson* p, int t) { return WriteDescendantListEntry(p, t, Options().Partner + 1, 0); }},
    {"family", false, [](TPerson*, int t) { return WriteDescendantFamilyList(nullptr, t, 4, 0, false); }},
    {"family-stems", false, [](TPerson*, int t) { return WriteDescendantFamilyList(nullptr, t, 5, 0, false); }},
    {"events", false, [](TPerson*, int t) { return WriteEventList(t); }},
    {"events-by-years", false,
     [](TPerson*, int t) {
         ListRunChoices().AllEvents = true;
         ListRunChoices().EventGrouping = 0;
         return WriteEventList(t);
     }},
    {"names", false, [](TPerson*, int t) { return WriteNamesList(t); }},
    {"places", false, [](TPerson*, int t) { return WritePlacesList(t); }},
    {"tasks", false, [](TPerson*, int t) { return WriteTaskList(t); }},
    {"sources", false, [](TPerson*, int t) { return WriteSourcesList(t, 0); }},
    {"sources-by-sources", false, [](TPerson*, int t) { return WriteSourcesList(t, 1); }},
    {"family-facts", false, [](TPerson*, int t) { return WriteFamilyFactsList(t, 2, false); }},
    {"godparents", false, [](TPerson*, int t) { return WriteGodparentList(t, Options().TPSort); }},
    {"witnesses", false, [](TPerson*, int t) { return WriteWitnessList(t, Options().TZSort); }},
    {"completeness", true,
     [](TPerson* p, int t) {
         const TOptions& o = Options();
         return CreateCompletenessList(p, t, o.VAFarben, o.VAPersonenSumme, o.VADoppelte);
     }},
    {"descendant-summary", true,
     [](TPerson* p, int t) { return CreateDescendantSummaryList(p, t, Options().SNFarben, Options().SNPersonendaten); }},
    {"addresses", false, [](TPerson*, int t) { return CreateAddressList(t, Options().AdrSort); }},
    {"changes", false, [](TPerson*, int t) { return CreateChangeHistoryList(t, Options().HistSort); }},
    {"causes", false, [](TPerson*, int t) { return WriteCausesOfDeathList(t, Options().TUSort); }},
    {"religions", false, [](TPerson*, int t) { return WriteReligionsList(t, Options().RelSort); }},
};

const DataListKind* FindDataListKind(const QString& kind)
{
    for (const DataListKind& k : kDataListKinds)
        if (kind == QLatin1String(k.name))
            return &k;
    return nullptr;
}

// wzk-out site [--lang en|de] [--show-living] FILE OUTDIR
int SiteCommand(const QStringList& args)
{
    QString lang = QStringLiteral("en");
    bool showLiving = false;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--lang" && i + 1 < args.size())
            lang = args[++i];
        else if (args[i] == u"--show-living")
            showLiving = true;
        else if (args[i] != u"--hide-living")
            files << args[i];
    }
    if (files.size() != 2 || (lang != u"en" && lang != u"de")) {
        return Usage(u"site");
    }
    OutUi ui;
    SetUserInterface(&ui);
    PrepareSession(lang);
    InstallImportSteps();
    AllData = new TAllData();
    PendingFileName = QFileInfo(files[0]).absoluteFilePath();
    if (!OpenDataFileEx(omOpenByName, QString()))
        return Fail(ui.lastKey.isEmpty() ? QStringLiteral("CouldNotOpenFile") : ui.lastKey);
    // The program's default leaves the living out; publishing them is asked.
    if (showLiving)
        Options().HTMLDatenschutz = false;
    const QString folder = QFileInfo(files[1]).absoluteFilePath();
    if (!QDir().mkpath(folder))
        return Fail(QStringLiteral("ProblemWhileSaving"));
    if (!ExportPersonPages(ppWebSite, QDir(folder).filePath(QStringLiteral("index.htm"))))
        return Fail(ui.lastKey.isEmpty() ? QStringLiteral("ProblemWhileSaving") : ui.lastKey);
    std::fflush(stderr);
    std::_Exit(0);
}

// "[--lang en|de] FILE OUT": the two files, empty when the words are not
// exactly these.
QStringList LangAndTwoFiles(const QStringList& args, QString& lang)
{
    lang = QStringLiteral("en");
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--lang" && i + 1 < args.size())
            lang = args[++i];
        else
            files << args[i];
    }
    return files.size() == 2 && (lang == u"en" || lang == u"de") ? files : QStringList();
}

// wzk-out check [--lang en|de] FILE OUT.txt
int CheckCommand(const QStringList& args)
{
    QString lang;
    const QStringList files = LangAndTwoFiles(args, lang);
    if (files.isEmpty()) {
        return Usage(u"check");
    }
    OutUi ui;
    SetUserInterface(&ui);
    PrepareSession(lang);
    InstallImportSteps();
    AllData = new TAllData();
    PendingFileName = QFileInfo(files[0]).absoluteFilePath();
    if (!OpenDataFileEx(omOpenByName, QString()))
        return Fail(ui.lastKey.isEmpty() ? QStringLiteral("CouldNotOpenFile") : ui.lastKey);
    TPlausiFindings findings;
    CheckAllPersons(findings, TPlausiRun{});
    if (!SavePlausiProtocol(QFileInfo(files[1]).absoluteFilePath(), TranslateKey(QStringLiteral("PlausiCheck")),
                            FindingsHeader(findings.Count()), findings))
        return Fail(QStringLiteral("ProblemWhileSaving"));
    std::fflush(stderr);
    std::_Exit(0);
}

bool OpenDuplicatesFile(const QString& file, OutUi& ui)
{
    InstallImportSteps();
    AllData = new TAllData();
    PendingFileName = QFileInfo(file).absoluteFilePath();
    if (OpenDataFileEx(omOpenByName, QString()))
        return true;
    Fail(ui.lastKey.isEmpty() ? QStringLiteral("CouldNotOpenFile") : ui.lastKey);
    return false;
}

// ---- statistics: every statistic of FILE into one CSV file
// Rows: the statistic's number, the value and its count; the counted and all
// persons of each statistic first under the value "#counted" and "#all".
int StatsCommand(const QStringList& args)
{
    QString lang;
    const QStringList files = LangAndTwoFiles(args, lang);
    if (files.isEmpty()) {
        return Usage(u"stats");
    }
    OutUi ui;
    SetUserInterface(&ui);
    PrepareSession(lang);
    if (!OpenDuplicatesFile(files[0], ui))
        return 1;
    QList<TStatEntry> rows;
    for (int number = 1; number <= 15; ++number) {
        const TStatisticResult r = ComputeStatistic(number, true);
        const QString n = QString::number(number) + u'\t';
        rows.append({n + QStringLiteral("#counted"), r.counted});
        rows.append({n + QStringLiteral("#all"), r.allPersons});
        for (const TStatEntry& e : r.table.Entries())
            rows.append({n + e.text, e.count});
    }
    if (!WriteStatisticCsv(QFileInfo(files[1]).absoluteFilePath(), QStringLiteral("Statistic\tValue"),
                           QStringLiteral("Count"), rows))
        return Fail(QStringLiteral("ProblemWhileSaving"));
    std::fflush(stderr);
    std::_Exit(0);
}

// The duplicate candidates of FILE, one pair a line.
int WriteDuplicates(const QString& file, const QString& outFile, OutUi& ui)
{
    if (!OpenDuplicatesFile(file, ui))
        return 1;
    TMergeCandidates& candidates = MergeCandidates();
    if (!FindDuplicateCandidates(candidates))
        return Fail(QStringLiteral("Cancelled"));
    QByteArray text;
    for (const TMergeCandidate& line : candidates.Lines()) {
        const TPersonsPair& pair = line.Pair;
        text += pair.First->GetXrefId().toUtf8() + ' ' + pair.Second->GetXrefId().toUtf8() + ' ' +
                QByteArray::number(MatchPersonPair(pair.First, pair.Second)) + '\n';
    }
    QSaveFile out(QFileInfo(outFile).absoluteFilePath());
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return Fail(QStringLiteral("ProblemWhileSaving"));
    std::fflush(stderr);
    std::_Exit(0);
}

// The repair run over FILE: OUT is its protocol (UTF-8, one line each,
// then "Total: N"); --save writes the repaired data as GEDCOM (UTF-8), or,
// when nothing was changed, a copy of FILE as it was.
int RepairCommand(const QStringList& args)
{
    QStringList files;
    QString save;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--save" && i + 1 < args.size())
            save = QFileInfo(args[++i]).absoluteFilePath();
        else
            files << args[i];
    }
    if (files.size() != 2) {
        return Usage(u"repair");
    }
    OutUi ui;
    SetUserInterface(&ui);
    PrepareSession(QStringLiteral("de"));
    if (!OpenDuplicatesFile(files[0], ui))
        return 1;
    QStringList protocol;
    TRepairRun run(protocol);
    const int total = run.Run();
    QByteArray text;
    for (const QString& line : protocol)
        text += line.toUtf8() + '\n';
    text += "Total: " + QByteArray::number(total) + '\n';
    QSaveFile out(QFileInfo(files[1]).absoluteFilePath());
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return Fail(QStringLiteral("ProblemWhileSaving"));
    if (!save.isEmpty()) {
        bool saved = false;
        if (total > 0 || run.ChangedUncounted()) {
            saved = WriteGedcomFile(save, true, true);
        } else {
            QFile in(QFileInfo(files[0]).absoluteFilePath());
            QSaveFile copy(save);
            saved = in.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly) && copy.write(in.readAll()) >= 0 &&
                    copy.commit();
        }
        if (!saved)
            return Fail(QStringLiteral("ProblemWhileSaving"));
    }
    std::fflush(stderr);
    std::_Exit(0);
}


// wzk-out islands FILE OUT.txt [--delete XREF --save OUT.ged]: one island a
// line, the largest first: its size and the xref of its first person in
// list order.  --delete removes the island holding XREF (before listing)
// and --save writes what is left as GEDCOM (UTF-8).
int IslandsCommand(const QStringList& args)
{
    QStringList files;
    QString remove, save;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--delete" && i + 1 < args.size())
            remove = args[++i];
        else if (args[i] == u"--save" && i + 1 < args.size())
            save = QFileInfo(args[++i]).absoluteFilePath();
        else
            files << args[i];
    }
    if (files.size() != 2) {
        return Usage(u"islands");
    }
    OutUi ui;
    SetUserInterface(&ui);
    PrepareSession(QStringLiteral("en"));
    if (!OpenDuplicatesFile(files[0], ui))
        return 1;
    if (!remove.isEmpty()) {
        TPerson* member = FindByXref(remove);
        if (!member)
            return Fail(QStringLiteral("PersonDoesNotExist"));
        NumberIslands();
        DeletePersonGroup(IslandPersons(member->Group));
    }
    QByteArray text;
    for (const TIsland& island : IslandsBySize(NumberIslands()))
        text += QByteArray::number(island.Count) + ' ' + island.First->GetXrefId().toUtf8() + '\n';
    QSaveFile out(QFileInfo(files[1]).absoluteFilePath());
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return Fail(QStringLiteral("ProblemWhileSaving"));
    if (!save.isEmpty() && !WriteGedcomFile(save, true, true))
        return Fail(QStringLiteral("ProblemWhileSaving"));
    std::fflush(stderr);
    std::_Exit(0);
}

// "--person XREF" and "--lang en|de" from the arguments; the others are files.
void ReadPersonAndLanguage(const QStringList& args, QString& xref, QString& lang, QStringList& files)
{
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--person" && i + 1 < args.size())
            xref = args[++i];
        else if (args[i] == u"--lang" && i + 1 < args.size())
            lang = args[++i];
        else
            files << args[i];
    }
}

// ---- books -----------------------------------------------------------------------

bool BuildSampleBookOut(TDOCXReadWrite* document, TPerson* person)
{
    SetSampleBookOptions();
    return BuildSampleBook(document, person ? person->GetXrefId() : QStringLiteral("Sample book"), 6);
}

// The books and sheets as the book dialog leaves them (contents and
// indexes on); the sheets of the person, or of the person's families.
void SetBookOutOptions()
{
    TOptions& o = Options();
    o.BookTableOfContent = true;
    o.BookNameIndex = 1;
    o.BookPlaceIndex2 = 1;
    o.BookFamilyTrees = true;
    o.PreviewLines = true;
}
// --generations (0: all) and --numbering of the ancestor and descendant books.
struct BookOutWalk {
    int Generations = 0;
    int Numbering = dnDAboville;
};
BookOutWalk& BookOutWalkOptions()
{
    static BookOutWalk walk;
    return walk;
}
bool BuildAncestorBookOut(TDOCXReadWrite* document, TPerson* person)
{
    SetBookOutOptions();
    TOptions& o = Options();
    o.VFBKekule = true;
    o.VFBColorCoding = true;
    o.VFBAllGens = BookOutWalkOptions().Generations <= 0;
    if (!o.VFBAllGens)
        o.VFBMaxGens = BookOutWalkOptions().Generations;
    return CreateAncestryBook(119, document, person);
}
bool BuildDescendantBookOut(TDOCXReadWrite* document, TPerson* person)
{
    SetBookOutOptions();
    TOptions& o = Options();
    o.NFBPartner = true;
    o.NFBNumbers = BookOutWalkOptions().Numbering;
    o.NFBAllGens = BookOutWalkOptions().Generations <= 0;
    if (!o.NFBAllGens)
        o.NFBMaxGens = BookOutWalkOptions().Generations;
    return CreatePedigreeBook(119, document, person);
}
bool BuildFamilyBookOut(TDOCXReadWrite* document, TPerson*)
{
    SetBookOutOptions();
    return CreateFamilyBook(119, document);
}
// The place of the village family book (--place).
QString& VillageBookPlace()
{
    static QString place;
    return place;
}
bool BuildVillageBookOut(TDOCXReadWrite* document, TPerson*)
{
    SetBookOutOptions();
    FillLookupLists(true);  // the place lookup list the place chapter reads
    Options().FBPlace = VillageBookPlace();
    Options().FBPlaceOption = 0;
    Options().BookShowPics = 3;
    return CreateFamilyBook(119, document);
}
bool BuildPersonalSheetsOut(TDOCXReadWrite* document, TPerson* person)
{
    return CreatePersonalSheets(119, document, {person});
}
// One sheet for each family record of the person, as the family choice
// lists each once (however many lines name it).
bool BuildFamilySheetsOut(TDOCXReadWrite* document, TPerson* person)
{
    QList<TMyData*> families;
    QSet<const TMyData*> listed;
    for (int i = 0; i < person->FamilyCount(); ++i)
        if (TMyData* family = person->GetFamily(i); !listed.contains(family)) {
            listed.insert(family);
            families << family;
        }
    return CreateFamilySheets(119, document, families);
}

// The book kinds of the driver: one line each.
const struct BookOutKind {
    const char* name;
    bool needsPerson;
    bool (*build)(TDOCXReadWrite* document, TPerson* person);
} kBookOutKinds[] = {
    {"sample", false, BuildSampleBookOut},
    {"ancestor", true, BuildAncestorBookOut},
    {"descendant", true, BuildDescendantBookOut},
    {"family", false, BuildFamilyBookOut},
    {"village", false, BuildVillageBookOut},
    {"sheets", true, BuildPersonalSheetsOut},
    {"familysheets", true, BuildFamilySheetsOut},
};

// wzk-out book KIND [--person XREF] [--lang en|de] FILE OUT
int BookCommand(const QStringList& arguments)
{
    QString xref, lang = QStringLiteral("en");
    QStringList files;
    QStringList args = arguments;
    if (const qsizetype at = args.indexOf(QStringLiteral("--place")); at >= 0 && at + 1 < args.size()) {
        VillageBookPlace() = args[at + 1];
        args.remove(at, 2);
    }
    bool numbersOk = true;
    auto takeNumber = [&](const QString& name, int low, int high, int& value) {
        const qsizetype at = args.indexOf(name);
        if (at < 0)
            return;
        bool ok = false;
        value = args.value(at + 1).toInt(&ok);
        numbersOk = numbersOk && ok && value >= low && value <= high;
        args.remove(at, std::min<qsizetype>(2, args.size() - at));
    };
    takeNumber(QStringLiteral("--generations"), 1, 999, BookOutWalkOptions().Generations);
    takeNumber(QStringLiteral("--numbering"), dnConsecutive, dnDAboville, BookOutWalkOptions().Numbering);
    ReadPersonAndLanguage(args, xref, lang, files);
    const BookOutKind* kind = nullptr;
    for (const BookOutKind& k : kBookOutKinds)
        if (files.value(0) == QLatin1String(k.name))
            kind = &k;
    const QString ext = QFileInfo(files.value(2)).suffix().toLower();
    if (!kind || !numbersOk || files.size() != 3 || (kind->needsPerson && xref.isEmpty()) || (lang != u"en" && lang != u"de") ||
        (kind->build == BuildVillageBookOut && VillageBookPlace().isEmpty()) ||
        (ext != u"docx" && ext != u"pdf")) {
        return Usage(u"book");
    }
    OutUi ui;
    SetUserInterface(&ui);
    PrepareSession(lang);
    // As a user's first start: the genealogical signs and the placeholder
    // portraits are there.
    ResetOptionsToFirstStart();
    if (!OpenDuplicatesFile(files[1], ui))
        return 1;
    TPerson* person = xref.isEmpty() ? nullptr : FindByXref(xref);
    if (!xref.isEmpty() && !person)
        return Fail(QStringLiteral("PersonDoesNotExist"));
    TDOCXReadWrite document;
    if (!kind->build(&document, person))
        return Fail(ui.lastKey.isEmpty() ? QStringLiteral("UnknownProblemCreatingBook") : ui.lastKey);
    for (const QString& line : document.Editor.Report())
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    const QString out = QFileInfo(files[2]).absoluteFilePath();
    QString error;
    const bool ok = ext == u"pdf" ? WriteBookPdf(document.Editor, out, &error) : WriteBookDocx(document.Editor, out, &error);
    if (!ok)
        return Fail(QStringLiteral("ProblemWhileSaving"));
    std::fflush(stderr);
    std::_Exit(0);
}

// Every command with its usage, in the order "wzk-out" alone lists them.
int Usage(QStringView command)
{
    QStringList books;
    for (const BookOutKind& k : kBookOutKinds)
        books << QString::fromLatin1(k.name);
    const struct {
        const char* name;
        QString lines;
    } commands[] = {
        {"list", QStringLiteral("wzk-out list ancestors|ancestors-stems|top-ancestors|paternal-line|maternal-line|"
                                "descendants --person XREF [--lang en|de] FILE OUT\n"
                                "wzk-out list completeness|descendant-summary --person XREF [--lang en|de] FILE OUT\n"
                                "wzk-out list family|family-stems|events|events-by-years|names|places|tasks|"
                                "sources|sources-by-sources|family-facts|godparents|witnesses|addresses|changes|causes|"
                                "religions [--lang en|de] FILE OUT")},
        {"chart", QString::fromLatin1(chartout::kChartUsage)},
        {"book", QStringLiteral("wzk-out book %1 [--person XREF] [--place NAME] [--generations N] [--numbering 0-4] "
                                "[--lang en|de] FILE OUT.docx|OUT.pdf")
                     .arg(books.join(u'|'))},
        {"site", QStringLiteral("wzk-out site [--lang en|de] [--show-living] FILE OUTDIR")},
        {"stats", QStringLiteral("wzk-out stats [--lang en|de] FILE OUT.csv")},
        {"check", QStringLiteral("wzk-out check [--lang en|de] FILE OUT.txt")},
        {"repair", QStringLiteral("wzk-out repair FILE OUT.txt [--save REPAIRED.ged]")},
        {"duplicates", QStringLiteral("wzk-out duplicates FILE OUT.txt")},
        {"islands", QStringLiteral("wzk-out islands FILE OUT.txt [--delete XREF --save OUT.ged]")},
    };
    bool known = false;
    for (const auto& c : commands)
        known = known || command == QLatin1String(c.name);
    const char* lead = "usage: ";
    for (const auto& c : commands) {
        if (known && command != QLatin1String(c.name))
            continue;
        for (const QString& line : c.lines.split(u'\n')) {
            std::fprintf(stderr, "%s%s\n", lead, qUtf8Printable(line));
            lead = "       ";
        }
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // The page printer measures text: a GUI application without a screen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args[0] == u"chart") {
        const int status = chartout::RunChartCommand(args.mid(1));
        std::fflush(stderr);
        std::_Exit(status);
    }
    if (args.value(0) == u"check")
        return CheckCommand(args.mid(1));
    if (args.value(0) == u"book")
        return BookCommand(args.mid(1));
    if (args.value(0) == u"islands")
        return IslandsCommand(args.mid(1));
    if (args.value(0) == u"repair")
        return RepairCommand(args.mid(1));
    if (args.value(0) == u"site")
        return SiteCommand(args.mid(1));
    if (args.value(0) == u"stats")
        return StatsCommand(args.mid(1));
    QString kind, xref, lang = QStringLiteral("en");
    QStringList files;
    ReadPersonAndLanguage(args, xref, lang, files);
    const QString command = files.value(0);
    const bool duplicates = files.size() == 3 && files[0] == u"duplicates";
    if (duplicates) {
        kind = files[0];
        files = files.mid(1);
    } else if (files.size() == 4 && files[0] == u"list") {
        kind = files[1];
        files = files.mid(2);
    } else {
        files.clear();
    }
    const DataListKind* dataList = duplicates ? nullptr : FindDataListKind(kind);
    const bool needsPerson = !duplicates && (!dataList || dataList->needsPerson);
    if ((!duplicates && kind != u"ancestors" && !dataList) || (needsPerson && xref.isEmpty()) || files.size() != 2 ||
        (lang != u"en" && lang != u"de"))
        return Usage(command);  // every command when it names none

    OutUi ui;
    SetUserInterface(&ui);
    PrepareSession(lang);

    if (duplicates)
        return WriteDuplicates(files[0], files[1], ui);
    InstallImportSteps();
    AllData = new TAllData();
    PendingFileName = QFileInfo(files[0]).absoluteFilePath();
    if (!OpenDataFileEx(omOpenByName, QString()))
        return Fail(ui.lastKey.isEmpty() ? QStringLiteral("CouldNotOpenFile") : ui.lastKey);
    TPerson* proband = xref.isEmpty() ? nullptr : FindByXref(xref);
    if (needsPerson && !proband)
        return Fail(QStringLiteral("PersonDoesNotExist"));
    const auto writeList = [&](int target) {
        return dataList ? dataList->run(proband, target) : WriteAncestorList(proband, target, Options().ALSortierung + 1);
    };

    TOptions& o = Options();
    o.Liste = 0;
    o.Linie = 0;
    const QString out = QFileInfo(files[1]).absoluteFilePath();
    const QString ext = QFileInfo(out).suffix().toLower();
    bool ok = false;
    if (ext == u"pdf") {
        TPagePrinter printer;
        ListPagePrinter = &printer;
        ok = writeList(ltPrinter) && PrintPagesToPdf(printer, out);
        ListPagePrinter = nullptr;
    } else {
        const struct {
            const char* ext;
            int format;
        } types[] = {{"txt", lfText}, {"htm", lfHtml}, {"html", lfHtml}, {"tex", lfLatex}, {"rtf", lfRtf}, {"doc", lfWordDoc}};
        int format = 0;
        for (const auto& t : types)
            if (ext == QLatin1String(t.ext))
                format = t.format;
        if (!format)
            return Fail(QStringLiteral("NoKnownFileFormat"));
        // The name as asked: a type chosen in the dialog would give the
        // file that type's extension (".html" would become ".htm").
        ui.outPath = out;
        ui.filterIndex = 0;
        DialogFileType = format;
        ListEngine().OutputFormat = format;
        ok = writeList(ltFile);
    }
    if (!ok)
        return Fail(ui.lastKey.isEmpty() ? QStringLiteral("ProblemWhileSaving") : ui.lastKey);
    std::fflush(stderr);
    std::_Exit(0);
}
