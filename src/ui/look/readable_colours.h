#pragma once
// Colours that stay readable whatever the desktop's palette. A background the program fixes
// gets a text colour the program fixes too: a dark palette's light text on the lists' light
// rows would hardly show.
#include <QColor>
#include <QVariant>
#include <initializer_list>

namespace zelvo::ui {

// The contrast a text needs against its background to be read with ease (WCAG, level AA).
inline constexpr double kReadableContrast = 4.5;
// The contrast of black on white, the most there is.
inline constexpr double kMostContrast = 21.0;

// WCAG's relative luminance of an sRGB colour: 0 for black, 1 for white.
double RelativeLuminance(const QColor& colour);
// WCAG's contrast ratio of two colours, from 1 (equal) to 21 (black on white).
double ContrastRatio(const QColor& first, const QColor& second);

// `wanted` where it reads with ease on `background`; else the first of `others` that does,
// or failing all, the one that reads best there.
QColor ReadableOn(const QColor& background, const QColor& wanted, std::initializer_list<QColor> others);

// The striped rows of the search results and the artist list: odd rows (counting from 0)
// RGB(240, 245, 255), even ones white, text black. For Qt::BackgroundRole and
// Qt::ForegroundRole the row's colour; nothing for other roles.
QVariant StripedRowColour(int row, int role);

}  // namespace zelvo::ui
