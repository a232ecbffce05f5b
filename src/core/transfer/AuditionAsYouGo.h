#pragma once

namespace quorvex {

class CMyFormView;
class UiPort;

/// Audition as you go: with the MIDI Settings option on, the program or
/// combination the user moves the selection to plays on the instrument as
/// Audition plays it. One transfer at a time: what the user selects while one
/// runs waits, and when it has ended only the latest of those plays. A
/// failure goes to the status bar, so that moving on is not stopped by a
/// message at every step.
class AuditionAsYouGo {
public:
    explicit AuditionAsYouGo(UiPort& ui) : m_ui(ui) {}

    /// The user moved the selection of view.
    void selectionMoved(CMyFormView& view);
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
