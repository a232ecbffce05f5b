#pragma once

// core
#include "core/ui/UiPort.h"

// Qt
#include <QDialog>

// std
#include <memory>

namespace quorvex {

struct DialogTemplate;
class QtControlSet;

/// The window of a modal dialog built from its template. Button clicks and
/// the user's list and drop-down changes go to the CDialog; so do Escape and
/// the close button, as a click on Cancel (2). The dialog ends only when its
/// logic ends it.
class QtDialogWindow : public QDialog, public IDialogWindow {
    Q_OBJECT

public:
    enum Kind { Modal, Modeless };
    QtDialogWindow(const DialogTemplate& dialogTemplate, CDialog& dialog, QWidget* parent = nullptr,
                   Kind kind = Modal);
    ~QtDialogWindow() override;

    [[nodiscard]] IControl* findControl(int id) override;
    void setCaption(std::string_view caption) override;
    void endModal(int result) override;
    void setWindowSize(Size size) override;
    [[nodiscard]] Size windowSize() const override;

    /// Runs the dialog: OnInitDialog, then the modal loop unless the logic
    /// ended the dialog already; returns the end result.
    int run();
    /// Shows a modeless window (one made with `new`): OnInitDialog, then the
    /// window beside the others, the focus left where it was. When the logic ends the dialog the window
    /// lets go of it, hides and deletes itself; one deleted first (with its
    /// parent) lets go of it too.
    static void showModeless(QtDialogWindow* window);

    [[nodiscard]] QtControlSet& controls() { return *m_controls; }

public slots:
    void accept() override;
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void focusFirstControl();

    CDialog& m_dialog;
    std::unique_ptr<QtControlSet> m_controls;
    bool m_ended = false;
    int m_result = 0;
    /// The template's size; a resizable dialog grows from it.
    QSize m_templateSize;
    bool m_resizable = false;
    Kind m_kind = Modal;
};

} // namespace quorvex
