// core
#include "FakeDocumentWindows.h"
#include "PcgBuilder.h"
#include "core/app/CMDIApp.h"
#include "core/resources/CommandIds.h"
#include "core/routing/CommandRouter.h"
#include "core/document/CMDIDoc.h"
#include "core/ui/HeadlessPort.h"

// std
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

// Drives the application object through whole user flows without a window system. The port answers
// dialogs from queues filled beforehand and records messages and requests, while the fake windows
// record captions, the active view and the frame caption. Tests therefore queue their answers
// first, run a command, and then compare what was recorded with the documents the application
// still holds. Each test starts with a new application, port and temporary folder, so untitled
// numbers and recent files begin afresh. A restart is played by building a second application on
// the same port, whose profile carries the settings over.
class AppFlow : public ::testing::Test {
protected:
    // The body runs after all members are built, so the application is given the address of a
    // finished window object.
    AppFlow() { app.SetMainWindow(&windows); }

    /// A small PCG file in the temporary folder: one program in bank A.
    std::string makeFile(const std::string& name)
    {
        CMDIDoc doc;
        // The file name becomes part of the program name, so a test can tell from the item list
        // which file filled the view.
        fillBank(doc, 0, {"Piano " + name});
        writeFile(dir.file(name), fileBytes(doc));
        return dir.file(name).string();
    }

    [[nodiscard]] std::vector<std::string> titles() const
    {
        std::vector<std::string> all;
        for (const CMDIDoc* doc : app.GetDocuments())
            all.push_back(doc->GetTitle());
        return all;
    }

    /// Closes every window of every document through its close box.
    void closeAllWindows()
    {
        // The loop ends only because each successful close takes an entry off the list. A refused
        // close leaves through ASSERT_TRUE instead of looping forever, but that returns from this
        // helper only: the calling test goes on.
        while (!windows.windows.empty())
            ASSERT_TRUE(app.CloseView(*windows.windows.back().view));
    }

    /// The route the main window gives its commands: the active view, its
    /// document and the application.
    CommandRoute activeRoute()
    {
        // Built anew at each call, so a router that is given this function sees the view active at
        // that moment. Without an active view the document stays null, and only the application is
        // left to answer.
        CommandRoute route;
        route.view = app.GetActiveView();
        route.document = route.view ? &app.GetDocumentTarget() : nullptr;
        route.application = &app;
        return route;
    }

    // The order of these members matters: app is built on port and windows on app, so each must be
    // declared before the one that uses it. Destruction runs the other way, which removes the
    // folder last.
    TempDir dir;
    HeadlessPort port;
    CMDIApp app{port};
    FakeDocumentWindows windows{app};
};

TEST_F(AppFlow, UntitledNumbersCountOverTheLifeOfTheProcess)
{
    ASSERT_TRUE(app.ProcessShellCommand({}));
    EXPECT_EQ(windows.captions(), std::vector<std::string>{"Untitled PCG1"});
    EXPECT_EQ(windows.frameCaption, "Quorvex - Untitled PCG1");
    EXPECT_TRUE(windows.windows.front().shown);

    app.OnFileNew();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Untitled PCG1", "Untitled PCG2"}));
    EXPECT_EQ(windows.frameCaption, "Quorvex - Untitled PCG2");

    closeAllWindows();
    EXPECT_TRUE(app.GetDocuments().empty());
    EXPECT_EQ(app.GetActiveView(), nullptr);
    EXPECT_EQ(windows.frameCaption, "Quorvex");

    // With no document left open the count still goes on: 1 and 2 were used, so this one is 3.
    app.OnFileNew();
    EXPECT_EQ(titles(), std::vector<std::string>{"Untitled PCG3"});
    EXPECT_TRUE(port.messageBoxes().empty());
}

TEST_F(AppFlow, NewWhoseWindowCannotBeMadeReportsAndTakesNoNumber)
{
    // The failure holds for one window only, so the second New below succeeds. It gets number 1,
    // which shows that the failed attempt used none up.
    windows.failNextWindow = true;
    EXPECT_EQ(app.OnFileNew(), nullptr);
    EXPECT_EQ(port.lastMessage(), "Failed to create empty document.");
    EXPECT_TRUE(app.GetDocuments().empty());

    app.OnFileNew();
    EXPECT_EQ(titles(), std::vector<std::string>{"Untitled PCG1"});
}

