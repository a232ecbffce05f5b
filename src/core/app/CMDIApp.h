#pragma once

// core
#include "core/document/OpenDocuments.h"
#include "core/routing/CommandTarget.h"
#include "DocumentCommands.h"
#include "RecentFileList.h"
#include "WindowPlacement.h"
#include "core/view/ItemClipboard.h"

// std
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

class CMDIDoc;
class CMyFormView;
class IDocumentWindows;
class AuditionAsYouGo;
class ProgramDetailsWindow;
class UiPort;

/// One entry of the Window menu's list of document windows.
struct WindowListEntry {
    CMyFormView* view = nullptr;
    std::string text;    ///< "&2 live.pcg:1": the number, a space and the window's caption
    bool active = false; ///< the active window, marked in the menu
};

/// The application object: the open documents and their views, the untitled
/// numbering, the recent-file list, the item clipboard, and the commands of
/// the application (New, Open, the recent files, Exit, About) and of the
/// active document (Close, Save, Save As). It knows no window toolkit: it
/// talks to the user through the UiPort and to the windows through
/// IDocumentWindows.
class CMDIApp : public CCmdTarget, public IOpenDocuments {
public:
    /// The profile's company key and the application name.
    static constexpr std::string_view kRegistryKey = "Halverd Inc.";
    static constexpr std::string_view kAppName = "Quorvex";
    static constexpr int kRecentFileCount = 4;
    /// What the captions and the Window menu add to the name of a document
    /// with unsaved changes.
    static constexpr std::string_view kModifiedMark = " *";

    explicit CMDIApp(UiPort& ui);
    ~CMDIApp() override;
    CMDIApp(const CMDIApp&) = delete;
    CMDIApp& operator=(const CMDIApp&) = delete;

    // --- start and end ---

    /// Reads the recent-file list, the folder last used in a file dialog and
    /// the main window's placement from the profile.
    void LoadStdProfileSettings();
    /// Writes them back to the profile; the placement once the window has told it.
    void SaveStdProfileSettings();
    /// Where the main window goes on the screens there are now (their areas
    /// free for windows, the primary first); nothing when the profile keeps
    /// no placement, and the window opens where the window system puts it.
    [[nodiscard]] std::optional<WindowPlacement> GetMainWindowPlacement(std::span<const Rect> screens) const;
    /// The main window's placement as it is at the end, for the profile.
    void SetMainWindowPlacement(const WindowPlacement& placement);
    /// The windows the documents are shown in; set once the main window exists.
    void SetMainWindow(IDocumentWindows* windows);
    /// Acts on the files of the command line: none (or only empty names)
    /// creates a new document as New does, otherwise every file opens as OpenFiles() opens them. False
    /// when files were given and none of them opened (the failures have been
    /// reported); start-up then fails.
    bool ProcessShellCommand(const std::vector<std::string>& arguments);
    /// Another start of the program for this user and display handed its
    /// files over (full paths) and ended: they open as the files of a drop
    /// do. With none there is nothing to open; the shell brings the main
    /// window to the front either way.
    void OnOtherStart(const std::vector<std::string>& paths);
    /// Asks every modified document whether to save it, then closes every
    /// document. False when the user cancelled or a save failed: everything
    /// stays open. The main window calls it when it is asked to close.
    bool CloseAllForExit();
    /// The end of the program: writes the profile.
    void ExitInstance();
    /// The program has nothing else to do for now: the captions of every
    /// document whose modified flag changed since they were given (a command,
    /// a save, an Undo back to the saved state) follow it, and the selection
    /// the user moved to is auditioned when the option asks for it.
    void OnIdle();

    // --- application commands ---

    /// Creates a new untitled document with one window; null when it could not
    /// be made ("Failed to create empty document." has been shown).
    CMDIDoc* OnFileNew();
    void OnFileOpen();
    /// Opens path in a new window, or activates the first window of the
    /// document that already shows that file. Null when the open failed; the
    /// failure has been reported.
    CMDIDoc* OpenDocumentFile(const std::string& path);
    /// Opens several files, in the order given, each as Open opens one; a file
    /// already open is brought forward. The files that cannot be opened are
    /// reported together in one message, one line each, every line naming its
    /// file. Returns how many of the files are open afterwards.
    int OpenFiles(const std::vector<std::string>& paths);
    /// Opens the recent-file entry of command id (57616 is the first); an
    /// entry whose file cannot be opened is removed.
    void OnOpenRecentFile(int id);
    /// Files dropped on the main window: they open as OpenFiles() opens them.
    void OnDropFiles(const std::vector<std::string>& paths);
    void OnAppExit();
    /// Receive From Instrument: what it receives opens in a new untitled
    /// document; nothing opens when it was cancelled or failed.
    void OnReceiveFromInstrument();

    // --- document commands, on the given document ---

    /// Closes the document with all its windows, after the save question.
    void OnFileClose(CMDIDoc& doc);
    /// Saves to the document's path, or asks for one as Save As does when
    /// the document must be saved under a new name. True when it was written.
    bool OnFileSave(CMDIDoc& doc);
    bool OnFileSaveAs(CMDIDoc& doc);
    /// The save question: true when the document may close (not modified,
    /// No, or Yes and the save succeeded).
    bool SaveModified(CMDIDoc& doc);

    // --- windows ---

