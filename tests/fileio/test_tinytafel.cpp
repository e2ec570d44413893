// The surname summary: year helpers, Soundex codes, the whole file for a
// small person list, interest marks, the researcher record and failures.

#include "../core/PersonFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "fileio/Stamps.h"
#include "fileio/TinyTafel.h"
#include "services/Language.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

// Small tables check the year and Soundex helpers first; the remaining tests run the whole writer
// on persons held in AllData. There, Born adds persons, WriteTinyTafel turns them into one line
// for each surname with a known year, and FileLines reads the result back for comparison. The
// researcher fields and the form hook are global, so each test fills them before writing and the
// fixture resets them around it.
TEST(TinyTafelYears, KnownYearsAndYearsOfDates)
{
    // An unknown year is -1 and must not win as the smaller number: 1900 and -1 give 1900. Only
    // two unknown years give -1.
    EXPECT_EQ(MinKnownYear(-1, -1), -1);
    EXPECT_EQ(MinKnownYear(1900, -1), 1900);
    EXPECT_EQ(MinKnownYear(-1, 1850), 1850);
    EXPECT_EQ(MinKnownYear(1800, 1700), 1700);
    EXPECT_EQ(MaxKnownYear(-1, 1850), 1850);
    EXPECT_EQ(MaxKnownYear(1900, -1), 1900);
    EXPECT_EQ(MaxKnownYear(1800, 1900), 1900);
    EXPECT_EQ(MaxKnownYear(-1, -1), -1);
    // A day and month without a year, as in "12.03.", must give -1 and not have one of their
    // numbers taken for a year.
    const QList<std::pair<QString, int>> dates = {
        {"", -1}, {"1850", 1850}, {"12.03.1810", 1810}, {"unknown", -1}, {"12.03.", -1},
    };
    for (const auto& [date, year] : dates)
        EXPECT_EQ(YearNumberOfDate(date), year) << date.toStdString();
}

TEST(TinyTafelSoundex, Codes)
{
    // In "Ashcraft" the s and c share code 2 and the h between them does not part them, so they
    // count once: A, 2, 6, 1. In "Tymczak" the vowel parts cz from k, so 2 appears twice.
    // "Pfister" drops the f because it has the code of the P. Short codes are filled up with
    // zeros, spaces are skipped, and a leading umlaut stays as it is.
    const QList<std::pair<QString, QString>> cases = {
        {"Robert", "R163"},   {"Rupert", "R163"},  {"Ashcraft", "A261"}, {"Tymczak", "T522"},
        {"Pfister", "P236"},  {"Honeyman", "H555"}, {"lee", "L000"},     {"Ridav", "R310"},
        {"van der Berg", "V536"}, {QStringLiteral("\u00D6hler"), QStringLiteral("\u00D6460")}, {"", ""},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(SoundexCode(name), code) << name.toStdString();
}

class TinyTafelTest : public test::PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        // Clearing both here and in TearDown keeps a name or form set by one test from reaching
        // another.
        ClearTinyTafelResearcher();
        ShowTinyTafelForm = nullptr;
        path_ = dir_.filePath(QStringLiteral("names.tt"));
    }
    void TearDown() override
    {
        ShowTinyTafelForm = nullptr;
        ClearTinyTafelResearcher();
        PersonTest::TearDown();
    }
    // An empty year or place is not set at all, so the person has no such birth value.
    TPerson* Born(const QString& given, const QString& surname, const QString& year, const QString& place)
    {
        TPerson* p = Make(given, 1, surname);
        if (!year.isEmpty())
            p->SetBirthDate(year);
        if (!place.isEmpty())
            p->SetBirthPlace(place);
        return p;
    }
    QStringList FileLines() const
    {
        QFile f(path_);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        // The text ends with a line break, so the split leaves one empty piece at the end that is
        // not a line.
        lines.removeLast();
        return lines;
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(TinyTafelTest, WritesTheWholeFile)
{
    TinyTafelResearcherName = QStringLiteral("Example Sender");
    // The closing line break yields a second, empty address line, hence "A " after "A Street 1"
    // below.
    TinyTafelResearcherAddress = QStringLiteral("Street 1\r\n");
    TinyTafelResearcherMail = QStringLiteral("a@b.de");
    Born("A", "Ridav", "1810", "Ahausen");
    Born("B", "Ridav", "1875", "Behausen");
    // Without birth data the christening counts: 1790 becomes the first year of the Ridav line and
    // Chausen its first place, ahead of A's 1810 and Ahausen.
    TPerson* c = Born("C", "Ridav", "", "");
    c->SetChristeningDate(QStringLiteral("1790"));
    c->SetChristeningPlace(QStringLiteral("Chausen"));
    Born("D", "Ridav", "1875", QStringLiteral("D\u00F6hausen"));  // equal years: the later person's place
    Born("E", "Abel", "1900", "");
    Born("F", "Zed", "", "");  // no year: neither written nor counted
    // A person without a surname gets no line either, so "Z 2" counts just Abel and Ridav.
    Born("G", "", "1800", "Nowhere");

    ASSERT_TRUE(WriteTinyTafel(path_));
    EXPECT_EQ(FileLines(), (QStringList{
                               "N Example Sender",
                               "A Street 1",
                               "A ",
                               "S a@b.de",
                               "F Wurzelkorb 4.34",
                               "R created with Wurzelkorb - " + MakerWebAddress(UiLangID()),
                               "Z 2",
                               "A140 1900 1900 Abel\\unknown/unknown",
                               QStringLiteral("R310 1790 1875 Ridav\\Chausen/D\u00F6hausen"),
                               "W 15 Jan 2026",
                           }));
}

TEST_F(TinyTafelTest, InterestMarksFollowTheGroupSizes)
{
    TinyTafelResearcherName = QStringLiteral("R");
    TinyTafelResearcherPhone = QStringLiteral("0123");
    // The mark after each year shows the size of the group: 30 persons give "*", 10 give "." and a
    // single one gives a space. The years rise by one per person, so the first group spans 1800 to
    // 1829.
    for (int i = 0; i < 30; ++i)
        Born(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), "Large", QString::number(1800 + i), "L");
    for (int i = 0; i < 10; ++i)
        Born(QStringLiteral("Q%1").arg(i), "Mid", QString::number(1900 + i), "M");
    Born("S", "Small", "1950", "S");
    ASSERT_TRUE(WriteTinyTafel(path_));
    const QStringList lines = FileLines();
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"N R", "A ", "T 0123"}));
    EXPECT_TRUE(lines.contains("L620 1800*1829*Large\\L/L"));
    EXPECT_TRUE(lines.contains("M300 1900.1909.Mid\\M/M"));
    EXPECT_TRUE(lines.contains("S540 1950 1950 Small\\S/S"));
    EXPECT_TRUE(lines.contains("Z 3"));
}

