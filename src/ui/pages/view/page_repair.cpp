#include "ui/pages/view/page_repair.h"

#include <gumbo.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "ui/pages/view/html_tags.h"
#include "ui/pages/view/markup_limits.h"
#include "ui/pages/view/style_sheet_repair.h"

namespace zelvo::ui {

const char* const kPageCutNote = "Страница слишком велика и показана не полностью.";

namespace {

// The bounds of a page. Pages of the library are a track, an artist's story or a welcome
// page with a list of artists: a few kilobytes and hundreds of lines. Each bound is far
// above that and keeps the parser and QTextDocument's layout well within a second.
constexpr std::size_t kMaxPageBytes = 256 * 1024;
constexpr MarkupLimits kMarkupLimits{
    .maxDepth = 512,       // browsers drop deeper start tags too
    .maxAttributes = 32,   // the parser compares each attribute with all before it
    .maxLineTags = 5000,   // lines, rows and cells
    .maxTags = 20000,
};
// Elements written after parsing, which clones formatting elements into every paragraph
// they span.
constexpr std::size_t kMaxWrittenElements = 20000;
// Characters of text without a place to break the line: the layout measures a word
// again for every line it might end, so longer words get places to break.
constexpr std::size_t kMaxUnbrokenRun = 100;
constexpr std::string_view kBreakOpportunity = "\u200B";  // ZERO WIDTH SPACE
// Space kept around a picture, in pixels.
constexpr int kMaxPictureSpace = 100;

// Deeper elements are written without their tags, their text kept: this bounds the
// nesting that QTextDocument has to lay out when a page is hostile.
constexpr std::size_t kMaxWrittenDepth = 200;

// QTextDocument's layout time doubles with each level of tables inside tables; tables
// deeper than this are written as lines of text.
constexpr int kMaxTableNesting = 4;

struct GumboOutputDeleter {
  void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};
using GumboTree = std::unique_ptr<GumboOutput, GumboOutputDeleter>;

void AppendEscaped(std::string& out, std::string_view text, bool inAttribute) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        out += inAttribute ? "&quot;" : "\"";
        break;
      default: out += c;
    }
  }
}

bool IsPlainAttributeName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                       c == ':' || c == '.';
    if (!plain) return false;
  }
  return true;
}

bool IsColourAttribute(std::string_view name) {
  for (const std::string_view colour : {"color", "bgcolor", "text", "link", "vlink", "alink", "bordercolor"}) {
    if (name == colour) return true;
  }
  return false;
}

// Values that browsers accept and QTextDocument reads otherwise: colours written without
// "#", which it ignores, and an empty href, a link to the page itself styled as every
// link, which it takes for no link at all.
std::string RepairedAttributeValue(const GumboAttribute& attribute) {
  const std::string_view name = attribute.name;
  if (name == "style") return RepairStyleDeclarations(attribute.value);
  if (name == "href" && *attribute.value == '\0') return "#";
  if (IsColourAttribute(name)) return RepairColourAttribute(attribute.value);
  return attribute.value;
}

// What the writer does with an element of the parsed tree.
enum class ElementRole {
  kWritten,     // tags and content written
  kTransparent, // content written, tags not (html, head, unknown elements)
  kStyle,       // its text joins the page's style sheet
  kTitle,       // its text is the page's title
  kDropped,     // nothing written (scripts and head-only elements)
};

ElementRole RoleOf(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_HTML: case GUMBO_TAG_HEAD: case GUMBO_TAG_UNKNOWN:
      return ElementRole::kTransparent;
    case GUMBO_TAG_STYLE:
      return ElementRole::kStyle;
    case GUMBO_TAG_TITLE:
      return ElementRole::kTitle;
    case GUMBO_TAG_SCRIPT: case GUMBO_TAG_TEMPLATE: case GUMBO_TAG_META: case GUMBO_TAG_LINK:
    case GUMBO_TAG_BASE:
      return ElementRole::kDropped;
    default:
      return ElementRole::kWritten;
  }
}

bool IsTablePart(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_TABLE: case GUMBO_TAG_CAPTION: case GUMBO_TAG_COLGROUP: case GUMBO_TAG_COL:
    case GUMBO_TAG_TBODY: case GUMBO_TAG_THEAD: case GUMBO_TAG_TFOOT: case GUMBO_TAG_TR:
    case GUMBO_TAG_TD: case GUMBO_TAG_TH:
      return true;
    default:
      return false;
  }
}

std::string TextOfChildren(const GumboElement& element) {
  std::string text;
  for (unsigned i = 0; i < element.children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
    if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE) {
      text += child->v.text.text;
    }
  }
  return text;
}

std::string_view AttributeValue(const GumboElement& element, const char* name) {
  const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
  return attribute != nullptr ? std::string_view(attribute->value) : std::string_view();
}

// Writes the tree back out, walking it with an explicit stack so that no nesting depth
// of the input can exhaust the call stack.
class PageWriter {
 public:
  // `cut`: the input was cut already.
  explicit PageWriter(bool cut) { page_.cut = cut; }

