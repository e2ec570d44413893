/*
 * Builds and paints a small frameless start window that stays on top. The constructor sets up the
 * labels and fonts, while paintEvent draws the picture and the border at pixel positions that suit
 * the fixed window size. FormShow looks up the version line, the years and the badge state and
 * then places the window, but showing it is left to the caller.
 */
#include "ui/main/SplashForm.h"

#include "ui/main/MainForm.h"
#include "ui/widgets/ImageData.h"
#include "base/Product.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "ui/widgets/FormSupport.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace wzk {

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(ProductName());
    setFixedSize(456, 168);
    // White and black are fixed here, so a dark desktop scheme does not change the window.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* title = new QLabel(ProductName(), this);
    title->setObjectName(QStringLiteral("_TitleLabel"));
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("_VersionLabel"));
    m_info = new QLabel(QStringLiteral("Das Programm für Ihre Familienforschung"), this);
    m_info->setObjectName(QStringLiteral("Label2"));
    m_info->setWordWrap(true);

    // The badge of a copy that runs from a stick, as in the about box.
    m_usb = new QLabel(this);
    m_usb->setObjectName(QStringLiteral("USBImage"));
    m_usb->setPixmap(TImageData::Picture(QStringLiteral("ic"), QStringLiteral("Vista-usb - portable "), QSize(150, 24)));
    m_usb->setVisible(IsPortableMode());

    auto* layout = new QVBoxLayout(this);
    // The left margin of 168 keeps the labels clear of the tree, whose crown reaches to x = 102 +
    // 26 = 128.
    layout->setContentsMargins(168, 24, 20, 20);
    layout->addWidget(title);
    layout->addWidget(m_version);
    layout->addWidget(m_usb);
    layout->addStretch(1);
    layout->addWidget(m_info);

    ApplyFormFont(this);
    QFont big = title->font();
    big.setPointSize(22);
    big.setBold(true);
    title->setFont(big);
    TranslateForm(this);
}

void TSplashForm::FormShow()
{
    // Read straight from the file: the language is not active yet.
    m_version->setText(ProgramVersionLine(TranslateKeyDirect(QStringLiteral("Version"))));
    const QString years = QStringLiteral(" © ") + CopyrightYearsText();
    // The years are added once only: on a second FormShow the text already ends with them and
    // stays as it is.
    if (!m_info->text().endsWith(years))
        m_info->setText(m_info->text() + years);
    m_usb->setVisible(IsPortableMode());
    // Over the place the main window takes, before it is shown.
    if (const TMainForm* main = MainForm()) {
        // With a main window at left 100 and 1000 wide, the 456 wide splash goes to 100 + 500 -
        // 228 = 372.
        const QRect r = main->frameGeometry();
        move(r.left() + r.width() / 2 - width() / 2, r.top() + r.height() / 2 - height() / 2);
    } else {
        move(GetCenteredLeft(width()), GetCenteredTop(height()));
    }
}

void TSplashForm::mousePressEvent(QMouseEvent*) { CloseIt(); }

void TSplashForm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // A little tree in its basket at the left.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing order matters: the crown covers the top of the trunk, and the basket, which
    // begins at y = 118, covers its foot, which reaches y = 130.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6b, 0x4a, 0x2b));
    p.drawRect(QRectF(70, 70, 14, 60));
    p.setBrush(QColor(0x3c, 0x8d, 0x40));
    for (const QPointF c : {QPointF(77, 52), QPointF(52, 70), QPointF(102, 70), QPointF(62, 40), QPointF(92, 40)})
        p.drawEllipse(c, 26, 22);
    p.setBrush(QColor(0xb0, 0x7d, 0x45));
    QPainterPath basket;
    basket.moveTo(36, 118);
    basket.lineTo(118, 118);
    basket.lineTo(108, 150);
    basket.lineTo(46, 150);
    basket.closeSubpath();
    p.drawPath(basket);
    p.setPen(QPen(QColor(0x8a, 0x5c, 0x2e), 2));
    for (int y = 126; y < 150; y += 8)
        p.drawLine(QPointF(42, y), QPointF(112, y));
    p.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace wzk
