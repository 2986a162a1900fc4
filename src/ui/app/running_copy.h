#pragma once
// One copy of the program runs at a time; a second start asks the running one to bring its
// window to the front. They speak through a local socket beside the single-instance lock, in
// the user's own folder, which only the user may open.
#include <QObject>
#include <filesystem>

class QLocalServer;
class QLocalSocket;

namespace zelvo {

class RunningCopy : public QObject {
  Q_OBJECT

 public:
  // Listens in `lockFolder`. The caller holds the single-instance lock there, so a socket
  // left in the folder is one of an ended copy and is replaced.
  explicit RunningCopy(const std::filesystem::path& lockFolder, QObject* parent = nullptr);

  bool Listening() const;

 signals:
  void RaiseRequested();

 private:
  void Answer(QLocalSocket* socket);

  QLocalServer* server_;
};

// Asks the copy that runs to bring its window to the front; false when none took the request.
// It waits a moment for the socket: called when the second start ends, with no window of its own.
bool AskRunningCopyToRaise(const std::filesystem::path& lockFolder);

}  // namespace zelvo
