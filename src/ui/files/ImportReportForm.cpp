/*
 * Shows the global import report in a single reused modal dialog, with one list page per report
 * section. The import reaches it through two hooks, which open it with or without the option
 * controls. At each show event the pages are filled anew from ImportReport(), so the report must
 * be complete before the dialog opens. Copying and saving also read that report and not the list
 * widgets. Closing by button, Escape or title bar takes one path, which also stores the option for
 * showing the report.
 */
#include "ui/files/ImportReportForm.h"

#include "settings/AppServices.h"
#include "base/IniFile.h"
#include "settings/OutputFiles.h"
#include "platform/PathsFolders.h"
#include "core/CoreMessages.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/TextListActions.h"
#include "ui/widgets/WindowHelpers.h"
#include "settings/Optionen.h"
#include "ui/options/OptionenForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

void (*TGedcomFehlerForm::OpenGedcomOptions)() = [] { ShowOptionsDialog(opGedcom); };

namespace {

// Both tables are indexed by section number, so their order must follow the sections of
// TImportReport. A new section needs an entry in each, or its slot is a null pointer.
const char* const kListNames[irsCount] = {"AllgemeinList", "IgnoriertList", "ErsetztList", "UebernommenList",
                                          "SonstigesList"};
const char* const kDesignCaptions[irsCount] = {"Allgemein", "Ignoriert", "Anpassungen", "Übernommen", "Sonstiges"};

}  // namespace

TGedcomFehlerForm::TGedcomFehlerForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GedcomFehlerForm"));
    setWindowTitle(QStringLiteral("Import-Bericht"));
    setSizeGripEnabled(true);
    setMinimumSize(300, 300);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // The header gives m_lists five places, so irsCount must not grow past five without widening
    // that array.
    for (int s = 0; s < irsCount; ++s) {
        auto* page = new QWidget;
        page->setObjectName(TImportReport::PageName(s));
        auto* list = new QListWidget(page);
        list->setObjectName(QString::fromLatin1(kListNames[s]));
        list->setUniformItemSizes(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(list);
        m_lists[s] = list;
        m_pages->addTab(page, QString::fromUtf8(kDesignCaptions[s]));
    }

    const TextListButtons buttons = MakeTextListButtons(this, false);
    m_copy = buttons.Copy;
    m_save = buttons.Save;
    connect(m_copy, &QToolButton::clicked, this, &TGedcomFehlerForm::CopyTextClick);
    connect(m_save, &QToolButton::clicked, this, &TGedcomFehlerForm::SaveTextClick);

    m_showReport = new QCheckBox(QStringLiteral("Gedcom Import Bericht automatisch nach dem Laden zeigen"), this);
    m_showReport->setObjectName(QStringLiteral("ShowGRCheckBox"));
    connect(m_showReport, &QCheckBox::clicked, this, &TGedcomFehlerForm::ShowGRCheckBoxClick);

    m_options = new QPushButton(QStringLiteral("Optionen..."), this);
    m_options->setObjectName(QStringLiteral("Optionen"));
    connect(m_options, &QPushButton::clicked, this, &TGedcomFehlerForm::OptionenClick);

    m_ok = new QPushButton(QStringLiteral("Schließen"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TGedcomFehlerForm::OKClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* top = new QHBoxLayout;
    top->addWidget(m_pages, 1);
    auto* side = new QVBoxLayout;
    side->addSpacing(22);
    side->addWidget(m_copy);
    side->addWidget(m_save);
    side->addStretch(1);
    top->addLayout(side);
    layout->addLayout(top, 1);
    layout->addWidget(m_showReport);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_options);
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    layout->addLayout(bottom);

    m_saveDialog = MakeTextSaveDialog(this, QStringLiteral("GedcomReportSaveDialog"), QStringLiteral("Bericht speichern"));

    setWindowFlag(Qt::WindowContextHelpButtonHint, m_helpContext > 0);
    setProperty("HelpContext", m_helpContext);
    resize(560, 420);
    ApplyFormFont(this);
    TranslateForm(this);
    // Comes last because it needs the finished tabs and the form's object name, which is the
    // section it reads in the language file.
    TranslatePages();
}

// The page captions are texts of the form's section like its other
// components; the common translation knows no tab pages.
void TGedcomFehlerForm::TranslatePages()
{
    // The interface language goes first, the loaded language fills in when that name is empty.
    // With no name or no file the German design captions stay.
    const QString name = UiLangName().isEmpty() ? LoadedLanguageName() : UiLangName();
    const QString path = GetLanguageFilePath(name);
    if (name.isEmpty() || !QFileInfo::exists(path))
        return;
    const IniFile file(path, IniEncoding::Utf8);
    for (int s = 0; s < irsCount; ++s) {
        const QString text = file.ReadString(objectName(), TImportReport::PageName(s));
        // A key missing from the language file keeps the caption the tab already has.
        if (!text.isEmpty())
            m_pages->setTabText(s, UnescapeLanguageText(text));
    }
}

void TGedcomFehlerForm::ClearReport() { ImportReport().ClearReport(); }

QStringList TGedcomFehlerForm::PageCaptions() const
{
    QStringList captions;
    // An ampersand in a tab text marks the shortcut letter, so "&Allgemein" is returned as
    // "Allgemein". tabText() gives a copy; the tab itself keeps its shortcut.
    for (int s = 0; s < irsCount; ++s)
        captions << m_pages->tabText(s).remove(u'&');
    return captions;
}

int TGedcomFehlerForm::ShowReport()
{
    m_showReport->setVisible(true);
    m_options->setVisible(true);
    return exec();
}

int TGedcomFehlerForm::ShowPlainReport()
{
    // The instance is shared with the GEDCOM report, so the two controls are hidden just for this
    // run. exec() returns after closing, and they are then made visible again for the next caller.
    m_showReport->setVisible(false);
    m_options->setVisible(false);
    const int result = exec();
    m_showReport->setVisible(true);
    m_options->setVisible(true);
    return result;
}

void TGedcomFehlerForm::FormShow()
{
    const TImportReport& report = ImportReport();
    for (int s = 0; s < irsCount; ++s) {
        QListWidget* list = m_lists[s];
        list->clear();
        list->addItems(report.List(s).Lines);
        // Empty sections lose their tab, but the general page stays even when empty, so that there
        // is a page to select below. Hiding a tab does not shift the indexes, hence s still fits
        // both the tab and the section.
        m_pages->setTabVisible(s, s == irsGeneral || !report.List(s).IsEmpty());
    }
    m_pages->setCurrentIndex(irsGeneral);
    m_showReport->setChecked(Options().ShowGedcomReport);
    move(GetCenteredLeft(frameGeometry().width()), GetCenteredTop(frameGeometry().height()));
    m_ok->setFocus();
}

// The form outlives a single showing, so its content is loaded here and not in the constructor;
// otherwise a second import would still show the first one's lines.
void TGedcomFehlerForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetOwnerDrawTabs(this);
    FormShow();
}

