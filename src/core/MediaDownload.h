#pragma once
// Downloading a web media file named in family data (an imported file's
// "FILE" line) into a local folder.  The address comes from outside, so the
// download is held to a safe form:
//  - only http and https, also after redirects (https never falls back to
//    http), at most a few redirects;
//  - only media file extensions (pictures, documents, sound, video);
//  - the file name is cleaned and stays directly inside the target folder;
//  - an existing file is never overwritten: the same bytes give the existing
//    file back, other bytes go to the first free "name(2).ext";
//  - a size limit (announced or received) and time limits; the body is
//    written to a temporary file beside the target and renamed only when
//    complete and accepted;
//  - only answers with status 2xx are kept.
// The file is never opened.  Runs on the main thread; user input waits
// meanwhile.

#include <QString>
#include <QtGlobal>

// core/MediaDownload.h: DownloadWebMediaFile(url, folder, hint[, limits]) is
// the one download of media named by data: http/https only (redirects checked,
// no https-to-http), media extensions only (IsDownloadableMediaExtension),
// cleaned name directly inside the existing target folder, written to a
// temporary file and renamed without overwriting (same bytes: the existing
// file; else "name(2).ext"), size and time limits (MediaDownloadLimits: 256
// MiB, 300 s, 30 s without data, 5 redirects), status 2xx only, never opened.
// Tests run it against a QTcpServer on 127.0.0.1.

namespace wzk {

struct MediaDownloadLimits {
    qint64 MaxBytes = qint64(256) * 1024 * 1024;
    int TimeoutMs = 300000;      // the whole download
    int StallTimeoutMs = 30000;  // no data for this long
    int MaxRedirects = 5;
};

// The extensions (with dot, any letter case) a download may have.
bool IsDownloadableMediaExtension(const QString& extension);

// Downloads the address into the target folder under the file name of the
// name hint, or of the address without its query when the hint is empty.
// An address without "://" is tried once more with "http://" in front.
// Returns the local path, or empty when the address, its extension or the
// folder is refused or the download failed.
QString DownloadWebMediaFile(const QString& url, const QString& targetFolder, const QString& nameHint);
QString DownloadWebMediaFile(const QString& url, const QString& targetFolder, const QString& nameHint,
                             const MediaDownloadLimits& limits);

}  // namespace wzk
