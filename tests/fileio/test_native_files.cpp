// Native family files as the program uses them: a database saved, loaded and
// saved again gives the same bytes; old files with partner lists; exports
// of marked persons; a second file added to the open data; saves that fail;
// files whose numbers cannot be trusted.

#include "NativeTestSupport.h"
#include "ScriptedUi.h"

#include "fileio/NativeExport.h"
#include "core/NodeUtils.h"
#include "fileio/DataDump.h"
#include "fileio/NativeReader.h"
#include "core/PersonNames.h"
#include "core/Places.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <thread>



using namespace wzk;
using namespace wzk::test;

namespace {

QString LongCjkNote()
{
    QString text;
    const QString words[] = {QStringLiteral("\u5bb6\u8c31"), QStringLiteral("\u00fcber "), QStringLiteral("\u738b\u5c0f\u660e "),
                             QStringLiteral("line\r\n")};
    for (int i = 0; text.size() < 40000; ++i)
        text += words[i % 4];
    return text.left(40000);
}

// Three generations with umlauts, Chinese names, a long note, media with an
// alternative folder, records of several kinds and two watched persons.
void BuildDatabase()
{
    int n = 0;
    auto person = [&](const QString& given, const QString& surname, const char* sex) {
        ++n;
        return MakePerson(QStringLiteral("@I%1@").arg(n),
                          QStringLiteral("1 NAME %1 /%2/\n2 GIVN %1\n2 SURN %2\n1 SEX %3\n1 BIRT\n2 DATE %4.03.19%5\n"
                                         "2 PLAC K\u00f6ln\n1 OCCU B\u00e4cker")
                              .arg(given, surname, QLatin1String(sex))
                              .arg(10 + n % 18)
                              .arg(10 + n, 2, 10, QLatin1Char('0')));
    };
    TPerson* jorg = person(QStringLiteral("J\u00f6rg"), QStringLiteral("M\u00fcller"), "M");
    TPerson* grete = person(QStringLiteral("Gr\u00e9te"), QStringLiteral("Stra\u00dfer"), "F");
    TPerson* wei = person(QStringLiteral("\u4f1f"), QStringLiteral("\u5f20"), "M");
    TPerson* mei = person(QStringLiteral("\u7f8e"), QStringLiteral("\u738b"), "F");
    std::vector<TPerson*> children;
    for (int i = 0; i < 4; ++i) {
        TPerson* c = person(QStringLiteral("Kind%1").arg(i), QStringLiteral("M\u00fcller"), i % 2 ? "F" : "M");
        (i < 2 ? jorg : wei)->LinkChild(c);
        children.push_back(c);
    }
    jorg->SetSpouse(0, grete);
    wei->SetSpouse(0, mei);
    jorg->SetMarriageDate(0, QStringLiteral("12.05.1950"));
    children[0]->SetSpouse(0, children[3]);
    TPerson* lone = person(QStringLiteral("Ohne"), QStringLiteral("Eltern"), "U");
    BuildTree(jorg->Data, QStringLiteral("1 NOTE @N1@\n1 SOUR @S1@\n2 PAGE Seite 4\n1 OBJE\n2 FILE /keine/ablage/j\u00f6rg.jpg\n"
                                        "3 _ALTPATH ../bilder/\n3 FORM jpg\n2 TITL Hochzeit\n1 OBJE @M1@"));
    mei->Data->NewChild(QStringLiteral("NOTE"))->SetValueRaw(LongCjkNote());
    BuildTree(lone->Data, QStringLiteral("1 ASSO @I1@\n2 RELA Pate\n1 _UNKNOWN eigener Wert\n1 NOTE @N2@\n"
                                        "1 _CREA 01.02.2003\n1 BIRT\n2 _CREA 04.05.2006\n2 _CREA 07.08.2009"));
    // A RIN after the other lines keeps its place.
    const int rin = lone->Data->IndexOfChildTag(u"RIN");
    lone->Data->AdoptChild(QStringLiteral("RIN"), lone->Data->ReleaseChildAt(rin));
    MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"), QStringLiteral("Notiz mit \u00c4rger\r\nund zwei Zeilen"));
    // A linked note too long for one text item: the person's line names it
    // with a summary that needs continuation parts.
    MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N2@"), LongCjkNote());
    MakeRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"), {},
               QStringLiteral("1 TITL Kirchenbuch St. \u00c4gidius\n1 REPO @R1@"));
    MakeRecord(QStringLiteral("REPO"), QStringLiteral("@R1@"), {}, QStringLiteral("1 NAME Archiv"));
    MakeRecord(QStringLiteral("OBJE"), QStringLiteral("@M1@"), {},
               QStringLiteral("1 FILE /archiv/urkunde.pdf\n2 _ALTPATH ./scans/\n2 TITL Urkunde"));
    MakeRecord(QStringLiteral("_LOC"), QStringLiteral("@L1@"), {}, QStringLiteral("1 NAME K\u00f6ln"));
    AllData->SetSubmitter(QStringLiteral("Hans Sammler\nHauptstra\u00dfe 1\n50667 K\u00f6ln\n") + QString(33000, u'\u00e4'));
    AllData->SetSubmitterPhone(QStringLiteral("0221 123"));
    AllData->SetSubmitterEmail(QStringLiteral("hans@example.org"));
    AllData->SetHeaderNote(QStringLiteral("Forschung \u00fcber die Familie ") + QString(34000, u'\u00f6'));
    AllData->SetCopyright(QStringLiteral("frei"));
    WatchList = {grete, children[2]};
    StartPersonKind = 2;
    StartPerson = children[1];
    ColorRootPerson = jorg;
    OriginSourceIds = QStringLiteral("GRAMPS");
    OriginNames = QStringLiteral("Gramps");
    OriginVersions = QStringLiteral("5.1");
}

TPerson* Person(const QString& id) { return AllData->GetPerson(id); }

QString DumpRecord(const QString& type, const QString& id) { return Dump(AllData->GetRecord(type, id)); }

}  // namespace

