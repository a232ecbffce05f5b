// Start-up as main() does it, offscreen: without an argument, with a file,
// with a file that cannot be read, a later start that hands its files to the
// running program; the recent-file list across a restart.

// core
#include "core/app/OtherStart.h"
#include "core/app/RecentFileList.h"
#include "core/resources/CommandIds.h"
#include "core/view/CMyFormView.h"

// Qt
#include "ShellTestSupport.h"
#include "qt/OtherStartLink.h"
#include "qt/QtText.h"

#include <QFile>
#include <QProcess>

// POSIX
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QStatusBar>
#include <QToolBar>

// POSIX has the program declare this variable itself. stderrWrites copies the child's environment
// from it.
extern char** environ;

using namespace quorvex;
using namespace quorvex::test;

namespace {

/// Starts the program without a display, its stderr on a socket that keeps
/// each write() a packet of its own, and returns the packets.
QStringList stderrWrites(const QStringList& arguments)
{
    // sockets[0] is the end read here, sockets[1] becomes the program's stderr.
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sockets) != 0)
        return {QStringLiteral("socketpair failed")};
    std::vector<std::string> environment;
    // Leaves out the three variables through which Qt could find a display. rfind with position 0
    // tests for a prefix: "WAYLAND_DISPLAY=x" contains "DISPLAY=", but not at its start, so the
    // first test lets it pass and the second one catches it.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0
            && text.rfind("QT_QPA_PLATFORM=", 0) != 0)
            environment.push_back(text);
    }
    std::vector<std::string> args{QUORVEX_PROGRAM};
    for (const QString& argument : arguments)
        args.push_back(argument.toStdString());
    // posix_spawn wants arrays of plain pointers. They are taken only now that both string vectors
    // are complete, since a vector that grows moves its strings and would leave the pointers
    // dangling.
    std::vector<char*> argv, envp;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // The null pointer marks the end of the array, as it does for envp below.
    argv.push_back(nullptr);
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is dropped, so only what goes to stderr reaches the socket.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], 2);
    // The child has no use for the reading end.
    posix_spawn_file_actions_addclose(&actions, sockets[0]);
    pid_t pid = 0;
    // Returns 0 on success and an error number otherwise; it does not search PATH, so argv[0] must
    // be a usable path.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(sockets[1]);
    QStringList writes;
    char packet[1 << 16];
    // Each recv takes one packet, at most 65536 bytes of it. It returns 0 once no writing end is
    // open any more; with this process's copy closed just above, that happens when the program
    // ends. After a failed spawn nothing is read.
    for (ssize_t n; spawned == 0 && (n = ::recv(sockets[0], packet, sizeof packet, 0)) > 0;)
        writes.append(QString::fromUtf8(packet, static_cast<qsizetype>(n)));
    ::close(sockets[0]);
    // Collects the ended child so that it doesn't remain as a zombie. Without a child there is no
    // pid to wait for.
    if (spawned == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    return writes;
}

} // namespace

// Most tests build an ApplicationShell, start it with a list of paths and look at its windows,
// titles and messages. Where a restart matters, the first shell is ended and destroyed in a block
// of its own before a second one starts, and what carries over is the stored profile. Two tests
// also run the built program as a separate process, to see its exit code and output or how it
// hands files to a shell in this process.
class tst_Startup : public QObject {
    Q_OBJECT

private slots:
    void withoutArgumentShowsOneUntitledWindow();
    void withAFileOpensOnlyThatFile();
    void severalFilesOpenInACascade();
    void withAnUnreadableFileReportsAndFails();
    void aDamagedFileAmongSeveralIsNamedAndTheRestOpen();
    void aLaterStartHandsItsFilesToTheRunningOne();
    void documentWindowsOpenAtTheSizeLastGiven();
    void theProgramsOwnCommandLine();
    void recentFilesSurviveARestart();
    void toolsMenuAndKeepLinksAcrossARestart();
    void mainWindowComesBackWhereItWas();
    void cleanup();

private:
    // One folder for all test functions, so each test picks file names of its own.
    QTemporaryDir m_files;
};

