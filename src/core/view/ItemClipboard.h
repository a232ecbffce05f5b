#pragma once

// std
#include <cstdint>
#include <vector>

namespace quorvex {

/// The program's own item clipboard: copies of whole records and the bank they
/// came from. One per process, shared by every view of every document; it is
/// not the system clipboard and ends with the program.
struct ItemClipboard {
    /// The copied records, in the order of their positions in the source bank;
    /// each holds all the bytes of one record of the source bank's kind.
    std::vector<std::vector<std::uint8_t>> clipboardItems;
    /// The BankIndex they were copied from; -1 before the first Copy.
    int clipboardBank = -1;
};

} // namespace quorvex
