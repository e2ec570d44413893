#include "ui/quality/QualityCommands.h"

#include "core/PersonList.h"
#include "ui/editor/EingabeForm.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "ui/quality/PartnerstatusForm.h"
#include "ui/quality/PlausiForm.h"

namespace wzk {

bool CheckPersonWhileTyping(TPerson* person) { return PlausiForm().CheckPersonWhileTyping(person); }

void InstallQualityCommands(QHash<QString, std::function<void()>>& commands)
{
    // With Ctrl the command would start the repair run, which is not there
    // yet: it checks as without.
    commands.insert(QStringLiteral("BearbeitenFehlendeVerbindungen"), [] { PlausiForm().CheckAllData(true); });
    commands.insert(QStringLiteral("zumnchstenFehler1"), [] { PlausiForm().CheckAllData(false); });
    TOtherCommandWindows& w = OtherCommandWindows();
    w.FillPartnerStatus = [] { return PartnerstatusForm().FillLists(); };
    w.ShowPartnerStatus = [] {
        PartnerstatusForm().exec();
        if (MainFormHooks().ShowPerson && CurrentPerson)
            MainFormHooks().ShowPerson(CurrentPerson);
    };
    TEingabeForm::CheckPersonWhileTyping = CheckPersonWhileTyping;
}

}  // namespace wzk
