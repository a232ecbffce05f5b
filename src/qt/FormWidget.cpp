#include "FormWidget.h"

// core
#include "core/app/CommandIds.h"
#include "core/app/Resources.h"
#include "core/view/CMyFormView.h"

// Qt
#include "DialogBuilder.h"
#include "QtControls.h"

#include <QContextMenuEvent>
#include <QResizeEvent>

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
}

FormWidget::~FormWidget() = default;

void FormWidget::setView(CMyFormView* view)
{
    m_view = view;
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
    if (!m_view)
        return;
    if (id == IDC_BANK && event == ControlEvent::SelectionChanged)
        m_view->OnSelchangeBank();
    else if (id == IDC_ITEMS && event == ControlEvent::SelectionChanged)
        m_view->OnSelchangeItems();
    else if (id == IDC_ITEMS && event == ControlEvent::DoubleClicked)
        m_view->OnDblclkItems();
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
    if (m_view)
        m_view->OnSize();
}

} // namespace quorvex
