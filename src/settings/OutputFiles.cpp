#include "settings/OutputFiles.h"

#include "platform/Desktop.h"
#include "settings/AppServices.h"
#include "services/Language.h"
#include "services/UiService.h"


namespace wzk {

void AskOpenOutputFile(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString ask = QStringLiteral("OpenOutputFileNow");
    if (ShowMessageBox(TranslateKey(ask), MB_YESNO | MB_ICONQUESTION, ask) != IDYES)
        return;
    bool opened;
    {
        BusyScope busy;
        // The one checked opener: never a program or script the output
        // might have become.
        opened = OpenUrlOrFile(path);
    }
    if (!opened) {
        const QString error = QStringLiteral("ErrorWhileOpening");
        ShowMessageBox(TranslateKey(error), MB_OK | MB_ICONERROR, error);
    }
}

}  // namespace wzk
