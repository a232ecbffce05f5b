#include "QtDialogWindow.h"

// core
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "core/ui/CDialog.h"

// Qt
#include "DialogBuilder.h"
#include "QtControls.h"
#include "QtText.h"

namespace quorvex {

QtDialogWindow::QtDialogWindow(const DialogTemplate& dialogTemplate, CDialog& dialog, QWidget* parent)
    : QDialog(parent), m_dialog(dialog)
{
    setWindowTitle(displayText(dialogTemplate.caption));
    setModal(true);
    m_controls = buildControls(*this, dialogTemplate, [this](int id, ControlEvent event) {
        if (!m_ended)
            m_dialog.dispatchControlEvent(id, event);
    });
    setFixedSize(dialogSize(dialogTemplate));
}

QtDialogWindow::~QtDialogWindow() = default;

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
    m_ended = true;
    m_result = result;
    done(result);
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
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->isHidden()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace quorvex
