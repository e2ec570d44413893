#pragma once
// The update window: the newer and the current version, the notes on the
// changes and the choice to update.  Updating opens the download page of the
// product's own site in the browser; nothing is downloaded or run here.

#include "core/ProgramUpdate.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace wzk {

// The page "update" may open: an https address on the product's own hosts;
// anything else gives the home page for the interface language.
QString SafeDownloadPage(const QString& page, bool german);
// The page of the changes of this major version on the product's site.
QString ChangesPageAddress(bool german);

class TUpdateForm : public QDialog {
    Q_OBJECT
public:
    explicit TUpdateForm(QWidget* parent = nullptr);
    // Fills the window from the check's answer.
    void SetInfo(const UpdateInfo& info);
    void done(int result) override;
    QString DownloadPageUrl;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_changesLink = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_newVersion = nullptr;
    QLabel* m_actVersion = nullptr;
    QPlainTextEdit* m_details = nullptr;
    QCheckBox* m_auto = nullptr;
    QPushButton* m_update = nullptr;
};

TUpdateForm& UpdateForm();

// The update command: checks, shows the window when a newer version exists
// (else "UpToDate" when asked from the menu, or "UpdateCheckFailed" when the
// server could not be reached) and on "update" opens the
// download page.
void SearchUpdate(bool fromMenu);

}  // namespace wzk
