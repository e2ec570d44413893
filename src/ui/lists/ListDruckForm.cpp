/*
 * Runs the dialog in which the user picks a list and sets its options. The tree is built from
 * kNodes, and a page number serves as index in the stacked widget and as the value of
 * Options().Liste. exec calls FormShow to load the controls from the options, the run choices and
 * the settings file; OKClick checks them, writes them back and accepts. Controls are found by
 * object name, so the names in the constructor, FormShow and OKClick must agree.
 * PageControl1Change brings tree, header and shared groups in line with the page, while the filter
 * choosers store their texts without waiting for OK.
 */
#include "ui/lists/ListDruckForm.h"

#include "core/PlaceIndex.h"
#include "core/TagInfo.h"
#include "lists/ListChoices.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/FilterTexts.h"
#include "settings/Optionen.h"
#include "ui/lists/ALOptionenForm.h"
#include "ui/main/EigenschaftenForm.h"
#include "ui/options/OptionenForm.h"
#include "ui/search/ChoiceLists.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"
#include "ui/widgets/TabsInSight.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// The tree in order: caption, page (-1 group).
struct TreeNode {
    // German text in UTF-8, which is why the readers convert it with fromUtf8.
    const char* caption = nullptr;
    // Index of the page in m_pages and the number kept in Options().Liste.
    int page;
};
// A group row must come before its entries, and the first row must be a group, since the
// constructor hangs each entry under the last group seen. The row position is not the page number:
// row 5 is "Personenblätter" with page 4. Each page from 0 to 21 needs its row here, because
// PageControl1Change uses the node of the current page without a check.
const TreeNode kNodes[] = {
    {"Standard", -1},      {"Ahnenliste", 0},         {"Nachfahrenliste", 1},   {"Komplett", -1},
    {"Familienliste", 2},  {"Personenblätter", 4},    {"Familienblätter", 21},  {"Varianten", -1},
    {"Spitzenahnen", 9},   {"Stammlinie", 10},        {"Mutterstamm", 11},      {"Auswertungen", -1},
    {"Familienfakten", 7}, {"Ahnenwertung", 12},      {"Zusammenfassung der Nachfahren", 19},
    {"Arbeitslisten", -1}, {"Ereignisliste", 3},      {"Aufgabenliste", 8},     {"Änderungshistorie", 18},
    {"Datenlisten", -1},   {"Namensliste", 6},        {"Ortsliste", 5},         {"Adressen", 16},
    {"Quellen", 17},       {"Religionen", 20},        {"Taufpaten", 13},        {"Trauzeugen", 14},
    {"Todesursachen", 15},
};
constexpr int kNodeCount = int(std::size(kNodes));

// Pages without the shared group "inklusive".
bool HidesIncluding(int page)
{
    // A page number not named here keeps the group, so a new page shows it unless it is added.
    switch (page) {
    case 3: case 5: case 6: case 7: case 8: case 12: case 13: case 14: case 15: case 16: case 17: return true;
    default: return false;
    }
}

// Searches all levels below form. The result is null when no child has both this name and this
// type, and the callers use it at once, so a renamed control must be renamed in each lookup. T may
// be a base class: QAbstractButton finds radio buttons and check boxes alike.
template <typename T> T* Find(const QWidget* form, const char* name)
{
    return form->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

// Offers no list until it is replaced; InstallListCommands sets the real test. That has to happen
// before FormShow or BuildListMenu, or the tree entries stay disabled and the menu stays empty.
std::function<bool(int page)> TListDruckForm::PageAvailable = [](int) { return false; };

// Gives -1 for a group row as well as for a row outside the table, so callers need one test for
// both.
int TListDruckForm::PageOfNode(int node)
{
    return node >= 0 && node < kNodeCount ? kNodes[node].page : -1;
}

// Creates an empty page with a vertical layout and files it under its page number; the constructor
// puts it into the stack later. Radio, Check, InfoLabel and Combo append to that layout, so the
// order of their calls is the order on screen.
QWidget* TListDruckForm::NewPage(int index, const char* name, const char* caption)
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QString::fromLatin1(name));
    page->setWindowTitle(QString::fromUtf8(caption));
    page->setLayout(new QVBoxLayout);
    m_pageList[index] = page;
    return page;
}

// Radio buttons with the same parent exclude each other in Qt, so the buttons put directly on one
// page form a single choice.
QRadioButton* TListDruckForm::Radio(QWidget* page, const char* name, const char* text)
{
    auto* b = new QRadioButton(QString::fromUtf8(text), page);
    b->setObjectName(QString::fromLatin1(name));
    page->layout()->addWidget(b);
    return b;
}

QCheckBox* TListDruckForm::Check(QWidget* page, const char* name, const char* text)
{
    auto* b = new QCheckBox(QString::fromUtf8(text), page);
    b->setObjectName(QString::fromLatin1(name));
    page->layout()->addWidget(b);
    return b;
}

QLabel* TListDruckForm::InfoLabel(QWidget* page, const char* name, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), page);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    page->layout()->addWidget(label);
    // Remembered so that ColourInfoLabels can colour the label again when the palette changes.
    m_infoLabels << label;
    return label;
}

// Gives the information labels dark blue, or the form's own text colour under high contrast, where
// a fixed dark blue could be unreadable on a dark background.
void TListDruckForm::ColourInfoLabels()
{
    for (QLabel* label : std::as_const(m_infoLabels)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, IsHighContrast() ? this->palette().color(QPalette::WindowText)
                                                                : QColor(0, 0, 128));
        label->setPalette(palette);
    }
}

// The labels carry an explicit text colour that does not follow the system, so it is chosen anew
// here. Setting a label's palette notifies the label and not the form, so this does not call
// itself again.
void TListDruckForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        ColourInfoLabels();
}

// The position of an item is the number that OKClick stores, so inserting or reordering items
// changes the meaning of values already saved.
QComboBox* TListDruckForm::Combo(QWidget* page, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(page);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    page->layout()->addWidget(c);
    return c;
}

