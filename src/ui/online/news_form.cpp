/*
 * Shows the program's news, fetched from the web site, in a resizable dialog. The constructor
 * builds the controls, restores the saved placement, points an HttpGet at the news file and starts
 * it behind a loading page. The fetch's signals reach the page only while ShowsDownloads holds. A
 * finished fetch replaces the page and the status text, hides the progress bar and enables the
 * refresh button, which starts the cycle again. Closing stores the placement and aborts the fetch.
 */
#include "ui/online/news_form.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/app/app_state.h"
#include "core/app/constants.h"
#include "core/online/news_page.h"
#include "core/online/site_address.h"
#include "platform/system/shell_open.h"
#include "ui/access/accessible_names.h"
#include "ui/pages/view/text_view.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {
namespace {

// The designed client area; the controls keep their distances to the edges they follow.
constexpr int kDesignWidth = 247;
constexpr int kDesignHeight = 269;
constexpr int kProgressAreaHeight = 23;

// QProgressBar takes int: a size beyond INT_MAX is held at INT_MAX, and a negative one at 0.
int ToInt(qint64 value) { return static_cast<int>(std::clamp<qint64>(value, 0, INT_MAX)); }

}  // namespace

// One placement for the whole run, used by every form whose options name none, so the window
// reopens where it was last closed.
WindowPlacement& RunNewsPlacement() {
  static WindowPlacement placement;
  return placement;
}

