#include "CChildFrame.h"

// qt
#include "FormWidget.h"
#include "ToolbarIcons.h"

// core
#include "core/app/CMDIApp.h"

// Qt
#include <QCloseEvent>
#include <QGuiApplication>
#include <QResizeEvent>

namespace quorvex {

CChildFrame::CChildFrame(CMDIApp& app, CMyFormView& view, QWidget* parent)
    : QMdiSubWindow(parent), m_app(app), m_view(&view), m_form(new FormWidget)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(m_form);
    setWindowIcon(documentIcon());
    // The size last given to a document window (218 x 260 at first).
    const WindowSize size = app.GetDocumentWindowSize();
    resize(size.width, size.height);
}

CChildFrame::~CChildFrame()
{
    // Deleted with the main window while the application still holds the
    // view: the form must not reach it from its destructor.
    if (m_form)
        m_form->setView(nullptr);
}

void CChildFrame::attachView()
{
    if (m_view && m_form->view() != m_view)
        m_form->setView(m_view);
}

void CChildFrame::release()
{
    m_form->setView(nullptr);
    m_view = nullptr;
    // Inside closeEvent the close is already under way; accepting it is enough.
    if (!m_insideCloseEvent)
        close();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (!m_view) {
        event->accept();
        return;
    }
    m_insideCloseEvent = true;
    const bool closed = m_app.CloseView(*m_view);
    m_insideCloseEvent = false;
    if (closed)
        event->accept();
    else
        event->ignore();
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    // The user drags a frame's edge with a button held; Tile, a maximised or
    // minimised window and the window's own start give no size to keep.
    if (isVisible() && !isMaximized() && !isMinimized() && QGuiApplication::mouseButtons() != Qt::NoButton)
        m_app.SetDocumentWindowSize(WindowSize{width(), height()});
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event)
{
    // While maximised, Qt's MDI window decorates the main window's caption
    // with its own title again each time the caption changes; the caption is
    // the application's ("Quorvex - " and the document's title) and stays so.
    if (event->type() == QEvent::WindowTitleChange && watched == window() && watched != this)
        return false;
    return QMdiSubWindow::eventFilter(watched, event);
}

} // namespace quorvex
