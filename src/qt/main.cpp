// Quorvex: the librarian's main window.

// qt
#include "ApplicationShell.h"
#include "CMainFrame.h"
#include "QtText.h"

// Qt
#include <QApplication>

// std
#include <string>
#include <vector>

using namespace quorvex;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The profile: QSettings in the user's configuration folder, under the
    // company key and the application name.
    QApplication::setOrganizationName(fromUtf8(CMDIApp::kRegistryKey));
    QApplication::setApplicationName(fromUtf8(CMDIApp::kAppName));

    // QApplication has taken its own options out of the arguments.
    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(toUtf8(argument));

    ApplicationShell shell;
    const bool started = shell.start(arguments);
    if (!started || !shell.frame()) {
        shell.end();
        return 1;
    }
    shell.frame()->show();
    const int result = QApplication::exec();
    shell.end();
    return result;
}
