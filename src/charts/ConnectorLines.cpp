/*
 * Draws the lines that join the frames of a chart: the stub and bar over siblings, the bracket
 * between partners with its marriage text, the line from children to their parents, and the lines
 * of charts laid out page by page. Heights come from TFrameGeometry, which measures them as
 * fractions of the row gap and mirrors them when the parents stand below. Strokes go through
 * TConnectorPen, where each line starts at the end of the last one, so the order of moves and
 * draws matters. Spans of children and siblings are taken from the cache in TFrameGeometry when
 * there is one and computed on the spot otherwise.
 */
#include "charts/ConnectorLines.h"

#include "charts/ChartFrame.h"
#include "charts/ChartGrid.h"
#include "core/MyData.h"
#include "core/NodeSearch.h"
#include "core/Person.h"
#include "charts/FrameTexts.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace wzk {

namespace {

// What pf2->ChildIndexWith(c, pf1) >= 0 tells of a child in pf2's own list,
// without walking the list for every child (a family of thousands).
bool CountsAsChildOf(const TRahmenData* c, const TRahmenData* partner)
{
    // A child without recorded parents counts for either partner. With a null partner, a child
    // with at most one parent counts.
    return c && (c->Parents.empty() || (partner ? c->HasParent(partner) : c->Parents.size() <= 1));
}


// Some frame strictly between the two indexes of the row has partner or
// child frames.
bool RelativesBetween(const TZqArray* grid, int row, int a, int b)
{
    if (!grid)
        return false;
    // Both ends are excluded, so for direct neighbours the loop does not run and the answer is
    // false.
    for (int i = std::min(a, b) + 1; i < std::max(a, b); ++i)
        if (const TRahmenData* f = grid->GetFrame(row, i); f && (!f->Partners.empty() || !f->Children.empty()))
            return true;
    return false;
}

// Narrower than RelativesBetween: frames in between count for their partners but not for their
// children. Both frames are looked up in the row of a, so a partner standing in another row gives
// false.
bool PartneredBetween(const TZqArray* grid, const TRahmenData* a, const TRahmenData* b)
{
    if (!grid)
        return false;
    const int ia = grid->IndexOf(a->Row, a), ib = grid->IndexOf(a->Row, b);
    if (ia < 0 || ib < 0)
        return false;
    for (int i = std::min(ia, ib) + 1; i < std::max(ia, ib); ++i)
        if (const TRahmenData* f = grid->GetFrame(a->Row, i); f && !f->Partners.empty())
            return true;
    return false;
}

// The couple's family with the partner, or null.
TMyData* FamilyWith(TPerson* person, const TPerson* partner)
{
    if (!person || !partner)
        return nullptr;
    // The first family with this spouse wins when the same couple is recorded more than once.
    for (int i = 0; i < person->FamilyCount(); ++i)
        if (person->GetSpouse(i) == partner)
            return person->FindFamily(i);
    return nullptr;
}

// Two records say that a couple has no children: a child entry _NONE, or the GEDCOM tag NCHI with
// the value 0. A family that merely lists no children is not marked, and neither is a null one.
bool MarkedChildless(const TMyData* family)
{
    return family && (family->HasChild(u"_NONE") ||
                      ContainsExactTagValue(family, QStringLiteral("NCHI"), QStringLiteral("0")));
}

// The marriage texts of the person with the partner: t1 the sign with date
// (or the unmarried sign), t2 the place on a line of its own when both
// marriage items are chosen.
void MarriageTexts(TPerson* person, TPerson* partner, const TChartOptions& options, bool marriageTest,
                   QString& t1, QString& t2)
{
    t1.clear();
    t2.clear();
    const int n = person->IndexOfSpouse(partner);
    // Both texts are cleared before this test, so a partner who is no spouse yields empty texts
    // rather than those of the previous couple.
    if (n < 0)
        return;
    if (person->IsMarriedTo(partner)) {
        t1 = GetMarriageText(person->GetMarriageDate(n), person->GetMarriagePlace(n), options);
        // The divorce note is added even when the marriage text is empty, and then stands alone in
        // its brackets.
        if (person->IsDivorcedFrom(partner)) {
            if (!t1.isEmpty())
                t1 += u' ';
            t1 += u'(' + Options().geschieden + u')';
        }
    } else {
        t1 = Options().unverheiratet;
    }
    if (options.HasDataItem(diMarriageDate) && options.HasDataItem(diMarriagePlace)) {
        t2 = TidyPlace(person->GetMarriagePlace(n), options).trimmed();
        // Dots stand in for an unknown place. With marriageTest set they appear just for families
        // that count as a marriage; without it, for unmarried couples as well.
        if (t2.isEmpty() && options.UnbekanntesDatum && (!marriageTest || person->IsFamilyMarriage(n)))
            t2 = QStringLiteral("...");
    }
}

// The marriage text in the band between y1 and y2 over x .. x + width: one
// line, or date and place on two.
void DrawMarriageBand(const TBracketTexts& texts, int x, int width, int ya, int yb, const QString& t1,
                      const QString& t2)
{
    // An empty t1 suppresses t2 too, so a place is not drawn without a first line.
    if (!texts.painter || !texts.options || t1.isEmpty())
        return;
    // The two heights may come in either order, because the band lies above or below the frames
    // depending on where the parents stand.
    const int top = std::min(ya, yb);
    const int depth = std::abs(ya - yb);
    const bool halo = Options().Contrast;
    // Each line gets half the depth in whole pixels: a depth of 31 gives two lines of 15, the
    // second starting 15 below the top.
    if (!t2.isEmpty()) {
        DrawFrameText(*texts.painter, *texts.options, texts.frameFontSize, {x, top, width, depth / 2, 0, -1}, t1, halo);
        DrawFrameText(*texts.painter, *texts.options, texts.frameFontSize, {x, top + depth / 2, width, depth / 2, 0, -1},
                      t2, halo);
    } else {
        DrawFrameText(*texts.painter, *texts.options, texts.frameFontSize, {x, top, width, depth, 0, -1}, t1, halo);
    }
}

// The callback is optional; without one, no person counts as having a default photo.
bool HasDefault(const TBracketTexts& texts, const TPerson* person)
{
    return texts.hasDefaultPhoto && texts.hasDefaultPhoto(person);
}
}  // namespace