// Builds the tree, pages 0 to 21, the shared groups and the buttons. Apart from a few start values
// the controls get their contents in FormShow, so changes to the options between two runs are
// picked up.
TListDruckForm::TListDruckForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListDruckForm"));
    setWindowTitle(QStringLiteral("Drucken einer Liste"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TabTreeView"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumWidth(220);
    KeepTreeEntriesWhole(m_tree);
    QTreeWidgetItem* group = nullptr;
    for (int i = 0; i < kNodeCount; ++i) {
        if (kNodes[i].page < 0) {
            group = new QTreeWidgetItem(m_tree, {QString::fromUtf8(kNodes[i].caption)});
            // Holds the row in kNodes, not the page; TabTreeViewClick translates it through
            // PageOfNode.
            group->setData(0, Qt::UserRole, i);
        } else {
            // Goes under the group created last, which is why the table has to start with a group.
            auto* item = new QTreeWidgetItem(group, {QString::fromUtf8(kNodes[i].caption)});
            item->setData(0, Qt::UserRole, i);
        }
    }
    connect(m_tree, &QTreeWidget::itemClicked, this, &TListDruckForm::TabTreeViewClick);
    // Covers moves by keyboard, which send no click. While the dialog is hidden nothing happens,
    // so building and filling the tree cannot switch pages. A mouse click can run the handler
    // twice; the second time the old and the new page are equal and no ticks are copied.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (isVisible())
            TabTreeViewClick();
    });

    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("_Header"));
    QFont hf = m_header->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    m_header->setFont(hf);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Filled with null entries first, because NewPage assigns by index and does not append.
    for (int i = 0; i < kPageCount; ++i)
        m_pageList << nullptr;

    QWidget* p = NewPage(0, "TabSheet1", "Ahnenliste");
    // Bound to clicked, which setChecked does not send. The two sorting handlers set each other's
    // buttons and would otherwise call one another.
    connect(Radio(p, "Kennziffern", "nach Kennziffern"), &QRadioButton::clicked, this, &TListDruckForm::SortierungClick);
    connect(Radio(p, "Staemme", "nach Stämmen"), &QRadioButton::clicked, this, &TListDruckForm::SortierungClick);
    auto* alOptions = new QPushButton(QStringLiteral("&Optionen..."), p);
    alOptions->setObjectName(QStringLiteral("ALOptionen"));
    p->layout()->addWidget(alOptions);
    connect(alOptions, &QPushButton::clicked, this, &TListDruckForm::OptionenClick);

    p = NewPage(1, "TabSheet2", "Nachfahrenliste");
    // The three buttons stand for the Partner values 0, 1 and 2, in this order.
    Radio(p, "alsAnhang", "als Anhang");
    Radio(p, "imText", "im Text");
    Radio(p, "weglassen", "weglassen");
    // This choice has no field in the options: FormShow reads it from the settings file and
    // OKClick writes it there.
    Combo(p, "ZuDruckendeNF", {QStringLiteral("nur von männlichen"), QStringLiteral("gleichen Namens"), QStringLiteral("alle")});

    p = NewPage(2, "TabSheet3", "Familienliste");
    Radio(p, "alphabetisch", "alphabetisch");
    Radio(p, "chronologisch", "chronologisch");
    auto* filter = new QGroupBox(QStringLiteral("Filter"), p);
    filter->setObjectName(QStringLiteral("FilterGroupBox"));
    filter->setCheckable(true);
    filter->setChecked(false);
    auto* filterLayout = new QGridLayout(filter);
    int row = 0;
    // Each row gives the name of the button, the name of its info button and the caption.
    // UpdateFilterHints later finds the info buttons by these names.
    for (const auto& [button, info, text] : {std::tuple{"ChooseSurnames", "SurnamesInfo", "Geburtsnamen wählen..."},
                                             std::tuple{"ChoosePlaces", "PlacesInfo", "Orte wählen..."},
                                             std::tuple{"ChooseEvents", "EventsInfo", "Ereignisse wählen..."}}) {
        auto* b = new QPushButton(QString::fromUtf8(text), filter);
        b->setObjectName(QString::fromLatin1(button));
        auto* i = new QToolButton(filter);
        i->setObjectName(QString::fromLatin1(info));
        i->setText(QStringLiteral("i"));
        filterLayout->addWidget(b, row, 0);
        // The row number moves on only here, so that both buttons land in the same row.
        filterLayout->addWidget(i, row++, 1);
    }
    // The period choice has no function in the list: kept hidden.
    auto* period = new QPushButton(QStringLiteral("Zeitraum wählen..."), filter);
    period->setObjectName(QStringLiteral("ChoosePeriod"));
    period->hide();
    auto* periodInfo = new QToolButton(filter);
    periodInfo->setObjectName(QStringLiteral("PeriodInfo"));
    periodInfo->hide();
    p->layout()->addWidget(filter);
    connect(Find<QPushButton>(filter, "ChooseSurnames"), &QPushButton::clicked, this, &TListDruckForm::ChooseSurnamesClick);
    connect(Find<QPushButton>(filter, "ChoosePlaces"), &QPushButton::clicked, this, &TListDruckForm::ChoosePlacesClick);
    connect(Find<QPushButton>(filter, "ChooseEvents"), &QPushButton::clicked, this, &TListDruckForm::ChooseEventsClick);
    // Connected last, since UpdateFilterHints looks up the info buttons and needs them to exist.
    connect(filter, &QGroupBox::toggled, this, &TListDruckForm::UpdateFilterHints);

    p = NewPage(3, "TabSheet4", "Ereignisliste");
    Check(p, "Kurznamen", "nur Rufnamen");
    Combo(p, "cbGLPersonenGruppe", {QStringLiteral("alle Personen"), QStringLiteral("nur Lebende"), QStringLiteral("nur Verstorbene")});
    Check(p, "cbgGLOrte", "Orte");
    Check(p, "cbOrteKuerzen", "Ortstexte kürzen");
    // Ticked means that only the kinds ticked below are wanted. The run choice is the opposite,
    // AllEvents, so FormShow and OKClick both negate it.
    Check(p, "cgbGLEreignisse", "Ereignisse");
    Check(p, "cbGeburtstage", "Geburtstage");
    Check(p, "cbHochzeitstage", "Hochzeitstage");
    Check(p, "cbTodestage", "Todestage");
    Radio(p, "rbGLMonths", "nach Monaten");
    Radio(p, "rbGLYears", "nach Jahren");

    p = NewPage(4, "TabSheet5", "Personenblätter");
    Combo(p, "cbBookShowPics", {QStringLiteral("keine"), QStringLiteral("nur Profilbilder"), QStringLiteral("alle Personenbilder"),
                                QStringLiteral("Personen- und Partnerschaftsbilder"), QStringLiteral("alle Bilder")});
    Check(p, "cbBookProfileNotDoubled", "Profilbild nicht doppeln");
    Check(p, "cbBookProfilePicSquare", "Profilbilder quadratisch");
    Check(p, "cbBookMonochrome", "monochrom");
    // The date and author boxes here and the pair on page 21 show the same two options, PbDate and
    // PbAuthor. TabTreeViewClick carries the ticks from one pair to the other.
    Check(p, "cbPbDate", "Aktuelles Datum");
    Check(p, "cbPbAuthor", "Ersteller (nur Name)");

    p = NewPage(5, "OrtslisteTab", "Ortsliste");
    Check(p, "OrtsDetails", "inklusive Ortsdetails aus Ortsverwaltung");
    Combo(p, "cbOLOptionen", {QStringLiteral("nur Orte"), QStringLiteral("Familiennamen"), QStringLiteral("Personennamen"),
                              QStringLiteral("Ereignisse")});
    p = NewPage(6, "NamenslisteTab", "Namensliste");
    Check(p, "NameListYears", "mit Jahreszahlen");
    Check(p, "NameListPlaces", "frühester/spätester Ort");
    p = NewPage(7, "FamilienfaktenTab", "Familienfakten");
    InfoLabel(p, "FFInfo", "Zusammenfassende Fakten der Familie.");
    Combo(p, "FFList", {QStringLiteral("nur Fakten"), QStringLiteral("Fakten und Details"),
                        QStringLiteral("Fakten, Details und Vollständigkeit")});
    Check(p, "FFGraphic", "grafisch");
    p = NewPage(8, "AufgabenlisteTab", "Aufgabenliste");
    Check(p, "TLSearch", "Volltextsuche");
    auto* searchRow = new QHBoxLayout;
    auto* search = new QLineEdit(p);
    search->setObjectName(QStringLiteral("TLSearchEdit"));
    auto* searchOptions = new QToolButton(p);
    searchOptions->setObjectName(QStringLiteral("TLSearchOptions"));
    searchOptions->setText(QStringLiteral("..."));
    connect(searchOptions, &QToolButton::clicked, this, &TListDruckForm::TLSearchOptionsClick);
    searchRow->addWidget(search, 1);
    searchRow->addWidget(searchOptions);
    // QLayout itself has no addLayout; the cast holds because NewPage gives each page a
    // QVBoxLayout.
    static_cast<QVBoxLayout*>(p->layout())->addLayout(searchRow);
    Radio(p, "TLRBSearchPerson", "innerhalb der Person");
    Radio(p, "TLRBSearchTask", "innerhalb der Aufgabe");
    // The three states are bits 1, 2 and 4 of TLStatus, so they can be combined freely.
    Check(p, "TLCBStatusOpen", "offen");
    Check(p, "TLCBStatusInProgress", "in Arbeit");
    Check(p, "TLCBStatusDone", "erledigt");
    Combo(p, "TLCBSort", {QStringLiteral("Status"), QStringLiteral("Priorität"), QStringLiteral("Person")});

    p = NewPage(9, "SpitzenahnenTab", "Spitzenahnen");
    auto* genLastRow = new QHBoxLayout;
    auto* genLastLabel = new QLabel(QStringLiteral("die letzten"), p);
    genLastLabel->setObjectName(QStringLiteral("GenLastLabel"));
    // FormShow and OKClick leave this box alone; the number is fetched through LastGenerations
    // when the list is made.
    auto* genLast = new QSpinBox(p);
    genLast->setObjectName(QStringLiteral("GenLast"));
    genLast->setRange(1, 9);
    // it keeps what was typed for the whole run
    genLast->setValue(2);
    genLastRow->addWidget(genLastLabel);
    genLastRow->addWidget(genLast);
    genLastRow->addStretch();
    static_cast<QVBoxLayout*>(p->layout())->addLayout(genLastRow);
    // A second view of the sorting on page 0. Both pairs stand for ALSortierung and are kept equal
    // by the two click handlers.
    connect(Radio(p, "Kennziffern2", "nach Kennziffern"), &QRadioButton::clicked, this, &TListDruckForm::Sortierung2Click);
    connect(Radio(p, "Staemme2", "nach Stämmen"), &QRadioButton::clicked, this, &TListDruckForm::Sortierung2Click);
    p = NewPage(10, "StammlinieTab", "Stammlinie");
    Check(p, "cbSLGeschwisterauch", "Geschwister auch als Probanden");
    p = NewPage(11, "MutterstammTab", "Mutterstamm");
    Check(p, "cbMSGeschwisterauch", "Geschwister auch als Probanden");
    p = NewPage(12, "VollstaendigkeitTab", "Ahnenwertung");
    // The second entry, index 1, is stored as VAPersonenSumme being true.
    Combo(p, "gbVAPersonen", {QStringLiteral("jede Generation separat"), QStringLiteral("summiert")});
    Check(p, "cgbVAGenerationen", "Begrenzung der Generationen");
    auto* maxGenRow = new QHBoxLayout;
    auto* maxGenLabel = new QLabel(QStringLiteral("Maximal:"), p);
    maxGenLabel->setObjectName(QStringLiteral("VAMaxAnzGenLabel"));
    auto* maxGen = new QSpinBox(p);
    maxGen->setObjectName(QStringLiteral("seVAMaxAnzGen"));
    maxGen->setRange(1, 99);
    maxGenLabel->setBuddy(maxGen);
    maxGenRow->addWidget(maxGenLabel);
    maxGenRow->addWidget(maxGen);
    maxGenRow->addStretch();
    static_cast<QVBoxLayout*>(p->layout())->addLayout(maxGenRow);
    Check(p, "cbVAFarben", "farbig");
    Combo(p, "gbVADoppelte", {QStringLiteral("nie"), QStringLiteral("wenn vorhanden"), QStringLiteral("immer")});
    p = NewPage(13, "TaufpatenTab", "Taufpaten");
    InfoLabel(p, "TPInfo", "Erstellung einer Liste aller Taufen und der beteiligten Paten.");
    Combo(p, "rgTPSort", {QStringLiteral("chronologisch (Taufen)"), QStringLiteral("alphabetisch (Täuflinge)"),
                          QStringLiteral("alphabetisch (Taufpaten)")});
    p = NewPage(14, "TrauzeugenTab", "Trauzeugen");
    InfoLabel(p, "TZInfo", "Erstellung einer Liste von Trauungen mit Trauzeugen.");
    Combo(p, "rgTZSort", {QStringLiteral("chronologisch (Trauungen)"), QStringLiteral("alphabetisch (Bräutigam)"),
                          QStringLiteral("alphabetisch (Braut)"), QStringLiteral("alphabetisch (Trauzeugen)")});
    p = NewPage(15, "TodesursachenTab", "Todesursachen");
    Combo(p, "rgTUSort", {QStringLiteral("chronologisch (Tod)"), QStringLiteral("alphabetisch (Person)"),
                          QStringLiteral("alphabetisch (Todesursache)"), QStringLiteral("Häufigkeit (Todesursache)")});
    p = NewPage(16, "AdressenTab", "Adressen");
    Combo(p, "rgAdrSort", {QStringLiteral("Personen"), QStringLiteral("Adressen")});
    Check(p, "cbAdrLastAddresses", "nur die letzte Adresse pro Person");
    Check(p, "cbAdrLivingPersons", "nur lebende Personen");
    p = NewPage(17, "QuellenlisteTab", "Quellen");
    Combo(p, "rgSrcSort", {QStringLiteral("Personen"), QStringLiteral("Quellen")});
    p = NewPage(18, "HistorienlisteTab", "Änderungshistorie");
    Combo(p, "rgHistSort", {QStringLiteral("Änderungszeitpunkt"), QStringLiteral("Personen")});
    // MaxHistorie receives the position and not the number shown: choosing "1000" stores 3.
    Combo(p, "Personenzahl", {QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1000"),
                              QStringLiteral("alle")});
    p = NewPage(19, "StatistikNfTab", "Zusammenfassung Nachfahren");
    Check(p, "cbSNPersonendaten", "Personendaten");
    Check(p, "cbSNFarben", "farbig");
    p = NewPage(20, "KonfessionenTab", "Religionen");
    Combo(p, "rgRelSort", {QStringLiteral("alphabetisch"), QStringLiteral("Häufigkeit")});
    p = NewPage(21, "FamilienblaetterTab", "Familienblätter");
    Check(p, "cbFbDate", "Aktuelles Datum");
    Check(p, "cbFbAuthor", "Ersteller (nur Name)");
    Check(p, "cbFbProfilePics", "Profilbilder");
    // Added in index order, so that the position in the stack equals the page number, which
    // ActivePage and SetActivePage rely on. An index left without a page would still be null here.
    // The stretch keeps the controls at the top of their page.
    for (QWidget* page : std::as_const(m_pageList)) {
        static_cast<QVBoxLayout*>(page->layout())->addStretch();
        m_pages->addWidget(page);
    }

    m_including = new QGroupBox(QStringLiteral("inklusive"), this);
    m_including->setObjectName(QStringLiteral("Inklusive"));
    auto* incLayout = new QHBoxLayout(m_including);
    // The box named "Ueberschrift" is the one for the creator and belongs to ListCreator.
    for (const auto& [name, text] : {std::pair{"Zusaetze", "Notizen"}, std::pair{"Quellen", "Quellen"},
                                     std::pair{"Ueberschrift", "Ersteller"}}) {
        auto* c = new QCheckBox(QString::fromUtf8(text), m_including);
        c->setObjectName(QString::fromLatin1(name));
        incLayout->addWidget(c);
    }
    auto* creator = new QToolButton(m_including);
    creator->setObjectName(QStringLiteral("_ErstellerButton"));
    creator->setText(QStringLiteral("..."));
    connect(creator, &QToolButton::clicked, this, &TListDruckForm::ErstellerButtonClick);
    incLayout->addWidget(creator);
    auto* pageCount = new QGroupBox(QStringLiteral("Seitenzahlen"), this);
    pageCount->setObjectName(QStringLiteral("cgbPageCount"));
    // The tick of the group is ListPageCount; while it is off, Qt disables the start page inside.
    pageCount->setCheckable(true);
    auto* startPage = new QSpinBox(pageCount);
    startPage->setObjectName(QStringLiteral("seStartPage"));
    startPage->setRange(1, 9999);
    (new QHBoxLayout(pageCount))->addWidget(startPage);
    m_picOptions = new QGroupBox(QStringLiteral("Bilder"), this);
    m_picOptions->setObjectName(QStringLiteral("gbPicOptions"));
    auto* dpi = new QComboBox(m_picOptions);
    dpi->setObjectName(QStringLiteral("_cbListPicDpi"));
    // BookPicDpi holds the position in this box, so "300" is stored as 2.
    dpi->addItems({QStringLiteral("72"), QStringLiteral("150"), QStringLiteral("300"), QStringLiteral("max")});
    (new QHBoxLayout(m_picOptions))->addWidget(dpi);

    auto* options = new QPushButton(QStringLiteral("&Optionen..."), this);
    options->setObjectName(QStringLiteral("Optionen2"));
    connect(options, &QPushButton::clicked, this, &TListDruckForm::Optionen2Click);
    auto* cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("Abbruch"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    // Enter then confirms the dialog when no other button has the focus.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TListDruckForm::OKClick);

    auto* right = new QVBoxLayout;
    right->addWidget(m_header);
    right->addWidget(m_pages, 1);
    auto* shared = new QHBoxLayout;
    shared->addWidget(m_including);
    shared->addWidget(pageCount);
    shared->addWidget(m_picOptions);
    right->addLayout(shared);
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
    ApplyFormTexts(this);
    // Needs the labels created above; later changes of colour scheme arrive through changeEvent.
    ColourInfoLabels();
    setProperty("HelpContext", 441);
    resize(760, 480);
}

