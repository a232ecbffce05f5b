#pragma once

// std
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvex {

/// Why a transfer stopped, in words for the user (what()); for a receive
/// also what had arrived whole by then.
class TransferError : public std::runtime_error {
public:
    enum class Kind {
        Refused,   ///< the instrument answered with an error (24, 22, 26) or its memory is protected
        NoAnswer,  ///< the instrument said nothing in time
        Damaged,   ///< the instrument's answer was not a whole, valid message
        Cancelled, ///< the user cancelled
        Port,      ///< the MIDI ports failed
        Unsendable ///< what was asked for has no place in the instrument (the Solo bank)
    };

    TransferError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}
    [[nodiscard]] Kind kind() const { return m_kind; }

    /// A receive stopped part-way: the dumps it took whole (whole messages,
    /// in the order they came), what they were asked as ("Program A"), and
    /// what it did not get.
    void setReceived(std::vector<std::vector<std::uint8_t>> dumps, std::vector<std::string> arrived,
                     std::vector<std::string> missing)
    {
        m_dumps = std::move(dumps);
        m_arrived = std::move(arrived);
        m_missing = std::move(missing);
    }
    [[nodiscard]] const std::vector<std::vector<std::uint8_t>>& receivedDumps() const { return m_dumps; }
    [[nodiscard]] const std::vector<std::string>& arrived() const { return m_arrived; }
    [[nodiscard]] const std::vector<std::string>& missing() const { return m_missing; }

private:
    Kind m_kind;
    std::vector<std::vector<std::uint8_t>> m_dumps;
    std::vector<std::string> m_arrived;
    std::vector<std::string> m_missing;
};

} // namespace quorvex
