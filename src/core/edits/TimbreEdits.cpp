#include "TimbreEdits.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// std
#include <cstring>

namespace quorvex {

namespace {

/// The combination, or why there is none to edit.
std::optional<Refusal> checkCombination(const CMDIDoc& doc, BankIndex bank, int item)
{
    if (!isCombinationBank(bank))
        return Refusal{RefusalReason::NoTimbres};
    const int count = static_cast<int>(bankStore(doc, bank)->size());
    if (item < 0 || item >= count)
        return Refusal{RefusalReason::NoSuchItem, item, count};
    return std::nullopt;
}

/// How many programs the bank of a timbre bank code holds; 0 for a code that names none.
int programCount(const CMDIDoc& doc, int code)
{
    const RecordStore* store = bankStore(doc, bankIndexOfTimbreBank(code));
    return store ? static_cast<int>(store->size()) : 0;
}

/// The editor's list of programs for one timbre while it shows bank `code`:
/// the bank's items, and after them an entry that stands for the timbre's
/// own program when it lies beyond the end of its own bank.
struct ProgramList {
    int items = 0;
    int mark = -1; ///< the entry for the timbre's own program; -1: none
    [[nodiscard]] int count() const { return items + (mark >= 0 ? 1 : 0); }
};

ProgramList programList(const CMDIDoc& doc, const std::uint8_t* combination, int t, int code)
{
    ProgramList list{programCount(doc, code)};
    if (code == timbreBank(combination, t) && timbreProgram(combination, t) >= list.items)
        list.mark = list.items;
    return list;
}

} // namespace

EditResult setTimbre(CMDIDoc& doc, BankIndex bank, int item, int timbre, const TimbreChange& change)
{
    return doc.apply("Edit", [&](CMDIDoc& d) {
        if (const auto refusal = checkCombination(d, bank, item))
            return EditResult::refused(*refusal);
        if (timbre < 0 || timbre >= kTimbreCount)
            return EditResult::refused({RefusalReason::NoSuchItem, timbre, kTimbreCount});
        std::uint8_t* stored = bankStore(d, bank)->recordBytes(static_cast<std::size_t>(item));
        CombinationRecord edited;
        std::memcpy(edited.data(), stored, CombinationRecord::kSize);
        std::uint8_t* combination = edited.data();
        const int own = timbreProgram(combination, timbre);

        // The row as the editor opens it: the bank and program shown (a code
        // beyond the five banks shows none), the row enabled unless OFF.
        const int ownCode = timbreBank(combination, timbre);
        int code = ownCode <= kTimbreBankSolo ? ownCode : -1;
        ProgramList list = programList(d, combination, timbre, ownCode);
        int program = list.mark >= 0 ? list.mark : own;
        bool enabled = timbreMode(combination, timbre) != kTimbreOff;
        int mode = timbreMode(combination, timbre);
        if (change.mode) {
            mode = *change.mode;
            enabled = mode != kTimbreOff;
        }
        if ((change.bank || change.program) && !enabled)
            return EditResult::refused({RefusalReason::TimbreIsOff, timbre});
        if (change.bank) {
            // Another bank's list keeps the program chosen when it holds it.
            code = *change.bank;
            list = programList(d, combination, timbre, code);
            program = own < list.items ? own : list.mark;
        }
        if (change.program) {
            if (*change.program >= list.count())
                return EditResult::refused({RefusalReason::NoSuchProgram, *change.program, list.count(), timbre});
            program = *change.program;
        }

        // OK: every row's mode and channel as the editor offers them; the
        // bank and program of this one as chosen, the entry for its own
        // program keeping it.
        for (int t = 0; t < kTimbreCount; ++t) {
            int m = t == timbre ? mode : timbreMode(combination, t);
            int channel = t == timbre && change.channel ? *change.channel : timbreChannel(combination, t);
            if (m > kTimbreExt)
                m = kTimbreOff;
            if (channel > kTimbreChannelGlobal)
                channel = kTimbreChannelGlobal;
            setTimbreModeChannel(combination, t, m, channel);
        }
        if (code != -1)
            setTimbreBank(combination, timbre, code);
        if (program != -1 && program != list.mark)
            setTimbreProgram(combination, timbre, program);

        EditResult result;
        RecordStore& store = *bankStore(d, bank);
        // Stored, the combination is an item of the file, also where a placeholder stood.
        if (std::memcmp(stored, combination, CombinationRecord::kSize) != 0
            || store.isPlaceholder(static_cast<std::size_t>(item))) {
            std::memcpy(stored, combination, CombinationRecord::kSize);
            store.setPlaceholder(static_cast<std::size_t>(item), false);
            result.banks.set(static_cast<std::size_t>(bank));
            result.count = 1;
        }
        result.positions = {item};
        d.SetModifiedFlag(true);
        return result;
    });
}

EditResult storeTimbres(CMDIDoc& doc, BankIndex bank, int item, const CombinationRecord& edited)
{
    return doc.apply("Edit", [&](CMDIDoc& d) {
        if (const auto refusal = checkCombination(d, bank, item))
            return EditResult::refused(*refusal);
        std::uint8_t* stored = bankStore(d, bank)->recordBytes(static_cast<std::size_t>(item));
        EditResult result;
        std::memcpy(stored + kTimbresOffset, edited.data() + kTimbresOffset, kTimbreCount * kTimbreSize);
        bankStore(d, bank)->setPlaceholder(static_cast<std::size_t>(item), false);
        result.banks.set(static_cast<std::size_t>(bank));
        result.count = 1;
        result.positions = {item};
        d.SetModifiedFlag(true);
        return result;
    });
}

} // namespace quorvex
