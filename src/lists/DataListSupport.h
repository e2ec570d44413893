#pragma once
// Pieces the lists of events, names, places, tasks and sources share: the
// dated facts of a record collected without sorting, one stable sort of
// such entries, the title of the record a fact belongs to, and the opening
// and heading every one of these lists writes.

#include "dates/DateKeyMemo.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace wzk {

class TListFile;
class TListRun;
class TMyData;
class TPerson;

// A fact with the ten-character sort key of its date.
struct TDatedFact {
    QString Key;
    TMyData* Fact = nullptr;
};

// The sort keys of date texts made within one list run; unreadable dates
// get an empty key.
class TDateKeyCache : public TDateKeyMemo {
public:
    TDateKeyCache() : TDateKeyMemo([](const QString& date) { return BuildDateSortKey(date, QString()); }) {}
};

// Appends the record's facts with a readable DATE (last line first, as the
// sorted collectors meet them), leaving out skipped lines, "CHAN" and tags
// beginning with "_"; only facts of the tag when it is not empty.  The keys
// come from the cache when one is given.
void AppendDatedFacts(const TMyData* record, const QString& tag, std::vector<TDatedFact>& out,
                      TDateKeyCache* keys = nullptr);
// Sorts once by key; equal keys keep their order.  The keys hold only
// ASCII letters, digits and "/", whose order by the user's locale with case
// ignored is their code order, so they are compared by code.
void SortDatedFacts(std::vector<TDatedFact>& facts);

// The positions of the texts in their order by the user's locale with
// letter case ignored (equal texts keep their order); one collation key per
// text, so long lists sort fast.
std::vector<int> LocaleOrder(const QStringList& texts);

// The person's display name (call name only when asked) for a person's
// fact, "husband / wife" for a family's fact ("..." for a missing partner).
QString FactOwnerTitle(const TMyData* fact, bool callNameOnly);

// FactOwnerTitle remembered per record for one list run: a person's facts
// are scattered over a list sorted by date, and the name is made once.
class TFactOwnerTitles {
public:
    explicit TFactOwnerTitles(bool callNameOnly) : m_callNameOnly(callNameOnly) {}
    QString Get(const TMyData* fact);

private:
    bool m_callNameOnly;
    QHash<const TMyData*, QString> m_byRecord;
};

// GetFactLabelEx without signs, with the fact's own value, remembered per
// tag for the facts whose label only their tag decides (no TYPE, RELI or
// own value; none of the tags with labels of their own).
class TFactLabels {
public:
    QString Of(const TMyData* fact);

private:
    QHash<QString, QString> m_byTag;
};

// The list's title: the translated key with the creator line, also
// offered as the HTML title.
void SetListTitleWithCreator(const QString& key);

// The title heading of a file list (not on the printer, not in the birthday
// calendar): the HTML title for HTML, else the title, and two line ends.
void WriteListTitleHeading(const TListRun& run);

// --- privacy of living persons ----------------------------------------------
// What a list may show of a person: the level of the user's privacy mask
// (GetPrivacyMask): 3 every field, 2 everything but dates, 1 name,
// occupation and religion, 0 the name only.  3 for no person.
int ListPrivacyLevel(TPerson* person);
// While one lives, each person's level is worked out once (the living test
// reads the clock); a list holds one for its run.
class TListPrivacyScope {
public:
    TListPrivacyScope();
    ~TListPrivacyScope();
    TListPrivacyScope(const TListPrivacyScope&) = delete;
    TListPrivacyScope& operator=(const TListPrivacyScope&) = delete;

private:
    bool m_outermost;
};
inline bool ListShowsDates(TPerson* person) { return ListPrivacyLevel(person) >= 3; }
inline bool ListShowsFacts(TPerson* person) { return ListPrivacyLevel(person) >= 2; }
// The lower level of a family's partners (a missing partner hides nothing).
int ListFamilyPrivacyLevel(const TMyData* family);

// The person's list name (record number as the list options say), with
// " [life span]" when there is one and the dates may be shown; made once
// per person within a TListPrivacyScope.
QString ListNameWithLifeSpan(TPerson* person);
// A value of the data at the path, stripped of inline codes.
QString ListValueAt(const TMyData* node, QStringView path);

// The page printer's current position and indent (printer target only).
void SetListPrinterColumn(int target, int x);
int ListTextWidth(int target, const QString& text);

// The end every list with its own entry indent leaves: flat entries off,
// continuation indent 2, the page borders off.
void ResetListLayout();

}  // namespace wzk
