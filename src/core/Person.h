#pragma once
// Chief header of the family database core, and the person.
//
// A TPerson owns its "INDI" record (Data, a tree of TMyData lines) and
// carries beside it what the rest of the program needs quickly: its xref
// id, its neighbours in the name-ordered person list, cached parents and
// children, godparent and witness back-references, change flags, a lineage
// colour and scratch fields for walks over all persons.
//
// Kinship is held in GEDCOM lines, not in the object: "FAMC" lines name the
// families in which the person is a child (the first one is the parent
// family proper), "FAMS" lines the families in which it is a partner.  The
// kinship operations below walk those lines on every call, in fixed orders:
//  - families: the "FAMS" lines in line order;
//  - children: family by family in that order, the "CHIL" lines of each in
//    line order; every "CHIL" line has a position, also one naming nobody;
//  - father and mother: from the first "FAMC" line;
//  - siblings: the father's other children, then the mother's children of
//    her other families.

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

// TPerson (Person.h, the chief header of the core, includes the other two):
// owns its INDI root Data; see "Persons, families and the person list".
//
// TPerson (Person.h): fields as public members with their established names
// (XrefId, ChildList, FatherCache, WorkNumber, ...; the old-import partner
// lists are one vector OldPartners). A new registered person gets "RIN" "ZQ:"
// + id without at signs and a "_UID" (NewGuidHex + AddUidChecksum,
// ListItems.h); the default constructor adds "_CREA" from wzk::Now(). Field
// accessors, SetValueByPath with the place rule, kinship (Kinship.cpp:
// families = FAMS lines in order, children = family by family, every CHIL line
// a position, father/mother from the first FAMC, siblings = father's children
// then the mother's others) and linking (KinshipLinks.cpp). A person deleted
// while it is still in the person list leaves the list (UnlinkFromPersonList)
// before the notification. GetFamily repairs a FAMS line naming a missing
// record; FindFamily is the lookup that changes nothing.
//
// TPersonHooks PersonHooks (Person.h): services the person calls but does not
// own, null until their owner installs them: the place index
// (AddPlaceReference, FindPlaceLocationId, RemovePlaceReferences) and the
// godparent and witness link finders used by the destructor.
//
// Person record entry points (PersonRecords.cpp, members declared in
// Person.h): link repairs (a root that is itself a broken link is replaced by
// an empty one), ReplacePersonLinks, FindNodeWithValue, HasSameNameAs,
// FindSourceByTitle, the place/value/search forwarders.
//
// Person entry points that reach other layers: GetMatchPersonJson(Indented)
// (src/research/MatchRequestJson.h: BuildMatchPersonJson, GetEventsJson, the
// person block of a record-matching request), RemapLinks (parallel old/new id
// lists, any depth), and in src/fileio/PersonFileOps.cpp WriteGedcom (the
// GEDCOM writer's WriteGedcom) and RelinkMediaFiles (LocateMediaFiles).

namespace wzk {

struct TPersonMenu;
class TGedcomFile;

class TPerson {
public:
    // A registered person under a new id, with "RIN", "_UID" and creation date.
    TPerson();
    // A person with "_UID"; registered under a new id with "RIN" only when
    // the flag is set; no creation date.
    explicit TPerson(bool registerPerson);
    // An unregistered person with nothing but its "INDI" root: for a reader
    // that fills it from lines which hold its "_UID" (or none) anyway.
    struct Unfilled {};
    explicit TPerson(Unfilled);
    // A registered person under the given id (trimmed; a new id when empty),
    // with "RIN" and "_UID"; no creation date.
    explicit TPerson(const QString& id);
    explicit TPerson(const char* id) : TPerson(QString::fromUtf8(id)) {}
    // Unless FreeingAll: drops media, place references, the store entry and
    // the godparent and witness links that name the person; frees the tree.
    ~TPerson();
    TPerson(const TPerson&) = delete;
    TPerson& operator=(const TPerson&) = delete;

