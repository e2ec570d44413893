#pragma once
// Operations on a family record ("FAM") and on record lines in general.
//
// A family names its partners with "HUSB" and "WIFE" lines and its children
// with "CHIL" lines, each holding a person's xref id; the order of the
// "CHIL" lines is the order of the children.  These are operations of a
// node: they take the family's root node (or, where said, any line) first.
//
// Deleting a family record is destroying its root node: the record store
// then unlinks the members (their "FAMS" and "FAMC" lines and cached
// parents) before the record leaves the store.

#include <QHash>
#include <QList>
#include <QString>

#include <unordered_map>

// Family records (Family.h): the node operations of families are free
// functions taking the node first, named as node methods would be
// (IsEmptyFamily(fam), GetHusband(fam), GetLinkedPerson(line),
// MakeParentFamilyOf(fam, p), IsEvent(line) through TagInfo, ...). A family
// record is deleted by destroying its root (DeleteFamilyRecord); the store
// then calls CoreHooks.FamilyLeaving = UnlinkFamilyMembers (installed at start
// by FamilyLinks.cpp; fixtures that reset CoreHooks call
// InstallFamilyHooks()). TAllData::FindOrCreateFamily, MakeFamily, SetParents
// live in FamilyLinks.cpp, the header and submitter methods in Header.cpp
// (declared in AllData.h). TParentLinker (core/ParentLinker.h) links many
// children in turn with the results of SetParents one by one, remembering each
// parent pair's family and each family's child lines (forgotten whenever a
// child leaves other parents); the old native layout links its children with
// it (8,000 children of one family: under 0.2 s, was 3-4 s).

namespace wzk {

class TMyData;
class TPerson;

// ---- emptiness (any line) ----------------------------------------------------
// "TYPE" and "_PRIM" lines never count; NOTE, SOUR and OBJE lines only with
// their switch.
bool IsEmptyWith(const TMyData* node, bool countOwnValue, bool countNotes, bool countSources,
                 bool countMedia);
bool IsEmptyEx(const TMyData* node, bool countOwnValue);
bool IsEmpty(const TMyData* node);
// False when a direct DATE or PLAC child holds a value.
bool LacksDateAndPlace(const TMyData* node);
// True for a line whose tag the tag catalogue flags as an event of its
// record kind (persons for lines of an INDI record, families for FAM).
bool IsEvent(const TMyData* line);

// ---- families ------------------------------------------------------------------
// No lines, no content, no linked member, or a lone child without partners.
bool IsEmptyFamily(const TMyData* family);
// A "DIV" line that tells of a divorce: not empty, and not the value "N"
// (any case), which GEDCOM files use for "not divorced".
bool IsDivorceLine(const TMyData* line);
// With ignorePartners the partner lines are no content.
bool IsFamilyEmptyEx(const TMyData* family, bool ignorePartners);

// While one lives on a thread, that thread reads the partners of each
// family record once, and the siblings a parent family gives: a chart asks
// for the parents and siblings of every child of a family of thousands, and
// a partner line that is missing is looked for through all of the family's
// lines.  The data must not change while it lives (the chart generators
// hold one while they build a chart).  Scopes nest; the inner one reads
// afresh.
class TFamilyReadScope {
public:
    TFamilyReadScope();
    ~TFamilyReadScope();
    TFamilyReadScope(const TFamilyReadScope&) = delete;
    TFamilyReadScope& operator=(const TFamilyReadScope&) = delete;
    // The scope of this thread; null outside one.
    static TFamilyReadScope* Current();
    // The partners as GetPartners reads them.
    void Partners(const TMyData* family, TPerson*& husband, TPerson*& wife);

    // The sibling lines of a parent family (TPerson::SiblingCount): the
    // lines naming a person, and how many of them name each id.
    struct TSiblingLines {
        int persons = 0;
        QHash<QString, int> byId;
    };
    // Null when the family's are not read yet.
    TSiblingLines* SiblingLinesOf(const TMyData* family);
    TSiblingLines& AddSiblingLines(const TMyData* family);

private:
    struct TPartners {
        TPerson* husband = nullptr;
        TPerson* wife = nullptr;
    };
    TFamilyReadScope* m_outer = nullptr;
    std::unordered_map<const TMyData*, TPartners> m_partners;
    std::unordered_map<const TMyData*, TSiblingLines> m_siblings;
};

// The person an xref value names; kept in the line until its value changes.
TPerson* GetLinkedPerson(TMyData* node);
void GetPartners(const TMyData* family, TPerson*& husband, TPerson*& wife);
TPerson* GetHusband(const TMyData* family);
TPerson* GetWife(const TMyData* family);
bool IsPartner(const TMyData* family, const TPerson* person);
// The husband for a woman, the wife for a man, else the first partner that
// is not the person; null when there is none.
TPerson* GetOtherPartner(const TMyData* family, const TPerson* person);
// The same with the person's sex (GetSex) already read.
TPerson* GetOtherPartner(const TMyData* family, const TPerson* person, int sex);
bool IsFirstPartner(const TMyData* family, const TPerson* person);

int FamilyChildCount(const TMyData* family);
TMyData* GetChildLine(const TMyData* family, int i);
TPerson* GetFamilyChild(const TMyData* family, int i);
bool HasChildPerson(const TMyData* family, const TPerson* person);
// Appends the children in CHIL order, looked up afresh; except (may be
// null) is left out.
void CollectFamilyChildren(const TMyData* family, QList<TPerson*>& list, const TPerson* except);
// The positions of the person's own family lines (FAMS) that name a family
// no earlier line names, in line order (a line whose family is missing
// counts on its own): a family linked twice is one partnership, which the
// charts and books show once.
QList<int> FirstFamilyLines(TPerson* person);
bool SwapChildLines(TMyData* family, int a, int b);
// The date a family sorts by: marriage, else divorce, else the first
// child's birth that is known; empty when none is.
QString FamilySortDate(const TMyData* family);

// Makes the family the person's (first) parent family.
void MakeParentFamilyOf(TMyData* family, TPerson* person);

// Generations of known descendants below a person's INDI root; a result
// above the limit only says the depth exceeds it.
int DescendantDepth(TMyData* personRoot, int depth, int limit);
// The family's partners and their ancestors up to the given levels.
int CountKnownAncestors(const TMyData* family, int levels);
// The partner with more known ancestors (ties to the husband); writes the
// counts into the partners' Group fields; null for a childless family.
TPerson* PickPartnerWithMoreAncestors(const TMyData* family);

// Destroys a family record; the store unlinks its members first.
void DeleteFamilyRecord(TMyData* family);

// Takes the members of a family that leaves the store off it: the partners'
// FAMS lines and the children's FAMC lines naming it, the partner, child
// lines themselves, the children's cached parents; the partners' child
// lists are rebuilt.  The record store calls it.
void UnlinkFamilyMembers(TMyData* family);
// Installs UnlinkFamilyMembers as the store's family-leaving service (done
// at program start; tests that reset the core's hooks call it again).
void InstallFamilyHooks();

}  // namespace wzk
