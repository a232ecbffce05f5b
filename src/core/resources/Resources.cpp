// core
#include "Resources.h"
#include "CommandIds.h"

// std
#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvex {

namespace {

// ---------------------------------------------------------------------------
// Commands: the one table the menus, keys, toolbar and strings are made from
// ---------------------------------------------------------------------------

using enum CommandOwner;
using enum MenuPlace;

// In menu order within each popup and in toolbar order; the accelerator
// table lists the keys in this order too.
constexpr std::array kCommands{
    CommandInfo{ID_FILE_NEW, "&New\tCtrl+N", "Ctrl+N", "Create a new document", "New", Application, FileMenu, kButton},
    CommandInfo{ID_FILE_OPEN, "&Open...\tCtrl+O", "Ctrl+O", "Open an existing document", "Open", Application, FileMenu,
                kButton},
    CommandInfo{ID_FILE_CLOSE, "&Close\tCtrl+W", "Ctrl+W", "Close the active document", "Close", Document, FileMenu,
                kWithDocument},
    CommandInfo{ID_FILE_SAVE, "&Save\tCtrl+S", "Ctrl+S", "Save the active document", "Save", Document, FileMenu,
                kWithDocument | kButton},
    // Printing has a key and no menu item.
    CommandInfo{ID_FILE_PRINT, "", "Ctrl+P", "Print the active document", "Print", Nobody},
    CommandInfo{ID_FILE_SAVE_AS, "Save &As...", "", "Save the active document with a new name", "Save As", Document,
                FileMenu, kWithDocument},
    // One entry stands for the whole recent-file range 57616-57631.
    CommandInfo{ID_FILE_MRU_FILE1, "Recent File", "", "Open this document", "", Application, FileMenu, kMenuBreak},
    CommandInfo{ID_APP_EXIT, "E&xit\tCtrl+Q", "Ctrl+Q", "Quit the application; prompts to save documents", "Exit", Application,
                FileMenu, kMenuBreak},
    CommandInfo{ID_EDIT_UNDO, "&Undo\tCtrl+Z", "Ctrl+Z, Alt+Backspace", "Undo the last action", "Undo", View,
                EditMenu},
    CommandInfo{ID_EDIT_REDO, "Red&o\tCtrl+Y", "Ctrl+Y, Ctrl+Shift+Z", "Redo the previously undone action", "Redo",
                View, EditMenu},
    CommandInfo{ID_EDIT_CUT, "Cu&t\tCtrl+X", "Ctrl+X, Shift+Delete", "Cut the selection and put it on the Clipboard",
                "Cut", View, EditMenu, kMenuBreak | kButton | kButtonBreak},
    CommandInfo{ID_EDIT_COPY, "&Copy\tCtrl+C", "Ctrl+C, Ctrl+Insert",
                "Copy the selection and put it on the Clipboard", "Copy", View, EditMenu, kButton},
    CommandInfo{ID_EDIT_PASTE, "&Paste\tCtrl+V", "Ctrl+V, Shift+Insert", "Insert Clipboard contents", "Paste", View,
                EditMenu, kButton},
    CommandInfo{ID_EDIT_CLEAR, "Clear\tCtrl+B", "Ctrl+B, Delete", "Delete the selected items", "Clear", View, EditMenu,
                kButton},
    CommandInfo{ID_EDIT_CLEAR_ALL, "Clear &Empties\tCtrl+E", "Ctrl+E", "Erase items with no name (all spaces)",
                "Clear Empties", View, EditMenu, kButton},
    CommandInfo{ID_EDIT_SELECT_ALL, "Select &All\tCtrl+A", "Ctrl+A", "Select the entire document", "Select All",
                View, EditMenu, kMenuBreak | kButton | kButtonBreak},
    CommandInfo{ID_EDIT_SELECTNONE, "Se&lect None\tCtrl+L", "Ctrl+L", "Deselect the entire document", "Select None",
                View, EditMenu, kButton},
    CommandInfo{ID_EDIT_FIND, "&Find...\tCtrl+F", "Ctrl+F", "Find the specified text", "Find", View, EditMenu,
                kMenuBreak | kButton | kButtonBreak},
    CommandInfo{ID_EDIT_RENAME, "&Rename...\tCtrl+R", "Ctrl+R, F2", "Rename the selected items", "Rename", View, EditMenu,
                kButton},
    CommandInfo{ID_EDIT_DUPLICATE, "&Duplicate\tCtrl+D", "Ctrl+D", "Duplicate the selected items", "Duplicate", View,
                EditMenu, kButton},
    CommandInfo{ID_EDIT_ITEM, "Edit...\tCtrl+T", "Ctrl+T", "Edits the currently selected item", "Edit", View, EditMenu,
                kMenuBreak | kButton | kButtonBreak, "Edit Combination"},
    CommandInfo{ID_EDIT_VIEWLINKS, "View Links...\tCtrl+I", "Ctrl+I",
                "Displays programs in a combination or combinations using a program", "View Links", View, EditMenu,
                kButton},
    // The menu shows Ctrl+K and Ctrl+G, but no key is bound to these two.
    CommandInfo{ID_EDIT_CATEGORIES, "Edit Categories...\tCtrl+K", "",
                "Edits the category information for the current selection", "Edit Categories", View, EditMenu, kButton},
    CommandInfo{ID_EDIT_FINDBYCATEGORY, "Find By Category...\tCtrl+G", "", "Find the specified category",
                "Find By Category", View, EditMenu, kButton},
    // The keyboard types 27 for Ctrl+[ and 29 for Ctrl+]; the sorts are bound
    // to those characters, whatever key typed them.
    CommandInfo{ID_SORT_ASCENDING, "&Ascending\tCtrl+[", "Ctrl+[",
                "Sort the items in the current bank in alphabetical order", "Sort Ascending", View, SortMenu,
                kMenuBreak | kButton | kButtonBreak, "Sort"},
    CommandInfo{ID_SORT_DESCENDING, "&Descending\tCtrl+]", "Ctrl+]",
                "Sort the items in the current bank in reverse alphabetical order", "Sort Descending", View, SortMenu,
                kButton, "Sort"},
    CommandInfo{ID_MOVE_TOTOP, "Move To &Top\tCtrl+1", "Ctrl+1", "Move the selected items to the top of the list",
                "Move To Top", View, MoveMenu, kButton | kButtonBreak},
    CommandInfo{ID_MOVE_UP, "Move &Up\tCtrl+2", "Ctrl+2", "Move the selected items up one cell in the list",
                "Move Up", View, MoveMenu, kButton},
    CommandInfo{ID_MOVE_DOWN, "Move &Down\tCtrl+3", "Ctrl+3", "Move the selected items down one cell in the list",
                "Move Down", View, MoveMenu, kButton},
    CommandInfo{ID_MOVE_TOBOTTOM, "Move To &Bottom\tCtrl+4", "Ctrl+4",
                "Move the selected items to the bottom of the list", "Move To Bottom", View, MoveMenu, kButton},
    CommandInfo{ID_VIEW_TOOLBAR, "&Toolbar", "", "Show or hide the toolbar", "Toggle ToolBar", MainFrame,
                ViewMenu},
    CommandInfo{ID_VIEW_STATUS_BAR, "&Status Bar", "", "Show or hide the status bar", "Toggle StatusBar",
                MainFrame, ViewMenu},
    CommandInfo{ID_VIEW_LIBRARY, "&Library\tCtrl+Shift+L", "Ctrl+Shift+L",
                "Find every sound of every file in the library's folders", "Library", MainFrame, ViewMenu},
    CommandInfo{ID_TOOLS_KEEP_LINKS, "&Keep Combination Links", "",
                "Make combinations keep playing their programs, and drum programs their kits, when these move", "Keep Links", Application,
                ToolsMenu, kWithDocument},
    CommandInfo{ID_TOOLS_PASTE_OVER, "Paste Over\tCtrl+Shift+V", "Ctrl+Shift+V",
                "Replace the items from the first selected one down with the Clipboard contents", "Paste Over", View,
                ToolsMenu, kMenuBreak | kWithDocument},
    // Paste With Programs and Initialize: items in place, with what they play.
    CommandInfo{ID_TOOLS_PASTE_WITH_PROGRAMS, "Paste &With Programs...", "",
                "Paste over the selected items, or at the end, bringing along the programs and kits the Clipboard's "
                "items play", "Paste With Programs", View, ToolsMenu, kWithDocument},
    CommandInfo{ID_TOOLS_INITIALIZE, "Initiali&ze", "", "Make the selected items empty in place", "Initialize", View,
                ToolsMenu, kWithDocument},
    CommandInfo{ID_TOOLS_SELECT_UNUSED, "Select &Unused\tCtrl+U", "Ctrl+U",
                "Select the items that no combination or drum program plays", "Select Unused", View, ToolsMenu,
                kMenuBreak | kWithDocument},
    CommandInfo{ID_TOOLS_SELECT_BROKEN_LINKS, "Select &Broken Links", "",
                "Select the combinations and drum programs that play a missing item", "Select Broken Links", View,
                ToolsMenu, kWithDocument},
    CommandInfo{ID_TOOLS_SELECT_DUPLICATES, "Select &Duplicates", "",
                "Select the items that repeat an earlier item of the document", "Select Duplicates", View, ToolsMenu,
                kWithDocument},
    CommandInfo{ID_TOOLS_SELECT_BY_MULTISAMPLE, "Select By Mul&tisample...", "",
                "Select the programs that play a multisample", "Select By Multisample", View, ToolsMenu,
                kWithDocument},
    CommandInfo{ID_TOOLS_EXPORT_LIST, "&Export List...", "",
                "Save the list of the shown bank or of every bank as text, CSV, JSON or HTML", "Export List", View,
                ToolsMenu, kMenuBreak | kWithDocument},
    CommandInfo{ID_TOOLS_EXPORT_SYSEX, "Export &Selection as SysEx...", "",
                "Save the selected items of the shown bank as SysEx messages for the instrument", "Export SysEx",
                View, ToolsMenu, kWithDocument},
    CommandInfo{ID_TOOLS_COMPARE_WITH, "&Compare With...", "",
                "Compare the active document with another open document", "Compare With", Application, ToolsMenu,
                kWithDocument},
    // A receive makes a document of its own: with no document open, these two
    // are the Tools menu.
    CommandInfo{ID_TOOLS_MIDI_SETTINGS, "&MIDI Settings...", "",
                "Choose the MIDI ports and the channel the instrument is reached on", "MIDI Settings", Application,
                ToolsMenu, kMenuBreak},
    CommandInfo{ID_TOOLS_RECEIVE, "&Receive From Instrument...", "",
                "Receive the instrument's memory, or a part of it, into a new document", "Receive From Instrument",
                Application, ToolsMenu},
    CommandInfo{ID_TOOLS_SEND, "Send To &Instrument", "",
                "Send the selected items to their places in the instrument's memory", "Send To Instrument", View,
                ToolsMenu, kWithDocument | kContextMenu},
    CommandInfo{ID_TOOLS_SEND_AT, "Send To Instrument &At...", "",
                "Send the selected items to places of the instrument's memory that you choose",
                "Send To Instrument At", View, ToolsMenu, kWithDocument},
    CommandInfo{ID_TOOLS_AUDITION, "Auditio&n\tCtrl+J", "Ctrl+J",
                "Play the selected program or combination on the instrument without storing it", "Audition", View,
                ToolsMenu, kWithDocument | kContextMenu},
    CommandInfo{ID_TOOLS_PROGRAM_DETAILS, "Pro&gram Details...", "",
                "Show what the selected program is made of", "Program Details", View, ToolsMenu,
                kMenuBreak | kWithDocument | kContextMenu},
    CommandInfo{ID_WINDOW_NEW, "&New Window", "", "Open another window for the active document", "New Window",
                MainFrame, WindowMenu},
    CommandInfo{ID_WINDOW_CASCADE, "&Cascade", "", "Arrange windows so they overlap", "Cascade Windows", MainFrame,
                WindowMenu},
    CommandInfo{ID_WINDOW_TILE_HORZ, "&Tile", "", "Arrange windows as non-overlapping tiles", "Tile Windows",
                MainFrame, WindowMenu},
    CommandInfo{ID_WINDOW_ARRANGE, "&Arrange Icons", "", "Arrange icons at the bottom of the window",
                "Arrange Icons", MainFrame, WindowMenu},
    CommandInfo{ID_HELP_GUIDE, "Quorvex &Help\tF1", "F1", "Open the guide to Quorvex in the web browser",
                "Quorvex Help", Application, HelpMenu},
    CommandInfo{ID_APP_ABOUT, "&About Quorvex...", "", "Display program information, version number and copyright",
                "About", Application, HelpMenu, kMenuBreak | kButton | kButtonBreak},
    CommandInfo{ID_NEXT_PANE, "", "F6", "Switch to the next window pane", "Next Pane", Nobody},
    CommandInfo{ID_PREV_PANE, "", "Shift+F6", "Switch back to the previous window pane", "Previous Pane", Nobody},
};

/// The popups, in menu bar order. A popup with a parent is a submenu of it,
/// placed where its first command lies in the table.
struct PopupInfo {
    // A place that a command names in its menu field needs a row here, because popupOf takes the
    // search result without testing for the end. NoMenu has no row, and callers sort it out
    // beforehand.
    MenuPlace place;
    // The & stands before the letter that opens the popup from the keyboard.
    std::string_view title;
    // NoMenu puts the popup on the menu bar itself. Sort and Move name EditMenu and are reached
    // through it.
    MenuPlace parent;
    // menuBar reads this for popups on the bar. A submenu follows its parent, as the test for a
    // parent comes first.
    bool withDocument; ///< only in the menu shown while a document is open
};

// The order of the rows is the order on the bar. Without a document this gives File, View, Tools,
// Help; with one it gives File, Edit, View, Tools, Window, Help.
constexpr std::array kPopups{
    PopupInfo{FileMenu, "&File", NoMenu, false},
    PopupInfo{EditMenu, "&Edit", NoMenu, true},
    PopupInfo{SortMenu, "&Sort", EditMenu, true},
    PopupInfo{MoveMenu, "&Move", EditMenu, true},
    PopupInfo{ViewMenu, "&View", NoMenu, false},
    PopupInfo{ToolsMenu, "&Tools", NoMenu, false},
    PopupInfo{WindowMenu, "&Window", NoMenu, true},
    PopupInfo{HelpMenu, "&Help", NoMenu, false},
};

// ---------------------------------------------------------------------------
// Keys: the accelerator table, read from the commands' key texts
// ---------------------------------------------------------------------------

/// The accelerator entry of one key text ("Ctrl+X", "Shift+F6", "Ctrl+[").
/// Runs at compile time only: a key text it cannot read stops the compilation.
constexpr Accelerator parseKey(std::string_view text, int command)
{
    // The command number is filled in at once; the key stays 0 and the flags stay off until the
    // text supplies them.
    Accelerator entry{0, false, false, false, false, command};
    // One modifier is taken off the front in each turn, in whatever order they are written.
    // "Ctrl+Shift+Z" sets ctrl and leaves "Shift+Z", then sets shift and leaves "Z", where the
    // loop ends.
    for (;;) {
        if (text.starts_with("Ctrl+"))
            entry.ctrl = true;
        else if (text.starts_with("Shift+"))
            entry.shift = true;
        else if (text.starts_with("Alt+"))
            entry.alt = true;
        else
            break;
        // Cuts up to and including the first plus, so the next test sees the start of the next
        // part. In "Ctrl+X" the plus is at 4 and five characters go.
        text.remove_prefix(text.find('+') + 1);
    }
    // Letters and digits are their own key codes. Only capitals are accepted here, so key texts in
    // the command table must be written as "Ctrl+N", not "Ctrl+n".
    if (text.size() == 1 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9'))) {
        entry.key = text[0];
        return entry;
    }
    // Ctrl with [ \ ] ^ _ types a control character; the entry stands for the character.
    if (text.size() == 1 && controlCharacterTypedWith(text[0]) != 0 && entry.ctrl && !entry.shift && !entry.alt)
        return Accelerator{controlCharacterTypedWith(text[0]), true, false, false, false, command};
    // What is left must equal a name as a whole, such as "F6" or "Delete". The modifiers collected
    // above stay in the entry, so "Shift+F6" and "F6" differ only in shift.
    for (const NamedKey& named : kNamedKeys) {
        if (text == named.name) {
            entry.key = named.key;
            return entry;
        }
    }
    // A throw cannot be part of a constant expression. As kAccelerators is constexpr, reaching
    // this line while the table is made is a compile error and not an exception at run time.
    throw "a key text the accelerator table cannot read";
}

/// Calls f with each key text of a command's list ("Ctrl+Z, Alt+Backspace").
template <typename F>
constexpr void forEachKey(std::string_view keys, F&& f)
{
    // An empty list never enters the loop, so a command without keys adds nothing to the
    // accelerator table.
    while (!keys.empty()) {
        // With no comma left, find returns npos and substr(0, npos) yields the whole rest, which
        // is the last key.
        const auto comma = keys.find(", ");
        f(keys.substr(0, comma));
        // The end has to be tested apart: npos + 2 wraps round to 1, and "F6" would then be
        // followed by a second key "6". For "Ctrl+Z, Alt+Backspace" the comma is at 6 and the rest
        // starts at 8.
        keys = comma == std::string_view::npos ? std::string_view{} : keys.substr(comma + 2);
    }
}

// Counts key texts and not commands, so Undo with its two keys counts twice. The result is the
// size of the accelerator array, which must be known before the array can be filled.
constexpr std::size_t countKeys()
{
    std::size_t count = 0;
    // Walks the commands with the same helper as makeAccelerators, so that both passes see the
    // same number of keys.
    for (const CommandInfo& info : kCommands)
        forEachKey(info.keys, [&count](std::string_view) { ++count; });
    return count;
}

// The second of two passes over the commands: countKeys has fixed the size, and this one parses
// each key text into the next free entry. Entries come out in command order and, within one
// command, in the order of its list; Ctrl+Z stands directly before Alt+Backspace, both carrying
// the number of Undo.
constexpr auto makeAccelerators()
{
    // Starts with empty entries, each of which is overwritten below. If the two passes ever
    // disagreed, surplus keys would write past the end, which stops the compilation, and missing
    // ones would leave empty entries behind.
    std::array<Accelerator, countKeys()> table{};
    std::size_t n = 0;
    for (const CommandInfo& info : kCommands)
        forEachKey(info.keys, [&](std::string_view key) { table[n++] = parseKey(key, info.id); });
    return table;
}

// Making this constexpr is what forces the parsing into the compilation. The array lasts as long
// as the program, so the span from acceleratorTable stays valid.
constexpr auto kAccelerators = makeAccelerators();

/// A menu item shows its first key after the tab, or none; two items show a
/// key that nothing binds (see Edit Categories).
constexpr bool menuKeysAgree()
{
    // Compares the text after the tab with the first key of the list for each command that has
    // both a menu text and a key.
    for (const CommandInfo& info : kCommands) {
        const auto tab = info.menuText.find('\t');
        // Print is skipped for want of a menu text, Edit Categories for want of a key. The Ctrl+K
        // that the latter shows is therefore not compared with anything.
        if (info.keys.empty() || info.menuText.empty())
            continue;
        // A bound command whose menu text has no tab gives an empty string here. That differs from
        // its first key and fails the check, so a key cannot be bound without being shown.
        const std::string_view shown = tab == std::string_view::npos ? "" : info.menuText.substr(tab + 1);
        // Further keys are left out of the comparison: Undo shows "Ctrl+Z" and its list starts
        // with "Ctrl+Z", so Alt+Backspace needs no mention in the menu.
        if (shown != info.keys.substr(0, info.keys.find(", ")))
            return false;
    }
    return true;
}
// Ties the two texts of a row together: changing a key in only one of them no longer compiles.
static_assert(menuKeysAgree(), "a menu item shows a key other than its command's first key");

// ---------------------------------------------------------------------------
// Toolbar
// ---------------------------------------------------------------------------

constexpr std::size_t countToolbarSlots()
{
    // Counts the slots of the toolbar, gaps included. A button with kButtonBreak takes two, one
    // for the gap before it and one for itself, unless it would be the first button.
    std::size_t count = 0;
    for (const CommandInfo& info : kCommands) {
        // Commands without a button take no slot, even when they carry other placement flags.
        if (info.placement & kButton)
            count += (info.placement & kButtonBreak) && count > 0 ? 2 : 1;
    }
    return count;
}

// Fills the slots that countToolbarSlots has counted with command numbers, and with 0 for a gap.
// The start reads New, Open, Save, 0, Cut, Copy. Both functions must apply the same conditions, or
// the array would be too short, which does not compile, or end in zeros that look like gaps.
constexpr auto makeToolbar()
{
    std::array<int, countToolbarSlots()> buttons{};
    std::size_t n = 0;
    for (const CommandInfo& info : kCommands) {
        if (!(info.placement & kButton))
            continue;
        // Testing n keeps a gap from opening the toolbar, just as count > 0 does in the counting
        // pass.
        if ((info.placement & kButtonBreak) && n > 0)
            buttons[n++] = 0;
        buttons[n++] = info.id;
    }
    return buttons;
}

// Made during compilation and kept for the whole run; toolbarButtons hands out a view of it.
constexpr auto kToolbar = makeToolbar();

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

/// The menus 128 (no document), 129 (a document open) and 133 (the item
/// list's popup), made once from the command table.
class MenuTables {
public:
    // Makes the two menu bars first and the context menu last. By then the Edit popup for an open
    // document exists, and contextItems gets it from the cache.
    MenuTables()
    {
        // This bar leaves out the popups and commands that need a document, so it has no Edit and
        // no Window popup.
        m_menus[0] = {IDR_MAINFRAME, menuBar(false)};
        m_menus[1] = {IDR_PCGTYPE, menuBar(true)};
        // The context menu: the document menu's Edit popup, then the commands
        // on an item that other menus hold (kContextMenu).
        m_bars.push_back({MenuItem{MenuItem::Popup, 0, popupOf(EditMenu).title, contextItems()}});
        // The context menu is stored as a bar with one popup in it, which gives it the same form
        // as the other two menus. Its items are found one level down.
        m_menus[2] = {IDR_CONTEXT_MENU, m_bars.back()};
    }

