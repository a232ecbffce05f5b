// core
#include "HeadlessDialogWindow.h"
#include "CDialog.h"

// std
#include <stdexcept>
#include <string>

// std
#include <utility>

namespace quorvex {

namespace {

// Links a window to its dialog: control events go to the dialog, and endModal closes the controls
// and keeps the result. An unknown template throws before any control is built.
const DialogTemplate& templateOf(const CDialog& dialog)
{
    const DialogTemplate* dialogTemplate = findDialogTemplate(dialog.templateId());
    if (!dialogTemplate)
        throw std::invalid_argument("no dialog template " + std::to_string(dialog.templateId()));
    return *dialogTemplate;
}

} // namespace

HeadlessDialogWindow::HeadlessDialogWindow(CDialog& dialog)
    : HeadlessWindow(templateOf(dialog)), m_dialog(dialog), m_caption(dialogTemplate().caption)
{
    m_controls.setEventSink([this](int id, ControlEvent event) { m_dialog.dispatchControlEvent(id, event); });
}

void HeadlessDialogWindow::endModal(int result)
{
    // The first result stands; later calls change nothing.
    if (m_ended)
        return;
    m_ended = true;
    m_result = result;
    m_controls.close();
    // Emptied before it is called, so the callback cannot run twice.
    if (m_onEnd)
        std::exchange(m_onEnd, nullptr)();
}

} // namespace quorvex
