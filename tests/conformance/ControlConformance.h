#pragma once

// The controls the dialogs rely on, one behaviour for both ports: every case
// here runs once against the headless controls (unit_ui) and once against the
// Qt widgets (gui_tst_controlconformance). A case works through the core's
// control interfaces and a harness that plays the user on the port at hand.

// core
#include "core/resources/Resources.h"
#include "core/ui/Controls.h"

// std
#include <array>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvex::conformance {

// --- the window every case works in ---

enum ControlId : int {
    kList = 100,       ///< extended selection, unsorted, notifies
    kSortedList = 101, ///< single selection, sorted
    kNoSelectList = 102,
    kEdit = 110,
    kReadOnlyEdit = 111,
    kCombo = 120,
    kRadioA1 = 130, ///< first group
    kRadioA2 = 131,
    kRadioB1 = 132, ///< second group
    kRadioB2 = 133,
    kCheck = 134,
    kButton = 140,
    kDefaultButton = 141,
    kLabel = 150,
    kHiddenButton = 160,
    kDisabledButton = 161,
};

inline constexpr std::array<ControlTemplate, 16> kControls{{
    {kList, ControlKind::ListBox, "", 4, 4, 80, 60, kBorder | kVScroll | kTabStop | kNotify | kExtendedSel},
    {kSortedList, ControlKind::ListBox, "", 90, 4, 80, 60, kBorder | kVScroll | kTabStop | kNotify | kSorted},
    {kNoSelectList, ControlKind::ListBox, "", 176, 4, 80, 60, kBorder | kVScroll | kNotify | kNoSelect},
    {kEdit, ControlKind::Edit, "", 4, 70, 80, 12, kBorder | kTabStop | kAutoHScroll},
    {kReadOnlyEdit, ControlKind::Edit, "Fixed", 90, 70, 80, 12, kBorder | kAutoHScroll | kReadOnly},
    {kCombo, ControlKind::ComboBox, "", 176, 70, 80, 60, kVScroll | kTabStop},
    {kRadioA1, ControlKind::RadioButton, "A1", 4, 90, 40, 10, kGroup | kTabStop},
    {kRadioA2, ControlKind::RadioButton, "A2", 48, 90, 40, 10, kStyleNone},
    {kRadioB1, ControlKind::RadioButton, "B1", 90, 90, 40, 10, kGroup | kTabStop},
    {kRadioB2, ControlKind::RadioButton, "B2", 134, 90, 40, 10, kStyleNone},
    {kCheck, ControlKind::CheckBox, "Check", 176, 90, 36, 10, kTabStop},
    {kButton, ControlKind::PushButton, "Push", 4, 106, 50, 14, kTabStop},
    {kDefaultButton, ControlKind::DefaultButton, "OK", 60, 106, 50, 14, kTabStop},
    {kLabel, ControlKind::Static, "Label", 116, 106, 50, 8, kNoWrap},
    {kHiddenButton, ControlKind::PushButton, "Hidden", 4, 124, 50, 14, kTabStop | kHidden},
    {kDisabledButton, ControlKind::PushButton, "Disabled", 60, 124, 50, 14, kTabStop | kDisabled},
}};

inline const DialogTemplate kTemplate{9000, "Controls", 262, 142, "MS Sans Serif", 8, false, kControls};

// --- the port under test ---

using Event = std::pair<int, ControlEvent>;
using Events = std::vector<Event>;

/// The controls of kTemplate on one port, and a user's hands on them. The
/// harness records every event the controls report, in order.
class Harness {
public:
    virtual ~Harness() = default;

    [[nodiscard]] virtual IControl* find(int id) = 0;
    /// A mouse click on a button or radio button, where the user sees it.
    virtual void click(int id) = 0;
    /// Selects the field's text and types text over it, key by key.
    virtual void type(int id, std::string_view text) = 0;
    /// A plain click, a Ctrl+click and a double click on an entry of a list box.
    virtual void clickEntry(int id, int position) = 0;
    virtual void ctrlClickEntry(int id, int position) = 0;
    virtual void doubleClickEntry(int id, int position) = 0;
    /// Opens a drop-down list and clicks one of its entries.
    virtual void pickEntry(int id, int position) = 0;

    template <class T>
    [[nodiscard]] T& get(int id)
    {
        if (auto* control = dynamic_cast<T*>(find(id)))
            return *control;
        throw std::logic_error("no control " + std::to_string(id) + " of that kind");
    }
    /// The events reported since the last call.
    Events takeEvents() { return std::exchange(m_events, {}); }

protected:
    void record(int id, ControlEvent event) { m_events.emplace_back(id, event); }

private:
    Events m_events;
};

