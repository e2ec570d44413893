/*
 * Shows the media of one data node as thumbnails and edits the title, date and category of the
 * selected one. Show binds the node; m_picTag then names the row whose values are in the boxes,
 * and Store writes them back to that row. Actions that change the selection or the list store or
 * drop the boxes first, change the list, then set m_picTag and refresh through ShowMedium and
 * UpdateButtons. While m_filling is set, selection signals are ignored. Without a node, MakeNode
 * can supply one when the first medium is added.
 */
#include "ui/editor/MediaSheet.h"

#include "core/Media.h"
#include "core/MediaAttach.h"
#include "core/MediaEdits.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "platform/Paths.h"
#include "ui/editor/MediaThumbs.h"

#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

// A leading underscore of the part moves to the front of the whole name: "Spouse", "Pic" and
// "_Title" give "_SpousePicTitle", and an empty prefix gives "_FactPicTitle".
QString MediaSheetPartName(const QString& prefix, const char* stem, const char* part)
{
    QString p = QString::fromLatin1(part);
    const bool hidden = p.startsWith(u'_');
    if (hidden)
        p = p.mid(1);
    const QString base = (prefix.isEmpty() ? QStringLiteral("Fact") : prefix) + QString::fromLatin1(stem) + p;
    return hidden ? u'_' + base : base;
}

TMediaSheet::TMediaSheet(QWidget* page, const std::function<QString(const char* part)>& name, bool withDate)
    : QObject(page), m_withDate(withDate)
{
    auto named = [&](auto* w, const char* part) {
        w->setObjectName(name(part));
        return w;
    };
    auto button = [&](QBoxLayout* row, const char* part, const char* text, const char* hint) {
        auto* b = named(new QToolButton, part);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        row->addWidget(b);
        return b;
    };
    auto* l = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    View = named(new QListWidget, "View");
    SetUpThumbList(View);
    left->addWidget(View, 1);
    auto* buttons = new QHBoxLayout;
    AddButton = button(buttons, "Add", "+", "Datei hinzufügen");
    DelButton = button(buttons, "Del", "✕", "Verknüpfung entfernen");
    UpButton = button(buttons, "Up", "◀", "vor");
    DownButton = button(buttons, "Down", "▶", "zurück");
    CopyButton = button(buttons, "Copy", "", "ausgewähltes Medium kopieren");
    SetCopyButtonIcon(CopyButton);
    buttons->addStretch();
    left->addLayout(buttons);
    l->addLayout(left, 2);
    Info = named(new QWidget, "Info");
    auto* f = new QFormLayout(Info);
    Title = named(new QLineEdit, "_Title");
    f->addRow(named(new QLabel(QStringLiteral("Titel:")), "TitleLabel"), Title);
    Date = named(new QLineEdit, "_Date");
    DateLabel = named(new QLabel(QStringLiteral("Datum:")), "DateLabel");
    f->addRow(DateLabel, Date);
    f->setRowVisible(Date, withDate);
    Category = named(new QComboBox, "CategoryCB");
    // The order matters: ShowMedium selects the stored category plus 1, so -1 shows "Sonstiges", 0
    // "Person" and 7 "ignorieren".
    for (const char* t : {"Sonstiges", "Person", "Gruppe", "Ort", "Unterschrift", "Grabstein", "Dokument",
                          "Familienbesitz", "ignorieren"})
        Category->addItem(QString::fromUtf8(t));
    f->addRow(named(new QLabel(QStringLiteral("Kategorie:")), "CategoryLabel"), Category);
    auto* open = new QHBoxLayout;
    OpenButton = button(open, "OpenPic", "Öffnen", "Medium öffnen");
    OpenPathButton = button(open, "OpenPath", "Ordner", "Verzeichnis öffnen");
    open->addStretch();
    f->addRow(open);
    l->addWidget(Info, 1);

    connect(View, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            Selected();
    });
    connect(View, &QListWidget::itemDoubleClicked, this, [this] { Open(); });
    View->installEventFilter(this);
    connect(AddButton, &QToolButton::clicked, this, [this] { Add(); });
    connect(DelButton, &QToolButton::clicked, this, [this] { Delete(true); });
    connect(UpButton, &QToolButton::pressed, this, [this] { Move(true); });
    connect(DownButton, &QToolButton::pressed, this, [this] { Move(false); });
    connect(CopyButton, &QToolButton::clicked, this, [this] {
        // Stored first, so that the copy handler finds the typed values in the node.
        Store();
        if (CopyClick)
            CopyClick();
    });
    connect(OpenButton, &QToolButton::clicked, this, [this] { Open(); });
    connect(OpenPathButton, &QToolButton::clicked, this, [this] { OpenFolder(); });
}

