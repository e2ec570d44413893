// The normalisers of PAF and Family Origins files: per rule the lines before
// and after with the changes counted, and a second run that changes nothing.

#include "../core/CoreFixture.h"

#include "core/Ages.h"
#include "core/TagInfo.h"
#include "importers/Normalizers.h"
#include "services/Language.h"
#include "settings/TextLines.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace wzk::test {
namespace {

// Feeds short GEDCOM fragments to two normalisers of TMyData and compares the resulting tree and
// the counted changes with a table row. RunCases builds a record from the row's lines, calls the
// normaliser through a member pointer, then calls it again on its own result. Expected swaps the
// markers in a row for texts of the language service. The fixture provides what lies outside the
// record: the tag table behind the global TagInfo and two REPO records that rows refer to by id.
// ImportChangeCount is a global shared with the normalisers, so it is zeroed before a run and read
// after it.
struct PafOriginsRuleCase {
    const char* title;
    const char* record;  // INDI, FAM, SOUR or OBJE
    const char* before;
    const char* after;   // {CALN}, {CHILD}, {INFANT}, {HUSB30} stand for language texts
    // What the first run must add to ImportChangeCount, which is not the number of differing
    // lines: moving CHILD from a date to a note counts 2, while dropping an empty PLAC in the
    // Family Origins table counts 0.
    int changes;
};

// A | inside a value separates its lines. The residence rows turn on the place beside the value:
// without a PLAC, Bonn becomes the PLAC; beside PLAC Bonn, Markt 5 goes to ADDR, after a | if an
// address is there; Bonn beside PLAC Bonn, NRW is dropped as already present. A note whose value
// is a link such as @N1@ is not extended, a second NOTE is added instead.
const PafOriginsRuleCase kPafCases[] = {
    {"value trimmed", "INDI", "1 NOTE  Text", "1 NOTE Text", 1},
    {"primary flag of the first parent link", "INDI", "1 FAMC @F1@\n2 _PRIMARY Y\n1 FAMC @F2@\n2 _PRIMARY Y",
     "1 FAMC @F1@\n1 FAMC @F2@\n2 _PRIMARY Y", 1},
    {"primary flag N stays", "INDI", "1 FAMC @F1@\n2 _PRIMARY N", "1 FAMC @F1@\n2 _PRIMARY N", 0},
    {"italic mark", "INDI", "1 NAME Riro /Ridav/\n2 _ITALIC Y", "1 NAME Riro /Ridav/", 1},
    {"dead date with a place", "INDI", "1 DEAT\n2 DATE DECEASED\n2 PLAC Bonn", "1 DEAT\n2 PLAC Bonn", 1},
    {"dead date without a place", "INDI", "1 DEAT\n2 DATE dead", "1 DEAT Y", 1},
    {"not married", "FAM", "1 MARR\n2 DATE NOT MARRIED", "1 _MARR", 1},
    {"age word becomes a note", "INDI", "1 DEAT\n2 DATE CHILD", "1 DEAT\n2 NOTE {CHILD}", 2},
    {"stillborn stays an age", "INDI", "1 BURI\n2 DATE stillborn", "1 BURI\n2 AGE STILLBORN", 1},
    {"age of a partner", "FAM", "1 MARR\n2 HUSB\n3 AGE 30y", "1 MARR\n2 HUSB\n2 NOTE {HUSB30}", 1},
    {"media record: form and title below the file", "OBJE", "1 FILE a.jpg\n1 FORM jpg\n1 TITL Bild",
     "1 FILE a.jpg\n2 FORM jpg\n2 TITL Bild", 2},
    {"media link of a person: only the form", "INDI", "1 OBJE\n2 FILE a.jpg\n2 FORM jpg\n2 TITL Bild",
     "1 OBJE\n2 FILE a.jpg\n3 FORM jpg\n2 TITL Bild", 1},
    {"residence town", "INDI", "1 RESI Bonn", "1 RESI\n2 PLAC Bonn", 1},
    {"residence street", "INDI", "1 RESI Markt 5\n2 PLAC Bonn", "1 RESI\n2 PLAC Bonn\n2 ADDR Markt 5", 1},
    {"residence street to the address", "INDI", "1 RESI Markt 5\n2 PLAC Bonn\n2 ADDR Haus 2",
     "1 RESI\n2 PLAC Bonn\n2 ADDR Haus 2|Markt 5", 1},
    {"residence already in its place", "INDI", "1 RESI Bonn\n2 PLAC Bonn, NRW", "1 RESI\n2 PLAC Bonn, NRW", 1},
    {"residence Y stays", "INDI", "1 RESI Y", "1 RESI Y", 0},
    // A dated kind left without value, date and place says "Y": an empty
    // event line would be dropped as empty, and the fact with it.
    {"event value to the note", "INDI", "1 NOTE Alt\n1 BIRT bei Nacht", "1 NOTE Alt|bei Nacht\n1 BIRT Y", 1},
    {"event value beside a linked note", "INDI", "1 NOTE @N1@\n1 BIRT bei Nacht",
     "1 NOTE @N1@\n1 BIRT Y\n1 NOTE bei Nacht", 1},
    {"event value joins a note that holds it", "INDI", "1 NOTE in Bonn\n1 BAPM Bonn\n2 DATE 1900",
     "1 NOTE in Bonn|Bonn\n1 BAPM\n2 DATE 1900", 1},
    {"link to an empty repository", "SOUR", "1 REPO @R1@\n1 TITL Kirchenbuch", "1 TITL Kirchenbuch", 1},
    {"link to a repository with lines stays", "SOUR", "1 REPO @R2@", "1 REPO @R2@", 0},
    {"quality of a source record", "SOUR", "1 QUAY 3\n1 TITL T", "1 TITL T", 1},
    {"quality of a citation stays", "INDI", "1 BIRT\n2 SOUR @S1@\n3 QUAY 3", "1 BIRT\n2 SOUR @S1@\n3 QUAY 3", 0},
    {"author abbreviation", "SOUR", "1 AUTH Meier\n2 ABBR M.", "1 AUTH Meier", 1},
    {"call number to the note", "SOUR", "1 CALN 12/3\n1 NOTE Kirchenbuch", "1 NOTE Kirchenbuch|{CALN}: 12/3", 1},
    {"call number beside a linked note", "SOUR", "1 NOTE @N1@\n1 CALN 7", "1 NOTE @N1@\n1 NOTE 7", 1},
    {"empty call number", "SOUR", "1 CALN\n1 TITL T", "1 TITL T", 1},
};

// Some fragments are those of the PAF table with another result: a marriage dated NOT MARRIED
// stays as it is, and a MARR left without date and place gets Y. That Y and the removal of empty
// DATE and PLAC lines add nothing to the count. An empty expectation, as for the scrapbook, means
// a record without lines.
const PafOriginsRuleCase kFamilyOriginsCases[] = {
    {"value trimmed", "INDI", "1 NOTE  Text", "1 NOTE Text", 1},
    {"scrapbook with its lines", "INDI", "1 _SCBK Y\n2 FILE x.jpg", "", 1},
    {"italic mark", "INDI", "1 NAME Riro /Ridav/\n2 _ITALIC Y", "1 NAME Riro /Ridav/", 1},
    {"primary flag N", "INDI", "1 OBJE @M1@\n2 _PRIM N", "1 OBJE @M1@", 1},
    {"primary flag Y stays", "INDI", "1 OBJE @M1@\n2 _PRIM Y", "1 OBJE @M1@\n2 _PRIM Y", 0},
    {"media record: form and title below the file", "OBJE", "1 FILE a.jpg\n1 FORM jpg\n1 TITL Bild",
     "1 FILE a.jpg\n2 FORM jpg\n2 TITL Bild", 2},
    {"dead date without a place", "INDI", "1 DEAT\n2 DATE DEAD", "1 DEAT Y", 1},
    {"stillborn stays an age", "INDI", "1 BURI\n2 DATE STILLBORN\n2 PLAC Bonn", "1 BURI\n2 AGE STILLBORN\n2 PLAC Bonn",
     1},
    {"infant becomes a note", "INDI", "1 BURI\n2 DATE INFANT\n2 PLAC Bonn", "1 BURI\n2 PLAC Bonn\n2 NOTE {INFANT}", 2},
    {"age of a partner; the marriage without date and place gets Y", "FAM", "1 MARR\n2 HUSB\n3 AGE 30y",
     "1 MARR Y\n2 HUSB\n2 NOTE {HUSB30}", 1},
    {"empty date and place of a dated event", "INDI", "1 BIRT\n2 DATE\n2 PLAC", "1 BIRT Y", 0},
    {"empty place beside a date", "INDI", "1 BIRT\n2 DATE 1900\n2 PLAC", "1 BIRT\n2 DATE 1900", 0},
    {"not married stays", "FAM", "1 MARR\n2 DATE NOT MARRIED", "1 MARR\n2 DATE NOT MARRIED", 0},
};

class PafOriginsRules : public CoreTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the records below go into AllData, which this class
        // does not create.
        CoreTest::SetUp();
        // The ini file is looked for beside the running test program, so the result does not
        // depend on the working directory.
        m_tags = std::make_unique<TGedcomTagInfo>(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")), QString(), 1033);
        TagInfo = m_tags.get();
        // @R1@ must stay without lines and @R2@ must keep its NAME: the two repository rows differ
        // in nothing else, and a link to the first goes while a link to the second stays.
        AllData->NewRecord(QStringLiteral("REPO"), QStringLiteral("@R1@"));
        BuildTree(AllData->NewRecord(QStringLiteral("REPO"), QStringLiteral("@R2@")), QStringLiteral("1 NAME Archiv"));
    }
    void TearDown() override
    {
        // The table itself lives in m_tags until the fixture is destroyed, which is after
        // TearDown. Clearing the global here keeps it from dangling into the next test.
        TagInfo = nullptr;
        CoreTest::TearDown();
    }

