/*
 * Builds the display text of an age in stages that each take their share off one working string:
 * keywords are rewritten, a comparison sign becomes a prefix, then a plain year count or range is
 * tried, and what is left is split at blanks and translated unit by unit. The order matters, since
 * "INFANT" becomes "< 1y" and relies on the later stages to turn it into the "YoungerThan" text
 * and "1 Years".
 */
#include "common/Ages.h"

#include "common/DateTexts.h"
#include "common/TextLines.h"

namespace wzk {
namespace {

bool IsWholeNumber(const QString& text, bool allowSign)
{
    QStringView t(text);
    if (allowSign && !t.isEmpty() && (t.front() == u'-' || t.front() == u'+'))
        t = t.mid(1);
    // An empty text or a sign with no digit after it is no number.
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}

}  // namespace

QString FormatAgeText(const QString& age)
{
    QString rest = age.trimmed();
    if (rest.compare(QStringLiteral("INFANT"), Qt::CaseInsensitive) == 0)
        rest = QStringLiteral("< 1y");
    else if (rest.compare(QStringLiteral("CHILD"), Qt::CaseInsensitive) == 0)
        rest = QStringLiteral("< 8y");

    QString prefix;
    if (rest.startsWith(u'>') || rest.startsWith(u'<')) {
        prefix = DateText(rest.startsWith(u'>') ? QStringLiteral("OlderThan") : QStringLiteral("YoungerThan"));
        rest = rest.mid(1).trimmed();
    }

    QString body;
    const QString years = DateText(QStringLiteral("Years"));
    // "30" and "+30" count as years; "-5" does not and passes to the loop below, which shows it
    // without a unit.
    if (IsWholeNumber(rest, true) && !rest.startsWith(u'-')) {
        body = JoinWithSpace(rest, years);
        rest.clear();
    } else {
        // The search starts at index 1 so that a leading minus is not taken for a range dash.
        // "30-35" has its dash at 2 and whole numbers on both sides, so it becomes "30-35 Years".
        const qsizetype dash = rest.indexOf(u'-', 1);
        if (dash > 0 && dash < rest.size() - 1 && IsWholeNumber(rest.left(dash).trimmed(), true)
            && IsWholeNumber(rest.mid(dash + 1).trimmed(), true)) {
            body = JoinWithSpace(rest, years);
            rest.clear();
        }
    }

    static const struct {
        char16_t unit;
        const char16_t* key;
    } kUnits[] = {{u'y', u"Years"}, {u'm', u"Months"}, {u'w', u"Weeks"}, {u'd', u"Days"}};
    while (!rest.isEmpty()) {
        const qsizetype blank = rest.indexOf(u' ');
        QString part = blank < 0 ? rest : rest.left(blank);
        rest = blank < 0 ? QString() : rest.mid(blank + 1);
        bool replaced = false;
        for (const auto& u : kUnits) {
            if (part.endsWith(QChar(u.unit), Qt::CaseInsensitive)) {
                part.replace(QChar(u.unit), u' ' + DateText(QString::fromUtf16(u.key)), Qt::CaseInsensitive);
                part.replace(QStringLiteral("  "), QStringLiteral(" "));
                replaced = true;
                break;
            }
        }
        // Parts with a unit are joined by a comma, others by a blank so that unknown words stay in
        // the text.
        body = replaced ? JoinWithComma(body, part) : JoinWithSpace(body, part);
    }
    return DateText(QStringLiteral("AGE")) + QStringLiteral(": ") + JoinWithSpace(prefix, body);
}

}  // namespace wzk
