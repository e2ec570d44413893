// The media windows: the preview of a file, and the title dialog of a
// pasted picture (in English and German).

#include "Screenshots.h"
#include "TestEnv.h"
#include "ui/editor/MediaWidgets.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Runs the two media calls against a live Qt event loop. The preview may fill its labels only
// after the call returns, so that test pumps events; the title question blocks in a modal dialog,
// so its answer is queued beforehand.
TEST(MediaWidgets, PreviewShowsThePictureOrSaysItIsMissing)
{
    ShippedLanguage english("English");
    QLabel panel, image;
    image.resize(60, 40);
    ShowMediaPreview(FixtureDir() + "/media/IMG_0042.gif", &panel, &image);
    QDeadlineTimer deadline(60000);
    // Ends at the first non-null pixmap or after 60 seconds; the assertion below turns a timeout
    // into a failure.
    while (image.pixmap().isNull() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(image.pixmap().isNull());
    // (30, 20) is the middle of the 60 x 40 label.
    EXPECT_EQ(image.pixmap().toImage().pixelColor(30, 20), QColor(Qt::yellow));
    EXPECT_TRUE(panel.text().isEmpty());

    // The same labels are reused, so the earlier picture must be cleared as well as the message
    // set.
    ShowMediaPreview("https://example.org/page", &panel, &image);
    EXPECT_EQ(panel.text(), "Picture not found");
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_TRUE(image.pixmap().isNull());
}

TEST(MediaWidgets, TitleDialogOfAPastedPicture)
{
    QImage picture(160, 90, QImage::Format_RGB32);
    picture.fill(QColor(70, 130, 180));
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang(language);
        // Queued before AskPictureTitle blocks; the zero timer fires inside the dialog's own event
        // loop, when it is the active modal widget.
        QTimer::singleShot(0, [language] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* edit = dialog->findChild<QLineEdit*>("_Text");
            ASSERT_NE(edit, nullptr);
            edit->setText("Wedding");
            SaveScreenshot(dialog, QString("paste-picture-title-") + language);
            dialog->accept();
        });
        QString title;
        EXPECT_TRUE(AskPictureTitle(picture, title));
        EXPECT_EQ(title, "Wedding");
    }
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    // Starts non-empty so that a cancelled dialog overwriting or clearing the title would show.
    QString title = "unchanged";
    EXPECT_FALSE(AskPictureTitle(picture, title));
    EXPECT_EQ(title, "unchanged");
}

}  // namespace
}  // namespace wzk::test
