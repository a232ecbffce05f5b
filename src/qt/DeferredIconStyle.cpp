#include "DeferredIconStyle.h"

// Qt
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

// std
#include <optional>

namespace quorvex {

namespace {

/// A standard icon of a style, asked of the style when it is first needed;
/// from then on everything it answers is that icon's.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap standardIcon, const QStyleOption* option,
                       const QWidget* widget)
        : m_style(style), m_standardIcon(standardIcon), m_widget(widget)
    {
        // The icons read only the option's common part (the direction, for
        // one); the object it points to may not live as long as the icon.
        if (option) {
            m_option.emplace(*option);
            m_option->styleObject = nullptr;
        }
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString iconName() override { return icon().name(); }
    QString key() const override { return QStringLiteral("QuorvexDeferredIcon"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon()
    {
        if (!m_loaded) {
            // Asked for a widget that has gone since, the icon is the style's general one.
            if (m_style)
                m_icon = m_style->standardIcon(m_standardIcon, m_option ? &*m_option : nullptr, m_widget);
            m_loaded = true;
        }
        return m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_standardIcon;
    std::optional<QStyleOption> m_option;
    QPointer<const QWidget> m_widget;
    QIcon m_icon;
    bool m_loaded = false;
};

} // namespace

DeferredIconStyle::DeferredIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const
{
    return QIcon(new DeferredIconEngine(baseStyle(), standardIcon, option, widget));
}

} // namespace quorvex
