/*
 * Reads plug-in descriptors and runs them. LoadPluginDescriptors() collects the *.zqp files of the
 * plug-in folders; RunToolPlugin() has the user confirm a descriptor, then takes its numbered
 * lines in order, sending lines that begin with $ to RunScriptCommand() and the rest to
 * RunToolProgram(). The first line that fails ends the run. ToolOutFile links the steps: a SaveAs
 * line sets it, and later lines read it through placeholders such as %outfile%.
 */
#include "research/Plugins.h"

#include "base/Encoding.h"
#include "base/IniFile.h"
#include "base/Product.h"
#include "base/VersionTexts.h"
#include "core/CoreMessages.h"
#include "core/PersonList.h"
#include "fileio/CsvFormat.h"
#include "fileio/FileTypes.h"
#include "fileio/SaveDispatcher.h"
#include "platform/Desktop.h"
#include "platform/FileAssociations.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

namespace wzk {

// Set by ToolSaveAs() and cleared at the start of each run, so the outfile names are empty until a
// script has saved something.
QString ToolOutFile;
// RunToolProgram() handles events while it waits, so the user can ask for another plug-in during a
// run; this flag turns that down.
bool ToolRunning = false;
std::function<void()> ToolFileSaved;

namespace {

const QString kPluginSection = QStringLiteral("plugin");
const QString kTrustSection = QStringLiteral("PluginTrust");

QString NoTrailingSeparator(QString path)
{
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

// A digest keeps characters such as = out of the ini key. Since the absolute path goes in, a
// descriptor moved elsewhere has to be confirmed again.
QString PluginTrustKey(const QString& path)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QFileInfo(path).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex());
}

}  // namespace

// The first match wins: names of the descriptor, then of the program, then the environment,
// ignoring case. known separates a name without a value, such as outfile before a save, from one
// that does not exist; ReplaceToolPlaceholders() treats these differently.
QString GetToolVariable(const QString& name, const QString& descriptorPath, bool* known)
{
    const QString n = name.toLower();
    if (known)
        *known = true;
    if (!descriptorPath.isEmpty()) {
        const QFileInfo fi(descriptorPath);
        if (n == u"zqpluginpath" || n == u"zqplugindir")
            return NoTrailingSeparator(fi.absolutePath());
        if (n == u"zqpluginfilename")
            return fi.fileName();
        if (n == u"zqpluginfilenameonly")
            return fi.completeBaseName();
    }
    // The program's own names win over the environment: a variable must not
    // redirect where a plug-in writes or deletes.
    const QFileInfo out(ToolOutFile);
    if (n == u"zqpluginpath" || n == u"zqplugindir")
        return NoTrailingSeparator(GetAppFilePath(QStringLiteral("Plugins")));
    if (n == u"zqprogrampath" || n == u"zqprogramdir")
        return NoTrailingSeparator(GetProgramFolder());
    if (n == u"zqlangname")
        return UiLangName();
    if (n == u"zqlangid")
        return QString::number(UiLangID());
    // The low ten bits of a language id are the main language and 0x400 selects its default
    // variant: Swiss German 0x0807 gives 0x0407, returned as "1031".
    if (n == u"zqmainlangid")
        return QString::number((UiLangID() & 0x3FF) | 0x400);
    if (n == u"outfile")
        return ToolOutFile;
    if (n == u"outfilepath" || n == u"outfiledir")
        return ToolOutFile.isEmpty() ? QString() : NoTrailingSeparator(out.absolutePath());
    if (n == u"outfilename")
        return ToolOutFile.isEmpty() ? QString() : out.fileName();
    if (n == u"outfilenameonly")
        return ToolOutFile.isEmpty() ? QString() : out.completeBaseName();
    if (n == u"desktopdirectory")
        return GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY);
    if (n == u"mydocuments")
        return GetSpecialFolderPath(CSIDL_PERSONAL);
    if (n == u"mypictures")
        return GetSpecialFolderPath(CSIDL_MYPICTURES);
    if (n == u"cdburning")
        return QString();
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : env.keys())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return env.value(key);
    if (known)
        *known = false;
    return {};
}

