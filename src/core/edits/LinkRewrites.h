#pragma once

namespace quorvex {

class CMDIDoc;
class PositionMap;

/// What making the links into a bank follow one edit's moves did.
struct LinkCounts {
    int followed = 0; ///< links (INT timbres, drum programs) that now name their item's new position
    int lost = 0;     ///< links that named an item the edit removed; left as they were
    friend bool operator==(const LinkCounts&, const LinkCounts&) = default;
};

/// Rewrites, in every combination of doc, each INT timbre that plays from
/// bankCode (a TimbreBankCode, 0-4) a program the map moved, so that it
/// names the same record at its new position. Only the program number of a
/// timbre changes; timbres of removed programs, and those that named a
/// program beyond the old end of the bank, are left as they are.
LinkCounts followPrograms(CMDIDoc& doc, int bankCode, const PositionMap& map);

/// What followPrograms would count, without changing anything: with
/// Keep Combination Links off, followed + lost timbres now play other programs.
[[nodiscard]] LinkCounts countFollowing(const CMDIDoc& doc, int bankCode, const PositionMap& map);

/// Rewrites, in every program of banks A-D that is in drum mode, the kit
/// number of a kit the map moved, so that the program plays the same kit at
/// its new position. Only the kit number's 15 bits change; programs of
/// removed kits, those that named a kit beyond the old end of the Drums bank,
/// and programs in the other modes (whose same bytes are a multisample) are
/// left as they are. `followed` counts programs, `lost` programs of removed kits.
LinkCounts followKits(CMDIDoc& doc, const PositionMap& map);

} // namespace quorvex
