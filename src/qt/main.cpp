// Quorvex: the librarian's main window.

// qt
#include "ApplicationShell.h"
#include "CMainFrame.h"
#include "DeferredIconStyle.h"
#include "QtText.h"

// Qt
#include <QApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QImageReader>

// std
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

// The one copy of the program's help; the manual page is made from it.
constexpr const char* kHelp =
    "Usage: quorvex [FILE.pcg...]\n"
    "       quorvex --help | --version\n"
    "\n"
    "Quorvex is a librarian for the PCG files of the Korg Trinity. Without a\n"
    "FILE it starts with a new document, \"Untitled PCG1\"; every FILE given is\n"
    "opened as File Open does, each in a window of its own. If a FILE cannot\n"
    "be opened, the reason is shown and the program ends.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the program's version and exit\n"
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
    "                                       whatever else the program remembers\n";

} // namespace

int main(int argc, char** argv)
{
    // Answered before the window system is reached, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kHelp;
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "quorvex " QUORVEX_VERSION "\n";
            return 0;
        }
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
    QApplication application(argc, argv);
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

    // QApplication has taken its own options out of the arguments.
    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(toUtf8(argument));

    ApplicationShell shell;
    const bool started = shell.start(arguments);
    preparation.join();
    if (!started || !shell.frame()) {
        shell.end();
        return 1;
    }
    shell.show();
    const int result = QApplication::exec();
    shell.end();
    return result;
}
