/*
 * Keeps a crash copy of the open family data and offers a leftover one at the next start. The
 * timer or a direct call leads to WriteNow, which serialises the data into memory and hands the
 * bytes to a worker thread; the worker's finished signal leads to BackgroundSaveDone, which
 * settles names, register and timer. m_running covers the time from the worker's start to that
 * settlement and blocks a second copy. Start must come first because it provides the name, and
 * Finish removes the copies again.
 */
#include "fileio/RecoveryCopy.h"

#include "core/CoreMessages.h"
#include "core/DataEditScope.h"
#include "core/PersonList.h"
#include "fileio/FileBusy.h"
#include "fileio/FileTypes.h"
#include "fileio/NativeWriter.h"
#include "fileio/OpenDispatcher.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/OptionFolders.h"
#include "settings/Optionen.h"
#include "settings/TempFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace wzk {

TRecoveryCopyHooks RecoveryCopyHooks;

namespace {

constexpr int kRetryWhileEditing = 3000;  // ms
constexpr qint64 kChunk = qint64(1) << 20;

// Beside each copy: the full path of the family file it was made from, so
// that a restored copy keeps its file's name.
QString OriginPath(const QString& copyName) { return GetUserDataPath(copyName) + QStringLiteral(".origin"); }

void RemoveCopy(const QString& copyName)
{
    RemoveTempFile(copyName);
    QFile::remove(OriginPath(copyName));
}

// With unnamed data an origin file left from an earlier copy under this name is deleted, otherwise
// a restored copy would take over the wrong file name.
void WriteOrigin(const QString& copyName)
{
    QSaveFile file(OriginPath(copyName));
    const QString origin = GetDataFilePath();
    if (origin.isEmpty()) {
        QFile::remove(file.fileName());
        return;
    }
    if (file.open(QIODevice::WriteOnly) && file.write(origin.toUtf8()) >= 0)
        file.commit();
}

}  // namespace

// ---------------------------------------------------------------- the worker

TBackgroundSaveThread::TBackgroundSaveThread(QByteArray bytes, QString path, QObject* parent)
    : QThread(parent), m_bytes(std::move(bytes)), m_path(std::move(path))
{
}

void TBackgroundSaveThread::run()
{
    Busy = true;
    bool ok = false;
    try {
        // QSaveFile writes beside the copy and renames only after commit.
        QSaveFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            ok = true;
            const qint64 total = m_bytes.size();
            int lastPercent = -1;
            // Writing in pieces of 1 MiB gives the progress its steps and stops at the first short
            // write. With 2.5 MiB the loop reports 40, 80 and 100 percent; empty data skips the
            // loop and goes straight to commit.
            for (qint64 at = 0; at < total && ok; at += kChunk) {
                const qint64 n = std::min(kChunk, total - at);
                ok = file.write(m_bytes.constData() + at, n) == n;
                const int percent = total ? int((at + n) * 100 / total) : 100;
                if (percent != lastPercent)
                    emit Progress(lastPercent = percent);
            }
            ok = ok && file.commit();
            if (!ok)
                file.cancelWriting();
        }
    } catch (...) {
        ok = false;
    }
    // The thread object lives on until the next copy, so the snapshot's memory is released here.
    m_bytes = QByteArray();
    m_ok = ok;
    Busy = false;
}

// ---------------------------------------------------------------- the copies

TRecoveryCopies::TRecoveryCopies()
{
    m_timer.setObjectName(QStringLiteral("AutoSaveTimer"));
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The interval is reset before WriteNow because WriteNow may shorten it again to
        // kRetryWhileEditing.
        m_timer.setInterval(m_interval);  // back from a short retry
        WriteNow();
    });
}

// A QThread must not be destroyed while it runs, so the worker is waited for first; its result is
// no longer evaluated.
TRecoveryCopies::~TRecoveryCopies()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void TRecoveryCopies::Start()
{
    if (!m_started) {
        m_started = true;
        FileDispatchHooks.BackgroundCopyBusy = [] { return RecoveryCopies().Busy(); };
    }
    if (m_name.isEmpty())
        m_name = NewNativeTempFileName();
    ApplyOptions();
}

