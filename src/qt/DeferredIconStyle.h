#pragma once

// Qt
#include <QProxyStyle>

namespace quorvex {

/// The application's style, unchanged but for one thing: its standard icons
/// are read when they are first shown rather than when a widget asks for
/// them. The toolbar, the menu bar and every document window ask for several
/// while they are built (extension buttons, system menu), most of which are
/// never shown in a session.
class DeferredIconStyle : public QProxyStyle {
public:
    /// Wraps base (taking it over), the style the application would use.
    explicit DeferredIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace quorvex
