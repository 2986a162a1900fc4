#pragma once
// Bounds on a page's markup, applied before the HTML5 parser sees it. Tree building checks
// the stack of open elements for almost every tag, clones formatting elements for every
// paragraph they span and compares each attribute with the ones before it, so a page nested
// many thousands deep, with a hundred thousand rows or one tag with a hundred thousand
// attributes would take minutes and gigabytes; browsers cap such pages in the same way.
#include <cstddef>
#include <string>
#include <string_view>

namespace zelvo::ui {

struct MarkupLimits {
  // Start tags that would open an element deeper than this are dropped. Elements that
  // browsers close implicitly (p, li, td and the like) and void elements are not counted.
  std::size_t maxDepth = 0;
  // Attributes after this many in one tag are dropped.
  std::size_t maxAttributes = 0;
  // Start tags of lines, rows and cells (br, p, div, li, tr, td, ...): the page ends before
  // the one that would exceed this.
  std::size_t maxLineTags = 0;
  // Start tags of any element: the page ends before the one that would exceed this.
  std::size_t maxTags = 0;
};

struct LimitedMarkup {
  std::string html;
  bool cut = false;  // the page ended early: a limit on lines or tags was reached
};

// The page within `limits`. Comments, quoted attribute values and the text of script,
// style and similar elements are passed over as the parser passes over them.
LimitedMarkup LimitMarkup(std::string_view html, const MarkupLimits& limits);

}  // namespace zelvo::ui
