// Quorvex: the librarian's main window.

// qt
#include "CMainFrame.h"
#include "QtPort.h"
#include "QtText.h"

// core
#include "core/app/CMDIApp.h"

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

    QtPort port;
    CMDIApp app(port);
    app.LoadStdProfileSettings();

    CMainFrame frame(app);
    if (!frame.LoadFrame())
        return 1;
    port.setMainWindow(&frame);
    port.setCommandStateProvider([&frame](int id) { return frame.commandState(id); });
    port.setCommandSink([&frame](int id) { frame.runCommand(id, CommandSource::Menu); });
    app.SetMainWindow(&frame);

    // QApplication has taken its own options out of argv.
    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(toUtf8(argument));
    if (!app.ProcessShellCommand(arguments)) {
        app.ExitInstance();
        return 1;
    }

    frame.show();
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
