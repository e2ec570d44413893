#pragma once
// The per-user settings file and single values in it.  The settings store
// loads and saves the bulk of the options; these accessors serve the places
// that read or write one value at a time.  Every call reads the file anew and
// a write saves it at once (atomically); errors are not reported.

#include <QString>

namespace wzk {

// "Wurzelkorb4", with "-Beta" for a version text holding "beta".
QString SettingsBaseName(const QString& versionText);
// The settings file for reading or writing.  Installed, the file lies in the
// per-user data folder; the first write-flagged request moves an old file of
// the same name from the program folder there.  Reading never creates or moves
// anything and finds the old file until then.
QString ResolveSettingsIniPath(const QString& baseName, bool forWriting);
QString GetSettingsIniPath(bool forWriting);

QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue);
int ReadIniInteger(const QString& section, const QString& key, int defaultValue);
void WriteIniString(const QString& section, const QString& key, const QString& value);
void WriteIniInteger(const QString& section, const QString& key, int value);
// A value of a file shipped with the program ("Settings.ini"); empty when missing.
QString ReadProgramIniString(const QString& fileName, const QString& section, const QString& key);

// Allgemein/ShowSplash (default on); reading also sets ShowSplashFlag().
bool ReadShowSplashSetting();
void WriteShowSplashSetting(bool value);
bool ShowSplashFlag();

}  // namespace wzk
