#pragma once

// core
#include "core/ui/Controls.h"

// Qt
#include <QElapsedTimer>
#include <QListWidget>
#include <QPointer>
#include <QWidget>

// std
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QMimeData;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvex {

class TabStopDelegate;

/// What every control adapter does over its widget. The widget belongs to
/// its parent window; the adapter only points at it and does nothing once
/// the widget is gone.
class QtControlBase : public virtual IControl {
public:
    QtControlBase(int id, QWidget* widget);

    [[nodiscard]] int id() const override { return m_id; }
    void setEnabled(bool enabled) override;
    [[nodiscard]] bool isEnabled() const override;
    void setVisible(bool visible) override;
    /// Whether the control itself is shown, even while its window is not yet.
    [[nodiscard]] bool isVisible() const override;
    void setFocus() override;
    void setGeometry(const Rect& rect) override;
    /// The text last set (or the template's): byte for byte.
    [[nodiscard]] std::string text() const override { return m_text; }
    void setText(std::string_view text) override;

    [[nodiscard]] QWidget* widget() const { return m_widget; }

protected:
    /// Shows the text in the widget; the base keeps the bytes.
    virtual void showText(const QString& text) = 0;

private:
    int m_id;
    QPointer<QWidget> m_widget;
    std::string m_text;
};

/// A static text, an icon or an etched line (QLabel or QFrame).
class QtStaticText : public QtControlBase, public IStaticText {
public:
    QtStaticText(int id, QWidget* widget);

protected:
    void showText(const QString& text) override;
};

/// A single-line edit field (QLineEdit). Its text is single-byte: one byte a
/// character. The limit stops typing and pasting but, unlike the line edit's
/// maximum length, leaves a longer text that is already there or that the
/// program sets whole: the maximum follows the text down to the limit.
class QtEdit : public QtControlBase, public IEdit {
public:
    QtEdit(int id, QLineEdit* edit);
    [[nodiscard]] std::string text() const override;
    void setLimitText(int characters) override;

protected:
    void showText(const QString& text) override;

private:
    QPointer<QLineEdit> m_edit;
};

/// A push button (QPushButton).
class QtButton : public QtControlBase, public IButton {
public:
    QtButton(int id, QPushButton* button);
    void setDefault(bool isDefault) override;
    [[nodiscard]] bool isDefault() const override;

protected:
    void showText(const QString& text) override;

private:
    QPointer<QPushButton> m_button;
};

/// A radio button (QRadioButton) in the exclusive group of its template group.
class QtRadioButton : public QtControlBase, public IRadioButton {
public:
    QtRadioButton(int id, QRadioButton* button, QButtonGroup* group);
    void setChecked(bool checked) override;
    [[nodiscard]] bool isChecked() const override;

protected:
    void showText(const QString& text) override;

private:
    QPointer<QRadioButton> m_button;
    QPointer<QButtonGroup> m_group;
};

/// What a drag over a list marks: the gap a move would go to, or the
/// entries a drop would replace.
struct DropMarks {
    int gap = -1;   ///< a line above entry `gap` (the count: below the last); -1 for none
    int first = -1; ///< the first entry marked; -1 for none
    int count = 0;
    friend bool operator==(const DropMarks&, const DropMarks&) = default;
};

/// Who answers for drags of a list's entries and drops onto it (the form's
/// item list has one; a dialog's lists have none). Positions are the
/// viewport's.
class ListDragDrop {
public:
    virtual ~ListDragDrop() = default;
    /// The data of a drag of the selected entries, owned by the caller; null for none.
    [[nodiscard]] virtual QMimeData* dragData() = 0;
    /// Whether the list takes a drop of data at pos, and what to mark.
    virtual bool dragAt(const QMimeData& data, QPoint pos, Qt::KeyboardModifiers modifiers, DropMarks& marks) = 0;
    /// The drag left the list, or was cancelled.
    virtual void dragLeft() = 0;
    /// Takes the drop; true when the list took it.
    virtual bool drop(const QMimeData& data, QPoint pos, Qt::KeyboardModifiers modifiers) = 0;
};

/// A check box (QCheckBox).
class QtCheckBox : public QtControlBase, public ICheckBox {
public:
    QtCheckBox(int id, QCheckBox* box);
    void setChecked(bool checked) override;
    [[nodiscard]] bool isChecked() const override;

protected:
    void showText(const QString& text) override;

private:
    QPointer<QCheckBox> m_box;
};

/// The list widget behind a list box: the right mouse button leaves the
/// selection alone (it only asks for the context menu), and the copy key
/// does not put entries on the system clipboard, which the program never uses.
/// With a ListDragDrop its selected entries are dragged with Qt's drag
/// machinery, and drops onto it go to that handler; it scrolls near its
/// edges while a drag is over it and draws the handler's marks.
class QtListWidget : public QListWidget {
public:
    explicit QtListWidget(QWidget* parent = nullptr);

    /// Gives the list its drags and drops; null takes them away. The handler outlives the list or is taken away first.
    void setDragDrop(ListDragDrop* handler);
    [[nodiscard]] ListDragDrop* dragDrop() const { return m_dragDrop; }
    [[nodiscard]] const DropMarks& dropMarks() const { return m_marks; }

    /// Letters typed into the list go to `typed` instead of Qt's own search,
    /// as the text typed so far within the keyboard's input interval ("Gr").
    void setTypeToSelect(std::function<void(const QString& typed)> typed) { m_typed = std::move(typed); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setMarks(const DropMarks& marks);

    ListDragDrop* m_dragDrop = nullptr;
    DropMarks m_marks;
    std::function<void(const QString&)> m_typed;
    QString m_typedText;
    QElapsedTimer m_sinceTyped;
};

/// A list box (QtListWidget) with tab stops and, by its style, extended
/// multiple selection and sorted entries (in the order of sortsBefore).
/// Changes made through this interface send no notification: the widget
/// reports only the user's own changes.
class QtListBox : public QtControlBase, public IListBox {
public:
    /// fourDialogUnitsWidth: pixels of four horizontal dialog units (the
    /// average character width), for the tab stops.
    QtListBox(int id, QtListWidget* list, TabStopDelegate* delegate, int fourDialogUnitsWidth, bool sorted);

    void setVisible(bool visible) override;
    [[nodiscard]] std::string text() const override { return {}; }

    void removeAll() override;
    int addEntry(std::string_view text) override;
    void setTabStopDistance(int dialogUnits) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] int selectedCount() const override;
    [[nodiscard]] std::vector<int> selectedPositions(int maximum) const override;
    [[nodiscard]] bool isSelected(int position) const override;
    void setSelected(int position, bool selected) override;
    void setRangeSelected(int first, int last, bool selected) override;
    [[nodiscard]] std::string entryText(int position) const override;
    [[nodiscard]] int caretIndex() const override;
    void scrollToEntry(int position) override;

protected:
    void showText(const QString&) override {}

private:
    QPointer<QtListWidget> m_list;
    QPointer<TabStopDelegate> m_delegate;
    int m_fourDialogUnitsWidth;
    bool m_sorted;
    bool m_refocusOnShow = false;
};

/// A drop-down list without edit field (QComboBox). Changes made through
/// this interface send no notification.
class QtComboBox : public QtControlBase, public IComboBox {
public:
    QtComboBox(int id, QComboBox* combo);

    /// The selected entry's text; empty when nothing is selected.
    [[nodiscard]] std::string text() const override;

    void removeAll() override;
    int addEntry(std::string_view text) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] int currentIndex() const override;
    void setCurrentIndex(int position) override;
    [[nodiscard]] std::string entryText(int position) const override;

protected:
    void showText(const QString&) override {}

private:
    QPointer<QComboBox> m_combo;
};

/// The controls of one dialog or form, found by id. Owns the adapters; the
/// widgets belong to the window they were built in.
class QtControlSet : public IControlHost {
public:
    /// Takes the adapter; controls with id -1 are kept but not found by id.
    void add(std::unique_ptr<QtControlBase> control);

    [[nodiscard]] IControl* findControl(int id) override;
    /// The widget of a control, or null.
    [[nodiscard]] QWidget* widget(int id) const;

private:
    std::vector<std::unique_ptr<QtControlBase>> m_controls;
    std::map<int, QtControlBase*> m_byId;
};

} // namespace quorvex
