/*
 * Builds a family chart and writes it to a file. CreateChart picks a builder by the run's kind;
 * the builder fills a grid of person frames, and LayoutAndPaint lays the grid out and paints it
 * into the run's recorded page. The save functions later replay such a page as SVG, pixel picture
 * or metafile, chosen by the file suffix. The builders share global state: the program options,
 * ChartFrameCount and the work fields stored in the persons. They therefore reset the counters
 * before the first frame is made, and two charts cannot be built at the same time.
 */
#include "charts/ChartGenerators.h"

#include "charts/ChartPersons.h"

#include "base/HtmlText.h"

#include "charts/ChartCollectors.h"
#include "charts/ChartGrid.h"
#include "charts/ChartLayout.h"
#include "charts/ChartOptions.h"
#include "charts/ChartPicture.h"
#include "charts/FrameDesigns.h"
#include "charts/FramePainter.h"
#include "charts/FramePictures.h"
#include "charts/LineCharts.h"
#include "core/KinshipWalks.h"
#include "core/Family.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "platform/Metafiles.h"
#include "platform/Pictures.h"
#include "render/RecordingDevice.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace wzk {

namespace {

// The growth rounds end after this many.
constexpr int kGrowthRounds = 9;

// Sets the group number of the person and its ancestors to 1 (the direct
// line), with an explicit stack; a person already marked ends its branch.
void MarkDirectAncestors(TPerson* person)
{
    // Missing parents are pushed as null and dropped when popped. Because a marked person is not
    // expanded again, an ancestor reached by two lines is walked once and a loop in the parent
    // links cannot run forever.
    std::vector<TPerson*> stack{person};
    while (!stack.empty()) {
        TPerson* p = stack.back();
        stack.pop_back();
        if (!p || p->Group != 0)
            continue;
        p->Group = 1;
        stack.push_back(p->GetFather());
        stack.push_back(p->GetMother());
    }
}

// The options the complete kinship chart forces for its run; the previous
// values come back when the run ends.
class TKinshipOptions {
public:
    // The whole options object is copied in the initialiser list, before the body changes the
    // first flag.
    TKinshipOptions() : m_saved(Options())
    {
        TOptions& o = Options();
        o.ATNichtAlleGen = o.ATGwNichtAlleGen = o.STNichtAlleGen = o.STPartnerNFL = false;
        o.ATGeschwister = o.ATGeschwisterPartner = o.ATGeschwisterKinder = o.ATStiefeltern =
            o.ATStiefgeschwister = o.ATPartner = o.ATPartnerPartner = o.ATProbandPartnerVorfahren =
                o.ATMehrVorfahren = o.ATMehrNachkommen = o.ATAllePersonen = o.STMehrVorfahren =
                    o.STMehrNachkommen = true;
        o.STPartner = o.STPartnerPartner = o.STProbandenGeschwister = o.STAllePersonen = true;
        o.ZuDruckendeNF = 2;
        o.ATGwMaxGen = -1;
    }
    // Runs on each way out of the enclosing block, so an early return or a refused chart gives the
    // user's options back too.
    ~TKinshipOptions() { Options() = m_saved; }

private:
    TOptions m_saved;
};

// Gives 0, 1 or 2. The growth rounds compare it with the number of parent frames to see whether a
// parent is still missing from the chart.
int ParentTotal(TPerson* p)
{
    return (p->GetFather() ? 1 : 0) + (p->GetMother() ? 1 : 0);
}

// The proband's row of an ancestor or hourglass chart: the proband, its
// siblings and partners as the options ask (row P).
TRahmenData* PlaceProbandRow(TChartCollector& c, TRahmenData* root, TPerson* proband, int P, bool hourglass)
{
    // The caller must go on with the returned frame and not with the root it passed in: when the
    // row already holds a frame for the proband, the passed one is deleted here.
    TZqArray& g = *c.AncestorGrid;
    const TOptions& o = Options();
    // Siblings are hidden only when their generations are limited and the limit is below 1. With
    // the limit switched on, 0 hides them and 1 shows them; with it switched off the number does
    // not matter.
    const bool siblingsShown = o.ATGeschwister && !(o.ATGwNichtAlleGen && o.ATGwMaxAnzGen < 1);
    // Makes sure the proband has exactly one frame in use: a frame already in row P wins,
    // otherwise root is handed to the grid, which owns it from then on.
    auto placeRoot = [&]() -> TRahmenData* {
        if (TRahmenData* there = g.FindPersonInRow(P, proband)) {
            if (there != root && !g.Contains(root)) {
                // the descendant side placed the proband already
                const qint64 shown = proband->WorkNumber;
                // The person's counter is kept across the delete, so that discarding the spare
                // frame cannot change how often the proband counts as shown. The frame total is
                // lowered by hand below.
                delete root;
                proband->WorkNumber = shown;
                --ChartFrameCount;
            }
            return there;
        }
        g.Add(P, std::unique_ptr<TRahmenData>(root));
        ++proband->WorkNumber;
        root->Row = P;
        return root;
    };
    if (!siblingsShown) {
        if (!o.ATPartner) {
            return placeRoot();
        }
        root = placeRoot();
        c.PlacePartners(root, proband, P);
        // A child placed by the descendant side may have only the proband as parent frame. Now
        // that the partners stand in the row, such a child is linked to the partner who is its
        // father or mother; HasParent prevents a second line to the same frame. The loop runs over
        // a copy of the child list.
        if (hourglass)
            for (TRahmenData* child : TFrameList(root->Children))
                if (child->Parents.size() < 2)
                    for (TRahmenData* partner : root->Partners)
                        if (child->Person
                            && (child->Person->GetFather() == partner->Person
                                || child->Person->GetMother() == partner->Person)
                            && !child->HasParent(partner)) {
                            TRahmenData::LinkParentChild(partner, child);
                        }
        return root;
    }
    TPerson* father = proband->GetFather();
    TPerson* mother = proband->GetMother();
    if (father || mother) {
        // first is never null here, while second is null when only one parent is known. With only
        // a mother, first is the mother and the children are asked for with a null partner.
        TPerson* first = father ? father : mother;
        TPerson* second = father ? mother : nullptr;
        // Stays -1 until the proband's own frame is put into the row by this loop; children met
        // before that are simply appended.
        int probandIndex = -1;
        // The sibling links are made once the proband's frame is known: a
        // sibling's partner placed before may be the proband (siblings
        // married to each other in a broken file).
        TFrameList siblingFrames;
        TRahmenData* firstRoot = root;
        const QList<TPerson*> children = WithoutRepeats(first->OwnChildrenWith(second));
        // The proband already has a frame, hence one less than the number of children. When the
        // limit would be passed, only the proband is placed and the siblings are left out.
        if (CountFramesBeyondLimit(children.size() - 1))
            return placeRoot();
        for (TPerson* child : children) {
            if (!child)
                continue;
            // beyond the limit no frame is made: the chart is refused
            if (!ChartFrameRoom() && child != proband)
                continue;
            // A child can stand in the row already, from the descendant side or as somebody's
            // partner. It gets no second frame; for the proband the found frame becomes root, and
            // in the hourglass chart a found sibling is still remembered for the sibling link.
            TRahmenData* there = g.FindPersonInRow(P, child);
            if (there) {
                if (child == proband)
                    root = there;
                else if (hourglass)
                    siblingFrames.push_back(there);
                continue;
            }
            TRahmenData* f = child == proband ? root : new TRahmenData(child);
            if (f != root)
                siblingFrames.push_back(f);
            // When the proband's partner brings ancestors of its own, children after the proband
            // go in at the index the proband had, not at the end. With children A, proband, C and
            // no partners of A or C, C enters at index 1 and the proband moves to its right.
            if (probandIndex >= 0 && o.ATPartner && o.ATProbandPartnerVorfahren && proband->PartnerHasParents())
                g.Insert(P, probandIndex, std::unique_ptr<TRahmenData>(f));
            else
                g.Add(P, std::unique_ptr<TRahmenData>(f));
            if (child == proband)
                probandIndex = g.IndexOf(P, f);
            ++child->WorkNumber;
            f->Row = P;
            if (o.ATPartner)
                c.PlacePartners(f, child, P);
        }
        // root was switched to a frame found in the row, so the frame passed in belongs to nobody
        // and is released here, with the counters corrected as in placeRoot.
        if (firstRoot != root && !g.Contains(firstRoot)) {
            const qint64 shown = proband->WorkNumber;
            delete firstRoot;
            proband->WorkNumber = shown;
            --ChartFrameCount;
        }
        // Reached when the loop gave the proband no place, for example because the parents' list
        // of children does not contain it.
        if (!g.Contains(root))
            root = placeRoot();
        for (TRahmenData* f : siblingFrames)
            if (f != root) {
                TRahmenData::LinkSiblingPair(f, root);
                root->JoinSiblings(f);
            }
        return root;
    }
    // Without known parents there is no list of children to walk, so the siblings come from the
    // person itself. They are placed after the proband and its partners.
    root = placeRoot();
    if (o.ATPartner)
        c.PlacePartners(root, proband, P);
    QList<TPerson*> siblings;
    proband->CollectSiblings(siblings);
    // Walks the list backwards, so the last sibling is appended first. A sibling already in the
    // row, for instance as a partner placed just before, is skipped, as are the remaining ones
    // once there is no room for frames.
    for (int i = int(siblings.size()) - 1; i >= 0; --i) {
        TPerson* s = siblings[i];
        if (!s || s == proband || !ChartFrameRoom() || g.FindPersonInRow(P, s))
            continue;
        auto* f = new TRahmenData(s);
        TRahmenData::LinkSiblingPair(f, root);
        root->JoinSiblings(f);
        g.Add(P, std::unique_ptr<TRahmenData>(f));
        ++s->WorkNumber;
        f->Row = P;
        if (o.ATPartner)
            c.PlacePartners(f, s, P);
    }
    return root;
}

// The siblings of the proband's partners, beside them in the proband's row:
// each partner's first parent frame is grown one generation down.
void PlacePartnersSiblings(TZqArray& g, TRahmenData* root, int P)
{
    // Iterates over a copy, because growing the parent's descendants can change the links of root
    // while the loop runs.
    for (TRahmenData* partner : TFrameList(root->Partners)) {
        if (partner->Parents.empty() || !partner->Parents.front())
            continue;
        TRahmenData* parent = partner->Parents.front();
        // ExpandDescendants grows towards higher row numbers, while in the ancestor grid children
        // stand in lower ones. The grid is turned for the call and turned back below, also when
        // the parent was not found.
        g.Flip();
        // after the turn the parents stand in row N - P and the partner's row
        // follows; that row is the last one filled, so only the partner's
        // siblings (and their partners) come
        const int row = g.RowCount() - P;
        // With 5 rows and P = 3 the parents stand in row 4; after the turn they are in row 2 and
        // the partner in row 3, which is also the limit given below. A negative index means that
        // this parent frame is not in the expected row.
        const int at = g.IndexOf(row, parent);
        if (at >= 0)
            g.ExpandDescendants(parent, row, at, row + 1);
        g.Flip();
    }
}

// The descendants of the proband's half-siblings in the hourglass chart,
// collected on the descendant side like the proband's own.
void CollectHalfSiblingDescendants(TChartCollector& c, TRahmenData* root, TPerson* proband, int descLimit)
{
    // the full siblings hang under the proband's parent frames; a parent
    // frame of someone else's parent gets no line to them
    for (TRahmenData* s : TFrameList(root->Siblings))
        for (TRahmenData* parent : TFrameList(root->Parents))
            if (s && parent && s->Person && parent->Person
                && (s->Person->GetFather() == parent->Person || s->Person->GetMother() == parent->Person))
                TRahmenData::LinkParentChild(parent, s);
    // The descendant collector works on DescendantGrid, so the grid changes its owner for the time
    // of this function. Only the pointer moves, not the grid, so a reference the caller holds to
    // it stays valid.
    c.DescendantGrid = std::move(c.AncestorGrid);
    TZqArray& g = *c.DescendantGrid;
    g.Flip();
    g.Renumber();
    // Read after the turn and the renumbering, because the proband's row has changed. If it is now
    // row 4 and descLimit is 3, the limit below becomes row 6: the proband's row and two more.
    const int row = root->GridRow();
    // the descendant limit counts from the proband's row, as on the
    // descendant side collected first
    const int limit = descLimit == -1 ? -1 : descLimit + row - 1;
    QList<TPerson*> siblings;
    proband->CollectSiblings(siblings);
    if (g.IndexOf(row, root) >= 0)
        for (TPerson* s : siblings) {
            // Only half-siblings pass: a person with the same father and the same mother as the
            // proband is left out.
            if (!s || s == proband || (s->GetFather() == proband->GetFather() && s->GetMother() == proband->GetMother()))
                continue;
            TRahmenData* f = g.FindPersonInRow(row, s);
            // Skipped are half-siblings without a frame in the row, frames that already have
            // partners or children, and persons who have neither families nor children to add.
            if (!f || !f->Partners.empty() || !f->Children.empty() || (s->FamilyCount() == 0 && s->OwnChildCount() == 0))
                continue;
            f->Mark = 0;
            // the frame counts as the person's first placement, so that its
            // children follow with or without partners
            s->WorkNumber = 1;
            c.CollectDescendantsFlag(f, row, false, limit);
        }
    // Turned back and returned to AncestorGrid, which the caller goes on using. The row numbers
    // are renewed because the lines added here may have made the grid longer.
    g.Flip();
    g.Renumber();
    c.AncestorGrid = std::move(c.DescendantGrid);
}

// A walk over the rows that tolerates frames added while it runs: it goes on
// after the frame's new index.
template <class Visit>
void WalkRows(TZqArray& g, int fromRow, int toRow, Visit visit)
{
    // The row count is asked again on each pass, so rows added during the walk are visited as
    // well, but none beyond toRow.
    for (int row = fromRow; row <= std::min(toRow, g.RowCount()); ++row)
        for (int i = 0; i < g.RowSize(row); ++i) {
            if (!ChartFrameRoom())
                return;
            TRahmenData* f = g.GetFrame(row, i);
            visit(f, row);
            // If two frames are inserted left of a frame at index 2, it now stands at 4 and the
            // walk goes on at 5. The frames inserted on the left wait for the next growth round.
            // Taking the larger index keeps the loop from stepping back when the frame has moved
            // left.
            i = std::max(i, g.IndexOf(row, f));
        }
}

// Replaces a lone partner frame of a person shown beside its partner by
// that neighbour (partners who are both descendants).
void MergeNeighbourPartners(TZqArray& g)
{
    // The index runs from 1 to the last but one, so that a frame starts with a neighbour on both
    // sides.
    for (int row = 1; row <= g.RowCount(); ++row)
        for (int i = 1; i + 1 < g.RowSize(row); ++i) {
            TRahmenData* F = g.GetFrame(row, i);
            for (TRahmenData* P : TFrameList(F->Partners)) {
                // Only a frame that adds nothing but the partner line may go: its person is
                // counted at least twice, and the frame has no parents, siblings or children and
                // exactly one partner.
                if (!P->Person || P->Person->WorkNumber < 2 || !P->Parents.empty() || !P->Siblings.empty()
                    || !P->Children.empty() || P->Partners.size() != 1)
                    continue;
                TRahmenData* chosen = nullptr;
                // The left neighbour is preferred to the right one. A neighbour already linked as
                // partner is not taken again.
                for (TRahmenData* n : {g.GetFrame(row, i - 1), g.GetFrame(row, i + 1)})
                    if (!chosen && n && n != P && n->Person == P->Person && !F->HasPartner(n))
                        chosen = n;
                if (!chosen)
                    continue;
                const int pi = g.IndexOf(row, P);
                if (pi < 0)
                    continue;
                // The new link is made before the old frame is destroyed, so the couple is joined
                // throughout. The grid hands the frame back, reset frees it at once, and the total
                // is corrected by hand.
                TRahmenData::LinkPartnerPair(F, chosen);
                g.Delete(row, pi, true).reset();
                --ChartFrameCount;
                // Removing a frame to the left shifts the current one down: with the partner at 1
                // and the current frame at 3, the current frame is now at 2.
                if (pi < i)
                    --i;
            }
        }
}

// Frames with room for photos while no person of the chart has one (and no
// placeholder stands in): the user chooses whether to keep the room.  The
// answer No switches the pictures off for this and later runs.
void CheckChartPhotos(const TZqArray& grid)
{
    TOptions& o = Options();
    if (!o.RahmenMitBilder || o.UseDefaultPic)
        return;
    for (const TRahmenData* f : grid.AllFrames())
        if (f->Person && f->Person->HasImageFile())
            return;
    const QString key = QStringLiteral("NoPicturesFound");
    // The question comes only when no person in the grid has an image file. Any answer but Yes
    // clears the option.
    if (ShowMessageBox(TranslateKey(key), MB_YESNO | MB_ICONQUESTION, key) != IDYES)
        o.RahmenMitBilder = false;
}

// Turns a finished grid into the run's page and fills in the sizes, counts and shown persons. It
// changes the row order of the grid on the way. It returns false, with no page made, when the
// layout reports a negative width.
bool LayoutAndPaint(TChartRun& run, TZqArray& grid, const TChartOptions& options, const TFrameDesign& design,
                    bool descendantOrientation, bool focus)
{
    // Comes first because the user's answer may switch the pictures off, and that option is read
    // below when the paint request is filled.
    CheckChartPhotos(grid);
    TFramePainter painter(options);
    painter.LoadDesign(design);
    painter.LoadPlaceholders();
    // Millimetres to pixels at 25.4 mm per inch: a frame of 50.8 mm at 96 dpi is 192 pixels wide.
    // If the frame picture is 384 units wide, the scale s becomes 0.5.
    const double framePx = options.PosterFrameWidth / 25.4 * run.Dpi;
    const double W = painter.malePicture.Width();
    const double s = framePx / W;
    // the layout wants the youngest generation in row 1
    if (descendantOrientation)
        grid.Flip();
    // The turn changes the row of the frames, so they are renumbered before the layout reads them.
    grid.Renumber();
    TLayoutRequest request;
    request.FrameWidth = W;
    request.Scale = s;
    request.Proband = focus ? run.Proband : nullptr;
    request.ProbandAtTop = !descendantOrientation;
    TChartSizes& sizes = run.Sizes;
    sizes.Device.DpiX = sizes.Device.DpiY = run.Dpi;
    const int contentWidth = Layout(grid, request, sizes);
    if (contentWidth < 0)
        return false;
    // row 1 is the youngest generation: at the top for start position 0 of
    // the ancestor charts, at the bottom for the descendant chart's 0
    const bool youngestTop = descendantOrientation ? run.StartPos == 1 : run.StartPos == 0;
    // The layout needed the youngest row first, the painter needs the rows as they appear from top
    // to bottom. A descendant chart with start position 0 is thus turned twice and ends in the
    // order it was built in.
    if (!youngestTop)
        grid.Flip();
    // Taken after the last turn, so the text lists the rows in the order in which they are
    // painted.
    if (run.KeepGridText)
        run.GridText = ChartGridText(grid);
    TChartPaintRequest paint;
    paint.dpi = run.Dpi;
    paint.frameWidthMm = options.PosterFrameWidth;
    paint.parentsBelow = youngestTop;
    paint.photos = options.MitBild && Options().RahmenMitBilder;
    paint.title = run.Title;
    paint.contentWidth = contentWidth;
    paint.sizes = &sizes;
    paint.startPosition = run.StartPos;
    paint.descendantBands = descendantOrientation;
    // persons and frames, also for the statistics line
    std::unordered_set<TPerson*> persons;
    // A person shown in two frames counts twice in Frames and once in Persons. The order of Shown
    // comes from a hash set and carries no meaning.
    run.Frames = grid.FrameCount();
    for (TRahmenData* f : grid.AllFrames())
        if (f->Person)
            persons.insert(f->Person);
    run.Persons = int(persons.size());
    run.Shown.assign(persons.begin(), persons.end());
    run.Generations = grid.RowCount();
    paint.persons = run.Persons;
    run.Page = PaintChart(grid, painter, paint);
    return true;
}

// The first matching rule wins: titles switched off give an empty text, then the user's own text,
// then the fixed kinship title, and last a title built from the proband's name and a word for the
// kind of chart.
QString TitleFor(const TChartRun& run, const TChartOptions& options, bool siblingsFlag, bool partnersFlag)
{
    const TOptions& o = Options();
    if (!o.TafelUeberschrift)
        return {};
    if (o.TafelUeberschriftEigene)
        return o.TafelUeberschriftText;
    if (run.Kind == ckKinship)
        return TranslateKey(QStringLiteral("KinshipTable"));
    QString base;
    if (run.Kind == ckDescendant)
        base = o.STAllePersonen ? QStringLiteral("Sheet") : QStringLiteral("MainBoard");
    else
        base = run.Kind == ckHourglass || o.ATAllePersonen ? QStringLiteral("Sheet") : QStringLiteral("AncestorSheet");
    return BuildChartTitle(run.Proband, TranslateKey(base), siblingsFlag, partnersFlag, options.NurErsterVorname)
        .trimmed();
}

// A chart cut by the nesting limit says so: it lacks generations the data has.
void NoticeDepthLimit(const TChartRun& run, const TChartCollector& c)
{
    // The chart is still made; the notice only tells the user that it is incomplete, and it is
    // left out for runs that ask for no messages.
    if (!c.DepthLimitReached || !run.Notify)
        return;
    const QString key = QStringLiteral("TafelDepthLimit");
    ShowMessageBox(TranslateKeyInt(key, kMaxKinshipDepth), MB_OK | MB_ICONINFORMATION, key);
}

// Works in a fixed order: for the hourglass the descendants, then the proband's row, its
// ancestors, the partners' ancestors, the growth rounds, the clean-up and the layout. Returns
// false when the frame limit is passed or the layout refuses.
bool CreateAncestorChart(TChartRun& run, const TChartOptions& options, const TFrameDesign& design, bool hourglass)
{
    TPerson* proband = run.Proband;
    const TOptions& o = Options();
    // Both resets come before the first frame and before the marking: the count would otherwise go
    // on from the last chart, and MarkDirectAncestors passes over persons whose Group is not 0.
    ChartFrameCount = 0;
    ResetPersonWorkFields();
    MarkDirectAncestors(proband);
    TChartCollector c;
    auto* root = new TRahmenData(proband);
    const int descLimit = o.STNichtAlleGen ? o.STMaxAnzGen : -1;
    if (hourglass) {
        ResetPersonNumbers();
        c.DescendantGrid = std::make_unique<TZqArray>();
        root->Mark = 0;
        if (o.STProbandenGeschwister)
            c.AddSiblings(root, 1, true, true, descLimit);
        else
            c.CollectDescendants(root, 1, descLimit);
        // The ancestor side begins with fresh person counters. The turn then puts the proband's
        // generation into the last row, so that ancestors can be added behind it: with children
        // and grandchildren there are 3 rows, the proband is in row 3 and its parents go to row 4.
        ResetPersonNumbers();
        c.DescendantGrid->Flip();
        c.AncestorGrid = std::move(c.DescendantGrid);
        c.AncestorGrid->Renumber();
    } else {
        ResetPersonNumbers();
        c.AncestorGrid = std::make_unique<TZqArray>();
    }
    TZqArray& g = *c.AncestorGrid;
    // A new, empty grid has no rows, so an ancestor chart puts the proband into row 1.
    int P = std::max(1, g.RowCount());
    TRahmenData* rootInGrid = hourglass ? g.FindPersonInRow(P, proband) : nullptr;
    if (rootInGrid)
        root = rootInGrid;
    root = PlaceProbandRow(c, root, proband, P, hourglass);
    root->Mark = 0;
    root->Row = P;
    c.ProbandRowOffset = hourglass ? g.RowCount() - 1 : 0;
    int ancestorLimit = -1;
    // The option counts generations from the proband, the collector counts rows. In an hourglass
    // with the proband in row 3, 4 generations end at row 6. Without a limit the value stays -1.
    if (o.ATNichtAlleGen)
        ancestorLimit = hourglass ? o.ATMaxAnzGen + P - 1 : o.ATMaxAnzGen;
    c.KinshipSideState = 0;
    c.CollectKinship(root, P, false, ancestorLimit);
    // The partners' ancestors are collected after the proband's own, each partner serving as a
    // starting point in the same row.
    if (o.ATPartner && o.ATProbandPartnerVorfahren)
        for (TRahmenData* partner : TFrameList(root->Partners)) {
            // a lone partner enclosed by the siblings moves to the proband's
            // place when that frees it
            if (partner->Person && partner->Person->HasParent() && root->Partners.size() == 1
                && partner->Partners.size() == 1 && g.IsInsideSiblingGroup(P, partner)) {
                // Move counts its target before the removal: to end at an
                // index right of where it stood, it is given one more
                auto moveTo = [&](int at) {
                    // With the partner at 2 and the target 5, Move is given 6 and the partner ends
                    // at 5. Moving from 5 to 2 needs no correction.
                    const int now = g.IndexOf(P, partner);
                    g.Move(P, now, now < at ? at + 1 : at);
                };
                // The old index is remembered because the move is only a trial: if the partner is
                // still enclosed by the siblings at the new place, it goes back.
                const int from = g.IndexOf(P, partner);
                moveTo(g.IndexOf(P, root));
                if (g.IsInsideSiblingGroup(P, partner))
                    moveTo(from);
            }
            c.KinshipSideState = 0;
            c.CollectKinship(partner, P, false, ancestorLimit);
        }
    // Has to follow the loop above, since it starts from the parent frames that the loop gave to
    // the partners.
    if (o.ATPartner && o.ATProbandPartnerVorfahren)
        PlacePartnersSiblings(g, root, P);
    if (hourglass && o.STProbandenGeschwister) {
        CollectHalfSiblingDescendants(c, root, proband, descLimit);
        // a half-sibling's line may reach deeper than the proband's
        if (g.Contains(root))
            P = root->GridRow();
    }
    c.ProbandRowOffset = 0;
    g.MoveLonePartners();
    c.KinshipSideState = -1;

    // One checker serves the whole chart. Once it has refused, later calls return false without a
    // second message.
    TChartSizeCheck check;
    // A new frame can bring relatives of its own, so the chart is grown upwards and downwards in
    // turn. The loop ends early when a round adds no frame or the size check refuses.
    for (int round = 0; round < kGrowthRounds; ++round) {
        if (!check.Check(ChartFrameCount))
            break;
        const int before = ChartFrameCount;
        // From the proband's row towards the ancestors, frames are collected again when their
        // parent or sibling links do not match the numbers in the family data.
        if (o.ATMehrVorfahren)
            WalkRows(g, P, g.RowCount(), [&](TRahmenData* f, int row) {
                TPerson* p = f->Person;
                if (p && (int(f->Parents.size()) != ParentTotal(p) || int(f->Siblings.size()) != p->SiblingCount()))
                    c.CollectKinship(f, row, false, ancestorLimit);
            });
        if (!check.Check(ChartFrameCount))
            break;
        if (o.ATMehrNachkommen) {
            g.Flip();
            // The proband's row seen from the other end: with 7 rows and P = 3 it is row 5. The
            // walk thus runs from the oldest generation down to the proband's.
            const int probandRow = g.RowCount() - P + 1;
            // Relatives are added only within the rows the chart already has, except in the
            // kinship chart, where -1 sets no limit.
            const int genLimit = run.Kind == ckKinship ? -1 : g.RowCount();
            WalkRows(g, 1, probandRow, [&](TRahmenData* f, int row) {
                TPerson* p = f->Person;
                if (p && (int(f->Children.size()) != p->OwnChildCount() || int(f->Partners.size()) != p->PartnerCount()))
                    g.ExpandDescendants(f, row, g.IndexOf(row, f), genLimit);
            });
            g.Flip();
        }
        if (ChartFrameCount == before)
            break;
    }
    // Catches both a refusal inside the loop and a last round that went past the limit. It comes
    // before the clean-up, so no time is spent on a chart that is refused.
    if (!check.Check(ChartFrameCount))
        return false;
    NoticeDepthLimit(run, c);
    g.Renumber();
    g.LinkLoneSiblings();
    g.MoveLonePartners();
    g.MoveLonePartners();
    g.MergeAdjacentDuplicates();
    g.Renumber();
    const bool siblingsShown = o.ATGeschwister && !(o.ATGwNichtAlleGen && o.ATGwMaxAnzGen < 1);
    // An hourglass title mentions siblings only when both its descendant side and its ancestor
    // side show them.
    run.Title = TitleFor(run, options, hourglass ? o.STProbandenGeschwister && siblingsShown : siblingsShown,
                         o.ATPartner && o.ATProbandPartnerVorfahren);
    // Only a plain ancestor chart that does not show all persons passes its proband to the layout.
    const bool focus = !(run.Kind == ckKinship || hourglass || o.ATAllePersonen);
    return LayoutAndPaint(run, g, options, design, false, focus);
}

// Builds downwards from the proband in row 1, each generation one row further, then runs growth
// rounds like the ancestor chart. The grid goes to LayoutAndPaint in descendant orientation, which
// turns it for the layout.
bool CreateDescendantChart(TChartRun& run, const TChartOptions& options, const TFrameDesign& design)
{
    TPerson* proband = run.Proband;
    const TOptions& o = Options();
    ChartFrameCount = 0;
    ResetPersonWorkFields();
    TChartCollector c;
    c.KinshipSideState = -1;
    c.DescendantGenerationLimit = o.STNichtAlleGen ? o.STMaxAnzGen : -1;
    c.DescendantGrid = std::make_unique<TZqArray>();
    TZqArray& g = *c.DescendantGrid;
    auto* root = new TRahmenData(proband);
    if (o.STProbandenGeschwister)
        c.AddSiblings(root, 1, false, false, c.DescendantGenerationLimit);
    else
        c.CollectDescendants(root, 1, c.DescendantGenerationLimit);
    g.MoveLonePartners();

    TChartSizeCheck check;
    for (int round = 0; round < kGrowthRounds; ++round) {
        if (!check.Check(ChartFrameCount))
            break;
        const int before = ChartFrameCount;
        // Only frames with fewer children or partners than the data has are grown, within the
        // limit on descendant generations.
        if (o.STMehrNachkommen)
            WalkRows(g, 1, g.RowCount(), [&](TRahmenData* f, int row) {
                TPerson* p = f->Person;
                if (p && (int(f->Children.size()) < p->OwnChildCount() || int(f->Partners.size()) < p->FamilyCount()))
                    g.ExpandDescendants(f, row, g.IndexOf(row, f), c.DescendantGenerationLimit);
            });
        if (!check.Check(ChartFrameCount))
            break;
        if (o.STMehrVorfahren) {
            // the kinship collector works on the same grid, turned round
            c.AncestorGrid.reset(c.DescendantGrid.release());
            // The same grid object under another owner: release and reset pass on the pointer
            // only. The reference g therefore stays valid for the next round.
            TZqArray& a = *c.AncestorGrid;
            a.Flip();
            const int limit = run.Kind == ckKinship ? -1 : a.RowCount();
            // After the turn the oldest generation stands in the last row. It is left out of this
            // walk, so parents and siblings are sought only for the younger rows.
            WalkRows(a, 1, a.RowCount() - 1, [&](TRahmenData* f, int row) {
                TPerson* p = f->Person;
                // A person with no known parents has no missing parent to trigger the search, so
                // it is visited when some of its siblings are not marked yet.
                if (p && (int(f->Parents.size()) < p->ParentCount() || (p->ParentCount() == 0 && !AllSiblingsMarked(p))))
                    c.CollectKinship(f, row, false, limit);
            });
            a.Flip();
            c.DescendantGrid.reset(c.AncestorGrid.release());
        }
        if (ChartFrameCount == before)
            break;
    }
    TZqArray& d = *c.DescendantGrid;
    if (!check.Check(ChartFrameCount))
        return false;
    NoticeDepthLimit(run, c);
    d.Renumber();
    d.MoveLonePartners();
    // Runs after the lone partners have been moved, because it looks only at direct neighbours. It
    // removes frames, hence the second renumbering.
    MergeNeighbourPartners(d);
    d.Renumber();
    run.Title = TitleFor(run, options, o.STAllePersonen ? false : o.STProbandenGeschwister, false);
    const bool focus = !(run.Kind == ckKinship || o.STAllePersonen);
    return LayoutAndPaint(run, d, options, design, true, focus);
}

// The line charts: the grid comes from the line builders; no growth rounds
// and no clean-up passes.
bool CreateLineChart(TChartRun& run, const TChartOptions& options, const TFrameDesign& design)
{
    // Counters first, as in the other builders. The start position of the run is then overwritten
    // below by the option that belongs to the chosen line chart.
    ChartFrameCount = 0;
    ResetPersonWorkFields();
    const TOptions& o = Options();
    std::unique_ptr<TZqArray> grid;
    bool descendantOrientation = false;
    bool siblingsForm = false;
    QString base;
    QString title;
    switch (run.Kind) {
    case ckCommonAncestor: {
        bool secondLeft = false;
        grid = BuildCommonAncestorGrid(run.Proband, run.Person2, options, secondLeft);
        run.FailureKey = grid ? QString() : QStringLiteral("NoCommonAncestor");
        descendantOrientation = true;
        run.StartPos = options.CommonAncestorStartPos;
        if (grid) {
            // The builder reports which of the two persons ended up on the left, and the title
            // names them in that order.
            TPerson* left = secondLeft ? run.Person2 : run.Proband;
            TPerson* right = secondLeft ? run.Proband : run.Person2;
            title = TranslateKeyText2(QStringLiteral("AncestorOfAnd"),
                                      GetPersonDisplayNameNoNumberOpt(left, options.NurErsterVorname),
                                      GetPersonDisplayNameNoNumberOpt(right, options.NurErsterVorname));
        }
        break;
    }
    case ckRelationship:
        grid = BuildRelationshipGrid(run.Proband, run.Person2, options);
        run.FailureKey = grid ? QString() : QStringLiteral("NoRelationship");
        descendantOrientation = true;
        run.StartPos = options.RelationshipStartPos;
        if (grid)
            title = TranslateKeyText2(QStringLiteral("RelationBetweenAnd"),
                                      GetPersonDisplayNameNoNumberOpt(run.Proband, options.NurErsterVorname),
                                      GetPersonDisplayNameNoNumberOpt(run.Person2, options.NurErsterVorname));
        break;
    case ckMaleLine:
    case ckFemaleLine: {
        const bool male = run.Kind == ckMaleLine;
        grid = BuildLineGrid(run.Proband, male, options);
        run.StartPos = male ? options.MaleLineStartPos : options.FemaleLineStartPos;
        siblingsForm = male ? options.MaleLineAllSiblings : options.FemaleLineAllSiblings;
        base = TranslateKey(male ? QStringLiteral("MainLine") : QStringLiteral("MothersMain"));
        break;
    }
    // CreateChart sends five kinds here, so what remains for the default is the oldest-ancestor
    // chart. It also takes the run's chosen person.
    default:
        grid = BuildOldestAncestorGrid(run.Proband, run.Chosen, options);
        run.StartPos = options.OldestAncestorStartPos;
        siblingsForm = options.OldestAncestorAllSiblings;
        base = TranslateKey(QStringLiteral("OldestAncestor"));
        break;
    }
    // The builders signal failure with a null grid. The message is shown only when the run wants
    // notices, but the result is false either way.
    if (!grid) {
        if (run.Notify)
            ShowMessageBox(TranslateKey(run.FailureKey), MB_OK | MB_ICONINFORMATION, run.FailureKey);
        return false;
    }
    // The same precedence as in TitleFor: no title, the user's own text, then the title naming
    // both persons, and otherwise one built from the proband and the word for the line.
    if (!o.TafelUeberschrift)
        run.Title.clear();
    else if (o.TafelUeberschriftEigene)
        run.Title = o.TafelUeberschriftText;
    else if (!title.isEmpty())
        run.Title = title;
    else
        run.Title = BuildChartTitle(run.Proband, base, siblingsForm, false, options.NurErsterVorname).trimmed();
    grid->Renumber();
    // the layout of the common-ancestor and relationship charts wants the
    // youngest row first; LayoutAndPaint turns the rows round for it
    return LayoutAndPaint(run, *grid, options, design, descendantOrientation, false);
}

}  // namespace

