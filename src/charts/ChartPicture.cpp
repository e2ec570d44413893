/*
 * Paints a grid of person frames as one recorded page, builds the small grid of a person with
 * parents and siblings, and writes a recorded page to a PDF file. PaintChart works in a fixed
 * order: font and heights, widths, bands, positions, then painting, with later steps using the
 * numbers of earlier ones. Frame measures are kept in pixels of the frame design and reach the
 * page through one scale factor. The frame painter carries state through these steps, so it can
 * serve only one chart at a time.
 */
#include "charts/ChartPicture.h"

#include "charts/ChartFrame.h"
#include "charts/ChartGrid.h"
#include "charts/ChartPages.h"
#include "charts/FrameFontFitting.h"
#include "charts/FramePainter.h"
#include "charts/FrameTexts.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/ProgramUpdate.h"
#include "dates/DateFormat.h"
#include "base/Clock.h"
#include "base/Product.h"
#include "base/Markup.h"
#include "render/PageBackground.h"
#include "render/PrintPdf.h"
#include "render/RecordingDevice.h"
#include "settings/TextLines.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"

#include <QBuffer>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace wzk {

QString ChartStatisticsText(int persons, int generations, int frames)
{
    const TOptions& o = Options();
    if (!o.Footer)
        return QString();
    const QString sep = QStringLiteral(" / ");
    QString text;
    const QDateTime now = Now();
    if (o.FooterDate)
        text = JoinNonEmpty(text, now.date().toString(ShortDateFormat()), sep);
    if (o.FooterTime)
        text = JoinWithComma(text, QLocale().toString(now.time(), QLocale::ShortFormat));
    if (o.FooterPersons) {
        QString part = persons == 1 ? TranslateKey(QStringLiteral("1Person"))
                                    : TranslateKeyCount(QStringLiteral("xPersonen"), persons);
        // The number of frames is added only when it differs from the number of persons: 12
        // persons in 14 frames add 14 in brackets.
        if (frames != persons)
            part += QStringLiteral(" [%1 %2]").arg(frames).arg(TranslateKey(QStringLiteral("Frames")));
        text = JoinNonEmpty(text, part, sep);
    }
    if (o.FooterGenerations)
        text = JoinNonEmpty(text, TranslateKeyInt(QStringLiteral("XGenerationen"), generations), sep);
    if (o.FooterAuthor && AllData)
        if (TMyData* subm = AllData->GetSubmitterRecord(false))
            text = JoinNonEmpty(text, RemoveInlineControls(subm->GetValueByPath(u"NAME")), sep);
    if (o.FooterFile)
        text = JoinNonEmpty(text, QFileInfo(o.LastFileName).fileName(), sep);
    if (o.FooterProgram)
        text = JoinNonEmpty(text, GetProgramTitle(), sep);
    return text;
}

namespace {

QFont StatisticsFont(const TChartOptions& options, int pointSize)
{
    QFont font(options.FrameFont);
    font.setPointSize(std::max(1, pointSize));
    return font;
}

}  // namespace

int ChartStatisticsBand(const TChartOptions& options, int pointSize, QPaintDevice* device)
{
    if (!Options().Footer)
        return 0;
    // Twice the height of a sample with ascender and descender. It needs none of the counts, so
    // PaintChart can reserve the room before the text is known.
    return 2 * QFontMetrics(StatisticsFont(options, pointSize), device).boundingRect(QStringLiteral("pXq")).height();
}

void DrawChartStatisticsLine(QPainter& painter, const TChartOptions& options, const QRect& content, int chartHeight,
                             int pointSize, int persons, int generations, int frames)
{
    const QString text = ChartStatisticsText(persons, generations, frames);
    if (text.isEmpty())
        return;
    painter.save();
    QFont font = StatisticsFont(options, pointSize);
    painter.setFont(font);
    const int width = GetTextWidth(painter, text);
    // The line is only ever made smaller, in proportion: a text of 1200 pixels at 12 points goes
    // into 900 pixels at 9 points.
    if (width > content.width() && content.width() > 0) {
        font.setPointSize(std::max(1, int(double(content.width()) / width * pointSize)));
        painter.setFont(font);
    }
    const int c = GetTextHeight(painter, text);
    // One text height below the content, but no lower than one text height above the chart's end.
    // QRect::bottom is the last pixel row inside, hence the 1.
    const int y = std::min(content.bottom() + 1 + c, chartHeight - c);
    painter.setPen(ColorFromValue(options.HeaderColor));
    painter.setBrush(Qt::NoBrush);
    DrawTextWithHalo(painter, content.left(), y, text, Options().Contrast);
    painter.restore();
}

