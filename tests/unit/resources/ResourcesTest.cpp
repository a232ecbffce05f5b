// core
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"

// std
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quorvex {
namespace {

/// The keys of a command's key text ("Ctrl+X, Shift+Delete"), in order.
std::vector<std::string> keysOf(std::string_view keys)
{
    // Cuts at each ", " in turn: "Ctrl+X, Shift+Delete" gives "Ctrl+X", then "Shift+Delete". An
    // empty text gives no keys at all, which is how the tests below recognise a command without a
    // key.
    std::vector<std::string> out;
    while (!keys.empty()) {
        const std::size_t comma = keys.find(", ");
        // Without a comma the position is npos, and substr(0, npos) takes all that is left, so the
        // last key needs no case of its own.
        out.emplace_back(keys.substr(0, comma));
        // npos has to be tested before the 2 is added: npos + 2 wraps round to 1, and the loop
        // would go on with "trl+X" as if it were another key.
        keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 2);
    }
    return out;
}


// What must hold of every row, the rows to come included: the texts are
// well formed, a key shown in a menu is the one bound to the command (or,
// for the two that show a key they do not have, none), no key is bound
// twice, and a mnemonic marks a letter.
TEST(CommandTable, EveryRowIsWellFormed)
{
    // Declared outside the loop, so a key is compared with those of all rows before it and not
    // only with the other keys of its own row.
    std::set<std::string> boundKeys;
    for (const CommandInfo& info : commandTable()) {
        SCOPED_TRACE(info.id);
        const std::string_view prompt = info.prompt;
        // An assertion that stops the test, because front() and back() below are undefined on an
        // empty text.
        ASSERT_FALSE(prompt.empty());
        EXPECT_TRUE(prompt.front() >= 'A' && prompt.front() <= 'Z') << prompt;
        // loadString() joins the prompt and the short name with a newline, so a newline inside the
        // prompt would move the place where the two are split.
        EXPECT_EQ(prompt.find_first_of("\t\n"), std::string_view::npos);
        EXPECT_NE(prompt.back(), '.');
        EXPECT_EQ(info.shortName.find_first_of("&\t\n"), std::string_view::npos);
        if (info.placement & kButton) {
            EXPECT_FALSE(info.shortName.empty()) << "a button needs its tooltip";
        }
        // The placement is a set of bits, and a break has a meaning only on a command that is also
        // a button.
        if (info.placement & kButtonBreak) {
            EXPECT_TRUE(info.placement & kButton);
        }

        const std::vector<std::string> keys = keysOf(info.keys);
        for (const std::string& key : keys)
            EXPECT_TRUE(boundKeys.insert(key).second) << key << " is bound twice";

        const std::string_view menuText = info.menuText;
        // The menu text is the label, a tab and the key, as in "Clear\tCtrl+B". Without a tab the
        // position is npos, and the label below becomes the whole text.
        const std::size_t tab = menuText.find('\t');
        const std::string_view label = menuText.substr(0, tab);
        if (tab != std::string_view::npos) {
            const std::string shown(menuText.substr(tab + 1));
            // Only the first key of a row appears in the menu: a command with "Ctrl+X,
            // Shift+Delete" has to show Ctrl+X. An empty key list passes too, for the commands
            // that show a key they are not bound to.
            EXPECT_TRUE(keys.empty() || keys.front() == shown) << shown;
        } else if (info.menu != MenuPlace::NoMenu && info.id != ID_FILE_MRU_FILE1) {
            EXPECT_TRUE(keys.empty()) << "a key the menu does not show";
        }
        const std::size_t amp = label.find('&');
        if (amp != std::string_view::npos) {
            // A second '&' anywhere in the label fails, a doubled "&&" included, although
            // accessLetter() further down would read that as a plain '&'.
            EXPECT_EQ(label.find('&', amp + 1), std::string_view::npos);
            // The '&' must not be the last character, as it marks the one that follows it.
            ASSERT_LT(amp + 1, label.size());
        }
    }
}

TEST(CommandTable, EveryEntryIsFoundAndHasItsString)
{
    std::set<int> ids;
    for (const CommandInfo& info : commandTable()) {
        SCOPED_TRACE(info.id);
        EXPECT_TRUE(ids.insert(info.id).second) << "two entries for one command";
        // Compares addresses, so findCommand() has to return the very row of the table and not an
        // equal copy. For the same reason the loop takes each row by reference.
        EXPECT_EQ(findCommand(info.id), &info);
        EXPECT_FALSE(info.prompt.empty());
        // The recent file entry is left out because its string is the prompt alone, with no
        // newline and short name after it; the next test checks that form.
        if (info.id != ID_FILE_MRU_FILE1) {
            EXPECT_EQ(loadString(info.id), std::string(info.prompt) + "\n" + std::string(info.shortName));
        }
        // A command shows somewhere: in a menu or under a key.
        EXPECT_TRUE(info.menu != MenuPlace::NoMenu || !info.keys.empty());
        // Compares two truth values and so checks both directions: a command in no menu has no
        // menu text, and a command in a menu has one.
        EXPECT_EQ(info.menu == MenuPlace::NoMenu, info.menuText.empty());
    }
}

TEST(CommandTable, RecentFileRangeSharesOneEntry)
{
    // The first, an inner and the last number of a range of 16, 57616 to 57631. All are answered
    // by the one row stored under ID_FILE_MRU_FILE1, so the id of the row found can differ from
    // the id asked for.
    for (int id : {57616, 57620, 57631}) {
        const CommandInfo* info = findCommand(id);
        ASSERT_NE(info, nullptr) << id;
        EXPECT_EQ(info->id, ID_FILE_MRU_FILE1);
        EXPECT_EQ(info->prompt, "Open this document");
        EXPECT_EQ(info->owner, CommandOwner::Application);
        EXPECT_EQ(loadString(id), "Open this document");
    }
    // The neighbours on both sides of the range: 57615 belongs to no command, and 57632 is already
    // a command of its own, so a range one too long would hide Clear.
    EXPECT_EQ(findCommand(57615), nullptr);
    EXPECT_EQ(findCommand(57632)->id, ID_EDIT_CLEAR);
    EXPECT_EQ(findCommand(12345), nullptr);
}

TEST(StringTable, FixedStrings)
{
    EXPECT_EQ(loadString(57344), "Quorvex");
    EXPECT_EQ(loadString(57345), "Ready");
    EXPECT_EQ(loadString(128), "Quorvex");
    // Newlines separate seven fields, and the first of them is empty. The leading newline
    // therefore counts: without it every later field would move up one place.
    EXPECT_EQ(loadString(129), "\nUntitled PCG\nPCG\nPCG (*.pcg)\n.pcg\nPCG.Document\nQuorvex Document");
    // A number without a string gives an empty text, not an error.
    EXPECT_EQ(loadString(4711), "");
}

TEST(Toolbar, TwentyFourButtonsInEightGroups)
{
    // A 0 is the gap between two groups and no command. The seven zeros split the 24 ids into
    // eight groups of 3, 5, 2, 3, 4, 2, 4 and 1.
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

/// A row of the accelerator table as the menus and the guide write keys
/// ("Ctrl+Shift+Z"), a row bound to a character as "typed Ctrl+[", and the
/// command's short name after it.
std::string describe(const Accelerator& row)
{
    // The modifiers are written in a fixed order, Ctrl, Shift, Alt, which has to be the order in
    // the expected texts below.
    std::string text = std::string(row.ctrl ? "Ctrl+" : "") + (row.shift ? "Shift+" : "") + (row.alt ? "Alt+" : "");
    // A character row holds a control code, and adding 0x40 gives the character typed with Ctrl:
    // 27 + 64 = 91 is '[', and 29 + 64 = 93 is ']'. Such rows set no modifier flags, or the text
    // would start with a second "Ctrl+".
    if (row.character)
        text += "typed Ctrl+" + std::string(1, static_cast<char>(row.key + 0x40));
    else if (const auto named = std::ranges::find(kNamedKeys, row.key, &NamedKey::key); named != std::end(kNamedKeys))
        text += named->name;
    else
        text += static_cast<char>(row.key);
    // A row whose command is not in the table is written as "#" and its number, so it shows up as
    // a readable difference in the comparison instead of a null access.
    const CommandInfo* command = findCommand(row.command);
    return text + " " + (command ? std::string(command->shortName) : "#" + std::to_string(row.command));
}

TEST(AcceleratorTable, ExactEntries)
{
    // The comparison covers the order and the number of rows as well as their content. A command
    // with two keys has two rows, as Undo has with Ctrl+Z and Alt+Backspace.
    const std::vector<std::string> expected{
        "Ctrl+N New",
        "Ctrl+O Open",
        "Ctrl+W Close",
        "Ctrl+S Save",
        "Ctrl+P Print",
        "Ctrl+Q Exit",
        "Ctrl+Z Undo",
        "Alt+Backspace Undo",
        "Ctrl+Y Redo",
        "Ctrl+Shift+Z Redo",
        "Ctrl+X Cut",
        "Shift+Delete Cut",
        "Ctrl+C Copy",
        "Ctrl+Insert Copy",
        "Ctrl+V Paste",
        "Shift+Insert Paste",
        "Ctrl+B Clear",
        "Delete Clear",
        "Ctrl+E Clear Empties",
        "Ctrl+A Select All",
        "Ctrl+L Select None",
        "Ctrl+F Find",
        "Ctrl+R Rename",
        "F2 Rename",
        "Ctrl+D Duplicate",
        "Ctrl+T Edit",
        "Ctrl+I View Links",
        "typed Ctrl+[ Sort Ascending",
        "typed Ctrl+] Sort Descending",
        "Ctrl+1 Move To Top",
        "Ctrl+2 Move Up",
        "Ctrl+3 Move Down",
        "Ctrl+4 Move To Bottom",
        "Ctrl+Shift+L Library",
        "Ctrl+Shift+V Paste Over",
        "Ctrl+U Select Unused",
        "Ctrl+J Audition",
        "F1 Quorvex Help",
        "F6 Next Pane",
        "Shift+F6 Previous Pane",
    };
    std::vector<std::string> table;
    for (const Accelerator& row : acceleratorTable())
        table.push_back(describe(row));
    EXPECT_EQ(table, expected);
}

/// A popup flattened to text: each item's text without its key, "-" for
/// separators, "[Name: ...]" for submenus.
std::string describe(std::span<const MenuItem> items)
{
    std::string out;
    for (const MenuItem& item : items) {
        // The comma goes before every item but the first, so separators take part in the list as
        // "-" between two commas.
        if (!out.empty())
            out += ", ";
        switch (item.kind) {
        case MenuItem::Command: out += item.text.substr(0, item.text.find('\t')); break;
        case MenuItem::Separator: out += '-'; break;
        // Calls itself for the submenu, whose items end up inside the brackets of its title.
        // Nested popups give nested brackets, as with Sort and Move inside Edit.
        case MenuItem::Popup: out += '[' + std::string(item.text) + ": " + describe(item.items) + ']'; break;
        }
    }
    return out;
}

TEST(Menus, TitlesAndItems)
{
    const Menu* noDocument = findMenu(128);
    ASSERT_NE(noDocument, nullptr);
    EXPECT_EQ(describe(noDocument->items), "[&File: &New, &Open..., -, Recent File, -, E&xit], "
                                           "[&View: &Toolbar, &Status Bar, &Library], "
                                           "[&Tools: &MIDI Settings..., &Receive From Instrument...], "
                                           "[&Help: Quorvex &Help, -, &About Quorvex...]");

    const Menu* document = findMenu(129);
    ASSERT_NE(document, nullptr);
    // Shared by the document menu and the context menu. The text leaves the bracket of Edit open
    // on purpose: the document menu closes it at once, while the context menu goes on with three
    // more commands before its own closing bracket.
    const std::string editItems =
        "[&Edit: &Undo, Red&o, -, Cu&t, &Copy, &Paste, Clear, Clear &Empties, -, Select &All, Se&lect None, -, "
        "&Find..., &Rename..., &Duplicate, -, Edit..., View Links..., Edit Categories..., Find By Category..., -, "
        "[&Sort: &Ascending, &Descending], [&Move: Move To &Top, Move &Up, Move &Down, Move To &Bottom]";
    EXPECT_EQ(describe(document->items),
              "[&File: &New, &Open..., &Close, &Save, Save &As..., -, Recent File, -, E&xit], " + editItems + "], "
              "[&View: &Toolbar, &Status Bar, &Library], "
              "[&Tools: &Keep Combination Links, -, Paste Over, Paste &With Programs..., Initiali&ze, -, "
              "Select &Unused, Select &Broken Links, Select &Duplicates, Select By Mul&tisample..., -, "
              "&Export List..., Export &Selection as SysEx..., &Compare With..., -, "
              "&MIDI Settings..., &Receive From Instrument..., Send To &Instrument, Send To Instrument &At..., "
              "Auditio&n, -, Pro&gram Details...], "
              "[&Window: &New Window, &Cascade, &Tile, &Arrange Icons], "
              "[&Help: Quorvex &Help, -, &About Quorvex...]");

    const Menu* context = findMenu(133);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(describe(context->items), editItems + ", -, Send To &Instrument, Auditio&n, Pro&gram Details...]");
    EXPECT_EQ(findMenu(130), nullptr);
}

TEST(Menus, ItemTextsComeFromTheCommandTable)
{
    // The positions count separators too. In File, New is 0, Open 1, the separator 2 and Recent
    // File 3. In Edit, Clear is 6 and the Move submenu is 22, whose item 3 is Move To Bottom.
    const MenuItem& file = findMenu(128)->items[0];
    EXPECT_EQ(file.items[3].text, "Recent File");
    const MenuItem& edit = findMenu(133)->items[0];
    EXPECT_EQ(edit.items[6].text, "Clear\tCtrl+B");
    EXPECT_EQ(edit.items[22].items[3].text, "Move To &Bottom\tCtrl+4");
}

/// The access letter of a menu text ('&' before it; "&&" is a plain '&'), or 0.
char accessLetter(std::string_view text)
{
    // Stops one short of the end so that text[i + 1] exists. An empty text and a '&' at the very
    // end therefore give 0.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        // Raised to upper case so that "&t" and "&T" count as the same letter. The cast to
        // unsigned char is needed because toupper() is undefined for negative values.
        if (text[i + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        // Steps over the second '&' of a pair. Otherwise "Tom && Jerry" would be read again from
        // that '&' and give the space after it as the letter.
        ++i;
    }
    return 0;
}

/// Fails for every popup, submenus and the bar itself included, in which two items share an access letter.
void expectUniqueAccessLetters(std::span<const MenuItem> items, const std::string& where)
{
    // Each call has a map of its own, so letters are compared only within one popup: Cut in Edit
    // and Move To Top in its Move submenu may both use T.
    std::map<char, std::string_view> seen;
    for (const MenuItem& item : items) {
        // No else follows: the title of a popup is itself an item of the menu around it, so its
        // letter is checked against its neighbours too.
        if (item.kind == MenuItem::Popup)
            expectUniqueAccessLetters(item.items, where + " > " + std::string(item.text));
        if (const char letter = accessLetter(item.text); letter != 0) {
            // When the letter is taken, emplace() leaves the map as it is and returns the earlier
            // entry, which is how the message can name both items.
            const auto [it, added] = seen.emplace(letter, item.text);
            EXPECT_TRUE(added) << where << ": \"" << item.text << "\" and \"" << it->second << "\" share " << letter;
        }
    }
}

TEST(Menus, AccessLettersAreUniqueWithinEachMenu)
{
    for (const int id : {128, 129, 133})
        expectUniqueAccessLetters(findMenu(id)->items, "menu " + std::to_string(id));
    EXPECT_EQ(accessLetter("Select By Mul&tisample..."), 'T');
    EXPECT_EQ(accessLetter("Tom && Jerry"), 0);
}

TEST(Menus, ARuleNamesAnItemAnewBeforeTheKeyItShows)
{
    // The addition goes in before the tab, so "&Undo\tCtrl+Z" with " Sort" becomes "&Undo
    // Sort\tCtrl+Z" and the key stays last.
    EXPECT_EQ(menuTextWith(ID_EDIT_UNDO, " Sort"), "&Undo Sort\tCtrl+Z");
    EXPECT_EQ(menuTextWith(ID_EDIT_REDO, " Move To Top"), "Red&o Move To Top\tCtrl+Y");
    EXPECT_EQ(menuTextWith(ID_TOOLS_EXPORT_LIST, " Now"), "&Export List... Now"); // an item without a key
    // For a number that is no command the result is empty, not the addition on its own.
    EXPECT_EQ(menuTextWith(999, " Sort"), "");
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
            // Labels that no code addresses share the negative IDC_STATIC, so only ids from 0 up
            // have to be unique.
            if (control.id >= 0) {
                EXPECT_TRUE(ids.insert(control.id).second) << "duplicate id";
            }
            // In dialog 139 the last combo row starts at y 33 + 16 * 7 = 145. Closed it ends at
            // 157, but a list height of 36 would take it to 181.
            const int height = control.kind == ControlKind::ComboBox ? kClosedComboHeight : control.cy;
            EXPECT_GE(control.x, 0);
            EXPECT_GE(control.y, 0);
            EXPECT_GT(control.cx, 0);
            EXPECT_GT(height, 0);
            // Less or equal, as a control may end exactly at the edge of the dialog.
            EXPECT_LE(control.x + control.cx, dialog->cx);
            EXPECT_LE(control.y + height, dialog->cy);
        }
    }
    EXPECT_EQ(findDialogTemplate(102), nullptr);
}

// Returns the first match in template order, or null. For IDC_STATIC that is just one of many
// labels, so the grid test walks through the controls itself.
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
    // Each column numbers its eight combo boxes in sequence from its first id: Mode has 1011 to
    // 1018, Bank 1019 to 1026. The id of a box is therefore firstId + row.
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
    // 12 units for the closed box and 8 for each entry of the list: five banks need at least 52,
    // three modes at least 36.
    EXPECT_GE(findControl(dialog, 1019)->cy, 12 + 5 * 8);
    EXPECT_EQ(findControl(dialog, 1027)->text, "A 000  No Name");

    std::vector<std::string_view> labels, titles;
    for (const ControlTemplate& control : dialog.controls) {
        // Labels have no id to look them up by, so their position tells them apart: x 8 is the
        // column of row numbers and y 20 the line of titles. They are collected in template order,
        // which has to run from 1 to 8 and from left to right.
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
    // The same id, 1016, is used in two dialogs and is disabled in only one of them, so the style
    // belongs to the template and not to the id.
    EXPECT_TRUE(findControl(*findDialogTemplate(135), 1016)->style & kDisabled);
    EXPECT_FALSE(findControl(*findDialogTemplate(136), 1016)->style & kDisabled);
    const ControlTemplate* linksOk = findControl(*findDialogTemplate(138), IDOK);
    // The two bits are tested one by one, since a test against both combined would pass with
    // either of them set.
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
