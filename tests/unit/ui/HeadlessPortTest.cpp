// core
#include "core/resources/CommandIds.h"
#include "core/ui/CDialog.h"
#include "core/ui/HeadlessPort.h"
#include "core/ui/HeadlessViewWindow.h"

// std
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvex {
namespace {

/// A Rename-like dialog: limits its field, refuses an empty text on OK with a
/// message, and logs the events it receives.
class EntryDialog : public CDialog {
public:
    // The template id is a parameter so the same class can also run IDD_SET_CATEGORIES and
    // IDD_VIEW_LINKS. The Rename handling below checks templateId() because those templates are
    // used here without the entry field.
    explicit EntryDialog(UiPort& ui, int templateId = IDD_RENAME) : CDialog(templateId, ui) {}

    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (templateId() == IDD_RENAME)
            control<IEdit>(IDC_RENAME_ENTRY).setLimitText(16);
        return true;
    }

    std::string entry;
    // Events in order of arrival. Tests compare the whole vector, so an extra or missing
    // notification fails them too.
    std::vector<std::pair<int, ControlEvent>> events;

protected:
    // Returning false on the save pass keeps the dialog open. The field is copied to entry before
    // the check, so after a refusal entry holds the empty text until a later OK succeeds.
    bool DoDataExchange(bool saveAndValidate) override
    {
        if (saveAndValidate && templateId() == IDD_RENAME) {
            entry = control<IEdit>(IDC_RENAME_ENTRY).text();
            if (entry.empty()) {
                ui().messageBox("Type a name.");
                return false;
            }
        }
        return true;
    }
    void OnControlEvent(int id, ControlEvent event) override { events.emplace_back(id, event); }
};

TEST(HeadlessDialogs, ScriptTypesAndConfirms)
{
    HeadlessPort port;
    // The script is queued before DoModal() because it runs inside that call, acting as the user
    // while the dialog is open.
    port.queueDialog(IDD_RENAME, [](HeadlessDialogWindow& w) {
        EXPECT_EQ(w.caption(), "Rename");
        EXPECT_TRUE(w.button(IDOK).isDefault());
        EXPECT_EQ(w.focusedId(), IDC_RENAME_ENTRY);
        w.setEditText(IDC_RENAME_ENTRY, "A name much longer than sixteen");
        w.click(IDOK);
    });
    EntryDialog dialog(port);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.entry, "A name much long"); // typing stops at the limit
    EXPECT_EQ(port.pendingDialogs(), 0u);
    EXPECT_EQ(port.dialogsRun(), std::vector<int>{IDD_RENAME});
}

TEST(HeadlessDialogs, ValidationKeepsTheDialogOpen)
{
    HeadlessPort port;
    port.queueDialog(IDD_RENAME, [](HeadlessDialogWindow& w) {
        w.click(IDOK); // empty: refused with a message
        EXPECT_FALSE(w.hasEnded());
        w.setEditText(IDC_RENAME_ENTRY, "Bass");
        // Enter acts as a click on the default button, so it goes through the same validation as
        // IDOK and passes now that the field holds a name.
        w.pressEnter();
        EXPECT_TRUE(w.hasEnded());
        EXPECT_FALSE(w.click(IDCANCEL)); // nothing reaches a closed dialog
    });
    EntryDialog dialog(port);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.entry, "Bass");
    // One message for two attempts: the empty text was refused, while "Bass" was accepted
    // silently.
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    EXPECT_EQ(port.messageBoxes()[0].text, "Type a name.");
}

TEST(HeadlessDialogs, UnendedOrUnscriptedDialogsAreCancelled)
{
    HeadlessPort port;
    // The script returns without pressing a button, and DoModal() then ends as IDCANCEL. The typed
    // "Bass" stays in the control, since cancelling does not copy it to entry.
    port.queueDialog(IDD_RENAME, [](HeadlessDialogWindow& w) { w.setEditText(IDC_RENAME_ENTRY, "Bass"); });
    EntryDialog scripted(port);
    EXPECT_EQ(scripted.DoModal(), IDCANCEL);
    EXPECT_EQ(scripted.entry, "");

    EntryDialog unscripted(port);
    EXPECT_EQ(unscripted.DoModal(), IDCANCEL);
    // A dialog that finds no script is still logged as run, so both count here.
    EXPECT_EQ(port.dialogsRun().size(), 2u);
}

TEST(HeadlessDialogs, ScriptForAnotherDialogThrows)
{
    HeadlessPort port;
    // The queued script names another template than the dialog about to open. The port throws
    // instead of running it against the wrong controls, and the script remains in the queue, hence
    // one pending dialog below.
    port.queueDialog(IDD_FIND, [](HeadlessDialogWindow&) {});
    EntryDialog dialog(port);
    EXPECT_THROW(dialog.DoModal(), std::logic_error);
    EXPECT_EQ(port.pendingDialogs(), 1u);
}

