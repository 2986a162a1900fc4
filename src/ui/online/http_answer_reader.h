#pragma once
// Reads one HTTP/1.1 answer as its bytes arrive: the status line, the headers and the body
// however it is framed (a size announced, chunks, or the connection's end). An answer is
// complete only when its framing says so: a body shorter than its announced size, or chunks
// without the last, empty one, are cut short however the connection ended, and are never
// taken as the answer. The head, every chunk's size line and the body are bounded, so a
// server cannot make the reader hold more than the bounds however it sends.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

namespace zelvo {

class HttpAnswerReader {
 public:
  enum class State {
    Head,       // the status line and headers are still arriving
    Body,       // the head is complete, the body is arriving
    Complete,   // the whole answer has arrived
    Malformed,  // the answer is not HTTP, or its head or framing is broken or too long
    TooLarge,   // the body (announced or received) passes the bound
    Cut,        // the connection ended before the answer was complete
  };

  explicit HttpAnswerReader(qint64 maxBody) : maxBody_(maxBody) {}

  // Takes the bytes that arrived next; bytes past the end of the answer are ignored.
  void Take(QByteArrayView bytes);
  // The connection has ended: the end of a body that runs until then, else a cut.
  void ConnectionEnded();

  State Current() const { return state_; }
  bool Ended() const { return state_ != State::Head && state_ != State::Body; }
  // True once any byte of an answer has arrived.
  bool Started() const { return started_; }
  // True once the head of the final answer (informational ones are skipped) is complete.
  bool HeadComplete() const { return headComplete_; }
  int Status() const { return status_; }
  // The value of the header (the first when repeated), empty when absent.
  QByteArray Header(QByteArrayView name) const;
  // The size announced by Content-Length; 0 when none was announced.
  qint64 Announced() const { return announced_ > 0 ? announced_ : 0; }
  const QByteArray& Body() const { return body_; }

 private:
  enum class Framing { None, Length, Chunked, UntilClose };
  enum class ChunkPart { Size, Data, DataEnd, Trailers };

  bool TakeLine(QByteArrayView& bytes, qsizetype bound, QByteArray& line);
  void HeadLine(const QByteArray& line);
  void HeadEnded();
  void TakeBody(QByteArrayView& bytes);
  void TakeChunked(QByteArrayView& bytes);
  void Append(QByteArrayView bytes);
  void Fail(State state) { state_ = state; }

  qint64 maxBody_;
  State state_ = State::Head;
  bool started_ = false;
  QByteArray line_;     // the part of a line that has arrived
  qsizetype headBytes_ = 0;  // of the head and the trailers, bounded together
  bool headComplete_ = false;
  int status_ = 0;  // 0 until a status line arrives
  QList<QPair<QByteArray, QByteArray>> headers_;  // names in lower case
  Framing framing_ = Framing::None;
  ChunkPart chunkPart_ = ChunkPart::Size;
  qint64 announced_ = -1;
  qint64 remaining_ = 0;  // of the announced body or the chunk
  QByteArray body_;
};

}  // namespace zelvo
