/*
 * Connects the group windows to the main window by storing lambdas and functions in shared hook
 * objects. No window is opened at installation: a window is fetched through its accessor when a
 * hook runs. The criteria dialog and the delete confirmation share state through GLoeschenForm,
 * whose StartPerson the confirmation reads.
 */
#include "ui/quality/GroupWiring.h"

#include "services/Language.h"
#include "services/UiService.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "ui/quality/GemVorfahrForm.h"
#include "ui/quality/GroupForms.h"
#include "ui/quality/InselnForm.h"
#include "ui/quality/VerschmelzlisteForm.h"

#include <QApplication>
#include <QWidget>

namespace wzk {

void InstallGroupWindows()
{
    TMainCommandDialogs& d = MainCommandDialogs();
    // The watch list's add button asks for a group too: then its caption
    // titles the dialog.
    d.MarkPersonGroup = [] {
        const QWidget* modal = QApplication::activeModalWidget();
        const bool watchList = modal && modal->objectName() == u"MerklisteForm";
        return GLoeschenForm().MarkPersonGroup(watchList ? modal->windowTitle()
                                                         : TranslateKey(QStringLiteral("DeleteGroup")));
    };
    d.ConfirmGroupDelete = [] {
        TGruppenLoeschFrage& confirm = GruppenLoeschFrage();
        // StartPerson is read at the time of the question, so it is whatever the criteria dialog
        // holds then.
        confirm.Fill(GLoeschenForm().StartPerson);
        return confirm.exec() == IDYES;
    };
    OtherCommandWindows().IslandsWindow = [](const QList<TIsland>& islands, int& island) {
        return InselnForm().ShowIslands(islands, island);
    };
    MainFormHooks().Commands.insert(QStringLiteral("AnzeigenGemeinsamerVorfahr"), CommonAncestorCommand);
    // The merge list's pair added by hand: the same two-person choice, without proposals.
    TVerschmelzlisteForm::AskTwoPersons = [](const QString& caption, TPerson*& first, TPerson*& second) {
        TGVAuswahlForm& choice = GVAuswahlForm();
        if (choice.AskTwoPersons(caption, 429, false) != QDialog::Accepted)
            return false;
        // Cancelling leaves first and second untouched. After acceptance both are written, and the
        // result is false if either is null.
        first = choice.ChosenPerson1;
        second = choice.ChosenPerson2;
        return first && second;
    };
}

}  // namespace wzk
