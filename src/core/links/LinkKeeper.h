#pragma once

// core
#include "core/view/ItemSteps.h"
#include "core/links/PositionMap.h"

// std
#include <optional>
#include <string>
#include <string_view>

namespace quorvex {

class CMyFormView;
class ProfileStore;

/// Keep Combination Links for one command of a view. While the view shows a
/// program bank or the Solo bank, or with the option on the Drums bank, it
/// follows the command's steps; finish() then, with the option on, makes every
/// combination of the document follow its programs, or every drum program its
/// kit, and with it off says how many timbres now play other programs. In any
/// other bank every call does nothing.
class LinkKeeper : public ItemSteps {
public:
    explicit LinkKeeper(CMyFormView& view);

    void removed(int position) override;
    void moved(int from, int to) override;
    void swapped(int a, int b) override;
    void replaced(int position) override;

    /// Option on: rewrites the timbres of the moved programs (the kit numbers
    /// of the drum programs of moved kits), marks the document modified when
    /// any changed, and says in the status bar what happened. Option off:
    /// changes nothing, and says in the status bar how many INT timbres now
    /// play another program, when any do.
    void finish() override;

    /// The status bar's word with the option off: "12 timbres now play other
    /// programs (Tools > Keep Combination Links keeps them)".
    [[nodiscard]] static std::string otherProgramsStatus(int timbres);
    /// The count of timbres a status text of otherProgramsStatus names; 0
    /// for any other text.
    [[nodiscard]] static int otherProgramsIn(std::string_view status);

    /// The option, as the profile remembers it; off when it never was set.
    [[nodiscard]] static bool isOn(const ProfileStore& profile);
    static void setOn(ProfileStore& profile, bool on);

private:
    CMyFormView& m_view;
    int m_bankCode = -1;
    bool m_drumKits = false; ///< the view shows the Drums bank
    bool m_keep = false;
    std::optional<PositionMap> m_map;
};

} // namespace quorvex
