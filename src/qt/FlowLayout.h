#pragma once

// Qt
#include <QLayout>
#include <QList>

namespace quorvex {

/// A layout that places its items left to right and starts a new row where
/// the width runs out, like words in a paragraph. Its height follows its width.
/// Widgets with the property kSeparatorProperty set are separators: they are
/// left out where they would begin or end a row.
class FlowLayout : public QLayout {
public:
    static constexpr const char* kSeparatorProperty = "flowSeparator";

    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 0);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return static_cast<int>(m_items.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    /// Places the items in rect (when apply) and returns the height they take.
    int arrange(const QRect& rect, bool apply) const;
    [[nodiscard]] static bool isSeparator(const QLayoutItem* item);
    /// The first shown item after index that is not a separator, or null.
    [[nodiscard]] const QLayoutItem* nextButton(qsizetype index) const;

    QList<QLayoutItem*> m_items;
};

} // namespace quorvex
