// The lists of events, descendants and families, names, places, tasks and
// sources: golden files of a small three-generation family in text and
// HTML, tables of descendant numbers, surname groups, places and citations,
// and the edge cases of each list.

#include "ListFixture.h"

#include "base/TextCompare.h"
#include "dates/DateSortKey.h"
#include "lists/DataListSupport.h"
#include "lists/DataLists.h"
#include "lists/DescendantList.h"
#include "lists/EventList.h"
#include "lists/ListChoices.h"
#include "lists/TaskList.h"
#include "core/AllData.h"
#include "core/PlaceIndex.h"
#include "platform/SettingsFile.h"
#include "render/PagePrinter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace wzk::test {
namespace {

class DataListTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ShowLivingPersonsInFull();
        ListRunChoices() = TListRunChoices{};
        WriteIniInteger(QStringLiteral("Druck"), QStringLiteral("ZuDruckendeNF"), 2);
        ASSERT_TRUE(OpenFixture("family.ged"));
        FillLookupLists(true);  // as after every read in the program
    }
    // The list made by `run` into a file of the format; empty when the run failed.
    QByteArray Write(int format, const std::function<bool()>& run, const QString& name = QStringLiteral("list"))
    {
        return WriteListFile(format, run, name);
    }
    QStringList TextLines(const std::function<bool()>& run)
    {
        return WriteListText(run).split(QStringLiteral("\r\n"));
    }
    // "n. Given Surname" of every numbered entry, in order.
    static QStringList NumberedNames(const QStringList& lines)
    {
        static const QRegularExpression entry(QStringLiteral("^(\\d+)\\. ([^(]+?)( \\(.*)?$"));
        QStringList names;
        for (const QString& line : lines)
            if (const auto m = entry.match(line); m.hasMatch())
                names << m.captured(1) + QStringLiteral(". ") + m.captured(2).trimmed();
        // Names are written surname first: "Meyer, Heinrich".
        return names;
    }
};

struct ListCase {
    const char* name;
    std::function<void()> setup;
    std::function<bool(int target)> run;
};

std::vector<ListCase> AllLists()
{
    TPerson* (*byXref)(const char*) = [](const char* x) {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
            if (p->GetXrefId() == QString::fromLatin1(x))
                return p;
        return static_cast<TPerson*>(nullptr);
    };
    return {
        {"events-by-years", [] { ListRunChoices().AllEvents = true; ListRunChoices().EventGrouping = 0; },
         [](int t) { return WriteEventList(t); }},
        {"events-by-months", [] { Options().GlHochzeitstage = Options().GlTodestage = true; },
         [](int t) { return WriteEventList(t); }},
        {"descendants", [] {}, [byXref](int t) { return WriteDescendantListEntry(byXref("@I1@"), t, 1, 0); }},
        {"family-alphabetical", [] {}, [](int t) { return WriteDescendantFamilyList(nullptr, t, 4, 0, false); }},
        {"family-stems", [] {}, [](int t) { return WriteDescendantFamilyList(nullptr, t, 5, 0, false); }},
        {"names", [] {}, [](int t) { return WriteNamesList(t); }},
        {"places", [] { Options().OLOrtsDetails = true; Options().OLOption = 1; },
         [](int t) { return WritePlacesList(t); }},
        // Places with and without a record between heading and facts.
        {"places-events", [] { Options().OLOrtsDetails = true; Options().OLOption = 3; },
         [](int t) { return WritePlacesList(t); }},
        {"tasks", [] {}, [](int t) { return WriteTaskList(t); }},
        {"sources-by-persons", [] {}, [](int t) { return WriteSourcesList(t, 0); }},
        {"sources-by-sources", [] {}, [](int t) { return WriteSourcesList(t, 1); }},
    };
}

TEST_F(DataListTest, GoldenFilesOfEveryList)
{
    const bool update = qEnvironmentVariableIsSet("WZK_UPDATE_GOLDEN");
    const TOptions defaults = Options();
    for (const ListCase& c : AllLists()) {
        for (const auto& [format, ext] : {std::pair{lfText, "txt"}, std::pair{lfHtml, "htm"}}) {
            SCOPED_TRACE(std::string(c.name) + "." + ext);
            Options() = defaults;
            ListRunChoices() = TListRunChoices{};
            c.setup();
            const QByteArray out = Write(format, [&] { return c.run(ltFile); });
            ASSERT_FALSE(out.isEmpty());
            const QString golden = FixtureDir() + QStringLiteral("/lists/golden/family-") +
                                   QString::fromLatin1(c.name) + u'.' + QString::fromLatin1(ext);
            if (update)
                WriteBytes(golden, out);
            EXPECT_EQ(out, ReadBytes(golden));
        }
    }
}

TEST_F(DataListTest, EveryListReachesThePreviewAndEveryFormat)
{
    TPagePrinter printer;
    ListPagePrinter = &printer;
    const TOptions defaults = Options();
    for (const ListCase& c : AllLists()) {
        SCOPED_TRACE(c.name);
        Options() = defaults;
        ListRunChoices() = TListRunChoices{};
        c.setup();
        EXPECT_TRUE(c.run(ltPrinter));
        EXPECT_GE(printer.PageCount(), 1u);
        for (int format : {lfRtf, lfLatex}) {
            const QByteArray out = Write(format, [&] { return c.run(ltFile); });
            EXPECT_FALSE(out.isEmpty()) << format;
            if (format == lfLatex) {
                // Text never opens math mode.
                EXPECT_FALSE(out.contains("\\[")) << out.mid(out.indexOf("\\[") - 40, 80).toStdString();
                EXPECT_FALSE(out.contains("\\langle")) << c.name;
            }
        }
    }
    ListPagePrinter = nullptr;
}

