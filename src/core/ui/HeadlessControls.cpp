// core
#include "HeadlessControls.h"
#include "HeadlessButton.h"
#include "HeadlessComboBox.h"
#include "HeadlessEdit.h"
#include "HeadlessListBox.h"
#include "HeadlessRadioButton.h"
#include "HeadlessStaticText.h"
#include "core/resources/CommandIds.h"

// std
#include <stdexcept>
#include <string>

namespace quorvex {

namespace {

// Only radio buttons get the group number; the other kinds are given -1, which radioGroup()
// reports for them.
std::unique_ptr<HeadlessControl> makeControl(HeadlessControls& owner, const ControlTemplate& entry, int group)
{
    switch (entry.kind) {
    case ControlKind::Edit: return std::make_unique<HeadlessEdit>(owner, entry, -1);
    case ControlKind::PushButton:
    case ControlKind::DefaultButton: return std::make_unique<HeadlessButton>(owner, entry, -1);
    case ControlKind::RadioButton: return std::make_unique<HeadlessRadioButton>(owner, entry, group);
    case ControlKind::ListBox: return std::make_unique<HeadlessListBox>(owner, entry, -1);
    case ControlKind::ComboBox: return std::make_unique<HeadlessComboBox>(owner, entry, -1);
    case ControlKind::CheckBox: return std::make_unique<HeadlessCheckBox>(owner, entry, -1);
    // Icons and etched lines have no class of their own and become static texts, as does a kind
    // value that matches no case.
    case ControlKind::Static:
    case ControlKind::Icon:
    case ControlKind::EtchedLine: break;
    }
    return std::make_unique<HeadlessStaticText>(owner, entry, -1);
}

} // namespace

HeadlessControls::HeadlessControls(const DialogTemplate& dialogTemplate) : m_template(dialogTemplate)
{
    // Radio groups follow the template order: every control with the group
    // style, addressed or not, starts a new one.
    int group = 0;
    for (const ControlTemplate& entry : dialogTemplate.controls) {
        if (entry.style & kGroup)
            ++group;
        // A negative id marks a control that cannot be addressed, so no object is made for it,
        // though its group style has already counted. The vector keeps the template order, which
        // find() and focusFirstTabStop() search in.
        if (entry.id >= 0)
            m_controls.push_back(makeControl(*this, entry, group));
    }
}

HeadlessControls::~HeadlessControls() = default;

// Converts dialog units, a quarter of the base unit across and an eighth down, multiplying first
// to lose less to integer division. Position and size are rounded down separately: with a base of
// 6, x = 3 and cx = 3 give left 4 and right 8, where scaling x + cx at once would give 9. Equal
// sizes thus stay equal wherever the controls stand.
Rect HeadlessControls::toPixels(int x, int y, int cx, int cy)
{
    const int left = x * kBaseUnitX / 4;
    const int top = y * kBaseUnitY / 8;
    return Rect{left, top, left + cx * kBaseUnitX / 4, top + cy * kBaseUnitY / 8};
}

Rect HeadlessControls::toPixels(const ControlTemplate& entry)
{
    return toPixels(entry.x, entry.y, entry.cx, entry.cy);
}

// With duplicate ids the first in template order is found.
HeadlessControl* HeadlessControls::find(int id) const
{
    for (const auto& control : m_controls) {
        if (control->id() == id)
            return control.get();
    }
    return nullptr;
}

// Must not return: click() uses its control pointer right after this call without another null
// check.
void HeadlessControls::failNoControl(int id) const
{
    throw std::invalid_argument("dialog " + std::to_string(m_template.id) + " has no control " +
                                std::to_string(id) + " of the kind asked for");
}

// Leaves the focus as it was when no control is both a tab stop and usable.
void HeadlessControls::focusFirstTabStop()
{
    for (const auto& control : m_controls) {
        if ((control->style() & kTabStop) && control->isUsable()) {
            m_focusedId = control->id();
            return;
        }
    }
}

// Without a sink the event is dropped, but the state the caller changed before stays changed.
void HeadlessControls::send(int id, ControlEvent event)
{
    if (m_sink)
        m_sink(id, event);
}

// Asking for a missing id or a control that cannot be clicked is a caller's mistake and throws; a
// closed window or an unusable control is an ordinary refusal and returns false.
bool HeadlessControls::click(int id)
{
    HeadlessControl* control = find(id);
    if (!control || (!dynamic_cast<IButton*>(control) && !dynamic_cast<IRadioButton*>(control)
                     && !dynamic_cast<ICheckBox*>(control)))
        failNoControl(id);
    if (!m_open || !control->isUsable())
        return false;
    if (auto* check = dynamic_cast<HeadlessCheckBox*>(control))
        check->setChecked(!check->isChecked());
    if (auto* radio = dynamic_cast<HeadlessRadioButton*>(control)) {
        // Checks the clicked button and clears the others of its group in one pass. Radio buttons
        // with another group number keep their state.
        for (const auto& other : m_controls) {
            if (auto* sibling = dynamic_cast<HeadlessRadioButton*>(other.get());
                sibling && sibling->radioGroup() == radio->radioGroup())
                sibling->setChecked(sibling == radio);
        }
    }
    m_focusedId = id;
    // Sent last, so that the handler already sees the new check state and focus.
    send(id, ControlEvent::Clicked);
    return true;
}

bool HeadlessControls::setEditText(int id, std::string_view text)
{
    auto& edit = get<HeadlessEdit>(id);
    if (!m_open || !edit.isUsable() || (edit.style() & kReadOnly))
        return false;
    // Goes through type() rather than setText(), because an edit's limit applies to typed text and
    // not to text the program sets. ControlEvent has no value for a text change, so none is sent
    // here.
    edit.type(text);
    return true;
}

bool HeadlessControls::selectComboEntry(int id, int position)
{
    auto& combo = get<HeadlessComboBox>(id);
    // Checked before usability, so a wrong position throws even while the window is closed or the
    // combo box disabled.
    if (position < 0 || position >= combo.count())
        throw std::invalid_argument("combo box " + std::to_string(id) + " has no entry " + std::to_string(position));
    if (!m_open || !combo.isUsable())
        return false;
    combo.setCurrentIndex(position);
    send(id, ControlEvent::SelectionChanged);
    return true;
}

// Gives three outcomes: throws for a wrong id or position, returns null when the user could not
// reach the list now, and otherwise returns the list.
HeadlessListBox* HeadlessControls::usableListBox(int id, int position)
{
    auto& list = get<HeadlessListBox>(id);
    if (position < 0 || position >= list.count())
        throw std::invalid_argument("list box " + std::to_string(id) + " has no entry " + std::to_string(position));
    if (!m_open || !list.isUsable())
        return nullptr;
    return &list;
}

bool HeadlessControls::selectListEntries(int id, const std::vector<int>& positions)
{
    auto& list = get<HeadlessListBox>(id);
    // A bad position throws here before anything is deselected, so the list is left untouched. The
    // null result can be ignored because the next test covers it, also when no positions are
    // given.
    for (int position : positions)
        (void)usableListBox(id, position); // checks every position first
    if (!m_open || !list.isUsable() || !list.allowsSelection())
        return false;
    list.setRangeSelected(0, list.count() - 1, false);
    for (int position : positions)
        list.setSelected(position, true);
    // An empty selection clears the list and still sends the event, but the caret stays where it
    // was.
    if (!positions.empty())
        list.setCaretIndex(positions.back());
    send(id, ControlEvent::SelectionChanged);
    return true;
}

bool HeadlessControls::clickListEntry(int id, int position)
{
    HeadlessListBox* list = usableListBox(id, position);
    if (!list)
        return false;
    // A list that allows no selection still takes the caret and reports the click.
    if (list->allowsSelection()) {
        list->setRangeSelected(0, list->count() - 1, false);
        list->setSelected(position, true);
    }
    list->setCaretIndex(position);
    send(id, ControlEvent::SelectionChanged);
    return true;
}

bool HeadlessControls::ctrlClickListEntry(int id, int position)
{
    HeadlessListBox* list = usableListBox(id, position);
    if (!list)
        return false;
    // Without multiple selection there is nothing to toggle, so this acts as a plain click.
    if (!list->allowsMultipleSelection())
        return clickListEntry(id, position);
    list->setSelected(position, !list->isSelected(position));
    list->setCaretIndex(position);
    send(id, ControlEvent::SelectionChanged);
    return true;
}

bool HeadlessControls::doubleClickListEntry(int id, int position)
{
    // The handler gets SelectionChanged from the first click before DoubleClicked, with the entry
    // already selected where the list allows it.
    if (!clickListEntry(id, position))
        return false;
    send(id, ControlEvent::DoubleClicked);
    return true;
}

bool HeadlessControls::pressEnter()
{
    if (!m_open)
        return false;
    const int id = m_defaultButtonId == kNoControl ? IDOK : m_defaultButtonId;
    // An existing button goes through click(), so a disabled or hidden one swallows the key and
    // gives false. With no such control the event is sent by id alone, which lets a dialog without
    // an OK button still receive OK.
    if (find(id))
        return click(id);
    send(id, ControlEvent::Clicked);
    return true;
}

bool HeadlessControls::pressEscape()
{
    if (!m_open)
        return false;
    // Sent without looking for a Cancel button, so Escape works where that button is missing or
    // disabled, and the focus does not move.
    send(IDCANCEL, ControlEvent::Clicked);
    return true;
}

} // namespace quorvex
