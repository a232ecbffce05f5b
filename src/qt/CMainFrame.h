#pragma once

// core
#include "core/routing/CommandRouter.h"
#include "core/routing/CommandTarget.h"
#include "core/app/IDocumentWindows.h"
#include "core/app/WindowPlacement.h"

// Qt
#include "FloatingToolbar.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

// std
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QKeyEvent;
class QTimer;
class QToolBar;

namespace quorvex {

class CChildFrame;
class CMDIApp;
class KeyboardLocks;
struct MenuItem;

/// The main window: the MDI area with the document windows, the menus (128
/// while no document window exists, 129 while one does), toolbar 128, the
/// status bar with its lock panes, and accelerator table 128. It carries out
/// the bar toggles and the Window commands, sends every other command along
/// the route, and shows what the enable rules answer. It decides nothing
/// about documents: that is the application's.
class CMainFrame : public QMainWindow, public CCmdTarget, public IDocumentWindows {
    Q_OBJECT

public:
    explicit CMainFrame(CMDIApp& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    /// Builds the menus, the toolbar and the status bar, in that order of
    /// bars: false when one of them cannot be made (start-up then fails).
    bool LoadFrame();

    // --- the command route ---

    /// The state of a command as the first object on the route with a rule for it answers.
    [[nodiscard]] CCmdUI commandState(int id);
    /// Runs a command: menus, keys and buttons ask its state once more and
    /// drop it silently when it is disabled.
    void runCommand(int id, CommandSource source);
    /// A Qt key press as the accelerator table sees it.
    [[nodiscard]] static KeyPress keyPressOf(const QKeyEvent& event);
    /// The command of accelerator table 128 that a key press gives; 0 for none.
    [[nodiscard]] static int acceleratorCommand(const QKeyEvent& event);

    // --- IDocumentWindows ---
    IViewWindow* createDocumentWindow(CMyFormView& view) override;
    void activateDocumentWindow(CMyFormView& view) override;
    void destroyDocumentWindow(CMyFormView& view) override;
    void setDocumentWindowCaption(CMyFormView& view, std::string_view caption) override;
    void setFrameCaption(std::string_view caption) override;
    void closeMainWindow() override;

    // --- placement ---
    /// Where the window stands now: its normal area and whether it is maximised.
    [[nodiscard]] WindowPlacement placement() const;
    /// Places the window in its normal area, for show() or showMaximized() to follow.
    void setPlacement(const WindowPlacement& placement);
    /// Whether the window has been shown at all (its placement means something).
    [[nodiscard]] bool wasShown() const { return m_wasShown; }

    // --- what the window shows ---
    [[nodiscard]] QMdiArea* mdiArea() const { return m_mdiArea; }
    [[nodiscard]] QToolBar* toolBar() const { return m_toolBar; }
    /// The toolbar's window while it floats; null before it first floats.
    [[nodiscard]] FloatingToolbar* floatingToolbar() const { return m_floatingToolbar; }
    /// Whether the toolbar is shown, docked or floating.
    [[nodiscard]] bool isToolbarShown() const;
    /// Lets the toolbar float in a window of its own at a point of the screen.
    void floatToolbar(const QPoint& globalTopLeft);
    /// Docks the toolbar at an edge; without one, where it was docked last.
    void dockToolbar(std::optional<Qt::ToolBarArea> area = std::nullopt);
    /// The edge a point of the screen would dock the toolbar at: near an edge
    /// of the document area, inside the main window; empty elsewhere.
    [[nodiscard]] std::optional<Qt::ToolBarArea> dockAreaAt(const QPoint& globalPoint) const;
    /// The id of the menu the menu bar shows: 128 or 129.
    [[nodiscard]] int menuState() const { return m_menuState; }
    /// The toolbar's action of a command, or null.
    [[nodiscard]] QAction* toolbarAction(int id) const { return m_toolbarActions.value(id); }
    /// The lock pane "CAP", "NUM" or "SCRL".
    [[nodiscard]] QLabel* lockPane(int index) const;
    [[nodiscard]] std::vector<CChildFrame*> childFrames() const;
    [[nodiscard]] CChildFrame* frameOf(const CMyFormView& view) const;

    /// Greys the toolbar's buttons by the enable rules; the program calls it
    /// whenever it goes idle.
    void updateToolbarStates();
    /// Shows the lock panes as the keyboard's lock keys stand.
    void updateLockPanes();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void registerCommands();
    bool buildMenus();
    QMenu* buildPopup(const MenuItem& popup, QWidget* parent);
    bool buildToolBar();
    bool buildStatusBar();
    /// Starts showing the lock keys in their panes, where the window system tells them.
    void startLockPanes();
    void applyMenuStates(QMenu* menu);
    void updateRecentFiles(QMenu* fileMenu);
    void updateWindowList(QMenu* windowMenu);
    void setMenuState(int menuId);
    void onSubWindowActivated(QMdiSubWindow* window);
    void tileTopToBottom();
    void arrangeIcons();
    [[nodiscard]] bool isOurs(const QWidget* widget) const;
    [[nodiscard]] CommandRoute route();

    CMDIApp& m_app;
    CommandRouter m_router;
    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_toolBar = nullptr;
    QPointer<FloatingToolbar> m_floatingToolbar;
    /// Whether the toolbar floats (also while hidden), and where it was docked last.
    bool m_toolbarFloats = false;
    Qt::ToolBarArea m_toolbarArea = Qt::TopToolBarArea;
    std::vector<QLabel*> m_lockPanes;
    QHash<int, QAction*> m_toolbarActions;
    /// The top-level popups of menus 128 and 129.
    QHash<int, QList<QMenu*>> m_menus;
    /// Per File menu: the "Recent File" placeholder and the entries shown for it.
    QHash<QMenu*, QAction*> m_recentPlaceholders;
    QHash<QMenu*, QList<QAction*>> m_recentEntries;
    QList<QAction*> m_windowListEntries;
    QPointer<QMenu> m_windowMenu;
    /// The caption the application gave; the window shows no other.
    QString m_caption;
    bool m_wasShown = false;
    int m_menuState = 0;
    int m_cascadeStep = 0;
    std::unique_ptr<KeyboardLocks> m_locks;
    QTimer* m_lockTimer = nullptr;
};

} // namespace quorvex