// Draws from the current position and moves there, also when there is no painter, so that the
// segments can be collected alone. With a halo, the stroke painted here is the contrast colour at
// double width, and the segment goes to rememberedLines; the line in its own colour is not painted
// here. The lists drawn and drawnWidths grow together, and the width kept is the plain one, not
// the doubled one.
void TConnectorPen::DrawConnectorLineTo(int x, int y)
{
    const QPoint start = m_pos;
    const bool halo = rememberedLines && Options().Contrast && HaloWanted(colour);
    const QColor c = halo ? ContrastTextColor(colour) : colour;
    const int w = halo ? 2 * width : width;
    if (m_painter) {
        m_painter->setPen(QPen(c, w));
        m_painter->drawLine(start, QPoint(x, y));
    }
    const TPoints segment{start.x(), start.y(), x, y};
    drawn << segment;
    drawnWidths << width;
    if (halo)
        rememberedLines->append(segment);
    m_pos = QPoint(x, y);
}

// Sizes the bands so that a line of text fits between the rows: a line height of 20 in a row gap
// of 200 gives 1.1 * 20 / 200 = 0.11, plus LineGapFactor. The second factor doubles when date and
// place take a line each. A gap of zero or less skips the division and leaves LineGapFactor alone.
TLayoutFactors BandLayoutFactors(int lineHeight, double rowGapPx, bool marriageDateAndPlace)
{
    const double f = (rowGapPx > 0 ? 1.1 * lineHeight / rowGapPx : 0) + LineGapFactor;
    return {f, marriageDateAndPlace ? 2 * f : f};
}

// Height at the fraction k of the gap on the parents' side; k = 1 covers the whole s * W * p. With
// y0 = 1000, s = 1, W = 200, p = 0.5 and k = 0.1 the result is 990 when the parents stand above;
// below, with H = 100 and v = 0, it is 1110.
int TFrameGeometry::TowardParents(double k) const
{
    return parentsBelow ? RoundHalfUp(y0 + s * (H + W * p * k) - v) : RoundHalfUp(y0 - s * W * p * k);
}

// The mirror image of TowardParents: the same two expressions with the branches exchanged. A
// change to one must be made in the other, or brackets and parent lines no longer match.
int TFrameGeometry::TowardPartners(double k) const
{
    return parentsBelow ? RoundHalfUp(y0 - s * W * p * k) : RoundHalfUp(y0 + s * (H + W * p * k) - v);
}

