// core
#include "CMDIApp.h"
#include "core/resources/CommandIds.h"
#include "IDocumentWindows.h"
#include "core/resources/Resources.h"
#include "core/document/CMDIDoc.h"
#include "core/features/AppFeatures.h"
#include "core/features/ViewFeatures.h"
#include "core/programs/ProgramDetailsWindow.h"
#include "core/transfer/AuditionAsYouGo.h"
#include "core/transfer/TransferCommands.h"
#include "core/edits/ReceivedBanks.h"
#include "core/document/DocumentFile.h"
#include "core/document/SyxFile.h"
#include "core/ui/MidiSettings.h"
#include "core/ui/UiPort.h"
#include "core/view/CMyFormView.h"

// std
#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

namespace quorvex {

namespace {

constexpr std::string_view kFailedToCreate = "Failed to create empty document.";
// SaveModified replaces the %1 without testing that it was found, so the text must keep it:
// replace at npos throws.
constexpr std::string_view kSaveQuestion = "Save changes to %1?";
/// The file type offered beside PCG files in Open and Save As.
const FileType kSyxFileType{"SysEx Files", ".syx"};
/// The most lines of what reading passed over that one message box shows.
constexpr std::size_t kNotesShown = 20;

/// The message after opening a .syx file that held what has no place in the
/// document: the notes one a line, a long list cut.
std::string readNotesMessage(const std::string& fileName, const std::vector<std::string>& notes)
{
    std::string text = "Not everything in " + fileName + " could be read:\n";
    for (std::size_t i = 0; i < notes.size() && i < kNotesShown; ++i)
        text += "\n" + notes[i];
    // With 23 notes, 20 are shown and the last line reads "... and 3 more".
    if (notes.size() > kNotesShown)
        text += "\n... and " + std::to_string(notes.size() - kNotesShown) + " more";
    return text;
}
constexpr std::string_view kSettingsSection = "Settings";
constexpr std::string_view kLastFolderKey = "Last Folder";
/// The most failures one message lists by name; the rest are counted.
constexpr std::size_t kMostFailuresListed = 12;

/// Field n (counted from 0) of a "\n"-separated resource string.
std::string stringField(std::string_view text, int n)
{
    // Each turn drops one field with its line feed. For "a\nb\nc" and n = 1, "a\n" goes and "b" is
    // returned; when there are too few fields the result is empty.
    for (int i = 0; i < n; ++i) {
        const auto next = text.find('\n');
        if (next == std::string_view::npos)
            return {};
        text.remove_prefix(next + 1);
    }
    // The last field has no line feed after it; find then gives npos and substr takes the rest.
    return std::string(text.substr(0, text.find('\n')));
}

/// The form two paths are compared in to find a file that is already open:
/// symbolic links and "..", "." resolved as far as the path exists.
std::string comparablePath(const std::string& path)
{
    // The error_code overload reports a file system failure instead of throwing, and the
    // comparison then falls back to DocumentFile::fullPath.
    std::error_code error;
    const auto canonical = std::filesystem::weakly_canonical(std::filesystem::path(path), error);
    return error ? DocumentFile::fullPath(path) : canonical.string();
}

} // namespace

/// One open document with its views, in the order their windows were opened.
struct CMDIApp::OpenDocument {
    std::unique_ptr<CMDIDoc> doc;
    std::vector<std::unique_ptr<CMyFormView>> views;
    bool markShown = false; ///< the captions given to the windows carry the modified mark
};

CMDIApp::CMDIApp(UiPort& ui)
    : m_ui(ui),
      m_untitledName(stringField(loadString(IDR_PCGTYPE), 1)),
      m_documentCommands(*this),
      m_programDetails(std::make_unique<ProgramDetailsWindow>(ui)),
      m_auditionAsYouGo(std::make_unique<AuditionAsYouGo>(ui))
{
    registerCommands();
}

CMDIApp::~CMDIApp()
{
    // Views detach from their documents, so they go first.
    for (auto& entry : m_documents)
        entry->views.clear();
}

void CMDIApp::OnReceiveFromInstrument()
{
    // The transfer fills a document of its own: a failure leaves every open
    // document as it was, and only a whole receive gets a window.
    const std::unique_ptr<CMDIDoc> received = receiveFromInstrument(m_ui);
    if (!received)
        return;
    CMDIDoc* doc = OnFileNew();
    if (!doc)
        return;
    // The received banks are where the new document starts: Undo never goes past them.
    fillReceivedBanks(*doc, *received);
}

// The handlers capture this, so they must not be run after the application object is gone.
void CMDIApp::registerCommands()
{
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    // One command for each place in the recent-file list. The id is captured by value, so each
    // handler keeps its own.
    for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id)
        OnCommand(
            id, [this, id] { OnOpenRecentFile(id); },
            [this, id](CCmdUI& ui) {
                // With three remembered paths, only the first three ids are enabled.
                ui.Enable(static_cast<std::size_t>(id - ID_FILE_MRU_FILE1) < m_recentFiles.paths().size());
            });
    OnCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    OnCommand(ID_TOOLS_RECEIVE, [this] { OnReceiveFromInstrument(); });
    registerAppFeatures(*this, m_ui, *this);
}

