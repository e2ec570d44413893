#include "core/InterfaceLanguage.h"

#include "base/Encoding.h"
#include "dates/DateFormat.h"
#include "core/NaviCache.h"
#include "core/TagInfo.h"
#include "core/TagNames.h"
#include "services/Language.h"
#include "settings/OptionTable.h"
#include "settings/Optionen.h"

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

void ResetGenealogicalSigns()
{
    TOptions& o = Options();
    // Back to the option catalogue's own signs.
    for (QString TOptions::*sign : {&TOptions::geboren, &TOptions::getauft, &TOptions::geheiratet, &TOptions::unverheiratet,
                                    &TOptions::geschieden, &TOptions::gestorben, &TOptions::begraben})
        if (const OptionDef* def = FindOption(OptMember(sign)))
            o.*sign = def->textDefault;
    // Through the stored 8-bit form, as the settings file keeps it.
    o.Geburtsname = DecodeAnsiOrUtf8(EncodeAnsiOrUtf8(TranslateKey(QStringLiteral("BirthNameTag"))));
}

}  // namespace wzk
