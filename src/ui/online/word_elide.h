#pragma once
// Shortening a text that does not fit: whole words are dropped from its end and an ellipsis
// takes their place.
#include <QFontMetrics>
#include <QString>

namespace zelvo {

// A one-line label shows no more than this many characters of a text from outside; what
// goes beyond is cut before anything measures it.
inline constexpr qsizetype kMaxLabelText = 256;

// `text`, or its first kMaxLabelText characters and "…".
QString BoundedLabelText(const QString& text);

// `text` when it fits in `width` pixels; otherwise its longest beginning that ends at a word
// and fits with "…" after it. When the first word that has to go would not fit on its own
// either (a long version number), the cut falls inside that word instead, so that its
// beginning stays in view. The text is measured a bounded number of times, whatever its
// length.
QString ElideAtWord(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace zelvo
