/*
 * Renders a place record as plain lines of text and leaves done marks on the record while doing
 * so. Notes and sources are each rendered into their own string first; the labelled fields are
 * then gathered line by line, and the two strings are appended behind them. A call therefore
 * changes the marks in the tree it reads, though not its values.
 */
#include "core/PlaceTexts.h"
#include "base/TextUtils.h"

#include "base/Coordinates.h"
#include "core/DatePlaceTexts.h"
#include "core/MyData.h"
#include "core/RecordRenderer.h"
#include "core/Privacy.h"
#include "services/Language.h"
#include "settings/TextLines.h"

namespace wzk {

namespace {


// Every child with the tag rendered alone, one per line; each marked done.
QString PlaceChildrenText(TMyData* record, QStringView tag, bool forOutput, bool forWeb)
{
    // Only direct children count; a line of this tag deeper in the record is not picked up as an
    // entry of its own.
    QString text;
    for (int i = 0; i < record->ChildCount(); ++i) {
        TMyData* child = record->GetChild(i);
        if (!child || child->GetTag() != tag)
            continue;
        text = JoinNonEmpty(text,
                            RenderSubtreeText(child, nullptr, QString(), QString(), forOutput, true, true, false,
                                              forWeb, kPrivacyShowAll),
                            kCrLf);
        child->SetMarked(true);
    }
    return text;
}

// 51° 30' 0" N
QString CoordinatePart(const QString& coordinate, const QString& negativeKey, QChar negative,
                       const QString& positiveKey)
{
    // Adding 0.5 before the cut rounds to the nearest whole second: 29.5 becomes 30, 29.4 becomes
    // 29.
    const int seconds = int(GetCoordSeconds(coordinate) + 0.5);
    // Only the leading letter decides: a value that does not start with the negative letter counts
    // as north or east. The letter shown is the first one of the translated word, so it follows
    // the user's language.
    const QString hemisphere =
        TranslateKey(coordinate.startsWith(negative) ? negativeKey : positiveKey).left(1);
    return QString::number(GetCoordDegrees(coordinate)) + QStringLiteral("\u00b0 ") +
           QString::number(GetCoordMinutes(coordinate)) + QStringLiteral("' ") + QString::number(seconds) +
           QStringLiteral("\" ") + hemisphere;
}

}  // namespace

QString GetPlaceRecordText(TMyData* record, bool forOutput, bool forWeb)
{
    if (!record)
        return QString();
    // The name is marked done although it is not part of the returned text.
    if (TMyData* name = record->FindChild(u"NAME"))
        name->SetMarked(true);
    const QString notes = PlaceChildrenText(record, u"NOTE", forOutput, forWeb);
    const QString sources = PlaceChildrenText(record, u"SOUR", forOutput, forWeb);
    QString text;
    auto line = [&](const QString& key, const QString& value) {
        // An empty value drops its label too.
        if (!value.isEmpty())
            text = JoinNonEmpty(text, TranslateKey(key) + QStringLiteral(": ") + RemoveOutputCodes(value), kCrLf);
    };
    line(QStringLiteral("ABBR"), record->GetValueByPath(u"ABBR"));
    // "_POST" is read only when "POST" is empty, so "POST" wins if both are filled.
    QString post = record->GetValueByPath(u"POST");
    if (post.isEmpty())
        post = record->GetValueByPath(u"_POST");
    line(QStringLiteral("POST"), post);
    line(QStringLiteral("STAE"), record->GetValueByPath(u"_STAE"));
    line(QStringLiteral("CTRY"), record->GetValueByPath(u"_CTRY"));
    const QString lati = record->GetValueByPath(u"MAP.LATI");
    const QString longi = record->GetValueByPath(u"MAP.LONG");
    // One coordinate alone is not shown.
    if (!lati.isEmpty() && !longi.isEmpty())
        line(QStringLiteral("Coordinates"),
             CoordinatePart(lati, QStringLiteral("South"), u'S', QStringLiteral("North")) + QStringLiteral(", ") +
                 CoordinatePart(longi, QStringLiteral("West"), u'W', QStringLiteral("East")));
    line(QStringLiteral("_GOV"), record->GetValueByPath(u"_GOV"));
    text = JoinNonEmpty(text, notes, kCrLf);
    // This break plus the one the join adds make a blank line before the sources, on the web only
    // and only when text precedes them.
    if (forWeb && !text.isEmpty() && !sources.isEmpty())
        text += kCrLf;
    return JoinNonEmpty(text, sources, kCrLf);
}

}  // namespace wzk
