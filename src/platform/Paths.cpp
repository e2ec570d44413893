/*
 * Sorts, joins, splits and compares paths and addresses purely as text; only the mount lookup in
 * PathRoot asks about the drives of the machine. MakeRelativePath is built on the rest: it finds
 * the base folder, compares the roots of both paths and then walks their components. JoinPath is
 * the way back, since it puts a folder and a name together with the separator that suits the
 * folder.
 */
#include "platform/Paths.h"

#include "platform/Drives.h"

#include <QStringList>

namespace wzk {

namespace {

bool IsSep(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// The root of a path: the drive ("c:"), the share ("\\server\share") or, for a
// Linux path, the mount point; empty for a relative path.
QString PathRoot(const QString& path, QString& rest)
{
    // "C:\a" gives the root "c:" and the rest "\a". The root is in lower case so that "C:" and
    // "c:" compare equal.
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()) {
        rest = path.mid(2);
        return path.left(2).toLower();
    }
    // This has to come before the test for a single "/", which would also match "//server/share".
    // "\\Srv\Pics\a\b" gives the root "\\srv\pics" and the rest "a\b".
    if (path.size() >= 2 && IsSep(path.at(0)) && IsSep(path.at(1))) {
        QString tail = path.mid(2);
        tail.replace(QLatin1Char('/'), QLatin1Char('\\'));
        const QStringList parts = tail.split(QLatin1Char('\\'));
        const QString share = parts.mid(0, 2).join(QLatin1Char('\\')).toLower();
        rest = parts.mid(2).join(QLatin1Char('\\'));
        return QStringLiteral("\\\\") + share;
    }
    // The rest keeps the whole path, mount point included. That does no harm to a comparison,
    // because two paths with the same root share those leading components.
    if (path.startsWith(QLatin1Char('/'))) {
        rest = path;
        const QString mount = Drives().MountRoot(path);
        return QStringLiteral("mount:") + (mount.isEmpty() ? QStringLiteral("/") : mount);
    }
    rest = path;
    return {};
}

// Doubled separators and "." vanish, and ".." removes the component before it: "/a/./b/../c" gives
// "a", "c". A ".." with nothing before it to remove is kept.
QStringList Components(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList out;
    for (const QString& part : p.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..") && !out.isEmpty() && out.last() != QLatin1String(".."))
            out.removeLast();
        else
            out << part;
    }
    return out;
}

}  // namespace

bool IsWebAddress(const QString& text)
{
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"))
           || text.startsWith(QLatin1String("ftp://")) || text.startsWith(QLatin1String("www."));
}

bool IsMailtoLink(const QString& text) { return text.startsWith(QLatin1String("mailto:")); }

bool IsWebFileAddress(const QString& text)
{
    if (!IsWebAddress(text))
        return false;
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    const QString rest = scheme >= 0 ? text.mid(scheme + 3) : text;
    const qsizetype slash = rest.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 && slash < rest.lastIndexOf(QLatin1Char('.'));
}

bool IsWindowsPath(const QString& path)
{
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter() && path.at(0).unicode() < 0x80)
        return true;
    return path.startsWith(QLatin1String("\\\\"));
}

// A "./" or ".\" at the very start has no separator before it and stays, so a relative path keeps
// its mark.
QString CollapseDotFolders(const QString& path)
{
    QString s = path;
    s.replace(QLatin1String("\\.\\"), QLatin1String("\\"));
    s.replace(QLatin1String("/./"), QLatin1String("/"));
    return s;
}

// The folder alone decides the separator: "C:/pics" and "\a.jpg" give "C:\pics\a.jpg". An empty
// folder adds no separator, so the name stays relative.
QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return CollapseDotFolders(name);
    QString f = folder;
    QString n = name;
    QChar sep;
    if (IsWindowsPath(f)) {
        sep = QLatin1Char('\\');
        if (f.contains(QLatin1Char('/')))
            f.replace(QLatin1Char('/'), QLatin1Char('\\'));
    } else {
        // Web addresses and local paths: "/" (a stored ".\pics\a.jpg" too).
        sep = QLatin1Char('/');
        f.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Behind a web address the name keeps its backslashes; only the folder is changed.
        if (!IsWebAddress(f))
            n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    if (!f.endsWith(sep))
        f += sep;
    if (n.startsWith(sep))
        n.remove(0, 1);
    return CollapseDotFolders(f + n);
}

