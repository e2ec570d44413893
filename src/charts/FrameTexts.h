#pragma once
// The texts of a person frame's data items, the marriage text between
// partners, and the writing of one text line into a frame: shrunk until it
// fits its box, centred, optionally with a contrasting halo.  Text is
// measured against the device painted on, so a PDF and a screen preview
// break lines alike.

#include "charts/ChartOptions.h"

#include <QFont>
#include <QString>

class QPaintDevice;
class QPainter;

namespace wzk {

class TPerson;

// The text of one data item (a code of TDataItemCode) of the person, as a
// frame shows it; empty for items without a text of their own (marriage
// items, colour coding).  A person who counts as living shows no death line.
QString FrameItemText(TPerson* person, int code, const TChartOptions& options);
// An event of a frame with the church event that may stand in for it.
struct TEventTexts {
    QString date, place, altDate, altPlace, sign, altSign;
    int dateItem = 0, placeItem = 0;
};
TEventTexts BirthTexts(const TPerson* person);
TEventTexts DeathTexts(const TPerson* person);
// A place tidied, and shortened when the options say so.
QString TidyPlace(const QString& place, const TChartOptions& options);
// The surname line: married name, birth name and record number as the
// name options say.
QString FrameSurnameText(TPerson* person, const TChartOptions& options);
// The family name alone: the married name when the name mode asks for it,
// with the birth name after it in the third mode.
QString FrameFamilyName(const TPerson* person);
// The family name with the person's number as the outputs show it.
QString FamilyNameWithNumber(const TPerson* person);
// The given names (or the call name alone) with the call name marked by
// "_", after the title or name prefix when withTitle and the title option
// are on.
QString GivenNamesWithTitle(TPerson* person, const TChartOptions& options, bool withTitle);

// The marriage sign with the date and, when the date is not written or
// placeToo is set, the place, as far as the marriage items are chosen.
QString FormatMarriageText(const QString& date, const QString& place, bool placeToo,
                           const TChartOptions& options);
QString GetMarriageText(const QString& date, const QString& place, const TChartOptions& options);

// A font fitted to a box: its point size and the text as written.
struct TFittedLine {
    int pointSize = 0;
    QString text;
    int width = 0, height = 0;  // of the written text on the device
};

// Shrinks the font until the text fits width x height on the device; below
// 2 points the text is cut with "..." at the smaller of 2 and the frame
// size.  Never larger than the frame size.
TFittedLine FitFrameLine(const QString& family, int frameFontSize, const QString& text, int width,
                         int height, QPaintDevice* device, bool bold = false);

// The text shortened with "..." to the width in the font on the device
// (unchanged when it fits); a text of thousands of letters is cut near the
// share that fits first, so the search stays short.
QString CutTextToWidth(const QFont& font, QPaintDevice* device, const QString& text, int width);

// Where and how a line is written.
struct TFrameLineBox {
    int x = 0, y = 0, width = 0, height = 0;
    int line = 0;     // line index, or the slot of a frame
    int number = -1;  // -1: own box of height per line; else the frame's slot
};

// Number of text slots of a frame: the chosen items less the marriage items.
int FrameSlotCount(const TChartOptions& options);

// Writes one line; returns the line as written (for the halo test, the
// position is the top left of the text).
TFittedLine DrawFrameText(QPainter& painter, const TChartOptions& options, int frameFontSize,
                          const TFrameLineBox& box, const QString& text, bool halo, QPoint* at = nullptr,
                          bool bold = false);
// The given-names line with the part between the first and the last "_"
// underlined; the size is not limited downward.
void DrawFrameNameLine(QPainter& painter, const TChartOptions& options, int frameFontSize,
                       const TFrameLineBox& box, const QString& text, bool bold = false);

// Whether the background asks for a halo behind text or lines of the colour
// (pictures and gradients, or a contrast colour equal to the background).
bool HaloWanted(const QColor& colour);

}  // namespace wzk
