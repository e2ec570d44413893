// Plug-in descriptors and tool scripts: every placeholder, every command,
// the confirmation of a new or changed descriptor, programs started with an
// argument list, and hostile descriptors refused.

#include "../lists/ListFixture.h"

#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "research/Plugins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace wzk::test {
namespace {

// Tests the plug-in code from descriptor text to finished run. A test writes a small descriptor
// into its own temporary folder, has ReadPluginDescriptor parse it, then checks the fields or
// passes the result to RunToolPlugin or ShowToolHelp; script lines and the text helpers are also
// called directly. Two globals carry state from call to call: ToolOutFile, the value behind
// %outfile%, and ToolRunning, which blocks a second run, so SetUp clears both. Questions and
// messages end up in TestUi: answers are queued before the call, and the recorded keys are read
// after it.
class PluginTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ToolOutFile.clear();
        ToolRunning = false;
        // Every file of these tests lies under m_dir; a fatal failure here keeps the test body
        // from running without a folder.
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // Environment variables belong to the process and would reach later tests. Removing them
        // here also covers a test that ends early, and does nothing where they were never set.
        qunsetenv("WZKTESTVAR");
        qunsetenv("outfile");
        ListTest::TearDown();
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Adds the section header itself, so a body holds only key lines, each ended by a line feed.
    QString WriteDescriptor(const QString& name, const QByteArray& body)
    {
        const QString path = Path(name);
        WriteBytes(path, "[plugin]\n" + body);
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(PluginTest, EveryPlaceholder)
{
    const QString zqp = WriteDescriptor(QStringLiteral("My Tool.zqp"), "1=x\n");
    const QString folder = QFileInfo(zqp).absolutePath();
    SetUiLangID(1031);
    qputenv("WZKTESTVAR", "from-env");
    // Takes the name of a built-in placeholder on purpose, so the check below can tell which of
    // the two values is used.
    qputenv("outfile", "/env/wins-not");
    // Built-in names match in any letter case. Text that is no known placeholder must come back
    // unchanged: an unknown name keeps its percent signs, a single percent sign is plain text, and
    // a doubled one is not reduced to one.
    const struct {
        const char* text;
        QString expected;
    } cases[] = {
        {"%zqpluginpath%", folder},
        {"%ZQPluginDir%", folder},
        {"%zqpluginfilename%", QStringLiteral("My Tool.zqp")},
        {"%zqpluginfilenameonly%", QStringLiteral("My Tool")},
        {"%zqprogrampath%", GetProgramFolder()},
        {"%zqprogramdir%", GetProgramFolder()},
        {"%zqlangid%", QStringLiteral("1031")},
        {"%zqmainlangid%", QStringLiteral("1031")},
        {"%zqlangname%", UiLangName()},
        {"%mydocuments%", GetSpecialFolderPath(CSIDL_PERSONAL)},
        {"%mypictures%", GetSpecialFolderPath(CSIDL_MYPICTURES)},
        {"%desktopdirectory%", GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY)},
        {"%WZKTESTVAR%", QStringLiteral("from-env")},
        {"%unknownname%", QStringLiteral("%unknownname%")},
        {"100% sure", QStringLiteral("100% sure")},
        {"a%%b", QStringLiteral("a%%b")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceToolPlaceholders(QString::fromLatin1(c.text), zqp), c.expected) << c.text;
    // The program's own name wins over an environment variable.
    bool emptied = false;
    // ToolOutFile is still empty, so the result is "[]" and not the environment's path. The flag
    // is how a caller learns that a placeholder vanished from the text.
    EXPECT_EQ(ReplaceToolPlaceholders(QStringLiteral("[%outfile%]"), zqp, &emptied), u"[]");
    EXPECT_TRUE(emptied);
    // With the last argument true, an empty %outfile% stays in the text, so it can be filled in
    // once an earlier script line has set ToolOutFile.
    EXPECT_EQ(ReplaceToolPlaceholders(QStringLiteral("%outfile%"), zqp, nullptr, true), u"%outfile%");
    ToolOutFile = QStringLiteral("/data/out/family.ged");
    EXPECT_EQ(ReplaceToolPlaceholders(QStringLiteral("%outfile%|%outfilepath%|%outfilename%|%outfilenameonly%"), zqp),
              u"/data/out/family.ged|/data/out|family.ged|family");
    // A value naming itself is not replaced again.
    ToolOutFile = QStringLiteral("%outfile%");
    EXPECT_EQ(ReplaceToolPlaceholders(QStringLiteral("%outfile%"), zqp), u"%outfile%");
}

TEST_F(PluginTest, DescriptorKeys)
{
    SetUiLangID(1031);
    const QString zqp = WriteDescriptor(QStringLiteral("d.zqp"),
                                        "text=Tool\ntext.1031=Werkzeug\nFileMustBeOpened=1\nversion=4.3\n"
                                        "help=%zqpluginpath%/help.html\n"
                                        "MustExist.1=%zqpluginpath%\nMustExist.2=\nMustExist.3=/no/such/file\n"
                                        "1=$saveas(gedcom, %mydocuments%/x.ged)\n2=/usr/bin/true\n2.param=%outfile%\n3=\n4=never\n");
    const TPluginDescriptor d = ReadPluginDescriptor(zqp, 1031);
    EXPECT_EQ(d.caption, u"Werkzeug");
    EXPECT_EQ(ReadPluginDescriptor(zqp, 1033).caption, u"Tool");
    // Lines are read by rising number up to the first empty one: "3=" ends the list, so "4=never"
    // is dropped and two lines remain.
    EXPECT_EQ(d.lines.size(), 2);
    // The index counts from 0, so value(1) belongs to "2.param".
    EXPECT_EQ(d.params.value(1), u"%outfile%") << "still empty at start: kept for the run";
    // The first requirement is the descriptor's own folder, which exists. The second is empty and
    // ends the check, so /no/such/file is never looked at.
    EXPECT_TRUE(d.requirementsMet) << "reading stops at the first empty requirement";
    EXPECT_TRUE(d.HasEntry());
    // FileMustBeOpened=1 makes the entry depend on the argument: the same descriptor is disabled
    // with false and enabled with true.
    EXPECT_FALSE(d.Enabled(false));
    EXPECT_TRUE(d.Enabled(true));
    EXPECT_EQ(d.help, QFileInfo(zqp).absolutePath() + QStringLiteral("/help.html"));

    // Version 4.3 was accepted above. This descriptor has a valid first line, so only its version
    // 5.0 can take the entry away.
    const TPluginDescriptor tooNew = ReadPluginDescriptor(WriteDescriptor(QStringLiteral("n.zqp"), "version=5.0\n1=x\n"), 1033);
    EXPECT_FALSE(tooNew.HasEntry());
    // An unmet requirement alone leaves the entry in place but disabled; with
    // HideWhenFilesMissing=1, as in the next case, the entry goes altogether.
    const TPluginDescriptor missing = ReadPluginDescriptor(
        WriteDescriptor(QStringLiteral("m.zqp"), "MustExist.1=/no/such/thing\n1=x\n"), 1033);
    EXPECT_TRUE(missing.HasEntry());
    EXPECT_FALSE(missing.Enabled(true));
    const TPluginDescriptor hidden = ReadPluginDescriptor(
        WriteDescriptor(QStringLiteral("h.zqp"), "HideWhenFilesMissing=1\nMustExist.1=$viewer(pdf)\n1=x\n"), 1033);
    EXPECT_FALSE(hidden.HasEntry());
    // Numbering has to start at 1: a lone "2=y" gives no lines, and a caption without lines makes
    // no entry.
    const TPluginDescriptor noLines = ReadPluginDescriptor(WriteDescriptor(QStringLiteral("e.zqp"), "text=x\n2=y\n"), 1033);
    EXPECT_FALSE(noLines.HasEntry());
    // Without a text key the caption is the file name of the first line's program.
    EXPECT_EQ(ReadPluginDescriptor(WriteDescriptor(QStringLiteral("c.zqp"), "1=/usr/bin/gzip\n"), 1033).caption, u"gzip");
}

// A descriptor is UTF-8, with or without a byte-order mark, or ANSI: its
// caption and its lines read right in each.
TEST_F(PluginTest, DescriptorsInEachEncodingReadRight)
{
    // The literals are split before "bersicht" because b and e are hex digits and would be drawn
    // into the escape. In the ANSI case the byte DC is followed by a plain letter, which is not
    // valid UTF-8, so the two encodings can be told apart.
    const struct {
        const char* encoding;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 without mark", "[plugin]\ntext=\xC3\x9C" "bersicht\n1=/opt/\xC3\x84rzte/tool\n"},
        {"UTF-8 with mark", "\xEF\xBB\xBF[plugin]\ntext=\xC3\x9C" "bersicht\n1=/opt/\xC3\x84rzte/tool\n"},
        {"ANSI", "[plugin]\ntext=\xDC" "bersicht\n1=/opt/\xC4rzte/tool\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        const QString zqp = Path(QStringLiteral("enc.zqp"));
        WriteBytes(zqp, c.bytes);
        const TPluginDescriptor d = ReadPluginDescriptor(zqp, 1031);
        EXPECT_EQ(d.caption, QStringLiteral("\u00DCbersicht"));
        EXPECT_EQ(d.lines, QStringList{QStringLiteral("/opt/\u00C4rzte/tool")});
    }
}

TEST_F(PluginTest, ScriptSyntax)
{
    // Quotes hold a comma inside one argument, and a doubled quote inside them stands for one.
    // Blanks around arguments and text after the closing bracket are dropped. Empty brackets, or a
    // missing closing one, give a single empty argument, while a line without brackets gives none
    // and is itself the name. Blanks within the name stay, so " del " is not "del".
    const struct {
        const char* line;
        const char* name;
        QStringList args;
    } cases[] = {
        {"$saveas(GEDCOM-Unicode+Pics, /a/b.ged)", "saveas", {"GEDCOM-Unicode+Pics", "/a/b.ged"}},
        {"$messagebox('One, two', OKCANCEL)", "messagebox", {"One, two", "OKCANCEL"}},
        {"$messagebox(\"say \"\"hi\"\"\")", "messagebox", {"say \"hi\""}},
        {"$copy( /a , /b ) trailing", "copy", {"/a", "/b"}},
        {"$makedir()", "makedir", {""}},
        {"$del(x", "del", {""}},
        {"$ del (x)", " del ", {"x"}},
        {"$plain", "$plain", {}},
        {"$x(a, 'b)", "x", {"a", "'b"}},  // a quote after a blank is text
    };
    for (const auto& c : cases) {
        QString name;
        EXPECT_EQ(SplitScriptCommand(QString::fromLatin1(c.line), name), c.args) << c.line;
        EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.line;
    }
    // In each row the group is the code modulo 100: 202 gives 2, 110 gives 10. The picture suffix
    // is read independently of the format. Code 0 is the result for plain gedcom and for an
    // unknown word alike, so it cannot serve as an error sign.
    const struct {
        const char* arg;
        int code, group, refn;
        bool pictures;
    } formats[] = {
        {"GEDCOM-Unicode+Pics", 202, 2, -1, true}, {"gedcom +pics", 0, 0, -1, true}, {"csvfile3-ansi", 110, 10, 1, false},
        {"csvfile", 10, 10, 0, false},             {"Wurzelkorb+Bilder", 1, 1, -1, true}, {"gedml", 8, 8, -1, false},
        {"nonsense", 0, 0, -1, false},
    };
    for (const auto& f : formats) {
        const TToolFormat t = ToolSaveFormat(QString::fromLatin1(f.arg));
        EXPECT_EQ(t.code, f.code) << f.arg;
        EXPECT_EQ(t.group, f.group) << f.arg;
        EXPECT_EQ(t.refn, f.refn) << f.arg;
        EXPECT_EQ(t.pictures, f.pictures) << f.arg;
    }
}

TEST_F(PluginTest, EveryCommand)
{
    // The steps build on each other: the folder must exist before the save, the saved file is the
    // source of the copy, and the copy is what gets moved.
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/research/tasks.ged")));
    const QString base = QDir(m_dir.path()).absolutePath();
    const QString dir = base + QStringLiteral("/Export");
    EXPECT_TRUE(RunScriptCommand(QStringLiteral("$makedir(%1)").arg(dir), 1));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    // Command names match in any letter case.
    EXPECT_TRUE(RunScriptCommand(QStringLiteral("$MAKEDIR(%1)").arg(dir), 2)) << "an existing folder is no failure";

    const QString ged = dir + QStringLiteral("/family.ged");
    EXPECT_TRUE(RunScriptCommand(QStringLiteral("$saveas(gedcom-unicode, %1)").arg(ged), 3));
    EXPECT_TRUE(QFileInfo::exists(ged));
    // A save leaves its target in ToolOutFile, which is what later lines of a script reach through
    // %outfile%.
    EXPECT_EQ(ToolOutFile, ged);
    EXPECT_TRUE(ReadTextFile(ged).contains(QStringLiteral("Linked record")));

    const QString copy = dir + QStringLiteral("/copy.ged");
    EXPECT_TRUE(RunScriptCommand(QStringLiteral("$copy(%1, %2)").arg(ged, copy), 4));
    EXPECT_TRUE(QFileInfo::exists(copy));
    const QString moved = base + QStringLiteral("/moved.ged");
    EXPECT_TRUE(RunScriptCommand(QStringLiteral("$move(%1, %2)").arg(copy, moved), 5));
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo::exists(moved));
    // The copy has already been moved one folder up, so the pattern meets only family.ged here.
    EXPECT_TRUE(RunScriptCommand(QStringLiteral("$del(%1)").arg(dir + QStringLiteral("/*.ged")), 6));
    EXPECT_FALSE(QFileInfo::exists(ged));

    TestUi().Reset();
    TestUi().answers = {IDOK, IDCANCEL};
    // The script text holds a backslash and an n, not a line feed; the command turns the pair into
    // a real line break.
    EXPECT_TRUE(RunScriptCommand(QStringLiteral("$messagebox(One\\nTwo)"), 7));
    EXPECT_FALSE(RunScriptCommand(QStringLiteral("$messagebox(Go on?, MB_OKCANCEL)"), 8));
    ASSERT_GE(TestUi().messages.size(), 2);
    EXPECT_EQ(TestUi().messages[0].text, u"One\nTwo");
    EXPECT_EQ(TestUi().messages[1].flags & MB_BUTTONMASK, MB_OKCANCEL);

    TestUi().Reset();
    // Only the exact name counts: "Delete" is not taken for "del". The message keeps the spelling
    // of the script and names the line number passed in.
    EXPECT_FALSE(RunScriptCommand(QStringLiteral("$Delete(/tmp/x.txt)"), 9));
    ASSERT_EQ(TestUi().Keys(), QStringList{QStringLiteral("UnknownToolCommand")});
    EXPECT_EQ(TestUi().messages[0].text, u"Unknown command 'Delete' in line 9.");
}

TEST_F(PluginTest, HostilePathsAndProgramsAreRefused)
{
    // Refused are roots, a folder directly below the root, relative paths, steps to a parent,
    // shell characters, an empty path and a placeholder left unresolved.
    const char* const paths[] = {"/", "C:\\", "C:/", "/home", "relative/file", "/tmp/a/../../etc/passwd", "/tmp/x;rm -rf ~",
                                 "/tmp/$(id)", "/tmp/`id`", "/tmp/a|b", "", "/tmp/%outfile%"};
    for (const char* p : paths)
        EXPECT_FALSE(IsSafeToolPath(QString::fromLatin1(p))) << p;
    // Both path styles must pass in the same build, whatever the platform.
    EXPECT_TRUE(IsSafeToolPath(QStringLiteral("/tmp/wzk/out.ged")));
    EXPECT_TRUE(IsSafeToolPath(QStringLiteral("C:\\Users\\me\\out.ged")));
    for (const char* p : {"rm -rf /;", "sh -c 'x' | y", "../bin/tool", "`id`", "a&b", "%outfile%"})
        EXPECT_FALSE(IsSafeToolProgram(QString::fromLatin1(p))) << p;

    TestUi().Reset();
    EXPECT_FALSE(RunScriptCommand(QStringLiteral("$del(/)"), 1));
    EXPECT_FALSE(RunScriptCommand(QStringLiteral("$copy(/etc/passwd, /tmp/../x)"), 2));
    EXPECT_EQ(TestUi().Keys(), (QStringList{QStringLiteral("PluginPathRefused"), QStringLiteral("PluginPathRefused")}));

    // A placeholder that came out empty stops the run before the line runs.
    const QString victim = m_dir.filePath(QStringLiteral("keep.txt"));
    WriteBytes(victim, "x");
    // ToolOutFile is empty, so the line would shrink to "$del(keep.txt)", a relative name the
    // descriptor never spelled out.
    const QString zqp = WriteDescriptor(QStringLiteral("bad.zqp"), "1=$del(%outfile%" + QFileInfo(victim).fileName().toUtf8() + ")\n");
    TestUi().Reset();
    // The question is answered with yes, so the run can only fail at the path.
    TestUi().answersByKey.insert(QStringLiteral("ConfirmPlugin"), IDYES);
    EXPECT_FALSE(RunToolPlugin(ReadPluginDescriptor(zqp, 1033)));
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("PluginPathRefused")));
    // A run that fails must clear the flag too, or every later one would end with
    // ToolStillRunning.
    EXPECT_FALSE(ToolRunning);
}

