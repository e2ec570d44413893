/*
 * Carries out the main window's commands on persons and on the whole data, and registers them by
 * action name in the main form's command table. InstallMainCommands fills empty dialog hooks with
 * built-in versions where there are some, then adds or removes the table entries. A command
 * typically asks through a hook, changes the data, sets CurrentPerson, and brings the navigator,
 * caption and menu states up to date. CurrentPerson and the person selection are shared program
 * state, so the order in which they are cleared, filled and read matters throughout.
 */
#include "ui/main/MainCommands.h"

#include "base/Product.h"
#include "render/OutputDispatch.h"

#include "ui/main/EigenschaftenForm.h"
#include "ui/main/MainForm.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainToolBarCommands.h"
#include "ui/main/MerklisteForm.h"
#include "ui/main/LanguageSwitch.h"
#include "ui/main/SearchFilesForm.h"
#include "ui/main/UpdateForm.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/DeletePerson.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/SelectionStart.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "core/RelativeLinks.h"
#include "core/SortData.h"
#include "platform/Desktop.h"
#include "search/WordSearch.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "settings/AppServices.h"
#include "settings/OptionMap.h"
#include "settings/Optionen.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QSet>

namespace wzk {

// One shared set of hooks, created empty on the first call. Commands look the hooks up here when
// they run, so a hook replaced later takes effect without reinstalling; one that is newly added
// needs InstallMainCommands again.
TMainCommandDialogs& MainCommandDialogs()
{
    static TMainCommandDialogs dialogs;
    return dialogs;
}

namespace {

// Shows the person in the navigator; the navigator sets CurrentPerson itself,
// but the commands work without one too.
void ShowInNavigator(TPerson* person)
{
    // Set even for null: passing null clears the current person and leaves the navigator's display
    // as it is.
    CurrentPerson = person;
    if (MainFormHooks().ShowPerson && person)
        MainFormHooks().ShowPerson(person);
}

// Keeps the current person when there is one and otherwise falls back to the start person of the
// list. The navigator is visible exactly when the list has persons.
void ShowCurrentOrStart()
{
    if (!CurrentPerson)
        CurrentPerson = FindStartPerson(PersonListAnchor);
    ShowInNavigator(CurrentPerson);
    if (TMainForm* main = MainForm())
        main->SetNavigatorVisible(PersonListAnchor != nullptr);
}

void RefreshMainWindow()
{
    if (TMainForm* main = MainForm()) {
        main->UpdateCaptionAndCount();
        main->UpdateMenuStates();
    }
}

// The program's own small new-person dialog, used until the search dialogs
// bring theirs.
bool BuiltInAskNewPerson(QString& surname, QString& givenNames, int& sex)
{
    QDialog dialog(MainForm());
    dialog.setObjectName(QStringLiteral("PersSuche1Form"));
    dialog.setWindowTitle(TranslateKey(QStringLiteral("NewPersonCaption")));
    auto* form = new QFormLayout(&dialog);
    auto* surnameEdit = new QLineEdit(&dialog);
    surnameEdit->setObjectName(QStringLiteral("Nachname"));
    auto* givenEdit = new QLineEdit(&dialog);
    givenEdit->setObjectName(QStringLiteral("Vorname"));
    auto* sexBox = new QComboBox(&dialog);
    sexBox->setObjectName(QStringLiteral("Geschlecht"));
    // The order of the entries is the stored value, since the index is returned as the sex: 0
    // unknown, 1 male, 2 female, 3 other. Reordering them would change what gets saved.
    for (const char* key : {"SexUnknown", "SexMale", "SexFemale", "SexOther"})
        sexBox->addItem(TranslateKey(QString::fromLatin1(key)));
    form->addRow(TranslateKey(QStringLiteral("NewPersonSurname")), surnameEdit);
    form->addRow(TranslateKey(QStringLiteral("NewPersonGivenNames")), givenEdit);
    form->addRow(TranslateKey(QStringLiteral("NewPersonSex")), sexBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // On cancel the three output parameters stay untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    surname = surnameEdit->text().trimmed();
    givenNames = givenEdit->text().trimmed();
    sex = sexBox->currentIndex();
    return true;
}

// Null means either cancelled or not found; the second case has already been reported to the user
// here, so the caller just stops. This version has no check box for the editor and therefore
// leaves openEditor false.
TPerson* BuiltInAskGoToPerson(bool& openEditor)
{
    openEditor = false;
    bool ok = false;
    const QString text = QInputDialog::getText(MainForm(), TranslateKey(QStringLiteral("GoToCaption")),
                                               TranslateKey(QStringLiteral("GoToPrompt")), QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return nullptr;
    TPerson* person = FindPersonForGoTo(text);
    if (!person)
        ShowPersonDoesNotExist();
    return person;
}

// ---- the commands ------------------------------------------------------------------------

void NewPersonCommand()
{
    TMainCommandDialogs& d = MainCommandDialogs();
    TOptions& o = Options();
    // The question comes up when there are persons already and the user has not switched it off.
    // No is the default button, so a stray Enter adds nobody.
    if (PersonListAnchor && o.NewPersonInfo) {
        UiMessage msg;
        msg.key = QStringLiteral("AlreadyPersonsEntered");
        msg.text = TranslateKey(msg.key);
        msg.flags = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
        msg.dontShowAgainKey = QStringLiteral("NewPersonInfo");
        bool dontShowAgain = !o.NewPersonInfo;
        const int answer = Ui().ShowMessage(msg, &dontShowAgain);
        // The check box counts whatever the answer.
        o.NewPersonInfo = !dontShowAgain;
        // Written before the answer is looked at, so that ticking the box together with No is
        // remembered as well.
        WriteOptionNow(&TOptions::NewPersonInfo);
        if (answer != IDYES)
            return;
    }
    // A new person starts from empty names, not from the person chosen last.
    NewPersonSurname.clear();
    NewPersonGivenNames.clear();
    QString surname, givenNames;
    int sex = 0;
    if (!d.AskNewPerson(surname, givenNames, sex))
        return;  // nothing made yet, nothing left behind

    // Names and sex are filled in before the person enters the list, so nothing that reads the
    // list meets a half-made person.
    auto* person = new TPerson();
    CurrentPerson = person;
    person->SetSurname(surname);
    person->SetGivenNames(givenNames);
    person->SetSex(sex);
    InsertPersonSorted(person);
    if (TMainForm* main = MainForm())
        main->UpdateCaptionAndCount();

    // Asked while InputMode is still 0, and ahead of the editor, so that the choice is made before
    // the new person is edited.
    if (o.InputMode == 0 && d.AskInputMode) {
        d.AskInputMode();
        o.InputmodeQuestion = true;
    }
    if (d.OpenPersonEditor)
        d.OpenPersonEditor(person, true);
    RefreshMainWindow();
    // The list is looked at again because the editor has run in between; with no persons left
    // there is nothing to show.
    if (PersonListAnchor)
        ShowCurrentOrStart();
    if (TMainForm* main = MainForm())
        main->UpdateCaption();
}

void GoToCommand()
{
    bool openEditor = false;
    TPerson* person = MainCommandDialogs().AskGoToPerson(openEditor);
    if (!person)
        return;
    CurrentPerson = person;
    // A selection left from an earlier search or group does not belong to the person chosen here.
    ClearPersonSelection();
    ShowCurrentOrStart();
    if (TMainForm* main = MainForm())
        main->UpdateMenuStates();
    // The editor opens after the navigator has moved to the person, and the caption, count and
    // menus are renewed once it closes.
    if (openEditor && PersonListAnchor && MainCommandDialogs().OpenPersonEditor) {
        MainCommandDialogs().OpenPersonEditor(CurrentPerson, false);
        RefreshMainWindow();
    }
}

// Copies the selection into a plain list in selection order, leaving out empty nodes and repeats:
// nodes A, B, A give A, B. The copy stays usable after the selection has been cleared.
QList<TPerson*> SelectedPersons()
{
    QList<TPerson*> persons;
    QSet<TPerson*> seen;
    for (TSelectionNode* node = FirstSelectionNode(); node; node = node->Next) {
        if (node->Person && !seen.contains(node->Person)) {
            seen.insert(node->Person);
            persons.append(node->Person);
        }
    }
    return persons;
}

// Runs in fixed steps: mark the group, confirm it, copy it, delete it. Leaving at the confirmation
// clears the marked group again, so it cannot linger as a selection.
void DeleteGroupCommand()
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return;
    }
    // Must come before the marking, otherwise persons selected by an earlier search would be
    // deleted along with the group.
    ClearPersonSelection();
    if (!MainCommandDialogs().MarkPersonGroup())
        return;
    if (SelectedPersons().isEmpty()) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoDelPersons")), QStringLiteral("NoDelPersons"));
        return;
    }
    if (!MainCommandDialogs().ConfirmGroupDelete()) {
        ClearPersonSelection();
        return;
    }
    // The confirmation takes the persons the user unchecked out of the
    // selection: only what is left there is deleted.
    const QList<TPerson*> persons = SelectedPersons();
    // DeletePersons counts each person once in the progress and removes the
    // links to all of them in one pass.
    ClearPersonSelection();
    // The total is the number of persons after the user's unchecking, matching what DeletePersons
    // is given.
    Ui().ProgressBegin(TranslateKey(QStringLiteral("DeletePersons")));
    Ui().ProgressSetTotal(persons.size());
    DeletePersons(persons);
    Ui().ProgressSetPosition(persons.size());
    Ui().ProgressEnd();
    // The navigation history could still lead to persons who are now gone.
    HistoryBack.clear();
    HistoryForward.clear();
    RefreshMainWindow();
    ShowCurrentOrStart();
    // Stricter than ShowCurrentOrStart, which looks at the list alone: without a current person
    // the navigator is hidden too.
    if (TMainForm* main = MainForm())
        main->SetNavigatorVisible(PersonListAnchor && CurrentPerson);
}

// Searches again with the stored words and goes to the first match. Without words it hands over to
// the search dialog; without a match the current person stays as it was.
void SearchAgainCommand()
{
    TMainCommandDialogs& d = MainCommandDialogs();
    if (!AllData || AllData->SearchWords.IsEmpty()) {
        if (d.RunSearchDialog)
            d.RunSearchDialog();
        return;
    }
    TPerson* found = FirstSearchMatch(Options().AllFields);
    if (!found)
        return;
    CurrentPerson = found;
    // FirstSearchMatch has filled the selection with the matches. For a closed group it must
    // survive until the editor returns, and is cleared at the end; otherwise it goes before the
    // editor opens.
    const bool closedGroup = Options().GeschlosseneSuchgruppe;
    if (!closedGroup)
        ClearPersonSelection();
    if (d.OpenPersonEditor)
        d.OpenPersonEditor(found, false);
    else
        ShowInNavigator(found);
    RefreshMainWindow();
    if (closedGroup)
        ClearPersonSelection();
}

void SortCommand()
{
    // A missing sort dialog is no obstacle; a cancelled one ends the command before anything is
    // sorted.
    if (MainCommandDialogs().AskSortOptions && !MainCommandDialogs().AskSortOptions())
        return;
    SortData(false, true);
    ShowInNavigator(CurrentPerson);
    RefreshMainWindow();
}

// The product's pages, over https only: German ones for an interface in any
// German (Germany, Switzerland, Austria ...), the primary language decides.
enum class TProductPage { Home, Support, Manuals };
void OpenProductPage(TProductPage page)
{
    // The low ten bits of a Windows language id are the primary language, and 0x07 is German.
    // Austrian German 0x0C07 gives 0x07, while US English 0x0409 gives 0x09 and so the English
    // page.
    const bool german = (ConfiguredLanguageId() & 0x3FF) == 0x07;
    BusyScope busy;
    QString url = MakerWebSite(german ? 1031 : 1033);
    if (page == TProductPage::Support)
        url += QStringLiteral("/forum/");
    else if (page == TProductPage::Manuals)
        url += german ? QStringLiteral("/handbuecher") : QStringLiteral("/manuals");
    else
        url += u'/';
    OpenUrlOrFile(url);  // the opener says so when no browser opens it
}

}  // namespace

