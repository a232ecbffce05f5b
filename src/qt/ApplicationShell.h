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

    /// A later start handed over its files (full paths, none for a start
    /// without files). They open once the program is running and no modal
    /// window is up; then the main window comes to the front.
    void receiveOtherStart(std::vector<std::string> paths);
    /// Opens what later starts handed over so far. Start-up calls it once the
    /// main window is there: a start whose own files all failed goes on when
    /// one of these opened. False when nothing was waiting or none opened.
    bool openOtherStarts();

    [[nodiscard]] QtPort& port() { return m_port; }
    [[nodiscard]] CMDIApp& app() { return m_app; }
    /// Null until start() has built it.
    [[nodiscard]] CMainFrame* frame() const { return m_frame.get(); }

private:
    void bringForward();

    QtPort m_port;
    CMDIApp m_app{m_port};
    std::unique_ptr<CMainFrame> m_frame;
    /// Later starts' files not opened yet, oldest first.
    std::vector<std::vector<std::string>> m_otherStarts;
    bool m_running = false;
    bool m_openingOtherStarts = false;
};

} // namespace quorvex