// While a copy runs the timer is stopped, so just m_interval changes and BackgroundSaveDone starts
// the timer with the new value. A setting of 0 or less counts as 15 minutes, which is 900000 ms.
void TRecoveryCopies::ApplyOptions()
{
    const int minutes = Options().AutoSpeichernMinuten > 0 ? Options().AutoSpeichernMinuten : 15;
    m_interval = minutes * 60000;
    if (!m_running)
        RestartTimer();
}

void TRecoveryCopies::RestartTimer()
{
    if (m_started && Options().AutoSpeichern)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

bool TRecoveryCopies::WriteNow()
{
    if (!PersonListAnchor || !ChangedSinceRecovery || m_name.isEmpty() || SaveInProgress || m_running)
        return false;
    // A snapshot in the middle of an edit would show it half done.
    if (FileOperationRunning() || DataEditRunning()
        || (RecoveryCopyHooks.MayTakeSnapshot && !RecoveryCopyHooks.MayTakeSnapshot())) {
        // A direct call with the automatic copy switched off must not set the timer going, hence
        // the test.
        if (m_timer.isActive())
            m_timer.start(kRetryWhileEditing);  // back to the full interval after the copy
        return false;
    }
    // m_running is false here, so the end of the former worker has been handled and its object can
    // go.
    delete m_thread;
    m_thread = nullptr;

    const QString path = GetUserDataPath(m_name);
    QByteArray bytes;
    int result = -6;
    {
        // The guard covers the snapshot alone; it is released before the worker starts, which
        // needs nothing but its own bytes.
        TFileOperationGuard guard;
        if (!guard.Acquired())
            return false;
        SaveInProgress = true;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        result = WriteNativeToDevice(buffer, path);
        SaveInProgress = false;
    }
    if (result != 0)
        return false;  // nothing to write (no person, a tree too deep): the flag stays set
    // Cleared before the worker starts, so that an edit made during the writing sets it again and
    // is not lost to the next copy.
    ChangedSinceRecovery = false;
    WriteOrigin(m_name);

    m_running = true;
    m_timer.stop();
    m_thread = new TBackgroundSaveThread(std::move(bytes), path);
    // Queued delivery brings both signals, which arise on the worker's side, into the thread of
    // this object, where names and timer may be touched.
    connect(m_thread, &TBackgroundSaveThread::Progress, this, &TRecoveryCopies::CopyProgress, Qt::QueuedConnection);
    connect(m_thread, &QThread::finished, this, &TRecoveryCopies::BackgroundSaveDone, Qt::QueuedConnection);
    m_thread->Busy = true;
    m_thread->start(QThread::LowPriority);
    emit CopyStarted();
    return true;
}

// Takes in the worker's result once, whether it comes by the queued signal or directly from
// WaitForCopy. Example: copy A is good and the next write to A fails; A stays, the name changes to
// B, and once B is written A is removed.
void TRecoveryCopies::BackgroundSaveDone()
{
    if (!m_running || !m_thread || m_thread->isRunning())
        return;  // delivered already by WaitForCopy
    const bool ok = m_thread->Succeeded();
    const QString name = m_name;
    if (ok) {
        if (!m_lastGood.isEmpty() && m_lastGood != name)
            RemoveCopy(m_lastGood);
        m_lastGood = name;
        // A name enters m_registered when registering worked, so a failed attempt is repeated
        // after the next good copy.
        if (!m_registered.contains(name) && RegisterTempFile(name))
            m_registered.insert(name);
    } else {
        ChangedSinceRecovery = true;
        // The next copy goes to a new file; the last good one stays offered.
        if (name != m_lastGood)
            RemoveCopy(name);
        m_name = NewNativeTempFileName();
    }
    m_running = false;
    RestartTimer();
    if (!ok)
        ShowSaveError(m_thread->Path());
    emit CopyEnded(ok);
}

// A negative time waits without limit, and true also means that no copy was running. The direct
// call to BackgroundSaveDone makes CopyEnded go out before this returns.
bool TRecoveryCopies::WaitForCopy(int milliseconds)
{
    if (!m_running || !m_thread)
        return true;
    const bool ended = milliseconds < 0 ? m_thread->wait() : m_thread->wait(QDeadlineTimer(milliseconds));
    if (ended)
        BackgroundSaveDone();
    return ended;
}

void TRecoveryCopies::Finish()
{
    // The wait has to come first: the settlement in it restarts the timer and may change m_name
    // and m_lastGood, which the steps below use.
    WaitForCopy();
    m_timer.stop();
    if (!m_lastGood.isEmpty() && m_lastGood != m_name)
        RemoveCopy(m_lastGood);
    if (!m_name.isEmpty())
        RemoveCopy(m_name);
    m_lastGood.clear();
    // With an empty name WriteNow refuses until Start provides a new one.
    m_name.clear();
    m_registered.clear();
}

TRecoveryCopies& RecoveryCopies()
{
    static TRecoveryCopies* copies = [] {
        auto* c = new TRecoveryCopies;
        // Qt runs this routine while the application object is being destroyed, so the timer and
        // the thread do not outlive it.
        qAddPostRoutine([] { delete &RecoveryCopies(); });
        return c;
    }();
    return *copies;
}

void StartRecoveryCopies() { RecoveryCopies().Start(); }

bool WriteRecoveryCopyNow() { return RecoveryCopies().WriteNow(); }

// ---------------------------------------------------------------- at start

QString FindRecoveryCopyAtStart(bool isFirstInstance, const std::function<void()>& beforeQuestion)
{
    if (!isFirstInstance)
        return {};
    QString name;
    // RemoveCopy drops an empty entry so that the next search can return another; the limit ends
    // the loop should an entry resist removal.
    for (int tries = 0; tries < 1000; ++tries) {
        name = FindRecoveryFile();
        if (name.isEmpty() || QFileInfo(GetUserDataPath(name)).size() > 0)
            break;
        RemoveCopy(name);  // a reserved name that never held a copy
        name.clear();
    }
    if (name.isEmpty())
        return {};
    const QString path = GetUserDataPath(name);
    if (beforeQuestion)
        beforeQuestion();
    const QString key = QStringLiteral("SafetyFileFound");
    const bool accepted = ShowMessageBox(TranslateKey(key), MB_YESNO | MB_ICONQUESTION, key) == IDYES;

    // Kept under its time whatever the answer; a failure here is no reason
    // to lose the offer.
    QString folder = GetFamilyFilesFolder();
    if (folder.isEmpty())
        folder = GetDocumentsDataPath(QString());
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        const QString stamp = QFileInfo(path).lastModified().toString(QStringLiteral("yyyy-MM-dd-hh-mm"));
        const QString target = QDir(folder).filePath(stamp + QStringLiteral("-backup.bak"));
        // QFile::copy does not overwrite, so a backup with the same minute in its name has to go
        // first.
        QFile::remove(target);
        QFile::copy(path, target);
    }
    if (!accepted) {
        RemoveCopy(name);
        return {};
    }
    return path;
}

bool RestoreRecoveryCopy(const QString& path)
{
    QString origin;
    if (QFile file(path + QStringLiteral(".origin")); file.open(QIODevice::ReadOnly))
        origin = QString::fromUtf8(file.read(64 * 1024)).trimmed();
    // The name must be set before the call, which gets no path of its own. If reading fails, the
    // copy and its origin file stay for another try.
    PendingFileName = path;
    const bool read = OpenDataFileEx(omOpenByName, QString());
    if (read) {
        // The copy stands for the file it was made from, changed; a copy of
        // unnamed data stays unnamed, and its next save asks for a name.
        CurrentFileName = origin;
        if (Options().LastFileName == path)
            Options().LastFileName = origin;
        SetDataModified(true);
        RemoveCopy(QFileInfo(path).fileName());
    }
    return read;
}

}  // namespace wzk