// Tries the text as an id first and as the beginning of a name second, so an id wins over a name
// that starts with the same letters.
TPerson* FindPersonForGoTo(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !AllData)
        return nullptr;
    // Text without a leading "@" is wrapped: "i12" becomes "@i12@", and the upper-case attempt
    // then looks for "@I12@". The second attempt uses the letters as typed, for ids that contain
    // lower case.
    QString id = t;
    if (!id.startsWith(u'@'))
        id = u'@' + id + u'@';
    if (TPerson* p = AllData->GetPerson(id.toUpper()))
        return p;
    if (TPerson* p = AllData->GetPerson(id))
        return p;
    // Compares with the trimmed text, not with the wrapped id. The first hit in list order is
    // taken even if more names begin the same way.
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        if (GetPersonDisplayNameNoNumber(p).startsWith(t, Qt::CaseInsensitive))
            return p;
    }
    return nullptr;
}

TPerson* FirstSearchMatch(bool allFields)
{
    SearchAllPersons(allFields, false);
    // The shared selection pointer is put on the first node, so code that goes on from it starts
    // at the first match. It becomes null when nothing matched.
    PersonSelection = FirstSelectionNode();
    return PersonSelection ? PersonSelection->Person : nullptr;
}

void DeleteContextPerson(TPerson* person, const QList<TPerson*>& shown, TPerson* firstChild)
{
    if (!person)
        return;
    if (!ConfirmDeletePerson(person))
        return;
    // The centre person stays shown unless it goes; then the shown partner,
    // the father, the mother, the first child.
    auto slot = [&shown](int i) { return i < shown.size() ? shown[i] : nullptr; };
    // Position 1 is the centre person. Deleting someone else keeps the centre; deleting the centre
    // with no partner shown moves on to the father, for example. Candidates equal to the deleted
    // person are passed over, so next never points to it.
    TPerson* next = slot(1);
    if (next == person) {
        next = nullptr;
        for (TPerson* candidate : {slot(0), slot(2), slot(3), firstChild}) {
            if (candidate && candidate != person) {
                next = candidate;
                break;
            }
        }
    }
    DeletePerson(person);
    // The start person is looked up after the deletion, so that the deleted person is no longer
    // among the choices.
    CurrentPerson = next ? next : FindStartPerson(PersonListAnchor);
    ShowInNavigator(CurrentPerson);
    RefreshMainWindow();
}

