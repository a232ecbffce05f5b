#include "LinkKeeper.h"

// core
#include "core/view/CMyFormView.h"
#include "core/document/CMDIDoc.h"
#include "core/document/BankIndex.h"
#include "core/document/RecordFields.h"
#include "core/links/CombinationLinks.h"
#include "core/links/DrumKitLinks.h"
#include "core/ui/UiPort.h"

namespace quorvex {

namespace {

constexpr std::string_view kSection = "Settings";
constexpr std::string_view kKey = "Keep Combination Links";
constexpr std::string_view kKeeperMenuItem = "Tools > Keep Combination Links";

} // namespace

LinkKeeper::LinkKeeper(CMyFormView& view) : m_view(view)
{
    m_bankCode = timbreBankOfBankIndex(view.currentBank());
    m_drumKits = view.currentBank() == kBankDrums;
    m_keep = isOn(view.ui().profile());
    // Kits are followed only with the option on; with it off nothing is said of them.
    if (m_bankCode >= 0 || (m_drumKits && m_keep))
        m_map.emplace(view.GetItemCount(-1));
}

void LinkKeeper::removed(int position)
{
    if (m_map)
        m_map->remove(position);
}

void LinkKeeper::moved(int from, int to)
{
    if (m_map)
        m_map->move(from, to);
}

void LinkKeeper::swapped(int a, int b)
{
    if (m_map)
        m_map->swap(a, b);
}

void LinkKeeper::replaced(int position)
{
    if (m_map)
        m_map->replace(position);
}

void LinkKeeper::finish()
{
    if (!m_map)
        return;
    // A step the bank refused would leave the map out of step with it; then
    // no timbre is touched rather than one rewritten wrongly.
    if (m_map->count() != m_view.GetItemCount(-1)) {
        m_map.reset();
        return;
    }
    if (!m_keep) {
        const LinkCounts counts = countFollowing(*m_view.GetDocument(), m_bankCode, *m_map);
        m_map.reset();
        const int changed = counts.followed + counts.lost;
        if (changed > 0)
            m_view.ui().showStatus(otherProgramsStatus(changed));
        return;
    }
    // The list lines show neither timbres nor kit numbers, and the positions
    // of the combinations and programs still name the same records: their
    // views need no rebuilding.
    const LinkCounts counts = m_drumKits ? followKits(*m_view.GetDocument(), *m_map)
                                         : followPrograms(*m_view.GetDocument(), m_bankCode, *m_map);
    m_map.reset();
    if (counts.followed > 0)
        m_view.GetDocument()->SetModifiedFlag(true);
    m_view.ui().showStatus(m_drumKits ? followKitsText(counts) : followText(counts));
}

std::string LinkKeeper::otherProgramsStatus(int timbres)
{
    return otherProgramsText(timbres, kKeeperMenuItem);
}

int LinkKeeper::otherProgramsIn(std::string_view status)
{
    int timbres = 0;
    std::size_t digits = 0;
    for (; digits < status.size() && digits < 4 && status[digits] >= '0' && status[digits] <= '9'; ++digits)
        timbres = timbres * 10 + (status[digits] - '0');
    return digits > 0 && status == otherProgramsStatus(timbres) ? timbres : 0;
}

bool LinkKeeper::isOn(const ProfileStore& profile)
{
    return profile.getString(kSection, kKey, "0") == "1";
}

void LinkKeeper::setOn(ProfileStore& profile, bool on)
{
    profile.setString(kSection, kKey, on ? "1" : "0");
}

} // namespace quorvex
