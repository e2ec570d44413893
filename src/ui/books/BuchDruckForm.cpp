/*
 * Runs the dialog that sets up a printed book: a tree picks one of three book kinds, one tab area
 * shows the settings of that kind, and a second holds the settings the kinds share. The
 * constructor builds the controls once under fixed object names, and the other methods find them
 * again by those names. Values live in the global options: exec() goes through FormShow, where
 * TransferIn copies them into the controls, and OKClick has TransferOut copy them back before it
 * accepts. Controls that depend on each other are adjusted by small click handlers, which
 * TransferIn also calls directly because setting a box by program does not run them.
 */
#include "ui/books/BuchDruckForm.h"

#include "books/BookOptions.h"
#include "core/PlaceIndex.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "ui/lists/FilterSelectForm.h"
#include "ui/main/EigenschaftenForm.h"
#include "ui/options/OptionenForm.h"
#include "ui/widgets/CheckGroupBox.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/ImageData.h"
#include "ui/widgets/LookupEdit.h"
#include "ui/widgets/PictureChoice.h"
#include "ui/widgets/WindowHelpers.h"
#include "ui/widgets/TabsInSight.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// The tree in absolute order: caption and the book-kind page (-1 none).
struct TBookTreeNode {
    // UTF-8 text, since the constructor reads it with fromUtf8.
    const char* caption = nullptr;
    // Index of the tab in m_pages, and so also the value stored as BookType. Headings carry -1 and
    // select nothing.
    int page;
};
// A row's position is its node number, which the tree items carry and NodeAt looks up. A heading
// must stand before its books, as the constructor hangs a book under the last heading met. The
// table has to match kNodeCount: a row too many does not compile, a row too few leaves an entry
// without caption that claims page 0.
const TBookTreeNode kBookNodes[TBuchDruckForm::kNodeCount] = {
    {"Standard", -1}, {"Vorfahrenbuch", 0}, {"Nachfahrenbuch", 1}, {"Komplett", -1}, {"Familienbuch", 2},
};

// The plain check boxes and their options ("not all generations" shows
// the inverse of its option).
struct TBookCheckOption {
    // Object name of the check box, exactly as the constructor gives it. The transfers use the
    // control found by it without testing for null, so a misspelt name crashes at the first show.
    const char* control = nullptr;
    // Pointer to the option's member, so one loop in TransferIn and one in TransferOut serve the
    // whole table.
    bool TOptions::*option = nullptr;
    // True where the box says the opposite of the option. Both directions compare with !=, which
    // flips the value when this is set and passes it through otherwise.
    bool inverse;
};
// Example for an inverse row: VFBAllGens true gives true != true, so "nur bis zur Generation" is
// unchecked; on the way back false != true stores true again. A new plain check box needs a row
// here, or it is neither loaded nor saved. The occupation, place, name and married index boxes are
// absent because each shares one number with its list.
const TBookCheckOption kBookChecks[] = {
    {"cbVFBNotAllGens", &TOptions::VFBAllGens, true},
    {"cbVFBSiblings", &TOptions::VFBSiblings, false},
    {"cbVFBProbandFamData", &TOptions::VFBProbandFamData, false},
    {"cbVFBColorCoding", &TOptions::VFBColorCoding, false},
    {"cbVFBImplex", &TOptions::VFBImplex, false},
    {"cbNFBNotAllGens", &TOptions::NFBAllGens, true},
    {"cbNFBPartner", &TOptions::NFBPartner, false},
    {"cbFBTypicalOnly", &TOptions::FBTypicalOnly, false},
    {"cbFBDatenschutz", &TOptions::FBDatenschutz, false},
    {"cbFBFamilyOnNewPage", &TOptions::FBFamilyOnNewPage, false},
    {"cbFBKidsGenderSign", &TOptions::FBKidsGenderSign, false},
    {"cbFBFullChildID", &TOptions::FBFullChildID, false},
    {"cbFBShowMarrType", &TOptions::FBShowMarrType, false},
    {"cbFBReliOccuEvent", &TOptions::FBReliOccuEvent, false},
    {"cbBookCreator", &TOptions::BookCreator, false},
    {"cbBookNotes", &TOptions::ListNotes, false},
    {"cbBookSources", &TOptions::ListSources, false},
    {"cbBookFileNote", &TOptions::BookFileNote, false},
    {"cbBookShortenPlaces", &TOptions::BookShortenPlaces, false},
    {"cbBookMonochrome", &TOptions::BookMonochrome, false},
    {"cbBookProfilePicSquare", &TOptions::BookProfilePicSquare, false},
    {"cbBookProfileNotDoubled", &TOptions::BookProfileNotDoubled, false},
    {"cbBookFamilyTrees", &TOptions::BookFamilyTrees, false},
    {"cbBookAddEvenPages", &TOptions::BookAddEvenPages, false},
    {"cbBookTableOfContent", &TOptions::BookTableOfContent, false},
    {"cbBookSourceIndex", &TOptions::BookSourceIndex, false},
};

// Hands the same pointer back with its type kept, so a control can be created, named and put into
// a layout in one expression.
template <typename T> T* BookNamed(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Searches the form's children at any depth by name and type. T may be a base class, which lets
// QAbstractButton stand for check boxes and radio buttons alike. The result is null when nothing
// fits, and callers here use it unchecked: a name used with it must belong to a control already
// built.
template <typename T> T* BookFind(const QWidget* form, const char* name)
{
    return form->findChild<T*>(QString::fromLatin1(name));
}

QCheckBox* BookCheck(QWidget* parent, const char* name, const char* text)
{
    return BookNamed(new QCheckBox(QString::fromUtf8(text), parent), name);
}

QLabel* BookLabel(QWidget* parent, const char* name, const char* text)
{
    return BookNamed(new QLabel(QString::fromUtf8(text), parent), name);
}

// The position of an entry is what most of these lists store in the options, so entries must keep
// their order and new ones belong at the end.
QComboBox* BookCombo(QWidget* parent, const char* name, std::initializer_list<const char*> items)
{
    auto* c = BookNamed(new QComboBox(parent), name);
    // as wide as the longest entry of the language shown
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const char* item : items)
        c->addItem(QString::fromUtf8(item));
    return c;
}

QToolButton* BookDots(QWidget* parent, const char* name)
{
    auto* b = BookNamed(new QToolButton(parent), name);
    b->setText(QStringLiteral("..."));
    return b;
}

