#include "FileFormats.h"

// core
#include "ByteStream.h"
#include "CMDIDoc.h"
#include "FileError.h"
#include "PcgFile.h"
#include "SyxFile.h"

// std
#include <algorithm>
#include <cstring>
#include <memory>

namespace quorvex {

void readDocument(CMDIDoc& doc, CArchive& ar)
{
    std::uint8_t headerBytes[PcgHeader::kSize];
    const std::size_t headerRead = ar.Read(headerBytes, sizeof headerBytes);
    const std::span<const std::uint8_t> start(headerBytes, headerRead);
    // A PCG file starts with its signature; a .syx stream with a message, or
    // with stray bytes before one when its name says what it is.
    if (mayBeSyxContent(start, ar.GetFileName()) && !hasPcgSignature(start)) {
        // The rest is read straight into place, into memory that nothing
        // writes before: in one go when the stream knows its length (one
        // more byte finds its end), else in steps that double the room.
        std::size_t capacity = headerRead + std::max<std::size_t>(ar.Remaining().value_or(0) + 1, 65536);
        auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
        std::memcpy(bytes.get(), headerBytes, headerRead);
        std::size_t size = headerRead;
        while (const std::size_t more = ar.Read(bytes.get() + size, capacity - size)) {
            size += more;
            if (size == capacity) {
                capacity *= 2;
                auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
                std::memcpy(larger.get(), bytes.get(), size);
                bytes = std::move(larger);
            }
        }
        const std::span<const std::uint8_t> all(bytes.get(), size);
        // A stream that ends before its first byte is no document, whatever
        // its name: only a plain file of no bytes opens empty (DocumentFile).
        if (!all.empty() && isSyxContent(all, ar.GetFileName())) {
            doc.m_format = DocumentFormat::Syx;
            readSyx(doc, all);
            return;
        }
        // No F0 at all: read as the PCG file it then has to be.
        MemoryReadStream stream(all);
        CArchive pcg(stream, CArchive::load);
        readPcg(doc, pcg);
        return;
    }
    readPcg(doc, ar, start);
}

void writeDocument(CMDIDoc& doc, CArchive& ar)
{
    if (doc.m_format == DocumentFormat::Syx) {
        // Nothing is filled: a bank that is not full travels as single dumps.
        bool any = false;
        writeSyx(doc, [&ar, &any](std::span<const std::uint8_t> message) {
            any = true;
            ar.Write(message.data(), message.size());
        });
        // An empty file in the place of the one saved onto would lose it
        // and read back as nothing; a new one would say nothing either.
        if (!any)
            throw FileError(FileErrorCode::SaveFailed, "the document holds nothing that SysEx messages carry");
        return;
    }
    writePcg(doc, ar);
}

} // namespace quorvex