TEST_F(DataListTest, DescendantNumbersOfThreeGenerations)
{
    const struct {
        const char* name;
        int rule;     // ZuDruckendeNF
        int variant;  // Partner + 1
        QStringList expected;
    } cases[] = {
        {"all, partners as appendix", dcrAll, 1,
         {"1. Meyer, Heinrich", "2. Meyer, Karl", "3. Meyer, Maria", "4. Meyer-Lüdenscheid, Otto", "5. Meyer, Fritz",
          "6. meyer, Emma", "7. Becker, Paul", "8. Meyer, Otto", "9. Schulz, Anna", "10. Weber, Luise"}},
        {"all, without partners", dcrAll, 3,
         {"1. Meyer, Heinrich", "2. Meyer, Karl", "3. Meyer, Maria", "4. Meyer-Lüdenscheid, Otto", "5. Meyer, Fritz",
          "6. meyer, Emma", "7. Becker, Paul", "8. Meyer, Otto"}},
        {"male line", dcrMaleLine, 3,
         {"1. Meyer, Heinrich", "2. Meyer, Karl", "3. Meyer, Maria", "4. Meyer-Lüdenscheid, Otto", "5. Meyer, Fritz",
          "6. meyer, Emma", "7. Meyer, Otto"}},
        // Meyer-Lüdenscheid does not begin Meyer: Otto and his line are left out.
        {"same name", dcrSameName, 3,
         {"1. Meyer, Heinrich", "2. Meyer, Karl", "3. Meyer, Maria", "4. Meyer, Fritz", "5. meyer, Emma"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIniInteger(QStringLiteral("Druck"), QStringLiteral("ZuDruckendeNF"), c.rule);
        const QStringList lines =
            TextLines([&] { return WriteDescendantListEntry(ByXref("@I1@"), ltFile, c.variant, 0); });
        EXPECT_EQ(NumberedNames(lines), c.expected) << lines.join(u'\n').toStdString();
    }
}

TEST_F(DataListTest, DescendantGenerationsAndChildLines)
{
    const QStringList lines = TextLines([&] { return WriteDescendantListEntry(ByXref("@I1@"), ltFile, 1, 0); });
    const QString all = lines.join(u'\n');
    for (const char* expected : {"1. Generation", "2. Generation", "3. Generation", "3 children of no. 1:",
                                 "2 children of no. 2:", "1 child of no. 3:", "1 child of no. 4:",
                                 "Related by marriage:"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << "\n" << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("4. Generation")));
    EXPECT_FALSE(all.contains(QStringLiteral("Hans Becker"))) << "a partner without marriage is no in-law";
    // The persons of the list and the partners stay marked.
    EXPECT_EQ(ByXref("@I6@")->WorkNumber, 1);
    EXPECT_EQ(ByXref("@I12@")->WorkNumber, 0);
}

TEST_F(DataListTest, AChildOfTwoDescendantsIsListedOnceAndACycleEnds)
{
    // Karl's son is made Maria's son too: both parents descend from Heinrich.
    TPerson* fritz = ByXref("@I7@");
    TPerson* maria = ByXref("@I4@");
    maria->Data->AddChildByPath(u"FAMS", QStringLiteral("@F2@"));
    maria->RebuildChildList();
    ASSERT_GE(maria->ChildIndex(fritz), 0);
    const QStringList names = NumberedNames(TextLines([&] { return WriteDescendantListEntry(ByXref("@I1@"), ltFile, 3, 0); }));
    EXPECT_EQ(names.filter(QStringLiteral("Fritz")).size(), 1);
    (void)fritz;
}

// A residence "Y" with an address town shows the town as its place, and a
// family line naming a missing family names none: making the list leaves
// both as they are (and the texts are made on the job threads all the same).
TEST_F(DataListTest, FamilyListTextsLeaveTheDataAsItIs)
{
    TPerson* otto = ByXref("@I5@");
    otto->Data->AddChildByPath(u"RESI", QStringLiteral("Y"))->SetValueByPath(u"ADDR.CITY", QStringLiteral("Mainz"));
    otto->ClearModified();
    DataModified = false;
    QStringList lines = TextLines([] { return WriteDescendantFamilyList(nullptr, ltFile, 4, 0, false); });
    EXPECT_EQ(lines.filter(QStringLiteral("Residence: Mainz")).size(), 1);
    EXPECT_EQ(otto->Data->FindChild(u"RESI")->GetValue(), "Y");
    EXPECT_FALSE(otto->Data->FindChild(u"RESI")->HasChild(u"PLAC"));
    EXPECT_FALSE(otto->Modified);
    EXPECT_FALSE(DataModified);
    // The second run writes the same.
    EXPECT_EQ(TextLines([] { return WriteDescendantFamilyList(nullptr, ltFile, 4, 0, false); }), lines);

    otto->Data->AddChildByPath(u"FAMS", QStringLiteral("@F77@"));
    EXPECT_EQ(TextLines([] { return WriteDescendantFamilyList(nullptr, ltFile, 4, 0, false); }), lines);
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F77@")), nullptr);
    EXPECT_FALSE(otto->Modified);
}

TEST_F(DataListTest, FamilyListFilterAndStems)
{
    // Alphabetical: every person once, no child lines.
    QStringList names = NumberedNames(TextLines([] { return WriteDescendantFamilyList(nullptr, ltFile, 4, 0, false); }));
    EXPECT_EQ(names.size(), 12);
    // The filter by surname keeps only the Beckers.
    SetListFilterText(lfpSurnames, QStringLiteral("becker"));
    names = NumberedNames(TextLines([] { return WriteDescendantFamilyList(nullptr, ltFile, 4, 0, true); }));
    EXPECT_EQ(names, (QStringList{"1. Becker, Hans", "2. Becker, Paul"}));
    // A filter nobody passes: the run ends with the message.
    SetListFilterText(lfpSurnames, QStringLiteral("Nobody"));
    TestUi().Reset();
    EXPECT_TRUE(Write(lfText, [] { return WriteDescendantFamilyList(nullptr, ltFile, 4, 0, true); }).isEmpty());
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("NoPersonFound")));
    // Events and places: only persons with a birth in Aachen.
    SetListFilterText(lfpSurnames, QString());
    SetListFilterText(lfpEvents, QStringLiteral("BIRT"));
    SetListFilterText(lfpPlaces, QStringLiteral("Aachen"));
    names = NumberedNames(TextLines([] { return WriteDescendantFamilyList(nullptr, ltFile, 4, 0, true); }));
    EXPECT_EQ(names, (QStringList{"1. Becker, Hans", "2. Becker, Paul", "3. Weber, Luise"}));
    // Clearing the data empties the filter.
    ClearAllData();
    EXPECT_TRUE(ListFilterText(lfpPlaces).isEmpty());
}