// Each font of the font list drawn in its own face at its default size;
// an entry is as high as "WXpqgj" in that face, plus 2 pixels.
class TFontFaceDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The entry's text is the family name, from which the face to measure is made. The width is
    // taken over from the view; the height is what this method decides.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(QFont(index.data().toString()));
        // The sample has capitals and descenders, so faces with long tails get enough room.
        return {option.rect.width(), metrics.boundingRect(QStringLiteral("WXpqgj")).height() + 2};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        // Fills the copy with the entry's text, state and font. The face and the alignment must be
        // set after it, or they would be overwritten.
        initStyleOption(&o, index);
        o.font = QFont(index.data().toString());
        o.displayAlignment = Qt::AlignLeft | Qt::AlignTop;
        QStyledItemDelegate::paint(painter, o, index);
    }
};

// The print font: after a show it holds the chosen font only; the first
// drop-down fills in every font of the desktop, once per show.
class TBookFontCombo final : public QComboBox {
public:
    // The combo box owns the delegate through the parent argument, as setItemDelegate does not
    // take ownership.
    explicit TBookFontCombo(QWidget* parent) : QComboBox(parent)
    {
        setItemDelegate(new TFontFaceDelegate(this));
        setMaxVisibleItems(12);
    }

    void showPopup() override
    {
        // Fewer than three entries means the list is still the short one TransferIn left, with a
        // single font in it. After filling, later drop-downs skip the reading of the fonts until
        // TransferIn shortens the list again.
        if (count() < 3) {
            // clear() drops the current entry, so its text is remembered first and looked up again
            // in the full list.
            const QString shown = currentText();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            clear();
            addItems(QFontDatabase::families());
            // findText gives -1 for a font the desktop does not have; the first family is then
            // selected instead of none.
            setCurrentIndex(qMax(0, findText(shown)));
            QApplication::restoreOverrideCursor();
        }
        // The list opens at least twice as wide as the box, as many faces run wider than the
        // form's font.
        view()->setMinimumWidth(2 * width());
        QComboBox::showPopup();
    }

protected:
    // Typing opens the list (with every font), and the letter typed goes
    // to the first font it begins.
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString typed = event->text();
        // Arrow keys carry no text, and Return or Escape no printable one, so they go on to the
        // normal handling. The same holds for any key while the list is already open.
        if (!typed.isEmpty() && typed.at(0).isPrint() && !view()->isVisible()) {
            showPopup();
            // The list must have been filled by showPopup before this search, else it would see
            // the chosen font alone. The match ignores case: "g" finds a family that begins with
            // "G". Without a match the selection stays.
            const int match = findText(typed, Qt::MatchStartsWith);
            if (match >= 0) {
                setCurrentIndex(match);
                // The open list has a current entry of its own, which does not follow the box; it
                // is moved as well so that the highlight sits on the font found.
                view()->setCurrentIndex(model()->index(match, modelColumn(), rootModelIndex()));
            }
            event->accept();
            return;
        }
        QComboBox::keyPressEvent(event);
    }
};

}  // namespace

// Gives -1 both for a heading and for a number outside the table, so callers need a single test.
// TabTreeViewClick relies on this when it passes -1 for "no current entry".
int TBuchDruckForm::PageOfNode(int node)
{
    return node >= 0 && node < kNodeCount ? kBookNodes[node].page : -1;
}