    // ---- fields ----------------------------------------------------------
    TMyData* Data = nullptr;              // the INDI root, owned, never null
    QList<TPerson*> ChildList;            // cached children (not owned), see RebuildChildList
    QList<TMyData*> GodparentRefs;        // event lines of others naming this person as godparent
    QList<TMyData*> WitnessRefs;          // family events naming this person as witness
    qint32 Index = 0;                     // per computation (native file number, walk counters)
    qint16 LivingCache = -1;              // -1 unknown, 1 living, 0 not living
    TPerson* Prev = nullptr;              // neighbours in the person list
    TPerson* Next = nullptr;
    qint64 WorkNumber = 0;                // per computation: sequence, ancestor number, mark
    qint32 Group = 0;                     // per computation
    quint8 Visited = 0;                   // per computation
    QString WorkText;                     // per computation
    bool Modified = false;                // changed since the editor loaded the person
    bool FactModified = false;            // changed since the last single fact was stored
    bool UidMade = false;                 // "_UID" made here, not read: new at every import
    QString XrefId;                       // such as @I12@; the same text as Data's id
    qint32 Color = -1;                    // lineage colour, -1 none
    qint32 ColorDepth = 0;

    // Partners read from a native file of an old format, turned into
    // families after reading; one entry per partner number.
    struct TOldPartner {
        QString MarriageDate;
        QString MarriagePlace;
        TPerson* Partner = nullptr;
        QString FamilyId;
    };
    std::vector<TOldPartner> OldPartners;
    QList<TPerson*> OldPersonList;        // children read from an old native file

    TPerson* FatherCache = nullptr;       // result of the last GetFather, or a caller's choice
    TPerson* MotherCache = nullptr;

    // ---- identity --------------------------------------------------------
    const QString& GetXrefId() const { return XrefId; }
    // Writes the id into the person and its root; adds "RIN" of "ZQ:" and
    // the id without at signs when the person has none.  The store entry is
    // the caller's business.
    void SetXrefId(const QString& id);
    // The "_UID" value; a new identifier (not stored) when it is empty.
    QString GetUidOrNew() const;

    // ---- access to the record tree --------------------------------------
    QString GetValueByPath(QStringView path) const;
    // Sets a value by path; for a path ending in "PLAC" also records the
    // person with the place and keeps the line's "_LOC" link in step.
    bool SetValueByPath(const QString& path, const QString& value);
    bool SetValueByNumberedPath(const QString& path, const QString& value);
    bool SetValueByNumberedPath(const QString& path, const QString& value, TMyData::TTagIndex& index);
    bool DeleteByPathAndValue(QStringView path, QStringView value);
    TMyData* AddChildByPath(QStringView path, const QString& value);
    TMyData* FindChildWithValue(QStringView tag, QStringView value) const;
    // The n-th (0-based) top-level line with exactly the tag; Data for an
    // empty tag; null for n < 0 or fewer lines.
    TMyData* GetFact(QStringView tag, int n) const;
    QString GetFactValue(QStringView tag, int n) const;
    int CountTag(QStringView tag) const;
    int CountFactsOfKind(QStringView tag, const QString& typeText) const;
    TMyData* FindByNumberedPath(QStringView path) const;
    bool IsBlank() const;
    void DeleteAllMedia();

    // ---- media entries (Media.cpp) ------------------------------------------
    // The root's "OBJE" and "FILE" children, numbered from 0 in child order.
    int MediaCount() const;
    TMyData* GetMediaNode(int i) const;
    QString GetMediaPath(int i) const;
    QString GetMediaTitleAt(int i) const;
    QString GetMediaDateAt(int i) const;
    void SetMediaTitle(int i, const QString& title);
    void SetMediaDate(int i, const QString& date);
    void SetMediaFile(int i, const QString& path);
    QString GetMediaFileNamePart(int i) const;
    QString GetMediaFolderPart(int i) const;
    int GetMediaCategoryAt(int i) const;
    void SetMediaCategoryAt(int i, int category);
    bool HasLocalMediaFile() const;
    int CountImageMedia() const;
    // Deletes the entry at media position n with its subtree.
    void DeleteMedia(int n);
    int MediaIndexOfImage(int n) const;
    int ImageIndexOfMedia(int position) const;
    // The media position of the picture that represents the person; -1 none.
    int PrimaryPictureIndex() const;
    // The picture that represents the person resolves to a file.
    bool HasMainPictureFile() const;
    // Some image entry resolves to a file.
    bool HasImageFile() const;

