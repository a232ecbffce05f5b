#pragma once

// Qt
#include "FloatingToolbar.h"

#include <QHash>
#include <QObject>
#include <QPointer>

// std
#include <functional>
#include <optional>

class QAction;
class QMainWindow;
class QToolBar;
class QWidget;

namespace quorvex {

/// Toolbar 128 and where it stands: docked at an edge of the main window, or
/// floating in a resizable window of its own whose buttons wrap into rows.
/// Qt's own floating toolbar keeps one row and cannot be resized, so once the
/// user has dragged the bar off its edge and let go, a FloatingToolbar takes
/// its place; moving that onto an edge, or double-clicking it, docks it.
class ToolbarDock : public QObject {
public:
    using Run = std::function<void(int id)>;

    /// dockArea is the widget whose edges dock the bar (the MDI area);
    /// a button runs its command through run.
    ToolbarDock(QMainWindow& mainWindow, QWidget& dockArea, Run run);
    ~ToolbarDock() override;

    /// Makes the bar with the buttons of toolbar 128, docked at the top:
    /// false when a button has no image or the bar no button.
    bool build();

    [[nodiscard]] QToolBar* toolBar() const { return m_toolBar; }
    /// A command's button, or null.
    [[nodiscard]] QAction* action(int id) const { return m_actions.value(id); }
    [[nodiscard]] const QHash<int, QAction*>& actions() const { return m_actions; }
    /// The window of the floating bar; null before it first floats.
    [[nodiscard]] FloatingToolbar* floatingToolbar() const { return m_floating; }
    /// Whether a widget's window is one of the bar's (docked or floating).
    [[nodiscard]] bool holds(const QWidget* window) const;

    /// Whether the bar is shown, docked or floating.
    [[nodiscard]] bool isShown() const;
    /// Shows or hides the bar where it was: docked or floating.
    void toggle();
    /// Lets the bar float in its own window at a point of the screen.
    void floatAt(const QPoint& globalTopLeft);
    /// Docks the bar at an edge; without one, where it was docked last.
    void dock(std::optional<Qt::ToolBarArea> area = std::nullopt);
    /// The edge a point of the screen would dock the bar at: near an edge of
    /// the dock area, inside the main window; empty elsewhere.
    [[nodiscard]] std::optional<Qt::ToolBarArea> dockAreaAt(const QPoint& globalPoint) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow& m_mainWindow;
    QWidget& m_dockArea;
    Run m_run;
    QToolBar* m_toolBar = nullptr;
    QHash<int, QAction*> m_actions;
    QPointer<FloatingToolbar> m_floating;
    /// Whether the bar floats (also while hidden), and where it was docked last.
    bool m_floats = false;
    Qt::ToolBarArea m_area = Qt::TopToolBarArea;
};

} // namespace quorvex
