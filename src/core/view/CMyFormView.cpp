/*
 * Shows one bank of the document as a list of text lines with a bank selector and a status line,
 * and turns commands into edits of that bank. The selector feeds m_nBank, FillList rebuilds the
 * rows from the bank's store, and OnSelchangeItems then refreshes the status and tells the
 * watchers. Row i of the list stands for record i of the store, and the selection code relies on
 * this. Commands run between beginStep and endStep of the document's history, and their results
 * come back through showEdit. Create must run before the first update, since FillList uses the
 * controls unchecked.
 */
#include "CMyFormView.h"

// core
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "ItemClipboard.h"
#include "ListLine.h"
#include "TypeToSelect.h"
#include "core/document/NameText.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/edits/ItemEdits.h"
#include "core/ui/UiPort.h"

// std
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace quorvex {

// The view gives the document its own address here and takes it back in the destructor, so the
// document must outlive the view.
CMyFormView::CMyFormView(CMDIDoc& doc, UiPort& ui, ItemClipboard& clipboard)
    : m_pDocument(&doc), m_ui(ui), m_clipboard(clipboard)
{
    m_pDocument->AddView(this);
    registerCommands();
}

CMyFormView::~CMyFormView()
{
    m_pDocument->RemoveView(this);
}

// The window must outlive its use here, as the view keeps plain pointers to it and its controls.
void CMyFormView::Create(IViewWindow& window)
{
    m_pWindow = &window;
    m_stStatus = window.control<IStaticText>(IDC_STATUS);
    m_cbBank = window.control<IComboBox>(IDC_BANK);
    m_lbItems = window.control<IListBox>(IDC_ITEMS);
    if (m_cbBank) {
        // The selector's eleven labels come from the bank table, the one
        // place that names the banks; the template leaves the list empty.
        m_cbBank->removeAll();
        for (const BankInfo& bank : kBanks)
            m_cbBank->addEntry(bank.label);
        // No bank is chosen yet; the first FillList picks bank 0 when it finds m_nBank at -1.
        m_cbBank->setCurrentIndex(-1);
    }
}

void CMyFormView::registerCommands()
{
    const auto whenListHasEntries = [this](CCmdUI& cmd) { requireListEntries(cmd); };
    OnCommand(ID_SORT_ASCENDING, [this] { OnSortAscending(); }, whenListHasEntries);
    OnCommand(ID_SORT_DESCENDING, [this] { OnSortDescending(); }, whenListHasEntries);
}

bool CMyFormView::hasListEntries() const
{
    return m_lbItems && m_lbItems->count() >= 1;
}

bool CMyFormView::hasSelectedEntries() const
{
    return m_lbItems && m_lbItems->selectedCount() >= 1;
}

// Tables 0 and 1 lie one after the other in the program names, 2 and 3 in the combination names.
// Table 3 with n = 2 thus reads the combination entry at kCategoriesPerTable + 2. The result
// points into the view's own array and spans the whole field, so copy it if it must survive a
// LoadCategoryNames.
std::string_view CMyFormView::categoryName(CategoryTable table, int n) const
{
    if (n < 0 || n >= kCategoriesPerTable)
        return {};
    const int index = static_cast<int>(table);
    const auto& run = index < 2 ? m_programCategoryNames : m_combinationCategoryNames;
    const auto& field = run[static_cast<std::size_t>((index % 2) * kCategoriesPerTable + n)];
    return std::string_view(field.data(), field.size());
}

std::string CMyFormView::bankLabel() const
{
    return isBank(m_nBank) ? std::string(kBanks[static_cast<std::size_t>(m_nBank)].label) : "no bank";
}

void CMyFormView::requireListEntries(CCmdUI& cmd) const
{
    cmd.Require(m_lbItems != nullptr && isBank(m_nBank), "no bank is shown");
    cmd.Require(hasListEntries(), [this] { return bankLabel() + " holds no items"; });
}

void CMyFormView::requireSelection(CCmdUI& cmd) const
{
    requireListEntries(cmd);
    cmd.Require(hasSelectedEntries(), "no items are selected");
}

// --- bank access ---

void CMyFormView::LoadCategoryNames()
{
    loadCategoryNames(*m_pDocument, m_programCategoryNames, m_combinationCategoryNames);
}

bool CMyFormView::CanPaste()
{
    if (m_clipboard.clipboardItems.empty() || !isBank(m_nBank) || !isBank(m_clipboard.clipboardBank))
        return false;
    return kBanks[static_cast<std::size_t>(m_clipboard.clipboardBank)].kind
        == kBanks[static_cast<std::size_t>(m_nBank)].kind;
}

// An argument of -1 means the bank shown. A result of -1 means there is no such bank, which
// differs from 0 for an empty one.
int CMyFormView::GetItemCount(int bank)
{
    const RecordStore* store = bankStore(*m_pDocument, bank == -1 ? m_nBank : bank);
    return store ? static_cast<int>(store->size()) : -1;
}

// Copies as many bytes as the bank's record size and leaves the rest of the buffer alone; when it
// returns false the buffer is untouched.
bool CMyFormView::GetItem(int position, RecordBuffer& buffer, int bank)
{
    const RecordStore* store = bankStore(*m_pDocument, bank == -1 ? m_nBank : bank);
    if (!store || position < 0 || static_cast<std::size_t>(position) >= store->size())
        return false;
    std::memcpy(buffer.data(), store->recordBytes(static_cast<std::size_t>(position)), store->recordSize());
    return true;
}

int CMyFormView::GetCapacity()
{
    return isBank(m_nBank) ? kBanks[static_cast<std::size_t>(m_nBank)].capacity : -1;
}

// A position equal to the size adds at the end: in a bank of 5 records, 5 is accepted and 6 is
// ignored. The record must hold the full record size of the bank shown.
void CMyFormView::InsertItem(int position, const std::uint8_t* record)
{
    RecordStore* store = bankStore(*m_pDocument, m_nBank);
    // Only places inside the bank or right after its end: a record made of
    // zero bytes to fill a gap would be one the bank never held.
    if (!store || position < 0 || static_cast<std::size_t>(position) > store->size())
        return;
    store->insertBytes(static_cast<std::size_t>(position), 1, record);
}

// Position -1 appends; a position inside the bank overwrites that record, and others are ignored.
void CMyFormView::PutItem(int position, const std::uint8_t* record)
{
    RecordStore* store = bankStore(*m_pDocument, m_nBank);
    if (!store)
        return;
    if (position == -1) {
        store->appendBytes(record);
    } else {
        if (position < 0 || static_cast<std::size_t>(position) >= store->size())
            return;
        std::memcpy(store->recordBytes(static_cast<std::size_t>(position)), record, store->recordSize());
        // The place now holds a real record, so FillList must format it instead of showing the
        // placeholder line.
        store->setPlaceholder(static_cast<std::size_t>(position), false);
    }
}

bool CMyFormView::IsPlaceholder(int position, int bank) const
{
    const RecordStore* store = bankStore(*m_pDocument, bank == -1 ? m_nBank : bank);
    return store && position >= 0 && store->isPlaceholder(static_cast<std::size_t>(position));
}

// Acts when the mark really differs, so a repeated call does not touch the store.
void CMyFormView::SetPlaceholder(int position, bool placeholder)
{
    RecordStore* store = bankStore(*m_pDocument, m_nBank);
    if (!store || position < 0 || static_cast<std::size_t>(position) >= store->size()
        || store->isPlaceholder(static_cast<std::size_t>(position)) == placeholder)
        return;
    store->setPlaceholder(static_cast<std::size_t>(position), placeholder);
}

void CMyFormView::RemoveItem(int position)
{
    RecordStore* store = bankStore(*m_pDocument, m_nBank);
    if (!store || position < 0 || static_cast<std::size_t>(position) >= store->size())
        return;
    store->remove(static_cast<std::size_t>(position));
}

bool CMyFormView::HasGlobals()
{
    // Greater than 0 also covers the -1 that GetItemCount gives when there is no store.
    return GetItemCount(kBankGlobals) > 0;
}

void CMyFormView::GetProgramCategoryNames(std::uint8_t categories, std::string& factory, std::string& user)
{
    lookUpCategoryNames(m_programCategoryNames, categories, factory, user);
}

void CMyFormView::GetCombinationCategoryNames(std::uint8_t categories, std::string& factory, std::string& user)
{
    lookUpCategoryNames(m_combinationCategoryNames, categories, factory, user);
}

// A negative direction sorts descending; zero counts as ascending. The wait cursor stays until
// showEdit has rebuilt the list.
void CMyFormView::SortItems(int direction)
{
    WaitCursor wait(m_ui);
    showEdit(sortBank(*m_pDocument, m_nBank, direction < 0 ? SortOrder::Descending : SortOrder::Ascending, keepLinks()));
}

void CMyFormView::showEdit(const EditResult& result)
{
    // The names must be reloaded before the list is rebuilt, because its lines are formatted from
    // them.
    if (result.banks.test(kBankGlobals))
        LoadCategoryNames();
    // A refused edit leaves the list and its selection alone. Otherwise the refill drops the
    // selection, since positions may now name other records.
    if (!result.refusal)
        OnSelchangeBank();
    showLinks(result);
}

void CMyFormView::showLinks(const EditResult& result) const
{
    if (result.links && m_linkHandling.show)
        m_linkHandling.show(*result.links);
}

// Remembers positions, not records, and no more of them than m_nSavedSel has room for; further
// selected rows are forgotten.
void CMyFormView::SaveSelection()
{
    const std::vector<int> positions = m_lbItems->selectedPositions(static_cast<int>(m_nSavedSel.size()));
    m_nSavedSelCount = static_cast<int>(std::min(positions.size(), m_nSavedSel.size()));
    std::copy_n(positions.begin(), m_nSavedSelCount, m_nSavedSel.begin());
}

// Clears every row first, so the result is the saved selection alone and not a mix with the
// present one. The status and the watchers are updated once, after the last row is set.
void CMyFormView::RestoreSelection()
{
    const int n = m_lbItems->count();
    for (int i = 0; i < n; ++i)
        m_lbItems->setSelected(i, false);
    for (int k = 0; k < m_nSavedSelCount; ++k)
        m_lbItems->setSelected(m_nSavedSel[static_cast<std::size_t>(k)], true);
    OnSelchangeItems();
}

void CMyFormView::DeleteSelectedItems()
{
    // The positions are taken before the edit, because showEdit may rebuild the list and lose
    // them.
    const std::vector<int> selected = m_lbItems->selectedPositions(m_lbItems->count());
    showEdit(clearItems(*m_pDocument, m_nBank, selected, keepLinks()));
}

// --- the list ---

std::string CMyFormView::FormatListLine(int bank, int position, const std::uint8_t* record)
{
    return joinListLine(
        shownPieces(listLinePieces(bank, position, record, m_programCategoryNames, m_combinationCategoryNames)));
}

void CMyFormView::FillList()
{
    // The first fill moves the view from "no bank" to bank 0 and sets the tab stops that the
    // columns of the lines use.
    if (m_nBank == -1) {
        m_cbBank->setCurrentIndex(0);
        m_nBank = 0;
        m_lbItems->setTabStopDistance(100);
    }
    // Hidden while the rows are replaced, so that the list need not be redrawn for each one.
    m_lbItems->setVisible(false);
    m_lbItems->removeAll();
    if (const RecordStore* store = bankStore(*m_pDocument, m_nBank)) {
        // Placeholders get a row too; leaving them out would shift later rows away from their
        // store positions.
        for (std::size_t i = 0; i < store->size(); ++i)
            m_lbItems->addEntry(store->isPlaceholder(i) ? placeholderListLine(static_cast<int>(i))
                                                        : FormatListLine(m_nBank, static_cast<int>(i), store->recordBytes(i)));
    }
    m_lbItems->setVisible(true);
    // The new rows carry no selection, so the status and the watchers must learn of it. Callers
    // that select rows afterwards call OnSelchangeItems again.
    OnSelchangeItems();
}

// --- framework overrides ---

void CMyFormView::DoDataExchange(bool saveAndValidate)
{
    // True reads the controls into the members, false writes the members to the controls. Calling
    // it the wrong way round would replace a newly chosen bank with the old one.
    if (saveAndValidate) {
        m_nBank = m_cbBank->currentIndex();
        m_strStatus = m_stStatus->text();
    } else {
        m_cbBank->setCurrentIndex(m_nBank);
        m_stStatus->setText(m_strStatus);
    }
}

void CMyFormView::OnInitialUpdate()
{
    // The names come first because the fill formats lines with them. The null hint object makes
    // OnUpdate do a full FillList.
    LoadCategoryNames();
    DoDataExchange(false);
    OnUpdate(nullptr, 0, nullptr);
}

bool CMyFormView::OnCmdMsg(int id)
{
    // Ids without a handler leave before a step is opened, so they never reach the history.
    if (!HasHandler(id))
        return false;
    m_pDocument->beginStep(stepNameOf(id), this, currentSelection());
    // The step is closed on both ways out; an exception that skipped endStep would leave it open
    // for later commands. The selection passed to endStep is the one after the command.
    try {
        CCmdTarget::OnCmdMsg(id);
    } catch (...) {
        m_pDocument->endStep(currentSelection());
        throw;
    }
    m_pDocument->endStep(currentSelection());
    return true;
}

// Gives a change that is no command of its own the same step bracket as OnCmdMsg, again closed
// before an exception goes on.
void CMyFormView::RunAsStep(std::string_view name, const std::function<void()>& change)
{
    m_pDocument->beginStep(name, this, currentSelection());
    try {
        change();
    } catch (...) {
        m_pDocument->endStep(currentSelection());
        throw;
    }
    m_pDocument->endStep(currentSelection());
}

HistorySelection CMyFormView::currentSelection() const
{
    HistorySelection selection;
    selection.bank = m_nBank;
    if (m_lbItems)
        selection.positions = m_lbItems->selectedPositions(m_lbItems->count());
    return selection;
}

void CMyFormView::ShowHistoryStep(const HistoryStep& step, const HistorySelection& selection)
{
    if (step.changedBanks().test(kBankGlobals))
        LoadCategoryNames();
    // This view shows the bank the step was made in, so that what changed is seen.
    if (isBank(selection.bank) && selection.bank != m_nBank && m_cbBank)
        m_cbBank->setCurrentIndex(selection.bank);
    // Runs even when the bank stays the same, because the step changed records and the rows must
    // be read again. It takes m_nBank from the selector, which is why the selector is set first.
    OnSelchangeBank();
    // The positions belong to the step's bank; in another bank they would select unrelated rows.
    if (selection.bank == m_nBank)
        for (int position : selection.positions)
            m_lbItems->setSelected(position, true);
    OnSelchangeItems();
    ShowFirstSelected();
}

void CMyFormView::ShowFirstSelected()
{
    const std::vector<int> selected = m_lbItems->selectedPositions(1);
    if (!selected.empty())
        m_lbItems->scrollToEntry(selected.front());
}

void CMyFormView::ShowBank(BankIndex bank)
{
    if (!isBank(bank) || !m_cbBank)
        return;
    m_cbBank->setCurrentIndex(bank);
    OnSelchangeBank();
}

// A false result for a bad position can still have switched the bank: asking for position 128 in a
// bank of 128 records shows that bank and selects nothing.
bool CMyFormView::ShowItem(BankIndex bank, int position)
{
    if (!isBank(bank) || !m_cbBank || !m_lbItems)
        return false;
    if (bank != m_nBank) {
        m_cbBank->setCurrentIndex(bank);
        OnSelchangeBank();
    }
    if (position < 0 || position >= m_lbItems->count())
        return false;
    m_lbItems->setRangeSelected(0, m_lbItems->count() - 1, false);
    m_lbItems->setSelected(position, true);
    OnSelchangeItems();
    m_lbItems->scrollToEntry(position);
    return true;
}

void CMyFormView::OnUpdate(IDocumentView* /*sender*/, long hint, void* hintObject)
{
    if (hint != kHintRecordsChanged || hintObject == nullptr) {
        FillList();
        return;
    }
    // With this hint the sender must pass a RecordsChanged; the cast cannot check it.
    const RecordsChanged& changes = *static_cast<const RecordsChanged*>(hintObject);
    // Reloaded even while no bank is shown and before any refill, so that later lines use the new
    // names.
    if (changes.banks.test(kBankGlobals))
        LoadCategoryNames();
    if (!isBank(m_nBank))
        return; // not filled yet: its initial update reads the document afresh
    if (changes.banks.test(static_cast<std::size_t>(m_nBank)))
        FillList(); // its positions may now name other records: no selection
    else if (changes.banks.test(kBankGlobals) && kBanks[static_cast<std::size_t>(m_nBank)].hasCategories)
        RefreshLinesKeepingSelection();
}

// For changes that alter the text of the lines but not the order of the records, so the old
// positions still fit. Watchers are told twice: by FillList with nothing selected, then with the
// selection restored.
void CMyFormView::RefreshLinesKeepingSelection()
{
    const std::vector<int> selected = m_lbItems->selectedPositions(m_lbItems->count());
    FillList();
    for (int position : selected)
        m_lbItems->setSelected(position, true);
    OnSelchangeItems();
}

// --- the form's events ---

void CMyFormView::OnControlEvent(int id, ControlEvent event)
{
    if (id == IDC_BANK && event == ControlEvent::SelectionChanged)
        OnSelchangeBank();
    else if (id == IDC_ITEMS && event == ControlEvent::SelectionChanged) {
        // Must be set before OnSelchangeItems, which passes the flag to the watchers and clears
        // it.
        m_selectionByUser = true;
        OnSelchangeItems();
    }
    else if (id == IDC_ITEMS && event == ControlEvent::DoubleClicked)
        OnDblclkItems();
}

void CMyFormView::OnSelchangeBank()
{
    DoDataExchange(true);
    FillList();
}

void CMyFormView::OnSelchangeItems()
{
    char text[64];
    std::snprintf(text, sizeof text, "%d items * %d selected", m_lbItems->count(), m_lbItems->selectedCount());
    m_strStatus = text;
    // Only the status changes: the bank box already shows the view's bank.
    m_stStatus->setText(m_strStatus);
    // Cleared before the watchers run, so a selection that a watcher sets from code is reported as
    // not made by the user.
    const bool byUser = std::exchange(m_selectionByUser, false);
    // A copy: a watcher may add another.
    const auto watchers = m_selectionWatchers;
    for (const SelectionWatcher& watcher : watchers)
        watcher(*this, byUser);
}

void CMyFormView::OnTypeToSelect(std::string_view typed)
{
    const RecordStore* store = bankStore(*m_pDocument, m_nBank);
    if (!m_lbItems || !store)
        return;
    // One name per record, placeholders included, so an index found in this list is also a row of
    // the list box.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < store->size(); ++i)
        names.push_back(nameText(visibleText(recordName(store->recordBytes(i)))));
    // Nothing selected: the search starts at the top, the first item included.
    const std::vector<int> selected = m_lbItems->selectedPositions(1);
    const int current = selected.empty() ? -1 : selected.front();
    const std::optional<int> target = typeToSelectTarget(names, current, typed);
    if (!target)
        return;
    // Reduces the selection to the one row found. When nothing matches, the function has already
    // returned and the old selection stands.
    m_lbItems->setRangeSelected(0, m_lbItems->count() - 1, false);
    m_lbItems->setSelected(*target, true);
    m_lbItems->scrollToEntry(*target);
    // Typing counts as the user's own selection, just like a click in the list.
    m_selectionByUser = true;
    OnSelchangeItems();
}

void CMyFormView::OnDblclkItems()
{
    // A double click runs the handler itself, without asking its enable rule.
    if (m_doubleClickCommand != 0)
        OnCmdMsg(m_doubleClickCommand);
}

void CMyFormView::OnContextMenu(Point screenPoint)
{
    // The selection stays as it is: the menu's commands act on it.
    m_ui.showContextMenu(IDR_CONTEXT_MENU, screenPoint);
}

FormLayout CMyFormView::LayoutFor(const Rect& client)
{
    // Below 12 x 76 pixels the formulas give negative extents; the controls
    // then keep their positions and shrink to nothing.
    const int width = std::max(0, client.right - client.left - 12);
    // A client area of 300 x 200 at (0, 0) gives a list 288 wide and 124 high, from (6, 46) to
    // (294, 170), and a status line from y 176 to 194. That leaves 6 pixels between the two and 6
    // below.
    const int listHeight = std::max(0, client.bottom - client.top - 76);
    const int listX = client.left + 6;
    const int listY = client.top + 46;
    const int statusY = client.bottom - 24;
    return FormLayout{Rect{listX, listY, listX + width, listY + listHeight},
                      Rect{listX, statusY, listX + width, statusY + 18}};
}

void CMyFormView::OnSize()
{
    // A size change can come before Create has set the window; there is nothing to lay out then.
    if (!m_pWindow)
        return;
    const FormLayout layout = LayoutFor(m_pWindow->clientRect());
    if (m_lbItems)
        m_lbItems->setGeometry(layout.list);
    if (m_stStatus)
        m_stStatus->setGeometry(layout.status);
}

void CMyFormView::OnSortAscending()
{
    SortItems(+1);
}

void CMyFormView::OnSortDescending()
{
    SortItems(-1);
}

} // namespace quorvex
