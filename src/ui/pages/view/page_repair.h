#pragma once
// Repair of a page before the text view shows it. The pages of the program and of the
// library are written for the forgiving parsers of browsers: formatting elements closed in
// the wrong order, style elements after the head, style sheets inside comment markers,
// colours without "#". The page is parsed with an HTML5 parser, which rebuilds the
// element tree as a browser would, and written back as plain well-nested HTML that
// QTextDocument reads the same way. Pages come from the library and may be hostile: what
// reaches the parser and the layout is bounded, and a page beyond the bounds is cut.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/pages/view/link_hover_style.h"

namespace zelvo::ui {

// A picture of the page, with the blank space that its hspace and vspace keep around it.
struct PagePicture {
  std::string source;  // the src as the page wrote it
  int hspace = 0;      // pixels left and right
  int vspace = 0;      // pixels above and below
};

struct RepairedPage {
  std::string html;                      // UTF-8: one head with the title and one style sheet
  std::vector<PagePicture> pictures;     // every img element, in page order
  std::vector<std::string> linkTargets;  // the href of every link, as written in the page
  LinkHoverStyle linkHover;              // what the page asks of a link under the mouse
  bool cut = false;                      // the page was too large and ends early, with a note
};

// The name under which the repaired page refers to its picture number `index`: pages never
// name files to the viewer, so nothing but the view's own preload can supply a picture.
std::string PictureName(std::size_t index);

// The note that a cut page begins with.
extern const char* const kPageCutNote;

// `utf8Html` may be any bytes; malformed input yields some page, never a failure.
RepairedPage RepairPage(std::string_view utf8Html);

// The repaired page's HTML alone.
std::string RepairPageForViewer(std::string_view utf8Html);

}  // namespace zelvo::ui
