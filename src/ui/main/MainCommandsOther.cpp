/*
 * Runs the main window's remaining commands: the managers for places, sources, tasks and
 * addresses, data correction, merging, islands and picture overviews. The windows come in through
 * OtherCommandWindows(), and InstallOtherMainCommands registers a command when the hooks it needs
 * are set. A manager returns the chosen person, possibly a record and a print request, which the
 * command turns into an opened editor or a list printout. CurrentPerson and the person selection
 * are shared with the other commands of the main window.
 */
#include "ui/main/MainCommandsOther.h"

#include "core/PlaceIndex.h"

#include "ui/main/MainCommands.h"
#include "ui/main/MainForm.h"
#include "ui/navigator/Navigator.h"
#include "core/Ages.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/KinshipWalks.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/widgets/WindowHelpers.h"

#include <QDir>
#include <QHash>

namespace wzk {

// Shared by all callers and empty until other parts set their windows. Set them before
// InstallOtherMainCommands, or call that again afterwards.
TOtherCommandWindows& OtherCommandWindows()
{
    static TOtherCommandWindows windows;
    return windows;
}

namespace {

bool HasData() { return PersonListAnchor != nullptr; }

void ShowCurrent()
{
    if (MainFormHooks().ShowPerson && CurrentPerson)
        MainFormHooks().ShowPerson(CurrentPerson);
}

void RefreshMainForm()
{
    if (TMainForm* main = MainForm()) {
        main->UpdateCaptionAndCount();
        main->UpdateMenuStates();
    }
}

// Prefers the editor that can open at a record and page. The general person editor is the
// fallback, and there node and startPage are lost. CurrentPerson is set before either opens; a
// null person changes nothing.
void OpenEditorAt(TPerson* person, TMyData* node, int startPage)
{
    if (!person)
        return;
    CurrentPerson = person;
    if (OtherCommandWindows().OpenEditorAtRecord)
        OtherCommandWindows().OpenEditorAtRecord(person, node, startPage);
    else if (MainCommandDialogs().OpenPersonEditor)
        MainCommandDialogs().OpenPersonEditor(person, false);
}

// A manager asked to print its list: the list printing command with that list.
void PrintManagerList(int list)
{
    // The list number is stored first because the printing command is called without arguments. If
    // that command is not in the table, value() gives an empty function and nothing is printed.
    Options().Liste = list;
    const auto command = MainFormHooks().Commands.value(QStringLiteral("TBListeDrucken"));
    if (command)
        command();
}

void DataCorrectionCommand()
{
    TOtherCommandWindows& w = OtherCommandWindows();
    // A false result ends the command with no refresh of the names, the navigator or the main
    // window.
    if (!w.DataCorrection())
        return;
    // 1 leaves birth names alone; any other choice changed them.
    if (Options().Geburtsnamen != 1 && w.ForgetNavigatorNames)
        w.ForgetNavigatorNames();
    TMainForm* main = MainForm();
    // A hidden navigator stays hidden; a visible one is redrawn, with the start person when none
    // is current.
    if (main && main->NavigatorPanel()->isVisible()) {
        if (!CurrentPerson)
            CurrentPerson = FindStartPerson(PersonListAnchor);
        ShowCurrent();
    }
    RefreshMainForm();
}

void PlaceManagerCommand()
{
    // The place index, not the store's record-name table (which lives only
    // while a file is read).
    if (!AllData || PlaceLookupList.Count() == 0) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoPlacesInFamily")), MB_OK | MB_ICONINFORMATION, QStringLiteral("NoPlacesInFamily"));
        return;
    }
    const TManagerResult r = OtherCommandWindows().PlaceManager();
    if (!r.Person) {
        RefreshMainWindow();  // the places may have changed
        return;
    }
    CurrentPerson = r.Person;
    // The manager may name a person and a place without the record; then the person's PLAC record
    // with that place name is looked up, so the editor can still open at it.
    TMyData* node = r.Node ? r.Node : r.Person->FindNodeWithValue(u"PLAC", r.PlaceName);
    OpenEditorAt(r.Person, node, 0);
    RefreshMainForm();
}

void SourceManagerCommand()
{
    TOtherCommandWindows& w = OtherCommandWindows();
    // The return value is taken as the number of sources. The manager's data must be filled before
    // its window is called, and with none the window does not open.
    if (w.FillSourceManager() < 1) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoSourcesInFamily")), MB_OK | MB_ICONINFORMATION, QStringLiteral("NoSourcesInFamily"));
        return;
    }
    const TManagerResult r = w.SourceManager();
    if (r.Person)
        OpenEditorAt(r.Person, r.Node, 0);
    RefreshMainForm();
}

