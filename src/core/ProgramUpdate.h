#pragma once
// The program's title and the online update check.  The check reads a small
// INI file ("[Wurzelkorb]": Version, DownloadURL, DownloadPage, InfoURL,
// NextVersion, NextLink) from the update server and tells whether a newer
// version exists.  It is held to a safe form: HTTPS only (also after
// redirects), the file's size and the time limited, a file that is not such
// an INI file is no update.  It never downloads or runs an installer: the
// update window opens the download page.
//
// Runs on the main thread with a local event loop; the busy cursor shows.

#include <QDate>
#include <QString>
#include <QStringList>

// core/ProgramUpdate.h: CheckForUpdateEx (HTTPS only, size and time limits, a
// malformed file is no update, never downloads the installer),
// IsUpdateCheckDue, IsNextVersionNewer, GetProgramTitle; tests name a plain-
// HTTP stand-in on 127.0.0.1 with SetUpdateServerForTesting.
// base/VersionTexts.h (Version::): version texts as decimal numbers.

namespace wzk {

// "Wurzelkorb 4.34", with " Portable" in portable mode.
QString GetProgramTitle();

struct UpdateLimits {
    int TimeoutMs = 4000;         // per request: no answer or no data for this long
    qint64 MaxBytes = 64 * 1024;  // the update file and the list of changes
    int MaxRedirects = 3;
};

// The server for the interface language (German or any other), without a
// final "/".  Tests name a plain-HTTP stand-in on 127.0.0.1 (empty restores
// the real one); only then is http to the loopback address accepted.
QString UpdateServerAddress();
void SetUpdateServerForTesting(const QString& address, const UpdateLimits& limits = {});

// The update file's address: server + "/version" + major version + ".ini"
// ("-beta.ini" for a beta version).
QString UpdateFileAddress();

// An address the update check may ask: https, or http to 127.0.0.1 while a
// test server is named.
bool IsAllowedUpdateAddress(const QString& address);
// GETs the address within the limits, following redirects only to allowed
// addresses; false on any error, a status other than 2xx, a larger body or
// a time-out.
bool HttpGetLimited(const QString& address, const UpdateLimits& limits, QByteArray& body);

// What the update window shows.
struct UpdateInfo {
    QString Version;       // the newest version the server names
    QString DownloadUrl;   // kept for the window; never fetched here
    QString DownloadPage;
    QStringList Changes;   // the list of changes, newest first
    int ChangesIndex = -1; // first line ending with the program's version; -1 none
    bool Failed = false;   // the server was not reached or sent no update file
};

// Checks the server.  True when it names a newer version.  A failed or
// malformed answer is false, sets info.Failed and changes nothing; otherwise the next-version
// notice (Common/NV, NL), the last known version and the day of the check
// are kept in the options (saved with them at the end).  Download details and
// the list of changes are read when the result is true or interactive.
bool CheckForUpdateEx(bool interactive, UpdateInfo& info);
bool CheckForUpdate();

// Allgemein/LastUpdateCheck is 0 or less, or 7 days or more ago.
bool IsUpdateCheckDue();
// Allgemein/LastKnownVersion is empty or newer than the program.
bool IsNextVersionNewer();
// Day number of a date as the settings keep it (days since 30 Dec 1899).
int DayNumber(const QDate& date);

// Called after the next-version notice changed (the main window refreshes
// its notice); may be null.
extern void (*UpdateNoticeChanged)();

}  // namespace wzk
