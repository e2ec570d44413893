#pragma once
// A paint device that records what a QPainter draws on it into a recorded
// page, so that code written against QPainter (charts, badges, pictures)
// ends up in the page printer's own display list and replays onto the
// preview, a printer, a PDF or an SVG file.  The device has the page's size
// and resolution: text measured with QFontMetrics(font, device) is measured
// as the replay draws it.

#include "render/PageRecording.h"

#include <QPaintDevice>

#include <memory>

namespace wzk {

class TRecordingEngine;

class TRecordingDevice : public QPaintDevice {
public:
    // Records into the page, which must outlive the device.
    explicit TRecordingDevice(TRecordedPage& page);
    ~TRecordingDevice() override;

    QPaintEngine* paintEngine() const override;
    TRecordedPage& Page() const { return m_page; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    TRecordedPage& m_page;
    std::unique_ptr<TRecordingEngine> m_engine;
};

}  // namespace wzk
