#pragma once
// The grids of the line charts: the common-ancestor chart, the relationship
// line, the male and female lines and the line to the oldest ancestor.  Each
// builds its rows from one kinship line of the core (KinshipWalks.h), so a
// repeated ancestor or a loop in the data gives a finite, unbroken chart.
// The generators (ChartGenerators.h) lay the grids out and paint them.

#include <QList>

#include <memory>

namespace wzk {

class TChartOptions;
class TPerson;
class TZqArray;

// Row 1 the nearest common ancestor (with the partner through whom both
// lines run), each line one row per generation down to its person.  Null
// when the two have no common ancestor.  secondLeft: the second person's
// line stands left (it comes first among the ancestor's children).
std::unique_ptr<TZqArray> BuildCommonAncestorGrid(TPerson* first, TPerson* second, const TChartOptions& options,
                                                  bool& secondLeft);

// Row 1 the oldest generation of one shortest chain of parent, child and
// partner steps from the first person to the second.  Null when there is
// no chain (or the two are the same person).
std::unique_ptr<TZqArray> BuildRelationshipGrid(TPerson* first, TPerson* second, const TChartOptions& options);

// Row 1 the person, each further row its father (male) or mother; the walk
// ends at a person already on the line.
std::unique_ptr<TZqArray> BuildLineGrid(TPerson* person, bool male, const TChartOptions& options);

// The ancestors of the greatest generation number (NumberAncestorGenerations),
// in person-list order: the candidates of the oldest-ancestor chart.
QList<TPerson*> OldestAncestorCandidates(TPerson* person, int* depth = nullptr);
// Row 1 the person, row k generation k, from the chosen oldest ancestor (the
// last candidate when null or no candidate) down to the person.
std::unique_ptr<TZqArray> BuildOldestAncestorGrid(TPerson* person, TPerson* chosen, const TChartOptions& options);

}  // namespace wzk
