#include "CMainFrame.h"

// qt
#include "CChildFrame.h"
#include "FloatingToolbar.h"
#include "FormWidget.h"
#include "KeyboardLocks.h"
#include "ProgramIcon.h"
#include "QtText.h"
#include "ToolbarIcons.h"

// core
#include "core/app/CMDIApp.h"
#include "core/resources/CommandIds.h"
#include "core/app/RecentFileList.h"
#include "core/resources/Resources.h"
#include "core/view/CMyFormView.h"

// Qt
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace quorvex {

namespace {

constexpr int kLockPollMilliseconds = 1000;
constexpr const char* kLockPaneTexts[] = {"CAP", "NUM", "SCRL"};

/// The prompt of a command: its string up to the "\n" before the short name.
QString promptOf(int id)
{
    const std::string_view text = loadString(id);
    return displayText(text.substr(0, text.find('\n')));
}

QString shortNameOf(int id)
{
    const std::string_view text = loadString(id);
    const auto newline = text.find('\n');
    return newline == std::string_view::npos ? QString() : displayText(text.substr(newline + 1));
}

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

/// The table's code of a Qt key other than a letter or digit; 0 for keys the table does not use.
int acceleratorKeyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace:
        return kKeyBackspace;
    case Qt::Key_Insert:
        return kKeyInsert;
    case Qt::Key_Delete:
        return kKeyDelete;
    case Qt::Key_F6:
        return kKeyF6;
    default:
        return 0;
    }
}

/// The control character a press types, for the table's character entries
/// (27 from Ctrl+[, 29 from Ctrl+]); 0 for any other. The Escape key types 27
/// too, and X11 keyboards type control characters for Ctrl and a digit
/// (Ctrl+3 gives 27, Ctrl+5 gives 29); those are not the keys the entries
/// stand for, and Ctrl+3 is Move Down.
int controlCharacterOf(const QKeyEvent& event)
{
    const int key = event.key();
    if (key == Qt::Key_Escape || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return 0;
    const QString text = event.text();
    if (text.size() == 1 && text.at(0).unicode() < 32)
        return text.at(0).unicode();
    // Where the window system gives no text with Ctrl, the key tells it.
    if (event.modifiers() & Qt::ControlModifier) {
        if (key == Qt::Key_BracketLeft)
            return 27;
        if (key == Qt::Key_BracketRight)
            return 29;
    }
    return 0;
}

} // namespace

CMainFrame::CMainFrame(CMDIApp& app, QWidget* parent) : QMainWindow(parent), m_app(app)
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

    m_router.setRouteProvider([this] { return route(); });
    registerCommands();
    // Keys are the accelerator table's wherever they are typed in this window.
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
    // The document windows go with the MDI area after this object's own part
    // has gone: what they signal on the way must not reach it.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        disconnect(dispatcher, nullptr, this, nullptr);
}

bool CMainFrame::LoadFrame()
{
    if (!buildMenus() || !buildToolBar() || !buildStatusBar())
        return false;
    setMenuState(IDR_MAINFRAME);
    // The toolbar's states follow the enable rules whenever the program goes idle.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CMainFrame::updateToolbarStates);
    updateToolbarStates();
    return true;
}

void CMainFrame::registerCommands()
{
    OnCommand(
        ID_VIEW_TOOLBAR,
        [this] {
            // Shown again, the bar comes back where it was: docked or floating.
            QWidget* bar = m_toolbarFloats && m_floatingToolbar ? static_cast<QWidget*>(m_floatingToolbar)
                                                                : static_cast<QWidget*>(m_toolBar);
            bar->setVisible(!isToolbarShown());
        },
        [this](CCmdUI& ui) { ui.SetCheck(isToolbarShown()); });
    OnCommand(
        ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(statusBar()->isHidden()); },
        [this](CCmdUI& ui) { ui.SetCheck(!statusBar()->isHidden()); });

    // The Window commands act on document windows, so they need one.
    const auto needsWindow = [this](CCmdUI& ui) { ui.Enable(!childFrames().empty()); };
    OnCommand(ID_WINDOW_NEW, [this] { m_app.OnWindowNew(); }, needsWindow);
    OnCommand(ID_WINDOW_CASCADE, [this] { m_mdiArea->cascadeSubWindows(); }, needsWindow);
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { tileTopToBottom(); }, needsWindow);
    OnCommand(ID_WINDOW_ARRANGE, [this] { arrangeIcons(); }, needsWindow);
}

