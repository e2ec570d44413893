/*
 * Lets the user pick one kind of fact from two tree lists, all kinds and favourites, and keeps the
 * choice in SelectedTag. Row changes, page switches and changed lists end in ShowSelection(),
 * which reads the current row of one tree and brings description, check box and buttons into line
 * with it. Setup() fills both models from the catalogue in TagInfo and has to run before there is
 * anything to choose. New, edited and deleted types go through the catalogue first, then Refill()
 * rebuilds both lists. Closing the dialog writes the favourites back in done().
 */
#include "ui/editor/FactSelectForm.h"

#include "core/FactTypeModel.h"
#include "base/IniFile.h"
#include "core/TagInfo.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/editor/EingabeForm.h"
#include "ui/options/NewFactForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace wzk {

namespace {

// A fact type of the user's own: "EVEN" or "FACT" before the first ".".
bool IsUserFactKey(const QString& key)
{
    // "EVEN.Hobby" passes; a bare "EVEN" fails for want of the dot, and "BIRT.Hobby" fails because
    // of its base. The comparison is case-sensitive.
    const QString base = key.section(u'.', 0, 0);
    return key.contains(u'.') && (base == u"EVEN" || base == u"FACT");
}

QTreeView* FactTypeTree(const char* name, TFactTypeModel* model)
{
    auto* tree = Named(new QTreeView, name);
    // The model is set here, before the constructor connects to selectionModel(), because
    // setModel() gives the view a new selection model and earlier connections would stay with the
    // old one.
    tree->setModel(model);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(TFactTypeModel::ftText, QHeaderView::Stretch);
    // The count and favourite columns keep a narrow fixed width while the text column takes the
    // rest; with the last section stretching as well, the favourite column would grow.
    tree->header()->resizeSection(TFactTypeModel::ftCount, 28);
    tree->header()->resizeSection(TFactTypeModel::ftFavourite, 22);
    return tree;
}

}  // namespace

TFactSelectForm::TFactSelectForm(QWidget* parent, bool family) : QDialog(parent), m_family(family)
{
    setObjectName(QStringLiteral("FactSelectForm"));
    setWindowTitle(QStringLiteral("Ereignis/Fakt hinzufügen"));
    setProperty("HelpContext", 616);
    m_all = new TFactTypeModel(this);
    m_favourites = new TFactTypeModel(this);
    m_all->SetRowColours(!IsHighContrast());
    m_favourites->SetRowColours(!IsHighContrast());
    m_pages = Named(new QTabWidget, "FaktPageControl");
    m_allTree = FactTypeTree("FactListTree", m_all);
    m_favTree = FactTypeTree("FavoritListTree", m_favourites);
    auto* allPage = Named(new QWidget, "AlleTabSheet");
    (new QVBoxLayout(allPage))->addWidget(m_allTree);
    auto* favPage = Named(new QWidget, "FavoritenTabSheet");
    {
        auto* l = new QHBoxLayout(favPage);
        l->addWidget(m_favTree, 1);
        auto* arrows = new QVBoxLayout;
        m_up = Named(new QToolButton, "FavFaktUp");
        m_up->setArrowType(Qt::UpArrow);
        m_down = Named(new QToolButton, "FavFaktDown");
        m_down->setArrowType(Qt::DownArrow);
        arrows->addWidget(m_up);
        arrows->addWidget(m_down);
        arrows->addStretch();
        l->addLayout(arrows);
    }
    // The order of the two pages matters: the code elsewhere takes index 0 for all kinds and index
    // 1 for the favourites.
    m_pages->addTab(allPage, QStringLiteral("Alle"));
    m_pages->addTab(favPage, QStringLiteral("Favoriten"));

    auto* hintBox = Named(new QGroupBox(QStringLiteral("Beschreibung")), "HintGroupBox");
    {
        auto* l = new QVBoxLayout(hintBox);
        m_hint = Named(new QPlainTextEdit, "HintMemo");
        m_hint->setReadOnly(true);
        m_hint->setMaximumHeight(80);
        m_favourite = Named(new QCheckBox(QStringLiteral("zu den Favoriten hinzufügen")), "FavoritCheckBox");
        l->addWidget(m_hint);
        l->addWidget(m_favourite);
    }
    m_ownKind = Named(new QPushButton(QStringLiteral("Eigenes Ereignis/Fakt erstellen...")), "EVENButton");
    m_ok = Named(new QPushButton(QStringLiteral("OK")), "ButtonOK");
    m_ok->setDefault(true);
    auto* cancel = Named(new QPushButton(QStringLiteral("Abbrechen")), "ButtonNein");
    m_edit = Named(new QPushButton(QStringLiteral("Bearbeiten...")), "EditButton");
    m_delete = Named(new QPushButton(QStringLiteral("Löschen")), "DeleteButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ownKind);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_pages, 1);
    l->addWidget(hintBox);
    l->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Cleared before the dialog closes, so a caller reading SelectedTag after this button
        // finds no choice.
        SelectedTag.clear();
        reject();
    });
    for (QTreeView* tree : {m_allTree, m_favTree}) {
        const bool fav = tree == m_favTree;
        // The current row is followed rather than the selection, since ShowSelection() reads
        // currentIndex(). Each tree passes its own page flag, so the right model is asked for the
        // key.
        connect(tree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, fav] { ShowSelection(fav); });
        connect(tree, &QTreeView::doubleClicked, this, [this] {
            // A double click must not get past a disabled OK button, which stands for no kind
            // chosen.
            if (m_ok->isEnabled())
                accept();
        });
    }
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        // Each page keeps its own current row, so switching pages also switches SelectedTag to the
        // row of the page now in front.
        ShowSelection(page == 1);
        m_ownKind->setVisible(page == 0);
    });
    // clicked() comes from the user and not from setChecked(), so code that changes the box has to
    // call FavouriteClicked() itself.
    connect(m_favourite, &QCheckBox::clicked, this, [this](bool on) { FavouriteClicked(on); });
    connect(m_ownKind, &QPushButton::clicked, this, &TFactSelectForm::EVENButtonClick);
    connect(m_edit, &QPushButton::clicked, this, &TFactSelectForm::EditButtonClick);
    connect(m_delete, &QPushButton::clicked, this, &TFactSelectForm::DeleteButtonClick);
    connect(m_up, &QToolButton::pressed, this, [this] { MoveFavourite(true); });
    connect(m_down, &QToolButton::pressed, this, [this] { MoveFavourite(false); });
    ShowSelection(false);
    ApplyFormFont(this);
    TranslateForm(this);
    resize(420, 520);
}

