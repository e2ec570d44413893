#include "TestHome.h"

#include "platform/PathsFolders.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wzk::test {

namespace {

std::string g_root;
pid_t g_owner = 0;

// Tests make folders read-only to see writes fail; the cleanup must still
// get into them.
int OpenUp(const char* path, const struct stat*, int type, FTW*)
{
    if (type == FTW_D || type == FTW_DNR)
        chmod(path, 0700);
    if (type == FTW_DNR)
        nftw(path, OpenUp, 16, FTW_PHYS);
    return 0;
}

int RemoveEntry(const char* path, const struct stat*, int, FTW*)
{
    ::remove(path);
    return 0;
}

void RemoveRoot()
{
    // A forked child (a death test) leaves the folder to its parent.
    if (g_root.empty() || getpid() != g_owner)
        return;
    nftw(g_root.c_str(), OpenUp, 16, FTW_PHYS);
    nftw(g_root.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "test home: %s\n", what.c_str());
    RemoveRoot();
    std::_Exit(2);
}

bool Inside(const QString& path, const QString& root)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    return clean == root || clean.startsWith(root + u'/');
}

void MakeFolder(const std::string& path, mode_t mode)
{
    if (mkdir(path.c_str(), mode) != 0)
        Fail("cannot make " + path + ": " + std::strerror(errno));
    chmod(path.c_str(), mode);  // whatever the umask
}

void Set(const char* name, const std::string& value)
{
    if (setenv(name, value.c_str(), 1) != 0)
        Fail(std::string("cannot set ") + name);
}

}  // namespace

void MoveIntoOwnHome()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (tmp && *tmp == '/' ? std::string(tmp) : std::string("/tmp")) + "/wzk-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        Fail("cannot make a folder from " + pattern + ": " + std::strerror(errno));
    g_root = pattern;
    g_owner = getpid();
    std::atexit(RemoveRoot);

    const std::string home = g_root + "/home";
    MakeFolder(home, 0700);
    MakeFolder(home + "/.config", 0700);
    MakeFolder(home + "/.local", 0700);
    MakeFolder(home + "/.local/share", 0700);
    MakeFolder(home + "/.cache", 0700);
    MakeFolder(g_root + "/run", 0700);
    MakeFolder(g_root + "/tmp", 0700);

    Set("HOME", home);
    Set("XDG_CONFIG_HOME", home + "/.config");
    Set("XDG_DATA_HOME", home + "/.local/share");  // the trash too
    Set("XDG_CACHE_HOME", home + "/.cache");
    Set("XDG_STATE_HOME", home + "/.local/state");
    Set("XDG_RUNTIME_DIR", g_root + "/run");
    Set("XDG_CONFIG_DIRS", "/etc/xdg");
    Set("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    // Temporary files on the same file system as the home, so that a file
    // moved to the trash goes to the home's trash, not to one at the top
    // of another file system.
    Set("TMPDIR", g_root + "/tmp");
    // No session bus: the keyring and the desktop of the person stay out of
    // reach.
    Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + g_root + "/run/bus");
    // Results do not depend on the person's language or screen.
    Set("LC_ALL", "C.UTF-8");
    unsetenv("LANGUAGE");
    Set("QT_FONT_DPI", "96");

    QStandardPaths::setTestModeEnabled(true);  // config, data and cache below ~/.qttest
    // Relative paths (a media file named "samples/x.png") would otherwise
    // resolve against wherever the binary was started from.
    if (chdir(home.c_str()) != 0)
        Fail("cannot enter " + home + ": " + std::strerror(errno));
}

void CheckOwnHome()
{
    const QString root = OwnHomeRoot();
    if (QDir::homePath() != root + QStringLiteral("/home"))
        Fail("the home folder is " + QDir::homePath().toStdString());
    const QStandardPaths::StandardLocation kinds[] = {
        QStandardPaths::HomeLocation,          QStandardPaths::DocumentsLocation,
        QStandardPaths::DesktopLocation,       QStandardPaths::PicturesLocation,
        QStandardPaths::GenericConfigLocation, QStandardPaths::AppConfigLocation,
        QStandardPaths::GenericDataLocation,   QStandardPaths::AppDataLocation,
        QStandardPaths::GenericCacheLocation,  QStandardPaths::RuntimeLocation,
        QStandardPaths::TempLocation,
    };
    for (const auto kind : kinds) {
        const QString path = QStandardPaths::writableLocation(kind);
        if (!Inside(path, root))
            Fail("a user folder lies outside the test's own: " + path.toStdString());
    }
    // A portable program keeps its settings beside itself.
    if (IsPortableMode())
        Fail("the test binary counts as portable, its settings would lie beside it");
}

QString OwnHomeRoot() { return QString::fromStdString(g_root); }

}  // namespace wzk::test
