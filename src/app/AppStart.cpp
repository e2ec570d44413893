/*
 * Takes the program from its command line to a shown main window and reports exceptions that event
 * handlers let through. A run with a registration switch only registers file types. A normal run
 * sets up style and services first, then loads the settings, makes sure AllData exists, and only
 * then builds the windows, which rely on all of these. The application object passes each event
 * through notify, where a leftover exception ends in a message box.
 */
#include "app/AppStart.h"

#include "app/AppWiring.h"
#include "charts/ChartOptions.h"
#include "ui/main/MainForm.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/FactOrder.h"
#include "core/ReplaceTexts.h"
#include "fileio/ImportWiring.h"
#include "ui/files/ImportReportForm.h"
#include "ui/files/TinyTafelForm.h"
#include "platform/SettingsFile.h"
#include "search/WordSearch.h"
#include "services/Language.h"
#include "settings/AppServices.h"
#include "ui/widgets/MsgBoxForm.h"
#include "ui/widgets/ProgressForm.h"
#include "ui/widgets/ProtokollForm.h"
#include "ui/widgets/WidgetUi.h"
#include "settings/Optionen.h"
#include "settings/ProgramFileTypes.h"

#include <QApplication>
#include <QFileInfo>
#include <QProxyStyle>
#include <QStyle>

#include <QCoreApplication>
#include <QIcon>

namespace wzk {

namespace {

class TProgramHintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

bool TWurzelkorbApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowLeftOverException(std::current_exception());
    }
    // The event counts as not handled, and the message loop goes on with the next one.
    return false;
}

void ShowLeftOverException(std::exception_ptr error)
{
    QString text;
    // Rethrowing is the way to learn the type behind the pointer; an exception not derived from
    // std::exception leaves text empty.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    ShowMessageBox(text, MB_OK | MB_ICONERROR);
}

// The proxy gets the current style's name, not the object, because setStyle may delete the old
// style object.
void UseProgramHintTimes()
{
    // The style in use stays; only the hint's delay changes.
    QApplication::setStyle(new TProgramHintStyle(QApplication::style()->name()));
}

bool HasCommandLineSwitch(const QStringList& arguments, const QString& name)
{
    for (const QString& arg : arguments) {
        // The whole argument must match: "--GEDLINK" does, "-gedlink" or "/gedlink:1" does not.
        if (arg.compare(u'/' + name, Qt::CaseInsensitive) == 0 || arg.compare(QStringLiteral("--") + name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool HandleRegistrationSwitches(const QStringList& arguments)
{
    const bool gedcom = HasCommandLineSwitch(arguments, QStringLiteral("gedlink"));
    const bool native = HasCommandLineSwitch(arguments, QStringLiteral("wzklink"));
    if (!gedcom && !native)
        return false;
    InitLanguageTexts();
    // The hook is set by InstallMainWindowServices, so it is still empty when this runs before
    // InstallProgramServices; the direct calls below then do the work.
    if (MainFormHooks().RegisterFileAssociations) {
        MainFormHooks().RegisterFileAssociations(gedcom, native);
    } else {
        // Started only to register: nobody to ask, so no questions.
        if (gedcom)
            RegisterGedcomFileType(false);
        if (native)
            RegisterNativeFileType(false);
    }
    return true;
}

void InstallProgramServices()
{
    static bool installed = false;
    if (installed)
        return;
    // Set before the steps run, so a call made from within one of them returns at once.
    installed = true;
    InstallWidgetUserInterface();
    InstallImportSteps();
    InstallReaderServices();
    InstallImportReportWindow();
    InstallTinyTafelForm();
    InstallWordSearch();
    InstallFactOrder();
    InstallFilterTextHooks();
    InstallMainWindowServices();
}

TMainForm* StartProgram(const QStringList& arguments)
{
    ReadShowSplashSetting();
    UseProgramIconTheme();
    UseProgramHintTimes();
    InstallProgramServices();
    ResetTextSettings();
    LoadSettings();
    ChartOptions().Load();
    if (!AllData)
        AllData = new TAllData();

    auto* main = new TMainForm;
    // The window deletes itself when closed, so callers must not delete the returned pointer or
    // use it after that.
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->FreeDataOnShutdown = false;
    // The splash shows while the other windows are made.
    main->ShowSplashWhileStarting();
    // The windows made once for the run take their texts with every
    // language switch.
    ProtokollForm();
    ProgressForm();
    MsgBoxForm();
    ImportReportForm();
    TinyTafelForm();

    main->show();
    main->FormShow(arguments);
    return main;
}

}  // namespace wzk
