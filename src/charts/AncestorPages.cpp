/*
 * Draws the ancestors of one person over as many pages as they need. CreateAncestorPages finds one
 * scale and font for the whole chart, then works through a queue of page heads. A page shows its
 * head and the generations above; a person in its last row whose ancestors go on gets a page
 * reference and joins the queue as a later head. The persons' work fields Index, Group and
 * WorkNumber carry the state from page to page, so they are reset before the font is fitted and
 * again before drawing.
 */
#include "charts/AncestorPages.h"

#include "charts/ChartFrame.h"
#include "charts/ChartOptions.h"
#include "charts/FrameDesigns.h"
#include "charts/FrameFontFitting.h"
#include "charts/FramePainter.h"
#include "charts/FramePictures.h"
#include "charts/FrameTexts.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "render/PagePrinter.h"
#include "render/PrintSetup.h"
#include "render/RecordingDevice.h"
#include "services/Language.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace wzk {

// Walks up with its own stack and stops counting at 2, which means more than once. Parents are
// followed on the first visit alone, so the ancestors of a repeated person stay at 1 unless
// another line reaches them, and the walk ends even if the data runs in a circle. Index must be 0
// beforehand. The generations count down to 0; a negative value sets no limit.
void CountAncestorOccurrences(TPerson* person, int generations)
{
    std::vector<std::pair<TPerson*, int>> stack{{person, generations}};
    while (!stack.empty()) {
        auto [p, n] = stack.back();
        stack.pop_back();
        if (!p || n == 0 || p->Index > 1)
            continue;
        const bool first = p->Index == 0;
        ++p->Index;
        if (first) {
            const int next = n < 0 ? n : n - 1;
            stack.emplace_back(p->GetMother(), next);
            stack.emplace_back(p->GetFather(), next);
        }
    }
}

void SetPageFooter(TPagePrinter& printer)
{
    printer.SetAutoFooterFont(false);
    printer.SetFooterFont(printer.Font());
    printer.SetFooterFormat(QStringLiteral("^%1").arg(printer.PrintableWidth()));
    printer.SetFooter(QStringLiteral("- ") + TranslateKey(QStringLiteral("Page")) + QStringLiteral(" {$PAGE} -"));
}

void SetUpChartPages(TPagePrinter& printer, const QString& title)
{
    // the pages look like the lists: the same font, margins and rules
    const QFont font = SetPrintFontAndMargins(printer);
    printer.SetFriendlyHeader(QString());
    printer.SetFriendlyFooter(QString());
    printer.SetHeader(QString());
    printer.SetFooter(QString());
    SetListPageBorders(&printer, Options().PreviewLines);
    printer.SetAutoHeaderFont(false);
    printer.SetHeaderFont(font);
    printer.SetHeaderFormat(QStringLiteral("^%1").arg(printer.PrintableWidth()));
    printer.SetHeader(title);
    SetPageFooter(printer);
}

namespace {

// The page reference is written this many pixels below its frame.
constexpr int kPageReferenceGap = 20;

// The generation counts from the proband as 1 through the whole chart, while a page numbers its
// frames afresh from its head.
struct TPageHead {
    TPerson* person = nullptr;
    int generation;
};

// Marks the person and its ancestors up to the generation (-1 all) with
// work number 1: the persons the font is fitted to.
void MarkForFont(TPerson* proband, int generations)
{
    std::vector<std::pair<TPerson*, int>> stack{{proband, generations}};
    while (!stack.empty()) {
        auto [p, n] = stack.back();
        stack.pop_back();
        // A work number already set ends this line, so an ancestor reached twice is walked once.
        // The fields must therefore be reset before the call.
        if (!p || n == 0 || p->WorkNumber != 0)
            continue;
        p->WorkNumber = 1;
        const int next = n < 0 ? n : n - 1;
        stack.emplace_back(p->GetFather(), next);
        stack.emplace_back(p->GetMother(), next);
    }
}

}  // namespace

