#include "ui/editor/MediaThumbs.h"

#include "core/FactSourceEdits.h"
#include "core/Media.h"
#include "core/MediaEdits.h"
#include "core/MediaInfo.h"
#include "core/MediaLocations.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/widgets/MediaPanel.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QHelpEvent>
#include <QHash>
#include <QIcon>
#include <QAbstractButton>
#include <QListWidget>
#include <QStyle>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QtConcurrent/QtConcurrentRun>

namespace wzk {

namespace {

constexpr int kSerialRole = Qt::UserRole + 7;

// The items of one view by serial, so that a late thumbnail finds its item
// wherever moves put it and never one that is gone.
class TThumbState : public QObject {
public:
    explicit TThumbState(QListWidget* view) : QObject(view), m_view(view)
    {
        setObjectName(QStringLiteral("wzkThumbState"));
        view->viewport()->installEventFilter(this);
    }
    // The hint of the entry under the mouse, read when it is first shown:
    // reading every file's size and picture size at once would hold up the
    // first paint of a long list.  Entry i stands for medium i of the node.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip && hints && owner)
            if (QListWidgetItem* item = m_view->itemAt(static_cast<QHelpEvent*>(event)->pos()))
                if (item->toolTip().isEmpty()) {
                    const int i = m_view->row(item);
                    item->setToolTip(GetMediaFileInfoText(GetMediaNode(owner, i), GetMediaPath(owner, i)));
                }
        return QObject::eventFilter(watched, event);
    }
    const TMyData* owner = nullptr;  // the node whose media are listed
    QHash<quint64, QListWidgetItem*> items;
    quint64 next = 1;
    int pending = 0;
    bool hints = true;

private:
    QListWidget* m_view = nullptr;
};

TThumbState* ThumbState(QListWidget* view)
{
    auto* s = view->findChild<TThumbState*>(QStringLiteral("wzkThumbState"), Qt::FindDirectChildrenOnly);
    return s ? s : new TThumbState(view);
}

// The picture centred in a frame of the thumbnail size; made on the worker,
// so that the main thread only turns it into the icon.
QImage FramedPicture(const QImage& picture, QSize size, const QColor& background)
{
    QImage framed(size, QImage::Format_ARGB32_Premultiplied);
    framed.fill(background);
    if (!picture.isNull()) {
        QPainter painter(&framed);
        const QImage scaled = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    }
    return framed;
}

QIcon FramedIcon(const QImage& picture, QSize size, const QColor& background)
{
    return QIcon(QPixmap::fromImage(FramedPicture(picture, size, background)));
}

}  // namespace

void SetUpThumbList(QListWidget* view)
{
    view->setViewMode(QListView::IconMode);
    view->setMovement(QListView::Static);
    view->setResizeMode(QListView::Adjust);
    view->setWrapping(true);
    view->setUniformItemSizes(true);
    const int edge = view->logicalDpiX() * 64 / 96;
    view->setIconSize(QSize(edge, edge));
    view->setGridSize(ThumbnailSpacing(view->iconSize()));
    view->setWordWrap(true);
    view->viewport()->setCursor(Qt::PointingHandCursor);
}

QSize ThumbnailSpacing(QSize thumbnail) { return {thumbnail.width() * 11 / 10, thumbnail.height() * 133 / 100}; }

void SetThumbnailHints(QListWidget* view, bool on) { ThumbState(view)->hints = on; }

namespace {

// One entry with the empty frame until its thumbnail comes in from a worker,
// which also looks for the file (ResolveMediaPath there, with the places of
// the running program taken here): the main thread touches no file.
QListWidgetItem* AddThumbnailItem(QListWidget* view, const TMyData* node, int i, const QIcon& empty,
                                  const MediaSearchPlaces& places)
{
    const TMyData* media = GetMediaNode(node, i);
    const QString file = GetMediaFileName(media);
    const QString name = ExtractFileNameAny(file), folder = ExtractFolderAny(file);
    const QString alt = media ? media->GetValueByPath(u"FILE._ALTPATH") : QString();
    auto* item = new QListWidgetItem(GetMediaTitle(media), view);
    TThumbState* state = ThumbState(view);
    state->owner = node;
    const QSize size = view->iconSize();
    const QColor background = view->palette().color(QPalette::Base);
    item->setIcon(empty);
    const quint64 serial = state->next++;
    item->setData(kSerialRole, serial);
    state->items.insert(serial, item);
    ++state->pending;
    PictureLoad how;
    how.Width = size.width();
    how.Height = size.height();
    how.Background = background;
    auto* watcher = new QFutureWatcher<QImage>(state);
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, state, [watcher, state, serial] {
        --state->pending;
        if (QListWidgetItem* it = state->items.value(serial))
            it->setIcon(QIcon(QPixmap::fromImage(watcher->result())));
        watcher->deleteLater();
    });
    const bool any = media != nullptr;
    watcher->setFuture(QtConcurrent::run([any, name, folder, alt, places, how, size, background] {
        QImage picture;
        LoadPictureWith(picture, any ? LocateMediaFile(name, folder, alt, places) : QString(), how);
        return FramedPicture(picture, size, background);
    }));
    return item;
}

