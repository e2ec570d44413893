/*
 * Runs a search or replace over all persons, from typed words to the editor opened at the line
 * found. RunSearch shows the dialog, whose controls FormShow sets from the options; accept then
 * writes the words into the loaded data and the settings into the options, and only after that
 * does RunSearch start the search, which reads its input from there. The hits arrive as a chain of
 * selection nodes, which the hit list turns into rows and lets the user choose from. The nodes and
 * persons are borrowed pointers, so the selection is cleared once the chosen person has been
 * handed to the editor.
 */
#include "ui/search/SearchForm.h"
#include "ui/editor/EditorWidgets.h"

#include "base/FileNames.h"
#include "core/Ages.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/MyData.h"
#include "core/NaviCache.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/SelectionStart.h"
#include "core/PersonNames.h"
#include "core/PersonSearch.h"
#include "core/RecordHelpers.h"
#include "core/ReplaceTexts.h"
#include "core/Watchlist.h"
#include "platform/PathsFolders.h"
#include "search/WordSearch.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/OptionFolders.h"
#include "settings/Optionen.h"
#include "settings/OutputFiles.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "ui/options/OptionenForm.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QPointer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// The node of the person selection a hit-list entry stands for.
constexpr int kNodeRole = Qt::UserRole + 1;

QString TextOrDots(const QString& s) { return s.isEmpty() ? QStringLiteral("...") : s; }

// A null item gives a null person, so callers may pass currentItem() of an empty list. The pointer
// was stored as void* from a TPerson*, and has to be cast back to exactly that type.
TPerson* PersonOf(const QListWidgetItem* item)
{
    return item ? static_cast<TPerson*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// The search-word list of the data as lines.
QStringList SearchWordLines()
{
    // Without loaded data the result is empty, which SaveSearchWordList treats like a list without
    // words.
    QStringList out;
    if (AllData)
        for (int i = 0; i < AllData->SearchWords.Count(); ++i)
            out << AllData->SearchWords.Get(i);
    return out;
}

// Replaces the whole list and does not append. Words given while no data is loaded are dropped.
void SetSearchWords(const QStringList& words)
{
    ClearSearchWords();
    if (AllData)
        for (const QString& w : words)
            AllData->SearchWords.Add(w);
}

}  // namespace

// The work is done in two steps: climb from the hit to its top-level line, then choose the page by
// that line's tag and by whether it belongs to the person's own tree.
int StartPageOfHit(TPerson* person, TMyData*& node)
{
    // FindSearchHit may yield no line for the target; page 0 then lets the editor open without a
    // place to go to.
    if (!node || !person)
        return 0;
    // The climb stops at the line whose parent is the root. For a hit in DATE under BIRT under the
    // person's root, DATE has a grandparent and moves up to BIRT, which has none, so BIRT is the
    // result.
    TMyData* line = node;
    while (line->GetParent() && line->GetParent()->GetParent())
        line = line->GetParent();
    const QString tag = line->GetTag();
    // The top line belongs to the person only if its parent is the very root node of the person;
    // equal tags would not tell it from a line of a linked record.
    const bool inPerson = line->GetParent() == person->Data;
    if (!inPerson) {
        // A line of a linked record: a family counts as the partnership.
        TMyData* root = line->GetParent() ? line->GetParent() : line;
        // If the hit is itself a root, it has no parent and stands as its own root here.
        node = line;
        return root->GetTag() == u"FAM" ? 3 : 10;
    }
    node = line;
    if (tag == u"FAMC")
        return 2;
    if (tag == u"_TODO")
        return 9;
    if (tag == u"FAM" || tag == u"FAMS")
        return 3;
    // Only the first note or source has a page of its own. A hit in the second NOTE line differs
    // from GetFact(tag, 0) and so gives 10, not 6.
    if (tag == u"NOTE" || tag == u"SOUR")
        return person->GetFact(tag, 0) == line ? (tag == u"NOTE" ? 6 : 7) : 10;
    if (tag == u"OBJE")
        return 8;
    return 10;
}

// ---- the hit list -------------------------------------------------------------------------