// --- start and end ---

void CMDIApp::LoadStdProfileSettings()
{
    m_recentFiles.read(m_ui.profile());
    m_lastFolder = m_ui.profile().getString(kSettingsSection, kLastFolderKey);
    m_windowPlacement = readWindowPlacement(m_ui.profile());
    m_documentWindowSize = readDocumentWindowSize(m_ui.profile());
}

void CMDIApp::SaveStdProfileSettings()
{
    m_recentFiles.write(m_ui.profile());
    // An empty folder is not written, so it cannot replace one stored earlier.
    if (!m_lastFolder.empty())
        m_ui.profile().setString(kSettingsSection, kLastFolderKey, m_lastFolder);
    if (m_windowPlacement)
        writeWindowPlacement(m_ui.profile(), *m_windowPlacement);
    // The flag is set by SetDocumentWindowSize and not by reading the profile, so a size that was
    // merely read is not written back.
    if (m_documentWindowSized)
        writeDocumentWindowSize(m_ui.profile(), m_documentWindowSize);
}

void CMDIApp::SetDocumentWindowSize(WindowSize size)
{
    // A size without area is ignored and the previous one kept. Otherwise width and height are
    // raised to their minimum separately.
    if (size.width <= 0 || size.height <= 0)
        return;
    m_documentWindowSize = WindowSize{std::max(size.width, kMinimumDocumentWindowSize.width),
                                      std::max(size.height, kMinimumDocumentWindowSize.height)};
    m_documentWindowSized = true;
}

std::optional<WindowPlacement> CMDIApp::GetMainWindowPlacement(std::span<const Rect> screens) const
{
    if (!m_windowPlacement)
        return std::nullopt;
    // The fitted placement is only returned; m_windowPlacement keeps what was stored, and that is
    // what gets saved.
    return fitToScreens(*m_windowPlacement, screens);
}

void CMDIApp::SetMainWindowPlacement(const WindowPlacement& placement)
{
    m_windowPlacement = placement;
}

// Must be given a window port before documents are made or opened: while m_windows is null,
// createView fails and takes the new document with it. The caption is set at once, as changes made
// before had nowhere to show.
void CMDIApp::SetMainWindow(IDocumentWindows* windows)
{
    m_windows = windows;
    updateFrameCaption();
}

// With no arguments, all_of over the empty list is true and a new document is made. Otherwise the
// result is true if at least one file is open afterwards, even when others failed.
bool CMDIApp::ProcessShellCommand(const std::vector<std::string>& arguments)
{
    // An empty argument names no file.
    if (std::ranges::all_of(arguments, &std::string::empty)) {
        // A failing New has been reported; the main window still stands.
        OnFileNew();
        return true;
    }
    return OpenFiles(arguments) > 0;
}

