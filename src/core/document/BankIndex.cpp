/*
 * Checks the bank number before asking the document for its store, so -1 yields null without a
 * lookup.
 */
#include "BankIndex.h"

// core
#include "core/document/CMDIDoc.h"

namespace quorvex {

RecordStore* bankStore(CMDIDoc& doc, BankIndex bank)
{
    return isBank(bank) ? &doc.store(bank) : nullptr;
}

const RecordStore* bankStore(const CMDIDoc& doc, BankIndex bank)
{
    return isBank(bank) ? &doc.store(bank) : nullptr;
}

} // namespace quorvex
