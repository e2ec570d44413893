/*
 * Downloads one media file over HTTP into an existing local folder and returns its path, or an
 * empty string on failure. The name and extension are settled before the network is used; Fetch
 * then streams the body into a temporary file in the target folder. Only a complete, accepted body
 * is compared with an existing file of that name or renamed to a free one. Inside Fetch the signal
 * handlers share one refused flag, and a local event loop makes the call wait for the reply.
 */
#include "core/MediaDownload.h"

#include "settings/AppServices.h"
#include "base/FileNames.h"
#include "core/MediaLocations.h"
#include "platform/Paths.h"
#include "base/TextCompare.h"
#include "services/UiService.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <array>

namespace wzk {

namespace {

// Entries are lower case with the dot, because the lookup compares a lowered extension exactly.
// Adjust the count with the list: too small does not compile, too large leaves empty entries that
// an empty extension would match.
constexpr std::array<QLatin1StringView, 45> kDownloadableExtensions = {
    // pictures
    QLatin1StringView(".bmp"), QLatin1StringView(".gif"), QLatin1StringView(".jpg"), QLatin1StringView(".jpeg"),
    QLatin1StringView(".jp2"), QLatin1StringView(".jpe"), QLatin1StringView(".png"), QLatin1StringView(".tif"),
    QLatin1StringView(".tiff"), QLatin1StringView(".emf"), QLatin1StringView(".wmf"), QLatin1StringView(".pcx"),
    QLatin1StringView(".pbm"), QLatin1StringView(".ppm"), QLatin1StringView(".psd"), QLatin1StringView(".webp"),
    QLatin1StringView(".heic"), QLatin1StringView(".heif"),
    // documents
    QLatin1StringView(".pdf"), QLatin1StringView(".txt"), QLatin1StringView(".rtf"), QLatin1StringView(".doc"),
    QLatin1StringView(".docx"), QLatin1StringView(".odt"), QLatin1StringView(".djvu"),
    // sound
    QLatin1StringView(".mp3"), QLatin1StringView(".wav"), QLatin1StringView(".ogg"), QLatin1StringView(".oga"),
    QLatin1StringView(".flac"), QLatin1StringView(".m4a"), QLatin1StringView(".wma"), QLatin1StringView(".aac"),
    QLatin1StringView(".opus"),
    // video
    QLatin1StringView(".mp4"), QLatin1StringView(".m4v"), QLatin1StringView(".avi"), QLatin1StringView(".mov"),
    QLatin1StringView(".mpg"), QLatin1StringView(".mpeg"), QLatin1StringView(".wmv"), QLatin1StringView(".mkv"),
    QLatin1StringView(".webm"), QLatin1StringView(".3gp"), QLatin1StringView(".ogv")};

bool IsHttpUrl(const QUrl& url)
{
    // A host is required too, so a bare "host/a.jpg" fails here and leads to the caller's second
    // try.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// A file name that is safe as one entry of the target folder: reserved and
// control characters replaced, no leading dots or blanks, a stem of its own.
QString CleanFileName(const QString& raw, const QString& extension)
{
    QString name = MakeValidFileName(raw);
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    // Cleaning must not have changed the ending; otherwise the checked extension would not be the
    // one saved, and the name is refused.
    if (!name.endsWith(extension, Qt::CaseInsensitive))
        return {};
    // With ".jpg", "..photo.JPG" gives the stem "..photo", then "photo", and finally "photo.JPG".
    // A name of just ".jpg" becomes "media.jpg".
    QString stem = name.left(name.size() - extension.size());
    qsizetype a = 0;
    while (a < stem.size() && (stem.at(a) == u'.' || stem.at(a) == u' '))
        ++a;
    stem = stem.mid(a).trimmed();
    if (stem.isEmpty())
        stem = QStringLiteral("media");
    // The cap leaves out the extension: a stem of 200 characters with ".jpg" ends up 184 long.
    constexpr qsizetype kMaxStem = 180;
    if (stem.size() > kMaxStem)
        stem = stem.left(kMaxStem);
    return stem + name.right(extension.size());
}

// Fetches the address into the open file.  True when a complete answer with
// a 2xx status within the limits was written.
bool Fetch(const QUrl& url, QFile& out, const MediaDownloadLimits& limits)
{
    if (!IsHttpUrl(url))
        return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Under this policy a redirect goes on only when redirectAllowed is emitted, which the handler
    // below does after its checks.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.MaxRedirects);
    // This limit concerns a stalled transfer; the deadline timer below bounds the whole download,
    // even one that keeps trickling.
    request.setTransferTimeout(limits.StallTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("%1/%2").arg(ProductName(), ProgramVersionText()));
    QNetworkReply* reply = manager.get(request);

    // Once set, this stays set: later chunks are dropped and the result is false whatever the
    // reply reports.
    bool refused = false;
    qint64 received = 0;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // Aborting makes the reply emit finished, which ends the event loop.
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        refused = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& target) {
        // The target may be relative, so it is resolved against the current address before the
        // check. Going from http to https passes; https to http is refused.
        const QUrl resolved = reply->url().resolved(target);
        const bool downgrade = reply->url().scheme().compare(u"https", Qt::CaseInsensitive) == 0
                               && resolved.scheme().compare(u"https", Qt::CaseInsensitive) != 0;
        if (!IsHttpUrl(resolved) || downgrade) {
            refused = true;
            reply->abort();
            return;
        }
        emit reply->redirectAllowed();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        bool known = false;
        // An announced size over the limit stops the transfer early. Without a usable header, the
        // count in take is what enforces the limit.
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > limits.MaxBytes) {
            refused = true;
            reply->abort();
        }
    });
    auto take = [&] {
        // An aborted reply is closed and must not be read.
        if (!reply->isOpen())
            return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty() || refused)
            return;
        received += chunk.size();
        // Exactly MaxBytes still passes. A short write, as on a full disk, counts as failure.
        if (received > limits.MaxBytes || out.write(chunk) != chunk.size()) {
            refused = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(limits.TimeoutMs);
    // If the reply had already finished, its signal would be past and the loop could wait for
    // nothing.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    // Picks up bytes that arrived without a last readyRead.
    take();
    // A missing status reads as 0 and so fails the range test.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !refused && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    reply->deleteLater();
    // Buffered bytes must reach the file, so a failed flush fails the download.
    return ok && out.flush();
}

}  // namespace

