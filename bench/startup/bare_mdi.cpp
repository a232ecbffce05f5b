// The yardstick of the start-up benchmark: the least a Qt Widgets program
// with document windows shows, a main window holding an empty MDI area.

// Qt
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QMdiArea(&window));
    window.resize(760, 540);
    window.show();
    return QApplication::exec();
}
