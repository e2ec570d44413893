/*
 * Shows the media entries of one record as a row of thumbnails and keeps list, record and detail
 * fields in step. List row and entry index are the same number throughout, so each change to the
 * record's entries is repeated on the list. editIndex_ names the entry the title and category
 * fields belong to; an edit is written there by StoreEdits before another entry's details are
 * loaded by ShowDetails. Operations that rebuild or reorder rows block the list's signals, then
 * set editIndex_ and refresh details and buttons themselves. The owning window supplies the record
 * and the openers through callbacks and hears of changes through Changed.
 */
#include "ui/widgets/MediaPanel.h"

#include "core/Family.h"
#include "core/Media.h"
#include "core/MediaAttach.h"
#include "core/MediaInfo.h"
#include "core/MediaLocations.h"
#include "core/MyData.h"
#include "core/PersonList.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/PictureLoading.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wzk {

namespace {

constexpr int kMediaThumb = 64;

// A square of the picture's middle stretched over the thumbnail (a file
// type's icon for other files), on the list's background.
QIcon MediaThumbnail(const QString& path, const QColor& background)
{
    // A list icon is built in three tries: Qt's own reader, then the program's decoders, then the
    // file type's icon. Each try that succeeds returns at once, and the result is a 64 by 64
    // square in each case.
    QPixmap square(kMediaThumb, kMediaThumb);
    square.fill(background);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!path.isEmpty() && size.isValid()) {
        // The largest centred square is cut out before scaling, so the picture is cropped and not
        // distorted. For 400 by 300 pixels, side is 300 and the cut starts at x = 50, y = 0. Being
        // centred, the cut stays right when the reader afterwards turns the picture by its stored
        // orientation.
        const int side = std::min(size.width(), size.height());
        reader.setClipRect(QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side));
        reader.setScaledSize(QSize(kMediaThumb, kMediaThumb));
        const QImage image = reader.read();
        if (!image.isNull()) {
            QPainter p(&square);
            p.drawImage(0, 0, image);
            return QIcon(square);
        }
    }
    // the kinds Qt has no reader for, through the program's decoders
    QImage decoded;
    if (!path.isEmpty() && LoadDecodedPictureFile(decoded, path, kMediaThumb, kMediaThumb, true)) {
        QPainter p(&square);
        p.drawImage(0, 0, decoded);
        return QIcon(square);
    }
    // The file type's icon keeps a margin of 8 pixels on each side, which leaves 48 by 48 for the
    // icon itself.
    const QIcon file = QFileIconProvider().icon(QFileInfo(path));
    QPainter p(&square);
    file.paint(&p, QRect(8, 8, kMediaThumb - 16, kMediaThumb - 16));
    return QIcon(square);
}

// The local files of a drag and drop: true when the event was one (a drag
// to accept, or a drop whose files are in paths).
bool TakeDroppedFiles(QEvent* event, QStringList& paths)
{
    // Drag enter and drag move events both derive from QDropEvent in Qt, so one cast serves both.
    // A drag without URLs is reported as not handled and goes on to the list.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* e = static_cast<QDropEvent*>(event);
        if (!e->mimeData()->hasUrls())
            return false;
        e->acceptProposedAction();
        return true;
    }
    if (event->type() != QEvent::Drop)
        return false;
    // A drop counts as handled even when none of its URLs is a local file; paths then stays empty
    // and the caller adds nothing.
    auto* e = static_cast<QDropEvent*>(event);
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    e->acceptProposedAction();
    return true;
}

}  // namespace

QToolButton* NewManagerTool(const char* name, const char* hint, const char* icon, QStyle::StandardPixmap fallback)
{
    // The button has no parent yet; the layout it is put into provides one and with it the
    // ownership. The hint is read as UTF-8, the object and icon names as Latin-1.
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(hint));
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon));
    b->setIcon(themed.isNull() ? QApplication::style()->standardIcon(fallback) : themed);
    b->setAutoRaise(true);
    return b;
}