// Builds the controls and their connections, but loads no settings; that is left to TransferIn at
// each show. Widgets are owned by their parents. The connections that look controls up by name
// stand after the pages holding those controls, because BookFind sees just what exists already.
TBuchDruckForm::TBuchDruckForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BuchDruckForm"));
    setWindowTitle(QStringLiteral("Erstellen eines Buches"));
    setProperty("HelpContext", 443);

    m_tree = BookNamed(new QTreeWidget(this), "TabTreeView");
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumWidth(160);
    KeepTreeEntriesWhole(m_tree);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The heading that the following books are hung under. With the table above, nodes 1 and 2 go
    // under node 0, and node 4 under node 3.
    QTreeWidgetItem* group = nullptr;
    for (int i = 0; i < kNodeCount; ++i) {
        const QString caption = QString::fromUtf8(kBookNodes[i].caption);
        auto* item = kBookNodes[i].page < 0 ? new QTreeWidgetItem(m_tree, {caption})
                                            : new QTreeWidgetItem(group, {caption});
        // The node number travels with the item, so a click can be turned into a page without
        // counting through the tree.
        item->setData(0, Qt::UserRole, i);
        if (kBookNodes[i].page < 0)
            group = item;
    }
    // Both signals are needed: currentItemChanged covers the keyboard, itemClicked a click on the
    // entry that is already current. A click on a new entry runs the handler twice, which does no
    // harm as the second run sets the same page.
    connect(m_tree, &QTreeWidget::itemClicked, this, &TBuchDruckForm::TabTreeViewClick);
    // The isVisible test keeps changes of the current entry before the show from switching pages;
    // at that time TransferIn decides the page from the options.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (isVisible())
            TabTreeViewClick();
    });

    m_header = BookNamed(new QLabel(QStringLiteral("Buchart"), this), "_Header");
    m_header->setAutoFillBackground(true);
    m_header->setStyleSheet(QStringLiteral("background-color: #a6caf0; padding: 4px;"));
    QFont headerFont = m_header->font();
    headerFont.setBold(true);
    m_header->setFont(headerFont);

    // --- the book-kind pages
    m_pages = BookNamed(new QTabWidget(this), "PageControl1");
    // The three book pages must be added in the order of the page numbers in kBookNodes: ancestors
    // 0, descendants 1, families 2. The same index is stored as BookType and compared with
    // bkFamilyBook.
    auto* ancestors = BookNamed(new QWidget(m_pages), "VorfahrenbuchTab");
    {
        auto* v = new QVBoxLayout(ancestors);
        v->addWidget(BookLabel(ancestors, "VFBLabel", "Erstellung eines Buchs der Vorfahren einer Person."));
        auto* box = BookNamed(new QGroupBox(QStringLiteral("Optionen"), ancestors), "VFBOptionen");
        auto* g = new QGridLayout(box);
        g->addWidget(BookLabel(box, "VFBNumbersLabel", "Nummerierungssystem:"), 0, 0);
        g->addWidget(BookCombo(box, "cbVFBKekule", {"fortlaufend", "Kekule"}), 0, 1);
        g->addWidget(BookCheck(box, "cbVFBSiblings", "Geschwister auch als Probanden"), 1, 0, 1, 2);
        g->addWidget(BookCheck(box, "cbVFBNotAllGens", "nur bis zur Generation"), 2, 0);
        auto* spin = BookNamed(new QSpinBox(box), "seVFBMaxGens");
        // The spin box pulls values into this range by itself: a stored 1 appears as 2, and OK
        // then stores 2.
        spin->setRange(2, 99);
        g->addWidget(spin, 2, 1, Qt::AlignLeft);
        g->addWidget(BookCheck(box, "cbVFBProbandFamData", "auch Kinder und Partnerdaten der Probanden"), 3, 0, 1, 2);
        g->addWidget(BookCheck(box, "cbVFBColorCoding", "Farbkodierung"), 4, 0, 1, 2);
        g->addWidget(BookCheck(box, "cbVFBImplex", "doppelte Vorfahren darstellen"), 5, 0, 1, 2);
        g->addWidget(BookLabel(box, "VFBPagebreaksLabel", "Zusätzliche Seitenumbrüche:"), 6, 0);
        g->addWidget(BookCombo(box, "cbVFBPagebreaks", {"keine", "zwischen Generationen", "zwischen Familien"}), 6, 1);
        // The empty third column takes the spare width, which keeps labels and lists together at
        // the left.
        g->setColumnStretch(2, 1);
        v->addWidget(box);
        v->addStretch();
    }
    m_pages->addTab(ancestors, QStringLiteral("Vorfahrenbuch"));

    auto* descendants = BookNamed(new QWidget(m_pages), "NachfahrenbuchTab");
    {
        auto* v = new QVBoxLayout(descendants);
        v->addWidget(BookLabel(descendants, "NFBLabel", "Erstellung eines Buchs der Nachfahren einer Person."));
        auto* box = BookNamed(new QGroupBox(QStringLiteral("Optionen"), descendants), "NFBOptionen");
        auto* g = new QGridLayout(box);
        g->addWidget(BookLabel(box, "NFBNumbersLabel", "Nummerierungssystem:"), 0, 0);
        g->addWidget(BookCombo(box, "cbNFBNumbers",
                               {"fortlaufend", "Henry", "Henry (modifiziert)", "Saragossa", "d'Aboville"}),
                     0, 1);
        g->addWidget(BookCheck(box, "cbNFBPartner", "auch Partner darstellen"), 1, 0, 1, 2);
        g->addWidget(BookCheck(box, "cbNFBNotAllGens", "nur bis zur Generation"), 2, 0);
        auto* spin = BookNamed(new QSpinBox(box), "seNFBMaxGens");
        spin->setRange(2, 99);
        g->addWidget(spin, 2, 1, Qt::AlignLeft);
        g->addWidget(BookLabel(box, "NFBPagebreaksLabel", "Zusätzliche Seitenumbrüche:"), 3, 0);
        g->addWidget(BookCombo(box, "cbNFBPagebreaks", {"keine", "zwischen Generationen", "zwischen Familien"}), 3, 1);
        g->setColumnStretch(2, 1);
        v->addWidget(box);
        v->addStretch();
    }
    m_pages->addTab(descendants, QStringLiteral("Nachfahrenbuch"));

    auto* families = BookNamed(new QWidget(m_pages), "FamilienbuchTab");
    {
        auto* v = new QVBoxLayout(families);
        v->addWidget(BookLabel(families, "FBLabel", "Erstellung eines Buchs aller Familien."));
        // A tab widget inside the third page: the family book has more settings than the other two
        // and spreads them over options, details and filter.
        m_fbPages = BookNamed(new QTabWidget(families), "FBPageControl");
        auto* options = BookNamed(new QWidget(m_fbPages), "FBOptionenTab");
        auto* g = new QGridLayout(options);
        g->addWidget(BookCheck(options, "cbFBTypicalOnly", "für Ortsfamilienbücher untypische Optionen ausblenden"), 0, 0, 1, 3);
        g->addWidget(BookLabel(options, "FBSubheadingsLabel", "Zwischenüberschriften:"), 1, 0);
        g->addWidget(BookCombo(options, "cbFBSubheadings",
                               {"keine", "Anfangsbuchstabe der Familiennamen", "komplette Familiennamen"}),
                     1, 1, 1, 2);
        g->addWidget(BookLabel(options, "FBSortingLabel", "Sortierung der Personen:"), 2, 0);
        g->addWidget(BookCombo(options, "cbFBSorting", {"alphabetisch (Name komplett)", "alphabetisch, dann chronologisch"}),
                     2, 1, 1, 2);
        g->addWidget(BookCheck(options, "cbFBDatenschutz", "Datenschutz"), 3, 0);
        auto* privacy = BookDots(options, "_DatenschutzButton");
        g->addWidget(privacy, 3, 1, Qt::AlignLeft);
        g->addWidget(BookCheck(options, "cbFBFamilyOnNewPage", "Seitenumbruch zwischen Familien"), 4, 0, 1, 3);
        g->setRowStretch(5, 1);
        g->setColumnStretch(2, 1);
        m_fbPages->addTab(options, QStringLiteral("Optionen"));
        // Has to come after addTab, since SetTabIcon asks the tab widget for the page's index. The
        // other icon calls keep the same order.
        SetTabIcon(m_fbPages, options, "preferences-system");
        connect(privacy, &QToolButton::clicked, this, &TBuchDruckForm::DatenschutzButtonClick);

        auto* details = BookNamed(new QWidget(m_fbPages), "FBDetailTab");
        auto* dv = new QVBoxLayout(details);
        dv->addWidget(BookCheck(details, "cbFBKidsGenderSign", "bei Kindern Zeichen für Geschlecht einfügen"));
        dv->addWidget(BookCheck(details, "cbFBFullChildID", "Verweis auf Eltern erweitert um Kindposition"));
        dv->addWidget(BookCheck(details, "cbFBShowMarrType", "Heiraten (kirchlich/standesamtlich) kennzeichnen"));
        dv->addWidget(BookCheck(details, "cbFBReliOccuEvent",
                                "Religion/Beruf als Ereignis einsortieren (statt hinter dem Namen)"));
        dv->addStretch();
        m_fbPages->addTab(details, QStringLiteral("Details"));
        SetTabIcon(m_fbPages, details, "document-properties");

        // Kept as a member because FilterEditChange swaps this tab's icon later.
        m_filterTab = BookNamed(new QWidget(m_fbPages), "FBFilterTab");
        auto* fv = new QVBoxLayout(m_filterTab);
        // Place and name filter are built by the same steps and differ in captions, object names
        // and the slot of the choose button. The first round makes the place group, the second the
        // name group.
        for (const bool places : {true, false}) {
            auto* box = BookNamed(new QGroupBox(places ? QStringLiteral("Ort") : QStringLiteral("Name"), m_filterTab),
                                  places ? "FBPlaceGroup" : "FBNameGroup");
            auto* bg = new QGridLayout(box);
            auto* edit = BookNamed(new TLookupEdit(box), places ? "FBPlaceEdit" : "FBNameEdit");
            auto* choose = BookNamed(new QPushButton(QStringLiteral("Auswahl..."), box),
                                     places ? "FBPlaceButton" : "FBNameButton");
            auto* clear = BookNamed(new QToolButton(box), places ? "ClearPlaceEdit" : "ClearNameEdit");
            clear->setAutoRaise(true);
            clear->setIcon(TImageData::Icon(QStringLiteral("ic32"), QStringLiteral("cancel")));
            clear->setToolTip(QStringLiteral("Filter löschen"));
            bg->addWidget(edit, 0, 0, 1, 3);
            bg->addWidget(clear, 0, 3);
            bg->addWidget(choose, 0, 4);
            // Names count from 1, the stored options from 0: "rbPlaceOpt1" stands for
            // FBPlaceOption 0. FilterSelect and the transfers depend on this numbering.
            const char* const radios[3] = {places ? "rbPlaceOpt1" : "rbNameOpt1", places ? "rbPlaceOpt2" : "rbNameOpt2",
                                           places ? "rbPlaceOpt3" : "rbNameOpt3"};
            const char* const texts[3] = {"komplett", "Wortanfang", "Wortteil"};
            // The three buttons have the group box as parent, so they exclude one another there,
            // while the place and the name group stay independent.
            for (int i = 0; i < 3; ++i)
                bg->addWidget(BookNamed(new QRadioButton(QString::fromUtf8(texts[i]), box), radios[i]), 1, i);
            bg->setColumnStretch(2, 1);
            fv->addWidget(box);
            connect(edit, &QLineEdit::textChanged, this, &TBuchDruckForm::FilterEditChange);
            // Clearing changes the text, so FilterEditChange runs through the connection above and
            // the tab icon follows.
            connect(clear, &QToolButton::clicked, edit, &QLineEdit::clear);
            connect(choose, &QPushButton::clicked, this,
                    places ? &TBuchDruckForm::FBPlaceButtonClick : &TBuchDruckForm::FBNameButtonClick);
        }
        fv->addStretch();
        m_fbPages->addTab(m_filterTab, QStringLiteral("Filter"));
        SetTabIcon(m_fbPages, m_filterTab, "edit-find");
        v->addWidget(m_fbPages, 1);
    }
    // The tab captions are still needed although the tree does the switching: PageControl1Change
    // takes the heading from them and BuildBookMenu its entries.
    m_pages->addTab(families, QStringLiteral("Familienbuch"));
    HideAllTabs(m_pages);

    // --- the pages every book kind shares
    m_shared = BookNamed(new QTabWidget(this), "PageControl2");
    auto* cover = BookNamed(new QWidget(m_shared), "CoverTab");
    {
        auto* v = new QVBoxLayout(cover);
        auto* titles = BookNamed(new QGroupBox(QStringLiteral("Buchtitel"), cover), "BookTitleGroup");
        auto* tg = new QGridLayout(titles);
        tg->addWidget(BookNamed(new QRadioButton(QStringLiteral("Standard"), titles), "rbBookStandardTitle"), 0, 0);
        tg->addWidget(BookNamed(new QRadioButton(QStringLiteral("Eigener:"), titles), "rbBookUserTitle"), 1, 0);
        // The sample title is given before the signal is connected, so it does not check "own
        // title".
        auto* title = BookNamed(new QLineEdit(QStringLiteral("Mein Buch"), titles), "edBookUserTitle");
        tg->addWidget(title, 1, 1);
        v->addWidget(titles);
        // Runs on any change of the text, also one made by program. That is why TransferIn sets
        // the title first and the radio buttons afterwards.
        connect(title, &QLineEdit::textChanged, this,
                [this] { BookFind<QRadioButton>(this, "rbBookUserTitle")->setChecked(true); });

        auto* picture = BookNamed(new TCheckGroupBox(QStringLiteral("Titelbild"), cover), "cbBookPicture");
        // wide enough for the caption of every language before the first show
        picture->setMinimumWidth(320);
        auto* pg = new QGridLayout(picture);
        pg->addWidget(BookNamed(new QRadioButton(QStringLiteral("Standard"), picture), "rbBookStandardPicture"), 0, 0);
        pg->addWidget(BookNamed(new QRadioButton(QStringLiteral("Eigenes:"), picture), "rbBookUserPicture"), 1, 0);
        auto* file = BookNamed(new QLineEdit(picture), "edBookUserPicture");
        // The box shows the bare file name while the full path stays in the options, so typing
        // here could not give a usable path. TransferOut does not read it either.
        file->setReadOnly(true);
        pg->addWidget(file, 1, 1);
        auto* select = BookDots(picture, "SelectBookUserPicture");
        pg->addWidget(select, 1, 2);
        v->addWidget(picture);
        connect(select, &QToolButton::clicked, this, &TBuchDruckForm::SelectBookUserPictureClick);

        auto* creatorRow = new QHBoxLayout;
        creatorRow->addWidget(BookCheck(cover, "cbBookCreator", "Ersteller auf Deckblatt"));
        auto* creator = BookDots(cover, "_ErstellerButton");
        creatorRow->addWidget(creator);
        creatorRow->addStretch();
        v->addLayout(creatorRow);
        v->addStretch();
        connect(creator, &QToolButton::clicked, this, &TBuchDruckForm::ErstellerButtonClick);
    }
    m_shared->addTab(cover, QStringLiteral("Deckblatt"));
    SetTabIcon(m_shared, cover, "insert-image");

    auto* data = BookNamed(new QWidget(m_shared), "DataTab");
    {
        auto* g = new QGridLayout(data);
        g->addWidget(BookCheck(data, "cbBookNotes", "Notizen"), 0, 0);
        g->addWidget(BookCheck(data, "cbBookFileNote", "Notiz/Copyright als Vorwort"), 1, 0);
        auto* note = BookDots(data, "_NotizButton");
        g->addWidget(note, 1, 1, Qt::AlignLeft);
        g->addWidget(BookCheck(data, "cbBookSources", "Quellen"), 2, 0);
        g->addWidget(BookCheck(data, "cbBookShortenPlaces", "Ortsnamen kürzen"), 3, 0);
        g->setRowStretch(4, 1);
        g->setColumnStretch(2, 1);
        connect(note, &QToolButton::clicked, this, &TBuchDruckForm::NotizButtonClick);
    }
    m_shared->addTab(data, QStringLiteral("Daten"));
    SetTabIcon(m_shared, data, "text-x-generic");

    auto* presentation = BookNamed(new QWidget(m_shared), "PresentationTab");
    {
        auto* g = new QGridLayout(presentation);
        g->addWidget(BookLabel(presentation, "BookShowPicsLabel", "Bilder:"), 0, 0);
        g->addWidget(BookCombo(presentation, "cbBookShowPics",
                               {"keine", "nur Profilbilder", "alle Personenbilder", "Personen- und Partnerschaftsbilder",
                                "alle Bilder"}),
                     0, 1, 1, 3);
        g->addWidget(BookCheck(presentation, "cbBookMonochrome", "monochrom"), 1, 1, 1, 3);
        g->addWidget(BookCheck(presentation, "cbBookProfilePicSquare", "Profilbilder quadratisch"), 2, 1, 1, 3);
        g->addWidget(BookCheck(presentation, "cbBookProfileNotDoubled", "Profilbild nicht doppeln"), 3, 1, 1, 3);
        g->addWidget(BookLabel(presentation, "BookPicDpiLabel", "Bildqualität:"), 4, 0);
        // The option holds the entry's position and not the number shown: "150" is stored as 1,
        // "max" as 3.
        g->addWidget(BookCombo(presentation, "_cbBookPicDpi", {"72", "150", "300", "max"}), 4, 1);
        g->addWidget(BookLabel(presentation, "DpiLabel", "dpi"), 4, 2);
        g->addWidget(BookLabel(presentation, "FontNameLabel", "Schriftart:"), 5, 0);
        g->addWidget(BookNamed(new TBookFontCombo(presentation), "_cbFontName"), 5, 1, 1, 2);
        // Unlike the other lists, this one is loaded and saved by its text, so entries can be
        // added or typed without shifting stored values.
        auto* size = BookCombo(presentation, "_cbFontSize",
                               {"5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "18", "20"});
        size->setEditable(true);
        // A typed size is used through currentText but does not become an entry of the list.
        size->setInsertPolicy(QComboBox::NoInsert);
        size->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), size));
        g->addWidget(size, 5, 3);
        g->addWidget(BookCheck(presentation, "cbBookFamilyTrees", "Familientafeln"), 6, 0, 1, 4);
        g->addWidget(BookCheck(presentation, "cbBookAddEvenPages", "Verzeichnisse an ungeraden Seiten beginnend"), 7, 0, 1, 4);
        g->setRowStretch(8, 1);
        g->setColumnStretch(4, 1);
    }
    m_shared->addTab(presentation, QStringLiteral("Darstellung"));
    SetTabIcon(m_shared, presentation, "document-page-setup");

    auto* indexes = BookNamed(new QWidget(m_shared), "IndexTab");
    {
        auto* g = new QGridLayout(indexes);
        g->addWidget(BookCheck(indexes, "cbBookTableOfContent", "Inhalt"), 0, 0);
        g->addWidget(BookCheck(indexes, "cbBookSourceIndex", "Quellen"), 1, 0);
        // The check box and the list beside it make up one number, with 0 for "no index". They are
        // therefore handled one by one in the transfers and not through kBookChecks.
        g->addWidget(BookCheck(indexes, "cbBookOccuIndex", "Berufe"), 2, 0);
        g->addWidget(BookCombo(indexes, "cbBookOccuIndex2",
                               {"nur Berufe", "Berufe mit Familiennamen", "Berufe mit Personen"}),
                     2, 1);
        g->addWidget(BookCheck(indexes, "cbBookPlaceIndex", "Orte"), 3, 0);
        g->addWidget(BookCombo(indexes, "cbBookPlaceIndex2", {"nur Orte", "Orte mit Familiennamen", "Orte mit Personen"}),
                     3, 1);
        g->addWidget(BookCheck(indexes, "cbBookNameIndex", "Namen"), 4, 0);
        g->addWidget(BookCombo(indexes, "cbBookNameIndex2", {"nur Familiennamen", "komplette Personenamen"}), 4, 1);
        g->addWidget(BookCombo(indexes, "cbBookNameIndexTwoColumns", {"einspaltig", "zweispaltig"}), 4, 2);
        g->addWidget(BookCheck(indexes, "cbFBMarriedIndex", "Angeheiratete"), 5, 0);
        g->addWidget(BookCombo(indexes, "cbFBMarriedIndex2", {"nur Familiennamen", "komplette Personenamen"}), 5, 1);
        g->addWidget(BookCombo(indexes, "cbFBMarriedIndexTwoColumns", {"einspaltig", "zweispaltig"}), 5, 2);
        g->setRowStretch(6, 1);
        g->setColumnStretch(3, 1);
        // clicked comes from the user alone; setChecked in TransferIn does not send it, so
        // TransferIn calls IndexClick itself. The generation and family book boxes below work the
        // same way.
        for (const char* name : {"cbBookOccuIndex", "cbBookPlaceIndex", "cbBookNameIndex", "cbFBMarriedIndex"})
            connect(BookFind<QCheckBox>(indexes, name), &QCheckBox::clicked, this, &TBuchDruckForm::IndexClick);
    }
    m_shared->addTab(indexes, QStringLiteral("Verzeichnisse"));
    SetTabIcon(m_shared, indexes, "format-justify-left");

    for (const char* name : {"cbVFBNotAllGens", "cbNFBNotAllGens"})
        connect(BookFind<QCheckBox>(this, name), &QCheckBox::clicked, this, &TBuchDruckForm::GenerationsClick);
    for (const char* name : {"cbFBTypicalOnly", "cbFBFamilyOnNewPage"})
        connect(BookFind<QCheckBox>(this, name), &QCheckBox::clicked, this, &TBuchDruckForm::TypicalOnlyClick);

    auto* options = BookNamed(new QPushButton(QStringLiteral("&Optionen..."), this), "Optionen2");
    auto* cancel = BookNamed(new QPushButton(QStringLiteral("&Abbrechen"), this), "Abbruch");
    auto* ok = BookNamed(new QPushButton(QStringLiteral("&OK"), this), "OK");
    // Return triggers OK when no other button takes it.
    ok->setDefault(true);
    connect(options, &QPushButton::clicked, this, &TBuchDruckForm::Optionen2Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &TBuchDruckForm::OKClick);

    auto* right = new QVBoxLayout;
    right->addWidget(m_header);
    right->addWidget(m_pages, 3);
    right->addWidget(m_shared, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(options);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addLayout(right, 1);

    ApplyFormFont(this);
    TranslateForm(this);
    // The tabs start at the first page here and not in FormShow, so showing the same dialog again
    // leaves them where the user last was.
    m_shared->setCurrentIndex(0);
    m_fbPages->setCurrentIndex(0);
    BookFind<QToolButton>(this, "_DatenschutzButton")->setToolTip(TranslateKey(QStringLiteral("PrivacyOptions")));
    resize(720, 640);
}

