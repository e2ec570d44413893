// Repairs and checks of record trees, with the German lines they write into
// change lists.

#include "NativeTestSupport.h"

#include "core/RecordTexts.h"
#include "core/TagInfo.h"
#include "core/RecordRepairs.h"
#include "core/FactLabels.h"
#include "services/Language.h"

#include <QCoreApplication>
#include <QDir>

using namespace wzk;
using namespace wzk::test;

namespace {

// Gives each test its own tag table through the global TagInfo and puts the former pointer back
// afterwards.
class RepairTest : public NativeTest {
protected:
    void SetUp() override
    {
        NativeTest::SetUp();
        m_saved = TagInfo;
        m_info = std::make_unique<TGedcomTagInfo>(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")), QString(), 1033);
        TagInfo = m_info.get();
    }
    void TearDown() override
    {
        // The global pointer goes back before the table is freed, so that it does not point to a
        // deleted object in between.
        TagInfo = m_saved;
        m_info.reset();
        NativeTest::TearDown();
    }

private:
    TGedcomTagInfo* m_saved = nullptr;
    std::unique_ptr<TGedcomTagInfo> m_info;
};

TEST_F(RepairTest, OverlongValuesAreCutAtACharacterAndTheRestIsKept)
{
    struct Row {
        const char* name;
        QString value;
        QString kept;     // before "..."
        bool changed;
    };
    // All three values are far too long, but only an early blank leads to a cut. Here 99 letters
    // and the blank make 100 bytes, and 10 more are kept, which gives left(110).
    const QString ascii = QString(99, u'a') + u' ' + QString(69900, u'b');
    // The cut 10 bytes after the blank falls inside the three bytes of "\u20ac".
    const QString euro = QString(99, u'a') + u' ' + QString(8, u'c') + QString(60000, QChar(0x20AC));
    // The only blank is byte 65000 of 70000, and the value stays whole: length alone does not
    // cause a cut.
    const QString lateBlank = QString(64999, u'a') + u' ' + QString(5000, u'b');
    const Row rows[] = {
        {"blank at 100", ascii, ascii.left(110), true},
        {"cut inside a character", euro, euro.left(108), true},
        {"blank at 65000", lateBlank, lateBlank, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TMyData* note = MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"), row.value);
        QStringList log;
        RepairRecordTree(note, &log);
        if (!row.changed) {
            EXPECT_EQ(note->GetValue(), row.value);
            EXPECT_TRUE(log.isEmpty());
        } else {
            EXPECT_EQ(note->GetValue(), row.kept + QStringLiteral("..."));
            // Must hold before the child is read below.
            ASSERT_EQ(note->ChildCount(), 1);
            // The child starts exactly where the kept part ends, so both together, without the
            // dots, give the full value and no text is lost.
            EXPECT_EQ(note->GetChild(0)->GetValue(), QStringLiteral("...") + row.value.mid(row.kept.size()));
            // The change list quotes only the first 37 characters of the value, which makes 40
            // with the dots.
            EXPECT_EQ(log, QStringList{QStringLiteral("...: \u00fcberlange Zeile mit Datenm\u00fcll gek\u00fcrzt (NOTE ")
                                       + row.kept.left(37) + QStringLiteral("...)")});
        }
        // Frees the record before the next row makes another one with the same xref.
        delete note;
    }
}

TEST_F(RepairTest, UnknownTagsGoIntoTheNotesAndUidBecomesOwnTag)
{
    // In the first row the unknown tag that heads the record stays, and only the later one is
    // moved. The log names that later line before the UID line above it. In the second row the "|"
    // marks where the moved line joins the text of the existing note. In the last row the unknown
    // tag below BIRT stays, since only lines directly under the record are moved.
    struct Row {
        const char* name;
        QString lines;
        QString expected;
        QStringList changes;  // without the owner's name
    } rows[] = {
        {"UID renamed, XYZ into a new note", QStringLiteral("1 XYZ first\n1 UID 1234\n1 XYZ abc"),
         QStringLiteral("1 XYZ first\n1 _UID 1234\n1 NOTE // XYZ abc"),
         {QStringLiteral("unbekanntes GEDCOM-Kennzeichen in die Notizen verschoben (XYZ abc)"),
          QStringLiteral("GEDCOM-Kennzeichen UID in _UID umbenannt (UID 1234)")}},
        {"the note's text stays", QStringLiteral("1 NAME A\n1 NOTE Alte Notiz\n1 XYZ abc"),
         QStringLiteral("1 NAME A\n1 NOTE Alte Notiz|// XYZ abc"),
         {QStringLiteral("unbekanntes GEDCOM-Kennzeichen in die Notizen verschoben (XYZ abc)")}},
        {"a note link stays", QStringLiteral("1 NAME A\n1 NOTE @N9@\n1 XYZ abc"),
         QStringLiteral("1 NAME A\n1 NOTE @N9@\n1 NOTE // XYZ abc"),
         {QStringLiteral("unbekanntes GEDCOM-Kennzeichen in die Notizen verschoben (XYZ abc)")}},
        {"own and known tags stay", QStringLiteral("1 NAME A\n1 _OWN x\n1 BIRT\n2 XYZ deep"),
         QStringLiteral("1 NAME A\n1 _OWN x\n1 BIRT\n2 XYZ deep"), {}},
    };
    // The linked note has to exist, because the repair also removes links whose target is missing,
    // as the next test shows with a source.
    MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N9@"), QStringLiteral("Verkn\u00fcpfte Notiz"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* p = new TPerson(false);
        // A new person already brings one line of its own. It is removed so that the tree holds
        // just the lines of the row.
        p->Data->DeleteChildAt(0);
        BuildTree(p->Data, row.lines);
        QStringList log;
        RepairRecordTree(p->Data, &log);
        EXPECT_EQ(Dump(p->Data), QStringLiteral("0 INDI\n") + row.expected);
        QStringList expected;
        for (const QString& change : row.changes)
            expected << GetOwnerDisplayName(p->Data) + QStringLiteral(": ") + change;
        EXPECT_EQ(log, expected);
        delete p;
    }
}

TEST_F(RepairTest, DuplicatePlaceLinksAndBrokenLinks)
{
    // Two records share the name Bonn and each holds a line the other lacks, so a merge shows
    // which one survives and whether anything gets lost. Beuel is the control that must stay
    // untouched.
    MakeRecord(QStringLiteral("_LOC"), QStringLiteral("@L1@"), {}, QStringLiteral("1 NAME Bonn\n1 MAP\n2 LATI N50.7"));
    MakeRecord(QStringLiteral("_LOC"), QStringLiteral("@L2@"), {}, QStringLiteral("1 NAME Bonn\n1 NOTE alte Notiz"));
    MakeRecord(QStringLiteral("_LOC"), QStringLiteral("@L3@"), {}, QStringLiteral("1 NAME Beuel"));
    // The birth place carries three links, @L1@, @L2@ and @L1@ again, while the burial already
    // points to @L2@. No record @S404@ exists, so that link is broken.
    TPerson* p = MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 BIRT\n2 PLAC Bonn\n3 _LOC @L1@\n3 _LOC @L2@\n"
                                                                   "3 _LOC @L1@\n1 DEAT\n2 PLAC Beuel\n3 _LOC @L3@\n"
                                                                   "1 SOUR @S404@\n1 BURI\n2 PLAC Bonn\n3 _LOC @L2@"));
    TMyData* birt = p->Data->FindChild(u"BIRT");
    const QString owner = GetOwnerDisplayName(birt);
    QStringList log;
    const int repairs = RepairRecordTree(p->Data, &log);
    // The last link names the place of the middle one by its name: that
    // place takes the other's lines and stays; the last link and then the
    // repeated first one go.
    EXPECT_EQ(repairs, 3);  // the merged place, the repeated link, the broken source link
    // Only two lines for three repairs: removing the broken source link is counted but not logged.
    EXPECT_EQ(log, (QStringList{owner + QStringLiteral(": Anzahl der Verweise [3] zur Ortsverwaltung bei Ortsangabe des "
                                                       "Ereignisses '")
                                    + GetFactLabel(birt, false) + QStringLiteral("' auf einen reduziert (PLAC Bonn)"),
                                owner + QStringLiteral(": @L1@ gemerged und gel\u00f6scht (PLAC Bonn)")}));
    EXPECT_FALSE(AllData->GetRecord(QStringLiteral("_LOC"), QStringLiteral("@L1@")));
    // The surviving record keeps its own lines first and gains the MAP of the other at the end.
    // The name, equal in both, is not doubled.
    EXPECT_EQ(Dump(AllData->GetRecord(QStringLiteral("_LOC"), QStringLiteral("@L2@"))),
              QStringLiteral("0 @L2@ _LOC\n1 NAME Bonn\n1 NOTE alte Notiz\n1 MAP\n2 LATI N50.7"));
    EXPECT_EQ(p->GetValueByPath(u"BIRT.PLAC._LOC"), QStringLiteral("@L2@"));
    // This link was right from the start and must still lead to a living record after the merge.
    EXPECT_EQ(p->GetValueByPath(u"BURI.PLAC._LOC"), QStringLiteral("@L2@"));
    EXPECT_EQ(p->GetValueByPath(u"DEAT.PLAC._LOC"), QStringLiteral("@L3@"));
    EXPECT_EQ(birt->FindChild(u"PLAC")->ChildCount(), 1);
    EXPECT_FALSE(p->Data->HasChild(u"SOUR"));
}