QStringList MediaFileFilters()
{
    // A caption falls back to the built-in text when the translation is empty or is just the key
    // again. With the fallback, the GIF entry reads "GIF|*.gif".
    auto f = [](const char* key, const char* fallback, const char* masks) {
        QString caption = TranslateKey(QString::fromLatin1(key));
        if (caption.isEmpty() || caption == QLatin1String(key))
            caption = QString::fromUtf8(fallback);
        return caption + u'|' + QString::fromLatin1(masks);
    };
    // The order matters: ChooseMediaFilesIn presets number 6, the entry for all pictures, so an
    // entry inserted before it requires changing that number too.
    return {f("FilterBitmaps", "Bitmaps", "*.bmp"),
            f("FilterGif", "GIF", "*.gif"),
            f("FilterJpeg", "JPEG", "*.jpg;*.jpeg"),
            f("FilterPng", "PNG", "*.png"),
            f("FilterTiff", "TIFF", "*.tif;*.tiff"),
            f("FilterAllPictures", "Bilddateien", "*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.tif;*.tiff"),
            f("FilterDocuments", "Dokumente", "*.doc;*.docx;*.rtf;*.pdf;*.odt;*.sxw"),
            f("FilterSound", "Audio", "*.wav;*.mp3"),
            f("FilterFilm", "Film", "*.avi;*.mpg;*.mpeg;*.mp4;*.mov;*.wmv"),
            f("FilterAllFiles", "Alle Dateien", "*")};
}

QStringList ChooseMediaFilesIn(QString& folder)
{
    // A remembered folder that no longer exists is treated like none. The configured folder is
    // written into the caller's variable right away, so it stays there even when the dialog is
    // cancelled.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        folder.clear();
    if (folder.isEmpty())
        folder = Options().Bilder;
    FileDialogRequest request;
    request.title = TranslateKey(QStringLiteral("AddFile"));
    request.folder = folder;
    request.filters = MediaFileFilters();
    request.filterIndex = 6;
    request.multiple = true;
    FileDialogAnswer answer;
    if (!Ui().ChooseFile(request, answer))
        return {};
    // The answer may carry a list or just a single path; the single one is used only when the list
    // is empty.
    QStringList files = answer.paths;
    if (files.isEmpty() && !answer.path.isEmpty())
        files << answer.path;
    if (!files.isEmpty())
        folder = QFileInfo(files.first()).absolutePath();
    return files;
}

TMediaPanel::TMediaPanel(const TMediaPanelNames& names, QWidget* parent)
    : QWidget(parent), OpenFolder([](const QString& path) { return ShowFileInFolder(path); })
{
    list_ = new QListWidget;
    list_->setObjectName(QString::fromLatin1(names.List));
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(kMediaThumb, kMediaThumb));
    // The grid cell comes to 110 by 105 pixels: int(70.4) + 40 and int(85.12) + 20. The room
    // beyond the 64-pixel icon is for the wrapped title.
    list_->setGridSize(QSize(int(kMediaThumb * 1.1) + 40, int(kMediaThumb * 1.33) + 20));
    list_->setResizeMode(QListView::Adjust);
    // Items cannot be dragged about by the user, since that would change the rows without changing
    // the record; Move is the way to reorder.
    list_->setMovement(QListView::Static);
    list_->setWordWrap(true);
    list_->setMinimumWidth(120);
    list_->setAcceptDrops(true);
    list_->viewport()->setAcceptDrops(true);
    list_->viewport()->setCursor(Qt::PointingHandCursor);
    // The viewport, not the list, receives the drag and drop events of an item view, so the filter
    // has to sit there.
    list_->viewport()->installEventFilter(this);

    add_ = NewManagerTool(names.Add, names.AddHint, "list-add", QStyle::SP_FileDialogNewFolder);
    del_ = NewManagerTool(names.Del, names.DelHint, "list-remove", QStyle::SP_TrashIcon);
    up_ = NewManagerTool(names.Up, names.UpHint, "go-previous", QStyle::SP_ArrowLeft);
    down_ = NewManagerTool(names.Down, names.DownHint, "go-next", QStyle::SP_ArrowRight);
    group_ = new QGroupBox;
    group_->setObjectName(QString::fromLatin1(names.Group));
    title_ = new QLineEdit;
    title_->setObjectName(QString::fromLatin1(names.Title));
    open_ = NewManagerTool(names.Open, names.OpenHint, "document-open", QStyle::SP_DialogOpenButton);
    openPath_ = NewManagerTool(names.OpenPath, names.OpenPathHint, "folder-open", QStyle::SP_DirOpenIcon);
    auto* titleLabel = new QLabel(QStringLiteral("Titel:"));
    titleLabel->setObjectName(QString::fromLatin1(names.TitleLabel));
    titleLabel->setBuddy(title_);
    auto* info = new QHBoxLayout(group_);
    info->addWidget(titleLabel);
    info->addWidget(title_, 1);
    info->addWidget(open_);
    info->addWidget(openPath_);
    auto* side = new QVBoxLayout;
    for (QToolButton* b : {add_, del_, up_, down_})
        side->addWidget(b);
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(list_, 1);
    row->addLayout(side);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(row, 1);
    l->addWidget(group_);

    connect(list_, &QListWidget::currentRowChanged, this, [this] { SelectionChanged(); });
    // A click on the item being edited stores its title.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (list_->row(item) == editIndex_)
            StoreEdits();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OpenClick(); });
    connect(add_, &QToolButton::clicked, this, &TMediaPanel::AddClick);
    connect(del_, &QToolButton::clicked, this, &TMediaPanel::DelClick);
    connect(up_, &QToolButton::pressed, this, [this] { Move(-1); });
    connect(down_, &QToolButton::pressed, this, [this] { Move(1); });
    connect(open_, &QToolButton::clicked, this, &TMediaPanel::OpenClick);
    connect(openPath_, &QToolButton::clicked, this, &TMediaPanel::OpenPathClick);
    // textEdited fires for the user's typing but not for setText, so loading another entry's title
    // in ShowDetails sends no Titled notice.
    connect(title_, &QLineEdit::textEdited, this, [this] { Notify(TMediaChange::Titled); });
}

