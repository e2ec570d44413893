/*
 * Builds and runs the source and media tabs of a fact, for a person or, with a name prefix, for a
 * partnership. Show() lists the fact's citations and ShowCitation() puts one into the boxes;
 * before another is shown, StoreShownCitationNow() writes the boxes back to the one they belong
 * to. m_sourceTag says what the boxes stand for: a row of the list, -1 for a fact with no citation
 * shown, where typing makes one, or -2 for nothing to store. While m_filling is set, row and text
 * changes come from the code and not from the user. The media are left to two TMediaSheet objects,
 * one for the fact and one for the citation.
 */
#include "ui/editor/FactSourceSheets.h"
#include "ui/editor/SourceChoiceDialog.h"
#include "ui/editor/MediaSheet.h"
#include "ui/editor/MediaThumbs.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/Media.h"
#include "core/MediaAttach.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/EventLinks.h"
#include "ui/editor/EditorIcons.h"
#include "core/RecordTexts.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// The object name for the prefix: "FactSourceList" becomes
// "SpouseSourceList", "_FactPicTitle" "_SpousePicTitle", "PicTabSheet"
// "SpousePicTabSheet".
QString PrefixedName(const QString& prefix, const char* base)
{
    QString name = QString::fromLatin1(base);
    if (prefix.isEmpty())
        return name;
    // The underscore is set aside so that the test for "Fact" sees the real start of the name, and
    // is put back in front at the end.
    const bool hidden = name.startsWith(u'_');
    if (hidden)
        name = name.mid(1);
    name = name.startsWith(u"Fact") ? prefix + name.mid(4) : prefix + name;
    return hidden ? u'_' + name : name;
}

template <typename W>
W* PrefixNamed(W* w, const QString& prefix, const char* base)
{
    w->setObjectName(PrefixedName(prefix, base));
    return w;
}

QToolButton* SheetButton(const QString& prefix, const char* name, const char* text, const char* hint)
{
    auto* b = PrefixNamed(new QToolButton, prefix, name);
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

TMyData* SheetNodeOf(const QListWidgetItem* item)
{
    // The pointer went in as void* made from a TMyData*, so it has to come out as exactly that
    // type.
    return item ? static_cast<TMyData*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// The entry only points at the node and does not own it. When the node is deleted its entry must
// go as well, or SheetNodeOf() returns a dangling pointer.
QListWidgetItem* AddItem(QListWidget* list, const QString& text, TMyData* node)
{
    auto* item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(node)));
    return item;
}

void SetLine(QLineEdit* e, const QString& text)
{
    e->setText(text);
    // Text put in by the code must not count as typed by the user.
    e->setModified(false);
}

}  // namespace

TFactSourceSheets::TFactSourceSheets(QTabWidget* tabs, const QString& prefix, bool withDate)
    : QObject(tabs), m_withDate(withDate), m_partnership(!prefix.isEmpty())
{
    // Sources come first, because BuildMedia() adds a page to SourcePages, which is made there.
    BuildSources(tabs, prefix);
    BuildMedia(tabs, prefix, withDate);
}

