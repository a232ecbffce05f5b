#pragma once

// std
#include <cstdint>
#include <vector>

namespace quorvex {

/// A record that copied items play in the file they came from: a program
/// or solo program a combination's INT timbre plays, or the drum kit of a
/// drum program. Paste With Programs brings it along.
struct PlayedItem {
    int bank = -1;     ///< its BankIndex in that file
    int position = -1; ///< its place in that bank
    std::vector<std::uint8_t> record;
    friend bool operator==(const PlayedItem&, const PlayedItem&) = default;
};

/// The program's own item clipboard: copies of whole records and the bank they
/// came from. One per process, shared by every view of every document; it is
/// not the system clipboard and ends with the program.
struct ItemClipboard {
    /// The copied records, in the order of their positions in the source bank;
    /// each holds all the bytes of one record of the source bank's kind.
    std::vector<std::vector<std::uint8_t>> clipboardItems;
    /// Which of them were placeholders where they were copied (places their
    /// file left empty): one mark per item, or empty when none was. A paste
    /// keeps a placeholder one, and a paste over leaves the item it meets.
    std::vector<bool> clipboardPlaceholders;
    /// The BankIndex they were copied from; -1 before the first Copy.
    int clipboardBank = -1;
    /// What the copied items played in their file when they were copied
    /// (PlayedItem), for Paste With Programs; Paste ignores it.
    std::vector<PlayedItem> clipboardPlayed;
};

} // namespace quorvex
