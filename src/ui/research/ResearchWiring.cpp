/*
 * Connects the research dialogs to the main window by storing lambdas in shared hook tables, so
 * the menus and other modules reach a dialog through a function object. InstallResearchWindows
 * fills the tables and ends with the online search hooks; the menus are built later, when the
 * LoadPlugins hook or the "Statistik" command runs. Menu entries carry only an index or an object
 * name and look up their plug-in or command when triggered. A chosen statistic can leave a person
 * selection behind, whose first person is then opened in the editor.
 */
#include "ui/research/ResearchWiring.h"

#include "core/CoreMessages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "research/Plugins.h"
#include "search/Statistics.h"
#include "services/Language.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "base/Clock.h"
#include "fileio/OpenDispatcher.h"
#include "fileio/RecoveryCopy.h"
#include "settings/Optionen.h"
#include "research/InternetSearch.h"
#include "ui/editor/EingabeForm.h"
#include "ui/research/AutoTasksForm.h"
#include "ui/research/GedbasForm.h"
#include "ui/research/InternetSearchForm.h"
#include "ui/research/StatistikForm.h"
#include "ui/research/TasksForm.h"
#include "ui/widgets/FormSupport.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <QMenu>

namespace wzk {

namespace {

// Statistic captions before the language file's texts replace them.
const char* const kStatisticCaptions[] = {
    "", "&Geschlechter", "Geburts&namen", "&Vornamen", "&Orte", "&Berufe", "&Konfessionen", "&Lebend",
    "&Anzahl Kinder", "Alter (Lebende)", "Alter (Verstorbene)", "Alter bei Heirat (weiblich)",
    "Alter bei Heirat (männlich)", "Alter bei erstem Kind (weiblich)", "Alter bei erstem Kind (männlich)",
    "Todesursachen"};

// RunStatisticCommand returns once its dialog has closed. A click on a word there fills
// PersonSelection, and the first person of it becomes the current one; without a selection nothing
// further happens.
void StatisticMenuCommand(int number)
{
    if (!FirstPerson(PersonListAnchor)) {
        ShowNoFamilyAvailable();
        return;
    }
    TMainForm* main = MainForm();
    if (main)
        main->CloseStartScreens();
    RunStatisticCommand(number);
    if (!PersonSelection)
        return;
    // Kept in case CurrentPerson is null after the editor call: the earlier person then becomes
    // current again.
    TPerson* remembered = CurrentPerson;
    CurrentPerson = PersonSelection->Person;
    if (MainCommandDialogs().OpenPersonEditor)
        MainCommandDialogs().OpenPersonEditor(CurrentPerson, false);
    if (!CurrentPerson)
        CurrentPerson = remembered;
    // Cleared only now, because the first node was still needed above to find the person.
    ClearPersonSelection();
    if (main && number != 1)
        main->UpdateCaptionAndCount();
    if (MainFormHooks().ShowPerson && CurrentPerson)
        MainFormHooks().ShowPerson(CurrentPerson);
}

// One list for the whole run, created at first use. Menu lambdas keep an index into it rather than
// a reference to an element, since LoadPluginMenu assigns new contents.
QList<TPluginDescriptor>& LoadedPlugins()
{
    static QList<TPluginDescriptor> plugins;
    return plugins;
}

}  // namespace

// Does nothing when the command already has a menu, so both the LoadPlugins hook and the command
// itself may call it in either order.
void AttachStatisticsMenu()
{
    TMainForm* main = MainForm();
    QAction* command = main ? main->findChild<QAction*>(QStringLiteral("Statistik")) : nullptr;
    if (!command || command->menu())
        return;
    auto* menu = new QMenu(main);
    menu->setObjectName(QStringLiteral("StatistikMenu"));
    // The number is also the index into kStatisticCaptions, whose entry 0 is an empty filler:
    // number 2 gets "Geburts&namen", number 15 the causes of death.
    for (int number : StatisticMenuOrder()) {
        QAction* a = menu->addAction(QString::fromUtf8(kStatisticCaptions[number]));
        // The object name equals the key under which InstallResearchWindows registers the command;
        // the trigger below finds it by that name.
        a->setObjectName(QString::fromUtf16(StatisticKind(number)->item));
        QObject::connect(a, &QAction::triggered, a, [a] {
            if (const auto command = MainFormHooks().Commands.value(a->objectName()))
                command();
        });
    }
    command->setMenu(menu);
    // The menu comes after the main window got its texts; later switches
    // reach it with the window's other children.
    TranslateFormPart(main, menu);
}

int LoadPluginMenu(QMenu* tools)
{
    if (!tools)
        return 0;
    // Must come before the loop, as the entries refer to positions in this list.
    LoadedPlugins() = LoadPluginDescriptors(UiLangID());
    ToolFileSaved = [] {
        if (TMainForm* main = MainForm())
            main->UpdateCaption();
    };
    int added = 0;
    QList<QPair<QAction*, int>> needingData;
    for (int i = 0; i < LoadedPlugins().size(); ++i) {
        const TPluginDescriptor& d = LoadedPlugins()[i];
        // A skipped plug-in still uses up its index. If the second of three has no entry, the
        // actions are _Plugin0 and _Plugin2 and the result is 2.
        if (!d.HasEntry())
            continue;
        QAction* start = nullptr;
        auto run = [i] {
            if (TMainForm* main = MainForm())
                main->CloseStartScreens();
            // The programs a tool starts may take long or fail: the recovery
            // copy is brought up to date first, as its timer would.
            if (Options().AutoSpeichern)
                WriteRecoveryCopyNow();
            RunToolPlugin(LoadedPlugins()[i]);
        };
        // Without help text the plug-in is a single action, otherwise a submenu with start and
        // help. Either way start ends up as the launching action, so the lines below serve both
        // cases.
        if (d.help.isEmpty()) {
            start = tools->addAction(d.caption);
        } else {
            QMenu* sub = tools->addMenu(d.caption);
            start = sub->addAction(TranslateKey(QStringLiteral("Start")));
            QAction* help = sub->addAction(TranslateKey(QStringLiteral("Help")));
            QObject::connect(help, &QAction::triggered, help, [i] { ShowToolHelp(LoadedPlugins()[i]); });
        }
        // The name prefix and the stored index are what the aboutToShow handler uses to recognise
        // the entry and find its descriptor again.
        start->setObjectName(QStringLiteral("_Plugin%1").arg(i));
        start->setData(i);
        QObject::connect(start, &QAction::triggered, start, run);
        start->setEnabled(d.Enabled(FirstPerson(PersonListAnchor) != nullptr));
        ++added;
    }
    // The entries follow the data state each time the menu opens.
    QObject::connect(tools, &QMenu::aboutToShow, tools, [tools] {
        const bool data = FirstPerson(PersonListAnchor) != nullptr;
        // findChildren also descends into the submenus and so reaches their start actions. Help
        // actions have no such name and stay enabled even without data.
        for (QAction* a : tools->findChildren<QAction*>())
            if (a->objectName().startsWith(u"_Plugin"))
                a->setEnabled(LoadedPlugins().value(a->data().toInt()).Enabled(data));
    });
    return added;
}

void InstallResearchWindows()
{
    // The result is copied from the form's fields after ShowTasks has returned.
    OtherCommandWindows().TaskManager = [] {
        TTasksForm& form = TasksForm();
        form.ShowTasks();
        TManagerResult r;
        r.Print = form.PrintList;
        r.Person = form.SelectedPerson;
        r.Node = form.SelectedLine;
        return r;
    };
    OtherCommandWindows().AutoTasks = [] { AutoTasksForm().exec(); };
    // The fifteen statistics are commands of their own (the menu states
    // enable what has one).
    for (int number : StatisticMenuOrder())
        MainFormHooks().Commands.insert(QString::fromUtf16(StatisticKind(number)->item),
                                        [number] { StatisticMenuCommand(number); });
    // The command itself opens the submenu (a keyboard shortcut or a tool
    // button reaches it without the menu bar).
    MainFormHooks().Commands.insert(QStringLiteral("Statistik"), [] {
        // Builds the submenu if the LoadPlugins hook has not done so yet; the lookup below then
        // finds the menu.
        AttachStatisticsMenu();
        TMainForm* main = MainForm();
        QAction* command = main ? main->findChild<QAction*>(QStringLiteral("Statistik")) : nullptr;
        if (command && command->menu())
            command->menu()->exec(QCursor::pos());
    });
    MainFormHooks().LoadPlugins = [](QMenu* tools) {
        LoadPluginMenu(tools);
        AttachStatisticsMenu();
    };
    InstallOnlineSearchWindows();
}

void InstallOnlineSearchWindows()
{
    OtherCommandWindows().InternetSearch = [] { InternetSearchForm().exec(); };
    OtherCommandWindows().GedbasUpload = [] { GedbasForm().exec(); };
    TInternetSearchForm::DataLoadDate = Today();
    // The static local registers the observer a single time even if this function runs again; the
    // hooks are simply overwritten.
    static const int observer = AddPersonObserver({nullptr, [] { TInternetSearchForm::DataLoadDate = Today(); }});
    Q_UNUSED(observer);
    FileDispatchHooks.StartInternetSearch = [] { StartInternetSearch(); };
    PersonListHooks.StopInternetSearch = [] { StopInternetSearch(); };
    // The editor asked for consent; its button shows the stored counts once
    // the answer is in.
    TEingabeForm::QueryOnlineMatches = [](TPerson* person) {
        SearchPersonOnline(person, true, [] {
            // By the time the answer arrives the editor may be closed or show someone else. The
            // count is therefore taken from the person shown now, not from the one who was sent.
            TEingabeForm& editor = EingabeForm();
            if (editor.isVisible() && editor.State().CurrentPerson)
                editor.UpdateInternetIcon(editor.State().CurrentPerson->OnlineMatchCount());
        });
    };
    TInternetSearchHooks& h = InternetSearchHooks();
    h.SetButtonImage = [](const QString& image) {
        TMainForm* main = MainForm();
        QAction* tb = main ? main->findChild<QAction*>(QStringLiteral("TBInternet")) : nullptr;
        if (!tb)
            return;
        tb->setProperty("image", image);
        const bool found = image.endsWith(u"_found");
        // The style's standard icon is the fallback where the icon theme lacks the name.
        tb->setIcon(QIcon::fromTheme(found ? QStringLiteral("emblem-important") : QStringLiteral("web-browser"),
                                     main->style()->standardIcon(found ? QStyle::SP_MessageBoxInformation : QStyle::SP_DriveNetIcon)));
    };
    h.ShowAnimation = [](bool on) {
        TMainForm* main = MainForm();
        if (auto* animation = main ? main->findChild<QLabel*>(QStringLiteral("SearchAnimation")) : nullptr) {
            // The picture is set at the first showing and kept afterwards; later calls only switch
            // the visibility.
            if (on && animation->pixmap().isNull())
                animation->setPixmap(main->style()->standardIcon(QStyle::SP_BrowserReload).pixmap(16, 16));
            animation->setVisible(on);
        }
    };
    h.Ended = [] {
        // Asks for the existing window only, so that the end of a background search does not
        // create one.
        if (TInternetSearchForm* form = ExistingInternetSearchForm())
            form->SearchEnded();
    };
}

}  // namespace wzk
