#pragma once
// Persons in a fresh store and chart grids built by hand, for the tests of
// the chart frames, the grid, the layout and the expansion.

#include "../core/PersonFixture.h"
#include "charts/ChartGrid.h"
#include "charts/ChartLayout.h"
#include "core/PersonList.h"
#include "settings/Optionen.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace wzk::test {

class ChartTest : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        ResetOptionsToDefaults();
        ChartFrameCount = 0;
    }

    // Makes the child's parents in the data (either may be null): the
    // child joins the couple's family, made when missing.
    static void SetParents(TPerson* child, TPerson* father, TPerson* mother)
    {
        AllData->SetParents(father, mother, child);
    }

    // A new frame of the person appended to the row, its Row set.
    static TRahmenData* Put(TZqArray& grid, int row, TPerson* person)
    {
        auto frame = std::make_unique<TRahmenData>(person);
        TRahmenData* f = frame.get();
        grid.Add(row, std::move(frame));
        f->Row = row;
        return f;
    }

    // Both directions of a parent link.
    static void LinkParent(TRahmenData* child, TRahmenData* parent)
    {
        child->AddParent(parent);
        parent->AddChild(child);
    }
    static void LinkPartners(TRahmenData* a, TRahmenData* b)
    {
        a->AddPartner(b);
        b->AddPartner(a);
    }
    static void LinkSiblings(TRahmenData* a, TRahmenData* b)
    {
        a->AddSibling(b);
        b->AddSibling(a);
    }

    // The given names of the row's persons, left to right.
    static QStringList RowNames(const TZqArray& grid, int row)
    {
        QStringList names;
        for (int i = 0; i < grid.RowSize(row); ++i)
            names << grid.GetPerson(row, i)->GetGivenNames();
        return names;
    }
    static std::vector<int> RowX(const TZqArray& grid, int row)
    {
        std::vector<int> xs;
        for (int i = 0; i < grid.RowSize(row); ++i)
            xs.push_back(grid.GetFrame(row, i)->X);
        return xs;
    }

    // A layout of frames 100 units wide at scale 1 (spacing unit 110).
    static TLayoutRequest Request(TPerson* proband = nullptr, bool atTop = true)
    {
        TLayoutRequest r;
        r.FrameWidth = 100;
        r.Scale = 1.0;
        r.Proband = proband;
        r.ProbandAtTop = atTop;
        return r;
    }
    // A device of 600 dpi without printer, so margins are exact.
    static TChartSizes Sizes()
    {
        TChartSizes s;
        s.Device.DpiX = s.Device.DpiY = 600;
        return s;
    }
};

}  // namespace wzk::test