    // Returns nullptr for a number other than 128, 129 and 133. The pointer leads into this object
    // and is good as long as the object lives.
    [[nodiscard]] const Menu* find(int id) const
    {
        const auto it = std::ranges::find(m_menus, id, &Menu::id);
        return it == m_menus.end() ? nullptr : &*it;
    }

private:
    // The place must have a row in kPopups, as the result is dereferenced unchecked. Passing
    // NoMenu is not allowed.
    static constexpr const PopupInfo& popupOf(MenuPlace place)
    {
        return *std::ranges::find(kPopups, place, &PopupInfo::place);
    }

    // Builds one menu bar from the popups without a parent and returns a view of the stored
    // result. Each call adds a bar to m_bars, so the constructor calls it once per kind.
    std::span<const MenuItem> menuBar(bool withDocument)
    {
        std::vector<MenuItem> bar;
        for (const PopupInfo& popup : kPopups) {
            // Submenus are passed over here because items puts them inside their parent popup.
            if (popup.parent != NoMenu || (popup.withDocument && !withDocument))
                continue;
            // A popup with no items yet stays off the bar.
            if (const MenuItem item = popupItem(popup.place, withDocument); !item.items.empty())
                bar.push_back(item);
        }
        // Stored before the view is taken: a span into the local vector would dangle as soon as
        // the function returned.
        m_bars.push_back(std::move(bar));
        return m_bars.back();
    }

