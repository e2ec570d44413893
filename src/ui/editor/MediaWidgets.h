#pragma once
// The media helpers' windows: the preview of a file in a picture label with
// its panel, and the dialog that shows a pasted picture and asks for its
// title (TInputForm with the edit "_Text" over the picture view
// "ImageScrollBoxNew").

#include <QImage>
#include <QString>

class QLabel;
class QWidget;

namespace wzk {

// Fills the image label with the file's preview, decoded on a worker thread
// (the label shows it when it is ready, unless another file was asked for
// meanwhile); an empty path or a web address gives the panel silver and the
// text "PictureNotFound".
void ShowMediaPreview(const QString& path, QLabel* panel, QLabel* image);

// Shows the picture and asks for its title; false when cancelled.
bool AskPictureTitle(const QImage& picture, QString& title, QWidget* parent = nullptr);

// Installs the dialog above as the model's title question for pasted pictures.
void InstallMediaAttachDialogs();

}  // namespace wzk