// The page must already be in the tab widget: before that indexOf gives -1 and no icon is set.
void TBuchDruckForm::SetTabIcon(QTabWidget* tabs, QWidget* page, const char* theme)
{
    // A picture of the icon theme by meaning, as the main tool bar has; the
    // style's page where the theme has none.
    tabs->setTabIcon(tabs->indexOf(page), QIcon::fromTheme(QString::fromLatin1(theme), style()->standardIcon(QStyle::SP_FileIcon)));
}

// The index counts headings and books together from the top, as the rows of kBookNodes do.
QTreeWidgetItem* TBuchDruckForm::NodeAt(int absoluteIndex) const
{
    return TreeNodeOfIndex(m_tree, absoluteIndex);
}

// The index of the shown book page, which is at once the BookType value.
int TBuchDruckForm::ActivePage() const { return m_pages->currentIndex(); }

// Loads the options before the dialog appears. A caller that used show() or open() instead would
// see the controls without the stored settings.
int TBuchDruckForm::exec()
{
    FormShow();
    return QDialog::exec();
}

// Runs while the dialog is still hidden, so the tree handler in the constructor stays quiet and
// cannot interfere with the page TransferIn chooses.
void TBuchDruckForm::FormShow()
{
    SetOwnerDrawTabs(this);
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    m_tree->expandAll();
    BookFind<QToolButton>(this, "_DatenschutzButton")->setToolTip(TranslateKey(QStringLiteral("PrivacyOptions")));
    TransferIn();
    BookFind<QPushButton>(this, "OK")->setFocus();
}

