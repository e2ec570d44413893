// The family facts list, the godparent and witness lists, the generation
// tables, the address, change history, causes-of-death and religions lists:
// golden files of a small family with christenings, marriages, residences,
// change dates, causes and religions; the completeness table on royal92.ged
// against counts made here line by line; cyclic files that end; a living
// person in every list with privacy on and off.

#include "ListFixture.h"

#include "base/Clock.h"
#include "core/Godparents.h"
#include "core/PlaceIndex.h"
#include "lists/DescendantList.h"
#include "lists/FamilyFactsList.h"
#include "lists/GenerationTables.h"
#include "lists/RecordLists.h"
#include "lists/WitnessLists.h"
#include "quality/ChangeHistory.h"
#include "render/PagePrinter.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace wzk::test {
namespace {

// Opens facts.ged under a fixed clock for each test, and the list writers then run against that
// open file. A test needing other records opens another file over it; the clock stays fixed for
// these too. Records and options are reached through globals, so a test that writes several lists
// puts back any option that matters to the next one.
class SummaryListTest : public ListTest {
protected:
    // The base class comes first, the file last. A failed ASSERT here makes GoogleTest skip the
    // test body but still run TearDown, so the clock is released in that case too.
    void SetUp() override
    {
        ListTest::SetUp();
        // Privacy depends on how long ago someone was born or died, so with the real date the
        // golden files and the privacy checks would change as time passes.
        SetFixedNow(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0)));
        ChangeHistory().Clear();
        ASSERT_TRUE(OpenFixture("facts.ged"));
        FillLookupLists(true);
    }
    // Undoes the shared state before the base class tears down its own, the reverse of SetUp.
    void TearDown() override
    {
        ChangeHistory().Clear();
        ClearFixedNow();
        ListTest::TearDown();
    }
};

// One list in one variant. The target is a parameter so that the same case can go to a file
// (ltFile) or to the page printer (ltPrinter).
struct SummaryCase {
    // Part of the golden file's name as well as the trace text, so a new name here needs the
    // golden files renamed too.
    const char* name;
    std::function<bool(int target)> run;
};

// A free function, so that lambdas capturing nothing can call it. It walks the person list on each
// call and therefore finds the record of whichever file is open at that moment.
TPerson* Xref(const char* xref)
{
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        if (p->GetXrefId() == QString::fromLatin1(xref))
            return p;
    // Null when no person has this xref; callers pass the result on unchecked unless they assert
    // it themselves.
    return nullptr;
}

// The table shared by the golden file test and the preview test: a case added here is run by both,
// and needs a .txt and a .htm golden file.
std::vector<SummaryCase> AllSummaryLists()
{
    // The persons are looked up inside the lambdas, when a case runs, so the table itself holds no
    // pointers into the open file.
    return {
        {"family-facts", [](int t) { return WriteFamilyFactsList(t, 2, false); }},
        {"family-facts-only", [](int t) { return WriteFamilyFactsList(t, 0, false); }},
        {"godparents-by-date", [](int t) { return WriteGodparentList(t, 0); }},
        {"godparents-by-person", [](int t) { return WriteGodparentList(t, 1); }},
        {"godparents-by-godparent", [](int t) { return WriteGodparentList(t, 2); }},
        {"witnesses-by-date", [](int t) { return WriteWitnessList(t, 0); }},
        {"witnesses-by-groom", [](int t) { return WriteWitnessList(t, 1); }},
        {"witnesses-by-bride", [](int t) { return WriteWitnessList(t, 2); }},
        {"witnesses-by-witness", [](int t) { return WriteWitnessList(t, 3); }},
        {"completeness", [](int t) { return CreateCompletenessList(Xref("@I6@"), t, false, false, 1); }},
        {"completeness-summed", [](int t) { return CreateCompletenessList(Xref("@I6@"), t, true, true, 2); }},
        {"descendant-summary", [](int t) { return CreateDescendantSummaryList(Xref("@I1@"), t, true, true); }},
        {"addresses-by-persons", [](int t) { return CreateAddressList(t, 0); }},
        {"addresses-by-addresses", [](int t) { return CreateAddressList(t, 1); }},
        {"changes-by-moment", [](int t) { return CreateChangeHistoryList(t, 0); }},
        {"changes-by-persons", [](int t) { return CreateChangeHistoryList(t, 1); }},
        {"causes-by-date", [](int t) { return WriteCausesOfDeathList(t, 0); }},
        {"causes-by-person", [](int t) { return WriteCausesOfDeathList(t, 1); }},
        {"causes-by-cause", [](int t) { return WriteCausesOfDeathList(t, 2); }},
        {"causes-by-frequency", [](int t) { return WriteCausesOfDeathList(t, 3); }},
        {"religions", [](int t) { return WriteReligionsList(t, 0); }},
        {"religions-by-frequency", [](int t) { return WriteReligionsList(t, 1); }},
    };
}