TEST_F(NativeTest, SavedLoadedAndSavedAgainGivesTheSameBytes)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("family.wzk"));
    const QString second = dir.filePath(QStringLiteral("again.wzk"));
    BuildDatabase();
    ASSERT_TRUE(SaveWzkFile(first, true, false));
    EXPECT_EQ(CurrentFileName, first);
    EXPECT_FALSE(DataModified);
    const QString saved = DataDumpText(*AllData);

    ASSERT_TRUE(LoadNativeFile(first, 0, false));
    EXPECT_EQ(DataDumpText(*AllData), saved);
    ASSERT_TRUE(SaveWzkFile(second, false, false));
    EXPECT_EQ(ReadBytes(second).toHex(), ReadBytes(first).toHex());

    // What the reader brought back.
    EXPECT_EQ(AllData->PersonCount(), 9);
    EXPECT_EQ(Person(QStringLiteral("@I4@"))->GetNote(), LongCjkNote());
    EXPECT_EQ(Person(QStringLiteral("@I3@"))->GetSurname(), QStringLiteral("\u5f20"));
    EXPECT_EQ(WatchList, (QList<TPerson*>{Person(QStringLiteral("@I2@")), Person(QStringLiteral("@I7@"))}));
    EXPECT_EQ(StartPersonKind, 2);
    EXPECT_EQ(StartPerson, Person(QStringLiteral("@I6@")));
    EXPECT_EQ(ColorRootPerson, Person(QStringLiteral("@I1@")));
    // Both long header texts come back whole, each with its own continuations.
    EXPECT_EQ(AllData->GetSubmitterText(),
              QStringLiteral("Hans Sammler\nHauptstra\u00dfe 1\n50667 K\u00f6ln\n") + QString(33000, u'\u00e4'));
    EXPECT_EQ(AllData->GetSubmitterEmail(), QStringLiteral("hans@example.org"));
    EXPECT_EQ(AllData->GetHeaderNote(), QStringLiteral("Forschung \u00fcber die Familie ") + QString(34000, u'\u00f6'));
    EXPECT_EQ(OriginSourceIds, QStringLiteral("GRAMPS"));
    const TMyData* file = Person(QStringLiteral("@I1@"))->Data->FindChild(u"OBJE")->FindChild(u"FILE");
    EXPECT_EQ(Dump(file), QStringLiteral("2 FILE /keine/ablage/j\u00f6rg.jpg\n3 _ALTPATH ../bilder/\n3 FORM jpg"));
    EXPECT_EQ(DumpRecord(QStringLiteral("OBJE"), QStringLiteral("@M1@")),
              QStringLiteral("0 @M1@ OBJE\n1 FILE /archiv/urkunde.pdf\n2 _ALTPATH ./scans/\n2 TITL Urkunde"));
    EXPECT_EQ(Person(QStringLiteral("@I5@"))->GetFather(), Person(QStringLiteral("@I1@")));
    EXPECT_EQ(Person(QStringLiteral("@I1@"))->GetMarriageDate(0), QStringLiteral("12.05.1950"));
}

TEST_F(NativeTest, OldFilesTurnPartnerListsIntoFamilies)
{
    // Ten persons of the old layout (format 105): a couple that lists each
    // other with the same marriage and their daughter; two siblings without
    // parents; a child of parents that never married; two women who list
    // each other.
    auto ref = [](int tag, int n) {
        QByteArray d;
        d.append(char(n & 0xFF)).append(char((n >> 8) & 0xFF));
        return std::make_pair(tag, d);
    };
    Bytes b;
    b.raw({0x64, 0x62, 105, 0, 2}).word(210, 1252).word(204, 10).raw({1});
    auto person = [&](std::initializer_list<std::pair<int, QByteArray>> items) {
        b.raw({3});
        for (const auto& [tag, data] : items)
            b.item(tag, data);
        b.raw({1});
    };
    auto t = [](int tag, const char* text) { return std::make_pair(tag, QByteArray(text) + '\0'); };
    auto w = [](int tag, int v) {
        QByteArray d;
        d.append(char(v)).append('\0');
        return std::make_pair(tag, d);
    };
    person({t(101, "M\xFCller"), t(102, "Johann"), w(125, 1), t(109, "05.06.1875"), t(110, "K\xF6ln"), ref(154, 1),
            ref(155, 2)});
    person({t(101, "Schmidt"), t(102, "Anna"), w(125, 2), t(109, "05.06.1875"), t(110, "K\xF6ln"), ref(154, 0),
            ref(155, 2)});
    person({t(101, "M\xFCller"), t(102, "Anna _Maria_"), w(125, 2), ref(151, 0), ref(152, 1), t(161, "bild.jpg"),
            t(163, "C:\\Bilder\\"), t(164, "D:\\Fotos\\bild.jpg"), t(162, "Taufe")});
    person({t(101, "We"), t(101, "ber"), t(102, "Karl"), w(125, 0), ref(153, 4)});
    person({t(101, "Weber"), t(102, "Klara"), w(125, 2), ref(153, 3)});
    person({t(101, "Lang"), t(102, "Paul"), ref(151, 6), ref(152, 7)});
    person({t(101, "Lang"), t(102, "Otto"), w(125, 1)});
    person({t(101, "Berg"), t(102, "Eva"), w(125, 2)});
    person({t(102, "Ida"), w(125, 2), t(109, ""), t(110, ""), ref(154, 9)});
    person({t(102, "Ute"), w(125, 2), t(109, ""), t(110, ""), ref(154, 8)});
    b.raw({99});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alt.wzk"));
    WriteBytes(path, b.get());
    ASSERT_TRUE(LoadNativeFile(path, 0, false));
    ASSERT_EQ(AllData->PersonCount(), 10);

    // Persons get ids in file order; families in the order they are made:
    // first the siblings', then the partners' in person order, then the
    // parents' that no partner list named.
    EXPECT_EQ(DumpRecord(QStringLiteral("FAM"), QStringLiteral("@F1@")),
              QStringLiteral("0 @F1@ FAM\n1 CHIL @I4@\n1 CHIL @I5@"));
    EXPECT_EQ(DumpRecord(QStringLiteral("FAM"), QStringLiteral("@F2@")),
              QStringLiteral("0 @F2@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE 05.06.1875\n2 PLAC K\u00f6ln\n1 WIFE @I2@\n"
                             "1 CHIL @I3@"));
    EXPECT_EQ(DumpRecord(QStringLiteral("FAM"), QStringLiteral("@F3@")),
              QStringLiteral("0 @F3@ FAM\n1 WIFE @I9@\n1 MARR Y\n1 HUSB @I10@"));
    EXPECT_EQ(DumpRecord(QStringLiteral("FAM"), QStringLiteral("@F4@")),
              QStringLiteral("0 @F4@ FAM\n1 HUSB @I7@\n1 WIFE @I8@\n1 CHIL @I6@\n1 _STAT NOT MARRIED\n1 _MARR N"));
    EXPECT_EQ(Person(QStringLiteral("@I1@"))->GetValueByPath(u"FAMS"), QStringLiteral("@F2@"));
    EXPECT_EQ(Person(QStringLiteral("@I2@"))->GetValueByPath(u"FAMS"), QStringLiteral("@F2@"));

    TPerson* maria = Person(QStringLiteral("@I3@"));
    EXPECT_EQ(maria->GetGivenNames(), QStringLiteral("Anna Maria"));
    EXPECT_EQ(maria->GetValueByPath(u"NAME._RUFNAME"), QStringLiteral("Maria"));
    EXPECT_EQ(maria->GetFather(), Person(QStringLiteral("@I1@")));
    EXPECT_EQ(Dump(maria->Data->FindChild(u"OBJE")),
              QStringLiteral("1 OBJE\n2 FILE C:\\Bilder\\bild.jpg\n3 FORM jpg\n3 _ALTPATH D:\\Fotos\\\n2 TITL Taufe"));
    EXPECT_EQ(Person(QStringLiteral("@I4@"))->GetSurname(), QStringLiteral("Weber"));
    EXPECT_EQ(Person(QStringLiteral("@I4@"))->GetSex(), 3);
    EXPECT_EQ(Person(QStringLiteral("@I1@"))->ChildList, QList<TPerson*>{maria});
}

