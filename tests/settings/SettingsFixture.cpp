/*
 * Gives each settings test a known start and resets the shared state afterwards, with helpers to
 * write, read, load and save the settings file. The screen figures, the path of the program
 * settings, the secret store and Options() live outside the fixture, so TearDown has to reset what
 * SetUp replaced.
 */
#include "SettingsFixture.h"

#include "TestEnv.h"
#include "platform/SettingsFile.h"
#include "core/InterfaceLanguage.h"
#include "services/Language.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace wzk::test {

void SettingsTest::SetUp()
{
    // The path comes first because the file helpers work on m_path.
    m_path = GetSettingsIniPath(true);
    RemoveSettingsFile();
    SetSettingsScreen(Screen());
    // The program's own "Settings.ini", as shipped.
    SetProgramSettingsPath(QStringLiteral(WZK_SOURCE_DIR "/resources/Settings.ini"));
    SetSecretStore(&m_secrets);
    ForgetSessionSecrets();
    ResetSettingsFailureReport();
    Options() = TOptions();
}

void SettingsTest::TearDown()
{
    RemoveSettingsFile();
    SetSettingsScreen(std::nullopt);
    SetProgramSettingsPath(std::nullopt);
    // The store is a member of the fixture, so the pointer to it must be withdrawn before the
    // fixture is destroyed.
    SetSecretStore(nullptr);
    ForgetSessionSecrets();
    Options() = TOptions();
}

void SettingsTest::RemoveSettingsFile()
{
    QFile f(m_path);
    // A test may leave the file read-only, and Windows does not delete such a file. Results are
    // ignored, as the file may not exist.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.remove();
}

void SettingsTest::WriteSettingsFile(const QString& content)
{
    QFile f(m_path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QStringEncoder enc(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // The content must use bare \n, since an existing \r\n would become \r\r\n.
    QString text = content;
    f.write(enc.encode(text.replace(QLatin1Char('\n'), QLatin1String("\r\n"))));
}

QByteArray SettingsTest::SettingsFileBytes() const
{
    QFile f(m_path);
    // A file that cannot be opened and an empty one both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString SettingsTest::FileText() const { return SettingsFile().GetStrings().join(u'\n'); }

IniFile SettingsTest::SettingsFile() const { return IniFile(m_path, IniEncoding::Utf8OrAnsi); }

void SettingsTest::LoadEverything()
{
    ActivateInterfaceLanguage();
    LoadSettings();
    LoadChartSettings();
    for (const OptionDef& d : OptionTable()) {
        if (d.load != OptLoad::AtOnce)
            continue;
        // The member pointers have different types. Only bool, int and QString options are read
        // here; for other types the call is not compiled and the option is skipped.
        std::visit([](auto m) {
            if constexpr (std::is_same_v<decltype(m), bool TOptions::*> || std::is_same_v<decltype(m), int TOptions::*>
                          || std::is_same_v<decltype(m), QString TOptions::*>)
                ReadOptionNow(m);
        }, d.member);
    }
}

void SettingsTest::SaveEverything()
{
    SaveSessionSettings();
    SaveGeneralSettings();
    SavePrintSettings();
    SaveToolbarSettings();
    SaveHtmlSettings();
    SaveChartSettings();
    for (const OptionDef& d : OptionTable()) {
        // The savers are a set of bits, so one is tested with a mask, whereas the load kind above
        // is compared as a single value.
        if (!(d.savers & SvAtOnce))
            continue;
        std::visit([](auto m) {
            if constexpr (std::is_same_v<decltype(m), bool TOptions::*> || std::is_same_v<decltype(m), int TOptions::*>
                          || std::is_same_v<decltype(m), QString TOptions::*>)
                WriteOptionNow(m);
        }, d.member);
    }
}

}  // namespace wzk::test