// Copies the options into the controls, at each show and again after the options dialog was opened
// from here. The handlers set off on the way change controls but write no option, so the values
// read do not shift during the loading. The order of the steps matters where noted.
void TBuchDruckForm::TransferIn()
{
    const TOptions& o = Options();
    // Works for check boxes and radio buttons. It sends toggled but not clicked, so the dependent
    // controls need the explicit handler calls further down.
    const auto check = [this](const char* name, bool on) { BookFind<QAbstractButton>(this, name)->setChecked(on); };
    // An index beyond the entries leaves the list showing nothing, with current index -1.
    // TransferOut recognises that through keep and leaves the stored value as it is.
    const auto combo = [this](const char* name, int index) { BookFind<QComboBox>(this, name)->setCurrentIndex(index); };
    // For lists that TransferOut reads without keep: they must end up with a valid entry. A stored
    // NFBNumbers of 9 with five entries shows entry 4, and OK stores 4.
    const auto clamped = [this](const char* name, int index) {
        QComboBox* c = BookFind<QComboBox>(this, name);
        c->setCurrentIndex(qBound(0, index, c->count() - 1));
    };

    // 1. the book kind
    m_pages->setCurrentIndex(o.BookType >= 0 && o.BookType < m_pages->count() ? o.BookType : 0);
    // No signal reports the page change above, so tree, heading and visibility are brought in line
    // by hand. A BookType outside the three pages has been replaced by page 0.
    PageControl1Change();

    // 2. check boxes and generations
    for (const TBookCheckOption& c : kBookChecks)
        check(c.control, o.*c.option != c.inverse);
    combo("cbVFBKekule", o.VFBKekule ? 1 : 0);
    BookFind<QSpinBox>(this, "seVFBMaxGens")->setValue(o.VFBMaxGens);
    BookFind<QSpinBox>(this, "seNFBMaxGens")->setValue(o.NFBMaxGens);
    // Enables or locks the two generation fields according to the boxes just set.
    GenerationsClick();

    // 3. lists
    clamped("cbNFBNumbers", o.NFBNumbers);
    clamped("cbBookShowPics", o.BookShowPics);
    combo("cbVFBPagebreaks", o.VFBPagebreaks);
    combo("cbNFBPagebreaks", o.NFBPagebreaks);
    combo("cbFBSubheadings", o.FBSubheadings);
    combo("cbFBSorting", o.FBSorting);

    // 4. filter
    auto* place = BookFind<TLookupEdit>(this, "FBPlaceEdit");
    auto* name = BookFind<TLookupEdit>(this, "FBNameEdit");
    place->setText(o.FBPlace);
    name->setText(o.FBName);
    // Option values 0 to 2 belong to the names ending in 1 to 3: FBPlaceOption 1 checks
    // "rbPlaceOpt2". A value outside that range checks none of the three.
    for (int i = 0; i < 3; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        if (o.FBPlaceOption == i)
            check(("rbPlaceOpt" + n).constData(), true);
        if (o.FBNameOption == i)
            check(("rbNameOpt" + n).constData(), true);
    }
    // With UseLookupLists off the field is given a null pointer in place of the list. It is set at
    // each load, so a change of that option takes hold the next time.
    place->SetStringList(o.UseLookupLists ? &PlaceLookupList : static_cast<const TStringList*>(nullptr));
    name->SetStringList(o.UseLookupLists ? &SurnameLookupList : static_cast<const TStringList*>(nullptr));
    // setText sends its signal just when the text differs, so the icon is set here once more for
    // the case of unchanged fields.
    FilterEditChange();

    // 5. indexes
    check("cbBookOccuIndex", BookOccuIndex() != 0);
    // The stored code is not the entry's position, so it is converted here and back by
    // IndexCodeOfEntry in TransferOut; code 0 means no index.
    combo("cbBookOccuIndex2", IndexEntryOfCode(BookOccuIndex()));
    check("cbBookPlaceIndex", BookPlaceIndex() != 0);
    combo("cbBookPlaceIndex2", IndexEntryOfCode(BookPlaceIndex()));
    check("cbBookNameIndex", o.BookNameIndex != 0);
    // Stored as 0 for none, 1 for surnames, 2 for full names. A stored 2 gives entry 1; a stored 0
    // would give -1 and is raised to 0, so the locked list still shows an entry.
    combo("cbBookNameIndex2", qMax(0, o.BookNameIndex - 1));
    combo("cbBookNameIndexTwoColumns", o.BookNameIndexTwoColumns ? 1 : 0);
    check("cbFBMarriedIndex", o.FBMarriedIndex != 0);
    combo("cbFBMarriedIndex2", qMax(0, o.FBMarriedIndex - 1));
    combo("cbFBMarriedIndexTwoColumns", o.FBMarriedIndexTwoColumns ? 1 : 0);
    // Must follow the four index boxes, as it locks or frees their lists by the state it finds.
    IndexClick();

    // 6. cover: the title's change checks "own title" before the option sets it
    BookFind<QLineEdit>(this, "edBookUserTitle")->setText(o.BookUserTitleText);
    check(o.BookUserTitle ? "rbBookUserTitle" : "rbBookStandardTitle", true);
    // The picture group has its own check box, so it is loaded by SetChecked and not by the helper
    // for buttons.
    BookFind<TCheckGroupBox>(this, "cbBookPicture")->SetChecked(o.BookPicture);
    BookFind<QLineEdit>(this, "edBookUserPicture")->setText(QFileInfo(o.BookUserPictureText).fileName());
    check(o.BookUserPicture ? "rbBookUserPicture" : "rbBookStandardPicture", true);

    // 7. presentation (the data check boxes came with the others)
    combo("_cbBookPicDpi", o.BookPicDpi);

    // 8. font: the list holds the chosen font alone until it drops down
    auto* font = BookFind<QComboBox>(this, "_cbFontName");
    font->clear();
    font->addItem(o.PrintFontName);
    font->setCurrentIndex(0);
    auto* size = BookFind<QComboBox>(this, "_cbFontSize");
    // The size is looked up as whole text, so "1" does not hit "10".
    int sizeIndex = size->findText(o.PrintFontSize, Qt::MatchExactly);
    // A size missing from the list is added at the end. The list starts with 14 entries, so a
    // stored "17" becomes entry 14, behind "20".
    if (sizeIndex < 0) {
        size->addItem(o.PrintFontSize);
        sizeIndex = size->count() - 1;
    }
    size->setCurrentIndex(sizeIndex);

    // 9.
    PageControl1Change();
}

