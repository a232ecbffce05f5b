#pragma once

// std
#include <cstddef>
#include <string>
#include <vector>

namespace quorvex {

class ProfileStore;

/// The most recently used files, most recent first, as the File menu lists
/// them and the profile keeps them (section "Recent File List", values
/// "File1", "File2", ...).
class RecentFileList {
public:
    explicit RecentFileList(std::size_t capacity = 4) : m_capacity(capacity) {}

    /// Replaces the list with the values of the profile; empty values are skipped.
    void read(const ProfileStore& profile);
    /// Writes every value of the list's capacity; slots without a file get an empty value.
    void write(ProfileStore& profile) const;

    /// Puts path at the top; an entry already there moves up, the oldest falls off.
    void add(const std::string& path);
    /// Removes the entry at index; an index outside the list does nothing.
    void remove(std::size_t index);

    [[nodiscard]] const std::vector<std::string>& paths() const { return m_paths; }
    [[nodiscard]] std::size_t capacity() const { return m_capacity; }

    /// The File menu's text of the entry at index: "&1 " and the path, shortened
    /// in the middle when long, with '&' doubled so it shows as itself.
    [[nodiscard]] static std::string menuText(std::size_t index, const std::string& path);

private:
    std::size_t m_capacity;
    std::vector<std::string> m_paths;
};

} // namespace quorvex
