#pragma once
// The picture preview: one picture (a file, or the clipboard's picture) in a
// window that stays open beside its caller, zoomed by a slider and buttons,
// fitted to the window or at its own size, placed side by side with the
// caller, and opened in the desktop's program.

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QRect>

class QLabel;
class QScrollArea;
class QSlider;
class QToolButton;

namespace wzk {

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPreviewForm(QWidget* parent = nullptr);

    // Shows the picture; an empty file name shows the clipboard's picture.
    // area is the caller's rectangle (a hidden preview is centred on it).
    // False (message "ErrorWhileOpening") when the picture cannot be read.
    bool ShowPicture(QWidget* caller, const QString& fileName, const QRect& area);

    QString PreviewFileName() const { return fileName_; }
    QWidget* CallerForm() const { return caller_; }
    double Zoom() const { return zoom_; }
    int Position() const;
    // The picture is larger than the view in either direction.
    bool LargerThanView() const;
    double FitZoom() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TrackBarChange();
    void SetPosition(int position);  // without running the handling
    void FitOrActual();
    void SmallerButtonClick();
    void BiggerButtonClick();
    void ExpandButtonClick();
    void CollapseButtonClick();
    void SideBySideButtonClick();
    void OpenButtonClick();
    void ApplyZoom();

    QScrollArea* scroll_ = nullptr;
    QLabel* picture_ = nullptr;
    QSlider* track_ = nullptr;
    QToolButton *bigger_ = nullptr, *smaller_ = nullptr, *expand_ = nullptr, *collapse_ = nullptr,
                *sideBySide_ = nullptr, *open_ = nullptr;
    QImage image_;
    QString fileName_;
    QPointer<QWidget> caller_;
    double zoom_ = 100;
    int lastPosition_ = 0;
    QPoint dragFrom_;
};

// The one preview window of the program.
TPreviewForm& PreviewForm();

}  // namespace wzk
