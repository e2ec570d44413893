// Loads and saves the settings file with every option set to a value of its
// own, as the program does at start and at shutdown.  Runs in a temporary
// home folder so the user's own settings are never touched.

#include "BenchSupport.h"

#include "settings/OptionTable.h"
#include "settings/Optionen.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace wzk;

namespace {

// The program keeps its secrets elsewhere; the benchmark keeps them in memory.
class NoKeyring final : public ISecretStore {
public:
    // The result holds a value, an empty text, and is not nullopt. Write and Remove report success
    // without keeping anything, so a text written here cannot be read back.
    std::optional<QString> Read(const QString&) override { return QString(); }
    bool Write(const QString&, const QString&) override { return true; }
    bool Remove(const QString&) override { return true; }
};

// Starts from the defaults, so the values do not depend on earlier changes, and then moves each
// option by a rule for its type.
void SetEveryOption(const QString& folder)
{
    ResetOptionsToDefaults();
    TOptions& o = Options();
    int n = 0;
    for (const OptionDef& d : OptionTable()) {
        ++n;
        // The member pointer's type selects the branch at compile time; a type without a branch
        // would be left at its default. Whole numbers grow by 1 to 3, never by 0: the fourth
        // option gets 1 + 4 % 3 = 2 more. Texts carry their key, their number and characters
        // outside ASCII.
        std::visit([&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, int TOptions::*>)
                o.*m += 1 + n % 3;
            else if constexpr (std::is_same_v<M, bool TOptions::*>)
                o.*m = !(o.*m);
            else if constexpr (std::is_same_v<M, double TOptions::*>)
                o.*m += 0.5;
            else if constexpr (std::is_same_v<M, QString TOptions::*>)
                o.*m = QStringLiteral("%1 value ä€ %2").arg(d.key).arg(n);
        }, d.member);
    }
    // These must come after the loop, which would otherwise overwrite them. The margins and the
    // font size are texts that hold numbers, so the loop's made-up text is replaced by a number
    // here.
    o.NavigatorGenerations = 7;
    o.PositionStatus = 1;
    o.MarginLeft = o.MarginRight = o.MarginTop = o.MarginBottom = QStringLiteral("1.5");
    o.PrintFontSize = QStringLiteral("11");
    o.Familien = o.Suchbegriffe = o.Ausgaben = folder;
}

void SaveAll()
{
    SaveSessionSettings();
    SaveGeneralSettings();
    SavePrintSettings();
    SaveToolbarSettings();
    SaveHtmlSettings();
    SaveChartSettings();
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // The variables are set before the application object and the first save, so that paths
    // derived from them lead into the temporary folder.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    NoKeyring keyring;
    // Only the address is passed on, so the object has to outlive the loads and saves below; as a
    // local of main it does.
    SetSecretStore(&keyring);

    SetEveryOption(home.filePath(QStringLiteral("families")));
    // This first save, outside the measured time, writes the files that the load rounds read.
    SaveAll();
    std::printf("options in the table: %lld\n", static_cast<long long>(OptionTable().size()));

    constexpr int kRounds = 200;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRounds; ++i) {
        LoadSettings();
        LoadChartSettings();
    }
    // Nanoseconds divided by 1e6 are milliseconds, then shared among the rounds: 1,000,000,000 ns
    // over 200 rounds gives 5 ms per load.
    const double loadMs = timer.nsecsElapsed() / 1e6 / kRounds;
    timer.restart();
    for (int i = 0; i < kRounds; ++i)
        SaveAll();
    const double saveMs = timer.nsecsElapsed() / 1e6 / kRounds;

    std::printf("load (all options):                       %8.3f ms per load\n", loadMs);
    std::printf("save (all six savers, six file writes):   %8.3f ms per save\n", saveMs);
    std::printf("peak memory:                              %8.1f MiB\n", bench::PeakMemoryMiB());
    return 0;
}