// The index counts groups and entries together in the order of kNodes: 0 is the group "Standard",
// 1 is "Ahnenliste".
QTreeWidgetItem* TListDruckForm::NodeAt(int absoluteIndex) const
{
    return TreeNodeOfIndex(m_tree, absoluteIndex);
}

// The way back from PageOfNode: page 21 is found in row 6, which is the node "Familienblätter". A
// page of -1 would match the first group heading, so callers should pass real page numbers.
QTreeWidgetItem* TListDruckForm::PageNode(int page) const
{
    for (int i = 0; i < kNodeCount; ++i)
        if (kNodes[i].page == page)
            return NodeAt(i);
    // Reached only for a number that no row carries.
    return nullptr;
}

// Reads the box on the page "Spitzenahnen". The run of that list asks for it after the dialog has
// closed, so the value must survive closing.
int TListDruckForm::LastGenerations() const
{
    return LeadingNumber(Find<QSpinBox>(this, "GenLast")->text());
}

int TListDruckForm::ActivePage() const
{
    return m_pages->currentIndex();
}

// Shows a page from code. Unlike a click in the tree it does not carry the date and author ticks
// between pages 4 and 21.
void TListDruckForm::SetActivePage(int page)
{
    m_pages->setCurrentIndex(page);
    PageControl1Change();
}

