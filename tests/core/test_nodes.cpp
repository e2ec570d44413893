// Tag nodes: child lookups, moving, pruning, date order and skipped lines.

#include "CoreFixture.h"

#include "base/TextCompare.h"
#include "settings/Optionen.h"

#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace wzk::test {
namespace {

class TagNodes : public CoreTest {};

TEST_F(TagNodes, ListLookupIgnoresCaseExactLookupDoesNot)
{
    BarePerson person;
    BuildTree(person.Data, "1 NAME A\n1 BIRT\n2 DATE 1900\n1 NAME B\n1 DEAT\n2 NOTE x");
    TMyData* root = person.Data;
    EXPECT_EQ(root->FindChild(u"name")->GetValue(), "A");
    EXPECT_EQ(root->IndexOfChildTag(u"deat"), 3);
    EXPECT_EQ(root->FindChildN(u"name", 0), nullptr);
    EXPECT_EQ(root->FindChildN(u"NAME", 1)->GetValue(), "B");
    EXPECT_EQ(root->FindChildN(u"NAME", 2), nullptr);
    EXPECT_EQ(root->FindChildN(u"NAME", -1), nullptr);
    EXPECT_EQ(root->FindChildWithValue(u"NAME", u"B"), root->GetChild(2));
    EXPECT_EQ(root->FindDescendantWithValue(u"NOTE", u"x")->GetParent()->GetTag(), "DEAT");
    EXPECT_EQ(root->FindLastDescendant(u"DATE")->GetValue(), "1900");
    EXPECT_EQ(root->ChildTag(9), "");
    EXPECT_EQ(root->GetChild(-1), nullptr);

    TMyData* birth = root->GetChild(1);
    birth->SetTag("EVEN");
    EXPECT_EQ(root->ChildTag(1), "EVEN");
    EXPECT_EQ(root->FindChildN(u"EVEN", 0), birth);
    EXPECT_EQ(birth->ValueKind, vkText);
    TMyData* sex = root->AddChildByPath(u"SEX", "M");
    sex->SetTag("NAME");
    EXPECT_EQ(sex->ValueKind, vkSex);  // the kind stays what it was made with

    TMyData* date = root->FindLastDescendant(u"DATE");
    EXPECT_EQ(date->GetAncestorAtLevel(1), birth);
    EXPECT_EQ(date->GetRoot(), root);
    EXPECT_EQ(date->GetOwnerPerson(), &person);
    EXPECT_EQ(root->GetAncestorAtLevel(1), nullptr);
}

TEST_F(TagNodes, TagLookupsFindTheFirstLineTheLocaleCallsEqual)
{
    // Tags of every kind the fast match must tell apart or send to the
    // collator: letter case, umlauts, a soft hyphen, control characters,
    // the empty tag and tags longer than the packed code holds.
    using namespace Qt::StringLiterals;
    const QString tags[] = {u"BIRT"_s, u"Birt"_s,  u"BIRTH"_s, u"BIR"_s,     u"BÍRT"_s,     u"ändr"_s,
                            u"ÄNDR"_s, u"B\tRT"_s, u""_s,      u"_RUFNAME"_s, u"_rufnamex"_s, u"_RUFNAMEX"_s,
                            u"BI\u00ADRT"_s, u"_uid"_s, u"ß"_s, u"SS"_s};
    const auto expectFirstMatches = [&](const TMyData& root) {
        for (const QString& probe : tags) {
            int expected = -1;
            for (int i = 0; i < root.ChildCount() && expected < 0; ++i)
                if (SameLocaleNoCase(root.ChildTag(i), probe))
                    expected = i;
            EXPECT_EQ(root.IndexOfChildTag(probe), expected) << probe.toStdString();
            // Asked again and again: a long list answers from its index of tags.
            for (int ask = 0; ask < 6; ++ask)
                EXPECT_EQ(root.FindChild(probe), root.GetChild(expected)) << probe.toStdString();
        }
    };
    // Short lists, and long ones with the tags between many lines of others.
    for (const int padding : {0, 200}) {
        SCOPED_TRACE(padding);
        for (int first = 0; first < int(std::size(tags)); ++first) {
            // Each tag leads once, so that every line is the first match of some probe.
            TMyData root;
            for (int k = 0; k < padding; ++k)
                root.NewChild(k % 2 ? u"_PAD"_s : u"NOTE"_s);
            for (int k = 0; k < int(std::size(tags)); ++k) {
                root.NewChild(tags[(first + k) % std::size(tags)]);
                for (int pad = 0; pad < padding / 20; ++pad)
                    root.NewChild(u"_PAD"_s);
            }
            expectFirstMatches(root);
            // The index follows every change of the list.
            root.GetChild(padding)->SetTag(u"_PAD"_s);
            expectFirstMatches(root);
            root.DeleteChildByTag(tags[(first + 1) % std::size(tags)], 0);
            expectFirstMatches(root);
            root.AdoptChild(tags[(first + 2) % std::size(tags)], std::make_unique<TMyData>(), 0);
            expectFirstMatches(root);
        }
    }
}

TEST_F(TagNodes, DeletingAndPruning)
{
    BarePerson person;
    BuildTree(person.Data, "1 BIRT\n2 SOUR\n3 PAGE 4\n1 DEAT x\n2 SOUR\n3 PAGE 5\n1 NOTE a\n1 NOTE b");
    TMyData* root = person.Data;
    TMyData* page = root->FindChild(u"BIRT")->FindChild(u"SOUR")->FindChild(u"PAGE");
    page->GetParent()->RemoveChildAndPrune(page);
    EXPECT_EQ(DumpTree(root), "1 DEAT x\n2 SOUR\n3 PAGE 5\n1 NOTE a\n1 NOTE b");
    TMyData* page5 = root->FindChild(u"DEAT")->FindChild(u"SOUR")->FindChild(u"PAGE");
    page5->GetParent()->RemoveChildAndPrune(page5);
    EXPECT_EQ(DumpTree(root), "1 DEAT x\n1 NOTE a\n1 NOTE b");
    root->DeleteChildByTag(u"NOTE", 1);
    root->DeleteChildByTag(u"note", 0);
    EXPECT_EQ(DumpTree(root), "1 DEAT x\n1 NOTE a");
    root->AddChildByPath(u"DEAT.DATE", "1950");
    root->ClearChildContent(u"deat");
    EXPECT_EQ(DumpTree(root), "1 DEAT\n1 NOTE a");
    root->DeleteChildAt(5);
    delete root->GetChild(0);
    EXPECT_EQ(DumpTree(root), "1 NOTE a");
    root->RemoveChildAndPrune(root->GetChild(0));  // a root is never removed
    EXPECT_EQ(root->ChildCount(), 0);
}

TEST_F(TagNodes, SwapMovesNodesBetweenParents)
{
    BarePerson person;
    TMyData* family = AllData->NewRecord("FAM", "@F1@");
    BuildTree(person.Data, "1 BIRT\n2 DATE 1900\n1 DEAT");
    BuildTree(family, "1 MARR\n2 PLAC Ulm\n2 NOTE n\n3 CONT y");
    TMyData* birth = person.Data->GetChild(0);
    TMyData* note = family->GetChild(0)->GetChild(1);
    EXPECT_TRUE(birth->SwapPositionWith(note));
    EXPECT_EQ(DumpTree(person.Data), "1 NOTE n\n2 CONT y\n1 DEAT");
    EXPECT_EQ(DumpTree(family), "1 MARR\n2 PLAC Ulm\n2 BIRT\n3 DATE 1900");
    EXPECT_EQ(birth->GetParent(), family->GetChild(0));
    EXPECT_EQ(birth->Level, 2);
    EXPECT_EQ(person.Data->ChildTag(0), "NOTE");
    EXPECT_TRUE(birth->SwapPositionWith(birth));
    EXPECT_FALSE(birth->SwapPositionWith(nullptr));
    EXPECT_FALSE(person.Data->SwapPositionWith(birth));
}

TEST_F(TagNodes, SortChildrenByDate)
{
    CoreHooks.DateSortKey = [](const QString& date) { return date.right(4); };
    BarePerson person;
    BuildTree(person.Data, "1 EVEN a\n2 DATE 1900\n1 EVEN b\n2 DATE 1850\n1 EVEN c\n1 EVEN d\n2 DATE 1800");
    EXPECT_TRUE(person.Data->SortChildrenByDate());
    QStringList order;
    for (int i = 0; i < person.Data->ChildCount(); ++i)
        order << person.Data->GetChild(i)->GetValue();
    EXPECT_EQ(order, QStringList({"c", "d", "b", "a"}));
    EXPECT_FALSE(person.Data->SortChildrenByDate());
}

TEST_F(TagNodes, SkippedLines)
{
    const int savedOption = Options().NoAfterName2;
    struct Case {
        const char* path;  // the node made last is tested
        bool replacing;
        int option;
        bool skipped;
    };
    const Case cases[] = {
        {"EVEN.TYPE", false, 0, false}, {"FACT.TYPE", false, 0, false}, {"BIRT.TYPE", false, 0, true},
        {"_UID", false, 0, true},       {"_TODO", false, 0, false},     {"_MARNM", false, 0, false},
        {"ASSO", false, 0, false},      {"CHIL", false, 0, true},       {"_WTN", false, 0, true},
        {"RIN", false, 0, true},        {"RIN", false, 1, false},       {"RIN", true, 1, true},
        {"SEX", false, 0, true},        {"CHAN", false, 0, true},       {"NAME", false, 0, false},
        {"EVEN.", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Options().NoAfterName2 = c.option;
        BarePerson person;
        const QString path = QString::fromUtf8(c.path);
        TMyData* node = path.endsWith(u'.') ? person.Data->ForcePath(path)->NewChild(QString())
                                            : person.Data->AddChildByPath(path, "v");
        EXPECT_EQ(node->IsSkippedTag(c.replacing), c.skipped);
    }
    Options().NoAfterName2 = savedOption;
}

TEST_F(TagNodes, FamilyMembersAndChildPositions)
{
    TPerson* child = new TPerson(true);
    TPerson* husband = new TPerson(true);
    TMyData* family = AllData->NewRecord("FAM", "@F1@");
    family->AddChildByPath(u"HUSB", husband->GetXrefId());
    family->AddChildByPath(u"WIFE", "@I99@");
    family->AddChildByPath(u"CHIL", "@I98@");
    family->AddChildByPath(u"CHIL", child->GetXrefId());
    family->AddChildByPath(u"CHIL", "");
    EXPECT_EQ(family->CountFamilyMembers(), 2);
    EXPECT_EQ(family->CountMarkedMembers(), 0);
    child->WorkNumber = 3;
    EXPECT_EQ(family->CountMarkedMembers(), 1);
    EXPECT_EQ(family->IndexOfChildPerson(child), 1);
    EXPECT_EQ(family->IndexOfChildPerson(husband), -1);
}

TEST_F(TagNodes, ExchangingTwoChildrenThroughTheirEntries)
{
    BarePerson person;
    BuildTree(person.Data, "1 NOTE a\n1 NOTE b");
    TMyData* a = person.Data->GetChild(0);
    TMyData* b = person.Data->GetChild(1);
    person.Data->SetChildObject(0, b);
    person.Data->SetChildObject(1, a);
    EXPECT_EQ(DumpTree(person.Data), "1 NOTE b\n1 NOTE a");
    auto released = person.Data->ReleaseChildAt(0);
    EXPECT_EQ(released->GetParent(), nullptr);
    TMyData* event = person.Data->ForcePath(u"EVEN");
    event->AdoptChild("NOTE", std::move(released));
    EXPECT_EQ(DumpTree(person.Data), "1 NOTE a\n1 EVEN\n2 NOTE b");
}

// Nodes keep their tag texts after the worker that made them has ended (the
// texts are shared, not the thread's own), and an entry may name its child
// otherwise than the child's tag.
TEST_F(TagNodes, TagsOfNodesMadeOnAnEndedThreadStay)
{
    TMyData root;
    std::thread worker([&] {
        const TNodeBlockHelper blocks;
        root.NewChild(u"_WORKER_ONLY_TAG")->NewChild(QString(100, u'X'));
    });
    worker.join();
    TMyData* child = root.GetChild(0);
    EXPECT_EQ(child->GetTag(), u"_WORKER_ONLY_TAG");
    EXPECT_EQ(root.ChildTag(0), u"_WORKER_ONLY_TAG");
    EXPECT_EQ(child->ChildTag(0), QString(100, u'X'));
    EXPECT_EQ(child->GetChild(0)->GetTag(), QString(100, u'X'));
    root.SetChildTag(0, QStringLiteral("OTHER"));
    EXPECT_EQ(root.ChildTag(0), u"OTHER");
    EXPECT_EQ(child->GetTag(), u"_WORKER_ONLY_TAG");
    EXPECT_EQ(root.FindChildN(u"OTHER", 0), child);
    EXPECT_EQ(TMyData().GetTag(), QString());
}

// A person's root keeps its person when its id is emptied.
TEST_F(TagNodes, OwnerAndIdOfARecordRoot)
{
    BarePerson person;
    TMyData* root = person.Data;
    ASSERT_NE(root->GetOwner(), nullptr);
    root->SetXrefId(QStringLiteral("@I7@"));
    EXPECT_EQ(root->GetXrefId(), u"@I7@");
    root->SetXrefId(QString());
    EXPECT_EQ(root->GetXrefId(), QString());
    EXPECT_NE(root->GetOwner(), nullptr);
    TMyData note;
    EXPECT_EQ(note.GetOwner(), nullptr);
    note.SetXrefId(QStringLiteral("@N1@"));
    EXPECT_EQ(note.GetXrefId(), u"@N1@");
    EXPECT_EQ(note.GetOwner(), nullptr);
    note.SetXrefId(QString());
    EXPECT_EQ(note.GetXrefId(), QString());
}

// The linked-person cache shares its place with a record root's owner and
// id; each must survive the others coming and going.
TEST_F(TagNodes, LinkedCacheBesideOwnerAndId)
{
    BarePerson a;
    BarePerson b;
    TPerson* pa = a.Data->GetOwner();
    TPerson* pb = b.Data->GetOwner();
    TMyData line;
    EXPECT_EQ(line.GetLinkedCache(), nullptr);
    line.SetLinkedCache(pa);
    EXPECT_EQ(line.GetLinkedCache(), pa);
    line.SetXrefId(QStringLiteral("@X1@"));
    EXPECT_EQ(line.GetLinkedCache(), pa);
    EXPECT_EQ(line.GetXrefId(), u"@X1@");
    line.SetLinkedCache(pb);
    line.SetXrefId(QString());
    EXPECT_EQ(line.GetLinkedCache(), pb);
    EXPECT_EQ(line.GetOwner(), nullptr);
    line.SetValueRaw(QStringLiteral("@I2@"));
    EXPECT_EQ(line.GetLinkedCache(), nullptr);

    TMyData* root = a.Data;
    root->SetLinkedCache(pb);
    EXPECT_EQ(root->GetLinkedCache(), pb);
    EXPECT_EQ(root->GetOwner(), pa);
    root->SetLinkedCache(nullptr);
    EXPECT_EQ(root->GetLinkedCache(), nullptr);
    EXPECT_EQ(root->GetOwner(), pa);
}

// The data of one file is freed on the main thread; the next file's nodes
// are made on worker threads, which must reuse that memory rather than take
// fresh blocks (else every open of a file would keep the last one's size).
TEST_F(TagNodes, NodesFreedOnOneThreadAreReusedOnAnother)
{
    std::set<const void*> freed;
    {
        std::vector<std::unique_ptr<TMyData>> nodes;
        for (int i = 0; i < 10000; ++i) {
            nodes.push_back(std::make_unique<TMyData>());
            freed.insert(nodes.back().get());
        }
    }
    const TNodeBlockHelper blocks;  // as the import holds one: the freed nodes go to its workers
    int reused = 0;
    std::thread worker([&] {
        const TNodeBlockHelper shared(&blocks);
        std::vector<std::unique_ptr<TMyData>> nodes;
        for (int i = 0; i < 4096; ++i) {
            nodes.push_back(std::make_unique<TMyData>());
            reused += freed.count(nodes.back().get()) ? 1 : 0;
        }
    });
    worker.join();
    EXPECT_EQ(reused, 4096);
}

}  // namespace
}  // namespace wzk::test
