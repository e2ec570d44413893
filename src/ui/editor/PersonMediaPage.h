#pragma once
// The media page of the person editor ("Medien"): the person's own media
// as thumbnails with, above them, the title, date, category and main-picture
// mark of the medium shown and the details of its file; buttons to add,
// remove, move, copy and open.  It keeps the small main picture of the
// window's header in step.  What is written where is core/MediaEdits.h.

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace wzk {

class TPerson;

class TPersonMediaPage : public QWidget {
    Q_OBJECT
public:
    explicit TPersonMediaPage(QWidget* parent = nullptr);

    // The person shown (null: none).
    std::function<TPerson*()> Person;
    // The date box's exit (the typed date in its stored form).
    std::function<void(QLineEdit* box)> DateExit;
    // The copy button (the copy dialog for the medium shown).
    std::function<void()> CopyClick;
    // After every change of the list (the tab's picture follows).
    std::function<void()> ListChanged;

    // Fills the list from the person and shows the first medium.
    void Show();
    // Writes the boxes into the medium shown.
    void StoreMediaEdits();
    // The buttons' commands.
    void PicAddClick();
    void PicDelClick(bool ask);
    void PicMove(bool up);
    void PicOpenPicClick();
    void PicOpenPathClick();
    void cbPrimPicClick();
    // Attaches files in order (dropped or chosen); a missing one is reported.
    void AttachFiles(const QStringList& files);
    // The header picture: the person's main picture, or the silhouette of
    // its sex; true when the picture shown changed.
    bool UpdateProfileImage();
    // Loads the header's picture anew (after a change of sex its silhouette).
    void ResetProfileImage();
    // Selects the main picture's item.
    void ProfileImageClick();
    int ShownMedium() const { return m_picTag; }

    QListWidget* PicView = nullptr;
    QLabel* ProfileImage = nullptr;
    QWidget *PicTopPanel = nullptr;
    QGroupBox *PicTopLeftPanel = nullptr, *PicTopRightPanel = nullptr;
    QLineEdit *PicTitle = nullptr, *PicDate = nullptr;
    QComboBox* PicCategory = nullptr;
    QCheckBox* PrimPic = nullptr;
    QLabel *PicFilename = nullptr, *PicPath1 = nullptr, *PicPath2 = nullptr, *PicSize = nullptr, *PicFormat = nullptr;
    QToolButton *PicAdd = nullptr, *PicDel = nullptr, *PicUp = nullptr, *PicDown = nullptr, *PicCopy = nullptr,
                *PicCutoff = nullptr, *PicOpenPic = nullptr, *PicOpenPath = nullptr;

protected:
    // Delete in the list removes the medium shown, after the question.
    void keyPressEvent(QKeyEvent* event) override;

private:
    TPerson* P() const { return Person ? Person() : nullptr; }
    void PicViewChange();
    void ShowSelectedMedia();
    void UpdateMediaButtons();
    void AfterAdding();
    int m_picTag = -1;      // the medium the boxes show; -1 none
    int m_profileTag = -2;  // the medium the header shows; -1 none, -2 reload
    bool m_filling = false;
};

}  // namespace wzk