TEST_F(NativeTest, ExportOfMarkedPersonsKeepsTheirLinesAndTheRecordsTheyReach)
{
    TPerson* father = MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Vater /Alt/\n1 SEX M"));
    TPerson* mother = MakePerson(QStringLiteral("@I2@"), QStringLiteral("1 NAME Mutter /Alt/\n1 SEX F"));
    TPerson* child = MakePerson(QStringLiteral("@I3@"), QStringLiteral("1 NAME Kind /Alt/\n1 SEX M\n1 NOTE @N1@\n1 SOUR @S1@"));
    TPerson* spouse = MakePerson(QStringLiteral("@I4@"), QStringLiteral("1 NAME Partnerin /Neu/\n1 SEX F"));
    AllData->SetParents(father, mother, child);
    child->SetSpouse(0, spouse);
    MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"), QStringLiteral("Notiz"), QStringLiteral("1 SOUR @S1@"));
    // A linked note too long for one text item: the person's line names it
    // with a summary that needs continuation parts.
    MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N2@"), LongCjkNote());
    MakeRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"), {}, QStringLiteral("1 TITL Quelle"));
    MakeRecord(QStringLiteral("SOUR"), QStringLiteral("@S2@"), {}, QStringLiteral("1 TITL Unbenutzt"));
    mother->WorkNumber = 1;
    child->WorkNumber = 2;

    QTemporaryDir dir;
    struct Row {
        TPerson* chosen;
        bool startWritten;
    } rows[] = {{father, false}, {child, true}};
    for (const Row& row : rows) {
        ExportStartPerson = row.chosen;
        const QString path = dir.filePath(QStringLiteral("export.wzk"));
        ASSERT_TRUE(SaveWzkFile(path, false, true));
        const QByteArray bytes = ReadBytes(path);
        EXPECT_EQ(bytes.contains(QByteArray("\xCE\x02\x00\x02\x00", 5)), row.startWritten);
        EXPECT_FALSE(bytes.contains(QByteArray("\x97\x02\x00", 3)));  // no father reference
        EXPECT_TRUE(bytes.contains(QByteArray("\x98\x02\x00\x00\x00", 5)));  // the mother, person 0
        EXPECT_EQ(bytes.count(QByteArray("\xC1\x05\x00@S1@", 8)), 1);  // the source once
        EXPECT_FALSE(bytes.contains("@S2@"));
        EXPECT_FALSE(bytes.contains("Partnerin"));
    }
    EXPECT_EQ(CurrentFileName, QString());

    // Read back: the two marked persons, their family without the unmarked
    // husband, the note and the source it reaches.
    ClearAllData();
    ASSERT_TRUE(LoadNativeFile(dir.filePath(QStringLiteral("export.wzk")), 0, false));
    EXPECT_EQ(AllData->PersonCount(), 2);
    EXPECT_EQ(StartPerson, Person(QStringLiteral("@I3@")));
    const TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), Person(QStringLiteral("@I3@"))->GetValueByPath(u"FAMC"));
    ASSERT_TRUE(family);
    EXPECT_FALSE(family->HasChild(u"HUSB"));
    EXPECT_EQ(Person(QStringLiteral("@I3@"))->FamilyCount(), 0);
    EXPECT_TRUE(AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@")));
    EXPECT_TRUE(AllData->GetRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@")));
}

TEST_F(NativeTest, AddingAFileMergesOnlyWhenItWasReadWhole)
{
    QTemporaryDir dir;
    const QString added = dir.filePath(QStringLiteral("added.wzk"));
    MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Gast /Anders/\n1 NOTE @N1@"));
    MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"), QStringLiteral("Fremde Notiz"));
    AllData->SetHeaderNote(QStringLiteral("Zweite Forschung"));
    AllData->SetCopyright(QStringLiteral("Zweite Lizenz"));
    ASSERT_TRUE(SaveWzkFile(added, false, false));
    const QByteArray addedBytes = ReadBytes(added);
    ClearAllData();

    TPerson* own = MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Eigen /Familie/"));
    AllData->SetHeaderNote(QStringLiteral("Erste Forschung"));
    AllData->SetCopyright(QStringLiteral("Erste Lizenz"));
    StartPersonKind = 2;
    StartPerson = own;
    const QString before = DumpAll();

    // A damaged file changes nothing.
    const QString damaged = dir.filePath(QStringLiteral("damaged.wzk"));
    WriteBytes(damaged, addedBytes.left(addedBytes.size() - 5));
    EXPECT_FALSE(LoadNativeFile(damaged, 1, false));
    EXPECT_EQ(DumpAll(), before);
    EXPECT_EQ(AllData->PersonCount(), 1);
    EXPECT_EQ(AllData->GetHeaderNote(), QStringLiteral("Erste Forschung"));

    // A whole file joins the data under ids of its own.
    ASSERT_TRUE(LoadNativeFile(added, 1, false));
    EXPECT_EQ(AllData->PersonCount(), 2);
    TPerson* guest = Person(QStringLiteral("@XI1@"));
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->GetValueByPath(u"NOTE"), QStringLiteral("@XN1@"));
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@XN1@"))->GetValue(),
              QStringLiteral("Fremde Notiz"));
    EXPECT_EQ(CountListedPersons(PersonListAnchor), 2);
    EXPECT_EQ(StartPerson, own);
    EXPECT_EQ(StartPersonKind, 2);
    EXPECT_EQ(AllData->GetHeaderNote(), QStringLiteral("Erste Forschung\r\n\r\nZweite Forschung"));
    EXPECT_EQ(AllData->GetCopyright(), QStringLiteral("Erste Lizenz ; Zweite Lizenz"));
}

