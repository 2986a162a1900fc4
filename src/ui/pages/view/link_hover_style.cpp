/*
 * Reads the colour and underline that "a:hover" rules set, with a simple scan and no full CSS
 * parser. Comments are stripped first. Each "selectors { declarations }" block is found by brace
 * search. Blocks whose selector list names exactly "a:hover" apply their declarations, in sheet
 * order, to one shared style.
 */
#include "ui/pages/view/link_hover_style.h"

#include <algorithm>
#include <cctype>

namespace zelvo::ui {
namespace {

// Empty when the text is all whitespace. Otherwise the trimmed text is lowercased byte by byte, so
// the selector and property comparisons below ignore case.
std::string LowerTrimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\f");
  std::string lower(text.substr(first, last - first + 1));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string WithoutComments(std::string_view css) {
  std::string plain;
  std::size_t pos = 0;
  while (pos < css.size()) {
    const std::size_t open = css.find("/*", pos);
    plain += css.substr(pos, open == std::string_view::npos ? std::string_view::npos : open - pos);
    if (open == std::string_view::npos) break;
    const std::size_t close = css.find("*/", open + 2);
    pos = close == std::string_view::npos ? css.size() : close + 2;
  }
  return plain;
}

// Each comma-separated selector must equal "a:hover" exactly, so "a.x:hover" or "p a:hover" do not
// match. The loop runs to size inclusive, so the last segment after the final comma is still
// checked.
bool SelectsHoveredLinks(std::string_view selectors) {
  std::size_t pos = 0;
  while (pos <= selectors.size()) {
    const std::size_t comma = std::min(selectors.find(',', pos), selectors.size());
    if (LowerTrimmed(selectors.substr(pos, comma - pos)) == "a:hover") return true;
    pos = comma + 1;
  }
  return false;
}

// Values are trimmed and lowercased, and later declarations overwrite earlier ones.
// "text-decoration: none" sets underline to false rather than leaving it unset.
void ApplyDeclarations(std::string_view block, LinkHoverStyle& style) {
  std::size_t pos = 0;
  while (pos < block.size()) {
    const std::size_t end = std::min(block.find(';', pos), block.size());
    const std::string_view declaration = block.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = LowerTrimmed(declaration.substr(0, colon));
    const std::string value = LowerTrimmed(declaration.substr(colon + 1));
    if (name == "text-decoration") style.underline = value.find("underline") != std::string::npos;
    if (name == "color") style.colour = value;
  }
}

}  // namespace

LinkHoverStyle FindLinkHoverStyle(std::string_view css) {
  const std::string sheet = WithoutComments(css);
  LinkHoverStyle style;
  std::size_t pos = 0;
  while (pos < sheet.size()) {
    const std::size_t open = sheet.find('{', pos);
    if (open == std::string::npos) break;
    // Without a closing brace, the block runs to the end of the sheet. For "a:hover{color:red}",
    // open is 7, close is 17 and the block is "color:red".
    const std::size_t close = std::min(sheet.find('}', open + 1), sheet.size());
    if (SelectsHoveredLinks(std::string_view(sheet).substr(pos, open - pos))) {
      ApplyDeclarations(std::string_view(sheet).substr(open + 1, close - open - 1), style);
    }
    pos = close + 1;
  }
  return style;
}

}  // namespace zelvo::ui
