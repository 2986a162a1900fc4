#pragma once
// The check for a newer program version or library update: fetches the version file of the
// program's web site and announces what is new, one window after the other. A check the
// user asked for also says when nothing is new; a failed fetch says nothing at all.
#include <QByteArray>
#include <QObject>
#include <functional>

#include "ui/online/http_get.h"
#include "ui/online/new_version_form.h"

class QDialog;
class QWidget;

namespace zelvo {

struct AppState;
class MessageDialog;

struct VersionCheckSetup {
  AppState* State = nullptr;  // the web site, and the library whose applied updates count
  MessageDialog* Messages = nullptr;
  QWidget* Owner = nullptr;                        // the announcements are centred over it
  std::function<void(QDialog&)> RunModal;          // null: QDialog::exec
  ShellOpener Open;                                // null: the system's ShellOpen
  DownloadLimits Limits = kVersionFileLimits;
};

class VersionCheck : public QObject {
  Q_OBJECT
 public:
  explicit VersionCheck(VersionCheckSetup setup, QObject* parent = nullptr);

  // Fetches the version file; false: automatic. A request while a fetch runs starts no
  // second fetch, but the running one is then reported as this request asks.
  void StartVersionCheck(bool manual);
  // Announces what `text` names as new.
  void ProcessVersionFile(const QByteArray& text);

  HttpGet* VersionDownloader = nullptr;
  bool ManualCheck = false;

 signals:
  // A fetch has ended and everything it had to show has been shown and closed.
  void CheckEnded();

 private:
  void Announce(const NewItemTP& item);
  // ProcessVersionFile as soon as no update holds the library.
  void ProcessWhenLibraryFree(const QByteArray& text);

  VersionCheckSetup setup_;
};

}  // namespace zelvo
