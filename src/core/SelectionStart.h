#pragma once
// Where the person selection begins.

namespace wzk {

struct TSelectionNode;

// The first node of the person selection (null when it is empty).
TSelectionNode* FirstSelectionNode();

}  // namespace wzk
