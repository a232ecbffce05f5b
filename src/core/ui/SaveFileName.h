#pragma once

// core
#include "UiPort.h"

// std
#include <string>
#include <string_view>

namespace quorvex {

// What every port's save dialog does with the name the user typed: the
// extension it adds and the question it asks before a file is replaced. The
// types a dialog offers are counted as it lists them: the request's own types,
// or else PCG files, the types offered beside them, and all files.

/// The extension given to a name typed without one while the type at
/// `chosenType` is chosen: that type's among the request's own types, else the
/// type's among those offered beside PCG files, else the default extension. A
/// place outside the list counts as the first type.
[[nodiscard]] std::string addedExtension(const FileDialogRequest& request, int chosenType);

/// The name a save dialog gives back for the name typed. With the request's
/// own types, a name that does not end in one of their extensions (in any
/// case) gets the chosen type's; otherwise a name with no dot in its file name
/// gets addedExtension.
[[nodiscard]] std::string savedFileName(const FileDialogRequest& request, std::string typed, int chosenType);

/// The question asked before a save replaces the file at path:
/// "list.txt already exists.\nDo you want to replace it?"
[[nodiscard]] std::string replaceQuestion(std::string_view path);

} // namespace quorvex
