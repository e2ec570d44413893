/*
 * Offers the ways to begin work: a recent file, a new family, a family or GEDCOM file, a sample, a
 * search, and the help and web pages. Showing the window runs FormShow, which refills both
 * drop-down lists, hides the rows that have nothing to offer and then sizes and centres the
 * window. The clicks go to callbacks in Actions; the file-opening ones fall back to the open
 * dispatcher when their callback is not set. The tick for showing the window at program start is
 * read on showing and stored on closing.
 */
#include "ui/main/WillkommenForm.h"

#include "base/Product.h"
#include "fileio/FileTypes.h"
#include "fileio/OpenDispatcher.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "ui/widgets/FormSupport.h"
#include "settings/OptionFolders.h"
#include "settings/Optionen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wzk {

namespace {

constexpr int kIconSize = 24;
// FitDropDown also counts on this number: a list with more items gets a scroll bar, which needs
// extra width.
constexpr int kVisibleItems = 10;

// The picture beside the panel: a tree with its roots in a basket.
QPixmap WelcomePicture()
{
    QPixmap pixmap(120, 200);
    // A new QPixmap has undefined contents, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 84, 50));
    p.drawRect(54, 70, 12, 80);
    p.setBrush(QColor(70, 140, 70));
    p.drawEllipse(QPointF(60, 58), 48, 44);
    p.setBrush(QColor(95, 165, 85));
    p.drawEllipse(QPointF(42, 48), 22, 20);
    p.drawEllipse(QPointF(78, 44), 20, 18);
    p.setPen(QPen(QColor(120, 84, 50), 3, Qt::SolidLine, Qt::RoundCap));
    for (int dx : {-24, -12, 12, 24})
        p.drawLine(QPointF(60, 148), QPointF(60 + dx, 166));
    QPainterPath basket;
    basket.moveTo(16, 160);
    basket.lineTo(104, 160);
    basket.lineTo(92, 194);
    basket.lineTo(28, 194);
    basket.closeSubpath();
    p.setPen(QPen(QColor(150, 105, 55), 2));
    p.setBrush(QColor(205, 160, 95));
    p.drawPath(basket);
    // The slats shorten with the sloping sides and stay about 4 pixels inside them: at y = 168 one
    // runs from 22.8 to 97.2, at y = 184 from 28.4 to 91.6.
    for (int y = 168; y < 194; y += 8)
        p.drawLine(QPointF(20 + (y - 160) * 0.35, y), QPointF(100 - (y - 160) * 0.35, y));
    return pixmap;
}

// The primary language of Allgemein/LangID; without an id, the language's name.
bool IsGermanInterface()
{
    // The low ten bits hold the primary language, so 0x407, 0x807 and 0xC07 all count as German.
    // The name is asked only when the id is 0.
    if (UiLangID() != 0)
        return (UiLangID() & 0x3FF) == 0x07;
    const QString name = UiLangName();
    return name.compare(QStringLiteral("German"), Qt::CaseInsensitive) == 0
        || name.compare(QStringLiteral("Deutsch"), Qt::CaseInsensitive) == 0;
}

// The "x" merely completes a file path and is cut off again by absolutePath; no such file has to
// exist.
QString FolderOfShippedFiles() { return QFileInfo(GetAppFilePath(QStringLiteral("x"))).absolutePath(); }

}  // namespace

