/*
 * Fills a modal options dialog from the global options and writes it back on OK. A tree picks one
 * page of a stack; nodes and pages share one page number. OptionMap ties options to controls by
 * object name, so FillControls runs SetControlState over it and ApplyControls runs ControlState
 * over the same list. Each show takes a snapshot, and OK checks the inputs, applies and saves
 * them, then reports the differences from that snapshot. Navigator colours and file type
 * registration act at once and do not wait for OK.
 */
#include "ui/options/OptionenForm.h"

#include "settings/ProgramFileTypes.h"

#include "base/Numbers.h"
#include "dates/DateFormat.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/CheckGroupBox.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/TabsInSight.h"
#include "ui/widgets/WindowHelpers.h"
#include "ui/widgets/PictureChoice.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"

#include <QPointer>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QShowEvent>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Indexed by page number, as are the other tables of size opPageCount, so a new page needs an
// entry at the same place in each of them. Pages 3 to 10, Drucken and its descendants, share topic
// 4674.
const int kHelpTopics[opPageCount] = {4671, 4672, 4673, 4674, 4674, 4674, 4674, 4674, 4674,
                                      4674, 4674, 4675, 4676, 4677, 4678, 4679, 4680, 4681};
const char* const kPageNames[opPageCount] = {
    "Allgemein", "Verzeichnisse", "Suche", "Drucken", "_DruckenAllgemein", "DruckenListen",
    "DruckenTafeln", "Hintergrund", "TntTabSheet5", "DruckenAhnentafelPoster", "DruckenStammtafelPoster",
    "Gedcom", "Datenschutz", "TabSheet2", "Plausi", "Tbs", "Internet", "Namensdarstellung"};
// Tree node texts in depth-first order, with the parent of each.
const char* const kNodeTexts[opPageCount] = {
    "Allgemein", "Verzeichnisse", "Suche", "Drucken", "Liste/Buch (Design)", "Liste/Buch (Daten)", "Tafel",
    "Hintergrund", "Bilder", "Ahnentafel", "Stammtafel", "GEDCOM-Import", "Datenschutz", "Dateiverknüpfung",
    "Plausibilitätsprüfung", "Textbausteine", "Internet", "Namensdarstellung"};
// -1 marks a top node. A parent must have a lower number than its children, because BuildTree
// looks it up among the nodes already made. Hintergrund, page 7, has parent 6 (Tafel), whose own
// parent is 3 (Drucken).
const int kNodeParents[opPageCount] = {-1, -1, -1, -1, 3, 3, 3, 6, 6, 6, 6, -1, -1, -1, -1, -1, -1, -1};

// Colour numbers with red in the lowest byte, in the order of kNavMembers. The first, 14349822, is
// red 254, green 245, blue 218.
const int kStandardNavColours[5] = {14349822, 6249054, 13546651, 10860792, 13224393};
// Member pointers let one index reach the option, its standard colour and its button. Changing the
// order here means changing it in the neighbouring tables too.
int TOptions::*const kNavMembers[5] = {&TOptions::NavigatorColor, &TOptions::NavigatorLineColor,
                                       &TOptions::NavigatorMaleColor, &TOptions::NavigatorFemaleColor,
                                       &TOptions::NavigatorUnknownColor};
const char* const kNavButtons[5] = {"_SelectNavCol", "_SelectNavLineCol", "_SelectNavMaleCol", "_SelectNavFemaleCol",
                                    "_SelectNavUnknownCol"};
const char* const kNavLabels[5] = {"Navigatorhintergrund:", "Navigatorlinien:", "Männlich:", "Weiblich:",
                                   "Unbekannt:"};

// The row number is also the index into m_signLists and TOptions::TextModules, so the order of the
// rows is part of the stored data's meaning.
const char* const kSignRows[9] = {"geboren:", "getauft:", "verheiratet:", "unverheiratet:", "geschieden:",
                                  "gestorben:", "begraben:", "männlich:", "weiblich:"};
// Same rows as kSignRows. The font controls of a row count from 1: row 0, _TbsBorn, goes with
// cbFontSelect1 and _cbFontName1.
const char* const kSignCombos[9] = {"_TbsBorn", "_TbsChristened", "_TbsMarried", "_TbsUnmarried", "_TbsDivorced",
                                    "_TbsDied", "_TbsBurried", "_TbsMale", "_TbsFemale"};

