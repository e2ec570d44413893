// The fact tabs' smaller parts: "more" and "less", the preferred name and
// occupation boxes, the fact's notes list, the tab pictures, the caret on
// entering a box, and the life course with the other persons of its events.

#include "core/EditorTasks.h"
#include "ui/editor/TreeColumnWidths.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/NoteListSheet.h"
#include "ui/editor/PersonMediaPage.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/editor/FactSourceSheets.h"

#include "core/AllData.h"
#include "core/Ages.h"
#include "core/CoreGlobals.h"
#include "core/FactDetailRules.h"
#include "core/FactTree.h"
#include "core/Family.h"
#include "core/ListItems.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/Person.h"
#include "core/PersonFactModel.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PersonQueries.h"
#include "core/RecordHelpers.h"
#include "core/RecordTexts.h"
#include "core/NodeUtils.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "ui/editor/EditorIcons.h"
#include "dates/DateDisplay.h"
#include "dates/DateSortKey.h"
#include "services/Language.h"
#include "ui/widgets/FormSupport.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"
#include "ui/widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace wzk {

// Adds the smaller parts of the fact tabs and the life course to the person editor, and keeps them
// in step with the shown person and fact. BuildFactDetailExtras creates the widgets and connects
// them once; ShowFactDetailExtras then fills them for each fact and finishes with the buttons and
// tab pictures, which read the boxes filled before. One flag, m_detailsOpen, governs "more" and
// "less" on the name and sources tabs together, with m_collapsedHeight as the height to return to.
// The life course is rebuilt from the person's events, and its rows keep pointers to the event
// records so that a click can lead to the person and page concerned.
std::function<TPerson*()> TEingabeForm::NavigatorCentre;

