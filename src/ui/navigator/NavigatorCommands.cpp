// The navigator's menus and commands: the person popup, the colour-coding
// popup, the display options, the navigator colour, the start person, the
// colour coding and printing the navigator.

#include "ui/navigator/Navigator.h"
#include "ui/books/BookOutputCommands.h"

#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "core/AllData.h"
#include "core/NaviCache.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/RecordHelpers.h"
#include "core/Watchlist.h"
#include "ui/preview/PrinterProbe.h"
#include "ui/preview/Printers.h"
#include "render/PagePrinter.h"
#include "render/PictureOnPage.h"
#include "render/PrintPdf.h"
#include "ui/preview/PrintTargets.h"
#include "ui/preview/PrinterSelectForm.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"

#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSlider>
#include <QToolButton>

namespace wzk {

namespace {

// The menu is the parent of the action and the context of the connection, so both end with it. The
// object name is the key that Item() searches for later. The command hangs on triggered, which
// setChecked() does not emit, so a popup can update its check marks without running anything.
QAction* MenuItem(QMenu* menu, const char* name, const QString& text, std::function<void()> run, bool checkable = false)
{
    auto* item = new QAction(text, menu);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(checkable);
    QObject::connect(item, &QAction::triggered, menu, std::move(run));
    menu->addAction(item);
    return item;
}

// Gives null for a name the menu does not hold, and the callers use the result without a test, so
// the names there must match those in BuildMenus exactly. The search stays within one menu because
// GotoColorCodingPerson exists in both the person and the colour popup.
QAction* Item(QMenu* menu, const char* name)
{
    return menu->findChild<QAction*>(QString::fromLatin1(name));
}

void RefreshMenus()
{
    if (TMainForm* main = MainForm())
        main->UpdateMenuStates();
}

// The colour passed in is the dialog's starting value and also receives the result; on Cancel it
// stays untouched and the answer is false.
bool ChooseColorBuiltIn(QColor& colour)
{
    QColorDialog dialog(colour, MainForm());
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    colour = dialog.selectedColor();
    return true;
}

// Returns false only when printing on a real printer fails, which makes PrintNavigator show its
// error message. The PDF branch returns true in every case, so neither Cancel nor an already
// reported failure leads to a second message.
bool PrintPagesBuiltIn(TPagePrinter& pages)
{
    if (QPrinter* printer = GetPrinter()) {
        TPrinterPageSink sink(*printer);
        return pages.Print(sink);
    }
    // No printer installed: the page goes into a PDF file (Cancel is no failure).
    FileDialogRequest request;
    request.save = true;
    request.fileName = QStringLiteral("Navigator.pdf");
    request.filters = {QStringLiteral("PDF (*.pdf)")};
    request.defaultExtension = QStringLiteral("pdf");
    FileDialogAnswer answer;
    // An accepted dialog with an empty path is treated like Cancel.
    if (!Ui().ChooseFile(request, answer) || answer.path.isEmpty())
        return true;
    PrintPagesToPdf(pages, answer.path);  // reports its own failure
    return true;
}

}  // namespace

// Builds the three popups once; their states are set each time one opens. The commands capture
// only the navigator and read m_contextPerson or CurrentPerson when clicked, so the menus need no
// rebuilding when the person changes.
void TNavigator::BuildMenus()
{
    m_personPopup = new QMenu(this);
    m_personPopup->setObjectName(QStringLiteral("PersonPopupMenu"));
    QMenu* p = m_personPopup;
    MenuItem(p, "Personaufrufen1", QStringLiteral("Person editieren..."), [this] { EditClick(true); });
    MenuItem(p, "ZurMerklisteHinzufuegen", QStringLiteral("zur Merkliste hinzufügen"), [this] { AddContextPersonToWatchlist(); });
    // The sheets of the popup's person; the family sheet of the partnership
    // with the partner shown beside it.
    MenuItem(p, "Personenblattdrucken", QStringLiteral("Personenblatt erstellen..."),
             [this] { RunPersonalSheetOf(m_contextPerson ? m_contextPerson : CurrentPerson); });
    MenuItem(p, "Familienblattdrucken", QStringLiteral("Familienblatt erstellen..."), [this] {
        if (m_contextPerson)
            RunFamilySheetsOf(m_contextPerson, m_slots);
    });
    p->addSeparator();
    // Made checkable afterwards instead of through MenuItem's last argument. The mark is set from
    // StartPerson at each opening, so the toggle that a click causes in the action itself does not
    // last.
    MenuItem(p, "alsStartpersonfestlegen", QStringLiteral("als Startperson festlegen"), [this] { StartPersonClick(); })
        ->setCheckable(true);
    MenuItem(p, "zurStartpersongehen", QStringLiteral("zur Startperson gehen"), [this] { GoToStartPersonClick(); });
    MenuItem(p, "GotoColorCodingPerson", QStringLiteral("zur Farbkodierungsperson gehen"),
             [this] { GotoColorCodingPersonClick(); });
    p->addSeparator();
    MenuItem(p, "LoeschePerson", QStringLiteral("Person löschen..."), [this] { DeleteContextPersonClick(); });
    p->addSeparator();
    // For these checkable items the option is the truth, not the mark: the handlers invert the
    // option without looking at the action, and OpenPersonPopup copies the option back into the
    // mark.
    MenuItem(p, "nurRufnamenanzeigen", QStringLiteral("nur Rufnamen anzeigen"), [this] { ToggleCallNamesOnly(); }, true);
    MenuItem(p, "Vornamenzuerstanzeigen", QStringLiteral("Vornamen zuerst anzeigen"), [this] { ToggleGivenNamesFirst(); }, true);
    MenuItem(p, "miNaviYearOnly2", QStringLiteral("Lebensdaten: nur Jahreszahl"), [this] { ToggleYearOnly(); }, true);
    MenuItem(p, "ShowMiniPics", QStringLiteral("Profilbilder anzeigen"), [this] { ToggleMiniPics(); }, true);
    MenuItem(p, "PersonentextinKurzform", QStringLiteral("Personentext in Kurzform"), [this] { PersonentextinKurzformClick(); }, true);
    p->addSeparator();
    MenuItem(p, "Navigatordrucken", QStringLiteral("Navigator drucken..."), [this] { PrintNavigator(); });
    MenuItem(p, "NavigatorfarbeFestlegen", QStringLiteral("Navigatorfarbe festlegen..."), [this] { ChooseNavigatorColor(); });

    m_colorPopup = new QMenu(this);
    m_colorPopup->setObjectName(QStringLiteral("ColorCodingPopupMenu"));
    QMenu* c = m_colorPopup;
    MenuItem(c, "SetNewColorCoding", QStringLiteral("Farbkodierung setzen"), [this] { SetNewColorCodingClick(); });
    MenuItem(c, "RemoveAllColorCoding", QStringLiteral("Farbkodierung entfernen"), [this] { RemoveAllColorCodingClick(); });
    MenuItem(c, "GotoColorCodingPerson", QStringLiteral("zur Farbkodierungsperson gehen"),
             [this] { GotoColorCodingPersonClick(); });
    m_bildPopup = new QMenu(this);
    m_bildPopup->setObjectName(QStringLiteral("BildPopupMenu"));
    MenuItem(m_bildPopup, "Personaufrufen", QStringLiteral("Person aufrufen"), [this] { BildClick(); });
    MenuItem(m_bildPopup, "Bildausblenden", QStringLiteral("Bild ausblenden"), [this] { BildausblendenClick(); }, true);
    // The item says "hide", the option says "show", hence the negation: NavigatorBild true gives
    // an unchecked item.
    connect(m_bildPopup, &QMenu::aboutToShow, this,
            [this] { Item(m_bildPopup, "Bildausblenden")->setChecked(!Options().NavigatorBild); });

    // Removing the coding or going to its person needs a root person, so both are greyed out
    // without one. Setting a new coding stays available.
    connect(c, &QMenu::aboutToShow, this, [this] {
        Item(m_colorPopup, "RemoveAllColorCoding")->setEnabled(ColorRootPerson != nullptr);
        Item(m_colorPopup, "GotoColorCodingPerson")->setEnabled(ColorRootPerson != nullptr);
    });
}

void TNavigator::UpdateButtonStates()
{
    // A button is enabled when the dialog function behind it has been installed; an empty
    // std::function counts as false.
    const TNavigatorDialogs& d = NavigatorDialogs();
    m_edit->setEnabled(bool(MainCommandDialogs().OpenPersonEditor));
    m_addEhe->setEnabled(bool(d.LinkPartnership));
    m_add->setEnabled(bool(d.AddChild));
    // This may run before BuildMenus, hence the test around it. The popup's edit item follows the
    // edit button, so the button's state has to be set first.
    if (m_personPopup)
        Item(m_personPopup, "Personaufrufen1")->setEnabled(m_edit->isEnabled());
}

// A null box means that the popup opens without a person: the person items are then hidden and the
// display options remain. The context person is stored in a member because popup() returns at once
// and the chosen command runs later.
void TNavigator::OpenPersonPopup(TNaviBox* box, const QPoint& globalPos)
{
    const bool childBox = box && box->IsChildBox();
    // Tags count separately for the two kinds of box: a child box's tag is looked up among the
    // children, any other tag among the slots.
    m_contextPerson = !box ? nullptr : childBox ? ChildAt(box->Tag()) : SlotPerson(box->Tag());
    const bool person = m_contextPerson != nullptr;
    const TOptions& o = Options();
    Item(m_personPopup, "nurRufnamenanzeigen")->setChecked(o.NurRufnamenImNavigator);
    Item(m_personPopup, "Vornamenzuerstanzeigen")->setChecked(o.VornamenZuerstImNavigator);
    Item(m_personPopup, "miNaviYearOnly2")->setChecked(o.NaviYearOnly);
    Item(m_personPopup, "ShowMiniPics")->setChecked(o.NaviShowMiniPics);
    Item(m_personPopup, "PersonentextinKurzform")->setChecked(o.NavigatorTextKurz);
    // These four act on the context person, so they disappear together when there is none.
    for (const char* name : {"Personaufrufen1", "ZurMerklisteHinzufuegen", "alsStartpersonfestlegen", "LoeschePerson"})
        Item(m_personPopup, name)->setVisible(person);
    // StartPerson counts only while StartPersonKind is 2; with another kind the mark stays off
    // even if the pointer matches.
    Item(m_personPopup, "alsStartpersonfestlegen")->setChecked(person && StartPersonKind == 2 && StartPerson == m_contextPerson);
    // Here and in the next line the item is hidden when its target is already the current person,
    // as the jump would lead nowhere new.
    Item(m_personPopup, "zurStartpersongehen")->setVisible(StartPersonKind == 2 && StartPerson && StartPerson != CurrentPerson);
    Item(m_personPopup, "GotoColorCodingPerson")->setVisible(ColorRootPerson && ColorRootPerson != CurrentPerson);
    // A family sheet needs a partnership: not for a child, nor for the
    // centre shown without partner and without children in that partnership.
    const bool lonelyCentre = person && !childBox && box->Tag() == 1 && !m_slots[0]
                              && (m_partnerIndex < 0 || m_partnerIndex >= m_contextPerson->FamilyCount()
                                  || m_contextPerson->FamilyChildCount(m_partnerIndex) == 0);
    // Asked once for both sheet items. The family sheet has the stricter condition: for a centre
    // with no partner in slot 0 and partner index 0, one child in that family is enough to offer
    // it, while no child hides it. The index is checked against FamilyCount() before the children
    // are counted, so an index of -1 never reaches FamilyChildCount().
    const bool printer = PrinterInstalled();
    Item(m_personPopup, "Personenblattdrucken")->setVisible(printer && person);
    Item(m_personPopup, "Familienblattdrucken")->setVisible(printer && person && !childBox && !lonelyCentre);
    // Visibility was decided above; this adds whether the edit item is enabled, which depends on
    // an installed editor and not on the person.
    UpdateButtonStates();
    m_personPopup->popup(globalPos);
}

// ---- display options -----------------------------------------------------------------------

void TNavigator::ApplyDisplayOption()
{
    // Shows the centre person again so that the boxes pick up the changed option. With an empty
    // centre there is nothing to redraw, but the main menu's check marks still have to follow.
    // Callers drop the cached texts first.
    if (m_slots[1])
        ShowPersonEx(m_slots[1], false);
    RefreshMenus();
}

void TNavigator::ToggleCallNamesOnly()
{
    Options().NurRufnamenImNavigator = !Options().NurRufnamenImNavigator;
    // Has to come before the redraw, or boxes could still show names that were built under the old
    // setting.
    ForgetAllNaviNames();
    ApplyDisplayOption();
}

void TNavigator::ToggleGivenNamesFirst()
{
    Options().VornamenZuerstImNavigator = !Options().VornamenZuerstImNavigator;
    ForgetAllNaviTexts();  // the hints hold names too
    ApplyDisplayOption();
}

void TNavigator::ToggleYearOnly()
{
    Options().NaviYearOnly = !Options().NaviYearOnly;
    ForgetAllNaviTexts();
    ApplyDisplayOption();
}

// Unlike the three text options this goes through Relayout() instead of showing the person again.
// The menus are therefore refreshed here and not by ApplyDisplayOption.
void TNavigator::ToggleMiniPics()
{
    Options().NaviShowMiniPics = !Options().NaviShowMiniPics;
    ForgetAllNaviNames();
    Relayout();
    RefreshMenus();
}

void TNavigator::ChooseNavigatorColor()
{
    const auto& choose = NavigatorDialogs().ChooseColor;
    QColor colour = ColorFromValue(Options().NavigatorColor);
    // Without an installed chooser, or after Cancel, both the option and the palette keep their
    // old colour.
    if (!choose || !choose(colour))
        return;
    Options().NavigatorColor = ValueFromColor(colour);
    // Works on a copy of the current palette, so only the window role changes and the other
    // colours stay.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    UpdatePictureFrame();  // its corners show the panel colour
    update();
}

// ---- the person text and the picture panel -------------------------------------------------

void TNavigator::PersonentextinKurzformClick()
{
    // Closed first here, as in the other commands of the text and picture panel.
    if (TMainForm* main = MainForm())
        main->CloseStartScreens();
    Options().NavigatorTextKurz = !Options().NavigatorTextKurz;
    ShowPersonInfo(CurrentPerson);
    RefreshMenus();
}

void TNavigator::PersonentextkopierenClick()
{
    if (TMainForm* main = MainForm())
        main->CloseStartScreens();
    // QTextCursor separates the paragraphs of a selection with U+2029 and not with a newline. Two
    // selected lines "A" and "B" arrive as "A", U+2029, "B" and have to be turned into "A\nB" for
    // the clipboard. toPlainText() already uses newlines, so the fallback to the whole text needs
    // no replacement.
    const QString selected = m_info->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
    CopyTextToClipboard(selected.isEmpty() ? m_info->toPlainText() : selected);
}

void TNavigator::BildausblendenClick()
{
    if (TMainForm* main = MainForm())
        main->CloseStartScreens();
    Options().NavigatorBild = !Options().NavigatorBild;
    ShowMainPicture(m_slots[1]);
    RefreshMenus();
}

// Makes the centre person current and opens the editor, at the record if that function is
// installed, otherwise the plain person editor. With neither installed it stops before any
// refresh. Afterwards the display is rebuilt from CurrentPerson, not from the local pointer, since
// editing can change who is current.
void TNavigator::BildClick()
{
    TPerson* person = m_slots[1];
    if (!person)
        return;
    CurrentPerson = person;
    // The editor opens on the media page.
    if (const auto& atRecord = OtherCommandWindows().OpenEditorAtRecord)
        atRecord(person, nullptr, 8);
    else if (const auto& open = MainCommandDialogs().OpenPersonEditor)
        open(person, false);
    else
        return;
    // The person may be gone from the data after the editor closes. The pointer is cleared here,
    // before the picture count below would read through it.
    if (CurrentPerson && !IsPersonInData(CurrentPerson))
        CurrentPerson = nullptr;
    // Three outcomes: nobody left empties the navigator, a person without pictures is shown
    // plainly, and one with pictures is shown with the primary picture selected.
    if (!CurrentPerson)
        ShowPerson(nullptr);
    else if (CurrentPerson->CountImageMedia() < 1)
        ShowPerson(CurrentPerson);
    else
        ShowPersonWithPicture(CurrentPerson,
                              CurrentPerson->ImageIndexOfMedia(CurrentPerson->PrimaryPictureIndex()));
    if (TMainForm* main = MainForm())
        main->UpdateCaptionAndCount();
    RefreshMenus();
}

void TNavigator::ShowPersonWithPicture(TPerson* person, int n)
{
    // The person comes first and the picture second, so that picture n is the one that remains on
    // display. A null person just empties the view.
    ShowPerson(person);
    if (person)
        ShowPicture(person, n);
}

// Searches a folder for the pictures of the data in up to two passes. The first runs with copying
// off and counts what was found and what could be copied; the second runs with copying on, and
// only after the user agrees. No folder chosen or nothing found ends the command before the data
// is marked as modified.
void TNavigator::Bildersuchen1Click()
{
    if (TMainForm* main = MainForm())
        main->CloseStartScreens();
    if (!AllData)
        return;
    QString folder = ChooseFolder(TranslateKey(QStringLiteral("SelectNewPicFolder")));
    if (folder.isEmpty())
        return;
    // Gives the folder one form for the search: "D:/Bilder" becomes "D:/Bilder/", while "D:/"
    // stays as it is.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // One search run with its own progress display. The number found is returned, and copyable is
    // reset and filled as a second result. The busy state ends with the lambda, so the messages
    // between the passes appear outside it.
    const auto pass = [&folder](bool copy, const QString& caption, int& copyable) {
        int found = 0;
        copyable = 0;
        const BusyScope busy;
        Ui().ProgressBegin(TranslateKey(caption));
        AllData->RelinkAllMedia(folder, copy, found, copyable);
        Ui().ProgressEnd();
        return found;
    };
    int copyable = 0;
    const int found = pass(false, QStringLiteral("SearchPics"), copyable);
    if (found < 1) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoPicsFound")), QStringLiteral("NoPicsFound"));
        return;
    }
    SetDataModified(true);
    ShowInfoMessage(TranslateKeyCount(QStringLiteral("XPicsFound"), found), QStringLiteral("XPicsFound"));
    // Portraits and cached boxes may stem from the state before the relinking, so both stores are
    // emptied before the person and the main picture are shown again.
    m_portraits.clear();
    ClearNaviCache();
    ShowPerson(CurrentPerson);
    ShowMainPicture(CurrentPerson);
    // The count is tested first, so with nothing to copy the question is not asked at all.
    if (copyable > 0 && ShowMessageBox(TranslateKeyCount(QStringLiteral("XPicsCanBeCopied"), copyable), MB_YESNO,
                                       QStringLiteral("XPicsCanBeCopied")) == IDYES) {
        pass(true, QStringLiteral("CopyPics"), copyable);
        SetDataModified(true);
    }
    RefreshMenus();
}

