#pragma once
// Fetching one web address as text, without blocking the window: the answer is read here
// over Qt's sockets (TLS as the system trusts it), and progress, the complete text or a
// failure are reported as signals on the window's thread. Only a complete answer is ever
// taken: a body shorter than its announced size, or chunks without the last one, fail as
// cut short, on the first request and on a request sent again alike. A server that hangs
// or sends too much cannot freeze or flood the program: every fetch has a time limit for
// the answer to begin (on every redirect again), one for the whole fetch, and a size limit
// that holds however the body arrives; a limit passed ends the fetch and its connection at
// once. Answers are asked for and taken uncompressed. Redirects are followed here, to web
// addresses only, and no credentials of any kind are ever offered to a site.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "ui/online/http_answer_reader.h"

class QTcpSocket;

namespace zelvo {

struct DownloadLimits {
  qint64 MaxBytes = 0;          // a longer answer (announced or received) fails
  int ConnectTimeoutMs = 0;     // from each request, the first and every redirected one, until its answer begins
  int TotalTimeoutMs = 0;       // from the start until the last byte
  int MaxRedirects = 5;
};

// The version file is a few lines; the news file a page of items.
inline constexpr DownloadLimits kVersionFileLimits{64 * 1024, 20'000, 60'000};
inline constexpr DownloadLimits kNewsFileLimits{1024 * 1024, 20'000, 120'000};

enum class DownloadFailure {
  BadAddress,        // not an http or https address
  Network,           // no connection, a reset, an answer cut short, a refused redirect
  HttpStatus,        // the server answered with something other than success
  Empty,             // the answer holds no bytes
  TooLarge,
  Timeout,
  TooManyRedirects,
};

class HttpGet : public QObject {
  Q_OBJECT
 public:
  explicit HttpGet(DownloadLimits limits, QObject* parent = nullptr);
  ~HttpGet() override;

  void SetUrl(const QString& url) { url_ = url; }
  const QString& Url() const { return url_; }
  void SetLimits(const DownloadLimits& limits) { limits_ = limits; }

  // Starts fetching Url(). Ignored while a fetch of this object runs.
  void GetString();
  // Ends a running fetch; nothing more is reported for it.
  void Abort();
  bool Busy() const { return busy_; }

 signals:
  // After every block: the size the server announced (0 when it announced none) and the
  // bytes received so far.
  void Progress(qint64 total, qint64 read);
  // The whole answer, never empty; the fetch has ended.
  void DoneString(const QByteArray& text);
  // The fetch has ended without a text; `message` says why, in Russian, for the user.
  void Error(DownloadFailure failure, const QString& message);

 private:
  void Request(const QUrl& url);
  void Connect();
  void SendRequest();
  void BytesArrived();
  void ConnectionEnded(int socketError);
  void AnswerProgressed(qsizetype bodyBefore);
  bool FollowRedirect();
  void AnswerEnded();
  void Fail(DownloadFailure failure, const QString& message);
  void FailLater(DownloadFailure failure, const QString& message);
  void DropConnection();
  void Stop();

  DownloadLimits limits_;
  QString url_;
  QUrl requested_;  // of the request running: the first or a redirected one
  QTcpSocket* socket_ = nullptr;
  HttpAnswerReader answer_{0};
  QTimer connectTimer_;
  QTimer totalTimer_;
  QList<QSslError> certificateErrors_;  // of the connection running
  bool requestSent_ = false;
  bool sentAgain_ = false;  // the request running was sent a second time
  bool headTaken_ = false;
  int redirects_ = 0;
  bool busy_ = false;
  unsigned fetch_ = 0;  // counts the fetches, so a failure reported later finds its own
};

// True for an absolute http or https address with a host.
bool IsWebAddress(const QUrl& url);

}  // namespace zelvo
