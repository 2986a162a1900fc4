#pragma once
// Settings and helpers shared by the page and writer tests.
#include <string>
#include <string_view>

#include "core/app/app_state.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"

namespace zelvo::testing_support {

// Arial 10, the title pure red, information green, verses blue, refrains grey.
inline FontTP TestFont() {
  FontTP font;
  font.FontName = "Arial";
  font.FontSize = 10;
  font.ColorName = MakeColor(0xFF, 0x00, 0x00);
  font.ColorInfo = MakeColor(0x00, 0x80, 0x00);
  font.ColorText = MakeColor(0x00, 0x00, 0xFF);
  font.ColorRefrain = MakeColor(0x80, 0x80, 0x80);
  return font;
}

inline std::string Cp(std::string_view utf8) { return Utf8ToCp1251(utf8); }

// The page split into its lines; fails the test when a line is not ended by CR LF.
Lines PageLines(const std::string& page);

}  // namespace zelvo::testing_support
