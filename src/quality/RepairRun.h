#pragma once
// The repair run: mends the links between persons and families (both halves
// of every link, partner roles and sexes, duplicate lines and families) and a
// few kinds of dead data, writing one fixed German line per change into the
// protocol.  Nothing of a person, of a family's facts or of a child is lost:
// a deleted line is a duplicate (its sub-lines moved to the line that stays)
// or names nothing; a family is deleted only when it holds no fact.
//
// The windows (progress, sex question, protocol, final message) stay with the
// caller: the run shows progress through Ui() and asks the sex question
// through AskSexes.

#include <QString>
#include <QStringList>

#include <functional>
#include <unordered_map>
#include <vector>

namespace wzk {

class TMyData;
class TPerson;

// The sex question of a couple whose sexes contradict their partnership.
// Sex codes 1 male, 2 female, 3 unknown, 0 none; the answer is written back.
struct TSexQuestion {
    TPerson* Person1 = nullptr;
    TPerson* Person2 = nullptr;
    int Sex1 = 0;
    int Sex2 = 0;
    bool SameSex = false;
};

// The X variant of an id: an X put after the "@" when the id holds no
// capital X, else the second character dropped ("@I7@" <-> "@XI7@").
QString XrefXVariant(const QString& id);

// A family that the repairs may delete: empty as the core counts it
// (IsEmptyFamily) and without any line that holds a fact.
bool IsRepairableEmptyFamily(const TMyData* family);

// What a read-only look over the data found in need of which steps: bits
// by record root; it holds while no change was made since (At counts them).
struct TRepairSweep {
    std::unordered_map<const void*, unsigned> Needs;
    int At = -1;
};

class TRepairRun {
public:
    explicit TRepairRun(QStringList& protocol) : m_protocol(protocol) {}

    // The dialog of a contradicting couple: 1 is OK (the question holds the
    // answer), anything else ends the sex questions of the pass.  Without
    // one every couple is kept as it is (the pair is still reported).
    std::function<int(TSexQuestion& question, int current, int total)> AskSexes;

    // The whole run; the protocol is emptied first.  Returns the total count
    // of changes; marks the data modified when it is positive.
    int Run();

    // Counts of the last run.
    int FirstPartCount = 0;  // steps before the passes
    int PassCount = 0;       // changes of all passes
    int PassesRun = 0;       // pass headers written
    int RecordCheckCount = 0;
    int AfterReadCount = 0;
    int Total() const { return FirstPartCount + PassCount + RecordCheckCount + AfterReadCount; }
    // The last run changed the data beyond its count (swapped roles).
    bool ChangedUncounted() const { return m_uncounted; }

    // The single steps (also for tests).  A deleted line clears the variable.
    bool RepairFamilyMemberLink(TMyData* family, TMyData*& line, const QString& backTag);
    bool RepairPersonFamilyLink(TPerson* person, TMyData*& line, const QString& tag1, const QString& tag2);
    bool CorrectChildLink(TMyData* family, TMyData* line);
    int AddPartnerFamilyLinks(TMyData* family);
    int RepairPass();

private:
    struct CreatedFamily {
        QString Text;
        QString Id;
    };
    void Write(const QString& line) { m_protocol.append(line); }
    int TrimAllLinks();
    int MatchLinkCase();
    int DeleteEmptySubmitters();
    int CheckFamilyMembers();
    // Per role the first person of its lines who is no child of the family
    // (lines naming nobody are no partners); when all are children, one
    // whose own line claims a partner role (of the persons namedBy gives)
    // or else the first of them.
    static QStringList FamilyCouple(const TMyData* family, const std::function<std::vector<TPerson*>()>& namedBy = {});
    // A person entered as partner and as child of the family: the couple
    // keeps the partner role, anyone else the child role.
    int RemoveOwnChildLines(TMyData* family, const QStringList& couple);
    // A person entered as partner and as child of the family, with one of
    // the roles held on both sides (the family's line and her own link) and
    // the other on one side only: the one-sided role goes.
    int RemoveOneSidedRoles(TMyData* family);
    // Her partner lines in the family and her partner links to it go.
    void DropPartnerRole(TMyData* family, TPerson* person);
    int CheckPersonLinks();
    int CorrectChildLinks();
    int MergeDuplicateFamilies();
    int CompleteFamilies();
    int RemoveMissingPartners();
    void CleanUpPlaces();
    int MergeLookAlikeFamilies(TPerson* person, bool parents);
    // Pass phases.
    int SwapParentRoles(int& contradicting);
    int RepairPartnerLines(bool& asking, int& asked, int total);
    int RepairChildrenAndParents();
    void Progress(int phase, int done, int count);
    // Walks the families of ids from the last: step(k) for each one that
    // neither the sweep (need) nor sound clears; phase > 0 shows progress.
    void WalkFamiliesFromLast(const QStringList& ids, unsigned need, bool (*sound)(const TMyData*), int phase,
                              const std::function<void(qsizetype)>& step, const int& count);
    void SweepRecords();
    void SweepPass();

    QStringList& m_protocol;
    std::vector<CreatedFamily> m_created;
    // Steps that changed something in this run; the sweeps of the records
    // (at the start) and of the persons (at each pass) hold until it moves.
    int m_changes = 0;
    TRepairSweep m_records;
    TRepairSweep m_pass;
    bool m_recordsNeedCheck = true;
    // A change that no count holds was made (swapped roles, a partner
    // entered twice, the roles rewritten after the sex question).
    bool m_uncounted = false;
};

}  // namespace wzk