TEST_F(RepairTest, EmptyLinesGoUnlessTheyCarrySomething)
{
    // A phone number keeps the empty address beside it, and a note keeps the death. A TYPE or
    // _PRIM line alone does not save its event, and neither do an empty DATE and PLAC.
    TPerson* p = MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 BIRT\n"
                                                                   "1 RESI\n2 ADDR\n2 PHON 0221 1\n"
                                                                   "1 EVEN\n2 TYPE Umzug\n"
                                                                   "1 OCCU\n2 _PRIM\n"
                                                                   "1 DEAT\n2 NOTE Unklar\n"
                                                                   "1 CHR\n2 DATE\n2 PLAC"));
    // One pointer into a part that will be deleted and one to a line that stays. Their addresses
    // are passed along so that the first comes back as null and the second unchanged.
    TMyData* held = p->Data->FindChild(u"CHR")->FindChild(u"PLAC");
    TMyData* keep = p->Data->FindChild(u"DEAT");
    const int removed = RemoveEmptyLines(p->Data, &held, &keep);
    // A line removed together with its sublines counts once: eight lines disappear here, but the
    // result is 4.
    EXPECT_EQ(removed, 4);  // BIRT, the bare EVEN, OCCU with only _PRIM, CHR
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(keep, p->Data->FindChild(u"DEAT"));
    // The RIN and _UID lines come from MakePerson, not from the text above.
    EXPECT_EQ(Dump(p->Data), QStringLiteral("0 @I1@ INDI\n1 RIN ZQ:I1\n1 _UID UID-I1\n1 RESI\n2 ADDR\n2 PHON 0221 1\n"
                                            "1 DEAT\n2 NOTE Unklar"));
}