TEST_F(TinyTafelTest, ResearcherFromTheSubmitterAndTheDialog)
{
    // The researcher fields are empty here, so the submitter fills them: its first line becomes
    // the name, the others the address lines.
    AllData->SetSubmitter(QStringLiteral("Sub Name\nStreet 2\nTown"));
    Born("A", "Ridav", "1810", "X");
    int shown = 0;
    // The form lambda captures nothing, so it reaches the local counter through this static
    // pointer, which must be set before the form is called.
    static int* shownCount = nullptr;
    shownCount = &shown;
    ShowTinyTafelForm = [] {
        ++*shownCount;
        TinyTafelResearcherMail = QStringLiteral("typed@example.org");
        return true;
    };
    ASSERT_TRUE(WriteTinyTafel(path_));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(FileLines().mid(0, 4), (QStringList{"N Sub Name", "A Street 2", "A Town", "S typed@example.org"}));

    // Cancelled: nothing written, the old file stays.
    ShowTinyTafelForm = [] { return false; };
    EXPECT_FALSE(WriteTinyTafel(path_));
    EXPECT_EQ(FileLines().value(0), "N Sub Name");
    EXPECT_FALSE(WriteTinyTafel(dir_.filePath(QStringLiteral("new.tt"))));
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("new.tt"))));
}

TEST_F(TinyTafelTest, FailuresAreReported)
{
    // Each surname differs and so gets its own line of about 40 bytes, which takes the file far
    // beyond the 1000-byte limit used below.
    TinyTafelResearcherName = QStringLiteral("R");
    for (int i = 0; i < 200; ++i)
        Born(QStringLiteral("P%1").arg(i), QStringLiteral("Name%1").arg(i), "1800", "Somewhere");

    EXPECT_FALSE(WriteTinyTafel(dir_.filePath(QStringLiteral("missing/names.tt"))));
    EXPECT_EQ(test::TestUi().Keys(), QStringList{"ProblemWhileSaving"});

    // A drive that fills up while the file is written: the old file stays.
    QFile old(path_);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closing puts the old content on disk before the writer works on the same path.
    old.close();
    // Drops the message of the first failure, so the next check sees only what the second one
    // reports.
    test::TestUi().Reset();
    bool written = true;
    {
        const test::FileSizeLimit limit(1000);
        written = WriteTinyTafel(path_);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(test::TestUi().Keys(), QStringList{"ProblemWhileSaving"});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

}  // namespace
