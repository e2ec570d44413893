/*
 * Runs the two requests of the GEDBAS window, listing the user's files and sending the open data,
 * through one client owned by the form. Showing the window loads the stored key and, if there is
 * one, fetches the list; an answered upload asks for it again. Answers arrive in callbacks, and
 * the buttons are recomputed from the key, the tick and the client's busy state when these may
 * have changed. At most one row is ticked, and its first column is the file id an exchange sends.
 * Key and filter choice are stored in CloseButtonClick, not while they are edited.
 */
#include "ui/research/GedbasForm.h"

#include "core/PersonList.h"
#include "platform/Desktop.h"
#include "platform/PathsFolders.h"
#include "research/GedbasUpload.h"
#include "research/OnlineRequests.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/main/LanguageSwitch.h"
#include "ui/options/OptionenForm.h"
#include "ui/widgets/FormSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// The order must match the fields in the rows of ParseGedbasFileList, which go into the tree
// unchanged. Column 0 serves as the file id for TickedId and the double click, and columns 5 to 7
// are right-aligned by number, so a moved column means changing those places too.
const char* const kGedbasColumns[] = {"DB-Nummer", "Titel", "Beschreibung", "Status", "Hochgeladen", "Personen", "Familien", "Aufrufe"};

// Without leading and trailing blanks and control characters.
QString TrimControls(const QString& text)
{
    // The range [a, b) shrinks from both ends until it meets a character above 0x20. For two
    // blanks, "ab" and a line feed, a stops at 2 and b at 4, so mid(2, 2) gives "ab". Text made up
    // wholly of such characters ends with a == b and gives an empty string; inner blanks stay.
    qsizetype a = 0, b = text.size();
    while (a < b && text[a].unicode() <= 0x20)
        ++a;
    while (b > a && text[b - 1].unicode() <= 0x20)
        --b;
    return text.mid(a, b - a);
}

}  // namespace

TGedbasForm& GedbasForm() { return MainWindowDialog<TGedbasForm>(); }