TWillkommenForm::TWillkommenForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WillkommenForm"));
    setWindowTitle(QStringLiteral("Willkommen"));
    setModal(false);

    // The panel has to exist before the first MakeButton call, which takes it as the parent of the
    // button.
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("_MainPanel"));
    m_panel->setFrameShape(QFrame::Box);
    m_panel->setLineWidth(1);
    m_panel->setAutoFillBackground(true);

    m_last = MakeButton("AhnendateiLast", QStringLiteral("letzte Datei öffnen"), QStyle::SP_FileDialogBack);
    m_lastList = new QComboBox(m_panel);
    m_lastList->setObjectName(QStringLiteral("AhnendateiLastList"));
    m_lastList->setMaxVisibleItems(kVisibleItems);
    m_new = MakeButton("AhnendateiNew", QStringLiteral("eine neue Familie anlegen"), QStyle::SP_FileIcon);
    m_wzk = MakeButton("AhnendateiWzk", QStringLiteral("Ahnendatei öffnen"), QStyle::SP_DialogOpenButton);
    m_ged = MakeButton("AhnendateiGed", QStringLiteral("GEDCOM-Datei öffnen (z.B. aus anderem Programm)"),
                       QStyle::SP_FileDialogDetailedView);
    m_samples = MakeButton("AhnenSamples", QStringLiteral("Beispiel-Datei öffnen"), QStyle::SP_DirHomeIcon);
    m_samplesList = new QComboBox(m_panel);
    m_samplesList->setObjectName(QStringLiteral("AhnenSamplesList"));
    m_samplesList->setMaxVisibleItems(kVisibleItems);
    m_search = MakeButton("AhnendateiSearch", QStringLiteral("Ahnendateien auf dem Rechner suchen"),
                          QStyle::SP_FileDialogContentsView);
    m_bevel2 = new QFrame(m_panel);
    m_bevel2->setObjectName(QStringLiteral("Bevel2"));
    m_bevel2->setFrameShape(QFrame::HLine);
    m_bevel2->setFrameShadow(QFrame::Sunken);
    m_tips = MakeButton("HilfeTippsZurEingabe", QStringLiteral("Tipps für den Beginn der Eingabe"),
                        QStyle::SP_MessageBoxInformation);
    m_help = MakeButton("Hilfe", QStringLiteral("Programmhilfe aufrufen"), QStyle::SP_DialogHelpButton);
    m_bevel1 = new QFrame(m_panel);
    m_bevel1->setObjectName(QStringLiteral("Bevel1"));
    m_bevel1->setFrameShape(QFrame::HLine);
    m_bevel1->setFrameShadow(QFrame::Sunken);
    m_homePage = MakeButton("WurzelkorbWebseite", QStringLiteral("Wurzelkorb-Webseite aufrufen"), QStyle::SP_ComputerIcon);
    m_supportPage = MakeButton("WurzelkorbportalWebseite", QStringLiteral("Wurzelkorb-Support-Webseite aufrufen"),
                               QStyle::SP_DriveNetIcon);

    connect(m_last, &QToolButton::clicked, this, &TWillkommenForm::AhnendateiLastClick);
    connect(m_new, &QToolButton::clicked, this, &TWillkommenForm::AhnendateiNewClick);
    connect(m_wzk, &QToolButton::clicked, this, &TWillkommenForm::AhnendateiWzkClick);
    connect(m_ged, &QToolButton::clicked, this, &TWillkommenForm::AhnendateiGedClick);
    connect(m_samples, &QToolButton::clicked, this, &TWillkommenForm::AhnenSamplesClick);
    connect(m_search, &QToolButton::clicked, this, &TWillkommenForm::AhnendateiSearchClick);
    connect(m_tips, &QToolButton::clicked, this, &TWillkommenForm::HilfeTippsZurEingabeClick);
    connect(m_help, &QToolButton::clicked, this, &TWillkommenForm::HilfeClick);
    connect(m_homePage, &QToolButton::clicked, this, &TWillkommenForm::WurzelkorbWebseiteClick);
    connect(m_supportPage, &QToolButton::clicked, this, &TWillkommenForm::WurzelkorbportalWebseiteClick);

    auto* rows = new QGridLayout(m_panel);
    rows->setContentsMargins(14, 12, 14, 12);
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(2);
    rows->setColumnStretch(0, 1);
    int row = 0;
    // A button without a list spans both columns; one with a list leaves column 1 to it. Column 0
    // takes the spare width.
    auto addRow = [&](QWidget* button, QWidget* list = nullptr) {
        rows->addWidget(button, row, 0, 1, list ? 1 : 2);
        if (list)
            rows->addWidget(list, row, 1, Qt::AlignVCenter);
        ++row;
    };
    addRow(m_last, m_lastList);
    addRow(m_new);
    addRow(m_wzk);
    addRow(m_ged);
    addRow(m_samples, m_samplesList);
    addRow(m_search);
    addRow(m_bevel2);
    addRow(m_tips);
    addRow(m_help);
    addRow(m_bevel1);
    addRow(m_homePage);
    addRow(m_supportPage);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("_Image"));
    m_image->setPixmap(WelcomePicture());
    m_image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_showOnStart = new QCheckBox(QStringLiteral("immer beim Programmstart anzeigen"), this);
    m_showOnStart->setObjectName(QStringLiteral("ShowOnProgramStart"));
    m_close = new QPushButton(QStringLiteral("&Schließen"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &TWillkommenForm::close);

    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(m_image);
    top->addWidget(m_panel, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_showOnStart);
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(10);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    setWindowFlag(Qt::WindowContextHelpButtonHint, m_helpContext > 0);
    setProperty("HelpContext", m_helpContext);
    ApplyFormFont(this);
    // Comes last, when all the named widgets exist and can receive their texts.
    ApplyFormTexts(this);
}