TSuchlisteForm::TSuchlisteForm(QWidget* parent) : QDialog(parent)
{
    // Builds the widgets once; the rows come in exec, so one form serves many searches.
    setObjectName(QStringLiteral("SuchlisteForm"));
    // Rows and ChosenPerson hold bare pointers into the data, so both are dropped together. The
    // lambda reads m_list when it runs, which is why it can be registered before the list exists.
    ForgetPersonsWithData(this, [this] {
        ChosenPerson = nullptr;
        m_list->clear();
    });
    setWindowTitle(QStringLiteral("_Trefferliste [99 Personen]"));
    auto* layout = new QVBoxLayout(this);
    m_group = Named(new QGroupBox(QStringLiteral("Personen (Name, Vorname)")), "Person");
    auto* g = new QHBoxLayout(m_group);
    m_list = Named(new QListWidget, "LBPersonen");
    // Rows stand in order of their text, not in order of the selection. A row number therefore
    // says nothing about the node, and each row has to carry its node pointer itself.
    m_list->setSortingEnabled(true);
    g->addWidget(m_list, 1);
    auto* tools = new QVBoxLayout;
    // The hints contain umlauts and are read as UTF-8; the icon names are plain theme names.
    auto tool = [&](const char* name, const char* hint, const char* icon) {
        auto* b = Named(new QToolButton, name);
        b->setToolTip(QString::fromUtf8(hint));
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        tools->addWidget(b);
        return b;
    };
    auto* copy = tool("CopyText", "Liste kopieren", "edit-copy");
    auto* save = tool("SaveText", "Liste speichern", "document-save");
    auto* watch = tool("AddMerkliste", "Personen zur Merkliste hinzufügen", "bookmark-new");
    tools->addStretch(1);
    g->addLayout(tools);
    layout->addWidget(m_group, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = Named(new QPushButton(QStringLiteral("&Gehe zu...")), "OK");
    ok->setDefault(true);
    m_replace = Named(new QPushButton(QStringLiteral("Alles &Ersetzen")), "AllesErsetzen");
    auto* close = Named(new QPushButton(QStringLiteral("Schließen")), "Abbruch");
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(m_replace);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TSuchlisteForm::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_replace, &QPushButton::clicked, this, &TSuchlisteForm::AllesErsetzenClick);
    connect(copy, &QToolButton::clicked, this, &TSuchlisteForm::CopyTextClick);
    connect(save, &QToolButton::clicked, this, &TSuchlisteForm::SaveTextClick);
    connect(watch, &QToolButton::clicked, this, &TSuchlisteForm::AddMerklisteClick);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    ApplyFormFont(this);
    resize(fontMetrics().height() * 34, fontMetrics().height() * 26);
    // Its texts in the interface language from the start.
    TranslateForm(this);
}

// Refills the list from the current selection on each showing, so the selection has to be built
// before the call. The caller also sets the state of the replace button beforehand.
int TSuchlisteForm::exec()
{
    TranslateForm(this);
    // Reset first, so that after a cancel no person of an earlier showing remains chosen.
    ChosenPerson = nullptr;
    {
        // The inner block ends the busy state before the modal loop starts; otherwise it would
        // last as long as the dialog is open.
        BusyScope busy;
        m_list->clear();
        for (TSelectionNode* node = FirstSelectionNode(); node; node = node->Next) {
            // Nodes without a person get no row, so the list can be shorter than the selection.
            if (!node->Person)
                continue;
            QString text = GetPersonListName(node->Person);
            const QString span = GetLifeSpanTextAge(node->Person, false);
            // Without a life span the row is the bare name, with no empty brackets after it.
            if (!span.isEmpty())
                text += QStringLiteral(" [") + span + u']';
            // Giving the list as parent inserts the item at its sorted place and hands it to the
            // list, which deletes it in clear().
            auto* item = new QListWidgetItem(text, m_list);
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(node->Person)));
            item->setData(kNodeRole, QVariant::fromValue(static_cast<void*>(node)));
        }
    }
    // The title counts rows, not nodes; an empty list takes the plural text with 0.
    setWindowTitle(m_list->count() == 1 ? TranslateKey(QStringLiteral("HitListOnePerson"))
                                        : TranslateKeyCount(QStringLiteral("HitListXPersons"), m_list->count()));
    // Row 0 is the first by text, which need not be the first node of the selection.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_list->setFocus();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    return QDialog::exec();
}

