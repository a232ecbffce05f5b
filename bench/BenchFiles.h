#pragma once
// Documents and folders the benchmarks build their files from: a scratch
// folder that goes at exit, full documents of patterned or named records.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// std
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace quorvex {

/// A folder under the system's temporary folder, removed at exit.
struct Scratch {
    std::filesystem::path path;
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~Scratch() { std::filesystem::remove_all(path); }
};

/// The benchmark program's scratch folder, made on first use.
inline Scratch& scratch()
{
    static Scratch dir;
    return dir;
}

/// Appends `n` records to a bank, every byte drawn from `seed` and its place,
/// named "Bench N".
template <class Record>
void fillPatterned(RecordContainer<Record>& bank, std::size_t n, int seed)
{
    for (std::size_t i = 0; i < n; ++i) {
        Record r;
        for (std::size_t b = 0; b < Record::kSize; ++b)
            r.bytes[b] = static_cast<std::uint8_t>(seed + i * 7 + b * 3);
        setRecordName(r.data(), "Bench " + std::to_string(i));
        bank.append(r);
    }
}

/// Every program, combination and drum kit bank full of patterned records,
/// and the global block: the banks a .syx file holds. Solo is left empty.
inline CMDIDoc patternedDocument()
{
    CMDIDoc doc;
    for (std::size_t b = 0; b < 4; ++b) {
        fillPatterned(doc.m_programBanks[b], 128, static_cast<int>(b));
        fillPatterned(doc.m_combinationBanks[b], 128, 10 + static_cast<int>(b));
    }
    fillPatterned(doc.m_drumKits, 24, 30);
    fillPatterned(doc.m_globals, 1, 40);
    return doc;
}

/// Every bank full of patterned records, Solo too: the document of a
/// 522541-byte file whose every record byte carries the pattern, as real
/// files have bytes that matching must look at. The first program of every
/// bank is named "Seed N", so files made with other seeds differ.
inline CMDIDoc fullPatternedDocument(int seed = 0)
{
    CMDIDoc doc = patternedDocument();
    fillPatterned(doc.m_soloBank, 128, 20);
    if (seed != 0)
        for (auto& bank : doc.m_programBanks)
            setRecordName(bank[0].data(), "Seed " + std::to_string(seed));
    return doc;
}

/// Every bank full of blank records by name: "Program N" (whose first
/// category byte is N), "Combination N", "Solo N", "Kit N", and one global
/// block.
inline CMDIDoc namedFullDocument()
{
    CMDIDoc doc;
    for (int i = 0; i < 128; ++i) {
        ProgramRecord program;
        setRecordName(program.data(), "Program " + std::to_string(i));
        program.bytes[kCategoriesOffset] = static_cast<std::uint8_t>(i);
        for (auto& bank : doc.m_programBanks)
            bank.append(program);
        CombinationRecord combination;
        setRecordName(combination.data(), "Combination " + std::to_string(i));
        for (auto& bank : doc.m_combinationBanks)
            bank.append(combination);
        SoloRecord solo;
        setRecordName(solo.data(), "Solo " + std::to_string(i));
        doc.m_soloBank.append(solo);
    }
    for (int i = 0; i < 24; ++i) {
        DrumKitRecord kit;
        setRecordName(kit.data(), "Kit " + std::to_string(i));
        doc.m_drumKits.append(kit);
    }
    doc.m_globals.append(GlobalRecord{});
    return doc;
}

} // namespace quorvex
