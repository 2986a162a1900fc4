/*
 * Runs the version check end to end. The constructor wires the downloader's two outcomes, and
 * StartVersionCheck sets the version file's address and starts a fetch. A fetched text waits until
 * no update holds the library; ProcessVersionFile then lists the updates already applied in the
 * library and lets DecideAnnouncements choose what to show. Each announcement is shown as a modal
 * window in turn. CheckEnded is emitted once per ended fetch: after a failure, or after every
 * announcement has closed.
 */
#include "ui/online/version_check.h"

#include <QDebug>
#include <QDialog>
#include <QTimer>

#include "core/app/app_state.h"
#include "core/app/constants.h"
#include "core/online/site_address.h"
#include "platform/startup/platform_services.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {

VersionCheck::VersionCheck(VersionCheckSetup setup, QObject* parent)
    : QObject(parent), VersionDownloader(new HttpGet(setup.Limits, this)), setup_(std::move(setup)) {
  connect(VersionDownloader, &HttpGet::DoneString, this, [this](const QByteArray& text) { ProcessWhenLibraryFree(text); });
  connect(VersionDownloader, &HttpGet::Error, this, [this](DownloadFailure, const QString& detail) {
    qInfo().noquote() << "zelvo: the version check found nothing:" << detail;
    emit CheckEnded();
  });
}

void VersionCheck::StartVersionCheck(bool manual) {
  ManualCheck = manual;
  // ManualCheck is set before this return, so a request that arrives during a running fetch
  // changes how that fetch's result is reported.
  if (VersionDownloader->Busy()) return;
  VersionDownloader->SetUrl(FromCp1251(SiteFileAddress(setup_.State->WebSite, kVersionFilePath)));
  VersionDownloader->GetString();
}

void VersionCheck::ProcessWhenLibraryFree(const QByteArray& text) {
  // An update being checked or applied reads and replaces the library on its own thread:
  // the applied updates are read once it has ended.
  if (setup_.State->UpdateRunning) {
    constexpr int kRetryMs = 200;
    // The text is captured by value, so each retry carries its own copy. The timer is tied to this
    // object, so no retry runs once the object is gone.
    QTimer::singleShot(kRetryMs, this, [this, text] { ProcessWhenLibraryFree(text); });
    return;
  }
  ProcessVersionFile(text);
  emit CheckEnded();
}

void VersionCheck::ProcessVersionFile(const QByteArray& text) {
  const std::vector<std::string> applied = ListArchiveDir(setup_.State->PakFile, "update", "file");
  const VersionCheckOutcome outcome =
      DecideAnnouncements(ReadVersionFile(std::string_view(text.constData(), text.size())), applied, ManualCheck);
  for (const NewItemTP& item : outcome.Announcements) Announce(item);
  // DecideAnnouncements is given ManualCheck, so it decides whether the user is told that nothing
  // is new.
  if (outcome.NothingNew) {
    setup_.Messages->ShowMessageDialog("Информация", "Новая версия не обнаружена", MessageKind::Information);
  }
}

void VersionCheck::Announce(const NewItemTP& item) {
  TNewVersionF window(item, setup_.State->WebSite, setup_.Owner, setup_.Open);
  // Both ways block until the window closes, so the next announcement in the loop waits for this
  // one.
  if (setup_.RunModal) {
    setup_.RunModal(window);
  } else {
    window.exec();
  }
}

}  // namespace zelvo
