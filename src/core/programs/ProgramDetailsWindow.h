#pragma once

// std
#include <memory>
#include <string>
#include <vector>

namespace quorvex {

class CMyFormView;
class CProgramDetailsDlg;
class UiPort;

/// What Program Details shows of a view: the header and the lines of its
/// one selected program of Program A to D (a drum program's kit by its
/// place and name, "Drums 003 Big Kit"); without such a selection, a line
/// that says what to select.
struct ProgramDetailsContent {
    std::string header;
    std::vector<std::string> lines;
};
[[nodiscard]] ProgramDetailsContent programDetailsOf(CMyFormView& view);

/// The Program Details window of the program: opened by the command, it
/// stays open beside the documents and shows the selected program of the
/// active document window, whichever that is, as the selection changes.
class ProgramDetailsWindow {
public:
    explicit ProgramDetailsWindow(UiPort& ui);
    /// Ends the window.
    ~ProgramDetailsWindow();
    ProgramDetailsWindow(const ProgramDetailsWindow&) = delete;
    ProgramDetailsWindow& operator=(const ProgramDetailsWindow&) = delete;

    /// The command: opens the window on view's selected program, or brings
    /// the open one up to date.
    void open(CMyFormView& view);
    /// The active view is view (null: none is), or its selection changed:
    /// an open window shows what it has selected.
    void follow(CMyFormView* view);
    [[nodiscard]] bool isOpen() const;
    /// Ends the window, if it is open.
    void close();

private:
    UiPort& m_ui;
    std::unique_ptr<CProgramDetailsDlg> m_dialog;
};

} // namespace quorvex