// --- checks that both test frameworks can report ---

inline std::string show(const std::string& text) { return '"' + text + '"'; }
inline std::string show(const char* text) { return show(std::string(text)); }
inline std::string show(bool value) { return value ? "true" : "false"; }
inline std::string show(int value) { return std::to_string(value); }
inline std::string show(ControlEvent event)
{
    switch (event) {
    case ControlEvent::Clicked: return "Clicked";
    case ControlEvent::SelectionChanged: return "SelectionChanged";
    case ControlEvent::DoubleClicked: return "DoubleClicked";
    }
    return "?";
}
inline std::string show(const Event& event) { return "(" + show(event.first) + ", " + show(event.second) + ")"; }
template <class T>
std::string show(const std::vector<T>& values)
{
    std::string text = "{";
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + show(values[i]);
    return text + "}";
}

/// The failures of one case, each with its line and both values.
class Checks {
public:
    template <class A, class B>
    void equal(const A& actual, const B& expected, const char* what, int line)
    {
        if (actual == expected)
            return;
        std::ostringstream out;
        out << "line " << line << ": " << what << " is " << show(actual) << ", expected " << show(expected);
        m_failures.push_back(out.str());
    }
    [[nodiscard]] const std::vector<std::string>& failures() const { return m_failures; }
    [[nodiscard]] std::string report() const
    {
        std::string text;
        for (const std::string& failure : m_failures)
            text += failure + '\n';
        return text;
    }

private:
    std::vector<std::string> m_failures;
};

#define CONFORM_EQ(actual, expected) checks.equal((actual), (expected), #actual, __LINE__)

using Positions = std::vector<int>;
using Texts = std::vector<std::string>;

inline Texts entriesOf(const IListBox& list)
{
    Texts texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.entryText(i));
    return texts;
}

inline Texts entriesOf(const IComboBox& combo)
{
    Texts texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.push_back(combo.entryText(i));
    return texts;
}

// --- the cases ---

inline void listKeepsItsEntries(Harness& h, Checks& checks)
{
    auto& list = h.get<IListBox>(kList);
    CONFORM_EQ(list.count(), 0);
    CONFORM_EQ(list.caretIndex(), -1);
    CONFORM_EQ(list.addEntry("Pad"), 0);
    CONFORM_EQ(list.addEntry("bass"), 1);
    CONFORM_EQ(list.addEntry("Organ\t12"), 2);
    // Bytes outside ASCII come back as they went in.
    CONFORM_EQ(list.addEntry("Caf\xe9"), 3);
    CONFORM_EQ(entriesOf(list), (Texts{"Pad", "bass", "Organ\t12", "Caf\xe9"}));
    CONFORM_EQ(list.entryText(4), std::string());
    CONFORM_EQ(list.entryText(-1), std::string());
    CONFORM_EQ(list.caretIndex(), 0);
    list.removeAll();
    CONFORM_EQ(list.count(), 0);
    CONFORM_EQ(list.caretIndex(), -1);
    CONFORM_EQ(h.takeEvents(), Events{});
}

inline void sortedListPutsEntriesInTheirPlace(Harness& h, Checks& checks)
{
    auto& list = h.get<IListBox>(kSortedList);
    CONFORM_EQ(list.addEntry("Pad"), 0);
    CONFORM_EQ(list.addEntry("bass"), 0);
    CONFORM_EQ(list.addEntry("Organ"), 1);
    // Case does not count; an equal entry goes after the ones there.
    CONFORM_EQ(list.addEntry("BASS"), 1);
    CONFORM_EQ(list.addEntry("Zither"), 4);
    CONFORM_EQ(list.addEntry(" Lead"), 0);
    CONFORM_EQ(entriesOf(list), (Texts{" Lead", "bass", "BASS", "Organ", "Pad", "Zither"}));

    // A selection stays with its entry while others are added before it.
    h.clickEntry(kSortedList, 3);
    CONFORM_EQ(list.addEntry("Accordion"), 1);
    CONFORM_EQ(list.selectedPositions(10), Positions{4});
    CONFORM_EQ(list.entryText(4), std::string("Organ"));
    CONFORM_EQ(list.caretIndex(), 4);

    // The unsorted list keeps the order of adding.
    auto& unsorted = h.get<IListBox>(kList);
    for (const char* text : {"Pad", "bass", "Organ"})
        unsorted.addEntry(text);
    CONFORM_EQ(entriesOf(unsorted), (Texts{"Pad", "bass", "Organ"}));
}