TEST_F(NativeTest, AFailedSaveLeavesTheExistingFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("family.wzk"));
    MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Erste /Fassung/"));
    ASSERT_TRUE(SaveWzkFile(path, true, false));
    const QByteArray original = ReadBytes(path);
    BuildTree(PersonListAnchor->Data, QStringLiteral("1 NOTE ") + QString(200000, u'x'));
    SetDataModified(true);

    // The file system refuses to grow a file beyond 4 KiB.
    bool saved2 = true;
    {
        const FileSizeLimit limit(4096);
        TestUi().Reset();
        saved2 = SaveWzkFile(path, true, false);
    }

    EXPECT_FALSE(saved2);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ProblemWhileSaving")});
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("family.wzk")});
    EXPECT_TRUE(DataModified);

    // Nobody to save: no file at all.
    ClearAllData();
    TestUi().Reset();
    EXPECT_FALSE(SaveWzkFile(dir.filePath(QStringLiteral("empty.wzk")), true, false));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("FileNotSaved")});
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.wzk"))));
}

TEST_F(NativeTest, NumbersReadFromTheFileAreNotTrusted)
{
    // The header announces four thousand million persons; one follows.
    // Numbers carry more bytes than their kind needs; the reader keeps in
    // step.  (A node's level item has no room to spare: a longer one
    // swallowed the items after it.)
    Bytes b;
    b.raw({0x64, 0x62, 111, 0, 2}).word(210, 1252);
    b.item(204, QByteArray("\xFF\xFF\xFF\xFF", 4));
    b.item(206, QByteArray("\x02\x00\x07\x07", 4));
    b.item(207, QByteArray("\x00\x00\x00\x00", 4));
    b.raw({1, 3});
    b.byte(191, 0).text(192, "INDI").text(193, "@I1@").empty(194);
    b.byte(191, 1).text(192, "NAME").value("Einzig /Person/");
    b.item(125, QByteArray("\x01\x00\x00\x00\x00", 5));
    b.item(151, QByteArray("\x05\x00\x00\x00", 4));
    b.raw({1, 99});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lies.wzk"));
    WriteBytes(path, b.get());
    ASSERT_TRUE(LoadNativeFile(path, 0, false));
    EXPECT_EQ(AllData->PersonCount(), 1);
    EXPECT_EQ(Person(QStringLiteral("@I1@"))->GetValueByPath(u"NAME"), QStringLiteral("Einzig /Person/"));
    EXPECT_EQ(StartPerson, Person(QStringLiteral("@I1@")));
    EXPECT_EQ(StartPersonKind, 2);
    EXPECT_EQ(PeekNativePersonCount(path), qint64(0xFFFFFFFFLL));
}

