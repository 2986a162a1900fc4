#include "ui/online/http_get.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace zelvo {

bool IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

HttpGet::HttpGet(DownloadLimits limits, QObject* parent)
    : QObject(parent), limits_(limits), manager_(new QNetworkAccessManager(this)) {
  connectTimer_.setSingleShot(true);
  totalTimer_.setSingleShot(true);
  connect(&connectTimer_, &QTimer::timeout, this,
          [this] { Fail(DownloadFailure::Timeout, QStringLiteral("no answer in time")); });
  connect(&totalTimer_, &QTimer::timeout, this,
          [this] { Fail(DownloadFailure::Timeout, QStringLiteral("the download took too long")); });
}

HttpGet::~HttpGet() { Stop(); }

void HttpGet::GetString() {
  if (busy_) return;
  busy_ = true;
  ++fetch_;
  received_.clear();
  announced_ = 0;
  const QUrl url(url_, QUrl::StrictMode);
  if (!IsWebAddress(url)) {
    FailLater(DownloadFailure::BadAddress, QStringLiteral("not a web address: ") + url_);
    return;
  }
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(limits_.MaxRedirects);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Zelvo/2.1"));
  reply_ = manager_->get(request);
  connect(reply_, &QNetworkReply::redirected, this, &HttpGet::Redirected);
  connect(reply_, &QNetworkReply::metaDataChanged, this, &HttpGet::HeadersArrived);
  connect(reply_, &QNetworkReply::readyRead, this, &HttpGet::BytesArrived);
  connect(reply_, &QNetworkReply::finished, this, &HttpGet::Finished);
  connectTimer_.start(limits_.ConnectTimeoutMs);
  totalTimer_.start(limits_.TotalTimeoutMs);
}

void HttpGet::Abort() { Stop(); }

// Only web addresses: a redirect must not make the program read a local file or speak
// another protocol.
void HttpGet::Redirected(const QUrl& target) {
  if (!IsWebAddress(target)) {
    Fail(DownloadFailure::Network, QStringLiteral("refused redirect to ") + target.toString());
    return;
  }
  emit reply_->redirectAllowed();
}

void HttpGet::HeadersArrived() {
  connectTimer_.stop();
  const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
  announced_ = length.isValid() ? length.toLongLong() : 0;
  if (announced_ > limits_.MaxBytes) {
    Fail(DownloadFailure::TooLarge, QStringLiteral("the server announces %1 bytes").arg(announced_));
  }
}

void HttpGet::BytesArrived() {
  received_ += reply_->read(limits_.MaxBytes + 1 - received_.size());
  if (received_.size() > limits_.MaxBytes) {
    Fail(DownloadFailure::TooLarge, QStringLiteral("the answer exceeds %1 bytes").arg(limits_.MaxBytes));
    return;
  }
  emit Progress(announced_, received_.size());
}

void HttpGet::Finished() {
  const QNetworkReply::NetworkError error = reply_->error();
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (error != QNetworkReply::NoError) {
    Fail(status >= 400 ? DownloadFailure::HttpStatus : DownloadFailure::Network, reply_->errorString());
    return;
  }
  if (status < 200 || status > 299) {
    Fail(DownloadFailure::HttpStatus, QStringLiteral("HTTP status %1").arg(status));
    return;
  }
  BytesArrived();
  if (!busy_) return;  // it was too large
  if (received_.isEmpty()) {
    Fail(DownloadFailure::Empty, QStringLiteral("empty answer"));
    return;
  }
  const QByteArray text = received_;
  Stop();
  emit DoneString(text);
}

void HttpGet::Fail(DownloadFailure failure, const QString& detail) {
  Stop();
  emit Error(failure, detail);
}

// Reported from the event loop, so that a caller who starts a fetch and then changes its
// window sees the failure only afterwards, as with any other fetch.
void HttpGet::FailLater(DownloadFailure failure, const QString& detail) {
  const unsigned fetch = fetch_;
  QTimer::singleShot(0, this, [this, fetch, failure, detail] {
    if (busy_ && fetch == fetch_) Fail(failure, detail);
  });
}

void HttpGet::Stop() {
  connectTimer_.stop();
  totalTimer_.stop();
  busy_ = false;
  received_.clear();
  if (reply_ == nullptr) return;
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  reply->disconnect(this);
  reply->abort();
  reply->deleteLater();
}

}  // namespace zelvo
