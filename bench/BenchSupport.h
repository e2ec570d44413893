#pragma once

#include <QByteArray>
#include <QString>
// Timing and memory figures for the benchmark programs.

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QString>

#include <functional>
#include <vector>

namespace wzk {
class TPerson;
}

namespace wzk::bench {

struct TGedcomGeneratorOptions;

// Peak resident set size of this process in MiB.
double PeakMemoryMiB();
// The whole file; empty when it cannot be read.
QByteArray ReadFileBytes(const QString& path);
// Processor time (user and system, all threads) of this process so far, in
// seconds: on a loaded machine the wall time of a run on threads says little.
double CpuSeconds();
// Resident set size of this process now, in MiB.
double CurrentMiB();

// Prints "<label>: <ms> ms" and restarts the timer.
void Report(QElapsedTimer& timer, const QString& label);

// Fills a new record store with `count` generated persons and their
// families (the same data on every run).
void MakePersonsAndFamilies(int count);

// Writes the generated GEDCOM file; false when it cannot be written.
bool WriteGeneratedGedcom(const QString& path, const TGedcomGeneratorOptions& options);
// The file imported into a new record store, its person count and the time
// printed; false when the import failed.
bool ImportGeneratedGedcom(const QString& path);
// Generates "bench.ged" in `dir`, opens it as the program does after reading
// a file and prints the time taken; false when writing or importing failed.
bool OpenGeneratedGedcom(const QTemporaryDir& dir, const TGedcomGeneratorOptions& options);

// Reads "--persons N" and "--rounds R" (at least 1) from the arguments.
void ReadPersonsAndRounds(const QStringList& args, int& persons, int& rounds);

// The value of "--out PATH" in the arguments (empty when not given): the
// benchmarks that make an output write it there, so that two builds can be
// compared byte for byte.
QString OutputPath(const QStringList& args);
// Appends the text as UTF-8 to the file; false when it cannot be written.
bool AppendOutput(const QString& path, const QString& text);

// Reads the arguments as above, generates and opens the file in `dir` and
// prints the number of listed persons; false when writing or importing failed.
bool OpenGeneratedForRounds(const QStringList& args, const QTemporaryDir& dir, int& rounds);

// Ends the benchmark at once (tearing the loaded data down would take longer
// than the run) after removing its temporary folder, which the skipped
// destructors would leave behind.
[[noreturn]] void ExitRemoving(const QTemporaryDir& dir, int code = 0);

// Up to `count` persons spread evenly over the person list: from each spread
// point on, the first person `wanted` accepts.
std::vector<TPerson*> SpreadPersons(int count, const std::function<bool(TPerson*)>& wanted);

// Runs this program again with the arguments (one size in a process of
// its own, so that its peak memory is its own), prints what it printed and
// gives the fields of its line "RESULT f1 f2 ..."; empty when it had none.
QStringList RunSelfForResult(const QStringList& arguments);

// Prints "<what>  median <ms> ms  worst <ms> ms  (<n> rounds)".
void PrintMedianAndWorst(const char* what, std::vector<double> ms);

// Links the persons into the person list in the given order, the anchor on
// the last, as the readers leave them.
void LinkPersons(const std::vector<TPerson*>& persons);

// The person with most generations of ancestors (walked without recursion;
// a person still being walked, in a cyclic file, counts as having none) and
// that number.
TPerson* DeepestPerson(int* depthOut);

}  // namespace wzk::bench