// Red sits in the lowest byte, unlike QRgb: 255 is pure red and 16711680 is pure blue. Bits above
// the third byte are ignored.
QColor FromColourRef(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// The inverse of FromColourRef; the alpha part of the colour is dropped.
int ToColourRef(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Shifts the three channels by the same amount and clamps each on its own, since QColor accepts
// only 0 to 255. With +64, the channels 230, 100, 20 become 255, 164, 84, so a clamped colour can
// change its hue.
int ChangeColourRefBrightness(int colour, int amount)
{
    const QColor c = FromColourRef(colour);
    return ToColourRef(QColor(qBound(0, c.red() + amount, 255), qBound(0, c.green() + amount, 255),
                              qBound(0, c.blue() + amount, 255)));
}

// ---- building the pages ---------------------------------------------------------
// Small helpers that add named controls to a layout.
template <typename W> W* NamedUtf8(W* w, const char* name)
{
    // The object name is the key by which findChild and the option bindings reach the control
    // later; renaming a control here breaks those lookups at run time, not at compile time.
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

// Wrapping is on by default for running text; the helpers that put a label before a field switch
// it off again.
QLabel* AddLabel(QBoxLayout* l, const char* name, const char* text)
{
    auto* label = NamedUtf8(new QLabel(QString::fromUtf8(text)), name);
    label->setWordWrap(true);
    l->addWidget(label);
    return label;
}

QCheckBox* AddCheck(QBoxLayout* l, const char* name, const char* text)
{
    auto* c = NamedUtf8(new QCheckBox(QString::fromUtf8(text)), name);
    l->addWidget(c);
    return c;
}

QRadioButton* AddRadio(QBoxLayout* l, const char* name, const char* text)
{
    auto* r = NamedUtf8(new QRadioButton(QString::fromUtf8(text)), name);
    l->addWidget(r);
    return r;
}

QPushButton* AddButton(QBoxLayout* l, const char* name, const char* text)
{
    auto* b = NamedUtf8(new QPushButton(QString::fromUtf8(text)), name);
    // The maximum policy keeps the button at the width of its text; otherwise the column layout
    // could stretch it across the page.
    b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    l->addWidget(b);
    return b;
}

// The outer layout takes ownership of the new row, so callers keep the pointer just for adding
// widgets.
QHBoxLayout* Row(QBoxLayout* l)
{
    auto* row = new QHBoxLayout;
    l->addLayout(row);
    return row;
}

// Puts label, box and unit in one row. A null labelName or unit leaves that part out, and
// labelText counts only together with labelName.
QSpinBox* AddSpin(QBoxLayout* l, const char* name, int lo, int hi, const char* labelName = nullptr,
                  const char* labelText = nullptr, const char* unit = nullptr, const char* unitName = nullptr)
{
    QHBoxLayout* row = Row(l);
    if (labelName)
        AddLabel(row, labelName, labelText)->setWordWrap(false);
    auto* s = NamedUtf8(new QSpinBox, name);
    s->setRange(lo, hi);
    s->setMinimumWidth(70);
    row->addWidget(s);
    // Without a unitName the label is called _Unit, a name that several rows may share. A unit
    // label that has to be found by name needs its own unitName.
    if (unit)
        AddLabel(row, unitName ? unitName : "_Unit", unit);
    row->addStretch(1);
    return s;
}

// A width of 0 lets the edit fill the row. A positive width fixes it, and the stretch behind it
// takes the remaining space.
QLineEdit* AddEdit(QBoxLayout* l, const char* name, const char* labelName = nullptr, const char* labelText = nullptr,
                   int width = 0)
{
    QHBoxLayout* row = Row(l);
    if (labelName)
        AddLabel(row, labelName, labelText)->setWordWrap(false);
    auto* e = NamedUtf8(new QLineEdit, name);
    if (width > 0) {
        e->setFixedWidth(width);
        row->addWidget(e);
        row->addStretch(1);
    } else {
        row->addWidget(e, 1);
    }
    return e;
}

QComboBox* AddCombo(QBoxLayout* l, const char* name, const QStringList& items, const char* labelName = nullptr,
                    const char* labelText = nullptr)
{
    QHBoxLayout* row = Row(l);
    if (labelName)
        AddLabel(row, labelName, labelText)->setWordWrap(false);
    auto* c = NamedUtf8(new QComboBox, name);
    c->addItems(items);
    row->addWidget(c);
    row->addStretch(1);
    return c;
}

// The literals are UTF-8, so umlauts would be lost with a Latin-1 conversion.
QStringList Items(std::initializer_list<const char*> texts)
{
    QStringList l;
    for (const char* t : texts)
        l << QString::fromUtf8(t);
    return l;
}

// Returns the layout inside the box, because that is where the caller adds further controls; the
// box itself is handed out through the optional out pointer.
QVBoxLayout* AddGroup(QBoxLayout* l, const char* name, const char* title, QGroupBox** out = nullptr)
{
    auto* g = NamedUtf8(new QGroupBox(QString::fromUtf8(title)), name);
    auto* inner = new QVBoxLayout(g);
    l->addWidget(g);
    if (out)
        *out = g;
    return inner;
}

// Like AddGroup, but with a box that carries a checked state of its own. It is bound like a check
// box, which ControlState and SetControlState allow for.
QVBoxLayout* AddCheckGroup(QBoxLayout* l, const char* name, const char* caption, TCheckGroupBox** out = nullptr)
{
    auto* g = NamedUtf8(new TCheckGroupBox(QString::fromUtf8(caption)), name);
    auto* inner = new QVBoxLayout(g);
    inner->setContentsMargins(9, 22, 9, 9);
    l->addWidget(g);
    if (out)
        *out = g;
    return inner;
}

// Entries keep their given order, so the row number is what a ListEntry binding holds in b.entry.
// Inserting an entry in the middle shifts the bindings after it.
QListWidget* AddCheckList(QBoxLayout* l, const char* name, const QStringList& entries)
{
    auto* list = NamedUtf8(new QListWidget, name);
    for (const QString& e : entries) {
        auto* item = new QListWidgetItem(e, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // An item shows its check box only after a check state has been set, even when the
        // user-checkable flag is present.
        item->setCheckState(Qt::Unchecked);
    }
    l->addWidget(list, 1);
    return list;
}

// A colour button shows its colour as a 40 x 14 swatch.
QPushButton* AddColourButton(QBoxLayout* l, const char* name, const char* labelName, const char* labelText)
{
    QHBoxLayout* row = Row(l);
    if (labelName) {
        QLabel* label = AddLabel(row, labelName, labelText);
        label->setMinimumWidth(150);
        label->setWordWrap(false);
    }
    auto* b = NamedUtf8(new QPushButton, name);
    // Matches the 40 x 14 pixmap that PaintColourButton draws, so the swatch is shown unscaled.
    b->setIconSize(QSize(40, 14));
    b->setFixedWidth(64);
    row->addWidget(b);
    row->addStretch(1);
    return b;
}

// Accepts digits without sign or separator. The star also admits an empty text, so a field can be
// cleared, and the number itself has no upper limit here.
QRegularExpressionValidator* DigitsOnly(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

// The radio buttons of a binding: named in a list, or the buttons of a group.
QList<QRadioButton*> RadioButtons(const QWidget* form, const QString& control)
{
    QList<QRadioButton*> buttons;
    // A comma tells the two forms apart. In a list the order of the names gives the stored index,
    // so each name must exist: a skipped one would move the later buttons down by one.
    if (control.contains(u',')) {
        for (const QString& n : control.split(u','))
            if (auto* r = form->findChild<QRadioButton*>(n))
                buttons << r;
        return buttons;
    }
    // Here the index follows the order of the buttons within the group box. If no such box exists
    // the list is empty, which ControlState reports as -1.
    if (auto* group = form->findChild<QGroupBox*>(control))
        buttons = group->findChildren<QRadioButton*>();
    return buttons;
}

// A list binding is written as list name, # and a suffix, and List#2 gives List. The row is taken
// from b.entry, not from the suffix. Without a # the whole text is returned.
QString BindingListName(const OptionBinding& b) { return b.control.section(u'#', 0, 0); }

}  // namespace

// One changeable table for the whole program, filled with defaults on first use. The callers test
// the registration, originator and internet symbol hooks before using them; the colour, folder and
// font hooks are called directly and must stay set.
TOptionsDialogHooks& OptionsDialogHooks()
{
    static TOptionsDialogHooks hooks = [] {
        TOptionsDialogHooks h;
        h.registerNativeFileType = [] { return RegisterNativeFileType(true); };
        h.registerGedcomFileType = [] { return RegisterGedcomFileType(true); };
        h.chooseColour = [](const QColor& initial, QWidget* parent) {
            // A cancelled dialog returns an invalid colour, and the callers take that as no
            // change.
            return QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
        };
        h.chooseFolder = [](const QString& title, const QString& start, QWidget* parent) {
            // Cancelling yields an empty string, which SelectFolderClick uses to leave the edit as
            // it is.
            return QFileDialog::getExistingDirectory(parent, title, start);
        };
        // The font is both the starting value and the result. It is overwritten only after OK, so
        // a cancelled choice leaves the caller's font intact.
        h.chooseFont = [](QFont& font, QWidget* parent) {
            bool ok = false;
            const QFont chosen = QFontDialog::getFont(&ok, font, parent);
            if (ok)
                font = chosen;
            return ok;
        };
        return h;
    }();
    return hooks;
}

// ---- the frame ------------------------------------------------------------------------

TOptionenForm::TOptionenForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionenForm"));
    setWindowTitle(QStringLiteral("Optionen"));
    setMinimumSize(620, 420);
    setSizeGripEnabled(true);

    m_tree = NamedUtf8(new QTreeWidget(this), "TabTreeView");
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setMinimumWidth(195);
    KeepTreeEntriesWhole(m_tree);
    m_pages = NamedUtf8(new QStackedWidget(this), "_PageControl1");
    // Each page's check entries are read whole once it is laid out.
    connect(m_pages, &QStackedWidget::currentChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { ShowWholeCheckEntries(this); }); });
    // The tree comes first and the pages second; everything below that looks up a control by name
    // needs the pages to exist.
    BuildTree();
    BuildPages();
    // The long question wraps instead of being cut at the page's edge.
    if (auto* longLabel = findChild<QLabel*>(QStringLiteral("DSmaxAlterLabel")))
        longLabel->setWordWrap(true);

    m_ok = NamedUtf8(new QPushButton(QStringLiteral("&OK"), this), "OK");
    m_ok->setDefault(true);
    m_cancel = NamedUtf8(new QPushButton(QStringLiteral("&Abbrechen"), this), "Abbruch");
    // Goes to the accept of this class, which can refuse to close the dialog when an input is
    // wrong.
    connect(m_ok, &QPushButton::clicked, this, &TOptionenForm::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TOptionenForm::reject);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_tree);
    top->addWidget(m_pages, 1);
    layout->addLayout(top, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    layout->addLayout(bottom);

    // The page follows the chosen node, by a click or by the arrow keys.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { TabTreeViewClick(item); });

    // The texts are applied before TitlePages, because the page titles are copied from the tree
    // nodes.
    ApplyFormFont(this);
    ApplyFormTexts(this);
    TitlePages();

    // The start size is 636 x 524. A screen wider than 640 adds 30 to the width, and one higher
    // than 800 raises the height to 720, so a 1920 x 1080 screen gives 666 x 720.
    int w = 618 + 2 * 9, h = 524;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        if (s->geometry().width() > 640)
            w += 30;
        if (s->geometry().height() > 800)
            h = qMax(h, 720);
    }
    resize(w, h);
    SelectPage(0);
    // Makes the first show start on page 0 unless ShowAt names another. FormShow then sets it to
    // -1, so later shows stay on the page last used.
    StartPageIndex = 0;
}

