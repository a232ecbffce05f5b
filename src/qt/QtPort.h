#pragma once

// core
#include "core/routing/CommandTarget.h"
#include "core/ui/UiPort.h"

// Qt
#include <QPointer>

// std
#include <functional>
#include <memory>

class QWidget;

namespace quorvex {

class MidiSystem;
class QtProfileStore;
class QtTone;

/// The port implemented with Qt Widgets: modal dialogs built from their
/// templates, message boxes, the wait cursor, the tone, the context menu,
/// the file dialogs, the HTTP GET and the profile.
class QtPort : public UiPort {
public:
    QtPort();
    ~QtPort() override;
    QtPort(const QtPort&) = delete;
    QtPort& operator=(const QtPort&) = delete;

    /// The window that owns message boxes, dialogs, file dialogs and the
    /// context menu; without one they have no parent.
    void setMainWindow(QWidget* mainWindow);
    [[nodiscard]] QWidget* mainWindow() const;

    /// Asked for the state of every item of a menu that showContextMenu is
    /// about to show; without a provider every item shows greyed.
    void setCommandStateProvider(std::function<CCmdUI(int)> provider);
    /// Receives the command chosen in a context menu, after the menu has closed.
    void setCommandSink(std::function<void(int)> sink);

    int runModal(CDialog& dialog) override;
    void showModeless(CDialog& dialog) override;
    [[nodiscard]] bool modalWindowOpen() const override;
    int messageBox(std::string_view text, MessageBoxButtons buttons = MessageBoxButtons::Ok) override;
    void beginWaitCursor() override;
    void endWaitCursor() override;
    /// Starts the tone and returns; the sound plays on while the program goes on.
    void tone(int frequencyHz, int durationMs) override;
    void showContextMenu(int menuId, Point screenPoint) override;
    std::optional<std::string> openFileName(const FileDialogRequest& request) override;
    std::optional<std::string> saveFileName(const FileDialogRequest& request) override;
    std::vector<std::string> openFileNames(const FileDialogRequest& request) override;
    void copyText(std::string_view text) override;
    [[nodiscard]] std::string programFolder() const override;
    bool openInBrowser(const std::string& path) override;
    HttpResponse httpGet(const std::string& url, const std::string& userAgent) override;
    ProfileStore& profile() override;
    [[nodiscard]] std::string homeFolder() const override;
    void showStatus(std::string_view text) override;
    /// The task on a thread of its own; the dialog (QProgressDialog) shows
    /// after a second, and until then input to the windows waits.
    void runWithProgress(std::string_view caption, ProgressTask& task) override;
    /// Opened through the MIDI part on first use.
    MidiSystem& midiSystem() override;
    /// A system to use instead of the part's (not owned; tests give a fake instrument's).
    void useMidiSystem(MidiSystem* system) { m_midiOverride = system; }

private:
    QPointer<QWidget> m_mainWindow;
    std::function<CCmdUI(int)> m_stateProvider;
    std::function<void(int)> m_commandSink;
    std::unique_ptr<QtProfileStore> m_profile;
    std::unique_ptr<QtTone> m_tone;
    std::unique_ptr<MidiSystem> m_midiSystem;
    MidiSystem* m_midiOverride = nullptr;
    int m_waitCursorDepth = 0;
};

} // namespace quorvex
