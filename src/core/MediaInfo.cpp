/*
 * Proposes a title and a date for a media file, describes a media entry as text and paints its
 * preview. Titles and dates follow one pattern: IsExifPicture decides whether picture metadata or
 * audio tags are read, the first usable value wins, and the file's name or modification date
 * serves as a fallback. Candidate picture texts pass through the mask matcher, which drops those
 * the settings list as meaningless. The functions keep no state between calls, so each call reads
 * the file again.
 */
#include "core/MediaInfo.h"

#include "base/Encoding.h"
#include "base/Numbers.h"
#include "base/TextUtils.h"
#include "core/MediaLocations.h"
#include "core/MyData.h"
#include "dates/DateFormat.h"
#include "platform/MediaTags.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "platform/Pictures.h"
#include "services/Language.h"
#include "services/SystemHelpers.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

namespace wzk {

namespace {

// Folds ASCII letters only; an umlaut in a mask matches only in the same case.
char16_t UpperAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

// One character against a "[...]" set starting at m[i] == '['; advances i
// past the set.  A set without "]" matches the "[" literally.
bool MatchSet(QStringView m, qsizetype& i, char16_t c)
{
    // The character c must already be upper-cased by the caller, because the set's members are
    // folded to upper case before comparing.
    qsizetype j = i + 1;
    bool negate = false;
    if (j < m.size() && (m[j] == u'!' || m[j] == u'^')) {
        negate = true;
        ++j;
    }
    bool hit = false;
    // A "]" in first place is an ordinary member and does not close the set, so "[]a]" matches "]"
    // or "a".
    bool first = true;
    while (j < m.size() && (first || m[j] != u']')) {
        first = false;
        char16_t lo = UpperAscii(m[j].unicode());
        char16_t hi = lo;
        // A "-" forms a range only when a member other than "]" follows it. In "[a-]" it stands
        // for itself, so that set matches "a" or "-".
        if (j + 2 < m.size() && m[j + 1] == u'-' && m[j + 2] != u']') {
            hi = UpperAscii(m[j + 2].unicode());
            j += 2;
        }
        if (c >= lo && c <= hi)
            hit = true;
        ++j;
    }
    // Only the "[" is consumed here, and the characters behind it are matched as ordinary mask
    // characters afterwards.
    if (j >= m.size()) {  // no closing bracket: a plain "["
        ++i;
        return c == u'[';
    }
    i = j + 1;
    return hit != negate;
}

// The whole text must match, not just a part. With "*ab" and "aab" the star first takes nothing,
// "a" fits, then "b" meets the second "a" and fails. The star then takes one character and "ab"
// fits the rest.
bool MatchMask(QStringView m, QStringView t)
{
    // Greedy match with one remembered star: linear for masks with few stars.
    qsizetype mi = 0, ti = 0, starM = -1, starT = 0;
    while (ti < t.size()) {
        const char16_t c = UpperAscii(t[ti].unicode());
        if (mi < m.size() && m[mi] == u'*') {
            // The star starts out taking no characters. A later star replaces an earlier one,
            // which loses no match, because the earlier star has then already taken as little as
            // possible and left the most text.
            starM = ++mi;
            starT = ti;
            continue;
        }
        if (mi < m.size()) {
            qsizetype next = mi;
            bool ok;
            if (m[mi] == u'?') {
                ok = true;
                next = mi + 1;
            } else if (m[mi] == u'[') {
                ok = MatchSet(m, next, c);
            } else {
                ok = UpperAscii(m[mi].unicode()) == c;
                next = mi + 1;
            }
            if (ok) {
                mi = next;
                ++ti;
                continue;
            }
        }
        // Without a star there is nothing to widen. With one, the match restarts behind it, one
        // text character further on.
        if (starM < 0)
            return false;
        mi = starM;
        ti = ++starT;
    }
    // Stars left over at the end may stand for nothing, so "*" also matches an empty text. An
    // empty mask matches only an empty text.
    while (mi < m.size() && m[mi] == u'*')
        ++mi;
    return mi == m.size();
}

QString ProgramDate(int year, int month, int day)
{
    return FormatDateByPattern(year, month, day, ShortDateFormat(), DateSeparator());
}

// "yyyy<sep>MM<sep>dd" as a date in the program date format; the text
// unchanged when it is none.
QString ReadFixedDate(const QString& text, QChar sep)
{
    const QStringList parts = text.split(sep);
    if (parts.size() != 3)
        return text;
    bool y, m, d;
    const int year = parts[0].toInt(&y), month = parts[1].toInt(&m), day = parts[2].toInt(&d);
    // Impossible dates, such as month 13, return the text unchanged instead of a wrongly formatted
    // date.
    if (!y || !m || !d || !QDate::isValid(year, month, day) || year <= 0)
        return text;
    return ProgramDate(year, month, day);
}

}  // namespace

bool IsExifPicture(const QString& path)
{
    // Both the extension and the content must fit. A PNG renamed to ".jpg" gives false, and the
    // callers then try it for audio tags.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return IsJpegFile(path);
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return IsTiffFile(path);
    return false;
}

bool MatchesAnyMask(const QStringList& masks, const QString& text)
{
    for (const QString& m : masks)
        if (MatchMask(m, text))
            return true;
    return false;
}

QString GetMediaTitle(const QString& path)
{
    return GetMediaTitle(path, Options().IgnoreExifDescriptions);
}

QString GetMediaTitle(const QString& path, const QStringList& ignoreMasks)
{
    QString t;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        if (IsExifPicture(path)) {
            const PictureMetadata meta = ReadPictureMetadata(path);
            if (meta.Valid) {
                t = meta.ImageDesc;
                // A description equal to the camera model says nothing about the picture. It is
                // dropped like one that matches a mask, which opens the way for the next source.
                if (t == meta.Model || MatchesAnyMask(ignoreMasks, t))
                    t.clear();
                if (t.isEmpty()) {
                    t = meta.XPTitle.trimmed();
                    if (MatchesAnyMask(ignoreMasks, t))
                        t.clear();
                }
            }
            // Outside the metadata test, so a picture without valid metadata can still supply its
            // comment. The comment is the last source before the file name.
            if (t.isEmpty()) {
                t = ReadJpegComment(path).trimmed();
                if (MatchesAnyMask(ignoreMasks, t))
                    t.clear();
            }
        } else {
            const AudioTags tags = ReadAudioTags(path);
            if (tags.FileType != 0) {
                const QString artist = tags.Artist.trimmed(), title = tags.Title.trimmed();
                const QString album = tags.Album.trimmed();
                QString year = tags.Year.trimmed();
                if (year == QLatin1String("0000") || year == QLatin1String("0"))
                    year.clear();
                // Missing parts take their separators with them. "Choir", "Carol", "Live" and
                // "1999" give "Choir - Carol [Live, 1999]"; with only album and year the result is
                // "Live, 1999" without brackets.
                t = artist;
                if (!artist.isEmpty() && !title.isEmpty())
                    t += QLatin1String(" - ");
                t += title;
                bool isNumber = false;
                const int y = year.toInt(&isNumber);
                QString a = album;
                // A year that is not a plain number is left out of the title, unlike in
                // GetMediaDate, which can also handle a full date.
                if (isNumber && y != 0) {
                    if (!album.isEmpty())
                        a += QLatin1String(", ");
                    a += year;
                }
                if (!a.isEmpty())
                    t = t.isEmpty() ? a : t + QLatin1String(" [") + a + QLatin1Char(']');
            }
        }
    }
    if (t.isEmpty()) {
        QString name = ExtractFileNameNoExt(path);
        // Short names with digits or signs rarely say anything: "IMG_0012" has eight characters,
        // not all of them letters, and gives no title. Longer names and names made of letters
        // alone are used.
        if (name.size() > 8 || IsAllLetters(name)) {
            if (!name.contains(QLatin1Char(' '))) {
                // Hyphens are replaced only when there is no underscore, so "old_farm-house"
                // becomes "old farm-house". A name that already contains spaces is kept as it is.
                if (name.contains(QLatin1Char('_')))
                    name.replace(QLatin1Char('_'), QLatin1Char(' '));
                else if (name.contains(QLatin1Char('-')))
                    name.replace(QLatin1Char('-'), QLatin1Char(' '));
                name = name.trimmed();
            }
            t = name;
        }
    }
    return t;
}