TNewsForm::TNewsForm(AppState& state, QWidget* owner, NewsFormOptions options)
    : QDialog(owner),
      state_(state),
      placement_(options.Placement != nullptr ? *options.Placement : RunNewsPlacement()),
      open_(std::move(options.Open)) {
  if (!open_) open_ = [](const std::string& target) { ShellOpen(target); };
  setWindowTitle(QStringLiteral("Новости на сайте"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  resize(kDesignWidth, kDesignHeight);
  setMinimumSize(208, 208);
  CreateControls();

  RestorePlacement(*this, placement_);
  CreateProgressLabel();
  NewsDownloader = new HttpGet(options.Limits, this);
  NewsDownloader->SetUrl(FromCp1251(SiteFileAddress(state_.WebSite, kNewsFilePath)));
  // Each handler checks ShowsDownloads, so a result arriving after done has run changes nothing.
  connect(NewsDownloader, &HttpGet::DoneString, this, [this](const QByteArray& text) {
    if (ShowsDownloads()) ShowNewsPage(text);
  });
  connect(NewsDownloader, &HttpGet::Error, this, [this](DownloadFailure, const QString& message) {
    if (ShowsDownloads()) ShowErrorPage(message);
  });
  connect(NewsDownloader, &HttpGet::Progress, this, [this](qint64 total, qint64 read) {
    if (ShowsDownloads()) UpdateProgress(total, read);
  });
  // The loading page comes before the fetch starts. A bad address is reported from the event loop,
  // so its error page replaces this one.
  ShowLoadingPage();
  NewsDownloader->GetString();
}

void TNewsForm::CreateControls() {
  NewsViewer = new ui::TextView(this);
  NewsViewer->setObjectName("NewsViewer");
  ui::SetAccessibleText(NewsViewer, QStringLiteral("Новости"), QStringLiteral("Новости с сайта программы"));
  NewsViewer->SetSelectionAllowed(false);
  NewsViewer->SetPageMargin(0);
  NewsViewer->SetLocalPicturesAllowed(false);  // the news comes from the network
  connect(NewsViewer, &ui::TextView::HotSpotClick, this, &TNewsForm::NewsViewerHotSpotClick);
  NewsViewer->viewport()->installEventFilter(this);

  ProgressBar = new QProgressBar(this);
  ProgressBar->setTextVisible(false);
  ProgressBar->setValue(0);
  ui::SetAccessibleText(ProgressBar, QStringLiteral("Загрузка новостей"));
  UpBt = new QPushButton(QStringLiteral("Обновить"), this);
  UpBt->setEnabled(false);
  ui::SetAccessibleText(UpBt, QStringLiteral("Обновить"), QStringLiteral("Загрузить новости заново"));
  connect(UpBt, &QPushButton::clicked, this, &TNewsForm::UpBtClick);
  Button2 = new QPushButton(QStringLiteral("Закрыть"), this);
  connect(Button2, &QPushButton::clicked, this, &QDialog::accept);

  Status = new QStatusBar(this);
  Status->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
  StatusPanel = new QLabel(Status);
  StatusPanel->setTextFormat(Qt::PlainText);
  Status->addWidget(StatusPanel, 1);
  PlaceControls();
}

void TNewsForm::CreateProgressLabel() {
  ProgressLabel = new QLabel(QStringLiteral("0 / 0"), ProgressBar);
  QFont bold = ProgressLabel->font();
  bold.setBold(true);
  ProgressLabel->setFont(bold);
  ProgressLabel->setAlignment(Qt::AlignCenter);
  ProgressLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  PlaceControls();
}

void TNewsForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceControls();
}

void TNewsForm::PlaceControls() {
  const int w = width();
  const int h = height();
  // viewerExtraHeight_ is 0 while the progress bar shows and 23 when it is hidden. At the design
  // height the viewer is then 269 - 78 = 191 high, above the bar at 197, or 214 high, covering the
  // bar's place down to the buttons at 220.
  NewsViewer->setGeometry(0, 0, w, h - (kDesignHeight - 191) + viewerExtraHeight_);
  ProgressBar->setGeometry(0, h - (kDesignHeight - 197), w, 17);
  UpBt->setGeometry(w - (kDesignWidth - 55), h - (kDesignHeight - 220), 89, 25);
  Button2->setGeometry(w - (kDesignWidth - 150), h - (kDesignHeight - 220), 89, 25);
  Status->setGeometry(0, h - 19, w, 19);
  // CreateControls places the controls before this label exists, hence the null check.
  if (ProgressLabel != nullptr) ProgressLabel->setGeometry(0, 2, ProgressBar->width(), ProgressBar->height() - 2);
}

bool TNewsForm::ShowsDownloads() const { return state_.NewsWindowOpen && !closed_; }

void TNewsForm::UpBtClick() {
  // The button stays disabled until ShowNewsPage or ShowErrorPage ends the fetch, so a click never
  // meets a busy HttpGet, which would ignore it.
  UpBt->setEnabled(false);
  ShowLoadingPage();
  NewsDownloader->GetString();
  SetProgressVisible(true);
}

void TNewsForm::UpdateProgress(qint64 total, qint64 read) {
  // A total of 0, meaning no size was announced, gives a range of 0 to 0, which QProgressBar draws
  // as a busy indicator; the label still shows the raw numbers, e.g. 5120 / 0.
  ProgressBar->setMaximum(ToInt(total));
  ProgressBar->setValue(ToInt(read));
  ProgressLabel->setText(QStringLiteral("%1 / %2").arg(read).arg(total));
}

// Links come from the network: the shell opens web and mail addresses only, and its
// failures are not reported.
void TNewsForm::NewsViewerHotSpotClick(const QString& target) { open_(ToCp1251(target)); }

void TNewsForm::SetNewsStatus(const QString& text) { StatusPanel->setText(QStringLiteral("  ") + text); }

void TNewsForm::SetProgressVisible(bool visible) {
  viewerExtraHeight_ = visible ? 0 : kProgressAreaHeight;
  ProgressBar->setVisible(visible);
  if (visible) ProgressBar->setValue(0);
  PlaceControls();
}

void TNewsForm::LoadPage(const std::vector<std::string>& lines, PageKind kind) {
  centred_ = kind == PageKind::Message;
  NewsViewer->LoadPage(JoinLines(lines));
  CentrePage();
}

// The loading, no-news and error pages are one table as high as the view with the message
// in its middle; the viewer does not stretch a table to its height, so the page is given a
// top margin of half the free height instead.
void TNewsForm::CentrePage() {
  QTextDocument* document = NewsViewer->document();
  QTextFrame* root = document->rootFrame();
  QTextFrameFormat format = root->frameFormat();
  // The margin is cleared first, so a news page keeps none from a message page and the height is
  // measured without it. Example: a viewport 200 high and a table 51 high leave 149 free, giving a
  // top margin of 74.
  format.setTopMargin(0);
  root->setFrameFormat(format);
  if (!centred_) return;
  document->setTextWidth(NewsViewer->viewport()->width());
  const qreal free = NewsViewer->viewport()->height() - document->size().height();
  // A page taller than the view gets no margin and scrolls as usual.
  if (free <= 0) return;
  format.setTopMargin(std::floor(free / 2));
  root->setFrameFormat(format);
}

bool TNewsForm::eventFilter(QObject* watched, QEvent* event) {
  // A resized view changes the free height, so the margin is worked out again.
  if (watched == NewsViewer->viewport() && event->type() == QEvent::Resize) CentrePage();
  return QDialog::eventFilter(watched, event);
}

void TNewsForm::ShowLoadingPage() {
  LoadPage(BuildNewsLoadingPage(state_.WebSite), PageKind::Message);
  SetNewsStatus(QStringLiteral("Загрузка..."));
}

void TNewsForm::ShowErrorPage(const QString& reason) {
  // The reason is escaped as HTML before conversion, so its text cannot add markup to the page.
  LoadPage(BuildNewsErrorPage(ToCp1251(reason.toHtmlEscaped())), PageKind::Message);
  SetNewsStatus(QStringLiteral("Ошибка..."));
  UpBt->setEnabled(true);
  SetProgressVisible(false);
}

void TNewsForm::ShowNewsPage(const QByteArray& text) {
  const auto file = ReadNewsFile(std::string_view(text.constData(), static_cast<size_t>(text.size())));
  // When ReadNewsFile yields nothing, the page is laid out as a centred message, and the status
  // says there is no news.
  LoadPage(BuildNewsPage(file, state_.FontInfo.ColorName), file ? PageKind::News : PageKind::Message);
  // Only the items shown count; the page says how many were left out.
  SetNewsStatus(file ? QStringLiteral("Новостей: %1").arg(file->Items.size()) : QStringLiteral("Нет новостей..."));
  UpBt->setEnabled(true);
  SetProgressVisible(false);
}

void TNewsForm::done(int result) {
  // The placement is stored while the window still has its final geometry. closed_ is set before
  // Abort, so any signal still delivered for this fetch is dropped by the handlers.
  StorePlacement(*this, placement_);
  closed_ = true;
  NewsDownloader->Abort();
  QDialog::done(result);
}

}  // namespace zelvo