void TNavigator::OpenBildPopup(const QPoint& globalPos)
{
    // Enabled under the same condition as BildClick needs: a centre person and at least one of the
    // two editor functions.
    Item(m_bildPopup, "Personaufrufen")->setEnabled(m_slots[1] && (OtherCommandWindows().OpenEditorAtRecord ||
                                                                  MainCommandDialogs().OpenPersonEditor));
    m_bildPopup->popup(globalPos);
}

// ---- start person and colour coding ---------------------------------------------------------

void TNavigator::AddContextPersonToWatchlist()
{
    AddToWatchlist(m_contextPerson);  // reports in the status bar
}

void TNavigator::DeleteContextPersonClick()
{
    TPerson* person = m_contextPerson;
    if (!person)
        return;
    // Taken while the displayed persons still exist, so it must stay ahead of the deletion. An
    // empty centre leaves nothing to snapshot.
    if (m_slots[1])
        SnapshotNaviBoxes();
    // Hands over the persons on display, the four slots and the first child, or null where there
    // is no child.
    DeleteContextPerson(person, {m_slots[0], m_slots[1], m_slots[2], m_slots[3]},
                        m_childSlots.isEmpty() ? nullptr : m_childSlots.first());
    // Cleared whatever the outcome, so that no later popup command works with a person who may be
    // gone.
    m_contextPerson = nullptr;
}

