#pragma once
// The person list as a vector (first to last) for walks that visit every
// person.

#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

// ListedPersons() (core/ListedPersons.h): the person list as a vector, first
// to last. The order gathered last is kept and, while PersonsFreed (counted in
// ~TPerson) has not moved, confirmed link by link on worker threads instead of
// walking the list again. A long list is walked back from the anchor in
// stretches at once, each stretch starting at a stored person
// (TRecordList::ForEachPersonUnordered) and ending before the next one; the
// stretches joined give the plain walk's order. ForRanges
// (base/ParallelJobs.h) spreads such walks over one thread per core (small
// counts stay on the calling thread); ListedPersons(onRun) also hands the
// persons over in runs while the list is walked: RepairFamily checks them on
// worker threads meanwhile and repairs the few that need it in list order;
// ClearLineColors clears in ForRanges.

namespace wzk {

class TPerson;

// Persons destroyed so far (on any thread): a kept vector of persons may be
// read only while this has not moved.
extern std::atomic<quint64> PersonsFreed;

// The listed persons from the first to the last.  Walking the list waits for
// each person in turn; so the order gathered last is kept and, while no
// person has been freed since, confirmed link by link on worker threads.
std::vector<TPerson*> ListedPersons();
// The same; the persons are also handed to onRun (on the calling thread) in
// runs as they are found, not in list order, so that work on them can start
// while the list is still walked.  The pointer is valid during the call only.
std::vector<TPerson*> ListedPersons(const std::function<void(TPerson* const* persons, std::size_t count)>& onRun);
// Keeps persons as the order gathered last: whoever relinks the whole list
// (the sort) hands its new order over, so the next walk is a confirmation.
void KeepListedOrder(std::vector<TPerson*> persons);
// The same, and the insertion index of the sorted list takes the order too:
// whoever links the whole list in one go (the sort, a reader) hands it over,
// so that the first insertion halves it at once (PersonList.cpp).
void TakeListedOrder(std::vector<TPerson*> persons);

}  // namespace wzk
