// Round trips through the GEDCOM writer: every GEDCOM file of the test data
// and the fixtures (tests/fixtures/roundtrip/ holds one small file per kind
// of input that once changed on the way), read, written in UTF-8 and in the
// ANSI code page and read again gives exactly the same data; every import
// step run again on what the import made changes nothing; and no value of
// an input file is missing from the written file unless the import report
// accounts for it.

#include "../core/CoreFixture.h"
#include "DialectReport.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "dates/DateDisplay.h"
#include "base/Encoding.h"
#include "core/CoreMessages.h"
#include "core/PersonList.h"
#include "fileio/DataDump.h"
#include "dates/DateKeywords.h"
#include "fileio/GedcomHeader.h"
#include "fileio/GedcomLineReader.h"
#include "fileio/GedcomLineWriter.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "importers/ImportReport.h"
#include "core/RecordRepairs.h"
#include "importers/Normalizers.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace wzk::test {
namespace {

QString LettersAndDigits(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

// One fact of a file: record type and id, tag path below the record, value
// (CONC and CONT joined), compared by its meaning: blanks collapsed, dates
// in their GEDCOM form.
struct Fact {
    QString Type;
    QString Id;
    QString Path;
    QString Value;
    bool HasLines = false;  // lines below it
    QString Key() const { return Type + u' ' + Id + u' ' + Path + QStringLiteral(" [") + Value + u']'; }
};

QString Comparable(const QString& path, const QString& value)
{
    const QString v = value.simplified();
    const QString tag = path.section(u'.', -1);
    if (tag == u"DATE" || tag == u"_DATE")
        return DateKeywordsToGedcom(GedcomDateToDisplay(v));
    return v;
}

QList<Fact> FactsOf(const QByteArray& bytes)
{
    GedcomReader reader;
    reader.OpenBytes(bytes);
    GedcomHeaderInfo info;
    GedcomHeaderOptions options;
    options.Quiet = true;
    DetectGedcomEncoding(reader, info);
    TestUi().answers = {IDYES, IDYES};
    EXPECT_TRUE(FindGedcomHeader(reader, info, options));
    EXPECT_TRUE(ReadGedcomHeader(reader, info, options));
    QList<Fact> facts;
    QString type;
    QString id;
    int lastLevel = 0;
    while (reader.ReadGedcomLine()) {
        const QString& tag = reader.Tag();
        if (reader.Level() == 0) {
            type = reader.IsRecordLine() ? reader.Value().section(u' ', 0, 0) : tag;
            id = reader.IsRecordLine() ? tag : reader.Value();
            lastLevel = 0;
            continue;
        }
        if (type == u"HEAD" || type == u"TRLR")
            continue;
        if ((tag == u"CONC" || tag == u"CONT") && !facts.isEmpty()) {
            facts.last().Value += (tag == u"CONT" ? QStringLiteral("\n") : QString()) + reader.Value();
            continue;
        }
        if (lastLevel > 0 && reader.Level() > lastLevel)
            facts.last().HasLines = true;
        lastLevel = reader.Level();
        facts.append({type, id, reader.Path().toString(), reader.Value()});
    }
    for (Fact& f : facts)
        f.Value = Comparable(f.Path, f.Value);
    return facts;
}

const char* const kProgramFiles[] = {"bach-paf.ged",         "basic-legacy.ged",        "harry-potter-ftm.ged",
                                     "kennedy-easytree.ged", "lincoln-ansel.ged",       "royal92.ged",
                                     "simpsons-gramps.ged",  "us-presidents-ibmpc.ged", "washington-familyorigins.ged"};

class GedcomRoundTripTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        SetAnsiCodePage(1252);
        CurrentFileName.clear();
    }
    void TearDown() override
    {
        ClearAllData();
        CurrentFileName.clear();
        CoreTest::TearDown();
    }

    static bool Import(const QString& path)
    {
        ClearAllData();
        ImportReport().ClearReport();
        TestUi().Reset();
        TestUi().answers = {IDYES, IDYES};  // files without a version are opened anyway
        if (!ImportGedcomFile(path, gimOpen, false))
            return false;
        RunAfterReadSteps(gimOpen);
        return true;
    }