void TNavigator::StartPersonClick()
{
    TPerson* person = m_contextPerson;
    if (!person)
        return;
    // Setting the same fixed start person again changes nothing.
    SetDataModified(!(StartPersonKind == 2 && StartPerson == person));
    // Set only after the comparison above, which would otherwise find every person already chosen.
    StartPersonKind = 2;
    StartPerson = person;
    RefreshMenus();
}

void TNavigator::GoToStartPersonClick()
{
    // The popup hides its item in this case, but the main window's commands come here without that
    // check.
    if (StartPersonKind != 2 || !StartPerson)
        return;
    CurrentPerson = StartPerson;
    ShowPerson(StartPerson);
    RefreshMenus();
}

void TNavigator::SetNewColorCodingClick()
{
    if (!CurrentPerson)
        return;
    // Compared with the old root before the recolouring. The coding starts from the current
    // person, not from the one the popup was opened on.
    SetDataModified(ColorRootPerson != CurrentPerson);
    ColorLinesFromPerson(CurrentPerson);
    // Cached names are dropped before the layout runs, so that the boxes are built again with the
    // new line colours.
    ForgetAllNaviNames();
    Relayout();
    RefreshMenus();
}

void TNavigator::RemoveAllColorCodingClick()
{
    // Without a root person there was no coding to lose, so the data does not count as changed.
    SetDataModified(ColorRootPerson != nullptr);
    ClearLineColors();
    ForgetAllNaviNames();
    Relayout();
    RefreshMenus();
}

