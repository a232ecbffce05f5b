// The report commands of the Tools menu: Select Duplicates and Export List in
// the view, Compare With in the application.

// core
#include "core/app/CMDIApp.h"
#include "core/reports/Difference.h"
#include "core/reports/ListExport.h"
#include "core/ui/HeadlessDialogWindow.h"

// tests
#include "../app/FakeDocumentWindows.h"
#include "ViewHarness.h"
#include "ReportsFixtures.h"

// std
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

std::string readText(const std::filesystem::path& path)
{
    // Binary reading keeps the CRLF of a CSV list, so the text can be compared with the result of
    // exportList directly. A missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Program A: Piano, Organ, Piano, Organ, Bass; Program B: Bass, Strings.
CMDIDoc duplicatesDocument()
{
    CMDIDoc doc;
    fillBank(doc, 0, {"Piano", "Organ", "Piano", "Organ", "Bass"});
    fillBank(doc, 1, {"Bass", "Strings"});
    return doc;
}

} // namespace

TEST(SelectDuplicates, SelectsTheCopiesSoThatClearKeepsOneOfEach)
{
    CMDIDoc doc = duplicatesDocument();
    ViewHarness h(doc);
    // A selection made beforehand shows that the command replaces it: neither 0 nor 4 is selected
    // afterwards.
    h.select({0, 4});
    ASSERT_TRUE(h.run(ID_TOOLS_SELECT_DUPLICATES));
    // The first Piano (0) and the first Organ (1) stay out. The Bass at 4 stays out too, because
    // its copy is in Program B, which comes later.
    EXPECT_EQ(h.selected(), (std::vector<int>{2, 3}));
    EXPECT_EQ(h.status(), "5 items * 2 selected");

    // Program B's Bass repeats Program A's.
    h.showBank(1);
    ASSERT_TRUE(h.run(ID_TOOLS_SELECT_DUPLICATES));
    EXPECT_EQ(h.selected(), (std::vector<int>{0}));

    // The selection is made anew for Program A, so Clear takes 2 and 3 and leaves one Piano, one
    // Organ and the Bass.
    h.showBank(0);
    ASSERT_TRUE(h.run(ID_TOOLS_SELECT_DUPLICATES));
    ASSERT_TRUE(h.run(ID_EDIT_CLEAR)); // the question is answered Yes
    EXPECT_EQ(bankNames(doc, 0), (std::vector<std::string>{padName("Piano"), padName("Organ"), padName("Bass")}));
    // With no copies left the command still runs, and it leaves nothing selected.
    ASSERT_TRUE(h.run(ID_TOOLS_SELECT_DUPLICATES));
    EXPECT_TRUE(h.selected().empty());

    h.showBank(2);
    const CCmdUI empty = h.state(ID_TOOLS_SELECT_DUPLICATES);
    EXPECT_FALSE(empty.enabled);
    EXPECT_EQ(empty.reason, "Program C holds no items");
}

class ExportList : public ::testing::Test {
protected:
    void SetUp() override
    {
        addNamedGlobals(doc);
        fillBank(doc, 0, {"Piano, Grand", "Organ"}, 0x21);
        fillBank(doc, 4, {"Combi"});
        // The path is only set; no file is written. The folder therefore starts empty, which the
        // test of cancelled and failed exports relies on.
        doc.SetPathName((dir.path() / "songs.pcg").string());
        doc.SetTitle("songs.pcg");
    }
    CMDIDoc doc;
    TempDir dir;
};

