#pragma once
// The program's notion of "now".  Everything that stamps a date (creation
// dates, headers, file names, the living test) asks here, so tests can fix it.

#include <QDate>
#include <QDateTime>

namespace wzk {

QDateTime Now();  // local time
QDate Today();

void SetFixedNow(const QDateTime& now);  // tests: freeze the clock
void ClearFixedNow();                    // back to the system clock

}  // namespace wzk