// The list by stems shows each family's children by birth and a person's
// families by date, though the file has both out of order, and leaves the
// file so; a filter's persons alone are listed in the same order.
TEST_F(DataListTest, StemsListShowsChildrenInSortedOrder)
{
    ASSERT_TRUE(OpenFixture("untidy.ged"));
    FillLookupLists(true);
    struct Case {
        const char* surname;
        QStringList names;
        QStringList childLines;
    };
    const Case cases[] = {
        {"",
         {"1. Hahn, Klara", "2. Meyer, Heinrich, katholisch", "3. Meyer, Karl", "4. Meyer, Maria", "5. Meyer, Otto",
          "6. Meyer, Paul", "7. Meyer, Fritz", "8. Meyer, Emma", "9. Schulz, Anna", "10. Weber, Luise"},
         {"  3 children of no. 2:", "  3 children of no. 3:"}},
        {"Meyer",
         {"1. Meyer, Heinrich, katholisch", "2. Meyer, Karl", "3. Meyer, Maria", "4. Meyer, Otto", "5. Meyer, Paul",
          "6. Meyer, Fritz", "7. Meyer, Emma"},
         {"  3 children of no. 1:", "  3 children of no. 2:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surname);
        SetListFilterText(lfpSurnames, QString::fromLatin1(c.surname));
        const bool filter = *c.surname != 0;
        DataModified = false;
        const QStringList lines =
            TextLines([filter] { return WriteDescendantFamilyList(nullptr, ltFile, 5, 0, filter); });
        EXPECT_EQ(NumberedNames(lines), c.names);
        EXPECT_EQ(lines.filter(QStringLiteral(" of no. ")), c.childLines);
        EXPECT_FALSE(DataModified);
    }
    const TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F2@"));
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->FindChild(u"CHIL")->GetValue(), "@I8@");
    SetListFilterText(lfpSurnames, QString());
}

TEST_F(DataListTest, StemParentRule)
{
    // Karl Meyer's children belong to his stem, not to Luise Weber's.
    TPerson* karl = ByXref("@I3@");
    TPerson* luise = ByXref("@I6@");
    TPerson* fritz = ByXref("@I7@");
    EXPECT_TRUE(IsStemParentOfChild(karl, fritz));
    EXPECT_FALSE(IsStemParentOfChild(luise, fritz));
    // Maria Meyer and Hans Becker are not married: Paul Becker takes his
    // father's name, so he is in his father's stem.
    EXPECT_TRUE(IsStemParentOfChild(ByXref("@I9@"), ByXref("@I10@")));
    EXPECT_FALSE(IsStemParentOfChild(ByXref("@I4@"), ByXref("@I10@")));
    // Otto Meyer has no mother: his father's stem.
    EXPECT_TRUE(IsStemParentOfChild(ByXref("@I5@"), ByXref("@I11@")));
    EXPECT_FALSE(IsStemParentOfChild(ByXref("@I1@"), ByXref("@I11@")));
}

// A child whose surname is neither parent's: the father's stem when the
// parents are married, else the mother's.  The list by stems (worked out on
// the job threads) and the single test agree.
TEST_F(DataListTest, StemOfAChildWithNeitherParentsName)
{
    struct Case {
        bool married;
        const char* stemParent;
    };
    const Case cases[] = {{false, "Meyer, Maria"}, {true, "Becker, Hans"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenFixture("family.ged"));
        FillLookupLists(true);
        TPerson* paul = ByXref("@I10@");
        paul->Data->FindChild(u"NAME")->SetValueByPath(u"SURN", QStringLiteral("Schulz"));
        TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F3@"));
        ASSERT_NE(family, nullptr);
        if (c.married)
            family->AddChildByPath(u"MARR", QStringLiteral("Y"));
        TPerson* stem = c.married ? ByXref("@I9@") : ByXref("@I4@");
        TPerson* other = c.married ? ByXref("@I4@") : ByXref("@I9@");
        EXPECT_TRUE(IsStemParentOfChild(stem, paul)) << c.married;
        EXPECT_FALSE(IsStemParentOfChild(other, paul)) << c.married;

        const QStringList lines = TextLines([] { return WriteDescendantFamilyList(nullptr, ltFile, 5, 0, false); });
        // The number of the stem parent's entry, and the child line just
        // before Paul's entry.
        QString parentNumber, childLine;
        for (const QString& name : NumberedNames(lines))
            if (name.endsWith(QLatin1StringView(c.stemParent)))
                parentNumber = name.section(u'.', 0, 0);
        for (const QString& line : lines) {
            if (line.contains(QLatin1StringView(" of no. ")))
                childLine = line;
            if (line.contains(QLatin1StringView("Schulz, Paul")))
                break;
        }
        ASSERT_FALSE(parentNumber.isEmpty()) << c.married;
        EXPECT_TRUE(childLine.endsWith(QStringLiteral(" of no. ") + parentNumber + u':'))
            << c.married << " " << childLine.toStdString();
    }
}

// Stems long enough that the walk hands its notes to the writer in many
// batches while the entries' texts are being made: every person is listed
// once, numbered in order, and each father's children stand right under
// the line that names his number, in the order of their births.
TEST_F(DataListTest, LongListByStemsKeepsItsOrder)
{
    constexpr int kStems = 300, kGenerations = 6;
    QString ged = QStringLiteral("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n");
    const auto id = [](char kind, int k, int g) { return QStringLiteral("@%1%2_%3@").arg(kind).arg(k).arg(g); };
    const auto person = [&](char kind, int k, int g, const QString& name, char sex, int year) {
        ged += QStringLiteral("0 %1 INDI\n1 NAME %2\n1 SEX %3\n").arg(id(kind, k, g), name, QChar::fromLatin1(sex));
        if (year)
            ged += QStringLiteral("1 BIRT\n2 DATE %1\n").arg(year);
    };
    int persons = 0;
    for (int k = 0; k < kStems; ++k)
        for (int g = 0; g < kGenerations; ++g) {
            const bool parents = g + 1 < kGenerations;
            person('M', k, g, QStringLiteral("Son%1 /Stem%2/").arg(g).arg(k), 'M', 1700 + 30 * g);
            if (g > 0)
                ged += QStringLiteral("1 FAMC %1\n").arg(id('F', k, g - 1));
            ++persons;
            if (!parents)
                continue;
            ged += QStringLiteral("1 FAMS %1\n").arg(id('F', k, g));
            person('W', k, g, QStringLiteral("Wife%1 /Other%2/").arg(g).arg(k), 'F', 0);
            ged += QStringLiteral("1 FAMS %1\n").arg(id('F', k, g));
            person('D', k, g, QStringLiteral("Daughter%1 /Stem%2/").arg(g).arg(k), 'F', 1705 + 30 * (g + 1));
            ged += QStringLiteral("1 FAMC %1\n").arg(id('F', k, g));
            ged += QStringLiteral("0 %1 FAM\n1 HUSB %2\n1 WIFE %3\n1 MARR\n1 CHIL %4\n1 CHIL %5\n")
                       .arg(id('F', k, g), id('M', k, g), id('W', k, g), id('M', k, g + 1), id('D', k, g));
            persons += 2;
        }
    ged += QStringLiteral("0 TRLR\n");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("stems.ged"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ged.toUtf8());
    }
    ASSERT_TRUE(Open(path));
    FillLookupLists(true);

    const QStringList lines = TextLines([] { return WriteDescendantFamilyList(nullptr, ltFile, 5, 0, false); });
    const QStringList names = NumberedNames(lines);
    ASSERT_EQ(names.size(), persons);
    QHash<QString, int> numberOf;
    for (int i = 0; i < names.size(); ++i) {
        const QString number = names[i].section(QStringLiteral(". "), 0, 0);
        ASSERT_EQ(number, QString::number(i + 1)) << names[i].toStdString();
        const QString name = names[i].section(QStringLiteral(". "), 1);
        ASSERT_FALSE(numberOf.contains(name)) << name.toStdString();
        numberOf.insert(name, i + 1);
    }
    // The next two numbered entries after each line of children.
    QHash<int, QStringList> childrenOf;
    static const QRegularExpression childLine(QStringLiteral("^\\s*(\\d+) child(ren)? of no\\. (\\d+):$"));
    for (int i = 0; i < lines.size(); ++i)
        if (const auto m = childLine.match(lines[i]); m.hasMatch()) {
            QStringList& children = childrenOf[m.captured(3).toInt()];
            const QStringList after = NumberedNames(lines.mid(i + 1, 40));
            for (int c = 0; c < m.captured(1).toInt() && c < after.size(); ++c)
                children << after[c].section(QStringLiteral(". "), 1);
        }
    for (int k = 0; k < kStems; ++k)
        for (int g = 0; g + 1 < kGenerations; ++g) {
            const QString father = QStringLiteral("Stem%1, Son%2").arg(k).arg(g);
            SCOPED_TRACE(father.toStdString());
            ASSERT_TRUE(numberOf.contains(father));
            EXPECT_EQ(childrenOf.value(numberOf.value(father)),
                      QStringList({QStringLiteral("Stem%1, Son%2").arg(k).arg(g + 1),
                                   QStringLiteral("Stem%1, Daughter%2").arg(k).arg(g)}));
        }
}

