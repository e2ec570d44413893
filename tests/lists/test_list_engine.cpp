// The list output engine: wrapping and indenting of text files, the HTML
// rows, the LaTeX groups, the fixed parts of the formats, the creator line,
// and a file that cannot be written.

#include "ListFixture.h"

#include "base/Clock.h"
#include "base/Markup.h"
#include "core/AllData.h"
#include "fileio/Stamps.h"
#include "render/LatexChars.h"
#include "render/PagePrinter.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>

#include <thread>

namespace wzk::test {
namespace {

// Checks the list engine by running small pieces of list output and comparing the resulting files
// with fixed bytes. Run starts from a fresh engine state, selects the format, hands the open file
// to the test's body, commits it and returns what is on disk. The engine keeps its state in the
// shared object ListEngine(), so a body must set flags such as ContinuationLine itself, since Run
// discards anything set earlier. The tests of whole lists go through WriteAncestorList instead,
// with scripted answers to the file dialog and to questions, or with a page printer.
class ListEngineTest : public ListTest {
protected:
    // Runs the pieces through the engine into a file of the format and
    // returns what was written (without header or end).
    QByteArray Run(int format, const std::function<void(TListFile*)>& body)
    {
        // Each call uses the same path, so a later run replaces the file of an earlier one. The
        // bytes are returned by value, which lets a test compare two runs.
        const QString path = m_dir.filePath(QStringLiteral("engine.out"));
        TListFile file(path);
        // EXPECT_TRUE and not ASSERT_TRUE, because the ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(file.Open());
        // The reset comes before the format is set. It replaces the whole state, so in the other
        // order the format would be lost.
        ListEngine() = TListEngineState{};
        ListEngine().OutputFormat = format;
        body(&file);
        EXPECT_TRUE(file.Commit());
        return ReadBytes(path);
    }
};

TEST_F(ListEngineTest, TextFilesWrapAndIndent)
{
    const QString word = QString(80, u'x');
    // A null expected text stands for the 80-character word, which the check below builds itself.
    // In the wrap case the line up to the last f is 3 + 6 * 10 + 5 = 68 characters long. The next
    // word with its blank would make it 79, past 75, so it moves to a new line indented by two
    // blanks. The literal after \x01 is split because the b of "bold" would otherwise be read as a
    // hex digit.
    const struct {
        const char* name;
        QString text;
        const char* expected;
    } cases[] = {
        {"long word stays whole", word, nullptr},
        {"CR LF ends the line", QStringLiteral("one\r\ntwo"), "one\r\n  two\r\n"},
        {"wrap at 75 with indent", QStringLiteral("1. ") + QString(10, u'a') + QStringLiteral(" ") +
                                       QStringLiteral("bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee ffffffffff gggggggggg hhhhhhhhhh"),
         "1. aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee ffffffffff\r\n  gggggggggg hhhhhhhhhh\r\n"},
        {"trailing spaces never reach the file", QStringLiteral("end   "), "end\r\n"},
        {"codes are removed", QStringLiteral("\x01" "bold" "\x02 and \x05under\x06"), "bold and under\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray out = Run(lfText, [&](TListFile* f) {
            ListEngine().ContinuationLine = false;
            AppendListText(c.text, ltFile, f);
            EndListLine(1, ltFile, f);
        });
        // The word is longer than the wrap width but has no blank to break at, so it must come out
        // in one piece with one line end.
        if (c.expected)
            EXPECT_EQ(out, QByteArray(c.expected));
        else
            EXPECT_EQ(out, word.toUtf8() + "\r\n");
    }
}

TEST_F(ListEngineTest, HtmlRowsSplitTheFirstCell)
{
    // The first cell ends at the tab if there is one, otherwise at the first blank. The tab case
    // keeps a blank after "12." in the cell, the other does not. A count of 2 closes the row and
    // adds one spacer row.
    const struct {
        const char* name;
        QString text;
        int count;
        const char* expected;
    } cases[] = {
        {"number, tab and name", QStringLiteral("12.\tAnna Berg"), 1,
         "<tr><td valign=\"top\">12. </td><td>Anna Berg</td></tr>\r\n"},
        {"first word without tab", QStringLiteral("12. Anna Berg"), 1,
         "<tr><td valign=\"top\">12.</td><td>Anna Berg</td></tr>\r\n"},
        {"two line ends give one spacer", QStringLiteral("1. A"), 2,
         "<tr><td valign=\"top\">1.</td><td>A</td></tr>\r\n<tr><td height=\"10\"></td><td></td></tr>\r\n"},
        {"data cannot open a tag", QStringLiteral("1. <script>\"x\" & 'y'</script>"), 1,
         "<tr><td valign=\"top\">1.</td><td>&lt;script&gt;&quot;x&quot;&nbsp;&amp;&nbsp;&#39;y&#39;&lt;/script&gt;</td></tr>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray out = Run(lfHtml, [&](TListFile* f) {
            ListEngine().ContinuationLine = false;
            AppendListText(c.text, ltFile, f);
            EndListLine(c.count, ltFile, f);
        });
        // Blanks in the text cell are plain; only the number cell keeps them.
        QByteArray expected(c.expected);
        // The name is wrapped in a QByteArray so that the characters are compared and not two
        // pointers. The two &nbsp; around the ampersand in that row become plain blanks before the
        // comparison.
        if (QByteArray(c.name) == "data cannot open a tag")
            expected.replace("&nbsp;", " ");
        EXPECT_EQ(out, expected);
    }
}

