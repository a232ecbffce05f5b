// The version check's GET through QtNetwork, against a server that the test
// runs on loopback: what arrives, what ends a transfer, what fails and how.

// core
#include "core/about/VersionCheck.h"
#include "qt/QtHttp.h"

// Qt
#include "GuiTestSupport.h"
#include "LoopbackServer.h"

#include <QApplication>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QtTest>

// std
#include <algorithm>
#include <chrono>
#include <string>

using namespace quorvex;
using namespace quorvex::test;
using namespace std::chrono_literals;

/// qtHttpGet against a loopback server.
class TestQtHttp : public QObject {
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
};

void TestQtHttp::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
            std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                         [](const QWidget* widget) { return widget->isVisible(); }));
}

void TestQtHttp::responseBodyArrivesWhateverTheStatus_data()
{
    // The status and body make up the server's reply; firstLine is what must be left of the body
    // once it is cut at its line end.
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("firstLine");
    // The carriage return must go together with the line feed: "1.2\r\n" gives "1.2".
    QTest::newRow("version with CR LF") << QByteArray("200 OK") << QByteArray("1.2\r\n") << QByteArray("1.2");
    QTest::newRow("version alone") << QByteArray("200 OK") << QByteArray("1.2") << QByteArray("1.2");
    // A complete reply without content still counts as a response, with an empty first line.
    QTest::newRow("empty body") << QByteArray("200 OK") << QByteArray() << QByteArray();
    // An error page is delivered like any other text, so the caller gets the first line of its
    // markup rather than a failure.
    QTest::newRow("not found page") << QByteArray("404 Not Found") << QByteArray("<h1>Not Found</h1>\nno such file\n")
                                    << QByteArray("<h1>Not Found</h1>");
    QTest::newRow("server error page") << QByteArray("500 Internal Server Error") << QByteArray("Oops\n")
                                       << QByteArray("Oops");
    QTest::newRow("forbidden page") << QByteArray("403 Forbidden") << QByteArray("Go away") << QByteArray("Go away");
}

void TestQtHttp::responseBodyArrivesWhateverTheStatus()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, firstLine);
    LoopbackServer server(httpReply(status, body));

    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 10s);

    // The outcome describes the transfer, not the HTTP status, so the 403, 404 and 500 rows expect
    // Ok as well.
    QCOMPARE(response.outcome, HttpResponse::Outcome::Ok);
    // The transfer may stop after the first line feed.
    QVERIFY(body.startsWith(QByteArray::fromStdString(response.body)));
    // The prefix check above would also accept an empty body, so this comparison is what proves
    // that the whole first line arrived. For "Oops\n" both "Oops" and "Oops\n" would pass.
    QCOMPARE(QByteArray::fromStdString(firstLineOfBody(response.body)), firstLine);
}

void TestQtHttp::transferEndsOnceTheFirstLineIsIn()
{
    // The head promises far more than the server ever sends, and it keeps the
    // connection open: only the line feed can end this before the time-out.
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n1.2\r\nmore",
                          LoopbackServer::Ending::KeepOpen);

    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 20s);

    // A time-out would give Error, as silentServerEndsInTheTimeOut shows, so Ok means that the
    // line feed ended the transfer.
    QCOMPARE(response.outcome, HttpResponse::Outcome::Ok);
    QCOMPARE(firstLineOfBody(response.body), std::string("1.2"));
}

void TestQtHttp::redirectIsFollowedToTheVersionText()
{
    // The redirect's own body has a complete first line, "see", within its 14 bytes (4 + 10). A
    // transfer that stopped at the first line feed of any reply would return that line instead of
    // following the Location header.
    LoopbackServer server("HTTP/1.1 302 Found\r\nLocation: /moved.txt\r\nContent-Length: 14\r\n"
                          "Connection: close\r\n\r\nsee\nelsewhere\n");
    // The Location above is a bare path, so it must be resolved against the address of the first
    // request to get here.
    server.route("/moved.txt", httpReply("200 OK", "1.4\r\n"));

    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Ok);
    QCOMPARE(firstLineOfBody(response.body), std::string("1.4"));
}

