/*
 * Builds the tab-separated lines and the texts of the link report. The view's overload passes its
 * document, shown bank and selected positions to the other one, which puts them into a Selection
 * and picks one of three searches by the kind of bank. Each search goes through the positions in
 * the order given and copies records into local buffers before reading them. The texts are filled
 * in even when no line was found, so callers must look at the lines to tell an empty report.
 */
#include "LinkReport.h"

// core
#include "core/document/NameText.h"
#include "core/view/FormatText.h"
#include "core/document/BankIndex.h"
#include "core/document/ProgramFields.h"
#include "core/document/RecordFields.h"
#include "core/view/CMyFormView.h"
#include "core/document/CMDIDoc.h"

// std
#include <cstring>

namespace quorvex {

namespace {

// These are bank indexes, unlike the combination bank numbers 0-3 of CombinationLinks, and both
// ends belong to the range.
constexpr BankIndex kFirstCombinationBank = 4;
constexpr BankIndex kLastCombinationBank = 7;

/// The items a report is of: positions of one bank of a document.
struct Selection {
    // The document and the positions are only referred to, so both must outlive the Selection.
    const CMDIDoc& doc;
    BankIndex shown;
    std::span<const int> positions;

    [[nodiscard]] int itemCount(BankIndex bank) const
    {
        const RecordStore* store = bankStore(doc, bank);
        // A bank without a store counts as empty, so the loops over it do not run.
        return store ? static_cast<int>(store->size()) : 0;
    }
    /// Copies record n of bank into buffer; false when there is none.
    bool item(int n, RecordBuffer& buffer, BankIndex bank) const
    {
        const RecordStore* store = bankStore(doc, bank);
        if (!store || n < 0 || static_cast<std::size_t>(n) >= store->size())
            return false;
        // Only recordSize bytes are written; a buffer used again keeps older bytes beyond them.
        std::memcpy(buffer.data(), store->recordBytes(static_cast<std::size_t>(n)), store->recordSize());
        return true;
    }
};

bool playsItem(const std::uint8_t* combination, int code, int position)
{
    // Bank code and number must both match, since the same number occurs in other banks.
    for (int t = 0; t < kTimbreCount; ++t)
        if (timbreUsesProgram(combination, t) && timbreBank(combination, t) == code
            && timbreProgram(combination, t) == position)
            return true;
    return false;
}

std::string shownName(const RecordBuffer& record)
{
    return nameText(visibleText(recordName(record.data())));
}

LinkReport programsToCombinations(const Selection& view)
{
    LinkReport report;
    const BankIndex shown = view.shown;
    // Timbres hold a bank code, not a bank index, so the shown bank is translated once before the
    // comparisons.
    const int code = timbreBankOfBankIndex(shown);
    const char letter = bankLetter(shown);
    RecordBuffer combination{};
    for (int j : view.positions) {
        for (BankIndex k = kFirstCombinationBank; k <= kLastCombinationBank; ++k) {
            const int count = view.itemCount(k);
            for (int l = 0; l < count; ++l) {
                // The result needs no check, as l stays below the count of the same bank.
                view.item(l, combination, k);
                // One line per combination, however many of its timbres play the item.
                if (playsItem(combination.data(), code, j))
                    report.lines.push_back(formatText("%c %.3d\t%c %.3d  %s", letter, j, bankLetter(k), l,
                                                      shownName(combination).c_str()));
            }
        }
    }
    // Solos and programs are searched alike; only the texts differ.
    const bool solo = shown == kBankSolo;
    report.caption = solo ? "View Solo Links" : "View Program Links";
    report.text = solo ? "The selected solos are used in the following combinations:"
                       : "The selected programs are used in the following combinations:";
    report.itemTitle = solo ? "Solo" : "Prog.";
    report.linkedTitle = "Used In Combination";
    return report;
}

LinkReport combinationsToPrograms(const Selection& view)
{
    LinkReport report;
    const char letter = bankLetter(view.shown);
    RecordBuffer combination{};
    RecordBuffer program{};
    for (int i : view.positions) {
        // Positions must name records of the shown bank, because item leaves the buffer as it was
        // when there is none.
        view.item(i, combination, view.shown);
        // Gives one line per timbre, so a combination playing the same program on two timbres
        // shows it twice, unlike in programsToCombinations.
        for (int t = 0; t < kTimbreCount; ++t) {
            if (!timbreUsesProgram(combination.data(), t))
                continue;
            const int code = timbreBank(combination.data(), t);
            const int bank = bankIndexOfTimbreBank(code);
            const int n = timbreProgram(combination.data(), t);
            // A code above 4 names no bank: its letter is '?' and no bank is read,
            // since a bank of -1 would stand for the shown bank.
            if (bank != -1 && n < view.itemCount(bank)) {
                view.item(n, program, bank);
                // The tab parts the two columns and numbers are padded to three digits:
                // combination 5 of bank A using program 12 of bank B gives "A 005", a tab, then "B
                // 012" and the program's name.
                report.lines.push_back(formatText("%c %.3d\t%c %.3d  %s", letter, i, timbreBankLetter(code), n,
                                                  shownName(program).c_str()));
            } else {
                // A broken link still gets its line, without a name: program 130 in a bank of 128
                // records shows only its letter and number.
                report.lines.push_back(formatText("%c %.3d\t%c %.3d", letter, i, timbreBankLetter(code), n));
            }
        }
    }
    report.caption = "View Combination Links";
    report.text = "The selected combinations use the following programs/solos:";
    report.itemTitle = "Combi.";
    report.linkedTitle = "Uses Program/Solo";
    return report;
}

/// Drum kits to the programs that play them: for each selected kit, the
/// drum-mode programs of Program A to D that name it, in bank and number order.
LinkReport kitsToPrograms(const Selection& view)
{
    LinkReport report;
    RecordBuffer program{};
    for (int kit : view.positions) {
        // Walks all bank indexes and filters them, so nothing here depends on where the program
        // banks lie.
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            if (!isProgramBank(bank))
                continue;
            const int count = view.itemCount(bank);
            for (int p = 0; p < count; ++p) {
                view.item(p, program, bank);
                // The drum-mode test comes first, so a program in another mode is not matched by
                // its kit number.
                if (isDrumProgram(program.data()) && drumKit(program.data()) == kit)
                    report.lines.push_back(
                        formatText("%.3d\t%c %.3d  %s", kit, bankLetter(bank), p, shownName(program).c_str()));
            }
        }
    }
    report.caption = "View Drum Kit Links";
    report.text = "The selected drum kits are played by the following programs:";
    report.itemTitle = "Kit";
    report.linkedTitle = "Played By Program";
    return report;
}

} // namespace

LinkReport BuildLinkReport(const CMDIDoc& doc, BankIndex bank, std::span<const int> positions)
{
    const Selection view{doc, bank, positions};
    if (isProgramBank(bank) || bank == kBankSolo)
        return programsToCombinations(view);
    if (isCombinationBank(bank))
        return combinationsToPrograms(view);
    if (bank == kBankDrums)
        return kitsToPrograms(view);
    // Other banks get a report without lines, which OnViewLinks answers with its "No links to
    // view." message.
    return {};
}

LinkReport BuildLinkReport(CMyFormView& view)
{
    if (view.itemList() == nullptr)
        return {};
    // Kept in a named vector because the call below takes only a span over it.
    const std::vector<int> selected = view.itemList()->selectedPositions(view.itemList()->count());
    return BuildLinkReport(*view.GetDocument(), view.currentBank(), selected);
}

} // namespace quorvex
