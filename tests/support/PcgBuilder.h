#pragma once

// core
#include "core/document/CMDIDoc.h"
#include "core/document/BankIndex.h"

// std
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Helpers that make test documents and PCG files. Every function works on
/// plain bytes and the document's own containers; none of them checks bank
/// capacities, so tests can also build documents the commands never would.
namespace quorvex::test {

/// The bytes of one record for a bank: the name space-padded to 16 bytes
/// (Globals records have no name and keep their bytes), the categories byte
/// at offset 16 for program, combination and solo records, and every other
/// byte set to `fill`. An invalid bank gives an empty vector.
[[nodiscard]] std::vector<std::uint8_t> makeRecordBytes(BankIndex bank, std::string_view name,
                                                        std::uint8_t categories = 0, std::uint8_t fill = 0);

/// The same as a typed record, for code that works on a container directly.
template <class Record>
[[nodiscard]] Record makeRecord(std::string_view name, std::uint8_t categories = 0, std::uint8_t fill = 0);

/// A program of the oscillator mode (kOscillatorSingle, ...) whose four
/// multisample words, oscillator 1 low and high then oscillator 2 low and
/// high, hold `words` as given, high byte first: with bit 15 the offset bit,
/// and in drum mode the kit in oscillator 1's high word.
[[nodiscard]] ProgramRecord makeProgram(std::string_view name, int mode, std::array<int, 4> words);

/// Appends one record per name to a bank; returns the bank's new size.
std::size_t fillBank(CMDIDoc& doc, BankIndex bank, const std::vector<std::string>& names,
                     std::uint8_t categories = 0);

/// Appends `count` records named "<prefix> NNN" (NNN: the record's position,
/// three digits) to a bank. Each record's other bytes carry a pattern that
/// differs between banks and positions, so that a moved or damaged byte shows.
std::size_t fillBank(CMDIDoc& doc, BankIndex bank, int count, std::string_view prefix = "Item");

/// Appends one record per name to a bank; every other byte (categories
/// included) is drawn from `random`. Seeded with a fixed number, it gives the
/// same records on every run, and no two records share the bytes behind their
/// names, so a record that is moved, doubled, lost or made up shows.
std::size_t fillBankRandom(CMDIDoc& doc, BankIndex bank, const std::vector<std::string>& names,
                           std::mt19937& random);

/// Fills every bank to its capacity with patterned records: the document of
/// the 522541-byte file.
void fillAllBanks(CMDIDoc& doc);

/// Fills every bank as fillAllBanks does, then changes the last byte of
/// every record: a full document that differs from fillAllBanks's in each
/// record, for telling which of the two a record came from.
void fillAllBanksDiffering(CMDIDoc& doc);

/// Every byte of the records of a bank, in order: `count` records from
/// `first` on, or all of them to the bank's end.
[[nodiscard]] std::vector<std::uint8_t> bankRecordBytes(const CMDIDoc& doc, BankIndex bank, std::size_t first = 0,
                                                        std::size_t count = SIZE_MAX);

/// The names of a bank's records, 16 characters each.
[[nodiscard]] std::vector<std::string> bankNames(const CMDIDoc& doc, BankIndex bank);

/// The file bytes of a document, written by Serialize into memory. Writing
/// fills short banks of the document, as a save does.
[[nodiscard]] std::vector<std::uint8_t> fileBytes(CMDIDoc& doc);

/// Reads file bytes into a document with Serialize; throws FileError as
/// reading does.
void readBytes(CMDIDoc& doc, std::span<const std::uint8_t> bytes);

/// Writes bytes to a file (created or replaced); throws std::runtime_error on failure.
void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

/// The whole content of a file; throws std::runtime_error when it cannot be read.
[[nodiscard]] std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);

/// Reads a file into a document with Serialize (no locking, no messages).
void readFile(CMDIDoc& doc, const std::filesystem::path& path);

/// Raw PCG bytes put together entry by entry and word by word, for files the
/// writer would never produce (malformed, truncated, from instruments).
class RawPcg {
public:
    /// A header written as the writer writes it, with every entry absent.
    RawPcg();

    /// Sets directory entry `index` (0-5); the numbers are stored big-endian.
    RawPcg& entry(int index, std::uint16_t kind, std::int16_t count, std::uint32_t size);
    /// Appends a big-endian 16-bit word.
    RawPcg& word(std::uint16_t value);
    /// Appends n records of recordSize bytes; record i is filled with fill + i.
    RawPcg& records(std::size_t n, std::size_t recordSize, std::uint8_t fill = 0x11);
    /// Appends bytes as they stand.
    RawPcg& append(std::span<const std::uint8_t> bytes);
    /// Cuts the file to its first n bytes.
    RawPcg& truncate(std::size_t n);

    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    [[nodiscard]] std::size_t size() const { return m_bytes.size(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

/// A fresh directory under the system's temporary folder, removed with
/// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    /// A path inside the directory.
    [[nodiscard]] std::filesystem::path file(std::string_view name) const { return m_path / name; }
    /// Names of the entries in the directory, sorted (to see left-over temporary files).
    [[nodiscard]] std::vector<std::string> entries() const;

private:
    std::filesystem::path m_path;
};

} // namespace quorvex::test
