/*
 * Turns a fixed list of picture types into a file dialog request and returns the path from the
 * answer.
 */
#include "ui/widgets/PictureChoice.h"

#include "services/UiService.h"

#include <QStringList>

namespace wzk {

namespace {

const char* const kPictureTypes =
    "Bitmaps (*.bmp)|*.bmp|GIF Image (*.gif)|*.gif|JPEG-Grafikdatei (*.jpg,*.jpeg)|*.jpg;*.jpeg|PNG-Grafikdatei "
    "(*.png)|*.png|Metafile (*.wmf,*.emf)|*.wmf;*.emf|Alle Bilddateien|*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.wmf;*.emf|"
    "Alle Dateien|*.*";

}  // namespace

QString AskPictureFile(const QString& title, const QString& folder)
{
    FileDialogRequest r;
    r.title = title;
    r.folder = folder;
    const QStringList parts = QString::fromUtf8(kPictureTypes).split(u'|');
    // Takes the list in pairs of caption and pattern, so its 14 parts become 7 filters.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        r.filters << parts[i] + u'|' + parts[i + 1];
    // Counted from one: 7 filters give 6, the entry before "Alle Dateien".
    r.filterIndex = qMax(1, int(r.filters.size()) - 1);  // "Alle Bilddateien"
    FileDialogAnswer answer;
    return Ui().ChooseFile(r, answer) ? answer.path : QString();
}

}  // namespace wzk
