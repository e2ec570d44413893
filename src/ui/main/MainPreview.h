#pragma once
// The page preview inside the main window: one TPagePreviewForm in the
// preview panel, made at first use, shown in place of the navigator while
// the main tool bar and menus are put away.  Its page tool bar prints (with
// progress and Cancel), sets up the printer, opens the print options and
// saves; closing it returns to the navigator.  The router's preview keys
// and the close command reach it as main-window commands.

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class QImage;

namespace wzk {

class TPagePreviewForm;
class TPosterPreviewForm;
class TRecordedPage;

// The preview of the main window (made on first use); null without one.
TPagePreviewForm* MainPagePreview();
// Shows the pages the preview's page printer holds, from page 1 at whole-page
// zoom; remake runs again after printer setup and the options (may be empty).
void ShowMainPagePreview(const QString& title, std::function<void()> remake);
// The poster preview in the main window's poster panel (made on first use).
TPosterPreviewForm* MainPosterPreview();
// Shows the chart in the poster preview at the whole-chart zoom; the
// caller has set the preview's handlers.
void ShowMainPosterPreview(std::shared_ptr<TRecordedPage> chart, const QString& title);
// The navigator's picture on one page in the preview.
void PreviewNavigatorPicture(const QImage& picture);
// A chart drawing on one page in the preview; remake draws it again (after
// printer setup and the options).
void PreviewDrawing(const QString& title, std::function<std::shared_ptr<TRecordedPage>()> remake);
// Printer setup of the File menu: the printer's page and orientation (also
// the orientation of PDF pages without a printer).
void PrinterSetupCommand();
// The preview's commands ("PPClose", the router's page and zoom keys) and
// the File menu's printer setup.
void InstallMainPreviewCommands(QHash<QString, std::function<void()>>& commands);
// The "show margins" option reaches the preview when it exists.
void ApplyPreviewMargins();

}  // namespace wzk
