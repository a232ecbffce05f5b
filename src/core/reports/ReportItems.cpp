/*
 * Formats one item as a tab-separated line or as JSON, with its name passed through nameText() in
 * both. itemJsonMembers() leaves out the braces so that the two object builders, and callers
 * adding members of their own, can wrap it.
 */
#include "ReportItems.h"

// core
#include "DocumentListing.h"
#include "ListExport.h"
#include "core/document/NameText.h"

namespace quorvex::reports {

namespace {

// A value that isBank() rejects, such as -1, gives an empty label instead of an index outside
// kBanks.
std::string_view labelOf(BankIndex bank)
{
    return isBank(bank) ? kBanks[static_cast<std::size_t>(bank)].label : std::string_view();
}

} // namespace

std::string itemLine(std::string_view file, BankIndex bank, int number, std::string_view name)
{
    return std::string(file) + "\t" + std::string(labelOf(bank)) + "\t" + numberText(number) + "\t" + nameText(name);
}

std::string itemJsonMembers(BankIndex bank, int number, std::string_view name)
{
    return "\"bank\": " + jsonQuoted(labelOf(bank)) + ", \"number\": " + std::to_string(number)
        + ", \"name\": " + jsonQuoted(nameText(name));
}

std::string itemJson(BankIndex bank, int number, std::string_view name)
{
    return "{" + itemJsonMembers(bank, number, name) + "}";
}

std::string fileItemJson(std::string_view file, BankIndex bank, int number, std::string_view name)
{
    return "{\"file\": " + jsonQuoted(file) + ", " + itemJsonMembers(bank, number, name) + "}";
}

} // namespace quorvex::reports
