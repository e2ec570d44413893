/*
 * Shows one picture from a file or the clipboard and keeps zoom factor, slider position and scaled
 * pixmap in step. ShowPicture loads the unscaled image; each zoom change then ends in ApplyZoom,
 * which scales from that image again. Slider position 0 means fitted to the window, while higher
 * positions change the zoom relative to the last handled position. The caller's window is
 * remembered for side-by-side placement until the preview closes.
 */
#include "ui/places/PreviewForm.h"

#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/widgets/FormSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace wzk {

namespace {

QToolButton* PanelButton(const char* name, const char* hint, const char* icon, QStyle::StandardPixmap fallback)
{
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(hint));
    QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon));
    // An icon theme may lack the name, so the style's standard icon stands in and no button is
    // left blank.
    b->setIcon(themed.isNull() ? QApplication::style()->standardIcon(fallback) : themed);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

TPreviewForm& PreviewForm() { return MainWindowDialog<TPreviewForm>(); }

TPreviewForm::TPreviewForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PreviewForm"));
    setProperty("HelpContext", 614);
    setWindowTitle(QStringLiteral("Vorschau"));
    setModal(false);
    setSizeGripEnabled(true);
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("ImageScrollBoxNew"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    picture_ = new QLabel;
    picture_->setObjectName(QStringLiteral("_Picture"));
    picture_->setCursor(Qt::OpenHandCursor);
    // The label has no drag handling of its own; eventFilter turns mouse moves over it into
    // scrolling.
    picture_->installEventFilter(this);
    scroll_->setWidget(picture_);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("ControlPanel"));
    bigger_ = PanelButton("BiggerButton", "vergrößern", "zoom-in", QStyle::SP_ArrowUp);
    smaller_ = PanelButton("SmallerButton", "verkleinern", "zoom-out", QStyle::SP_ArrowDown);
    expand_ = PanelButton("ExpandButton", "Originalgröße", "zoom-original", QStyle::SP_TitleBarMaxButton);
    collapse_ = PanelButton("CollapseButton", "an Fenster anpassen", "zoom-fit-best", QStyle::SP_TitleBarNormalButton);
    sideBySide_ = PanelButton("SideBySideButton", "Fenster Seite-an-Seite", "view-dual", QStyle::SP_ToolBarHorizontalExtensionButton);
    open_ = PanelButton("OpenButton", "Bild extern öffnen", "document-open", QStyle::SP_DialogOpenButton);
    track_ = new QSlider(Qt::Horizontal);
    track_->setObjectName(QStringLiteral("TrackBar"));
    track_->setRange(0, 100);
    track_->setTickPosition(QSlider::NoTicks);
    track_->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    for (QToolButton* b : {smaller_, bigger_, expand_, collapse_, sideBySide_, open_})
        row->addWidget(b);
    row->addWidget(track_, 1);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(scroll_, 1);
    l->addWidget(panel);

    connect(track_, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
    connect(bigger_, &QToolButton::clicked, this, [this] { BiggerButtonClick(); });
    connect(smaller_, &QToolButton::clicked, this, [this] { SmallerButtonClick(); });
    connect(expand_, &QToolButton::clicked, this, [this] { ExpandButtonClick(); });
    connect(collapse_, &QToolButton::clicked, this, [this] { CollapseButtonClick(); });
    connect(sideBySide_, &QToolButton::clicked, this, [this] { SideBySideButtonClick(); });
    connect(open_, &QToolButton::clicked, this, [this] { OpenButtonClick(); });
    ApplyFormFont(this);
    TranslateForm(this);
}