namespace {

// These are logical column numbers, used for texts, sorting and clicks. They stay valid when the
// header shows the columns in another order.
enum LifeColumn { lcEvent, lcDate, lcPlace, lcAge, lcPerson };

QToolButton* TextButton(const QByteArray& name, const char* caption)
{
    auto* b = Named(new QToolButton, name.constData());
    b->setText(QString::fromUtf8(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// The twin of a "more" button tells that hidden boxes hold text.
QToolButton* MorePlusButton(const QByteArray& name)
{
    auto* b = TextButton(name, "mehr");
    b->setIcon(EditorTabIcon(QStringLiteral("page_white_text")));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

// The list rows carry their record as a void pointer under Qt::UserRole; a missing item or one
// without that data gives null.
TMyData* NodeOf(const QListWidgetItem* item)
{
    return item ? static_cast<TMyData*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// isHidden tells whether the widget itself was hidden, so a box on a tab that is merely not in
// front still counts as shown. isVisible would answer false there.
bool RowShown(const QWidget* w) { return w && !w->isHidden(); }

}  // namespace

// The tabs and their form layouts must exist before this runs, since rows are inserted into them.
// The buttons have to be made before SetDetailsOpen, which shows and hides them.
void TEingabeForm::BuildFactDetailExtras()
{
    // The name tab: the preferred-name box first, the prefix and suffix
    // boxes shown only when opened up, "more"/"less" at the bottom.
    auto* nf = static_cast<QFormLayout*>(m_nameTab->layout());
    m_primName = Named(new QCheckBox(QStringLiteral("bevorzugter Name")), "cbPrimName");
    nf->insertRow(0, m_primName);
    // clicked comes from the user and not from setChecked, so showing another fact does not change
    // the order of the names.
    connect(m_primName, &QCheckBox::clicked, this, [this](bool checked) {
        TPerson* p = m_state.CurrentPerson;
        if (checked && p && m_state.SelectedFact && MakePreferredName(p, m_state.SelectedFact)) {
            // The person's name is another one now: the list order and header follow.
            m_surname->setModified(true);
            m_factModel->Refresh();
            UpdateHeader();
        }
        // A ticked box is locked: a name stops being the preferred one when another name is made
        // preferred, not by unticking it.
        m_primName->setEnabled(!m_primName->isChecked());
    });
    // The header follows the preferred name while it is typed.
    for (QLineEdit* e : {m_surname, m_given, m_npfx, m_spfx, m_call, m_nick, m_nsfx, m_marnm})
        connect(e, &QLineEdit::textEdited, this, [this] {
            // The header follows just the preferred name, so typing in a second name leaves it
            // alone, as does text entered while the name tab is not offered.
            if (!m_state.CurrentPerson || !isVisible() || !m_factTabs->isTabVisible(m_factTabs->indexOf(m_nameTab)) ||
                !m_primName->isChecked())
                return;
            m_fullname->setText(TypedNameHeader(m_state.CurrentPerson,
                                                {m_npfx->text(), m_given->text(), m_nick->text(), m_spfx->text(),
                                                 m_surname->text(), m_nsfx->text(), m_marnm->text()}));
        });
    // A record mark typed as the person's REFN shows in the header at once
    // when the header marks names with it.
    connect(m_value, &QLineEdit::textEdited, this, [this](const QString& text) {
        TPerson* p = m_state.CurrentPerson;
        if (!p || !m_state.SelectedFact || m_state.SelectedFact->GetTag() != u"REFN" || Options().NoAfterName2 != 2)
            return;
        const int mark = Options().NoAfterName2;
        // The option is set to 0 for this one call so that the typed mark can be appended below,
        // and it gets its old value back right after, because it is shared by the whole program.
        // Typing "A12" gives the name followed by " [A12]"; an emptied box gives the name alone.
        Options().NoAfterName2 = 0;
        QString header = GetPersonDisplayNameOpt(p, false);
        Options().NoAfterName2 = mark;
        if (!text.isEmpty())
            header += QStringLiteral(" [") + text + u']';
        m_fullname->setText(header);
    });
    // The surname's caption: "birth name" or plain "surname" by the name's
    // type; a name with a type has no married name, nickname or call name.
    {
        QWidget* birthLabel = nf->labelForField(m_surname);
        // The row is looked up now, after the preferred-name box was inserted at row 0 and moved
        // the others down by one.
        const int row = [&] {
            int r = -1;
            QFormLayout::ItemRole role;
            nf->getWidgetPosition(m_surname, &r, &role);
            return r;
        }();
        auto* caption = Named(new QWidget, "SurnameCaption");
        auto* cl = new QHBoxLayout(caption);
        cl->setContentsMargins(0, 0, 0, 0);
        // The label cell has to be empty before the new caption widget goes in, since QFormLayout
        // does not insert a widget into an occupied cell. The old label lives on inside the
        // caption as the "birth name" variant.
        nf->removeWidget(birthLabel);
        m_surnameLabelFN = Named(new QLabel(QStringLiteral("Nachname:")), "LabelFN");
        cl->addWidget(birthLabel);
        cl->addWidget(m_surnameLabelFN);
        nf->setWidget(row, QFormLayout::LabelRole, caption);
        m_surnameLabelGN = birthLabel;
        // The two labels share one cell and NameTypeComboBoxChange shows one of them at a time.
        connect(m_nameType, &QComboBox::currentTextChanged, this, [this] { NameTypeComboBoxChange(); });
    }
    m_moreName = TextButton("MoreName", "mehr");
    m_moreNamePlus = MorePlusButton("MoreNamePlus");
    m_lessName = TextButton("LessName", "weniger");
    auto* nameButtons = new QHBoxLayout;
    nameButtons->addStretch();
    for (QToolButton* b : {m_moreName, m_moreNamePlus, m_lessName})
        nameButtons->addWidget(b);
    nf->addRow(nameButtons);

    // The data tab: the preferred-occupation box below the value.
    auto* ff = static_cast<QFormLayout*>(m_factTab->layout());
    m_primJob = Named(new QCheckBox(QStringLiteral("bevorzugter Beruf")), "cbPrimJob");
    ff->insertRow(2, m_primJob);  // below the kind's label and the value
    connect(m_primJob, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked && m_state.SelectedFact)
            MakePreferredOccupation(m_state.CurrentPerson, m_state.SelectedFact);
        m_primJob->setEnabled(!m_primJob->isChecked());
    });

    // The sources tab: "mehr" opens the tabs up far enough to show the
    // citation's internet address on its source page.
    m_sourceInternet = m_details.sourceSheets->SourceWeb;
    connect(m_sourceInternet, &QLineEdit::textChanged, this, [this] { UpdateMoreLessButtons(); });
    AddMoreLessButtons(m_details.sources, QString(), m_moreSource, m_moreSourcePlus, m_lessSource);

    // Both tabs' buttons lead to the same two handlers, so opening up on the name tab opens the
    // sources tab too.
    for (QToolButton* more : {m_moreName, m_moreNamePlus, m_moreSource, m_moreSourcePlus})
        connect(more, &QToolButton::clicked, this, &TEingabeForm::MoreNameClick);
    for (QToolButton* less : {m_lessName, m_lessSource})
        connect(less, &QToolButton::clicked, this, &TEingabeForm::LessNameClick);
    // Pulled up by the user far enough, the tabs count as opened up; a
    // larger window gives its height to the list.
    if (auto* split = qobject_cast<QSplitter*>(m_factTabs->parentWidget())) {
        // Pane 0 holds the list and pane 1 the tabs, so extra window height goes to pane 0 and the
        // tabs keep theirs.
        split->setStretchFactor(0, 1);
        split->setStretchFactor(1, 0);
        connect(split, &QSplitter::splitterMoved, this, [this] {
            // Dragging works in the opening direction here: pulling the tabs down again does not
            // close them, which is left to "less".
            if (!m_detailsOpen &&
                m_factTabs->height() >= CollapsedDetailsHeight() + ScaledFrom96(MoreLessThreshold96, GetScreenDpi()))
                SetDetailsOpen(true);
        });
    }
    // The starting state is set through the same method as later changes, which hides the extra
    // rows and measures the collapsed height. It needs all six buttons and m_sourceInternet to be
    // there.
    SetDetailsOpen(false);

    connect(m_factTree, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        MarkerColumnClicked(m_factTabs, m_details, m_notesTab, m_privacyTab, index.column());
    });

    // The life course: the other person of an event in a column of its own,
    // the age column before the place.
    m_lifeCourse->setColumnCount(5);
    m_lifeCourse->setHeaderLabels({QStringLiteral("Ereignis"), QStringLiteral("Datum"),
                                   QStringLiteral("Ort/Beschreibung"), QString(), QStringLiteral("Person")});
    m_lifeCourse->headerItem()->setToolTip(lcAge, QStringLiteral("Alter (in Jahren)"));
    // moveSection takes visual positions, here from 3 to 2. The screen then shows event, date,
    // age, place, person, while lcAge remains 3 in the code.
    m_lifeCourse->header()->moveSection(lcAge, lcPlace);
    m_lifeCourse->setRootIsDecorated(false);
    m_lifeCourse->setMouseTracking(true);
    connect(m_lifeCourse, &QTreeWidget::itemClicked, this, &TEingabeForm::LifeCourseRowClicked);
    BuildLifeCourseCommands();
    InstallCaretPlacement();
}

// The three buttons go back to the caller through the reference parameters, unconnected. The
// prefix is put before their object names, so that another set of sources can have names of its
// own. The sources page must have a box layout, as the cast relies on it.
void TEingabeForm::AddMoreLessButtons(QWidget* sources, const QString& prefix, QToolButton*& more,
                                      QToolButton*& morePlus, QToolButton*& less)
{
    const QByteArray p = prefix.toLatin1();
    more = TextButton(p + "MoreSourceInfos", "mehr");
    morePlus = MorePlusButton(p + "MoreSourceInfosPlus");
    less = TextButton(p + "LessSourceInfos", "weniger");
    // At the bottom right of the sources tab.
    auto* column = new QVBoxLayout;
    column->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QToolButton* b : {more, morePlus, less})
        row->addWidget(b);
    column->addLayout(row);
    static_cast<QBoxLayout*>(sources->layout())->addLayout(column);
}

// Works on the tab set it is given. The focus goes to the current tab first; a column without a
// sheet leaves that tab in front, and so does a sheet whose tab is hidden for this fact.
void TEingabeForm::MarkerColumnClicked(QTabWidget* tabs, const TDetailSheets& s, QWidget* notes, QWidget* privacy,
                                       int column)
{
    FocusFirstEditControl(tabs->currentWidget());
    QWidget* sheet = column == fcAddress ? s.address
                     : column == fcNotes ? notes
                     : column == fcSources ? s.sources
                     : column == fcMedia ? s.media
                     : column == fcPrivacy ? privacy
                                           : nullptr;
    if (sheet && tabs->isTabVisible(tabs->indexOf(sheet)))
        tabs->setCurrentWidget(sheet);
}

// Tab changes made while the form is being filled or is not visible must not move the focus, hence
// the early return. On the sources tab the inner page is chosen first, so that the focus is set
// after that choice.
void TEingabeForm::DetailTabChanged(QTabWidget* tabs, const TDetailSheets& s)
{
    if (m_filling || !m_state.CurrentPerson || !isVisible())
        return;
    if (tabs->currentWidget() == s.sources)
        s.sourceSheets->ShowTextOrSourcePage();
    FocusFirstEditControl(tabs->currentWidget());
}

void TEingabeForm::NameTypeComboBoxChange()
{
    auto* nf = static_cast<QFormLayout*>(m_nameTab->layout());
    const bool typeShown = nf->isRowVisible(m_nameType);
    const QString type = NameTypeValue(m_nameType->currentText());
    // A type counts here when its row is shown as well as filled. The rows for married name,
    // nickname and call name then disappear, and they return when the type is emptied.
    const bool typed = typeShown && !m_nameType->currentText().isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(m_marnm), static_cast<QWidget*>(m_nick), static_cast<QWidget*>(m_call)})
        nf->setRowVisible(w, !typed);
    // A hidden preferred-name box means that no second name is offered, so an untyped name is
    // taken as the birth name. With two names an untyped one gets the plain "Nachname:", and the
    // type "birth" in upper or lower case gets the birth label in either case.
    const bool birth = (m_primName->isHidden() && type.isEmpty()) || type.compare(u"birth", Qt::CaseInsensitive) == 0;
    m_surnameLabelGN->setVisible(birth);
    m_surnameLabelFN->setVisible(!birth);
}

