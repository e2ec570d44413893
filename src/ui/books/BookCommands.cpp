/*
 * Leads a book request through the options dialog to the installed builder. Menu entries and the
 * tool bar command only send a request to the output dispatch; the runner installed there opens
 * the dialog and then calls the builder. Options().BookType carries the chosen kind between these
 * steps.
 */
#include "ui/books/BookCommands.h"

#include "books/BookOptions.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/books/BuchDruckForm.h"
#include "ui/main/MainForm.h"
#include "ui/preview/PrinterProbe.h"

#include <QMenu>

#include <exception>

namespace wzk {

TBookBuilder& BookBuilder()
{
    static TBookBuilder builder;
    return builder;
}

bool BuchDruckenClick(int bookType)
{
    if (TMainForm* main = MainForm())
        main->CloseStartScreens();
    TBuchDruckForm& form = BuchDruckForm();
    if (bookType >= 0)
        Options().BookType = bookType;
    // The printer probe is waited for only after OK, and its failure ends the command just as a
    // cancel does.
    return form.exec() == QDialog::Accepted && WaitForPrinterProbe();
}

void RebuildBookMenu()
{
    TMainForm* main = MainForm();
    QMenu* menu = main ? main->findChild<QMenu*>(QStringLiteral("Buch1")) : nullptr;
    if (!menu)
        return;
    BuchDruckForm().BuildBookMenu(menu, [](int page) {
        OutputDispatch().Run({TOutputKind::Book, page, TOutputTarget::Preview, false, QStringLiteral("Buch1")});
    });
}

void InstallBookCommands(QHash<QString, std::function<void()>>& commands)
{
    OutputDispatch().Install(TOutputKind::Book, [](const TOutputRequest& request) {
        // A rerun skips the dialog and the printer probe and builds from the options as they
        // stand.
        if (!request.Rerun && !BuchDruckenClick(request.Page))
            return false;
        // Looked up at each request, so the builder may be installed after this runner.
        const TBookBuilder build = BookBuilder();
        if (!build)
            return false;
        // whatever a builder changes for its length is back when it ends, also by failure
        const TBookRunOptions keep;
        // the kind chosen in the dialog, which may differ from the menu entry's
        TOutputRequest chosen = request;
        // The tool bar sends page -1, which leaves BookType alone; the builder gets the stored
        // kind here instead of -1.
        chosen.Page = Options().BookType;
        try {
            return build(chosen);
        } catch (const std::exception& e) {
            // a failed book is told, never the end of the program
            ShowInfoMessage(TranslateKey(QStringLiteral("UnknownProblemCreatingBook")) + QStringLiteral("\r\n\r\n")
                                + QString::fromLocal8Bit(e.what()),
                            QStringLiteral("UnknownProblemCreatingBook"));
            return false;
        }
    });
    commands.insert(QStringLiteral("TBBuchDrucken"), [] {
        OutputDispatch().Run({TOutputKind::Book, -1, TOutputTarget::Preview, false, QStringLiteral("TBBuchDrucken")});
    });
}

}  // namespace wzk
