/*
 * Shows how far a printout has come and lets the user stop it. Each Update call carries the whole
 * state to display, and also sizes, centres and shows the window if it is hidden, so no separate
 * call opens it. A click on Cancel is handled only while events run, which ProcessEvents allows in
 * the middle of a printout. Cancel merely passes the wish on to the page printer; Close hides the
 * window.
 */
#include "ui/preview/PrintProgressForm.h"

#include "ui/widgets/FormSupport.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace wzk {

TPPPrnPrgDlg::TPPPrnPrgDlg(TPagePrinter& printer, QWidget* parent)
    : QDialog(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("PPPrnPrgDlg"));
    setWindowTitle(QStringLiteral("Print Progress"));
    // Only the title bar is asked for, so there is no close button beside Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel"));
    bevel->setFrameShape(QFrame::StyledPanel);
    m_status = new QLabel(QStringLiteral("lblStatus"), bevel);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_pageNumber = new QLabel(QStringLiteral("lblPageNumber"), bevel);
    m_pageNumber->setObjectName(QStringLiteral("lblPageNumber"));
    m_pageNumber->setAlignment(Qt::AlignCenter);
    auto* inner = new QVBoxLayout(bevel);
    inner->addWidget(m_status);
    inner->addWidget(m_pageNumber);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgBar"));
    m_bar->setRange(0, 10);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &TPPPrnPrgDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(bevel);
    layout->addWidget(m_bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    ApplyFormFont(this);
    ApplyFormTexts(this);
    setFixedWidth(293);
}

void TPPPrnPrgDlg::Update(const QString& caption, const QString& status, const QString& pageLabel, int maximum,
                          int position, bool showCancel)
{
    m_cancel->setVisible(showCancel);
    m_cancel->setEnabled(showCancel);
    setWindowTitle(caption);
    m_status->setText(status);
    m_pageNumber->setText(pageLabel);
    // A range of 0 to 0 would turn the bar into a busy indicator, and setValue ignores values
    // outside the range. Maximum 0 with position 3 gives range 0 to 1 and value 1.
    m_bar->setRange(0, std::max(1, maximum));
    m_bar->setValue(std::min(position, std::max(1, maximum)));
    // Placed only while hidden, so a window the user has moved stays put on later updates.
    if (!isVisible()) {
        adjustSize();
        move(GetCenteredLeft(width()), GetCenteredTop(height()));
        show();
    }
    repaint();
}

void TPPPrnPrgDlg::Close()
{
    hide();
}

void TPPPrnPrgDlg::ProcessEvents()
{
    QApplication::processEvents();
}

void TPPPrnPrgDlg::reject()
{
    // QDialog::reject is not called, so the window stays up until Close.
    m_printer.CancelPrinting();
}

}  // namespace wzk
