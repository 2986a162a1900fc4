/*
 * Lets a second start ask the running copy to raise its window, over a local socket named after
 * kMutexName in the lock folder. RunningCopy listens there and emits RaiseRequested when a client
 * sends the fixed request. AskRunningCopyToRaise is the client: it connects, writes the request
 * and waits up to kWaitMilliseconds for each of these steps.
 */
#include "ui/app/running_copy.h"

#include <QLocalServer>
#include <QLocalSocket>

#include "core/app/constants.h"

namespace zelvo {
namespace {

// The only request there is; anything else that comes is dropped.
constexpr char kRaiseRequest[] = "raise\n";
// The request's length without the array's terminating null: sizeof gives 7 for "raise\n", so 6
// bytes are sent and compared.
constexpr qint64 kRequestSize = sizeof(kRaiseRequest) - 1;
constexpr int kWaitMilliseconds = 1000;

QString SocketPath(const std::filesystem::path& lockFolder) {
  return QString::fromStdString((lockFolder / (std::string(kMutexName) + ".socket")).string());
}

}  // namespace

RunningCopy::RunningCopy(const std::filesystem::path& lockFolder, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
  const QString path = SocketPath(lockFolder);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // Removes a socket file left by an ended copy, so that listen can take the name again.
  QLocalServer::removeServer(path);
  server_->listen(path);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(socket); });
    }
  });
}

bool RunningCopy::Listening() const { return server_->isListening(); }

// Reads no more than the request: a caller never makes the program hold more.
void RunningCopy::Answer(QLocalSocket* socket) {
  // A request split over several reads waits for its remaining bytes, because readyRead fires
  // again when they arrive.
  if (socket->bytesAvailable() < kRequestSize) return;
  const QByteArray request = socket->read(kRequestSize);
  // The socket is ended whatever it sent, and its disconnected signal then deletes it later.
  socket->disconnectFromServer();
  if (request == kRaiseRequest) emit RaiseRequested();
}

bool AskRunningCopyToRaise(const std::filesystem::path& lockFolder) {
  QLocalSocket socket;
  socket.connectToServer(SocketPath(lockFolder));
  if (!socket.waitForConnected(kWaitMilliseconds)) return false;
  socket.write(kRaiseRequest, kRequestSize);
  const bool sent = socket.waitForBytesWritten(kWaitMilliseconds);
  socket.disconnectFromServer();
  return sent;
}

}  // namespace zelvo