// Follows the window from its first document to none and back, checking that titles, menus and
// numbering keep step.
void tst_Startup::withoutArgumentShowsOneUntitledWindow()
{
    ApplicationShell shell;
    QVERIFY(shell.start({}));
    CMainFrame& frame = *shell.frame();
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    QCOMPARE(windowTitles(frame), QStringList{"Untitled PCG1"});
    QCOMPARE(frame.windowTitle(), QStringLiteral("Quorvex - Untitled PCG1"));
    QCOMPARE(menuBarTitles(frame), (QStringList{"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"}));
    QCOMPARE(frame.childFrames().front()->size(), QSize(218, 260));
    QCOMPARE(frame.toolBar()->orientation(), Qt::Horizontal);
    QCOMPARE(frame.toolBarArea(frame.toolBar()), Qt::TopToolBarArea);

    // Sent as a key press, so the shortcut is tested along with the command.
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(windowTitles(frame), (QStringList{"Untitled PCG1", "Untitled PCG2"}));

    // Both closed: the no-document menu; numbers are not reused.
    for (CChildFrame* child : frame.childFrames())
        QVERIFY(child->close());
    // Retried while events are processed, as a closed window may leave the area only later.
    QTRY_VERIFY(frame.mdiArea()->subWindowList().isEmpty());
    // Edit and Window belong to an open document and go with the last one.
    QCOMPARE(menuBarTitles(frame), (QStringList{"&File", "&View", "&Tools", "&Help"}));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Quorvex"));
    frame.toolbarAction(ID_FILE_NEW)->trigger();
    // Numbers 1 and 2 were used up by the closed windows.
    QCOMPARE(windowTitles(frame), QStringList{"Untitled PCG3"});
    QCOMPARE(menuBarTitles(frame).size(), 6);
}

void tst_Startup::withAFileOpensOnlyThatFile()
{
    const QString path = writePcgFile(m_files.filePath("set.pcg"), {"Grand Piano", "Warm Pad"});
    ApplicationShell shell;
    QVERIFY(shell.start({path.toStdString()}));
    QCOMPARE(windowTitles(*shell.frame()), QStringList{"set.pcg"});
    // No untitled document is made beside the file.
    QCOMPARE(shell.app().GetDocuments().size(), 1u);
    QCOMPARE(shell.frame()->windowTitle(), QStringLiteral("Quorvex - set.pcg"));
}

void tst_Startup::severalFilesOpenInACascade()
{
    // Opened before the main window is shown, as from a file manager: each
    // window steps down from the one before instead of covering it.
    QStringList paths;
    for (const char* name : {"one.pcg", "two.pcg", "three.pcg"})
        paths << writePcgFile(m_files.filePath(name), {"Grand Piano"});
    ApplicationShell shell;
    QVERIFY(shell.start({paths[0].toStdString(), paths[1].toStdString(), paths[2].toStdString()}));
    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.frame()));
    const std::vector<CChildFrame*> frames = shell.frame()->childFrames();
    QCOMPARE(frames.size(), std::size_t{3});
    // The visible part of the document area; each window has to lie wholly inside it.
    const QRect room = shell.frame()->mdiArea()->viewport()->rect();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        QVERIFY(room.contains(frames[i]->geometry()));
        if (i > 0) {
            // The offset from the previous window. Equal and positive x and y mean a diagonal step
            // down to the right.
            const QPoint step = frames[i]->pos() - frames[i - 1]->pos();
            QVERIFY2(step.x() > 0 && step.x() == step.y(), qPrintable(QStringLiteral("window %1").arg(i)));
        }
    }
}

void tst_Startup::withAnUnreadableFileReportsAndFails()
{
    const QString missing = m_files.filePath("missing.pcg");
    // Exists before the start, because the message box comes up while start() is running; it
    // answers the box and keeps its text.
    ModalAnswerer answerer;
    ApplicationShell shell;
    // The start fails when none of the files could be opened. The frame exists all the same, but
    // without a window, not even an untitled one.
    QVERIFY(!shell.start({missing.toStdString()}));
    QCOMPARE(answerer.messages(), QStringList{missing + " was not found."});
    QVERIFY(shell.frame()->childFrames().empty());
    QVERIFY(shell.app().GetDocuments().empty());
}

