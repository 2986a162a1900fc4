// The reader of one HTTP answer, given the bytes a server might send: whole at once and
// one byte at a time alike, only an answer its framing calls complete is complete, and a
// broken or oversized one is told apart.
#include <QTest>

#include "ui/online/http_answer_reader.h"

// Lets QTest data columns and QCOMPARE carry the reader's State enum.
Q_DECLARE_METATYPE(zelvo::HttpAnswerReader::State)

namespace zelvo::test {

using State = HttpAnswerReader::State;

// Each row is fed to two readers, once whole and once byte by byte, and both must agree with the
// row.
class HttpAnswerReaderTest : public QObject {
  Q_OBJECT
 private slots:
  void ReadsAnswersAsTheirFramingSays_data();
  void ReadsAnswersAsTheirFramingSays();
};

// `bytes` arrive, then the connection ends; the reader ends in `state` with `body`.
void HttpAnswerReaderTest::ReadsAnswersAsTheirFramingSays_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<State>("state");
  QTest::addColumn<QByteArray>("body");
  // Status is 0 when no final status line has been read yet, and -1 when the first line is not an
  // HTTP status line.
  QTest::addColumn<int>("status");
  const QByteArray ok = "HTTP/1.1 200 OK\r\n";
  const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
  QTest::newRow("sized") << ok + "Content-Length: 5\r\n\r\nhello" << State::Complete << QByteArray("hello") << 200;
  QTest::newRow("sized, bytes after it ignored")
      << ok + "Content-Length: 2\r\n\r\nhello" << State::Complete << QByteArray("he") << 200;
  QTest::newRow("sized, cut") << ok + "Content-Length: 9\r\n\r\nhello" << State::Cut << QByteArray("hello") << 200;
  // The list form "5, 5" counts as the same size as 5, so it does not clash with the first header.
  QTest::newRow("sized twice alike") << ok + "Content-Length: 5\r\nContent-Length: 5, 5\r\n\r\nhello"
                                     << State::Complete << QByteArray("hello") << 200;
  QTest::newRow("sized twice unalike") << ok + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello"
                                       << State::Malformed << QByteArray() << 200;
  // A negative size is refused as malformed, not read as a number.
  QTest::newRow("size not a number") << ok + "Content-Length: -5\r\n\r\nhello" << State::Malformed << QByteArray()
                                     << 200;
  QTest::newRow("size past the bound") << ok + "Content-Length: 101\r\n\r\n" << State::TooLarge << QByteArray()
                                       << 200;
  // A size too big for any integer is malformed rather than too large.
  QTest::newRow("size beyond any number") << ok + "Content-Length: 99999999999999999999\r\n\r\n" << State::Malformed
                                          << QByteArray() << 200;
  // With neither size nor chunks, the body runs until ConnectionEnded, and only then is it
  // complete.
  QTest::newRow("until closed") << ok + "\r\nhello" << State::Complete << QByteArray("hello") << 200;
  QTest::newRow("bare line feeds, old version") << QByteArray("HTTP/1.0 200 OK\nContent-Length: 2\n\nhi")
                                                << State::Complete << QByteArray("hi") << 200;
  // The ";ext=1" chunk extension is skipped; 3 + 2 bytes make "hello".
  QTest::newRow("chunks") << chunked + "3\r\nhel\r\n2;ext=1\r\nlo\r\n0\r\n\r\n" << State::Complete
                          << QByteArray("hello") << 200;
  QTest::newRow("chunks with trailers") << chunked + "5\r\nhello\r\n0\r\nX-Sum: 1\r\n\r\n" << State::Complete
                                        << QByteArray("hello") << 200;
  // With both headers present, chunked framing decides and the size of 1 is ignored.
  QTest::newRow("chunks win over a size") << ok + "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                  "5\r\nhello\r\n0\r\n\r\n"
                                          << State::Complete << QByteArray("hello") << 200;
  QTest::newRow("chunks without the last") << chunked + "5\r\nhello\r\n" << State::Cut << QByteArray("hello") << 200;
  // The zero chunk arrived, but without the blank line that ends the trailers the answer stays
  // cut.
  QTest::newRow("chunks without the end of the trailers")
      << chunked + "5\r\nhello\r\n0\r\n" << State::Cut << QByteArray("hello") << 200;
  QTest::newRow("cut inside a chunk") << chunked + "9\r\nhello" << State::Cut << QByteArray("hello") << 200;
  // The chunk says 2 but "llo" follows where CRLF should be.
  QTest::newRow("chunk longer than it says") << chunked + "2\r\nhello\r\n0\r\n\r\n" << State::Malformed
                                             << QByteArray("he") << 200;
  QTest::newRow("chunk size not hexadecimal") << chunked + "x\r\nhello\r\n" << State::Malformed << QByteArray()
                                              << 200;
  // Hex 65 is 101, past the bound on the size line alone.
  QTest::newRow("chunk past the bound") << chunked + "65\r\n" << State::TooLarge << QByteArray() << 200;
  QTest::newRow("chunks past the bound together")
      << chunked + "40\r\n" + QByteArray(64, 'a') + "\r\n40\r\n" << State::TooLarge << QByteArray(64, 'a') << 200;
  QTest::newRow("received past the bound") << ok + "\r\n" + QByteArray(101, 'a') << State::TooLarge << QByteArray()
                                           << 200;
  QTest::newRow("other codings end with the connection")
      << ok + "Transfer-Encoding: gzip\r\n\r\nzz" << State::Complete << QByteArray("zz") << 200;
  // The 100 and 103 answers are skipped, and the status reported is that of the final 200.
  QTest::newRow("informational answers first") << "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Hints\r\nLink: x\r\n\r\n" +
                                                      ok + "Content-Length: 2\r\n\r\nhi"
                                               << State::Complete << QByteArray("hi") << 200;
  QTest::newRow("only informational") << QByteArray("HTTP/1.1 100 Continue\r\n\r\n") << State::Cut << QByteArray()
                                      << 0;
  // 101 is kept as the status even though the answer is refused.
  QTest::newRow("switching protocols") << QByteArray("HTTP/1.1 101 Switching\r\n\r\n") << State::Malformed
                                       << QByteArray() << 101;
  // A 204 has no body, so the "hello" after the head is not taken.
  QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\nhello") << State::Complete << QByteArray()
                              << 204;
  QTest::newRow("not HTTP") << QByteArray("SSH-2.0-server\r\n") << State::Malformed << QByteArray() << -1;
  QTest::newRow("status of two digits") << QByteArray("HTTP/1.1 20 OK\r\n\r\n") << State::Malformed << QByteArray()
                                        << -1;
  QTest::newRow("folded header") << ok + "X-A: 1\r\n 2\r\n\r\n" << State::Malformed << QByteArray() << 200;
  QTest::newRow("header without a name") << ok + ": 1\r\n\r\n" << State::Malformed << QByteArray() << 200;
  // A head of 70 KiB with no line end is malformed, not too large; the body bound of 100 plays no
  // part here.
  QTest::newRow("head past its bound") << ok + QByteArray(70 * 1024, 'h') << State::Malformed << QByteArray() << 200;
  QTest::newRow("headers past their bound together")
      << ok + QByteArray("X-Flood: flood\r\n").repeated(5000) << State::Malformed << QByteArray() << 200;
  // Empty input stays cut, and Started stays false.
  QTest::newRow("nothing") << QByteArray() << State::Cut << QByteArray() << 0;
}

