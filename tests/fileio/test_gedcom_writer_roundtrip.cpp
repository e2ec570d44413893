// Round trips through the GEDCOM writer: every file of other programs read,
// written in UTF-8 and in the ANSI code page and read again gives the same
// data; and no value of an input file is missing from the written file
// unless the import report accounts for it.

#include "../core/CoreFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "common/DateDisplay.h"
#include "common/Encoding.h"
#include "core/CoreMessages.h"
#include "core/PersonList.h"
#include "fileio/DataDump.h"
#include "fileio/DateKeywords.h"
#include "fileio/GedcomHeader.h"
#include "fileio/GedcomLineReader.h"
#include "fileio/GedcomLineWriter.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "fileio/ImportReport.h"
#include "importers/Normalizers.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QDir>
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
    static QStringList Dump()
    {
        QStringList lines;
        bool header = false;
        for (const QString& l : DataDumpText(*AllData).split(u'\n')) {
            if (l.startsWith(QStringLiteral("0 ")))
                header = l == u"0 HEAD" || l.startsWith(QStringLiteral("0 HEAD "));
            if (!header && !l.isEmpty())
                lines << l;
        }
        auto level = [&](qsizetype i) { return i < lines.size() ? lines[i].section(u' ', 0, 0).toInt() : 0; };
        auto tag = [&](qsizetype i) { return lines[i].section(u' ', 1, 1); };
        auto isRecordLine = [&](qsizetype i) { return level(i) == 0; };
        auto hasContactSibling = [&](qsizetype i) {
            const int l = level(i);
            qsizetype a = i;
            while (a > 0 && level(a - 1) >= l)
                --a;
            for (qsizetype j = a; j < lines.size() && (j == a || level(j) >= l); ++j)
                if (level(j) == l && QStringList{"EMAIL", "PHON", "FAX", "WWW"}.contains(tag(j)))
                    return true;
            return false;
        };
        QStringList kept;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& l = lines[i];
            if (isRecordLine(i)) {
                kept << l;
                continue;
            }
            const QString t = tag(i);
            const QString value = l.section(u' ', 2);
            const bool emptyLeaf = value.isEmpty() && level(i + 1) <= level(i);
            const bool personName = level(i) == 1 && t == u"NAME";
            if (emptyLeaf && t != u"DATE" && t != u"_DATE" && t != u"_UID" && !personName &&
                !(t == u"ADDR" && hasContactSibling(i)))
                continue;
            if (t == u"DATE" || t == u"_DATE") {
                kept << QString::number(level(i)) + u' ' + t + u' ' + DateKeywordsToGedcom(value).simplified();
                continue;
            }
            if (t == u"GIVN") {
                static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
                const QRegularExpressionMatch m = quoted.match(value);
                if (m.hasMatch() && !value.contains(u'_')) {
                    kept << QString::number(level(i)) + QStringLiteral(" GIVN ") + QString(value).remove(u'"');
                    if (i + 1 >= lines.size() || tag(i + 1) != u"_RUFNAME")
                        kept << QString::number(level(i)) + QStringLiteral(" _RUFNAME ") + m.captured(1);
                    continue;
                }
            }
            kept << l;
        }
        return kept;
    }

    QTemporaryDir dir_;
};

// The first difference of two dumps, for the message.
std::string FirstDifference(const QStringList& x, const QStringList& y)
{
    for (qsizetype i = 0; i < qMax(x.size(), y.size()); ++i)
        if (x.value(i) != y.value(i))
            return QStringLiteral("line %1:\n  first read:  %2\n  second read: %3")
                .arg(i + 1)
                .arg(x.value(i), y.value(i))
                .toStdString();
    return {};
}

TEST_F(GedcomRoundTripTest, WrittenFilesReadBackToTheSameData)
{
    const QStringList files = RealGedcomFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& input : files) {
        SCOPED_TRACE(input.toStdString());
        ASSERT_TRUE(Import(input)) << TestUi().Keys().join(u',').toStdString();
        const QString utf8Path = dir_.filePath(QStringLiteral("utf8.ged"));
        const QString ansiPath = dir_.filePath(QStringLiteral("ansi.ged"));
        ASSERT_TRUE(WriteGedcomFile(utf8Path, true, true));
        ASSERT_TRUE(WriteGedcomFile(ansiPath, true, false));
        // The data as written (a write may stamp change dates).
        const QStringList first = Dump();

        ASSERT_TRUE(Import(utf8Path));
        const QStringList utf8 = Dump();
        EXPECT_TRUE(utf8 == first) << "UTF-8: " << FirstDifference(first, utf8);

        // ANSI holds what the code page can hold: characters it lacks were
        // replaced, nothing else changed.
        ASSERT_TRUE(Import(ansiPath));
        const QStringList ansi = Dump();
        QStringList expected;
        for (const QString& l : first)
            expected << TextAsWritten(l, false);
        EXPECT_TRUE(ansi == expected) << "ANSI: " << FirstDifference(expected, ansi);
    }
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
    const QStringList files = RealGedcomFiles();
    ASSERT_FALSE(files.isEmpty());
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
