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

/// Adds a table of subcommands to quorvex-cli. A file of subcommands defines
/// its table and one of these beside it, at namespace scope:
///
///     const std::array kItemSubcommands{Subcommand{"list", ...}, ...};
///     const SubcommandTable kItemTable{20, kItemSubcommands};
///
/// `order` places the table in --help: files 10, items 20, categories 30; a
/// new area takes a number of its own. The table must outlive main().
class SubcommandTable {
public:
    SubcommandTable(int order, std::span<const Subcommand> subcommands);
};

/// Every subcommand of every table, the tables by their order.
[[nodiscard]] std::vector<Subcommand> allSubcommands();

} // namespace quorvex::cli
