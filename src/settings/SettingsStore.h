#pragma once
// Inner parts of the option store that tests and the benchmark reach: the
// screen figures some defaults depend on, the keyring, and the one-time
// report of a settings file that cannot be written.

#include <QString>

#include <optional>

namespace wzk {

// Screen figures in pixels, as the defaults and clamps of the window and
// navigator options use them.
struct TSettingsScreen {
    int screenWidth = 1920;     // primary screen
    int screenHeight = 1080;
    int workAreaHeight = 1040;  // primary screen without panels
    int desktopWidth = 1920;    // all screens together
    int desktopHeight = 1080;
    double dpi = 96;
};
TSettingsScreen CurrentSettingsScreen();
// Tests fix the figures; nullopt returns to the real screen.
void SetSettingsScreen(const std::optional<TSettingsScreen>& screen);

// "Settings.ini" is read beside the program; tests name another file
// (nullopt returns to the shipped one).
void SetProgramSettingsPath(const std::optional<QString>& path);

// The margin default: "2", the locale's decimal separator, "54".
QString DefaultMarginText();

// The savers report a settings file that cannot be written once per run;
// this starts counting again (tests).
void ResetSettingsFailureReport();

// Where secrets are kept.  The default uses the desktop's keyring; without
// one, Write and Read fail and the value stays in memory for the session.
class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    virtual std::optional<QString> Read(const QString& name) = 0;  // nullopt: unavailable
    virtual bool Write(const QString& name, const QString& value) = 0;
    virtual bool Remove(const QString& name) = 0;
};
ISecretStore& SecretStore();
void SetSecretStore(ISecretStore* store);  // null restores the keyring
// Forgets the secrets held for this session (tests).
void ForgetSessionSecrets();

}  // namespace wzk