// With no current row a message is shown and the dialog stays open. Otherwise the choice is
// published through PersonSelection, CurrentPerson and the chosen names before the dialog closes,
// since RunSearch reads PersonSelection right after exec.
void TSuchlisteForm::accept()
{
    TPerson* person = PersonOf(m_list->currentItem());
    if (!person) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoPersonChoosen")), QStringLiteral("NoPersonChoosen"));
        return;
    }
    // The selection stands on the hit chosen: the editor steps on from it
    // and deletes it, not the first hit.
    PersonSelection = static_cast<TSelectionNode*>(m_list->currentItem()->data(kNodeRole).value<void*>());
    ChosenPerson = person;
    CurrentPerson = person;
    // A missing surname or given name is passed on as three dots, so neither text is ever empty.
    ChosenSurname = TextOrDots(person->GetValueByPath(u"NAME.SURN"));
    ChosenGivenNames = TextOrDots(person->GetValueByPath(u"NAME.GIVN"));
    QDialog::accept();
}

void TSuchlisteForm::AllesErsetzenClick()
{
    // Both texts were stored by the search dialog's accept, so they are those of the search that
    // filled this list.
    ReplaceInFoundPersons(SearchReplaceFind, SearchReplaceWith);
    SetDataModified(true);
    // The new text may itself contain the searched text, and a second run could then change the
    // same places again. RunSearch enables the button for the next replacement.
    m_replace->setEnabled(false);
}

void TSuchlisteForm::CopyTextClick()
{
    QString text;
    // Takes the rows as displayed and in display order, with a line end after the last one too.
    for (int i = 0; i < m_list->count(); ++i)
        text += m_list->item(i)->text() + QStringLiteral("\r\n");
    CopyTextToClipboard(text);
}

