#pragma once

// core
#include "EditResult.h"

namespace quorvex {

class CMDIDoc;

/// Fills doc with what a receive brought into `received`: every bank becomes
/// the received one's, and the channel the instrument's. What it leaves is
/// the document's starting point (CMDIDoc::start): Undo never takes the
/// received banks away, and the document counts as changed. `banks`: those
/// that hold records now.
EditResult fillReceivedBanks(CMDIDoc& doc, const CMDIDoc& received);

} // namespace quorvex
