/*
 * Searches a document's combinations for timbres and the programs they play, and words the results
 * for the status bar and the combination editor. combinationsWithBrokenLinks and brokenLinksText
 * share one test, the timbre's program number against programCount of its bank code, so a position
 * the first returns gets a text from the second. unusedItems makes the opposite search, from a
 * bank to the timbres that play it.
 */
#include "CombinationLinks.h"

// core
#include "core/document/BankIndex.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// std
#include <cstdio>

namespace quorvex {

namespace {

/// The number of records in the bank a timbre bank code plays from; -1 for a code that names none.
int programCount(const CMDIDoc& doc, int bankCode)
{
    // An empty bank gives 0 and a code without a bank gives -1; brokenLinksText words the two
    // cases differently.
    const RecordStore* store = bankStore(doc, bankIndexOfTimbreBank(bankCode));
    return store ? static_cast<int>(store->size()) : -1;
}

} // namespace

std::string otherProgramsText(int timbres, std::string_view keeper)
{
    // The verb, the noun and the pronoun all change with one timbre, so the whole sentence has two
    // forms.
    if (timbres == 1)
        return "1 timbre now plays another program (" + std::string(keeper) + " keeps it)";
    return std::to_string(timbres) + " timbres now play other programs (" + std::string(keeper) + " keeps them)";
}

std::string linkCountsText(const LinkCounts& counts, std::string_view followed, std::string_view lost)
{
    std::string text = std::to_string(counts.followed) + " " + std::string(followed);
    // The followed count is printed even when it is 0, the lost count only above 0: 0 and 2 give
    // "0 timbres follow their programs; 2 used removed programs".
    if (counts.lost > 0)
        text += "; " + std::to_string(counts.lost) + " " + std::string(lost);
    return text;
}

std::string followText(const LinkCounts& counts)
{
    return linkCountsText(counts, "timbres follow their programs", "used removed programs");
}

std::vector<int> unusedItems(const CMDIDoc& doc, int bankCode)
{
    const int count = programCount(doc, bankCode);
    // Stops both 0 and -1 here, before the cast below would turn -1 into a huge size.
    if (count <= 0)
        return {};
    std::vector<bool> used(static_cast<std::size_t>(count), false);
    for (const auto& bank : doc.m_combinationBanks) {
        for (const CombinationRecord& record : bank) {
            const std::uint8_t* combination = record.data();
            for (int t = 0; t < kTimbreCount; ++t) {
                // A program number at or beyond the end of the bank has no flag to set, so it is
                // passed over; several timbres playing one item set the same flag.
                if (timbreUsesProgram(combination, t) && timbreBank(combination, t) == bankCode
                    && timbreProgram(combination, t) < count)
                    used[static_cast<std::size_t>(timbreProgram(combination, t))] = true;
            }
        }
    }
    std::vector<int> unused;
    // With four items of which 0 and 2 are played, this gives 1 and 3.
    for (int i = 0; i < count; ++i)
        if (!used[static_cast<std::size_t>(i)])
            unused.push_back(i);
    return unused;
}

std::string brokenLinksText(const CMDIDoc& doc, int combinationBank, int item)
{
    if (combinationBank < 0 || combinationBank > 3)
        return {};
    const auto& bank = doc.m_combinationBanks[static_cast<std::size_t>(combinationBank)];
    // The sign is tested first, since a negative item cast to an unsigned type would become a very
    // large index.
    if (item < 0 || static_cast<std::size_t>(item) >= bank.size())
        return {};
    const std::uint8_t* combination = bank[static_cast<std::size_t>(item)].data();
    std::string text;
    for (int t = 0; t < kTimbreCount; ++t) {
        const int code = timbreBank(combination, t);
        const int program = timbreProgram(combination, t);
        // In a bank of 128 records program 127 is skipped as sound and 128 is reported; in an
        // empty bank even program 0 is reported.
        if (!timbreUsesProgram(combination, t) || program < programCount(doc, code))
            continue;
        char part[48];
        if (programCount(doc, code) < 0)
            std::snprintf(part, sizeof part, "timbre %d plays no bank (%d)", t + 1, code);
        else
            std::snprintf(part, sizeof part, "timbre %d plays %c %03d", t + 1,
                          bankLetter(bankIndexOfTimbreBank(code)), program);
        text += (text.empty() ? "" : ", ") + std::string(part);
    }
    return text;
}

std::vector<int> combinationsWithBrokenLinks(const CMDIDoc& doc, int combinationBank)
{
    std::vector<int> broken;
    if (combinationBank < 0 || combinationBank > 3)
        return broken;
    const auto& bank = doc.m_combinationBanks[static_cast<std::size_t>(combinationBank)];
    for (std::size_t c = 0; c < bank.size(); ++c) {
        const std::uint8_t* combination = bank[c].data();
        for (int t = 0; t < kTimbreCount; ++t) {
            if (timbreUsesProgram(combination, t)
                && timbreProgram(combination, t) >= programCount(doc, timbreBank(combination, t))) {
                // One broken timbre is enough: leaving the timbre loop here keeps a combination
                // from being listed twice.
                broken.push_back(static_cast<int>(c));
                break;
            }
        }
    }
    return broken;
}

} // namespace quorvex