// Brings the dialog up to date before it is shown: which lists are on offer, size and place, the
// page, and then each control from its stored value. The page is set before the controls, but the
// shared groups are adjusted at the end.
void TListDruckForm::FormShow()
{
    // Only lists that can be made are offered.
    for (int i = 0; i < kNodeCount; ++i)
        if (kNodes[i].page >= 0)
            NodeAt(i)->setDisabled(!PageAvailable(kNodes[i].page));
    // Without a screen an area of 1024 by 768 is assumed.
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // At most nine tenths of the screen height: 768 gives 691 after integer division. The resize
    // comes before the move, because centring uses the final size.
    resize(width(), std::min(height(), area.height() * 9 / 10));
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    m_tree->expandAll();
    const TOptions& o = Options();
    // A stored number outside the page range, such as one from damaged settings, becomes page 0,
    // and so does a list that cannot be made.
    int page = o.Liste >= 0 && o.Liste < kPageCount ? o.Liste : 0;
    if (!PageAvailable(page))
        page = 0;
    m_pages->setCurrentIndex(page);

    // For radio buttons it is enough to set the chosen one, as the others on the page go off by
    // themselves.
    const auto check = [this](const char* name, bool on) { Find<QAbstractButton>(this, name)->setChecked(on); };
    const auto combo = [this](const char* name, int index) {
        QComboBox* c = Find<QComboBox>(this, name);
        // Keeps a stored index inside the box: in one with three entries 9 becomes 2 and -1
        // becomes 0.
        c->setCurrentIndex(qBound(0, index, c->count() - 1));
    };
    check(o.ALSortierung == 1 ? "Staemme" : "Kennziffern", true);
    check(o.ALSortierung == 1 ? "Staemme2" : "Kennziffern2", true);
    // Any value other than 1 or 2 falls back to the appendix.
    check(o.Partner == 1 ? "imText" : o.Partner == 2 ? "weglassen" : "alsAnhang", true);
    // Without an entry in the settings file the third item, "alle", is chosen.
    combo("ZuDruckendeNF", ReadIniInteger(QStringLiteral("Druck"), QStringLiteral("ZuDruckendeNF"), 2));
    check(o.FLSortierung == 1 ? "chronologisch" : "alphabetisch", true);
    check("Kurznamen", o.GLKurznamen);
    const TListRunChoices& run = ListRunChoices();
    combo("cbGLPersonenGruppe", run.PersonGroup);
    check("cbgGLOrte", run.EventPlaces);
    check("cbOrteKuerzen", run.ShortenPlaces);
    check("cgbGLEreignisse", !run.AllEvents);
    check("cbGeburtstage", o.GlGeburtstage);
    check("cbHochzeitstage", o.GlHochzeitstage);
    check("cbTodestage", o.GlTodestage);
    check(run.EventGrouping == 0 ? "rbGLYears" : "rbGLMonths", true);
    combo("cbBookShowPics", o.BookShowPics);
    check("cbBookProfileNotDoubled", o.BookProfileNotDoubled);
    check("cbBookProfilePicSquare", o.BookProfilePicSquare);
    check("cbBookMonochrome", o.BookMonochrome);
    check("cbPbDate", o.PbDate);
    check("cbPbAuthor", o.PbAuthor);
    // The pair on the family sheet page starts from the same two options as the one on page 4, so
    // both agree when the dialog opens.
    check("cbFbDate", o.PbDate);
    check("cbFbAuthor", o.PbAuthor);
    check("cbFbProfilePics", o.FbProfilePics);
    check("OrtsDetails", o.OLOrtsDetails);
    // The two flags take precedence over the number: OLNurOrte selects 0, OLFamName selects 1, and
    // only without them does OLOption count. OKClick clears the flags, so afterwards the number
    // alone decides.
    combo("cbOLOptionen", o.OLNurOrte ? 0 : o.OLFamName ? 1 : o.OLOption);
    check("NameListYears", o.NLYears);
    check("NameListPlaces", o.NLPlaces);
    combo("FFList", o.FamilyFactsDetails);
    check("FFGraphic", o.FamilyFactsGraphic);
    check("TLSearch", run.TaskSearch);
    Find<QLineEdit>(this, "TLSearchEdit")->setText(run.TaskSearchText);
    check(run.SearchInPerson ? "TLRBSearchPerson" : "TLRBSearchTask", true);
    Find<QGroupBox>(this, "FilterGroupBox")->setChecked(run.FamilyFilter);
    // Called directly, since toggled is not sent when the group already had this state, and the
    // filter texts may have changed meanwhile.
    UpdateFilterHints();
    // Takes the status number apart bit by bit: 5 is 1 + 4 and ticks "offen" and "erledigt".
    check("TLCBStatusOpen", o.TLStatus & 1);
    check("TLCBStatusInProgress", o.TLStatus & 2);
    check("TLCBStatusDone", o.TLStatus & 4);
    combo("TLCBSort", o.TLSort);
    check("cbSLGeschwisterauch", o.SLGeschwisterauch);
    check("cbMSGeschwisterauch", o.MSGeschwisterauch);
    combo("gbVAPersonen", o.VAPersonenSumme ? 1 : 0);
    check("cgbVAGenerationen", o.VAGenerationen);
    Find<QSpinBox>(this, "seVAMaxAnzGen")->setValue(o.VAMaxAnzGen);
    check("cbVAFarben", o.VAFarben);
    combo("gbVADoppelte", o.VADoppelte);
    combo("rgTPSort", o.TPSort);
    combo("rgTZSort", o.TZSort);
    combo("rgTUSort", o.TUSort);
    combo("rgAdrSort", o.AdrSort);
    check("cbAdrLastAddresses", o.AdrLastAddresses);
    check("cbAdrLivingPersons", o.AdrLivingPersons);
    combo("rgSrcSort", o.SrcSort);
    combo("rgHistSort", o.HistSort);
    combo("Personenzahl", o.MaxHistorie);
    check("cbSNPersonendaten", o.SNPersonendaten);
    check("cbSNFarben", o.SNFarben);
    combo("rgRelSort", o.RelSort);
    check("Zusaetze", o.ListNotes);
    check("Quellen", o.ListSources);
    check("Ueberschrift", o.ListCreator);
    Find<QGroupBox>(this, "cgbPageCount")->setChecked(o.ListPageCount);
    Find<QSpinBox>(this, "seStartPage")->setValue(o.ListStartPage);
    combo("_cbListPicDpi", o.BookPicDpi);
    // Only now are tree, header and shared groups matched to the page, because setting the index
    // of the stack alone does not do it.
    PageControl1Change();
    Find<QPushButton>(this, "OK")->setFocus();
}

