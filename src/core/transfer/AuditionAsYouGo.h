#pragma once

namespace quorvex {

class CMyFormView;
class UiPort;

/// Audition as you go: with the MIDI Settings option on, the program or
/// combination the user moves the selection to plays on the instrument as
/// Audition plays it, once the program is idle: keys pressed in a row play
/// only where they end. One transfer at a time: what the user selects while
/// one runs waits, and when it has ended only the latest of those plays;
/// none starts while a modal dialog is open. A failure goes to the status
/// bar, so that moving on is not stopped by a message at every step.
class AuditionAsYouGo {
public:
    explicit AuditionAsYouGo(UiPort& ui) : m_ui(ui) {}

    /// The user moved the selection of view: it plays when the program is next idle.
    void selectionMoved(CMyFormView& view);
    /// The program is idle: the latest selection moved to plays, unless a
    /// transfer runs or a modal dialog is open.
    void OnIdle();
    /// The view goes: a selection of it that waits is dropped.
    void forget(const CMyFormView& view);
    /// Whether a transfer runs now.
    [[nodiscard]] bool running() const { return m_running; }

private:
    UiPort& m_ui;
    bool m_running = false;
    CMyFormView* m_waiting = nullptr;
};

} // namespace quorvex