TEST_F(AppFlow, StartWithAFileOpensItAndNothingElse)
{
    const std::string path = makeFile("bank.pcg");
    ASSERT_TRUE(app.ProcessShellCommand({path}));
    EXPECT_EQ(titles(), std::vector<std::string>{"bank.pcg"});
    EXPECT_EQ(windows.captions(), std::vector<std::string>{"bank.pcg"});
    EXPECT_FALSE(app.GetDocuments().front()->IsModified());
    EXPECT_EQ(app.GetRecentFiles().paths(), std::vector<std::string>{path});
    // The view was filled: Program A is listed.
    EXPECT_EQ(windows.windows.front().form->listBox(IDC_ITEMS).entryText(0).rfind("000.  Piano bank.pcg", 0), 0u);
}

TEST_F(AppFlow, ARelativePathIsKeptInFull)
{
    const std::string path = makeFile("relative.pcg");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    CMDIDoc* doc = app.OpenDocumentFile("relative.pcg");
    // The working directory belongs to the whole process, so it is put back before the first
    // assertion that could leave the test. The path is compared after that, which shows it was
    // made absolute while the file was being opened.
    std::filesystem::current_path(previous);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(app.GetRecentFiles().paths(), std::vector<std::string>{path});
}

TEST_F(AppFlow, StartWithAnUnreadableFileReportsAndFails)
{
    const std::string missing = dir.file("gone.pcg").string();
    EXPECT_FALSE(app.ProcessShellCommand({missing}));
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    EXPECT_EQ(port.lastMessage(), missing + " was not found.");
    EXPECT_TRUE(app.GetDocuments().empty());
    EXPECT_TRUE(windows.windows.empty());
    EXPECT_TRUE(app.GetRecentFiles().paths().empty());

    const std::string bad = dir.file("bad.pcg").string();
    // Every byte is 0x41, so a two-byte count read from it is 0x4141 = 65 * 256 + 65 = 16705 in
    // either byte order. That is the number of banks in the message below.
    writeFile(bad, std::vector<std::uint8_t>(100, 0x41));
    EXPECT_FALSE(app.ProcessShellCommand({bad}));
    EXPECT_EQ(port.lastMessage(), bad + ": Unexpected file format. (program section announces 16705 banks)");
    EXPECT_TRUE(app.GetDocuments().empty());
}

// Every road by which several files arrive at once: each one that can open
// opens, and the others are named with their cause in one message.
TEST_F(AppFlow, SeveralFilesOpenEveryOneThatCanAndNameTheRest)
{
    const std::string good1 = makeFile("full1.pcg");
    const std::string good2 = makeFile("full2.pcg");
    const std::string truncated = dir.file("truncated.pcg").string();
    auto bytes = readFileBytes(good1);
    // Half the length cuts the file inside its program section, which is the cause the message
    // must name.
    bytes.resize(bytes.size() / 2);
    writeFile(truncated, bytes);
    const std::string missing = dir.file("gone.pcg").string();
    const std::string expected
        = truncated + ": Unexpected file format. (file ends inside the program section)\n" + missing + " was not found.";
    const std::vector<std::string> files{good1, truncated, missing, good2};

    // Each entry hands the same four files to a different entry point. The lambdas capture by
    // reference, so they must run while the locals of this test are alive.
    const std::vector<std::pair<const char*, std::function<void()>>> roads{
        {"command line", [&] { EXPECT_TRUE(app.ProcessShellCommand(files)); }},
        {"drop", [&] { app.OnDropFiles(files); }},
        {"Open", [&] {
             port.queueOpenFileNames(files);
             app.OnFileOpen();
         }},
        {"another start", [&] { app.OnOtherStart(files); }},
    };
    // Every pass has to begin without documents or messages, hence the clearing here and the
    // closing at the end. The recent files do carry over: from the second pass on, both paths are
    // already listed and must be moved, not added twice.
    for (const auto& [road, run] : roads) {
        SCOPED_TRACE(road);
        port.clearMessageBoxes();
        run();
        EXPECT_EQ(titles(), (std::vector<std::string>{"full1.pcg", "full2.pcg"}));
        ASSERT_EQ(port.messageBoxes().size(), 1u);
        EXPECT_EQ(port.lastMessage(), expected);
        // The latest opened comes first, so good2 stands before good1, and the two files that
        // failed are not listed.
        EXPECT_EQ(app.GetRecentFiles().paths(), (std::vector<std::string>{good2, good1}));
        closeAllWindows();
    }

    // Only when none opens does the start fail; an empty argument names no file.
    EXPECT_FALSE(app.ProcessShellCommand({truncated, missing}));
    EXPECT_TRUE(app.GetDocuments().empty());
    EXPECT_TRUE(app.ProcessShellCommand({""}));
    // The empty argument led to the same result as a start without files. The number is 1 because
    // none of the passes above made an untitled document.
    EXPECT_EQ(titles(), std::vector<std::string>{"Untitled PCG1"});
}