namespace {

// Whether a frame of the row shows a person whose main picture is a file.
bool RowShowsPictureFile(const TZqArray& grid, int row)
{
    for (int i = 0; i < grid.RowSize(row); ++i) {
        const TPerson* person = grid.GetFrame(row, i)->Person;
        if (!person || !person->HasImageFile())
            continue;
        const int index = person->PrimaryPictureIndex();
        // The disk is asked, so an entry whose file is gone does not make a photo row.
        if (index >= 0 && QFileInfo(person->GetMediaPath(index)).isFile())
            return true;
    }
    return false;
}

// The rows that carry photos: all with photos on, or only those with a
// picture file when the option asks so.
std::vector<bool> PhotoRows(const TZqArray& grid, bool photos)
{
    std::vector<bool> rows(size_t(grid.RowCount()), photos);
    if (photos && Options().PicsOnlyInPicGens)
        for (int row = 1; row <= grid.RowCount(); ++row)
            rows[size_t(row - 1)] = RowShowsPictureFile(grid, row);
    return rows;
}

}  // namespace

namespace {

// Whether a frame of the row has sibling (or partner) frames.
template <class List>
bool RowHasLinkedFrame(const TZqArray& grid, int row, List TRahmenData::*links)
{
    for (int i = grid.RowSize(row) - 1; i >= 0; --i)
        if (!(grid.GetFrame(row, i)->*links).empty())
            return true;
    return false;
}

}  // namespace