void TNavigator::GotoColorCodingPersonClick()
{
    if (!ColorRootPerson)
        return;
    CurrentPerson = ColorRootPerson;
    ShowPerson(ColorRootPerson);
    RefreshMenus();
}

void TNavigator::ColorizeClick()
{
    // Opens the menu 3 pixels under the button: a button 24 pixels high puts it at y = 27 in the
    // button's own coordinates, which are then mapped to the screen.
    m_colorPopup->popup(m_colorize->mapToGlobal(QPoint(0, m_colorize->height() + 3)));
}

// ---- printing ----------------------------------------------------------------------------

QImage TNavigator::PanelPicture()
{
    // The persons and their lines: the buttons, lists and the slider around
    // them are of no use on paper.
    QList<QWidget*> hidden;
    // Only widgets that are not already hidden are taken and remembered. Restoring works from that
    // list, so a control that was hidden before the picture stays hidden afterwards.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->isHidden()
            && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QSlider*>(w))) {
            w->hide();
            hidden << w;
        }
    // The text's scroll bar is switched off for the picture too; the old policy is saved because
    // it must be put back exactly.
    const Qt::ScrollBarPolicy scrolling = m_info->verticalScrollBarPolicy();
    m_info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has to lie between the hiding above and the restoring below, since grab() paints the panel
    // in its present state.
    const QImage picture = grab().toImage();
    m_info->setVerticalScrollBarPolicy(scrolling);
    for (QWidget* w : hidden)
        w->show();
    return picture;
}