// Cuts at the same place as ExtractFileNameAny, so the two results put together give the path
// again. Keep both in step when changing either.
QString ExtractFolderAny(const QString& path)
{
    if (IsMailtoLink(path))
        return {};
    // With backslashes only, a colon after the last one also ends the folder.
    if (path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/'))) {
        const qsizetype i = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':')));
        return path.left(i + 1);
    }
    const qsizetype i = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return i < 0 ? QString() : path.left(i + 1);
}

QString ExtractFileNameAny(const QString& path)
{
    if (IsMailtoLink(path))
        return path;
    if (path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/'))) {
        const qsizetype i = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':')));
        return path.mid(i + 1);
    }
    const qsizetype i = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return i < 0 ? path : path.mid(i + 1);
}

// From the base "C:\Fam\data\tree" to "c:\fam\pics\a.jpg" the common part is "Fam", one ".."
// leaves "data", and the result is "..\pics\a.jpg". The result is empty when the path is the base
// folder itself, and callers must allow for that.
QString MakeRelativePath(const QString& base, const QString& path)
{
    if (path.isEmpty() || IsWebAddress(path) || IsMailtoLink(path))
        return path;
    // A base without a final separator counts as a file, and its last part is dropped.
    const QString baseFolder = (!base.isEmpty() && IsSep(base.back())) ? base : ExtractFolderAny(base);
    const bool windows = IsWindowsPath(path);
    const QChar sep = windows ? QLatin1Char('\\') : QLatin1Char('/');

    QString baseRest, pathRest;
    const QString baseRoot = PathRoot(baseFolder, baseRest);
    const QString pathRoot = PathRoot(path, pathRest);
    QString result;
    if (pathRoot.isEmpty()) {
        result = path;  // already relative
    } else if (baseRoot != pathRoot) {
        return path;    // another drive
    } else {
        const QStringList from = Components(baseRest);
        const QStringList to = Components(pathRest);
        // Case is ignored for Windows paths only; "/Pics" and "/pics" are different folders.
        const Qt::CaseSensitivity cs = windows ? Qt::CaseInsensitive : Qt::CaseSensitive;
        qsizetype common = 0;
        while (common < from.size() && common < to.size()
               && QString::compare(from.at(common), to.at(common), cs) == 0)
            ++common;
        QStringList parts;
        for (qsizetype i = common; i < from.size(); ++i)
            parts << QStringLiteral("..");
        parts << to.mid(common);
        result = parts.join(sep);
        // The components have lost the final separator, so a path that named a folder gets it
        // back.
        if (!result.isEmpty() && IsSep(path.back()))
            result += sep;
    }
    // Marks the result as relative: "pics/a.jpg" becomes "./pics/a.jpg". One that begins with ".."
    // already has its dot.
    if (!result.isEmpty() && !IsWebAddress(result) && !result.startsWith(QLatin1Char('.')) && !IsSep(result.at(0))
        && !(result.size() >= 3 && result.at(1) == QLatin1Char(':') && IsSep(result.at(2))))
        result = QString(QLatin1Char('.')) + sep + result;
    return result;
}

// Compares text only: ".\Pics\A.jpg" equals "./pics/a.jpg", but ".." is not resolved and the disk
// is not asked. Case is ignored for Linux paths too.
bool SamePath(const QString& a, const QString& b)
{
    QString x = CollapseDotFolders(a), y = CollapseDotFolders(b);
    x.replace(QLatin1Char('\\'), QLatin1Char('/'));
    y.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QString::compare(x, y, Qt::CaseInsensitive) == 0;
}

}  // namespace wzk
