#pragma once
// The chart command of the main window: the chart dialog, then the chart
// of the current person in the page preview.  Until the chart generators
// exist, every chart kind shows the fixed two-generation chart.

#include <QHash>
#include <QString>

#include <functional>

namespace wzk {

// Shows the chart dialog; after OK the chart in the preview.
void ChartCommand();
// "TBTafelDrucken" (the tool bar's chart button).
void InstallChartCommands(QHash<QString, std::function<void()>>& commands);

}  // namespace wzk
