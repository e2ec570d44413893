// The task manager's rows, order and filter over person tasks, a linked
// task record and a link to nothing; the store of the manager; the
// automatic proposals applied twice; a GEDCOM write and re-read.

#include "../lists/ListFixture.h"
#include "TestEnv.h"

#include "base/Clock.h"
#include "core/AllData.h"
#include "core/MyData.h"
#include "dates/DateDisplay.h"
#include "fileio/GedcomWriter.h"
#include "research/ResearchTasks.h"

#include <QTemporaryDir>

namespace wzk::test {
namespace {

class ResearchTaskTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        SetFixedNow(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/research/tasks.ged")));
    }
    static QStringList Names(const QList<TTaskRow>& rows)
    {
        QStringList out;
        for (const TTaskRow& r : rows)
            out << TaskRowText(r, tcName);
        return out;
    }
};

TEST_F(ResearchTaskTest, RowsResolveLinksAndSortByEveryColumn)
{
    QList<TTaskRow> rows = CollectTaskRows();
    ASSERT_EQ(rows.size(), 5);
    // The link to a missing record keeps its person, nothing else.
    int empty = 0;
    for (const TTaskRow& r : rows)
        if (!ResolveTaskLine(r.line)) {
            ++empty;
            EXPECT_EQ(TaskRowText(r, tcName), QString());
            EXPECT_FALSE(TaskRowText(r, tcPerson).isEmpty());
            EXPECT_TRUE(TaskRowVisible(r, 0));
        }
    EXPECT_EQ(empty, 1);
    rows.removeIf([](const TTaskRow& r) { return !ResolveTaskLine(r.line); });

    const struct {
        int column;
        bool ascending;
        QStringList order;
    } cases[] = {
        {tcStatus, true, {"Linked record", "Census", "Church book", "Odd status"}},
        {tcStatus, false, {"Odd status", "Church book", "Census", "Linked record"}},
        {tcPriority, true, {"Church book", "Census", "Linked record", "Odd status"}},
        {tcName, true, {"Census", "Church book", "Linked record", "Odd status"}},
        // Empty dates first (equal, so the name order stays), then by date.
        {tcDate, true, {"Census", "Odd status", "Linked record", "Church book"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        SortTaskRows(rows, c.column, c.ascending);
        EXPECT_EQ(Names(rows), c.order);
    }
    // The record of its own: start date from _DATE2 in display form, low priority.
    for (const TTaskRow& r : rows)
        if (TaskRowText(r, tcName) == u"Linked record") {
            EXPECT_EQ(TaskRowText(r, tcDate), GedcomDateToDisplay(QStringLiteral("1 JAN 2019")));
            EXPECT_EQ(TaskPriorityClass(ResolveTaskLine(r.line)), 2);
        }
}

TEST_F(ResearchTaskTest, StatusFilterHidesOnlyKnownStatuses)
{
    const QList<TTaskRow> rows = CollectTaskRows();
    const struct {
        int filter;
        int visible;
    } cases[] = {{7, 5}, {0, 2}, {1, 3}, {2, 3}, {4, 3}, {3, 4}};
    for (const auto& c : cases) {
        int n = 0;
        for (const TTaskRow& r : rows)
            n += TaskRowVisible(r, c.filter);
        EXPECT_EQ(n, c.visible) << c.filter;
    }
}

TEST_F(ResearchTaskTest, ManagerStoreRefusesEmptyNameAndMarksWhatChanged)
{
    QList<TTaskRow> rows = CollectTaskRows();
    TTaskRow census, linked;
    for (const TTaskRow& r : rows) {
        if (TaskRowText(r, tcName) == u"Census")
            census = r;
        if (TaskRowText(r, tcName) == u"Linked record")
            linked = r;
    }
    ASSERT_TRUE(census.line && linked.line);
    TTaskInput in;
    in.priority = in.priorityShown = 1;
    in.status = in.statusShown = 1;
    in.note = QStringLiteral("x");
    EXPECT_EQ(StoreManagedTask(census, in), TTaskStored::MissingName);
    EXPECT_EQ(census.line->GetValueByPath(u"DESC"), u"Census");

    // The first store gives the task its start date; a store without a
    // change afterwards leaves the change date alone.
    in.name = QStringLiteral("Census");
    in.note = census.line->GetValueByPath(u"NOTE");
    EXPECT_EQ(StoreManagedTask(census, in), TTaskStored::Stored);
    EXPECT_TRUE(census.line->HasChild(u"DATE"));
    const QString changed = census.person->Data->GetValueByPath(u"CHAN.DATE.TIME");
    SetFixedNow(QDateTime(QDate(2026, 12, 12), QTime(11, 30)));
    ClearDataModified();
    StoreManagedTask(census, in);
    EXPECT_EQ(census.person->Data->GetValueByPath(u"CHAN.DATE.TIME"), changed);
    EXPECT_FALSE(census.person->Modified);
    // Completed: STAT and a completion date, a new change date.
    in.status = 2;
    StoreManagedTask(census, in);
    EXPECT_EQ(census.line->GetValueByPath(u"STAT"), u"completed");
    EXPECT_FALSE(census.line->GetValueByPath(u"_CDATE").isEmpty());
    EXPECT_NE(census.person->Data->GetValueByPath(u"CHAN.DATE.TIME"), changed);

    // A record of its own: _PRIORITY, "1" for completed, _DATE3; the data is modified.
    ClearDataModified();
    TTaskInput own;
    own.name = QStringLiteral("Linked record");
    own.priorityShown = 2;
    own.priority = 0;
    own.statusShown = 0;
    own.status = 2;
    StoreManagedTask(linked, own);
    const TMyData* rec = ResolveTaskLine(linked.line);
    EXPECT_EQ(rec->GetValueByPath(u"_PRIORITY"), u"1");
    EXPECT_FALSE(rec->HasChild(u"PRTY"));
    EXPECT_EQ(rec->GetValueByPath(u"STAT"), u"1");
    EXPECT_FALSE(rec->GetValueByPath(u"_DATE3").isEmpty());
    EXPECT_EQ(TaskStartDateText(rec), GedcomDateToDisplay(QStringLiteral("1 JAN 2019")));
}

TEST_F(ResearchTaskTest, ProposalsAppliedTwiceInsertOnce)
{
    const QList<TTaskProposal> marks =
        CollectTaskProposals(TAutoTaskGroup::All, nullptr, TAutoTaskCriterion::QuestionMark, QString());
    ASSERT_EQ(marks.size(), 2);  // Anna's birth date and place
    for (const TTaskProposal& p : marks)
        EXPECT_EQ(p.person->GetXrefId(), u"@I1@");

    QList<TTaskProposal> fixed =
        CollectTaskProposals(TAutoTaskGroup::All, nullptr, TAutoTaskCriterion::FixedText, QStringLiteral("Check"));
    ASSERT_EQ(fixed.size(), 2);
    fixed.append(fixed.first());  // an equal proposal in the same run
    ClearDataModified();
    TPerson* anna = fixed.first().person;
    anna->ClearModified();
    const TTaskApplyCount first = ApplyTaskProposals(fixed);
    EXPECT_EQ(first.inserted, 2);
    EXPECT_EQ(first.existing, 1);
    EXPECT_FALSE(anna->Modified);
    EXPECT_FALSE(anna->Data->HasChild(u"CHAN"));
    const TTaskApplyCount second = ApplyTaskProposals(fixed);
    EXPECT_EQ(second.inserted, 0);
    EXPECT_EQ(second.existing, 3);
    // Another letter case is another task.
    EXPECT_EQ(ApplyTaskProposals({{anna, QStringLiteral("check")}}).inserted, 1);
    // A task held as a linked task record exists as well.
    const TTaskApplyCount linked = ApplyTaskProposals({{anna, QStringLiteral("Linked record")}});
    EXPECT_EQ(linked.existing, 1);
    EXPECT_EQ(linked.inserted, 0);

    // No sources at all: Karl and Anna have the marriage's source.
    EXPECT_TRUE(CollectTaskProposals(TAutoTaskGroup::All, nullptr, TAutoTaskCriterion::NoSources, QString()).isEmpty());
    // Facts without source: both births (Karl's has a date), not the marriage.
    EXPECT_EQ(CollectTaskProposals(TAutoTaskGroup::All, nullptr, TAutoTaskCriterion::FactsNoSources, QString()).size(), 2);
}

// The texts of the proposals: a name, a date and a place of the person's
// own facts and, with the partner's name, of its families' facts, each with
// a question mark; facts with a date or place and no source; a source only
// at the partner's birth leaves a person without any source.
TEST_F(ResearchTaskTest, ProposalTextsNameTheFactAndThePartner)
{
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/research/proposals.ged")));
    auto texts = [](TAutoTaskCriterion criterion) {
        QStringList out;
        for (const TTaskProposal& p : CollectTaskProposals(TAutoTaskGroup::All, nullptr, criterion, QString()))
            out << p.person->GetXrefId() + u' ' + p.text;
        return out;
    };
    const struct {
        const char* language;
        const char* birth;
        const char* date;
        const char* place;
        const char* marriage;
        const char* residence;
        const char* occupation;
    } languages[] = {{"English", "Birth", "Date", "Place", "Marriage", "Residence", "Occupation"},
                     {"German", "Geburt", "Datum", "Ort", "Heirat", "Wohnort", "Beruf"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        const ShippedLanguage language(QString::fromLatin1(l.language));
        const QString found = TranslateKey(QStringLiteral("QuestionmarkFound"));
        const QString missing = TranslateKey(QStringLiteral("MissingSource"));
        const QString none = TranslateKey(QStringLiteral("PersonHasNoSources"));
        const QString birth = QString::fromLatin1(l.birth), date = QString::fromLatin1(l.date),
                      place = QString::fromLatin1(l.place), marriage = QString::fromLatin1(l.marriage),
                      residence = QString::fromLatin1(l.residence);
        const struct {
            TAutoTaskCriterion criterion;
            QStringList expected;
        } cases[] = {
            {TAutoTaskCriterion::QuestionMark,
             {QStringLiteral("@I1@ Name (Anna? Ridav): ") + found,
              QStringLiteral("@I1@ %1, %2: ").arg(birth, date) + found,
              QStringLiteral("@I1@ %1, %2: ").arg(birth, place) + found,
              QStringLiteral("@I1@ %1, %2 (Karl Ridav): ").arg(marriage, date) + found,
              QStringLiteral("@I1@ %1, %2 (Karl Ridav): ").arg(residence, place) + found,
              QStringLiteral("@I2@ %1, %2 (Anna? Ridav): ").arg(marriage, date) + found,
              QStringLiteral("@I2@ %1, %2 (Anna? Ridav): ").arg(residence, place) + found}},
            {TAutoTaskCriterion::FactsNoSources,
             {QStringLiteral("@I1@ %1: ").arg(birth) + missing,
              QStringLiteral("@I1@ %1: ").arg(QString::fromLatin1(l.occupation)) + missing,
              QStringLiteral("@I1@ %1 (Karl Ridav): ").arg(marriage) + missing,
              QStringLiteral("@I1@ %1 (Karl Ridav): ").arg(residence) + missing,
              QStringLiteral("@I2@ %1 (Anna? Ridav): ").arg(marriage) + missing,
              QStringLiteral("@I2@ %1 (Anna? Ridav): ").arg(residence) + missing}},
            {TAutoTaskCriterion::NoSources, {QStringLiteral("@I1@ ") + none, QStringLiteral("@I3@ ") + none}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(int(c.criterion));
            EXPECT_EQ(texts(c.criterion), c.expected);
        }
    }
}

TEST_F(ResearchTaskTest, NewTasksSurviveAGedcomRoundTrip)
{
    TPerson* karl = ByXref("@I2@");
    ASSERT_NE(karl, nullptr);
    ApplyTaskProposals({{karl, QStringLiteral("Look up the will")}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tasks.ged"));
    ASSERT_TRUE(WriteGedcomFile(path, true, true));
    // In the file every task date is a GEDCOM date.
    const QString written = ReadTextFile(path).remove(u'\r');
    EXPECT_TRUE(written.contains(QStringLiteral("1 _TODO\n2 PRTY 5\n2 STAT open\n2 DATE 12 DEC 2026\n2 DESC Look up the will")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("2 DATE 3 MAR 2020\n2 _CDATE 4 MAR 2020")));
    EXPECT_TRUE(written.contains(QStringLiteral("1 _DATE2 1 JAN 2019")));
    ASSERT_TRUE(Open(path));
    QStringList seen;
    for (const TTaskRow& r : CollectTaskRows())
        if (ResolveTaskLine(r.line))
            seen << TaskRowText(r, tcName) + u'|' + TaskRowText(r, tcDate);
    const auto shown = [](const char* date) { return GedcomDateToDisplay(QString::fromLatin1(date)); };
    EXPECT_TRUE(seen.contains(QStringLiteral("Look up the will|") + shown("12 DEC 2026"))) << seen.join(u',').toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("Church book|") + shown("3 MAR 2020")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Linked record|") + shown("1 JAN 2019")));
    // The same proposal after the re-read still exists once.
    EXPECT_EQ(ApplyTaskProposals({{ByXref("@I2@"), QStringLiteral("Look up the will")}}).existing, 1);
}

}  // namespace
}  // namespace wzk::test