// The icon is a QStyle::StandardPixmap value passed as an int and cast back here. The name becomes
// the object name.
QToolButton* TWillkommenForm::MakeButton(const char* name, const QString& text, int icon)
{
    auto* button = new QToolButton(m_panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setAutoRaise(true);  // flat, as speed buttons
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Only the form's texts change here. The sample list depends on the language too, through its file
// name prefix, and follows when FormShow fills it again.
void TWillkommenForm::Retranslate() { ApplyFormTexts(this); }

void TWillkommenForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // UpdatePanelColour gives the panel a colour of its own, which would not follow a new desktop
    // scheme by itself, so it is worked out again.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::StyleChange)
        UpdatePanelColour();
}

void TWillkommenForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// The order counts: the lists are filled and the empty rows hidden before adjustSize, so that the
// window shrinks to what is left, and it is centred only once its size is final.
void TWillkommenForm::FormShow()
{
    UpdatePanelColour();
    FillRecentFiles();
    FillSamples();
    m_showOnStart->setChecked(Options().ShowWelcomePage);
    // A callback that is not set counts as no help file. The two help buttons and the line above
    // them then disappear together.
    const bool help = Actions.HasHelpFile && Actions.HasHelpFile();
    m_help->setVisible(help);
    m_tips->setVisible(help);
    m_bevel2->setVisible(help);
    adjustSize();
    move(GetCenteredLeft(frameGeometry().width()), GetCenteredTop(frameGeometry().height()));
    m_close->setFocus();
}

void TWillkommenForm::UpdatePanelColour()
{
    // White, unless the desktop asks for its own colours (a dark or high
    // contrast scheme): then the button face.
    QPalette palette = m_panel->palette();
    // Lightness runs from 0 to 255, so a window colour of 240 gives a white panel and one of 45
    // gives the button colour. The application's palette is asked, because the panel's own Window
    // colour is overwritten here.
    const bool ownColours = QApplication::palette().color(QPalette::Window).lightness() < 128;
    palette.setColor(QPalette::Window, ownColours ? QApplication::palette().color(QPalette::Button) : QColor(Qt::white));
    m_panel->setPalette(palette);
}

// Entry i of the list stands for m_recentPaths[i]. The list shows bare file names, so only the
// index tells apart two files of the same name in different folders.
void TWillkommenForm::FillRecentFiles()
{
    m_recentPaths = Actions.RecentFiles ? Actions.RecentFiles() : QStringList();
    m_lastList->clear();
    for (const QString& path : std::as_const(m_recentPaths))
        m_lastList->addItem(QFileInfo(path).fileName());
    m_lastList->setCurrentIndex(m_recentPaths.isEmpty() ? -1 : 0);
    const bool any = !m_recentPaths.isEmpty();
    m_last->setVisible(any);
    m_lastList->setVisible(any);
    FitDropDown(m_lastList);
}

void TWillkommenForm::FillSamples()
{
    const QString prefix = IsGermanInterface() ? QStringLiteral("Beispiel") : QStringLiteral("Demo");
    // The family-files folder first: a sample the user keeps there wins.
    QStringList folders;
    // In portable mode only the folder of the shipped files is searched.
    if (!IsPortableMode()) {
        const QString families = GetFamilyFilesFolder();
        if (!families.isEmpty())
            folders << families;
    }
    folders << FolderOfShippedFiles();
    m_samplePaths.clear();
    for (const QString& folder : std::as_const(folders)) {
        QStringList names;
        ListFiles(names, QDir(folder).filePath(prefix + QStringLiteral("*.wzk")));
        // The first folder that has a name keeps it, which gives the order of the folders its
        // effect. isFile leaves out a directory whose name happens to match.
        for (const QString& name : std::as_const(names))
            if (!m_samplePaths.contains(name) && QFileInfo(QDir(folder).filePath(name)).isFile())
                m_samplePaths.insert(name, QDir(folder).filePath(name));
    }
    const QStringList names = SampleNames();
    m_samplesList->clear();
    m_samplesList->addItems(names);
    // With major version 7 and a German interface this looks for "Beispiel7.wzk". If it is
    // missing, indexOf gives -1 and max turns that into 0, the first sample; an empty list keeps
    // -1, no selection.
    const int preferred = int(names.indexOf(prefix + QString::number(MajorVersion()) + QStringLiteral(".wzk")));
    m_samplesList->setCurrentIndex(names.isEmpty() ? -1 : std::max(preferred, 0));
    m_samples->setVisible(!names.isEmpty());
    m_samplesList->setVisible(!names.isEmpty());
    FitDropDown(m_samplesList);
}

QStringList TWillkommenForm::SampleNames() const
{
    QStringList names = m_samplePaths.keys();
    // Names are compared character by character, so "Beispiel10.wzk" comes before "Beispiel9.wzk".
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// Widens the opened list to its longest entry, since the box itself may be narrower than the file
// names. It measures the entries present, so it has to run after the list is filled.
void TWillkommenForm::FitDropDown(QComboBox* list)
{
    int widest = 0;
    const QFontMetrics metrics(list->view()->font());
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list->itemText(i)));
    // With a widest text of 200 and a frame of 1 this gives 200 + 2 + 8 = 210; a scroll bar of 17
    // would make it 227. The result is never less than the width of the box.
    int width = widest + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, list) + 8;
    if (list->count() > kVisibleItems)
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->view()->setMinimumWidth(std::max(width, list->width()));
}

