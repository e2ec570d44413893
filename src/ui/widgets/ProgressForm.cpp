/*
 * Shows a bar for work that blocks the main thread and keeps the windows alive meanwhile. A report
 * goes through the counter, which turns steps into a bar position or into nothing, and then
 * through Update, which moves the bar and runs pending events. Showing the window resets the
 * cancel request and the bar and sets the wait cursor; hiding it takes the cursor back.
 */
#include "ui/widgets/ProgressForm.h"

#include "ui/widgets/FormSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>

namespace wzk {

namespace {
// Pending events run at every change of the bar, and otherwise at most this
// often, so that loops that report each of a million items stay fast.
constexpr int kEventIntervalMs = 40;
}  // namespace

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("_ProgressForm"));
    setFixedSize(304, 35);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setGeometry(5, 8, 293, 21);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    ApplyFormFont(this);
    TranslateForm(this);
    m_sinceEvents.start();
}

TProgressForm& TProgressForm::SetTotal(qint64 steps)
{
    m_counter.SetTotal(steps);
    return *this;
}

void TProgressForm::StepBy(qint64 steps) { Update(m_counter.StepBy(steps, m_bar->maximum())); }

void TProgressForm::SetProgress(qint64 index, int pass, int passes)
{
    Update(m_counter.SetProgress(index, pass, passes, m_bar->maximum()));
}

// An empty position leaves the bar alone but still gives events their turn, subject to the time
// limit; a moved bar runs them at once so that it is repainted.
void TProgressForm::Update(std::optional<int> position)
{
    const bool changed = position && *position != m_bar->value();
    if (changed)
        m_bar->setValue(qBound(m_bar->minimum(), *position, m_bar->maximum()));
    ProcessPendingEvents(changed);
}

void TProgressForm::ProcessPendingEvents(bool force)
{
    if (!force && m_sinceEvents.elapsed() < kEventIntervalMs)
        return;
    m_sinceEvents.restart();
    // User input is handled inside this call, so a caller of StepBy or SetProgress must expect
    // other handlers to run before it returns.
    QCoreApplication::processEvents();
}

void TProgressForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred over the main window, as it is, even partly off the screen.
    if (QWidget* main = FindMainWindow()) {
        const QRect r = main->frameGeometry();
        move(r.left() + r.width() / 2 - frameGeometry().width() / 2, r.top() + r.height() / 2 - frameGeometry().height() / 2);
    } else {
        move(GetCenteredLeft(frameGeometry().width()), GetCenteredTop(frameGeometry().height()));
    }
    // Cleared before the events run below, so an Escape pressed during that first run is kept.
    CancelRequested = false;
    // Qt stacks override cursors, so the flag pairs one set with one restore even if a second show
    // event arrives without a hide between.
    if (!m_cursorSet) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorSet = true;
    }
    m_bar->setValue(0);
    ProcessPendingEvents(true);
}

void TProgressForm::hideEvent(QHideEvent* event)
{
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
    Tag = 0;
    QDialog::hideEvent(event);
}

void TProgressForm::keyPressEvent(QKeyEvent* event)
{
    // Escape only records the request; the running operation decides.
    if (event->key() == Qt::Key_Escape)
        CancelRequested = true;
}

TProgressForm& ProgressForm()
{
    static TProgressForm* form = [] {
        auto* f = new TProgressForm;
        // Runs while the application object is being destroyed, because a widget must not outlive
        // it.
        qAddPostRoutine([] { delete &ProgressForm(); });
        return f;
    }();
    return *form;
}

}  // namespace wzk
