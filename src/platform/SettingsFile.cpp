/*
 * Finds the settings file, in the per-user data folder or beside the program, and reads or writes
 * single values in it. Each accessor resolves its path anew and loads the file into a local
 * IniFile, so no contents are kept between calls. Writes ask for the path with forWriting set,
 * which may move an old file, then go through OpenForWrite and end with UpdateFile. The only
 * shared state is the splash flag, an atomic filled by the last read of its setting.
 */
#include "platform/SettingsFile.h"

#include "base/Product.h"
#include "base/IniFile.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

namespace wzk {

namespace {

// False until ReadShowSplashSetting has run, although the setting itself defaults to true; writing
// the setting leaves the flag as it is.
std::atomic<bool> g_showSplash{false};

// The settings file is UTF-16 with a byte-order mark; one that a single-value
// write creates gets the same form.  Files without a mark are read as UTF-8
// when they are, else as ANSI.
bool OpenForWrite(IniFile& ini, const QString& path)
{
    const bool existed = QFileInfo::exists(path);
    if (!ini.Load(path, IniEncoding::Utf8OrAnsi))
        return false;  // unreadable: writing would lose what it holds
    if (!existed)
        ini.SetEncoding(IniEncoding::Utf16LE);
    return true;
}

}  // namespace

QString SettingsBaseName(const QString& versionText)
{
    QString base = ProductName() + QString::number(MajorVersion());
    // Case is ignored, so "4.0 BETA" counts too; a beta and a release thus keep separate settings
    // files.
    if (versionText.contains(QLatin1String("beta"), Qt::CaseInsensitive))
        base += QStringLiteral("-Beta");
    return base;
}

QString ResolveSettingsIniPath(const QString& baseName, bool forWriting)
{
    const QString fileName = baseName + QStringLiteral(".ini");
    const QString program = GetProgramFolder();
    QString result;
    if (!IsPortableMode()) {
        const QString appData = GetAppDataFolder();
        if (!appData.isEmpty()) {
            const QString folder = JoinPath(appData, QStringLiteral("Wurzelkorb"));
            const QString candidate = JoinPath(folder, fileName);
            if (forWriting) {
                if (!QFileInfo::exists(candidate)) {
                    QDir(appData).mkdir(QStringLiteral("Wurzelkorb"));
                    const QString old = JoinPath(program, fileName);
                    if (QFileInfo::exists(old)) {
                        // Copied first and removed after, so that the settings exist somewhere at
                        // every moment. An old file that cannot be removed changes nothing: the
                        // candidate is found first from now on.
                        if (QFile::copy(old, candidate)) {
                            QFile::remove(old);
                            result = candidate;
                        } else {
                            // Whatever a failed copy left has to go, or the next call would take
                            // it for the user's settings and pass over the intact old file.
                            QFile::remove(candidate);
                            result = old;
                        }
                    } else {
                        result = candidate;
                    }
                } else {
                    result = candidate;
                }
            } else if (QFileInfo::exists(candidate)) {
                result = candidate;
            }
        }
    }
    // Reached in portable mode, without a data folder, and by a read before the per-user file
    // exists. The path returned need not exist.
    if (result.isEmpty()) {
        const QString data = JoinPath(program, QStringLiteral("Data"));
        result = QFileInfo(data).isDir() ? JoinPath(data, fileName) : JoinPath(program, fileName);
    }
    return result;
}

QString GetSettingsIniPath(bool forWriting)
{
    return ResolveSettingsIniPath(SettingsBaseName(ProgramVersionText()), forWriting);
}

QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue)
{
    const IniFile ini(GetSettingsIniPath(false), IniEncoding::Utf8OrAnsi);
    return ini.ReadString(section, key, defaultValue);
}

int ReadIniInteger(const QString& section, const QString& key, int defaultValue)
{
    const IniFile ini(GetSettingsIniPath(false), IniEncoding::Utf8OrAnsi);
    return ini.ReadInteger(section, key, defaultValue);
}

void WriteIniString(const QString& section, const QString& key, const QString& value)
{
    IniFile ini;
    if (!OpenForWrite(ini, GetSettingsIniPath(true)))
        return;
    ini.WriteString(section, key, value);
    ini.UpdateFile();
}

void WriteIniInteger(const QString& section, const QString& key, int value)
{
    WriteIniString(section, key, QString::number(value));
}

QString ReadProgramIniString(const QString& fileName, const QString& section, const QString& key)
{
    const IniFile ini(GetAppFilePath(fileName), IniEncoding::Utf8OrAnsi);
    return ini.ReadString(section, key, QString());
}

bool ReadShowSplashSetting()
{
    const IniFile ini(GetSettingsIniPath(false), IniEncoding::Utf8OrAnsi);
    const bool value = ini.ReadBool(QStringLiteral("Allgemein"), QStringLiteral("ShowSplash"), true);
    g_showSplash = value;
    return value;
}

void WriteShowSplashSetting(bool value)
{
    IniFile ini;
    if (!OpenForWrite(ini, GetSettingsIniPath(true)))
        return;
    ini.WriteBool(QStringLiteral("Allgemein"), QStringLiteral("ShowSplash"), value);
    ini.UpdateFile();
}

bool ShowSplashFlag() { return g_showSplash; }

}  // namespace wzk
