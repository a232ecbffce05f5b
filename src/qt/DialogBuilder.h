#pragma once

// core
#include "core/resources/Resources.h"
#include "core/ui/Controls.h"

// Qt
#include <QFont>
#include <QRect>
#include <QSize>

// std
#include <functional>
#include <memory>

class QWidget;

namespace quorvex {

class QtControlSet;

/// Pixels per dialog unit of a font, as dialog templates have always been
/// measured: four horizontal units to the font's average character width,
/// eight vertical units to its height.
struct DialogUnits {
    int averageCharWidth = 6;
    int charHeight = 13;

    [[nodiscard]] int toPixelsX(int units) const;
    [[nodiscard]] int toPixelsY(int units) const;
    [[nodiscard]] QRect toPixels(int x, int y, int cx, int cy) const;
    [[nodiscard]] QSize toPixels(int cx, int cy) const;
};

/// The font of a template: the system's user-interface font at the
/// template's point size (the template's face name stands for it).
[[nodiscard]] QFont dialogFont(const DialogTemplate& dialog);

/// The dialog units of a font; the average width is that of the 52 letters.
[[nodiscard]] DialogUnits dialogUnitsFor(const QFont& font);

/// The template's client size in pixels for its own font.
[[nodiscard]] QSize dialogSize(const DialogTemplate& dialog);

/// The properties a control of a resizable dialog carries: its resize styles
/// (kGrowWidth and the like) and its geometry in the template's size.
inline constexpr const char* kResizeStyleProperty = "quorvexResizeStyle";
inline constexpr const char* kTemplateGeometryProperty = "quorvexTemplateGeometry";

/// Receives what a control reports: button clicks, and selection changes and
/// double clicks that the user makes in lists and drop-down lists.
using ControlEventHandler = std::function<void(int id, ControlEvent event)>;

/// Builds the template's controls as children of parent, in tab order, at
/// their template positions, and gives parent the template's font. Returns
/// the controls by id; the widgets belong to parent, so the set must not
/// be used after parent is gone. Events go to onEvent (may be empty).
[[nodiscard]] std::unique_ptr<QtControlSet> buildControls(QWidget& parent, const DialogTemplate& dialog,
                                                          ControlEventHandler onEvent);

} // namespace quorvex
