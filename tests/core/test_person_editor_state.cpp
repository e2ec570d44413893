// The person editor's model: storing the fact tabs, the value texts of the
// fact list, the list buttons, and showing and storing a person without
// typing leaving the records as they were.

#include "GedcomRoundTrip.h"
#include "PersonFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "base/Clock.h"
#include "core/CoreGlobals.h"
#include "core/FactEdits.h"
#include "core/PersonEditorState.h"
#include "dates/DateKeywords.h"
#include "fileio/DataDump.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "fileio/NativeReader.h"
#include "fileio/NativeWriter.h"
#include "services/UiService.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Drives the person editor's model as its window would, with prepared field contents and scripted
// answers in place of a user. StoreFactInput takes the tabs of one fact and either writes them
// into the record or refuses and names the field to return to. TPersonEditorState wraps this for a
// whole person: BeginShow prepares the record, StorePerson checks, tidies and stamps it, and
// EndShow finishes the showing. The tests compare the resulting GEDCOM lines and the keys of the
// messages shown, and several also send the data through a file and back.
TEditField Typed(const QString& text) { return TEditField{text, true, true}; }

// Gives each test an empty message log and a fixed date, so that message keys and CHAN stamps can
// be compared literally.
class PersonEditorStateTest : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        TestUi().Reset();
        // Change stamps in these tests read 14 DEC 2026 because of this moment; it has to be set
        // before anything is stored.
        SetFixedNow(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0)));
        Options().RufnameInVornamen = true;
        ForgetDatesTold();
    }
    void TearDown() override
    {
        // The clock is shared by the whole process, so it is released before the base class takes
        // down the data.
        ClearFixedNow();
        PersonTest::TearDown();
    }

    static QStringList Dump() { return DumpWithoutHeader(); }
    void ExpectRoundTrip() { ExpectGedcomRoundTrip(&LinkProblems); }
};

