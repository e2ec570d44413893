/*
 * Runs the modal dialog that edits the options for HTML output. exec calls FormShow, which copies
 * the six colours of the global options into WorkingColours and fills the other controls; a colour
 * choice changes only that copy, and OKClick writes the values back, saves them and accepts. One
 * numbering, 0 for the background and 1 to 5 for the text colours, links ColourOption,
 * ColourButtons and WorkingColours, while the sample labels are shifted by one. The title is
 * neither loaded nor stored here: the caller sets it before exec and reads it after acceptance.
 */
#include "ui/lists/HTMLOptionenForm.h"

#include "base/Numbers.h"
#include "services/Language.h"
#include "platform/SettingsFile.h"
#include "services/UiService.h"
#include "settings/Optionen.h"
#include "ui/main/EigenschaftenForm.h"
#include "ui/options/OptionenForm.h"
#include "ui/lists/DialogButtons.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/MsgBoxForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// A Windows colour keeps red in the lowest byte, then green, then blue, so 0x0000FF is pure red
// and 0xFF0000 pure blue.
QColor ColourOf(int windowsColour)
{
    return QColor(windowsColour & 0xFF, (windowsColour >> 8) & 0xFF, (windowsColour >> 16) & 0xFF);
}

// Inverse of ColourOf; the alpha part is dropped. Red 1, green 2, blue 3 gives 1 + 512 + 196608 =
// 197121.
int WindowsColourOf(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// Returns the address of the option itself, so FormShow can read and OKClick can write through the
// same table. The index must be 0 to 5.
int* ColourOption(int index)
{
    TOptions& o = Options();
    int* const colours[] = {&o.HTMLColor, &o.HTMLColor1, &o.HTMLColor2, &o.HTMLColor3, &o.HTMLColor4, &o.HTMLColor5};
    return colours[index];
}

}  // namespace

