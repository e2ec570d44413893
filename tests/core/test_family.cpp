// Family records: emptiness, partners and children, making and finding
// families, unlinking a family that leaves the store, depths and ancestor
// counts; the header and submitter records.

#include "PersonFixture.h"
#include "base/TextUtils.h"

namespace wzk::test {
namespace {

// Fixture with four persons made anew for each test: a man h, a woman w, and c and d, for whom no
// sex is passed.
class Families : public PersonTest {
protected:
    // A family from lines "TAG value", each leading blank one level deeper;
    // "$H", "$W", "$C", "$D" stand for persons that exist.
    TMyData* FamilyFrom(const QString& lines)
    {
        TMyData* fam = AllData->CreateRecord("FAM");
        QString text = lines;
        // The ids have to be filled in before the text is split into lines, since the level is
        // then worked out line by line.
        text.replace("$H", h->XrefId).replace("$W", w->XrefId).replace("$C", c->XrefId).replace("$D", d->XrefId);
        QString converted;
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
            qsizetype blanks = 0;
            while (blanks < line.size() && line[blanks] == u' ')
                ++blanks;
            // The level is one more than the number of leading blanks: "MARR" becomes "1 MARR" and
            // " DATE 1850" becomes "2 DATE 1850".
            converted += QString::number(1 + blanks) + u' ' + line.mid(blanks) + u'\n';
        }
        // This writes the family's side only. The persons get no FAMS or FAMC line, so a test that
        // needs links in both directions adds them itself.
        BuildTree(fam, converted);
        return fam;
    }
    void SetUp() override
    {
        PersonTest::SetUp();
        h = Make("H", 1);
        w = Make("W", 2);
        c = Make("C");
        d = Make("D");
    }
    TPerson* h = nullptr;
    TPerson* w = nullptr;
    TPerson* c = nullptr;
    TPerson* d = nullptr;
};

TEST_F(Families, Emptiness)
{
    // empty is the result expected of IsEmptyFamily, emptyIgnoringPartners that of IsFamilyEmptyEx
    // with true.
    struct Case {
        const char* lines;
        bool empty;
        bool emptyIgnoringPartners;
    };
    // A single child links nobody and counts as nothing, but two children are siblings and keep
    // the family. NOTE, SOUR and CHAN lines do not count as content, and a marriage with only a
    // TYPE is no content either; a DATE makes it one.
    const Case cases[] = {
        {"", true, true},
        {"NOTE n\nSOUR s\nCHAN", true, true},
        {"HUSB $H", false, true},
        {"HUSB $H\nWIFE $W", false, true},
        {"CHIL $C", true, true},
        {"CHIL $C\nCHIL $D", false, false},
        {"HUSB $H\nCHIL @I99@", true, true},
        {"HUSB $H\nMARR\n TYPE civil", false, true},
        {"HUSB $H\nWIFE $W\nMARR\n DATE 1850", false, false},
        {"MARR\n DATE 1850", true, true},  // content, but no member
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.lines);
        TMyData* fam = FamilyFrom(QString::fromUtf8(t.lines));
        EXPECT_EQ(IsEmptyFamily(fam), t.empty);
        EXPECT_EQ(IsFamilyEmptyEx(fam, true), t.emptyIgnoringPartners);
    }
    // Node emptiness: TYPE never counts, a NOTE only with its switch.
    TMyData* fam = FamilyFrom("MARR\n TYPE civil\nDIV\n NOTE text\nEVEN\n SOUR\n  PAGE 12");
    EXPECT_TRUE(IsEmpty(fam->FindChild(u"MARR")));
    EXPECT_FALSE(IsEmpty(fam->FindChild(u"DIV")));
    // With the second switch off, the note no longer counts and the same DIV is empty.
    EXPECT_TRUE(IsEmptyWith(fam->FindChild(u"DIV"), true, false, true, true));
    EXPECT_FALSE(IsEmpty(fam->FindChild(u"EVEN")));
    EXPECT_TRUE(LacksDateAndPlace(fam->FindChild(u"MARR")));
}

