#pragma once
// Shared settings for the date tests: month names of the two interface
// languages and a scope that sets format, language and keyword table.

#include "dates/DateFormat.h"
#include "dates/DateKeywords.h"
#include "TreeLines.h"  // the one QString printer of the tests

#include <QString>
#include <QStringList>

#include <ostream>


namespace wzk::test {

inline const QStringList& EnglishMonthNames()
{
    static const QStringList names = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
    return names;
}

inline const QStringList& GermanMonthNames()
{
    static const QStringList names = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                      "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return names;
}

// Date format, interface language (1031 German, else English) and its
// keyword table for one test; everything is restored at the end.
class DateScope {
public:
    DateScope(const QString& pattern, QChar separator, int langId = 1033)
        : m_settings(pattern, separator, langId, langId == 1031 ? GermanMonthNames() : EnglishMonthNames()),
          m_keywords(CurrentDateKeywords())
    {
        SetCurrentDateKeywords(DateKeywordTable::BuiltIn(langId));
    }
    ~DateScope() { SetCurrentDateKeywords(m_keywords); }

private:
    ScopedDateSettings m_settings;
    DateKeywordTable m_keywords;
};

}  // namespace wzk::test
