// core
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"

// std
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quorvex {
namespace {

struct CommandRow {
    int id;
    std::string_view menuText;
    std::string_view prompt;
    std::string_view shortName;
    CommandOwner owner;
};

// Texts where a typo would show on screen; compared one by one.
constexpr CommandRow kExpectedCommands[] = {
    {57600, "&New\tCtrl+N", "Create a new document", "New", CommandOwner::Application},
    {57601, "&Open...\tCtrl+O", "Open an existing document", "Open", CommandOwner::Application},
    {57602, "&Close\tCtrl+W", "Close the active document", "Close", CommandOwner::Document},
    {57603, "&Save\tCtrl+S", "Save the active document", "Save", CommandOwner::Document},
    {57604, "Save &As...", "Save the active document with a new name", "Save As", CommandOwner::Document},
    {57665, "E&xit", "Quit the application; prompts to save documents", "Exit", CommandOwner::Application},
    {57643, "&Undo\tCtrl+Z", "Undo the last action", "Undo", CommandOwner::View},
    {57644, "&Redo\tCtrl+Y", "Redo the previously undone action", "Redo", CommandOwner::View},
    {57635, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard", "Cut", CommandOwner::View},
    {57634, "&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard", "Copy", CommandOwner::View},
    {57637, "&Paste\tCtrl+V", "Insert Clipboard contents", "Paste", CommandOwner::View},
    {57632, "Clear\tCtrl+B", "Delete the selected items", "Clear", CommandOwner::View},
    {57633, "Clear &Empties\tCtrl+E", "Erase items with no name (all spaces)", "Clear Empties", CommandOwner::View},
    {57642, "Select &All\tCtrl+A", "Select the entire document", "Select All", CommandOwner::View},
    {32771, "Se&lect None\tCtrl+L", "Deselect the entire document", "Select None", CommandOwner::View},
    {57636, "&Find...\tCtrl+F", "Find the specified text", "Find", CommandOwner::View},
    {32773, "&Rename...\tCtrl+R", "Rename the selected items", "Rename", CommandOwner::View},
    {32774, "&Duplicate\tCtrl+D", "Duplicate the selected items", "Duplicate", CommandOwner::View},
    {32794, "Edit...\tCtrl+T", "Edits the currently selected item", "Edit", CommandOwner::View},
    {32793, "View Links...\tCtrl+I", "Displays programs in a combination or combinations using a program",
     "View Links", CommandOwner::View},
    {32789, "Edit Categories...\tCtrl+K", "Edits the category information for the current selection",
     "Edit Categories", CommandOwner::View},
    {32790, "Find By Category...\tCtrl+G", "Find the specified category", "Find By Category", CommandOwner::View},
    {32785, "Ascending\tCtrl+[", "Sort the items in the current bank in alphabetical order", "Sort Ascending",
     CommandOwner::View},
    {32786, "Descending\tCtrl+]", "Sort the items in the current bank in reverse alphabetical order",
     "Sort Descending", CommandOwner::View},
    {32775, "Move To Top\tCtrl+1", "Move the selected items to the top of the list", "Move To Top",
     CommandOwner::View},
    {32776, "Move Up\tCtrl+2", "Move the selected items up one cell in the list", "Move Up", CommandOwner::View},
    {32777, "Move Down\tCtrl+3", "Move the selected items down one cell in the list", "Move Down",
     CommandOwner::View},
    {32778, "Move To Bottom\tCtrl+4", "Move the selected items to the bottom of the list", "Move To Bottom",
     CommandOwner::View},
    {59392, "&Toolbar", "Show or hide the toolbar", "Toggle ToolBar", CommandOwner::MainFrame},
    {59393, "&Status Bar", "Show or hide the status bar", "Toggle StatusBar", CommandOwner::MainFrame},
    {32800, "&Keep Combination Links", "Make combinations keep playing their programs, and drum programs their kits, when these move",
     "Keep Links", CommandOwner::Application},
    {32820, "Paste Over\tCtrl+Shift+V", "Replace the items from the first selected one down with the Clipboard contents",
     "Paste Over", CommandOwner::View},
    {32801, "Select &Unused\tCtrl+U", "Select the items that no combination or drum program plays", "Select Unused",
     CommandOwner::View},
    {32802, "Select &Broken Links", "Select the combinations and drum programs that play a missing item",
     "Select Broken Links", CommandOwner::View},
    {57648, "&New Window", "Open another window for the active document", "New Window", CommandOwner::MainFrame},
    {57650, "&Cascade", "Arrange windows so they overlap", "Cascade Windows", CommandOwner::MainFrame},
    {57651, "&Tile", "Arrange windows as non-overlapping tiles", "Tile Windows", CommandOwner::MainFrame},
    {57649, "&Arrange Icons", "Arrange icons at the bottom of the window", "Arrange Icons", CommandOwner::MainFrame},
    {57664, "&About Quorvex...", "Display program information, version number and copyright", "About",
     CommandOwner::Application},
    {57607, "", "Print the active document", "Print", CommandOwner::Nobody},
    {57680, "", "Switch to the next window pane", "Next Pane", CommandOwner::Nobody},
    {57681, "", "Switch back to the previous window pane", "Previous Pane", CommandOwner::Nobody},
};

TEST(CommandTable, EveryCommandHasItsTextsAndOwner)
{
    for (const CommandRow& row : kExpectedCommands) {
        SCOPED_TRACE(row.id);
        const CommandInfo* info = findCommand(row.id);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->menuText, row.menuText);
        EXPECT_EQ(info->prompt, row.prompt);
        EXPECT_EQ(info->shortName, row.shortName);
        EXPECT_EQ(info->owner, row.owner);
        EXPECT_EQ(loadString(row.id), std::string(row.prompt) + "\n" + std::string(row.shortName));
    }
}

TEST(CommandTable, EveryEntryIsFoundAndHasItsString)
{
    std::set<int> ids;
    for (const CommandInfo& info : commandTable()) {
        SCOPED_TRACE(info.id);
        EXPECT_TRUE(ids.insert(info.id).second) << "two entries for one command";
        EXPECT_EQ(findCommand(info.id), &info);
        EXPECT_FALSE(info.prompt.empty());
        if (info.id != ID_FILE_MRU_FILE1) {
            EXPECT_EQ(loadString(info.id), std::string(info.prompt) + "\n" + std::string(info.shortName));
        }
        // A command shows somewhere: in a menu or under a key.
        EXPECT_TRUE(info.menu != MenuPlace::NoMenu || !info.keys.empty());
        EXPECT_EQ(info.menu == MenuPlace::NoMenu, info.menuText.empty());
    }
}

TEST(CommandTable, RecentFileRangeSharesOneEntry)
{
    for (int id : {57616, 57620, 57631}) {
        const CommandInfo* info = findCommand(id);
        ASSERT_NE(info, nullptr) << id;
        EXPECT_EQ(info->id, ID_FILE_MRU_FILE1);
        EXPECT_EQ(info->prompt, "Open this document");
        EXPECT_EQ(info->owner, CommandOwner::Application);
        EXPECT_EQ(loadString(id), "Open this document");
    }
    EXPECT_EQ(findCommand(57615), nullptr);
    EXPECT_EQ(findCommand(57632)->id, ID_EDIT_CLEAR);
    EXPECT_EQ(findCommand(12345), nullptr);
}

TEST(StringTable, FixedStrings)
{
    EXPECT_EQ(loadString(57344), "Quorvex");
    EXPECT_EQ(loadString(57345), "Ready");
    EXPECT_EQ(loadString(128), "Quorvex");
    EXPECT_EQ(loadString(129), "\nUntitled PCG\nPCG\nPCG (*.pcg)\n.pcg\nPCG.Document\nQuorvex Document");
    EXPECT_EQ(loadString(4711), "");
}

TEST(Toolbar, TwentyFourButtonsInEightGroups)
{
    const std::vector<int> expected{57600, 57601, 57603, 0,     57635, 57634, 57637, 57632, 57633, 0,
                                    57642, 32771, 0,     57636, 32773, 32774, 0,     32794, 32793, 32789,
                                    32790, 0,     32785, 32786, 0,     32775, 32776, 32777, 32778, 0,
                                    57664};
    const auto buttons = toolbarButtons();
    EXPECT_EQ(std::vector<int>(buttons.begin(), buttons.end()), expected);
    for (int id : buttons) {
        if (id != 0) {
            EXPECT_NE(findCommand(id), nullptr) << id;
        }
    }
}

struct KeyRow {
    int key;
    bool character, ctrl, shift, alt;
    int command;
};

TEST(AcceleratorTable, ExactEntries)
{
    const std::vector<KeyRow> expected{
        {'N', false, true, false, false, 57600},          {'O', false, true, false, false, 57601},
        {'W', false, true, false, false, 57602},          {'S', false, true, false, false, 57603},
        {'P', false, true, false, false, 57607},          {'Z', false, true, false, false, 57643},
        {kKeyBackspace, false, false, false, true, 57643}, {'Y', false, true, false, false, 57644},
        {'Z', false, true, true, false, 57644},           {'X', false, true, false, false, 57635},
        {kKeyDelete, false, false, true, false, 57635},    {'C', false, true, false, false, 57634},
        {kKeyInsert, false, true, false, false, 57634},    {'V', false, true, false, false, 57637},
        {kKeyInsert, false, false, true, false, 57637},    {'B', false, true, false, false, 57632},
        {'E', false, true, false, false, 57633},          {'A', false, true, false, false, 57642},
        {'L', false, true, false, false, 32771},          {'F', false, true, false, false, 57636},
        {'R', false, true, false, false, 32773},          {'D', false, true, false, false, 32774},
        {'T', false, true, false, false, 32794},          {'I', false, true, false, false, 32793},
        {27, true, false, false, false, 32785},           {29, true, false, false, false, 32786},
        {'1', false, true, false, false, 32775},          {'2', false, true, false, false, 32776},
        {'3', false, true, false, false, 32777},          {'4', false, true, false, false, 32778},
        {'V', false, true, true, false, 32820},           {'U', false, true, false, false, 32801},
        {'J', false, true, false, false, 32810},
        {kKeyF6, false, false, false, false, 57680},       {kKeyF6, false, false, true, false, 57681},
    };
    const auto table = acceleratorTable();
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].key, expected[i].key);
        EXPECT_EQ(table[i].character, expected[i].character);
        EXPECT_EQ(table[i].ctrl, expected[i].ctrl);
        EXPECT_EQ(table[i].shift, expected[i].shift);
        EXPECT_EQ(table[i].alt, expected[i].alt);
        EXPECT_EQ(table[i].command, expected[i].command);
    }
}