    // ---- places (Places.cpp) -------------------------------------------------
    // The "_LOC" of a "PLAC" line of exactly that name in the person's
    // records, its families included.
    QString FindPlaceLocId(const QString& name) const;
    bool HasNoPlace() const;
    bool HasPlaceMatchingFilter() const;

    // ---- list links --------------------------------------------------------
    TPerson* GetPrev() const { return Prev; }
    void SetPrev(TPerson* p) { Prev = p; }
    TPerson* GetNext() const { return Next; }
    void SetNext(TPerson* p) { Next = p; }

    // ---- named fields ------------------------------------------------------
    QString GetSurname() const;
    void SetSurname(const QString& v);
    QString GetSurnameWithPrefix() const;
    QString GetDisplaySurname() const;     // by FamilyNameMode
    QString GetMarriedName() const;        // of the first NAME line
    QString GetGivenNames() const;
    void SetGivenNames(const QString& v);
    QString GetGivenNamesWithSuffix() const;
    QString GetNote() const;
    void SetNoteText(const QString& v);
    QString GetSource() const;
    void SetSourceText(const QString& v);
    QString GetBirthDate() const;
    void SetBirthDate(const QString& v);
    QString GetBirthPlace() const;
    void SetBirthPlace(const QString& v);
    QString GetDeathDate() const;
    void SetDeathDate(const QString& v);
    QString GetDeathPlace() const;
    void SetDeathPlace(const QString& v);
    QString GetBurialDate() const;
    void SetBurialDate(const QString& v);
    QString GetBurialPlace() const;
    void SetBurialPlace(const QString& v);
    QString GetConfirmationDate() const;
    void SetConfirmationDate(const QString& v);
    QString GetConfirmationPlace() const;
    void SetConfirmationPlace(const QString& v);
    QString GetConfirmationAddress() const;
    void SetConfirmationAddress(const QString& v);
    QString GetReligion() const;
    void SetReligion(const QString& v);
    int GetSex() const;                    // 0 none, 1 male, 2 female, 3 other
    void SetSex(int code);
    QString GetOccupation() const;         // the primary OCCU line
    void SetOccupation(const QString& v);
    int PrimaryOccupationIndex() const;
    TMyData* GetChristeningEvent() const;  // CHR, else BAPM, else CHRA
    QString GetChristeningDate() const;
    void SetChristeningDate(const QString& v);
    QString GetChristeningPlace() const;
    void SetChristeningPlace(const QString& v);
    QString GetChristeningAddress() const;
    void SetChristeningAddress(const QString& v);
    QString GetGodparents() const;
    void SetGodparents(const QString& v);
    // Birth date, else christening date: the date that orders namesakes.
    QString GetBirthOrChristeningDate() const;
    // The same text as held in the record tree, without a copy (copies of
    // texts shared by many persons slow down the sort's threads).
    const QString& BirthOrChristeningDateText() const;

    // ---- notes, sources and clean-up passes (RecordTexts.cpp, NodeUtils.cpp) ----
    // The note and citation texts of the person's own lines; the forms
    // without comment lines leave out lines that begin with "//".
    QString GetNotesText() const;
    QString GetNotesWithoutComments() const;
    QString GetSourcesText() const;
    QString GetSourcesWithoutComments() const;
    // Trims every value of the tree; with a log, a heading line goes above
    // the lines of the changes.
    bool TrimValues(TStringList* log);
    // HTML mark-up removed from the person's texts, with the same heading.
    bool StripHtmlTags(TStringList* log);
    // Every date of the tree in its normalised form; the pass writes its own lines.
    bool NormalizeDateValues(TStringList* log);
    // Whether a text of the tree needs a Unicode encoding.
    bool NeedsUnicode() const;

    // Change stamps ("_CREA" and "CHAN": today in GEDCOM form and the time).
    void SetCreationDate();
    void TouchChangeDate();

    // ---- modification state --------------------------------------------------
    // With b: marks the person (Modified, FactModified) and the data.
    bool SetModified(bool b);
    void ClearModified() { Modified = false; }
    void ClearFactModified() { FactModified = false; }

