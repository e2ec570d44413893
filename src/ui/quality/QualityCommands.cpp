/*
 * Connects the data quality windows to the menu commands and to the hooks through which the main
 * window and the person editor reach them. InstallQualityCommands must run before those commands
 * and hooks can be used. The repair run and the list of broken links share one protocol window, so
 * each clears it before filling it.
 */
#include "ui/quality/QualityCommands.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/PersonList.h"
#include "quality/RepairRun.h"
#include "services/Language.h"
#include "settings/AppServices.h"
#include "ui/editor/EingabeForm.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "ui/quality/DatenangleicherForm.h"
#include "ui/quality/FamilySortForm.h"
#include "ui/quality/GeschlechterForm.h"
#include "ui/quality/PartnerstatusForm.h"
#include "ui/quality/PlausiForm.h"
#include "ui/widgets/ProtokollForm.h"

#include "services/UiService.h"

#include <QGuiApplication>

namespace wzk {

bool CheckPersonWhileTyping(TPerson* person) { return PlausiForm().CheckPersonWhileTyping(person); }

int RunRepairCommand()
{
    QStringList protocol;
    TRepairRun run(protocol);
    // Set before Run, which can then ask the user about sexes through this window.
    run.AskSexes = [](TSexQuestion& question, int current, int total) {
        return GeschlechterForm().AskSexes(question, current, total);
    };
    const int total = run.Run();
    const QString text = TranslateKeyCount(QStringLiteral("XProblemsFixed"), total);
    if (total < 1) {
        ShowInfoMessage(text);
    } else {
        TProtokollForm& form = ProtokollForm();
        form.Clear();
        for (const QString& line : protocol)
            form.AddLine(line);
        // The note below depends on the low ten bits of the language id, the primary language:
        // 0x0407 and 0x0807 both give 0x07, German, and get no note, while 0x0409 gives 0x09 and
        // gets one.
        form.SetTitle(text);
        // The repair run writes its lines in German in every language.
        if ((UiLangID() & 0x3FF) != 0x07)
            form.SetNote(TranslateKey(QStringLiteral("RepairProtocolLanguage")));
        form.exec();
        // The repaired data goes to a new file; the one opened stays as it was.
        if (AllData)
            AllData->WriteProtected = true;
    }
    // An open window still lists findings from before the repair. ShowFindingCount is needed as
    // well, because CheckAllData leaves the open window untouched when nothing is found.
    TPlausiForm& plausi = PlausiForm();
    if (plausi.isVisible()) {
        plausi.CheckAllData(true);
        plausi.ShowFindingCount();
    }
    if (MainFormHooks().ShowPerson && CurrentPerson)
        MainFormHooks().ShowPerson(CurrentPerson);
    if (TMainForm* main = MainForm()) {
        main->UpdateCaption();
        main->UpdateMenuStates();
    }
    return total;
}

void ShowDanglingLinks()
{
    TProtokollForm& form = ProtokollForm();
    {
        // Ends before exec, so the busy state does not last while the user reads the list.
        const BusyScope busy;
        form.Clear();
        form.SetSorted(true);
        QStringList lines;
        if (AllData)
            AllData->ReportBrokenLinks(&lines);
        for (const QString& line : std::as_const(lines))
            form.AddLine(line);
        form.SetTitle(TranslateKeyCount(QStringLiteral("XDanglingLinksFound"), lines.size()));
    }
    form.exec();
    // The window is shared; left sorted, it would mix up the order of the next repair protocol.
    form.SetSorted(false);
}

void InstallQualityCommands(QHash<QString, std::function<void()>>& commands)
{
    // With Ctrl and Alt the command lists the links that point nowhere,
    // with Ctrl alone it starts the repair run.
    commands.insert(QStringLiteral("BearbeitenFehlendeVerbindungen"), [] {
        // Both keys are tested first, since the test for Ctrl alone is also true with Ctrl and
        // Alt.
        const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
        if ((keys & Qt::ControlModifier) && (keys & Qt::AltModifier))
            ShowDanglingLinks();
        else if (keys & Qt::ControlModifier)
            RunRepairCommand();
        else
            PlausiForm().CheckAllData(true);
    });
    commands.insert(QStringLiteral("zumnchstenFehler1"), [] { PlausiForm().CheckAllData(false); });
    TOtherCommandWindows& w = OtherCommandWindows();
    w.FillPartnerStatus = [] { return PartnerstatusForm().FillLists(); };
    w.ShowPartnerStatus = [] {
        PartnerstatusForm().exec();
        // Shows the current person anew, because the window may have rewritten that person's
        // family records.
        if (MainFormHooks().ShowPerson && CurrentPerson)
            MainFormHooks().ShowPerson(CurrentPerson);
    };
    // The correction runs only after the dialog was accepted; false tells the caller that nothing
    // was done.
    w.DataCorrection = [] {
        TDatenangleicherForm& form = DatenangleicherForm();
        if (form.exec() != QDialog::Accepted)
            return false;
        form.RunCorrection();
        return true;
    };
    MainCommandDialogs().AskSortOptions = [] { return FamilySortForm().exec() == QDialog::Accepted; };
    TEingabeForm::CheckPersonWhileTyping = CheckPersonWhileTyping;
}

}  // namespace wzk
