#pragma once
// The language and options of a driver's run without the window, as the
// program sets them up when its language is activated: the options at their
// defaults, the language texts, the month names and date words of the
// language, the tag names and the tag catalogue (the godparent and witness
// rules, the import rules of other programs and the lists ask it).

#include "core/TagInfo.h"
#include "core/TagNames.h"
#include "dates/DateFormat.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace wzk {

// The options at their defaults and the texts of the language ("en" or
// "de").
inline void PrepareLanguage(const QString& lang)
{
    ResetOptionsToDefaults();
    FreeLanguageLists();
    SetLanguageFolder(QString());
    CreateLanguageLists();
    const QString languageName = lang == u"de" ? QStringLiteral("German") : QStringLiteral("English");
    SetUiLangName(languageName);
    LoadLanguageTexts(languageName);
    SetUiLangID(lang == u"de" ? 1031 : 1033);
}

// The language with its date words, tag names and tag catalogue.
inline void PrepareSession(const QString& lang)
{
    PrepareLanguage(lang);
    SetDateLanguage(UiLangID(), MonthNameList());
    CreateTagNames(UiLangID());
    // The catalogue is never freed: freeing it would write the favourite
    // tags into the user's settings, which a driver does not change.
    TagInfo = new TGedcomTagInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")),
                                 QString(), UiLangID());
}

}  // namespace wzk