void TMediaPanel::SetCategoryBox(QComboBox* box)
{
    // Box index and stored category differ by one: index 0 stands for the value -1, index 1 for 0.
    // The box must be filled in that order. Putting it into the layout also makes it a child of
    // the group.
    category_ = box;
    auto* info = static_cast<QHBoxLayout*>(group_->layout());
    info->insertWidget(info->indexOf(open_), box);
}

QString TMediaPanel::Path(int index) const
{
    // A negative index gives an empty path, so callers may pass currentRow() unchecked when
    // nothing is selected.
    const TMyData* owner = Owner ? Owner() : nullptr;
    if (!owner || index < 0)
        return {};
    // A web address stands as it is stored; a file is looked for.
    const QString stored = GetMediaFileNameAt(owner, index);
    return IsWebAddress(stored) ? stored : GetMediaPath(owner, index);
}

void TMediaPanel::Notify(TMediaChange change)
{
    // Calling an empty std::function throws, so a window that needs no notices may leave Changed
    // unset.
    if (Changed)
        Changed(change);
}

void TMediaPanel::AddItem(int index)
{
    const TMyData* owner = Owner ? Owner() : nullptr;
    if (!owner)
        return;
    const QString path = Path(index);
    auto* item = new QListWidgetItem(MediaThumbnail(path, list_->palette().color(QPalette::Base)),
                                     GetMediaTitleAt(owner, index));
    item->setToolTip(GetMediaFileInfoText(GetMediaNode(owner, index), path));
    // Without the block, a change of the current row during the insertion could run
    // SelectionChanged and shift editIndex_ in the middle of a fill or a batch of files.
    const QSignalBlocker quiet(list_);
    list_->insertItem(std::min(index, list_->count()), item);
    list_->scrollToItem(item);
}

void TMediaPanel::Fill()
{
    {
        const QSignalBlocker quiet(list_);
        list_->clear();
        // With -1 no entry is being edited, so StoreEdits cannot write the old record's title into
        // the new one. Edits that are to survive must be stored before Fill is called.
        editIndex_ = -1;
        if (const TMyData* owner = Owner ? Owner() : nullptr)
            for (int i = 0; i < MediaCount(owner); ++i)
                AddItem(i);
        if (list_->count() > 0)
            list_->setCurrentRow(0);
    }
    editIndex_ = list_->currentRow();
    ShowDetails();
    UpdateButtons();
}

