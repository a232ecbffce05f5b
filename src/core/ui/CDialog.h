#pragma once

// core
#include "UiPort.h"

namespace quorvex {

/// The logic of a modal dialog. A subclass gives the template number, reaches
/// its controls by id through window(), and overrides the handlers it needs;
/// the platform builds the controls from the template and forwards events.
class CDialog {
public:
    CDialog(int templateId, UiPort& ui) : m_templateId(templateId), m_ui(ui) {}
    virtual ~CDialog() = default;

    /// Runs the dialog modally through the port; returns IDOK or IDCANCEL (or the EndDialog result).
    int DoModal() { return m_ui.runModal(*this); }

    [[nodiscard]] int templateId() const { return m_templateId; }
    /// Whether a window shows the dialog now.
    [[nodiscard]] bool isShown() const { return m_window != nullptr; }
    [[nodiscard]] UiPort& ui() { return m_ui; }

    // --- called by the platform ---

    /// The window exists and holds the template's controls; null when it closes.
    void attach(IDialogWindow* window) { m_window = window; }
    /// Exchange towards the controls, then true (the platform sets the focus).
    virtual bool OnInitDialog()
    {
        UpdateData(false);
        return true;
    }
    /// A control reports an event. OK (1) and Cancel (2) clicks go to OnOK and
    /// OnCancel; everything else to OnControlEvent.
    void dispatchControlEvent(int id, ControlEvent event)
    {
        if (event == ControlEvent::Clicked && id == 1)
            OnOK();
        else if (event == ControlEvent::Clicked && id == 2)
            OnCancel();
        else
            OnControlEvent(id, event);
    }

protected:
    /// The standard OK: exchange from the controls, then end with IDOK.
    virtual void OnOK()
    {
        if (UpdateData(true))
            EndDialog(1);
    }
    virtual void OnCancel() { EndDialog(2); }
    virtual void OnControlEvent(int /*id*/, ControlEvent /*event*/) {}
    /// Moves member values to the controls (saveAndValidate false) or back; false stops an OK.
    virtual bool DoDataExchange(bool /*saveAndValidate*/) { return true; }

    bool UpdateData(bool saveAndValidate = true) { return DoDataExchange(saveAndValidate); }
    void EndDialog(int result)
    {
        if (m_window)
            m_window->endModal(result);
    }
    [[nodiscard]] IDialogWindow& window() { return *m_window; }

    template <class T>
    [[nodiscard]] T& control(int id)
    {
        return *m_window->control<T>(id);
    }

private:
    int m_templateId;
    UiPort& m_ui;
    IDialogWindow* m_window = nullptr;
};

} // namespace quorvex
