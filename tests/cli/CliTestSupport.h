#pragma once

// What the end-to-end tests of quorvex-cli share. QUORVEX_CLI_PATH is the
// tool's path, defined by the build for every test program in this folder.

// tests
#include "PcgBuilder.h"
#include "ProcessRunner.h"

// std
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvex::test {

/// Runs quorvex-cli with the arguments (no shell involved) and waits for it.
inline ProcessResult runCli(const std::vector<std::string>& args)
{
    return runProcess(QUORVEX_CLI_PATH, args);
}

/// The file's bytes, to compare before and after a refused command.
inline std::vector<std::uint8_t> slurp(const std::filesystem::path& path)
{
    return readFileBytes(path);
}

} // namespace quorvex::test
