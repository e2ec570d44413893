#pragma once
// The small window while recorded pages go to the printer: a status line,
// the page label, a bar (one step per sheet) and Cancel.

#include "render/PagePrinter.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace wzk {

class TPPPrnPrgDlg : public QDialog, public IPrintProgress {
    Q_OBJECT
public:
    TPPPrnPrgDlg(TPagePrinter& printer, QWidget* parent = nullptr);

    void Update(const QString& caption, const QString& status, const QString& pageLabel, int maximum,
                int position, bool showCancel) override;
    void Close() override;
    void ProcessEvents() override;

    QLabel* StatusLabel() const { return m_status; }
    QLabel* PageLabel() const { return m_pageNumber; }
    QProgressBar* Bar() const { return m_bar; }
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    void reject() override;  // Escape and Cancel ask the printout to stop

private:
    TPagePrinter& m_printer;
    QLabel* m_status = nullptr;
    QLabel* m_pageNumber = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace wzk
