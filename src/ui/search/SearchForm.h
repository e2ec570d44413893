#pragma once
// The search and replace dialog and its hit list.  The dialog collects the
// search words (or an identifier), the replacement and the main search
// options; RunSearch searches all persons, shows the hits or goes straight
// to the first one and opens the person editor at the line of the hit, or
// replaces in all hits.  It also loads and saves search-word lists (".sb").

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QButtonGroup;
class QGroupBox;

namespace wzk {

class TMyData;
class TPerson;

// The editor's start page for the line of a hit (a node of the person's
// tree or of a record it links): 0 none, 2 a parent family, 3 a partnership,
// 6 the first note, 7 the first source, 8 media, 9 a task, 10 any other
// line.  node is taken up to its top-level line; for a media line it becomes
// the line to show.
int StartPageOfHit(TPerson* person, TMyData*& node);

class TSuchlisteForm : public QDialog {
    Q_OBJECT
public:
    explicit TSuchlisteForm(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;
    void AllesErsetzenClick();
    void CopyTextClick();
    void SaveTextClick();
    void AddMerklisteClick();

    // The person chosen with OK.
    TPerson* ChosenPerson = nullptr;
    QListWidget* List() const { return m_list; }
    QPushButton* ReplaceButton() const { return m_replace; }

private:
    QGroupBox* m_group = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_replace = nullptr;
};

class TSuchNachForm : public QDialog {
    Q_OBJECT
public:
    explicit TSuchNachForm(QWidget* parent = nullptr);

    // mode 1 search, 0 replace.
    void RunSearch(int mode);
    bool LoadSearchWordList();
    void SaveSearchWordList(bool ask);

    int exec() override;
    void accept() override;

    // Set by the identifier command before RunSearch, by the group delete
    // before showing the dialog itself; both used up by the showing.
    bool IdentifierOnce = false;
    bool SearchOnlyOnce = false;

    QTabWidget* Pages() const { return m_pages; }
    QLineEdit* SearchText() const { return m_search; }
    QLineEdit* FindText() const { return m_find; }
    QLineEdit* ReplaceText() const { return m_replaceWith; }
    QLineEdit* IdentifierText() const { return m_identifier; }
    QPlainTextEdit* WordList() const { return m_words; }
    QCheckBox* HitListFirst() const { return m_hitList; }
    TSuchlisteForm& HitList() { return *m_hits; }

private:
    void FormShow();
    void OptionenClick();
    QWidget* ActivePage() const;

    int m_mode = 1;
    QTabWidget* m_pages = nullptr;
    QWidget *m_searchPage = nullptr, *m_listPage = nullptr, *m_replacePage = nullptr, *m_idPage = nullptr;
    QLineEdit* m_search = nullptr;
    QRadioButton *m_all = nullptr, *m_any = nullptr, *m_exact = nullptr;
    QCheckBox *m_phonetic = nullptr, *m_wholeField = nullptr;
    QPlainTextEdit* m_words = nullptr;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replaceWith = nullptr;
    QButtonGroup* m_idKind = nullptr;
    QLineEdit* m_identifier = nullptr;
    QButtonGroup* m_idMatch = nullptr;
    QCheckBox *m_hitList = nullptr, *m_closedGroup = nullptr;
    TSuchlisteForm* m_hits = nullptr;
    QString m_lastWordFile;
};

TSuchNachForm& SuchNachForm();

}  // namespace wzk