QStringList& TFactSelectForm::Favourites() const
{
    // This is the catalogue's own list, not a copy, so a change through the reference is a change
    // of the catalogue. TagInfo must not be null here; callers test it first.
    return m_family ? TagInfo->FamFavTags : TagInfo->IndiFavTags;
}

void TFactSelectForm::Setup(const TMyData* record)
{
    m_record = record;
    SetOwnerDrawTabs(this);
    const bool person = !m_family;
    m_all->FillAll(person, record);
    // Without a catalogue both models get an empty favourites list. The favourites model marks its
    // own rows from Keys(), that is, from what it really shows, while the list of all kinds is
    // marked from the catalogue's list.
    m_favourites->FillFavourites(person, record, TagInfo ? Favourites() : QStringList());
    m_all->SetFavourites(TagInfo ? Favourites() : QStringList());
    m_favourites->SetFavourites(m_favourites->Keys());
    ShowSelection(m_pages->currentIndex() == 1);
}

// Brings SelectedTag and the controls into line with the current row of one page. It must run
// after each change of model, row or page, because the button handlers work on SelectedTag and not
// on the tree.
void TFactSelectForm::ShowSelection(bool favouritesPage)
{
    QTreeView* tree = favouritesPage ? m_favTree : m_allTree;
    const TFactTypeModel* model = favouritesPage ? m_favourites : m_all;
    // The current row (set before the selection on a click).
    const int row = tree->currentIndex().isValid() ? tree->currentIndex().row() : -1;
    // With no current row, KeyAt() is asked for row -1; the empty key it is expected to give then
    // counts as nothing chosen.
    SelectedTag = model->KeyAt(row);
    const bool chosen = !SelectedTag.isEmpty();
    m_hint->setPlainText(chosen ? FactTypeDescription(!m_family, SelectedTag) : QString());
    m_ok->setEnabled(chosen);
    {
        // Setting the box from here is no decision of the user, so its signals are held back while
        // it changes.
        const QSignalBlocker block(m_favourite);
        m_favourite->setChecked(chosen && TagInfo && Favourites().contains(SelectedTag, Qt::CaseInsensitive));
    }
    m_favourite->setEnabled(chosen);
    // UserTypeReadOnly() looks up SelectedTag, so the tag has to be set before this line.
    const bool own = chosen && IsUserFactKey(SelectedTag) && !(favouritesPage ? false : UserTypeReadOnly());
    m_edit->setVisible(own);
    m_delete->setVisible(own);
    // The first row cannot go up and the last cannot go down: of 3 rows, row 0 enables only the
    // down arrow, row 2 only the up arrow. On the page of all kinds both are off.
    m_up->setEnabled(favouritesPage && row > 0);
    m_down->setEnabled(favouritesPage && chosen && row + 1 < model->rowCount());
}