void tst_Startup::aDamagedFileAmongSeveralIsNamedAndTheRestOpen()
{
    const QString full1 = writePcgFile(m_files.filePath("full1.pcg"), {"Grand Piano"});
    const QString full2 = writePcgFile(m_files.filePath("full2.pcg"), {"Warm Pad"});
    const QString truncated = m_files.filePath("truncated.pcg");
    QVERIFY(QFile::copy(full1, truncated));
    // 300 bytes end within the program section, which is the place the message below names.
    QVERIFY(QFile(truncated).resize(300));
    ModalAnswerer answerer;
    ApplicationShell shell;
    // The damaged file stands in the middle, so this also shows that opening goes on after it. One
    // file that opens is enough for success.
    QVERIFY(shell.start({full1.toStdString(), truncated.toStdString(), full2.toStdString()}));
    QCOMPARE(windowTitles(*shell.frame()), (QStringList{"full1.pcg", "full2.pcg"}));
    QCOMPARE(answerer.messages(), QStringList{truncated + ": Unexpected file format. (file ends inside the program section)"});
}

// Plays the running program in this process and starts the real program beside it. The steps build
// on each other: documents and messages add up from one later start to the next.
void tst_Startup::aLaterStartHandsItsFilesToTheRunningOne()
{
    const QString first = writePcgFile(m_files.filePath("first.pcg"), {"Grand Piano"});
    writePcgFile(m_files.filePath("second.pcg"), {"Warm Pad"});
    QFile::copy(first, m_files.filePath("damaged.pcg"));
    QFile(m_files.filePath("damaged.pcg")).resize(300);

    // This test's own runtime folder; a program that crashed left its socket there.
    const std::string socketPath = otherStartSocketPath(
        toUtf8(qEnvironmentVariable("XDG_RUNTIME_DIR")), displayKey("offscreen", "", ""));
    {
        // Binding creates the socket file and closing leaves it in place, so afterwards there is a
        // path with nobody listening, as after a crash.
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // At most one byte less than the array is copied; the zeroed last byte ends the string.
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        QCOMPARE(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
    }

    // The running program, started as main() starts it.
    ApplicationShell shell;
    OtherStartLink link(socketPath);
    // The left-over socket must count as no running program, not as an error or as one that
    // accepted the file.
    QCOMPARE(link.handOver({first.toStdString()}, 1000), OtherStartLink::HandOver::NoneRunning);
    // Set before listen(), so that no paths can arrive while there is nobody to take them.
    link.setReceiver([&shell](std::vector<std::string> paths) { shell.receiveOtherStart(std::move(paths)); });
    // Has to succeed although the stale socket file occupies the path.
    QVERIFY(link.listen());
    QVERIFY(shell.start({first.toStdString()}));
    shell.show();
    ModalAnswerer answerer;

    // A later start from the files' folder, as a file manager runs it.
    int exitCode = -1;
    const auto startAgain = [this, &exitCode](const QStringList& arguments) {
        // Reset for each run: after a crash it stays -1 and can't be mistaken for the previous
        // run's code.
        exitCode = -1;
        QProcess later;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The socket path above was made for the offscreen platform, so the later program must run
        // on the same one to find it.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        later.setProcessEnvironment(environment);
        // The arguments are bare file names. The running program doesn't share this folder, yet
        // its messages must show the full paths.
        later.setWorkingDirectory(m_files.path());
        later.start(QStringLiteral(QUORVEX_PROGRAM), arguments);
        // The event loop runs meanwhile: the running program must answer.
        QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 30000);
        if (later.exitStatus() == QProcess::NormalExit)
            exitCode = later.exitCode();
    };
    startAgain({"second.pcg", "damaged.pcg", "first.pcg"});
    // The damaged file doesn't make the run fail, as the others could be opened.
    QCOMPARE(exitCode, 0);
    QTRY_COMPARE(windowTitles(*shell.frame()), (QStringList{"first.pcg", "second.pcg"}));
    QTRY_COMPARE(answerer.messages(), QStringList{m_files.filePath("damaged.pcg")
                                                  + ": Unexpected file format. (file ends inside the program section)"});
    // The file already open came forward, last.
    QTRY_COMPARE(shell.frame()->mdiArea()->currentSubWindow()->windowTitle(), QStringLiteral("first.pcg"));

    // One process, one item clipboard: what first.pcg copies, second.pcg
    // and a new document may paste.
    CMainFrame& frame = *shell.frame();
    // first.pcg is the active window at this point, so its items are the ones copied.
    frame.runCommand(ID_EDIT_SELECT_ALL, CommandSource::Menu);
    frame.runCommand(ID_EDIT_COPY, CommandSource::Menu);
    frame.activateDocumentWindow(*frame.childFrames()[1]->view());
    QVERIFY(frame.commandState(ID_EDIT_PASTE).enabled);
    // The new document is the third one, index 2 below.
    frame.runCommand(ID_FILE_NEW, CommandSource::Menu);
    frame.runCommand(ID_EDIT_PASTE, CommandSource::Menu);
    // The first record of the first program bank, its name filled up with 5 spaces to 16
    // characters.
    QCOMPARE(recordName(shell.app().GetDocuments()[2]->m_programBanks[0][0].data()), std::string("Grand Piano     "));
    // The paste changed the document. With the flag cleared, no question about saving it should
    // come up later.
    shell.app().GetDocuments()[2]->SetModifiedFlag(false);

    // Without files, a later start only brings the running one forward.
    startAgain({});
    QCOMPARE(exitCode, 0);
    // Still three: unlike a first start without files, this one adds no untitled document.
    QCOMPARE(shell.app().GetDocuments().size(), std::size_t{3});
    QCOMPARE(answerer.messages().size(), 1);

    // A later start none of whose files can be opened ends with 1, as a first one would.
    startAgain({"gone.pcg"});
    QCOMPARE(exitCode, 1);
    // The message appears in the running program, while the later one learns of the failure and
    // returns it as its exit code.
    QTRY_COMPARE(answerer.messages().size(), 2);
    QCOMPARE(answerer.messages().last(), m_files.filePath("gone.pcg") + " was not found.");
    shell.end();
}

