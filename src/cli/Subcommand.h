#pragma once

// std
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::cli {

/// Exit codes of quorvex-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

/// One subcommand: its name, a one-line usage, a summary for --help, and the
/// function that runs it with the arguments after the name.
struct Subcommand {
    std::string_view name;
    std::string_view usage;
    std::string_view summary;
    int (*run)(std::span<const std::string> args);
};

/// The subcommand tables, one per area; main() lists them in this order.
std::span<const Subcommand> fileSubcommands();     // info, check, save
std::span<const Subcommand> itemSubcommands();     // list, find, rename, clear, ...
std::span<const Subcommand> categorySubcommands(); // links, categories, ...

} // namespace quorvex::cli