// Exactly kChartFrameLimit frames still pass; one more shows the message and sets Stopped. From
// then on the answer stays false without another message, whatever number is given.
bool TChartSizeCheck::Check(int frames)
{
    if (Stopped)
        return false;
    if (frames > kChartFrameLimit) {
        const QString key = QStringLiteral("TafelTooBigStop");
        ShowMessageBox(TranslateKeyCount2(key, kChartFrameLimit, frames), MB_OK | MB_ICONERROR, key);
        Stopped = true;
        return false;
    }
    return true;
}

bool CreateChart(TChartRun& run, const TChartOptions& options, const TFrameDesign& design)
{
    if (!run.Proband)
        return false;
    // Emptied before the work begins, so that a run that fails does not leave the page of an
    // earlier chart behind.
    run.Page.reset();
    // the chart reads the parents and siblings of every child of a family:
    // each family's partners and sibling lines are read once
    TFamilyReadScope reading;
    bool ok = false;
    if (run.Kind == ckKinship) {
        // Must live until the chart is painted, since the collectors, the title and the layout
        // read the options. It ends with this block, after the builder has returned.
        TKinshipOptions forced;
        if (options.KinshipVariant == 1)
            ok = CreateDescendantChart(run, options, design);
        else
            ok = CreateAncestorChart(run, options, design, false);
    } else if (run.Kind == ckCommonAncestor || run.Kind == ckRelationship || run.Kind == ckMaleLine
               || run.Kind == ckFemaleLine || run.Kind == ckOldestAncestor) {
        ok = CreateLineChart(run, options, design);
    } else if (run.Kind == ckDescendant) {
        ok = CreateDescendantChart(run, options, design);
    } else {
        // What is left is the ancestor chart and the hourglass; both use one builder, told apart
        // by the last argument.
        ok = CreateAncestorChart(run, options, design, run.Kind == ckHourglass);
    }
    // the usage counters are the chart's; the rest of the program starts clean
    ResetPersonNumbers();
    return ok;
}

