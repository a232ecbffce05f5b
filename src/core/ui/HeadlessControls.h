#pragma once

// core
#include "Controls.h"
#include "HeadlessControl.h"
#include "core/resources/Resources.h"

// std
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace quorvex {

class HeadlessButton;
class HeadlessComboBox;
class HeadlessEdit;
class HeadlessListBox;
class HeadlessRadioButton;

/// The controls of one headless window, built from a dialog template, and the
/// hands of a simulated user: clicks, typing and selections that change the
/// controls as the platform would and then report the event to the window's
/// owner (a dialog's dispatchControlEvent, or the view).
///
/// The user's actions behave like a real user's: a disabled or hidden control
/// takes no click or typing (the action returns false), and nothing reaches a
/// window that has been closed. A script error — an id the window does not
/// have, a control of another kind, a position outside a list — throws
/// std::invalid_argument, so that a wrong script fails loudly.
class HeadlessControls {
public:
    using EventSink = std::function<void(int id, ControlEvent event)>;

    /// Stands for "no control" as the focus or the default button.
    static constexpr int kNoControl = std::numeric_limits<int>::min();
    /// Dialog base units of the headless font, in pixels: a dialog unit is a
    /// quarter of kBaseUnitX across and an eighth of kBaseUnitY down.
    static constexpr int kBaseUnitX = 6;
    static constexpr int kBaseUnitY = 13;

    /// One control per entry of the template with an id of 0 or more.
    explicit HeadlessControls(const DialogTemplate& dialogTemplate);
    ~HeadlessControls();
    HeadlessControls(const HeadlessControls&) = delete;
    HeadlessControls& operator=(const HeadlessControls&) = delete;

    [[nodiscard]] static Rect toPixels(int x, int y, int cx, int cy);
    [[nodiscard]] static Rect toPixels(const ControlTemplate& entry);

    [[nodiscard]] const DialogTemplate& dialogTemplate() const { return m_template; }
    /// The control with this id, or null.
    [[nodiscard]] HeadlessControl* find(int id) const;
    /// The control with this id as T; throws std::invalid_argument when there is none of that kind.
    template <class T>
    [[nodiscard]] T& get(int id) const
    {
        if (T* control = dynamic_cast<T*>(find(id)))
            return *control;
        failNoControl(id);
    }
    [[nodiscard]] const std::vector<std::unique_ptr<HeadlessControl>>& all() const { return m_controls; }

    [[nodiscard]] int focusedId() const { return m_focusedId; }
    void setFocusedId(int id) { m_focusedId = id; }
    /// Gives the focus to the first enabled, visible control with the tab-stop style.
    void focusFirstTabStop();
    [[nodiscard]] int defaultButtonId() const { return m_defaultButtonId; }
    void setDefaultButtonId(int id) { m_defaultButtonId = id; }

    void setEventSink(EventSink sink) { m_sink = std::move(sink); }
    /// After close(), the user's actions do nothing and return false.
    void close() { m_open = false; }
    [[nodiscard]] bool isOpen() const { return m_open; }

    // --- the user's actions ---

    /// Clicks a push button or radio button; an automatic radio button is
    /// checked and the others of its group unchecked first.
    bool click(int id);
    /// Types text into an edit field, replacing what was there; the field's
    /// limit cuts it. A read-only field takes no typing. No event is sent.
    bool setEditText(int id, std::string_view text);
    /// Picks an entry of a combo box's list and reports the selection change.
    bool selectComboEntry(int id, int position);
    /// Selects exactly these entries of a list box (as with Ctrl+clicks),
    /// moves the caret to the last of them and reports the selection change.
    bool selectListEntries(int id, const std::vector<int>& positions);
    /// A plain click on one entry: it alone is selected and holds the caret.
    bool clickListEntry(int id, int position);
    /// A Ctrl+click: toggles one entry of an extended-selection list.
    bool ctrlClickListEntry(int id, int position);
    /// A double click: the click on the entry, then the double-click event.
    bool doubleClickListEntry(int id, int position);
    /// Enter: clicks the default button (OK when there is none).
    bool pressEnter();
    /// Escape (or the close box): reports a click of Cancel (2).
    bool pressEscape();

private:
    [[noreturn]] void failNoControl(int id) const;
    void send(int id, ControlEvent event);
    HeadlessListBox* usableListBox(int id, int position);

    const DialogTemplate& m_template;
    std::vector<std::unique_ptr<HeadlessControl>> m_controls;
    int m_focusedId = kNoControl;
    int m_defaultButtonId = kNoControl;
    EventSink m_sink;
    bool m_open = true;
};

} // namespace quorvex
