/*
 * Computes WCAG luminance and contrast ratios and picks a text colour from them; ReadableOn
 * compares each candidate with the background through ContrastRatio.
 */
#include "ui/look/readable_colours.h"

#include <algorithm>
#include <cmath>

namespace zelvo::ui {
namespace {

// One sRGB channel (0..1) made linear.
double Linear(double channel) {
  // For example, 0.5 gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& first, const QColor& second) {
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  // White on black gives (1 + 0.05) / (0 + 0.05) = 21; equal colours give 1.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableOn(const QColor& background, const QColor& wanted, std::initializer_list<QColor> others) {
  if (ContrastRatio(wanted, background) >= kReadableContrast) return wanted;
  QColor best = wanted;
  for (const QColor& other : others) {
    if (ContrastRatio(other, background) >= kReadableContrast) return other;
    // Strictly greater, so among equally poor candidates the earliest stays, with `wanted` ahead
    // of all.
    if (ContrastRatio(other, background) > ContrastRatio(best, background)) best = other;
  }
  return best;
}

QVariant StripedRowColour(int row, int role) {
  if (role == Qt::BackgroundRole) return row % 2 == 1 ? QColor(240, 245, 255) : QColor(Qt::white);
  if (role == Qt::ForegroundRole) return QColor(Qt::black);
  return {};
}

}  // namespace zelvo::ui
