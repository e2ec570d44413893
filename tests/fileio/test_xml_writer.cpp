// The GedML and GEDCOM-XML writers: the element syntaxes line by line, a
// small database against hand-written expected files (fixed clock), and
// well-formed output for real files and hostile texts.

#include "../core/PersonFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "dates/DateDisplay.h"
#include "base/Encoding.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "core/PersonList.h"
#include "fileio/GedcomHeader.h"
#include "fileio/GedcomLineWriter.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "fileio/XmlWriter.h"
#include "importers/Normalizers.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

using test::ReadBytes;

// The texts are compared as bytes first and split only when they differ. A single failure names
// the first differing line, because one inserted line would shift the ones after it and flood the
// log.
void ExpectSameText(const QByteArray& actual, const QByteArray& expected, const QString& what)
{
    if (actual == expected)
        return;
    // Splitting at LF leaves the CR at the end of a line, so a wrong line ending counts as a
    // difference too.
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i) {
        if (a.value(i) != e.value(i)) {
            ADD_FAILURE() << what.toStdString() << ": line " << i + 1 << "\n  written:  " << a.value(i).toStdString()
                          << "\n  expected: " << e.value(i).toStdString();
            return;
        }
    }
}

// The XML error, or empty when the document is well-formed.
QString XmlError(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    // atEnd() also turns true once the reader has met an error, so broken input ends the loop and
    // the error can still be asked for below.
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString())
                             : QString();
}

// One GEDCOM line as it is fed to the writer. A record line has its id in tag and its type in
// value, as in {0, "@I1@", "INDI"}; a lower line has its tag and its text there.
struct XmlLine {
    int level;
    const char* tag;
    QString value;
};

