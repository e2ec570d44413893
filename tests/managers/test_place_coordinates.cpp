// The coordinate fields of the place manager: degrees, minutes and seconds
// to decimals and back, the limits, the stored form, the corrections of a
// left field, pasted pairs and the web links.

#include "managers/PlaceCoordinates.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Runs the body with the user's number format of a locale.
struct LocaleScope {
    // The member initializer copies the current default locale before the body replaces it. The
    // destructor puts it back on every way out, also when an ASSERT leaves the test early, so no
    // later test inherits the number format.
    explicit LocaleScope(QLocale::Language language) : saved(QLocale()) { QLocale::setDefault(QLocale(language)); }
    ~LocaleScope() { QLocale::setDefault(saved); }
    QLocale saved;
};

// Fills the three text fields as typed and leaves Decimal alone. Hemisphere 0 stands for a
// positive coordinate and 1 for a negative one; the texts themselves carry no sign.
TCoordinateFields Dms(const char* d, const char* m, const char* s, int hemisphere)
{
    TCoordinateFields f;
    f.Degrees.Text = QString::fromUtf8(d);
    f.Minutes.Text = QString::fromUtf8(m);
    f.Seconds.Text = QString::fromUtf8(s);
    f.Hemisphere = hemisphere;
    return f;
}

