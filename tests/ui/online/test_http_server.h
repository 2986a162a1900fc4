#pragma once
// A small HTTP server on 127.0.0.1 for the online tests: it serves the answers a test gives
// it by path and misbehaves on request (no size announced, a trickle that never ends, no
// answer at all, a connection reset halfway, an answer held until the test releases it,
// endless bodies of every kind, a flood of headers, a compressed bomb, bodies cut short in
// every framing, a request dropped unanswered), answers a path differently in turn if asked. It keeps
// connections alive between requests when asked to, records every request's head, and
// counts the connections still open. Unknown paths get 404. It runs on the test's own
// event loop.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace zelvo::test {

enum class Behaviour {
  Normal,          // the status, Content-Length and the body, then the connection closes
  NoLength,        // the body without Content-Length; its end is the connection's end
  Trickle,         // announces the body's size, then sends one byte every 20 ms, for ever
  Silent,          // reads the request and never answers
  Reset,           // announces twice the body's size, sends the body, then resets the connection
  Held,            // answers as Normal once the test calls ReleaseHeld()
  EndlessChunked,  // chunks of the body repeated, for ever (the body must not be empty)
  EndlessNoLength, // the body over and over without Content-Length, for ever (nor here)
  HeaderFlood,     // the status line, then one header line every 10 ms, for ever
  DeflateBomb,     // 16 MiB of zeros compressed to a few KiB, without Content-Length
  Chunked,         // the body in two chunks and the last, empty one (a body of 2 bytes or more)
  CutChunked,      // the first of those chunks, then the connection closes in order
  CutMidChunk,     // one chunk announced for the whole body, its first half, then an orderly close
  ShortLength,     // announces twice the body's size, sends the body, then closes in order
  Dropped,         // reads the request and closes the connection without a word
};

struct TestResponse {
  int Status = 200;
  QByteArray Body;
  Behaviour How = Behaviour::Normal;
  QByteArray Location;      // sent as the Location header when not empty
  QByteArray ExtraHeaders;  // further header lines, each ending in "\r\n"
};

TestResponse Answer(const QByteArray& body, Behaviour how = Behaviour::Normal);
TestResponse Redirect(const QByteArray& location);

class TestHttpServer : public QObject {
  Q_OBJECT
 public:
  TestHttpServer();
  ~TestHttpServer() override;

  // "http://127.0.0.1:<port>"
  QString Address() const;
  void Serve(const QString& path, const TestResponse& response);
  // The answers to the requests for `path` in turn; the last one answers every request after.
  void ServeInTurn(const QString& path, const QList<TestResponse>& responses);
  // Answers of Normal and Chunked behaviour keep the connection open for further requests.
  void SetKeepAlive(bool keepAlive) { keepAlive_ = keepAlive; }
  // Answers every request held so far.
  void ReleaseHeld();
  // The number of requests for `path` so far.
  int Requests(const QString& path) const { return requests_.value(path); }
  // Every request's head (request line and headers), in order of arrival.
  const QList<QByteArray>& Heads() const { return heads_; }
  int OpenConnections() const { return static_cast<int>(open_.size()); }
  int Connections() const { return connections_; }

 signals:
  void RequestArrived(const QString& path);

 private:
  void Accept();
  void ReadRequests(QTcpSocket* socket);
  void Respond(QTcpSocket* socket, const TestResponse& response);
  void Trickle(QTcpSocket* socket, int intervalMs, const QByteArray& piece);
  void Pour(QTcpSocket* socket, const QByteArray& piece);
  void Closed(QTcpSocket* socket);

  QTcpServer server_;
  QMap<QString, QList<TestResponse>> routes_;
  QMap<QString, int> requests_;
  QList<QByteArray> heads_;
  QList<QPair<QPointer<QTcpSocket>, TestResponse>> held_;
  QSet<QTcpSocket*> open_;
  int connections_ = 0;
  bool keepAlive_ = false;
};

}  // namespace zelvo::test

Q_DECLARE_METATYPE(zelvo::test::TestResponse)