// The counterpart of TransferIn, writing straight into the global options. Controls that are
// hidden or locked are read as well, so their values survive a change of the book kind.
void TBuchDruckForm::TransferOut()
{
    TOptions& o = Options();
    const auto checked = [this](const char* name) { return BookFind<QAbstractButton>(this, name)->isChecked(); };
    const auto item = [this](const char* name) { return BookFind<QComboBox>(this, name)->currentIndex(); };
    // a list that shows nothing (a stored value beyond its entries) keeps the value
    const auto keep = [&item](int& option, const char* name) {
        // -1 means nothing is selected. For example a stored FBSorting of 5 with two entries shows
        // an empty list and stays 5 unless the user picks an entry.
        if (const int i = item(name); i >= 0)
            option = i;
    };

    o.BookType = ActivePage();
    for (const TBookCheckOption& c : kBookChecks)
        o.*c.option = checked(c.control) != c.inverse;
    o.VFBMaxGens = BookFind<QSpinBox>(this, "seVFBMaxGens")->value();
    o.VFBKekule = item("cbVFBKekule") == 1;
    keep(o.VFBPagebreaks, "cbVFBPagebreaks");
    o.NFBMaxGens = BookFind<QSpinBox>(this, "seNFBMaxGens")->value();
    // Read without keep because TransferIn forced it onto an existing entry.
    o.NFBNumbers = item("cbNFBNumbers");
    keep(o.NFBPagebreaks, "cbNFBPagebreaks");
    keep(o.FBSubheadings, "cbFBSubheadings");
    keep(o.FBSorting, "cbFBSorting");
    o.FBPlace = BookFind<QLineEdit>(this, "FBPlaceEdit")->text();
    o.FBName = BookFind<QLineEdit>(this, "FBNameEdit")->text();
    // At most one button of a group is checked, so at most one round writes. With none checked the
    // old option value stays.
    for (int i = 0; i < 3; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        if (checked(("rbPlaceOpt" + n).constData()))
            o.FBPlaceOption = i;
        if (checked(("rbNameOpt" + n).constData()))
            o.FBNameOption = i;
    }

    // An unchecked box stores 0, and the choice in the list beside it is not remembered.
    o.BookOccuIndex2 = checked("cbBookOccuIndex") ? IndexCodeOfEntry(item("cbBookOccuIndex2")) : 0;
    o.BookPlaceIndex2 = checked("cbBookPlaceIndex") ? IndexCodeOfEntry(item("cbBookPlaceIndex2")) : 0;
    // Entry 0 is stored as 1 and entry 1 as 2. The bounds cover a list showing nothing: -1 + 1
    // gives 0, which would mean "no index", and is raised to 1 because the box is checked.
    o.BookNameIndex = checked("cbBookNameIndex") ? qBound(1, item("cbBookNameIndex2") + 1, 2) : 0;
    o.BookNameIndexTwoColumns = item("cbBookNameIndexTwoColumns") == 1;
    o.FBMarriedIndex = checked("cbFBMarriedIndex") ? qBound(1, item("cbFBMarriedIndex2") + 1, 2) : 0;
    o.FBMarriedIndexTwoColumns = item("cbFBMarriedIndexTwoColumns") == 1;

    // The title text is saved even when the standard title is chosen, so it is there again when
    // the user switches back.
    o.BookUserTitleText = BookFind<QLineEdit>(this, "edBookUserTitle")->text();
    o.BookUserTitle = checked("rbBookUserTitle");
    o.BookPicture = BookFind<TCheckGroupBox>(this, "cbBookPicture")->Checked();
    // The path itself is not saved here; SelectBookUserPictureClick has already put it into the
    // options.
    o.BookUserPicture = checked("rbBookUserPicture");

    o.BookShowPics = item("cbBookShowPics");
    keep(o.BookPicDpi, "_cbBookPicDpi");

    const auto* font = BookFind<QComboBox>(this, "_cbFontName");
    // Index -1 is treated as the first entry.
    o.PrintFontName = font->itemText(qMax(0, font->currentIndex()));
    // Takes the text shown, so a typed size counts even though it is not in the list.
    o.PrintFontSize = BookFind<QComboBox>(this, "_cbFontSize")->currentText();
}