int TFrameGeometry::PhotoAreaBottom() const { return RoundHalfUp(y0 + s * (P - 0.05 * W)); }

// A placeholder fills the area just when default pictures are switched on and photos are shown;
// otherwise a missing picture is enough to call it empty, provided that the row has photo areas
// outside the frames.
bool TFrameGeometry::OtherPhotoAreaEmpty(bool hasPicture, bool hasPlaceholder) const
{
    return photoRow && photosOutside && !hasPicture && !(Options().UseDefaultPic && photoShown && hasPlaceholder);
}

int TFrameGeometry::Centre(const TRahmenData* f) const { return RoundHalfUp(f->X + s * W / 2); }

// Shifts the point off the centre toward the partner by half of PartnerOffsetFactor, so lines to
// partners on both sides leave the frame apart. With X = 100, s * W = 200 and a factor of 0.2 the
// centre is 200, the right point 220 and the left one 180.
int TFrameGeometry::Attachment(const TRahmenData* f, bool partnerToTheRight) const
{
    return partnerToTheRight ? RoundHalfUp(f->X + s * W * (1 + PartnerOffsetFactor) / 2)
                             : RoundHalfUp(f->X + s * W * (1 - PartnerOffsetFactor) / 2);
}

// Finds the outermost siblings, scanning each group once and keeping the result. The X positions
// must therefore be final before the first call, as later moves of the frames are not noticed. A
// group still pending is not cached but asked through the frame.
std::pair<TRahmenData*, TRahmenData*> TLineSpans::SiblingEnds(TRahmenData* frame)
{
    const TSiblingGroup* group = frame->Siblings.Group();
    if (!group || group->Pending)
        return {frame->LeftmostSibling(), frame->RightmostSibling()};
    auto [it, added] = m_ends.try_emplace(group);
    TEnds& e = it->second;
    if (added)
        for (TRahmenData* f : group->Frames) {
            if (!f)
                continue;
            // Strict comparisons keep the earlier frame of the group when two share the same X.
            if (!e.first || f->X < e.minX) {
                e.minX = f->X;
                e.first = f;
            }
            if (!e.last || f->X > e.maxX) {
                e.maxX = f->X;
                e.last = f;
            }
        }
    // the frame itself wins a tie, then the group's order
    return {frame->X == e.minX ? frame : e.first, frame->X == e.maxX ? frame : e.last};
}

// Draws the vertical piece from the frame to the level of the sibling line, where
// DrawParentConnector later takes up. A frame with neither siblings nor parents gets none.
void DrawSiblingStub(TConnectorPen& pen, const TFrameGeometry& g, TRahmenData* frame)
{
    if (frame->Siblings.empty() && frame->Parents.empty())
        return;
    const int x = RoundHalfUp(g.x0 + g.s * g.W / 2);
    pen.MoveTo(x, !g.parentsBelow && g.PhotoAreaEmpty() ? g.PhotoAreaBottom() : g.TowardParents(LineGapFactor));
    pen.DrawConnectorLineTo(x, g.TowardParents(g.factors.siblingLine));
    const auto [left, right] =
        g.spans ? g.spans->SiblingEnds(frame) : std::pair(frame->LeftmostSibling(), frame->RightmostSibling());
    // The leftmost sibling alone draws the bar, across to the centre of the rightmost, so it is
    // painted once per group and not once per frame.
    if (left == frame && right && right != frame)
        pen.DrawConnectorLineTo(g.Centre(right), g.TowardParents(g.factors.siblingLine));
}

