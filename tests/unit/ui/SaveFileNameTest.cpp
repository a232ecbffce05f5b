// The name a save dialog gives back and the question before it replaces a
// file: the rule, and the headless port following it.

// core
#include "core/resources/CommandIds.h"
#include "core/ui/HeadlessPort.h"
#include "core/ui/SaveFileName.h"

// support
#include "PcgBuilder.h"

// std
#include <fstream>
#include <string>

// gtest
#include <gtest/gtest.h>

namespace quorvex {
namespace {

/// Save As: PCG files, SysEx files beside them, all files.
FileDialogRequest saveAs()
{
    FileDialogRequest request{"Save As", "Untitled.pcg", ".pcg", ""};
    request.alsoOffered = {{"SysEx Files", ".syx"}};
    return request;
}

/// Export List: its own types only.
FileDialogRequest exportList()
{
    FileDialogRequest request{"Export List", "songs.txt", ".txt", ""};
    request.fileTypes = {{"Text Files", ".txt"}, {"CSV Files", ".csv"}, {"JSON Files", ".json"}};
    return request;
}

TEST(SaveFileName, TheChosenTypeGivesTheExtensionANameLacks)
{
    struct Case {
        FileDialogRequest request;
        const char* typed;
        int chosen;
        const char* saved;
    };
    const Case cases[] = {
        {saveAs(), "/s/bank", 0, "/s/bank.pcg"},
        {saveAs(), "/s/bank", 1, "/s/bank.syx"},
        {saveAs(), "/s/bank", 2, "/s/bank.pcg"},  // all files: the default
        {saveAs(), "/s/bank", -1, "/s/bank.pcg"}, // no type known: the first
        {saveAs(), "/s/bank.pcg", 1, "/s/bank.pcg"},
        {saveAs(), "/s/bank.bak", 0, "/s/bank.bak"}, // any extension stays beside PCG files
        {saveAs(), "/s.old/bank", 0, "/s.old/bank.pcg"}, // a dot in a folder is no extension
        {exportList(), "/s/list", 1, "/s/list.csv"},
        {exportList(), "/s/list", 7, "/s/list.txt"},
        {exportList(), "/s/list.csv", 0, "/s/list.csv"},
        {exportList(), "/s/list.JSON", 1, "/s/list.JSON"},
        {exportList(), "/s/list.dat", 1, "/s/list.dat.csv"}, // not one of the types: the chosen one's
        {exportList(), "/s.csv/list", 0, "/s.csv/list.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(savedFileName(c.request, c.typed, c.chosen), c.saved) << c.typed << " with type " << c.chosen;
    EXPECT_EQ(replaceQuestion("/s/list.dat.csv"), "list.dat.csv already exists.\nDo you want to replace it?");
}

TEST(SaveFileName, HeadlessPortAsksBeforeTheNameItGivesReplacesAFile)
{
    const test::TempDir dir;
    std::ofstream(dir.file("list.dat.txt")) << "kept";
    const std::string existing = dir.file("list.dat.txt").string();
    HeadlessPort port;

    // A new name: nothing asked.
    port.queueSaveFileName(dir.file("list").string(), 1);
    EXPECT_EQ(port.saveFileName(exportList()), dir.file("list.csv").string());
    EXPECT_TRUE(port.messageBoxes().empty());

    // The name typed is new, the one it becomes is not: asked, by that name.
    for (const int answer : {IDNO, IDYES}) {
        port.queueSaveFileName(dir.file("list.dat").string());
        port.queueAnswer(answer);
        const auto saved = port.saveFileName(exportList());
        EXPECT_EQ(saved, answer == IDYES ? std::optional(existing) : std::nullopt);
        ASSERT_FALSE(port.messageBoxes().empty());
        EXPECT_EQ(port.messageBoxes().back().text, "list.dat.txt already exists.\nDo you want to replace it?");
        EXPECT_EQ(port.messageBoxes().back().buttons, MessageBoxButtons::YesNo);
    }
    EXPECT_EQ(port.messageBoxes().size(), 2u);
    EXPECT_EQ(port.pendingAnswers(), 0u);
}

} // namespace
} // namespace quorvex