inline void programSelectsInListsQuietly(Harness& h, Checks& checks)
{
    auto& list = h.get<IListBox>(kList);
    for (const char* text : {"0", "1", "2", "3", "4", "5"})
        list.addEntry(text);
    list.setSelected(1, true);
    list.setRangeSelected(5, 3, true);
    CONFORM_EQ(list.selectedPositions(10), (Positions{1, 3, 4, 5}));
    CONFORM_EQ(list.selectedPositions(2), (Positions{1, 3}));
    CONFORM_EQ(list.selectedPositions(0), Positions{});
    CONFORM_EQ(list.selectedCount(), 4);
    list.setRangeSelected(-3, 3, false);
    CONFORM_EQ(list.selectedPositions(10), (Positions{4, 5}));
    list.setRangeSelected(2, 99, true);
    CONFORM_EQ(list.selectedPositions(10), (Positions{2, 3, 4, 5}));
    list.setSelected(6, true);
    list.setSelected(-1, true);
    CONFORM_EQ(list.isSelected(6), false);
    CONFORM_EQ(list.isSelected(-1), false);
    CONFORM_EQ(list.isSelected(2), true);
    list.setSelected(2, false);
    CONFORM_EQ(list.selectedCount(), 3);
    // Scrolling an entry into view, or a place the list lacks, leaves the selection and caret.
    const int caret = list.caretIndex();
    for (int position : {5, 0, 6, -1})
        list.scrollToEntry(position);
    CONFORM_EQ(list.selectedPositions(10), (Positions{3, 4, 5}));
    CONFORM_EQ(list.caretIndex(), caret);

    // A single-selection list holds one entry at most; a no-selection list none.
    auto& single = h.get<IListBox>(kSortedList);
    for (const char* text : {"a", "b", "c"})
        single.addEntry(text);
    single.setSelected(0, true);
    single.setSelected(2, true);
    CONFORM_EQ(single.selectedPositions(10), Positions{2});
    single.setRangeSelected(0, 2, true);
    CONFORM_EQ(single.selectedCount(), 1);
    auto& none = h.get<IListBox>(kNoSelectList);
    none.addEntry("report line");
    none.setSelected(0, true);
    none.setRangeSelected(0, 0, true);
    CONFORM_EQ(none.selectedCount(), 0);
    CONFORM_EQ(h.takeEvents(), Events{});
}

inline void userSelectsInLists(Harness& h, Checks& checks)
{
    auto& list = h.get<IListBox>(kList);
    for (const char* text : {"0", "1", "2", "3"})
        list.addEntry(text);
    h.clickEntry(kList, 2);
    CONFORM_EQ(list.selectedPositions(10), Positions{2});
    CONFORM_EQ(list.caretIndex(), 2);
    h.ctrlClickEntry(kList, 0);
    CONFORM_EQ(list.selectedPositions(10), (Positions{0, 2}));
    CONFORM_EQ(list.caretIndex(), 0);
    h.ctrlClickEntry(kList, 2);
    CONFORM_EQ(list.selectedPositions(10), Positions{0});
    h.clickEntry(kList, 3);
    CONFORM_EQ(list.selectedPositions(10), Positions{3});
    CONFORM_EQ(h.takeEvents(), Events(4, Event{kList, ControlEvent::SelectionChanged}));

    h.doubleClickEntry(kList, 1);
    CONFORM_EQ(list.selectedPositions(10), Positions{1});
    const Events events = h.takeEvents();
    CONFORM_EQ(events.empty() ? Event{} : events.back(), (Event{kList, ControlEvent::DoubleClicked}));

    // Ctrl+click in a single-selection list moves its one selection.
    auto& single = h.get<IListBox>(kSortedList);
    for (const char* text : {"a", "b"})
        single.addEntry(text);
    h.clickEntry(kSortedList, 0);
    h.ctrlClickEntry(kSortedList, 1);
    CONFORM_EQ(single.selectedPositions(10), Positions{1});
}

