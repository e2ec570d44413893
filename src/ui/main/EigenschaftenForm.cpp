/*
 * Shows and edits the properties of the open file on five tab pages. The constructor builds the
 * controls once, and the same dialog object then serves each showing. exec runs FormShow, which
 * copies a TFileProperties into the controls; OKClick collects them again through Edited and hands
 * the result to StoreFileProperties. The start person and the date format live in m_start,
 * m_chosenSeparator and m_chosenFormat rather than in the controls, so code that changes one of
 * them must also refresh the label that shows it.
 */
#include "ui/main/EigenschaftenForm.h"
#include "ui/editor/EditorWidgets.h"

#include "ui/main/MainCommands.h"
#include "ui/main/MainForm.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/PersonNames.h"
#include "dates/DateFormat.h"
#include "platform/Desktop.h"
#include "platform/PathsFolders.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

QLabel* Caption(QWidget* parent, const char* name, const QString& text) { return Named(new QLabel(text, parent), name); }

}  // namespace

// Builds pages and connections only; the values come from FormShow. The order of the addTab calls
// fixes the page numbers ExecAtPage takes: 0 Ersteller, 1 Notiz, 2 Startperson, 3 Datumsformat, 4
// Info.
TEigenschaftenForm::TEigenschaftenForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EigenschaftenForm"));
    // The dialog is kept between showings, so the plain pointer m_start could outlast the person
    // it points to. The callback resets it to null, which the code here reads as "no person
    // chosen".
    ForgetPersonsWithData(this, [this] { m_start = nullptr; });
    setWindowTitle(QStringLiteral("Eigenschaften"));
    setProperty("HelpContext", 417);
    auto* layout = new QVBoxLayout(this);
    m_pages = Named(new QTabWidget(this), "PageControl1");
    layout->addWidget(m_pages);

    // Originator
    auto* originator = Named(new QWidget(m_pages), "TabSheet1");
    auto* of = new QFormLayout(originator);
    m_name = Named(new QLineEdit(originator), "Namenzeile");
    m_address = Named(new QPlainTextEdit(originator), "Adressenzeilen");
    // Tab moves on to the next field instead of putting a tab character into the address.
    m_address->setTabChangesFocus(true);
    m_phone = Named(new QLineEdit(originator), "Telefonzeile");
    m_email = Named(new QLineEdit(originator), "EMailzeile");
    m_mailLink = Named(new QPushButton(QStringLiteral("E-Mail senden"), originator), "MailLink");
    auto* mailRow = new QHBoxLayout;
    mailRow->addWidget(m_email);
    mailRow->addWidget(m_mailLink);
    of->addRow(Caption(originator, "NameLabel", QStringLiteral("Name:")), m_name);
    of->addRow(Caption(originator, "AdresseLabel", QStringLiteral("Adresse:")), m_address);
    of->addRow(Caption(originator, "TelefonLabel", QStringLiteral("Telefon:")), m_phone);
    of->addRow(Caption(originator, "EMailLabel", QStringLiteral("E-Mail:")), mailRow);
    m_pages->addTab(originator, QStringLiteral("Ersteller"));
    connect(m_email, &QLineEdit::textChanged, this, [this](const QString& t) { m_mailLink->setVisible(!t.isEmpty()); });
    connect(m_mailLink, &QPushButton::clicked, this, &TEigenschaftenForm::MailLinkClick);

    // Note and copyright
    auto* notePage = Named(new QWidget(m_pages), "TabSheet5");
    auto* nl = new QVBoxLayout(notePage);
    nl->addWidget(Caption(notePage, "NotizLabel", QStringLiteral("Notiz:")));
    m_note = Named(new QPlainTextEdit(notePage), "Notizzeilen");
    nl->addWidget(m_note);
    auto* proposal = Named(new QPushButton(QStringLiteral("Textvorschlag einfügen"), notePage), "AddProposal");
    nl->addWidget(proposal, 0, Qt::AlignLeft);
    nl->addWidget(Caption(notePage, "CopyrightLabel", QStringLiteral("Copyright:")));
    m_copyright = Named(new QLineEdit(notePage), "Copyrightzeile");
    nl->addWidget(m_copyright);
    m_pages->addTab(notePage, QStringLiteral("Notiz"));
    connect(proposal, &QPushButton::clicked, this, [this] {
        m_note->setPlainText(NoteWithProposal(m_note->toPlainText()));
        if (m_copyright->text().isEmpty())
            m_copyright->setText(m_name->text());
    });

    // Start person
    auto* startPage = Named(new QWidget(m_pages), "TabSheet2");
    auto* sl = new QVBoxLayout(startPage);
    // Both radio buttons have startPage as parent, which makes Qt treat them as one exclusive
    // group although they sit in different layouts.
    m_lastShown = Named(new QRadioButton(QStringLiteral("zuletzt angezeigte Person"), startPage), "StartPersonOption1");
    m_fixed = Named(new QRadioButton(QStringLiteral("feste Person"), startPage), "StartPersonOption2");
    auto* fixedRow = new QHBoxLayout;
    fixedRow->addWidget(m_fixed);
    auto* choose = Named(new QPushButton(QStringLiteral("Person wählen..."), startPage), "Personenwahl");
    fixedRow->addWidget(choose);
    fixedRow->addStretch();
    m_startName = Named(new QLabel(startPage), "_Startperson");
    sl->addWidget(m_lastShown);
    sl->addLayout(fixedRow);
    sl->addWidget(m_startName);
    sl->addStretch();
    m_pages->addTab(startPage, QStringLiteral("Startperson"));
    connect(choose, &QPushButton::clicked, this, &TEigenschaftenForm::PersonenwahlClick);
    // clicked comes from the user and not from setChecked, so FormShow and PersonenwahlClick can
    // check this button without opening the person choice. With a person already known, a click
    // only switches the option.
    connect(m_fixed, &QRadioButton::clicked, this, [this] {
        if (!m_start)
            PersonenwahlClick();
    });

    // Date format
    auto* datePage = Named(new QWidget(m_pages), "TabSheet4");
    auto* dl = new QVBoxLayout(datePage);
    auto* group = Named(new QGroupBox(QStringLiteral("Datumsformat der Eingabefelder"), datePage), "DatumsformatGroup");
    auto* gf = new QFormLayout(group);
    m_separator = Named(new QComboBox(group), "_cbDatumstrenner");
    m_separator->addItems({QStringLiteral("."), QStringLiteral("/"), QStringLiteral("-")});
    m_format = Named(new QComboBox(group), "cbDatumsformat");
    // The position of an entry carries the meaning: FormShow sets the index from DateFormatItem
    // and FormatChange passes it to BuildDateFormat. A new or moved entry has to match both.
    m_format->addItems({QStringLiteral("TT.MM.JJJJ"), QStringLiteral("MM.TT.JJJJ"), QStringLiteral("JJJJ.MM.TT"), QStringLiteral("JJJJ.TT.MM")});
    m_separatorAtEnd = Named(new QCheckBox(QStringLiteral("Datumstrennzeichen am Ende"), group), "cbDateSeparatorAtEnd");
    m_example = Named(new QLabel(group), "Datumsbeispiel");
    m_example->setFrameShape(QFrame::Panel);
    m_example->setFrameShadow(QFrame::Sunken);
    gf->addRow(Caption(group, "TrennerLabel", QStringLiteral("Trennzeichen:")), m_separator);
    gf->addRow(Caption(group, "FormatLabel", QStringLiteral("Format:")), m_format);
    gf->addRow(QString(), m_separatorAtEnd);
    gf->addRow(Caption(group, "BeispielLabel", QStringLiteral("Beispiel:")), m_example);
    dl->addWidget(group);
    dl->addStretch();
    m_pages->addTab(datePage, QStringLiteral("Datumsformat"));
    // Connected after the boxes are filled: the first addItems moves the index from -1 to 0 and
    // would otherwise call FormatChange before the check box and the example label are in use.
    connect(m_separator, &QComboBox::currentIndexChanged, this, &TEigenschaftenForm::FormatChange);
    connect(m_format, &QComboBox::currentIndexChanged, this, &TEigenschaftenForm::FormatChange);
    connect(m_separatorAtEnd, &QCheckBox::clicked, this, &TEigenschaftenForm::FormatChange);

    // Facts about the file
    auto* info = Named(new QWidget(m_pages), "TabSheet3");
    auto* il = new QFormLayout(info);
    // The values can be selected with the mouse for copying, and the width limit keeps a long one
    // from stretching the dialog.
    auto fact = [info](const char* name) {
        auto* l = Named(new QLabel(info), name);
        l->setMaximumWidth(304);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    m_fileName = fact("_FileName");
    m_fileType = fact("_FileType");
    m_fileDir = fact("_FileDir");
    m_fileDir->setWordWrap(true);
    m_fileSize = fact("_FileSize");
    m_orgProg = fact("_OrgProg");
    il->addRow(Caption(info, "FileNameLabel", QStringLiteral("Dateiname:")), m_fileName);
    il->addRow(Caption(info, "FileTypeLabel", QStringLiteral("Dateityp:")), m_fileType);
    il->addRow(Caption(info, "FileDirLabel", QStringLiteral("Verzeichnis:")), m_fileDir);
    il->addRow(Caption(info, "FileSizeLabel", QStringLiteral("Dateigröße:")), m_fileSize);
    il->addRow(Caption(info, "OrgProgLabel", QStringLiteral("Erstellt mit:")), m_orgProg);
    m_openFolder = Named(new QPushButton(QStringLiteral("Verzeichnis öffnen"), info), "FileOpenPath");
    il->addRow(QString(), m_openFolder);
    m_writeProtect = Named(new QCheckBox(QStringLiteral("Schreibschutz"), info), "cbSchreibschutz");
    il->addRow(QString(), m_writeProtect);
    m_pages->addTab(info, QStringLiteral("Info"));
    connect(m_openFolder, &QPushButton::clicked, this, &TEigenschaftenForm::FileOpenPathClick);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = Named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "OK");
    ok->setDefault(true);
    Named(buttons->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole), "Abbruch");
    connect(buttons, &QDialogButtonBox::accepted, this, &TEigenschaftenForm::OKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    ApplyFormFont(this);
    TranslateForm(this);
    m_pages->setCurrentIndex(0);
    resize(480, 380);
}

