#include "ui/online/http_get.h"

#include <QHostAddress>
#include <QSslSocket>
#include <QTcpSocket>
#include <utility>

#include "ui/online/certificate_refusal.h"

namespace zelvo {
namespace {

// Qt holds no more than this unread from a connection; every block is taken as it arrives.
constexpr qint64 kSocketBufferBytes = 64 * 1024;

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString CutMessage() { return QStringLiteral("Соединение с сайтом прервано"); }

// What a failure of the connection means to the user; Qt's own texts are not shown. A
// refused certificate is named with its causes: the user can tell a wrong clock or a
// network that intercepts the connection from a site that is down.
QString ConnectionMessage(QAbstractSocket::SocketError error, const QList<QSslError>& certificateErrors) {
  if (error == QAbstractSocket::SslHandshakeFailedError && !certificateErrors.isEmpty()) {
    return QStringLiteral("Не удалось связаться с сайтом: ") + CertificateRefusal(certificateErrors);
  }
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::SslHandshakeFailedError:
      return QStringLiteral("Не удалось связаться с сайтом");
    default:
      return CutMessage();
  }
}

// The request as HTTP/1.1 has it, for one answer on its own connection. The address's user
// name and password, if any, are never sent.
QByteArray RequestHead(const QUrl& url) {
  QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
  if (!target.startsWith('/')) target.prepend('/');
  QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
  if (QHostAddress(url.host()).protocol() == QAbstractSocket::IPv6Protocol && !host.startsWith('[')) {
    host = '[' + host + ']';
  }
  if (url.port() != -1) host += ':' + QByteArray::number(url.port());
  // The files are small and come as they are: asked for without compression, an answer
  // compressed anyway is left as it stands, so no bomb is ever unpacked and the cap counts
  // the bytes that actually arrive.
  return "GET " + target + " HTTP/1.1\r\nHost: " + host +
         "\r\nUser-Agent: Zelvo/2.1\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n";
}

QString TooLargeMessage() { return QStringLiteral("Ответ сайта слишком велик"); }

QString StatusMessage(int status) { return QStringLiteral("Сайт ответил ошибкой %1").arg(status); }

}  // namespace

bool IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

HttpGet::HttpGet(DownloadLimits limits, QObject* parent) : QObject(parent), limits_(limits) {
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

// One request of the fetch: the first or a redirected one, each with its own time to begin.
void HttpGet::Request(const QUrl& url) {
  requested_ = url;
  sentAgain_ = false;
  connectTimer_.start(limits_.ConnectTimeoutMs);
  Connect();
}

// A new connection for the request running; none is ever kept for another request.
void HttpGet::Connect() {
  answer_ = HttpAnswerReader(limits_.MaxBytes);
  headTaken_ = false;
  requestSent_ = false;
  certificateErrors_.clear();
  const bool secure = requested_.scheme().toLower() == u"https";
  QSslSocket* secureSocket = secure ? new QSslSocket(this) : nullptr;
  socket_ = secure ? secureSocket : new QTcpSocket(this);
  socket_->setReadBufferSize(kSocketBufferBytes);
  connect(socket_, &QTcpSocket::readyRead, this, &HttpGet::BytesArrived);
  connect(socket_, &QTcpSocket::disconnected, this, [this] { ConnectionEnded(QAbstractSocket::RemoteHostClosedError); });
  connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) { ConnectionEnded(error); });
  const QString host = requested_.host(QUrl::FullyEncoded);
  const int port = requested_.port(secure ? 443 : 80);
  if (secure) {
    // Left unignored, the errors end the handshake; they are kept to say why.
    connect(secureSocket, &QSslSocket::sslErrors, this,
            [this](const QList<QSslError>& errors) { certificateErrors_ = errors; });
    connect(secureSocket, &QSslSocket::encrypted, this, &HttpGet::SendRequest);
    secureSocket->connectToHostEncrypted(host, port);
  } else {
    connect(socket_, &QTcpSocket::connected, this, &HttpGet::SendRequest);
    socket_->connectToHost(host, port);
  }
}

void HttpGet::SendRequest() {
  socket_->write(RequestHead(requested_));
  requestSent_ = true;
}