    // ---- texts (PersonSummary.cpp, NameIndex.cpp) ----------------------------
    // The top-level lines of the record; null out of range.
    TMyData* GetTreeChild(int index) const;
    int TreeChildCount() const;
    bool IsPrivate() const;  // the record is marked private
    // The summary of the person (marks of the tree and its families cleared
    // first): flags forOutput, withNotes, withSources, withPartners; the list
    // forms collect the partners written and take forWeb and a privacy mask
    // (privacyOn: the partners' masks count too, see PersonSummary.h).
    QString GetSummaryText(bool forOutput, bool withNotes, bool withSources);
    QString GetSummaryTextEx(bool forOutput, bool withNotes, bool withSources, bool withPartners);
    QString GetSummaryTextWithList(QList<TPerson*>* list, bool forOutput, bool withNotes, bool withSources,
                                   bool forWeb, int privacyMask, bool privacyOn);
    // The same without the partnerships (FAMS lines and families marked done).
    QString GetSummaryTextWithoutFamilies(QList<TPerson*>* list, bool forOutput, bool withNotes, bool withSources,
                                          bool forWeb, int privacyMask);
    // The names of the record after the text (marks not cleared).
    QString GetOtherNamesText(const QString& text);
    // The surname as FamilyNameMode shows it (married name, birth-name word).
    QString GetSurnameAsShown() const;
    QString GetCallName() const;
    QString GetCallNameOrFirstGiven() const;
    // Record matches of the online search ("_INET._MHRM" + "_INET._MHSM");
    // -1 when neither is a number.
    int OnlineMatchCount() const;
    QString GetOnlineMatchHint() const;

    // ---- parents ---------------------------------------------------------------
    TMyData* GetParentFamily() const;      // the family of the first FAMC line
    TPerson* GetFather();                  // also stored in FatherCache
    TPerson* GetMother();                  // also stored in MotherCache
    bool HasParent();
    int ParentCount();
    QString GetFatherName();
    QString GetMotherName();
    int ParentFamilyCount() const;
    int FatherCount() const;
    int MotherCount() const;
    TPerson* GetFatherN(int n) const;
    TPerson* GetMotherN(int n) const;

    // ---- families and partners ----------------------------------------------------
    int FamilyCount() const;
    bool HasFamily() const { return FamilyCount() > 0; }
    // The family of the i-th FAMS line; makes the record of a line that names
    // a missing one (and marks the person modified).
    TMyData* GetFamily(int i);
    TMyData* GetOrCreateFamily(int i, bool create);
    // The same lookup without any repair: null when the record is missing.
    TMyData* FindFamily(int i) const;
    TMyData* GetFamilyLine(int i) const;
    bool SwapFamilies(int i, int j);
    TPerson* GetSpouse(int i);
    QString GetSpouseName(int i);
    int PartnerCount();
    // Whether a partner of one of the person's own families has a parent.
    bool PartnerHasParents();
    int IndexOfSpouse(TPerson* partner);
    int FamilyCountWith(TPerson* person) const;
    bool IsPartnerOf(TPerson* person) const { return FamilyCountWith(person) > 0; }
    QList<TPerson*> NewSpouseList();
    int IndexOfChildFamily(TPerson* child) const;

    // ---- children ------------------------------------------------------------
    int ChildCount() const;
    TPerson* GetChild(int n) const;
    QString GetChildName(int n) const;
    TMyData* GetFamilyOfChild(int n) const;
    int FamilyIndexOfChild(int n) const;
    // FamilyIndexOfChild(n) for every child line n in one walk.
    std::vector<int> FamilyIndexesOfChildren() const;
    int ChildIndex(const TPerson* child) const;
    bool IsParentOf(const TPerson* child) const { return ChildIndex(child) >= 0; }
    int ChildIndexExcept(const TPerson* child, const TMyData* skipFamily, const TPerson* skipChild) const;
    void CollectChildren(QList<TPerson*>& list) const;
    void CollectChildrenExcept(QList<TPerson*>& list, const TMyData* skipFamily, const TPerson* skipChild) const;
    bool HasAtLeastChildren(int n) const;
    bool HasChildren() const { return HasAtLeastChildren(1); }
    int FamilyChildCount(int i);
    int OwnChildCount() const;
    TPerson* GetOwnChild(int n) const;
    int ChildCountWith(TPerson* partner) const;
    TPerson* GetChildWith(int n, TPerson* partner) const;
    int OwnChildCountWith(TPerson* partner) const;
    TPerson* GetOwnChildWith(int n, TPerson* partner) const;
    // GetOwnChild(i) and GetOwnChildWith(i, partner) for every i in one walk
    // (each of those walks the children up to i).
    QList<TPerson*> OwnChildren() const;
    QList<TPerson*> OwnChildrenWith(TPerson* partner) const;
    int ChildIndexOfNthWith(int n, TPerson* otherParent) const;

