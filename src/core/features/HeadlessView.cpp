/*
 * Builds a library view on a headless window: its commands are registered, the view is created,
 * the window's events are forwarded to it and the router is pointed at it. Context menu picks
 * return through the port's sink to the router.
 */
#include "HeadlessView.h"

// core
#include "ViewFeatures.h"
#include "core/ui/HeadlessPort.h"
#include "core/view/CMyFormView.h"

namespace quorvex {

HeadlessView::HeadlessView(CMDIDoc& doc, HeadlessPort& port, ItemClipboard& clipboard)
    : m_port(port), m_view(std::make_unique<CMyFormView>(doc, port, clipboard))
{
    registerViewFeatures(*m_view);
    m_view->Create(m_window);
    m_window.setEventHandler([this](int id, ControlEvent event) { m_view->OnControlEvent(id, event); });
    m_window.setSizeHandler([this] { m_view->OnSize(); });
    m_window.setContextMenuHandler([this](Point point) { m_view->OnContextMenu(point); });
    m_router.setRoute(CommandRoute{m_view.get()});
    // A command picked from a scripted context menu takes the menu's road.
    m_port.setCommandSink([this](int id) { m_router.execute(id, CommandSource::Menu); });
}

HeadlessView::~HeadlessView()
{
    // The sink captures this, and the port is only borrowed, so it must not keep the sink once
    // this object is gone.
    m_port.setCommandSink({});
}

void HeadlessView::show()
{
    m_view->OnInitialUpdate();
}

} // namespace quorvex
