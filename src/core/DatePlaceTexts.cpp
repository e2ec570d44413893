#include "core/DatePlaceTexts.h"

#include "base/Numbers.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeSearch.h"
#include "core/PlaceIndex.h"
#include "core/RecordTexts.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QLocale>

#include <cmath>

namespace wzk {

namespace {

const QChar kNoBreakSpace(0x00A0);

bool HasDateOrPlace(const QString& place, const QString& date) { return !place.isEmpty() || !date.isEmpty(); }

// Steps shared by both clause forms: the comma after the text and the label.
QString StartClause(QString text, const QString& label, bool dateOrPlace, bool addLabel, QString& separator)
{
    separator = QStringLiteral(" ");
    if (dateOrPlace && !text.isEmpty() && !text.endsWith(u'\n')) {
        if (!text.endsWith(u','))
            text += u',';
        text += u' ';
    }
    if (addLabel && !label.isEmpty()) {
        text += label;
        if (!label.endsWith(u':'))
            separator = QString(kNoBreakSpace);
    }
    return text;
}

}  // namespace

QString AppendDatePlaceCore(const QString& text, const QString& label, const QString& place, const QString& date,
                            const QString& suffix, bool keepLabel)
{
    const bool dateOrPlace = HasDateOrPlace(place, date);
    QString separator;
    QString result = StartClause(text, label, dateOrPlace, keepLabel || dateOrPlace, separator);
    QString phrase;
    if (dateOrPlace) {
        const TOptions& o = Options();
        QString placePart;
        if (!place.isEmpty())
            placePart = JoinWithSpace(o.TextBeforePlace1, CleanPlaceParts(place));
        phrase = o.PlaceBeforeDate ? JoinWithSpace(placePart, date) : JoinWithSpace(date, placePart);
    }
    result = JoinNonEmpty(result, phrase, separator);
    return JoinWithSpace(result, suffix);
}

QString AppendDatePlace(const QString& text, const QString& label, const QString& place, const QString& date)
{
    return AppendDatePlaceCore(text, label, place, date, QString(), false);
}

QString AppendDatePlaceLabel(const QString& text, const QString& label, const QString& place, const QString& date,
                             bool keepLabel)
{
    return AppendDatePlaceCore(text, label, place, date, QString(), keepLabel);
}

QString AppendDatePlaceSuffix(const QString& text, const QString& label, const QString& place, const QString& date,
                              const QString& suffix)
{
    return AppendDatePlaceCore(text, label, place, date, suffix, false);
}

QString AppendDatePlaceValue(const QString& text, const QString& label, const QString& place, const QString& date,
                             const QString& value)
{
    if (value.isEmpty() || value == u"Y")
        return AppendDatePlace(text, label, place, date);
    QString separator;
    const QString result = StartClause(text, label, HasDateOrPlace(place, date), true, separator);
    const QString placePart =
        place.isEmpty() ? QString() : JoinWithSpace(Options().TextBeforePlace2, CleanPlaceParts(place));
    const QString* order[3] = {};
    switch (Options().DPVSortIndex) {
    case 0: order[0] = &date, order[1] = &value, order[2] = &placePart; break;
    case 1: order[0] = &date, order[1] = &placePart, order[2] = &value; break;
    case 2: order[0] = &placePart, order[1] = &date, order[2] = &value; break;
    case 3: order[0] = &placePart, order[1] = &value, order[2] = &date; break;
    case 4: order[0] = &value, order[1] = &date, order[2] = &placePart; break;
    case 5: order[0] = &value, order[1] = &placePart, order[2] = &date; break;
    default: break;
    }
    QString phrase;
    for (const QString* piece : order)
        if (piece)
            phrase = JoinWithSpace(phrase, *piece);
    return JoinNonEmpty(result, phrase, separator);
}

QString AppendEventLine(TMyData* node, const QString& lines, const QString& label, const QString& tag)
{
    TMyData* event = (node && !tag.isEmpty()) ? node->FindChild(tag) : node;
    if (!event)
        return lines;
    const QString date = event->GetValueByPath(u"DATE");
    const QString place = GetPlaceText(event);
    const QString stillborn = GetStillbornText(event);
    QString result = lines;
    if (HasDateOrPlace(place, date)) {
        const QString line = JoinWithSpace(AppendDatePlace(QString(), label, place, date), Parenthesize(stillborn));
        result = JoinNonEmpty(result, line, QStringLiteral("\r\n"));
    } else if (!stillborn.isEmpty()) {
        result = JoinNonEmpty(result, JoinWithSpace(label, stillborn), QStringLiteral("\r\n"));
    }
    SetMark(event, 1);
    return result;
}

QString AppendFactDatePlace(const TMyData* node, const QString& label)
{
    if (!node)
        return label;
    const QString date = node->GetValueByPath(u"DATE");
    const QString place = GetPlaceText(node);
    if (!HasDateOrPlace(place, date))
        return label;
    return AppendDatePlace(QString(), label + u':', place, date);
}

// ---- coordinates ----

namespace {

QString TrimBlanks(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 0x20)
        --to;
    return text.mid(from, to - from);
}

bool IsAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

QString DecimalPointToUser(QString text)
{
    const QString point = QLocale().decimalPoint();
    text.replace(u'.', point);
    return text;
}

// Rounded to millionths, halves away from zero.
double RoundMillionths(double v)
{
    const double a = std::floor(std::fabs(v) * 1e6 + 0.5) / 1e6;
    return v < 0 ? -a : a;
}

QString DecimalText(double v)
{
    QString text = QString::number(v, 'g', 15);
    return text;
}

double CoordinateValue(const QString& coordinate, bool* ok)
{
    *ok = false;
    if (coordinate.size() < 2)
        return 0;
    const QString rest = DecimalPointToUser(TrimBlanks(coordinate.mid(1)));
    const double v = QLocale().toDouble(rest, ok);
    return *ok ? v + 1.0 / 72000.0 : 0;
}

}  // namespace

