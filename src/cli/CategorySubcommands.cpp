#include "Subcommand.h"

namespace quorvex::cli {

std::span<const Subcommand> categorySubcommands()
{
    return {};
}

} // namespace quorvex::cli
