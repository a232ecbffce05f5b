/*
 * Works out the guide's path from the program's folder, checks that a file is there and hands it
 * to the browser, with a message box for either failure.
 */
#include "HelpGuide.h"

// core
#include "core/ui/UiPort.h"

// std
#include <filesystem>
#include <system_error>

namespace quorvex {

std::string guidePath(std::string_view programFolder)
{
    if (programFolder.empty())
        return {};
    // From /opt/q/bin this gives /opt/q/share/quorvex/help/quorvex-help.html; with a trailing
    // slash, parent_path() would only strip the slash and stay in bin.
    const std::filesystem::path path = std::filesystem::path(programFolder).parent_path() / "share" / "quorvex"
                                       / "help" / kGuideFileName;
    return path.lexically_normal().string();
}

void OnHelpGuide(UiPort& ui)
{
    const std::string path = guidePath(ui.programFolder());
    std::error_code error;
    // The error_code overload reports an unreadable path as false instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        ui.messageBox("The guide to Quorvex is not installed"
                      + (path.empty() ? std::string(".") : " (" + path + " was not found)."));
        return;
    }
    if (!ui.openInBrowser(path))
        ui.messageBox("No web browser could be started to show the guide " + path + ".");
}

} // namespace quorvex
