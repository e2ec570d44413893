/*
 * Builds a page of media thumbnails with boxes for the title, date, category and main-picture mark
 * of one medium, and writes their contents back into the person's record. The boxes belong to the
 * medium numbered m_picTag, which can differ from the list's current row for a moment. So the
 * order is fixed: StoreMediaEdits first, then m_picTag moves on, then ShowSelectedMedia fills the
 * boxes anew. m_filling silences the list's row signal while items are put in by code.
 * UpdateProfileImage runs beside this and loads the header picture on a worker, with m_profileTag
 * telling which medium it is for.
 */
#include "ui/editor/PersonMediaPage.h"

#include "core/FactSourceEdits.h"
#include "core/Media.h"
#include "core/MediaLocations.h"
#include "core/MediaAttach.h"
#include "core/MediaEdits.h"
#include "core/NaviCache.h"
#include "core/Person.h"
#include "core/PersonEditorState.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/editor/MediaThumbs.h"
#include "settings/Optionen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// A label that shows a cut text whole as its hint.
void SetCutLabel(QLabel* label, const QString& text)
{
    // The hint is set on each call, empty when the text fits, so a long folder name of the medium
    // shown before doesn't linger as the hint of a short one.
    label->setText(text);
    label->setToolTip(label->fontMetrics().horizontalAdvance(text) > label->width() ? text : QString());
}

// Text and hint are read as UTF-8 because the callers pass signs such as "◀" and words such as
// "Öffnen"; the object name is plain Latin-1.
QToolButton* PageButton(QBoxLayout* row, const char* name, const char* text, const char* hint)
{
    return AddToolButton(row, QString::fromLatin1(name), QString::fromUtf8(text), QString::fromUtf8(hint));
}

}  // namespace