    // Takes the language texts from the functions at run time, so the rows hold whatever language
    // is active. {HUSB30} is the translated HUSB and the age text of 30y joined by a space; a text
    // without markers comes back unchanged.
    static QString Expected(const char* text)
    {
        return QString::fromUtf8(text)
            .replace(QStringLiteral("{CALN}"), TranslateKey(QStringLiteral("CALN")))
            .replace(QStringLiteral("{CHILD}"), FormatAgeText(QStringLiteral("CHILD")))
            .replace(QStringLiteral("{INFANT}"), FormatAgeText(QStringLiteral("INFANT")))
            .replace(QStringLiteral("{HUSB30}"),
                     JoinWithSpace(TranslateKey(QStringLiteral("HUSB")), FormatAgeText(QStringLiteral("30y"))));
    }

    void RunCases(std::span<const PafOriginsRuleCase> cases, TNormalizer fn)
    {
        // Numbers the records that are not persons, across all types, because they stay in AllData
        // for the whole table and need different ids: in the PAF table the two FAM rows get @X1@
        // and @X2@, the OBJE row @X3@.
        int n = 0;
        for (const PafOriginsRuleCase& c : cases) {
            SCOPED_TRACE(c.title);
            // For INDI rows root points into this person, which ends with the iteration, so the
            // pointer must not be kept longer.
            BarePerson person;
            TMyData* root = person.Data;
            const QString type = QString::fromLatin1(c.record);
            if (type != u"INDI")
                root = AllData->NewRecord(type, QStringLiteral("@X%1@").arg(++n));
            BuildTree(root, QString::fromUtf8(c.before));
            // Zeroed after the tree is built, so that only the normaliser's own changes are
            // compared.
            ImportChangeCount = 0;
            (void)(root->*fn)();
            // EXPECT and not ASSERT, so a failing row does not hide the rows after it.
            EXPECT_EQ(DumpTree(root), Expected(c.after));
            EXPECT_EQ(ImportChangeCount, c.changes);
            // Without this the second run would show the first run's count. The repeat guards
            // against rules that feed on their own output: the Y given to an emptied BIRT must not
            // be taken for an event value and moved to the note.
            ImportChangeCount = 0;
            (void)(root->*fn)();
            EXPECT_EQ(DumpTree(root), Expected(c.after)) << "second run";
            EXPECT_EQ(ImportChangeCount, 0) << "second run";
        }
    }

    // Owns the object that the global TagInfo points to between SetUp and TearDown.
    std::unique_ptr<TGedcomTagInfo> m_tags;
};

TEST_F(PafOriginsRules, Paf) { RunCases(kPafCases, &TMyData::NormalizeFromPaf); }

TEST_F(PafOriginsRules, FamilyOrigins) { RunCases(kFamilyOriginsCases, &TMyData::NormalizeFromFamilyOrigins); }

}  // namespace
}  // namespace wzk::test