void tst_Startup::documentWindowsOpenAtTheSizeLastGiven()
{
    {
        ApplicationShell shell;
        QVERIFY(shell.start({}));
        shell.show();
        CChildFrame* child = shell.frame()->childFrames().front();
        QCOMPARE(child->size(), QSize(218, 260));
        QVERIFY(QTest::qWaitForWindowExposed(child));
        // Tile gives sizes too, but not the user's: a new window keeps 218 x 260.
        shell.frame()->runCommand(ID_WINDOW_TILE_HORZ, CommandSource::Menu);
        // Made after tiling, to show that the tiled size isn't taken over.
        shell.frame()->runCommand(ID_FILE_NEW, CommandSource::Menu);
        QCOMPARE(shell.frame()->childFrames().back()->size(), QSize(218, 260));

        // The user drags the corner of a window.
        child = shell.frame()->childFrames().back();
        // The events go to the top-level window, so they reach the document window's border the
        // way real mouse input does.
        QWindow* window = shell.frame()->windowHandle();
        // Two pixels inside the corner, within the border that resizes, in the main window's
        // coordinates.
        const QPoint corner = child->mapTo(shell.frame(), QPoint(child->width() - 2, child->height() - 2));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, corner);
        QTest::mouseMove(window, corner + QPoint(45, 70));
        // The full distance is (90, 140), so 218 x 260 becomes 308 x 400.
        QTest::mouseMove(window, corner + QPoint(90, 140));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, corner + QPoint(90, 140));
        QTRY_COMPARE(child->size(), QSize(308, 400));
        shell.frame()->runCommand(ID_FILE_NEW, CommandSource::Menu);
        QCOMPARE(shell.frame()->childFrames().back()->size(), QSize(308, 400));
        for (CChildFrame* frame : shell.frame()->childFrames())
            QVERIFY(frame->close());
        shell.end();
    }
    // Kept in the profile for the next start.
    ApplicationShell restarted;
    QVERIFY(restarted.start({}));
    QCOMPARE(restarted.frame()->childFrames().front()->size(), QSize(308, 400));
}

