// Loaded into an installed quorvex with LD_PRELOAD: as soon as the main
// window is shown it prints the window's title and closes it as the user
// would, so that a start runs through to the end by itself, without a wait.

// Qt
#include <QApplication>
#include <QEvent>
#include <QMainWindow>

// std
#include <cstdio>

namespace {

class CloseWhenShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QMainWindow*>(watched);
        if (event->type() == QEvent::Show && window && window->isWindow()) {
            qApp->removeEventFilter(this);
            // The caption is set once the first document is shown; read it
            // when the events of the start have been handled.
            QMetaObject::invokeMethod(
                window,
                [window] {
                    std::printf("shown: %s\n", qPrintable(window->windowTitle()));
                    std::fflush(stdout);
                    window->close();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

void install()
{
    qApp->installEventFilter(new CloseWhenShown(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
