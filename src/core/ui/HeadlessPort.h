#pragma once

// core
#include "HeadlessDialogWindow.h"
#include "HeadlessProfileStore.h"
#include "UiPort.h"

// std
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

/// The platform without a screen, for tests and quorvex-cli: dialogs and
/// questions are answered from a script, and everything the program shows or
/// asks is logged for inspection.
///
/// Dialogs. Each queued script names the dialog template it expects and is
/// called with the dialog's window once OnInitDialog has run; it sets controls
/// and clicks buttons like a user, and every click reaches the dialog (so OnOK
/// validation, with its message boxes, runs as on screen). A dialog that its
/// script leaves open is closed as by Escape (IDCANCEL); a dialog run with no
/// script queued is cancelled the same way. Scripts are used in order; a
/// dialog whose template differs from the next script's is a script error and
/// throws std::logic_error. Dialogs opened from a dialog (Rename inside the
/// category names editor) take the next script while the outer one runs.
///
///     HeadlessPort port;
///     port.queueDialog(IDD_RENAME, [](HeadlessDialogWindow& w) {
///         w.setEditText(IDC_RENAME_ENTRY, "Bass");
///         w.click(IDOK);
///     });
///     port.queueAnswer(IDNO);          // the next question is answered No
///     view.OnEditRename();
///     EXPECT_EQ(port.pendingDialogs(), 0u);
///
/// Message boxes. Every box is logged with its text and buttons. Questions
/// (Yes/No, Yes/No/Cancel) take the next queued answer, or the default answer
/// of their kind when none is queued (IDYES unless changed); OK boxes always
/// answer IDOK and leave the queue alone, so that a queued answer is kept for
/// the question it was meant for.
///
/// The rest: the wait cursor's depth and the number of times it began; the
/// tones sounded; the context menus asked for (a queued command choice is
/// passed to the command sink, as if the user had picked that item); queued
/// answers for the file dialogs (none queued: cancelled), where a name saved
/// gets its extension and a file that exists is asked about as on screen (see
/// queueSaveFileName); queued HTTP
/// responses, with every request's URL and user agent logged (none queued: the
/// unscripted response, an Error with code 1 unless changed); an in-memory
/// profile; and a home folder that a test sets.
class HeadlessPort : public UiPort {
public:
    using DialogScript = std::function<void(HeadlessDialogWindow& window)>;

    struct MessageBoxRecord {
        std::string text;
        MessageBoxButtons buttons;
        int answer;
    };
    struct ToneRecord {
        int frequencyHz;
        int durationMs;
        friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
    };
    struct ContextMenuRecord {
        int menuId;
        Point screenPoint;
    };
    struct HttpRequestRecord {
        std::string url;
        std::string userAgent;
    };

    // --- UiPort ---
    int runModal(CDialog& dialog) override;
    void showModeless(CDialog& dialog) override;
    [[nodiscard]] bool modalWindowOpen() const override { return m_modalDepth > 0; }
    int messageBox(std::string_view text, MessageBoxButtons buttons = MessageBoxButtons::Ok) override;
    void beginWaitCursor() override;
    void endWaitCursor() override;
    void tone(int frequencyHz, int durationMs) override;
    void showContextMenu(int menuId, Point screenPoint) override;
    std::optional<std::string> openFileName(const FileDialogRequest& request) override;
    std::optional<std::string> saveFileName(const FileDialogRequest& request) override;
    std::vector<std::string> openFileNames(const FileDialogRequest& request) override;
    HttpResponse httpGet(const std::string& url, const std::string& userAgent) override;
    ProfileStore& profile() override { return m_profile; }
    [[nodiscard]] std::string homeFolder() const override { return m_homeFolder; }
    void showStatus(std::string_view text) override { m_statusTexts.emplace_back(text); }
    void copyText(std::string_view text) override { m_copiedTexts.emplace_back(text); }
    [[nodiscard]] std::string programFolder() const override { return m_programFolder; }
    bool openInBrowser(const std::string& path) override
    {
        m_browsedPaths.push_back(path);
        return m_browserStarts;
    }
    void runWithProgress(std::string_view caption, ProgressTask& task) override;
    MidiSystem& midiSystem() override;

    // --- dialogs ---
    void queueDialog(int templateId, DialogScript script);
    /// Scripts not used yet.
    [[nodiscard]] std::size_t pendingDialogs() const { return m_dialogScripts.size(); }
    /// The template of every dialog run, in order (modeless ones too).
    [[nodiscard]] const std::vector<int>& dialogsRun() const { return m_dialogsRun; }
    /// The window of a modeless dialog of this template that still shows, or null.
    [[nodiscard]] HeadlessDialogWindow* modelessWindow(int templateId) const;

    // --- message boxes ---
    void queueAnswer(int answer);
    /// The answer of questions of this kind when none is queued (Ok boxes always answer IDOK).
    void setDefaultAnswer(MessageBoxButtons buttons, int answer);
    [[nodiscard]] const std::vector<MessageBoxRecord>& messageBoxes() const { return m_messageBoxes; }
    /// The text of the last message box; empty when none was shown.
    [[nodiscard]] std::string lastMessage() const;
    [[nodiscard]] std::size_t pendingAnswers() const { return m_answers.size(); }
    void clearMessageBoxes() { m_messageBoxes.clear(); }