TEST_F(ExportList, TheShownBankOrEveryBankInTheFormatOfTheFileType)
{
    ViewHarness h(doc);
    // Empty banks have a list too; the command needs a bank, not items.
    h.showBank(2);
    EXPECT_TRUE(h.state(ID_TOOLS_EXPORT_LIST).enabled);
    h.showBank(0);

    // Both answers must be queued before the command runs, since it asks for the bank first and
    // for the file name after that.
    h.port().queueAnswer(IDYES);
    h.port().queueSaveFileName((dir.path() / "a.csv").string());
    ASSERT_TRUE(h.run(ID_TOOLS_EXPORT_LIST));
    EXPECT_EQ(h.port().lastMessage(), "Export only Program A? No exports every bank.");
    EXPECT_EQ(h.port().messageBoxes().back().buttons, MessageBoxButtons::YesNoCancel);
    const FileDialogRequest& request = h.port().saveRequests().back();
    EXPECT_EQ(request.title, "Export List");
    // The proposal is the document's path with .txt in place of .pcg.
    EXPECT_EQ(request.proposedName, (dir.path() / "songs.txt").string());
    EXPECT_EQ(request.initialFolder, dir.path().string());
    ASSERT_EQ(request.fileTypes.size(), 4u);
    EXPECT_EQ(request.fileTypes[1].extension, ".csv");
    // The extension of the chosen name decides the format: a.csv gives CSV although the proposal
    // was a text file. IDYES limits the list to bank 0, the one shown.
    EXPECT_EQ(readText(dir.path() / "a.csv"),
              reports::exportList(doc, {reports::ListFormat::Csv, 0, doc.GetPathName(), ""}));
    EXPECT_EQ(h.port().statusTexts().back(), "The list was written to a.csv.");

    // IDNO exports every bank, which is bank -1 in the options of exportList.
    h.port().queueAnswer(IDNO);
    h.port().queueSaveFileName((dir.path() / "all.json").string());
    ASSERT_TRUE(h.run(ID_TOOLS_EXPORT_LIST));
    EXPECT_EQ(readText(dir.path() / "all.json"),
              reports::exportList(doc, {reports::ListFormat::Json, -1, doc.GetPathName(), ""}));

    h.port().queueAnswer(IDNO);
    h.port().queueSaveFileName((dir.path() / "all.html").string());
    ASSERT_TRUE(h.run(ID_TOOLS_EXPORT_LIST));
    const std::string page = readText(dir.path() / "all.html");
    // A page can hold a date line, so only its fixed parts are looked for. The title is the file
    // name without its folder, while the other formats are given the full path.
    EXPECT_NE(page.find("<title>" + std::filesystem::path(doc.GetPathName()).filename().string() + "</title>"), std::string::npos);
    EXPECT_NE(page.find("<h2>Globals</h2>"), std::string::npos);
}

TEST_F(ExportList, CancelOrAFailedWriteLeavesNoFile)
{
    ViewHarness h(doc);
    h.port().queueAnswer(IDCANCEL);
    ASSERT_TRUE(h.run(ID_TOOLS_EXPORT_LIST));
    // Cancel at the question ends the command before any file name is asked for.
    EXPECT_TRUE(h.port().saveRequests().empty());

    h.port().queueAnswer(IDYES);
    // An empty answer stands for a file dialog that was cancelled.
    h.port().queueSaveFileName(std::nullopt);
    ASSERT_TRUE(h.run(ID_TOOLS_EXPORT_LIST));

    h.port().queueAnswer(IDYES);
    // The folder "missing" does not exist, so the file cannot be created. The empty folder checked
    // below also shows that the command does not make it.
    h.port().queueSaveFileName((dir.path() / "missing" / "a.txt").string());
    ASSERT_TRUE(h.run(ID_TOOLS_EXPORT_LIST));
    EXPECT_EQ(h.port().lastMessage(), "Invalid filename.");
    EXPECT_TRUE(dir.entries().empty());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ExportList, TheDocumentsOwnFileIsNotReplacedByTheList)
{
    // Typed as it is, the name of the PCG file gets the chosen type's
    // extension: the list goes beside the file.
    writeFile(doc.GetPathName(), fileBytes(doc));
    // The bytes on disk are kept as the reference for both halves of the test; the second half
    // writes the same document again under another name.
    const auto before = readFileBytes(doc.GetPathName());
    {
        ViewHarness h(doc);
        h.port().queueAnswer(IDYES);
        h.port().queueSaveFileName(doc.GetPathName());
        ASSERT_TRUE(h.run(ID_TOOLS_EXPORT_LIST));
        // The extension is added, not exchanged, because .pcg belongs to no list format. The list
        // thus gets a name other than the document's.
        EXPECT_EQ(h.port().statusTexts().back(), "The list was written to songs.pcg.txt.");
        EXPECT_EQ(readFileBytes(doc.GetPathName()), before);
    }

    // A file with a list's extension, by its name or a link, is refused.
    doc.SetPathName((dir.path() / "songs.txt").string());
    doc.SetTitle("songs.txt");
    writeFile(doc.GetPathName(), fileBytes(doc));
    // The link has another name and extension but leads to the document's file, so comparing the
    // paths as text would not notice it.
    std::filesystem::create_symlink(doc.GetPathName(), dir.path() / "link.csv");
    ViewHarness h(doc);
    // Both names already end in a list's extension, so nothing is added to them and both lead to
    // the document's own file. The message names the document, not the name that was typed.
    for (const std::string name : {"songs.txt", "link.csv"}) {
        h.port().queueAnswer(IDYES);
        h.port().queueSaveFileName((dir.path() / name).string());
        ASSERT_TRUE(h.run(ID_TOOLS_EXPORT_LIST));
        EXPECT_EQ(h.port().lastMessage(), "The list cannot replace songs.txt, the file of this document.") << name;
        EXPECT_EQ(readFileBytes(doc.GetPathName()), before) << name;
    }
}