    // Wraps a popup's title round its items. It and items call each other, once per level of
    // nesting; this ends because Sort and Move have no submenus of their own, and a popup that was
    // its own ancestor would recurse without end.
    MenuItem popupItem(MenuPlace place, bool withDocument)
    {
        return MenuItem{MenuItem::Popup, 0, popupOf(place).title, items(place, withDocument)};
    }

    /// The items of one popup; each popup is made once per menu kind.
    std::span<const MenuItem> items(MenuPlace place, bool withDocument)
    {
        // The document flag belongs to the key because one popup can have two contents. Tools
        // holds only MIDI Settings and Receive From Instrument without a document, and the full
        // list with one.
        const auto key = std::pair{place, withDocument};
        if (const auto it = m_made.find(key); it != m_made.end())
            return it->second;
        // From here on the name means this vector and hides the method, so submenus are reached by
        // way of popupItem.
        std::vector<MenuItem> items;
        // Adds an item, with a separator before it if the command asks for one. The separator is
        // dropped while the popup is empty: without a document MIDI Settings is the first item of
        // Tools, and its kMenuBreak draws nothing.
        const auto add = [&items](const CommandInfo& info, const MenuItem& item) {
            if ((info.placement & kMenuBreak) && !items.empty())
                items.push_back(MenuItem{MenuItem::Separator, 0, {}, {}});
            items.push_back(item);
        };
        // Remembers the submenu added last, so that its remaining commands do not add it again.
        // This relies on the table keeping the commands of a submenu together: Sort, Move and then
        // Sort again would put Sort into the Edit popup twice.
        MenuPlace lastSubmenu = NoMenu;
        for (const CommandInfo& info : kCommands) {
            // The test for NoMenu has to come before popupOf is called below, since that place has
            // no row in kPopups.
            if (info.menu == NoMenu || ((info.placement & kWithDocument) && !withDocument))
                continue;
            // A command either belongs to this popup directly or to one of its submenus; commands
            // of other popups match neither branch and are passed over.
            if (info.menu == place) {
                add(info, MenuItem{MenuItem::Command, info.id, info.menuText, {}});
            } else if (popupOf(info.menu).parent == place && info.menu != lastSubmenu) {
                // A submenu goes where its first command lies.
                lastSubmenu = info.menu;
                // The first command's break flag serves the submenu as well. Sort Ascending
                // carries kMenuBreak, which draws a separator before Sort in the Edit popup but
                // none inside Sort, where that command comes first. Move To Top has no such flag,
                // so Move follows Sort directly.
                add(info, popupItem(info.menu, withDocument));
            }
        }
        // Submenus were stored during the loop, before their parent, so the last element is now
        // this popup and back() names the right vector.
        m_popups.push_back(std::move(items));
        // The cache holds a view and not a copy. It points to the vector's elements, which stay
        // put while the deque grows.
        m_made.emplace(key, m_popups.back());
        return m_popups.back();
    }

