/*
 * Links drum-mode programs to the drum kits they name, by comparing each kit number with the size
 * of the document's kit list. The kit number counts only for a program in drum mode, so that is
 * tested first throughout. brokenKitText repeats the test of programsWithBrokenKits for a single
 * program, and the two must stay alike for listed positions to get a text.
 */
#include "DrumKitLinks.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/document/ProgramFields.h"

// std
#include <cstdio>

namespace quorvex {

std::string followKitsText(const LinkCounts& counts)
{
    return linkCountsText(counts, "drum programs follow their kits", "used removed kits");
}

std::vector<int> unusedKits(const CMDIDoc& doc)
{
    const std::size_t count = doc.m_drumKits.size();
    std::vector<bool> used(count, false);
    for (const auto& bank : doc.m_programBanks) {
        for (const ProgramRecord& record : bank) {
            if (!isDrumProgram(record.data()))
                continue;
            const auto kit = static_cast<std::size_t>(drumKit(record.data()));
            // A kit number beyond the list marks nothing; programsWithBrokenKits reports such a
            // program instead.
            if (kit < count)
                used[kit] = true;
        }
    }
    std::vector<int> unused;
    for (std::size_t k = 0; k < count; ++k)
        if (!used[k])
            unused.push_back(static_cast<int>(k));
    return unused;
}

std::vector<int> programsWithBrokenKits(const CMDIDoc& doc, int programBank)
{
    std::vector<int> positions;
    if (programBank < 0 || programBank > 3)
        return positions;
    const auto kits = static_cast<int>(doc.m_drumKits.size());
    const auto& bank = doc.m_programBanks[static_cast<std::size_t>(programBank)];
    // With 64 kits, a drum program naming kit 63 passes and one naming 64 is listed; with no kits,
    // every drum program is.
    for (std::size_t p = 0; p < bank.size(); ++p)
        if (isDrumProgram(bank[p].data()) && drumKit(bank[p].data()) >= kits)
            positions.push_back(static_cast<int>(p));
    return positions;
}

std::string brokenKitText(const CMDIDoc& doc, int programBank, int item)
{
    if (programBank < 0 || programBank > 3)
        return {};
    const auto& bank = doc.m_programBanks[static_cast<std::size_t>(programBank)];
    if (item < 0 || static_cast<std::size_t>(item) >= bank.size())
        return {};
    const std::uint8_t* program = bank[static_cast<std::size_t>(item)].data();
    if (!isDrumProgram(program) || drumKit(program) < static_cast<int>(doc.m_drumKits.size()))
        return {};
    // The words take 15 characters and an int at most 11, so 27 bytes with the terminator fit.
    char text[32];
    std::snprintf(text, sizeof text, "plays drum kit %03d", drumKit(program));
    return text;
}

} // namespace quorvex