// OKClick ends in done(), which does not call reject(), so there is no recursion. Escape therefore
// returns IDOK as well.
void TGedcomFehlerForm::reject() { OKClick(); }

void TGedcomFehlerForm::OKClick()
{
    // The check box handler changes just the option in memory; it is handed over for writing here,
    // when the window closes.
    WriteOptionNow(&TOptions::ShowGedcomReport);
    done(IDOK);
}

// Connected to clicked, which setChecked() does not emit, so loading the box in FormShow does not
// come back here.
void TGedcomFehlerForm::ShowGRCheckBoxClick() { Options().ShowGedcomReport = m_showReport->isChecked(); }

void TGedcomFehlerForm::OptionenClick()
{
    // The pointer is replaceable; set to null, it makes the button do nothing.
    if (OpenGedcomOptions)
        OpenGedcomOptions();
}

// Passes the captions as shown, so the copied text carries the translated section names.
void TGedcomFehlerForm::CopyTextClick() { CopyTextToClipboard(ImportReport().ClipboardText(PageCaptions())); }

void TGedcomFehlerForm::SaveTextClick()
{
    const QString path = AskTextSavePath(m_saveDialog, ProposedImportReportFileName(Options().LastFileName));
    // An empty path means that no file was chosen, and nothing is written.
    if (!path.isEmpty())
        SaveReportTo(path);
}

bool TGedcomFehlerForm::SaveReportTo(const QString& path)
{
    bool written;
    {
        // The inner block ends the busy state before the error message or the question about
        // opening the file appears.
        BusyScope busy;
        written = WriteImportReportFile(path, ImportReport());
    }
    if (!written) {
        ShowSaveError(QDir::toNativeSeparators(path));
        return false;
    }
    AskOpenOutputFile(path);
    return true;
}

// Made at first use and deleted by a post routine while the application object is being destroyed,
// since widgets must not outlive it. The routine's own call finds the static already set and gets
// the same form. Don't keep the reference beyond that point.
TGedcomFehlerForm& ImportReportForm()
{
    static TGedcomFehlerForm* form = [] {
        auto* f = new TGedcomFehlerForm;
        qAddPostRoutine([] { delete &ImportReportForm(); });
        return f;
    }();
    return *form;
}

void InstallImportReportWindow()
{
    // The hooks just store functions; the form itself is built when an import first calls one of
    // them.
    ImportHooks.ShowImportReport = [] { ImportReportForm().ShowReport(); };
    ImportHooks.ShowPlainImportReport = [] { ImportReportForm().ShowPlainReport(); };
}

}  // namespace wzk
