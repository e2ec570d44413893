/*
 * Checks how typed coordinates, degree-minute-second values and locators are turned into one
 * another, table by table. An empty expected string means that the input is rejected. Number
 * format matters to several conversions, so the tests that depend on it set the default locale
 * through a guard object that puts the old one back. Locators are also converted there and back,
 * which ties both directions to the same grid.
 */
#include "base/Coordinates.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

namespace {

// The user's number format for one test, the previous one afterwards.
class UserLocale {
public:
    // The initialiser runs before the body, so m_saved holds the former default and not the new
    // language. The default locale is shared by the whole process.
    explicit UserLocale(QLocale::Language language) : m_saved(QLocale()) { QLocale::setDefault(QLocale(language)); }
    ~UserLocale() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

// One row: the typed text and the expected form, which the longitude test also keeps in the field
// named latitude.
struct Typed {
    QString text;
    QString latitude;
};

}  // namespace

// Typed decimals keep their digits and separator, with anything beyond six decimals cut. Degrees
// with minutes are calculated instead: 51° 30' 36'' is 51 + 30/60 + 36/3600 = 51.51. A sign or
// letter gives the hemisphere, but both together are refused, as is a value above 90.
TEST(Coordinates, TypedLatitudesInTheGedcomForm)
{
    UserLocale english(QLocale::English);
    const Typed cases[] = {
        {u"51.5"_s, u"N51.5"_s},
        {u"+51.5"_s, u"N51.5"_s},
        {u"-33.25"_s, u"S33.25"_s},
        {u"51.5 N"_s, u"N51.5"_s},
        {u"51.5N"_s, u"N51.5"_s},
        {u"N51.5"_s, u"N51.5"_s},
        {u"N 51.5"_s, u"N51.5"_s},
        {u"51.5°"_s, u"N51.5"_s},
        {u"51.123456789"_s, u"N51.123456"_s},  // cut, not rounded
        {u"51,5"_s, u"N51,5"_s},                // as typed
        {u"51°"_s, u"N51"_s},                   // no apostrophe: decimal
        {u"51° 30' 36'' N"_s, u"N51.51"_s},
        {u"51°30'36\u201DS"_s, u"S51.51"_s},
        {u"51°30'36\"S"_s, u"S51.51"_s},
        {u"51° 30'"_s, u"N51.5"_s},
        {u"-51° 30'"_s, u"S51.5"_s},
        // The hemisphere in front of the degrees.
        {u"N50°56'33\""_s, u"N50.9425"_s},
        {u"S 33° 15'"_s, u"S33.25"_s},
        {u"90"_s, u"N90"_s},
        {u"-90"_s, u"S90"_s},
        {u"0"_s, u"N0"_s},
        // No coordinate: never a wrong one.
        {QString(), QString()},
        {u"   "_s, QString()},
        {u"abc"_s, QString()},
        {u"Nabc"_s, QString()},
        {u"-"_s, QString()},
        {u"90.5"_s, QString()},
        {u"51.5 E"_s, QString()},
        {u"N-51"_s, QString()},
        {u"5 1"_s, QString()},
        {u"1.2.3"_s, QString()},
        {u"51<b>"_s, QString()},
        {u"51\u0000"_s, QString()},
        {u"1e5"_s, QString()},
    };
    // A null and an empty QString compare equal, so these rows do not tell the two apart.
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeLatitude(c.text), c.latitude) << c.text.toStdString();
}