    // ---- siblings --------------------------------------------------------------
    // Appends the sibling sequence to the list.
    void CollectSiblings(QList<TPerson*>& list) const;
    int SiblingCount() const;
    TPerson* GetSibling(int i) const;
    int SiblingIndex(const TPerson* person) const;
    QString GetSiblingName(int i) const;
    bool HasSiblings() const;

    // ---- child list cache ---------------------------------------------------------
    void RebuildChildList();
    void AddToChildList(TPerson* child);
    // After a child line was appended to one of this person's families for
    // a child of no family before: the cached children gain it at their end
    // when no later family of the person holds a child line (the order a
    // rebuild gives).  False, with the list unchanged, when it must be
    // rebuilt instead.
    bool AppendNewChildOf(const TMyData* family, TPerson* child);

    // 0 the person plays a father's part, 1 a mother's, -1 unknown.
    int SexFromFamilyRole() const;

    // ---- linking relatives (called on the child) -----------------------------------
    void SetFather(TPerson* father);
    void SetMother(TPerson* mother);
    void RemoveFather(bool deleteEmptyFamily);
    void RemoveFather() { RemoveFather(true); }
    void RemoveMother(bool deleteEmptyFamily);
    void RemoveMother() { RemoveMother(true); }
    // Makes the family with the id the first parent family.
    void MoveToParentFamily(const QString& familyId);

    // ---- linking relatives (called on the parent) -----------------------------------
    bool LinkChild(TPerson* child);
    void UnlinkChild(TPerson* child, bool deleteEmptyFamily);
    void UnlinkChild(TPerson* child) { UnlinkChild(child, true); }
    void RemoveChildAt(int n);
    bool RemoveChildFromFamily(int familyIndex, TPerson* child);
    bool RemoveChildFromFamily(TMyData* family, TPerson* child);

    // ---- partners and marriage data ---------------------------------------------------
    // Puts the partner into family i (a new family when i is past the end);
    // a null partner deletes family i.  True when anything changed.
    bool SetSpouse(int i, TPerson* partner);
    bool DeleteFamily(int i);
    void SetMarriageDate(int i, const QString& date);
    void SetMarriagePlace(int i, const QString& place);
    bool IsFamilyRecordMarriage(TMyData* family) const;
    bool IsFamilyMarriage(int i);
    int MarriageCount();
    bool IsMarriedTo(TPerson* partner);
    bool IsFamilyDivorced(int i);
    bool IsDivorcedFrom(TPerson* partner);
    QString GetMarriageDate(int i);
    QString GetMarriagePlace(int i);
    QString GetFamilySortDate(int i);
    bool IsNameLineParentOf(TPerson* child);

    // Siblings are always derived from parents; these do nothing.
    int AddSiblingStub(TPerson*) { return 0; }
    int SetSiblingStub(int, TPerson*) { return 0; }

    // ---- ages, living and relations (Living.cpp) --------------------------------
    // The ancestor and descendant tests use WorkNumber as visit mark: the
    // caller resets every person's WorkNumber to 0 before each call.
    bool HasAncestor(TPerson* p);
    bool HasDescendant(TPerson* p);
    bool IsFullSiblingOf(TPerson* p);
    // Generations above (below) the person, at most limit + 1.
    int AncestorGenerations(int limit);
    int AncestorGenerationsFrom(int depth, int limit);
    int DescendantGenerations(int limit);
    int DescendantGenerationsFrom(int depth, int limit);
    // The person occurs among its own ancestors of the first three generations.
    bool IsOwnNearAncestorEx(bool viaFather, bool viaMother);
    bool IsOwnNearAncestor() { return IsOwnNearAncestorEx(true, true); }
    // The family of the i-th FAMC line; null when the line or record is missing.
    TMyData* GetParentFamilyN(int i) const;
    TMyData* FindParentFamilyWith(TPerson* a, TPerson* b) const;
    void CollectSpouses(QList<TPerson*>& list);

