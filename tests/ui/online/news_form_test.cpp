// The news window against a real HTTP server on 127.0.0.1: loading, the news, no news and
// error pages with their status texts, the progress area, "Обновить", the remembered
// placement, and downloads whose window has closed or was opened anew.
#include <QBuffer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include "core/app/app_state.h"
#include "core/text/cp1251.h"
#include "peak_memory.h"
#include "support/temp_folder.h"
#include "test_http_server.h"
#include "test_tls_server.h"
#include "ui/view/shown_pictures.h"
#include "ui/online/news_form.h"
#include "ui/pages/view/text_view.h"

namespace zelvo::test {
namespace {

// Converts the text to UTF-8 and then to CP1251 bytes. The tests write news files with Cyrillic
// text in this encoding.
QByteArray Cp1251(const QString& text) { return QByteArray::fromStdString(Utf8ToCp1251(text.toStdString())); }

// The first item gives link, headline and date in that order. The second puts its headline before
// its link and has no date, so the order of tags inside an item varies.
const QByteArray kTwoItems = Cp1251(
    "NEWS\r\n[link]http://site.example/1[/link][news]Новый альбом[/news][date]15.01.2027[/date]\r\n"
    "[news]Без даты[/news][link]http://site.example/2[/link]\r\n");

// Roomy limits: the rows about limits bring their own.
constexpr DownloadLimits kRoomy{1024 * 1024, 30'000, 60'000};

// Holds what a news window needs: a local server, an app state pointing at it, and a placement
// record and list of opened targets that outlive each window.
class NewsFixture {
 public:
  NewsFixture() {
    state.WebSite = server.Address().toStdString();
    // A colour that HeadlinesWithoutALinkLookLikeTheOthers expects to find on every headline.
    state.FontInfo.ColorName = MakeColor(0x12, 0x34, 0x56);
    // Most tests need the window counted as open. IgnoresDownloadsWhileTheWindowIsNotOpen clears
    // this flag to see a finished download dropped.
    state.NewsWindowOpen = true;
  }

  // Each call builds a new window over the same state, placement and opened list. A later window
  // therefore sees what an earlier one left behind.
  std::unique_ptr<TNewsForm> Open(DownloadLimits limits = kRoomy) {
    NewsFormOptions options;
    options.Placement = &placement;
    // A clicked link records its target instead of leaving the test.
    options.Open = [this](const std::string& target) { opened.push_back(target); };
    options.Limits = limits;
    return std::make_unique<TNewsForm>(state, nullptr, options);
  }

