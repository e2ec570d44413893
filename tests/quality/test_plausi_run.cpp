// The run over all persons, the person check's frame, and what is made of
// the findings: the protocol against a golden file, tasks entered once, the
// watch list, and a check that leaves the data as it was.

#include "PlausiFixture.h"

#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/NativeWriter.h"
#include "core/Ages.h"
#include "dates/DateCompare.h"
#include "quality/DuplicateGrade.h"
#include "services/ProtocolFile.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>

namespace wzk::test {
namespace {

QString FixtureText(const QString& name) { return ReadTextFile(FixtureDir() + QStringLiteral("/plausi/") + name); }

class PlausiRun : public PlausiTest {
protected:
    bool OpenFixture()
    {
        QString text = FixtureText(QStringLiteral("findings.ged"));
        const qsizetype head = text.indexOf(QStringLiteral("\n0 @"));
        const qsizetype end = text.lastIndexOf(QStringLiteral("0 TRLR"));
        return Open(text.mid(head + 1, end - head - 1));
    }
    QByteArray ProtocolOf(const TPlausiFindings& findings)
    {
        const QString path = Path(u"protocol.txt");
        EXPECT_TRUE(SavePlausiProtocol(path, TranslateKey(QStringLiteral("PlausiCheck")),
                                       FindingsHeader(findings.Count()), findings));
        return ReadBytes(path);
    }
};

TEST_F(PlausiRun, TheProtocolOfTheFixtureIsTheGoldenFile)
{
    ASSERT_TRUE(OpenFixture());
    TPlausiFindings findings;
    ASSERT_GT(CheckAllPersons(findings, TPlausiRun{}), 0);
    const QByteArray golden = ReadBytes(FixtureDir() + QStringLiteral("/plausi/findings-protocol.txt"));
    const QString path = Path(u"protocol.txt");
    ASSERT_TRUE(SavePlausiProtocol(path, TranslateKey(QStringLiteral("PlausiCheck")), FindingsHeader(findings.Count()),
                                   findings));
    EXPECT_EQ(ReadBytes(path), golden);
}

// The run checks persons on the job threads: its findings are those of the
// person check, person by person in list order, also when namesakes,
// parents, partners and children are compared across the blocks.
TEST_F(PlausiRun, TheRunOnThreadsFindsWhatEachPersonsCheckFinds)
{
    QString records;
    for (int f = 1; f <= 1200; ++f) {
        const QString n = QString::number(f);
        const int year = 1700 + f % 150;
        // Every third family: a child born before its father; every fifth: a
        // marriage before the wife's birth; namesakes throughout.
        records += QStringLiteral("0 @H%1@ INDI\n1 NAME Karl /Name%2/\n1 SEX M\n1 BIRT\n2 DATE %3\n1 FAMS @F%1@\n")
                       .arg(n).arg(f % 40).arg(year);
        records += QStringLiteral("0 @W%1@ INDI\n1 NAME Anna /Name%2/\n1 SEX F\n1 BIRT\n2 DATE %3\n1 DEAT\n2 DATE %4\n1 FAMS @F%1@\n")
                       .arg(n).arg(f % 37).arg(year + (f % 5 == 0 ? 30 : 2)).arg(year + 60);
        records += QStringLiteral("0 @C%1@ INDI\n1 NAME Otto /Name%2/\n1 SEX M\n1 BIRT\n2 DATE %3\n1 FAMC @F%1@\n")
                       .arg(n).arg(f % 40).arg(f % 3 == 0 ? year - 5 : year + 25);
        records += QStringLiteral("0 @F%1@ FAM\n1 HUSB @H%1@\n1 WIFE @W%1@\n1 CHIL @C%1@\n1 MARR\n2 DATE %2\n")
                       .arg(n).arg(year + 20);
        // Every seventh husband: a second family without a wife, married
        // after its divorce, with the next family's child as a half-sibling;
        // every eleventh family: a child baptised, its parents' family not
        // naming it.
        if (f % 7 == 0) {
            records += QStringLiteral("0 @G%1@ FAM\n1 HUSB @H%1@\n1 CHIL @C%2@\n1 MARR\n2 DATE %3\n1 DIV\n2 DATE %4\n")
                           .arg(n).arg(f + 1).arg(year + 40).arg(year + 30);
            records.replace(QStringLiteral("2 DATE %1\n1 FAMS @F%2@\n").arg(year).arg(n),
                            QStringLiteral("2 DATE %1\n1 FAMS @F%2@\n1 FAMS @G%2@\n").arg(year).arg(n));
        }
        if (f % 11 == 0)
            records += QStringLiteral("0 @B%1@ INDI\n1 NAME Paul /Name%2/\n1 SEX M\n1 BAPM\n2 DATE %3\n1 FAMC @F%1@\n")
                           .arg(n).arg(f % 40).arg(year - 3);
    }
    ASSERT_TRUE(Open(records));
    TPlausiFindings all;
    ASSERT_GT(CheckAllPersons(all, TPlausiRun{}), 1200);
    const auto fired = [&all](const char* rule) {
        const QList<TPlausiFinding> items = all.Items();
        return std::count_if(items.begin(), items.end(),
                             [rule](const TPlausiFinding& f) { return f.RuleId == QLatin1String(rule); });
    };
    for (const char* rule : {"MarriedAfterDivorce", "SiblingsFarApart", "FatherBornAfterChristening"})
        EXPECT_GT(fired(rule), 0) << rule;
    TPlausiRun one;
    GetTodayDMY(one.TodayD, one.TodayM, one.TodayY);
    TPlausiFindings each;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        CheckPerson(p, each, one);
    ASSERT_EQ(all.Count(), each.Count());
    // The parts of the threads are joined with their tables of shared texts
    // and paths: every field comes back as the check made it.
    for (int i = 0; i < all.Count(); ++i) {
        const TPlausiFinding a = all.At(i);
        const TPlausiFinding b = each.At(i);
        EXPECT_EQ(a.RuleId, b.RuleId) << i;
        EXPECT_EQ(a.PersonId, b.PersonId) << i;
        EXPECT_EQ(a.Node.RecordType, b.Node.RecordType) << i;
        EXPECT_EQ(a.Node.RecordId, b.Node.RecordId) << i;
        EXPECT_EQ(a.Node.Path, b.Node.Path) << i;
        EXPECT_EQ(a.Page, b.Page) << i;
    }
    EXPECT_EQ(ProtocolOf(all), ProtocolOf(each));
}

// The command-line driver writes the same protocol, in either language, and
// ends with 0.
TEST_F(PlausiRun, TheDriverWritesTheProtocolOfAFile)
{
    const struct {
        QStringList language;
        const char* golden;
    } cases[] = {
        {{}, "findings-protocol.txt"},
        {{QStringLiteral("--lang"), QStringLiteral("de")}, "findings-protocol-de.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        QProcess driver;
        const QString out = Path(u"out.txt");
        driver.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wzk-out"),
                     QStringList{QStringLiteral("check")} + c.language
                         + QStringList{FixtureDir() + QStringLiteral("/plausi/findings.ged"), out});
        ASSERT_TRUE(driver.waitForFinished(60000));
        EXPECT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
        EXPECT_EQ(ReadBytes(out), ReadBytes(FixtureDir() + QStringLiteral("/plausi/") + QString::fromLatin1(c.golden)));
    }
}

// The driver sets up what the program sets up: the tag catalogue (the empty
// godparent rule, the godparents of the christening list) and the date
// words of the chosen language.
TEST_F(PlausiRun, TheDriverHasTheTagCatalogueAndTheDateWordsOfItsLanguage)
{
    const struct {
        QStringList args;
        QStringList shown;
        QStringList notShown;
    } cases[] = {
        {{QStringLiteral("check")},
         {QStringLiteral("Godparent 2 names no person."), QStringLiteral("Birth (abt. 1890) after christening (1850).")},
         {}},
        {{QStringLiteral("check"), QStringLiteral("--lang"), QStringLiteral("de")},
         {QStringLiteral("Pate 2 verweist auf keine Person."), QStringLiteral("Geburt (ca. 1890) nach der Taufe (1850).")},
         {QStringLiteral("abt.")}},
        {{QStringLiteral("list"), QStringLiteral("godparents")}, {QStringLiteral("Godparents: Pate, Karl")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QProcess driver;
        const QString out = Path(u"out.txt");
        driver.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wzk-out"),
                     c.args + QStringList{FixtureDir() + QStringLiteral("/plausi/driver-catalogue.ged"), out});
        ASSERT_TRUE(driver.waitForFinished(60000));
        EXPECT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
        const QString text = QString::fromUtf8(ReadBytes(out));
        for (const QString& line : c.shown)
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
        for (const QString& word : c.notShown)
            EXPECT_FALSE(text.contains(word)) << word.toStdString();
    }
}

TEST_F(PlausiRun, AnEmptyProtocolHoldsCaptionAndHeader)
{
    EXPECT_EQ(ProtocolOf(TPlausiFindings{}),
              QByteArray("\xEF\xBB\xBF" "Plausibility check\r\n\r\n0 problems found\r\n\r\n"));
}

// The count line in singular and plural, with the interface's digit groups.
TEST_F(PlausiRun, TheCountLineSaysOneProblemOrMany)
{
    const struct {
        const char* language;
        int count;
        const char* line;
    } cases[] = {{"English", 0, "0 problems found"}, {"English", 1, "1 problem found"},
                 {"English", 2, "2 problems found"}, {"English", 3010, "3,010 problems found"},
                 {"German", 1, "1 Problem gefunden"}, {"German", 3010, "3.010 Probleme gefunden"}};
    for (const auto& c : cases) {
        UseLanguage(QString::fromLatin1(c.language));
        EXPECT_EQ(FindingsHeader(c.count), QString::fromUtf8(c.line));
    }
}

TEST_F(PlausiRun, AProtocolThatCannotBeWrittenFailsAndKeepsTheOldFile)
{
    ASSERT_TRUE(OpenFixture());
    TPlausiFindings findings;
    CheckAllPersons(findings, TPlausiRun{});
    const QString path = Path(u"old.txt");
    WriteBytes(path, "old");
    {
        FileSizeLimit limit(8);
        EXPECT_FALSE(SavePlausiProtocol(path, QStringLiteral("x"), QStringLiteral("y"), findings));
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("old"));
    EXPECT_FALSE(SavePlausiProtocol(Path(u"missing/folder/p.txt"), QStringLiteral("x"), QStringLiteral("y"), findings));
}

TEST_F(PlausiRun, TasksFromTheFindingsAreEnteredOnceOnly)
{
    ASSERT_TRUE(OpenFixture());
    TPlausiFindings findings;
    const int count = CheckAllPersons(findings, TPlausiRun{});
    ClearDataModified();
    const TTaskCount first = AddTasksFromFindings(findings);
    EXPECT_EQ(first.Added, count);
    EXPECT_EQ(first.Existing, 0);
    EXPECT_TRUE(DataModified);
    // The second run finds the same problems and adds no task.
    ClearDataModified();
    TPlausiFindings again;
    CheckAllPersons(again, TPlausiRun{});
    const TTaskCount second = AddTasksFromFindings(again);
    EXPECT_EQ(second.Added, 0);
    EXPECT_EQ(second.Existing, count);
    EXPECT_FALSE(DataModified);
    // A task: priority, state, today and the finding as one line.
    TPerson* p = FindPersonById(again.At(0).PersonId);
    const TMyData* task = p->Data->FindChild(u"_TODO");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetValueByPath(u"PRTY"), u"5");
    EXPECT_EQ(task->GetValueByPath(u"STAT"), u"open");
    EXPECT_EQ(task->GetValueByPath(u"DATE"), u"15.01.2026");
    EXPECT_FALSE(task->GetValueByPath(u"DESC").contains(u'\n'));
}

TEST_F(PlausiRun, TheWatchListGetsEachPersonOnce)
{
    ASSERT_TRUE(OpenFixture());
    TPlausiFindings findings;
    CheckAllPersons(findings, TPlausiRun{});
    QSet<QString> persons;
    for (const TPlausiFinding& f : findings.Items())
        persons.insert(f.PersonId);
    ClearDataModified();
    EXPECT_EQ(AddFindingPersonsToWatchlist(findings), persons.size());
    EXPECT_TRUE(DataModified);
    ClearDataModified();
    EXPECT_EQ(AddFindingPersonsToWatchlist(findings), 0);
    EXPECT_FALSE(DataModified);
    EXPECT_EQ(WatchList.size(), persons.size());
}

// A FAMS line naming a missing family makes no family record, and a clean
// file is written byte for byte as before the check.
TEST_F(PlausiRun, CheckingChangesNothing)
{
    ASSERT_TRUE(Open(Lines("0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F9@;1 FAMS @F1@;"
                           "0 @I2@ INDI;1 NAME Anna /Alt/;1 SEX F;1 FAMS @F1@;1 BIRT;2 DATE 31 APR 1850;"
                           "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I2@;1 MARR;2 DATE 1900")));
    ClearDataModified();
    ASSERT_TRUE(SaveWzkFile(Path(u"before.wzk"), false, false));
    TPlausiFindings findings;
    EXPECT_GT(CheckAllPersons(findings, TPlausiRun{}), 0);
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F9@")), nullptr);
    EXPECT_FALSE(DataModified);
    ASSERT_TRUE(SaveWzkFile(Path(u"after.wzk"), false, false));
    EXPECT_EQ(ReadBytes(Path(u"after.wzk")), ReadBytes(Path(u"before.wzk")));
}

// Findings name persons by id: a person deleted meanwhile is not found.
TEST_F(PlausiRun, AFindingOfADeletedPersonFindsNothing)
{
    ASSERT_TRUE(Open(Lines("0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 31 APR 1850")));
    TPlausiFindings findings;
    ASSERT_EQ(CheckAllPersons(findings, TPlausiRun{}), 1);
    EXPECT_NE(findings.PersonAt(0), nullptr);
    EXPECT_EQ(findings.NodeAt(0), FindPersonById(QStringLiteral("@I1@"))->GetFact(u"BIRT", 0));
    ASSERT_TRUE(Open(Lines("0 @I2@ INDI;1 NAME Anna /Alt/")));
    EXPECT_EQ(findings.PersonAt(0), nullptr);
    EXPECT_EQ(findings.NodeAt(0), nullptr);
}

TEST_F(PlausiRun, TheEditorCheckIsSilentOnLoopsAndTheInteractiveRunStopsAtTheFirst)
{
    ASSERT_TRUE(Open(Lines("0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMC @F1@;1 BIRT;2 DATE 31 APR 1850;"
                           "1 DEAT;2 DATE 29 FEB 1900;0 @F1@ FAM;1 HUSB @I1@;1 CHIL @I1@")));
    const QStringList all = Findings(QStringLiteral("@I1@"));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0], u"The person is their own father.");
    TPlausiFindings live;
    EXPECT_EQ(CheckPersonFromEditor(FindPersonById(QStringLiteral("@I1@")), live), 2);
    TPlausiFindings one;
    TPlausiRun interactive;
    interactive.Collect = false;
    EXPECT_EQ(CheckPerson(FindPersonById(QStringLiteral("@I1@")), one, interactive), -1);
    ASSERT_EQ(one.Count(), 1);
    EXPECT_EQ(one.At(0).Text, all[0]);
    EXPECT_EQ(one.At(0).Page, 22);
}

