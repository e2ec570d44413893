#pragma once
// The person-level tests of the word search: does a person match the search
// words (its record tree and the names of its partners, children and
// siblings), does its identifier match, and where is the first hit.
//
// The matching of one text and of one record tree against the words, and
// the replacement of texts in a tree, belong to the word search; it installs
// them in WordSearchHooks.  Until it does, nothing matches and nothing is
// replaced.  The words and their found flags are AllData->SearchWords.

#include <QString>

// PersonSearch.h: MatchesSearch, MatchesIdentifierSearch, FindSearchHit. The
// word search proper (matching a text or a record tree, replacing texts) is
// installed by src/search/ in WordSearchHooks; without it nothing matches and
// nothing is replaced. The word search itself is src/search/ (see its README).

namespace wzk {

class TMyData;
class TPerson;

struct TWordSearchHooks {
    // One text against the search words (found flags collected when every
    // word must be found).
    bool (*MatchesSearchWords)(const QString& text, bool allFields) = nullptr;
    // A record tree: any line matching in a field the options include.
    bool (*MatchesSearch)(TMyData* node, bool allFields) = nullptr;
    // The line of a record tree where the words match; null when none.
    TMyData* (*FindSearchHit)(TMyData* node, bool allFields) = nullptr;
    // Replaces the text in the values of the fields the search options
    // include; returns the number of replacements.
    int (*ReplaceSearchText)(TMyData* node, const QString& find, const QString& replacement) = nullptr;
};
extern TWordSearchHooks WordSearchHooks;

// The word test: the person's tree, then (with Search/Spouses, Children,
// Siblings or allFields) the display names of partners, children and
// siblings, each list from its last entry.  False without a root.
bool MatchesSearch(TPerson* person, bool allFields);

// The identifier test by Textbausteine/NoAfterName2 (0 surname, 1 RIN,
// 2 every REFN, 3 xref id without "@") and Search/KzOptions (0 contains,
// 1 begins, 2 equals, 3 ends with the word; a word that is a number compares
// with the identifier's digits alone).  True at the first matching word.
bool MatchesIdentifierSearch(TPerson* person);

// Where the word test hits: the line of the person's tree, the family record
// shared with a matching partner, the family record holding a matching
// child, or the person's first "FAMC" line for a matching sibling; null when
// nothing matches.  Search/MinOneTerm is left as it was found.
TMyData* FindSearchHit(TPerson* person, bool allFields);

}  // namespace wzk
