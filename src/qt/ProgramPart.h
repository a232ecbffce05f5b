#pragma once

// Qt
#include <QFunctionPointer>

namespace quorvex {

/// The exported function `symbol` of the program part `name` (the shared
/// object libNAME.so, see parts/Parts.h), loaded on the first call and kept
/// loaded for the life of the process. The part is looked for where the
/// install puts it beside the program, then in the build tree. Null when it
/// cannot be found or loaded, or lacks the function; the caller then does
/// without it.
[[nodiscard]] QFunctionPointer resolvePartFunction(const char* name, const char* symbol);

} // namespace quorvex
