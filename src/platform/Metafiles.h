#pragma once
// Drawings written as Windows metafiles through libUEMF: a paint device
// whose painter's work becomes the records of an EMF or a WMF file.  Paths
// and text are written as filled and outlined polygons, pictures as
// device-independent bitmaps; the file is written when the painter ends.

#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

namespace wzk {

enum class TMetafileKind { Emf, Wmf };

class TMetafileEngine;

class TMetafileDevice : public QPaintDevice {
public:
    // A drawing of size pixels at dpi dots per inch.
    TMetafileDevice(const QString& fileName, TMetafileKind kind, QSize size, int dpi = 96);
    ~TMetafileDevice() override;
    QPaintEngine* paintEngine() const override;
    // Whether the file was written whole when the painter ended.
    bool Written() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<TMetafileEngine> m_engine;
    QSize m_size;
    int m_dpi = 96;
};

}  // namespace wzk
