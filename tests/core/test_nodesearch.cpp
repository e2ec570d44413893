// Searching, deleting, collecting and marking across a person and its own
// families; privacy and contact tests; the output text of notes and sources.

#include "PersonFixture.h"
#include "base/StringList.h"
#include "core/NodeSearch.h"
#include "core/RecordTexts.h"
#include "quality/RecordMerge.h"
#include "settings/Optionen.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace wzk::test {
namespace {

// Runs the search, delete, collect, text and mark helpers over a small linked tree: a man's record
// whose FAMS line names a family record with citations of its own. Many of the tests turn on
// whether a walk crosses that link, so expected values often combine lines from both records.
// SetUp builds the tree afresh in the shared AllData, and tests add lines to it before they call a
// helper. The comparison hooks are global state too: SetUp resets them and TearDown installs the
// merge hooks again. Later tests cover per-thread mark bits and the privacy helpers.
class NodeSearch : public PersonTest {
protected:
    // A man with a birth citing @S1@ and a family whose marriage cites @S2@.
    void SetUp() override
    {
        PersonTest::SetUp();
        // The plain content comparison, not the merge tools' one.
        NodeSearchHooks = TNodeSearchHooks{};
        man_ = Make(QStringLiteral("Riro"), 1);
        woman_ = Make(QStringLiteral("Ria"), 2);
        // The family must be made before the man's other lines are built. That puts his FAMS line
        // ahead of BIRT, and the collecting test expects the family's sources and places first.
        family_ = AllData->MakeFamily(man_, woman_, true);
        AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"))->SetValueByPath(u"TITL", QStringLiteral("Eins"));
        AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S2@"))->SetValueByPath(u"TITL", QStringLiteral("Zwei"));
        BuildTree(man_->Data, "1 BIRT\n2 PLAC Ulm\n2 SOUR @S1@\n3 PAGE 7\n1 RESI\n2 ADDR\n3 CITY Kiel\n1 OCCU Bauer");
        // @S1@ is cited here as well as under the man's birth, while @S2@ is cited only here.
        // Finding @S2@ from the man therefore proves that the walk went through FAMS.
        BuildTree(family_, "1 MARR\n2 PLAC Bonn\n2 SOUR @S2@\n2 SOUR @S1@\n2 NOTE Hochzeit");
    }
    TPerson* man_ = nullptr;
    TPerson* woman_ = nullptr;
    TMyData* family_ = nullptr;

