#include "ui/online/http_get.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "ui/online/certificate_refusal.h"

namespace zelvo {
namespace {

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// What a failure of the connection means to the user; Qt's own texts are not shown. A
// refused certificate is named with its causes: the user can tell a wrong clock or a
// network that intercepts the connection from a site that is down.
QString ConnectionMessage(QNetworkReply::NetworkError error, const QList<QSslError>& certificateErrors) {
  if (error == QNetworkReply::SslHandshakeFailedError && !certificateErrors.isEmpty()) {
    return QStringLiteral("Не удалось связаться с сайтом: ") + CertificateRefusal(certificateErrors);
  }
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::SslHandshakeFailedError:
      return QStringLiteral("Не удалось связаться с сайтом");
    default:
      return QStringLiteral("Соединение с сайтом прервано");
  }
}

QString TooLargeMessage() { return QStringLiteral("Ответ сайта слишком велик"); }

QString StatusMessage(int status) {
  if (status < 200) return QStringLiteral("Сайт не дал ответа");
  return QStringLiteral("Сайт ответил ошибкой %1").arg(status);
}

}  // namespace

bool IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

HttpGet::HttpGet(DownloadLimits limits, QObject* parent)
    : QObject(parent), limits_(limits), manager_(new QNetworkAccessManager(this)) {
  connectTimer_.setSingleShot(true);
  totalTimer_.setSingleShot(true);
  connect(&connectTimer_, &QTimer::timeout, this,
          [this] { Fail(DownloadFailure::Timeout, QStringLiteral("Сайт не начал отвечать вовремя")); });
  connect(&totalTimer_, &QTimer::timeout, this,
          [this] { Fail(DownloadFailure::Timeout, QStringLiteral("Загрузка длилась слишком долго")); });
}

HttpGet::~HttpGet() { Stop(); }

void HttpGet::GetString() {
  if (busy_) return;
  busy_ = true;
  ++fetch_;
  received_.clear();
  announced_ = 0;
  redirects_ = 0;
  const QUrl url(url_, QUrl::StrictMode);
  if (!IsWebAddress(url)) {
    FailLater(DownloadFailure::BadAddress, QStringLiteral("Адрес сайта не является веб-адресом"));
    return;
  }
  totalTimer_.start(limits_.TotalTimeoutMs);
  Request(url);
}

void HttpGet::Abort() { Stop(); }

// One request of the fetch: the first or a redirected one.
void HttpGet::Request(const QUrl& url) {
  QNetworkRequest request(url);
  // Redirects are followed by FollowRedirect, which checks every target and gives each its
  // own time to begin.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // A site asking for credentials gets none: neither cached ones nor the system's single
  // sign-on, which Qt would otherwise offer to a Negotiate challenge without asking.
  request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Zelvo/2.1"));
  // The files are small and come as they are: asked for without compression, Qt also
  // leaves an answer compressed anyway as it stands, so no bomb is ever unpacked and the
  // cap counts the bytes that actually arrive.
  request.setRawHeader("Accept-Encoding", "identity");
  reply_ = manager_->get(request);
  // Qt keeps no more unread than one byte past the cap, whatever the server sends.
  reply_->setReadBufferSize(limits_.MaxBytes + 1);
  connect(reply_, &QNetworkReply::metaDataChanged, this, &HttpGet::HeadersArrived);
  connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) { CountReceived(received); });
  connect(reply_, &QNetworkReply::readyRead, this, &HttpGet::BytesArrived);
  connect(reply_, &QNetworkReply::finished, this, &HttpGet::Finished);
  // Left unignored, the errors end the reply; they are kept to say why.
  certificateErrors_.clear();
  connect(reply_, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) { certificateErrors_ = errors; });
  connectTimer_.start(limits_.ConnectTimeoutMs);
}

// Informational answers (1xx) are not the answer: the time to begin keeps running.
void HttpGet::HeadersArrived() {
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status < 200 || !connectTimer_.isActive()) return;
  connectTimer_.stop();
  if (IsRedirect(status) && FollowRedirect()) return;
  // Any other status fails when the reply ends; its body counts against the cap meanwhile.
  const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
  announced_ = length.isValid() ? length.toLongLong() : 0;
  if (announced_ > limits_.MaxBytes) Fail(DownloadFailure::TooLarge, TooLargeMessage());
}

// True when the redirect was taken over (followed or refused); false when the answer names
// no target and stands as it is.
bool HttpGet::FollowRedirect() {
  const QByteArray location = reply_->rawHeader("Location");
  if (location.isEmpty()) return false;
  // Only web addresses: a redirect must not make the program read a local file or speak
  // another protocol.
  const QUrl target = reply_->url().resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
  if (!IsWebAddress(target)) {
    Fail(DownloadFailure::Network, QStringLiteral("Сайт перенаправляет не на веб-адрес"));
  } else if (++redirects_ > limits_.MaxRedirects) {
    Fail(DownloadFailure::TooManyRedirects, QStringLiteral("Слишком много перенаправлений"));
  } else {
    DropReply();
    Request(target);
  }
  return true;
}

// The bytes as Qt receives them: the cap holds before they are read.
void HttpGet::CountReceived(qint64 received) {
  if (received > limits_.MaxBytes) Fail(DownloadFailure::TooLarge, TooLargeMessage());
}

void HttpGet::BytesArrived() {
  if (connectTimer_.isActive()) return;  // the body of an answer not yet accepted
  received_ += reply_->read(limits_.MaxBytes + 1 - received_.size());
  if (received_.size() > limits_.MaxBytes) {
    Fail(DownloadFailure::TooLarge, TooLargeMessage());
    return;
  }
  emit Progress(announced_, received_.size());
}

void HttpGet::Finished() {
  const QNetworkReply::NetworkError error = reply_->error();
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status >= 300 || (error == QNetworkReply::NoError && status < 200)) {
    Fail(DownloadFailure::HttpStatus, StatusMessage(status));
    return;
  }
  if (error != QNetworkReply::NoError) {
    Fail(DownloadFailure::Network, ConnectionMessage(error, certificateErrors_));
    return;
  }
  connectTimer_.stop();
  BytesArrived();
  if (!busy_) return;  // it was too large
  if (received_.isEmpty()) {
    Fail(DownloadFailure::Empty, QStringLiteral("Сайт прислал пустой ответ"));
    return;
  }
  const QByteArray text = received_;
  Stop();
  emit DoneString(text);
}

void HttpGet::Fail(DownloadFailure failure, const QString& message) {
  Stop();
  emit Error(failure, message);
}

// Reported from the event loop, so that a caller who starts a fetch and then changes its
// window sees the failure only afterwards, as with any other fetch.
void HttpGet::FailLater(DownloadFailure failure, const QString& message) {
  const unsigned fetch = fetch_;
  QTimer::singleShot(0, this, [this, fetch, failure, message] {
    if (busy_ && fetch == fetch_) Fail(failure, message);
  });
}

// Aborting closes the reply's connection: nothing more is received for it. A reply that
// has failed already is only closed.
void HttpGet::DropReply() {
  if (reply_ == nullptr) return;
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  reply->disconnect(this);
  if (reply->error() == QNetworkReply::NoError) {
    reply->abort();
  } else {
    reply->close();
  }
  reply->deleteLater();
}

void HttpGet::Stop() {
  connectTimer_.stop();
  totalTimer_.stop();
  busy_ = false;
  received_.clear();
  DropReply();
}

}  // namespace zelvo
