#pragma once
// The sources and media tabs of a fact: its citations with the text,
// source, quote, note and quality tabs of the one shown, and its media with
// the title, date and category of the one shown.  The person's fact tabs and
// the partner page's partnership tabs each hold one set; what is written
// where is core/FactSourceEdits.h.

#include "core/FactSourceEdits.h"

#include <QList>
#include <QObject>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;

namespace wzk {

class TMediaSheet;
class TMyData;
class TPerson;

class TFactSourceSheets : public QObject {
    Q_OBJECT
public:
    // Adds the sources and the media sheet to the tabs.  Object names carry
    // the prefix ("Spouse": "SpouseSourceList", "_SpousePicTitle"); withDate
    // gives the media a date box, shown for a record's own media.
    TFactSourceSheets(QTabWidget* tabs, const QString& prefix, bool withDate);

    // The person whose change flag every edit sets.
    std::function<TPerson*()> Person;

    // Shows the citations and media of the node (null: none); the first
    // citation and the first medium are shown.
    void Show(TMyData* node, bool sources, bool media);
    // Writes the citation and the medium shown into the node.
    void Store();

    // For a store made elsewhere (the partnership's): what the tabs hold ...
    bool CitationPending() const;
    TMyData* ShownCitation() const { return m_citation; }
    TCitationInput CitationInput() const;
    int ShownMedium() const;
    TMediaBoxes MediaInput() const;
    // ... and the citation left after it (null: none, or dropped).
    void Stored(TMyData* citation);

    // The source manager as the citation commands call it: with
    // startWithNewSource it starts a new source in its list, with a source
    // record it shows that record alone.  Returns false for cancel, else
    // true with the record chosen there (null: none chosen).
    struct TSourceManagerCall {
        bool StartWithNewSource = false;
        TMyData* EditSource = nullptr;
    };
    static std::function<bool(const TSourceManagerCall& call, TMyData*& chosen)> SourceManager;
    // After a link or an edit of a source record (the person's sources page follows).
    std::function<void()> SourcesChanged;
    // Opens a web address of a citation (the editor's checked opener).
    std::function<void(const QString& address)> OpenWeb;
    // The copy button (the copy dialog for the citation shown).
    std::function<void()> CopyClick;

    // "Quellenverwaltung: auswählen/hinzufügen": links the shown citation to a
    // source record; without the dialog a text citation always becomes a new
    // record.
    void SourceAddAction(bool dialog);
    // "Quelle bearbeiten": the linked source record in the source manager.
    void SourceEditClick();
    // The tab of the sources came to the front: the source's page for a
    // linked citation, else its text.
    void ShowTextOrSourcePage();

    // The buttons of the two sheets.
    void CitationNew();
    void CitationDelete(bool ask);
    // Moves the selected citation one place up or down among the fact's lines.
    void CitationMove(bool up);
    void MediumAdd();
    void MediumDelete(bool ask);

    QWidget* SourcesSheet = nullptr;
    QWidget* MediaSheet = nullptr;
    QListWidget* SourceList = nullptr;
    QPlainTextEdit* SourceMemo = nullptr;  // "Text": a text citation's value
    QTabWidget* SourcePages = nullptr;
    QLineEdit *SourceTitle = nullptr, *SourcePage = nullptr, *SourceDate = nullptr, *SourceWeb = nullptr;
    QPlainTextEdit *QuoteMemo = nullptr, *SourceNoteMemo = nullptr;
    QComboBox* Quality = nullptr;
    QToolButton *SourceNew = nullptr, *SourceDel = nullptr, *SourceUp = nullptr, *SourceDown = nullptr,
                *SourceCopy = nullptr;
    QToolButton *SourceAdd2 = nullptr, *SourceEdit = nullptr, *SourceWebLink = nullptr;
    QListWidget* MediaList = nullptr;
    QWidget* MediaInfo = nullptr;
    QLineEdit *MediaTitle = nullptr, *MediaDate = nullptr;
    QLabel* MediaDateLabel = nullptr;
    QComboBox* MediaCategory = nullptr;
    QToolButton *MediaAdd = nullptr, *MediaDel = nullptr;
    // The fact's media and the media of the citation shown.
    TMediaSheet* Media = nullptr;
    TMediaSheet* CitationMedia = nullptr;
    // The citation's name when its first medium comes (tests put their own);
    // false for cancel.
    static std::function<bool(QString& name)> AskSourceNameHook;

private:
    TPerson* CurrentPerson() const { return Person ? Person() : nullptr; }
    void BuildSources(QTabWidget* tabs, const QString& prefix);
    void BuildMedia(QTabWidget* tabs, const QString& prefix, bool withDate);
    // The citation list's selection changed: the citation shown is stored,
    // the selected one shown.
    void CitationSelected();
    void StoreShownCitationNow();
    void StoredCitation(TMyData* left);
    void ShowCitation(TMyData* citation);
    void UpdateSourceButtons();
    // The pictures of the citation tabs and of the sources tab.
    void UpdateCitationIcons();
    // A new citation for a medium added while none is shown.
    TMyData* MakeCitationForMedia();
    void AskSourceName();

    TMyData* m_node = nullptr;
    QSplitter* m_sourceSplit = nullptr;
    bool m_withDate = false;
    // The partnership's copy button stays enabled with any entry selected,
    // also while it is shown for text typed before a citation exists.
    bool m_partnership = false;
    QList<QLabel*> m_sourceLabels;  // title, page, date, web: enabled for a linked citation
    bool m_filling = false;
    // The citation shown: its entry (-1 none: typing makes one; -2 nothing
    // to store) and its line.
    int m_sourceTag = -2;
    TMyData* m_citation = nullptr;
    QWidget* m_picsPage = nullptr;
    QWidget *m_textPage = nullptr, *m_sourcePage = nullptr, *m_quotePage = nullptr, *m_notePage = nullptr,
            *m_qualityPage = nullptr;
};

}  // namespace wzk