    // The dump without the header record, compared by meaning:
    // - dates by their GEDCOM form, blank runs in a date phrase as one blank
    //   (two held texts of one date are one date);
    // - without the empty lines that the writer leaves out: a line without
    //   value and without lines below it, other than DATE, _DATE, _UID, a
    //   person's NAME and an ADDR beside contact lines (the import removes
    //   them as well);
    // - a given name with a call name in double quotes as the name without
    //   the quotes and a _RUFNAME line, which is how the name import reads it
    //   when no "_" stands in the name.
    // The dump of the data, compared as it is: of the header record what
    // the program keeps of it, every line the writer does not make from the
    // program's state (the file's program, date, name, character set,
    // version, the start and colour persons).
    static QStringList Dump()
    {
        static const QStringList kMade = {QStringLiteral("CHAR"), QStringLiteral("SOUR"),     QStringLiteral("DATE"),
                                          QStringLiteral("SUBM"), QStringLiteral("FILE"),     QStringLiteral("GEDC"),
                                          QStringLiteral("_ORGSOUR"), QStringLiteral("_NAVM"), QStringLiteral("_HOME"),
                                          QStringLiteral("_HME"), QStringLiteral("_COLI")};
        QStringList lines{QStringLiteral("HEAD NOTE ") + AllData->GetHeaderNote(),
                          QStringLiteral("HEAD COPR ") + AllData->GetCopyright()};
        bool header = false;
        bool made = false;
        for (const QString& l : DataDumpText(*AllData).split(u'\n')) {
            if (l.startsWith(QStringLiteral("0 ")))
                header = l == u"0 HEAD" || l.startsWith(QStringLiteral("0 HEAD "));
            if (header) {
                if (l.startsWith(QStringLiteral("1 ")))
                    made = kMade.contains(l.section(u' ', 1, 1));
                if (!l.startsWith(QStringLiteral("0 ")) && !made)
                    lines << QStringLiteral("HEAD ") + l;
            } else if (!l.isEmpty()) {
                lines << l;
            }
        }
        return lines;
    }

    // The files of other programs (the test fails unless all are there).
    static QStringList ProgramFiles() { return RealGedcomFiles(); }

    // Every GEDCOM file of the test data and the fixtures, each once.
    static QStringList AllFiles()
    {
        QStringList files;
        QSet<QString> seen;
        auto add = [&](const QString& path) {
            if (!seen.contains(QFileInfo(path).canonicalFilePath())) {
                seen.insert(QFileInfo(path).canonicalFilePath());
                files << path;
            }
        };
        for (const QString& f : ProgramFiles())
            add(f);
        QDirIterator it(FixtureDir(), {QStringLiteral("*.ged")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList fixtures;
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.contains(QLatin1String("/hostile/")))  // broken on purpose, checked on their own
                fixtures << path;
        }
        fixtures.sort();
        for (const QString& f : fixtures)
            add(f);
        return files;
    }

    QTemporaryDir dir_;
};

// The second dump without the _UID lines of persons that had none when the
// file was written (the reader gives every person one).
QStringList WithoutNewUids(const QStringList& first, const QStringList& second)
{
    QSet<QString> withUid;
    QString record;
    for (const QString& l : first) {
        if (l.startsWith(QStringLiteral("0 ")))
            record = l;
        else if (l.startsWith(QStringLiteral("1 _UID")))
            withUid.insert(record);
    }
    QStringList out;
    for (const QString& l : second) {
        if (l.startsWith(QStringLiteral("0 ")))
            record = l;
        else if (l.startsWith(QStringLiteral("1 _UID")) && record.endsWith(QStringLiteral(" INDI")) &&
                 !withUid.contains(record))
            continue;
        out << l;
    }
    return out;
}

// The second dump without the FORM lines the writer added: GEDCOM asks for a
// FORM with every media file, and the writer gives one from the file's
// extension where the data has none.
QStringList WithoutAddedForms(const QStringList& first, const QStringList& second)
{
    static const QRegularExpression form(QStringLiteral("^\\d+ FORM "));
    QStringList out;
    qsizetype i = 0;
    for (const QString& l : second) {
        if (i < first.size() && first.at(i) == l) {
            out << l;
            ++i;
        } else if (!form.match(l).hasMatch()) {
            out << l;
        }
    }
    return out;
}

// The first difference of two dumps, for the message.
std::string FirstDifferingLine(const QStringList& x, const QStringList& y)
{
    for (qsizetype i = 0; i < qMax(x.size(), y.size()); ++i)
        if (x.value(i) != y.value(i))
            return QStringLiteral("line %1:\n  first read:  %2\n  second read: %3")
                .arg(i + 1)
                .arg(x.value(i), y.value(i))
                .toStdString();
    return {};
}