TEST(HeadlessDialogs, NestedDialogTakesTheNextScript)
{
    /// Opens a Rename dialog when its button 1001 is clicked.
    class Outer : public CDialog {
    public:
        explicit Outer(UiPort& ui) : CDialog(IDD_CATEGORY_NAMES, ui) {}
        int innerResult = 0;
        std::string innerEntry;

    protected:
        void OnControlEvent(int id, ControlEvent event) override
        {
            if (id == IDC_RENAME_SELECTED && event == ControlEvent::Clicked) {
                // The inner dialog runs to its end inside the click handler, while the outer
                // script is still in its first click(). Its result is therefore ready before the
                // outer script goes on to IDOK.
                EntryDialog inner(ui());
                innerResult = inner.DoModal();
                innerEntry = inner.entry;
            }
        }
    };

    HeadlessPort port;
    port.queueDialog(IDD_CATEGORY_NAMES, [](HeadlessDialogWindow& w) {
        w.click(IDC_RENAME_SELECTED);
        w.click(IDOK);
    });
    // Queue order must follow opening order: the outer dialog takes the first script, and this one
    // is next when the inner dialog opens.
    port.queueDialog(IDD_RENAME, [](HeadlessDialogWindow& w) {
        w.setEditText(IDC_RENAME_ENTRY, "Pads");
        w.click(IDOK);
    });
    Outer outer(port);
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(outer.innerResult, IDOK);
    EXPECT_EQ(outer.innerEntry, "Pads");
    // The log follows the order of opening, not of closing; the inner dialog closes first but is
    // listed second.
    EXPECT_EQ(port.dialogsRun(), (std::vector<int>{IDD_CATEGORY_NAMES, IDD_RENAME}));
}

TEST(HeadlessDialogs, ControlsFollowTheTemplateAndTheUser)
{
    HeadlessPort port;
    port.queueDialog(IDD_SET_CATEGORIES, [](HeadlessDialogWindow& w) {
        // 1016 starts disabled in this dialog and takes no click.
        EXPECT_FALSE(w.radioButton(IDC_RADIO_A_OR_B).isEnabled());
        EXPECT_FALSE(w.click(IDC_RADIO_A_OR_B));

        // A check set by the program, which gives the click below something to clear. It reports
        // no event, as the comparison after DoModal() shows.
        w.radioButton(IDC_RADIO_A).setChecked(true);
        w.click(IDC_RADIO_B); // automatic: the group's other buttons lose the check
        EXPECT_FALSE(w.radioButton(IDC_RADIO_A).isChecked());
        EXPECT_TRUE(w.radioButton(IDC_RADIO_B).isChecked());

        auto& combo = w.comboBox(IDC_FACTORY_COMBO);
        combo.addEntry("Piano");
        combo.addEntry("Organ");
        // Adding entries selects none of them; -1 stands for no selection.
        EXPECT_EQ(combo.currentIndex(), -1);
        w.selectComboEntry(IDC_FACTORY_COMBO, 1);
        EXPECT_EQ(combo.text(), "Organ");
        // With two entries, index 5 is out of range: the program's call clears the selection
        // instead of clamping to the last entry. The simulated user is held to more, and picking
        // position 2 below throws.
        combo.setCurrentIndex(5);
        EXPECT_EQ(combo.currentIndex(), -1);
        EXPECT_THROW(w.selectComboEntry(IDC_FACTORY_COMBO, 2), std::invalid_argument);
        EXPECT_THROW(w.click(4711), std::invalid_argument);
        // Typed access checks the kind of control as well as its id, so asking for a list box
        // under a combo box's id throws.
        EXPECT_THROW((void)w.listBox(IDC_FACTORY_COMBO), std::invalid_argument);
    });
    EntryDialog dialog(port, IDD_SET_CATEGORIES);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Just the two successful user actions are logged. The refused click, setChecked(),
    // setCurrentIndex() and the calls that threw leave no event.
    EXPECT_EQ(dialog.events, (std::vector<std::pair<int, ControlEvent>>{
                                 {IDC_RADIO_B, ControlEvent::Clicked},
                                 {IDC_FACTORY_COMBO, ControlEvent::SelectionChanged},
                             }));
}

