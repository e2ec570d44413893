/*
 * Converts coordinates between the decimal field in the user's number format, the degree fields
 * with their hemisphere, and the stored form with a leading letter, and fills link templates. The
 * Modified mark steers the flow: CoordFromDec recomputes the degree fields only for an axis whose
 * decimal field is marked, and values filled in through Set carry no mark. ApplyPastedCoordinates
 * relies on this when it mixes the two notations. The functions keep no state of their own;
 * everything lives in the structures passed in.
 */
#include "managers/PlaceCoordinates.h"

#include "base/Coordinates.h"
#include "base/HtmlText.h"
#include "core/PlaceIndex.h"

#include <QLocale>

#include <cmath>

namespace wzk {

namespace {

QString LocaleSeparator() { return QLocale().decimalPoint(); }

// Shortest form with "." and at most the given decimals, never an exponent.
QString ShortDecimal(double v, int decimals)
{
    QString s = QString::number(v, 'f', decimals);
    // Zeros are cut only behind a decimal point, so "7.500000" becomes "7.5" and "12.000000"
    // becomes "12", while a whole "100" would stay as it is.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A tiny negative value prints as "-0.000000" and is cut down to "-0".
    if (s == u"-0")
        s = QStringLiteral("0");
    return s;
}

// Rounds the magnitude and puts the sign back, so both hemispheres round alike: -1.2345678 becomes
// -1.234568, just as the positive value becomes 1.234568.
double RoundToMillionths(double v)
{
    const double a = std::floor(std::fabs(v) * 1e6 + 0.5) / 1e6;
    return v < 0 ? -a : a;
}

QString StoredForm(const QString& decimalField, bool latitude)
{
    // Without this test an empty field would be read as 0 and stored as a real coordinate.
    if (decimalField.trimmed().isEmpty())
        return {};
    const QString dot = ShortDecimal(RoundToMillionths(ReadCoordinateField(decimalField)), 6);
    return latitude ? NormalizeLatitude(dot) : NormalizeLongitude(dot);
}

void FillFromDecimal(TCoordinateFields& axis, bool latitude)
{
    // An unmarked decimal field leaves the degree fields as they are, which spares typed or pasted
    // values a round trip through the conversion.
    if (!axis.Decimal.Modified)
        return;
    if (axis.Decimal.Text.trimmed().isEmpty()) {
        axis.Degrees.Set({});
        axis.Minutes.Set({});
        axis.Seconds.Set({});
        axis.Hemisphere = 0;
        return;
    }
    const QString dot = WithDotSeparator(axis.Decimal.Text.trimmed());
    const QString stored = latitude ? NormalizeLatitude(dot) : NormalizeLongitude(dot);
    FillDmsFromStored(axis, stored, latitude ? u'S' : u'W');
}

// One part of a pasted pair in the degree form ("51°30'15''N").
void ReadDegreeForm(QString part, TCoordinateFields& axis, QChar positive, QChar negative)
{
    // A leading sign is turned into a trailing letter, so "-33°52'" goes on as "33°52' S" and the
    // next step needs to look at the last character only. Without a letter the axis counts as
    // north or east.
    if (part.startsWith(u'+'))
        part = part.mid(1) + u' ' + positive;
    else if (part.startsWith(u'-'))
        part = part.mid(1) + u' ' + negative;
    axis.Hemisphere = part.right(1).toUpper() == QString(negative) ? 1 : 0;
    QString rest = part;
    // Moves the text before the mark into the field and keeps what follows for the next call. If
    // the mark is missing, the field is emptied and the rest stays untouched.
    auto take = [&rest](const QString& mark, TFieldText& field) {
        const qsizetype at = rest.indexOf(mark);
        if (at < 0) {
            field.Set({});
            return false;
        }
        field.SetModified(rest.left(at).trimmed());
        rest = rest.mid(at + mark.size()).trimmed();
        return true;
    };
    // The units are read from large to small; once a mark is missing, the smaller units are
    // emptied too, so no value from before the paste survives.
    if (!take(QStringLiteral("°"), axis.Degrees)) {
        axis.Minutes.Set({});
        axis.Seconds.Set({});
    } else if (!take(QStringLiteral("'"), axis.Minutes)) {
        axis.Seconds.Set({});
    } else {
        bool found = false;
        for (const QString& mark : {QStringLiteral("''"), QStringLiteral("\""), QStringLiteral("“"), QStringLiteral("”"),
                                   QStringLiteral("″")}) {
            if (rest.contains(mark)) {
                take(mark, axis.Seconds);
                found = true;
                break;
            }
        }
        if (!found)
            axis.Seconds.Set({});
    }
    // Set leaves the decimal field unmarked, so the closing CoordFromDec keeps the degrees,
    // minutes and seconds as pasted.
    axis.Decimal.Set(DecimalFromDms(axis));
}

void ReadDecimalForm(QString part, TCoordinateFields& axis, bool latitude)
{
    part.replace(u',', u'.');  // the pair is split already: a comma is a decimal point
    const QString stored = latitude ? NormalizeLatitude(part) : NormalizeLongitude(part);
    // Marked as modified on purpose: that is what makes CoordFromDec fill the degree fields
    // afterwards.
    axis.Decimal.SetModified(DecimalFromStored(stored, latitude ? u'S' : u'W'));
}

bool BeginsAsCoordinate(const QString& part, QChar positive, QChar negative)
{
    if (part.isEmpty())
        return false;
    const QChar c = part.at(0).toUpper();
    return c == u'+' || c == u'-' || c.isDigit() || c == positive || c == negative;
}

}  // namespace

QString WithLocaleSeparator(const QString& dotText)
{
    QString s = dotText;
    return s.replace(u'.', LocaleSeparator());
}

QString WithDotSeparator(const QString& localeText)
{
    QString s = localeText;
    return s.replace(LocaleSeparator(), QStringLiteral("."));
}

// Takes both "." and the locale's separator, but no group separators: "1.234" is 1.234 in a German
// locale, while "1,234" in an English one is refused and gives 0 instead of 1234.
double ReadCoordinateField(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u'.', LocaleSeparator());
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(t, &ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString DecimalFromDms(const TCoordinateFields& axis)
{
    return WithLocaleSeparator(DmsToDecimal(axis.Degrees.Text, axis.Minutes.Text, axis.Seconds.Text, axis.Hemisphere == 1));
}

void FillDmsFromStored(TCoordinateFields& axis, const QString& stored, QChar negativeLetter)
{
    axis.Degrees.Set(QString::number(GetCoordDegrees(stored)));
    axis.Minutes.Set(QString::number(GetCoordMinutes(stored)));
    axis.Seconds.Set(WithLocaleSeparator(ShortDecimal(GetCoordSeconds(stored), 1)));
    axis.Hemisphere = stored.startsWith(negativeLetter) ? 1 : 0;
}

QString DecimalFromStored(const QString& stored, QChar negativeLetter)
{
    if (stored.isEmpty())
        return {};
    const QString number = WithLocaleSeparator(stored.mid(1));
    return stored.startsWith(negativeLetter) ? u'-' + number : number;
}

void CoordFromDec(TCoordinateFields& latitude, TCoordinateFields& longitude)
{
    FillFromDecimal(latitude, true);
    FillFromDecimal(longitude, false);
}

// Drops the sign, then caps: with bound 59, "-7" gives "7", "75" gives "59", and an empty or
// unreadable text gives "0".
QString CorrectWholeField(const QString& text, int bound)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return QString::number(std::min(ok ? std::abs(v) : 0, bound));
}

QString CorrectSecondsField(const QString& text)
{
    // Rounding comes before the cap, so "59.97" turns into 600 tenths and is then held at 599,
    // which is 59.9, and never shows as 60.
    const double tenths = std::floor(ReadCoordinateField(text) * 10 + 0.5);
    const double v = std::min(std::fabs(tenths), 599.0) / 10;
    return WithLocaleSeparator(ShortDecimal(v, 1));
}

QString StoredLatitude(const QString& decimalField) { return StoredForm(decimalField, true); }
QString StoredLongitude(const QString& decimalField) { return StoredForm(decimalField, false); }

bool CoordinateOutOfRange(const QString& decimalField, double bound, double* value)
{
    if (decimalField.isEmpty())
        return false;
    // The value is handed out even when it lies within the range; an unreadable text counts as 0
    // and so passes.
    const double v = ReadCoordinateField(decimalField);
    if (value)
        *value = v;
    return v <= -bound || v >= bound;
}

bool ApplyPastedCoordinates(const QString& text, TCoordinateFields& latitude, TCoordinateFields& longitude)
{
    QString t = text.trimmed();
    if (t.startsWith(u'(') && t.endsWith(u')') && t.size() >= 2)
        t = t.mid(1, t.size() - 2).trimmed();
    t.replace(QChar(0x2032), u'\'').replace(QChar(0x2018), u'\'');
    t.replace(QChar(0x201C), u'"').replace(QChar(0x201D), u'"');

    QString separator;
    // The separators are tried from the clearest to the most ambiguous, since a comma may also be
    // a decimal point: "51,5; 7,1" splits at ";", and "51,5 7,1" has two commas and so splits at
    // its single blank.
    if (t.contains(u'/'))
        separator = QStringLiteral("/");
    else if (t.contains(u';'))
        separator = QStringLiteral(";");
    else if (t.contains(QStringLiteral(", ")))
        separator = QStringLiteral(", ");
    else if (t.count(u',') == 1)
        separator = QStringLiteral(",");
    else if (t.count(u' ') == 1)
        separator = QStringLiteral(" ");
    else
        return false;
    const qsizetype at = t.indexOf(separator);
    const QString latPart = t.left(at).trimmed();
    // Skipping one character is enough for ", " as well, because the remaining blank is trimmed.
    const QString lonPart = t.mid(at + 1).trimmed();
    // Both halves are checked before either axis is written, so a refused text leaves the fields
    // alone.
    if (!BeginsAsCoordinate(latPart, u'N', u'S') || !BeginsAsCoordinate(lonPart, u'E', u'W'))
        return false;

    auto degreeForm = [](const QString& part) { return part.contains(u'°') && part.contains(u'\''); };
    if (degreeForm(latPart))
        ReadDegreeForm(latPart, latitude, u'N', u'S');
    else
        ReadDecimalForm(latPart, latitude, true);
    if (degreeForm(lonPart))
        ReadDegreeForm(lonPart, longitude, u'E', u'W');
    else
        ReadDecimalForm(lonPart, longitude, false);
    CoordFromDec(latitude, longitude);
    return true;
}

QString FillMapLink(const QString& pattern, const TLinkValues& values)
{
    QString s = pattern;
    s.replace(QStringLiteral("<LATI>"), UrlEncodeText(WithDotSeparator(values.Latitude)));
    s.replace(QStringLiteral("<LONG>"), UrlEncodeText(WithDotSeparator(values.Longitude)));
    return FillGovLink(s, values);
}

QString FillGovLink(const QString& pattern, const TLinkValues& values)
{
    QString s = pattern;
    s.replace(QStringLiteral("<NAME>"), UrlEncodeText(ShortenPlaceName(values.Name, false)));
    s.replace(QStringLiteral("<GOV>"), UrlEncodeText(values.Gov));
    return s;
}

// The low ten bits of a Windows language id are the primary language, 7 being German: Austrian
// 0x0C07 also gives 7.
QString GovSection(int langId) { return (langId & 0x3FF) == 0x07 ? QStringLiteral("GOV") : QStringLiteral("GOV.en"); }

}  // namespace wzk