// Lines made ready on another thread reach the file as the engine writes
// them itself, whatever the text, the state and the format.
TEST_F(ListEngineTest, ReadyLinesWriteWhatTheEngineWrites)
{
    // The texts cover a letter outside ASCII, outer blanks, blanks alone, a tab with codes and
    // mark-up characters, a line end inside the text, and a character that takes two UTF-16 units
    // and four UTF-8 bytes.
    const QString texts[] = {
        QStringLiteral("Birth: Anna Berg, 1 JAN 1900 in K\u00f6ln"),
        QStringLiteral("  blanks around  "),
        QStringLiteral("   "),
        QStringLiteral("12.\tcell and \x01bold\x02 <a> & \"q\""),
        QStringLiteral("two\r\nlines"),
        QString::fromUtf8("\xF0\x9F\x8C\xB3 tree"),
    };
    for (const int format : {int(lfHtml), int(lfText)}) {
        for (const QString& text : texts) {
            for (const bool continuation : {true, false}) {
                for (const bool rightAlign : {true, false}) {
                    SCOPED_TRACE(QStringLiteral("%1 [%2] %3 %4").arg(format).arg(text).arg(continuation).arg(rightAlign).toStdString());
                    QByteArray ready;
                    // The thread fills ready through a reference, so it must be joined before
                    // ready is read. Joining in the same statement also keeps the temporary thread
                    // object from being destroyed while still joinable, which would end the
                    // program.
                    std::thread([&] { ready = MakeReadyListLine(text, continuation, rightAlign); }).join();
                    // Only empty lines are left to the calling thread.
                    EXPECT_EQ(ready.isEmpty(), text.trimmed().isEmpty());
                    // Two lines each, so that the state after the first counts.
                    const auto write = [&](bool useReady) {
                        return Run(format, [&](TListFile* f) {
                            for (int i = 0; i < 2; ++i) {
                                // The flag is set again before each of the two lines, so both ways
                                // start a line alike. The rest of the engine state carries over
                                // from the first line to the second.
                                ListEngine().ContinuationLine = continuation;
                                if (useReady) {
                                    WriteReadyListLine(text, ready, continuation, rightAlign, ltFile, f);
                                } else {
                                    AppendListText(text, ltFile, f);
                                    FlushListLine(1, ltFile, f, rightAlign);
                                }
                            }
                            // One more byte records the flag that the last line left behind. A
                            // difference in state thus shows up in the comparison even if the
                            // lines themselves are equal.
                            f->Write(ListEngine().ContinuationLine ? "c" : "n");
                        });
                    };
                    EXPECT_EQ(write(true), write(false));
                }
            }
        }
    }
}

TEST_F(ListEngineTest, LatexClosesTheOpenGroupBeforeTheNextParagraphAndTheEnd)
{
    // The first paragraph opens a \ZQa group and "more" a \ZQb group. The first is closed only
    // when the next text arrives, the second only by WriteLatexEnd, so a list without that last
    // call would leave a group open. The braces of the data are escaped and cannot close a group.
    const QByteArray out = Run(lfLatex, [](TListFile* f) {
        ListEngine().ContinuationLine = false;
        AppendListText(QStringLiteral("1. First {x}"), ltFile, f);
        EndListLine(1, ltFile, f);
        AppendListText(QStringLiteral("more"), ltFile, f);
        EndListLine(1, ltFile, f);
        WriteLatexEnd(*f);
    });
    EXPECT_EQ(out, QByteArray("{\\ZQa 1. First \\{x\\}\r\n}\r\n\r\n{\\ZQb more\r\n}\r\n\r\n\\end{document}\r\n"));
    // A paragraph that ended in a blank line takes no further line break.
    const QByteArray heading = Run(lfLatex, [](TListFile* f) {
        WriteListHeading(QStringLiteral("Generation 1"), ltFile, f);
        EndListLine(2, ltFile, f);
        EndListLine(1, ltFile, f);
        WriteLatexEnd(*f);
    });
    EXPECT_EQ(heading, QByteArray("{\\ZQb {\\bf Generation 1}\\\\\r\n\r\n\r\n}\r\n\r\n\\end{document}\r\n"));
}

