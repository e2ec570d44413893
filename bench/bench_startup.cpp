// Start-up to a usable main window with a large family file on the command
// line: the whole start sequence (options, services, windows, language,
// reading the file, menu states) until the main window accepts commands.
// Runs offscreen in a home of its own; --persons N (default 200000),
// --native for the same family as a native file.

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "app/AppStart.h"
#include "ui/main/MainForm.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/PersonList.h"
#include "core/RecordHelpers.h"
#include "fileio/GedcomReader.h"
#include "fileio/ImportWiring.h"
#include "fileio/NativeWriter.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/UiService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace wzk;

int main(int argc, char** argv)
{
    // Never the user's own settings: a home in a temporary folder.
    QTemporaryDir home;
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(var, QDir(home.path()).filePath(QString::fromLatin1(var)).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wurzelkorb"));

    bench::TGedcomGeneratorOptions options;
    bool native = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--persons" && i + 1 < args.size())
            options.Persons = args[++i].toInt();
        else if (args[i] == u"--native")
            native = true;
    }
    const QString path = QDir(home.path()).filePath(QStringLiteral("family.ged"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || !bench::TGedcomGenerator(options).Write(out))
            return 1;
    }
    QString file = path;
    if (native) {
        // The same family as a native file, made before the clock starts.
        InstallImportSteps();
        AllData = new TAllData();
        file = QDir(home.path()).filePath(QStringLiteral("family.wzk"));
        if (!ImportGedcomFile(path, gimOpenByName, true) || !SaveWzkFile(file, false, false))
            return 1;
        ClearAllData();
        CurrentFileName.clear();
    }
    // The import report would wait for the user.
    WriteIniString(QStringLiteral("Allgemein"), QStringLiteral("ShowGedcomReport"), QStringLiteral("0"));

    // Nobody is there to answer: every box takes its default and is listed.
    struct LoggingUi : SilentUserInterface {
        int ShowMessage(const UiMessage& msg, bool* dontShowAgain) override
        {
            std::printf("  message: %s\n", qPrintable(msg.key));
            return SilentUserInterface::ShowMessage(msg, dontShowAgain);
        }
    };
    static LoggingUi ui;
    InstallProgramServices();
    SetUserInterface(&ui);

    QElapsedTimer timer;
    timer.start();
    TMainForm* main = StartProgram({file});
    QCoreApplication::processEvents();
    const qint64 ms = timer.elapsed();
    std::printf("start-up to a usable main window with %d persons (%s): %lld ms\n", CountAllPersons(),
                native ? "native file" : "GEDCOM", ms);
    std::printf("  status: %s, title: %s\n", qPrintable(main->StatusPanel(0)->text()), qPrintable(main->windowTitle()));
    std::printf("  peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    std::fflush(stdout);
    bench::ExitRemoving(home);
}
