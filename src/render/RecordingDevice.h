#pragma once
// A paint device that records what a QPainter draws on it into a recorded
// page, so that code written against QPainter (charts, badges, pictures)
// ends up in the page printer's own display list and replays onto the
// preview, a printer, a PDF or an SVG file.  The device has the page's size
// and resolution: text measured with QFontMetrics(font, device) is measured
// as the replay draws it.

#include "render/PageRecording.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPaintDevice>

#include <memory>
#include <unordered_map>

class QPainter;

namespace wzk {

class TRecordingEngine;

// A text shaped once in one font at the page's resolution.
struct TShapedText {
    int width = 0;              // as QFontMetrics::horizontalAdvance gives it
    QList<QGlyphRun> glyphs;    // positions from the start of the baseline
};

class TRecordingDevice : public QPaintDevice {
public:
    // Records into the page, which must outlive the device.
    explicit TRecordingDevice(TRecordedPage& page);
    ~TRecordingDevice() override;

    QPaintEngine* paintEngine() const override;
    TRecordedPage& Page() const { return m_page; }

    // The text shaped in the font, once per font and text while the device
    // lives: a chart measures its lines and writes them with one shaping.
    const TShapedText& Shape(const QFont& font, const QString& text);
    // The metrics of the font on this device, made once per font.
    const QFontMetrics& Metrics(const QFont& font);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    struct TFontShapes {
        QFont font;
        std::unique_ptr<QFontMetrics> metrics;
        QHash<QString, TShapedText> texts;
    };
    struct TFontHash {
        size_t operator()(const QFont& font) const noexcept { return qHash(font); }
    };
    TFontShapes& ShapesOf(const QFont& font);

    TRecordedPage& m_page;
    std::unique_ptr<TRecordingEngine> m_engine;
    std::unordered_map<QFont, std::unique_ptr<TFontShapes>, TFontHash> m_fonts;
    TFontShapes* m_lastFont = nullptr;  // texts in a row mostly share their font
};

// The metrics of the font on the device (made once per font on a recording
// device).
QFontMetrics DeviceFontMetrics(const QFont& font, QPaintDevice* device);
// The width of the text in the font on the device: on a recording device
// from its shaped texts, elsewhere from QFontMetrics.
int TextAdvance(const QFont& font, QPaintDevice* device, const QString& text);
// Draws the text in the painter's font with its baseline starting at the
// point, like QPainter::drawText.  On a recording device the text is
// recorded with the glyphs it was measured with, so that neither the
// recording nor a PDF replay shapes it again.
void DrawTextAtBaseline(QPainter& painter, QPointF baseline, const QString& text);

}  // namespace wzk
