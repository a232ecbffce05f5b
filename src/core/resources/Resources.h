#pragma once

// std
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorvex {

/// The program's resources as data: dialog templates, menus, the accelerator
/// table, the toolbar, the command table and the string table. The Qt shell
/// builds its widgets from these tables and the headless port its controls, so
/// both renderings come from one description.

// --- Dialog templates ---

enum class ControlKind {
    Static,        ///< static text
    Icon,          ///< static icon (text: the icon resource number as text, e.g. "128")
    EtchedLine,    ///< etched horizontal separator
    Edit,          ///< single-line edit field
    PushButton,
    DefaultButton, ///< the default push button
    RadioButton,   ///< automatic radio button
    ListBox,
    ComboBox,      ///< drop-down list without edit field
    CheckBox,      ///< automatic check box: a click turns it on or off
};

/// Style flags of a control; which apply depends on the kind.
enum ControlStyle : std::uint32_t {
    kStyleNone = 0,
    kTabStop = 1u << 0,
    kVScroll = 1u << 1,
    kBorder = 1u << 2,
    kNotify = 1u << 3,        ///< list box sends selection and double-click notifications
    kUseTabStops = 1u << 4,   ///< list box expands tab characters
    kExtendedSel = 1u << 5,   ///< list box: extended multiple selection
    kNoSelect = 1u << 6,      ///< list box allows no selection
    kSorted = 1u << 7,
    kAlignRight = 1u << 8,
    kAlignCenter = 1u << 9,
    kCenterVertical = 1u << 10,
    kSunken = 1u << 11,       ///< sunken edge
    kAutoHScroll = 1u << 12,  ///< edit scrolls horizontally
    kReadOnly = 1u << 13,
    kHidden = 1u << 14,
    kDisabled = 1u << 15,
    kNoWrap = 1u << 16,       ///< static text: one line without word wrap
    kGroup = 1u << 17,        ///< first control of a group (radio buttons)
    // A dialog with controls that carry these four can be made larger than
    // its template (never smaller); each control then grows or moves by as
    // much as the dialog has grown.
    kGrowWidth = 1u << 18,    ///< as much wider as the dialog
    kGrowHeight = 1u << 19,   ///< as much higher as the dialog
    kFollowRight = 1u << 20,  ///< keeps its distance to the right edge
    kFollowBottom = 1u << 21, ///< keeps its distance to the bottom edge
};

/// The flags that make a dialog resizable.
inline constexpr std::uint32_t kResizeStyles = kGrowWidth | kGrowHeight | kFollowRight | kFollowBottom;

struct ControlTemplate {
    int id;               ///< -1 for controls that are never addressed
    ControlKind kind;
    std::string_view text;
    int x, y, cx, cy;     ///< dialog units
    std::uint32_t style;  ///< ControlStyle flags
};

struct DialogTemplate {
    int id;
    std::string_view caption;
    int cx, cy;                 ///< dialog units
    std::string_view fontName;  ///< "MS Sans Serif"
    int fontPointSize;          ///< 8
    bool childForm;             ///< a form view's template (101), not a modal dialog
    std::span<const ControlTemplate> controls;
};

/// The template of a dialog or form, or null for an unknown id.
[[nodiscard]] const DialogTemplate* findDialogTemplate(int id);

// --- Menus ---

struct MenuItem {
    enum Kind { Command, Separator, Popup };
    Kind kind;
    int id;                           ///< command number (Command), 0 otherwise
    std::string_view text;            ///< with '&' access letter and "\t" key text
    std::span<const MenuItem> items;  ///< the items of a Popup
};

struct Menu {
    int id;                           ///< 128, 129 or 133
    std::span<const MenuItem> items;  ///< the top-level popups
};

[[nodiscard]] const Menu* findMenu(int id);

// --- Accelerators ---

/// Key codes of the accelerator table: letters and digits are their ASCII
/// capitals and digits (keys of the main keyboard); other keys use these codes.
enum AcceleratorKey : int {
    kKeyBackspace = 0x08,
    kKeyInsert = 0x2D,
    kKeyDelete = 0x2E,
    kKeyF1 = 0x70,
    kKeyF2 = 0x71,
    kKeyF6 = 0x75,
};

/// The keys other than letters and digits that key texts name ("Shift+Delete"),
/// with their codes: the one list of key names. The Qt shell checks at
/// compile time that it translates each of them.
struct NamedKey {
    std::string_view name;
    AcceleratorKey key;
};
inline constexpr NamedKey kNamedKeys[] = {
    {"Backspace", kKeyBackspace},
    {"Insert", kKeyInsert},
    {"Delete", kKeyDelete},
    {"F1", kKeyF1},
    {"F2", kKeyF2},
    {"F6", kKeyF6},
};

/// The control character that Ctrl with one of [ \ ] ^ _ types (27 for
/// Ctrl+[); 0 for any other character.
[[nodiscard]] constexpr int controlCharacterTypedWith(char c)
{
    return c >= '[' && c <= '_' ? c - 0x40 : 0;
}

struct Accelerator {
    int key;         ///< an AcceleratorKey, an ASCII capital or digit, or (character entries) the character code
    bool character;  ///< true: bound to the character the keyboard produces (27, 29), not to a key
    bool ctrl, shift, alt;
    int command;
};

/// Accelerator table 128, the only one: the commands' keys in command table order.
[[nodiscard]] std::span<const Accelerator> acceleratorTable();

// --- Toolbar ---

/// Toolbar 128, left to right; 0 marks a separator. Made from the command table.
[[nodiscard]] std::span<const int> toolbarButtons();

// --- Commands ---

/// Who carries a command out.
enum class CommandOwner { Application, MainFrame, Document, View, Nobody };

/// The popup a command's menu item lies in; Sort and Move are submenus of Edit.
enum class MenuPlace : std::uint8_t {
    NoMenu,
    FileMenu,
    EditMenu,
    SortMenu,
    MoveMenu,
    ViewMenu,
    ToolsMenu,
    WindowMenu,
    HelpMenu,
};

/// Where else a command shows, besides its popup.
enum CommandPlacement : std::uint8_t {
    kPlaceNone = 0,
    kMenuBreak = 1u << 0,    ///< a separator comes before the item (before the submenu, for its first item)
    kWithDocument = 1u << 1, ///< the item is only in the menu shown while a document is open
    kButton = 1u << 2,       ///< the command has a toolbar button
    kButtonBreak = 1u << 3,  ///< a separator comes before the button
    /// The item list's context menu holds it too, after the Edit popup's
    /// items, in table order (a separator before the first).
    kContextMenu = 1u << 4,
};

/// One command: everything the menus, the accelerator table, the toolbar and
/// the string table show of it. Those tables are made from this one, in its
/// order, so a command is added by adding its entry here and its handler.
struct CommandInfo {
    int id;
    std::string_view menuText;   ///< "&New\tCtrl+N"; empty for commands without a menu item
    std::string_view keys;       ///< the keys bound to it, as text ("Ctrl+X, Shift+Delete"); empty for none
    std::string_view prompt;     ///< shown in the status bar
    std::string_view shortName;  ///< the toolbar button's tooltip; empty for none
    CommandOwner owner;
    MenuPlace menu = MenuPlace::NoMenu;
    std::uint8_t placement = kPlaceNone; ///< CommandPlacement flags
    /// How Undo and Redo name a change the command made ("Sort"); empty: the short name.
    std::string_view stepName = {};
};

[[nodiscard]] std::span<const CommandInfo> commandTable();
/// The entry of a command; the recent-file range 57616-57631 has one shared entry. Null for unknown ids.
[[nodiscard]] const CommandInfo* findCommand(int id);
/// A command's menu text with words added to its name, before the key it
/// shows: menuTextWith(ID_EDIT_UNDO, " Sort") is "&Undo Sort\tCtrl+Z". Empty
/// for unknown ids.
[[nodiscard]] std::string menuTextWith(int id, std::string_view words);
/// The name of the change a command makes, as "Undo Sort" shows it; empty for unknown ids.
[[nodiscard]] std::string_view stepNameOf(int id);

// --- Strings ---

/// The string of a number (57344 "Quorvex", 57345 "Ready", the document
/// template 129, the command strings "prompt\nshort name"); empty when unknown.
[[nodiscard]] std::string_view loadString(int id);

} // namespace quorvex
