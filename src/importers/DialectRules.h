#pragma once
// The rule tables of the program normalisers: per node, every rule whose tag
// list holds the node's tag (the tag as earlier rules left it) and whose
// condition holds does its action, in table order; then, unless a rule
// deleted the node, the node's sub-lines are walked last to first.
//
// Every table goes through the one walk below, which also tallies the
// changes of each rule for the import report (RuleChangeLines,
// Normalizers.h).

#include "core/MyData.h"

#include <QString>
#include <QStringView>

#include <span>

namespace wzk::dialect {

enum class TRuleResult { Keep, Delete, Stop };  // Stop: keep, but no further rule and no walk

struct TDialectRule {
    const char16_t* Tags = nullptr;              // tags separated by blanks; null: any tag
    bool (*When)(TMyData* node);       // null: always
    TRuleResult (*Do)(TMyData* node);
    int Changes;                       // added to ImportChangeCount when the action ran
};

// The walk every rule table shares: apply(node, rules) runs the table on one
// node and says whether the node goes; then, unless it goes, the node's
// sub-lines are walked from the last to the first.  A child's place is looked
// up again after its rules ran (they may add, move or delete lines); a child
// that is gone continues the walk from the smaller of the current index and
// the last child's.  Lines appended behind the current index are not
// visited.  True when the caller must delete the node.
using TApplyRules = TRuleResult (*)(TMyData* node, const void* rules);
bool WalkRules(TMyData* node, TApplyRules apply, const void* rules);

// Adds what one rule changed to the import report's tally; rule is the row
// in its table (the key), number its place (1 = first), tags its tag list.
// The changes of rules run inside another rule's action count for the inner
// rule only.
class TRuleCounter {
public:
    TRuleCounter();
    void Done(const void* table, const void* rule, int number, const char16_t* tags);
private:
    qint32 m_before;
    qint64 m_tallied;
};

// True when the tag is one of the blank-separated tags.
bool TagIn(QStringView tag, const char16_t* tags);

// Applies the rules to the node and walks its sub-lines with the same
// rules; true when the caller must delete the node.
bool ApplyDialectRules(TMyData* node, std::span<const TDialectRule> rules);

// Rules of several dialects.
bool HasValue(TMyData* node);
bool IsRecordRoot(TMyData* node);
bool EmptyLine(TMyData* node);           // no value and no sub-lines
TRuleResult TrimValue(TMyData* node);    // both ends; counts itself when changed
TRuleResult DeleteLine(TMyData* node);
TRuleResult MarkOccurred(TMyData* node); // value "Y"
// A family record's first _LIV with sub-lines as a cohabitation event, or a
// marriage "Y" for a family with neither; counts itself.  A family whose
// _LIV became the event gets no marriage on a later run.
TRuleResult CohabitationOrMarriage(TMyData* family);
// An AGE line: "stillborn" upper-cased and kept, other ages as a note of
// the event (level 2) or of the record beside the event's name (level 3);
// counts itself.
TRuleResult AgeToNote(TMyData* age);
// A FILE of a media link takes the link's first FORM and TITL (+1 each).
TRuleResult FileTakesFormAndTitle(TMyData* file);
// A level-1 place of the record into the first or new RESI.
TRuleResult PlaceIntoResidence(TMyData* plac);
// The value comma-joined to the NICK of the parent's first or new NAME.
TRuleResult NickIntoName(TMyData* node);
// A LATI or LONG value in the stored coordinate form (+1 when changed).
TRuleResult CoordinateInStoredForm(TMyData* node);
// A coordinate of a file in the stored form of its axis; a text that form
// cannot read ("50 44 N") is kept as it stands rather than lost.
QString StoredCoordinate(const QString& text, bool latitude);

// True when the record root or a line below it has one of the tags.
bool HasLineTagged(const TMyData* root, const char16_t* tags);
// True when the record root or a line below it meets the test.
bool HasLineWhere(const TMyData* root, bool (*test)(const TMyData* line));
// A PLAC line whose value the every-line trim would change (the place index
// follows a changed place value).
bool PlaceValueUntrimmed(const TMyData* line);
// Records with such a place value: they stay on the main thread for every
// dialect (DialectNeedsMainThread).
bool PlaceTrimSerialRecord(const TMyData* root);
// GEN_PLUS records whose rules reach other records or the place index.
bool GenPlusSerialRecord(const TMyData* root);
// GENPROFI records whose citations find or make source records, or whose
// family members get links.
bool GenprofiSerialRecord(const TMyData* root);
// AGES and webtrees records whose rules reach the place index or delete
// note records.
bool AgesSerialRecord(const TMyData* root);
bool WebtreesSerialRecord(const TMyData* root);
// GESW2 records whose rules reach the place index or test what their own
// links add to other records.
bool Gesw2SerialRecord(const TMyData* root);
// Heredis records whose place values change or whose repositories make
// records.
bool HeredisSerialRecord(const TMyData* root);
bool SyniumSerialRecord(const TMyData* root);
// MyHeritage persons whose parent links add the person to a family; GEDBAS
// families whose children get links.
bool MyHeritageSerialRecord(const TMyData* root);
bool GedbasSerialRecord(const TMyData* root);

// Line helpers of several dialects.
TMyData* FirstOrNew(TMyData* node, QStringView tag);
bool ParentIs(const TMyData* node, QStringView tag);
// Appends the text to the line's note: its first NOTE sub-line unless that
// links to a note record, else a new NOTE line; joined with CR LF, not when
// the note holds the text already.
void AppendToNote(TMyData* line, const QString& text);
// A text into the note of a line: a new NOTE when its first NOTE links a
// note record, else joined to that NOTE (made when missing) after CR LF,
// even when the note holds the text already.
void AddToNote(TMyData* line, const QString& text);
// The value joined to another with CR LF unless it holds it already.
QString WithLine(const QString& value, const QString& text);

// Line tests and steps of several dialects' rule tables.
bool PersonLine(TMyData* n);        // level 1 below INDI
bool SourceRecordLine(TMyData* n);  // level 1 below SOUR
bool SubmitterLine(TMyData* n);     // level 1 below SUBM
bool FamilyLine(TMyData* n);        // level 1 below FAM
bool UnderFam(TMyData* n);
bool UnderIndi(TMyData* n);
bool UnderObje(TMyData* n);
bool UnderSubm(TMyData* n);
bool UnderSour(TMyData* n);
bool AgeWithValue(TMyData* n);  // a value and a line above
bool Always(TMyData* n);
bool HasParent(TMyData* n);
bool SourceRecord(TMyData* n);  // a record's own line
bool Level1(TMyData* n);
bool Level1WithParent(TMyData* n);
bool Level2(TMyData* n);
bool IsXrefValue(TMyData* n);
bool ValueIs(const TMyData* node, const char16_t* word);  // locale, ignoring case
TRuleResult ToNote(TMyData* n);                           // retagged NOTE

}  // namespace wzk::dialect