TEST_F(DataListTest, EventListEdgeCases)
{
    // By months: only whole plain dates; 29 February under February.
    Options().GlTodestage = true;
    QString text = TextLines([] { return WriteEventList(ltFile); }).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("February\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("29. Karl Meyer [")));
    EXPECT_FALSE(text.contains(QStringLiteral("Anna"))) << "ABT 1852 is no day";
    EXPECT_FALSE(text.contains(QStringLiteral("Maria"))) << "1878 is no day";
    // By years: the year-only date is listed.
    ListRunChoices().EventGrouping = 0;
    text = TextLines([] { return WriteEventList(ltFile); }).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("1878\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Maria")));
    // No kind chosen: an empty list whose title is only the creator line.
    Options().GlGeburtstage = Options().GlTodestage = Options().GlHochzeitstage = false;
    const QStringList lines = TextLines([] { return WriteEventList(ltFile); });
    EXPECT_LE(lines.size(), 3);
}

TEST_F(DataListTest, EventListKeepsTheOrderOfEqualDates)
{
    // Two events of one person on the same day: the later line of the
    // record comes first, in both groupings; a day of an earlier year
    // comes before them by months.
    TMyData* record = ByXref("@I5@")->Data;
    for (const char* type : {"Erster", "Zweiter"}) {
        TMyData* even = record->AddChildByPath(u"EVEN", QString());
        even->AddChildByPath(u"TYPE", QString::fromLatin1(type));
        even->AddChildByPath(u"DATE", QStringLiteral("5 MAY 1901"));
    }
    TMyData* earlier = record->AddChildByPath(u"EVEN", QString());
    earlier->AddChildByPath(u"TYPE", QStringLiteral("Vorher"));
    earlier->AddChildByPath(u"DATE", QStringLiteral("5 MAY 1899"));
    ListRunChoices().AllEvents = true;
    for (const int grouping : {0, 1}) {
        ListRunChoices().EventGrouping = grouping;
        const QString text = TextLines([] { return WriteEventList(ltFile); }).join(u'\n');
        const qsizetype first = text.indexOf(QStringLiteral("Erster"));
        const qsizetype second = text.indexOf(QStringLiteral("Zweiter"));
        const qsizetype before = text.indexOf(QStringLiteral("Vorher"));
        ASSERT_GE(first, 0) << grouping;
        EXPECT_LT(second, first) << grouping;
        EXPECT_LT(before, second) << grouping;
    }
}

