/*
 * Lets the user pick a chart kind from a tree and set its layout, look and data items before the
 * chart is made. The constructor builds the controls in code and gives them object names, and the
 * other methods find most of them again by those names. Settings travel in a circle: LoadControls
 * copies ChartOptions() into Edit and from there into the controls, ControlsToOptions reads the
 * controls back into Edit, and OKClick stores Edit. The chart variants and the picture switch live
 * in the program-wide Options() instead. exec runs FormShow first, which refreshes part of Edit,
 * and every change of page ends in PageControl1Change.
 */
#include "ui/charts/TafelDruckForm.h"

#include "charts/ChartVariants.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"
#include "ui/options/OptionenForm.h"
#include "ui/preview/Printers.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"
#include "ui/widgets/TabsInSight.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace wzk {

namespace {

// The chart page of each node of the tree; -1 for a group node.
constexpr std::array<int, 18> kNodePages{-1, 0, 1, 2, -1, 8, -1, 6, 7, 9, -1, 4, 5, -1, 3, 11, -1, 10};
// Indexed by page, giving the number that is saved for it. Page 3 has tag 0 and pages 0 to 2 have
// tags 1 to 3; from page 4 on, tag and index are equal. Saved settings hold the tag, so reordering
// the pages means changing this table and not the tags.
constexpr std::array<int, cpPageCount> kPageTags{1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11};

// The captions are UTF-8 literals with umlauts, so they must come through here and not through a
// Latin-1 conversion. Object names are plain ASCII and use fromLatin1 or QStringLiteral.
QString Text(const char* german) { return QString::fromUtf8(german); }

// The description label of each chart page, in page order.
QString DescriptionLabelName(int page)
{
    // MakePage gives these names to the description labels and UpdateContrastColors looks them up
    // again, so both depend on the order of the pages.
    static const char* const names[cpPageCount] = {"Label8",    "Label10",   "Label15",    "Label2",
                                                    "TntLabel4", "TntLabel1", "TntLabel5",  "TntLabel8",
                                                    "TntLabel12", "TntLabel15", "fcInfo", "fcpInfo"};
    // An index outside the table gives an empty name instead of reading past the array.
    return page >= 0 && page < cpPageCount ? QString::fromLatin1(names[page]) : QString();
}

// The nodes of the two-level kind tree in tree order.
QList<QTreeWidgetItem*> TreeNodes(const QTreeWidget* tree)
{
    // Each group comes directly before its children. This is the order of kNodePages, so a
    // position in this list can be used as an index there.
    QList<QTreeWidgetItem*> nodes;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        nodes << tree->topLevelItem(i);
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            nodes << tree->topLevelItem(i)->child(j);
    }
    return nodes;
}

