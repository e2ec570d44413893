// A file with many persons is post-processed in parts side by side: every
// person must come out as it does in a file of a few, and the change count
// must be the sum of theirs.

#include "../core/CoreFixture.h"

#include "DialectReport.h"
#include "ScriptedUi.h"

#include "base/SharedTexts.h"
#include "core/PersonList.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "importers/Normalizers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Four kinds of persons, each with something for every step: names to split,
// aliases, a residence with a value (its place goes through the place
// handling), an address and phone, godparents by xref naming the next person
// and an unknown id, a citation web address, a call name kept as an event,
// empty lines; and a family with children.
QByteArray PersonRecord(int i)
{
    QByteArray r = "0 @I" + QByteArray::number(i) + "@ INDI\n";
    switch (i % 4) {
    case 0:
        r += "1 NAME Hans Peter /Meier/\n1 SEX M\n1 FAMS @F" + QByteArray::number(i) + "@\n";
        break;
    case 1:
        r += "1 NAME Anna /Schulz/\n2 _AKA Anni\n1 RESI Hamburg\n1 ADDR HOME\n2 STRT Hauptstr. 1\n2 ZIP 20095\n"
             "2 PHON 040 123\n1 PHON 040 456\n1 FAMC @F" + QByteArray::number(i - 1) + "@\n";
        break;
    case 2:
        r += "1 NAME Karl /Otto/\n2 GIVN Karl\n2 SURN Otto\n1 CHR\n2 DATE 1 JAN 1900\n2 _GODP @I" +
             QByteArray::number(i + 1) + "@ und @X9@\n1 OCCU Bauer\n2 SOUR @S1@\n3 DATA\n4 WWW http://example.org/\n1 FAMC @F" + QByteArray::number(i - 2) + "@\n";
        break;
    default:
        r += "1 NAME *Emma* Luise,/Weber/\n1 EVEN Emmi\n2 TYPE Rufname\n1 EVEN\n2 TYPE Foo\n1 _EMPTY\n";
        break;
    }
    return r;
}

QByteArray FileOf(int persons)
{
    QByteArray text = "0 HEAD\n1 SOUR TESTPROG\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @S1@ SOUR\n1 TITL Buch\n";
    for (int i = 0; i < persons; ++i)
        text += PersonRecord(i);
    for (int i = 0; i < persons; i += 4)
        text += "0 @F" + QByteArray::number(i) + "@ FAM\n1 HUSB @I" + QByteArray::number(i) + "@\n1 CHIL @I" +
                QByteArray::number(i + 1) + "@\n1 CHIL @I" + QByteArray::number(i + 2) + "@\n";
    return text + "0 TRLR\n";
}

// A person's lines without its generated ids and its family links; the
// children by their kinds.
QString PersonText(const TPerson* p)
{
    QString text;
    std::vector<std::pair<const TMyData*, int>> stack{{p->Data, 0}};
    while (!stack.empty()) {
        auto [node, level] = stack.back();
        stack.pop_back();
        // Family links differ from person to person.
        const bool link = node->GetTag() == u"FAMS" || node->GetTag() == u"FAMC";
        if (level > 0 && node->GetTag() != u"_UID" && node->GetTag() != u"RIN")
            text += QString::number(level) + u' ' + node->GetTag() + u' ' + (link ? QString() : node->GetValue()) + u'\n';
        for (int i = node->ChildCount() - 1; i >= 0; --i)
            stack.emplace_back(node->GetChild(i), level + 1);
    }
    for (const TPerson* c : p->ChildList)
        text += QStringLiteral("child ") + QString::number(c->XrefId.mid(2).chopped(1).toInt() % 4) + u'\n';
    return text;
}

class GedcomImportManyTest : public CoreTest {
protected:
    void TearDown() override
    {
        ClearAllData();
        CoreTest::TearDown();
    }

    bool Import(int persons)
    {
        const QString path = m_dir.filePath(QStringLiteral("many.ged"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(FileOf(persons)) < 0)
            return false;
        f.close();
        ImportReport().ClearReport();
        return ImportGedcomFile(path, gimOpen, true);
    }

    QTemporaryDir m_dir;
};

TEST_F(GedcomImportManyTest, ManyPersonsComeOutAsFewDo)
{
    // The four kinds once, in a file too small to be split.
    ASSERT_TRUE(Import(8));
    const int fewChanges = ImportChangeCount;
    ASSERT_GT(fewChanges, 0);
    QStringList kinds;
    for (int k = 4; k < 8; ++k)
        kinds.append(PersonText(AllData->GetPerson(QStringLiteral("@I%1@").arg(k))));
    const QStringList fewReport = ImportReport().ErsetztList.Lines;

    const int many = 4 * 2000;
    ClearAllData();
    ASSERT_TRUE(Import(many));
    for (int i = 4; i < many; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(PersonText(AllData->GetPerson(QStringLiteral("@I%1@").arg(i))), kinds[i % 4]);
    }
    EXPECT_EQ(ImportChangeCount, fewChanges * (many / 8));
    QStringList manyReport = ImportReport().ErsetztList.Lines;
    ASSERT_EQ(CorrectionSummary(manyReport).size(), CorrectionSummary(fewReport).size());
    EXPECT_EQ(manyReport.first(), fewReport.first());
    // The workers' corrections are listed from the start of the file, as the
    // few are, up to the report's limit; the rest is counted.
    const QStringList few = ListedCorrections(fewReport);
    const QStringList listed = ListedCorrections(manyReport);
    ASSERT_FALSE(few.isEmpty());
    EXPECT_EQ(listed.mid(0, few.size()), few);
    ASSERT_EQ(listed.size(), qsizetype(kListedImportChanges) + 1);
    const QString rest = TranslateKey(QStringLiteral("FurtherImportChanges"));
    EXPECT_TRUE(listed.last().endsWith(rest.mid(rest.indexOf(QStringLiteral("%d")) + 2))) << listed.last().toStdString();
}

// The workers share repeating values through the program's one store:
// equal values point at one text, ids each hold their own.
TEST_F(GedcomImportManyTest, RepeatingValuesPointAtOneSharedText)
{
    const int many = 4 * 2000;
    ASSERT_TRUE(Import(many));
    const QString* bauer = SharedValue(u"Bauer");
    for (int i = 2; i < many; i += 4) {
        SCOPED_TRACE(i);
        const TPerson* p = AllData->GetPerson(QStringLiteral("@I%1@").arg(i));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(&p->Data->FindChild(u"OCCU")->GetValue(), bauer);
        // The child before names the same family.
        const TPerson* sibling = AllData->GetPerson(QStringLiteral("@I%1@").arg(i - 1));
        const QString& family = p->Data->FindChild(u"FAMC")->GetValue();
        EXPECT_EQ(family, QStringLiteral("@F%1@").arg(i - 2));
        EXPECT_EQ(&sibling->Data->FindChild(u"FAMC")->GetValue(), &family);
        EXPECT_NE(&p->Data->FindChild(u"_UID")->GetValue(), &sibling->Data->FindChild(u"_UID")->GetValue());
    }
}

}  // namespace
}  // namespace wzk::test
