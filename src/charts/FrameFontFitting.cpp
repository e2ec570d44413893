/*
 * Finds one point size for all frames by measuring the lines in a bold 100 point font and scaling
 * by proportion to the inner width. FittingLineText supplies the line of each person and data
 * item, with DateLine and PlaceLine choosing between an event and its alternative. FitFrameFont
 * sorts the widths and takes a high rank rather than the maximum, so a few very long lines do not
 * make all the text small.
 */
#include "charts/FrameFontFitting.h"

#include "charts/FrameTexts.h"
#include "core/AllData.h"
#include "core/LifeDates.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "dates/LenientDates.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace wzk {

namespace {

// A sign never stands alone: without a date the result is empty, which DateLine tests before it
// puts "...".
QString Prefixed(const QString& sign, const QString& date)
{
    return sign.isEmpty() || date.isEmpty() ? date : sign + u' ' + date;
}

QString DateLine(const TEventTexts& e, bool unknownAllowed, const TChartOptions& o)
{
    auto year = [&](const QString& d) { return o.NurJahreszahlen ? YearOfDateText(d) : d; };
    const bool placeShown = !e.place.isEmpty() && o.HasDataItem(e.placeItem);
    QString line;
    // The alternative date steps in only if no main place is shown, so that one frame does not mix
    // the date of one event with the place of the other.
    if (o.AlternativKirchdatum && e.date.isEmpty() && !e.altDate.isEmpty() && !placeShown)
        line = Prefixed(e.altSign, year(e.altDate));
    else
        line = Prefixed(e.sign, year(e.date));
    if (line.isEmpty() && o.UnbekanntesDatum && unknownAllowed) {
        // The dots take the alternative sign just when PlaceLine would show the alternative place.
        const bool alt = e.place.isEmpty() && o.HasDataItem(e.placeItem) && !e.altPlace.isEmpty() &&
                         o.AlternativKirchdatum;
        line = JoinWithSpace(alt ? e.altSign : e.sign, QStringLiteral("..."));
    }
    return line;
}

QString PlaceLine(const TEventTexts& e, const TChartOptions& o)
{
    QString place = e.place;
    // The counterpart of the rule in DateLine: a main date that is shown keeps the alternative
    // place out.
    if (o.AlternativKirchdatum && place.isEmpty() && !e.altPlace.isEmpty() &&
        !(!e.date.isEmpty() && o.HasDataItem(e.dateItem)))
        place = e.altPlace;
    return TidyPlace(place, o);
}

}  // namespace

QString FittingLineText(TPerson* person, int code, const TChartOptions& o)
{
    switch (code) {
    case diShortName:
        return GetPersonDisplayNameEx(person, nullptr, o.NurErsterVorname, o.TitelInklusive, true);
    case diGivenNames: {
        const QString names = o.NurErsterVorname ? person->GetCallNameOrFirstGiven() : person->GetGivenNames();
        // Without a title this starts with a blank; FitFrameFont trims it before measuring.
        return o.TitelInklusive ? person->GetValueByPath(u"NAME.NPFX") + u' ' + names : names;
    }
    case diSurname:
        return FrameFamilyName(person);
    case diOccupation:
        return person->GetOccupation();
    case diReligion:
        return person->GetReligion();
    case diBirthDate:
        return DateLine(BirthTexts(person), true, o);
    case diBirthPlace:
        return PlaceLine(BirthTexts(person), o);
    case diDeathDate:
        // A living person gets no "..." for the death; the cached state is reset by FitFrameFont
        // beforehand.
        return DateLine(DeathTexts(person), !person->IsLivingCached(), o);
    case diDeathPlace:
        return PlaceLine(DeathTexts(person), o);
    case diLifeDates:
        return GetChartFrameText(person, o.NurJahreszahlen);
    default:
        return QString();
    }
}

TFrameFont FitFrameFont(int innerWidth, const TChartOptions& options, const QPaintDevice* device)
{
    QFont font(options.FrameFont);
    // Hinting would make widths grow unevenly with the size and spoil the proportion used below.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPointSize(100);
    font.setBold(true);
    const QFontMetrics wide(font, device);
    const QList<int> codes = options.DataItemCodes();
    const TRecordList* persons = AllData ? AllData->GetRecordList(QStringLiteral("INDI")) : nullptr;
    const bool deathShown = codes.contains(diDeathDate);
    std::vector<int> widths;
    // surnames, places and dates repeat: each text is measured once
    QHash<QString, int> measured;
    for (int i = 0; persons && i < persons->Count(); ++i) {
        TPerson* p = persons->PersonAt(i);
        if (!p || p->WorkNumber == 0)
            continue;
        // living states may be stale from before the data changed
        if (deathShown)
            p->ResetLivingCache();
        for (int code : codes) {
            const QString line = FittingLineText(p, code, options).trimmed();
            if (line.isEmpty())
                continue;
            auto known = measured.constFind(line);
            if (known == measured.cend())
                known = measured.insert(line, wide.horizontalAdvance(line));
            // A repeated text is measured once but counted each time, so common names keep their
            // weight in the ranking.
            widths.push_back(*known);
        }
    }
    std::sort(widths.begin(), widths.end());
    const int c = int(widths.size());
    // Up to 9 lines all count. With a share of 0.05 and 200 lines k is 190, and the ten widest may
    // be too wide.
    const int k = c <= 9 ? c : int((1.0 - Options().TextVerkleinerAnteil) * c + 0.5);
    int e = 0;
    if (k < 1)
        e = wide.horizontalAdvance(QStringLiteral("Wurzelkorb"));
    else
        e = std::min<int>(int(std::lround(1.1 * widths[k - 1])), widths.back());
    TFrameFont result;
    result.pointSize = std::max(5, e > 0 ? int(qint64(innerWidth) * 100 / e) : 5);
    font.setPointSize(result.pointSize);
    result.lineHeight = QFontMetrics(font, device).height();
    return result;
}

}  // namespace wzk