    // Copies the Edit popup and adds the commands flagged kContextMenu: Send To Instrument,
    // Audition and Program Details, in table order.
    std::span<const MenuItem> contextItems()
    {
        // Has to run before the local vector of the same name is declared, which hides the method.
        // The Edit popup was made for the document bar and comes from the cache.
        const std::span<const MenuItem> edit = items(EditMenu, true);
        // A copy, because the additions must not show up in the Edit popup of the menu bar.
        std::vector<MenuItem> items(edit.begin(), edit.end());
        bool first = true;
        for (const CommandInfo& info : kCommands) {
            if (!(info.placement & kContextMenu))
                continue;
            // The exchange yields true once and false afterwards, so a single separator divides
            // the Edit items from the added ones. The kMenuBreak of Program Details is not looked
            // at here.
            if (std::exchange(first, false))
                items.push_back(MenuItem{MenuItem::Separator, 0, {}, {}});
            items.push_back(MenuItem{MenuItem::Command, info.id, info.menuText, {}});
        }
        // Stored beside the other popups but not entered in m_made, where the key for Edit with a
        // document belongs to the plain Edit popup.
        m_popups.push_back(std::move(items));
        return m_popups.back();
    }

    // Each entry pairs a menu number with a view of a vector in m_bars.
    std::array<Menu, 3> m_menus{};
    // Deques keep every made vector where it is, so the spans stay valid.
    std::deque<std::vector<MenuItem>> m_popups, m_bars;
    // Finished popups by place and document flag. The views refer to vectors in m_popups.
    std::map<std::pair<MenuPlace, bool>, std::span<const MenuItem>> m_made;
};

// Built on the first call and shared from then on; the language makes that first construction
// happen once even if several threads arrive together. It is handed out by reference because a
// copy's spans would still point into the original's vectors.
const MenuTables& menuTables()
{
    static const MenuTables tables;
    return tables;
}

// ---------------------------------------------------------------------------
// Dialog templates
// ---------------------------------------------------------------------------

using enum ControlKind;

// Says nothing about selection. Each list adds its own rule: kExtendedSel where several items can
// be picked, kNoSelect where the list is only read.
constexpr std::uint32_t kListStyle = kBorder | kVScroll | kTabStop | kNotify | kUseTabStops;
// Shared by the drop-down lists. Their template height covers the opened list too, which is why it
// can be 100 or more where the next control lies only 18 units lower.
constexpr std::uint32_t kComboStyle = kVScroll | kTabStop;
// The About box adds kReadOnly and kAlignCenter to this for the field with the latest version.
constexpr std::uint32_t kEditStyle = kBorder | kAutoHScroll | kTabStop;
// A plain tab stop. OK adds kGroup where it follows radio buttons, so that their group ends before
// it.
constexpr std::uint32_t kButtonStyle = kTabStop;

// The system the program is built for, named in the About box's notice of
// the version check.
#if defined(__linux__)
#define QUORVEX_PLATFORM_NAME "Linux"
#elif defined(__APPLE__)
// The name has to be a macro and not a constant: the About text pastes it between two string
// literals, which the compiler joins into one.
#define QUORVEX_PLATFORM_NAME "macOS"
#elif defined(_WIN32)
#define QUORVEX_PLATFORM_NAME "Windows"
#else
// Other systems end up here, so the name is always defined and the About text compiles everywhere.
#define QUORVEX_PLATFORM_NAME "Unix"
#endif

// 100: About
constexpr std::array kAboutControls{
    ControlTemplate{IDC_STATIC, Icon, "128", 8, 8, 20, 20, kStyleNone},
    ControlTemplate{IDC_STATIC, Static, "Quorvex Version 1.1", 40, 8, 119, 10, kNoWrap},
    ControlTemplate{IDC_STATIC, Static, "by Halverd Inc.", 40, 28, 119, 10, kStyleNone},
    ControlTemplate{IDC_STATIC, Static, "Copyright (C) Halverd Inc. All rights reserved.", 40, 40, 148, 12,
                    kStyleNone},
    ControlTemplate{IDC_STATIC, Static, "http://www.example.com/quorvex", 40, 60, 148, 12, kStyleNone},
    ControlTemplate{IDC_STATIC, Static, "quorvex@example.com", 40, 72, 148, 12, kStyleNone},
    ControlTemplate{IDOK, DefaultButton, "OK", 178, 7, 32, 14, kButtonStyle | kGroup},
    ControlTemplate{IDC_STATIC, EtchedLine, "", 0, 92, 217, 1, kStyleNone},
    ControlTemplate{IDC_STATIC, Static,
                    "If you're connected to the Internet, you can check to see what the latest version of Quorvex "
                    "for " QUORVEX_PLATFORM_NAME " is.",
                    8, 100, 204, 16, kStyleNone},
    ControlTemplate{IDC_CHECK_NOW, PushButton, "Check Now...", 8, 124, 56, 14, kButtonStyle},
    ControlTemplate{IDC_STATIC, Static, "The latest version is:", 72, 126, 68, 10, kStyleNone},
    ControlTemplate{IDC_LATEST_VERSION, Edit, "", 148, 124, 60, 12, kEditStyle | kReadOnly | kAlignCenter},
};

// 101: the library view's form
constexpr std::array kFormControls{
    ControlTemplate{IDC_BANK, ComboBox, "", 28, 8, 104, 155, kComboStyle},
    ControlTemplate{IDC_ITEMS, ListBox, "", 4, 28, 128, 92, kListStyle | kExtendedSel},
    ControlTemplate{IDC_STATUS, Static, "0 items * 0 selected", 4, 124, 128, 12,
                    kNoWrap | kCenterVertical | kSunken},
    ControlTemplate{IDC_STATIC, Icon, "128", 4, 4, 20, 20, kStyleNone},
};

// 132: Rename, 133: Find
constexpr std::array kRenameControls{
    ControlTemplate{IDC_STATIC, Static, "Rename all selected items to:", 4, 4, 176, 8, kStyleNone},
    ControlTemplate{IDC_RENAME_ENTRY, Edit, "", 4, 20, 176, 12, kEditStyle},
    ControlTemplate{IDOK, DefaultButton, "OK", 72, 40, 50, 14, kButtonStyle},
    ControlTemplate{IDCANCEL, PushButton, "Cancel", 128, 40, 50, 14, kButtonStyle},
};

// Laid out like Rename, except for the taller prompt: it starts at 4 and is 16 high, so it ends at
// 20, exactly where the entry begins. A third line would not fit without moving the controls
// below.
constexpr std::array kFindControls{
    // Two lines high: the prompt may wrap in wider fonts.
    ControlTemplate{IDC_STATIC, Static, "Select items with the following text in their names:", 4, 4, 176, 16,
                    kStyleNone},
    ControlTemplate{IDC_FIND_ENTRY, Edit, "", 4, 20, 176, 12, kEditStyle},
    ControlTemplate{IDOK, DefaultButton, "OK", 72, 40, 50, 14, kButtonStyle},
    ControlTemplate{IDCANCEL, PushButton, "Cancel", 128, 40, 50, 14, kButtonStyle},
};

// 134: category names
constexpr std::uint32_t kNameListStyle = kListStyle | kExtendedSel;
// Four columns 72 wide at a step of 76: x is 8, 84, 160 and 236, which leaves 4 units between
// them. The last column ends at 308, as far from the right edge of the 316 wide dialog as the
// first is from the left.
constexpr std::array kCategoryNamesControls{
    ControlTemplate{IDC_STATIC, Static, "Program Factory", 8, 4, 72, 8, kStyleNone},
    ControlTemplate{IDC_PROGRAM_FACTORY, ListBox, "", 8, 16, 72, 144, kNameListStyle},
    ControlTemplate{IDC_STATIC, Static, "Program User", 84, 4, 72, 8, kStyleNone},
    ControlTemplate{IDC_PROGRAM_USER, ListBox, "", 84, 16, 72, 144, kNameListStyle},
    ControlTemplate{IDC_STATIC, Static, "Combination Factory", 160, 4, 72, 8, kStyleNone},
    ControlTemplate{IDC_COMBINATION_FACTORY, ListBox, "", 160, 16, 72, 144, kNameListStyle},
    ControlTemplate{IDC_STATIC, Static, "Combination User", 236, 4, 72, 8, kStyleNone},
    ControlTemplate{IDC_COMBINATION_USER, ListBox, "", 236, 16, 72, 144, kNameListStyle},
    ControlTemplate{IDC_RENAME_SELECTED, PushButton, "&Rename Selected Items...", 8, 164, 92, 14, kButtonStyle},
    ControlTemplate{IDC_SELECT_NONE, PushButton, "Select &None", 104, 164, 52, 14, kButtonStyle},
    ControlTemplate{IDOK, DefaultButton, "OK", 200, 164, 50, 14, kButtonStyle},
    ControlTemplate{IDCANCEL, PushButton, "Cancel", 256, 164, 50, 14, kButtonStyle},
};

// 135: set categories, 136: find by category
constexpr std::array kSetCategoriesControls{
    ControlTemplate{IDC_STATIC, Static, "Set the categories of all selected items to:", 4, 4, 180, 8, kStyleNone},
    ControlTemplate{IDC_STATIC, Static, "Factory (A)", 4, 22, 36, 8, kAlignRight},
    ControlTemplate{IDC_STATIC, Static, "User (B)", 4, 42, 36, 8, kAlignRight},
    ControlTemplate{IDC_FACTORY_COMBO, ComboBox, "", 48, 20, 132, 224, kComboStyle},
    ControlTemplate{IDC_USER_COMBO, ComboBox, "", 48, 40, 132, 208, kComboStyle},
    ControlTemplate{IDC_RADIO_A, RadioButton, "A", 16, 64, 21, 10, kTabStop | kGroup},
    ControlTemplate{IDC_RADIO_B, RadioButton, "B", 48, 64, 21, 10, kStyleNone},
    ControlTemplate{IDC_RADIO_A_AND_B, RadioButton, "A and B", 80, 64, 41, 10, kStyleNone},
    ControlTemplate{IDC_RADIO_A_OR_B, RadioButton, "A or B", 128, 64, 35, 10, kDisabled},
    ControlTemplate{IDOK, DefaultButton, "OK", 72, 84, 50, 14, kButtonStyle | kGroup},
    ControlTemplate{IDCANCEL, PushButton, "Cancel", 128, 84, 50, 14, kButtonStyle},
};

// Same numbers and places as 135, apart from the prompt and "A or B", which can be chosen here and
// is disabled there. The kGroup on "A" opens the radio group and the one on OK closes it, so the
// four buttons exclude one another.
constexpr std::array kFindByCategoryControls{
    ControlTemplate{IDC_STATIC, Static, "Select items in the following categories:", 4, 4, 180, 8, kStyleNone},
    ControlTemplate{IDC_STATIC, Static, "Factory (A)", 4, 22, 36, 8, kAlignRight},
    ControlTemplate{IDC_STATIC, Static, "User (B)", 4, 42, 36, 8, kAlignRight},
    ControlTemplate{IDC_FACTORY_COMBO, ComboBox, "", 48, 20, 132, 224, kComboStyle},
    ControlTemplate{IDC_USER_COMBO, ComboBox, "", 48, 40, 132, 208, kComboStyle},
    ControlTemplate{IDC_RADIO_A, RadioButton, "A", 16, 64, 21, 10, kTabStop | kGroup},
    ControlTemplate{IDC_RADIO_B, RadioButton, "B", 48, 64, 21, 10, kStyleNone},
    ControlTemplate{IDC_RADIO_A_AND_B, RadioButton, "A and B", 80, 64, 41, 10, kStyleNone},
    ControlTemplate{IDC_RADIO_A_OR_B, RadioButton, "A or B", 128, 64, 35, 10, kStyleNone},
    ControlTemplate{IDOK, DefaultButton, "OK", 72, 84, 50, 14, kButtonStyle | kGroup},
    ControlTemplate{IDCANCEL, PushButton, "Cancel", 128, 84, 50, 14, kButtonStyle},
};

// 138: view links
constexpr std::array kViewLinksControls{
    ControlTemplate{IDC_LINKS_TEXT, Static, "Text Goes Here", 4, 4, 176, 16, kStyleNone},
    ControlTemplate{IDC_LINKS_ITEM_TITLE, Static, "Item", 6, 27, 25, 8, kStyleNone},
    ControlTemplate{IDC_LINKS_LINKED_TITLE, Static, "Linked To", 37, 27, 139, 8, kStyleNone},
    ControlTemplate{IDC_LINKS, ListBox, "", 4, 39, 176, 97, kListStyle | kNoSelect},
    ControlTemplate{IDOK, DefaultButton, "OK", 68, 134, 50, 14, kButtonStyle | kHidden | kDisabled},
    ControlTemplate{IDCANCEL, PushButton, "Close", 128, 134, 50, 14, kButtonStyle},
};

// 140: compare with, built like 138 with a choice of the other document above
// the report; it can be made larger, the report growing with it
constexpr std::array kCompareWithControls{
    ControlTemplate{IDC_STATIC, Static, "Compare with:", 4, 6, 48, 8, kStyleNone},
    ControlTemplate{IDC_COMPARE_DOCUMENT, ComboBox, "", 54, 4, 242, 100, kComboStyle | kGrowWidth},
    ControlTemplate{IDC_COMPARE_TEXT, Static, "Text Goes Here", 4, 22, 292, 16, kGrowWidth},
    ControlTemplate{IDC_COMPARE_ITEM_TITLE, Static, "Item", 6, 42, 70, 8, kStyleNone},
    ControlTemplate{IDC_COMPARE_KIND_TITLE, Static, "Difference", 78, 42, 218, 8, kGrowWidth},
    ControlTemplate{IDC_COMPARE_LIST, ListBox, "", 4, 52, 292, 100, kListStyle | kNoSelect | kGrowWidth | kGrowHeight},
    ControlTemplate{IDC_COMPARE_COPY, PushButton, "&Copy", 4, 154, 50, 14, kButtonStyle | kFollowBottom},
    ControlTemplate{IDC_COMPARE_SAVE, PushButton, "&Save As Text...", 60, 154, 64, 14, kButtonStyle | kFollowBottom},
    ControlTemplate{IDOK, DefaultButton, "OK", 186, 154, 50, 14,
                    kButtonStyle | kHidden | kDisabled | kFollowRight | kFollowBottom},
    ControlTemplate{IDCANCEL, PushButton, "Close", 246, 154, 50, 14, kButtonStyle | kFollowRight | kFollowBottom},
};

// 150: program details, a read-only list under the program's number and name;
// it stays open beside the documents and follows the selection
constexpr std::array kProgramDetailsControls{
    ControlTemplate{IDC_DETAILS_HEADER, Static, "A 000  No Name", 4, 4, 292, 8, kNoWrap},
    ControlTemplate{IDC_DETAILS, ListBox, "", 4, 16, 292, 100, kListStyle | kNoSelect},
    ControlTemplate{IDC_DETAILS_COPY, PushButton, "&Copy", 4, 120, 50, 14, kButtonStyle},
    ControlTemplate{IDOK, DefaultButton, "OK", 186, 120, 50, 14, kButtonStyle | kHidden | kDisabled},
    ControlTemplate{IDCANCEL, PushButton, "Close", 246, 120, 50, 14, kButtonStyle},
};

// 151: select by multisample, built like 133
constexpr std::array kSelectByMultisampleControls{
    ControlTemplate{IDC_STATIC, Static, "Select the programs that play multisample number (0–414):", 4, 4, 176, 16,
                    kStyleNone},
    ControlTemplate{IDC_MULTISAMPLE_ENTRY, Edit, "", 4, 20, 176, 12, kEditStyle},
    ControlTemplate{IDOK, DefaultButton, "OK", 72, 40, 50, 14, kButtonStyle},
    ControlTemplate{IDCANCEL, PushButton, "Cancel", 128, 40, 50, 14, kButtonStyle},
};

// 152: paste with programs: where the programs the items play land
constexpr std::array kPasteWithProgramsControls{
    ControlTemplate{IDC_PLAN_TEXT, Static, "", 4, 4, 240, 16, kStyleNone},
    ControlTemplate{IDC_STATIC, Static, "New programs go to:", 4, 26, 76, 8, kStyleNone},
    ControlTemplate{IDC_PLAN_BANK, ComboBox, "", 82, 24, 100, 100, kComboStyle},
    ControlTemplate{IDC_PLAN_LINES, ListBox, "", 4, 42, 240, 98, kListStyle | kNoSelect},
    ControlTemplate{IDC_PLAN_WITHOUT, PushButton, "Paste &Without Them", 4, 144, 80, 14, kButtonStyle},
    ControlTemplate{IDOK, DefaultButton, "OK", 138, 144, 50, 14, kButtonStyle},
    ControlTemplate{IDCANCEL, PushButton, "Cancel", 194, 144, 50, 14, kButtonStyle},
};

// 141: MIDI settings
constexpr std::array kMidiSettingsControls{
    ControlTemplate{IDC_STATIC, Static, "Output port:", 4, 6, 56, 8, kStyleNone},
    ControlTemplate{IDC_MIDI_OUTPUT, ComboBox, "", 62, 4, 170, 100, kComboStyle},
    ControlTemplate{IDC_STATIC, Static, "Input port:", 4, 24, 56, 8, kStyleNone},
    ControlTemplate{IDC_MIDI_INPUT, ComboBox, "", 62, 22, 170, 100, kComboStyle},
    ControlTemplate{IDC_STATIC, Static, "Global channel:", 4, 42, 56, 8, kStyleNone},
    ControlTemplate{IDC_MIDI_CHANNEL, ComboBox, "", 62, 40, 40, 120, kComboStyle},
    ControlTemplate{IDC_MIDI_DETECT, PushButton, "&Detect", 182, 40, 50, 14, kButtonStyle},
    ControlTemplate{IDC_STATIC, Static, "Pacing:", 4, 60, 56, 8, kStyleNone},
    ControlTemplate{IDC_MIDI_PACING, ComboBox, "", 62, 58, 170, 40, kComboStyle},
    ControlTemplate{IDC_MIDI_FOUND, Static, "", 4, 78, 228, 40, kStyleNone},
    ControlTemplate{IDC_MIDI_AUDITION_AS_YOU_GO, CheckBox, "Audition the selected item as I move through the list", 4,
                    122, 228, 10, kTabStop},
    ControlTemplate{IDOK, DefaultButton, "OK", 126, 138, 50, 14, kButtonStyle},
    ControlTemplate{IDCANCEL, PushButton, "Cancel", 182, 138, 50, 14, kButtonStyle},
};

// 142: receive from instrument
constexpr std::array kReceiveControls{
    ControlTemplate{IDC_STATIC, Static, "Receive from the instrument into a new document:", 4, 4, 176, 8, kStyleNone},
    ControlTemplate{IDC_RECEIVE_WHAT, ComboBox, "", 4, 16, 176, 160, kComboStyle},
    ControlTemplate{IDOK, DefaultButton, "OK", 72, 36, 50, 14, kButtonStyle},
    ControlTemplate{IDCANCEL, PushButton, "Cancel", 128, 36, 50, 14, kButtonStyle},
};

// 143: send to instrument at
constexpr std::array kSendAtControls{
    ControlTemplate{IDC_STATIC, Static, "Send the selected items to the instrument's", 4, 4, 176, 8, kStyleNone},
    ControlTemplate{IDC_STATIC, Static, "Bank:", 4, 20, 40, 8, kStyleNone},
    ControlTemplate{IDC_SEND_BANK, ComboBox, "", 48, 18, 132, 100, kComboStyle},
    ControlTemplate{IDC_STATIC, Static, "From place:", 4, 38, 40, 8, kStyleNone},
    ControlTemplate{IDC_SEND_PLACE, ComboBox, "", 48, 36, 60, 160, kComboStyle},
    ControlTemplate{IDOK, DefaultButton, "OK", 72, 56, 50, 14, kButtonStyle},
    ControlTemplate{IDCANCEL, PushButton, "Cancel", 128, 56, 50, 14, kButtonStyle},
};

// 139: edit combination. Rows r = 1..8 lie at y = 33 + 16 (r - 1); each has a
// label and four drop-down lists (Mode, Bank, Program, MIDI Chan.).
constexpr int kTimbreRows = 8;
// The combos of the first row start here. With the step below, row 8 starts at 33 + 16 * 7 = 145,
// which leaves room before the buttons at 168.
constexpr int kRowTop = 33;
constexpr int kRowStep = 16;
// One label for each row. The array's size is kTimbreRows, so adding a row without a label would
// leave that label empty.
constexpr std::array<std::string_view, kTimbreRows> kRowLabels{"1", "2", "3", "4", "5", "6", "7", "8"};

// Combo heights include the dropped-down list: Mode shows its 3 entries and
// Bank its 5 without scrolling; Program (up to 128 entries) and MIDI Chan.
// (17) scroll.
constexpr int kModeHeight = 48;
// Two entries more than Mode cost 20 units more, or 10 for each entry. A further bank would need
// 78 to show without scrolling.
constexpr int kBankHeight = 68;
constexpr int kProgramHeight = 160;
constexpr int kChannelHeight = 120;

// One header, four column titles, five controls in each of eight rows, and two buttons: 1 + 4 + 40
// + 2 = 47. It must match the number of entries that makeEditCombinationControls writes.
constexpr std::size_t kEditCombinationCount = 1 + 4 + kTimbreRows * 5 + 2;

// Computes the controls instead of listing them, as the eight rows differ only in label, height on
// the dialog and control numbers.
constexpr std::array<ControlTemplate, kEditCombinationCount> makeEditCombinationControls()
{
    std::array<ControlTemplate, kEditCombinationCount> controls{};
    std::size_t n = 0;
    controls[n++] = {IDC_COMBINATION_HEADER, Static, "A 000  No Name", 24, 4, 260, 8, kNoWrap};
    controls[n++] = {IDC_STATIC, Static, "Mode", 24, 20, 36, 8, kStyleNone};
    controls[n++] = {IDC_STATIC, Static, "Bank", 64, 20, 36, 8, kStyleNone};
    controls[n++] = {IDC_STATIC, Static, "Program", 104, 20, 136, 8, kStyleNone};
    controls[n++] = {IDC_STATIC, Static, "MIDI Chan.", 244, 20, 36, 8, kStyleNone};
    // The row index counts from 0, while the labels and the names ending in 1 count from 1.
    for (int row = 0; row < kTimbreRows; ++row) {
        const int y = kRowTop + kRowStep * row;
        // The label begins 2 units below the top of the row's drop-down lists.
        controls[n++] = {IDC_STATIC, Static, kRowLabels[static_cast<std::size_t>(row)], 8, y + 2, 12, 8, kStyleNone};
        // Adding the row to the base gives the control's number: the last row has mode 1018, bank
        // 1026, program 1050 and channel 1042.
        controls[n++] = {IDC_TIMBRE_MODE1 + row, ComboBox, "", 24, y, 36, kModeHeight, kComboStyle};
        controls[n++] = {IDC_TIMBRE_BANK1 + row, ComboBox, "", 64, y, 36, kBankHeight, kComboStyle};
        // The widest of the four lists; its height is that of the opened list, so it reaches over
        // the rows below only while it is open.
        controls[n++] = {IDC_TIMBRE_PROGRAM1 + row, ComboBox, "", 104, y, 136, kProgramHeight, kComboStyle};
        controls[n++] = {IDC_TIMBRE_CHANNEL1 + row, ComboBox, "", 244, y, 36, kChannelHeight, kComboStyle};
    }
    controls[n++] = {IDOK, DefaultButton, "OK", 176, 168, 50, 14, kButtonStyle};
    controls[n++] = {IDCANCEL, PushButton, "Cancel", 232, 168, 50, 14, kButtonStyle};
    return controls;
}

// Evaluated during compilation, which guards the count: writing more than kEditCombinationCount
// entries is an error there. Writing fewer would compile and leave empty controls at the end.
constexpr std::array kEditCombinationControls = makeEditCombinationControls();

// Shared by the dialogs below, each of which gives 8 as the size beside it.
constexpr std::string_view kFont = "MS Sans Serif";

// The row for a dialog holds its number, title, width and height, font and controls. The form 101
// alone has the flag set to true, and it has no title. Two dialogs are called "Edit Categories",
// so the number and not the title tells them apart. A new dialog can be found only once it has a
// row here.
constexpr std::array kDialogs{
    DialogTemplate{IDD_ABOUTBOX, "About Quorvex", 217, 145, kFont, 8, false, kAboutControls},
    DialogTemplate{IDD_FORMVIEW, "", 136, 140, kFont, 8, true, kFormControls},
    DialogTemplate{IDD_RENAME, "Rename", 186, 61, kFont, 8, false, kRenameControls},
    DialogTemplate{IDD_FIND, "Find", 186, 61, kFont, 8, false, kFindControls},
    DialogTemplate{IDD_CATEGORY_NAMES, "Edit Categories", 316, 185, kFont, 8, false, kCategoryNamesControls},
    DialogTemplate{IDD_SET_CATEGORIES, "Edit Categories", 188, 105, kFont, 8, false, kSetCategoriesControls},
    DialogTemplate{IDD_FIND_BY_CATEGORY, "Find By Category", 188, 105, kFont, 8, false, kFindByCategoryControls},
    DialogTemplate{IDD_VIEW_LINKS, "View Links", 184, 153, kFont, 8, false, kViewLinksControls},
    DialogTemplate{IDD_EDIT_COMBINATION, "Edit Combination", 288, 189, kFont, 8, false, kEditCombinationControls},
    DialogTemplate{IDD_COMPARE_WITH, "Compare With", 300, 172, kFont, 8, false, kCompareWithControls},
    DialogTemplate{IDD_PROGRAM_DETAILS, "Program Details", 300, 138, kFont, 8, false, kProgramDetailsControls},
    DialogTemplate{IDD_SELECT_BY_MULTISAMPLE, "Select By Multisample", 186, 61, kFont, 8, false,
                   kSelectByMultisampleControls},
    DialogTemplate{IDD_PASTE_WITH_PROGRAMS, "Paste With Programs", 248, 162, kFont, 8, false,
                   kPasteWithProgramsControls},
    DialogTemplate{IDD_MIDI_SETTINGS, "MIDI Settings", 236, 156, kFont, 8, false, kMidiSettingsControls},
    DialogTemplate{IDD_RECEIVE, "Receive From Instrument", 184, 54, kFont, 8, false, kReceiveControls},
    DialogTemplate{IDD_SEND_AT, "Send To Instrument At", 184, 74, kFont, 8, false, kSendAtControls},
};

// ---------------------------------------------------------------------------
// Strings
// ---------------------------------------------------------------------------

constexpr int kDocumentString = IDR_PCGTYPE;

/// The string table, built once: fixed strings plus one "prompt\nshort name"
/// per command.
const std::unordered_map<int, std::string>& stringTable()
{
    // Filled on first use and constant afterwards. Since nothing is added or removed later,
    // loadString can hand out views of the strings for the rest of the run.
    static const std::unordered_map<int, std::string> table = [] {
        // The fixed strings go in first and win over any command with the same number, as emplace
        // leaves an existing entry alone.
        std::unordered_map<int, std::string> strings{
            {IDS_APP_TITLE, "Quorvex"},
            {IDS_IDLE_MESSAGE, "Ready"},
            {IDR_MAINFRAME, "Quorvex"},
            {kDocumentString, "\nUntitled PCG\nPCG\nPCG (*.pcg)\n.pcg\nPCG.Document\nQuorvex Document"},
        };
        // The other entries come from the command table, so a new command gets its string without
        // a change here.
        for (const CommandInfo& info : kCommands) {
            // For New the finished text is "Create a new document\nNew": the prompt, a line break,
            // the short name.
            std::string text(info.prompt);
            // The recent-file entries have a prompt and no short name.
            if (!info.shortName.empty()) {
                // The line break is written only together with a short name, so a prompt on its
                // own has no empty second part.
                text += '\n';
                text += info.shortName;
            }
            // The command table has one row for the recent files, while the string table is
            // searched by exact number. The row's text is therefore entered sixteen times, from
            // 57616 to 57631.
            if (info.id == ID_FILE_MRU_FILE1) {
                for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id)
                    strings.emplace(id, text);
            } else {
                // The text may be moved here because it is not needed again; the loop above has to
                // copy it for each number.
                strings.emplace(info.id, std::move(text));
            }
        }
        return strings;
    }();
    return table;
}

} // namespace