// One line per frame: row counted from 1, index counted from 0, the person's id, the x position
// and the name. A frame without a person shows a dash and an empty name.
QString ChartGridText(const TZqArray& grid)
{
    QString text;
    for (int row = 1; row <= grid.RowCount(); ++row)
        for (int i = 0; i < grid.RowSize(row); ++i) {
            const TRahmenData* f = grid.GetFrame(row, i);
            TPerson* p = f->Person;
            text += QStringLiteral("%1 %2 %3 x=%4 %5\n")
                        .arg(row)
                        .arg(i)
                        .arg(p ? p->GetXrefId() : QStringLiteral("-"))
                        .arg(f->X)
                        .arg(p ? (p->GetGivenNames() + u' ' + p->GetSurname()).trimmed() : QString());
        }
    return text;
}

QString ChartPersonsText(int persons, int frames)
{
    QString text = TranslateKeyCount(persons == 1 ? QStringLiteral("XPersonInBoard") : QStringLiteral("XPersonsInBoard"),
                                   persons);
    // The frame count is added only when it differs. For 12 persons in 14 frames the text ends
    // with 14 and the translated word for frames in brackets.
    if (frames != persons)
        text += QStringLiteral(" [%1 %2]").arg(frames).arg(TranslateKey(QStringLiteral("Frames")));
    return text;
}