void TFactSourceSheets::BuildSources(QTabWidget* tabs, const QString& prefix)
{
    SourcesSheet = PrefixNamed(new QWidget, prefix, "SourcesTabSheet");
    tabs->addTab(SourcesSheet, QStringLiteral("Quellen"));
    auto* l = new QHBoxLayout(SourcesSheet);
    // The citation's pages with the list of citations at their right, the
    // splitter between (shown with the list, from two citations on); the
    // list's buttons below.
    auto* column = new QVBoxLayout;
    m_sourceSplit = PrefixNamed(new QSplitter(Qt::Horizontal), prefix, "FactSourceSplitterBox");
    // Neither side can be dragged down to nothing; the list is hidden by UpdateSourceButtons()
    // instead.
    m_sourceSplit->setChildrenCollapsible(false);
    column->addWidget(m_sourceSplit, 1);
    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    l->addLayout(column, 1);
    SourceList = PrefixNamed(new QListWidget, prefix, "FactSourceList");
    SourceNew = SheetButton(prefix, "FactSourceNew", "+", "weitere Quelle hinzufügen");
    SourceDel = SheetButton(prefix, "FactSourceDel", "✕", "ausgewählte Quelle löschen");
    SourceUp = SheetButton(prefix, "FactSourceUp", "▲", "nach oben");
    SourceDown = SheetButton(prefix, "FactSourceDown", "▼", "nach unten");
    for (QToolButton* b : {SourceNew, SourceDel, SourceUp, SourceDown})
        buttons->addWidget(b);
    buttons->addStretch();
    connect(SourceUp, &QToolButton::clicked, this, [this] { CitationMove(true); });
    connect(SourceDown, &QToolButton::clicked, this, [this] { CitationMove(false); });
    // Beside delete: the citation shown goes on to relatives and other facts.
    SourceCopy = SheetButton(prefix, "FactSourceCopy", "", "ausgewählte Quelle kopieren");
    SetCopyButtonIcon(SourceCopy);
    buttons->insertWidget(buttons->indexOf(SourceDel) + 1, SourceCopy);
    connect(SourceCopy, &QToolButton::clicked, this, [this] {
        // The callback is looked up at the click, so the owner may set it after the sheets are
        // built; without one the button does nothing.
        if (CopyClick)
            CopyClick();
    });

    SourcePages = PrefixNamed(new QTabWidget, prefix, "FactSourcePageControl");
    auto page = [&](const char* name, const char* caption) {
        auto* w = PrefixNamed(new QWidget, prefix, name);
        SourcePages->addTab(w, QString::fromUtf8(caption));
        return w;
    };
    m_textPage = page("FactSourcesTextTabSheet", "Text");
    SourceMemo = PrefixNamed(new QPlainTextEdit, prefix, "FactSourceMemo");
    {
        auto* v = new QVBoxLayout(m_textPage);
        v->addWidget(SourceMemo, 1);
        // The button sits in a panel of its own so that ShowCitation() can hide the whole row for
        // a linked citation.
        auto* panel = PrefixNamed(new QWidget, prefix, "FactSourceTextAddSourcePanel");
        auto* h = new QHBoxLayout(panel);
        h->setContentsMargins(0, 0, 0, 0);
        SourceAdd2 = SheetButton(prefix, "FactSourceAdd2", "Quellenverwaltung: auswählen/hinzufügen",
                            "Quellenverwaltung: auswählen/hinzufügen");
        SourceAdd2->setToolButtonStyle(Qt::ToolButtonTextOnly);
        h->addWidget(SourceAdd2);
        h->addStretch();
        v->addWidget(panel);
    }
    m_sourcePage = page("FactSourcesSourceTabSheet", "Quelle");
    {
        auto* f = new QFormLayout(m_sourcePage);
        SourceTitle = PrefixNamed(new QLineEdit, prefix, "QuelleTitelEdit");
        SourceTitle->setReadOnly(true);
        SourcePage = PrefixNamed(new QLineEdit, prefix, "QuelleSeiteEdit");
        SourceDate = PrefixNamed(new QLineEdit, prefix, "QuelleDatumEdit");
        SourceWeb = PrefixNamed(new QLineEdit, prefix, "QuelleInternetEdit");
        m_sourceLabels = {PrefixNamed(new QLabel(QStringLiteral("Titel:")), prefix, "QuelleTitelLabel"),
                          PrefixNamed(new QLabel(QStringLiteral("Seite:")), prefix, "QuelleSeiteLabel"),
                          PrefixNamed(new QLabel(QStringLiteral("Datum:")), prefix, "QuelleDatumLabel"),
                          PrefixNamed(new QLabel(QStringLiteral("Internet:")), prefix, "QuelleInternetLabel")};
        f->addRow(m_sourceLabels[0], SourceTitle);
        f->addRow(m_sourceLabels[1], SourcePage);
        f->addRow(m_sourceLabels[2], SourceDate);
        SourceWebLink = SheetButton(prefix, "SourceWebLink", "🌐", "Internet aufrufen");
        SourceWebLink->setCursor(Qt::PointingHandCursor);
        SourceWebLink->setVisible(false);
        auto* web = new QHBoxLayout;
        web->addWidget(SourceWeb, 1);
        web->addWidget(SourceWebLink);
        f->addRow(m_sourceLabels[3], web);
        SourceEdit = SheetButton(prefix, "FactSourceEdit", "Quelle bearbeiten", "Quelle bearbeiten");
        SourceEdit->setToolButtonStyle(Qt::ToolButtonTextOnly);
        f->addRow(SourceEdit);
    }
    QWidget* quote = m_quotePage = page("FactSourcesCitationTabSheet", "Zitat");
    QuoteMemo = PrefixNamed(new QPlainTextEdit, prefix, "FactSourceCitationMemo");
    (new QVBoxLayout(quote))->addWidget(QuoteMemo);
    QWidget* note = m_notePage = page("FactSourcesNoteTabSheet", "Notizen");
    SourceNoteMemo = PrefixNamed(new QPlainTextEdit, prefix, "FactSourceNoteMemo");
    (new QVBoxLayout(note))->addWidget(SourceNoteMemo);
    QWidget* quality = m_qualityPage = page("FactSourcesQualityTabSheet", "Qualität");
    {
        auto* v = new QVBoxLayout(quality);
        Quality = PrefixNamed(new QComboBox, prefix, "FactSourceQualityComboBox");
        // The order is the stored meaning: the index of an entry is the quality that
        // CitationInput() hands on, with 0 for no statement.
        for (const char* t :
             {"keine Angabe", "unzuverlässig/geschätzt", "fragwürdig", "Sekundärquelle", "sicher/Primärquelle"})
            Quality->addItem(QString::fromUtf8(t));
        v->addWidget(Quality);
        v->addStretch();
    }
    m_sourceSplit->addWidget(SourcePages);
    m_sourceSplit->addWidget(SourceList);
    m_sourceSplit->setStretchFactor(0, 2);
    m_sourceSplit->setStretchFactor(1, 1);
    // Handle 1 is the one between the two widgets; handle 0 exists in Qt but is never shown. It
    // can be named only after both widgets are in.
    m_sourceSplit->handle(1)->setObjectName(PrefixedName(prefix, "FactSourceSplitter"));

    connect(SourceList, &QListWidget::currentRowChanged, this, [this] {
        // When this arrives the boxes still hold the citation left behind, and CitationSelected()
        // stores them before it shows the new one. Rows set by the code are skipped, as their
        // callers do the storing and showing themselves.
        if (!m_filling)
            CitationSelected();
    });
    connect(SourceNew, &QToolButton::clicked, this, [this] { CitationNew(); });
    connect(SourceAdd2, &QToolButton::clicked, this, [this] { SourceAddAction(true); });
    connect(SourceEdit, &QToolButton::clicked, this, [this] { SourceEditClick(); });
    // Not held back by m_filling, so the button is right after a citation is loaded as well as
    // while typing.
    connect(SourceWeb, &QLineEdit::textChanged, this, [this] { SourceWebLink->setVisible(!SourceWeb->text().isEmpty()); });
    connect(SourceWebLink, &QToolButton::clicked, this, [this] {
        if (OpenWeb)
            OpenWeb(SourceWeb->text());
    });
    // The tab pictures follow what is typed.
    for (QPlainTextEdit* memo : {SourceMemo, QuoteMemo, SourceNoteMemo})
        connect(memo, &QPlainTextEdit::textChanged, this, [this] { UpdateCitationIcons(); });
    connect(Quality, &QComboBox::currentIndexChanged, this, [this] { UpdateCitationIcons(); });
    connect(SourceDel, &QToolButton::clicked, this, [this] { CitationDelete(true); });
    // The entry of a text citation follows its text.
    connect(SourceMemo, &QPlainTextEdit::textChanged, this, [this] {
        // A linked citation is left out because its entry is named after the source record, not
        // after the memo. Without a row in m_sourceTag there is no entry to rename.
        if (m_filling || m_sourceTag < 0 || !m_citation || IsLinkedCitation(m_citation))
            return;
        if (QListWidgetItem* item = SourceList->item(m_sourceTag)) {
            const QString text = SourceMemo->toPlainText();
            // The dots keep an entry without visible text recognisable and clickable; a text of
            // blanks alone counts as none.
            item->setText(text.trimmed().isEmpty() ? QStringLiteral("...") : text);
        }
    });
}