    // Ages in full years, kUnknownAge (-99999) when the dates are missing.
    int GetAge();
    int GetApproximateAge();
    int AgeAtDate(const QString& date);
    int AgeAtDateFromChristening(const QString& date);
    // No non-empty DEAT, BURI or CREM line, and an estimated age not above
    // the privacy option DSmaxAlter.
    bool IsPresumedLiving();
    bool IsLivingCached();
    void ResetLivingCache() { LivingCache = -1; }
    // False when the person cannot have been alive at the date.
    bool CouldBeAliveAt(const QString& date);
    // The last change: display date, ", " and time.
    QString GetChangeDateText() const;
    bool ImportHook() { return false; }

    // ---- godparents and witnesses (Godparents.cpp) --------------------------------
    // GodparentRefs and WitnessRefs change only through these: they keep the
    // bookkeeping that takes a line out of every list when it is destroyed.
    void AddGodparentRef(TMyData* event);          // no entry twice
    void RemoveGodparentRef(TMyData* event);
    bool HasGodparentRef(const TMyData* event) const;
    int GodparentRefCount() const;
    TMyData* GetGodparentRef(int i) const;         // null out of range
    void ReplaceGodparentRef(TMyData* oldLine, TMyData* newLine);
    void AddWitnessRef(TMyData* event);
    void RemoveWitnessRef(TMyData* event);
    bool HasWitnessRef(const TMyData* event) const;
    int WitnessRefCount() const;
    TMyData* GetWitnessRef(int i) const;
    void ReplaceWitnessRef(TMyData* oldLine, TMyData* newLine);
    // Enters the person's events with godparent links in the lists of their
    // godparents; true when a godparent link named a person.
    bool RegisterGodparentRefs();
    // Top-level lines whose tag takes godparents, appended in line order.
    int CollectPersonLinkLines(QList<TMyData*>* list) const;
    // Marriage lines of the person's families with witnesses (free text or
    // links), families from the last; appended unless listed; how many.
    int CollectWitnessedMarriages(QList<TMyData*>* list) const;
    bool HasGodparentLinks() const;
    bool HasMarriageWitnessLinks() const;
    // The items of the godchildren and witnessed-partnerships menus.
    void FillGodparentMenu(TPersonMenu& menu) const;
    void FillWitnessMenu(TPersonMenu& menu) const;