void TOptionenForm::BuildTree()
{
    // Filled in page order, so that a child finds its parent here by number.
    QTreeWidgetItem* nodes[opPageCount] = {};
    for (int i = 0; i < opPageCount; ++i) {
        const int parent = kNodeParents[i];
        auto* item = parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(nodes[parent]);
        item->setText(0, QString::fromUtf8(kNodeTexts[i]));
        // The page number travels with the node, so neither a translated text nor the place in the
        // tree matters when a node is matched to its page.
        item->setData(0, Qt::UserRole, i);
        nodes[i] = item;
    }
}

// Searches the whole tree for the stored page number; null when no node carries it.
QTreeWidgetItem* TOptionenForm::NodeOf(int index) const
{
    QTreeWidgetItemIterator it(m_tree);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == index)
            return *it;
    return nullptr;
}

// Null for a number outside 0 to opPageCount - 1.
QWidget* TOptionenForm::Page(int index) const
{
    return index >= 0 && index < opPageCount ? m_pageWidgets[index] : nullptr;
}

int TOptionenForm::CurrentPage() const { return m_pages->currentIndex(); }

// The stack is switched before the tree, so the tree's signal finds the page already current. If
// the node was already selected no signal comes, so callers that need the page's follow-up work,
// such as CheckInputs, run PageControlChange themselves.
void TOptionenForm::SelectPage(int index)
{
    m_pages->setCurrentIndex(index);
    if (QTreeWidgetItem* node = NodeOf(index))
        m_tree->setCurrentItem(node);
}

void TOptionenForm::TabTreeViewClick(QTreeWidgetItem* item)
{
    // The tree reports a null item when it has no current node; the page then stays.
    if (!item)
        return;
    const int before = CurrentPage();
    m_pages->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
    if (before != CurrentPage())
        SyncMaxAge(CurrentPage());
    PageControlChange();
}

void TOptionenForm::PageControlChange()
{
    // Needs a current page, since its number is used as the table index without a check.
    setProperty("HelpContext", kHelpTopics[CurrentPage()]);
    SyncMaxAge(CurrentPage());
}

// The maximum age of the privacy page and that of the plausibility page stay in step.
void TOptionenForm::SyncMaxAge(int activePage)
{
    // The page passed in is the one that receives the value. If 110 is typed on the privacy page
    // and the plausibility page is then entered, opPlausi copies 110 into EditPlausiMaxAlter.
    // Other page numbers copy nothing.
    auto* ds = findChild<QLineEdit*>(QStringLiteral("EditDSmaxAlter"));
    auto* plausi = findChild<QLineEdit*>(QStringLiteral("EditPlausiMaxAlter"));
    if (activePage == opDatenschutz)
        ds->setText(plausi->text());
    else if (activePage == opPlausi)
        plausi->setText(ds->text());
}

// The distance counts page numbers, not tree levels: from Drucken, page 3, a distance of 3 leads
// to Tafel, page 6.
void TOptionenForm::UnterkategorieClick(int distance) { SelectPage(CurrentPage() + distance), PageControlChange(); }

// A negative page expresses no wish and keeps the start page as it stands. The call blocks until
// the dialog closes and returns its result code.
int TOptionenForm::ShowAt(int page)
{
    if (page >= 0)
        StartPageIndex = page;
    return exec();
}

// The page titles follow the (translated) node texts, also after a language switch.
void TOptionenForm::TitlePages()
{
    // A page without a title label is skipped, but the node must exist for a page that has one.
    for (int i = 0; i < opPageCount; ++i)
        if (auto* title = m_pageWidgets[i]->findChild<QLabel*>(QStringLiteral("_PageTitle")))
            title->setText(NodeOf(i)->text(0));
}

void TOptionenForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        TitlePages();
        // Runs after control is back in the event loop, when the new texts have had a chance to
        // change the layout.
        QTimer::singleShot(0, this, [this] { ShowWholeCheckEntries(this); });
    }
}

void TOptionenForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example after minimising. Refilling
    // then would throw away what the user has entered but not confirmed.
    if (!event->spontaneous())
        FormShow();
    QTimer::singleShot(0, this, [this] { ShowWholeCheckEntries(this); });
}

void TOptionenForm::FormShow()
{
    if (StartPageIndex >= 0) {
        // A node or one of its descendants already selected stays.
        bool keep = false;
        // Walks from the current node up to the root. With start page 3 and Tafel selected, the
        // walk goes 6, 3 and finds it, so the dialog stays on Tafel instead of jumping to Drucken.
        for (QTreeWidgetItem* n = m_tree->currentItem(); n; n = n->parent())
            if (n->data(0, Qt::UserRole).toInt() == StartPageIndex)
                keep = true;
        if (!keep)
            SelectPage(StartPageIndex);
        // The wish is used up; a later show without a page number leaves the selection alone.
        StartPageIndex = -1;
    }
    // The tabs of the GEDCOM and text-sign pages follow "Reiter stärker hervorheben".
    SetOwnerDrawTabs(this);
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    m_tree->expandAll();
    // The fields are filled before PageControlChange, because that may copy the maximum age from
    // one page's field to the other's.
    FillControls();
    PageControlChange();
    m_tree->setFocus();
}

// ---- showing: every control from its option -----------------------------------------