// Works on the caller's objects: the painter keeps the font size, picture heights and any line
// factors set here, the grid keeps the Y positions, and sizes and geometry are filled when the
// request names them. The X positions are put back at the end.
std::shared_ptr<TRecordedPage> PaintChart(TZqArray& grid, TFramePainter& framePainter,
                                          const TChartPaintRequest& request)
{
    const TOptions& o = Options();
    const double framePx = request.frameWidthMm / 25.4 * request.dpi;
    TFrameDesign& design = framePainter.design;
    const int W = framePainter.malePicture.Width();
    const int H = framePainter.malePicture.RealHeight();
    // Turns design pixels into page pixels. A frame of 40 mm at 300 dpi is 472.4 pixels wide; with
    // a design 400 pixels wide the factor is 1.181.
    const double s = framePx / W;
    const int P = W - design.BorderLeft - design.BorderRight;
    const double g = o.PlatzZwischenRahmen;

    TChartSizes ownSizes;
    TChartSizes& sizes = request.sizes ? *request.sizes : ownSizes;
    sizes.Device.DpiX = sizes.Device.DpiY = request.dpi;

    grid.Renumber();
    // one font size for all frames, measured at the page's resolution; the
    // frames take the height of their text lines
    TRecordedPage measure(QSize(1, 1), request.dpi, request.dpi);
    // The page of one pixel is never painted on; it only lends its resolution to the font metrics.
    TRecordingDevice measuring(measure);
    const TFrameFont font = FitFrameFont(int(s * P), framePainter.options, &measuring);
    framePainter.frameFontSize = font.pointSize;
    const bool outside = o.BilderAusserhalbRahmen;
    const TFrameHeights heights = FrameHeightsFor(design, QSize(W, H), font.lineHeight,
                                                  FrameSlotCount(framePainter.options), s, request.photos, outside);
    for (TFramePicture* picture : {&framePainter.malePicture, &framePainter.femalePicture, &framePainter.unknownPicture})
        picture->SetHeight(heights.photo);

    // widths: a laid-out grid stands centred in the chart width already;
    // frames placed from 0 are centred here
    int contentWidth = request.contentWidth;
    int shift = 0;
    const int marginX = sizes.MmToPixelsX(o.MindestRandAbstand);
    if (contentWidth <= 0) {
        // Measures from the leftmost to the rightmost frame edge. Frames at 0 and 520, each 472
        // wide, give 992; with margins of 118 the chart is 1228 wide and every frame moves right
        // by 118.
        int left = INT_MAX, right = 0;
        for (TRahmenData* f : grid.AllFrames()) {
            left = std::min(left, f->X);
            right = std::max(right, f->X + int(std::lround(framePx)));
        }
        // Without a frame the shift would otherwise be computed from INT_MAX.
        if (left == INT_MAX)
            left = 0;
        contentWidth = std::max(0, right - left);
        const int chartWidth = ChartSideFor(contentWidth, sizes.RequestedWidth, marginX);
        shift = (chartWidth - contentWidth) / 2 - left;
        for (TRahmenData* f : grid.AllFrames())
            f->X += shift;
    }
    // Gives the same width as the call in the branch above: a request that was too small is 0 by
    // now and leads to content plus margins again.
    const int chartWidth = ChartSideFor(contentWidth, sizes.RequestedWidth, marginX);

    // photos outside the frames reach into the gap above them
    int overlap = 0;
    if (request.photos && outside && design.PictureOverlap >= 0) {
        // Counted in design pixels like the heights, and scaled with s only later.
        overlap = CutToInt(W * LineGapFactor);
        overlap = CutToInt((heights.photoBorderTop + design.BorderLeft + design.BorderRight - W) * design.PictureOverlap +
                           overlap);
    }
    const std::vector<bool> photoRows = PhotoRows(grid, request.photos);
    double rowsHeight = 0;
    for (bool photoRow : photoRows)
        rowsHeight += photoRow ? heights.photo - overlap : heights.plain;
    // There is one gap fewer than rows, and g is the gap as a part of the frame width. Three plain
    // rows of 200 with W 400, g 0.5 and s 1.181 give (400 * 2 * 0.5 + 600) * 1.181 = 1181. An
    // empty grid could go negative and is held at 0.
    int contentHeight = std::max(0, RoundHalfUp((W * (grid.RowCount() - 1) * g + rowsHeight) * s));
    int chartHeight = ChartSideFor(contentHeight, sizes.RequestedHeight, sizes.MmToPixelsY(o.MindestRandAbstand));

    // the bands above, between and below the rows
    TPosterGeometry geo;
    geo.statisticsBand = ChartStatisticsBand(framePainter.options, font.pointSize, &measuring);
    QFont titleFont(framePainter.options.HeaderFont);
    int titleWidth = 0;
    if (!request.title.isEmpty()) {
        // Text height grows about evenly with the point size, so a trial at 100 points gives the
        // size in one step: a frame 236 pixels high, a trial height of 472 and a factor of 0.5
        // make 25 points.
        titleFont.setPointSize(100);
        const int t100 = DeviceFontMetrics(titleFont, &measuring).height();
        int size = t100 > 0 ? CutToInt(heights.plain * 100.0 * s / t100 * o.GroesseUeberschrift) : 1;
        titleFont.setPointSize(std::max(1, size));
        titleWidth = DeviceFontMetrics(titleFont, &measuring).horizontalAdvance(request.title);
        // A title wider than the content is reduced in proportion, 40 points at 2000 pixels to 30
        // at 1500, and measured again because the centring below needs its real width.
        if (titleWidth > contentWidth && titleWidth > 0) {
            size = CutToInt(double(size) * contentWidth / titleWidth);
            titleFont.setPointSize(std::max(1, size));
            titleWidth = DeviceFontMetrics(titleFont, &measuring).horizontalAdvance(request.title);
        }
        geo.titlePointSize = titleFont.pointSize();
        geo.titleBand = CutToInt(framePainter.malePicture.Height() * 0.2 * s +
                                 DeviceFontMetrics(titleFont, &measuring).height());
    }
    // the generator's first and last rows as painted
    const int rows = grid.RowCount();
    // With start position 1 the row numbers run the other way: of three rows, 3 is the first and 1
    // the last.
    const int firstRow = request.startPosition == 1 ? rows : 1;
    const int lastRow = request.startPosition == 1 ? 1 : rows;
    const int siblingRow = request.descendantBands ? firstRow : lastRow;
    const int partnerRow = request.descendantBands ? lastRow : firstRow;
    const double gapPx = W * s * g;
    // each band measures the run's line factors from the frame font
    const auto measureFactors = [&] {
        QFont frameFont(framePainter.options.FrameFont);
        frameFont.setPointSize(std::max(1, font.pointSize));
        framePainter.factors = BandLayoutFactors(
            DeviceFontMetrics(frameFont, &measuring).height(), gapPx,
            framePainter.options.HasDataItem(diMarriageDate) && framePainter.options.HasDataItem(diMarriagePlace));
    };
    // Room is set aside only when a frame of that row has links. If neither band is needed, the
    // painter's factors stay as they came.
    if (rows > 0 && RowHasLinkedFrame(grid, siblingRow, &TRahmenData::Siblings)) {
        measureFactors();
        geo.siblingBand = RoundHalfUp(gapPx * (LineGapFactor + framePainter.factors.siblingLine));
    }
    if (rows > 0 && RowHasLinkedFrame(grid, partnerRow, &TRahmenData::Partners)) {
        measureFactors();
        geo.partnerBand = RoundHalfUp(gapPx * (LineGapFactor + framePainter.factors.marriageText));
    }
    geo.factors = framePainter.factors;
    const int bands = geo.titleBand + geo.siblingBand + geo.partnerBand;
    contentHeight += bands;
    // ChartSideFor has set a request that was too small to 0, so this covers that case too. A
    // fixed height is not enlarged by the bands.
    if (sizes.RequestedHeight < 1)
        chartHeight += bands + geo.statisticsBand;
    // The free height is split evenly above and below. Rows of 1181, margins of 118, bands of 100
    // and a statistics band of 40 make a chart of 1557 and a content of 1281: (1557 - 1281 - 40) /
    // 2 is 118, the margin again.
    const int top = (chartHeight - contentHeight - geo.statisticsBand) / 2;
    const int left = (chartWidth - contentWidth) / 2;
    sizes.ContentWidth = contentWidth;
    sizes.ContentHeight = contentHeight;
    sizes.ChartWidth = chartWidth;
    sizes.ChartHeight = chartHeight;

    const QSize size(chartWidth, chartHeight);
    auto page = std::make_shared<TRecordedPage>(size, request.dpi, request.dpi);
    page->PaperPx = size;
    TRecordingDevice device(*page);

    QPainter painter(&device);
    const QRect content(left, top, contentWidth, contentHeight);
    PaintPosterBackground(painter, QRect(QPoint(0, 0), size), content.adjusted(0, geo.titleBand, 0, 0));
    if (!request.title.isEmpty()) {
        painter.setFont(titleFont);
        painter.setPen(ColorFromValue(framePainter.options.HeaderColor));
        painter.setBrush(Qt::NoBrush);
        DrawTextWithHalo(painter, (chartWidth - titleWidth) / 2, top, request.title, o.Contrast);
    }
    for (TRahmenData* f : grid.AllFrames())
        f->Mark = 0;
    QList<TPoints> remembered;
    // Points to a list on this function's stack, as lineSpans does further down. Both are set back
    // to null before the function returns, or the painter would keep dangling pointers.
    framePainter.rememberedLines = &remembered;
    framePainter.descendantGrid = request.parentsBelow ? nullptr : &grid;
    framePainter.ancestorGrid = request.parentsBelow ? &grid : nullptr;
    framePainter.duplicatePersons.clear();
    int y = top + geo.titleBand + (request.startPosition == 1 ? geo.siblingBand : geo.partnerBand);
    geo.firstRowY = y;
    for (int row = 1; row <= rows; ++row) {
        // Every frame has its Y before the first one is drawn, so the drawing can also use the
        // place of a frame in a row it has not reached.
        for (int i = 0; i < grid.RowSize(row); ++i)
            grid.GetFrame(row, i)->Y = y;
        const bool photoRow = photoRows[row - 1];
        y += RoundHalfUp((W * g + (photoRow ? heights.photo : heights.plain)) * s);
        if (photoRow)
            y = CutToInt(y - s * overlap - 0.5);
    }
    // from the last row up, each frame from the right; a photo row's top
    // border holds the photo
    TLineSpans spans;
    framePainter.lineSpans = &spans;
    for (int row = rows; row >= 1; --row) {
        const bool photoRow = photoRows[row - 1];
        // design is a reference into the painter, so the borders have to be set for each row
        // before its frames are drawn. After the loop they are left at the values of row 1.
        design.BorderTop = photoRow ? heights.photoBorderTop : heights.borderTop;
        design.BorderBottom = photoRow ? heights.photoBorderBottom : heights.borderBottom;
        const int rowHeight = photoRow ? heights.photo : heights.plain;
        for (int i = grid.RowSize(row) - 1; i >= 0; --i) {
            TRahmenData* f = grid.GetFrame(row, i);
            framePainter.DrawPersonFrame(painter, f->X, f->Y, f, s, request.parentsBelow, request.parentsBelow, 0,
                                         photoRow, rowHeight);
        }
    }
    framePainter.lineSpans = nullptr;
    // the lines once more over the halos drawn beside them
    painter.setPen(QPen(ColorFromValue(o.LineColorLikeHeader ? framePainter.options.HeaderColor : o.LineColor),
                        std::max(1, PointsToDeviceX(o.LinienDicke, &device))));
    for (const TPoints& l : remembered)
        painter.drawLine(l.x1, l.y1, l.x2, l.y2);
    if (geo.statisticsBand > 0) {
        int persons = request.persons;
        // A negative count means the caller gives none. Distinct persons are counted then: one
        // with three frames counts once, and frames without a person not at all.
        if (persons < 0) {
            std::unordered_set<const TPerson*> seen;
            for (const TRahmenData* f : grid.AllFrames())
                if (f->Person)
                    seen.insert(f->Person);
            persons = int(seen.size());
        }
        DrawChartStatisticsLine(painter, framePainter.options, content, size.height(), font.pointSize, persons,
                                grid.RowCount(), grid.FrameCount());
    }
    painter.end();
    framePainter.rememberedLines = nullptr;
    // Undoes the centring, so that painting the same grid again starts from the same positions and
    // does not move it further each time.
    for (TRahmenData* f : grid.AllFrames())
        f->X -= shift;
    if (request.geometry)
        *request.geometry = geo;
    return page;
}

