/*
 * Turns the program's font settings and paper names into what the book drawing uses: Qt page
 * sizes, a default font size per paper and a BookStyle of family, size and four colours.
 */
#include "ui/print/book_style.h"

#include <algorithm>

#include "ui/text/qt_cp1251.h"

namespace zelvo::print {
namespace {

QColor ColourOf(TColor colour, bool blackOnWhite) {
  // Black on white prints every colour of the style black.
  if (blackOnWhite) return Qt::black;
  return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

}  // namespace

std::optional<Paper> PaperFromName(std::string_view name) {
  if (name == "A4") return Paper::A4;
  if (name == "Letter") return Paper::Letter;
  if (name == "A5") return Paper::A5;
  return std::nullopt;
}

QPageSize PageSizeOf(Paper paper) {
  switch (paper) {
    case Paper::Letter:
      return QPageSize(QPageSize::Letter);
    case Paper::A5:
      return QPageSize(QPageSize::A5);
    case Paper::A4:
      break;
  }
  // A4 is also what any other value gives.
  return QPageSize(QPageSize::A4);
}

// A5 pages get 10 points, every other paper 11.
double DefaultFontSize(Paper paper) { return paper == Paper::A5 ? 10 : 11; }

BookStyle StyleFromFont(const FontTP& font, bool blackOnWhite) {
  BookStyle style;
  // An empty font name falls back to the default one.
  style.FontFamily = FromCp1251(font.FontName.empty() ? font.DefFontName : font.FontName);
  style.FontSize = std::clamp(static_cast<double>(font.FontSize), kSmallestFontSize, kLargestFontSize);
  style.Name = ColourOf(font.ColorName, blackOnWhite);
  style.Info = ColourOf(font.ColorInfo, blackOnWhite);
  style.Text = ColourOf(font.ColorText, blackOnWhite);
  style.Refrain = ColourOf(font.ColorRefrain, blackOnWhite);
  return style;
}

}  // namespace zelvo::print