// A set callback takes over completely. Otherwise the path is left in PendingFileName before the
// dispatcher is called with omOpenByName, so these two lines must keep their order.
bool TWillkommenForm::OpenByName(const QString& path)
{
    if (Actions.OpenFileByName)
        return Actions.OpenFileByName(path);
    PendingFileName = path;
    return OpenDataFileEx(omOpenByName, QString());
}

// The result tells the caller whether a file was opened, which decides if the window closes or
// comes back.
bool TWillkommenForm::OpenFromMenu(int formatCode)
{
    if (Actions.OpenFromMenu)
        return Actions.OpenFromMenu(formatCode);
    OpenDialogFileType = formatCode;  // the type the dialog preselects
    return OpenDataFile(omOpen);
}

void TWillkommenForm::AhnendateiNewClick()
{
    if (Actions.NewFamily)
        Actions.NewFamily();
    // Closes even when no callback is set.
    close();
}

void TWillkommenForm::AhnendateiLastClick()
{
    const int index = m_lastList->currentIndex();
    // The index is -1 when the list is empty, and the path list could not be read with it.
    if (index < 0 || index >= m_recentPaths.size())
        return;
    hide();
    OpenByName(m_recentPaths.at(index));
    // A hidden widget still receives the close event, so the tick is stored although the window
    // went out of sight earlier.
    close();
}

void TWillkommenForm::AhnendateiWzkClick()
{
    // The open command closes the window first and brings it back when
    // nothing was opened.
    hide();
    if (OpenFromMenu(dfNative))
        close();
    else
        show();
}

// Takes the same course as AhnendateiWzkClick with the GEDCOM type preselected. When nothing was
// opened, show() goes through FormShow again and the lists are filled afresh.
void TWillkommenForm::AhnendateiGedClick()
{
    hide();
    if (OpenFromMenu(dfGedcom))
        close();
    else
        show();
}

void TWillkommenForm::AhnenSamplesClick()
{
    const QString name = m_samplesList->currentText();
    if (name.isEmpty())
        return;
    hide();
    // The folder is looked at again on the click, so a sample copied there since the list was
    // filled is preferred to the path noted then.
    QString path = QDir(GetFamilyFilesFolder()).filePath(name);
    // With an empty folder the path would be relative to the working directory, so it is not used
    // even if such a file exists. A name without a noted path falls back to the program's files.
    if (GetFamilyFilesFolder().isEmpty() || !QFileInfo::exists(path))
        path = m_samplePaths.value(name, GetAppFilePath(name));
    OpenByName(path);
    close();
}

void TWillkommenForm::AhnendateiSearchClick()
{
    // The window closes before the search begins and stays closed when the search yields no file,
    // unlike after the two open commands.
    close();
    const QString chosen = Actions.SearchFamilyFiles ? Actions.SearchFamilyFiles() : QString();
    if (!chosen.isEmpty())
        OpenByName(chosen);
}

// This and the other help and web page commands leave the window open; with no callback set the
// click does nothing.
void TWillkommenForm::HilfeTippsZurEingabeClick()
{
    if (Actions.InputTips)
        Actions.InputTips();
}

void TWillkommenForm::HilfeClick()
{
    if (Actions.HelpContents)
        Actions.HelpContents();
}

void TWillkommenForm::WurzelkorbWebseiteClick()
{
    if (Actions.HomePage)
        Actions.HomePage();
}

void TWillkommenForm::WurzelkorbportalWebseiteClick()
{
    if (Actions.SupportPage)
        Actions.SupportPage();
}

// Called from closeEvent and from done, because neither of them covers all the ways to leave the
// window. If both run, the second stores the same value again.
void TWillkommenForm::RememberShowOnStart() { Options().ShowWelcomePage = m_showOnStart->isChecked(); }

void TWillkommenForm::closeEvent(QCloseEvent* event)
{
    RememberShowOnStart();
    QDialog::closeEvent(event);
}

void TWillkommenForm::done(int result)
{
    RememberShowOnStart();  // Escape closes without a close event
    QDialog::done(result);
}

TWillkommenForm& WillkommenForm()
{
    static TWillkommenForm* form = [] {
        auto* f = new TWillkommenForm;
        // The form has no parent to free it, so it is deleted while the application object is
        // being destroyed, as a widget must not outlive it. By then the static pointer is set, and
        // the call in the routine returns this form instead of making another. The pointer is not
        // reset, so nothing may ask for the form afterwards.
        qAddPostRoutine([] { delete &WillkommenForm(); });
        return f;
    }();
    return *form;
}

}  // namespace wzk
