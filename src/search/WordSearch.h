#pragma once
// The word search: one text, one record tree and one person against the
// search words (AllData->SearchWords, the object slot of each word its found
// mark), and the replacement of a text in record trees, by the search
// options of Options() (section Search).  With the phonetic option texts
// and words are compared by their phonetic keys (search/Phonem.h); the keys
// of names come from the kept name keys, those of other texts are made for
// each comparison.
//
// InstallWordSearch() puts the text, tree and replacement operations into
// WordSearchHooks, where the core's person tests find them; it runs at
// start.

#include <QString>

namespace wzk {

class TMyData;
class TPerson;

// One text: any word (MinOneTerm) or, with the found marks collected over
// the calls for one person, every word; whole field and whole words by the
// options; letter case only with UpperLowerCase.
bool MatchesSearchWords(const QString& text);
// The same for a name (a name part or a person's display name).
bool MatchesNameWords(const QString& name);
bool AllSearchWordsFound();
// The texts of the last replace: what to find and what to put instead
// (empty at start, not kept beyond the run).
extern QString SearchReplaceFind;
extern QString SearchReplaceWith;
void ClearSearchWords();

// The first matching line of a tree (following FAMS, OBJE, SOUR and NOTE
// links, the parents' names of a FAMC line), null when none; 20 levels at
// most, so records that link each other cannot loop.
TMyData* FindSearchMatch(TMyData* node, bool allFields, int depth);
bool MatchesSearchTree(TMyData* node, bool allFields);
// Where in a person's tree the first hit lies (a hit inside a linked note
// or source record is that record's line).
TMyData* LocateSearchMatch(TMyData* root, bool allFields);
// Replaces the text in every value of the fields the options include (also
// in the records that FAMS, OBJE, SOUR and NOTE lines link); the number of
// values changed.
int ReplaceSearchTextIn(TMyData* node, const QString& find, const QString& replacement);

// The person test of the search: the identifier test in identifier mode,
// else the word test.
bool PersonMatchesSearchEx(TPerson* person, bool allFields, bool identifierMode);
bool PersonMatchesSearch(TPerson* person);

// The search over all persons: every person that matches becomes part of
// the person selection (emptied first), in list order.  Without data, words
// or hits the user is told so.
void SearchAllPersons(bool allFields, bool identifierMode);
void SearchAllPersonsForWords();
void SearchAllPersonsForIdentifier();

void InstallWordSearch();

}  // namespace wzk
