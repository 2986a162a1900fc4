#pragma once
// Shortening a text that does not fit: whole words are dropped from its end and an ellipsis
// takes their place.
#include <QFontMetrics>
#include <QString>

namespace zelvo {

// `text` when it fits in `width` pixels; otherwise its longest beginning that ends at a word
// and fits with "…" after it; a first word alone too wide is cut inside the word.
QString ElideAtWord(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace zelvo
