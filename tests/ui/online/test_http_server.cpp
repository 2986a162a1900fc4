#include "test_http_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <sys/socket.h>

namespace zelvo::test {

TestResponse Answer(const QByteArray& body, Behaviour how) { return {200, body, how, {}}; }

TestResponse Redirect(const QByteArray& location) { return {302, {}, Behaviour::Normal, location}; }

TestHttpServer::TestHttpServer() {
  connect(&server_, &QTcpServer::newConnection, this, &TestHttpServer::Accept);
  server_.listen(QHostAddress::LocalHost, 0);
}

QString TestHttpServer::Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

void TestHttpServer::Serve(const QString& path, const TestResponse& response) { routes_[path] = response; }

void TestHttpServer::ReleaseHeld() {
  const auto held = held_;
  held_.clear();
  for (const auto& [socket, response] : held) {
    if (socket) Respond(socket, {response.Status, response.Body, Behaviour::Normal, response.Location});
  }
}

void TestHttpServer::Accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
  }
}

void TestHttpServer::ReadRequest(QTcpSocket* socket) {
  // The request is read whole before answering; its first line names the path.
  QByteArray request = socket->property("request").toByteArray() + socket->readAll();
  socket->setProperty("request", request);
  if (!request.contains("\r\n\r\n") || socket->property("answered").toBool()) return;
  socket->setProperty("answered", true);
  const QList<QByteArray> firstLine = request.left(request.indexOf("\r\n")).split(' ');
  const QString path = firstLine.size() > 1 ? QString::fromLatin1(firstLine[1]) : QString();
  requests_[path] += 1;
  emit RequestArrived(path);
  const TestResponse response = routes_.value(path, TestResponse{404, "Not found", Behaviour::Normal, {}});
  if (response.How == Behaviour::Held) {
    held_.append({socket, response});
  } else if (response.How != Behaviour::Silent) {
    Respond(socket, response);
  }
}

void TestHttpServer::Respond(QTcpSocket* socket, const TestResponse& response) {
  QByteArray head = "HTTP/1.1 " + QByteArray::number(response.Status) + " Test\r\nContent-Type: text/plain\r\n";
  if (!response.Location.isEmpty()) head += "Location: " + response.Location + "\r\n";
  qsizetype announced = response.Body.size();
  if (response.How == Behaviour::Reset) announced *= 2;
  if (response.How != Behaviour::NoLength) head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
  socket->write(head + "Connection: close\r\n\r\n");
  if (response.How == Behaviour::Trickle) {
    Trickle(socket);
    return;
  }
  socket->write(response.Body);
  if (response.How == Behaviour::Reset) {
    socket->flush();
    // Closing with a zero linger time sends a reset instead of an orderly end.
    const linger abortive{1, 0};
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    socket->abort();
    return;
  }
  socket->disconnectFromHost();
}

void TestHttpServer::Trickle(QTcpSocket* socket) {
  auto* timer = new QTimer(socket);
  connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
  timer->start(20);
}

}  // namespace zelvo::test