// List text never leaves text mode and needs no package the preambles do
// not load: math symbols get math mode, T1 letters their encoding, the rest
// of the symbols a question mark like characters outside the table.
TEST_F(ListEngineTest, LatexTextFormsOfTheCharacterTable)
{
    const struct {
        const char16_t* in;
        const char* out;
    } cases[] = {
        {u"a \u2192 b", "a $\\rightarrow$ b"},
        {u"\u22482 km", "$\\approx$2 km"},
        {u"\u00B13", "\\textpm 3"},
        {u"\u201EAnna\u201C", "{\\fontencoding{T1}\\selectfont \\quotedblbase}Anna\\textquotedblleft"},
        {u"Ko\u0142\u0105taj", "Ko\\l{\\fontencoding{T1}\\selectfont \\k a}taj"},
        {u"\u0110or\u0111e", "{\\fontencoding{T1}\\selectfont \\DH}or{\\fontencoding{T1}\\selectfont \\dh}e"},
        {u"Johann \"Hans\"", "Johann {\\char34}Hans{\\char34}"},
        {u"\u0259 \u2102 \u21DA", "? ? ?"},
        {u"\u00DCber \u00DF", "\\\"Uber \\ss"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToLatexText(QString::fromUtf16(c.in)), QByteArray(c.out)) << c.out;

    // The comparisons above need no TeX and have already run. Only the trial with a real LaTeX run
    // is skipped where pdflatex is absent.
    const QString pdflatex = QStandardPaths::findExecutable(QStringLiteral("pdflatex"));
    if (pdflatex.isEmpty())
        GTEST_SKIP() << "pdflatex is not installed";
    // Every character of the table in both preambles, through the engine.
    QString all = QStringLiteral("\x01" "bold\x02 \x05" "under\x06 ");
    // Rows with codes up to 6 are left out, because a code such as 1 or 5 alone would start bold
    // or underlining without an end. The string begins with both pairs in balance instead.
    for (const TLatexChar& row : LatexChars())
        if (row.Code > 6)
            all += QString(QChar(row.Code)) + u' ';
    for (bool table : {false, true}) {
        SCOPED_TRACE(table ? "table preamble" : "list preamble");
        // Run is not used here, because pdflatex needs the file under a name ending in .tex and
        // the header has to come first. The state is therefore reset by hand in the same order as
        // in Run.
        const QString path = m_dir.filePath(QStringLiteral("chars.tex"));
        TListFile file(path);
        ASSERT_TRUE(file.Open());
        ListEngine() = TListEngineState{};
        ListEngine().OutputFormat = lfLatex;
        table ? WriteLatexTableHeader(file) : WriteLatexHeader(file);
        ListEngine().ContinuationLine = false;
        // The marked words at the front take 15 characters, so both pairs of codes lie within the
        // first piece of 80. Each table character is a single QChar, so no cut can split one, and
        // mid simply returns a shorter last piece.
        for (qsizetype i = 0; i < all.size(); i += 80) {
            AppendListText(all.mid(i, 80), ltFile, &file);
            EndListLine(1, ltFile, &file);
        }
        WriteLatexEnd(file);
        ASSERT_TRUE(file.Commit());
        QProcess p;
        // The temporary folder as working directory lets the bare file name be found and also
        // takes the files that pdflatex writes.
        p.setWorkingDirectory(m_dir.path());
        // With these options pdflatex never waits for input and stops at the first error with a
        // non-zero exit code, which is what the check below relies on.
        p.start(pdflatex, {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"),
                           QStringLiteral("chars.tex")});
        ASSERT_TRUE(p.waitForFinished(300000));
        const QByteArray log = p.readAllStandardOutput();
        // TeX begins an error message with "!" at the start of a line. The excerpt starts 200
        // bytes before the first one; if there is none, indexOf gives -1 and the start is held at
        // 0.
        EXPECT_EQ(p.exitCode(), 0) << log.mid(std::max<qsizetype>(0, log.indexOf("\n!") - 200), 1200).constData();
    }
}

TEST_F(ListEngineTest, LongFilesKeepTheOrderOfTextAndBytesPastTheEncodingBlocks)
{
    // Many lines of non-ASCII text (far past one encoding block), with raw
    // bytes written between them: each piece reaches the file in its place.
    const QString line = QStringLiteral("M\u00FCller \u00DFtra\u00DFe \U0001F333 ") + QString(40, u'x');
    QByteArray expected;
    const QByteArray out = Run(lfText, [&](TListFile* f) {
        // A line is 62 bytes in UTF-8 plus the line end, so 3000 of them make 192000 bytes. The
        // raw lines follow at i = 0, 700, 1400, 2100 and 2800 and add 15 more.
        for (int i = 0; i < 3000; ++i) {
            f->WriteText(line);
            f->WriteAscii("\r\n");
            expected += line.toUtf8() + "\r\n";
            if (i % 700 == 0) {
                // This byte before a line end is not valid UTF-8, so it must pass through
                // unencoded. It must also wait for the text written before it, or it would land
                // too early.
                f->Write("\xE4\r\n");  // Latin-1, as the RTF lines are written
                expected += "\xE4\r\n";
            }
        }
    });
    // The size is compared on its own to give a readable failure. The contents go through
    // EXPECT_TRUE, which does not print both long arrays.
    EXPECT_EQ(out.size(), expected.size());
    EXPECT_TRUE(out == expected);
}

TEST_F(ListEngineTest, RtfEscapesBracesAndBackslashes)
{
    // The backslash in the data is doubled, so its "\par" shows as text. The one real \par in the
    // result is the one that ends the line.
    const QByteArray out = Run(lfRtf, [](TListFile* f) {
        ListEngine().ContinuationLine = false;
        AppendListText(QStringLiteral("1. a {b} \\par c"), ltFile, f);
        EndListLine(1, ltFile, f);
    });
    EXPECT_EQ(out, QByteArray("\\pard\\s1\\f0\\fs20\\cf1\\ql\\li283\\fi-283\\sb0\\sa0 1. a \\{b\\} \\\\par c\\par\r\n"));
}

TEST_F(ListEngineTest, FixedPartsOfTheFormats)
{
    // The size is given in points and each format converts it: RTF counts half points, so 11
    // becomes \fs22, and the AmiPro header holds 11 * 20 = 220.
    Options().PrintFontName = QStringLiteral("Times New Roman");
    Options().PrintFontSize = QStringLiteral("11");
    const QByteArray rtf = Run(lfRtf, [](TListFile* f) {
        WriteRtfHeader(*f);
        WriteRtfEnd(*f);
    });
    EXPECT_EQ(rtf, QByteArray("{\\rtf1\\ansi\\pard\\plain\\ftnbj\r\n{\\colortbl;\\red0\\green0\\blue0;}\r\n"
                              "{\\fonttbl{\\f0\\fnil Times New Roman;}}\r\n"
                              "{\\stylesheet{\\s2\\f0\\fs22\\cf1\\ql\\li283\\sb0\\sa0 Wurzelkorb 2;}\r\n"
                              "{\\s1\\f0\\fs22\\cf1\\ql\\li283\\fi-283\\sb0\\sa0 Wurzelkorb 1;}}\r\n"
                              "\\paperw11907\\paperh16839\r\n}\r\n"));
    // Only the beginning and the end of this header are compared, so a change in its middle part
    // goes unnoticed here.
    const QByteArray amiPro = Run(lfAmiPro, [](TListFile* f) { WriteAmiProHeader(*f); });
    EXPECT_TRUE(amiPro.startsWith("[ver]\r\n4\r\n[sty]\r\n_default.sty\r\n[revision]\r\n0\r\n[lang]\r\n7\r\n[tag]\r\n"
                                  "Wurzelkorb 1\r\n2\r\n[fnt]\r\nTimes New Roman\r\n220\r\n"));
    EXPECT_TRUE(amiPro.endsWith("Wurzelkorb 2\r\n0\r\n0\r\n[edoc]\r\n"));
    // A "<" opens a code in this format, so one in the data is doubled, while the umlaut becomes a
    // code of its own.
    EXPECT_EQ(ToAmiProText(QStringLiteral("a<b \u00fc")), QStringLiteral("a<<b <\\|>"));

    // Default colours, no style sheet.
    const QByteArray html = Run(lfHtml, [](TListFile* f) { WriteHtmlListHeader(*f); });
    // The end of the style block, the end of the head and the body tag are compared as one run of
    // bytes, so anything written between them fails the test.
    EXPECT_TRUE(html.contains("  a:hover { color:#cc0000; }\r\n</style>\r\n</head>\r\n"
                              "<body text=\"#000000\" link=\"#0000ee\" alink=\"#0000ee\" vlink=\"#551a8b\" "
                              "bgcolor=\"#ffffff\" background=\"back.jpg\">\r\n"));
    EXPECT_TRUE(html.contains("<html lang=\"en\">\r\n<!-- *** This document was made with software Wurzelkorb\r\n"));
}

TEST_F(ListEngineTest, GermanInterfaceGivesTheGermanCommentAndAddress)
{
    // The language must be set before Run, since the header picks its texts while it is being
    // written. Run resets the engine state but not the language.
    SetUiLangID(1031);
    const QByteArray html = Run(lfHtml, [](TListFile* f) {
        WriteHtmlListHeader(*f);
        WriteHtmlListEnd(*f);
    });
    EXPECT_TRUE(html.contains("<html lang=\"de\">"));
    EXPECT_TRUE(html.contains("Dieses Dokument wurde erstellt mit dem Programm Wurzelkorb"));
    const QString host = MakerWebAddress(1031).mid(8);
    EXPECT_TRUE(html.contains(("<a href=\"https://" + host + "\" target=\"_blank\">" + host + "</a>").toUtf8()));
}

TEST_F(ListEngineTest, CreatorLine)
{
    ASSERT_TRUE(OpenFixture("cousins.ged"));
    Options().PbDate = false;
    Options().PbAuthor = false;
    // With date and author both switched off there must be no line at all, not an empty pair of
    // brackets.
    EXPECT_EQ(GetListCreatorLine(), QString());
    Options().PbDate = true;
    EXPECT_EQ(GetListCreatorLine(), u'[' + Today().toString(QStringLiteral("dd.MM.yyyy")) + u']');
}

// The submitter's text block shows every line, the first and the last, in
// every format; the codes the file's values hold become no mark-up.
TEST_F(ListEngineTest, CreatorBlockShowsEveryLineAsTextInEveryFormat)
{
    const QString today = Today().toString(QStringLiteral("dd.MM.yyyy"));
    const struct {
        const char* name;
        QString submitter;  // empty: as the file has it
        QStringList shown;
    } cases[] = {
        // The name holds the codes 3 and 4 around an element, the address
        // the code 1.
        {"name and address from the file", QString(), {QStringLiteral("Sam"), QStringLiteral("Road open")}},
        {"a name only", QStringLiteral("Solo"), {QStringLiteral("Solo")}},
        {"the date between first and last", QStringLiteral("First\n$date\nLast line"),
         {QStringLiteral("First"), today, QStringLiteral("Last line")}},
    };
    for (const auto& c : cases) {
        // The file is opened anew for each case, because SetSubmitter changes the loaded data and
        // a text set by one case would otherwise carry over to the next.
        ASSERT_TRUE(OpenFixture("subm.ged"));
        if (!c.submitter.isEmpty())
            AllData->SetSubmitter(c.submitter);
        for (int format : {lfAmiPro, lfText, lfHtml, lfRtf, lfWordDoc, lfLatex}) {
            SCOPED_TRACE(std::string(c.name) + " format " + std::to_string(format));
            const QByteArray out = Run(format, [](TListFile* f) { WriteListTextBlock(ltFile, f); });
            for (const QString& line : c.shown)
                EXPECT_TRUE(out.contains(line.toUtf8())) << qPrintable(line) << "\n" << out.toStdString();
            // The placeholder must be replaced by the date and never appear in the output itself.
            EXPECT_FALSE(out.contains("$date"));
            // Neither an element, nor an RTF group, nor bold in AmiPro, RTF or LaTeX.
            for (const char* markup : {"<img", "{img", "<+!>", "\\b ", "{\\bf"})
                EXPECT_FALSE(out.contains(markup)) << markup << "\n" << out.toStdString();
            // No control code may reach the file except the line ends; even a tab would fail. The
            // cast is needed because char can be signed, and the bytes of non-ASCII characters
            // would then count as negative and fail too.
            for (const char ch : out)
                EXPECT_TRUE(uchar(ch) >= 32 || ch == '\r' || ch == '\n') << int(ch);
        }
    }
}

TEST_F(ListEngineTest, AFileThatCannotBeWrittenIsReportedAndLeavesNoPartialFile)
{
    ASSERT_TRUE(OpenFixture("cousins.ged"));
    TPerson* anna = ByXref("@I1@");
    ASSERT_NE(anna, nullptr);
    // The target exists beforehand, so the test can tell whether a failed save damages the old
    // content.
    const QString path = m_dir.filePath(QStringLiteral("kept.txt"));
    WriteBytes(path, "the old list");
    // A list larger than the file system lets a file grow (Anna lives: her
    // note is shown only as the privacy options allow).
    ShowLivingPersonsInFull();
    anna->SetValueByPath(QStringLiteral("NOTE"), QString(100000, u'x'));
    {
        // The limit of 4096 bytes is far below the note of 100000 characters, so writing must
        // fail. The object lives only in this block, so the checks and the second attempt run
        // without it.
        FileSizeLimit limit(4096);
        ListEngine().OutputFormat = lfText;
        FileDialogAnswer answer;
        answer.path = path;
        answer.filterIndex = FileTypeIndexOfCode(fdSaveList, lfText);
        TestUi().fileAnswers = {answer};
        // Replacing the file is agreed to, so the false result comes from the failed write and not
        // from a refusal.
        TestUi().answersByKey.insert(QStringLiteral("OverwriteFile"), IDYES);
        EXPECT_FALSE(WriteAncestorList(anna, ltFile, 1));
    }
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("ProblemWhileSaving")));
    // The old content must survive, which means the new list may not touch the target before it
    // has been written completely.
    EXPECT_EQ(ReadBytes(path), QByteArray("the old list"));
    // A folder that does not exist: reported, nothing written.
    TestUi().Reset();
    FileDialogAnswer missing;
    missing.path = m_dir.filePath(QStringLiteral("no/such/folder/list.txt"));
    missing.filterIndex = FileTypeIndexOfCode(fdSaveList, lfText);
    TestUi().fileAnswers = {missing};
    EXPECT_FALSE(WriteAncestorList(anna, ltFile, 1));
    // The messages were cleared before this attempt, so the list must hold exactly this one. A
    // question about overwriting would fail the test as well.
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ProblemWhileSaving")});
    // Neither attempt may leave a file behind, so the folder lists only the one that was there
    // before.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.txt")});
}

