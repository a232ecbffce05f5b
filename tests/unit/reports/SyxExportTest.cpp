// Export Selection as SysEx in the view, and the listing of syx-info.

// core
#include "core/reports/SyxExport.h"
#include "core/sysex/Message.h"
#include "core/sysex/SyxStream.h"
#include "core/ui/MidiSettings.h"

// tests
#include "ViewHarness.h"
#include "ReportsFixtures.h"

// std
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

// Drives the export from the view: items are selected, a save name is queued, the command runs,
// and the file is read back with readStream and compared with the document's own records. A null
// channel on the document, drum kits, the global block and a bank that cannot be exported follow
// in the same test. The steps depend on each other: the document channel is reset only after the
// first file was checked, and every save name is queued before its command runs.
TEST(ExportSelectionAsSysEx, WritesSingleDumpsAtTheirPlaces)
{
    CMDIDoc doc;
    fillBank(doc, 5, {"Combi 0", "Combi 1", "Combi 2", "Combi 3"});
    fillBank(doc, kBankDrums, {"Kit 0", "Kit 1"});
    addNamedGlobals(doc);
    fillBank(doc, kBankSolo, {"Solo"});
    doc.m_syxChannel = 9;
    TempDir dir;
    ViewHarness h(doc);

    h.showBank(5);
    EXPECT_EQ(h.state(ID_TOOLS_EXPORT_SYSEX).reason, "no items are selected");
    h.select({1, 3});
    h.port().queueSaveFileName((dir.path() / "two.syx").string());
    ASSERT_TRUE(h.run(ID_TOOLS_EXPORT_SYSEX));
    ASSERT_EQ(h.port().saveRequests().back().fileTypes.size(), 1u);
    EXPECT_EQ(h.port().saveRequests().back().fileTypes[0].extension, ".syx");
    const auto contents = sysex::readStream(readFileBytes(dir.path() / "two.syx"));
    ASSERT_EQ(contents.entries.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const sysex::Message& m = *contents.entries[i].message;
        EXPECT_EQ(m.function, sysex::Function::CombinationDump);
        EXPECT_EQ(m.kind(), sysex::DumpKind::Single);
        // Bank 5 of the document is bank 1 in the message, because the combination banks start at
        // index 4.
        EXPECT_EQ(m.bank(), 1);
        // The selected places 1 and 3 come out as 2 * 0 + 1 and 2 * 1 + 1, so the file keeps the
        // order of the selection.
        EXPECT_EQ(m.number(), static_cast<int>(2 * i + 1));
        EXPECT_EQ(m.channel, 9);
        EXPECT_TRUE(std::equal(m.data.begin(), m.data.end(), doc.m_combinationBanks[1][2 * i + 1].bytes.begin()));
    }

    // A document with no channel of its own is written on the MIDI Settings one.
    doc.m_syxChannel.reset();
    MidiSettings{"", "", 4, true}.save(h.port().profile());
    h.port().queueSaveFileName((dir.path() / "own.syx").string());
    ASSERT_TRUE(h.run(ID_TOOLS_EXPORT_SYSEX));
    EXPECT_EQ(sysex::readStream(readFileBytes(dir.path() / "own.syx")).channel, 4);

    const std::vector<int> one{1};
    // Called without the view, so the channel is passed in as the last argument instead of being
    // read from the profile.
    const auto kits = sysex::readStream(reports::selectionAsSyx(doc, kBankDrums, one, 0));
    EXPECT_EQ(kits.entries.at(0).message->function, sysex::Function::DrumKitDump);
    EXPECT_EQ(kits.entries.at(0).message->number(), 1);
    const std::vector<int> first{0};
    const auto global = sysex::readStream(reports::selectionAsSyx(doc, kBankGlobals, first, 0));
    EXPECT_EQ(global.entries.at(0).message->data.size(), 1177u);

    h.showBank(kBankSolo);
    h.select({0});
    EXPECT_EQ(h.state(ID_TOOLS_EXPORT_SYSEX).reason, "the Solo bank has no SysEx address");
}

TEST(SyxInfo, ListsFunctionChannelPlaceNamesAndFaults)
{
    // The three pieces fix the offsets in the listing. The program dump fills bytes 0 to 504, the
    // stray zero is byte 505, the request takes 506 to 512 and the cut message 513 to 518. Its
    // fault is therefore reported at 519, one past the last byte.
    std::vector<std::uint8_t> syx;
    std::vector<std::uint8_t> program(433, 0);
    std::copy_n("Warm Pad        ", 16, program.begin());
    // Channels count from 0 here and from 1 in the text, so 2 is listed as channel 3. Likewise
    // bank 3, number 12 is listed as D 012.
    sysex::encode(sysex::programDump(2, sysex::DumpKind::Single, 3, 12, program), syx);
    syx.push_back(0x00);
    sysex::encode(sysex::globalRequest(2), syx);
    syx.insert(syx.end(), {0xF0, 0x42, 0x30, 0x3B, 0x4C, 0x01});
    const reports::SyxInfo info = reports::syxInfo(syx);
    ASSERT_EQ(info.messages.size(), 3u);
    EXPECT_EQ(reports::syxInfoText(info, [](std::string_view s) { return std::string(s); }),
              "1  byte 0  program dump  channel 3  D 012\n"
              "    Warm Pad        \n"
              "2  byte 506  global request  channel 3\n"
              "3  byte 513  program dump\n"
              "    fault: message 3, byte 519: truncated: the file ends inside the message\n"
              "3 messages, 0 of other makers or models, 1 fault, 1 byte outside messages\n");
    const std::string json = reports::syxInfoJson(info, "x.syx");
    EXPECT_NE(json.find("{\"number\": 1, \"offset\": 0, \"length\": 505, \"function\": \"program dump\", "
                        "\"channel\": 3, \"bank\": \"D\", \"place\": \"012\", \"names\": [\"Warm Pad        \"], "
                        "\"fault\": null}"),
              std::string::npos)
        << json;
}