TEST_F(SummaryListTest, GoldenFilesOfEveryList)
{
    // With this variable set, each output is written over its golden file before the comparison,
    // which then compares the output with itself. Such a run shows no differences; they have to be
    // read from the changed files.
    const bool update = qEnvironmentVariableIsSet("WZK_UPDATE_GOLDEN");
    const TOptions defaults = Options();
    for (const SummaryCase& c : AllSummaryLists()) {
        for (const auto& [format, ext] : {std::pair{lfText, "txt"}, std::pair{lfHtml, "htm"}}) {
            SCOPED_TRACE(std::string(c.name) + "." + ext);
            // Put back before each run, so that an option changed while one list is written cannot
            // colour the next.
            Options() = defaults;
            const QByteArray out = WriteListFile(format, [&] { return c.run(ltFile); });
            // Stands before the update step on purpose: an empty output ends the test here and
            // does not overwrite a golden file.
            ASSERT_FALSE(out.isEmpty());
            // The religions case in HTML, for example, is compared with
            // lists/golden/facts-religions.htm.
            const QString golden = FixtureDir() + QStringLiteral("/lists/golden/facts-") + QString::fromLatin1(c.name) +
                                   u'.' + QString::fromLatin1(ext);
            if (update)
                WriteBytes(golden, out);
            // Compares bytes, not text, so line ends and character encoding count as well.
            EXPECT_EQ(out, ReadBytes(golden));
        }
    }
}

TEST_F(SummaryListTest, EveryListReachesThePreviewAndEveryFormat)
{
    TPagePrinter printer;
    // The global points at a local object and must be cleared before that object goes out of
    // scope. The loop uses EXPECT checks, which do not return, so that the last line of the test
    // is reached even after a failure.
    ListPagePrinter = &printer;
    for (const SummaryCase& c : AllSummaryLists()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.run(ltPrinter));
        EXPECT_GE(printer.PageCount(), 1u);
        for (int format : {lfRtf, lfLatex, lfWordDoc})
            EXPECT_FALSE(WriteListFile(format, [&] { return c.run(ltFile); }).isEmpty()) << format;
    }
    ListPagePrinter = nullptr;
}

TEST_F(SummaryListTest, TheTablesInLatexListTheirShownColumns)
{
    // Modes 0 and 1 give five columns; mode 2 has one more right-aligned column, for the doubles.
    // The text rows tested below show the same difference: six cells in mode 2, five in mode 1.
    const struct {
        int doublesMode;
        const char* columns;
    } cases[] = {{0, "{|c|l|r|r|r|}"}, {1, "{|c|l|r|r|r|}"}, {2, "{|c|l|r|r|r|r|}"}};
    for (const auto& c : cases) {
        const QByteArray tex = WriteListFile(lfLatex, [&] {
            return CreateCompletenessList(Xref("@I6@"), ltFile, false, false, c.doublesMode);
        });
        EXPECT_TRUE(tex.contains(QByteArray("\\begin{tabular}[h]") + c.columns)) << c.doublesMode;
    }
    const QByteArray summary =
        WriteListFile(lfLatex, [&] { return CreateDescendantSummaryList(Xref("@I1@"), ltFile, false, false); });
    EXPECT_TRUE(summary.contains("\\begin{tabular}[h]{|c|l|r|r|r|r|}"));
}

