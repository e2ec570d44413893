#include "ui/books/BookOutputCommands.h"

#include "books/BookDocument.h"
#include "books/BookSheets.h"
#include "render/OutputDispatch.h"
#include "ui/books/BookCommands.h"
#include "ui/books/DocumentPreviewForm.h"

namespace wzk {

void InstallBookOutputCommands(QHash<QString, std::function<void()>>& commands)
{
    // Built in the main window's document and shown in its document preview.
    TBookOutputHooks& hooks = BookOutputHooks();
    hooks.Document = [] { return &MainDocumentWriter(); };
    hooks.ShowPreview = [](const QString& title) {
        ShowMainDocumentPreview(title);
        return true;
    };
    InstallBookOutputRunners();
    BookBuilder() = RunBookOutput;
    const struct {
        const char* command;
        TOutputKind kind;
        int page;
    } starts[] = {{"TBBuchDrucken", TOutputKind::Book, -1},
                  {"Personenblattdrucken", TOutputKind::Sheet, 0},
                  {"Familienblattdrucken", TOutputKind::Sheet, 1}};
    for (const auto& s : starts) {
        const QString command = QString::fromLatin1(s.command);
        if (commands.contains(command))
            continue;
        const TOutputKind kind = s.kind;
        const int page = s.page;
        commands.insert(command, [command, kind, page] {
            OutputDispatch().Run({kind, page, TOutputTarget::Preview, false, command});
        });
    }
}

}  // namespace wzk