inline void editLimitStopsTypingOnly(Harness& h, Checks& checks)
{
    auto& edit = h.get<IEdit>(kEdit);
    CONFORM_EQ(edit.text(), std::string());
    // A limit set over a longer text leaves it whole.
    edit.setText("Strings and Brass section");
    edit.setLimitText(16);
    CONFORM_EQ(edit.text(), std::string("Strings and Brass section"));
    // So is a longer text the program sets.
    edit.setText("Grand Piano and Strings");
    CONFORM_EQ(edit.text(), std::string("Grand Piano and Strings"));
    // Typing stops at the limit.
    h.type(kEdit, "A name much longer than sixteen");
    CONFORM_EQ(edit.text(), std::string("A name much long"));
    h.type(kEdit, "Bass");
    CONFORM_EQ(edit.text(), std::string("Bass"));
    // Without a limit, typing goes on.
    edit.setLimitText(0);
    h.type(kEdit, "A name much longer than sixteen");
    CONFORM_EQ(edit.text(), std::string("A name much longer than sixteen"));
    // Texts are UTF-8 both ways, and the limit counts characters, not bytes.
    edit.setText("Caf\u00E9");
    CONFORM_EQ(edit.text(), std::string("Caf\u00E9"));
    edit.setLimitText(4);
    h.type(kEdit, "\u00E9t\u00E9 \u20AC");
    CONFORM_EQ(edit.text(), std::string("\u00E9t\u00E9 "));
    edit.setLimitText(16);
    // A read-only field takes no typing.
    h.type(kReadOnlyEdit, "Changed");
    CONFORM_EQ(h.get<IEdit>(kReadOnlyEdit).text(), std::string("Fixed"));
    CONFORM_EQ(h.takeEvents(), Events{});
}

inline void comboBoxEntriesAndSelection(Harness& h, Checks& checks)
{
    auto& combo = h.get<IComboBox>(kCombo);
    CONFORM_EQ(combo.count(), 0);
    CONFORM_EQ(combo.currentIndex(), -1);
    CONFORM_EQ(combo.addEntry("Program A"), 0);
    CONFORM_EQ(combo.addEntry("Program B"), 1);
    CONFORM_EQ(combo.addEntry("Globals"), 2);
    // Not sorted, and nothing selected until someone selects.
    CONFORM_EQ(entriesOf(combo), (Texts{"Program A", "Program B", "Globals"}));
    CONFORM_EQ(combo.currentIndex(), -1);
    CONFORM_EQ(combo.text(), std::string());
    combo.setCurrentIndex(1);
    CONFORM_EQ(combo.currentIndex(), 1);
    CONFORM_EQ(combo.text(), std::string("Program B"));
    combo.setCurrentIndex(3);
    CONFORM_EQ(combo.currentIndex(), -1);
    combo.setCurrentIndex(2);
    combo.setCurrentIndex(-1);
    CONFORM_EQ(combo.currentIndex(), -1);
    CONFORM_EQ(combo.entryText(3), std::string());
    CONFORM_EQ(h.takeEvents(), Events{});

    // The user's pick is reported; adding keeps the selection.
    h.pickEntry(kCombo, 2);
    CONFORM_EQ(combo.currentIndex(), 2);
    CONFORM_EQ(combo.text(), std::string("Globals"));
    CONFORM_EQ(h.takeEvents(), (Events{{kCombo, ControlEvent::SelectionChanged}}));
    combo.addEntry("Drums");
    CONFORM_EQ(combo.currentIndex(), 2);
    combo.removeAll();
    CONFORM_EQ(combo.count(), 0);
    CONFORM_EQ(combo.currentIndex(), -1);
    CONFORM_EQ(h.takeEvents(), Events{});
}

inline void radioButtonsInTheirGroups(Harness& h, Checks& checks)
{
    auto& a1 = h.get<IRadioButton>(kRadioA1);
    auto& a2 = h.get<IRadioButton>(kRadioA2);
    auto& b1 = h.get<IRadioButton>(kRadioB1);
    auto& b2 = h.get<IRadioButton>(kRadioB2);
    const auto states = [&] { return std::vector<bool>{a1.isChecked(), a2.isChecked(), b1.isChecked(), b2.isChecked()}; };
    CONFORM_EQ(states(), (std::vector<bool>{false, false, false, false}));
    CONFORM_EQ(a1.text(), std::string("A1"));
    a1.setChecked(true);
    b2.setChecked(true);
    CONFORM_EQ(states(), (std::vector<bool>{true, false, false, true}));
    CONFORM_EQ(h.takeEvents(), Events{});

    // A click checks its button and unchecks the others of its group only.
    h.click(kRadioA2);
    CONFORM_EQ(states(), (std::vector<bool>{false, true, false, true}));
    CONFORM_EQ(h.takeEvents(), (Events{{kRadioA2, ControlEvent::Clicked}}));
    // The program may leave a group with none checked.
    a2.setChecked(false);
    CONFORM_EQ(states(), (std::vector<bool>{false, false, false, true}));
    h.click(kRadioB1);
    CONFORM_EQ(states(), (std::vector<bool>{false, false, true, false}));
}

