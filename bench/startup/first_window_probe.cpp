// Loaded into a program with LD_PRELOAD by the start-up benchmark: when the
// first top-level window is exposed (mapped and ready to paint), it writes
// one byte to the descriptor named by QUORVEX_PROBE_FD; once the window has
// handled that exposure, which paints it whole and hands the picture to the
// window system, a second byte; then it ends the program at once, so that
// the benchmark measures the start and nothing after it.

// Qt
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

// std
#include <cstdlib>
#include <unistd.h>

namespace {

class FirstWindowProbe : public QObject {
public:
    explicit FirstWindowProbe(int fd, QObject* parent) : QObject(parent), m_fd(fd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_delivering || event->type() != QEvent::Expose)
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isTopLevel() || !window->isExposed() || window->type() != Qt::Window)
            return false;
        const char exposed = 1;
        [[maybe_unused]] const auto first = ::write(m_fd, &exposed, 1);
        // The window's own handling of the exposure, with its first paint.
        m_delivering = true;
        QCoreApplication::sendEvent(watched, event);
        const char painted = 2;
        [[maybe_unused]] const auto second = ::write(m_fd, &painted, 1);
        ::_exit(0);
    }

private:
    int m_fd;
    bool m_delivering = false;
};

void install()
{
    const char* fd = std::getenv("QUORVEX_PROBE_FD");
    if (fd && *fd)
        qApp->installEventFilter(new FirstWindowProbe(std::atoi(fd), qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
