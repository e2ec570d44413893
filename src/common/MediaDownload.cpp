/*
 * Brings a web resource into a new local file in two stages: the name, extension, folder and
 * address are checked before a request goes out, then the body is gathered in memory and written
 * only after the transfer has succeeded. A refusal at either stage ends in an empty path. The
 * signal handlers share a flag and a buffer with the function that waits for them, which therefore
 * must not return before its event loop has ended.
 */
#include "common/MediaDownload.h"

#include "common/FileNames.h"
#include "common/MediaLocations.h"
#include "common/Paths.h"
#include "services/UiService.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace wzk {

namespace {

// Applied to the first address and again to redirect targets, so a redirect cannot lead to another
// scheme or to an address without a host.
bool IsHttpUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// Fetches the resource into memory within the limits; false on any failure.
bool Fetch(const QUrl& url, QByteArray& data)
{
    // A copy, so limits changed while the event loop runs do not affect this transfer.
    const TMediaDownloadLimits limits = MediaDownloadLimits();
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.MaxRedirects);
    // This timeout ends a transfer that stands still; the deadline timer below ends one that keeps
    // trickling but takes too long in total.
    request.setTransferTimeout(limits.TimeoutMs);
    QNetworkReply* reply = manager.get(request);
    // Handlers set this before calling abort(), because abort() also leads to finished, and the
    // code after the loop must then already know of the refusal.
    bool refused = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        refused = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& target) {
        if (!IsHttpUrl(target)) {
            refused = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Stops a too large file before its body arrives. The server may leave the length out, so
        // readyRead also counts the bytes received.
        if (length.isValid() && length.toLongLong() > limits.MaxBytes) {
            refused = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        data += reply->readAll();
        if (data.size() > limits.MaxBytes) {
            refused = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(limits.TimeoutMs);
    // A reply that is already finished sends no further signal, and the loop would wait for it
    // without end.
    if (!reply->isFinished())
        loop.exec();
    // Takes the bytes that came after the last readyRead; this is why the size is tested once more
    // below.
    if (!refused)
        data += reply->readAll();
    // Without an HTTP status the value is 0, which fails the range test.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !refused && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300
                    && data.size() <= limits.MaxBytes;
    reply->deleteLater();
    if (!ok)
        data.clear();
    return ok;
}

}  // namespace

TMediaDownloadLimits& MediaDownloadLimits()
{
    // Handed out by reference, so a change made by a caller applies to later downloads.
    static TMediaDownloadLimits limits;
    return limits;
}

bool IsDownloadableMediaExtension(const QString& extension)
{
    static const QStringList kAllowed = {
        // pictures
        QStringLiteral(".bmp"), QStringLiteral(".gif"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
        QStringLiteral(".jp2"), QStringLiteral(".jpe"), QStringLiteral(".png"), QStringLiteral(".tif"),
        QStringLiteral(".tiff"), QStringLiteral(".emf"), QStringLiteral(".wmf"), QStringLiteral(".pcx"),
        QStringLiteral(".pbm"), QStringLiteral(".ppm"), QStringLiteral(".psd"), QStringLiteral(".webp"),
        QStringLiteral(".heic"),
        // documents
        QStringLiteral(".pdf"), QStringLiteral(".txt"), QStringLiteral(".rtf"), QStringLiteral(".doc"),
        QStringLiteral(".docx"), QStringLiteral(".odt"),
        // sound and video
        QStringLiteral(".mp3"), QStringLiteral(".wav"), QStringLiteral(".ogg"), QStringLiteral(".m4a"),
        QStringLiteral(".flac"), QStringLiteral(".mp4"), QStringLiteral(".m4v"), QStringLiteral(".avi"),
        QStringLiteral(".mov"), QStringLiteral(".mpg"), QStringLiteral(".mpeg"), QStringLiteral(".wmv"),
        QStringLiteral(".webm")};
    return kAllowed.contains(extension.toLower());
}

QString DownloadWebMediaFile(const QString& address, const QString& folder, const QString& nameHint)
{
    BusyScope busy;
    QString source = nameHint;
    if (source.isEmpty()) {
        source = address;
        const qsizetype query = source.lastIndexOf(QLatin1Char('?'));
        if (query >= 0)
            source.truncate(query);
    }
    // An extension that the name cleaning would alter is refused rather than repaired, so the list
    // is compared with the text that was really given.
    const QString ext = ExtractPlainFileExt(source);
    if (ext.isEmpty() || MakeValidFileName(ext) != ext || ext == u".php" || !IsDownloadableMediaExtension(ext))
        return {};
    // The cleaned name holds no separator, so it cannot leave the folder.
    const QString name = MakeValidFileName(ExtractFileNameAny(source));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return {};
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    // Without a scheme QUrl would find no host and IsHttpUrl would refuse the address, so http is
    // put in front.
    const QUrl url(address.contains(QLatin1String("://")) ? address : QStringLiteral("http://") + address);
    if (!IsHttpUrl(url))
        return {};
    QByteArray data;
    if (!Fetch(url, data))
        return {};
    // Never overwrite: the file is created only when no file of that name exists.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The name may be taken between this search and the open. NewOnly then fails, and the
        // existing target tells that case, which is tried again, from a folder that cannot be
        // written, which ends the download.
        const QString target = GetUniqueFileName(dir.filePath(name));
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(target))
                continue;
            return {};
        }
        const bool written = file.write(data) == data.size();
        file.close();
        // A file that did not take all bytes is removed, so no partial file stays behind.
        if (!written) {
            file.remove();
            return {};
        }
        return target;
    }
    return {};
}

}  // namespace wzk