void TFactSelectForm::FavouriteClicked(bool checked)
{
    if (!TagInfo || SelectedTag.isEmpty())
        return;
    QStringList& favourites = Favourites();
    // A copy, because ShowSelection() at the end may give SelectedTag another value once the lists
    // are rebuilt.
    const QString key = SelectedTag;
    // On the favourites page a click can only take the kind out, whatever state the box has, since
    // each row there is a favourite already.
    if (m_pages->currentIndex() == 1 || !checked) {
        // Runs from the end so that removing an entry does not shift those still to be looked at.
        // It does not stop at the first hit, so duplicates that differ only in case go too.
        for (int i = int(favourites.size()) - 1; i >= 0; --i)
            if (favourites[i].compare(key, Qt::CaseInsensitive) == 0)
                favourites.removeAt(i);
    } else if (!favourites.contains(key, Qt::CaseInsensitive)) {
        favourites << key;
    }
    // Both models are renewed from the changed list: the favourites page gains or loses its row
    // and the page of all kinds its mark.
    m_favourites->FillFavourites(!m_family, m_record, favourites);
    m_favourites->SetFavourites(m_favourites->Keys());
    m_all->SetFavourites(favourites);
    ShowSelection(m_pages->currentIndex() == 1);
}

void TFactSelectForm::MoveFavourite(bool up)
{
    const int row = m_favTree->currentIndex().row();
    // SwapRows() gets the upper row of the pair. From row 3, up passes 2 and the kind ends in row
    // 2; down passes 3 and it ends in row 4.
    const int first = up ? row - 1 : row;
    if (row < 0 || !m_favourites->SwapRows(first))
        return;
    // The current row moves along with the kind, so repeated presses carry the same one further.
    // Only the model is reordered here; done() copies its keys to the catalogue.
    m_favTree->setCurrentIndex(m_favourites->index(up ? row - 1 : row + 1, 0));
    ShowSelection(true);
}

bool TFactSelectForm::UserTypeReadOnly() const
{
    if (!TagInfo)
        return true;
    // A type without a file entry is not held to be read-only. With a file, the flag is taken from
    // its first section and counts as off when missing.
    const QString path = (m_family ? TagInfo->FamFactFiles : TagInfo->IndiFactFiles).ValueOf(SelectedTag);
    if (path.isEmpty())
        return false;
    const IniFile ini(path, IniEncoding::Utf8OrAnsi);
    const QStringList sections = ini.ReadSections();
    return !sections.isEmpty() && ini.ReadBool(sections.first(), QStringLiteral("ReadOnly"), false);
}

// Must follow every change of the catalogue's types, since both models are filled from it and not
// kept up to date by themselves.
void TFactSelectForm::Refill(const QString& select)
{
    Setup(m_record);
    // The key has to match exactly. One that is not in the list gives -1, and then page and row
    // are left as the refill made them.
    const int row = select.isEmpty() ? -1 : m_all->Keys().indexOf(select);
    if (row >= 0) {
        m_pages->setCurrentIndex(0);
        m_allTree->setCurrentIndex(m_all->index(row, 0));
        m_allTree->setFocus();
    }
    ShowSelection(m_pages->currentIndex() == 1);
}