// Runs the built program once per case and checks exit code and text; for the failing cases it
// runs again through stderrWrites to count the writes.
void tst_Startup::theProgramsOwnCommandLine()
{
    struct Case {
        QStringList arguments;
        int exitCode;
        // A part of the expected output, not necessarily all of it.
        QString printed;
    };
    // Code 0 is success, 2 a wrong option and 1 a failed start. In the last case a.pcg was never
    // written, so the display must be reported before the file is looked at.
    const QList<Case> cases{
        {{"--help"}, 0, "Usage: quorvex [FILE.pcg|FILE.syx...]"},
        {{"--version"}, 0, "quorvex "},
        {{"--bogus", "a.pcg"}, 2, "quorvex: unknown option '--bogus'\nUsage: quorvex [FILE.pcg|FILE.syx...]\n"},
        {{"a.pcg"}, 1, "quorvex: no display could be opened."},
    };
    // Started without a display, as from a text console.
    for (const Case& c : cases) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The same three variables that stderrWrites leaves out, so both runs meet the same
        // conditions.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(m_files.path());
        program.start(QStringLiteral(QUORVEX_PROGRAM), c.arguments);
        QVERIFY(program.waitForFinished(30000));
        const QString err = QString::fromUtf8(program.readAllStandardError());
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), c.exitCode);
        // Requested text is expected on standard output, error messages on stderr.
        QVERIFY2((c.exitCode == 0 ? out : err).contains(c.printed), qPrintable(c.arguments.join(' ') + ": " + err));
        // A message on stderr goes out in one write, whole in a shared log.
        if (c.exitCode != 0) {
            const QStringList writes = stderrWrites(c.arguments);
            QCOMPARE(writes.size(), 1);
            // The single packet must equal the stderr of the first run, so nothing was split off.
            QCOMPARE(writes.front(), err);
        }
    }
}

void tst_Startup::recentFilesSurviveARestart()
{
    QStringList paths;
    for (const char* name : {"1.pcg", "2.pcg", "3.pcg", "4.pcg", "5.pcg"})
        paths.append(writePcgFile(m_files.filePath(name), {name}));
    // The menu text for a position in the list and an index into paths; the text depends on both,
    // as entries are numbered.
    const auto entry = [&paths](int index, int file) {
        return QString::fromStdString(RecentFileList::menuText(std::size_t(index), paths[file].toStdString()));
    };
    // Newest first and four at most: of the five files opened, 1.pcg has dropped out.
    const QStringList expected{entry(0, 4), entry(1, 3), entry(2, 2), entry(3, 1)};
    const auto recentEntries = [](CMainFrame& frame) {
        QStringList texts = menuTexts(menuBarMenu(frame, "&File"));
        // Takes what lies between the first and the last separator. With separators at 5 and 10
        // this is mid(6, 4), the four entries 6 to 9.
        return texts.mid(texts.indexOf("-") + 1, texts.lastIndexOf("-") - texts.indexOf("-") - 1);
    };
    {
        ApplicationShell shell;
        QVERIFY(shell.start({}));
        for (const QString& path : paths)
            QVERIFY(shell.app().OpenDocumentFile(path.toStdString()));
        QCOMPARE(recentEntries(*shell.frame()), expected);
        shell.end();
    }
    ApplicationShell restarted;
    QVERIFY(restarted.start({}));
    CMainFrame& frame = *restarted.frame();
    QCOMPARE(recentEntries(frame), expected);

    // An entry whose file has gone is reported and leaves the menu.
    QVERIFY(QFile::remove(paths[4]));
    ModalAnswerer answerer;
    QMenu* fileMenu = menuBarMenu(frame, "&File");
    // The menu isn't really opened here, so the signal that precedes its showing is sent by hand.
    emit fileMenu->aboutToShow();
    const QList<QAction*> actions = fileMenu->actions();
    // Found by command id, because its text changes with the file in first place.
    const auto first = std::find_if(actions.begin(), actions.end(),
                                    [](QAction* a) { return a->data().toInt() == ID_FILE_MRU_FILE1; });
    QVERIFY(first != actions.end());
    (*first)->trigger();
    QCOMPARE(answerer.messages(), QStringList{paths[4] + " was not found."});
    // The others move up and are numbered anew. 1.pcg, dropped earlier, doesn't come back to fill
    // the gap.
    QCOMPARE(recentEntries(frame), (QStringList{entry(0, 3), entry(1, 2), entry(2, 1)}));
}