TGedbasForm::TGedbasForm(QWidget* parent) : QDialog(parent), m_client(new TGedbasClient(this))
{
    setObjectName(QStringLiteral("GedbasForm"));
    setWindowTitle(QStringLiteral("GEDBAS Upload"));
    setProperty("HelpContext", 4161);
    resize(760, 480);
    auto* v = new QVBoxLayout(this);
    GedbasHeaderText = Named(new QLabel(QStringLiteral(
                                 "GEDBAS ist ein Dienst des Vereins für Computergenealogie, mit dem Sie Ihre Forschung anderen "
                                 "zugänglich machen. GEDBAS löscht die Daten lebender Personen mit eigenen Datenschutzfiltern. "
                                 "Bilder und andere Dateien der Familiendatei werden nicht hochgeladen.")),
                             "GedbasHeaderText");
    GedbasHeaderText->setWordWrap(true);
    v->addWidget(GedbasHeaderText);
    auto* links = new QHBoxLayout;
    auto link = [&](QLabel*& l, const char* name, const QString& text) {
        l = Named(new QLabel(text), name);
        l->setCursor(Qt::PointingHandCursor);
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(Qt::blue));
        l->setPalette(p);
        l->installEventFilter(this);
        links->addWidget(l);
    };
    link(GedbasLink, "GedbasLink", QStringLiteral("Zur GEDBAS-Webseite..."));
    link(ApiKeyLink, "ApiKeyLink", QStringLiteral("API-Schlüssel erhalten..."));
    link(MyGedbasLink, "MyGedbasLink", QStringLiteral("Übersicht auf GEDBAS..."));
    links->addStretch();
    v->addLayout(links);

    auto* keyRow = new QHBoxLayout;
    ApiKeyLabel = Named(new QLabel(QStringLiteral("API-Schlüssel:")), "ApiKeyLabel");
    ApiKeyEdit = Named(new QLineEdit, "_ApiKeyEdit");
    ApiKeyEdit->setEchoMode(QLineEdit::Password);  // shown as dots, never logged
    ApiKeyLabel->setBuddy(ApiKeyEdit);
    RefreshButton = Named(new QToolButton, "RefreshButton");
    RefreshButton->setToolTip(QStringLiteral("aktualisieren"));
    RefreshButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ClipboardButton = Named(new QToolButton, "ClipboardButton");
    ClipboardButton->setToolTip(QStringLiteral("Text aus\nZwischenablage übernehmen"));
    ClipboardButton->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    keyRow->addWidget(ApiKeyLabel);
    keyRow->addWidget(ApiKeyEdit, 1);
    keyRow->addWidget(RefreshButton);
    keyRow->addWidget(ClipboardButton);
    v->addLayout(keyRow);

    GedbasList = Named(new QTreeWidget, "GedbasList");
    GedbasList->setColumnCount(8);
    QStringList headers;
    for (const char* c : kGedbasColumns)
        headers << QString::fromUtf8(c);
    GedbasList->setHeaderLabels(headers);
    GedbasList->setRootIsDecorated(false);
    GedbasList->setSelectionBehavior(QAbstractItemView::SelectRows);
    GedbasList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c : {5, 6, 7})
        GedbasList->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(GedbasList, 1);

    auto* privacy = new QHBoxLayout;
    cbGedbasDS = Named(new QCheckBox(QStringLiteral("beim Upload zusätzlich Datenschutzfilter verwenden")), "cbGedbasDS");
    DatenschutzButton = Named(new QPushButton(QStringLiteral("...")), "_DatenschutzButton");
    DatenschutzButton->setToolTip(QStringLiteral("Datenschutzoptionen"));
    DatenschutzButton->setFixedWidth(32);
    privacy->addWidget(cbGedbasDS);
    privacy->addWidget(DatenschutzButton);
    privacy->addStretch();
    v->addLayout(privacy);

    auto* buttons = new QHBoxLayout;
    ExchangeButton = Named(new QPushButton(QStringLiteral("Austausch der markierten Datei")), "ExchangeButton");
    UploadButton = Named(new QPushButton(QStringLiteral("Upload als neue Datei")), "UploadButton");
    CloseButton = Named(new QPushButton(QStringLiteral("Schließen")), "CloseButton");
    buttons->addWidget(ExchangeButton);
    buttons->addWidget(UploadButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    v->addLayout(buttons);

    connect(RefreshButton, &QToolButton::clicked, this, &TGedbasForm::RefreshButtonClick);
    connect(ClipboardButton, &QToolButton::clicked, this, &TGedbasForm::ClipboardButtonClick);
    connect(ApiKeyEdit, &QLineEdit::textChanged, this, &TGedbasForm::UpdateButtons);
    connect(UploadButton, &QPushButton::clicked, this, [this] { Upload(QString()); });
    connect(ExchangeButton, &QPushButton::clicked, this, [this] {
        const QString id = TickedId();
        // Upload takes an empty id as a new file, so an exchange without a ticked id must stop
        // here.
        if (!id.isEmpty())
            Upload(id);
    });
    connect(CloseButton, &QPushButton::clicked, this, &TGedbasForm::CloseButtonClick);
    connect(DatenschutzButton, &QPushButton::clicked, this, [] { ShowOptionsDialog(opDatenschutz); });
    connect(GedbasList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { ItemChanged(item); });
    connect(GedbasList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int index = GedbasList->indexOfTopLevelItem(item);
        if (item->checkState(0) != Qt::Checked && index != m_lastClicked)
            item->setCheckState(0, Qt::Checked);
        m_lastClicked = index;
        UpdateButtons();
    });
    connect(GedbasList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        item->setCheckState(0, Qt::Checked);
        // The id is percent-encoded because it becomes part of the URL path. A row without an id
        // is ticked but opens nothing.
        const QUrl url = ServiceUrl(GedbasHosts().account, QStringLiteral("/database/show/") +
                                                               QString::fromLatin1(QUrl::toPercentEncoding(item->text(0))));
        if (!item->text(0).isEmpty() && url.isValid())
            OpenUrlOrFile(url.toString(QUrl::FullyEncoded));
    });
    ApplyFormFont(this);
    TranslateForm(this);
    UpdateButtons();
}

// Gives the id of the first ticked row; ItemChanged sees to it that there is no second one. The
// result is empty without a tick, and also when the ticked row has no id, so callers treat both
// cases alike.
QString TGedbasForm::TickedId() const
{
    for (int i = 0; i < GedbasList->topLevelItemCount(); ++i)
        if (GedbasList->topLevelItem(i)->checkState(0) == Qt::Checked)
            return GedbasList->topLevelItem(i)->text(0);
    return QString();
}