// ---- "more" and "less" -------------------------------------------------------------------

int TEingabeForm::CollapsedDetailsHeight() const
{
    const int minimum = ScaledFrom96(132, GetScreenDpi());
    // While opened up, the tabs' own minimum includes the extra rows, so the height remembered
    // before opening is used; closed, the minimum is read live. The scaled 132 is the floor: at 96
    // dpi a remembered 210 gives 210, a remembered 0 gives 132.
    return m_detailsOpen ? std::max(minimum, m_collapsedHeight)
                         : std::max(minimum, m_factTabs->minimumSizeHint().height());
}

// Switches the flag, the extra name rows and the buttons, but leaves the splitter alone;
// MoreNameClick and CollapseDetails set the sizes.
void TEingabeForm::SetDetailsOpen(bool open)
{
    if (!open)
        m_collapsedHeight = 0;
    // Measured before the flag changes and the rows appear. Opening again while open must not
    // overwrite the value with the larger height.
    if (open && !m_detailsOpen)
        m_collapsedHeight = CollapsedDetailsHeight();
    m_detailsOpen = open;
    auto* nf = static_cast<QFormLayout*>(m_nameTab->layout());
    for (QLineEdit* e : {m_npfx, m_spfx, m_nsfx})
        nf->setRowVisible(e, open);
    // Closing measures again here, after the rows are gone, so that the height matches the tabs as
    // they now stand.
    if (!open)
        m_collapsedHeight = CollapsedDetailsHeight();
    UpdateMoreLessButtons();
}