QString GetMediaDate(const QString& path, bool useFileDate)
{
    QString d;
    const QFileInfo info(path);
    if (!path.isEmpty() && info.isFile()) {
        if (IsExifPicture(path)) {
            const PictureMetadata meta = ReadPictureMetadata(path);
            if (meta.Valid) {
                // The time of day is cut off first: "2021:05:17 10:30:00" leaves "2021:05:17",
                // which is then turned into the program's date format.
                d = GetFirstWord(meta.DateTimeOriginal.trimmed());
                if (d.contains(QLatin1Char(':')))
                    d = ReadFixedDate(d, QLatin1Char(':'));
            }
        } else {
            const AudioTags tags = ReadAudioTags(path);
            if (tags.FileType != 0) {
                // The year field may hold a full timestamp. "2019-06-30T12:00" becomes "2019-06-30
                // 12:00", and its first word is a date that can be converted. A bare "2019" has no
                // "-" and stays a year.
                d = GetFirstWord(tags.Year.trimmed().replace(QLatin1Char('T'), QLatin1Char(' ')));
                if (d.contains(QLatin1Char('-')))
                    d = ReadFixedDate(d, QLatin1Char('-'));
                if (d == QLatin1String("0000") || d == QLatin1String("0"))
                    d.clear();
            }
        }
    }
    if (d.isEmpty() && useFileDate && info.isFile()) {
        const QDateTime changed = info.lastModified();
        if (changed.isValid()) {
            const QDate day = changed.date();
            d = ProgramDate(day.year(), day.month(), day.day());
        }
    }
    return d;
}

