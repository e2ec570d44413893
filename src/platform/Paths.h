#pragma once
// Paths and web addresses.  File references in family data and options may
// be Windows paths (drive letters, "\"), Linux paths, paths relative to the
// family file or the program folder (beginning with "."), web addresses or
// "mailto:" links.  These functions treat all of them alike: both separators
// are accepted; a Windows path keeps "\", every other path is built with "/".

#include <QString>

namespace wzk {

// Begins with exactly "http://", "https://", "ftp://" or "www." (case counts).
bool IsWebAddress(const QString& text);
// Begins with exactly "mailto:".
bool IsMailtoLink(const QString& text);
// A web address whose part after "://" has a "/" before its last ".".
bool IsWebFileAddress(const QString& text);
// Begins with a drive ("C:") or a share ("\\server"): written with "\".
bool IsWindowsPath(const QString& path);

// The folder and the name joined with one separator, "/./" and "\.\" collapsed.
QString JoinPath(const QString& folder, const QString& name);
QString CollapseDotFolders(const QString& path);
// The folder part with its final separator; empty for a mailto link.
QString ExtractFolderAny(const QString& path);
// The file-name part; a mailto link whole.
QString ExtractFileNameAny(const QString& path);
// The path relative to the base (a folder ending with a separator, or a file
// in it), "./" or ".\" put in front; a path on another drive stays absolute.
QString MakeRelativePath(const QString& base, const QString& path);
// Equal after collapsing, with either separator, without regard to case.
bool SamePath(const QString& a, const QString& b);

}  // namespace wzk
