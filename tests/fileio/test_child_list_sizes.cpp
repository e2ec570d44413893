// A read record keeps no room in its child lists: they grow by doubling
// while its lines are stored and are cut to their sizes once it is read.

#include "NativeTestSupport.h"

#include "core/PersonList.h"
#include "fileio/GedcomReader.h"
#include "fileio/NativeReader.h"

#include <QFile>
#include <QTemporaryDir>

using namespace wzk;
using namespace wzk::test;

namespace {

class ChildListSizesTest : public NativeTest {
protected:
    QTemporaryDir m_dir;
};

// The lines of the tree whose list keeps room, as "TAG count/room".
QStringList RoomyLists(const TMyData* root)
{
    QStringList roomy;
    std::vector<const TMyData*> stack{root};
    while (!stack.empty()) {
        const TMyData* node = stack.back();
        stack.pop_back();
        if (node->Children().capacity() != node->Children().size())
            roomy << QStringLiteral("%1 %2/%3").arg(node->GetTag()).arg(node->Children().size()).arg(node->Children().capacity());
        for (const auto& e : node->Children())
            stack.push_back(e.Node.get());
    }
    return roomy;
}

TEST_F(ChildListSizesTest, RecordsReadFromGedcomAndNativeFilesKeepNoRoom)
{
    QByteArray text = "0 HEAD\n1 SOUR TESTPROG\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
    for (int i = 1; i <= 600; ++i)
        text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Anna /Berg/\n2 GIVN Anna\n2 SURN Berg\n1 SEX F\n"
                "1 BIRT\n2 DATE 5 MAR 1850\n2 PLAC Ulm\n1 DEAT\n2 DATE 1900\n2 PLAC Ulm\n2 NOTE tot\n"
                "1 OCCU Magd\n1 NOTE eins\n2 CONT zwei\n2 CONT drei\n";
    // A source continued by a second record line under its id, far below.
    text += "0 @S1@ SOUR\n1 TITL Buch\n1 AUTH Pfarrer\n1 PUBL Archiv\n";
    for (int i = 601; i <= 1200; ++i)
        text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Karl /Berg/\n1 BIRT\n2 DATE 1851\n";
    text += "0 @S1@ SOUR\n1 NOTE mehr\n1 REPO @R1@\n0 TRLR\n";
    const QString ged = m_dir.filePath(QStringLiteral("lists.ged"));
    QFile f(ged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();

    auto check = [&](const char* how) {
        SCOPED_TRACE(how);
        ASSERT_EQ(AllData->PersonCount(), 1200);
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
            ASSERT_EQ(RoomyLists(p->Data), QStringList()) << p->XrefId.toStdString();
        const TMyData* source = AllData->GetRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->ChildCount(), 5);
        EXPECT_EQ(RoomyLists(source), QStringList());
    };
    for (int workers : {0, 3}) {
        GedcomImportWorkers = workers;
        ASSERT_TRUE(ImportGedcomFile(ged, gimOpen, true));
        check(workers ? "GEDCOM, workers" : "GEDCOM, in turn");
    }
    GedcomImportWorkers = -1;

    const QString wzk = m_dir.filePath(QStringLiteral("lists.wzk"));
    ASSERT_TRUE(SaveWzkFile(wzk, false, false));
    ClearAllData();
    ASSERT_TRUE(LoadNativeFile(wzk, 0, true));
    check("native");
}

}  // namespace
