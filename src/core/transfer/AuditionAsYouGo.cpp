#include "AuditionAsYouGo.h"

// core
#include "TransferCommands.h"
#include "core/ui/MidiSettings.h"
#include "core/ui/UiPort.h"

// std
#include <utility>

namespace quorvex {

void AuditionAsYouGo::selectionMoved(CMyFormView& view)
{
    if (!MidiSettings::load(m_ui.profile()).auditionAsYouGo)
        return;
    // The port keeps the program going while a transfer runs, so the user
    // may move on meanwhile: that selection waits for this one to end.
    if (m_running) {
        m_waiting = &view;
        return;
    }
    m_running = true;
    CMyFormView* next = &view;
    while (next) {
        auditionSelection(m_ui, *next, true);
        next = std::exchange(m_waiting, nullptr);
    }
    m_running = false;
}

void AuditionAsYouGo::forget(const CMyFormView& view)
{
    if (m_waiting == &view)
        m_waiting = nullptr;
}

} // namespace quorvex
