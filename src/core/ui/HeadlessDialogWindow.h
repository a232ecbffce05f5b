#pragma once

// core
#include "HeadlessWindow.h"
#include "UiPort.h"

// std
#include <functional>
#include <string>

namespace quorvex {

class CDialog;

/// The window of a dialog run by HeadlessPort: the template's controls in
/// memory; the user's actions reach the dialog through dispatchControlEvent,
/// so its OnOK validation runs as it would on screen.
class HeadlessDialogWindow : public HeadlessWindow<IDialogWindow> {
public:
    /// Builds the controls of the dialog's template; throws std::invalid_argument for an unknown template.
    explicit HeadlessDialogWindow(CDialog& dialog);

    void setCaption(std::string_view caption) override { m_caption = caption; }
    void endModal(int result) override;
    void setWindowSize(Size size) override { m_size = size; }
    [[nodiscard]] Size windowSize() const override { return m_size; }

    [[nodiscard]] CDialog& dialog() const { return m_dialog; }
    /// Called once when the dialog ends: a modeless window lets go of its dialog.
    void setOnEnd(std::function<void()> onEnd) { m_onEnd = std::move(onEnd); }
    [[nodiscard]] const std::string& caption() const { return m_caption; }
    [[nodiscard]] bool hasEnded() const { return m_ended; }
    /// The result passed to endModal; 0 while the dialog runs.
    [[nodiscard]] int result() const { return m_result; }

private:
    CDialog& m_dialog;
    std::string m_caption;
    bool m_ended = false;
    int m_result = 0;
    Size m_size;
    std::function<void()> m_onEnd;
};

} // namespace quorvex
