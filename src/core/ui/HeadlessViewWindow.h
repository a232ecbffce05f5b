#pragma once

// core
#include "HeadlessWindow.h"
#include "UiPort.h"

// std
#include <functional>

namespace quorvex {

/// The view's form (template 101) in memory, with a settable client area.
/// Whoever owns the view connects its handlers: control events (bank
/// selector, item list), size changes and context-menu requests.
///
///     HeadlessViewWindow window;
///     view.Create(window);
///     window.setEventHandler([&](int id, ControlEvent event) { ... view.OnSelchangeItems(); ... });
///     window.clickListEntry(IDC_ITEMS, 3);
class HeadlessViewWindow : public HeadlessWindow<IViewWindow> {
public:
    using SizeHandler = std::function<void()>;
    using ContextMenuHandler = std::function<void(Point screenPoint)>;

    /// The form of template 101; its client area starts as large as the template.
    HeadlessViewWindow();

    [[nodiscard]] Rect clientRect() const override { return m_clientRect; }
    /// Sets the client area without telling anyone.
    void setClientRect(const Rect& rect) { m_clientRect = rect; }
    /// The user resizes the window: the client area becomes width x height
    /// at (0, 0) and the size handler runs.
    void resize(int width, int height);
    /// A right click (or the context-menu key) at a screen point.
    void requestContextMenu(Point screenPoint);

    void setEventHandler(HeadlessControls::EventSink handler) { m_controls.setEventSink(std::move(handler)); }
    void setSizeHandler(SizeHandler handler) { m_sizeHandler = std::move(handler); }
    void setContextMenuHandler(ContextMenuHandler handler) { m_contextMenuHandler = std::move(handler); }

private:
    Rect m_clientRect;
    SizeHandler m_sizeHandler;
    ContextMenuHandler m_contextMenuHandler;
};

} // namespace quorvex
