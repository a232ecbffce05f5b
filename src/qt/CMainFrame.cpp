#include "CMainFrame.h"

// qt
#include "CChildFrame.h"
#include "CommandAction.h"
#include "FormWidget.h"
#include "KeyTranslation.h"
#include "LibraryWindow.h"
#include "LockPanes.h"
#include "ProgramIcon.h"
#include "QtText.h"
#include "ToolbarDock.h"

// core
#include "core/app/CMDIApp.h"
#include "core/app/RecentFileList.h"
#include "core/library/Catalog.h"
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "core/view/CMyFormView.h"

// Qt
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QSettings>
#include <QTimer>
#include <QToolBar>

namespace quorvex {

namespace {

/// The local files a drag carries, in its order.
std::vector<std::string> droppedFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                paths.push_back(toUtf8(url.toLocalFile()));
    return paths;
}

/// The popup of a menu bar's popups that holds a command, or null.
QMenu* popupWith(const QList<QMenu*>& popups, int id)
{
    for (QMenu* popup : popups)
        for (const QAction* action : popup->actions())
            if (!action->menu() && action->data().toInt() == id)
                return popup;
    return nullptr;
}

/// The title that shows a caption with the core's modified mark by Qt's
/// convention: the mark becomes the "[*]" placeholder, and modified tells
/// that the window is to be flagged modified, so the window system may show
/// it its own way. A "[*]" of the name itself is doubled, which Qt shows as
/// it is.
QString titleOf(std::string_view caption, bool& modified)
{
    const QString mark = displayText(CMDIApp::kModifiedMark);
    QString title = displayText(caption);
    modified = title.endsWith(mark);
    if (modified)
        title.chop(mark.size());
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    if (modified)
        title += QStringLiteral(" [*]");
    return title;
}

/// The title first: a window flagged modified must hold the placeholder.
void setTitle(QWidget& window, const QString& title, bool modified)
{
    window.setWindowTitle(title);
    window.setWindowModified(modified);
}

} // namespace

CMainFrame::CMainFrame(CMDIApp& app, QWidget* parent)
    : QMainWindow(parent),
      m_app(app),
      m_menuBuilder([this](int id) { return commandState(id); },
                    [this](int id) { runCommand(id, CommandSource::Menu); })
{
    setWindowTitle(displayText(loadString(IDR_MAINFRAME)));
    QIcon icon;
    for (const int size : {16, 32, 48})
        icon.addPixmap(drawProgramIcon(size));
    setWindowIcon(icon);
    resize(760, 540);
    // PCG files dropped anywhere on the window open as Open opens them.
    setAcceptDrops(true);

    m_mdiArea = new QMdiArea(this);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::onSubWindowActivated);
    m_toolbar = new ToolbarDock(*this, *m_mdiArea, [this](int id) { runCommand(id, CommandSource::Button); });

    m_router.setRouteProvider([this] { return route(); });
    registerCommands();
    // Keys are the accelerator table's wherever they are typed in this window.
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame()
{
    // The Library's window before the scan it shows, which ends here.
    delete m_library;
    m_library = nullptr;
    m_libraryScan.reset();
    qApp->removeEventFilter(this);
    // The document windows go with the MDI area after this object's own part
    // has gone: what they signal on the way must not reach it.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        disconnect(dispatcher, nullptr, this, nullptr);
}

bool CMainFrame::LoadFrame()
{
    if (!buildMenus() || !m_toolbar->build() || !buildStatusBar())
        return false;
    setMenuState(IDR_MAINFRAME);
    // The toolbar's states follow the enable rules whenever the program goes idle.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CMainFrame::updateToolbarStates);
    updateToolbarStates();
    // Once the program runs: the Library's folders may have changed since it last ran.
    QTimer::singleShot(0, this, [this] { rescanLibrary(); });
    return true;
}

void CMainFrame::registerCommands()
{
    OnCommand(
        ID_VIEW_TOOLBAR, [this] { m_toolbar->toggle(); }, [this](CCmdUI& ui) { ui.SetCheck(isToolbarShown()); });
    OnCommand(
        ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(statusBar()->isHidden()); },
        [this](CCmdUI& ui) { ui.SetCheck(!statusBar()->isHidden()); });
    OnCommand(ID_VIEW_LIBRARY, [this] { showLibrary(); });

    const auto windowRule = [this](CCmdUI& ui) { m_app.OnUpdateWindowCommand(ui); };
    OnCommand(ID_WINDOW_NEW, [this] { m_app.OnWindowNew(); }, windowRule);
    OnCommand(ID_WINDOW_CASCADE, [this] { m_mdiArea->cascadeSubWindows(); }, windowRule);
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { tileTopToBottom(*m_mdiArea); }, windowRule);
    OnCommand(ID_WINDOW_ARRANGE, [this] { arrangeIcons(*m_mdiArea); }, windowRule);
}

std::string CMainFrame::libraryPath()
{
    // The profile may name another catalog; the user's data folder keeps it otherwise.
    const QString configured = QSettings().value("Library/Database").toString();
    return configured.isEmpty() ? library::defaultCatalogPath() : toUtf8(configured);
}

