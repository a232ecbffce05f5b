// core
#include "HeadlessProfileStore.h"

namespace quorvex {

std::string HeadlessProfileStore::getString(std::string_view section, std::string_view key,
                                            std::string_view fallback) const
{
    // Sections and keys are ordered with std::less<>, so find takes the string_view directly and
    // builds no temporary string.
    const auto sectionIt = m_sections.find(section);
    if (sectionIt == m_sections.end())
        return std::string(fallback);
    const auto valueIt = sectionIt->second.find(key);
    // A key stored with an empty value returns that empty value; the fallback stands in only for a
    // missing section or key.
    return valueIt == sectionIt->second.end() ? std::string(fallback) : valueIt->second;
}

void HeadlessProfileStore::setString(std::string_view section, std::string_view key, std::string_view value)
{
    auto sectionIt = m_sections.find(section);
    if (sectionIt == m_sections.end())
        sectionIt = m_sections.emplace(std::string(section), Section{}).first;
    // insert_or_assign overwrites an existing value, where emplace would leave the old one in
    // place.
    sectionIt->second.insert_or_assign(std::string(key), std::string(value));
}

} // namespace quorvex
