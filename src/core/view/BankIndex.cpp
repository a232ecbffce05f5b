/*
 * Range-checks a bank number before the container lookup, in one overload that serves both.
 */
#include "BankIndex.h"

// core
#include "core/document/CMDIDoc.h"

namespace quorvex {

RecordStore* bankStore(CMDIDoc& doc, BankIndex bank)
{
    return isBank(bank) ? &doc.container(static_cast<std::size_t>(bank)) : nullptr;
}

const RecordStore* bankStore(const CMDIDoc& doc, BankIndex bank)
{
    // Without the cast this overload would call itself endlessly.
    return bankStore(const_cast<CMDIDoc&>(doc), bank);
}

} // namespace quorvex
