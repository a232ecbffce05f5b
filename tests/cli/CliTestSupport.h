#pragma once

// What the end-to-end tests of quorvex-cli share. QUORVEX_CLI_PATH is the
// tool's path, defined by the build for every test program in this folder.

// tests
#include "JackServer.h"
#include "PcgBuilder.h"
#include "ProcessRunner.h"

// core
#include "core/document/CMDIDoc.h"

// gtest
#include <gtest/gtest.h>

// std
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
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

/// One JACK server for the suite; a fake instrument per test on its ports,
/// whose memory starts as a full patterned document (m_memory, memory.pcg)
/// and is written out when it ends, and a library file that differs from it
/// in every record (m_file, file.pcg).
class CliInstrumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_logs = new TempDir;
        s_server = new JackServer(s_logs->path());
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        delete s_logs;
    }

    /// The instruments are named `namePrefix` and a number.
    explicit CliInstrumentTest(std::string namePrefix) : m_namePrefix(std::move(namePrefix))
    {
        fillAllBanks(m_memory);
        writeFile(m_dir.file("memory.pcg"), fileBytes(m_memory));
        fillAllBanksDiffering(m_file);
        writeFile(m_dir.file("file.pcg"), fileBytes(m_file));
    }

    /// Starts the fake instrument with these extra options and waits for its ports.
    void startInstrument(const std::vector<std::string>& options = {})
    {
        m_name = m_namePrefix + std::to_string(++s_instruments);
        std::vector<std::string> args{"--name", m_name, "--memory", m_dir.file("memory.pcg").string(),
                                      "--save", m_dir.file("after.pcg").string()};
        args.insert(args.end(), options.begin(), options.end());
        m_instrument = std::make_unique<BackgroundProcess>(QUORVEX_FAKE_INSTRUMENT_PATH, args, m_dir.path(), "fake");
        ASSERT_TRUE(s_server->waitForPort(m_name + "-in:in") && s_server->waitForPort(m_name + "-out:out"))
            << m_instrument->output();
    }

    /// Ends the instrument and reads back its memory.
    CMDIDoc instrumentMemory()
    {
        EXPECT_EQ(m_instrument->stop(), 0) << m_instrument->output();
        CMDIDoc doc;
        readFile(doc, m_dir.file("after.pcg"));
        return doc;
    }

    static inline TempDir* s_logs = nullptr;
    static inline JackServer* s_server = nullptr;
    static inline int s_instruments = 0;
    std::string m_namePrefix;
    TempDir m_dir;
    CMDIDoc m_memory;
    CMDIDoc m_file;
    std::string m_name;
    std::unique_ptr<BackgroundProcess> m_instrument;
};

} // namespace quorvex::test