TEST_F(Families, PartnersChildrenAndOrder)
{
    // The child in the middle names no person but still holds its place: the count is 3, index 1
    // gives null and d stays at index 2.
    TMyData* fam = FamilyFrom("WIFE $W\nCHIL $C\nCHIL @I99@\nCHIL $D");
    EXPECT_EQ(GetHusband(fam), nullptr);
    EXPECT_EQ(GetWife(fam), w);
    EXPECT_TRUE(IsPartner(fam, nullptr));  // a null person matches the missing husband
    EXPECT_TRUE(IsFirstPartner(fam, w));
    // With no husband the wife is the first partner, and a null person does not pass for one.
    EXPECT_FALSE(IsFirstPartner(fam, nullptr));
    EXPECT_EQ(FamilyChildCount(fam), 3);
    EXPECT_EQ(GetFamilyChild(fam, -1), nullptr);
    EXPECT_EQ(GetFamilyChild(fam, 1), nullptr);
    EXPECT_EQ(GetFamilyChild(fam, 2), d);
    EXPECT_EQ(GetFamilyChild(fam, 3), nullptr);
    EXPECT_TRUE(HasChildPerson(fam, d));
    QList<TPerson*> children;
    // The last argument is a person to leave out. The child line without a person is skipped as
    // well, so only d remains.
    CollectFamilyChildren(fam, children, c);
    EXPECT_EQ(children, QList<TPerson*>({d}));
    // Index 3 is one past the last child line, so the swap is refused.
    EXPECT_FALSE(SwapChildLines(fam, 0, 3));
    EXPECT_TRUE(SwapChildLines(fam, 0, 2));
    EXPECT_EQ(GetFamilyChild(fam, 0), d);
    // The other partner: the husband for a woman, the wife for a man.
    TMyData* own = FamilyFrom("WIFE $H");
    EXPECT_EQ(GetOtherPartner(own, h), nullptr);
    EXPECT_EQ(GetOtherPartner(FamilyFrom("HUSB $H\nWIFE $W"), w), h);
}

TEST_F(Families, FindOrCreateFamily)
{
    // Without either partner no record is made, and not even the list of families comes into
    // being.
    EXPECT_EQ(AllData->FindOrCreateFamily(nullptr, nullptr), nullptr);
    EXPECT_EQ(AllData->GetRecordList("FAM"), nullptr);
    // The last argument true asks for a record even without partners, which FindOrCreateFamily
    // refuses. It has no lines, and the test deletes it before going on.
    TMyData* empty = AllData->MakeFamily(nullptr, nullptr, true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->ChildCount(), 0);
    delete empty;

    TMyData* hw = AllData->FindOrCreateFamily(h, w);
    EXPECT_EQ(AllData->FindOrCreateFamily(h, w), hw);
    // The two lines are those of the partners; the second call has added nothing.
    EXPECT_EQ(hw->ChildCount(), 2);
    TPerson* x = Make("X", 2);
    TMyData* hx = AllData->FindOrCreateFamily(h, x);
    EXPECT_NE(hx, hw);
    EXPECT_EQ(x->FamilyCount(), 1);
    TMyData* alone = AllData->FindOrCreateFamily(nullptr, w);
    EXPECT_EQ(GetWife(alone), w);
    EXPECT_EQ(AllData->FindOrCreateFamily(nullptr, w), alone);  // her family without partner again
    EXPECT_EQ(LinkProblems(), QStringList());
}

TEST_F(Families, SetParentsMovesTheChild)
{
    TMyData* first = AllData->SetParents(h, w, c);
    EXPECT_EQ(AllData->SetParents(h, w, c), first);  // the present parents: nothing changes
    TPerson* p2 = Make("P2", 1);
    TPerson* m2 = Make("M2", 2);
    // The child must leave the first family when it joins the second, so the number of its parent
    // families stays 1.
    TMyData* second = AllData->SetParents(p2, m2, c);
    EXPECT_NE(second, first);
    EXPECT_EQ(c->GetParentFamily(), second);
    EXPECT_EQ(c->ParentFamilyCount(), 1);
    // The new parents' child lists have to follow the move along with the records.
    EXPECT_TRUE(p2->ChildList.contains(c));
    EXPECT_TRUE(m2->ChildList.contains(c));
    EXPECT_EQ(FamilyChildCount(second), 1);
    EXPECT_EQ(LinkProblems(), QStringList());
    // A null father: the child joins the mother's family without partner.
    AllData->SetParents(nullptr, m2, d);
    EXPECT_EQ(GetHusband(d->GetParentFamily()), nullptr);
    EXPECT_EQ(GetWife(d->GetParentFamily()), m2);
}