    // --- wait cursor, tones, context menus ---
    /// Begins minus ends: 0 when every wait cursor has ended.
    [[nodiscard]] int waitCursorDepth() const { return m_waitDepth; }
    [[nodiscard]] int waitCursorBegins() const { return m_waitBegins; }
    [[nodiscard]] const std::vector<ToneRecord>& tones() const { return m_tones; }
    [[nodiscard]] const std::vector<ContextMenuRecord>& contextMenus() const { return m_contextMenus; }
    /// The user picks this command from the next context menu shown.
    void queueContextMenuChoice(int commandId) { m_menuChoices.push_back(commandId); }
    /// Where a picked context-menu command goes (the command router, for instance).
    void setCommandSink(std::function<void(int commandId)> sink) { m_commandSink = std::move(sink); }

    // --- file dialogs ---
    /// The next Open (Save As) dialog answers this path, or is cancelled for std::nullopt.
    void queueOpenFileName(std::optional<std::string> path)
    {
        m_openNames.push_back(path ? std::vector<std::string>{std::move(*path)} : std::vector<std::string>{});
    }
    /// The next Open dialog answers these paths (the one-file dialog the first).
    void queueOpenFileNames(std::vector<std::string> paths) { m_openNames.push_back(std::move(paths)); }
    /// The next Save dialog is given this name, typed while the type at
    /// `chosenType` is chosen (SaveFileName.h counts the types), or is
    /// cancelled for std::nullopt. The name returned is savedFileName's; when
    /// that file exists, the replace question is asked as the next message
    /// box, and any answer but Yes cancels the dialog.
    void queueSaveFileName(std::optional<std::string> path, int chosenType = 0)
    {
        m_saveNames.push_back({std::move(path), chosenType});
    }
    [[nodiscard]] const std::vector<FileDialogRequest>& openRequests() const { return m_openRequests; }
    [[nodiscard]] const std::vector<FileDialogRequest>& saveRequests() const { return m_saveRequests; }

    // --- HTTP ---
    void queueHttpResponse(HttpResponse response) { m_httpResponses.push_back(std::move(response)); }
    void setUnscriptedHttpResponse(HttpResponse response) { m_unscriptedHttp = std::move(response); }
    [[nodiscard]] const std::vector<HttpRequestRecord>& httpRequests() const { return m_httpRequests; }
    /// The URL of the last request; empty when none was made.
    [[nodiscard]] std::string lastUrl() const;
    [[nodiscard]] std::string lastUserAgent() const;

    // --- status bar ---
    /// Every text shown in the status bar, in order.
    [[nodiscard]] const std::vector<std::string>& statusTexts() const { return m_statusTexts; }
    /// Every text put on the system clipboard, in order.
    [[nodiscard]] const std::vector<std::string>& copiedTexts() const { return m_copiedTexts; }
    /// Every file shown in the browser, in order.
    [[nodiscard]] const std::vector<std::string>& browsedPaths() const { return m_browsedPaths; }
    /// The folder programFolder() reports (empty unless set), and whether a browser starts.
    void setProgramFolder(std::string folder) { m_programFolder = std::move(folder); }
    void setBrowserStarts(bool starts) { m_browserStarts = starts; }

    // --- progress and MIDI ---
    /// The caption of every progress run, in order.
    [[nodiscard]] const std::vector<std::string>& progressCaptions() const { return m_progressCaptions; }
    /// The next progress run is cancelled, as the user's Cancel does, once
    /// its task has come to `permille`.
    void cancelNextProgressAt(int permille) { m_cancelAt = permille; }
    /// The system midiSystem() gives (not owned); without one it throws MidiError.
    void setMidiSystem(MidiSystem* system) { m_midiSystem = system; }
    // --- profile and home ---
    [[nodiscard]] HeadlessProfileStore& profileStore() { return m_profile; }
    /// The home folder the port reports; "/" unless changed.
    void setHomeFolder(std::string folder) { m_homeFolder = std::move(folder); }

private:
    struct QueuedDialog {
        int templateId;
        DialogScript script;
    };

    /// Takes the script queued for the dialog, if any; throws when the next one is another dialog's.
    DialogScript takeScript(const CDialog& dialog);

    std::deque<QueuedDialog> m_dialogScripts;
    std::vector<int> m_dialogsRun;
    std::vector<std::unique_ptr<HeadlessDialogWindow>> m_modeless;
    int m_modalDepth = 0; ///< modal dialogs running now

    std::deque<int> m_answers;
    int m_yesNoDefault = 6;       // IDYES
    int m_yesNoCancelDefault = 6; // IDYES
    std::vector<MessageBoxRecord> m_messageBoxes;

    int m_waitDepth = 0;
    int m_waitBegins = 0;
    std::vector<ToneRecord> m_tones;
    std::vector<ContextMenuRecord> m_contextMenus;
    std::deque<int> m_menuChoices;
    std::function<void(int)> m_commandSink;

    std::deque<std::vector<std::string>> m_openNames; ///< empty: cancelled
    struct QueuedSaveName {
        std::optional<std::string> typed;
        int chosenType;
    };
    std::deque<QueuedSaveName> m_saveNames;
    std::vector<FileDialogRequest> m_openRequests;
    std::vector<FileDialogRequest> m_saveRequests;

    std::deque<HttpResponse> m_httpResponses;
    HttpResponse m_unscriptedHttp{HttpResponse::Outcome::Error, 1, {}};
    std::vector<HttpRequestRecord> m_httpRequests;

    std::vector<std::string> m_statusTexts;
    std::vector<std::string> m_copiedTexts;
    std::vector<std::string> m_browsedPaths;
    std::string m_programFolder;
    bool m_browserStarts = true;
    HeadlessProfileStore m_profile;
    std::string m_homeFolder = "/";
    std::vector<std::string> m_progressCaptions;
    std::optional<int> m_cancelAt;
    MidiSystem* m_midiSystem = nullptr;
};

} // namespace quorvex
