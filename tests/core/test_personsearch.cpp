// The person-level tests of the word search: the word test over a person
// and its relatives' names, the place of the hit, and the identifier test.

#include "KinshipTestSupport.h"

#include "core/PersonMaintenance.h"
#include "core/PersonSearch.h"

#include <vector>

namespace wzk::test {
namespace {

// A plain stand-in for the word search: a text matches when it contains one
// of the search words (letter case ignored); a tree when one of its values
// does.
bool TextHasWord(const QString& text, bool)
{
    // One word is enough whatever the second argument says, as it is ignored here. An empty text
    // or an empty word list gives no match.
    for (int i = 0; i < AllData->SearchWords.Count(); ++i)
        if (!text.isEmpty() && text.contains(AllData->SearchWords.Get(i), Qt::CaseInsensitive))
            return true;
    return false;
}

// Returns the first node below the given one, in the order of the lines, whose value holds a
// search word. The start node is not tested itself, so a word in its own value is no hit.
TMyData* FirstHitIn(TMyData* node, bool all)
{
    std::vector<TMyData*> stack{node};
    while (!stack.empty()) {
        TMyData* n = stack.back();
        stack.pop_back();
        if (n != node && TextHasWord(n->GetValue(), all))
            return n;
        // Pushed in reverse so that the first child is taken next: with children A and B, A and
        // its sub-lines are tested before B.
        for (int i = n->ChildCount() - 1; i >= 0; --i)
            stack.push_back(n->GetChild(i));
    }
    return nullptr;
}

// Leaves the option changed behind it, so that the caller has to put it back; the check after each
// case relies on this.
TMyData* FirstHit(TMyData* node, bool all)
{
    Options().MinOneTerm = !Options().MinOneTerm;  // the real search may change it on its way
    return FirstHitIn(node, all);
}

// Goes straight to the plain search and so leaves MinOneTerm alone.
bool TreeHasWord(TMyData* node, bool all) { return FirstHitIn(node, all) != nullptr; }

class PersonSearch : public FamilyTest {
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        WordSearchHooks = TWordSearchHooks{};
        WordSearchHooks.MatchesSearchWords = TextHasWord;
        WordSearchHooks.MatchesSearch = TreeHasWord;
        WordSearchHooks.FindSearchHit = FirstHit;
    }
    void TearDown() override
    {
        WordSearchHooks = TWordSearchHooks{};
        FamilyTest::TearDown();
    }
    // Replaces the words of the case before; without the clearing they would add up and match too
    // much.
    static void Words(const QStringList& words)
    {
        AllData->SearchWords.Clear();
        for (const QString& w : words)
            AllData->SearchWords.Add(w);
    }
};

TEST_F(PersonSearch, WordTestAndPlaceOfTheHit)
{
    TPerson* h = Make("Hans", 1, "Huber");
    TPerson* w = Make("Wilma", 2, "Wolf");
    TPerson* k = Make("Kurt", 1, "Huber");
    TPerson* s = Make("Sepp", 1, "Huber");
    TPerson* f = Make("Franz", 1, "Huber");
    // H and S are siblings through their father F; below, H and W are the parents of K. Each
    // relative can thus be reached through just one of the options.
    Family(f, nullptr, {h, s});
    TMyData* own = Family(h, w, {k});
    h->SetBirthPlace("Graz");
    struct Case {
        const char* word;
        bool spouses, children, siblings, all;
        // The node expected as the place of the hit; null stands for no match in both functions.
        TMyData* hit;
    };
    // A hit in the person's own lines is reported as that line. One in a relative's name is
    // reported as the way to the relative: the family record for spouse and child, the FAMC line
    // for a sibling.
    const Case cases[] = {
        {"Graz", false, false, false, false, h->GetFact(u"BIRT", 0)->FindChild(u"PLAC")},
        {"Wilma", false, false, false, false, nullptr},  // only through the options
        {"Wilma", true, false, false, false, own},
        {"Kurt", false, true, false, false, own},
        {"Sepp", false, false, true, false, h->GetFact(u"FAMC", 0)},
        {"Sepp", false, false, false, true, h->GetFact(u"FAMC", 0)},
        {"Nobody", true, true, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + (c.all ? " all" : ""));
        Words({c.word});
        // The options outlast a case, so each one is set anew.
        Options().SearchSpouses = c.spouses;
        Options().SearchChildren = c.children;
        Options().SearchSiblings = c.siblings;
        Options().MinOneTerm = true;
        // The yes-or-no test must agree with the search for the place.
        EXPECT_EQ(MatchesSearch(h, c.all), c.hit != nullptr);
        EXPECT_EQ(FindSearchHit(h, c.all), c.hit);
        // FirstHit flips the option, so it is true here only if the caller restored it.
        EXPECT_TRUE(Options().MinOneTerm);
    }
    EXPECT_FALSE(MatchesSearch(nullptr, true));
    EXPECT_EQ(FindSearchHit(nullptr, true), nullptr);

    // Without a word search installed nothing matches.
    WordSearchHooks = TWordSearchHooks{};
    Words({"Graz"});
    // This word matched in the first case, so only the missing hook makes the difference.
    EXPECT_FALSE(MatchesSearch(h, true));
}

TEST_F(PersonSearch, IdentifierTest)
{
    TPerson* p = Make("Anna", 2, "Müller");
    p->SetValueByPath("RIN", "ZQ:17");
    p->AddChildByPath(u"REFN", QStringLiteral("B-77"));
    p->AddChildByPath(u"REFN", QStringLiteral("A-1203"));
    TPerson* bare = Make("Bert", 1, "Berg");
    bare->SetValueByPath("RIN", "ZQ:5");
    // The RIN was set before this, so the new id does not replace it.
    ChangeXrefId(p, QStringLiteral("@I412@"));
    struct Case {
        // In these cases 0 compares the name, 1 the RIN, 2 the REFN lines and 3 the xref id; 5
        // selects nothing.
        int which;  // NoAfterName2
        // Drops the part of the RIN up to the colon before comparing: ZQ:17 becomes 17, so the
        // full form no longer matches.
        bool shorten;
        // The comparison: 0 finds the word anywhere, 1 at the start, 2 as the whole text and 3 at
        // the end. Any other value matches nothing.
        int mode;  // KzOptions
        bool caseSensitive;
        const char* word;
        TPerson* person;
        bool matches;
    };
    // Each REFN line is tried both as written and by its digits: "A-12" begins A-1203, and "12"
    // begins its digits 1203. "B-12" fails because no single line begins that way. The xref id is
    // compared without its at signs, so "@" is not found.
    const Case cases[] = {
        {2, false, 0, false, "A", bare, false},  // no REFN line: no pass at all
        {1, true, 2, false, "17", p, true},
        {1, true, 2, false, "ZQ:17", p, false},
        {1, false, 2, false, "zq:17", p, true},
        {1, false, 2, true, "zq:17", p, false},
        {2, false, 1, false, "12", p, true},  // digits 1203 begin with 12
        {2, false, 1, false, "77", p, true},  // the first REFN line
        {2, false, 3, false, "03", p, true},
        {2, false, 1, false, "A-12", p, true},
        {2, false, 1, false, "B-12", p, false},
        {0, false, 0, false, "üll", p, true},
        {0, false, 0, false, "ÜLL", p, true},
        {0, false, 0, true, "ÜLL", p, false},
        {3, false, 3, false, "412", p, true},
        {3, false, 0, false, "@", p, false},
        {0, false, 4, false, "Müller", p, false},  // an unknown comparison
        {5, false, 0, false, "Müller", p, false},  // no identifier
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " mode " + std::to_string(c.mode) + " which " + std::to_string(c.which));
        // The first word matches nothing here, so a hit shows that the later words are tried too
        // and that one is enough.
        Words({QStringLiteral("zzz"), QString::fromUtf8(c.word)});
        Options().NoAfterName2 = c.which;
        Options().ShortenRINs = c.shorten;
        Options().KzOptions = c.mode;
        Options().UpperLowerCase = c.caseSensitive;
        EXPECT_EQ(MatchesIdentifierSearch(c.person), c.matches);
    }
}

}  // namespace
}  // namespace wzk::test