    void TearDown() override
    {
        // SetUp emptied the global hooks; they are installed again so that tests running later in
        // the same process don't inherit the plain comparison.
        InstallRecordMergeHooks();
        PersonTest::TearDown();
    }
};

TEST_F(NodeSearch, ContainsLooksIntoTheOwnFamilies)
{
    EXPECT_TRUE(ContainsExactTagValue(man_->Data, QStringLiteral("SOUR"), QStringLiteral("@S2@")));
    // The exact form compares the value with its case. ContainsTagValue ignores case in the value
    // but, as the "sour" check shows, not in the tag.
    EXPECT_FALSE(ContainsExactTagValue(man_->Data, QStringLiteral("SOUR"), QStringLiteral("@s2@")));
    EXPECT_TRUE(ContainsTagValue(man_->Data, QStringLiteral("SOUR"), QStringLiteral("@s2@")));
    EXPECT_FALSE(ContainsTagValue(man_->Data, QStringLiteral("sour"), QStringLiteral("@S2@")));
    const TMyData* fams = man_->Data->FindChild(u"FAMS");
    // The last argument decides whether the walk leaves a FAMS line for the family it names. With
    // false only the FAMS line itself is searched, and @S2@ isn't there.
    EXPECT_TRUE(ContainsExactTagValueEx(fams, QStringLiteral("SOUR"), QStringLiteral("@S2@"), true));
    EXPECT_FALSE(ContainsExactTagValueEx(fams, QStringLiteral("SOUR"), QStringLiteral("@S2@"), false));
    EXPECT_FALSE(ContainsExactTagValue(nullptr, QStringLiteral("SOUR"), QStringLiteral("@S2@")));
}

TEST_F(NodeSearch, ContainsEqualNodeComparesContent)
{
    BarePerson other;
    BuildTree(other.Data, "1 MARR\n2 PLAC Bonn\n2 DATE\n1 OCCU Bauer\n1 OCCU Bäcker");
    // The match is not a strict line-by-line one. The family's MARR has two citations and a note
    // that the probe lacks, and the probe has an empty DATE that the family lacks, yet the two
    // count as equal because PLAC Bonn agrees.
    EXPECT_TRUE(ContainsEqualNode(man_->Data, other.Data->GetChild(0)));
    EXPECT_TRUE(ContainsEqualNode(man_->Data, other.Data->GetChild(1)));
    // Same tag but a different value: the man has OCCU Bauer, not Bäcker.
    EXPECT_FALSE(ContainsEqualNode(man_->Data, other.Data->GetChild(2)));
    EXPECT_FALSE(ContainsEqualNode(man_->Data, nullptr));
}

TEST_F(NodeSearch, DeleteTagValueRemovesEveryCitationOnce)
{
    // One call removes both citations of @S1@, the one under the birth and the one in the family's
    // marriage. The next lines check that @S2@ survives and that a second call, finding nothing
    // left, returns false.
    EXPECT_TRUE(DeleteTagValue(man_->Data, QStringLiteral("SOUR"), QStringLiteral("@S1@")));
    EXPECT_FALSE(ContainsExactTagValue(man_->Data, QStringLiteral("SOUR"), QStringLiteral("@S1@")));
    EXPECT_TRUE(ContainsExactTagValue(man_->Data, QStringLiteral("SOUR"), QStringLiteral("@S2@")));
    EXPECT_FALSE(DeleteTagValue(man_->Data, QStringLiteral("SOUR"), QStringLiteral("@S1@")));
    // INDI is the tag of the start record itself; the call reports that nothing was deleted.
    EXPECT_FALSE(DeleteTagValue(man_->Data, QStringLiteral("INDI"), QString()));
}

TEST_F(NodeSearch, CollectsLinkedRecordsAndPlaces)
{
    TStringList sources;
    // Duplicates are kept, one entry per citation. The family gives @S2@ and @S1@ in the order of
    // its lines, then the birth gives @S1@ again.
    CollectLinkedRecords(man_->Data, QStringLiteral("SOUR"), sources);
    // The FAMS line stands before the birth.
    EXPECT_EQ(sources.ToStringList(),
              QStringList({QStringLiteral("@S2@"), QStringLiteral("@S1@"), QStringLiteral("@S1@")}));
    // The object stored beside the id is the very record AllData holds, not a copy.
    EXPECT_EQ(sources.Objects(0), AllData->GetRecord(QStringLiteral("SOUR"), QStringLiteral("@S2@")));

    TStringList places;
    // Kiel comes from the CITY below RESI.ADDR, so address towns count as places along with PLAC
    // values.
    CollectPlaces(man_->Data, places);
    EXPECT_EQ(places.ToStringList(), QStringList({QStringLiteral("Bonn"), QStringLiteral("Ulm"), QStringLiteral("Kiel")}));
}

TEST_F(NodeSearch, TagTextsJoinNotesAndShortenCitations)
{
    // The text functions read these global options at each call, which is why the test can switch
    // them between checks and expect different output from the same lines.
    TOptions& o = Options();
    o.ListNotes = o.ListSources = o.ListShortenSources = true;
    o.ReplaceNewlines = false;
    BuildTree(woman_->Data, "1 NOTE erste\n1 NOTE zweite\n1 BIRT\n2 NOTE tief\n1 SOUR @S1@\n2 PAGE 3");
    // Only NOTE lines directly below the start line are joined. The note under BIRT is left out,
    // and so is the "Hochzeit" note of the family the woman belongs to.
    EXPECT_EQ(GetNotesText(woman_->Data), "erste\r\nzweite");
    EXPECT_EQ(woman_->GetNotesText(), "erste\r\nzweite");
    // A citation prints as the title of the linked source followed by its PAGE: @S1@ has the title
    // "Eins" and the page is 3.
    EXPECT_EQ(woman_->GetSourcesText(), "Eins, 3");
    o.ReplaceNewlines = true;
    // ReplaceNewlines changes the separator from a line break to "; ".
    EXPECT_EQ(CollectTagText(woman_->Data, QStringLiteral("NOTE")), "erste; zweite");
    EXPECT_EQ(CollectTagText(woman_->Data->FindChild(u"BIRT"), QStringLiteral("NOTE")), "tief");
    // PAGE has no NOTE below it and gives an empty text. The next check starts on a NOTE line
    // itself, which yields its own value.
    EXPECT_EQ(CollectTagText(woman_->Data->FindChild(u"SOUR")->FindChild(u"PAGE"), QStringLiteral("NOTE")), "");
    EXPECT_EQ(CollectTagText(woman_->Data->FindChild(u"BIRT")->FindChild(u"NOTE"), QStringLiteral("NOTE")), "tief");

    o.ListShortenSources = false;
    o.ReplaceNewlines = false;
    // With a single citation there is no repetition to shorten, so the text is the same as before.
    // Switching ListSources off then empties it altogether.
    EXPECT_EQ(woman_->GetSourcesText(), "Eins, 3");
    o.ListSources = false;
    EXPECT_EQ(woman_->GetSourcesText(), "");
}

TEST_F(NodeSearch, CommentLinesStayOutOfPrintedNotes)
{
    Options().ListNotes = true;
    // Only a line that starts with two slashes in its first column is a comment. The line with a
    // leading space and the one with a single slash must both stay.
    woman_->Data->AddChildByPath(u"NOTE", QStringLiteral("a\r\n//privat\r\n //bleibt\r\n/"));
    EXPECT_EQ(woman_->GetNotesWithoutComments(), "a\r\n //bleibt\r\n/");
    // Dropping the first line leaves no blank line in its place, and the break after "b" goes too.
    EXPECT_EQ(WithoutCommentLines(QStringLiteral("//x\r\nb\r\n")), "b");
}

TEST_F(NodeSearch, MarksReachTheFamilies)
{
    SetMark(man_->Data, 1);
    EXPECT_TRUE(family_->FindChild(u"MARR")->IsMarked());
    EXPECT_TRUE(man_->Data->FindChild(u"OCCU")->IsMarked());
    // Clearing takes the same route as marking, through FAMS into the family, so the tag walk
    // below starts with both records unmarked.
    SetMark(man_->Data, 0);
    // Marking by tag covers each SOUR line and what lies below it, such as PAGE, but not the BIRT
    // above. Unlike SetMark it stays out of the family.
    SetMarkByTag(man_->Data, u"SOUR", 1);
    EXPECT_TRUE(man_->Data->FindChild(u"BIRT")->FindChild(u"SOUR")->IsMarked());
    EXPECT_TRUE(man_->Data->FindChild(u"BIRT")->FindChild(u"SOUR")->FindChild(u"PAGE")->IsMarked());
    EXPECT_FALSE(man_->Data->FindChild(u"BIRT")->IsMarked());
    EXPECT_FALSE(family_->FindChild(u"MARR")->FindChild(u"SOUR")->IsMarked());
}

// What each mark walk reaches, record by record: a person's own families
// (one step, never a family named inside a family), a family named by a
// stray FAMS line of a family record, nothing beyond the record for the
// walk within one record; clearing reaches the same lines.
TEST_F(NodeSearch, MarkWalksReachTheirLinesAndNoMore)
{
    // The records form a chain: the man names family_, that names @F9@, and @F9@ names @F8@. Each
    // further record shows one step more than a walk may take.
    TMyData* second = AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F9@"));
    BuildTree(second, "1 MARR\n2 DATE 1900\n1 FAMS @F8@");
    TMyData* third = AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F8@"));
    BuildTree(third, "1 DIV\n2 DATE 1910");
    BuildTree(family_, "1 FAMS @F9@");
    // @F77@ names no record, which gives a link that leads nowhere. The _TODO branch has four
    // lines, hence the "4" expected for it below.
    BuildTree(man_->Data, "1 FAMS @F77@\n1 _TODO\n2 DESC a\n3 NOTE b\n4 CONT c");
    // "all", "none" or the number of marked lines.
    const auto state = [&](TMyData* record) {
        int all = 0;
        const int marked = CountMarkedLines(record, &all);
        // Full marking is tested first, so a record with no lines to count would read as "all".
        return marked == all ? std::string("all") : marked == 0 ? std::string("none") : std::to_string(marked);
    };
    TMyData* man = man_->Data;
    TMyData* fams = man->FindChild(u"FAMS");
    // FindChild gives the first FAMS line, the real one, so the dangling line has to be looked up
    // by its value.
    TMyData* lost = nullptr;
    for (int i = 0; i < man->ChildCount(); ++i)
        if (man->GetChild(i)->GetValue() == u"@F77@")
            lost = man->GetChild(i);
    ASSERT_TRUE(fams && lost && fams->GetValue() == family_->GetXrefId());
    // The four strings are the states expected after marking, one per record. For the FAMS line
    // the man shows "1", the line itself, while the whole family is marked.
    struct Case {
        const char* name;
        std::function<void(quint8)> walk;
        const char *man, *family, *second, *third;
    } cases[] = {
        {"a person", [&](quint8 m) { SetMark(man, m); }, "all", "all", "none", "none"},
        {"a FAMS line", [&](quint8 m) { SetMark(fams, m); }, "1", "all", "none", "none"},
        {"a FAMS line naming no family", [&](quint8 m) { SetMark(lost, m); }, "1", "none", "none", "none"},
        {"a family with a FAMS line", [&](quint8 m) { SetMark(family_, m); }, "none", "all", "all", "none"},
        {"a line with lines below", [&](quint8 m) { SetMark(man->FindChild(u"_TODO"), m); }, "4", "none", "none",
         "none"},
        {"a person within its record", [&](quint8 m) { SetMarkWithinRecord(man, m); }, "all", "none", "none",
         "none"},
        {"a family within its record", [&](quint8 m) { SetMarkWithinRecord(family_, m); }, "none", "all", "none",
         "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset uses the walk that stays within a record, so that it doesn't depend on the
        // link-following being tested.
        for (TMyData* record : {man, family_, second, third})
            SetMarkWithinRecord(record, 0);
        c.walk(1);
        EXPECT_EQ(state(man), c.man);
        EXPECT_EQ(state(family_), c.family);
        EXPECT_EQ(state(second), c.second);
        EXPECT_EQ(state(third), c.third);
        // The woman is a partner in the same family, but no walk goes on from the family to its
        // members.
        EXPECT_EQ(state(woman_->Data), "none");
        // Clearing from everything marked takes back exactly the same lines.
        for (TMyData* record : {man, family_, second, third})
            SetMarkWithinRecord(record, 1);
        c.walk(0);
        // Clearing from fully marked must give the opposite state. A partial count has no simple
        // opposite and gives "?"; that can arise only for the man, whose partial cases are skipped
        // below.
        const auto inverse = [](const char* s) {
            return std::string(s) == "all" ? std::string("none") : std::string(s) == "none" ? std::string("all") : std::string("?");
        };
        if (std::string(c.man) == "all" || std::string(c.man) == "none") {
            EXPECT_EQ(state(man), inverse(c.man));
        }
        EXPECT_EQ(state(family_), inverse(c.family));
        EXPECT_EQ(state(second), inverse(c.second));
        EXPECT_EQ(state(third), inverse(c.third));
    }
}

// Marking several tags in one walk marks what one walk per tag marks, also
// where lines of the tags lie below each other.
TEST_F(NodeSearch, MarksOfSeveralTagsAsOneTagAfterTheOther)
{
    TMyData* citation = man_->Data->FindChild(u"BIRT")->FindChild(u"SOUR");
    // Levels count from the citation, so level 1 is its direct child. Tags are nested on purpose,
    // such as a NOTE below PAGE and a PAGE below TEXT, where a combined walk could stop too early.
    BuildTree(citation, "1 NOTE a\n2 PAGE 8\n3 NOTE b\n1 DATA\n2 TEXT t\n3 PAGE 9\n1 _LINK u\n1 QUAY 3\n"
                        "2 NOTE c\n1 EVEN\n2 ROLE x");
    std::vector<TMyData*> lines;
    const std::function<void(TMyData*)> collect = [&](TMyData* n) {
        lines.push_back(n);
        for (int i = 0; i < n->ChildCount(); ++i)
            collect(n->GetChild(i));
    };
    collect(man_->Data);
    collect(family_);
    // One digit per line, in the order the lines were collected. Comparing the strings checks
    // which lines are marked, not merely how many.
    const auto marks = [&] {
        std::string s;
        for (const TMyData* n : lines)
            s += n->IsMarked() ? '1' : '0';
        return s;
    };
    const std::vector<std::vector<QStringView>> tagSets = {
        {u"PAGE", u"_LINK", u"NOTE"}, {u"NOTE", u"PAGE"}, {u"TEXT", u"DATA"}, {u"QUAY"}, {u"ROLE", u"XYZ"}, {}};
    // The DATA start matters for the set with TEXT and DATA, because there the start line itself
    // bears one of the tags.
    for (TMyData* start : {man_->Data, citation, citation->FindChild(u"DATA")}) {
        for (const auto& tags : tagSets) {
            SetMark(man_->Data, 0);
            for (QStringView tag : tags)
                SetMarkByTag(start, tag, 1);
            const std::string oneByOne = marks();
            SetMark(man_->Data, 0);
            // A braced list has a fixed length in the source, so each size of tag set needs a call
            // of its own.
            if (tags.size() == 3)
                SetMarkByTags(start, {tags[0], tags[1], tags[2]}, 1);
            else if (tags.size() == 2)
                SetMarkByTags(start, {tags[0], tags[1]}, 1);
            else if (tags.size() == 1)
                SetMarkByTags(start, {tags[0]}, 1);
            else
                SetMarkByTags(start, {}, 1);
            EXPECT_EQ(marks(), oneByOne) << start->GetTag().toStdString() << " " << tags.size();
            // Two empty results would also be equal. From the citation every set of two or more
            // tags has at least one hit, so the comparison must have marks to compare.
            if (start == citation && tags.size() > 1) {
                EXPECT_NE(oneByOne.find('1'), std::string::npos);
            }
        }
    }
}

// Threads that render beside each other mark with bits of their own: a
// family both clear and mark keeps each thread's marks apart.
TEST_F(NodeSearch, ThreadsWithABitOfTheirOwnKeepTheirMarksApart)
{
    TMyData* marr = family_->FindChild(u"MARR");
    SetMark(man_->Data, 0);
    // Joining at once means the work runs on another thread but never at the same time as its
    // caller, so the plain bools below need no lock.
    const auto onThread = [](const std::function<void()>& work) { std::thread(work).join(); };
    // Each flag starts with the opposite of what is expected, so a thread that stops early at an
    // ASSERT leaves a failing value behind.
    bool seenByOther = true, ownKept = false, mainSeen = true;
    std::thread first([&] {
        const TMarkBitScope bit;
        ASSERT_TRUE(bit.Private());
        SetMark(man_->Data, 1);
        {
            // A scope within keeps the thread's bit and gives it back to nobody.
            const TMarkBitScope inner;
            EXPECT_TRUE(inner.Private());
        }
        onThread([&] {
            const TMarkBitScope other;
            ASSERT_TRUE(other.Private());
            // The first thread has marked this line through the man's FAMS, but the other thread
            // reads its own bit and must see it unmarked. Its marking and clearing of the family
            // must then leave the first thread's mark alone.
            seenByOther = marr->IsMarked();
            SetMark(family_, 1);
            SetMark(family_, 0);
        });
        ownKept = marr->IsMarked();
    });
    first.join();
    // The main thread has no scope of its own here and must not see marks set under a private bit.
    mainSeen = marr->IsMarked();
    EXPECT_FALSE(seenByOther);
    EXPECT_TRUE(ownKept);
    EXPECT_FALSE(mainSeen);
    // Seven bits to give; a thread beyond them shares the first bit (and
    // takes the render lock).
    std::vector<std::unique_ptr<std::thread>> holders;
    std::atomic<int> privateBits{0}, holding{0};
    std::atomic<bool> release{false};
    for (int i = 0; i < 8; ++i)
        holders.push_back(std::make_unique<std::thread>([&] {
            const TMarkBitScope bit;
            privateBits += bit.Private() ? 1 : 0;
            // Counted only after the scope exists. The main thread waits for all eight, so every
            // scope is held at once; if one ended early, its bit could go to a later thread and
            // the total would exceed seven.
            ++holding;
            while (!release.load())
                std::this_thread::yield();
        }));
    while (holding.load() < 8)
        std::this_thread::yield();
    release = true;
    for (auto& t : holders)
        t->join();
    EXPECT_EQ(privateBits.load(), 7);
}

TEST_F(NodeSearch, PrivacyAndContactTests)
{
    // RESN counts as private for "privacy" and "confidential" in any case shown, but not for
    // "locked"; _PRIV decides independently of it. Contact-only needs at least one contact line
    // such as PHON, tolerates a citation beside it, and fails once an ADDR is present.
    struct Case {
        const char* lines;
        bool privateLine;
        bool contactOnly;
    } cases[] = {
        {"2 RESN PRIVACY", true, false},
        {"2 RESN confidential", true, false},
        {"2 RESN locked", false, false},
        {"2 _PRIV Y", true, false},
        {"2 RESN locked\n2 _PRIV y", true, false},
        {"2 PHON 1\n2 SOUR @S1@", false, true},
        {"2 ADDR x\n2 PHON 1", false, false},
        {"2 SOUR @S1@", false, false},
        {"2 EMAIL a@b\n2 FAX 2\n2 WWW w", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        BarePerson p;
        BuildTree(p.Data, QStringLiteral("1 RESI\n") + QString::fromUtf8(c.lines));
        EXPECT_EQ(IsPrivate(p.Data->GetChild(0)), c.privateLine);
        EXPECT_EQ(IsContactOnly(p.Data->GetChild(0)), c.contactOnly);
    }
}

TEST_F(NodeSearch, SetPrivateWritesResnAndDropsPriv)
{
    BarePerson p;
    BuildTree(p.Data, "1 BIRT\n2 RESN locked\n2 _PRIV y\n1 DEAT\n2 RESN privacy");
    TMyData* birth = p.Data->GetChild(0);
    TMyData* death = p.Data->GetChild(1);
    // Switching privacy off takes away the RESN and the _PRIV line together, leaving the birth
    // with no lines below it.
    EXPECT_TRUE(SetPrivate(birth, false));
    EXPECT_EQ(birth->ChildCount(), 0);
    // The result tells whether anything changed. The death is already private, so its "privacy"
    // stays and isn't rewritten to "confidential", the value a newly private line gets.
    EXPECT_FALSE(SetPrivate(death, true));
    EXPECT_EQ(death->GetValueByPath(u"RESN"), "privacy");
    EXPECT_TRUE(SetPrivate(birth, true));
    EXPECT_EQ(birth->GetValueByPath(u"RESN"), "confidential");
}

}  // namespace
}  // namespace wzk::test