void TFactSourceSheets::BuildMedia(QTabWidget* tabs, const QString& prefix, bool withDate)
{
    MediaSheet = PrefixNamed(new QWidget, prefix, "PicTabSheet");
    tabs->addTab(MediaSheet, QStringLiteral("Medien"));
    Media = new TMediaSheet(MediaSheet, [prefix](const char* part) { return MediaSheetPartName(prefix, "Pic", part); },
                            withDate);
    // The person is asked for at each use rather than kept, so the sheet follows when another one
    // is shown.
    Media->Person = [this] { return CurrentPerson(); };
    MediaList = Media->View;
    MediaInfo = Media->Info;
    MediaTitle = Media->Title;
    MediaDate = Media->Date;
    MediaDateLabel = Media->DateLabel;
    MediaCategory = Media->Category;
    MediaAdd = Media->AddButton;
    MediaDel = Media->DelButton;

    // The media of the citation shown, on its own page; adding to a fact
    // without a citation makes one.
    m_picsPage = PrefixNamed(new QWidget, prefix, "FactSourcesPicsTabSheet");
    SourcePages->addTab(m_picsPage, QStringLiteral("Medien"));
    CitationMedia = new TMediaSheet(
        m_picsPage, [prefix](const char* part) { return MediaSheetPartName(prefix, "SourcePic", part); }, false);
    CitationMedia->Person = [this] { return CurrentPerson(); };
    CitationMedia->MarkEveryRemoval = m_partnership;
    // Called when a medium needs a citation to hang on; with no fact shown there is none to make
    // and null is returned.
    CitationMedia->MakeNode = [this]() -> TMyData* { return m_node ? MakeCitationForMedia() : nullptr; };
    CitationMedia->ListChanged = [this] { UpdateCitationIcons(); };
    CitationMedia->Attached = [this] { AskSourceName(); };
    // A pasted picture's title names a citation without text.
    CitationMedia->Pasted = [this](const QString& title) {
        // A text already there wins over the picture's title.
        if (SourceMemo->toPlainText().isEmpty())
            SourceMemo->setPlainText(title);
        // The text goes into the record at once rather than with the next store, but only where
        // the citation has no value of its own yet, so a link or an older text is never
        // overwritten.
        if (m_citation && m_citation->GetValue().isEmpty() && !SourceMemo->toPlainText().isEmpty()) {
            m_citation->SetValue(SourceMemo->toPlainText());
            if (QListWidgetItem* item = SourceList->currentItem())
                item->setText(CitationListText(m_citation));
        }
    };
}