// The elements the syntax writes for the lines, after the prologue, with
// the trailer; "\n" in the expected text stands for CR LF.
QString Elements(int syntax, const QList<XmlLine>& lines)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The file gets a pointer to this object, so it is declared first and outlives the file.
    TXmlLineSyntax xml;
    {
        TGedcomFile file(&buffer);
        file.SetLineSyntax(&xml);
        WriteFilePrologue(file, syntax, false);
        // The flush moves the prologue into the buffer before its size is taken. Without it, part
        // of the prologue could arrive after start and show up in the result.
        file.Flush();
        const qint64 start = buffer.data().size();
        for (const XmlLine& l : lines)
            WriteGedcomLine(file, syntax, l.level, QString::fromLatin1(l.tag), l.value, true);
        // No later line ends the last record, so its closing tag comes from the trailer, together
        // with that of the root element, whose opening tag lies before start.
        WriteFileTrailer(file, syntax);
        file.Flush();
        return QString::fromUtf8(buffer.data().mid(start)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
}

TEST(XmlLineSyntax, LinesBecomeElements)
{
    struct Case {
        const char* what;
        int syntax;
        QList<XmlLine> lines;
        const char* expected;
    };
    // In GedML the id "@I&1@" loses its at signs and has its ampersand escaped, which gives
    // REF="I&amp;1", and "_STAT" becomes a VENDOR element with TAG="STAT". The surname runs from
    // the first slash to the last, so "Hans /Mey/er/" gives "Mey/er", while "a/b" has only one
    // slash and stays plain. In GEDCOM-XML a CONC line starts a new line in the note just as CONT
    // does, an empty PLAC still gives an empty PlaceName, and FAMS writes nothing.
    const QList<Case> cases = {
        {"GedML: ids and pointers are escaped attribute values", gsGedml,
         {{0, "@F\"<1@", "FAM"}, {1, "HUSB", "@I&1@"}, {1, "_STAT", "NOT MARRIED"}},
         "<FAM ID=\"F&quot;&lt;1\">\n<HUSB REF=\"I&amp;1\"/>\n<VENDOR TAG=\"STAT\">NOT MARRIED\n</VENDOR>\n</FAM>\n"
         "</GED>\n"},
        {"GedML: events, surname, lone slash, forbidden characters, @ doubled", gsGedml,
         {{0, "@I1@", "INDI"},
          {1, "BIRT", ""},
          {2, "DATE", "1900"},
          {1, "NAME", "Hans /Mey/er/"},
          {1, "NAME", "a/b"},
          {1, "NOTE", QStringLiteral("a\u0001b&c x@y")},
          {2, "CONC", "more"},
          {1, "OCCU", "Koch"}},
         "<INDI ID=\"I1\">\n<EVEN EV=\"BIRT\">\n<DATE>1900\n</DATE>\n</EVEN>\n<NAME>Hans <S>Mey/er</S>\n</NAME>\n"
         "<NAME>a/b\n</NAME>\n<NOTE>ab&amp;c x@@y\n<CC/>more\n</NOTE>\n<EVEN EV=\"OCCU\">Koch\n</EVEN>\n</INDI>\n"
         "</GED>\n"},
        {"GedML: header source and its name, submitter and object records", gsGedml,
         {{0, "HEAD", ""},
          {1, "SOUR", "WZK"},
          {2, "NAME", "Wurzelkorb"},
          {0, "@U1@", "SUBM"},
          {0, "@O1@", "OBJE"},
          {1, "TITL", "Bild"}},
         "<HEAD>\n<SOURCE>WZK\n</SOURCE>\n</HEAD>\n<SUBMITTER ID=\"U1\">\n</SUBMITTER>\n<OBJECT ID=\"O1\">\n"
         "<TITL>Bild\n</TITL>\n</OBJECT>\n</GED>\n"},
        {"GEDCOM-XML: name parts, note pointer, empty place, address in an event", gsGedcomXml,
         {{0, "@I1@", "INDI"},
          {1, "NAME", "/Berg/"},
          {1, "FAMS", "@F1@"},
          {1, "NOTE", "@N1@"},
          {0, "@EV1@", "BIRT"},
          {1, "ADDR", ""},
          {1, "PLAC", ""},
          {1, "PLAC", QStringLiteral("K\u00F6ln")},
          {2, "ADDR", "Kirche"}},
         "<IndividualRec Id=\"I1\">\n"
         "<IndivName><NamePart Type=\"given name\"></NamePart><NamePart Type=\"surname\">Berg</NamePart>\n"
         "</IndivName>\n<Note>\n<Link Target=\"IndividualRec\" Ref=\"N1\"/>\n</Note>\n</IndividualRec>\n"
         "<EventRec Id=\"EV1\" Type=\"birth\" VitalType=\"birth\">\n<Place><PlaceName/></Place>\n"
         "<Place><PlaceName>K\u00F6ln\n<PlacePart Type=\"church\">Kirche\n</PlacePart>\n</PlaceName></Place>\n"
         "</EventRec>\n</GEDCOM>\n"},
        {"GEDCOM-XML: note continuations, entities, address lines", gsGedcomXml,
         {{0, "@I1@", "INDI"},
          {1, "NOTE", "a & <b> x@y"},
          {2, "CONC", "c\"d"},
          {2, "CONT", "e'f"},
          {0, "@CN1@", "SUBM"},
          {1, "ADDR", "Weg 1"},
          {2, "CONT", "Ort"}},
         "<IndividualRec Id=\"I1\">\n<Note>a &amp; &lt;b&gt; x@@y\nc&quot;d\ne&apos;f\n</Note>\n</IndividualRec>\n"
         "<ContactRec Id=\"CN1\">\n<MailAddress><AddrLine>Weg 1\n</AddrLine>\n<AddrLine>Ort</AddrLine></MailAddress>\n"
         "</ContactRec>\n</GEDCOM>\n"},
    };
    for (const Case& c : cases) {
        const QString written = Elements(c.syntax, c.lines);
        // Both sides are converted to std::string so that a failure prints them as readable text.
        EXPECT_EQ(written.toStdString(), QString::fromUtf8(c.expected).toStdString()) << c.what;
        // The written part ends with the root's closing tag but lacks the opening one, so a plain
        // root tag is put in front before the parser checks the nesting.
        const QByteArray doc = (c.syntax == gsGedml ? QByteArray("<GED>\n") : QByteArray("<GEDCOM>\n")) + written.toUtf8();
        EXPECT_TRUE(XmlError(doc).isEmpty()) << c.what << ": " << XmlError(doc).toStdString();
    }
}

class XmlWriterTest : public test::PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        // A fixed code page makes the output that is not UTF-8 the same on every machine; the
        // question marks expected for unmappable characters rest on it.
        SetAnsiCodePage(1252);
        // These variables are shared by the whole program and outlive a test, so each test starts
        // from known values.
        OriginSourceIds.clear();
        CurrentFileName.clear();
        StartPerson = nullptr;
        StartPersonKind = 0;
        CurrentPerson = nullptr;
    }
    void TearDown() override
    {
        // The person pointers are cleared before the base class tears down, so they no longer
        // point to this test's persons when it runs.
        CurrentFileName.clear();
        CurrentPerson = nullptr;
        StartPerson = nullptr;
        PersonTest::TearDown();
    }

    // Event dates are set in the display form, so the GEDCOM spelling used in the tests is
    // converted first.
    static QString Date(const char* gedcom) { return GedcomDateToDisplay(QString::fromLatin1(gedcom)); }

    // The database the expected files describe.
    void BuildSmallDatabase()
    {
        TPerson* anna = Make(QStringLiteral("Anna"), 2, QStringLiteral("Berg"));
        TPerson* bernd = Make(QStringLiteral("Bernd"), 1, QStringLiteral("Berg"));
        TPerson* clara = Make(QStringLiteral("Clara"), 2, QStringLiteral("Berg"));
        // A new person comes with a made _UID. Fixed ones replace it here, since the written files
        // are compared byte for byte with stored ones.
        anna->SetValueByPath(QStringLiteral("_UID"), QStringLiteral("UID-A"));
        bernd->SetValueByPath(QStringLiteral("_UID"), QStringLiteral("UID-B"));
        clara->SetValueByPath(QStringLiteral("_UID"), QStringLiteral("UID-C"));
        anna->SetValueByPath(QStringLiteral("BIRT.DATE"), Date("1 JAN 1900"));
        anna->SetValueByPath(QStringLiteral("BIRT.PLAC"), QStringLiteral("K\u00F6ln & Umland"));
        anna->SetValueByPath(QStringLiteral("RELI"), QStringLiteral("rk"));
        // The markup characters, the quotes and the line break bring both escaping and note
        // continuation into the comparison.
        anna->SetValueByPath(QStringLiteral("NOTE"), QStringLiteral("Erste <Zeile>\r\nZweite \"Zeile\""));
        bernd->SetValueByPath(QStringLiteral("CHR.DATE"), Date("2 FEB 1898"));
        bernd->SetValueByPath(QStringLiteral("CHR.ADDR"), QStringLiteral("St. Peter"));
        bernd->SetValueByPath(QStringLiteral("CHR._GODP"), QStringLiteral("Otto Pate"));
        bernd->SetValueByPath(QStringLiteral("OCCU"), QStringLiteral("B\u00E4cker"));
        bernd->SetValueByPath(QStringLiteral("SOUR"), QStringLiteral("Kirchenbuch K\u00F6ln"));
        // The change date and time are set as they stand, without Date(), unlike the event dates
        // above.
        bernd->SetValueByPath(QStringLiteral("CHAN.DATE"), QStringLiteral("3 MAR 2020"));
        bernd->SetValueByPath(QStringLiteral("CHAN.DATE.TIME"), QStringLiteral("12:00:00"));
        clara->SetValueByPath(QStringLiteral("DEAT.PLAC"), QStringLiteral("Bonn"));
        TMyData* family = AllData->SetParents(bernd, anna, clara);
        ASSERT_NE(family, nullptr);
        // The id is checked here so that a change in numbering shows at its source and not just as
        // a difference in the files. A failed ASSERT leaves only this helper; the calling test
        // goes on.
        ASSERT_EQ(family->GetXrefId(), "@F1@");
        family->SetValueByPath(u"MARR.DATE", Date("5 MAY 1925"));
        family->SetValueByPath(u"MARR.PLAC", QStringLiteral("K\u00F6ln"));
        AllData->SetSubmitter(QStringLiteral("Hans Autor\nWeg 1\n12345 Ort"));
        CurrentPerson = anna;
    }

    static QByteArray Write(int kind)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteXmlToDevice(buffer, QStringLiteral("x.xml"), kind, true));
        return buffer.data();
    }

    // Each test object has its own directory, which is removed together with it.
    QTemporaryDir dir_;
};

