#include "settings/OutputFiles.h"

#include "platform/Desktop.h"
#include "settings/AppServices.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QFileInfo>

namespace wzk {

bool ChooseFileToWrite(const FileDialogRequest& request, FileDialogAnswer& answer, const QStringList& extensions)
{
    FileDialogRequest ask = request;
    for (;;) {
        if (!Ui().ChooseFile(ask, answer) || answer.path.isEmpty())
            return false;
        if (QFileInfo(answer.path).suffix().isEmpty()) {
            const int i = answer.filterIndex - 1;
            const QString ext = i >= 0 && i < extensions.size() ? extensions[i] : request.defaultExtension;
            if (!ext.isEmpty())
                answer.path += u'.' + ext;
        }
        if (!QFileInfo::exists(answer.path)
            || ShowMessageBox(TranslateKeyText(QStringLiteral("OverwriteFile"), answer.path),
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QStringLiteral("OverwriteFile")) == IDYES)
            return true;
        // asked again where the user was
        ask.folder = QFileInfo(answer.path).absolutePath();
        ask.fileName = QFileInfo(answer.path).fileName();
        ask.filterIndex = answer.filterIndex;
    }
}

void AskOpenOutputFile(const QString& path)
{
    // Asked only when something can open the file.
    if (path.isEmpty() || !CanOpenFile(path))
        return;
    const QString ask = QStringLiteral("OpenOutputFileNow");
    if (ShowMessageBox(TranslateKey(ask), MB_YESNO | MB_ICONQUESTION, ask) != IDYES)
        return;
    // The one checked opener (never a program or script the output might
    // have become) says so itself when nothing opened the file.
    OpenUrlOrFile(path);
}

}  // namespace wzk