// Contact lines that hold nothing keep no empty address beside them: one
// pass removes all three, and a second finds nothing.
TEST_F(RepairTest, EmptyAddressBesideEmptyContactLinesGoes)
{
    // Whether the address may go depends on the contact lines beside it, so it is tried after them
    // and before them; a single pass has to be enough in either order.
    for (const char* lines : {"1 PHON\n1 EMAIL\n1 ADDR", "1 ADDR\n1 PHON\n1 EMAIL"}) {
        SCOPED_TRACE(lines);
        TMyData* repo = MakeRecord(QStringLiteral("REPO"), QStringLiteral("@R1@"), QString(),
                                   QStringLiteral("1 NAME Archiv\n") + QString::fromLatin1(lines));
        EXPECT_EQ(RemoveEmptyLines(repo), 3);
        EXPECT_EQ(Dump(repo), QStringLiteral("0 @R1@ REPO\n1 NAME Archiv"));
        EXPECT_EQ(RemoveEmptyLines(repo), 0);
        delete repo;
    }
}

TEST_F(RepairTest, DatesHtmlAndLinkValues)
{
    // The same date stands under three tags, but only the one under BIRT may be rewritten; the
    // change stamp and _MILT keep their form.
    TPerson* p = MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 BIRT\n2 DATE 1.2.1900\n1 CHAN\n2 DATE 1.2.1900\n"
                                                                   "1 _MILT\n2 DATE 1.2.1900\n1 NOTE @N1@\n"
                                                                   "1 FAMS\n1 ASSO"));
    // Both links end in a blank. "@F1@ " is a complete link once trimmed, while "@I1 " lacks its
    // closing sign and must stay as it is, blank included.
    p->Data->FindChild(u"FAMS")->SetValueRaw(QStringLiteral("@F1@ "));
    p->Data->FindChild(u"ASSO")->SetValueRaw(QStringLiteral("@I1 "));
    // The two notes link to each other, so a walk that follows note links would not end without
    // remembering where it has been.
    TMyData* note = MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"),
                               QStringLiteral("<p><b>Fett</b> &amp; <i>kursiv</i></p>"), QStringLiteral("1 NOTE @N2@"));
    MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N2@"), QStringLiteral("Kreis"), QStringLiteral("1 NOTE @N1@"));

    QStringList log;
    EXPECT_TRUE(NormalizeDates(p->Data, &log));
    EXPECT_EQ(p->GetValueByPath(u"BIRT.DATE"), QStringLiteral("01.02.1900"));
    EXPECT_EQ(p->GetValueByPath(u"CHAN.DATE"), QStringLiteral("1.2.1900"));
    EXPECT_EQ(p->GetValueByPath(u"_MILT.DATE"), QStringLiteral("1.2.1900"));
    // One line for the single change: the path in translated tag names, then the old and the new
    // value.
    EXPECT_EQ(log, QStringList{QStringLiteral("  > ") + TranslateKey(QStringLiteral("INDI")) + QStringLiteral(" / ")
                               + TranslateKey(QStringLiteral("BIRT")) + QStringLiteral(" / ")
                               + TranslateKey(QStringLiteral("DATE")) + QStringLiteral(" / 1.2.1900 => 01.02.1900")});

    log.clear();
    EXPECT_TRUE(RemoveHtmlFromTexts(note, &log));
    EXPECT_FALSE(RemoveHtmlFromTexts(p->Data, &log));  // a note link is no text
    // The tags are dropped and the entity is decoded, so "&amp;" becomes a plain "&".
    EXPECT_EQ(note->GetValue(), QStringLiteral("Fett & kursiv"));
    EXPECT_EQ(log, QStringList{QStringLiteral("  > ") + TranslateKey(QStringLiteral("NOTE"))
                               + QStringLiteral(" / 'Fett & kursiv'")});

    // Only the FAMS link is counted; the incomplete ASSO link is no repair.
    EXPECT_EQ(TrimLinks(p->Data, 0), 1);
    EXPECT_EQ(p->GetValueByPath(u"FAMS"), QStringLiteral("@F1@"));
    EXPECT_EQ(p->GetValueByPath(u"ASSO"), QStringLiteral("@I1 "));
}

