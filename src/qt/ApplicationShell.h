#pragma once

// qt
#include "QtPort.h"

// core
#include "core/app/CMDIApp.h"

// std
#include <memory>
#include <string>
#include <vector>

namespace quorvex {

class CMainFrame;

/// The program as main() puts it together: the Qt port, the application
/// object and the main window, started in the program's order. Tests and
/// benchmarks start it the same way. A QApplication with the organization
/// and application names set must exist first.
class ApplicationShell {
public:
    ApplicationShell();
    ~ApplicationShell();
    ApplicationShell(const ApplicationShell&) = delete;
    ApplicationShell& operator=(const ApplicationShell&) = delete;

    /// Reads the profile, builds the main window and acts on the command line
    /// (the arguments after the program's name). False when start-up fails:
    /// the main window's bars could not be made (nothing is shown), or a file
    /// named on the command line could not be opened (that has been reported).
    /// The main window is not shown yet.
    bool start(const std::vector<std::string>& arguments);
    /// Shows the main window where the profile says it stood, maximised if
    /// it was; without a kept placement, where the window system puts it.
    void show();
    /// The end of the program: writes the profile, with the main window's
    /// placement once it has been shown.
    void end();

    [[nodiscard]] QtPort& port() { return m_port; }
    [[nodiscard]] CMDIApp& app() { return m_app; }
    /// Null until start() has built it.
    [[nodiscard]] CMainFrame* frame() const { return m_frame.get(); }

private:
    QtPort m_port;
    CMDIApp m_app{m_port};
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace quorvex
