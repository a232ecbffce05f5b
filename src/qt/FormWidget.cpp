#include "FormWidget.h"

// core
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "core/view/CMyFormView.h"

// Qt
#include "DialogBuilder.h"
#include "FormDragDrop.h"
#include "QtControls.h"

#include <QContextMenuEvent>
#include <QResizeEvent>

// std
#include <algorithm>

namespace quorvex {

FormWidget::FormWidget(QWidget* parent) : QWidget(parent)
{
    const DialogTemplate* form = findDialogTemplate(IDD_FORMVIEW);
    if (!form) {
        m_controls = std::make_unique<QtControlSet>();
        return;
    }
    m_controls = buildControls(*this, *form, [this](int id, ControlEvent event) { onControlEvent(id, event); });
    m_templateSize = dialogSize(*form);
    if (QWidget* selector = m_controls->widget(IDC_BANK))
        m_selectorWidth = selector->width();
    if (auto* list = dynamic_cast<QtListWidget*>(m_controls->widget(IDC_ITEMS))) {
        m_dragDrop = std::make_unique<FormDragDrop>(*this, *list);
        // Which item letters typed into the list select is the view's to say.
        list->setTypeToSelect([this](const QString& typed) {
            if (m_view)
                m_view->OnTypeToSelect(typed.toStdString());
        });
    }
}

FormWidget::~FormWidget() = default;

void FormWidget::setView(CMyFormView* view)
{
    m_view = view;
    // The form may have its size already: the view lays it out now, not at
    // the next resize.
    if (m_view)
        m_view->OnSize();
}

IControl* FormWidget::findControl(int id)
{
    return m_controls->findControl(id);
}

Rect FormWidget::clientRect() const
{
    return Rect{0, 0, width(), height()};
}

QSize FormWidget::sizeHint() const
{
    return m_templateSize.isValid() ? m_templateSize : QWidget::sizeHint();
}

QListWidget* FormWidget::itemListWidget() const
{
    return qobject_cast<QListWidget*>(m_controls->widget(IDC_ITEMS));
}

void FormWidget::onControlEvent(int id, ControlEvent event)
{
    // Which control event means what is the view's to say.
    if (m_view)
        m_view->OnControlEvent(id, event);
}

void FormWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_view) {
        event->ignore();
        return;
    }
    event->accept();
    m_view->OnContextMenu(Point{event->globalPos().x(), event->globalPos().y()});
}

void FormWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitBankSelector();
    if (m_view)
        m_view->OnSize();
}

void FormWidget::fitBankSelector()
{
    // The selector keeps its place; only where this system's font makes the
    // template wider than the window does it give up width, so that its
    // drop-down arrow stays in sight, with the list's margin of 6 pixels.
    QWidget* selector = m_controls->widget(IDC_BANK);
    if (!selector || m_selectorWidth <= 0)
        return;
    const int room = width() - selector->x() - 6;
    selector->resize(std::clamp(room, std::min(m_selectorWidth, 48), m_selectorWidth), selector->height());
}

} // namespace quorvex