TEST_F(PluginTest, ProgramsGetAnArgumentListAndDescriptorsAreConfirmedOnce)
{
    // The blank would split an unquoted parameter, and a shell would end the command at the
    // semicolon. The file appears under this exact name only if the quoted text arrives as one
    // argument.
    const QString target = m_dir.filePath(QStringLiteral("a b;c.txt"));
    const QString zqp = WriteDescriptor(QStringLiteral("touch.zqp"),
                                        "1=/usr/bin/touch\n1.param=\"" + target.toUtf8() + "\"\n");
    const TPluginDescriptor d = ReadPluginDescriptor(zqp, 1033);
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("ConfirmPlugin"), IDNO);
    // A refusal is not remembered: the same descriptor asks again in the next step.
    EXPECT_FALSE(RunToolPlugin(d));
    EXPECT_FALSE(QFileInfo::exists(target));

    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("ConfirmPlugin"), IDYES);
    EXPECT_TRUE(RunToolPlugin(d));
    EXPECT_TRUE(QFileInfo::exists(target)) << "one argument, the ';' no command separator";
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ConfirmPlugin")});

    TestUi().Reset();
    EXPECT_TRUE(RunToolPlugin(d));
    EXPECT_TRUE(TestUi().Keys().isEmpty()) << "confirmed once";

    // Only the argument changes, by a 2 before the closing quote. File name and program stay the
    // same, so the confirmation must cover the parameters as well.
    WriteBytes(zqp, "[plugin]\n1=/usr/bin/touch\n1.param=\"" + target.toUtf8() + "2\"\n");
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("ConfirmPlugin"), IDNO);
    EXPECT_FALSE(RunToolPlugin(ReadPluginDescriptor(zqp, 1033))) << "a changed descriptor asks again";

    // Set by hand to stand for a run in progress. The single key expected below shows that this
    // check comes before the question.
    ToolRunning = true;
    TestUi().Reset();
    EXPECT_FALSE(RunToolPlugin(d));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ToolStillRunning")});
    ToolRunning = false;
}

