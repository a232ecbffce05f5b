#pragma once

// core
#include "core/document/BankIndex.h"
#include "ListLine.h"
#include "core/routing/CommandTarget.h"
#include "core/document/CDocument.h"
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentHistory.h"
#include "core/document/Records.h"
#include "core/edits/EditResult.h"
#include "core/ui/Controls.h"

// std
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace quorvex {

class CMDIDoc;
class IViewWindow;
class UiPort;
struct ItemClipboard;

/// Where the form's list and status line go for a client area (pixels).
struct FormLayout {
    Rect list;
    Rect status;
};

/// The library view: shows one bank of its document as a numbered list with a
/// bank selector and a status line; the item commands its features give it act
/// on that bank. Records are read and written only through the bank-access operations.
/// The view itself knows no feature: each feature folder gives it its
/// commands (registerViewFeatures, in features/, gives it all of them), and
/// may claim the list's double click and follow its commands' steps.
///
/// A document may have several views. Every command of a view is one step of
/// the document's history (OnCmdMsg opens it); when the step ends the
/// document tells its other views which banks changed: a view whose bank
/// changed rebuilds its list without a selection, since its positions may now
/// name other records; every view reloads its category names when the
/// Globals bank changed. So no view ever acts on a list that the records have
/// left behind.
class CMyFormView : public CCmdTarget, public IDocumentView {
public:
    /// The view shows doc, talks to the user through ui and shares clipboard
    /// with every other view. It attaches itself to the document.
    CMyFormView(CMDIDoc& doc, UiPort& ui, ItemClipboard& clipboard);
    ~CMyFormView() override;
    CMyFormView(const CMyFormView&) = delete;
    CMyFormView& operator=(const CMyFormView&) = delete;

    /// Binds the form's controls (template 101) to the members; before OnInitialUpdate.
    void Create(IViewWindow& window);

    [[nodiscard]] CMDIDoc* GetDocument() const { return m_pDocument; }
    [[nodiscard]] UiPort& ui() const { return m_ui; }
    [[nodiscard]] ItemClipboard& clipboard() const { return m_clipboard; }

    // --- state of the form, for callers outside the view ---
    /// The BankIndex shown (m_nBank): -1 until the first fill.
    [[nodiscard]] int currentBank() const { return m_nBank; }
    /// The item list the view fills; null before Create.
    [[nodiscard]] IListBox* itemList() const { return m_lbItems; }
    /// The positions SaveSelection stored, ascending.
    [[nodiscard]] std::span<const int> savedSelection() const
    {
        return std::span<const int>(m_nSavedSel).first(static_cast<std::size_t>(m_nSavedSelCount));
    }
    /// Name n (0-15) of a category table as the view's copy holds it: sixteen
    /// bytes, unchanged; sixteen spaces without a global block.
    [[nodiscard]] std::string_view categoryName(CategoryTable table, int n) const;

    using CategoryNameField = quorvex::CategoryNameField;

    // --- bank access ---
    virtual void LoadCategoryNames();
    virtual bool CanPaste();
    virtual int GetItemCount(int bank = -1);
    /// Copies the whole record at position into buffer and returns true; a bank
    /// or position that names no record leaves the buffer as it was (false).
    virtual bool GetItem(int position, RecordBuffer& buffer, int bank = -1);
    virtual void FillList();
    virtual int GetCapacity();
    /// Inserts before position; position == count appends. A position beyond
    /// the end, or a negative one, changes nothing.
    virtual void InsertItem(int position, const std::uint8_t* record);
    /// position >= 0 overwrites, -1 appends; a position beyond the end changes
    /// nothing. The record written is an ordinary item, also where a
    /// placeholder stood.
    virtual void PutItem(int position, const std::uint8_t* record);
    /// Whether the record at position is a placeholder, a place the file left
    /// empty (RecordStore::isPlaceholder); false for a position that names none.
    [[nodiscard]] bool IsPlaceholder(int position, int bank = -1) const;
    /// Marks the record at position of the shown bank as a placeholder or an
    /// ordinary item: how a command that moves records by their bytes keeps
    /// the mark with its record.
    void SetPlaceholder(int position, bool placeholder);
    /// A position that names no record changes nothing.
    virtual void RemoveItem(int position);
    virtual bool HasGlobals();
    virtual void GetProgramCategoryNames(std::uint8_t categories, std::string& factory, std::string& user);
    virtual void GetCombinationCategoryNames(std::uint8_t categories, std::string& factory, std::string& user);
    virtual void SortItems(int direction);
    virtual void RestoreSelection();
    virtual void SaveSelection();
    virtual void DeleteSelectedItems();

    // --- what the features give the view ---
    /// The command a double click in the list runs, without asking its rule.
    void setDoubleClickCommand(int id) { m_doubleClickCommand = id; }
    /// What the edits of the view's commands do with the links into the bank
    /// they change (Keep Combination Links), and how the view shows what
    /// became of them; the links feature gives both. Without it the links
    /// are counted and nothing is said.
    struct LinkHandling {
        std::function<KeepLinks()> option;
        std::function<void(const LinkOutcome&)> show;
    };
    void setLinkHandling(LinkHandling handling) { m_linkHandling = std::move(handling); }
    [[nodiscard]] KeepLinks keepLinks() const
    {
        return m_linkHandling.option ? m_linkHandling.option() : KeepLinks::Off;
    }
    /// Shows what became of the links after an edit, when it says.
    void showLinks(const EditResult& result) const;
    /// Shows the bank again after an edit of its records: the category names
    /// when the Globals bank changed (a file may hold two global blocks; the
    /// names come from the first), the list rebuilt, and the links' outcome.
    void showEdit(const EditResult& result);
    /// Called after every change of the list's selection, whoever made it;
    /// byUser is true when the user changed it in the list (a click, a key,
    /// letters typed), false when a command or a new bank did.
    using SelectionWatcher = std::function<void(CMyFormView& view, bool byUser)>;
    void addSelectionWatcher(SelectionWatcher watcher) { m_selectionWatchers.push_back(std::move(watcher)); }
    /// The view's copies of the category names: 0-15 factory, 16-31 user.
    [[nodiscard]] const CategoryNameCache& programCategoryNames() const { return m_programCategoryNames; }
    [[nodiscard]] const CategoryNameCache& combinationCategoryNames() const { return m_combinationCategoryNames; }

    // --- the document's history ---
    /// Shows what Undo or Redo has just put into the document (the document
    /// has told the other views): this view shows the bank the step was made
    /// in with the selection given (the one before or after it).
    void ShowHistoryStep(const HistoryStep& step, const HistorySelection& selection);
    /// Scrolls the item list so that the first selected entry is visible.
    void ShowFirstSelected();
    /// Shows another bank, as the user's choice in the bank selector does.
    void ShowBank(BankIndex bank);
    /// Shows bank with the item at position as the only one selected,
    /// scrolled into view, as the bank selector and a click would. False
    /// when the bank holds no item there.
    bool ShowItem(BankIndex bank, int position);

    // --- framework overrides ---
    /// Runs the command's handler inside one step of the document's history
    /// (CMDIDoc::beginStep): the edits it applies join the step, which the
    /// document records and tells the other views when the handler returns.
    /// Every command of the view passes here, so every change can be undone.
    bool OnCmdMsg(int id) override;
    /// Runs a change that comes from outside the command route (a drop) as
    /// OnCmdMsg runs a command: one step of the history named `name`, when
    /// it changed anything, and the other views told.
    void RunAsStep(std::string_view name, const std::function<void()>& change);
    void DoDataExchange(bool saveAndValidate);
    void OnInitialUpdate();
    /// A save (no hint) rebuilds the list; another view's RecordsChanged
    /// rebuilds it when it touched this view's bank, and reloads the category
    /// names when it touched the Globals bank.
    void OnUpdate(IDocumentView* sender, long hint, void* hintObject) override;

    // --- the form's events ---
    /// The form's event table: the platform passes every control event here
    /// (a selection change of 1004 or 1005, a double click in 1005).
    void OnControlEvent(int id, ControlEvent event);
    void OnSelchangeBank();
    void OnSelchangeItems();
    /// The user typed text into the item list within a moment (TypeToSelect):
    /// the item it names becomes the one selected, scrolled into sight; no
    /// item named leaves the selection as it is.
    void OnTypeToSelect(std::string_view typed);
    void OnDblclkItems();
    void OnContextMenu(Point screenPoint);
    /// Lays out the list and the status line for the window's client area.
    void OnSize();
    [[nodiscard]] static FormLayout LayoutFor(const Rect& client);
    void OnSortAscending();
    void OnSortDescending();

    /// The text of the list line of a record of a bank, as FillList shows it:
    /// names as characters (nameText), in UTF-8 as every text the port shows.
    [[nodiscard]] std::string FormatListLine(int bank, int position, const std::uint8_t* record);

    // --- the two enable rules most commands share ---
    /// The item list holds at least one entry.
    [[nodiscard]] bool hasListEntries() const;
    /// At least one entry of the item list is selected.
    [[nodiscard]] bool hasSelectedEntries() const;
    /// hasListEntries() as a condition of a rule, with its reason
    /// ("Program C holds no items").
    void requireListEntries(CCmdUI& cmd) const;
    /// hasSelectedEntries() as a condition of a rule, after requireListEntries.
    void requireSelection(CCmdUI& cmd) const;
    /// The label of the shown bank, or "no bank" before the first fill.
    [[nodiscard]] std::string bankLabel() const;

private:
    // --- controls and state of the form ---
    IStaticText* m_stStatus = nullptr;
    IComboBox* m_cbBank = nullptr;
    IListBox* m_lbItems = nullptr;
    int m_nBank = -1;
    std::string m_strStatus;
    std::vector<SelectionWatcher> m_selectionWatchers;
    bool m_selectionByUser = false; ///< the selection change being told came from the user

    // --- bank access state ---
    std::array<int, 128> m_nSavedSel{};
    int m_nSavedSelCount = 0;
    CategoryNameCache m_programCategoryNames{};     ///< 0-15 factory, 16-31 user
    CategoryNameCache m_combinationCategoryNames{}; ///< 0-15 factory, 16-31 user

    void registerCommands();
    /// The bank shown and its selected positions, as a step of the history keeps them.
    [[nodiscard]] HistorySelection currentSelection() const;
    /// Rebuilds the lines for new category names; positions still name the same records, so the selection stays.
    void RefreshLinesKeepingSelection();

    CMDIDoc* m_pDocument;
    UiPort& m_ui;
    ItemClipboard& m_clipboard;
    IViewWindow* m_pWindow = nullptr;
    int m_doubleClickCommand = 0;  ///< 0: a double click does nothing
    LinkHandling m_linkHandling;
};

} // namespace quorvex
