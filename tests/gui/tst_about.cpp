// The version check over a real HTTP connection: qtHttpGet against a server
// that the test runs on loopback.

// core
#include "qt/QtHttp.h"

// Qt
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// std
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace quorvex;
using namespace std::chrono_literals;

namespace {

/// An HTTP server on 127.0.0.1 for one test: it answers every request with the
/// same raw bytes and closes, or, when it is mute, reads and never answers.
/// It stops when the object goes.
class LoopbackServer {
public:
    explicit LoopbackServer(QByteArray reply, bool mute = false) : m_reply(std::move(reply)), m_mute(mute)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { acceptPending(); });
        QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
    }

    [[nodiscard]] std::string url(const QString& path = QStringLiteral("/version.txt")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path).toStdString();
    }
    /// The head of the last request received.
    [[nodiscard]] const QByteArray& request() const { return m_request; }

private:
    void acceptPending()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            m_sockets.emplace_back(socket);
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { readFrom(*socket); });
        }
    }
    void readFrom(QTcpSocket& socket)
    {
        m_request += socket.readAll();
        if (m_mute || !m_request.contains("\r\n\r\n"))
            return;
        socket.write(m_reply);
        socket.disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_reply;
    bool m_mute;
    QByteArray m_request;
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
};

/// A complete HTTP/1.1 response with the given status line tail and body.
QByteArray httpReply(const QByteArray& status, const QByteArray& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

/// A loopback address where nothing listens: a port that was just free.
std::string refusingUrl()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return {};
    const quint16 port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + std::to_string(port) + "/version.txt";
}

} // namespace

Q_DECLARE_METATYPE(HttpResponse::Outcome)

/// qtHttpGet against a loopback server.
class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void responseBodyArrivesWhateverTheStatus_data();
    void responseBodyArrivesWhateverTheStatus();
    void requestIsAPlainGetWithTheUserAgent();
    void refusedConnectionReportsItsErrorNumber();
    void bodyCutShortIsAReadError();
    void silentServerEndsInTheTimeOut();
    void addressesTheLayerCannotHandleGiveNoResponse_data();
    void addressesTheLayerCannotHandleGiveNoResponse();
    void timeOutComesFromTheEnvironment();
};

void TestAbout::responseBodyArrivesWhateverTheStatus_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("version with CR LF") << QByteArray("200 OK") << QByteArray("1.2\r\n");
    QTest::newRow("version alone") << QByteArray("200 OK") << QByteArray("1.2");
    QTest::newRow("empty body") << QByteArray("200 OK") << QByteArray();
    QTest::newRow("not found page") << QByteArray("404 Not Found") << QByteArray("<h1>Not Found</h1>\nno such file\n");
    QTest::newRow("server error page") << QByteArray("500 Internal Server Error") << QByteArray("Oops\n");
    QTest::newRow("forbidden page") << QByteArray("403 Forbidden") << QByteArray("Go away");
}

void TestAbout::responseBodyArrivesWhateverTheStatus()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    LoopbackServer server(httpReply(status, body));

    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Ok);
    QCOMPARE(QByteArray::fromStdString(response.body), body);
}

void TestAbout::requestIsAPlainGetWithTheUserAgent()
{
    LoopbackServer server(httpReply("200 OK", "1.2"));

    const HttpResponse response = qtHttpGet(server.url("/quorvex/version.txt"), "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Ok);
    QVERIFY2(server.request().startsWith("GET /quorvex/version.txt HTTP/1.1\r\n"), server.request().constData());
    QVERIFY2(server.request().contains("\r\nUser-Agent: Quorvex\r\n"), server.request().constData());
}

void TestAbout::refusedConnectionReportsItsErrorNumber()
{
    const std::string url = refusingUrl();
    QVERIFY(!url.empty());

    const HttpResponse response = qtHttpGet(url, "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Error);
    QCOMPARE(response.errorCode, int(QNetworkReply::ConnectionRefusedError));
}

void TestAbout::bodyCutShortIsAReadError()
{
    // The head promises more than arrives before the server hangs up.
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n1.2\r\n");

    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Error);
    QCOMPARE(response.errorCode, int(QNetworkReply::RemoteHostClosedError));
}

void TestAbout::silentServerEndsInTheTimeOut()
{
    LoopbackServer server({}, true);
    QElapsedTimer clock;
    clock.start();

    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 300ms);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Error);
    QCOMPARE(response.errorCode, int(QNetworkReply::TimeoutError));
    QVERIFY(!server.request().isEmpty());
    // Generous bound: only shows that the short time-out was the one that ended it.
    QVERIFY(clock.elapsed() < 20'000);
}

void TestAbout::addressesTheLayerCannotHandleGiveNoResponse_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("empty") << QString();
    QTest::newRow("no scheme") << QStringLiteral("www.example.com/version.txt");
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/version.txt");
    QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
    QTest::newRow("no host") << QStringLiteral("http:///version.txt");
    QTest::newRow("bad port") << QStringLiteral("http://127.0.0.1:99999/version.txt");
    QTest::newRow("space in host") << QStringLiteral("http://exa mple.com/");
}

void TestAbout::addressesTheLayerCannotHandleGiveNoResponse()
{
    QFETCH(QString, url);

    const HttpResponse response = qtHttpGet(url.toStdString(), "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::NoResponse);
}

void TestAbout::timeOutComesFromTheEnvironment()
{
    const QByteArray saved = qgetenv("QUORVEX_HTTP_TIMEOUT_MS");
    const auto restore = qScopeGuard([&] {
        if (saved.isNull())
            qunsetenv("QUORVEX_HTTP_TIMEOUT_MS");
        else
            qputenv("QUORVEX_HTTP_TIMEOUT_MS", saved);
    });
    const struct {
        const char* value;
        std::chrono::milliseconds expected;
    } cases[] = {{nullptr, 60s}, {"250", 250ms}, {"0", 60s}, {"-5", 60s}, {"soon", 60s}, {"12x", 60s}};
    for (const auto& c : cases) {
        if (c.value)
            qputenv("QUORVEX_HTTP_TIMEOUT_MS", c.value);
        else
            qunsetenv("QUORVEX_HTTP_TIMEOUT_MS");
        QCOMPARE(defaultHttpTimeout().count(), c.expected.count());
    }
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
