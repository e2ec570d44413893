/*
 * Turns a chosen chart variant into settings of the shared options object. Two constant tables
 * hold one row per variant, and the caption functions list their captions in table order, so a
 * caption's position is the index that the matching Apply function takes. Each Apply function
 * copies its row field by field through Set, which passes over empty fields and so leaves those
 * options at the value they had.
 */
#include "charts/ChartVariants.h"

#include "settings/Optionen.h"

#include <array>
#include <optional>

namespace wzk {

namespace {

using Flag = std::optional<bool>;
constexpr Flag on = true, off = false, keep = std::nullopt;

struct TAncestorPreset {
    const char* caption = nullptr;
    Flag notAllGenerations;
    std::optional<int> maxGenerations;
    Flag siblings, siblingPartners, siblingChildren, siblingGenerationsLimited;
    std::optional<int> siblingGenerations;
    Flag stepParents, stepSiblings, partner, partnerPartner, probandPartnerAncestors, moreAncestors,
        moreDescendants, allPersons;
};

// The rows are positional: after the caption the values follow the field order of TAncestorPreset,
// so a field inserted there shifts the meaning of the values behind it in each row. The length
// comes from kAncestorVariantCount; a row left out would still exist, with a null caption and
// empty fields.
const std::array<TAncestorPreset, kAncestorVariantCount>& AncestorPresets()
{
    static const std::array<TAncestorPreset, kAncestorVariantCount> presets{{
        {"klassisch", off, {}, off, off, off, off, {}, off, off, off, off, off, off, off, off},
        {"klassisch mit Vorfahren der Partner des Probanden", off, {}, off, off, off, off, 1, off, off, on, off, on,
         off, off, off},
        {"klassisch mit Geschwister des Probanden", off, {}, on, off, off, on, 1, off, off, off, off, off, off, off,
         off},
        {"Schultafel [3 Generationen]", on, 3, on, on, on, on, 2, off, off, off, off, off, off, off, off},
        {"Schultafel [4 Generationen]", on, 4, on, on, on, on, 2, off, off, off, off, off, off, off, off},
        {"mit allen Geschwistern", off, {}, on, off, off, off, {}, on, on, on, off, off, off, off, off},
        {"große Verwandtschaftstafel", off, {}, on, on, on, off, {}, on, on, on, on, off, off, off, off},
        {"größere Verwandtschaftstafel", off, {}, on, on, on, off, {}, on, on, on, on, on, on, on, off},
        {"komplette Verwandtschaftstafel", off, {}, on, on, on, off, {}, on, on, on, on, on, on, on, on},
    }};
    return presets;
}

struct TDescendantPreset {
    const char* caption = nullptr;
    // A plain int, unlike the optional flags, so a preset cannot leave ZuDruckendeNF alone:
    // applying one writes 0 for the first row and 2 for the others.
    int lines;  // ZuDruckendeNF
    Flag notAllGenerations, partner, partnerPartner, partnerOnLines, probandSiblings, moreAncestors,
        moreDescendants, allPersons;
};

const std::array<TDescendantPreset, kDescendantVariantCount>& DescendantPresets()
{
    // The first two rows switch partners off and hold keep for partnerOnLines, so STPartnerNFL
    // survives them unchanged; the other rows clear it.
    static const std::array<TDescendantPreset, kDescendantVariantCount> presets{{
        {"klassisch", 0, off, off, off, keep, off, off, off, off},
        {"einfache Nachfahren", 2, off, off, off, keep, off, off, off, off},
        {"Nachfahren mit Partner", 2, off, on, off, off, off, off, off, off},
        {"große Verwandtschaftstafel", 2, off, on, on, off, on, off, off, off},
        {"größere Verwandtschaftstafel", 2, off, on, on, off, on, on, on, off},
        {"komplette Verwandtschaftstafel", 2, off, on, on, off, on, on, on, on},
    }};
    return presets;
}

// Writes the option when the preset has a value; an empty one is no "off" but leaves the option
// untouched.
template <typename T> void Set(T& option, const std::optional<T>& value)
{
    if (value)
        option = *value;
}

}  // namespace

QStringList AncestorVariantCaptions()
{
    QStringList captions;
    // The captions are decoded as UTF-8 because several contain umlauts or ß.
    for (const TAncestorPreset& p : AncestorPresets())
        captions << QString::fromUtf8(p.caption);
    return captions;
}

QStringList DescendantVariantCaptions()
{
    QStringList captions;
    for (const TDescendantPreset& p : DescendantPresets())
        captions << QString::fromUtf8(p.caption);
    return captions;
}

void ApplyAncestorVariant(int index)
{
    TOptions& o = Options();
    if (index >= 0 && index < kAncestorVariantCount) {
        const TAncestorPreset& p = AncestorPresets()[size_t(index)];
        Set(o.ATNichtAlleGen, p.notAllGenerations);
        Set(o.ATMaxAnzGen, p.maxGenerations);
        Set(o.ATGeschwister, p.siblings);
        Set(o.ATGeschwisterPartner, p.siblingPartners);
        Set(o.ATGeschwisterKinder, p.siblingChildren);
        Set(o.ATGwNichtAlleGen, p.siblingGenerationsLimited);
        Set(o.ATGwMaxAnzGen, p.siblingGenerations);
        Set(o.ATStiefeltern, p.stepParents);
        Set(o.ATStiefgeschwister, p.stepSiblings);
        Set(o.ATPartner, p.partner);
        Set(o.ATPartnerPartner, p.partnerPartner);
        Set(o.ATProbandPartnerVorfahren, p.probandPartnerAncestors);
        Set(o.ATMehrVorfahren, p.moreAncestors);
        Set(o.ATMehrNachkommen, p.moreDescendants);
        Set(o.ATAllePersonen, p.allPersons);
    }
    // Runs for an index out of range too, so the effective limit follows the switch and the number
    // whoever set them. The first Schultafel row sets the switch and 2, which gives 2; the second
    // row stores 1 with the switch off, which gives -1.
    o.ATGwMaxGen = o.ATGwNichtAlleGen ? o.ATGwMaxAnzGen : -1;
}

void ApplyDescendantVariant(int index)
{
    TOptions& o = Options();
    // Leaves before the first write, since the assignment of ZuDruckendeNF below has no empty
    // value to protect it.
    if (index < 0 || index >= kDescendantVariantCount)
        return;
    const TDescendantPreset& p = DescendantPresets()[size_t(index)];
    o.ZuDruckendeNF = p.lines;
    Set(o.STNichtAlleGen, p.notAllGenerations);
    Set(o.STPartner, p.partner);
    Set(o.STPartnerPartner, p.partnerPartner);
    Set(o.STPartnerNFL, p.partnerOnLines);
    Set(o.STProbandenGeschwister, p.probandSiblings);
    Set(o.STMehrVorfahren, p.moreAncestors);
    Set(o.STMehrNachkommen, p.moreDescendants);
    Set(o.STAllePersonen, p.allPersons);
}

}  // namespace wzk
