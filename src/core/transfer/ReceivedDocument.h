#pragma once

// std
#include <cstdint>
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;

/// Fills a new, empty document with the dumps a receive brought (whole
/// messages): bank dumps fill their banks, an every-item dump the banks it
/// holds, drum kit dumps the drum kits, a global dump of the record's size
/// the global block. Returns what was left out, one sentence each (a global
/// dump of another size). Throws TransferError (Damaged) for a dump that
/// does not read.
std::vector<std::string> fillReceivedDocument(const std::vector<std::vector<std::uint8_t>>& dumps, CMDIDoc& doc);

} // namespace quorvex
