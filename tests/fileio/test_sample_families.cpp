// The sample families shipped beside the program (written at build time from
// resources/samples/*.ged by the current writer) open, hold what the welcome
// window promises, and survive a trip through GEDCOM.

#include "NativeTestSupport.h"
#include "ScriptedUi.h"

#include "core/TagNames.h"
#include "fileio/DataDump.h"
#include "fileio/OpenDispatcher.h"
#include "fileio/SaveDispatcher.h"
#include "platform/PathsFolders.h"

#include <QDir>
#include <QFileInfo>

using namespace wzk;
using namespace wzk::test;

namespace {

// Generations from the person up its fathers' line.
int FatherLineLength(TPerson* p)
{
    int n = 0;
    for (; p; p = p->GetFather())
        ++n;
    return n;
}

QStringList WithoutHeader(const QString& dump)
{
    QStringList lines = dump.split(u'\n');
    qsizetype end = 1;
    while (end < lines.size() && !lines.at(end).startsWith(QStringLiteral("0 ")))
        ++end;
    if (!lines.isEmpty() && lines.first() == u"0 HEAD")
        lines.remove(0, end);
    return lines;
}

// The interface language with its date words while it lives (the tag names
// carry them).
struct SampleDateWords {
    SampleDateWords(const QString& name, int langId) : Language(name) { CreateTagNames(langId); }
    ~SampleDateWords() { FreeTagNames(); }
    SampleDateWords(const SampleDateWords&) = delete;
    SampleDateWords& operator=(const SampleDateWords&) = delete;
    ShippedLanguage Language;
};

class SampleFamilyTest : public FileCommandTest {
protected:
    bool Open(const QString& path)
    {
        PendingFileName = path;
        return OpenDataFileEx(omOpenByName, QString());
    }
    static QString Value(const QString& id, QStringView path)
    {
        const TPerson* p = AllData->GetPerson(id);
        return p ? p->Data->GetValueByPath(path) : QStringLiteral("<no person %1>").arg(id);
    }
};

TEST_F(SampleFamilyTest, TheSamplesHoldThePromisedFamilyInTheirLanguage)
{
    struct Case {
        const char* file;
        int language;            // its dates are held in the words of
        const char* occupation;  // of the first ancestor
        const char* place;       // his birth place
        const char* pictureTitle;
        const char* about;       // a date held with "about"
    };
    const Case cases[] = {
        {"Demo4.wzk", 1033, "Farmer", "Sarata, Bessarabia, Russian Empire", "The Kornfeld farm in Lindenau", "abt. 1905"},
        {"Beispiel4.wzk", 1031, "Bauer", "Sarata, Bessarabien, Russisches Reich", "Der Hof der Familie Kornfeld in Lindenau",
         "ca. 1905"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ScopedDateSettings language(ShortDateFormat(), DateSeparator(), c.language);
        const SampleDateWords words(c.language == 1031 ? QStringLiteral("German") : QStringLiteral("English"), c.language);
        const QString path = GetAppFilePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        TestUi().Reset();
        ASSERT_TRUE(Open(path)) << TestUi().Keys().join(u',').toStdString();
        const TDataCounts counts = CountData(*AllData);
        EXPECT_EQ(counts.Persons, 41);
        EXPECT_EQ(counts.Families, 16);

        // Five generations in the father's line of the youngest farmer.
        EXPECT_EQ(FatherLineLength(AllData->GetPerson(QStringLiteral("@I26@"))), 5);
        // A second marriage: the first ancestor is husband of two families.
        TPerson* first = AllData->GetPerson(QStringLiteral("@I1@"));
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first->Data->FindChildN(u"FAMS", 1), nullptr);
        EXPECT_EQ(Value(QStringLiteral("@I1@"), u"OCCU"), QString::fromUtf8(c.occupation));
        EXPECT_EQ(Value(QStringLiteral("@I1@"), u"BIRT.PLAC"), QString::fromUtf8(c.place));
        // An adoption, as pedigree and as event.
        EXPECT_EQ(Value(QStringLiteral("@I20@"), u"FAMC.PEDI"), QStringLiteral("adopted"));
        EXPECT_EQ(Value(QStringLiteral("@I20@"), u"ADOP.FAMC.ADOP"), QStringLiteral("BOTH"));
        // Dates in two calendars and names with umlauts.
        EXPECT_TRUE(Value(QStringLiteral("@I1@"), u"BIRT.DATE").startsWith(QStringLiteral("@#DJULIAN@")));
        EXPECT_FALSE(Value(QStringLiteral("@I4@"), u"BIRT.DATE").contains(u'@'));
        EXPECT_EQ(AllData->GetPerson(QStringLiteral("@I3@"))->GetSurname(), QStringLiteral("M\u00f6ller"));
        EXPECT_TRUE(DataDumpText(*AllData).contains(QStringLiteral("2 DATE ") + QString::fromUtf8(c.about)));
        // Sources, a note and a picture.
        const QString dump = DataDumpText(*AllData);
        for (const char* line : {"0 @S1@ SOUR", "0 @S3@ SOUR", "0 @N1@ NOTE", "samples/farmhouse.png\n2 _ALTPATH ./samples/"})
            EXPECT_TRUE(dump.contains(QString::fromLatin1(line))) << line;
        EXPECT_TRUE(dump.contains(QString::fromUtf8(c.pictureTitle)));
        EXPECT_TRUE(QFileInfo::exists(GetAppFilePath(QStringLiteral("samples/farmhouse.png"))));

        // Written as GEDCOM and read back, the data is the same.
        const QString ged = Path(u"sample.ged");
        FileFormatCode = dfGedcomUtf8;
        DialogFileType = DialogTypeOfFormat(FileFormatCode);
        CurrentFileName = ged;
        ASSERT_TRUE(SaveDataFileAs(false, true, false, true)) << TestUi().Keys().join(u',').toStdString();
        ASSERT_TRUE(Open(ged));
        // The header is the writer's own; the picture's folder relative to
        // the file is now seen from the GEDCOM file's folder.
        QStringList before = WithoutHeader(dump);
        QStringList after = WithoutHeader(DataDumpText(*AllData));
        const QStringList alt = after.filter(QStringLiteral("2 _ALTPATH "));
        ASSERT_EQ(alt.size(), 1);
        EXPECT_EQ(QDir::cleanPath(QDir(m_dir.path()).absoluteFilePath(alt.first().mid(11))),
                  QDir::cleanPath(GetAppFilePath(QStringLiteral("samples"))));
        before.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("2 _ALTPATH ")); });
        after.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("2 _ALTPATH ")); });
        EXPECT_EQ(after, before) << FirstDifference(before, after);
    }
}

}  // namespace
