/*
 * Chooses the rules for the program a file came from and runs them over its records.
 * SelectImportDialect finds the first fitting row of kDialects; RunDialectNormaliser applies that
 * row's normalisers to one person or family, and RunRecordTypeSteps runs its steps over whole
 * record types in AllData. ImportChangeCount tells a run whether it changed anything. Work that
 * reaches beyond one record goes through RunBeyondRecord: a thread that keeps such actions
 * collects them, TakeBeyondRecordActions hands them over, and RunKeptActions carries them out
 * later in order.
 */
#include "importers/Normalizers.h"

#include "base/TextCompare.h"
#include "core/Family.h"
#include "core/Person.h"
#include "importers/DialectFacts.h"
#include "importers/DialectRules.h"
#include "importers/ImportReport.h"

#include <QStringList>

#include <atomic>
#include <utility>
#include <vector>

namespace wzk {

// One counter per thread, so that work on another thread cannot disturb the before-and-after
// comparison in RunDialectNormaliser. A count made on one thread is not visible on another.
thread_local qint32 ImportChangeCount = 0;
bool ImportFromThisVersion = false;
// The hooks used here are tested before each call; an unset hook means that no HTML is removed.
TNormalizerHooks NormalizerHooks;

namespace {

using K = TRecordStepKind;

// Record passes, per source program.  Normaliser slots stay null until the
// program's normaliser is built; a step then only does what needs no
// normaliser.
const TRecordStep kFamilyHistorianSteps[] = {
    {K::NormaliseEach, u"OBJE SOUR NOTE SUBM REPO", &TMyData::NormalizeFromFamilyHistorian},
};
const TRecordStep kGeditcomSteps[] = {
    {K::NormaliseEach, u"OBJE SOUR NOTE SUBM REPO", &TMyData::NormalizeFromGeditcom},
    {K::RemoveAll, u"_PLC _BOK _LOG"},
};
const TRecordStep kHeredisSteps[] = {
    {K::NormaliseEach, u"OBJE SOUR SUBM", &TMyData::NormalizeFromHeredis},
};
const TRecordStep kGesw2Steps[] = {
    {K::RemoveWithoutId, u"SUBN"},
};
// The steps run in the order written, so the REPO, SUBM and SOUR records are normalised while the
// _TXT records still exist.
const TRecordStep kGenPlusSteps[] = {
    {K::NormaliseEach, u"REPO SUBM SOUR", &TMyData::NormalizeFromGenPlus},
    {K::RemoveLooseFamilies, u"FAM"},
    {K::RemoveAll, u"_TXT"},
};
const TRecordStep kPafSteps[] = {
    {K::NormaliseEach, u"SOUR NOTE", &TMyData::NormalizeFromPaf},
    {K::RemoveAll, u"_EVENT_DEFN"},
    {K::RemoveWithoutLines, u"REPO"},
};
const TRecordStep kSyniumSteps[] = {
    {K::NormaliseEach, u"OBJE SOUR NOTE REPO", &TMyData::NormalizeFromSynium},
    {K::RemoveAll, u"LABL _STF _STE"},
};
const TRecordStep kFamilyOriginsSteps[] = {
    {K::NormaliseEach, u"OBJE SOUR NOTE REPO", &TMyData::NormalizeFromFamilyOrigins},
};
const TRecordStep kPcAhnenSteps[] = {
    {K::RemoveSubmitterFile, u"SUBM"},
    {K::NormaliseEach, u"SOUR", &TMyData::NormalizeFromPcAhnen},
};
const TRecordStep kAhnenChronikSteps[] = {
    {K::NormaliseEach, u"NOTE OBJE", &TMyData::NormalizeFromAhnenChronik},
};
const TRecordStep kStammbaumSteps[] = {
    {K::NormaliseEach, u"SOUR SUBM", &TMyData::NormalizeFromGenprofiStammbaum},
};
const TRecordStep kAdamSteps[] = {
    {K::NormaliseEach, u"SOUR", &TMyData::NormalizeFromAdam},
};
// The submitter is normalised under its old id; the rename to "@SUBM1@" comes second.
const TRecordStep kGp96Steps[] = {
    {K::NormaliseEach, u"SUBM", &TMyData::NormalizeFromGp96Std},
    {K::RenameSubmitterS1, u"SUBM"},
};
const TRecordStep kWebtreesSteps[] = {
    {K::NormaliseEach, u"OBJE SOUR REPO", &TMyData::NormalizeFromWebtrees},
    {K::NormaliseDeleteEmptyNote, u"NOTE", &TMyData::NormalizeFromWebtrees},
};
const TRecordStep kAgesSteps[] = {
    {K::NormaliseThenDelete, u"_TASK", &TMyData::NormalizeFromAges},
    {K::NormaliseEach, u"SOUR OBJE _LOC", &TMyData::NormalizeFromAges},
};
// Submitters come first and name no normaliser: they lose their HTML, and those without sub-lines
// are removed. The ALBUM and _PUBLISH records go last, after the other types are normalised.
const TRecordStep kMyHeritageSteps[] = {
    {K::RemoveEmptySubmitters, u"SUBM"},
    {K::NormaliseStripHtml, u"SOUR NOTE REPO", &TMyData::NormalizeFromMyHeritage},
    {K::RemoveAll, u"ALBUM _PUBLISH"},
};
// NOTE and SUBM records get two passes, so the second can act on what the first left behind.
// Unlike in RunDialectNormaliser, the second pass does not depend on a change in the first.
const TRecordStep kEasyTreeSteps[] = {
    {K::NormaliseEach, u"SOUR", &TMyData::NormalizeFromEasyTree},
    {K::NormaliseEachTwice, u"NOTE SUBM", &TMyData::NormalizeFromEasyTree},
};
const TRecordStep kOlderWzkSteps[] = {
    {K::NormaliseThenDelete, u"_LOC", &TMyData::NormalizeFromOlderWzk},
};

using M = TSourceMatch;
using RName = TReportName;
// For rows without record steps; the loop in RunRecordTypeSteps then has nothing to do.
constexpr std::span<const TRecordStep> kNone{};

// The rows in the order they are tested.  The last row only names a program
// (it selects no normaliser).
const TImportDialect kDialects[] = {
    {{u"GEN_PLUS", nullptr}, M::Prefix, 8, true, {&TMyData::NormalizeFromGenPlus}, 1, false, false, kGenPlusSteps, RName::Fixed, u"Gen_Plus", true, dialect::GenPlusSerialRecord},
    {{u"PCAHNEN", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromPcAhnen}, 1, false, false, kPcAhnenSteps, RName::Fixed, u"PC-Ahnen", true},
    {{u"Ahnenforscher", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromAhnenforscher}, 1, false, false, kNone, RName::SourceId, nullptr, true},
    {{u"Ahnen-Chronik", nullptr}, M::Exact, 0, true,
     {&TMyData::NormalizeFromAhnenChronikTexts, &TMyData::NormalizeFromAhnenChronik}, 1, false, false, kAhnenChronikSteps, RName::SourceId, nullptr, true},
    {{u"PRO-GEN", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromProGen}, 1, false, false, kNone, RName::Fixed, u"Pro-Gen", true},
    {{u"GENprofi - Stammbaum", u"Stammbaum"}, M::Exact, 0, true, {&TMyData::NormalizeFromGenprofiStammbaum}, 1, false, false, kStammbaumSteps, RName::Fixed,
     u"GENprofi-Stammbaum", true},
    {{u"GP_96_STD", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromGp96Std}, 1, false, false, kGp96Steps, RName::Fixed, u"GENprofi", true},
    {{u"GFAHNEN", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromGfAhnen}, 1, false, false, kNone, RName::Fixed, u"GFAhnen", true},
    {{u"Adam", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromAdam}, 1, false, false, kAdamSteps, RName::SourceId, nullptr, true},
    {{u"RS-AHNEN", nullptr}, M::Prefix, 8, true, {&TMyData::NormalizeFromRsAhnen}, 1, false, false, kNone, RName::Fixed, u"RS-Ahnen", true},
    {{u"GESW2", nullptr}, M::Prefix, 5, true, {&TMyData::NormalizeFromGesw2}, 1, false, false, kGesw2Steps, RName::Fixed, u"GES-2000", true, dialect::Gesw2SerialRecord},
    {{u"AGES", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromAges}, 1, false, false, kAgesSteps, RName::Fixed, u"Ages!", true, dialect::AgesSerialRecord},
    {{u"webtrees", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromWebtrees}, 1, false, false, kWebtreesSteps, RName::SourceId, nullptr, true,
     dialect::WebtreesSerialRecord},
    {{u"MYHERITAGE", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromMyHeritage}, 2, true, false, kMyHeritageSteps, RName::Fixed, u"MyHeritage", true,
     dialect::MyHeritageSerialRecord},
    {{u"EasyTree", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromEasyTree}, 1, false, false, kEasyTreeSteps, RName::Fixed,
     u"EasyTree/Mein Stammbaum", true},
    {{u"GENPROFI", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromGenprofi, &TMyData::NormalizeFromGenprofiFinish}, 1, false, false, kNone, RName::Fixed,
     u"GENprofi (Gesamtexport im erweiterten GEDCOM-Format)", true, dialect::GenprofiSerialRecord},
    {{u"The Next Generation of Genealogy Sitebuilding", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromTng}, 1, false, false, kNone,
     RName::SourceId, nullptr, true},
    {{u"HEREDIS", nullptr}, M::PrefixUpper, 7, true, {&TMyData::NormalizeFromHeredis}, 1, false, false, kHeredisSteps, RName::None, nullptr, true,
     dialect::HeredisSerialRecord},
    {{u"WZK", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromOlderWzk}, 1, false, false, kOlderWzkSteps, RName::Fixed, u"Wurzelkorb", true},
    {{u"Ancestry.com Family Trees", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromAncestry}, 1, false, false, kNone, RName::SourceId, nullptr, true},
    {{u"GEDBAS", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromGedbas}, 1, false, true, kNone, RName::None, nullptr, true,
     dialect::GedbasSerialRecord},
    {{u"FAMILY_HISTORIAN", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromFamilyHistorian}, 1, false, false, kFamilyHistorianSteps, RName::Fixed,
     u"Family Historian", true},
    {{u"GEDITCOM", nullptr}, M::PrefixUpper, 8, true, {&TMyData::NormalizeFromGeditcom}, 1, false, false, kGeditcomSteps, RName::SourceId, nullptr, true},
    {{u"PAF", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromPaf, nullptr}, 1, false, false, kPafSteps,
     RName::Fixed, u"Personal Ancestral File", true},
    {{u"SyniumFamilyTree", nullptr}, M::Exact, 0, true, {&TMyData::NormalizeFromSynium}, 1, false, false, kSyniumSteps, RName::ProductName, nullptr, true,
     dialect::SyniumSerialRecord},
    {{u"FamilyOrigins", nullptr}, M::Exact, 0, true,
     {&TMyData::NormalizeFromFamilyOrigins, nullptr}, 1, false, false, kFamilyOriginsSteps, RName::None, nullptr, true},
    {{u"Family Origins", nullptr}, M::Exact, 0, false, {}, 1, false, false, kNone, RName::ProductName, nullptr},
};

// Tests one id of a row; the unused second slot is null and matches nothing. For the prefix kinds
// n must equal the length of the id: "GESW2" with n = 5 accepts any source id that starts with
// these five characters, while another n would compare texts of different lengths.
bool IdMatches(const char16_t* id, TSourceMatch match, int n, QStringView sourceId)
{
    if (!id)
        return false;
    const QStringView text(id);
    switch (match) {
    case TSourceMatch::Exact:
        return sourceId == text;
    case TSourceMatch::Prefix:
        return sourceId.left(n) == text;
    case TSourceMatch::PrefixUpper:
        // Only the source id is converted, so the id in the table must already be in capitals.
        // "Heredis" is compared as "HEREDIS".
        return LocaleUpperCase(sourceId.left(n).toString()) == text;
    }
    return false;
}

// Splits a list such as "OBJE SOUR NOTE" into its types; doubled spaces give no empty entry.
QStringList TypesOf(const char16_t* types) { return QString::fromUtf16(types).split(u' ', Qt::SkipEmptyParts); }

// The roots of a type's records in list order; a snapshot, so that the walk
// is not disturbed by the records it removes.
std::vector<TMyData*> RecordsOf(const QString& type)
{
    std::vector<TMyData*> out;
    if (!AllData)
        return out;
    // A type without a list gives an empty result, and the callers' loops then do nothing. The
    // pointers are borrowed from the list, so an entry must not be used again once its record is
    // removed.
    if (TRecordList* list = AllData->GetRecordList(type)) {
        out.reserve(size_t(list->Count()));
        for (int i = 0; i < list->Count(); ++i)
            if (TMyData* r = list->RecordAt(i))
                out.push_back(r);
    }
    return out;
}

// The record is gone when this returns. Callers pass counted = false where the removal follows a
// normaliser pass that has its own change scope, and true where the removal itself is the change
// to report.
void RemoveRecord(TMyData* record, bool counted)
{
    if (counted) {
        ++ImportChangeCount;
        // The report is given the record, so this has to happen before the deletion.
        NoteImportChanges(record, TImportChangeKind::RecordRemoved, 1);
    }
    // Families go through DeleteFamilyRecord instead of a plain delete.
    if (record->GetTag() == u"FAM")
        DeleteFamilyRecord(record);
    else
        delete record;
}

// True only when the hook is set and reports more than zero changes. The callers add one to
// ImportChangeCount per record, not the number of changes.
bool HtmlChanged(TMyData* record, TImportReportList* notices)
{
    return NormalizerHooks.RemoveHtmlFromTexts && NormalizerHooks.RemoveHtmlFromTexts(record, notices) > 0;
}

// The text of a note record: its value with the CONT/CONC lines the reader
// folded into it; a note that keeps sub-lines of content is not empty.
bool IsEmptyNote(const TMyData* note) { return dialect::IsEmptyNoteRecord(note); }

// Runs one step for each of its types in turn; a break in the switch ends the work on the current
// type only. AllData must be set: some cases use it without a test, relying on the check in
// RunRecordTypeSteps.
void RunStep(const TRecordStep& step, TImportReportList* notices)
{
    const TNormalizer fn = step.Normalizer;
    for (const QString& type : TypesOf(step.Types)) {
        switch (step.Kind) {
        case K::NormaliseEach:
        case K::NormaliseEachTwice:
            if (!fn)
                break;
            for (TMyData* r : RecordsOf(type)) {
                TImportChangeScope changes;
                (void)(r->*fn)();
                // Both passes lie within one change scope, so they are reported together. The
                // returned wish to delete is ignored in these two kinds.
                if (step.Kind == K::NormaliseEachTwice)
                    (void)(r->*fn)();
                changes.Done(r, TImportChangeKind::Other);
            }
            break;
        case K::NormaliseThenDelete: {
            // Without its normaliser the records keep what they carry.
            if (!fn)
                break;
            const std::vector<TMyData*> records = RecordsOf(type);
            for (auto it = records.rbegin(); it != records.rend(); ++it) {
                TImportChangeScope changes;
                // Here the normaliser's answer decides whether the record stays.
                const bool remove = (*it->*fn)();
                // Done is given the record, so it must come before the removal.
                changes.Done(*it, TImportChangeKind::Other);
                if (remove)
                    RemoveRecord(*it, false);
            }
            break;
        }
        // Differs from the kind above in two ways: it works without a normaliser too, and
        // emptiness decides on the removal, not the normaliser's answer. The test comes after
        // normalising, since that may change the note's content.
        case K::NormaliseDeleteEmptyNote: {
            const std::vector<TMyData*> records = RecordsOf(type);
            for (auto it = records.rbegin(); it != records.rend(); ++it) {
                TImportChangeScope changes;
                if (fn)
                    (void)(*it->*fn)();
                changes.Done(*it, TImportChangeKind::Other);
                if (IsEmptyNote(*it))
                    RemoveRecord(*it, false);
            }
            break;
        }
        case K::NormaliseStripHtml:
            for (TMyData* r : RecordsOf(type)) {
                TImportChangeScope changes;
                if (fn)
                    (void)(r->*fn)();
                // The count is raised before Done closes the scope, so the stripped HTML belongs
                // to this record's changes.
                if (HtmlChanged(r, notices))
                    ++ImportChangeCount;
                changes.Done(r, TImportChangeKind::Other);
            }
            break;
        case K::RemoveAll: {
            const std::vector<TMyData*> records = RecordsOf(type);
            for (auto it = records.rbegin(); it != records.rend(); ++it)
                RemoveRecord(*it, true);
            break;
        }
        case K::RemoveWithoutId: {
            const std::vector<TMyData*> records = RecordsOf(type);
            // An id made only of blanks counts as missing.
            for (auto it = records.rbegin(); it != records.rend(); ++it)
                if ((*it)->GetXrefId().trimmed().isEmpty())
                    RemoveRecord(*it, true);
            break;
        }
        case K::RemoveWithoutLines: {
            const std::vector<TMyData*> records = RecordsOf(type);
            // Only sub-lines count; a record with a value of its own but no sub-lines is removed
            // too.
            for (auto it = records.rbegin(); it != records.rend(); ++it)
                if ((*it)->ChildCount() == 0)
                    RemoveRecord(*it, true);
            break;
        }
        case K::RemoveEmptySubmitters: {
            const std::vector<TMyData*> records = RecordsOf(type);
            for (auto it = records.rbegin(); it != records.rend(); ++it) {
                TMyData* r = *it;
                TImportChangeScope changes;
                // Runs once with a normaliser and not at all without one.
                for (int run = 0; fn && run < 1; ++run)
                    (void)(r->*fn)();
                if (HtmlChanged(r, notices))
                    ++ImportChangeCount;
                changes.Done(r, TImportChangeKind::Other);
                // Tested only now, because normalising and stripping may change the number of
                // sub-lines.
                if (r->ChildCount() > 0)
                    continue;
                // The header's pointer goes before the record does: the comparison needs the
                // record's id, and a pointer left behind would lead nowhere. A header that names
                // another submitter is left alone.
                if (TMyData* head = AllData->GetRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"))) {
                    const int i = head->IndexOfChildTag(u"SUBM");
                    if (i >= 0 && head->GetChild(i)->GetValue().trimmed() == r->GetXrefId())
                        head->DeleteChildAt(i);
                }
                RemoveRecord(r, true);
            }
            break;
        }
        case K::RemoveSubmitterFile:
            if (TMyData* subm = AllData->GetSubmitterRecord(false))
                subm->DeleteByPath(u"FILE");
            break;
        // Gives the submitter "@S1@" the id "@SUBM1@". Nothing happens when there is no such
        // record or the new id is taken.
        case K::RenameSubmitterS1: {
            const QString oldId = QStringLiteral("@S1@"), newId = QStringLiteral("@SUBM1@");
            TMyData* r = AllData->GetRecord(type, oldId);
            // Never replace a record that already holds the new id.
            if (!r || r->GetXrefId() != oldId || AllData->GetRecord(type, newId))
                break;
            // The record leaves the register while it still carries the old id, then gets the new
            // one and is entered under it. With the id changed first, UnregisterRecord would be
            // given a record that no longer shows the id it was entered under.
            AllData->UnregisterRecord(r);
            r->SetXrefId(newId);
            AllData->AddRecord(type, newId, r);
            // The header's pointer follows, so that the submitter stays linked.
            if (TMyData* head = AllData->GetRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD")))
                for (int i = 0; i < head->ChildCount(); ++i)
                    if (TMyData* c = head->GetChild(i); c && c->GetTag() == u"SUBM" && c->GetValue().trimmed() == oldId)
                        c->SetValueRaw(newId);
            break;
        }
        // Removes families that connect nobody: those without members and those whose only member
        // is a child. A family with a single partner stays, as does one with two or more members.
        case K::RemoveLooseFamilies: {
            const std::vector<TMyData*> families = RecordsOf(type);
            for (auto it = families.rbegin(); it != families.rend(); ++it) {
                TMyData* fam = *it;
                const int members = fam->CountFamilyMembers();
                if (members == 0) {
                    RemoveRecord(fam, true);
                } else if (members == 1 && FamilyChildCount(fam) == 1) {
                    // The child's FAMC line is taken out while the family's id can still be read.
                    // If "@F3@" holds one child and nobody else, the child loses "FAMC @F3@" and
                    // then "@F3@" is removed.
                    if (TPerson* child = GetFamilyChild(fam, 0))
                        child->DeleteByPathAndValue(u"FAMC", fam->GetXrefId());
                    RemoveRecord(fam, true);
                }
            }
            break;
        }
        }
    }
}

}  // namespace

std::span<const TImportDialect> ImportDialects() { return kDialects; }

// Either id of the row may fit; both are tested with the same kind of match and the same prefix
// length.
bool DialectMatches(const TImportDialect& row, QStringView sourceId)
{
    return IdMatches(row.Ids[0], row.Match, row.PrefixLength, sourceId) ||
           IdMatches(row.Ids[1], row.Match, row.PrefixLength, sourceId);
}

// The first fitting row wins, so the table order decides where two rows could match. Rows without
// a normaliser are passed over, and "Family Origins" therefore gives null. The result points into
// the static table and stays valid for the whole run.
const TImportDialect* SelectImportDialect(QStringView sourceId)
{
    for (const TImportDialect& row : kDialects)
        if (row.SelectsNormalizer && DialectMatches(row, sourceId))
            return &row;
    return nullptr;
}

// Also considers rows that SelectImportDialect passes over. The first match settles the name, even
// when its kind is None and the result is empty: "GESW2" gives "GES-2000", "HEREDIS" gives "". An
// unknown source gives "" as well.
QString GetDialectReportName(QStringView sourceId, const QString& productName)
{
    for (const TImportDialect& row : kDialects) {
        if (!DialectMatches(row, sourceId))
            continue;
        switch (row.ReportKind) {
        case TReportName::None:
            return QString();
        case TReportName::Fixed:
            return QString::fromUtf16(row.ReportName);
        case TReportName::SourceId:
            return sourceId.toString();
        case TReportName::ProductName:
            // A file that names no product is reported under its source id.
            return productName.isEmpty() ? sourceId.toString() : productName;
        }
    }
    return QString();
}

// Applies the row's normalisers in their order, null slots skipped, up to Runs times. HTML is
// stripped once, after the last run, and adds one to the count. Without a dialect, a person or its
// data nothing happens.
void RunDialectNormaliser(const TImportDialect* dialect, TPerson* person, TImportReportList* notices)
{
    if (!dialect || !person || !person->Data)
        return;
    for (int run = 0; run < dialect->Runs; ++run) {
        // With a count of 40 before and after a run, the loop ends early; a change to 41 allows
        // the next run, if Runs permits one. A normaliser that changes lines without counting
        // would lose its further run.
        const qint32 before = ImportChangeCount;
        for (TNormalizer fn : dialect->Normalizers)
            if (fn)
                (void)(person->Data->*fn)();  // a person is never deleted by its normaliser
        // Every rule counts what it changes: a run that counted nothing left
        // the lines as they were, and the next would find the same.
        if (ImportChangeCount == before)
            break;
    }
    if (dialect->StripHtml && NormalizerHooks.StripPersonHtml && NormalizerHooks.StripPersonHtml(person, notices))
        ++ImportChangeCount;
}

// Works like the overload for persons, but collects the normalisers' wish to delete. It deletes
// nothing itself; the result tells the caller.
bool RunDialectNormaliser(const TImportDialect* dialect, TMyData* family, TImportReportList* notices)
{
    if (!dialect || !family)
        return false;
    // Set once and never reset, so a wish from the first run survives a second run that returns
    // false.
    bool remove = false;
    for (int run = 0; run < dialect->Runs; ++run) {
        const qint32 before = ImportChangeCount;
        for (TNormalizer fn : dialect->Normalizers)
            if (fn && (family->*fn)())
                remove = true;
        if (ImportChangeCount == before)
            break;
    }
    if (dialect->StripHtml && HtmlChanged(family, notices))
        ++ImportChangeCount;
    // The wish counts only for dialects that may delete families; for the others the result is
    // false.
    return remove && dialect->DeletesFamilies;
}

namespace {
// Flag, list and run number are kept per thread, so one thread can collect actions while another
// carries its own out at once.
thread_local bool KeepActions = false;
thread_local std::vector<std::function<void()>> KeptActions;
thread_local quint64 KeepingRun = 0;
// Shared by all threads and atomic, so two threads that start keeping at the same time get
// different numbers.
std::atomic<quint64> KeepingRuns{0};
}  // namespace

// A kept action runs after the caller has returned, perhaps on another thread. It must therefore
// own what it captures and not refer to the caller's local variables.
void RunBeyondRecord(std::function<void()> action)
{
    if (KeepActions)
        KeptActions.push_back(std::move(action));
    else
        action();
}

// Each start of keeping gets a new number, 1 for the first; switching off sets it to 0. Actions
// already collected are neither run nor dropped here, but wait for TakeBeyondRecordActions.
void KeepBeyondRecordActions(bool keep)
{
    KeepActions = keep;
    KeepingRun = keep ? ++KeepingRuns : 0;
}

quint64 KeepingBeyondRecordActions() { return KeepingRun; }

// Hands over the list and leaves an empty one. The list belongs to the thread, so this must be
// called on the thread that collected the actions.
std::vector<std::function<void()>> TakeBeyondRecordActions() { return std::exchange(KeptActions, {}); }

namespace {
// Neither per thread nor atomic: RunKeptActions and the readers of the batch number must not run
// at the same time on different threads.
quint64 LastBatch = 0;
quint64 RunningBatch = 0;
}  // namespace

// Runs the lists in their order and each list from front to back: {{a, b}, {c}} gives a, b, c. All
// actions of one call see the same batch number, and the next call gets a higher one.
void RunKeptActions(const std::vector<std::vector<std::function<void()>>>& kept)
{
    RunningBatch = ++LastBatch;
    for (const auto& actions : kept)
        for (const auto& action : actions)
            action();
    RunningBatch = 0;
}

// Zero outside RunKeptActions, so an action can tell by the number whether it belongs to the same
// batch as an earlier one.
quint64 BeyondRecordBatch() { return RunningBatch; }

// Without a dialect there is no normaliser to run, so nothing speaks against a worker thread.
bool DialectRunsOnWorkers(const TImportDialect* dialect)
{
    if (!dialect)
        return true;
    return dialect->OwnRecord;
}

// Decides for a single record. The place test applies to every dialect; the row's own test is
// asked only when that one says no, and a row without one adds no restriction. Without a dialect
// the answer is false.
bool DialectNeedsMainThread(const TImportDialect* dialect, const TMyData* root)
{
    // Every table trims values, and a changed place value updates the
    // program-wide place index.
    return dialect && (dialect::PlaceTrimSerialRecord(root) || (dialect->SerialRecord && dialect->SerialRecord(root)));
}

// Runs the row's steps in table order, each over all its types before the next begins. The test
// for AllData here is what the cases in RunStep rely on.
void RunRecordTypeSteps(const TImportDialect* dialect, TImportReportList* notices)
{
    if (!dialect || !AllData)
        return;
    for (const TRecordStep& step : dialect->RecordSteps)
        RunStep(step, notices);
}

}  // namespace wzk
