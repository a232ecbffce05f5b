// core
#include "core/resources/CommandIds.h"
#include "core/items/CFindDlg.h"
#include "core/items/CRenameDlg.h"
#include "core/ui/HeadlessPort.h"

// std
#include <string>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;

namespace {

/// Runs a dialog whose script first looks at the field, then types `typed` and clicks `button`.
template <class Dialog>
std::pair<int, std::string> runEntryDialog(int templateId, int editId, const std::string& typed, int button,
                                           std::string* fieldAtOpen = nullptr)
{
    HeadlessPort port;
    Dialog dialog(port);
    // The script is queued before DoModal and runs inside it, so capturing locals by reference is
    // sound: they outlive the call.
    port.queueDialog(templateId, [&](HeadlessDialogWindow& w) {
        if (fieldAtOpen)
            *fieldAtOpen = w.edit(editId).text();
        w.setEditText(editId, typed);
        w.click(button);
    });
    const int result = dialog.DoModal();
    // The entry is read after the dialog has ended, so the pair shows what a caller is left with,
    // such as IDCANCEL and an empty string although text was typed.
    return {result, dialog.m_strEntry};
}

} // namespace

TEST(EntryDialogs, FieldOpensEmptyAndTakesSixteenCharacters)
{
    // The 20 letters A to T come back as the 16 from A to P, and spaces at either end of an entry
    // are kept.
    const struct {
        std::string typed;
        int button;
        int result;
        std::string entry;
    } cases[] = {
        {"Bass", IDOK, IDOK, "Bass"},
        {"ABCDEFGHIJKLMNOPQRST", IDOK, IDOK, "ABCDEFGHIJKLMNOP"},
        {"  lead ", IDOK, IDOK, "  lead "},
        {"Bass", IDCANCEL, IDCANCEL, ""},
    };
    for (const auto& c : cases) {
        // A start value other than empty makes the check below fail if the script never ran.
        std::string atOpen = "unset";
        EXPECT_EQ(runEntryDialog<CRenameDlg>(IDD_RENAME, IDC_RENAME_ENTRY, c.typed, c.button, &atOpen),
                  std::make_pair(c.result, c.entry))
            << c.typed;
        EXPECT_EQ(atOpen, "");
        EXPECT_EQ(runEntryDialog<CFindDlg>(IDD_FIND, IDC_FIND_ENTRY, c.typed, c.button),
                  std::make_pair(c.result, c.entry))
            << c.typed;
    }
}

TEST(EntryDialogs, ARenameDialogRunTwiceStartsEmptyAgain)
{
    // One dialog object serves both runs, so text kept from the first would show up in the second;
    // the scripts are used in the order they are queued.
    HeadlessPort port;
    CRenameDlg dialog(port);
    port.queueDialog(IDD_RENAME, [](HeadlessDialogWindow& w) {
        w.setEditText(IDC_RENAME_ENTRY, "First");
        w.click(IDOK);
    });
    std::string atSecondOpen = "unset";
    port.queueDialog(IDD_RENAME, [&](HeadlessDialogWindow& w) {
        atSecondOpen = w.edit(IDC_RENAME_ENTRY).text();
        w.click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(atSecondOpen, "");
}

// Rename takes only what the instrument shows and says why it refuses the
// rest, keeping the dialog open; Find looks for any text.
TEST(EntryDialogs, RenameRefusesACharacterOutsideSpaceToTildeWithTheNameRule)
{
    HeadlessPort port;
    CRenameDlg dialog(port);
    // The refused OK leaves the dialog running: the Cancel after it ends it.
    port.queueDialog(IDD_RENAME, [&](HeadlessDialogWindow& w) {
        w.setEditText(IDC_RENAME_ENTRY, "Caf\u00E9");
        w.click(IDOK);
        // Had OK closed the dialog, DoModal would return IDOK instead of the IDCANCEL expected
        // below.
        w.click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_strEntry, "");
    // This must stop the test on failure, since the next check indexes the first message box.
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    EXPECT_EQ(port.messageBoxes()[0].text,
              "A name can hold letters, digits, spaces and the punctuation of a US keyboard; '\u00E9' is not one of them.");

    EXPECT_EQ(runEntryDialog<CFindDlg>(IDD_FIND, IDC_FIND_ENTRY, "Caf\u00E9", IDOK),
              std::make_pair(IDOK, std::string("Caf\u00E9")));
}