// With keepEmpty a name without a value stays in the text, so that a later pass can fill it.
// emptied is only set to true here and not reset, so one flag can serve several calls.
QString ReplaceToolPlaceholders(const QString& text, const QString& descriptorPath, bool* emptied, bool keepEmpty)
{
    // One pass from left to right: a value is copied as it is, so a value
    // naming itself cannot make the replacement run forever.
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'%', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'%', open + 1);
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, open - i);
        const QString name = text.mid(open + 1, close - open - 1);
        bool known = false;
        const QString value = name.isEmpty() ? QString() : GetToolVariable(name, descriptorPath, &known);
        // In "100% of %outfile%" the first pair encloses " of ", which is no name; the search
        // resumes behind the first sign and then finds %outfile%.
        if (!known) {
            // Not a name: keep the first "%" and look again from the second.
            out += u'%';
            i = open + 1;
            continue;
        }
        if (value.isEmpty() && keepEmpty) {
            out += text.mid(open, close - open + 1);
            i = close + 1;
            continue;
        }
        if (value.isEmpty() && emptied)
            *emptied = true;
        out += value;
        i = close + 1;
    }
    return out;
}

// "$Copy(a,b)" gives the name Copy, without the $, and two arguments. Without a parenthesis the
// whole line is the name, $ included. Empty parentheses still give one empty argument.
QStringList SplitScriptCommand(const QString& line, QString& name)
{
    QStringList args;
    const qsizetype open = line.indexOf(u'(');
    if (open < 0) {
        name = line.trimmed();
        return args;
    }
    name = line.mid(1, open - 1);
    const qsizetype close = line.lastIndexOf(u')');
    const QString text = close > open ? line.mid(open + 1, close - open - 1) : QString();
    auto trim = [](QString s) {
        qsizetype a = 0, b = s.size();
        while (a < b && s[a] <= u' ')
            ++a;
        while (b > a && s[b - 1] <= u' ')
            --b;
        return s.mid(a, b - a);
    };
    qsizetype i = 0;
    while (true) {
        QString arg;
        // A quote counts only as the first character of an argument. Inside, commas are plain text
        // and a doubled quote stands for one: 'it''s' becomes it's. If the end quote is missing,
        // the argument takes the rest of the text.
        if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
            const QChar q = text[i++];
            while (i < text.size()) {
                if (text[i] == q) {
                    if (i + 1 < text.size() && text[i + 1] == q) {
                        arg += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                arg += text[i++];
            }
            // Up to the next comma; what follows the closing quote is dropped.
            const qsizetype comma = text.indexOf(u',', i);
            args.append(trim(arg));
            if (comma < 0)
                break;
            i = comma + 1;
            continue;
        }
        const qsizetype comma = text.indexOf(u',', i);
        args.append(trim(comma < 0 ? text.mid(i) : text.mid(i, comma - i)));
        if (comma < 0)
            break;
        i = comma + 1;
    }
    return args;
}

// "gedcom-unicode+pics" sets pictures, loses the ending and then finds code 202 in group 2. An
// unknown name leaves f at its defaults, and ToolSaveAs() turns a code of 0 into 1.
TToolFormat ToolSaveFormat(const QString& argument)
{
    TToolFormat f;
    QString s = argument;
    for (const QString& end : {QStringLiteral("+pics"), QStringLiteral("+pictures"), QStringLiteral("+bilder")})
        if (s.endsWith(end, Qt::CaseInsensitive)) {
            s.chop(end.size());
            f.pictures = true;
            break;
        }
    // group joins the variants of one format whose codes differ, such as 2, 102 and 202. A refn of
    // -1 leaves CsvKeysAsHashRefn alone; 0 and 1 switch it off and on for the save.
    struct TToolFormatKey {
        const char16_t* key = nullptr;
        int code, group, refn;
    };
    static const TToolFormatKey kToolFormats[] = {
        {u"wurzkorb", 1, 1, -1},       {u"wurzelkorb", 1, 1, -1},   {u"gedcom", 2, 2, -1},
        {u"gedcom-ansi", 102, 2, -1},  {u"gedcom-unicode", 202, 2, -1}, {u"rtfhelp", 3, 3, -1},
        {u"html", 4, 4, -1},           {u"tinytafel", 5, 5, -1},    {u"website", 6, 6, -1},
        {u"palmweb", 7, 7, -1},        {u"gedml", 8, 8, -1},        {u"gedcom60", 9, 9, -1},
        {u"csvfile", 10, 10, 0},       {u"csvfile-ansi", 110, 10, 0}, {u"csvfile-unicode", 210, 10, 0},
        {u"csvfile3", 10, 10, 1},      {u"csvfile3-ansi", 110, 10, 1}, {u"csvfile3-unicode", 210, 10, 1},
    };
    for (const TToolFormatKey& k : kToolFormats)
        if (s.compare(QStringView(k.key), Qt::CaseInsensitive) == 0) {
            f.code = k.code;
            f.group = k.group;
            f.refn = k.refn;
        }
    return f;
}

// A requirement without $ is a path that must exist. Otherwise it asks whether a file type has a
// program to open it; another command name, or more than one argument, counts as not met.
bool PluginRequirementMet(const QString& requirement)
{
    if (!requirement.startsWith(u'$'))
        return QFileInfo::exists(requirement);
    QString name;
    const QStringList args = SplitScriptCommand(requirement, name);
    if (name.compare(u"program", Qt::CaseInsensitive) != 0 &&
        name.compare(u"filetypeexecutable", Qt::CaseInsensitive) != 0)
        return false;
    if (args.size() != 1 || args[0].isEmpty())
        return false;
    QString ext = args[0];
    // "report.pdf" and "pdf" both end up as ".pdf".
    const qsizetype dot = ext.lastIndexOf(u'.');
    ext = dot >= 0 ? ext.mid(dot) : u'.' + ext;
    return HasShellOpenCommand(ext);
}

TPluginDescriptor ReadPluginDescriptor(const QString& path, int langId)
{
    TPluginDescriptor d;
    d.path = path;
    // UTF-8 without a byte-order mark is read as such; ANSI otherwise.
    const IniFile ini(path, IniEncoding::Utf8OrAnsi);
    const QString lang = QString::number(langId);
    auto read = [&](const QString& key, const QString& def = {}) { return ini.ReadString(kPluginSection, key, def); };
    const QString version = read(QStringLiteral("version"));
    d.versionMet = version.isEmpty() || Version::IsVersionAtLeast(ProgramVersionText(), version);
    d.fileMustBeOpened = ini.ReadBool(kPluginSection, QStringLiteral("FileMustBeOpened"), false);
    d.hideWhenFilesMissing = ini.ReadBool(kPluginSection, QStringLiteral("HideWhenFilesMissing"), false);
    // Numbering starts at 1 and the first empty entry ends the list, so entries after a gap are
    // not read. The check comes after the placeholders are replaced, so a requirement that turns
    // empty ends it as well.
    for (int n = 1;; ++n) {
        const QString req = ReplaceToolPlaceholders(read(QStringLiteral("MustExist.%1").arg(n)), path);
        if (req.isEmpty())
            break;
        if (!PluginRequirementMet(req)) {
            d.requirementsMet = false;
            break;
        }
    }
    d.caption = read(QStringLiteral("text.") + lang, read(QStringLiteral("text")));
    const QString help = ReplaceToolPlaceholders(read(QStringLiteral("help")), path);
    d.help = ReplaceToolPlaceholders(read(QStringLiteral("help.") + lang, help), path);
    for (int n = 1;; ++n) {
        const QString line = read(QString::number(n));
        if (line.isEmpty())
            break;
        // Names without a value, above all %outfile%, are kept in the lines: they get theirs
        // during the run, when RunToolPlugin() replaces once more.
        d.lines.append(ReplaceToolPlaceholders(line, path, nullptr, true));
        d.params.append(ReplaceToolPlaceholders(read(QStringLiteral("%1.param").arg(n)), path, nullptr, true));
    }
    if (d.caption.isEmpty())
        d.caption = d.lines.isEmpty() ? QFileInfo(path).fileName() : QFileInfo(d.lines[0]).completeBaseName();
    d.caption = RepairUtf8Text(d.caption);
    return d;
}

QStringList PluginFolders()
{
    QStringList folders{GetAppFilePath(QStringLiteral("Plugins"))};
    const QString user = IsPortableMode()
                             ? QDir(GetProgramFolder()).filePath(QStringLiteral("Plugins"))
                             : QDir(GetDocumentsFolder()).filePath(QStringLiteral("Wurzelkorb/Plugins"));
    // If both name the same folder, listing it twice would load each of its descriptors twice.
    if (QDir::cleanPath(user).compare(QDir::cleanPath(folders[0]), Qt::CaseInsensitive) != 0)
        folders.append(user);
    return folders;
}

QList<TPluginDescriptor> LoadPluginDescriptors(int langId)
{
    QList<TPluginDescriptor> list;
    for (const QString& folder : PluginFolders()) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.zqp")}, QDir::Files, QDir::Name))
            list.append(ReadPluginDescriptor(dir.filePath(name), langId));
    }
    return list;
}

