#pragma once
// The news window: downloads the news file of the program's web site and shows its items,
// one block each with the headline as a link and the date; a loading page with a progress
// bar while it downloads, an error page when that fails, "Обновить" to fetch it again.
#include <QByteArray>
#include <QDialog>
#include <QString>

#include "ui/online/http_get.h"
#include "ui/online/new_version_form.h"
#include "ui/windows/remembered_placement.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace zelvo {

struct AppState;
namespace ui {
class TextView;
}

// The placement shared by every news window of the run.
WindowPlacement& RunNewsPlacement();

struct NewsFormOptions {
  WindowPlacement* Placement = nullptr;  // null: the run's shared placement
  ShellOpener Open;                      // null: the system's ShellOpen
  DownloadLimits Limits = kNewsFileLimits;
};

class TNewsForm : public QDialog {
  Q_OBJECT
 public:
  // Starts the download at once. Its results are shown only while state.NewsWindowOpen is
  // set, which the opener sets around the window's display, and only until it closes.
  TNewsForm(AppState& state, QWidget* owner, NewsFormOptions options = {});

  ui::TextView* NewsViewer = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* ProgressLabel = nullptr;
  QPushButton* UpBt = nullptr;
  QPushButton* Button2 = nullptr;
  QStatusBar* Status = nullptr;
  QLabel* StatusPanel = nullptr;
  HttpGet* NewsDownloader = nullptr;

  void UpBtClick();
  void NewsViewerHotSpotClick(const QString& target);
  void SetNewsStatus(const QString& text);
  void SetProgressVisible(bool visible);
  void ShowLoadingPage();
  void ShowNewsPage(const QByteArray& text);
  // `reason`: why the download failed, shown below the message when given.
  void ShowErrorPage(const QString& reason = {});
  void UpdateProgress(qint64 total, qint64 read);

  // Every way of closing ends here (FormClose): the placement is remembered and a running
  // download is abandoned.
  void done(int result) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateProgressLabel();
  void PlaceControls();
  enum class PageKind { News, Message };  // a message page is centred in the view
  void LoadPage(const std::vector<std::string>& lines, PageKind kind);
  void CentrePage();
  // The download's events act only for the window that is open.
  bool ShowsDownloads() const;

  AppState& state_;
  WindowPlacement& placement_;
  ShellOpener open_;
  bool closed_ = false;
  bool centred_ = false;
  int viewerExtraHeight_ = 0;  // 23 while the progress area is hidden
};

}  // namespace zelvo