TEST_F(XmlWriterTest, SmallDatabaseGivesTheExpectedFiles)
{
    BuildSmallDatabase();
    // The user's marks in the work numbers survive the export.
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        p->WorkNumber = 42;
    const QString golden = test::FixtureDir() + QStringLiteral("/golden/");
    // The casts to int give both pairs the same type, which the braced list needs for the loop.
    for (const auto& [name, kind] : {std::pair{QStringLiteral("small.gedml"), int(xkGedml)},
                                     std::pair{QStringLiteral("small.xml"), int(xkGedcomXml)}}) {
        const QString path = dir_.filePath(name);
        ASSERT_TRUE(WriteXmlFile(path, kind, true, true)) << name.toStdString();
        const QByteArray bytes = ReadBytes(path);
        ExpectSameText(bytes, ReadBytes(golden + name), name);
        EXPECT_TRUE(XmlError(bytes).isEmpty()) << name.toStdString() << XmlError(bytes).toStdString();
    }
    // Both kinds have been written by now, so a mark changed by either of them shows here.
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        EXPECT_EQ(p->WorkNumber, 42);
    // A successful export shows no message; the failing one further down leaves its key in this
    // same list.
    EXPECT_TRUE(test::TestUi().Keys().isEmpty());
}

TEST_F(XmlWriterTest, HostileTextsStayWellFormed)
{
    const QString nasty = QStringLiteral("a\u0001b\u000Bc<d>&e\"f'g") + QChar(0xD800) + QStringLiteral("h\uFFFEi");
    const QString clean = QStringLiteral("abc<d>&e\"f'ghi");
    // The two control characters are dropped here too, but the surrogate and U+FFFE have no place
    // in the code page and arrive as question marks: "g", "?", "h", "?", "i".
    const QString ansi = QStringLiteral("abc<d>&e\"f'g?h?i");  // what the code page makes of the rest
    // The extra slash in the surname collides with the slashes that mark a surname in a GEDCOM
    // name.
    TPerson* p = Make(nasty, 1, QStringLiteral("X/Y") + nasty);
    TPerson* q = Make(QStringLiteral("Q"), 2);
    p->SetValueByPath(QStringLiteral("NOTE"), nasty);
    p->SetValueByPath(QStringLiteral("SOUR"), nasty);
    p->SetValueByPath(QStringLiteral("CHR._GODP"), nasty);
    p->SetValueByPath(QStringLiteral("OBJE.FILE"), QStringLiteral("/x/\"<&>.jpg"));
    // A null third person still gives a family, which is needed here only to carry the marriage
    // place.
    TMyData* family = AllData->SetParents(p, q, nullptr);
    ASSERT_NE(family, nullptr);
    family->SetValueByPath(u"MARR.PLAC", nasty);
    AllData->SetSubmitter(nasty + u'\n' + nasty);
    for (const int kind : {int(xkGedml), int(xkGedcomXml)}) {
        for (const bool utf8 : {true, false}) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            // The file name holds markup characters as well, so it must not break the document
            // wherever the writer puts it.
            ASSERT_TRUE(WriteXmlToDevice(buffer, QStringLiteral("<&>.xml"), kind, utf8));
            const QByteArray bytes = buffer.data();
            ASSERT_TRUE(XmlError(bytes).isEmpty()) << kind << utf8 << XmlError(bytes).toStdString();
            // The note comes back as the text without what XML cannot carry.
            QXmlStreamReader reader(bytes);
            bool found = false;
            // The search goes on past notes with other texts and stops at the first match.
            // readElementText() raises an error on a child element, which also ends the loop, so
            // the note must come as plain text. trimmed() takes off the line break the writer puts
            // before the closing tag.
            while (!reader.atEnd() && !found)
                if (reader.readNext() == QXmlStreamReader::StartElement &&
                    reader.name() == (kind == xkGedml ? u"NOTE" : u"Note"))
                    found = reader.readElementText().trimmed() == (utf8 ? clean : ansi);
            EXPECT_TRUE(found) << kind << utf8;
        }
    }
}

