#pragma once
// A small HTTP server on 127.0.0.1 for the online tests: it serves the answers a test gives
// it by path and misbehaves on request (no size announced, a trickle that never ends, no
// answer at all, a connection reset halfway, an answer held until the test releases it).
// Unknown paths get 404. It runs on the test's own event loop.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace zelvo::test {

enum class Behaviour {
  Normal,    // the status, Content-Length and the body, then the connection closes
  NoLength,  // the body without Content-Length; its end is the connection's end
  Trickle,   // announces the body's size, then sends one byte every 20 ms, for ever
  Silent,    // reads the request and never answers
  Reset,     // announces twice the body's size, sends the body, then resets the connection
  Held,      // answers as Normal once the test calls ReleaseHeld()
};

struct TestResponse {
  int Status = 200;
  QByteArray Body;
  Behaviour How = Behaviour::Normal;
  QByteArray Location;  // sent as the Location header when not empty
};

TestResponse Answer(const QByteArray& body, Behaviour how = Behaviour::Normal);
TestResponse Redirect(const QByteArray& location);

class TestHttpServer : public QObject {
  Q_OBJECT
 public:
  TestHttpServer();

  // "http://127.0.0.1:<port>"
  QString Address() const;
  void Serve(const QString& path, const TestResponse& response);
  // Answers every request held so far.
  void ReleaseHeld();
  // The number of requests for `path` so far.
  int Requests(const QString& path) const { return requests_.value(path); }

 signals:
  void RequestArrived(const QString& path);

 private:
  void Accept();
  void ReadRequest(QTcpSocket* socket);
  void Respond(QTcpSocket* socket, const TestResponse& response);
  void Trickle(QTcpSocket* socket);

  QTcpServer server_;
  QMap<QString, TestResponse> routes_;
  QMap<QString, int> requests_;
  QList<QPair<QPointer<QTcpSocket>, TestResponse>> held_;
};

}  // namespace zelvo::test

Q_DECLARE_METATYPE(zelvo::test::TestResponse)
