// core
#include "HeadlessViewWindow.h"
#include "core/resources/CommandIds.h"

namespace quorvex {

HeadlessViewWindow::HeadlessViewWindow()
    : HeadlessWindow(*findDialogTemplate(IDD_FORMVIEW))
{
    const DialogTemplate& form = dialogTemplate();
    // The template's size goes through the same toPixels conversion that HeadlessControls offers,
    // because clientRect() reports pixels.
    m_clientRect = HeadlessControls::toPixels(0, 0, form.cx, form.cy);
}

void HeadlessViewWindow::resize(int width, int height)
{
    // Stored before the handler runs, so a handler that calls clientRect() sees the new size.
    m_clientRect = Rect{0, 0, width, height};
    if (m_sizeHandler)
        m_sizeHandler();
}

void HeadlessViewWindow::requestContextMenu(Point screenPoint)
{
    if (m_contextMenuHandler)
        m_contextMenuHandler(screenPoint);
}

} // namespace quorvex
