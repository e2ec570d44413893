// The paint engine behind TMetafileDevice: every path is flattened into
// polygons in device pixels and written with a pen and a brush of its own
// (EMF: 32-bit coordinates; WMF: 16-bit ones, scaled down when the drawing
// is larger).  Kept out of the unity batches: libUEMF's headers define many
// macros.

#include "platform/Metafiles.h"
#include "platform/PictureDecoders.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QImage>
#include <QGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

#include <uemf.h>
#include <uwmf.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace wzk {

namespace {

// libUEMF's calls, from the library opened apart (MetafileLibrarySymbol).
#define WZK_UEMF_CALLS(X) \
    X(emf_start) \
    X(emf_htable_create) \
    X(U_EMRHEADER_set) \
    X(U_EMRSETMAPMODE_set) \
    X(U_EMRSETBKMODE_set) \
    X(U_EMRSETSTRETCHBLTMODE_set) \
    X(wmf_start) \
    X(wmf_htable_create) \
    X(U_PAIRF_set) \
    X(U_WMRHEADER_set) \
    X(wmf_header_append) \
    X(U_WMRSETWINDOWORG_set) \
    X(U_WMRSETWINDOWEXT_set) \
    X(U_WMRSETBKMODE_set) \
    X(U_WMRSETSTRETCHBLTMODE_set) \
    X(U_EMREOF_set) \
    X(emf_finish) \
    X(U_WMREOF_set) \
    X(wmf_finish) \
    X(bitmapinfo_set) \
    X(U_EMRSTRETCHDIBITS_set) \
    X(U_WMRSTRETCHDIB_set) \
    X(emf_free) \
    X(emf_htable_free) \
    X(wmf_free) \
    X(wmf_htable_free) \
    X(emf_append) \
    X(wmf_append) \
    X(createpen_set) \
    X(createbrushindirect_set) \
    X(U_EMRSETPOLYFILLMODE_set) \
    X(extlogpen_set) \
    X(extcreatepen_set) \
    X(selectobject_set) \
    X(U_EMRPOLYPOLYGON_set) \
    X(U_EMRPOLYPOLYLINE_set) \
    X(deleteobject_set) \
    X(wcreatepenindirect_set) \
    X(wcreatebrushindirect_set) \
    X(U_WMRSETPOLYFILLMODE_set) \
    X(wselectobject_set) \
    X(U_WMRPOLYLINE_set) \
    X(U_WMRPOLYGON_set) \
    X(U_WMRPOLYPOLYGON_set) \
    X(wdeleteobject_set) \
    X(rectl_set) \
    X(point32_set) \
    X(sizel_set) \
    X(point16_set) \
    X(colorref3_set) \
    X(logpen_set) \
    X(logbrush_set) \
    X(U_PEN_set) \
    X(U_WLOGBRUSH_set) \
    X(bitmapinfoheader_set)

// One pointer for each call in the list, with its type taken from the header's declaration, so
// calls through it are checked by the compiler although the program does not link to the library.
// A call used below has to be in the list first.
struct TUemfCalls {
#define WZK_UEMF_MEMBER(name) decltype(&::name) name = nullptr;
    WZK_UEMF_CALLS(WZK_UEMF_MEMBER)
#undef WZK_UEMF_MEMBER
    bool Loaded = false;
};

// The table is filled once, on first use, and is constant afterwards, so engines on several
// threads can share it. A single symbol not found leaves Loaded false, and begin() then refuses to
// start; the other methods rely on that and call through the pointers unchecked.
const TUemfCalls& Uemf()
{
    static const TUemfCalls calls = [] {
        TUemfCalls c;
        bool all = true;
#define WZK_UEMF_LOAD(name)                                                                              \
    c.name = reinterpret_cast<decltype(&::name)>(MetafileLibrarySymbol("libuemf.so.0", #name)); \
    all = all && c.name;
        WZK_UEMF_CALLS(WZK_UEMF_LOAD)
#undef WZK_UEMF_LOAD
        c.Loaded = all;
        return c;
    }();
    return calls;
}

}  // namespace

// Each library is opened once and its handle kept under its name. A failed open leaves null in the
// table, so the next call tries again. Nothing here closes a handle, so the pointers handed out
// stay usable.
void* MetafileLibrarySymbol(const char* library, const char* name)
{
    // Local: never in the scope the other libraries' names are looked up in.
    static QMutex guard;
    static QHash<QByteArray, void*> opened;
    const QMutexLocker lock(&guard);
    // A reference into the table, so that the assignment below stores the handle; it holds only as
    // long as nothing else is inserted, which the lock ensures.
    void*& handle = opened[QByteArray(library)];
    if (!handle)
        handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    return handle ? dlsym(handle, name) : nullptr;
}


// The engine claims every feature, so QPainter passes paths, brushes and transforms on as they are
// and the engine applies m_transform itself. begin() opens a track in memory, updateState() keeps
// the current pen, brush and transform, the draw calls end in WritePolygons() or a bitmap record,
// and end() writes the file. Whichever of m_emf and m_wmf is set decides the format of each
// record. Any failure sets m_failed, which is not looked at again until begin() or end() returns.
class TMetafileEngine : public QPaintEngine {
public:
    TMetafileEngine(const QString& fileName, TMetafileKind kind, QSize size, int dpi)
        : QPaintEngine(QPaintEngine::AllFeatures), m_fileName(fileName), m_kind(kind), m_size(size), m_dpi(dpi)
    {
        // WMF coordinates are 16-bit: a larger drawing is written at fewer
        // units per inch.
        const int longest = std::max(size.width(), size.height());
        // 32000 stays below the 16-bit limit of 32767. A drawing 64000 pixels wide gets the scale
        // 0.5, so its right edge lies at 32000.
        if (kind == TMetafileKind::Wmf && longest > 32000)
            m_scale = 32000.0 / longest;
    }
    // Frees the tracks of a drawing that was begun but did not get to end().
    ~TMetafileEngine() override { Release(); }

    bool Written() const { return m_written; }

    bool begin(QPaintDevice*) override
    {
        // The engine can be begun again, so what an earlier run left goes first. Release() calls
        // the library only for handles that exist, so it may run before the Loaded check.
        Release();
        m_written = false;
        m_failed = false;
        if (!Uemf().Loaded)
            return Fail();
        const QByteArray name = QFile::encodeName(m_fileName);
        const int w = std::max(1, m_size.width()), h = std::max(1, m_size.height());
        if (m_kind == TMetafileKind::Emf) {
            // The calls return 0 on success. If the second one fails, the track made by the first
            // stays in its member until Release() frees it.
            if (Uemf().emf_start(name.constData(), 1u << 20, 1u << 20, &m_emf) || Uemf().emf_htable_create(128, 128, &m_emfHandles))
                return Fail();
            // The corners are inclusive, hence the minus one: 100 pixels run from 0 to 99.
            const U_RECTL bounds = Uemf().rectl_set(Uemf().point32_set(0, 0), Uemf().point32_set(w - 1, h - 1));
            // The frame gives the physical size in hundredths of a millimetre: 96 pixels at 96 dpi
            // make 2540, one inch. The device size below wants whole millimetres, here 25, and at
            // least 1 so that a tiny drawing does not get a size of zero.
            const auto hundredthsMm = [&](int px) { return int32_t(std::lround(px * 2540.0 / m_dpi)); };
            const U_RECTL frame = Uemf().rectl_set(Uemf().point32_set(0, 0), Uemf().point32_set(hundredthsMm(w), hundredthsMm(h)));
            const U_SIZEL device = Uemf().sizel_set(w, h);
            const U_SIZEL millimetres = Uemf().sizel_set(std::max(1, hundredthsMm(w) / 100), std::max(1, hundredthsMm(h) / 100));
            Emit(Uemf().U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, device, millimetres, 0));
            // In this mode one unit is one device pixel, so the coordinates go into the records
            // without conversion.
            Emit(Uemf().U_EMRSETMAPMODE_set(U_MM_TEXT));
            // Leaves the gaps of dashed and dotted pens unpainted.
            Emit(Uemf().U_EMRSETBKMODE_set(U_TRANSPARENT));
            Emit(Uemf().U_EMRSETSTRETCHBLTMODE_set(U_COLORONCOLOR));
        } else {
            if (Uemf().wmf_start(name.constData(), 1u << 20, 1u << 20, &m_wmf) || Uemf().wmf_htable_create(128, 128, &m_wmfHandles))
                return Fail();
            U_PAIRF* inches = Uemf().U_PAIRF_set(float(double(w) / m_dpi), float(double(h) / m_dpi));
            // The units per inch shrink along with the coordinates, so the printed size stays the
            // same: 600 dpi at the scale 0.5 is declared as 300.
            char* header = Uemf().U_WMRHEADER_set(inches, unsigned(std::lround(m_dpi * m_scale)));
            std::free(inches);
            // The header has an append call of its own and so cannot go through Emit(); its
            // failure is checked here.
            if (!header || Uemf().wmf_header_append(reinterpret_cast<U_METARECORD*>(header), m_wmf, 1))
                return Fail();
            Emit(Uemf().U_WMRSETWINDOWORG_set(Uemf().point16_set(0, 0)));
            // The casts cannot overflow, since m_scale keeps the longer side within 32000.
            Emit(Uemf().U_WMRSETWINDOWEXT_set(Uemf().point16_set(int16_t(Unit(w)), int16_t(Unit(h)))));
            Emit(Uemf().U_WMRSETBKMODE_set(U_TRANSPARENT));
            Emit(Uemf().U_WMRSETSTRETCHBLTMODE_set(U_COLORONCOLOR));
        }
        setActive(true);
        return !m_failed;
    }

    // The file counts as written only if every record was accepted and the finishing call returned
    // 0. After a failed record that call is not made at all, and what is on disk is removed, so a
    // caller finds either a finished file or none.
    bool end() override
    {
        if (m_emf) {
            Emit(Uemf().U_EMREOF_set(0, nullptr, m_emf));
            m_written = !m_failed && Uemf().emf_finish(m_emf, m_emfHandles) == 0;
        } else if (m_wmf) {
            Emit(Uemf().U_WMREOF_set());
            m_written = !m_failed && Uemf().wmf_finish(m_wmf) == 0;
        }
        Release();
        if (!m_written)
            QFile::remove(m_fileName);
        setActive(false);
        return m_written;
    }

    // Only what changed is copied; the rest keeps its value from earlier calls. The draw calls are
    // given no state of their own and depend on these members.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }

    void drawPath(const QPainterPath& path) override
    {
        // Qt applies the left factor first: the painter's transform to device pixels, then the
        // scale to file units.
        const QTransform toUnits = m_transform * QTransform::fromScale(m_scale, m_scale);
        // A gradient or a pattern has no record here: a rectangle of it is
        // written as a picture (at a resolution enough for a smooth fill),
        // any other shape in the mean colour of the fill.
        if (m_brush.style() != Qt::NoBrush && m_brush.style() != Qt::SolidPattern && path.elementCount() <= 5 &&
            m_transform.type() <= QTransform::TxScale) {
            // Five elements are a move and four lines, the most a plain rectangle needs, and a
            // transform without rotation keeps it upright, so that a bitmap can cover it exactly.
            const QRectF box = path.boundingRect();
            QPainterPath rectangle;
            rectangle.addRect(box);
            // Few elements do not make a rectangle yet: a triangle gets this far too, fails the
            // comparison with its own bounding box and falls through to the mean colour. An empty
            // box would divide by zero below.
            if (path.simplified() == rectangle.simplified() && !box.isEmpty()) {
                const QSizeF device = m_transform.mapRect(box).size();
                // The longer side is limited to 1024 pixels and smaller fills are not enlarged:
                // 2000 by 500 gives the factor 0.512 and a picture of about 1024 by 256.
                const double fit = std::min(1.0, 1024.0 / std::max(device.width(), device.height()));
                QImage fill(std::max(1, int(std::ceil(device.width() * fit))),
                            std::max(1, int(std::ceil(device.height() * fit))), QImage::Format_ARGB32_Premultiplied);
                fill.fill(Qt::transparent);
                {
                    QPainter p(&fill);
                    // The painter applies these in reverse: the box's corner moves to the origin,
                    // then the box is stretched over the picture. The brush is thus drawn in the
                    // path's own coordinates, and a gradient keeps its place within the box.
                    p.scale(fill.width() / box.width(), fill.height() / box.height());
                    p.translate(-box.topLeft());
                    p.fillRect(box, m_brush);
                }
                // The box goes in untransformed because drawImage() applies m_transform itself.
                // The outline follows, so that it lies on top of the fill.
                drawImage(box, fill, QRectF(fill.rect()), Qt::AutoColor);
                if (m_pen.style() != Qt::NoPen)
                    WritePolygons(path.toSubpathPolygons(toUnits), false, false);
                return;
            }
        }
        // Fill polygons join subpaths that overlap, so that holes stay holes; the outline below
        // takes each subpath by itself, so that no joining lines are drawn. The fill comes first,
        // or it would cover the inner half of the outline.
        if (m_brush.style() != Qt::NoBrush && FillColour().alpha() > 0)
            WritePolygons(path.toFillPolygons(toUnits), true, path.fillRule() == Qt::WindingFill);
        if (m_pen.style() != Qt::NoPen && m_pen.brush().style() != Qt::NoBrush && m_pen.color().alpha() > 0)
            WritePolygons(path.toSubpathPolygons(toUnits), false, false);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (count < 2)
            return;
        QPainterPath path;
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        // An open line must not be filled, so the brush is taken away for this one call. It has to
        // be put back, because updateState() sends the brush again only when it changes.
        if (mode == PolylineMode) {
            const QBrush brush = m_brush;
            m_brush = Qt::NoBrush;
            drawPath(path);
            m_brush = brush;
            return;
        }
        // Adds the edge from the last point back to the first, which the outline would otherwise
        // lack.
        path.closeSubpath();
        drawPath(path);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override
    {
        if (image.isNull() || r.isEmpty())
            return;
        // Fractional source edges are widened to whole pixels, then limited to the pixels the
        // image has.
        const QRect source = sr.toAlignedRect().intersected(image.rect());
        if (source.isEmpty())
            return;
        // Transparent parts stand on white, as on the printed page.
        QImage picture(source.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            QPainter p(&picture);
            p.drawImage(QPoint(0, 0), image, source);
        }
        // Rounded outwards, so that pictures meeting at a fraction of a unit leave no gap between
        // them.
        const QRect target = (m_transform * QTransform::fromScale(m_scale, m_scale)).mapRect(r).toAlignedRect();
        if (target.isEmpty())
            return;
        // Bottom-up rows of blue, green, red and a spare byte.
        const int w = picture.width(), h = picture.height();
        std::vector<char> pixels(size_t(w) * size_t(h) * 4);
        // Row y goes to row h - 1 - y: of three rows the first lands last. Four bytes a pixel need
        // no padding in the file, but the image's own lines may be spaced differently, so they are
        // copied one by one.
        for (int y = 0; y < h; ++y)
            std::copy_n(reinterpret_cast<const char*>(picture.constScanLine(y)), size_t(w) * 4,
                        pixels.data() + size_t(h - 1 - y) * size_t(w) * 4);
        // The positive height tells readers that the rows run bottom-up, which the copy above
        // provides. The drawn size comes from the target rectangle, not from the resolution given
        // here.
        const U_BITMAPINFOHEADER header =
            Uemf().bitmapinfoheader_set(w, h, 1, 32, U_BI_RGB, uint32_t(pixels.size()), 3780, 3780, 0, 0);
        PU_BITMAPINFO info = Uemf().bitmapinfo_set(header, nullptr);
        if (m_emf) {
            const U_RECTL bounds = Rect32(target);
            Emit(Uemf().U_EMRSTRETCHDIBITS_set(bounds, Uemf().point32_set(target.x(), target.y()),
                                        Uemf().point32_set(target.width(), target.height()), Uemf().point32_set(0, 0),
                                        Uemf().point32_set(w, h), U_DIB_RGB_COLORS, U_SRCCOPY, info,
                                        uint32_t(pixels.size()), pixels.data()));
        } else if (m_wmf) {
            Emit(Uemf().U_WMRSTRETCHDIB_set(Point16(target.x(), target.y()), Point16(target.width(), target.height()),
                                     Point16(0, 0), Point16(w, h), U_DIB_RGB_COLORS, U_SRCCOPY, info,
                                     uint32_t(pixels.size()), pixels.data()));
        }
        // The records hold copies of the bitmap header and the pixels, so both can go once the
        // record is made.
        std::free(info);
    }

    Type type() const override { return QPaintEngine::User; }

private:
    // Returns false so that begin() can record the failure and leave in one statement.
    bool Fail()
    {
        m_failed = true;
        return false;
    }

    // Sets each pointer to null after freeing, so that begin(), end() and the destructor can all
    // call it in any order without freeing twice.
    void Release()
    {
        if (m_emf)
            Uemf().emf_free(&m_emf);
        if (m_emfHandles)
            Uemf().emf_htable_free(&m_emfHandles);
        if (m_wmf)
            Uemf().wmf_free(&m_wmf);
        if (m_wmfHandles)
            Uemf().wmf_htable_free(&m_wmfHandles);
        m_emf = nullptr;
        m_emfHandles = nullptr;
        m_wmf = nullptr;
        m_wmfHandles = nullptr;
    }

    // Takes over the record: the append calls free it themselves (their last argument, 1), and
    // without a track it is freed here, so callers must not touch it again. A null record means
    // that the library could not build it and counts as a failure of the whole file. Drawing goes
    // on regardless; end() looks at the result.
    void Emit(char* record)
    {
        if (!record) {
            m_failed = true;
            return;
        }
        if (m_emf) {
            if (Uemf().emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), m_emf, 1))
                m_failed = true;
        } else if (m_wmf) {
            if (Uemf().wmf_append(reinterpret_cast<U_METARECORD*>(record), m_wmf, 1))
                m_failed = true;
        } else {
            std::free(record);
        }
    }

