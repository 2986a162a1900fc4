// The download component against a real HTTP server on 127.0.0.1 that behaves and
// misbehaves: every fetch ends, with the whole text or with the right failure.
#include <QSignalSpy>
#include <QTest>

#include "fetch_outcome.h"
#include "test_http_server.h"
#include "ui/online/http_get.h"

Q_DECLARE_METATYPE(zelvo::DownloadLimits)

namespace zelvo::test {
namespace {

// Roomy limits for fetches that must succeed on a busy machine; the rows about limits
// shorten the one they are about.
constexpr DownloadLimits kRoomy{1000, 30'000, 60'000};

constexpr int kNoFailure = -1;

// A fetch of "/first.txt", which the server holds until released; "/second.txt" would be
// answered at once.
struct HeldFetch {
  HeldFetch() {
    Server.Serve("/first.txt", Answer("first", Behaviour::Held));
    Server.Serve("/second.txt", Answer("second"));
    Get.SetUrl(Server.Address() + "/first.txt");
  }
  // Starts the fetch and serves events until the server holds its request.
  bool StartAndWaitUntilHeld() {
    QSignalSpy arrived(&Server, &TestHttpServer::RequestArrived);
    Get.GetString();
    return arrived.wait(60'000);
  }
  void PointAtSecond() { Get.SetUrl(Server.Address() + "/second.txt"); }

  TestHttpServer Server;
  HttpGet Get{kRoomy};
};

}  // namespace

class HttpGetTest : public QObject {
  Q_OBJECT
 private slots:
  void EndsAsTheServerBehaves_data();
  void EndsAsTheServerBehaves();
  void RefusesAddressesThatAreNotWebAddresses_data();
  void RefusesAddressesThatAreNotWebAddresses();
  void ReportsProgressWithTheAnnouncedSizeOrZero();
  void IgnoresARequestWhileAFetchRuns();
  void ReportsNothingForAnAbortedFetch();
  void FailsWhenNothingListens();
};

void HttpGetTest::EndsAsTheServerBehaves_data() {
  QTest::addColumn<TestResponse>("response");
  QTest::addColumn<DownloadLimits>("limits");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("failure");

  const QByteArray body = "[Version]2.2[/Version]";
  const QByteArray cap(1000, 'a');
  QTest::newRow("announced size") << Answer(body) << kRoomy << body << kNoFailure;
  QTest::newRow("no size announced") << Answer(body, Behaviour::NoLength) << kRoomy << body << kNoFailure;
  QTest::newRow("exactly the cap") << Answer(cap) << kRoomy << cap << kNoFailure;
  QTest::newRow("404") << TestResponse{404, "Not found", Behaviour::Normal, {}} << kRoomy << QByteArray()
                       << int(DownloadFailure::HttpStatus);
  QTest::newRow("500 with a body") << TestResponse{500, body, Behaviour::Normal, {}} << kRoomy << QByteArray()
                                   << int(DownloadFailure::HttpStatus);
  QTest::newRow("empty body") << Answer({}) << kRoomy << QByteArray() << int(DownloadFailure::Empty);
  QTest::newRow("empty body, no size") << Answer({}, Behaviour::NoLength) << kRoomy << QByteArray()
                                       << int(DownloadFailure::Empty);
  QTest::newRow("announced past the cap") << Answer(cap + "b") << kRoomy << QByteArray()
                                          << int(DownloadFailure::TooLarge);
  // Refused on the announcement alone: the trickle would neither reach the cap nor end
  // before the total time runs out.
  QTest::newRow("announced past the cap, trickling")
      << Answer(QByteArray(5000, 'a'), Behaviour::Trickle) << DownloadLimits{1000, 30'000, 5'000} << QByteArray()
      << int(DownloadFailure::TooLarge);
  QTest::newRow("past the cap, no size") << Answer(QByteArray(5000, 'a'), Behaviour::NoLength) << kRoomy
                                         << QByteArray() << int(DownloadFailure::TooLarge);
  QTest::newRow("trickle past the total time")
      << Answer(QByteArray(5000, 'a'), Behaviour::Trickle) << DownloadLimits{10'000, 30'000, 500} << QByteArray()
      << int(DownloadFailure::Timeout);
  QTest::newRow("no answer past the connect time")
      << Answer(body, Behaviour::Silent) << DownloadLimits{1000, 300, 60'000} << QByteArray()
      << int(DownloadFailure::Timeout);
  QTest::newRow("reset halfway") << Answer(QByteArray(500, 'a'), Behaviour::Reset) << kRoomy << QByteArray()
                                 << int(DownloadFailure::Network);
  QTest::newRow("redirect to a local file") << Redirect("file:///etc/passwd") << kRoomy << QByteArray()
                                            << int(DownloadFailure::Network);
  QTest::newRow("redirect to another scheme") << Redirect("ftp://127.0.0.1/new_version.txt") << kRoomy
                                              << QByteArray() << int(DownloadFailure::Network);
  QTest::newRow("redirect within the site") << Redirect("/moved.txt") << kRoomy << QByteArray("moved")
                                            << kNoFailure;
}

void HttpGetTest::EndsAsTheServerBehaves() {
  QFETCH(TestResponse, response);
  QFETCH(DownloadLimits, limits);
  QFETCH(QByteArray, text);
  QFETCH(int, failure);
  TestHttpServer server;
  server.Serve("/file.txt", response);
  server.Serve("/moved.txt", Answer("moved"));
  HttpGet get(limits);
  get.SetUrl(server.Address() + "/file.txt");
  FetchRecorder recorder(get);
  get.GetString();
  QVERIFY(recorder.WaitForEnd());
  const FetchOutcome& outcome = recorder.Outcome();
  if (failure == kNoFailure) {
    QVERIFY(!outcome.Failure);
    QCOMPARE(*outcome.Text, text);
  } else {
    QVERIFY(!outcome.Text);
    QCOMPARE(int(*outcome.Failure), failure);
  }
  QVERIFY(!get.Busy());
}

void HttpGetTest::RefusesAddressesThatAreNotWebAddresses_data() {
  QTest::addColumn<QString>("address");
  QTest::newRow("local file") << "file:///etc/passwd";
  QTest::newRow("other scheme") << "ftp://127.0.0.1/news.txt";
  QTest::newRow("no scheme") << "127.0.0.1/news.txt";
  QTest::newRow("empty") << "";
  QTest::newRow("no host") << "http:///news.txt";
}

void HttpGetTest::RefusesAddressesThatAreNotWebAddresses() {
  QFETCH(QString, address);
  HttpGet get(kRoomy);
  get.SetUrl(address);
  FetchRecorder recorder(get);
  get.GetString();
  // The failure comes from the event loop, like that of any other fetch.
  QVERIFY(!recorder.Outcome().Ended());
  QVERIFY(recorder.WaitForEnd());
  QCOMPARE(*recorder.Outcome().Failure, DownloadFailure::BadAddress);
}

void HttpGetTest::ReportsProgressWithTheAnnouncedSizeOrZero() {
  const QByteArray body(700, 'n');
  for (const Behaviour how : {Behaviour::Normal, Behaviour::NoLength}) {
    TestHttpServer server;
    server.Serve("/news.txt", Answer(body, how));
    HttpGet get(kRoomy);
    get.SetUrl(server.Address() + "/news.txt");
    FetchRecorder recorder(get);
    get.GetString();
    QVERIFY(recorder.WaitForEnd());
    const qint64 announced = how == Behaviour::Normal ? body.size() : 0;
    QVERIFY(!recorder.Outcome().Progress.isEmpty());
    QCOMPARE(recorder.Outcome().Progress.last(), qMakePair(announced, qint64(body.size())));
    for (const auto& [total, read] : recorder.Outcome().Progress) QCOMPARE(total, announced);
  }
}

void HttpGetTest::IgnoresARequestWhileAFetchRuns() {
  HeldFetch fetch;
  FetchRecorder recorder(fetch.Get);
  QVERIFY(fetch.StartAndWaitUntilHeld());
  fetch.PointAtSecond();
  fetch.Get.GetString();
  fetch.Server.ReleaseHeld();
  QVERIFY(recorder.WaitForEnd());
  QCOMPARE(*recorder.Outcome().Text, QByteArray("first"));
  QCOMPARE(fetch.Server.Requests("/second.txt"), 0);
}

void HttpGetTest::ReportsNothingForAnAbortedFetch() {
  HeldFetch fetch;
  QVERIFY(fetch.StartAndWaitUntilHeld());
  fetch.Get.Abort();
  QVERIFY(!fetch.Get.Busy());
  FetchRecorder recorder(fetch.Get);
  fetch.Server.ReleaseHeld();
  // A new fetch runs at once, and only its own text is reported.
  fetch.PointAtSecond();
  fetch.Get.GetString();
  QVERIFY(recorder.WaitForEnd());
  QCOMPARE(*recorder.Outcome().Text, QByteArray("second"));
  QVERIFY(recorder.Outcome().Progress.size() >= 1);
  for (const auto& [total, read] : recorder.Outcome().Progress) QCOMPARE(total, qint64(6));
}

void HttpGetTest::FailsWhenNothingListens() {
  QString address;
  {
    TestHttpServer closed;
    address = closed.Address();
  }
  HttpGet get(kRoomy);
  get.SetUrl(address + "/news.txt");
  FetchRecorder recorder(get);
  get.GetString();
  QVERIFY(recorder.WaitForEnd());
  QCOMPARE(*recorder.Outcome().Failure, DownloadFailure::Network);
}

}  // namespace zelvo::test

QTEST_MAIN(zelvo::test::HttpGetTest)
#include "http_get_test.moc"