  TestHttpServer server;
  AppState state;
  WindowPlacement placement;
  std::vector<std::string> opened;
};

// The page ends a download with: "Обновить" is available again.
bool WaitForPage(TNewsForm& form) { return QTest::qWaitFor([&form] { return form.UpBt->isEnabled(); }, 60'000); }

QString PageText(TNewsForm& form) { return form.NewsViewer->toPlainText(); }
QString StatusText(TNewsForm& form) { return form.StatusPanel->text(); }

// While a download runs, the status and the page both say loading, "Обновить" is disabled and the
// progress bar shows at 0. The viewer is then 78 pixels shorter than the window.
void VerifyLoadingState(TNewsForm& form) {
  QCOMPARE(StatusText(form), QString("  Загрузка..."));
  QVERIFY(PageText(form).contains("Загрузка..."));
  QVERIFY(!form.UpBt->isEnabled());
  QVERIFY(!form.ProgressBar->isHidden());
  QCOMPARE(form.ProgressBar->value(), 0);
  QCOMPARE(form.NewsViewer->height(), form.height() - 78);
}

}  // namespace

class NewsFormTest : public QObject {
  Q_OBJECT
 private slots:
  void OpensLoadingThenShowsTheNews();
  void EndsInTheRightPage_data();
  void EndsInTheRightPage();
  void CountsBytesAgainstZeroWithoutAnnouncedSize();
  void ReloadGoesBackToLoadingAndFetchesAgain();
  void DownloadsOfAClosedWindowChangeNothing();
  void IgnoresDownloadsWhileTheWindowIsNotOpen();
  void OpensWhereItWasClosed();
  void SaysWhyTheSitesCertificateWasRefused();
  void NewsPagesReadNoLocalFiles();
  void PicturesComeOnlyFromTheirOwnBytes_data();
  void PicturesComeOnlyFromTheirOwnBytes();
  void PicturesShareOneBoundOnMemory_data();
  void PicturesShareOneBoundOnMemory();
  void AMegabyteOfLineBreaksShowsTheFirstItems();
  void MessagesSitInTheMiddleOfTheView();
  void HeadlinesWithoutALinkLookLikeTheOthers();
};

void NewsFormTest::OpensLoadingThenShowsTheNews() {
  NewsFixture fixture;
  // Held keeps the answer back until ReleaseHeld, so the loading state can be checked before any
  // byte arrives.
  fixture.server.Serve("/news.txt", Answer(kTwoItems, Behaviour::Held));
  auto form = fixture.Open();
  form->show();
  QCOMPARE(form->windowTitle(), QString("Новости на сайте"));
  // The label reads received bytes over announced bytes. Before the answer both are 0.
  QCOMPARE(form->ProgressLabel->text(), QString("0 / 0"));
  QVERIFY(form->ProgressLabel->font().bold());
  VerifyLoadingState(*form);
  // While loading, the page names the address it is fetching from.
  QVERIFY(PageText(*form).contains(fixture.server.Address()));

  QSignalSpy arrived(&fixture.server, &TestHttpServer::RequestArrived);
  // The request may arrive before the spy exists. count covers that case, and wait covers a later
  // arrival.
  QVERIFY(arrived.count() > 0 || arrived.wait(60'000));
  fixture.server.ReleaseHeld();
  QVERIFY(WaitForPage(*form));
  QCOMPARE(StatusText(*form), QString("  Новостей: 2"));
  const QString page = PageText(*form);
  QVERIFY(page.contains("Новый альбом"));
  QVERIFY(page.contains("Дата: 15.01.2027"));
  QVERIFY(page.contains("Без даты"));
  QVERIFY(form->ProgressBar->isHidden());
  // With the progress bar hidden the viewer gains 23 pixels, ending 78 - 23 = 55 pixels shorter
  // than the window.
  QCOMPARE(form->NewsViewer->height(), form->height() - 78 + 23);
  const QString size = QString::number(kTwoItems.size());
  // With a Content-Length the label ends as the byte count over itself, N / N for the N bytes of
  // kTwoItems.
  QCOMPARE(form->ProgressLabel->text(), size + " / " + size);

  // A headline is a link; the window hands its address to the shell.
  emit form->NewsViewer->HotSpotClick("http://site.example/1");
  QCOMPARE(fixture.opened, std::vector<std::string>{"http://site.example/1"});
}

void NewsFormTest::EndsInTheRightPage_data() {
  QTest::addColumn<TestResponse>("response");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("pageText");

  const QString error = "Произошла ошибка при загрузке новостей...";
  // A file holding only the header is a valid page with zero items, so the status reads 0 and not
  // "no news".
  QTest::newRow("only NEWS") << Answer("NEWS") << "  Новостей: 0" << "";
  QTest::newRow("an item and an empty line")
      << Answer(Cp1251("NEWS\r\n[news]Одна[/news][date]1 мая[/date]\r\n\r\n")) << "  Новостей: 2" << "Дата: 1 мая";
  // The first line must be "NEWS" exactly. In lower case the file is taken as no news rather than
  // as an error.
  QTest::newRow("lower-case first line") << Answer("news\r\n[news]x[/news]") << "  Нет новостей..." << "Нет новостей...";
  // A successful answer that is not a news file also gives the no-news page, not the error page.
  QTest::newRow("server's error page with success")
      << Answer("<html>Ошибка</html>") << "  Нет новостей..." << "Нет новостей...";
  // A 404 ends in the error page even though its body would read as news.
  QTest::newRow("404") << TestResponse{404, "NEWS\r\n[news]x[/news]", Behaviour::Normal, {}, {}} << "  Ошибка..." << error;
  QTest::newRow("empty") << Answer({}) << "  Ошибка..." << error;
  QTest::newRow("reset") << Answer(kTwoItems, Behaviour::Reset) << "  Ошибка..." << error;
  // The first half alone would be a whole page: it is never shown as one.
  const QByteArray halfOfIt = kTwoItems + QByteArray(kTwoItems.size(), ' ');
  QTest::newRow("chunks without the last") << Answer(halfOfIt, Behaviour::CutChunked) << "  Ошибка..."
                                           << "Соединение с сайтом прервано";
  QTest::newRow("shorter than announced") << Answer(halfOfIt, Behaviour::ShortLength) << "  Ошибка..."
                                          << "Соединение с сайтом прервано";
  // One MiB of payload after the 6-byte header takes the file just past 1 MiB.
  QTest::newRow("past 1 MiB") << Answer("NEWS\r\n" + QByteArray(1024 * 1024, 'x')) << "  Ошибка..." << error;
  // A redirect to a file: address ends in the error page.
  QTest::newRow("redirect to a file") << Redirect("file:///etc/passwd") << "  Ошибка..." << error;
  // The page says why, in the program's words.
  QTest::newRow("redirect loop") << Redirect("/news.txt") << "  Ошибка..." << "Слишком много перенаправлений";
  QTest::newRow("endless chunked") << Answer("NEWS\r\n", Behaviour::EndlessChunked) << "  Ошибка..."
                                   << "Ответ сайта слишком велик";
  // This deflate answer ends in the no-news page, not in an error.
  QTest::newRow("compressed bomb") << Answer({}, Behaviour::DeflateBomb) << "  Нет новостей..." << "Нет новостей...";
  // A 401 whose extra header asks for Negotiate is reported with its status code on the page.
  QTest::newRow("single sign-on asked for")
      << TestResponse{401, "NEWS", Behaviour::Normal, {}, "WWW-Authenticate: Negotiate\r\n"} << "  Ошибка..."
      << "Сайт ответил ошибкой 401";
}

void NewsFormTest::EndsInTheRightPage() {
  QFETCH(TestResponse, response);
  QFETCH(QString, status);
  QFETCH(QString, pageText);
  NewsFixture fixture;
  fixture.server.Serve("/news.txt", response);
  // These rows run under kNewsFileLimits rather than kRoomy, since rows such as "past 1 MiB" and
  // "endless chunked" depend on them.
  auto form = fixture.Open(kNewsFileLimits);
  QVERIFY(WaitForPage(*form));
  QCOMPARE(StatusText(*form), status);
  QVERIFY2(PageText(*form).contains(pageText), qPrintable(PageText(*form)));
  // Every ending, news or not, hides the progress bar.
  QVERIFY(form->ProgressBar->isHidden());
}

void NewsFormTest::CountsBytesAgainstZeroWithoutAnnouncedSize() {
  NewsFixture fixture;
  // NoLength sends no Content-Length, so the announced total stays 0. The bar's maximum is 0 and
  // the label ends "N / 0".
  fixture.server.Serve("/news.txt", Answer(kTwoItems, Behaviour::NoLength));
  auto form = fixture.Open();
  QVERIFY(WaitForPage(*form));
  QCOMPARE(form->ProgressBar->maximum(), 0);
  QCOMPARE(form->ProgressLabel->text(), QString::number(kTwoItems.size()) + " / 0");
}

void NewsFormTest::ReloadGoesBackToLoadingAndFetchesAgain() {
  NewsFixture fixture;
  // A 503 first gives the error page, so the reload starts after a finished download.
  fixture.server.Serve("/news.txt", TestResponse{503, "busy", Behaviour::Normal, {}, {}});
  auto form = fixture.Open();
  form->show();
  QVERIFY(WaitForPage(*form));
  QCOMPARE(StatusText(*form), QString("  Ошибка..."));

  fixture.server.Serve("/news.txt", Answer(kTwoItems, Behaviour::Held));
  QSignalSpy arrived(&fixture.server, &TestHttpServer::RequestArrived);
  QTest::mouseClick(form->UpBt, Qt::LeftButton);
  // Clicking "Обновить" puts the window back into the loading state at once, before the server has
  // seen the second request.
  VerifyLoadingState(*form);
  QVERIFY(arrived.wait(60'000));
  fixture.server.ReleaseHeld();
  QVERIFY(WaitForPage(*form));
  QCOMPARE(StatusText(*form), QString("  Новостей: 2"));
  // One request for the 503 answer and one for the reload.
  QCOMPARE(fixture.server.Requests("/news.txt"), 2);
}

void NewsFormTest::DownloadsOfAClosedWindowChangeNothing() {
  NewsFixture fixture;
  fixture.server.Serve("/news.txt", Answer(kTwoItems, Behaviour::Held));
  QSignalSpy arrived(&fixture.server, &TestHttpServer::RequestArrived);
  auto first = fixture.Open();
  first->show();
  QVERIFY(arrived.wait(60'000));
  // The first window closes while its request is still held at the server.
  first->close();

  // Opened again at once: the new window shows the result of its own fetch only.
  fixture.server.Serve("/news.txt", Answer("no news today"));
  // The second window gets a different answer, so its page shows which fetch it came from.
  auto second = fixture.Open();
  second->show();
  // Releasing the held answer finishes the first window's download after that window has closed.
  fixture.server.ReleaseHeld();
  QVERIFY(WaitForPage(*second));
  QCOMPARE(StatusText(*second), QString("  Нет новостей..."));
  // The first window keeps its loading state untouched: status, page, progress label and the
  // disabled button.
  QCOMPARE(StatusText(*first), QString("  Загрузка..."));
  QVERIFY(PageText(*first).contains("Загрузка..."));
  QCOMPARE(first->ProgressLabel->text(), QString("0 / 0"));
  QVERIFY(!first->UpBt->isEnabled());
}

void NewsFormTest::IgnoresDownloadsWhileTheWindowIsNotOpen() {
  NewsFixture fixture;
  fixture.state.NewsWindowOpen = false;
  fixture.server.Serve("/news.txt", Answer(kTwoItems));
  auto form = fixture.Open();
  // DoneString shows that the download did finish. The window still shows loading, so the result
  // was dropped.
  QSignalSpy done(form->NewsDownloader, &HttpGet::DoneString);
  QVERIFY(done.wait(60'000));
  QCOMPARE(StatusText(*form), QString("  Загрузка..."));
  QCOMPARE(form->ProgressLabel->text(), QString("0 / 0"));
  QVERIFY(!form->UpBt->isEnabled());
}

void NewsFormTest::OpensWhereItWasClosed() {
  NewsFixture fixture;
  fixture.server.Serve("/news.txt", Answer("NEWS"));
  const QRect bounds(130, 140, 400, 300);
  {
    auto form = fixture.Open();
    form->show();
    // The bounds are set on a shown window. Closing it stores them in fixture.placement.
    form->setGeometry(bounds);
    form->close();
  }
  QVERIFY(fixture.placement.Remembered);
  {
    auto form = fixture.Open();
    // The second window opens at the stored bounds, not maximized.
    QCOMPARE(form->geometry(), bounds);
    QVERIFY(!form->isMaximized());
    form->show();
    // Maximized and then closed, so the maximized state is what gets stored next.
    form->showMaximized();
    form->close();
  }
  auto form = fixture.Open();
  // The third window opens maximized, so the maximized state is stored apart from the normal
  // bounds.
  QVERIFY(form->windowState() & Qt::WindowMaximized);
  QCOMPARE(fixture.placement.Bounds, bounds);  // the normal bounds stay for later
}

void NewsFormTest::SaysWhyTheSitesCertificateWasRefused() {
  TestTlsServer site;
  // The test is skipped where the TLS server cannot be started.
  if (!site.Start("IP:127.0.0.1")) QSKIP("openssl or TLS is not available here");
  NewsFixture fixture;
  // The site is now the TLS server, whose certificate is signed by itself, so the download fails
  // on the certificate.
  fixture.state.WebSite = site.Address().toStdString();
  auto form = fixture.Open();
  QVERIFY(WaitForPage(*form));
  QCOMPARE(StatusText(*form), QString("  Ошибка..."));
  QVERIFY2(PageText(*form).contains("Не удалось связаться с сайтом: сертификат сайта не принят: он подписан самим "
                                    "сайтом, а не удостоверяющим центром"),
           qPrintable(PageText(*form)));
}

void NewsFormTest::NewsPagesReadNoLocalFiles() {
  TempFolder folder;
  // A real 40x30 PNG on disk. If the img element were loaded from the path, it would show at
  // 40x30.
  const QString picture = QString::fromStdString((folder / "local.png").string());
  QImage(40, 30, QImage::Format_RGB32).save(picture);
  NewsFixture fixture;
  fixture.server.Serve("/news.txt", Answer(("NEWS\r\n[news]<img src=\"" + picture + "\">[/news]").toUtf8()));
  auto form = fixture.Open();
  QVERIFY(WaitForPage(*form));
  // Only a 1x1 empty picture shows, so the file on disk was not read.
  QCOMPARE(ShownPictureSizes(*form->NewsViewer), QList<QSize>{QSize(1, 1)});  // an empty picture
}

// A picture in the news is decoded from the bytes the page carries, in a raster format
// only: a drawing that names other files or devices is not read at all.
void NewsFormTest::PicturesComeOnlyFromTheirOwnBytes_data() {
  QTest::addColumn<QByteArray>("picture");  // the bytes of a data: address
  QTest::addColumn<QByteArray>("type");
  QTest::addColumn<QSize>("shown");
  // Builds a 40x30 SVG whose only content is an image element referring to `reference`.
  const auto svg = [](const QByteArray& reference) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" "
           "height=\"30\"><image xlink:href=\"" + reference + "\" width=\"40\" height=\"30\"/></svg>";
  };
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // A real 12x7 PNG: the one row expected to show at its own size.
  QImage(12, 7, QImage::Format_RGB32).save(&buffer, "PNG");
  // LOCAL is replaced in the test by the path of a real 40x30 PNG.
  QTest::newRow("SVG naming a local file") << svg("LOCAL") << QByteArray("image/svg+xml") << QSize(1, 1);
  QTest::newRow("SVG naming a device") << svg("/dev/ptmx") << QByteArray("image/svg+xml") << QSize(1, 1);
  // Labelling the SVG bytes image/png does not get them drawn either.
  QTest::newRow("SVG under another type") << svg("/dev/ptmx") << QByteArray("image/png") << QSize(1, 1);
  QTest::newRow("PNG") << png << QByteArray("image/png") << QSize(12, 7);
}

void NewsFormTest::PicturesComeOnlyFromTheirOwnBytes() {
  QFETCH(QByteArray, picture);
  QFETCH(QByteArray, type);
  QFETCH(QSize, shown);
  // A picture the drawing would show if its reference were followed.
  TempFolder folder;
  const QByteArray local = QByteArray::fromStdString((folder / "local.png").string());
  QImage(40, 30, QImage::Format_RGB32).save(QString::fromUtf8(local));
  // The placeholder becomes the path of the 40x30 file written just above.
  picture.replace("LOCAL", local);
  NewsFixture fixture;
  // The picture travels inside the page as a data: address with its type and base64 bytes.
  const QByteArray source = "data:" + type + ";base64," + picture.toBase64();
  fixture.server.Serve("/news.txt", Answer("NEWS\r\n[news]<img src=\"" + source + "\">[/news]"));
  auto form = fixture.Open();
  QVERIFY(WaitForPage(*form));
  QCOMPARE(ShownPictureSizes(*form->NewsViewer), QList<QSize>{shown});
}

// A GIF of 35 bytes whose canvas, which its decoder fills whole, is `side` pixels square.
QByteArray GifOfCanvas(int side) {
  QByteArray sideBytes;
  // The side is written as two bytes, low byte first. The pair is appended twice, for the width
  // and for the height.
  sideBytes.append(char(side & 0xFF)).append(char(side >> 8));
  return "GIF89a" + sideBytes + sideBytes + QByteArray::fromHex("800000000000ffffff2c00000000010001000002024401003b");
}

// An img element showing `gif` from a data: address; `variant` makes the address another.
QByteArray GifElement(const QByteArray& gif, int variant = 0) {
  // The "v=" parameter changes the address but not the picture, so each variant counts as a
  // separate address.
  return "<img src=\"data:image/gif;v=" + QByteArray::number(variant) + ";base64," + gif.toBase64() + "\">";
}

// The pictures of a page are decoded once per address and share one bound of 64 MiB: a
// picture that would pass it is not decoded at all and stays out, the page shows anyway.
void NewsFormTest::PicturesShareOneBoundOnMemory_data() {
  QTest::addColumn<QByteArray>("pictures");
  QTest::addColumn<QList<QSize>>("shown");
  // 4000 x 4000 pixels at 4 bytes make 64,000,000 bytes.
  const QByteArray huge = GifOfCanvas(4000);  // 61 MiB decoded
  const QSize hugeSize(4000, 4000);
  const QSize leftOut(1, 1);
  QByteArray sameAddress;
  QByteArray addresses;
  QByteArray manyAddresses;
  // Sixteen copies of one address decode once, so all 16 show at full size.
  for (int i = 0; i < 16; ++i) sameAddress += GifElement(huge);
  // Sixteen different addresses: the first fits under the bound, a second would pass it, so 15 are
  // left out at 1x1.
  for (int i = 0; i < 16; ++i) addresses += GifElement(huge, i);
  for (int i = 0; i < 2000; ++i) manyAddresses += GifElement(huge, i);
  QByteArray fiveLarge;
  // 2000 x 2000 x 4 = 16,000,000 bytes each. Four make 61 MiB and fit; a fifth would make 76 MiB.
  for (int i = 0; i < 5; ++i) fiveLarge += GifElement(GifOfCanvas(2000), i);  // 15.3 MiB each
  QByteArray small;
  // 300 x 300 x 4 = 360,000 bytes each, 14.4 MB for all 40, well under the bound.
  for (int i = 0; i < 40; ++i) small += GifElement(GifOfCanvas(300), i);
  QTest::newRow("one address 16 times") << sameAddress << QList<QSize>(16, hugeSize);
  QTest::newRow("16 addresses") << addresses << QList<QSize>{hugeSize} + QList<QSize>(15, leftOut);
  QTest::newRow("2,000 addresses") << manyAddresses << QList<QSize>{hugeSize} + QList<QSize>(1999, leftOut);
  QTest::newRow("four of five fit") << fiveLarge << QList<QSize>(4, QSize(2000, 2000)) + QList<QSize>{leftOut};
  QTest::newRow("many small ones") << small << QList<QSize>(40, QSize(300, 300));
}

void NewsFormTest::PicturesShareOneBoundOnMemory() {
  QFETCH(QByteArray, pictures);
  QFETCH(QList<QSize>, shown);
  NewsFixture fixture;
  // The text after the pictures must still show, so a left-out picture does not stop the page.
  fixture.server.Serve("/news.txt", Answer(Cp1251("NEWS\r\n[news]Картинки") + pictures + Cp1251("[/news]\r\n[news]После них[/news]")));
  // Created before the window, so the measured growth covers loading, decoding and painting.
  PeakMemory memory;
  auto form = fixture.Open();
  form->show();
  QVERIFY(WaitForPage(*form));
  QCOMPARE(StatusText(*form), QString("  Новостей: 2"));
  QVERIFY(PageText(*form).contains("После них"));
  QCOMPARE(ShownPictureSizes(*form->NewsViewer), shown);
  // Grabbing the viewport paints the pictures, so the memory check includes drawing them.
  form->NewsViewer->viewport()->grab();  // painted as on screen
  memory.VerifyGrowthBelowMegabytes(300);
}

// A million empty items would take a gigabyte and freeze the window: the page shows the
// first ones, says how many were left out, and the status counts only what is shown.
void NewsFormTest::AMegabyteOfLineBreaksShowsTheFirstItems() {
  NewsFixture fixture;
  // The 6-byte header plus 1,048,570 line feeds make exactly 1 MiB, with one empty item per line
  // feed.
  const QByteArray file = "NEWS\r\n" + QByteArray(1024 * 1024 - 6, '\n');
  fixture.server.Serve("/news.txt", Answer(file));
  PeakMemory memory;
  auto form = fixture.Open(kNewsFileLimits);
  form->show();
  // A 5 ms timer counts ticks during loading. At least one tick shows that the event loop kept
  // running.
  int ticks = 0;
  QTimer ticker;
  connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
  ticker.start(5);
  QVERIFY(WaitForPage(*form));
  QVERIFY(ticks > 0);
  QCOMPARE(StatusText(*form), QString("  Новостей: 100"));
  // 1,048,570 items less the 100 shown leaves 1,048,470 reported as not shown.
  QVERIFY(PageText(*form).contains(QString("Не показано новостей: %1").arg(1024 * 1024 - 6 - 100)));
  memory.VerifyGrowthBelowMegabytes(60);
}

// The loading, no-news and error pages show their message in the middle of the view, as
// high as it is; the news themselves start at the top.
void NewsFormTest::MessagesSitInTheMiddleOfTheView() {
  NewsFixture fixture;
  // Held keeps the loading page up long enough to measure it.
  fixture.server.Serve("/news.txt", Answer("no news", Behaviour::Held));
  auto form = fixture.Open();
  // A fixed 300x420 size leaves the page more room than the message needs.
  form->resize(300, 420);
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  const auto topMargin = [&form] { return form->NewsViewer->document()->rootFrame()->frameFormat().topMargin(); };
  // The margin above takes half the free room, the other half stays below.
  const auto centred = [&form, &topMargin] {
    // The free room below is the viewport height less the document height, with the top margin
    // counted in the document.
    const qreal below = form->NewsViewer->viewport()->height() - form->NewsViewer->document()->size().height();
    // The top margin must exceed 50 pixels and be within 2 pixels of the room left below.
    return topMargin() > 50 && qAbs(below - topMargin()) <= 2;
  };
  QVERIFY(centred());
  QSignalSpy arrived(&fixture.server, &TestHttpServer::RequestArrived);
  QVERIFY(arrived.count() > 0 || arrived.wait(60'000));
  fixture.server.ReleaseHeld();
  QVERIFY(WaitForPage(*form));
  QCOMPARE(StatusText(*form), QString("  Нет новостей..."));
  QVERIFY(centred());
  // A taller view must move the message down so it is centred again.
  form->resize(300, 600);  // the message follows the view
  QVERIFY(centred());

  fixture.server.Serve("/news.txt", Answer(kTwoItems));
  QTest::mouseClick(form->UpBt, Qt::LeftButton);
  QVERIFY(WaitForPage(*form));
  // The news themselves have no top margin.
  QCOMPARE(topMargin(), 0.0);
}

// The format of the text `text` in the view.
QTextCharFormat FormatOf(TNewsForm& form, const QString& text) {
  // Scans every fragment of every block and returns the format of the first one containing `text`,
  // or an empty format when none does.
  for (QTextBlock block = form.NewsViewer->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().text().contains(text)) return it.fragment().charFormat();
    }
  }
  return {};
}

void NewsFormTest::HeadlinesWithoutALinkLookLikeTheOthers() {
  NewsFixture fixture;
  fixture.server.Serve("/news.txt", Answer(Cp1251("NEWS\r\n[link]http://site.example/1[/link][news]Со ссылкой[/news]\r\n"
                                                  "[news]Без ссылки[/news]\r\n")));
  auto form = fixture.Open();
  QVERIFY(WaitForPage(*form));
  // Each headline must be bold and in the fixture's font colour, with or without a link.
  for (const QString headline : {"Со ссылкой", "Без ссылки"}) {
    const QTextCharFormat format = FormatOf(*form, headline);
    QVERIFY2(format.fontWeight() >= QFont::Bold, qPrintable(headline));
    QCOMPARE(format.foreground().color(), QColor(0x12, 0x34, 0x56));
  }
}

}  // namespace zelvo::test

QTEST_MAIN(zelvo::test::NewsFormTest)
#include "news_form_test.moc"