// Searches all descendants by type and object name and gives null when nothing matches. Callers
// use the result directly, so a name passed here must belong to a control of exactly that kind
// built by the constructor.
template <typename T> T* FindNamed(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

// An index outside the pages gives 1, the tag of page 0. Page 3, for example, gives 0.
int ChartPageTag(int pageIndex) { return pageIndex >= 0 && pageIndex < cpPageCount ? kPageTags[pageIndex] : 1; }

// The chart page last confirmed, as a reference that OKClick writes to. FormShow opens the dialog
// on it.
int& ChartPageIndex()
{
    // The saved tag is turned into an index once, on the first call. A later change of
    // ChartOptions().ChartPageTag alone does not move this index, which is why OKClick sets both.
    static int index = TChartOptions::PageIndexFromTag(ChartOptions().ChartPageTag, cpPageCount);
    return index;
}

// Builds the whole dialog in code, then connects it, then loads the stored values. The MakePage
// calls must stay in the order of the page constants, because an index of m_pages is compared with
// them and used in kPageTags and kNodePages.
TTafelDruckForm::TTafelDruckForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TafelDruckForm"));
    setWindowTitle(Text("Erstellen einer Tafel"));
    setProperty("HelpContext", 300);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top, 1);

    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("TabTreeView"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setMinimumWidth(240);
    KeepTreeEntriesWhole(m_tree);
    // Runs parallel to kNodePages, entry for entry. A true entry opens a group and the false
    // entries after it become its children, so the table must begin with a group. Adding or moving
    // a node here needs the same change in kNodePages, or clicks lead to the wrong page.
    const std::pair<const char*, bool> nodes[18] = {
        {"Standard", true},   {"Ahnentafel", false},       {"Stammtafel", false},
        {"Sanduhr", false},   {"Komplett", true},          {"Komplette Verwandtschaft", false},
        {"Vorfahrenlinie", true}, {"Stammlinie", false},   {"Mutterstamm", false},
        {"Ältester Vorfahr", false}, {"Verbindung zweier Personen", true}, {"Gemeinsamer Vorfahr", false},
        {"Verwandtschaftslinie", false}, {"Seitenbasiert", true}, {"Ahnentafel", false},
        {"Fächerdiagramm", false}, {"Alternative Designs", true}, {"Fächerdiagramm", false},
    };
    QTreeWidgetItem* group = nullptr;
    for (const auto& [caption, isGroup] : nodes) {
        if (isGroup)
            group = new QTreeWidgetItem(m_tree, QStringList{Text(caption)});
        else
            new QTreeWidgetItem(group, QStringList{Text(caption)});
    }
    top->addWidget(m_tree);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    m_header = new QLabel;
    m_header->setObjectName(QStringLiteral("_Header"));
    QFont headerFont = m_header->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.3);
    m_header->setFont(headerFont);
    right->addWidget(m_header);

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // The tree takes the place of the tab bar. The tab texts are still needed, since the header
    // label shows the text of the current one.
    m_pages->tabBar()->hide();
    right->addWidget(m_pages);

    // the chart pages, in page order
    QWidget* p = MakePage("TabSheet2", "Ahnentafel", "Die Vorfahren einer Person, Generation für Generation.");
    StartPosCombo(p, "StartPosAT", "Position des Probanden:");
    auto* at = new QComboBox;
    at->setObjectName(QStringLiteral("ATStilCB"));
    at->addItems(AncestorVariantCaptions());
    auto* atLabel = new QLabel(Text("Variante:"));
    atLabel->setObjectName(QStringLiteral("LabelATStilCB"));
    // Without a name, findChild returns a group box of the page, and MakePage creates just one,
    // with a QFormLayout. The static_cast here and in the other page code relies on both facts, so
    // a second group box on a chart page would break it.
    static_cast<QFormLayout*>(p->findChild<QGroupBox*>()->layout())->addRow(atLabel, at);
    p = MakePage("TabSheet3", "Stammtafel", "Die Nachfahren einer Person mit ihren Partnern.");
    StartPosCombo(p, "StartPosST", "Position des Probanden:");
    auto* st = new QComboBox;
    st->setObjectName(QStringLiteral("STStilCB"));
    st->addItems(DescendantVariantCaptions());
    auto* stLabel = new QLabel(Text("Variante:"));
    stLabel->setObjectName(QStringLiteral("LabelSTStilCB"));
    static_cast<QFormLayout*>(p->findChild<QGroupBox*>()->layout())->addRow(stLabel, st);
    p = MakePage("TabSheet4", "Sanduhr", "Vorfahren und Nachfahren einer Person in einer Tafel.");
    // Kept in a variable to be linked with the matching box of the kinship page further down.
    QComboBox* youngestHourglass = StartPosCombo(p, "StartPosSU", "Jüngste Generation:");
    auto* suat = new QComboBox;
    suat->setObjectName(QStringLiteral("SUATStilCB"));
    suat->addItems(AncestorVariantCaptions());
    auto* sust = new QComboBox;
    sust->setObjectName(QStringLiteral("SUSTStilCB"));
    sust->addItems(DescendantVariantCaptions());
    auto* suForm = static_cast<QFormLayout*>(p->findChild<QGroupBox*>()->layout());
    auto* suatLabel = new QLabel(Text("Vorfahren:"));
    suatLabel->setObjectName(QStringLiteral("LabelSUAT"));
    auto* sustLabel = new QLabel(Text("Nachfahren:"));
    sustLabel->setObjectName(QStringLiteral("LabelSUST"));
    suForm->addRow(suatLabel, suat);
    suForm->addRow(sustLabel, sust);
    p = MakePage("TabSheet1", "Ahnentafel (seitenbasiert)", "Die Vorfahren einer Person auf Seiten zu je einigen Generationen.");
    {
        auto* form = static_cast<QFormLayout*>(p->findChild<QGroupBox*>()->layout());
        auto* gens = new QSpinBox;
        gens->setObjectName(QStringLiteral("AnzGen"));
        // OKClick raises 2 to one less than this value to estimate the frame width, so the upper
        // end of 32 gives 2 to the power 31 there. A stored value outside the range is clamped
        // when it is loaded.
        gens->setRange(2, 32);
        auto* label = new QLabel(Text("Generationen pro Seite:"));
        label->setObjectName(QStringLiteral("LabelAnzGen"));
        form->addRow(label, gens);
        auto* notAll = new QCheckBox(Text("nur bis zur Generation"));
        notAll->setObjectName(QStringLiteral("NichtAlleGen"));
        auto* maxGen = new QSpinBox;
        maxGen->setObjectName(QStringLiteral("MaxAnzGen"));
        maxGen->setRange(2, 99);
        form->addRow(notAll, maxGen);
        // Uses toggled, so the generation limit is also switched when LoadControls changes the
        // box, not just on a user's click.
        connect(notAll, &QCheckBox::toggled, this, &TTafelDruckForm::NichtAlleGenClick);
    }
    p = MakePage("GemVorfahrTab", "Gemeinsamer Vorfahr", "Darstellung des gemeinsamen Vorfahren zweier Personen.");
    StartPosCombo(p, "StartPosGV", "Position gemeinsamer Vorfahr:");
    Check(p, "GVAlleElterncb", "alle Eltern");
    Check(p, "GVAlleGeschwistercb", "alle Geschwister");
    p = MakePage("VerwandtTab", "Verwandtschaftslinie", "Die Linie, die zwei verwandte Personen verbindet.");
    StartPosCombo(p, "StartPosVerwandt", "Position älteste Generation:");
    Check(p, "VAlleElterncb", "alle Eltern");
    p = MakePage("VaterstammTab", "Stammlinie", "Darstellung der männlichen Ahnenlinie.");
    StartPosCombo(p, "StartPosVS", "Position Ausgangsperson:");
    Check(p, "VSAlleElterncb", "alle Eltern");
    Check(p, "VSAlleGeschwistercb", "alle Geschwister");
    p = MakePage("MutterstammTab", "Mutterstamm", "Darstellung der weiblichen Ahnenlinie.");
    StartPosCombo(p, "StartPosMS", "Position Ausgangsperson:");
    Check(p, "MSAlleElterncb", "alle Eltern");
    Check(p, "MSAlleGeschwistercb", "alle Geschwister");
    p = MakePage("VerwandtschaftTab", "Komplette Verwandtschaft", "Alle Verwandten einer Person, soweit darstellbar.");
    QComboBox* youngestKinship = StartPosCombo(p, "StartPosVWT", "Jüngste Generation:");
    // the youngest generation of the hourglass and of the kinship chart is
    // one option: each box shows the other's choice
    connect(youngestHourglass, &QComboBox::currentIndexChanged, youngestKinship, &QComboBox::setCurrentIndex);
    // The two connections do not chase each other: setting an index that is already current emits
    // no signal, so the exchange ends after one step in each direction.
    connect(youngestKinship, &QComboBox::currentIndexChanged, youngestHourglass, &QComboBox::setCurrentIndex);
    {
        auto* variant = new QComboBox;
        variant->setObjectName(QStringLiteral("VarianteVWT"));
        // The row number is stored as it is in KinshipVariant, so the order of the two entries is
        // part of the saved settings.
        variant->addItems({Text("auf Basis einer Ahnentafel"), Text("auf Basis einer Stammtafel")});
        auto* label = new QLabel(Text("Variante:"));
        label->setObjectName(QStringLiteral("LabelVarianteVWT"));
        static_cast<QFormLayout*>(p->findChild<QGroupBox*>()->layout())->addRow(label, variant);
    }
    p = MakePage("AeltesterTab", "Ältester Vorfahr", "Darstellung der Linie zum ältesten Vorfahren.");
    StartPosCombo(p, "StartPosAV", "Position Ausgangsperson:");
    Check(p, "AVAlleElterncb", "alle Eltern");
    Check(p, "AVAlleGeschwistercb", "alle Geschwister");
    // Both fan pages are built by the same code and differ in the start of their control names,
    // cbfc or cbfcp. SyncFanChartTabs, ApplySettingsToControls and ControlsToOptions put the names
    // together in the same way.
    for (const char* fanPage : {"FanChartTab", "FanChartPagesTab"}) {
        const bool pages = qstrcmp(fanPage, "FanChartPagesTab") == 0;
        p = pages ? MakePage(fanPage, "Fächerdiagramm (seitenbasiert)", "Die Vorfahren einer Person als Fächer, auf Seiten gedruckt.")
                  : MakePage(fanPage, "Fächerdiagramm", "Die Vorfahren einer Person als Fächer um einen Kreis.");
        auto* form = static_cast<QFormLayout*>(p->findChild<QGroupBox*>()->layout());
        // Despite its name this goes in front: with "Half" it makes cbfcHalf on the one page and
        // cbfcpHalf on the other.
        const QString suffix = pages ? QStringLiteral("cbfcp") : QStringLiteral("cbfc");
        auto combo = [&](const char* name, const char* label, QStringList items) {
            auto* c = new QComboBox;
            c->setObjectName(suffix + QString::fromLatin1(name));
            c->addItems(items);
            auto* l = new QLabel(Text(label));
            l->setObjectName(QStringLiteral("Label") + c->objectName());
            form->addRow(l, c);
        };
        // Row 0 means half a circle: Fan.Half is loaded as row 0 or 1 and read back as a
        // comparison with 0.
        combo("Half", "Proband:", {Text("Halbkreis"), Text("Vollkreis")});
        // 360 degrees must stay the last entry, because the handlers for the angle, the partner
        // and the children recognise it as count() - 1. The entry before it, here 260 degrees, is
        // what they fall back to.
        combo("Degree", "Winkel:", {Text("90 Grad"), Text("120 Grad"), Text("180 Grad"), Text("200 Grad"), Text("220 Grad"),
                                     Text("260 Grad"), Text("360 Grad")});
        combo("Distance", "Abstände:", {Text("kein"), Text("gering"), Text("Hochzeitsdaten")});
        auto* gen = new QSpinBox;
        gen->setObjectName(pages ? QStringLiteral("sefcpGen") : QStringLiteral("sefcGen"));
        gen->setRange(2, 8);
        auto* genLabel = new QLabel(Text("Generationen:"));
        genLabel->setObjectName(QStringLiteral("Label") + gen->objectName());
        form->addRow(genLabel, gen);
        Check(p, pages ? "cbfcpRounded" : "cbfcRounded", "abgerundete Ecken");
        Check(p, pages ? "cbfcpNoEmpty" : "cbfcNoEmpty", "leere Felder ausblenden");
        // Partner and children exist on the cbfc page alone, so SyncFanChartTabs leaves them out
        // and they are read by their full names.
        if (!pages) {
            Check(p, "cbfcPartner", "Partner");
            Check(p, "cbfcChildren", "Kinder");
        }
    }

    m_posterGroup = new QGroupBox;
    m_posterGroup->setObjectName(QStringLiteral("PosterGroupBox"));
    auto* posterRow = new QHBoxLayout(m_posterGroup);
    m_widthLabel = new QLabel;
    m_widthLabel->setObjectName(QStringLiteral("_Label9"));
    m_frameWidth = new QSpinBox;
    m_frameWidth->setObjectName(QStringLiteral("RahmenBreite"));
    m_frameWidth->setRange(2, 99);
    m_frameWidth->setSuffix(QStringLiteral(" mm"));
    posterRow->addWidget(m_widthLabel);
    posterRow->addWidget(m_frameWidth);
    posterRow->addStretch(1);
    right->addWidget(m_posterGroup);

    // appearance and data items
    m_pages2 = new QTabWidget;
    m_pages2->setObjectName(QStringLiteral("PageControl2"));
    auto* look = new QWidget;
    look->setObjectName(QStringLiteral("TabSheetDarstellung"));
    auto* lookLayout = new QVBoxLayout(look);
    // Builds one row of font name, font button and colour button. The edit and the colour button
    // go into members through the reference parameters, as they are updated later; the font button
    // is returned because it is needed just once, to connect it.
    auto fontGroup = [&](const char* name, const char* caption, const char* edit, const char* select,
                         const char* colour, QLineEdit*& fontEdit, QPushButton*& colourButton) {
        auto* g = new QGroupBox(Text(caption));
        g->setObjectName(QString::fromLatin1(name));
        auto* row = new QHBoxLayout(g);
        fontEdit = new QLineEdit;
        fontEdit->setObjectName(QString::fromLatin1(edit));
        // The family can be changed through the font dialog alone, so Edit and the text shown stay
        // together in ChooseFontInto.
        fontEdit->setReadOnly(true);
        auto* choose = new QPushButton(Text("Schrift..."));
        choose->setObjectName(QString::fromLatin1(select));
        colourButton = new QPushButton;
        colourButton->setObjectName(QString::fromLatin1(colour));
        row->addWidget(fontEdit, 1);
        row->addWidget(choose);
        row->addWidget(colourButton);
        lookLayout->addWidget(g);
        return choose;
    };
    QPushButton* selectFF = fontGroup("GroupBoxRahmen", "Rahmen", "FrameFont", "SelectFF", "_SelectFC", m_frameFont, m_frameColour);
    QPushButton* selectHF = fontGroup("GroupBoxUeberschrift", "Überschrift", "HeaderFont", "SelectHF", "_SelectHC", m_headerFont, m_headerColour);
    connect(selectFF, &QPushButton::clicked, this, &TTafelDruckForm::SelectFFClick);
    connect(selectHF, &QPushButton::clicked, this, &TTafelDruckForm::SelectHFClick);
    connect(m_frameColour, &QPushButton::clicked, this, &TTafelDruckForm::SelectFCClick);
    connect(m_headerColour, &QPushButton::clicked, this, &TTafelDruckForm::SelectHCClick);
    BuildDesignGroup(look);
    lookLayout->addWidget(m_designGroup);
    m_fanStyles = new QGroupBox(Text("Design"));
    m_fanStyles->setObjectName(QStringLiteral("FanChartStyles"));
    {
        auto* styleLayout = new QVBoxLayout(m_fanStyles);
        auto* row = new QHBoxLayout;
        styleLayout->addLayout(row);
        auto* left = new QPushButton(QStringLiteral("<"));
        left->setObjectName(QStringLiteral("_FCDLeft"));
        // Measured from the text, so the button stays narrow and still fits when the font is
        // larger. The other arrow takes the same width.
        left->setMaximumWidth(left->fontMetrics().horizontalAdvance(QStringLiteral("<<<")) + 12);
        auto* style = new QComboBox;
        style->setObjectName(QStringLiteral("cbfcStyle"));
        style->addItems({Text("Schwarz-Weiß"), Text("Classic Style (hell)"), Text("Classic Style (dunkel)"),
                         Text("Modern Style")});
        auto* right = new QPushButton(QStringLiteral(">"));
        right->setObjectName(QStringLiteral("_FCDRight"));
        right->setMaximumWidth(left->maximumWidth());
        row->addWidget(left);
        row->addWidget(style, 1);
        row->addWidget(right);
        // currentIndexChanged also fires when the code sets the index, so the arrows beside the
        // box and the reset to -1 reach cbfcStyleChange too. ApplySettingsToControls holds it off
        // with m_styleUpdate.
        connect(style, &QComboBox::currentIndexChanged, this, [this] { cbfcStyleChange(); });
        // With no design chosen the index is -1: this arrow then does nothing, while the right one
        // goes to -1 + 1 = 0, the first design.
        connect(left, &QPushButton::clicked, this, [style] {
            if (style->currentIndex() > 0)
                style->setCurrentIndex(style->currentIndex() - 1);
        });
        connect(right, &QPushButton::clicked, this, [style] {
            if (style->currentIndex() + 1 < style->count())
                style->setCurrentIndex(style->currentIndex() + 1);
        });
        // background and border of each sex, then the three looks of the rings
        auto* colours = new QHBoxLayout;
        styleLayout->addLayout(colours);
        QHBoxLayout* sexRow = nullptr;
        // Position 4 of the name is the sex and position 10 the number of the colour, as in
        // sbfcMColor1. The button with 1 must come before the one with 2, since it creates the
        // group and the row that both go into.
        for (const char* name : {"sbfcMColor1", "sbfcMColor2", "sbfcFColor1", "sbfcFColor2"}) {
            if (name[10] == '1') {  // a sex's first button opens its group
                const bool male = name[4] == 'M';
                auto* group = new QGroupBox(Text(male ? "Männlich" : "Weiblich"));
                group->setObjectName(male ? QStringLiteral("GroupBoxMaennlich") : QStringLiteral("GroupBoxWeiblich"));
                sexRow = new QHBoxLayout(group);
                colours->addWidget(group);
            }
            auto* b = new QPushButton;
            b->setObjectName(QString::fromLatin1(name));
            b->setToolTip(Text(name[10] == '1' ? "Auswahl Hintergrund" : "Auswahl Rand"));
            sexRow->addWidget(b);
            // One handler serves all four buttons and works out from the object name which colour
            // of Edit.Fan it changes. The capital M occurs in the male names alone, so the names
            // must keep this form.
            connect(b, &QPushButton::clicked, this, [this, b, style] {
                const bool first = b->objectName().endsWith(u'1');
                int& colour = b->objectName().contains(u'M') ? (first ? Edit.Fan.MaleColour1 : Edit.Fan.MaleColour2)
                                                              : (first ? Edit.Fan.FemaleColour1 : Edit.Fan.FemaleColour2);
                // The old value is kept to tell a real change from a cancelled or repeated choice,
                // which must leave the chosen design in place.
                const int before = colour;
                ChooseColourInto(colour, b);
                if (colour != before)
                    style->setCurrentIndex(-1);  // a design of one's own
            });
        }
        colours->addStretch(1);
        for (const auto& [name, caption] : {std::pair{"cbfcColorCoding", "Farbkodierung"},
                                            std::pair{"cbfcBrighter", "nach außen heller"},
                                            std::pair{"cbfcThickerEdge", "dickerer Rand"}}) {
            auto* c = new QCheckBox(Text(caption));
            c->setObjectName(QString::fromLatin1(name));
            styleLayout->addWidget(c);
            // clicked reports a user's click and not a setChecked, so cbfcStyleChange can set
            // these boxes without clearing the design it is just applying.
            connect(c, &QCheckBox::clicked, this, [this] { fcNoStyle(); });
        }
    }
    // the fan pages keep their controls consistent
    connect(FindNamed<QComboBox>(this, "cbfcDegree"), &QComboBox::currentIndexChanged, this,
            [this] { cbfcDegreeChange(); });
    connect(FindNamed<QComboBox>(this, "cbfcpDegree"), &QComboBox::currentIndexChanged, this,
            [this] { cbfcDegreeChange(); });
    // These two use clicked for the same reason: the handlers set each other's boxes with
    // setChecked and do not set each other off by it.
    connect(FindNamed<QCheckBox>(this, "cbfcPartner"), &QCheckBox::clicked, this, [this] { cbfcPartnerClick(); });
    connect(FindNamed<QCheckBox>(this, "cbfcChildren"), &QCheckBox::clicked, this, [this] { cbfcChildrenClick(); });
    lookLayout->addWidget(m_fanStyles);
    lookLayout->addStretch(1);
    m_pages2->addTab(look, Text("Darstellung"));

    auto* data = new QWidget;
    data->setObjectName(QStringLiteral("TabSheetDaten"));
    auto* dataLayout = new QHBoxLayout(data);
    m_dataList = new QListWidget;
    m_dataList->setObjectName(QStringLiteral("TafelDatenListe"));
    // Row i of the list stands for entry i of Edit.DataItemChecked, both when loading and when
    // reading back, so the list must not be sorted or filtered.
    for (const TDataItem& item : DataItems()) {
        auto* entry = new QListWidgetItem(QString::fromUtf8(item.caption), m_dataList);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // An item shows a check box only once it has a check state, so it is set here even though
        // LoadControls sets the real one.
        entry->setCheckState(Qt::Unchecked);
    }
    dataLayout->addWidget(m_dataList, 1);
    auto* checks = new QVBoxLayout;
    // These names are the link to the fields of Edit: LoadControls and ControlsToOptions each list
    // them again. A new box needs an entry in all three places.
    for (const auto& [name, caption] :
         {std::pair{"NurErsterVorname", "nur Rufnamen"}, std::pair{"TitelInklusive", "Titel/Präfix"},
          std::pair{"GeburtsnameZuerst", "Geburtsname zuerst"}, std::pair{"OrtstexteKuerzen", "Ortstexte kürzen"},
          std::pair{"UnbekanntesDatum", "\"...\" für unbekannte Daten"},
          std::pair{"AlternativKirchdatum", "alternativ Taufe/Begräbnis"}, std::pair{"NurJahreszahlen", "nur Jahreszahlen"},
          std::pair{"MitBild", "mit Bild"}}) {
        auto* c = new QCheckBox(Text(caption));
        c->setObjectName(QString::fromLatin1(name));
        checks->addWidget(c);
    }
    checks->addStretch(1);
    dataLayout->addLayout(checks);
    // Kept as a member because PageControl1Change hides it on the fan pages.
    m_mitBild = FindNamed<QCheckBox>(data, "MitBild");
    m_pages2->addTab(data, Text("Datenauswahl"));
    right->addWidget(m_pages2, 1);

    auto* buttons = new QHBoxLayout;
    auto* options = new QPushButton(Text("&Optionen..."));
    options->setObjectName(QStringLiteral("Optionen2"));
    m_switch = new QPushButton;
    m_switch->setObjectName(QStringLiteral("_SwitchButton"));
    auto* ok = new QPushButton(Text("&OK"));
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(Text("&Abbrechen"));
    cancel->setObjectName(QStringLiteral("Abbruch"));
    buttons->addWidget(options);
    buttons->addWidget(m_switch);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);

    // itemClicked comes from the mouse and not from setCurrentItem, so PageControl1Change can mark
    // the node of the page without starting another change of page.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TabTreeViewClick(item); });
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    // Goes to the accept of this class, so whatever confirms the dialog passes through OKClick.
    connect(ok, &QPushButton::clicked, this, &TTafelDruckForm::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(options, &QPushButton::clicked, this, &TTafelDruckForm::Optionen2Click);
    connect(m_switch, &QPushButton::clicked, this, &TTafelDruckForm::SwitchButtonClick);
    // the switch button always names the lower page it leads to
    connect(m_pages2, &QTabWidget::currentChanged, this,
            [this](int shown) { m_switch->setText(m_pages2->tabText(1 - shown)); });
    // activated is emitted for a user's choice and not for setCurrentIndex, so VariantChanged can
    // set the twin box without being called again. Code that changes a variant must therefore call
    // VariantChanged itself.
    for (QComboBox* variant : {at, st, suat, sust})
        connect(variant, &QComboBox::activated, this, [this, variant] { VariantChanged(variant); });

    ApplyFormFont(this);
    TranslateForm(this);
    m_tree->expandAll();
    resize(760, 620);
    // Must come after all controls exist and are connected: it finds them by name, and it relies
    // on the handlers to bring dependent controls into line.
    LoadControls();
}

