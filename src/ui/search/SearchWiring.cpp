/*
 * Connects dialogs to the main window and the person editor by storing functions in their hook
 * variables, so a caller runs a search or asks for a person through a pointer, without knowing the
 * form behind it. InstallSearchDialogs fills the hooks in one pass and ends with
 * InstallMainCommands. The Ask functions return their answer through reference parameters and
 * report a cancelled dialog by null or false.
 */
#include "ui/search/SearchWiring.h"

#include "core/FactEdits.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/RelativeLinks.h"
#include "services/Language.h"
#include "ui/main/EigenschaftenForm.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "ui/search/ChoiceLists.h"
#include "ui/search/GoToForm.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/search/SearchForm.h"

namespace wzk {

int ChooseAssociationPerson(TPerson*& chosen) { return ChoosePersonOrNew(chosen); }

TPerson* AskMainGoToPerson(bool& openEditor)
{
    TPersSuche2Form& form = PersSuche2Form();
    // On cancel openEditor is left as the caller set it; only an accepted dialog writes it.
    if (form.exec() != QDialog::Accepted)
        return nullptr;
    openEditor = form.OpenEditor();
    return CurrentPerson;
}

bool AskMainNewPerson(QString& surname, QString& givenNames, int& sex)
{
    TNewPersonQuestion question;
    if (!RelativeDialogs().AskNewPerson(question, sex))
        return false;
    // Each name goes both to the caller and to ChosenSurname or ChosenGivenNames, so the two
    // agree. A cancelled question has returned before this and changes neither.
    surname = ChosenSurname = NewPersonSurname;
    givenNames = ChosenGivenNames = NewPersonGivenNames;
    return true;
}

void InstallSearchDialogs()
{
    TMainCommandDialogs& d = MainCommandDialogs();
    d.AskGoToPerson = &AskMainGoToPerson;
    d.AskNewPerson = &AskMainNewPerson;
    d.RunSearchDialog = [] { SuchNachForm().RunSearch(1); };
    OtherCommandWindows().ReplaceDialog = [] { SuchNachForm().RunSearch(0); };
    // The watch list proposes the persons it is to take in the multiple
    // choice: the group the group dialog marked, else every person unchecked.
    d.ChooseWatchListPersons = [](bool fromSelection) {
        TPersonenAuswahlForm2& form = PersonenAuswahlForm2();
        form.Fill();
        ClearPersonSelection();
        if (!fromSelection)
            form.UncheckAll();
        // Cancelling gives an empty list, the same result as accepting with nobody checked, so the
        // caller cannot tell the two apart.
        if (form.ShowWithCaptions(TranslateKey(QStringLiteral("Watchlist")), form.windowTitle(),
                                  TranslateKey(QStringLiteral("Persons"))) != QDialog::Accepted)
            return QList<TPerson*>();
        return form.CheckedPersons();
    };
    d.PreparePersonalSheets = [](const QList<TPerson*>& persons) { PersonenAuswahlForm2().FillPersons(persons); };
    ChooseAssociationPersonHook = &ChooseAssociationPerson;
    EigenschaftenForm().ChoosePerson = [] {
        return ChoosePerson(cpSelection, TranslateKey(QStringLiteral("SelectStartPerson")), QStringLiteral(""));
    };
    MainFormHooks().Commands.insert(QStringLiteral("SuchenKennzeichen"), [] {
        // Has to be set before RunSearch, since this one run is the one it is meant for.
        SuchNachForm().IdentifierOnce = true;
        SuchNachForm().RunSearch(1);
    });
    InstallMainCommands();
}

}  // namespace wzk
