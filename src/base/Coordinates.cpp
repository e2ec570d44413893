/*
 * Converts geographic coordinates between typed text, a hemisphere letter with decimal degrees
 * ("N50.9425"), degrees, minutes and seconds, and Maidenhead locators. NormalizeCoordinate brings
 * typed input into the letter form, using DmsToDecimal for texts with degree and minute marks. The
 * letter form is what CoordinateToDegrees, CoordinatesToLocator and the GetCoord functions take,
 * and what the locator readers return. Text that cannot be read gives an empty string, false or
 * zero, depending on the function.
 */
#include "base/Coordinates.h"

#include "base/Numbers.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace wzk {

namespace {

QString UserDecimalSeparator() { return QLocale().decimalPoint(); }

// The user's number format without thousands separators: "36,5" must not
// read as 365 where "," groups digits.
bool ReadUserReal(QString text, double* value)
{
    // A point is thus accepted as the decimal mark whatever the user's locale.
    text.replace(u'.', UserDecimalSeparator());
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// Whole numbers only; empty or unreadable text counts as 0.
int ReadInt(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Halves away from zero, to millionths.
double RoundMillionths(double v)
{
    const double a = std::floor(std::fabs(v) * 1e6 + 0.5) / 1e6;
    return v < 0 ? -a : a;
}

// At most six decimals, no trailing zeros, no point for a whole number, and
// never an exponent (a few seconds of arc would print as "1e-05").
QString DecimalText(double v)
{
    QString s = QString::number(v, 'f', 6);
    if (s.contains(u'.')) {
        // Trailing zeros go only as far as the point: "50.500000" becomes "50.5" and "100.000000"
        // becomes "100".
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    if (s == u"-0")
        s = QStringLiteral("0");
    return s;
}

double AxisLimit(QChar positive, QChar negative)
{
    const QChar p = positive.toUpper(), n = negative.toUpper();
    if (p == u'N' || n == u'S')
        return 90;
    if (p == u'E' || n == u'W')
        return 180;
    // Other letter pairs have no upper bound.
    return HUGE_VAL;
}

const QRegularExpression& NumberPattern()
{
    // Takes "12", "12.", "12,5" and ".5", but no sign, exponent or second separator, so swapping
    // the comma for a point later is unambiguous.
    static const QRegularExpression re(QStringLiteral("^(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    return re;
}

// The unsigned number of a coordinate text after its letter; false when it
// is no number or beyond the axis.
bool ReadCoordinateNumber(const QString& rest, double limit, double* value)
{
    if (!NumberPattern().match(rest).hasMatch())
        return false;
    QString n = rest;
    n.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(n, &ok);
    // The limit itself is still valid, so N90 and E180 pass.
    if (!ok || !std::isfinite(v) || v > limit)
        return false;
    *value = v;
    return true;
}

// Brings a locator to ten characters. The fillers 5 (of 0 to 9) and M (of A to X) lie near the
// middle of their cells, so a short locator stands for about the centre of its area: "JO40AB"
// becomes "JO40AB55MM".
QString Locator(const QString& locator)
{
    QString l = locator.trimmed().toUpper();
    if (!IsValidLocator(l))
        return QString();
    // Six characters end on a letter pair and need digits next; eight end on digits and go
    // straight on with MM.
    if (l.size() % 4 != 0)
        l += QStringLiteral("55");
    l += QStringLiteral("MM55MM55MM55");
    return l.left(10);
}

// Counts i from 1; letters run from A = 0.
int CharValue(const QString& l, int i)
{
    const QChar c = l.at(i - 1);
    return c.isDigit() ? c.unicode() - u'0' : c.unicode() - u'A';
}

QString WithLetter(double v, QChar positive, QChar negative)
{
    // Rounding comes before the choice of letter: a value a hair below zero turns into negative
    // zero, which passes v >= 0 and gives the positive letter.
    v = RoundMillionths(v);
    return (v >= 0 ? QString(positive) : QString(negative)) + DecimalText(std::fabs(v));
}

double SplitValue(const QString& coordinate, bool* ok)
{
    *ok = false;
    if (coordinate.size() < 2)
        return 0;
    double v = 0;
    if (!ReadUserReal(coordinate.mid(1).trimmed(), &v))
        return 0;
    *ok = true;
    // Adds 0.05 seconds of arc, half of the tenth that GetCoordSeconds cuts to, so cutting works
    // as rounding. All three parts read this shifted value and carry alike: "E7.999999" splits
    // into 8, 0 and 0.0, not 7, 59 and 60.0.
    return v + 1.0 / 72000;
}

}  // namespace

QString NormalizeLatitude(const QString& text) { return NormalizeCoordinate(text, u'N', u'S'); }
QString NormalizeLongitude(const QString& text) { return NormalizeCoordinate(text, u'E', u'W'); }

// Works in stages: degrees, minutes and seconds become a signed decimal, a trailing letter or a
// sign becomes the leading letter, and the rest is checked against the axis. "50°56'33\" S" turns
// into "-50.9425" and then "S50.9425", with the user's decimal separator.
QString NormalizeCoordinate(const QString& text, QChar positive, QChar negative)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return s;

    if (s.contains(u'\u00B0') && s.contains(u'\'')) {
        if (s.startsWith(u'+') || s.startsWith(u'-')) {
            // The sign becomes a trailing letter, so that the last character tells the hemisphere
            // in every spelling.
            const QChar letter = s.startsWith(u'+') ? positive : negative;
            s = s.mid(1) + u' ' + letter;
        } else if (IsAsciiLetter(s.front()) && !IsAsciiLetter(s.back())) {
            // The hemisphere in front ("N50°56'33\""): read like one behind.
            s = s.mid(1).trimmed() + u' ' + s.front();
        }
        const QChar last = s.back();
        QString degrees, minutes, seconds;
        int at = s.indexOf(u'\u00B0');
        if (at >= 0) {
            degrees = s.left(at).trimmed();
            s = s.mid(at + 1).trimmed();
        }
        at = s.indexOf(u'\'');
        if (at >= 0) {
            minutes = s.left(at).trimmed();
            s = s.mid(at + 1).trimmed();
        }
        // The minute mark has already been cut off, so two apostrophes found here belong to the
        // seconds. Without any seconds mark the seconds stay empty and count as 0.
        at = s.indexOf(QStringLiteral("''"));
        for (const QChar mark : {QChar(u'"'), QChar(u'\u201C'), QChar(u'\u201D')}) {
            if (at < 0)
                at = s.indexOf(mark);
        }
        if (at >= 0)
            seconds = s.left(at).trimmed();
        s = DmsToDecimal(degrees, minutes, seconds, last == negative);
        s.replace(u'.', UserDecimalSeparator());
    }

    // Marks without any numbers give an empty decimal, and the calls to back() and front() below
    // need at least one character.
    if (s.isEmpty())
        return s;
    if (IsAsciiLetter(s.back())) {
        s = (s.back() + s.left(s.size() - 1)).trimmed();
    } else if (!IsAsciiLetter(s.front())) {
        if (s.front() == u'+')
            s[0] = positive;
        else if (s.front() == u'-')
            s[0] = negative;
        else
            s.prepend(positive);
    }
    // Must follow the move of the letter: "50.9° N" has become "N50.9°" only now.
    if (s.endsWith(u'\u00B0'))
        s = s.left(s.size() - 1).trimmed();

    const int dot = s.indexOf(u'.');
    if (dot >= 0) {
        const QString fraction = s.mid(dot + 1).trimmed();
        // Extra decimals are cut, not rounded.
        if (IsDigitsOnly(fraction) && fraction.size() > 6)
            s = s.left(dot + 1) + fraction.left(6);
    }

    // What is left must be a coordinate of this axis; a blank after the
    // letter goes, anything else makes it no coordinate.
    const QChar letter = s.front();
    if (letter.toUpper() != positive.toUpper() && letter.toUpper() != negative.toUpper())
        return QString();
    const QString rest = s.mid(1).trimmed();
    double value = 0;
    // The number is only checked; the result keeps the digits and separator as they stand in the
    // text.
    if (!ReadCoordinateNumber(rest, AxisLimit(positive, negative), &value))
        return QString();
    return letter + rest;
}

QString DmsToDecimal(const QString& degrees, const QString& minutes, const QString& seconds,
                     bool negative)
{
    if (degrees.isEmpty() && minutes.isEmpty() && seconds.isEmpty())
        return QString();
    double secs = 0;
    if (!ReadUserReal(seconds, &secs))
        secs = 0;
    const double value = RoundMillionths(ReadInt(degrees) + ReadInt(minutes) / 60.0 + secs / 3600.0);
    const QString text = DecimalText(value);
    // The sign is put on the text, so zero keeps its hemisphere: "-0" later becomes "S0".
    return negative ? u'-' + text : text;
}

// Pairs alternate between letters and digits, starting with letters. Only capitals pass, so
// Locator converts to upper case first.
bool IsValidLocator(const QString& locator)
{
    const int n = int(locator.size());
    if (n < 6 || n % 2 != 0)
        return false;
    for (int i = 0; i < n; ++i) {
        const char16_t c = locator.at(i).unicode();
        if (i < 2) {
            // Eighteen letters cover the globe: 18 times 20 degrees of longitude, 18 times 10 of
            // latitude.
            if (c < u'A' || c > u'R')
                return false;
        } else if ((i / 2) % 2 == 1) {
            if (c < u'0' || c > u'9')
                return false;
        } else if (c < u'A' || c > u'X') {
            return false;
        }
    }
    return true;
}

QString LocatorToLatitude(const QString& locator)
{
    const QString l = Locator(locator);
    if (l.isEmpty())
        return l;
    // Latitude uses the second character of each pair, counted from the south pole. The 0.5 aims
    // at the middle of the finest cell. "JO40AB" gives 140 + 0 + 1/24 + 5/240 + 12.5/5760 - 90,
    // which is "N50.06467".
    const double v = 10.0 * CharValue(l, 2) + CharValue(l, 4) + CharValue(l, 6) / 24.0
                     + CharValue(l, 8) / 240.0 + (CharValue(l, 10) + 0.5) / 240.0 / 24.0 - 90.0;
    return WithLetter(v, u'N', u'S');
}

QString LocatorToLongitude(const QString& locator)
{
    const QString l = Locator(locator);
    if (l.isEmpty())
        return l;
    // The first characters of the pairs, with cells twice as wide as in latitude, counted from 180
    // degrees west.
    const double v = 20.0 * CharValue(l, 1) + 2.0 * CharValue(l, 3) + CharValue(l, 5) / 12.0
                     + CharValue(l, 7) / 120.0 + (CharValue(l, 9) + 0.5) / 120.0 / 24.0 - 180.0;
    return WithLetter(v, u'E', u'W');
}

// South and west come out negative. On failure *degrees is left untouched.
bool CoordinateToDegrees(const QString& text, QChar positive, QChar negative, double* degrees)
{
    const QString s = text.trimmed();
    if (s.size() < 2)
        return false;
    const QChar letter = s.front().toUpper();
    const bool isNegative = letter == negative.toUpper();
    if (!isNegative && letter != positive.toUpper())
        return false;
    double v = 0;
    if (!ReadCoordinateNumber(s.mid(1).trimmed(), AxisLimit(positive, negative), &v))
        return false;
    *degrees = isNegative ? -v : v;
    return true;
}

QString CoordinatesToLocator(const QString& latitude, const QString& longitude, int length)
{
    if (length != 6 && length != 8 && length != 10)
        return QString();
    double lat = 0, lon = 0;
    if (!CoordinateToDegrees(latitude, u'N', u'S', &lat) || !CoordinateToDegrees(longitude, u'E', u'W', &lon))
        return QString();
    // In the finest cells: 1/5760 degree of latitude, 1/2880 of longitude;
    // every coarser cell is a whole number of them.
    constexpr qint64 Rows = 180LL * 5760, Columns = 360LL * 2880;
    // The small addend keeps a value lying on a cell border from falling into the cell below
    // through floating-point error.
    qint64 row = qint64(std::floor((lat + 90.0) * 5760.0 + 1e-7));
    qint64 column = qint64(std::floor((lon + 180.0) * 2880.0 + 1e-7));
    // The north pole would start a row of its own and is put into the topmost one, while 180
    // degrees east wraps round to column 0, the same meridian as 180 west.
    row = std::clamp<qint64>(row, 0, Rows - 1);
    column = ((column % Columns) + Columns) % Columns;
    // Cell sizes in finest cells, valid for both axes because a column is twice as wide as a row
    // is high. Row 806772 gives 14 (O), 0, 1 (B), 5 and 12 (M).
    static constexpr int Sizes[] = {57600, 5760, 240, 24, 1};
    QString result;
    for (int pair = 0; pair < length / 2; ++pair) {
        const qint64 c = column / Sizes[pair], r = row / Sizes[pair];
        column %= Sizes[pair];
        row %= Sizes[pair];
        const char16_t base = pair % 2 == 1 ? u'0' : u'A';
        result += QChar(char16_t(base + c));
        result += QChar(char16_t(base + r));
    }
    return result;
}

int GetCoordDegrees(const QString& coordinate)
{
    bool ok = false;
    const double v = SplitValue(coordinate, &ok);
    return ok ? int(std::trunc(v)) : 0;
}

int GetCoordMinutes(const QString& coordinate)
{
    bool ok = false;
    const double v = SplitValue(coordinate, &ok);
    if (!ok)
        return 0;
    // The tiny addend keeps a whole minute from being cut to the one before; GetCoordSeconds adds
    // the same amount so that both agree.
    return int(std::trunc((v - std::trunc(v)) * 60.0 + 0.0000001));
}

double GetCoordSeconds(const QString& coordinate)
{
    bool ok = false;
    const double v = SplitValue(coordinate, &ok);
    if (!ok)
        return 0;
    // Total minutes, whose fraction holds the seconds: "N50.9425" gives about 3056.5508, so 33.05
    // seconds, cut to 33.0.
    const double m = v * 60.0 + 0.0000001;
    const double seconds = (m - std::trunc(m)) * 60.0;
    return std::trunc(seconds * 10.0) / 10.0;
}

}  // namespace wzk