// Each row: what the tabs hold for a fact, the answers given, and the lines
// of the fact (or the family) afterwards.
TEST_F(PersonEditorStateTest, StoringTheFactTabsWritesTheRecordOrRefuses)
{
    struct Case {
        const char* name;
        // May hold a value after a blank, as in "ASSO @I9@"; the loop splits the two.
        const char* tag;
        std::function<void(TFactInput&)> fill;
        // Replies for the questions a row raises, in order; a row without questions leaves the
        // list empty.
        QList<int> answers;
        bool ok;
        // The field the user is sent back to after a refusal, None when the store went through.
        TFactField focus;
        const char* message;  // key of the message shown, empty for none
        const char* lines;    // the fact's lines after the store
    };
    // A refused row expects the fact as it was before the store, so nothing may be written until
    // the checks have passed.
    const Case cases[] = {
        {"fact value without type", "FACT", [](TFactInput& in) {
             // A value on a FACT needs a type that says what it measures. The refusal leaves the
             // line bare: "tall" is not stored.
             in.dataTab = true;
             in.value = Typed(QStringLiteral("tall"));
             in.type = TEditField{QString(), true, false};
         }, {}, false, TFactField::Type, "FieldMustBeFilled", "1 FACT"},
        {"fact without value or type passes", "FACT", [](TFactInput& in) {
             // With neither value nor type there is nothing to explain, so the same empty type
             // passes.
             in.dataTab = true;
             in.value = TEditField{QString(), true, false};
             in.type = TEditField{QString(), true, false};
         }, {}, true, TFactField::None, "", "1 FACT"},
        {"date in points", "BIRT", [](TFactInput& in) {
             // Day and month are padded to two digits on the way in, so 1.2.1900 is held as
             // 01.02.1900.
             in.dataTab = true;
             in.date = Typed(QStringLiteral("1.2.1900"));
         }, {}, true, TFactField::None, "", "1 BIRT\n2 DATE 01.02.1900"},
        {"date about", "BIRT", [](TFactInput& in) {
             in.dataTab = true;
             in.date = Typed(QStringLiteral("abt 1900"));
         }, {}, true, TFactField::None, "", "1 BIRT\n2 DATE abt. 1900"},
        {"date range", "RESI", [](TFactInput& in) {
             // Two years joined by a hyphen become a period with from and to.
             in.dataTab = true;
             in.date = Typed(QStringLiteral("1900-1910"));
         }, {}, true, TFactField::None, "", "1 RESI\n2 DATE from 1900 to 1910"},
        {"date before", "DEAT", [](TFactInput& in) {
             in.dataTab = true;
             in.date = Typed(QStringLiteral("bef. 3.4.1850"));
         }, {}, true, TFactField::None, "", "1 DEAT\n2 DATE bef. 03.04.1850"},
        {"a text that is no date is kept, the user told", "BIRT", [](TFactInput& in) {
             // Unreadable text is trimmed and stored as it stands, with a message and without a
             // refusal. DATE comes before PLAC although the place is filled in first here.
             in.dataTab = true;
             in.place = Typed(QStringLiteral("Lindenau"));
             in.date = Typed(QStringLiteral(" 31.2.19x0 maybe "));
         }, {}, true, TFactField::None, "DateKeptAsText", "1 BIRT\n2 DATE 31.2.19x0 maybe\n2 PLAC Lindenau"},
        {"place and unknown date", "BIRT", [](TFactInput& in) {
             // The tick is stored as the value Y on the fact line, which records that the event
             // took place without a date or place.
             in.dataTab = true;
             in.noKnownDataVisible = true;
             in.noKnownData = true;
         }, {}, true, TFactField::None, "", "1 BIRT Y"},
        {"association without relation kept", "ASSO @I9@", [](TFactInput& in) {
             // The question offers deletion or going back. No goes back to the relation field and
             // keeps the line.
             in.assoTab = true;
             in.relationPersonId = QStringLiteral("@I9@");
         }, {IDNO}, false, TFactField::Relation, "FieldMustBeFilledDelCancel", "1 ASSO @I9@"},
        {"association without relation deleted", "ASSO @I9@", [](TFactInput& in) {
             // Yes deletes the association and counts as a successful store, so ok is true
             // although nothing was written.
             in.assoTab = true;
             in.relationPersonId = QStringLiteral("@I9@");
         }, {IDYES}, true, TFactField::None, "FieldMustBeFilledDelCancel", ""},
        {"relation without person", "ASSO", [](TFactInput& in) {
             // The opposite gap, a relation without a person, brings a message but no choice, so
             // no answer is prepared.
             in.assoTab = true;
             in.relation = Typed(QStringLiteral("Godfather"));
         }, {}, false, TFactField::Relation, "NoPersonEntered", "1 ASSO"},
        {"call name not a given name, refused", "NAME", [](TFactInput& in) {
             // The comparison respects case: "Jörg" does not occur in "hans jörg", so the user is
             // asked, and No returns to the call name.
             in.nameTab = true;
             in.givenNames = Typed(QStringLiteral("hans jörg"));
             in.callName = Typed(QStringLiteral("Jörg"));
         }, {IDNO}, false, TFactField::CallName, "RufnameMustPartOfGivenNames", "1 NAME"},
        {"call name not a given name, accepted", "NAME", [](TFactInput& in) {
             // After Yes both names are stored as typed, with no correction of case.
             in.nameTab = true;
             in.givenNames = Typed(QStringLiteral("hans jörg"));
             in.callName = Typed(QStringLiteral("Jörg"));
         }, {IDYES}, true, TFactField::None, "RufnameMustPartOfGivenNames",
         "1 NAME\n2 GIVN hans jörg\n2 _RUFNAME Jörg"},
        {"call name inside a given name", "NAME", [](TFactInput& in) {
             // Part of a name is enough: "jörg" occurs inside "Hansjörg", so no question is asked.
             in.nameTab = true;
             in.givenNames = Typed(QStringLiteral("Hansjörg"));
             in.callName = Typed(QStringLiteral("jörg"));
         }, {}, true, TFactField::None, "", "1 NAME\n2 GIVN Hansjörg\n2 _RUFNAME jörg"},
        {"address and contact of a residence", "RESI", [](TFactInput& in) {
             // Street, city and postcode form the ADDR branch, while phone and website become its
             // neighbours directly below the residence.
             in.addressTab = in.otherAddress = in.contactTab = true;
             in.street = Typed(QStringLiteral("Mühlweg 3"));
             in.city = Typed(QStringLiteral("Lindenau"));
             in.postcode = Typed(QStringLiteral("04177"));
             in.phone = Typed(QStringLiteral("0341 1234"));
             in.website = Typed(QStringLiteral("example.org"));
         }, {}, true, TFactField::None, "",
         "1 RESI\n2 ADDR Mühlweg 3\n3 CITY Lindenau\n3 POST 04177\n2 PHON 0341 1234\n2 WWW example.org"},
        {"an empty place takes the city of the address", "RESI", [](TFactInput& in) {
             // The city is copied into PLAC and also stays in the address. This needs an empty
             // place field; a typed place has its own value to store.
             in.dataTab = true;
             in.place = TEditField{QString(), true, false};
             in.addressTab = in.otherAddress = true;
             in.city = Typed(QStringLiteral("Lindenau"));
         }, {}, true, TFactField::None, "", "1 RESI\n2 PLAC Lindenau\n2 ADDR\n3 CITY Lindenau"},
        {"stillborn marked", "DEAT", [](TFactInput& in) {
             // The mark is stored as the text STILLBORN in the AGE line of the death.
             in.dataTab = true;
             in.stillbornVisible = in.stillborn = true;
         }, {}, true, TFactField::None, "", "1 DEAT\n2 AGE STILLBORN"},
        {"stillborn left unmarked", "DEAT", [](TFactInput& in) {
             // A visible but unticked box must not create an AGE line.
             in.dataTab = true;
             in.stillbornVisible = true;
         }, {}, true, TFactField::None, "", "1 DEAT"},
        {"empty fact stays empty", "OCCU", [](TFactInput& in) {
             in.dataTab = true;
             in.value = TEditField{QString(), true, false};
             in.place = TEditField{QString(), true, false};
         }, {}, true, TFactField::None, "", "1 OCCU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the keys logged by the previous row, which would otherwise appear in this row's
        // joined text.
        TestUi().Reset();
        TestUi().answers = c.answers;
        TPerson* p = Make(QStringLiteral("Zaza"), 1, QStringLiteral("Kornfeld"));
        const QString tagAndValue = QString::fromLatin1(c.tag);
        // The part before the blank becomes the tag and the rest the value; for a plain "FACT" the
        // second section is empty.
        TMyData* fact = p->Data->AddChildByPath(tagAndValue.section(u' ', 0, 0), tagAndValue.section(u' ', 1));
        const QString id = p->XrefId;
        TFactInput in;
        c.fill(in);
        const TFactStoreResult r = StoreFactInput(p, fact, in);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(int(r.focus), int(c.focus));
        const QStringList keys = TestUi().Keys();
        // Joining the keys makes an extra message fail the row as well as a missing one.
        EXPECT_EQ(keys.join(u','), QString::fromUtf8(c.message));
        // After a deletion fact no longer belongs to the person, so the check looks for the tag in
        // the record and does not touch the pointer.
        if (r.factDeleted) {
            EXPECT_EQ(p->Data->IndexOfChildTag(tagAndValue.section(u' ', 0, 0)), -1);
        } else {
            // DumpTree lists the lines below the fact, so its own level-one line is put together
            // here from tag and value.
            const QString tree = DumpTree(fact);
            const QString head = QStringLiteral("1 ") + fact->GetTag() +
                                 (fact->GetValue().isEmpty() ? QString() : u' ' + fact->GetValue());
            EXPECT_EQ(head + (tree.isEmpty() ? QString() : u'\n' + tree),
                      QString::fromUtf8(c.lines));
        }
        // Has to run before the data is cleared, and also covers the refused rows, whose records
        // must still be writable.
        ExpectRoundTrip();
        // Gives the next row an empty data set; p and fact must not be used after this.
        ClearAllData();
        Q_UNUSED(id);
    }
}

// A man turned into a woman, with the relatives following: the family's
// HUSB and WIFE swap, the partner keeps or gets the other sex.
TEST_F(PersonEditorStateTest, SexChangeSwapsHusbandAndWifeInTheFamilies)
{
    TPerson* man = Make(QStringLiteral("Riro"), 1);
    TPerson* wife = Make(QStringLiteral("Maria"), 2);
    TPerson* child = Make(QStringLiteral("Kind"), 1);
    TMyData* fam = AllData->SetParents(man, wife, child);
    // One Yes covers the whole change: the partner's sex and the roles in the family follow
    // without a second question.
    TestUi().answers = {IDYES};
    TFactInput in;
    in.sexTab = true;
    in.sexCode = 2;
    TMyData* sex = man->Data->FindChild(u"SEX");
    const TFactStoreResult r = StoreFactInput(man, sex, in);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.sexChanged);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ChangeGenderAtRelatives")});
    EXPECT_EQ(man->GetSex(), 2);
    // The partner takes the other code, 1, so the pair still consists of one man and one woman.
    EXPECT_EQ(wife->GetSex(), 1);
    // The two ids trade places, which keeps HUSB on the partner who now has code 1.
    EXPECT_EQ(fam->GetValueByPath(u"HUSB"), wife->XrefId);
    EXPECT_EQ(fam->GetValueByPath(u"WIFE"), man->XrefId);
    // The partner's record was altered too and therefore carries its own change stamp.
    EXPECT_EQ(wife->Data->GetValueByPath(u"CHAN.DATE"), QStringLiteral("14 DEC 2026"));
    EXPECT_TRUE(man->Modified);
    ExpectRoundTrip();
}