// The options are written before accept(), so a caller that gets Accepted from exec() can read the
// new values at once.
void TBuchDruckForm::OKClick()
{
    TransferOut();
    accept();
}

// Turns the tree's current entry into a page. A heading has page -1 and changes nothing, but
// PageControl1Change still runs and moves the selection back to the entry of the active book.
void TBuchDruckForm::TabTreeViewClick()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    const int page = PageOfNode(item ? item->data(0, Qt::UserRole).toInt() : -1);
    if (page >= 0 && page < m_pages->count())
        m_pages->setCurrentIndex(page);
    PageControl1Change();
}

// Brings the rest of the dialog in line with the active page: tree selection, heading and the
// controls that depend on the book kind. Whoever sets the page must call it afterwards.
void TBuchDruckForm::PageControl1Change()
{
    const int page = ActivePage();
    for (int node = kNodeCount - 1; node >= 0; --node) {
        if (kBookNodes[node].page == page) {
            // Without the blocker, setting the entry would send currentItemChanged, run
            // TabTreeViewClick and come back here.
            const QSignalBlocker block(m_tree);
            m_tree->setCurrentItem(NodeAt(node));
        }
    }
    m_header->setText(m_pages->tabText(page));
    // The page is one of the two things that decide about those controls, so it is called here as
    // well as from its check box.
    TypicalOnlyClick();
    const bool family = page == bkFamilyBook;
    // The index of persons married in is offered for the family book alone. Hiding leaves the
    // values in place, and the transfers still handle them.
    for (const char* name : {"cbFBMarriedIndex", "cbFBMarriedIndex2", "cbFBMarriedIndexTwoColumns"})
        BookFind<QWidget>(this, name)->setVisible(family);
}

