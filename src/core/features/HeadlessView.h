#pragma once

// core
#include "core/routing/CommandRouter.h"
#include "core/ui/HeadlessViewWindow.h"

// std
#include <memory>

namespace quorvex {

class CMDIDoc;
class CMyFormView;
class HeadlessPort;
struct ItemClipboard;

/// A library view on a document without a screen, wired as a document
/// window wires it: made on a headless window with every feature's commands
/// (registerViewFeatures), the window's control events, size changes and
/// right clicks forwarded to it, and commands, the port's context menu
/// picks among them, taking the route through the view. The one wiring of a
/// headless view: the tests' harness and the benchmarks use it.
/// The view is made but not yet filled: show() gives it its initial update.
class HeadlessView {
public:
    HeadlessView(CMDIDoc& doc, HeadlessPort& port, ItemClipboard& clipboard);
    ~HeadlessView();
    HeadlessView(const HeadlessView&) = delete;
    HeadlessView& operator=(const HeadlessView&) = delete;

    /// The initial update: the view then shows Program A.
    void show();

    [[nodiscard]] CMyFormView& view() { return *m_view; }
    [[nodiscard]] const CMyFormView& view() const { return *m_view; }
    [[nodiscard]] HeadlessViewWindow& window() { return m_window; }
    [[nodiscard]] const HeadlessViewWindow& window() const { return m_window; }

    /// The command's state as the menu asks it along the command route.
    [[nodiscard]] CCmdUI state(int id) const { return m_router.query(id); }
    /// A command from the menu: dropped (false) when its rule disables it.
    bool run(int id) { return m_router.execute(id, CommandSource::Menu); }

private:
    HeadlessPort& m_port;
    HeadlessViewWindow m_window;
    std::unique_ptr<CMyFormView> m_view;
    CommandRouter m_router;
};

} // namespace quorvex