void TSuchlisteForm::SaveTextClick()
{
    FileDialogRequest request;
    request.save = true;
    request.title = TranslateKey(QStringLiteral("SaveProtocol"));
    request.folder = GetOutputFolder();
    // Only the last suffix is cut: a data file named tree.old.ged suggests a name starting with
    // "tree.old - ". Without a current file the program name takes its place.
    const QString base = QFileInfo(CurrentFileName).completeBaseName();
    request.fileName = (base.isEmpty() ? QStringLiteral("Wurzelkorb") : base) + QStringLiteral(" - ") +
                       TranslateKey(QStringLiteral("SearchResult")) + QStringLiteral(".txt");
    request.filters = {TranslateKey(QStringLiteral("TxtFilter"))};
    request.defaultExtension = QStringLiteral("txt");
    FileDialogAnswer answer;
    if (!Ui().ChooseFile(request, answer) || answer.path.isEmpty())
        return;
    // The text is the window title, the group caption and the rows, separated by blank lines. The
    // line ends are written out as CR LF because the file is opened without text translation.
    QString text = windowTitle() + QStringLiteral("\r\n\r\n") + m_group->title() + QStringLiteral("\r\n\r\n");
    for (int i = 0; i < m_list->count(); ++i)
        text += m_list->item(i)->text() + QStringLiteral("\r\n");
    if (m_list->count() > 0)
        text += QStringLiteral("\r\n");
    QFile file(answer.path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return;  // a write error skips the offer to open it
    // Closing writes out what is still buffered, so a program started by the following offer finds
    // the complete file.
    file.close();
    AskOpenOutputFile(answer.path);
}

void TSuchlisteForm::AddMerklisteClick()
{
    int added = 0;
    // Counts only the persons for which the call reports true, so the number in the message can be
    // below the number of rows.
    for (int i = 0; i < m_list->count(); ++i)
        added += AddToWatchlistEx(PersonOf(m_list->item(i)), false) ? 1 : 0;
    ShowInfoMessage(TranslateKeyCount(QStringLiteral("XPersonsAddedToWatchlist"), added),
                    QStringLiteral("XPersonsAddedToWatchlist"));
}

// ---- the search dialog ------------------------------------------------------------------------

TSuchNachForm::TSuchNachForm(QWidget* parent) : QDialog(parent)
{
    // Only builds and connects the controls; their values are set by FormShow before each showing.
    // The page pointers are kept because later code compares pages by pointer and not by tab
    // index.
    setObjectName(QStringLiteral("SuchNachForm"));
    setWindowTitle(QStringLiteral("Suchen und Ersetzen"));
    auto* layout = new QVBoxLayout(this);
    m_pages = Named(new QTabWidget, "PageControl");

    m_searchPage = Named(new QWidget, "SuchSeite");
    auto* s = new QVBoxLayout(m_searchPage);
    m_search = Named(new QLineEdit, "Suchbegriff");
    s->addWidget(m_search);
    // The three radio buttons exclude one another because they share the page as parent. A button
    // moved to another parent would need a button group.
    m_all = Named(new QRadioButton(QStringLiteral("alle Wörter (UND-Verknüpfung)")), "alleWoerter");
    m_any = Named(new QRadioButton(QStringLiteral("eines der Wörter (ODER-Verknüpfung)")), "einesderWoerter");
    m_exact = Named(new QRadioButton(QStringLiteral("genauer Text")), "genauerText");
    m_phonetic = Named(new QCheckBox(QStringLiteral("Phonetische Suche")), "PhonetischeSuche");
    m_wholeField = Named(new QCheckBox(QStringLiteral("Übereinstimmung im kompletten Datenfeld")), "CompleteField");
    for (QWidget* w : std::initializer_list<QWidget*>{m_all, m_any, m_exact, m_phonetic, m_wholeField})
        s->addWidget(w);
    s->addStretch(1);
    m_pages->addTab(m_searchPage, QStringLiteral("Suchen"));

    m_listPage = Named(new QWidget, "SuchlistSeite");
    auto* l = new QVBoxLayout(m_listPage);
    m_words = Named(new QPlainTextEdit, "SWListe");
    l->addWidget(m_words, 1);
    auto* lb = new QHBoxLayout;
    auto* load = Named(new QPushButton(QStringLiteral("&Laden...")), "Laden");
    auto* save = Named(new QPushButton(QStringLiteral("&Speichern...")), "Speichern");
    lb->addWidget(load);
    lb->addWidget(save);
    lb->addStretch(1);
    l->addLayout(lb);
    m_pages->addTab(m_listPage, QStringLiteral("Suchliste"));

    m_replacePage = Named(new QWidget, "ErsetzSeite");
    auto* r = new QVBoxLayout(m_replacePage);
    r->addWidget(Named(new QLabel(QStringLiteral("Suchen nach:")), "SuchwoerterLabel"));
    m_find = Named(new QLineEdit, "Suchwoerter");
    r->addWidget(m_find);
    r->addWidget(Named(new QLabel(QStringLiteral("Ersetzen durch:")), "ErsetzwoerterLabel"));
    m_replaceWith = Named(new QLineEdit, "Ersetzwoerter");
    r->addWidget(m_replaceWith);
    r->addStretch(1);
    m_pages->addTab(m_replacePage, QStringLiteral("Ersetzen"));

    m_idPage = Named(new QWidget, "KennzeichenSeite");
    auto* k = new QHBoxLayout(m_idPage);
    auto* kindBox = Named(new QGroupBox(QStringLiteral("Aktiviertes Kennzeichen")), "KennzeichenGroup");
    auto* kindLayout = new QVBoxLayout(kindBox);
    m_idKind = new QButtonGroup(this);
    const char* kinds[] = {"kein Kennzeichen", "Internes Personenkennzeichen (RIN)", "Benutzerdefinierte ID (REFN)",
                           "Interne Personenreferenz (@XREF:INDI@)"};
    // The ids 0 to 3 are what accept stores in NoAfterName2, so the order of the texts is part of
    // the settings: the REFN entry is saved as 2. A new kind belongs at the end, with the limit in
    // FormShow raised.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kinds[i]));
        b->setObjectName(QStringLiteral("KennzeichenGroup%1").arg(i));
        m_idKind->addButton(b, i);
        kindLayout->addWidget(b);
    }
    auto* right = new QVBoxLayout;
    m_identifier = Named(new QLineEdit, "KennzeichenText");
    right->addWidget(m_identifier);
    auto* matchBox = Named(new QGroupBox(QStringLiteral("Suchbegriff")), "SuchbegriffGroup");
    auto* matchLayout = new QVBoxLayout(matchBox);
    m_idMatch = new QButtonGroup(this);
    const char* matches[] = {"beliebig", "am Anfang", "komplett", "am Ende"};
    // These ids are stored in KzOptions in the same way, "am Anfang" as 1 and "am Ende" as 3.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(matches[i]));
        b->setObjectName(QStringLiteral("SuchbegriffGroup%1").arg(i));
        m_idMatch->addButton(b, i);
        matchLayout->addWidget(b);
    }
    right->addWidget(matchBox);
    k->addWidget(kindBox);
    k->addLayout(right);
    m_pages->addTab(m_idPage, QStringLiteral("Kennzeichen"));
    layout->addWidget(m_pages, 1);

    m_hitList = Named(new QCheckBox(QStringLiteral("Trefferliste vorab anzeigen")), "Suchliste");
    m_closedGroup = Named(new QCheckBox(QStringLiteral("geschlossene Personengruppe")), "GeschlosseneGruppe");
    layout->addWidget(m_hitList);
    layout->addWidget(m_closedGroup);
    auto* buttons = new QHBoxLayout;
    auto* options = Named(new QPushButton(QStringLiteral("O&ptionen...")), "Optionen");
    auto* ok = Named(new QPushButton(QStringLiteral("&OK")), "OK");
    ok->setDefault(true);
    auto* cancel = Named(new QPushButton(QStringLiteral("&Abbrechen")), "Abbruch");
    buttons->addWidget(options);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TSuchNachForm::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(options, &QPushButton::clicked, this, &TSuchNachForm::OptionenClick);
    connect(load, &QPushButton::clicked, this, [this] {
        // A cancelled or failed load leaves the typed words in the edit untouched.
        if (LoadSearchWordList())
            m_words->setPlainText(SearchWordLines().join(u'\n'));
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // SaveSearchWordList writes the words held by the data, so the edited text must be put
        // there first. Blank lines are lost on the way.
        SetSearchWords(m_words->toPlainText().split(u'\n', Qt::SkipEmptyParts));
        SaveSearchWordList(true);
    });
    // A child of this dialog, deleted with it and reused by each search.
    m_hits = new TSuchlisteForm(this);
    ApplyFormFont(this);
    resize(fontMetrics().height() * 34, fontMetrics().height() * 22);
    // Its texts in the interface language from the start.
    TranslateForm(this);
}

