// The ancestor lists: golden files of a small family in every format
// (cousins who married: shared great-grandparents), hostile values shown as
// text, outside checkers where installed, Kekule numbers on royal92.ged
// against a table computed here, a cyclic file that ends, the main lines and
// the siblings as probands.

#include "ListFixture.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <deque>

namespace wzk::test {
namespace {

class AncestorListTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ShowLivingPersonsInFull();
    }
    static QString GoldenPath(const char* ext)
    {
        return FixtureDir() + QStringLiteral("/lists/golden/cousins-ancestors.") + QString::fromLatin1(ext);
    }
};

struct FormatCase {
    const char* ext;
    int format;
};
const FormatCase kFormats[] = {{"txt", lfText}, {"htm", lfHtml}, {"rtf", lfRtf}, {"doc", lfWordDoc}, {"tex", lfLatex}};

TEST_F(AncestorListTest, GoldenFilesInEveryFormat)
{
    ASSERT_TRUE(OpenFixture("cousins.ged"));
    const bool update = qEnvironmentVariableIsSet("WZK_UPDATE_GOLDEN");
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.ext);
        const QByteArray out = WriteList(ByXref("@I1@"), c.format, QStringLiteral("list.") + QString::fromLatin1(c.ext));
        ASSERT_FALSE(out.isEmpty());
        if (update)
            WriteBytes(GoldenPath(c.ext), out);
        EXPECT_EQ(out, ReadBytes(GoldenPath(c.ext)));
    }
}

TEST_F(AncestorListTest, HostileValuesStayText)
{
    ASSERT_TRUE(OpenFixture("cousins.ged"));
    const QByteArray html = WriteList(ByXref("@I1@"), lfHtml, QStringLiteral("h.htm"));
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_TRUE(html.contains("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"));
    EXPECT_TRUE(html.contains("&quot;"));
    EXPECT_FALSE(html.contains("<b>bold?"));  // the control characters of the note are not markup
    EXPECT_FALSE(html.contains('\x07'));
    const QByteArray rtf = WriteList(ByXref("@I1@"), lfRtf, QStringLiteral("h.rtf"));
    EXPECT_TRUE(rtf.contains("\\{\\\\b bold\\}"));
    EXPECT_TRUE(rtf.contains("\\\\par\\}\\{\\\\rtf1"));
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        ASSERT_GE(depth, 0) << "at byte " << i;
    }
    EXPECT_EQ(depth, 0);
    const QByteArray tex = WriteList(ByXref("@I1@"), lfLatex, QStringLiteral("h.tex"));
    EXPECT_FALSE(tex.contains("\\par}"));
    EXPECT_FALSE(tex.contains("$\\alpha$"));
    EXPECT_EQ(tex.count("%comment"), tex.count("\\%comment"));
    EXPECT_GT(tex.count("\\%comment"), 0);
    const QByteArray txt = WriteList(ByXref("@I1@"), lfText, QStringLiteral("h.txt"));
    for (char c : txt)
        EXPECT_TRUE(uchar(c) >= 32 || c == '\r' || c == '\n') << int(c);
}

// The outside checkers run where the setup installed them.
TEST_F(AncestorListTest, OutsideCheckersAcceptTheFiles)
{
    ASSERT_TRUE(OpenFixture("cousins.ged"));
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    const QString pdflatex = QStandardPaths::findExecutable(QStringLiteral("pdflatex"));
    if (tidy.isEmpty() && unrtf.isEmpty() && pdflatex.isEmpty())
        GTEST_SKIP() << "none of tidy, unrtf, pdflatex installed";
    const auto run = [](const QString& program, const QStringList& args, const QString& dir, QByteArray* out) {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        *out = p.readAllStandardOutput() + p.readAllStandardError();
        return p.exitCode();
    };
    QByteArray out;
    if (!tidy.isEmpty()) {
        WriteList(ByXref("@I1@"), lfHtml, QStringLiteral("t.htm"));
        // 0 clean, 1 warnings only, 2 errors.
        EXPECT_LT(run(tidy, {QStringLiteral("-errors"), QStringLiteral("-q"), m_dir.filePath(QStringLiteral("t.htm"))},
                      m_dir.path(), &out),
                  2)
            << out.constData();
    }
    if (!unrtf.isEmpty()) {
        WriteList(ByXref("@I1@"), lfRtf, QStringLiteral("t.rtf"));
        EXPECT_EQ(run(unrtf, {QStringLiteral("--text"), m_dir.filePath(QStringLiteral("t.rtf"))}, m_dir.path(), &out), 0);
        EXPECT_TRUE(out.contains("M\xFCller")) << out.constData();  // unrtf writes Latin-1
        EXPECT_TRUE(out.contains("<script>alert")) << out.constData();
    }
    if (!pdflatex.isEmpty()) {
        WriteList(ByXref("@I1@"), lfLatex, QStringLiteral("t.tex"));
        EXPECT_EQ(run(pdflatex, {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("t.tex")}, m_dir.path(), &out),
                  0)
            << out.constData();
    }
}