void CMDIApp::OnOtherStart(const std::vector<std::string>& paths)
{
    OpenFiles(paths);
}

bool CMDIApp::CloseAllForExit()
{
    for (CMDIDoc* doc : GetDocuments())
        if (!SaveModified(*doc))
            return false;
    for (CMDIDoc* doc : GetDocuments())
        closeDocument(*doc);
    m_programDetails->close();
    return true;
}

void CMDIApp::ExitInstance()
{
    // The windows beside the documents end with the program.
    m_programDetails->close();
    SaveStdProfileSettings();
}

// --- application commands ---

CMDIDoc* CMDIApp::OnFileNew()
{
    // Declared outside the try so that the cleanup below can find a document already added when a
    // later step fails.
    OpenDocument* added = nullptr;
    try {
        auto entry = std::make_unique<OpenDocument>();
        entry->doc = std::make_unique<CMDIDoc>();
        if (entry->doc->OnNewDocument()) {
            // The number is taken only by a document that comes into being.
            entry->doc->SetTitle(m_untitledName + std::to_string(m_untitledCount + 1));
            added = m_documents.emplace_back(std::move(entry)).get();
            if (createView(*added)) {
                ++m_untitledCount;
                return added->doc.get();
            }
        }
    } catch (const std::bad_alloc&) {
    }
    // Reached when OnNewDocument or createView returns false or memory runs out. If nothing was
    // added yet, the pointer is null and discardDocument does nothing.
    discardDocument(added);
    m_ui.messageBox(kFailedToCreate);
    return nullptr;
}

void CMDIApp::OnFileOpen()
{
    FileDialogRequest request;
    request.title = "Open";
    request.defaultExtension = stringField(loadString(IDR_PCGTYPE), 4);
    request.alsoOffered = {kSyxFileType};
    request.allKindsLabel = "Trinity Files";
    request.initialFolder = dialogFolder(GetActiveDocument());
    const std::vector<std::string> paths = m_ui.openFileNames(request);
    if (paths.empty())
        return;
    rememberFolder(paths.front());
    OpenFiles(paths);
}

CMDIDoc* CMDIApp::OpenDocumentFile(const std::string& path)
{
    std::string failure;
    CMDIDoc* doc = openFile(path, failure);
    if (!doc)
        m_ui.messageBox(failure);
    return doc;
}

int CMDIApp::OpenFiles(const std::vector<std::string>& paths)
{
    // Counts files that are open afterwards, including those that were open before, since openFile
    // returns their document too.
    int open = 0;
    std::vector<std::string> failures;
    for (const std::string& path : paths) {
        if (path.empty())
            continue;
        std::string failure;
        if (openFile(path, failure))
            ++open;
        else
            failures.push_back(std::move(failure));
    }
    if (failures.empty())
        return open;
    std::string text;
    // With 15 failures, 12 are listed and the line below counts the other 3. One box for all of
    // them spares the user a message per file.
    for (std::size_t i = 0; i < failures.size() && i < kMostFailuresListed; ++i)
        text += (i ? "\n" : "") + failures[i];
    if (failures.size() > kMostFailuresListed)
        text += "\n" + std::to_string(failures.size() - kMostFailuresListed) + " more files could not be opened.";
    m_ui.messageBox(text);
    return open;
}

