/*
 * Stands in for the window system in tests of the app: it records what the app asks of it and
 * shows nothing. The app creates a window for a view, then activates, captions and destroys it by
 * that view, and tests read the results from the public fields. Closing the main window goes back
 * into the app, which decides whether it may close.
 */
#pragma once

// core
#include "core/app/CMDIApp.h"
#include "core/app/IDocumentWindows.h"
#include "core/ui/HeadlessViewWindow.h"
#include "core/view/CMyFormView.h"

// std
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quorvex::test {

/// Document windows in memory: each holds a headless form, its caption, and
/// whether it is shown; the active one is the one last activated.
class FakeDocumentWindows : public IDocumentWindows {
public:
    struct Window {
        CMyFormView* view;
        // Held by pointer so that the address handed to the app stays valid when the vector grows
        // or moves its elements.
        std::unique_ptr<HeadlessViewWindow> form;
        std::string caption;
        bool shown = false;
    };

    explicit FakeDocumentWindows(CMDIApp& app) : m_app(app) {}

    IViewWindow* createDocumentWindow(CMyFormView& view) override
    {
        if (failNextWindow) {
            // Resets itself, so one setting refuses exactly one window.
            failNextWindow = false;
            return nullptr;
        }
        windows.push_back({&view, std::make_unique<HeadlessViewWindow>(), {}, false});
        return windows.back().form.get();
    }
    void activateDocumentWindow(CMyFormView& view) override
    {
        find(view).shown = true;
        active = &view;
    }
    void destroyDocumentWindow(CMyFormView& view) override
    {
        // Cleared first, so active does not point to a view whose window has gone.
        if (active == &view)
            active = nullptr;
        std::erase_if(windows, [&view](const Window& w) { return w.view == &view; });
    }
    void setDocumentWindowCaption(CMyFormView& view, std::string_view caption) override
    {
        find(view).caption = caption;
    }
    void setFrameCaption(std::string_view caption) override { frameCaption = caption; }
    void closeMainWindow() override { mainWindowClosed = m_app.CloseAllForExit(); }

    [[nodiscard]] std::vector<std::string> captions() const
    {
        std::vector<std::string> all;
        for (const Window& w : windows)
            all.push_back(w.caption);
        return all;
    }
    [[nodiscard]] Window& find(const CMyFormView& view)
    {
        // The view must have a window here, since the result of the search is used without a
        // check.
        return *std::ranges::find(windows, &view, &Window::view);
    }

    std::vector<Window> windows;
    CMyFormView* active = nullptr;
    std::string frameCaption;
    bool failNextWindow = false;
    bool mainWindowClosed = false;

private:
    CMDIApp& m_app;
};

} // namespace quorvex::test