TEST_F(NativeTest, PersonSectionsRepeatRelativesForOlderReaders)
{
    TPerson* a = MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Ohne /Geschlecht/"));
    TPerson* b = MakePerson(QStringLiteral("@I2@"), QStringLiteral("1 NAME Berta /Beispiel/\n1 SEX F"));
    MakeRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"), {}, QStringLiteral("1 HUSB @I1@\n1 WIFE @I2@"));
    BuildTree(a->Data, QStringLiteral("1 FAMS @F1@"));
    BuildTree(b->Data, QStringLiteral("1 FAMS @F1@"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pair.wzk"));
    const QByteArray sex("\x7D\x02\x00", 3);
    const QByteArray partner("\x9A\x02\x00", 3);
    struct Row {
        const char* marriage;
        int partnerFields;
    } rows[] = {{"", 0}, {"1 MARR Y", 2}, {"1 _STAT MARRIED", 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.marriage);
        TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
        delete family->FindChild(u"MARR");
        delete family->FindChild(u"_STAT");
        BuildTree(family, QLatin1String(row.marriage));
        ASSERT_TRUE(SaveWzkFile(path, false, false));
        const QByteArray bytes = ReadBytes(path);
        EXPECT_EQ(bytes.count(sex), 1);  // only Berta has a sex
        EXPECT_EQ(bytes.count(partner), row.partnerFields);
    }
}

// The names of relatives are repeated in each section, also where the
// relative's own section lies in another block of the save.
TEST_F(NativeTest, RelativesNamesReachSectionsFarFromTheirOwn)
{
    const int count = 700;
    for (int n = 1; n <= count; ++n)
        MakePerson(QStringLiteral("@I%1@").arg(n), QStringLiteral("1 NAME Vorname%1 /Name/").arg(n));
    MakeRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"), {}, QStringLiteral("1 HUSB @I1@\n1 CHIL @I700@"));
    BuildTree(Person(QStringLiteral("@I1@"))->Data, QStringLiteral("1 FAMS @F1@"));
    BuildTree(Person(QStringLiteral("@I700@"))->Data, QStringLiteral("1 FAMC @F1@"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("far.wzk"));
    ASSERT_TRUE(SaveWzkFile(path, false, false));
    auto item = [](quint8 tag, const QString& text) {
        const QByteArray bytes = text.toLatin1() + '\0';
        return QByteArray(1, char(tag)) + char(bytes.size() & 0xFF) + char(bytes.size() >> 8) + bytes;
    };
    const QByteArray bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.contains(item(native::kFatherName, GetPersonDisplayName(Person(QStringLiteral("@I1@"))))));
    EXPECT_TRUE(bytes.contains(item(native::kChildName, GetPersonShortName(Person(QStringLiteral("@I700@"))))));
}

// The recovery copy's writer gives the same bytes on a thread of its own as
// on the main thread (it shows no progress and asks the user nothing).
TEST_F(NativeTest, TheWriterRunsOffTheMainThreadWithTheSameBytes)
{
    for (int n = 1; n <= 600; ++n)
        MakePerson(QStringLiteral("@I%1@").arg(n), QStringLiteral("1 NAME Vorname%1 /Name/\n1 SEX M").arg(n));
    const QString path = QDir::temp().filePath(QStringLiteral("copy.wzk"));
    QByteArray onMain, onThread;
    {
        QBuffer buffer(&onMain);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_EQ(WriteNativeToDevice(buffer, path), 0);
    }
    int result = -1;
    std::thread worker([&] {
        QBuffer buffer(&onThread);
        buffer.open(QIODevice::WriteOnly);
        result = WriteNativeToDevice(buffer, path);
    });
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(onThread, onMain);
    EXPECT_TRUE(TestUi().Keys().isEmpty());
}

// Records without an id are data like any other, and the header record's
// lines beyond copyright and note (which the header items carry) travel in
// a record of their own; neither is written twice.
TEST_F(NativeTest, RecordsWithoutIdAndFurtherHeaderLinesSurviveSaveAndLoad)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.wzk"));
    const QString second = dir.filePath(QStringLiteral("second.wzk"));
    MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Anna /Alt/"));
    MakeRecord(QStringLiteral("_PLAC_DEFN"), QString(), {}, QStringLiteral("1 PLAC K\u00f6ln\n2 ABBR K"));
    MakeRecord(QStringLiteral("_PLAC_DEFN"), QString(), {}, QStringLiteral("1 PLAC Bonn"));
    AllData->SetCopyright(QStringLiteral("Lizenz-frei"));
    AllData->SetHeaderNote(QStringLiteral("Kopfnotiz"));
    BuildTree(AllData->GetRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD")),
             QStringLiteral("1 SOUR Altprogramm\n2 VERS 10.0"));
    ASSERT_TRUE(SaveWzkFile(first, false, false));
    const QByteArray bytes = ReadBytes(first);
    EXPECT_EQ(bytes.count("Lizenz-frei"), 1);
    EXPECT_EQ(bytes.count("Kopfnotiz"), 1);

    ASSERT_TRUE(LoadNativeFile(first, 0, false));
    const TRecordList* places = AllData->GetRecordList(QStringLiteral("_PLAC_DEFN"));
    ASSERT_TRUE(places);
    ASSERT_EQ(places->Count(), 2);
    QStringList dumps{Dump(places->RecordAt(0)), Dump(places->RecordAt(1))};
    dumps.sort();
    EXPECT_EQ(dumps, (QStringList{QStringLiteral("0 _PLAC_DEFN\n1 PLAC Bonn"),
                                  QStringLiteral("0 _PLAC_DEFN\n1 PLAC K\u00f6ln\n2 ABBR K")}));
    const TMyData* head = AllData->GetRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->GetValueByPath(u"SOUR.VERS"), QStringLiteral("10.0"));
    EXPECT_EQ(AllData->GetCopyright(), QStringLiteral("Lizenz-frei"));
    EXPECT_EQ(AllData->GetHeaderNote(), QStringLiteral("Kopfnotiz"));
    EXPECT_EQ(CountChildren(head, u"COPR"), 1);
    EXPECT_EQ(CountChildren(head, u"NOTE"), 1);
    ASSERT_TRUE(SaveWzkFile(second, false, false));
    EXPECT_EQ(ReadBytes(second).toHex(), bytes.toHex());

    // Added to other data, the records come along; the open header stays.
    ClearAllData();
    MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Eigen /Familie/"));
    AllData->SetCopyright(QStringLiteral("Eigene"));
    ASSERT_TRUE(LoadNativeFile(first, 1, false));
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("_PLAC_DEFN"))->Count(), 2);
    head = AllData->GetRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"));
    EXPECT_FALSE(head->HasChild(u"SOUR"));
    EXPECT_EQ(AllData->GetCopyright(), QStringLiteral("Eigene ; Lizenz-frei"));
}

// The header record comes back line for line: the copyright and the note
// that the header items carry keep their place among the other lines, and a
// text the items would not give back exactly travels whole in the record.
// A file of an older writer, whose header record lacks the lines the items
// carried, gets the copyright back before the copyright lines it holds.
TEST_F(NativeTest, HeaderLinesComeBackInTheirPlaces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("head.wzk"));
    struct Row {
        const char* name;
        QString lines;
        QString firstNote;  // when set, the value of the first NOTE
    } rows[] = {
        {"note before copyright", QStringLiteral("1 NOTE Kopf\n1 COPR frei"), {}},
        {"lines between", QStringLiteral("1 SOUR X\n2 VERS 1\n1 NOTE @N1@\n1 COPR frei\n1 NOTE zweite\n1 COPR noch eins"), {}},
        {"empty copyright", QStringLiteral("1 COPR\n1 COPR frei\n1 NOTE Kopf"), {}},
        {"note the item would change", QStringLiteral("1 SOUR X\n1 NOTE x\n1 NOTE zweite"), QStringLiteral(" Kopf mit Rand \r\n")},
        {"copyright with lines below", QStringLiteral("1 COPR frei\n2 CONT und offen\n1 NOTE Kopf"), {}},
        {"empty header", {}, {}},
    };
    auto headDump = [] {
        const TMyData* head = AllData->GetRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"));
        return head ? Dump(head) : QString();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearAllData();
        MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Anna /Alt/"));
        TMyData* head = MakeRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"), {}, row.lines);
        if (!row.firstNote.isEmpty())
            head->FindChild(u"NOTE")->SetValueRaw(row.firstNote);
        const QString saved = Dump(head);
        ASSERT_TRUE(SaveWzkFile(path, false, false));
        ASSERT_TRUE(LoadNativeFile(path, 0, false));
        EXPECT_EQ(headDump(), saved);
    }

    Bytes b;
    b.raw({0x64, 0x62, 0x6F, 0x00, 0x02});
    b.word(210, 1252).text(201, "erstes").text(216, "Kopf").empty(203).empty(217).empty(218).word(204, 1).raw({1});
    b.raw({3}).node(0, "INDI", "@I1@").empty(194).raw({1});
    b.raw({4}).node(0, "HEAD").empty(194).node(1, "SOUR").value("X").node(1, "COPR").value("zweites").raw({1});
    b.raw({99});
    WriteBytes(path, b.get());
    ASSERT_TRUE(LoadNativeFile(path, 0, false));
    EXPECT_EQ(headDump(), QStringLiteral("0 HEAD\n1 SOUR X\n1 COPR erstes\n1 COPR zweites\n1 NOTE Kopf"));
}

