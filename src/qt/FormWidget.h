#pragma once

// core
#include "core/ui/UiPort.h"

// Qt
#include <QWidget>

// std
#include <memory>

class QListWidget;

namespace quorvex {

class CMyFormView;
class FormDragDrop;
class QtControlSet;

/// The library form (template 101) as a widget: the bank selector, the item
/// list and the status line, built from the template. It draws and forwards
/// events to its CMyFormView; it decides nothing itself.
///
/// Wiring, in this order: make the form, then the view; view.Create(form);
/// form.setView(&view); view.OnInitialUpdate(). Before the view is destroyed,
/// call setView(nullptr) (or destroy the form first and the view right after,
/// without touching its controls in between).
class FormWidget : public QWidget, public IViewWindow {
    Q_OBJECT

public:
    explicit FormWidget(QWidget* parent = nullptr);
    ~FormWidget() override;

    /// The view that receives the form's events; null detaches it. A view
    /// lays out the form at once (OnSize).
    void setView(CMyFormView* view);
    [[nodiscard]] CMyFormView* view() const { return m_view; }

    [[nodiscard]] IControl* findControl(int id) override;
    /// The widget's own rectangle, origin at 0, 0.
    [[nodiscard]] Rect clientRect() const override;

    /// The template's size in pixels.
    [[nodiscard]] QSize sizeHint() const override;

    /// The widget behind the item list (for tests and focus handling).
    [[nodiscard]] QListWidget* itemListWidget() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onControlEvent(int id, ControlEvent event);
    void fitBankSelector();

    std::unique_ptr<QtControlSet> m_controls;
    std::unique_ptr<FormDragDrop> m_dragDrop; ///< the item list's drags and drops
    CMyFormView* m_view = nullptr;
    QSize m_templateSize;
    int m_selectorWidth = 0; ///< the bank selector's width by the template
};

} // namespace quorvex
