#pragma once
// Handing files and links to the desktop: the trash, and opening a web page,
// a mail or a document with the program the desktop chooses.  Only http,
// https and mailto links and local files that cannot run as programs are
// opened; nothing is ever passed to a shell.

#include <QString>
#include <QUrl>

namespace wzk {

// Moves a file or folder to the desktop's trash; false when that failed.
bool MoveToTrash(const QString& path);

// The link or file as a URL when it may be opened, else an invalid URL.
// Web addresses beginning with "www." get "https://".
QUrl SafeUrlToOpen(const QString& target);
// Opens it when SafeUrlToOpen allows it; false otherwise or when the desktop failed.
bool OpenUrlOrFile(const QString& target);
// Shows the folder of an existing local file in the desktop's file manager;
// false when the file is missing or nothing opened it.
bool ShowFileInFolder(const QString& file);

}  // namespace wzk