// ---- showing ---------------------------------------------------------------------------------

void TFactSourceSheets::Show(TMyData* node, bool sources, bool media)
{
    m_filling = true;
    m_node = node;
    // -2 before anything else, so that CitationSelected() below does not write the boxes of the
    // former fact into the new one. What was typed there has to be stored before Show() is called.
    m_sourceTag = -2;
    m_citation = nullptr;
    // The entries are rebuilt from the SOUR lines directly below the fact, in their order in the
    // record; deeper ones are not looked for.
    SourceList->clear();
    if (node && sources)
        for (int i = 0; i < node->ChildCount(); ++i)
            if (TMyData* c = node->GetChild(i); c && c->GetTag() == u"SOUR")
                AddItem(SourceList, CitationListText(c), c);
    if (SourceList->count() > 0)
        SourceList->setCurrentRow(0);
    m_filling = false;
    // Called by hand, since row changes during the filling were ignored. It also runs for an empty
    // list, which empties the boxes.
    CitationSelected();
    // CitationSelected() leaves -1 for a fact without entries, which would let typing make a
    // citation. With the sources not shown, that has to be off.
    if (!sources)
        m_sourceTag = -2;
    Media->Show(node && media ? node : nullptr);
}

void TFactSourceSheets::ShowCitation(TMyData* c)
{
    // The old value is kept and put back, because callers may be filling already and must not find
    // the flag cleared too early.
    const bool wasFilling = m_filling;
    m_filling = true;
    // c is null when the list has no current entry; the boxes are then filled from what
    // ReadCitation() gives for null.
    m_citation = c;
    const bool linked = IsLinkedCitation(c);
    const TCitationInput in = ReadCitation(c);
    SourceMemo->setPlainText(in.text);
    // The text of a linked citation belongs to the source record, which other citations may share,
    // so it cannot be typed over here.
    SourceMemo->setReadOnly(linked);
    // A linked citation's title is the record's: read-only, the link button gone.
    SourceMemo->viewport()->setCursor(linked ? Qt::PointingHandCursor : Qt::IBeamCursor);
    SourceAdd2->parentWidget()->setVisible(!linked);
    // Editing the source, page, date and web address make sense only with a record behind the
    // citation; a plain text citation has these boxes greyed.
    SourceEdit->setEnabled(linked);
    for (QWidget* w : {static_cast<QWidget*>(SourcePage), static_cast<QWidget*>(SourceDate),
                       static_cast<QWidget*>(SourceWeb)})
        w->setEnabled(linked);
    for (QLabel* label : m_sourceLabels)
        label->setEnabled(linked);
    // The record can be missing although the citation is a link, for instance after the source was
    // deleted. The title then stays empty and so does the tab's picture.
    const TMyData* record = linked ? AllData->GetRecord(QStringLiteral("SOUR"), c->GetValue()) : nullptr;
    SourceTitle->setText(record ? GetSourceShortTitle(record) : QString());
    SetLine(SourcePage, in.page);
    SetLine(SourceDate, in.date);
    SetLine(SourceWeb, in.web);
    QuoteMemo->setPlainText(in.quote);
    SourceNoteMemo->setPlainText(in.note);
    Quality->setCurrentIndex(in.quality);
    // A linked citation shows its source, a text citation its text.
    QWidget* active = SourcePages->currentWidget();
    // The current page was noted before this, because Qt moves to another page by itself when the
    // current one is hidden. Only a user on the text or source page is moved to its counterpart;
    // one reading the quote or notes stays there through all citations.
    SourcePages->setTabVisible(SourcePages->indexOf(m_sourcePage), linked);
    SourcePages->setTabVisible(SourcePages->indexOf(m_textPage), !linked);
    if (active == m_textPage && linked)
        SourcePages->setCurrentWidget(m_sourcePage);
    else if (active == m_sourcePage && !linked)
        SourcePages->setCurrentWidget(m_textPage);
    m_filling = wasFilling;
    // After the boxes, so that the citation's media list belongs to the citation already set in
    // m_citation.
    CitationMedia->Show(c);
    UpdateCitationIcons();
}

