#pragma once
// The main window's commands that open the managers and dialogs of other
// parts of the program and carry on with what they return: data correction,
// replace, merge, partner status, input mode, online search, automatic
// tasks, upload, the place, source, task and address managers, the islands,
// the picture overview and the photo album.  Each window comes in through one
// hook of OtherCommandWindows(); a command whose window is missing is not
// installed, so its menu item and tool button stay disabled.

#include "quality/PersonGroups.h"

#include <QList>
#include <QString>

#include <functional>

namespace wzk {

class TMyData;
class TPerson;

// What a manager window ended with: a person (and a record line of it) to
// edit, or a request to print its list.
struct TManagerResult {
    TPerson* Person = nullptr;
    TMyData* Node = nullptr;
    QString PlaceName;  // the place manager: the chosen place
    bool Print = false;
};


// One line of the picture overview.
struct TPictureListEntry {
    QString Text;  // "[count] name [life span]"
    TPerson* Person = nullptr;
};

struct TOtherCommandWindows {
    // Daten korrigieren: the dialog and the bulk correction; false when cancelled.
    std::function<bool()> DataCorrection;
    // Drops the navigator's cached names (after birth names were changed).
    std::function<void()> ForgetNavigatorNames;
    // The search dialog on its replace page.
    std::function<void()> ReplaceDialog;
    // Looks for duplicate persons; true when the merge report should show.
    std::function<bool()> SearchDuplicatePersons;
    std::function<void()> ShowMergeReport;
    std::function<void()> InternetSearch;
    std::function<void()> AutoTasks;
    std::function<void()> GedbasUpload;
    // Fills the partner-status window; false when no partnership lacks data.
    std::function<bool()> FillPartnerStatus;
    std::function<void()> ShowPartnerStatus;
    // The input-mode dialog; true on OK.
    std::function<bool()> InputMode;
    std::function<TManagerResult()> PlaceManager;
    // Fills the source manager; the number of entries.
    std::function<int()> FillSourceManager;
    std::function<TManagerResult()> SourceManager;
    std::function<TManagerResult()> TaskManager;
    std::function<TManagerResult()> AddressManager;
    // The person editor at a record line of the person; startPage 8 media,
    // 9 tasks, 0 the editor's choice.  Null: MainCommandDialogs().OpenPersonEditor.
    std::function<void(TPerson* person, TMyData* node, int startPage)> OpenEditorAtRecord;
    // The islands window: returns the chosen person and sets the chosen
    // island's number; null when nothing was chosen.
    std::function<TPerson*(const QList<TIsland>& islands, int& island)> IslandsWindow;
    // The picture viewer over the list; returns the chosen person (null on
    // cancel) and the chosen picture's number.
    std::function<TPerson*(const QList<TPictureListEntry>& list, int& pictureNumber)> PictureViewer;
    // A folder choice; empty when cancelled.  Null: the system's folder dialog.
    std::function<QString(const QString& title)> ChooseFolder;
};
TOtherCommandWindows& OtherCommandWindows();

// The persons with at least one media entry (images only: with at least one
// image), in list order, as the picture overview lists them.
QList<TPictureListEntry> PicturePersonList(bool imagesOnly);

// A folder choice through OtherCommandWindows().ChooseFolder, else the
// system's folder dialog; empty when cancelled.
QString ChooseFolder(const QString& title);

// Puts the commands whose windows are there into MainFormHooks().Commands.
void InstallOtherMainCommands();

}  // namespace wzk
