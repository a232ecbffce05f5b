// core
#include "HeadlessPort.h"
#include "CDialog.h"
#include "MidiTransport.h"
#include "SaveFileName.h"
#include "core/resources/CommandIds.h"

// std
#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace quorvex {

namespace {

// Plays the user from queues: dialogs take scripts, while questions, menus, file dialogs and HTTP
// requests take prepared answers, and each has a fallback when its queue is empty. Requests are
// logged so that a test can read them afterwards. Queues are popped from the front before the
// script or command they hold runs, so nested calls find the next entry. The save dialog asks its
// replace question through messageBox and so draws on the same answers.
bool answerFits(MessageBoxButtons buttons, int answer)
{
    switch (buttons) {
    case MessageBoxButtons::Ok: return answer == IDOK;
    case MessageBoxButtons::YesNo: return answer == IDYES || answer == IDNO;
    case MessageBoxButtons::YesNoCancel: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    }
    return false;
}

/// Detaches the window from the dialog however the run ends.
class AttachedWindow {
public:
    AttachedWindow(CDialog& dialog, IDialogWindow& window) : m_dialog(dialog) { m_dialog.attach(&window); }
    ~AttachedWindow() { m_dialog.attach(nullptr); }
    AttachedWindow(const AttachedWindow&) = delete;
    AttachedWindow& operator=(const AttachedWindow&) = delete;

private:
    CDialog& m_dialog;
};

} // namespace

// --- dialogs ---

void HeadlessPort::queueDialog(int templateId, DialogScript script)
{
    m_dialogScripts.push_back(QueuedDialog{templateId, std::move(script)});
}

// With nothing queued the result is an empty function, which callers test before calling. On a
// mismatch it throws before touching the queue or the log, so the script stays queued and the
// dialog is not listed as run.
HeadlessPort::DialogScript HeadlessPort::takeScript(const CDialog& dialog)
{
    DialogScript script;
    if (!m_dialogScripts.empty()) {
        if (m_dialogScripts.front().templateId != dialog.templateId()) {
            throw std::logic_error("dialog " + std::to_string(dialog.templateId()) +
                                   " opened, but the next script is for dialog " +
                                   std::to_string(m_dialogScripts.front().templateId));
        }
        script = std::move(m_dialogScripts.front().script);
        m_dialogScripts.pop_front();
    }
    m_dialogsRun.push_back(dialog.templateId());
    return script;
}

int HeadlessPort::runModal(CDialog& dialog)
{
    // Take the script before the dialog runs, so that a dialog opened from
    // inside this one takes the next.
    const DialogScript script = takeScript(dialog);
    HeadlessDialogWindow window(dialog);
    // Declared after the window, so it is destroyed first: the dialog lets go of its pointer
    // before the window is gone, also when a script throws.
    AttachedWindow attached(dialog, window);
    // A count rather than a flag, because dialogs nest: an inner dialog raises it from 1 to 2, and
    // its end leaves 1, so modalWindowOpen stays true for the outer one.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } modal(m_modalDepth);
    // False from OnInitDialog leaves the focus as the dialog set it.
    if (dialog.OnInitDialog())
        window.controls().focusFirstTabStop();
    if (!window.hasEnded() && script)
        script(window);
    // Escape goes through the dialog's own Cancel handling, which may leave the window open; the
    // endModal below then ends the run regardless.
    if (!window.hasEnded())
        window.pressEscape();
    if (!window.hasEnded())
        window.endModal(IDCANCEL);
    return window.result();
}

void HeadlessPort::showModeless(CDialog& dialog)
{
    const DialogScript script = takeScript(dialog);
    // Ended windows are dropped here and not in endModal, which is still running inside the window
    // at that moment.
    std::erase_if(m_modeless, [](const auto& window) { return window->hasEnded(); });
    auto window = std::make_unique<HeadlessDialogWindow>(dialog);
    dialog.attach(window.get());
    // Holds the dialog by reference, so the dialog must live until its window ends.
    window->setOnEnd([&dialog] { dialog.attach(nullptr); });
    if (dialog.OnInitDialog())
        window->controls().focusFirstTabStop();
    // A script acts on the window as a user would, and may close it; a
    // window it leaves open stays, as on screen.
    if (!window->hasEnded() && script)
        script(*window);
    // A window already ended by OnInitDialog or its script is destroyed on return; its end
    // callback has detached the dialog by then.
    if (!window->hasEnded())
        m_modeless.push_back(std::move(window));
}

HeadlessDialogWindow* HeadlessPort::modelessWindow(int templateId) const
{
    // An ended window can stay in the list until the next showModeless, hence the check.
    for (const auto& window : m_modeless)
        if (!window->hasEnded() && window->dialog().templateId() == templateId)
            return window.get();
    return nullptr;
}

// --- message boxes ---

void HeadlessPort::queueAnswer(int answer)
{
    // Only the value is checked here, as the question is not known yet: IDCANCEL is accepted, but
    // messageBox throws if a Yes/No question meets it.
    if (answer != IDYES && answer != IDNO && answer != IDCANCEL)
        throw std::invalid_argument("a question answers IDYES, IDNO or IDCANCEL");
    m_answers.push_back(answer);
}

