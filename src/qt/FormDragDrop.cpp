/*
 * Turns the item list's selection into the bytes of a drag and decodes such bytes when a drag
 * hovers over or lands on the list. Each drag also bears the token of the list it began in, which
 * decides between moving and copying. While hovering, dragAt asks previewDrop for the verdict and
 * turns it into marks and a status bar line. drop asks once more and leaves the change itself to
 * dropItems, run later from the event loop.
 */
#include "FormDragDrop.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/placing/PlacingCommands.h"
#include "core/ui/UiPort.h"
#include "core/view/CMyFormView.h"

// Qt
#include "FormWidget.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QTimer>

// std
#include <cstdio>
#include <optional>

namespace quorvex {

namespace {

QString itemsFormat()
{
    return QString::fromUtf8(kItemsMimeType.data(), static_cast<qsizetype>(kItemsMimeType.size()));
}

std::optional<CarriedItems> itemsOf(const QMimeData& data)
{
    const QByteArray bytes = data.data(itemsFormat());
    return decodeCarriedItems(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
}

// Ctrl counts only for a drag from another list; within the same list the result is Move with or
// without it.
DropAction actionFor(bool fromHere, Qt::KeyboardModifiers modifiers)
{
    if (fromHere)
        return DropAction::Move;
    return modifiers.testFlag(Qt::ControlModifier) ? DropAction::CopyWithPrograms : DropAction::Copy;
}

} // namespace

FormDragDrop::FormDragDrop(FormWidget& form, QtListWidget& list) : m_form(form), m_list(&list)
{
    // Unique among the lists of every running copy of the program.
    m_token = QByteArray::number(QCoreApplication::applicationPid()) + ':'
        + QByteArray::number(reinterpret_cast<quintptr>(this));
    list.setDragDrop(this);
}

FormDragDrop::~FormDragDrop()
{
    if (m_list)
        m_list->setDragDrop(nullptr);
}

QMimeData* FormDragDrop::dragData()
{
    CMyFormView* view = m_form.view();
    if (!view || !view->itemList())
        return nullptr;
    const std::vector<int> selected = view->itemList()->selectedPositions(view->itemList()->count());
    if (selected.empty())
        return nullptr;
    const std::vector<std::uint8_t> bytes
        = encodeCarriedItems(carryItems(*view->GetDocument(), view->currentBank(), selected));
    auto* data = new QMimeData;
    data->setData(itemsFormat(), QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    data->setData(QString::fromLatin1(kSourceFormat), m_token);
    return data;
}

bool FormDragDrop::fromHere(const QMimeData& data) const
{
    return data.data(QString::fromLatin1(kSourceFormat)) == m_token;
}

int FormDragDrop::gapAt(QPoint pos) const
{
    const QModelIndex index = m_list->indexAt(pos);
    if (!index.isValid())
        return m_list->count();
    const QRect rect = m_list->visualRect(index);
    // The middle line belongs to the lower half: for row 2 with its top at 40 and a height of 20
    // the centre is 49, so y 45 gives gap 2 and y 49 gives gap 3.
    return pos.y() < rect.center().y() ? index.row() : index.row() + 1;
}

void FormDragDrop::say(const std::string& text)
{
    // Mouse moves repeat the same text many times, so only a change is shown. While m_said is
    // empty, say({}) does nothing and leaves the status bar to others.
    if (text == m_said || !m_form.view())
        return;
    m_said = text;
    m_form.view()->ui().showStatus(text);
}

bool FormDragDrop::dragAt(const QMimeData& data, QPoint pos, Qt::KeyboardModifiers modifiers, DropMarks& marks)
{
    CMyFormView* view = m_form.view();
    const std::optional<CarriedItems> items = itemsOf(data);
    if (!view || !m_list || !items)
        return false;
    const DropAction action = actionFor(fromHere(data), modifiers);
    // A move needs a gap, a copy an entry: below the last entry gapAt gives the count, while
    // indexAt(pos).row() gives -1.
    const int row = action == DropAction::Move ? gapAt(pos) : m_list->indexAt(pos).row();
    const DropPreview preview
        = previewDrop(*view, items->bank, static_cast<int>(items->records.size()), row, action);
    if (!preview.accepted) {
        say(preview.refusal);
        return false;
    }
    if (action == DropAction::Move) {
        marks.gap = row;
        say({});
        return true;
    }
    marks.first = preview.first;
    marks.count = preview.count;
    if (preview.leftOut > 0) {
        char text[160];
        std::snprintf(text, sizeof text, "Only %d of the %d items fit before the end of %s", preview.count,
                      static_cast<int>(items->records.size()), view->bankLabel().c_str());
        say(text);
    } else {
        say({});
    }
    return true;
}

void FormDragDrop::dragLeft()
{
    say({});
    // Without a view say returns early and keeps m_said, so it is emptied here for the next drag.
    m_said.clear();
}

bool FormDragDrop::drop(const QMimeData& data, QPoint pos, Qt::KeyboardModifiers modifiers)
{
    CMyFormView* view = m_form.view();
    std::optional<CarriedItems> items = itemsOf(data);
    m_said.clear();
    if (!view || !m_list || !items)
        return false;
    const DropAction action = actionFor(fromHere(data), modifiers);
    const int row = action == DropAction::Move ? gapAt(pos) : m_list->indexAt(pos).row();
    if (!previewDrop(*view, items->bank, static_cast<int>(items->records.size()), row, action).accepted)
        return false;
    // The drop runs once the drag has ended: it may ask a question or show
    // the plan of Paste With Programs, which must not run inside the drag.
    QPointer<FormWidget> form(&m_form);
    // The form is the timer's context, so destroying it cancels the call. The view is fetched
    // again inside, because setView(nullptr) may have detached it in the meantime.
    QTimer::singleShot(0, &m_form, [form, items = std::move(*items), row, action] {
        if (form && form->view())
            dropItems(*form->view(), items, row, action);
    });
    return true;
}

} // namespace quorvex