bool TPreviewForm::ShowPicture(QWidget* caller, const QString& fileName, const QRect& area)
{
    caller_ = caller;
    if (!isVisible()) {
        // Only a hidden window is placed. It is 40 smaller than the area each way but at least
        // 400, and centred: an area of 1000 x 700 at 0,0 gives 960 x 660 at 20,20. A left or top
        // edge that would be negative becomes 0.
        const int w = std::max(area.width() - 40, 400);
        const int h = std::max(area.height() - 40, 400);
        const int left = std::max(area.left() + area.width() / 2 - w / 2, 0);
        const int top = std::max(area.top() + area.height() / 2 - h / 2, 0);
        resize(w, h);
        move(left, top);
    }
    fileName_ = fileName;
    open_->setVisible(!fileName.isEmpty());
    // The former picture goes before the new one is read, so after a failure the window does not
    // show an old picture under a new file name.
    image_ = QImage();
    picture_->clear();
    if (fileName.isEmpty()) {
        image_ = QApplication::clipboard()->image();
    } else {
        QImageReader reader(fileName);
        reader.setAutoTransform(Options().ExifAdjustOrientation);
        image_ = reader.read();
    }
    if (image_.isNull()) {
        ShowMessageBox(TranslateKey(QStringLiteral("ErrorWhileOpening")), MB_OK | MB_ICONERROR,
                       QStringLiteral("ErrorWhileOpening"));
        return false;
    }
    const QString word = TranslateKey(QStringLiteral("Preview"));
    setWindowTitle(fileName.isEmpty() ? word : word + QStringLiteral(" - ") + fileName);
    SetPosition(0);
    // A window already open keeps its place but follows its new caller.
    sideBySide_->setVisible(caller_ && caller_->isVisible());
    // Showing a hidden window runs showEvent, which fits the picture. A visible window gets no
    // such event, so the TrackBarChange below does the fitting for it.
    show();
    raise();
    activateWindow();
    TrackBarChange();
    return true;
}

int TPreviewForm::Position() const { return track_->value(); }

bool TPreviewForm::LargerThanView() const
{
    const QSize view = scroll_->viewport()->size();
    return image_.width() > view.width() || image_.height() > view.height();
}

// The smaller of the two ratios lets the whole picture fit: 2000 x 1000 in a view of 800 x 600
// gives min(0.4, 0.6), so 40 percent. Without a picture it returns 100, which avoids dividing by
// zero. For a small picture the result exceeds 100; FitOrActual does not use it then.
double TPreviewForm::FitZoom() const
{
    if (image_.isNull())
        return 100;
    const QSize view = scroll_->viewport()->size();
    return 100.0 * std::min(double(view.width()) / image_.width(), double(view.height()) / image_.height());
}

// Moves the slider with its signal blocked, so TrackBarChange does not alter the zoom.
// lastPosition_ must move along, because the next slider step is measured from it. The caller sets
// zoom_ itself.
void TPreviewForm::SetPosition(int position)
{
    const QSignalBlocker block(track_);
    track_->setValue(position);
    lastPosition_ = position;
}

// Shrinks a picture that is too large and leaves a smaller one at 100 percent instead of enlarging
// it. The button for the original size appears only where it would change something.
void TPreviewForm::FitOrActual()
{
    zoom_ = LargerThanView() ? FitZoom() : 100;
    collapse_->hide();
    expand_->setVisible(LargerThanView());
}

void TPreviewForm::TrackBarChange()
{
    const int position = track_->value();
    if (position > 0) {
        // Each slider position is worth two percentage points, added to the current zoom: from a
        // fitted 40 percent, moving from 0 to 4 gives 48. An unchanged position adds nothing, so
        // calling this again is harmless. The lower limit is 1 percent.
        zoom_ = std::max(1.0, zoom_ + 2.0 * (position - lastPosition_));
        collapse_->show();
        expand_->hide();
    } else {
        FitOrActual();
    }
    lastPosition_ = position;
    ApplyZoom();
}