void HttpAnswerReaderTest::ReadsAnswersAsTheirFramingSays() {
  QFETCH(QByteArray, bytes);
  QFETCH(State, state);
  QFETCH(QByteArray, body);
  QFETCH(int, status);
  HttpAnswerReader whole(100);
  HttpAnswerReader byByte(100);
  whole.Take(bytes);
  // Feeding one byte per call makes the reader keep its place across splits, even between a CR and
  // its LF.
  for (const char byte : bytes) byByte.Take(QByteArrayView(&byte, 1));
  for (HttpAnswerReader* reader : {&whole, &byByte}) {
    // The end of the connection is what turns an until-closed body complete and a short one cut.
    reader->ConnectionEnded();
    QCOMPARE(reader->Current(), state);
    // What a refused answer held is of no further use.
    if (state != State::TooLarge && state != State::Malformed) QCOMPARE(reader->Body(), body);
    QCOMPARE(reader->Status(), status);
    // Started is true exactly when any byte was given.
    QCOMPARE(reader->Started(), !bytes.isEmpty());
  }
}

}  // namespace zelvo::test

// Runs without an application object, since the reader is driven directly with no event loop.
QTEST_APPLESS_MAIN(zelvo::test::HttpAnswerReaderTest)
#include "http_answer_reader_test.moc"
