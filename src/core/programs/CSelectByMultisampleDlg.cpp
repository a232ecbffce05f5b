/*
 * Sets up the entry dialog for a multisample number and turns typed text into that number, or into
 * no value when the text is not a plain number in range.
 */
#include "CSelectByMultisampleDlg.h"

// core
#include "core/document/ProgramFields.h"
#include "core/resources/CommandIds.h"

namespace quorvex {

CSelectByMultisampleDlg::CSelectByMultisampleDlg(UiPort& ui)
    : EntryDialog(IDD_SELECT_BY_MULTISAMPLE, IDC_MULTISAMPLE_ENTRY, ui)
{
}

std::optional<int> CSelectByMultisampleDlg::multisampleNumber(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    // For two spaces, "42" and a space, first is 2 and the last digit is at 3, so two characters
    // remain. A space between digits stays and is refused below.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so a long run of digits stops before the value can overflow.
        if (value > kMultisampleNumberLimit)
            return std::nullopt;
    }
    return value;
}

} // namespace quorvex