QString DmsToDecimal(const QString& degrees, const QString& minutes, const QString& seconds, bool negative)
{
    if (degrees.isEmpty() && minutes.isEmpty() && seconds.isEmpty())
        return QString();
    bool ok = false;
    int d = degrees.trimmed().toInt(&ok);
    if (!ok)
        d = 0;
    int m = minutes.trimmed().toInt(&ok);
    if (!ok)
        m = 0;
    double s = QLocale().toDouble(DecimalPointToUser(seconds.trimmed()), &ok);
    if (!ok)
        s = 0;
    const double value = RoundMillionths(d + m / 60.0 + s / 3600.0);
    QString text = DecimalText(value);
    return negative ? u'-' + text : text;
}

QString NormalizeCoordinate(const QString& typed, QChar positive, QChar negative)
{
    QString s = TrimBlanks(typed);
    if (s.isEmpty())
        return s;
    if (s.contains(QChar(0x00B0)) && s.contains(u'\'')) {
        if (s.startsWith(u'+') || s.startsWith(u'-')) {
            const QChar letter = s.at(0) == u'+' ? positive : negative;
            s = s.mid(1) + u' ' + letter;
        }
        const QChar last = s.at(s.size() - 1);
        QString deg, min, sec;
        qsizetype i = s.indexOf(QChar(0x00B0));
        if (i >= 0) {
            deg = TrimBlanks(s.left(i));
            s = TrimBlanks(s.mid(i + 1));
        }
        i = s.indexOf(u'\'');
        if (i >= 0 && s.indexOf(QStringLiteral("''")) != i) {
            min = TrimBlanks(s.left(i));
            s = TrimBlanks(s.mid(i + 1));
        }
        for (const QString& mark : {QStringLiteral("''"), QStringLiteral("\""), QString(QChar(0x201C)),
                                    QString(QChar(0x201D))}) {
            i = s.indexOf(mark);
            if (i >= 0) {
                sec = TrimBlanks(s.left(i));
                break;
            }
        }
        s = DecimalPointToUser(DmsToDecimal(deg, min, sec, last == negative));
    }
    if (s.isEmpty())
        return s;
    if (IsAsciiLetter(s.at(s.size() - 1))) {
        s = TrimBlanks(s.right(1) + s.left(s.size() - 1));
    } else if (!IsAsciiLetter(s.at(0))) {
        if (s.at(0) == u'+')
            s = positive + s.mid(1);
        else if (s.at(0) == u'-')
            s = negative + s.mid(1);
        else
            s = positive + s;
    }
    if (s.endsWith(QChar(0x00B0)))
        s = TrimBlanks(s.chopped(1));
    const qsizetype point = s.indexOf(u'.');
    if (point >= 0) {
        const QString fraction = TrimBlanks(s.mid(point + 1));
        if (IsDigitsOnly(fraction) && fraction.size() > 6)
            s = s.left(point + 1) + fraction.left(6);
    }
    return s;
}

QString NormalizeLatitude(const QString& text) { return NormalizeCoordinate(text, u'N', u'S'); }
QString NormalizeLongitude(const QString& text) { return NormalizeCoordinate(text, u'E', u'W'); }

int GetCoordDegrees(const QString& coordinate)
{
    bool ok = false;
    const double v = CoordinateValue(coordinate, &ok);
    return ok ? int(v) : 0;
}

int GetCoordMinutes(const QString& coordinate)
{
    bool ok = false;
    const double v = CoordinateValue(coordinate, &ok);
    if (!ok)
        return 0;
    return int((v - int(v)) * 60 + 0.0000001);
}

double GetCoordSeconds(const QString& coordinate)
{
    bool ok = false;
    const double v = CoordinateValue(coordinate, &ok);
    if (!ok)
        return 0;
    const double m = v * 60 + 0.0000001;
    const double seconds = (m - double(qint64(m))) * 60;
    return double(qint64(seconds * 10)) / 10;
}

}  // namespace wzk
