#pragma once
// The picture size dialog "Bildgröße": before a poster chart is saved as a
// picture it shows the chart's size in millimetres and the recommended
// largest size in pixels, and lets the user choose width, height or
// resolution, keeping the proportions of the recommended size on request.
// The caller sets the four fields, shows it modally and reads the pixel
// size after OK.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wzk {

class TBildgroesseForm : public QDialog {
    Q_OBJECT
public:
    explicit TBildgroesseForm(QWidget* parent = nullptr);

    // In: the recommended maximum; out: the chosen size.
    int PixelWidth = 0, PixelHeight = 0;
    // The chart's size in whole millimetres.
    int WidthMm = 0, HeightMm = 0;

    void FormShow();
    void MyBreiteExit();
    void MyHoeheExit();
    void MyDPIExit();
    void OKClick();

    QLineEdit* WidthEdit() const { return m_width; }
    QLineEdit* HeightEdit() const { return m_height; }
    QLineEdit* DpiEdit() const { return m_dpi; }
    QCheckBox* Proportional() const { return m_proportional; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    double WidthInches() const;
    // The number in the edit (at least 1), which the edit then shows.
    static int ReadNumber(QLineEdit* edit);
    QLabel* m_maxWidth = nullptr;
    QLabel* m_maxHeight = nullptr;
    QLabel* m_mmWidth = nullptr;
    QLabel* m_mmHeight = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_dpi = nullptr;
    QCheckBox* m_proportional = nullptr;
    QPushButton* m_ok = nullptr;
};

TBildgroesseForm& BildgroesseForm();

}  // namespace wzk
