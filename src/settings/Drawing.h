#pragma once
// Drawing helpers shared by charts, books, lists and windows.  They work on
// any QPainter (screen, printer, PDF, SVG) in the painter's own units;
// measurements use the painter's font metrics, so a printer or PDF device
// gets its own resolution.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRect>
#include <QString>

namespace wzk {

// A colour value as the settings keep it (red in the lowest byte) and back;
// 0xFF0000nn is colour nn of the desktop's scheme (15 the button face).
QColor ColorFromValue(int value);
int ValueFromColor(const QColor& color);

// The rectangle (left, top, right, bottom; right and bottom exclusive) a
// graphic of the size takes when fitted into the rectangle, centred, its
// aspect kept.
QRect FitGraphicInRect(int left, int top, int right, int bottom, QSize graphic);

// Draws the picture into the rectangle: stretched (keepAspect false),
// fitted and centred (keepAspect true), or covering it cut the same on
// both sides (keepAspect and crop).  frame outlines the drawn rectangle with
// the painter's pen (not in crop mode).
void DrawGraphicInRect(QPainter& painter, int left, int top, int right, int bottom, const QImage& graphic,
                       bool keepAspect, bool frame, bool crop);
// The same for a recorded vector drawing (charts saved as metafiles).
void DrawGraphicInRect(QPainter& painter, int left, int top, int right, int bottom, const QPicture& graphic,
                       bool keepAspect, bool frame, bool crop);
void DrawGraphicScaled(QPainter& painter, int left, int top, int right, int bottom, const QImage& graphic,
                       bool keepAspect, bool frame);

// Grey: each pixel's (r + g + b) / 3.  Sepia: blue g, green g + 34, red
// g + 68 (at most 255).
void ConvertToGrayscale(QImage& image);
void ConvertToSepia(QImage& image);

QColor ChangeColorBrightness(const QColor& color, int amount);  // each of r, g, b + amount, 0..255
QColor GrayOfColor(const QColor& color);                          // (r + g + b) / 3 in all three
QColor ContrastTextColor(const QColor& background);               // white below 384, else black

// Writes the text with its top-left corner at (x, y) in the painter's font
// and pen colour; with halo (as the chart background options say) a ring of
// the contrast colour keeps it readable on pictures and gradients.
void DrawTextWithHalo(QPainter& painter, int x, int y, const QString& text, bool halo);
void DrawTextPlain(QPainter& painter, int x, int y, const QString& text);
// The halo's width for a font of the point size: (size / 2.3 + 0.5) cut, at most 20.
int HaloWidth(qreal pointSize);
int GetTextHeight(const QPainter& painter, const QString& text);
int GetTextWidth(const QPainter& painter, const QString& text);

// The text shortened until it with "..." fits the width ("..." alone when
// nothing fits); unchanged when it fits.
QString FitTextWithEllipsis(const QFontMetrics& metrics, const QString& text, int width);
// The text shortened (to one character at least) until it fits the width
// less that of "...", then "..." added; unchanged when it fits.
QString TruncateTextWithEllipsis(const QFontMetrics& metrics, const QString& text, int width);

// Text turned counter-clockwise by the angle, in "Arial" of the pixel height.
void DrawRotatedText(QPainter& painter, int x, int y, qreal angle, int fontHeight, const QString& text);

// Tenths of a point as device pixels at the resolution, rounded.
int PointsToDeviceX(int tenths, int dpi);
int PointsToDeviceX(int tenths, const QPaintDevice* device);

// Direction from the first point to the second in whole degrees, 0 to the
// right, 90 down; -1 for the same point.
int GetLineAngle(int x1, int y1, int x2, int y2);

// A numbered light yellow circle with a pointer in the direction (degrees;
// negative: none), its lines as thick as the chart lines (Tafel/LinienDicke).
void DrawReferenceMarker(QPainter& painter, int x, int y, int radius, double direction, int number);

}  // namespace wzk
