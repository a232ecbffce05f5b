/*
 * Implements the control lookup of a window interface, given as the template argument, on top of a
 * single HeadlessControls object. The program's logic reaches a control through findControl, while
 * a test uses the typed getters and the user actions; both end in that same object, so what one
 * side changes the other sees. A derived class passes in the dialog template and adds what its
 * interface still asks for, as HeadlessViewWindow does with its client area and handlers.
 */
#pragma once

// core
#include "HeadlessButton.h"
#include "HeadlessComboBox.h"
#include "HeadlessControls.h"
#include "HeadlessEdit.h"
#include "HeadlessListBox.h"
#include "HeadlessRadioButton.h"
#include "HeadlessStaticText.h"

// std
#include <string_view>
#include <vector>

namespace quorvex {

/// What the headless dialog and view windows share: the controls of their
/// template, typed access to them, and the simulated user's actions (see
/// HeadlessControls for how they behave).
template <class WindowInterface>
class HeadlessWindow : public WindowInterface {
public:
    // The controls are built from the template here, so the typed getters can be used as soon as
    // the constructor returns.
    explicit HeadlessWindow(const DialogTemplate& dialogTemplate) : m_controls(dialogTemplate) {}

    [[nodiscard]] IControl* findControl(int id) override { return m_controls.find(id); }

    [[nodiscard]] const DialogTemplate& dialogTemplate() const { return m_controls.dialogTemplate(); }
    [[nodiscard]] HeadlessControls& controls() { return m_controls; }
    [[nodiscard]] const HeadlessControls& controls() const { return m_controls; }

    // --- typed access; a missing control throws std::invalid_argument ---
    [[nodiscard]] HeadlessControl& controlAt(int id) const { return m_controls.get<HeadlessControl>(id); }
    // Const here covers the window, not its controls: a const window still hands out a control
    // that can be changed.
    [[nodiscard]] HeadlessListBox& listBox(int id) const { return m_controls.get<HeadlessListBox>(id); }
    [[nodiscard]] HeadlessComboBox& comboBox(int id) const { return m_controls.get<HeadlessComboBox>(id); }
    [[nodiscard]] HeadlessEdit& edit(int id) const { return m_controls.get<HeadlessEdit>(id); }
    [[nodiscard]] HeadlessButton& button(int id) const { return m_controls.get<HeadlessButton>(id); }
    [[nodiscard]] HeadlessRadioButton& radioButton(int id) const { return m_controls.get<HeadlessRadioButton>(id); }
    [[nodiscard]] HeadlessCheckBox& checkBox(int id) const { return m_controls.get<HeadlessCheckBox>(id); }
    [[nodiscard]] HeadlessStaticText& staticText(int id) const { return m_controls.get<HeadlessStaticText>(id); }
    [[nodiscard]] int focusedId() const { return m_controls.focusedId(); }

    // --- the user's actions ---
    bool click(int id) { return m_controls.click(id); }
    bool setEditText(int id, std::string_view text) { return m_controls.setEditText(id, text); }
    bool selectComboEntry(int id, int position) { return m_controls.selectComboEntry(id, position); }
    // Positions are list rows counted as the list box counts them; the vector is passed on as it
    // is, with no check here.
    bool selectListEntries(int id, const std::vector<int>& positions)
    {
        return m_controls.selectListEntries(id, positions);
    }
    bool clickListEntry(int id, int position) { return m_controls.clickListEntry(id, position); }
    bool ctrlClickListEntry(int id, int position) { return m_controls.ctrlClickListEntry(id, position); }
    bool doubleClickListEntry(int id, int position) { return m_controls.doubleClickListEntry(id, position); }
    bool pressEnter() { return m_controls.pressEnter(); }
    bool pressEscape() { return m_controls.pressEscape(); }

protected:
    // Protected so that a derived window can reach it directly: HeadlessViewWindow connects its
    // event handler through setEventSink on this object.
    HeadlessControls m_controls;
};

} // namespace quorvex
