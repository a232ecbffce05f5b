#include "FloatingToolbar.h"

// Qt
#include "FlowLayout.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QMoveEvent>
#include <QToolBar>
#include <QToolButton>

namespace quorvex {

namespace {

/// A separator between groups of buttons. Its size is a hint only, with no
/// minimum, so the layout can shrink it to nothing where it gives way.
class SeparatorLine : public QFrame {
public:
    SeparatorLine(QSize size, QWidget* parent) : QFrame(parent), m_size(size)
    {
        setFrameShape(QFrame::VLine);
        setFrameShadow(QFrame::Sunken);
    }
    [[nodiscard]] QSize sizeHint() const override { return m_size; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {}; }

private:
    QSize m_size;
};

} // namespace

FloatingToolbar::FloatingToolbar(const QToolBar& source, QWidget* mainWindow, DockAreaAt dockAreaAt)
    : QWidget(mainWindow, Qt::Tool), m_dockAreaAt(std::move(dockAreaAt))
{
    setObjectName("floatingToolbar");
    setWindowTitle(source.windowTitle());
    auto* layout = new FlowLayout(this, 1);
    layout->setContentsMargins(3, 3, 3, 3);
    for (QAction* action : source.actions()) {
        QWidget* entry = nullptr;
        if (action->isSeparator()) {
            auto* line = new SeparatorLine(QSize(6, source.iconSize().height() + 8), this);
            line->setProperty(FlowLayout::kSeparatorProperty, true);
            entry = line;
        } else {
            auto* button = new QToolButton(this);
            button->setDefaultAction(action);
            button->setAutoRaise(true);
            button->setIconSize(source.iconSize());
            entry = button;
        }
        layout->addWidget(entry);
        m_entries.append(entry);
    }
    resize(layout->sizeHint());
}

QList<QWidget*> FloatingToolbar::entries() const
{
    return m_entries;
}

void FloatingToolbar::fitHeight()
{
    setFixedHeight(layout()->heightForWidth(width()));
}

bool FloatingToolbar::event(QEvent* event)
{
    // A window ends the road of a status tip; the prompts belong in the main
    // window's status bar, as they do for the docked toolbar.
    if (event->type() == QEvent::StatusTip && parentWidget()) {
        QCoreApplication::sendEvent(parentWidget(), event);
        return true;
    }
    return QWidget::event(event);
}

void FloatingToolbar::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Only the user's own moves (through the window system) dock the bar.
    if (!event->spontaneous() || !isVisible() || !m_dockAreaAt)
        return;
    if (const auto area = m_dockAreaAt(QCursor::pos()))
        emit dockRequested(area);
}

void FloatingToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // As high as its rows at this width: narrower, every row stays in sight;
    // wider, no room is left below them.
    fitHeight();
}

void FloatingToolbar::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    emit dockRequested(std::nullopt);
}

} // namespace quorvex