// The page is still readable after the dialog has closed, and RunSearch relies on that.
QWidget* TSuchNachForm::ActivePage() const { return m_pages->currentWidget(); }

// Sets the controls from the options, then the title and the visible tabs, then the page, and last
// the focus, which depends on the page.
void TSuchNachForm::FormShow()
{
    TranslateForm(this);
    SetOwnerDrawTabs(this);
    const TOptions& o = Options();
    // The exact phrase wins: with CompletePhrase and MinOneTerm both set, the exact text is
    // checked.
    if (o.CompletePhrase)
        m_exact->setChecked(true);
    else if (o.MinOneTerm)
        m_any->setChecked(true);
    else
        m_all->setChecked(true);
    m_wholeField->setChecked(o.CompleteField);
    m_phonetic->setChecked(o.Phonetic);
    m_hitList->setChecked(o.SuchlisteVorab);
    m_closedGroup->setChecked(o.GeschlosseneSuchgruppe);
    // A stored value outside the range is pulled to the nearest button, -1 to 0 and 7 to 3, so
    // that one of them gets checked.
    if (QAbstractButton* b = m_idMatch->button(qBound(0, o.KzOptions, 3)))
        b->setChecked(true);
    if (QAbstractButton* b = m_idKind->button(qBound(0, o.NoAfterName2, 3)))
        b->setChecked(true);
    // An identifier search implies a pure search, so both commands share the branch below.
    if (IdentifierOnce)
        SearchOnlyOnce = true;
    if (SearchOnlyOnce) {
        // Used up at once, while IdentifierOnce is still needed for the title and the page and is
        // cleared by exec after the dialog closes.
        SearchOnlyOnce = false;
        m_mode = 1;
        setWindowTitle(TranslateKey(IdentifierOnce ? QStringLiteral("SearchMarksCaption") : QStringLiteral("Search")));
        m_pages->setTabVisible(m_pages->indexOf(m_replacePage), false);
    } else {
        setWindowTitle(TranslateKey(QStringLiteral("SearchAndReplace")));
        m_pages->setTabVisible(m_pages->indexOf(m_replacePage), true);
    }
    // The identifier command wins. A search keeps the search or word-list page used last but
    // leaves the other two, and a replacement moves to the replace page.
    if (IdentifierOnce)
        m_pages->setCurrentWidget(m_idPage);
    else if (m_mode == 1 && ActivePage() != m_searchPage && ActivePage() != m_listPage)
        m_pages->setCurrentWidget(m_searchPage);
    else if (m_mode == 0)
        m_pages->setCurrentWidget(m_replacePage);
    QLineEdit* edit = ActivePage() == m_idPage ? m_identifier : ActivePage() == m_replacePage ? m_find
                    : ActivePage() == m_searchPage                                        ? m_search
                                                                                          : nullptr;
    // The word-list page has no single-line edit, so there the focus goes to the list of words.
    if (edit) {
        edit->setFocus();
        edit->selectAll();
    } else {
        m_words->setFocus();
    }
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
}

