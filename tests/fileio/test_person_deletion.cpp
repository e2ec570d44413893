// Deleting one person of a read file: every link naming it goes (family
// member lines, godparent and witness links, associations), found through
// the person's own back-links, and nothing else changes.

#include "../core/PersonFixture.h"
#include "core/DeletePerson.h"
#include "core/LinkCheck.h"
#include "fileio/DataDump.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"

#include <QFile>
#include <QTemporaryDir>

namespace wzk::test {
namespace {

const char* const kFamilyFile =
    "0 HEAD\n1 SOUR TESTPROG\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Otto /Alt/\n1 SEX M\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Olga /Alt/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Anna /Alt/\n1 FAMC @F1@\n1 CHR\n2 DATE 1900\n2 ASSO @I5@\n3 RELA Godparent\n"
    "0 @I4@ INDI\n1 NAME Bert /Alt/\n1 FAMC @F1@\n"
    "0 @I5@ INDI\n1 NAME Gert /Gast/\n1 FAMC @F2@\n1 ASSO @I2@\n2 RELA Friend\n1 ALIA @I4@\n"
    "0 @I6@ INDI\n1 NAME Karl /Kahl/\n1 FAMS @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n1 MARR\n2 DATE 1899\n2 ASSO @I5@\n3 RELA Witness\n"
    "0 @F2@ FAM\n1 HUSB @I6@\n1 CHIL @I5@\n"
    "0 @N1@ NOTE see\n1 ASSO @I6@\n"
    "0 TRLR\n";

class PersonDeletion : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        ImportReport().ClearReport();
    }
    void Read()
    {
        ClearAllData();
        const QString path = m_dir.filePath(QStringLiteral("family.ged"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFamilyFile);
        f.close();
        ASSERT_TRUE(ImportGedcomFile(path, gimOpen, true));
    }
    // The dump without the header and the change stamps the import adds.
    static QStringList Dump()
    {
        QStringList lines;
        bool skip = false;
        for (const QString& line : DataDumpText(*AllData).split(u'\n', Qt::SkipEmptyParts)) {
            const int level = line.section(u' ', 0, 0).toInt();
            if (level == 0)
                skip = line.endsWith(u" HEAD") || line == u"0 HEAD";
            if (!skip)
                lines << line;
        }
        return lines;
    }
    QTemporaryDir m_dir;
};

TEST_F(PersonDeletion, EveryLinkNamingThePersonGoesAndNothingElse)
{
    struct Case {
        const char* victim;
        QStringList gone;  // lines of other records that go with it
    };
    const Case cases[] = {
        {"@I1@", {"1 HUSB @I1@"}},
        {"@I2@", {"1 WIFE @I2@", "1 ASSO @I2@", "2 RELA Friend"}},
        {"@I3@", {"1 CHIL @I3@"}},
        {"@I4@", {"1 CHIL @I4@", "1 ALIA @I4@"}},
        // Godparent of a christening, witness of a marriage, child of a
        // family that keeps its partner.
        {"@I5@", {"2 ASSO @I5@", "3 RELA Godparent", "2 ASSO @I5@", "3 RELA Witness", "1 CHIL @I5@"}},
        // The partner of a family left with a lone child: the family goes too.
        {"@I6@", {"1 HUSB @I6@", "1 ASSO @I6@", "0 @F2@ FAM", "1 CHIL @I5@", "1 FAMC @F2@"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.victim);
        Read();
        const QStringList before = Dump();
        TPerson* victim = AllData->GetPerson(QString::fromLatin1(c.victim));
        ASSERT_NE(victim, nullptr);
        DeletePerson(victim);

        // The victim's record and the listed lines, each once, are gone.
        QStringList expected;
        QStringList gone = c.gone;
        bool inVictim = false;
        for (const QString& line : before) {
            if (line.startsWith(u"0 "))
                inVictim = line.startsWith(QStringLiteral("0 ") + QString::fromLatin1(c.victim) + u' ');
            if (inVictim || gone.removeOne(line))
                continue;
            expected << line;
        }
        EXPECT_TRUE(gone.isEmpty()) << gone.join(u'|').toStdString();
        const QStringList after = Dump();
        EXPECT_EQ(after, expected);
        for (const QString& l : after)
            if (!expected.contains(l))
                ADD_FAILURE() << "kept: " << l.toStdString();
        for (const QString& l : expected)
            if (!after.contains(l))
                ADD_FAILURE() << "lost: " << l.toStdString();
        QStringList broken;
        AllData->ReportBrokenLinks(&broken);
        EXPECT_TRUE(broken.isEmpty()) << broken.join(u'|').toStdString();
        EXPECT_TRUE(LinkProblems().isEmpty()) << LinkProblems().join(u'|').toStdString();
    }
}

}  // namespace
}  // namespace wzk::test
