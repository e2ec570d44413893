#include "settings/TempFiles.h"

#include "settings/AppServices.h"
#include "base/IniFile.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>

#include <atomic>

namespace wzk {

namespace {

const QString kRegister = QStringLiteral("WzkTemp.ini");
const QString kCopies = QStringLiteral("WzkTemp");
const QString kOthers = QStringLiteral("TempFiles");

std::atomic<int> lockWait{5000};

// Holds the register's lock file while the register is read and changed.  A
// lock left by a crashed run goes stale (its process is gone, or it is older
// than a few seconds); a lock that stays held longer than the wait is
// reported, and the caller then leaves the register alone: a change without
// the lock could drop another instance's entries.
class RegisterLock {
public:
    RegisterLock() : m_lock(GetUserDataPath(kRegister) + QStringLiteral(".lock"))
    {
        m_lock.setStaleLockTime(10000);
        m_held = m_lock.tryLock(lockWait.load());
        if (!m_held) {
            const QString key = QStringLiteral("TempRegisterLocked");
            ShowMessageBox(TranslateKeyText(key, GetUserDataPath(kRegister)), MB_OK | MB_ICONWARNING, key);
        }
    }
    bool Held() const { return m_held; }

private:
    QLockFile m_lock;
    bool m_held = false;
};

QString NameOf(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq);
}

QString ValueOf(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

void DeleteOwnFile(const QString& fileName)
{
    if (IsOwnTempFileName(fileName))
        QFile::remove(GetUserDataPath(fileName));
}

// Unregisters one line of the name and deletes the other temporary files;
// true when the register changed.
bool Unregister(IniFile& ini, const QString& fileName)
{
    const QStringList copies = ini.ReadSectionValues(kCopies);
    const int index = FindValueIndex(copies, fileName);
    if (index < 0)
        return false;
    ini.DeleteKey(kCopies, NameOf(copies.at(index)));
    for (const QString& line : ini.ReadSectionValues(kOthers)) {
        DeleteOwnFile(ValueOf(line));
        ini.DeleteKey(kOthers, NameOf(line));
    }
    return true;
}

}  // namespace

bool IsOwnTempFileName(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^~temp[1-9][0-9]{0,8}\\.[A-Za-z0-9]{1,10}$"));
    return pattern.match(fileName).hasMatch();
}

int FindValueIndex(const QStringList& lines, const QString& text)
{
    QHash<QString, QString> firstValue;
    for (const QString& line : lines) {
        const QString name = NameOf(line);
        if (!firstValue.contains(name))
            firstValue.insert(name, ValueOf(line));
    }
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (firstValue.value(NameOf(lines.at(i))) == text)
            return i;
    return -1;
}

int FindNameIndex(const QStringList& lines, const QString& text)
{
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (NameOf(lines.at(i)) == text)
            return i;
    return -1;
}

QString NewTempFileName(const QString& extension, bool dataFileCopy)
{
    QString ext = extension;
    if (!ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    RegisterLock lock;
    if (!lock.Held())
        return {};
    const IniFile ini(GetUserDataPath(kRegister), IniEncoding::Utf8OrAnsi);
    const QStringList lines = ini.ReadSectionValues(dataFileCopy ? kCopies : kOthers);
    QSet<QString> taken;
    for (const QString& line : lines)
        taken.insert(ValueOf(line));
    QString fallback;
    for (int n = 1; n < 1000000; ++n) {
        const QString candidate = QStringLiteral("~temp%1%2").arg(n).arg(ext);
        if (taken.contains(candidate) && FindValueIndex(lines, candidate) >= 0)
            continue;
        // Creating the file exclusively reserves the name against another
        // running instance that reads the same register.
        QFile file(GetUserDataPath(candidate));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        if (file.exists())
            continue;
        if (fallback.isEmpty())
            fallback = candidate;  // the folder cannot be written: the register alone decides
        return fallback;
    }
    return fallback;
}

QString NewNativeTempFileName() { return NewTempFileName(QStringLiteral(".wzk"), true); }

bool RegisterTempFile(const QString& fileName)
{
    RegisterLock lock;
    if (!lock.Held())
        return false;
    IniFile ini(GetUserDataPath(kRegister), IniEncoding::Utf8OrAnsi);
    if (ini.LoadedFromDisk() == false && QFileInfo::exists(ini.FileName()))
        return false;  // unreadable register: do not replace it
    // The smallest free number, so that no registered copy is overwritten.
    QSet<QString> used;
    for (const QString& key : ini.ReadSection(kCopies))
        used.insert(key);
    int key = 1;
    while (used.contains(QString::number(key)))
        ++key;
    ini.WriteString(kCopies, QString::number(key), fileName);
    return ini.UpdateFile();
}

void RemoveTempFile(const QString& fileName)
{
    // Without the lock the entry stays; the clean-up at the next start drops
    // it once the file is gone.
    if (const RegisterLock lock; lock.Held()) {
        IniFile ini(GetUserDataPath(kRegister), IniEncoding::Utf8OrAnsi);
        if (ini.LoadedFromDisk() && Unregister(ini, fileName))
            ini.UpdateFile();
    }
    DeleteOwnFile(fileName);
}

QString FindRecoveryFile()
{
    RegisterLock lock;
    if (!lock.Held())
        return {};  // the copy stays registered for the next start
    IniFile ini(GetUserDataPath(kRegister), IniEncoding::Utf8OrAnsi);
    const QStringList lines = ini.ReadSectionValues(kCopies);
    QHash<QString, QString> firstValue;
    QSet<QString> registered;
    for (const QString& line : lines) {
        if (!firstValue.contains(NameOf(line)))
            firstValue.insert(NameOf(line), ValueOf(line));
        registered.insert(ValueOf(line));
    }
    QString found;
    bool changed = false;
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        const QString value = firstValue.value(NameOf(lines.at(i)));
        if (IsOwnTempFileName(value) && QFileInfo::exists(GetUserDataPath(value))) {
            found = value;
        } else {
            changed |= Unregister(ini, value);
            DeleteOwnFile(value);
        }
    }
    if (changed)
        ini.UpdateFile();
    // Names reserved by a run that ended before its first copy: empty files
    // that no entry lists (not the fresh reservation of an instance starting
    // at the same moment).
    const QDir folder(QFileInfo(ini.FileName()).path());
    const QStringList names = folder.entryList(QStringList{QStringLiteral("~temp*")}, QDir::Files | QDir::Hidden);
    const QDateTime oldEnough = QDateTime::currentDateTimeUtc().addSecs(-60);
    for (const QString& name : names) {
        const QFileInfo info(folder.filePath(name));
        if (IsOwnTempFileName(name) && !registered.contains(name) && info.size() == 0
            && info.lastModified().toUTC() < oldEnough)
            QFile::remove(info.filePath());
    }
    return found;
}

void SetTempRegisterLockWait(int milliseconds) { lockWait.store(milliseconds); }

QString GetFileCreationTimeText(const QString& path, QChar separator)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    QDateTime time = info.birthTime();
    if (!time.isValid())
        time = info.lastModified();
    if (!time.isValid())
        return {};
    time = time.toUTC();
    const QDate d = time.date();
    const QTime t = time.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')).right(2); };
    const QStringList parts = {QString::number(d.year()), two(d.month()), two(d.day()), two(t.hour()), two(t.minute())};
    return parts.join(separator.isNull() ? QString() : QString(separator));
}

}  // namespace wzk
