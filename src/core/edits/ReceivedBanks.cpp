/*
 * Replaces a document's banks and channel with those of a received one, inside the document's
 * start step, and reports which banks now hold records.
 */
#include "ReceivedBanks.h"

// core
#include "core/document/CMDIDoc.h"

namespace quorvex {

EditResult fillReceivedBanks(CMDIDoc& doc, const CMDIDoc& received)
{
    return doc.start([&](CMDIDoc& d) {
        // Assigning through the base class copies the DocumentBanks part alone.
        static_cast<DocumentBanks&>(d) = static_cast<const DocumentBanks&>(received);
        d.m_syxChannel = received.m_syxChannel;
        d.SetModifiedFlag(true);
        EditResult result;
        for (BankIndex bank = 0; bank < kBankCount; ++bank)
            if (bankStore(d, bank)->size() > 0)
                result.banks.set(static_cast<std::size_t>(bank));
        return result;
    });
}

} // namespace quorvex