// Every file that can be opened, written in UTF-8 and in the ANSI code page,
// reads back to exactly the data held when it was written.
TEST_F(GedcomRoundTripTest, WrittenFilesReadBackToTheSameData)
{
    const QStringList files = AllFiles();
    QStringList read;
    for (const QString& input : files) {
        SCOPED_TRACE(input.toStdString());
        if (!Import(input))
            continue;  // a file the tests of refusals use
        read << QFileInfo(input).fileName();
        const QString utf8Path = dir_.filePath(QStringLiteral("utf8.ged"));
        const QString ansiPath = dir_.filePath(QStringLiteral("ansi.ged"));
        ASSERT_TRUE(WriteGedcomFile(utf8Path, true, true));
        ASSERT_TRUE(WriteGedcomFile(ansiPath, true, false));
        // The data as written (a write may stamp change dates).
        const QStringList first = Dump();

        ASSERT_TRUE(Import(utf8Path));
        const QStringList utf8 = WithoutAddedForms(first, WithoutNewUids(first, Dump()));
        EXPECT_TRUE(utf8 == first) << "UTF-8: " << FirstDifferingLine(first, utf8);

        // ANSI holds what the code page can hold: characters it lacks were
        // replaced, nothing else changed.
        ASSERT_TRUE(Import(ansiPath));
        QStringList expected;
        for (const QString& l : first)
            expected << TextAsWritten(l, false);
        const QStringList ansi = WithoutAddedForms(expected, WithoutNewUids(first, Dump()));
        EXPECT_TRUE(ansi == expected) << "ANSI: " << FirstDifferingLine(expected, ansi);
    }
    for (const char* name : kProgramFiles)
        EXPECT_TRUE(read.contains(QString::fromLatin1(name))) << name;
    for (const char* name : {"dates.ged", "names.ged", "addresses.ged", "empty-source-lines.ged", "repeated-ids.ged",
                             "ansel-header.ged", "own-file.ged", "header-lines.ged"})
        EXPECT_TRUE(read.contains(QString::fromLatin1(name))) << name;
}

// Every step of the import, run once more on what the import made of a
// file, changes nothing and reports nothing: the names, the dates, the
// addresses and source links, the empty lines, the source program's own
// steps, and the link repairs after reading.
TEST_F(GedcomRoundTripTest, ImportStepsChangeNothingTheSecondTime)
{
    for (const QString& input : AllFiles()) {
        SCOPED_TRACE(input.toStdString());
        if (!Import(input))
            continue;
        const QStringList once = Dump();
        const QString sourceId = GedcomSourceId;
        const TImportDialect* dialect = SelectImportDialect(sourceId);
        TImportReportList notices;
        ImportChangeCount = 0;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
            RunDialectNormaliser(dialect, p, &notices);
            NormalizeNames(p, sourceId);
            NormalizeAddresses(p);
            NormalizeSourceLinks(p);
            EXPECT_EQ(RemoveEmptyLines(p->Data), 0) << p->XrefId.toStdString();
        }
        QStringList dates;
        std::vector<TMyData*> records;
        for (int t = 0; t < AllData->RecordTypeCount(); ++t) {
            const TRecordList* list = AllData->RecordListAt(t);
            for (int i = 0; i < list->Count(); ++i)
                records.push_back(list->PersonAt(i) ? list->PersonAt(i)->Data : list->RecordAt(i));
        }
        for (TMyData* record : records) {
            if (!record || record->GetTag() == u"HEAD")
                continue;
            if (record->GetTag() == u"FAM") {
                record->NormalizeAddresses();
                record->NormalizeSourceLinks();
                EXPECT_FALSE(RunDialectNormaliser(dialect, record, &notices)) << record->GetXrefId().toStdString();
            }
            if (record->GetTag() != u"INDI") {
                EXPECT_EQ(RemoveEmptyLines(record), 0) << record->GetXrefId().toStdString();
            }
            std::vector<TMyData*> stack{record};
            while (!stack.empty()) {
                TMyData* n = stack.back();
                stack.pop_back();
                for (int i = 0; i < n->ChildCount(); ++i)
                    stack.push_back(n->GetChild(i));
                if (n->GetTag() == u"DATE" || n->GetTag() == u"_DATE")
                    if (GedcomDateToDisplay(n->GetValue()) != n->GetValue())
                        dates << n->GetValue();
            }
        }
        RunRecordTypeSteps(dialect, &notices);
        EXPECT_EQ(ImportChangeCount, 0);
        EXPECT_TRUE(notices.Lines.isEmpty()) << notices.Lines.join(u'\n').toStdString();
        EXPECT_TRUE(dates.isEmpty()) << dates.join(u'\n').toStdString();
        EXPECT_EQ(AllData->CorrectLinks(), 0);
        EXPECT_FALSE(ImportHooks.RepairFamilies());
        const QStringList twice = Dump();
        EXPECT_TRUE(twice == once) << FirstDifferingLine(once, twice);
    }
}

