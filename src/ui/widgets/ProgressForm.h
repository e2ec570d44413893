#pragma once
// The one progress dialog: a small window with a bar, shown without modality
// while a long operation runs on the main thread.  The caller sets the caption
// (a translated phase text), shows it, reports with SetTotal, StepBy and
// SetProgress, reads CancelRequested (set by Escape) and closes it.  Every
// update lets pending window events run.

#include "services/ProgressCounter.h"

#include <QDialog>
#include <QElapsedTimer>

class QProgressBar;

namespace wzk {

class TProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);

    TProgressForm& SetTotal(qint64 steps);
    void StepBy(qint64 steps);
    void SetProgress(qint64 index, int pass, int passes);

    QProgressBar* ProgressBar() const { return m_bar; }
    qint64 Total() const { return m_counter.Total(); }

    bool CancelRequested = false;  // set by Escape, cleared when shown
    int Tag = 0;                   // free for callers; 0 after closing

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Update(std::optional<int> position);
    void ProcessPendingEvents(bool force);

    QProgressBar* m_bar = nullptr;
    ProgressCounter m_counter;
    QElapsedTimer m_sinceEvents;
    bool m_cursorSet = false;
};

// The one instance, made at first use and kept until the end.
TProgressForm& ProgressForm();

}  // namespace wzk
