#pragma once
// Downloading a media file that a family file links on the web into a local
// folder.  The address and the name come from a file written by somebody
// else, so the download is kept on a short leash: http or https only, a
// media extension from a fixed list, a cleaned file name that stays inside
// the target folder, never overwriting a file, a size limit and a time limit.
// The downloaded file is never opened.

#include <QString>

namespace wzk {

// The local path of the downloaded file, or empty when the download was
// refused or failed.  The name is taken from nameHint when it is given,
// else from the address (without its query).  A name that is taken already
// gets a free variant ("a(2).jpg").  Blocks (with the busy cursor) until the
// download ends; runs on the main thread.
QString DownloadWebMediaFile(const QString& address, const QString& folder, const QString& nameHint);

// True for the extensions (with dot, any case) a download may have.
bool IsDownloadableMediaExtension(const QString& extension);

// The limits of one download; tests lower them.
struct TMediaDownloadLimits {
    qint64 MaxBytes = 100LL * 1024 * 1024;
    int TimeoutMs = 60000;
    int MaxRedirects = 5;
};
TMediaDownloadLimits& MediaDownloadLimits();

}  // namespace wzk