TEST(HeadlessDialogs, HiddenButtonTakesNoClick)
{
    HeadlessPort port;
    port.queueDialog(IDD_VIEW_LINKS, [](HeadlessDialogWindow& w) {
        EXPECT_FALSE(w.button(IDOK).isVisible());
        EXPECT_FALSE(w.click(IDOK));
        EXPECT_FALSE(w.hasEnded());
        // A list without selection takes clicks but never selects.
        auto& links = w.listBox(IDC_LINKS);
        links.addEntry("A 000\tB 001  Name");
        EXPECT_TRUE(w.clickListEntry(IDC_LINKS, 0));
        EXPECT_EQ(links.selectedCount(), 0);
        w.click(IDCANCEL);
    });
    EntryDialog dialog(port, IDD_VIEW_LINKS);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(HeadlessListBox, ExtendedSelectionAndCaret)
{
    HeadlessViewWindow window;
    std::vector<std::pair<int, ControlEvent>> events;
    // The handler is installed before the list is filled, so the empty log checked further down
    // covers the program's additions as well as its selection changes.
    window.setEventHandler([&](int id, ControlEvent event) { events.emplace_back(id, event); });
    auto& list = window.listBox(IDC_ITEMS);
    EXPECT_EQ(list.caretIndex(), -1);
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        list.addEntry(name);

    list.setRangeSelected(4, 1, true); // reversed ranges work too
    list.setSelected(9, true);         // outside: nothing
    EXPECT_EQ(list.selection(), (std::vector<int>{1, 2, 3, 4}));
    // The argument caps the result: of the selected positions 1 to 4, the first two are returned.
    EXPECT_EQ(list.selectedPositions(2), (std::vector<int>{1, 2}));
    EXPECT_TRUE(events.empty()); // the program's changes report nothing

    // The user's selection replaces the program's, so 1 to 4 are dropped, and the caret lands on
    // the last position given.
    window.selectListEntries(IDC_ITEMS, {0, 5});
    EXPECT_EQ(list.selection(), (std::vector<int>{0, 5}));
    EXPECT_EQ(list.caretIndex(), 5);
    // A Ctrl click toggles one entry and leaves the rest: {0, 5} loses 5, then gains 2, giving {0,
    // 2}.
    window.ctrlClickListEntry(IDC_ITEMS, 5);
    window.ctrlClickListEntry(IDC_ITEMS, 2);
    EXPECT_EQ(list.selection(), (std::vector<int>{0, 2}));
    window.doubleClickListEntry(IDC_ITEMS, 3);
    EXPECT_EQ(list.selection(), std::vector<int>{3});
    EXPECT_EQ(events.back(), std::make_pair(IDC_ITEMS, ControlEvent::DoubleClicked));
    // Four user actions give five events, with DoubleClicked last. A handler must therefore expect
    // more than one notification for a single action.
    EXPECT_EQ(events.size(), 5u);

    list.setVisible(false);
    EXPECT_FALSE(window.clickListEntry(IDC_ITEMS, 1));
    list.removeAll();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.selectedCount(), 0);
    // Emptying the list resets the caret too, so no old position outlives the entries.
    EXPECT_EQ(list.caretIndex(), -1);
}

TEST(HeadlessViewWindow, FormControlsAndClientArea)
{
    HeadlessViewWindow window;
    EXPECT_NE(window.control<IComboBox>(IDC_BANK), nullptr);
    EXPECT_NE(window.control<IListBox>(IDC_ITEMS), nullptr);
    EXPECT_NE(window.control<IStaticText>(IDC_STATUS), nullptr);
    // A wrong type gives a null pointer here, whereas the named accessors such as listBox() throw.
    EXPECT_EQ(window.control<IListBox>(IDC_BANK), nullptr);
    EXPECT_EQ(window.staticText(IDC_STATUS).text(), "0 items * 0 selected");
    // 4,28 128x92 dialog units at 6x13 base units.
    EXPECT_EQ(window.listBox(IDC_ITEMS).geometry(), (Rect{6, 45, 198, 194}));

    int resized = 0;
    window.setSizeHandler([&] { ++resized; });
    window.resize(300, 200);
    EXPECT_EQ(window.clientRect(), (Rect{0, 0, 300, 200}));
    EXPECT_EQ(resized, 1);

    std::vector<Point> requests;
    window.setContextMenuHandler([&](Point p) { requests.push_back(p); });
    window.requestContextMenu({40, 50});
    EXPECT_EQ(requests, (std::vector<Point>{Point{40, 50}}));
}

