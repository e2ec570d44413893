#pragma once
// The picture viewer: the pictures of a series of persons one by one, large,
// over the main window, with the person list at the right.  "Gehe zu ..."
// (or a double click in the list) closes it on the chosen person; a click
// on the picture opens its file through the checked opener.

#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace wzk {

class TPerson;
struct TPictureListEntry;

class TPicViewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPicViewForm(QWidget* parent = nullptr);

    // Shows the list's persons from the first; the chosen person (null on
    // close) and the picture position it was on.
    TPerson* Run(const QList<TPictureListEntry>& list, int& pictureIndex);
    // Fills the person list (one entry per line of the picture overview).
    void SetList(const QList<TPictureListEntry>& list);

    void ShowPictureAt(int k);
    void FirstClick();     // "zum ersten Bild"
    void PreviousClick();  // "ein Bild vor"
    void NextClick();      // "ein Bild weiter"
    void LastClick();      // "zum letzten Bild"
    void GoClick();        // "Gehe zu ..."
    void PictureClick();
    void PersListClick();

    TPerson* ShownPerson = nullptr;
    int PictureIndex = 0;
    TPerson* ChosenPerson = nullptr;
    QListWidget* PersList() const { return list_; }
    QLabel* Picture() const { return picture_; }
    QPushButton* PreviousButton() const { return previous_; }
    QPushButton* NextButton() const { return next_; }
    // The file shown, empty for none.
    QString ShownPath() const { return shownPath_; }

    // Where files and addresses go (the checked opener); tests record them.
    static std::function<bool(const QString&)> OpenAddress;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPerson* PersonAt(int row) const;
    void SelectPerson(int row);

    QString shownPath_;
    QWidget* menuPanel_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* go_ = nullptr;
    QWidget* picturePanel_ = nullptr;
    QLabel* picture_ = nullptr;
    QPushButton *first_ = nullptr, *previous_ = nullptr, *next_ = nullptr, *last_ = nullptr, *close_ = nullptr;
};

TPicViewForm& PicViewForm();

}  // namespace wzk
