#include "BankIndex.h"

// core
#include "core/document/CMDIDoc.h"

namespace quorvex {

RecordStore* bankStore(CMDIDoc& doc, BankIndex bank)
{
    if (isProgramBank(bank))
        return &doc.m_programBanks[static_cast<std::size_t>(bank)];
    if (isCombinationBank(bank))
        return &doc.m_combinationBanks[static_cast<std::size_t>(bank - 4)];
    switch (bank) {
    case kBankSolo: return &doc.m_soloBank;
    case kBankDrums: return &doc.m_drumKits;
    case kBankGlobals: return &doc.m_globals;
    default: return nullptr;
    }
}

const RecordStore* bankStore(const CMDIDoc& doc, BankIndex bank)
{
    return bankStore(const_cast<CMDIDoc&>(doc), bank);
}

} // namespace quorvex