// Loads the controls on each run, so entries from a cancelled run are replaced by the stored
// values. The generation count on the page "Spitzenahnen" is left as typed.
int TListDruckForm::exec()
{
    FormShow();
    return QDialog::exec();
}

// Follows the page that is on view and changes no option, so it can be called again at any time.
void TListDruckForm::PageControl1Change()
{
    const int page = ActivePage();
    {
        // Selecting the node would otherwise send currentItemChanged and start TabTreeViewClick
        // from in here.
        const QSignalBlocker block(m_tree);
        m_tree->setCurrentItem(PageNode(page));
    }
    // Taken from the tree node and not from the table, so the header has the same wording as the
    // tree.
    m_header->setText(PageNode(page)->text(0));
    m_including->setVisible(!HidesIncluding(page));
    // The two sheet pages have an author box of their own, so the shared creator box and its
    // button make way. The picture resolution is shown for them alone.
    const bool sheets = page == 4 || page == 21;
    Find<QCheckBox>(this, "Ueberschrift")->setVisible(!sheets);
    Find<QToolButton>(this, "_ErstellerButton")->setVisible(!sheets);
    m_picOptions->setVisible(sheets);
}

// Switches to the page of the selected node. A group, a disabled list or no selection leaves the
// page as it is, and the closing call then moves the selection back to the node of the page on
// view.
void TListDruckForm::TabTreeViewClick()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    const int node = item ? item->data(0, Qt::UserRole).toInt() : -1;
    const int page = PageOfNode(node);
    if (page >= 0 && page < kPageCount && !item->isDisabled()) {
        const int old = ActivePage();
        // OKClick reads the pair of page 21 only while that page is on view, otherwise the pair of
        // page 4. Leaving page 21 therefore copies its ticks over: a date ticked there is still
        // stored when OK is pressed on page 0.
        if (old == 21 && page != 21) {
            Find<QCheckBox>(this, "cbPbDate")->setChecked(Find<QCheckBox>(this, "cbFbDate")->isChecked());
            Find<QCheckBox>(this, "cbPbAuthor")->setChecked(Find<QCheckBox>(this, "cbFbAuthor")->isChecked());
        } else if (old == 4 && page != 4) {
            // The other direction, so that page 21 opens with what was last set on page 4.
            Find<QCheckBox>(this, "cbFbDate")->setChecked(Find<QCheckBox>(this, "cbPbDate")->isChecked());
            Find<QCheckBox>(this, "cbFbAuthor")->setChecked(Find<QCheckBox>(this, "cbPbAuthor")->isChecked());
        }
        // Done after the copying above, which needs to know the page being left.
        m_pages->setCurrentIndex(page);
    }
    PageControl1Change();
}