    double Unit(double pixels) const { return pixels * m_scale; }
    // Without the limit a value out of range would wrap to the other side of the drawing: 40000
    // would become -25536 instead of 32767.
    static int16_t Clamp16(long v) { return int16_t(std::clamp<long>(v, -32768, 32767)); }
    static U_POINT16 Point16(long x, long y) { return Uemf().point16_set(Clamp16(x), Clamp16(y)); }
    // QRect's right and bottom are the last pixel inside, which suits the inclusive rectangles of
    // EMF: x 0 and width 10 give 0 to 9.
    static U_RECTL Rect32(const QRect& r)
    {
        return Uemf().rectl_set(Uemf().point32_set(r.left(), r.top()), Uemf().point32_set(r.right(), r.bottom()));
    }
    // The records have no alpha, so a partly transparent colour is written at full strength;
    // drawPath() leaves out only what is fully transparent.
    static U_COLORREF Colour(const QColor& c) { return Uemf().colorref3_set(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

    // A pen of the painter's colour and width (in units), or none; a brush
    // of its colour, or none.  Gradients and patterns are written in their
    // main colour.
    void WritePolygons(const QList<QPolygonF>& polygons, bool fill, bool winding)
    {
        // All points lie in one flat list, and counts tells how many belong to each polygon in
        // turn, the layout the poly records take.
        std::vector<uint32_t> counts;
        std::vector<QPoint> points;
        QRect bounds;
        for (const QPolygonF& polygon : polygons) {
            QPolygon rounded = polygon.toPolygon();
            // isClosed() allows a tiny difference, so two ends that count as equal can round to
            // different units, such as 2 and 3. The outline would then show a gap; a filled
            // polygon is closed by its record anyway.
            if (!fill && polygon.isClosed() && !rounded.isEmpty() && rounded.first() != rounded.last())
                rounded << rounded.first();
            // A single point draws nothing and would make an invalid entry.
            if (rounded.size() < 2)
                continue;
            counts.push_back(uint32_t(rounded.size()));
            points.insert(points.end(), rounded.cbegin(), rounded.cend());
            bounds = bounds.united(rounded.boundingRect());
        }
        if (counts.empty())
            return;
        // The root of the determinant is the mean scale of the transform: 4 across and 1 down give
        // 2, so a pen of 1.5 is written as 3. A width of 0, Qt's hairline, becomes 1.
        const double penWidth = std::max(1.0, m_pen.widthF() * std::sqrt(std::abs(m_transform.determinant())) * m_scale);
        if (m_emf) {
            uint32_t pen = 0, brush = 0;
            if (fill) {
                // A polygon record strokes with the selected pen as well, so a fill selects an
                // empty one; drawPath() writes the outline in a call of its own.
                Emit(Uemf().createpen_set(&pen, m_emfHandles, Uemf().logpen_set(U_PS_NULL, Uemf().point32_set(0, 0), Colour(Qt::black))));
                Emit(Uemf().createbrushindirect_set(&brush, m_emfHandles, Uemf().logbrush_set(U_BS_SOLID, Colour(FillColour()), 0)));
                // The mode stays in force for later records, so each fill sets its own.
                Emit(Uemf().U_EMRSETPOLYFILLMODE_set(winding ? U_WINDING : U_ALTERNATE));
            } else {
                // Only a geometric pen takes a width in drawing units together with caps and
                // joins. The record copies the style, which is therefore freed here.
                PU_EXTLOGPEN style = Uemf().extlogpen_set(U_PS_GEOMETRIC | PenStyle() | PenCap() | PenJoin(),
                                                   uint32_t(std::lround(penWidth)), U_BS_SOLID,
                                                   Colour(m_pen.color()), 0, 0, nullptr);
                Emit(Uemf().extcreatepen_set(&pen, m_emfHandles, nullptr, 0, nullptr, style));
                std::free(style);
                Emit(Uemf().createbrushindirect_set(&brush, m_emfHandles, Uemf().logbrush_set(U_BS_NULL, Colour(Qt::white), 0)));
            }
            // The create calls above have put the handle numbers into pen and brush; the shape
            // record names no objects and uses what is selected.
            Emit(Uemf().selectobject_set(pen, m_emfHandles));
            Emit(Uemf().selectobject_set(brush, m_emfHandles));
            std::vector<U_POINTL> out;
            out.reserve(points.size());
            for (const QPoint& p : points)
                out.push_back(Uemf().point32_set(p.x(), p.y()));
            const U_RECTL box = Rect32(bounds);
            if (fill)
                Emit(Uemf().U_EMRPOLYPOLYGON_set(box, uint32_t(counts.size()), counts.data(), uint32_t(out.size()), out.data()));
            else
                Emit(Uemf().U_EMRPOLYPOLYLINE_set(box, uint32_t(counts.size()), counts.data(), uint32_t(out.size()), out.data()));
            // Each call makes and deletes its own pair, so the handle table need not grow with the
            // number of shapes.
            Emit(Uemf().deleteobject_set(&pen, m_emfHandles));
            Emit(Uemf().deleteobject_set(&brush, m_emfHandles));
        } else if (m_wmf) {
            uint32_t pen = 0, brush = 0;
            if (fill) {
                Emit(Uemf().wcreatepenindirect_set(&pen, m_wmfHandles, Uemf().U_PEN_set(U_PS_NULL, 0, Colour(Qt::black))));
                Emit(Uemf().wcreatebrushindirect_set(&brush, m_wmfHandles, Uemf().U_WLOGBRUSH_set(U_BS_SOLID, Colour(FillColour()), 0)));
                Emit(Uemf().U_WMRSETPOLYFILLMODE_set(winding ? U_WINDING : U_ALTERNATE));
            } else {
                // The WMF pen is given only style, width and colour; caps and joins go into EMF
                // files alone.
                Emit(Uemf().wcreatepenindirect_set(&pen, m_wmfHandles,
                                            Uemf().U_PEN_set(uint16_t(PenStyle()), uint16_t(std::lround(penWidth)),
                                                      Colour(m_pen.color()))));
                Emit(Uemf().wcreatebrushindirect_set(&brush, m_wmfHandles, Uemf().U_WLOGBRUSH_set(U_BS_NULL, Colour(Qt::white), 0)));
            }
            Emit(Uemf().wselectobject_set(pen, m_wmfHandles));
            Emit(Uemf().wselectobject_set(brush, m_wmfHandles));
            // WMF has no poly-polyline, and 16-bit counts.
            size_t at = 0;
            std::vector<U_POINT16> out;
            std::vector<uint16_t> shortCounts;
            // at runs on through the flat list while i counts within one polygon. All points of a
            // polygon are passed over before it is cut to 32000, so the next one still starts at
            // its own first point.
            for (uint32_t n : counts) {
                std::vector<U_POINT16> one;
                for (uint32_t i = 0; i < n; ++i, ++at)
                    one.push_back(Point16(points[at].x(), points[at].y()));
                if (one.size() > 32000)
                    one.resize(32000);
                // Filled polygons are gathered for one record, since a hole is left open only if
                // its ring is filled together with the outer one. Outlines do not affect each
                // other and go out one by one.
                if (fill) {
                    shortCounts.push_back(uint16_t(one.size()));
                    out.insert(out.end(), one.begin(), one.end());
                } else {
                    Emit(Uemf().U_WMRPOLYLINE_set(uint16_t(one.size()), one.data()));
                }
            }
            if (fill && !shortCounts.empty()) {
                if (shortCounts.size() == 1)
                    Emit(Uemf().U_WMRPOLYGON_set(shortCounts[0], out.data()));
                else
                    Emit(Uemf().U_WMRPOLYPOLYGON_set(uint16_t(shortCounts.size()), shortCounts.data(), out.data()));
            }
            Emit(Uemf().wdeleteobject_set(&pen, m_wmfHandles));
            Emit(Uemf().wdeleteobject_set(&brush, m_wmfHandles));
        }
    }

    // The brush's colour; of a gradient the mean of its stops, of a pattern
    // picture its mean colour.
    QColor FillColour() const
    {
        // Every stop counts the same wherever it lies: a red and a blue one give half red and half
        // blue.
        if (const QGradient* gradient = m_brush.gradient(); gradient && !gradient->stops().isEmpty()) {
            double r = 0, g = 0, b = 0;
            for (const QGradientStop& stop : gradient->stops()) {
                r += stop.second.redF();
                g += stop.second.greenF();
                b += stop.second.blueF();
            }
            const double n = double(gradient->stops().size());
            return QColor::fromRgbF(float(r / n), float(g / n), float(b / n));
        }
        // Smooth scaling down to one pixel does the averaging. Hatched brushes end at the plain
        // colour below.
        if (m_brush.style() == Qt::TexturePattern && !m_brush.textureImage().isNull())
            return m_brush.textureImage().scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
        return m_brush.color();
    }

    // Custom dash patterns come out solid. A pen of style NoPen does not get here, since
    // drawPath() writes no outline for it.
    uint32_t PenStyle() const
    {
        switch (m_pen.style()) {
        case Qt::DashLine:
            return U_PS_DASH;
        case Qt::DotLine:
            return U_PS_DOT;
        case Qt::DashDotLine:
            return U_PS_DASHDOT;
        case Qt::DashDotDotLine:
            return U_PS_DASHDOTDOT;
        default:
            return U_PS_SOLID;
        }
    }
    uint32_t PenCap() const
    {
        return m_pen.capStyle() == Qt::FlatCap     ? U_PS_ENDCAP_FLAT
               : m_pen.capStyle() == Qt::SquareCap ? U_PS_ENDCAP_SQUARE
                                                   : U_PS_ENDCAP_ROUND;
    }
    uint32_t PenJoin() const
    {
        return m_pen.joinStyle() == Qt::RoundJoin   ? U_PS_JOIN_ROUND
               : m_pen.joinStyle() == Qt::BevelJoin ? U_PS_JOIN_BEVEL
                                                    : U_PS_JOIN_MITER;
    }

    QString m_fileName;
    TMetafileKind m_kind;
    QSize m_size;
    int m_dpi;
    // File units per device pixel; stays 1 for EMF and for a WMF of up to 32000 pixels.
    double m_scale = 1.0;
    // At most one of the two tracks exists at a time, and outside begin() and end() both are null.
    EMFTRACK* m_emf = nullptr;
    EMFHANDLES* m_emfHandles = nullptr;
    WMFTRACK* m_wmf = nullptr;
    WMFHANDLES* m_wmfHandles = nullptr;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    // Set by end() alone, while m_failed gathers failures from begin() on and is cleared only by
    // the next begin().
    bool m_written = false;
    bool m_failed = false;
};

TMetafileDevice::TMetafileDevice(const QString& fileName, TMetafileKind kind, QSize size, int dpi)
    : m_engine(std::make_unique<TMetafileEngine>(fileName, kind, size, dpi)), m_size(size), m_dpi(dpi)
{
}

TMetafileDevice::~TMetafileDevice() = default;

// The device owns the engine, so the painter has to end before the device is destroyed.
QPaintEngine* TMetafileDevice::paintEngine() const { return m_engine.get(); }

// False until the painter has ended, since the file is finished only then.
bool TMetafileDevice::Written() const { return m_engine->Written(); }

int TMetafileDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // 600 pixels at 300 dpi are 50.8 mm, reported as 51.
        return int(std::lround(m_size.width() * 25.4 / m_dpi));
    case PdmHeightMM:
        return int(std::lround(m_size.height() * 25.4 / m_dpi));
    case PdmNumColors:
        return 1 << 24;
    case PdmDepth:
        return 24;
    // Logical and physical resolution are the same, so that font sizes in points follow the dpi
    // given to the constructor.
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The same ratio of 1 in Qt's fixed-point form; the two answers have to agree.
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

}  // namespace wzk