// Decides on the paths that script commands write, move or delete. A path must be absolute and
// hold no .. part, no leftover % and no shell sign or quote. The wildcards * and ? pass, because
// del, copy and move accept them.
bool IsSafeToolPath(const QString& path)
{
    if (path.isEmpty() || path.size() > 4096 || path.contains(u'%'))
        return false;
    static const QRegularExpression meta(QStringLiteral("[;|&$`<>\\n\\r\\x00\"']"));
    if (path.contains(meta))
        return false;
    const QString p = QString(path).replace(u'\\', u'/');
    // Outside Windows, Qt takes C:/x for a relative path, so the drive form is tested by itself.
    if (QDir::isRelativePath(p) && !p.contains(QRegularExpression(QStringLiteral("^[A-Za-z]:/"))))
        return false;
    for (const QString& part : p.split(u'/'))
        if (part == u"..")
            return false;
    // Cleaning removes doubled and trailing slashes first, so "/home//" is counted as "/home", one
    // slash, and refused, while "/home/docs" has two and passes.
    const QString clean = QDir::cleanPath(p);
    // A root folder, or a folder right below it such as /home or C:/Users.
    if (clean.count(u'/') <= 1 || QDir(clean).isRoot())
        return false;
    return true;
}

// Looser than the path test in that a bare name such as "tool" and quotes are allowed, but
// stricter in that wildcards are not.
bool IsSafeToolProgram(const QString& program)
{
    static const QRegularExpression meta(QStringLiteral("[;|&$`<>\\n\\r\\x00*?]"));
    if (program.trimmed().isEmpty() || program.contains(meta) || program.contains(u'%'))
        return false;
    for (const QString& part : QString(program).replace(u'\\', u'/').split(u'/'))
        if (part == u"..")
            return false;
    return true;
}