CMDIDoc* CMDIApp::openFile(const std::string& path, std::string& failure)
{
    const std::string fullPath = DocumentFile::fullPath(path);
    if (CMDIDoc* open = findOpenDocument(path)) {
        const auto views = GetViews(*open);
        if (!views.empty() && m_windows)
            m_windows->activateDocumentWindow(*views.front());
        if (!views.empty())
            OnActivateView(views.front());
        m_recentFiles.add(open->GetPathName());
        return open;
    }

    auto entry = std::make_unique<OpenDocument>();
    try {
        entry->doc = std::make_unique<CMDIDoc>();
        WaitCursor wait(m_ui);
        // The full path: the recent-file list must name the file from any folder.
        openDocument(*entry->doc, fullPath);
    } catch (const FileError& error) {
        failure = error.messageNamingFile();
        // What is wrong with the file's contents, as quorvex-cli says it:
        // "Unexpected file format. (the file ends inside the program section)".
        if (error.code() == FileErrorCode::BadFormat && !error.detail().empty())
            failure += " (" + error.detail() + ")";
        return nullptr;
    } catch (const std::exception&) {
        failure = fullPath + ": " + fileErrorMessage(FileErrorCode::OpenFailed, fullPath);
        return nullptr;
    }

    OpenDocument* added = nullptr;
    bool shown = false;
    try {
        added = m_documents.emplace_back(std::move(entry)).get();
        shown = createView(*added);
    } catch (const std::bad_alloc&) {
    }
    if (!shown) {
        discardDocument(added);
        failure = fullPath + ": " + std::string(kFailedToCreate);
        return nullptr;
    }
    m_recentFiles.add(added->doc->GetPathName());
    // Another document of the same name now shows its folder.
    updateAllCaptions();
    updateFrameCaption();
    // Told once, with the document's window already showing what was read.
    if (CMDIDoc& doc = *added->doc; !doc.m_readNotes.empty()) {
        const std::vector<std::string> notes = std::move(doc.m_readNotes);
        doc.m_readNotes.clear();
        m_ui.messageBox(readNotesMessage(DocumentFile::fileName(doc.GetPathName()), notes));
    }
    return added->doc.get();
}

void CMDIApp::OnOpenRecentFile(int id)
{
    const auto index = static_cast<std::size_t>(id - ID_FILE_MRU_FILE1);
    if (index >= m_recentFiles.paths().size())
        return;
    // A copy and not a reference, because opening the file changes the list this path comes from.
    const std::string path = m_recentFiles.paths()[index];
    if (!OpenDocumentFile(path)) {
        // The list may have changed while the failure was shown; remove by name.
        const auto& paths = m_recentFiles.paths();
        const auto it = std::ranges::find(paths, path);
        if (it != paths.end())
            m_recentFiles.remove(static_cast<std::size_t>(it - paths.begin()));
    }
}

void CMDIApp::OnDropFiles(const std::vector<std::string>& paths)
{
    OpenFiles(paths);
}

void CMDIApp::OnAppExit()
{
    // Exit is closing the main window, which asks the documents (CloseAllForExit).
    if (m_windows)
        m_windows->closeMainWindow();
}

// --- document commands ---

void CMDIApp::OnFileClose(CMDIDoc& doc)
{
    if (!SaveModified(doc))
        return;
    closeDocument(doc);
}

bool CMDIApp::OnFileSave(CMDIDoc& doc)
{
    // An empty path makes doSave ask for a name.
    return doSave(doc, DocumentFile::saveNeedsNewName(doc) ? std::string() : doc.GetPathName());
}

bool CMDIApp::OnFileSaveAs(CMDIDoc& doc)
{
    return doSave(doc, std::string());
}

// True means the caller may go on and close: nothing was changed, the save succeeded, or the user
// chose No. False means the document must stay open.
bool CMDIApp::SaveModified(CMDIDoc& doc)
{
    if (!doc.IsModified())
        return true;
    const std::string name =
        doc.GetPathName().empty() ? doc.GetTitle() : DocumentFile::fileName(doc.GetPathName());
    std::string text(kSaveQuestion);
    text.replace(text.find("%1"), 2, name);
    switch (m_ui.messageBox(text, MessageBoxButtons::YesNoCancel)) {
    // A cancelled Save As dialog or a failed write gives false here, so the changes are not lost
    // by closing.
    case IDYES:
        return OnFileSave(doc);
    case IDNO:
        return true;
    // Cancel and any answer other than Yes or No keep the document open.
    default:
        return false;
    }
}

