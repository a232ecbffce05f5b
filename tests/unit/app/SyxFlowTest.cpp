// core
#include "FakeDocumentWindows.h"
#include "PcgBuilder.h"
#include "core/app/CMDIApp.h"
#include "core/document/CMDIDoc.h"
#include "core/resources/CommandIds.h"
#include "core/sysex/Message.h"
#include "core/sysex/SyxStream.h"
#include "core/ui/HeadlessPort.h"
#include "core/ui/MidiSettings.h"

// std
#include <filesystem>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

// Opens, saves and re-saves SysEx files through the application object, with a headless port
// answering file dialogs and message boxes from queued replies. Tests queue a file name or answer,
// call the app, then check the port's recorded messages, the document and the bytes on disk.
// Members are built in declaration order: the app takes the port, the windows take the app, and
// the constructor body joins them once they all exist.
class SyxFlow : public ::testing::Test {
protected:
    SyxFlow() { app.SetMainWindow(&windows); }

    TempDir dir;
    HeadlessPort port;
    CMDIApp app{port};
    FakeDocumentWindows windows{app};
};


TEST_F(SyxFlow, OpeningTellsOnceWhatWasPassedOver)
{
    std::vector<std::uint8_t> syx;
    sysex::encode(sysex::programDump(0, sysex::DumpKind::Single, 0, 7, std::vector<std::uint8_t>(433, 0x41)), syx);
    // A whole message from F0 to F7 with a different maker's ID, so the reader has to skip and
    // count it yet keep the program before it.
    syx.insert(syx.end(), {0xF0, 0x43, 0x00, 0xF7});
    writeFile(dir.file("one.bin"), syx);

    CMDIDoc* doc = app.OpenDocumentFile(dir.file("one.bin").string());
    ASSERT_NE(doc, nullptr);
    // A007 at its place, the places before it not in the file.
    EXPECT_EQ(doc->m_programBanks[0].size(), 8u);
    // Slot 7 needs eight entries, 0 to 7, so the seven before it are placeholders.
    EXPECT_EQ(doc->m_programBanks[0].placeholderCount(), 7u);
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    EXPECT_EQ(port.lastMessage(), "Not everything in one.bin could be read:\n\n"
                                  "1 message of other makers or models passed over");
    // Activating the open document again says nothing more.
    app.OpenDocumentFile(dir.file("one.bin").string());
    EXPECT_EQ(port.messageBoxes().size(), 1u);
}

TEST_F(SyxFlow, SaveAsSysExAsksBeforeLeavingSoloProgramsOut)
{
    CMDIDoc* doc = app.OnFileNew();
    fillBank(*doc, 0, 3);
    fillBank(*doc, kBankSolo, 2);
    doc->SetModifiedFlag();
    const std::string target = dir.file("out.syx").string();

    port.queueSaveFileName(target);
    // The question comes up inside OnFileSaveAs, so the reply has to be queued before the call.
    port.queueAnswer(IDNO);
    EXPECT_FALSE(app.OnFileSaveAs(*doc));
    ASSERT_EQ(port.saveRequests().size(), 1u);
    ASSERT_EQ(port.saveRequests()[0].alsoOffered.size(), 1u);
    EXPECT_EQ(port.saveRequests()[0].alsoOffered[0].extension, ".syx");
    EXPECT_EQ(port.lastMessage(),
              "2 solo programs are left out: the Solo bank has no SysEx address. Save without them?");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(doc->IsModified());

    port.queueSaveFileName(target);
    port.queueAnswer(IDYES);
    EXPECT_TRUE(app.OnFileSaveAs(*doc));
    // The three programs of bank 0 are written, the two solo ones are not.
    EXPECT_EQ(sysex::readStream(readFileBytes(target)).entries.size(), 3u);
    EXPECT_EQ(doc->m_soloBank.size(), 2u); // left out of the file, not the document

    // Save writes .syx again, and asks again.
    doc->SetModifiedFlag();
    // No file name is queued here, because Save goes back to the path chosen in Save As.
    port.queueAnswer(IDNO);
    EXPECT_FALSE(app.OnFileSave(*doc));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SyxFlow, SaveAsSysExUsesTheMidiSettingsChannelUnlessTheDocumentHasOne)
{
    // Channels count from zero: 5 is the sixth, and the 9 used below is channel 10.
    MidiSettings{"", "", 5, true}.save(port.profile());
    // A file of channel 10: opened, it keeps that channel.
    std::vector<std::uint8_t> syx;
    sysex::encode(sysex::programDump(9, sysex::DumpKind::Single, 0, 0, std::vector<std::uint8_t>(433, 0x41)), syx);
    writeFile(dir.file("ten.syx"), syx);
    const struct {
        CMDIDoc* doc;
        int channel;
    } cases[] = {{app.OnFileNew(), 5}, {app.OpenDocumentFile(dir.file("ten.syx").string()), 9}};
    int n = 0;
    for (const auto& c : cases) {
        ASSERT_NE(c.doc, nullptr);
        fillBank(*c.doc, 1, 2);
        // Gives out1.syx and out2.syx; the first is read again after the settings change.
        const std::string target = dir.file("out" + std::to_string(++n) + ".syx").string();
        port.queueSaveFileName(target);
        ASSERT_TRUE(app.OnFileSaveAs(*c.doc));
        EXPECT_EQ(sysex::readStream(readFileBytes(target)).channel, c.channel) << target;
    }
    // The file written is the document's: its channel stays when the settings change.
    MidiSettings{"", "", 7, true}.save(port.profile());
    cases[0].doc->SetModifiedFlag();
    ASSERT_TRUE(app.OnFileSave(*cases[0].doc));
    EXPECT_EQ(sysex::readStream(readFileBytes(dir.file("out1.syx"))).channel, 5);
}

} // namespace