// Entry numbers of a text list: number -> the number referred to (0 for
// a full entry).
QMap<qint64, qint64> EntryNumbers(const QByteArray& text)
{
    QMap<qint64, qint64> numbers;
    static const QRegularExpression entry(QStringLiteral("^(\\d[\\d ]*)\\. (= (\\d[\\d ]*)\\. )?"));
    for (const QString& line : QString::fromUtf8(text).split(QStringLiteral("\r\n"))) {
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch())
            continue;
        const qint64 n = m.captured(1).remove(u' ').toLongLong();
        numbers.insert(n, m.hasCaptured(3) ? m.captured(3).remove(u' ').toLongLong() : 0);
    }
    return numbers;
}

TEST_F(AncestorListTest, KekuleNumbersOnRoyal92)
{
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged")));
    TPerson* proband = ByXref("@I115@");  // William Arthur Philip
    ASSERT_NE(proband, nullptr);
    const int generations = 8;
    // The table: every number up to the generation with its person, walked
    // number by number; a person's first number is its smallest.
    QMap<qint64, TPerson*> table{{1, proband}};
    QHash<TPerson*, qint64> first{{proband, 1}};
    for (qint64 n = 1; n < (qint64(1) << (generations + 1)); ++n) {
        TPerson* p = table.value(n);
        if (!p)
            continue;
        for (TPerson* parent : {p->GetFather(), p->GetMother()}) {
            if (!parent)
                continue;
            const qint64 number = 2 * n + (parent == p->GetMother() ? 1 : 0);
            if (number >= (qint64(1) << (generations + 1)))
                continue;
            table.insert(number, parent);
            if (!first.contains(parent))
                first.insert(parent, number);
        }
    }
    Options().GenArt = 1;
    Options().GenMax = generations;
    const QMap<qint64, qint64> listed = EntryNumbers(WriteList(proband, lfText, QStringLiteral("royal.txt")));
    ASSERT_EQ(listed.size(), table.size());
    int references = 0;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        SCOPED_TRACE(it.key());
        ASSERT_TRUE(listed.contains(it.key()));
        const qint64 firstNumber = first.value(it.value());
        EXPECT_EQ(listed.value(it.key()), firstNumber == it.key() ? 0 : firstNumber);
        references += firstNumber != it.key();
    }
    EXPECT_GT(references, 0) << "royal92 has pedigree collapse within 8 generations";
}

TEST_F(AncestorListTest, ACyclicFileEnds)
{
    ASSERT_TRUE(OpenFixture("cycle.ged"));
    const QByteArray text = WriteList(ByXref("@I1@"), lfText, QStringLiteral("cycle.txt"));
    const QMap<qint64, qint64> numbers = EntryNumbers(text);
    // Adam 1, his father Bert 2, Bert's father Adam again as a reference.
    EXPECT_EQ(numbers, (QMap<qint64, qint64>{{1, 0}, {2, 0}, {4, 1}}));
    // By stems every man of the circle waits for his child: the first of
    // them begins the stem, which ends where the circle closes, with a
    // reference; the status counts who was written.
    TestUi().statusTexts.clear();
    const QByteArray stems = WriteList(ByXref("@I1@"), lfText, QStringLiteral("stems.txt"), 2);
    EXPECT_EQ(EntryNumbers(stems), (QMap<qint64, qint64>{{1, 0}, {2, 0}, {4, 1}})) << stems.constData();
    ASSERT_FALSE(TestUi().statusTexts.isEmpty());
    EXPECT_EQ(TestUi().statusTexts.last(), QStringLiteral("2 persons in the list"));
}

