#include "core/InterfaceLanguage.h"

#include "base/Encoding.h"
#include "dates/DateDisplay.h"
#include "dates/DateFormat.h"
#include "dates/DateKeywords.h"
#include "core/AllData.h"
#include "core/LinkCheck.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/NaviCache.h"
#include "core/TagInfo.h"
#include "core/TagNames.h"
#include "services/Language.h"
#include "settings/OptionTable.h"
#include "settings/Optionen.h"

#include <vector>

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

namespace {

void CollectDateNodes(TMyData* node, std::vector<TMyData*>& dates)
{
    const QString& tag = node->GetTag();
    if ((tag == u"DATE" || tag == u"_DATE") && !node->GetValue().isEmpty())
        dates.push_back(node);
    for (int i = 0; i < node->ChildCount(); ++i)
        if (TMyData* c = node->GetChild(i))
            CollectDateNodes(c, dates);
}

}  // namespace

void FollowLanguageSwitch(const std::function<void()>& switchLanguage)
{
    // The option texts that still are the old language's defaults.
    TOptions& o = Options();
    QList<QPair<QString TOptions::*, QString>> defaults;
    for (const OptionDef& d : OptionTable()) {
        const auto* member = std::get_if<QString TOptions::*>(&d.member);
        if (d.rule == OptRule::LanguageText && member && o.**member == TranslateKey(d.textDefault))
            defaults.append({*member, d.textDefault});
    }
    std::vector<TMyData*> dates;
    if (AllData) {
        TStoreWalk how;
        how.WithoutId = true;
        WalkStore(
            how, [&](TPerson* p) { if (p->Data) CollectDateNodes(p->Data, dates); return true; },
            [&](TMyData* r, const QString&) { CollectDateNodes(r, dates); return true; });
    }
    // The GEDCOM values in the old language's reading; phrases are left.
    std::vector<TMyData*> converted;
    for (TMyData* node : dates) {
        const QString gedcom = HeldDateToGedcom(node->GetValue());
        if (gedcom.startsWith(u'('))
            continue;
        node->SetValueRaw(gedcom);
        converted.push_back(node);
    }
    switchLanguage();
    for (TMyData* node : converted)
        node->SetValueRaw(GedcomDateToDisplay(node->GetValue()));
    for (const auto& [member, key] : defaults)
        o.*member = TranslateKey(key);
    ForgetAllNaviTexts();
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