TEST_F(Families, DeletingAFamilyUnlinksItsMembers)
{
    // The husband's id names no person, and the child is listed twice. Deleting must cope with the
    // first and remove both FAMC lines for the second.
    TMyData* fam = FamilyFrom("HUSB @I99@\nWIFE $W\nCHIL $C\nCHIL $C");
    w->AddChildByPath(u"FAMS", fam->GetXrefId());
    c->AddChildByPath(u"FAMC", fam->GetXrefId());
    c->AddChildByPath(u"FAMC", fam->GetXrefId());
    // Set by hand, since h is no member of this family: the check below shows that the cached
    // father is cleared along with the links.
    c->FatherCache = h;
    // The destructor does the unlinking; the list of families stays and is empty afterwards.
    delete fam;
    EXPECT_EQ(w->FamilyCount(), 0);
    EXPECT_EQ(c->ParentFamilyCount(), 0);
    EXPECT_EQ(c->FatherCache, nullptr);
    EXPECT_EQ(AllData->GetRecordList("FAM")->Count(), 0);
}

TEST_F(Families, MakeParentFamilyOf)
{
    TMyData* old = AllData->SetParents(h, nullptr, c);
    MakeParentFamilyOf(old, c);  // already its family: nothing changes
    EXPECT_EQ(c->GetParentFamily(), old);
    TMyData* other = FamilyFrom("WIFE $W");
    // The wife's side of the link is added by hand, as FamilyFrom does not write it and
    // LinkProblems is checked at the end.
    w->AddChildByPath(u"FAMS", other->GetXrefId());
    MakeParentFamilyOf(other, c);
    EXPECT_EQ(c->GetParentFamily(), other);
    EXPECT_EQ(c->GetMother(), w);
    EXPECT_TRUE(w->ChildList.contains(c));
    EXPECT_EQ(LinkProblems(), QStringList());
}

TEST_F(Families, DepthsAndAncestorCounts)
{
    EXPECT_EQ(DescendantDepth(h->Data, 0, 10), 0);
    AllData->SetParents(h, w, c);
    AllData->SetParents(c, nullptr, d);
    // The chain runs from h to c to d, two generations. The second argument is the starting depth,
    // the third a limit.
    EXPECT_EQ(DescendantDepth(h->Data, 0, 10), 2);
    // The limit is tested after a step down: with limit 0 the children still bring the depth to 1,
    // but theirs are not visited. A start of 5 is already past a limit of 3 and comes back
    // unchanged.
    EXPECT_EQ(DescendantDepth(h->Data, 0, 0), 1);
    EXPECT_EQ(DescendantDepth(h->Data, 5, 3), 5);

    TPerson* x = Make("X", 2);
    TMyData* cx = AllData->FindOrCreateFamily(c, x);
    // Without a child the function returns early and leaves Group as it was.
    EXPECT_EQ(PickPartnerWithMoreAncestors(cx), nullptr);  // childless
    EXPECT_EQ(c->Group, 0);
    cx->AddChildByPath(u"CHIL", d->XrefId);
    EXPECT_EQ(PickPartnerWithMoreAncestors(cx), c);
    // Picking also writes the counted ancestors into Group: c has the two parents h and w, x has
    // none, so c is chosen.
    EXPECT_EQ(c->Group, 2);
    EXPECT_EQ(x->Group, 0);
    EXPECT_EQ(CountKnownAncestors(c->GetParentFamily(), 3), 2);
}

