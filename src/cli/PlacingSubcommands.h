#pragma once

// Paste With Programs for copy and paste-over, and the initialize subcommand.

// core
#include "core/document/BankIndex.h"
#include "core/placing/CarriedItems.h"

namespace quorvex::cli {

class CliSession;
struct ParsedArguments;

/// --program-bank BANK: a program bank by its letter ("C") or its label
/// ("Program C"); without it, each new program goes to the bank it comes
/// from. Throws UsageError for any other bank, and for --program-bank
/// without --with-programs.
[[nodiscard]] BankIndex programBankArgument(const ParsedArguments& parsed);

/// The end of copy or paste-over --with-programs, once destination has the
/// bank the items go to taken: puts them over the items from `first` down (appended when first < 0) with
/// the programs and kits they play, prints the plan on stdout, one line an
/// item, then what came along, and saves. Refused, with nothing written,
/// when any of what they play has no room. The exit code.
[[nodiscard]] int finishWithPrograms(CliSession& destination, const CarriedItems& items, int first,
                                     BankIndex programBank);

} // namespace quorvex::cli
