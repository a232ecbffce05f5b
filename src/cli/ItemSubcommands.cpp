#include "Subcommand.h"

namespace quorvex::cli {

std::span<const Subcommand> itemSubcommands()
{
    return {};
}

} // namespace quorvex::cli
