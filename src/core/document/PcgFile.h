#pragma once

// std
#include <cstdint>
#include <span>

namespace quorvex {

class CArchive;
class CMDIDoc;

/// A document's PCG form: the reader and writer beside the .syx ones
/// (SyxFile.h), with the same shape. The file is an 80-byte header whose
/// directory describes the sections, one per kind of the bank table, and
/// whatever follows the last section, which travels unchanged.

/// Fills the banks of an empty document, its header and its kept bytes
/// from a PCG file: `start` holds the file's first bytes when the reader
/// that chose the format has read them already (as many as one read of the
/// header delivered), the archive the rest. Throws FileError(BadFormat) for a file that cannot be
/// represented faithfully, and whatever the stream throws.
void readPcg(CMDIDoc& doc, CArchive& ar, std::span<const std::uint8_t> start = {});

/// Writes the document as a PCG file. Short banks are first filled to the
/// sizes their sections can describe (a placeholder's blank record becomes
/// an item like the fillers); the fillers join the history's last step and
/// every view is told, also when the writing then fails. Throws
/// FileError(SaveFailed) for a bank beyond what the file can describe
/// (nothing is written or filled then), and whatever the stream throws.
void writePcg(CMDIDoc& doc, CArchive& ar);

} // namespace quorvex