// Makes one chart page with a description and an empty form, which the caller fills with rows. The
// new page is appended, so the order of the calls decides its index.
QWidget* TTafelDruckForm::MakePage(const char* name, const char* caption, const char* description)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    auto* text = new QLabel(Text(description));
    // The page has not been added yet, so the count is the index it is about to get. Moving addTab
    // further up would give each label the name of the following page.
    text->setObjectName(DescriptionLabelName(m_pages->count()));
    text->setWordWrap(true);
    // the layout's navy, which the fan pages keep also in high contrast
    QPalette navy = text->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    text->setPalette(navy);
    layout->addWidget(text);
    auto* settings = new QGroupBox(Text("Einstellungen"));
    settings->setObjectName(QStringLiteral("Settings") + page->objectName());
    settings->setLayout(new QFormLayout);
    layout->addWidget(settings);
    layout->addStretch(1);
    m_pages->addTab(page, Text(caption));
    return page;
}

// Adds a box with the rows 0 for top and 1 for bottom. The row is stored unchanged in the start
// position fields of Edit, so the order of the two must stay. The box is returned for the caller
// that wants to link it.
QComboBox* TTafelDruckForm::StartPosCombo(QWidget* page, const char* name, const char* label)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems({Text("oben"), Text("unten")});
    auto* l = new QLabel(Text(label));
    l->setObjectName(QStringLiteral("Label") + combo->objectName());
    static_cast<QFormLayout*>(page->findChild<QGroupBox*>()->layout())->addRow(l, combo);
    return combo;
}