int TSuchNachForm::exec()
{
    FormShow();
    const int result = QDialog::exec();
    // Cleared after an accept and a cancel alike, so the next showing is an ordinary one.
    IdentifierOnce = false;
    return result;
}

// Turns the active page into a list of words. Only when that list is not empty are the data, the
// options and the replace texts changed and the dialog closed.
void TSuchNachForm::accept()
{
    QStringList words;
    if (ActivePage() == m_listPage) {
        words = m_words->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    } else {
        const QString text = ActivePage() == m_replacePage ? m_find->text()
                           : ActivePage() == m_idPage      ? m_identifier->text()
                                                           : m_search->text();
        // The choice on the search page also governs the replace and identifier pages. "Anna Berg"
        // stays one entry with its space when exact is checked, and otherwise becomes the two
        // words "Anna" and "Berg"; runs of spaces add no empty words.
        if (m_exact->isChecked()) {
            for (const QString& line : text.split(u'\n'))
                if (!line.trimmed().isEmpty())
                    words << line;
        } else
            words = text.split(u' ', Qt::SkipEmptyParts);
    }
    if (words.isEmpty()) {
        // Nothing to search for: the dialog stays open for the words.
        ShowMessageBox(TranslateKey(QStringLiteral("NoSearchWords")), MB_OK | MB_ICONWARNING,
                       QStringLiteral("NoSearchWords"));
        QWidget* edit = ActivePage() == m_listPage      ? static_cast<QWidget*>(m_words)
                      : ActivePage() == m_replacePage ? m_find
                      : ActivePage() == m_idPage      ? m_identifier
                                                      : m_search;
        edit->setFocus();
        return;
    }
    SetSearchWords(words);
    TOptions& o = Options();
    o.CompletePhrase = m_exact->isChecked();
    o.MinOneTerm = m_any->isChecked();
    o.CompleteField = m_wholeField->isChecked();
    o.Phonetic = m_phonetic->isChecked();
    o.SuchlisteVorab = m_hitList->isChecked();
    o.GeschlosseneSuchgruppe = m_closedGroup->isChecked();
    // The find text is kept whole for the replacement, even where the search words taken from it
    // were split at spaces.
    SearchReplaceFind = m_find->text();
    SearchReplaceWith = m_replaceWith->text();
    // checkedId() is -1 when no button is checked; it is stored as 0, the first entry.
    o.KzOptions = qMax(0, m_idMatch->checkedId());
    const int kind = qMax(0, m_idKind->checkedId());
    // Compared before the option is overwritten, so the cached names are dropped only when the
    // kind really changes.
    if (kind != o.NoAfterName2) {
        // The identifier shows in names everywhere.
        ForgetAllNaviNames();
        o.NoAfterName2 = kind;
    }
    SaveGeneralSettings();
    QDialog::accept();
}