TEST_F(SummaryListTest, CompletenessRowsOfSmallFamilies)
{
    // Lena: father Paul, grandfather Otto, great-grandparents Karl and Anna,
    // then Johann and Marie (Anna's parents unknown).
    const QString text = WriteListText([&] { return CreateCompletenessList(Xref("@I6@"), ltFile, false, false, 2); });
    // Generation g has room for 2^(g-1) ancestors. Parents: 2 possible, 1 known, 50.0%. Generation
    // 4: 8 possible, 2 known, 25.0%. Generation 5: 16 possible, again 2 known, 12.5%. The cell
    // before the percentage holds the doubles.
    EXPECT_TRUE(text.contains(QStringLiteral("2\tParents\t2\t1\t0\t50.0%"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("4\tGreat-grandparents\t8\t2\t0\t25.0%"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("5\t2 x Great-grandparents\t16\t2\t0\t12.5%"))) << text.toStdString();
    // Nobody is known beyond Johann and Marie, so the table has to end at generation 5 and not go
    // on with empty rows.
    EXPECT_FALSE(text.contains(QStringLiteral("\n6\t")));
    // Without parents: one complete row.
    const QString alone = WriteListText([&] { return CreateCompletenessList(Xref("@I5@"), ltFile, false, false, 1); });
    // Mode 1 leaves out the doubles, so the percentage follows the existing count directly.
    EXPECT_TRUE(alone.contains(QStringLiteral("1\tPeter Lang\t1\t1\t100.0%"))) << alone.toStdString();
    // The limit of generations.
    Options().VAGenerationen = true;
    Options().VAMaxAnzGen = 3;
    const QList<TCompletenessRow> rows = CompletenessRows(Xref("@I6@"), 3, false);
    // Five generations of Lena's ancestors are known, so three rows can only come from the limit.
    EXPECT_EQ(rows.size(), 3);
}

// The ancestor lines of the person walked one by one, as many as there
// are: per generation the lines, and those of them reaching a person met
// before.
QList<TCompletenessRow> CountLinesOneByOne(TPerson* proband, int generations)
{
    // Slow but simple on purpose: it serves as the independent count against which the table is
    // checked. A person reached by two lines stands in the list twice, and so do that person's
    // parents one generation further up.
    QList<TCompletenessRow> rows;
    // The proband counts as met from the start, so a line leading back to him or her is a double.
    QSet<TPerson*> met{proband};
    QList<TPerson*> current{proband};
    qint64 doubles = 0;
    // Ends at the first generation without anybody. In a cyclic file there is no such generation
    // and only the limit would stop it, with lists that may double each time.
    for (int g = 1; g <= generations && !current.isEmpty(); ++g) {
        // The doubles of this generation were counted while its list was built, in the round
        // before; the first row therefore has 0.
        rows << TCompletenessRow{g, qint64(1) << (g - 1), qint64(current.size()), doubles};
        QList<TPerson*> next;
        doubles = 0;
        for (TPerson* p : std::as_const(current))
            for (TPerson* parent : {p->GetFather(), p->GetMother()}) {
                if (!parent)
                    continue;
                // Added even if met before, because lines are counted and not persons.
                next << parent;
                // The test must come before the insert, or each parent would count as a double. A
                // grandfather shared by both parents is new on the first line and one double on
                // the second; his own father, reached twice in the next generation, again adds
                // one.
                if (met.contains(parent))
                    ++doubles;
                met.insert(parent);
            }
        current = next;
    }
    return rows;
}

TEST_F(SummaryListTest, CompletenessOnRoyal92AgainstEveryLine)
{
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged")));
    TPerson* proband = ByXref("@I115@");  // William Arthur Philip
    ASSERT_NE(proband, nullptr);
    // The last of 18 generations has at most 2^17 = 131,072 lines, still few enough to walk one by
    // one.
    const int generations = 18;
    const QList<TCompletenessRow> expected = CountLinesOneByOne(proband, generations);
    // Together with the check on doubles below, this makes sure the file really exercises deep and
    // repeated lines; otherwise the comparison could agree on trivial rows.
    ASSERT_GE(expected.size(), 12);
    qint64 allDoubles = 0;
    for (const TCompletenessRow& r : expected)
        allDoubles += r.Doubles;
    EXPECT_GT(allDoubles, 0) << "royal92 has pedigree collapse";

    // The list takes no generation limit as an argument, so it is set through the options, to the
    // same value as in the count above.
    Options().VAGenerationen = true;
    Options().VAMaxAnzGen = generations;
    const QString text = WriteListText([&] { return CreateCompletenessList(proband, ltFile, false, false, 2); });
    QStringList tableRows;
    // Five tabs make the six cells of mode 2, and the leading digit is the generation number; this
    // keeps the table's rows and drops headings and other text.
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        if (line.count(u'\t') == 5 && line.trimmed().at(0).isDigit())
            tableRows << line.trimmed();
    // Must be an ASSERT: the loop below indexes tableRows by the positions of expected.
    ASSERT_EQ(tableRows.size(), expected.size()) << text.toStdString();
    // QString's toLongLong does not accept group separators, so "131,072" has to lose its comma
    // first. The cell is taken by value because remove changes it.
    const auto number = [](QString cell) { return cell.remove(QLocale().groupSeparator()).toLongLong(); };
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QStringList cells = tableRows[i].split(u'\t');
        EXPECT_EQ(cells[0].toInt(), expected[i].Generation);
        EXPECT_EQ(number(cells[2]), expected[i].Possible);
        EXPECT_EQ(number(cells[3]), expected[i].Existing);
        EXPECT_EQ(number(cells[4]), expected[i].Doubles);
        const double percent = double(expected[i].Existing) * 100.0 / double(expected[i].Possible);
        // Rounded half up to one decimal before formatting: 1 of 16 is 6.25, which becomes
        // floor(62.5 + 0.5) / 10 = 6.3. This way the expected text does not depend on how the
        // formatting treats ties.
        EXPECT_EQ(cells[5], QLocale().toString(std::floor(percent * 10.0 + 0.5) / 10.0, 'f', 1) + u'%');
    }
    // Summed: running totals.
    const QList<TCompletenessRow> summed = CompletenessRows(proband, generations, true);
    qint64 existing = 0, doubles = 0;
    for (int i = 0; i < expected.size(); ++i) {
        existing += expected[i].Existing;
        doubles += expected[i].Doubles;
        EXPECT_EQ(summed[i].Existing, existing);
        EXPECT_EQ(summed[i].Doubles, doubles);
        // All generations up to number n hold 2^n - 1 ancestors, the proband included: 1, 3, 7,
        // 15.
        EXPECT_EQ(summed[i].Possible, (qint64(1) << (i + 1)) - 1);
    }
}

TEST_F(SummaryListTest, CyclicFilesEnd)
{
    for (const char* fixture : {"cycle.ged", "loop-both.ged"}) {
        SCOPED_TRACE(fixture);
        ASSERT_TRUE(OpenFixture(fixture));
        TPerson* start = ByXref("@I1@");
        // The limit is far beyond what the loops can fill with new persons, and from generation 64
        // on 2^(g-1) no longer fits a signed 64-bit number. At most 6 rows show that the walk ends
        // by itself.
        const QList<TCompletenessRow> rows = CompletenessRows(start, 199, false);
        EXPECT_LE(rows.size(), 6);
        for (const TCompletenessRow& r : rows)
            EXPECT_LE(r.Existing, r.Possible);
        // The loop has to show up as doubles, either in the last row or in the second; with a
        // single row that one is read twice.
        EXPECT_GT(rows.back().Doubles + rows[rows.size() > 1 ? 1 : 0].Doubles, 0);
        // The rows alone are not enough: the finished lists, upwards, downwards and over all
        // families, have to come to an end on a cycle too.
        const QString table = WriteListText([&] { return CreateCompletenessList(start, ltFile, true, true, 1); });
        EXPECT_FALSE(table.isEmpty());
        EXPECT_FALSE(WriteListText([&] { return CreateDescendantSummaryList(start, ltFile, true, true); }).isEmpty());
        EXPECT_FALSE(WriteListText([&] { return WriteFamilyFactsList(ltFile, 2, false); }).isEmpty());
    }
}

TEST_F(SummaryListTest, FamilyFactsCountsAndShares)
{
    const QString text = WriteListText([&] { return WriteFamilyFactsList(ltFile, 2, false); });
    // The figures belong together: the two islands hold 8 and 1 of the 9 persons, and "5 / 1"
    // gives the generations of each island in the same order.
    for (const char* line : {"Persons: 9", "Living persons: 2", "with address: 2 / 100.0 %", "Partnerships: 5",
                             "Generations: 5 / 1", "Surnames: 5", "Sources: 1", "with file: 1 / 100.0 %"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    // Peter Lang, godparent and witness only, is an island of his own.
    EXPECT_TRUE(text.contains(QStringLiteral("Islands: 2 (8/1)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Birth Peter Lang: 1800")));
    // Lena has a residence of her own and one with Jan: each living person
    // counts once, so no share passes 100 %.
    auto shares = QRegularExpression(QStringLiteral("([0-9]+)\\.[0-9] %")).globalMatch(text);
    // Counts the percentages found, since a loop over no matches would pass without checking
    // anything.
    int count = 0;
    while (shares.hasNext()) {
        EXPECT_LE(shares.next().captured(1).toInt(), 100);
        ++count;
    }
    // Fails if the format of the shares changes so that the pattern no longer finds them.
    EXPECT_GT(count, 5);
}

// Every number of the family facts in the interface language's one format,
// the island sizes too; a label begins with a capital.
TEST_F(SummaryListTest, FamilyFactsNumbersInTheFormatOfTheLanguage)
{
    // The island sizes add up to all persons: 2,939 + 68 + 1 + 1 + 1 = 3,010.
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged")));
    const struct {
        const char* language;
        QStringList lines;
    } cases[] = {
        {"English", {"Persons: 3,010", "Partnerships: 1,422", "Islands: 5 (2,939/68/1/1/1)", "Events: 4,194"}},
        {"German", {"Personen: 3.010", "Partnerschaften: 1.422", "Inseln: 5 (2.939/68/1/1/1)", "Ereignisse: 4.194"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ShippedLanguage language{QString::fromLatin1(c.language)};
        // Splitting at the line feed leaves the carriage return on each line, and trimming removes
        // it with any indent. The lines are then compared whole, so "Persons: 3,010" cannot match
        // the beginning of a longer number.
        QStringList lines = WriteListText([] { return WriteFamilyFactsList(ltFile, 0, false); }).split(u'\n');
        for (QString& line : lines)
            line = line.trimmed();
        for (const QString& line : c.lines)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join(u'\n').toStdString();
    }
}

TEST_F(SummaryListTest, ALivingPersonInEveryListWithPrivacyOnAndOff)
{
    // Lena (born 1990) and Jan (1988) live; Paul died in 2001, not long
    // enough ago to be shown in full.
    const struct {
        const char* list;
        std::function<bool()> run;
        const char* shownWhenOff;  // hidden with privacy on (empty: nothing)
        const char* alwaysShown;
    } cases[] = {
        {"family facts", [] { return WriteFamilyFactsList(ltFile, 2, false); }, "", "Living persons: 2"},
        {"godparents", [] { return WriteGodparentList(ltFile, 0); }, "Tante Erna", "Peter Lang"},
        {"witnesses", [] { return WriteWitnessList(ltFile, 0); }, "Max Muster", "Heinrich Koch"},
        {"completeness", [] { return CreateCompletenessList(Xref("@I6@"), ltFile, false, false, 1); }, "",
         "Lena"},
        {"descendant summary", [] { return CreateDescendantSummaryList(Xref("@I8@"), ltFile, false, true); }, "1990",
         "Paul"},
        {"addresses", [] { return CreateAddressList(ltFile, 0); }, "Neuer Weg 3", "Elbchaussee 1"},
        {"change history", [] { return CreateChangeHistoryList(ltFile, 1); }, "1990", "Vogel, Lena"},
        {"causes of death", [] { return WriteCausesOfDeathList(ltFile, 0); }, "Herzversagen", "Typhus"},
        {"religions", [] { return WriteReligionsList(ltFile, 0); }, "evangelisch", "katholisch"},
        {"ancestors", [] { return WriteAncestorList(Xref("@I6@"), ltFile, 1); }, "evangelisch", "Vogel, Lena"},
        {"descendants", [] { return WriteDescendantListEntry(Xref("@I7@"), ltFile, 1, 0); }, "1990", "Vogel, Lena"},
    };
    // Taken before the loop, while privacy is on. Each turn starts from this copy because the turn
    // before ended with living persons shown in full.
    const TOptions defaults = Options();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        Options() = defaults;
        const QString on = WriteListText(c.run);
        // Has to stand between the two runs: the same list is written first with privacy on, then
        // with it off.
        ShowLivingPersonsInFull();
        const QString off = WriteListText(c.run);
        EXPECT_TRUE(on.contains(QString::fromUtf8(c.alwaysShown))) << on.toStdString();
        EXPECT_TRUE(off.contains(QString::fromUtf8(c.alwaysShown))) << off.toStdString();
        // An empty text means the case has nothing to hide that could be checked, as with the
        // family facts, which show the count of living persons either way.
        if (*c.shownWhenOff) {
            EXPECT_TRUE(off.contains(QString::fromUtf8(c.shownWhenOff))) << off.toStdString();
            EXPECT_FALSE(on.contains(QString::fromUtf8(c.shownWhenOff))) << on.toStdString();
        }
        // Looks for the birth date as GEDCOM writes it. The lists print dates like 12.03.1900, so
        // a hit would mean that a raw value had slipped past both the formatting and the privacy
        // rules.
        EXPECT_FALSE(on.contains(QStringLiteral("14 JUN 1990")));
    }
}

TEST_F(SummaryListTest, NothingToListIsSaidAndNoFileIsWritten)
{
    ASSERT_TRUE(OpenFixture("cycle.ged"));
    // Each list has a message of its own; the key ties the list to the one expected.
    const struct {
        const char* key;
        std::function<bool()> run;
    } cases[] = {
        {"NoGodparentsFound", [] { return WriteGodparentList(ltFile, 0); }},
        {"NoWitnessesFound", [] { return WriteWitnessList(ltFile, 0); }},
        {"NoAddressesFound", [] { return CreateAddressList(ltFile, 0); }},
        {"NoChangeDatesFound", [] { return CreateChangeHistoryList(ltFile, 0); }},
        {"NoDeathCausesFound", [] { return WriteCausesOfDeathList(ltFile, 0); }},
        {"NoReligionsFound", [] { return WriteReligionsList(ltFile, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Drops the messages of the case before, so that the last message checked below comes from
        // this list.
        TestUi().Reset();
        EXPECT_TRUE(WriteListFile(lfText, c.run).isEmpty());
        // An ASSERT because last() must not be called on an empty list.
        ASSERT_FALSE(TestUi().messages.isEmpty());
        // Compared through the key, so the test holds in whatever language is set.
        EXPECT_EQ(TestUi().messages.last().text, TranslateKey(QString::fromLatin1(c.key)));
    }
}

// Links wherever the lists read them: two under one christening (in line
// order), one that names nobody (the christening still counts, the link
// shows nothing), a witness linked on the family record beside the free
// text of its marriage.
TEST_F(SummaryListTest, LinkedGodparentsAndWitnessesWhereverTheyStand)
{
    // Builds the two levels of a link: an ASSO node with the xref, and beneath it a RELA node with
    // the role.
    const auto link = [](TMyData* node, const char* xref, const char* role) {
        node->AddChildByPath(u"ASSO", QString::fromLatin1(xref))->AddChildByPath(u"RELA", QString::fromLatin1(role));
    };
    TPerson* karl = Xref("@I3@");
    TPerson* marie = Xref("@I2@");
    ASSERT_TRUE(karl && marie);
    // Added below the christening Karl already has. Peter is linked there from the file, so Marie
    // becomes the second godparent.
    link(karl->Data->FindChild(u"CHR"), "@I2@", "Godparent");
    TMyData* christening = marie->Data->AddChildByPath(u"CHR", QString());
    christening->AddChildByPath(u"DATE", QStringLiteral("1826"));
    // No person has this xref, so the link stays without a target while its christening remains in
    // the list.
    link(christening, "@I99@", "Godparent");
    link(Xref("@I4@")->FindFamily(0), "@I1@", "Witness");
    // Runs after the last link has been added: these links were put into the open records by hand
    // and were not there when the file was loaded.
    RegisterAllGodparentAndWitnessRefs();

    const QString johann = QStringLiteral("Vogel, Johann [03.04.1820 - 1880 (1 Child)]");
    const QString marieName = QStringLiteral("Koch, Marie [1825 - 1885 (1 Child)]");
    const QString peter = QStringLiteral("Lang, Peter [1800 - 1870]");
    const struct {
        const char* what;
        std::function<bool()> run;
        // Joined with line feeds and searched as one block, so order and neighbouring lines count.
        // An empty string at the end makes the block close with a line feed, so nothing may follow
        // on the last line: "Godparents:" then really stands alone. An empty string in the middle
        // is the blank line between two groups.
        QStringList lines;
    } cases[] = {
        {"two links in line order", [] { return WriteGodparentList(ltFile, 0); },
         {QStringLiteral("Godparents: ") + peter, marieName, QString()}},
        {"a link naming nobody", [] { return WriteGodparentList(ltFile, 0); },
         {QStringLiteral("1826 ..."), QStringLiteral("Baptized: ") + marieName, QStringLiteral("Godparents:"),
          QString()}},
        {"a godparent heading each", [] { return WriteGodparentList(ltFile, 2); },
         {marieName, QStringLiteral("Christening: 1850 Hamburg"),
          QStringLiteral("Baptized: Vogel, Karl [1850 - 12.03.1900 (1 Child)]"), QString(), peter,
          QStringLiteral("Christening: 05.04.1820 Hamburg"), QStringLiteral("Baptized: ") + johann, QString(),
          QStringLiteral("Christening: 1850 Hamburg")}},
        {"a witness on the family record", [] { return WriteWitnessList(ltFile, 0); },
         {QStringLiteral("Witnesses: Fritz Berg"), johann, QString()}},
    };
    for (const auto& c : cases) {
        // The lists end their lines with a carriage return and a line feed; without the former the
        // joined lines can match.
        const QString text = WriteListText(c.run).remove(u'\r');
        EXPECT_TRUE(text.contains(c.lines.join(u'\n'))) << c.what << "\n" << text.toStdString();
    }
}

TEST_F(SummaryListTest, OrdersOfTheGroupedLists)
{
    // Frequency: Typhus three times (case counts: "typhus" once), Alter twice.
    const QString causes = WriteListText([&] { return WriteCausesOfDeathList(ltFile, 3); });
    // "Typhus" and "typhus" are separate causes, 2 and 1 deaths. That puts Typhus level with Alter
    // at 2, and the alphabet decides; counted together it would be 3 and come first.
    const qsizetype typhus = causes.indexOf(QStringLiteral("Typhus (2)"));
    const qsizetype alter = causes.indexOf(QStringLiteral("Alter (2)"));
    ASSERT_GE(typhus, 0) << causes.toStdString();
    ASSERT_GE(alter, 0);
    EXPECT_LT(alter, typhus) << "equal sizes in alphabetical order";
    EXPECT_TRUE(causes.contains(QStringLiteral("typhus (1)")));
    // Religions: the two spellings of one religion share a heading.
    const QString religions = WriteListText([&] { return WriteReligionsList(ltFile, 0); });
    // The first letter is left out so that a heading in either capital or small letter is found;
    // two headings would give 2.
    EXPECT_EQ(religions.count(QStringLiteral("utherisch")), 1) << religions.toStdString();
    // Last address only: Karl's dated 1890 residence, not the undated one.
    Options().AdrLastAddresses = true;
    const QString addresses = WriteListText([&] { return CreateAddressList(ltFile, 0); });
    EXPECT_TRUE(addresses.contains(QStringLiteral("Elbchaussee 1")));
    EXPECT_FALSE(addresses.contains(QStringLiteral("1850")));
    EXPECT_EQ(addresses.count(QStringLiteral("Altona")), 1) << "the undated residence is not the last";
    // In HTML a date of several words stays whole in the line's first cell.
    Options().AdrLastAddresses = false;
    const QString html = QString::fromUtf8(WriteListFile(lfHtml, [] { return CreateAddressList(ltFile, 0); }));
    // The words before the year must be joined by non-breaking spaces and the cell must end right
    // after the colon, so a date torn apart into two cells does not match.
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<td align=\"right\" valign=\"top\">[^<]*&nbsp;1890:</td>"))))
        << html.toStdString();
    // A marriage type is translated in parentheses (the key when unknown).
    const QString witnesses = WriteListText([&] { return WriteWitnessList(ltFile, 0); });
    // Stops at the opening parenthesis because what follows may be a translation or the bare key.
    EXPECT_TRUE(witnesses.contains(QStringLiteral("1880 Altona (")));
}


TEST_F(SummaryListTest, FamilyFactsOfManyRecordsCountAsOnePassInListOrder)
{
    // Enough persons and families for several blocks and threads: surname
    // runs, places met in two spellings and equal counts, and equal dates
    // cross the blocks; persons come before families.
    const int persons = 3000, families = 300;
    // Gives runs of 1300, 700, 600, 300, 50 and 50 persons. Engel and Fink tie at 50, and Engel,
    // met first, has to come first.
    auto surnameOf = [](int i) {
        return i < 1300 ? "Adler" : i < 2000 ? "Bauer" : i < 2600 ? "Christ" : i < 2900 ? "Dorn" : i < 2950 ? "Engel" : "Fink";
    };
    auto placeOf = [](int i) {
        switch (i % 4) {
        case 0: {
            // 750, shown as met first; each stretch of the list spells it anew.
            static const char* const spellings[] = {"nordhausen", "Nordhausen", "NORDHAUSEN", "NordHausen",
                                                    "nordHausen", "NORDhausen", "norDhausen"};
            // i / 500 goes from 0 to 5 here, with 125 persons of this branch in each stretch: 6 x
            // 125 = 750. Person 0 sets the spelling shown, "nordhausen"; a block that kept its own
            // first spelling would show another.
            return spellings[i / 500 % 7];
        }
        case 1:
            return "Westdorf";  // 750, met after Nordhausen
        case 2:
            return i < 1200 ? "Ostdorf" : "Suedheim";  // 300 and 450
        default:
            return i < 2000 ? "Au" : "Zell";  // 500 and 250
        }
    };
    // Six persons share the earliest date but five are shown, so person 2999 drops out, as does
    // the first marriage, which comes after all persons.
    const QSet<int> earliest{700, 1500, 2100, 2600, 2800, 2999};
    QString ged = QStringLiteral("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n");
    for (int i = 0; i < persons; ++i) {
        ged += QStringLiteral("0 @I%1@ INDI\n1 NAME P%2 /%3/\n1 SEX %4\n1 BIRT\n2 DATE %5\n2 PLAC %6\n")
                   .arg(i)
                   .arg(i, 4, 10, QChar(u'0'))
                   .arg(QString::fromLatin1(surnameOf(i)), i % 2 ? QStringLiteral("F") : QStringLiteral("M"),
                        earliest.contains(i) ? QStringLiteral("1 JAN 1700") : QString::number(1800 + i % 100),
                        QString::fromLatin1(placeOf(i)));
        // Persons 0 to 599 are the couples, 2k and 2k + 1 in family k, the even one male; persons
        // 1000 to 1299 are the children, 1000 + k in family k. The family records below repeat the
        // same links from their side, so both have to be changed together.
        if (i < 2 * families)
            ged += QStringLiteral("1 FAMS @F%1@\n").arg(i / 2);
        else if (i >= 1000 && i < 1000 + families)
            ged += QStringLiteral("1 FAMC @F%1@\n").arg(i - 1000);
    }
    // The marriages tie with Ostdorf's count, met later; the first has the
    // earliest date too.
    for (int k = 0; k < families; ++k)
        ged += QStringLiteral("0 @F%1@ FAM\n1 HUSB @I%2@\n1 WIFE @I%3@\n1 CHIL @I%4@\n1 MARR\n2 DATE %5\n2 PLAC Kirchberg\n")
                   .arg(k)
                   .arg(2 * k)
                   .arg(2 * k + 1)
                   .arg(1000 + k)
                   .arg(k == 0 ? QStringLiteral("1 JAN 1700") : QStringLiteral("1850"));
    ged += QStringLiteral("0 TRLR\n");
    const QString path = m_dir.filePath(QStringLiteral("many.ged"));
    WriteBytes(path, ged.toUtf8());
    ASSERT_TRUE(Open(path));
    // The expected ties rest on the list order being the file order, so this is checked before
    // anything else.
    ASSERT_EQ(FirstPerson(PersonListAnchor)->GetXrefId(), QStringLiteral("@I0@"));

    QStringList lines = WriteListText([] { return WriteFamilyFactsList(ltFile, 0, false); }).split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    // Blank lines go, so that the expected lines stand directly one after another.
    lines.removeAll(QString());
    const qsizetype first = lines.indexOf(QStringLiteral("Persons: 3,000"));
    // The 300 families make islands of three, and the other 3,000 - 900 = 2,100 persons stand
    // alone, which gives 2,400 islands. The events are 3,000 births and 300 marriages. Of the
    // places five are shown: Ostdorf takes the last one with 300, and Kirchberg, with 300
    // marriages but met later, is left out.
    ASSERT_GE(first, 0) << lines.join(u'\n').toStdString();
    // Every threesome of parents and child is an island of two
    // generations; everybody else an island alone.
    const QStringList expected{
        QStringLiteral("Persons: 3,000"),
        QStringLiteral("Partnerships: 300"),
        QStringLiteral("Generations: 2 / 2 / 2 / 2 / 2 / 2 / 2 / 2 / 2 / ..."),
        QStringLiteral("Islands: 2,400 (3/3/3/3/3/3/3/3/3/...)"),
        QStringLiteral("Events: 3,300"),
        QStringLiteral("Birth P0700 Adler: 01.01.1700"),
        QStringLiteral("Birth P1500 Bauer: 01.01.1700"),
        QStringLiteral("Birth P2100 Christ: 01.01.1700"),
        QStringLiteral("Birth P2600 Dorn: 01.01.1700"),
        QStringLiteral("Birth P2800 Dorn: 01.01.1700"),
        QStringLiteral("Places: 0"),
        QStringLiteral("nordhausen (750)"),
        QStringLiteral("Westdorf (750)"),
        QStringLiteral("Au (500)"),
        QStringLiteral("Suedheim (450)"),
        QStringLiteral("Ostdorf (300)"),
        QStringLiteral("Surnames: 0"),
        QStringLiteral("Adler (1,300)"),
        QStringLiteral("Bauer (700)"),
        QStringLiteral("Christ (600)"),
        QStringLiteral("Dorn (300)"),
        QStringLiteral("Engel (50)"),
    };
    // Compares the whole stretch at once, so a line too many, missing or out of order fails as
    // well as a wrong number.
    EXPECT_EQ(lines.mid(first, expected.size()), expected) << lines.join(u'\n').toStdString();
}

}  // namespace
}  // namespace wzk::test