  RepairedPage Write(const GumboNode* root) {
    Walk(root);
    return Assemble();
  }

 private:
  // What leaving an element writes and counts.
  enum class Closing { kNothing, kEndTag, kTableEndTag, kFlattenedTable };

  struct Frame {
    const GumboNode* node;
    unsigned nextChild;
    Closing closing;
  };

  void Walk(const GumboNode* root) {
    Enter(root);
    while (!stack_.empty()) {
      Frame& frame = stack_.back();
      const GumboVector& children = frame.node->v.element.children;
      if (!stopped_ && frame.nextChild < children.length) {
        Enter(static_cast<const GumboNode*>(children.data[frame.nextChild++]));
        continue;
      }
      Leave(frame);
      stack_.pop_back();
    }
  }

  void Enter(const GumboNode* node) {
    switch (node->type) {
      case GUMBO_NODE_TEXT: case GUMBO_NODE_WHITESPACE: case GUMBO_NODE_CDATA:
        AppendText(node->v.text.text);
        return;
      case GUMBO_NODE_ELEMENT:
        EnterElement(node);
        return;
      default:  // comments, the document node, template contents
        return;
    }
  }

  void EnterElement(const GumboNode* node) {
    const GumboElement& element = node->v.element;
    switch (RoleOf(element.tag)) {
      case ElementRole::kStyle:
        styleSheet_ += TextOfChildren(element);
        styleSheet_ += '\n';
        return;
      case ElementRole::kTitle:
        if (!titleSeen_) title_ = TextOfChildren(element);
        titleSeen_ = true;
        return;
      case ElementRole::kDropped:
        return;
      case ElementRole::kTransparent:
        stack_.push_back({node, 0, Closing::kNothing});
        return;
      case ElementRole::kWritten:
        break;
    }
    RecordLink(element);
    if (IsTablePart(element.tag) &&
        (flattenedTables_ > 0 || (element.tag == GUMBO_TAG_TABLE && writtenTables_ >= kMaxTableNesting))) {
      EnterFlattenedTablePart(node);
      return;
    }
    const bool writeTags = stack_.size() < kMaxWrittenDepth;
    if (writeTags && ++writtenElements_ > kMaxWrittenElements) {
      page_.cut = stopped_ = true;
      return;
    }
    if (writeTags) WriteStartTag(element);
    if (IsVoidElement(element.tag)) return;
    const bool countedTable = writeTags && element.tag == GUMBO_TAG_TABLE;
    if (countedTable) ++writtenTables_;
    stack_.push_back({node, 0, countedTable ? Closing::kTableEndTag : writeTags ? Closing::kEndTag : Closing::kNothing});
  }