// A person's note or source that links to a record is written as that
// record's text: the file holds no records of that kind to link to.
TEST_F(XmlWriterTest, LinkedNotesAndSourcesAreWrittenAsTheirTexts)
{
    TPerson* a = Make(QStringLiteral("Anna"), 2, QStringLiteral("Berg"));
    TPerson* b = Make(QStringLiteral("Bert"), 1, QStringLiteral("Berg"));
    AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"))->SetValue(QStringLiteral("Linked note"));
    AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S7@"))->SetValueByPath(u"TITL", QStringLiteral("Church book"));
    a->SetValueByPath(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
    a->SetValueByPath(QStringLiteral("SOUR"), QStringLiteral("@S7@"));
    b->SetValueByPath(QStringLiteral("NOTE"), QStringLiteral("@N9@"));  // names no record
    // The expected pieces stop before the closing tag, because the writer puts a line break
    // between the text and that tag.
    const struct {
        int kind;
        QStringList present;
    } cases[] = {
        {xkGedml, {QStringLiteral("<NOTE>Linked note"), QStringLiteral("<SOUR>Church book")}},
        {xkGedcomXml, {QStringLiteral("<Note>Linked note"), QStringLiteral("<Title>Church book")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(WriteXmlToDevice(buffer, QStringLiteral("x.xml"), c.kind, true));
        const QString text = QString::fromUtf8(buffer.data());
        for (const QString& p : c.present)
            EXPECT_TRUE(text.contains(p)) << p.toStdString();
        // An id could survive as a quoted attribute value, "N1", or as a pointer in the text,
        // @N1@, so both spellings are searched for. N9 must vanish although there is no text to
        // put in its place.
        for (const char* id : {"N1", "N9", "S7"})
            EXPECT_FALSE(text.contains(QStringLiteral("\"%1\"").arg(QLatin1String(id))) ||
                         text.contains(u'@' + QLatin1String(id) + u'@'))
                << id;
        // The count of one shows that the text stands only where the person links to it and is not
        // written a second time for the record itself.
        EXPECT_EQ(text.count(QStringLiteral("Linked note")), 1);
    }
}

TEST_F(XmlWriterTest, FailedWriteIsReported)
{
    Make(QStringLiteral("A"), 1);
    // The directory "missing" was never made, so the file cannot be created. The caller learns of
    // it through the return value and the user through the message.
    EXPECT_FALSE(WriteXmlFile(dir_.filePath(QStringLiteral("missing/x.xml")), xkGedcomXml, true, true));
    EXPECT_TRUE(test::TestUi().Keys().contains(QStringLiteral("ProblemWhileSaving")));
}

class XmlRealFileTest : public test::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        SetAnsiCodePage(1252);
        CurrentFileName.clear();
    }
    void TearDown() override
    {
        // The data of the last file read are dropped before the base class tears down.
        ClearAllData();
        CurrentFileName.clear();
        CoreTest::TearDown();
    }
};

// Real files in both kinds: well-formed, every person once, every marriage
// link naming the marriage event of its own family's partners.
TEST_F(XmlRealFileTest, RealFilesGiveWellFormedXml)
{
    const QStringList files = test::RealGedcomFiles();
    // Without this check an empty list would skip the loop and the test would pass without reading
    // anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        // Data, import report and user interface are emptied for each file, so nothing from the
        // file before it enters the counts.
        ClearAllData();
        ImportReport().ClearReport();
        test::TestUi().Reset();
        // Two Yes answers stand ready for questions the import may ask.
        test::TestUi().answers = {IDYES, IDYES};
        ASSERT_TRUE(ImportGedcomFile(file, gimOpen, false)) << name.toStdString();
        RunAfterReadSteps(gimOpen);
        // The count is taken after the steps that follow reading, since they may still change the
        // data, and it serves for both kinds.
        const int persons = CountListedPersons(PersonListAnchor);
        for (const int kind : {int(xkGedml), int(xkGedcomXml)}) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(WriteXmlToDevice(buffer, name, kind, true));
            QXmlStreamReader reader(buffer.data());
            int personRecords = 0;
            QString record, element, familyHusb, familyWife;
            // The first map is filled from the family records and the second from the marriage
            // event records; they are compared once the whole document has been read.
            QHash<QString, QSet<QString>> marriageLinks, marriageEvents;  // M id -> partner ids
            QSet<QString> familyMarriage;
            // Every reference names a record of the file; no text stands for a link.
            QSet<QString> ids;
            // A reference may come before the record it names, so references are only collected
            // here and looked up after the loop.
            QStringList refs;
            // This is the element opened last; end tags do not set it back.
            QString textElement;
            while (!reader.atEnd()) {
                const QXmlStreamReader::TokenType token = reader.readNext();
                if (token == QXmlStreamReader::Characters && !reader.isWhitespace()) {
                    const QString text = reader.text().toString().trimmed();
                    EXPECT_FALSE((textElement == u"Title" || textElement == u"Note" || textElement == u"NOTE" ||
                                  textElement == u"SOUR") &&
                                 coretext::IsXref(text))
                        << name.toStdString() << " kind " << kind << ": " << textElement.toStdString() << " "
                        << text.toStdString();
                }
                if (token != QXmlStreamReader::StartElement)
                    continue;
                const QString tag = reader.name().toString();
                const auto attrs = reader.attributes();
                textElement = tag;
                // Attribute names are case-sensitive: GedML writes ID and REF, GEDCOM-XML writes
                // Id and Ref.
                for (const char* id : {"ID", "Id"})
                    if (attrs.hasAttribute(QLatin1String(id)))
                        ids.insert(attrs.value(QLatin1String(id)).toString());
                for (const char* ref : {"REF", "Ref"})
                    if (attrs.hasAttribute(QLatin1String(ref)))
                        refs << attrs.value(QLatin1String(ref)).toString();
                if (tag == u"INDI" || tag == u"IndividualRec")
                    ++personRecords;
                // A new record resets the state, so that a link is never counted for the record
                // before it. GedML record tags do not end in "Rec", so for that kind record stays
                // empty and the marriage checks below collect nothing.
                if (tag.endsWith(u"Rec")) {
                    record = tag + u' ' + attrs.value(QStringLiteral("Id")).toString();
                    element.clear();
                    familyMarriage.clear();
                }
                // Child is remembered although no branch below asks for it: otherwise a child's
                // link would still count under the partner element before it and add the child to
                // the partners.
                if (tag == u"HusbFath" || tag == u"WifeMoth" || tag == u"BasedOn" || tag == u"Participant" ||
                    tag == u"Child")
                    element = tag;
                if (tag != u"Link")
                    continue;
                const QString ref = attrs.value(QStringLiteral("Ref")).toString();
                if (record.startsWith(u"FamilyRec") && element == u"BasedOn") {
                    marriageLinks[ref] = familyMarriage;
                } else if (record.startsWith(u"FamilyRec") && (element == u"HusbFath" || element == u"WifeMoth")) {
                    familyMarriage.insert(ref);
                } else if (record.startsWith(u"EventRec M") && element == u"Participant") {
                    // "EventRec " has nine characters, so "EventRec M3" gives the key "M3", the
                    // same form a BasedOn link has in its Ref.
                    marriageEvents[record.mid(9)].insert(ref);
                }
            }
            ASSERT_FALSE(reader.hasError()) << name.toStdString() << " kind " << kind << ": line "
                                            << reader.lineNumber() << " " << reader.errorString().toStdString();
            EXPECT_EQ(personRecords, persons) << name.toStdString() << " kind " << kind;
            for (const QString& ref : refs)
                EXPECT_TRUE(ids.contains(ref)) << name.toStdString() << " kind " << kind << ": " << ref.toStdString();
            if (kind == xkGedcomXml) {
                // The BasedOn link follows the partners in the family record,
                // so its partner set is complete when it is read.
                EXPECT_EQ(marriageLinks.size(), marriageEvents.size()) << name.toStdString();
                // value() gives an empty set for an unknown id, so a link to an event without
                // participants fails as soon as the family names a partner. The equal sizes above
                // catch events that no family links to.
                for (auto it = marriageLinks.cbegin(); it != marriageLinks.cend(); ++it)
                    EXPECT_EQ(marriageEvents.value(it.key()), it.value()) << name.toStdString() << " "
                                                                          << it.key().toStdString();
            }
        }
    }
}

}  // namespace