// Does not store what the boxes held for the previous node; a caller that wants to keep it calls
// Store first.
void TMediaSheet::Show(TMyData* node)
{
    m_filling = true;
    m_node = node;
    m_picTag = -1;
    FillMediaThumbnails(View, node);
    if (View->count() > 0)
        View->setCurrentRow(0);
    m_filling = false;
    m_picTag = View->currentRow();
    ShowMedium();
    UpdateButtons();
}

TMediaBoxes TMediaSheet::Input() const
{
    TMediaBoxes in;
    in.title = Title->text();
    in.titleModified = Title->isModified();
    in.date = Date->text();
    // isHidden reports whether the date row was switched off, not whether it is on screen, so a
    // date still counts while its tab is in the background.
    in.dateVisible = m_withDate && !Date->isHidden();
    in.dateModified = Date->isModified();
    // A combo box without a current entry reports -1, which becomes 0 here.
    in.category = qMax(0, Category->currentIndex());
    return in;
}

// Brings the thumbnail's caption in line with the stored title and clears the modified marks, so
// the same text is not reported as edited again.
void TMediaSheet::Stored()
{
    if (m_node && m_picTag >= 0)
        if (QListWidgetItem* item = View->item(m_picTag))
            item->setText(GetMediaTitleAt(m_node, m_picTag));
    Title->setModified(false);
    Date->setModified(false);
}

void TMediaSheet::Store()
{
    if (!m_node || m_picTag < 0)
        return;
    StoreMediaBoxes(P(), m_node, m_picTag, Input());
    Stored();
}

// m_picTag still names the row just left: going from row 0 to row 2, Store writes to 0 before the
// tag becomes 2.
void TMediaSheet::Selected()
{
    Store();
    m_picTag = View->currentRow();
    ShowMedium();
    UpdateButtons();
}

void TMediaSheet::ShowMedium()
{
    const int i = m_picTag;
    Info->setVisible(m_node && i >= 0);
    if (!m_node || i < 0)
        return;
    Title->setText(GetMediaTitleAt(m_node, i));
    Title->setModified(false);
    Date->setText(GetMediaDateAt(m_node, i));
    Date->setModified(false);
    // The date belongs to the media of a record itself.
    const bool date = m_withDate && !m_node->GetParent();
    static_cast<QFormLayout*>(Info->layout())->setRowVisible(Date, date);
    Category->setCurrentIndex(GetMediaCategoryAt(m_node, i) + 1);
    const QString path = GetMediaPath(m_node, i);
    OpenButton->setEnabled(!path.isEmpty());
    // A web address or mail link can be opened but has no folder to show.
    OpenPathButton->setEnabled(!path.isEmpty() && !IsWebAddress(path) && !IsMailtoLink(path));
}

// With three media and row 0 selected, only the down button is enabled; with one medium both move
// buttons are hidden. The copy button depends on CopyClick, so setting that later shows only after
// another call. ListChanged also runs on a mere change of selection.
void TMediaSheet::UpdateButtons()
{
    const int n = View->count();
    const int i = View->currentRow();
    UpButton->setEnabled(n >= 2 && i >= 1);
    DownButton->setEnabled(n >= 2 && i >= 0 && i < n - 1);
    UpButton->setVisible(n >= 2);
    DownButton->setVisible(n >= 2);
    DelButton->setEnabled(n >= 1 && i >= 0);
    CopyButton->setEnabled(n >= 1 && i >= 0);
    DelButton->setVisible(n >= 1);
    CopyButton->setVisible(n >= 1 && CopyClick != nullptr);
    AddButton->setEnabled(m_node != nullptr || MakeNode != nullptr);
    if (ListChanged)
        ListChanged();
}

// Moves the selection without storing the boxes, so callers run Store beforehand.
void TMediaSheet::SelectLast()
{
    m_filling = true;
    if (View->count() > 0)
        View->setCurrentRow(View->count() - 1);
    m_filling = false;
    m_picTag = View->currentRow();
    ShowMedium();
    UpdateButtons();
}

void TMediaSheet::AttachFiles(const QStringList& files)
{
    Store();
    int attached = 0;
    for (const QString& file : files) {
        // The node is made (a new citation) only for a file that exists.
        if (!m_node && MakeNode && QFileInfo(file).isFile())
            m_node = MakeNode();
        if (!m_node) {
            AttachMediaFileList({file}, nullptr, nullptr, {}, EditorRules, EditorRules);
            continue;
        }
        // One file per call, so Attached runs after each file that went in, not once for the whole
        // batch.
        const int now = AttachMediaFileList(
            {file}, m_node, nullptr,
            [this](int n) {
                AddMediaThumbnail(View, m_node, n);
                if (TPerson* p = P())
                    p->SetModified(true);
            },
            EditorRules, EditorRules);
        attached += now;
        if (now && Attached)
            Attached();
    }
    SelectLast();
}

