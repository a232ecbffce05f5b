// The version check over a real HTTP connection, against a server that the
// test runs on loopback: qtHttpGet alone, then the About box on screen.

// core
#include "core/about/VersionCheck.h"
#include "core/about/CAboutDlg.h"
#include "qt/QtHttp.h"
#include "qt/QtPort.h"

// Qt
#include "GuiTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QHostAddress>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// std
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace quorvex;
using namespace std::chrono_literals;

namespace {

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


/// Sets an environment variable for the life of the object, then restores it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value) : m_name(name), m_saved(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_saved.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_saved);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    QByteArray m_saved;
};

/// What one About box showed, read from its widgets.
struct BoxState {
    QString field;
    bool checkNowEnabled = false;
    bool okDefault = false;
    bool okHasFocus = false;
    bool fieldWiderThanBox = false;
    bool showsStart = false;
};

/// One run of the About box through the Qt port, answered like a user.
struct AboutRun {
    BoxState opened;           ///< before any click
    BoxState afterChecks;      ///< after the clicks on "Check Now..."
    QStringList messages;      ///< the message boxes, in order
    bool waitCursorAtMessage = false;
    bool waitCursorWhileWaiting = false;
    bool waitCursorLeft = false; ///< an override cursor remained after the box closed
    bool boxFound = false;
    int result = 0;
};

QPushButton* buttonWithText(QWidget& parent, const QString& text)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

BoxState readBox(QDialog& dialog)
{
    BoxState state;
    const auto* field = dialog.findChild<QLineEdit*>();
    QPushButton* checkNow = buttonWithText(dialog, QStringLiteral("Check Now..."));
    QPushButton* ok = buttonWithText(dialog, QStringLiteral("OK"));
    if (!field || !checkNow || !ok)
        return state;
    state.field = field->text();
    state.checkNowEnabled = checkNow->isEnabled();
    state.okDefault = ok->isDefault() && !checkNow->isDefault();
    state.okHasFocus = dialog.focusWidget() == ok;
    state.fieldWiderThanBox = field->fontMetrics().horizontalAdvance(field->text()) > field->width();
    // The field scrolls to keep its cursor in sight: at 0, the text's start shows.
    state.showsStart = field->cursorPosition() == 0;
    return state;
}

bool waitCursorShown()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

/// Runs an About box, clicks "Check Now..." clicks times and closes it with OK.
/// Message boxes are answered with OK as they appear; a box still open after
/// half a minute is closed, so that a fault ends the test instead of hanging it.
AboutRun runAbout(QtPort& port, int clicks = 1)
{
    AboutRun run;
    QTimer watcher;
    watcher.setInterval(20);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            run.messages << box->text();
            run.waitCursorAtMessage = run.waitCursorAtMessage || waitCursorShown();
            box->button(QMessageBox::Ok)->click();
        } else if (waitCursorShown()) {
            run.waitCursorWhileWaiting = true;
        }
        if (clock.elapsed() > 30'000 && modal)
            modal->close();
    });
    watcher.start();
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        run.boxFound = true;
        run.opened = readBox(*dialog);
        QPushButton* checkNow = buttonWithText(*dialog, QStringLiteral("Check Now..."));
        // A real click, so that the button takes the focus and the default
        // role as it does under the mouse; it returns when the check, with any
        // message, is over.
        for (int i = 0; i < clicks && checkNow; ++i)
            QTest::mouseClick(checkNow, Qt::LeftButton);
        run.afterChecks = readBox(*dialog);
        if (QPushButton* ok = buttonWithText(*dialog, QStringLiteral("OK")))
            ok->click();
    });
    run.result = runAboutBox(port);
    run.waitCursorLeft = QApplication::overrideCursor() != nullptr;
    return run;
}

} // namespace

Q_DECLARE_METATYPE(HttpResponse::Outcome)

