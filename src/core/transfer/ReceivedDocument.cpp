/*
 * Turns the raw messages of a receive into the records of a document. Each message is decoded,
 * then sorted by its function to the program banks, the combination banks, the drum kits or the
 * global block. The stores grow by appending, so records have to arrive in place order without
 * gaps. A message that does not decode ends the work with an exception, and the document keeps
 * what was filled before it.
 */
#include "ReceivedDocument.h"

// core
#include "TransferError.h"
#include "core/document/CMDIDoc.h"
#include "core/sysex/Message.h"
#include "core/document/BankIndex.h"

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

/// A program or combination dump: its bank, its banks (every item) or one item.
void putBankDump(CMDIDoc& doc, const sysex::Message& dump, BankIndex firstBank)
{
    // The record size of the first bank serves all four banks of the group.
    const std::size_t recordSize = kBanks[std::size_t(firstBank)].recordSize;
    switch (dump.kind()) {
    case DumpKind::Bank:
        putRecords(*bankStore(doc, firstBank + dump.bank()), 0, dump.data);
        break;
    case DumpKind::Single:
        putRecords(*bankStore(doc, firstBank + dump.bank()), std::size_t(dump.number()), dump.data);
        break;
    case DumpKind::Every: {
        const std::size_t bankBytes = 128 * recordSize;
        // An every-item dump is cut into runs of 128 records, one run to a bank. Data for two
        // banks ends the loop at b = 2, and a short last run is cut at the end of the data.
        for (std::size_t b = 0; b < 4 && b * bankBytes < dump.data.size(); ++b) {
            const auto from = dump.data.begin() + std::ptrdiff_t(b * bankBytes);
            const auto to = dump.data.begin() + std::ptrdiff_t(std::min(dump.data.size(), (b + 1) * bankBytes));
            putRecords(*bankStore(doc, firstBank + BankIndex(b)), 0, std::vector<std::uint8_t>(from, to));
        }
        break;
    }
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
        switch (dump.function) {
        case Function::ProgramDump:
            // firstBank is an index into the bank table: programs start at 0 and combinations at
            // 4, so combination bank 2 is table index 6.
            putBankDump(doc, dump, 0);
            break;
        case Function::CombinationDump:
            putBankDump(doc, dump, 4);
            break;
        case Function::DrumKitDump:
            putRecords(doc.m_drumKits, dump.kind() == DumpKind::Single ? std::size_t(dump.number()) : 0, dump.data);
            break;
        case Function::GlobalDump:
            // The size must match exactly, because putRecords() would otherwise take the front of
            // a longer block as a record.
            if (dump.data.size() == GlobalRecord::kSize)
                putRecords(doc.m_globals, 0, dump.data);
            else
                leftOut.push_back("The instrument's global block holds " + std::to_string(dump.data.size()) +
                                  " bytes, not the " + std::to_string(GlobalRecord::kSize) +
                                  " of a PCG file's: it was left out.");
            break;
        default:
            break;
        }
    }
    return leftOut;
}

} // namespace quorvex