TEST_F(Families, HeaderAndSubmitter)
{
    EXPECT_EQ(AllData->GetSubmitterId(), "@SUBM@");
    EXPECT_EQ(AllData->GetCopyright(), "");
    // Setting an empty text must not create a header just to hold nothing; the same holds for an
    // empty submitter below.
    AllData->SetCopyright(QString());
    EXPECT_EQ(AllData->GetRecord("HEAD", "HEAD"), nullptr);
    // The phone number alone makes no submitter record, so it is not kept.
    AllData->SetSubmitterPhone("123");
    EXPECT_EQ(AllData->GetRecordList("SUBM"), nullptr);
    AllData->SetSubmitter(QString());
    EXPECT_EQ(AllData->GetRecordList("SUBM"), nullptr);

    AllData->SetCopyright("(c) me");
    EXPECT_EQ(DumpTree(AllData->GetRecord("HEAD", "HEAD")), "1 COPR (c) me");
    // The first line becomes NAME and the rest goes to ADDR with its line breaks unchanged.
    AllData->SetSubmitter("Name\r\nStreet 1\r\nTown");
    // The argument false means that no record is made if there is none.
    const TMyData* subm = AllData->GetSubmitterRecord(false);
    ASSERT_NE(subm, nullptr);
    EXPECT_EQ(subm->GetValueByPath(u"NAME"), "Name");
    EXPECT_EQ(subm->GetValueByPath(u"ADDR"), "Street 1\r\nTown");
    // The same record is used again, so subm stays valid, and a text of one line removes the old
    // address.
    AllData->SetSubmitter("Other");
    EXPECT_FALSE(subm->HasChild(u"ADDR"));
    AllData->SetSubmitterPhone("123");
    EXPECT_EQ(AllData->GetSubmitterPhone(), "123");
    AllData->SetSubmitterPhone(QString());
    EXPECT_EQ(AllData->GetSubmitterPhone(), "");
}

TEST_F(Families, MergingSubmitters)
{
    struct Case {
        const char* first;
        const char* second;
        const char* merged;
    };
    // Two texts of one line are joined by a line break; if one has several lines, a blank line
    // separates them. A text that already contains the other is kept alone, so nothing appears
    // twice.
    const Case cases[] = {
        {"A", "B", "A\nB"},
        {"A\nStreet", "B", "A\nStreet\n\nB"},
        {"A", "A\nStreet", "A\nStreet"},
        {"A", "A", "A"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.merged);
        AllData->NewRecord("SUBM", "@S1@");
        AllData->SetSubmitter(QString::fromUtf8(t.first));
        AllData->GetSubmitterRecord(false)->SetValueByPath(u"PHON", "p");
        TMyData* other = AllData->NewRecord("SUBM", "@S2@");
        const QString second = QString::fromUtf8(t.second);
        // SetSubmitter writes to the current submitter, so the second record is filled by hand
        // with the same split into name and address.
        other->SetValueByPath(u"NAME", GetLine(second, 1));
        if (second.contains(u'\n'))
            other->SetValueByPath(u"ADDR", DeleteFirstLine(second));
        other->SetValueByPath(u"PHON", "q");
        AllData->MergeSubmitterRecords(QString());
        EXPECT_EQ(AllData->GetRecordList("SUBM")->Count(), 1);
        EXPECT_EQ(AllData->GetSubmitterText(), QString::fromUtf8(t.merged));
        EXPECT_EQ(AllData->GetSubmitterPhone(), "p ; q");
        // The next pass creates records under the same ids and needs an empty store.
        ClearAllData();
    }
    // A header naming a submitter that does not exist: the first record is
    // the submitter and keeps the merged text and phones; no record is made
    // under the missing id.
    AllData->NewRecord("HEAD", "HEAD")->SetValueByPath(u"SUBM", "@S9@");
    AllData->NewRecord("SUBM", "@S1@")->SetValueByPath(u"NAME", "A");
    AllData->GetRecord("SUBM", "@S1@")->SetValueByPath(u"PHON", "p");
    // Both records have the same phone, and the merged one must hold it once, not as "p ; p".
    AllData->NewRecord("SUBM", "@S2@")->SetValueByPath(u"PHON", "p");
    AllData->MergeSubmitterRecords(QString());
    EXPECT_EQ(AllData->GetRecordList("SUBM")->Count(), 1);
    EXPECT_EQ(AllData->GetRecord("SUBM", "@S9@"), nullptr);
    EXPECT_EQ(AllData->GetSubmitterText(), "A");
    EXPECT_EQ(AllData->GetSubmitterPhone(), "p");
}