  // A table too deep to lay out: rows become lines, cells are parted by blanks.
  void EnterFlattenedTablePart(const GumboNode* node) {
    const GumboTag tag = node->v.element.tag;
    unbrokenRun_ = 0;
    if (tag == GUMBO_TAG_TR) body_ += "<br>";
    if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH) body_ += ' ';
    if (tag == GUMBO_TAG_TABLE) ++flattenedTables_;
    stack_.push_back({node, 0, tag == GUMBO_TAG_TABLE ? Closing::kFlattenedTable : Closing::kNothing});
  }

  void Leave(const Frame& frame) {
    switch (frame.closing) {
      case Closing::kNothing:
        return;
      case Closing::kFlattenedTable:
        --flattenedTables_;
        return;
      case Closing::kTableEndTag:
        --writtenTables_;
        break;
      case Closing::kEndTag:
        break;
    }
    WriteEndTag(frame.node->v.element);
  }

  void RecordLink(const GumboElement& element) {
    if (element.tag == GUMBO_TAG_A && gumbo_get_attribute(&element.attributes, "href")) {
      page_.linkTargets.emplace_back(AttributeValue(element, "href"));
    }
  }

  // Text with a place to break added inside every run too long to lay out quickly.
  void AppendText(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
      const char c = text[at];
      const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
      const bool letterStart = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      if (space) {
        unbrokenRun_ = 0;
      } else if (letterStart && ++unbrokenRun_ > kMaxUnbrokenRun) {
        body_ += kBreakOpportunity;
        unbrokenRun_ = 1;
      }
      AppendEscaped(body_, text.substr(at, 1), false);
    }
  }

  void WriteStartTag(const GumboElement& element) {
    if (StartsLine(element.tag)) unbrokenRun_ = 0;
    if (element.tag == GUMBO_TAG_IMG) {
      WritePicture(element);
      return;
    }
    body_ += '<';
    body_ += gumbo_normalized_tagname(element.tag);
    for (unsigned i = 0; i < element.attributes.length; ++i) {
      const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
      if (IsPlainAttributeName(attribute->name)) WriteAttribute(attribute->name, RepairedAttributeValue(*attribute));
    }
    body_ += '>';
  }

  void WriteAttribute(std::string_view name, std::string_view value) {
    body_ += ' ';
    body_ += name;
    body_ += "=\"";
    AppendEscaped(body_, value, true);
    body_ += '"';
  }

  // A picture refers to its number in the page, never to a file; its hspace and vspace
  // become transparent margins of the picture itself, as QTextDocument has no other way
  // to keep text off a picture, so a given width or height grows by them.
  void WritePicture(const GumboElement& element) {
    PagePicture picture{std::string(AttributeValue(element, "src")),
                        PixelsOf(AttributeValue(element, "hspace"), kMaxPictureSpace),
                        PixelsOf(AttributeValue(element, "vspace"), kMaxPictureSpace)};
    body_ += "<img src=\"" + PictureName(page_.pictures.size()) + "\"";
    for (unsigned i = 0; i < element.attributes.length; ++i) {
      const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
      const std::string_view name = attribute->name;
      if (!IsPlainAttributeName(name) || name == "src" || name == "hspace" || name == "vspace") continue;
      if (name == "width" || name == "height") {
        const int space = 2 * (name == "width" ? picture.hspace : picture.vspace);
        WriteAttribute(name, WithSpace(attribute->value, space));
      } else {
        WriteAttribute(name, RepairedAttributeValue(*attribute));
      }
    }
    body_ += '>';
    page_.pictures.push_back(std::move(picture));
  }

  // A number of pixels as HTML writes it ("10", "10px"), within 0..max; 0 for anything else.
  static int PixelsOf(std::string_view value, int max) {
    int pixels = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), pixels);
    if (error != std::errc() || pixels < 0) return 0;
    const std::string_view rest(end, static_cast<std::size_t>(value.data() + value.size() - end));
    return rest.empty() || rest == "px" ? std::min(pixels, max) : 0;
  }

  // A width or height in pixels with the picture's margins added; percentages stay.
  static std::string WithSpace(std::string_view value, int space) {
    const int pixels = PixelsOf(value, 1 << 20);
    if (space == 0 || pixels == 0) return std::string(value);
    return std::to_string(pixels + space);
  }

  void WriteEndTag(const GumboElement& element) {
    body_ += "</";
    body_ += gumbo_normalized_tagname(element.tag);
    body_ += '>';
  }

  // Qt reads a style element's text up to the next "<", so the sheet must not hold one;
  // outside strings it is not valid CSS anyway, inside them the escape keeps its meaning.
  static std::string WithoutAngleBrackets(const std::string& css) {
    std::string safe;
    for (const char c : css) {
      if (c == '<') {
        safe += "\\3C ";
      } else {
        safe += c;
      }
    }
    return safe;
  }

  RepairedPage Assemble() {
    std::string& html = page_.html;
    html = "<html><head>";
    if (titleSeen_) {
      html += "<title>";
      AppendEscaped(html, title_, false);
      html += "</title>";
    }
    const std::string css = RepairStyleSheet(styleSheet_);
    page_.linkHover = FindLinkHoverStyle(css);
    if (!css.empty()) {
      html += "<style type=\"text/css\">";
      html += WithoutAngleBrackets(css);
      html += "</style>";
    }
    html += "</head>";
    if (page_.cut) {
      html += "<p style=\"color: #808080; font-style: italic\">";
      html += kPageCutNote;
      html += "</p>";
    }
    html += body_;
    html += "</html>";
    return std::move(page_);
  }

  std::vector<Frame> stack_;
  std::size_t writtenElements_ = 0;
  bool stopped_ = false;  // the page has as many elements as it may: the rest is cut
  std::size_t unbrokenRun_ = 0;  // characters since the last place the line may break
  int writtenTables_ = 0;    // open tables written as tables
  int flattenedTables_ = 0;  // open tables written as text
  std::string body_;
  std::string styleSheet_;
  std::string title_;
  bool titleSeen_ = false;
  RepairedPage page_;
};

}  // namespace

std::string PictureName(std::size_t index) { return "zelvo-picture:" + std::to_string(index); }

RepairedPage RepairPage(std::string_view utf8Html) {
  std::string_view head = utf8Html.substr(0, std::min(utf8Html.size(), kMaxPageBytes));
  while (head.size() < utf8Html.size() && !head.empty() && (static_cast<unsigned char>(utf8Html[head.size()]) & 0xC0) == 0x80) {
    head.remove_suffix(1);  // not inside a UTF-8 letter
  }
  const LimitedMarkup bounded = LimitMarkup(head, kMarkupLimits);
  // The parser copies the whole stack of open elements into every error it records,
  // which makes a deeply nested page take quadratic time and memory; nothing here
  // reads the errors, so none are recorded.
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  const GumboTree tree(gumbo_parse_with_options(&options, bounded.html.data(), bounded.html.size()));
  PageWriter writer(head.size() < utf8Html.size() || bounded.cut);
  if (!tree) return RepairedPage{"<html><head></head></html>", {}, {}, {}, false};
  return writer.Write(tree->root);
}

std::string RepairPageForViewer(std::string_view utf8Html) {
  return RepairPage(utf8Html).html;
}

}  // namespace zelvo::ui