// --- building ---

bool CMainFrame::buildMenus()
{
    for (const int id : {IDR_MAINFRAME, IDR_PCGTYPE}) {
        const Menu* menu = findMenu(id);
        if (!menu || menu->items.empty())
            return false;
        for (const MenuItem& popup : menu->items)
            m_menus[id].append(buildPopup(popup, this));
    }
    return true;
}

QMenu* CMainFrame::buildPopup(const MenuItem& popup, QWidget* parent)
{
    auto* menu = new QMenu(displayText(popup.text), parent);
    bool hasRecentFiles = false;
    bool isWindowMenu = false;
    for (const MenuItem& item : popup.items) {
        switch (item.kind) {
        case MenuItem::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Popup:
            menu->addMenu(buildPopup(item, menu));
            break;
        case MenuItem::Command: {
            // The text after "\t" shows right-aligned as the key's name and binds nothing.
            QAction* action = menu->addAction(displayText(item.text));
            action->setData(item.id);
            action->setStatusTip(promptOf(item.id));
            const int id = item.id;
            if (id == ID_FILE_MRU_FILE1) {
                // The placeholder stays greyed; the entries take its place.
                action->setData(0);
                action->setEnabled(false);
                m_recentPlaceholders.insert(menu, action);
                hasRecentFiles = true;
            } else {
                connect(action, &QAction::triggered, this, [this, id] { runCommand(id, CommandSource::Menu); });
            }
            isWindowMenu = isWindowMenu || id == ID_WINDOW_NEW;
            break;
        }
        }
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu, hasRecentFiles, isWindowMenu] {
        if (hasRecentFiles)
            updateRecentFiles(menu);
        if (isWindowMenu)
            updateWindowList(menu);
        applyMenuStates(menu);
    });
    return menu;
}

bool CMainFrame::buildToolBar()
{
    m_toolBar = new QToolBar(tr("Toolbar"), this);
    m_toolBar->setObjectName("toolbar");
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    int buttons = 0;
    for (const int id : toolbarButtons()) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        auto* action = new QAction(toolbarIcon(id), shortNameOf(id), m_toolBar);
        if (action->icon().isNull())
            return false;
        action->setToolTip(shortNameOf(id));
        action->setStatusTip(promptOf(id));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id, CommandSource::Button); });
        m_toolBar->addAction(action);
        m_toolbarActions.insert(id, action);
        ++buttons;
    }
    if (buttons == 0)
        return false;
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    // Qt's own floating toolbar keeps one row and cannot be resized; once the
    // user has dragged the bar off its edge and let go, a window of our own
    // takes its place, which wraps its buttons into rows.
    auto* release = new QTimer(this);
    release->setInterval(50);
    connect(release, &QTimer::timeout, this, [this, release] {
        if (QApplication::mouseButtons() != Qt::NoButton)
            return;
        release->stop();
        if (m_toolBar->isFloating())
            floatToolbar(m_toolBar->mapToGlobal(QPoint(0, 0)));
    });
    connect(m_toolBar, &QToolBar::topLevelChanged, this, [this, release](bool floating) {
        if (floating)
            release->start();
        else
            m_toolbarArea = toolBarArea(m_toolBar);
    });
    return true;
}

bool CMainFrame::isToolbarShown() const
{
    if (m_toolbarFloats)
        return m_floatingToolbar && !m_floatingToolbar->isHidden();
    return m_toolBar && !m_toolBar->isHidden();
}

void CMainFrame::floatToolbar(const QPoint& globalTopLeft)
{
    if (!m_floatingToolbar) {
        m_floatingToolbar = new FloatingToolbar(*m_toolBar, this, [this](const QPoint& point) {
            return dockAreaAt(point);
        });
        connect(m_floatingToolbar, &FloatingToolbar::dockRequested, this,
                [this](std::optional<Qt::ToolBarArea> area) { dockToolbar(area); });
    }
    // The docked bar goes back to its edge, out of sight, for when it docks again.
    addToolBar(m_toolbarArea, m_toolBar);
    m_toolBar->hide();
    m_toolbarFloats = true;
    m_floatingToolbar->move(globalTopLeft);
    m_floatingToolbar->show();
    m_floatingToolbar->fitHeight();
}