TPersonMediaPage::TPersonMediaPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PersonMediaPage"));
    auto* v = new QVBoxLayout(this);
    PicTopPanel = Named(new QWidget, "PicTopPanel");
    auto* top = new QHBoxLayout(PicTopPanel);
    top->setContentsMargins(0, 0, 0, 0);
    PicTopLeftPanel = Named(new QGroupBox, "PicTopLeftPanel");
    auto* lf = new QFormLayout(PicTopLeftPanel);
    PicTitle = Named(new QLineEdit, "_PicTitle");
    PicDate = Named(new QLineEdit, "_PicDate");
    PicCategory = Named(new QComboBox, "PicCategoryCB");
    // The order of the entries carries meaning: ShowSelectedMedia picks the row "stored category +
    // 1". Category -1 is row 0 "Sonstiges", and category 2 is row 3 "Ort". A new entry in the
    // middle would shift the meaning of those after it. StoreMediaEdits hands over the row number
    // itself, without taking the 1 off.
    for (const char* t : {"Sonstiges", "Person", "Gruppe", "Ort", "Unterschrift", "Grabstein", "Dokument",
                          "Familienbesitz", "ignorieren"})
        PicCategory->addItem(QString::fromUtf8(t));
    PrimPic = Named(new QCheckBox(QStringLiteral("Hauptbild")), "cbPrimPic");
    lf->addRow(Named(new QLabel(QStringLiteral("Titel:")), "PicTitleLabel"), PicTitle);
    lf->addRow(Named(new QLabel(QStringLiteral("Datum:")), "PicDateLabel"), PicDate);
    lf->addRow(Named(new QLabel(QStringLiteral("Kategorie:")), "PicCategoryLabel"), PicCategory);
    auto* openRow = new QHBoxLayout;
    openRow->addWidget(PrimPic);
    openRow->addStretch();
    PicOpenPic = PageButton(openRow, "PicOpenPic", "Öffnen", "Medium öffnen");
    PicOpenPath = PageButton(openRow, "PicOpenPath", "Ordner", "Verzeichnis öffnen");
    lf->addRow(openRow);
    PicTopRightPanel = Named(new QGroupBox, "PicTopRightPanel");
    auto* rf = new QFormLayout(PicTopRightPanel);
    PicFilename = Named(new QLabel, "_PicFilename");
    PicPath1 = Named(new QLabel, "_PicPath1");
    PicPath2 = Named(new QLabel, "_PicPath2");
    PicSize = Named(new QLabel, "_PicSize");
    PicFormat = Named(new QLabel, "_PicFormat");
    // With the Ignored policy a long path doesn't widen the page; the label takes the width it is
    // given, at least 40 pixels, and SetCutLabel offers the whole text as the hint.
    for (QLabel* l : {PicFilename, PicPath1, PicPath2})
        l->setMinimumWidth(40), l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rf->addRow(Named(new QLabel(QStringLiteral("Datei:")), "PicFilenameLabel"), PicFilename);
    rf->addRow(Named(new QLabel(QStringLiteral("Ordner:")), "PicPath1Label"), PicPath1);
    rf->addRow(Named(new QLabel(QStringLiteral("Alternativ:")), "PicPath2Label"), PicPath2);
    rf->addRow(Named(new QLabel(QStringLiteral("Größe:")), "PicSizeLabel"), PicSize);
    rf->addRow(Named(new QLabel(QStringLiteral("Format:")), "PicFormatLabel"), PicFormat);
    top->addWidget(PicTopLeftPanel, 1);
    top->addWidget(PicTopRightPanel, 1);
    v->addWidget(PicTopPanel);

    PicView = Named(new QListWidget, "PicView");
    SetUpThumbList(PicView);
    v->addWidget(PicView, 1);
    auto* buttons = new QHBoxLayout;
    PicAdd = PageButton(buttons, "PicAdd", "+", "Datei hinzufügen");
    PicDel = PageButton(buttons, "PicDel", "✕", "Verknüpfung entfernen");
    PicUp = PageButton(buttons, "PicUp", "◀", "vor");
    PicDown = PageButton(buttons, "PicDown", "▶", "zurück");
    PicCopy = PageButton(buttons, "PicCopy", "", "ausgewähltes Medium kopieren");
    SetCopyButtonIcon(PicCopy);
    PicCutoff = PageButton(buttons, "PicCutoff", "✂", "Ausschnitt");
    PicCutoff->setVisible(false);
    buttons->addStretch();
    v->addLayout(buttons);

    // The label gets neither a parent nor a place in this page's layout, since it is shown in the
    // window's header; only its contents are managed here.
    ProfileImage = Named(new QLabel, "ProfileImage");
    ProfileImage->setFixedSize(38, 48);
    ProfileImage->setAlignment(Qt::AlignCenter);
    ProfileImage->setCursor(Qt::PointingHandCursor);

    // Without the check on m_filling, each row change made while the list is being filled would
    // store the boxes into a medium they don't belong to.
    connect(PicView, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            PicViewChange();
    });
    connect(PicView, &QListWidget::itemDoubleClicked, this, [this] { PicOpenPicClick(); });
    // An open preview shows each picture clicked.
    connect(PicView, &QListWidget::itemClicked, this, [this] {
        TPerson* p = P();
        const int i = PicView->currentRow();
        if (p && i >= 0 && Preview)
            Preview(p->GetMediaPath(i), false);
    });
    connect(PicAdd, &QToolButton::clicked, this, [this] { PicAddClick(); });
    connect(PicDel, &QToolButton::clicked, this, [this] { PicDelClick(true); });
    // The two move buttons act on the press, while the others wait for the click.
    connect(PicUp, &QToolButton::pressed, this, [this] { PicMove(true); });
    connect(PicDown, &QToolButton::pressed, this, [this] { PicMove(false); });
    connect(PicCopy, &QToolButton::clicked, this, [this] {
        if (CopyClick)
            CopyClick();
    });
    connect(PicOpenPic, &QToolButton::clicked, this, [this] { PicOpenPicClick(); });
    connect(PicOpenPath, &QToolButton::clicked, this, [this] { PicOpenPathClick(); });
    // clicked comes only from the user. toggled would also come when code sets the mark, and
    // merely selecting a medium could then rewrite the main picture.
    connect(PrimPic, &QCheckBox::clicked, this, [this] { cbPrimPicClick(); });
    // A date box that was only passed through keeps its text; DateExit runs for typed changes
    // alone.
    connect(PicDate, &QLineEdit::editingFinished, this, [this] {
        if (DateExit && PicDate->isModified())
            DateExit(PicDate);
    });
}

