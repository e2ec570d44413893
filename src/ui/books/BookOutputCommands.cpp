#include "ui/books/BookOutputCommands.h"

#include "books/BookDocument.h"
#include "books/BookSheets.h"
#include "render/OutputDispatch.h"
#include "ui/books/BookCommands.h"

namespace wzk {

void InstallBookOutputCommands(QHash<QString, std::function<void()>>& commands)
{
    TBookOutputHooks& hooks = BookOutputHooks();
    if (!hooks.Document) {
        // Until the main window's document preview takes it over, the
        // books are built in a document of their own and saved as a file.
        hooks.Document = [] {
            static TDOCXReadWrite document;
            return &document;
        };
    }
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
