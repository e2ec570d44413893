#pragma once
// The chart command of the main window: the chart dialog, then the chart
// of its active page for the current person in the page preview.  The
// poster charts (ancestor, descendant, hourglass, complete kinship) are
// drawn once and fitted onto the preview's page; their save button writes
// PDF, SVG, PNG or JPEG (a picture after the picture size dialog) and its
// menu opens the output format dialog.  The page-based ancestor chart is
// printed onto the preview's pages, for a proband the user chooses first
// (the person choice dialog); the page-based fan chart fills pages too.
// The line charts ask first for what they need: the second person of the
// common-ancestor and relationship charts, the oldest ancestor when several
// share the greatest depth.  The fan chart poster is saved like the others.

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class QMenu;

namespace wzk {

class TPerson;
class TRecordedPage;

// Shows the chart dialog; after OK the chart in the preview (the page-based
// ancestor chart after its proband was chosen; cancel draws nothing).
void ChartCommand();
// The chart of the dialog's page (an index of TChartPage) for the person,
// in the preview.  False when nothing was drawn (stopped, or no person).
bool ShowChart(int page, TPerson* person, bool notify);
// The common-ancestor or relationship chart (cpCommonAncestor,
// cpRelationship) of two persons chosen elsewhere, without asking again.
bool ShowTwoPersonChart(int page, TPerson* first, TPerson* second);
// The last poster chart drawn, for saving (null before one).
std::shared_ptr<TRecordedPage> LastChart();
// A poster that came out empty: the option offered to be switched off
// ("TurnOffDefaultPics", "TurnOffPictures", "TurnOffBackground",
// "SetStandardFrame", in this order), empty when none may be the cause; and
// switching it off.
QString EmptyPosterRemedy();
void ApplyEmptyPosterRemedy(const QString& remedy);
// How many persons the last chart shows.
int LastChartPersons();
// The title and the page (a TChartPage) of the last poster chart drawn.
QString LastChartTitle();
int LastChartPage();
// A chart's information shown while its option is on, with the check box
// that keeps it shown: the box's state becomes the option.
void ShowChartNotice(const QString& key, const QString& text, const QString& optionKey, bool& shown);
// The notice of a chart that shows persons in more than one frame (while
// the option asks for it), with its check box that keeps it shown.
void NoticeDuplicatePersons(int frames, int persons);
// Saves the last poster chart: the file dialog (its type preselected by the
// save menu's format code: 15 PDF, 16 SVG, 13 PNG, 12 JPEG, 10 BMP), the
// picture size dialog for pictures; written whole or not at all.  False
// when cancelled or failed (the user was told).
bool SaveChartCommand(int code = 15);
// A picture dropped on the poster becomes the chart's background, with the
// placement of its side ".ini" file; the file is checked (a readable
// picture) before it is read.  False when it is no picture.
bool TakePosterBackground(const QString& path);
// The output format dialog for the last poster chart; on OK the frame width
// and the fixed size are stored and the chart is drawn again.
void FormatChartCommand();
// The main window's chart-kind menu: one entry per chart page in the order
// of the chart dialog's tree, captioned with the translated page caption and
// "...", each drawing that chart for the current person.  Rebuilt each time
// the menu opens, so it follows the interface language.
void BuildChartKindMenu(QMenu* menu);
// "TBTafelDrucken" (the tool bar's chart button).
void InstallChartCommands(QHash<QString, std::function<void()>>& commands);

}  // namespace wzk