    /// Opens another window with its own view on the active document.
    CMyFormView* OnWindowNew();
    /// The user closes the window of view: the last window of a document asks
    /// the save question first. True when the window has been taken away.
    bool CloseView(CMyFormView& view);
    /// The window system made the window of view active (null: none is).
    void OnActivateView(CMyFormView* view);
    /// The Window menu's list of document windows, in the order given (the
    /// windows' own order), numbered from 1: each caption with its '&'
    /// doubled, so that it shows as itself and no access letter but the
    /// number's; the active window is marked. Views that are not open are left out.
    [[nodiscard]] std::vector<WindowListEntry> GetWindowList(const std::vector<CMyFormView*>& windowOrder) const;
    /// The rule of the Window commands (New Window, Cascade, Tile, Arrange
    /// Icons): they act on document windows, so they need one.
    void OnUpdateWindowCommand(CCmdUI& ui) const;

    // --- state ---

    [[nodiscard]] CMyFormView* GetActiveView() const { return m_activeView; }
    [[nodiscard]] CMDIDoc* GetActiveDocument() const override;
    /// The open documents, oldest first.
    [[nodiscard]] std::vector<CMDIDoc*> GetDocuments() const override;
    /// The views of a document in the order their windows were opened.
    [[nodiscard]] std::vector<CMyFormView*> GetViews(const CMDIDoc& doc) const;
    /// The name a document is shown by: its title, and where another open
    /// document has the same title, " — " and as much of its folder as tells
    /// the two apart, at least its last two folders ("set10.pcg — lib/a").
    [[nodiscard]] std::string GetDocumentName(const CMDIDoc& doc) const override;
    /// The caption of a view's window: the document's name, ":n" while the
    /// document has several windows, and kModifiedMark while it has unsaved changes.
    [[nodiscard]] std::string GetWindowCaption(const CMyFormView& view) const;
    /// "Quorvex - " and the active document's name, with kModifiedMark while
    /// it has unsaved changes; "Quorvex" without one.
    [[nodiscard]] std::string GetFrameCaption() const;
    [[nodiscard]] const RecentFileList& GetRecentFiles() const { return m_recentFiles; }
    /// The size a new document window opens at: the one last given to a
    /// document window, kept in the profile.
    [[nodiscard]] WindowSize GetDocumentWindowSize() const { return m_documentWindowSize; }
    /// The user gave a document window this size (not a maximised or
    /// minimised one, nor one that Tile laid out).
    void SetDocumentWindowSize(WindowSize size);
    /// The target of the active document's commands on the command route.
    [[nodiscard]] CCmdTarget& GetDocumentTarget() { return m_documentCommands; }
    /// The item clipboard every view shares (the Library window copies onto it too).
    [[nodiscard]] ItemClipboard& GetClipboard() { return m_clipboard; }
    [[nodiscard]] UiPort& ui() const { return m_ui; }

private:
    struct OpenDocument;

    void registerCommands();
    /// Gives doc a window with a new view; false when it could not be made.
    bool createView(OpenDocument& entry);
    /// Opens path in a new window, or brings forward the document that shows
    /// it; on failure the message for the user (naming the file) goes into
    /// failure and the result is null.
    CMDIDoc* openFile(const std::string& path, std::string& failure);
    /// Asks for a name when path is empty, writes, and on success takes the new path.
    bool doSave(CMDIDoc& doc, std::string path);
    /// Where a file dialog opens: the folder of doc's file, else the folder
    /// last used in a file dialog (while it exists), else the home folder.
    [[nodiscard]] std::string dialogFolder(const CMDIDoc* doc) const;
    /// The folder of a name the user chose in a file dialog becomes the one last used.
    void rememberFolder(const std::string& chosenPath);
    /// Takes the windows of the document away and destroys it.
    void closeDocument(CMDIDoc& doc);
    /// Takes away a document whose window could not be made, with any views it has.
    void discardDocument(OpenDocument* entry);
    void destroyView(CMyFormView& view);
    void updateCaptions(const CMDIDoc& doc);
    /// Every window's caption: a document opened, closed or renamed may give
    /// another one's name its folder, or take it away.
    void updateAllCaptions();
    void updateFrameCaption();
    [[nodiscard]] OpenDocument* findEntry(const CMDIDoc& doc) const;
    [[nodiscard]] OpenDocument* findEntry(const CMyFormView& view) const;
    [[nodiscard]] CMDIDoc* findOpenDocument(const std::string& path) const;

    UiPort& m_ui;
    IDocumentWindows* m_windows = nullptr;
    std::string m_untitledName;   ///< field 2 of the document string: "Untitled PCG"
    int m_untitledCount = 0;      ///< untitled documents made so far; numbers are never reused
    RecentFileList m_recentFiles{kRecentFileCount};
    std::optional<WindowPlacement> m_windowPlacement;
    WindowSize m_documentWindowSize = kDefaultDocumentWindowSize;
    bool m_documentWindowSized = false; ///< the user gave a size since the start
    std::string m_lastFolder;     ///< the folder of the name last chosen in a file dialog
    ItemClipboard m_clipboard;
    DocumentCommands m_documentCommands;
    /// The Program Details window, which follows the active view; it goes
    /// after the documents.
    std::unique_ptr<ProgramDetailsWindow> m_programDetails;
    std::unique_ptr<AuditionAsYouGo> m_auditionAsYouGo;
    std::vector<std::unique_ptr<OpenDocument>> m_documents;
    CMyFormView* m_activeView = nullptr;
    /// Views in the order they were last active, most recent last: the one
    /// to activate when the active window closes.
    std::vector<CMyFormView*> m_activationOrder;
};

} // namespace quorvex
