/*
 * Registers the program as the user's handler for a file extension and reads such handlers back.
 * RegisterFileType builds on its own results in order: the MIME package defines the type, the
 * desktop entry lists it, and only then is the entry made the type's default. Reading goes from
 * extension to MIME type, to desktop id, to a desktop file found along DataDirs(), to its Exec
 * value; a step that finds nothing gives an empty string, which ends the chain. Nothing is cached
 * between calls: what is known lies in the user's data and config folders.
 */
#include "platform/FileAssociations.h"

#include "base/Product.h"
#include "platform/PathsFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace wzk {

namespace {

// Counts for each tool run and blocks the calling thread; RegisterFileType runs up to three tools,
// so it can take about a minute.
constexpr int kToolTimeoutMs = 20000;

QString DataHome()
{
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : env;
}

// The search order matters: the user's folder comes first, so an entry there hides one of the same
// name in the system folders. With both variables unset the list is ~/.local/share,
// /usr/local/share, /usr/share.
QStringList DataDirs()
{
    QStringList dirs{DataHome()};
    QString env = qEnvironmentVariable("XDG_DATA_DIRS");
    if (env.isEmpty())
        env = QStringLiteral("/usr/local/share:/usr/share");
    dirs += env.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs;
}

// Runs a desktop tool with its arguments; false when it could not run or
// failed.  output receives its standard output.
bool RunToolPlugin(const QString& program, const QStringList& args, QString* output = nullptr)
{
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty())
        return false;
    QProcess p;
    p.setProgram(exe);
    p.setArguments(args);
    // Error output stays apart, so a tool's warnings never end up in the answer that is read
    // below.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start();
    // Also false when the process did not start. After kill() the second wait lets the process end
    // before p is destroyed.
    if (!p.waitForFinished(kToolTimeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return true;
}

// The result of the run is not looked at: out is written only on success, so a missing or failing
// tool reads the same as "no default".
QString QueryDefault(const QString& type)
{
    QString out;
    RunToolPlugin(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type}, &out);
    return out;
}

// Writes the file only when its content differs; changed tells whether it did.
bool WriteIfDifferent(const QString& path, const QByteArray& content, bool& changed)
{
    QFile old(path);
    // A missing or unreadable file simply counts as different and is written.
    if (old.open(QIODevice::ReadOnly) && old.readAll() == content)
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes beside the target and replaces it in commit(), so a failed write leaves the
    // old file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.commit())
        return false;
    // Set only after the commit and never cleared here; callers start with false.
    changed = true;
    return true;
}

// "&" must go first: replaced later, it would turn the "&lt;" made from "<" into "&amp;lt;".
QString XmlEscape(QString s)
{
    return s.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
}

// A desktop entry's Exec argument: quoted with its reserved characters
// escaped when it needs it, "%" doubled.
QString ExecQuote(const QString& arg)
{
    // A single "%" would start a field code such as %f. Doubling alone calls for no quotes, but a
    // space does: /opt/My App/w becomes "/opt/My App/w" with the quotes.
    QString s = arg;
    s.replace('%', "%%");
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (QChar c : s)
        if (reserved.contains(c))
            quote = true;
    if (!quote)
        return s;
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// A value of a desktop entry's main group; empty when missing.
QString DesktopValue(const QString& path, const QString& key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    bool main = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            // Other groups, such as those of desktop actions, may have an Exec of their own, which
            // must not be taken for the program's.
            main = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // The "=" belongs to the comparison, so that Name does not match a translated "Name[de]="
        // line.
        if (main && line.startsWith(key + '=' ))
            return line.mid(key.size() + 1);
        if (main && line.startsWith(key + QLatin1String(" =")))
            return line.mid(line.indexOf('=') + 1).trimmed();
    }
    return {};
}

// The user's stored default for the type ($XDG_CONFIG_HOME/mimeapps.list):
// the first desktop id of its line in "[Default Applications]".
QString StoredDefault(const QString& type)
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    QFile f(config + QStringLiteral("/mimeapps.list"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    bool defaults = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            defaults = line == QLatin1String("[Default Applications]");
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // eq > 0 leaves out lines without "=" or without a key. The value "a.desktop;b.desktop;"
        // gives "a.desktop"; an empty one gives an empty string through value(0).
        if (defaults && eq > 0 && line.left(eq).trimmed() == type)
            return line.mid(eq + 1).split(';', Qt::SkipEmptyParts).value(0).trimmed();
    }
    return {};
}

QString FindDesktopFile(const QString& desktopId)
{
    for (const QString& dir : DataDirs()) {
        const QString path = dir + QStringLiteral("/applications/") + desktopId;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

// Removes every dot, not just a leading one: ".ged" gives "ged".
QString ExtensionWithoutDots(const QString& extension)
{
    QString e = extension;
    e.remove('.');
    return e;
}

}  // namespace

// The entry's file name, the id handed to xdg-mime and the id compared with the stored default all
// come from here and must stay the same text.
QString ProgramDesktopId()
{
    return ProductName().toLower() + QStringLiteral(".desktop");
}

QString MimeTypeForExtension(const QString& extension)
{
    const QString e = ExtensionWithoutDots(extension).toLower();
    if (e.isEmpty())
        return {};
    // The program's own types are answered without the database, so they are known even before
    // anything is registered.
    if (e == QLatin1String("wzk"))
        return QStringLiteral("application/x-wurzelkorb");
    if (e == QLatin1String("ged"))
        return QStringLiteral("application/x-gedcom");
    QMimeDatabase db;
    const QMimeType t = db.mimeTypeForFile(QStringLiteral("x.") + e, QMimeDatabase::MatchExtension);
    // The default type (application/octet-stream) means that no pattern matched, so it is reported
    // as unknown.
    return t.isValid() && !t.isDefault() ? t.name() : QString();
}

bool RegisterFileType(const QString& extension, const QString& fileType, const QString& description,
                      const QString& icon, const QString& command)
{
    if (IsPortableMode())
        return true;
    const QString e = ExtensionWithoutDots(extension);
    if (e.isEmpty() || command.isEmpty())
        return false;
    // "bak" without a type becomes "application/x-bak_auto_file". Lookups go through
    // MimeTypeForExtension instead, so for "wzk" and "ged" fileType has to be the type named there
    // if RegisteredProgramFor is to find this registration.
    const QString type =
        fileType.isEmpty() ? QStringLiteral("application/x-") + e.toLower() + QStringLiteral("_auto_file") : fileType;
    const QString data = DataHome();
    bool ok = true;

    // The MIME type with its file name pattern.
    bool mimeChanged = false;
    // A "/" in the file name would mean a sub-folder: "application/x-gedcom" becomes
    // "application-x-gedcom".
    const QString packageName = QString(type).replace('/', '-');
    // The three texts are filled in by one arg() call, so a "%1" inside a description is not
    // replaced in turn.
    const QByteArray package =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>%2</comment>\n"
                       "    <glob pattern=\"*.%3\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(XmlEscape(type), XmlEscape(description.isEmpty() ? type : description), XmlEscape(e.toLower()))
            .toUtf8();
    ok = WriteIfDifferent(data + QStringLiteral("/mime/packages/") + ProductName().toLower() + '-' + packageName +
                              QStringLiteral(".xml"),
                          package, mimeChanged) &&
         ok;
    if (ok && mimeChanged && !RunToolPlugin(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")}))
        ok = false;

    // The program's desktop entry, naming every type registered so far.
    const QString entryPath = data + QStringLiteral("/applications/") + ProgramDesktopId();
    // The entry is rebuilt from scratch, so the types of earlier registrations must be read from
    // the old one first. "application/x-wurzelkorb;" with GEDCOM added becomes
    // "application/x-wurzelkorb;application/x-gedcom;".
    QStringList types = DesktopValue(entryPath, QStringLiteral("MimeType")).split(';', Qt::SkipEmptyParts);
    if (!types.contains(type))
        types << type;
    // arg() replaces only numbered places; %f stays for the desktop, which puts the opened file
    // there.
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %f\n")
                        .arg(ProductName(), ExecQuote(command));
    if (!icon.isEmpty())
        entry += QStringLiteral("Icon=") + icon + '\n';
    entry += QStringLiteral("MimeType=") + types.join(';') + QStringLiteral(";\nTerminal=false\nCategories=Office;\n");
    bool entryChanged = false;
    // The write stands left of "&& ok", so the entry is written even after a failed MIME step,
    // while the result stays false.
    ok = WriteIfDifferent(entryPath, entry.toUtf8(), entryChanged) && ok;
    if (ok && entryChanged &&
        !RunToolPlugin(QStringLiteral("update-desktop-database"), {data + QStringLiteral("/applications")}))
        ok = false;

    // The user's default for the type (the stored choice is ours afterwards).
    if (ok) {
        if (StoredDefault(type) != ProgramDesktopId() &&
            !RunToolPlugin(QStringLiteral("xdg-mime"), {QStringLiteral("default"), ProgramDesktopId(), type}))
            ok = false;
    }
    return ok;
}

QString RegisteredProgramFor(const QString& extension)
{
    const QString type = MimeTypeForExtension(extension);
    if (type.isEmpty())
        return {};
    return QueryDefault(type);
}

QString GetShellOpenCommand(const QString& extension)
{
    const QString id = RegisteredProgramFor(extension);
    // An id is a bare file name; with a "/" it would lead out of the applications folders.
    if (id.isEmpty() || id.contains('/'))
        return {};
    const QString path = FindDesktopFile(id);
    // The raw Exec text, with its quotes and field codes such as %f still in it.
    return path.isEmpty() ? QString() : DesktopValue(path, QStringLiteral("Exec"));
}

bool HasShellOpenCommand(const QString& extension)
{
    return !GetShellOpenCommand(extension).isEmpty();
}

bool HasCommandLineSwitch(const QString& name)
{
    return HasCommandLineSwitch(name, QCoreApplication::arguments());
}

bool HasCommandLineSwitch(const QString& name, const QStringList& arguments)
{
    // Starts at 1, as argument 0 is the program. Whole arguments are compared, so "--a=1" does not
    // match "--a".
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsFileWritable(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile f(path);
    // Append keeps the file's content, where a plain WriteOnly would empty it.
    return f.open(QIODevice::Append | QIODevice::Text);
}

}  // namespace wzk
