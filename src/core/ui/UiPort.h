#pragma once

// core
#include "Controls.h"

// std
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

class CDialog;
class MidiSystem;

/// The window of a running dialog.
class IDialogWindow : public IControlHost {
public:
    virtual void setCaption(std::string_view caption) = 0;
    /// Ends the modal run with a result (IDOK, IDCANCEL, ...).
    virtual void endModal(int result) = 0;
    /// The size of a dialog that can be resized (its template says so), in
    /// pixels; a size below the template's is raised to it. Elsewhere nothing.
    virtual void setWindowSize(Size size) { static_cast<void>(size); }
    [[nodiscard]] virtual Size windowSize() const { return {}; }
};

/// The view's form (template 101) inside a document window.
class IViewWindow : public IControlHost {
public:
    /// The client rectangle of the view, in pixels.
    [[nodiscard]] virtual Rect clientRect() const = 0;
};

enum class MessageBoxButtons { Ok, YesNo, YesNoCancel };

/// The answer of one HTTP GET.
struct HttpResponse {
    enum class Outcome {
        Ok,         ///< a response arrived; body holds it, whatever its status code
        NoResponse, ///< the HTTP layer made no response object (an address it cannot handle)
        Error,      ///< connecting, requesting or reading failed; errorCode says how
    };
    /// What an Error was, in the terms the user is told.
    enum class Failure {
        Other,       ///< nothing more to say than the HTTP layer's number
        TimedOut,    ///< the server sent nothing for too long
        NoConnection, ///< no network to reach it over
        HostNotFound, ///< the server's name is known to no name server
        Refused,     ///< nothing answers at the server's address
        Secure,      ///< the secure connection could not be made
        Status,      ///< the server answered with an HTTP error status (statusCode) and no body
    };
    Outcome outcome = Outcome::NoResponse;
    int errorCode = 0;
    std::string body;
    Failure failure = Failure::Other;
    int statusCode = 0;
};

/// The per-user settings store: sections of named string values.
class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    [[nodiscard]] virtual std::string getString(std::string_view section, std::string_view key,
                                                std::string_view fallback = {}) const = 0;
    virtual void setString(std::string_view section, std::string_view key, std::string_view value) = 0;
};

/// A kind of file a dialog offers: "CSV Files" and ".csv".
struct FileType {
    std::string label;
    std::string extension;
};

/// What a file dialog asks for.
struct FileDialogRequest {
    std::string title;          ///< "Open" or "Save As"
    std::string proposedName;   ///< the name shown at first (Save As)
    std::string defaultExtension; ///< ".pcg": appended to a name typed without extension
    std::string initialFolder;  ///< the folder the dialog opens in; empty: the port's own choice
    /// The types offered instead of PCG files and all files (Save only). The
    /// name returned then always ends in one of their extensions: a name typed
    /// without one gets the extension of the type chosen.
    std::vector<FileType> fileTypes{};
    /// Types offered after PCG files and before all files, when fileTypes is
    /// empty ("SysEx Files" for Open and Save As). Choosing one in Save gives
    /// its extension to a name typed without one.
    std::vector<FileType> alsoOffered{};
    /// When not empty, the label of a first type that shows PCG files and
    /// every type also offered at once ("Trinity Files", for Open).
    std::string allKindsLabel{};
};

/// A long piece of work that a progress dialog shows (runWithProgress).
class ProgressTask {
public:
    virtual ~ProgressTask() = default;
    /// Does the work, on a thread of its own: it must not use the port.
    virtual void run() = 0;
    /// Asks run() to stop soon; called on the port's thread while run() goes on.
    virtual void cancel() = 0;
    /// How far run() has come, 0-1000; safe on any thread.
    [[nodiscard]] virtual int permille() const = 0;
    /// The seconds left, -1 while unknown; safe on any thread.
    [[nodiscard]] virtual int secondsLeft() const = 0;
    /// The step run() is on, in words ("Receiving Program B (2 of 10)");
    /// after cancel(), what the cancel waits for, empty when it takes effect
    /// at once. Safe on any thread.
    [[nodiscard]] virtual std::string stepText() const { return {}; }
};

/// The lines a progress dialog shows for a task: its step and the time left
/// ("About 9 s left"); after Cancel, what the cancel waits for, or
/// "Cancelling...".
[[nodiscard]] std::string progressLabel(const ProgressTask& task, bool cancelled);