void TFactSourceSheets::UpdateCitationIcons()
{
    auto set = [this](QWidget* page, bool content, const char* icon) {
        SetEditorTabIcon(SourcePages, page, content ? QString::fromLatin1(icon) : QStringLiteral("empty"));
    };
    set(m_textPage, !SourceMemo->toPlainText().isEmpty(), "page_white_text");
    set(m_sourcePage, !SourceTitle->text().isEmpty(), "book");
    set(m_quotePage, !QuoteMemo->toPlainText().isEmpty(), "comment");
    set(m_notePage, !SourceNoteMemo->toPlainText().isEmpty(), "page_white_text");
    // "Sekundärquelle" is entry 3 and gives "barchart-3". Entry 0, and -1 for no entry at all,
    // give the empty picture.
    const int entry = Quality->currentIndex();
    SetEditorTabIcon(SourcePages, m_qualityPage,
                     entry > 0 ? QStringLiteral("barchart-") + QString::number(entry) : QStringLiteral("empty"));
    // The sheet is made in BuildMedia(), after the signals that lead here have been connected.
    if (CitationMedia)
        set(m_picsPage, CitationMedia->View->count() > 0, "picture-zq");
}

// Depends on the list, its current row, m_citation and the memo, so it has to be called after all
// of these are up to date.
void TFactSourceSheets::UpdateSourceButtons()
{
    const int n = SourceList->count();
    const int s = SourceList->currentRow();
    SourceNew->setVisible(n >= 1);
    SourceList->setVisible(n >= 2);  // its splitter handle with it
    SourceDel->setEnabled(s >= 0);
    // A lone citation can be deleted only when it holds something; from two on, an empty one can
    // go as well. With no citation the button is hidden.
    SourceDel->setVisible(n >= 2 || (n == 1 && !IsEmpty(SheetNodeOf(SourceList->item(0)))));
    SourceUp->setVisible(n >= 2);
    SourceDown->setVisible(n >= 2);
    SourceUp->setEnabled(n >= 2 && s >= 1);
    // With 3 entries, row 0 can only go down, row 1 both ways and row 2 only up.
    SourceDown->setEnabled(n >= 2 && s >= 0 && s < n - 1);
    // Copy: whenever there is a citation or a text to make one of.
    const bool copy = m_citation || !SourceMemo->toPlainText().isEmpty();
    SourceCopy->setVisible(copy);
    // A partnership needs a chosen entry to copy; for a person, text typed without a citation is
    // enough.
    SourceCopy->setEnabled(m_partnership ? s >= 0 : copy);
}

void TFactSourceSheets::CitationMove(bool up)
{
    // What the tabs hold stays with its citation.
    StoreShownCitationNow();
    // The row is read after storing, because a citation left empty loses its entry there and the
    // rows behind it move up.
    const int i = SourceList->currentRow(), j = up ? i - 1 : i + 1;
    if (i < 0 || j < 0 || j >= SourceList->count())
        return;
    TMyData* a = SheetNodeOf(SourceList->item(i));
    TMyData* b = SheetNodeOf(SourceList->item(j));
    // The record is changed first and the list follows only when that worked, so both keep the
    // same order.
    if (!a || !b || !a->SwapPositionWith(b))
        return;
    if (TPerson* p = CurrentPerson())
        p->SetModified(true);
    const bool wasFilling = m_filling;
    m_filling = true;
    {
        const QSignalBlocker quiet(SourceList);
        // The entry is taken out before it is put in, so j counts in the shortened list. Moving
        // row 1 down takes it out and inserts at 2, which is just behind its former neighbour.
        SourceList->insertItem(j, SourceList->takeItem(i));
        SourceList->setCurrentRow(j);
    }
    // The shown citation keeps its boxes but has a new row: with i = 2 and j = 1 a tag of 2
    // becomes 1. A stale tag would make the next store rename the wrong entry.
    if (m_sourceTag == i)
        m_sourceTag = j;
    else if (m_sourceTag == j)
        m_sourceTag = i;
    m_filling = wasFilling;
    UpdateSourceButtons();
}

// ---- citations -------------------------------------------------------------------------------

bool TFactSourceSheets::CitationPending() const { return m_node && m_sourceTag != -2; }