// Saves to path, or asks for a name when path is empty. Returns false, with the document still
// open, when the user backs out or the write fails.
bool CMDIApp::doSave(CMDIDoc& doc, std::string path)
{
    // Noted now because path is filled in below; the recent-file list is updated only when a name
    // was asked for.
    const bool asked = path.empty();
    if (asked) {
        FileDialogRequest request;
        request.title = "Save As";
        request.proposedName = DocumentFile::proposedSaveAsName(doc);
        request.defaultExtension = stringField(loadString(IDR_PCGTYPE), 4);
        request.alsoOffered = {kSyxFileType};
        // A document without a file starts in the folder of the active document. If that has no
        // file either, dialogFolder goes on to the remembered folder and then the home folder.
        request.initialFolder = dialogFolder(doc.GetPathName().empty() ? GetActiveDocument() : &doc);
        const auto chosen = m_ui.saveFileName(request);
        if (!chosen)
            return false;
        path = *chosen;
        rememberFolder(path);
    }
    // A .syx file cannot hold everything a PCG file can: nothing is left out
    // unless the user agrees.
    if (const SyxLeftOut leftOut = DocumentFile::leftOutBySave(doc, DocumentFile::fullPath(path));
        leftOut.any() && m_ui.messageBox(leftOut.text() + " Save without them?", MessageBoxButtons::YesNo) != IDYES)
        return false;
    // A document with no channel of its own goes out on the instrument's,
    // and keeps it as the channel of the file it now is.
    const std::optional<int> ownChannel = doc.m_syxChannel;
    // Set before saving because saveDocument is handed only the document and the path. Both
    // handlers below put ownChannel back, so a failed save does not leave the document with a
    // channel it did not have.
    if (!ownChannel && DocumentFile::saveFormat(doc, DocumentFile::fullPath(path)) == DocumentFormat::Syx)
        doc.m_syxChannel = MidiSettings::load(m_ui.profile()).channel;
    try {
        WaitCursor wait(m_ui);
        saveDocument(doc, DocumentFile::fullPath(path));
    } catch (const FileError& error) {
        doc.m_syxChannel = ownChannel;
        m_ui.messageBox(error.message());
        return false;
    } catch (const std::exception&) {
        doc.m_syxChannel = ownChannel;
        m_ui.messageBox(fileErrorMessage(FileErrorCode::SaveFailed, DocumentFile::fullPath(path)));
        return false;
    }
    if (asked)
        m_recentFiles.add(doc.GetPathName());
    // The title follows the file's name, and so may the names of others.
    updateAllCaptions();
    updateFrameCaption();
    return true;
}

std::string CMDIApp::dialogFolder(const CMDIDoc* doc) const
{
    if (doc && !doc->GetPathName().empty())
        return std::filesystem::path(doc->GetPathName()).parent_path().string();
    // A remembered folder that has gone since is no place to start.
    std::error_code error;
    // The error_code overload makes a folder that cannot be examined count as absent instead of
    // throwing.
    if (!m_lastFolder.empty() && std::filesystem::is_directory(m_lastFolder, error))
        return m_lastFolder;
    return m_ui.homeFolder();
}

void CMDIApp::rememberFolder(const std::string& chosenPath)
{
    // "/sets/live/a.pcg" is remembered as "/sets/live". It reaches the profile only through
    // SaveStdProfileSettings.
    m_lastFolder = std::filesystem::path(DocumentFile::fullPath(chosenPath)).parent_path().string();
}

// --- windows ---

