#pragma once

// core
#include "core/resources/CommandIds.h"
#include "core/routing/CommandRouter.h"
#include "core/view/ItemClipboard.h"
#include "core/document/CMDIDoc.h"
#include "core/ui/HeadlessPort.h"
#include "core/ui/HeadlessViewWindow.h"
#include "core/view/CMyFormView.h"
#include "core/features/ViewFeatures.h"

// std
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvex {

/// One library view on a document in the headless port, driven as a user
/// drives it: the bank selector and the item list send their events, commands
/// are asked their enable rule before they run, dialogs and questions are
/// answered from scripts queued beforehand.
class ViewHarness {
public:
    enum Start {
        Updated,    ///< the view has had its initial update and shows Program A
        NotUpdated, ///< the view is created on its window but never filled
    };

    explicit ViewHarness(CMDIDoc& doc, Start start = Updated)
        : m_ownClipboard(std::make_unique<ItemClipboard>())
    {
        init(doc, *m_ownClipboard, start);
    }
    ViewHarness(CMDIDoc& doc, ItemClipboard& clipboard, Start start = Updated) { init(doc, clipboard, start); }

    [[nodiscard]] CMyFormView& view() { return *m_view; }
    [[nodiscard]] HeadlessPort& port() { return m_port; }
    [[nodiscard]] HeadlessViewWindow& window() { return m_window; }
    [[nodiscard]] HeadlessListBox& itemList() { return m_window.listBox(IDC_ITEMS); }
    [[nodiscard]] HeadlessComboBox& bankSelector() { return m_window.comboBox(IDC_BANK); }
    [[nodiscard]] HeadlessStaticText& statusControl() { return m_window.staticText(IDC_STATUS); }

    /// The user picks a bank in the selector.
    void showBank(int bank) { m_window.selectComboEntry(IDC_BANK, bank); }
    /// The user selects exactly these list entries.
    void select(const std::vector<int>& positions) { m_window.selectListEntries(IDC_ITEMS, positions); }
    void resize(int width, int height) { m_window.resize(width, height); }

    [[nodiscard]] std::vector<int> selected() { return itemList().selection(); }
    [[nodiscard]] std::vector<std::string> lines() { return itemList().entries(); }
    [[nodiscard]] std::string status() { return statusControl().text(); }

    /// The command's state as the menu asks it along the command route.
    [[nodiscard]] bool enabled(int id) const { return m_router.query(id).enabled; }
    /// The whole state: enabled, and the reason when it is not.
    [[nodiscard]] CCmdUI state(int id) const { return m_router.query(id); }
    /// A command from the menu: dropped (false) when its rule disables it.
    bool run(int id) { return m_router.execute(id, CommandSource::Menu); }

    // --- answers for what the next command asks ---
    void answerRename(const std::string& text) { answerEntry(IDD_RENAME, IDC_RENAME_ENTRY, text); }
    void answerRenameCancel() { answerEntry(IDD_RENAME, IDC_RENAME_ENTRY, std::nullopt); }
    void answerFind(const std::string& text) { answerEntry(IDD_FIND, IDC_FIND_ENTRY, text); }
    void answerFindCancel() { answerEntry(IDD_FIND, IDC_FIND_ENTRY, std::nullopt); }
    /// The next Yes/No question gets this answer (Yes when nothing is queued).
    void answerNextQuestion(int answer) { m_port.queueAnswer(answer); }

    // --- what the view showed ---
    /// The texts of every message box, questions included, in order.
    [[nodiscard]] std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_port.messageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    [[nodiscard]] std::vector<std::pair<int, int>> tones() const
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& tone : m_port.tones())
            out.emplace_back(tone.frequencyHz, tone.durationMs);
        return out;
    }
    [[nodiscard]] std::vector<std::pair<int, Point>> contextMenus() const
    {
        std::vector<std::pair<int, Point>> out;
        for (const auto& menu : m_port.contextMenus())
            out.emplace_back(menu.menuId, menu.screenPoint);
        return out;
    }
    /// How many times a wait cursor began.
    [[nodiscard]] int waitCursorsShown() const { return m_port.waitCursorBegins(); }

private:
    void init(CMDIDoc& doc, ItemClipboard& clipboard, Start start)
    {
        m_view = std::make_unique<CMyFormView>(doc, m_port, clipboard);
        registerViewFeatures(*m_view);
        m_view->Create(m_window);
        m_window.setEventHandler([this](int id, ControlEvent event) { m_view->OnControlEvent(id, event); });
        m_window.setSizeHandler([this] { m_view->OnSize(); });
        m_window.setContextMenuHandler([this](Point point) { m_view->OnContextMenu(point); });
        m_router.setRoute(CommandRoute{m_view.get()});
        m_port.setCommandSink([this](int id) { m_router.execute(id, CommandSource::Menu); });
        if (start == Updated)
            m_view->OnInitialUpdate();
    }

    void answerEntry(int templateId, int editId, std::optional<std::string> text)
    {
        m_port.queueDialog(templateId, [editId, text](HeadlessDialogWindow& w) {
            if (!text) {
                w.click(IDCANCEL);
                return;
            }
            w.setEditText(editId, *text);
            w.click(IDOK);
        });
    }

    std::unique_ptr<ItemClipboard> m_ownClipboard;
    HeadlessPort m_port;
    HeadlessViewWindow m_window;
    std::unique_ptr<CMyFormView> m_view;
    CommandRouter m_router;
};

} // namespace quorvex
