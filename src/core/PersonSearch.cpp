/*
 * Decides whether a person matches the current search words and where the match lies.
 * MatchesSearch and FindSearchHit take the same path: they reset the word flags, ask the installed
 * hook about the person's own tree, and only without a hit build and test the names of partners,
 * children and siblings. The first answers yes or no, the second gives the node to show.
 * MatchesIdentifierSearch is separate and compares one kind of identifier, chosen by option, with
 * the search words without using the hooks.
 */
#include "core/PersonSearch.h"

#include "base/Numbers.h"
#include "base/TextCompare.h"
#include "base/TextUtils.h"
#include "core/Family.h"
#include "core/FamilyTags.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "settings/Optionen.h"

#include <vector>

namespace wzk {

// Each entry used here is tested before its call, so an uninstalled hook means no match and not a
// crash.
TWordSearchHooks WordSearchHooks;

namespace {

using namespace familytags;

bool TextMatches(const QString& text, bool allFields)
{
    return WordSearchHooks.MatchesSearchWords && WordSearchHooks.MatchesSearchWords(text, allFields);
}

// A name the word test looks at: the display name of a partner, the short
// name of a child or sibling; empty for nobody.
struct NamedHit {
    QString name;
    TMyData* where = nullptr;  // the record or line FindSearchHit answers with
};

// Partners in FAMS order with their family records (no record is repaired).
std::vector<NamedHit> PartnerNames(TPerson* p)
{
    std::vector<NamedHit> out;
    const int count = p->FamilyCount();
    for (int i = 0; i < count; ++i) {
        TMyData* family = p->FindFamily(i);
        TPerson* partner = GetOtherPartner(family, p);
        // A family without another partner still gets an entry, with an empty name, so the entries
        // stay in step with the family index.
        out.push_back({partner ? GetPersonDisplayName(partner) : QString(), family});
    }
    return out;
}

// Children of the child sequence (every CHIL line) with the family holding
// the line.
std::vector<NamedHit> ChildNames(const TPerson* p)
{
    // p->Data is used unchecked here and in SiblingNames; MatchesSearch and FindSearchHit have
    // ruled out null before they get this far.
    std::vector<NamedHit> out;
    for (const auto& e : p->Data->Children()) {
        if (!e.Node || e.Node->GetTag() != kFams || !AllData)
            continue;
        TMyData* family = AllData->GetRecord(kFam, e.Node->GetValue());
        if (!family)
            continue;
        for (const auto& c : family->Children())
            if (c.Node && c.Node->GetTag() == kChil) {
                TPerson* child = GetLinkedPerson(c.Node.get());
                // The place is the family record, not the CHIL line, so all children of one family
                // lead to the same node.
                out.push_back({child ? GetPersonShortName(child) : QString(), family});
            }
    }
    return out;
}

std::vector<NamedHit> SiblingNames(const TPerson* p)
{
    std::vector<NamedHit> out;
    QList<TPerson*> siblings;
    p->CollectSiblings(siblings);
    // All siblings share one place, the person's own first FAMC line, whichever family they were
    // collected from.
    TMyData* line = p->Data->FindChild(u"FAMC");
    for (TPerson* s : siblings)
        out.push_back({s ? GetPersonShortName(s) : QString(), line});
    return out;
}

// The first relative (lists from their last entry) whose name matches; the
// entry's place, or null.
const NamedHit* MatchingRelative(TPerson* p, bool allFields, std::vector<NamedHit> (&lists)[3])
{
    const TOptions& o = Options();
    // allFields overrides the three options, so a search over all fields includes every kind of
    // relative.
    const bool use[3] = {o.SearchSpouses || allFields, o.SearchChildren || allFields,
                         o.SearchSiblings || allFields};
    for (int k = 0; k < 3; ++k) {
        if (!use[k])
            continue;
        // A list is built only when its turn comes: a matching partner spares the work of
        // collecting children and siblings. The lists belong to the caller because the returned
        // pointer points into them and must not outlive them.
        switch (k) {
        case 0: lists[k] = PartnerNames(p); break;
        case 1: lists[k] = ChildNames(p); break;
        default: lists[k] = SiblingNames(p); break;
        }
        // Runs backwards, so when the partners of families 0 and 2 both match, the one of family 2
        // is returned.
        for (auto r = lists[k].rbegin(); r != lists[k].rend(); ++r)
            if (TextMatches(r->name, allFields))
                return &*r;
    }
    return nullptr;
}

bool ReadsAsNumber(const QString& word)
{
    // The whole word must be a number in the range of a 64-bit integer: "12" and "-12" pass, while
    // "12a" or a number of 25 digits is compared as text.
    bool ok = false;
    (void)word.toLongLong(&ok);
    return ok;
}

// One identifier against one word by the comparison option.
bool IdentifierMatches(const QString& identifier, const QString& word, int mode, bool caseSensitive)
{
    // An empty word has to be stopped here, since every identifier contains it and would match.
    if (word.isEmpty())
        return false;
    switch (mode) {
    case 0:
        // Mode 0 looks anywhere in the full identifier without reducing it to digits, so "12" is
        // found in "A-1203" but not in "A1-2".
        if (caseSensitive)
            return identifier.contains(word);
        return LocaleUpperCase(identifier).contains(LocaleUpperCase(word));
    case 1:
    case 2:
    case 3: {
        // A number compares with the identifier's digits, so that "12"
        // finds "A-1203" whatever the prefix.
        const QString text = ReadsAsNumber(word) ? KeepDigits(identifier) : identifier;
        if (mode == 1)
            return caseSensitive ? text.startsWith(word) : StartsWithText(text, word);
        // Mode 2 wants equality, after the reduction to digits for a number: "1203" matches
        // "A-1203", but "12" does not. Modes 1 and 3 compare the beginning and the end in the same
        // way.
        if (mode == 2)
            return caseSensitive ? CompareLocaleCase(text, word) == 0 : CompareLocaleNoCase(text, word) == 0;
        return caseSensitive ? EndsWithCase(text, word) : EndsWithText(text, word);
    }
    default:
        return false;
    }
}

}  // namespace

bool MatchesSearch(TPerson* person, bool allFields)
{
    if (!person || !person->Data)
        return false;
    // The flags start from 0 for each person, so words found in the person tested before do not
    // carry over.
    if (AllData)
        AllData->SetSearchWordFlags(0);
    if (WordSearchHooks.MatchesSearch && WordSearchHooks.MatchesSearch(person->Data, allFields))
        return true;
    std::vector<NamedHit> lists[3];
    return MatchingRelative(person, allFields, lists) != nullptr;
}

bool MatchesIdentifierSearch(TPerson* person)
{
    if (!person || !person->Data || !AllData)
        return false;
    const TOptions& o = Options();
    // Only REFN can occur several times and gets a pass for each line. Without such a line there
    // are 0 passes and the answer is false; the other kinds take exactly one.
    const int passes = o.NoAfterName2 == 2 ? person->CountTag(u"REFN") : 1;
    const TStringList& words = AllData->SearchWords;
    for (int r = passes - 1; r >= 0; --r) {
        QString identifier;
        switch (o.NoAfterName2) {
        case 0: identifier = person->GetSurname(); break;
        case 1:
            identifier = person->GetValueByPath(u"RIN");
            if (o.ShortenRINs)
                identifier = GetTextAfter(identifier, QStringLiteral(":"));
            break;
        case 2: identifier = person->GetFactValue(u"REFN", r); break;
        // A copy loses its at signs, so "@I12@" is compared as "I12" and the searched word needs
        // none.
        case 3: identifier = QString(person->XrefId).remove(u'@'); break;
        default: break;
        }
        // One matching word is enough here, whatever the any-word option says.
        for (int w = 0; w < words.Count(); ++w)
            if (IdentifierMatches(identifier, words.Get(w), o.KzOptions, o.UpperLowerCase))
                return true;
    }
    return false;
}

TMyData* FindSearchHit(TPerson* person, bool allFields)
{
    if (!person || !person->Data)
        return nullptr;
    // The tree search may change the any-word option on its way.
    const bool minOneTerm = Options().MinOneTerm;
    // The destructor puts the option back on every way out, including the early return with a hit
    // from the tree.
    struct Restore {
        bool value;
        ~Restore() { Options().MinOneTerm = value; }
    } restore{minOneTerm};
    if (AllData)
        AllData->SetSearchWordFlags(0);
    if (WordSearchHooks.FindSearchHit)
        if (TMyData* hit = WordSearchHooks.FindSearchHit(person->Data, allFields))
            return hit;
    std::vector<NamedHit> lists[3];
    const NamedHit* hit = MatchingRelative(person, allFields, lists);
    // The node pointer is copied out before the lists are destroyed. It stays valid because the
    // node belongs to a record and not to the list.
    return hit ? hit->where : nullptr;
}

}  // namespace wzk