// The submitter is a record that exists: a header naming one that is gone
// (deleted as empty, lost with a file) gives way to another.  Only without
// any submitter record is the id the one a new record is made under.
TEST_F(Families, SubmitterIsARecordThatExists)
{
    // The id is the one expected from GetSubmitterId. The records are listed in sorted order,
    // because the ids found at the end are sorted before they are compared.
    struct Case {
        const char* title;
        const char* headerSubm;  // null: no header
        QStringList records;     // each named and mailed after its id
        QString id;
    };
    const Case cases[] = {
        {"header names one of two", "@U2@", {"@U1@", "@U2@"}, "@U2@"},
        {"header names one that is gone", "@U9@", {"@U1@", "@U2@"}, "@U1@"},
        {"header without a submitter line", "", {"@U2@"}, "@U2@"},
        {"no header", nullptr, {"@U1@"}, "@U1@"},
        {"header names one, none exists", "@U9@", {}, "@U9@"},
        {"nothing at all", nullptr, {}, "@SUBM@"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.title);
        ClearAllData();
        if (t.headerSubm) {
            TMyData* head = AllData->NewRecord("HEAD", "HEAD");
            head->SetValueByPath(u"COPR", "c");
            // Tells an empty string from a null pointer: the former gives a header without a SUBM
            // line, the latter no header at all.
            if (*t.headerSubm)
                head->SetValueByPath(u"SUBM", QString::fromLatin1(t.headerSubm));
        }
        for (const QString& id : t.records) {
            TMyData* r = AllData->NewRecord("SUBM", id);
            r->SetValueByPath(u"NAME", QStringLiteral("Name ") + id);
            r->SetValueByPath(u"EMAIL", id.mid(1, 2) + QStringLiteral("@example.org"));
        }
        EXPECT_EQ(AllData->GetSubmitterId(), t.id);
        const bool exists = t.records.contains(t.id);
        // In the last two cases there is no record under the id, and both sides are null.
        EXPECT_EQ(AllData->GetSubmitterRecord(false), AllData->GetRecord("SUBM", t.id));
        EXPECT_EQ(AllData->GetSubmitterName(), exists ? QStringLiteral("Name ") + t.id : QString());
        EXPECT_EQ(AllData->GetSubmitterText(), exists ? QStringLiteral("Name ") + t.id : QString());
        EXPECT_EQ(AllData->GetSubmitterEmail(), exists ? t.id.mid(1, 2) + QStringLiteral("@example.org") : QString());
        // A new text goes into that record; made under the id when none is.
        AllData->SetSubmitter(QStringLiteral("Neu"));
        // Has to follow SetSubmitter: as long as no record exists, a phone number would be
        // dropped.
        AllData->SetSubmitterPhone(QStringLiteral("123"));
        ASSERT_NE(AllData->GetRecord("SUBM", t.id), nullptr);
        EXPECT_EQ(AllData->GetRecord("SUBM", t.id)->GetValueByPath(u"NAME"), "Neu");
        EXPECT_EQ(AllData->GetRecord("SUBM", t.id)->GetValueByPath(u"PHON"), "123");
        // The ids left in the store show that the new text went into an existing record, and that
        // a record was added only where there had been none.
        QStringList ids;
        const TRecordList* list = AllData->GetRecordList("SUBM");
        for (int i = 0; i < list->Count(); ++i)
            ids << list->RecordAt(i)->GetXrefId();
        ids.sort();
        EXPECT_EQ(ids, t.records.isEmpty() ? QStringList{t.id} : t.records);
        // The submitters not chosen must keep their names.
        for (const QString& other : t.records)
            if (other != t.id)
                EXPECT_EQ(AllData->GetRecord("SUBM", other)->GetValueByPath(u"NAME"), QStringLiteral("Name ") + other);
    }
}

}  // namespace
}  // namespace wzk::test
