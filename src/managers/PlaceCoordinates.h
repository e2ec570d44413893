#pragma once
// The coordinate fields of the place manager without their widgets: degrees,
// minutes and seconds with a hemisphere, and signed decimal degrees in the
// user's number format; the conversions between them, the corrections of a
// left field, the text read from the clipboard, the stored form written to a
// place record, and the web addresses built from the shipped templates.

#include <QString>

namespace wzk {

// An edit field's text and whether the user changed it (typing sets the
// mark; a text set by the program clears it).
struct TFieldText {
    QString Text;
    bool Modified = false;
    void Set(const QString& text)
    {
        Text = text;
        Modified = false;
    }
    void SetModified(const QString& text)
    {
        Text = text;
        Modified = true;
    }
};

// One axis: Hemisphere 0 is north or east, 1 south or west.
struct TCoordinateFields {
    TFieldText Degrees, Minutes, Seconds, Decimal;
    int Hemisphere = 0;
    bool DmsEmpty() const { return Degrees.Text.isEmpty() && Minutes.Text.isEmpty() && Seconds.Text.isEmpty(); }
    bool DmsModified() const { return Degrees.Modified || Minutes.Modified || Seconds.Modified; }
};

// The user's decimal separator in place of "." and back.
QString WithLocaleSeparator(const QString& dotText);
QString WithDotSeparator(const QString& localeText);
// A decimal field read as a number ("." also serves as the decimal point);
// 0 for a text that is no number.
double ReadCoordinateField(const QString& text);

// The decimal field from degrees, minutes and seconds; empty when all three
// are empty.
QString DecimalFromDms(const TCoordinateFields& axis);
// Degrees, minutes, seconds and hemisphere from a stored form ("S33.5").
void FillDmsFromStored(TCoordinateFields& axis, const QString& stored, QChar negativeLetter);
// The decimal field's text for a stored form ("-33,5" in a comma locale).
QString DecimalFromStored(const QString& stored, QChar negativeLetter);
// Degrees, minutes and seconds follow a decimal field the user changed.
void CoordFromDec(TCoordinateFields& latitude, TCoordinateFields& longitude);

// Corrections of a left field: a whole number up to the bound (no sign),
// and seconds to tenths up to 59.9.
QString CorrectWholeField(const QString& text, int bound);
QString CorrectSecondsField(const QString& text);

// The stored form of a decimal field: rounded to millionths, "." as the
// separator, the hemisphere letter in front; empty for an empty field.
QString StoredLatitude(const QString& decimalField);
QString StoredLongitude(const QString& decimalField);
// The number a non-empty decimal field holds, when it lies beyond
// (-bound, +bound); both bounds themselves are refused.
bool CoordinateOutOfRange(const QString& decimalField, double bound, double* value);

// Reads a coordinate pair as pasted ("51.5, 7.1", "51°30'15''N / 7°5'3''E",
// "(…)", ";" "/" ", " "," or one blank as separator) into the fields; false,
// nothing changed, when the text is no pair.
bool ApplyPastedCoordinates(const QString& text, TCoordinateFields& latitude, TCoordinateFields& longitude);

// A web address from a template: "<LATI>", "<LONG>", "<NAME>" and "<GOV>"
// replaced by their encoded values (each one only when its value is given).
struct TLinkValues {
    QString Latitude, Longitude;  // decimal fields as shown
    QString Name;                 // the place name as typed
    QString Gov;
};
QString FillMapLink(const QString& pattern, const TLinkValues& values);
QString FillGovLink(const QString& pattern, const TLinkValues& values);
// "GOV" for a German interface, "GOV.en" for every other language.
QString GovSection(int langId);

}  // namespace wzk