inline void checkBoxTurnsOverOnAClick(Harness& h, Checks& checks)
{
    auto& check = h.get<ICheckBox>(kCheck);
    CONFORM_EQ(check.isChecked(), false);
    CONFORM_EQ(check.text(), std::string("Check"));
    check.setChecked(true);
    CONFORM_EQ(check.isChecked(), true);
    CONFORM_EQ(h.takeEvents(), Events{});
    h.click(kCheck);
    CONFORM_EQ(check.isChecked(), false);
    h.click(kCheck);
    CONFORM_EQ(check.isChecked(), true);
    CONFORM_EQ(h.takeEvents(), (Events{{kCheck, ControlEvent::Clicked}, {kCheck, ControlEvent::Clicked}}));
}

inline void enableAndShow(Harness& h, Checks& checks)
{
    auto& hidden = h.get<IButton>(kHiddenButton);
    auto& disabled = h.get<IButton>(kDisabledButton);
    auto& button = h.get<IButton>(kButton);
    // The template's styles.
    CONFORM_EQ(hidden.isVisible(), false);
    CONFORM_EQ(hidden.isEnabled(), true);
    CONFORM_EQ(disabled.isVisible(), true);
    CONFORM_EQ(disabled.isEnabled(), false);
    CONFORM_EQ(button.isVisible(), true);
    CONFORM_EQ(h.get<IButton>(kDefaultButton).isDefault(), true);
    CONFORM_EQ(button.isDefault(), false);
    CONFORM_EQ(h.get<IStaticText>(kLabel).text(), std::string("Label"));

    // What is hidden or disabled takes no click.
    h.click(kHiddenButton);
    h.click(kDisabledButton);
    CONFORM_EQ(h.takeEvents(), Events{});
    hidden.setVisible(true);
    disabled.setEnabled(true);
    h.click(kHiddenButton);
    h.click(kDisabledButton);
    CONFORM_EQ(h.takeEvents(), (Events{{kHiddenButton, ControlEvent::Clicked}, {kDisabledButton, ControlEvent::Clicked}}));

    // Nor does a list, a field or a drop-down list.
    auto& list = h.get<IListBox>(kList);
    list.addEntry("one");
    list.setEnabled(false);
    h.clickEntry(kList, 0);
    CONFORM_EQ(list.selectedCount(), 0);
    auto& edit = h.get<IEdit>(kEdit);
    edit.setVisible(false);
    CONFORM_EQ(edit.isVisible(), false);
    h.type(kEdit, "typed");
    CONFORM_EQ(edit.text(), std::string());
    auto& combo = h.get<IComboBox>(kCombo);
    combo.addEntry("one");
    combo.setEnabled(false);
    CONFORM_EQ(combo.isEnabled(), false);
    h.pickEntry(kCombo, 0);
    CONFORM_EQ(combo.currentIndex(), -1);
    CONFORM_EQ(h.takeEvents(), Events{});

    button.setText("Pushed");
    CONFORM_EQ(button.text(), std::string("Pushed"));
    button.setDefault(true);
    CONFORM_EQ(button.isDefault(), true);
}

struct Case {
    const char* name;
    void (*run)(Harness&, Checks&);
};

inline constexpr std::array<Case, 9> kCases{{
    {"listKeepsItsEntries", listKeepsItsEntries},
    {"sortedListPutsEntriesInTheirPlace", sortedListPutsEntriesInTheirPlace},
    {"programSelectsInListsQuietly", programSelectsInListsQuietly},
    {"userSelectsInLists", userSelectsInLists},
    {"editLimitStopsTypingOnly", editLimitStopsTypingOnly},
    {"comboBoxEntriesAndSelection", comboBoxEntriesAndSelection},
    {"radioButtonsInTheirGroups", radioButtonsInTheirGroups},
    {"checkBoxTurnsOverOnAClick", checkBoxTurnsOverOnAClick},
    {"enableAndShow", enableAndShow},
}};

} // namespace quorvex::conformance