bool CreateAncestorPages(TAncestorPagesRun& run, const TChartOptions& options, const TFrameDesign& design)
{
    TPagePrinter& printer = *run.Printer;
    TPerson* proband = run.Proband;
    const TOptions& o = Options();
    // At least 2 rows, so that a page shows its head with the parents and leads upwards. With 1
    // the head would stand in the last row and ask for a page of its own again.
    const int perPage = std::clamp(options.AnzGenSeite, 2, 32);
    const int lastGeneration = options.NichtAlleGen ? options.MaxAnzGen : -1;
    const int n = std::max(1, FrameSlotCount(options));

    TFramePainter painter(options);
    painter.LoadDesign(design);
    painter.LoadPlaceholders();
    painter.duplicatePersons.clear();

    QString title = o.TafelUeberschriftEigene
                        ? o.TafelUeberschriftText
                        : BuildChartTitle(proband, TranslateKey(QStringLiteral("AncestorSheet")), false, false,
                                          options.NurErsterVorname)
                              .trimmed();
    run.Title = title;
    SetUpChartPages(printer, title);
    printer.BeginDoc();

    const TRecordedPage* first = printer.Canvas().Page();
    const double dpiX = first->DpiX;
    const double dpiY = first->DpiY;
    const int W = painter.malePicture.Width();
    const int H = painter.malePicture.RealHeight();
    const int hGap = int(std::lround(W / 10.0));
    const int vGap = int(std::lround(W * o.PlatzZwischenRahmen));
    // The last row has room for the full generation: 4 generations give 8 frames and 7 gaps. With
    // W 200 and hGap 20 that makes 1740 pixels before scaling.
    const qint64 lastRowFrames = qint64(1) << (perPage - 1);
    const double neededWidth = double(W) * lastRowFrames + double(lastRowFrames - 1) * hGap;
    const int innerH = std::max(1, H - design.DesignBorderTop - design.DesignBorderBottom);
    const int innerW = W - design.BorderLeft - design.BorderRight;
    const bool photos = o.RahmenMitBilder;
    // A first guess at the frame height, because the font can be fitted only once s is known. The
    // smaller of the two scales is taken, so width and height both fit by this guess.
    const double estimated = std::round(innerH / 4.0 * n) + (photos ? innerW : 0);
    const double printW = printer.PrintableWidth() * dpiX;
    const double printH = printer.PrintableHeight() * dpiY;
    double s = std::min(printW / neededWidth, printH / ((perPage - 1) * vGap + perPage * estimated));

    // the font of the persons of this chart
    ResetPersonWorkFields();
    MarkForFont(proband, lastGeneration);
    TRecordedPage measure(QSize(1, 1), dpiX, dpiY);
    TRecordingDevice measuring(measure);
    TFrameFont font = FitFrameFont(int(innerW * s), options, &measuring);
    double h = font.lineHeight;
    // The borders scale with the text.  The frames as drawn (with their
    // photo row on top) and the page reference under the last generation
    // stay between the header and the footer: when they are higher, scale,
    // line height and font shrink together.
    const QSize real(W, H);
    // Takes off the gap and one reference line under the last row. h may shrink below, but room is
    // not worked out again.
    const double room = std::max(1.0, printH - (kPageReferenceGap + h));
    TFrameHeights heights = FrameHeightsFor(design, real, h, n, s, photos, true);
    const double borderScale = heights.borderScale;
    // The heights are worked out anew from the smaller h and s, so total need not shrink by
    // exactly J and up to three passes are made. With room 900 and total 1200, J is 0.75: s goes
    // from 0.4 to 0.3 and a font of 12 to 9. The border scale of the first calculation is kept.
    for (int pass = 0; pass < 3; ++pass) {
        const double total = ((perPage - 1) * vGap + perPage * double(heights.photo)) * s;
        if (total <= room)
            break;
        const double J = room / total;
        s *= J;
        h = int(h * J);
        font.pointSize = std::max(1, int(std::lround(font.pointSize * J)));
        heights = FrameHeightsFor(design, real, h, n, s, photos, true, borderScale);
    }
    painter.frameFontSize = font.pointSize;
    const int frameHeight = heights.photo;
    for (TFramePicture* picture : {&painter.malePicture, &painter.femalePicture, &painter.unknownPicture})
        picture->SetHeight(frameHeight);
    painter.design.BorderTop = heights.photoBorderTop;
    painter.design.BorderBottom = heights.photoBorderBottom;
    const QSize picture(W, frameHeight);

    TPageFrameMetrics metrics;
    metrics.physicalWidth = int(printer.PhysicalPageWidth() * dpiX);
    metrics.gutterLeft = int(printer.GutterLeft() * dpiX);
    // the page's pixels count from the printable corner, where the gutter ends
    metrics.marginTopFromGutter = printer.TopMarginPx();
    metrics.printableHeight = int(room);
    auto position = [&](qint64 number) {
        return QPoint(GetPageFrameX(number, perPage, picture, hGap, s, metrics),
                      GetPageFrameY(number, perPage, picture, vGap, s, metrics));
    };
    painter.pagePosition = position;

    // Each person's Index counts its occurrences, Group its parent frames
    // (1 releases its parents), WorkNumber its last ancestor number.
    ResetPersonWorkFields();
    CountAncestorOccurrences(proband, lastGeneration);
    // The front is the page being drawn, so pages[k] becomes page pageNumber + k, and
    // nextReference equals pageNumber plus the length of the queue, 1 + 1 at the start. The
    // references are right as long as pushing a head and opening a page keep these in step.
    std::deque<TPageHead> pages{{proband, 1}};
    proband->WorkNumber = 1;
    int nextReference = 2;
    int pageNumber = 1;
    // the references are written like a frame's line, in the line colour
    TChartOptions referenceOptions = options;
    referenceOptions.FrameFontColor = o.LineColorLikeHeader ? options.HeaderColor : o.LineColor;
    QFont referenceFont(options.FrameFont);
    referenceFont.setPointSize(std::max(1, font.pointSize));

    while (!pages.empty()) {
        const TPageHead head = pages.front();
        int G = head.generation;
        int N = 1;
        qint64 nextFirst = 2;
        // This list owns the page's frames, the queue holds plain pointers to them. The frames may
        // be cleared only when the queue is no longer used.
        std::vector<std::unique_ptr<TRahmenData>> frames;
        std::deque<TRahmenData*> queue;
        frames.push_back(std::make_unique<TRahmenData>(head.person));
        frames.back()->Mark = 1;
        queue.push_back(frames.back().get());
        {
            TRecordingDevice device(*printer.Canvas().Page());
            QPainter qp(&device);
            while (!queue.empty()) {
                TRahmenData* X = queue.front();
                const qint64 x = X->Mark;
                // The numbers leave the queue in rising order, and a row begins at a power of two:
                // with 4 rows per page, 8 or more opens the last row and 16 or more ends the page.
                // Frames of that next row are already queued but stay undrawn.
                if (x >= nextFirst) {
                    ++N;
                    ++G;
                    if ((lastGeneration > 0 && G > lastGeneration) || N > perPage)
                        break;
                    nextFirst *= 2;
                }
                queue.pop_front();
                TPerson* P = X->Person;
                const QPoint at = position(x);
                painter.DrawPageFrame(qp, at.x(), at.y(), X, s, true, x);
                run.Text += QStringLiteral("page %1: n=%2 %3\n").arg(pageNumber).arg(x).arg(P->GetXrefId());
                if (N == perPage && G != lastGeneration) {
                    TPerson* father = P->GetFather();
                    TPerson* mother = P->GetMother();
                    auto elsewhere = [&](TPerson* parent) { return !parent || (parent->Group != 0 && P->Group > 1); };
                    int reference = 0;
                    bool isNew = false;
                    // No new page is needed when each parent is unknown, or already has a frame
                    // while this person was placed more than once. Then a page still waiting for
                    // the same person is referred to; if none waits, no reference is written.
                    if (elsewhere(father) && elsewhere(mother)) {
                        for (size_t k = 0; k < pages.size(); ++k)
                            if (pages[k].person == P)
                                reference = pageNumber + int(k);
                    } else {
                        reference = nextReference++;
                        isNew = true;
                    }
                    if (reference > 0) {
                        const QString text = QStringLiteral("- ") + TranslateKey(QStringLiteral("Page"))
                                             + u' ' + QString::number(reference) + QStringLiteral(" -");
                        // as high as "pqX", as wide as the frame: a long reference shrinks
                        const int lineH = DeviceFontMetrics(referenceFont, &device).height();
                        const int top = at.y() + int(frameHeight * s) + kPageReferenceGap;
                        DrawFrameText(qp, referenceOptions, font.pointSize,
                                      {at.x(), top, int(std::lround(W * s)), lineH, 0, -1}, text, false);
                        run.Text += QStringLiteral("ref %1 -> page %2\n").arg(x).arg(reference);
                    }
                    if (isNew) {
                        // The person keeps generation G as head of the new page, since the same
                        // frame is drawn on both pages.
                        pages.push_back({P, G});
                        for (TPerson* parent : {father, mother})
                            if (parent && (P->Index >= 2 || parent->Index > 1))
                                parent->Group = 1;
                    }
                }
                TRahmenData* parentFrames[2] = {nullptr, nullptr};
                int k = 0;
                for (TPerson* parent : {P->GetFather(), P->GetMother()}) {
                    // A parent gets a frame when this person was placed once, when the parent has
                    // none yet, or when this person heads the page. A repeated ancestor with Group
                    // 2, whose parents have 1, thus ends the line here instead of showing it
                    // twice.
                    if (parent && (P->Group == 1 || parent->Group == 0 || N == 1)) {
                        frames.push_back(std::make_unique<TRahmenData>(parent));
                        TRahmenData* pf = frames.back().get();
                        // k counts on past an unknown father, so the mother keeps the odd number:
                        // person 5 has father 10 and mother 11.
                        pf->Mark = 2 * x + k;
                        parent->WorkNumber = pf->Mark;
                        ++parent->Group;
                        TRahmenData::LinkParentChild(pf, X);
                        queue.push_back(pf);
                        parentFrames[k] = pf;
                    }
                    ++k;
                }
                if (parentFrames[0] && parentFrames[1]) {
                    TRahmenData::LinkPartnerPair(parentFrames[0], parentFrames[1]);
                }
            }
        }
        // the frames' destructors lower the work numbers; they are ancestor
        // numbers here, so they are kept
        std::vector<std::pair<TPerson*, qint64>> keep;
        for (const auto& f : frames)
            if (f->Person)
                keep.emplace_back(f->Person, f->Person->WorkNumber);
        frames.clear();
        for (auto [p, w] : keep)
            p->WorkNumber = w;
        ChartFrameCount = 0;
        pages.pop_front();
        // A page is opened only for a waiting head, so the chart does not end with an empty one.
        if (!pages.empty()) {
            printer.NewPage();
            ++pageNumber;
        }
    }
    proband->WorkNumber = 1;
    printer.EndDoc();
    run.Pages = pageNumber;
    return true;
}

}  // namespace wzk
