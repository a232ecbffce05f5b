/*
 * Reports a document's path, size, record count of each bank and trailing bytes, as labelled lines
 * or as one JSON object, with both forms taking bank labels and counts from the same two helpers.
 */
#include "DocumentInfo.h"

// core
#include "ListExport.h"
#include "core/document/BankIndex.h"
#include "core/document/CMDIDoc.h"

namespace quorvex::reports {

namespace {

std::string_view labelOf(BankIndex bank)
{
    return kBanks[static_cast<std::size_t>(bank)].label;
}

std::string countOf(const CMDIDoc& doc, BankIndex bank)
{
    return std::to_string(bankStore(doc, bank)->size());
}

} // namespace

std::string documentInfoText(std::string_view path, std::size_t size, const CMDIDoc& doc)
{
    std::string out = "File: " + std::string(path) + "\nSize: " + std::to_string(size) + " bytes\n";
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        out.append(labelOf(bank)).append(": ").append(countOf(doc, bank)).append("\n");
    out += "Trailing bytes: " + std::to_string(doc.m_trailingBytes.size()) + "\n";
    // The line is left out at zero, whereas the JSON form always carries the count.
    if (const int programs = doc.trailingProgramCount(); programs > 0)
        out += "MOSS programs: " + std::to_string(programs) + "\n";
    return out;
}

std::string documentInfoJson(std::string_view path, std::size_t size, const CMDIDoc& doc)
{
    std::string out = "{\"file\": " + jsonQuoted(path) + ", \"size\": " + std::to_string(size)
        + ", \"trailingBytes\": " + std::to_string(doc.m_trailingBytes.size())
        + ", \"mossPrograms\": " + std::to_string(doc.trailingProgramCount()) + ", \"banks\": {";
    // Bank 0 gets no comma before it. The labels serve as keys, so they go through jsonQuoted.
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        out += (bank ? ", " : "") + jsonQuoted(labelOf(bank)) + ": " + countOf(doc, bank);
    // Closes the banks object first, then the outer one.
    return out + "}}\n";
}

} // namespace quorvex::reports
