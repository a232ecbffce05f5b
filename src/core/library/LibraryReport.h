#pragma once

// core
#include "Catalog.h"

// std
#include <string>

namespace quorvex::library {

/// A sound as `quorvex-cli library` prints it: the item's line as the other
/// reports write it (file, bank, number, name), then its categories:
/// "FILE\tProgram A\t007\tWarm Pad        \tPad, User 3".
[[nodiscard]] std::string soundLine(const Sound& sound);

/// The sound as a JSON object: the item's members as the other reports
/// write them, then "kind", "categories" (an array), "favourite" and, for a
/// combination, "plays".
[[nodiscard]] std::string soundJson(const Sound& sound);

/// Sounds printed one after another, a line each or one JSON array with an
/// object a line, made as they come so nothing grows with the catalog.
class SoundReport {
public:
    explicit SoundReport(bool json) : m_json(json) {}
    [[nodiscard]] std::string start() const { return m_json ? "[" : ""; }
    [[nodiscard]] std::string add(const Sound& sound);
    [[nodiscard]] std::string end() const;

private:
    bool m_json;
    bool m_any = false;
};

} // namespace quorvex::library
