#include "charts/ConnectorLines.h"

#include "charts/ChartFrame.h"
#include "charts/FrameTexts.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace wzk {

namespace {
int Round(double v) { return int(std::lround(v)); }
}  // namespace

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
    if (halo)
        rememberedLines->append(segment);
    m_pos = QPoint(x, y);
}

int TFrameGeometry::TowardParents(double k) const
{
    return parentsBelow ? Round(y0 + s * (H + W * p * k) - v) : Round(y0 - s * W * p * k);
}

int TFrameGeometry::TowardPartners(double k) const
{
    return parentsBelow ? Round(y0 - s * W * p * k) : Round(y0 + s * (H + W * p * k) - v);
}

int TFrameGeometry::Centre(const TRahmenData* f) const { return Round(f->X + s * W / 2); }

int TFrameGeometry::Attachment(const TRahmenData* f, bool partnerToTheRight) const
{
    return partnerToTheRight ? Round(f->X + s * W * (1 + PartnerOffsetFactor) / 2)
                             : Round(f->X + s * W * (1 - PartnerOffsetFactor) / 2);
}

void DrawSiblingStub(TConnectorPen& pen, const TFrameGeometry& g, TRahmenData* frame)
{
    if (frame->Siblings.empty() && frame->Parents.empty())
        return;
    const int x = Round(g.x0 + g.s * g.W / 2);
    pen.MoveTo(x, g.TowardParents(LineGapFactor));
    pen.DrawConnectorLineTo(x, g.TowardParents(SiblingLineFactor));
    TRahmenData* right = frame->RightmostSibling();
    if (frame->LeftmostSibling() == frame && right && right != frame)
        pen.DrawConnectorLineTo(g.Centre(right), g.TowardParents(SiblingLineFactor));
}

void DrawParentConnector(TConnectorPen& pen, const TFrameGeometry& g, TRahmenData* frame, bool compact)
{
    if (frame->Parents.size() < 2)
        return;
    TRahmenData* pf1 = frame->Parents[0];
    TRahmenData* pf2 = frame->Parents[1];
    if (!pf1->Person || pf1->Person == frame->Person || pf1->Row == 0)
        return;
    const double sw = g.s * g.W;
    auto mid = [&](int lo, int hi) { return Round((sw + lo + hi) / 2); };
    const int yS = g.TowardParents(SiblingLineFactor);
    pen.MoveTo(Round(g.x0 + sw / 2), yS);
    // the span of the couple's children
    int lo = 1, hi = 1;
    bool spanSet = false;
    for (TRahmenData* c : pf1->Children)
        if (std::find(pf2->Children.begin(), pf2->Children.end(), c) != pf2->Children.end()) {
            lo = spanSet ? std::min(lo, c->X) : c->X;
            hi = spanSet ? std::max(hi, c->X) : c->X;
            spanSet = true;
        }
    const int a = Round(std::min(pf1->X, pf2->X) + sw * PartnerOffsetFactor / 2);
    const int b = Round(std::max(pf1->X, pf2->X) - sw * PartnerOffsetFactor / 2);
    const bool overlap = (a < lo && lo < b) || (a < hi && hi < b) || (lo < a && a < hi) || (lo < b && b < hi);
    if (lo != hi) {
        TRahmenData* owner = TRahmenData::GetDescentLineOwner(pf1, pf2);
        if (owner && (owner->X < lo || owner->X > hi))
            pen.MoveTo(compact ? mid(lo, hi)
                       : owner->X < lo ? Round(lo + sw * (1 + PartnerOffsetFactor) / 2)
                                       : Round(hi + sw * (1 - PartnerOffsetFactor) / 2),
                       yS);
        else if (owner)
            pen.MoveTo(g.Centre(owner), yS);
        else if (overlap)
            pen.MoveTo(mid(std::max(lo, a), std::min(hi, b)), yS);
        else
            pen.MoveTo(mid(lo, hi), yS);
    }
    const int yB = g.TowardParents(1 - g.marriageTextFactor);
    if (spanSet && overlap) {
        pen.DrawConnectorLineTo(mid(std::max(lo, a), std::min(hi, b)), yB);
        return;
    }
    pen.DrawConnectorLineTo(Round((sw + pf1->X + pf2->X) / 2), yB);
}

}  // namespace wzk
