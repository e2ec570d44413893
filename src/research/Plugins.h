#pragma once
// Plug-ins: ".zqp" descriptors (INI, section "plugin") that name a Tools
// menu entry and lines to run, and the small tool-script language of those
// lines ("$saveas(...)", "$messagebox(...)", "$makedir", "$del", "$copy",
// "$move").  Programs start through QProcess with an argument list, never a
// shell; file operations refuse paths that lost a placeholder, climb with
// "..", are relative or name a root folder; deletions go to the trash.  A
// new or changed descriptor runs only after the user confirmed it once (its
// hash is remembered in the settings file).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace wzk {

struct TPluginDescriptor {
    QString path;          // the descriptor file
    QString caption;       // menu text (language variant, else text, else line 1's file name)
    QStringList lines;     // lines 1..n, placeholders known at start replaced
    QStringList params;    // n.param, the same way
    QString help;
    bool fileMustBeOpened = false;
    bool hideWhenFilesMissing = false;
    bool requirementsMet = true;
    bool versionMet = true;
    // Gets a menu entry: lines, versions met, not hidden by a failed requirement.
    bool HasEntry() const { return !lines.isEmpty() && versionMet && !(hideWhenFilesMissing && !requirementsMet); }
    bool Enabled(bool dataLoaded) const { return requirementsMet && (!fileMustBeOpened || dataLoaded); }
};

// Reads one descriptor for the interface language id.
TPluginDescriptor ReadPluginDescriptor(const QString& path, int langId);
// The descriptors of the program's and the user's "Plugins" folders (the
// second only when it is another folder), in that order.
QStringList PluginFolders();
QList<TPluginDescriptor> LoadPluginDescriptors(int langId);

// Replaces "%name%" (names ignoring case): the descriptor's own names, then
// the program's (folders, language, the last saved file), then environment
// variables; unknown names stay.  One pass: a value is not replaced again.
// *emptied is set when a known name had an empty value.
// keepEmpty leaves a name whose value is still empty in the text (the
// descriptor's reading at start: "%outfile%" gets its value in the run).
QString ReplaceToolPlaceholders(const QString& text, const QString& descriptorPath, bool* emptied = nullptr,
                                bool keepEmpty = false);
// The value of one name, and whether it is known.
QString GetToolVariable(const QString& name, const QString& descriptorPath, bool* known = nullptr);
// The file the last "$saveas" of the running tool wrote.
extern QString ToolOutFile;
extern bool ToolRunning;
// Called after each "$saveas" (the main window renews its caption: a native
// save through the dialog renames the open file).
extern std::function<void()> ToolFileSaved;

// "$name(a, 'b, c')": the name and the arguments (always one more than the
// unquoted commas; quoted ones without quotes, doubled quotes single).
QStringList SplitScriptCommand(const QString& line, QString& name);
// The "saveas" format: code, group and "#REFN" switch (-1 unchanged, 0 off, 1 on).
struct TToolFormat {
    int code = 0, group = 0, refn = -1;
    bool pictures = false;
};
TToolFormat ToolSaveFormat(const QString& argument);
// A requirement "MustExist.n": a path that exists, or $program(ext) /
// $filetypeexecutable(ext) with an opener for that extension.
bool PluginRequirementMet(const QString& requirement);

// A path a file operation may touch: absolute, nothing emptied, no "..",
// no shell metacharacters, not a root folder.
bool IsSafeToolPath(const QString& path);
// A program line that may be started (absolute or plain name, no shell
// metacharacters).
bool IsSafeToolProgram(const QString& program);

// The descriptor's content hash and whether the user confirmed it already;
// ConfirmPluginDescriptor asks once ("ConfirmPlugin", followed by what will
// run: each program with its arguments, each command, the help) and
// remembers it.  Every way a descriptor starts something asks it first.
QString PluginDescriptorHash(const QString& path);
bool IsPluginConfirmed(const QString& path);
QStringList PluginRunLines(const TPluginDescriptor& plugin);
bool ConfirmPluginDescriptor(const TPluginDescriptor& plugin);

// Runs one command line ("$..."); false ends the run.  lineNo counts from 1.
bool RunScriptCommand(const QString& line, int lineNo);
// Starts a program with the parameter text split into arguments (quotes
// group, no shell); waits, letting events through, when asked.  Documents
// and folders open through the checked opener.
bool RunToolProgram(const QString& file, const QString& params, bool wait);
// Runs a whole plug-in (refused while another runs or when not confirmed).
bool RunToolPlugin(const TPluginDescriptor& plugin);
// Opens the plug-in's help (a page, a document or a program), once confirmed.
bool ShowToolHelp(const TPluginDescriptor& plugin);

}  // namespace wzk