class CompareWith : public ::testing::Test {
protected:
    CompareWith() { app.SetMainWindow(&windows); }

    // Writes a PCG file with the names in Program A and returns its path, so that the tests open
    // documents through the application as a user would.
    std::string makeFile(const std::string& name, const std::vector<std::string>& names)
    {
        CMDIDoc doc;
        fillBank(doc, 0, names);
        writeFile(dir.file(name), fileBytes(doc));
        return dir.file(name).string();
    }
    // Asks the application for the state of a command without running it, which gives the reason a
    // disabled command shows.
    [[nodiscard]] CCmdUI state(int id) const
    {
        CCmdUI ui;
        ui.id = id;
        app.OnUpdateCmdUI(ui);
        return ui;
    }

    TempDir dir;
    // The order of these members matters: app keeps to the port it is built with and windows to
    // app, so each must be declared after the one it needs. They are destroyed in reverse order.
    HeadlessPort port;
    CMDIApp app{port};
    FakeDocumentWindows windows{app};
};

TEST_F(CompareWith, NeedsAnotherOpenDocument)
{
    EXPECT_EQ(state(ID_TOOLS_COMPARE_WITH).reason, "no document is open");
    ASSERT_NE(app.OpenDocumentFile(makeFile("a.pcg", {"Piano"})), nullptr);
    EXPECT_EQ(state(ID_TOOLS_COMPARE_WITH).reason, "no other document is open");
    // A new document without a file is enough as the other side.
    ASSERT_NE(app.OnFileNew(), nullptr);
    EXPECT_TRUE(state(ID_TOOLS_COMPARE_WITH).enabled);
}

TEST_F(CompareWith, ShowsTheReportForTheDocumentChosen)
{
    CMDIDoc* a = app.OpenDocumentFile(makeFile("a.pcg", {"Piano", "Organ"}));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(app.OpenDocumentFile(makeFile("b.pcg", {"Piano", "Organ 2"})), nullptr);
    ASSERT_NE(app.OpenDocumentFile(makeFile("c.pcg", {"Piano", "Organ"})), nullptr);
    // The document of the active view is side A. c.pcg was opened last, so without this line a.pcg
    // would not be the one compared.
    app.OnActivateView(app.GetViews(*a).front());

    std::vector<std::string> choices, firstLines, secondLines;
    std::string caption, firstText, secondText;
    bool okHidden = false;
    // The function runs while the dialog is open, inside OnCmdMsg below. It only collects values,
    // which are checked after the dialog has closed.
    port.queueDialog(IDD_COMPARE_WITH, [&](HeadlessDialogWindow& w) {
        caption = w.caption();
        choices = w.comboBox(IDC_COMPARE_DOCUMENT).entries();
        firstText = w.staticText(IDC_COMPARE_TEXT).text();
        firstLines = w.listBox(IDC_COMPARE_LIST).entries();
        okHidden = !w.button(IDOK).isVisible();
        // Choosing the second entry renews the text and the list at once, with no button to press.
        w.selectComboEntry(IDC_COMPARE_DOCUMENT, 1);
        secondText = w.staticText(IDC_COMPARE_TEXT).text();
        secondLines = w.listBox(IDC_COMPARE_LIST).entries();
        w.click(IDCANCEL);
    });
    app.OnCmdMsg(ID_TOOLS_COMPARE_WITH);
    // No dialog left in the queue means that the function above has run and the collected values
    // are real.
    EXPECT_EQ(port.pendingDialogs(), 0u);
    EXPECT_EQ(caption, "Compare With");
    EXPECT_TRUE(okHidden);
    EXPECT_EQ(choices, (std::vector<std::string>{"b.pcg", "c.pcg"}));
    // Documents read from a file count 256 records here, 255 + 1, although only two names were
    // given.
    EXPECT_EQ(firstText, "A is a.pcg, B is b.pcg. 255 same, 1 renamed, 0 changed, 0 only in A, 0 only in B, 0 moved.");
    EXPECT_EQ(firstLines, (std::vector<std::string>{"Program A 001\trenamed\tOrgan            -> Organ 2         "}));
    EXPECT_EQ(secondText, "A is a.pcg, B is c.pcg. They hold the same records.");
    EXPECT_TRUE(secondLines.empty());
    for (const CMDIDoc* doc : app.GetDocuments())
        EXPECT_FALSE(doc->IsModified());
}