TEST(PlaceCoordinates, DegreesMinutesSecondsGiveDecimals)
{
    LocaleScope c(QLocale::English);
    // Minutes count as 1/60 and seconds as 1/3600, rounded to six places: 51 + 30/60 + 15/3600
    // gives 51.504167. A part that is empty or no number counts as zero, so "x", "30", "" gives
    // 0.5, but three empty parts give an empty decimal and not "0".
    struct Case {
        const char *d, *m, *s;
        int hemisphere;
        const char* decimal;
    } cases[] = {
        {"51", "30", "15", 0, "51.504167"},  {"33", "52", "0", 1, "-33.866667"}, {"0", "0", "0", 0, "0"},
        {"7", "5", "3", 0, "7.084167"},      {"90", "0", "0", 0, "90"},          {"", "", "", 0, ""},
        {"48", "8", "13.8", 0, "48.137167"}, {"x", "30", "", 0, "0.5"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(DecimalFromDms(Dms(k.d, k.m, k.s, k.hemisphere)), QString::fromUtf8(k.decimal)) << k.d << " " << k.m;
}

TEST(PlaceCoordinates, DecimalsGiveDegreesMinutesSeconds)
{
    LocaleScope c(QLocale::English);
    // Seconds are rounded to one place, and a result of 60 has to carry: 0.999999 is 59 minutes
    // and 59.9964 seconds, which round to 60.0 and so become 1, 0, 0 rather than 0, 59, 60. For
    // 48.137154 the rest after 8 minutes is 13.75 seconds, shown as 13.8.
    struct Case {
        const char* decimal;
        const char *d, *m, *s;
        int hemisphere;
    } cases[] = {
        {"51.5", "51", "30", "0", 0},        {"48.137154", "48", "8", "13.8", 0}, {"0.999999", "1", "0", "0", 0},
        {"89.99999", "90", "0", "0", 0},     {"-33.866667", "33", "52", "0", 1},  {"", "", "", "", 0},
    };
    for (const Case& k : cases) {
        TCoordinateFields lat, lon;
        // The old degrees and the negative hemisphere are there to be overwritten. The row with
        // the empty decimal shows that clearing it also empties the degrees and resets the
        // hemisphere to 0.
        lat.Degrees.Text = QStringLiteral("9");
        lat.Hemisphere = 1;
        lat.Decimal.SetModified(QString::fromUtf8(k.decimal));
        CoordFromDec(lat, lon);
        EXPECT_EQ(lat.Degrees.Text, QString::fromUtf8(k.d)) << k.decimal;
        EXPECT_EQ(lat.Minutes.Text, QString::fromUtf8(k.m)) << k.decimal;
        EXPECT_EQ(lat.Seconds.Text, QString::fromUtf8(k.s)) << k.decimal;
        EXPECT_EQ(lat.Hemisphere, k.hemisphere) << k.decimal;
    }
    // An unchanged decimal field drives nothing.
    TCoordinateFields lat, lon;
    // Set, unlike SetModified, leaves the field counting as unchanged, so the 12 must not reach
    // the degrees.
    lat.Decimal.Set(QStringLiteral("12"));
    CoordFromDec(lat, lon);
    EXPECT_TRUE(lat.Degrees.Text.isEmpty());
}

TEST(PlaceCoordinates, LimitsRefuseBothBounds)
{
    LocaleScope c(QLocale::English);
    // The bound itself is refused on both sides, so 90 fails while 89.999999 passes. Empty or
    // unreadable text is not out of range.
    struct Case {
        const char* text;
        double bound;
        bool refused;
    } cases[] = {
        {"90.0001", 90, true}, {"90", 90, true},     {"-90", 90, true},    {"89.999999", 90, false},
        {"-89.5", 90, false},  {"180", 180, true},   {"-180", 180, true},  {"179.999", 180, false},
        {"", 90, false},       {"abc", 90, false},   {"-180.5", 180, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CoordinateOutOfRange(QString::fromUtf8(k.text), k.bound, nullptr), k.refused) << k.text;
}

TEST(PlaceCoordinates, StoredFormIsRoundedToMillionths)
{
    {
        // The inner block ends the German scope before the English one starts, so the two restore
        // in the right order.
        LocaleScope c(QLocale::German);
        EXPECT_EQ(StoredLatitude(QStringLiteral("51,123456789")), QStringLiteral("N51.123457"));
        EXPECT_EQ(StoredLatitude(QStringLiteral("-12,3456789")), QStringLiteral("S12.345679"));
        // A dot is read as the decimal separator under the German locale too. The stored form has
        // a dot in either locale, and a letter replaces the sign.
        EXPECT_EQ(StoredLongitude(QStringLiteral("-3.5")), QStringLiteral("W3.5"));
        EXPECT_EQ(DecimalFromStored(QStringLiteral("S33.5"), u'S'), QStringLiteral("-33,5"));
    }
    LocaleScope c(QLocale::English);
    EXPECT_EQ(StoredLatitude(QStringLiteral("51.504167")), QStringLiteral("N51.504167"));
    EXPECT_EQ(StoredLongitude(QStringLiteral("7.1")), QStringLiteral("E7.1"));
    // An empty field stays empty instead of turning into a coordinate of zero.
    EXPECT_EQ(StoredLatitude(QString()), QString());
}

TEST(PlaceCoordinates, LeftFieldsAreCorrected)
{
    LocaleScope c(QLocale::German);
    EXPECT_EQ(CorrectWholeField(QStringLiteral("95"), 90), QStringLiteral("90"));
    // A minus sign is dropped, not clamped to 0; values above the limit become the limit, and
    // empty or unreadable text becomes 0.
    EXPECT_EQ(CorrectWholeField(QStringLiteral("-12"), 90), QStringLiteral("12"));
    EXPECT_EQ(CorrectWholeField(QStringLiteral("abc"), 90), QStringLiteral("0"));
    EXPECT_EQ(CorrectWholeField(QString(), 59), QStringLiteral("0"));
    EXPECT_EQ(CorrectWholeField(QStringLiteral("200"), 180), QStringLiteral("180"));
    // Surplus decimals are cut off, not rounded: rounding 59.96 would give 60,0, which is no valid
    // number of seconds.
    EXPECT_EQ(CorrectSecondsField(QStringLiteral("59.96")), QStringLiteral("59,9"));
    EXPECT_EQ(CorrectSecondsField(QStringLiteral("12,34")), QStringLiteral("12,3"));
    EXPECT_EQ(CorrectSecondsField(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(CorrectSecondsField(QStringLiteral("x")), QStringLiteral("0"));
}

TEST(PlaceCoordinates, PastedPairs)
{
    LocaleScope c(QLocale::English);
    // A comma may be a decimal sign or the divider. In "51,5, 7,1" the comma followed by a space
    // divides; in "51,5 7,1" the space does. A sign moves to the hemisphere, leaving the degrees
    // positive. Seconds missing from a pasted degree form stay empty, while those worked out from
    // a decimal read "0".
    struct Case {
        const char* text;
        const char *latDec, *latD, *latM, *latS;
        int latH;
        const char *lonDec, *lonD, *lonM, *lonS;
        int lonH;
    } cases[] = {
        {"51.5, 7.1", "51.5", "51", "30", "0", 0, "7.1", "7", "6", "0", 0},
        {"(51.5, 7.1)", "51.5", "51", "30", "0", 0, "7.1", "7", "6", "0", 0},
        {"51.5;7.1", "51.5", "51", "30", "0", 0, "7.1", "7", "6", "0", 0},
        {"51.5/7.1", "51.5", "51", "30", "0", 0, "7.1", "7", "6", "0", 0},
        {"51.5 7.1", "51.5", "51", "30", "0", 0, "7.1", "7", "6", "0", 0},
        {"51,5 7,1", "51.5", "51", "30", "0", 0, "7.1", "7", "6", "0", 0},
        {"51,5, 7,1", "51.5", "51", "30", "0", 0, "7.1", "7", "6", "0", 0},
        {"-33.8667;151.2", "-33.8667", "33", "52", "0.1", 1, "151.2", "151", "12", "0", 0},
        {"51°30'15''N, 7°5'3''E", "51.504167", "51", "30", "15", 0, "7.084167", "7", "5", "3", 0},
        {"51° 30′ 15″ N / 7° 5′ 3″ E", "51.504167", "51", "30", "15", 0, "7.084167", "7", "5", "3", 0},
        {"-51°30'15'', -7°5'3''", "-51.504167", "51", "30", "15", 1, "-7.084167", "7", "5", "3", 1},
        {"51°30'N, 7°5'E", "51.5", "51", "30", "", 0, "7.083333", "7", "5", "", 0},
    };
    for (const Case& k : cases) {
        TCoordinateFields lat, lon;
        ASSERT_TRUE(ApplyPastedCoordinates(QString::fromUtf8(k.text), lat, lon)) << k.text;
        EXPECT_EQ(lat.Decimal.Text, QString::fromUtf8(k.latDec)) << k.text;
        EXPECT_EQ(lat.Degrees.Text, QString::fromUtf8(k.latD)) << k.text;
        EXPECT_EQ(lat.Minutes.Text, QString::fromUtf8(k.latM)) << k.text;
        EXPECT_EQ(lat.Seconds.Text, QString::fromUtf8(k.latS)) << k.text;
        EXPECT_EQ(lat.Hemisphere, k.latH) << k.text;
        EXPECT_EQ(lon.Decimal.Text, QString::fromUtf8(k.lonDec)) << k.text;
        EXPECT_EQ(lon.Degrees.Text, QString::fromUtf8(k.lonD)) << k.text;
        EXPECT_EQ(lon.Minutes.Text, QString::fromUtf8(k.lonM)) << k.text;
        EXPECT_EQ(lon.Seconds.Text, QString::fromUtf8(k.lonS)) << k.text;
        EXPECT_EQ(lon.Hemisphere, k.lonH) << k.text;
    }
    // "51,5,7,1" could be split in several ways and is refused. In "51.5, " the first half is
    // readable, yet the latitude must keep its old "1": a refused paste changes neither half.
    for (const char* refused : {"N 51.5 E 7.1", "Köln", "", "51,5,7,1", "51.5, ", "X1, 7"}) {
        TCoordinateFields lat, lon;
        lat.Decimal.Set(QStringLiteral("1"));
        EXPECT_FALSE(ApplyPastedCoordinates(QString::fromUtf8(refused), lat, lon)) << refused;
        EXPECT_EQ(lat.Decimal.Text, QStringLiteral("1")) << refused;
    }
}

TEST(PlaceCoordinates, PastedDecimalsTakeTheLocaleSeparator)
{
    LocaleScope c(QLocale::German);
    TCoordinateFields lat, lon;
    ASSERT_TRUE(ApplyPastedCoordinates(QStringLiteral("51.5, 7.1"), lat, lon));
    EXPECT_EQ(lat.Decimal.Text, QStringLiteral("51,5"));
    // The pasted decimal has to count as changed, since CoordFromDec ignores an unmodified field.
    EXPECT_TRUE(lat.Decimal.Modified);
    EXPECT_EQ(lon.Minutes.Text, QStringLiteral("6"));
}

TEST(PlaceCoordinates, WebLinksAreFilledAndEncoded)
{
    LocaleScope c(QLocale::German);
    TLinkValues v;
    v.Latitude = QStringLiteral("51,5");
    v.Longitude = QStringLiteral("-7,25");
    v.Name = QStringLiteral("Frankfurt am Main, Hessen");
    v.Gov = QStringLiteral("FRAAINJO40EC");
    // Coordinates go into the link with a dot whatever the locale, and a placeholder is replaced
    // wherever it occurs, here <LATI> twice. The name ends at its first comma, and its spaces
    // become plus signs.
    EXPECT_EQ(FillMapLink(QStringLiteral("https://m.example/?a=<LATI>&b=<LONG>#<LATI>/<NAME>/<GOV>"), v),
              QStringLiteral("https://m.example/?a=51.5&b=-7.25#51.5/Frankfurt+am+Main/FRAAINJO40EC"));
    v.Name = QStringLiteral("Köln");
    // Here only the name is filled in, percent-encoded as UTF-8; <LATI> stays as it stands.
    EXPECT_EQ(FillGovLink(QStringLiteral("https://g.example/s?n=<NAME>&x=<LATI>"), v),
              QStringLiteral("https://g.example/s?n=K%C3%B6ln&x=<LATI>"));
    EXPECT_EQ(GovSection(1031), QStringLiteral("GOV"));
    EXPECT_EQ(GovSection(2055), QStringLiteral("GOV"));  // Swiss German
    EXPECT_EQ(GovSection(1033), QStringLiteral("GOV.en"));
}

}  // namespace
}  // namespace wzk::test