void TNavigator::PrintNavigator()
{
    // The probe has to finish before a printer can be checked or chosen; if either step fails, the
    // command ends without a message of its own.
    if (!WaitForPrinterProbe() || !TPrinterSelectForm::EnsurePrinter())
        return;
    // An installed preview takes precedence: it receives the picture and nothing is printed
    // directly from here.
    if (const auto& preview = NavigatorDialogs().PreviewPicture) {
        const BusyScope busy;
        preview(PanelPicture());
        return;
    }
    const auto& print = NavigatorDialogs().PrintPages;
    if (!print)
        return;
    const BusyScope busy;
    TPagePrinter pages;
    bool ok = false;
    try {
        // If the picture cannot be placed on the page, && keeps the print function from being
        // called. A false result and an EPagePrinter exception both end in the single message
        // below.
        ok = RecordPictureOnPage(pages, PanelPicture()) && print(pages);
    } catch (const EPagePrinter&) {
        ok = false;
    }
    if (!ok)
        ShowInfoMessage(TranslateKey(QStringLiteral("ErrorPrintingNavigator")), QStringLiteral("ErrorPrintingNavigator"));
}

// ---- the main window's navigator commands ------------------------------------------------------

void InstallNavigatorCommands(QHash<QString, std::function<void()>>& commands)
{
    // The built-in dialogs only fill gaps: a function that was installed earlier is kept.
    TNavigatorDialogs& d = NavigatorDialogs();
    if (!d.ChooseColor)
        d.ChooseColor = ChooseColorBuiltIn;
    if (!d.PrintPages)
        d.PrintPages = PrintPagesBuiltIn;
    // Turns a member function into a command. The navigator is fetched at each call instead of
    // being captured, so the table can be filled before one exists, and a null result makes the
    // command do nothing.
    const auto command = [](void (TNavigator::*run)()) -> std::function<void()> {
        return [run] {
            if (TNavigator* n = InstallNavigator())
                (n->*run)();
        };
    };
    // The keys are the names of the actions, so the same method may stand under several.
    // QHash::insert replaces an existing entry with the same key.
    commands.insert(QStringLiteral("nurRufnamenanzeigen1"), command(&TNavigator::ToggleCallNamesOnly));
    commands.insert(QStringLiteral("Vornamenzuerstanzeigen1"), command(&TNavigator::ToggleGivenNamesFirst));
    commands.insert(QStringLiteral("miNaviYearOnly"), command(&TNavigator::ToggleYearOnly));
    commands.insert(QStringLiteral("ShowMiniPics2"), command(&TNavigator::ToggleMiniPics));
    commands.insert(QStringLiteral("NavigatorfarbeFestlegen1"), command(&TNavigator::ChooseNavigatorColor));
    commands.insert(QStringLiteral("Navigatordrucken1"), command(&TNavigator::PrintNavigator));
    commands.insert(QStringLiteral("TBStartperson"), command(&TNavigator::GoToStartPersonClick));
    commands.insert(QStringLiteral("zurStartpersongehen1"), command(&TNavigator::GoToStartPersonClick));
    commands.insert(QStringLiteral("RemoveAllColorCoding2"), command(&TNavigator::RemoveAllColorCodingClick));
    commands.insert(QStringLiteral("GotoColorCodingPerson2"), command(&TNavigator::GotoColorCodingPersonClick));
    for (const char* name : {"PersonentextinKurzform1", "PersonentextinKurzform"})
        commands.insert(QString::fromLatin1(name), command(&TNavigator::PersonentextinKurzformClick));
    commands.insert(QStringLiteral("Personentextkopieren"), command(&TNavigator::PersonentextkopierenClick));
    for (const char* name : {"Bildausblenden1", "Bildausblenden"})
        commands.insert(QString::fromLatin1(name), command(&TNavigator::BildausblendenClick));
    // Not to be confused with Personaufrufen1 below: this one opens the person at the centre, the
    // other the edit command of the person popup.
    commands.insert(QStringLiteral("Personaufrufen"), command(&TNavigator::BildClick));
    commands.insert(QStringLiteral("Bildersuchen1"), command(&TNavigator::Bildersuchen1Click));
    // The popup items are actions of the main window too: registered here
    // so that its menu states leave them on.
    commands.insert(QStringLiteral("Personaufrufen1"), [] {
        // Written out because command() takes only methods without arguments, and EditClick needs
        // one.
        if (TNavigator* n = InstallNavigator())
            n->EditClick(true);
    });
    // This and the next two commands use the context person from the last opened person popup, not
    // the current person.
    commands.insert(QStringLiteral("alsStartpersonfestlegen"), command(&TNavigator::StartPersonClick));
    commands.insert(QStringLiteral("ZurMerklisteHinzufuegen"), command(&TNavigator::AddContextPersonToWatchlist));
    commands.insert(QStringLiteral("LoeschePerson"), command(&TNavigator::DeleteContextPersonClick));
    commands.insert(QStringLiteral("Navigatordrucken"), command(&TNavigator::PrintNavigator));
    commands.insert(QStringLiteral("NavigatorfarbeFestlegen"), command(&TNavigator::ChooseNavigatorColor));
    commands.insert(QStringLiteral("zurStartpersongehen"), command(&TNavigator::GoToStartPersonClick));
    commands.insert(QStringLiteral("nurRufnamenanzeigen"), command(&TNavigator::ToggleCallNamesOnly));
    commands.insert(QStringLiteral("Vornamenzuerstanzeigen"), command(&TNavigator::ToggleGivenNamesFirst));
    commands.insert(QStringLiteral("miNaviYearOnly2"), command(&TNavigator::ToggleYearOnly));
    commands.insert(QStringLiteral("ShowMiniPics"), command(&TNavigator::ToggleMiniPics));
    for (const char* name : {"SetNewColorCoding", "SetNewColorCoding2"})
        commands.insert(QString::fromLatin1(name), command(&TNavigator::SetNewColorCodingClick));
    commands.insert(QStringLiteral("RemoveAllColorCoding"), command(&TNavigator::RemoveAllColorCodingClick));
    commands.insert(QStringLiteral("GotoColorCodingPerson"), command(&TNavigator::GotoColorCodingPersonClick));
}

}  // namespace wzk
