// A family file written with another date format than the system's: the
// main window asks after the open whether to convert the dates, and a Yes
// rewrites every date of persons, families and other records in the
// system's format, marks the data changed and keeps the system's format.

#include "MainCommandsFixture.h"

#include "dates/DateFormat.h"
#include "fileio/NativeWriter.h"

#include <functional>

using namespace wzk;
using namespace wzk::test;

namespace {

// A date format other than the system's, so that the file differs from it
// whatever the machine's region.
struct MainDateFormat {
    QString pattern;
    QChar separator;
};

MainDateFormat MainDateFormatOtherThanSystem()
{
    const QString system = SystemShortDateFormat();
    if (system != QStringLiteral("MM/dd/yyyy"))
        return {QStringLiteral("MM/dd/yyyy"), u'/'};
    return {QStringLiteral("yyyy-MM-dd"), u'-'};
}

class MainDateFormatTest : public MainCommandsTest {
protected:
    void TearDown() override
    {
        MainCommandsTest::TearDown();
        SetProgramDateFormat(SystemShortDateFormat(), SystemDateSeparator());
    }

    // A family written in the given format: a person with a birth date and a
    // date that holds no separator, a family with its marriage date and a
    // task record with its own date.
    QString WriteFamily(const MainDateFormat& format)
    {
        ClearAllData();
        const ScopedDateSettings written(format.pattern, format.separator);
        auto* anna = new TPerson(QStringLiteral("@I1@"));
        anna->SetGivenNames(QStringLiteral("Anna"));
        anna->SetSex(2);
        anna->SetValueByPath(QStringLiteral("BIRT.DATE"), FormatDateByPattern(1850, 3, 12, format.pattern, format.separator));
        anna->SetValueByPath(QStringLiteral("DEAT.DATE"), QStringLiteral("ABT 1900"));
        auto* hans = new TPerson(QStringLiteral("@I2@"));
        hans->SetGivenNames(QStringLiteral("Hans"));
        hans->SetSex(1);
        InsertPersonSorted(anna);
        InsertPersonSorted(hans);
        TMyData* family = AllData->FindOrCreateFamily(hans, anna);
        family->SetValueByPath(u"MARR.DATE", FormatDateByPattern(1875, 1, 2, format.pattern, format.separator));
        TMyData* task = AllData->CreateRecord(QStringLiteral("_TODO"));
        task->SetValueByPath(u"_DATE", FormatDateByPattern(1990, 6, 5, format.pattern, format.separator));
        const QString path = m_dir.filePath(QStringLiteral("dates.wzk"));
        EXPECT_EQ(WriteNativeFile(path, false), 0);
        ClearAllData();
        ClearDataModified();
        return path;
    }

    // Birth, death, marriage and task date, as the data holds them now.
    static QStringList HeldDates()
    {
        TPerson* anna = AllData->GetPerson(QStringLiteral("@I1@"));
        TMyData* family = anna ? anna->GetFamily(0) : nullptr;
        const TRecordList* tasks = AllData->GetRecordList(QStringLiteral("_TODO"));
        const TMyData* task = tasks && tasks->Count() > 0 ? tasks->RecordAt(0) : nullptr;
        return {anna ? anna->GetBirthDate() : QStringLiteral("no person"), anna ? anna->GetDeathDate() : QString(),
                family ? family->GetValueByPath(u"MARR.DATE") : QStringLiteral("no family"),
                task ? task->GetValueByPath(u"_DATE") : QStringLiteral("no task")};
    }
};

TEST_F(MainDateFormatTest, AnOpenedFileOfAnotherFormatIsConvertedOnYesAndKeptOnNo)
{
    const MainDateFormat file = MainDateFormatOtherThanSystem();
    const QString system = SystemShortDateFormat();
    const QChar systemSeparator = SystemDateSeparator();
    auto in = [](const QString& pattern, QChar separator, int y, int m, int d) {
        return FormatDateByPattern(y, m, d, pattern, separator);
    };
    struct Case {
        int answer;
        QStringList dates;
        QString heldFormat;
        bool modified;
    };
    const Case cases[] = {
        {IDYES,
         {in(system, systemSeparator, 1850, 3, 12), QStringLiteral("ABT 1900"), in(system, systemSeparator, 1875, 1, 2),
          in(system, systemSeparator, 1990, 6, 5)},
         system,
         true},
        {IDNO,
         {in(file.pattern, file.separator, 1850, 3, 12), QStringLiteral("ABT 1900"),
          in(file.pattern, file.separator, 1875, 1, 2), in(file.pattern, file.separator, 1990, 6, 5)},
         file.pattern,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const QString path = WriteFamily(file);
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("DateFormatDiffersFromOS"), c.answer);

        ASSERT_TRUE(m_form->OpenFileByName(path));

        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("DateFormatDiffersFromOS")});
        EXPECT_EQ(HeldDates(), c.dates);
        // The file's format is held as the file names it, in small letters.
        EXPECT_EQ(ShortDateFormat().toLower(), c.heldFormat.toLower());
        EXPECT_EQ(DataModified, c.modified);
    }
}

// The file's format kept with No stays while its data stays: an open that
// reads nothing leaves it, so a later save still names the format the dates
// are written in, and the next open of that file reads them as they were.
TEST_F(MainDateFormatTest, AnOpenThatReadsNothingKeepsTheFormatOfTheDataStillLoaded)
{
    const MainDateFormat file = MainDateFormatOtherThanSystem();
    struct Case {
        const char* name;
        std::function<bool(TMainForm&)> open;
    };
    const Case cases[] = {
        {"open dialog cancelled", [](TMainForm& form) { return form.OpenFromMenu(1, QString()); }},
        {"file gone", [this](TMainForm& form) { return form.OpenFileByName(m_dir.filePath(QStringLiteral("gone.wzk"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFamily(file);
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("DateFormatDiffersFromOS"), IDNO);
        ASSERT_TRUE(m_form->OpenFileByName(path));
        const QStringList written = HeldDates();

        EXPECT_FALSE(c.open(*m_form));

        EXPECT_EQ(ShortDateFormat().toLower(), file.pattern.toLower());
        EXPECT_EQ(DateSeparator(), file.separator);
        // Saved and opened again: the same dates, and the same question.
        SetDataModified(true);
        m_form->DateiSpeichernClick();
        ASSERT_FALSE(DataModified);
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("DateFormatDiffersFromOS"), IDNO);
        ASSERT_TRUE(m_form->OpenFileByName(path));
        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("DateFormatDiffersFromOS")});
        EXPECT_EQ(HeldDates(), written);
    }
}

TEST_F(MainDateFormatTest, AFileInTheSystemsFormatOpensWithoutTheQuestion)
{
    const QString path = WriteFamily({SystemShortDateFormat(), SystemDateSeparator()});
    TestUi().Reset();
    ASSERT_TRUE(m_form->OpenFileByName(path));
    EXPECT_FALSE(TestUi().Keys().contains(QStringLiteral("DateFormatDiffersFromOS")));
    EXPECT_EQ(HeldDates().value(0), FormatDateByPattern(1850, 3, 12, SystemShortDateFormat(), SystemDateSeparator()));
    EXPECT_FALSE(DataModified);
}

}  // namespace
