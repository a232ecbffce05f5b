#pragma once

// core
#include "EditResult.h"
#include "core/document/BankIndex.h"
#include "core/document/Records.h"

// std
#include <optional>

namespace quorvex {

class CMDIDoc;

/// The fields of one timbre to change; those not given keep their values.
struct TimbreChange {
    std::optional<int> mode;    ///< a TimbreMode
    std::optional<int> bank;    ///< a TimbreBankCode, 0-4
    std::optional<int> program; ///< an item of the timbre's bank
    std::optional<int> channel; ///< 0-15, or kTimbreChannelGlobal
};

/// Changes the given fields of timbre `timbre` (0-7) of combination `item`
/// of combination bank `bank`, as the combination editor does when they are
/// chosen in it and OK is pressed: every timbre's mode and channel then are
/// ones the editor offers (a mode beyond EXT becomes OFF, a channel beyond
/// G becomes G), and a timbre whose program lies beyond the end of its bank
/// keeps it. Refused: `bank` holds no combinations (NoTimbres); a bank or a
/// program for a timbre that is OFF (TimbreIsOff, `item` the timbre); a
/// program the editor's list for the timbre's bank does not hold
/// (NoSuchProgram: `item` the program, `wanted` the timbre, `count` what the
/// list holds).
EditResult setTimbre(CMDIDoc& doc, BankIndex bank, int item, int timbre, const TimbreChange& change);

/// Gives combination `item` of combination bank `bank` the timbres of
/// `edited`, the combination editor's copy of it after OK.
EditResult storeTimbres(CMDIDoc& doc, BankIndex bank, int item, const CombinationRecord& edited);

} // namespace quorvex
