#pragma once

// Quorvex Help: the guide, one HTML page installed beside the program.

// std
#include <string>
#include <string_view>

namespace quorvex {

class CCmdTarget;
class UiPort;

/// The guide's file name, in its folder below the installation's share folder.
inline constexpr std::string_view kGuideFileName = "quorvex-help.html";

/// Where the guide of the program in programFolder lies: share/quorvex/help
/// beside the program's bin folder (the build lays it out the same way
/// beside its build of the program). Empty for an empty folder.
[[nodiscard]] std::string guidePath(std::string_view programFolder);

/// Quorvex Help: opens the guide in the desktop's browser, or says in a
/// message box why it cannot.
void OnHelpGuide(UiPort& ui);

} // namespace quorvex