CMyFormView* CMDIApp::OnWindowNew()
{
    CMDIDoc* doc = GetActiveDocument();
    if (!doc)
        return nullptr;
    // Not tested for null: the active view belongs to an entry in m_documents, so its document is
    // found there.
    OpenDocument* entry = findEntry(*doc);
    bool shown = false;
    try {
        shown = createView(*entry);
    } catch (const std::bad_alloc&) {
    }
    // The document and its other windows stay; only the additional view is missing.
    if (!shown) {
        m_ui.messageBox(kFailedToCreate);
        return nullptr;
    }
    // createView appends, so the new view is the last one.
    return entry->views.back().get();
}

bool CMDIApp::CloseView(CMyFormView& view)
{
    OpenDocument* entry = findEntry(view);
    if (!entry)
        return false;
    // While another window shows the document nothing can be lost, so there is no question.
    // Closing the last window closes the document and has to ask first.
    if (entry->views.size() > 1) {
        destroyView(view);
        return true;
    }
    if (!SaveModified(*entry->doc))
        return false;
    closeDocument(*entry->doc);
    return true;
}

void CMDIApp::OnActivateView(CMyFormView* view)
{
    if (view && !findEntry(*view))
        return;
    m_activeView = view;
    if (view) {
        std::erase(m_activationOrder, view);
        m_activationOrder.push_back(view);
    }
    m_programDetails->follow(view);
    updateFrameCaption();
}

std::vector<WindowListEntry> CMDIApp::GetWindowList(const std::vector<CMyFormView*>& windowOrder) const
{
    std::vector<WindowListEntry> entries;
    for (CMyFormView* view : windowOrder) {
        if (!view || !findEntry(*view))
            continue;
        std::string caption;
        // In a menu text a single '&' marks the access key, so those in the name are doubled:
        // "Rock & Pop" becomes "Rock && Pop".
        for (const char c : GetWindowCaption(*view)) {
            caption += c;
            if (c == '&')
                caption += '&';
        }
        // Counts the entries made so far and not the position in windowOrder, so skipped views
        // leave no gap in the numbers.
        const std::string number = std::to_string(entries.size() + 1);
        entries.push_back(WindowListEntry{view, '&' + number + ' ' + caption, view == m_activeView});
    }
    return entries;
}

void CMDIApp::OnUpdateWindowCommand(CCmdUI& ui) const
{
    const bool anyWindow = std::ranges::any_of(m_documents, [](const auto& entry) { return !entry->views.empty(); });
    ui.Require(anyWindow, "no document window is open");
}

bool CMDIApp::createView(OpenDocument& entry)
{
    if (!m_windows)
        return false;
    auto view = std::make_unique<CMyFormView>(*entry.doc, m_ui, m_clipboard);
    registerViewFeatures(*view, SharedViewFeatures{m_programDetails.get()});
    // The windows that follow the active view follow its selection too.
    view->addSelectionWatcher([this](CMyFormView& changed, bool byUser) {
        if (&changed != m_activeView)
            return;
        m_programDetails->follow(&changed);
        if (byUser)
            m_auditionAsYouGo->selectionMoved(changed);
    });
    IViewWindow* window = m_windows->createDocumentWindow(*view);
    if (!window)
        return false;
    CMyFormView& added = *entry.views.emplace_back(std::move(view));
    added.Create(*window);
    added.OnInitialUpdate();
    updateCaptions(*entry.doc);
    m_windows->activateDocumentWindow(added);
    OnActivateView(&added);
    return true;
}

// Closes without asking, so SaveModified must have been passed first if changes matter. Once the
// last view is gone, doc and entry no longer exist and must not be used.
void CMDIApp::closeDocument(CMDIDoc& doc)
{
    OpenDocument* entry = findEntry(doc);
    if (!entry)
        return;
    // Newest window first, so the captions of the rest need no renumbering.
    // The last one takes the entry with it, so the loop works on a copy.
    auto views = GetViews(doc);
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        destroyView(**it);
}

