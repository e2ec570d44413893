// Link values renamed by a renumbering, nodes moved between records and a
// line moved to the front.

#include "../core/CoreFixture.h"
#include "core/MyData.h"
#include "quality/LinkRemap.h"

namespace wzk::test {
namespace {

class LinkRemap : public CoreTest {};

TEST_F(LinkRemap, LinksOfTheRenumberingAreRenamed)
{
    BarePerson p;
    BuildTree(p.Data,
              "1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F9@\n1 EMAIL a@b.de\n"
              "1 NOTE\n2 SOUR @F1@\n");
    // @F1@ gets @F10@; @F2@ stands in the list but is not renumbered; @F9@ is unknown.
    const QStringList oldIds{"@F1@", "@F2@"};
    const QList<QPair<QString, int>> newIds{{"@F10@", 0}};
    EXPECT_EQ(RemapLinks(p.Data, oldIds, newIds), 2);
    EXPECT_EQ(DumpTree(p.Data), "1 FAMS @F10@\n1 FAMS @F2@\n1 FAMS @F9@\n1 EMAIL a@b.de\n1 NOTE\n2 SOUR @F10@");

    // Links deeper than 20 levels below the start stay.
    TMyData* deep = p.Data;
    for (int i = 0; i < 22; ++i)
        deep = deep->NewChild(u"NOTE");
    deep->SetValueRaw(QStringLiteral("@F1@"));
    EXPECT_EQ(RemapLinks(p.Data, oldIds, newIds), 0);
    EXPECT_EQ(deep->GetValue(), "@F1@");
}

TEST_F(LinkRemap, MovesKeepOneEntryAndRenumberLevels)
{
    BarePerson a;
    BarePerson b;
    BuildTree(a.Data, "1 _TODO Kirchenbuch\n2 NOTE lesen\n3 DATE 1900");
    BuildTree(b.Data, "1 NAME B\n1 BIRT\n2 DATE 1900");
    TMyData* task = a.Data->GetChild(0);
    TMyData* birth = b.Data->GetChild(1);
    ASSERT_TRUE(MoveNodeUnder(birth, QStringLiteral("_TASK"), task));
    EXPECT_EQ(a.Data->ChildCount(), 0);
    EXPECT_EQ(DumpTree(b.Data), "1 NAME B\n1 BIRT\n2 DATE 1900\n2 _TASK Kirchenbuch\n3 NOTE lesen\n4 DATE 1900");
    // Again under the same parent: moved to the end, not entered twice.
    ASSERT_TRUE(MoveNodeUnder(birth, QStringLiteral("_TASK"), task));
    EXPECT_EQ(birth->ChildCount(), 2);
    EXPECT_FALSE(MoveNodeUnder(task, QStringLiteral("BIRT"), birth->GetParent()));

    MoveChildToFront(b.Data, u"BIRT");
    EXPECT_EQ(b.Data->GetChild(0), birth);
    MoveChildToFront(b.Data, u"BIRT");
    MoveChildToFront(b.Data, u"FILE");
    EXPECT_EQ(b.Data->GetChild(0), birth);
}

}  // namespace
}  // namespace wzk::test