void TMediaPanel::ShowDetails()
{
    const int k = list_->currentRow();
    const TMyData* owner = Owner ? Owner() : nullptr;
    group_->setVisible(k >= 0);
    if (k < 0 || !owner) {
        title_->clear();
        // StoreEdits and IsModified rely on this flag, so text put in by the program must not
        // leave it set.
        title_->setModified(false);
        return;
    }
    title_->setText(GetMediaTitleAt(owner, k));
    title_->setModified(false);
    if (category_)
        category_->setCurrentIndex(GetMediaCategoryAt(owner, k) + 1);
    const QString path = Path(k);
    open_->setEnabled(!path.isEmpty());
    openPath_->setEnabled(!path.isEmpty() && !IsWebAddress(path));
}

void TMediaPanel::StoreEdits()
{
    // The target is editIndex_ and not the current row: when SelectionChanged calls this, the list
    // has already moved on to the next entry.
    const int k = editIndex_;
    TMyData* owner = Owner ? Owner() : nullptr;
    if (k < 0)
        return;
    if (title_->isModified()) {
        const QString text = title_->text();
        QListWidgetItem* item = list_->item(k);
        if (owner && k < MediaCount(owner)) {
            SetMediaTitleAt(owner, k, text);
            // The data is marked as changed only if the title differs from the one shown in the
            // list. Typing a letter and deleting it again sets the field's modified flag but
            // leaves the data unmodified.
            if (!item || item->text() != text)
                SetDataModified(true);
        }
        if (item)
            item->setText(text);
        title_->setModified(false);
    }
    // A stored category of 2 is shown at index 3; choosing index 0 instead stores -1. The range
    // check covers an entry that is gone from the record.
    if (category_ && owner && k < MediaCount(owner) && category_->currentIndex() != GetMediaCategoryAt(owner, k) + 1) {
        SetMediaCategoryAt(owner, k, category_->currentIndex() - 1);
        SetDataModified(true);
    }
}

bool TMediaPanel::IsModified() const
{
    if (title_->isModified())
        return true;
    // The category is compared afresh with the record, as the box has no modified flag of its own.
    const TMyData* owner = Owner ? Owner() : nullptr;
    const int k = list_->currentRow();
    return category_ && owner && k >= 0 && k < MediaCount(owner)
        && category_->currentIndex() != GetMediaCategoryAt(owner, k) + 1;
}

void TMediaPanel::UpdateButtons()
{
    const int n = list_->count();
    const int k = list_->currentRow();
    // With three entries, the first can only move back, the last only forward and the middle one
    // both ways. With a single entry both move buttons are hidden.
    up_->setEnabled(n >= 2 && k >= 1);
    down_->setEnabled(n >= 2 && k >= 0 && k < n - 1);
    del_->setEnabled(n >= 1 && k >= 0);
    up_->setVisible(n > 1);
    down_->setVisible(n > 1);
    del_->setVisible(n > 0);
}

void TMediaPanel::SelectionChanged()
{
    // The edit must be stored first: the next line drops the old index, and ShowDetails overwrites
    // the title field.
    StoreEdits();
    editIndex_ = list_->currentRow();
    ShowDetails();
    UpdateButtons();
}

void TMediaPanel::Move(int step)
{
    const int k = list_->currentRow();
    const int j = k + step;
    if (k < 0 || j < 0 || j >= list_->count())
        return;
    // Stored while k is still the index of the edited entry; after the swap the title would land
    // on its neighbour.
    StoreEdits();
    if (TMyData* owner = Owner ? Owner() : nullptr) {
        TMyData* a = GetMediaNode(owner, k);
        TMyData* b = GetMediaNode(owner, j);
        if (!a || !b || !a->SwapPositionWith(b))
            return;
    }
    SetDataModified(true);
    editIndex_ = -1;
    {
        const QSignalBlocker quiet(list_);
        // Taking out a row and inserting it at j equals the swap in the record only for
        // neighbours: moving A in A B C by one gives B A C both ways. A step other than -1 or 1
        // would make list and record disagree.
        QListWidgetItem* item = list_->takeItem(k);
        list_->insertItem(j, item);
        list_->setCurrentRow(j);
    }
    editIndex_ = j;
    ShowDetails();
    UpdateButtons();
    Notify(TMediaChange::Moved);
}

