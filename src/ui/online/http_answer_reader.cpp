#include "ui/online/http_answer_reader.h"

#include <algorithm>

namespace zelvo {
namespace {

// The status line and headers together, and the trailers after the last chunk: far more
// than any site needs, little enough to hold.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
// A chunk's size line with its extensions.
constexpr qsizetype kMaxChunkSizeLine = 4 * 1024;
// Sizes of up to 15 digits (in hexadecimal or decimal) cannot overflow a qint64.
constexpr qsizetype kMaxSizeDigits = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A size of digits only (decimal or hexadecimal); -1 when it is none.
qint64 ParseSize(QByteArrayView digits, int base) {
  if (digits.isEmpty() || digits.size() > kMaxSizeDigits) return -1;
  bool ok = false;
  const qint64 size = digits.toLongLong(&ok, base);
  const bool allDigits = std::all_of(digits.begin(), digits.end(), [base](char c) {
    return IsDigit(c) || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
  });
  return ok && allDigits ? size : -1;
}

// "HTTP/1.x NNN" and an optional reason; the status, or -1 for anything else.
int ParseStatusLine(const QByteArray& line) {
  if (line.size() < 12 || !line.startsWith("HTTP/1.") || !IsDigit(line[7]) || line[8] != ' ') return -1;
  if (line.size() > 12 && line[12] != ' ') return -1;
  const qint64 status = ParseSize(QByteArrayView(line).sliced(9, 3), 10);
  return status >= 100 ? int(status) : -1;
}

}  // namespace

void HttpAnswerReader::Take(QByteArrayView bytes) {
  if (!bytes.isEmpty()) started_ = true;
  while (!bytes.isEmpty() && !Ended()) {
    if (state_ != State::Head) {
      TakeBody(bytes);
      continue;
    }
    QByteArray line;
    if (!TakeLine(bytes, kMaxHeadBytes - headBytes_, line)) continue;
    headBytes_ += line.size() + 2;
    HeadLine(line);
  }
}

void HttpAnswerReader::ConnectionEnded() {
  if (Ended()) return;
  state_ = state_ == State::Body && framing_ == Framing::UntilClose ? State::Complete : State::Cut;
}

QByteArray HttpAnswerReader::Header(QByteArrayView name) const {
  const QByteArray lower = name.toByteArray().toLower();
  for (const auto& [headerName, value] : headers_) {
    if (headerName == lower) return value;
  }
  return {};
}

// True when a whole line (without its line end, CR LF or a bare LF) has arrived; the bytes
// taken are removed from `bytes`. A line longer than `bound` makes the answer malformed.
bool HttpAnswerReader::TakeLine(QByteArrayView& bytes, qsizetype bound, QByteArray& line) {
  const qsizetype end = bytes.indexOf('\n');
  const qsizetype taken = end < 0 ? bytes.size() : end + 1;
  if (line_.size() + taken > bound) {
    Fail(State::Malformed);
    return false;
  }
  line_ += bytes.first(taken);
  bytes = bytes.sliced(taken);
  if (end < 0) return false;
  line = line_.chopped(1);
  if (line.endsWith('\r')) line.chop(1);
  line_.clear();
  return true;
}

void HttpAnswerReader::HeadLine(const QByteArray& line) {
  if (status_ == 0) {
    status_ = ParseStatusLine(line);
    if (status_ < 0) Fail(State::Malformed);
    return;
  }
  if (line.isEmpty()) {
    HeadEnded();
    return;
  }
  // Lines folded onto the one before are obsolete and refused, as are names with blanks.
  const qsizetype colon = line.indexOf(':');
  const QByteArray name = line.left(colon).toLower();
  if (colon <= 0 || name.contains(' ') || name.contains('\t')) {
    Fail(State::Malformed);
    return;
  }
  headers_.append({name, line.mid(colon + 1).trimmed()});
}

// Decides how the body is framed, as HTTP/1.1 does: a transfer coding first, then the
// announced size, else the connection's end.
void HttpAnswerReader::HeadEnded() {
  if (status_ < 200) {
    // We never ask to switch protocols; any other informational answer precedes the answer.
    if (status_ == 101) {
      Fail(State::Malformed);
    } else {
      status_ = 0;
      headers_.clear();
    }
    return;
  }
  headComplete_ = true;
  state_ = State::Body;
  if (status_ == 204 || status_ == 304) {
    state_ = State::Complete;
    return;
  }
  QList<QByteArray> codings;
  QList<QByteArray> lengths;
  for (const auto& [name, value] : std::as_const(headers_)) {
    if (name == "transfer-encoding") codings += value.split(',');
    if (name == "content-length") lengths += value.split(',');
  }
  if (!codings.isEmpty()) {
    framing_ = codings.last().trimmed().toLower() == "chunked" ? Framing::Chunked : Framing::UntilClose;
    return;
  }
  if (lengths.isEmpty()) {
    framing_ = Framing::UntilClose;
    return;
  }
  // A size repeated must be the same size every time.
  announced_ = ParseSize(lengths.first().trimmed(), 10);
  for (const QByteArray& length : std::as_const(lengths)) {
    if (ParseSize(length.trimmed(), 10) != announced_) announced_ = -1;
  }
  framing_ = Framing::Length;
  remaining_ = announced_;
  if (announced_ < 0) {
    Fail(State::Malformed);
  } else if (announced_ > maxBody_) {
    Fail(State::TooLarge);
  } else if (announced_ == 0) {
    state_ = State::Complete;
  }
}

void HttpAnswerReader::TakeBody(QByteArrayView& bytes) {
  switch (framing_) {
    case Framing::Length: {
      const qsizetype taken = std::min<qint64>(remaining_, bytes.size());
      Append(bytes.first(taken));
      bytes = bytes.sliced(taken);
      remaining_ -= taken;
      if (remaining_ == 0 && state_ == State::Body) state_ = State::Complete;
      return;
    }
    case Framing::Chunked:
      TakeChunked(bytes);
      return;
    case Framing::UntilClose:
    case Framing::None:
      Append(bytes);
      bytes = {};
      return;
  }
}

void HttpAnswerReader::TakeChunked(QByteArrayView& bytes) {
  QByteArray line;
  switch (chunkPart_) {
    case ChunkPart::Size: {
      if (!TakeLine(bytes, kMaxChunkSizeLine, line)) return;
      const qsizetype extension = line.indexOf(';');
      remaining_ = ParseSize(QByteArrayView(line).first(extension < 0 ? line.size() : extension).trimmed(), 16);
      if (remaining_ < 0) {
        Fail(State::Malformed);
      } else if (remaining_ > maxBody_ - body_.size()) {
        Fail(State::TooLarge);
      } else {
        chunkPart_ = remaining_ == 0 ? ChunkPart::Trailers : ChunkPart::Data;
      }
      return;
    }
    case ChunkPart::Data: {
      const qsizetype taken = std::min<qint64>(remaining_, bytes.size());
      Append(bytes.first(taken));
      bytes = bytes.sliced(taken);
      remaining_ -= taken;
      if (remaining_ == 0) chunkPart_ = ChunkPart::DataEnd;
      return;
    }
    case ChunkPart::DataEnd:
      if (!TakeLine(bytes, 2, line)) return;
      if (!line.isEmpty()) Fail(State::Malformed);
      chunkPart_ = ChunkPart::Size;
      return;
    case ChunkPart::Trailers:
      if (!TakeLine(bytes, kMaxHeadBytes - headBytes_, line)) return;
      headBytes_ += line.size() + 2;
      if (line.isEmpty()) state_ = State::Complete;
      return;
  }
}

void HttpAnswerReader::Append(QByteArrayView bytes) {
  if (body_.size() + bytes.size() > maxBody_) {
    Fail(State::TooLarge);
    return;
  }
  body_ += bytes;
}

}  // namespace zelvo