TEST_F(AppFlow, AMessageListsADozenFailuresAndCountsTheRest)
{
    std::vector<std::string> missing;
    for (int i = 0; i < 15; ++i)
        missing.push_back(dir.file("gone" + std::to_string(i) + ".pcg").string());
    app.OnDropFiles(missing);
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    const std::string text = port.lastMessage();
    // Twelve failures are listed, each ended by a line break, and the count follows as a last line
    // without one. Of 15 files, 15 - 12 = 3 are left to count, and missing[11] is the last one
    // named.
    EXPECT_EQ(std::ranges::count(text, '\n'), 12);
    EXPECT_NE(text.find(missing[11] + " was not found.\n3 more files could not be opened."), std::string::npos);
}

TEST_F(AppFlow, DocumentsOfOneNameShowTheirFolders)
{
    // All the files made here share the name set10.pcg and differ only in their folder, so the
    // captions have nothing else to tell them apart by.
    const auto fileIn = [this](const std::string& folder) {
        std::filesystem::create_directories(dir.file(folder));
        CMDIDoc doc;
        writeFile(dir.file(folder + "/set10.pcg"), fileBytes(doc));
        return dir.file(folder + "/set10.pcg").string();
    };
    const std::string a = fileIn("lib/a");
    const std::string b = fileIn("lib/b");
    const std::string deep = fileIn("x/lib/a");
    app.OpenDocumentFile(makeFile("other.pcg"));
    CMDIDoc* docA = app.OpenDocumentFile(a);
    EXPECT_EQ(windows.captions(), (std::vector<std::string>{"other.pcg", "set10.pcg"}));

    app.OpenDocumentFile(b);
    // Opening the second file also changes the caption of the first. Two folders are shown
    // although the last one alone, a or b, would differ; other.pcg has a name of its own and stays
    // plain.
    EXPECT_EQ(windows.captions(),
              (std::vector<std::string>{"other.pcg", "set10.pcg \u2014 lib/a", "set10.pcg \u2014 lib/b"}));
    EXPECT_EQ(windows.frameCaption, "Quorvex - set10.pcg \u2014 lib/b");

    // Two folders do not tell lib/a from x/lib/a: a third does.
    app.OpenDocumentFile(deep);
    // The last two folders are lib/a for both files. The third is the temporary folder's name for
    // docA and x for the deeper file.
    EXPECT_EQ(app.GetDocumentName(*docA), "set10.pcg \u2014 " + dir.path().filename().string() + "/lib/a");
    EXPECT_EQ(app.GetDocumentName(*app.GetActiveDocument()), "set10.pcg \u2014 x/lib/a");
    // The windows stand in opening order, so 1 is docA and 3 is the deeper file. The numbers in
    // the list count the views passed in, which makes the second one &2 although it is the fourth
    // window.
    const auto list = app.GetWindowList({windows.windows[1].view, windows.windows[3].view});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].text, "&2 set10.pcg \u2014 x/lib/a");

    // With the others closed, the name stands alone again.
    ASSERT_TRUE(app.CloseView(*windows.windows[3].view));
    // Closing from the back keeps the index of the earlier window valid: after window 3 goes, 2
    // still means lib/b.
    ASSERT_TRUE(app.CloseView(*windows.windows[2].view));
    EXPECT_EQ(windows.captions(), (std::vector<std::string>{"other.pcg", "set10.pcg"}));
}

TEST_F(AppFlow, DocumentWindowsOpenAtTheSizeLastGivenToOne)
{
    EXPECT_EQ(app.GetDocumentWindowSize(), (WindowSize{218, 260}));
    app.ExitInstance();
    // A size that was never set is not written, so the profile holds no entry and the default
    // stays in force.
    EXPECT_EQ(port.profile().getString("Settings", "Document Window Size"), "");

    app.SetDocumentWindowSize({400, 520});
    app.SetDocumentWindowSize({10, 10}); // raised to the smallest that shows rows
    app.ExitInstance();
    // Width and height are raised separately to their least values, 10 to 120 and 10 to 80, and
    // stored as one text with a comma. The 400 by 520 set just before is replaced.
    EXPECT_EQ(port.profile().getString("Settings", "Document Window Size"), "120,80");
    app.SetDocumentWindowSize({400, 520});
    app.ExitInstance();

    // The profile in the port is all that the two applications share, so 400 by 520 can only have
    // come from there. It differs from both the default and the least size.
    CMDIApp restarted{port};
    restarted.LoadStdProfileSettings();
    EXPECT_EQ(restarted.GetDocumentWindowSize(), (WindowSize{400, 520}));
}

