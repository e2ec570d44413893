#pragma once
// The HTML options, shown before any HTML output is written: the heading of
// the output, six page colours and the font family; for the web export also
// privacy, the creator's address, notes, sources and pictures.  OK stores
// the options and writes them to the settings file at once; Cancel leaves
// everything as it was and the caller abandons the output.

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace wzk {

class THTMLOptionenForm : public QDialog {
    Q_OBJECT
public:
    explicit THTMLOptionenForm(QWidget* parent = nullptr);

    void FormShow();
    void OKClick();
    int exec() override;
    // The colour button of a working colour (0 background, 1 to 5 the text
    // colours) asks for a colour; the chooser returns false on Cancel.
    void ColourClick(int index);
    void FontChange();
    // Shows the web-only controls (the web export) or hides them (lists).
    void SetWebControlsVisible(bool pictures, bool privacy);

    std::function<bool(int& colour)> ChooseColour;

    QLineEdit* Title = nullptr;
    QComboBox* Font = nullptr;
    QCheckBox *Privacy = nullptr, *AuthorsAddress = nullptr, *Notes = nullptr, *Sources = nullptr;
    QGroupBox* Pictures = nullptr;
    QCheckBox *OnlyFirstPicture = nullptr, *RightClickProtection = nullptr;
    QToolButton* PrivacyOptions = nullptr;
    std::array<QPushButton*, 6> ColourButtons{};
    std::array<int, 6> WorkingColours{};  // HTMLColor, HTMLColor1 .. HTMLColor5

private:
    void DrawSwatches();
    QWidget* m_samplePanel = nullptr;
    std::array<QLabel*, 5> m_samples{};
};

THTMLOptionenForm& HTMLOptionenForm();

}  // namespace wzk
