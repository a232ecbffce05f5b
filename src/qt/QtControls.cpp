#include "QtControls.h"

// core
#include "core/placing/CarriedItems.h"

// Qt
#include "QtText.h"
#include "TabStopDelegate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

// std
#include <algorithm>

namespace quorvex {

// --- QtControlBase ---

QtControlBase::QtControlBase(int id, QWidget* widget) : m_id(id), m_widget(widget) {}

void QtControlBase::setEnabled(bool enabled)
{
    if (m_widget)
        m_widget->setEnabled(enabled);
}

bool QtControlBase::isEnabled() const
{
    return m_widget && m_widget->isEnabled();
}

void QtControlBase::setVisible(bool visible)
{
    if (m_widget)
        m_widget->setVisible(visible);
}

bool QtControlBase::isVisible() const
{
    return m_widget && !m_widget->isHidden();
}

void QtControlBase::setFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

void QtControlBase::setGeometry(const Rect& rect)
{
    if (!m_widget)
        return;
    m_widget->setGeometry(rect.left, rect.top, std::max(0, rect.width()), std::max(0, rect.height()));
    m_widget->update();
}

void QtControlBase::setText(std::string_view text)
{
    m_text = std::string(text);
    if (m_widget)
        showText(displayText(text));
}

// --- QtStaticText ---

QtStaticText::QtStaticText(int id, QWidget* widget) : QtControlBase(id, widget) {}

void QtStaticText::showText(const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(widget()); label && label->pixmap().isNull())
        label->setText(text);
}

// --- QtEdit ---

namespace {

constexpr const char* kLimitProperty = "quorvexLimit";
/// The line edit's own maximum length, the one it has without a limit.
constexpr int kNoLimit = 32767;

/// The maximum length for the field's limit and its present text: never
/// below the text, so nothing there is cut.
void applyLimit(QLineEdit* edit)
{
    const int limit = edit->property(kLimitProperty).toInt();
    edit->setMaxLength(limit > 0 ? std::max(limit, int(edit->text().size())) : kNoLimit);
}

} // namespace

QtEdit::QtEdit(int id, QLineEdit* edit) : QtControlBase(id, edit), m_edit(edit)
{
    // Deleting from a text over the limit lowers the maximum with it.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { applyLimit(edit); });
}

std::string QtEdit::text() const
{
    return m_edit ? toUtf8(m_edit->text()) : std::string();
}

void QtEdit::setLimitText(int characters)
{
    if (!m_edit)
        return;
    m_edit->setProperty(kLimitProperty, std::max(characters, 0));
    applyLimit(m_edit);
}

void QtEdit::showText(const QString& text)
{
    if (!m_edit)
        return;
    // Room for the whole text first: the line edit would cut it.
    m_edit->setMaxLength(std::max(m_edit->maxLength(), int(text.size())));
    m_edit->setText(text);
    applyLimit(m_edit);
    // A field given a text shows its start, with the cursor before it; Qt
    // would put the cursor after the end and scroll a long text to its end.
    m_edit->setCursorPosition(0);
}

// --- QtButton ---

QtButton::QtButton(int id, QPushButton* button) : QtControlBase(id, button), m_button(button) {}

void QtButton::setDefault(bool isDefault)
{
    if (m_button)
        m_button->setDefault(isDefault);
}

bool QtButton::isDefault() const
{
    return m_button && m_button->isDefault();
}

void QtButton::showText(const QString& text)
{
    if (m_button)
        m_button->setText(text);
}

// --- QtRadioButton ---

QtRadioButton::QtRadioButton(int id, QRadioButton* button, QButtonGroup* group)
    : QtControlBase(id, button), m_button(button), m_group(group)
{
}

void QtRadioButton::setChecked(bool checked)
{
    if (!m_button)
        return;
    // An exclusive group refuses to uncheck its checked button; the logic
    // may want none checked, so the group lets go for that moment.
    const bool exclusive = m_group && m_group->exclusive();
    if (!checked && exclusive)
        m_group->setExclusive(false);
    m_button->setChecked(checked);
    if (!checked && exclusive)
        m_group->setExclusive(true);
}

