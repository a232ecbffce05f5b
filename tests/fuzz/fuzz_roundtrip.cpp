// Reads arbitrary bytes as a PCG file and, when that succeeds, writes the
// document, reads the result back and writes it again: the same records and
// trailing bytes come back, no bank exceeds its capacity, and the second file
// is byte for byte the first.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvex;
    CMDIDoc doc;
    if (!fuzz::read(doc, {data, size}))
        return 0;
    fuzz::checkCapacities(doc);
    // The PCG writer's round trip, also for a document read from .syx bytes.
    doc.m_format = DocumentFormat::Pcg;

    const auto first = fuzz::write(doc); // fills short banks of doc
    fuzz::checkCapacities(doc);
    fuzz::checkAbsentEntries(first);
    CMDIDoc back;
    if (!fuzz::read(back, first))
        fuzz::fail("a written file was refused");
    fuzz::checkCapacities(back);
    fuzz::checkSameContent(doc, back);
    if (fuzz::write(back) != first)
        fuzz::fail("writing again gave other bytes");
    return 0;
}
