#include "search/WordSearch.h"

#include "search/Phonem.h"

#include "settings/AppServices.h"
#include "base/StringList.h"
#include "base/ComposedText.h"
#include "settings/TextLines.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/CoreMessages.h"
#include "core/PersonList.h"
#include "core/PersonSearch.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

namespace wzk {

namespace {

constexpr int kMaxDepth = 20;

// A text as it is compared: canonically composed (a decomposed "Mü" finds
// and is found), lower case unless the case counts, and its
// phonetic key with the phonetic option (names and words from the kept keys,
// other texts made for this call).
QString Prepared(const QString& text, bool kept)
{
    const QString composed = ComposedForm(text);
    const QString t = Options().UpperLowerCase ? composed : composed.toLower();
    if (!Options().Phonetic)
        return t;
    return kept ? PhoneticNameKeys().KeyOf(t) : Phonem().Phonemize(t);
}

TMyData* LinkedRecord(const TMyData* node)
{
    return AllData ? AllData->GetRecord(node->GetTag(), node->GetValue()) : nullptr;
}

bool IsNamePart(const TMyData* node)
{
    const TMyData* name = node->GetParent();
    return name && name->GetTag() == u"NAME" && name->GetParent() && !name->GetParent()->GetParent() &&
           name->GetParent()->GetTag() == u"INDI";
}

// The field option a line belongs to: -1 for none (tested only with all
// fields), else whether the option is on.
int FieldOption(const TMyData* node)
{
    const TOptions& o = Options();
    const QString& tag = node->GetTag();
    if (tag == u"OCCU")
        return o.SearchOccu;
    if (tag == u"DATE")
        return o.SearchDates;
    if (tag == u"PLAC")
        return o.SearchPlaces;
    if (tag == u"SOUR")
        return o.SearchSources;
    if (tag == u"NOTE")
        return o.SearchNotes;
    if (IsNamePart(node))
        return o.SearchName;
    if (tag == u"RESI" && !node->GetValue().isEmpty())
        return o.SearchPlaces;
    return -1;
}

bool ParentsMatch(const TMyData* famc)
{
    const TMyData* family = AllData ? AllData->GetRecord(QStringLiteral("FAM"), famc->GetValue()) : nullptr;
    if (!family)
        return false;
    for (TPerson* parent : {GetHusband(family), GetWife(family)})
        if (parent && MatchesNameWords(GetPersonDisplayName(parent)))
            return true;
    return false;
}

// Step shared by the two walks: the line's own test.  Returns true when the
// walk stops at this line (result in hit, possibly null).
using Descend = TMyData* (*)(TMyData* node, bool allFields, int depth);

bool TestLine(TMyData* node, bool& allFields, int depth, Descend linked, TMyData*& hit, bool hitInsideLink)
{
    hit = nullptr;
    const int option = FieldOption(node);
    if (option == 0 && !allFields)
        return true;
    const bool test = option == 1 || allFields;
    if (node->GetTag() == u"SOUR" && option == 1)
        allFields = true;
    const QString& value = node->GetValue();
    if (coretext::IsXref(value)) {
        const QString& tag = node->GetTag();
        if (tag == u"FAMS" || tag == u"OBJE") {
            if (TMyData* record = LinkedRecord(node))
                hit = linked(record, allFields, depth + 1);
            return hit != nullptr;
        }
        if (tag == u"SOUR" || tag == u"NOTE") {
            if (TMyData* record = LinkedRecord(node)) {
                TMyData* inner = linked(record, hitInsideLink ? allFields : true, depth + 1);
                if (inner)
                    hit = hitInsideLink ? inner : node;
            }
            return hit != nullptr;
        }
        if (tag == u"FAMC") {
            if (!Options().SearchParents && !allFields)
                return true;
            if (ParentsMatch(node))
                hit = node;
            return hit != nullptr;
        }
        if (tag == u"ASSO")
            return false;
        return true;
    }
    if (test && (IsNamePart(node) ? MatchesNameWords(value) : MatchesSearchWords(value))) {
        hit = node;
        return true;
    }
    return false;
}

// The children: the first hit ends the search, unless it is a line right
// below a family record (the family's own note or source), which is kept in
// case a better one comes.  A marriage date counts like the person's own
// lines, so the first of those in line order wins.
TMyData* SearchChildren(TMyData* node, bool allFields, int depth)
{
    TMyData* remembered = nullptr;
    for (int i = 0; i < node->ChildCount(); ++i) {
        TMyData* child = node->GetChild(i);
        if (!child)
            continue;
        TMyData* hit = FindSearchMatch(child, allFields, depth);
        if (!hit)
            continue;
        const TMyData* above = hit->GetParent();
        const bool belowFamily = above && !above->GetParent() && above->GetTag() == u"FAM";
        if (hit->GetTag() != u"FAMS" && !belowFamily)
            return hit;
        remembered = hit;
    }
    return remembered;
}

// The two walks differ only in where a hit inside a linked source or note
// points and in the depth the children start at.
template <bool Locate>
TMyData* WalkAt(TMyData* node, bool allFields, int depth)
{
    if (!node || depth >= kMaxDepth || (node->IsSkippedTag(false) && node->GetTag() != u"FAMC"))
        return nullptr;
    TMyData* hit = nullptr;
    if (TestLine(node, allFields, depth, &WalkAt<Locate>, hit, Locate))
        return hit;
    return SearchChildren(node, allFields, Locate ? 0 : depth + 1);
}

int ReplaceAt(TMyData* node, const QString& find, const QString& replacement, int depth)
{
    if (!node || depth >= kMaxDepth || node->IsSkippedTag(true))
        return 0;
    const TOptions& o = Options();
    const QString& tag = node->GetTag();
    if (!o.AllFields) {
        const bool nameLine = tag == u"NAME" && node->GetParent() && !node->GetParent()->GetParent() &&
                              node->GetParent()->GetTag() == u"INDI";
        if ((nameLine && !o.SearchName) || (tag == u"OCCU" && !o.SearchOccu) || (tag == u"DATE" && !o.SearchDates) ||
            (tag == u"PLAC" && !o.SearchPlaces) || (tag == u"SOUR" && !o.SearchSources) ||
            (tag == u"NOTE" && !o.SearchNotes))
            return 0;
    }
    int count = 0;
    const QString value = node->GetValue();
    if (coretext::IsXref(value)) {
        if (tag != u"FAMS" && tag != u"OBJE" && tag != u"SOUR" && tag != u"NOTE")
            return 0;
        count += ReplaceAt(LinkedRecord(node), find, replacement, depth + 1);
    } else {
        const QString changed = ReplaceAllText(value, find, replacement);
        if (changed != value) {
            ++count;
            node->SetValue(changed);  // a place line keeps the place index in step
        }
    }
    for (int i = 0; i < node->ChildCount(); ++i)
        count += ReplaceAt(node->GetChild(i), find, replacement, depth + 1);
    return count;
}

}  // namespace

QString SearchReplaceFind;
QString SearchReplaceWith;

bool AllSearchWordsFound()
{
    if (!AllData)
        return false;
    const TStringList& words = AllData->SearchWords;
    for (int i = 0; i < words.Count(); ++i)
        if (words.ObjectInt(i) == 0)
            return false;
    return true;
}

void ClearSearchWords()
{
    if (AllData)
        AllData->SearchWords.Clear();
}

namespace {

bool MatchesWords(const QString& text, bool isName)
{
    if (text.isEmpty() || !AllData)
        return false;
    const TOptions& o = Options();
    const QString t = Prepared(text, isName);
    TStringList& words = AllData->SearchWords;
    for (int i = 0; i < words.Count(); ++i) {
        const QString w = Prepared(words.Get(i), true);
        if (t.isEmpty() || w.isEmpty())
            continue;
        const qsizetype p = t.indexOf(w);
        if (p < 0)
            continue;
        bool counts = true;
        if (o.CompleteField) {
            counts = t == w;
        } else if (o.CompleteWords) {
            const qsizetype end = p + w.size();
            const bool after = end >= t.size() || !t.at(end).isLetter();
            const bool before = p == 0 || t == w || !t.at(p - 1).isLetter();
            counts = after && before;
        }
        if (!counts)
            continue;
        if (o.MinOneTerm)
            return true;
        words.PutObjectInt(i, 1);
        if (AllSearchWordsFound())
            return true;
    }
    return false;
}

}  // namespace

bool MatchesSearchWords(const QString& text) { return MatchesWords(text, false); }

bool MatchesNameWords(const QString& name) { return MatchesWords(name, true); }

TMyData* FindSearchMatch(TMyData* node, bool allFields, int depth) { return WalkAt<false>(node, allFields, depth); }

bool MatchesSearchTree(TMyData* node, bool allFields) { return FindSearchMatch(node, allFields, 0) != nullptr; }

TMyData* LocateSearchMatch(TMyData* root, bool allFields) { return WalkAt<true>(root, allFields, 0); }

int ReplaceSearchTextIn(TMyData* node, const QString& find, const QString& replacement)
{
    return ReplaceAt(node, find, replacement, 0);
}

bool PersonMatchesSearchEx(TPerson* person, bool allFields, bool identifierMode)
{
    return identifierMode ? MatchesIdentifierSearch(person) : MatchesSearch(person, allFields);
}

bool PersonMatchesSearch(TPerson* person) { return PersonMatchesSearchEx(person, Options().AllFields, false); }

void SearchAllPersons(bool allFields, bool identifierMode)
{
    if (!PersonListAnchor || !AllData) {
        ShowNoFamilyAvailable();
        return;
    }
    if (AllData->SearchWords.Count() == 0) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoSearchWords")), MB_OK | MB_ICONWARNING,
                       QStringLiteral("NoSearchWords"));
        return;
    }
    ClearPersonSelection();
    if (Options().Phonetic && !PhoneticNameKeys().IsBuilt())
        PhoneticNameKeys().Build();
    Ui().ProgressBegin(TranslateKey(QStringLiteral("Searching")));
    Ui().ProgressSetTotal(NumberPersons(PersonListAnchor));
    // Each person is met once: hits are appended at the end, no duplicates
    // to look for.
    TSelectionNode* last = nullptr;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        Ui().ProgressSetPosition(p->WorkNumber);
        if (!PersonMatchesSearchEx(p, allFields, identifierMode))
            continue;
        TSelectionNode* node = AppendToPersonSelection(last, p);
        if (!node)
            break;
        last = node;
    }
    Ui().ProgressEnd();
    if (!last)
        ShowMessageBox(TranslateKey(QStringLiteral("NoMatchFound")), MB_OK, QStringLiteral("NoMatchFound"));
}

void SearchAllPersonsForWords() { SearchAllPersons(Options().AllFields, false); }

void SearchAllPersonsForIdentifier() { SearchAllPersons(Options().AllFields, true); }

void InstallWordSearch()
{
    // The core asks only about the display names of relatives.
    WordSearchHooks.MatchesSearchWords = [](const QString& text, bool) { return MatchesNameWords(text); };
    WordSearchHooks.MatchesSearch = &MatchesSearchTree;
    WordSearchHooks.FindSearchHit = &LocateSearchMatch;
    WordSearchHooks.ReplaceSearchText = &ReplaceSearchTextIn;
}

namespace {
const bool kWordSearchInstalled = (InstallWordSearch(), true);
}  // namespace

}  // namespace wzk
