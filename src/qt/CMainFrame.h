#pragma once

// core
#include "core/app/IDocumentWindows.h"
#include "core/app/WindowPlacement.h"
#include "core/routing/CommandRouter.h"
#include "core/routing/CommandTarget.h"
#include "core/library/Scanner.h"

// Qt
#include "MenuBuilder.h"
#include "WindowArrangement.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

// std
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace quorvex {

class CChildFrame;
class CMDIApp;
class LibraryWindow;
class LockPanes;
class ToolbarDock;

/// The main window: the MDI area with the document windows, the menus (128
/// while no document window exists, 129 while one does), toolbar 128, the
/// status bar with its lock panes, and accelerator table 128. It carries out
/// the bar toggles and the Window commands, sends every other command along
/// the route, and shows what the enable rules answer. It decides nothing
/// about documents: that is the application's. Its parts: MenuBuilder (the
/// menus), ToolbarDock (the toolbar, docked or floating), LockPanes,
/// KeyTranslation (keys for the accelerator table) and WindowArrangement.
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
    [[nodiscard]] ToolbarDock& toolbarDock() const { return *m_toolbar; }
    /// The Library window once View > Library has opened it; null before.
    [[nodiscard]] LibraryWindow* libraryWindow() const { return m_library; }
    [[nodiscard]] QToolBar* toolBar() const;
    /// The toolbar's action of a command, or null.
    [[nodiscard]] QAction* toolbarAction(int id) const;
    /// Whether the toolbar is shown, docked or floating.
    [[nodiscard]] bool isToolbarShown() const;
    /// The lock pane "CAP", "NUM" or "SCRL".
    [[nodiscard]] QLabel* lockPane(int index) const;
    [[nodiscard]] std::vector<CChildFrame*> childFrames() const;
    [[nodiscard]] CChildFrame* frameOf(const CMyFormView& view) const;

    /// Gives the toolbar's buttons their states by the enable rules, as the
    /// menus show them (applyCommandState); the program calls it whenever it
    /// goes idle.
    void updateToolbarStates();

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
    /// View > Library: the Library window, made on first use, to the front.
    void showLibrary();
    /// The catalog's file: the profile's setting, or the user's data folder.
    [[nodiscard]] static std::string libraryPath();
    /// At the start, when the user has a catalog: its folders rescanned in the background.
    void rescanLibrary();
    bool buildMenus();
    bool buildStatusBar();
    void updateRecentFiles(QMenu& fileMenu);
    void updateWindowList(QMenu& windowMenu);
    void setMenuState(int menuId);
    void onSubWindowActivated(QMdiSubWindow* window);
    [[nodiscard]] bool isOurs(const QWidget* widget) const;
    [[nodiscard]] CommandRoute route();

    CMDIApp& m_app;
    CommandRouter m_router;
    MenuBuilder m_menuBuilder;
    QMdiArea* m_mdiArea = nullptr;
    ToolbarDock* m_toolbar = nullptr;
    LockPanes* m_lockPanes = nullptr;
    LibraryWindow* m_library = nullptr;
    std::unique_ptr<library::ScanThread> m_libraryScan; ///< made with the catalog's first use
    CascadePlacement m_cascade;
    /// The top-level popups of menus 128 and 129.
    QHash<int, QList<QMenu*>> m_menus;
    /// Per File menu: the "Recent File" placeholder and the entries shown for it.
    QHash<QMenu*, QAction*> m_recentPlaceholders;
    QHash<QMenu*, QList<QAction*>> m_recentEntries;
    QList<QAction*> m_windowListEntries;
    /// The caption the application gave; the window shows no other.
    QString m_caption;
    bool m_wasShown = false;
    int m_menuState = 0;
};

} // namespace quorvex
