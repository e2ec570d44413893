// The native family file byte for byte: a small family written by hand from
// the file layout, the writer's output compared with it, and the reader
// bringing it back; long texts; person references of large files; files
// that are no native family files.

#include "NativeTestSupport.h"
#include "ScriptedUi.h"

#include "fileio/NativeReader.h"

#include <QTemporaryDir>

using namespace wzk;
using namespace wzk::test;

namespace {

// Anna Müller, born in Köln, with a note record, a source citation and a
// linked picture on the web.
void BuildGoldenFamily()
{
    // The lines link to the records @N1@, @S1@ and @M1@, which are made only after the person.
    // What GoldenBytes expects under these links (the note's text, the source's title, the
    // picture's address and title) comes from those records, so a change to one of them changes
    // the person's bytes as well.
    TPerson* anna = MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Anna /M\u00fcller/\n"
                                                                      "2 GIVN Anna\n"
                                                                      "2 SURN M\u00fcller\n"
                                                                      "1 SEX F\n"
                                                                      "1 BIRT\n"
                                                                      "2 DATE 01.02.1900\n"
                                                                      "2 PLAC K\u00f6ln\n"
                                                                      "1 NOTE @N1@\n"
                                                                      "1 SOUR @S1@\n"
                                                                      "2 PAGE S. 12\n"
                                                                      "1 OBJE @M1@"));
    MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"), QStringLiteral("Eine Notiz"));
    MakeRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"), {}, QStringLiteral("1 TITL Kirchenbuch"));
    MakeRecord(QStringLiteral("OBJE"), QStringLiteral("@M1@"), {},
               QStringLiteral("1 FILE https://example.org/bilder/anna.jpg\n"
                              "2 FORM jpg\n"
                              "2 TITL Portr\u00e4t"));
    AllData->SetCopyright(QStringLiteral("(c) Familie M\u00fcller"));
    // The round trip expects this person back as StartPerson and as CurrentPerson after loading.
    CurrentPerson = anna;
}

// The same address as in the @M1@ record above. It is expected twice in the bytes, in the person's
// picture line and in the record itself, so both literals have to change together.
const char* const kPicture = "https://example.org/bilder/anna.jpg";

QByteArray GoldenBytes()
{
    // After the first four bytes the file is a row of sections. A byte opens each one (2 header, 3
    // person, 4 record), a byte 1 closes it, and 99 ends the file. Inside a section stand items: a
    // tag byte, a length in two bytes with the low byte first, then the data.
    Bytes b;
    b.raw({0x64, 0x62, 0x6F, 0x00, 0x02});  // "db", version 111, header
    // Header items in the writer's order. The four checksum bytes stay zero here, because the sum
    // can be made only when all the other bytes stand; Resealed fills them in at the end. Item 204
    // is the number of persons, and 207 the start person as an index counted from zero, so the
    // only person is 0.
    b.item(205, QByteArray(4, '\0'))  // the checksum, made below
        .word(210, 1252)
        .text(202, "Wurzelkorb 4.34")
        .text(201, "(c) Familie M\xFCller")
        .empty(203)
        .empty(217)
        .empty(218)
        .byte(219, 0)
        .word(204, 1)
        .word(206, 1)
        .word(207, 0)
        .byte(208, '.')
        .text(209, "dd.mm.yyyy")
        .raw({1});
    // the person
    b.raw({3});
    // A line without a value still carries an empty item 194, as here and at BIRT and CHAN.
    b.node(0, "INDI", "@I1@").empty(194);
    // RIN and _UID are not among the lines BuildGoldenFamily passes, yet the file holds them. This
    // RIN has the form the reader makes from an id: "ZQ:" and the id without its @ signs.
    b.node(1, "RIN").value("ZQ:I1");
    b.node(1, "_UID").field(133, "UID-I1");
    b.node(1, "NAME").value("Anna /M\xFCller/");
    // Names, dates and places go into numbered fields (101 to 104) instead of the general value
    // item 194.
    b.node(2, "GIVN").field(102, "Anna");
    b.node(2, "SURN").field(101, "M\xFCller");
    b.node(1, "SEX").value("F");
    b.node(1, "BIRT").empty(194);
    b.node(2, "DATE").field(103, "01.02.1900");
    b.node(2, "PLAC").field(104, "K\xF6ln");
    // The link is the line's value; the note's own text follows as item 131 for older readers. The
    // source's title in 132 below works the same way.
    b.node(1, "NOTE").value("@N1@").text(131, "Eine Notiz");
    b.node(1, "SOUR").value("@S1@").text(132, "Kirchenbuch");
    b.node(2, "PAGE").value("S. 12");
    // For a picture on the web the whole address stands in 161 and the folder item 163 stays
    // empty. A local file is split between the two.
    b.node(1, "OBJE").value("@M1@").text(161, kPicture).empty(163).text(162, "Portr\xE4t");
    b.word(125, 2);
    b.raw({1});
    // the records, type by type
    b.raw({4}).node(0, "NOTE", "@N1@").value("Eine Notiz").raw({1});
    b.raw({4}).node(0, "SOUR", "@S1@").empty(194).node(1, "TITL").value("Kirchenbuch").raw({1});
    b.raw({4}).node(0, "OBJE", "@M1@").empty(194);
    b.node(1, "FILE").value(kPicture).node(2, "FORM").value("jpg").node(2, "TITL").value("Portr\xE4t");
    b.raw({1});
    b.raw({99});
    // Must come last: a byte changed after this would no longer match the checksum.
    return Resealed(b.get());
}

