#pragma once
// A main window in a test starts without backups, the last file, the
// welcome window or the import report, in English.

#include "platform/SettingsFile.h"
#include "settings/Optionen.h"

namespace wzk::test {

inline void SetQuietStartOptions()
{
    Options().Kopie = false;
    Options().OpenLastUsed = false;
    Options().ShowWelcomePage = false;
    Options().ShowGedcomReport = false;
    WriteIniString(QStringLiteral("Allgemein"), QStringLiteral("LangName"), QStringLiteral("English"));
}

}  // namespace wzk::test
