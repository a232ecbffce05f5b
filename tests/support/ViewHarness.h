#pragma once

// core
#include "core/resources/CommandIds.h"
#include "core/view/ItemClipboard.h"
#include "core/document/CMDIDoc.h"
#include "core/ui/HeadlessPort.h"
#include "core/ui/HeadlessViewWindow.h"
#include "core/view/CMyFormView.h"
#include "core/features/HeadlessView.h"

// std
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvex {

/// One library view on a document in the headless port (the core's
/// HeadlessView, wired as quorvex-cli wires it), driven as a user drives
/// it: the bank selector and the item list send their events, commands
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

    [[nodiscard]] CMyFormView& view() { return m_headless->view(); }
    [[nodiscard]] HeadlessPort& port() { return m_port; }
    [[nodiscard]] HeadlessViewWindow& window() { return m_headless->window(); }
    [[nodiscard]] HeadlessListBox& itemList() { return window().listBox(IDC_ITEMS); }
    [[nodiscard]] HeadlessComboBox& bankSelector() { return window().comboBox(IDC_BANK); }
    [[nodiscard]] HeadlessStaticText& statusControl() { return window().staticText(IDC_STATUS); }

    /// The user picks a bank in the selector.
    void showBank(int bank) { window().selectComboEntry(IDC_BANK, bank); }
    /// The user selects exactly these list entries.
    void select(const std::vector<int>& positions) { window().selectListEntries(IDC_ITEMS, positions); }
    void resize(int width, int height) { window().resize(width, height); }

    [[nodiscard]] std::vector<int> selected() { return itemList().selection(); }
    [[nodiscard]] std::vector<std::string> lines() { return itemList().entries(); }
    [[nodiscard]] std::string status() { return statusControl().text(); }

    /// The command's state as the menu asks it along the command route.
    [[nodiscard]] bool enabled(int id) const { return m_headless->state(id).enabled; }
    /// The whole state: enabled, and the reason when it is not.
    [[nodiscard]] CCmdUI state(int id) const { return m_headless->state(id); }
    /// A command from the menu: dropped (false) when its rule disables it.
    bool run(int id) { return m_headless->run(id); }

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
        m_headless = std::make_unique<HeadlessView>(doc, m_port, clipboard);
        if (start == Updated)
            m_headless->show();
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
    std::unique_ptr<HeadlessView> m_headless;
};

} // namespace quorvex