void DrawPartnerBrackets(TConnectorPen& pen, const TFrameGeometry& g, TRahmenData* frame, const TBracketTexts& texts)
{
    if (!g.grid || !frame->Person)
        return;
    const double sw = g.s * g.W;
    const int row = frame->Row;
    const int own = g.grid->IndexOf(row, frame);
    for (size_t i = 0; i < frame->Partners.size(); ++i) {
        TRahmenData* q = frame->Partners[i];
        // Passes over partners that are marked, have no person or whose person has no positive
        // WorkNumber.
        if (!q || q->Mark != 0 || !q->Person || q->Person->WorkNumber <= 0)
            continue;
        const int other = g.grid->IndexOf(row, q);
        const int lo = std::min(own, other), hi = std::max(own, other);
        const bool sameRow = own >= 0 && other >= 0;
        // Frames in between that have relatives of their own carry lines in the gap, so an
        // ordinary bracket would run into them.
        if (sameRow && hi - lo != 1 && RelativesBetween(g.grid, row, lo, hi)) {
            // a bypass inside the frames, hidden behind the frames between
            const int k = std::min(std::max(int(i), hi - lo) - 2, 7);
            // Spreads bypasses over eight heights, alternating around the middle: k = 0 gives 0.5,
            // 1 gives 0.4375, 2 gives 0.5625, and the cap of 7 gives 0.25. Columns 2 and 5 with i
            // = 0 give k = max(0, 3) - 2 = 1.
            const double f = k % 2 == 0 ? 0.5 + (k / 2) / 16.0 : 0.5 - ((k + 1) / 2) / 16.0;
            const int y = RoundHalfUp((g.s * g.H - g.O) * f + g.y0 + g.O - g.v);
            // Draws just the gaps, from the right edge of each frame to the left edge of the next,
            // so no line crosses a frame's content.
            for (int c = lo; c < hi; ++c) {
                const TRahmenData* left = g.grid->GetFrame(row, c);
                const TRahmenData* right = g.grid->GetFrame(row, c + 1);
                pen.MoveTo(RoundHalfUp(left->X + sw), y);
                pen.DrawConnectorLineTo(RoundHalfUp(right->X), y);
            }
            continue;
        }
        const bool partnerRight = q->X > frame->X;
        QString t1, t2;
        if (texts.options)
            MarriageTexts(frame->Person, q->Person, *texts.options, true, t1, t2);
        if (!t1.isEmpty() && q->Row == frame->Row) {
            const int xa = RoundHalfUp(frame->X + sw * (1 - PartnerOffsetFactor) / 2);
            const int xb = RoundHalfUp(q->X + sw * (1 + PartnerOffsetFactor) / 2);
            const int ya = g.TowardPartners(LineGapFactor);
            // The factor 0.9 ends the text band just short of the bracket's level, so the text
            // does not touch the line.
            const int yb = g.TowardPartners(0.9 * g.factors.marriageText);
            // Insets the text equally on both sides: with sw = 200, a marriageText factor of 0.3
            // and p = 0.5 the inset is 3, hence 6 off the width.
            const int x = CutToInt(std::min(xa, xb) + sw * g.factors.marriageText * g.p * 0.1);
            const int width = CutToInt(std::abs(xa - xb) - sw * g.factors.marriageText * g.p * 0.2);
            DrawMarriageBand(texts, x, width, ya, yb, t1, t2);
        }
        const int xOwn = g.Attachment(frame, partnerRight);
        const int xOther = g.Attachment(q, !partnerRight);
        const int yLevel = g.TowardPartners(g.factors.marriageText);
        pen.MoveTo(xOwn, g.parentsBelow && g.PhotoAreaEmpty() ? g.PhotoAreaBottom() : g.TowardPartners(LineGapFactor));
        pen.DrawConnectorLineTo(xOwn, yLevel);
        // The level stroke of a couple marked childless is five times as thick. The width is
        // restored before the last stroke, or later lines would inherit it.
        const int width = pen.width;
        if (Options().NoChildrenMarker && MarkedChildless(FamilyWith(frame->Person, q->Person)))
            pen.width = 5 * width;
        pen.DrawConnectorLineTo(xOther, yLevel);
        pen.width = width;
        // With the partner line on the photo side, it is led on through the partner's empty photo
        // area instead of ending at the frame's edge.
        const bool lowered = g.parentsBelow &&
                             g.OtherPhotoAreaEmpty(q->Person->HasMainPictureFile(), HasDefault(texts, q->Person));
        pen.DrawConnectorLineTo(xOther, lowered ? g.PhotoAreaBottom() : g.TowardPartners(LineGapFactor));
    }
}