QString PluginDescriptorHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

// The hash covers the whole file, so an edit asks for a new confirmation. An unreadable file has
// no hash and must fail here, or it would equal the empty default of a missing entry.
bool IsPluginConfirmed(const QString& path)
{
    const QString hash = PluginDescriptorHash(path);
    return !hash.isEmpty() && ReadIniString(kTrustSection, PluginTrustKey(path), QString()) == hash;
}

// Lists what can run, in the form shown to the user. Parameters of $ lines are left out because
// script commands take their arguments from the line alone; the help value is included because
// ShowToolHelp() may start it.
QStringList PluginRunLines(const TPluginDescriptor& plugin)
{
    QStringList run;
    for (int i = 0; i < plugin.lines.size(); ++i) {
        const QString line = plugin.lines[i].trimmed();
        const QString params = plugin.params.value(i).trimmed();
        if (!line.isEmpty())
            run << (params.isEmpty() || line.startsWith(u'$') ? line : line + u' ' + params);
    }
    if (!plugin.help.trimmed().isEmpty())
        run << plugin.help.trimmed();
    return run;
}

bool ConfirmPluginDescriptor(const TPluginDescriptor& plugin)
{
    const QString& path = plugin.path;
    if (IsPluginConfirmed(path))
        return true;
    // Taken before the question is shown: if the file changes while the box is open, the stored
    // hash no longer fits and the next run asks again.
    const QString hash = PluginDescriptorHash(path);
    if (hash.isEmpty())
        return false;
    // The question names what will run, not only the descriptor.
    const QString question = TranslateKeyText(QStringLiteral("ConfirmPlugin"), QDir::toNativeSeparators(path)) +
                             QStringLiteral("\n\n") + PluginRunLines(plugin).join(u'\n');
    const int answer = ShowMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QStringLiteral("ConfirmPlugin"));
    if (answer != IDYES)
        return false;
    WriteIniString(kTrustSection, PluginTrustKey(path), hash);
    return true;
}

