#pragma once

// std
#include <stdexcept>
#include <string>

namespace quorvex {

/// Why a transfer stopped, in words for the user (what()).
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

private:
    Kind m_kind;
};

} // namespace quorvex
