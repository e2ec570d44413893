#pragma once
// One media list of the editor's fact tabs: the media of a fact, or of the
// citation shown, as thumbnails with the title, category (and for a
// record's own media the date) of the medium shown, and the buttons to add,
// remove, move, copy, open and open the folder.  The boxes are written back
// when the user leaves the medium (core/FactSourceEdits.h).

#include "core/FactSourceEdits.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class QWidget;

namespace wzk {

class TMyData;
class TPerson;

// The object name of a part of a media sheet: "FactPicView",
// "_FactSourcePicTitle"; with a prefix "Fact" gives way to it
// ("SpousePicAdd").
QString MediaSheetPartName(const QString& prefix, const char* stem, const char* part);

class TMediaSheet : public QObject {
    Q_OBJECT
public:
    // Builds the sheet into the page; name(base) gives the object name of
    // a part ("View", "Info", "_Title", "Add", ... after the list's stem).
    TMediaSheet(QWidget* page, const std::function<QString(const char* part)>& name, bool withDate);

    std::function<TPerson*()> Person;
    // Files are copied by the editor's rules (false: the details dialog's,
    // which also writes no "FORM" line).
    bool EditorRules = true;
    // "Verzeichnis öffnen" selects the file in its folder (false: opens the
    // bare folder, as the details dialog's citation pictures do).
    bool FolderSelectsFile = true;
    // Removing an empty entry marks the person changed too (the partnership
    // citations' pictures).
    bool MarkEveryRemoval = false;
    // The node to attach to when none is shown (a citation made for it);
    // null: adding needs a node shown.
    std::function<TMyData*()> MakeNode;
    // After a medium was attached (the citation's source-name question).
    std::function<void()> Attached;
    // A pasted picture with the title typed for it, before it is attached
    // (a citation takes the title as its text).
    std::function<void(const QString& title)> Pasted;
    std::function<void()> CopyClick;
    // After the list changed (tab pictures).
    std::function<void()> ListChanged;

    // Shows the node's media (null: none) and its first medium.
    void Show(TMyData* node);
    TMyData* Node() const { return m_node; }
    // Writes the boxes into the medium shown.
    void Store();
    int ShownMedium() const { return m_picTag; }
    TMediaBoxes Input() const;
    // After a store made elsewhere: the boxes count as unchanged.
    void Stored();

    void Add();
    void Delete(bool ask);
    // Removes the last medium without the question (what the user just
    // declined); its file may still go after "DeleteFileAlso".
    void DeleteLast();
    // The details dialog's lists have no category box.
    void HideCategory();
    void Move(bool up);
    void Open();
    void OpenFolder();
    // Attaches the files in order (a missing one is reported and skipped).
    void AttachFiles(const QStringList& files);
    // Files dropped on the list are attached (where a window has no hook
    // of its own for them).
    void AcceptFileDrops();

    QListWidget* View = nullptr;
    QWidget* Info = nullptr;
    QLineEdit *Title = nullptr, *Date = nullptr;
    QLabel* DateLabel = nullptr;
    QComboBox* Category = nullptr;
    QToolButton *AddButton = nullptr, *DelButton = nullptr, *UpButton = nullptr, *DownButton = nullptr,
                *CopyButton = nullptr, *OpenButton = nullptr, *OpenPathButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPerson* P() const { return Person ? Person() : nullptr; }
    void Selected();
    void ShowMedium();
    void UpdateButtons();
    void SelectLast();
    TMyData* m_node = nullptr;
    bool m_withDate = false;
    bool m_filling = false;
    int m_picTag = -1;
};

}  // namespace wzk
