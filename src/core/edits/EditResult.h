#pragma once

// core
#include "LinkRewrites.h"
#include "core/document/DocumentHistory.h"

// std
#include <optional>
#include <vector>

namespace quorvex {

/// Whether an edit that moves or removes items makes the links into their
/// bank follow them (Keep Combination Links) or only counts what they now play.
enum class KeepLinks { Off, On };

/// Why an edit changed nothing. Each front end words it itself.
enum class RefusalReason {
    NoSuchBank,        ///< the bank names none
    NoNames,           ///< the bank's records have no names (the Globals bank)
    NoItems,           ///< the bank holds no items to act on
    NoSuchItem,        ///< `item` is not a position of the bank, which holds `count`
    EveryItemSelected, ///< a move of every item of the bank: nothing can move
    NoRoom,            ///< `wanted` items to add, but only `room` places free
    OtherKind,         ///< the records come from bank `item`, of another kind
    NoCategories,      ///< the bank's items have no categories
    NoCategoryNames,   ///< the file has no global block, so no category names
    NoTimbres,         ///< the bank holds no combinations, whose timbres an edit sets
    TimbreIsOff,       ///< a bank or program given for timbre `item`, which is OFF
    NoSuchProgram,     ///< `item` is not a program of the timbre's bank, which holds `count`
};

struct Refusal {
    RefusalReason reason;
    int item = -1;
    int count = 0;
    int wanted = 0;
    int room = 0;
    friend bool operator==(const Refusal&, const Refusal&) = default;
};

/// What became of the links into a bank whose items an edit moved, removed
/// or replaced: the timbres of the combinations (a program or the Solo
/// bank), or with Keep Links on the kits of the drum programs (the Drums bank).
struct LinkOutcome {
    bool kits = false; ///< drum programs and their kits, not timbres
    bool kept = false; ///< the links followed their items (KeepLinks::On)
    LinkCounts counts; ///< kept: followed and lost; otherwise what would have followed or was lost
    friend bool operator==(const LinkOutcome&, const LinkOutcome&) = default;
};

/// What one edit did, as data: the banks whose records it wrote, how many
/// items it changed and where the items it acted on stand afterwards; or,
/// with nothing changed, why it refused.
struct EditResult {
    std::optional<Refusal> refusal;
    BankSet banks;
    int count = 0;              ///< items cleared, renamed, added or replaced
    std::vector<int> positions; ///< ascending: the moved items, the places pasted over, the items added
    /// Placeholders among the records a paste carried: left where they met an
    /// item (pasteOver), or added as placeholders (pasteItems).
    int placeholders = 0;
    std::optional<LinkOutcome> links;

    [[nodiscard]] explicit operator bool() const { return !refusal; }
    [[nodiscard]] static EditResult refused(Refusal refusal)
    {
        EditResult result;
        result.refusal = refusal;
        return result;
    }
};

} // namespace quorvex