void CMDIApp::discardDocument(OpenDocument* entry)
{
    // Callers pass null when the failure came before the document was added.
    if (!entry)
        return;
    if (!entry->views.empty()) {
        closeDocument(*entry->doc);
        return;
    }
    // A document whose first window failed has no view to take it along.
    std::erase_if(m_documents, [entry](const auto& owned) { return owned.get() == entry; });
}

void CMDIApp::destroyView(CMyFormView& view)
{
    OpenDocument* entry = findEntry(view);
    if (!entry)
        return;
    std::erase(m_activationOrder, &view);
    m_auditionAsYouGo->forget(view);
    const bool wasActive = m_activeView == &view;
    if (wasActive)
        m_activeView = nullptr;
    if (m_windows)
        m_windows->destroyDocumentWindow(view);
    std::erase_if(entry->views, [&view](const auto& owned) { return owned.get() == &view; });

    if (entry->views.empty()) {
        // The last window took the document with it; a document of the same
        // name needs its folder no more.
        std::erase_if(m_documents, [entry](const auto& owned) { return owned.get() == entry; });
        updateAllCaptions();
    } else {
        updateCaptions(*entry->doc);
    }
    if (wasActive && !m_activationOrder.empty()) {
        CMyFormView* next = m_activationOrder.back();
        if (m_windows)
            m_windows->activateDocumentWindow(*next);
        m_activeView = next;
    }
    m_programDetails->follow(m_activeView);
    updateFrameCaption();
}

void CMDIApp::OnIdle()
{
    m_auditionAsYouGo->OnIdle();
    bool activeChanged = false;
    for (const auto& entry : m_documents) {
        if (entry->markShown == entry->doc->IsModified())
            continue;
        updateCaptions(*entry->doc);
        activeChanged = activeChanged || entry->doc.get() == GetActiveDocument();
    }
    if (activeChanged)
        updateFrameCaption();
}

void CMDIApp::updateCaptions(const CMDIDoc& doc)
{
    if (OpenDocument* entry = findEntry(doc))
        entry->markShown = doc.IsModified();
    if (!m_windows)
        return;
    for (CMyFormView* view : GetViews(doc))
        m_windows->setDocumentWindowCaption(*view, GetWindowCaption(*view));
}

// One document's name depends on the titles and folders of the others, so opening, closing or
// saving one can change the captions of all.
void CMDIApp::updateAllCaptions()
{
    for (const auto& entry : m_documents)
        updateCaptions(*entry->doc);
}

void CMDIApp::updateFrameCaption()
{
    if (m_windows)
        m_windows->setFrameCaption(GetFrameCaption());
}

// --- state ---

CMDIDoc* CMDIApp::GetActiveDocument() const
{
    return m_activeView ? m_activeView->GetDocument() : nullptr;
}

std::vector<CMDIDoc*> CMDIApp::GetDocuments() const
{
    std::vector<CMDIDoc*> docs;
    for (const auto& entry : m_documents)
        docs.push_back(entry->doc.get());
    return docs;
}

// Returns a copy, so a caller may destroy views while looping over it. An unknown document gives
// an empty list.
std::vector<CMyFormView*> CMDIApp::GetViews(const CMDIDoc& doc) const
{
    std::vector<CMyFormView*> views;
    if (const OpenDocument* entry = findEntry(doc))
        for (const auto& view : entry->views)
            views.push_back(view.get());
    return views;
}

std::string CMDIApp::GetWindowCaption(const CMyFormView& view) const
{
    const CMDIDoc* doc = view.GetDocument();
    const OpenDocument* entry = findEntry(*doc);
    std::string caption = GetDocumentName(*doc);
    if (entry && entry->views.size() > 1) {
        const auto it = std::ranges::find_if(entry->views, [&view](const auto& v) { return v.get() == &view; });
        caption += ':' + std::to_string(it - entry->views.begin() + 1);
    }
    if (doc->IsModified())
        caption += kModifiedMark;
    return caption;
}

