// The download component against a real HTTP server on 127.0.0.1 that behaves and
// misbehaves: every fetch ends, with the whole text or with the right failure.
#include <QSignalSpy>
#include <QTest>
#include <list>

#include "fetch_outcome.h"
#include "peak_memory.h"
#include "test_http_server.h"
#include "test_tls_server.h"
#include "ui/online/http_get.h"

Q_DECLARE_METATYPE(zelvo::DownloadLimits)
Q_DECLARE_METATYPE(zelvo::test::Behaviour)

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
  void StopsReceivingOnceALimitIsPassed_data();
  void StopsReceivingOnceALimitIsPassed();
  void FollowsRedirectChains_data();
  void FollowsRedirectChains();
  void OffersNoCredentials();
  void NeverUnpacksACompressedAnswer();
  void TakesOnlyAWholeAnswerAlsoWhenResent_data();
  void TakesOnlyAWholeAnswerAlsoWhenResent();
  void NamesTheCausesOfARefusedCertificate_data();
  void NamesTheCausesOfARefusedCertificate();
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
  QTest::newRow("404") << TestResponse{404, "Not found", Behaviour::Normal, {}, {}} << kRoomy << QByteArray()
                       << int(DownloadFailure::HttpStatus);
  QTest::newRow("500 with a body") << TestResponse{500, body, Behaviour::Normal, {}, {}} << kRoomy << QByteArray()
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
  QTest::newRow("redirect to itself") << Redirect("/file.txt") << kRoomy << QByteArray()
                                      << int(DownloadFailure::TooManyRedirects);
  QTest::newRow("redirect without a target") << Redirect({}) << kRoomy << QByteArray()
                                             << int(DownloadFailure::HttpStatus);
  QTest::newRow("only an informational answer") << TestResponse{100, {}, Behaviour::Normal, {}, {}}
                                                << DownloadLimits{1000, 2'000, 60'000} << QByteArray()
                                                << int(DownloadFailure::Network);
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

