#pragma once
// The locale of the interface language, for the numbers and times the program
// shows ("20.000 Personen" in German, "20,000 persons" in English); the
// system's while the language is not a known one.  SetUiLangID makes it the
// default locale as well.  Data written to files never use it.

#include <QLocale>

namespace wzk {

QLocale UiLocale();

}  // namespace wzk