// The header names the submitter the file holds: a header left naming a
// deleted submitter beside another one saves and opens again with that
// other one's texts; without any, the link to nothing is not written and
// no submitter is made up.
TEST_F(NativeTest, TheSavedHeaderNamesASubmitterTheFileHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("submitter.wzk"));
    struct Row {
        const char* name;
        QStringList records;  // each with a name, a phone and an e-mail of its id
        QString id;           // the submitter after opening
    } rows[] = {
        {"the named one is there", {"@U1@", "@U9@"}, "@U9@"},
        {"the named one is gone, another kept", {"@U2@", "@U3@"}, "@U2@"},
        {"the named one is gone, none kept", {}, "@SUBM@"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearAllData();
        MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Anna /Alt/"));
        MakeRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"), {}, QStringLiteral("1 SUBM @U9@\n1 COPR frei"));
        for (const QString& id : row.records)
            MakeRecord(QStringLiteral("SUBM"), id, {},
                       QStringLiteral("1 NAME Sammler %1\n1 PHON 0%1\n1 EMAIL %1@example.org").arg(id.mid(1, 2)));
        const QString written = row.records.isEmpty() ? QString() : QStringLiteral("Sammler ") + row.id.mid(1, 2);
        ASSERT_TRUE(SaveWzkFile(path, false, false));
        ASSERT_TRUE(LoadNativeFile(path, 0, false));
        EXPECT_EQ(AllData->GetSubmitterId(), row.id);
        EXPECT_EQ(AllData->GetSubmitterText(), written);
        EXPECT_EQ(AllData->GetSubmitterPhone(), written.isEmpty() ? QString() : u'0' + row.id.mid(1, 2));
        EXPECT_EQ(AllData->GetSubmitterEmail(), written.isEmpty() ? QString() : row.id.mid(1, 2) + QStringLiteral("@example.org"));
        EXPECT_EQ(AllData->GetCopyright(), QStringLiteral("frei"));
        for (const QString& id : row.records) {
            const TMyData* record = AllData->GetRecord(QStringLiteral("SUBM"), id);
            ASSERT_TRUE(record) << id.toStdString();
            EXPECT_EQ(record->GetValueByPath(u"NAME"), QStringLiteral("Sammler ") + id.mid(1, 2));
        }
        EXPECT_EQ(AllData->GetRecord(QStringLiteral("SUBM"), QStringLiteral("@SUBM@")), nullptr);
        // Saved again, the file gives the same.
        const QString once = DataDumpText(*AllData);
        ASSERT_TRUE(SaveWzkFile(path, false, false));
        ASSERT_TRUE(LoadNativeFile(path, 0, false));
        EXPECT_EQ(DataDumpText(*AllData), once);
    }
}

// A file with enough persons to be read on several threads gives what one
// read after the other gives: every person's lines, the watch list in file
// order, the first of two persons with one id keeping it, the same bytes.
TEST_F(NativeTest, ManyPersonsReadInParallelAsInFileOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.wzk"));
    const int count = 3000;
    for (int n = 1; n <= count; ++n)
        MakePerson(QStringLiteral("@I%1@").arg(n),
                   QStringLiteral("1 NAME Vorname%1 /Name%2/\n1 SEX %3\n1 BIRT\n2 DATE %4 1850\n2 PLAC Ort%5")
                       .arg(n)
                       .arg(n % 97)
                       .arg(n % 2 ? u'M' : u'F')
                       .arg(1 + n % 28)
                       .arg(n % 13));
    WatchList = {Person(QStringLiteral("@I2999@")), Person(QStringLiteral("@I5@")), Person(QStringLiteral("@I1700@"))};
    ASSERT_TRUE(SaveWzkFile(path, true, false));
    const QString saved = DataDumpText(*AllData);
    const QByteArray bytes = ReadBytes(path);

    ASSERT_TRUE(LoadNativeFile(path, 0, false));
    EXPECT_EQ(DataDumpText(*AllData), saved);
    QList<TPerson*> watchedInOrder;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        if (p->XrefId == u"@I5@" || p->XrefId == u"@I1700@" || p->XrefId == u"@I2999@")
            watchedInOrder.append(p);
    EXPECT_EQ(WatchList, watchedInOrder);
    const QString again = dir.filePath(QStringLiteral("again.wzk"));
    ASSERT_TRUE(SaveWzkFile(again, false, false));
    EXPECT_EQ(ReadBytes(again), bytes);
    // Persons read with one place may share its text: a change stays with one.
    TPerson* first = Person(QStringLiteral("@I1@"));
    TPerson* other = Person(QStringLiteral("@I14@"));
    ASSERT_EQ(other->GetValueByPath(QStringLiteral("BIRT.PLAC")), QStringLiteral("Ort1"));
    first->Data->SetValueByPath(u"BIRT.PLAC", QStringLiteral("Ort99"));
    EXPECT_EQ(first->GetValueByPath(QStringLiteral("BIRT.PLAC")), QStringLiteral("Ort99"));
    EXPECT_EQ(other->GetValueByPath(QStringLiteral("BIRT.PLAC")), QStringLiteral("Ort1"));

    // A late person under an earlier one's id: the earlier keeps it.
    QByteArray repeated = bytes;
    ASSERT_TRUE(repeated.contains("@I2990@"));
    repeated.replace("@I2990@", "@I2000@");
    WriteBytes(path, Resealed(repeated));
    ASSERT_TRUE(LoadNativeFile(path, 0, true));
    EXPECT_EQ(AllData->PersonCount(), count);
    EXPECT_EQ(Person(QStringLiteral("@I2000@"))->GetValueByPath(QStringLiteral("NAME")),
              QStringLiteral("Vorname2000 /Name60/"));
    int named2990 = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        if (p->GetValueByPath(QStringLiteral("NAME")) == u"Vorname2990 /Name80/") {
            ++named2990;
            EXPECT_NE(p->XrefId, QStringLiteral("@I2000@"));
            EXPECT_EQ(AllData->GetPerson(p->XrefId), p);
        }
    EXPECT_EQ(named2990, 1);
}

