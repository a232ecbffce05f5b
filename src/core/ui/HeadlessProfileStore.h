#pragma once

// core
#include "UiPort.h"

// std
#include <map>
#include <string>

namespace quorvex {

/// A per-user settings store held in memory: sections of named string values.
class HeadlessProfileStore : public ProfileStore {
public:
    using Section = std::map<std::string, std::string, std::less<>>;
    using Sections = std::map<std::string, Section, std::less<>>;

    [[nodiscard]] std::string getString(std::string_view section, std::string_view key,
                                        std::string_view fallback = {}) const override;
    void setString(std::string_view section, std::string_view key, std::string_view value) override;

    /// Everything stored, for tests to compare or to seed.
    [[nodiscard]] const Sections& sections() const { return m_sections; }
    void clear() { m_sections.clear(); }

private:
    Sections m_sections;
};

} // namespace quorvex