namespace {

bool RefuseToolPath(const QString& path)
{
    ShowMessageBox(TranslateKeyText(QStringLiteral("PluginPathRefused"), path), MB_OK | MB_ICONWARNING,
                   QStringLiteral("PluginPathRefused"));
    return false;
}

// The save works through the program's current name and format, so these are noted first and put
// back afterwards. With no file given, the name is read from PendingFileName, which is emptied
// beforehand so that an old one is not taken.
bool ToolSaveAs(const QStringList& args)
{
    if (!FirstPerson(PersonListAnchor)) {
        ShowNoFamilyAvailable();
        return false;
    }
    const TToolFormat f = ToolSaveFormat(args.value(0));
    const QString file = args.value(1);
    if (!file.isEmpty() && !IsSafeToolPath(file))
        return RefuseToolPath(file);
    const QString keptName = CurrentFileName;
    const int keptFormat = FileFormatCode, keptType = DialogFileType;
    const bool keptRefn = CsvKeysAsHashRefn;
    if (!file.isEmpty())
        CurrentFileName = file;
    FileFormatCode = f.code == 0 ? 1 : f.code;
    DialogFileType = DialogTypeOfFormat(FileFormatCode);
    if (f.refn >= 0)
        CsvKeysAsHashRefn = f.refn == 1;
    PendingFileName.clear();
    const bool ok = SaveDataFileAs(file.isEmpty(), !file.isEmpty(), f.pictures, false);
    ToolOutFile = file.isEmpty() ? PendingFileName : file;
    CsvKeysAsHashRefn = keptRefn;
    // Only a save in group 1 without a given file keeps the new name and format as the current
    // ones; after a fixed path or another format the user's own file stays current.
    if (!(f.group == 1 && file.isEmpty())) {
        CurrentFileName = keptName;
        FileFormatCode = keptFormat;
        DialogFileType = keptType;
    }
    if (ToolFileSaved)
        ToolFileSaved();
    return ok;
}

}  // namespace

// False ends the plug-in's run, so an unknown command, a refused path or Cancel in a message box
// stops the lines that follow.
bool RunScriptCommand(const QString& line, int lineNo)
{
    QString name;
    const QStringList args = SplitScriptCommand(line, name);
    const QString cmd = name.toLower();
    if (cmd == u"saveas")
        return ToolSaveAs(args);
    if (cmd == u"messagebox") {
        QString text = args.value(0);
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        const QString b = args.value(1).toUpper();
        const bool okCancel = b == u"MB_OKCANCEL" || b == u"MBOKCANCEL" || b == u"OKCANCEL";
        return ShowMessageBoxCaption(text, ProductName(), okCancel ? MB_OKCANCEL : MB_OK) == IDOK;
    }
    if (cmd == u"makedir" || cmd == u"del" || cmd == u"copy" || cmd == u"move") {
        const bool twoPaths = cmd == u"copy" || cmd == u"move";
        // A missing argument arrives as an empty text, which IsSafeToolPath() refuses, so copy and
        // move do not start without both paths.
        for (int i = 0; i < (twoPaths ? 2 : 1); ++i)
            if (!IsSafeToolPath(args.value(i)))
                return RefuseToolPath(args.value(i));
        const QString src = args.value(0);
        if (cmd == u"makedir") {
            QDir().mkdir(src);
            return true;
        }
        // Wildcards in the last part name several files.
        const QFileInfo fi(src);
        QStringList sources;
        if (fi.fileName().contains(u'*') || fi.fileName().contains(u'?')) {
            const QDir dir(fi.absolutePath());
            for (const QString& n : dir.entryList({fi.fileName()}, QDir::Files))
                sources.append(dir.filePath(n));
        } else {
            sources.append(src);
        }
        for (const QString& s : sources) {
            if (cmd == u"del") {
                MoveToTrash(s);
                continue;
            }
            QString target = args.value(1);
            // For a folder as target the source's name is added: /data/a.txt copied to /data/old
            // becomes /data/old/a.txt.
            if (QFileInfo(target).isDir())
                target = QDir(target).filePath(QFileInfo(s).fileName());
            // QFile::copy() and QFile::rename() do not overwrite, so a file in the way has to go
            // first.
            if (QFileInfo::exists(target) && QFileInfo(target).isFile())
                QFile::remove(target);
            if (cmd == u"copy")
                QFile::copy(s, target);
            else
                QFile::rename(s, target);
        }
        return true;  // the operation's own failure does not end the run
    }
    ShowInfoMessage(TranslateKeyTextNumber(QStringLiteral("UnknownToolCommand"), name, lineNo),
                    QStringLiteral("UnknownToolCommand"));
    return false;
}

