#pragma once
// The findings of the plausibility check and what is made of them: the
// protocol file, research tasks and the watch list.  A finding names its
// person and its record line by ids and a path of tags, never by pointer, so
// a person deleted or merged while the findings are shown leaves an entry
// that simply finds nothing.

#include <QHash>
#include <QList>
#include <QString>

namespace wzk {

class TMyData;
class TPerson;

// One step from a record's root towards a line: the n-th (0-based) child
// with exactly this tag.
struct TNodeStep {
    QString Tag;
    int N = 0;
    friend bool operator==(const TNodeStep&, const TNodeStep&) = default;
};

}  // namespace wzk

Q_DECLARE_TYPEINFO(wzk::TNodeStep, Q_RELOCATABLE_TYPE);

namespace wzk {

// Where a line lies: its record (type and id) and the steps from the root.
struct TNodeLocation {
    QString RecordType;  // "INDI", "FAM", "_LOC", "SOUR", ...; empty: no line
    QString RecordId;
    QList<TNodeStep> Path;
    bool IsEmpty() const { return RecordType.isEmpty(); }
};
TNodeLocation LocateNode(const TMyData* node);
// The line again, or null when its record or the line is gone.
TMyData* ResolveNode(const TNodeLocation& where);
// The person of an xref id in the open data; null when there is none.
TPerson* FindPersonById(const QString& id);

// A finding as the callers see it; the list keeps its findings compact and
// makes this on request.
struct TPlausiFinding {
    QString RuleId;       // the rule's id in the rule table; empty for media findings
    QString PersonId;     // empty for the media findings of places and sources
    TNodeLocation Node;   // the line the editor selects; empty for none
    int Page = 0;         // the person editor's page code
    QString ListText;     // the line of the findings list
    QString Text;         // the message; lines separated by LF
};

}  // namespace wzk

// Moved in memory as bytes when a list of findings grows.
Q_DECLARE_TYPEINFO(wzk::TNodeLocation, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(wzk::TPlausiFinding, Q_RELOCATABLE_TYPE);


namespace wzk {

// A finding as the list keeps it: indexes into the list's tables, which
// hold every text once (most messages are the same few texts).
struct TPlausiFindingItem {
    qint32 Subject = 0;
    qint32 Record = -1;  // -1: no line
    qint32 Path = -1;    // -1: the record's root
    qint32 Rule = -1;    // -1: no rule id
    qint32 Page = 0;
    qint32 Text = 0;
};

}  // namespace wzk

Q_DECLARE_TYPEINFO(wzk::TPlausiFindingItem, Q_RELOCATABLE_TYPE);

namespace wzk {

class TPlausiFindings {
public:
    void Clear();
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    TPlausiFinding At(int i) const;
    QList<TPlausiFinding> Items() const;  // every finding made whole: for small lists
    const QString& ListTextAt(int i) const { return m_subjects[m_items[i].Subject].ListText; }

    // Appends a finding: the list line is the person's name with life span,
    // or for a line of a place or source record that record's name.
    void Add(TPerson* person, TMyData* node, int page, const QString& text, const QString& ruleId = {});
    void AddPersonFinding(TPerson* person, const QString& text, int page) { Add(person, nullptr, page, text); }
    void Reserve(qsizetype count) { m_items.reserve(count); }
    // Moves the other's findings to the end of these, in their order; the
    // other is left empty with the room it had.
    void Append(TPlausiFindings&& other);

    TPerson* PersonAt(int i) const;   // null when none or gone
    TMyData* NodeAt(int i) const;     // null when none or gone
    QString MemoText(int i) const;    // the text with CR LF line breaks

private:
    struct TSubject {
        QString PersonId;
        QString ListText;
    };
    struct TRecord {
        QString Type;
        QString Id;
    };
    QList<TPlausiFindingItem> m_items;
    QList<TSubject> m_subjects;
    QList<TRecord> m_records;
    QList<QString> m_rules;
    QList<QString> m_texts;
    QHash<QString, qint32> m_textIndex;
    // Most findings point at a person's first birth, death or christening:
    // the first paths met are looked up, later ones simply kept.
    QList<QList<TNodeStep>> m_paths;
    int PathIndex(const QList<TNodeStep>& path);
    int RuleIndex(const QString& rule);
    int TextIndex(const QString& text);
};

// The count line of the window and the protocol ("XProblemsFound").
QString FindingsHeader(int count);
// The protocol: the caption, an empty line, the header, an empty line, and
// per finding "* " and its list line, its text and an empty line; CR LF.
QString PlausiProtocolText(const QString& caption, const QString& header, const TPlausiFindings& findings);
// Written as UTF-8 with byte-order mark through a save file; false (the
// old file kept) when it could not be written.
bool SavePlausiProtocol(const QString& path, const QString& caption, const QString& header,
                        const TPlausiFindings& findings);

// Appends an open research task ("_TODO" with PRTY 5, STAT open, today's
// date and the description) unless one of the person's tasks has exactly
// this description; true when one was added.
bool AddResearchTask(TPerson* person, const QString& description);

struct TTaskCount {
    int Added = 0;
    int Existing = 0;  // findings of a person whose task was there already
};
// Every person finding as a task at its person, its text made one line;
// marks the data modified when one was added.
TTaskCount AddTasksFromFindings(const TPlausiFindings& findings);
// The persons of the findings on the watch list, each once; how many were added.
int AddFindingPersonsToWatchlist(const TPlausiFindings& findings);

}  // namespace wzk
