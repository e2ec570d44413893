// Person-level lookups and tests: facts by tag, deep tag counts, partners
// with parents, look-alike families, the descendant poster's partnerships
// and the ancestor collection.

#include "KinshipTestSupport.h"

#include "core/PersonQueries.h"

#include <QFile>
#include <QTemporaryDir>

#include <utility>

namespace wzk::test {
namespace {

// Checks lookups that start from one person and read its own lines, its families, its ancestors
// and its linked files. Each test builds a small tree of persons and families, calls the lookups
// on it and compares the results with nodes fetched by tag and index, with counts or with names.
// The steps of a test share that tree, so a line deleted or moved early is gone for the
// expectations after it. Null persons, missing partners and indexes past the end run through the
// same calls as the ordinary cases.
class PersonQueries : public FamilyTest {};

TEST_F(PersonQueries, LinesOfThePersonsRoot)
{
    TPerson* p = Make("Anna", 2);
    // Lines of one tag differ in what they carry: the second BIRT is empty, the first EVEN has
    // only its TYPE, the second also a DATE and the third the value x. The index found therefore
    // tells which line a lookup accepted.
    BuildTree(p->Data, "1 BIRT\n2 DATE 1850\n1 BIRT\n1 EVEN\n2 TYPE Military\n1 EVEN\n2 TYPE Military\n2 DATE 1870\n"
                       "1 EVEN x\n2 TYPE Military\n1 RESI\n2 NOTE n");
    // INDI names the root line itself, which comes back even for index 7.
    EXPECT_EQ(FindFact(p, u"INDI", 7), p->Data);
    EXPECT_EQ(FindFact(p, u"BIRT", 1), p->GetFact(u"BIRT", 1));
    // Indexes count from 0, so with two BIRT lines index 2 is already past the end.
    EXPECT_EQ(FindFact(p, u"BIRT", 2), nullptr);
    EXPECT_EQ(FindFact(nullptr, u"INDI", 0), nullptr);
    EXPECT_TRUE(OwnsNode(p, p->GetFact(u"BIRT", 0)));
    // Only the level 1 line counts as the person's own here; the DATE one level below it does not.
    EXPECT_FALSE(OwnsNode(p, p->GetFact(u"BIRT", 0)->FindChild(u"DATE")));
    EXPECT_EQ(CountTagEntries(p, u"EVEN"), 3);
    // The first BIRT has a DATE below it and is passed over. RESI has no value either, but its
    // NOTE keeps it from counting as empty.
    EXPECT_EQ(FindEmptyFact(p, u"BIRT"), p->GetFact(u"BIRT", 1));
    EXPECT_EQ(FindEmptyFact(p, u"RESI"), nullptr);
    // A TYPE line alone still leaves the fact bare. The type text is compared with letter case, so
    // "military" finds nothing.
    EXPECT_EQ(FindBareFactWithType(p, u"EVEN", QStringLiteral("Military")), p->GetFact(u"EVEN", 0));
    EXPECT_EQ(FindBareFactWithType(p, u"EVEN", QStringLiteral("military")), nullptr);
    EXPECT_TRUE(ContainsExactTagValue(p, QStringLiteral("DATE"), QStringLiteral("1870")));
    EXPECT_FALSE(ContainsExactTagValue(static_cast<TPerson*>(nullptr), QStringLiteral("DATE"), QStringLiteral("1870")));
    // The 1870 stands under the second EVEN, so both the test and the deletion must reach below
    // level 1.
    EXPECT_TRUE(DeleteTagValue(p, QStringLiteral("DATE"), QStringLiteral("1870")));
    EXPECT_FALSE(ContainsExactTagValue(p, QStringLiteral("DATE"), QStringLiteral("1870")));

    // A line moves with its sub-lines to the end of another person's lines.
    TPerson* q = Make("Bert", 1);
    TMyData* resi = p->GetFact(u"RESI", 0);
    EXPECT_TRUE(AdoptFact(q, resi));
    // The node itself changes owner and is not copied: p loses the line, and the same pointer is
    // now the last child of q's root.
    EXPECT_EQ(p->GetFact(u"RESI", 0), nullptr);
    EXPECT_EQ(q->Data->GetChild(q->Data->ChildCount() - 1), resi);
    EXPECT_EQ(resi->FindChild(u"NOTE")->Level, 2);
    EXPECT_FALSE(AdoptFact(q, nullptr));
    EXPECT_FALSE(AdoptFact(nullptr, resi));
    EXPECT_EQ(AppendCopy(q, p->GetFact(u"BIRT", 0)), 1);
    // The DATE under q's new BIRT shows that the copy takes the sub-lines along.
    EXPECT_EQ(q->GetFact(u"BIRT", 0)->GetValueByPath(u"DATE"), QStringLiteral("1850"));
    p->Data->SetMarked(true);
    p->GetFact(u"BIRT", 0)->SetMarked(true);
    // The root and a line below it are both marked, so clearing only one level would fail.
    ClearMarks(p);
    EXPECT_FALSE(p->Data->IsMarked() || p->GetFact(u"BIRT", 0)->IsMarked());
}

TEST_F(PersonQueries, DeepTagCountsTheOwnFamiliesButNoLinkedRecords)
{
    TPerson* h = Make("H", 1);
    TPerson* w = Make("W", 2);
    TMyData* fam = Family(h, w, {});
    TMyData* source = AllData->NewRecord("SOUR", "@S1@");
    // The nested SOUR would raise the counts below if a link were followed into the source record.
    BuildTree(source, "1 SOUR nested\n1 TITL t");
    BuildTree(h->Data, "1 SOUR @S1@\n1 BIRT\n2 SOUR @S1@\n3 PAGE 4");
    BuildTree(fam, "1 MARR\n2 SOUR @S1@");
    // One SOUR at level 1, one under BIRT and one under the family's MARR make 3. W has no such
    // line of her own and gets 1 from the family.
    EXPECT_EQ(CountTagDeep(h, u"SOUR"), 3);
    EXPECT_EQ(CountTagDeep(w, u"SOUR"), 1);
    // The root line is part of the count.
    EXPECT_EQ(CountTagDeep(h, u"INDI"), 1);
    EXPECT_EQ(CountTagDeep(static_cast<TPerson*>(nullptr), u"SOUR"), 0);
    // The yes-or-no form finds the same lines: deep, in a family only, none.
    EXPECT_TRUE(HasTagDeep(h, u"PAGE"));
    EXPECT_TRUE(HasTagDeep(w, u"SOUR"));
    EXPECT_FALSE(HasTagDeep(w, u"PAGE"));
    EXPECT_FALSE(HasTagDeep(static_cast<TPerson*>(nullptr), u"SOUR"));
}

TEST_F(PersonQueries, PartnersAndPartnerships)
{
    TPerson* h = Make("H", 1);
    TPerson* w1 = Make("W1", 2);
    TPerson* w2 = Make("W2", 2);
    TPerson* other = Make("O", 1);
    Family(h, w1, {});
    EXPECT_FALSE(HasPartnerWithParents(h));
    Family(h, w2, {});
    // A father alone is enough for W2 to count as having parents.
    Family(Make("WF", 1), nullptr, {w2});
    EXPECT_TRUE(HasPartnerWithParents(h));
    // The partner's parents are asked for, not the person's own: W2 has a father, but H has no
    // parents.
    EXPECT_FALSE(HasPartnerWithParents(w2));

    EXPECT_TRUE(ShowsDescendantsWith(h, w1));
    EXPECT_FALSE(ShowsDescendantsWith(h, other));
    // A null partner stands for a family without one. H has none yet, so the answer turns true
    // only after the next family is added.
    EXPECT_FALSE(ShowsDescendantsWith(h, nullptr));
    Family(h, nullptr, {});
    EXPECT_TRUE(ShowsDescendantsWith(h, nullptr));
}

TEST_F(PersonQueries, FamiliesThatDescribeOnePartnership)
{
    TPerson* h = Make("H", 1);
    TPerson* w = Make("W", 2);
    TPerson* a = Make("A");
    Family(h, w, {a})->SetValueByPath(u"MARR.DATE", QStringLiteral("12.05.1880"));
    Family(h, w, {})->SetValueByPath(u"MARR.DATE", QStringLiteral("1880"));
    Family(h, Make("V", 2), {a});
    // Both families have H and W, and the full date 12.05.1880 agrees with the bare year 1880. The
    // child listed in only one of them does not matter.
    EXPECT_TRUE(FamiliesLookAlike(h, 0, 1));
    // The shared child A does not make up for a different wife.
    EXPECT_FALSE(FamiliesLookAlike(h, 0, 2));
    EXPECT_FALSE(FamiliesLookAlike(h, 0, 99));
    // A is a child of the first and the third family, so its parent families 0 and 1 have
    // different mothers.
    EXPECT_FALSE(ParentFamiliesLookAlike(a, 0, 1));
    EXPECT_FALSE(FamiliesLookAlike(nullptr, 0, 1));
}

TEST_F(PersonQueries, AncestorsCollectedOnceEvenInALoop)
{
    // C's father F is also C's mother's father, and G is his own father.
    TPerson* g = Make("G", 1);
    TPerson* gm = Make("GM", 2);
    TPerson* f = Make("F", 1);
    TPerson* m = Make("M", 2);
    TPerson* c = Make("C", 1);
    TPerson* mm = Make("MM", 2);
    Family(g, gm, {f});
    Family(f, m, {c});
    Family(f, mm, {m});
    Family(g, nullptr, {g});
    QList<TPerson*> list;
    // The list also serves as the memory of who was visited. F is met again through M, and G
    // through himself, and the walk must stop there both times.
    CollectAncestors(c, list);
    // Visited C F G GM M MM; each new one goes to the front.
    EXPECT_EQ(Names(list), QStringList({"MM", "M", "GM", "G", "F", "C"}));
    // A person already listed is not visited again, nor are its ancestors.
    QList<TPerson*> seeded{g};
    CollectAncestors(c, seeded);
    // G keeps his place at the end. GM still comes in because F names her directly as his mother.
    EXPECT_EQ(Names(seeded), QStringList({"MM", "M", "GM", "F", "C", "G"}));
    // C is listed by now, so the walk ends at once and the size stays 6.
    CollectAncestors(c, seeded);
    EXPECT_EQ(seeded.size(), 6);
}

TEST_F(PersonQueries, PicturesThatResolveToFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // These two files really exist in the temporary folder; missing.png is never written.
    for (const char* name : {"a.jpg", "doc.pdf"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    auto media = [&](TPerson* p, const char* name, bool primary) {
        TMyData* obje = p->Data->NewChild(u"OBJE");
        obje->NewChild(u"FILE")->SetValueRaw(dir.filePath(QString::fromUtf8(name)));
        if (primary)
            obje->NewChild(u"_PRIM")->SetValueRaw(QStringLiteral("Y"));
    };
    struct Case {
        QList<std::pair<const char*, bool>> files;  // file, marked as main picture
        bool anyImage;
        bool mainImage;
    };
    const Case cases[] = {
        {{}, false, false},
        {{{"doc.pdf", false}}, false, false},
        {{{"missing.png", false}}, false, false},
        {{{"missing.png", false}, {"a.jpg", false}}, true, false},
        {{{"missing.png", false}, {"a.jpg", true}}, true, true},
    };
    for (const Case& c : cases) {
        // A fresh person for each case keeps the pictures of earlier cases out.
        TPerson* p = Make("P");
        for (const auto& [name, primary] : c.files)
            media(p, name, primary);
        SCOPED_TRACE(c.files.size());
        // A picture must be an image and exist: doc.pdf exists but is no image, and missing.png is
        // not there. The main picture also needs the _PRIM line.
        EXPECT_EQ(HasImageFile(p), c.anyImage);
        EXPECT_EQ(HasMainPictureFile(p), c.mainImage);
    }
    EXPECT_FALSE(HasImageFile(nullptr));
    TPerson* q = Make("Q");
    media(q, "doc.pdf", false);
    // The path is compared without regard to letter case, and the file need not be an image.
    EXPECT_TRUE(HasMediaFile(q, dir.filePath(QStringLiteral("doc.PDF"))));
    // The file a.jpg exists on disk, but Q has no line that names it.
    EXPECT_FALSE(HasMediaFile(q, dir.filePath(QStringLiteral("a.jpg"))));
}

}  // namespace
}  // namespace wzk::test
