// Tag paths: which child each step takes and what is made.

#include "CoreFixture.h"

#include <functional>

namespace wzk::test {
namespace {

// The position of a node below the root, as TAG[n] steps (n counts the
// siblings with the same tag from 0); "root" for the root itself.
QString Where(const TMyData* root, const TMyData* node)
{
    // A null node becomes text, so an operation that returns nothing fails with a readable
    // difference instead of a crash.
    if (!node)
        return QStringLiteral("null");
    QStringList steps;
    for (const TMyData* n = node; n != root; n = n->GetParent()) {
        // The walk ran out of parents without meeting root, so the node hangs in another tree or
        // in none.
        if (!n->GetParent())
            return QStringLiteral("outside");
        // Counts the earlier siblings whose tag is exactly the same, letter case included. In "1
        // BIRT", "1 birt" the second line is therefore birt[0], not birt[1].
        int same = 0;
        const TMyData* parent = n->GetParent();
        for (int i = 0; i < parent->IndexOfChild(n); ++i)
            if (parent->ChildTag(i) == n->GetTag())
                ++same;
        // The walk goes upwards, so each step is put in front: FILE[0] first, then OBJE[1], gives
        // "OBJE[1].FILE[0]".
        steps.prepend(n->GetTag() + u'[' + QString::number(same) + u']');
    }
    return steps.isEmpty() ? QStringLiteral("root") : steps.join(u'.');
}

// Turns a bool into text so that it fits the result column, and two of them can be joined, as in
// "truefalse".
QString B(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

struct PathCase {
    const char* name;
    const char* tree;    // lines below the person root
    // Gets the root of a freshly built person and returns what the call gave as text, so that
    // values, bools and node positions all fit one table.
    std::function<QString(TMyData* root)> op;
    const char* result;
    const char* after;   // expected dump; nullptr: the tree is unchanged
};

class TagPaths : public CoreTest {};

TEST_F(TagPaths, PathsFindDeleteSetAndAddTheChildrenTheirStepsName)
{
    // The two births have different children, which shows which one a path took: BIRT.DATE is
    // found through the first and missed through the last.
    const char* twoBirths = "1 BIRT\n2 DATE 1900\n1 BIRT\n2 PLAC Rom";
    const char* twoNotes = "1 NOTE a\n1 NOTE b";
    const char* twoObje = "1 OBJE\n1 OBJE";
    // The value "a" stands at both ends. Deleting from the end leaves a, b; deleting from the
    // start would leave b, a.
    const char* threeNotes = "1 NOTE a\n1 NOTE b\n1 NOTE a";
    // Getting and setting by path take the first match and ignore letter case; adding and deleting
    // take the last and want the exact tag. ForcePath goes below the first match, but like adding
    // it makes the last step anew. CONT and CONC lengthen the value of the node reached when set
    // or added, and a "|" in a dump is the line break made by CONT.
    const PathCase cases[] = {
        {"get takes the first of two", twoBirths, [](TMyData* r) { return r->GetValueByPath(u"BIRT.DATE"); }, "1900", nullptr},
        {"get ignores letter case", twoBirths, [](TMyData* r) { return r->GetValueByPath(u"birt.date"); }, "1900", nullptr},
        {"get of a missing step", twoBirths, [](TMyData* r) { return r->GetValueByPath(u"DEAT.DATE"); }, "", nullptr},
        {"get of the empty path", "", [](TMyData* r) { r->SetValueRaw("own"); return r->GetValueByPath(u""); }, "own", nullptr},
        {"get treats CONT as a tag", "1 NOTE a\n2 CONT b", [](TMyData* r) { return r->GetValueByPath(u"NOTE.CONT"); }, "b", nullptr},
        {"delete looks only at the last of two", twoBirths, [](TMyData* r) { return B(r->DeleteByPath(u"BIRT.DATE")); }, "false", nullptr},
        {"delete counts letter case", twoBirths, [](TMyData* r) { return B(r->DeleteByPath(u"birt")); }, "false", nullptr},
        {"delete takes the last", twoBirths, [](TMyData* r) { return B(r->DeleteByPath(u"BIRT")); }, "true",
         "1 BIRT\n2 DATE 1900"},
        {"delete of the empty path", twoBirths, [](TMyData* r) { return B(r->DeleteByPath(u"")); }, "false", nullptr},
        {"set empty value makes nothing", "", [](TMyData* r) { return B(r->SetValueByPath(u"BIRT.DATE", "")); }, "false", nullptr},
        {"set empty value on an existing date", "1 BIRT\n2 DATE 1900", [](TMyData* r) { return B(r->SetValueByPath(u"BIRT.DATE", "")); },
         "true", "1 BIRT\n2 DATE"},
        {"set the same value again", "1 BIRT\n2 DATE 1900", [](TMyData* r) { return B(r->SetValueByPath(u"BIRT.DATE", "1900")); },
         "false", nullptr},
        {"set makes the missing steps", "", [](TMyData* r) { return B(r->SetValueByPath(u"BIRT.DATE", "1900")); }, "true",
         "1 BIRT\n2 DATE 1900"},
        {"set takes the first by list lookup", twoBirths, [](TMyData* r) { return B(r->SetValueByPath(u"birt.PLAC", "Ulm")); }, "true",
         "1 BIRT\n2 DATE 1900\n2 PLAC Ulm\n1 BIRT\n2 PLAC Rom"},
        {"set CONT continues the first NOTE", twoNotes, [](TMyData* r) { return B(r->SetValueByPath(u"NOTE.CONT", "x")); }, "true",
         "1 NOTE a|x\n1 NOTE b"},
        {"set CONC appends without a break", twoNotes, [](TMyData* r) { return B(r->SetValueByPath(u"NOTE.CONC", "x")); }, "true",
         "1 NOTE ax\n1 NOTE b"},
        {"set empty CONT still breaks the line", twoNotes, [](TMyData* r) { return B(r->SetValueByPath(u"NOTE.CONT", "")); }, "true",
         "1 NOTE a|\n1 NOTE b"},
        {"add CONT continues the last NOTE", twoNotes, [](TMyData* r) { return Where(r, r->AddChildByPath(u"NOTE.CONT", "x")); },
         "NOTE[1]", "1 NOTE a\n1 NOTE b|x"},
        {"add CONT makes a missing NOTE", "", [](TMyData* r) { return Where(r, r->AddChildByPath(u"NOTE.CONT", "x")); }, "NOTE[0]",
         "1 NOTE |x"},
        {"add goes below the last OBJE", twoObje, [](TMyData* r) { return Where(r, r->AddChildByPath(u"OBJE.FILE", "f")); },
         "OBJE[1].FILE[0]", "1 OBJE\n1 OBJE\n2 FILE f"},
        {"add always makes the last step", "1 NAME A", [](TMyData* r) { return Where(r, r->AddChildByPath(u"NAME", "B")); }, "NAME[1]",
         "1 NAME A\n1 NAME B"},
        {"add matches intermediate steps exactly", "1 BIRT", [](TMyData* r) { return Where(r, r->AddChildByPath(u"birt.DATE", "1")); },
         "birt[0].DATE[0]", "1 BIRT\n1 birt\n2 DATE 1"},
        {"add with an empty value still makes", "", [](TMyData* r) { return Where(r, r->AddChildByPath(u"BIRT", "")); }, "BIRT[0]",
         "1 BIRT"},
        {"add with a trailing dot makes the step", "1 BIRT", [](TMyData* r) { return Where(r, r->AddChildByPath(u"BIRT.", "")); },
         "BIRT[1]", "1 BIRT\n1 BIRT"},
        {"add of the empty path stores the value", "", [](TMyData* r) {
             // C++ does not fix which side of + is evaluated first. Written as one expression,
             // GetValue might run before the value is stored and the result would be "root"
             // instead of "rootv".
             const TMyData* added = r->AddChildByPath(u"", "v");  // before the value is read
             return Where(r, added) + r->GetValue();
         }, "rootv", nullptr},
        {"force goes below the first OBJE", twoObje, [](TMyData* r) { return Where(r, r->ForcePath(u"OBJE.FILE")); }, "OBJE[0].FILE[0]",
         "1 OBJE\n2 FILE\n1 OBJE"},
        {"force of one step twice", "", [](TMyData* r) { r->ForcePath(u"EVEN"); return Where(r, r->ForcePath(u"EVEN")); }, "EVEN[1]",
         "1 EVEN\n1 EVEN"},
        {"force CONC is the node itself", "", [](TMyData* r) { return Where(r, r->ForcePath(u"CONC")); }, "root", nullptr},
        {"force CONT is the node reached", "1 NOTE", [](TMyData* r) { return Where(r, r->ForcePath(u"NOTE.CONT")); }, "NOTE[0]", nullptr},
        {"delete by value takes the first of three", "1 NOTE a\n1 NOTE b\n1 NOTE c",
         [](TMyData* r) { return B(r->DeleteByPathAndValue(u"NOTE", u"a")); }, "true", "1 NOTE b\n1 NOTE c"},
        {"delete by value searches from the end", threeNotes, [](TMyData* r) { return B(r->DeleteByPathAndValue(u"NOTE", u"a")); },
         "true", "1 NOTE a\n1 NOTE b"},
        {"delete by value with no match", threeNotes, [](TMyData* r) { return B(r->DeleteByPathAndValue(u"NOTE", u"A")); }, "false",
         nullptr},
        {"delete by value through the last parent", "1 BIRT\n2 NOTE a\n1 BIRT\n2 NOTE b",
         [](TMyData* r) { return B(r->DeleteByPathAndValue(u"BIRT.NOTE", u"a")); }, "false", nullptr},
        {"has child by list lookup", twoBirths, [](TMyData* r) { return B(r->HasChild(u"birt")) + B(r->HasChild(u"DATE")); },
         "truefalse", nullptr},
        {"has descendant deep down", "1 BIRT\n2 SOUR x\n3 PAGE 4",
         [](TMyData* r) { return B(r->HasDescendant(u"page")) + B(r->HasDescendant(u"QUAY")); }, "truefalse", nullptr},
        {"numbered path makes missing occurrences", "1 EVEN",
         [](TMyData* r) { return B(r->SetValueByNumberedPath(u"EVEN.3.DATE", "1900")); }, "true", "1 EVEN\n1 EVEN\n1 EVEN\n2 DATE 1900"},
        {"numbered path without a number uses the first", "1 EVEN\n1 EVEN",
         [](TMyData* r) { return B(r->SetValueByNumberedPath(u"EVEN.DATE", "1")); }, "true", "1 EVEN\n2 DATE 1\n1 EVEN"},
        {"numbered path ending on a number", "1 OCCU a\n1 OCCU b",
         [](TMyData* r) { return B(r->SetValueByNumberedPath(u"OCCU.2", "c")); }, "true", "1 OCCU a\n1 OCCU c"},
        {"numbered path counts letter case", "1 EVEN", [](TMyData* r) { return B(r->SetValueByNumberedPath(u"even", "x")); }, "true",
         "1 EVEN\n1 even x"},
        {"numbered path with the same value", "1 EVEN x", [](TMyData* r) { return B(r->SetValueByNumberedPath(u"EVEN.1", "x")); },
         "false", nullptr},
        {"numbered delete", "1 EVEN a\n1 EVEN b\n2 DATE 1", [](TMyData* r) { return B(r->DeleteByNumberedPath(u"EVEN.2.DATE")); },
         "true", "1 EVEN a\n1 EVEN b"},
        {"numbered delete of a missing line", "1 EVEN a", [](TMyData* r) { return B(r->DeleteByNumberedPath(u"EVEN.2")); }, "false",
         nullptr},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A person of its own for each case, so no case depends on the order of the table.
        BarePerson person;
        BuildTree(person.Data, QString::fromUtf8(c.tree));
        // Taken after the build and before the operation, as the expected dump of cases whose
        // "after" is null. The dump starts below the root, so a value stored in the root itself
        // does not count as a change.
        const QString before = DumpTree(person.Data);
        EXPECT_EQ(c.op(person.Data), QString::fromUtf8(c.result));
        EXPECT_EQ(DumpTree(person.Data), c.after ? QString::fromUtf8(c.after) : before);
    }
}

TEST_F(TagPaths, NumberedPathsThatWouldNeverEndAreRefused)
{
    // Refused are an occurrence of zero or less, an empty step at either end or in the middle, an
    // occurrence above 1000, and CONT or CONC as a step.
    const char* refused[] = {"EVEN.0.DATE", "EVEN.-1", "EVEN..DATE", "EVEN.", ".EVEN", "EVEN.2.", "EVEN.1001.DATE",
                             "EVEN.99999999.DATE", "NOTE.CONT", "CONC"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        BarePerson person;
        BuildTree(person.Data, "1 EVEN a");
        EXPECT_FALSE(person.Data->SetValueByNumberedPath(QString::fromUtf8(path), "x"));
        // The refusal must come before anything is made. With "EVEN.1001.DATE", for instance, no
        // EVEN lines may be left behind.
        EXPECT_EQ(DumpTree(person.Data), "1 EVEN a");
        // Finding is no making: one dot at the end names the line before it.
        EXPECT_EQ(person.Data->FindByNumberedPath(QString::fromUtf8(path)),
                  qstrcmp(path, "EVEN.") == 0 ? person.Data->GetChild(0) : nullptr);
    }
    // Two births are needed to see a dot after a number work: "BIRT.2." finds the second one. In
    // the loop above, "EVEN.2." finds nothing just because there is a single EVEN.
    BarePerson births;
    BuildTree(births.Data, "1 BIRT\n2 DATE 1900\n1 BIRT\n2 DATE 1901");
    EXPECT_EQ(births.Data->FindByNumberedPath(u"BIRT."), births.Data->GetChild(0));
    EXPECT_EQ(births.Data->FindByNumberedPath(u"BIRT.2."), births.Data->GetChild(1));
    EXPECT_EQ(births.Data->FindByNumberedPath(u""), births.Data);
    // The highest accepted occurrence still works.
    BarePerson person;
    // On an empty person this makes 1000 EVEN lines and puts the value in the last, index 999. If
    // MaxPathOccurrence changes, this path, the index below and "EVEN.1001.DATE" in the refused
    // list must change with it.
    EXPECT_TRUE(person.Data->SetValueByNumberedPath(u"EVEN.1000", "x"));
    EXPECT_EQ(person.Data->ChildCount(), TMyData::MaxPathOccurrence);
    EXPECT_EQ(person.Data->GetChild(999)->GetValue(), "x");
}

TEST_F(TagPaths, MadeNodesGetParentLevelAndValueKind)
{
    struct Kind {
        const char* tag;
        int kind;
    };
    // The kinds are written as numbers, so renumbering the constants fails here. The exact tag
    // decides: "SEX" gives 9, but "Sex" gives 3 like BIRT.
    const Kind kinds[] = {{"SEX", 9}, {"Sex", 3}, {"FILE", 4}, {"SURN", 5}, {"PLAC", 6}, {"RELI", 7}, {"OCCU", 8}, {"QUAY", 10},
                          {"WWW", 11}, {"URL", 11}, {"EMAIL", 12}, {"ASSO", 13}, {"_WTN", 13}, {"HUSB", 13}, {"WIFE", 13},
                          {"CHIL", 13}, {"SOUR", 15}, {"NOTE", 15}, {"REPO", 15}, {"OBJE", 16}, {"BIRT", 3}};
    BarePerson person;
    // EVEN is at level 1 below the root, which is why the nodes made under it are expected at
    // level 2.
    TMyData* event = person.Data->ForcePath(u"EVEN");
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.tag);
        // The value is "v" for every tag, so the kind can only come from the tag, also for link
        // tags whose value is no record id.
        TMyData* node = event->AddChildByPath(QString::fromUtf8(k.tag), "v");
        EXPECT_EQ(node->ValueKind, k.kind);
        EXPECT_EQ(node->Level, 2);
        EXPECT_EQ(node->GetParent(), event);
        // The event keeps all nodes made so far, and a new one must be the last child, with the
        // same tag when asked by index.
        EXPECT_EQ(event->ChildTag(event->ChildCount() - 1), node->GetTag());
    }
    // Every BIRT shares one tag text.
    TMyData* a = person.Data->AddChildByPath(u"BIRT", "");
    // The tag is joined from two pieces at run time so that it arrives in a buffer of its own.
    // isSharedWith compares buffers and not letters, so it is true only if the tree swaps the
    // given text for the one it already holds.
    TMyData* b = person.Data->ForcePath(QString(QStringLiteral("BI") + QStringLiteral("RT")));
    EXPECT_TRUE(a->GetTag().isSharedWith(b->GetTag()));
}

TEST_F(TagPaths, PathsFollowRecordLinks)
{
    TMyData* source = AllData->NewRecord("SOUR", "@S1@");
    source->AddChildByPath(u"TITL", "Kirchenbuch");
    TMyData* note = AllData->NewRecord("NOTE", "@N1@");
    // Without a stop for this case, the HasPathThroughLinks call at the end of the test would
    // follow @N1@ to itself forever.
    note->SetValueRaw("@N1@");  // a note that names itself ends the walk
    TMyData* family = AllData->NewRecord("FAM", "@F1@");
    family->AddChildByPath(u"MARR.DATE", "1920");

    BarePerson person;
    TMyData* cite = person.Data->AddChildByPath(u"SOUR", "@S1@");
    // The id is in small letters while the record is @F1@, so finding FAMS.MARR.DATE also shows
    // that record ids are looked up without regard to letter case.
    person.Data->AddChildByPath(u"FAMS", "@f1@");
    // The target exists and has a MARR line. A false for HUSB.MARR therefore means the link was
    // not followed, not that it led nowhere.
    person.Data->AddChildByPath(u"HUSB", "@F1@");  // person links are not followed

    EXPECT_TRUE(person.Data->HasPath(u"SOUR.TITL"));
    // HasPath follows links at the steps it takes, but not the link in the node it starts from.
    // From the person, SOUR is a step and its record is searched; from the citation itself only
    // HasPathThroughLinks gets there.
    EXPECT_FALSE(cite->HasPath(u"TITL"));
    EXPECT_TRUE(cite->HasPathThroughLinks(u"TITL"));
    EXPECT_TRUE(person.Data->HasPath(u"FAMS.MARR.DATE"));
    EXPECT_FALSE(person.Data->HasPath(u"HUSB.MARR"));
    EXPECT_FALSE(person.Data->HasPath(u"SOUR.PAGE"));
    EXPECT_TRUE(person.Data->HasPath(u""));
    // CONT names no child but the node reached, so it is found although no such line exists.
    EXPECT_TRUE(person.Data->HasPath(u"CONT"));
    EXPECT_FALSE(note->HasPathThroughLinks(u"TEXT"));
}

// About fifteen GEDCOM lines given to AddChildByPath as a reader gives them:
// the path of the line's tag and the tags of the lines above it.
TEST_F(TagPaths, ReadingGedcomLinesBuildsTheTree)
{
    // The space at the end of "Erste Zeile, " matters: CONC joins without a separator, so the
    // words would run together without it.
    const char* gedcom =
        "1 NAME Anna /Muster/\n"
        "2 GIVN Anna\n"
        "2 SURN Muster\n"
        "1 SEX F\n"
        "1 BIRT\n"
        "2 DATE 1 JAN 1900\n"
        "2 PLAC Berlin\n"
        "1 NOTE Erste Zeile, \n"
        "2 CONC fortgesetzt\n"
        "2 CONT zweite Zeile\n"
        "2 CONT\n"
        "1 RESI\n"
        "2 ADDR Hauptstr. 1\n"
        "3 CONT Ulm\n"
        "1 RESI\n"
        "2 DATE 1920\n"
        "1 OCCU Bäcker\n"
        "1 OCCU Müller\n"
        "2 DATE 1930\n"
        "2 NOTE a\n"
        "3 CONC b\n";
    BarePerson person;
    QStringList tags;
    for (const QString& line : QString::fromUtf8(gedcom).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ');
        const int level = parts[0].toInt();
        // Cuts the list back to the lines above this one. After "2 DATE" the tags are BIRT, DATE;
        // "2 PLAC" cuts to BIRT and then gives BIRT.PLAC. This needs levels that rise by one at
        // most, since a bigger jump would fill the gap with empty tags.
        tags.resize(level - 1);
        tags << parts[1];
        // Everything from the third field on, inner and trailing spaces included. A line without a
        // value, such as "1 BIRT" or the bare "2 CONT", gives an empty text.
        const QString value = line.section(u' ', 2);
        // Works line by line because adding goes below the last match: "2 DATE 1920" lands in the
        // second RESI, the one just read.
        person.Data->AddChildByPath(tags.join(u'.'), value);
    }
    // The CONC and CONT lines are no nodes of their own but part of the value above. The bare CONT
    // leaves the "|" at the end of the first NOTE, and "3 CONC b" turns the NOTE under OCCU into
    // "ab".
    const char* expected =
        "1 NAME Anna /Muster/\n"
        "2 GIVN Anna\n"
        "2 SURN Muster\n"
        "1 SEX F\n"
        "1 BIRT\n"
        "2 DATE 1 JAN 1900\n"
        "2 PLAC Berlin\n"
        "1 NOTE Erste Zeile, fortgesetzt|zweite Zeile|\n"
        "1 RESI\n"
        "2 ADDR Hauptstr. 1|Ulm\n"
        "1 RESI\n"
        "2 DATE 1920\n"
        "1 OCCU Bäcker\n"
        "1 OCCU Müller\n"
        "2 DATE 1930\n"
        "2 NOTE ab";
    EXPECT_EQ(DumpTree(person.Data), QString::fromUtf8(expected));
    EXPECT_EQ(person.Data->GetValueByPath(u"NAME.SURN"), "Muster");
    EXPECT_EQ(person.Data->FindChild(u"SEX")->ValueKind, vkSex);
    // This NOTE holds plain text and no record id, yet has the link kind, so code that meets
    // vkRecordLink must still look at the value.
    EXPECT_EQ(person.Data->FindChild(u"NOTE")->ValueKind, vkRecordLink);
}

}  // namespace
}  // namespace wzk::test
