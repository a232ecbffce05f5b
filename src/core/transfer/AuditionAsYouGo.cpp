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
    if (MidiSettings::load(m_ui.profile()).auditionAsYouGo)
        m_waiting = &view;
}

void AuditionAsYouGo::OnIdle()
{
    // The port may let the program go idle while a transfer runs: what is
    // selected meanwhile waits for it to end.
    if (m_running || !m_waiting || m_ui.modalWindowOpen())
        return;
    m_running = true;
    while (CMyFormView* next = std::exchange(m_waiting, nullptr))
        auditionSelection(m_ui, *next, true);
    m_running = false;
}

void AuditionAsYouGo::forget(const CMyFormView& view)
{
    if (m_waiting == &view)
        m_waiting = nullptr;
}

} // namespace quorvex