void TSuchNachForm::OptionenClick()
{
    // The choice made so far goes into the options first, so the options dialog starts from what
    // is checked here. With exact checked, MinOneTerm keeps its stored value.
    Options().CompletePhrase = m_exact->isChecked();
    if (!m_exact->isChecked())
        Options().MinOneTerm = m_any->isChecked();
    // Only the choice between all words and any word is read back, and only after OK; an exact
    // search stays exact.
    if (ShowOptionsDialog(2) == QDialog::Accepted && !m_exact->isChecked()) {
        if (Options().MinOneTerm)
            m_any->setChecked(true);
        else
            m_all->setChecked(true);
    }
}

// The steps depend on their order: show the dialog, search, choose a target, open the editor,
// clear the selection, and refresh the navigator last, when the texts have their final state.
void TSuchNachForm::RunSearch(int mode)
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return;
    }
    m_mode = mode;
    if (exec() != QDialog::Accepted)
        return;
    // The page left active decides, not the mode passed in: the user may have opened the dialog
    // for a search and then changed to the replace page.
    QWidget* page = ActivePage();
    const bool replacing = page == m_replacePage;
    if (page == m_idPage)
        SearchAllPersonsForIdentifier();
    else
        SearchAllPersonsForWords();
    const TOptions& o = Options();
    if (TSelectionNode* first = FirstSelectionNode()) {
        // The selection starts at the first hit; accept of the hit list moves it to the row
        // chosen.
        PersonSelection = first;
        m_hits->ReplaceButton()->setEnabled(replacing);
        m_hits->ReplaceButton()->setVisible(replacing);
        TPerson* target = nullptr;
        // With the list shown first, a replacement is started by the list's own button, and a
        // person can still be chosen afterwards. Without the list, a replacement runs at once and
        // opens no editor, while a search goes to the first hit.
        if (o.SuchlisteVorab) {
            if (m_hits->exec() == QDialog::Accepted && PersonSelection)
                target = PersonSelection->Person;
        } else if (replacing) {
            ReplaceInFoundPersons(SearchReplaceFind, SearchReplaceWith);
        } else {
            target = first->Person;
        }
        if (target) {
            CurrentPerson = target;
            // For a closed group the selection survives until the editor call has returned, so the
            // editor can step through the hits. The target was copied out before, so clearing does
            // not lose it.
            if (!o.GeschlosseneSuchgruppe)
                ClearPersonSelection();
            TMyData* node = FindSearchHit(target, o.AllFields);
            // This call may move node up to its top-level line, so the editor below gets that line
            // and not the deeper hit.
            const int page = StartPageOfHit(target, node);
            // The first command can go to the line; the fallback opens the same person without a
            // place.
            if (OtherCommandWindows().OpenEditorAtRecord)
                OtherCommandWindows().OpenEditorAtRecord(target, node, page);
            else if (MainCommandDialogs().OpenPersonEditor)
                MainCommandDialogs().OpenPersonEditor(target, false);
            if (TMainForm* main = MainForm())
                main->UpdateMenuStates();
        }
        // Covers the cases that have not cleared it yet: a replacement, a cancelled hit list and a
        // closed group.
        ClearPersonSelection();
    }
    TMainForm* main = MainForm();
    // Reached without any hit as well, since the dialog may have changed how names are shown.
    if (main && main->NavigatorPanel()->isVisible()) {
        if (!CurrentPerson)
            CurrentPerson = FindStartPerson(PersonListAnchor);
        // After a replacement the cached texts and names are outdated and must go before
        // ShowPerson draws from them. With the navigator hidden they are dropped too, so a later
        // showing builds them anew.
        if (replacing) {
            ForgetAllNaviTexts();
            ForgetAllNaviNames();
        }
        if (MainFormHooks().ShowPerson && CurrentPerson)
            MainFormHooks().ShowPerson(CurrentPerson);
    } else if (replacing) {
        ForgetAllNaviTexts();
        ForgetAllNaviNames();
    }
}

