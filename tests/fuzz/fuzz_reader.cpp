// Reads arbitrary bytes as a PCG file: the reader either refuses them with a
// FileError or gives a document whose banks stay within their capacities.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quorvex::CMDIDoc doc;
    if (quorvex::fuzz::read(doc, {data, size}))
        quorvex::fuzz::checkCapacities(doc);
    return 0;
}
