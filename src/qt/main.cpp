// Quorvex: the librarian's main window.

// core
#include "core/app/OtherStart.h"
#include "core/app/ProgramCommandLine.h"

// qt
#include "ApplicationShell.h"
#include "CMainFrame.h"
#include "DeferredIconStyle.h"
#include "OtherStartLink.h"
#include "QtText.h"

// Qt
#include <QApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QImageReader>
#include <QStandardPaths>

// std
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

// fontconfig
#include <fontconfig/fontconfig.h>

using namespace quorvex;

namespace {

/// How long a later start waits for the running program to take its files.
constexpr int kHandOverTimeoutMs = 10'000;

// The one copy of the program's help; the manual page is made from it.
constexpr const char* kHelp =
    "Usage: quorvex [FILE.pcg|FILE.syx...]\n"
    "       quorvex --help | --version\n"
    "\n"
    "Quorvex is a librarian for the PCG and SysEx (.syx) files of the Korg\n"
    "Trinity. Without a FILE it starts with a new document, \"Untitled PCG1\";\n"
    "every FILE given is opened as File Open does, each in a window of its\n"
    "own. A FILE that cannot be opened is named with the reason while the\n"
    "others open; the program ends only when none of them could be opened.\n"
    "\n"
    "One Quorvex runs per user and display. Started again while it runs (from a\n"
    "file manager, say), it hands the FILEs to the running one, which opens them\n"
    "and comes to the front, and ends (with 1 when none of them could be\n"
    "opened); so items copy between all open files.\n"
    "\n"
    "The exit status is 0 on success, 1 when no FILE could be opened or no\n"
    "display is available, and 2 on a usage error.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the program's version and exit\n"
    "  --             end of the options: every argument after it is a FILE\n"
    "\n"
    "Qt's own options, such as -platform NAME, are accepted as well.\n"
    "\n"
    "Environment:\n"
    "  QUORVEX_VERSION_CHECK_URL  the address of the text that the About box's\n"
    "                             Check Now... reads (http or https)\n"
    "  QUORVEX_HTTP_TIMEOUT_MS    how long Check Now... waits without any data\n"
    "                             before it gives up (60000 by default)\n"
    "\n"
    "Files:\n"
    "  ~/.config/Halverd Inc./Quorvex.conf  the profile: the recent files and\n"
    "                                       whatever else the program remembers\n"
    "  $XDG_RUNTIME_DIR/quorvex-*.socket    where the running program takes the\n"
    "                                       files of a later start\n"
    "\n"
    "Examples:\n"
    "  quorvex set10.pcg set11.pcg\n"
    "      opens both files, or hands them to the Quorvex already running\n"
    "  quorvex -- -drums.pcg\n"
    "      opens a file whose name starts with '-'\n";

/// Why the program cannot start without a window system, and what will do.
constexpr const char* kNoDisplay =
    "quorvex: no display could be opened. Quorvex is a desktop program and needs a\n"
    "window system: start it from a desktop session, with ssh -X from one, or under\n"
    "a virtual X server (xvfb-run -a quorvex FILE.pcg). quorvex-cli does the same\n"
    "work from the command line.\n";

/// The Qt platform the arguments ask for with -platform NAME, or else QT_QPA_PLATFORM.
std::string requestedPlatform(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return argv[i + 1];
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-platform=", "--platform="})
            if (std::strncmp(argv[i], option, std::strlen(option)) == 0)
                return argv[i] + std::strlen(option);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform ? platform : "";
}

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// Qt reports a window system it cannot reach as a fatal error and aborts;
/// while the application object is made, that becomes the words above, and
/// Qt's notes on the way there are shown only if it is made after all.
QtMessageHandler qtHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> heldMessages;
void holdUntilMade(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        std::cerr << kNoDisplay;
        std::_Exit(1);
    }
    heldMessages.push_back({type, context.category ? context.category : "", message});
}
void releaseHeldMessages()
{
    qInstallMessageHandler(qtHandler);
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.c_str());
        if (qtHandler)
            qtHandler(held.type, context, held.text);
    }
    heldMessages.clear();
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before the window system is reached, so they work without a display.
    const ProgramCommandLine commandLine = parseProgramCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (commandLine.action) {
    case ProgramCommandLine::Action::Help:
        std::cout << kHelp;
        return 0;
    case ProgramCommandLine::Action::Version:
        std::cout << "quorvex " QUORVEX_VERSION "\n";
        return 0;
    case ProgramCommandLine::Action::Usage:
        // One write, so that a shared log never splits the message.
        std::cerr << "quorvex: " + commandLine.error + "\n" + std::string(kProgramUsage);
        return 2;
    case ProgramCommandLine::Action::Start:
        break;
    }
    const std::string platform = requestedPlatform(argc, argv);
    if (platform.empty() && environmentValue("DISPLAY").empty() && environmentValue("WAYLAND_DISPLAY").empty()) {
        std::cerr << kNoDisplay;
        return 1;
    }

    // The longest steps before the first window go on beside the main
    // thread: reading the font configuration while Qt connects to the
    // display, then, while the main window is built, Qt's list of fonts and
    // the image-format plug-ins (the first picture read from a file loads
    // them all; a document window reads one). Whatever needs one of them
    // waits for it inside Qt until it is done.
    std::latch applicationMade(1);
    std::thread preparation([&applicationMade] {
        FcInit();
        applicationMade.wait();
        QFontDatabase::families();
        QBuffer nothing;
        nothing.open(QIODevice::ReadOnly);
        QImageReader(&nothing, "png").canRead();
    });
    qtHandler = qInstallMessageHandler(holdUntilMade);
    QApplication application(argc, argv);
    releaseHeldMessages();
    applicationMade.count_down();
    // A style sheet given on the command line keeps the style Qt made for it.
    if (application.styleSheet().isEmpty())
        QApplication::setStyle(new DeferredIconStyle(QApplication::style()));
    // The profile: QSettings in the user's configuration folder, under the
    // company key and the application name.
    QApplication::setOrganizationName(fromUtf8(CMDIApp::kRegistryKey));
    QApplication::setApplicationName(fromUtf8(CMDIApp::kAppName));
    // The installed desktop entry, so that the desktop shows its name and icon for the windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.Quorvex"));

    // One program per user and display: a later start hands its files to
    // the running one and ends.
    OtherStartLink otherStarts(otherStartSocketPath(
        toUtf8(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)),
        displayKey(toUtf8(QGuiApplication::platformName()), environmentValue("WAYLAND_DISPLAY"),
                   environmentValue("DISPLAY"))));
    const std::vector<std::string> handedOver = handOverPaths(commandLine.files);
    switch (otherStarts.handOver(handedOver, kHandOverTimeoutMs)) {
    case OtherStartLink::HandOver::Delivered:
        preparation.join();
        // The running one names the files it cannot open; this start ends
        // as a first start would have.
        return handedOver.empty() || anyFileOpens(handedOver) ? 0 : 1;
    case OtherStartLink::HandOver::NoAnswer:
        preparation.join();
        std::cerr << "quorvex: Quorvex is running but does not answer; the files were not opened.\n";
        return 1;
    case OtherStartLink::HandOver::NoneRunning:
        break;
    }

    ApplicationShell shell;
    otherStarts.setReceiver([&shell](std::vector<std::string> paths) { shell.receiveOtherStart(std::move(paths)); });
    otherStarts.listen();
    bool started = shell.start(commandLine.files);
    preparation.join();
    // Files a later start handed over meanwhile keep a start whose own failed.
    if (!started && shell.frame())
        started = shell.openOtherStarts();
    if (!started || !shell.frame()) {
        shell.end();
        return 1;
    }
    shell.show();
    const int result = QApplication::exec();
    // Later starts from now on are the first of their own.
    otherStarts.close();
    shell.end();
    return result;
}