// A file of one person: the header and the person's own line, to which the
// caller adds the person's lines.
Bytes OnePersonFile(const char* id)
{
    // A header cut down to what these tests need. It has no checksum item 205, and the reader is
    // expected to take the file all the same. The section of the person is left open, so that the
    // caller can add lines before ReadOnePerson closes it.
    Bytes b;
    b.raw({0x64, 0x62, 0x6F, 0x00, 0x02});
    b.word(210, 1252).empty(203).empty(217).empty(218).word(204, 1).raw({1});
    b.raw({3}).node(0, "INDI", id).empty(194);
    return b;
}

// The person's lines as read from the file the bytes end, in a new store.
QString ReadOnePerson(Bytes& b, const QString& id)
{
    // Closes the person's section and the file. This changes the caller's bytes, so one Bytes
    // object serves for one call only.
    b.raw({1, 99});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.wzk"));
    WriteBytes(path, b.get());
    ClearAllData();
    // Failures come back as words rather than as an empty text, so the comparison in the calling
    // test shows which step went wrong.
    if (!LoadNativeFile(path, 0, false))
        return QStringLiteral("not read");
    const TPerson* person = AllData->GetPerson(id);
    return person ? Dump(person->Data) : QStringLiteral("no person");
}

}  // namespace

TEST_F(NativeTest, WriterProducesTheHandWrittenBytesAndReaderReadsThemBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("golden.wzk"));
    BuildGoldenFamily();
    // Taken before saving, so that a change the writer made to the trees would show up in the
    // later comparison too.
    const QString before = DumpAll();

    ASSERT_TRUE(SaveWzkFile(path, false, false));
    const QByteArray written = ReadBytes(path);
    // Compared as hex with spaces, so that a failure shows the differing bytes even where they are
    // not printable.
    EXPECT_EQ(written.toHex(' '), GoldenBytes().toHex(' '));

    // The hand-written bytes read back to the same trees.
    const QString golden = dir.filePath(QStringLiteral("hand.wzk"));
    // The reader gets the hand-written bytes and not the writer's output. An error made alike by
    // writer and reader would cancel out in a plain round trip.
    WriteBytes(golden, GoldenBytes());
    ClearAllData();
    ASSERT_TRUE(LoadNativeFile(golden, 0, false));
    EXPECT_EQ(DumpAll(), before);
    EXPECT_EQ(AllData->GetCopyright(), QStringLiteral("(c) Familie M\u00fcller"));
    EXPECT_EQ(StartPersonKind, 1);
    ASSERT_TRUE(StartPerson);
    EXPECT_EQ(StartPerson->XrefId, QStringLiteral("@I1@"));
    EXPECT_EQ(CurrentPerson, StartPerson);
    EXPECT_EQ(NativeWritingProgram, QStringLiteral("Wurzelkorb 4.34"));
    EXPECT_EQ(PeekNativePersonCount(golden), 1);

    // And written again they are the same bytes.
    ASSERT_TRUE(SaveWzkFile(path, false, false));
    EXPECT_EQ(ReadBytes(path).toHex(' '), GoldenBytes().toHex(' '));
}