void TaskManagerCommand()
{
    const TManagerResult r = OtherCommandWindows().TaskManager();
    // A print request is handled before the person, so the editor does not open in that case.
    if (r.Print) {
        PrintManagerList(8);
        return;
    }
    if (!r.Person)
        return;
    OpenEditorAt(r.Person, r.Node, 9);
    // The editor may have deleted the person.
    if (CurrentPerson && !IsPersonInData(CurrentPerson))
        CurrentPerson = IsPersonInData(r.Person) ? r.Person : nullptr;
    // Reached after the check that CurrentPerson is still in the data. Null means that the person
    // in question was deleted, and the navigator is hidden instead of showing a person who is
    // gone.
    if (CurrentPerson)
        ShowCurrent();
    else if (TMainForm* main = MainForm())
        main->SetNavigatorVisible(false);
    if (TMainForm* main = MainForm())
        main->UpdatePersonCount();
}

void AddressManagerCommand()
{
    // Printing ends the command here as well, with its own list number. A person without a record
    // is fine, as the node may be null.
    const TManagerResult r = OtherCommandWindows().AddressManager();
    if (r.Print) {
        PrintManagerList(16);
        return;
    }
    if (r.Person)
        OpenEditorAt(r.Person, r.Node, 0);
}

void PartnerStatusCommand()
{
    TOtherCommandWindows& w = OtherCommandWindows();
    // False means there is nothing to list; the user is told so and the window stays closed.
    if (!w.FillPartnerStatus()) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoFamiliesWithNoData")), QStringLiteral("NoFamiliesWithNoData"));
        return;
    }
    w.ShowPartnerStatus();
}

void MergeCommand()
{
    TOtherCommandWindows& w = OtherCommandWindows();
    // The report follows only a search that returned true, but the main window is refreshed either
    // way.
    if (w.SearchDuplicatePersons())
        w.ShowMergeReport();
    RefreshMainForm();
}

void IslandsCommand()
{
    QList<TIsland> islands;
    {
        // The inner block ends the busy display before the islands window opens and waits for the
        // user.
        const BusyScope busy;
        islands = NumberIslands();
    }
    int island = 0;
    TPerson* chosen = OtherCommandWindows().IslandsWindow(islands, island);
    if (!chosen)
        return;
    ClearPersonSelection();
    // Rebuilds the selection from the persons whose Group equals the island number the window
    // returned.
    if (Options().InselnGeschlosseneSuchgruppe) {
        // The editor then browses only the chosen island's persons.
        TSelectionNode* last = nullptr;
        TSelectionNode* current = nullptr;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
            // The order of the conditions matters: last is assigned in the middle, so it advances
            // for each person of the island, while current is kept for the chosen one alone. With
            // A, B, C on the island and B chosen, last ends at C and current at B.
            if (p->Group == island && (last = AppendToPersonSelection(last, p)) && p == chosen)
                current = last;
        }
        // The selection's current entry: the chosen person, else its last one.
        if (PersonSelection)
            PersonSelection = current ? current : last;
    }
    OpenEditorAt(chosen, nullptr, 0);
    RefreshMainForm();
}

// Serves both picture menu items; imagesOnly decides which media count. The viewer returns the
// person and, through picture, which of the pictures was chosen.
void PictureOverviewCommand(bool imagesOnly)
{
    const QList<TPictureListEntry> list = PicturePersonList(imagesOnly);
    if (list.isEmpty()) {
        ShowInfoMessage(TranslateKey(QStringLiteral("FamilyHasNoPics")), QStringLiteral("FamilyHasNoPics"));
        return;
    }
    int picture = 0;
    TPerson* chosen = OtherCommandWindows().PictureViewer(list, picture);
    if (!chosen)
        return;
    CurrentPerson = chosen;
    // The chosen picture in the navigator, then the editor on its media page.
    if (TNavigator* navigator = InstallNavigator()) {
        // The picture must be set before BildClick, which takes no argument and so depends on what
        // the navigator is showing.
        navigator->ShowPersonWithPicture(chosen, picture);
        navigator->BildClick();
    } else {
        ShowCurrent();
    }
    RefreshMainForm();
}

}  // namespace

