/*
 * Repairs CSS text in one pass. StyleSheetRepairer walks the characters and copies comments and
 * strings unchanged. It drops "<!--" and "-->" only at block depth 0. Inside a block it gathers
 * each declaration until ';', '{' or '}', then hands it to FixDeclaration, which adds "#" to bare
 * six-hex-digit words of colour properties. The two public sheet functions differ only in the
 * starting depth, and RepairColourAttribute applies the same hex test to a whole attribute value.
 */
#include "ui/pages/view/style_sheet_repair.h"

#include <algorithm>
#include <cctype>

namespace zelvo::ui {
namespace {

constexpr std::string_view kCommentOpen = "<!--";
constexpr std::string_view kCommentClose = "-->";

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string_view TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\f");
  return text.substr(first, last - first + 1);
}

// The properties whose values browsers read a bare hex colour in.
bool IsColourProperty(std::string_view name) {
  // The name is trimmed and lowercased first, so " Background-Color " counts; every background*,
  // border* and outline* name qualifies, even ones that take no colour.
  const std::string lower = ToLowerAscii(TrimSpaces(name));
  return lower == "color" || lower.ends_with("-color") || lower.starts_with("background") ||
         lower.starts_with("border") || lower.starts_with("outline");
}

bool IsWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  // '#' and '.' count as word characters so "#3C20D9" stays one seven-character word and gets no
  // second "#", and "ABCDEF.png" is not taken for a colour.
  return std::isalnum(u) || c == '-' || c == '_' || c == '#' || c == '.' || u >= 0x80;
}

bool IsHexColourWord(std::string_view word) {
  return word.size() == 6 && std::all_of(word.begin(), word.end(), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c)) != 0;
         });
}

// Prefixes "#" to each word of the value that is exactly six hex digits, outside strings.
std::string FixColourValue(std::string_view value) {
  std::string fixed;
  std::size_t pos = 0;
  while (pos < value.size()) {
    // A quoted part is copied whole up to its matching quote, or to the end if it never closes, so
    // a hex word inside url("...") is left alone.
    if (value[pos] == '"' || value[pos] == '\'') {
      const std::size_t close = value.find(value[pos], pos + 1);
      const std::size_t stop = close == std::string_view::npos ? value.size() : close + 1;
      fixed += value.substr(pos, stop - pos);
      pos = stop;
      continue;
    }
    if (!IsWordChar(value[pos])) {
      fixed += value[pos++];
      continue;
    }
    std::size_t end = pos;
    while (end < value.size() && IsWordChar(value[end])) ++end;
    const std::string_view word = value.substr(pos, end - pos);
    // Worked example: " 3C20D9 solid" becomes " #3C20D9 solid"; "3C20D9A" has seven characters and
    // is kept as written.
    if (IsHexColourWord(word)) fixed += '#';
    fixed += word;
    pos = end;
  }
  return fixed;
}

// One "name: value" declaration, without its ";".
std::string FixDeclaration(std::string_view declaration) {
  // Only the first ':' splits name from value, so any later colons stay in the value.
  const auto colon = declaration.find(':');
  if (colon == std::string_view::npos || !IsColourProperty(declaration.substr(0, colon))) {
    return std::string(declaration);
  }
  return std::string(declaration.substr(0, colon + 1)) + FixColourValue(declaration.substr(colon + 1));
}

// Walks the sheet once, keeping track of comments, strings and block depth, so that the
// markers are removed only between rules and colours are fixed only inside declarations.
class StyleSheetRepairer {
 public:
  // `insideBlock`: the text is the inside of a rule, declarations from its first character.
  StyleSheetRepairer(std::string_view css, bool insideBlock) : css_(css), depth_(insideBlock ? 1 : 0) {}

  std::string Run() {
    while (pos_ < css_.size()) Step();
    // Text left after the last ';' or '}' still goes through the fix, as in a style attribute
    // "color: 3C20D9" with no trailing ';'.
    FlushDeclaration();
    return out_;
  }

 private:
  void Step() {
    const char c = css_[pos_];
    // A comment is checked before anything else, so quotes, braces or markers inside it are copied
    // as text.
    if (css_.substr(pos_).starts_with("/*")) {
      CopyComment();
    } else if (c == '"' || c == '\'') {
      CopyString(c);
    } else if (depth_ == 0 && SkipMarker()) {
    } else if (c == '{') {
      FlushDeclaration();
      ++depth_;
      Emit(c);
    } else if (c == '}') {
      FlushDeclaration();
      // A stray '}' at depth 0 is copied but keeps the depth from going negative.
      if (depth_ > 0) --depth_;
      Emit(c);
    } else if (c == ';' && depth_ > 0) {
      FlushDeclaration();
      Emit(c);
    } else {
      (depth_ > 0 ? declaration_ : out_) += c;
      ++pos_;
    }
  }

  bool SkipMarker() {
    for (const std::string_view marker : {kCommentOpen, kCommentClose}) {
      if (css_.substr(pos_).starts_with(marker)) {
        pos_ += marker.size();
        return true;
      }
    }
    return false;
  }

  void CopyComment() {
    const auto end = css_.find("*/", pos_ + 2);
    const std::size_t stop = end == std::string_view::npos ? css_.size() : end + 2;
    Target() += css_.substr(pos_, stop - pos_);
    pos_ = stop;
  }

  // A string ends at its unescaped quote or, as CSS says, at a line break.
  void CopyString(char quote) {
    std::size_t end = pos_ + 1;
    while (end < css_.size() && css_[end] != quote && css_[end] != '\n') {
      // A backslash skips the next character, so an escaped quote does not end the string.
      end += (css_[end] == '\\' && end + 1 < css_.size()) ? 2 : 1;
    }
    // The closing quote or line break is copied with the string; on an unterminated string this
    // stops at the end of the text.
    const std::size_t stop = std::min(end + 1, css_.size());
    Target() += css_.substr(pos_, stop - pos_);
    pos_ = stop;
  }

  // Comments and strings inside a block join the pending declaration, so they keep their place in
  // front of the text that follows.
  std::string& Target() { return depth_ > 0 ? declaration_ : out_; }

  void Emit(char c) {
    out_ += c;
    ++pos_;
  }

  void FlushDeclaration() {
    out_ += FixDeclaration(declaration_);
    declaration_.clear();
  }

  std::string_view css_;
  std::size_t pos_ = 0;
  int depth_;
  std::string out_;
  std::string declaration_;
};

}  // namespace

std::string RepairStyleSheet(std::string_view css) {
  return StyleSheetRepairer(css, false).Run();
}

std::string RepairStyleDeclarations(std::string_view declarations) {
  return StyleSheetRepairer(declarations, true).Run();
}

std::string RepairColourAttribute(std::string_view value) {
  const std::string_view trimmed = TrimSpaces(value);
  // A match returns the trimmed digits with "#", dropping surrounding spaces; any other value
  // comes back untrimmed.
  return IsHexColourWord(trimmed) ? "#" + std::string(trimmed) : std::string(value);
}

}  // namespace zelvo::ui