// Every way a body can arrive is cut at the cap, and a server that never gets to the point
// is left at the deadline: the fetch ends, the connection is closed at once and the memory
// of the download stays small, while the event loop runs on.
void HttpGetTest::StopsReceivingOnceALimitIsPassed_data() {
  QTest::addColumn<TestResponse>("response");
  QTest::addColumn<DownloadLimits>("limits");
  QTest::addColumn<int>("failure");
  const QByteArray block(4096, 'z');
  const DownloadLimits versionFile{64 * 1024, 30'000, 60'000};
  QTest::newRow("endless chunked") << Answer(block, Behaviour::EndlessChunked) << versionFile
                                   << int(DownloadFailure::TooLarge);
  QTest::newRow("endless until closed") << Answer(block, Behaviour::EndlessNoLength) << versionFile
                                        << int(DownloadFailure::TooLarge);
  QTest::newRow("header flood past the start time")
      << Answer(block, Behaviour::HeaderFlood) << DownloadLimits{1000, 400, 60'000} << int(DownloadFailure::Timeout);
  QTest::newRow("trickle past the total time")
      << Answer(block, Behaviour::Trickle) << DownloadLimits{1'000'000, 30'000, 400} << int(DownloadFailure::Timeout);
  QTest::newRow("silence past the start time")
      << Answer(block, Behaviour::Silent) << DownloadLimits{1000, 400, 60'000} << int(DownloadFailure::Timeout);
}

void HttpGetTest::StopsReceivingOnceALimitIsPassed() {
  QFETCH(TestResponse, response);
  QFETCH(DownloadLimits, limits);
  QFETCH(int, failure);
  TestHttpServer server;
  server.Serve("/file.txt", response);
  PeakMemory memory;
  HttpGet get(limits);
  get.SetUrl(server.Address() + "/file.txt");
  FetchRecorder recorder(get);
  int ticks = 0;
  QTimer ticker;
  connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
  ticker.start(5);
  get.GetString();
  QVERIFY(recorder.WaitForEnd());
  QCOMPARE(int(*recorder.Outcome().Failure), failure);
  QVERIFY(ticks > 0);
  QTRY_COMPARE_WITH_TIMEOUT(server.OpenConnections(), 0, 30'000);
  QCOMPARE(server.Connections(), 1);
  memory.VerifyGrowthBelowMegabytes(50);
}

// "/hop0" leads through `hops` redirects (absolute addresses and paths by turns) to
// "/end.txt", whose answer is the text or never comes.
void HttpGetTest::FollowsRedirectChains_data() {
  QTest::addColumn<int>("hops");
  QTest::addColumn<bool>("keepAlive");
  QTest::addColumn<Behaviour>("end");
  QTest::addColumn<int>("failure");
  QTest::newRow("3 hops, kept alive") << 3 << true << Behaviour::Normal << kNoFailure;
  QTest::newRow("5 hops, kept alive") << 5 << true << Behaviour::Normal << kNoFailure;
  QTest::newRow("3 hops, closed") << 3 << false << Behaviour::Normal << kNoFailure;
  QTest::newRow("5 hops, closed") << 5 << false << Behaviour::Normal << kNoFailure;
  QTest::newRow("6 hops") << 6 << true << Behaviour::Normal << int(DownloadFailure::TooManyRedirects);
  QTest::newRow("to an address that never answers")
      << 2 << true << Behaviour::Silent << int(DownloadFailure::Timeout);
}

void HttpGetTest::FollowsRedirectChains() {
  QFETCH(int, hops);
  QFETCH(bool, keepAlive);
  QFETCH(Behaviour, end);
  QFETCH(int, failure);
  TestHttpServer server;
  server.SetKeepAlive(keepAlive);
  for (int hop = 0; hop < hops; ++hop) {
    const QString next = hop + 1 < hops ? QStringLiteral("/hop%1").arg(hop + 1) : QStringLiteral("/end.txt");
    server.Serve(QStringLiteral("/hop%1").arg(hop), Redirect((hop % 2 ? server.Address() + next : next).toLatin1()));
  }
  server.Serve("/end.txt", Answer("the end", end));
  // Every request, the redirected ones too, has its own time to begin.
  HttpGet get({1000, 1'500, 60'000});
  get.SetUrl(server.Address() + "/hop0");
  FetchRecorder recorder(get);
  get.GetString();
  QVERIFY(recorder.WaitForEnd());
  if (failure == kNoFailure) {
    QCOMPARE(*recorder.Outcome().Text, QByteArray("the end"));
  } else {
    QCOMPARE(int(*recorder.Outcome().Failure), failure);
  }
  for (int hop = 0; hop < std::min(hops, 6); ++hop) QCOMPARE(server.Requests(QStringLiteral("/hop%1").arg(hop)), 1);
  QCOMPARE(server.Requests("/end.txt"), hops <= 5 ? 1 : 0);
}

// A site that asks for a login, even the system's single sign-on, is refused without a
// second request, and no credentials ever reach it.
void HttpGetTest::OffersNoCredentials() {
  TestHttpServer server;
  server.SetKeepAlive(true);
  for (const QByteArray challenge : {"Negotiate", "NTLM", "Basic realm=\"site\"", "Digest realm=\"site\", nonce=\"1\""}) {
    server.Serve("/file.txt", {401, "login", Behaviour::Normal, {}, "WWW-Authenticate: " + challenge + "\r\n"});
    server.Serve("/proxy.txt", {407, "login", Behaviour::Normal, {}, "Proxy-Authenticate: " + challenge + "\r\n"});
    for (const QString path : {"/file.txt", "/proxy.txt"}) {
      HttpGet get(kRoomy);
      get.SetUrl(server.Address() + path);
      FetchRecorder recorder(get);
      get.GetString();
      QVERIFY(recorder.WaitForEnd());
      QCOMPARE(*recorder.Outcome().Failure, DownloadFailure::HttpStatus);
    }
  }
  QCOMPARE(server.Heads().size(), 8);
  for (const QByteArray& head : server.Heads()) QVERIFY2(!head.toLower().contains("authorization"), head.constData());
}

// Answers are asked for uncompressed; one compressed anyway stays as it came, a few KiB,
// and is never unpacked into its 16 MiB.
void HttpGetTest::NeverUnpacksACompressedAnswer() {
  TestHttpServer server;
  server.Serve("/file.txt", Answer({}, Behaviour::DeflateBomb));
  PeakMemory memory;
  HttpGet get(kNewsFileLimits);
  get.SetUrl(server.Address() + "/file.txt");
  FetchRecorder recorder(get);
  get.GetString();
  QVERIFY(recorder.WaitForEnd());
  QVERIFY(recorder.Outcome().Text);
  QVERIFY(recorder.Outcome().Text->size() < 64 * 1024);
  QVERIFY(server.Heads().value(0).contains("\r\nAccept-Encoding: identity"));
  memory.VerifyGrowthBelowMegabytes(10);
}

// Only a whole answer is ever taken, however the request came to be answered: on the
// first request, or on the request sent again after the server closed a connection
// without a word (as it does with a kept-alive connection it has just closed). An answer
// cut short — chunks without the last, empty one, a chunk cut in its middle, a body
// shorter than its announced size, a connection closed at once every time — fails as
// broken, and a cut answer is never asked for again. The answers of "/file.txt" come in
// turn; the last of `fetches` fetches is checked.
void HttpGetTest::TakesOnlyAWholeAnswerAlsoWhenResent_data() {
  QTest::addColumn<QList<TestResponse>>("answers");
  QTest::addColumn<int>("fetches");
  QTest::addColumn<QByteArray>("text");  // empty: the fetch must fail
  QTest::addColumn<int>("requests");     // of "/file.txt", by the end
  const QByteArray body = "[Version]2.2[/Version]\r\n[Update]7[/Update]\r\n";
  const TestResponse whole = Answer(body, Behaviour::Chunked);
  const TestResponse dropped = Answer(body, Behaviour::Dropped);
  QTest::newRow("whole") << QList{whole} << 1 << body << 1;
  QTest::newRow("whole with its size") << QList{Answer(body)} << 1 << body << 1;
  QTest::newRow("dropped, then whole on the re-send") << QList{dropped, whole} << 1 << body << 2;
  QTest::newRow("kept alive, then dropped and whole on the re-send")
      << QList{whole, dropped, whole} << 2 << body << 3;
  const std::pair<const char*, Behaviour> cuts[] = {
      {"chunks without the last", Behaviour::CutChunked},
      {"cut inside a chunk", Behaviour::CutMidChunk},
      {"shorter than announced", Behaviour::ShortLength},
      {"closed at once", Behaviour::Dropped},
  };
  for (const auto& [name, how] : cuts) {
    const TestResponse cut = Answer(body, how);
    // A connection closed at once is asked again once; a cut answer never.
    const int again = how == Behaviour::Dropped ? 1 : 0;
    QTest::addRow("%s", name) << QList{cut} << 1 << QByteArray() << 1 + again;
    QTest::addRow("%s, every time", name) << QList{cut} << 3 << QByteArray() << 3 * (1 + again);
    QTest::addRow("%s, then whole", name) << QList{cut, whole} << 1 << (again ? body : QByteArray()) << 1 + again;
    QTest::addRow("dropped, then %s on the re-send", name) << QList{dropped, cut} << 1 << QByteArray() << 2;
    QTest::addRow("kept alive, then %s", name) << QList{whole, cut} << 2 << QByteArray() << 2 + again;
    QTest::addRow("kept alive, then dropped and %s on the re-send", name)
        << QList{whole, dropped, cut} << 2 << QByteArray() << 3;
  }
}

void HttpGetTest::TakesOnlyAWholeAnswerAlsoWhenResent() {
  QFETCH(QList<TestResponse>, answers);
  QFETCH(int, fetches);
  QFETCH(QByteArray, text);
  QFETCH(int, requests);
  TestHttpServer server;
  server.SetKeepAlive(true);
  server.ServeInTurn("/file.txt", answers);
  std::list<FetchRecorder> recorders;  // each outlives the fetches it hears
  HttpGet get(kRoomy);
  get.SetUrl(server.Address() + "/file.txt");
  for (int fetch = 0; fetch < fetches; ++fetch) {
    FetchRecorder& recorder = recorders.emplace_back(get);
    get.GetString();
    QVERIFY(recorder.WaitForEnd());
  }
  const FetchOutcome& last = recorders.back().Outcome();
  if (text.isEmpty()) {
    QVERIFY2(!last.Text, last.Text ? last.Text->constData() : "");
    QCOMPARE(*last.Failure, DownloadFailure::Network);
    QCOMPARE(last.Message, QStringLiteral("Соединение с сайтом прервано"));
  } else {
    QCOMPARE(last.Text.value_or("(none)"), text);
  }
  QCOMPARE(server.Requests("/file.txt"), requests);
}

// A site whose certificate the system does not trust: the fetch fails and says why.
void HttpGetTest::NamesTheCausesOfARefusedCertificate_data() {
  QTest::addColumn<QString>("subjectAltName");
  QTest::addColumn<QString>("message");
  const QString refused = "Не удалось связаться с сайтом: сертификат сайта не принят: ";
  const QString selfSigned = "он подписан самим сайтом, а не удостоверяющим центром";
  QTest::newRow("self-signed for this address") << "IP:127.0.0.1" << refused + selfSigned;
  QTest::newRow("self-signed for another site")
      << "DNS:other.example" << refused + "он выдан для другого сайта; " + selfSigned;
}

void HttpGetTest::NamesTheCausesOfARefusedCertificate() {
  QFETCH(QString, subjectAltName);
  QFETCH(QString, message);
  TestTlsServer server;
  if (!server.Start(subjectAltName)) QSKIP("openssl or TLS is not available here");
  HttpGet get(kRoomy);
  get.SetUrl(server.Address() + "/file.txt");
  FetchRecorder recorder(get);
  get.GetString();
  QVERIFY(recorder.WaitForEnd());
  QCOMPARE(*recorder.Outcome().Failure, DownloadFailure::Network);
  QVERIFY2(recorder.Outcome().Message == message, qPrintable(recorder.Outcome().Message));
}

}  // namespace zelvo::test

QTEST_MAIN(zelvo::test::HttpGetTest)
#include "http_get_test.moc"
