#pragma once

// core
#include "core/app/OtherStart.h"

// Qt
#include <QObject>

// std
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace quorvex {

/// The local socket through which a later start of the program hands its
/// files to the one already running for this user and display. A lock file
/// beside the socket keeps two starts from both deciding to be the first;
/// the system lets go of it when a program ends, however it ends. Plain
/// POSIX sockets, so that start-up loads no network library.
class OtherStartLink : public QObject {
    Q_OBJECT

public:
    enum class HandOver {
        Delivered,   ///< the running program has the files; this start ends
        NoneRunning, ///< nobody listens (no socket, a stale one, or one closed as its program ends): this start is the first
        NoAnswer,    ///< a program listens but did not take the files in time
    };

    /// socketPath: otherStartSocketPath() in the user's runtime folder.
    explicit OtherStartLink(std::string socketPath);
    ~OtherStartLink() override;
    OtherStartLink(const OtherStartLink&) = delete;
    OtherStartLink& operator=(const OtherStartLink&) = delete;

    /// Takes the lock (waiting while another start holds it) and offers the
    /// paths to the program listening at the socket. Unless they were not
    /// delivered, the lock is let go.
    HandOver handOver(const std::vector<std::string>& paths, int timeoutMs);
    /// Listens at the socket, replacing a stale one, then lets go of the
    /// lock. False when it cannot: the program then runs on its own.
    bool listen();
    /// Listens no more, before the program ends: a start from now on is the first.
    void close();
    /// Where the paths of a later start go, each request once it is whole.
    void setReceiver(std::function<void(std::vector<std::string>)> receiver) { m_receiver = std::move(receiver); }

    [[nodiscard]] const std::string& socketPath() const { return m_socketPath; }

private:
    struct Connection;

    void lock();
    void unlock();
    void accept();
    void read(Connection& connection);
    void drop(Connection& connection);

    std::string m_socketPath;
    int m_lockFd = -1;
    int m_serverFd = -1;
    QSocketNotifier* m_acceptNotifier = nullptr;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::function<void(std::vector<std::string>)> m_receiver;
};

} // namespace quorvex
