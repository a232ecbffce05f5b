// The network part: the version check's GET through QtNetwork, loaded by
// the program the first time it asks.

// qt
#include "Parts.h"

// Qt
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

// std
#include <chrono>
#include <memory>

namespace quorvex {

namespace {

/// True when the error only reflects the HTTP status of a response that did
/// arrive (404, 500, ...): its body is still the answer.
bool isStatusError(QNetworkReply::NetworkError error)
{
    const int code = error;
    const bool contentError = code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError;
    const bool serverError = code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError;
    return contentError || serverError;
}

/// What a failure of Qt's network layer was, for the words of the message.
HttpResponse::Failure failureOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError: return HttpResponse::Failure::TimedOut;
    case QNetworkReply::HostNotFoundError: return HttpResponse::Failure::HostNotFound;
    case QNetworkReply::ConnectionRefusedError: return HttpResponse::Failure::Refused;
    case QNetworkReply::SslHandshakeFailedError: return HttpResponse::Failure::Secure;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError: return HttpResponse::Failure::NoConnection;
    default: return HttpResponse::Failure::Other;
    }
}

HttpResponse httpGet(const std::string& url, const std::string& userAgent, std::chrono::milliseconds transferTimeout)
{
    HttpResponse response;

    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        response.outcome = HttpResponse::Outcome::NoResponse;
        return response;
    }

    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QNetworkAccessManager manager;

    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(userAgent));
    // Qt's timer restarts on every bit of progress, so this limits a stall,
    // not a slow but moving transfer; without it an unanswered request would
    // hold the program forever.
    request.setTransferTimeout(static_cast<int>(transferTimeout.count()));

    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QByteArray received;
    bool lineComplete = false;
    // Only the first line is wanted: once its line feed is in, the rest is
    // not waited for, so a large or endless body neither fills the memory nor
    // holds the program.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        received += reply->readAll();
        if (!lineComplete && received.contains('\n')) {
            lineComplete = true;
            loop.quit();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (lineComplete) {
        reply->abort();
        response.outcome = HttpResponse::Outcome::Ok;
        response.body.assign(received.constData(), static_cast<std::size_t>(received.size()));
        return response;
    }

    const QNetworkReply::NetworkError error = reply->error();
    const bool arrived = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (error == QNetworkReply::NoError || (arrived && isStatusError(error))) {
        received += reply->readAll();
        response.outcome = HttpResponse::Outcome::Ok;
        response.body.assign(received.constData(), static_cast<std::size_t>(received.size()));
        return response;
    }

    response.outcome = HttpResponse::Outcome::Error;
    // Nothing else aborts the reply, so a cancelled one has run out of time;
    // Qt reports that as a cancellation, the user is better told the truth.
    response.errorCode = error == QNetworkReply::OperationCanceledError ? QNetworkReply::TimeoutError : error;
    response.failure = failureOf(static_cast<QNetworkReply::NetworkError>(response.errorCode));
    if (arrived && response.failure == HttpResponse::Failure::Other) {
        response.failure = HttpResponse::Failure::Status;
        response.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    return response;
}

} // namespace

} // namespace quorvex

extern "C" Q_DECL_EXPORT void quorvexHttpGet(const std::string& url, const std::string& userAgent,
                                             long long transferTimeoutMs, quorvex::HttpResponse& response)
{
    response = quorvex::httpGet(url, userAgent, std::chrono::milliseconds(transferTimeoutMs));
}
