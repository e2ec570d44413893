#pragma once
// The recovery copy of the open family data: at the interval of the options
// (Dateien/AutoSpeichern, AutoSpeichernMinuten) a native family file
// "~temp<n>.wzk" in the per-user data folder, registered in "WzkTemp.ini",
// so that the next start after a crash can offer it.
//
// A copy is a snapshot: the data is written into memory by the native writer
// on the main thread, between two events, never while a file operation, a
// save or an edit (TDataEditScope) runs; so it shows every record as it was
// at one moment.  The bytes then go to disk on a worker thread of low
// priority, into a temporary file that replaces the copy only when it is
// complete: a copy that fails half-way never destroys the last good one.
// ChangedSinceRecovery is cleared when the snapshot is taken and set again
// when the copy fails; an edit after the snapshot sets it again anyway.
//
// Only names that hold a good copy are registered, each once; after a failed
// copy the next one goes to a new name, and when that succeeds the older
// copy of this run is removed, so a later start never offers stale data.

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

// fileio/RecoveryCopy.h: RecoveryCopies() (TRecoveryCopies) writes the
// recovery copy "~temp<n>.wzk" in the per-user data folder at the
// Dateien/AutoSpeichern(Minuten) interval. The main thread takes a snapshot
// (WriteNativeToDevice into memory) between events, never while a file
// operation, a save, a TDataEditScope (core/DataEditScope.h, held by multi-
// step edits and group operations) or a window's edit
// (RecoveryCopyHooks.MayTakeSnapshot) runs, then retries after 3 s;
// TBackgroundSaveThread writes the bytes through QSaveFile at low priority, so
// a failed copy never replaces the last good one. ChangedSinceRecovery is
// cleared at the snapshot and set again on failure. Only names holding a good
// copy are registered in "WzkTemp.ini", once; after a failure the next copy
// goes to a new name and, once written, the older copy is removed. The main
// window: StartRecoveryCopies() after start-up, WriteRecoveryCopyNow() (the
// timer handler, also for a copy at once), signals
// CopyStarted/CopyProgress/CopyEnded for its progress bar, ApplyOptions()
// after the options dialog, Finish() at a clean end; the save guard
// (CanSaveNow) refuses while Busy(). At start
// FindRecoveryCopyAtStart(IsFirstInstance()) asks "SafetyFileFound", keeps
// "yyyy-MM-dd-hh-mm-backup.bak" in the family-files folder and returns the
// copy to open; RestoreRecoveryCopy(path) opens it as unnamed, changed data.

namespace wzk {

// Writes one snapshot to its file on a worker thread.
class TBackgroundSaveThread : public QThread {
    Q_OBJECT
public:
    TBackgroundSaveThread(QByteArray bytes, QString path, QObject* parent = nullptr);

    std::atomic<bool> Busy{false};  // from the start until the bytes are written or given up
    bool Succeeded() const { return m_ok.load(); }
    const QString& Path() const { return m_path; }

signals:
    void Progress(int percent);

protected:
    void run() override;

private:
    QByteArray m_bytes;
    QString m_path;
    std::atomic<bool> m_ok{false};
};

// What the windows tell the copy; each may be null.
struct TRecoveryCopyHooks {
    // False while the windows run an edit that the data does not show yet
    // (an open editor applying its changes, a dialog of a group operation):
    // the copy then waits a few seconds and tries again.
    bool (*MayTakeSnapshot)() = nullptr;
};
extern TRecoveryCopyHooks RecoveryCopyHooks;

class TRecoveryCopies : public QObject {
    Q_OBJECT
public:
    TRecoveryCopies();
    ~TRecoveryCopies() override;

    // This run's copies begin: a fresh name (reserved, registered once it
    // holds a copy), the timer as the options say, and the save guard of the
    // file commands learns when a copy is being written.
    void Start();
    // The options changed: the timer runs exactly when Dateien/AutoSpeichern
    // is on, every Dateien/AutoSpeichernMinuten minutes (15 when not set).
    void ApplyOptions();
    // The timer event, also called directly when a copy is wanted at once:
    // starts a copy when data is loaded, it changed since the last copy, this
    // run has a name, no save and no copy runs.  True when a copy started.
    bool WriteNow();
    // A copy is being written (the file commands refuse meanwhile).
    bool Busy() const { return m_running; }
    // Waits for the running copy and delivers its end; false on timeout.
    bool WaitForCopy(int milliseconds = -1);
    // The bare name of this run's copy (RecoveryFileName); empty before Start.
    QString FileName() const { return m_name; }
    // The clean end of the run: waits for a running copy, stops the timer
    // and removes this run's copies from the folder and the register.
    void Finish();

    QTimer* Timer() { return &m_timer; }
    TBackgroundSaveThread* Thread() const { return m_thread; }

signals:
    void CopyStarted();              // the main window shows its progress bar
    void CopyProgress(int percent);
    void CopyEnded(bool succeeded);  // ... and hides it

private:
    void BackgroundSaveDone();
    void RestartTimer();

    QTimer m_timer;
    int m_interval = 15 * 60000;
    TBackgroundSaveThread* m_thread = nullptr;
    bool m_running = false;
    bool m_started = false;
    QString m_name;      // where the next copy goes
    QString m_lastGood;  // the name of this run's last good copy
    QSet<QString> m_registered;
};

// The one instance of the program.
TRecoveryCopies& RecoveryCopies();

// Short forms for the main window.
void StartRecoveryCopies();
bool WriteRecoveryCopyNow();

// At start, for the first instance only (the one holding the instance lock):
// the copy a crashed run left is offered ("SafetyFileFound").  Whatever the
// answer, it is kept in the family-files folder as
// "yyyy-MM-dd-hh-mm-backup.bak" (its time of last change).  Yes gives the
// full path of the copy to open; No removes it and gives an empty text.
// Registered copies that are empty (a name reserved by a run that never
// wrote a copy) are dropped, never offered.  beforeQuestion (may be empty)
// runs only when a copy is offered, before the question.
QString FindRecoveryCopyAtStart(bool isFirstInstance, const std::function<void()>& beforeQuestion = {});
// Opens an accepted copy as unnamed, changed data (the next save asks for a
// name) and removes it from the folder and the register.  True when read.
bool RestoreRecoveryCopy(const QString& path);

}  // namespace wzk
