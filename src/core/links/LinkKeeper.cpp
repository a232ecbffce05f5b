/*
 * Turns the outcome of an edit into a status bar text, and keeps the option itself as "1" or "0"
 * in the profile.
 */
#include "LinkKeeper.h"

// core
#include "core/links/CombinationLinks.h"
#include "core/links/DrumKitLinks.h"
#include "core/ui/UiPort.h"

namespace quorvex {

namespace {

constexpr std::string_view kSection = "Settings";
constexpr std::string_view kKey = "Keep Combination Links";
constexpr std::string_view kKeeperMenuItem = "Tools > Keep Combination Links";

} // namespace

int LinkKeeper::otherPrograms(const LinkOutcome& outcome)
{
    // Without the option, followed and lost timbres count alike: 10 and 2 give 12.
    return outcome.kept ? 0 : outcome.counts.followed + outcome.counts.lost;
}

std::optional<std::string> LinkKeeper::statusText(const LinkOutcome& outcome)
{
    if (outcome.kept)
        return outcome.kits ? followKitsText(outcome.counts) : followText(outcome.counts);
    // A count of 0 falls through to no text, so the caller leaves the status bar alone.
    if (const int others = otherPrograms(outcome))
        return otherProgramsText(others, kKeeperMenuItem);
    return std::nullopt;
}

bool LinkKeeper::isOn(const ProfileStore& profile)
{
    // Any stored text other than "1" reads as off.
    return profile.getString(kSection, kKey, "0") == "1";
}

void LinkKeeper::setOn(ProfileStore& profile, bool on)
{
    profile.setString(kSection, kKey, on ? "1" : "0");
}

} // namespace quorvex
