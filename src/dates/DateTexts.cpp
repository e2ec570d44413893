/*
 * Translates stored ordinance status words for display and turns shown words back into stored
 * ones, both through one table.
 */
#include "dates/DateTexts.h"

#include "dates/DateValues.h"
#include "services/Language.h"

namespace wzk {
namespace {

struct StatusKey {
    const char16_t* stored = nullptr;
    const char16_t* key = nullptr;
};
const StatusKey kStatusKeys[] = {{u"CANCELLED", u"Cancelled"},
                                 {u"CLEARED", u"Cleared"},
                                 {u"COMPLETED", u"Completed"},
                                 {u"QUALIFIED", u"Qualified"},
                                 {u"UNCLEARED", u"Uncleared"}};

}  // namespace

QString DateText(const QString& key) { return TranslateKey(key); }

QString DisplayStatusWord(const QString& stored)
{
    for (const StatusKey& s : kStatusKeys) {
        if (stored == QStringView(s.stored))
            return DateText(QString::fromUtf16(s.key));
    }
    return {};
}

QString StatusWordFromDisplay(const QString& shown)
{
    // A text with a digit is an ordinary date, so it leaves before a translation is looked up.
    for (QChar c : shown) {
        if (c.isDigit())
            return {};
    }
    const QString t = shown.trimmed();
    // This also takes words that the table lacks, so "child" gives "CHILD"; the loop below handles
    // translated texts.
    if (IsDateStatusWord(t))
        return t.toUpper();
    for (const StatusKey& s : kStatusKeys) {
        if (t.compare(DateText(QString::fromUtf16(s.key)), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(s.stored);
    }
    return {};
}

}  // namespace wzk
