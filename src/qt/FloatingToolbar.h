#pragma once

// Qt
#include <QWidget>

// std
#include <functional>
#include <optional>

class QToolBar;

namespace quorvex {

/// The toolbar while it floats: a small tool window, resizable like any
/// window, whose buttons wrap into as many rows as its width leaves room for.
/// It shows the docked toolbar's own actions, so enable states, tooltips,
/// prompts and commands are the same. Moving it onto an edge of the main
/// window, or double-clicking it, asks for it to be docked again.
class FloatingToolbar : public QWidget {
    Q_OBJECT
public:
    /// Where a point on the screen would dock the toolbar; empty for nowhere.
    using DockAreaAt = std::function<std::optional<Qt::ToolBarArea>(const QPoint& globalPoint)>;

    /// Buttons for the actions of `source`, in its order; a tool window of `mainWindow`.
    FloatingToolbar(const QToolBar& source, QWidget* mainWindow, DockAreaAt dockAreaAt);

    /// The buttons and separators, in order.
    [[nodiscard]] QList<QWidget*> entries() const;
    /// Makes the window as high as its rows need at its present width.
    void fitHeight();

signals:
    /// The user moved the window onto an edge of the main window, or double-clicked it.
    void dockRequested(std::optional<Qt::ToolBarArea> area);

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    DockAreaAt m_dockAreaAt;
    QList<QWidget*> m_entries;
};

} // namespace quorvex
