// Pages from the library are outside input: the text view must never let Qt read a path a
// page names, and any page, however large or odd, is shown or cut within fixed bounds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include "core/text/cp1251.h"
#include "ui/pages/view/page_repair.h"
#include "shown_pictures.h"
#include "ui/pages/view/text_view.h"

using zelvo::ui::TextView;

namespace {

// A FIFO with a thread that waits to write a picture into it. Its open returns once
// someone opens the FIFO for reading; the picture and the close then let a reader that
// blocks go on, so a view that reads the path is caught, by the picture it shows or by
// the open, without hanging the test.
class WatchedFifo {
 public:
  WatchedFifo(const QString& path, const QByteArray& picture) : path_(path.toStdString()), picture_(picture) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (made_) {
      writer_ = std::thread([this] {
        const int fd = ::open(path_.c_str(), O_WRONLY);
        opened_ = true;
        if (fd < 0) return;
        [[maybe_unused]] const ssize_t written = ::write(fd, picture_.constData(), picture_.size());
        ::close(fd);
      });
    }
  }
  ~WatchedFifo() {
    if (!made_) return;
    const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);  // releases a waiting writer
    writer_.join();
    if (reader >= 0) ::close(reader);
  }
  bool Made() const { return made_; }
  bool OpenedByAnyone() const { return opened_; }

 private:
  std::string path_;
  QByteArray picture_;
  bool made_ = false;
  std::atomic<bool> opened_{false};
  std::thread writer_;
};

QByteArray PngOf(QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::green);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return png;
}

// Loads the page and makes the view lay it out and paint it, as it would on screen.
void ShowPage(TextView& view, const std::string& utf8Page) {
  view.resize(500, 400);
  view.show();
  view.LoadPage(zelvo::Utf8ToCp1251(utf8Page));
  view.document()->setTextWidth(view.viewport()->width());
  (void)view.document()->size();
  view.grab();
}

std::string Repeated(const std::string& piece, int times) {
  std::string all;
  all.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) all += piece;
  return all;
}