QString ChartStatusText(const TChartSizes& sizes, int persons, int frames)
{
    const int across = sizes.PagesAcross(), down = sizes.PagesDown();
    const QLocale locale;
    // For 3 pages across and 2 down the text begins with the word for pages and then 6 [3x2]. The
    // millimetres are written in the number format of the user's locale.
    return QStringLiteral("%1: %2 [%3x%4]   %5   %6 mm x %7 mm")
        .arg(TranslateKey(QStringLiteral("Pages")))
        .arg(across * down)
        .arg(across)
        .arg(down)
        .arg(ChartPersonsText(persons, frames), locale.toString(sizes.ChartWidthMm()),
             locale.toString(sizes.ChartHeightMm()));
}

// Shrinks a large chart until three times its pixel count is about 64,000,000. For 10000 x 8000
// that product is 240,000,000, the divisor f is the root of 3.75, about 1.94, and the result is
// 5164 x 4131. A smaller chart has f = 1 and keeps its size; it is never enlarged.
QSize RecommendedPictureSize(QSize chart)
{
    const double W = std::max(1, chart.width());
    const double H = std::max(1, chart.height());
    const float f = std::max(1.0f, float(std::sqrt(H * 3 * W / 64000000.0)));
    QSize size(int(W / f + 0.5), int(H / f + 0.5));
    // the longer side within what a picture may have, the proportions kept
    const int longest = std::max(size.width(), size.height());
    // The clamp matters for very long, thin charts: the shorter side could be cut to 0 by the
    // conversion to int, and is kept at 1.
    if (longest > kMaxPictureSide) {
        const double k = double(kMaxPictureSide) / longest;
        size = QSize(std::clamp(int(size.width() * k), 1, kMaxPictureSide),
                     std::clamp(int(size.height() * k), 1, kMaxPictureSide));
    }
    return size;
}

