#pragma once
// Answering modal dialogs in widget tests: each step acts on the modal
// dialog of its object name once it is up.

#include <QApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace wzk::test {

// Runs each step on the modal dialog of its name as soon as that dialog is
// up; a dialog that never comes is reported, and any modal dialog left
// open at the deadline is closed so that the test cannot hang.
class ModalScript {
public:
    struct Step {
        QString dialog;
        std::function<void(QWidget*)> act;
    };
    explicit ModalScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        m_deadline = QDeadlineTimer(60000);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start(20);
    }
    ~ModalScript() { EXPECT_TRUE(m_steps.isEmpty()) << "dialog never shown: " << m_steps.value(0).dialog.toStdString(); }

private:
    void Tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_deadline.hasExpired()) {
            if (modal)
                modal->close();
            return;
        }
        if (!modal || m_steps.isEmpty() || modal->objectName() != m_steps.first().dialog)
            return;
        const Step step = m_steps.takeFirst();
        step.act(modal);
    }
    QList<Step> m_steps;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
};

}  // namespace wzk::test