    // ---- record entry points (PersonRecords.cpp) --------------------------------------
    // Link repairs on the INDI tree; a root that is itself a broken link is
    // replaced by an empty one (counts 1).
    int DeleteBrokenLinks(QStringList* log);
    int CleanupAfterRead(QStringList* log);
    int NormalizeXrefCase(int count);
    int ReportBrokenLinks(QStringList* report) const;
    void RemoveLinksToIds(const QStringList& ids);
    // Links to the old person name the new one, or go without one; the
    // cached parents and children follow.
    void ReplacePersonLinks(TPerson* oldPerson, TPerson* newPerson);
    TMyData* ForcePath(QStringView path);
    bool HasTag(QStringView tag) const;
    TMyData* FindChildN(QStringView tag, int n) const;
    TMyData* FindChildContaining(const QString& tag, const QString& subTag, const QString& value) const;
    // The first line with the tag and value in the tree, else in the
    // families of the FAMS lines.
    TMyData* FindNodeWithValue(QStringView tag, QStringView value) const;
    // The same-name test of the duplicate search.
    bool HasSameNameAs(const TPerson* other) const;
    // Place, value and date operations of the INDI tree (nothing without it).
    void RemovePlaceReferences(const QString& id);
    void CollectRecordValues();
    void ApplyValuesWhere(QStringView tag, const QString& value, const TStringList& settings);
    void ApplyValuesFromTable(QStringView tag, const TStringList& table);
    void ReplaceValueWhere(QStringView tag, const QString& oldValue, const QString& newValue);
    int ReformatDates(const QString& fromSeparator, const QString& fromFormat, const QString& toSeparator,
                      const QString& toFormat);
    // Search and replace in the tree; with a replacement the change date is
    // stamped and the data marked modified.  Returns the replacements.
    int ReplaceSearchText(const QString& search, const QString& replacement);
    // The person's members of a record-matching request: with its events,
    // or without them and each line led by the indent (research/MatchRequestJson.cpp).
    QString GetMatchPersonJson() const;
    QString GetMatchPersonJsonIndented(const QString& indent) const;
    // Links naming oldIds[i] name newIds[i] (an empty or missing new id
    // leaves them); returns how many changed, 0 without a root.
    int RemapLinks(const QStringList& oldIds, const QStringList& newIds);
    // Merges the other person's data into this one (the duplicate merge):
    // duplicate facts of both first, then the other tree, at most one
    // primary picture; the lists are the pairs the duplicate test rejected.
    // The merge members live with the record merge (quality/PersonMerge.cpp).
    void MergeWith(TPerson* other, QList<TPerson*>* rejected1, QList<TPerson*>* rejected2);
    // Facts of one tag (empty: every tag) that are equal or compatible are
    // merged, the later into the earlier; one German line per pair to the
    // log (may be null).  Returns the number of facts removed.
    int MergeDuplicateFacts(QStringList* log);
    int MergeDuplicateFactsOfTag(QStringList* log, const QString& only);
    // The tags of the top-level lines but FAMS and FAMC, sorted, each once.
    void CollectFactTags(QStringList& tags) const;
    // The INDI tree through the GEDCOM writer (fileio/PersonFileOps.cpp).
    void WriteGedcom(TGedcomFile& file, bool utf8);
    // Media files of the tree found again relative to the data file: each
    // found one gets the found path and loses its "_ALTPATH" line.
    void RelinkMediaFiles(const QString& dataFilePath);

private:
    void Init(bool registerPerson, const QString& id, bool creationDate, bool uid = true);
    void ApplyPlaceRule(const QString& path, const QString& value, bool numbered);
    TPerson* ParentByRole(QStringView roleTag, TPerson*& cache);
    void RemoveParent(bool father, bool deleteEmptyFamily);
    void SetParent(bool father, TPerson* parent);
};

// The married name of a NAME line: its "_MARNM", else "_MARN", else the
// record's "_HEIRATNAME" (of a GEDCOM name only the surname); with
// useTypedName, when still empty, the prefix and surname of the first NAME
// line of TYPE "married".
QString GetMarriedNameEx(const TMyData* nameNode, bool useTypedName);

// The lines TPerson::CollectSiblings reads for a child of the parent family,
// in its order, each with the person it names (lines naming none are passed
// over): a child's siblings are these lines but those naming the child.
void WalkSiblingLines(const TMyData* parentFamily, const std::function<void(TMyData* line, TPerson* person)>& visit);

// Services of the place index and of the godparent and witness links that a
// person uses.  Each may be null; the part that provides the service
// installs it.
struct TPersonHooks {
    // Records the person as a user of the place name.
    void (*AddPlaceReference)(const QString& place, TPerson* person) = nullptr;
    // The location id ("_LOC" record) known for a place name; false when the
    // place index has no entry for the name.
    bool (*FindPlaceLocationId)(const QString& place, QString& locationId) = nullptr;
    // Takes the person's id off every place name of its tree.
    void (*RemovePlaceReferences)(TMyData* root, TPerson* person) = nullptr;
    // The last godparent (witness) link line of an event that names the person.
    TMyData* (*FindGodparentLink)(TMyData* event, TPerson* person) = nullptr;
    TMyData* (*FindMarriageWitnessLink)(TMyData* event, TPerson* person) = nullptr;
    // The person leaves: forget every back-reference list entry it holds
    // (also while all data is freed; listed lines are then not touched).
    void (*ReleaseBackRefs)(TPerson* person) = nullptr;
};
extern TPersonHooks PersonHooks;

}  // namespace wzk
