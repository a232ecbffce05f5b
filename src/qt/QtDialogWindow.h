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
    QtDialogWindow(const DialogTemplate& dialogTemplate, CDialog& dialog, QWidget* parent = nullptr);
    ~QtDialogWindow() override;

    [[nodiscard]] IControl* findControl(int id) override;
    void setCaption(std::string_view caption) override;
    void endModal(int result) override;
    void setWindowSize(Size size) override;
    [[nodiscard]] Size windowSize() const override;

    /// Runs the dialog: OnInitDialog, then the modal loop unless the logic
    /// ended the dialog already; returns the end result.
    int run();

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
};

} // namespace quorvex
