/*
 * Runs the main tool bar's own commands: its context menu, the icon size and text options, the
 * customizing dialog, the Internet button and the update notice. Commands are registered by name
 * in the main window's hook table, and both the popup items and the View menu's twins reach the
 * same code through it. Bars and actions are found by object name at the time of use, and a
 * missing one is skipped. The commands have to be registered before the tool bar is set up,
 * because the setup does nothing without them.
 */
#include "ui/main/MainToolBarCommands.h"

#include "ui/main/MainForm.h"
#include "ui/main/TBAnpassenForm.h"
#include "ui/main/UpdateForm.h"
#include "core/ProgramUpdate.h"
#include "platform/Desktop.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "settings/Optionen.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>

namespace wzk {

namespace {

QToolBar* MainToolBar(TMainForm* main)
{
    return main ? main->findChild<QToolBar*>(QStringLiteral("MainToolBar")) : nullptr;
}

// The search goes through all descendants, so it finds the items inside the popup menu as well as
// actions made directly under the window.
QAction* FindAction(TMainForm* main, const char* name)
{
    return main ? main->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
}

void RunCustomizingDialog(TMainForm* main)
{
    TTBAnpassenForm form(MainToolBar(main), main);
    form.exec();
}

// Both items of a pair (popup and View menu) show the option; the look and
// the stored tool bar settings follow at once.
void SetToolbarOption(TMainForm* main, bool TOptions::*option, bool on)
{
    Options().*option = on;
    // The member pointer tells which pair is meant: BigIcons gives BigIconsItem and BigIconsItem2,
    // the other option the IconText pair.
    const bool big = option == &TOptions::BigIcons;
    const char* const names[2] = {big ? "BigIconsItem" : "IconTextItem", big ? "BigIconsItem2" : "IconTextItem2"};
    for (const char* name : names) {
        // setChecked does not emit triggered, so updating the twin item does not run the command a
        // second time.
        if (QAction* a = FindAction(main, name))
            a->setChecked(on);
    }
    // The option must be set by now, because the look is read from Options() and not passed in.
    ApplyToolbarLook(main);
    SaveToolbarSettings();
}

void BuildToolBarPopup(TMainForm* main)
{
    QToolBar* bar = MainToolBar(main);
    // The popup's object name marks the work as done, so a second call adds no second menu and no
    // second connections.
    if (!bar || main->findChild<QMenu*>(QStringLiteral("ToolBarPopup")))
        return;
    auto* popup = new QMenu(main);
    popup->setObjectName(QStringLiteral("ToolBarPopup"));
    auto item = [popup](const char* name, const QString& text, bool checkable) {
        QAction* a = popup->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        return a;
    };
    QAction* big = item("BigIconsItem", QStringLiteral("Große Symbole"), true);
    QAction* text = item("IconTextItem", QStringLiteral("Symboltexte"), true);
    popup->addSeparator();
    QAction* customise = item("AnpassenItem", QStringLiteral("Anpassen..."), false);
    QAction* internet = item("ShowInternetSymbol", QStringLiteral("Internet-Symbol zeigen"), true);
    // The items run as commands, so the menu states treat them like the
    // View menu's pair.
    for (QAction* a : {big, text, customise, internet}) {
        const QString name = a->objectName();
        QObject::connect(a, &QAction::triggered, main, [main, name] {
            main->CloseStartScreens();
            // value() returns an empty function for an unknown name, which is skipped, and a copy
            // otherwise, so the table may change while the command runs.
            if (const auto command = MainFormHooks().Commands.value(name))
                command();
        });
    }
    // The checks are renewed at each opening because the options and the button can change
    // elsewhere. The Internet item mirrors the visibility of its button, not an option.
    QObject::connect(popup, &QMenu::aboutToShow, main, [main, big, text, internet] {
        big->setChecked(Options().BigIcons);
        text->setChecked(Options().IconText);
        const QAction* tb = FindAction(main, "TBInternet");
        internet->setChecked(tb && tb->isVisible());
    });
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the tool bar's coordinates, while popup() expects screen
    // coordinates.
    QObject::connect(bar, &QToolBar::customContextMenuRequested, popup,
                     [bar, popup](const QPoint& pos) { popup->popup(bar->mapToGlobal(pos)); });
    // Runs after the items are made, so that their German texts are covered by the translation
    // too.
    TranslateForm(main);
}

}  // namespace

void ApplyToolbarLook(TMainForm* main)
{
    QToolBar* bar = MainToolBar(main);
    if (!bar)
        return;
    const int size = Options().BigIcons ? 32 : 16;
    bar->setIconSize(QSize(size, size));
    bar->setToolButtonStyle(Options().IconText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    for (const char* name : {"BigIconsItem2", "BigIconsItem"})
        if (QAction* a = FindAction(main, name))
            a->setChecked(Options().BigIcons);
    for (const char* name : {"IconTextItem2", "IconTextItem"})
        if (QAction* a = FindAction(main, name))
            a->setChecked(Options().IconText);
}

void ShowInternetSymbolClick(TMainForm* main)
{
    QAction* tb = FindAction(main, "TBInternet");
    if (!tb)
        return;
    tb->setVisible(!tb->isVisible());
    // The dialog object is made but not shown; it only serves to carry the changed visibility
    // through RefreshAndApply.
    TTBAnpassenForm form(MainToolBar(main), main);
    form.RefreshAndApply();
}

void ShowUpdateNotice()
{
    QAction* notice = FindAction(MainForm(), "TBUpdateNotice");
    if (!notice)
        return;
    // A version of blanks alone counts as none and hides the notice.
    const QString next = Options().NV.trimmed();
    if (next.isEmpty()) {
        notice->setVisible(false);
        return;
    }
    notice->setToolTip(TranslateKeyText(QStringLiteral("NewVersion"), next));
    notice->setVisible(true);
}

void UpdateNoticeClick()
{
    // Only an https page of the product's own site opens; anything else
    // becomes the home page, and that is what is kept.
    Options().NL = SafeDownloadPage(Options().NL, ConfiguredLanguageId() == 1031);
    // The busy state lasts to the end of the function and so covers the opening of the page.
    const BusyScope busy;
    OpenUrlOrFile(Options().NL);
}

void AutomaticUpdateCheck()
{
    const TOptions& o = Options();
    // With the option on, either reason is enough: the check is due, or a newer version is already
    // known.
    if (!o.AutoCheckUpdates || !(IsUpdateCheckDue() || IsNextVersionNewer()))
        return;
    if (CheckForUpdate())
        SearchUpdate(false);
}

void InstallToolBarCommands(TMainForm* main)
{
    auto& commands = MainFormHooks().Commands;
    for (const char* name : {"AnpassenItem", "AnpassenItem2"})
        commands.insert(QString::fromLatin1(name), [] { RunCustomizingDialog(MainForm()); });
    // The clicked item has checked itself; the option takes its new state.
    for (const char* name : {"BigIconsItem", "BigIconsItem2", "IconTextItem", "IconTextItem2"}) {
        // The first letter separates the pairs: BigIconsItem2 gives true, IconTextItem false. The
        // lambda may keep the name pointer because string literals live as long as the program.
        const bool big = name[0] == 'B';
        commands.insert(QString::fromLatin1(name), [name, big] {
            const QAction* a = FindAction(MainForm(), name);
            SetToolbarOption(MainForm(), big ? &TOptions::BigIcons : &TOptions::IconText, a && a->isChecked());
        });
    }
    commands.insert(QStringLiteral("ShowInternetSymbol"), [] { ShowInternetSymbolClick(MainForm()); });
    commands.insert(QStringLiteral("TBUpdateNotice"), UpdateNoticeClick);
    UpdateNoticeChanged = ShowUpdateNotice;
    // Must follow the inserts above, since SetUpToolBar returns at once while BigIconsItem is not
    // registered.
    SetUpToolBar(main);
}

void SetUpToolBar(TMainForm* main)
{
    if (!main || !MainFormHooks().Commands.contains(QStringLiteral("BigIconsItem")))
        return;
    // Asked before the popup is built, as the answer would be false afterwards. Once the popup
    // exists, a call only refreshes the update notice and leaves the button visibility alone.
    const bool first = !main->findChild<QMenu*>(QStringLiteral("ToolBarPopup"));
    BuildToolBarPopup(main);
    if (first) {
        // The stored choice, made to fit this tool bar.
        QToolBar* bar = MainToolBar(main);
        ApplyToolBarVisibility(bar, FitToolBarVisibility(Options().TBButtonVisibility6, int(PlainToolButtons(bar).size())));
        ApplyToolbarLook(main);
    }
    ShowUpdateNotice();
}

}  // namespace wzk
