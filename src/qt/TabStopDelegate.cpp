#include "TabStopDelegate.h"

// Qt
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextOption>

namespace quorvex {

namespace {

// The gap between the item's frame and its text, as the item view styles leave it.
int textMargin(const QStyleOptionViewItem& option)
{
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

} // namespace

TabStopDelegate::TabStopDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TabStopDelegate::setTabStopPixels(int pixels)
{
    m_tabStopPixels = pixels > 0 ? pixels : 0;
}

int TabStopDelegate::stopDistance(const QFontMetrics& metrics) const
{
    if (m_tabStopPixels > 0)
        return m_tabStopPixels;
    return 8 * metrics.averageCharWidth();
}

QList<int> TabStopDelegate::pieceOffsets(const QString& text, const QFontMetrics& metrics) const
{
    const int distance = stopDistance(metrics);
    QList<int> offsets;
    int x = 0;
    qsizetype start = 0;
    for (;;) {
        offsets.append(x);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'), start);
        if (tab < 0)
            break;
        x += metrics.horizontalAdvance(text.mid(start, tab - start));
        // A tab moves to the next stop beyond the text drawn so far, even
        // when that text ends exactly on a stop.
        x = (x / distance + 1) * distance;
        start = tab + 1;
    }
    return offsets;
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem itemOption = option;
    initStyleOption(&itemOption, index);
    const QString text = itemOption.text;
    // The style draws the background, selection and focus; the text is ours.
    itemOption.text.clear();
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &itemOption, painter, option.widget);

    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &itemOption, option.widget)
                               .adjusted(textMargin(option), 0, -textMargin(option), 0);
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    const QPalette::ColorRole role =
        (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;

    painter->save();
    painter->setFont(itemOption.font);
    painter->setPen(option.palette.color(group, role));
    painter->setClipRect(textRect);
    // One layout of the whole line, its tabs expanded at our stops: the same
    // stops that pieceOffsets computes, for the price of one text shaping.
    QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
    textOption.setWrapMode(QTextOption::NoWrap);
    textOption.setTabStopDistance(stopDistance(QFontMetrics(itemOption.font)));
    painter->drawText(QRectF(textRect), text, textOption);
    painter->restore();
}

QSize TabStopDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem itemOption = option;
    initStyleOption(&itemOption, index);
    const QFontMetrics metrics(itemOption.font);
    const QString text = itemOption.text;
    const QList<int> offsets = pieceOffsets(text, metrics);
    const QString last = text.section(QLatin1Char('\t'), -1);
    const int width = offsets.last() + metrics.horizontalAdvance(last) + 2 * textMargin(option);
    return {width, QStyledItemDelegate::sizeHint(option, index).height()};
}

} // namespace quorvex