bool RunToolProgram(const QString& file, const QString& params, bool wait)
{
    // A web address (a plug-in's help) goes to the checked opener.
    if (params.isEmpty() && file.contains(QStringLiteral("://")))
        return OpenUrlOrFile(file);
    if (!IsSafeToolProgram(file))
        return RefuseToolPath(file);
    const QFileInfo fi(file);
    // Without parameters, a folder or an existing file that cannot be executed is a thing to open,
    // not to start.
    if (params.isEmpty() && (fi.isDir() || (fi.exists() && !fi.isExecutable())))
        return OpenUrlOrFile(file);
    if (!wait) {
        if (QProcess::startDetached(file, QProcess::splitCommand(params)))
            return true;
        ShowInfoMessage(TranslateKeyText(QStringLiteral("CouldNotOpenFile"), file));
        return false;
    }
    QProcess process;
    process.setProgram(file);
    process.setArguments(QProcess::splitCommand(params));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(10000)) {
        ShowInfoMessage(process.errorString());
        return false;
    }
    while (!process.waitForFinished(50))
        QCoreApplication::processEvents();
    return true;
}

bool RunToolPlugin(const TPluginDescriptor& plugin)
{
    if (ToolRunning) {
        ShowMessageBox(TranslateKey(QStringLiteral("ToolStillRunning")), MB_OK | MB_ICONWARNING,
                       QStringLiteral("ToolStillRunning"));
        return false;
    }
    if (!ConfirmPluginDescriptor(plugin))
        return false;
    ToolRunning = true;
    ToolOutFile.clear();
    bool ok = true;
    for (int i = 0; ok && i < plugin.lines.size(); ++i) {
        bool emptied = false;
        // By now an earlier SaveAs line may have given %outfile% a value, which was still open
        // when the descriptor was read.
        const QString line = ReplaceToolPlaceholders(plugin.lines[i], plugin.path, &emptied).trimmed();
        const QString params = ReplaceToolPlaceholders(plugin.params.value(i), plugin.path, &emptied);
        if (line.isEmpty())
            continue;
        // With no saved file, "$del(%outfiledir%/tmp/x)" would become "$del(/tmp/x)". A message
        // box only shows its text and is let through.
        if (emptied && !line.startsWith(u"$messagebox", Qt::CaseInsensitive)) {
            // A path that lost a placeholder could name something else entirely.
            ok = RefuseToolPath(line);
            break;
        }
        // The number passed on is the one the line has in the descriptor, counted from 1. A
        // program is waited for, since the next line may need its result.
        if (line.startsWith(u'$'))
            ok = RunScriptCommand(line, i + 1);
        else
            ok = RunToolProgram(line, params, true);
    }
    // The loop is left by break, not by return, so that the flag is cleared after a failed line
    // too.
    ToolRunning = false;
    return ok;
}

bool ShowToolHelp(const TPluginDescriptor& plugin)
{
    // The help value may name a program as well: it runs only once confirmed.
    if (plugin.help.trimmed().isEmpty() || !ConfirmPluginDescriptor(plugin))
        return false;
    return RunToolProgram(plugin.help, QString(), false);
}

}  // namespace wzk
