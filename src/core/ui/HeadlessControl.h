#pragma once

// core
#include "Controls.h"
#include "core/resources/Resources.h"

// std
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex {

class HeadlessControls;

/// The state every in-memory control shares: id, kind, style, text, enabled,
/// visible and geometry. The concrete headless controls add their own data.
class HeadlessControl : public virtual IControl {
public:
    HeadlessControl(HeadlessControls& owner, const ControlTemplate& entry, int radioGroup);

    [[nodiscard]] int id() const override { return m_id; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const override { return m_enabled; }
    void setVisible(bool visible) override { m_visible = visible; }
    [[nodiscard]] bool isVisible() const override { return m_visible; }
    void setFocus() override;
    void setGeometry(const Rect& rect) override
    {
        m_geometry = rect;
        ++m_repaintCount;
    }
    [[nodiscard]] std::string text() const override { return m_text; }
    void setText(std::string_view text) override { m_text = text; }

    // --- for tests ---
    [[nodiscard]] ControlKind kind() const { return m_kind; }
    [[nodiscard]] std::uint32_t style() const { return m_style; }
    [[nodiscard]] Rect geometry() const { return m_geometry; }
    /// How often setGeometry moved and repainted the control.
    [[nodiscard]] int repaintCount() const { return m_repaintCount; }
    [[nodiscard]] bool hasFocus() const;
    /// Radio buttons: the number of their group in the template (a control with
    /// the group style starts a new one); -1 for other kinds.
    [[nodiscard]] int radioGroup() const { return m_radioGroup; }
    /// Enabled and visible: what a user can click or type into.
    [[nodiscard]] bool isUsable() const { return m_enabled && m_visible; }

protected:
    [[nodiscard]] HeadlessControls& owner() const { return m_owner; }
    std::string m_text;

private:
    HeadlessControls& m_owner;
    int m_id;
    ControlKind m_kind;
    std::uint32_t m_style;
    bool m_enabled;
    bool m_visible;
    Rect m_geometry;
    int m_repaintCount = 0;
    int m_radioGroup;
};

} // namespace quorvex
