/*
 * Builds the ordered messages of a transfer, each with the answer it expects, and words the
 * questions and notes that go with them; nothing is sent from here. For a send, sendTarget checks
 * the selection and splits it into items with a place and items left out, and addItemSteps turns
 * that target into steps. The same target also words the question, so what the user agrees to and
 * what is planned come from one calculation. Whole documents go through the same path bank by
 * bank, while a receive is a list of requests and an audition a mode change followed by one
 * record.
 */
#include "TransferPlan.h"

// core
#include "TransferError.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordContainer.h"
#include "core/document/SyxFile.h"
#include "core/sysex/Packing.h"

// std
#include <algorithm>
#include <cstdio>

namespace quorvex {

namespace {

using sysex::DumpKind;
using sysex::Function;

// Flags for protectMask, so a plan that writes both programs and combinations carries both. Drum
// kits and the global block add none.
constexpr int kProtectPrograms = 1 << 0;
constexpr int kProtectCombinations = 1 << 1;

std::string bankLetterOf(BankIndex bank)
{
    return std::string(1, char('A' + bank % 4));
}

// Pads with zeros to three digits: 7 gives "007". snprintf cuts off what the buffer cannot hold.
std::string threeDigits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

// A view into the document's store, not a copy: it holds only while the store is left unchanged.
// Neither the bank nor the item is checked here, so callers check them first.
std::span<const std::uint8_t> recordOf(const CMDIDoc& doc, BankIndex bank, int item)
{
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
    step.answer = Function::DataLoadCompleted;
    // The bare frame that messageSize counts, with no parameters and no data: five bytes in front
    // and F7 at the end.
    step.answerBytes = 6;
    step.what = std::move(what);
    return step;
}

// Unlike dataStep, the answer here is the dump itself, so its function and full size depend on
// what is asked for.
TransferStep requestStep(sysex::Message message, Function answer, std::size_t answerBytes, std::string what)
{
    TransferStep step;
    step.message = std::move(message);
    step.answer = answer;
    step.answerBytes = answerBytes;
    step.what = std::move(what);
    return step;
}

/// Adds the steps that send a target's items: a whole bank as one dump (of
/// every drum kit, for Drums) when every item of it goes to its own place,
/// else one dump per item.
void addItemSteps(TransferPlan& plan, const CMDIDoc& doc, const SendTarget& target, int channel)
{
    // sendTarget refuses a source bank without a syxItem, which is why it can be dereferenced here
    // unchecked.
    const SyxItemKind kind = *kBanks[std::size_t(target.bank)].syxItem;
    // Bits are added, never assigned, because sendDocumentPlan calls this once per bank on the
    // same plan.
    if (kind == SyxItemKind::Program)
        plan.protectMask |= kProtectPrograms;
    else if (kind == SyxItemKind::Combination)
        plan.protectMask |= kProtectCombinations;
    // The target must hold an item, since the first one is read. sendTarget lets at most one
    // global block through, so one step is enough.
    if (kind == SyxItemKind::Global) {
        plan.steps.push_back(dataStep(sysex::globalDump(channel, recordOf(doc, target.bank, target.items.front())),
                                      std::string(kBanks[std::size_t(target.toBank)].label)));
        return;
    }
    const RecordStore& store = *bankStore(doc, target.bank);
    // A whole dump carries no place per record, so the bank must be complete and unmoved. In a
    // bank of 128 places, one placeholder leaves 127 items, which go as 127 single dumps. The
    // store's size is tested too because bankBytes copies every record: a file with 30 drum kits
    // for 24 places must go kit by kit, even though 24 items were chosen.
    const auto places = std::size_t(syxPlaces(target.bank));
    // A whole bank goes as one dump: one answer to wait for instead of 128.
    if (target.items.size() == places && store.size() == places && target.ownPlaces()) {
        const DumpKind whole = kind == SyxItemKind::DrumKit ? DumpKind::Every : DumpKind::Bank;
        plan.steps.push_back(dataStep(syxItemDump(kind, channel, whole, bankNumber(target.bank), 0,
                                                  bankBytes(doc, target.bank)),
                                      std::string(kBanks[std::size_t(target.bank)].label)));
        return;
    }
    // items and places run in parallel: items[i] says which record is read from the document,
    // places[i] where it lands. Item 5 bound for place 40 sends the data of record 5 addressed to
    // 40, and the step is named after place 40.
    for (std::size_t i = 0; i < target.items.size(); ++i)
        plan.steps.push_back(dataStep(syxItemDump(kind, channel, DumpKind::Single, bankNumber(target.toBank),
                                                  target.places[i], recordOf(doc, target.bank, target.items[i])),
                                      placeText(target.toBank, target.places[i])));
}

std::string countText(std::size_t n, const char* one, const char* many)
{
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

// Counts both directions, what is sent and the answer expected to each step, so a receive is
// measured mostly by its dumps and a send by its messages.
std::size_t TransferPlan::totalBytes() const
{
    std::size_t total = 0;
    for (const TransferStep& step : steps)
        total += messageSize(step.message.params.size(), step.message.data.size()) + step.answerBytes;
    return total;
}

// Takes the data's size before packing and counts it packed; parameters are counted as they are.
// One parameter byte therefore gives 7 bytes plus the packed data.
std::size_t messageSize(std::size_t parameterBytes, std::size_t dataBytes)
{
    // F0 42 3g 3B ff, the parameters, the packed data, F7.
    return 5 + parameterBytes + sysex::packedSize(dataBytes) + 1;
}

std::optional<ReceivedBank> receivedAs(BankIndex bank)
{
    // A bank is received in the dump its items travel in; one the
    // instrument gives no address (Solo) is not received at all.
    if (!isBank(bank) || !kBanks[static_cast<std::size_t>(bank)].syxItem)
        return std::nullopt;
    switch (*kBanks[static_cast<std::size_t>(bank)].syxItem) {
    case SyxItemKind::Program: return ReceivedBank{ReceiveWhat::ProgramBank, bankNumber(bank)};
    case SyxItemKind::Combination: return ReceivedBank{ReceiveWhat::CombinationBank, bankNumber(bank)};
    // Drum kits and the global block are not asked for by bank, so the number is a fixed 0. Banks
    // that share such a dump thus compare equal in receivePlan.
    case SyxItemKind::DrumKit: return ReceivedBank{ReceiveWhat::DrumKits, 0};
    case SyxItemKind::Global: return ReceivedBank{ReceiveWhat::Global, 0};
    }
    return std::nullopt;
}

// The bank matters only for program and combination banks; the other cases ignore it. Each case
// but Everything adds exactly one step.
TransferPlan receivePlan(ReceiveWhat what, int bank, int channel)
{
    TransferPlan plan;
    plan.receives = true;
    // Brings any number into 0-3: 5 becomes 1, bank B, and -1, whose remainder is -1, is raised to
    // 0.
    const int letter = std::clamp(bank % 4, 0, 3);
    switch (what) {
    case ReceiveWhat::Everything: {
        // The keyboard's all data dump has no published block order, so
        // everything is asked for part by part, each in a published dump:
        // every bank of the table that the instrument addresses, in the
        // table's order, a dump that carries several banks asked for once.
        std::optional<ReceivedBank> last;
        // Only the dump asked for last is compared, so banks that share a dump must stand next to
        // each other in the table to be asked for once.
        for (BankIndex b = 0; b < kBankCount; ++b) {
            const std::optional<ReceivedBank> received = receivedAs(b);
            if (!received || (last && last->what == received->what && last->bank == received->bank))
                continue;
            // receivedAs never gives Everything, so the call goes one level deep and its plan has
            // a front step to take.
            plan.steps.push_back(receivePlan(received->what, received->bank, channel).steps.front());
            last = received;
        }
        break;
    }
    case ReceiveWhat::ProgramBank:
        // The expected answer is always a full bank of 128, however many programs the user has in
        // mind.
        plan.steps.push_back(requestStep(sysex::programRequest(channel, DumpKind::Bank, letter), Function::ProgramDump,
                                         messageSize(4, 128 * sysex::kProgramBytes), "Program " + bankLetterOf(letter)));
        break;
    case ReceiveWhat::CombinationBank:
        plan.steps.push_back(requestStep(sysex::combinationRequest(channel, DumpKind::Bank, letter),
                                         Function::CombinationDump, messageSize(4, 128 * sysex::kCombinationBytes),
                                         "Combination " + bankLetterOf(letter)));
        break;
    case ReceiveWhat::DrumKits:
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

// Both the bank and every single place must agree. Global block 1 sent to place 0 is therefore not
// in its own place.
bool SendTarget::ownPlaces() const
{
    return bank == toBank && items == places;
}

std::string SendTarget::leftOutText() const
{
    std::string text;
    // noPlace holds item numbers of the source bank, not the places they would have had. With drum
    // kits 24 and 25 over, the text lists 024–025 and says that the bank ends at 023, the last of
    // 24 places.
    if (!noPlace.empty()) {
        const bool plural = noPlace.size() != 1;
        if (toBank == kBankGlobals)
            text = countText(noPlace.size(), "global block is", "global blocks are")
                + " left out: the instrument has one.";
        else
            text = std::to_string(noPlace.size()) + " " + itemWord(bank, plural) + " (" + placesText(noPlace) + ") "
                + (plural ? "are" : "is") + " left out: the instrument's " + std::string(kBanks[std::size_t(toBank)].label)
                + " ends at " + threeDigits(syxPlaces(toBank) - 1) + ".";
    }
    // Placeholders get their own sentence, because here the file lacks the item and not the
    // instrument the place. Both sentences can appear, parted by a space.
    if (!notInFile.empty()) {
        const bool plural = notInFile.size() != 1;
        text += (text.empty() ? "" : " ") + countText(notInFile.size(), "selected place", "selected places") + " ("
            + placesText(notInFile) + ") " + (plural ? "are" : "is") + " not in this file and "
            + (plural ? "are" : "is") + " left out.";
    }
    return text;
}

// Throws Unsendable when the request as a whole makes no sense; single items that cannot go are
// gathered in noPlace and notInFile instead. The target can therefore come back with no items,
// which sendPlan refuses.
SendTarget sendTarget(const CMDIDoc& doc, BankIndex bank, std::span<const int> items, std::optional<BankIndex> toBank,
                      std::optional<int> firstPlace)
{
    if (const BankInfo* info = isBank(bank) ? &kBanks[std::size_t(bank)] : nullptr; info && !info->syxItem)
        throw TransferError(TransferError::Kind::Unsendable,
                            std::string(info->label) + " " + std::string(info->itemWords)
                                + " cannot be sent: the instrument's MIDI implementation gives the " + std::string(info->label)
                                + " bank no address.");
    const RecordStore* store = bankStore(doc, bank);
    if (!store || items.empty())
        throw TransferError(TransferError::Kind::Unsendable, "No items are selected.");
    // From here on every item is a valid index into the store, which isPlaceholder below and
    // recordOf later rely on.
    for (int item : items)
        if (item < 0 || std::size_t(item) >= store->size())
            throw TransferError(TransferError::Kind::Unsendable,
                                std::string(kBanks[std::size_t(bank)].label) + " has no item " + threeDigits(item) + ".");
    SendTarget target;
    target.bank = bank;
    target.toBank = toBank.value_or(bank);
    // The kinds must agree because records are copied as they are: programs may go to another
    // program bank but not to a combination bank. isBank is tested first, so the table is not read
    // with a number outside it.
    if (!isBank(target.toBank) || kBanks[std::size_t(target.toBank)].kind != kBanks[std::size_t(bank)].kind)
        throw TransferError(TransferError::Kind::Unsendable,
                            std::string(kBanks[std::size_t(bank)].label) + " " + std::string(kBanks[std::size_t(bank)].itemWords)
                                + " cannot be sent to "
                                + (isBank(target.toBank) ? std::string(kBanks[std::size_t(target.toBank)].label) : "that bank")
                                + ".");
    const int places = syxPlaces(target.toBank);
    if (firstPlace && (*firstPlace < 0 || *firstPlace >= places))
        throw TransferError(TransferError::Kind::Unsendable,
                            "The instrument's " + std::string(kBanks[std::size_t(target.toBank)].label) + " has no place "
                                + threeDigits(*firstPlace) + ".");
    // Places are given out in the bank's order, not in the order of selection, and an item listed
    // twice goes once. unique drops only neighbours, so the sort has to come first.
    std::vector<int> sorted(items.begin(), items.end());
    std::ranges::sort(sorted);
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    int next = firstPlace.value_or(0);
    // Placeholders are skipped before a place is handed out, so they leave no gap: items 3, 4 and
    // 7 sent from place 10, with 4 a placeholder, put 3 at 10 and 7 at 11. Without a first place
    // each item keeps its own number.
    for (const int item : sorted) {
        if (store->isPlaceholder(std::size_t(item))) {
            target.notInFile.push_back(item);
            continue;
        }
        // The global block has no place of its own: the instrument holds one.
        int place = firstPlace ? next++ : item;
        // The first block that is no placeholder gets place 0, whatever its number. Later ones get
        // a place just past the end, so the test below puts them in noPlace.
        if (target.toBank == kBankGlobals)
            place = target.items.empty() ? 0 : places;
        // Items that run over the end are left out, not wrapped round. Ten items 0-9 sent from
        // place 120 of a 128-place bank put 0-7 at 120-127 and leave out 8 and 9.
        if (place >= places) {
            target.noPlace.push_back(item);
            continue;
        }
        // These two lists must grow together, as addItemSteps pairs them by index.
        target.items.push_back(item);
        target.places.push_back(place);
    }
    return target;
}

TransferPlan sendPlan(const CMDIDoc& doc, const SendTarget& target, int channel)
{
    // A target that leaves some items out is accepted, since sendQuestion has a sentence for them;
    // only one with nothing to send is refused. The reasons it was left empty follow in the
    // message.
    if (target.items.empty())
        throw TransferError(TransferError::Kind::Unsendable, "Nothing can be sent. " + target.leftOutText());
    TransferPlan plan;
    plan.writesMemory = true;
    addItemSteps(plan, doc, target, channel);
    return plan;
}

// The strict way to send: where sendPlan goes on with what is left, this throws if anything would
// be left out. No other bank or first place can be chosen here.
TransferPlan sendItemsPlan(const CMDIDoc& doc, BankIndex bank, std::span<const int> items, int channel)
{
    const SendTarget target = sendTarget(doc, bank, items);
    // Comes before the general test so that drum kits without a place get their own wording. Only
    // the first such kit is named.
    if (bank == kBankDrums && !target.noPlace.empty())
        throw TransferError(TransferError::Kind::Unsendable, "The instrument has 24 drum kits: drum kit "
                                                                 + threeDigits(target.noPlace.front())
                                                                 + " has no place in it.");
    if (target.leavesOut())
        throw TransferError(TransferError::Kind::Unsendable, target.leftOutText());
    return sendPlan(doc, target, channel);
}

std::string sendQuestion(const SendTarget& target)
{
    std::string text;
    // In this case items and places are the same list, so the shorter question names it once.
    // Otherwise both source and destination are spelt out.
    if (target.ownPlaces()) {
        text = sendItemsQuestion(target.toBank, target.places);
    } else {
        const bool plural = target.items.size() != 1;
        text = "Send " + std::to_string(target.items.size()) + " " + itemWord(target.bank, plural) + " ("
            + std::string(kBanks[std::size_t(target.bank)].label) + " " + placesText(target.items) + ") to "
            + std::string(kBanks[std::size_t(target.toBank)].label) + " " + placesText(target.places)
            + " in the instrument? " + (plural ? "They replace what is there." : "It replaces what is there.");
    }
    if (target.leavesOut())
        text += " " + target.leftOutText();
    return text;
}

namespace {

/// Every item of a bank, each to its own place; none for a bank without SysEx or without items.
std::optional<SendTarget> wholeBankTarget(const CMDIDoc& doc, BankIndex bank)
{
    const RecordStore& store = *bankStore(doc, bank);
    // An empty bank has to stop here, because sendTarget throws when given no items and one empty
    // bank would then end the whole document's plan.
    if (!kBanks[std::size_t(bank)].syxItem || store.size() == 0)
        return std::nullopt;
    std::vector<int> items(store.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = int(i);
    // The target may still hold no items, when the bank has only placeholders, so callers test for
    // that or count zero.
    return sendTarget(doc, bank, items);
}

/// What sending a whole document leaves out, one sentence a bank: "6 drum
/// kits are left out: the instrument has 24." (`past`: "were").
std::string documentLeftOut(const CMDIDoc& doc, bool past)
{
    std::string text;
    // Puts a space before each sentence but the first.
    const auto add = [&text](const std::string& sentence) { text += (text.empty() ? "" : " ") + sentence; };
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        const BankInfo& info = kBanks[std::size_t(bank)];
        const std::size_t size = bankStore(doc, bank)->size();
        // A bank without an address is counted by its records, as wholeBankTarget gives no target
        // for it. The reason is added only in the past wording.
        if (!info.syxItem) {
            if (size > 0)
                add(std::to_string(size) + " " + std::string(info.label) + " " + (size == 1 ? "program" : "programs")
                    + (size == 1 ? (past ? " was" : " is") : (past ? " were" : " are")) + " left out"
                    + (past ? ": the instrument's MIDI implementation gives the " + std::string(info.label)
                                  + " bank no address."
                            : "."));
            continue;
        }
        const std::optional<SendTarget> target = wholeBankTarget(doc, bank);
        // Only items beyond the instrument's places are told here; placeholders, which stand in
        // notInFile, are passed over without a word.
        if (!target || target->noPlace.empty())
            continue;
        const std::size_t n = target->noPlace.size();
        const bool plural = n != 1;
        add(std::to_string(n) + " " + (bank == kBankGlobals ? (plural ? "global blocks" : "global block")
                                                             : itemWord(bank, plural))
            + (plural ? (past ? " were" : " are") : (past ? " was" : " is")) + " left out: the instrument has "
            + (bank == kBankGlobals ? std::string("one") : std::to_string(syxPlaces(bank))) + ".");
    }
    return text;
}

} // namespace

TransferPlan sendDocumentPlan(const CMDIDoc& doc, int channel)
{
    TransferPlan plan;
    plan.writesMemory = true;
    // Banks go in the table's order. One with placeholders only is skipped: addItemSteps would set
    // its protect flag for nothing and, for the global block, read the front of an empty list.
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        if (const std::optional<SendTarget> target = wholeBankTarget(doc, bank); target && !target->items.empty())
            addItemSteps(plan, doc, *target, channel);
    if (plan.steps.empty())
        throw TransferError(TransferError::Kind::Unsendable, "The document holds nothing the instrument can take.");
    // The wording is in the past tense, while sendDocumentQuestion asks for the present, before
    // anything is sent.
    plan.note = documentLeftOut(doc, true);
    return plan;
}

// Sets neither writesMemory nor protectMask, since the record goes out as a current program or
// combination and not to a numbered place in a bank.
TransferPlan auditionPlan(const CMDIDoc& doc, BankIndex bank, int item, int channel)
{
    const RecordStore* store = bankStore(doc, bank);
    if (!store || item < 0 || std::size_t(item) >= store->size())
        throw TransferError(TransferError::Kind::Unsendable, "No item is selected.");
    TransferPlan plan;
    if (isProgramBank(bank)) {
        // The mode change is a step of its own with its own answer, placed ahead of the record so
        // that the instrument is in the edit mode when the record comes.
        plan.steps.push_back(dataStep(sysex::modeChange(channel, sysex::kModeProgramEdit), "Prog Edit mode"));
        plan.steps.push_back(dataStep(sysex::currentProgramDump(channel, recordOf(doc, bank, item)), placeText(bank, item)));
    } else if (isCombinationBank(bank)) {
        plan.steps.push_back(dataStep(sysex::modeChange(channel, sysex::kModeCombinationEdit), "Combi Edit mode"));
        plan.steps.push_back(
            dataStep(sysex::currentCombinationDump(channel, recordOf(doc, bank, item)), placeText(bank, item)));
        // A combination's dump carries the combination alone; no step here sends the programs it
        // uses.
        plan.note = "The combination's timbres play the programs the instrument holds at their places, "
                    "not the programs of this file.";
    } else {
        throw TransferError(TransferError::Kind::Unsendable, "Only programs and combinations can be auditioned.");
    }
    return plan;
}

std::string placeText(BankIndex bank, int item)
{
    // The instrument holds one global block, so a number would tell the user nothing.
    if (bank == kBankGlobals)
        return "Globals";
    return std::string(kBanks[std::size_t(bank)].label) + " " + threeDigits(item);
}

std::string placesText(std::span<const int> items)
{
    std::string text;
    // Each pass takes the longest run of consecutive numbers from i to j and goes on after it: 0,
    // 1, 2, 5 gives "000–002, 005". The list should be ascending and without repeats, as
    // sendTarget makes it; numbers out of order are not joined. An empty list gives an empty text.
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i;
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
    if (bank == kBankGlobals)
        return "Send the global block to the instrument? It replaces what is there.";
    const bool plural = items.size() != 1;
    return "Send " + std::to_string(items.size()) + " " + itemWord(bank, plural) + " to " +
           std::string(kBanks[std::size_t(bank)].label) + " " + placesText(items) + " in the instrument? " +
           (plural ? "They replace what is there." : "It replaces what is there.");
}

std::string sendDocumentQuestion(const CMDIDoc& doc)
{
    // What goes: every item but placeholders, as far as the instrument has places.
    const auto sent = [&doc](BankKind kind) {
        std::size_t n = 0;
        // The loop stops at the first bank of another kind, so it counts on the banks of a kind
        // standing together in the table. A bank without an address has no target and adds
        // nothing.
        for (BankIndex bank = firstBankOf(kind); isBankOf(bank, kind); ++bank)
            if (const std::optional<SendTarget> target = wholeBankTarget(doc, bank))
                n += target->items.size();
        return n;
    };
    // Programs, combinations and drum kits are named even when their count is zero; the global
    // block only when one goes.
    std::string text = "Send the whole document (" + countText(sent(BankKind::Program), "program", "programs") + ", " +
                       countText(sent(BankKind::Combination), "combination", "combinations") + ", " +
                       countText(sent(BankKind::Drums), "drum kit", "drum kits") +
                       (sent(BankKind::Globals) ? ", the global block" : "") +
                       ") to the same places in the instrument? It replaces what is there.";
    if (const std::string leftOut = documentLeftOut(doc, false); !leftOut.empty())
        text += " " + leftOut;
    return text;
}

} // namespace quorvex