QCheckBox* TTafelDruckForm::Check(QWidget* page, const char* name, const char* caption)
{
    auto* box = new QCheckBox(Text(caption));
    box->setObjectName(QString::fromLatin1(name));
    // The box takes a whole row, as its caption is its own label.
    static_cast<QFormLayout*>(page->findChild<QGroupBox*>()->layout())->addRow(box);
    return box;
}

// Builds the group for the frame of a person: a list with arrows, and a preview for each sex. The
// contents follow later, when ApplySettingsToControls fills the list and KastenwahlChange draws.
void TTafelDruckForm::BuildDesignGroup(QWidget* parent)
{
    m_designGroup = new QGroupBox(Text("Personenrahmen"), parent);
    m_designGroup->setObjectName(QStringLiteral("GroupBoxPersonenrahmen"));
    auto* layout = new QVBoxLayout(m_designGroup);
    auto* row = new QHBoxLayout;
    m_prev = new QPushButton(QStringLiteral("<"));
    m_prev->setObjectName(QStringLiteral("_PRLinks"));
    m_design = new QComboBox;
    m_design->setObjectName(QStringLiteral("_Kastenwahl"));
    m_next = new QPushButton(QStringLiteral(">"));
    m_next->setObjectName(QStringLiteral("_PRRechts"));
    for (QPushButton* b : {m_prev, m_next})
        b->setFixedWidth(32);
    row->addWidget(m_prev);
    row->addWidget(m_design, 1);
    row->addWidget(m_next);
    layout->addLayout(row);
    auto* previews = new QHBoxLayout;
    // Creates two labels of equal size for one place, the picture and the message that stands in
    // for it. ShowDesignPreview and KastenwahlChange show one and hide the other, so the row keeps
    // its width.
    auto preview = [&](const char* name, const char* notFoundName, QLabel*& box, QLabel*& notFound) {
        box = new QLabel;
        box->setObjectName(QString::fromLatin1(name));
        box->setFixedSize(160, 100);
        box->setAlignment(Qt::AlignCenter);
        notFound = new QLabel(Text("Datei nicht gefunden"));
        notFound->setObjectName(QString::fromLatin1(notFoundName));
        notFound->setFixedSize(160, 100);
        notFound->setAlignment(Qt::AlignCenter);
        // Without this the label would not paint the Window colour that FormShow gives it.
        notFound->setAutoFillBackground(true);
        notFound->hide();
        previews->addWidget(box);
        previews->addWidget(notFound);
    };
    preview("_ImageM", "LabelNotFoundM", m_imageM, m_notFoundM);
    preview("_ImageW", "LabelNotFoundW", m_imageW, m_notFoundW);
    previews->addStretch(1);
    layout->addLayout(previews);
    // activated leaves out changes made by the code, so the arrows, the loading and the other
    // callers each call KastenwahlChange after setting an index.
    connect(m_design, &QComboBox::activated, this, [this] { KastenwahlChange(); });
    connect(m_prev, &QPushButton::clicked, this, &TTafelDruckForm::PRLinksClick);
    connect(m_next, &QPushButton::clicked, this, &TTafelDruckForm::PRRechtsClick);
}

// The refresh hangs on this method, so the dialog has to be opened with exec; a plain show() would
// present the controls as they were left.
int TTafelDruckForm::exec()
{
    FormShow();
    return QDialog::exec();
}

// Prepares one showing of a dialog that keeps its controls between showings. The order matters:
// Edit is refreshed first, then the controls are set from it, and then the page is chosen, which
// reads the frame width from Edit.
void TTafelDruckForm::FormShow()
{
    SetOwnerDrawTabs(this);
    for (QLabel* l : {m_notFoundM, m_notFoundW}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, ColorFromValue(Options().NavigatorColor));
        l->setPalette(pal);
    }
    // A showing takes back the stored data items, picture switch, fan chart,
    // colours and frame widths; the other controls keep what the user left
    // in them until an OK stores it.
    const TChartOptions& stored = ChartOptions();
    Edit.DataItemChecked = stored.DataItemChecked;
    Edit.Fan = stored.Fan;
    Edit.PosterFrameWidth = stored.PosterFrameWidth;
    Edit.HeaderColor = stored.HeaderColor;
    Edit.FrameFontColor = stored.FrameFontColor;
    ApplySettingsToControls(true);
    // An index outside the pages opens the first one.
    const int page = ChartPageIndex() >= 0 && ChartPageIndex() < cpPageCount ? ChartPageIndex() : 0;
    // Tells PageControl1Change that the spin box belongs to no page yet. Otherwise it would write
    // the width left from the last showing over the one just taken from the stored options.
    m_frameWidthPage = -1;
    SetActivePage(page);
    // Called directly because setCurrentIndex emits nothing when the page is the same as last
    // time. When the page does change this is a second run with the same result.
    PageControl1Change();
    m_pages2->setCurrentIndex(0);
    m_switch->setText(m_pages2->tabText(1));
    findChild<QPushButton*>(QStringLiteral("OK"))->setFocus();
    // the lower pages' tabs in the program's look while the option asks for it
    SetOwnerDrawTabs(this);
    UpdateContrastColors();
    // On another screen's resolution the design preview is drawn anew.
    if (QWindow* window = windowHandle(); window && !m_screenWatched) {
        // The flag keeps the connection single over repeated showings; without it the preview
        // would be redrawn once more for every earlier showing. The window handle is null until
        // the native window has been created, and then a later showing connects.
        m_screenWatched = true;
        connect(window, &QWindow::screenChanged, this, [this] { KastenwahlChange(); });
    }
}

// Switches the data list and the descriptions between fixed colours and those of the system
// palette. It runs at each showing and again when the application palette changes.
void TTafelDruckForm::UpdateContrastColors()
{
    const bool high = IsHighContrast();
    const QPalette system = QApplication::palette();
    QPalette list = m_dataList->palette();
    list.setColor(QPalette::Base, high ? system.color(QPalette::Button) : QColor(Qt::white));
    m_dataList->setPalette(list);
    // the fan pages' descriptions keep their navy
    for (int page = 0; page < m_pages->count(); ++page) {
        if (page == cpFanChart || page == cpFanChartPages)
            continue;
        QWidget* tab = m_pages->widget(page);
        if (auto* text = tab->findChild<QLabel*>(DescriptionLabelName(page))) {
            QPalette pal = text->palette();
            pal.setColor(QPalette::WindowText, high ? system.color(QPalette::WindowText) : QColor(0, 0, 0x80));
            text->setPalette(pal);
        }
    }
}

// Selects a preset, or the extra entry for user-defined settings when the index is not a preset.
// With 3 presets and index -1 a fourth row is added and row 3 selected; a later index 1 removes
// that row again and selects row 1. So the extra entry is there just while it is selected.
void TTafelDruckForm::FillVariant(QComboBox* combo, int index, const QStringList& presets)
{
    const QString userDefined = TranslateKey(QStringLiteral("UserDefined"));
    if (index < 0 || index >= presets.size()) {
        // The size tells whether the extra entry is already there, so repeated calls do not add a
        // second one.
        if (combo->count() == presets.size())
            combo->addItem(userDefined);
        combo->setCurrentIndex(combo->count() - 1);
    } else {
        if (combo->count() > presets.size())
            combo->removeItem(combo->count() - 1);
        combo->setCurrentIndex(index);
    }
}

