/*
 * Gives reports one reading of a document's items: list line pieces, names, and the timbres of
 * combinations as text. The constructor loads the category names once, and pieces and line use
 * that copy from then on. Item numbers are not checked against the size of the bank, so callers
 * have to stay below itemCount.
 */
#include "DocumentListing.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/document/BankIndex.h"
#include "core/document/RecordFields.h"

// std
#include <array>
#include <cstdio>

namespace quorvex::reports {

namespace {

std::string bracketed(int value)
{
    return "[" + std::to_string(value) + "]";
}

std::string modeText(int mode)
{
    return mode >= 0 && mode < 3 ? std::string(kTimbreModeWords[static_cast<std::size_t>(mode)]) : bracketed(mode);
}

std::string channelText(int channel)
{
    // The limit itself is a valid index, that of the global channel's word; -1 would come out as
    // "[-1]".
    if (channel >= 0 && channel <= kTimbreChannelGlobal)
        return std::string(kTimbreChannelWords[static_cast<std::size_t>(channel)]);
    return bracketed(channel);
}

} // namespace

DocumentListing::DocumentListing(const CMDIDoc& doc) : m_doc(doc)
{
    loadCategoryNames(doc, m_programNames, m_combinationNames);
}

int DocumentListing::itemCount(BankIndex bank) const
{
    const RecordStore* store = bankStore(m_doc, bank);
    return store ? static_cast<int>(store->size()) : 0;
}

const std::uint8_t* DocumentListing::record(BankIndex bank, int number) const
{
    return bankStore(m_doc, bank)->recordBytes(static_cast<std::size_t>(number));
}

std::size_t DocumentListing::recordSize(BankIndex bank) const
{
    return kBanks[static_cast<std::size_t>(bank)].recordSize;
}

ListLinePieces DocumentListing::pieces(BankIndex bank, int number) const
{
    return listLinePieces(bank, number, record(bank, number), m_programNames, m_combinationNames);
}

std::string DocumentListing::line(BankIndex bank, int number) const
{
    return joinListLine(pieces(bank, number));
}

std::string DocumentListing::name(BankIndex bank, int number) const
{
    if (!hasNames(bank))
        return {};
    return visibleText(recordName(record(bank, number)));
}

TimbreEntry DocumentListing::timbre(BankIndex bank, int number, int t) const
{
    const std::uint8_t* combination = record(bank, number);
    TimbreEntry entry;
    entry.mode = modeText(timbreMode(combination, t));
    const int code = timbreBank(combination, t);
    const char letter = timbreBankLetter(code);
    // A question mark means that the code has no letter, so the code itself is shown.
    entry.bank = letter == '?' ? bracketed(code) : std::string(1, letter);
    entry.program = timbreProgram(combination, t);
    entry.channel = channelText(timbreChannel(combination, t));
    const BankIndex played = bankIndexOfTimbreBank(code);
    // A timbre can name a program that its bank does not hold: 200 in a bank of 128 records keeps
    // its number but gets no name. The test also keeps name() within the bank.
    if (played != -1 && entry.program < itemCount(played)) {
        entry.hasProgramName = true;
        entry.programName = name(played, entry.program);
    }
    return entry;
}

std::string numberText(int number)
{
    char text[16];
    // The precision pads with zeros but never cuts: 7 gives 007, and 1000 stays 1000.
    std::snprintf(text, sizeof text, "%.3d", number);
    return text;
}

std::string itemLabel(BankIndex bank, int number)
{
    return std::string(kBanks[static_cast<std::size_t>(bank)].label) + " " + numberText(number);
}

} // namespace quorvex::reports
