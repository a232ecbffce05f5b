#include "Subcommand.h"

namespace quorvex::cli {

std::span<const Subcommand> fileSubcommands()
{
    return {};
}

} // namespace quorvex::cli