TEST(HeadlessPortMessages, DefaultsQueueAndLog)
{
    HeadlessPort port;
    // With nothing queued, a Yes/No box falls back to its default answer, which is IDYES until
    // setDefaultAnswer() changes it.
    EXPECT_EQ(port.messageBox("Question?", MessageBoxButtons::YesNo), IDYES);
    port.queueAnswer(IDNO);
    EXPECT_EQ(port.messageBox("3 items were cleared."), IDOK); // an OK box keeps the queued answer
    EXPECT_EQ(port.messageBox("Sure?", MessageBoxButtons::YesNo), IDNO);
    port.setDefaultAnswer(MessageBoxButtons::YesNoCancel, IDCANCEL);
    EXPECT_EQ(port.messageBox("Save?", MessageBoxButtons::YesNoCancel), IDCANCEL);

    // IDCANCEL can be queued because some boxes offer it, but a Yes/No box does not, so the
    // mismatch shows when the box is asked. IDOK is rejected at once by queueAnswer().
    port.queueAnswer(IDCANCEL);
    EXPECT_THROW(port.messageBox("Sure?", MessageBoxButtons::YesNo), std::logic_error);
    EXPECT_THROW(port.queueAnswer(IDOK), std::invalid_argument);

    // The box that threw is not logged, which leaves the four that were answered.
    ASSERT_EQ(port.messageBoxes().size(), 4u);
    EXPECT_EQ(port.messageBoxes()[1].text, "3 items were cleared.");
    EXPECT_EQ(port.messageBoxes()[1].buttons, MessageBoxButtons::Ok);
    EXPECT_EQ(port.messageBoxes()[2].answer, IDNO);
    EXPECT_EQ(port.lastMessage(), "Save?");
}

TEST(HeadlessPortServices, CursorTonesMenusFilesHttpProfile)
{
    HeadlessPort port;
    {
        // Each WaitCursor holds one level until its scope ends. The depth returns to 0 after the
        // block, while the count of begins stays at 2.
        WaitCursor outer(port);
        WaitCursor inner(port);
        EXPECT_EQ(port.waitCursorDepth(), 2);
    }
    EXPECT_EQ(port.waitCursorDepth(), 0);
    EXPECT_EQ(port.waitCursorBegins(), 2);

    port.tone(440, 250);
    EXPECT_EQ(port.tones(), (std::vector<HeadlessPort::ToneRecord>{HeadlessPort::ToneRecord{440, 250}}));

    std::vector<int> routed;
    port.setCommandSink([&](int id) { routed.push_back(id); });
    // With no choice queued the menu is dismissed and nothing reaches the command sink, yet the
    // request is still recorded.
    port.showContextMenu(IDR_CONTEXT_MENU, {10, 20}); // dismissed
    port.queueContextMenuChoice(ID_EDIT_CLEAR);
    port.showContextMenu(IDR_CONTEXT_MENU, {11, 21});
    EXPECT_EQ(routed, std::vector<int>{ID_EDIT_CLEAR});
    ASSERT_EQ(port.contextMenus().size(), 2u);
    EXPECT_EQ(port.contextMenus()[1].screenPoint, (Point{11, 21}));

    port.queueOpenFileName("/tmp/a.pcg");
    // Each queued name serves one request. The second call finds the queue empty and returns
    // nullopt, as if the user had cancelled, but both requests are logged.
    EXPECT_EQ(port.openFileName({"Open", "", ".pcg", "/tmp"}), "/tmp/a.pcg");
    EXPECT_EQ(port.openFileName({"Open", "", ".pcg", ""}), std::nullopt);
    EXPECT_EQ(port.saveFileName({"Save As", "x", ".pcg", "/tmp"}), std::nullopt);
    EXPECT_EQ(port.openRequests().size(), 2u);
    EXPECT_EQ(port.saveRequests().at(0).proposedName, "x");

    port.queueHttpResponse({HttpResponse::Outcome::Ok, 0, "1.2\r\n"});
    EXPECT_EQ(port.httpGet("http://www.example.com/v.txt", "Quorvex").body, "1.2\r\n");
    // The queued response was used up by the first request, so this one reports Error.
    EXPECT_EQ(port.httpGet("http://www.example.com/w.txt", "Quorvex").outcome, HttpResponse::Outcome::Error);
    EXPECT_EQ(port.lastUrl(), "http://www.example.com/w.txt");
    EXPECT_EQ(port.lastUserAgent(), "Quorvex");

    ProfileStore& profile = port.profile();
    // The third argument is returned while the key is absent. Writing the same key twice replaces
    // the value, so the section ends with one entry.
    EXPECT_EQ(profile.getString("Recent File List", "File1", "none"), "none");
    profile.setString("Recent File List", "File1", "/tmp/a.pcg");
    profile.setString("Recent File List", "File1", "/tmp/b.pcg");
    EXPECT_EQ(profile.getString("Recent File List", "File1"), "/tmp/b.pcg");
    EXPECT_EQ(port.profileStore().sections().at("Recent File List").size(), 1u);
}

} // namespace
} // namespace quorvex
