/*
 * Shows a medium's picture in a label and asks for the title of a picture in a modal dialog. The
 * preview is rendered on a worker thread, and its result returns to the main thread through a
 * future watcher. A property on the label holds the path asked for last, which decides whether a
 * finished result is still wanted. The title dialog is also put into the attach hooks, so that
 * core code can ask without knowing any widgets; that needs one call of the install function
 * beforehand.
 */
#include "ui/editor/MediaWidgets.h"

#include "core/MediaAttach.h"
#include "core/MediaInfo.h"
#include "platform/Paths.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace wzk {

namespace {
constexpr const char* kPreviewProperty = "wzkPreviewPath";
}  // namespace

void ShowMediaPreview(const QString& path, QLabel* panel, QLabel* image)
{
    if (!panel || !image)
        return;
    auto setPanel = [panel](const QColor& colour, const QString& text) {
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, colour);
        panel->setPalette(pal);
        panel->setAutoFillBackground(true);
        panel->setText(text);
    };
    // A web address is not loaded here: it gets the same grey panel and text as an empty path.
    if (path.isEmpty() || IsWebAddress(path)) {
        setPanel(QColor(0xC0, 0xC0, 0xC0), TranslateKey(QStringLiteral("PictureNotFound")));
        // Emptying the path also turns away a preview still being rendered for the medium shown
        // before.
        image->setProperty(kPreviewProperty, QString());
        image->clear();
        return;
    }
    setPanel(Qt::white, QString());
    image->clear();
    // Decoded on a worker; the label takes the result only while it still
    // asks for this file.
    image->setProperty(kPreviewProperty, path);
    Ui().SetBusy(true);
    // The label is both parent and context of the watcher, so the handler cannot run on a deleted
    // label.
    auto* watcher = new QFutureWatcher<QImage>(image);
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, image, [watcher, image, path] {
        Ui().SetBusy(false);
        // If A is chosen and then B, A's late result finds B here and is dropped.
        if (image->property(kPreviewProperty).toString() == path) {
            const QImage preview = watcher->result();
            if (!preview.isNull())
                image->setPixmap(QPixmap::fromImage(preview));
        }
        watcher->deleteLater();
    });
    // Size and font are copied here because widgets may only be used on the main thread.
    const QSize size = image->size();
    const QFont font = image->font();
    watcher->setFuture(QtConcurrent::run([path, size, font] { return RenderMediaPreview(path, size, Qt::white, font); }));
}

bool AskPictureTitle(const QImage& picture, QString& title, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputForm"));
    dialog.setWindowTitle(TranslateKey(QStringLiteral("PictureTitle")));
    auto* layout = new QVBoxLayout(&dialog);
    auto* scroll = new QScrollArea(&dialog);
    scroll->setObjectName(QStringLiteral("ImageScrollBoxNew"));
    auto* view = new QLabel;
    view->setPixmap(QPixmap::fromImage(picture));
    view->setAlignment(Qt::AlignCenter);
    scroll->setWidget(view);
    scroll->setWidgetResizable(true);
    const int frame = 2 * scroll->frameWidth() + 8;
    // With a frame width of 1, frame is 10: a 300 x 200 picture asks for 310 x 210, one of 1000 x
    // 200 for 480 x 210 and scrolls.
    scroll->setMinimumSize(std::min(picture.width() + frame, 480), std::min(picture.height() + frame, 360));
    if (picture.width() + frame <= 480 && picture.height() + frame <= 360) {
        // It fits: no scroll bars taking room from it.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    layout->addWidget(scroll, 1);
    auto* caption = new QLabel(TranslateKey(QStringLiteral("PictureTitle")) + QLatin1Char(':'), &dialog);
    caption->setObjectName(QStringLiteral("_Caption"));
    layout->addWidget(caption);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("_Text"));
    caption->setBuddy(edit);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->setObjectName(QStringLiteral("_Buttons"));
    auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("&Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Abbruch"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    ApplyFormTexts(&dialog);
    // Set again after ApplyFormTexts, so that this title stands whatever that call put there.
    dialog.setWindowTitle(TranslateKey(QStringLiteral("PictureTitle")));
    ApplyFormFont(&dialog);
    edit->setFocus();
    // On cancel the caller's title stays untouched; OK with an empty box returns true and an empty
    // title.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    title = edit->text();
    return true;
}

void InstallMediaAttachDialogs()
{
    // The main window is looked up at each question, not when the hook is installed.
    MediaAttachHooks.AskPictureTitle = [](const QImage& picture, QString& title) {
        return AskPictureTitle(picture, title, FindMainWindow());
    };
}

}  // namespace wzk
