#pragma once

// std
#include <string_view>

namespace quorvex {

class CMyFormView;
class IViewWindow;

/// The windows of the main frame as the application's logic sees them: one
/// document window per view, and the main window's caption. The Qt shell
/// implements it with MDI child windows; tests implement it with a fake.
class IDocumentWindows {
public:
    virtual ~IDocumentWindows() = default;

    /// Makes a hidden document window that holds the form of view and returns
    /// the form, or null when the window cannot be made. The application binds
    /// the view to the form, runs its initial update and then activates it.
    virtual IViewWindow* createDocumentWindow(CMyFormView& view) = 0;
    /// Shows the window of view and makes it the active document window.
    virtual void activateDocumentWindow(CMyFormView& view) = 0;
    /// Takes the window of view away. The view is destroyed right afterwards,
    /// so the window must forward nothing to it any more.
    virtual void destroyDocumentWindow(CMyFormView& view) = 0;
    virtual void setDocumentWindowCaption(CMyFormView& view, std::string_view caption) = 0;
    /// The main window's caption.
    virtual void setFrameCaption(std::string_view caption) = 0;
    /// Closes the main window as its close box does: it asks the application
    /// (CMDIApp::CloseAllForExit) and the program ends unless that says no.
    virtual void closeMainWindow() = 0;
};

} // namespace quorvex