/// A popup flattened to text: ids for commands, "-" for separators, "[Name ...]" for submenus.
std::string describe(std::span<const MenuItem> items)
{
    std::string out;
    for (const MenuItem& item : items) {
        if (!out.empty())
            out += ' ';
        switch (item.kind) {
        case MenuItem::Command: out += std::to_string(item.id); break;
        case MenuItem::Separator: out += '-'; break;
        case MenuItem::Popup: out += '[' + std::string(item.text) + ' ' + describe(item.items) + ']'; break;
        }
    }
    return out;
}

TEST(Menus, TitlesAndItems)
{
    const Menu* noDocument = findMenu(128);
    ASSERT_NE(noDocument, nullptr);
    EXPECT_EQ(describe(noDocument->items),
              "[&File 57600 57601 - 57616 - 57665] [&View 59392 59393] [&Tools 32807 32808] [&Help 57664]");

    const Menu* document = findMenu(129);
    ASSERT_NE(document, nullptr);
    const std::string edit = "[&Edit 57643 57644 - 57635 57634 57637 57632 57633 - 57642 32771 - 57636 32773 32774 - "
                             "32794 32793 32789 32790 - [Sort 32785 32786] [Move 32775 32776 32777 32778]]";
    EXPECT_EQ(describe(document->items), "[&File 57600 57601 57602 57603 57604 - 57616 - 57665] " + edit +
                                             " [&View 59392 59393] [&Tools 32800 - 32820 - 32801 32802 32804 32830 - 32803 32806 32805 - 32807 32808 32809 32810 - 32831] [&Window 57648 57650 57651 57649] [&Help 57664]");

    const Menu* context = findMenu(133);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(describe(context->items), edit);
    EXPECT_EQ(findMenu(130), nullptr);
}