// The help entry starts a program too: it asks the same question first, and
// the question shows each program with its arguments and the help.
TEST_F(PluginTest, TheHelpEntryAsksTheSameConfirmationNamingWhatRuns)
{
    const QString target = m_dir.filePath(QStringLiteral("made.txt"));
    const QString zqp = WriteDescriptor(QStringLiteral("helped.zqp"),
                                        "1=/usr/bin/touch\n1.param=\"" + target.toUtf8() + "\"\nhelp=/bin/true\n");
    const TPluginDescriptor d = ReadPluginDescriptor(zqp, 1033);
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("ConfirmPlugin"), IDNO);
    EXPECT_FALSE(ShowToolHelp(d));
    ASSERT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ConfirmPlugin")});
    const QString question = TestUi().messages.first().text;
    // The parameter appears with its quotes, as the descriptor has it, so the user sees where an
    // argument begins and ends.
    EXPECT_TRUE(question.contains(QStringLiteral("/usr/bin/touch \"") + target + u'"')) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("/bin/true"))) << question.toStdString();

    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("ConfirmPlugin"), IDYES);
    EXPECT_TRUE(ShowToolHelp(d));
    // No answer is queued for this run: the yes given for the help must be enough.
    TestUi().Reset();
    EXPECT_TRUE(RunToolPlugin(d));
    EXPECT_TRUE(TestUi().Keys().isEmpty()) << "confirmed once for both ways";
    EXPECT_TRUE(QFileInfo::exists(target));
}

}  // namespace
}  // namespace wzk::test
