#include "BankIndex.h"

// core
#include "core/document/CMDIDoc.h"

namespace quorvex {

RecordStore* bankStore(CMDIDoc& doc, BankIndex bank)
{
    if (!isBank(bank))
        return nullptr;
    const BankInfo& info = kBanks[static_cast<std::size_t>(bank)];
    const auto number = static_cast<std::size_t>(info.number);
    switch (info.kind) {
    case BankKind::Program: return &doc.m_programBanks[number];
    case BankKind::Combination: return &doc.m_combinationBanks[number];
    case BankKind::Solo: return &doc.m_soloBank;
    case BankKind::Drums: return &doc.m_drumKits;
    case BankKind::Globals: return &doc.m_globals;
    }
    return nullptr;
}

const RecordStore* bankStore(const CMDIDoc& doc, BankIndex bank)
{
    return bankStore(const_cast<CMDIDoc&>(doc), bank);
}

} // namespace quorvex