void InstallMainCommands()
{
    TMainCommandDialogs& d = MainCommandDialogs();
    // Fills empty hooks only, so a dialog set earlier by another part is kept, and calling this
    // function again changes nothing here.
    if (!d.AskNewPerson)
        d.AskNewPerson = BuiltInAskNewPerson;
    if (!d.AskGoToPerson)
        d.AskGoToPerson = BuiltInAskGoToPerson;

    auto& commands = MainFormHooks().Commands;
    // Removing matters as much as inserting: on a repeated call a command whose window has gone
    // must not stay in the table.
    auto put = [&commands](const char* name, bool available, std::function<void()> command) {
        if (available)
            commands.insert(QString::fromLatin1(name), std::move(command));
        else
            commands.remove(QString::fromLatin1(name));
    };
    put("BearbeitenPersoneingeben", true, NewPersonCommand);
    put("BearbeitenGehezu", true, GoToCommand);
    // Both hooks are required, because DeleteGroupCommand calls them without testing.
    put("BearbeitenGruppelschen", d.MarkPersonGroup && d.ConfirmGroupDelete, DeleteGroupCommand);
    put("SuchenSuchennach", bool(d.RunSearchDialog), [] { MainCommandDialogs().RunSearchDialog(); });
    // The search words come from the search dialog, which runs instead
    // while there are none.
    put("SuchenSuchenwiederholen", bool(d.RunSearchDialog), SearchAgainCommand);
    put("BearbeitenFamiliesortieren", true, SortCommand);
    put("Eigenschaften", true, [] {
        if (EigenschaftenForm().exec() != QDialog::Accepted)
            return;
        ShowInNavigator(CurrentPerson);
        if (TMainForm* main = MainForm()) {
            main->UpdateCaption();
            main->UpdateMenuStates();
        }
    });
    // The form's CloseAction decides what follows an accepted dialog: 1 prints the sheets, 2 goes
    // to the chosen person, and other values do nothing more. For 2 the editor opens first and the
    // navigator follows.
    put("Merkliste", true, [] {
        TMerklisteForm& form = MerklisteForm();
        if (form.exec() != QDialog::Accepted)
            return;
        if (form.CloseAction == 1) {
            // the sheets of the persons the list put into the multiple choice
            OutputDispatch().Run({TOutputKind::Sheet, 0, TOutputTarget::Preview, true, QStringLiteral("Merkliste")});
            return;
        }
        if (form.CloseAction != 2 || !form.ChosenPerson)
            return;
        CurrentPerson = form.ChosenPerson;
        if (MainCommandDialogs().OpenPersonEditor)
            MainCommandDialogs().OpenPersonEditor(CurrentPerson, false);
        ShowInNavigator(CurrentPerson);
        RefreshMainWindow();
    });
    put("DateiSuchen", true, [] {
        TSearchFilesForm form(MainForm());
        if (form.exec() == QDialog::Accepted && !form.ChosenFile.isEmpty() && MainForm())
            MainForm()->OpenFileByName(form.ChosenFile);
    });
    put("TippszurEingabe", true, [] { ShowHelpTopic(510); });
    put("MenuItemInhalt", true, [] { ShowHelpTopic(100); });
    put("SearchUpdate", true, [] { SearchUpdate(true); });
    put("WurzelkorbHomepage", true, [] { OpenProductPage(TProductPage::Home); });
    put("WurzelkorbSupportHomepage", true, [] { OpenProductPage(TProductPage::Support); });
    put("OnlineManuals", true, [] { OpenProductPage(TProductPage::Manuals); });
    InstallToolBarCommands(MainForm());
    InstallOtherMainCommands();
    // Comes last, when the toolbar and the other commands are installed too, so that the menu
    // states reflect the full table.
    if (TMainForm* main = MainForm())
        main->UpdateMenuStates();
}

}  // namespace wzk