void CMainFrame::dockToolbar(std::optional<Qt::ToolBarArea> area)
{
    if (area)
        m_toolbarArea = *area;
    const bool shown = isToolbarShown();
    if (m_floatingToolbar)
        m_floatingToolbar->hide();
    m_toolbarFloats = false;
    addToolBar(m_toolbarArea, m_toolBar);
    m_toolBar->setVisible(shown);
}

std::optional<Qt::ToolBarArea> CMainFrame::dockAreaAt(const QPoint& globalPoint) const
{
    constexpr int reach = 24;
    const QRect inner(m_mdiArea->mapToGlobal(QPoint(0, 0)), m_mdiArea->size());
    if (!inner.adjusted(-reach, -reach, reach, reach).contains(globalPoint))
        return std::nullopt;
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

bool CMainFrame::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    if (!bar)
        return false;
    const QString ready = displayText(loadString(IDS_IDLE_MESSAGE));
    for (const char* text : kLockPaneTexts) {
        auto* pane = new QLabel(QString::fromLatin1(text), bar);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
        pane->hide();
        bar->addPermanentWidget(pane);
        m_lockPanes.push_back(pane);
    }
    // A prompt that goes away gives the idle text back.
    connect(bar, &QStatusBar::messageChanged, this, [bar, ready](const QString& message) {
        if (message.isEmpty())
            bar->showMessage(ready);
    });
    bar->showMessage(ready);

    return true;
}

void CMainFrame::startLockPanes()
{
    m_locks = std::make_unique<KeyboardLocks>();
    if (m_locks->read()) {
        // Lock keys may change while another program has the keyboard.
        m_lockTimer = new QTimer(this);
        connect(m_lockTimer, &QTimer::timeout, this, &CMainFrame::updateLockPanes);
        m_lockTimer->start(kLockPollMilliseconds);
        updateLockPanes();
    }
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
}

KeyPress CMainFrame::keyPressOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    KeyPress press;
    // Meta is not a modifier of the table: nothing with it held is bound.
    if (modifiers & Qt::MetaModifier)
        return press;
    press.ctrl = modifiers & Qt::ControlModifier;
    press.shift = modifiers & Qt::ShiftModifier;
    press.alt = modifiers & Qt::AltModifier;
    const int key = event.key();
    const bool letterOrDigit = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
    // Letters and digits of the table are those of the main keyboard.
    if (letterOrDigit && !(modifiers & Qt::KeypadModifier))
        press.key = key;
    else
        press.key = acceleratorKeyOf(key);
    press.character = controlCharacterOf(event);
    return press;
}

int CMainFrame::acceleratorCommand(const QKeyEvent& event)
{
    return CommandRouter::commandForKey(keyPressOf(event)).value_or(0);
}

bool CMainFrame::isOurs(const QWidget* widget) const
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    const QWidget* top = widget->window();
    return top == this || top == m_toolBar || (m_floatingToolbar && top == m_floatingToolbar);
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
    if (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock || key->key() == Qt::Key_ScrollLock) {
        if (m_lockTimer)
            QTimer::singleShot(0, this, &CMainFrame::updateLockPanes);
        return QMainWindow::eventFilter(watched, event);
    }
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

void CMainFrame::applyMenuStates(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu())
            continue;
        const int id = action->data().toInt();
        if (id == 0)
            continue;
        const CCmdUI state = commandState(id);
        action->setEnabled(state.enabled);
        if (state.checked) {
            action->setCheckable(true);
            action->setChecked(*state.checked);
        }
    }
}

void CMainFrame::updateToolbarStates()
{
    for (auto it = m_toolbarActions.cbegin(); it != m_toolbarActions.cend(); ++it)
        it.value()->setEnabled(commandState(it.key()).enabled);
}

void CMainFrame::updateLockPanes()
{
    const std::optional<LockState> state = m_locks ? m_locks->read() : std::nullopt;
    const bool on[] = {state && state->capsLock, state && state->numLock, state && state->scrollLock};
    for (std::size_t i = 0; i < m_lockPanes.size(); ++i)
        m_lockPanes[i]->setVisible(on[i]);
}