QIcon EmptyFrame(const QListWidget* view) { return FramedIcon(QImage(), view->iconSize(), view->palette().color(QPalette::Base)); }

}  // namespace

void AddMediaThumbnail(QListWidget* view, const TMyData* node, int i)
{
    if (!view || !node)
        return;
    view->scrollToItem(AddThumbnailItem(view, node, i, EmptyFrame(view), CurrentMediaSearchPlaces()));
}

void FillMediaThumbnails(QListWidget* view, const TMyData* node)
{
    TThumbState* state = ThumbState(view);
    state->items.clear();  // thumbnails still coming find nothing
    state->owner = node;
    view->clear();
    const int n = node ? MediaCount(node) : 0;
    view->setUpdatesEnabled(false);
    // One empty frame for all, and no scrolling per entry: each scroll lays
    // out the whole list again.
    const QIcon empty = EmptyFrame(view);
    const MediaSearchPlaces places = CurrentMediaSearchPlaces();
    for (int i = 0; i < n; ++i)
        AddThumbnailItem(view, node, i, empty, places);
    view->setUpdatesEnabled(true);
    if (n > 0)
        view->scrollToItem(view->item(0));
}

void SwapThumbnailItems(QListWidget* view, int i, int j)
{
    QListWidgetItem* a = view->item(i);
    QListWidgetItem* b = view->item(j);
    if (!a || !b || a == b)
        return;
    TThumbState* state = ThumbState(view);
    const QString text = a->text(), tip = a->toolTip();
    const QIcon icon = a->icon();
    const quint64 serial = a->data(kSerialRole).toULongLong();
    a->setText(b->text());
    a->setToolTip(b->toolTip());
    a->setIcon(b->icon());
    a->setData(kSerialRole, b->data(kSerialRole));
    b->setText(text);
    b->setToolTip(tip);
    b->setIcon(icon);
    b->setData(kSerialRole, serial);
    state->items.insert(a->data(kSerialRole).toULongLong(), a);
    state->items.insert(serial, b);
}

bool MoveMediaItem(QListWidget* view, TPerson* person, TMyData* node, int i, int j)
{
    if (!SwapMediaEntries(person, node, i, j))
        return false;
    const QSignalBlocker quiet(view);
    SwapThumbnailItems(view, i, j);
    view->setCurrentRow(j);
    return true;
}

bool RemoveMediaItem(QListWidget* view, TPerson* person, TMyData* node, int i, bool ask)
{
    if (!RemoveFactMedium(person, node, i, ask))
        return false;
    const QSignalBlocker quiet(view);
    delete view->takeItem(i);
    if (view->count() > 0)
        view->setCurrentRow(qMin(i, view->count() - 1));
    return true;
}

void SetCopyButtonIcon(QAbstractButton* button)
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("edit-copy"));
    button->setIcon(themed.isNull() ? button->style()->standardIcon(QStyle::SP_FileDialogContentsView) : themed);
}

int PendingThumbnails(const QListWidget* view)
{
    auto* s = view->findChild<TThumbState*>(QStringLiteral("wzkThumbState"), Qt::FindDirectChildrenOnly);
    return s ? s->pending : 0;
}

// ---- choosing files -------------------------------------------------------------------------

QStringList ChooseMediaFiles(QWidget* parent)
{
    (void)parent;
    static QString folder;
    return ChooseMediaFilesIn(folder);
}

// ---- opening -------------------------------------------------------------------------------

std::function<void(const QString& path)> OpenMediumHook;
std::function<void(const QString& path)> OpenMediumFolderHook;

void OpenMediumChecked(const QString& path)
{
    if (path.isEmpty())
        return;
    if (OpenMediumHook) {
        OpenMediumHook(path);
        return;
    }
    if (SafeUrlToOpen(path).isValid()) {
        OpenUrlOrFile(path);
        return;
    }
    // A file of imported data that could run: only when the user says so.
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    const QString k = QStringLiteral("OpenProgramFile");
    if (ShowMessageBox(TranslateKeyText(k, path), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, k) != IDYES)
        return;
    // Confirmed: handed to the desktop as a file URL, still never to a shell.
    OpenConfirmedFile(info.absoluteFilePath());
}

void OpenMediumFolder(const QString& path)
{
    if (path.isEmpty() || IsWebAddress(path) || IsMailtoLink(path))
        return;
    if (OpenMediumFolderHook)
        OpenMediumFolderHook(path);
    else
        ShowFileInFolder(path);
}

}  // namespace wzk