bool IsDownloadableMediaExtension(const QString& extension)
{
    const QString ext = AsciiLowerCase(extension);
    for (QLatin1StringView e : kDownloadableExtensions)
        if (ext == e)
            return true;
    return false;
}

QString DownloadWebMediaFile(const QString& url, const QString& targetFolder, const QString& nameHint)
{
    return DownloadWebMediaFile(url, targetFolder, nameHint, MediaDownloadLimits{});
}

QString DownloadWebMediaFile(const QString& url, const QString& targetFolder, const QString& nameHint,
                             const MediaDownloadLimits& limits)
{
    BusyScope busy;
    QString source = nameHint;
    if (source.isEmpty()) {
        source = url;
        const qsizetype query = source.lastIndexOf(u'?');
        if (query >= 0)
            source.truncate(query);
    }
    const QString extension = ExtractPlainFileExt(source);
    if (extension.isEmpty() || MakeValidFileName(extension) != extension || extension == u".php"
        || !IsDownloadableMediaExtension(extension))
        return {};
    const QString name = CleanFileName(ExtractFileNameAny(source), extension);
    if (name.isEmpty() || targetFolder.isEmpty() || IsWindowsPath(targetFolder))
        return {};
    const QDir folder(targetFolder);
    // The folder is not created here; a missing one ends the call.
    if (!folder.exists())
        return {};
    const QString target = folder.absoluteFilePath(name);
    // Comparing the parent folders catches a name that would still lead out of the target folder.
    if (QFileInfo(target).absolutePath() != folder.absolutePath())
        return {};

    // Being in the target folder keeps the later rename on one file system. Every early return
    // below removes the file automatically.
    QTemporaryFile part(folder.absoluteFilePath(QStringLiteral(".wzk-download-XXXXXX.part")));
    if (!part.open())
        return {};
    bool ok = Fetch(QUrl(url), part, limits);
    // An address without a scheme fails the first Fetch before any network access. The file is
    // emptied and rewound so the second try starts at byte 0.
    if (!ok && !url.contains(u"://")) {
        part.resize(0);
        part.seek(0);
        ok = Fetch(QUrl(QStringLiteral("http://") + url), part, limits);
    }
    if (!ok)
        return {};
    part.close();
    // The existing file is returned, and the temporary one goes when part is destroyed.
    if (QFileInfo(target).isFile() && FilesAreIdentical(part.fileName(), target))
        return target;
    // Never over an existing file: a rename refuses an existing name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Another program may take the free name before the rename, so each attempt looks for a
        // new one.
        const QString free = GetUniqueFileName(target);
        if (part.rename(free)) {
            // After the rename the object refers to the final file and would delete it on
            // destruction.
            part.setAutoRemove(false);
            return free;
        }
    }
    return {};
}

}  // namespace wzk