TEST_F(DataListTest, EventListShowsRecordNumbersOnlyWhenTheOutputsDo)
{
    // With the numbers of the outputs off the names carry none, though the
    // option behind names asks for them, and that option is the same after
    // the run; with them on, persons and partners carry theirs.
    ListRunChoices().AllEvents = true;
    Options().NoAfterName2 = 3;
    Options().ShortenRINs = false;
    for (const bool numbers : {false, true})
        for (const int grouping : {0, 1}) {
            Options().NumInOutputs = numbers;
            ListRunChoices().EventGrouping = grouping;
            const QString text = TextLines([] { return WriteEventList(ltFile); }).join(u'\n');
            EXPECT_EQ(text.contains(QStringLiteral("[@I")), numbers) << numbers << grouping;
            EXPECT_EQ(text.contains(QStringLiteral("] / ")), numbers) << numbers << grouping;  // a family's husband
            EXPECT_EQ(Options().NoAfterName2, 3);
        }
}

TEST(DatedFactSortTest, OrdersAsTheTextsDo)
{
    // The sort packs plain keys into numbers; other keys are compared as
    // texts.  Either way the order is the text order with case ignored,
    // equal keys in their order.
    const QStringList cases[] = {
        {"A19010505", "a19010505", "A1901", "A19010505X", "/1901", "019010505", "A19010505", "Z", ""},
        {"B1800", "b1800ä", "A1900", "B1800", "A19"},
        {"K" + QString(30, u'1'), "K" + QString(29, u'1'), "K1", "K" + QString(30, u'1')},
    };
    for (const QStringList& keys : cases) {
        std::vector<TDatedFact> facts;
        std::vector<TMyData> nodes(size_t(keys.size()));
        for (qsizetype i = 0; i < keys.size(); ++i)
            facts.push_back({keys[i], &nodes[size_t(i)]});
        std::vector<TDatedFact> expected = facts;
        std::stable_sort(expected.begin(), expected.end(), [](const TDatedFact& a, const TDatedFact& b) {
            return CompareAsciiNoCase(a.Key, b.Key) < 0;
        });
        SortDatedFacts(facts);
        ASSERT_EQ(facts.size(), expected.size());
        for (size_t i = 0; i < facts.size(); ++i)
            EXPECT_EQ(facts[i].Fact, expected[i].Fact) << keys.join(u',').toStdString() << " at " << i;
    }
}

TEST(DatedFactSortTest, ManyFactsOnThreadsKeepTheOrderOfItems)
{
    // Enough items for several blocks and threads: the collected entries
    // come joined in the order of the items, and the sort keeps equal
    // keys in that order.
    const size_t count = 50000;
    std::vector<TMyData> nodes(3);
    const std::vector<TDatedFact> collected = CollectInBlocks<TDatedFact>(
        count, [&](size_t begin, size_t end, std::vector<TDatedFact>& out, TDateKeyCache&) {
            for (size_t i = begin; i < end; ++i)
                for (size_t k = 0; k < i % 3; ++k)
                    out.push_back({QStringLiteral("A%1").arg(i % 7), &nodes[k], nullptr, nullptr, int(i)});
        });
    ASSERT_EQ(collected.size(), count - 1);  // 0 + 1 + 2 entries per three items
    for (size_t i = 1; i < collected.size(); ++i)
        ASSERT_LE(collected[i - 1].Record, collected[i].Record) << i;
    std::vector<TDatedFact> sorted = collected;
    std::vector<TDatedFact> expected = collected;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const TDatedFact& a, const TDatedFact& b) { return CompareAsciiNoCase(a.Key, b.Key) < 0; });
    SortDatedFacts(sorted);
    for (size_t i = 0; i < sorted.size(); ++i) {
        ASSERT_EQ(sorted[i].Record, expected[i].Record) << i;
        ASSERT_EQ(sorted[i].Fact, expected[i].Fact) << i;
    }
}

