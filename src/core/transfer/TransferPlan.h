#pragma once

// core
#include "core/sysex/Message.h"
#include "core/document/BankIndex.h"

// std
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;

/// One message of a transfer and the answer that completes it.
struct TransferStep {
    sysex::Message message;
    /// The instrument's answer that lets the next message go: data load
    /// completed (23), write completed (21), mode data (42) or the dump asked for.
    sysex::Function answer = sysex::Function::DataLoadCompleted;
    /// The answer's size in bytes as far as it is known (for the time-out and
    /// the progress); the dumps of unpublished size are estimated.
    std::size_t answerBytes = 6;
    /// What the message carries, for messages ("Program B 003", "Program A").
    std::string what;
};

/// What is received from the instrument.
enum class ReceiveWhat {
    Everything,  ///< every bank, the drum kits and the global block, one request each
    ProgramBank, ///< one program bank A-D (1C kind 1)
    CombinationBank,
    DrumKits,    ///< every drum kit (0D kind 0)
    Global,      ///< the global block (0E)
};

/// A bank of the bank table as something to receive: what is asked for and,
/// for a program or combination bank, its number (0-3) for receivePlan.
struct ReceivedBank {
    ReceiveWhat what = ReceiveWhat::Everything;
    int bank = 0;
};

/// What receiving a bank asks the instrument for: a program or combination
/// bank on its own, every drum kit for Drums, the global block for Globals.
/// None for the Solo bank, which the instrument's MIDI implementation gives
/// no address, and for a value that names no bank.
[[nodiscard]] std::optional<ReceivedBank> receivedAs(BankIndex bank);

/// A transfer worked out before anything is sent: its messages in order, and
/// what must hold before the first one goes.
struct TransferPlan {
    std::vector<TransferStep> steps;
    /// The messages write to the instrument's memory: the mode data is asked
    /// for first, and a set protect bit of protectMask stops the transfer.
    bool writesMemory = false;
    int protectMask = 0; ///< bit 0 programs, bit 1 combinations, as mode data reports them
    /// The dumps received make a new document.
    bool receives = false;
    /// Said to the user after the transfer worked (empty for nothing).
    std::string note;

    /// The bytes the plan sends and the bytes of the answers it expects.
    [[nodiscard]] std::size_t totalBytes() const;
};

/// The size of a whole message with `parameterBytes` after its function byte
/// and `dataBytes` of packed data.
[[nodiscard]] std::size_t messageSize(std::size_t parameterBytes, std::size_t dataBytes);

/// Asking for a bank (`bank` 0-3 for program and combination banks; ignored otherwise).
[[nodiscard]] TransferPlan receivePlan(ReceiveWhat what, int bank, int channel);

/// Sending the items of a bank to their places in the instrument's memory:
/// one dump per item (4C, 4D, 52 for one item), the whole bank as one bank
/// dump when all 128 are sent (all 24 drum kits as one dump of every kit),
/// the global block as a global dump. `items`
/// are positions of the bank, ascending. Throws TransferError (Unsendable)
/// for the Solo bank, which has no published address, for no items, and for
/// items that cannot go (sendTarget's leftOutText says which).
[[nodiscard]] TransferPlan sendItemsPlan(const CMDIDoc& doc, BankIndex bank, std::span<const int> items, int channel);

/// Where the items of a bank go in the instrument, and which of those given
/// cannot go: placeholders (places the file left empty) and items that would
/// land after the instrument's last place.
struct SendTarget {
    BankIndex bank = -1;         ///< the document's bank they come from
    BankIndex toBank = -1;       ///< the instrument's bank they go to; a bank of the same kind
    std::vector<int> items;      ///< the positions sent, ascending
    std::vector<int> places;     ///< the place each goes to, beside items
    std::vector<int> notInFile;  ///< placeholders among the positions given
    std::vector<int> noPlace;    ///< positions given whose place would lie after the instrument's last

    /// Whether anything given is left out.
    [[nodiscard]] bool leavesOut() const { return !notInFile.empty() || !noPlace.empty(); }
    /// Each item goes to its own place.
    [[nodiscard]] bool ownPlaces() const;
    /// What is left out, one sentence each: "6 drum kits (024–029) are left
    /// out: the instrument's Drums ends at 023." Empty when nothing is.
    [[nodiscard]] std::string leftOutText() const;
};

/// Where `items` (positions of `bank`, any order) go: to their own places
/// unless `firstPlace` is given, else the first to `firstPlace` of `toBank`
/// (the same bank unless given) and the rest after it in order. Throws
/// TransferError (Unsendable) for the Solo bank, no items, a position the
/// bank does not have, a toBank of another kind and a place the instrument
/// does not have.
[[nodiscard]] SendTarget sendTarget(const CMDIDoc& doc, BankIndex bank, std::span<const int> items,
                                    std::optional<BankIndex> toBank = std::nullopt,
                                    std::optional<int> firstPlace = std::nullopt);

/// Sending what the target carries (not what it leaves out). Throws
/// TransferError (Unsendable) when it carries nothing, naming why.
[[nodiscard]] TransferPlan sendPlan(const CMDIDoc& doc, const SendTarget& target, int channel);

/// The question before a target is sent: what goes where, then what is left out.
[[nodiscard]] std::string sendQuestion(const SendTarget& target);

/// Sending a whole document: every program and combination bank (a full one
/// as a bank dump, another item by item), every drum kit, the global block,
/// each item to its own place; placeholders are not sent. Solo items, drum
/// kits after the 24th and a second global block have no address in the
/// instrument and are left out; the plan's note says how many. Throws TransferError (Unsendable) for an empty document.
[[nodiscard]] TransferPlan sendDocumentPlan(const CMDIDoc& doc, int channel);

/// Playing a program or combination of a file without storing it: the mode
/// changed to its edit mode, then the item sent to the edit buffer (40, 49).
/// A combination's note says that its timbres play the instrument's own
/// programs. Throws TransferError (Unsendable) for other banks.
[[nodiscard]] TransferPlan auditionPlan(const CMDIDoc& doc, BankIndex bank, int item, int channel);

/// "Program B 003", the way item places are named in messages.
[[nodiscard]] std::string placeText(BankIndex bank, int item);

/// The places of items as ranges: "003–007", "000, 002–004".
[[nodiscard]] std::string placesText(std::span<const int> items);

/// The question before items are sent, naming what goes where: "Send 5
/// programs to Program B 003–007 in the instrument? They replace what is there."
[[nodiscard]] std::string sendItemsQuestion(BankIndex bank, std::span<const int> items);

/// The question before a whole document is sent, with what it leaves out.
[[nodiscard]] std::string sendDocumentQuestion(const CMDIDoc& doc);

} // namespace quorvex
