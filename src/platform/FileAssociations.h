#pragma once
// The program as the desktop's program for its own family files (".wzk")
// and GEDCOM files (".ged"), for the current user only and never elevated:
// a freedesktop MIME type per extension ($XDG_DATA_HOME/mime/packages), the
// program's desktop entry ($XDG_DATA_HOME/applications/wurzelkorb.desktop,
// its MimeType list growing with each registration) and the user's default
// for the type (xdg-mime, $XDG_CONFIG_HOME/mimeapps.list).  Files are
// written only when their content differs and the desktop tools run only
// after a change, so registering again changes nothing.  The tools run as
// argument lists (QProcess), never through a shell.
//
// Also the small file services around it: the registered program of an
// extension, command-line switches and the writable test.

#include <QString>
#include <QStringList>

namespace wzk {

// The desktop entry's file name (its desktop id).
QString ProgramDesktopId();  // "wurzelkorb.desktop"

// The MIME type of an extension ("wzk" or ".wzk"): application/x-wurzelkorb
// and application/x-gedcom for the program's own two, else the desktop's
// type for the extension; empty when none is known.
QString MimeTypeForExtension(const QString& extension);

// Registers the program (command = its path) as the user's program for the
// extension, under the MIME type fileType (empty: "application/x-" +
// extension + "_auto_file") described by description, with the icon (a
// path or an icon name; may be empty).  True when registered or nothing
// was needed (always in portable mode); false for an empty extension or
// command, or when a file could not be written or a desktop tool failed.
bool RegisterFileType(const QString& extension, const QString& fileType, const QString& description,
                      const QString& icon, const QString& command);

// The desktop id of the user's default program for the extension's type
// ("xdg-mime query default"); empty when none.
QString RegisteredProgramFor(const QString& extension);
// The Exec line of that program's desktop entry; empty when there is none.
QString GetShellOpenCommand(const QString& extension);
bool HasShellOpenCommand(const QString& extension);

// One of the program's arguments (not the program itself) equals the switch,
// letter case ignored.
bool HasCommandLineSwitch(const QString& name);
bool HasCommandLineSwitch(const QString& name, const QStringList& arguments);

// The file can be opened for appending (a missing file is created empty).
bool IsFileWritable(const QString& path);

}  // namespace wzk
