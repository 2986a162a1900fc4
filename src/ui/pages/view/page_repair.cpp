#include "ui/pages/view/page_repair.h"

#include <gumbo.h>

#include <memory>
#include <vector>

#include "ui/pages/view/html_tags.h"
#include "ui/pages/view/nesting_limit.h"
#include "ui/pages/view/style_sheet_repair.h"

namespace zelvo::ui {
namespace {

// Start tags nested deeper than this are dropped before parsing, as browsers do.
constexpr std::size_t kMaxParsedDepth = 512;

// Deeper elements are written without their tags, their text kept: this bounds the
// nesting that QTextDocument has to lay out when a page is hostile.
constexpr std::size_t kMaxWrittenDepth = 200;

// QTextDocument's layout time doubles with each level of tables inside tables; tables
// deeper than this are written as lines of text.
constexpr int kMaxTableNesting = 8;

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

// Colours written without "#", which browsers accept and QTextDocument ignores.
std::string RepairedAttributeValue(const GumboAttribute& attribute) {
  const std::string_view name = attribute.name;
  if (name == "style") return RepairStyleDeclarations(attribute.value);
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
      if (frame.nextChild < children.length) {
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
        AppendEscaped(body_, node->v.text.text, false);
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
    Record(element);
    if (IsTablePart(element.tag) &&
        (flattenedTables_ > 0 || (element.tag == GUMBO_TAG_TABLE && writtenTables_ >= kMaxTableNesting))) {
      EnterFlattenedTablePart(node);
      return;
    }
    const bool writeTags = stack_.size() < kMaxWrittenDepth;
    if (writeTags) WriteStartTag(element);
    if (IsVoidElement(element.tag)) return;
    const bool countedTable = writeTags && element.tag == GUMBO_TAG_TABLE;
    if (countedTable) ++writtenTables_;
    stack_.push_back({node, 0, countedTable ? Closing::kTableEndTag : writeTags ? Closing::kEndTag : Closing::kNothing});
  }

  // A table too deep to lay out: rows become lines, cells are parted by blanks.
  void EnterFlattenedTablePart(const GumboNode* node) {
    const GumboTag tag = node->v.element.tag;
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

  void Record(const GumboElement& element) {
    if (element.tag == GUMBO_TAG_IMG) {
      const std::string_view src = AttributeValue(element, "src");
      if (!src.empty()) page_.imageSources.emplace_back(src);
    } else if (element.tag == GUMBO_TAG_A && gumbo_get_attribute(&element.attributes, "href")) {
      page_.linkTargets.emplace_back(AttributeValue(element, "href"));
    }
  }

  void WriteStartTag(const GumboElement& element) {
    body_ += '<';
    body_ += gumbo_normalized_tagname(element.tag);
    for (unsigned i = 0; i < element.attributes.length; ++i) {
      const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
      if (!IsPlainAttributeName(attribute->name)) continue;
      body_ += ' ';
      body_ += attribute->name;
      body_ += "=\"";
      AppendEscaped(body_, RepairedAttributeValue(*attribute), true);
      body_ += '"';
    }
    body_ += '>';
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
    if (!css.empty()) {
      html += "<style type=\"text/css\">";
      html += WithoutAngleBrackets(css);
      html += "</style>";
    }
    html += "</head>";
    html += body_;
    html += "</html>";
    return std::move(page_);
  }

  std::vector<Frame> stack_;
  int writtenTables_ = 0;    // open tables written as tables
  int flattenedTables_ = 0;  // open tables written as text
  std::string body_;
  std::string styleSheet_;
  std::string title_;
  bool titleSeen_ = false;
  RepairedPage page_;
};

}  // namespace

RepairedPage RepairPage(std::string_view utf8Html) {
  // The parser copies the whole stack of open elements into every error it records,
  // which makes a deeply nested page take quadratic time and memory; nothing here
  // reads the errors, so none are recorded.
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  const std::string bounded = LimitNesting(utf8Html, kMaxParsedDepth);
  const GumboTree tree(gumbo_parse_with_options(&options, bounded.data(), bounded.size()));
  if (!tree) return RepairedPage{"<html><head></head></html>", {}, {}};
  return PageWriter().Write(tree->root);
}

std::string RepairPageForViewer(std::string_view utf8Html) {
  return RepairPage(utf8Html).html;
}

}  // namespace zelvo::ui
