#include "ReceivedDocument.h"

// core
#include "TransferError.h"
#include "core/document/CMDIDoc.h"
#include "core/sysex/Message.h"
#include "core/document/BankIndex.h"
#include "core/document/SyxFile.h"

// std
#include <algorithm>

namespace quorvex {

namespace {

using sysex::DumpKind;
using sysex::Function;

/// Puts the records of `data` into the store from place `first` on, the
/// store growing as far as needed (never past its capacity).
void putRecords(RecordStore& store, std::size_t first, const std::vector<std::uint8_t>& data)
{
    const std::size_t size = store.recordSize();
    // Whole records are taken and a shorter rest at the end is ignored. With first = 5 and a store
    // of 5, two records are appended at 5 and 6; with an empty store both are dropped, since the
    // store never reaches place 5.
    for (std::size_t i = 0; (i + 1) * size <= data.size(); ++i) {
        const std::size_t place = first + i;
        const std::uint8_t* record = data.data() + i * size;
        if (place < store.size())
            std::copy(record, record + size, store.recordBytes(place));
        else if (place == store.size())
            store.appendBytes(record);
        // A place past the end would leave a gap that no record fills.
    }
}

/// A dump of one kind of item: its bank, every bank it holds, or one item,
/// each to the bank of the table that its kind and bank number name.
void putDump(CMDIDoc& doc, const sysex::Message& dump, SyxItemKind item)
{
    if (dump.kind() != DumpKind::Every) {
        RecordStore* store = bankStore(doc, bankOfSyxItem(item, dump.bank()));
        if (store)
            putRecords(*store, dump.kind() == DumpKind::Single ? std::size_t(dump.number()) : 0, dump.data);
        return;
    }
    // Every item: the banks one after another, as many as the data holds.
    for (int b = 0; b < syxBankCount(item); ++b) {
        const BankIndex bank = bankOfSyxItem(item, b);
        const std::size_t bankBytes = std::size_t(syxPlaces(bank)) * kBanks[std::size_t(bank)].recordSize;
        if (std::size_t(b) * bankBytes >= dump.data.size())
            break;
        const auto from = dump.data.begin() + std::ptrdiff_t(std::size_t(b) * bankBytes);
        const auto to = dump.data.begin() + std::ptrdiff_t(std::min(dump.data.size(), std::size_t(b + 1) * bankBytes));
        putRecords(*bankStore(doc, bank), 0, std::vector<std::uint8_t>(from, to));
    }
}

} // namespace

std::vector<std::string> fillReceivedDocument(const std::vector<std::vector<std::uint8_t>>& dumps, CMDIDoc& doc)
{
    std::vector<std::string> leftOut;
    for (const std::vector<std::uint8_t>& bytes : dumps) {
        sysex::Message dump;
        try {
            dump = sysex::decode(bytes);
        } catch (const sysex::SysexError& error) {
            throw TransferError(TransferError::Kind::Damaged,
                                std::string("The instrument's dump was damaged (") + error.what() + ").");
        }
        const std::optional<SyxItemKind> item = syxItemOfDump(dump.function);
        if (!item)
            continue;
        if (*item != SyxItemKind::Global) {
            putDump(doc, dump, *item);
        } else if (dump.data.size() == GlobalRecord::kSize) {
            putRecords(*bankStore(doc, bankOfSyxItem(*item, 0)), 0, dump.data);
        } else {
            leftOut.push_back("The instrument's global block holds " + std::to_string(dump.data.size()) +
                              " bytes, not the " + std::to_string(GlobalRecord::kSize) +
                              " of a PCG file's: it was left out.");
        }
    }
    return leftOut;
}

} // namespace quorvex