void TFactSelectForm::EVENButtonClick()
{
    if (!TagInfo)
        return;
    if (Options().ShowUserdefinedEventMessage) {
        // A warning the user may silence: the option follows its box at once.
        const QString k = QStringLiteral("UserdefinedEventMessage");
        // The message is given the number of kinds listed already, and its default button is No,
        // so a quick Enter creates nothing.
        UiMessage msg{k, TranslateKeyInt(k, m_all->rowCount()), QString(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, k};
        bool dontShowAgain = false;
        const int answer = Ui().ShowMessage(msg, &dontShowAgain);
        // Saved before the answer is looked at, so the box counts even when the user then says no.
        Options().ShowUserdefinedEventMessage = !dontShowAgain;
        WriteOptionNow(&TOptions::ShowUserdefinedEventMessage);
        if (answer != IDYES)
            return;
    }
    TNewFactForm& form = NewFactForm();
    // The type dialog is one shared form, so what an earlier use left in it is cleared first.
    form.Clear();
    if (form.exec() != QDialog::Accepted)
        return;
    const QString name = form.NameEdit()->text();
    // A name any kind of the catalogue shows already is refused, and that
    // kind is chosen for the user.
    const TTagList& tags = m_family ? TagInfo->FamTags : TagInfo->IndiTags;
    // The names shown are compared, not the keys: where a kind is shown as "Taufe", typing "taufe"
    // is refused. Kinds without a translation are passed over.
    for (int i = 0; i < tags.Count(); ++i) {
        const QString key = tags.Name(i);
        const QString text = LookupTranslation(key, false);
        if (text.isEmpty() || text.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString k = QStringLiteral("FactAlreadyExists");
        ShowMessageBox(TranslateKeyText(k, name), MB_OK | MB_ICONWARNING, k);
        // A kind of the catalogue need not have a row in the list; then the message alone is
        // shown.
        if (const int row = m_all->RowOfKey(key); row >= 0) {
            m_pages->setCurrentIndex(0);
            m_allTree->setCurrentIndex(m_all->index(row, 0));
            m_allTree->scrollTo(m_all->index(row, 0));
            m_allTree->setFocus();
        }
        return;
    }
    // Saving comes first, as AddFactType() reads the type in from the file named by the form. An
    // empty key means nothing was saved, and the catalogue stays as it is.
    const QString key = m_family ? form.SaveFamFact() : form.SaveIndiFact();
    if (key.isEmpty())
        return;
    TagInfo->AddFactType(form.FactFileName, !m_family);
    Refill(key);
}

void TFactSelectForm::EditButtonClick()
{
    if (SelectedTag.isEmpty() || !TagInfo || !IsUserFactKey(SelectedTag))
        return;
    const bool person = !m_family;
    const QString oldKey = SelectedTag;
    const bool wasFact = oldKey.startsWith(QLatin1String("FACT."), Qt::CaseInsensitive);
    // Everything after the first dot is the name, so "FACT.A.B" gives "A.B" and a name may hold
    // dots itself.
    const QString name = oldKey.section(u'.', 1);
    const QString description = m_hint->toPlainText();
    TNewFactForm& form = NewFactForm();
    form.Clear();
    // Set after Clear() and before the dialog runs, so that saving has the path of the file the
    // type already lives in.
    form.FactFileName = (person ? TagInfo->IndiFactFiles : TagInfo->FamFactFiles).ValueOf(oldKey);
    (wasFact ? form.FactButton() : form.EventButton())->setChecked(true);
    form.NameEdit()->setText(name);
    form.DescriptionEdit()->setPlainText(description);
    if (form.exec() != QDialog::Accepted)
        return;
    // Accepted without any change of name, description or kind, the type is neither written nor
    // read again.
    if (form.NameEdit()->text() == name && form.DescriptionEdit()->toPlainText() == description
        && form.FactButton()->isChecked() == wasFact)
        return;
    const QString newKey = person ? form.SaveIndiFact() : form.SaveFamFact();
    if (newKey.isEmpty())
        return;
    // read again: the old key's lines and favourite become the new key's
    TagInfo->AddFactType(form.FactFileName, person);
    Refill(newKey);
}

void TFactSelectForm::DeleteButtonClick()
{
    if (SelectedTag.isEmpty() || !TagInfo || !IsUserFactKey(SelectedTag))
        return;
    const QString key = SelectedTag;
    const QString question = QStringLiteral("RemoveLink");
    if (ShowMessageBox(TranslateKey(question), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, question) != IDYES)
        return;
    // The favourite goes while SelectedTag still names the type, because FavouriteClicked() works
    // on that. It is called directly since setChecked() does not emit clicked().
    if (m_favourite->isChecked()) {
        m_favourite->setChecked(false);
        FavouriteClicked(false);
    }
    // The catalogue gives the type up first and returns the path of its file; an empty path means
    // there is no file to delete.
    const QString path = TagInfo->RemoveFactType(key, !m_family);
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
    Refill(QString());
    // The refilled lists may still have a current row. Both trees are cleared so that
    // ShowSelection() finds nothing chosen and switches OK off.
    m_allTree->clearSelection();
    m_allTree->setCurrentIndex(QModelIndex());
    m_favTree->setCurrentIndex(QModelIndex());
    ShowSelection(m_pages->currentIndex() == 1);
}

void TFactSelectForm::done(int result)
{
    // The favourites as the list shows them, whatever closed the dialog;
    // ones it could not show are dropped.
    if (TagInfo)
        Favourites() = m_favourites->Keys();
    // Called last, because it closes the dialog and sends finished(); whoever reacts to that sees
    // the favourites already written.
    QDialog::done(result);
}

QDialog* MakeFactSelectForm(QWidget* parent, bool family)
{
    auto* form = new TFactSelectForm(parent, family);
    // Filled without a record. A caller that has one runs Setup() again with it, which refills
    // both lists.
    form->Setup(nullptr);
    return form;
}

}  // namespace wzk
