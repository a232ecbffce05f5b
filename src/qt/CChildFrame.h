#pragma once

// Qt
#include <QMdiSubWindow>

namespace quorvex {

class CMDIApp;
class CMyFormView;
class FormWidget;

/// The frame of one document window: an MDI child holding the form of one
/// view. Closing it asks the application, which decides whether the window
/// goes (the save question on a document's last window).
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    CChildFrame(CMDIApp& app, CMyFormView& view, QWidget* parent = nullptr);
    ~CChildFrame() override;

    [[nodiscard]] CMyFormView* view() const { return m_view; }
    [[nodiscard]] FormWidget* form() const { return m_form; }

    /// Connects the form to its view once the view is bound and filled.
    void attachView();
    /// The application lets go of the window: the form forwards nothing any
    /// more, and the window closes and is deleted.
    void release();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CMDIApp& m_app;
    CMyFormView* m_view;
    FormWidget* m_form;
    bool m_insideCloseEvent = false;
};

} // namespace quorvex
