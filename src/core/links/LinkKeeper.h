#pragma once

// core
#include "core/view/ItemSteps.h"
#include "core/links/PositionMap.h"

// std
#include <optional>

namespace quorvex {

class CMyFormView;
class ProfileStore;

/// Keep Combination Links for one command of a view. While the option is on
/// and the view shows a program bank, the Solo bank or the Drums bank, it
/// follows the command's steps; finish() then makes every combination of the
/// document follow its programs, or every drum program its kit. With the
/// option off, or in any other bank, every call does nothing.
class LinkKeeper : public ItemSteps {
public:
    explicit LinkKeeper(CMyFormView& view);

    void removed(int position) override;
    void moved(int from, int to) override;
    void swapped(int a, int b) override;

    /// Rewrites the timbres of the moved programs (the kit numbers of the drum
    /// programs of moved kits), marks the document modified
    /// when any changed, and says in the status bar what happened.
    void finish() override;

    /// The option, as the profile remembers it; off when it never was set.
    [[nodiscard]] static bool isOn(const ProfileStore& profile);
    static void setOn(ProfileStore& profile, bool on);

private:
    CMyFormView& m_view;
    int m_bankCode = -1;
    bool m_drumKits = false; ///< the view shows the Drums bank
    std::optional<PositionMap> m_map;
};

} // namespace quorvex
