/*
 * Builds the list of messages for a transfer before anything is sent, and the texts that describe
 * it to the user. Each step pairs an outgoing message with the answer expected, that answer's size
 * and a name for it. Sending copies records out of the document's stores and waits for a
 * completion message; receiving sends requests that are answered by the dumps themselves.
 * Selections with no place in the instrument are refused with TransferError while planning, so no
 * partial plan is returned.
 */
#include "TransferPlan.h"

// core
#include "TransferError.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordContainer.h"
#include "core/sysex/Packing.h"

// std
#include <algorithm>
#include <cstdio>

namespace quorvex {

namespace {

using sysex::DumpKind;
using sysex::Function;

// Separate bits, joined in the plan's protectMask as banks are added: a plan with both programs
// and combinations has 3. Drum kits and globals add none.
constexpr int kProtectPrograms = 1 << 0;
constexpr int kProtectCombinations = 1 << 1;

std::string bankLetterOf(BankIndex bank)
{
    // Works for a table index as well as a number from 0 to 3: index 6 is combination bank 'C',
    // since 6 % 4 is 2.
    return std::string(1, char('A' + bank % 4));
}

std::string threeDigits(int n)
{
    // Pads with zeros, so 7 becomes "007". The size limit keeps the text within the buffer.
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

std::span<const std::uint8_t> recordOf(const CMDIDoc& doc, BankIndex bank, int item)
{
    // The result is a view into the store, not a copy: it is good while the store is unchanged.
    // The callers check that the item exists first.
    const RecordStore& store = *bankStore(doc, bank);
    return {store.recordBytes(std::size_t(item)), store.recordSize()};
}

/// The bank's records, one after another.
std::vector<std::uint8_t> bankBytes(const CMDIDoc& doc, BankIndex bank)
{
    const RecordStore& store = *bankStore(doc, bank);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(store.size() * store.recordSize());
    for (std::size_t i = 0; i < store.size(); ++i)
        bytes.insert(bytes.end(), store.recordBytes(i), store.recordBytes(i) + store.recordSize());
    return bytes;
}

TransferStep dataStep(sysex::Message message, std::string what)
{
    TransferStep step;
    step.message = std::move(message);
    // A message that writes or changes something is answered by a bare completion, without
    // parameters or data: the 5 bytes before them and the closing F7 make 6.
    step.answer = Function::DataLoadCompleted;
    step.answerBytes = 6;
    step.what = std::move(what);
    return step;
}

TransferStep requestStep(sysex::Message message, Function answer, std::size_t answerBytes, std::string what)
{
    TransferStep step;
    step.message = std::move(message);
    // Here the answer is the dump asked for, so its size depends on what is requested and the
    // caller works it out with messageSize().
    step.answer = answer;
    step.answerBytes = answerBytes;
    step.what = std::move(what);
    return step;
}

/// Adds the steps that send items of one bank: the whole bank as one dump
/// when all 128 go, else one dump per item.
void addItemSteps(TransferPlan& plan, const CMDIDoc& doc, BankIndex bank, std::span<const int> items, int channel)
{
    // Positions are not checked here. Callers pass existing, distinct ones: 128 positions are
    // taken to mean the whole bank, which would not hold if one came twice.
    const RecordStore& store = *bankStore(doc, bank);
    // A whole bank goes as one dump: one answer to wait for instead of 128.
    const bool wholeBank = items.size() == sysex::kItemsPerBank && store.size() == sysex::kItemsPerBank;
    // Banks come in groups of four in the table, so the remainder is the bank number the message
    // carries.
    const int letter = bank % 4;
    if (isProgramBank(bank)) {
        plan.protectMask |= kProtectPrograms;
        if (wholeBank) {
            plan.steps.push_back(dataStep(sysex::programDump(channel, DumpKind::Bank, letter, 0, bankBytes(doc, bank)),
                                          std::string(kBanks[std::size_t(bank)].label)));
            return;
        }
        for (int item : items)
            plan.steps.push_back(dataStep(
                sysex::programDump(channel, DumpKind::Single, letter, item, recordOf(doc, bank, item)),
                placeText(bank, item)));
    } else if (isCombinationBank(bank)) {
        plan.protectMask |= kProtectCombinations;
        if (wholeBank) {
            plan.steps.push_back(dataStep(
                sysex::combinationDump(channel, DumpKind::Bank, letter, 0, bankBytes(doc, bank)),
                std::string(kBanks[std::size_t(bank)].label)));
            return;
        }
        for (int item : items)
            plan.steps.push_back(dataStep(
                sysex::combinationDump(channel, DumpKind::Single, letter, item, recordOf(doc, bank, item)),
                placeText(bank, item)));
    } else if (bank == kBankDrums) {
        // bankBytes() packs whatever the store holds, so the store itself must have exactly the
        // instrument's number of kits. A larger store goes kit by kit even when that many are
        // selected.
        if (items.size() == sysex::kDrumKitCount && store.size() == sysex::kDrumKitCount) {
            plan.steps.push_back(dataStep(sysex::drumKitDump(channel, DumpKind::Every, 0, bankBytes(doc, bank)), "Drums"));
            return;
        }
        for (int item : items)
            plan.steps.push_back(dataStep(sysex::drumKitDump(channel, DumpKind::Single, item, recordOf(doc, bank, item)),
                                          placeText(bank, item)));
    } else if (bank == kBankGlobals) {
        // There is one global record, so the selection plays no part and record 0 goes.
        plan.steps.push_back(dataStep(sysex::globalDump(channel, recordOf(doc, bank, 0)), "Globals"));
    }
}

std::string countText(std::size_t n, const char* one, const char* many)
{
    // Zero takes the plural: "0 drum kits", "1 drum kit", "2 drum kits".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

const char* itemWord(BankIndex bank, bool plural)
{
    if (isProgramBank(bank))
        return plural ? "programs" : "program";
    if (isCombinationBank(bank))
        return plural ? "combinations" : "combination";
    if (bank == kBankDrums)
        return plural ? "drum kits" : "drum kit";
    return plural ? "items" : "item";
}

} // namespace

std::size_t TransferPlan::totalBytes() const
{
    // Counts both directions, the message and its expected answer, so a receive is measured mostly
    // by its dumps and a send by its messages.
    std::size_t total = 0;
    for (const TransferStep& step : steps)
        total += messageSize(step.message.params.size(), step.message.data.size()) + step.answerBytes;
    return total;
}

std::size_t messageSize(std::size_t parameterBytes, std::size_t dataBytes)
{
    // F0 42 3g 3B ff, the parameters, the packed data, F7.
    return 5 + parameterBytes + sysex::packedSize(dataBytes) + 1;
}

std::optional<ReceivedBank> receivedAs(BankIndex bank)
{
    // The index is tested before it is used on the bank table; a number outside it gives an empty
    // result.
    if (!isBank(bank))
        return std::nullopt;
    switch (kBanks[static_cast<std::size_t>(bank)].kind) {
    case BankKind::Program: return ReceivedBank{ReceiveWhat::ProgramBank, bankNumber(bank)};
    case BankKind::Combination: return ReceivedBank{ReceiveWhat::CombinationBank, bankNumber(bank)};
    case BankKind::Drums: return ReceivedBank{ReceiveWhat::DrumKits, 0};
    case BankKind::Globals: return ReceivedBank{ReceiveWhat::Global, 0};
    // The Solo bank gives an empty result too, which is how it stays out of the choices for
    // receiving.
    case BankKind::Solo: break;
    }
    return std::nullopt;
}

TransferPlan receivePlan(ReceiveWhat what, int bank, int channel)
{
    TransferPlan plan;
    plan.receives = true;
    // Table indexes and bank numbers both work: 6 gives 2. In C++ the remainder of a negative
    // number is not positive, so -1 stays -1 and the clamp makes it 0.
    const int letter = std::clamp(bank % 4, 0, 3);
    switch (what) {
    case ReceiveWhat::Everything:
        // The keyboard's all data dump has no published block order, so
        // everything is asked for part by part, each in a published dump.
        for (int b = 0; b < 4; ++b)
            plan.steps.push_back(receivePlan(ReceiveWhat::ProgramBank, b, channel).steps.front());
        for (int b = 0; b < 4; ++b)
            plan.steps.push_back(receivePlan(ReceiveWhat::CombinationBank, b, channel).steps.front());
        plan.steps.push_back(receivePlan(ReceiveWhat::DrumKits, 0, channel).steps.front());
        plan.steps.push_back(receivePlan(ReceiveWhat::Global, 0, channel).steps.front());
        break;
    case ReceiveWhat::ProgramBank:
        // The expected size is that of a full bank of 128 programs, with 4 parameter bytes in the
        // answer.
        plan.steps.push_back(requestStep(sysex::programRequest(channel, DumpKind::Bank, letter), Function::ProgramDump,
                                         messageSize(4, 128 * sysex::kProgramBytes), "Program " + bankLetterOf(letter)));
        break;
    case ReceiveWhat::CombinationBank:
        plan.steps.push_back(requestStep(sysex::combinationRequest(channel, DumpKind::Bank, letter),
                                         Function::CombinationDump, messageSize(4, 128 * sysex::kCombinationBytes),
                                         "Combination " + bankLetterOf(letter)));
        break;
    case ReceiveWhat::DrumKits:
        // The kits are asked for in one dump of the fixed number the instrument has. Its answer
        // has 3 parameter bytes, one fewer than a program or combination bank.
        plan.steps.push_back(requestStep(sysex::drumKitRequest(channel, DumpKind::Every), Function::DrumKitDump,
                                         messageSize(3, sysex::kDrumKitCount * sysex::kDrumKitBytes), "Drums"));
        break;
    case ReceiveWhat::Global:
        plan.steps.push_back(requestStep(sysex::globalRequest(channel), Function::GlobalDump,
                                         messageSize(1, GlobalRecord::kSize), "Globals"));
        break;
    }
    return plan;
}

TransferPlan sendItemsPlan(const CMDIDoc& doc, BankIndex bank, std::span<const int> items, int channel)
{
    // Tested first so that the user gets the real reason and not a general one about the
    // selection.
    if (bank == kBankSolo)
        throw TransferError(TransferError::Kind::Unsendable,
                            "Solo programs cannot be sent: the instrument's MIDI implementation gives the Solo bank no address.");
    const RecordStore* store = bankStore(doc, bank);
    if (!store || items.empty())
        throw TransferError(TransferError::Kind::Unsendable, "No items are selected.");
    // All items are checked before the first step is built, because recordOf() reads the store
    // without a check of its own.
    for (int item : items) {
        if (item < 0 || std::size_t(item) >= store->size())
            throw TransferError(TransferError::Kind::Unsendable,
                                std::string(kBanks[std::size_t(bank)].label) + " has no item " + threeDigits(item) + ".");
        // A document can hold more drum kits than the instrument, so being in the store is not
        // enough.
        if (bank == kBankDrums && std::size_t(item) >= sysex::kDrumKitCount)
            throw TransferError(TransferError::Kind::Unsendable,
                                "The instrument has 24 drum kits: drum kit " + threeDigits(item) + " has no place in it.");
    }
    TransferPlan plan;
    plan.writesMemory = true;
    addItemSteps(plan, doc, bank, items, channel);
    return plan;
}

TransferPlan sendDocumentPlan(const CMDIDoc& doc, int channel)
{
    TransferPlan plan;
    plan.writesMemory = true;
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        if (bank == kBankSolo)
            continue;
        const RecordStore& store = *bankStore(doc, bank);
        // The positions run from 0 up without a gap, limited to the bank's capacity, so a full
        // bank reaches addItemSteps() in the form that goes as one dump.
        std::vector<int> items(std::min<std::size_t>(store.size(), std::size_t(kBanks[std::size_t(bank)].capacity)));
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i] = int(i);
        // An empty bank is skipped, which also matters for the globals: addItemSteps() would read
        // record 0 whatever the list held.
        if (!items.empty())
            addItemSteps(plan, doc, bank, items, channel);
    }
    // A document with nothing but Solo programs ends here as well, because that bank was passed
    // over.
    if (plan.steps.empty())
        throw TransferError(TransferError::Kind::Unsendable, "The document holds nothing the instrument can take.");
    if (const std::size_t solo = doc.m_soloBank.size())
        plan.note = countText(solo, "Solo program was", "Solo programs were") +
                    " left out: the instrument's MIDI implementation gives the Solo bank no address.";
    return plan;
}

TransferPlan auditionPlan(const CMDIDoc& doc, BankIndex bank, int item, int channel)
{
    const RecordStore* store = bankStore(doc, bank);
    if (!store || item < 0 || std::size_t(item) >= store->size())
        throw TransferError(TransferError::Kind::Unsendable, "No item is selected.");
    // Unlike the sending plans, this one does not set writesMemory or a protect bit, as it stays
    // in the edit buffer.
    TransferPlan plan;
    if (isProgramBank(bank)) {
        // The order matters: the mode change comes first, so the instrument is in the matching
        // edit mode when the dump for its current program arrives.
        plan.steps.push_back(dataStep(sysex::modeChange(channel, sysex::kModeProgramEdit), "Prog Edit mode"));
        plan.steps.push_back(dataStep(sysex::currentProgramDump(channel, recordOf(doc, bank, item)), placeText(bank, item)));
    } else if (isCombinationBank(bank)) {
        plan.steps.push_back(dataStep(sysex::modeChange(channel, sysex::kModeCombinationEdit), "Combi Edit mode"));
        plan.steps.push_back(
            dataStep(sysex::currentCombinationDump(channel, recordOf(doc, bank, item)), placeText(bank, item)));
        plan.note = "The combination's timbres play the programs the instrument holds at their places, "
                    "not the programs of this file.";
    } else {
        throw TransferError(TransferError::Kind::Unsendable, "Only programs and combinations can be auditioned.");
    }
    return plan;
}

std::string placeText(BankIndex bank, int item)
{
    // The single global block has no number to show; other banks give texts such as the label
    // followed by "007".
    if (bank == kBankGlobals)
        return "Globals";
    return std::string(kBanks[std::size_t(bank)].label) + " " + threeDigits(item);
}

std::string placesText(std::span<const int> items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i;
        // Extends the run while the next position is one higher, then continues after it: 0, 1, 2,
        // 5 gives "000–002, 005". Positions must ascend for the runs to be found; in the order 2,
        // 1, 0 each would stand alone.
        while (j + 1 < items.size() && items[j + 1] == items[j] + 1)
            ++j;
        if (!text.empty())
            text += ", ";
        text += threeDigits(items[i]);
        if (j > i)
            text += "\u2013" + threeDigits(items[j]);
        i = j + 1;
    }
    return text;
}

