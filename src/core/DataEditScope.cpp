/*
 * Counts the living edit scopes, so nested ones keep DataEditRunning true.
 */
#include "core/DataEditScope.h"

namespace wzk {

namespace {
int g_depth = 0;
}

TDataEditScope::TDataEditScope() { ++g_depth; }

TDataEditScope::~TDataEditScope() { --g_depth; }

bool DataEditRunning() { return g_depth > 0; }

}  // namespace wzk