QVariant TOptionenForm::ControlState(const OptionBinding& b) const
{
    // Reads what the controls show, not what the options hold, in the same form in which
    // SetControlState takes it. The bound controls are used without a null test, so a binding must
    // name a control that exists and fits its kind.
    switch (b.kind) {
    case BindKind::ListEntry: {
        auto* list = findChild<QListWidget*>(BindingListName(b));
        return int(list->item(b.entry)->checkState() == Qt::Checked);
    }
    case BindKind::Check:
    case BindKind::CheckInt: {
        QWidget* w = findChild<QWidget*>(b.control);
        // A check binding may name a check group box or a plain check box. Anything that is not
        // the first is cast to the second unchecked, so no other type may be bound this way.
        if (auto* g = qobject_cast<TCheckGroupBox*>(w))
            return int(g->Checked());
        return int(static_cast<QCheckBox*>(w)->isChecked());
    }
    case BindKind::Index:
    case BindKind::BoolIndex: {
        // A combo box of that name wins; otherwise the position of the checked radio button
        // counts, and -1 means that none is checked.
        if (auto* combo = findChild<QComboBox*>(b.control))
            return combo->currentIndex();
        const QList<QRadioButton*> radios = RadioButtons(this, b.control);
        for (int i = 0; i < radios.size(); ++i)
            if (radios[i]->isChecked())
                return i;
        return -1;
    }
    case BindKind::Spin:
    case BindKind::Percent:
        return findChild<QSpinBox*>(b.control)->value();
    case BindKind::Text:
    case BindKind::Digits:
    case BindKind::StrictInt:
    case BindKind::Margin:
        return findChild<QLineEdit*>(b.control)->text();
    case BindKind::Colour:
    case BindKind::File:
        // The property holds what the control cannot show in full: the colour number behind a
        // swatch, or the whole path behind a file name or preview.
        return findChild<QWidget*>(b.control)->property("value");
    case BindKind::Sign: {
        auto* combo = findChild<QComboBox*>(b.control);
        const int row = b.entry;
        // A sign is put together from three controls: the text, the own-font box and the font
        // name, the latter two numbered from 1.
        auto* own = findChild<QCheckBox*>(QStringLiteral("cbFontSelect%1").arg(row + 1));
        auto* font = findChild<QComboBox*>(QStringLiteral("_cbFontName%1").arg(row + 1));
        return ComposeSign(combo->currentText(), own->isChecked(), font->currentText());
    }
    }
    return {};
}

void TOptionenForm::SetControlState(const OptionBinding& b, const QVariant& value)
{
    // The counterpart of ControlState: for each kind it writes to the same control or property
    // that ControlState reads.
    switch (b.kind) {
    case BindKind::ListEntry:
        findChild<QListWidget*>(BindingListName(b))->item(b.entry)->setCheckState(value.toInt() ? Qt::Checked : Qt::Unchecked);
        break;
    case BindKind::Check:
    case BindKind::CheckInt: {
        QWidget* w = findChild<QWidget*>(b.control);
        if (auto* g = qobject_cast<TCheckGroupBox*>(w))
            g->SetChecked(value.toInt() != 0);
        else
            static_cast<QCheckBox*>(w)->setChecked(value.toInt() != 0);
        break;
    }
    case BindKind::Index:
    case BindKind::BoolIndex: {
        const int v = value.toInt();
        if (auto* combo = findChild<QComboBox*>(b.control)) {
            combo->setCurrentIndex(v);
            break;
        }
        const QList<QRadioButton*> radios = RadioButtons(this, b.control);
        for (int i = 0; i < radios.size(); ++i) {
            // An exclusive button that is checked cannot be unchecked directly. Lifting the
            // exclusion lets a value of -1, or one past the last button, leave them all unchecked.
            radios[i]->setAutoExclusive(false);
            radios[i]->setChecked(i == v);
            radios[i]->setAutoExclusive(true);
        }
        break;
    }
    case BindKind::Spin:
    case BindKind::Percent:
        findChild<QSpinBox*>(b.control)->setValue(value.toInt());
        break;
    case BindKind::Text:
    case BindKind::Digits:
    case BindKind::StrictInt:
    case BindKind::Margin:
        findChild<QLineEdit*>(b.control)->setText(value.toString());
        break;
    case BindKind::Colour:
        // Stored before painting, because the paint routine takes its colours from this property.
        findChild<QWidget*>(b.control)->setProperty("value", value.toInt());
        PaintChartColourButtons();
        break;
    case BindKind::File:
        SetPictureFile(b.control, value.toString());
        break;
    case BindKind::Sign: {
        const int row = b.entry;
        // The stored sign may be missing from the row's list; the list that comes back replaces
        // the old one here and in the options.
        const TSignRow fill = FillSignRow(m_signLists.value(row), value.toString());
        m_signLists[row] = fill.list;
        // the list keeps a sign it lacked, also when the dialog is cancelled
        Options().TextModules[row] = fill.list;
        auto* combo = findChild<QComboBox*>(b.control);
        // Emptied first, since addItems appends and the dialog is filled at each show.
        combo->clear();
        combo->addItems(fill.shown);
        combo->setCurrentIndex(fill.selected);
        // Comes last, because it reads both the new list and the selected index.
        ApplySignFont(row);
        break;
    }
    }
}

void TOptionenForm::FillControls()
{
    // While this is set, DruckenOptionChanged counts nothing and FormatChange returns at once, so
    // signals from filled controls do not pass for user input.
    m_filling = true;
    const TOptions& o = Options();
    // Taken before the controls are filled; ApplyControls compares against it to find out what OK
    // has changed.
    m_snapshot = o;
    // The sign loops index rows 0 to 8 without a check, so TextModules must have at least nine
    // entries.
    m_signLists = QStringList(o.TextModules.begin(), o.TextModules.end());
    for (const OptionBinding& b : OptionMap())
        SetControlState(b, ShowValue(b, o));

    // The splash setting is read outside OptionMap. The value shown is remembered so that OK
    // writes it only when it differs.
    m_shownSplash = ReadShowSplashSetting();
    findChild<QListWidget*>(QStringLiteral("AllgemeineOptionen4"))->item(0)->setCheckState(m_shownSplash ? Qt::Checked : Qt::Unchecked);

    // The input date format is read from the file at every show.
    const QString sep = ReadOptionNow(&TOptions::GedcomDateSeparator);
    // Only the first character of a stored separator is used; an empty one falls back to that of
    // the system.
    m_inputDateSeparator = sep.isEmpty() ? SystemDateSeparator() : sep.front();
    m_inputDateFormat = ReadOptionNow(&TOptions::GedcomShortDateFormat);
    // These copies are made before ShowInputDateFormat, which may itself rebuild the format when
    // no list entry fits. Such a rebuilt format then counts as a change and is written on OK.
    m_shownDateSeparator = m_inputDateSeparator;
    m_shownDateFormat = m_inputDateFormat;
    ShowInputDateFormat();

    // The background picture edit shows the file name only.
    if (!m_designsLoaded) {
        // The designs are read once in the life of the dialog, so a design added to the folder
        // later does not appear in this instance.
        m_designsLoaded = true;
        m_designs.clear();
        const QString appFolder = GetAppFilePath(QStringLiteral("ProfilePics"));
        const QString docFolder = GetDocumentsDataPath(QStringLiteral("ProfilePics"));
        LoadProfilePictureDesigns(appFolder, UiLangID(), m_designs);
        // When both folders are the same place, a second load would list each design twice. The
        // comparison ignores case and redundant path parts.
        if (QDir::cleanPath(appFolder).compare(QDir::cleanPath(docFolder), Qt::CaseInsensitive) != 0)
            LoadProfilePictureDesigns(docFolder, UiLangID(), m_designs);
        auto* combo = findChild<QComboBox*>(QStringLiteral("_DefProfwahl"));
        combo->clear();
        // The combo index equals the index in m_designs, which DefProfwahlChange relies on;
        // sorting one without the other would load the wrong pictures.
        for (const TProfileDesign& d : m_designs)
            combo->addItem(d.name);
    }
    // Needs the designs and the two picture paths set above. It also replaces the selection a
    // combo box makes by itself when its first item is added.
    SelectDesignOfPictures();
    PaintNavigatorButtons();

    const auto& hooks = OptionsDialogHooks();
    // Without the hook the symbol counts as not shown and its check box is disabled below.
    m_internetSymbolShown = hooks.internetSymbolVisible ? hooks.internetSymbolVisible() : false;
    auto* symbol = findChild<QCheckBox*>(QStringLiteral("IsShowInternetSymbol"));
    symbol->setChecked(m_internetSymbolShown);
    symbol->setEnabled(bool(hooks.internetSymbolVisible));
    // What the desktop or the program cannot do yet is disabled and says so.
    for (const auto& [name, can] : {std::pair{"LinkWzk", bool(hooks.registerNativeFileType)},
                                    std::pair{"LinkGed", bool(hooks.registerGedcomFileType)}}) {
        auto* b = findChild<QPushButton*>(QString::fromLatin1(name));
        b->setEnabled(can);
        b->setToolTip(can ? QString()
                          : TranslateKey(QStringLiteral("FileTypeRegistrationUnavailable")));
    }
    for (const char* name : {"_ErstellerButton", "_ErstellerButton2"})
        findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(bool(hooks.openOriginator));

    // Runs after the controls have their values, since it derives what is enabled from them.
    UpdateEnabling();
    // Clears the change counts. ShowInputDateFormat lowers m_filling before the later filling
    // steps, so counts may have been added by then, and OK would take them for changes made by the
    // user.
    for (const char* box : {"AhnentafelBox", "StammtafelBox"})
        findChild<QScrollArea*>(QString::fromLatin1(box))->setProperty("Tag", 0);
    m_filling = false;
}