TEST_F(AppFlow, OpeningAnOpenFileActivatesItsFirstWindow)
{
    const std::string a = makeFile("a.pcg");
    const std::string b = makeFile("b.pcg");
    CMDIDoc* docA = app.OpenDocumentFile(a);
    CMyFormView* firstOfA = windows.active;
    // The first file now has two windows, and opening the second file makes a third one active.
    // Opening the first file again must therefore choose between its windows, and the expected one
    // is the first, not the one used last.
    app.OnWindowNew();
    app.OpenDocumentFile(b);
    ASSERT_EQ(windows.windows.size(), 3u);

    // Another spelling of the same file, and through the Open dialog.
    EXPECT_EQ(app.OpenDocumentFile((dir.path() / "." / "a.pcg").string()), docA);
    EXPECT_EQ(windows.active, firstOfA);
    EXPECT_EQ(app.GetActiveView(), firstOfA);
    port.queueOpenFileName(b);
    app.OnFileOpen();
    EXPECT_EQ(app.GetActiveDocument()->GetTitle(), "b.pcg");
    EXPECT_EQ(windows.windows.size(), 3u);
    EXPECT_EQ(app.GetDocuments().size(), 2u);
    ASSERT_EQ(port.openRequests().size(), 1u);
    EXPECT_EQ(port.openRequests().front().title, "Open");
    EXPECT_TRUE(port.messageBoxes().empty());
}

TEST_F(AppFlow, RecentFilesKeepTheLastFourAcrossARestart)
{
    std::vector<std::string> paths;
    for (const char* name : {"1.pcg", "2.pcg", "3.pcg", "4.pcg", "5.pcg"})
        paths.push_back(makeFile(name));
    for (const std::string& path : paths) {
        port.queueOpenFileName(path);
        app.OnFileOpen();
    }
    // Newest first: the fifth file pushes out 1.pcg, which leaves 5, 4, 3, 2.
    const std::vector<std::string> expected{paths[4], paths[3], paths[2], paths[1]};
    EXPECT_EQ(app.GetRecentFiles().paths(), expected);

    // Opening an entry again moves it to the top.
    app.OnOpenRecentFile(ID_FILE_MRU_FILE1 + 2);
    // Offset 2 is the third entry, 3.pcg, which is paths[2]. Moving it up turns 5, 4, 3, 2 into 3,
    // 5, 4, 2, so the last entry saved below is 2.pcg, paths[1].
    EXPECT_EQ(app.GetRecentFiles().paths().front(), paths[2]);

    app.ExitInstance();
    EXPECT_EQ(port.profile().getString("Recent File List", "File1"), paths[2]);
    EXPECT_EQ(port.profile().getString("Recent File List", "File4"), paths[1]);

    CMDIApp restarted(port);
    restarted.LoadStdProfileSettings();
    EXPECT_EQ(restarted.GetRecentFiles().paths(), app.GetRecentFiles().paths());
}

TEST_F(AppFlow, ARecentFileThatCannotBeOpenedIsReportedAndRemoved)
{
    const std::string kept = makeFile("kept.pcg");
    const std::string deleted = makeFile("deleted.pcg");
    port.profile().setString("Recent File List", "File1", deleted);
    port.profile().setString("Recent File List", "File2", kept);
    app.LoadStdProfileSettings();
    // The file is removed after the list was loaded, so its entry is there to be chosen and the
    // failure comes from opening it.
    std::filesystem::remove(deleted);

    // Only existing entries are enabled.
    CommandRouter router([this] { return CommandRoute{nullptr, nullptr, nullptr, &app, nullptr}; });
    // Two entries were loaded, so offset 1 is the last that exists and offset 2 lies past the end.
    // The entry at offset 0 can still be run although its file has gone; that is how the user gets
    // the message and the entry is dropped.
    EXPECT_TRUE(router.query(ID_FILE_MRU_FILE1 + 1).enabled);
    EXPECT_FALSE(router.query(ID_FILE_MRU_FILE1 + 2).enabled);

    router.execute(ID_FILE_MRU_FILE1, CommandSource::Menu);
    EXPECT_EQ(port.lastMessage(), deleted + " was not found.");
    EXPECT_EQ(app.GetRecentFiles().paths(), std::vector<std::string>{kept});
    EXPECT_TRUE(app.GetDocuments().empty());
}

