/*
 * Builds a Qt dialog from a template and relays its control events to a CDialog, which holds the
 * logic. Clicks, Enter, Escape and the close button all go through dispatchControlEvent; none of
 * them closes the window by itself, endModal does. The window attaches itself to the dialog before
 * OnInitDialog runs, and m_ended cuts off the relay once the logic has finished.
 */
#include "QtDialogWindow.h"

// core
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "core/ui/CDialog.h"

// Qt
#include "DialogBuilder.h"

#include <QResizeEvent>
#include <QVariant>

// std
#include <algorithm>
#include "QtControls.h"
#include "QtText.h"

namespace quorvex {

QtDialogWindow::QtDialogWindow(const DialogTemplate& dialogTemplate, CDialog& dialog, QWidget* parent, Kind kind)
    : QDialog(parent), m_dialog(dialog), m_kind(kind)
{
    setWindowTitle(displayText(dialogTemplate.caption));
    setModal(kind == Modal);
    m_controls = buildControls(*this, dialogTemplate, [this](int id, ControlEvent event) {
        if (!m_ended)
            m_dialog.dispatchControlEvent(id, event);
    });
    m_templateSize = dialogSize(dialogTemplate);
    // One child with a resize style, at any depth, makes the whole dialog resizable.
    for (const QWidget* child : findChildren<QWidget*>())
        m_resizable = m_resizable || child->property(kResizeStyleProperty).isValid();
    if (m_resizable) {
        setMinimumSize(m_templateSize);
        resize(m_templateSize);
        setSizeGripEnabled(true);
    } else {
        setFixedSize(m_templateSize);
    }
}

void QtDialogWindow::setWindowSize(Size size)
{
    if (m_resizable)
        resize(QSize(size.width, size.height).expandedTo(m_templateSize));
}

Size QtDialogWindow::windowSize() const
{
    return m_resizable ? Size{width(), height()} : Size{};
}

void QtDialogWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!m_resizable)
        return;
    // Growth is measured from the template, not from the previous size, so repeated resizing
    // cannot make the children drift.
    const int dx = std::max(0, width() - m_templateSize.width());
    const int dy = std::max(0, height() - m_templateSize.height());
    for (QWidget* child : findChildren<QWidget*>()) {
        const QVariant style = child->property(kResizeStyleProperty);
        if (!style.isValid())
            continue;
        const uint flags = style.toUInt();
        // With a template 300 wide and a window of 340, dx is 40: a child at x 200, 80 wide, moves
        // to 240 with kFollowRight, or stays and becomes 120 wide with kGrowWidth.
        QRect rect = child->property(kTemplateGeometryProperty).toRect();
        rect.translate((flags & kFollowRight) ? dx : 0, (flags & kFollowBottom) ? dy : 0);
        rect.setWidth(rect.width() + ((flags & kGrowWidth) ? dx : 0));
        rect.setHeight(rect.height() + ((flags & kGrowHeight) ? dy : 0));
        child->setGeometry(rect);
    }
}

QtDialogWindow::~QtDialogWindow()
{
    // A modeless window that goes with its parent before its dialog ended.
    if (m_kind == Modeless && !m_ended)
        m_dialog.attach(nullptr);
}

IControl* QtDialogWindow::findControl(int id)
{
    return m_controls->findControl(id);
}

void QtDialogWindow::setCaption(std::string_view caption)
{
    setWindowTitle(displayText(caption));
}

void QtDialogWindow::endModal(int result)
{
    if (m_ended)
        return;
    // Set before done(), so that events raised while the window hides no longer reach the logic.
    // The first result stands.
    m_ended = true;
    m_result = result;
    done(result);
    if (m_kind == Modeless) {
        m_dialog.attach(nullptr);
        // Deferred, because the call may come from a handler of this window's own widgets.
        deleteLater();
    }
}

void QtDialogWindow::showModeless(QtDialogWindow* window)
{
    window->m_dialog.attach(window);
    window->m_dialog.OnInitDialog();
    if (window->m_ended)
        return;
    // The window comes up beside the document windows and leaves the focus
    // where it was, so the keys go on moving through the list it follows.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->QDialog::show();
}

int QtDialogWindow::run()
{
    m_dialog.attach(this);
    struct Detach {
        CDialog& dialog;
        ~Detach() { dialog.attach(nullptr); }
    } detach{m_dialog};

    if (m_dialog.OnInitDialog())
        focusFirstControl();
    // After an end during OnInitDialog, exec() would show the window again with nothing able to
    // close it, since endModal then returns at once.
    if (!m_ended)
        exec();
    return m_result;
}

void QtDialogWindow::accept()
{
    // Enter without a default button: the logic's OK decides.
    if (!m_ended)
        m_dialog.dispatchControlEvent(IDOK, ControlEvent::Clicked);
}

void QtDialogWindow::reject()
{
    if (!m_ended)
        m_dialog.dispatchControlEvent(IDCANCEL, ControlEvent::Clicked);
}

void QtDialogWindow::focusFirstControl()
{
    // The first control in tab order that takes the focus with the Tab key.
    for (QWidget* widget = nextInFocusChain(); widget && widget != this; widget = widget->nextInFocusChain()) {
        if (!isAncestorOf(widget))
            continue;
        // Tests isHidden, not isVisible: run() calls this before the window is shown, when no
        // child counts as visible yet.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->isHidden()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace quorvex