namespace {

// Always returns false, so that a caller can report the failure and return in one statement.
bool ReportSaveProblem(const QString& fileName)
{
    ShowMessageBox(TranslateKeyText(QStringLiteral("ProblemWhileSaving"), fileName), MB_ICONERROR,
                   QStringLiteral("ProblemWhileSaving"));
    return false;
}

}  // namespace

namespace {

// The pictures of a page, each distinct one once: frames share their
// design's picture, and an SVG that embeds it again for every frame grows
// to tens of megabytes.
struct TSvgPictures {
    // The position in this list is the picture's number; the marker colour and the ids in the SVG
    // are derived from it.
    std::vector<QImage> distinct;
    // The page with every picture replaced by a one-pixel marker whose colour
    // is the picture's number plus one.
    TRecordedPage marked{QSize(), 0, 0};
};

// Works on a copy, so the caller's page keeps its pictures. The generator then writes only tiny
// markers, which ShareSvgPictures later replaces by references to this list.
TSvgPictures MarkSvgPictures(const TRecordedPage& page)
{
    TSvgPictures out;
    out.marked = page;
    QHash<qint64, int> byKey;
    QMultiHash<size_t, int> byContent;
    for (TPageItem& item : out.marked.Items) {
        // The generator escapes mark-up but writes every other character as
        // it is: a text keeps only what XML can hold.
        if (item.kind == TPageItem::Text)
            item.text = XmlCharactersOnly(item.text);
        if (item.kind != TPageItem::Picture || item.picture.isNull())
            continue;
        // Two lookups: the cache key finds copies of the same image without touching its pixels.
        // Only an unknown key leads to hashing the content, which finds equal pictures that were
        // loaded separately.
        int index = byKey.value(item.picture.cacheKey(), -1);
        if (index < 0) {
            const QImage& p = item.picture;
            const size_t hash = qHash(QByteArrayView(p.constBits(), p.sizeInBytes()));
            // Different images can have the same hash, so equality is decided by comparing the
            // images themselves.
            for (auto it = byContent.constFind(hash); it != byContent.cend() && it.key() == hash; ++it)
                if (out.distinct[size_t(*it)] == p)
                    index = *it;
            if (index < 0) {
                index = int(out.distinct.size());
                out.distinct.push_back(p);
                byContent.insert(hash, index);
            }
            // Also done when an equal picture was found under another key, so the content of this
            // image is hashed only once.
            byKey.insert(p.cacheKey(), index);
        }
        QImage marker(1, 1, QImage::Format_RGB32);
        // Picture 0 gets the colour value 1, picture 1 the value 2. Plain black, value 0,
        // therefore never stands for a picture. PNG is lossless, so the number survives the way
        // through the generator.
        marker.setPixel(0, 0, 0xff000000u | quint32(index + 1));
        item.picture = marker;
    }
    return out;
}

QByteArray PngBase64(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data.toBase64();
}

QByteArray SvgAttribute(QByteArrayView element, const char* name)
{
    const QByteArray key = QByteArray(" ") + name + "=\"";
    const qsizetype at = element.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    const qsizetype to = element.indexOf('"', from);
    return to < 0 ? QByteArray() : element.sliced(from, to - from).toByteArray();
}

// The generator's SVG with every marker image turned into a use of the
// picture's one definition.
QByteArray ShareSvgPictures(const QByteArray& svg, const std::vector<QImage>& pictures)
{
    if (pictures.empty())
        return svg;
    // Each definition has the picture's own pixel size, which is what the scale factors further
    // down are computed against.
    QByteArray defs = "<defs>\n";
    for (size_t i = 0; i < pictures.size(); ++i)
        defs += "<image id=\"picture" + QByteArray::number(qulonglong(i)) + "\" width=\""
                + QByteArray::number(pictures[i].width()) + "\" height=\"" + QByteArray::number(pictures[i].height())
                + "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64," + PngBase64(pictures[i])
                + "\" />\n";
    defs += "</defs>\n";
    QByteArray out;
    out.reserve(svg.size() + defs.size());
    qsizetype pos = 0;
    // the definitions go right after the opening svg element
    const qsizetype svgStart = svg.indexOf("<svg");
    const qsizetype svgEnd = svgStart < 0 ? -1 : svg.indexOf('>', svgStart);
    // Without an opening svg element no definitions are written, and copying starts at the
    // beginning of the text.
    if (svgEnd >= 0) {
        out += QByteArrayView(svg).first(svgEnd + 1);
        out += '\n';
        out += defs;
        pos = svgEnd + 1;
    }
    static const QByteArray dataKey = "data:image/png;base64,";
    while (true) {
        const qsizetype start = svg.indexOf("<image", pos);
        if (start < 0)
            break;
        // The end mark cannot be found too early inside the embedded data, because base64 has no >
        // character.
        const qsizetype end = svg.indexOf("/>", start);
        if (end < 0)
            break;
        const QByteArrayView element = QByteArrayView(svg).sliced(start, end + 2 - start);
        const QByteArray href = SvgAttribute(element, "xlink:href");
        // Stays -1 for an image that is not a one-pixel marker; such an element is copied
        // unchanged.
        int index = -1;
        if (href.startsWith(dataKey)) {
            const QImage marker = QImage::fromData(QByteArray::fromBase64(href.mid(dataKey.size())), "PNG");
            if (marker.size() == QSize(1, 1))
                index = int(marker.pixel(0, 0) & 0xffffffu) - 1;
        }
        out += QByteArrayView(svg).sliced(pos, start - pos);
        if (index < 0 || index >= int(pictures.size())) {
            out += element;
        } else {
            const QImage& p = pictures[size_t(index)];
            // A definition 400 pixels wide that is to fill a width of 100 gets the factor 0.25.
            // Width and height are scaled separately, as the element may have other proportions
            // than the picture.
            const double sx = SvgAttribute(element, "width").toDouble() / std::max(1, p.width());
            const double sy = SvgAttribute(element, "height").toDouble() / std::max(1, p.height());
            const QByteArray scale = QByteArray::number(sx, 'g', 10) + "," + QByteArray::number(sy, 'g', 10);
            // SVG applies the last transform in the list first, so the picture is scaled at its
            // own origin and then moved. In the other order x and y would be scaled too.
            const QByteArray place = QByteArray("translate") + '(' + SvgAttribute(element, "x") + ','
                                     + SvgAttribute(element, "y") + ") scale(" + scale + ')';
            out += "<use xlink:href=\"#picture" + QByteArray::number(index) + "\" transform=\"" + place + "\" />";
        }
        pos = end + 2;
    }
    out += QByteArrayView(svg).sliced(pos);
    return out;
}

}  // namespace