/// The platform under the program's logic: what stood where the window
/// toolkit stood. Qt implements it for the application, HeadlessPort for
/// tests and the CLI.
class UiPort {
public:
    virtual ~UiPort() = default;

    /// Builds the dialog's template, attaches the window to the dialog, calls
    /// OnInitDialog and runs until the dialog ends; returns its result.
    virtual int runModal(CDialog& dialog) = 0;
    /// Builds and attaches the dialog's window as runModal does, calls
    /// OnInitDialog, and returns with the window showing beside the others,
    /// the program going on. The window goes when the dialog's logic ends it
    /// (its Close, Escape, the window's close button), and the dialog is
    /// detached then; a dialog that goes first ends its window. A port
    /// without such windows runs the dialog modally.
    virtual void showModeless(CDialog& dialog) { runModal(dialog); }
    /// Whether a modal dialog or message box is open now (the program may be
    /// idle inside its loop).
    [[nodiscard]] virtual bool modalWindowOpen() const { return false; }

    /// A modal message box owned by the main window, captioned "Quorvex", with
    /// the exclamation icon. Returns IDOK, IDYES, IDNO or IDCANCEL.
    virtual int messageBox(std::string_view text, MessageBoxButtons buttons = MessageBoxButtons::Ok) = 0;

    virtual void beginWaitCursor() = 0;
    virtual void endWaitCursor() = 0;

    /// Sounds a tone; quietly nothing where there is no audio device.
    virtual void tone(int frequencyHz, int durationMs) = 0;

    /// Shows the popup of a menu resource at a screen point; the chosen
    /// command takes the normal command route.
    virtual void showContextMenu(int menuId, Point screenPoint) = 0;

    /// The system's file dialogs; empty when the user cancels.
    virtual std::optional<std::string> openFileName(const FileDialogRequest& request) = 0;
    /// Save gives back the name typed as savedFileName makes it (its
    /// extension from the type chosen), and a file that exists only once the
    /// user has answered Yes to replaceQuestion (both in SaveFileName.h).
    virtual std::optional<std::string> saveFileName(const FileDialogRequest& request) = 0;
    /// The open-file dialog where several files may be chosen; empty when the
    /// user cancels. A port without such a dialog offers its one-file dialog.
    virtual std::vector<std::string> openFileNames(const FileDialogRequest& request)
    {
        if (auto path = openFileName(request))
            return {std::move(*path)};
        return {};
    }

    /// One HTTP GET with the given user agent and the system's proxy settings.
    virtual HttpResponse httpGet(const std::string& url, const std::string& userAgent) = 0;

    virtual ProfileStore& profile() = 0;

    /// The user's home folder: where the file dialogs open when nothing
    /// better is known.
    [[nodiscard]] virtual std::string homeFolder() const = 0;

    /// Says what a command did in the main window's status bar, until the
    /// next prompt takes its place.
    virtual void showStatus(std::string_view text) = 0;

    /// Puts text on the system's clipboard, for other programs to paste.
    virtual void copyText(std::string_view text) { static_cast<void>(text); }

    /// The folder of the running program's file; empty where it is not known.
    [[nodiscard]] virtual std::string programFolder() const { return {}; }
    /// Shows a local file in the desktop's web browser; false when no browser
    /// could be started.
    virtual bool openInBrowser(const std::string& path)
    {
        static_cast<void>(path);
        return false;
    }

    /// Runs task.run() on a thread of its own and returns when it has
    /// returned. Meanwhile the program stays responsive and, once the task
    /// has run longer than a second, a modal dialog captioned `caption` shows
    /// how far it has come and the time left, with a Cancel button that calls
    /// task.cancel().
    virtual void runWithProgress(std::string_view caption, ProgressTask& task) = 0;

    /// The MIDI system (core/ui/MidiTransport.h), opened on first use and
    /// kept. Throws MidiError, in words, when there is none.
    virtual MidiSystem& midiSystem() = 0;
};

/// Shows the wait cursor for the life of the object.
class WaitCursor {
public:
    explicit WaitCursor(UiPort& ui) : m_ui(ui) { m_ui.beginWaitCursor(); }
    ~WaitCursor() { m_ui.endWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    UiPort& m_ui;
};

} // namespace quorvex
