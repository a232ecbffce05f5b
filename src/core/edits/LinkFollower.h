#pragma once

// core
#include "EditResult.h"
#include "PositionMap.h"
#include "core/document/BankIndex.h"

// std
#include <optional>

namespace quorvex {

class CMDIDoc;

/// Follows where one edit takes the items of a bank, for the links into it:
/// the timbres that play a program bank or the Solo bank, and with Keep
/// Links on the drum programs that play the Drums bank's kits. On any other
/// bank every call does nothing. The edit tells it each step by the
/// positions at that moment, then calls finish once.
class LinkFollower {
public:
    LinkFollower(const CMDIDoc& doc, BankIndex bank, KeepLinks keep);

    void removed(int position);
    void moved(int from, int to);
    void swapped(int a, int b);
    /// Another record took the place of the one at position.
    void replaced(int position);

    /// Rewrites the links (KeepLinks::On) or counts them, into result.links;
    /// the banks whose links it rewrote join result.banks.
    void finish(CMDIDoc& doc, EditResult& result) const;

private:
    int m_bankCode;
    bool m_kits;
    bool m_keep;
    std::optional<PositionMap> m_map;
};

} // namespace quorvex