void CMainFrame::rescanLibrary()
{
    const std::string path = libraryPath();
    // A user who never opened the Library has no catalog, and gets none.
    if (m_libraryScan || !QFileInfo::exists(fromUtf8(path)))
        return;
    m_libraryScan = std::make_unique<library::ScanThread>(path);
    m_libraryScan->start();
}

void CMainFrame::showLibrary()
{
    if (!m_library) {
        const std::string path = libraryPath();
        if (!m_libraryScan)
            m_libraryScan = std::make_unique<library::ScanThread>(path);
        try {
            m_library = new LibraryWindow(m_app, path, *m_libraryScan, this);
        } catch (const library::SqliteError& e) {
            QMessageBox::critical(this, windowTitle(),
                                  tr("The library %1 cannot be opened: %2").arg(fromUtf8(path), fromUtf8(e.what())));
            return;
        }
    }
    m_library->show();
    m_library->raise();
    m_library->activateWindow();
}

// --- building ---

bool CMainFrame::buildMenus()
{
    for (const int id : {IDR_MAINFRAME, IDR_PCGTYPE}) {
        const Menu* menu = findMenu(id);
        if (!menu || menu->items.empty())
            return false;
        QList<QMenu*>& popups = m_menus[id];
        for (const MenuItem& popup : menu->items)
            popups.append(m_menuBuilder.buildPopup(popup, this));
        // The File menu lists the recent files in place of its placeholder,
        // the Window menu the document windows below its commands.
        if (QMenu* file = popupWith(popups, ID_FILE_MRU_FILE1)) {
            for (QAction* action : file->actions())
                if (action->data().toInt() == ID_FILE_MRU_FILE1)
                    m_recentPlaceholders.insert(file, action);
            connect(file, &QMenu::aboutToShow, this, [this, file] { updateRecentFiles(*file); });
        }
        if (QMenu* window = popupWith(popups, ID_WINDOW_NEW))
            connect(window, &QMenu::aboutToShow, this, [this, window] { updateWindowList(*window); });
    }
    return true;
}

bool CMainFrame::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    if (!bar)
        return false;
    const QString ready = displayText(loadString(IDS_IDLE_MESSAGE));
    m_lockPanes = new LockPanes(*bar);
    // A prompt that goes away gives the idle text back.
    connect(bar, &QStatusBar::messageChanged, this, [bar, ready](const QString& message) {
        if (message.isEmpty())
            bar->showMessage(ready);
    });
    bar->showMessage(ready);
    return true;
}

// --- the command route ---

CommandRoute CMainFrame::route()
{
    // View, document, child frame (no handlers of its own), application, main frame.
    CommandRoute route;
    if (CMyFormView* view = m_app.GetActiveView()) {
        route.view = view;
        route.document = &m_app.GetDocumentTarget();
    }
    route.application = &m_app;
    route.mainFrame = this;
    return route;
}

CCmdUI CMainFrame::commandState(int id)
{
    return m_router.query(id);
}

void CMainFrame::runCommand(int id, CommandSource source)
{
    m_router.execute(id, source);
    // The captions show at once whether the command left unsaved changes.
    m_app.OnIdle();
}

bool CMainFrame::isOurs(const QWidget* widget) const
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    const QWidget* top = widget->window();
    return top == this || m_toolbar->holds(top);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    m_lockPanes->keyPressed(key->key());
    if (type == QEvent::KeyRelease || !isOurs(widget))
        return QMainWindow::eventFilter(watched, event);
    const int id = acceleratorCommand(*key);
    if (id == 0)
        return QMainWindow::eventFilter(watched, event);
    if (type == QEvent::ShortcutOverride) {
        // Claim the key, so no widget shortcut takes it before the press arrives.
        event->accept();
        return true;
    }
    runCommand(id, CommandSource::Key);
    return true;
}

// --- menus, toolbar, status bar ---

void CMainFrame::updateToolbarStates()
{
    m_app.OnIdle();
    const QHash<int, QAction*>& actions = m_toolbar->actions();
    for (auto it = actions.cbegin(); it != actions.cend(); ++it)
        applyCommandState(*it.value(), commandState(it.key()), CommandActionKind::Button);
}

QToolBar* CMainFrame::toolBar() const
{
    return m_toolbar->toolBar();
}

QAction* CMainFrame::toolbarAction(int id) const
{
    return m_toolbar->action(id);
}

bool CMainFrame::isToolbarShown() const
{
    return m_toolbar->isShown();
}

QLabel* CMainFrame::lockPane(int index) const
{
    return m_lockPanes->pane(index);
}

void CMainFrame::updateRecentFiles(QMenu& fileMenu)
{
    QAction* placeholder = m_recentPlaceholders.value(&fileMenu);
    if (!placeholder)
        return;
    const auto& paths = m_app.GetRecentFiles().paths();
    std::vector<MenuBuilder::Entry> entries;
    for (std::size_t i = 0; i < paths.size(); ++i)
        entries.push_back({displayText(RecentFileList::menuText(i, paths[i])), ID_FILE_MRU_FILE1 + static_cast<int>(i),
                           displayText(paths[i]), std::nullopt, {}});
    // The placeholder shows, greyed, only while there is nothing to list.
    placeholder->setVisible(paths.empty());
    m_menuBuilder.replaceEntries(fileMenu, placeholder, m_recentEntries[&fileMenu], entries);
}

