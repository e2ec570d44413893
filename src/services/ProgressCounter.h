#pragma once
// The arithmetic of the progress dialog: a total of steps, a step counter and
// the bar position for a step count or for an item of one of several passes.

#include <QtGlobal>

#include <optional>

namespace wzk {

class ProgressCounter {
public:
    // The total becomes steps, or 1 when steps is 0 or negative; the counter 0.
    void SetTotal(qint64 steps);
    // Advances the counter; the new bar position (0..max), or nothing while no
    // total was set.
    std::optional<int> StepBy(qint64 steps, int max);
    // The position of item index (negative: counted from the end) in pass
    // `pass` (from 1) of `passes`; nothing while no total was set.
    std::optional<int> SetProgress(qint64 index, int pass, int passes, int max) const;

    qint64 Total() const { return m_total; }
    qint64 Counter() const { return m_counter; }

private:
    qint64 m_total = 0;
    qint64 m_counter = 0;
};

}  // namespace wzk