// Lines without value in sources and repositories are removed at import,
// as in persons and families, and the report counts them; an empty address
// beside empty contact lines goes with them.
TEST_F(GedcomRoundTripTest, EmptyLinesOfSourcesAndRepositoriesGoAtImport)
{
    ASSERT_TRUE(Import(FixtureDir() + QStringLiteral("/roundtrip/empty-source-lines.ged")));
    auto record = [](const char* type, const char* id) {
        return DumpTree(AllData->GetRecord(QString::fromLatin1(type), QString::fromLatin1(id)));
    };
    EXPECT_EQ(record("SOUR", "@S1@"), QStringLiteral("1 AUTH Church book\n1 REPO @R1@\n1 ABBR ."));
    EXPECT_EQ(record("SOUR", "@S2@"), QStringLiteral("1 TITL Census 1900"));
    EXPECT_EQ(record("REPO", "@R1@"), QStringLiteral("1 NAME Archive\n1 ADDR\n2 CITY Fulda"));
    EXPECT_EQ(record("REPO", "@R2@"), QStringLiteral("1 NAME Library"));
    // Eight empty lines and the given name taken from the NAME line.
    EXPECT_EQ(ImportChangeCount, 9);
    EXPECT_EQ(CorrectionSummary(ImportReport().ErsetztList.Lines).last(), TranslateKeyCount(QStringLiteral("CorrectionsMade"), 9));
}

// Facts of the input missing from the written file are accepted only when
// they hold nothing (an empty line without lines below it, a name without
// letters), or when the
// import report accounts for them: the NAME line is rebuilt from the name
// parts (its letters and digits stand in the written NAME, which adds prefix
// and suffix), and a correction the report counts changed only marks of a
// value (call-name quotes, "_" for blanks), its letters and digits kept.
TEST_F(GedcomRoundTripTest, NoValueOfTheInputIsLost)
{
    const QStringList files = ProgramFiles();
    EXPECT_EQ(files.size(), qsizetype(std::size(kProgramFiles)));
    for (const QString& input : files) {
        SCOPED_TRACE(input.toStdString());
        ASSERT_TRUE(Import(input));
        const QString written = dir_.filePath(QStringLiteral("facts.ged"));
        ASSERT_TRUE(WriteGedcomFile(written, true, true));
        const QList<Fact> in = FactsOf(ReadBytes(input));
        const QList<Fact> out = FactsOf(ReadBytes(written));
        QHash<QString, int> have;
        QHash<QString, QList<const Fact*>> byRecordPath;
        for (const Fact& f : out) {
            ++have[f.Key()];
            byRecordPath[f.Type + u' ' + f.Id + u' ' + f.Path].append(&f);
        }
        const bool corrections = ImportReport().ErsetztList.Lines.contains(
            TranslateKeyCount(QStringLiteral("CorrectionsMade"), ImportChangeCount));
        QStringList lost;
        int corrected = 0;
        for (const Fact& f : in) {
            int& n = have[f.Key()];
            if (n > 0) {
                --n;
                continue;
            }
            if (f.Value.isEmpty() && !f.HasLines)
                continue;
            // Family Origins writes ages as date words; its normaliser turns
            // them into age notes of the event.
            if (f.Path.endsWith(u".DATE") && (f.Value == u"CHILD" || f.Value == u"INFANT"))
                continue;
            // EasyTree writes the title of a source as its NAME; its
            // normaliser makes that line the title.
            if (f.Type == u"SOUR" && f.Path == u"NAME") {
                const QList<const Fact*> titles = byRecordPath.value(f.Type + u' ' + f.Id + QStringLiteral(" TITL"));
                if (std::any_of(titles.begin(), titles.end(), [&](const Fact* o) { return o->Value == f.Value; }))
                    continue;
            }
            const QList<const Fact*> same = byRecordPath.value(f.Type + u' ' + f.Id + u' ' + f.Path);
            const QString letters = LettersAndDigits(f.Value);
            if (f.Path == u"NAME" && (letters.isEmpty() || std::any_of(same.begin(), same.end(), [&](const Fact* o) {
                                          return LettersAndDigits(o->Value).contains(letters);
                                      })))
                continue;
            if (corrections && std::any_of(same.begin(), same.end(), [&](const Fact* o) {
                    return LettersAndDigits(o->Value) == letters;
                })) {
                ++corrected;
                continue;
            }
            lost << f.Key();
        }
        EXPECT_TRUE(lost.isEmpty()) << lost.size() << " values lost: " << lost.join(u'\n').toStdString();
        EXPECT_LE(corrected, ImportChangeCount);
    }
}

}  // namespace
}  // namespace wzk::test