void TPreviewForm::ApplyZoom()
{
    if (image_.isNull())
        return;
    // Rounding could give 0 for a narrow picture at low zoom, so each side keeps at least one
    // pixel.
    const QSize size(std::max(1, int(std::lround(image_.width() * zoom_ / 100))),
                     std::max(1, int(std::lround(image_.height() * zoom_ / 100))));
    picture_->setPixmap(QPixmap::fromImage(image_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // The scroll area does not resize its widget, so the label needs the new size for the scroll
    // bars to match.
    picture_->resize(size);
}

// Four positions are eight percentage points. Reaching 0 returns to the fitted view. The zoom
// follows through the slider's valueChanged signal, as it does for the bigger button.
void TPreviewForm::SmallerButtonClick()
{
    if (track_->value() > track_->minimum())
        track_->setValue(std::max(0, track_->value() - 4));
}

void TPreviewForm::BiggerButtonClick()
{
    if (track_->value() < track_->maximum())
        track_->setValue(std::min(100, track_->value() + 4));
}

void TPreviewForm::CollapseButtonClick()
{
    FitOrActual();
    SetPosition(0);
    ApplyZoom();
}

void TPreviewForm::ExpandButtonClick()
{
    const bool larger = LargerThanView();
    const double fit = FitZoom() / 100;
    zoom_ = 100;
    collapse_->show();
    expand_->hide();
    // Keeps 100 % at a position from which the slider's steps go on.
    SetPosition(larger ? std::clamp(100 - int(std::lround(100 * fit)) / 2, 1, 100) : 0);
    ApplyZoom();
}

void TPreviewForm::SideBySideButtonClick()
{
    QWidget* caller = caller_;
    if (!caller)
        return;
    QScreen* screen = caller->screen() ? caller->screen() : QApplication::primaryScreen();
    const QRect work = screen->availableGeometry();
    const int W = work.width();
    QRect c = caller->frameGeometry();
    // A caller wider than half the screen is narrowed around its own centre. With W = 1920 and a
    // frame of 1600 at 100, the new left edge is 100 + 800 - 480 = 420. resize() counts without
    // the frame, so the frame's width is taken off the 960.
    if (c.width() > W / 2) {
        const int newLeft = c.left() + c.width() / 2 - W / 4;
        caller->resize(W / 2 - (c.width() - caller->width()), caller->height());
        caller->move(newLeft, c.top());
        c = caller->frameGeometry();
    }
    resize(W - c.width(), work.height());
    if (caller->isVisible()) {
        // The caller goes to the screen edge it is nearer to and the preview takes the other side;
        // with equal gaps the caller goes right. In the example the gaps are 420 and 540, so the
        // caller moves left and the preview starts at 960.
        if (c.left() - work.left() < work.right() - c.right()) {
            caller->move(work.left(), caller->y());
            move(work.left() + c.width(), work.top());
        } else {
            caller->move(work.left() + W - c.width(), caller->y());
            move(work.left(), work.top());
        }
    }
}

void TPreviewForm::OpenButtonClick()
{
    if (fileName_.isEmpty())
        return;
    // A name that is neither a web address nor an existing file is ignored, for instance when the
    // file was deleted after it was shown.
    if (IsWebAddress(fileName_) || QFileInfo(fileName_).isFile())
        OpenUrlOrFile(fileName_);
}

void TPreviewForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // At position 0 the picture is fitted to the new size; at other positions the zoom stays as it
    // is.
    TrackBarChange();
}

void TPreviewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    sideBySide_->setVisible(caller_ && caller_->isVisible());
    CollapseButtonClick();
}

void TPreviewForm::closeEvent(QCloseEvent* event)
{
    // From here CallerForm returns null until ShowPicture names a new caller.
    caller_ = nullptr;
    QDialog::closeEvent(event);
}

void TPreviewForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Goes through close() so that closeEvent runs and forgets the caller.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture_) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Global positions are needed because scrolling moves the label under the pointer,
            // which would shift positions measured within it.
            dragFrom_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            picture_->setCursor(Qt::ClosedHandCursor);
        } else if (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
            const QPoint now = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            const QPoint d = now - dragFrom_;
            dragFrom_ = now;
            // The picture follows the pointer: a move from x 500 to 480 gives d.x() = -20 and
            // raises the scroll value by 20. The start point moves along, so each event adds only
            // its own distance.
            scroll_->horizontalScrollBar()->setValue(scroll_->horizontalScrollBar()->value() - d.x());
            scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->value() - d.y());
        } else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Leave) {
            picture_->setCursor(Qt::OpenHandCursor);
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace wzk