TEST_F(ListEngineTest, AnExistingFileIsOnlyReplacedAfterYes)
{
    ASSERT_TRUE(OpenFixture("cousins.ged"));
    const QString path = m_dir.filePath(QStringLiteral("old.txt"));
    WriteBytes(path, "old");
    ListEngine().OutputFormat = lfText;
    FileDialogAnswer answer;
    answer.path = path;
    answer.filterIndex = FileTypeIndexOfCode(fdSaveList, lfText);
    TestUi().fileAnswers = {answer};  // No (the default) asks again: then cancelled
    // A cancelled save returns false just like a failed one. What tells them apart here is the
    // question that was asked and the untouched file.
    EXPECT_FALSE(WriteAncestorList(ByXref("@I1@"), ltFile, 1));
    EXPECT_EQ(ReadBytes(path), QByteArray("old"));
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("OverwriteFile")));
}

TEST_F(ListEngineTest, PrinterRunFillsThePagesAndLeavesTheDataUnchanged)
{
    ASSERT_TRUE(OpenFixture("cousins.ged"));
    // Cleared after loading, so that only the list runs below could set it again.
    DataModified = false;
    TPagePrinter printer;
    // The engine only borrows the local printer through this global pointer. It must be reset
    // before the function ends, or it would point to a destroyed object.
    ListPagePrinter = &printer;
    Options().ALSortierung = 1;
    // EXPECT and not ASSERT, since an early return on failure would skip the reset of the pointer
    // below. Both runs go to the same printer.
    EXPECT_TRUE(WriteAncestorList(ByXref("@I1@"), ltPrinter, 1));
    EXPECT_TRUE(WriteAncestorList(ByXref("@I1@"), ltPrinter, 2));
    ListPagePrinter = nullptr;
    EXPECT_GE(printer.PageCount(), 1u);
    EXPECT_FALSE(DataModified);
    // This is the last status text after both runs, so the count belongs to the second list.
    EXPECT_EQ(TestUi().statusTexts.last(), QStringLiteral("9 persons in the list"));
}

}  // namespace
}  // namespace wzk::test