// Returns nullptr for a number that has no dialog. Otherwise the pointer leads into the constant
// table and stays valid for the whole run, and the caller does not own it.
const DialogTemplate* findDialogTemplate(int id)
{
    const auto it = std::ranges::find(kDialogs, id, &DialogTemplate::id);
    return it == kDialogs.end() ? nullptr : &*it;
}

// The first call builds the three menus, later ones only search. An unknown number gives nullptr.
const Menu* findMenu(int id)
{
    return menuTables().find(id);
}

// One entry for each key and not for each command, so a command with two keys appears twice.
std::span<const Accelerator> acceleratorTable()
{
    return kAccelerators;
}

// A 0 in the list is a gap between buttons and not a command; it must be sorted out before looking
// a number up.
std::span<const int> toolbarButtons()
{
    return kToolbar;
}

// Whoever walks this table meets the recent files as one row, numbered 57616, and has to make the
// further entries from it.
std::span<const CommandInfo> commandTable()
{
    return kCommands;
}

// Finds the row of a command, or nullptr if there is none. For a recent file the row's id is that
// of the first entry, so a caller that needs to know which file was meant must keep the number it
// asked with.
const CommandInfo* findCommand(int id)
{
    // Without this step 57617 to 57631 would find nothing, as only 57616 is in the table.
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST)
        id = ID_FILE_MRU_FILE1;
    const auto it = std::ranges::find(kCommands, id, &CommandInfo::id);
    return it == kCommands.end() ? nullptr : &*it;
}

