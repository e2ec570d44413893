/*
 * Runs the duplicate search with its merge and the change history command, and hands both to the
 * main window through hooks. The search fills the candidates, the list window gets a pointer to
 * them, and after OK RunMerge works on the same object. The report window is filled before the
 * main window is refreshed. The merge windows reach the editor and the main window through
 * callbacks set at installation.
 */
#include "ui/quality/MergeWiring.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/NaviCache.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/RecordHelpers.h"
#include "quality/DuplicateSearch.h"
#include "search/WordSearch.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "ui/quality/HistorieForm.h"
#include "ui/quality/VerschmelzerForm.h"
#include "ui/quality/VerschmelzlisteForm.h"
#include "ui/search/GoToForm.h"
#include "ui/search/PersonChoiceForm.h"

namespace wzk {

namespace {

// The hook is looked up at each call, so it may be filled after this function was handed out;
// without it nothing happens.
void OpenEditor(TPerson* person)
{
    if (person && MainCommandDialogs().OpenPersonEditor)
        MainCommandDialogs().OpenPersonEditor(person, false);
}

void ShowInMainWindow(TPerson* person)
{
    if (person && MainFormHooks().ShowPerson)
        MainFormHooks().ShowPerson(person);
    // Runs even without a person, since a merge can change the count shown.
    if (TMainForm* main = MainForm()) {
        main->UpdateCaptionAndCount();
        main->UpdateMenuStates();
    }
}

void ChangeHistoryCommand()
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return;
    }
    THistorieForm& form = HistorieForm();
    form.exec();
    if (form.SelectedPerson) {
        CurrentPerson = form.SelectedPerson;
        ShowInMainWindow(CurrentPerson);
        OpenEditor(CurrentPerson);
    } else if (form.PrintRequested) {
        // The printable change-history list.
        Options().Liste = 18;
        // value gives an empty function for an unknown name, so an unregistered print command is
        // skipped. The list kind is stored before the command runs.
        if (const auto command = MainFormHooks().Commands.value(QStringLiteral("TBListeDrucken")))
            command();
    }
}

}  // namespace

bool SearchDuplicatePersons()
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    TMergeCandidates& candidates = MergeCandidates();
    TVerschmelzlisteForm& list = VerschmelzlisteForm();
    bool searched;
    {
        const BusyScope busy;
        Ui().ProgressBegin(TranslateKey(QStringLiteral("Searching")));
        searched = FindDuplicateCandidates(candidates);
        Ui().ProgressEnd();
    }
    list.Fill(&candidates);
    // A cancelled search still shows what it found so far.
    Q_UNUSED(searched);
    if (list.exec() != IDOK) {
        list.ClearPairs();
        return false;
    }
    {
        const BusyScope busy;
        RunMerge(candidates);
        VerschmelzerForm().FillReport(BuildMergeReport());
    }
    // Caches and lists from before the merge may refer to persons that no longer exist. If
    // CurrentPerson is null afterwards, a start person takes its place.
    ClearNaviCache();
    PersSuche2Form().ResetList();
    if (!CurrentPerson)
        CurrentPerson = FindStartPerson(PersonListAnchor);
    ShowInMainWindow(CurrentPerson);
    return true;
}

void InstallMergeWindows()
{
    TOtherCommandWindows& w = OtherCommandWindows();
    w.SearchDuplicatePersons = SearchDuplicatePersons;
    w.ShowMergeReport = [] { VerschmelzerForm().exec(); };
    TVerschmelzlisteForm::OpenPersonEditor = OpenEditor;
    TVerschmelzerForm::OpenPersonEditor = OpenEditor;
    TVerschmelzerForm::ShowAndEditPerson = [](TPerson* person) {
        CurrentPerson = person;
        ShowInMainWindow(person);
        OpenEditor(person);
    };
    TVerschmelzerForm::SearchJoinedValues = [] {
        if (!AllData)
            return false;
        // Replaces the previous search words with this one text; true means that a selection
        // exists after the search.
        AllData->SearchWords.Clear();
        AllData->SearchWords.Add(QStringLiteral(" ; "));
        SearchAllPersons(true, false);
        return PersonSelection != nullptr;
    };
    MainFormHooks().Commands.insert(QStringLiteral("Aenderungshistorie"), ChangeHistoryCommand);
}

}  // namespace wzk
