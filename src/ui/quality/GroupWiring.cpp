#include "ui/quality/GroupWiring.h"

#include "services/Language.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "ui/quality/GemVorfahrForm.h"
#include "ui/quality/GroupForms.h"
#include "ui/quality/InselnForm.h"

namespace wzk {

void InstallGroupWindows()
{
    TMainCommandDialogs& d = MainCommandDialogs();
    d.MarkPersonGroup = [] { return GLoeschenForm().MarkPersonGroup(TranslateKey(QStringLiteral("DeleteGroup"))); };
    d.ConfirmGroupDelete = [] {
        TGruppenLoeschFrage& confirm = GruppenLoeschFrage();
        confirm.Fill(GLoeschenForm().StartPerson);
        return confirm.exec() == IDYES;
    };
    OtherCommandWindows().IslandsWindow = [](const QList<TIsland>& islands, int& island) {
        return InselnForm().ShowIslands(islands, island);
    };
    MainFormHooks().Commands.insert(QStringLiteral("AnzeigenGemeinsamerVorfahr"), CommonAncestorCommand);
}

}  // namespace wzk