// Puts words behind the name of a menu item and before its key. With " Rename", "&Undo\tCtrl+Z"
// becomes "&Undo Rename\tCtrl+Z"; the words must bring their own space. An unknown command gives
// an empty string.
std::string menuTextWith(int id, std::string_view words)
{
    const CommandInfo* info = findCommand(id);
    if (!info)
        return {};
    // The key a menu item shows follows its name after a tab.
    std::string text(info->menuText);
    // Without a tab find returns npos, and inserting there would throw. Taking the smaller of npos
    // and the length appends the words at the end instead.
    text.insert(std::min(text.find('\t'), text.size()), words);
    return text;
}

// Gives the name of a command as an editing step: its stepName where one is set, otherwise the
// short name. Both sorts give "Sort", Edit gives "Edit Combination" and Rename gives "Rename". The
// result is empty for an unknown command and for the recent files, which have neither name.
std::string_view stepNameOf(int id)
{
    const CommandInfo* info = findCommand(id);
    if (!info)
        return {};
    return info->stepName.empty() ? info->shortName : info->stepName;
}

// Returns the whole entry, so for a command the caller gets prompt and short name in one text and
// has to split it at the line break.
std::string_view loadString(int id)
{
    const auto& table = stringTable();
    const auto it = table.find(id);
    // An unknown number gives an empty view and no error. Otherwise the view refers to the string
    // inside the table and copies nothing.
    return it == table.end() ? std::string_view{} : std::string_view{it->second};
}

} // namespace quorvex
