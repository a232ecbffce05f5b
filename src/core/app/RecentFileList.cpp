// core
#include "RecentFileList.h"
#include "core/ui/UiPort.h"

// std
#include <algorithm>
#include <string_view>

namespace quorvex {

namespace {

// Keeps a bounded list of distinct paths, newest first, stores it in the profile and makes its
// menu texts. Position is what links the parts: index 0 is the newest path, the value "File1" and
// the menu number 1. Adding or removing an entry therefore renumbers others, and an index is good
// only until the next change.
constexpr std::string_view kSection = "Recent File List";
// Paths longer than this are shortened in the menu; the file name always stays whole.
constexpr std::size_t kMenuPathLength = 40;

std::string valueName(std::size_t index)
{
    return "File" + std::to_string(index + 1);
}

/// "/home/user/sounds/banks/2026/live.pcg" becomes "/home/.../2026/live.pcg":
/// the first folder, then as many trailing folders as fit.
std::string shortenPath(const std::string& path)
{
    if (path.size() <= kMenuPathLength)
        return path;
    const std::size_t nameStart = path.find_last_of('/');
    if (nameStart == std::string::npos || nameStart == 0)
        return path;
    const std::size_t firstEnd = path.find('/', 1);
    // A 46-character example: "/home/user/projects/sounds/banks/2026/live.pcg" has the head
    // "/home/..." (9). Starting the tail at "/sounds" gives 9 + 27 = 36, which fits; "/projects"
    // would give 45, so the result is "/home/.../sounds/banks/2026/live.pcg".
    const std::string head = path.substr(0, firstEnd + 1) + "...";
    std::size_t tailStart = nameStart;
    // Walk back folder by folder while the result stays within the length.
    while (tailStart > firstEnd) {
        const std::size_t previous = path.find_last_of('/', tailStart - 1);
        if (previous == std::string::npos || previous <= firstEnd)
            break;
        if (head.size() + (path.size() - previous) > kMenuPathLength)
            break;
        tailStart = previous;
    }
    // The file lies directly in the first folder, so there is nothing between to leave out.
    if (tailStart <= firstEnd)
        return path;
    return head + path.substr(tailStart);
}

} // namespace

void RecentFileList::read(const ProfileStore& profile)
{
    m_paths.clear();
    for (std::size_t i = 0; i < m_capacity; ++i) {
        std::string path = profile.getString(kSection, valueName(i));
        // Skipping empty and repeated values closes gaps, so a path's index may be lower than its
        // stored number.
        if (!path.empty() && std::ranges::find(m_paths, path) == m_paths.end())
            m_paths.push_back(std::move(path));
    }
}

void RecentFileList::write(ProfileStore& profile) const
{
    // Slots past the end are written empty, or removed entries would return at the next read.
    for (std::size_t i = 0; i < m_capacity; ++i)
        profile.setString(kSection, valueName(i), i < m_paths.size() ? m_paths[i] : std::string());
}

void RecentFileList::add(const std::string& path)
{
    if (m_capacity == 0 || path.empty())
        return;
    // Erasing first moves a known path to the front instead of listing it twice.
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > m_capacity)
        m_paths.resize(m_capacity);
}

void RecentFileList::remove(std::size_t index)
{
    if (index < m_paths.size())
        m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string RecentFileList::menuText(std::size_t index, const std::string& path)
{
    std::string text = "&" + std::to_string(index + 1) + " ";
    // Doubling '&' after shortening keeps the extra characters out of the length limit: "/a&b.pcg"
    // at index 0 gives "&1 /a&&b.pcg".
    for (const char c : shortenPath(path)) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}

} // namespace quorvex