// Uses the folder window when one is set and the general folder browser otherwise. Callers treat
// an empty result as no folder chosen.
QString ChooseFolder(const QString& title)
{
    if (OtherCommandWindows().ChooseFolder)
        return OtherCommandWindows().ChooseFolder(title);
    return BrowseForFolder(MainForm(), title, QString());
}

QList<TPictureListEntry> PicturePersonList(bool imagesOnly)
{
    QList<TPictureListEntry> list;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        // Persons without counted media are left out. A person with three gets "[3] " and the list
        // name, followed by the life span in brackets if there is one.
        const int count = imagesOnly ? p->CountImageMedia() : p->MediaCount();
        if (count < 1)
            continue;
        QString text = u'[' + QString::number(count) + QStringLiteral("] ") + GetPersonListName(p);
        const QString span = GetLifeSpanTextAge(p, false);
        if (!span.isEmpty())
            text += QStringLiteral(" [") + span + u']';
        list.append({text, p});
    }
    return list;
}

void InstallOtherMainCommands()
{
    TOtherCommandWindows& w = OtherCommandWindows();
    auto& commands = MainFormHooks().Commands;
    auto put = [&commands](const char* name, bool available, std::function<void()> command) {
        if (available)
            commands.insert(QString::fromLatin1(name), std::move(command));
        else
            commands.remove(QString::fromLatin1(name));
    };
    // Wraps a hook that needs nothing but loaded data: checks for persons, runs the window,
    // refreshes the main form. It keeps the member pointer rather than the function, so the hook
    // set at the time of the call is the one that runs.
    auto plain = [](std::function<void()> TOtherCommandWindows::*hook) {
        return [hook] {
            if (!HasData()) {
                ShowNoFamilyAvailable();
                return;
            }
            (OtherCommandWindows().*hook)();
            RefreshMainForm();
        };
    };
    put("Datenangleichen", bool(w.DataCorrection), DataCorrectionCommand);
    put("SuchenErsetzen", bool(w.ReplaceDialog), plain(&TOtherCommandWindows::ReplaceDialog));
    // MergeCommand calls both hooks untested, so one alone is not enough; partner status and
    // source manager follow the same rule.
    put("Verschmelzen", w.SearchDuplicatePersons && w.ShowMergeReport, MergeCommand);
    put("Internetsuche", bool(w.InternetSearch), plain(&TOtherCommandWindows::InternetSearch));
    put("AutoAufgaben", bool(w.AutoTasks), plain(&TOtherCommandWindows::AutoTasks));
    put("GedbasUpload", bool(w.GedbasUpload), plain(&TOtherCommandWindows::GedbasUpload));
    put("Partnerstatus", w.FillPartnerStatus && w.ShowPartnerStatus, PartnerStatusCommand);
    // Not wrapped by plain, so the input mode can also be chosen while there are no persons.
    put("inputmode", bool(w.InputMode), [] { OtherCommandWindows().InputMode(); });
    put("Ortsverwaltung", bool(w.PlaceManager), PlaceManagerCommand);
    put("Quellenverwaltung", w.FillSourceManager && w.SourceManager, SourceManagerCommand);
    put("Aufgabenverwaltung", bool(w.TaskManager), TaskManagerCommand);
    put("Adressverwaltung", bool(w.AddressManager), AddressManagerCommand);
    put("InselnZeigen", bool(w.IslandsWindow), IslandsCommand);
    put("AlleBilderzeigen", bool(w.PictureViewer), [] { PictureOverviewCommand(false); });
    put("AlleProfilbilderzeigen", bool(w.PictureViewer), [] { PictureOverviewCommand(true); });
    // The photo album only asks where it should go; the user is told that
    // nothing was written there rather than left guessing.
    put("HTML1", true, [] {
        const QString folder = ChooseFolder(TranslateKey(QStringLiteral("WhereToCopyFotoAlbum")));
        if (!folder.isEmpty())
            ShowInfoMessage(TranslateKeyText(QStringLiteral("FotoAlbumNotWritten"), QDir::toNativeSeparators(folder)),
                            QStringLiteral("FotoAlbumNotWritten"));
    });
}

}  // namespace wzk
