#include "Subcommand.h"

// std
#include <algorithm>
#include <utility>

namespace quorvex::cli {

namespace {

using Tables = std::vector<std::pair<int, std::span<const Subcommand>>>;

/// Filled while static objects are constructed, before main(); a function's
/// static, so it exists before the first table registers.
Tables& tables()
{
    static Tables registered;
    return registered;
}

} // namespace

SubcommandTable::SubcommandTable(int order, std::span<const Subcommand> subcommands)
{
    tables().emplace_back(order, subcommands);
}

std::vector<Subcommand> allSubcommands()
{
    Tables sorted = tables();
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Subcommand> all;
    for (const auto& [order, table] : sorted)
        all.insert(all.end(), table.begin(), table.end());
    return all;
}

} // namespace quorvex::cli