QString GetMediaDateForFile(const QString& path)
{
    return GetMediaDate(path, true);
}

QString GetMediaFileInfoText(const TMyData* media, const QString& resolvedPath)
{
    QStringList lines;
    auto label = [](const char* key) { return TranslateKey(QString::fromLatin1(key)) + QLatin1String(": "); };
    QString stored;
    if (media) {
        stored = media->GetValueByPath(u"FILE");
        if (stored.isEmpty())
            stored = media->GetValueByPath(u"_FILE");
    }
    lines << label("FileName") + ExtractFileNameAny(stored);
    const QString folder = ExtractFolderAny(stored);
    if (!folder.isEmpty())
        lines << label("FilePath") + folder;
    const QString alt = media ? media->GetValueByPath(u"FILE._ALTPATH") : QString();
    if (!alt.isEmpty())
        lines << label("AlternativePath") + alt;
    const QFileInfo info(resolvedPath);
    // The lines above come from the stored entry, while size and format come from the resolved
    // path. A web address or a missing file therefore shows its name and folder together with the
    // not-found line.
    if (!resolvedPath.isEmpty() && info.isFile())
        lines << label("Size") + TranslateKeyCount(QStringLiteral("NumBytes"), info.size());
    else
        lines << TranslateKey(QStringLiteral("NotFound"));
    if (!resolvedPath.isEmpty()) {
        // Both stay 0 when the dimensions cannot be read; the format line is then left out. Files
        // that are none of the three picture types show their extension instead.
        quint16 w = 0, h = 0;
        bool picture = true;
        if (IsJpegFile(resolvedPath))
            Commonpas::GetJPGSize(resolvedPath, w, h);
        else if (IsPngFile(resolvedPath))
            Commonpas::GetPNGSize(resolvedPath, w, h);
        else if (IsTiffFile(resolvedPath))
            Commonpas::GetTIFSize(resolvedPath, w, h);
        else
            picture = false;
        if (!picture) {
            const QString ext = QFileInfo(resolvedPath).suffix();
            lines << label("Format") + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
        } else if (w != 0 && h != 0) {
            lines << label("Format") + QString::number(w) + QLatin1String(" x ") + QString::number(h);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QImage RenderMediaPreview(const QString& path, QSize size, const QColor& background, const QFont& font)
{
    // An area without width or height is turned away too, since no image could be painted on it.
    if (path.isEmpty() || IsWebAddress(path) || size.isEmpty())
        return {};
    if (IsImageFile(path)) {
        QImage img;
        PictureLoad how;
        how.Width = size.width();
        how.Height = size.height();
        how.TurnByExif = Options().ExifAdjustOrientation;
        LoadPictureWith(img, path, how);
        // Fitted into the area, centred on white.
        QImage out(size, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        DrawGraphicInRect(p, 0, 0, size.width(), size.height(), img, true, false, false);
        return out;
    }
    QImage out(size, QImage::Format_RGB32);
    out.fill(background);
    const QImage icon = FileTypeIcon(path);
    QPainter p(&out);
    p.setFont(font);
    const QFontMetrics fm(font);
    const int iw = icon.width(), ih = icon.height();
    // Without an icon its width and height are 0, so the name alone is placed near the middle.
    if (!icon.isNull())
        p.drawImage((size.width() - iw) / 2, (size.height() - ih) / 2, icon);
    const QString name = QFileInfo(path).fileName();
    const int th = fm.height();
    // The name starts half a text line below the icon. With a height of 100, an icon of 32 and a
    // text height of 12 the icon covers 34 to 66 and the name starts at 32 + 80 / 2 = 72.
    const int top = ih + (size.height() - ih + th) / 2;
    p.setPen(Qt::black);
    p.drawText(QRect(0, top, size.width(), th), Qt::AlignHCenter | Qt::AlignTop, name);
    return out;
}

}  // namespace wzk