TEST_F(PersonEditorStateTest, SexChangeRefusedMarksASameSexPartnership)
{
    TPerson* man = Make(QStringLiteral("Riro"), 1);
    TPerson* wife = Make(QStringLiteral("Maria"), 2);
    TMyData* fam = AllData->FindOrCreateFamily(man, wife);
    // The order matters: No leaves the relatives as they are, which leads to the second question,
    // and Yes to that marks the family.
    TestUi().answers = {IDNO, IDYES};
    TFactInput in;
    in.sexTab = true;
    in.sexCode = 2;
    EXPECT_TRUE(StoreFactInput(man, man->Data->FindChild(u"SEX"), in).ok);
    EXPECT_EQ(TestUi().Keys(), (QStringList{QStringLiteral("ChangeGenderAtRelatives"),
                                            QStringLiteral("SameSexPartnership")}));
    EXPECT_EQ(fam->GetValueByPath(u"_TYPE"), QStringLiteral("same-sex"));
    // The roles are not swapped here, so HUSB still names the person whose sex code is now 2.
    EXPECT_EQ(fam->GetValueByPath(u"HUSB"), man->XrefId);
    ExpectRoundTrip();
}

TEST_F(PersonEditorStateTest, ValueTextsOfFacts)
{
    TPerson* p = Make(QStringLiteral("Zaza"), 1);
    struct Case {
        const char* path;
        const char* value;
        QList<QPair<const char*, const char*>> lines;
        bool shorten;
        const char* text;
    } cases[] = {
        {"BIRT", "Y", {{"PLAC", "Lindenau, Saxony"}}, true, "Lindenau"},
        {"BIRT", "y", {{"PLAC", "Lindenau, Saxony"}}, false, "Lindenau, Saxony"},
        {"OCCU", "Farmer", {}, true, "Farmer"},
        {"OCCU", "Farmer", {{"PLAC", "Sarata"}}, true, "Farmer; Sarata"},
        {"DEAT", "Y", {{"CAUS", "fever"}}, true, "fever"},
        {"DEAT", "Y", {}, true, ""},
        {"RESI", "", {{"ADDR", "Main St 1\r\nLindenau"}}, true, "Main St 1, Lindenau"},
        {"BIRT", "", {{"PLAC", "(unknown)"}}, true, ""},
        {"BIRT", "", {{"PLAC", ", Sarata, Bessarabia"}}, true, "Sarata"},
        {"ASSO", "@I99@\r\nsecond", {}, true, "@I99@|second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.text);
        Options().InputShortenPlaces = c.shorten;
        // Lines pile up on the same person, and several rows share a tag, so the text is taken
        // from the returned node and not looked up again.
        TMyData* n = p->Data->AddChildByPath(QString::fromLatin1(c.path), QString::fromUtf8(c.value));
        for (const auto& [tag, value] : c.lines)
            n->AddChildByPath(QString::fromLatin1(tag), QString::fromUtf8(value));
        EXPECT_EQ(FactValueText(n), QString::fromUtf8(c.text));
    }
    // Setting 3 adds the id in square brackets to a person's name. The fact list must not show it,
    // and the option has to hold its old value afterwards.
    Options().NoAfterName2 = 3;
    EXPECT_FALSE(FactValueText(p->Data->FindChild(u"NAME")).contains(u'['));
    EXPECT_EQ(Options().NoAfterName2, 3);
    EXPECT_EQ(FactValueText(p->Data), QString());
}

TEST_F(PersonEditorStateTest, ListButtonsFollowCountAndSelection)
{
    struct Case {
        int count, selected;
        bool visible;
        bool up, down, del, delVisible, upVisible;
    } cases[] = {
        {1, 0, true, false, false, true, true, false},
        {3, -1, true, false, false, false, true, true},
        {3, 0, true, false, true, true, true, true},
        {3, 2, true, true, false, true, true, true},
        {0, -1, true, false, false, false, false, false},
        {2, 0, false, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        const TListButtonStates s = ListButtonStates(c.count, c.selected, c.visible);
        EXPECT_EQ(s.upEnabled, c.up);
        EXPECT_EQ(s.downEnabled, c.down);
        EXPECT_EQ(s.deleteEnabled, c.del);
        // Copying is tied to the same condition as deleting: a line must be selected.
        EXPECT_EQ(s.copyEnabled, c.del);
        EXPECT_EQ(s.deleteVisible, c.delVisible);
        EXPECT_EQ(s.upVisible, c.upVisible);
        EXPECT_EQ(s.downVisible, c.upVisible);
    }
}

// Showing and storing every person of a family file without typing leaves
// the records as read: no change stamp, no empty lines, nothing modified.
TEST_F(PersonEditorStateTest, ShowingAndStoringWithoutTypingChangesNothing)
{
    TestUi().answers = {IDYES, IDYES};
    // The fixture directory must be a string literal, because it is joined with the file name
    // inside QStringLiteral at compile time.
    ASSERT_TRUE(ImportGedcomFile(QStringLiteral(WZK_FIXTURE_DIR "/person-editor/family.ged"), gimOpen, true));
    RunAfterReadSteps(gimOpen);
    // Reading sets up the data and may mark it as changed; from here on the flag can come only
    // from showing and storing.
    DataModified = false;
    const QStringList before = Dump();
    for (int mode : {imComplete, imSimple, imReadOnly}) {
        TPersonEditorState state;
        state.InputMode = mode;
        int shown = 0;
        int offered = 0;
        const TRecordList* persons = AllData->GetRecordList(QStringLiteral("INDI"));
        for (; shown < persons->Count(); ++shown) {
            TPerson* p = persons->PersonAt(shown);
            state.BeginShow(p);
            // Counted between BeginShow and StorePerson, while the offered lines are still part of
            // the record.
            offered += int(state.OfferedLines().size());
            if (mode == imComplete) {
                EXPECT_NE(state.SelectedFact, nullptr);
            }
            // Even a store with tidying must find nothing to do; otherwise merely paging through
            // persons would alter the file.
            ASSERT_TRUE(state.StorePerson(true, true));
            state.EndShow();
        }
        // Makes sure that the fixture was really read and walked, since an empty list would pass
        // the comparison below without testing anything.
        EXPECT_GT(shown, 10);
        // The favourite facts were offered in complete mode and taken away again.
        EXPECT_EQ(offered > shown, mode == imComplete);
    }
    EXPECT_EQ(Dump(), before);
    EXPECT_FALSE(DataModified);

    // A typed change stamps today's date and marks the data.
    TPersonEditorState state;
    TPerson* p = AllData->GetRecordList(QStringLiteral("INDI"))->PersonAt(0);
    state.BeginShow(p);
    TFactInput in;
    in.dataTab = true;
    in.value = Typed(QStringLiteral("Miller"));
    TMyData* occu = p->Data->FindChild(u"OCCU");
    ASSERT_NE(occu, nullptr);
    // This writes the value into the fact; the change stamp is checked after StorePerson, which
    // completes the edit for the whole person.
    ASSERT_TRUE(StoreFactInput(p, occu, in).ok);
    ASSERT_TRUE(state.StorePerson(true, true));
    state.EndShow();
    EXPECT_EQ(p->Data->GetValueByPath(u"CHAN.DATE"), QStringLiteral("14 DEC 2026"));
    EXPECT_TRUE(DataModified);
    ExpectRoundTrip();
}

// A fact whose kind the user chose stays although nothing else was typed
// (the kind says what happened); a line without anything goes when the
// person is stored tidily.
TEST_F(PersonEditorStateTest, TidyStoreKeepsAnOwnFactOfAChosenKind)
{
    // The part before the point is the tag and the rest the type. EVEN appears with and without a
    // type, which shows that the type alone decides whether the otherwise empty line is kept.
    const struct {
        const char* key;
        bool kept;
    } cases[] = {
        {"EVEN.Auswanderung", true},
        {"FACT.Körpergröße", true},
        {"EVEN", false},
        {"BIRT", false},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        TPerson* p = Make(QStringLiteral("Zaza"), 1);
        TPersonEditorState state;
        state.InputMode = imSimple;
        state.BeginShow(p);
        ASSERT_NE(AddFactOfKind(p, key), nullptr) << c.key;
        // Choosing a kind involves no typing, so the person is marked as changed by hand before
        // the store.
        p->SetModified(true);
        ASSERT_TRUE(state.StorePerson(false, true)) << c.key;
        state.EndShow();
        const TMyData* line = p->Data->FindChild(key.section(u'.', 0, 0));
        EXPECT_EQ(line != nullptr, c.kept) << c.key;
        if (line && c.kept) {
            EXPECT_EQ(line->GetValueByPath(u"TYPE"), key.section(u'.', 1)) << c.key;
        }
    }
    // The family file keeps them (a GEDCOM import tidies such lines away).
    const QString held = DataDumpText(*AllData);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.wzk"));
    // The writer returns 0 for success, whereas the reader below returns true.
    ASSERT_EQ(WriteNativeFile(path, false), 0);
    ASSERT_TRUE(LoadNativeFile(path, 0, false));
    EXPECT_EQ(DataDumpText(*AllData), held);
    EXPECT_EQ(LinkProblems(), QStringList());
}

TEST_F(PersonEditorStateTest, ModeChangeIsRefusedWhileAStoreRuns)
{
    TPerson* p = Make(QStringLiteral("Zaza"), 1);
    TPersonEditorState state;
    state.BeginShow(p);
    // Starts as true so that the later check also proves that the callback ran and was refused.
    bool nested = true;
    // Runs in the middle of StorePerson and asks for another mode there. It returns true so that
    // the store itself can succeed.
    state.Stores.ActivePage = [&] {
        nested = state.ChangeInputMode(imSimple);
        return true;
    };
    EXPECT_TRUE(state.StorePerson(true, false));
    EXPECT_FALSE(nested);
    // No mode was set on this state, so this also shows that a new one starts in complete mode.
    EXPECT_EQ(state.InputMode, imComplete);
    // Taken out before the next change, so that the callback cannot request a mode again while the
    // direct call is being checked.
    state.Stores.ActivePage = nullptr;
    EXPECT_TRUE(state.ChangeInputMode(imSimple));
    EXPECT_EQ(state.InputMode, imSimple);
    // Navigation blocks a mode change in the same way as a running store.
    state.Navigating = true;
    EXPECT_FALSE(state.ChangeInputMode(imComplete));
}

}  // namespace
}  // namespace wzk::test