void tst_Startup::toolsMenuAndKeepLinksAcrossARestart()
{
    const QString path = writePcgFile(m_files.filePath("links.pcg"), {"Grand Piano", "Warm Pad"});
    // Looks the item up after sending aboutToShow, so its enabled and checked states are current.
    // Returns null if the menu has no such item.
    const auto action = [](CMainFrame& frame, int id) -> QAction* {
        QMenu* tools = menuBarMenu(frame, "&Tools");
        emit tools->aboutToShow();
        for (QAction* a : tools->actions())
            if (a->data().toInt() == id)
                return a;
        return nullptr;
    };
    {
        ApplicationShell shell;
        QVERIFY(shell.start({path.toStdString()}));
        CMainFrame& frame = *shell.frame();
        QCOMPARE(menuTexts(menuBarMenu(frame, "&Tools")),
                 (QStringList{"&Keep Combination Links", "-", "Paste Over\tCtrl+Shift+V", "Paste &With Programs...",
                              "Initiali&ze", "-", "Select &Unused\tCtrl+U", "Select &Broken Links",
                              "Select &Duplicates", "Select By Mul&tisample...", "-",
                              "&Export List...", "Export &Selection as SysEx...", "&Compare With...", "-",
                              "&MIDI Settings...", "&Receive From Instrument...", "Send To &Instrument",
                              "Send To Instrument &At...", "Auditio&n\tCtrl+J", "-", "Pro&gram Details..."}));
        QAction* keep = action(frame, ID_TOOLS_KEEP_LINKS);
        QVERIFY(keep->isEnabled());
        QVERIFY(keep->isCheckable());
        QVERIFY(!keep->isChecked()); // off by default
        // Program A with items: Select Unused applies, and Select Broken Links for its drum programs.
        QVERIFY(action(frame, ID_TOOLS_SELECT_UNUSED)->isEnabled());
        QVERIFY(action(frame, ID_TOOLS_SELECT_BROKEN_LINKS)->isEnabled());
        // Triggering a checkable action flips its state, here from off to on.
        keep->trigger();
        QVERIFY(action(frame, ID_TOOLS_KEEP_LINKS)->isChecked());
        shell.end();
    }
    ApplicationShell restarted;
    QVERIFY(restarted.start({path.toStdString()}));
    QAction* keep = action(*restarted.frame(), ID_TOOLS_KEEP_LINKS);
    // Read from the new shell, so the option came from the profile and not from the first window.
    QVERIFY(keep->isChecked());
    // With the option on, a sort says in the status bar what it did to the links.
    restarted.frame()->runCommand(ID_SORT_ASCENDING, CommandSource::Menu);
    QCOMPARE(restarted.frame()->statusBar()->currentMessage(), QStringLiteral("0 timbres follow their programs"));
    // Flips it back, so the test ends with the option off.
    keep->trigger();
    QVERIFY(!action(*restarted.frame(), ID_TOOLS_KEEP_LINKS)->isChecked());
}

// Three sessions in a row: the first sets a place, the second finds it and ends maximised, the
// third must recover both the maximised state and the place from before it.
void tst_Startup::mainWindowComesBackWhereItWas()
{
    const QRect placed(60, 40, 500, 360);
    {
        ApplicationShell shell;
        QVERIFY(shell.start({}));
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.frame()));
        // Set after the window is exposed, so that showing it can't move it again.
        shell.frame()->setGeometry(placed);
        shell.end();
    }
    {
        ApplicationShell shell;
        QVERIFY(shell.start({}));
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.frame()));
        QCOMPARE(shell.frame()->geometry(), placed);
        QVERIFY(!shell.frame()->isMaximized());
        shell.frame()->showMaximized();
        // Window state changes may arrive with later events, so this is retried.
        QTRY_VERIFY(shell.frame()->isMaximized());
        shell.end();
    }
    // Maximised it comes back maximised, and its normal place is kept for
    // when it is restored.
    ApplicationShell shell;
    QVERIFY(shell.start({}));
    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.frame()));
    QTRY_VERIFY(shell.frame()->isMaximized());
    shell.frame()->showNormal();
    // Had the maximised geometry been stored as the normal one, the window would come back at that
    // size instead of 500 x 360.
    QTRY_COMPARE(shell.frame()->geometry(), placed);
}

// Runs after each test function and fails the one that leaves a modal dialog open, before the next
// can run into it.
void tst_Startup::cleanup()
{
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

// As the Q_OBJECT class is defined in this source file, its moc output has to be included here
// too.
QUORVEX_GUI_TEST_MAIN(tst_Startup)
#include "tst_startup.moc"