TEST(NativeText, LongTextsArePartsOfWholeCharactersThatFitTheLength)
{
    // This test runs without the NativeTest fixture, so it sets the code page itself. The same
    // page is passed to DecodeNativeText below.
    SetAnsiCodePage(1252);
    struct Row {
        const char* name;
        QString text;
        QList<int> partUnits;  // UTF-16 units per part
    };
    const QString cjk = QString(40000, QChar(0x6F22));  // three UTF-8 bytes each
    QString pairs;  // four UTF-8 bytes per two units
    for (int i = 0; i < 20000; ++i)
        pairs += QString::fromUcs4(U"\U0001F600");
    // Two limits hold for a part: 32766 UTF-16 units and 65534 bytes. 40000 umlauts take one byte
    // each, so the units decide: 32766 + 7234. CJK reaches the byte limit first: 21844 * 3 =
    // 65532, and 18156 characters remain. The 20000 pairs are cut after 16383 of them, which is
    // 32766 units and 65532 bytes, leaving 3617 pairs or 7234 units. An empty text has no part at
    // all.
    const Row rows[] = {
        {"empty", QString(), {}},
        {"exactly one part", QString(32766, u'a'), {32766}},
        {"one unit more", QString(32767, u'a'), {32766, 1}},
        {"umlauts stay ANSI", QString(40000, u'\u00e4'), {32766, 7234}},
        // 21844 characters of three bytes are the most that fit 65534 bytes
        {"CJK cut by bytes", cjk, {21844, 18156}},
        {"surrogate pairs stay whole", pairs, {32766, 7234}},
        // so that a zero byte in a text's data is never the text's own
        {"U+0000 a part of its own", QStringLiteral("x") + QChar(0) + QChar(0) + u'y', {1, 1, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QList<QByteArray> parts = SplitNativeText(row.text);
        // Has to stop the test on failure, because the loop below indexes partUnits by the number
        // of the part.
        ASSERT_EQ(parts.size(), row.partUnits.size());
        QString joined;
        for (int i = 0; i < parts.size(); ++i) {
            // With the zero byte that ends a stored text this makes 65535, the most a two-byte
            // length can hold.
            EXPECT_LE(parts[i].size(), 65534);
            // The check and the decoder take the data as it lies in the file, so the closing zero
            // byte is added by hand. For the part that is U+0000 itself the data is two zero
            // bytes.
            EXPECT_TRUE(native::IsWellFormedText(parts[i] + '\0'));
            const QString decoded = DecodeNativeText(parts[i] + '\0', 1252);
            EXPECT_EQ(decoded.size(), row.partUnits[i]);
            joined += decoded;
        }
        EXPECT_EQ(joined, row.text);
    }
}

TEST_F(NativeTest, TextsAreStoredAsAnsiUnlessThatIsAmbiguousOrLossy)
{
    // The decoder has only the bytes and the code page to go by, so the form must be recognisable
    // from the bytes. The single FC of "Müller" cannot be UTF-8 and is read as ANSI. The ANSI
    // bytes C3 A4 would come back as one "ä", so that text is written as UTF-8 instead. The two
    // Chinese characters have no place in Windows-1252 and leave UTF-8 as the only choice.
    struct Row {
        QString text;
        QByteArray bytes;
    } rows[] = {
        {QStringLiteral("Plain"), "Plain"},
        {QStringLiteral("M\u00fcller"), "M\xFCller"},
        // "Ã¤" in Windows-1252 is the UTF-8 form of "ä": stored as UTF-8
        {QStringLiteral("\u00c3\u00a4"), "\xC3\x83\xC2\xA4"},
        {QStringLiteral("\u6F22\u5B57"), "\xE6\xBC\xA2\xE5\xAD\x97"},
    };
    for (const Row& row : rows) {
        const QList<QByteArray> parts = SplitNativeText(row.text);
        ASSERT_EQ(parts.size(), 1);
        EXPECT_EQ(parts[0].toHex(), row.bytes.toHex());
        EXPECT_EQ(DecodeNativeText(parts[0] + '\0', 1252), row.text);
    }
}

// Tags and values met before are known again by their bytes, until a
// header names another code page: then the same bytes are other letters.
TEST_F(NativeTest, TheSameBytesReadInTheCodePageInForce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.wzk"));
    Bytes b;
    b.raw({0x64, 0x62, 0x6F, 0x00, 0x02});
    b.word(210, 1252).word(204, 3).raw({1});
    // Writes the same lines for each person, so that any difference after loading comes from the
    // code page alone. FC stands in a tag, as a whole value and inside a value; the place and the
    // change date are plain ASCII and must not differ between the pages.
    const auto person = [&b](const char* id) {
        b.raw({3}).node(0, "INDI", id).empty(194);
        b.node(1, "_X\xFC").value("\xFC");
        b.node(1, "OCCU").value("M\xFCller");
        b.node(1, "PLAC").value("Ort 1872, Hessen, Deutschland, Europa");
        b.node(1, "CHAN").empty(194).node(2, "DATE").value("1 JAN 2020").node(3, "TIME").value("10:21:00");
        b.raw({1});
    };
    person("@I1@");
    person("@I2@");
    // A second header section in the middle of the file, holding nothing but the new code page. It
    // applies to what follows it: FC is "ü" in 1252 and "ь" in 1251, so only @I3@ gets the other
    // letter.
    b.raw({2}).word(210, 1251).raw({1});
    person("@I3@");
    b.raw({99});
    WriteBytes(path, b.get());
    ASSERT_TRUE(LoadNativeFile(path, 0, false));

    const struct Row {
        QString id;
        QString letter;
    } rows[] = {
        {QStringLiteral("@I1@"), QStringLiteral("\u00fc")},
        {QStringLiteral("@I2@"), QStringLiteral("\u00fc")},
        {QStringLiteral("@I3@"), QStringLiteral("\u044c")},
    };
    for (const Row& row : rows) {
        TPerson* p = AllData->GetPerson(row.id);
        ASSERT_TRUE(p) << row.id.toStdString();
        // The files hold no RIN line, so the reader is expected to make one from the id, here
        // without its @ signs.
        const QString rin = QString(row.id).remove(u'@');
        EXPECT_EQ(Dump(p->Data), QStringLiteral("0 %1 INDI\n1 RIN ZQ:%2\n1 _X%3 %3\n1 OCCU M%3ller\n"
                                                "1 PLAC Ort 1872, Hessen, Deutschland, Europa\n"
                                                "1 CHAN\n2 DATE 1 JAN 2020\n3 TIME 10:21:00")
                                     .arg(row.id, rin, row.letter));
    }
}

// A continuation part continues the text item right before it.  A summary
// for older readers (the text of a linked note after the link) is written in
// one part; one in parts, as an older writer made it, leaves the link alone.
TEST_F(NativeTest, ContinuationPartsContinueOnlyTheItemBeforeThem)
{
    QTemporaryDir dir;
    const QString tail = QStringLiteral("Ende der langen Notiz");
    MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NOTE @N1@"));
    // 40021 units need two parts, 32766 and 7255, and the tail lies whole in the second. If the
    // summary at the person's link were written in parts as well, the tail would be found twice in
    // the file.
    MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"), QString(40000, u'a') + tail);
    const QString path = dir.filePath(QStringLiteral("note.wzk"));
    ASSERT_TRUE(SaveWzkFile(path, false, false));
    EXPECT_EQ(ReadBytes(path).count(tail.toLatin1()), 1);  // only in the note record

    Bytes b;
    b.raw({0x64, 0x62, 0x6F, 0x00, 0x02});
    b.word(210, 1252).empty(203).empty(217).empty(218).word(204, 1).raw({1});
    b.raw({3}).node(0, "INDI", "@I1@").empty(194);
    // Here 197 follows the summary 131, not the link, so it must be dropped together with the
    // summary. Added to the value, it would turn the link into "@N1@und ihr Rest", which names no
    // record.
    b.node(1, "NOTE").value("@N1@").text(131, "Anfang der Notiz ").text(197, "und ihr Rest");
    // Here 197 directly follows the value and so belongs to it, as in the note record below.
    b.node(1, "NAME").value("Anna /Alt/").text(197, " geb. Berg");
    b.raw({1});
    b.raw({4}).node(0, "NOTE", "@N1@").value("Anfang der Notiz ").text(197, "und ihr Rest").raw({1});
    b.raw({99});
    const QString hand = dir.filePath(QStringLiteral("hand.wzk"));
    WriteBytes(hand, b.get());
    ClearAllData();
    ASSERT_TRUE(LoadNativeFile(hand, 0, false));
    const TPerson* anna = AllData->GetPerson(QStringLiteral("@I1@"));
    ASSERT_TRUE(anna);
    EXPECT_EQ(anna->Data->GetValueByPath(u"NOTE"), QStringLiteral("@N1@"));
    EXPECT_EQ(anna->Data->GetValueByPath(u"NAME"), QStringLiteral("Anna /Alt/ geb. Berg"));
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"))->GetValue(),
              QStringLiteral("Anfang der Notiz und ihr Rest"));
}

// Every text the file stores in parts comes back whole: tags, ids, values
// in each of their forms, media files' names and folders, header texts,
// also texts holding U+0000.  The writer never writes what its reader
// refuses (a custom tag of 32,767 letters was saved, and the file refused).
TEST_F(NativeTest, TextsInPartsComeBackWhole)
{
    // Holds U+0000 both inside and at the end, since a reader that cuts at the first zero byte or
    // strips trailing ones would lose a different piece in each case.
    const QString nul = QStringLiteral("a") + QChar(0) + u'b' + QChar(0);
    // 32767 units, one more than a part holds, so the tag needs a second part of a single letter.
    const QString longTag = u'_' + QString(32766, u'T');
    const QString umlautTag = u'_' + QString(40000, u'\u00e4');
    // 32768 units with its @ signs. The id is used for a family record in every row and as a
    // link's value in the last one.
    const QString longId = u'@' + QString(32766, u'I') + u'@';
    const QString longName = QString(33000, u'n') + QStringLiteral(".jpg");
    // Folder and file name are each longer than one part, so both pieces of the split path are
    // continued.
    const QString longFolder = QStringLiteral("C:\\") + QString(33000, u'f') + u'\\';
    const struct Row {
        const char* name;
        QString lines;  // of a person @I1@ with a NAME line
    } rows[] = {
        {"custom tag of 32,767 letters", QStringLiteral("1 ") + longTag + QStringLiteral(" Wert")},
        {"custom tag of 40,001 umlauts", QStringLiteral("1 ") + umlautTag + QStringLiteral(" Wert")},
        {"tag and value with U+0000", QStringLiteral("1 _X") + nul + u' ' + nul},
        {"field value of 70,000 letters", QStringLiteral("1 BIRT\n2 PLAC ") + QString(70000, u'\u6F22')},
        {"media file of a long name in a long folder", QStringLiteral("1 OBJE\n2 FILE ") + longFolder + longName + QStringLiteral("\n2 TITL Bild")},
        {"a family of a long id", QStringLiteral("1 FAMS ") + longId},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parts.wzk"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty store and fresh program state; otherwise @I1@ and the
        // records of the row before would still be there.
        ClearAllData();
        ResetProgramState();
        TPerson* anna = MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Anna /Alt/\n") + row.lines);
        // These records and the header note go into every row, so ids, record values and header
        // texts in parts are tried along with each row's own lines.
        MakeRecord(QStringLiteral("FAM"), longId, {}, QStringLiteral("1 WIFE @I1@\n1 NOTE ") + nul);
        MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N") + nul + u'@', nul + QString(40000, u'z'));
        AllData->SetHeaderNote(QString(40000, u'h') + nul);
        CurrentPerson = anna;
        const QString before = DumpAll();
        ASSERT_TRUE(SaveWzkFile(path, false, false));
        ClearAllData();
        // Drops messages left from saving, so that the keys printed on failure are those of the
        // loading.
        TestUi().Reset();
        ASSERT_TRUE(LoadNativeFile(path, 0, false)) << TestUi().Keys().join(u',').toStdString();
        EXPECT_EQ(DumpAll(), before);
        EXPECT_EQ(AllData->GetHeaderNote(), QString(40000, u'h') + nul);
    }
}

// A person's RIN is the file's own RIN line where it stands; without one,
// or when that line brings no value, it is made from the person's id.
TEST_F(NativeTest, APersonsRinIsTheFilesOwnElseMadeFromItsId)
{
    // What counts is whether a value item came, not whether it holds text: an empty 194 keeps an
    // empty RIN, while a RIN line with no item gets the made one in its own place. Without any RIN
    // line at level 1 the made one stands first below INDI; one at level 2 does not count. Two
    // lines both stay. In the media row, 196 lists the fields 101 and 102, item 103 is not in that
    // list, and the expected value holds both the "A" and the made RIN.
    const struct {
        const char* name;
        void (*lines)(Bytes&);
        const char* expected;
    } rows[] = {
        {"no RIN line", [](Bytes& b) { b.node(1, "NAME").value("Anna"); }, "0 @I7@ INDI\n1 RIN ZQ:I7\n1 NAME Anna"},
        {"RIN first", [](Bytes& b) { b.node(1, "RIN").value("77").node(1, "NAME").value("Anna"); },
         "0 @I7@ INDI\n1 RIN 77\n1 NAME Anna"},
        {"RIN after a line", [](Bytes& b) { b.node(1, "NAME").value("Anna").node(1, "RIN").value("77"); },
         "0 @I7@ INDI\n1 NAME Anna\n1 RIN 77"},
        {"RIN without value", [](Bytes& b) { b.node(1, "RIN").node(1, "NAME").value("Anna"); },
         "0 @I7@ INDI\n1 RIN ZQ:I7\n1 NAME Anna"},
        {"RIN last without value", [](Bytes& b) { b.node(1, "NAME").value("Anna").node(1, "RIN"); },
         "0 @I7@ INDI\n1 NAME Anna\n1 RIN ZQ:I7"},
        {"RIN with an empty value", [](Bytes& b) { b.node(1, "RIN").text(194, "").node(1, "NAME").value("Anna"); },
         "0 @I7@ INDI\n1 RIN\n1 NAME Anna"},
        {"RIN continued", [](Bytes& b) { b.node(1, "RIN").value("7").text(197, "8"); }, "0 @I7@ INDI\n1 RIN 78"},
        {"RIN as a field", [](Bytes& b) { b.node(1, "RIN").field(101, "79"); }, "0 @I7@ INDI\n1 RIN 79"},
        {"RIN below another line", [](Bytes& b) { b.node(1, "NAME").value("Anna").node(2, "RIN").value("5"); },
         "0 @I7@ INDI\n1 RIN ZQ:I7\n1 NAME Anna\n2 RIN 5"},
        {"RIN joined as a media value",
         [](Bytes& b) { b.node(1, "RIN").item(196, QByteArray("\x65\x66", 2)).text(103, "x").text(101, "A"); },
         "0 @I7@ INDI\n1 RIN AZQ:I7"},
        {"two RIN lines", [](Bytes& b) { b.node(1, "RIN").value("1").node(1, "RIN").value("2"); },
         "0 @I7@ INDI\n1 RIN 1\n1 RIN 2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh file for each row, since ReadOnePerson closes the bytes it is given.
        Bytes b = OnePersonFile("@I7@");
        row.lines(b);
        EXPECT_EQ(ReadOnePerson(b, QStringLiteral("@I7@")), QString::fromLatin1(row.expected));
    }
}

// Tags that differ only in one letter, short and long, read again and again
// in changing order, each come back as written.
TEST_F(NativeTest, TagsAlikeComeBackAsWritten)
{
    // The pairs differ in the last letter or two, in the order of letters, or right after the
    // underscore, at lengths from 3 to 29 bytes. A lookup that compared only the length, the
    // beginning or the end of a tag would mix some of them up.
    const QList<QByteArray> tags = {
        "NOTE", "NOTA", "DATE", "DEAT", "FAMS", "FAMC", "CHR", "CHAN", "_ABCDEFG1", "_ABCDEFG2",
        "_ABCDEFGHIJKLMN1", "_ABCDEFGHIJKLMN2", "_ABCDEFGHIJKLMNOP1", "_ABCDEFGHIJKLMNOP2",
        "_1ABCDEFGHIJKLMNOP", "_2ABCDEFGHIJKLMNOP",
        "_ABCDEFGHIJKLMNOPQRSTUVWXYZ_1", "_ABCDEFGHIJKLMNOPQRSTUVWXYZ_2",
    };
    Bytes b = OnePersonFile("@I1@");
    QStringList expected = {QStringLiteral("0 @I1@ INDI"), QStringLiteral("1 RIN ZQ:I1")};
    // A step walks all the tags only if it shares no factor with their number. With 18 tags 1, 5
    // and 7 do; with 20, step 5 would meet just four of them over and over. Check this when adding
    // tags.
    const int steps[] = {1, 5, 7};  // each walks all of them in another order
    for (int round = 0; round < 3; ++round)
        for (qsizetype k = 0; k < tags.size(); ++k) {
            const QByteArray& tag = tags[(k * steps[round]) % tags.size()];
            // The round's number goes in front, so the value shows which reading a line came from:
            // in round 1 the second tag is tags[5], with the value "1FAMC".
            const QByteArray value = QByteArray::number(round) + tag;
            b.node(1, tag.constData()).value(value.constData());
            expected << QStringLiteral("1 ") + QString::fromLatin1(tag) + u' ' + QString::fromLatin1(value);
        }
    EXPECT_EQ(ReadOnePerson(b, QStringLiteral("@I1@")), expected.join(u'\n'));
}

// Items are read where they lie in the reader's buffer: the same lines come
// back whether an item lies whole in it or runs across its end, and whether
// a text ends in its zero byte or not (an older writer's items need not).
TEST_F(NativeTest, ItemsReadAlikeAcrossTheBufferAndWithoutTheirZeroByte)
{
    constexpr int kPersons = 1500;  // far beyond one buffer of the reader
    QStringList expected;
    // Builds the file and, alongside, the lines expected from it. The expected lines are the same
    // for both settings of zero; only the bytes differ.
    const auto file = [&expected](bool zero) {
        expected.clear();
        Bytes b;
        // Stands in for the helper's own text function, which has no switch for the zero byte. For
        // this reason the lines below are spelled out item by item: 191 is the level, 192 the tag,
        // 193 the id, 194 the value.
        const auto text = [&b, zero](int tag, const QByteArray& chars) -> Bytes& {
            return b.item(tag, zero ? chars + '\0' : chars);
        };
        b.raw({0x64, 0x62, 0x6F, 0x00, 0x02});
        b.word(210, 1252).empty(203).empty(217).empty(218).word(204, kPersons).raw({1});
        for (int i = 1; i <= kPersons; ++i) {
            const QByteArray n = QByteArray::number(i);
            // Lengths that change from person to person move every item
            // across the buffer's end once in a while.
            const QByteArray note = "Notiz " + QByteArray(i % 97 + 40, char('a' + i % 26));
            // Tag lengths repeat every 11 persons and note lengths every 97, so the two together
            // repeat only after 1067 persons. Person 1 gets "_TXX" and a note of 41 letters "b".
            const QByteArray tag = "_T" + QByteArray(i % 11 + 1, 'X');
            b.raw({3}).byte(191, 0);
            text(192, "INDI");
            text(193, "@I" + n + "@").empty(194);
            b.byte(191, 1);
            text(192, "NAME");
            text(194, "Anna" + n + " /M\xFCller/");
            b.byte(191, 2);
            text(192, "GIVN");
            // A field's value takes two items: 195 names the field, then an item with that number
            // brings the text.
            b.byte(195, 102);
            text(102, "Anna" + n);
            b.byte(191, 1);
            text(192, "BIRT").empty(194).byte(191, 2);
            text(192, "DATE");
            b.byte(195, 103);
            text(103, QByteArray::number(i % 28 + 1) + ".03.1" + QByteArray::number(700 + i % 90));
            b.byte(191, 2);
            text(192, "PLAC");
            b.byte(195, 104);
            text(104, "K\xF6ln " + QByteArray::number(i % 13));
            b.byte(191, 1);
            text(192, "NOTE");
            text(194, note);
            // Continues the note's link value, so a text in parts is also moved across the
            // buffer's end.
            text(197, " Ende");
            b.byte(191, 1);
            text(192, tag);
            text(194, "x" + n);
            b.byte(191, 1);
            text(192, "FAMS");
            text(194, "@F" + QByteArray::number(i / 2 + 1) + "@");
            b.byte(191, 1);
            text(192, "OBJE").empty(194).byte(191, 2);
            text(192, "FILE");
            b.item(196, QByteArray("\xA3\xA1", 2));
            text(161, "bild" + n + ".jpg");
            text(163, "C:\\Bilder\\");
            b.raw({1});
            // Each arg fills the lowest marker still open, so the calls must stay in the order of
            // the numbers. For person 1 they give the date 2.03.1701, the place "Köln 1" and the
            // family @F1@.
            expected << QStringLiteral("0 @I%1@ INDI\n1 RIN ZQ:I%1\n1 NAME Anna%1 /M\u00fcller/\n2 GIVN Anna%1\n"
                                       "1 BIRT\n2 DATE %2.03.1%3\n2 PLAC K\u00f6ln %4\n1 NOTE %5 Ende\n"
                                       "1 %6 x%1\n1 FAMS @F%7@\n1 OBJE\n2 FILE C:\\Bilder\\bild%1.jpg")
                            .arg(i)
                            .arg(i % 28 + 1)
                            .arg(700 + i % 90)
                            .arg(i % 13)
                            .arg(QString::fromLatin1(note), QString::fromLatin1(tag))
                            .arg(i / 2 + 1);
        }
        b.raw({99});
        return b.get();
    };
    QTemporaryDir dir;
    for (const bool zero : {true, false}) {
        SCOPED_TRACE(zero ? "with zero bytes" : "without zero bytes");
        const QString path = dir.filePath(zero ? QStringLiteral("zero.wzk") : QStringLiteral("plain.wzk"));
        WriteBytes(path, file(zero));
        // The second file uses the same ids as the first, so persons left over from the first
        // could hide a failed reading.
        ClearAllData();
        ASSERT_TRUE(LoadNativeFile(path, 0, false));
        for (int i = 1; i <= kPersons; ++i) {
            const TPerson* p = AllData->GetPerson(QStringLiteral("@I%1@").arg(i));
            // Stops at the first person that differs; after one misread item the rest would mostly
            // repeat the same failure.
            ASSERT_TRUE(p) << i;
            ASSERT_EQ(Dump(p->Data), expected[i - 1]) << i;
        }
    }
}

TEST_F(NativeTest, LargeFilesUseFourBytePersonReferences)
{
    QTemporaryDir dir;
    struct Row {
        int persons;
        int referenceBytes;
    } rows[] = {{65535, 2}, {65536, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.persons);
        ClearAllData();
        TPerson* first = nullptr;
        TPerson* last = nullptr;
        for (int i = 1; i <= row.persons; ++i) {
            auto* p = new TPerson(QStringLiteral("@I%1@").arg(i));
            ListPerson(p);
            if (!first)
                first = p;
            last = p;
        }
        // Ties the last person to the first, so that the father's reference has to be written in
        // the last person section and resolved over the whole list.
        last->SetFather(first);
        StartPersonKind = 2;
        StartPerson = last;
        const QString path = dir.filePath(QStringLiteral("big%1.wzk").arg(row.persons));
        ASSERT_TRUE(SaveWzkFile(path, false, false));
        const QByteArray bytes = ReadBytes(path);
        // header: count and start person in the reference width
        const qsizetype count = bytes.indexOf(QByteArray("\xCC", 1) + char(row.referenceBytes) + '\0');
        ASSERT_GT(count, 0);
        const QByteArray start = QByteArray("\xCF", 1) + char(row.referenceBytes) + '\0';
        ASSERT_GT(bytes.indexOf(start, count), count);
        quint32 index = 0;
        for (int k = 0; k < row.referenceBytes; ++k)
            index |= quint32(uchar(bytes.at(bytes.indexOf(start, count) + 3 + k))) << (8 * k);
        EXPECT_EQ(index, quint32(row.persons - 1));
        // the father of the last person, in the last person section
        EXPECT_GT(bytes.lastIndexOf(QByteArray("\x97", 1) + char(row.referenceBytes) + '\0'), count);
        EXPECT_EQ(PeekNativePersonCount(path), row.persons);
        // Only the file with four-byte references is read back here; start person and father both
        // have to be found through them.
        if (row.persons == 65536) {
            ClearAllData();
            ASSERT_TRUE(LoadNativeFile(path, 0, true));
            ASSERT_TRUE(StartPerson);
            EXPECT_EQ(StartPerson->XrefId, QStringLiteral("@I65536@"));
            EXPECT_EQ(StartPerson->GetFather()->XrefId, QStringLiteral("@I1@"));
        }
    }
}

TEST_F(NativeTest, FilesThatAreNoNativeFamilyFilesAreRecognised)
{
    QTemporaryDir dir;
    BuildGoldenFamily();
    const QString good = dir.filePath(QStringLiteral("good.wzk"));
    ASSERT_TRUE(SaveWzkFile(good, false, false));
    const QByteArray valid = ReadBytes(good);
    QByteArray newer = valid;
    newer[2] = char(112);
    // Makes the checksum again, so that the version number, 112 instead of 111, is the only thing
    // the reader can object to.
    newer = Resealed(newer);
    QByteArray jet(64, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    // The first person section, after the checksum's bytes.
    const qsizetype headerEnd = valid.indexOf('\x03', native::kChecksumOffset + 4);
    // The answers are what the scripted user replies to questions, and the keys are the messages
    // expected in order. A result above zero means the file was read. Only the newer version asks
    // a question, and the answer alone decides between its two rows. Byte strings holding zeros
    // are given with their length, as they would otherwise end at the first zero.
    struct Row {
        const char* name;
        QByteArray bytes;
        QList<int> answers;
        int result;
        QStringList keys;
    } rows[] = {
        {"GEDCOM file", "0 HEAD\r\n1 SOUR WZK\r\n0 TRLR\r\n", {}, kNativeNotNative, {"NoWurzelkorbFile"}},
        {"truncated", valid.left(valid.size() - 1), {}, kNativeCorrupt, {"CorruptWzkFile", "OpenBackupFileInstead"}},
        {"ends after the header", valid.left(headerEnd), {}, kNativeCorrupt,
         {"CorruptWzkFile", "OpenBackupFileInstead"}},
        {"Access database", jet, {}, kNativeJetDatabase, {"NoWurzelkorbFileAhnenCo"}},
        {"WinAhnen", "WZK\x01\x02", {}, kNativeWinAhnen, {"NoWurzelkorbFileWinAhnen"}},
        {"FamilienChronik", QByteArray("\x01\x00\x00\x00\x05", 5), {}, kNativeFamilienChronik,
         {"NoWurzelkorbFileFamilienChronik"}},
        {"empty file", QByteArray(), {}, kNativeNotNative, {"NoWurzelkorbFile"}},
        {"newer version declined", newer, {IDNO}, kNativeDeclinedNewer, {"MadeWithNewerProgramVersion"}},
        {"newer version accepted", newer, {IDYES}, 1, {"MadeWithNewerProgramVersion"}},
    };
    ClearAllData();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath(QStringLiteral("test.wzk"));
        WriteBytes(path, row.bytes);
        TestUi().Reset();
        TestUi().answers = row.answers;
        TNativeRead read;
        TAllData store;
        TAllData* open = AllData;
        // ReadNativeFile is tried on a store of its own to see its exact result, which
        // LoadNativeFile reduces to yes or no. The global pointer must be set back before the
        // store goes out of scope, so the check in between is an EXPECT, which does not leave the
        // test.
        AllData = &store;
        EXPECT_EQ(ReadNativeFile(path, read), row.result);
        AllData = open;
        // The second reading needs its messages empty and its answers complete again; otherwise
        // the keys of both readings would add up.
        TestUi().Reset();
        TestUi().answers = row.answers;
        EXPECT_EQ(LoadNativeFile(path, 0, false), row.result > 0);
        EXPECT_EQ(TestUi().Keys(), row.keys);
        if (row.result <= 0) {
            // A refused file must leave no person in the list, not even those read before the
            // fault was found, as in the truncated file.
            EXPECT_EQ(PersonListAnchor, nullptr);
        }
        ClearAllData();
    }
    TestUi().Reset();
    // No row writes a file of this name, so opening it fails before there are any bytes to judge,
    // and the message is a different one from those above.
    EXPECT_FALSE(LoadNativeFile(dir.filePath(QStringLiteral("missing.wzk")), 0, false));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("WzkFileOpenError")});
}
