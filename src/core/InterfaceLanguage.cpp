#include "core/InterfaceLanguage.h"

#include "base/Encoding.h"
#include "dates/DateFormat.h"
#include "core/NaviCache.h"
#include "core/TagInfo.h"
#include "core/TagNames.h"
#include "services/Language.h"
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
    o.geboren = QStringLiteral("*");
    o.getauft = QStringLiteral("~");
    o.geheiratet = QStringLiteral("oo");
    o.unverheiratet = QStringLiteral("o-o");
    o.geschieden = QStringLiteral("o|o");
    o.gestorben = QStringLiteral("+");
    o.begraben = QStringLiteral("[]");
    // Through the stored 8-bit form, as the settings file keeps it.
    o.Geburtsname = DecodeAnsiOrUtf8(EncodeAnsiOrUtf8(TranslateKey(QStringLiteral("BirthNameTag"))));
}

}  // namespace wzk