// True means the word list was replaced, possibly by an empty one from an empty file. On a cancel
// or a file that cannot be opened, the old list stays.
bool TSuchNachForm::LoadSearchWordList()
{
    FileDialogRequest request;
    request.folder = Options().Suchbegriffe;
    request.filters = {TranslateKey(QStringLiteral("SbFilter")), TranslateKey(QStringLiteral("AllFilter"))};
    request.defaultExtension = QStringLiteral("sb");
    FileDialogAnswer answer;
    if (!Ui().ChooseFile(request, answer) || answer.path.isEmpty())
        return false;
    QFile file(answer.path);
    if (!file.exists()) {
        ShowMessageBox(TranslateKeyText(QStringLiteral("CouldNotFindFile"), answer.path), MB_OK | MB_ICONWARNING,
                       QStringLiteral("CouldNotFindFile"));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A byte order mark decides the encoding, otherwise UTF-8 is tried. Assigning to the QString
    // runs the decoder, so hasError() is meaningful only afterwards. A lone byte FC, an umlaut in
    // many 8-bit files, is invalid UTF-8 and leads to the local encoding.
    QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    QString text = decode(bytes);
    if (decode.hasError())
        text = QString::fromLocal8Bit(bytes);
    QStringList words;
    // CR LF stands first in the pattern so that it matches as one line end.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!line.isEmpty())
            words << line;
    SetSearchWords(words);
    // Remembered so that a later save starts in this folder, or writes to this file when it need
    // not ask.
    m_lastWordFile = answer.path;
    if (Options().Info)
        ShowInfoMessage(TranslateKeyCount(QStringLiteral("xSearchWordsLoaded"), int(words.size())),
                        QStringLiteral("xSearchWordsLoaded"));
    return true;
}

// An empty list gives a warning and leaves existing files alone. The file dialog appears when
// asked for or when no path is known yet, and cancelling it keeps the remembered path.
void TSuchNachForm::SaveSearchWordList(bool ask)
{
    const QStringList words = SearchWordLines();
    if (words.isEmpty()) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoMatchFound")), MB_OK | MB_ICONWARNING, QStringLiteral("NoMatchFound"));
        return;
    }
    QString path = m_lastWordFile;
    if (ask || path.isEmpty()) {
        FileDialogRequest request;
        request.save = true;
        request.folder = m_lastWordFile.isEmpty() ? Options().Suchbegriffe : QFileInfo(m_lastWordFile).absolutePath();
        request.filters = {TranslateKey(QStringLiteral("SbFilter"))};
        request.defaultExtension = QStringLiteral("sb");
        FileDialogAnswer answer;
        if (!ChooseFileToWrite(request, answer, {QStringLiteral("sb")}))
            return;
        path = answer.path;
    }
    QFile file(path);
    // The words "a" and "b" become two lines, each ended by CR LF. Loading drops the empty piece
    // after the last line end, so the same two words come back.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((words.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());  // an error is ignored
    m_lastWordFile = path;
}

TSuchNachForm& SuchNachForm()
{
    // Owned by the main window: made anew when a later main window asks.
    static QPointer<TSuchNachForm> form;
    // The pointer turns null by itself when the main window deletes the dialog, so callers should
    // ask again and not keep the reference.
    if (!form)
        form = new TSuchNachForm(MainForm());
    return *form;
}

}  // namespace wzk
