#pragma once

// Paste With Programs: where the programs (and drum kits) that pasted items
// play in their own file land in the file they are pasted into, and the
// items rewritten to play them there.

// core
#include "core/document/BankIndex.h"
#include "core/document/DocumentHistory.h"
#include "core/edits/EditResult.h"
#include "core/view/ItemClipboard.h"
#include "CarriedItems.h"

// std
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;

/// Where one played item lands.
enum class Landing {
    New,          ///< written to a free place of the target
    AlreadyThere, ///< the target holds the same bytes there already
    NoRoom,       ///< no free place is left for it
};

struct PlannedItem {
    PlayedItem from;                  ///< where it is in the items' own file, and its bytes there
    std::vector<std::uint8_t> record; ///< its bytes in the target (a drum program's kit rewritten)
    BankIndex toBank = -1;            ///< where it lands (the bank asked for when there is no room)
    int toPosition = -1;              ///< -1 when there is no room
    Landing landing = Landing::NoRoom;
};

/// The whole plan, in the order the items first play them: programs and
/// solo programs, then drum kits.
struct ProgramPlan {
    std::vector<PlannedItem> items;

    /// How many land where, of the three kinds.
    [[nodiscard]] int count(Landing landing) const;
};

/// "Where they came from": each new program goes to the bank it comes from.
inline constexpr BankIndex kProgramsWhereTheyCameFrom = -1;

/// Plans where the items that records of itemsBank play (among `played`, as
/// playedBy gathered them) land in target. Only what the records play is
/// planned, and each once. A kit is planned before the drum programs that
/// play it, so that a program's bytes are compared with its kit number
/// rewritten. An item whose bytes the target holds already is reused there
/// (its own place first, then the first such place of its kind); any other
/// goes to the first free place of its bank: an item named with sixteen
/// spaces, then room at the bank's end. New programs go to programBank (a
/// program bank, or kProgramsWhereTheyCameFrom), solo programs to the Solo
/// bank, kits to the Drums bank.
[[nodiscard]] ProgramPlan planPrograms(const CMDIDoc& target, BankIndex itemsBank,
                                       std::span<const std::vector<std::uint8_t>> records,
                                       std::span<const PlayedItem> played, BankIndex programBank);

/// The plan, one line an item: "A 012 Warm Pad → C 040 (new)",
/// "A 013 Bass → B 003 (already there)", "Kit 004 Std Kit → Kit 010 (new)",
/// "A 014 Strings → no room in Program C".
[[nodiscard]] std::vector<std::string> planLines(const ProgramPlan& plan);

/// The records rewritten to play what the plan placed: the INT timbres of
/// combinations and the kit numbers of drum programs that name a planned
/// item that has a place. Nothing else changes; timbres of an item with no
/// room stay as they were.
[[nodiscard]] std::vector<std::vector<std::uint8_t>> rewriteForPlan(const ProgramPlan& plan, BankIndex itemsBank,
                                                                    std::span<const std::vector<std::uint8_t>> records);

/// Writes the new items of the plan into target (in place of the free items,
/// or appended at the bank's end); the banks it wrote.
BankSet putPlannedItems(CMDIDoc& target, const ProgramPlan& plan);

/// The status bar's word after the paste: "3 programs brought along, 2
/// already there", with "; 1 left out" when some had no room.
[[nodiscard]] std::string broughtAlongText(const ProgramPlan& plan);

/// What placeWithPrograms did, or why it did nothing.
struct WithProgramsResult {
    enum class Outcome {
        Placed,
        OtherKind,      ///< the items cannot go into the bank
        NoRoom,         ///< appending: the bank has only `free` places
        ProgramsLeftOut,///< some of what they play has no room, and pasting without was not asked
        NothingFits,    ///< over: no item from `first` down
    };
    Outcome outcome = Outcome::Placed;
    ProgramPlan plan;
    int first = 0;  ///< the items now stand at first, first + 1, ...
    int placed = 0;
    int free = 0;   ///< for NoRoom
    BankSet banks;  ///< the banks written
    std::optional<LinkOutcome> links; ///< placed over: what became of the links into the replaced items
    int placeholders = 0; ///< carried placeholders: left as they were (over) or added as placeholders
    bool over = false;    ///< placed over items, not appended
};

/// The plan for putting items into bank of doc over `first` (or at the end
/// when first < 0), as many as fit. Placeholders among them play nothing:
/// no program is brought along for them.
[[nodiscard]] ProgramPlan planWithPrograms(const CMDIDoc& doc, BankIndex bank, const CarriedItems& items, int first,
                                           BankIndex programBank);

/// Puts items into bank of doc with what they play: over the items from
/// `first` down (as many as fit before the bank's end; the links into the
/// replaced items follow or are counted, as `keep` says), or appended when
/// first < 0 (all or none, as Paste). Placeholders among the items are
/// treated as pasteOver and pasteItems treat them, their bytes as they came.
/// The programs and kits land as
/// planWithPrograms plans for programBank; when some have no room nothing
/// changes unless `without` is set. One step of the history ("Paste With
/// Programs", CMDIDoc::apply).
WithProgramsResult placeWithPrograms(CMDIDoc& doc, BankIndex bank, const CarriedItems& items, int first,
                                     BankIndex programBank, bool without, KeepLinks keep);

/// Paste's own words when the bank has no room for an append of `items`.
[[nodiscard]] std::string pasteCapacityText(int items, int free);

/// Why placeWithPrograms placed nothing, in words: Paste's capacity message,
/// Paste Over's refusal, how many have no room; empty when it placed.
[[nodiscard]] std::string withProgramsRefusal(const WithProgramsResult& result, BankIndex itemsBank, BankIndex bank,
                                              int itemCount);

} // namespace quorvex
