// core
#include "HeadlessControl.h"
#include "HeadlessControls.h"

namespace quorvex {

// The disabled and hidden bits give only the starting state; later setEnabled and setVisible calls
// leave style() as the template had it.
HeadlessControl::HeadlessControl(HeadlessControls& owner, const ControlTemplate& entry, int radioGroup)
    : m_text(entry.text),
      m_owner(owner),
      m_id(entry.id),
      m_kind(entry.kind),
      m_style(entry.style),
      m_enabled((entry.style & kDisabled) == 0),
      m_visible((entry.style & kHidden) == 0),
      m_geometry(HeadlessControls::toPixels(entry)),
      m_radioGroup(radioGroup)
{
}

void HeadlessControl::setFocus()
{
    // The owner holds one focused id, so taking the focus here removes it from any other control.
    m_owner.setFocusedId(m_id);
}

bool HeadlessControl::hasFocus() const
{
    return m_owner.focusedId() == m_id;
}

} // namespace quorvex