// Repeats the sorting of page 0 on page 9. Qt does not let the checked button of an exclusive pair
// be unchecked directly, so the call that passes true makes the change; both lines are needed
// because either button can be that one.
void TListDruckForm::SortierungClick()
{
    Find<QRadioButton>(this, "Kennziffern2")->setChecked(Find<QRadioButton>(this, "Kennziffern")->isChecked());
    Find<QRadioButton>(this, "Staemme2")->setChecked(Find<QRadioButton>(this, "Staemme")->isChecked());
}

// The same in the other direction, from page 9 to page 0. OKClick reads only the buttons of page
// 0, so without this a choice made on page 9 would be lost.
void TListDruckForm::Sortierung2Click()
{
    Find<QRadioButton>(this, "Kennziffern")->setChecked(Find<QRadioButton>(this, "Kennziffern2")->isChecked());
    Find<QRadioButton>(this, "Staemme")->setChecked(Find<QRadioButton>(this, "Staemme2")->isChecked());
}

void TListDruckForm::OptionenClick()
{
    ALOptionenForm().exec();
}

void TListDruckForm::ErstellerButtonClick()
{
    EigenschaftenForm().ExecAtPage(0);
}

void TListDruckForm::TLSearchOptionsClick()
{
    ShowOptionsDialog(opSuche);
}