// Copy and Save As Text give the whole report; the window's size is kept for the next one.
TEST_F(CompareWith, CopiesAndSavesTheReportAndKeepsItsSize)
{
    CMDIDoc* a = app.OpenDocumentFile(makeFile("a.pcg", {"Piano", "Organ"}));
    ASSERT_NE(app.OpenDocumentFile(makeFile("b.pcg", {"Piano", "Organ 2", "Pad"})), nullptr);
    app.OnActivateView(app.GetViews(*a).front());
    // The report is the sentence of the dialog, a blank line, a heading row and one row per
    // difference. Program A 002 counts as renamed, not as only in B, because a.pcg holds a record
    // with a blank name at that place: 254 + 2 is again 256.
    const std::string report = "A is a.pcg, B is b.pcg. 254 same, 2 renamed, 0 changed, 0 only in A, 0 only in B, "
                               "0 moved.\n\nItem\tDifference\nProgram A 001\trenamed\tOrgan            -> Organ 2  "
                               "       \nProgram A 002\trenamed\t                 -> Pad             \n";

    const std::string saved = dir.file("report.txt").string();
    port.queueSaveFileName(saved);
    // The second name is for the second click on Save. Its folder does not exist, so that save
    // fails and the dialog must stay usable after it.
    port.queueSaveFileName((dir.path() / "missing" / "r.txt").string());
    port.queueDialog(IDD_COMPARE_WITH, [&](HeadlessDialogWindow& w) {
        // With no size kept yet, the window has the default Size.
        EXPECT_EQ(w.windowSize(), (Size{}));
        w.click(IDC_COMPARE_COPY);
        w.click(IDC_COMPARE_SAVE);
        w.click(IDC_COMPARE_SAVE);
        w.setWindowSize({700, 500});
        w.click(IDCANCEL);
    });
    app.OnCmdMsg(ID_TOOLS_COMPARE_WITH);
    ASSERT_EQ(port.copiedTexts().size(), 1u);
    const std::string& copied = port.copiedTexts().front();
    EXPECT_EQ(copied, report);
    const auto bytes = readFileBytes(saved);
    // The file holds exactly the copied text, with its line ends unchanged.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), copied);
    ASSERT_EQ(port.saveRequests().size(), 2u);
    EXPECT_EQ(port.saveRequests()[0].title, "Save As Text");
    // The proposal joins the names of both documents without their extensions, A first.
    EXPECT_EQ(port.saveRequests()[0].proposedName, "a - b.txt");
    EXPECT_EQ(port.lastMessage(), "Invalid filename.");
    // The size is stored even though the dialog was closed with Cancel.
    EXPECT_EQ(port.profile().getString("Settings", "Compare With Size"), "700,500");

    // The second dialog uses the same port and so the same profile, from which it takes the size
    // 700 by 500.
    port.queueDialog(IDD_COMPARE_WITH, [](HeadlessDialogWindow& w) {
        EXPECT_EQ(w.windowSize(), (Size{700, 500}));
        w.click(IDCANCEL);
    });
    app.OnCmdMsg(ID_TOOLS_COMPARE_WITH);
    EXPECT_EQ(port.pendingDialogs(), 0u);
}