// Joins the children's bar to the parents in two steps, the first parent with the couple's line,
// then the second parent. Each step is skipped when that parent is the frame's own person or
// stands in row 0. With compact set, the line leaves from the middle of the children even if the
// parents stand to one side.
void DrawParentConnector(TConnectorPen& pen, const TFrameGeometry& g, TRahmenData* frame, bool compact,
                         const std::function<bool(const TPerson*)>& hasDefaultPhoto)
{
    if (frame->Parents.empty())
        return;
    TRahmenData* pf1 = frame->Parents[0];
    TRahmenData* pf2 = frame->Parents.size() > 1 ? frame->Parents[1] : nullptr;
    TPerson* P1 = pf1 ? pf1->Person : nullptr;
    TPerson* P2 = pf2 ? pf2->Person : nullptr;
    const double sw = g.s * g.W;
    // Takes X positions, which are left edges; adding sw makes the result the middle of the
    // visible span. With sw = 200, lo = 100 and hi = 500 it is 400.
    auto mid = [&](int lo, int hi) { return RoundHalfUp((sw + lo + hi) / 2); };
    const double tolerance = g.W * g.s * Options().ChartLinesUserDefinedValue;
    const int yS = g.TowardParents(g.factors.siblingLine);
    // The level of the parents' bracket seen from the children's side: a marriageText factor of
    // 0.3 there is the fraction 0.7 of the gap here.
    const int yB = g.TowardParents(1 - g.factors.marriageText);
    // Moves onto the children's bar toward the owner of the couple's line:
    // the middle of the span, or its end on the owner's side.
    auto moveToward = [&](const TRahmenData* owner, int lo, int hi) {
        if (compact || std::abs(owner->X - ((sw + lo + hi) / 2 + 0.5)) <= tolerance)
            pen.MoveTo(mid(lo, hi), yS);
        else if (owner->X < lo)
            pen.MoveTo(RoundHalfUp(lo + sw * (1 + PartnerOffsetFactor) / 2), yS);
        else
            pen.MoveTo(RoundHalfUp(hi + sw * (1 - PartnerOffsetFactor) / 2), yS);
    };

    if (P1 && P1 != frame->Person && pf1->Row != 0 && g.grid) {
        pen.MoveTo(RoundHalfUp(g.x0 + sw / 2), yS);
        if (pf2) {
            auto couple = [&] {
                // A couple without common children gets an unset span, without walking the list.
                if (pf1->CountChildrenWith(pf2) == 0)
                    return TLineSpans::TSpan();
                return TLineSpans::ComputeSpan(pf1, [&](const TRahmenData* c, int& x) {
                    x = c ? c->X : 0;
                    return c && c->HasParent(pf2);  // links go both ways
                });
            };
            // The number tells the kinds of cached span apart: 0 children of both parents, 1 those
            // of a lone parent, 2 those of the second parent, 3 a mere yes or no. A new kind needs
            // a number of its own.
            const TLineSpans::TSpan span = g.spans ? g.spans->Cached(pf1, pf2, 0, couple) : couple();
            const int lo = span.lo, hi = span.hi;
            const bool spanSet = span.set;
            // The ends of the parents' bracket less half a frame, to be comparable with lo and hi.
            // Parents at 100 and 500 with sw = 200 and an offset factor of 0.2 give 120 and 480;
            // adding 100 yields the attachment points 220 and 580.
            const int a = RoundHalfUp(std::min(pf1->X, pf2->X) + sw * PartnerOffsetFactor / 2);
            const int b = RoundHalfUp(std::max(pf1->X, pf2->X) - sw * PartnerOffsetFactor / 2);
            const bool overlap = (a < lo && lo < b) || (a < hi && hi < b) || (lo < a && a < hi) || (lo < b && b < hi);
            // With one child position the pen stays at this frame's own centre, set above.
            if (lo != hi) {
                TRahmenData* owner = TRahmenData::GetDescentLineOwner(pf1, pf2);
                if (owner && (owner->X < lo || owner->X > hi))
                    moveToward(owner, lo, hi);
                else if (owner)
                    pen.MoveTo(g.Centre(owner), yS);
                else if (overlap)
                    pen.MoveTo(mid(std::max(lo, a), std::min(hi, b)), yS);
                else if (compact || b >= lo)
                    pen.MoveTo(compact || hi >= a ? mid(lo, hi) : RoundHalfUp(hi + sw * (1 - PartnerOffsetFactor) / 2), yS);
                else
                    pen.MoveTo(RoundHalfUp(lo + sw * (1 + PartnerOffsetFactor) / 2), yS);
            }
            const int i1 = g.grid->IndexOf(pf1->Row, pf1), i2 = g.grid->IndexOf(pf1->Row, pf2);
            const bool neighbours = i1 >= 0 && i2 >= 0 && std::abs(i1 - i2) == 1;
            if (!neighbours && RelativesBetween(g.grid, pf1->Row, i1, i2)) {
                // left to the line of the parent whose partners are elsewhere
                TRahmenData* owner = TRahmenData::GetDescentLineOwner(pf2, pf1);
                // Without a clear owner the parent with fewer partners is taken, and the first
                // parent when they have equally many.
                if (!owner)
                    owner = pf2->Partners.size() < pf1->Partners.size() ? pf2 : pf1;
                pen.MoveTo(g.Centre(owner), pen.Position().y());
            } else if (spanSet && overlap) {
                // Meets the bracket in the middle of the common stretch: children from 300 to 700
                // and a bracket from 120 to 480 share 300 to 480, which with sw = 200 gives x =
                // 490.
                pen.DrawConnectorLineTo(mid(std::max(lo, a), std::min(hi, b)), yB);
            } else {
                const int pa = std::min(pf1->X, pf2->X), pb = std::max(pf1->X, pf2->X);
                // False for first means that the children stand wholly left of the couple, false
                // for second that they stand wholly right. The line then ends near the closer
                // parent, slightly inside the bracket's end; otherwise it ends midway between the
                // parents.
                const bool first = compact || hi >= pa, second = compact || pb >= lo;
                int endX = RoundHalfUp((sw + pf1->X + pf2->X) / 2);
                if (first && !second)
                    endX = RoundHalfUp(pb + sw * (1 - 2 * PartnerOffsetFactor) / 2);
                else if (!first)
                    endX = RoundHalfUp(pa + sw * (1 + 2 * PartnerOffsetFactor) / 2);
                pen.DrawConnectorLineTo(endX, yB);
            }
        } else {
            // a second child without partner is enough to know (counting them
            // all for each frame of a wide family adds up to its square)
            auto single = [&] {
                return TLineSpans::ComputeSpan(pf1, [](const TRahmenData* c, int& x) {
                    x = c->X;
                    return c->Parents.size() < 2;
                });
            };
            // Borrows the set flag of a span to cache a yes or no; lo and hi mean nothing here.
            auto secondAlone = [&] {
                TLineSpans::TSpan found;
                found.set = P1->GetOwnChildWith(1, nullptr) != nullptr;
                return found;
            };
            TLineSpans::TSpan span;
            if (frame->Person->ParentCount() == 2
                || (g.spans ? g.spans->Cached(P1, nullptr, 3, secondAlone) : secondAlone()).set)
                span = g.spans ? g.spans->Cached(pf1, nullptr, 1, single) : single();
            const int lo = span.lo, hi = span.hi;
            // Inside the span the line starts straight at the parent's centre, so it runs up or
            // down without a bend.
            if (lo != hi) {
                if (pf1->X < lo || pf1->X > hi)
                    moveToward(pf1, lo, hi);
                else
                    pen.MoveTo(g.Centre(pf1), yS);
            }
            pen.DrawConnectorLineTo(g.Centre(pf1), yB);
            int end = g.TowardParents(1 - LineGapFactor);
            // Lengthens the last stroke across the parent's photo area when that would be blank,
            // so the line does not stop short of the content.
            if (g.parentsBelow &&
                g.OtherPhotoAreaEmpty(P1->HasImageFile(), hasDefaultPhoto && hasDefaultPhoto(P1)))
                end += CutToInt(g.s * g.P);
            pen.DrawConnectorLineTo(g.Centre(pf1), end);
        }
    }

    if (P2 && P2 != frame->Person && pf2->Row != 0) {
        pen.MoveTo(RoundHalfUp(g.x0 + sw / 2), yS);
        TRahmenData* owner = TRahmenData::GetDescentLineOwner(pf2, pf1);
        // Nobody owns the line yet partnered frames stand between the parents: the parent with a
        // single partner takes it, else the one nearer to the middle of the siblings. A tie goes
        // to the first parent.
        if (!owner && PartneredBetween(g.grid, pf1, pf2)) {
            if (pf1->Partners.size() == 1 && pf2->Partners.size() > 1)
                owner = pf1;
            else if (pf2->Partners.size() == 1 && pf1->Partners.size() > 1)
                owner = pf2;
            else {
                const double middle = (frame->SiblingsLeftX(0) + frame->SiblingsRightX(0)) / 2.0;
                owner = std::abs(pf2->X - middle) < std::abs(pf1->X - middle) ? pf2 : pf1;
            }
        }
        auto other = [&] {
            return TLineSpans::ComputeSpan(pf2, [&](const TRahmenData* c, int& x) {
                x = c ? std::max(c->X, 0) : 0;
                return CountsAsChildOf(c, pf1);
            });
        };
        const TLineSpans::TSpan span = g.spans ? g.spans->Cached(pf2, pf1, 2, other) : other();
        const int lo = span.lo, hi = span.hi;
        if (owner) {
            // With several children the line first follows the bar, to the second parent's centre
            // if the owner stands within the span, else to the span's middle, and then heads for
            // the parent.
            if (pf2->Children.size() > 1) {
                if (lo < owner->X && owner->X < hi)
                    pen.DrawConnectorLineTo(g.Centre(pf2), yS);
                else
                    pen.DrawConnectorLineTo(mid(lo, hi), yS);
            }
            pen.DrawConnectorLineTo(g.Centre(pf2), yB);
            pen.DrawConnectorLineTo(g.Centre(pf2), g.TowardParents(1 - LineGapFactor));
        } else {
            // Draws nothing: the couple's line above serves both parents, and the pen is merely
            // placed at the middle of the couple or, outside the span, of the children.
            const int middle = RoundHalfUp((sw + pf1->X + pf2->X) / 2);
            pen.MoveTo(lo < middle && middle < hi ? middle : mid(lo, hi), yS);
        }
    }
}