// Each tab decides by its own hidden text: a filled prefix, front or rear, or surname prefix
// counts for the name tab, the internet address for the sources tab. The open flag is common to
// both.
void TEingabeForm::UpdateMoreLessButtons()
{
    const bool nameText = !m_npfx->text().isEmpty() || !m_spfx->text().isEmpty() || !m_nsfx->text().isEmpty();
    const TMoreLessButtons name = MoreLessButtons(m_detailsOpen, nameText);
    m_moreName->setVisible(name.more);
    m_moreNamePlus->setVisible(name.morePlus);
    m_lessName->setVisible(name.less);
    const TMoreLessButtons source = MoreLessButtons(m_detailsOpen, !m_sourceInternet->text().isEmpty());
    m_moreSource->setVisible(source.more);
    m_moreSourcePlus->setVisible(source.morePlus);
    m_lessSource->setVisible(source.less);
}

void TEingabeForm::CollapseDetails()
{
    auto* split = qobject_cast<QSplitter*>(m_factTabs->parentWidget());
    if (split) {
        const QList<int> sizes = split->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        const int collapsed = CollapsedDetailsHeight();
        // The sum of both panes is kept and the list takes what the tabs give up: 400 and 300 with
        // a collapsed height of 210 become 490 and 210. The lower bound of 0 covers a window
        // smaller than that height.
        split->setSizes({std::max(0, total - collapsed), collapsed});
    }
}

void TEingabeForm::MoreNameClick()
{
    // Read before opening, as the base for the growth below.
    const int collapsed = CollapsedDetailsHeight();
    SetDetailsOpen(true);
    // The tabs grow by what the shown boxes need, at least by the step that
    // counts as opened up.
    const int needed = std::max(collapsed + ScaledFrom96(MoreLessThreshold96, GetScreenDpi()),
                                m_factTabs->minimumSizeHint().height());
    auto* split = qobject_cast<QSplitter*>(m_factTabs->parentWidget());
    // Tabs that are already tall enough keep their height, so a pane the user has pulled up does
    // not shrink. Otherwise 400 and 210 with 320 needed become 290 and 320.
    if (split && m_factTabs->height() < needed) {
        const QList<int> sizes = split->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        split->setSizes({std::max(0, total - needed), needed});
    }
}

void TEingabeForm::LessNameClick()
{
    // The rows must be hidden first, because CollapseDetails takes its height from what
    // SetDetailsOpen has just measured.
    SetDetailsOpen(false);
    CollapseDetails();
}

// ---- showing a fact: the extras ----------------------------------------------------------

void TEingabeForm::ShowFactDetailExtras(TMyData* node, const TFactTabs& tabs)
{
    TPerson* p = m_state.CurrentPerson;
    const QString tag = node ? node->GetTag() : QString();
    // Preferred name: checked on the first NAME, offered with more than one;
    // a preferred name is never unpreferred here.
    {
        // The preferred name is known by its place alone: it is the person's first NAME fact.
        const bool first = tabs.name && p && node && FindFact(p, u"NAME", 0) == node;
        const bool shown = tabs.name && p && p->CountTag(u"NAME") > 1;
        m_primName->setChecked(first);
        m_primName->setVisible(shown);
        m_primName->setEnabled(!(shown && first));
    }
    // Must come after the preferred-name box was shown or hidden, since the surname's caption
    // depends on that.
    NameTypeComboBoxChange();
    // Preferred occupation: on an OCCU of a person with more than one.
    {
        const bool shown = tabs.data && p && tag == u"OCCU" && p->CountTag(u"OCCU") > 1;
        const bool checked = tag == u"OCCU" && IsPreferredOccupation(node);
        // The whole form row is hidden, so that no gap stays between the other boxes.
        static_cast<QFormLayout*>(m_factTab->layout())->setRowVisible(m_primJob, shown);
        m_primJob->setChecked(checked);
        m_primJob->setEnabled(!(shown && checked));
    }
    // The person of an association: its name in the navigator's form, with
    // name and life span as the hint.
    if (tabs.person && node && AllData) {
        // The value of the association fact names the person's record; when no person is found
        // under it, the box is emptied.
        TPerson* linked = AllData->GetPerson(node->GetValue());
        m_assoPerson->setText(linked ? NavigatorNameText(linked) : QString());
        m_assoPerson->setModified(false);
    }
    UpdateAssoButtons();
    // The fact's notes: one entry per NOTE line; the memo edits the selected
    // one.  A NOTE line the window was opened at is selected first.
    m_factNotes->Show(tabs.notes ? node : nullptr);
    // The wish is cleared once the note was really found. Until then it stays, so that a later
    // fact holding the note can still select it.
    if (PreselectRecord && PreselectRecord->GetTag() == u"NOTE" && m_factNotes->Select(PreselectRecord))
        PreselectRecord = nullptr;
    // A citation the window was opened at is selected in the sources list.
    if (tabs.sources && PreselectRecord && PreselectRecord->GetTag() == u"SOUR") {
        // Row 0 is the fallback when the wanted citation is not in this fact's list. The wish is
        // dropped in either case, unlike the one for a note.
        int row = 0;
        for (int i = 0; i < m_details.sourceList->count(); ++i)
            if (NodeOf(m_details.sourceList->item(i)) == PreselectRecord)
                row = i;
        if (m_details.sourceList->count() > 0)
            m_details.sourceList->setCurrentRow(row);
        PreselectRecord = nullptr;
    }
    // The last two calls read the texts and lists filled above, so they have to stay at the end.
    UpdateMoreLessButtons();
    UpdateFactTabIcons(node);
}