TEST(Menus, ItemTextsComeFromTheCommandTable)
{
    const MenuItem& file = findMenu(128)->items[0];
    EXPECT_EQ(file.items[3].text, "Recent File");
    const MenuItem& edit = findMenu(133)->items[0];
    EXPECT_EQ(edit.items[6].text, "Clear\tCtrl+B");
    EXPECT_EQ(edit.items.back().items[3].text, "Move To Bottom\tCtrl+4");
}

// A combo box's height includes its dropped-down list, which may reach past
// the dialog; only its closed part has to fit.
constexpr int kClosedComboHeight = 12;

TEST(DialogTemplates, ControlIdsUniqueAndInsideTheDialog)
{
    for (int dialogId : {100, 101, 132, 133, 134, 135, 136, 138, 139}) {
        SCOPED_TRACE(dialogId);
        const DialogTemplate* dialog = findDialogTemplate(dialogId);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->id, dialogId);
        EXPECT_EQ(dialog->fontName, "MS Sans Serif");
        EXPECT_EQ(dialog->fontPointSize, 8);
        std::set<int> ids;
        for (const ControlTemplate& control : dialog->controls) {
            SCOPED_TRACE(control.id);
            if (control.id >= 0) {
                EXPECT_TRUE(ids.insert(control.id).second) << "duplicate id";
            }
            const int height = control.kind == ControlKind::ComboBox ? kClosedComboHeight : control.cy;
            EXPECT_GE(control.x, 0);
            EXPECT_GE(control.y, 0);
            EXPECT_GT(control.cx, 0);
            EXPECT_GT(height, 0);
            EXPECT_LE(control.x + control.cx, dialog->cx);
            EXPECT_LE(control.y + height, dialog->cy);
        }
    }
    EXPECT_EQ(findDialogTemplate(102), nullptr);
}