// Hands the ticks that this dialog shares with the list options over to the global options, opens
// the options dialog, and takes the values back once that is accepted.
void TListDruckForm::Optionen2Click()
{
    TOptions& o = Options();
    o.ListNotes = Find<QCheckBox>(this, "Zusaetze")->isChecked();
    o.ListSources = Find<QCheckBox>(this, "Quellen")->isChecked();
    o.ListCreator = Find<QCheckBox>(this, "Ueberschrift")->isChecked();
    // Page 21 has its own pair of date and author boxes; on other pages the pair of page 4 holds
    // the current ticks.
    const bool family = ActivePage() == 21;
    o.PbDate = Find<QCheckBox>(this, family ? "cbFbDate" : "cbPbDate")->isChecked();
    o.PbAuthor = Find<QCheckBox>(this, family ? "cbFbAuthor" : "cbPbAuthor")->isChecked();
    if (ShowOptionsDialog(opDruckenListen) != QDialog::Accepted)
        return;
    Find<QCheckBox>(this, "Zusaetze")->setChecked(o.ListNotes);
    Find<QCheckBox>(this, "Quellen")->setChecked(o.ListSources);
    Find<QCheckBox>(this, "Ueberschrift")->setChecked(o.ListCreator);
    // Both pairs are set, so they stay equal whichever of the two pages is opened next.
    for (const char* name : {"cbPbDate", "cbFbDate"})
        Find<QCheckBox>(this, name)->setChecked(o.PbDate);
    for (const char* name : {"cbPbAuthor", "cbFbAuthor"})
        Find<QCheckBox>(this, name)->setChecked(o.PbAuthor);
}

// Shows the stored filters as tooltips of the info buttons. With the group switched off the
// tooltips are empty, but the filter texts stay stored and return when it is switched on.
void TListDruckForm::UpdateFilterHints()
{
    const bool on = Find<QGroupBox>(this, "FilterGroupBox")->isChecked();
    const auto hint = [&](const char* name, const QString& summary) {
        Find<QToolButton>(this, name)->setToolTip(on ? summary : QString());
    };
    hint("SurnamesInfo", FormatFilterSummary(ListFilterText(lfpSurnames)));
    hint("PlacesInfo", FormatFilterSummary(ListFilterText(lfpPlaces)));
    // The event filter is built from tags and not from display names, hence the translating
    // variant.
    hint("EventsInfo", FormatFilterSummaryTranslated(ListFilterText(lfpEvents)));
}

namespace {

// Copies the entries in their order and leaves out empty ones; duplicates are kept.
QStringList LookupTexts(const TStringList& list)
{
    QStringList texts;
    for (int i = 0; i < list.Count(); ++i)
        if (!list.Get(i).isEmpty())
            texts << list.Get(i);
    return texts;
}

// Chooses entries of a filter list; false when cancelled.
bool ChooseFilterTexts(TListFilterPart part, const QStringList& texts, const QString& captionKey,
                       const QString& listKey)
{
    TPersonenAuswahlForm2& form = PersonenAuswahlForm2();
    // The entries have to be in the form before the present filter can tick them.
    form.FillTexts(texts);
    form.CheckItemsFromText(ListFilterText(part));
    const QString words = TranslateKey(listKey);
    if (form.ShowWithCaptions(TranslateKey(captionKey), words, words) != QDialog::Accepted)
        return false;
    // Stored as soon as the choice is accepted, without waiting for OK in the list dialog.
    SetListFilterText(part, form.GetCheckedItemsText());
    return true;
}

}  // namespace

// Offers the known surnames. The tooltips are renewed only after an accepted choice, as a
// cancelled one changes nothing.
void TListDruckForm::ChooseSurnamesClick()
{
    if (ChooseFilterTexts(lfpSurnames, LookupTexts(SurnameLookupList), QStringLiteral("BirthnameChoice"),
                          QStringLiteral("Birthnames")))
        UpdateFilterHints();
}

void TListDruckForm::ChoosePlacesClick()
{
    if (ChooseFilterTexts(lfpPlaces, LookupTexts(PlaceLookupList), QStringLiteral("PlaceChoice"),
                          QStringLiteral("Places")))
        UpdateFilterHints();
}

// Shows readable names but stores what belongs to them. Two lists grow together: names for
// display, and nameValues with pairs for the way back. If BIRT translates to "Geburt", the entry
// is "Geburt" and the pair "Geburt=BIRT".
void TListDruckForm::ChooseEventsClick()
{
    // Names of the person facts, then the family facts, each name once.
    QStringList nameValues, names;
    // Without tag information the lists stay empty and the choice opens with nothing to tick.
    if (TagInfo) {
        for (bool person : {true, false}) {
            const TTagList& tags = person ? TagInfo->IndiTags : TagInfo->FamTags;
            for (const QString& tag : tags.Names()) {
                // Leaves out the general tags EVEN and FACT, address and sex, and names with a
                // dot.
                if (tag == u"EVEN" || tag == u"FACT" || tag == u"ADDR" || tag == u"SEX" || tag.contains(u'.'))
                    continue;
                // Both properties must be set, and each is asked from the table the tag came from.
                const bool wanted = person ? TagInfo->IndiTagProperty(tag, 1) && TagInfo->IndiTagProperty(tag, 4)
                                           : TagInfo->FamTagProperty(tag, 1) && TagInfo->FamTagProperty(tag, 4);
                if (!wanted)
                    continue;
                const QString name = LookupTranslation(tag, false);
                // A tag without translation is not offered. For a name found twice the first tag
                // wins; as person facts are read first, a family fact with the same name is
                // dropped.
                if (name.isEmpty() || names.contains(name))
                    continue;
                names << name;
                nameValues << name + u'=' + tag;
            }
        }
    }
    TPersonenAuswahlForm2& form = PersonenAuswahlForm2();
    form.FillTexts(names);
    // Counterpart of GetCheckedValuesText below: the stored values are matched with the translated
    // names on show.
    form.CheckTranslatedItemsFromText(ListFilterText(lfpEvents));
    const QString words = TranslateKey(QStringLiteral("Events"));
    if (form.ShowWithCaptions(TranslateKey(QStringLiteral("EventChoice")), words, words) != QDialog::Accepted)
        return;
    SetListFilterText(lfpEvents, form.GetCheckedValuesText(nameValues));
    UpdateFilterHints();
}