TEST_F(RepairTest, UnicodeTestFollowsLinksAndStopsOnCircles)
{
    // Each note names the other twice, by its own value and by a NOTE line, so the test has to
    // come to an end on both kinds of circle.
    TMyData* a = MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"), QStringLiteral("@N2@"), QStringLiteral("1 NOTE @N2@"));
    TMyData* b = MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N2@"), QStringLiteral("@N1@"), QStringLiteral("1 NOTE @N1@"));
    TPerson* p = MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME M\u00fcller\n1 NOTE @N1@"));
    // No text needs Unicode yet: the umlaut in the name does not count as a reason.
    EXPECT_FALSE(NeedsUnicode(a));
    EXPECT_FALSE(NeedsUnicode(p->Data));
    // Only the second note gets the Chinese text. The first note is one link away from it and the
    // person two, so both answers can change only if links are followed.
    BuildTree(b, QStringLiteral("1 TEXT \u5bb6\u8c31"));
    EXPECT_TRUE(NeedsUnicode(a));
    EXPECT_TRUE(NeedsUnicode(p->Data));
}

TEST_F(RepairTest, ReformattingDatesChangesOnlyWhatReadsAsADate)
{
    // Tag and format both decide: "ABT 1950" does not fit the old pattern, and the NOTE holds a
    // fitting text but is no date line. That leaves BIRT.DATE and EVEN._DATE, hence the result 2.
    TPerson* p = MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 BIRT\n2 DATE 01.02.1900\n1 DEAT\n2 DATE ABT 1950\n"
                                                                   "1 EVEN\n2 _DATE 31.12.1999\n2 NOTE 01.02.1900"));
    EXPECT_EQ(ReformatDates(p->Data, u'.', QStringLiteral("dd.MM.yyyy"), u'/', QStringLiteral("MM/dd/yyyy")), 2);
    // Day and month change places with the new pattern: the first of February, 01.02., becomes
    // 02/01. The 31 in the other date proves that the parts are really read as day and month, not
    // just given new separators.
    EXPECT_EQ(p->GetValueByPath(u"BIRT.DATE"), QStringLiteral("02/01/1900"));
    EXPECT_EQ(p->GetValueByPath(u"DEAT.DATE"), QStringLiteral("ABT 1950"));
    EXPECT_EQ(p->GetValueByPath(u"EVEN._DATE"), QStringLiteral("12/31/1999"));
    EXPECT_EQ(p->GetValueByPath(u"EVEN.NOTE"), QStringLiteral("01.02.1900"));
}

}  // namespace
