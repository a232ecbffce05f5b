/*
 * Builds the texts of the link report for the items selected in a view's list. BuildLinkReport
 * picks one of three builders by the kind of the shown bank. Each builder goes through the
 * selection in list order, reads records through the view into a reused buffer, and adds one
 * tab-separated line per link: the selected item on the left, the linked item with its name on the
 * right. Programs, solos and kits are found by searching the banks that could play them, while a
 * combination names its programs itself. Captions and column titles are set even when no line was
 * added, so callers judge an empty report by its lines.
 */
#include "LinkReport.h"

// core
#include "core/view/FormatText.h"
#include "core/document/BankIndex.h"
#include "core/document/ProgramFields.h"
#include "core/document/RecordFields.h"
#include "core/view/CMyFormView.h"

namespace quorvex {

namespace {

// Both ends are included in the search of programsToCombinations.
constexpr BankIndex kFirstCombinationBank = 4;
constexpr BankIndex kLastCombinationBank = 7;

// Gives the selected positions in ascending order, which sets the order of the report's lines. It
// uses the list without a null test; BuildLinkReport makes that test first.
std::vector<int> selectedPositions(CMyFormView& view)
{
    std::vector<int> positions;
    const int count = view.itemList()->count();
    for (int i = 0; i < count; ++i)
        if (view.itemList()->isSelected(i))
            positions.push_back(i);
    return positions;
}

// A timbre counts only when it uses a program at all and both its bank code and its number match;
// the same number in another bank is a different item.
bool playsItem(const std::uint8_t* combination, int code, int position)
{
    for (int t = 0; t < kTimbreCount; ++t)
        if (timbreUsesProgram(combination, t) && timbreBank(combination, t) == code
            && timbreProgram(combination, t) == position)
            return true;
    return false;
}

std::string nameText(const RecordBuffer& record)
{
    return visibleText(recordName(record.data()));
}

// Searches all combination banks again for each selected item, so the lines are grouped by item,
// then by bank and position.
LinkReport programsToCombinations(CMyFormView& view)
{
    LinkReport report;
    const BankIndex shown = view.currentBank();
    // Timbres store a bank code, not the view's bank index, so the shown bank is translated before
    // any comparison.
    const int code = timbreBankOfBankIndex(shown);
    const char letter = bankLetter(shown);
    RecordBuffer combination{};
    for (int j : selectedPositions(view)) {
        for (BankIndex k = kFirstCombinationBank; k <= kLastCombinationBank; ++k) {
            const int count = view.GetItemCount(k);
            for (int l = 0; l < count; ++l) {
                view.GetItem(l, combination, k);
                // One line per combination, however many of its timbres play the item.
                if (playsItem(combination.data(), code, j))
                    report.lines.push_back(formatText("%c %.3d\t%c %.3d  %s", letter, j, bankLetter(k), l,
                                                      nameText(combination).c_str()));
            }
        }
    }
    // Programs and solos share the search above and differ only in these words.
    const bool solo = shown == kBankSolo;
    report.caption = solo ? "View Solo Links" : "View Program Links";
    report.text = solo ? "The selected solos are used in the following combinations:"
                       : "The selected programs are used in the following combinations:";
    report.itemTitle = solo ? "Solo" : "Prog.";
    report.linkedTitle = "Used In Combination";
    return report;
}

// Follows each selected combination's timbres in timbre order. Two timbres that play the same
// program give two lines, unlike the search in the other direction.
LinkReport combinationsToPrograms(CMyFormView& view)
{
    LinkReport report;
    const char letter = bankLetter(view.currentBank());
    RecordBuffer combination{};
    RecordBuffer program{};
    for (int i : selectedPositions(view)) {
        // With no bank given, the read is from the shown bank, where the selection was made.
        view.GetItem(i, combination);
        for (int t = 0; t < kTimbreCount; ++t) {
            if (!timbreUsesProgram(combination.data(), t))
                continue;
            const int code = timbreBank(combination.data(), t);
            const int bank = bankIndexOfTimbreBank(code);
            const int n = timbreProgram(combination.data(), t);
            // A code above 4 names no bank: its letter is '?' and no bank is read,
            // since a bank of -1 would stand for the shown bank.
            if (bank != -1 && n < view.GetItemCount(bank)) {
                view.GetItem(n, program, bank);
                report.lines.push_back(formatText("%c %.3d\t%c %.3d  %s", letter, i, timbreBankLetter(code), n,
                                                  nameText(program).c_str()));
            } else {
                // A broken link still gets its line, without a name: a timbre naming B 200 in a
                // bank of 128 programs shows just "B 200".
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
LinkReport kitsToPrograms(CMyFormView& view)
{
    LinkReport report;
    RecordBuffer program{};
    for (int kit : selectedPositions(view)) {
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            if (!isProgramBank(bank))
                continue;
            const int count = view.GetItemCount(bank);
            for (int p = 0; p < count; ++p) {
                view.GetItem(p, program, bank);
                // The mode is tested first because in other modes the same bytes hold a
                // multisample, which could equal the kit's number by chance.
                if (isDrumProgram(program.data()) && drumKit(program.data()) == kit)
                    report.lines.push_back(
                        formatText("%.3d\t%c %.3d  %s", kit, bankLetter(bank), p, nameText(program).c_str()));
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

LinkReport BuildLinkReport(CMyFormView& view)
{
    // The builders use the list without checking it, so a view that has none ends here.
    if (view.itemList() == nullptr)
        return {};
    if (isProgramBank(view.currentBank()) || view.currentBank() == kBankSolo)
        return programsToCombinations(view);
    if (isCombinationBank(view.currentBank()))
        return combinationsToPrograms(view);
    if (view.currentBank() == kBankDrums)
        return kitsToPrograms(view);
    return {};
}

} // namespace quorvex