// The check for the list's focus matters because a key that a child widget leaves unhandled
// travels up to the page: Delete pressed on a button or the category box must not remove a medium.
void TPersonMediaPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && PicView->hasFocus() && PicDel->isEnabled()) {
        PicDelClick(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TPersonMediaPage::Show()
{
    // The boxes are not stored here, so edits still in them have to be saved before the page is
    // filled again. m_picTag goes to -1 and m_filling is set so that selecting row 0 can't write
    // the old person's texts into the new person's first medium.
    m_filling = true;
    m_picTag = -1;
    TPerson* p = P();
    FillMediaThumbnails(PicView, p ? p->Data : nullptr);
    if (PicView->count() > 0)
        PicView->setCurrentRow(0);
    m_filling = false;
    m_picTag = PicView->currentRow();
    ShowSelectedMedia();
    UpdateMediaButtons();
    // -2 differs from the -1 used for "no person", so UpdateProfileImage can't take the new
    // person's picture for the one already shown, even if both have the same number.
    m_profileTag = -2;
    UpdateProfileImage();
}

// Writes to m_picTag and not to the current row, because the row has already moved on when
// PicViewChange calls this: going from medium 1 to 3, currentRow() is 3 while the boxes still hold
// medium 1. With no person, a tag of -1 or a number beyond the media count nothing is written.
void TPersonMediaPage::StoreMediaEdits()
{
    TPerson* p = P();
    const int i = m_picTag;
    if (!p || i < 0 || i >= p->MediaCount())
        return;
    // A store can come while the cursor is still in the date box. editingFinished hasn't fired
    // then, so the typed date is brought into its stored form here before it is read.
    if (PicDate->isModified() && PicDate->hasFocus() && DateExit)
        DateExit(PicDate);
    TPersonMediaBoxes in;
    in.boxes.title = PicTitle->text();
    in.boxes.titleModified = PicTitle->isModified();
    in.boxes.date = PicDate->text();
    in.boxes.dateModified = PicDate->isModified();
    in.boxes.category = qMax(0, PicCategory->currentIndex());
    in.primary = PrimPic->isChecked();
    // Read before storing, to be compared with the category afterwards; the store's own answer
    // doesn't say which box made the difference.
    const int category = GetMediaCategoryAt(p->Data, i);
    if (StorePersonMediaBoxes(p, i, in))
        if (QListWidgetItem* item = PicView->item(i))
            item->setText(PicTitle->text());
    // With the marks cleared, a second store for the same medium no longer passes its title and
    // date as changed.
    PicTitle->setModified(false);
    PicDate->setModified(false);
    if (category != GetMediaCategoryAt(p->Data, i)) {
        // The category takes part in choosing the main picture.
        ForgetNaviPicture(p);
        UpdateProfileImage();
    }
}

void TPersonMediaPage::PicViewChange()
{
    StoreMediaEdits();
    m_picTag = PicView->currentRow();
    ShowSelectedMedia();
    UpdateMediaButtons();
}

// Only displays: the boxes are filled from the current row and m_picTag is left to the caller, who
// must set it to the same row. With an empty list the whole top part is hidden and the boxes keep
// their old contents, which StoreMediaEdits ignores because the tag is -1.
void TPersonMediaPage::ShowSelectedMedia()
{
    TPerson* p = P();
    const int i = PicView->currentRow();
    PicTopPanel->setVisible(PicView->count() > 0);
    PicTopLeftPanel->setVisible(i >= 0);
    PicTopRightPanel->setVisible(i >= 0);
    if (!p || i < 0)
        return;
    SetText(PicTitle, p->GetMediaTitleAt(i));
    SetText(PicDate, p->GetMediaDateAt(i));
    const QString path = p->GetMediaPath(i);
    PicOpenPic->setEnabled(!path.isEmpty());
    // Web and mail addresses can be opened but have no folder to show.
    PicOpenPath->setEnabled(!path.isEmpty() && !IsWebAddress(path) && !IsMailtoLink(path));
    PicCategory->setCurrentIndex(p->GetMediaCategoryAt(i) + 1);
    const bool wasBlocked = PrimPic->blockSignals(true);
    PrimPic->setChecked(IsMainPictureLine(p, i));
    PrimPic->blockSignals(wasBlocked);
    const TMediaFileDetails d = GetMediaFileDetails(p->Data, i);
    SetCutLabel(PicFilename, d.fileName);
    SetCutLabel(PicPath1, d.folder);
    SetCutLabel(PicPath2, d.alternativeFolder);
    // The main-picture mark is offered for pictures only; for a document the box disappears.
    PrimPic->setVisible(d.picture);
    PicSize->setText(d.sizeText);
    PicFormat->setText(d.formatText);
}

// With three media, row 0 can only move down, row 2 only up and row 1 both ways. This also runs on
// a mere change of selection, so ListChanged is called then too; its handler must not call Show,
// which would lead back here.
void TPersonMediaPage::UpdateMediaButtons()
{
    const int n = PicView->count();
    const int i = PicView->currentRow();
    PicUp->setEnabled(n >= 2 && i >= 1);
    PicDown->setEnabled(n >= 2 && i >= 0 && i < n - 1);
    PicUp->setVisible(n >= 2);
    PicDown->setVisible(n >= 2);
    PicDel->setEnabled(n >= 1 && i >= 0);
    PicDel->setVisible(n >= 1);
    PicCopy->setEnabled(n >= 1 && i >= 0);
    // Copying goes to relatives and facts: complete input only.
    PicCopy->setVisible(n >= 1 && Options().InputMode == imComplete);
    PicCutoff->setVisible(false);
    if (ListChanged)
        ListChanged();
}

// setCurrentRow normally runs PicViewChange already. The steps are repeated here for the case
// where the row doesn't change, for example when nothing was added, and no signal comes.
void TPersonMediaPage::AfterAdding()
{
    if (PicView->count() > 0)
        PicView->setCurrentRow(PicView->count() - 1);
    m_picTag = PicView->currentRow();
    ShowSelectedMedia();
    UpdateMediaButtons();
    if (UpdateProfileImage())
        ForgetNaviPicture(P());
}

void TPersonMediaPage::AttachFiles(const QStringList& files)
{
    TPerson* p = P();
    if (!p)
        return;
    // The texts of the medium shown are saved before the list grows and the selection jumps to the
    // last item. m_filling then keeps row changes quiet while the callback adds thumbnails.
    StoreMediaEdits();
    m_filling = true;
    AttachMediaFileList(files, nullptr, p, [this, p](int n) {
        AddMediaThumbnail(PicView, p->Data, n);
        p->SetModified(true);
    });
    m_filling = false;
    AfterAdding();
}

void TPersonMediaPage::PicAddClick()
{
    TPerson* p = P();
    if (!p)
        return;
    StoreMediaEdits();
    QString title;
    // Three answers are told apart: "." ends the command without a word, a path is attached as a
    // new medium, and an empty string leads on to the file dialog.
    const QString pasted = PastePictureFromClipboard(&title);
    if (pasted == QLatin1String("."))
        return;
    if (!pasted.isEmpty()) {
        // The count before adding is the number of the new medium: with three media (0 to 2) the
        // pasted one becomes 3.
        const int n = p->MediaCount();
        m_filling = true;
        if (AddMediaFileTo(pasted, nullptr, p)) {
            p->SetMediaTitle(n, title);
            // Takes the date off the new medium's line. When the line found is the person's record
            // itself, it is left alone, so the person's own _DATE isn't deleted.
            if (TMyData* line = GetMediaLinkLine(p->Data, n); line && line != p->Data)
                line->DeleteByPath(u"_DATE");
            p->SetModified(true);
            AddMediaThumbnail(PicView, p->Data, n);
        }
        m_filling = false;
        AfterAdding();
        PicTitle->setFocus();
        return;
    }
    const QStringList files = ChooseMediaFiles(this);
    if (files.isEmpty())
        return;
    AttachFiles(files);
    // If no file could be attached to an empty list, the title box is hidden and must not take the
    // focus.
    if (PicTitle->isVisible())
        PicTitle->setFocus();
}

void TPersonMediaPage::PicDelClick(bool ask)
{
    TPerson* p = P();
    const int i = PicView->currentRow();
    if (!p || i < 0)
        return;
    if (m_profileTag == i)
        m_profileTag = -2;
    // The boxes of the medium that goes are never stored into another.
    m_picTag = -1;
    // If the removal doesn't take place, the tag returns to i; otherwise later edits in the boxes
    // would be lost, since StoreMediaEdits ignores -1.
    if (!RemoveMediaItem(PicView, p, p->Data, i, ask)) {
        m_picTag = i;
        return;
    }
    m_picTag = PicView->currentRow();
    ShowSelectedMedia();
    UpdateMediaButtons();
    p->SetModified(true);
    ForgetNaviPicture(p);
    // Numbers slide down after a removal, so an equal number proves nothing: with the header on
    // medium 1 and medium 1 removed, the former 2 is now 1. The header is therefore loaded anew in
    // each case.
    m_profileTag = -2;
    UpdateProfileImage();
}

void TPersonMediaPage::PicMove(bool up)
{
    TPerson* p = P();
    const int i = PicView->currentRow();
    // Row 2 moved up goes to 1. Row 0 moved up gives -1 and the last row moved down gives the
    // count; both are turned away below.
    const int j = up ? i - 1 : i + 1;
    if (!p || i < 0 || j < 0 || j >= PicView->count())
        return;
    StoreMediaEdits();
    // While the items change places the current row may jump, and with -1 no boxes are stored into
    // the wrong medium. Afterwards the moved item has to be the current one, as ShowSelectedMedia
    // reads the current row while the tag is set to j.
    m_picTag = -1;
    if (!MoveMediaItem(PicView, p, p->Data, i, j)) {
        m_picTag = i;
        return;
    }
    // The header's picture keeps showing the medium that moved.
    if (m_profileTag == i)
        m_profileTag = j;
    else if (m_profileTag == j)
        m_profileTag = i;
    m_picTag = j;
    ShowSelectedMedia();
    UpdateMediaButtons();
    // After the swap of the tags this reloads only if the new order makes another medium the main
    // picture.
    UpdateProfileImage();
}

void TPersonMediaPage::cbPrimPicClick()
{
    TPerson* p = P();
    const int i = PicView->currentRow();
    if (!p || i < 0)
        return;
    SetMainPicture(p, i, PrimPic->isChecked());
    p->SetModified(true);
    ForgetNaviPicture(p);
    UpdateProfileImage();
}

void TPersonMediaPage::PicOpenPicClick()
{
    TPerson* p = P();
    const int i = PicView->currentRow();
    if (!p || i < 0)
        return;
    // A picture in the program's preview, anything else in its program.
    const QString path = p->GetMediaPath(i);
    // A web address may end like an image file, so it is ruled out explicitly and goes to
    // OpenMediumChecked.
    if (Preview && IsImageFile(path) && !IsWebAddress(path) && !IsMailtoLink(path))
        Preview(path, true);
    else
        OpenMediumChecked(path);
}

void TPersonMediaPage::PicOpenPathClick()
{
    TPerson* p = P();
    const int i = PicView->currentRow();
    if (p && i >= 0)
        OpenMediumFolder(p->GetMediaPath(i));
}

// Compares the main picture's number with m_profileTag and does nothing if they are equal.
// Otherwise the silhouette is set at once; it stays if there is no picture or it can't be read,
// and is replaced when the worker has finished.
bool TPersonMediaPage::UpdateProfileImage()
{
    TPerson* p = P();
    const int k = p ? p->PrimaryPictureIndex() : -1;
    if (k == m_profileTag)
        return false;
    // Set before the load starts, so that the result of an earlier, slower load for another number
    // is dropped when it arrives.
    m_profileTag = k;
    const int sex = p ? p->GetSex() : 0;
    const QString silhouette =
        sex == 1 ? QStringLiteral("user") : sex == 2 ? QStringLiteral("user_female") : QStringLiteral("user_silhouette");
    ProfileImage->setPixmap(EditorTabIcon(silhouette).pixmap(ProfileImage->size()));
    const QString path = p && k >= 0 ? p->GetMediaPath(k) : QString();
    if (path.isEmpty())
        return true;
    // Decoded on a worker; taken only while the header still wants it.
    PictureLoad how;
    how.Width = ProfileImage->width();
    how.Height = ProfileImage->height();
    auto* watcher = new QFutureWatcher<QImage>(ProfileImage);
    // Number and path are both compared: after a removal the same number can mean another medium,
    // and the person may have changed meanwhile. The watcher belongs to the label, goes with it,
    // and otherwise deletes itself once its result is used.
    connect(watcher, &QFutureWatcher<QImage>::finished, ProfileImage, [this, watcher, k, path] {
        TPerson* now = P();
        const QImage picture = watcher->result();
        if (m_profileTag == k && now && now->GetMediaPath(k) == path && !picture.isNull())
            ProfileImage->setPixmap(QPixmap::fromImage(
                picture.scaled(ProfileImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        watcher->deleteLater();
    });
    watcher->setFuture(StartPictureLoad(path, how));
    return true;
}

void TPersonMediaPage::ProfileImageClick()
{
    TPerson* p = P();
    if (!p)
        return;
    const int k = p->PrimaryPictureIndex();
    // Selecting the row runs PicViewChange, so the texts of the medium left are stored on the way.
    if (k >= 0 && k < PicView->count())
        PicView->setCurrentRow(k);
}

}  // namespace wzk