void HeadlessPort::setDefaultAnswer(MessageBoxButtons buttons, int answer)
{
    if (buttons == MessageBoxButtons::Ok || !answerFits(buttons, answer))
        throw std::invalid_argument("no such default answer for these buttons");
    (buttons == MessageBoxButtons::YesNo ? m_yesNoDefault : m_yesNoCancelDefault) = answer;
}

int HeadlessPort::messageBox(std::string_view text, MessageBoxButtons buttons)
{
    int answer = IDOK;
    if (buttons == MessageBoxButtons::YesNo)
        answer = m_yesNoDefault;
    else if (buttons == MessageBoxButtons::YesNoCancel)
        answer = m_yesNoCancelDefault;
    if (buttons != MessageBoxButtons::Ok && !m_answers.empty()) {
        // Checked before the pop and the log entry, so a misfit leaves both as they were.
        if (!answerFits(buttons, m_answers.front()))
            throw std::logic_error("the queued answer does not fit the question: " + std::string(text));
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_messageBoxes.push_back(MessageBoxRecord{std::string(text), buttons, answer});
    return answer;
}

std::string HeadlessPort::lastMessage() const
{
    return m_messageBoxes.empty() ? std::string{} : m_messageBoxes.back().text;
}

// --- wait cursor, tones, context menus ---

void HeadlessPort::beginWaitCursor()
{
    ++m_waitDepth;
    ++m_waitBegins;
}

void HeadlessPort::endWaitCursor()
{
    --m_waitDepth;
}

void HeadlessPort::tone(int frequencyHz, int durationMs)
{
    m_tones.push_back(ToneRecord{frequencyHz, durationMs});
}

void HeadlessPort::showContextMenu(int menuId, Point screenPoint)
{
    m_contextMenus.push_back(ContextMenuRecord{menuId, screenPoint});
    if (m_menuChoices.empty())
        return; // dismissed
    const int command = m_menuChoices.front();
    // Taken off even when no sink is set.
    m_menuChoices.pop_front();
    if (m_commandSink)
        m_commandSink(command);
}

// --- file dialogs ---

std::optional<std::string> HeadlessPort::openFileName(const FileDialogRequest& request)
{
    // Shares the queue and the request log with the many-file dialog; paths after the first are
    // dropped.
    std::vector<std::string> answer = openFileNames(request);
    if (answer.empty())
        return std::nullopt;
    return std::move(answer.front());
}

std::vector<std::string> HeadlessPort::openFileNames(const FileDialogRequest& request)
{
    m_openRequests.push_back(request);
    if (m_openNames.empty())
        return {};
    auto answer = std::move(m_openNames.front());
    m_openNames.pop_front();
    return answer;
}

std::optional<std::string> HeadlessPort::saveFileName(const FileDialogRequest& request)
{
    m_saveRequests.push_back(request);
    if (m_saveNames.empty())
        return std::nullopt;
    QueuedSaveName answer = std::move(m_saveNames.front());
    m_saveNames.pop_front();
    if (!answer.typed)
        return std::nullopt;
    std::string path = savedFileName(request, std::move(*answer.typed), answer.chosenType);
    std::error_code error;
    // With the error_code overload, a path that cannot be examined counts as not existing instead
    // of throwing. With no answer queued, the Yes/No default decides.
    if (std::filesystem::exists(path, error)
        && messageBox(replaceQuestion(path), MessageBoxButtons::YesNo) != IDYES)
        return std::nullopt;
    return path;
}

// --- HTTP ---

HttpResponse HeadlessPort::httpGet(const std::string& url, const std::string& userAgent)
{
    m_httpRequests.push_back(HttpRequestRecord{url, userAgent});
    // The fallback response is copied, so it serves any number of requests.
    if (m_httpResponses.empty())
        return m_unscriptedHttp;
    HttpResponse response = std::move(m_httpResponses.front());
    m_httpResponses.pop_front();
    return response;
}

void HeadlessPort::runWithProgress(std::string_view caption, ProgressTask& task)
{
    m_progressCaptions.emplace_back(caption);
    // Moved to a local and reset, so the request holds for this run alone.
    const std::optional<int> cancelAt = m_cancelAt;
    m_cancelAt.reset();
    // As in the program: the task on a thread of its own, watched from this one.
    std::atomic<bool> done = false;
    std::thread worker([&] {
        task.run();
        done = true;
    });
    bool cancelled = false;
    while (!done) {
        // Polled, so the cancel comes at the first look at or past the mark: with 500 set and
        // looks at 480 and 510, it is sent at 510, once. A task that finishes between looks is not
        // cancelled. The loop still waits for run to return after a cancel.
        if (cancelAt && !cancelled && task.permille() >= *cancelAt) {
            task.cancel();
            cancelled = true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The worker uses this function's locals by reference, so it must finish before they go.
    worker.join();
}

MidiSystem& HeadlessPort::midiSystem()
{
    if (!m_midiSystem)
        throw MidiError("There is no MIDI system.");
    return *m_midiSystem;
}

std::string HeadlessPort::lastUrl() const
{
    return m_httpRequests.empty() ? std::string{} : m_httpRequests.back().url;
}

std::string HeadlessPort::lastUserAgent() const
{
    return m_httpRequests.empty() ? std::string{} : m_httpRequests.back().userAgent;
}

} // namespace quorvex