TCitationInput TFactSourceSheets::CitationInput() const
{
    TCitationInput in;
    in.text = SourceMemo->toPlainText();
    in.page = SourcePage->text();
    in.date = SourceDate->text();
    in.web = SourceWeb->text();
    in.quote = QuoteMemo->toPlainText();
    in.note = SourceNoteMemo->toPlainText();
    // A combo box without a choice reports -1, which is stored as 0, no statement.
    in.quality = Quality->currentIndex() < 0 ? 0 : Quality->currentIndex();
    return in;
}

// For when the storing was done elsewhere: the lists are only brought into line with it. left is
// the citation that remained, or null when none did.
void TFactSourceSheets::Stored(TMyData* left)
{
    Media->Stored();
    if (CitationPending())
        StoredCitation(left);
}

// Brings list, m_citation and m_sourceTag into line after a store. Depending on the tag before and
// on what is left, an entry is added, removed or renamed; with neither a row nor a citation left
// the list stays as it is.
void TFactSourceSheets::StoredCitation(TMyData* left)
{
    const bool wasFilling = m_filling;
    m_filling = true;
    if (m_sourceTag == -1 && left) {
        // Typing with no citation shown made one.
        SourceList->setCurrentItem(AddItem(SourceList, CitationListText(left), left));
    } else if (m_sourceTag >= 0 && !left) {
        // The citation shown was left empty and went.
        delete SourceList->takeItem(m_sourceTag);
        // Qt usually picks a new current row when one is taken out. Where it has not, the entry
        // that moved into the gap is chosen, or the last one.
        if (SourceList->currentRow() < 0 && SourceList->count() > 0)
            SourceList->setCurrentRow(qMin(m_sourceTag, SourceList->count() - 1));
    } else if (left && m_sourceTag >= 0) {
        if (QListWidgetItem* item = SourceList->item(m_sourceTag))
            item->setText(CitationListText(left));
    }
    m_citation = left;
    // The row is looked up again by the node, since adding or removing an entry may have moved it.
    // With no citation left the tag stays at -1, so typing can make a new one.
    m_sourceTag = -1;
    for (int i = 0; left && i < SourceList->count(); ++i)
        if (SheetNodeOf(SourceList->item(i)) == left)
            m_sourceTag = i;
    m_filling = wasFilling;
    UpdateSourceButtons();
}

void TFactSourceSheets::StoreShownCitationNow()
{
    // With the tag at -1, null is passed instead of a citation, which asks for a new one if the
    // boxes hold anything. With -2 nothing is pending and the boxes are left alone.
    if (CitationPending())
        StoredCitation(StoreShownCitation(CurrentPerson(), m_node, m_sourceTag >= 0 ? m_citation : nullptr, CitationInput()));
}

// The order is fixed: first the boxes are stored under the old tag and citation, then the new one
// is shown, then the tag is set. Setting the tag earlier would store the old text in the new
// citation.
void TFactSourceSheets::CitationSelected()
{
    StoreShownCitationNow();
    // Read after storing, because an emptied citation may just have lost its entry and the current
    // row may have changed.
    QListWidgetItem* item = SourceList->currentItem();
    ShowCitation(SheetNodeOf(item));
    m_sourceTag = item ? SourceList->row(item) : (m_node ? -1 : -2);
    UpdateSourceButtons();
}

void TFactSourceSheets::CitationNew()
{
    if (!m_node)
        return;
    StoreShownCitationNow();
    int row = -1;
    // An empty entry is used again rather than adding a second. With the entries "Kirchenbuch" and
    // "...", row 1 is chosen and no third one appears.
    for (int i = 0; i < SourceList->count() && row < 0; ++i)
        if (CitationListText(SheetNodeOf(SourceList->item(i))) == u"..." && IsEmpty(SheetNodeOf(SourceList->item(i))))
            row = i;
    // Keeps the row change from calling CitationSelected() in between; it is called once below,
    // after the tag is set.
    m_filling = true;
    if (row < 0) {
        AddItem(SourceList, QStringLiteral("..."), AddCitation(m_node));
        row = SourceList->count() - 1;
    }
    SourceList->setCurrentRow(row);
    m_filling = false;
    m_sourceTag = -2;  // stored already
    CitationSelected();
    SourcePages->setCurrentWidget(m_textPage);
    SourceMemo->setFocus();
}

