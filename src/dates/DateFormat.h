#pragma once
// The program date format and the date vocabulary of the interface language.
//
// Held dates are written in the program date format (a short date pattern
// such as "dd.MM.yyyy" and one separator character).  The main window puts
// the system's format here at start and whenever data is closed; the GEDCOM
// reader replaces it with the options GedcomDate/GedcomDateSeparator and
// GedcomDate/GedcomShortDateFormat.  The language activation puts the
// interface language id and its twelve month names here.
//
// These values are changed on the main thread only, while no worker converts
// dates (the online search is stopped before data is closed or opened).

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace wzk {

// ---- program date format -------------------------------------------------
QString ShortDateFormat();          // default "dd.MM.yyyy"
QChar DateSeparator();              // default '.'
void SetProgramDateFormat(const QString& pattern, QChar separator);
// Digits and the program date format's separator only; true for an empty
// text (with another separator: base/Numbers.h).
bool IsDigitsOrDateSeparators(const QString& text);

// The system's short date pattern (normalised) and separator, as the main
// window keeps them at start.
QString SystemShortDateFormat();
QChar SystemDateSeparator();

// ---- interface language ----------------------------------------------------
int DateLanguageId();                        // Windows language id, default 1033
const QStringList& InterfaceMonthNames();    // translations of "January".."December"; empty before activation
void SetDateLanguage(int langId, const QStringList& monthNames);

// Tests and tools: sets format and language and restores them when it ends.
class ScopedDateSettings {
public:
    ScopedDateSettings(const QString& pattern, QChar separator, int langId = -1,
                       const QStringList& monthNames = {});
    ~ScopedDateSettings();
    ScopedDateSettings(const ScopedDateSettings&) = delete;
    ScopedDateSettings& operator=(const ScopedDateSettings&) = delete;

private:
    QString m_pattern;
    QChar m_separator;
    int m_langId;
    QStringList m_monthNames;
};

// ---- pattern helpers -------------------------------------------------------
// Number of fields of text split at every separator; 0 for an empty text.
int CountDelimitedParts(const QString& text, QChar separator);

// Day, month and year groups of a pattern in their order, letters doubled
// (the year's four times), missing kinds appended, joined by the separator.
QString NormalizeDateFormatPattern(const QString& pattern);
QString NormalizeDateFormatPattern(const QString& pattern, QChar separator);

// Kind of a pattern field by its first letter: 'd' day, 'm' month, 'y' year,
// 0 other.  Blanks before the letter are skipped.
char DateFieldKind(QStringView field);

// The known parts (greater than 0) in the order of the program date format.
QString FormatDateParts(int year, int month, int day);

// The platform's date-to-text conversion of a complete date: day and month
// padded as the pattern's letters say; the year always with four digits, so
// that a held date never loses its century.
QString FormatDateByPattern(int year, int month, int day, const QString& pattern, QChar separator);

// The platform's text-to-date conversion: two or three numbers in the order of
// the pattern; two numbers take the current year; a year of one or two digits
// is completed within 50 years of today.  Only real dates succeed.
bool TryStrToDate(const QString& text, const QString& pattern, QChar separator, int& day, int& month,
                  int& year);
bool TryStrToDate(const QString& text, int& day, int& month, int& year);  // program date format

}  // namespace wzk
