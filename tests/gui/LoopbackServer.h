#pragma once

// An HTTP server on loopback for the tests of the version check's GET and of
// the About box that uses it.

// Qt
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// std
#include <memory>
#include <string>
#include <vector>

namespace quorvex::test {

/// An HTTP server on 127.0.0.1 for one test: it answers each request with
/// the raw bytes routed to its path (or the default reply) and closes the
/// connection, or, when it keeps it open, writes the bytes and then says no
/// more. An empty reply kept open is a server that never answers. It stops
/// when the object goes.
class LoopbackServer {
public:
    enum class Ending { Close, KeepOpen };

    explicit LoopbackServer(QByteArray reply, Ending ending = Ending::Close)
        : m_server(std::make_unique<QTcpServer>()), m_reply(std::move(reply)), m_ending(ending)
    {
        start();
    }
    /// The same over TLS with the given certificate and key.
    LoopbackServer(QByteArray reply, const QSslConfiguration& tls)
        : m_reply(std::move(reply)), m_ending(Ending::Close), m_scheme(QStringLiteral("https"))
    {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(tls);
        m_server = std::move(server);
        start();
    }

    /// Requests for path get reply instead of the default one.
    void route(const QByteArray& path, QByteArray reply) { m_routes.insert(path, std::move(reply)); }

    [[nodiscard]] std::string url(const QString& path = QStringLiteral("/version.txt")) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_scheme).arg(m_server->serverPort()).arg(path).toStdString();
    }
    /// The head of the last complete request received.
    [[nodiscard]] const QByteArray& request() const { return m_request; }

private:
    void start()
    {
        // A TLS server hands a connection over only once its handshake is done.
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, [this] { acceptPending(); });
        QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    }
    void acceptPending()
    {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            m_sockets.emplace_back(socket);
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { readFrom(*socket); });
            if (socket->bytesAvailable() > 0)
                readFrom(*socket);
        }
    }
    void readFrom(QTcpSocket& socket)
    {
        QByteArray& pending = m_pending[&socket];
        pending += socket.readAll();
        const auto headEnd = pending.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        m_request = pending.left(headEnd + 4);
        pending.clear();
        const QByteArray path = m_request.split(' ').value(1);
        socket.write(m_routes.value(path, m_reply));
        if (m_ending == Ending::Close)
            socket.disconnectFromHost();
    }

    std::unique_ptr<QTcpServer> m_server;
    QByteArray m_reply;
    Ending m_ending;
    QString m_scheme = QStringLiteral("http");
    QHash<QByteArray, QByteArray> m_routes;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QByteArray m_request;
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
};

/// A complete HTTP/1.1 response with the given status line tail and body.
inline QByteArray httpReply(const QByteArray& status, const QByteArray& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

/// A loopback address where nothing listens: a port that was just free.
inline std::string refusingUrl()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return {};
    const quint16 port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + std::to_string(port) + "/version.txt";
}

} // namespace quorvex::test