// ---- tab pictures ------------------------------------------------------------------------

void TEingabeForm::UpdateFactTabIcons(TMyData* node)
{
    // A tab without content gets the "empty" picture rather than none, which other code here also
    // compares with by name.
    auto set = [this](QTabWidget* tabs, QWidget* page, bool content, const char* icon) {
        SetEditorTabIcon(tabs, page, content ? QString::fromLatin1(icon) : QStringLiteral("empty"));
    };
    auto filled = [](std::initializer_list<const QLineEdit*> edits) {
        return std::any_of(edits.begin(), edits.end(), [](const QLineEdit* e) { return !e->text().isEmpty(); });
    };
    set(m_factTabs, m_nameTab, filled({m_surname, m_given, m_marnm, m_nick, m_call, m_npfx, m_nsfx, m_spfx}), "vcard");
    {
        // The node's value is a sex just when the sex tab is offered; for other facts it would be
        // some unrelated text.
        const QString sex = node && m_factTabs->isTabVisible(m_factTabs->indexOf(m_sexTab)) ? node->GetValue() : QString();
        const int code = SexCodeFromGedcom(sex);
        SetEditorTabIcon(m_factTabs, m_sexTab,
                         sex.isEmpty()  ? QStringLiteral("empty")
                         : code == 1    ? QStringLiteral("user")
                         : code == 2    ? QStringLiteral("user_female")
                                        : QStringLiteral("user_silhouette"));
    }
    set(m_factTabs, m_assoTab, !m_assoPerson->text().isEmpty(), "user");
    {
        // Boxes that are hidden for this kind of fact do not count, even if they hold text.
        auto shownText = [](const QLineEdit* e) { return RowShown(e) && !e->text().isEmpty(); };
        const bool dated = shownText(m_date) || shownText(m_place);
        const bool text = shownText(m_value) || shownText(m_type) || shownText(m_religion) ||
                          (RowShown(m_noKnownData) && m_noKnownData->isChecked()) ||
                          (RowShown(m_stillborn) && m_stillborn->isChecked());
        // A shown date or place wins over other text: a fact with both a value and a date gets the
        // calendar.
        SetEditorTabIcon(m_factTabs, m_factTab,
                         dated  ? QStringLiteral("calendar")
                         : text ? QStringLiteral("textfield")
                                : QStringLiteral("empty"));
    }
    set(m_factTabs, m_details.address,
        !m_details.street->toPlainText().isEmpty() ||
            filled({m_details.city, m_details.zip, m_details.state, m_details.country}),
        "book_addresses");
    set(m_factTabs, m_details.contact, filled({m_details.phone, m_details.fax, m_details.email, m_details.website}),
        "book_addresses");
    {
        const bool text = !m_godparentsMemo->toPlainText().isEmpty();
        const bool persons = m_godparentsList->count() > 0;
        set(m_factTabs, m_godparentsTab, text || persons, "users_men_women");
        set(m_godparentsTabs, m_godparentsTabs->widget(0), text, "users_men_women");
        set(m_godparentsTabs, m_godparentsTabs->widget(1), persons, "users_men_women");
    }
    set(m_factTabs, m_notesTab, !m_factNote->toPlainText().isEmpty() || m_factNotes->List->count() > 1,
        "page_white_text");
    {
        // Text typed before a citation exists marks the tab as well.
        const QTabWidget* pages = m_details.sourceSheets->SourcePages;
        bool cited = m_details.sourceList->count() > 0;
        // The source pages are judged by the pictures they already carry, so those must be up to
        // date before this runs. The loop ends at the first page with content.
        for (int i = 0; i < pages->count() && !cited; ++i) {
            const QString icon = EditorTabIconName(pages->widget(i));
            cited = !icon.isEmpty() && icon != u"empty";
        }
        set(m_factTabs, m_details.sources, cited, "book");
    }
    set(m_factTabs, m_details.media, m_details.mediaList->count() > 0, "picture-zq");
    {
        // Just one of the two privacy boxes applies at a time; the person's own box counts unless
        // it is hidden.
        const QCheckBox* mark = m_privacyPerson->isHidden() ? m_privacy : m_privacyPerson;
        set(m_factTabs, m_privacyTab, mark->isChecked(), "lock");
    }
}