// Tags as the reading threads bring them: short ones, one longer than a
// reader keeps at hand, one beyond 7 bits; every line read points at the
// program's one copy of its tag.
TEST_F(NativeTest, TagsReadBackAsTheSharedTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tags.wzk"));
    const QString tags[] = {QStringLiteral("_KURZ"), QStringLiteral("_EIN_EIGENER_TAG_DER_LAENGER_IST_ALS_VIERZIG_ZEICHEN"),
                            QStringLiteral("_GR\u00d6SSE")};
    const int count = 3000;
    for (int n = 1; n <= count; ++n) {
        QString lines = QStringLiteral("1 NAME Vorname%1 /Name/").arg(n);
        for (const QString& tag : tags)
            lines += QStringLiteral("\n1 %1 Wert%2\n2 %1 Unter").arg(tag).arg(n % 7);
        MakePerson(QStringLiteral("@I%1@").arg(n), lines);
    }
    ASSERT_TRUE(SaveWzkFile(path, true, false));
    const QString saved = DataDumpText(*AllData);

    ASSERT_TRUE(LoadNativeFile(path, 0, false));
    EXPECT_EQ(DataDumpText(*AllData), saved);
    for (const QString& tag : tags) {
        const QString shared = InternTag(tag);
        for (const QString& id : {QStringLiteral("@I1@"), QStringLiteral("@I2999@")}) {
            const TMyData* line = Person(id)->Data->FindChild(tag);
            ASSERT_NE(line, nullptr) << qPrintable(tag);
            EXPECT_EQ(line->GetTag().constData(), shared.constData()) << qPrintable(tag);
            ASSERT_EQ(line->ChildCount(), 1);
            EXPECT_EQ(line->GetChild(0)->GetTag().constData(), shared.constData()) << qPrintable(tag);
        }
    }
}

// The first insertion after a load goes to its place in the sorted order read.
TEST_F(NativeTest, TheFirstInsertionAfterALoadFindsItsPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sorted.wzk"));
    for (int n = 1; n <= 500; ++n) {
        TPerson* p = MakePerson(QStringLiteral("@I%1@").arg(n));
        p->SetGivenNames(QStringLiteral("Vorname%1").arg(n));
        p->SetSurname(QStringLiteral("Name%1").arg(n % 97));
    }
    SortPersonListSilently();
    ASSERT_TRUE(SaveWzkFile(path, true, false));
    ASSERT_TRUE(LoadNativeFile(path, 0, false));
    auto* added = new TPerson();
    added->SetGivenNames(QStringLiteral("Vorname0"));
    added->SetSurname(QStringLiteral("Name50"));
    InsertPersonSorted(added);
    auto key = [](TPerson* p) { return BuildPersonListName(p, nullptr, false, true); };
    ASSERT_TRUE(added->Prev && added->Next);
    EXPECT_LE(ComparePersonsByNameAndDate(key(added->Prev), added->Prev, key(added), added), 0);
    EXPECT_LE(ComparePersonsByNameAndDate(key(added), added, key(added->Next), added->Next), 0);
    EXPECT_EQ(CountListedPersons(PersonListAnchor), 501);
}

// A file in which two persons, or two families, carry one id keeps both: the
// second gets a free id once the whole file is read, and the links that
// named the id both had lead each to its own record.
TEST_F(NativeTest, RepeatedIdsKeepBothRecords)
{
    const struct {
        const char* from;
        const char* to;
    } cases[] = {{"@I9@", "@I1@"}, {"@F2@", "@F1@"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("repeated.wzk"));
        MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Riro /Ridav/\n1 SEX M\n1 FAMS @F1@"));
        MakePerson(QStringLiteral("@I2@"), QStringLiteral("1 NAME Maria /Kuzak/\n1 SEX F\n1 FAMS @F1@"));
        MakePerson(QStringLiteral("@I3@"), QStringLiteral("1 NAME Zaza /Kuzak/\n1 SEX M\n1 FAMS @F2@"));
        MakePerson(QStringLiteral("@I9@"), QStringLiteral("1 NAME Anna /Ridav/\n1 SEX F\n1 FAMS @F2@"));
        MakeRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"), {}, QStringLiteral("1 HUSB @I1@\n1 WIFE @I2@"));
        MakeRecord(QStringLiteral("FAM"), QStringLiteral("@F2@"), {}, QStringLiteral("1 HUSB @I3@\n1 WIFE @I9@\n1 NOTE zwei"));
        ASSERT_TRUE(SaveWzkFile(path, true, false));
        ClearAllData();
        QByteArray bytes = ReadBytes(path);
        bytes.replace(c.from, c.to);
        WriteBytes(path, Resealed(bytes));

        TestUi().Reset();
        ASSERT_TRUE(LoadNativeFile(path, 0, false));
        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("WzkFileRepeatedIds")});
        EXPECT_EQ(AllData->PersonCount(), 4);
        EXPECT_EQ(AllData->GetRecordList(QStringLiteral("FAM"))->Count(), 2);
        TPerson* riro = Person(QStringLiteral("@I1@"));
        ASSERT_NE(riro, nullptr);
        EXPECT_EQ(riro->GetValueByPath(QStringLiteral("NAME")), QStringLiteral("Riro /Ridav/"));
        EXPECT_EQ(riro->GetValueByPath(QStringLiteral("FAMS")), QStringLiteral("@F1@"));
        EXPECT_EQ(DumpRecord(QStringLiteral("FAM"), QStringLiteral("@F1@")), QStringLiteral("0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@"));
        // The second family, under whatever id, has Zaza and Anna, and they name it.
        TPerson* zaza = Person(QStringLiteral("@I3@"));
        ASSERT_NE(zaza, nullptr);
        const QString second = zaza->GetValueByPath(QStringLiteral("FAMS"));
        const TMyData* fam = AllData->GetRecord(QStringLiteral("FAM"), second);
        ASSERT_NE(fam, nullptr);
        EXPECT_EQ(fam->GetValueByPath(u"NOTE"), QStringLiteral("zwei"));
        TPerson* anna = AllData->GetPerson(fam->GetValueByPath(u"WIFE"));
        ASSERT_NE(anna, nullptr);
        EXPECT_EQ(anna->GetValueByPath(QStringLiteral("NAME")), QStringLiteral("Anna /Ridav/"));
        EXPECT_EQ(anna->GetValueByPath(QStringLiteral("FAMS")), second);
        ClearAllData();
    }
}