void TFactSourceSheets::CitationDelete(bool ask)
{
    const int i = SourceList->currentRow();
    TMyData* c = SheetNodeOf(SourceList->item(i));
    if (i < 0 || !c)
        return;
    // Text typed into an entry not yet stored counts as content too.
    const bool content = !IsEmpty(c) || SourceList->item(i)->text() != u"...";
    if (ask && content &&
        ShowMessageBox(TranslateKey(QStringLiteral("RemoveLink")), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                       QStringLiteral("RemoveLink")) != IDYES)
        return;
    // Nothing may be stored from here on: the boxes still hold the deleted citation's text and
    // would bring it back into the record.
    m_sourceTag = -2;
    m_filling = true;
    // The entry goes before the citation, so that no entry points at a node already deleted.
    delete SourceList->takeItem(i);
    DeleteCitation(CurrentPerson(), c);
    m_citation = nullptr;
    // The following entry takes over the row; after the last one is deleted, the one before it
    // does. Deleting row 2 of 3 leaves 2 entries and chooses qMin(2, 1) = 1.
    if (SourceList->count() > 0)
        SourceList->setCurrentRow(qMin(i, SourceList->count() - 1));
    m_filling = false;
    CitationSelected();
}

// ---- source records -----------------------------------------------------------------------------

std::function<bool(const TFactSourceSheets::TSourceManagerCall& call, TMyData*& chosen)>
    TFactSourceSheets::SourceManager = &ChooseSourceRecord;

// Links the shown citation to a source record in three ways: with nothing typed the manager is
// asked for a source, a citation linked already offers its record, and typed text is looked up or
// made into a record. Without the dialog the last two go ahead unasked, while the first still
// needs the manager.
void TFactSourceSheets::SourceAddAction(bool dialog)
{
    if (!m_node || !AllData)
        return;
    // What was typed goes into the record first (text typed with nothing
    // shown becomes a citation); an empty citation goes.
    StoreShownCitationNow();
    // After storing, the tag tells whether a citation is left; an emptied one is gone, and its
    // pointer must not be used.
    TMyData* c = m_sourceTag >= 0 ? m_citation : nullptr;
    const QString text = SourceMemo->toPlainText();
    TMyData* source = nullptr;
    // source is set only when the manager was confirmed, so a cancelled call leaves it null and
    // nothing gets linked.
    auto ask = [&](const TSourceManagerCall& call) {
        TMyData* chosen = nullptr;
        if (!SourceManager || !SourceManager(call, chosen))
            return false;
        source = chosen;
        return true;
    };
    if ((!c || IsEmpty(c)) && text.isEmpty()) {
        // Nothing to make a record of: the manager's list, a new source started.
        TSourceManagerCall call;
        call.StartWithNewSource = true;
        if (!ask(call) || !source)
            return;
    } else if (c && coretext::IsXref(c->GetValue())) {
        // A link already: its record (none when it was deleted: the whole list).
        TSourceManagerCall call;
        call.EditSource = AllData->GetRecord(QStringLiteral("SOUR"), c->GetValue());
        if (dialog && (!ask(call) || !source))
            return;
        if (!dialog)
            source = call.EditSource;
    } else {
        // A record of the typed text: with the dialog a source of exactly that
        // title is taken; otherwise a new one gets the citation's lines.
        TMyData* made = nullptr;
        TSourceManagerCall call;
        call.EditSource = dialog ? AllData->FindSourceByTitle(text) : nullptr;
        // made remembers that the record is new, so that only a record made here is taken back
        // below and never one found by its title.
        if (!call.EditSource)
            call.EditSource = made = MakeSourceFromCitation(c, text);
        if (dialog) {
            // Cancelling, or confirming without a choice, must leave no trace: the new record is
            // undone and the citation gets its lines back.
            if (!ask(call) || !source) {
                if (made)
                    UndoMakeSource(made, c);
                return;
            }
        } else {
            source = call.EditSource;
        }
    }
    if (!source)
        return;
    m_filling = true;
    // The citation is made only now, when a source is certain, so a cancelled choice leaves no
    // empty one behind.
    if (!c) {
        c = AddCitation(m_node);
        AddItem(SourceList, QStringLiteral("..."), c);
        SourceList->setCurrentRow(SourceList->count() - 1);
    }
    LinkCitation(CurrentPerson(), c, source);
    // The entry is found by its node rather than by a remembered row, and its text is read anew
    // because it now comes from the source.
    for (int i = 0; i < SourceList->count(); ++i)
        if (SheetNodeOf(SourceList->item(i)) == c) {
            SourceList->item(i)->setText(CitationListText(c));
            SourceList->setCurrentRow(i);
        }
    m_filling = false;
    // The boxes still hold the text from before the link. Storing them now would write that over
    // the link, so CitationSelected() is made to load only.
    m_sourceTag = -2;
    CitationSelected();
    // Linking has usually hidden the text page, so the visible one of the two is chosen, as a
    // hidden page cannot be brought to the front.
    SourcePages->setCurrentWidget(SourcePages->isTabVisible(SourcePages->indexOf(m_textPage)) ? m_textPage
                                                                                              : m_sourcePage);
    SourcePage->setFocus();
    if (SourcesChanged)
        SourcesChanged();
}