void TOptionenForm::UpdateEnabling()
{
    auto enable = [this](const char* name, bool on) {
        // A name that matches no control is passed over.
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(on);
    };
    auto checked = [this](const char* name) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
        // Covers check group boxes as well as check boxes and radio buttons; a missing or
        // different control counts as unchecked.
        if (auto* g = qobject_cast<TCheckGroupBox*>(w))
            return g->Checked();
        auto* b = qobject_cast<QAbstractButton*>(w);
        return b && b->isChecked();
    };
    enable("seAutoSpeichern", checked("cbAutoSpeichern"));
    enable("lAutoSpeichern", checked("cbAutoSpeichern"));
    enable("cbListShortenSources", checked("cbListSources"));
    enable("ChartLinesUserDefinedValueEdit", checked("RBChartLinesUserDefined"));
    enable("MaxAnzGenAT", checked("NichtAlleGenAT"));
    // Depends on two boxes: the limit can be edited only while siblings are included and their
    // generations are limited.
    enable("GwMaxAnzGenAT", checked("GwNichtAlleGenAT") && checked("GeschwisterAT"));
    enable("MaxAnzGenST", checked("NichtAlleGenST"));
    const int mark = findChild<QComboBox*>(QStringLiteral("NameKennzeichen"))->currentIndex();
    // Shortening applies to entries 1 and 3 of the list, so inserting an entry there means
    // adapting these numbers.
    enable("cbShortenRINs", mark == 1 || mark == 3);
    for (int row = 0; row < 9; ++row) {
        auto* own = findChild<QCheckBox*>(QStringLiteral("cbFontSelect%1").arg(row + 1));
        findChild<QComboBox*>(QStringLiteral("_cbFontName%1").arg(row + 1))->setEnabled(own->isChecked());
    }
}

// ---- OK -----------------------------------------------------------------------------

void TOptionenForm::accept()
{
    // When OKClick returns false the base class is not called, and the dialog stays open with the
    // inputs as they are.
    if (OKClick())
        QDialog::accept();
}

// Every margin and every number is checked whichever page is shown.
bool TOptionenForm::CheckInputs()
{
    // Stops at the first rejected field, so the user sees one message at a time. The other kinds
    // of binding are not checked here.
    for (const OptionBinding& b : OptionMap()) {
        if (b.kind != BindKind::Margin && b.kind != BindKind::StrictInt)
            continue;
        if (AcceptsValue(b, ControlState(b)))
            continue;
        // The page is brought to the front first, because a field on a hidden page could not show
        // its focus and selection.
        SelectPage(b.page);
        PageControlChange();
        auto* edit = findChild<QLineEdit*>(b.control);
        edit->setFocus();
        edit->selectAll();
        ShowMessageBox(TranslateKey(QStringLiteral("ValueIsNotNumeric")), MB_OK | MB_ICONWARNING,
                       QStringLiteral("ValueIsNotNumeric"));
        return false;
    }
    auto* area = findChild<TCheckGroupBox*>(QStringLiteral("Suchbereich"));
    // With the group switched on, at least one of its boxes must be ticked; switched off, an empty
    // selection is accepted.
    if (area->Checked()) {
        const auto boxes = findChild<QGroupBox*>(QStringLiteral("SuchbereichPanel"))->findChildren<QCheckBox*>();
        if (std::none_of(boxes.begin(), boxes.end(), [](QCheckBox* c) { return c->isChecked(); })) {
            SelectPage(opSuche);
            PageControlChange();
            m_tree->setFocus();
            ShowMessageBox(TranslateKey(QStringLiteral("NoSearchAreaSelected")), MB_OK | MB_ICONWARNING,
                           QStringLiteral("NoSearchAreaSelected"));
            return false;
        }
    }
    return true;
}

bool TOptionenForm::OKClick()
{
    if (!CheckInputs())
        return false;
    // Passes the other page of the pair, so the visible field is the source. On the plausibility
    // page, opDatenschutz makes the privacy field take over its value; -1 matches neither page and
    // copies nothing.
    SyncMaxAge(CurrentPage() == opPlausi ? opDatenschutz : CurrentPage() == opDatenschutz ? opPlausi : -1);
    ApplyControls();
    return true;
}