/// qtHttpGet and the About box against a loopback server.
class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void responseBodyArrivesWhateverTheStatus_data();
    void responseBodyArrivesWhateverTheStatus();
    void transferEndsOnceTheFirstLineIsIn();
    void redirectIsFollowedToTheVersionText();
    void httpsIsFetchedLikeHttp();
    void requestIsAPlainGetWithTheUserAgent();
    void refusedConnectionReportsItsErrorNumber();
    void bodyCutShortIsAReadError();
    void silentServerEndsInTheTimeOut();
    void addressesTheLayerCannotHandleGiveNoResponse_data();
    void addressesTheLayerCannotHandleGiveNoResponse();
    void timeOutComesFromTheEnvironment();

    void boxShowsTheFirstLineAndDisablesTheButton_data();
    void boxShowsTheFirstLineAndDisablesTheButton();
    void boxReportsFailuresAndStaysAsItWas_data();
    void boxReportsFailuresAndStaysAsItWas();
    void nextBoxAfterASuccessStartsEmptyAndEnabled();
};

void TestAbout::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
            std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                         [](const QWidget* widget) { return widget->isVisible(); }));
}

void TestAbout::responseBodyArrivesWhateverTheStatus_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::newRow("version with CR LF") << QByteArray("200 OK") << QByteArray("1.2\r\n") << QByteArray("1.2");
    QTest::newRow("version alone") << QByteArray("200 OK") << QByteArray("1.2") << QByteArray("1.2");
    QTest::newRow("empty body") << QByteArray("200 OK") << QByteArray() << QByteArray();
    QTest::newRow("not found page") << QByteArray("404 Not Found") << QByteArray("<h1>Not Found</h1>\nno such file\n")
                                    << QByteArray("<h1>Not Found</h1>");
    QTest::newRow("server error page") << QByteArray("500 Internal Server Error") << QByteArray("Oops\n")
                                       << QByteArray("Oops");
    QTest::newRow("forbidden page") << QByteArray("403 Forbidden") << QByteArray("Go away") << QByteArray("Go away");
}

void TestAbout::responseBodyArrivesWhateverTheStatus()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, firstLine);
    LoopbackServer server(httpReply(status, body));

    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Ok);
    // The transfer may stop after the first line feed.
    QVERIFY(body.startsWith(QByteArray::fromStdString(response.body)));
    QCOMPARE(QByteArray::fromStdString(firstLineOfBody(response.body)), firstLine);
}

void TestAbout::transferEndsOnceTheFirstLineIsIn()
{
    // The head promises far more than the server ever sends, and it keeps the
    // connection open: only the line feed can end this before the time-out.
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n1.2\r\nmore",
                          LoopbackServer::Ending::KeepOpen);

    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 20s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Ok);
    QCOMPARE(firstLineOfBody(response.body), std::string("1.2"));
}

void TestAbout::redirectIsFollowedToTheVersionText()
{
    LoopbackServer server("HTTP/1.1 302 Found\r\nLocation: /moved.txt\r\nContent-Length: 14\r\n"
                          "Connection: close\r\n\r\nsee\nelsewhere\n");
    server.route("/moved.txt", httpReply("200 OK", "1.4\r\n"));

    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Ok);
    QCOMPARE(firstLineOfBody(response.body), std::string("1.4"));
}

void TestAbout::httpsIsFetchedLikeHttp()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    // A certificate made for this run, trusted by this process only.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
    if (!openssl.waitForFinished(20'000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        QSKIP("openssl cannot make a test certificate here");
    QFile certificateFile(dir.filePath("cert.pem"));
    QFile keyFile(dir.filePath("key.pem"));
    QVERIFY(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate certificate(&certificateFile, QSsl::Pem);
    const QSslKey key(&keyFile, QSsl::Ec, QSsl::Pem);
    QVERIFY(!certificate.isNull() && !key.isNull());

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    LoopbackServer server(httpReply("200 OK", "1.5\r\n"), tls);
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(saved); });
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);

    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Ok);
    QCOMPARE(firstLineOfBody(response.body), std::string("1.5"));
    QVERIFY(server.request().contains("\r\nUser-Agent: Quorvex\r\n"));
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
    // The head promises more than arrives before the server hangs up, and the
    // first line never ends.
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n1.2");

    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Error);
    QCOMPARE(response.errorCode, int(QNetworkReply::RemoteHostClosedError));
}

