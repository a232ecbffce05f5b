#pragma once

// std
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

/// A rectangle in pixels: left and top inclusive, right and bottom exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    [[nodiscard]] int width() const { return right - left; }
    [[nodiscard]] int height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// A window's size in pixels.
struct Size {
    int width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

/// What a control tells its dialog or view.
enum class ControlEvent { Clicked, SelectionChanged, DoubleClicked };

/// The controls of a dialog or form, as the logic in core sees them. The Qt
/// shell implements them with widgets, the headless port in memory.
class IControl {
public:
    virtual ~IControl() = default;
    [[nodiscard]] virtual int id() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    [[nodiscard]] virtual bool isEnabled() const = 0;
    virtual void setVisible(bool visible) = 0;
    [[nodiscard]] virtual bool isVisible() const = 0;
    virtual void setFocus() = 0;
    /// Moves and resizes the control, in pixels of its parent's client area, and repaints it.
    virtual void setGeometry(const Rect& rect) = 0;
    /// The text of a static, edit or button; the window text of other kinds.
    [[nodiscard]] virtual std::string text() const = 0;
    virtual void setText(std::string_view text) = 0;
};

class IStaticText : public virtual IControl {};

class IEdit : public virtual IControl {
public:
    /// Typing and pasting stop at this many characters; 0 or less: no limit.
    /// Text already in the field and text the program sets are not cut.
    virtual void setLimitText(int characters) = 0;
};

class IButton : public virtual IControl {
public:
    /// Makes the button the dialog's default button (or no longer).
    virtual void setDefault(bool isDefault) = 0;
    [[nodiscard]] virtual bool isDefault() const = 0;
};

class IRadioButton : public virtual IControl {
public:
    virtual void setChecked(bool checked) = 0;
    [[nodiscard]] virtual bool isChecked() const = 0;
};

/// A check box: on or off, a click of the user's turning it over.
class ICheckBox : public virtual IControl {
public:
    virtual void setChecked(bool checked) = 0;
    [[nodiscard]] virtual bool isChecked() const = 0;
};

/// The order of a sorted list box: byte by byte, a letter of either case
/// counting as the same letter.
[[nodiscard]] inline bool sortsBefore(std::string_view a, std::string_view b)
{
    const auto fold = [](char c) {
        return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    };
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (fold(a[i]) != fold(b[i]))
            return fold(a[i]) < fold(b[i]);
    }
    return a.size() < b.size();
}

/// A list box with extended multiple selection (or none) and tab stops.
class IListBox : public virtual IControl {
public:
    virtual void removeAll() = 0;
    /// Adds an entry (text with tab characters) at the end, or in a sorted
    /// list after every entry that does not sort after it; returns its position.
    virtual int addEntry(std::string_view text) = 0;
    /// One tab-stop distance in dialog units: tab stops every that many units.
    virtual void setTabStopDistance(int dialogUnits) = 0;
    [[nodiscard]] virtual int count() const = 0;
    [[nodiscard]] virtual int selectedCount() const = 0;
    /// Positions of the selected entries, ascending, at most `maximum` of them.
    [[nodiscard]] virtual std::vector<int> selectedPositions(int maximum) const = 0;
    [[nodiscard]] virtual bool isSelected(int position) const = 0;
    /// Selects or deselects one entry; a position outside the list does nothing.
    virtual void setSelected(int position, bool selected) = 0;
    /// Selects or deselects positions first to last inclusive; a list
    /// without multiple selection is left as it is.
    virtual void setRangeSelected(int first, int last, bool selected) = 0;
    [[nodiscard]] virtual std::string entryText(int position) const = 0;
    /// Position of the entry with the focus rectangle; -1 when the list is empty.
    [[nodiscard]] virtual int caretIndex() const = 0;
    /// Scrolls the list as little as needed for the entry to be visible; a
    /// position outside the list does nothing.
    virtual void scrollToEntry(int position) = 0;
};

/// A drop-down list combo box without an edit field.
class IComboBox : public virtual IControl {
public:
    virtual void removeAll() = 0;
    virtual int addEntry(std::string_view text) = 0;
    [[nodiscard]] virtual int count() const = 0;
    /// The selected position, -1 for none.
    [[nodiscard]] virtual int currentIndex() const = 0;
    /// Selects a position; -1 or a position outside the list selects nothing.
    virtual void setCurrentIndex(int position) = 0;
    [[nodiscard]] virtual std::string entryText(int position) const = 0;
};

/// A window whose controls are found by id: a dialog or the view's form.
class IControlHost {
public:
    virtual ~IControlHost() = default;
    /// The control with this id, or null.
    [[nodiscard]] virtual IControl* findControl(int id) = 0;

    /// The control with this id as the given kind, or null when there is none of that kind.
    template <class T>
    [[nodiscard]] T* control(int id)
    {
        return dynamic_cast<T*>(findControl(id));
    }
};

} // namespace quorvex