TEST(DatedFactSortTest, PartsSortByTheirOwnKeyAndNameTheirRecords)
{
    // Facts in parts as the collectors leave them, some not taken, sorted
    // by a key made of the fact's key (its end first): over enough facts
    // for threads, with keys that pack and, in the second case, one that
    // does not.  The order is the stable sort of the taken facts by that
    // key's text, and each record with taken facts is named once.
    const auto swapped = [](const QString& key) { return key.mid(2) + key.left(2); };
    const auto pack = [&](const QString& key, quint64& code) { return PackShortDateKey(swapped(key), code); };
    for (const QString& odd : {QString(), QString::fromUtf8("zz\u00e4")}) {
        std::vector<TMyData> nodes(1);
        std::vector<std::vector<TDatedFact>> parts(7);
        std::vector<TDatedFact> all;
        for (int record = 0; record < 21000; ++record)
            for (int k = 0; k < record % 3; ++k) {
                QString key = QStringLiteral("%1a%2").arg(record % 11, 2, 10, QLatin1Char('0')).arg(record % 5);
                if (record == 20000 && !odd.isEmpty())
                    key = odd;
                const TDatedFact f{key, &nodes[0], nullptr, nullptr, record, k == 1};
                parts[size_t(record / 3000)].push_back(f);
                all.push_back(f);
            }
        const auto keep = [](const TDatedFact& f) { return f.Record % 4 != 1; };
        std::vector<TDatedFact> expected;
        std::vector<int> expectedRecords;
        for (const TDatedFact& f : all)
            if (keep(f)) {
                expected.push_back(f);
                if (expectedRecords.empty() || expectedRecords.back() != f.Record)
                    expectedRecords.push_back(f.Record);
            }
        std::stable_sort(expected.begin(), expected.end(), [&](const TDatedFact& a, const TDatedFact& b) {
            return CompareAsciiNoCase(swapped(a.Key), swapped(b.Key)) < 0;
        });
        std::vector<int> records;
        const std::vector<std::vector<TDatedFact>> blocks = SortDatedFactParts(parts, keep, pack, swapped, &records);
        std::vector<TDatedFact> sorted;
        for (size_t b = 0; b < blocks.size(); ++b) {
            ASSERT_TRUE(b + 1 == blocks.size() ? !blocks[b].empty() : blocks[b].size() == kSortedFactBlock) << b;
            sorted.insert(sorted.end(), blocks[b].begin(), blocks[b].end());
        }
        ASSERT_EQ(sorted.size(), expected.size()) << odd.size();
        for (size_t i = 0; i < sorted.size(); ++i) {
            ASSERT_EQ(sorted[i].Record, expected[i].Record) << odd.size() << " at " << i;
            ASSERT_EQ(sorted[i].LabelByTag, expected[i].LabelByTag) << odd.size() << " at " << i;
            ASSERT_EQ(sorted[i].Key, expected[i].Key) << odd.size() << " at " << i;
        }
        EXPECT_EQ(records, expectedRecords) << odd.size();
    }
}