bool QtRadioButton::isChecked() const
{
    return m_button && m_button->isChecked();
}

void QtRadioButton::showText(const QString& text)
{
    if (m_button)
        m_button->setText(text);
}

// --- QtCheckBox ---

QtCheckBox::QtCheckBox(int id, QCheckBox* box) : QtControlBase(id, box), m_box(box) {}

void QtCheckBox::setChecked(bool checked)
{
    if (m_box)
        m_box->setChecked(checked);
}

bool QtCheckBox::isChecked() const
{
    return m_box && m_box->isChecked();
}

void QtCheckBox::showText(const QString& text)
{
    if (m_box)
        m_box->setText(text);
}

// --- QtListWidget ---

QtListWidget::QtListWidget(QWidget* parent) : QListWidget(parent) {}

void QtListWidget::keyPressEvent(QKeyEvent* event)
{
    // Copying items is the program's own command; a copy key that reaches
    // the list (the command is disabled) is passed on, not carried out here.
    if (event->matches(QKeySequence::Copy)) {
        event->ignore();
        return;
    }
    // A printable character without Ctrl, Alt or Meta searches; a space
    // only inside a search, where names have spaces ("Grand P"), else it
    // keeps its own meaning for the selection.
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (m_typed && plain && text.size() == 1 && text.front().isPrint()) {
        const bool continuing = m_sinceTyped.isValid() && m_sinceTyped.elapsed() < QApplication::keyboardInputInterval();
        if (continuing || text != QStringLiteral(" ")) {
            m_typedText = continuing ? m_typedText + text : text;
            m_sinceTyped.start();
            m_typed(m_typedText);
            // The focus rectangle follows the item found, so the arrow keys go on from there.
            if (const QList<QListWidgetItem*> selected = selectedItems(); !selected.isEmpty())
                setCurrentItem(selected.front(), QItemSelectionModel::NoUpdate);
            event->accept();
            return;
        }
    }
    QListWidget::keyPressEvent(event);
}

void QtListWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The context menu comes as its own event; the selection stays.
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void QtListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void QtListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void QtListWidget::setDragDrop(ListDragDrop* handler)
{
    m_dragDrop = handler;
    setDragEnabled(handler != nullptr);
    setAcceptDrops(handler != nullptr);
    viewport()->setAcceptDrops(handler != nullptr);
    // Drops are the handler's; Qt's own indicator would show the model's idea of them.
    setDropIndicatorShown(false);
    setDragDropMode(handler ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    setAutoScroll(true);
}

void QtListWidget::startDrag(Qt::DropActions /*supportedActions*/)
{
    if (!m_dragDrop)
        return;
    QMimeData* carried = m_dragDrop->dragData();
    if (!carried)
        return;
    // The drop decides everything; the source removes nothing afterwards,
    // whatever the target answers. Escape ends the drag without a drop.
    auto* drag = new QDrag(this);
    drag->setMimeData(carried);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    setMarks({});
}

void QtListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_dragDrop) {
        QListWidget::dragEnterEvent(event);
        return;
    }
    DropMarks marks;
    // Anything else (files from the file manager) goes on to the window, which opens them.
    if (!event->mimeData()->hasFormat(
            QString::fromUtf8(kItemsMimeType.data(), static_cast<qsizetype>(kItemsMimeType.size())))) {
        event->ignore();
        return;
    }
    setState(DraggingState);
    m_dragDrop->dragAt(*event->mimeData(), event->position().toPoint(), event->modifiers(), marks);
    setMarks(marks);
    // Taken or refused, the drag is the list's: the moves that follow say
    // where it may drop, and a refusal stays in sight in the status bar.
    event->acceptProposedAction();
}

void QtListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_dragDrop) {
        QListWidget::dragMoveEvent(event);
        return;
    }
    // The base scrolls the list while the pointer is near its edges.
    QListWidget::dragMoveEvent(event);
    DropMarks marks;
    const bool takes = m_dragDrop->dragAt(*event->mimeData(), event->position().toPoint(), event->modifiers(), marks);
    setMarks(marks);
    if (takes)
        event->acceptProposedAction();
    else
        event->ignore();
}

void QtListWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (m_dragDrop) {
        m_dragDrop->dragLeft();
        setMarks({});
    }
    QListWidget::dragLeaveEvent(event);
}

void QtListWidget::dropEvent(QDropEvent* event)
{
    if (!m_dragDrop) {
        QListWidget::dropEvent(event);
        return;
    }
    stopAutoScroll();
    setState(NoState);
    setMarks({});
    if (m_dragDrop->drop(*event->mimeData(), event->position().toPoint(), event->modifiers()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QtListWidget::setMarks(const DropMarks& marks)
{
    if (marks == m_marks)
        return;
    m_marks = marks;
    viewport()->update();
}

void QtListWidget::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (m_marks == DropMarks{})
        return;
    QPainter painter(viewport());
    const QColor highlight = palette().color(QPalette::Highlight);
    if (m_marks.first >= 0) {
        // The entries a drop would replace: tinted, with a frame round them.
        QRect marked;
        for (int i = m_marks.first; i < m_marks.first + m_marks.count && i < count(); ++i)
            marked = marked.united(visualItemRect(item(i)));
        QColor tint = highlight;
        tint.setAlpha(60);
        painter.fillRect(marked, tint);
        painter.setPen(QPen(highlight, 1));
        painter.drawRect(marked.adjusted(0, 0, -1, -1));
    }
    if (m_marks.gap >= 0 && count() > 0) {
        const int y = m_marks.gap < count() ? visualItemRect(item(m_marks.gap)).top()
                                            : visualItemRect(item(count() - 1)).bottom() + 1;
        painter.setPen(QPen(highlight, 2));
        painter.drawLine(0, y, viewport()->width(), y);
    }
}

// --- QtListBox ---

namespace {
constexpr int kEntryBytesRole = Qt::UserRole;
}

QtListBox::QtListBox(int id, QtListWidget* list, TabStopDelegate* delegate, int fourDialogUnitsWidth, bool sorted)
    : QtControlBase(id, list),
      m_list(list),
      m_delegate(delegate),
      m_fourDialogUnitsWidth(fourDialogUnitsWidth),
      m_sorted(sorted)
{
}

void QtListBox::setVisible(bool visible)
{
    if (!m_list)
        return;
    // Hiding the focused list would hand the focus to the next control for
    // good; the list takes it back when it shows again.
    if (!visible && m_list->hasFocus())
        m_refocusOnShow = true;
    m_list->setVisible(visible);
    if (visible && m_refocusOnShow) {
        m_refocusOnShow = false;
        m_list->setFocus(Qt::OtherFocusReason);
    }
}

void QtListBox::removeAll()
{
    if (!m_list)
        return;
    const QSignalBlocker blocker(m_list);
    m_list->clear();
}

int QtListBox::addEntry(std::string_view text)
{
    if (!m_list)
        return -1;
    const QSignalBlocker blocker(m_list);
    auto* item = new QListWidgetItem(displayText(text));
    item->setData(kEntryBytesRole, QByteArray(text.data(), qsizetype(text.size())));
    // A sorted list puts the entry after every one that does not sort after
    // it, by the entries' own bytes (the shown text may differ).
    int row = m_list->count();
    if (m_sorted) {
        int low = 0;
        while (low < row) {
            const int middle = (low + row) / 2;
            if (sortsBefore(text, entryText(middle)))
                row = middle;
            else
                low = middle + 1;
        }
    }
    m_list->insertItem(row, item);
    return row;
}

void QtListBox::setTabStopDistance(int dialogUnits)
{
    if (!m_delegate || !m_list)
        return;
    m_delegate->setTabStopPixels(dialogUnits * m_fourDialogUnitsWidth / 4);
    m_list->viewport()->update();
}

int QtListBox::count() const
{
    return m_list ? m_list->count() : 0;
}

int QtListBox::selectedCount() const
{
    return m_list ? int(m_list->selectionModel()->selectedIndexes().size()) : 0;
}

std::vector<int> QtListBox::selectedPositions(int maximum) const
{
    std::vector<int> positions;
    if (!m_list || maximum <= 0)
        return positions;
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    positions.reserve(std::size_t(selected.size()));
    for (const QModelIndex& index : selected)
        positions.push_back(index.row());
    std::sort(positions.begin(), positions.end());
    if (positions.size() > std::size_t(maximum))
        positions.resize(std::size_t(maximum));
    return positions;
}

bool QtListBox::isSelected(int position) const
{
    const QListWidgetItem* item = m_list ? m_list->item(position) : nullptr;
    return item && item->isSelected();
}

void QtListBox::setSelected(int position, bool selected)
{
    QListWidgetItem* item = m_list ? m_list->item(position) : nullptr;
    if (!item)
        return;
    const QSignalBlocker blocker(m_list);
    // A list without multiple selection holds at most one selected entry.
    const auto mode = m_list->selectionMode();
    if (mode == QAbstractItemView::NoSelection)
        return;
    if (selected && mode == QAbstractItemView::SingleSelection)
        m_list->clearSelection();
    item->setSelected(selected);
}

void QtListBox::setRangeSelected(int first, int last, bool selected)
{
    // Ranges are for lists that hold several selected entries.
    if (!m_list || m_list->count() == 0 || m_list->selectionMode() != QAbstractItemView::ExtendedSelection)
        return;
    if (first > last)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, m_list->count() - 1);
    if (first > last)
        return;
    const QSignalBlocker blocker(m_list);
    QAbstractItemModel* model = m_list->model();
    const QItemSelection range(model->index(first, 0), model->index(last, 0));
    m_list->selectionModel()->select(range, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

std::string QtListBox::entryText(int position) const
{
    const QListWidgetItem* item = m_list ? m_list->item(position) : nullptr;
    if (!item)
        return {};
    const QByteArray bytes = item->data(kEntryBytesRole).toByteArray();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

int QtListBox::caretIndex() const
{
    if (!m_list || m_list->count() == 0)
        return -1;
    // Until the user moves it, the caret rests on the first entry.
    return std::max(m_list->currentRow(), 0);
}

void QtListBox::scrollToEntry(int position)
{
    if (QListWidgetItem* item = m_list ? m_list->item(position) : nullptr)
        m_list->scrollToItem(item, QAbstractItemView::EnsureVisible);
}

// --- QtComboBox ---

QtComboBox::QtComboBox(int id, QComboBox* combo) : QtControlBase(id, combo), m_combo(combo) {}

std::string QtComboBox::text() const
{
    return m_combo ? entryText(m_combo->currentIndex()) : std::string();
}

void QtComboBox::removeAll()
{
    if (!m_combo)
        return;
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
}

int QtComboBox::addEntry(std::string_view text)
{
    if (!m_combo)
        return -1;
    const QSignalBlocker blocker(m_combo);
    const bool wasEmpty = m_combo->count() == 0;
    m_combo->addItem(displayText(text), QByteArray(text.data(), qsizetype(text.size())));
    // A drop-down list starts with nothing selected, as the logic expects.
    if (wasEmpty)
        m_combo->setCurrentIndex(-1);
    return m_combo->count() - 1;
}

int QtComboBox::count() const
{
    return m_combo ? m_combo->count() : 0;
}

int QtComboBox::currentIndex() const
{
    return m_combo ? m_combo->currentIndex() : -1;
}

void QtComboBox::setCurrentIndex(int position)
{
    if (!m_combo)
        return;
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentIndex(position >= 0 && position < m_combo->count() ? position : -1);
}

std::string QtComboBox::entryText(int position) const
{
    if (!m_combo || position < 0 || position >= m_combo->count())
        return {};
    const QByteArray bytes = m_combo->itemData(position).toByteArray();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// --- QtControlSet ---

void QtControlSet::add(std::unique_ptr<QtControlBase> control)
{
    if (control->id() != -1)
        m_byId[control->id()] = control.get();
    m_controls.push_back(std::move(control));
}

IControl* QtControlSet::findControl(int id)
{
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

QWidget* QtControlSet::widget(int id) const
{
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second->widget();
}

} // namespace quorvex