void CMainFrame::updateWindowList(QMenu& windowMenu)
{
    std::vector<CMyFormView*> order;
    for (CChildFrame* frame : childFrames())
        order.push_back(frame->view());
    std::vector<MenuBuilder::Entry> entries;
    for (const WindowListEntry& window : m_app.GetWindowList(order)) {
        CMyFormView* view = window.view;
        entries.push_back({displayText(window.text), 0, QString(), window.active, [this, view] {
                               // The window may have gone while the menu was open.
                               if (frameOf(*view))
                                   activateDocumentWindow(*view);
                           }});
    }
    m_menuBuilder.replaceEntries(windowMenu, nullptr, m_windowListEntries, entries);
    // A separator above the list, which goes and comes with it.
    if (!m_windowListEntries.isEmpty())
        m_windowListEntries.prepend(windowMenu.insertSeparator(m_windowListEntries.front()));
}

void CMainFrame::setMenuState(int menuId)
{
    if (menuId == m_menuState)
        return;
    m_menuState = menuId;
    menuBar()->clear();
    for (QMenu* menu : m_menus.value(menuId))
        menuBar()->addMenu(menu);
}

// --- document windows ---

std::vector<CChildFrame*> CMainFrame::childFrames() const
{
    // Windows let go of by the application wait for deletion without a view.
    std::vector<CChildFrame*> frames;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(window); frame && frame->view())
            frames.push_back(frame);
    return frames;
}

CChildFrame* CMainFrame::frameOf(const CMyFormView& view) const
{
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(window); frame && frame->view() == &view)
            return frame;
    return nullptr;
}

IViewWindow* CMainFrame::createDocumentWindow(CMyFormView& view)
{
    auto* frame = new CChildFrame(m_app, view);
    m_mdiArea->addSubWindow(frame);
    m_cascade.place(*m_mdiArea, *frame);
    setMenuState(IDR_PCGTYPE);
    return frame->form();
}

void CMainFrame::activateDocumentWindow(CMyFormView& view)
{
    CChildFrame* frame = frameOf(view);
    if (!frame)
        return;
    frame->attachView();
    if (frame->isHidden())
        frame->show();
    // A window brought forward, by Open of its file for one, comes out of its icon.
    if (frame->isMinimized())
        frame->showNormal();
    m_mdiArea->setActiveSubWindow(frame);
}

void CMainFrame::destroyDocumentWindow(CMyFormView& view)
{
    CChildFrame* frame = frameOf(view);
    if (!frame)
        return;
    frame->release();
    if (childFrames().empty()) {
        m_cascade.restart();
        setMenuState(IDR_MAINFRAME);
    }
}

void CMainFrame::setDocumentWindowCaption(CMyFormView& view, std::string_view caption)
{
    bool modified = false;
    const QString title = titleOf(caption, modified);
    if (CChildFrame* frame = frameOf(view))
        setTitle(*frame, title, modified);
}

void CMainFrame::setFrameCaption(std::string_view caption)
{
    bool modified = false;
    m_caption = titleOf(caption, modified);
    setTitle(*this, m_caption, modified);
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // A maximised document window appends its title to the caption, and puts
    // back an old one when it is restored: the application's caption stays.
    if (event->type() == QEvent::WindowTitleChange && !m_caption.isNull() && windowTitle() != m_caption)
        setWindowTitle(m_caption);
}

void CMainFrame::closeMainWindow()
{
    close();
}

void CMainFrame::onSubWindowActivated(QMdiSubWindow* window)
{
    if (auto* frame = qobject_cast<CChildFrame*>(window); frame && frame->view()) {
        m_app.OnActivateView(frame->view());
        return;
    }
    // Null also comes when the main window loses the focus; the active
    // document stays until the last window has gone.
    if (childFrames().empty())
        m_app.OnActivateView(nullptr);
}

WindowPlacement CMainFrame::placement() const
{
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    return WindowPlacement{Rect{normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1}, isMaximized()};
}

void CMainFrame::setPlacement(const WindowPlacement& placement)
{
    const Rect& r = placement.normal;
    setGeometry(r.left, r.top, r.width(), r.height());
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The keyboard's lock state is asked once the window is up: the window
    // system's library and its answers need not hold up the first sight.
    if (!m_wasShown)
        QTimer::singleShot(0, m_lockPanes, &LockPanes::start);
    m_wasShown = true;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    std::vector<std::string> paths = droppedFiles(event->mimeData());
    if (paths.empty())
        return;
    event->acceptProposedAction();
    // The files open after the drop has ended, so that the program they came
    // from is not kept waiting while a failure is reported.
    QTimer::singleShot(0, this, [this, paths = std::move(paths)] { m_app.OnDropFiles(paths); });
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_app.CloseAllForExit())
        event->accept();
    else
        event->ignore();
}

} // namespace quorvex