// The grid takes ownership of the frames. The plain pointers in parents and kids serve for linking
// and placing; they stay good because moving a unique_ptr leaves the frame itself where it is.
void BuildTwoGenerationGrid(TZqArray& grid, TPerson* person, int spacing)
{
    if (!person)
        return;
    TPerson* father = person->GetFather();
    TPerson* mother = person->GetMother();
    std::vector<TRahmenData*> parents;
    for (TPerson* parent : {father, mother})
        if (parent) {
            auto frame = std::make_unique<TRahmenData>(parent);
            frame->Row = 1;
            parents.push_back(frame.get());
            grid.Add(1, std::move(frame));
        }
    if (parents.size() == 2) {
        TRahmenData::LinkPartnerPair(parents[0], parents[1]);
    }
    QList<TPerson*> children;
    if (father || mother) {
        // Starts from whichever parent is known; the other one, if missing, is passed as a null
        // partner.
        TPerson* first = father ? father : mother;
        TPerson* second = father ? mother : nullptr;
        for (TPerson* child : first->OwnChildrenWith(second))
            if (child)
                children << child;
    }
    // The person must have a frame even when the parents' lists do not name them, or when there
    // are no parents; they then come last.
    if (!children.contains(person))
        children << person;
    std::vector<TRahmenData*> kids;
    const int childRow = parents.empty() ? 1 : 2;
    for (TPerson* child : children) {
        auto frame = std::make_unique<TRahmenData>(child);
        frame->Row = childRow;
        TRahmenData* f = frame.get();
        grid.Add(childRow, std::move(frame));
        for (TRahmenData* parent : parents) {
            TRahmenData::LinkParentChild(parent, f);
        }
        for (TRahmenData* other : kids) {
            TRahmenData::LinkSiblingPair(f, other);
        }
        kids.push_back(f);
    }
    // the children side by side, the parents centred over them
    for (size_t i = 0; i < kids.size(); ++i)
        kids[i]->Place(int(i) * spacing);
    const int childrenWidth = int(kids.size() - 1) * spacing;
    const int parentsWidth = int(parents.size() > 1 ? spacing : 0);
    // Three children at 0, 520 and 1040 have a width of 1040, so parents 520 apart stand at 260
    // and 780.
    int x = std::max(0, (childrenWidth - parentsWidth) / 2);
    // With a positive spacing the parents are wider only over a single child: they stand at 0 and
    // 520, and the child moves to 260.
    if (parentsWidth > childrenWidth) {
        for (TRahmenData* k : kids)
            k->Place(k->X + (parentsWidth - childrenWidth) / 2);
        x = 0;
    }
    for (TRahmenData* parent : parents) {
        parent->Place(x);
        x += spacing;
    }
}