void TestQtHttp::httpsIsFetchedLikeHttp()
{
    // Without a TLS backend neither side could make the handshake, so the test is skipped rather
    // than failed.
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    // A certificate made for this run, trusted by this process only.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess openssl;
    // The subjectAltName entry lets the host check match the loopback address that the certificate
    // is for. With -nodes the key file is not encrypted, so QSslKey can read it without a pass
    // phrase.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
    // A missing openssl program makes waitForFinished return false, and the exit code means
    // something only after a normal exit, hence the order of the checks.
    if (!openssl.waitForFinished(20'000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        QSKIP("openssl cannot make a test certificate here");
    QFile certificateFile(dir.filePath("cert.pem"));
    QFile keyFile(dir.filePath("key.pem"));
    QVERIFY(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate certificate(&certificateFile, QSsl::Pem);
    // The algorithm given here must match the "ec" key requested above; otherwise the key is null
    // and the check below stops the test.
    const QSslKey key(&keyFile, QSsl::Ec, QSsl::Pem);
    QVERIFY(!certificate.isNull() && !key.isNull());

    // The server's side of the connection: a copy of the default configuration that also carries
    // the certificate and its private key. The process-wide default is not touched by this.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    LoopbackServer server(httpReply("200 OK", "1.5\r\n"), tls);
    // qtHttpGet takes no TLS settings, so the certificate can be made known to it only through the
    // process-wide default. The guard is set up before the default changes, so a failed check that
    // returns early still puts the old one back.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(saved); });
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);

    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Ok);
    QCOMPARE(firstLineOfBody(response.body), std::string("1.5"));
    // The server sees the decrypted request, so the header can be checked just as over plain HTTP.
    QVERIFY(server.request().contains("\r\nUser-Agent: Quorvex\r\n"));
}

void TestQtHttp::requestIsAPlainGetWithTheUserAgent()
{
    LoopbackServer server(httpReply("200 OK", "1.2"));

    const HttpResponse response = qtHttpGet(server.url("/quorvex/version.txt"), "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Ok);
    // The text passed to QVERIFY2 prints the whole request when the check fails.
    QVERIFY2(server.request().startsWith("GET /quorvex/version.txt HTTP/1.1\r\n"), server.request().constData());
    // The line ends on both sides make sure that this is a complete header line and not part of
    // another one.
    QVERIFY2(server.request().contains("\r\nUser-Agent: Quorvex\r\n"), server.request().constData());
}

void TestQtHttp::refusedConnectionReportsItsErrorNumber()
{
    const std::string url = refusingUrl();
    // An empty address would give NoResponse instead of the refused connection wanted here, so the
    // test stops first.
    QVERIFY(!url.empty());

    const HttpResponse response = qtHttpGet(url, "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Error);
    // For an Error outcome, errorCode carries the number of the QNetworkReply error.
    QCOMPARE(response.errorCode, int(QNetworkReply::ConnectionRefusedError));
}

void TestQtHttp::bodyCutShortIsAReadError()
{
    // The head promises more than arrives before the server hangs up, and the
    // first line never ends.
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n1.2");

    // Only 3 of the 100 promised bytes arrive. Without a line feed the transfer cannot end early
    // as in transferEndsOnceTheFirstLineIsIn, so the lost connection shows up as an error.
    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 10s);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Error);
    QCOMPARE(response.errorCode, int(QNetworkReply::RemoteHostClosedError));
}

void TestQtHttp::silentServerEndsInTheTimeOut()
{
    // The empty reply and the open connection leave the client waiting with nothing to read and no
    // hang-up to notice.
    LoopbackServer server({}, LoopbackServer::Ending::KeepOpen);
    QElapsedTimer clock;
    clock.start();

    const HttpResponse response = qtHttpGet(server.url(), "Quorvex", 300ms);

    QCOMPARE(response.outcome, HttpResponse::Outcome::Error);
    QCOMPARE(response.errorCode, int(QNetworkReply::TimeoutError));
    // The request did arrive, so the time spent was spent waiting for the answer and not for the
    // connection.
    QVERIFY(!server.request().isEmpty());
    // Generous bound: only shows that the short time-out was the one that ended it.
    QVERIFY(clock.elapsed() < 20'000);
}

void TestQtHttp::addressesTheLayerCannotHandleGiveNoResponse_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("empty") << QString();
    // Without a scheme the text parses as a relative path, so there is no host to connect to.
    QTest::newRow("no scheme") << QStringLiteral("www.example.com/version.txt");
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/version.txt");
    // QNetworkAccessManager can read local files by itself, so this row shows that such an address
    // is turned away before it gets that far.
    QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
    QTest::newRow("no host") << QStringLiteral("http:///version.txt");
    // Port numbers end at 65535, which makes the URL invalid.
    QTest::newRow("bad port") << QStringLiteral("http://127.0.0.1:99999/version.txt");
    QTest::newRow("space in host") << QStringLiteral("http://exa mple.com/");
}

void TestQtHttp::addressesTheLayerCannotHandleGiveNoResponse()
{
    QFETCH(QString, url);

    const HttpResponse response = qtHttpGet(url.toStdString(), "Quorvex", 10s);

    // NoResponse is kept apart from Error: these addresses are turned down as such, whereas a
    // refused connection or a time-out reports an error number.
    QCOMPARE(response.outcome, HttpResponse::Outcome::NoResponse);
}

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included at the
// end of that same file.
QUORVEX_GUI_TEST_MAIN(TestQtHttp)
#include "tst_qthttp.moc"