// Checks the event page, then stores the controls of all pages and not just those of the active
// one, so settings made on another page before switching are kept. Only the chosen page number
// decides which list follows.
void TListDruckForm::OKClick()
{
    const auto checked = [this](const char* name) { return Find<QAbstractButton>(this, name)->isChecked(); };
    const auto item = [this](const char* name) { return Find<QComboBox>(this, name)->currentIndex(); };
    const int page = ActivePage();
    // Checked before anything is written, so the options are unchanged when the dialog stays open.
    // It applies only while the event list is the active page; elsewhere an empty selection does
    // not block OK.
    if (page == 3 && checked("cgbGLEreignisse") && !checked("cbGeburtstage") && !checked("cbHochzeitstage") &&
        !checked("cbTodestage")) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoEventSelected")), MB_OK | MB_ICONWARNING,
                       QStringLiteral("NoEventSelected"));
        return;
    }
    TOptions& o = Options();
    o.Liste = page;
    o.ALSortierung = checked("Staemme") ? 1 : 0;
    o.Partner = checked("imText") ? 1 : checked("weglassen") ? 2 : 0;
    o.FLSortierung = checked("chronologisch") ? 1 : 0;
    o.GLKurznamen = checked("Kurznamen");
    o.GlGeburtstage = checked("cbGeburtstage");
    o.GlHochzeitstage = checked("cbHochzeitstage");
    o.GlTodestage = checked("cbTodestage");
    o.BookShowPics = item("cbBookShowPics");
    o.BookProfileNotDoubled = checked("cbBookProfileNotDoubled");
    o.BookProfilePicSquare = checked("cbBookProfilePicSquare");
    o.BookMonochrome = checked("cbBookMonochrome");
    // Reads the pair on view, as the ticks are carried to the other page only when the page is
    // left.
    o.PbDate = checked(page == 21 ? "cbFbDate" : "cbPbDate");
    o.PbAuthor = checked(page == 21 ? "cbFbAuthor" : "cbPbAuthor");
    o.FbProfilePics = checked("cbFbProfilePics");
    o.OLOrtsDetails = checked("OrtsDetails");
    o.OLOption = item("cbOLOptionen");
    // Cleared because FormShow prefers OLNurOrte and OLFamName to the number; left set, they would
    // hide the new choice the next time.
    o.OLNurOrte = o.OLFamName = o.OLPersonen = false;
    o.NLYears = checked("NameListYears");
    o.NLPlaces = checked("NameListPlaces");
    o.FamilyFactsDetails = item("FFList");
    o.FamilyFactsGraphic = checked("FFGraphic");
    // One bit for each state: "offen" and "erledigt" together give 1 + 4 = 5, and no tick gives 0.
    o.TLStatus = (checked("TLCBStatusOpen") ? 1 : 0) + (checked("TLCBStatusInProgress") ? 2 : 0) +
                 (checked("TLCBStatusDone") ? 4 : 0);
    o.TLSort = item("TLCBSort");
    o.SLGeschwisterauch = checked("cbSLGeschwisterauch");
    o.MSGeschwisterauch = checked("cbMSGeschwisterauch");
    o.VAPersonenSumme = item("gbVAPersonen") == 1;
    o.VAGenerationen = checked("cgbVAGenerationen");
    o.VAMaxAnzGen = Find<QSpinBox>(this, "seVAMaxAnzGen")->value();
    o.VAFarben = checked("cbVAFarben");
    o.VADoppelte = item("gbVADoppelte");
    o.TPSort = item("rgTPSort");
    o.TZSort = item("rgTZSort");
    o.TUSort = item("rgTUSort");
    o.AdrSort = item("rgAdrSort");
    o.AdrLastAddresses = checked("cbAdrLastAddresses");
    o.AdrLivingPersons = checked("cbAdrLivingPersons");
    o.SrcSort = item("rgSrcSort");
    o.HistSort = item("rgHistSort");
    o.MaxHistorie = item("Personenzahl");
    o.SNPersonendaten = checked("cbSNPersonendaten");
    o.SNFarben = checked("cbSNFarben");
    o.RelSort = item("rgRelSort");
    o.ListNotes = checked("Zusaetze");
    o.ListSources = checked("Quellen");
    o.ListCreator = checked("Ueberschrift");
    o.ListPageCount = Find<QGroupBox>(this, "cgbPageCount")->isChecked();
    o.ListStartPage = Find<QSpinBox>(this, "seStartPage")->value();
    o.BookPicDpi = item("_cbListPicDpi");
    // Uses the same section and key that FormShow reads.
    WriteIniInteger(QStringLiteral("Druck"), QStringLiteral("ZuDruckendeNF"), item("ZuDruckendeNF"));
    TListRunChoices& run = ListRunChoices();
    run.AllEvents = !checked("cgbGLEreignisse");
    // Years are 0 and months 1, although the page shows months first.
    run.EventGrouping = checked("rbGLYears") ? 0 : 1;
    run.PersonGroup = item("cbGLPersonenGruppe");
    run.EventPlaces = checked("cbgGLOrte");
    run.ShortenPlaces = checked("cbOrteKuerzen");
    run.TaskSearchText = Find<QLineEdit>(this, "TLSearchEdit")->text();
    // A ticked search without text counts as no search. The line above must come first, since the
    // new text is tested here.
    run.TaskSearch = checked("TLSearch") && !run.TaskSearchText.isEmpty();
    run.SearchInPerson = checked("TLRBSearchPerson");
    run.FamilyFilter = Find<QGroupBox>(this, "FilterGroupBox")->isChecked();
    // Saved after the option fields are complete and before the dialog closes, so the caller
    // starts from stored settings.
    SavePrintSettings();
    accept();
}

// Fills the menu from the same table as the tree, but flat: group rows are skipped and so are
// lists that cannot be made. Clearing first keeps repeated calls from doubling the entries. The
// page number goes into the entry's name, so page 21 becomes "_ListMenu21".
void TListDruckForm::BuildListMenu(QMenu* menu, const std::function<void(int page)>& onList)
{
    menu->clear();
    for (int i = 0; i < kNodeCount; ++i) {
        const int page = kNodes[i].page;
        if (page < 0 || !PageAvailable(page))
            continue;
        AddPageMenuEntry(menu, PageNode(page)->text(0), QStringLiteral("_ListMenu%1").arg(page), page, onList);
    }
}

// The list run calls this again after the dialog has closed to read LastGenerations and node
// texts, so it has to hand out the same form with its contents intact.
TListDruckForm& ListDruckForm()
{
    return MainWindowDialog<TListDruckForm>();
}

}  // namespace wzk