std::shared_ptr<TRecordedPage> PaintTwoGenerationChart(TPerson* person, const TChartOptions& options,
                                                       const TFrameDesign& design, double dpi)
{
    if (!person)
        return nullptr;
    // the usage counters of this chart alone
    ResetPersonNumbers();
    TFramePainter painter(options);
    painter.LoadDesign(design);
    painter.LoadPlaceholders();
    TChartPaintRequest request;
    request.dpi = dpi;
    request.frameWidthMm = options.PosterFrameWidth;
    request.photos = options.MitBild;
    const TOptions& o = Options();
    if (o.TafelUeberschrift)
        request.title = BuildChartTitle(person, o.TafelUeberschriftText, true, false, options.NurErsterVorname).trimmed();
    const double framePx = request.frameWidthMm / 25.4 * dpi;
    TZqArray grid;
    // Frames stand 1.1 frame widths apart, which leaves a gap of a tenth: 472.4 pixels give a step
    // of 520.
    BuildTwoGenerationGrid(grid, person, int(std::lround(1.1 * framePx)));
    auto page = PaintChart(grid, painter, request);
    // The page is recorded by now, so the counters can be cleared for whatever chart comes next.
    ResetPersonNumbers();
    return page;
}

// Builds the whole PDF in memory, adds the document information to the finished bytes and only
// then opens the target file. A failure in painting or saving shows a message and returns false.
bool SaveChartPdf(const TRecordedPage& page, const QString& fileName, const QString& title)
{
    auto fail = [&] {
        ShowMessageBox(TranslateKeyText(QStringLiteral("ProblemWhileSaving"), fileName), MB_ICONERROR,
                       QStringLiteral("ProblemWhileSaving"));
        return false;
    };
    TPdfInfo info = ProgramPdfInfo(title, TranslateKey(QStringLiteral("Sheet")));
    QByteArray pdf;
    {
        // The enclosing block ends the writer and the buffer before pdf is used again below.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        PreparePdfA(writer, info);
        writer.setResolution(int(std::lround(page.DpiX)));
        const QSizeF mm(page.SizePx.width() * 25.4 / page.DpiX, page.SizePx.height() * 25.4 / page.DpiY);
        writer.setPageSize(QPageSize(mm, QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail();
        // Measured from the writer, not taken as 1, because the resolution was rounded to a whole
        // number and the page size passed through millimetres.
        const double scale = writer.width() / double(std::max(1, page.SizePx.width()));
        DrawRecordedPage(painter, page, QPointF(0, 0), scale, scale);
        if (!painter.end())
            return fail();
    }
    pdf = WithPdfInfo(pdf, info);
    // written beside the file and renamed into place only when complete
    QSaveFile file(fileName);
    // The steps run in this order and stop at the first failure; a short write counts as one.
    // Without a successful commit QSaveFile drops its temporary file and an existing file keeps
    // its content.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        return fail();
    return true;
}

}  // namespace wzk