// Fills every control from the stored options; it runs once, at the end of the constructor. Later
// showings go through FormShow, which refreshes less and so keeps what the user left in the other
// controls.
void TTafelDruckForm::LoadControls()
{
    Edit = ChartOptions();
    // Kept apart from Edit because ApplySettingsToControls needs the name again when it rebuilds
    // the list of designs after a change of language.
    m_rememberedDesign = Edit.FrameDesign;
    auto setIndex = [this](const char* name, int index) { FindNamed<QComboBox>(this, name)->setCurrentIndex(index); };
    auto setCheck = [this](const char* name, bool on) { FindNamed<QCheckBox>(this, name)->setChecked(on); };
    m_frameFont->setText(Edit.FrameFont);
    m_headerFont->setText(Edit.HeaderFont);
    setIndex("StartPosAT", Edit.AncestorStartPos);
    setIndex("StartPosST", Edit.DescendantStartPos);
    // The kinship box follows through its connection, so it has no line of its own here.
    setIndex("StartPosSU", Edit.HourglassStartPos);
    setIndex("StartPosGV", Edit.CommonAncestorStartPos);
    setIndex("StartPosVerwandt", Edit.RelationshipStartPos);
    setIndex("StartPosVS", Edit.MaleLineStartPos);
    setIndex("StartPosMS", Edit.FemaleLineStartPos);
    setIndex("StartPosAV", Edit.OldestAncestorStartPos);
    setIndex("VarianteVWT", Edit.KinshipVariant);
    setCheck("GVAlleGeschwistercb", Edit.CommonAncestorAllSiblings);
    setCheck("GVAlleElterncb", Edit.CommonAncestorAllParents);
    setCheck("VAlleElterncb", Edit.RelationshipAllParents);
    setCheck("VSAlleGeschwistercb", Edit.MaleLineAllSiblings);
    setCheck("VSAlleElterncb", Edit.MaleLineAllParents);
    setCheck("MSAlleGeschwistercb", Edit.FemaleLineAllSiblings);
    setCheck("MSAlleElterncb", Edit.FemaleLineAllParents);
    setCheck("AVAlleGeschwistercb", Edit.OldestAncestorAllSiblings);
    setCheck("AVAlleElterncb", Edit.OldestAncestorAllParents);
    FindNamed<QSpinBox>(this, "AnzGen")->setValue(Edit.AnzGenSeite);
    FindNamed<QSpinBox>(this, "MaxAnzGen")->setValue(Edit.MaxAnzGen);
    setCheck("NichtAlleGen", Edit.NichtAlleGen);
    // Called directly because toggled is emitted on a change alone. If the stored value is the
    // same as the fresh box, no signal comes and the spin box would keep the wrong state.
    NichtAlleGenClick();
    // MitBild is missing here on purpose of the data flow: its value comes from Options() and is
    // set in ApplySettingsToControls.
    for (const auto& [name, value] :
         {std::pair{"NurErsterVorname", Edit.NurErsterVorname}, std::pair{"TitelInklusive", Edit.TitelInklusive},
          std::pair{"GeburtsnameZuerst", Edit.GeburtsnameZuerst}, std::pair{"OrtstexteKuerzen", Edit.OrtstexteKuerzen},
          std::pair{"UnbekanntesDatum", Edit.UnbekanntesDatum}, std::pair{"AlternativKirchdatum", Edit.AlternativKirchdatum},
          std::pair{"NurJahreszahlen", Edit.NurJahreszahlen}})
        setCheck(name, value);
    ApplySettingsToControls(true);
}