// Tries the clipboard first: a result of "." ends the action, an empty one leads on to the file
// dialog, and anything else is the path of the picture to attach.
void TMediaSheet::Add()
{
    if (!m_node && !MakeNode)
        return;
    Store();
    QString title;
    const QString pasted = PastePictureFromClipboard(&title);
    if (pasted == QLatin1String("."))
        return;
    if (!pasted.isEmpty()) {
        // The node is made only once there is a picture, so ending the action earlier leaves no
        // empty node behind.
        if (!m_node)
            m_node = MakeNode();
        if (!m_node)
            return;
        if (Pasted)
            Pasted(title);
        // The count before attaching is the index of the new medium: with two media present it
        // becomes number 2.
        const int n = MediaCount(m_node);
        if (AttachMediaFile(pasted, m_node, nullptr, EditorRules, EditorRules)) {
            SetMediaTitleAt(m_node, n, title);
            AddMediaThumbnail(View, m_node, n);
            if (TPerson* p = P())
                p->SetModified(true);
        }
        SelectLast();
        return;
    }
    AttachFiles(ChooseMediaFiles(View));
}

void TMediaSheet::Delete(bool ask)
{
    const int i = View->currentRow();
    if (!m_node || i < 0)
        return;
    m_picTag = -1;  // what the boxes held goes with the medium
    // Removing a row can change the selection and so call Selected; with m_picTag at -1 its Store
    // does nothing. If the removal does not happen, the tag is restored and the boxes belong to
    // their row again.
    if (!RemoveMediaItem(View, P(), m_node, i, ask, MarkEveryRemoval)) {
        m_picTag = i;
        return;
    }
    m_picTag = View->currentRow();
    ShowMedium();
    UpdateButtons();
}

// Only the row disappears; Input still reports the category the box holds.
void TMediaSheet::HideCategory()
{
    static_cast<QFormLayout*>(Info->layout())->setRowVisible(Category, false);
}

// The selection moves silently, then Delete works on the current row without asking. An empty list
// has no current row, so nothing happens.
void TMediaSheet::DeleteLast()
{
    m_filling = true;
    if (View->count() > 0)
        View->setCurrentRow(View->count() - 1);
    m_filling = false;
    Delete(false);
}

void TMediaSheet::Move(bool up)
{
    const int i = View->currentRow();
    const int j = up ? i - 1 : i + 1;
    if (!m_node || i < 0 || j < 0 || j >= View->count())
        return;
    // The boxes are written while row i still holds their medium. The tag then stays at -1 during
    // the move, so a selection signal cannot store them under an index that now means another
    // medium.
    Store();
    m_picTag = -1;
    if (!MoveMediaItem(View, P(), m_node, i, j)) {
        m_picTag = i;
        return;
    }
    m_picTag = j;
    ShowMedium();
    UpdateButtons();
}

void TMediaSheet::AcceptFileDrops()
{
    View->setAcceptDrops(true);
    View->viewport()->setAcceptDrops(true);
    View->setDragDropMode(QAbstractItemView::DropOnly);
    // Drag and drop events of an item view arrive at its viewport, so the filter is needed there
    // in addition to the one on the list for keys.
    View->viewport()->installEventFilter(this);
}

bool TMediaSheet::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Delete in the list removes the medium shown, after the question.
    if (watched == View && type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Returning false leaves the key to the list itself.
        if (!DelButton->isEnabled())
            return false;
        Delete(true);
        return true;
    }
    if (watched != View->viewport() || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return QObject::eventFilter(watched, event);
    // Drag enter and drag move events derive from QDropEvent, so the cast holds for all three
    // types let through above.
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData() || !drop->mimeData()->hasUrls() || (!m_node && !MakeNode))
        return QObject::eventFilter(watched, event);
    // Enter and move must be accepted too, or the drop would never be delivered.
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        QStringList files;
        // Only local files are taken; web addresses in the same drop are passed over.
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
        AttachFiles(files);
    }
    return true;
}

// Also reached by a double click, which does not depend on the button being enabled, so the path
// passed on can be empty.
void TMediaSheet::Open()
{
    const int i = View->currentRow();
    if (m_node && i >= 0)
        OpenMediumOrPreview(View, GetMediaPath(m_node, i));
}

void TMediaSheet::OpenFolder()
{
    const int i = View->currentRow();
    if (m_node && i >= 0)
        OpenMediumFolder(GetMediaPath(m_node, i), FolderSelectsFile);
}

}  // namespace wzk
