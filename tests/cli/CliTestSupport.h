#pragma once

// What the end-to-end tests of quorvex-cli share. QUORVEX_CLI_PATH is the
// tool's path, defined by the build for every test program in this folder.

// tests
#include "PcgBuilder.h"
#include "ProcessRunner.h"

// core
#include "core/document/CMDIDoc.h"

// gtest
#include <gtest/gtest.h>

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

/// A test with one input file in a temporary folder: the fixture writes the
/// file in SetUp, the test runs the tool on file() and reads results back.
class CliFileTest : public ::testing::Test {
protected:
    /// Writes doc as the input file.
    void writeInput(CMDIDoc& doc)
    {
        m_file = m_dir.file("in.pcg");
        writeFile(m_file, fileBytes(doc));
    }
    [[nodiscard]] CMDIDoc load(const std::filesystem::path& path) const
    {
        CMDIDoc doc;
        readFile(doc, path);
        return doc;
    }
    [[nodiscard]] std::string file() const { return m_file.string(); }
    [[nodiscard]] std::string out() const { return m_dir.file("out.pcg").string(); }

    TempDir m_dir;
    std::filesystem::path m_file;
};

} // namespace quorvex::test
