#include "core/InterfaceLanguage.h"

#include "dates/DateFormat.h"
#include "core/NaviCache.h"
#include "core/TagInfo.h"
#include "core/TagNames.h"
#include "services/Language.h"

namespace wzk {

void ActivateInterfaceLanguage()
{
    ActivateLanguageTexts();
    // Dates are shown and read with the month names of the interface language.
    SetDateLanguage(UiLangID(), MonthNameList());
    // The tag-name catalogue (with the date keywords) and the tag catalogue
    // follow the language.
    CreateTagNames(UiLangID());
    RebuildTagInfo();
    ForgetAllNaviTexts();  // the navigator's dates and hints are translated texts
}

}  // namespace wzk
