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
#include "ui/places/PreviewForm.h"
#include "ui/widgets/MediaPanel.h"

#include <QFileInfo>
#include <QElapsedTimer>
#include <QMutex>
#include <QThreadPool>
#include <QTimer>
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

#include <memory>
#include <utility>
#include <vector>

namespace wzk {

namespace {

constexpr int kSerialRole = Qt::UserRole + 7;

// The thumbnails' own workers.  On the application's shared pool hundreds
// of pictures would queue ahead of the short jobs Qt itself hands there
// while painting (scaling, converting), and the window's first paint would
// wait for nearly all of them.
QThreadPool* ThumbnailPool()
{
    static QThreadPool pool;
    return &pool;
}

// Pictures framed on the workers wait here until the view's timer takes
// them in.  A signal per picture would queue ahead of the view's first
// paint (a repaint is posted at low priority) and hold it back until nearly
// every picture had come.
struct TThumbInbox {
    QMutex mutex;
    std::vector<std::pair<quint64, QImage>> done;
};

// The items of one view by serial, so that a late thumbnail finds its item
// wherever moves put it and never one that is gone.
class TThumbState : public QObject {
public:
    explicit TThumbState(QListWidget* view) : QObject(view), m_view(view)
    {
        setObjectName(QStringLiteral("wzkThumbState"));
        view->viewport()->installEventFilter(this);
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { TakeIn(); });
    }
    // The hint of the entry under the mouse, read when it is first shown:
    // reading every file's size and picture size at once would hold up the
    // first paint of a long list.  Entry i stands for medium i of the node.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            if (!queued.empty())
                QTimer::singleShot(0, this, [this] { StartQueued(); });
        }
        if (event->type() == QEvent::ToolTip && hints && owner)
            if (QListWidgetItem* item = m_view->itemAt(static_cast<QHelpEvent*>(event)->pos()))
                if (item->toolTip().isEmpty()) {
                    const int i = m_view->row(item);
                    item->setToolTip(GetMediaFileInfoText(GetMediaNode(owner, i), GetMediaPath(owner, i)));
                }
        return QObject::eventFilter(watched, event);
    }
    // One more picture on its way: loaded at once, or (filling the list)
    // only once the list has been drawn.
    void Expect(std::function<void()> load, bool now)
    {
        ++pending;
        if (!m_timer.isActive())
            m_timer.start();
        if (now) {
            (void)QtConcurrent::run(ThumbnailPool(), std::move(load));
        } else {
            if (queued.empty())
                m_sinceQueued.start();
            queued.push_back(std::move(load));
        }
    }
    // A new filling: the pictures wait for the next paint.
    void Refill()
    {
        items.clear();  // thumbnails still coming find nothing
        pending -= int(queued.size());
        queued.clear();
        painted = false;
    }
    const TMyData* owner = nullptr;  // the node whose media are listed
    QHash<quint64, QListWidgetItem*> items;
    quint64 next = 1;
    int pending = 0;
    bool hints = true;
    std::shared_ptr<TThumbInbox> inbox = std::make_shared<TThumbInbox>();

private:
    void StartQueued()
    {
        std::vector<std::function<void()>> loads;
        loads.swap(queued);
        for (auto& load : loads)
            (void)QtConcurrent::run(ThumbnailPool(), std::move(load));
    }
    // The pictures come in a few at a time, so the list paints between.
    void TakeIn()
    {
        // A list that is not shown, or not drawn for a while, does not wait.
        if (!queued.empty() && (painted || !m_view->isVisible() || m_sinceQueued.elapsed() > 500))
            StartQueued();
        std::vector<std::pair<quint64, QImage>> done;
        {
            QMutexLocker lock(&inbox->mutex);
            done.swap(inbox->done);
        }
        QElapsedTimer spent;
        spent.start();
        size_t taken = 0;
        for (; taken < done.size() && spent.elapsed() < 15; ++taken) {
            --pending;
            if (QListWidgetItem* it = items.value(done[taken].first))
                it->setIcon(QIcon(QPixmap::fromImage(done[taken].second)));
        }
        if (taken < done.size()) {
            // The rest waits for the next turn, ahead of what came since.
            QMutexLocker lock(&inbox->mutex);
            inbox->done.insert(inbox->done.begin(), std::make_move_iterator(done.begin() + qsizetype(taken)),
                               std::make_move_iterator(done.end()));
        }
        if (pending <= 0) {
            pending = 0;
            m_timer.stop();
        }
    }
    QListWidget* m_view = nullptr;
    QTimer m_timer;
    bool painted = false;
    std::vector<std::function<void()>> queued;  // loads waiting for the first paint
    QElapsedTimer m_sinceQueued;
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
QListWidgetItem* AddThumbnailItem(QListWidget* view, const TMyData* node, const TMyData* media, const QIcon& empty,
                                  const MediaSearchPlaces& places, bool now)
{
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
    PictureLoad how;
    how.Width = size.width();
    how.Height = size.height();
    how.Background = background;
    const bool any = media != nullptr;
    state->Expect(
        [inbox = state->inbox, serial, any, name, folder, alt, places, how, size, background] {
            QImage picture;
            LoadPictureWith(picture, any ? LocateMediaFile(name, folder, alt, places) : QString(), how);
            QImage framed = FramedPicture(picture, size, background);
            QMutexLocker lock(&inbox->mutex);
            inbox->done.emplace_back(serial, std::move(framed));
        },
        now);
    return item;
}

QIcon EmptyFrame(const QListWidget* view) { return FramedIcon(QImage(), view->iconSize(), view->palette().color(QPalette::Base)); }

}  // namespace

void AddMediaThumbnail(QListWidget* view, const TMyData* node, int i)
{
    if (!view || !node)
        return;
    view->scrollToItem(AddThumbnailItem(view, node, GetMediaNode(node, i), EmptyFrame(view), CurrentMediaSearchPlaces(), true));
}

void FillMediaThumbnails(QListWidget* view, const TMyData* node)
{
    TThumbState* state = ThumbState(view);
    state->Refill();
    state->owner = node;
    view->clear();
    // The media in one walk: looking each up by its position would walk
    // the lines again for every entry.
    const std::vector<TMyData*> media = GetMediaNodes(node);
    const int n = int(media.size());
    view->setUpdatesEnabled(false);
    // One empty frame for all, and no scrolling per entry: each scroll lays
    // out the whole list again.
    const QIcon empty = EmptyFrame(view);
    const MediaSearchPlaces places = CurrentMediaSearchPlaces();
    for (const TMyData* m : media)
        AddThumbnailItem(view, node, m, empty, places, false);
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

bool RemoveMediaItem(QListWidget* view, TPerson* person, TMyData* node, int i, bool ask, bool markAlways)
{
    if (!RemoveFactMedium(person, node, i, ask, markAlways))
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
std::function<void(const QString& path, bool selectFile)> OpenMediumFolderHook;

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

void OpenMediumOrPreview(QWidget* caller, const QString& path)
{
    if (caller && IsImageFile(path) && !IsWebAddress(path) && !IsMailtoLink(path) && QFileInfo(path).isFile()) {
        QWidget* window = caller->window();
        PreviewForm().ShowPicture(window, path, window->frameGeometry());
        return;
    }
    OpenMediumChecked(path);
}

void OpenMediumFolder(const QString& path, bool selectFile)
{
    if (path.isEmpty() || IsWebAddress(path) || IsMailtoLink(path))
        return;
    if (OpenMediumFolderHook)
        OpenMediumFolderHook(path, selectFile);
    else if (selectFile)
        ShowFileInFolder(path);
    else
        OpenFolderOf(path);
}

}  // namespace wzk