const ControlTemplate* findControl(const DialogTemplate& dialog, int id)
{
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id == id)
            return &control;
    }
    return nullptr;
}

TEST(DialogTemplates, EditCombinationGrid)
{
    const DialogTemplate& dialog = *findDialogTemplate(139);
    struct Column {
        int firstId, x, cx;
    };
    for (const Column& column : {Column{1011, 24, 36}, Column{1019, 64, 36}, Column{1043, 104, 136},
                                 Column{1035, 244, 36}}) {
        for (int row = 0; row < 8; ++row) {
            const ControlTemplate* combo = findControl(dialog, column.firstId + row);
            ASSERT_NE(combo, nullptr) << column.firstId + row;
            EXPECT_EQ(combo->kind, ControlKind::ComboBox);
            EXPECT_EQ(combo->x, column.x);
            EXPECT_EQ(combo->cx, column.cx);
            EXPECT_EQ(combo->y, 33 + 16 * row);
        }
    }
    // Mode shows its 3 entries, Bank its 5 and MIDI Chan. scrolls through 17.
    EXPECT_GE(findControl(dialog, 1011)->cy, 12 + 3 * 8);
    EXPECT_GE(findControl(dialog, 1019)->cy, 12 + 5 * 8);
    EXPECT_EQ(findControl(dialog, 1027)->text, "A 000  No Name");

    std::vector<std::string_view> labels, titles;
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id == IDC_STATIC && control.x == 8)
            labels.push_back(control.text);
        if (control.id == IDC_STATIC && control.y == 20)
            titles.push_back(control.text);
    }
    EXPECT_EQ(labels, (std::vector<std::string_view>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(titles, (std::vector<std::string_view>{"Mode", "Bank", "Program", "MIDI Chan."}));
}

TEST(DialogTemplates, ControlsThatDifferBetweenDialogs)
{
    EXPECT_TRUE(findControl(*findDialogTemplate(135), 1016)->style & kDisabled);
    EXPECT_FALSE(findControl(*findDialogTemplate(136), 1016)->style & kDisabled);
    const ControlTemplate* linksOk = findControl(*findDialogTemplate(138), IDOK);
    EXPECT_TRUE(linksOk->style & kHidden);
    EXPECT_TRUE(linksOk->style & kDisabled);
    EXPECT_EQ(findControl(*findDialogTemplate(138), IDCANCEL)->text, "Close");

    const DialogTemplate& form = *findDialogTemplate(101);
    EXPECT_TRUE(form.childForm);
    const ControlTemplate* items = findControl(form, 1005);
    EXPECT_TRUE(items->style & kExtendedSel);
    EXPECT_TRUE(items->style & kUseTabStops);
    EXPECT_EQ(findControl(form, 1006)->text, "0 items * 0 selected");

    EXPECT_EQ(findDialogTemplate(132)->caption, "Rename");
    EXPECT_EQ(findDialogTemplate(133)->caption, "Find");
    EXPECT_EQ(findControl(*findDialogTemplate(100), IDC_LATEST_VERSION)->kind, ControlKind::Edit);
    EXPECT_TRUE(findControl(*findDialogTemplate(100), IDC_LATEST_VERSION)->style & kReadOnly);
}

} // namespace
} // namespace quorvex
