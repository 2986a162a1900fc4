#include "ui/online/word_elide.h"

namespace zelvo {

QString ElideAtWord(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  const QString ellipsis(QChar(0x2026));
  QString shown = text;
  for (qsizetype blank = shown.lastIndexOf(u' '); blank > 0; blank = shown.lastIndexOf(u' ')) {
    shown = shown.left(blank).trimmed();
    if (metrics.horizontalAdvance(shown + ellipsis) <= width) return shown + ellipsis;
  }
  return metrics.elidedText(text, Qt::ElideRight, width);
}

}  // namespace zelvo
