#pragma once
// Timing and memory figures for the benchmark programs.

#include <QElapsedTimer>
#include <QString>

namespace wzk::bench {

// Peak resident set size of this process in MiB.
double PeakMemoryMiB();
// Resident set size of this process now, in MiB.
double CurrentMiB();

// Prints "<label>: <ms> ms" and restarts the timer.
void Report(QElapsedTimer& timer, const QString& label);

// Fills a new record store with `count` generated persons and their
// families (the same data on every run).
void MakePersonsAndFamilies(int count);

}  // namespace wzk::bench