// Callers must come through here or ExecAtPage; a plain show() would present the values of the
// last showing. The translation runs before FormShow, so the labels that carry data get their text
// last.
int TEigenschaftenForm::exec()
{
    TranslateForm(this);
    FormShow();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    return QDialog::exec();
}

// exec does not reset the page, so the one set here stays; likewise a later plain exec opens at
// the page used last.
int TEigenschaftenForm::ExecAtPage(int page)
{
    m_pages->setCurrentIndex(page);
    return exec();
}

void TEigenschaftenForm::FormShow()
{
    SetOwnerDrawTabs(this);
    const TFileProperties p = ReadFileProperties();
    m_name->setText(p.Name);
    m_address->setPlainText(p.Address);
    m_phone->setText(p.Phone);
    m_email->setText(p.Email);
    // Set here as well because textChanged stays silent when the text does not change, as with an
    // empty address on the first showing.
    m_mailLink->setVisible(!p.Email.isEmpty());
    m_note->setPlainText(p.Note);
    m_copyright->setText(p.Copyright);

    // The person is taken over whichever option is set, so switching to the fixed person need not
    // ask again when one is known.
    m_start = p.Start;
    (p.FixedStart ? m_fixed : m_lastShown)->setChecked(true);
    m_startName->setText(m_start ? GetPersonListName(m_start) : QString());

    m_chosenSeparator = p.DateSeparator;
    m_chosenFormat = p.ShortDateFormat;
    {
        // Without the blockers, setting the separator would call FormatChange, which would rebuild
        // m_chosenFormat while the format box and the check box still hold the state of the
        // previous showing.
        const QSignalBlocker b1(m_separator), b2(m_format), b3(m_separatorAtEnd);
        int sep = m_separator->findText(QString(p.DateSeparator));
        // A separator outside the list is appended rather than replaced. With ":" findText gives
        // -1, the fourth entry is added and sep becomes 4 - 1 = 3. The entry stays, so the next
        // showing finds it.
        if (sep < 0) {
            m_separator->addItem(QString(p.DateSeparator));
            sep = m_separator->count() - 1;
        }
        m_separator->setCurrentIndex(sep);
        m_format->setCurrentIndex(DateFormatItem(p.ShortDateFormat, p.DateSeparator));
        // Ticked when the format ends in the separator, for example in "." with "." chosen. The
        // test for empty comes first because back() must not be called on an empty string.
        m_separatorAtEnd->setChecked(!p.ShortDateFormat.isEmpty() && p.ShortDateFormat.back() == p.DateSeparator);
    }
    // Called directly, since the blocked signals did not update the example.
    ShowDateExample();

    // Without a file name an empty path is passed on, and GetDataFilePath is not asked.
    const TFileFacts f = ReadFileFacts(CurrentFileName.isEmpty() ? QString() : GetDataFilePath());
    m_fileName->setText(f.FileName);
    m_fileType->setText(f.Kind);
    m_fileDir->setText(f.Folder);
    m_fileDir->setToolTip(f.Folder);
    m_fileSize->setText(f.Size);
    m_orgProg->setText(f.Program);
    m_openFolder->setVisible(!f.Folder.isEmpty());
    m_writeProtect->setChecked(AllData && AllData->WriteProtected);
    // The box appears only if Shift is held down at this moment; queryKeyboardModifiers asks for
    // the present key state, not that of the last event. Even when hidden it carries the current
    // protection, because Edited reads it either way.
    m_writeProtect->setVisible(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
}

// Start is filled in for both options, and FixedStart tells which one applies. Separator and
// format come from the members, as the format box knows only a position in its list.
TFileProperties TEigenschaftenForm::Edited() const
{
    TFileProperties p;
    p.Name = m_name->text();
    p.Address = m_address->toPlainText();
    p.Phone = m_phone->text();
    p.Email = m_email->text();
    p.Note = m_note->toPlainText();
    p.Copyright = m_copyright->text();
    p.FixedStart = m_fixed->isChecked();
    p.Start = m_start;
    p.DateSeparator = m_chosenSeparator;
    p.ShortDateFormat = m_chosenFormat;
    p.WriteProtected = m_writeProtect->isChecked();
    return p;
}

// Stores before accept(), so the data is already updated when exec returns to the caller.
void TEigenschaftenForm::OKClick()
{
    StoreFileProperties(Edited());
    accept();
}

// Asks ChoosePerson if it is set, otherwise the go-to dialog if there is one. With no answer,
// person, label and option stay as they were; otherwise all three change together.
void TEigenschaftenForm::PersonenwahlClick()
{
    TPerson* chosen = nullptr;
    if (ChoosePerson) {
        chosen = ChoosePerson();
    } else if (MainCommandDialogs().AskGoToPerson) {
        // The call requires this second result, but only the person matters here.
        bool openEditor = false;
        chosen = MainCommandDialogs().AskGoToPerson(openEditor);
    }
    if (!chosen)
        return;
    m_start = chosen;
    m_startName->setText(GetPersonListName(chosen));
    m_fixed->setChecked(true);
}

// The chosen format lives in the dialog until OK: a change here neither
// marks the data modified nor touches the program's date settings.
void TEigenschaftenForm::FormatChange()
{
    const QString sepText = m_separator->currentText();
    const QChar separator = sepText.isEmpty() ? m_chosenSeparator : sepText.front();
    // BuildDateFormat gets the old format together with the old separator, so m_chosenSeparator
    // may only be replaced afterwards. On a change from "." to "/" it receives "/" as the new and
    // "." as the former one.
    m_chosenFormat = BuildDateFormat(m_format->currentIndex(), separator, m_separatorAtEnd->isChecked(), m_chosenFormat, m_chosenSeparator);
    m_chosenSeparator = separator;
    ShowDateExample();
}

// Formats today's date from the two members, not from the boxes, so they have to be set before the
// call.
void TEigenschaftenForm::ShowDateExample()
{
    const QDate today = QDate::currentDate();
    m_example->setText(FormatDateByPattern(today.year(), today.month(), today.day(), m_chosenFormat, m_chosenSeparator));
}

void TEigenschaftenForm::FileOpenPathClick()
{
    if (!CurrentFileName.isEmpty())
        ShowFileInFolder(GetDataFilePath());
}

// Uses the address as typed, before any OK. Blanks alone make the button visible but are trimmed
// to nothing here, and no mail is started.
void TEigenschaftenForm::MailLinkClick()
{
    if (!m_email->text().trimmed().isEmpty())
        OpenUrlOrFile(QStringLiteral("mailto:") + m_email->text().trimmed());
}

// The main window, as parent, deletes the dialog with itself. The QPointer then turns null and the
// next call makes a new one, so fetch the reference anew rather than keeping it.
TEigenschaftenForm& EigenschaftenForm()
{
    static QPointer<TEigenschaftenForm> form;
    if (!form)
        form = new TEigenschaftenForm(MainForm());
    return *form;
}

}  // namespace wzk