// Opening a file fills the place index and the lookup lists from the lines
// noted while the persons and families were read; they come out as a pass
// over the opened data gives them, with lines tied to place records, with a
// file that has no "_LOC" line, with persons sorted again after the read and
// with families with and without partners.
TEST_F(NativeTest, PlaceListsAfterOpeningAreThoseOfAWalkOverTheData)
{
    struct Case {
        const char* name;
        bool tiedLines;  // coordinates, notes and "_LOC" lines below places, and place records
        int savedNameMode;
    };
    const Case cases[] = {{"plain place lines", false, 0},
                          {"lines tied to records", true, 0},
                          {"persons sorted again after the read", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAllData();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("places.wzk"));
        if (c.tiedLines)
            for (int k = 1; k <= 40; k += 3)
                MakeRecord(QStringLiteral("_LOC"), QStringLiteral("@L%1@").arg(k), {},
                           QStringLiteral("1 NAME Ort %1").arg(k * 7 % 90));
        // Names in two spellings and empty ones, shared and single values.
        auto place = [](int n) { return n % 31 == 0 ? QString() : QStringLiteral("%1rt %2").arg(n % 3 ? 'O' : 'o').arg(n % 97); };
        for (int k = 0; k < 700; ++k) {
            QStringList lines = {QStringLiteral("1 NAME P%1 /Sur%2/").arg(k).arg(k % 37),
                                 QStringLiteral("2 SURN Sur%1").arg(k % 37),
                                 QStringLiteral("1 OCCU Beruf %1").arg(k % 23),
                                 QStringLiteral("1 RELI r%1").arg(k % 5),
                                 QStringLiteral("1 BIRT"),
                                 QStringLiteral("2 PLAC ") + place(k * 13)};
            if (c.tiedLines && k % 11 == 0)
                lines << QStringLiteral("3 MAP") << QStringLiteral("4 LATI N%1").arg(k % 60)
                      << QStringLiteral("4 LONG E%1").arg(k % 30);
            lines << QStringLiteral("1 DEAT") << QStringLiteral("2 PLAC ") + place(k * 5);
            if (c.tiedLines && k % 17 == 0)
                lines << QStringLiteral("3 _LOC @L%1@").arg(k % 40 / 3 * 3 + 1);
            if (k % 9 == 0)
                lines << QStringLiteral("1 RESI") << QStringLiteral("2 _MARNM Name%1").arg(k % 13)
                      << QStringLiteral("2 PLAC ") + place(k % 7);
            if (k % 4 < 2)
                lines << QStringLiteral("1 FAMS @F%1@").arg(k / 4);
            MakePerson(QStringLiteral("@I%1@").arg(k), lines.join(u'\n'));
        }
        for (int f = 0; f < 175; ++f) {
            QStringList lines = {QStringLiteral("1 HUSB @I%1@").arg(4 * f), QStringLiteral("1 WIFE @I%1@").arg(4 * f + 1),
                                 QStringLiteral("1 MARR"), QStringLiteral("2 PLAC ") + place(f * 3)};
            if (c.tiedLines && f % 6 == 0)
                lines << QStringLiteral("3 MAP") << QStringLiteral("4 LATI N%1").arg(f % 50)
                      << QStringLiteral("4 LONG E%1").arg(f % 20);
            if (c.tiedLines && f % 10 == 0)
                lines << QStringLiteral("3 _LOC @L%1@").arg(f % 40 / 3 * 3 + 1);
            if (f % 4 == 0)
                lines << QStringLiteral("1 DIV") << QStringLiteral("2 PLAC ") + place(f * 7)
                      << QStringLiteral("2 NOTE Anm %1").arg(f);
            MakeRecord(QStringLiteral("FAM"), QStringLiteral("@F%1@").arg(f), {}, lines.join(u'\n'));
        }
        // Siblings of unknown parents: the family's places count as its own.
        for (int f = 175; f < 190; ++f)
            MakeRecord(QStringLiteral("FAM"), QStringLiteral("@F%1@").arg(f), {},
                       QStringLiteral("1 MARR\n2 PLAC ") + place(f * 11));
        Options().FamilyNameMode = c.savedNameMode;
        ASSERT_TRUE(SaveWzkFile(path, true, false));
        Options().FamilyNameMode = 0;

        auto open = [&](bool noted) {
            ClearAllData();
            EXPECT_TRUE(LoadNativeFile(path, 0, true));
            if (!noted)
                KeepPlacePassNotes(nullptr);
            RunAfterReadSteps(gimOpen);
            QStringList out;
            for (int i = 0; i < PlaceLookupList.Count(); ++i) {
                QString line = PlaceLookupList.Get(i) + u':';
                if (const TOrteBackList* b = PlaceEntryAt(i)) {
                    for (const QString& id : *b)
                        line += u' ' + id;
                    line += QStringLiteral(" -> ") + b->LocId;
                }
                out << line;
            }
            out << ReligionLookupList.ToStringList() << OccupationLookupList.ToStringList()
                << SurnameLookupList.ToStringList() << DataDumpText(*AllData);
            return out;
        };
        // Pieces of a few records each, as a big file has many.
        const int former = SetPlacePassChunkMinimum(7);
        const QStringList walked = open(false);
        const QStringList noted = open(true);
        SetPlacePassChunkMinimum(former);
        EXPECT_GT(walked.size(), 100);
        ASSERT_EQ(noted.size(), walked.size());
        for (qsizetype i = 0; i < walked.size(); ++i)
            EXPECT_EQ(noted[i], walked[i]) << i;
    }
}