std::string CMDIApp::GetFrameCaption() const
{
    std::string caption(loadString(IDS_APP_TITLE));
    if (const CMDIDoc* doc = GetActiveDocument()) {
        caption += " - " + GetDocumentName(*doc);
        if (doc->IsModified())
            caption += kModifiedMark;
    }
    return caption;
}

// The title alone, unless another open file has the same title; then enough of the folder is added
// to tell them apart. Documents without a file take no part in this.
std::string CMDIApp::GetDocumentName(const CMDIDoc& doc) const
{
    const std::string& title = doc.GetTitle();
    if (doc.GetPathName().empty())
        return title;
    // The folders of the others of that title, last folder first.
    using Folders = std::vector<std::string>;
    // "/home/ann/sets/x.pcg" gives "sets", "ann", "home": nearest folder first, without the root,
    // so that paths can be compared from their ends.
    const auto foldersOf = [](const std::string& path) {
        Folders folders;
        for (const auto& part : std::filesystem::path(path).parent_path())
            if (!part.empty() && part != "/")
                folders.push_back(part.string());
        std::ranges::reverse(folders);
        return folders;
    };
    const Folders own = foldersOf(doc.GetPathName());
    std::vector<Folders> others;
    for (const auto& entry : m_documents)
        if (entry->doc.get() != &doc && entry->doc->GetTitle() == title && !entry->doc->GetPathName().empty())
            others.push_back(foldersOf(entry->doc->GetPathName()));
    if (others.empty() || own.empty())
        return title;
    // As many folders as tell this one from every other, and at least two.
    std::size_t count = std::min<std::size_t>(2, own.size());
    const auto sameTail = [&own](const Folders& other, std::size_t n) {
        // The length test comes first, as std::equal would otherwise read past the end of a
        // shorter list.
        return other.size() >= n && std::equal(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(n), other.begin());
    };
    // For /a/live/sets/x.pcg beside /b/live/sets/x.pcg, two folders are the same in both, so count
    // grows to 3 and the name ends in "/a/live/sets". The loop also ends when this document has no
    // more folders to add.
    while (count < own.size() && std::ranges::any_of(others, [&](const Folders& o) { return sameTail(o, count); }))
        ++count;
    std::string folder;
    // Runs backwards to restore path order. The test comes before the decrement takes effect in
    // the body, so the unsigned index ends at 0 without wrapping.
    for (std::size_t i = count; i-- > 0;)
        folder += own[i] + (i ? "/" : "");
    // The whole folder path names it from the root.
    if (count == own.size() && std::filesystem::path(doc.GetPathName()).is_absolute())
        folder = '/' + folder;
    return title + " \u2014 " + folder;
}

// Finds by address, not by name or path, and gives null for a document that is not open. The
// pointer is good only until that entry is erased.
CMDIApp::OpenDocument* CMDIApp::findEntry(const CMDIDoc& doc) const
{
    for (const auto& entry : m_documents)
        if (entry->doc.get() == &doc)
            return entry.get();
    return nullptr;
}

CMDIApp::OpenDocument* CMDIApp::findEntry(const CMyFormView& view) const
{
    for (const auto& entry : m_documents)
        for (const auto& owned : entry->views)
            if (owned.get() == &view)
                return entry.get();
    return nullptr;
}

CMDIDoc* CMDIApp::findOpenDocument(const std::string& path) const
{
    // Both sides are resolved on each call, so "sets/../x.pcg" finds a document opened as "x.pcg".
    // Documents without a path are skipped.
    const std::string wanted = comparablePath(path);
    for (const auto& entry : m_documents)
        if (!entry->doc->GetPathName().empty() && comparablePath(entry->doc->GetPathName()) == wanted)
            return entry->doc.get();
    return nullptr;
}

} // namespace quorvex
