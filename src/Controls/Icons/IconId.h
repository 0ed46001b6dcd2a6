#pragma once

// One entry per picture the application shows; declared in IconTable.inc, so a misspelt icon
// fails to compile. Missing is what an unknown run-time name resolves to.
enum class IconId : int {
#define PENDARI_ICON(id, source, shape, role, names) id,
#include "Controls/Icons/IconTable.inc"
#undef PENDARI_ICON
    Missing,
};