QLabel* CMainFrame::lockPane(int index) const
{
    return index >= 0 && index < static_cast<int>(m_lockPanes.size()) ? m_lockPanes[static_cast<std::size_t>(index)]
                                                                      : nullptr;
}

void CMainFrame::updateRecentFiles(QMenu* fileMenu)
{
    for (QAction* old : m_recentEntries.take(fileMenu)) {
        fileMenu->removeAction(old);
        old->deleteLater();
    }
    QAction* placeholder = m_recentPlaceholders.value(fileMenu);
    if (!placeholder)
        return;
    const auto& paths = m_app.GetRecentFiles().paths();
    placeholder->setVisible(paths.empty());
    QList<QAction*> entries;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const int id = ID_FILE_MRU_FILE1 + static_cast<int>(i);
        auto* action = new QAction(displayText(RecentFileList::menuText(i, paths[i])), fileMenu);
        action->setData(id);
        action->setStatusTip(promptOf(id));
        action->setToolTip(displayText(paths[i]));
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id, CommandSource::Menu); });
        fileMenu->insertAction(placeholder, action);
        entries.append(action);
    }
    m_recentEntries.insert(fileMenu, entries);
}

void CMainFrame::updateWindowList(QMenu* windowMenu)
{
    for (QAction* old : m_windowListEntries) {
        windowMenu->removeAction(old);
        old->deleteLater();
    }
    m_windowListEntries.clear();
    const std::vector<CChildFrame*> frames = childFrames();
    if (frames.empty())
        return;
    m_windowListEntries.append(windowMenu->addSeparator());
    QMdiSubWindow* active = m_mdiArea->currentSubWindow();
    int number = 1;
    for (CChildFrame* frame : frames) {
        // A '&' of a title shows as itself, not as an access letter.
        QString title = frame->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = windowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(title));
        action->setCheckable(true);
        action->setChecked(frame == active);
        QPointer<CChildFrame> target(frame);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target && target->view())
                activateDocumentWindow(*target->view());
        });
        m_windowListEntries.append(action);
    }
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
    // The usual cascade: each new window one caption lower and further right,
    // back to the corner when it would leave the area.
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame) + 2;
    const QSize area = m_mdiArea->viewport()->size();
    int offset = m_cascadeStep * step;
    if (offset > 0 && (offset + frame->width() > area.width() || offset + frame->height() > area.height())) {
        m_cascadeStep = 0;
        offset = 0;
    }
    frame->move(offset, offset);
    ++m_cascadeStep;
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
        m_cascadeStep = 0;
        setMenuState(IDR_MAINFRAME);
    }
}

void CMainFrame::setDocumentWindowCaption(CMyFormView& view, std::string_view caption)
{
    if (CChildFrame* frame = frameOf(view))
        frame->setWindowTitle(displayText(caption));
}

void CMainFrame::setFrameCaption(std::string_view caption)
{
    m_caption = displayText(caption);
    setWindowTitle(m_caption);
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

void CMainFrame::tileTopToBottom()
{
    QList<QMdiSubWindow*> windows;
    int iconRow = 0;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (window->isHidden())
            continue;
        if (window->isMinimized())
            iconRow = std::max(iconRow, window->height());
        else
            windows.append(window);
    }
    if (windows.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect().adjusted(0, 0, 0, -iconRow);
    const int count = static_cast<int>(windows.size());
    const int height = std::max(1, area.height() / count);
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows[i];
        if (window->isMaximized())
            window->showNormal();
        const int top = area.top() + i * height;
        const int bottom = i == count - 1 ? area.bottom() + 1 : top + height;
        window->setGeometry(area.left(), top, area.width(), bottom - top);
    }
}

void CMainFrame::arrangeIcons()
{
    const QRect area = m_mdiArea->viewport()->rect();
    int x = area.left();
    int y = area.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (window->isHidden() || !window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > area.left() && x + size.width() > area.right() + 1) {
            // A full row: the next one goes above it.
            x = area.left();
            y -= rowHeight;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, size.height());
        window->move(x, y - size.height());
        x += size.width();
    }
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
        QTimer::singleShot(0, this, &CMainFrame::startLockPanes);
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