// The order matters: bound options first, then those derived from them, then saving, and the
// notification last, so listeners find the finished state.
void TOptionenForm::ApplyControls()
{
    TOptions& o = Options();
    for (const OptionBinding& b : OptionMap())
        ApplyValue(b, ControlState(b), o);

    // A sign typed anew joins its list (in memory only).
    for (int row = 0; row < 9; ++row) {
        auto* combo = findChild<QComboBox*>(QString::fromLatin1(kSignCombos[row]));
        const QString sign = ControlState(*FindBinding(combo->objectName())).toString();
        const int at = combo->findText(combo->currentText());
        // True for typed text that is not in the list, or that matches another entry than the
        // current one. The sign is appended after a comma, so *,geb. and a typed n. give
        // *,geb.,n.; an empty list takes the sign alone, as a leading comma would make an empty
        // candidate.
        if (at < 0 || at != combo->currentIndex())
            m_signLists[row] = m_signLists[row].isEmpty() ? sign : m_signLists[row] + u',' + sign;
        o.TextModules[row] = m_signLists[row];
    }

    const bool splash = findChild<QListWidget*>(QStringLiteral("AllgemeineOptionen4"))->item(0)->checkState() == Qt::Checked;
    if (splash != m_shownSplash)
        WriteShowSplashSetting(splash);

    // Derived, not shown: 3 backups give true, 0 gives false.
    o.Kopie = o.BackupNum > 0;
    // -1 stands for no limit: with the limit ticked and 4 entered the result is 4, unticked it is
    // -1 whatever number is entered.
    o.ATGwMaxGen = o.ATGwNichtAlleGen ? o.ATGwMaxAnzGen : -1;
    // The counter records that something was touched, not that it ended up different, so changing
    // a value and setting it back also resets the style to -1.
    if (ChangeCounter(opAhnentafel) > 0)
        o.ATStil4 = -1;
    if (ChangeCounter(opStammtafel) > 0)
        o.STStil2 = -1;

    TOptionsApplied what;
    // The input date format: written when it differs from what was shown.
    if (m_inputDateSeparator != m_shownDateSeparator || m_inputDateFormat != m_shownDateFormat) {
        // The options are set first, because WriteOptionNow is told only which member to write.
        o.GedcomDateSeparator = QString(m_inputDateSeparator);
        o.GedcomShortDateFormat = m_inputDateFormat;
        WriteOptionNow(&TOptions::GedcomDateSeparator);
        WriteOptionNow(&TOptions::GedcomShortDateFormat);
        what.inputDateFormat = true;
    }

    // Both saves come after the derived values above, so those are in place when saving starts.
    SaveGeneralSettings();
    SavePrintSettings();

    const TOptions& s = m_snapshot;
    what.autoSave = o.AutoSpeichern != s.AutoSpeichern || o.AutoSpeichernMinuten != s.AutoSpeichernMinuten;
    // The flags build on each other: a new family name mode also refreshes the person windows, and
    // that refresh in turn implies changed names.
    what.resortPersons = o.FamilyNameMode != s.FamilyNameMode;
    what.refreshPersonWindows = what.resortPersons || o.FNUppercase != s.FNUppercase;
    what.rebuildNameSearch = o.FNUppercase != s.FNUppercase;
    what.showMarginsChanged = o.ShowMargins != s.ShowMargins;
    what.namesChanged = o.NoAfterName2 != s.NoAfterName2 || o.ShortenRINs != s.ShortenRINs
                        || o.NumInNavigator != s.NumInNavigator || what.refreshPersonWindows
                        || o.Geburtsname != s.Geburtsname;
    // Set only when namesChanged is not, so a listener does not get both for one OK.
    what.personTextChanged = !what.namesChanged
                             && (o.PlaceBeforeDate != s.PlaceBeforeDate || o.ListShortenSources != s.ListShortenSources);
    const bool symbol = findChild<QCheckBox*>(QStringLiteral("IsShowInternetSymbol"))->isChecked();
    // Filled in only when the hook exists and the user has changed the box; otherwise the field
    // keeps its default.
    if (OptionsDialogHooks().internetSymbolVisible && symbol != m_internetSymbolShown)
        what.showInternetSymbol = symbol;
    NotifyOptionsApplied(what);
}

// Only the two chart pages have a counter; other pages give 0, as does a box whose Tag was not set
// yet.
int TOptionenForm::ChangeCounter(int page) const
{
    const char* name = page == opAhnentafel ? "AhnentafelBox" : page == opStammtafel ? "StammtafelBox" : nullptr;
    if (!name)
        return 0;
    return findChild<QScrollArea*>(QString::fromLatin1(name))->property("Tag").toInt();
}

// Counts a change in the scroll box the control lies in.
void TOptionenForm::DruckenOptionChanged(QObject* sender)
{
    if (m_filling)
        return;
    // Climbs from the control to the nearest scroll area and counts there. A control outside such
    // an area changes no counter.
    for (QObject* p = sender; p; p = p->parent())
        if (auto* box = qobject_cast<QScrollArea*>(p)) {
            box->setProperty("Tag", box->property("Tag").toInt() + 1);
            return;
        }
}

// ---- page actions ---------------------------------------------------------------------

void TOptionenForm::PaintColourButton(QPushButton* button, int colour)
{
    QPixmap glyph(40, 14);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    // Draws a black 38 x 12 rectangle and the colour on 36 x 10 inside it, which leaves a black
    // frame one pixel wide that keeps white visible. The outermost pixel stays transparent.
    p.fillRect(QRect(1, 1, 38, 12), Qt::black);
    p.fillRect(QRect(2, 2, 36, 10), FromColourRef(colour));
    // Painting must end before the pixmap goes into the icon.
    p.end();
    button->setIcon(QIcon(glyph));
}