THTMLOptionenForm::THTMLOptionenForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HTMLOptionenForm"));
    setWindowTitle(QStringLiteral("HTML Optionen"));
    auto* heading = new QGroupBox(QStringLiteral("Überschrift"), this);
    heading->setObjectName(QStringLiteral("UeberschriftGroup"));
    Title = new QLineEdit(heading);
    Title->setObjectName(QStringLiteral("HTMLTitel"));
    (new QVBoxLayout(heading))->addWidget(Title);

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* custom = new QWidget(pages);
    custom->setObjectName(QStringLiteral("Benutzerdefiniert"));
    pages->addTab(custom, QStringLiteral("Benutzerdefiniert"));
    // The page of templates has no function: its tab stays hidden.
    auto* templates = new QWidget(pages);
    templates->setObjectName(QStringLiteral("Vorlagen"));
    pages->setTabVisible(pages->addTab(templates, QStringLiteral("Vorlagen")), false);
    auto* colours = new QGroupBox(QStringLiteral("Seitenfarben"), custom);
    colours->setObjectName(QStringLiteral("SeitenfarbenGroup"));
    // The rows stand in display order, while index names the colour slot: the background is shown
    // fifth but is slot 0.
    const struct {
        const char* name;
        const char* text;
        int index;
    } buttons[] = {{"HTMLCol1", "Normal&text", 1},
                   {"HTMLCol2", "&Verknüpfungstext", 2},
                   {"HTMLCol3", "Text &aktiver Verknüpfungen", 3},
                   {"HTMLCol4", "Text &benutzter Verknüpfungen", 4},
                   {"HTMLCol", "&Hintergrund (wenn kein Bild back.jpg gefunden wird)", 0},
                   {"HTMLCol5", "&Mauszeiger über Verknüpfung", 5}};
    auto* colourLayout = new QVBoxLayout(colours);
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), colours);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 3px;"));
        // Stored by colour slot, not by loop position, so that DrawSwatches can pair button i with
        // colour i.
        ColourButtons[size_t(b.index)] = button;
        // Captured by value, because the table that b refers to is gone once the constructor
        // returns.
        const int index = b.index;
        connect(button, &QPushButton::clicked, this, [this, index] { ColourClick(index); });
        colourLayout->addWidget(button);
    }
    auto* fontLabel = new QLabel(QStringLiteral("Schriftart:"), colours);
    fontLabel->setObjectName(QStringLiteral("SchriftartLabel"));
    Font = new QComboBox(colours);
    Font->setObjectName(QStringLiteral("_HTMLFontCB"));
    Font->addItems({QStringLiteral("Roman"), QStringLiteral("Sans Serif"), QStringLiteral("Courier")});
    // Connected only after addItems: filling an empty box moves its index from -1 to 0, and
    // FontChange would then run over sample labels that do not exist yet.
    connect(Font, &QComboBox::currentIndexChanged, this, &THTMLOptionenForm::FontChange);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fontLabel);
    fontRow->addWidget(Font, 1);
    colourLayout->addLayout(fontRow);
    m_samplePanel = new QWidget(custom);
    m_samplePanel->setObjectName(QStringLiteral("SamplePanel"));
    // Without this the panel would not paint the background colour that DrawSwatches puts into its
    // palette.
    m_samplePanel->setAutoFillBackground(true);
    auto* sampleLayout = new QVBoxLayout(m_samplePanel);
    // In the order of colours 1 to 5, as DrawSwatches gives sample i the colour i + 1.
    const char* const samples[] = {"Normaltext", "Verknüpfungstext", "Ausgewählte Verknüpfung", "Benutzte Verknüpfung",
                                   "Maus über Verknüpfung"};
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QString::fromUtf8(samples[i]), m_samplePanel);
        label->setObjectName(QStringLiteral("SampleText%1").arg(i + 1));
        QFont f = label->font();
        // The first sample is plain text, the other four stand for links.
        f.setUnderline(i > 0);
        label->setFont(f);
        m_samples[size_t(i)] = label;
        sampleLayout->addWidget(label);
    }
    auto* customLayout = new QHBoxLayout(custom);
    customLayout->addWidget(colours, 2);
    customLayout->addWidget(m_samplePanel, 1);

    auto* options = new QGroupBox(QStringLiteral("Optionen"), this);
    options->setObjectName(QStringLiteral("OptionenGroup"));
    Privacy = new QCheckBox(QStringLiteral("Datenschutz"), options);
    Privacy->setObjectName(QStringLiteral("Datenschutz"));
    PrivacyOptions = new QToolButton(options);
    PrivacyOptions->setObjectName(QStringLiteral("DatenschutzOptionen"));
    PrivacyOptions->setText(QStringLiteral("..."));
    PrivacyOptions->setToolTip(QStringLiteral("Datenschutzoptionen"));
    connect(PrivacyOptions, &QToolButton::clicked, this, [] { ShowOptionsDialog(opDatenschutz); });
    AuthorsAddress = new QCheckBox(QStringLiteral("Adresse des Erstellers"), options);
    AuthorsAddress->setObjectName(QStringLiteral("WithAuthorsAdress"));
    auto* creator = new QToolButton(options);
    creator->setObjectName(QStringLiteral("ErstellerButton"));
    creator->setText(QStringLiteral("..."));
    creator->setToolTip(QStringLiteral("Ersteller"));
    connect(creator, &QToolButton::clicked, this, [] { EigenschaftenForm().ExecAtPage(0); });
    Notes = new QCheckBox(QStringLiteral("Notizen"), options);
    Notes->setObjectName(QStringLiteral("cbHTMLNotes"));
    Sources = new QCheckBox(QStringLiteral("Quellen"), options);
    Sources->setObjectName(QStringLiteral("cbHTMLSources"));
    Pictures = new QGroupBox(QStringLiteral("Bilder auf Personenseiten"), options);
    Pictures->setObjectName(QStringLiteral("Bildausgabe"));
    // The tick of the group is the option HTMLPics; while it is off, Qt disables the two boxes
    // inside.
    Pictures->setCheckable(true);
    OnlyFirstPicture = new QCheckBox(QStringLiteral("nur jeweils erstes Bild"), Pictures);
    OnlyFirstPicture->setObjectName(QStringLiteral("nurerstesBild"));
    RightClickProtection = new QCheckBox(QStringLiteral("Schutz vor Rechtsklick"), Pictures);
    RightClickProtection->setObjectName(QStringLiteral("cbRightClickProtection"));
    auto* picLayout = new QVBoxLayout(Pictures);
    picLayout->addWidget(OnlyFirstPicture);
    picLayout->addWidget(RightClickProtection);
    auto* optionGrid = new QGridLayout(options);
    optionGrid->addWidget(Privacy, 0, 0);
    optionGrid->addWidget(PrivacyOptions, 0, 1);
    optionGrid->addWidget(AuthorsAddress, 1, 0);
    optionGrid->addWidget(creator, 1, 1);
    optionGrid->addWidget(Notes, 2, 0);
    optionGrid->addWidget(Sources, 3, 0);
    optionGrid->addWidget(Pictures, 0, 2, 4, 1);

    QHBoxLayout* buttonRow = NewOkCancelRow(this, [this] { OKClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(pages);
    layout->addWidget(options);
    layout->addLayout(buttonRow);
    // Starts in the state for lists; a caller sets the visibility it needs before exec. Notes and
    // Sources are not switched and show in both uses.
    SetWebControlsVisible(false, false);
    // Kept in a public function object, so another chooser can be put in its place. It must change
    // colour only when it returns true.
    ChooseColour = [this](int& colour) {
        QColorDialog dialog(ColourOf(colour), this);
        dialog.setObjectName(QStringLiteral("ColorDialog1"));
        if (dialog.exec() != QDialog::Accepted)
            return false;
        colour = WindowsColourOf(dialog.selectedColor());
        return true;
    };
    ApplyFormFont(this);
    ApplyFormTexts(this);
    setProperty("HelpContext", 607);
}

void THTMLOptionenForm::SetWebControlsVisible(bool pictures, bool privacy)
{
    Pictures->setVisible(pictures);
    Privacy->setVisible(privacy);
    AuthorsAddress->setVisible(privacy);
    PrivacyOptions->setVisible(privacy);
}

// Redraws the button icons, the sample texts and the sample background from WorkingColours, so it
// has to run after each change of that array.
void THTMLOptionenForm::DrawSwatches()
{
    for (size_t i = 0; i < WorkingColours.size(); ++i) {
        QPixmap glyph(40, 14);
        glyph.fill(Qt::transparent);
        QPainter p(&glyph);
        // The black area is one pixel larger on each side than the coloured one drawn over it,
        // which leaves a thin frame that keeps even a white swatch visible.
        p.fillRect(1, 1, 38, 12, Qt::black);
        p.fillRect(2, 2, 36, 10, ColourOf(WorkingColours[i]));
        // Painting ends before the icon takes over the pixmap.
        p.end();
        ColourButtons[i]->setIcon(QIcon(glyph));
        ColourButtons[i]->setIconSize(glyph.size());
    }
    for (size_t i = 0; i < m_samples.size(); ++i) {
        QPalette pal = m_samples[i]->palette();
        // Colour 0 is the background, so sample 0 takes colour 1 and sample 4 takes colour 5.
        pal.setColor(QPalette::WindowText, ColourOf(WorkingColours[i + 1]));
        m_samples[i]->setPalette(pal);
    }
    QPalette pal = m_samplePanel->palette();
    pal.setColor(QPalette::Window, ColourOf(WorkingColours[0]));
    m_samplePanel->setPalette(pal);
}

// Changes the samples only; the chosen index reaches the options in OKClick. An empty selection
// (-1) counts as 0.
void THTMLOptionenForm::FontChange()
{
    static const char* const faces[] = {"Times New Roman", "Sans Serif", "Courier New"};
    const int i = qBound(0, Font->currentIndex(), 2);
    for (QLabel* label : m_samples) {
        QFont f = label->font();
        f.setFamily(QString::fromLatin1(faces[i]));
        // The hint lets Qt pick a font of similar style where the named family is not installed.
        f.setStyleHint(i == 0 ? QFont::Serif : i == 1 ? QFont::SansSerif : QFont::Monospace);
        label->setFont(f);
    }
}

void THTMLOptionenForm::FormShow()
{
    const TOptions& o = Options();
    for (int i = 0; i < 6; ++i)
        WorkingColours[size_t(i)] = *ColourOption(i);
    DrawSwatches();
    Pictures->setChecked(o.HTMLPics);
    OnlyFirstPicture->setChecked(o.HTMLOnlyFirstPic);
    RightClickProtection->setChecked(o.HTMLRightClickProtection);
    Privacy->setChecked(o.HTMLDatenschutz);
    AuthorsAddress->setChecked(o.HTMLWithAuthorsAdress);
    Notes->setChecked(o.HTMLNotes);
    Sources->setChecked(o.HTMLSources);
    // A stored value outside 0 to 2 is brought to the nearest valid entry.
    Font->setCurrentIndex(qBound(0, o.HTMLFont, 2));
    // Called directly, because the box sends no signal when its index stays the same, as on a
    // first showing with font 0.
    FontChange();
    // The visible controls differ between uses, so the size is settled before the window is
    // centred by it.
    adjustSize();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
}

// Loads the options anew on each run, which discards colours and ticks left over from a cancelled
// one.
int THTMLOptionenForm::exec()
{
    FormShow();
    return QDialog::exec();
}

void THTMLOptionenForm::ColourClick(int index)
{
    // A local copy goes to the chooser, so WorkingColours stays as it was on Cancel.
    int colour = WorkingColours[size_t(index)];
    if (ChooseColour && ChooseColour(colour)) {
        WorkingColours[size_t(index)] = colour;
        DrawSwatches();
    }
}

void THTMLOptionenForm::OKClick()
{
    TOptions& o = Options();
    // Asks only when the privacy box is on view, is not ticked and the question has not been
    // switched off. For lists the box is hidden, so no question comes.
    if (Privacy->isVisible() && !Privacy->isChecked() && o.HTMLPrivacyPolicyMessage) {
        TMsgBoxForm& box = MsgBoxForm();
        box.SetupQuestion(true, TranslateKey(QStringLiteral("HTMLPrivacyPolicyMessage")));
        const int answer = box.exec();
        const bool keepAsking = box.GetShowAlways();
        // Stored and written at once, so the wish not to be asked again holds even when the answer
        // is not Yes.
        o.HTMLPrivacyPolicyMessage = keepAsking;
        WriteIniInteger(QStringLiteral("Allgemein"), QStringLiteral("HTMLPrivacyPolicyMessage"), keepAsking ? 1 : 0);
        // Leaves the dialog open with the other options untouched, so the user can still tick the
        // box.
        if (answer != IDYES)
            return;
    }
    // Hidden controls still hold what FormShow loaded, so a run for lists writes the web options
    // back unchanged.
    o.HTMLPics = Pictures->isChecked();
    o.HTMLOnlyFirstPic = OnlyFirstPicture->isChecked();
    o.HTMLRightClickProtection = RightClickProtection->isChecked();
    o.HTMLDatenschutz = Privacy->isChecked();
    o.HTMLWithAuthorsAdress = AuthorsAddress->isChecked();
    o.HTMLNotes = Notes->isChecked();
    o.HTMLSources = Sources->isChecked();
    o.HTMLFont = Font->currentIndex();
    for (int i = 0; i < 6; ++i)
        *ColourOption(i) = WorkingColours[size_t(i)];
    // Comes after the assignments above, so that the new values are the ones saved.
    SaveHtmlSettings();
    accept();
}

THTMLOptionenForm& HTMLOptionenForm()
{
    return MainWindowDialog<THTMLOptionenForm>();
}

}  // namespace wzk
