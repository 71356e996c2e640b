#pragma once
#include <memory>

// Long work tells how far it has come. Whoever shows it decides whether the work is long
// enough to be worth a window; the work only reports its steps.
class WorkProgress {
public:
    virtual ~WorkProgress() = default;
    // `done` of `total` steps are finished (0 <= done <= total).
    virtual void advance(int done, int total) = 0;
};

// For work nobody watches.
class NoProgress final : public WorkProgress {
public:
    void advance(int, int) override {}
};
