#include "ApplicationShell.h"

// qt
#include "CMainFrame.h"

// Qt
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>

namespace quorvex {

ApplicationShell::ApplicationShell() = default;

ApplicationShell::~ApplicationShell()
{
    // The windows go before the application that owns their views, and the
    // application stops talking to them first.
    m_app.SetMainWindow(nullptr);
    m_frame.reset();
}

bool ApplicationShell::start(const std::vector<std::string>& arguments)
{
    m_app.LoadStdProfileSettings();
    // The one document template is the application's own (CMDIApp).
    m_frame = std::make_unique<CMainFrame>(m_app);
    if (!m_frame->LoadFrame()) {
        m_frame.reset();
        return false;
    }
    m_port.setMainWindow(m_frame.get());
    CMainFrame* frame = m_frame.get();
    m_port.setCommandStateProvider([frame](int id) { return frame->commandState(id); });
    m_port.setCommandSink([frame](int id) { frame->runCommand(id, CommandSource::Menu); });
    m_app.SetMainWindow(frame);
    // The desktop session ending asks about modified documents and closes
    // them as Exit does, so the quit that follows asks nothing twice; a
    // Cancel keeps the session and every document.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, frame, [this](QSessionManager& manager) {
        if (manager.allowsInteraction()) {
            const bool mayEnd = m_app.CloseAllForExit();
            manager.release();
            if (!mayEnd)
                manager.cancel();
        }
    });
    return m_app.ProcessShellCommand(arguments);
}

void ApplicationShell::receiveOtherStart(std::vector<std::string> paths)
{
    m_otherStarts.push_back(std::move(paths));
    if (m_running)
        openOtherStarts();
}

bool ApplicationShell::openOtherStarts()
{
    if (!m_frame || m_openingOtherStarts || m_otherStarts.empty())
        return false;
    // A modal window is the user's to answer first; the files wait for it.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        QTimer::singleShot(100, m_frame.get(), [this] { openOtherStarts(); });
        return false;
    }
    m_openingOtherStarts = true;
    const std::size_t before = m_app.GetDocuments().size();
    // Files may arrive while a failure is reported: they are opened in turn.
    while (!m_otherStarts.empty()) {
        std::vector<std::string> paths = std::move(m_otherStarts.front());
        m_otherStarts.erase(m_otherStarts.begin());
        m_app.OnOtherStart(paths);
    }
    m_openingOtherStarts = false;
    m_running = true;
    bringForward();
    return m_app.GetDocuments().size() > before;
}

void ApplicationShell::bringForward()
{
    if (!m_frame || !m_frame->isVisible())
        return;
    if (m_frame->isMinimized())
        m_frame->setWindowState(m_frame->windowState() & ~Qt::WindowMinimized);
    m_frame->raise();
    m_frame->activateWindow();
    // Where the window system keeps the focus with the program in use, the
    // taskbar at least shows that the window wants attention.
    QApplication::alert(m_frame.get());
}

void ApplicationShell::show()
{
    if (!m_frame)
        return;
    // The screens' areas free for windows, the primary screen first.
    std::vector<Rect> screens;
    QList<QScreen*> all = QGuiApplication::screens();
    all.removeOne(QGuiApplication::primaryScreen());
    all.prepend(QGuiApplication::primaryScreen());
    for (const QScreen* screen : all)
        if (screen) {
            const QRect area = screen->availableGeometry();
            screens.push_back(Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
        }
    const std::optional<WindowPlacement> placement = m_app.GetMainWindowPlacement(screens);
    if (placement)
        m_frame->setPlacement(*placement);
    if (placement && placement->maximized)
        m_frame->showMaximized();
    else
        m_frame->show();
    m_running = true;
    if (!m_otherStarts.empty())
        QTimer::singleShot(0, m_frame.get(), [this] { openOtherStarts(); });
}

void ApplicationShell::end()
{
    if (m_frame && m_frame->wasShown())
        m_app.SetMainWindowPlacement(m_frame->placement());
    m_app.ExitInstance();
}

} // namespace quorvex