// Lets the selection follow the tick. With row 0 ticked, ticking row 2 unticks and deselects row
// 0, then makes row 2 current and selected.
void TGedbasForm::ItemChanged(QTreeWidgetItem* item)
{
    if (m_checking)
        return;
    // setCheckState below emits itemChanged again and would re-enter this method for the other
    // row. The flag makes those nested calls return at once, and it has to be cleared before
    // leaving.
    m_checking = true;
    if (item->checkState(0) == Qt::Checked) {
        for (int i = 0; i < GedbasList->topLevelItemCount(); ++i) {
            QTreeWidgetItem* other = GedbasList->topLevelItem(i);
            if (other != item && other->checkState(0) == Qt::Checked) {
                other->setCheckState(0, Qt::Unchecked);
                other->setSelected(false);
            }
        }
        GedbasList->setCurrentItem(item);
        item->setSelected(true);
    } else {
        item->setSelected(false);
        m_lastClicked = -1;
    }
    m_checking = false;
    UpdateButtons();
}

void TGedbasForm::UpdateButtons()
{
    const bool key = !ApiKeyEdit->text().isEmpty();
    const bool idle = !m_client->Busy();
    ExchangeButton->setEnabled(idle && key && !TickedId().isEmpty());
    UploadButton->setEnabled(idle && key);
    RefreshButton->setEnabled(idle && key);
}

// Qt stacks override cursors, so each set needs exactly one restore. m_waiting lets only real
// changes through: hideEvent can call this with false when nothing is waiting, and no cursor of
// another part is taken off the stack.
void TGedbasForm::SetWaiting(bool waiting)
{
    if (waiting != m_waiting) {
        m_waiting = waiting;
        if (waiting)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    UpdateButtons();
}

void TGedbasForm::hideEvent(QHideEvent* event)
{
    // a request still running is dropped with the window
    m_client->Abort();
    // Comes after the abort, so that the buttons are worked out for a client whose request was
    // dropped, and it takes away the busy cursor that would otherwise outlive the window.
    SetWaiting(false);
    QDialog::hideEvent(event);
}

void TGedbasForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ApiKeyEdit->setText(GedbasApiKey());
    cbGedbasDS->setChecked(Options().GedbasDS);
    // Reset before the refresh, which would otherwise remember the row of the last showing and
    // tick it again.
    m_lastClicked = -1;
    if (!ApiKeyEdit->text().isEmpty())
        RefreshButtonClick();
    UpdateButtons();
}

