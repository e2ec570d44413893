#include "ui/charts/ChartCommands.h"

#include "charts/ChartPicture.h"
#include "core/PersonList.h"
#include "render/PagePrinter.h"
#include "services/Language.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/main/MainPreview.h"


namespace wzk {

void ChartCommand()
{
    TTafelDruckForm& form = TafelDruckForm();
    if (form.exec() != QDialog::Accepted)
        return;
    TPerson* person = CurrentPerson;
    if (!person)
        return;
    const QString title = form.Pages()->tabText(form.ActivePage());
    PreviewDrawing(title, [person] {
        // pixels of the reference device: the printer, else 300 dpi
        double dpi = 300;
        if (PagePrinterHooks.ReferenceDevice) {
            const TPageDevice device = PagePrinterHooks.ReferenceDevice(poPortrait);
            if (device.IsPrinter && device.DpiX > 0)
                dpi = device.DpiX;
        }
        return PaintTwoGenerationChart(person, ChartOptions(), CurrentFrameDesign(), dpi);
    });
}

void InstallChartCommands(QHash<QString, std::function<void()>>& commands)
{
    commands.insert(QStringLiteral("TBTafelDrucken"), [] { ChartCommand(); });
}

}  // namespace wzk