// Sets the pictures of the pages for the person as a whole, where UpdateFactTabIcons deals with
// the tabs of one fact. Without a person, the pictures that depend on the record become "empty",
// while the lists and memos are judged by what they hold.
void TEingabeForm::UpdatePageIcons()
{
    TPerson* p = m_state.CurrentPerson;
    auto page = [this](int index) { return m_pages->widget(index); };
    auto set = [&](int index, bool content, const char* icon) {
        SetEditorTabIcon(m_pages, page(index), content ? QString::fromLatin1(icon) : QStringLiteral("empty"));
    };
    {
        // Parents: father, mother or both; else siblings only.
        TPerson* father = p ? p->GetFather() : nullptr;
        TPerson* mother = p ? p->GetMother() : nullptr;
        // The order of the tests matters: both parents first, then the single ones. Siblings are
        // asked for last and share the father's picture.
        const char* icon = father && mother           ? "users_men_women"
                           : father                   ? "user"
                           : mother                   ? "user_female"
                           : p && p->SiblingCount() > 0 ? "user"
                                                        : "empty";
        SetEditorTabIcon(m_pages, page(epParents), QString::fromLatin1(icon));
    }
    set(epPartners, p && p->FamilyCount() > 0, "user");
    // The person's own notes and citations, kept in the record or in records
    // of their own.
    auto holds = [p](const char16_t* tag) {
        if (!p)
            return false;
        for (int i = 0; i < p->Data->ChildCount(); ++i) {
            const TMyData* c = p->Data->GetChild(i);
            // A NOTE or SOUR line pointing to a record of its own counts by the text found there,
            // and one with nothing but blanks does not count.
            if (c && c->GetTag() == QStringView(tag) && !GetLinkedText(c).trimmed().isEmpty())
                return true;
        }
        return false;
    };
    set(epNotes, !m_noteMemo->toPlainText().isEmpty() || holds(u"NOTE"), "page_white_text");
    set(epSources, !m_sourceMemo->toPlainText().isEmpty() || holds(u"SOUR"), "book");
    set(epMedia, m_media->count() > 0, "picture-zq");
    set(epLifeCourse, m_lifeCourse->topLevelItemCount() > 0, "calendar");
    // Tasks: the lowest status of the person's tasks.
    const bool anyTask = p && p->Data->HasChild(u"_TODO");
    // The status is limited to -1 to 2 and moved up by one to index the four pictures: -1 gives
    // "accept_button", 0 "battery_low", and 5 is treated as 2 and gives "battery_full". A person
    // without a _TODO line gets "empty" whatever the status.
    const int lowest = LowestTaskStatus(p);
    static const char* const statusIcons[] = {"accept_button", "battery_low", "battery_half", "battery_full"};
    SetEditorTabIcon(m_pages, page(epTasks),
                     !anyTask ? QStringLiteral("empty") : QString::fromLatin1(statusIcons[qBound(-1, lowest, 2) + 1]));
}

// ---- the caret on entering a box ---------------------------------------------------------

void TEingabeForm::InstallCaretPlacement()
{
    // findChildren reaches the boxes that exist at this moment, so the call belongs after the
    // building of the form's line edits.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    m_noteMemo->installEventFilter(this);
}

// The handlers are tried in turn: drops first, then the click on the profile picture, then the
// caret. Returning true keeps the event from the widget, so each branch does that just when it has
// dealt with the event.
bool TEingabeForm::eventFilter(QObject* watched, QEvent* event)
{
    if (DropEvent(watched, event))
        return true;
    // The media page may not exist yet when the first events arrive, hence the check of the
    // pointer.
    if (event->type() == QEvent::MouseButtonRelease && m_mediaPage && watched == m_mediaPage->ProfileImage) {
        if (m_pages->isTabVisible(epMedia)) {
            m_pages->setCurrentIndex(epMedia);
            m_mediaPage->ProfileImageClick();
        }
        // The release is used up even when the media page is hidden, so a click on the picture
        // then has no effect.
        return true;
    }
    if (CaretToEndOnEnter(watched, event, m_noteMemo))
        return true;
    return QDialog::eventFilter(watched, event);
}

// ---- the life course ---------------------------------------------------------------------

