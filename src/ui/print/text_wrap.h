#pragma once
// A paragraph of a printed page broken into lines of a given width: at word boundaries or,
// for a word longer than the line (a long title without spaces), anywhere in it.
#include <QString>
#include <Qt>
#include <memory>

class QFont;
class QPaintDevice;
class QTextLayout;

namespace zelvo::print {

// The lines stand one below the other from 0; each is aligned in `width` by `alignment`.
std::unique_ptr<QTextLayout> WrapText(const QString& text, const QFont& font, QPaintDevice* device, double width,
                                      Qt::Alignment alignment = Qt::AlignLeft);

// The sum of the lines' heights, the height the lines take one below the other.
double HeightOf(const QTextLayout& layout);

}  // namespace zelvo::print
