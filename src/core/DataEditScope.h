#pragma once
// Marks an edit of the open data that spans several steps (an editor
// applying its changes, a group operation, a merge, a repair pass).  While
// one runs, the background recovery copy takes no snapshot of the data: it
// would see a record half changed.  Scopes nest; main thread only.

// DataEditScope.h (TDataEditScope): held by multi-step edits and group
// operations; no recovery-copy snapshot is taken while one lives.

namespace wzk {

class TDataEditScope {
public:
    TDataEditScope();
    ~TDataEditScope();
    TDataEditScope(const TDataEditScope&) = delete;
    TDataEditScope& operator=(const TDataEditScope&) = delete;
};

// Whether an edit scope is open now.
bool DataEditRunning();

}  // namespace wzk
