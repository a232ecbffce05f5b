#pragma once

// Qt
#include <QStyledItemDelegate>

namespace quorvex {

/// Draws list entries whose text holds tab characters with the tabs expanded
/// at fixed stops, so that columns of consecutive entries line up.
class TabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TabStopDelegate(QObject* parent = nullptr);

    /// Tab stops every that many pixels from the text's left edge; 0 keeps
    /// the default of eight average character widths.
    void setTabStopPixels(int pixels);
    [[nodiscard]] int tabStopPixels() const { return m_tabStopPixels; }

    /// The x offset from the text's left edge at which each tab-separated
    /// piece of text starts, for the font of option; one offset per piece.
    [[nodiscard]] QList<int> pieceOffsets(const QString& text, const QFontMetrics& metrics) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    [[nodiscard]] int stopDistance(const QFontMetrics& metrics) const;

    int m_tabStopPixels = 0;
};

} // namespace quorvex
