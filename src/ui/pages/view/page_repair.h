#pragma once
// Repair of a page before the text view shows it. The pages of the program and of the
// library are written for the forgiving parsers of browsers: formatting elements closed in
// the wrong order, style elements after the head, style sheets inside comment markers,
// colours without "#". The page is parsed with an HTML5 parser, which rebuilds the
// element tree as a browser would, and written back as plain well-nested HTML that
// QTextDocument reads the same way.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::ui {

struct RepairedPage {
  std::string html;                         // UTF-8: one head with the title and one style sheet
  std::vector<std::string> imageSources;    // the src of every img element, in page order
  std::vector<std::string> linkTargets;     // the href of every link, as written in the page
};

// `utf8Html` may be any bytes; malformed input yields some page, never a failure.
RepairedPage RepairPage(std::string_view utf8Html);

// The repaired page's HTML alone.
std::string RepairPageForViewer(std::string_view utf8Html);

}  // namespace zelvo::ui
