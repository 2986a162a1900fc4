#pragma once
// How a printed text or a songbook looks: the paper, the font and the four colours of the
// text view's page, and whether every text begins on a page of its own.
#include <QColor>
#include <QPageSize>
#include <QString>
#include <optional>
#include <string_view>

#include "core/app/app_state.h"

namespace zelvo::print {

enum class Paper { A4, Letter, A5 };

// "A4", "Letter" or "A5", as the command line and the settings name them.
std::optional<Paper> PaperFromName(std::string_view name);
QPageSize PageSizeOf(Paper paper);

// The body size a printed page reads well in: 11 points on A4 and Letter, 10 on A5.
double DefaultFontSize(Paper paper);
// The body sizes a book may be set in, in points.
inline constexpr double kSmallestFontSize = 6;
inline constexpr double kLargestFontSize = 48;

struct BookStyle {
  QString FontFamily;
  double FontSize = 10;  // points
  QColor Name, Info, Text, Refrain;
  bool EachTextOnNewPage = true;
};

// The user's font and colours; all black when `blackOnWhite`. A font size beyond what fits
// a page is brought into kSmallestFontSize to kLargestFontSize, so a stored size cannot make
// a page per letter.
BookStyle StyleFromFont(const FontTP& font, bool blackOnWhite);

}  // namespace zelvo::print
