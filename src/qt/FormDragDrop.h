#pragma once

// Qt
#include "QtControls.h"

#include <QPointer>

namespace quorvex {

class FormWidget;

/// Drags and drops of the form's item list: it offers the selected items
/// as the drag data of kItemsMimeType (core's CarriedItems) and hands a
/// drop to the view's core (previewDrop while dragging, dropItems on the
/// drop). A drop onto the list it came from moves the items; onto another
/// list it copies them over, with what they play when Ctrl is held.
class FormDragDrop : public ListDragDrop {
public:
    /// Serves the form's list (the form owns both).
    FormDragDrop(FormWidget& form, QtListWidget& list);
    ~FormDragDrop() override;

    [[nodiscard]] QMimeData* dragData() override;
    bool dragAt(const QMimeData& data, QPoint pos, Qt::KeyboardModifiers modifiers, DropMarks& marks) override;
    void dragLeft() override;
    bool drop(const QMimeData& data, QPoint pos, Qt::KeyboardModifiers modifiers) override;

    /// The drag data format that names the list a drag started from.
    static constexpr const char* kSourceFormat = "application/x-quorvex-items-source";

private:
    /// Whether data was dragged from this very list.
    [[nodiscard]] bool fromHere(const QMimeData& data) const;
    /// The gap above the entry at pos (the count below the last), for a move.
    [[nodiscard]] int gapAt(QPoint pos) const;
    void say(const std::string& text);

    FormWidget& m_form;
    QPointer<QtListWidget> m_list;
    QByteArray m_token; ///< what this list's drags carry in kSourceFormat
    std::string m_said; ///< the last word in the status bar during this drag
};

} // namespace quorvex