// Three steps: replace the pictures by markers, let Qt's generator write the SVG into memory, then
// swap the markers for shared pictures and write the result to disk.
bool SaveChartSvg(const TRecordedPage& page, const QString& fileName)
{
    const TSvgPictures pictures = MarkSvgPictures(page);
    QByteArray svgText;
    {
        QBuffer buffer(&svgText);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(page.SizePx);
        // The view box equals the page size, so one unit in the SVG is one pixel of the recorded
        // page and the page is drawn with scale 1.
        svg.setViewBox(QRect(QPoint(0, 0), page.SizePx));
        svg.setResolution(int(std::lround(page.DpiX)));
        svg.setTitle(XmlCharactersOnly(QFileInfo(fileName).completeBaseName()));
        QPainter painter;
        if (!painter.begin(&svg))
            return ReportSaveProblem(fileName);
        DrawRecordedPage(painter, pictures.marked, QPointF(0, 0), 1.0, 1.0);
        painter.end();
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit. After a failure
    // an existing file of that name is still there unchanged.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return ReportSaveProblem(fileName);
    const QByteArray out = ShareSvgPictures(svgText, pictures.distinct);
    if (file.write(out) != out.size() || !file.commit())
        return ReportSaveProblem(fileName);
    return true;
}

bool SaveChartPicture(const TRecordedPage& page, const QString& fileName, QSize size)
{
    // An empty size means that the caller leaves the choice to RecommendedPictureSize.
    if (size.isEmpty())
        size = RecommendedPictureSize(page.SizePx);
    // checked before the picture is made: a chart too large for memory is
    // refused, never written as an empty picture
    if (size.width() <= 0 || size.height() <= 0 || qint64(size.width()) * size.height() > kMaxPicturePixels
        || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
        // The pixel count tested above is formed in 64 bits, because the product of two sides can
        // exceed an int: 60000 x 60000 is 3,600,000,000.
        const QString key = QStringLiteral("PictureTooLarge");
        ShowMessageBox(TranslateKeyInt2(key, size.width(), size.height()), MB_OK | MB_ICONERROR, key);
        return false;
    }
    QImage image(size, QImage::Format_RGB888);
    // Qt returns a null image when the memory cannot be allocated, so this can still happen for a
    // size within the limits.
    if (image.isNull()) {
        const QString key = QStringLiteral("PictureTooLarge");
        ShowMessageBox(TranslateKeyInt2(key, size.width(), size.height()), MB_OK | MB_ICONERROR, key);
        return false;
    }
    // A new QImage holds undefined pixels; areas the chart does not paint would otherwise show
    // them.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The page is fitted to the picture in each direction on its own: a page 2000 wide in a
        // picture 1000 wide gives 0.5. A size with other proportions than the page therefore
        // stretches the chart.
        const double sx = size.width() / double(std::max(1, page.SizePx.width()));
        const double sy = size.height() / double(std::max(1, page.SizePx.height()));
        DrawRecordedPage(painter, page, QPointF(0, 0), sx, sy);
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return ReportSaveProblem(fileName);
    // Qt's image writer has no GIF output, so this format takes its own path, with the same rule
    // that only a successful commit replaces the file.
    if (QFileInfo(fileName).suffix().compare(u"gif", Qt::CaseInsensitive) == 0) {
        if (!WriteGifPicture(image, file) || !file.commit()) {
            file.cancelWriting();
            return ReportSaveProblem(fileName);
        }
        return true;
    }
    QImageWriter writer(&file, QFileInfo(fileName).suffix().toLower().toLatin1());
    if (writer.format() == "jpg" || writer.format() == "jpeg")
        writer.setQuality(95);
    else if (writer.format() == "tif" || writer.format() == "tiff")
        writer.setCompression(1);  // LZW
    if (!writer.write(image)) {
        // Makes sure that the partly written data is thrown away and the old file is kept.
        file.cancelWriting();
        return ReportSaveProblem(fileName);
    }
    if (!file.commit())
        return ReportSaveProblem(fileName);
    return true;
}

bool SaveChartMetafile(const TRecordedPage& page, const QString& fileName)
{
    const TMetafileKind kind = QFileInfo(fileName).suffix().compare(u"wmf", Qt::CaseInsensitive) == 0
                                   ? TMetafileKind::Wmf
                                   : TMetafileKind::Emf;
    // The device takes a whole number of dots per inch; a page without a positive resolution is
    // treated as 96 dpi. A suffix other than wmf gives an EMF file.
    TMetafileDevice metafile(fileName, kind, page.SizePx, int(std::lround(page.DpiX > 0 ? page.DpiX : 96)));
    QPainter painter;
    if (!painter.begin(&metafile))
        return ReportSaveProblem(fileName);
    DrawRecordedPage(painter, page, QPointF(0, 0), 1.0, 1.0);
    // The painter has to finish before Written is asked, because that answer decides whether the
    // file counts as saved.
    painter.end();
    return metafile.Written() || ReportSaveProblem(fileName);
}

bool IsChartPictureSuffix(const QString& suffix)
{
    static const QStringList pictures{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff"),
                                      QStringLiteral("gif")};
    return pictures.contains(suffix.toLower());
}

bool SaveChartFile(const TRecordedPage& page, const QString& fileName, QSize pictureSize, const QString& title)
{
    // The last suffix in lower case decides the format, so PDF and pdf are the same. The title is
    // used only for PDF and the picture size only for pixel pictures.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == u"pdf")
        return SaveChartPdf(page, fileName, title);
    if (ext == u"svg")
        return SaveChartSvg(page, fileName);
    if (IsChartPictureSuffix(ext))
        return SaveChartPicture(page, fileName, pictureSize);
    if (ext == u"emf" || ext == u"wmf")
        return SaveChartMetafile(page, fileName);
    // An unknown or missing suffix is refused with a message, and no file is created.
    const QString key = QStringLiteral("NoKnownFileFormat");
    ShowMessageBox(TranslateKey(key), MB_OK | MB_ICONERROR, key);
    return false;
}

}  // namespace wzk
