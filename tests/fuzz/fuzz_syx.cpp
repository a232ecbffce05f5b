// Reads arbitrary bytes as a .syx stream (a first byte F0 is put in front
// when they lack one): the stream's messages and stray bytes account for
// every byte, each Trinity message either reads or carries a fault, a message
// that reads builds again to the same message, only a stream without any
// Trinity message is refused, the document stays within its
// capacities, and writing it as .syx and reading that back gives the same
// banks (Solo aside, which has no SysEx address) with nothing passed over;
// a document without records is refused rather than written as nothing.

#include "FuzzSupport.h"

// core
#include "core/sysex/Message.h"
#include "core/sysex/SyxStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvex;
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.empty() || bytes[0] != sysex::kStart)
        bytes.insert(bytes.begin(), sysex::kStart);

    const sysex::StreamContents contents = sysex::readStream(bytes);
    std::size_t covered = contents.strayBytes;
    std::size_t end = 0;
    for (const auto& e : contents.entries) {
        if (e.offset < end || e.length == 0 || e.offset + e.length > bytes.size())
            fuzz::fail("stream entries overlap or run past the input");
        end = e.offset + e.length;
        covered += e.length;
        const bool trinity = e.origin == sysex::Origin::Trinity;
        if (trinity == (e.message.has_value() == e.fault.has_value()))
            fuzz::fail("a Trinity message neither reads nor has a fault, or another's message was read");
        if (e.fault && (e.fault->offset < e.offset || e.fault->offset > e.offset + e.length))
            fuzz::fail("a fault lies outside its message");
        if (e.message && sysex::decode(sysex::encode(*e.message)) != *e.message)
            fuzz::fail("a message read did not build back to itself");
    }
    if (covered != bytes.size())
        fuzz::fail("messages and stray bytes do not account for every byte");

    // Only a stream without any Trinity message is refused.
    CMDIDoc doc;
    const bool foreign = contents.otherMessages == contents.entries.size();
    if (fuzz::read(doc, bytes) == foreign)
        fuzz::fail(foreign ? "another maker's stream was read" : "a .syx stream was refused");
    if (foreign)
        return 0;
    if (doc.m_format != DocumentFormat::Syx)
        fuzz::fail("a stream starting with F0 was not read as .syx");
    fuzz::checkCapacities(doc);

    doc.m_soloBank.resize(0);
    // A document without one record is never written as an empty file.
    bool empty = true;
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        empty = empty && bankStore(doc, bank)->size() == 0;
    if (empty) {
        try {
            (void)fuzz::write(doc);
        } catch (const FileError&) {
            return 0;
        }
        fuzz::fail("a document without records was written as .syx");
    }
    const auto first = fuzz::write(doc);
    CMDIDoc back;
    if (!first.empty() && !fuzz::read(back, first))
        fuzz::fail("a written .syx file was refused");
    if (!back.m_readNotes.empty())
        fuzz::fail("reading a written .syx file passed something over");
    fuzz::checkSameContent(doc, back);
    if (!first.empty() && fuzz::write(back) != first)
        fuzz::fail("writing again gave other bytes");
    return 0;
}