namespace {

// A life-course row sorts by the column the table is sorted by, with the
// rules of the life course (dates by their sort keys, equal dates by the
// fact order).
class TLifeCourseItem : public QTreeWidgetItem {
public:
    // Passing the tree to the base class appends the row at once, and the tree owns it from then
    // on.
    TLifeCourseItem(QTreeWidget* tree, const QStringList& texts, TPerson* person, TMyData* event)
        : QTreeWidgetItem(tree, texts), m_person(person), m_event(event)
    {
    }
    // Qt calls this while sorting and handles descending order itself, so the comparison is
    // written for ascending order. Equal rows must answer false, which the "< 0" ensures.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // The cast is unchecked: rows of other classes must not be put into this tree.
        const auto& o = static_cast<const TLifeCourseItem&>(other);
        const int column = treeWidget() ? treeWidget()->sortColumn() : lcDate;
        return CompareLifeCourseRows(m_person, m_event, o.m_event, column) < 0;
    }

private:
    // Person and event are borrowed from the data and not deleted with the row. Rows of records
    // that go away have to be cleared by a new fill.
    TPerson* m_person = nullptr;
    TMyData* m_event = nullptr;
};

}  // namespace

// Rebuilds the list from nothing each time; with no person or a blank one it stays empty. The
// filter menu and the update button call this again after changes.
void TEingabeForm::FillLifeCourse()
{
    m_lifeCourse->clear();
    TPerson* p = m_state.CurrentPerson;
    if (p && !p->IsBlank()) {
        // The tree is a helper for this one fill. The rows take over the record pointer and the
        // Dummy flag from its nodes, not the nodes themselves.
        TFactTree tree;
        FillLifeEventsTree(p, tree);
        for (int i = 0; i < tree.Count(); ++i) {
            const TFactTreeNode& node = tree.Node(i);
            TMyData* event = node.Data;
            const QString date = event->GetValueByPath(u"DATE");
            QString age;
            // -99999 stands for "no age known". An age of 34 is shown as "34"; if that fails and
            // the christening gives 33, the row shows "(33)"; with neither the column stays empty.
            if (const int years = p->AgeAtDate(date); years != -99999)
                age = QString::number(years);
            else if (const int fromChristening = p->AgeAtDateFromChristening(date); fromChristening != -99999)
                age = u'(' + QString::number(fromChristening) + u')';
            auto* item = new TLifeCourseItem(m_lifeCourse,
                                             {LifeCourseEventText(p, event, node.Dummy), ShownDateText(date),
                                              FactValueText(event),
                                              age, LifeCoursePersonColumn(p, event, node.Dummy)},
                                             p, event);
            // LifeCourseRowClicked reads this pointer back from column 0, so it must be stored as
            // the same void pointer type under the same role.
            item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(event)));
            item->setData(0, Qt::UserRole + 1, node.Dummy);
            item->setTextAlignment(lcAge, Qt::AlignCenter);
            if (TPerson* other = LifeCourseOtherPerson(p, event))
                item->setToolTip(lcPerson, JoinNonEmpty(GetPersonDisplayNameOpt(other, false), GetLifeSpanText(other),
                                                        QStringLiteral("\n")));
        }
    }
    // Sorting comes after all rows are in and uses the remembered column and direction, so a
    // refill keeps the user's order.
    m_lifeCourse->sortItems(m_cvSortColumn, m_cvSortOrder);
    SetTreeColumnWidths(m_lifeCourse, {{lcAge, 0}}, 28);
    SetEditorTabIcon(m_pages, m_pages->widget(epLifeCourse),
                     m_lifeCourse->topLevelItemCount() > 0 ? QStringLiteral("calendar") : QStringLiteral("empty"));
}

// A second click on the same column turns the direction round. A click on another column keeps the
// direction: from dates descending, a click on the place sorts places descending.
void TEingabeForm::LifeCourseHeaderClick(int column)
{
    if (column == m_cvSortColumn)
        m_cvSortOrder = m_cvSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_cvSortColumn = column;
    m_lifeCourse->header()->setSortIndicator(m_cvSortColumn, m_cvSortOrder);
    m_lifeCourse->sortItems(m_cvSortColumn, m_cvSortOrder);
    // The captionless age column is wider while its sort glyph shows.
    SetTreeColumnWidths(m_lifeCourse, {{lcAge, 0}}, 28);
}

