#include "FlowLayout.h"

// Qt
#include <QVariant>
#include <QWidget>

// std
#include <algorithm>

namespace quorvex {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent)
{
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // At its narrowest the layout is one column as wide as its widest item.
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Preferred: everything in one row.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        const QSize hint = item->sizeHint();
        width += hint.width() + (width > 0 ? spacing() : 0);
        height = std::max(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int right = area.right() + 1;
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        QLayoutItem* item = m_items[i];
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        if (isSeparator(item)) {
            // A separator stands only between two buttons of one row: never
            // first, and only where the button after it fits on the row too.
            const QLayoutItem* next = nextButton(i);
            const bool between =
                x > area.x() && next && x + hint.width() + spacing() + next->sizeHint().width() <= right;
            if (!between) {
                if (apply)
                    item->setGeometry(QRect(x, y, 0, 0));
                continue;
            }
        } else if (x > area.x() && x + hint.width() > right) {
            // A new row when this item would cross the right edge, unless it
            // is the first of its row (then it stands alone, however wide).
            x = area.x();
            y += rowHeight + spacing();
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + spacing();
        rowHeight = std::max(rowHeight, hint.height());
    }
    const QMargins margins = contentsMargins();
    return y + rowHeight - rect.y() + margins.bottom();
}

bool FlowLayout::isSeparator(const QLayoutItem* item)
{
    return item->widget() && item->widget()->property(kSeparatorProperty).toBool();
}

const QLayoutItem* FlowLayout::nextButton(qsizetype index) const
{
    for (qsizetype i = index + 1; i < m_items.size(); ++i)
        if (!m_items[i]->isEmpty() && !isSeparator(m_items[i]))
            return m_items[i];
    return nullptr;
}

} // namespace quorvex