std::string sendItemsQuestion(BankIndex bank, std::span<const int> items)
{
    // The globals get their own wording, since a count and a place would say nothing about a
    // single block.
    if (bank == kBankGlobals)
        return "Send the global block to the instrument? It replaces what is there.";
    const bool plural = items.size() != 1;
    return "Send " + std::to_string(items.size()) + " " + itemWord(bank, plural) + " to " +
           std::string(kBanks[std::size_t(bank)].label) + " " + placesText(items) + " in the instrument? " +
           (plural ? "They replace what is there." : "It replaces what is there.");
}

std::string sendDocumentQuestion(const CMDIDoc& doc)
{
    // Programs and combinations are added up over their banks. Solo programs are counted apart, so
    // the first number is not higher than what is sent.
    std::size_t programs = 0, combinations = 0;
    for (const auto& bank : doc.m_programBanks)
        programs += bank.size();
    for (const auto& bank : doc.m_combinationBanks)
        combinations += bank.size();
    std::string text = "Send the whole document (" + countText(programs, "program", "programs") + ", " +
                       countText(combinations, "combination", "combinations") + ", " +
                       countText(doc.m_drumKits.size(), "drum kit", "drum kits") +
                       (doc.m_globals.size() ? ", the global block" : "") +
                       ") to the same places in the instrument? It replaces what is there.";
    if (const std::size_t solo = doc.m_soloBank.size())
        text += " " + countText(solo, "Solo program is", "Solo programs are") + " left out.";
    return text;
}

} // namespace quorvex