void TBuchDruckForm::TypicalOnlyClick()
{
    // Both conditions are needed to hide the controls: with the box checked they vanish on the
    // family page, yet return on the ancestor and descendant pages, where the box has no say.
    const bool visible = !(BookFind<QCheckBox>(this, "cbFBTypicalOnly")->isChecked() && ActivePage() == bkFamilyBook);
    for (const char* name : {"cbBookFamilyTrees", "BookShowPicsLabel", "cbBookShowPics", "cbBookMonochrome",
                             "cbBookProfilePicSquare", "cbBookProfileNotDoubled", "cbBookSourceIndex",
                             "BookPicDpiLabel", "DpiLabel", "_cbBookPicDpi"})
        BookFind<QWidget>(this, name)->setVisible(visible);
}

void TBuchDruckForm::GenerationsClick()
{
    // The number counts just while the box limits the generations. A locked field keeps its number
    // for the next time.
    BookFind<QSpinBox>(this, "seVFBMaxGens")->setEnabled(BookFind<QCheckBox>(this, "cbVFBNotAllGens")->isChecked());
    BookFind<QSpinBox>(this, "seNFBMaxGens")->setEnabled(BookFind<QCheckBox>(this, "cbNFBNotAllGens")->isChecked());
}

void TBuchDruckForm::IndexClick()
{
    // Ties the lists to their check box: unchecked locks them without changing the entry chosen.
    const auto follow = [this](const char* box, std::initializer_list<const char*> lists) {
        const bool on = BookFind<QCheckBox>(this, box)->isChecked();
        for (const char* list : lists)
            BookFind<QComboBox>(this, list)->setEnabled(on);
    };
    follow("cbBookOccuIndex", {"cbBookOccuIndex2"});
    follow("cbBookPlaceIndex", {"cbBookPlaceIndex2"});
    follow("cbBookNameIndex", {"cbBookNameIndex2", "cbBookNameIndexTwoColumns"});
    follow("cbFBMarriedIndex", {"cbFBMarriedIndex2", "cbFBMarriedIndexTwoColumns"});
}

void TBuchDruckForm::SelectBookUserPictureClick()
{
    // An empty path means that no picture was chosen; the method then returns with option, field
    // and radio button untouched.
    const QString path = AskPictureFile(TranslateKey(QStringLiteral("SelectPicture")), Options().Bilder);
    if (path.isEmpty())
        return;
    // the path is the option's at once: a later Cancel keeps it
    Options().BookUserPictureText = path;
    BookFind<QLineEdit>(this, "edBookUserPicture")->setText(QFileInfo(path).fileName());
    BookFind<QRadioButton>(this, "rbBookUserPicture")->setChecked(true);
}

// Marks on the tab itself whether a filter is set, so it can be seen while another tab is in
// front. One non-empty field of the two is enough for the second icon.
void TBuchDruckForm::FilterEditChange()
{
    const bool empty = BookFind<QLineEdit>(this, "FBPlaceEdit")->text().isEmpty()
                       && BookFind<QLineEdit>(this, "FBNameEdit")->text().isEmpty();
    SetTabIcon(m_fbPages, m_filterTab, empty ? "edit-find" : "system-search");
}

// Serves both choose buttons: copies the kind of match and the text into the selection dialog, and
// takes them back when the user accepts. Cancel leaves the fields here as they were.
void TBuchDruckForm::FilterSelect(bool places)
{
    TFilterSelectForm& form = FilterSelectForm();
    const char* const radios[3] = {places ? "rbPlaceOpt1" : "rbNameOpt1", places ? "rbPlaceOpt2" : "rbNameOpt2",
                                   places ? "rbPlaceOpt3" : "rbNameOpt3"};
    // Same order as the names above, so index i means the same kind of match on both sides.
    QRadioButton* const theirs[3] = {form.rbOpt1, form.rbOpt2, form.rbOpt3};
    auto* edit = BookFind<QLineEdit>(this, places ? "FBPlaceEdit" : "FBNameEdit");
    for (int i = 0; i < 3; ++i)
        theirs[i]->setChecked(BookFind<QRadioButton>(this, radios[i])->isChecked());
    form.FilterEdit->setText(edit->text());
    if (places)
        form.FillPlaces();
    else
        form.FillSurnames();
    if (form.exec() != QDialog::Accepted)
        return;
    for (int i = 0; i < 3; ++i)
        BookFind<QRadioButton>(this, radios[i])->setChecked(theirs[i]->isChecked());
    // A changed text sends textChanged, which updates the filter icon through FilterEditChange.
    edit->setText(form.FilterEdit->text());
}

void TBuchDruckForm::FBPlaceButtonClick() { FilterSelect(true); }

void TBuchDruckForm::FBNameButtonClick() { FilterSelect(false); }

void TBuchDruckForm::Optionen2Click()
{
    // the list options page edits notes and sources too: both ways through the options
    TransferOut();
    ShowOptionsDialog(opDruckenListen);
    TransferIn();
}

// No transfer around this call, unlike in Optionen2Click, so the controls keep what the user has
// set and not yet confirmed.
void TBuchDruckForm::DatenschutzButtonClick() { ShowOptionsDialog(opDatenschutz); }

void TBuchDruckForm::ErstellerButtonClick() { EigenschaftenForm().ExecAtPage(0); }

void TBuchDruckForm::NotizButtonClick() { EigenschaftenForm().ExecAtPage(1); }

// Refills a menu with one entry per book kind and hands the chosen page to onBook. It reads just
// the tree and the tab captions, which the constructor has set up, so the dialog need not have
// been shown.
void TBuchDruckForm::BuildBookMenu(QMenu* menu, const std::function<void(int page)>& onBook)
{
    // last to first, as the entries are freed
    const QList<QAction*> old = menu->actions();
    // actions() returned a list of its own, so taking entries out of the menu does not disturb the
    // loop.
    for (auto it = old.crbegin(); it != old.crend(); ++it) {
        menu->removeAction(*it);
        delete *it;
    }
    for (int node = 0; node < kNodeCount; ++node) {
        const int page = kBookNodes[node].page;
        const QTreeWidgetItem* item = NodeAt(node);
        // Skips the headings as well as books whose tree entry is missing or disabled. With the
        // table above and nothing disabled, nodes 1, 2 and 4 remain.
        if (page < 0 || page >= m_pages->count() || !item || item->isDisabled())
            continue;
        // The name is made from the page and not from the node: the family book, node 4, becomes
        // "_BookMenu2".
        AddPageMenuEntry(menu, m_pages->tabText(page), QStringLiteral("_BookMenu%1").arg(page), page, onBook);
    }
}

TBuchDruckForm& BuchDruckForm()
{
    return MainWindowDialog<TBuchDruckForm>();
}

}  // namespace wzk