// Empties the list at once and fills it when the answer comes; a busy client or an empty key
// leaves it as it is. A failed request therefore leaves an empty list.
void TGedbasForm::RefreshButtonClick()
{
    if (m_client->Busy() || ApiKeyEdit->text().isEmpty())
        return;
    // A row position, not a file id: after the reload the row now at this place is ticked.
    const int remembered = m_lastClicked;
    m_checking = true;
    GedbasList->clear();
    m_checking = false;
    SetWaiting(true);
    m_client->ListFiles(ApiKeyEdit->text(), [this, remembered](int status, const QByteArray& body) {
        SetWaiting(false);
        if (status < 200 || status > 299) {
            ShowMessageBox(TranslateKey(QStringLiteral("RefreshFailed")), MB_ICONWARNING, QStringLiteral("RefreshFailed"));
            return;
        }
        QList<QStringList> rows;
        QString error;
        // Rows that could be read are shown even when the parser reports a problem; its message
        // comes only after they are in the list.
        const bool complete = ParseGedbasFileList(body, rows, &error);
        // The new items already belong to the tree, so setCheckState emits itemChanged. Without
        // the flag ItemChanged would run for each row and reset m_lastClicked.
        m_checking = true;
        for (const QStringList& row : rows) {
            auto* item = new QTreeWidgetItem(GedbasList, row);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            for (int c : {5, 6, 7})
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        m_checking = false;
        for (int c = 0; c < GedbasList->columnCount(); ++c)
            GedbasList->resizeColumnToContents(c);
        if (!complete)
            ShowMessageBox(error, MB_ICONWARNING);
        // The new list may be shorter, and -1 stands for no row. With 2 remembered, a list of
        // three rows gets its last one ticked, a list of two none. m_checking is off again here,
        // so the tick runs through ItemChanged and selects the row.
        if (remembered >= 0 && remembered < GedbasList->topLevelItemCount()) {
            QTreeWidgetItem* item = GedbasList->topLevelItem(remembered);
            GedbasList->setCurrentItem(item);
            item->setCheckState(0, Qt::Checked);
            m_lastClicked = remembered;
        }
        UpdateButtons();
    });
    // SetWaiting(true) ran before the request was started, so its button update could still find
    // the client idle; this one runs afterwards.
    UpdateButtons();
}

void TGedbasForm::ClipboardButtonClick()
{
    // Blanks or a line break copied along with the key would become part of it. The key is used at
    // once for a refresh but stored only on closing.
    const QString text = TrimControls(QApplication::clipboard()->text());
    if (text.isEmpty())
        return;
    ApiKeyEdit->setText(text);
    RefreshButtonClick();
    UpdateButtons();
}

QString TGedbasForm::UploadTitle() { return GedbasTitle(CurrentFileName, TranslateKey(QStringLiteral("NewFamily"))); }

// An empty id sends the open data as a new file, any other id replaces that file.
void TGedbasForm::Upload(const QString& id)
{
    if (m_client->Busy() || ApiKeyEdit->text().isEmpty())
        return;
    SetWaiting(true);
    // Made in memory: the open file keeps its names, state and deleted count.
    const QByteArray gedcom = GedbasGedcomText(cbGedbasDS->isChecked(), CurrentFileName);
    if (gedcom.isEmpty()) {
        SetWaiting(false);
        ShowMessageBox(TranslateKey(QStringLiteral("UploadFailed")), MB_ICONWARNING, QStringLiteral("UploadFailed"));
        return;
    }
    m_client->Upload(ApiKeyEdit->text(), UploadTitle(), TranslateKey(QStringLiteral("UploadWithWurzelkorb")), id, gedcom,
                     [this, replacing = !id.isEmpty()](int status, const QByteArray&) {
                         SetWaiting(false);
                         if (status < 200 || status > 299) {
                             ShowMessageBox(TranslateKey(QStringLiteral("UploadFailed")), MB_ICONWARNING,
                                            QStringLiteral("UploadFailed"));
                         } else {
                             const QString first =
                                 TranslateKey(replacing ? QStringLiteral("FileExchangeSuccessful") : QStringLiteral("UploadSuccessful"));
                             ShowMessageBox(first.trimmed() + QStringLiteral("\r\n\r\n") +
                                                TranslateKey(QStringLiteral("WaitForUpdate")).trimmed(),
                                            MB_ICONINFORMATION, replacing ? QStringLiteral("FileExchangeSuccessful")
                                                                          : QStringLiteral("UploadSuccessful"));
                         }
                         RefreshButtonClick();
                     });
    UpdateButtons();
}

void TGedbasForm::keyPressEvent(QKeyEvent* event)
{
    // Escape keeps the key and the filter as the Close button does; the
    // title bar's close leaves the options as they were.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handling of Escape would reject without storing anything, so the event
        // ends here.
        CloseButtonClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TGedbasForm::CloseButtonClick()
{
    SetGedbasApiKey(ApiKeyEdit->text());
    Options().GedbasDS = cbGedbasDS->isChecked();
    m_client->Abort();
    accept();
}

bool TGedbasForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // The hosts are read at each click, so changed settings count without a new form. Releases
        // that give no valid address go on to QDialog.
        const TGedbasHosts hosts = GedbasHosts();
        QUrl url;
        if (watched == GedbasLink)
            url = ServiceUrl(hosts.web, QStringLiteral("/"));
        else if (watched == ApiKeyLink)
            url = ServiceUrl(hosts.account, QStringLiteral("/user/apiKeys"));
        else if (watched == MyGedbasLink)
            url = ServiceUrl(hosts.web, QStringLiteral("/database/myFiles"));
        if (url.isValid()) {
            OpenUrlOrFile(url.toString(QUrl::FullyEncoded));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace wzk