void TMediaPanel::DelClick()
{
    const int k = list_->currentRow();
    if (k < 0)
        return;
    // The second button, No, is the default, so pressing Enter by reflex removes nothing.
    if (ShowMessageBox(TranslateKey(QStringLiteral("RemoveLink")), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                       QStringLiteral("RemoveLink"))
        != IDYES)
        return;
    if (TMyData* owner = Owner ? Owner() : nullptr) {
        TMyData* node = GetMediaNode(owner, k);
        // The path is resolved through the entry, so this has to come before the entry is deleted,
        // as does the IsEmpty test below.
        OfferOwnMediaFileForTrash(Path(k));
        if (node) {
            if (!EmptyRemovalUnmodified || !IsEmpty(node))
                SetDataModified(true);
            delete node;
        }
    }
    // An edit pending for the removed entry is dropped; its index now belongs to the entry that
    // followed.
    editIndex_ = -1;
    {
        const QSignalBlocker quiet(list_);
        delete list_->takeItem(k);
        // The following entry is selected, or the new last one: removing row 2 of three selects
        // row 1, removing row 0 selects row 0 again.
        if (list_->count() > 0)
            list_->setCurrentRow(std::min(k, list_->count() - 1));
    }
    editIndex_ = list_->currentRow();
    ShowDetails();
    UpdateButtons();
    Notify(TMediaChange::Removed);
}

void TMediaPanel::OpenClick()
{
    const int k = list_->currentRow();
    const QString path = Path(k);
    if (k < 0 || path.isEmpty())
        return;
    // Only a picture that is a local file goes to the preview; a picture on the web is opened as
    // an address like other files. An unset callback means that nothing happens.
    if (!IsImageFile(path) || IsWebAddress(path)) {
        if (OpenAddress)
            OpenAddress(path);
    } else if (Preview) {
        Preview(path);
    }
}

void TMediaPanel::OpenPathClick()
{
    const QString path = Path(list_->currentRow());
    // OpenFolder is called untested because the constructor gives it a default; a window that
    // replaces it must supply a callable function.
    if (!path.isEmpty() && !IsWebAddress(path))
        OpenFolder(path);
}

void TMediaPanel::AddFiles(const QStringList& paths, const QString& title)
{
    if (paths.isEmpty())
        return;
    BusyScope busy;
    bool added = false;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile()) {
            ShowMessageBox(TranslateKeyText(QStringLiteral("CouldNotFindFile"), path), MB_OK | MB_ICONWARNING,
                           QStringLiteral("CouldNotFindFile"));
            continue;
        }
        // The record is made only for a file that is really there.
        TMyData* owner = EnsureOwner ? EnsureOwner() : nullptr;
        if (!owner)
            return;
        // The count before attaching is the index at which the new entry is expected, at the end
        // of the record's media.
        const int index = MediaCount(owner);
        if (!AddMediaFiles(path, owner))
            continue;
        // The title is set before AddItem reads it for the list. The added flag limits it to the
        // first file that was really attached, even if earlier paths failed.
        if (!title.isEmpty() && !added)
            SetMediaTitleAt(owner, index, title);
        if (Attached)
            Attached(owner, index);
        AddItem(index);
        SetDataModified(true);
        added = true;
    }
    if (!added)
        return;
    {
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(list_->count() - 1);
    }
    editIndex_ = list_->currentRow();
    ShowDetails();
    UpdateButtons();
    Notify(TMediaChange::Added);
}

void TMediaPanel::AddClick()
{
    QString title;
    const QString pasted = PastePictureFromClipboard(&title);
    // A single dot from the clipboard step ends the command without a file dialog; an empty result
    // leads on to the dialog.
    if (pasted == u".")
        return;
    if (!pasted.isEmpty()) {
        AddFiles({pasted}, title);
        return;
    }
    AddFiles(ChooseMediaFilesIn(folder_));
}

bool TMediaPanel::eventFilter(QObject* watched, QEvent* event)
{
    QStringList paths;
    // Handled events are kept from the list, whose own drag handling would otherwise decide about
    // them. Only a drop fills paths, so dragging across the list attaches nothing.
    if (watched == list_->viewport() && TakeDroppedFiles(event, paths)) {
        if (!paths.isEmpty())
            AddFiles(paths);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace wzk