void TestAbout::silentServerEndsInTheTimeOut()
{
    LoopbackServer server({}, LoopbackServer::Ending::KeepOpen);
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

void TestAbout::boxShowsTheFirstLineAndDisablesTheButton_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");
    const QByteArray longLine = QByteArray("Version 1.2 is out, ").repeated(15);
    QTest::newRow("1.2 CR LF") << QByteArray("200 OK") << QByteArray("1.2\r\n") << QStringLiteral("1.2");
    QTest::newRow("1.2") << QByteArray("200 OK") << QByteArray("1.2") << QStringLiteral("1.2");
    QTest::newRow("empty body") << QByteArray("200 OK") << QByteArray() << QString();
    QTest::newRow("not found page") << QByteArray("404 Not Found")
                                    << QByteArray("<title>404 Not Found</title>\r\n<p>gone</p>\r\n")
                                    << QStringLiteral("<title>404 Not Found</title>");
    QTest::newRow("line wider than the field") << QByteArray("200 OK") << longLine + "\nnext"
                                               << QString::fromLatin1(longLine);
}

void TestAbout::boxShowsTheFirstLineAndDisablesTheButton()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    LoopbackServer server(httpReply(status, body));
    const ScopedVariable url(kVersionCheckUrlVariable, QByteArray::fromStdString(server.url()));
    QtPort port;

    const AboutRun run = runAbout(port);

    QVERIFY(run.boxFound);
    QCOMPARE(run.opened.field, QString());
    QVERIFY(run.opened.checkNowEnabled);
    QCOMPARE(run.afterChecks.field, shown);
    QVERIFY(!run.afterChecks.checkNowEnabled);
    QVERIFY(run.afterChecks.okDefault);
    QVERIFY(run.afterChecks.okHasFocus);
    QCOMPARE(run.messages, QStringList());
    QVERIFY(!run.waitCursorLeft);
    QCOMPARE(run.result, 1);
    QVERIFY(server.request().contains("\r\nUser-Agent: Quorvex\r\n"));
    if (shown.size() > 100)
        QVERIFY(run.afterChecks.fieldWiderThanBox);
    QVERIFY(run.afterChecks.showsStart);
}

void TestAbout::boxReportsFailuresAndStaysAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << QStringLiteral("refused")
                             << QStringLiteral("Could not access the version server due to an error of type: %1 "
                                               "(the server refused the connection)")
                                    .arg(int(QNetworkReply::ConnectionRefusedError));
    QTest::newRow("silent server") << QStringLiteral("silent")
                                   << QStringLiteral("Could not access the version server due to an error of type: %1 "
                                                     "(the server did not answer in time)")
                                          .arg(int(QNetworkReply::TimeoutError));
    QTest::newRow("unusable address") << QStringLiteral("unusable")
                                      << QStringLiteral("Could not access the version server due to an unknown error.");
}

void TestAbout::boxReportsFailuresAndStaysAsItWas()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    LoopbackServer silent({}, LoopbackServer::Ending::KeepOpen);
    std::string address = kind == u"refused" ? refusingUrl()
                          : kind == u"silent" ? silent.url()
                                              : std::string("gopher://127.0.0.1/version.txt");
    const ScopedVariable url(kVersionCheckUrlVariable, QByteArray::fromStdString(address));
    const ScopedVariable timeOut("QUORVEX_HTTP_TIMEOUT_MS", "400");
    QtPort port;

    const AboutRun run = runAbout(port);

    QVERIFY(run.boxFound);
    QCOMPARE(run.messages, QStringList{message});
    QVERIFY(!run.waitCursorAtMessage);
    QCOMPARE(run.afterChecks.field, QString());
    QVERIFY(run.afterChecks.checkNowEnabled);
    QVERIFY(!run.waitCursorLeft);
    if (kind == u"silent")
        QVERIFY(run.waitCursorWhileWaiting);
}

void TestAbout::nextBoxAfterASuccessStartsEmptyAndEnabled()
{
    LoopbackServer server(httpReply("200 OK", "1.2\r\n"));
    const ScopedVariable url(kVersionCheckUrlVariable, QByteArray::fromStdString(server.url()));
    QtPort port;
    const AboutRun first = runAbout(port);
    QCOMPARE(first.afterChecks.field, QStringLiteral("1.2"));

    const AboutRun second = runAbout(port, 0);

    QVERIFY(second.boxFound);
    QCOMPARE(second.opened.field, QString());
    QVERIFY(second.opened.checkNowEnabled);
}

QUORVEX_GUI_TEST_MAIN(TestAbout)
#include "tst_about.moc"