void TFactSourceSheets::SourceEditClick()
{
    // A text citation has no record to edit, and without a manager there is nothing to edit it
    // with.
    if (!m_citation || !IsLinkedCitation(m_citation) || !SourceManager)
        return;
    TSourceManagerCall call;
    call.EditSource = AllData->GetRecord(QStringLiteral("SOUR"), m_citation->GetValue());
    TMyData* chosen = nullptr;
    // What the manager returns as chosen is not used: the citation keeps its link, and only the
    // texts taken from the record are read again.
    if (!SourceManager(call, chosen))
        return;
    // Several citations may name the record: every entry is renewed.
    const bool wasFilling = m_filling;
    // The memo is filled by the code here, so its change must not be taken for typing.
    m_filling = true;
    SourceTitle->setText(GetSourceShortTitle(call.EditSource));
    SourceMemo->setPlainText(ReadCitation(m_citation).text);
    for (int i = 0; i < SourceList->count(); ++i)
        SourceList->item(i)->setText(CitationListText(SheetNodeOf(SourceList->item(i))));
    m_filling = wasFilling;
    UpdateCitationIcons();
    if (SourcesChanged)
        SourcesChanged();
}

void TFactSourceSheets::ShowTextOrSourcePage()
{
    // The title is filled only for a link whose record exists, so a citation with a missing record
    // asks for the text page.
    SourcePages->setCurrentWidget(SourceTitle->text().isEmpty() ? m_textPage : m_sourcePage);
}

// ---- media -------------------------------------------------------------------------------------

int TFactSourceSheets::ShownMedium() const { return Media->ShownMedium(); }
TMediaBoxes TFactSourceSheets::MediaInput() const { return Media->Input(); }
void TFactSourceSheets::MediumAdd() { Media->Add(); }
void TFactSourceSheets::MediumDelete(bool ask) { Media->Delete(ask); }

// Needs a fact in m_node; the callback in BuildMedia() tests that before calling.
TMyData* TFactSourceSheets::MakeCitationForMedia()
{
    // What the citation tabs hold is stored first; the new citation is shown.
    StoreShownCitationNow();
    m_filling = true;
    TMyData* c = AddCitation(m_node);
    AddItem(SourceList, CitationListText(c), c);
    // The new line is the last one in the list, so its row is the count less one.
    SourceList->setCurrentRow(SourceList->count() - 1);
    m_filling = false;
    // Citation and tag are set directly instead of through CitationSelected(), which would show
    // the citation's media sheet anew while it is in the middle of adding.
    m_citation = c;
    m_sourceTag = SourceList->count() - 1;
    const bool wasFilling = m_filling;
    m_filling = true;
    // Emptied with m_filling set, so that the entry keeps the text just given to it.
    SourceMemo->clear();
    m_filling = wasFilling;
    UpdateSourceButtons();
    return c;
}

void TFactSourceSheets::AskSourceName()
{
    // A citation without text is named after its first medium.
    if (!m_citation || !SourceMemo->toPlainText().isEmpty() || IsLinkedCitation(m_citation) ||
        !SourcePages->isTabVisible(SourcePages->indexOf(m_textPage)))
        return;
    // The title of the medium is offered as the name and may be changed by the user.
    QString name = m_citation->GetValueByPath(u"OBJE.TITL");
    if (!AskSourceNameHook || !AskSourceNameHook(name)) {
        // Without a name the medium just added is taken off again, so refusing leaves no unnamed
        // citation with a medium.
        CitationMedia->DeleteLast();
        return;
    }
    // Not held back by m_filling: the change renames the entry through the memo's signal, and the
    // text reaches the record with the next store.
    SourceMemo->setPlainText(name);
}

// Kept in a variable so that another way of asking can take its place. name carries the suggestion
// in and the answer out; on a cancel or an empty answer it is left unchanged and false is
// returned.
std::function<bool(QString& name)> TFactSourceSheets::AskSourceNameHook = [](QString& name) {
    bool ok = false;
    const QString typed = QInputDialog::getText(QApplication::activeWindow(), TranslateKey(QStringLiteral("SourceName")),
                                                QString(), QLineEdit::Normal, name, &ok);
    if (!ok || typed.isEmpty())
        return false;
    name = typed;
    return true;
};

// ---- storing ---------------------------------------------------------------------------------

void TFactSourceSheets::Store()
{
    // The citation's media are stored before the citation, because storing the boxes can remove a
    // citation left empty, and the sheet must not write to it afterwards.
    Media->Store();
    CitationMedia->Store();
    StoreShownCitationNow();
}

}  // namespace wzk