// The longest run of characters in which the layout finds no place to break a line.
int LongestUnbrokenRun(const QString& text) {
  int longest = 0;
  int run = 0;
  for (const QChar c : text) {
    const bool breaks = c.isSpace() || c == QChar(0x200B) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    run = breaks ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace

class HostilePageTest : public QObject {
  Q_OBJECT

 private slots:
  // A reader that gives up on the FIFO must not end the test with SIGPIPE.
  void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }
  void PathsInPagesAreNeverOpenedByTheViewer_data();
  void PathsInPagesAreNeverOpenedByTheViewer();
  void OnlySmallRegularFilesAreShownAsPictures();
  void HostilePagesAreShownOrCutWithinBounds_data();
  void HostilePagesAreShownOrCutWithinBounds();
  void NextPageReleasesWhatTheLastOneHeld();
};

// The view's own preload may look at a picture's path (without waiting: it refuses all but
// regular files); nothing else may open a path a page names.
void HostilePageTest::PathsInPagesAreNeverOpenedByTheViewer_data() {
  QTest::addColumn<QString>("page");  // %1 stands for the FIFO's path
  QTest::addColumn<bool>("picture");
  QTest::newRow("picture in a verse") << "<p>строка <img src=\"%1\"> строка</p>" << true;
  QTest::newRow("picture as a file address") << "<p><img src=\"file://%1\"></p>" << true;
  QTest::newRow("picture with a size") << "<img src=\"%1\" width=\"20\" height=\"20\">" << true;
  QTest::newRow("body background") << "<body background=\"%1\">текст</body>" << false;
  QTest::newRow("cell background") << "<table><tr><td background=\"%1\">текст</td></tr></table>" << false;
  QTest::newRow("background in a style") << "<p style=\"background-image: url(%1)\">текст</p>" << false;
  QTest::newRow("imported style sheet") << "<style>@import url(\"%1\");</style><p>текст</p>" << false;
}

void HostilePageTest::PathsInPagesAreNeverOpenedByTheViewer() {
  QFETCH(QString, page);
  QFETCH(bool, picture);
  QTemporaryDir temp;
  const QString fifoPath = temp.path() + "/blocking";
  WatchedFifo fifo(fifoPath, PngOf(QSize(7, 7)));
  QVERIFY(fifo.Made());
  TextView view;
  ShowPage(view, page.arg(fifoPath).toStdString());
  if (picture) {
    QVERIFY(!ShownPictureSizes(view).contains(QSize(7, 7)));
  } else {
    QVERIFY2(!fifo.OpenedByAnyone(), "the view opened a path named by the page");
  }
}

// A picture file larger than the limit is not shown even though it decodes: padding a
// small PNG with a sparse tail makes one without writing 17 MB.
void HostilePageTest::OnlySmallRegularFilesAreShownAsPictures() {
  QTemporaryDir temp;
  QImage picture(9, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QString small = temp.path() + "/small.png";
  const QString huge = temp.path() + "/huge.png";
  QVERIFY(picture.save(small) && picture.save(huge));
  QVERIFY(::truncate(huge.toLocal8Bit().constData(), 17 * 1024 * 1024) == 0);
  const QString link = temp.path() + "/link.png";
  QVERIFY(QFile::link(small, link));
  TextView view;
  ShowPage(view, ("<img src=\"" + small + "\"><img src=\"" + huge + "\"><img src=\"/dev/zero\"><img src=\"" +
                  temp.path() + "\"><img src=\"" + link + "\">").toStdString());
  QCOMPARE(ShownPictureSizes(view), (QList<QSize>{QSize(9, 4), QSize(1, 1), QSize(1, 1), QSize(1, 1), QSize(9, 4)}));
}

void HostilePageTest::HostilePagesAreShownOrCutWithinBounds_data() {
  QTest::addColumn<QByteArray>("page");
  QTest::addColumn<bool>("cut");
  QTest::addColumn<QString>("shownText");  // a text that must be on screen
  const std::string attributes = [] {
    std::string tag = "<p";
    for (int i = 0; i < 100000; ++i) tag += " x";
    return tag + ">после тега</p>";
  }();
  // Distinct names, which the tokenizer compares with all before them; the 256 KB the
  // page is cut to end inside the tag.
  const std::string cutTag = [] {
    std::string page = "<p>перед тегом</p><p";
    for (int i = 0; i < 60000; ++i) page += " a" + std::to_string(i);
    return page + ">после тега</p>";
  }();
  const auto row = [](const char* name, const std::string& page, bool cut, const char* shown) {
    QTest::newRow(name) << QByteArray::fromStdString(page) << cut << QString::fromUtf8(shown);
  };
  row("one unbroken 5 MB word", "<p>начало " + std::string(5 * 1024 * 1024, 'x') + "</p>", true, "начало");
  row("400,000 lines", Repeated("строка<br>\r\n", 400000), true, "строка");
  row("100,000 attributes in one tag", attributes, false, "после тега");
  row("60,000 distinct attributes in a tag the page's cut ends in", cutTag, true, "перед тегом");
  row("100,000 nested rows", "<p>таблица</p>" + Repeated("<table><tr><td>", 100000), true, "таблица");
  row("100,000 flat rows", "<table>" + Repeated("<tr><td>ячейка</td><td>2</td></tr>", 100000) + "</table>", true,
      "ячейка");
  row("25,000 misnested paragraphs", "текст" + Repeated("<b><i><u><s><p>", 25000), true, "текст");
  row("1,000,000 formatting tags", Repeated("<b>ж</b>", 1000000), true, "ж");
  row("an ordinary long page", Repeated("<p>Куплет <b>песни</b>, <i>строка</i></p>\r\n", 2000), false, "Куплет");
}

void HostilePageTest::HostilePagesAreShownOrCutWithinBounds() {
  QFETCH(QByteArray, page);
  QFETCH(bool, cut);
  QFETCH(QString, shownText);
  TextView view;
  ShowPage(view, page.toStdString());
  const QTextDocument* doc = view.document();
  const QString text = doc->toPlainText();
  QVERIFY2(text.contains(shownText), qPrintable(text.left(200)));
  QCOMPARE(text.contains(QString::fromUtf8(zelvo::ui::kPageCutNote)), cut);
  // The work the layout is given: characters, blocks, words without a place to break.
  QVERIFY2(doc->characterCount() <= 300 * 1024, qPrintable(QString::number(doc->characterCount())));
  QVERIFY2(doc->blockCount() <= 12000, qPrintable(QString::number(doc->blockCount())));
  QVERIFY2(LongestUnbrokenRun(text) <= 100, qPrintable(QString::number(LongestUnbrokenRun(text))));
}

// Leaving a page gives back everything the view held for it.
void HostilePageTest::NextPageReleasesWhatTheLastOneHeld() {
  TextView view;
  ShowPage(view, Repeated("<b><i><u><s><p>", 25000));
  const QPointer<QTextDocument> heavy = view.document();
  ShowPage(view, "<p>короткая страница</p>");
  QVERIFY(heavy.isNull());
  QVERIFY(view.toPlainText().contains(QString::fromUtf8("короткая")));
}

QTEST_MAIN(HostilePageTest)
#include "hostile_page_test.moc"
