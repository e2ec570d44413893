/*
 * Starts personal and family sheets and ties the book output to the main window's dialogs. A sheet
 * command first fills a choice dialog, shown or not, and then runs a sheet request; the hooks hand
 * over what is checked in those same dialogs. The dialogs are thus the shared state, and filling
 * them must come before RunChosenSheets.
 */
#include "ui/books/BookOutputCommands.h"

#include "books/BookDocument.h"
#include "books/BookSheets.h"
#include "core/CoreMessages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "render/OutputDispatch.h"
#include "services/Language.h"
#include "ui/books/BookCommands.h"
#include "ui/books/BuchDruckForm.h"
#include "ui/books/DocumentPreviewForm.h"
#include "settings/Optionen.h"
#include "ui/lists/FamAuswahlForm.h"
#include "ui/main/MainForm.h"
#include "ui/preview/PrinterProbe.h"
#include "ui/preview/PrinterSelectForm.h"
#include "ui/quality/GroupForms.h"
#include "ui/search/ChoiceLists.h"
#include "ui/search/PersonChoiceForm.h"

#include <QDialog>
#include <QTabWidget>

namespace wzk {

namespace {

// The sheets from what the choice dialogs hold now, no further questions.
bool RunChosenSheets(int kind, const QString& command)
{
    // Kind 0 goes with the person choice dialog, 1 with the family choice dialog; the caller must
    // have filled the matching one.
    return OutputDispatch().Run({TOutputKind::Sheet, kind, TOutputTarget::Preview, true, command});
}

// The navigator's sheet commands: the start windows go, the printers must
// be known; the list dialog opens on the sheet list made last.
bool StartNavigatorSheets(int listPage)
{
    if (TMainForm* main = MainForm())
        main->CloseStartScreens();
    if (!WaitForPrinterProbe())
        return false;
    // Set only once the printers are known, so a failed probe leaves the stored list page as it
    // was.
    Options().Liste = listPage;
    return true;
}

}  // namespace

bool RunPersonalSheetOf(TPerson* person)
{
    if (!StartNavigatorSheets(4))
        return false;
    // The dialog is filled but never opened here; it only carries the one person to the
    // ChosenPersons hook.
    PersonenAuswahlForm2().FillPersons({person});
    return RunChosenSheets(0, QStringLiteral("Personenblattdrucken"));
}

bool RunFamilySheetsOf(TPerson* person, const QList<TPerson*>& shown)
{
    if (!StartNavigatorSheets(21))
        return false;
    QList<TMyData*> families;
    // A null person counts as having no families; the dialog is then filled with an empty list.
    for (int i = 0, n = person ? person->FamilyCount() : 0; i < n; ++i) {
        TPerson* partner = person->GetSpouse(i);
        // An empty list of shown partners means no restriction. Otherwise a null entry in it
        // stands for families without a known partner: with partners A, none, B and shown holding
        // null and B, the second and third families are taken.
        if (shown.isEmpty()) {
            families << person->GetFamily(i);
        } else if (!partner) {
            if (shown.contains(nullptr))
                families << person->GetFamily(i);
        } else if (shown.contains(partner)) {
            families << person->GetFamily(i);
            // The first family with a shown, known partner ends the search, so families after it
            // are not looked at.
            break;
        }
    }
    FamAuswahlForm().FillFamilies(families);
    return RunChosenSheets(1, QStringLiteral("Familienblattdrucken"));
}

bool RunSheetList(int page)
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    // The printer is checked before any choice is asked for.
    if (!TPrinterSelectForm::EnsurePrinter())
        return false;
    // Page 21 means families; other values lead to the personal sheets.
    if (page == 21) {
        TFamAuswahlForm& form = FamAuswahlForm();
        form.FillAllFamilies();
        if (form.exec() != QDialog::Accepted)
            return false;
        return RunChosenSheets(1, QStringLiteral("Erstellen1"));
    }
    // The group is marked before the dialog is filled. From here on a cancelled choice must also
    // clear the person selection.
    if (!GLoeschenForm().MarkPersonGroup(TranslateKey(QStringLiteral("PersonalSheets"))))
        return false;
    TPersonenAuswahlForm2& form = PersonenAuswahlForm2();
    form.Fill();
    if (form.exec() != QDialog::Accepted) {
        ClearPersonSelection();
        return false;
    }
    const bool made = RunChosenSheets(0, QStringLiteral("Erstellen1"));
    // After a run that made nothing the selection stays; it is cleared on success and on cancel.
    if (made)
        ClearPersonSelection();
    return made;
}

void InstallBookOutputCommands(QHash<QString, std::function<void()>>& commands)
{
    // Built in the main window's document and shown in its document preview.
    TBookOutputHooks& hooks = BookOutputHooks();
    // The hooks fetch the document and the dialogs when they are called, not at installation, so
    // they see the choice of the current run.
    hooks.Document = [] { return &MainDocumentWriter(); };
    hooks.ShowPreview = [](const QString& title) {
        ShowMainDocumentPreview(title);
        return true;
    };
    hooks.ChosenPersons = [] { return PersonenAuswahlForm2().CheckedPersons(); };
    hooks.ChosenFamilies = [] { return FamAuswahlForm().CheckedFamilies(); };
    hooks.AskProband = [](int purpose, TPerson*& person) {
        // Captioned with the book dialog's page (ancestor or descendant book).
        const QTabWidget* pages = BuchDruckForm().BookPages();
        TPersSuche3Form& form = PersSuche3Form();
        form.Prepare(purpose);
        form.setWindowTitle(pages ? pages->tabText(pages->currentIndex()) : QString());
        if (form.exec() != QDialog::Accepted)
            return false;
        // Written only after OK; on cancel the caller's pointer keeps its value.
        person = form.ChosenPerson;
        return true;
    };
    hooks.EnsurePrinter = [] { return TPrinterSelectForm::EnsurePrinter(); };
    InstallBookOutputRunners();
    // Fills the slot the book runner reads; while it is empty, OK in the book dialog builds
    // nothing.
    BookBuilder() = RunBookOutput;
    // A command already registered under one of these names keeps its handler, so this may run
    // after InstallBookCommands without replacing its entry.
    if (!commands.contains(QStringLiteral("TBBuchDrucken")))
        commands.insert(QStringLiteral("TBBuchDrucken"), [] {
            OutputDispatch().Run({TOutputKind::Book, -1, TOutputTarget::Preview, false, QStringLiteral("TBBuchDrucken")});
        });
    // CurrentPerson is read when the command runs, so the sheet follows the person current at that
    // moment.
    if (!commands.contains(QStringLiteral("Personenblattdrucken")))
        commands.insert(QStringLiteral("Personenblattdrucken"), [] { RunPersonalSheetOf(CurrentPerson); });
    // The empty list asks for the families with all partners.
    if (!commands.contains(QStringLiteral("Familienblattdrucken")))
        commands.insert(QStringLiteral("Familienblattdrucken"), [] { RunFamilySheetsOf(CurrentPerson, {}); });
}

}  // namespace wzk