void DrawPageLines(TConnectorPen& pen, const TFrameGeometry& g, TRahmenData* frame, qint64 n,
                   const TPageLineGeometry& page, const TBracketTexts& texts)
{
    if (n <= 0 || !frame->Person)
        return;
    TPerson* partner = nullptr;
    if (!frame->Partners.empty() && frame->Partners[0] && frame->Person->IndexOfSpouse(frame->Partners[0]->Person) >= 0)
        partner = frame->Partners[0]->Person;
    // Empties the frame's partner list, so code that needs the partners, DrawPartnerBrackets
    // included, must run before this.
    frame->Partners.clear();
    const double sw = g.s * g.W;
    const int yNear = RoundHalfUp(page.Y - sw * 0.05 * g.p);
    const int yBracket = RoundHalfUp(page.Y - sw * g.factors.marriageText * g.p);
    if (n % 2 == 0 && partner) {
        QString t1, t2;
        if (texts.options)
            MarriageTexts(frame->Person, partner, *texts.options, false, t1, t2);
        const int xc = CutToInt(page.X + sw / 2);
        pen.MoveTo(xc, !g.photoShown && g.PhotoAreaEmpty() ? g.PhotoAreaBottom() : yNear);
        pen.DrawConnectorLineTo(xc, yBracket);
        // Takes the partner to stand directly to the right, one frame and one page.gx further on:
        // with X = 100, s = 1, W = 200 and gx = 40 the bracket runs from 200 to 440.
        const int xm = CutToInt(xc + g.s * (g.W + page.gx));
        pen.DrawConnectorLineTo(xm, yBracket);
        const bool lowered = g.OtherPhotoAreaEmpty(partner->HasMainPictureFile(), HasDefault(texts, partner));
        pen.DrawConnectorLineTo(xm, lowered ? g.PhotoAreaBottom() : yNear);
        DrawMarriageBand(texts, xc, CutToInt(g.s * (g.W + page.gx)), yNear, RoundHalfUp(page.Y - sw * g.factors.marriageText * g.p * 0.9),
                         t1, t2);
    }
    if (n > 1) {
        // The frame with the even number draws the line to the child for the couple, so the odd
        // one stops here and the line is not painted twice.
        if (partner && n % 2 == 1)
            return;
        if (partner) {
            // Starts in the middle of the bracket; with the numbers above 200 + 100 + 20 = 320,
            // halfway between 200 and 440.
            pen.MoveTo(RoundHalfUp(sw + page.X + g.s * page.gx / 2), yBracket);
        } else {
            pen.MoveTo(RoundHalfUp(page.X + sw / 2), yNear);
            pen.DrawConnectorLineTo(RoundHalfUp(page.X + sw / 2), yBracket);
        }
        // One straight stroke to the child, slanting when the child's centre is not at the
        // starting x.
        pen.DrawConnectorLineTo(RoundHalfUp(page.childX + sw / 2),
                                RoundHalfUp(page.childY + g.s * (g.W * g.p * 0.05 + page.maleHeight) - g.v));
    }
}

}  // namespace wzk
