#pragma once
// Handing files and links to the desktop: the trash, and opening a web page,
// a mail or a document with the program the desktop chooses.  Only http,
// https and mailto links and local files that cannot run as programs are
// opened; nothing is ever passed to a shell.

#include <QString>
#include <QUrl>

class QDBusMessage;

namespace wzk {

// Moves a file or folder to the desktop's trash; false when that failed.
bool MoveToTrash(const QString& path);

// The link or file as a URL when it may be opened, else an invalid URL.
// Web addresses beginning with "www." get "https://".
QUrl SafeUrlToOpen(const QString& target);
// Opens it when SafeUrlToOpen allows it; false otherwise or when the desktop
// failed, and then the failure reporter tells the user.
// On a desktop with xdg-open, a failing exit of it is reported when it
// comes (the call has returned true by then).
bool OpenUrlOrFile(const QString& target);
// Whether OpenUrlOrFile may open the local file and the desktop has a
// program for its type (or a type it belongs to).  True where that cannot
// be asked (a sandbox, a desktop without xdg-mime): the opener decides then.
bool CanOpenFile(const QString& path);
// A local file the user confirmed to open although it could run; opened and
// reported like OpenUrlOrFile, never through a shell.
bool OpenConfirmedFile(const QString& path);
// Hands links and files to Qt's opener (its URL handlers) instead of the
// watched xdg-open; the tests catch what is opened that way.
void UseQtUrlOpener(bool on);
// Told the target whenever the checked opener opened nothing (the program
// sets it to a message box; the desktop layer has none of its own).
void SetOpenFailureReporter(void (*report)(const QString& target));
// A mailto address that names only plain addresses and at most a subject, a
// body and copies (no attachments or other headers).
bool IsSafeMailtoUrl(const QUrl& url);
// The "mailto:" link of one plain e-mail address typed into a box, built as
// a URL, or a whole "mailto:" link that passes IsSafeMailtoUrl; invalid for
// anything else (several addresses, headers, spaces).
QUrl MailtoUrlFor(const QString& address);
// A web address typed into a box: http and https only; a host name without
// a scheme ("www.example.org", "example.org/page") gets "https://"; invalid
// for anything else.
QUrl WebUrlFor(const QString& text);
// Shows the folder of an existing local file in the desktop's file manager,
// the file selected when the file manager offers the freedesktop
// FileManager1 interface (else the folder is opened); false when the file is
// missing or nothing opened it.
bool ShowFileInFolder(const QString& file);
// Opens the folder a file lies in (the file need not exist, the folder must)
// in the desktop's file manager; false when nothing opened it.
bool OpenFolderOf(const QString& file);
// The FileManager1 "ShowItems" call for the file.
QDBusMessage FileManagerShowItemsCall(const QString& file);

}  // namespace wzk
