#include "ui/online/word_elide.h"

namespace zelvo {

namespace {

const QChar kEllipsis(0x2026);

}  // namespace

QString BoundedLabelText(const QString& text) {
  return text.size() > kMaxLabelText ? text.left(kMaxLabelText) + kEllipsis : text;
}

QString ElideAtWord(const QString& text, const QFontMetrics& metrics, int width) {
  const QString ellipsis(kEllipsis);
  const QString bounded = BoundedLabelText(text);
  if (bounded.size() == text.size() && metrics.horizontalAdvance(text) <= width) return text;
  // The longest beginning that fits, cut anywhere: one measurement of the whole text.
  const QString cut = metrics.elidedText(bounded, Qt::ElideRight, width);
  qsizetype kept = 0;
  while (kept < cut.size() && kept < bounded.size() && cut[kept] == bounded[kept]) ++kept;
  // Back to the end of the last whole word within it.
  const qsizetype blank = bounded.lastIndexOf(u' ', kept);
  const QString words = blank > 0 ? bounded.left(blank).trimmed() : QString();
  if (words.isEmpty()) return cut;
  qsizetype dropped = blank;
  while (dropped < bounded.size() && bounded[dropped] == u' ') ++dropped;
  qsizetype next = bounded.indexOf(u' ', dropped);
  if (next < 0) next = bounded.size();
  const QString firstDropped = bounded.mid(dropped, next - dropped);
  if (metrics.horizontalAdvance(firstDropped + ellipsis) > width) return cut;
  return words + ellipsis;
}

}  // namespace zelvo