// The run over all persons grades only namesakes whose sex and year of
// birth leave a match possible; it finds exactly the pairs that grading
// every two namesakes finds.
TEST_F(PlausiRun, TheSortedPassFindsTheDuplicatesOfGradingEveryNamesake)
{
    ASSERT_TRUE(Open(Lines("0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850;"
                           "0 @I2@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1 JAN 1850;"
                           "0 @I3@ INDI;1 NAME Otto /Alt/;1 SEX M;1 DEAT;2 DATE 3 MAR 1900;"
                           "0 @I4@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 1851;1 DEAT;2 DATE 3 MAR 1900;"
                           "0 @I5@ INDI;1 NAME Otto /Alt/;1 SEX F;1 BIRT;2 DATE 1 JAN 1850;"
                           "0 @I6@ INDI;1 NAME Otto /Alt/;1 BIRT;2 DATE 1 JAN 1850;"
                           "0 @I7@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE BEF 1850;1 DEAT;2 DATE 3 MAR 1900;"
                           "0 @I8@ INDI;1 NAME Otto /Alt/;1 SEX M;1 BIRT;2 DATE 2 JAN 1852;"
                           "0 @I9@ INDI;1 NAME Anna /Alt/;1 SEX F;1 BIRT;2 DATE 1 JAN 1850")));
    TPlausiRun run;
    run.OnlyRules = {QStringLiteral("DuplicatePerson")};
    TPlausiFindings findings;
    CheckAllPersons(findings, run);
    QStringList found;
    for (const TPlausiFinding& f : findings.Items())
        found << f.PersonId + u' ' + f.Text.section(u'\n', 1);
    QStringList graded;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        for (TPerson* q = FirstPerson(PersonListAnchor); q; q = q->GetNext())
            if (q != p && p->HasSameNameAs(q) && MatchPersonPair(p, q) == 1)
                graded << p->GetXrefId() + u' ' + GetNameWithLifeSpan(q);
    EXPECT_EQ(found, graded);
    // Both copies of the first, the two deaths and the person of unknown sex.
    EXPECT_GE(found.size(), 6) << found.join(u" | ").toStdString();
}