void HttpGet::BytesArrived() {
  const qsizetype before = answer_.Body().size();
  answer_.Take(socket_->readAll());
  AnswerProgressed(before);
}

// The connection ended, in order or not. A server may close a connection it has just
// accepted without a word (as one does when it ends a kept-alive connection under a
// request): the request is then sent once more on a new connection, as browsers do. An
// answer that had begun is never asked for again: it stands as it arrived, complete or cut.
void HttpGet::ConnectionEnded(int socketError) {
  const auto error = static_cast<QAbstractSocket::SocketError>(socketError);
  const qsizetype before = answer_.Body().size();
  answer_.Take(socket_->readAll());
  if (!answer_.Ended()) {
    if (requestSent_ && !answer_.Started() && !sentAgain_) {
      DropConnection();
      sentAgain_ = true;
      Connect();
      return;
    }
    if (error != QAbstractSocket::RemoteHostClosedError) {
      Fail(DownloadFailure::Network, ConnectionMessage(error, certificateErrors_));
      return;
    }
    answer_.ConnectionEnded();
  }
  AnswerProgressed(before);
}

// After every block of the answer and at the connection's end. Informational answers (1xx)
// are not the answer: the time to begin keeps running until the head of the real one.
void HttpGet::AnswerProgressed(qsizetype bodyBefore) {
  if (answer_.HeadComplete() && !headTaken_) {
    headTaken_ = true;
    connectTimer_.stop();
    const int status = answer_.Status();
    if (IsRedirect(status) && FollowRedirect()) return;
    if (status >= 300) {
      Fail(DownloadFailure::HttpStatus, StatusMessage(status));
      return;
    }
  }
  const QByteArray& body = answer_.Body();
  switch (answer_.Current()) {
    case HttpAnswerReader::State::Head:
      return;
    case HttpAnswerReader::State::Body:
      if (body.size() > bodyBefore) emit Progress(answer_.Announced(), body.size());
      return;
    case HttpAnswerReader::State::Complete: {
      if (body.isEmpty()) {
        Fail(DownloadFailure::Empty, QStringLiteral("Сайт прислал пустой ответ"));
        return;
      }
      const unsigned fetch = fetch_;
      const QByteArray text = body;
      if (body.size() > bodyBefore) emit Progress(answer_.Announced(), text.size());
      if (!busy_ || fetch != fetch_) return;  // a listener ended or restarted the fetch
      Stop();
      emit DoneString(text);
      return;
    }
    case HttpAnswerReader::State::TooLarge:
      Fail(DownloadFailure::TooLarge, TooLargeMessage());
      return;
    case HttpAnswerReader::State::Malformed:
      Fail(DownloadFailure::Network, QStringLiteral("Сайт прислал ответ, который не удалось прочесть"));
      return;
    case HttpAnswerReader::State::Cut:
      Fail(DownloadFailure::Network, CutMessage());
      return;
  }
}

// True when the redirect was taken over (followed or refused); false when the answer names
// no target and stands as it is.
bool HttpGet::FollowRedirect() {
  const QByteArray location = answer_.Header("Location");
  if (location.isEmpty()) return false;
  // Only web addresses: a redirect must not make the program read a local file or speak
  // another protocol.
  const QUrl target = requested_.resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
  if (!IsWebAddress(target)) {
    Fail(DownloadFailure::Network, QStringLiteral("Сайт перенаправляет не на веб-адрес"));
  } else if (++redirects_ > limits_.MaxRedirects) {
    Fail(DownloadFailure::TooManyRedirects, QStringLiteral("Слишком много перенаправлений"));
  } else {
    DropConnection();
    Request(target);
  }
  return true;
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

// Aborting closes the connection at once: nothing more is received for it.
void HttpGet::DropConnection() {
  if (socket_ == nullptr) return;
  QTcpSocket* socket = std::exchange(socket_, nullptr);
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

void HttpGet::Stop() {
  connectTimer_.stop();
  totalTimer_.stop();
  busy_ = false;
  DropConnection();
  answer_ = HttpAnswerReader(0);
}

}  // namespace zelvo
