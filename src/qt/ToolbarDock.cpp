/*
 * Builds the toolbar from the resource's button list and moves it between two windows: the docked
 * QToolBar and a FloatingToolbar made on the first float. m_floats says which of the two stands
 * for the bar, even while it is hidden, and m_area remembers the edge to return to. A mouse
 * release on a floating Qt bar leads to floatAt, and the floating window's dockRequested signal
 * leads to dock. build must run first, since toggle, floatAt and dock use m_toolBar without a
 * check.
 */
#include "ToolbarDock.h"

// qt
#include "FloatingToolbar.h"
#include "QtText.h"
#include "ToolbarIcons.h"

// core
#include "core/resources/Resources.h"

// Qt
#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QToolBar>

namespace quorvex {

ToolbarDock::ToolbarDock(QMainWindow& mainWindow, QWidget& dockArea, Run run)
    : QObject(&mainWindow), m_mainWindow(mainWindow), m_dockArea(dockArea), m_run(std::move(run))
{
}

ToolbarDock::~ToolbarDock() = default;

bool ToolbarDock::build()
{
    m_toolBar = new QToolBar(QObject::tr("Toolbar"), &m_mainWindow);
    m_toolBar->setObjectName("toolbar");
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (const int id : toolbarButtons()) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        auto* action = new QAction(toolbarIcon(id), shortNameOf(id), m_toolBar);
        // A null icon means toolbarIcon has no drawing for this id, so the build fails instead of
        // showing an empty button.
        if (action->icon().isNull())
            return false;
        action->setToolTip(shortNameOf(id));
        action->setStatusTip(promptOf(id));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { m_run(id); });
        m_toolBar->addAction(action);
        m_actions.insert(id, action);
    }
    if (m_actions.isEmpty())
        return false;
    m_mainWindow.addToolBar(Qt::TopToolBarArea, m_toolBar);
    connect(m_toolBar, &QToolBar::topLevelChanged, this, [this](bool floating) {
        // Only docking updates m_area; while the bar floats, the last edge stays remembered.
        if (!floating)
            m_area = m_mainWindow.toolBarArea(m_toolBar);
    });
    // The drag that floats Qt's bar ends with the button's release on it.
    m_toolBar->installEventFilter(this);
    return true;
}

bool ToolbarDock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toolBar && event->type() == QEvent::MouseButtonRelease) {
        // The bar ends its drag on this release after the filter: look once it has.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A plain click on the docked bar also gets here, fails this test and moves
                // nothing.
                if (m_toolBar->isFloating() && !m_toolBar->isHidden())
                    floatAt(m_toolBar->mapToGlobal(QPoint(0, 0)));
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

bool ToolbarDock::holds(const QWidget* window) const
{
    // The null test comes first because m_toolBar is null before build and would otherwise equal a
    // null window.
    return window && (window == m_toolBar || (m_floating && window == m_floating));
}

bool ToolbarDock::isShown() const
{
    if (m_floats)
        return m_floating && !m_floating->isHidden();
    return m_toolBar && !m_toolBar->isHidden();
}

void ToolbarDock::toggle()
{
    // Shown again, the bar comes back where it was: docked or floating.
    QWidget* bar = m_floats && m_floating ? static_cast<QWidget*>(m_floating) : static_cast<QWidget*>(m_toolBar);
    bar->setVisible(!isShown());
}

void ToolbarDock::floatAt(const QPoint& globalTopLeft)
{
    if (!m_floating) {
        m_floating = new FloatingToolbar(*m_toolBar, &m_mainWindow,
                                         [this](const QPoint& point) { return dockAreaAt(point); });
        connect(m_floating, &FloatingToolbar::dockRequested, this,
                [this](std::optional<Qt::ToolBarArea> area) { dock(area); });
    }
    // The docked bar goes back to its edge, out of sight, for when it docks again.
    m_mainWindow.addToolBar(m_area, m_toolBar);
    m_toolBar->hide();
    m_floats = true;
    m_floating->move(globalTopLeft);
    m_floating->show();
    m_floating->fitHeight();
}

void ToolbarDock::dock(std::optional<Qt::ToolBarArea> area)
{
    if (area)
        m_area = *area;
    // Read before m_floats and the floating window change, since isShown depends on both; a bar
    // hidden while floating thus docks hidden.
    const bool shown = isShown();
    if (m_floating)
        m_floating->hide();
    m_floats = false;
    m_mainWindow.addToolBar(m_area, m_toolBar);
    m_toolBar->setVisible(shown);
}

std::optional<Qt::ToolBarArea> ToolbarDock::dockAreaAt(const QPoint& globalPoint) const
{
    constexpr int reach = 24;
    const QRect inner(m_dockArea.mapToGlobal(QPoint(0, 0)), m_dockArea.size());
    if (!inner.adjusted(-reach, -reach, reach, reach).contains(globalPoint))
        return std::nullopt;
    // Top and bottom are tested before left and right, so they win near a corner. With inner at
    // (100, 100) and 800 by 600 in size, the point (110, 110) gives the top and (110, 400) the
    // left.
    if (globalPoint.y() < inner.top() + reach)
        return Qt::TopToolBarArea;
    if (globalPoint.y() > inner.bottom() - reach)
        return Qt::BottomToolBarArea;
    if (globalPoint.x() < inner.left() + reach)
        return Qt::LeftToolBarArea;
    if (globalPoint.x() > inner.right() - reach)
        return Qt::RightToolBarArea;
    return std::nullopt;
}

} // namespace quorvex
