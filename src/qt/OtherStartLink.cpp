/*
 * Passes file paths from a newly started program to the one already running, over a Unix socket,
 * with a file lock so that one start at a time decides whether it is the first. A start calls
 * handOver(); after NoneRunning it still holds the lock and goes on to listen(), which binds the
 * socket and then lets go. From there socket notifiers drive the work: accept() adds a Connection,
 * and read() feeds its reader until the request is whole, answers, and gives the paths to
 * m_receiver.
 */
#include "OtherStartLink.h"

// Qt
#include <QSocketNotifier>

// std
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

// POSIX
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorvex {

namespace {

/// The socket's address; false when the path is too long for one.
bool addressOf(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path of exactly the array's size is refused too, because the terminating zero needs a
    // byte: with Linux's 108 bytes, 107 characters fit.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

/// Waits until fd is ready for events or the deadline passes.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    while (true) {
        // Worked out anew each round, so an interrupted poll does not lengthen the wait. The cast
        // drops fractions: with 0.9 ms left, the time counts as over.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waiting{fd, events, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        // Also true when poll reports an error or a hang-up; the caller's next send or recv finds
        // out which.
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

/// Closes a descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

// Has no destructor of its own: close() and drop() must release the notifier and the descriptor
// before the Connection goes.
struct OtherStartLink::Connection {
    int fd = -1;
    QSocketNotifier* notifier = nullptr;
    HandOverReader reader;
};

OtherStartLink::OtherStartLink(std::string socketPath) : m_socketPath(std::move(socketPath)) {}

OtherStartLink::~OtherStartLink()
{
    close();
    unlock();
}

void OtherStartLink::close()
{
    for (auto& connection : m_connections) {
        // The notifier goes before its descriptor is closed, so it never watches a number the
        // system may have given to another file.
        delete connection->notifier;
        ::close(connection->fd);
    }
    m_connections.clear();
    if (m_serverFd < 0)
        return;
    delete m_acceptNotifier;
    m_acceptNotifier = nullptr;
    ::close(m_serverFd);
    m_serverFd = -1;
    // The next start finds nobody and is the first.
    struct stat st{};
    // lstat does not follow links, so only a socket itself is removed; a link or an ordinary file
    // at this path stays.
    if (::lstat(m_socketPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(m_socketPath.c_str());
}

void OtherStartLink::lock()
{
    // Already held when listen() follows a handOver() that returned NoneRunning. Opening the file
    // again and locking that would wait forever, as flock treats the two opens as rivals even
    // within one process.
    if (m_lockFd >= 0)
        return;
    m_lockFd = ::open((m_socketPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd < 0)
        return;
    while (::flock(m_lockFd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

void OtherStartLink::unlock()
{
    if (m_lockFd < 0)
        return;
    ::close(m_lockFd);
    // Closing the descriptor is what releases the flock; the lock file itself stays on disk.
    m_lockFd = -1;
}

OtherStartLink::HandOver OtherStartLink::handOver(const std::vector<std::string>& paths, int timeoutMs)
{
    lock();
    sockaddr_un address{};
    if (!addressOf(m_socketPath, address))
        return HandOver::NoneRunning;
    Descriptor socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (socket.fd < 0)
        return HandOver::NoneRunning;
    // No socket, or one that nobody listens at any more (a program that
    // crashed): this start is the first.
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return HandOver::NoneRunning;

    // One deadline covers both sending and waiting for the answer: of 2000 ms, a send that took
    // 1500 leaves 500. The socket is made non-blocking so that the waiting happens in waitFor(),
    // which knows the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    ::fcntl(socket.fd, F_SETFL, ::fcntl(socket.fd, F_GETFL) | O_NONBLOCK);
    const std::string request = encodeHandOver(paths);
    std::size_t sent = 0;
    while (sent < request.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into EPIPE, handled below, where SIGPIPE
        // would by default end this process.
        const ssize_t n = ::send(socket.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(socket.fd, POLLOUT, deadline))
            continue;
        if (n < 0 && (errno == EPIPE || errno == ECONNRESET))
            return HandOver::NoneRunning; // the program was ending
        unlock();
        return HandOver::NoAnswer;
    }
    std::string answer;
    bool closed = false;
    while (answer.size() < kHandOverAccepted.size() && waitFor(socket.fd, POLLIN, deadline)) {
        char buffer[16];
        const ssize_t n = ::recv(socket.fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            closed = true;
            break;
        }
        if (n > 0)
            answer.append(buffer, static_cast<std::size_t>(n));
    }
    if (answer == kHandOverAccepted) {
        unlock();
        return HandOver::Delivered;
    }
    // Closed without an answer: the program was ending. This start is the
    // first, and keeps the lock for listen().
    if (closed && answer.empty())
        return HandOver::NoneRunning;
    unlock();
    return HandOver::NoAnswer;
}

bool OtherStartLink::listen()
{
    lock();
    sockaddr_un address{};
    if (!addressOf(m_socketPath, address)) {
        unlock();
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        unlock();
        return false;
    }
    // Under the lock, a socket that is there is a stale one: handOver()
    // found nobody listening at it.
    struct stat st{};
    if (::lstat(m_socketPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(m_socketPath.c_str());
    // bind() creates the socket file under the umask, so this leaves access to the owner alone.
    // The umask belongs to the whole process and is put back at once.
    const mode_t previous = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(fd, 16) != 0) {
        ::close(fd);
        unlock();
        return false;
    }
    m_serverFd = fd;
    m_acceptNotifier = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, [this] { accept(); });
    // Let go only now: a socket that is bound but not yet listening refuses connections, and
    // another start would then take itself for the first.
    unlock();
    return true;
}

void OtherStartLink::accept()
{
    // One activation may stand for several waiting connections, so it accepts until accept4 fails,
    // which it does when the queue is empty.
    while (true) {
        const int fd = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->notifier = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read);
        // This pointer stays good when m_connections grows, since the vector moves the unique_ptrs
        // and not the Connection objects.
        Connection* added = connection.get();
        connect(connection->notifier, &QSocketNotifier::activated, this, [this, added] { read(*added); });
        m_connections.push_back(std::move(connection));
    }
}

void OtherStartLink::read(Connection& connection)
{
    char buffer[4096];
    while (true) {
        const ssize_t n = ::recv(connection.fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0) {
            // Gone before the request was whole.
            drop(connection);
            return;
        }
        const auto status = connection.reader.add(std::string_view(buffer, static_cast<std::size_t>(n)));
        if (status == HandOverReader::Status::Bad) {
            drop(connection);
            return;
        }
        if (status == HandOverReader::Status::Complete) {
            // The later start may end as soon as it has the answer.
            ::send(connection.fd, kHandOverAccepted.data(), kHandOverAccepted.size(), MSG_NOSIGNAL);
            // Taken out before drop() destroys the reader. The receiver runs last, when nothing
            // here touches the connection any more, so it may take its time or even call close().
            std::vector<std::string> paths = connection.reader.paths();
            drop(connection);
            if (m_receiver)
                m_receiver(std::move(paths));
            return;
        }
    }
}

void OtherStartLink::drop(Connection& connection)
{
    // The notifier is inside its own signal: it goes once that has returned.
    connection.notifier->setEnabled(false);
    connection.notifier->deleteLater();
    ::close(connection.fd);
    // Destroys the Connection, so the reference is dead from here on; read() returns right after
    // each drop().
    std::erase_if(m_connections, [&connection](const auto& owned) { return owned.get() == &connection; });
}

} // namespace quorvex