// Calculated values come out with the decimal comma of the German locale, 7° 30' as 7,5, while a
// typed 7.5 keeps its point. 180 is still accepted and 180.000001 is not.
TEST(Coordinates, TypedLongitudesAndTheDegreeFormInTheUsersSeparator)
{
    UserLocale german(QLocale::German);
    const Typed cases[] = {
        {u"-7° 30'"_s, u"W7,5"_s},
        {u"7°30'W"_s, u"W7,5"_s},
        {u"7.5 w"_s, u"w7.5"_s},  // the letter keeps its case
        {u"180"_s, u"E180"_s},
        {u"-180"_s, u"W180"_s},
        {u"180.000001"_s, QString()},
        {u"7.5 N"_s, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeLongitude(c.text), c.latitude) << c.text.toStdString();
    EXPECT_EQ(NormalizeLatitude(u"51° 30' 36'' N"_s), u"N51,51"_s);
    // A typed seconds fraction with "." reads under ",".
    EXPECT_EQ(DmsToDecimal(u"51"_s, u"30"_s, u"36.5"_s, true), u"-51.510139"_s);
}

// The result has at most six decimals and is rounded here: 36.5/3600 = 0.0101388..., so 51° 30'
// 36.5'' ends in 0.510139. Three empty fields give an empty text even with the sign set, whereas a
// typed 0 gives "-0".
TEST(Coordinates, DegreesMinutesSecondsToDecimal)
{
    UserLocale english(QLocale::English);
    struct Case {
        QString d, m, s;
        bool negative;
        QString expected;
    };
    const Case cases[] = {
        {u"51"_s, u"30"_s, QString(), false, u"51.5"_s},
        {u"51"_s, u"30"_s, u"36.5"_s, true, u"-51.510139"_s},
        {QString(), QString(), QString(), true, QString()},
        {u"51.5"_s, QString(), QString(), false, u"0"_s},  // fractions of degrees are lost
        {QString(), QString(), u"0.036"_s, false, u"0.00001"_s},  // never an exponent
        {u"0"_s, QString(), QString(), true, u"-0"_s},
        {u"51"_s, QString(), u"36,5"_s, false, u"51"_s},  // "," groups digits here: no number, not 365
        {u"180"_s, u"0"_s, u"0"_s, false, u"180"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DmsToDecimal(c.d, c.m, c.s, c.negative), c.expected) << c.d.toStdString() << "/" << c.s.toStdString();
}

// A shorter locator is completed with 55 and MM, and the result is the middle of that smallest
// cell. For the longitude of JO30BS: J gives 0, 3 gives 6, B adds 0.083333, 5 adds 0.041667, M
// adds 0.004167 and half a cell 0.000174, together 6.12934.
TEST(Coordinates, LocatorsToCoordinatesAndBack)
{
    struct Case {
        QString locator;
        bool valid;
        QString latitude, longitude;
    };
    // Validity and conversion are checked apart: small letters or blanks around the locator fail
    // IsValidLocator, yet the conversions still accept them. A row without coordinates expects
    // both conversions to give nothing.
    const Case cases[] = {
        {u"JO30BS"_s, true, u"N50.773003"_s, u"E6.12934"_s},
        {u"JO30BS55MM"_s, true, u"N50.773003"_s, u"E6.12934"_s},
        {u"jo30bs"_s, false, u"N50.773003"_s, u"E6.12934"_s},  // upper-cased before converting
        {u" JO30BS "_s, false, u"N50.773003"_s, u"E6.12934"_s},
        {u"JO31AB12"_s, true, u"N51.05217"_s, u"E6.012674"_s},
        {u"AA00AA"_s, true, u"S89.976997"_s, u"W179.953993"_s},  // south pole, west of the date line
        {u"RR99XX"_s, true, u"N89.981337"_s, u"E179.962674"_s},  // north pole, east of the date line
        {u"JO31"_s, false, QString(), QString()},
        {u"JO31AB1"_s, false, QString(), QString()},
        {u"JS31AB"_s, false, QString(), QString()},
        {u"JO3AAB"_s, false, QString(), QString()},
        {u"JO31AY"_s, false, QString(), QString()},
        {u"JO31AB1X"_s, false, QString(), QString()},
        {QString(), false, QString(), QString()},
        {u"JO\u000030AB"_s, false, QString(), QString()},
    };
    for (const auto& c : cases) {
        const std::string name = c.locator.toStdString();
        EXPECT_EQ(IsValidLocator(c.locator), c.valid) << name;
        if (!c.latitude.isNull()) {
            EXPECT_EQ(LocatorToLatitude(c.locator), c.latitude) << name;
        }
        if (!c.longitude.isNull()) {
            EXPECT_EQ(LocatorToLongitude(c.locator), c.longitude) << name;
        }
        if (c.latitude.isNull()) {
            EXPECT_EQ(LocatorToLatitude(c.locator), QString()) << name;
            EXPECT_EQ(LocatorToLongitude(c.locator), QString()) << name;
        }
    }
    EXPECT_EQ(LocatorToLatitude(u"JO31AB"_s), LocatorToLatitude(u"JO31AB55MM"_s));

    // Back: the centre of a cell lies in the cell.
    for (const QString& locator : {u"JO30BS"_s, u"JO30BS55MM"_s, u"AA00AA"_s, u"RR99XX"_s, u"FF44QQ12"_s, u"KI27AX09WA"_s})
        EXPECT_EQ(CoordinatesToLocator(LocatorToLatitude(locator), LocatorToLongitude(locator), int(locator.size())), locator)
            << locator.toStdString();
    struct Point {
        QString latitude, longitude;
        QString locator;
    };
    // The edges of the grid need care: 90 north would fall one row past R9X and is put into it,
    // and 180 east wraps round to the first column. Comma and point are both read as decimal
    // separators.
    const Point points[] = {
        {u"N90"_s, u"E0"_s, u"JR09AX"_s},     // the pole belongs to the last row
        {u"S90"_s, u"W180"_s, u"AA00AA"_s},
        {u"N0"_s, u"E180"_s, u"AJ00AA"_s},    // 180 east is 180 west
        {u"N0"_s, u"W180"_s, u"AJ00AA"_s},
        {u"N50,773003"_s, u"E6.12934"_s, u"JO30BS"_s},
        {u"N90.1"_s, u"E0"_s, QString()},
        {u"E50"_s, u"E6"_s, QString()},
        {u"N50"_s, u"N6"_s, QString()},
        {u"N50"_s, u"Eabc"_s, QString()},
        {QString(), u"E6"_s, QString()},
    };
    for (const auto& p : points)
        EXPECT_EQ(CoordinatesToLocator(p.latitude, p.longitude), p.locator) << p.latitude.toStdString() << " " << p.longitude.toStdString();
    // A locator is built from pairs of characters, so an odd length gives an empty text.
    EXPECT_EQ(CoordinatesToLocator(u"N50"_s, u"E6"_s, 7), QString());
}

// The sign letter is dropped: S33.25 gives 33 degrees. Both languages run through the same rows,
// because a stored "." must be read alike under a locale that writes ",".
TEST(Coordinates, SplittingIntoDegreesMinutesSeconds)
{
    for (const QLocale::Language language : {QLocale::English, QLocale::German}) {
        UserLocale user(language);
        struct Case {
            QString coordinate;
            int degrees, minutes;
            double seconds;
        };
        // 51.51 leaves 0.51 x 60 = 30.6 minutes, and 0.6 x 60 = 36 seconds. 51.999999 would be 51°
        // 59' 59.9964''; rounded to a tenth the seconds reach 60 and carry on into 52° 0' 0''. The
        // same rounding turns 45.624 seconds into 45.6.
        const Case cases[] = {
            {u"N51.51"_s, 51, 30, 36.0},
            {u"N51.999999"_s, 52, 0, 0.0},
            {u"S33.25"_s, 33, 15, 0.0},
            {u"E6.12934"_s, 6, 7, 45.6},
            {u"N"_s, 0, 0, 0.0},
            {QString(), 0, 0, 0.0},
            {u"Nabc"_s, 0, 0, 0.0},
        };
        for (const auto& c : cases) {
            const std::string name = c.coordinate.toStdString();
            EXPECT_EQ(GetCoordDegrees(c.coordinate), c.degrees) << name;
            EXPECT_EQ(GetCoordMinutes(c.coordinate), c.minutes) << name;
            EXPECT_DOUBLE_EQ(GetCoordSeconds(c.coordinate), c.seconds) << name;
        }
    }
}