TEST_F(PlausiRun, FindingsOfOnePartnerComeTogetherInTableOrder)
{
    // Two partners, each with a same-sex and a date problem: the partner loop
    // reports the first partner's findings before the second's.
    ASSERT_TRUE(Open(Lines("0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;1 FAMS @F2@;"
                           "0 @I2@ INDI;1 NAME Karl /Alt/;1 SEX M;1 FAMS @F1@;"
                           "0 @I3@ INDI;1 NAME Paul /Alt/;1 SEX M;1 FAMS @F2@;"
                           "0 @F1@ FAM;1 HUSB @I1@;1 WIFE @I2@;1 MARR;2 DATE 31 APR 1850;"
                           "0 @F2@ FAM;1 HUSB @I1@;1 WIFE @I3@;1 MARR;2 DATE 31 JUN 1860")));
    const QStringList texts = Findings(QStringLiteral("@I1@"));
    ASSERT_EQ(texts.size(), 4);
    EXPECT_TRUE(texts[0].endsWith(u"Karl Alt"));
    EXPECT_TRUE(texts[1].endsWith(u"Paul Alt"));
    EXPECT_TRUE(texts[2].contains(u"31.04.1850"));
    EXPECT_TRUE(texts[3].contains(u"31.06.1860"));
}

}  // namespace
}  // namespace wzk::test