TEST_F(AncestorListTest, ALoopEndsEachLineWhereItCloses)
{
    // Kai and Eva are the children of Udo and Ute, who are the children of
    // Kai and Eva.  Every line ends with the reference that closes its loop
    // instead of climbing the circle until the numbers overflow.
    ASSERT_TRUE(OpenFixture("loop-both.ged"));
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        const QByteArray text = WriteList(ByXref("@I1@"), lfText, QStringLiteral("loop%1.txt").arg(kind), kind);
        const QMap<qint64, qint64> numbers = EntryNumbers(text);
        ASSERT_FALSE(numbers.isEmpty()) << text.constData();
        EXPECT_LT(numbers.lastKey(), 64) << text.constData();
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
            EXPECT_TRUE(it.value() == 0 || it.value() < it.key()) << it.key();
    }
}

TEST_F(AncestorListTest, MainLinesAndSiblingLetters)
{
    ASSERT_TRUE(OpenFixture("cousins.ged"));
    Options().Linie = 1;
    EXPECT_EQ(EntryNumbers(WriteList(ByXref("@I1@"), lfText, QStringLiteral("m.txt"))).keys(),
              (QList<qint64>{1, 2, 4, 8}));
    Options().Linie = 2;
    EXPECT_EQ(EntryNumbers(WriteList(ByXref("@I1@"), lfText, QStringLiteral("f.txt"))).keys(), (QList<qint64>{1, 3, 7}));
    // Otto and Paul are brothers: as probands both get 1 with a letter.
    Options().Linie = 0;
    Options().Geschwister = 1;
    const QByteArray text = WriteList(ByXref("@I4@"), lfText, QStringLiteral("s.txt"));
    EXPECT_TRUE(text.startsWith("1a. ")) << text.constData();
    EXPECT_TRUE(text.contains("\r\n1b. ")) << text.constData();
    EXPECT_EQ(text.count("\r\n2. "), 1);
}

TEST_F(AncestorListTest, StartNumberAndGenerationLimit)
{
    ASSERT_TRUE(OpenFixture("cousins.ged"));
    Options().ALStartNoMode = 1;
    Options().ALStartNo = 5;
    Options().GenArt = 1;
    Options().GenMax = 2;
    EXPECT_EQ(EntryNumbers(WriteList(ByXref("@I1@"), lfText, QStringLiteral("g.txt"))).keys(), (QList<qint64>{5}));
}

// The top ancestors list only the ancestors whose surname line ends within
// the last generations: a generation without any of them gets no heading,
// and every ancestor listed stands under the heading of its generation.
TEST_F(AncestorListTest, TopAncestorsHaveNoEmptyGenerationHeadings)
{
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged")));
    Options().GenArt = 2;
    Options().GenLetzt = 2;
    const QByteArray text = WriteList(ByXref("@I115@"), lfText, QStringLiteral("top.txt"));
    static const QRegularExpression heading(QStringLiteral("^Generation (\\d+)$"));
    static const QRegularExpression entry(QStringLiteral("^(\\d[\\d ]*)\\. "));
    int current = -1;
    int entriesUnder = 0;
    int headings = 0, entries = 0;
    for (const QString& line : QString::fromUtf8(text).split(QStringLiteral("\r\n"))) {
        if (const QRegularExpressionMatch h = heading.match(line.trimmed()); h.hasMatch()) {
            EXPECT_TRUE(current < 0 || entriesUnder > 0) << "Generation " << current << " is empty";
            current = h.captured(1).toInt();
            entriesUnder = 0;
            ++headings;
        } else if (const QRegularExpressionMatch e = entry.match(line); e.hasMatch()) {
            const int generation = GetBitLength(e.captured(1).remove(u' ').toLongLong()) - 1;
            if (generation > 0) {
                EXPECT_EQ(generation, current) << line.toStdString();
            }
            ++entriesUnder;
            ++entries;
        } else if (!line.trimmed().isEmpty()) {
            ++entriesUnder;  // an ancestor beyond the numbers, or an entry's lines
        }
    }
    EXPECT_TRUE(current < 0 || entriesUnder > 0) << "Generation " << current << " is empty";
    EXPECT_GT(headings, 0) << text.constData();
    EXPECT_GT(entries, headings);
}

TEST_F(AncestorListTest, BitLength)
{
    const struct {
        qint64 n;
        int bits;
    } cases[] = {{0, 0}, {-1, 0}, {-8, 0}, {1, 1}, {2, 2}, {3, 2}, {7, 3}, {8, 4}, {std::numeric_limits<qint64>::max(), 63}};
    for (const auto& c : cases)
        EXPECT_EQ(GetBitLength(c.n), c.bits) << c.n;
}

}  // namespace
}  // namespace wzk::test
