/*
 * Serves canned HTTP answers on localhost. Accept registers each connection in open_ and wires its
 * signals to ReadRequests and Closed. ReadRequests buffers bytes per socket until a head ends in a
 * blank line, records the head and the count for its path, then picks that path's answer for that
 * count and hands it to Respond, which writes the head and body framed as the Behaviour asks.
 * Endless answers run on through Trickle (a timer) or Pour (bytesWritten) and mark the socket
 * busy, so later requests on it are read but not answered. Held answers wait in held_ until
 * ReleaseHeld, and Closed drops sockets from open_ and schedules their deletion.
 */
#include "test_http_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <sys/socket.h>

namespace zelvo::test {
namespace {

// Endless bodies are written only as fast as the client takes them.
constexpr qint64 kPourBacklog = 256 * 1024;

// A zlib stream of 16 MiB of zeros: qCompress's stream without its length prefix.
const QByteArray& DeflateBombBody() {
  // The stripped prefix is qCompress's four-byte length; the static is built on the first call
  // only.
  static const QByteArray body = qCompress(QByteArray(16 * 1024 * 1024, '\0'), 9).mid(4);
  return body;
}

// Endless bodies go in pieces of a few KiB whatever their text, as servers send them.
QByteArray Piece(const QByteArray& body) { return body.repeated(4096 / body.size() + 1); }

// Frames one HTTP chunk: the size in hex, CRLF, the data, CRLF, so 26 bytes go as "1a\r\n"
// followed by the data and "\r\n".
QByteArray Chunk(const QByteArray& body) { return QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n"; }

}  // namespace

TestResponse Answer(const QByteArray& body, Behaviour how) { return {200, body, how, {}, {}}; }

// A 302 with an empty body; Respond adds the Location header because it is not empty.
TestResponse Redirect(const QByteArray& location) { return {302, {}, Behaviour::Normal, location, {}}; }

TestHttpServer::TestHttpServer() {
  connect(&server_, &QTcpServer::newConnection, this, &TestHttpServer::Accept);
  // Port 0 lets the system pick a free port, which Address reads back through serverPort.
  server_.listen(QHostAddress::LocalHost, 0);
  if (!server_.isListening()) qFatal("the test server cannot listen");
  DeflateBombBody();  // made before any test measures the memory of a download
}

// The sockets go with the listening server, after this object's members: they must not
// report their end to it any more.
TestHttpServer::~TestHttpServer() {
  for (QTcpSocket* socket : std::as_const(open_)) socket->disconnect(this);
}

QString TestHttpServer::Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

void TestHttpServer::Serve(const QString& path, const TestResponse& response) { routes_[path] = {response}; }

void TestHttpServer::ServeInTurn(const QString& path, const QList<TestResponse>& responses) {
  routes_[path] = responses;
}

void TestHttpServer::ReleaseHeld() {
  // held_ is copied and emptied before answering, so a second call answers nothing twice; sockets
  // already destroyed show as null QPointers and are skipped.
  const auto held = held_;
  held_.clear();
  for (const auto& [socket, response] : held) {
    // The held answer goes out with Normal behaviour, keeping its status, body and Location.
    if (socket) Respond(socket, {response.Status, response.Body, Behaviour::Normal, response.Location, {}});
  }
}

void TestHttpServer::Accept() {
  // Drains every pending connection, since one newConnection signal may stand for several.
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    // connections_ counts every connection ever accepted, while open_ holds only those not yet
    // closed.
    ++connections_;
    open_.insert(socket);
    // Both disconnected and errorOccurred lead to Closed; its remove check turns the second call
    // into a no-op.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Closed(socket); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { Closed(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ReadRequests(socket); });
  }
}

void TestHttpServer::Closed(QTcpSocket* socket) {
  if (!open_.remove(socket)) return;
  // deleteLater rather than delete, because Closed runs inside one of the socket's own signals.
  if (socket->state() != QAbstractSocket::UnconnectedState) socket->abort();
  socket->deleteLater();
}

// Requests are answered in turn, each once its head is complete; the request line names
// the path.
void TestHttpServer::ReadRequests(QTcpSocket* socket) {
  // Bytes after the last complete head are kept in the socket's "pending" property, so a head
  // split across reads is joined on the next readyRead.
  QByteArray pending = socket->property("pending").toByteArray() + socket->readAll();
  for (qsizetype end = pending.indexOf("\r\n\r\n"); end >= 0; end = pending.indexOf("\r\n\r\n")) {
    const QByteArray head = pending.left(end);
    pending.remove(0, end + 4);
    if (socket->property("busy").toBool()) continue;  // an answer that never ends is running
    heads_.append(head);
    // From "GET /new_version.txt HTTP/1.1" the second space-separated field is the path; a request
    // line with no space gives an empty path.
    const QList<QByteArray> firstLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString path = firstLine.size() > 1 ? QString::fromLatin1(firstLine[1]) : QString();
    requests_[path] += 1;
    emit RequestArrived(path);
    const QList<TestResponse> inTurn = routes_.value(path, {TestResponse{404, "Not found", Behaviour::Normal, {}, {}}});
    // With answers [A, B], the first request takes index min(1,2)-1 = 0 (A), the second 1 (B), the
    // third min(3,2)-1 = 1 (B again); an empty list makes value() return a default TestResponse, a
    // Normal 200 with no body.
    const TestResponse response = inTurn.value(std::min(requests_[path], int(inTurn.size())) - 1);
    // Silent requests are counted and recorded like the rest but get no answer.
    if (response.How == Behaviour::Held) {
      held_.append({socket, response});
    } else if (response.How != Behaviour::Silent) {
      Respond(socket, response);
    }
  }
  socket->setProperty("pending", pending);
}

void TestHttpServer::Respond(QTcpSocket* socket, const TestResponse& response) {
  const Behaviour how = response.How;
  if (how == Behaviour::Dropped) {
    socket->disconnectFromHost();
    return;
  }
  QByteArray head = "HTTP/1.1 " + QByteArray::number(response.Status) + " Test\r\n";
  // Only the status line and then header lines every 10 ms, never the blank line that ends the
  // head.
  if (how == Behaviour::HeaderFlood) {
    socket->setProperty("busy", true);
    socket->write(head);
    Trickle(socket, 10, "X-Flood: flood\r\n");
    return;
  }
  head += "Content-Type: text/plain\r\n" + response.ExtraHeaders;
  if (!response.Location.isEmpty()) head += "Location: " + response.Location + "\r\n";
  // Every other behaviour ends or breaks the connection, so only these two may announce
  // keep-alive.
  const bool keepAlive = keepAlive_ && (how == Behaviour::Normal || how == Behaviour::Chunked);
  head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  qsizetype announced = response.Body.size();
  // A 22-byte body is announced as Content-Length: 44, so the client sees the connection end 22
  // bytes short.
  if (how == Behaviour::Reset || how == Behaviour::ShortLength) announced *= 2;
  switch (how) {
    // No framing header here; together with DeflateBomb, these bodies end only when the connection
    // does.
    case Behaviour::NoLength: case Behaviour::EndlessNoLength: break;
    case Behaviour::EndlessChunked: case Behaviour::Chunked: case Behaviour::CutChunked: case Behaviour::CutMidChunk:
      head += "Transfer-Encoding: chunked\r\n";
      break;
    case Behaviour::DeflateBomb: head += "Content-Encoding: deflate\r\n"; break;
    default: head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
  }
  socket->write(head + "\r\n");
  switch (how) {
    case Behaviour::Trickle:
      Trickle(socket, 20, "x");
      return;
    case Behaviour::EndlessChunked:
      Pour(socket, Chunk(Piece(response.Body)));
      return;
    case Behaviour::EndlessNoLength:
      Pour(socket, Piece(response.Body));
      return;
    case Behaviour::DeflateBomb:
      socket->write(DeflateBombBody());
      break;
    case Behaviour::Chunked: {
      const qsizetype half = response.Body.size() / 2;
      // A 5-byte body "abcde" goes as "2\r\nab\r\n3\r\ncde\r\n0\r\n\r\n".
      socket->write(Chunk(response.Body.left(half)) + Chunk(response.Body.mid(half)) + "0\r\n\r\n");
      break;
    }
    case Behaviour::CutChunked:
      socket->write(Chunk(response.Body.left(response.Body.size() / 2)));
      break;
    case Behaviour::CutMidChunk:
      // Announces the whole size in hex but sends half, leaving the chunk open when the connection
      // closes.
      socket->write(QByteArray::number(response.Body.size(), 16) + "\r\n" + response.Body.left(response.Body.size() / 2));
      break;
    default:
      socket->write(response.Body);
  }
  if (how == Behaviour::Reset) {
    // flush hands the body to the system before the reset, so the client receives it before the
    // connection breaks.
    socket->flush();
    // Closing with a zero linger time sends a reset instead of an orderly end.
    const linger abortive{1, 0};
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    socket->abort();
    return;
  }
  // disconnectFromHost closes only after the bytes still queued have been written.
  if (!keepAlive) socket->disconnectFromHost();
}

void TestHttpServer::Trickle(QTcpSocket* socket, int intervalMs, const QByteArray& piece) {
  // The timer is the socket's child, so it goes with the socket; writes stop once the socket is no
  // longer connected.
  auto* timer = new QTimer(socket);
  connect(timer, &QTimer::timeout, socket, [socket, piece] {
    if (socket->state() == QAbstractSocket::ConnectedState) socket->write(piece);
  });
  timer->start(intervalMs);
}

void TestHttpServer::Pour(QTcpSocket* socket, const QByteArray& piece) {
  socket->setProperty("busy", true);
  const auto more = [socket, piece] {
    // Tops the write buffer up to kPourBacklog and resumes each time bytesWritten reports
    // progress, so a slow reader keeps memory bounded: with pieces just over 4 KiB, about 64 stay
    // queued.
    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kPourBacklog) {
      socket->write(piece);
    }
  };
  // The socket as the connection's context breaks the link when the socket is destroyed.
  connect(socket, &QTcpSocket::bytesWritten, socket, more);
  more();
}

}  // namespace zelvo::test