TEST(LocaleOrderTest, RepeatedTextsKeepTheOrderOfOneKeyEach)
{
    // Texts repeated many times (one key made for equal ones), texts equal
    // only with case ignored, accents and a tab part, over enough texts for
    // threads: the order is the stable sort by each text's own key.
    const QStringList kinds = {QStringLiteral("Pate 7"),         QStringLiteral("pate 7"),
                               QString::fromUtf8("Müller, Anna\t1850"), QStringLiteral("Muller, Anna\t1849"),
                               QStringLiteral("Zeuge"),          QString(),
                               QStringLiteral("Pate 10"),        QString::fromUtf8("Ärger")};
    QStringList texts;
    for (int i = 0; i < 40000; ++i)
        texts << (i % 11 == 0 ? QStringLiteral("Einzeln %1").arg(i) : kinds[(i * 7) % kinds.size()]);
    std::vector<int> expected(size_t(texts.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = int(i);
    std::vector<QCollatorSortKey> keys;
    for (const QString& t : std::as_const(texts))
        keys.push_back(LocaleSortKey(t));
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    EXPECT_EQ(LocaleOrder(texts), expected);
}

TEST(DatedFactSortTest, KeysOnThreadsDropUnreadableDatesInOrder)
{
    // Dates as the data holds them: equal texts in one string or in two,
    // and a text no key can be made of, over enough facts for threads.
    const QString dates[] = {QStringLiteral("12 MAR 1850"), QString::fromUtf8("12 MAR 1850"), QStringLiteral("(text)"),
                             QStringLiteral("ABT 1700"), QString()};
    std::vector<TDatedFact> facts;
    for (int i = 0; i < 60000; ++i)
        facts.push_back({QString(), nullptr, &dates[i % 5], nullptr, i});
    KeyDatedFacts(facts);
    ASSERT_EQ(facts.size(), size_t(36000));
    for (size_t i = 0; i < facts.size(); ++i) {
        ASSERT_EQ(facts[i].Key, BuildDateSortKey(*facts[i].Date, QString())) << i;
        ASSERT_TRUE(i == 0 || facts[i - 1].Record < facts[i].Record) << i;
    }
}

TEST_F(DataListTest, EventListPersonGroups)
{
    // Everybody in the file is long dead: "only living" leaves the marriage
    // of two dead partners out, keeps nothing else.
    ListRunChoices().PersonGroup = 1;
    Options().GlHochzeitstage = true;
    QString text = TextLines([] { return WriteEventList(ltFile); }).join(u'\n');
    EXPECT_FALSE(text.contains(QStringLiteral("Heinrich")));
    ListRunChoices().PersonGroup = 2;
    text = TextLines([] { return WriteEventList(ltFile); }).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Heinrich Meyer / Anna Schulz")));
}

TEST_F(DataListTest, NamesListGroupsSurnameVariants)
{
    const struct {
        const char* name;
        bool years, places;
        QStringList expected;  // lines as written, empty lines left out
    } cases[] = {
        // The person list puts Meyer-Lüdenscheid before Emma meyer, who
        // parts her spelling from the other Meyers.
        {"plain lines", false, false,
         {"  List of names", "Becker [2]", "Meyer-Lüdenscheid [1]", "meyer [1]", "Meyer [5]", "Schulz [1]", "Weber [1]"}},
        {"years and places", true, true,
         {"  List of names", "Becker [2]", "  1875 - 1905", "  Aachen", "Meyer-Lüdenscheid [1]", "  1880", "  Köln",
          "meyer [1]", "  1903", "  Bonn", "Meyer [5]", "  1850 - 1910", "  Köln", "Schulz [1]", "  1852", "  Bonn",
          "Weber [1]", "  1879", "  Aachen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options().NLYears = c.years;
        Options().NLPlaces = c.places;
        QStringList lines = TextLines([] { return WriteNamesList(ltFile); });
        lines.removeAll(QString());
        EXPECT_EQ(lines, c.expected) << lines.join(u'\n').toStdString();
    }
}

// A date names a year only at its end: a birth on "10 JAN" has none, and
// the christening's year is taken instead; without one the person adds no
// year.
// On the page every surname stands at the left edge, the first as the
// others, and its years and places are indented under it.
TEST_F(DataListTest, NamesListOnThePageAlignsSurnamesAndIndentsTheirLines)
{
    TPagePrinter printer;
    ListPagePrinter = &printer;
    Options().NLYears = Options().NLPlaces = true;
    ASSERT_TRUE(WriteNamesList(ltPrinter));
    ListPagePrinter = nullptr;
    ASSERT_GE(printer.PageCount(), 1u);
    QList<double> surnames, details;
    for (const TPageItem& item : printer.GetPages(1).Items) {
        if (item.kind != TPageItem::Text || item.p1.y() < 0 || item.p1.y() > printer.TextAreaHeight())
            continue;  // header and footer
        (item.font.bold() ? surnames : details) << item.p1.x();
    }
    ASSERT_GE(surnames.size(), 3);
    ASSERT_FALSE(details.isEmpty());
    for (double x : surnames)
        EXPECT_EQ(x, surnames.front());
    for (double x : details)
        EXPECT_GT(x, surnames.front());
}

TEST_F(DataListTest, NamesListTakesNoYearFromADayAndMonth)
{
    Options().NLYears = true;
    Options().NLPlaces = false;
    const struct {
        const char* birth;
        const char* christening;  // nullptr: none
        const char* meyerYears;
    } cases[] = {
        {"10 JAN", nullptr, "  1876 - 1910"},
        {"10 JAN", "2 FEB 1849", "  1849 - 1910"},
        {"JAN 1848", nullptr, "  1848 - 1910"},
        {"10", nullptr, "  10 - 1910"},
    };
    TPerson* heinrich = ByXref("@I1@");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.birth);
        heinrich->Data->SetValueByPath(u"BIRT.DATE", QString::fromLatin1(c.birth));
        heinrich->Data->DeleteByPath(u"CHR");
        if (c.christening)
            heinrich->Data->SetValueByPath(u"CHR.DATE", QString::fromLatin1(c.christening));
        const QStringList lines = TextLines([] { return WriteNamesList(ltFile); });
        const qsizetype meyer = lines.indexOf(QStringLiteral("Meyer [5]"));
        ASSERT_GE(meyer, 0) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.value(meyer + 1), QString::fromLatin1(c.meyerYears)) << lines.join(u'\n').toStdString();
    }
}

TEST_F(DataListTest, PlacesListWithRecordsAndCoordinates)
{
    Options().OLOrtsDetails = true;
    const struct {
        int option;
        QStringList expected;  // lines that must be there, in this order
    } cases[] = {
        // A family's place counts for both partners.
        {0, {"Aachen [3]", "Bonn [3]", "Coordinates: 50° 43' 60\" N, 7° 6' 0\" E", "Köln [7]",
             "Coordinates: 50° 56' 15\" N, 6° 57' 37\" E"}},
        {1, {"Aachen [3]", "Becker [2], Weber [1]", "Bonn [3]", "Meyer [2], Schulz [1]", "Köln [7]",
             "Meyer [4], Meyer-Lüdenscheid [1], Schulz [1], Weber [1]"}},
        {2, {"Aachen [3]", "Becker, Hans [1875 (1 Child)]", "Becker, Paul [07.07.1905]",
             "Weber, Luise [02.02.1879 (2 Children)]"}},
        // The marriage of a couple who both use the place once.
        {3, {"Köln [7]", "Heinrich Meyer [Birth: 12.03.1850 Köln]",
             "Heinrich Meyer / Anna Schulz [Marriage: 05.05.1875 Köln]", "Karl Meyer [Birth: 29.02.1876 Köln]",
             "Otto Meyer-Lüdenscheid [Birth: 10.10.1880 Köln]", "Karl Meyer / Luise Weber [Marriage: 01.06.1900 Köln]",
             "Fritz Meyer [Birth: 14.08.1901 Köln]", "Otto Meyer [Birth: 01.12.1910 Köln]",
             "Heinrich Meyer [Death: 03.01.1920 Köln]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        Options().OLOption = c.option;
        QStringList lines = TextLines([] { return WritePlacesList(ltFile); });
        for (QString& l : lines)
            l = l.trimmed();
        qsizetype at = 0;
        for (const QString& e : c.expected) {
            const qsizetype found = lines.indexOf(e, at);
            EXPECT_GE(found, 0) << e.toStdString() << "\n" << lines.join(u'\n').toStdString();
            if (found >= 0)
                at = found + 1;
        }
        // A family's fact reached through both partners stands once.
        if (c.option == 3) {
            EXPECT_EQ(lines.count(QStringLiteral("Heinrich Meyer / Anna Schulz [Marriage: 05.05.1875 Köln]")), 1);
        }
    }
}

// A place is headed as lists show places, without its empty parts, and a
// person without a surname adds no nameless family to the place's surnames.
TEST_F(DataListTest, PlacesListWithEmptyPlacePartsAndPersonsWithoutSurname)
{
    ASSERT_TRUE(OpenFixture("place-parts.ged"));
    FillLookupLists(true);
    Options().OLOrtsDetails = false;
    Options().OLOption = 1;
    QStringList lines = TextLines([] { return WritePlacesList(ltFile); });
    for (QString& l : lines)
        l = l.trimmed();
    const qsizetype england = lines.indexOf(QStringLiteral("England [4]"));
    ASSERT_GE(england, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.value(england + 1), QStringLiteral("Tudor [2]"));
    EXPECT_GE(lines.indexOf(QStringLiteral("London,England [1]")), 0) << lines.join(u'\n').toStdString();
    for (const QString& l : lines) {
        EXPECT_FALSE(l.contains(QStringLiteral(",,"))) << l.toStdString();
        EXPECT_FALSE(l.startsWith(QStringLiteral("[")) || l.contains(QStringLiteral(", ["))) << l.toStdString();
    }
}

// The back lists usually share the persons' id texts; ids entered as texts
// of their own (as edits may enter them) name the same persons.
TEST_F(DataListTest, PlacesListWithEventsWhateverTextsTheIdsAre)
{
    Options().OLOrtsDetails = true;
    Options().OLOption = 3;
    const QByteArray before = Write(lfHtml, [] { return WritePlacesList(ltFile); });
    ASSERT_FALSE(before.isEmpty());
    for (int i = 0; i < PlaceLookupList.Count(); ++i)
        if (TOrteBackList* back = PlaceEntryAt(i))
            for (const QString& id : back->Ids()) {
                ASSERT_TRUE(back->RemoveId(id));
                ASSERT_TRUE(back->AddId(QString(id.constData(), id.size())));
            }
    EXPECT_EQ(Write(lfHtml, [] { return WritePlacesList(ltFile); }), before);
}

TEST_F(DataListTest, SourcesListWithCitationCounts)
{
    // Sorting "Quellen": per source the persons citing it, once per citation.
    const QStringList lines = TextLines([] { return WriteSourcesList(ltFile, 1); });
    const struct {
        const char* source;
        int citations;
    } cases[] = {{"Familienbibel", 1}, {"Kirchenbuch Köln St. Peter", 3}, {"Standesamt", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const qsizetype start = lines.indexOf(QString::fromUtf8(c.source));
        ASSERT_GE(start, 0) << lines.join(u'\n').toStdString();
        int count = 0;
        for (qsizetype i = start + 1; i < lines.size(); ++i) {
            if (!lines[i].startsWith(u' ') && !lines[i].isEmpty())
                break;
            if (lines[i].contains(u'[') && !lines[i].contains(u':'))
                ++count;
        }
        EXPECT_EQ(count, c.citations) << lines.join(u'\n').toStdString();
    }
    EXPECT_EQ(CollectCitedSources(ByXref("@I10@"), false).size(), 0) << "free text is no citation";
    EXPECT_EQ(CollectCitedSources(ByXref("@I2@"), false).size(), 1) << "a citation in the marriage counts for both partners";
    // Sorting "Personen": a source with only a title is not numbered.
    const QString byPersons = TextLines([] { return WriteSourcesList(ltFile, 0); }).join(u'\n');
    EXPECT_TRUE(byPersons.contains(QStringLiteral("Familienbibel\n")));
    EXPECT_FALSE(byPersons.contains(QStringLiteral("Familienbibel [")));
    EXPECT_TRUE(byPersons.contains(QStringLiteral("[1] Kirchenbuch Köln St. Peter")));
}

TEST_F(DataListTest, SourcesListWithoutSources)
{
    ASSERT_TRUE(OpenFixture("cousins.ged"));
    TestUi().Reset();
    EXPECT_FALSE(WriteSourcesList(ltFile, 1));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoSourcesInFamily")});
}

TEST_F(DataListTest, TaskListStatusSearchAndPriority)
{
    const struct {
        const char* name;
        int status;
        bool search, inPerson;
        const char* words;
        QStringList descriptions;
        bool allWords = false, noSearchFields = false;
    } cases[] = {
        {"every status", 7, false, true, "", {"Foto beschaffen", "Auswanderung prüfen", "Taufeintrag suchen"}},
        {"open only (no status counts as open)", 1, false, true, "", {"Foto beschaffen", "Auswanderung prüfen"}},
        {"in progress only", 2, false, true, "", {"Taufeintrag suchen"}},
        {"search in the person", 7, true, true, "unsicher", {"Taufeintrag suchen"}},
        {"search in the task", 7, true, false, "Bremen", {"Auswanderung prüfen"}},
        {"every word in one task, not spread over two", 7, true, false, "Foto Bremen", {}, true},
        {"every word in one task", 7, true, false, "Foto beschaffen", {"Foto beschaffen"}, true},
        {"the person's own name with no search field chosen", 7, true, true, "Fritz",
         {"Foto beschaffen", "Auswanderung prüfen"}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options().TLStatus = c.status;
        Options().MinOneTerm = !c.allWords;
        for (bool TOptions::*field : {&TOptions::SearchName, &TOptions::SearchNotes, &TOptions::SearchParents,
                                      &TOptions::SearchSpouses, &TOptions::SearchChildren, &TOptions::SearchSiblings})
            Options().*field = !c.noSearchFields;
        ListRunChoices().TaskSearch = c.search;
        ListRunChoices().SearchInPerson = c.inPerson;
        ListRunChoices().TaskSearchText = QString::fromUtf8(c.words);
        const QString text = TextLines([] { return WriteTaskList(ltFile); }).join(u'\n');
        QStringList found;
        for (const char* d : {"Foto beschaffen", "Auswanderung prüfen", "Taufeintrag suchen"})
            if (text.contains(QString::fromUtf8(d)))
                found << QString::fromUtf8(d);
        QStringList expected = c.descriptions;
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << text.toStdString();
    }
    EXPECT_EQ(TaskPriorityKey(1), QStringLiteral("Prio.high"));
    EXPECT_EQ(TaskPriorityKey(5), QStringLiteral("Prio.middle"));
    EXPECT_EQ(TaskPriorityKey(7), QStringLiteral("Prio.low"));
    EXPECT_EQ(TaskStatusBox(-1), QString());
    // Nothing chosen: no file, the message.
    Options().TLStatus = 4;
    ListRunChoices() = TListRunChoices{};
    Options().TLStatus = 0;
    TestUi().Reset();
    EXPECT_FALSE(WriteTaskList(ltFile));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoMatchFound")});
    ASSERT_TRUE(OpenFixture("cousins.ged"));
    TestUi().Reset();
    Options().TLStatus = 7;
    EXPECT_FALSE(WriteTaskList(ltFile));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoTasks")});
}

}  // namespace
}  // namespace wzk::test