// Brings those controls into line that can change outside this dialog or are taken back at a
// showing. With dataItems false the check marks of the data list stay as the user set them, which
// Optionen2Click relies on.
void TTafelDruckForm::ApplySettingsToControls(bool dataItems)
{
    if (dataItems)
        for (int i = 0; i < kDataItemCount; ++i)
            m_dataList->item(i)->setCheckState(Edit.DataItemChecked[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    // No selection means that the list was never filled or that changeEvent cleared it for a new
    // language. In other cases the design the user chose stays selected.
    if (m_design->currentIndex() < 0) {
        Designs.Build(UiLangID());
        m_design->clear();
        for (const TFrameDesignEntry& e : Designs.Entries)
            m_design->addItem(e.name);
        m_design->setCurrentIndex(Designs.IndexToSelect(m_rememberedDesign));
    }
    // Needed even when the index has not changed, since the frame font, its colour or the screen
    // may have, and because setting the index does not trigger it.
    KastenwahlChange();
    // an empty font edit takes the stored font again
    if (m_frameFont->text().isEmpty())
        m_frameFont->setText(Edit.FrameFont = ChartOptions().FrameFont);
    if (m_headerFont->text().isEmpty())
        m_headerFont->setText(Edit.HeaderFont = ChartOptions().HeaderFont);
    const QStringList at = AncestorVariantCaptions(), st = DescendantVariantCaptions();
    // The page of the ancestor chart and the hourglass share one option, and likewise the two
    // descendant boxes. Giving both boxes of a pair the same index keeps their lists equal, which
    // VariantChanged needs to copy an index from one to the other.
    FillVariant(FindNamed<QComboBox>(this, "ATStilCB"), Options().ATStil4, at);
    FillVariant(FindNamed<QComboBox>(this, "SUATStilCB"), Options().ATStil4, at);
    FillVariant(FindNamed<QComboBox>(this, "STStilCB"), Options().STStil2, st);
    FillVariant(FindNamed<QComboBox>(this, "SUSTStilCB"), Options().STStil2, st);
    auto setIndex = [this](const char* name, int index) { FindNamed<QComboBox>(this, name)->setCurrentIndex(index); };
    auto setCheck = [this](const char* name, bool on) { FindNamed<QCheckBox>(this, name)->setChecked(on); };
    setIndex("StartPosVWT", FindNamed<QComboBox>(this, "StartPosSU")->currentIndex());
    Edit.MitBild = Options().RahmenMitBilder;  // the program-wide picture switch
    setCheck("MitBild", Edit.MitBild);
    // fan chart: both pages show the same values
    for (const char* prefix : {"cbfc", "cbfcp"}) {
        const QString pre = QString::fromLatin1(prefix);
        // Set before the angle: if the angle changes to 360 degrees, cbfcDegreeChange sets
        // cbfcHalf to the full circle, and that must come last to hold.
        findChild<QComboBox*>(pre + QStringLiteral("Half"))->setCurrentIndex(Edit.Fan.Half ? 0 : 1);
        findChild<QComboBox*>(pre + QStringLiteral("Degree"))->setCurrentIndex(Edit.Fan.DegreeIndex());
        findChild<QComboBox*>(pre + QStringLiteral("Distance"))->setCurrentIndex(Edit.Fan.DistanceIndex());
        findChild<QCheckBox*>(pre + QStringLiteral("Rounded"))->setChecked(Edit.Fan.Rounded);
        findChild<QCheckBox*>(pre + QStringLiteral("NoEmpty"))->setChecked(Edit.Fan.NoEmpty);
    }
    FindNamed<QSpinBox>(this, "sefcGen")->setValue(Edit.Fan.Generations);
    FindNamed<QSpinBox>(this, "sefcpGen")->setValue(Edit.Fan.Generations);
    setCheck("cbfcPartner", Edit.Fan.Partner);
    setCheck("cbfcChildren", Edit.Fan.Children);
    setCheck("cbfcBrighter", Edit.Fan.Brighter);
    setCheck("cbfcColorCoding", Edit.Fan.ColourCoding);
    setCheck("cbfcThickerEdge", Edit.Fan.ThickerEdge);
    // Loading the design must not run cbfcStyleChange yet. It is called once below, when the
    // controls and the two font colours are all set.
    m_styleUpdate = true;
    setIndex("cbfcStyle", Edit.Fan.Style);
    m_styleUpdate = false;
    SetColorButtonGlyph(m_headerColour, Edit.HeaderColor);
    SetColorButtonGlyph(m_frameColour, Edit.FrameFontColor);
    // Makes the cbfcp controls equal to the cbfc ones, which cbfcDegreeChange may have altered.
    // After that, a copy in either direction changes nothing when the page is shown.
    SyncFanChartTabs(cpFanChartPages);
    cbfcStyleChange();  // a chosen style brings its colours
    UpdateFanColourGlyphs();
}

int TTafelDruckForm::ActivePage() const { return m_pages->currentIndex(); }

// An index outside the pages is ignored. A new page runs PageControl1Change through the signal of
// the tab widget; the current one does not.
void TTafelDruckForm::SetActivePage(int page)
{
    if (page >= 0 && page < cpPageCount)
        m_pages->setCurrentIndex(page);
}

// Brings header, tree, frame width and the visible groups into line with the current page. It is
// also called without a change of page, so it must stand being run repeatedly.
void TTafelDruckForm::PageControl1Change()
{
    const int page = ActivePage();
    // the width shown belongs to the page shown before
    if (m_frameWidthPage >= 0)
        Edit.SetFrameWidthForPage(m_frameWidthPage == cpFanChart, m_frameWidth->value());
    const QList<QTreeWidgetItem*> nodes = TreeNodes(m_tree);
    for (int i = 0; i < int(nodes.size()) && i < int(kNodePages.size()); ++i)
        if (kNodePages[size_t(i)] == page)
            m_tree->setCurrentItem(nodes[i]);
    const bool fan = page == cpFanChart || page == cpFanChartPages;
    // The two page-based kinds have no frame width to choose, so the group is hidden for them. The
    // spin box still keeps the general width.
    m_posterGroup->setVisible(page != cpAncestorPages && page != cpFanChartPages);
    m_widthLabel->setText(TranslateKey(page == cpFanChart ? QStringLiteral("CenterCircleDiameter")
                                                          : QStringLiteral("PersonsFrameWidth")));
    // One spin box serves two stored widths, the circle of cpFanChart and the frame width of the
    // other pages. Going from the ancestor chart with 40 mm to the fan chart first stores 40 as
    // the general width and then shows the fan's own value.
    m_frameWidth->setValue(Edit.FrameWidthForPage(page == cpFanChart));
    // Must follow the storing above, which needs the page shown before.
    m_frameWidthPage = page;
    SyncFanChartTabs(page);
    m_header->setText(m_pages->tabText(page));
    m_mitBild->setVisible(!fan);
    m_designGroup->setVisible(!fan);
    m_fanStyles->setVisible(fan);
}

// The pages in the order in which the tree lists them, without the groups: 0, 1, 2, 8, 6, 7, 9, 4,
// 5, 3, 11, 10.
QList<int> TTafelDruckForm::TreePageOrder() const
{
    QList<int> pages;
    const QList<QTreeWidgetItem*> nodes = TreeNodes(m_tree);
    for (int i = 0; i < int(nodes.size()) && i < int(kNodePages.size()); ++i)
        if (kNodePages[size_t(i)] >= 0 && kNodePages[size_t(i)] < m_pages->count())
            pages.append(kNodePages[size_t(i)]);
    return pages;
}

void TTafelDruckForm::UpdateFanColourGlyphs()
{
    SetColorButtonGlyph(FindNamed<QPushButton>(this, "sbfcMColor1"), Edit.Fan.MaleColour1);
    SetColorButtonGlyph(FindNamed<QPushButton>(this, "sbfcMColor2"), Edit.Fan.MaleColour2);
    SetColorButtonGlyph(FindNamed<QPushButton>(this, "sbfcFColor1"), Edit.Fan.FemaleColour1);
    SetColorButtonGlyph(FindNamed<QPushButton>(this, "sbfcFColor2"), Edit.Fan.FemaleColour2);
}

void TTafelDruckForm::SyncFanChartTabs(int page)
{
    // the page shown takes the other page's values
    const bool toFan = page == cpFanChart;
    const QString from = toFan ? QStringLiteral("cbfcp") : QStringLiteral("cbfc");
    const QString to = toFan ? QStringLiteral("cbfc") : QStringLiteral("cbfcp");
    // The angle comes last: copying 360 degrees into cbfcDegree runs cbfcDegreeChange, which sets
    // the full circle, and a half circle copied afterwards would undo that.
    for (const char* combo : {"Half", "Distance", "Degree"})
        findChild<QComboBox*>(to + QLatin1String(combo))
            ->setCurrentIndex(findChild<QComboBox*>(from + QLatin1String(combo))->currentIndex());
    for (const char* box : {"Rounded", "NoEmpty"})
        findChild<QCheckBox*>(to + QLatin1String(box))
            ->setChecked(findChild<QCheckBox*>(from + QLatin1String(box))->isChecked());
    // The generations use other name stems than the rest, sefcGen and sefcpGen, and so cannot take
    // part in the loops above.
    FindNamed<QSpinBox>(this, toFan ? "sefcGen" : "sefcpGen")
        ->setValue(FindNamed<QSpinBox>(this, toFan ? "sefcpGen" : "sefcGen")->value());
}

void TTafelDruckForm::cbfcDegreeChange()
{
    // 360 degrees leave no room below the centre
    auto* degree = FindNamed<QComboBox>(this, "cbfcDegree");
    // The last entry is 360 degrees. With any other angle the circle, the partner and the children
    // stay as they are.
    if (degree->currentIndex() != degree->count() - 1)
        return;
    // Row 1 is the full circle. The two boxes below are cleared with setChecked, which does not
    // call their click handlers.
    FindNamed<QComboBox>(this, "cbfcHalf")->setCurrentIndex(1);
    FindNamed<QCheckBox>(this, "cbfcPartner")->setChecked(false);
    FindNamed<QCheckBox>(this, "cbfcChildren")->setChecked(false);
}

// Keeps the partner and the angle compatible from the other side: here the user's click wins and
// the angle gives way.
void TTafelDruckForm::cbfcPartnerClick()
{
    auto* degree = FindNamed<QComboBox>(this, "cbfcDegree");
    if (FindNamed<QCheckBox>(this, "cbfcPartner")->isChecked()) {
        // Goes from 360 back to 260 degrees, row 6 to row 5 of seven. The handler of the angle
        // then finds no 360 and leaves the partner checked.
        if (degree->currentIndex() == degree->count() - 1)
            degree->setCurrentIndex(std::max(0, degree->count() - 2));
    } else {
        // Children are shown with a partner alone, so they go when the partner goes. Checking
        // works the other way round in cbfcChildrenClick.
        FindNamed<QCheckBox>(this, "cbfcChildren")->setChecked(false);
    }
}

void TTafelDruckForm::cbfcChildrenClick()
{
    if (!FindNamed<QCheckBox>(this, "cbfcChildren")->isChecked())
        return;
    // setChecked does not run cbfcPartnerClick, so the step back from 360 degrees has to be
    // repeated here.
    FindNamed<QCheckBox>(this, "cbfcPartner")->setChecked(true);
    auto* degree = FindNamed<QComboBox>(this, "cbfcDegree");
    if (degree->currentIndex() == degree->count() - 1)
        degree->setCurrentIndex(std::max(0, degree->count() - 2));
}

// Applies a design to Edit.Fan and to the colour buttons and boxes. Index -1 means a look of the
// user's own: the check boxes then stay as they are.
void TTafelDruckForm::cbfcStyleChange()
{
    const int style = FindNamed<QComboBox>(this, "cbfcStyle")->currentIndex();
    if (m_styleUpdate)
        return;
    // While the flag is set, a change of the design list or fcNoStyle called from here does
    // nothing, so one design is applied at a time.
    m_styleUpdate = true;
    ApplyFanStyle(Edit.Fan, style);
    UpdateFanColourGlyphs();
    if (style >= 0) {
        // Row 3, the modern design, is the one with colour coding and a thicker border; the other
        // three switch both off.
        FindNamed<QCheckBox>(this, "cbfcColorCoding")->setChecked(style == 3);
        FindNamed<QCheckBox>(this, "cbfcThickerEdge")->setChecked(style == 3);
        FindNamed<QCheckBox>(this, "cbfcBrighter")->setChecked(false);
    }
    m_styleUpdate = false;
}

// A box changed by hand no longer matches a design, so the list goes to -1. That runs
// cbfcStyleChange, which leaves the boxes alone for a negative index.
void TTafelDruckForm::fcNoStyle()
{
    if (!m_styleUpdate)
        FindNamed<QComboBox>(this, "cbfcStyle")->setCurrentIndex(-1);
}

void TTafelDruckForm::TabTreeViewClick(QTreeWidgetItem* item)
{
    // The position in this list is looked up in kNodePages. A group has -1 there, and a null item
    // is not found and gives -1 as well.
    const QList<QTreeWidgetItem*> nodes = TreeNodes(m_tree);
    const qsizetype n = nodes.indexOf(item);
    if (n >= 0 && n < qsizetype(kNodePages.size()) && kNodePages[size_t(n)] >= 0 && kNodePages[size_t(n)] != ActivePage())
        SetActivePage(kNodePages[size_t(n)]);
    else
        PageControl1Change();  // a group node keeps the page and its node
}

// Draws one design picture scaled to the preview, with a sample person inside the frame. It reads
// the border widths from Design, so KastenwahlChange must have loaded the design first.
void TTafelDruckForm::ShowDesignPreview(QLabel* box, QLabel* notFound, const QString& file, const QString& sample)
{
    notFound->hide();
    box->show();
    box->clear();
    // A design without a picture file leaves an empty box; the message is for a file that is named
    // but missing or unreadable.
    if (file.isEmpty())
        return;
    QImage picture;
    if (QFileInfo(file).isFile())
        picture = QImageReader(file).read();
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1) {
        box->hide();
        notFound->show();
        return;
    }
    QImage canvas(box->size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    // The smaller factor makes the whole picture fit and keeps its proportions. A picture of 400
    // by 200 in the box of 160 by 100 gives min(0.4, 0.5) = 0.4, so it is drawn 160 by 80 with 10
    // pixels free above and below. Small pictures are enlarged in the same way.
    const double s = std::min(double(canvas.width()) / picture.width(), double(canvas.height()) / picture.height());
    const int left = int((canvas.width() - picture.width() * s) / 2);
    const int top = int((canvas.height() - picture.height() * s) / 2);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect drawn(left, top, int(picture.width() * s), int(picture.height() * s));
    painter.drawImage(drawn, picture);
    // A frame says what it is for with a person in it, in the frame font:
    // the largest size up to 12 pixels at which the lines fit the text area.
    const QRect area = drawn.adjusted(int(Design.BorderLeft * s), int(Design.DesignBorderTop * s),
                                      -int(Design.BorderRight * s), -int(Design.DesignBorderBottom * s));
    if (!sample.isEmpty() && area.width() > 8 && area.height() > 8) {
        QFont font(Edit.FrameFont.isEmpty() ? box->font().family() : Edit.FrameFont);
        // If no size fits, the loop ends with 6 pixels set and the sample is drawn at that size.
        for (int px = 12; px >= 6; --px) {
            font.setPixelSize(px);
            const QRect need = QFontMetrics(font).boundingRect(area, Qt::AlignCenter, sample);
            if (need.width() <= area.width() && need.height() <= area.height())
                break;
        }
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(ColorFromValue(Edit.FrameFontColor));
        painter.drawText(area, Qt::AlignCenter, sample);
    }
    // The painter must let go of the image before it is turned into a pixmap.
    painter.end();
    box->setPixmap(QPixmap::fromImage(canvas));
}

// Reads the selected design into Design and redraws both previews. It is the common end of every
// change that affects them: the design, the frame font, its colour and the screen.
void TTafelDruckForm::KastenwahlChange()
{
    const int i = m_design->currentIndex();
    // Also covers an empty list. Design keeps its former contents in this case, since nothing is
    // read.
    if (i < 0 || i >= Designs.Entries.size()) {
        for (auto [box, label] : {std::pair{m_imageM, m_notFoundM}, std::pair{m_imageW, m_notFoundW}}) {
            box->hide();
            label->show();
        }
        m_prev->setEnabled(false);
        m_next->setEnabled(false);
        return;
    }
    m_prev->setEnabled(i > 0);
    m_next->setEnabled(i < m_design->count() - 1);
    // Must come before the previews, which place the sample by its borders. OKClick later hands
    // the same value on as the current frame design.
    Design = ReadFrameDesign(Designs.Entries[i].file, Designs.Entries[i].section);
    const auto sample = [](const char* key, const char* german) {
        const QString text = LookupTranslation(QString::fromLatin1(key), false);
        // A lookup that finds nothing may give an empty text or the key itself; in both cases the
        // German sample is used.
        return text.isEmpty() || text == QLatin1String(key) ? Text(german) : text;
    };
    ShowDesignPreview(m_imageM, m_notFoundM, Design.MalePicture, sample("FrameSampleMan", "Johann Meyer\n1850 - 1920"));
    ShowDesignPreview(m_imageW, m_notFoundW, Design.FemalePicture, sample("FrameSampleWoman", "Anna Meyer\n1855 - 1931"));
}

void TTafelDruckForm::PRLinksClick()
{
    if (m_design->currentIndex() > 0) {
        m_design->setCurrentIndex(m_design->currentIndex() - 1);
        // setCurrentIndex does not emit activated, so the preview has to be redrawn here.
        KastenwahlChange();
    }
}

void TTafelDruckForm::PRRechtsClick()
{
    // The first test stops a step when nothing is selected, where -1 + 1 would otherwise select
    // the first design.
    if (m_design->currentIndex() >= 0 && m_design->currentIndex() < m_design->count() - 1) {
        m_design->setCurrentIndex(m_design->currentIndex() + 1);
        KastenwahlChange();
    }
}

// Paints a black field and a smaller coloured one over it. QRect counts both corner points, so the
// fields are 37 by 11 and 35 by 9 pixels and a border of one pixel remains. The border keeps light
// colours visible on the button.
void TTafelDruckForm::SetColorButtonGlyph(QPushButton* button, int colour)
{
    QImage glyph(40, 14, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.fillRect(QRect(QPoint(1, 1), QPoint(37, 11)), Qt::black);
    painter.fillRect(QRect(QPoint(2, 2), QPoint(36, 10)), ColorFromValue(colour));
    painter.end();
    button->setIcon(QIcon(QPixmap::fromImage(glyph)));
    button->setIconSize(glyph.size());
}

// Writes the family to the field of Edit and to the edit together. A cancelled dialog or a missing
// hook leaves both unchanged.
void TTafelDruckForm::ChooseFontInto(QString& family, QLineEdit* edit)
{
    const auto& choose = OptionsDialogHooks().chooseFont;
    QFont font(family, 20);  // only the face is chosen
    if (choose && choose(font, this)) {
        family = font.family();
        edit->setText(family);
    }
}

void TTafelDruckForm::ChooseColourInto(int& colour, QPushButton* button)
{
    const auto& choose = OptionsDialogHooks().chooseColour;
    // An invalid colour stands for no choice, which is also what a missing hook gives, so one test
    // below covers both.
    const QColor c = choose ? choose(ColorFromValue(colour), this) : QColor();
    if (c.isValid()) {
        colour = ValueFromColor(c);
        SetColorButtonGlyph(button, colour);
    }
}

void TTafelDruckForm::SelectHFClick() { ChooseFontInto(Edit.HeaderFont, m_headerFont); }
void TTafelDruckForm::SelectFFClick()
{
    ChooseFontInto(Edit.FrameFont, m_frameFont);
    KastenwahlChange();  // the sample person in the chosen font
}
// A colour chosen is the charts' colour at once, also when the dialog is
// then cancelled; only OK writes it to the settings file.
void TTafelDruckForm::SelectHCClick()
{
    ChooseColourInto(Edit.HeaderColor, m_headerColour);
    ChartOptions().HeaderColor = Edit.HeaderColor;
}
// Like SelectHCClick, but the sample person is drawn in this colour, so the preview is redrawn
// too.
void TTafelDruckForm::SelectFCClick()
{
    ChooseColourInto(Edit.FrameFontColor, m_frameColour);
    ChartOptions().FrameFontColor = Edit.FrameFontColor;
    KastenwahlChange();
}

void TTafelDruckForm::NichtAlleGenClick()
{
    FindNamed<QSpinBox>(this, "MaxAnzGen")->setEnabled(FindNamed<QCheckBox>(this, "NichtAlleGen")->isChecked());
}

void TTafelDruckForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // m_dataList is tested because an event can arrive while the constructor is still at work. The
    // list is created after the chart pages, so once it exists UpdateContrastColors finds all it
    // needs.
    if (event->type() == QEvent::ApplicationPaletteChange && m_dataList) {
        UpdateContrastColors();
        return;
    }
    if (event->type() != QEvent::LanguageChange || !m_header)
        return;
    const int page = m_pages->currentIndex();
    m_header->setText(m_pages->tabText(page));
    m_widthLabel->setText(TranslateKey(page == cpFanChart ? QStringLiteral("CenterCircleDiameter")
                                                          : QStringLiteral("PersonsFrameWidth")));
    // The captions of the lower pages have changed but not the page itself, so the connection that
    // usually sets this text does not run.
    m_switch->setText(m_pages2->tabText(1 - m_pages2->currentIndex()));
    // the designs' names are in the old language: the next showing lists
    // them anew and selects the design of the start
    m_design->setCurrentIndex(-1);
}

void TTafelDruckForm::SwitchButtonClick()
{
    // Works for exactly two pages: 1 - 0 = 1 and 1 - 1 = 0. The text of the button follows through
    // currentChanged.
    m_pages2->setCurrentIndex(1 - m_pages2->currentIndex());
}

// Passes a choice on to the other box of the pair, since both stand for one option. The pair is
// told from the name: AT occurs in ATStilCB and SUATStilCB, but not in STStilCB and SUSTStilCB.
void TTafelDruckForm::VariantChanged(QComboBox* combo)
{
    const QString name = combo->objectName();
    const bool ancestor = name.contains(QLatin1String("AT"));
    auto* a = FindNamed<QComboBox>(this, ancestor ? "ATStilCB" : "STStilCB");
    auto* b = FindNamed<QComboBox>(this, ancestor ? "SUATStilCB" : "SUSTStilCB");
    QComboBox* twin = combo == a ? b : a;
    // The extra entry must still be in both boxes at this point, so the index is copied before it
    // is removed below.
    twin->setCurrentIndex(combo->currentIndex());
    const int presets = ancestor ? kAncestorVariantCount : kDescendantVariantCount;
    // Once a preset is chosen the entry for user-defined settings goes from both boxes. It stands
    // directly after the presets, so its index equals their number.
    if (combo->currentIndex() < presets)
        for (QComboBox* c : {a, b})
            if (c->count() > presets)
                c->removeItem(presets);
}

// Writes the chosen variants to Options() and moves the other kind's variant where the page shown
// demands it. The ancestor variant is applied first in a round, so a box changed further down
// takes effect by going round again.
void TTafelDruckForm::ApplyChartVariants()
{
    auto* at = FindNamed<QComboBox>(this, "ATStilCB");
    auto* st = FindNamed<QComboBox>(this, "STStilCB");
    TOptions& o = Options();
    // Normally two rounds are enough: the changed box passes the test that moved it, and the loop
    // breaks. The limit of three makes sure that it ends in any case.
    for (int round = 0; round < 3; ++round) {
        // The entry after the presets becomes -1, the value by which FillVariant recognises
        // user-defined settings.
        const int a = at->currentIndex() < kAncestorVariantCount ? at->currentIndex() : -1;
        ApplyAncestorVariant(a);
        o.ATStil4 = a;
        if (ActivePage() == cpAncestor) {
            // The options read here have just been set by the ancestor variant, so the test must
            // follow ApplyAncestorVariant. Rows from 5 on already fit and stay.
            if (o.ATAllePersonen && st->currentIndex() < 5) {
                st->setCurrentIndex(5);
                VariantChanged(st);
                continue;
            }
            if (!o.ATAllePersonen && o.ATMehrNachkommen && st->currentIndex() != 4) {
                st->setCurrentIndex(4);
                VariantChanged(st);
                continue;
            }
        }
        const int d = st->currentIndex() < kDescendantVariantCount ? st->currentIndex() : -1;
        ApplyDescendantVariant(d);
        o.STStil2 = d;
        if (ActivePage() == cpDescendant) {
            // The same adjustment in the other direction, with the descendant chart shown. The
            // changed ancestor variant is applied at the start of the next round.
            if (o.STAllePersonen && at->currentIndex() < 8) {
                at->setCurrentIndex(8);
                VariantChanged(at);
                continue;
            }
            if (!o.STAllePersonen && o.STMehrNachkommen && at->currentIndex() != 7) {
                at->setCurrentIndex(7);
                VariantChanged(at);
                continue;
            }
        }
        break;
    }
}

// Reads the controls back into Edit and stores nothing yet; OKClick does that. The colours, the
// two fonts and the fan's four colours are not read, as their buttons have already written them to
// Edit.
void TTafelDruckForm::ControlsToOptions()
{
    for (int i = 0; i < kDataItemCount; ++i)
        Edit.DataItemChecked[size_t(i)] = m_dataList->item(i)->checkState() == Qt::Checked;
    auto index = [this](const char* name) { return FindNamed<QComboBox>(this, name)->currentIndex(); };
    auto checked = [this](const char* name) { return FindNamed<QCheckBox>(this, name)->isChecked(); };
    // The design is kept by its name and not by its row, and IndexToSelect finds the row again
    // from the name.
    Edit.FrameDesign = m_design->currentText();
    Edit.NurErsterVorname = checked("NurErsterVorname");
    Edit.TitelInklusive = checked("TitelInklusive");
    Edit.GeburtsnameZuerst = checked("GeburtsnameZuerst");
    Edit.OrtstexteKuerzen = checked("OrtstexteKuerzen");
    Edit.UnbekanntesDatum = checked("UnbekanntesDatum");
    Edit.AlternativKirchdatum = checked("AlternativKirchdatum");
    Edit.NurJahreszahlen = checked("NurJahreszahlen");
    Edit.MitBild = checked("MitBild");
    Edit.AnzGenSeite = FindNamed<QSpinBox>(this, "AnzGen")->value();
    Edit.MaxAnzGen = FindNamed<QSpinBox>(this, "MaxAnzGen")->value();
    Edit.NichtAlleGen = checked("NichtAlleGen");
    Edit.AncestorStartPos = index("StartPosAT");
    Edit.DescendantStartPos = index("StartPosST");
    // the kinship page shows the hourglass's start position
    Edit.HourglassStartPos = ActivePage() == cpKinship ? index("StartPosVWT") : index("StartPosSU");
    Edit.CommonAncestorStartPos = index("StartPosGV");
    Edit.RelationshipStartPos = index("StartPosVerwandt");
    Edit.MaleLineStartPos = index("StartPosVS");
    Edit.FemaleLineStartPos = index("StartPosMS");
    Edit.OldestAncestorStartPos = index("StartPosAV");
    Edit.KinshipVariant = index("VarianteVWT");
    Edit.CommonAncestorAllSiblings = checked("GVAlleGeschwistercb");
    Edit.CommonAncestorAllParents = checked("GVAlleElterncb");
    Edit.RelationshipAllParents = checked("VAlleElterncb");
    Edit.MaleLineAllSiblings = checked("VSAlleGeschwistercb");
    Edit.MaleLineAllParents = checked("VSAlleElterncb");
    Edit.FemaleLineAllSiblings = checked("MSAlleGeschwistercb");
    Edit.FemaleLineAllParents = checked("MSAlleElterncb");
    Edit.OldestAncestorAllSiblings = checked("AVAlleGeschwistercb");
    Edit.OldestAncestorAllParents = checked("AVAlleElterncb");
    // the fan chart reads the page shown, the other page follows it
    const QString pre = ActivePage() == cpFanChartPages ? QStringLiteral("cbfcp") : QStringLiteral("cbfc");
    Edit.Fan.Half = findChild<QComboBox*>(pre + QStringLiteral("Half"))->currentIndex() == 0;
    Edit.Fan.SetDistanceIndex(findChild<QComboBox*>(pre + QStringLiteral("Distance"))->currentIndex());
    Edit.Fan.Rounded = findChild<QCheckBox*>(pre + QStringLiteral("Rounded"))->isChecked();
    Edit.Fan.NoEmpty = findChild<QCheckBox*>(pre + QStringLiteral("NoEmpty"))->isChecked();
    Edit.Fan.Generations =
        FindNamed<QSpinBox>(this, ActivePage() == cpFanChartPages ? "sefcpGen" : "sefcGen")->value();
    Edit.Fan.Partner = checked("cbfcPartner");
    Edit.Fan.Children = checked("cbfcChildren");
    Edit.Fan.Brighter = checked("cbfcBrighter");
    Edit.Fan.ColourCoding = checked("cbfcColorCoding");
    Edit.Fan.ThickerEdge = checked("cbfcThickerEdge");
    Edit.Fan.Style = index("cbfcStyle");
    Edit.Fan.SetDegreeIndex(findChild<QComboBox*>(pre + QStringLiteral("Degree"))->currentIndex());
    // The spin box holds the width of the page shown. The other width was put into Edit by
    // PageControl1Change when its page was left.
    Edit.SetFrameWidthForPage(ActivePage() == cpFanChart, m_frameWidth->value());
    Edit.ChartPageTag = ChartPageTag(ActivePage());
}

// Checks, stores and tells accept whether the dialog may close. The question about narrow frames
// comes before anything is stored; the one about missing data items comes after it.
bool TTafelDruckForm::OKClick()
{
    if (ActivePage() == cpAncestorPages) {
        // Without a printer there is no page width to measure, and the check is left out.
        if (QPrinter* printer = GetPrinter()) {
            // the frames of a page's last generation side by side
            const int generations = FindNamed<QSpinBox>(this, "AnzGen")->value();
            const double n = std::pow(2.0, generations - 1);
            int pageWidth = printer->pageLayout().paintRectPixels(printer->resolution()).width();
            if (pageWidth <= 0)
                pageWidth = 1200;
            // The last generation has n frames with gaps of half a frame between them, so the page
            // width is w * (3n - 1) / 2, solved here for w. With 5 generations n is 16: 1200
            // pixels give 1200 / 47 * 2 = 51 pixels, at 96 dpi about 13.5 mm, and the question
            // comes. With 4 generations it is 27.6 mm and it does not.
            const double w = pageWidth / (3 * n - 1) * 2;
            const double dpi = printer->logicalDpiX() > 0 ? printer->logicalDpiX() : 96;
            const double mm = w / dpi * 25.4;
            if (mm < 15 &&
                ShowMessageBox(TranslateKeyInt2(QStringLiteral("PersonFramesTooSmall"), generations, qint64(mm)),
                               MB_YESNO | MB_ICONERROR, QStringLiteral("PersonFramesTooSmall")) == IDNO)
                return false;
        }
    }
    // Needs the page still shown, since that decides which variant gives way. It changes Options()
    // and not Edit, so the assignment below does not carry these values.
    ApplyChartVariants();
    ControlsToOptions();
    ChartOptions() = Edit;
    ChartOptions().Save();  // an unwritable file has been reported; the options hold the values
    CurrentFrameDesign() = Design;
    // Keeps the page for the next showing in this run; the tag in Edit keeps it in the settings.
    ChartPageIndex() = ActivePage();
    // The options are already stored here. A No leaves the dialog open for another choice, and the
    // next OK stores them again.
    if (Edit.DataItemCodes().isEmpty() &&
        ShowMessageBox(TranslateKey(QStringLiteral("NoDataSelected")), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                       QStringLiteral("NoDataSelected")) == IDNO)
        return false;
    return true;
}

// Closes the dialog only when OKClick agrees. After a No to one of its questions the dialog stays
// open with its controls as they are.
void TTafelDruckForm::accept()
{
    if (OKClick())
        QDialog::accept();
}

void TTafelDruckForm::Optionen2Click()
{
    // The options dialog works on Options(), so the variants chosen here are written there first
    // and it opens with them.
    ApplyChartVariants();
    // After an OK the variants and the picture switch may have changed and are taken over. The
    // false keeps the check marks of the data items, which Edit does not yet hold.
    if (OptionenForm().ShowAt(opDruckenTafeln) == QDialog::Accepted)
        ApplySettingsToControls(false);
}

TTafelDruckForm& TafelDruckForm() { return MainWindowDialog<TTafelDruckForm>(); }

}  // namespace wzk
