// core
#include "HeadlessButton.h"
#include "HeadlessControls.h"

namespace quorvex {

HeadlessButton::HeadlessButton(HeadlessControls& owner, const ControlTemplate& entry, int radioGroup)
    : HeadlessControl(owner, entry, radioGroup)
{
    // When a template has several default buttons, the last one built wins, because the owner
    // keeps a single id.
    if (entry.kind == ControlKind::DefaultButton)
        owner.setDefaultButtonId(entry.id);
}

void HeadlessButton::setDefault(bool isDefault)
{
    // Clearing works only for the button that holds the role, so setDefault(false) on another
    // button leaves the current default alone.
    if (isDefault)
        owner().setDefaultButtonId(id());
    else if (this->isDefault())
        owner().setDefaultButtonId(HeadlessControls::kNoControl);
}

bool HeadlessButton::isDefault() const
{
    return owner().defaultButtonId() == id();
}

} // namespace quorvex