// Takes the colours from the buttons, not from the options, so it shows choices not yet confirmed.
void TOptionenForm::PaintChartColourButtons()
{
    for (const char* name : {"BgColor1", "BgColor2", "BtnLineColor"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
            PaintColourButton(b, b->property("value").toInt());
}

// Takes the colours from the options directly, since navigator colours are changed there without
// waiting for OK.
void TOptionenForm::PaintNavigatorButtons()
{
    for (int i = 0; i < 5; ++i)
        PaintColourButton(m_navButtons[i], Options().*kNavMembers[i]);
}

// The navigator colours change at once, also when the dialog is cancelled.
void TOptionenForm::NavigatorColourClick(int which)
{
    // The index must be 0 to 4, the range of kNavMembers.
    const QColor c = OptionsDialogHooks().chooseColour(FromColourRef(Options().*kNavMembers[which]), this);
    if (!c.isValid())
        return;
    Options().*kNavMembers[which] = ToColourRef(c);
    PaintNavigatorButtons();
    TOptionsApplied what;
    what.navigatorColours = true;
    NotifyOptionsApplied(what);
}

void TOptionenForm::StandardNavColsClick()
{
    // Overwrites the five colours in the options straight away; cancelling the dialog does not
    // bring the former ones back.
    for (int i = 0; i < 5; ++i)
        Options().*kNavMembers[i] = kStandardNavColours[i];
    PaintNavigatorButtons();
    TOptionsApplied what;
    what.navigatorColours = true;
    NotifyOptionsApplied(what);
}

void TOptionenForm::ChartColourClick(int which)
{
    static const char* const names[3] = {"BgColor1", "BgColor2", "BtnLineColor"};
    auto* b = findChild<QPushButton*>(QString::fromLatin1(names[which]));
    const QColor c = OptionsDialogHooks().chooseColour(FromColourRef(b->property("value").toInt()), this);
    if (!c.isValid())
        return;
    // Only the button's property changes; the option follows on OK through ControlState, so
    // cancelling discards the choice.
    b->setProperty("value", ToColourRef(c));
    PaintChartColourButtons();
}

void TOptionenForm::ColorSwapClick()
{
    auto* top = findChild<QPushButton*>(QStringLiteral("BgColor1"));
    auto* bottom = findChild<QPushButton*>(QStringLiteral("BgColor2"));
    // Kept as a copy, because the next line overwrites the property.
    const QVariant t = top->property("value");
    top->setProperty("value", bottom->property("value"));
    bottom->setProperty("value", t);
    PaintChartColourButtons();
}

void TOptionenForm::SuggestColour(bool brighter)
{
    const int top = findChild<QPushButton*>(QStringLiteral("BgColor1"))->property("value").toInt();
    // Derives the second colour from the first, 64 steps lighter or darker per channel. From 200,
    // 150, 40 it gives 255, 214, 104 or 136, 86, 0. The first colour stays as it is.
    findChild<QPushButton*>(QStringLiteral("BgColor2"))->setProperty("value", ChangeColourRefBrightness(top, brighter ? 64 : -64));
    PaintChartColourButtons();
}

void TOptionenForm::SelectFolderClick(QLineEdit* edit, QLabel* label)
{
    const QString folder = OptionsDialogHooks().chooseFolder(label->text(), edit->text(), this);
    if (!folder.isEmpty())
        edit->setText(folder);
}

void TOptionenForm::FontwhlenClick()
{
    auto* name = findChild<QLineEdit*>(QStringLiteral("FontName"));
    auto* size = findChild<QLineEdit*>(QStringLiteral("FontSize"));
    // An empty or non-numeric size converts to 0, which QFont does not accept, so 1 is the least.
    QFont font(name->text(), qMax(1, size->text().toInt()));
    if (!OptionsDialogHooks().chooseFont(font, this))
        return;
    name->setText(font.family());
    size->setText(QString::number(font.pointSize()));
}


void TOptionenForm::SelectBackgroundPictureClick()
{
    const QString path =
        AskPictureFile(TranslateKey(QStringLiteral("SelectBackgroundPicture")), Options().ChartPictureFolder);
    if (path.isEmpty())
        return;
    SetPictureFile(QStringLiteral("BackgroundPictureNameEdit"), path);
    // A chosen picture switches the picture background on and the colour background off.
    findChild<TCheckGroupBox*>(QStringLiteral("UseBackgroundPictureCB"))->SetChecked(true);
    findChild<TCheckGroupBox*>(QStringLiteral("UseBackgroundColorCB"))->SetChecked(false);
    auto* proportional = findChild<QCheckBox*>(QStringLiteral("BackgroundPictureProportionalCB"));
    auto* behind = findChild<QRadioButton*>(QStringLiteral("RBBehindChart"));
    auto* cutOff = findChild<QCheckBox*>(QStringLiteral("BackgroundPictureCutOffCB"));
    bool p = proportional->isChecked(), b = behind->isChecked(), c = cutOff->isChecked();
    const QFileInfo fi(path);
    // Settings are looked up in an ini file beside the picture. completeBaseName drops only the
    // last suffix, so wald.alt.jpg leads to wald.alt.ini. The present states are passed in as
    // starting values.
    ReadBackgroundPictureSettings(fi.path() + u'/' + fi.completeBaseName() + QStringLiteral(".ini"), p, b, c);
    proportional->setChecked(p);
    behind->setChecked(b);
    // A checked exclusive radio button does not go off by setChecked(false), so its counterpart is
    // set explicitly.
    findChild<QRadioButton*>(QStringLiteral("RBCompleteCanvas"))->setChecked(!b);
    cutOff->setChecked(c);
}

void TOptionenForm::SelectDefaultPicture(bool male)
{
    const QString path = AskPictureFile(male ? TranslateKey(QStringLiteral("SelectProfileMale"))
                                             : TranslateKey(QStringLiteral("SelectProfileFemale")),
                                        Options().ProfilePictureFolder);
    if (path.isEmpty())
        return;
    SetPictureFile(male ? QStringLiteral("ImageM") : QStringLiteral("ImageW"), path);
    // A picture chosen singly breaks the link to a ready-made design, so none stays selected.
    findChild<QComboBox*>(QStringLiteral("_DefProfwahl"))->setCurrentIndex(-1);
}

void TOptionenForm::SetPictureFile(const QString& control, const QString& path)
{
    QWidget* w = findChild<QWidget*>(control);
    // The full path is kept in the property, which ControlState reads back; the edit would yield
    // just the file name. A control that is not a line edit is taken for one of the two portrait
    // labels.
    w->setProperty("value", path);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(path.isEmpty() ? QString() : QFileInfo(path).fileName());
    else
        ShowDefaultPicture(control == QLatin1String("ImageM"));
}

void TOptionenForm::ShowDefaultPicture(bool male)
{
    auto* image = findChild<QLabel*>(male ? QStringLiteral("ImageM") : QStringLiteral("ImageW"));
    auto* missing = findChild<QLabel*>(male ? QStringLiteral("NoFileTextM") : QStringLiteral("NoFileTextW"));
    const QString path = image->property("value").toString();
    QImageReader reader(path);
    // Asks for the size without decoding the picture. An empty path is not tried at all.
    const QSize size = path.isEmpty() ? QSize() : reader.size();
    // No path, no such file and no readable size are treated alike: the preview is emptied and the
    // note is shown in its place.
    if (path.isEmpty() || !QFileInfo::exists(path) || size.isEmpty()) {
        image->clear();
        image->setStyleSheet(QString());
        missing->setVisible(true);
        return;
    }
    const QImage picture = reader.read();
    if (picture.isNull())
        return;  // the preview stays as it was
    // A label that has no size yet gets a canvas of 100 x 120.
    QPixmap canvas(image->size().isEmpty() ? QSize(100, 120) : image->size());
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    // Fits the picture and centres it on white. A 300 x 200 picture on a 100 x 120 canvas becomes
    // 100 x 66 and is drawn 27 pixels from the top.
    const QSize fitted = picture.size().scaled(canvas.size(), Qt::KeepAspectRatio);
    p.drawImage(QRect(QPoint((canvas.width() - fitted.width()) / 2, (canvas.height() - fitted.height()) / 2), fitted),
                picture);
    p.end();
    image->setPixmap(canvas);
    missing->setVisible(false);
}

void TOptionenForm::DefProfwahlChange()
{
    auto* combo = findChild<QComboBox*>(QStringLiteral("_DefProfwahl"));
    const int i = combo->currentIndex();
    // With no design selected both portraits are emptied, not left at the previous design.
    if (i < 0 || i >= m_designs.size()) {
        SetPictureFile(QStringLiteral("ImageM"), QString());
        SetPictureFile(QStringLiteral("ImageW"), QString());
        return;
    }
    const TProfileDesignPictures pics = ReadProfileDesign(m_designs[i]);
    SetPictureFile(QStringLiteral("ImageM"), pics.male);
    SetPictureFile(QStringLiteral("ImageW"), pics.female);
    // The design may leave transparency open; the check box then keeps its state.
    if (pics.transparent)
        findChild<QCheckBox*>(QStringLiteral("DefPicBgTransparentCB"))->setChecked(*pics.transparent);
}

void TOptionenForm::SelectDesignOfPictures()
{
    const auto same = [](const QString& a, const QString& b) {
        // Two empty paths are equal, one empty path matches nothing. Canonical paths resolve
        // links, but they are empty for files that do not exist, in which case the cleaned paths
        // are compared as text.
        if (a.isEmpty() || b.isEmpty())
            return a.isEmpty() && b.isEmpty();
        const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
        return ca.isEmpty() || cb.isEmpty() ? QDir::cleanPath(a) == QDir::cleanPath(b) : ca == cb;
    };
    const QString male = findChild<QWidget*>(QStringLiteral("ImageM"))->property("value").toString();
    const QString female = findChild<QWidget*>(QStringLiteral("ImageW"))->property("value").toString();
    int chosen = -1;
    for (int i = 0; i < m_designs.size() && chosen < 0; ++i) {
        const TProfileDesignPictures pics = ReadProfileDesign(m_designs[i]);
        // A design without a male picture is passed over; otherwise it could match two empty
        // portraits. The first match wins, and -1 clears the selection.
        if (!pics.male.isEmpty() && same(pics.male, male) && same(pics.female, female))
            chosen = i;
    }
    findChild<QComboBox*>(QStringLiteral("_DefProfwahl"))->setCurrentIndex(chosen);
}

void TOptionenForm::StepDesign(int delta)
{
    auto* combo = findChild<QComboBox*>(QStringLiteral("_DefProfwahl"));
    const int n = combo->count();
    if (n == 0)
        return;
    int i = combo->currentIndex();
    // With nothing selected, stepping back starts at the last design and stepping forward at the
    // first.
    if (i < 0)
        i = delta < 0 ? n - 1 : 0;
    else
        i = (i + delta + n) % n;
    // The index wraps at both ends. Adding n before the remainder keeps it from going negative:
    // with 5 designs, index 0 and delta -1 give 4.
    combo->setCurrentIndex(i);
    DefProfwahlChange();
}

// ---- the input date format ------------------------------------------------------------

void TOptionenForm::ShowInputDateFormat()
{
    // Keeps FormatChange from rebuilding the held format while the controls are only partly set.
    m_filling = true;
    auto* seps = findChild<QComboBox*>(QStringLiteral("_cbDatumstrenner"));
    int at = seps->findText(QString(m_inputDateSeparator));
    // A separator missing from the list is added, so it can be shown and is not replaced by
    // another.
    if (at < 0) {
        seps->addItem(QString(m_inputDateSeparator));
        at = seps->count() - 1;
    }
    seps->setCurrentIndex(at);
    const TDateFormatChoice c = ChooseDateFormatEntry(m_inputDateFormat, m_inputDateSeparator);
    findChild<QComboBox*>(QStringLiteral("cbDatumsformat"))->setCurrentIndex(c.entry);
    findChild<QCheckBox*>(QStringLiteral("cbDateSeparatorAtEnd"))->setChecked(c.separatorAtEnd);
    m_filling = false;
    // The shown format is the one held; the example follows it.
    findChild<QLabel*>(QStringLiteral("Datumsbeispiel"))->setText(QDate::currentDate().toString(m_inputDateFormat));
    // A negative entry means that the held format fits none of those offered, so it is rebuilt
    // from the controls. This has to follow the release of m_filling, as FormatChange would
    // otherwise return at once.
    if (c.entry < 0)
        FormatChange();
}

void TOptionenForm::FormatChange()
{
    if (m_filling)
        return;
    // Only the first character of the text is taken; an empty text leaves the former separator in
    // force.
    const QString text = findChild<QComboBox*>(QStringLiteral("_cbDatumstrenner"))->currentText();
    if (!text.isEmpty())
        m_inputDateSeparator = text.front();
    m_inputDateFormat = BuildInputDateFormat(findChild<QComboBox*>(QStringLiteral("cbDatumsformat"))->currentIndex(),
                                             m_inputDateSeparator,
                                             findChild<QCheckBox*>(QStringLiteral("cbDateSeparatorAtEnd"))->isChecked());
    findChild<QLabel*>(QStringLiteral("Datumsbeispiel"))->setText(QDate::currentDate().toString(m_inputDateFormat));
}

void TOptionenForm::StandardDateClick()
{
    // Changes only the values held by the form; they reach the options and the file on OK.
    m_inputDateSeparator = SystemDateSeparator();
    m_inputDateFormat = SystemShortDateFormat();
    ShowInputDateFormat();
}

// ---- file associations, online search, signs --------------------------------------------

void TOptionenForm::LinkClick(bool gedcom)
{
    // Registers right at the click, independent of OK or cancel. An unset hook makes the click do
    // nothing.
    const auto& hooks = OptionsDialogHooks();
    const auto& registration = gedcom ? hooks.registerGedcomFileType : hooks.registerNativeFileType;
    // A failed registration asks itself whether to try again at the next start.
    if (registration)
        registration();
}

void TOptionenForm::IsInternetOffClick()
{
    // Switches the controls only. The options behind them change on OK, so cancelling keeps the
    // former settings.
    findChild<QRadioButton*>(QStringLiteral("IsNever"))->setChecked(true);
    findChild<QCheckBox*>(QStringLiteral("IsNotLivingPersons"))->setChecked(true);
    findChild<QComboBox*>(QStringLiteral("IsPersonButton"))->setCurrentIndex(0);
    findChild<QCheckBox*>(QStringLiteral("IsShowInternetSymbol"))->setChecked(false);
    findChild<QLineEdit*>(QStringLiteral("IsMyHeritageEmail"))->clear();
    findChild<QCheckBox*>(QStringLiteral("IsSearchWhenOpen"))->setChecked(false);
    ShowMessageBox(TranslateKey(QStringLiteral("AllOptionsDeactivated")), MB_OK | MB_ICONINFORMATION,
                   QStringLiteral("AllOptionsDeactivated"));
}

void TOptionenForm::StandardSignsClick()
{
    const char* names[7] = {"TBSGeboren", "TBSGetauft", "TBSGeheiratet", "_TBSUnverheiratet",
                            "TBSGeschieden", "TBSGestorben", "TBSBegraben"};
    const char* signs[7] = {"*", "~", "oo", "o-o", "o|o", "+", "[]"};
    // Names and signs are paired by index, so both arrays must keep the same order and length.
    for (int i = 0; i < 7; ++i)
        findChild<QLineEdit*>(QString::fromLatin1(names[i]))->setText(QString::fromLatin1(signs[i]));
    // The birth name tag is a word, not a symbol, and therefore comes from the translated texts.
    findChild<QLineEdit*>(QStringLiteral("_TBSGeburtsname"))->setText(TranslateKey(QStringLiteral("BirthNameTag")));
}

// The own-font box and font combo follow the chosen candidate.
void TOptionenForm::ApplySignFont(int row)
{
    auto* combo = findChild<QComboBox*>(QString::fromLatin1(kSignCombos[row]));
    auto* own = findChild<QCheckBox*>(QStringLiteral("cbFontSelect%1").arg(row + 1));
    auto* fonts = findChild<QComboBox*>(QStringLiteral("_cbFontName%1").arg(row + 1));
    const int at = combo->currentIndex();
    const QString list = m_signLists.value(row);
    // Splitting an empty string would give one empty candidate, so that case is kept apart. The
    // combo index is used for this list too, which requires both to have the same order.
    const QStringList candidates = list.isEmpty() ? QStringList() : list.split(u',');
    // Freshly typed text may have no matching candidate; the font controls then stay as the user
    // left them.
    if (at < 0 || at >= candidates.size())
        return;
    const TSignParts parts = SplitSign(candidates[at]);
    own->setChecked(parts.ownFont);
    if (parts.ownFont) {
        int f = fonts->findText(parts.font);
        // A font missing from the list, such as one not installed, is added so that the stored
        // name survives the next OK.
        if (f < 0) {
            fonts->addItem(parts.font);
            f = fonts->count() - 1;
        }
        fonts->setCurrentIndex(f);
    } else {
        fonts->setCurrentIndex(-1);
    }
    fonts->setEnabled(own->isChecked());
}

#include "OptionenPages.inc"

TOptionenForm& OptionenForm() { return MainWindowDialog<TOptionenForm>(); }

// Blocks until the dialog is closed. A negative page reopens it where it was last left.
int ShowOptionsDialog(int page)
{
    return OptionenForm().ShowAt(page);
}

}  // namespace wzk