void TEingabeForm::BuildLifeCourseCommands()
{
    QHeaderView* header = m_lifeCourse->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(m_cvSortColumn, m_cvSortOrder);
    // The user may drag the columns about; clicks and widths go by logical number and are not
    // affected.
    header->setSectionsMovable(true);
    // The design widths: event, date, place or description, age, person.
    const int widths[] = {150, 100, 180, 28, 160};
    // The widths go by logical column, so the 28 belongs to the age although that column is shown
    // third.
    for (int i = 0; i < 5; ++i)
        m_lifeCourse->setColumnWidth(i, widths[i]);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { LifeCourseHeaderClick(column); });
    m_cvFilter = new QMenu(this);
    m_cvFilter->setObjectName(QStringLiteral("CVFilter"));
    // Makes one checkable entry. The setter is captured by value, because it runs long after this
    // method has ended; it stores the choice first, since FillLifeCourse then builds the rows from
    // the new setting.
    auto item = [&](const char* name, const char* caption, std::function<void(bool)> set) {
        QAction* a = m_cvFilter->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, set](bool on) {
            set(on);
            FillLifeCourse();
        });
        return a;
    };
    // The family events are kept in the options, the other two choices in variables of their own.
    m_cvFamEvents = item("CVFamEvents", "Familienereignisse", [](bool on) { Options().CVRelativesData = on; });
    m_cvPaten = item("CVPaten", "Patenschaften", [](bool on) { CVGodparentData = on; });
    m_cvTrauzeugen = item("CVTrauzeugen", "Trauzeugenschaften", [](bool on) { CVWitnessData = on; });
    connect(m_cvFilter, &QMenu::aboutToShow, this, [this] { UpdateLifeCourseFilterChecks(); });
    UpdateLifeCourseFilterChecks();
    connect(m_cvFilterButton, &QToolButton::clicked, this, [this] {
        UpdateLifeCourseFilterChecks();
        // The menu opens 3 pixels below the button's lower edge.
        m_cvFilter->popup(m_cvFilterButton->mapToGlobal(QPoint(0, m_cvFilterButton->height() + 3)));
    });
    connect(m_cvUpdate, &QToolButton::clicked, this, [this] { FillLifeCourse(); });
}

// Takes the ticks from the stored settings, which may have been changed elsewhere since the menu
// was last open. setChecked does not send triggered, so this does not refill the list.
void TEingabeForm::UpdateLifeCourseFilterChecks()
{
    m_cvFamEvents->setChecked(Options().CVRelativesData);
    m_cvPaten->setChecked(CVGodparentData);
    m_cvTrauzeugen->setChecked(CVWitnessData);
}

void TEingabeForm::TranslateLifeCourseHeader()
{
    // The captions as a view over a model of the same name reads them.
    QWidget scratch;
    scratch.setObjectName(objectName());
    auto* view = new QTreeView(&scratch);
    view->setObjectName(QStringLiteral("CVDataTree"));
    QStandardItemModel model(0, m_lifeCourse->columnCount());
    view->setModel(&model);
    TranslateForm(&scratch);
    QTreeWidgetItem* header = m_lifeCourse->headerItem();
    for (int i = 0; i < model.columnCount(); ++i) {
        const QString caption = model.headerData(i, Qt::Horizontal).toString();
        // The age column keeps its empty caption, as it is too narrow for a word; its hint
        // explains it.
        if (!caption.isEmpty() && i != lcAge)
            header->setText(i, caption);
    }
}

// The Person column leads to the other person; the other columns lead to the event itself, on the
// person it belongs to. The record above the event decides: INDI opens the facts, FAM the
// partners, and other kinds do nothing.
void TEingabeForm::LifeCourseRowClicked(QTreeWidgetItem* item, int column)
{
    TPerson* p = m_state.CurrentPerson;
    TMyData* event = item ? static_cast<TMyData*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
    const TMyData* record = event ? event->GetParent() : nullptr;
    if (!p || !record)
        return;
    auto switchTo = [this](TPerson* target) {
        // The present person is stored before the switch. If that fails, the editor stays where it
        // is, and the callers that would go on to a page stop as well.
        if (!StorePerson(true, true))
            return false;
        ShowPerson(target);
        return true;
    };
    if (column == lcPerson) {
        // Inside a closed group the Person column leads nowhere.
        if (TPerson* other = LifeCourseOtherPerson(p, event); other && !PersonSelection)
            switchTo(other);
        return;
    }
    int page = epFacts;
    if (record->GetTag() == u"INDI") {
        // Without another person the event is the shown person's own, and the fact is opened
        // without a switch.
        if (TPerson* other = LifeCourseOtherPerson(p, event); other && !switchTo(other))
            return;
    } else if (record->GetTag() == u"FAM") {
        page = epPartners;
        TPerson* husband = GetHusband(record);
        TPerson* wife = GetWife(record);
        TPerson* target = nullptr;
        // When the person is husband or wife, the family is on the person's own partner page.
        // Otherwise the partner who is the person's child is shown: for a daughter's marriage, the
        // husband fails the test and the wife is taken. If neither is a child, the person stays.
        if (husband != p && wife != p)
            target = husband && p->IsParentOf(husband) ? husband : wife && p->IsParentOf(wife) ? wife : nullptr;
        if (target && !switchTo(target))
            return;
    } else {
        return;
    }
    // The event on its page: the fact list or the partner page in complete
    // input, the basics page in simple input.
    if (m_pages->isTabVisible(page)) {
        if (page == epFacts)
            ShowIndiData(event);
        else
            ShowFamData(event);
    } else if (m_pages->isTabVisible(epBasics)) {
        m_pages->setCurrentIndex(epBasics);
        // The basics page shows no single event, so the caret just goes to the surname, provided
        // it can be edited.
        if (m_basicSurname->isEnabled() && !m_basicSurname->isReadOnly())
            m_basicSurname->setFocus();
    }
}

}  // namespace wzk