TEST_F(AppFlow, SeveralWindowsOfADocumentAreNumbered)
{
    const std::string path = makeFile("live.pcg");
    CMDIDoc* doc = app.OpenDocumentFile(path);
    CMyFormView* second = app.OnWindowNew();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(windows.captions(), (std::vector<std::string>{"live.pcg:1", "live.pcg:2"}));
    EXPECT_EQ(app.GetViews(*doc).size(), 2u);
    EXPECT_EQ(windows.frameCaption, "Quorvex - live.pcg");

    // Closing one of two windows asks nothing, even when modified.
    doc->SetModifiedFlag();
    EXPECT_TRUE(app.CloseView(*second));
    EXPECT_TRUE(port.messageBoxes().empty());
    // With a single window left the number after the colon goes away, and the star shows the
    // change that is still unsaved.
    EXPECT_EQ(windows.captions(), std::vector<std::string>{"live.pcg *"});
    ASSERT_EQ(app.GetDocuments().size(), 1u);
    EXPECT_EQ(app.GetActiveView(), app.GetViews(*doc).front());
}

/// The save question on closing a modified untitled document's last window.
struct SaveAnswerCase {
    // Becomes the last part of the test's name, for which GoogleTest accepts only letters, digits
    // and underscores.
    const char* name;
    int answer;
    bool saveSucceeds;   ///< Yes: the Save As target can be written
    // Whether CloseView is expected to succeed and take the document with it.
    bool closed;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SaveQuestion : public AppFlow, public ::testing::WithParamInterface<SaveAnswerCase> {};

TEST_P(SaveQuestion, DecidesWhetherTheDocumentCloses)
{
    const SaveAnswerCase& c = GetParam();
    CMDIDoc* doc = app.OnFileNew();
    fillBank(*doc, 0, {"Organ"});
    doc->SetModifiedFlag();
    // Saving is made to fail by a target in a folder that does not exist. The No and Cancel cases
    // use that path too, but only to check that nothing was written there.
    const auto target = c.saveSucceeds ? dir.file("saved.pcg") : dir.file("missing") / "saved.pcg";
    port.queueAnswer(c.answer);
    // Only Yes leads on to Save As, so only then is a file name queued. The document is untitled
    // and has no path to save to without asking.
    if (c.answer == IDYES)
        port.queueSaveFileName(target.string());

    EXPECT_EQ(app.CloseView(*windows.windows.front().view), c.closed);
    EXPECT_EQ(port.messageBoxes().front().text, "Save changes to Untitled PCG1?");
    EXPECT_EQ(port.messageBoxes().front().buttons, MessageBoxButtons::YesNoCancel);
    EXPECT_EQ(app.GetDocuments().size(), c.closed ? 0u : 1u);
    EXPECT_EQ(std::filesystem::exists(target), c.answer == IDYES && c.saveSucceeds);
    // The document may be looked at only when it stayed open: after a successful close the
    // application no longer holds it, and doc must not be used.
    if (!c.closed) {
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(windows.windows.size(), 1u);
    }
    // The first box is the save question and the last one the report of the failed save. The
    // failure also has to stop the close, or the changes would be lost.
    if (c.answer == IDYES && !c.saveSucceeds) {
        EXPECT_EQ(port.lastMessage(), "Invalid filename.");
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveQuestion,
                         ::testing::Values(SaveAnswerCase{"Cancel", IDCANCEL, false, false},
                                           SaveAnswerCase{"No", IDNO, false, true},
                                           SaveAnswerCase{"YesAndSaved", IDYES, true, true},
                                           SaveAnswerCase{"YesButSaveFails", IDYES, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AppFlow, SaveAsProposesANameAndRetitlesTheDocument)
{
    CMDIDoc* doc = app.OnFileNew();
    app.OnWindowNew();
    const std::string target = dir.file("Untitled.pcg").string();
    port.queueSaveFileName(target);
    ASSERT_TRUE(app.OnFileSave(*doc));
    ASSERT_EQ(port.saveRequests().size(), 1u);
    EXPECT_EQ(port.saveRequests().front().title, "Save As");
    EXPECT_EQ(port.saveRequests().front().proposedName, "Untitled.pcg");
    // One save renames the document in both its windows and in the frame; the window numbers stay.
    EXPECT_EQ(windows.captions(), (std::vector<std::string>{"Untitled.pcg:1", "Untitled.pcg:2"}));
    EXPECT_EQ(windows.frameCaption, "Quorvex - Untitled.pcg");
    EXPECT_EQ(app.GetRecentFiles().paths().front(), doc->GetPathName());
    EXPECT_EQ(std::filesystem::file_size(target), 80u);

    // A document with a file saves to it without asking; a cancelled Save As writes nothing.
    doc->SetModifiedFlag();
    EXPECT_TRUE(app.OnFileSave(*doc));
    // Still one request, so the second save went to the known path without a dialog.
    EXPECT_EQ(port.saveRequests().size(), 1u);
    EXPECT_FALSE(doc->IsModified());
    port.queueSaveFileName(std::nullopt);
    EXPECT_FALSE(app.OnFileSaveAs(*doc));
    // A document that has a file proposes its full path, where the untitled one above proposed
    // only a name.
    EXPECT_EQ(port.saveRequests().back().proposedName, doc->GetPathName());
    // Every wait cursor that was begun has been ended again, also on the way through the cancelled
    // Save As.
    EXPECT_EQ(port.waitCursorDepth(), 0);
}

TEST_F(AppFlow, FileDialogsOpenInTheActiveFilesFolderElseTheLastElseHome)
{
    const auto home = dir.file("home");
    const auto sounds = dir.file("sounds");
    const auto banks = dir.file("banks");
    for (const auto& folder : {home, sounds, banks})
        std::filesystem::create_directory(folder);
    port.setHomeFolder(home.string());
    // Reads the latest request, so it may be called only after an Open dialog was asked for.
    const auto lastOpenFolder = [this] { return port.openRequests().back().initialFolder; };

    // Nothing known: home. The chosen file's folder is remembered, even when
    // the open fails.
    app.OnFileOpen();
    EXPECT_EQ(lastOpenFolder(), home.string());
    port.queueOpenFileName((sounds / "missing.pcg").string());
    app.OnFileOpen();
    port.clearMessageBoxes();
    app.OnFileOpen();
    EXPECT_EQ(lastOpenFolder(), sounds.string());

    // An untitled document active: the folder last used, for Save As too.
    CMDIDoc* untitled = app.OnFileNew();
    app.OnFileOpen();
    EXPECT_EQ(lastOpenFolder(), sounds.string());
    port.queueSaveFileName((banks / "Untitled.pcg").string());
    ASSERT_TRUE(app.OnFileSaveAs(*untitled));
    // The dialog started in sounds, the folder used last until then. The chosen target lies in
    // banks, which becomes the remembered folder.
    EXPECT_EQ(port.saveRequests().back().initialFolder, sounds.string());

    // A document with a file active: its folder, whatever was used last.
    ASSERT_TRUE(app.OpenDocumentFile(makeFile("top.pcg")));
    app.OnFileOpen();
    EXPECT_EQ(lastOpenFolder(), dir.path().string());
    app.OnFileSaveAs(*untitled);
    // The document passed in now has its file in banks, so the dialog starts there although
    // top.pcg, in another folder, is active.
    EXPECT_EQ(port.saveRequests().back().initialFolder, banks.string());

    // Across a restart through the profile; a remembered folder that has
    // gone gives home again.
    app.ExitInstance();
    // The remembered folder is that of the Save As target, not that of top.pcg, which was opened
    // later by its path.
    EXPECT_EQ(port.profile().getString("Settings", "Last Folder"), banks.string());
    {
        CMDIApp restarted(port);
        restarted.LoadStdProfileSettings();
        restarted.OnFileOpen();
        EXPECT_EQ(lastOpenFolder(), banks.string());
    }
    // The profile still names banks, so the next application loads a folder that no longer exists
    // and has to fall back to home.
    std::filesystem::remove_all(banks);
    CMDIApp restarted(port);
    restarted.LoadStdProfileSettings();
    restarted.OnFileOpen();
    EXPECT_EQ(lastOpenFolder(), home.string());
}

TEST_F(AppFlow, ExitAsksEveryModifiedDocumentAndCancelKeepsAll)
{
    CMDIDoc* first = app.OnFileNew();
    app.OnFileNew();
    CMDIDoc* third = app.OnFileNew();
    first->SetModifiedFlag();
    third->SetModifiedFlag();

    // Answers are used in the order they are queued: No for the first document, Cancel for the
    // third. Cancel must also keep the first one open, although its question was already answered.
    port.queueAnswer(IDNO);
    port.queueAnswer(IDCANCEL);
    app.OnAppExit();
    EXPECT_FALSE(windows.mainWindowClosed);
    EXPECT_EQ(app.GetDocuments().size(), 3u);
    // Two questions for three documents: the second was never modified and is passed over.
    ASSERT_EQ(port.messageBoxes().size(), 2u);
    EXPECT_EQ(port.messageBoxes()[1].text, "Save changes to Untitled PCG3?");

    // Nothing from the cancelled attempt is remembered, so both modified documents need an answer
    // again.
    port.queueAnswer(IDNO);
    port.queueAnswer(IDNO);
    app.OnAppExit();
    EXPECT_TRUE(windows.mainWindowClosed);
    EXPECT_TRUE(app.GetDocuments().empty());
    EXPECT_TRUE(windows.windows.empty());
}

TEST_F(AppFlow, CommandsFollowTheActiveDocument)
{
    // The router asks this function for the route, so the same router sees the document that New
    // creates further down.
    CommandRouter router([this] { return activeRoute(); });
    // No document: the application's commands only.
    for (const int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_APP_EXIT, ID_APP_ABOUT})
        EXPECT_TRUE(router.query(id).enabled) << id;
    for (const int id : {ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_EDIT_SELECT_ALL, ID_EDIT_PASTE,
                         ID_EDIT_UNDO, ID_FILE_PRINT})
        EXPECT_FALSE(router.query(id).enabled) << id;
    EXPECT_FALSE(router.execute(ID_EDIT_PASTE, CommandSource::Key));

    router.execute(ID_FILE_NEW, CommandSource::Key);
    for (const int id : {ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS})
        EXPECT_TRUE(router.query(id).enabled) << id;
    // Undo stays disabled for a new document, as nothing has been changed yet that could be taken
    // back.
    EXPECT_FALSE(router.query(ID_EDIT_UNDO).enabled);

    // Close through the route closes the active document and all its windows.
    app.OnWindowNew();
    router.execute(ID_FILE_CLOSE, CommandSource::Menu);
    EXPECT_TRUE(app.GetDocuments().empty());
    EXPECT_TRUE(windows.windows.empty());
}


TEST_F(AppFlow, TheModifiedMarkFollowsChangesSavesAndUndo)
{
    CommandRouter router([this] { return activeRoute(); });
    CMDIDoc* doc = app.OpenDocumentFile(makeFile("live.pcg"));
    ASSERT_TRUE(doc);
    CMyFormView* second = app.OnWindowNew();
    app.OnActivateView(second);
    const auto windowList = [&] {
        std::vector<std::string> texts;
        for (const WindowListEntry& entry : app.GetWindowList(app.GetViews(*doc)))
            texts.push_back(entry.text);
        return texts;
    };
    // The mark has to agree in three places: the window captions, the frame caption and the window
    // list. The frame names the document without a window number, the other two give it with one.
    const auto expectMarked = [&](bool marked) {
        const std::string mark = marked ? " *" : "";
        EXPECT_EQ(windows.captions(), (std::vector<std::string>{"live.pcg:1" + mark, "live.pcg:2" + mark}));
        EXPECT_EQ(windows.frameCaption, "Quorvex - live.pcg" + mark);
        EXPECT_EQ(windowList(), (std::vector<std::string>{"&1 live.pcg:1" + mark, "&2 live.pcg:2" + mark}));
    };
    expectMarked(false);

    // A change shows once the program is idle again; Undo back to the state
    // the file holds takes the mark away, Redo brings it back, Save ends it.
    second->itemList()->setSelected(0, true);
    // Clear works on the selected entries, so one had to be selected in the active view first.
    ASSERT_TRUE(router.execute(ID_EDIT_CLEAR, CommandSource::Key));
    app.OnIdle();
    expectMarked(true);
    ASSERT_TRUE(router.execute(ID_EDIT_UNDO, CommandSource::Key));
    app.OnIdle();
    expectMarked(false);
    EXPECT_EQ(port.statusTexts().back(), "Clear undone");
    ASSERT_TRUE(router.execute(ID_EDIT_REDO, CommandSource::Key));
    app.OnIdle();
    expectMarked(true);
    EXPECT_EQ(port.statusTexts().back(), "Clear done again");
    ASSERT_TRUE(app.OnFileSave(*doc));
    app.OnIdle();
    expectMarked(false);
}

TEST_F(AppFlow, DroppedFilesOpenInTurnAndOneThatFailsIsReported)
{
    const std::string a = makeFile("a.pcg");
    const std::string b = makeFile("b.pcg");
    const std::string missing = (dir.path() / "missing.pcg").string();
    ASSERT_TRUE(app.OpenDocumentFile(a));

    // The five names cover a new file, a missing one, one already open, an empty name and a
    // repeat. The empty one is passed over without a message, which is why a single box is
    // expected.
    app.OnDropFiles({b, missing, a, "", b});

    // a.pcg was opened before the drop and keeps its place; neither it nor the second b.pcg opens
    // another document.
    EXPECT_EQ(titles(), (std::vector<std::string>{"a.pcg", "b.pcg"}));
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    EXPECT_EQ(port.lastMessage(), missing + " was not found.");
    // Each came forward in turn: the last one dropped is the active one.
    EXPECT_EQ(app.GetActiveDocument()->GetTitle(), "b.pcg");
    EXPECT_EQ(app.GetRecentFiles().paths().front(), b);
}

TEST_F(AppFlow, MainWindowPlacementIsKeptInTheProfile)
{
    const std::vector<Rect> screens{Rect{0, 0, 1280, 1000}};
    app.LoadStdProfileSettings();
    EXPECT_EQ(app.GetMainWindowPlacement(screens), std::nullopt);
    // Without a placement from the window, the profile keeps none.
    app.ExitInstance();
    EXPECT_EQ(readWindowPlacement(port.profile()), std::nullopt);

    app.SetMainWindowPlacement(WindowPlacement{Rect{1000, 40, 1600, 440}, true});
    app.ExitInstance();
    CMDIApp next(port);
    next.LoadStdProfileSettings();
    // The stored right edge, 1600, lies 320 past the screen's 1280. The window moves left by 320,
    // from 1000 to 680, and keeps its width of 600; top, bottom and the flag are unchanged.
    EXPECT_EQ(next.GetMainWindowPlacement(screens), (WindowPlacement{Rect{680, 40, 1280, 440}, true}));
}

TEST_F(AppFlow, WindowListNumbersTheWindowsAndMarksTheActiveOne)
{
    CCmdUI rule;
    app.OnUpdateWindowCommand(rule);
    EXPECT_FALSE(rule.enabled);
    EXPECT_EQ(rule.reason, "no document window is open");

    ASSERT_TRUE(app.ProcessShellCommand({}));
    // The ampersand in the name is deliberate: in a menu text a single one marks the access key,
    // so the list has to double it.
    CMDIDoc* rock = app.OpenDocumentFile(makeFile("Rock & Roll.pcg"));
    ASSERT_TRUE(rock);
    CMyFormView* second = app.OnWindowNew();
    ASSERT_TRUE(second);
    CMyFormView* untitled = windows.windows.front().view;
    CMyFormView* first = app.GetViews(*rock).front();
    app.OnActivateView(first);

    // The windows' order is the window system's; a view that has gone is left out.
    const auto entries = app.GetWindowList({second, untitled, nullptr, first});
    // Four pointers go in and three entries come out. The null one takes no number either, so the
    // view after it is &3.
    ASSERT_EQ(entries.size(), 3u);
    // The leading number is the place in the list passed in, the one after the colon the window's
    // number within its document. Here the second window of the file comes first.
    EXPECT_EQ(entries[0].text, "&1 Rock && Roll.pcg:2");
    EXPECT_EQ(entries[1].text, "&2 Untitled PCG1");
    EXPECT_EQ(entries[2].text, "&3 Rock && Roll.pcg:1");
    EXPECT_EQ(entries[2].view, first);
    EXPECT_EQ(std::ranges::count_if(entries, &WindowListEntry::active), 1);
    EXPECT_TRUE(entries[2].active);

    // A fresh state for each query, so that a result left by the one before cannot pass for the
    // new answer.
    rule = CCmdUI{};
    app.OnUpdateWindowCommand(rule);
    EXPECT_TRUE(rule.enabled);
    closeAllWindows();
    rule = CCmdUI{};
    app.OnUpdateWindowCommand(rule);
    EXPECT_FALSE(rule.enabled);
}

} // namespace
